#include "replay/replay_recorder.h"

#include "platform/devices/devices.h"
#include "platform/localization/localization.h"
#include "platform/loop/engine.h"
#include "replay/store_snapshot.h"

namespace sw::replay {

ReplayRecorder::ReplayRecorder(Engine& engine, Recording header, std::string scene)
    : engine_(engine), header_(std::move(header)), scene_(std::move(scene)) {
  header_.frames.clear();
  header_.checks.clear();
  Devices::SetObserver([this](const DeviceEvent& e) { pending_.push_back(e); });
  // The input phase follows every device poll: what came before it is this frame's input.
  hook_ = engine_.AddHook(Engine::Phase::Input, [this] { CloseFrame(); });
  loading_ = engine_.sceneLoading.AddCallback([this](const std::string& name) {
    if (name == scene_) BeginRun();
  });
  // The store is read once the scene is built: what its building imports (an older save
  // file beside the store) is then in the values, and a playback, which has no such file,
  // builds from the same values.
  loaded_ = engine_.sceneLoaded.AddCallback([this](Scene*) {
    if (current_ && !current_->store_read) {
      current_->header.store = ReadStoreValues();
      current_->store_read = true;
    }
  });
}

ReplayRecorder::~ReplayRecorder() {
  Devices::SetObserver(nullptr);
  engine_.RemoveHook(hook_);
  engine_.sceneLoading.RemoveCallback(loading_);
  engine_.sceneLoaded.RemoveCallback(loaded_);
}

void ReplayRecorder::BeginRun() {
  // A load before any frame (the first) ends nothing.
  if (current_ && current_->frame_count > 0) ended_ = std::move(current_);
  current_ = std::make_unique<Run>();
  Recording& h = current_->header;
  h = header_;
  // The language the run is shown in lays out the menus the recorded pointer clicks.
  if (!Localization::Languages().empty()) h.lang = Localization::SelectedLanguage().code;
  h.devices = Devices::Capture();
  h.keyboard_present = h.devices.keyboard_present;
  h.mouse_present = h.devices.mouse_present;
  h.touchscreen = h.devices.touchscreen;
  h.screen_width = static_cast<int>(h.devices.screen_size.x);
  h.screen_height = static_cast<int>(h.devices.screen_size.y);
  h.random = Random::Save();
  h.clock = Time::Save();
}

void ReplayRecorder::Settle() {
  // The check values count from the same point of the run as a playback's: once its scene is
  // built and the frame that built it is over.
  if (!current_ || current_->digest) return;
  Run* run = current_.get();
  // The header is whole by now (the store was read as the scene was built).
  run->digest = std::make_unique<RunDigest>(
      [run](int wave, uint64_t check) {
        run->header.checks.push_back({wave, run->frame_count - 1, check});
      },
      StartCheck(run->header));
}

void ReplayRecorder::CloseFrame() {
  if (current_) {
    EncodeFrame(current_->frames, dt_, current_->previous_dt, pending_);
    current_->previous_dt = dt_;
    ++current_->frame_count;
  }
  pending_.clear();
}

std::string ReplayRecorder::Encode(const Run& run, const std::string& end,
                                   const std::string& report) {
  Recording r = run.header;
  r.end = end;
  r.report = report;
  r.final_check = run.digest ? run.digest->Now() : 0;
  return EncodeRecording(r, run.frames, static_cast<uint64_t>(run.frame_count));
}

std::string ReplayRecorder::FinishEnded(const std::string& end, const std::string& report) {
  if (!ended_) return {};
  std::string bytes = Encode(*ended_, end, report);
  ended_.reset();
  return bytes;
}

std::string ReplayRecorder::Finish(const std::string& end, const std::string& report) const {
  if (!current_) return {};
  return Encode(*current_, end, report);
}

}  // namespace sw::replay
