#pragma once
// StreamBeam: the beam fixed to the staff tip that the streamer power shows. Every enemy in it
// takes 3 damage, at most once every attack interval of the mage.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class PlayerController;
class Collider2D;

class StreamBeam : public ComponentT<StreamBeam> {
 public:
  static constexpr float kDamage = 3;

  Ref<PlayerStats> player_stats;
  Ref<PlayerController> player_controller;
  float damage_cooldown = 0;

  void Start() override;
  /// At the staff's tip at each physics step, where its contacts are found.
  void FixedUpdate() override;
  /// While time is stopped it still follows the staff.
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerStay2D(Collider2D* other) override;

 private:
  void Burn(Collider2D* other);
};

}  // namespace sw
