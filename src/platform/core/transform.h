#pragma once
// Transform: position, rotation (degrees about the depth axis) and scale, with parenting.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return game_object_; }

  Vec3 localPosition() const { return local_position_; }
  float localRotation() const { return local_rotation_; }
  Vec3 localScale() const { return local_scale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 s);

  /// World position, rotation and scale, through the parents.
  Vec3 position() const;
  float rotation() const;
  Vec3 lossyScale() const;
  /// Moves the object in world space; a z given as a 2D vector keeps the current depth.
  void SetPosition(Vec3 p);
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  void Translate(Vec2 delta) { SetPosition(position().xy() + delta); }

  /// The object's +x and +y directions in world space.
  Vec2 right() const;
  Vec2 up() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  /// Re-parents; with world_position_stays the world position and rotation are kept.
  void SetParent(Transform* parent, bool world_position_stays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  /// A direct child by object name (or a path "a/b"), or null.
  Transform* Find(const std::string& name) const;
  bool IsChildOf(const Transform* ancestor) const;

  // Drawing between physics steps. Physics runs at a fixed 50 steps a second and the screen
  // at its own rate, so the renderer draws an object that moved in the last step part of the way
  // from its pose before that step to its pose after it, by Time::stepFraction(). Game logic
  // never reads these: it sees position() and rotation().
  /// World position, rotation and scale to draw the object at. A rotation that frame logic set
  /// since the last step (outside a step) was set against where the parents are now: it is
  /// drawn as that world rotation, so a picture kept upright on a turning body stays upright.
  Vec3 renderPosition() const;
  float renderRotation() const;
  Vec3 renderLossyScale() const;
  /// TransformPoint for drawing.
  Vec3 RenderTransformPoint(Vec3 local) const;
  /// Draws the object where it is from now on rather than on its way from where it was: for a
  /// teleport made inside a physics step (one made outside a step never blends anyway).
  void SnapRenderPose();

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  struct LocalPose {
    Vec3 position;
    float rotation;
    Vec3 scale;
  };
  /// Called before every change of the local pose: the first change inside a step keeps the
  /// pose the step started from; a change outside a step stops any blending.
  void BeforeChange();
  /// Called by the rotation setters: notes a rotation set by frame logic.
  void RotationSet();
  void Changed(bool scale_changed);
  /// Sets the world pose without marking the object changed (the physics itself moved it).
  void SetPoseFromPhysics(Vec2 position, float degrees);
  LocalPose RenderLocal() const;

  GameObject* game_object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{};
  float local_rotation_ = 0;
  Vec3 local_scale_{1, 1, 1};
  LocalPose step_start_{};  // the local pose before the changes of step pose_step_
  long pose_step_ = -1;
  bool pose_snap_ = true;          // draw the current pose as it is
  long frame_rotation_step_ = -1;  // step count when frame logic last set the rotation
};

}  // namespace sw
