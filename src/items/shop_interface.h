#pragma once
// The shop's screens and templates, built for a 1920 x 1080 canvas: the item card, the reroll
// card, the transcendence panel and the inventory card (templates), the shop panel (a backdrop
// over the whole screen, its cards on a frame in rows of five), the inventory strip along the
// bottom and its popup; and an encyclopedia window.
//
// What each template carries (for scenes that author their own):
// - item card: tag "ShopCard"; a Button (explicit navigation) and an ItemScript on the root, whose
//   labels, icon and rarity frame are children; the ItemScript's transcendence_panel set.
// - reroll card: tag "ShopCard"; a Button and a RerollCard on the root, with card_desc and
//   soul_img children.
// - transcendence panel: a Transcendence on a root that covers the canvas, with the title, card
//   name, description, icon and continue button as children and both sounds set.
// - inventory card: a Card, an Image (its outline) and a Selectable (explicit navigation, no tint)
//   on the root, with the icon and count as children.
// Buttons of templates get their click actions from their own components, never from the scene:
// a copy shares the listeners of its template.
#include "model/item.h"
#include "platform/core/math.h"

namespace sw {

class Scene;
class GameObject;
class ShopManager;
class CardManager;
class ItemPopup;
class EncyclopediaManager;

struct ShopInterface {
  GameObject* shop_card = nullptr;
  GameObject* reroll_card = nullptr;
  GameObject* transcendence_panel = nullptr;
  GameObject* inventory_card = nullptr;
  /// Tagged "ShopPanel", hidden until the shop opens.
  GameObject* shop_panel = nullptr;
  /// The inventory strip, with its card template and popup.
  CardManager* card_manager = nullptr;
  /// Hidden until the pointer rests on an inventory card.
  ItemPopup* popup = nullptr;

  /// Gives the shop its card templates, panel and strip.
  void Connect(ShopManager& shop) const;
};

/// Builds the shop's templates, and its panel, strip and popup on `canvas`.
ShopInterface BuildShopInterface(Scene& scene, GameObject* canvas);

/// Builds an encyclopedia window at `box` of `parent`: `group` in a scrolling list under rarity
/// titles, with a close button that hides the window. The list is made when the window is first
/// shown: at once, or when a scene being built wakes.
EncyclopediaManager* BuildEncyclopedia(Scene& scene, GameObject* parent, Rect box,
                                       const ItemGroup* group);

}  // namespace sw
