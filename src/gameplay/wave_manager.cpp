/*
 * Runs the cycle of waves: it buys enemies from a points budget, notices when the wave is over,
 * opens the shop and keeps the wave number guarded. StartGame raises the counter, applies the
 * upgrades and calls StartWave, which sets the budget and the "wave" state. FixedUpdate then
 * spawns, checks for the end and runs a countdown against stalled waves. CheckWaveEnd raises the
 * counter for the next wave and switches the state to "shop", where spawning rests until StartWave
 * is called again. An extra instance marks itself duplicate_ and stays out of all this.
 */
#include "gameplay/wave_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <random>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "input/input_manager.h"
#include "model/run_events.h"
#include "model/spawn_links.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw {

using gameplay::Live;
using gameplay::SetShown;

namespace {

// One spawn group: from which wave it buys, the chance draw that gates it (a uniform integer in
// [0, chance) must be 1; 0 means no draw), its templates by band and its price.
struct Band {
  // The band holds from this wave until the next band's from_wave.
  int from_wave;
  // A pointer to member, so the table can be constant while the template itself is read from the
  // manager at spawn time.
  GameObject* WaveManager::*monster;
};
struct SpawnGroup {
  int min_wave;
  int chance;
  Band bands[4];
  // Groups with three bands leave the fourth entry empty, so a search must stop at this count.
  int band_count;
  int cost;
};

// GenerateWave walks the groups in this order and draws random numbers on the way, so reordering
// them changes what a seeded run spawns.
constexpr SpawnGroup kGroups[] = {
    {1,
     0,
     {{1, &WaveManager::weak_ranged},
      {30, &WaveManager::weak_ranged_plus},
      {60, &WaveManager::weak_ranged_plus_plus},
      {90, &WaveManager::weak_ranged_end}},
     4,
     5},
    {6,
     0,
     {{6, &WaveManager::medium_ranged},
      {35, &WaveManager::medium_ranged_plus},
      {65, &WaveManager::medium_ranged_plus_plus}},
     3,
     19},
    {11,
     3,
     {{11, &WaveManager::weak_ranged},
      {40, &WaveManager::weak_ranged_plus},
      {70, &WaveManager::weak_ranged_plus_plus}},
     3,
     39},
    {16,
     0,
     {{16, &WaveManager::cannon},
      {45, &WaveManager::cannon_plus},
      {75, &WaveManager::cannon_plus_plus}},
     3,
     65},
    {21,
     0,
     {{21, &WaveManager::strong_ranged},
      {50, &WaveManager::strong_ranged_plus},
      {80, &WaveManager::strong_ranged_plus_plus}},
     3,
     97},
    {26,
     4,
     {{26, &WaveManager::strong_ranged},
      {55, &WaveManager::strong_ranged_plus},
      {85, &WaveManager::strong_ranged_plus_plus}},
     3,
     195},
};

// The last band already reached wins, which needs the bands in ascending order of from_wave. In
// the first group wave 45 has passed 1 and 30 but not 60, so it gets weak_ranged_plus.
GameObject* WaveManager::*BandOf(const SpawnGroup& group, int wave) {
  GameObject* WaveManager::*chosen = group.bands[0].monster;
  for (int i = 0; i < group.band_count; ++i)
    if (wave >= group.bands[i].from_wave) chosen = group.bands[i].monster;
  return chosen;
}

int32_t NewMask(const void* self) {
  // Not the game's random source: the mask must not shift the seeded sequence of draws.
  try {
    std::random_device device;
    return static_cast<int32_t>(device());
  } catch (const std::exception&) {
    // No system entropy: the clock and the address still differ from run to run.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<int32_t>(static_cast<uint64_t>(ticks) ^ reinterpret_cast<uintptr_t>(self));
  }
}

}  // namespace

void WaveManager::Awake() {
  // Live also reads an instance that is being destroyed as absent, so a new manager can take its
  // place.
  WaveManager* current = Live(Instance);
  if (!current) {
    Instance = this;
  } else if (current != this) {
    // Destruction is only requested here, so the flag keeps this copy's other callbacks from
    // acting in the meantime.
    duplicate_ = true;
    scene()->Destroy(gameObject());
    return;
  }
  wave_mask_ = NewMask(this);
  // Needs the mask first; from here on the guarded copy matches the counter, and the first check
  // passes.
  wave_guarded_ = wave_number ^ wave_mask_;
}

void WaveManager::OnEnable() {
  if (duplicate_) return;
  InputManager::Pause.Add(this, &WaveManager::OnPause);
}

void WaveManager::OnDisable() {
  InputManager::Pause.Remove(this, &WaveManager::OnPause);
}

void WaveManager::OnDestroy() {
  InputManager::Pause.Remove(this, &WaveManager::OnPause);
  Log::Info("test");
}

void WaveManager::Start() {
  if (duplicate_) return;
  // Holds the game at time scale 0 until StartWave sets it back to 1.
  PauseGame();
  shop_manager = gameplay::FindByTag<ShopLink>(scene(), "ShopManager");
  audio_source = gameplay::FindByName<AudioSource>(scene(), "SFX");
  players_stats = gameplay::FindByName<PlayerStats>(scene(), "Player");
  progression_manager = gameplay::FindByName<ProgresisonManager>(scene(), "ProgressionManager");
  RandomMusic();
}

void WaveManager::StartGame() {
  if (duplicate_ || run_stopped_) return;
  PlayerStats* player = Live(players_stats);
  if (player) {
    if (!player->HasSelectedStaff()) player->SelectStaffWithIndex(0);
    if (!player->HasSelectedHat()) player->SelectHatWithIndex(0);
  }
  // Must come before the raise: SetWaveCounter rewrites the guarded copy too and would hide a
  // mismatch.
  if (!GuardBeforeRaise()) return;
  SetWaveCounter(wave_number + 1);
  if (ui::Text* t = wave_number_text.get()) t->text = std::to_string(wave_number);
  PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
  // Taken after the staff and hat are chosen, because ApplyUpgradeLvl starts from this value and
  // StartWave restores the attack speed from it.
  if (controller) controller->atk_speed_before = player->atk_speed;
  ApplyUpgradeLvl();
  if (before_first_wave) before_first_wave();
  StartWave();
  if (AudioSource* music = music_source.get()) {
    music->Stop();
    music->clip = music_easy;
    music->Play();
  }
}

// Adds the permanent upgrade levels to the player's current stats. A second call would stack most
// of them again, so it belongs to the start of a run.
void WaveManager::ApplyUpgradeLvl() {
  PlayerStats* s = Live(players_stats);
  if (!s) return;
  PlayerController* controller = s->GetComponent<PlayerController>();
  // Without the progression component every level counts as 0.
  ProgresisonManager* p = progression_manager.get();
  const int atk_lvl = p ? p->atk_lvl : 0;
  const int atk_speed_lvl = p ? p->atk_speed_lvl : 0;
  const int armor_lvl = p ? p->armor_lvl : 0;
  const int hp_lvl = p ? p->hp_lvl : 0;
  const int speed_lvl = p ? p->speed_lvl : 0;
  const int stability_lvl = p ? p->stability_lvl : 0;
  const int soul_orb_lvl = p ? p->soul_orb_lvl : 0;
  const int crit_lvl = p ? p->crit_lvl : 0;

  // Integer division: two levels are needed for each point, so level 3 gives 1 and level 1 gives
  // nothing.
  s->atk_damage += static_cast<float>(atk_lvl / 2);
  if (controller) s->atk_speed = controller->atk_speed_before;
  // Takes five percent off per level: 0.5 at level 4 becomes 0.4. The result is stored back as the
  // value StartWave restores.
  s->atk_speed = s->atk_speed + s->atk_speed * -0.05f * static_cast<float>(atk_speed_lvl);
  if (controller) controller->atk_speed_before = s->atk_speed;
  s->armor += static_cast<float>(armor_lvl);
  s->max_hp = s->max_hp + 5.0f * static_cast<float>(hp_lvl);
  // Follows the raise of max_hp, so the run starts with full health including the bonus.
  s->hp = s->max_hp;
  s->speed = s->speed + s->speed * 0.1f * static_cast<float>(speed_lvl);
  s->proj_hits += stability_lvl;
  s->soul_orb_level += soul_orb_lvl;
  s->critical_chance += 2.0f * static_cast<float>(crit_lvl);
}

void WaveManager::StartWave() {
  if (duplicate_) return;
  state = "wave";
  debug_countdown2 = 45;
  // Leftover enemies are removed without counting as kills, so the counter is reset by hand on the
  // next line.
  for (GameObject* enemy : scene()->FindGameObjectsWithTag("Enemy")) scene()->Destroy(enemy);
  enemies_alive = 0;
  Time::SetTimeScale(1);

  PlayerStats* player = Live(players_stats);
  // Computed wide: the budget saturates instead of overflowing on absurd wave numbers.
  int64_t points = static_cast<int64_t>(wave_number) * wave_number + 10;
  if (player && player->hat == 4) points *= 2;
  wave_points = static_cast<int>(std::clamp<int64_t>(points, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  RunEvents::WaveStarted.Invoke(wave_number, wave_points);

  ReviveCooldown();
  if (player) {
    // Drops whatever changed the attack speed during the previous wave.
    if (PlayerController* controller = player->GetComponent<PlayerController>())
      player->atk_speed = controller->atk_speed_before;
    if (player->desperate) player->hp = player->max_hp;
  }
  if (AudioSource* music = music_source.get()) {
    if (const ui::Slider* slider = music_volume.get()) music->volume = slider->value();
    // can_change_music makes the switch to the hard track happen once, not at each wave after 30.
    if (wave_number > 30 && can_change_music) {
      music->Stop();
      music->clip = music_hard;
      music->Play();
      can_change_music = false;
    }
  }
}

void WaveManager::PauseGame() {
  paused = true;
  Time::SetTimeScale(0);
  SetShown(pause_screen, true);
}

void WaveManager::UnpauseGame() {
  paused = false;
  Time::SetTimeScale(1);
  SetShown(pause_screen, false);
}

void WaveManager::OnPause() {
  // Unscaled time, because the scaled clock stands still while the game is paused.
  const double now = Time::unscaledTime();
  if (now < pauseTime) return;
  // Taken before the checks below, so a refused press also starts the 0.1 s lock-out.
  pauseTime = static_cast<float>(now + 0.1);
  // No pausing before the first wave, in the shop or without a living mage. In the shop, unpausing
  // would set the time scale to 1 behind the open panel.
  if (wave_number <= 0 || ShopLink::OnScreen || !Live(players_stats)) return;
  if (paused) {
    UnpauseGame();
    SetShown(options_screen, false);
  } else {
    PauseGame();
    SetShown(options_screen, true);
  }
}

// Only closes the pause, never opens it, and does not touch the lock-out of OnPause.
void WaveManager::OnBack() {
  if (wave_number <= 0 || ShopLink::OnScreen || !Live(players_stats)) return;
  if (!paused) return;
  UnpauseGame();
  SetShown(options_screen, false);
}

void WaveManager::SetWave(int wave) {
  SetWaveCounter(wave);
}

// Writes the counter and its masked copy together; setting wave_number alone makes the next guard
// check fail. With mask 12, wave 5 is kept as 9, and 9 ^ 12 gives 5 again.
void WaveManager::SetWaveCounter(int wave) {
  wave_number = wave;
  wave_guarded_ = wave ^ wave_mask_;
}

// Compares the counter with its masked copy. On a mismatch it restores the number from the copy,
// reports the event and returns false, leaving the consequences to the caller.
bool WaveManager::GuardWaveCounter() {
  const int trusted = wave_guarded_ ^ wave_mask_;
  if (wave_number == trusted) return true;
  Log::Warning(fmt::format(
      "The wave counter was changed behind the game's back ({0} instead of {1}): the run ends",
      wave_number, trusted));
  wave_number = trusted;
  RunEvents::Tampered.Invoke();
  return false;
}

bool WaveManager::GuardBeforeRaise() {
  if (GuardWaveCounter()) return true;
  // The run ends as a game over: the mage's next health check runs the game-over sequence.
  run_stopped_ = true;
  if (PlayerStats* player = Live(players_stats)) player->KillSelf();
  return false;
}

void WaveManager::FixedUpdate() {
  if (duplicate_) return;
  if (state == "wave" && !run_stopped_) {
    // Spawning comes before the end check, so enemies bought in this step are already counted when
    // the wave is tested for its end.
    GenerateWave();
    CheckWaveEnd();
    WaveDebbuger();
  }
  GameObject* bar = boss_ui.get();
  GameObject* boss = Live(boss_obj);
  EnemyStats* boss_stats = boss ? boss->GetComponent<EnemyStats>() : nullptr;
  // Runs outside the wave state as well, so the bar also disappears when the boss is gone.
  if (bar && bar->activeSelf() && boss_stats) {
    if (ui::Slider* slider = boss_hp_ui.get()) {
      slider->maxValue = boss_stats->max_hp;
      slider->SetValue(boss_stats->hp);
    }
  } else {
    SetShown(boss_ui, false);
  }
}

void WaveManager::GenerateWave() {
  // A daily run's waves draw from the day's sequence of this wave.
  Random::Side side(Random::Stream::Waves, wave_number);
  // The boss takes the whole budget, so this runs once and no ordinary group is bought in wave 60.
  if (wave_number == 60 && wave_points >= 1) {
    const bool first = Random::Range(0, 2) == 0;
    SpawnMonster(first ? boss_1 : boss_2);
    wave_points = 0;
    enemies_alive += 1;
    // A lone boss falls under the few-enemies rule of WaveDebbuger, which would otherwise kill it
    // after the usual countdown.
    debug_countdown2 = 3000;
    InvokeBoss(first ? "Sarbknathus" : "Alopepetciamus");
  }
  if (wave_points < 1) return;
  if (generation_cooldown > 0) {
    generation_cooldown -= Time::fixedDeltaTime();
    return;
  }
  if (wave_number >= 1) {
    // Each round buys one enemy from every group that is open and passes its draw, without
    // checking the price against the rest of the budget, which may end below zero. Wave 1 has 11
    // points: they go 11, 6, 1, -4, which makes three enemies.
    for (const SpawnGroup& group : kGroups) {
      if (wave_number < group.min_wave) continue;
      if (group.chance > 0 && Random::Range(0, group.chance) != 1) continue;
      SpawnMonster(this->*BandOf(group, wave_number));
      wave_points -= group.cost;
      enemies_alive += 1;
    }
  }
  // Leaves 0.6 to 1 second between rounds.
  generation_cooldown = 0.8f + Random::Range(-0.2f, 0.2f);
}

void WaveManager::SpawnMonster(GameObject* monster) {
  const float x = Random::Range(-7.5f, 7.5f);
  // Above the 5.2 upper bound of the arena that RangedBehavior checks, so enemies come down into
  // view.
  const float y = Random::Range(5.5f, 6.3f);
  if (GameObject* copy = scene()->Instantiate(monster, Vec3{x, y, 0}, 0))
    RunEvents::EnemySpawned.Invoke(copy);
}

void WaveManager::InvokeBoss(const std::string& boss_name) {
  // Finds the boss by tag, which relies on SpawnMonster having just placed it and on StartWave
  // having cleared earlier enemies.
  GameObject* boss = scene()->FindWithTag("Enemy");
  boss_obj = boss;
  EnemyStats* stats = boss ? boss->GetComponent<EnemyStats>() : nullptr;
  if (ui::Slider* slider = boss_hp_ui.get(); slider && stats) {
    slider->maxValue = stats->max_hp;
    slider->SetValue(stats->hp);
  }
  SetShown(boss_ui, true);
  if (ui::Text* t = boss_name_ui.get()) t->text = boss_name;
}

void WaveManager::CheckWaveEnd() {
  // The wave is over when the budget is spent and no enemy is counted alive; wave 0 is the time
  // before the first start.
  if (enemies_alive > 0 || wave_points > 0 || wave_number == 0) return;
  if (!GuardBeforeRaise()) return;
  // Written before the raise, so the text still shows the finished wave while the shop is open.
  if (ui::Text* t = wave_number_text.get()) t->text = std::to_string(wave_number);
  SetWaveCounter(wave_number + 1);
  AudioSource* music = music_source.get();
  if (const ui::Slider* slider = music_volume.get(); music && slider)
    music->volume = slider->value() * 0.25f;
  state = "shop";
  PlayerStats* player = Live(players_stats);
  if (player) {
    player->max_hp += 2;
    player->hp += 2;
  }
  // Stays at 0 through the shop; the next StartWave sets it back to 1.
  Time::SetTimeScale(0);
  ClearProjectiles();
  // The counter already names the next wave, hence the minus one.
  RunEvents::WaveEnded.Invoke(wave_number - 1);
  if (ShopLink* shop = shop_manager.get()) shop->StartShop();
  if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(end_wave_audio, 0.3f);
  SetShown(shop_audio, true);
  if (auto* controller = gameplay::FindByTag<PlayerController>(scene(), "Player"))
    SetShown(controller->walk_audio, false);
}

// Keeps a wave from hanging on a few enemies that never die. The countdown only runs while few are
// left; it holds its value, without resetting, when there are more.
void WaveManager::WaveDebbuger() {
  const float step = Time::fixedDeltaTime();
  if (enemies_alive <= 2) {
    if (debug_countdown2 < 0) {
      Log::Info("Less than 3");
      KillEveryEnemy();
      debug_countdown2 = 45;
    } else {
      debug_countdown2 -= step;
    }
  }
  // From wave 41 this second rule allows up to five enemies. With two or fewer alive both rules
  // count down in the same step, so 45 lasts 22.5 seconds.
  if (enemies_alive <= 5 && wave_number >= 41) {
    if (debug_countdown2 < 0) {
      KillEveryEnemy();
      debug_countdown2 = 45;
    } else {
      debug_countdown2 -= step;
    }
  }
}

void WaveManager::KillEveryEnemy() {
  for (GameObject* enemy : scene()->FindGameObjectsWithTag("Enemy")) {
    EnemyStats* stats = enemy->GetComponent<EnemyStats>();
    if (!stats) continue;
    stats->wave_manager = this;
    // One point more than its health, dealt as damage instead of destroying the object.
    stats->RemoveHP(stats->hp + 1);
  }
}

void WaveManager::ClearProjectiles() {
  for (const char* tag : {"ProjectileEnemy", "Projectile", "BlackHole"})
    for (GameObject* g : scene()->FindGameObjectsWithTag(tag)) scene()->Destroy(g);
}

void WaveManager::RandomMusic() {
  // The upper bound is exclusive, so n runs from 0 to 3 and fits the table. Drawing a pair keeps
  // the easy and hard tracks matched.
  const int n = Random::Range(0, 4);
  Log::Info("Music Chosen: " + std::to_string(n));
  const AudioClip* pairs[4][2] = {{music_1_easy, music_1_hard},
                                  {music_2_easy, music_2_hard},
                                  {music_3_easy, music_3_hard},
                                  {music_4_easy, music_4_hard}};
  music_easy = pairs[n][0];
  music_hard = pairs[n][1];
}

void WaveManager::ReviveCooldown() {
  PlayerStats* player = Live(players_stats);
  // The cooldown stands still while a revive is in stock.
  if (!player || !player->avenger || player->revive_count > 0) return;
  // Counted in waves, as StartWave calls this once: from 5, five waves bring it to 0 and the sixth
  // grants the revive.
  if (player->revive_cd > 0) {
    player->revive_cd -= 1;
  } else if (player->revive_cd == 0) {
    player->revive_count += 1;
    player->revive_cd = 5;
  }
}

}  // namespace sw
