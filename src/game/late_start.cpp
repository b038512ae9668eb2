#include "game/late_start.h"

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "items/shop_manager.h"
#include "platform/scene/scene.h"

namespace sw::game {

void TakeShopsAhead(Scene& scene, AutoplayPolicy policy, int first_wave, uint64_t seed) {
  auto* waves = gameplay::FindByTag<WaveManager>(&scene, "WaveManager");
  auto* mage = gameplay::FindByName<PlayerStats>(&scene, "Player");
  auto* shop = gameplay::FindByTag<ShopManager>(&scene, "ShopManager");
  if (!waves || !mage || !shop || first_wave <= 1) return;
  // The built-in player past wave 60 takes the summons first; the build does as it will.
  CardChooser chooser(policy, first_wave > 60, seed);
  GameObject* holder = scene.CreateObject("ShopsAhead");
  auto* buyer = holder->AddComponent<ItemScript>();
  buyer->ahead = true;
  buyer->shop_manager = shop;
  buyer->player_stats = mage;
  for (int wave = 2; wave <= first_wave; ++wave) {
    // The shop before `wave` draws with that wave's number, as the wave's end leaves it.
    waves->SetWave(wave);
    mage->max_hp += 2;
    mage->hp += 2;
    for (int rerolls = 0;; ++rerolls) {
      const std::vector<int> ids = shop->DrawFilling();
      if (ids.empty()) break;
      const bool free = mage->dealer || mage->hat == RerollCard::kFreeRerollHat;
      const int rerolls_left = free ? CardChooser::kRerollsPerShop - rerolls : 0;
      const ShopChoice choice = chooser.Choose(ids, *mage, shop, rerolls_left);
      if (choice.reroll()) continue;
      buyer->item_ = shop->CardPicker(ids[static_cast<size_t>(choice.index)]);
      buyer->Buy();
      break;
    }
  }
  waves->SetWave(first_wave);
  scene.Destroy(holder);
}

}  // namespace sw::game
