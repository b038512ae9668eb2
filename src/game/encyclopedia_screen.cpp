// The encyclopedia, opened from the start screen: every card under its rarity's title, common
// to transcendent, the transcendent ones masked until first obtained. It scrolls with the mouse
// wheel and by dragging a finger; keys and the gamepad step through the entries, and the list
// follows the entry in focus. Its close button and Back lead back to the start screen.
#include "game/menu_builders.h"
#include "game/screen_flow.h"
#include "items/encyclopedia_manager.h"
#include "items/item_catalogue.h"
#include "items/shop_interface.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw::game {
namespace {

// The list is made the first time the window shows, so the focus goes to its first entry once
// the entries are there: at the window's first frame. Until then the close button holds it.
class FocusFirstEntry : public ComponentT<FocusFirstEntry> {
 public:
  Ref<GameObject> list;
  Ref<GameObject> close;

  void OnEnable() override {
    Select(close.get());
    pending_ = true;
  }
  void Update() override {
    if (!pending_) return;
    pending_ = false;
    if (GameObject* l = list.get())
      for (Transform* t : l->transform().children())
        if (auto* entry = t->gameObject()->GetComponent<ui::Button>();
            entry && t->gameObject()->activeSelf()) {
          Select(entry->gameObject());
          return;
        }
  }

 private:
  static void Select(GameObject* g) {
    ui::EventSystem* events = ui::EventSystem::current();
    if (!events || !g) return;
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(g);
  }
  bool pending_ = false;
};

}  // namespace

void BuildEncyclopediaScreen(SceneContext& ctx) {
  if (!ctx.items) return;
  Scene& s = ctx.scene;
  GameObject* backdrop = s.CreateObject("EncyclopediaScreen", ctx.main_canvas);
  backdrop->AddComponent<ui::RectTransform>()->Stretch();
  backdrop->AddComponent<ui::Image>()->color = {0.02f, 0.02f, 0.08f, 0.85f};
  EncyclopediaManager* manager =
      BuildEncyclopedia(s, backdrop, {160, 50, 1600, 980}, &ctx.items->encyclopedia);
  GameObject* window = manager->gameObject();
  window->SetActive(true);  // the backdrop is what comes and goes
  Transform* close_at = window->transform().Find("Close");
  ui::Button* close = close_at ? close_at->gameObject()->GetComponent<ui::Button>() : nullptr;
  // The window's own close button hides just the window; here the whole screen goes, and the
  // player returns to the start screen.
  if (close) close->onClick.Clear();
  auto* focus = backdrop->AddComponent<FocusFirstEntry>();
  focus->list = manager->_container.get();
  focus->close = close ? close->gameObject() : nullptr;
  backdrop->SetActive(false);
  ui::Button* opener =
      ctx.encyclopedia_button ? ctx.encyclopedia_button->GetComponent<ui::Button>() : nullptr;
  OpenFrom(opener, ctx.start_screen, backdrop, close);
}

}  // namespace sw::game
