/*
 * Finds the shop, the soul orbs and the player in the scene when the card is created, and from
 * them decides between a paid and a free reroll. A click takes the price, saves the new balance
 * and asks the shop to fill itself again. When the balance no longer covers another reroll, the
 * button is switched off and the selection moves to its left neighbour, so that keys and gamepad
 * do not stay on a dead button.
 */
#include "items/reroll_card.h"

#include "gameplay/player_stats.h"
#include "interface/game_extensions.h"
#include "items/shop_manager.h"
#include "items/space_submit.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw {

// The lookups come first because IsFree reads the player and the price test reads the soul orbs.
void RerollCard::Awake() {
  if (GameObject* g = scene()->FindWithTag("ShopManager"))
    shop_manager = g->GetComponent<ShopManager>();
  if (GameObject* g = scene()->Find("ProgressionManager"))
    progression_manager = g->GetComponent<ProgresisonManager>();
  if (GameObject* g = scene()->FindWithTag("Player")) player_stats = g->GetComponent<PlayerStats>();
  Btn = GetComponent<ui::Button>();
  ui::Button* button = Btn.get();
  if (button) button->onClick.Add(this, &RerollCard::RefreshShop);

  if (!IsFree()) {
    if (ui::Text* t = card_desc.get(); t && !cost_text.IsEmpty())
      t->text = cost_text.GetLocalizedString();
    // A missing progression manager counts as not being able to pay.
    const ProgresisonManager* pm = progression_manager.get();
    if (button) button->interactable = pm && pm->soul_orbs >= kPrice;
    return;
  }
  if (ui::Text* t = card_desc.get())
    t->text = free_text.IsEmpty() ? "Reroll for free" : free_text.GetLocalizedString();
  // The icon is made transparent, not removed, since there is no cost to show.
  if (ui::Image* img = soul_img.get()) img->color = Color::Clear();
}

// Without a player the reroll counts as paid.
bool RerollCard::IsFree() const {
  const PlayerStats* p = player_stats.get();
  return p && (p->dealer || p->hat == kFreeRerollHat);
}

// Works from the present balance and powers, not from the button's state: 5 orbs are enough, 4 are
// not.
bool RerollCard::IsInteractable() const {
  const ProgresisonManager* pm = progression_manager.get();
  return IsFree() || (pm && pm->soul_orbs >= kPrice);
}

void RerollCard::OnUpdateSelected(ui::BaseEventData&) {
  SubmitOnSpace(Btn.get());
}

void RerollCard::RefreshShop() {
  if (!IsFree()) {
    ProgresisonManager* pm = progression_manager.get();
    if (!pm) return;
    // The subtraction is unconditional, so a paid call must come only when at least 5 orbs are
    // there. With 12 orbs the button stays on at 7; the next reroll leaves 2 and switches it off.
    pm->soul_orbs -= kPrice;
    Core::Management::SaveManager::SetValue("soul_orbs",
                                            Core::Management::SaveValue(pm->soul_orbs));
    if (ui::Button* b = Btn.get()) {
      if (pm->soul_orbs >= kPrice) {
        b->interactable = true;
      } else {
        b->interactable = false;
        // LeaveNavigation uses the left neighbour without a check, hence this condition.
        if (b->navigation.selectOnLeft) LeaveNavigation();
      }
    }
  }
  if (ShopManager* shop = shop_manager.get()) shop->StartShop();
}

void RerollCard::LeaveNavigation() {
  using Core::GameExtensions;
  ui::Button* b = Btn.get();
  ui::Selectable* up = b->navigation.selectOnUp.get();
  ui::Selectable* down = b->navigation.selectOnDown.get();
  ui::Selectable* left = b->navigation.selectOnLeft.get();
  ui::Selectable* right = b->navigation.selectOnRight.get();
  if (ui::EventSystem* es = ui::EventSystem::current();
      es && es->currentSelectedGameObject() == b->gameObject()) {
    // The selection moves only if this button holds it; a selection elsewhere is left alone.
    es->SetSelectedGameObject(nullptr);
    es->SetSelectedGameObject(left->gameObject());
  }
  // Each neighbour loses just the link that faces this button and keeps its others.
  if (up) GameExtensions::SetNavigationDown(up, nullptr);
  if (down) GameExtensions::SetNavigationUp(down, nullptr);
  if (left) GameExtensions::SetNavigationRight(left, nullptr);
  if (right) GameExtensions::SetNavigationLeft(right, nullptr);
  GameExtensions::SetNavigation(b, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace sw
