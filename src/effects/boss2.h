#pragma once
// Boss2: the splitting boss. On death it leaves 2^generation smaller copies, for two generations.
#include <string_view>

#include "model/spawn_links.h"
#include "platform/core/component.h"

namespace sw {

class EnemyStats;

class Boss2 : public ComponentT<Boss2, SplittingBoss> {
 public:
  /// Added to the name of the copies, so they are told apart from the boss.
  static constexpr std::string_view kSplitSuffix = "_split";

  int generation = 1;
  float multiplier = 2;
  Ref<EnemyStats> enemy_stats;

  void Multiply() override;

  void Start() override;
};

}  // namespace sw
