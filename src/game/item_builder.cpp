// The item records of data/items.json: the mage's staffs and hats, and the shop's cards. The
// records are kept by a component of the scene, so they live exactly as long as the templates
// the staffs name.
#include <memory>

#include "game/presentation.h"
#include "game/scene_builders.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "items/item_catalogue.h"
#include "items/shop_manager.h"
#include "platform/audio/sound_bank.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

// Holds the scene's item records.
class SceneItems : public ComponentT<SceneItems> {
 public:
  std::shared_ptr<const ItemCatalogue> catalogue;
};

}  // namespace

bool BuildItems(SceneContext& ctx, std::string& error) {
  ItemCatalogueLoad load =
      LoadDefaultItemCatalogue([&ctx](const std::string& name) { return ctx.Template(name); });
  if (!load.ok()) {
    error = load.error;
    return false;
  }
  auto* holder = ctx.scene.CreateObject("Items")->AddComponent<SceneItems>();
  holder->catalogue = std::shared_ptr<const ItemCatalogue>(std::move(load.catalogue));
  const ItemCatalogue& items = *holder->catalogue;
  ctx.items = &items;
  items.FillShop(*ctx.shop_manager);

  PlayerStats* stats = ctx.player_stats;
  stats->staffs = &items.staffs;
  stats->hats = &items.hats;
  // The shots the random staff draws from, and the ones the controller recognises.
  stats->projetctile_normal = ctx.Template("projetctile_normal");
  stats->projetctile_homing = ctx.Template("projetctile_homing");
  stats->projetctile_triple = ctx.Template("projetctile_triple");
  stats->projectile_explosive = ctx.Template("projectile_explosive");
  stats->projectile_pierce = ctx.Template("projectile_pierce");
  PlayerController* controller = ctx.player_controller;
  controller->projectile = items.staffs.Length() > 0 ? items.staffs[0]->projectile : nullptr;
  controller->fragment_projectile = ctx.Template("fragment_projectile");
  controller->friction_projectile = ctx.Template("friction_projectile");

  // Each staff sounds its own: the shot sound follows the shot equipped.
  auto* voice = ctx.player->AddComponent<StaffVoice>();
  voice->stats = stats;
  voice->controller = controller;
  const AudioClip* normal = SoundBank::Get("ShotNormalSfx");
  voice->default_sound = normal;
  voice->random_staff_sound = SoundBank::Get("ShotRandomSfx");
  for (const char* shot :
       {"projetctile_normal", "projetctile_homing", "projetctile_triple", "projectile_pierce"})
    voice->shot_sounds[ctx.Template(shot)] = normal;
  voice->shot_sounds[ctx.Template("projectile_explosive")] = SoundBank::Get("ShotExplosiveSfx");
  voice->shot_sounds[ctx.Template("thunder_projectile")] = SoundBank::Get("ShotThunderSfx");
  return true;
}

}  // namespace sw::game
