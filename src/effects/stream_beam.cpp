/*
 * Keeps the beam on the staff tip and burns the enemies in contact with it. Both trigger callbacks
 * go through Burn, whose cooldown is stored on the enemy, so each enemy is limited separately
 * however many contacts it has.
 */
#include "effects/stream_beam.h"

#include "effects/enemy_hit.h"
#include "gameplay/player_controller.h"
#include "gameplay/scene_lookup.h"
#include "platform/core/time.h"

namespace sw {

void StreamBeam::Start() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  if (PlayerStats* player = player_stats.get())
    player_controller = player->GetComponent<PlayerController>();
}

void StreamBeam::FixedUpdate() {
  if (PlayerController* controller = player_controller.get())
    if (GameObject* tip = controller->staff_point.get())
      transform().SetPosition(tip->transform().position());
}

void StreamBeam::Update() {
  // No physics steps run at time scale 0, so the frame update has to move the beam.
  if (Time::timeScale() == 0) FixedUpdate();
}

// The first step of a contact reports only its enter: it counts as in the beam too.
void StreamBeam::OnTriggerEnter2D(Collider2D* other) {
  Burn(other);
}

void StreamBeam::OnTriggerStay2D(Collider2D* other) {
  Burn(other);
}

void StreamBeam::Burn(Collider2D* other) {
  EnemyStats* enemy = effects::EnemyOf(other);
  PlayerStats* player = player_stats.get();
  if (!enemy || !player || enemy->beam_cd > 0) return;
  enemy->RemoveHP(kDamage);
  // Set right after the hit, so a second contact in the same step finds it above 0 and does
  // nothing.
  enemy->beam_cd = player->atk_speed;
}

}  // namespace sw
