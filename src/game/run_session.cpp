#include "game/run_session.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

#include "content/content.h"
#include "game/autoplay.h"
#include "game/interrupt.h"
#include "game/options.h"
#include "game/run_recorder.h"
#include "game/verify_result.h"
#include "leaderboard/lb_submit_run.h"
#include "leaderboard/lb_watch_run.h"
#include "game/sample_scene.h"
#include "gameplay/player_controller.h"
#include "gameplay/scene_lookup.h"
#include "input/input_system.h"
#include "model/spawn_links.h"
#include "model/run_events.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/files/output_stream.h"
#include "platform/http/http.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_system.h"
#include "platform/ui/canvas_drawer.h"
#include "progression/progresison_manager.h"
#include "progression/scoreboard_manager.h"
#include "replay/data_hash.h"
#include "replay/recording_files.h"
#include "replay/replay_banner.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_viewer.h"
#include "replay/session.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// A report on standard output must stay JSON alone there: notices go to standard error.
std::ostream& Notices(const Options& o) {
  return o.report == "-" || o.report == "/dev/stdout" ? std::cerr : std::cout;
}

int FirstWave(const Options& o) {
  return o.start_wave ? static_cast<int>(*o.start_wave) : 1;
}

// The window opens as the options will have it at the scene's start, so it is never switched
// then: the stored size, and the stored mode unless the command line asks for one. (Headless
// draws at the reference size.)
VideoSettings WindowSettings(const Options& o, const replay::ReplayPlayer* player) {
  VideoSettings vs;
  vs.headless = o.headless;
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
  return vs;
}

}  // namespace

RunSession::RunSession(AppConfig config) : config_(std::move(config)) {}

RunSession::~RunSession() = default;

std::optional<int> RunSession::Start(const AppHooks& hooks) {
  CatchInterrupts();
  UseSdlSystem();
  const Options& o = config_.options;
  // What this build verifies; the game's data folder is found through the system layer.
  if (o.verify && o.replay.empty()) {
    std::cout << VerifyBuildLine(replay::DataFilesHash(replay::GameDataFolder())) << "\n";
    std::string why;
    if (files::FlushedWhole(std::cout, "standard output", &why)) return 0;
    std::cerr << "spellwave: " << why << "\n";
    return 1;
  }
  if (!o.data_dir.empty()) {
    if (!files::CreateFolder(o.data_dir)) {
      std::cerr << "spellwave: cannot use the data folder " << o.data_dir << "\n";
      return 2;
    }
    files::SetDataFolder(o.data_dir);
  }
  PrepareStore();
  if (auto status = LoadReplay()) return status;
  if (!o.headless && !HasDisplay()) {
    Notices(o) << "spellwave: no display found; running headless\n";
    config_.options.headless = true;
    // Started with nothing to say, the game plays itself.
    if (config_.args.empty()) config_.options.autoplay = true;
  }
  SeedAndLocalize();
  // The browser's page reads the frame times.
#ifdef __EMSCRIPTEN__
  engine_.record_perf = true;
#else
  engine_.record_perf = !o.report.empty();
#endif
  RegisterAppScenes(engine_);
  // Video first: the art is drawn at start-up, and the window must exist before devices see
  // keyboard and mouse events.
  if (auto status = OpenVideo()) return status;
  InstallServices();
  BeginRecording();
  return OpenFirstScene(hooks);
}

void RunSession::PrepareStore() {
  Log::SetFile(files::DataFolder() / "spellwave.log");
  // A damaged store file would make every later write fail and lose the run's progress: it is
  // moved aside once, here, and play goes on with a fresh store.
  Core::Management::SaveManager::RecoverDamagedStore();
  // A store written with another password would read as defaults and be overwritten with
  // them: it is held as it is instead (a replay never writes it).
  if (config_.options.replay.empty()) Core::Management::SaveManager::HoldStoreOfOtherPassword();
}

// A replay runs with the recording's seed, options and starting progress, over a store of its
// own: the player's store is never written by it.
std::optional<int> RunSession::LoadReplay() {
  data_hash_ = replay::DataFilesHash(replay::GameDataFolder());
  Options& o = config_.options;
  if (o.replay.empty()) return std::nullopt;
  replay::Recording recording;
  std::string error;
  if (!replay::ReadPlayableRecording(o.replay, data_hash_, recording, error) ||
      !playback_store_.Open(recording.store, error)) {
    if (o.verify) {
      VerifyResult refused;
      refused.reason = error;
      std::cout << VerifyLine(refused) << std::endl;
    }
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
  player_ = std::make_unique<replay::ReplayPlayer>(std::move(recording));
  return std::nullopt;
}

void RunSession::SeedAndLocalize() {
  const Options& o = config_.options;
  seed_ = o.seed
              ? *o.seed
              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed_);
  content::RegisterContent();
  Localization::Init(SdlPreferredLocales());
  if (!o.lang.empty()) Localization::SelectLanguage(o.lang);
  Time::Reset();
}

std::optional<int> RunSession::OpenVideo() {
  Options& o = config_.options;
  VideoSettings vs = WindowSettings(o, player_.get());
  if (!video_.Open(vs)) {
    if (o.headless) {
      std::cerr << "spellwave: cannot draw even offscreen; see spellwave.log\n";
      return 1;
    }
    Notices(o) << "spellwave: cannot open a window; running headless\n";
    o.headless = vs.headless = true;
    if (!video_.Open(vs)) return 1;
  }
  video_.Install(engine_);
  // The options screen reaches the window through these.
  Core::Options::screen = {
      [this](int index, bool fullscreen) { return video_.SetResolutionIndex(index, fullscreen); },
      [this] { return video_.fullscreen(); },
      [this](bool fullscreen) { video_.SetFullscreen(fullscreen); },
      [this] {
        return std::array<int, 2>{video_.width(), video_.height()};
      },
      player_ ? std::optional<bool>(false) : o.fullscreen};
  AddOverlays();
  return std::nullopt;
}

void RunSession::AddOverlays() {
  video_.AddOverlay([this](Painter& p) {
    if (engine_.scene()) DrawCanvases(*engine_.scene(), p);
  });
  if (!player_) return;
  // A replay is fed from the recording; the window's devices are the viewer's alone.
  if (!config_.options.headless)
    viewer_ = std::make_unique<replay::ReplayViewer>([this] { PollSdlDevices(&engine_); },
                                                     [this] { engine_.Quit(); });
  video_.AddOverlay([this, banner = replay::ReplayBanner()](Painter& p) mutable {
    banner.Draw(p, engine_.scene(), viewer_ && viewer_->paused(), viewer_ ? viewer_->speed() : 1,
                viewer_ != nullptr);
  });
}

void RunSession::InstallServices() {
  const Options& o = config_.options;
  // A window reads the player's devices through SDL; a headless run has none, and is fed by
  // script (the built-in player). The actions update every frame behind either.
  // In the browser the built-in player plays in the page (a page that shows the game playing
  // itself).
#ifdef __EMSCRIPTEN__
  const bool scripted_window = o.autoplay;
#else
  const bool scripted_window = false;
#endif
  if (o.headless || player_ || scripted_window)
    scripted_.Install(engine_);
  else
    InstallSdlDevices(engine_);
  InputSystem::Install(engine_);
  // No sound device means silence, never a failure. With a device the workers make the sounds
  // behind the first frames; without one nothing is made, as nothing will be heard.
  const bool sound = OpenSdlAudio(o.headless);
  Audio::Install(engine_);
  if (sound) SoundBank::GenerateAllInBackground();
  Http::Install(engine_);
}

void RunSession::BeginRecording() {
  const Options& o = config_.options;
  // Each run of the game scene begins at the wave asked for.
  SetSampleSceneSettings({.invulnerable = o.invulnerable,
                          .shipped_controls = o.autoplay,
                          .first_wave = FirstWave(o),
                          .build = BuildPolicy(o),
                          .build_seed = seed_});
  RunEvents::ClearAll();
  last_wave_ = o.waves ? std::optional<int>(static_cast<int>(*o.waves)) : std::nullopt;
  recorder_ = std::make_unique<RunRecorder>(last_wave_);
  if (player_ || config_.scene != kSampleScene) return;
  replay::Recording header;
  header.game_version = SPELLWAVE_VERSION;
  header.data_hash = data_hash_;
  header.seed = seed_;
  header.utc_day = replay::SessionDay();
  header.start_wave = o.start_wave ? static_cast<int>(*o.start_wave) : 0;
  header.last_wave = o.waves ? static_cast<int>(*o.waves) : 0;
  header.invulnerable = o.invulnerable;
  header.build = BuildPolicy(o);
  recording_ = std::make_unique<replay::ReplayRecorder>(engine_, std::move(header), config_.scene);
  // Each new run reports for itself, as its recording does. The first load begins the first.
  engine_.sceneLoading.AddCallback([this, first = true](const std::string& name) mutable {
    if (name != kSampleScene) return;
    if (!first) {
      ended_run_ = std::move(recorder_);
      recorder_ = std::make_unique<RunRecorder>(last_wave_);
    }
    first = false;
  });
}

std::optional<int> RunSession::OpenFirstScene(const AppHooks& hooks) {
  if (hooks.ready) hooks.ready(engine_);
  if (player_) player_->RestoreStart();
  engine_.LoadScene(config_.scene);
  if (config_.scene == kSampleScene && !SampleSceneError().empty()) {
    std::cerr << "spellwave: " << SampleSceneError() << "\n";
    Core::Options::screen = {};
    return 1;
  }
  Scoreboards::ScoreboardManager::Init();
  StartAutoplay();
  Log::Info("started scene " + config_.scene + " with seed " + std::to_string(seed_));
  if (player_) player_->Install(scripted_);
  if (recording_) recording_->Settle();
  AddWatchHook();
  // Days' runs an earlier session could not hand in go now.
  if (recording_ && engine_.scene()) SendKeptDailyRuns(*engine_.scene());
  run_.seed = seed_;
  return std::nullopt;
}

// The built-in player: fed to the scripted devices as a player's hands would be.
void RunSession::StartAutoplay() {
  const Options& o = config_.options;
  if (!o.autoplay) return;
  // Given a frame count, the session goes on past a death: the player plays the next run.
  bot_ = std::make_unique<Autoplay>(
      engine_, Autoplay::Settings{seed_, FirstWave(o),
                                  ParseAutoplayPolicy(o.policy).value_or(AutoplayPolicy::Simple),
                                  o.frames.has_value(), o.daily});
  scripted_.SetFeeder([this](long frame) { return bot_->Feed(frame); });
}

// Back from watching a run, the keys that went to the replay's window are let go in the frame
// after it.
void RunSession::AddWatchHook() {
  engine_.AddHook(Engine::Phase::Poll, [this] {
    if (release_after_watch_) Devices::ReleaseAll();
    release_after_watch_ = false;
  });
}

// The soul orbs counter of the scene now (what a run's report gives).
int RunSession::SoulOrbsNow() {
  if (Scene* s = engine_.scene())
    if (auto* p = gameplay::FindByName<ProgresisonManager>(s, "ProgressionManager"))
      return p->soul_orbs;
  return 0;
}

RunSession::Standing RunSession::standing() {
  Standing s{recorder_->final_wave(), recorder_->ended(), bot_ && bot_->done(), SoulOrbsNow()};
  s.shop = ShopLink::OnScreen;
  if (Scene* scene = engine_.scene())
    if (auto* mage = gameplay::FindByName<PlayerController>(scene, "Player")) {
      s.mage = true;
      s.mage_x = mage->transform().position().x;
      if (GameObject* staff = mage->staff_obj.get()) s.staff_angle = staff->transform().rotation();
    }
  return s;
}

bool RunSession::Running() const {
  // A signal ends the run at the end of its frame; a window run then closes as if asked to.
  const long limit = FrameLimit(config_.options);
  return !engine_.quitRequested() && !InterruptSignal() && (limit < 0 || run_.frames < limit);
}

void RunSession::PlayFrame(float dt) {
  if (recording_) recording_->FrameTime(dt);
  engine_.Frame(dt);
  ++run_.frames;
  if (!recording_) return;
  if (auto name = TakeDailyRunSendRequest()) SendDailyRunAs(*name);
  // The game scene was loaded again: the run before it is over, and written now, so a
  // session's runs are kept whatever becomes of the session.
  if (recording_->runEnded() && ended_run_) WriteEndedRun();
  recording_->Settle();
}

void RunSession::WriteEndedRun() {
  const std::string end = ended_run_->ended().empty() ? "restart" : ended_run_->ended();
  WriteRecording(recording_->FinishEnded(end, ended_run_->Report(SoulOrbsNow()).dump()), false,
                 *ended_run_);
  ended_run_.reset();
  watched_path_.clear();
}

// The day's run, named at the game-over screen, goes to the web board from its recording (the
// one file of the run, as a watched run keeps).
void RunSession::SendDailyRunAs(const std::string& name) {
  if (!engine_.scene()) return;
  const std::string end = recorder_->ended().empty() ? "quit" : recorder_->ended();
  const std::string bytes = recording_->Finish(end, recorder_->Report(SoulOrbsNow()).dump());
  if (const std::string path = WriteRecording(bytes, false, *recorder_); !path.empty())
    watched_path_ = path;
  replay::Recording made;
  std::string error;
  const double seconds = replay::DecodeRecording(bytes, made, error) ? RecordedSeconds(made) : 0;
  SendDailyRun(*engine_.scene(), name, recorder_->final_wave(), seconds, bytes);
}

bool RunSession::Done() const {
  const Options& o = config_.options;
  // A run that only came for its screenshot ends once it is written.
  if (!o.screenshot.empty() && !o.frames && video_.screenshotTaken()) return true;
  return recorder_->ended() == "waves";
}

bool RunSession::OverAtDeath() const {
  // In a window the player is at the game-over screen, which goes on.
  const Options& o = config_.options;
  return o.headless && recorder_->ended() == "death" && !o.frames && (!bot_ || bot_->done());
}

// A run's recording, written into the replays folder (the last ones kept) or, for the run the
// session ends in, to the file --record names; its path, empty when it was not written. A run
// that fought no wave (the start screen left by quitting) is no run to keep: it would push a
// real one out of the folder.
std::string RunSession::WriteRecording(const std::string& bytes, bool last,
                                       const RunRecorder& run) {
  const Options& o = config_.options;
  const bool named = last && !o.record.empty();
  if (!named && run.final_wave() == 0) return std::string();
  std::string path = named                    ? o.record
                     : !watched_path_.empty() ? watched_path_
                                              : replay::NewRecordingPath(seed_).string();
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
}

bool RunSession::WatchIfAsked() {
  // A run of the day's board, downloaded and checked: played, then its file goes.
  if (auto path = TakeBoardRunWatch()) {
    WatchFile(*path, "the board");
    files::DeleteFile(*path);
    return true;
  }
  if (!replay::WatchRequested()) return false;
  StartWatching();
  return true;
}

// "Watch this run": the run so far goes to its recording, which a program of its own plays;
// this one waits, hidden, at the game-over screen it came from, and goes on there.
void RunSession::StartWatching() {
  replay::ClearWatchRequest();
  if (!recording_) return;
  const std::string end = recorder_->ended().empty() ? "quit" : recorder_->ended();
  const std::string path = WriteRecording(
      recording_->Finish(end, recorder_->Report(SoulOrbsNow()).dump()), false, *recorder_);
  if (path.empty()) return;
  watched_path_ = path;
  WatchFile(path, "the game-over screen");
}

// A recording played by a program of its own, while this one waits hidden where it was.
void RunSession::WatchFile(const std::string& path, const std::string& back_at) {
  const Options& o = config_.options;
  std::vector<std::string> replay_args = {"--replay", path};
  if (!o.data_dir.empty()) replay_args.insert(replay_args.end(), {"--data-dir", o.data_dir});
  if (o.headless) replay_args.push_back("--headless");
  std::string error;
  if (!watching_.Start(replay_args, error)) {
    Log::Warning("the replay of " + path + " could not start: " + error);
    return;
  }
  // Hidden and silent meanwhile: the replay has the screen and the sound.
  const bool was_muted = Audio::muted();
  Audio::SetMuted(true);
  Audio::Update(0);
  video_.SetShown(false);
  while (watching_.Running()) {
    if (InterruptSignal()) watching_.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  video_.SetShown(true);
  Audio::SetMuted(was_muted);
  release_after_watch_ = true;
  Log::Info("the replay of " + path + " ended (status " + std::to_string(watching_.status()) +
            "); back at " + back_at);
}

int RunSession::Finish() {
  EndScene();
  const int status = WriteOutputs();
  // A day's run handed in as a headless session ends gets a few seconds to reach the board
  // (its copy waits for the next start otherwise). Nothing of the run is recorded past here.
  if (!player_ && config_.options.headless && DailyRunSendPending()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DailyRunSendPending() && std::chrono::steady_clock::now() < until &&
           !InterruptSignal()) {
      engine_.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return ExitStatus(status);
}

// The run's end as its report gives it, with the scene let go before the mixer closes.
void RunSession::EndScene() {
  const int soul_orbs = SoulOrbsNow();
  daily_at_end_ = InDailyRun(replay::SessionDay());
  scripted_.SetFeeder(nullptr);
  engine_.LoadScene(kEmptyScene);  // the scene's sources let go of their clips before the mixer
  Core::Options::screen = {};
  Audio::Close();
  run_.steps = Time::stepCount();
  run_.end = InterruptSignal()             ? "interrupted"
             : !recorder_->ended().empty() ? recorder_->ended()
             : engine_.quitRequested()     ? "quit"
                                           : "frames";
  if (config_.scene == kSampleScene) run_.game = recorder_->Report(soul_orbs);
}

// The recording, the replay's verdict, the report and the screenshots; the exit status.
int RunSession::WriteOutputs() {
  const Options& o = config_.options;
  int status = 0;
  if (recording_) {
    const std::string path =
        WriteRecording(recording_->Finish(run_.end, run_.game.dump()), true, *recorder_);
    if (path.empty() && !o.record.empty()) status = 1;
  }
  if (player_) {
    const bool whole = run_.frames >= player_->frames();
    if (whole && player_->CheckEnd(recorder_->ended(), run_.game.dump()))
      run_.end = player_->recording().end;
    if (!player_->divergence().empty()) {
      std::cerr << "spellwave: " << player_->divergence() << "\n";
      status = 1;
    }
    if (o.verify) {
      VerifyResult v{.verified = status == 0 && player_->divergence().empty() && whole,
                     .reason = player_->divergence(),
                     .recording = &player_->recording(),
                     .end = run_.end,
                     .final_wave = recorder_->final_wave(),
                     .daily = daily_at_end_,
                     .seconds = RecordedSeconds(player_->recording())};
      if (!v.verified && v.reason.empty()) v.reason = "the replay stopped before its end";
      std::cout << VerifyLine(v) << "\n";
      if (!v.verified) status = 1;
    }
  }
  std::string error;
  if (!o.report.empty() && !WriteRunReport(o.report, run_, engine_.perf(), error)) {
    std::cerr << "spellwave: the run report was not written: " << error << "\n";
    status = 1;
  }
  if (!o.screenshot.empty() && !video_.screenshotWritten()) {
    std::cerr << "spellwave: the screenshot was not written: " << o.screenshot << "\n";
    status = 1;
  }
  if (long failed = video_.screenshotDirFailures(); failed > 0) {
    std::cerr << "spellwave: " << failed << " screenshot(s) could not be written into "
              << o.screenshot_dir << " (see spellwave.log)\n";
    status = 1;
  }
  Log::Info("ran " + std::to_string(run_.frames) + " frames, " + std::to_string(run_.steps) +
            " physics steps; end: " + run_.end);
  return status;
}

int RunSession::ExitStatus(int status) {
  const bool headless = config_.options.headless;
  // A second signal asked to hurry: what was asked for is written, and the rest of the
  // teardown (the window, the workers still making music) is left to the system.
  if (InterruptHurried()) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(headless ? 128 + InterruptSignal() : status);
  }
  // Headless runs are scripts' runs: the status says a signal ended it (130, 143, 129).
  if (InterruptSignal() && headless) return 128 + InterruptSignal();
  return status;
}

}  // namespace sw::game
