#pragma once
// The builders of the game scene, in the order BuildSampleScene calls them. Each adds its part
// to the scene and to the context; later builders find what earlier ones made there.
#include <string>
#include <string_view>

#include "game/scene_context.h"

namespace sw::game {

/// The audio sources: "SFX" for one-shots, the music, ambience, footsteps and shop sources.
void BuildAudio(SceneContext& ctx);
/// The wave cycle, the shop, the progression component and the cheat words.
void BuildManagers(SceneContext& ctx);
/// The camera, the sky, the floor, the platforms and the walls.
void BuildWorld(SceneContext& ctx);
/// The mage with its staff, hat, shield, aim line, effects and sticks.
void BuildPlayer(SceneContext& ctx);
/// Hit bursts, explosions, blood, damage numbers, pickups, bombs, summons and area effects.
void BuildEffectTemplates(SceneContext& ctx);
/// The mage's shot kinds and the enemies' shots.
void BuildShotTemplates(SceneContext& ctx);
/// The template name of an enemy shot kind of the tuning ("enemy_shot_small").
std::string EnemyShotTemplateName(std::string_view kind);
/// The thirteen enemy kinds and the two bosses.
void BuildEnemyTemplates(SceneContext& ctx);
/// Reads the item records and gives the mage its staffs and hats and the shop its cards;
/// false (with the error logged) when the item data is not usable.
bool BuildItems(SceneContext& ctx, std::string& error);
/// The two canvases: the HUD below, the main canvas (menus and panels) above.
void BuildCanvases(SceneContext& ctx);
/// Health, wave number, boss bar, automatic fire, the on-screen sticks.
void BuildHud(SceneContext& ctx);
/// The pause screen (shown by the wave cycle whenever play is paused).
void BuildPauseScreen(SceneContext& ctx);
/// The start screen: the start control, the staff and hat selection, the other screens' buttons.
void BuildStartScreen(SceneContext& ctx);
/// The game-over screen: name entry, the local board, the could-not-load notice, restart.
void BuildGameOverScreen(SceneContext& ctx);
/// The shop panel, its card templates and the inventory strip.
void BuildShopScreen(SceneContext& ctx);

}  // namespace sw::game
