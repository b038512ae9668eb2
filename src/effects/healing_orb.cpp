/*
 * Restores health to the mage who touches the orb, then removes the orb. Each physics step
 * switches the box collider by height, and the collision handler does the rest: it heals, adds a
 * hoarder charge, plays the sound and destroys the orb.
 */
#include "effects/healing_orb.h"

#include <algorithm>

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {

void HealingOrb::Awake() {
  FixedUpdate();  // from the drop on
}

void HealingOrb::Start() {
  player_stats = gameplay::FindByName<PlayerStats>(scene(), "Player");
  if (PlayerStats* player = player_stats.get()) {
    // With the starting power of 5 and an orb level of 3, this orb heals 8.
    healing_power += player->healing_orb_lvl;
    if (player->hoarder)
      if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->color = {1, 0, 0, 1};
  }
}

void HealingOrb::FixedUpdate() {
  if (auto* box = GetComponent<BoxCollider2D>())
    box->SetEnabled(transform().position().y < kCollectY);
}

void HealingOrb::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  // Once Destroy has been called, a further contact is turned away here, so one orb heals only
  // once.
  if (gameObject()->isDestroying() || !other || !other->CompareTag("Player")) return;
  PlayerStats* mage = other->GetComponentInParent<PlayerStats>();
  if (!mage) mage = player_stats.get();
  if (!mage) return;
  // Healing stops at max_hp: at 98 of 100, an orb of 5 gives 2.
  mage->hp = std::min(mage->max_hp, mage->hp + static_cast<float>(healing_power));
  if (mage->hoarder) {
    mage->orb_charge = SaturatingAdd(mage->orb_charge, 1);
    if (orb_charge_effect) scene()->Instantiate(orb_charge_effect, mage->gameObject());
  }
  if (auto* sfx = gameplay::FindByName<AudioSource>(scene(), "SFX"))
    sfx->PlayOneShot(healing_audio, 0.6f);
  scene()->Destroy(gameObject());
}

}  // namespace sw
