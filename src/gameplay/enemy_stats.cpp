/*
 * Takes an enemy from its wave-scaled starting values through hits and timed effects to its death.
 * Start scales the stats before it fills the health; from then on hits, Bleed and Plague go
 * through RemoveHP, which settles cold and criticals, lowers hp, reports the hit and ends in
 * CheckHP. FixedUpdate drives the timed effects and eases the hit punch back. The player and the
 * wave manager are tested for null where they are used, so an enemy also works without them.
 */
#include "gameplay/enemy_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "model/option_flags.h"
#include "model/run_events.h"
#include "model/spawn_links.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace sw {

using gameplay::Live;

namespace {

// Floor division of integers, for the projectile resistance growth.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // C++ division truncates toward zero, so an inexact quotient of mixed signs is one too high: -7
  // / 2 gives -3, corrected here to -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// a x b, held at the 64-bit bounds instead of wrapping.
int64_t SaturatedProduct(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  // A product with a zero factor cannot overflow, so the two signs alone tell which bound was
  // passed.
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}

// A health or damage past what a float holds stays the largest finite one.
float Saturated(float v) {
  return std::isfinite(v) ? v : (v < 0 ? -std::numeric_limits<float>::max()
                                       : std::numeric_limits<float>::max());
}

float SqrDistance(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

void EnemyStats::Awake() {
  // The size at creation is the base for the hit punch in RemoveHP and the size LerpScale returns
  // to, so it is read before any hit can change the scale.
  _initialSize = transform().localScale();
  _iceController = GetComponentInChildren<IceController>();
  wave_manager = Live(WaveManager::Instance);
  player_stats = gameplay::FindByName<PlayerStats>(scene(), "Player");
  sfx_source_ = gameplay::FindByName<AudioSource>(scene(), "SFX");
}

void EnemyStats::Start() {
  // A splitting boss keeps its own values here. For the others the scaling must come before the
  // next line, or they would start with less than full health.
  if (!GetComponent<SplittingBoss>()) AddLevelFactor();
  hp = max_hp;
  if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) starting_color = sprite->color;
  if (PlayerStats* player = player_stats.get(); player && player->marksman) marked = true;
  // Writing the value back applies the ice tint of the current coldness.
  set_cold_multiplier(cold_multiplier());
}

void EnemyStats::AddLevelFactor() {
  // Without a wave manager the wave is 0, which makes all the growth terms below 0 and leaves the
  // stats as they were.
  const int w = wave_manager ? wave_manager->wave_number : 0;
  const float a = w <= 60 ? 0.02f : 0.02f + 0.0025f * static_cast<float>(w - 60);
  // The wave products are taken wide (w x w/10 leaves 32 bits past wave 146,000), and the
  // results saturate rather than wrap.
  const int64_t w64 = w;
  // The integer division makes growth step up every ten waves: nothing before wave 10, while wave
  // 25 gives 25 x 2 = 50, c = 0.02 x 50 = 1, and so doubled health and damage.
  const float c = a * static_cast<float>(w64 * (w64 / 10));
  max_hp = Saturated(max_hp + max_hp * c);
  // This one shrinks, as it is a delay between attacks, and starts at wave 100: a = 0.12 there, so
  // 0.0024 x 100 = 24% comes off and 2 becomes 1.52. FixedUpdate holds the result at 0.2 or more.
  atk_speed = atk_speed + (a / -50.0f) * static_cast<float>(w64 * (w64 / 100)) * atk_speed;
  atk_damage = Saturated(atk_damage + atk_damage * c);
  melee_atk_damage = Saturated(melee_atk_damage + melee_atk_damage * c);
  // a is a whole number of 1/4000ths: counting in those keeps the floor exact, so a growth of
  // 1.2 x 5 gives 6 rather than the 5 that 0.02 in binary would floor to.
  const int64_t a_4000 = w <= 60 ? 80 : 80 + 10 * (w64 - 60);
  // At wave 50 this is 80 x 50 x 1 x resistance / 4000, which is the resistance itself, so it
  // doubles.
  const int64_t growth = FloorDiv(
      SaturatedProduct(SaturatedProduct(a_4000, w64 * (w64 / 50)), projectile_resistance), 4000);
  projectile_resistance = static_cast<int>(
      std::clamp<int64_t>(projectile_resistance + growth, std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max()));
}

void EnemyStats::set_cold_multiplier(float value) {
  _cold_multiplier = value;
  // Opacity runs opposite to the factor: a warm enemy at 1 asks for 0, a frozen one at 0 asks for
  // 1.
  if (IceController* ice = _iceController.get()) ice->SetOpacity(1 - value);
}

void EnemyStats::RemoveHP(float damage) {
  // An undefined amount (a blast share of 0 / 0) hurts nothing rather than making the health
  // undefined, which no later hit or breaker could bring to 0.
  if (std::isnan(damage)) damage = 0;
  // Set from the size at creation, not the current one, so quick hits in a row do not add up to an
  // ever larger enemy.
  transform().SetLocalScale(_initialSize * 1.1f);
  PlayerStats* player = player_stats.get();

  if (player && player->cold_lvl >= 1) {
    const float cold = cold_multiplier();
    // Each hit takes 0.01 per cold level, so level 3 goes from 1 to 0.97. Without freezer the
    // cooling stops once the factor is down to 0.2; with it the factor can reach 0, which opens
    // the instant kill below.
    if ((cold > 0.2f && !player->freezer) || (cold > 0 && player->freezer))
      set_cold_multiplier(cold - 0.01f * static_cast<float>(player->cold_lvl));
    // The kill is a nested hit for more than the health left. This outer call then carries on with
    // its own damage, and the flag in CheckHP keeps the death from running twice.
    if (cold_multiplier() <= 0 && Random::Range(0, 100) == 0) RemoveHP(hp + 1);
  }

  // Drawn before the mark is looked at, so a marked hit uses up the same random draws as an
  // unmarked one.
  const int roll = Random::Range(0, 100);
  const float chance = player ? player->critical_chance : 0;
  const float multiplier = player ? player->critical_multiplier : 1;
  bool critical = false;
  if (marked) {
    marked = false;
    critical = true;
  } else {
    // The chance is in percent: 25 wins on rolls 0 to 24.
    critical = chance > static_cast<float>(roll);
  }
  float dealt = critical ? multiplier * damage : damage;
  bool second_critical = false;
  // The second roll stands apart from the first, and the two multiply: with a multiplier of 2,
  // winning both deals four times the damage.
  if (player && player->speculator) {
    const int roll2 = Random::Range(0, 100);
    if (chance > static_cast<float>(roll2)) {
      dealt *= multiplier;
      second_critical = true;
    }
  }

  const float before = hp;
  hp -= dealt;
  // Listeners get the full damage and the health it really took: 10 dealt to an enemy with 3 left
  // reports 10 and 3, and a hit on one already at 0 or below reports 0.
  RunEvents::EnemyDamaged.Invoke(gameObject(), dealt,
                                 std::clamp(before - hp, 0.0f, std::max(before, 0.0f)));

  // Life steal counts the damage before criticals, and only while the player is below full health.
  if (player && player->hp < player->max_hp && player->life_steal > 0)
    player->hp += player->life_steal * damage;

  ShowDamageNumber(dealt, critical, second_critical);
  HPIndicator();
  // Last, because it may destroy this object, and the number above needs its position.
  CheckHP();
}

void EnemyStats::ShowDamageNumber(float dealt, bool critical, bool second_critical) {
  if (!Core::OptionFlags::DamageNumbersActivated) return;  // the player turned them off
  // Rounded to nearest, halves to even: 0.5 shows nothing, 1.5 shows 2.
  const float n = std::nearbyint(2.0f * dealt);
  // The finite test also drops damage so large that doubling it overflows to infinity.
  if (!std::isfinite(n) || n < 1) return;
  GameObject* number = gameplay::Spawn(scene(), damage_text, transform().position(), 0);
  if (!number) return;
  if (auto* text = number->GetComponentInChildren<WorldText>()) {
    if (critical) text->color = {0, 1, 1, 1};
    // Comes second so that magenta wins when both rolls were critical.
    if (second_critical) text->color = {1, 0, 1, 1};
    text->text = fmt::format("{:.0f}", n);
  }
  if (critical) number->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  const float sideways = Random::Range(-1.0f, 1.0f);
  if (auto* body = number->GetComponent<Rigidbody2D>()) {
    body->AddForce(transform().right() * sideways, ForceMode::Impulse);
    body->AddForce(transform().up() * -3.0f, ForceMode::Impulse);
  }
  scene()->Destroy(number, 0.5f);
}

void EnemyStats::HPIndicator() {
  // Alpha runs from 1.5 at full health through 1 at half to 0.5 at none, so the fade sets in below
  // half health.
  now_color = {starting_color.r, starting_color.g, starting_color.b, hp / max_hp + 0.5f};
}

void EnemyStats::CheckHP() {
  // The flag lets a death through once, though more hits can land on an enemy whose health is
  // already gone; otherwise drops, kill event and alive count would repeat.
  if (hp > 0 || !can_run_hp_check) return;
  can_run_hp_check = false;
  PlayerStats* player = player_stats.get();
  const Vec3 at = transform().position();

  if (AudioSource* sfx = sfx_source_.get()) sfx->PlayOneShot(enemy_death, 0.5f);
  if (player && player->proj_fragments > 0) {
    // The burst is one generation further than this enemy's own count, which tells chained bursts
    // apart.
    if (GameObject* burst = gameplay::Spawn(scene(), fragmenter, at, 0))
      if (auto* script = burst->GetComponent<FragmentBurst>())
        script->projectile_generation = projectile_generation + 1;
  }
  gameplay::Spawn(scene(), blood_particles, at, 0);
  const int healing_lvl = player ? player->healing_orb_lvl : 0;
  // At level 0 no number is drawn at all, unlike the soul orb below, which draws on each death and
  // at level 0 still drops on a roll of 0.
  if (healing_lvl >= 1 && Random::Range(0, 100) < healing_lvl)
    gameplay::Spawn(scene(), healing_orb, at, 0);
  const int soul_lvl = player ? player->soul_orb_level : 0;
  if (Random::Range(0, 100) < soul_lvl + 1) gameplay::Spawn(scene(), souls_orb, at, 0);
  if (auto* boss = GetComponent<SplittingBoss>()) boss->Multiply();
  if (WaveManager* waves = wave_manager.get()) waves->enemies_alive -= 1;
  RunEvents::EnemyKilled.Invoke(gameObject());
  scene()->Destroy(gameObject());
}

void EnemyStats::FixedUpdate() {
  const float step = Time::fixedDeltaTime();
  // A death in Bleed does not end the step: Plague may still hit the same enemy, which CheckHP's
  // flag allows for.
  Bleed();
  Plague();
  if (atk_speed < 0.2f) atk_speed = 0.2f;
  if (PlayerStats* player = player_stats.get(); player && player->streamer && beam_cd > 0)
    beam_cd -= step;
  LerpScale();
}

void EnemyStats::LerpScale() {
  Vec3 scale = transform().localScale();
  if (SqrDistance(scale, _initialSize) < 1e-10f) return;
  // Closes a share of the gap per step, 10% at a step of 0.02 s. That alone would never quite
  // arrive, so the next line snaps to the exact size within 0.01.
  scale = scale + (_initialSize - scale) * Clamp01(Time::fixedDeltaTime() * 5);
  if (std::sqrt(SqrDistance(scale, _initialSize)) <= 0.01f) scale = _initialSize;
  transform().SetLocalScale(scale);
}

void EnemyStats::BeamCooldown() {
  if (beam_cd > 0) beam_cd -= Time::fixedDeltaTime();
}

void EnemyStats::Bleed() {
  if (bleed_amount <= 0) return;
  // The wait restarts after each hit and is shorter for a bloody mage. It counts down only while
  // there is bleeding, so a new bleed first waits out what is left.
  if (bleed_cooldown < 0) {
    RemoveHP(bleed_amount);
    PlayerStats* player = player_stats.get();
    bleed_cooldown = player && player->bloody_mage ? 0.5f : 1.0f;
  } else {
    bleed_cooldown -= Time::fixedDeltaTime();
  }
}

void EnemyStats::Plague() {
  PlayerStats* player = player_stats.get();
  if (!player || !player->plague_spreader) return;
  // Counts up rather than down: about once a second of game time it takes 1% of full health, so
  // the loss does not shrink as the enemy weakens.
  if (plague_cd >= 1) {
    RemoveHP(max_hp * 0.01f);
    plague_cd = 0;
  } else {
    plague_cd += Time::fixedDeltaTime();
  }
}

}  // namespace sw
