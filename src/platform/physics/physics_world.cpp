#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/change_list.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_bits.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/shape_overlap.h"
#include "platform/physics/trigger_overlaps.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) {
  return {v.x, v.y};
}

b2Transform PoseOf(const Transform& t) {
  Vec3 p = t.position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(t.rotation() * kDeg2Rad));
}

bool OnLayers(const Collider2D* c, uint32_t mask) {
  return (mask >> (c->gameObject()->layer() & 31)) & 1u;
}

bool Differs(float a, float b) {
  return std::fabs(a - b) > 1e-6f * (1.0f + std::fabs(a));
}

// Whether a collider's side is still there to hear of a contact ending.
bool Hears(const Collider2D* c) {
  return !c->destroyed() && c->gameObject() && !c->gameObject()->isDestroying();
}

// A contact that a step found reaches its side even when an earlier contact of the same step
// has destroyed that side (`found_in_step`); any other call skips what is on its way out.
template <class F>
void SendTo(GameObject* target, bool found_in_step, F&& f) {
  auto& comps = target->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->enabled() && !c->destroyed() && (found_in_step || !target->isDestroying()) &&
        target->activeInHierarchy())
      f(c);
  }
}

// The collider's own object hears of its contacts, and so does the body's object when the
// collider sits on a child.
template <class F>
void SendToSides(Collider2D* self, bool found_in_step, F&& f) {
  GameObject* go = self->gameObject();
  Rigidbody2D* rb = self->attachedRigidbody();
  SendTo(go, found_in_step, f);
  if (rb && rb->gameObject() != go) SendTo(rb->gameObject(), found_in_step, f);
}

uint64_t CollisionKey(const Collider2D* a, const Collider2D* b) {
  uint64_t x = a->serial(), y = b->serial();
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

}  // namespace

// Box2D forbids changing the world inside its callbacks: solid contacts are queued here and
// delivered once the step is over. (Triggers have no Box2D contacts.)
class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld* w) : world_(w) {}

  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Collision c{CollisionKey(a, b), a, b, ToVec(wm.normal), {}, {}};
    if (contact->GetManifold()->pointCount > 0) c.point = ToVec(wm.points[0]);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    c.relative_velocity = ToVec(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    world_->collisions_.push_back(c);
  }

 private:
  PhysicsWorld* world_;
};

PhysicsWorld::PhysicsWorld(Scene* scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(this)),
      triggers_(std::make_unique<TriggerOverlaps>()),
      layer_bits_(std::make_unique<LayerBits>()),
      layers_version_(Layers::version()) {
  world_->SetContactListener(listener_.get());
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
int PhysicsWorld::triggerCount() const {
  return static_cast<int>(triggers_->sensors().size());
}
int PhysicsWorld::triggerPairCount() const {
  return static_cast<int>(triggers_->pairCount());
}

// --- Bodies and colliders ---------------------------------------------------------------------

b2Body* PhysicsWorld::CreateBody(Rigidbody2D* rb) {
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(Rigidbody2D::ToBox2D(rb->bodyType()));
  Vec3 p = rb->transform().position();
  def.position.Set(p.x, p.y);
  def.angle = rb->transform().rotation() * kDeg2Rad;
  def.gravityScale = rb->gravityScale();
  def.linearDamping = rb->linearDrag();
  def.angularDamping = rb->angularDrag();
  def.fixedRotation = rb->freezeRotation();
  def.bullet = rb->bullet();
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  std::vector<Collider2D*> colliders = rb->colliders_;
  for (Collider2D* c : colliders) {
    DetachCollider(c);
    if (!c->destroyed()) MarkDirty(c);  // a surviving collider becomes fixed in place
  }
  rb->colliders_.clear();
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
}

void PhysicsWorld::BodySwitchedOff(Rigidbody2D* rb) {
  if (!rb->body_ || !rb->body_->IsEnabled()) return;
  rb->body_->SetEnabled(false);
  removed_ = true;
}

void PhysicsWorld::BodySwitchedOn(Rigidbody2D* rb) {
  if (!rb->body_) return;
  Vec3 p = rb->transform().position();
  rb->body_->SetTransform(b2Vec2(p.x, p.y), rb->transform().rotation() * kDeg2Rad);
  rb->body_->SetEnabled(true);
  rb->body_->SetAwake(true);
  FollowBody(rb);
}

void PhysicsWorld::DetachShape(Collider2D* c) {
  if (c->fixture_) {
    c->fixture_->GetBody()->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
  }
  if (c->sensor_) {
    triggers_->Remove(c->sensor_);
    c->sensor_ = nullptr;
  }
  if (c->static_body_) {
    world_->DestroyBody(c->static_body_);
    c->static_body_ = nullptr;
  }
  if (Rigidbody2D* rb = c->rigidbody_) {
    std::erase(rb->colliders_, c);
    rb->ApplyMass();
  }
  c->rigidbody_ = nullptr;
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
  if (c->fixture_ || c->sensor_) removed_ = true;
  DetachShape(c);
  c->dirty_ = false;
}

void PhysicsWorld::ForgetCollider(Collider2D* c) {
  DetachShape(c);
  // The scene ends a removed collider's contacts before freeing it; this is for the rest.
  if (c->pairs_ > 0) triggers_->Forget(c);
  c->dirty_ = false;
}

void PhysicsWorld::MarkDirty(Collider2D* c) {
  if (c->dirty_) return;
  c->dirty_ = true;
  dirty_.emplace_back(c);
}

void PhysicsWorld::FlushDirty() {
  while (!dirty_.empty()) {
    auto list = std::move(dirty_);
    dirty_.clear();
    for (auto& ref : list) {
      Collider2D* c = ref.get();
      if (!c || !c->dirty_) continue;
      c->dirty_ = false;
      if (!c->isActiveAndEnabled()) continue;
      AttachCollider(c);
    }
  }
}

void PhysicsWorld::AttachCollider(Collider2D* c) {
  GameObject* go = c->gameObject();
  Rigidbody2D* rb = go->GetComponentInParent<Rigidbody2D>();
  if (rb && (!rb->body_ || rb->destroyed())) rb = nullptr;
  Vec3 world_scale = go->transform().lossyScale();
  Vec2 scale{world_scale.x, world_scale.y};
  Vec2 center{c->offset_.x * scale.x, c->offset_.y * scale.y};
  float angle = 0;
  if (rb) {
    // Placement of the collider in the body's frame.
    Vec3 local = rb->transform().InverseTransformPoint(go->transform().position());
    Vec3 body_scale = rb->transform().lossyScale();
    angle = (go->transform().rotation() - rb->transform().rotation()) * kDeg2Rad;
    float ca = std::cos(angle), sa = std::sin(angle);
    center = Vec2{local.x * body_scale.x, local.y * body_scale.y} +
             Vec2{center.x * ca - center.y * sa, center.x * sa + center.y * ca};
  }
  ShapeStore shape;
  c->MakeShape(shape, center, angle, scale);
  b2Filter filter = layer_bits_->FilterFor(go->layer());
  if (c->serial_ == 0) c->serial_ = NextSerial();

  Rigidbody2D* old_rb = c->rigidbody_;
  if (!c->is_trigger_ && ReshapeInPlace(c, rb, shape, filter)) return;
  if (c->fixture_) {
    c->fixture_->GetBody()->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
  }
  if (c->static_body_) {
    world_->DestroyBody(c->static_body_);
    c->static_body_ = nullptr;
  }
  if (c->is_trigger_) {
    if (!c->sensor_) c->sensor_ = triggers_->Add(c, c->serial_);
    TriggerSensor* s = c->sensor_;
    s->shape = shape;
    s->body = rb ? rb->body_ : nullptr;
    s->owner = rb ? static_cast<const void*>(rb) : static_cast<const void*>(go);
    triggers_->SetFilter(s, filter);
    triggers_->Place(s, rb ? rb->body_->GetTransform() : PoseOf(go->transform()));
  } else {
    if (c->sensor_) {
      triggers_->Remove(c->sensor_);
      c->sensor_ = nullptr;
    }
    b2Body* body = rb ? rb->body_ : nullptr;
    if (!body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      b2Transform xf = PoseOf(go->transform());
      def.position = xf.p;
      def.angle = xf.q.GetAngle();
      body = c->static_body_ = world_->CreateBody(&def);
    }
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.density = 1.0f;
    fd.filter = filter;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&fd);
  }
  if (old_rb != rb) {
    if (old_rb) std::erase(old_rb->colliders_, c);
    if (rb) rb->colliders_.push_back(c);
    if (old_rb) old_rb->ApplyMass();
  }
  c->rigidbody_ = rb;
  if (rb) rb->ApplyMass();
}

bool PhysicsWorld::ReshapeInPlace(Collider2D* c, Rigidbody2D* rb, const ShapeStore& shape,
                                  const b2Filter& filter) {
  b2Fixture* f = c->fixture_;
  if (!f || rb != c->rigidbody_ || f->GetType() != shape.get()->GetType()) return false;
  b2Body* body = f->GetBody();
  if (rb ? body != rb->body_ : body != c->static_body_) return false;
  // A new fixture would end and begin every contact of the old one: an enemy's scale punch on
  // each hit would then report the mage touching it again at every step. Changing the shape
  // where it is keeps touching pairs touching.
  if (shape.is_circle)
    *static_cast<b2CircleShape*>(f->GetShape()) = shape.circle;
  else
    *static_cast<b2PolygonShape*>(f->GetShape()) = shape.polygon;
  const b2Filter& had = f->GetFilterData();
  if (had.categoryBits != filter.categoryBits || had.maskBits != filter.maskBits ||
      had.groupIndex != filter.groupIndex)
    f->SetFilterData(filter);
  // Setting the pose again refits the fixture's box in the broad-phase to the new shape.
  if (rb) {
    body->SetTransform(body->GetPosition(), body->GetAngle());
    rb->ApplyMass();
  } else {
    b2Transform xf = PoseOf(c->gameObject()->transform());
    body->SetTransform(xf.p, xf.q.GetAngle());
  }
  return true;
}

void PhysicsWorld::ApplyMaterial(Collider2D* c) {
  b2Fixture* f = c->fixture_;
  if (!f) return;
  f->SetFriction(c->friction_);
  f->SetRestitution(c->bounciness_);
  // Contacts mix the two fixtures' values when they begin: mix them again.
  for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
    if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
}

void PhysicsWorld::Refilter(Collider2D* c) {
  b2Filter filter = layer_bits_->FilterFor(c->gameObject()->layer());
  if (c->fixture_) c->fixture_->SetFilterData(filter);  // Box2D refilters its contacts
  if (c->sensor_) triggers_->SetFilter(c->sensor_, filter);
}

void PhysicsWorld::RefilterAll() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f)) Refilter(c);
  for (auto& s : triggers_->sensors()) Refilter(s->collider);
}

void PhysicsWorld::TakeOutOfPlay(const std::vector<GameObject*>& objects) {
  for (GameObject* g : objects) {
    std::vector<Collider2D*> colliders = g->colliders_;
    for (Collider2D* c : colliders) DetachCollider(c);
    if (Rigidbody2D* rb = g->rigidbody_) BodySwitchedOff(rb);
  }
}

// --- Pulling changed transforms ---------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  scene_->changes().Drain([this](GameObject* g) {
    uint8_t what = g->change_bits_;
    g->change_bits_ = 0;
    if (what) SyncObject(g, what, nullptr);
  });
  FlushDirty();
  if (Layers::version() != layers_version_ || layer_bits_->stale()) {
    // The matrix changed, or a new layer took a bit every mask must now know of.
    layers_version_ = Layers::version();
    layer_bits_->ClearStale();
    RefilterAll();
  }
}

void PhysicsWorld::FollowBody(Rigidbody2D* rb) {
  for (Collider2D* c : rb->colliders_)
    if (c->sensor_) triggers_->Follow(c->sensor_);
}

void PhysicsWorld::SyncObject(GameObject* g, uint8_t what, const Rigidbody2D* moved_body) {
  if (g->isDestroying()) return;
  const Transform& t = g->transform();
  const uint8_t placed = ChangeList::kMoved | ChangeList::kReshaped;
  if (Rigidbody2D* rb = g->rigidbody_; rb && rb->body_ && (what & placed)) {
    Vec3 p = t.position();
    float angle = t.rotation() * kDeg2Rad;
    b2Body* body = rb->body_;
    if (Differs(body->GetPosition().x, p.x) || Differs(body->GetPosition().y, p.y) ||
        Differs(body->GetAngle(), angle)) {
      body->SetTransform(b2Vec2(p.x, p.y), angle);
      body->SetAwake(true);
      FollowBody(rb);
    }
    moved_body = rb;  // what rides on it moves with it
  }
  for (Collider2D* c : g->colliders_) {
    if (what & ChangeList::kReshaped) {
      MarkDirty(c);  // scale or parent: shape and body found again
    } else if (what & ChangeList::kMoved) {
      if (c->static_body_) {
        b2Transform xf = PoseOf(t);
        c->static_body_->SetTransform(xf.p, xf.q.GetAngle());
      } else if (c->sensor_ && !c->sensor_->body) {
        triggers_->Place(c->sensor_, PoseOf(t));
      } else if (c->rigidbody_ && c->rigidbody_ != moved_body) {
        MarkDirty(c);  // moved within its body
      }
    }
    if (what & ChangeList::kLayer) Refilter(c);
  }
  what &= static_cast<uint8_t>(~ChangeList::kLayer);  // a layer is the object's own
  if (!what) return;
  for (Transform* child : t.children()) SyncObject(child->gameObject(), what, moved_body);
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::WriteBackBodies() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
    if (!rb) continue;
    Transform& t = rb->transform();
    b2Vec2 p = b->GetPosition();
    t.SetPoseFromPhysics({p.x, p.y}, b->GetAngle() * kRad2Deg);
    // Bodies on children follow at the next sync.
    if (t.childCount() > 0) rb->gameObject()->MarkChanged(ChangeList::kMoved);
  }
}

void PhysicsWorld::Step(float dt) {
  SyncTransforms();
  world_->Step(dt, 8, 3);
  WriteBackBodies();
  triggers_->FollowBodies();
  auto& events = triggers_->stepEvents;
  events.clear();
  triggers_->Step(*world_, events);
  DeliverTriggers(events);
  events.clear();
  DeliverCollisions();
  // Contacts of what the handlers removed end now.
  EndContactsOfRemoved();
}

bool PhysicsWorld::TakesPart(const Collider2D* c) const {
  if (!Hears(c)) return false;
  if (c->fixture_) return c->fixture_->GetBody()->IsEnabled();
  if (c->sensor_) return !c->sensor_->off();
  return false;
}

template <class Events>
void PhysicsWorld::DeliverTriggers(const Events& events) {
  using Kind = TriggerOverlaps::Kind;
  // Whether both sides were in play when the step found the contact: what a handler then does
  // to either side (destroy it, switch its collider off) keeps none of the step's later
  // contacts from either side. Contacts arrive in creation order, so an older object that goes
  // at its first contact would otherwise hide that contact from the newer one.
  std::vector<uint8_t> in_play(events.size(), 0);
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind == Kind::Exit) continue;
    const TriggerOverlaps::Pair& p = triggers_->pair(events[i].index);
    in_play[i] = TakesPart(p.a) && TakesPart(p.b);
  }
  // Index loop over the events; pairs are found again by index after every call, since
  // handlers run in between (they never change the list of pairs itself).
  for (size_t i = 0; i < events.size(); ++i) {
    const TriggerOverlaps::Event e = events[i];
    if (e.kind == Kind::Exit) {
      // The side that left gets nothing if it was destroyed; the other side hears of it.
      Collider2D* a = e.pair.a;
      Collider2D* b = e.pair.b;
      if (e.pair.a_told && Hears(a))
        SendToSides(a, false, [b](Component* c) { c->OnTriggerExit2D(b); });
      if (e.pair.b_told && Hears(b))
        SendToSides(b, false, [a](Component* c) { c->OnTriggerExit2D(a); });
      continue;
    }
    if (!in_play[i]) continue;
    for (int side = 0; side < 2; ++side) {
      TriggerOverlaps::Pair& p = triggers_->pair(e.index);
      Collider2D* self = side == 0 ? p.a : p.b;
      Collider2D* other = side == 0 ? p.b : p.a;
      bool& told = side == 0 ? p.a_told : p.b_told;
      if (e.kind == Kind::Enter) {
        if (told) continue;
        told = true;
        SendToSides(self, true, [other](Component* c) { c->OnTriggerEnter2D(other); });
      } else {
        SendToSides(self, true, [other](Component* c) { c->OnTriggerStay2D(other); });
      }
    }
  }
}

void PhysicsWorld::DeliverCollisions() {
  if (collisions_.empty()) return;
  auto list = std::move(collisions_);
  collisions_.clear();
  std::stable_sort(list.begin(), list.end(),
                   [](const Collision& x, const Collision& y) { return x.key < y.key; });
  // As with triggers: a collision the step found reaches both sides.
  std::vector<uint8_t> in_play(list.size(), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    const Collider2D* a = list[i].a.get();
    const Collider2D* b = list[i].b.get();
    in_play[i] = a && b && TakesPart(a) && TakesPart(b);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (!in_play[i]) continue;
    const Collision& pc = list[i];
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = (side == 0 ? pc.a : pc.b).get();
      Collider2D* other = (side == 0 ? pc.b : pc.a).get();
      if (!self || !other) break;
      // The normal points from this side towards the other; velocities are the other's
      // relative to this side.
      float sign = side == 0 ? 1.0f : -1.0f;
      Collision2D col{other,
                      self,
                      other->gameObject(),
                      other->attachedRigidbody(),
                      pc.relative_velocity * sign,
                      pc.normal * sign,
                      pc.point};
      SendToSides(self, true, [&col](Component* c) { c->OnCollisionEnter2D(col); });
    }
  }
}

void PhysicsWorld::EndContactsOfRemoved() {
  while (removed_) {
    removed_ = false;
    std::vector<TriggerOverlaps::Event> exits;
    triggers_->EndPairsWhere([this](const Collider2D* c) { return !TakesPart(c); }, exits);
    DeliverTriggers(exits);  // handlers may remove more
  }
}

void PhysicsWorld::ForgetContacts() {
  triggers_->Clear();
  collisions_.clear();
  removed_ = false;
}

// --- Queries --------------------------------------------------------------------------------

namespace {

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const b2CircleShape& circle, uint32_t mask) : circle_(circle), mask_(mask) {
    xf_.SetIdentity();
  }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (c && OnLayers(c, mask_) &&
        TestOverlap(f->GetShape(), f->GetBody()->GetTransform(), &circle_, xf_))
      hits.push_back(c);
    return true;
  }
  std::vector<Collider2D*> hits;

 private:
  const b2CircleShape& circle_;
  b2Transform xf_;
  uint32_t mask_;
};

class RayQuery : public b2RayCastCallback {
 public:
  explicit RayQuery(uint32_t mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !OnLayers(c, mask_)) return -1.0f;  // ignore, go on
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
  SyncTransforms();
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  OverlapQuery q(circle, mask);
  world_->QueryAABB(&q, box);
  std::vector<Collider2D*> hits = std::move(q.hits);
  triggers_->Query(box, [&](TriggerSensor* s) {
    if (!s->off() && OnLayers(s->collider, mask) &&
        TestOverlap(s->shape.get(), s->xf, &circle, identity))
      hits.push_back(s->collider);
    return true;
  });
  std::sort(hits.begin(), hits.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
  return hits;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
  auto hits = OverlapCircleAll(center, radius, mask);
  return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  SyncTransforms();
  Vec2 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || distance <= 0) return {};
  RayQuery q(mask);
  Vec2 end = origin + dir * distance;
  world_->RayCast(&q, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  RaycastHit2D best = q.hit;
  b2RayCastInput input;
  input.p1.Set(origin.x, origin.y);
  input.p2.Set(end.x, end.y);
  input.maxFraction = best.collider ? best.fraction : 1.0f;
  triggers_->RayCast(input, [&](const b2RayCastInput& in, TriggerSensor* s) {
    b2RayCastOutput out;
    if (s->off() || !OnLayers(s->collider, mask) || !s->shape.get()->RayCast(&out, in, s->xf, 0))
      return in.maxFraction;
    if (!best.collider || out.fraction < best.fraction) {
      best.collider = s->collider;
      best.fraction = out.fraction;
      best.normal = ToVec(out.normal);
      best.point = origin + (end - origin) * out.fraction;
    }
    return out.fraction;
  });
  if (best.collider) best.distance = best.fraction * distance;
  return best;
}

bool PhysicsWorld::OverlapPoint(const Collider2D& c, Vec2 p) {
  SyncTransforms();
  b2Vec2 point(p.x, p.y);
  if (c.fixture_) return c.fixture_->GetBody()->IsEnabled() && c.fixture_->TestPoint(point);
  if (c.sensor_)
    return !c.sensor_->off() && c.sensor_->shape.get()->TestPoint(c.sensor_->xf, point);
  return false;
}

}  // namespace sw
