/*
 * Replays a recorded run through the scripted devices and notes the first point where it differs.
 * Install hooks a feeder that hands out each frame's events and a RunDigest that reports each
 * finished wave; CheckEnd then compares what is left once the frames are over. The feeder and
 * FrameTime share one forward reader through Frame, and whichever check fails first fills
 * divergence_, which the later ones leave alone.
 */
#include "replay/replay_player.h"

#include "model/run_events.h"
#include "platform/devices/devices.h"
#include "platform/devices/scripted_devices.h"

namespace sw::replay {
namespace {

// The part of a run's end the game itself decides; the rest (a closed window, a signal, a
// frame limit) came from outside and is in the recording as its last frame.
std::string GameEnd(const std::string& end) {
  return end == "death" || end == "waves" ? end : "";
}

}  // namespace

// The reader is built from the member, not the parameter, which has been moved from by then; this
// needs recording_ declared before reader_.
ReplayPlayer::ReplayPlayer(Recording recording)
    : recording_(std::move(recording)), reader_(recording_) {}

// The result points at current_, so the next call may overwrite it. Asking for the same frame
// again reads nothing; going from frame 5 back to 3 starts over and reads four frames.
const RecordedFrame* ReplayPlayer::Frame(long frame) {
  if (frame < 0) return nullptr;
  if (frame < current_index_) {
    reader_ = FrameReader(recording_);
    current_index_ = -1;
  }
  while (current_index_ < frame) {
    if (!reader_.Next(current_)) return nullptr;
    ++current_index_;
  }
  return &current_;
}

ReplayPlayer::~ReplayPlayer() {
  if (stop_listening_) stop_listening_();
}

void ReplayPlayer::RestoreStart() const {
  Devices::Reset();
  Devices::Restore(StartDevices(recording_));
  Random::Load(recording_.random);
  Time::Load(recording_.clock);
}

void ReplayPlayer::Install(ScriptedDevices& devices) {
  // Listening from here: the run's events are cleared when a program sets up its run.
  digest_ = std::make_unique<RunDigest>(
      [this](int wave, uint64_t check) {
        if (!divergence_.empty()) return;
        const std::string at =
            "wave " + std::to_string(wave) + " (frame " + std::to_string(frame_ - 1) + ")";
        if (next_check_ >= recording_.checks.size()) {
          divergence_ = "the replay went past the recorded run at " + at + "; stopped";
          return;
        }
        const WaveCheck& want = recording_.checks[next_check_++];
        // The frame must match as well as the value. frame_ counts the frames fed so far, so the
        // one being played has index frame_ - 1.
        if (want.wave != wave || want.frame != frame_ - 1 || want.value != check)
          divergence_ = "the replay went differently from the recorded run at " + at + "; stopped";
      },
      StartCheck(recording_));
  stop_listening_ = Listen(RunEvents::WaveStarted, [this](int, int) { run_begun_ = true; });
  const long first = devices.frame();
  // Polls are numbered from the devices' own count: with first at 12, poll 12 plays recorded frame
  // 0. Past the end no events are fed.
  devices.SetFeeder([this, first](long poll) {
    frame_ = poll - first + 1;
    const RecordedFrame* f = Frame(poll - first);
    return f ? f->events : std::vector<DeviceEvent>{};
  });
}

float ReplayPlayer::FrameTime(long frame) {
  const RecordedFrame* f = Frame(frame);
  return f ? f->dt : 0;
}

// Install must have run before, since it makes digest_. Checks left over mean that fewer waves
// ended than were recorded.
bool ReplayPlayer::CheckEnd(const std::string& game_end, const std::string& report) {
  if (!divergence_.empty()) return false;
  if (next_check_ < recording_.checks.size()) {
    divergence_ = "the replay ended before wave " +
                  std::to_string(recording_.checks[next_check_].wave) +
                  " ended as it did in the recorded run";
  } else if (game_end != GameEnd(recording_.end) || report != recording_.report ||
             digest_->Now() != recording_.final_check) {
    divergence_ = "the replay ended differently from the recorded run";
  }
  return divergence_.empty();
}

}  // namespace sw::replay
