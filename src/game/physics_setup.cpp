/*
 * Decides which pairs of physics layers can touch, and wraps the component calls that give an
 * object its body and colliders. SetUpPhysicsLayers writes a table shared class-wide, while each
 * Add function attaches a new component and returns it, so that a caller can pass the result on,
 * as the mage's box goes straight to SetFriction.
 */
#include "game/physics_setup.h"

#include <initializer_list>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"

namespace sw::game {

void SetUpPhysicsLayers() {
  using namespace layer;
  Layers::SetName(kGround, "Ground");
  Layers::SetName(kEnemy, "Enemy");
  Layers::SetName(kPlayerShot, "PlayerShot");
  Layers::SetName(kEnemyShot, "EnemyShot");
  Layers::SetName(kPickup, "Pickup");
  Layers::SetName(kEffect, "Effect");
  Layers::SetName(kBomb, "Bomb");
  Layers::SetName(kLoose, "Loose");
  // Every pair is switched off first, so one left out of the list below never meets. Starting b at
  // a visits each unordered pair once, a layer with itself included.
  for (int a = 0; a < Layers::kCount; ++a)
    for (int b = a; b < Layers::kCount; ++b) Layers::IgnoreLayerCollision(a, b, true);
  const std::pair<int, int> meet[] = {
      {kDefault, kDefault}, {kDefault, kGround}, {kDefault, kPlayerShot}, {kDefault, kEnemyShot},
      {kDefault, kPickup},  {kDefault, kEffect}, {kGround, kPlayerShot},  {kGround, kEnemyShot},
      {kGround, kPickup},   {kGround, kEffect},  {kGround, kBomb},        {kPlayerShot, kEnemyShot},
  };
  for (auto [a, b] : meet) Layers::IgnoreLayerCollision(a, b, false);
}

void SetLayer(GameObject* object, int layer) {
  object->SetLayer(layer);
}

Rigidbody2D* AddBody(GameObject* object, BodyType type, float gravity_scale, float mass,
                     float linear_drag, bool freeze_rotation) {
  auto* body = object->AddComponent<Rigidbody2D>();
  body->SetBodyType(type);
  body->SetGravityScale(gravity_scale);
  body->SetMass(mass);
  body->SetLinearDrag(linear_drag);
  body->SetFreezeRotation(freeze_rotation);
  return body;
}

// An offset of half the length, as the stream beam passes, makes the box begin at the object's
// origin instead of straddling it.
BoxCollider2D* AddBox(GameObject* object, Vec2 size, bool trigger, Vec2 offset) {
  auto* box = object->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  box->SetOffset(offset);
  return box;
}

CircleCollider2D* AddCircle(GameObject* object, float radius, bool trigger) {
  auto* circle = object->AddComponent<CircleCollider2D>();
  circle->SetRadius(radius);
  circle->SetIsTrigger(trigger);
  return circle;
}

void SetFriction(Collider2D* collider, float friction) {
  collider->SetFriction(friction);
}

void SetBounciness(Collider2D* collider, float bounciness) {
  collider->SetBounciness(bounciness);
}

}  // namespace sw::game
