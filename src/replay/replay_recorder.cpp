#include "replay/replay_recorder.h"

#include "platform/devices/devices.h"
#include "platform/loop/engine.h"
#include "replay/store_snapshot.h"

namespace sw::replay {

ReplayRecorder::ReplayRecorder(Engine& engine, Recording header)
    : engine_(engine), header_(std::move(header)) {
  header_.store = ReadStoreValues();
  const Devices::State now = Devices::Capture();
  header_.keyboard_present = now.keyboard_present;
  header_.mouse_present = now.mouse_present;
  header_.touchscreen = now.touchscreen;
  header_.screen_width = static_cast<int>(now.screen_size.x);
  header_.screen_height = static_cast<int>(now.screen_size.y);
  header_.frames.clear();
  header_.checks.clear();
  Devices::SetObserver([this](const DeviceEvent& e) { pending_.push_back(e); });
  // The input phase follows every device poll: what came before it is this frame's input.
  hook_ = engine_.AddHook(Engine::Phase::Input, [this] { CloseFrame(); });
  digest_ = std::make_unique<RunDigest>([this](int wave, uint64_t check) {
    header_.checks.push_back({wave, frame_count_ - 1, check});
  });
}

ReplayRecorder::~ReplayRecorder() {
  Devices::SetObserver(nullptr);
  engine_.RemoveHook(hook_);
}

void ReplayRecorder::CloseFrame() {
  EncodeFrame(frames_, dt_, previous_dt_, pending_);
  previous_dt_ = dt_;
  pending_.clear();
  ++frame_count_;
}

std::string ReplayRecorder::Finish(const std::string& end, const std::string& report) const {
  Recording r = header_;
  r.end = end;
  r.report = report;
  r.final_check = digest_->Now();
  return EncodeRecording(r, frames_, static_cast<uint64_t>(frame_count_));
}

}  // namespace sw::replay
