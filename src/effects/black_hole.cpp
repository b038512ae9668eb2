#include "effects/black_hole.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace sw {

void BlackHole::Start() {
  scene()->Destroy(gameObject(), kLifetime);
}

void BlackHole::FixedUpdate() {
  const Vec2 centre = transform().position().xy();
  std::vector<Rigidbody2D*> pulled;
  for (Collider2D* c : scene()->physics().OverlapCircleAll(centre, kReach, 1u)) {
    GameObject* g = c->gameObject();
    if (g->isDestroying() || !g->CompareTag("Enemy")) continue;
    Rigidbody2D* body = c->attachedRigidbody();
    // One pull a body, however many colliders it has in reach.
    if (!body || std::find(pulled.begin(), pulled.end(), body) != pulled.end()) continue;
    pulled.push_back(body);
    const Vec2 to = centre - body->transform().position().xy();
    const float distance = to.Magnitude();
    // An enemy right at the centre has no direction to be pulled in.
    if (distance < 1e-5f) continue;
    body->AddForce(to * (kPull / distance));
  }
}

}  // namespace sw
