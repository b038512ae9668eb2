#pragma once
// ReplayPlayer: plays a recording into the scripted devices, frame by frame, and compares each
// wave's check value with the one recorded; the first difference stops the playback, since
// what would follow is no longer the run recorded.
#include <functional>
#include <memory>
#include <string>

#include "replay/recording.h"
#include "replay/run_digest.h"

namespace sw {
class ScriptedDevices;
}

namespace sw::replay {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Recording recording);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const Recording& recording() const { return recording_; }
  /// Puts the devices, the random source and the clock as they were when the recorded run's
  /// scene was built: call just before the scene loads.
  void RestoreStart() const;
  /// Feeds the recorded events to `devices` from its next poll on, and compares the run's
  /// waves with the recorded ones from now on.
  void Install(ScriptedDevices& devices);

  /// The recorded frames.
  long frames() const { return static_cast<long>(reader_.count()); }
  /// The real time frame `frame` stood for (0 past the end). Frames are read in turn: asked
  /// for an earlier one, it reads them again from the start.
  float FrameTime(long frame);

  /// Whether the recorded run has begun by now (Play pressed: its first wave started); what
  /// came before it is the start screen's menus.
  bool runBegun() const { return run_begun_; }

  /// Why the playback left the recorded run; empty while it follows it.
  const std::string& divergence() const { return divergence_; }
  /// After the last frame: whether the game ended the run as recorded ("death", "waves" or
  /// not at all: `game_end` empty) with the same report (else sets divergence()).
  bool CheckEnd(const std::string& game_end, const std::string& report);

 private:
  /// Frame `frame`, or null past the end.
  const RecordedFrame* Frame(long frame);

  Recording recording_;
  FrameReader reader_;
  RecordedFrame current_;
  long current_index_ = -1;
  size_t next_check_ = 0;
  long frame_ = 0;
  std::string divergence_;
  std::unique_ptr<RunDigest> digest_;
  bool run_begun_ = false;
  std::function<void()> stop_listening_;
};

}  // namespace sw::replay
