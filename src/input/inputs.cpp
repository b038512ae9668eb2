/*
 * Builds the action set from text and keeps raw pointers into it for the map "Main" and its seven
 * actions, so callers reach them without a lookup by name. MainActions reads these pointers
 * through its Inputs, and SetCallbacks connects one receiver at a time to the actions' events.
 * Dispose clears the pointers and then frees the set, after which the accessors return null.
 */
#include "input/inputs.h"

namespace sw {

Inputs::Inputs(std::string_view json) : asset_(InputActionAsset::FromJson(json)) {
  m_Main = asset_->FindActionMap("Main", true);
  m_Main_Movement = m_Main->FindAction("Movement", true);
  m_Main_Jump = m_Main->FindAction("Jump", true);
  m_Main_Shoot = m_Main->FindAction("Shoot", true);
  m_Main_AutoAttack = m_Main->FindAction("AutoAttack", true);
  m_Main_WandDirection = m_Main->FindAction("WandDirection", true);
  m_Main_Pause = m_Main->FindAction("Pause", true);
  m_Main_Back = m_Main->FindAction("Back", true);
}

Inputs::~Inputs() = default;

void Inputs::Dispose() {
  // The view and the receiver slot refer into the set, so they go with it.
  m_Main = nullptr;
  m_Main_Movement = m_Main_Jump = m_Main_Shoot = m_Main_AutoAttack = nullptr;
  m_Main_WandDirection = m_Main_Pause = m_Main_Back = nullptr;
  // No Remove calls are needed here, since the events go away together with their actions.
  m_MainActionsCallbackInterface = nullptr;
  asset_.reset();
}

InputAction* MainActions::Movement() const {
  return m_Wrapper->m_Main_Movement;
}
InputAction* MainActions::Jump() const {
  return m_Wrapper->m_Main_Jump;
}
InputAction* MainActions::Shoot() const {
  return m_Wrapper->m_Main_Shoot;
}
InputAction* MainActions::AutoAttack() const {
  return m_Wrapper->m_Main_AutoAttack;
}
InputAction* MainActions::WandDirection() const {
  return m_Wrapper->m_Main_WandDirection;
}
InputAction* MainActions::Pause() const {
  return m_Wrapper->m_Main_Pause;
}
InputAction* MainActions::Back() const {
  return m_Wrapper->m_Main_Back;
}
InputActionMap* MainActions::Get() const {
  return m_Wrapper->m_Main;
}

namespace {
using Callback = void (IMainActions::*)(const InputAction::CallbackContext&);
}

void MainActions::SetCallbacks(IMainActions* instance) const {
  if (!Get()) return;  // disposed
  // One table serves both loops below, so the handlers taken off the old receiver are exactly
  // those put on the new one.
  const std::pair<InputAction*, Callback> table[] = {
      {Movement(), &IMainActions::OnMovement},
      {Jump(), &IMainActions::OnJump},
      {Shoot(), &IMainActions::OnShoot},
      {AutoAttack(), &IMainActions::OnAutoAttack},
      {WandDirection(), &IMainActions::OnWandDirection},
      {Pause(), &IMainActions::OnPause},
      {Back(), &IMainActions::OnBack}};
  // The old receiver is taken off first, so passing the same instance again does not connect it
  // twice.
  if (IMainActions* old = m_Wrapper->m_MainActionsCallbackInterface) {
    for (auto& [action, fn] : table) {
      action->started.Remove(old, fn);
      action->performed.Remove(old, fn);
      action->canceled.Remove(old, fn);
    }
  }
  m_Wrapper->m_MainActionsCallbackInterface = instance;
  // With null, the slot stays empty and no handler is connected.
  if (instance) {
    for (auto& [action, fn] : table) {
      action->started.Add(instance, fn);
      action->performed.Add(instance, fn);
      action->canceled.Add(instance, fn);
    }
  }
}

}  // namespace sw
