#include "platform/devices/scripted_devices.h"

#include <algorithm>
#include <utility>

#include "platform/loop/engine.h"

namespace sw {

ScriptedDevices::~ScriptedDevices() {
  Uninstall();
}

void ScriptedDevices::Install(Engine& engine) {
  Uninstall();
  engine_ = &engine;
  hook_ = engine.AddHook(Engine::Phase::Poll, [this] { Poll(); });
}

void ScriptedDevices::Uninstall() {
  if (engine_) engine_->RemoveHook(hook_);
  engine_ = nullptr;
  hook_ = 0;
}

void ScriptedDevices::At(long frame, std::vector<DeviceEvent> events) {
  // Equal keys keep the order they were queued in.
  for (DeviceEvent& e : events) queued_.emplace(std::max(frame, frame_), std::move(e));
}

void ScriptedDevices::Clear() {
  queued_.clear();
  feeder_ = nullptr;
}

void ScriptedDevices::Poll() {
  Devices::BeginFrame();
  const long now = frame_++;
  // Taken out before applying, so an event queued while applying waits for the next poll.
  auto due_end = queued_.upper_bound(now);
  std::vector<DeviceEvent> due;
  for (auto it = queued_.begin(); it != due_end; ++it) due.push_back(std::move(it->second));
  queued_.erase(queued_.begin(), due_end);
  for (const DeviceEvent& e : due) e.Apply();
  if (feeder_)
    for (const DeviceEvent& e : feeder_(now)) e.Apply();
}

}  // namespace sw
