// The shop between waves: its panel of cards with the reroll card, the card and transcendence
// templates, and the inventory strip with its popup, as the shop's own interface builds them;
// and the soul orbs the player holds, which pay for a reroll, at the top of the panel.
#include <string>

#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "items/card_manager.h"
#include "items/shop_interface.h"
#include "items/shop_manager.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::game {
namespace {

// Follows the counter while the shop is open, so a reroll shows what it cost at once.
class SoulBalance : public ComponentT<SoulBalance> {
 public:
  Ref<ProgresisonManager> progression;
  Ref<ui::Text> count;
  void Update() override {
    const ProgresisonManager* p = progression.get();
    ui::Text* t = count.get();
    if (p && t) t->text = std::to_string(p->soul_orbs);
  }
};

void Balance(SceneContext& ctx, GameObject* panel) {
  Scene& s = ctx.scene;
  // At the frame's top right, clear of the title in every language.
  constexpr Vec2 kSize{300, 64};
  ui::Image* box =
      ui::CreatePanel(s, panel, "SoulOrbs", {0, 0, kSize.x, kSize.y}, {1, 1, 1, 0.94f}, "ui_panel");
  box->raycastTarget = false;
  auto* rt = box->GetComponent<ui::RectTransform>();
  rt->Anchor({0.5f, 0}, {850 - 24 - kSize.x, 36 + 18}, kSize);
  rt->pivot = {0, 0};
  ui::Image* icon =
      ui::CreatePanel(s, box->gameObject(), "Icon", {12, 8, 48, 48}, Color::White(), "icon_soul");
  icon->raycastTarget = false;
  ui::Text* count = Label(s, box->gameObject(), "Count", "0", 34, {68, 0, kSize.x - 80, kSize.y});
  count->bold = true;
  count->alignment = ui::TextAnchor::MiddleLeft;
  auto* balance = box->gameObject()->AddComponent<SoulBalance>();
  balance->progression = ctx.progression_manager;
  balance->count = count;
}

}  // namespace

void BuildShopScreen(SceneContext& ctx) {
  ShopInterface shop = BuildShopInterface(ctx.scene, ctx.main_canvas);
  shop.Connect(*ctx.shop_manager);
  Balance(ctx, shop.shop_panel);
  // The owned items belong to the run: they go with the HUD before it and after it.
  if (shop.card_manager) HideWithHud(ctx, shop.card_manager->gameObject());
}

}  // namespace sw::game
