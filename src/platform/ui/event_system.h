#pragma once
// EventSystem: owns the interface selection and turns device input into interface
// notifications: pointer enter, exit, down, up, click and drag on what the pointer hits;
// move (arrow keys, d-pad, left stick, with a repeat delay), submit (Enter, the gamepad's south
// button) and cancel (Escape, the east button) on the selected widget. A press that a shown
// PressGuard holds back (press_guard.h) submits and clicks nothing.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic_list.h"

namespace sw {
class GameObject;
}

namespace sw::ui {

class EventSystem : public ComponentT<EventSystem> {
 public:
  /// The event system of the scene (the last one enabled), or null.
  static EventSystem* current() { return current_.get(); }

  /// Selected when the event system starts.
  Ref<GameObject> firstSelectedGameObject;
  /// Seconds of real time a direction is held before it repeats, then between repeats.
  float repeatDelay = 0.5f;
  float repeatRate = 0.1f;
  /// Stick deflection that counts as a direction.
  float stickThreshold = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  /// The interface selection, or null.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Moves the selection (null clears it): deselect on the old object, select on the new.
  void SetSelectedGameObject(GameObject* object);
  /// The object whose graphic is topmost under a screen point, or null: on the interface as
  /// last drawn (what the player sees), or as it is now when nothing was drawn that recently.
  GameObject* Raycast(Vec2 screen_point) const;
  /// This frame's graphic list, shared by the drawer and the hit tests.
  FrameGraphics& frameGraphics() const { return graphics_; }

  // Each of these is one step of Update, public so callers can drive the interface directly.
  /// Pointer hover, presses, releases, clicks and drags for this frame's device state.
  void ProcessPointer();
  /// Directional input, submit and cancel for this frame's device state.
  void ProcessNavigation();
  /// Sends a move in a direction to the selection (or picks a first selection).
  void SendMove(MoveDirection dir);
  void SendSubmit();
  void SendCancel();

 private:
  struct Press {
    Ref<GameObject> press;
    Ref<GameObject> click;
    Ref<GameObject> drag;
    bool active = false;
  };
  bool SelectionUsable() const;
  void SelectFallback();
  void UpdateHover(GameObject* hit, PointerEventData& e);

  static inline Ref<EventSystem> current_;
  mutable FrameGraphics graphics_;
  Ref<GameObject> selected_;
  std::vector<Ref<GameObject>> hovered_;  // the hit object and its parents
  Press presses_[static_cast<int>(MouseButton::Count)];
  MoveDirection held_dir_ = MoveDirection::None;
  double next_repeat_ = 0;
};

/// Runs `fn` on every enabled component of `object` that implements handler H.
template <class H, class F>
bool ExecuteOn(GameObject* object, F&& fn);
/// The first object from `object` up through its parents with an enabled handler H.
template <class H>
GameObject* HandlerInParents(GameObject* object);

}  // namespace sw::ui

#include "platform/core/game_object.h"

namespace sw::ui {

template <class H, class F>
bool ExecuteOn(GameObject* object, F&& fn) {
  if (!object) return false;
  bool any = false;
  // A snapshot: a handler may add or remove components.
  std::vector<Component*> comps;
  for (auto& c : object->components()) comps.push_back(c.get());
  Ref<GameObject> alive(object);
  for (Component* c : comps) {
    if (!alive) break;
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

template <class H>
GameObject* HandlerInParents(GameObject* object) {
  for (GameObject* g = object; g; g = g->parent())
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
  return nullptr;
}

}  // namespace sw::ui
