#include "game/app.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/content.h"
#include "game/autoplay.h"
#include "game/command_line.h"
#include "game/demo_scene.h"
#include "game/gallery_scene.h"
#include "game/interrupt.h"
#include "game/leaderboard_scene.h"
#include "game/run_recorder.h"
#include "game/run_report.h"
#include "game/sample_scene.h"
#include "gameplay/run_events.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_system.h"
#include "interface/options.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/devices/scripted_devices.h"
#include "platform/files/files.h"
#include "platform/files/output_stream.h"
#include "platform/http/http.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/video.h"
#include "platform/ui/canvas_drawer.h"
#include "progression/progresison_manager.h"
#include "progression/scoreboard_manager.h"
#include "replay/data_hash.h"
#include "replay/playback_store.h"
#include "replay/recording_files.h"
#include "replay/replay_banner.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_viewer.h"
#include "replay/session.h"
#include "replay/watch_process.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Without vsync (some drivers, virtual displays) a window would spin a core for nothing.
constexpr auto kShortestWindowFrame = std::chrono::microseconds(1000000 / 240);

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

constexpr const char* kEmptyScene = "Empty";

// Every scene --scene can open, with its builder.
const std::vector<std::pair<std::string, Engine::SceneBuilder>>& SceneTable() {
  static const std::vector<std::pair<std::string, Engine::SceneBuilder>> table = {
      {kSampleScene, static_cast<void (*)(Scene&)>(BuildSampleScene)},
      {kDemoScene, BuildDemoScene},
      {kGalleryScene, BuildGalleryScene},
      {kLeaderboardScene, BuildLeaderboardScene},
      {kEmptyScene, [](Scene&) {}},
  };
  return table;
}

bool IsScene(const std::string& name) {
  for (const auto& entry : SceneTable())
    if (entry.first == name) return true;
  return false;
}

void RegisterScenes(Engine& engine) {
  for (const auto& [name, build] : SceneTable()) engine.RegisterScene(name, build);
}

}  // namespace

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    std::cerr << "spellwave: " << parsed.error << "\n";
    return 2;
  }
  Options& o = parsed.options;
  if (o.help || o.version) {
    if (o.help)
      std::cout << UsageText();
    else
      std::cout << "spellwave " << SPELLWAVE_VERSION << "\n";
    // That text is all these do: it must have arrived.
    std::string why;
    if (files::FlushedWhole(std::cout, "standard output", &why)) return 0;
    std::cerr << "spellwave: " << why << "\n";
    return 1;
  }
  // Checked before anything is made on disk.
  const std::string scene = o.scene.empty() ? kSampleScene : o.scene;
  if (!IsScene(scene)) {
    std::cerr << "spellwave: no scene named " << scene << "\n";
    return 2;
  }
  // A data folder named by the environment is used whole or not at all.
  if (const std::string missing = files::CheckGameDataFolder(); !missing.empty()) {
    std::cerr << "spellwave: " << missing << "\n";
    return 1;
  }
  // A report on standard output must stay JSON alone there: notices go to standard error.
  std::ostream& notices = o.report == "-" || o.report == "/dev/stdout" ? std::cerr : std::cout;
  CatchInterrupts();

  UseSdlSystem();
  if (!o.data_dir.empty()) {
    if (!files::CreateFolder(o.data_dir)) {
      std::cerr << "spellwave: cannot use the data folder " << o.data_dir << "\n";
      return 2;
    }
    files::SetDataFolder(o.data_dir);
  }
  Log::SetFile(files::DataFolder() / "spellwave.log");
  // A damaged store file would make every later write fail and lose the run's progress: it is
  // moved aside once, here, and play goes on with a fresh store.
  Core::Management::SaveManager::RecoverDamagedStore();
  // A store written with another password would read as defaults and be overwritten with
  // them: it is held as it is instead (a replay never writes it).
  if (o.replay.empty()) Core::Management::SaveManager::HoldStoreOfOtherPassword();

  // A replay runs with the recording's seed, options and starting progress, over a store of
  // its own: the player's store is never written by it.
  const std::string data_hash = replay::DataFilesHash(replay::GameDataFolder());
  std::unique_ptr<replay::ReplayPlayer> player;
  replay::PlaybackStore playback_store;
  if (!o.replay.empty()) {
    replay::Recording recording;
    std::string error;
    if (!replay::ReadPlayableRecording(o.replay, data_hash, recording, error) ||
        !playback_store.Open(recording.store, error)) {
      std::cerr << "spellwave: " << error << "\n";
      return 1;
    }
    o.seed = recording.seed;
    if (recording.start_wave > 0) o.start_wave = recording.start_wave;
    o.build = recording.build.empty() ? "none" : recording.build;
    if (recording.last_wave > 0) o.waves = recording.last_wave;
    o.invulnerable = recording.invulnerable;
    o.lang = recording.lang;
    replay::SetSessionDay(recording.utc_day);
    replay::SetReplaying(true);
    player = std::make_unique<replay::ReplayPlayer>(std::move(recording));
  }

  if (!o.headless && !HasDisplay()) {
    notices << "spellwave: no display found; running headless\n";
    o.headless = true;
    // Started with nothing to say, the game plays itself.
    if (args.empty()) o.autoplay = true;
  }

  uint64_t seed =
      o.seed ? *o.seed
             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  content::RegisterContent();
  Localization::Init(SdlPreferredLocales());
  if (!o.lang.empty()) Localization::SelectLanguage(o.lang);
  Time::Reset();

  Engine engine;
  engine.record_perf = !o.report.empty();
  RegisterScenes(engine);
  // Video first: the art is drawn at start-up, and the window must exist before devices see
  // keyboard and mouse events.
  Video video;
  VideoSettings vs;
  vs.headless = o.headless;
  // The window opens as the options will have it at the scene's start, so it is never switched
  // then: the stored size, and the stored mode unless the command line asks for one. (Headless
  // draws at the reference size.)
  if (!o.headless) {
    using Core::Management::SaveManager;
    const int stored = SaveManager::GetValue("screen_resolution", 0);
    if (stored >= 0 && stored < Core::Options::kResolutionCount) {
      vs.width = Core::Options::kResolutions[static_cast<size_t>(stored)][0];
      vs.height = Core::Options::kResolutions[static_cast<size_t>(stored)][1];
    }
    vs.fullscreen = o.fullscreen.value_or(SaveManager::GetValue("fullscreen", true));
  }
  vs.screenshot_file = o.screenshot;
  vs.screenshot_at_frame = o.at_frame;
  vs.screenshot_dir = o.screenshot_dir;
  vs.screenshot_every = o.screenshot_every;
  vs.draw_only_for_screenshots = true;
  if (player) {
    // Played at the size it was recorded at: the menus and the aim are laid out by it.
    vs.width = player->recording().screen_width;
    vs.height = player->recording().screen_height;
    vs.fullscreen = false;
  }
  if (!video.Open(vs)) {
    if (o.headless) {
      std::cerr << "spellwave: cannot draw even offscreen; see spellwave.log\n";
      return 1;
    }
    notices << "spellwave: cannot open a window; running headless\n";
    o.headless = vs.headless = true;
    if (!video.Open(vs)) return 1;
  }
  video.Install(engine);
  // The options screen reaches the window through these.
  Core::Options::screen = {
      [&video](int index, bool fullscreen) { return video.SetResolutionIndex(index, fullscreen); },
      [&video] { return video.fullscreen(); },
      [&video](bool fullscreen) { video.SetFullscreen(fullscreen); },
      [&video] { return std::array<int, 2>{video.width(), video.height()}; },
      player ? std::optional<bool>(false) : o.fullscreen};
  video.AddOverlay([&engine](Painter& p) {
    if (engine.scene()) DrawCanvases(*engine.scene(), p);
  });
  std::unique_ptr<replay::ReplayViewer> viewer;
  if (player) {
    // A replay is fed from the recording; the window's devices are the viewer's alone.
    if (!o.headless)
      viewer = std::make_unique<replay::ReplayViewer>([&engine] { PollSdlDevices(&engine); },
                                                      [&engine] { engine.Quit(); });
    video.AddOverlay([&viewer, &engine, banner = replay::ReplayBanner()](Painter& p) mutable {
      banner.Draw(p, engine.scene(), viewer && viewer->paused(), viewer ? viewer->speed() : 1,
                  viewer != nullptr);
    });
  }
  // A window reads the player's devices through SDL; a headless run has none, and is fed by
  // script (the built-in player). The actions update every frame behind either.
  ScriptedDevices scripted;
  if (o.headless || player)
    scripted.Install(engine);
  else
    InstallSdlDevices(engine);
  InputSystem::Install(engine);
  // No sound device means silence, never a failure. With a device the workers make the sounds
  // behind the first frames; without one nothing is made, as nothing will be heard.
  const bool sound = OpenSdlAudio(o.headless);
  Audio::Install(engine);
  if (sound) SoundBank::GenerateAllInBackground();
  Http::Install(engine);

  // Each run of the game scene begins at the wave asked for.
  SetSampleSceneSettings({.invulnerable = o.invulnerable,
                          .shipped_controls = o.autoplay,
                          .first_wave = o.start_wave ? static_cast<int>(*o.start_wave) : 1,
                          .build = BuildPolicy(o),
                          .build_seed = seed});
  RunEvents::ClearAll();
  const std::optional<int> last_wave =
      o.waves ? std::optional<int>(static_cast<int>(*o.waves)) : std::nullopt;
  auto recorder = std::make_unique<RunRecorder>(last_wave);

  // Every run of the game records itself, one recording a run; a replay does not.
  std::unique_ptr<replay::ReplayRecorder> recording;
  // A run that a load of the game scene ended, until its recording is written after the frame.
  std::unique_ptr<RunRecorder> ended_run;
  if (!player && scene == kSampleScene) {
    replay::Recording header;
    header.game_version = SPELLWAVE_VERSION;
    header.data_hash = data_hash;
    header.seed = seed;
    header.utc_day = replay::SessionDay();
    header.start_wave = o.start_wave ? static_cast<int>(*o.start_wave) : 0;
    header.last_wave = o.waves ? static_cast<int>(*o.waves) : 0;
    header.invulnerable = o.invulnerable;
    header.build = BuildPolicy(o);
    recording = std::make_unique<replay::ReplayRecorder>(engine, std::move(header), scene);
    // Each new run reports for itself, as its recording does. The first load begins the first.
    engine.sceneLoading.AddCallback([&, first = true](const std::string& name) mutable {
      if (name != kSampleScene) return;
      if (!first) {
        ended_run = std::move(recorder);
        recorder = std::make_unique<RunRecorder>(last_wave);
      }
      first = false;
    });
  }

  if (hooks.ready) hooks.ready(engine);
  if (player) player->RestoreStart();
  engine.LoadScene(scene);
  if (scene == kSampleScene && !SampleSceneError().empty()) {
    std::cerr << "spellwave: " << SampleSceneError() << "\n";
    Core::Options::screen = {};
    return 1;
  }
  Scoreboards::ScoreboardManager::Init();
  // The built-in player: fed to the scripted devices as a player's hands would be.
  std::unique_ptr<Autoplay> bot;
  if (o.autoplay) {
    // Given a frame count, the session goes on past a death: the player plays the next run.
    bot = std::make_unique<Autoplay>(
        engine, Autoplay::Settings{seed, o.start_wave ? static_cast<int>(*o.start_wave) : 1,
                                   ParseAutoplayPolicy(o.policy).value_or(AutoplayPolicy::Simple),
                                   o.frames.has_value()});
    scripted.SetFeeder([&bot](long frame) { return bot->Feed(frame); });
  }
  Log::Info("started scene " + scene + " with seed " + std::to_string(seed));
  if (player) player->Install(scripted);
  if (recording) recording->Settle();
  // The soul orbs counter of the scene now (what a run's report gives).
  auto soul_orbs_now = [&engine] {
    if (Scene* s = engine.scene())
      if (auto* p = gameplay::FindByName<ProgresisonManager>(s, "ProgressionManager"))
        return p->soul_orbs;
    return 0;
  };
  // A run's recording, written into the replays folder (the last ones kept) or, for the run
  // the session ends in, to the file --record names; its path, empty when it was not written.
  // A run that fought no wave (the start screen left by quitting) is no run to keep: it would
  // push a real one out of the folder.
  // A run already watched keeps the file it was watched from: one file a run.
  std::string watched_path;
  auto write_recording = [&o, seed, &watched_path](const std::string& bytes, bool last,
                                                   const RunRecorder& run) {
    const bool named = last && !o.record.empty();
    if (!named && run.final_wave() == 0) return std::string();
    std::string path = named                   ? o.record
                       : !watched_path.empty() ? watched_path
                                               : replay::NewRecordingPath(seed).string();
    std::string error;
    if (!replay::WriteRecordingFile(path, bytes, error)) {
      // Asked for, a recording that could not be written fails the run; made by habit, it is
      // only logged.
      if (named) std::cerr << "spellwave: the recording was not written: " << error << "\n";
      Log::Warning("the run's recording was not written: " + error);
      return std::string();
    }
    if (!named) replay::PruneRecordings(replay::RecordingsFolder());
    return path;
  };

  // "Watch this run": the run so far goes to its recording, which a program of its own plays;
  // this one waits, hidden, at the game-over screen it came from, and goes on there (the keys
  // that went to the replay's window are let go in the frame after it).
  replay::WatchProcess watching;
  bool release_after_watch = false;
  engine.AddHook(Engine::Phase::Poll, [&release_after_watch] {
    if (release_after_watch) Devices::ReleaseAll();
    release_after_watch = false;
  });
  auto watch_run = [&] {
    replay::ClearWatchRequest();
    if (!recording) return;
    const std::string end = recorder->ended().empty() ? "quit" : recorder->ended();
    const std::string path = write_recording(
        recording->Finish(end, recorder->Report(soul_orbs_now()).dump()), false, *recorder);
    if (path.empty()) return;
    watched_path = path;
    std::vector<std::string> replay_args = {"--replay", path};
    if (!o.data_dir.empty()) replay_args.insert(replay_args.end(), {"--data-dir", o.data_dir});
    if (o.headless) replay_args.push_back("--headless");
    std::string error;
    if (!watching.Start(replay_args, error)) {
      Log::Warning("the replay of " + path + " could not start: " + error);
      return;
    }
    // Hidden and silent meanwhile: the replay has the screen and the sound.
    const bool was_muted = Audio::muted();
    Audio::SetMuted(true);
    Audio::Update(0);
    video.SetShown(false);
    while (watching.Running()) {
      if (InterruptSignal()) watching.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    video.SetShown(true);
    Audio::SetMuted(was_muted);
    release_after_watch = true;
    Log::Info("the replay of " + path + " ended (status " + std::to_string(watching.status()) +
              "); back at the game-over screen");
  };

  RunSummary run;
  run.seed = seed;
  const long limit = FrameLimit(o);
  auto last = std::chrono::steady_clock::now();
  // A signal ends the run at the end of its frame; a window run then closes as if asked to.
  while (!engine.quitRequested() && !InterruptSignal() && (limit < 0 || run.frames < limit)) {
    if (player) {
      // The recorded frames, at the viewer's speed in a window; paused, the picture stays.
      // Watched, the run shows from Play on: the start screen's menus before it play at once,
      // undrawn.
      const int n = viewer ? viewer->BeginTick() : 1;
      const bool unseen = viewer && !player->runBegun();
      if (unseen) video.Uninstall();
      if (n == 0 && !unseen) video.Render(engine.scene());
      for (int i = 0; (unseen ? !player->runBegun() : i < n) && run.frames < player->frames() &&
                      player->divergence().empty() && !engine.quitRequested();
           ++i) {
        engine.Frame(player->FrameTime(run.frames));
        ++run.frames;
      }
      if (unseen) video.Install(engine);
      if (viewer) viewer->EndTick();
      if (run.frames >= player->frames() || !player->divergence().empty()) break;
      if (!o.screenshot.empty() && video.screenshotTaken()) break;
      continue;
    }
    float dt = kHeadlessFrame;
    if (!o.headless) {
      auto now = std::chrono::steady_clock::now();
      // A stall (a dragged window, a debugger) must not arrive as one huge frame.
      dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
      last = now;
    }
    if (recording) recording->FrameTime(dt);
    engine.Frame(dt);
    ++run.frames;
    if (recording) {
      // The game scene was loaded again: the run before it is over, and written now, so a
      // session's runs are kept whatever becomes of the session.
      if (recording->runEnded() && ended_run) {
        const std::string end = ended_run->ended().empty() ? "restart" : ended_run->ended();
        write_recording(recording->FinishEnded(end, ended_run->Report(soul_orbs_now()).dump()),
                        false, *ended_run);
        ended_run.reset();
        watched_path.clear();
      }
      recording->Settle();
    }
    // A headless run never waits for the network: its frames run as fast as they can, and an
    // answer lands whenever it comes (a hanging service must not hold a run or a lab up).
    if (!o.headless) {
      auto spent = std::chrono::steady_clock::now() - last;
      if (spent < kShortestWindowFrame) std::this_thread::sleep_for(kShortestWindowFrame - spent);
    }
    // A run that only came for its screenshot ends once it is written.
    if (!o.screenshot.empty() && !o.frames && video.screenshotTaken()) break;
    if (recorder->ended() == "waves") break;
    if (replay::WatchRequested()) {
      watch_run();
      last = std::chrono::steady_clock::now();  // the wait is no frame of the game's
    }
    // A death ends a headless run given no frame count, once the game-over screen is dealt
    // with; in a window the player is at the game-over screen, which goes on.
    if (o.headless && recorder->ended() == "death" && !o.frames && (!bot || bot->done())) break;
  }
  const int soul_orbs = soul_orbs_now();
  scripted.SetFeeder(nullptr);
  engine.LoadScene(kEmptyScene);  // the scene's sources let go of their clips before the mixer
  Core::Options::screen = {};
  Audio::Close();
  run.steps = Time::stepCount();
  run.end = InterruptSignal()            ? "interrupted"
            : !recorder->ended().empty() ? recorder->ended()
            : engine.quitRequested()     ? "quit"
                                         : "frames";
  if (scene == kSampleScene) run.game = recorder->Report(soul_orbs);
  int status = 0;
  std::string error;
  std::string recording_path;
  if (recording) {
    recording_path = write_recording(recording->Finish(run.end, run.game.dump()), true, *recorder);
    if (recording_path.empty() && !o.record.empty()) status = 1;
  }
  if (player) {
    const bool whole = run.frames >= player->frames();
    if (whole && player->CheckEnd(recorder->ended(), run.game.dump()))
      run.end = player->recording().end;
    if (!player->divergence().empty()) {
      std::cerr << "spellwave: " << player->divergence() << "\n";
      status = 1;
    }
  }
  if (!o.report.empty() && !WriteRunReport(o.report, run, engine.perf(), error)) {
    std::cerr << "spellwave: the run report was not written: " << error << "\n";
    status = 1;
  }
  if (!o.screenshot.empty() && !video.screenshotWritten()) {
    std::cerr << "spellwave: the screenshot was not written: " << o.screenshot << "\n";
    status = 1;
  }
  if (long failed = video.screenshotDirFailures(); failed > 0) {
    std::cerr << "spellwave: " << failed << " screenshot(s) could not be written into "
              << o.screenshot_dir << " (see spellwave.log)\n";
    status = 1;
  }
  Log::Info("ran " + std::to_string(run.frames) + " frames, " + std::to_string(run.steps) +
            " physics steps; end: " + run.end);
  // A second signal asked to hurry: what was asked for is written, and the rest of the
  // teardown (the window, the workers still making music) is left to the system.
  if (InterruptHurried()) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(o.headless ? 128 + InterruptSignal() : status);
  }
  // Headless runs are scripts' runs: the status says a signal ended it (130, 143, 129).
  if (InterruptSignal() && o.headless) return 128 + InterruptSignal();
  return status;
}

}  // namespace sw::game
