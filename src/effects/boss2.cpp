#include "effects/boss2.h"

#include <algorithm>
#include <cmath>

#include "gameplay/enemy_stats.h"
#include "gameplay/ranged_behavior.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "model/run_events.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {

namespace {

/// A copy of a live enemy takes its values, but its life starts over: it can die, it is not
/// bleeding, cold or marked, and it shows its own colour rather than the parent's hit tint.
void StartOver(EnemyStats& copy, const EnemyStats& parent) {
  copy.can_run_hp_check = true;
  copy.marked = false;
  copy.bleed_cooldown = 1;
  copy.beam_cd = 0;
  copy.plague_cd = 0;
  copy.projectile_generation = 0;
  copy.set_cold_multiplier(1);
  copy.now_color = parent.starting_color;
  if (auto* sprite = copy.GetComponentInChildren<SpriteRenderer>())
    sprite->color = parent.starting_color;
}

}  // namespace

void Boss2::Start() {
  multiplier = std::pow(2.0f, static_cast<float>(generation));
  enemy_stats = GetComponent<EnemyStats>();
}

void Boss2::Multiply() {
  if (generation > 2) return;
  EnemyStats* boss = enemy_stats.get();
  if (!boss) boss = GetComponent<EnemyStats>();
  if (!boss) return;
  const int g = generation;
  // The first boss is meant to start at generation 1; a 0 would make the copies' damage endless.
  const float g_divisor = static_cast<float>(std::max(g, 1));
  const Vec3 at = transform().position();
  for (int i = 0; i < multiplier; ++i) {
    if (WaveManager* waves = gameplay::Live(WaveManager::Instance)) waves->enemies_alive += 1;
    GameObject* copy = scene()->Instantiate(gameObject(), at, 0);
    // Counted apart from the boss itself ("boss_2_split").
    if (!copy->name.ends_with(kSplitSuffix)) copy->name += kSplitSuffix;
    auto* stats = copy->GetComponent<EnemyStats>();
    auto* behavior = copy->GetComponent<RangedBehavior>();
    if (Random::Range(0, 2) == 0 && behavior) behavior->is_cannon = true;
    if (stats) {
      StartOver(*stats, *boss);
      stats->_initialSize = copy->transform().localScale() * (1 - 0.25f * static_cast<float>(g));
      stats->max_hp = boss->max_hp / multiplier + stats->max_hp * 0.4f;
      stats->hp = stats->max_hp;
      stats->bleed_amount = 0;
      stats->atk_damage = boss->atk_damage / g_divisor + stats->atk_damage * 0.25f;
      stats->atk_speed = boss->atk_speed * static_cast<float>(g) + stats->atk_speed * -0.2f;
    }
    if (auto* split = copy->GetComponent<Boss2>()) split->generation = g + 1;
    RunEvents::EnemySpawned.Invoke(copy);
  }
}

}  // namespace sw
