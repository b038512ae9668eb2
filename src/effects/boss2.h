#pragma once
// Boss2: the splitting boss. On death it leaves 2^generation smaller copies, for two generations.
#include <string_view>

#include "platform/core/component.h"

namespace sw {

class EnemyStats;

class Boss2 : public ComponentT<Boss2> {
 public:
  /// Added to the name of the copies, so they are told apart from the boss.
  static constexpr std::string_view kSplitSuffix = "_split";

  int generation = 1;
  float multiplier = 2;
  Ref<EnemyStats> enemy_stats;

  /// Called by the enemy stats when the boss's health reaches 0, before it is removed.
  void Multiply();

  void Start() override;
};

}  // namespace sw
