/*
 * Runs one scene's 2D physics on top of a Box2D world. Changed transforms are pulled in first,
 * which moves bodies and queues colliders; queued colliders then become Box2D fixtures or, for
 * triggers, sensors in a separate overlap store. A step lets Box2D solve the bodies with solid
 * shapes, moves the remaining "light" bodies itself, writes poses back to the objects, and only
 * then calls the contact handlers. Bodies and shapes live in reusable slots named by index and
 * generation, and queries sync first so that they see the latest transforms.
 */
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

namespace sw {
namespace {

// The pointer was stored by AttachCollider when it made the fixture; callers check for null.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) {
  return {v.x, v.y};
}

// Box2D is flat and works in radians, so z is dropped and the angle converted from degrees.
b2Transform PoseOf(const Transform& t) {
  Vec3 p = t.position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(t.rotation() * kDeg2Rad));
}

// The & 31 keeps the shift within the mask's 32 bits. Layer 5 with mask 0x20 gives 1, with mask
// 0x10 gives 0.
bool OnLayers(const Collider2D* c, uint32_t mask) {
  return (mask >> (c->gameObject()->layer() & 31)) & 1u;
}

// The tolerance grows with the value: about 0.000001 near 0 and 0.0001 at 99. Without it, the
// rounding of an angle going from radians to degrees and back would look like a move made by the
// game.
bool Differs(float a, float b) {
  return std::fabs(a - b) > 1e-6f * (1.0f + std::fabs(a));
}

// A contact that a step found reaches its side even when an earlier contact of the same step
// has destroyed that side (`found_in_step`); any other call skips what is on its way out.
template <class F>
void SendTo(GameObject* target, bool found_in_step, F&& f) {
  // The size is read again on every pass because a handler may add components, and the conditions
  // are tested per component, so one that a previous handler switched off is passed over.
  // found_in_step lifts only the isDestroying test: a disabled component or inactive object still
  // hears nothing.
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
void SendToSides(Collider2D* self, Rigidbody2D* rb, bool found_in_step, F&& f) {
  // The comparison keeps an object that holds both the collider and the body from being told
  // twice.
  GameObject* go = self->gameObject();
  SendTo(go, found_in_step, f);
  if (rb && rb->gameObject() != go) SendTo(rb->gameObject(), found_in_step, f);
}

// Gives one key for a pair whichever way round it comes, with the lower serial in the upper half.
// Serials 7 and 3 give (3 << 32) | 7, so sorting by key orders pairs by their older collider, then
// by the younger.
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

  // Normal and relative velocity are recorded from A towards B and as B minus A; DeliverCollisions
  // flips them for the other side. They are read now because the solver changes the velocities
  // before the collision is delivered.
  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Collision c{CollisionKey(a, b), a, b, ToVec(wm.normal), {}, {}};
    // A contact without manifold points leaves the point at zero.
    if (contact->GetManifold()->pointCount > 0) c.point = ToVec(wm.points[0]);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    c.relative_velocity = ToVec(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    world_->collisions_.push_back(c);
  }

 private:
  PhysicsWorld* world_;
};

PhysicsWorld::PhysicsWorld(ChangeList& changes)
    : changes_(changes),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(this)),
      triggers_(std::make_unique<TriggerOverlaps>()),
      layer_bits_(std::make_unique<LayerBits>()),
      layers_version_(Layers::version()) {
  world_->SetContactListener(listener_.get());
}

// The world is torn down while its listener still exists, so it holds no pointer to a freed one.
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
// Counts light bodies and the static bodies made for colliders without a Rigidbody2D as well.
int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}
int PhysicsWorld::triggerCount() const {
  return static_cast<int>(triggers_->sensors().size());
}
int PhysicsWorld::triggerPairCount() const {
  return static_cast<int>(triggers_->pairCount());
}

// --- Records ----------------------------------------------------------------------------------

namespace {

// A freed record's generation moves on, so ids handed out before name nothing.
void NextGeneration(uint32_t& g) {
  // Zero is skipped on wrap-around, since generation 0 means "no record": 0xffffffff is followed
  // by 1.
  g = g + 1 == 0 ? 1 : g + 1;
}

int ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

}  // namespace

// Null means out of range, freed, or taken over by another body. If slot 4 is freed at generation
// 1 and used again at generation 2, the id {4, 1} finds nothing. The pointer is into bodies_, so
// look it up again after anything that may add a body.
PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) {
  if (id.index >= bodies_.size()) return nullptr;
  BodyRecord& r = bodies_[id.index];
  return r.live && r.generation == id.generation ? &r : nullptr;
}

const PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) const {
  return const_cast<PhysicsWorld*>(this)->Find(id);
}

const PhysicsWorld::ShapeRecord* PhysicsWorld::FindShape(ShapeId id) const {
  if (id.index >= shapes_.size()) return nullptr;
  const ShapeRecord& r = shapes_[id.index];
  return r.live && r.generation == id.generation ? &r : nullptr;
}

// Does no checking: the collider must belong to an object with a physics world. Asking for the id
// may create the record and so grow shapes_, which is why a reference to another record should not
// be held across this call.
PhysicsWorld::ShapeRecord& PhysicsWorld::Shape(const Collider2D* c) {
  return shapes_[c->shapeId().index];
}

// parts_by_handle_ maps an object's handle index to its slot plus one, so that 0 can mean "none";
// slot 0 is stored as 1. The generation check rejects an entry left by an earlier object with the
// same handle index.
PhysicsWorld::Parts* PhysicsWorld::PartsOf(const GameObject* g) {
  HandleTable::Handle h = g->handle();
  if (h.index >= parts_by_handle_.size() || parts_by_handle_[h.index] == 0) return nullptr;
  Parts& p = parts_[parts_by_handle_[h.index] - 1];
  return p.object.generation == h.generation ? &p : nullptr;
}

const PhysicsWorld::Parts* PhysicsWorld::PartsOf(const GameObject* g) const {
  return const_cast<PhysicsWorld*>(this)->PartsOf(g);
}

// Returns the object's existing entry or sets up a fresh one, in a freed slot where possible. Such
// a slot still has its former contents, hence the reset of every field.
PhysicsWorld::Parts& PhysicsWorld::MakeParts(const GameObject* g) {
  if (Parts* p = PartsOf(g)) return *p;
  HandleTable::Handle h = g->handle();
  uint32_t slot;
  if (!free_parts_.empty()) {
    slot = free_parts_.back();
    free_parts_.pop_back();
  } else {
    slot = static_cast<uint32_t>(parts_.size());
    parts_.emplace_back();
  }
  if (h.index >= parts_by_handle_.size()) parts_by_handle_.resize(h.index + 1, 0);
  parts_by_handle_[h.index] = slot + 1;
  Parts& p = parts_[slot];
  p.object = h;
  p.body = {};
  p.colliders.clear();
  return p;
}

// Does nothing while the object still has a body or a collider. The slot number has to be read
// before its map entry is cleared, and the cleared object handle keeps the free slot from
// matching.
void PhysicsWorld::DropPartsIfEmpty(const GameObject* g) {
  Parts* p = PartsOf(g);
  if (!p || p->body || !p->colliders.empty()) return;
  const uint32_t slot = parts_by_handle_[g->handle().index] - 1;
  parts_by_handle_[g->handle().index] = 0;
  p->object = {};
  free_parts_.push_back(slot);
}

bool PhysicsWorld::HasParts(const GameObject* g) const {
  const Parts* p = PartsOf(g);
  return p && (p->body || !p->colliders.empty());
}

Rigidbody2D* PhysicsWorld::RigidbodyOf(const ShapeRecord& r) const {
  return r.rigidbody;
}

// --- Bodies -----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(Rigidbody2D* rb) {
  // The new body starts switched off; BodySwitchedOn puts it in play.
  uint32_t index;
  if (!free_bodies_.empty()) {
    index = free_bodies_.back();
    free_bodies_.pop_back();
  } else {
    index = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(ToBox2D(rb->bodyType()));
  Vec3 p = rb->transform().position();
  def.position.Set(p.x, p.y);
  def.angle = rb->transform().rotation() * kDeg2Rad;
  def.gravityScale = rb->gravityScale();
  def.linearDamping = rb->linearDrag();
  def.angularDamping = rb->angularDrag();
  def.fixedRotation = rb->freezeRotation();
  def.bullet = rb->bullet();
  def.enabled = false;
  def.userData.pointer = index + 1;  // 0 on the fixed bodies of colliders without one
  // The state gets an allocation of its own because trigger sensors keep a pointer to it, and that
  // pointer must hold while bodies_ grows.
  BodyRecord& r = bodies_[index];
  r.live = true;
  r.rigidbody = rb;
  // Box2D keeps the body off while it is light: the world moves it until a solid fixture joins.
  r.state = std::make_unique<BodyState>();
  r.state->body = world_->CreateBody(&def);
  r.state->PoseFromBody();
  r.colliders.clear();
  // The slot's generation was already moved on when its last body was freed, so this id differs
  // from the earlier ones.
  BodyId id{index, r.generation};
  MakeParts(rb->gameObject()).body = id;
  return id;
}

// Colliders are detached before the Box2D body goes, because Box2D frees a body's fixtures with it
// and the shape records would be left pointing at them. Sensors are let go in the same loop,
// before the state they point to is freed.
void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRecord* r = Find(id);
  if (!r) return;
  // DetachCollider erases from the record's list, so the loop runs over a list taken out of it.
  std::vector<Collider2D*> colliders = std::move(r->colliders);
  r->colliders.clear();
  for (Collider2D* c : colliders) {
    // Detaching clears the dirty flag, so the mark has to come after it.
    DetachCollider(c);
    if (!c->destroyed()) MarkDirty(c);  // a surviving collider becomes fixed in place
  }
  r = Find(id);  // records may have grown
  GameObject* g = r->rigidbody->gameObject();
  world_->DestroyBody(r->state->body);
  r->state.reset();
  r->rigidbody = nullptr;
  r->live = false;
  NextGeneration(r->generation);
  free_bodies_.push_back(id.index);
  // The object may have been given another body by now; only an entry that still names this one is
  // cleared.
  if (Parts* p = PartsOf(g); p && p->body == id) {
    p->body = {};
    DropPartsIfEmpty(g);
  }
}

// For a light body the Box2D pose lags behind, since the world moves only the copy in BodyState;
// velocities and flags are current. MovesItself tells which case applies.
b2Body* PhysicsWorld::BodyOf(BodyId id) const {
  const BodyRecord* r = Find(id);
  return r ? r->state->body : nullptr;
}

bool PhysicsWorld::MovesItself(BodyId id) const {
  const BodyRecord* r = Find(id);
  return r && r->state->light;
}

const std::vector<Collider2D*>& PhysicsWorld::CollidersOf(BodyId id) const {
  // An unknown id gets a shared empty list, so the returned reference is valid either way.
  static const std::vector<Collider2D*> none;
  const BodyRecord* r = Find(id);
  return r ? r->colliders : none;
}

// Walks up the parents because a change on one of them moves this object too, though its own flags
// may be clear.
bool PhysicsWorld::MovedSinceSync(const GameObject* g) const {
  // What the next sync would pass down to this object (it stops at objects on their way out).
  for (; g; g = g->parent()) {
    if (g->isDestroying()) return false;
    if (g->pendingChanges() & (ChangeList::kMoved | ChangeList::kReshaped)) return true;
  }
  return false;
}

// A position set on the Transform between steps is visible here before any sync: moved from x = 1
// to x = 5, the body already reports 5. The test matches the one in SyncObject, so the answer is
// the pose the body is about to get; differences within the tolerance give the body's own value.
Vec2 PhysicsWorld::BodyPosition(BodyId id) const {
  const BodyRecord* r = Find(id);
  if (!r) return {};
  const BodyState& body = *r->state;
  const Transform& t = r->rigidbody->transform();
  if (MovedSinceSync(r->rigidbody->gameObject())) {
    // The pose the next sync gives the body.
    Vec3 p = t.position();
    float angle = t.rotation() * kDeg2Rad;
    if (Differs(body.position().x, p.x) || Differs(body.position().y, p.y) ||
        Differs(body.rotation(), angle))
      return {p.x, p.y};
  }
  return ToVec(body.position());
}

// Uses the same test as BodyPosition, position included, so the two describe one and the same
// pose. The result is in degrees.
float PhysicsWorld::BodyRotation(BodyId id) const {
  const BodyRecord* r = Find(id);
  if (!r) return 0;
  const BodyState& body = *r->state;
  const Transform& t = r->rigidbody->transform();
  if (MovedSinceSync(r->rigidbody->gameObject())) {
    Vec3 p = t.position();
    float angle = t.rotation() * kDeg2Rad;
    if (Differs(body.position().x, p.x) || Differs(body.position().y, p.y) ||
        Differs(body.rotation(), angle))
      return angle * kRad2Deg;
  }
  return body.rotation() * kRad2Deg;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType t) {
  BodyRecord* r = Find(id);
  if (!r) return;
  BodyState& s = *r->state;
  const auto type = static_cast<b2BodyType>(ToBox2D(t));
  if (s.body->GetType() != type) {
    s.body->SetType(type);  // clears the forces and wakes the body
    // The copies of force and torque must be cleared along with Box2D's own, or a light body would
    // still apply them in its next step.
    s.force.SetZero();
    s.torque = 0;
    Woken(s);
  }
  ApplyMass(id);  // Box2D recomputed the mass from the shapes
}

// Restarts the sleep clock of a light body wherever Box2D would restart its own. Static bodies are
// left out, as Box2D ignores waking them.
void PhysicsWorld::Woken(BodyState& s) {
  if (s.body->GetType() != b2_staticBody) s.sleep_time = 0;
}

void PhysicsWorld::SetBodyVelocity(BodyId id, Vec2 v) {
  BodyRecord* r = Find(id);
  if (!r) return;
  BodyState& s = *r->state;
  // Box2D wakes a body for a non-zero velocity only, so setting zero must leave the clock running.
  if (v.x * v.x + v.y * v.y > 0) Woken(s);
  s.body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void PhysicsWorld::SetBodyAngularVelocity(BodyId id, float w) {
  BodyRecord* r = Find(id);
  if (!r) return;
  BodyState& s = *r->state;
  if (w * w > 0) Woken(s);
  s.body->SetAngularVelocity(w);
}

// An impulse changes the velocity at once, so there is nothing to store. A force waits for the
// step: 10 on a mass of 2 adds 0.02 / 2 * 10 = 0.1 to the speed in a step of 0.02 s, while an
// impulse of 10 adds 5 immediately.
void PhysicsWorld::AddBodyForce(BodyId id, Vec2 force, ForceMode mode) {
  BodyRecord* r = Find(id);
  if (!r) return;
  BodyState& s = *r->state;
  b2Body* b = s.body;
  // Tested before the calls below wake the body: an awake body keeps its clock, only a sleeping
  // one starts again.
  if (b->GetType() == b2_dynamicBody && !b->IsAwake()) Woken(s);
  if (mode == ForceMode::Impulse) {
    b->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    return;
  }
  b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  // Box2D keeps the sum out of reach; a light body needs it for its own step.
  if (b->GetType() == b2_dynamicBody) s.force += b2Vec2(force.x, force.y);
}

// Works as AddBodyForce does, with the torque summed in s.torque until the next step.
void PhysicsWorld::AddBodyTorque(BodyId id, float torque, ForceMode mode) {
  BodyRecord* r = Find(id);
  if (!r) return;
  BodyState& s = *r->state;
  b2Body* b = s.body;
  if (b->GetType() == b2_dynamicBody && !b->IsAwake()) Woken(s);
  if (mode == ForceMode::Impulse) {
    b->ApplyAngularImpulse(torque, true);
    return;
  }
  b->ApplyTorque(torque, true);
  if (b->GetType() == b2_dynamicBody) s.torque += torque;
}

// Gives the body the mass set on its component and scales the inertia of its shapes to match. With
// a computed mass of 4, inertia of 8 and a set mass of 2, the inertia becomes 8 * (2 / 4) = 4.
// Call it after each change of the body's fixtures or type, because Box2D then works the mass out
// from densities again.
void PhysicsWorld::ApplyMass(BodyId id) {
  BodyRecord* r = Find(id);
  if (!r || r->state->body->GetType() != b2_dynamicBody) return;
  b2Body* body = r->state->body;
  // The mass is a setting of its own, as designers expect, not the sum of shape densities.
  b2MassData md;
  // Recomputed from the fixtures first; otherwise the values read next would be those set by the
  // last call here.
  body->ResetMassData();
  body->GetMassData(&md);
  float computed = md.mass;
  // A mass of zero or less counts as 1.
  float m = r->rigidbody->mass() > 0 ? r->rigidbody->mass() : 1.0f;
  md.I = computed > 0 ? md.I * (m / computed) : 0.0f;
  md.mass = m;
  // Without an inertia from shapes, a tenth of the mass stands in, so torque still turns the body:
  // mass 3 gives 0.3.
  if (md.I <= 0) md.I = m * 0.1f;
  body->SetMassData(&md);
}

// A light body only loses its own switch, since its Box2D body is off already. removed_ makes
// EndContactsOfRemoved look for the trigger pairs that must end.
void PhysicsWorld::BodySwitchedOff(BodyId id) {
  BodyRecord* r = Find(id);
  BodyState* s = r ? r->state.get() : nullptr;
  if (!s || !s->on()) return;
  if (s->light)
    s->enabled = false;
  else
    s->body->SetEnabled(false);
  removed_ = true;
}

// The object may have moved while the body was off, so the pose comes from the Transform. It is
// set before the body is enabled, so that its fixtures enter the broad-phase in the right place,
// and the sensors are brought along last.
void PhysicsWorld::BodySwitchedOn(BodyId id) {
  BodyRecord* r = Find(id);
  if (!r) return;
  const Transform& t = r->rigidbody->transform();
  Vec3 p = t.position();
  BodyState& s = *r->state;
  s.body->SetTransform(b2Vec2(p.x, p.y), t.rotation() * kDeg2Rad);
  if (s.light) {
    s.PoseFromBody();
    s.enabled = true;
  } else {
    s.body->SetEnabled(true);
  }
  s.body->SetAwake(true);
  Woken(s);
  FollowBody(*r);
}

// --- Shapes -----------------------------------------------------------------------------------

ShapeId PhysicsWorld::CreateShape(Collider2D* c) {
  uint32_t index;
  if (!free_shapes_.empty()) {
    index = free_shapes_.back();
    free_shapes_.pop_back();
  } else {
    index = static_cast<uint32_t>(shapes_.size());
    shapes_.emplace_back();
  }
  ShapeRecord& r = shapes_[index];
  // The slot is wiped except for its generation; losing that could make ids of its former collider
  // valid again.
  uint32_t generation = r.generation;
  r = ShapeRecord{};
  r.generation = generation;
  r.live = true;
  r.collider = c;
  return {index, generation};
}

// The serial is handed out on waking, and contacts and query results are sorted by it. The shape
// itself is built later, once the collider is marked dirty and flushed.
void PhysicsWorld::ColliderAwoke(Collider2D* c) {
  Shape(c).serial = NextSerial();
  MakeParts(c->gameObject()).colliders.push_back(c);
}

// Takes the shape out of play and off the object's list. The record stays until ForgetCollider, so
// ids held meanwhile still resolve.
void PhysicsWorld::ColliderDestroyed(Collider2D* c) {
  DetachCollider(c);
  GameObject* g = c->gameObject();
  if (Parts* p = PartsOf(g)) {
    std::erase(p->colliders, c);
    DropPartsIfEmpty(g);
  }
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(ShapeId id) const {
  const ShapeRecord* r = FindShape(id);
  return r ? RigidbodyOf(*r) : nullptr;
}

uint32_t PhysicsWorld::SerialOf(ShapeId id) const {
  const ShapeRecord* r = FindShape(id);
  return r ? r->serial : 0;
}

b2Fixture* PhysicsWorld::FixtureOf(ShapeId id) const {
  const ShapeRecord* r = FindShape(id);
  return r ? r->fixture : nullptr;
}

// Undoes whatever AttachCollider built. The fixture goes before the static body that may carry it,
// since destroying that body first would free the fixture as well. Mass is applied once the
// fixture is gone, so only the remaining shapes count.
void PhysicsWorld::DetachShape(ShapeRecord& r) {
  if (r.fixture) {
    r.fixture->GetBody()->DestroyFixture(r.fixture);
    r.fixture = nullptr;
  }
  if (r.sensor) {
    triggers_->Remove(r.sensor);
    r.sensor = nullptr;
  }
  if (r.static_body) {
    world_->DestroyBody(r.static_body);
    r.static_body = nullptr;
  }
  if (BodyRecord* b = Find(r.body)) {
    std::erase(b->colliders, r.collider);
    ApplyMass(r.body);
  }
  r.body = {};
  r.rigidbody = nullptr;
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
  ShapeRecord& r = Shape(c);
  // Has to be read before DetachShape clears both pointers; it makes the collider's open trigger
  // pairs end.
  if (r.fixture || r.sensor) removed_ = true;
  DetachShape(r);
  // Cancels a queued rebuild: the entry stays in dirty_, and FlushDirty skips it because the flag
  // is off.
  r.dirty = false;
}

// The last use of the record, called from the collider's destructor. The generation moves on
// before the slot is offered again, so copies of the old id find nothing.
void PhysicsWorld::ForgetCollider(Collider2D* c) {
  const uint32_t index = c->shapeId().index;
  DetachShape(shapes_[index]);
  // The scene ends a removed collider's contacts before freeing it; this is for the rest.
  triggers_->Forget(c);
  ShapeRecord& r = shapes_[index];
  r.live = false;
  r.collider = nullptr;
  r.dirty = false;
  NextGeneration(r.generation);
  free_shapes_.push_back(index);
}

// Queues a rebuild for the next step or query. The flag keeps a collider to one entry, so setting
// size, offset and trigger in one frame costs a single rebuild.
void PhysicsWorld::MarkDirty(Collider2D* c) {
  ShapeRecord& r = Shape(c);
  if (r.dirty) return;
  r.dirty = true;
  dirty_.emplace_back(c);
}

void PhysicsWorld::FlushDirty() {
  // Repeats until the list is empty, because colliders marked during a pass land in a new list.
  while (!dirty_.empty()) {
    auto list = std::move(dirty_);
    dirty_.clear();
    for (auto& ref : list) {
      Collider2D* c = ref.get();
      // Entries whose collider is gone give null here.
      if (!c) continue;
      ShapeRecord& r = Shape(c);
      if (!r.dirty) continue;
      // The flag drops even for a collider that is switched off; OnEnable marks it again.
      r.dirty = false;
      if (!c->isActiveAndEnabled() || r.leaving) continue;
      AttachCollider(c);
    }
  }
}

// Builds or rebuilds a collider's physics from its current settings. It finds the body above it,
// places the shape in that body's frame, tries to change the present fixture where it is, and
// otherwise makes a new fixture or updates the sensor. Last, it moves the collider between the
// bodies' lists and sets their masses.
void PhysicsWorld::AttachCollider(Collider2D* c) {
  GameObject* go = c->gameObject();
  Rigidbody2D* rb = go->GetComponentInParent<Rigidbody2D>();
  // A destroyed Rigidbody2D, or one without a live record, counts as no body, and the collider is
  // then fixed where its object stands.
  BodyRecord* body = rb && !rb->destroyed() ? Find(rb->bodyId()) : nullptr;
  if (!body) rb = nullptr;
  const BodyId body_id = rb ? rb->bodyId() : BodyId{};
  Vec3 world_scale = go->transform().lossyScale();
  Vec2 scale{world_scale.x, world_scale.y};
  // Without a body this is the final centre, with angle 0, because the static body or sensor takes
  // the object's own position and rotation.
  Vec2 center{c->offset().x * scale.x, c->offset().y * scale.y};
  float angle = 0;
  if (rb) {
    // Placement of the collider in the body's frame.
    Vec3 local = rb->transform().InverseTransformPoint(go->transform().position());
    // InverseTransformPoint divides the body's scale out, but a Box2D body has no scale, so it is
    // multiplied back: local x 1.5 on a body scaled by 2 sits 3 units away. The offset is then
    // turned by the relative angle: (1, 0) at 90 degrees becomes (0, 1).
    Vec3 body_scale = rb->transform().lossyScale();
    angle = (go->transform().rotation() - rb->transform().rotation()) * kDeg2Rad;
    float ca = std::cos(angle), sa = std::sin(angle);
    center = Vec2{local.x * body_scale.x, local.y * body_scale.y} +
             Vec2{center.x * ca - center.y * sa, center.x * sa + center.y * ca};
  }
  ShapeStore shape;
  c->MakeShape(shape, center, angle, scale);
  // This may give the layer its first bit and make other filters stale, which SyncTransforms looks
  // at after the flush.
  b2Filter filter = layer_bits_->FilterFor(go->layer());
  ShapeRecord& r = Shape(c);
  if (r.serial == 0) r.serial = NextSerial();

  const BodyId old_body = r.body;
  // Returning early is fine here because success means the body is unchanged, so there are no
  // lists to update.
  if (!c->isTrigger() && ReshapeInPlace(r, body, shape, filter)) return;
  if (r.fixture) {
    r.fixture->GetBody()->DestroyFixture(r.fixture);
    r.fixture = nullptr;
  }
  if (r.static_body) {
    world_->DestroyBody(r.static_body);
    r.static_body = nullptr;
  }
  if (c->isTrigger()) {
    // A collider that is already a trigger keeps its sensor and only gets new contents.
    if (!r.sensor) r.sensor = triggers_->Add(c, r.serial);
    TriggerSensor* s = r.sensor;
    s->shape = shape;
    // Null marks a sensor without a body, which SyncObject then places itself whenever the object
    // moves.
    s->body = body ? body->state.get() : nullptr;
    s->owner = rb ? static_cast<const void*>(rb) : static_cast<const void*>(go);
    triggers_->SetFilter(s, filter);
    triggers_->Place(s, body ? body->state->transform() : PoseOf(go->transform()));
  } else {
    if (r.sensor) {
      triggers_->Remove(r.sensor);
      r.sensor = nullptr;
    }
    // The first solid shape ends the body's light phase, and nothing here makes it light again
    // later. The hand-over comes before the fixture is created, so the fixture is placed at the
    // current pose.
    if (body && body->state->light) HandToBox2D(*body->state);
    b2Body* b = body ? body->state->body : nullptr;
    if (!b) {
      // This body's user data stays 0, which is how WriteBackBodies knows it has no record.
      b2BodyDef def;
      def.type = b2_staticBody;
      b2Transform xf = PoseOf(go->transform());
      def.position = xf.p;
      def.angle = xf.q.GetAngle();
      b = r.static_body = world_->CreateBody(&def);
    }
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.friction = c->friction();
    fd.restitution = c->bounciness();
    // The density matters only for how mass is spread over the shapes; ApplyMass scales the total
    // to the set mass.
    fd.density = 1.0f;
    fd.filter = filter;
    // A raw pointer, so the fixture must be destroyed before the collider is freed; the destructor
    // does that through ForgetCollider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    r.fixture = b->CreateFixture(&fd);
  }
  // Only a change of body touches the lists. The old body's mass is set again because it has lost
  // a shape.
  if (!(old_body == body_id)) {
    if (BodyRecord* old = Find(old_body)) std::erase(old->colliders, c);
    if (body) body->colliders.push_back(c);
    ApplyMass(old_body);
  }
  r.body = body_id;
  r.rigidbody = rb;
  ApplyMass(body_id);
}

// Changes the shape of an existing fixture and returns true, or returns false, leaving everything
// as it was, when a new one is needed. It requires the same body and the same kind of shape, since
// a polygon cannot be written over a circle.
bool PhysicsWorld::ReshapeInPlace(ShapeRecord& r, BodyRecord* body, const ShapeStore& shape,
                                  const b2Filter& filter) {
  b2Fixture* f = r.fixture;
  const BodyRecord* had_body = Find(r.body);
  if (!f || had_body != body || f->GetType() != shape.get()->GetType()) return false;
  b2Body* b = f->GetBody();
  if (body ? b != body->state->body : b != r.static_body) return false;
  // A new fixture would end and begin every contact of the old one: an enemy's scale punch on
  // each hit would then report the mage touching it again at every step. Changing the shape
  // where it is keeps touching pairs touching.
  if (shape.is_circle)
    *static_cast<b2CircleShape*>(f->GetShape()) = shape.circle;
  else
    *static_cast<b2PolygonShape*>(f->GetShape()) = shape.polygon;
  // Set only when it differs, since SetFilterData makes Box2D check every contact of the fixture
  // again.
  const b2Filter& had = f->GetFilterData();
  if (had.categoryBits != filter.categoryBits || had.maskBits != filter.maskBits ||
      had.groupIndex != filter.groupIndex)
    f->SetFilterData(filter);
  // Setting the pose again refits the fixture's box in the broad-phase to the new shape.
  if (body) {
    b->SetTransform(b->GetPosition(), b->GetAngle());
    ApplyMass(r.body);
  } else {
    // A fixed collider may have been moved as well as reshaped, so its pose is taken from the
    // object again.
    b2Transform xf = PoseOf(r.collider->gameObject()->transform());
    b->SetTransform(xf.p, xf.q.GetAngle());
  }
  return true;
}

// Without a fixture there is nothing to do: triggers have no use for these values, and a collider
// still waiting to be built reads them when its fixture is made.
void PhysicsWorld::ApplyMaterial(Collider2D* c) {
  b2Fixture* f = Shape(c).fixture;
  if (!f) return;
  f->SetFriction(c->friction());
  f->SetRestitution(c->bounciness());
  // Contacts mix the two fixtures' values when they begin: mix them again.
  for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
    if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
}

// Does not rebuild the shape, so a change of layer leaves fixture and sensor in place.
void PhysicsWorld::Refilter(Collider2D* c) {
  b2Filter filter = layer_bits_->FilterFor(c->gameObject()->layer());
  ShapeRecord& r = Shape(c);
  if (r.fixture) r.fixture->SetFilterData(filter);  // Box2D refilters its contacts
  if (r.sensor) triggers_->SetFilter(r.sensor, filter);
}

void PhysicsWorld::RefilterAll() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f)) Refilter(c);
  for (auto& s : triggers_->sensors()) Refilter(s->collider);
}

// Detaches every collider of these objects and switches their bodies off, so the next step finds
// no new contacts for them. Contacts already open end later, through removed_.
void PhysicsWorld::TakeOutOfPlay(const std::vector<GameObject*>& objects) {
  for (GameObject* g : objects) {
    Parts* p = PartsOf(g);
    if (!p) continue;
    std::vector<Collider2D*> colliders = p->colliders;
    BodyId body = p->body;
    for (Collider2D* c : colliders) DetachCollider(c);
    if (body) BodySwitchedOff(body);
  }
}

void PhysicsWorld::TakeOutOfPlay(Component* component) {
  auto* c = dynamic_cast<Collider2D*>(component);
  if (!c || !c->shapeId()) return;
  DetachCollider(c);
  // This bars FlushDirty from building the collider again and Hears from sending it exits. The
  // overload for whole objects can rely on isDestroying for that.
  Shape(c).leaving = true;
}

// --- Pulling changed transforms ---------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // The order matters: moved objects may queue colliders, the flush builds them, and building may
  // hand out layer bits that call for the refilter. An object listed with no changes left is
  // skipped.
  changes_.Drain([this](GameObject* g) {
    uint8_t what = g->TakeChanges();
    if (what) SyncObject(g, what, nullptr);
  });
  FlushDirty();
  if (Layers::version() != layers_version_ || layer_bits_->stale()) {
    // The matrix changed, or a new layer took a bit every mask must now know of.
    layers_version_ = Layers::version();
    // Cleared before the refilter, so a bit handed out during it leaves the flag set for the next
    // sync.
    layer_bits_->ClearStale();
    RefilterAll();
  }
}

// Only sensors need this, since fixtures move with their Box2D body.
void PhysicsWorld::FollowBody(const BodyRecord& rb) {
  for (Collider2D* c : rb.colliders)
    if (TriggerSensor* s = Shape(c).sensor) triggers_->Follow(s);
}

// Passes one object's changes to its body and colliders, then down to its children. moved_body is
// the nearest body above that this walk has handled, or null at the start; colliders attached to
// it ride along and need no work.
void PhysicsWorld::SyncObject(GameObject* g, uint8_t what, const BodyRecord* moved_body) {
  if (g->isDestroying()) return;
  const Transform& t = g->transform();
  const uint8_t placed = ChangeList::kMoved | ChangeList::kReshaped;
  Parts* parts = PartsOf(g);
  if (BodyRecord* rb = parts ? Find(parts->body) : nullptr; rb && (what & placed)) {
    Vec3 p = t.position();
    float angle = t.rotation() * kDeg2Rad;
    BodyState& body = *rb->state;
    // A pose that came from the step itself passes as equal, so writing a body back does not
    // teleport or wake it again.
    if (Differs(body.position().x, p.x) || Differs(body.position().y, p.y) ||
        Differs(body.rotation(), angle)) {
      body.body->SetTransform(b2Vec2(p.x, p.y), angle);
      if (body.light) body.PoseFromBody();
      body.body->SetAwake(true);
      Woken(body);
      FollowBody(*rb);
    }
    moved_body = rb;  // what rides on it moves with it
  }
  if (parts) {
    // Index loop: marking a collider dirty may add records, never colliders.
    for (size_t i = 0; i < parts->colliders.size(); ++i) {
      Collider2D* c = parts->colliders[i];
      if (what & ChangeList::kReshaped) {
        MarkDirty(c);  // scale or parent: shape and body found again
      } else if (what & ChangeList::kMoved) {
        ShapeRecord& r = Shape(c);
        // Three cases: a fixed solid collider moves its static body, a trigger without a body is
        // placed afresh, and a collider that shifted relative to its body is rebuilt. A child
        // trigger whose parent's body moved matches none of them, as Find(r.body) equals
        // moved_body.
        if (r.static_body) {
          b2Transform xf = PoseOf(t);
          r.static_body->SetTransform(xf.p, xf.q.GetAngle());
        } else if (r.sensor && !r.sensor->body) {
          triggers_->Place(r.sensor, PoseOf(t));
        } else if (r.body && Find(r.body) != moved_body) {
          MarkDirty(c);  // moved within its body
        }
      }
      if (what & ChangeList::kLayer) Refilter(c);
    }
  }
  what &= static_cast<uint8_t>(~ChangeList::kLayer);  // a layer is the object's own
  if (!what) return;
  for (Transform* child : t.children()) SyncObject(child->gameObject(), what, moved_body);
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::WriteBackBodies() {
  // In the order of Box2D's list, light bodies among the rest: the objects with children are
  // listed for the next sync in that order.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // The value is the record's index plus one; 0 belongs to the static body of a collider without
    // a Rigidbody2D.
    uintptr_t slot = b->GetUserData().pointer;
    if (slot == 0) continue;
    const BodyRecord& r = bodies_[slot - 1];
    const BodyState& s = *r.state;
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !s.on()) continue;
    Transform& t = r.rigidbody->transform();
    // Reads the world's own pose for a light body and Box2D's for the rest.
    b2Vec2 p = s.position();
    t.SetPoseFromPhysics({p.x, p.y}, s.rotation() * kRad2Deg);
    Rigidbody2D* rb = r.rigidbody;
    // Bodies on children follow at the next sync.
    if (t.childCount() > 0) rb->gameObject()->MarkChanged(ChangeList::kMoved);
  }
}

// Moves the bodies that have no solid shape, velocity first and position from the new velocity.
// From rest under gravity -9.81, with scale 1 and no damping, a step of 0.02 s gives a speed of
// -0.1962 and a move of -0.003924. Collisions play no part, as these bodies have no fixtures.
void PhysicsWorld::MoveLightBodies(float dt) {
  const float h = dt;
  const b2Vec2 gravity = world_->GetGravity();
  const bool allow_sleep = world_->GetAllowSleeping();
  // Squared, to be compared with squared speeds without taking a root.
  constexpr float kLinTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
  constexpr float kAngTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
  for (BodyRecord& r : bodies_) {
    if (!r.live || !r.state->light) continue;
    BodyState& s = *r.state;
    b2Body* b = s.body;
    // Box2D solves awake bodies that are in play and not fixed, and clears every body's forces.
    if (h > 0 && s.enabled && b->IsAwake() && b->GetType() != b2_staticBody) {
      // Each expression as Box2D's island solver writes it, so the result is the same to the bit.
      b2Vec2 c = s.center;
      float a = s.angle;
      b2Vec2 v = b->GetLinearVelocity();
      float w = b->GetAngularVelocity();
      // Kinematic bodies skip this block: gravity, forces and damping do not act on them, and they
      // keep the velocity they were given.
      if (b->GetType() == b2_dynamicBody) {
        const float mass = b->GetMass();
        const float inv_mass = 1.0f / mass;
        const float inertia = b->GetInertia();
        const float inv_i = inertia > 0 ? 1.0f / inertia : 0.0f;
        v += h * inv_mass * (b->GetGravityScale() * mass * gravity + s.force);
        w += h * inv_i * s.torque;
        // This form of damping cannot turn the velocity round, however large the value: 5 at a
        // step of 0.02 s multiplies by 1 / 1.1, about 0.909.
        v *= 1.0f / (1.0f + h * b->GetLinearDamping());
        w *= 1.0f / (1.0f + h * b->GetAngularDamping());
      }
      // Caps the distance covered in one step by scaling the velocity itself: a move twice the
      // limit halves it, and the lower speed stays for later steps.
      b2Vec2 translation = h * v;
      if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
      }
      float rotation = h * w;
      if (rotation * rotation > b2_maxRotationSquared) {
        float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
      }
      c += h * v;
      a += h * w;
      s.center = c;
      s.angle = a;
      s.xf.q.Set(a);
      // The integration moves the centre of mass; the body's origin is worked back from it with
      // the new rotation.
      s.xf.p = s.center - b2Mul(s.xf.q, b->GetLocalCenter());
      // Velocities are kept in the Box2D body even while the pose is not, so the setters and
      // getters work alike for both kinds.
      b->SetLinearVelocity(v);
      b->SetAngularVelocity(w);
      if (allow_sleep) {
        // A body has to stay below both speed limits for b2_timeToSleep without a break; one
        // faster step starts the count again.
        if (!b->IsSleepingAllowed() || w * w > kAngTolSqr || b2Dot(v, v) > kLinTolSqr) {
          s.sleep_time = 0;
        } else {
          s.sleep_time += h;
          if (s.sleep_time >= b2_timeToSleep) {
            b->SetAwake(false);
            s.sleep_time = 0;
          }
        }
      }
    }
    s.force.SetZero();
    s.torque = 0;
  }
}

// Forces added since the last step are not lost: AddBodyForce gave them to the Box2D body too.
void PhysicsWorld::HandToBox2D(BodyState& s) {
  // Box2D's body has the velocities and flags already; it takes the pose the world moved it to,
  // and comes on if the component is. (Its sleep clock starts again.)
  b2Body* b = s.body;
  if (b->GetPosition() != s.xf.p || b->GetAngle() != s.angle) b->SetTransform(s.xf.p, s.angle);
  s.light = false;
  if (s.enabled) b->SetEnabled(true);
}

// Light bodies must be moved before sensors follow their bodies, or their triggers would be tested
// one step behind. Poses are written back before any handler runs, so handlers see the positions
// after the step. Trigger events go out before collisions.
void PhysicsWorld::Step(float dt) {
  SyncTransforms();
  world_->Step(dt, 8, 3);
  MoveLightBodies(dt);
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

// Whether a collider's side is still there to hear of a contact ending.
bool PhysicsWorld::Hears(const Collider2D* c) const {
  if (c->destroyed() || !c->gameObject() || c->gameObject()->isDestroying()) return false;
  const ShapeRecord* r = FindShape(c->shapeId());
  return r && !r->leaving;
}

// True only while the collider has a shape in play. One that is disabled, or new and not yet
// built, has neither fixture nor sensor and takes no part.
bool PhysicsWorld::TakesPart(const Collider2D* c) const {
  if (c->destroyed() || !c->gameObject() || c->gameObject()->isDestroying()) return false;
  const ShapeRecord* found = FindShape(c->shapeId());
  if (!found || found->leaving) return false;
  const ShapeRecord& r = *found;
  if (r.fixture) return r.fixture->GetBody()->IsEnabled();
  if (r.sensor) return !r.sensor->off();
  return false;
}

// Serves both the events of a step and the exits gathered by EndContactsOfRemoved. The a_told and
// b_told flags record which side has had its enter call, so that it comes once per side and an
// exit goes only to a side that had one.
template <class Events>
void PhysicsWorld::DeliverTriggers(const Events& events) {
  using Kind = TriggerOverlaps::Kind;
  // Whether both sides were in play when the step found the contact: what a handler then does
  // to either side (destroy it, switch its collider off) keeps none of the step's later
  // contacts from either side. Contacts arrive in creation order, so an older object that goes
  // at its first contact would otherwise hide that contact from the newer one.
  std::vector<uint8_t> in_play(events.size(), 0);
  for (size_t i = 0; i < events.size(); ++i) {
    // An exit carries its own copy of the pair, so its index is not looked up.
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
        SendToSides(a, AttachedRigidbody(a->shapeId()), false, [b](Component* c) { c->OnTriggerExit2D(b); });
      if (e.pair.b_told && Hears(b))
        SendToSides(b, AttachedRigidbody(b->shapeId()), false, [a](Component* c) { c->OnTriggerExit2D(a); });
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
        // Set before the handler runs, so if the handler ends the contact, this side still gets
        // the exit.
        told = true;
        SendToSides(self, AttachedRigidbody(self->shapeId()), true,
                    [other](Component* c) { c->OnTriggerEnter2D(other); });
      } else {
        SendToSides(self, AttachedRigidbody(self->shapeId()), true,
                    [other](Component* c) { c->OnTriggerStay2D(other); });
      }
    }
  }
}

void PhysicsWorld::DeliverCollisions() {
  if (collisions_.empty()) return;
  // Handlers work while this separate list is read, so anything they cause to be queued waits for
  // the next delivery.
  auto list = std::move(collisions_);
  collisions_.clear();
  // Stable, so contacts of the same pair stay in the order Box2D found them.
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
      // The first side's handler may have led to either collider being freed, so both are checked
      // again for each side.
      if (!self || !other) break;
      // The normal points from this side towards the other; velocities are the other's
      // relative to this side.
      float sign = side == 0 ? 1.0f : -1.0f;
      // With a normal of (1, 0) from a to b, a gets (1, 0) and b gets (-1, 0). If a moves at 5
      // towards a resting b, a sees the other approach at -5 and b sees +5.
      Collision2D col{other,
                      self,
                      other->gameObject(),
                      other->attachedRigidbody(),
                      pc.relative_velocity * sign,
                      pc.normal * sign,
                      pc.point};
      SendToSides(self, AttachedRigidbody(self->shapeId()), true,
                  [&col](Component* c) { c->OnCollisionEnter2D(col); });
    }
  }
}

void PhysicsWorld::EndContactsOfRemoved() {
  // The flag is cleared before the handlers run, so a removal made by one sets it again and brings
  // another pass; the loop ends when a pass removes nothing.
  while (removed_) {
    removed_ = false;
    std::vector<TriggerOverlaps::Event> exits;
    triggers_->EndPairsWhere([this](const Collider2D* c) { return !TakesPart(c); }, exits);
    DeliverTriggers(exits);  // handlers may remove more
  }
}

// Drops everything without sending exits, so no handler hears of these contacts ending.
void PhysicsWorld::ForgetContacts() {
  triggers_->Clear();
  collisions_.clear();
  removed_ = false;
}

// --- Queries --------------------------------------------------------------------------------

namespace {

// Box2D reports fixtures whose bounding boxes meet the search box; the exact shape test is made
// here. The circle already has its centre in world coordinates, hence the identity transform, and
// it must outlive the query, which holds a reference.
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

// Box2D reports fixtures in no order of distance. Since each accepted hit shortens the ray, the
// last one stored is the nearest.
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

// Returns solid colliders from Box2D and triggers from the overlap store in one list, sorted by
// serial so that the order does not depend on either search tree. For centre (2, 3) and radius 1
// the search box runs from (1, 2) to (3, 4).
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

// Gives the match that was created first, not the nearest one.
Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
  auto hits = OverlapCircleAll(center, radius, mask);
  return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  SyncTransforms();
  Vec2 dir = direction.Normalized();
  // A direction without length, or a distance of zero or less, gives an empty hit.
  if (dir.SqrMagnitude() == 0 || distance <= 0) return {};
  RayQuery q(mask);
  Vec2 end = origin + dir * distance;
  world_->RayCast(&q, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  RaycastHit2D best = q.hit;
  b2RayCastInput input;
  input.p1.Set(origin.x, origin.y);
  input.p2.Set(end.x, end.y);
  // Triggers are searched only up to the solid hit. With a distance of 10 and a wall at fraction
  // 0.4, one more than 4 units away cannot win.
  input.maxFraction = best.collider ? best.fraction : 1.0f;
  triggers_->RayCast(input, [&](const b2RayCastInput& in, TriggerSensor* s) {
    b2RayCastOutput out;
    // Returning the present limit keeps the ray as long as it was; returning the hit's fraction
    // shortens it.
    if (s->off() || !OnLayers(s->collider, mask) || !s->shape.get()->RayCast(&out, in, s->xf, 0))
      return in.maxFraction;
    if (!best.collider || out.fraction < best.fraction) {
      best.collider = s->collider;
      best.fraction = out.fraction;
      best.normal = ToVec(out.normal);
      // Box2D's shape ray cast gives only a normal and a fraction, so the point is worked out
      // along the ray.
      best.point = origin + (end - origin) * out.fraction;
    }
    return out.fraction;
  });
  if (best.collider) best.distance = best.fraction * distance;
  return best;
}

// The record is looked up after the sync, which may have built or replaced the collider's shape.
// TestPoint looks at geometry alone, so whether the body or sensor is switched on is tested
// separately.
bool PhysicsWorld::OverlapPoint(const Collider2D& c, Vec2 p) {
  SyncTransforms();
  b2Vec2 point(p.x, p.y);
  const ShapeRecord& r = Shape(&c);
  if (r.fixture) return r.fixture->GetBody()->IsEnabled() && r.fixture->TestPoint(point);
  if (r.sensor) return !r.sensor->off() && r.sensor->shape.get()->TestPoint(r.sensor->xf, point);
  return false;
}

}  // namespace sw
