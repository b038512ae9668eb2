#pragma once
// ReplayRecorder: records the run being played. It sees every device event the game gets (the
// devices' observer) and closes each frame once the devices are polled, so playback applies a
// frame's events at the same point of the frame; the frames are encoded as they close, which
// keeps the cost to a few bytes a frame.
#include <memory>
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
  /// Starts recording into `header` (versions, seed, options, day); the store's values and the
  /// devices' state are read now, so make it once the scene is loaded, before its first frame.
  ReplayRecorder(Engine& engine, Recording header);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The real time of the frame about to run: call just before each Engine::Frame.
  void FrameTime(float dt) { dt_ = dt; }
  /// Frames recorded so far.
  long frames() const { return frame_count_; }
  /// The file's bytes for the run so far, ended as `end` with the report's game part.
  std::string Finish(const std::string& end, const std::string& report) const;

 private:
  void CloseFrame();

  Engine& engine_;
  Recording header_;
  std::string frames_;
  long frame_count_ = 0;
  float dt_ = 0, previous_dt_ = 0;
  std::vector<DeviceEvent> pending_;
  int hook_ = 0;
  std::unique_ptr<RunDigest> digest_;
};

}  // namespace sw::replay
