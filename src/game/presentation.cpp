/*
 * Small behaviours that keep an object's life, picture and sound in step with play. MageLook reads
 * the staff's angle and the body's velocity, and StaffVoice hands the controller its shot clip
 * every frame.
 */
#include "game/presentation.h"

#include <cmath>

#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw::game {

void Lifetime::Start() {
  scene()->Destroy(gameObject(), seconds);
}

void Spin::Update() {
  transform().SetLocalRotation(transform().localRotation() +
                               degrees_per_second * Time::deltaTime());
}

void KeepUpright::LateUpdate() {
  if (transform().rotation() != 0) transform().SetRotation(0);
}

void MageLook::LateUpdate() {
  const GameObject* pivot = staff_pivot.get();
  // Negative cosine means the staff points left: 180 degrees gives -1, 0 gives 1. Without a pivot
  // the mage faces right.
  const bool left = pivot && std::cos(pivot->transform().rotation() * kDeg2Rad) < 0;
  if (SpriteRenderer* b = body.get()) {
    b->flipX = left;
    // A step's sway while walking on the ground; still otherwise.
    const Rigidbody2D* rb = gameObject()->GetComponent<Rigidbody2D>();
    const bool walking =
        rb && std::fabs(rb->velocity().x) > 0.1f && std::fabs(rb->velocity().y) < 0.1f;
    sway_ = walking ? sway_ + Time::deltaTime() * 14 : 0;
    Vec3 p = b->transform().localPosition();
    // The absolute sine only lifts, by at most 0.05; at 14 radians a second one hop lasts about
    // 0.22 seconds.
    p.y = walking ? std::fabs(std::sin(sway_)) * 0.05f : 0;
    b->transform().SetLocalPosition(p);
  }
  if (SpriteRenderer* h = hat.get()) h->flipX = left;
  if (SpriteRenderer* s = staff.get()) {
    // Items name their card icon; the mage holds the staff itself.
    constexpr std::string_view kIcon = "_icon";
    if (s->sprite.ends_with(kIcon)) s->sprite.resize(s->sprite.size() - kIcon.size());
    // The staff turns with its pivot, so pointing left would show it upside down; flipping Y
    // rights it.
    s->flipY = left;
  }
}

void StaffVoice::Update() {
  PlayerStats* s = stats.get();
  PlayerController* c = controller.get();
  if (!s || !c) return;
  const AudioClip* clip = default_sound;
  // This staff value overrides the projectile's own sound; an unlisted projectile keeps the
  // default.
  if (s->staff == 6) {
    clip = random_staff_sound;
  } else if (auto it = shot_sounds.find(c->projectile); it != shot_sounds.end()) {
    clip = it->second;
  }
  c->shoot_audio = clip;
}

}  // namespace sw::game
