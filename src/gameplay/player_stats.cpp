/*
 * Keeps the mage's health and timed effects running on two clocks. FixedUpdate advances the hit
 * window, regeneration, shield, rage and aura by the fixed step, while Update calls CheckHP, which
 * shows hp and acts when it reaches zero. TakeDamage and KillSelf only lower hp, so a revive or
 * the end of the run waits for the next CheckHP. The timers are plain members shared by these
 * paths: a hit or a shield break rewinds them and FixedUpdate moves them on again.
 */
#include "gameplay/player_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "model/run_events.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw {

using Core::Management::SaveManager;
using gameplay::Live;
using gameplay::SetShown;

namespace {

// Rounded to nearest, halves to even, as the health count shows it.
std::string Rounded(float v) {
  // Health of 0.4 is shown as 0 although CheckHP still counts the mage as alive.
  return fmt::format("{:.0f}", std::nearbyint(v));
}

void Tint(const Ref<SpriteRenderer>& sprite, Color c) {
  if (SpriteRenderer* s = sprite.get()) s->color = c;
}

}  // namespace

// Selecting index 0 comes last and, for unlocked items, overwrites atk_speed, jump_number, armor
// and speed, so values set earlier do not survive.
void PlayerStats::Start() {
  Log::Info(fmt::format("Hat = {0}; Staff {1}", "False", "False"));
  isAlive = true;
  hp = max_hp;
  SetShown(buy_hat_button, false);
  SetShown(buy_staff_button, false);
  StaffAndHatStartUp();
}

// A gnome dodge only zeroes the damage: the sound, the new window and the faded tint still follow,
// but no damage event is sent.
void PlayerStats::TakeDamage(float dmg) {
  if (invulnerable || i_window_timer < i_window) return;
  if (gnome && Random::Range(0, 100) < 33) dmg = 0;
  if (AudioSource* source = audio_source.get()) source->PlayOneShot(hurt_audio, 0.2f);
  i_window_timer = 0;
  const float before = hp;
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  // The event reports the health really lost: 10 hp hit for 25 reports 10.
  hp = std::clamp(hp - dmg, 0.0f, std::max(max_hp, 0.0f));
  if (hp < before) RunEvents::MageDamaged.Invoke(before - hp, hp);
  Tint(player_graph, {1, 1, 1, 0.5f});
}

// Clearing revive_count first makes CheckHP go on to GameOver. The event must carry the remaining
// hp before it is zeroed.
void PlayerStats::KillSelf() {
  revive_count = 0;
  RunEvents::MageHitBy.Invoke("gave_up");
  if (hp > 0) RunEvents::MageDamaged.Invoke(hp, 0);
  hp = 0;
}

void PlayerStats::SetMaxHP(int val) {
  max_hp = static_cast<float>(val);
  hp = static_cast<float>(val);
}

void PlayerStats::SetFragmentation(int val) {
  proj_fragments = static_cast<float>(val);
}

void PlayerStats::SetAtkSpeed(float val) {
  atk_speed = val;
}

void PlayerStats::SetDamage(float val) {
  atk_damage = val;
}

void PlayerStats::BreakShield(float i_window_timer_after) {
  shield_up = false;
  i_window_timer = i_window_timer_after;
  // The wait shrinks with the level: 16 seconds at level 1, 8 at level 2, 4 at level 4.
  shield_cooldown = shield_lvl > 0 ? 16.0f / static_cast<float>(shield_lvl)
                                   : std::numeric_limits<float>::infinity();
  Tint(shield_sprite, {1, 1, 1, 0});
  if (AudioSource* source = audio_source.get()) source->PlayOneShot(shield_break_audio, 0.4f);
  if (!protector) return;
  // The ring: 30 of the current shots, every 12 degrees from -180.
  PlayerController* controller = GetComponent<PlayerController>();
  GameObject* shot = controller ? controller->projectile : nullptr;
  const Vec3 at = transform().position();
  const float facing = transform().rotation();
  for (int i = 0; i < 30; ++i) {
    GameObject* copy = gameplay::Spawn(scene(), shot, at, facing);
    if (!copy) break;
    // The offset is added to the copy's own rotation. It runs from -180 to 168, stopping one step
    // short of 180 so that no two shots overlap.
    copy->transform().SetRotation(copy->transform().rotation() + static_cast<float>(-180 + 12 * i));
    copy->transform().SetLocalScale(copy->transform().localScale() * proj_size);
  }
}

void PlayerStats::FixedUpdate() {
  const float step = Time::fixedDeltaTime();

  // The timer stops just past i_window, and the normal tint returns there.
  if (i_window_timer > i_window)
    Tint(player_graph, Color::White());
  else
    i_window_timer += step;

  // The ticker keeps growing at full health, so the first heal after a loss can come on the very
  // next step.
  if (regen_ticker >= 1 && hp < max_hp) {
    // A count below zero (bookkeeping gone wrong) means no enemy, not negative healing.
    const int alive = std::max(0, wave_manager ? wave_manager->enemies_alive : 0);
    // The heal is a percentage of max_hp that grows with living enemies: hp_regen 3 with 10
    // enemies gives 1 percent, or 1 hp of 100. CheckHP trims an overshoot.
    hp += max_hp * (hp_regen / 30.0f * static_cast<float>(alive)) / 100.0f;
    regen_ticker = 0;
  } else {
    regen_ticker += step;
  }

  // The cooldown starts at 0, so the shield rises on the first step after level 1 is gained.
  if (shield_lvl >= 1) {
    if (shield_cooldown <= 0 && !shield_up) {
      shield_up = true;
      Tint(shield_sprite, {0.5f, 0.95f, 1, 0.12f});
      if (AudioSource* source = audio_source.get()) source->PlayOneShot(shield_begin_audio, 0.5f);
    } else {
      shield_cooldown -= step;
    }
  }

  Rage();

  // The limits are reapplied each step because other code writes these fields directly.
  if (armor >= 90) armor = 90;
  if (atk_speed < 0.1f) atk_speed = 0.1f;

  if (white_dwarf && black_hole_cooldown >= 0) black_hole_cooldown -= step;

  if (burning_man) BurningAura();
}

// Recomputed from the base values, so the bonus never accumulates. With max_hp 100, hp 25,
// atk_damage 10 and rage_lvl 2, f is 0.5 and rage_damage is 5. When max_hp and hp are both 0, hp
// is not below half and the division is skipped.
void PlayerStats::Rage() {
  const float half = 0.5f * max_hp;
  if (rage_lvl >= 1 && hp < half) {
    const float f = (half - hp) / half;
    rage_damage = atk_damage * f * static_cast<float>(rage_lvl) * 0.5f;
    rage_body_damage = body_damage * f * static_cast<float>(rage_lvl) * 0.5f;
  } else {
    rage_damage = 0;
    rage_body_damage = 0;
  }
}

void PlayerStats::BurningAura() {
  if (burning_cd > 0) {
    burning_cd -= Time::fixedDeltaTime();
    return;
  }
  const Vec2 at = transform().position().xy();
  for (Collider2D* c : scene()->physics().OverlapCircleAll(at, 2.2f, 1u)) {
    GameObject* g = c->gameObject();
    if (g->isDestroying() || !g->CompareTag("Enemy")) continue;
    if (auto* enemy = g->GetComponentInParent<EnemyStats>()) enemy->RemoveHP(body_damage);
  }
  if (GameObject* effect = burning_effect.get())
    if (auto* particles = effect->GetComponentInChildren<ParticleSystem>(true)) particles->Play();
  // The wait restarts even when no enemy was in range.
  burning_cd = 2;
}

void PlayerStats::Update() {
  CheckHP();
}

void PlayerStats::CheckHP() {
  if (hp > max_hp) hp = max_hp;
  if (!isAlive) return;
  if (ui::Slider* bar = hp_bar.get()) {
    bar->maxValue = max_hp;
    bar->SetValue(hp);
  }
  if (ui::Text* count = hp_count.get()) count->text = Rounded(hp) + "/" + Rounded(max_hp);
  if (hp > 0) return;

  if (revive_count > 0) {
    revive_count -= 1;
    // The bar shows the restored half on the next frame, since it was refreshed above.
    hp = max_hp * 0.5f;
    for (GameObject* g : scene()->FindGameObjectsWithTag("Enemy")) {
      auto* enemy = g->GetComponent<EnemyStats>();
      if (!enemy) continue;
      if (Random::Range(0, 2) == 1) enemy->RemoveHP(enemy->hp + 1);
    }
    return;
  }
  GameOver();
}

void PlayerStats::GameOver() {
  Log::Info("Game Over");
  // Without the progression component there is no counter to save: the stored one stays.
  if (ProgresisonManager* progression = progression_manager.get())
    SaveManager::SetValue("soul_orbs", static_cast<std::int32_t>(progression->soul_orbs));
  // Stops CheckHP from starting this sequence a second time.
  isAlive = false;
  SetShown(EndGame, true);
  WaveManager* waves = wave_manager.get();
  if (waves)
    if (AudioSource* music = waves->music_source.get()) music->volume = 0;
  if (AudioSource* source = audio_source.get()) source->PlayOneShot(game_over_sound, 0.8f);
  if (waves) waves->GuardWaveCounter();
  SetShown(Loading, false);
  SetShown(CouldNotLoad, false);
  SetShown(Scoreboard, true);
  const int wave = waves ? waves->wave_number : 0;
  if (ui::Text* t = highscore_text.get()) t->text = std::to_string(wave);
  RunEvents::GameOver.Invoke(wave);
  if (waves) {
    waves->PauseGame();
    // Done after PauseGame so the pause screen ends up hidden under the game-over screen.
    SetShown(waves->pause_screen, false);
  }
  scene()->Destroy(gameObject());
}

}  // namespace sw
