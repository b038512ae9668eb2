#pragma once
// The game scene's physics layers, their collision matrix, and the few calls that give an
// object its body and shapes (kept together so a change of the physics settings' form touches
// only this file).
//
// Layers: the mage and every enemy body are on "Default" (0): the bombs, the burning aura,
// explosions and black holes look for them there and tell them apart by tag. "Ground" holds
// the floor, the platforms and the walls. Each enemy has a child collider on "Enemy" that meets
// nothing and only answers the aim ray, which looks for "Enemy" and "Ground". Shots, enemy
// shots, pickups, area effects, bombs and loose bodies (damage numbers) each have a layer, and
// only the pairs the components need meet:
//
//   Default    - Default, Ground, PlayerShot, EnemyShot, Pickup, Effect
//   Ground     - Default, PlayerShot, EnemyShot, Pickup, Effect, Bomb
//   PlayerShot - Default, Ground, EnemyShot
//   EnemyShot  - Default, Ground, PlayerShot
//   Pickup     - Default, Ground
//   Effect     - Default, Ground
//   Bomb       - Ground
//   Enemy, Loose - nothing
#include "platform/core/math.h"
#include "platform/physics/rigidbody2d.h"

namespace sw {
class GameObject;
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
}  // namespace sw

namespace sw::game {

namespace layer {
inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kPlayerShot = 10;
inline constexpr int kEnemyShot = 11;
inline constexpr int kPickup = 12;
inline constexpr int kEffect = 13;
inline constexpr int kBomb = 14;
inline constexpr int kLoose = 15;
}  // namespace layer

/// Names the layers and sets the collision matrix above (class-wide; every scene reads it).
void SetUpPhysicsLayers();

/// Puts the object (not its children) on a layer.
void SetLayer(GameObject* object, int layer);

/// A body: its type, gravity scale and mass; rotation is the game's to set (frozen for physics).
Rigidbody2D* AddBody(GameObject* object, BodyType type, float gravity_scale, float mass,
                     float linear_drag = 0, bool freeze_rotation = true);
BoxCollider2D* AddBox(GameObject* object, Vec2 size, bool trigger, Vec2 offset = {});
CircleCollider2D* AddCircle(GameObject* object, float radius, bool trigger);
/// The surface friction of a solid collider.
void SetFriction(Collider2D* collider, float friction);
/// How much of its speed a solid collider keeps when it bounces (0 to 1).
void SetBounciness(Collider2D* collider, float bounciness);

}  // namespace sw::game
