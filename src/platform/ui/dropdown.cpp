/*
 * Keeps a chosen index within the options and, while open, builds a temporary tree of objects
 * under the root canvas to pick from. Show creates the list, a screen-wide blocker and one entry
 * per option, then moves the selection to the chosen entry. Entries and blocker refer back to the
 * drop-down and report through OnItemChosen or Hide. Hide destroys the tree, so each opening
 * builds it afresh from the current options.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sw::ui {

// Yields 0 for an empty list, where no index is valid, so callers check options.empty() before
// indexing. With 3 options, 7 becomes 2 and -1 becomes 0.
int Dropdown::Clean(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clean(index);
  RefreshShownValue();
}

// Compares after clamping: with 3 options and value 2, a call with 9 fires no event.
void Dropdown::SetValue(int index) {
  int c = Clean(index);
  if (c == value_) return;
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(value_);
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t});
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.get())
    t->text = options.empty() ? std::string() : options[static_cast<size_t>(Clean(value_))].text;
}

void Dropdown::Awake() {
  Selectable::Awake();
  value_ = Clean(value_);
  RefreshShownValue();
}

// The list hangs under the root canvas, not under this object, so it would stay open if it were
// not closed here.
void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActive() || !IsInteractable() || options.empty() || !scene()) return;
  auto* rt = GetComponent<RectTransform>();
  Canvas* root = rt ? rt->RootCanvas() : nullptr;
  if (!root) return;
  Vec2 screen = Devices::screenSize();
  // Where the drop-down is drawn, and as large: the list opens at the zoomed box.
  const Zoom zoom = rt->ZoomOf(screen);
  Rect me = rt->CanvasRect(screen);
  const Rect drawn = zoom.Apply(me);
  Rect all = root->ReferenceRect(screen);

  GameObject* list = scene()->CreateObject("Dropdown List", root->gameObject());
  auto* list_rt = list->AddComponent<RectTransform>();
  list_rt->Stretch();
  // The list is drawn under the zooms above it too (a zoomed canvas): undo them.
  const Zoom outer = list_rt->ZoomOf(screen);
  auto* layer = list->AddComponent<Canvas>();
  layer->overrideSorting = true;
  layer->sortingOrder = root->sortingOrder + 30000;
  list_ = list;

  // Created before the panel so that it lies beneath it: clicks on entries reach them, and clicks
  // elsewhere land here.
  GameObject* blocker = scene()->CreateObject("Blocker", list);
  blocker->AddComponent<RectTransform>()->Stretch();
  blocker->AddComponent<Image>()->color = Color::Clear();
  blocker->AddComponent<DropdownBlocker>()->owner = this;

  const int n = static_cast<int>(options.size());
  float h = itemHeight * static_cast<float>(n);
  const float drawn_h = h * zoom.factor;
  float y = drawn.y + drawn.h;
  // Open upwards when it would not fit below.
  if (y + drawn_h > all.h && drawn.y - drawn_h >= 0) y = drawn.y - drawn_h;
  GameObject* panel = scene()->CreateObject("Panel", list);
  auto* panel_rt = panel->AddComponent<RectTransform>();
  // Dividing out the outer zoom lands the panel on the drawn box: with an outer factor of 2 and no
  // offset, x 400 is stored as 200. The size stays unzoomed because the panel's own zoom enlarges
  // it.
  panel_rt->SetRect((drawn.x - outer.offset.x) / outer.factor, (y - outer.offset.y) / outer.factor,
                    me.w, h);
  panel_rt->zoom = zoom.factor / outer.factor;
  panel_rt->zoomPivot = {0, 0};
  panel->AddComponent<Image>()->color = listColor;

  std::vector<DropdownItem*> items;
  for (int i = 0; i < n; ++i) {
    GameObject* item = scene()->CreateObject("Item " + std::to_string(i), panel);
    item->AddComponent<RectTransform>()->SetRect(0, itemHeight * static_cast<float>(i), me.w,
                                                 itemHeight);
    item->AddComponent<Image>()->color = i == value_ ? chosenItemColor : itemColor;
    auto* di = item->AddComponent<DropdownItem>();
    di->owner = this;
    di->index = i;
    di->targetGraphic = item->GetComponent<Image>();
    di->navigation.mode = Navigation::Mode::Explicit;
    items.push_back(di);
    GameObject* label = scene()->CreateObject("Label", item);
    label->AddComponent<RectTransform>()->Stretch(8);
    auto* t = label->AddComponent<Text>();
    t->text = options[static_cast<size_t>(i)].text;
    t->fontSize = itemFontSize;
    t->wrap = false;
  }
  // A second pass, since a down link needs the next entry to exist. The first entry gets no up
  // link and the last no down link.
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      items[static_cast<size_t>(i)]->navigation.selectOnUp = items[static_cast<size_t>(i - 1)];
    if (i + 1 < n)
      items[static_cast<size_t>(i)]->navigation.selectOnDown = items[static_cast<size_t>(i + 1)];
  }
  items[static_cast<size_t>(Clean(value_))]->Select();
}

void Dropdown::Hide() {
  GameObject* list = list_.get();
  if (!list) return;
  // Cleared first, so a nested Hide returns at once and IsExpanded is already false for handlers
  // run below.
  list_ = nullptr;
  // While the scene is being torn down the list goes with everything else.
  if (list->isDestroying() || gameObject()->isDestroying()) return;
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  bool had_focus = sel && sel->transform().IsChildOf(&list->transform());
  list->SetActive(false);
  if (list->scene()) list->scene()->Destroy(list);
  if (had_focus && IsActive()) Select();
}

void Dropdown::OnItemChosen(int index) {
  SetValue(index);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
  Show();
}

void Dropdown::OnCancel(BaseEventData&) {
  Hide();
}

void DropdownItem::OnPointerClick(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  if (Dropdown* d = owner.get()) d->OnItemChosen(index);
}

void DropdownItem::OnSubmit(BaseEventData&) {
  if (Dropdown* d = owner.get()) d->OnItemChosen(index);
}

void DropdownItem::OnCancel(BaseEventData&) {
  if (Dropdown* d = owner.get()) d->Hide();
}

// The button is not checked, unlike in the entries, so a right or middle click closes the list
// too.
void DropdownBlocker::OnPointerClick(PointerEventData&) {
  if (Dropdown* d = owner.get()) d->Hide();
}

}  // namespace sw::ui
