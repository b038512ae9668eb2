#pragma once
// Transform: position, rotation (degrees about the depth axis) and scale, with parenting.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : game_object_(owner) {}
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

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  void Changed(bool scale_changed);
  /// Sets the world pose without telling the physics (the physics itself moved the object).
  void SetPoseFromPhysics(Vec2 position, float degrees);

  GameObject* game_object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{};
  float local_rotation_ = 0;
  Vec3 local_scale_{1, 1, 1};
};

}  // namespace sw
