/*
 * Keeps only the local pose of an object and works out world values on demand by walking up the
 * parents. Each public setter calls BeforeChange while the old pose is still there, writes the new
 * one, then reports it to the game object through Changed. The render functions make the same walk
 * but start from RenderLocal, which blends from the pose kept by BeforeChange to the current one.
 * Whether a pose blends is decided by comparing stored step numbers with Time::stepCount().
 */
#include "platform/core/transform.h"

#include <cmath>

#include "platform/core/change_list.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace sw {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The signed difference from a to b the short way round, in degrees.
float DeltaAngle(float a, float b) {
  // fmod keeps the sign and stays within 360 either way, so one correction is enough: from 350 to
  // 10 gives -340, then 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

// An object made inside a step counts as already handled for that step, so pose_snap_ stays true
// and its first placement does not blend in from the origin.
Transform::Transform(GameObject* owner)
    : game_object_(owner), pose_step_(Time::inFixedStep() ? Time::stepCount() : -1) {}

void Transform::SetLocalPosition(Vec3 p) {
  BeforeChange();
  local_position_ = p;
  Changed(false);
}

void Transform::SetLocalRotation(float degrees) {
  BeforeChange();
  RotationSet();
  local_rotation_ = degrees;
  Changed(false);
}

void Transform::SetLocalScale(Vec3 s) {
  BeforeChange();
  local_scale_ = s;
  Changed(true);
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  return parent_->TransformPoint(local_position_);
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + local_rotation_ : local_rotation_;
}

// Scales multiply axis by axis and ignore any rotation between parent and child, so under an
// unevenly scaled parent a turned child's scale is approximate.
Vec3 Transform::lossyScale() const {
  if (!parent_) return local_scale_;
  Vec3 p = parent_->lossyScale();
  return {p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z};
}

void Transform::SetPosition(Vec3 p) {
  BeforeChange();
  local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed(false);
}

void Transform::SetPosition(Vec2 p) {
  SetPosition(Vec3{p.x, p.y, position().z});
}

void Transform::SetRotation(float degrees) {
  BeforeChange();
  RotationSet();
  local_rotation_ = parent_ ? degrees - parent_->rotation() : degrees;
  Changed(false);
}

void Transform::SetPoseFromPhysics(Vec2 p, float degrees) {
  BeforeChange();
  if (!parent_) {
    local_position_.x = p.x;
    local_position_.y = p.y;
    local_rotation_ = degrees;
    return;
  }
  // The world depth is read before the local position is overwritten, so the physics changes only
  // x, y and the angle.
  Vec3 local = parent_->InverseTransformPoint(Vec3{p.x, p.y, position().z});
  local_position_ = local;
  local_rotation_ = degrees - parent_->rotation();
}

Vec2 Transform::right() const {
  return Vec2::FromAngleDeg(rotation());
}
Vec2 Transform::up() const {
  return Vec2::FromAngleDeg(rotation() + 90.0f);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 s = lossyScale();
  Vec2 v = Rotate({local.x * s.x, local.y * s.y}, rotation());
  Vec3 origin = position();
  return {origin.x + v.x, origin.y + v.y, origin.z + local.z * s.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 origin = position();
  Vec3 s = lossyScale();
  // Undoes TransformPoint in reverse order. With the origin at (10, 0), rotation 90 and scale 2,
  // world (10, 4) becomes (0, 4), then (4, 0), then local (2, 0).
  Vec2 v = Rotate({world.x - origin.x, world.y - origin.y}, -rotation());
  // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the local pose.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(world.z - origin.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  // A parent from the object's own subtree would close a loop, and the walks up the parents would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Both must be read before parent_ changes, as they are computed through the old parent.
  Vec3 world_pos = position();
  float world_rot = rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  game_object_->RefreshActiveInHierarchy();
  // Local scale is left alone either way, so the world size can change with the new parent.
  if (world_position_stays) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(world_pos) : world_pos;
    local_rotation_ = parent_ ? world_rot - parent_->rotation() : world_rot;
  }
  // Local poses under two parents do not blend.
  SnapRenderPose();
  Changed(true);
}

Transform* Transform::Find(const std::string& name) const {
  auto slash = name.find('/');
  std::string head = name.substr(0, slash);
  for (Transform* c : children_) {
    if (c->game_object_->name != head) continue;
    if (slash == std::string::npos) return c;
    if (Transform* t = c->Find(name.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::Changed(bool scale_changed) {
  game_object_->MarkChanged(scale_changed ? ChangeList::kMoved | ChangeList::kReshaped
                                          : ChangeList::kMoved);
}

void Transform::BeforeChange() {
  if (!Time::inFixedStep()) {
    pose_snap_ = true;
    return;
  }
  long step = Time::stepCount();
  // Also keeps a snap made earlier in this step, since SnapRenderPose stores the same step number.
  if (pose_step_ == step) return;  // the pose this step started from is kept already
  pose_step_ = step;
  pose_snap_ = false;
  step_start_ = {local_position_, local_rotation_, local_scale_};
}

void Transform::RotationSet() {
  // Step counts start at 0, so -1 never matches; a noted count stops matching once the next step
  // begins.
  frame_rotation_step_ = Time::inFixedStep() ? -1 : Time::stepCount();
}

void Transform::SnapRenderPose() {
  pose_snap_ = true;
  // Later moves in this same step do not start blending again.
  if (Time::inFixedStep()) pose_step_ = Time::stepCount();
}

Transform::LocalPose Transform::RenderLocal() const {
  if (pose_snap_ || pose_step_ != Time::stepCount())
    return {local_position_, local_rotation_, local_scale_};
  float t = Time::stepFraction();
  return {Lerp(step_start_.position, local_position_, t),
          step_start_.rotation + DeltaAngle(step_start_.rotation, local_rotation_) * t,
          Lerp(step_start_.scale, local_scale_, t)};
}

Vec3 Transform::renderPosition() const {
  Vec3 p = RenderLocal().position;
  return parent_ ? parent_->RenderTransformPoint(p) : p;
}

float Transform::renderRotation() const {
  if (frame_rotation_step_ == Time::stepCount()) return rotation();
  float r = RenderLocal().rotation;
  return parent_ ? parent_->renderRotation() + r : r;
}

Vec3 Transform::renderLossyScale() const {
  Vec3 s = RenderLocal().scale;
  if (!parent_) return s;
  Vec3 p = parent_->renderLossyScale();
  return {p.x * s.x, p.y * s.y, p.z * s.z};
}

Vec3 Transform::RenderTransformPoint(Vec3 local) const {
  LocalPose pose = RenderLocal();
  Vec3 s = pose.scale;
  float rot = pose.rotation;
  Vec3 origin = pose.position;
  if (parent_) {
    Vec3 ps = parent_->renderLossyScale();
    s = {ps.x * s.x, ps.y * s.y, ps.z * s.z};
    rot += parent_->renderRotation();
    origin = parent_->RenderTransformPoint(origin);
  }
  // Replaces the whole angle, parents included, as renderRotation does; the origin still blends.
  if (frame_rotation_step_ == Time::stepCount()) rot = rotation();
  Vec2 v = Rotate({local.x * s.x, local.y * s.y}, rot);
  return {origin.x + v.x, origin.y + v.y, origin.z + local.z * s.z};
}

}  // namespace sw
