#pragma once
// ReplayRecorder: records each run played, one recording per run. It sees every device event
// the game gets (the devices' observer) and closes each frame once the devices are polled, so
// playback applies a frame's events at the same point of the frame; the frames are encoded as
// they close, which keeps the cost to a few bytes a frame.
//
// A run begins with each load of the game's scene: the state the scene is built from (the
// language, the random source, the clock, the devices; the store's values once it is built) is
// read then, so a run that follows others in one session plays alone. A load that ends a run keeps
// that run's recording aside until its frame is over; the program then ends it with its report.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/device_event.h"
#include "replay/recording.h"
#include "replay/run_digest.h"

namespace sw {
class Engine;
}

namespace sw::replay {

class ReplayRecorder {
 public:
  /// Records the runs of scene `scene` into copies of `header` (versions, seed, options, day).
  /// Make it before the scene's first load.
  ReplayRecorder(Engine& engine, Recording header, std::string scene);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The real time of the frame about to run: call just before each Engine::Frame.
  void FrameTime(float dt) { dt_ = dt; }
  /// Once the scene is loaded and after each frame: the run's check values count from here.
  void Settle();
  /// Frames of the run being recorded so far.
  long frames() const { return current_ ? current_->frame_count : 0; }
  /// Whether a load of the scene in the frame just run ended a run (see FinishEnded).
  bool runEnded() const { return ended_ != nullptr; }
  /// The file's bytes of the run that the load ended, ended as `end` with the report's game
  /// part; call after that frame, before Settle. Empty when no run ended.
  std::string FinishEnded(const std::string& end, const std::string& report);
  /// The file's bytes for the run being recorded so far, ended as `end` with the report's game
  /// part.
  std::string Finish(const std::string& end, const std::string& report) const;

 private:
  struct Run {
    Recording header;
    std::string frames;
    long frame_count = 0;
    float previous_dt = 0;
    std::unique_ptr<RunDigest> digest;
    bool store_read = false;
  };

  void BeginRun();
  void CloseFrame();
  static std::string Encode(const Run& run, const std::string& end, const std::string& report);

  Engine& engine_;
  Recording header_;
  std::string scene_;
  std::unique_ptr<Run> current_, ended_;
  float dt_ = 0;
  std::vector<DeviceEvent> pending_;
  int hook_ = 0;
  int loading_ = 0, loaded_ = 0;
};

}  // namespace sw::replay
