// The shop between waves: its panel of cards with the reroll card, the card and transcendence
// templates, and the inventory strip with its popup, as the shop's own interface builds them.
#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "items/card_manager.h"
#include "items/shop_interface.h"
#include "items/shop_manager.h"

namespace sw::game {

void BuildShopScreen(SceneContext& ctx) {
  ShopInterface shop = BuildShopInterface(ctx.scene, ctx.main_canvas);
  shop.Connect(*ctx.shop_manager);
  // The owned items belong to the run: they go with the HUD before it and after it.
  if (shop.card_manager) HideWithHud(ctx, shop.card_manager->gameObject());
}

}  // namespace sw::game
