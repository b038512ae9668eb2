#pragma once
// BlackHole: pulls every enemy within 9 units toward itself for 3 seconds; it hurts no one.
#include "platform/core/component.h"

namespace sw {

class BlackHole : public ComponentT<BlackHole> {
 public:
  static constexpr float kReach = 9;
  static constexpr float kPull = 1.3f;
  static constexpr float kLifetime = 3;

  void Start() override;
  /// The pull is a force of each physics step, so it moves enemies alike at any frame rate.
  void FixedUpdate() override;
};

}  // namespace sw
