/*
 * Keeps the list of enabled actions and updates them from a hook in the engine's Input phase. The
 * list holds raw pointers, so an action has to be unregistered before it is destroyed.
 */
#include "input/input_system.h"

#include <algorithm>
#include <map>

#include "input/input_action.h"
#include "platform/loop/engine.h"

namespace sw {

namespace {
std::map<Engine*, int>& Hooks() {
  static std::map<Engine*, int> hooks;
  return hooks;
}
}  // namespace

void InputSystem::Register(InputAction* action) {
  if (std::find(enabled_.begin(), enabled_.end(), action) == enabled_.end())
    enabled_.push_back(action);
}

void InputSystem::Unregister(InputAction* action) {
  std::erase(enabled_, action);
}

void InputSystem::Update() {
  ++update_count_;
  // A listener may enable, disable or destroy actions; only those still enabled are updated.
  auto snapshot = enabled_;
  // An action enabled by a listener is not in the snapshot, so its first update comes with the
  // next call.
  for (InputAction* a : snapshot)
    if (std::find(enabled_.begin(), enabled_.end(), a) != enabled_.end()) a->Update();
}

void InputSystem::Install(Engine& engine) {
  auto& hooks = Hooks();
  // A second hook on the same engine would run Update twice per frame.
  if (hooks.count(&engine)) return;
  hooks[&engine] = engine.AddHook(Engine::Phase::Input, [] { Update(); });
}

void InputSystem::Uninstall(Engine& engine) {
  auto& hooks = Hooks();
  auto it = hooks.find(&engine);
  if (it == hooks.end()) return;
  engine.RemoveHook(it->second);
  hooks.erase(it);
}

}  // namespace sw
