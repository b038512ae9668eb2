#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
  uint64_t ia = a->handle().index, ib = b->handle().index;
  if (ia > ib) std::swap(ia, ib);
  return (ia << 32) | ib;
}

Vec2 ToVec(b2Vec2 v) {
  return {v.x, v.y};
}

}  // namespace

// Box2D forbids changing the world inside its callbacks: everything is queued here and
// delivered once the step is over.
class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld* w) : world_(w) {}

  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
      auto& pair = world_->trigger_pairs_[PairKey(a, b)];
      if (pair.touching++ == 0) {
        pair.a = a;
        pair.b = b;
        pair.fresh = true;
        world_->pending_.push_back({PendingContact::TriggerEnter, a, b, {}, {}, {}});
      }
      return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    PendingContact pc{PendingContact::CollisionEnter, a, b, ToVec(wm.normal), {}, {}};
    if (contact->GetManifold()->pointCount > 0) pc.point = ToVec(wm.points[0]);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    pc.relative_velocity = ToVec(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    world_->pending_.push_back(pc);
  }

  void EndContact(b2Contact* contact) override {
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = world_->trigger_pairs_.find(PairKey(a, b));
    if (it == world_->trigger_pairs_.end()) return;
    if (--it->second.touching <= 0) {
      world_->trigger_pairs_.erase(it);
      world_->pending_.push_back({PendingContact::TriggerExit, a, b, {}, {}, {}});
    }
  }

 private:
  PhysicsWorld* world_;
};

// The layer collision matrix decides which pairs Box2D considers at all.
class PhysicsWorld::ContactFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    if (a->attachedRigidbody() && a->attachedRigidbody() == b->attachedRigidbody()) return false;
    return Layers::ShouldCollide(a->gameObject()->layer, b->gameObject()->layer);
  }
};

PhysicsWorld::PhysicsWorld(Scene* scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(this)),
      filter_(std::make_unique<ContactFilter>()) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  world_.reset();
}

Vec2 PhysicsWorld::gravity() const {
  return ToVec(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 g) {
  world_->SetGravity(b2Vec2(g.x, g.y));
}
int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}

b2Body* PhysicsWorld::CreateBody(Rigidbody2D* rb) {
  b2BodyDef def;
  switch (rb->bodyType) {
    case BodyType::Static:
      def.type = b2_staticBody;
      break;
    case BodyType::Kinematic:
      def.type = b2_kinematicBody;
      break;
    case BodyType::Dynamic:
      def.type = b2_dynamicBody;
      break;
  }
  Vec3 p = rb->transform().position();
  def.position.Set(p.x, p.y);
  def.angle = rb->transform().rotation() * kDeg2Rad;
  def.gravityScale = rb->gravityScale;
  def.linearDamping = rb->linearDrag;
  def.angularDamping = rb->angularDrag;
  def.fixedRotation = rb->freezeRotation;
  def.bullet = rb->bullet;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  for (Collider2D* c : rb->colliders_) {
    c->fixture_ = nullptr;  // destroyed with the body
    c->rigidbody_ = nullptr;
    if (!c->destroyed()) MarkDirty(c);  // a surviving child collider becomes fixed in place
  }
  rb->colliders_.clear();
  // Box2D reports EndContact for the body's contacts here; the queue takes them.
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
  if (c->fixture_) {
    b2Body* body = c->fixture_->GetBody();
    body->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
    if (c->rigidbody_) {
      std::erase(c->rigidbody_->colliders_, c);
      c->rigidbody_->ApplyMass();
    }
  }
  c->rigidbody_ = nullptr;
  if (c->static_body_) {
    world_->DestroyBody(c->static_body_);
    c->static_body_ = nullptr;
  }
  c->dirty_ = false;
}

void PhysicsWorld::MarkDirty(Collider2D* c) {
  if (c->dirty_) return;
  c->dirty_ = true;
  dirty_.emplace_back(c);
}

void PhysicsWorld::FlushDirty() {
  if (dirty_.empty()) return;
  auto list = std::move(dirty_);
  dirty_.clear();
  for (auto& ref : list) {
    Collider2D* c = ref.get();
    if (!c || !c->dirty_) continue;
    c->dirty_ = false;
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    AttachCollider(c);
  }
}

void PhysicsWorld::AttachCollider(Collider2D* c) {
  // Drop the old fixture, keep no stale body.
  if (c->fixture_ || c->static_body_) DetachCollider(c);
  GameObject* go = c->gameObject();
  Rigidbody2D* rb = go->GetComponentInParent<Rigidbody2D>();
  if (rb && (!rb->body_ || rb->destroyed())) rb = nullptr;
  b2Body* body = nullptr;
  Vec2 center;
  float angle = 0;
  Vec3 world_scale = go->transform().lossyScale();
  Vec2 scale{world_scale.x, world_scale.y};
  if (rb) {
    body = rb->body_;
    // Placement of the collider in the body's frame.
    Vec3 local = rb->transform().InverseTransformPoint(go->transform().position());
    Vec3 body_scale = rb->transform().lossyScale();
    center = Vec2{local.x * body_scale.x, local.y * body_scale.y};
    angle = (go->transform().rotation() - rb->transform().rotation()) * kDeg2Rad;
    float ca = std::cos(angle), sa = std::sin(angle);
    Vec2 off{c->offset.x * scale.x, c->offset.y * scale.y};
    center += Vec2{off.x * ca - off.y * sa, off.x * sa + off.y * ca};
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = go->transform().position();
    def.position.Set(p.x, p.y);
    def.angle = go->transform().rotation() * kDeg2Rad;
    body = c->static_body_ = world_->CreateBody(&def);
    center = Vec2{c->offset.x * scale.x, c->offset.y * scale.y};
  }
  b2FixtureDef fd;
  fd.isSensor = c->isTrigger;
  fd.friction = c->friction;
  fd.restitution = c->bounciness;
  fd.density = 1.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->fixture_ = c->CreateFixture(body, fd, center, angle, scale);
  c->rigidbody_ = rb;
  if (rb) {
    rb->colliders_.push_back(c);
    rb->ApplyMass();
  }
}

void PhysicsWorld::SyncFromTransform(GameObject* object) {
  if (in_step_) return;
  if (Rigidbody2D* rb = object->rigidbody_; rb && rb->body_) {
    Vec3 p = object->transform().position();
    rb->body_->SetTransform(b2Vec2(p.x, p.y), object->transform().rotation() * kDeg2Rad);
    rb->body_->SetAwake(true);
  }
  for (Collider2D* c : object->colliders_) {
    if (c->static_body_) {
      Vec3 p = object->transform().position();
      c->static_body_->SetTransform(b2Vec2(p.x, p.y), object->transform().rotation() * kDeg2Rad);
    } else if (c->fixture_ && c->rigidbody_ && c->rigidbody_->gameObject() != object) {
      MarkDirty(c);  // a child collider moved within its body
    }
  }
}

void PhysicsWorld::Step(float dt) {
  FlushDirty();
  in_step_ = true;
  world_->Step(dt, 8, 3);
  // Bodies drive their objects' transforms.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
    if (!rb) continue;
    b2Vec2 p = b->GetPosition();
    rb->transform().SetPoseFromPhysics({p.x, p.y}, b->GetAngle() * kRad2Deg);
  }
  in_step_ = false;
  DeliverStays();
  Deliver();
}

namespace {

template <class F>
void SendTo(GameObject* target, F&& f) {
  auto& comps = target->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->enabled() && !c->destroyed() && c->gameObject()->activeInHierarchy()) f(c);
  }
}

// The collider's own object hears of its contacts, and so does the body's object when the
// collider sits on a child.
template <class F>
void SendToSides(Collider2D* self, F&& f) {
  GameObject* go = self->gameObject();
  SendTo(go, f);
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != go)
    SendTo(rb->gameObject(), f);
}

// Calls hook(component, self, other, self_is_b) for every component of each side in turn,
// while both colliders still exist.
template <class F>
void DeliverBothWays(const Ref<Collider2D>& ra, const Ref<Collider2D>& rb, F&& hook) {
  if (Collider2D* a = ra.get(); a && rb)
    SendToSides(a, [&](Component* c) {
      if (Collider2D* o = rb.get()) hook(c, a, o, false);
    });
  if (Collider2D* b = rb.get(); b && ra)
    SendToSides(b, [&](Component* c) {
      if (Collider2D* o = ra.get()) hook(c, b, o, true);
    });
}

}  // namespace

void PhysicsWorld::DeliverStays() {
  if (trigger_pairs_.empty()) return;
  // Copy the pairs first: handlers may end contacts or destroy bodies.
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> stays;
  stays.reserve(trigger_pairs_.size());
  for (auto& [key, pair] : trigger_pairs_) {
    if (pair.fresh) {
      pair.fresh = false;  // the enter of this step stands for its stay
      continue;
    }
    stays.emplace_back(pair.a, pair.b);
  }
  for (auto& pair : stays)
    DeliverBothWays(
        pair.first, pair.second,
        [](Component* c, Collider2D*, Collider2D* other, bool) { c->OnTriggerStay2D(other); });
}

void PhysicsWorld::Deliver() {
  // Index loop: handlers may queue more (a disabled body ends its contacts at once).
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingContact pc = pending_[i];
    switch (pc.kind) {
      case PendingContact::TriggerEnter:
        DeliverBothWays(pc.a, pc.b, [](Component* c, Collider2D*, Collider2D* other, bool) {
          c->OnTriggerEnter2D(other);
        });
        break;
      case PendingContact::TriggerExit:
        DeliverBothWays(pc.a, pc.b, [](Component* c, Collider2D*, Collider2D* other, bool) {
          c->OnTriggerExit2D(other);
        });
        break;
      case PendingContact::CollisionEnter:
        DeliverBothWays(pc.a, pc.b,
                        [&pc](Component* c, Collider2D* self, Collider2D* other, bool flip) {
                          // The normal points from this side towards the other; velocities are the
                          // other's relative to this side.
                          float sign = flip ? -1.0f : 1.0f;
                          Collision2D col{other,
                                          self,
                                          other->gameObject(),
                                          other->attachedRigidbody(),
                                          pc.relative_velocity * sign,
                                          pc.normal * sign,
                                          pc.point};
                          c->OnCollisionEnter2D(col);
                        });
        break;
    }
  }
  pending_.clear();
}

namespace {

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(Vec2 center, float radius, uint32_t mask, bool first_only)
      : mask_(mask), first_only_(first_only) {
    circle_.m_p.Set(center.x, center.y);
    circle_.m_radius = radius;
    xf_.SetIdentity();
  }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !((mask_ >> (c->gameObject()->layer & 31)) & 1u)) return true;
    if (!b2TestOverlap(f->GetShape(), 0, &circle_, 0, f->GetBody()->GetTransform(), xf_))
      return true;
    if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    return !first_only_;
  }
  std::vector<Collider2D*> hits;

 private:
  b2CircleShape circle_;
  b2Transform xf_;
  uint32_t mask_;
  bool first_only_;
};

class RayQuery : public b2RayCastCallback {
 public:
  explicit RayQuery(uint32_t mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !((mask_ >> (c->gameObject()->layer & 31)) & 1u)) return -1.0f;  // ignore, go on
    hit.collider = c;
    hit.point = ToVec(point);
    hit.normal = ToVec(normal);
    hit.fraction = fraction;
    return fraction;  // clip the ray: the nearest hit wins
  }
  RaycastHit2D hit;

 private:
  uint32_t mask_;
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
  FlushDirty();
  OverlapQuery q(center, radius, mask, false);
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  world_->QueryAABB(&q, box);
  return q.hits;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
  auto hits = OverlapCircleAll(center, radius, mask);
  return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  FlushDirty();
  Vec2 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || distance <= 0) return {};
  RayQuery q(mask);
  Vec2 end = origin + dir * distance;
  world_->RayCast(&q, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  if (q.hit.collider) q.hit.distance = q.hit.fraction * distance;
  return q.hit;
}

}  // namespace sw
