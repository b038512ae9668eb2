#include "effects/bomb.h"

#include <algorithm>
#include <vector>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "model/run_events.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {

void Bomb::Awake() {
  // From the throw on: the bomb is spawned inside the boss.
  FloorCollider();
}

void Bomb::Start() {
  sprite = GetComponentInChildren<SpriteRenderer>();
  if (SpriteRenderer* s = sprite.get()) natural_color = s->color;
  audio_source = gameplay::FindByName<AudioSource>(scene(), "SFX");
}

void Bomb::FixedUpdate() {
  Explode();
  Blink();
  FloorCollider();
}

void Bomb::FloorCollider() {
  if (auto* circle = GetComponent<CircleCollider2D>())
    circle->SetEnabled(transform().position().y <= 0);
}

void Bomb::Explode() {
  if (cooldown_explosion >= 0) {
    cooldown_explosion -= Time::fixedDeltaTime();
    return;
  }
  if (gameObject()->isDestroying()) return;
  Blast();
  const Vec3 at = transform().position();
  gameplay::Spawn(scene(), explosion_effect, at, 0);
  if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(explosion_sfx, 0.8f);
  scene()->Destroy(gameObject());
}

void Bomb::Blast() {
  // The damage is the boss's: the bomber is the only enemy of its wave.
  EnemyStats* boss = gameplay::FindByTag<EnemyStats>(scene(), "Enemy");
  std::vector<PlayerStats*> hit;
  for (Collider2D* c :
       scene()->physics().OverlapCircleAll(transform().position().xy(), kBlastRadius, 1u)) {
    GameObject* g = c->gameObject();
    if (g->isDestroying() || !g->CompareTag("Player")) continue;
    auto* mage = g->GetComponentInParent<PlayerStats>();
    // A mage with several colliders in the blast is still hit once.
    if (!mage || std::find(hit.begin(), hit.end(), mage) != hit.end()) continue;
    hit.push_back(mage);
    if (mage->shield_up) {
      mage->BreakShield(mage->i_window);
    } else if (boss) {
      const float d = boss->atk_damage + boss->atk_damage * -0.01f * mage->armor;
      RunEvents::MageHitBy.Invoke("bomb");
      mage->TakeDamage(std::max(d, 0.0f));
    }
    if (mage->sadistic && boss) boss->RemoveHP(mage->armor);
  }
}

void Bomb::Blink() {
  if (blink_cooldown >= 0) {
    blink_cooldown -= Time::fixedDeltaTime();
    return;
  }
  if (SpriteRenderer* s = sprite.get()) s->color = is_red ? natural_color : Color{1, 0, 0, 1};
  is_red = !is_red;
  // Below a second of fuse this is negative: the bomb then toggles every step.
  blink_cooldown = 0.5f - 0.5f / cooldown_explosion;
}

}  // namespace sw
