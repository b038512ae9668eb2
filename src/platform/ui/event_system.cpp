/*
 * Each frame reads the mouse or first finger, then keys and gamepad, and turns them into handler
 * calls on interface objects. The pointer pass runs first, so a selection it clears or changes is
 * the one the navigation pass acts on. Pointer calls start from the object hit and climb to the
 * nearest parent with a fitting handler, while move, submit and cancel go to the selection alone.
 * Selection, hover chain and presses are held as Refs across frames, because handlers may destroy
 * the objects they name.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_list.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/selectable.h"

namespace sw::ui {
namespace {

// One frame's pointer state. With no finger and no mouse, `present` stays false and the other
// fields keep their defaults.
struct PointerFrame {
  bool present = false;
  bool touch = false;
  Vec2 position;
  Vec2 delta;
  ButtonState buttons[static_cast<int>(MouseButton::Count)];
};

// A finger on a touch screen acts as the left mouse button; the mouse otherwise.
PointerFrame ReadPointer() {
  PointerFrame p;
  const auto& fingers = Devices::fingers();
  if (!fingers.empty()) {
    const Finger& f = fingers.front();
    p.present = true;
    p.touch = true;
    p.position = f.position;
    p.delta = f.delta;
    // A lifted finger reports up and not held. The other buttons keep their default state, so
    // touch drives only the left-button slot.
    p.buttons[0] = {!f.ended, f.began, f.ended};
    return p;
  }
  if (!Devices::mousePresent()) return p;
  p.present = true;
  p.position = Devices::mousePosition();
  p.delta = Devices::mouseDelta();
  for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
    p.buttons[b] = Devices::MouseButtonState(static_cast<MouseButton>(b));
  return p;
}

// A press that began this frame counts even when the key is no longer held, so a very short tap
// still gives a direction.
bool Held(std::string_view key) {
  ButtonState s = Devices::Key(key);
  return s.held || s.down;
}
bool PadHeld(GamepadButton b) {
  ButtonState s = Devices::GamepadButtonState(b);
  return s.held || s.down;
}

constexpr const char* kMouseButtonPaths[] = {"<Mouse>/leftButton", "<Mouse>/rightButton",
                                             "<Mouse>/middleButton"};
// The paths are indexed by MouseButton value. This checks only their number, so their order has to
// be kept in step with the enum by hand.
static_assert(std::size(kMouseButtonPaths) == static_cast<size_t>(MouseButton::Count));

}  // namespace

void EventSystem::OnEnable() {
  current_ = this;
}

void EventSystem::OnDisable() {
  // If another event system was enabled later, it is the current one and must stay so when this
  // one goes.
  if (current_ == this) current_ = nullptr;
  graphics_.Clear();
}

void EventSystem::Start() {
  // A selection made before Start is kept.
  if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::Update() {
  ProcessPointer();
  ProcessNavigation();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before any handler runs, so handlers that ask for the selection see the new one and may
  // change it again.
  selected_ = object;
  BaseEventData e;
  if (old) ExecuteOn<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(e); });
  // A deselect handler may have moved the selection elsewhere already.
  if (object && selected_ == object)
    ExecuteOn<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(e); });
}

GameObject* EventSystem::Raycast(Vec2 screen_point) const {
  if (!scene()) return nullptr;
  const GraphicEntry* hit =
      HitTest(graphics_.ForHitTest(*scene(), Devices::screenSize()), screen_point);
  return hit ? hit->graphic->gameObject() : nullptr;
}

// Compares the old and new parent chains, so only the difference is notified. Moving from a label
// to an icon in the same panel exits the label and enters the icon, and the panel hears nothing.
void EventSystem::UpdateHover(GameObject* hit, PointerEventData& e) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* g = hit; g; g = g->parent()) chain.push_back(g);
  auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* g) {
    return std::any_of(v.begin(), v.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
  };
  auto old = hovered_;
  hovered_ = chain;
  for (auto& r : old)
    if (GameObject* g = r.get(); g && !contains(chain, g))
      ExecuteOn<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
  for (auto& r : chain)
    if (GameObject* g = r.get(); g && !contains(old, g))
      ExecuteOn<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::ProcessPointer() {
  PointerFrame p = ReadPointer();
  PointerEventData e;
  e.position = p.position;
  e.delta = p.delta;
  GameObject* hit = p.present ? Raycast(p.position) : nullptr;
  // Runs even without a pointer: the null hit gives an empty chain, so objects still hovered get
  // their exit.
  UpdateHover(hit, e);
  if (!p.present) return;
  if (Vec2 wheel = Devices::mouseWheel(); wheel.x != 0 || wheel.y != 0) {
    e.scrollDelta = wheel;
    ExecuteOn<ScrollHandler>(HandlerInParents<ScrollHandler>(hit),
                             [&](ScrollHandler& h) { h.OnScroll(e); });
  }

  for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b) {
    const ButtonState& s = p.buttons[b];
    Press& press = presses_[b];
    e.button = static_cast<MouseButton>(b);
    if (s.down) {
      GameObject* down = HandlerInParents<PointerDownHandler>(hit);
      GameObject* click = HandlerInParents<PointerClickHandler>(hit);
      // A press a guarded panel holds back still presses and selects, but clicks nothing.
      const bool allowed = p.touch ? PressGuard::AllowsTouch(click)
                                   : PressGuard::Allows(click, kMouseButtonPaths[b]);
      if (!allowed) click = nullptr;
      // Pressing outside the selection (or on nothing selectable) drops the selection.
      if (HandlerInParents<SelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);
      // With no down handler in the chain, the click object stands in and so still receives the up
      // call.
      press.press = down ? down : click;
      press.click = click;
      press.drag = HandlerInParents<DragHandler>(hit);
      press.active = true;
      e.pointerPress = press.press.get();
      ExecuteOn<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    }
    // Tested after the down step, so the frame of the press can already drag. The release frame
    // never does, and any nonzero movement is enough.
    if (press.active && (s.held || s.down) && !s.up && (p.delta.x != 0 || p.delta.y != 0)) {
      e.pointerPress = press.press.get();
      ExecuteOn<DragHandler>(press.drag.get(), [&](DragHandler& h) { h.OnDrag(e); });
    }
    if (s.up && press.active) {
      e.pointerPress = press.press.get();
      ExecuteOn<PointerUpHandler>(press.press.get(),
                                  [&](PointerUpHandler& h) { h.OnPointerUp(e); });
      // Looked up again at release and compared by handler, not by graphic: pressing a button's
      // label and releasing on its icon is still a click. A press that was refused its click
      // stored null and cannot match.
      GameObject* click = HandlerInParents<PointerClickHandler>(hit);
      if (click && click == press.click.get())
        ExecuteOn<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
      press = Press{};
    }
  }
}

// A hidden selection is unusable but not cleared, so it works again once its object is shown.
bool EventSystem::SelectionUsable() const {
  GameObject* s = selected_.get();
  return s && s->activeInHierarchy() && !s->isDestroying();
}

void EventSystem::SelectFallback() {
  // With nothing (shown) selected, the first move picks a widget so a gamepad is never lost.
  if (GameObject* f = firstSelectedGameObject.get(); f && f->activeInHierarchy()) {
    SetSelectedGameObject(f);
    return;
  }
  if (!scene()) return;
  for (Selectable* s : scene()->FindObjectsOfType<Selectable>()) {
    if (s->enabled() && s->IsInteractable() && s->navigation.mode != Navigation::Mode::None) {
      SetSelectedGameObject(s->gameObject());
      return;
    }
  }
}

void EventSystem::SendMove(MoveDirection dir) {
  if (dir == MoveDirection::None) return;
  // This move is spent on picking a widget; the next one moves from there.
  if (!SelectionUsable()) {
    SelectFallback();
    return;
  }
  AxisEventData e;
  e.moveDir = dir;
  ExecuteOn<MoveHandler>(selected_.get(), [&](MoveHandler& h) {
    // Several components on one object may handle moves; once one sets `used`, the rest are
    // skipped.
    if (!e.used) h.OnMove(e);
  });
}

void EventSystem::SendSubmit() {
  if (!SelectionUsable()) return;
  BaseEventData e;
  ExecuteOn<SubmitHandler>(selected_.get(), [&](SubmitHandler& h) { h.OnSubmit(e); });
}

void EventSystem::SendCancel() {
  if (!SelectionUsable()) return;
  BaseEventData e;
  ExecuteOn<CancelHandler>(selected_.get(), [&](CancelHandler& h) { h.OnCancel(e); });
}

void EventSystem::ProcessNavigation() {
  Vec2 v{0, 0};  // +y up, like the stick
  if (Held("rightArrow") || PadHeld(GamepadButton::DpadRight)) v.x += 1;
  if (Held("leftArrow") || PadHeld(GamepadButton::DpadLeft)) v.x -= 1;
  if (Held("upArrow") || PadHeld(GamepadButton::DpadUp)) v.y += 1;
  if (Held("downArrow") || PadHeld(GamepadButton::DpadDown)) v.y -= 1;
  // The stick counts only when keys and d-pad give no net direction, which includes opposite keys
  // held together.
  if (v.x == 0 && v.y == 0) {
    Vec2 stick = Devices::leftStick();
    if (std::fabs(stick.x) >= stickThreshold) v.x = stick.x;
    if (std::fabs(stick.y) >= stickThreshold) v.y = stick.y;
  }
  MoveDirection dir = MoveDirection::None;
  if (v.x != 0 || v.y != 0) {
    // The larger axis wins and a tie goes to vertical. Right and up arrows together give (1, 1),
    // hence Up; a stick at (0.8, 0.6) gives Right.
    if (std::fabs(v.x) > std::fabs(v.y)) {
      dir = v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    } else {
      dir = v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    }
  }
  // Real time, so menus shown while play is stopped (time scale 0) repeat the same way.
  const double now = Time::unscaledTime();
  if (dir == MoveDirection::None) {
    held_dir_ = MoveDirection::None;
  } else if (dir != held_dir_) {
    // A new direction moves at once and restarts the delay. With the default settings, one held
    // from time 10 moves at 10, at about 10.5, then about every 0.1 s.
    held_dir_ = dir;
    next_repeat_ = now + repeatDelay;
    SendMove(dir);
  } else if (now + 1e-9 >= next_repeat_) {
    // Counted from now, not from the missed due time, so a long frame yields one repeat and no
    // burst.
    next_repeat_ = now + repeatRate;
    SendMove(dir);
  }

  // Read after the move above, so the guard is asked about the widget that the submit will reach.
  GameObject* selected = selected_.get();
  if ((Devices::GetKeyDown("enter") && PressGuard::Allows(selected, "<Keyboard>/enter")) ||
      (Devices::GetGamepadButtonDown(GamepadButton::South) &&
       PressGuard::Allows(selected, "<Gamepad>/buttonSouth")))
    SendSubmit();
  if (Devices::GetKeyDown("escape") || Devices::GetGamepadButtonDown(GamepadButton::East))
    SendCancel();

  // Checked afresh because submit or cancel handlers may have hidden, destroyed or replaced the
  // selection.
  if (SelectionUsable()) {
    BaseEventData e;
    ExecuteOn<UpdateSelectedHandler>(selected_.get(),
                                     [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
  }
}

}  // namespace sw::ui
