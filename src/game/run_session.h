#pragma once
// One run of the program: the services it starts, the scene it opens, and what it leaves
// behind (its recordings, its report, its exit status). A frame driver moves it frame by frame.
#include <memory>
#include <optional>
#include <string>

#include "game/app.h"
#include "game/app_config.h"
#include "game/run_report.h"
#include "platform/devices/scripted_devices.h"
#include "platform/loop/engine.h"
#include "platform/sdl/video.h"
#include "replay/playback_store.h"
#include "replay/watch_process.h"

namespace sw::replay {
class ReplayPlayer;
class ReplayRecorder;
class ReplayViewer;
}  // namespace sw::replay

namespace sw::game {

class Autoplay;
class RunRecorder;

class RunSession {
 public:
  explicit RunSession(AppConfig config);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  /// Starts the services and opens the first scene; the exit status when the run cannot start.
  std::optional<int> Start(const AppHooks& hooks);
  /// True while another frame is due: not quit, not interrupted, frames left.
  bool Running() const;
  /// One frame of the game's own run (not a replay's), `dt` seconds long, with its recording.
  void PlayFrame(float dt);
  /// True once the run has what it came for: its screenshot, or the last wave asked for.
  bool Done() const;
  /// Shows the run so far in a replay of its own when the player asked to; true when it did.
  bool WatchIfAsked();
  /// True when a headless run is over at its death: no frame count, the game-over screen done.
  bool OverAtDeath() const;
  /// Ends the run: lets the scene go, writes the recording and the report; the exit status.
  int Finish();

  const Options& options() const { return config_.options; }
  Engine& engine() { return engine_; }
  Video& video() { return video_; }
  /// The recording played, or null when the game is played.
  replay::ReplayPlayer* player() { return player_.get(); }
  /// The replay's window controls, or null when there is no window or no replay.
  replay::ReplayViewer* viewer() { return viewer_.get(); }
  /// Frames run so far.
  long& frames() { return run_.frames; }

  /// How the game's run stands, for a host that shows it (the browser's page).
  struct Standing {
    int wave = 0;           // the wave fought last, 0 before the first
    std::string ended;      // "death", "waves", or empty while the run goes on
    bool bot_done = false;  // the built-in player is through the game-over screen
    int soul_orbs = 0;
    bool mage = false;      // the mage is in the scene (a run is on)
    float mage_x = 0;       // where the mage stands
    float staff_angle = 0;  // where the staff aims, degrees from the right, counterclockwise
    bool shop = false;      // the shop between waves is open
  };
  Standing standing();

 private:
  void PrepareStore();
  std::optional<int> LoadReplay();
  void SeedAndLocalize();
  std::optional<int> OpenVideo();
  void AddOverlays();
  void InstallServices();
  void BeginRecording();
  std::optional<int> OpenFirstScene(const AppHooks& hooks);
  void StartAutoplay();
  void AddWatchHook();
  int SoulOrbsNow();
  std::string WriteRecording(const std::string& bytes, bool last, const RunRecorder& run);
  void WriteEndedRun();
  void StartWatching();
  void SendDailyRunAs(const std::string& name);
  void WatchFile(const std::string& path, const std::string& back_at);
  void EndScene();
  int WriteOutputs();
  int ExitStatus(int status);

  AppConfig config_;
  uint64_t seed_ = 0;
  std::string data_hash_;
  std::optional<int> last_wave_;
  // Declared in the order they are made, so they go in the opposite one.
  std::unique_ptr<replay::ReplayPlayer> player_;
  replay::PlaybackStore playback_store_;
  Engine engine_;
  Video video_;
  std::unique_ptr<replay::ReplayViewer> viewer_;
  ScriptedDevices scripted_;
  std::unique_ptr<RunRecorder> recorder_;
  // Every run of the game records itself, one recording a run; a replay does not.
  std::unique_ptr<replay::ReplayRecorder> recording_;
  // A run that a load of the game scene ended, until its recording is written after the frame.
  std::unique_ptr<RunRecorder> ended_run_;
  std::unique_ptr<Autoplay> bot_;
  // A run already watched keeps the file it was watched from: one file a run.
  std::string watched_path_;
  replay::WatchProcess watching_;
  bool release_after_watch_ = false;
  // Whether the run the session ended in was the day's run (what --verify reports).
  bool daily_at_end_ = false;
  RunSummary run_;
};

}  // namespace sw::game
