/*
 * Assembles the game scene from builders that share one SceneContext. The outer BuildSampleScene
 * gets the tuning and passes it to the inner one, which runs the builders in a fixed order and
 * ends with Connect, where parts made at different times are joined. Settings are read during the
 * build, so they must be set before it. A failure in the outer call is logged and kept for
 * SampleSceneError.
 */
#include "game/sample_scene.h"

#include "game/cheat_codes.h"
#include "game/comfort.h"
#include "game/menu_builders.h"
#include "game/options.h"
#include "game/physics_setup.h"
#include "game/scene_builders.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "items/shop_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "progression/progresison_manager.h"

namespace sw::game {
namespace {

SampleSceneSettings& Settings() {
  static SampleSceneSettings settings;
  return settings;
}

std::string& LastError() {
  static std::string error;
  return error;
}

AudioSource* Source(Scene& s, const char* name, AudioBus bus) {
  auto* source = s.CreateObject(name)->AddComponent<AudioSource>();
  source->bus = bus;
  return source;
}

// What the builders made that other builders' components read.
void Connect(SceneContext& ctx) {
  // Runs after the builders because the managers are made before the player, the pause screen and
  // the options exist. Options may be null; the wave manager and player stats are used unchecked
  // and must have been built.
  WaveManager* waves = ctx.wave_manager;
  if (ctx.options) {
    waves->music_volume = ctx.options->music_volume;
    waves->options_screen = ctx.options->gameObject();
  }
  waves->pause_screen = ctx.pause_screen;
  ctx.player_stats->wave_manager = waves;
  ctx.player_stats->shop_manager = ctx.shop_manager;
  ctx.player_stats->progression_manager = ctx.progression_manager;
  ctx.player_stats->invulnerable = Settings().invulnerable;
  // The progress word unlocks and raises what these two hold.
  if (GameObject* cheats = ctx.scene.Find("CheatCodes"))
    if (auto* codes = cheats->GetComponent<CheatCodes>()) {
      // Found by the object name BuildManagers gave it; if the two names differ, these fields stay
      // unset and nothing reports it.
      codes->_pStats = ctx.player_stats;
      codes->_pManager = ctx.progression_manager;
    }
}

}  // namespace

void SetSampleSceneSettings(const SampleSceneSettings& settings) {
  Settings() = settings;
}

const SampleSceneSettings& GetSampleSceneSettings() {
  return Settings();
}

// A failed load is kept as well, so later builds report the same error until the program restarts.
const TuningLoad& SceneTuning() {
  static const TuningLoad load = LoadTuning(DefaultTuningPath());
  return load;
}

// Must precede BuildManagers, which hands the music source and the shop's audio object to the wave
// manager.
void BuildAudio(SceneContext& ctx) {
  Scene& s = ctx.scene;
  ctx.sfx = Source(s, "SFX", AudioBus::Sfx);
  ctx.music = Source(s, "Music", AudioBus::Music);
  ctx.music->loop = true;
  // The night's hum under everything; its own source, so the options can set it apart.
  ctx.ambient = Source(s, "Ambient", AudioBus::Sfx);
  ctx.ambient->clip = SoundBank::Get("AmbientNightSfx");
  ctx.ambient->loop = true;
  ctx.ambient->playOnAwake = true;
  ctx.ambient->volume = 0.35f;
  // Shown while the shop is open: a quiet bed under the music turned down to a quarter.
  GameObject* shop_audio = s.CreateObject("ShopAudio");
  ctx.shop_music = shop_audio->AddComponent<AudioSource>();
  ctx.shop_music->bus = AudioBus::Music;
  ctx.shop_music->clip = SoundBank::Get("AmbientNightSfx");
  ctx.shop_music->loop = true;
  ctx.shop_music->playOnAwake = true;
  ctx.shop_music->volume = 0.6f;
  // Starts hidden because no shop is open yet; the wave manager receives this object, not its
  // source, as shop_audio.
  shop_audio->SetActive(false);
}

void BuildManagers(SceneContext& ctx) {
  Scene& s = ctx.scene;
  GameObject* waves = s.CreateObject("WaveManager");
  waves->SetTag("WaveManager");
  WaveManager* w = ctx.wave_manager = waves->AddComponent<WaveManager>();
  w->end_wave_audio = SoundBank::Get("EndWaveSfx");
  w->buy_card_audio = SoundBank::Get("BuyCardSfx");
  w->shop_audio = ctx.shop_music->gameObject();
  w->music_source = ctx.music;
  w->music_1_easy = SoundBank::Get("Music1Easy");
  w->music_1_hard = SoundBank::Get("Music1Hard");
  w->music_2_easy = SoundBank::Get("Music2Easy");
  w->music_2_hard = SoundBank::Get("Music2Hard");
  w->music_3_easy = SoundBank::Get("Music3Easy");
  w->music_3_hard = SoundBank::Get("Music3Hard");
  w->music_4_easy = SoundBank::Get("Music4Easy");
  w->music_4_hard = SoundBank::Get("Music4Hard");

  GameObject* shop = s.CreateObject("ShopManager");
  shop->SetTag("ShopManager");
  ShopManager* sm = ctx.shop_manager = shop->AddComponent<ShopManager>();
  sm->normal_chance = ctx.tuning.shop.normal_chance;
  sm->rare_chance = ctx.tuning.shop.rare_chance;
  sm->epic_chance = ctx.tuning.shop.epic_chance;

  auto* progression = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
  progression->base_price = ctx.tuning.upgrade_base_price;
  ctx.progression_manager = progression;

  s.CreateObject("CheatCodes")->AddComponent<CheatCodes>();
}

bool BuildSampleScene(Scene& s, const Tuning& tuning, std::string& error) {
  SetUpPhysicsLayers();
  // The context refers to the caller's tuning and ends with this call, so a component may keep the
  // scene objects it lists but not the context itself.
  SceneContext ctx{s, tuning};
  // The input manager comes first: creating it clears the input events others subscribe to.
  s.CreateObject("InputManager")->AddComponent<InputManager>()->use_stored_bindings =
      !GetSampleSceneSettings().shipped_controls;
  ctx.event_system = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  auto* camera = s.CreateObject("Main Camera")->AddComponent<Camera>();
  camera->orthographicSize = tuning.arena.orthographic_size;
  camera->backgroundColor = {0.02f, 0.02f, 0.07f, 1};
  BuildAudio(ctx);
  BuildManagers(ctx);
  BuildWorld(ctx);
  BuildPlayer(ctx);
  BuildEffectTemplates(ctx);
  BuildShotTemplates(ctx);
  BuildEnemyTemplates(ctx);
  // Needs the shot templates above, and is the one step whose failure ends the build early.
  if (!BuildItems(ctx, error)) return false;
  BuildCanvases(ctx);
  BuildHud(ctx);
  BuildShopScreen(ctx);
  BuildPauseScreen(ctx);
  BuildStartScreen(ctx);
  BuildGameOverScreen(ctx);
  // The menus around a run (they wire the buttons of the screens above).
  BuildUpgradesScreen(ctx);
  // Placed after the pause and start screens, whose options buttons it wires, and before Connect,
  // which reads ctx.options.
  BuildOptionsScreen(ctx);
  BuildEncyclopediaScreen(ctx);
  BuildLeaderboardScreen(ctx);
  BuildComfort(ctx);
  Connect(ctx);
  return true;
}

void BuildSampleScene(Scene& s) {
  LastError().clear();
  const TuningLoad& load = SceneTuning();
  std::string error = load.error;
  // Both failures meet below: a bad load stops before tuning is dereferenced and leaves load.error
  // as the reason, while bad item data supplies its own through the same string.
  if (load.ok() && BuildSampleScene(s, *load.tuning, error)) return;
  // The program says it on standard error in a line of its own (SampleSceneError); the log file
  // and the sinks still get it here.
  const bool echo = Log::Echo();
  Log::SetEcho(false);
  Log::Error(error);
  // Puts back the saved value rather than true, since echo may have been off already.
  Log::SetEcho(echo);
  LastError() = error;
}

// Refers to the stored string, which the next build overwrites; copy it to keep it.
const std::string& SampleSceneError() {
  return LastError();
}

}  // namespace sw::game
