/*
 * Turns an orb touched by the mage into one more in the progression manager's count. Start looks
 * up that manager and the mage's stats, the physics step sets the box collider by height, and the
 * collision handler counts, plays the sounds, may spawn the ray and destroys the orb.
 */
#include "effects/souls_orb.h"

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"
#include "progression/progresison_manager.h"

namespace sw {

void SoulsOrb::Awake() {
  FixedUpdate();  // from the drop on
}

void SoulsOrb::Start() {
  progression_manager = gameplay::FindByName<ProgresisonManager>(scene(), "ProgressionManager");
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
}

void SoulsOrb::FixedUpdate() {
  if (auto* box = GetComponent<BoxCollider2D>())
    box->SetEnabled(transform().position().y < kCollectY);
}

// A missing progression manager or sound source skips only its own part; the orb is still used up.
void SoulsOrb::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (gameObject()->isDestroying() || !other || !other->CompareTag("Player")) return;
  // In memory only: the count reaches the store when the run ends.
  if (ProgresisonManager* progression = progression_manager.get())
    progression->soul_orbs = SaturatingAdd(progression->soul_orbs, 1);
  auto* sfx = gameplay::FindByName<AudioSource>(scene(), "SFX");
  if (sfx) sfx->PlayOneShot(healing_audio, 0.6f);
  PlayerStats* mage = player_stats.get();
  if (mage && mage->exorcist) {
    if (sfx) sfx->PlayOneShot(beam_audio, 0.7f);
    const Vec3 at = transform().position();
    // The ray shares the orb's x and z but is placed at height 0.
    gameplay::Spawn(scene(), soul_beam, Vec3{at.x, 0, at.z}, 0);
  }
  scene()->Destroy(gameObject());
}

}  // namespace sw
