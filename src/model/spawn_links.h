#pragma once
// What gameplay sets on, or asks of, what it spawns from a template or meets in the scene whose
// classes live in the folders above it (effects, items). Those classes derive from these, so
// gameplay reaches them without including them.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sw {

/// The thunder staff's bolt: the mage's controller adds its attack to the damage and lets it
/// open a black hole.
class ThunderStrike : public Component {
 public:
  bool can_pull = false;
  /// Damage per hit: the template's base, raised by the spawner and by the thunder cards.
  float thunder_damage = 1;
};

/// The comet's landing blast: the controller sets both from the time the mage fell.
class CometBlast : public Component {
 public:
  /// Damage to each enemy it touches; the spawner sets it from the time in the air.
  float explosion_damage = 0;
  /// Scale factor on all three axes; the spawner sets it.
  float explosion_size = 1;
};

/// The burst of fragment shots of a dying enemy: the enemy passes on its generation.
class FragmentBurst : public Component {
 public:
  /// The dying enemy's generation plus one: later generations are weaker.
  int projectile_generation = 1;
};

/// A boss that splits into copies when it dies; its copies keep their own level factor.
class SplittingBoss : public Component {
 public:
  /// Called by the enemy stats when the boss's health reaches 0, before it is removed.
  virtual void Multiply() = 0;
};

/// The shop between waves as the wave cycle and the mage see it.
class ShopLink : public Component {
 public:
  /// True while the shop is open.
  static inline bool OnScreen = false;
  /// Raised with true when the shop opens (and on each reroll), with false when it closes.
  static inline Event<bool> OnOpen;

  /// Fills the panel with cards and opens it.
  virtual void StartShop() = 0;
};

/// The transcendence announcement as the mage sees it.
struct TranscendencePanel {
  /// True from the creation of a panel until the destruction of a panel.
  static inline bool OnScreen = false;
};

}  // namespace sw
