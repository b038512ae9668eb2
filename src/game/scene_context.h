#pragma once
// SceneContext: what the builders of the game scene share while they build it. Each builder
// (world, player, templates, HUD and every screen) takes it, adds what it made, and later
// builders find it here. It lives only while the scene is being built; everything in it belongs
// to the scene.
#include <map>
#include <memory>
#include <string>

#include "game/tuning.h"
#include "platform/ui/widget_factory.h"

namespace Core {
class Options;
}

namespace sw {

class Scene;
class GameObject;
class AudioSource;
class WaveManager;
class ShopManager;
class ProgresisonManager;
class PlayerStats;
class PlayerController;
class OnScreenStick;
struct ItemCatalogue;

namespace ui {
class EventSystem;
}

}  // namespace sw

namespace sw::game {

struct SceneContext {
  SceneContext(Scene& s, const Tuning& t) : scene(s), tuning(t) {}

  Scene& scene;
  const Tuning& tuning;
  /// The item records (staffs, hats, cards); filled once the shot templates exist.
  const ItemCatalogue* items = nullptr;

  // Audio: the shared one-shot source "SFX" and the looping sources.
  AudioSource* sfx = nullptr;
  AudioSource* music = nullptr;
  AudioSource* ambient = nullptr;
  AudioSource* steps = nullptr;
  AudioSource* shop_music = nullptr;

  // Managers.
  ui::EventSystem* event_system = nullptr;
  WaveManager* wave_manager = nullptr;
  ShopManager* shop_manager = nullptr;
  ProgresisonManager* progression_manager = nullptr;
  /// The options screen's component, once its builder has made it.
  Core::Options* options = nullptr;

  // The mage.
  GameObject* player = nullptr;
  PlayerStats* player_stats = nullptr;
  PlayerController* player_controller = nullptr;
  OnScreenStick* move_stick = nullptr;
  OnScreenStick* aim_stick = nullptr;

  /// Templates by name ("weak_ranged", "projetctile_homing", "thunder_projectile", ...).
  std::map<std::string, GameObject*, std::less<>> templates;

  // Canvases: the main canvas (tag "MainCanvas": menus and panels) over the HUD canvas.
  GameObject* main_canvas = nullptr;
  GameObject* hud_canvas = nullptr;
  /// The start screen and its buttons for the other screens (their builders wire them).
  GameObject* start_screen = nullptr;
  GameObject* start_button = nullptr;
  GameObject* upgrades_button = nullptr;
  GameObject* options_button = nullptr;
  GameObject* encyclopedia_button = nullptr;
  GameObject* leaderboard_button = nullptr;
  GameObject* pause_screen = nullptr;
  /// The pause screen's options button (the options screen's builder wires it).
  GameObject* pause_options_button = nullptr;
  GameObject* game_over_screen = nullptr;

  /// Colours and sizes the screens share.
  ui::WidgetLook look;

  /// A template made by the builders, or null.
  GameObject* Template(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
  }
};

}  // namespace sw::game
