/*
 * Swaps screens by switching their objects on and off. OpenFrom hangs ShowInstead on the opening
 * button and ReturnTo on the back button, and both can also be called directly.
 */
#include "game/screen_flow.h"

#include "interface/window.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace sw::game {

void ShowInstead(GameObject* from, GameObject* screen) {
  if (from) from->SetActive(false);
  if (screen) screen->SetActive(true);
}

void ReturnTo(GameObject* screen, GameObject* from, GameObject* focus) {
  if (screen) screen->SetActive(false);
  // Must come before the focus step: a button under a hidden screen is not active in the hierarchy
  // and would not be selected.
  if (from) from->SetActive(true);
  // After the screen's own choice on showing: the player comes back to the button they left by.
  if (ui::EventSystem* events = ui::EventSystem::current())
    if (focus && focus->activeInHierarchy()) events->SetSelectedGameObject(focus);
}

void OpenFrom(ui::Button* opener, GameObject* from, GameObject* screen, ui::Button* back) {
  if (!opener || !screen) return;
  Ref<GameObject> from_ref(from), screen_ref(screen), opener_ref(opener->gameObject());
  opener->onClick.AddCallback(
      [from_ref, screen_ref] { ShowInstead(from_ref.get(), screen_ref.get()); }, opener);
  if (back)
    back->onClick.AddCallback(
        [from_ref, screen_ref, opener_ref] {
          ReturnTo(screen_ref.get(), from_ref.get(), opener_ref.get());
        },
        back);
  // A screen that already has a Window keeps it, along with the close button set there.
  if (!screen->GetComponent<Core::Window>()) screen->AddComponent<Core::Window>()->closeBtn = back;
}

}  // namespace sw::game
