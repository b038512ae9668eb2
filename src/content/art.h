#pragma once
// The art of the game, drawn by code. Each file draws one family of sprites into the bank; the
// palette keeps them one coherent night-time look.
#include <vector>

#include "content/sprite_names.h"
#include "platform/core/math.h"
#include "platform/render/raster.h"
#include "platform/render/sprite_bank.h"

namespace sw::content {

// The palette: cold night blues for the world, warm gold and cyan magic for the mage, sickly
// greens, embers and crimson for the enemies as they grow stronger.
constexpr Color Rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
inline constexpr Color kInk = Rgb(14, 10, 28);  // outlines
inline constexpr Color kNightTop = Rgb(8, 10, 34);
inline constexpr Color kNightLow = Rgb(46, 30, 84);
inline constexpr Color kMoon = Rgb(255, 244, 214);
inline constexpr Color kStone = Rgb(66, 62, 92);
inline constexpr Color kStoneLight = Rgb(110, 104, 142);
inline constexpr Color kMoss = Rgb(70, 140, 96);
inline constexpr Color kRobe = Rgb(58, 84, 190);
inline constexpr Color kRobeDark = Rgb(34, 44, 120);
inline constexpr Color kSkin = Rgb(248, 214, 180);
inline constexpr Color kGold = Rgb(255, 208, 72);
inline constexpr Color kMagic = Rgb(96, 232, 255);
inline constexpr Color kWood = Rgb(128, 84, 52);
inline constexpr Color kEnemyShot = Rgb(255, 48, 96);
// The rim that keeps enemy shots readable on the night sky, and its colour-blind-safe form.
inline constexpr Color kEnemyRim = Rgb(255, 190, 150);
inline constexpr Color kEnemyRimSafe = Rgb(255, 240, 170);
inline constexpr Color kWhite = Rgb(255, 255, 255);

/// Mixes two colours.
inline Color Mix(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}
/// Lighter or darker by a factor (1 keeps it).
inline Color Shade(Color c, float k) {
  return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

/// The outline of a heart of `points` corners around `centre`, 32 * scale pixels wide.
std::vector<Vec2> HeartPoints(Vec2 centre, float scale, int points);

void DrawCharacters(SpriteBank& bank);  // mage, staffs, hats
void DrawEnemies(SpriteBank& bank);     // the thirteen kinds and the two bosses
void DrawEffects(SpriteBank& bank);     // shots, summons, orbs, bombs, particles
void DrawWorld(SpriteBank& bank);       // sky, floor, platforms
void DrawInterface(SpriteBank& bank);   // frames, widgets, cursors
void DrawIcons(SpriteBank& bank);       // item card icons

}  // namespace sw::content
