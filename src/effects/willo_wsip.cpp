/*
 * Follows the mage and fires the mage's own projectile at enemies. Each physics step moves first,
 * then keeps or finds a target, then fires or counts the cooldown down, and turns last. With
 * enchanter it gathers at the staff tip and aims at the mouse; otherwise it stays beside the mage
 * and aims at its target.
 */
#include "effects/willo_wsip.h"

#include <cmath>

#include "gameplay/nearest_enemy.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/projectile.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace sw {

namespace {

// Does not limit t, so callers clamp it to avoid overshooting. With t at 0.1, a gap of 10 closes
// by 1, then by 0.9.
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

}  // namespace

void WilloWsip::Start() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  if (PlayerStats* player = player_stats.get())
    player_controller = player->GetComponent<PlayerController>();
  wave_manager = gameplay::Live(WaveManager::Instance);
  audio_source = gameplay::FindByName<AudioSource>(scene(), "SFX");
  // Drawn once and kept: a new draw each step would make it jitter around the staff tip.
  rand_offset_x = Random::Range(-0.2f, 0.2f);
  rand_offset_y = Random::Range(-0.2f, 0.2f);
}

void WilloWsip::FixedUpdate() {
  PlayerStats* player = gameplay::Live(player_stats);
  PlayerController* controller = player_controller.get();
  if (!player || !controller) return;  // the mage is gone: the run is over
  const float step = Time::fixedDeltaTime();
  const Vec3 here = transform().position();

  if (player->enchanter) {
    const GameObject* tip = controller->staff_point.get();
    const Vec3 p = tip ? tip->transform().position() : player->transform().position();
    const Vec3 target{p.x + rand_offset_x, p.y + rand_offset_y, 0};
    transform().SetPosition(Lerp(here, target, Clamp01(kEnchantedFollow * step)));
  } else {
    // The side depends on its own x, not the mage's. The offset is multiplied by willo_number, so
    // number 2 aims for twice the distance of number 1.
    position_ = here.x > kSwitchX ? -kSideOffset : kSideOffset;
    const Vec3 mage = player->transform().position();
    const Vec3 target{mage.x + position_ * static_cast<float>(willo_number), mage.y + kHeight, 0};
    transform().SetPosition(Lerp(here, target, Clamp01(kFollow * step)));
  }

  const WaveManager* waves = wave_manager.get();
  // A live target is kept even when another enemy comes nearer. The search is skipped while the
  // wave manager counts no enemies, but runs if there is no manager.
  if (!gameplay::Live(target_enemy) && (!waves || waves->enemies_alive != 0))
    target_enemy = gameplay::NearestEnemy(scene(), transform().position());
  GameObject* target = gameplay::Live(target_enemy);
  // Without a target the cooldown also stands still and the rotation stays as it was.
  if (!target) return;

  if (attack_cooldown <= 0) {
    if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(shoot_audio, 0.2f);
    // It leaves along the aim of the step before.
    GameObject* shot = gameplay::Spawn(scene(), controller->projectile, transform().position(),
                                       transform().rotation());
    if (shot) {
      shot->transform().SetLocalScale(shot->transform().localScale() * player->proj_size);
      if (auto* p = shot->GetComponent<Projectile>()) p->atk_multiplier *= 0.5f;
    }
    // An atk_speed of 0.5 makes it wait 1 second between shots.
    attack_cooldown = player->atk_speed * 2;
  } else if (attack_cooldown > 0) {
    attack_cooldown -= step;
  }

  // The enchanter aim ignores the target's position, though a live target is still needed to get
  // this far.
  Vec2 aim;
  if (player->enchanter) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    aim = camera->ScreenToWorld(Devices::mousePosition()) - transform().position().xy();
  } else {
    aim = target->transform().position().xy() - transform().position().xy();
  }
  transform().SetRotation(aim.AngleDeg());
}

}  // namespace sw
