// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/player_controller.h"

namespace sw {

void PlayerController::EnableJump(bool) {}
void PlayerController::EnableShoot(bool) {}
void PlayerController::ShopEnabled(bool) {}
void PlayerController::UpdateMoveVector(Vec2) {}
void PlayerController::UpdateWandDir(Vec2) {}
void PlayerController::ToggleAutoAttack() {}
void PlayerController::EnableVisualAim() {}
float PlayerController::CalculateJumpForce(float, float) {
  return 0;
}
void PlayerController::OnEnable() {}
void PlayerController::OnDisable() {}
void PlayerController::Start() {}
void PlayerController::Update() {}
void PlayerController::FixedUpdate() {}
void PlayerController::OnCollisionEnter2D(const Collision2D&) {}

}  // namespace sw
