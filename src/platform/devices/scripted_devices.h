#pragma once
// ScriptedDevices: the device backend with no system behind it, for headless runs, tests and
// the built-in player. At each frame's poll (the engine's poll phase) it starts a device frame,
// applies the events queued for that frame, then those its feeder gives for the frame; the input
// actions update after it, in the input phase, exactly as behind the SDL backend.
#include <functional>
#include <map>
#include <vector>

#include "platform/devices/device_event.h"

namespace sw {

class Engine;

class ScriptedDevices {
 public:
  /// Gives the events of one frame, by the frame's number (0 for the first poll).
  using Feeder = std::function<std::vector<DeviceEvent>(long frame)>;

  ScriptedDevices() = default;
  ~ScriptedDevices();
  ScriptedDevices(const ScriptedDevices&) = delete;
  ScriptedDevices& operator=(const ScriptedDevices&) = delete;

  /// Polls in the engine's poll phase from now on (one engine at a time).
  void Install(Engine& engine);
  void Uninstall();

  /// Queues events for the poll of frame `frame`; a frame already polled means the next poll.
  void At(long frame, std::vector<DeviceEvent> events);
  /// Queues events for the next poll.
  void Next(std::vector<DeviceEvent> events) { At(frame_, std::move(events)); }
  /// Asked at every poll, after the queued events; null for none.
  void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }
  /// Drops the queued events and the feeder.
  void Clear();

  /// One poll: a device frame, then what is due. The installed hook calls it once per frame.
  void Poll();
  /// Polls done so far: the number of the next frame.
  long frame() const { return frame_; }

 private:
  std::multimap<long, DeviceEvent> queued_;
  Feeder feeder_;
  long frame_ = 0;
  Engine* engine_ = nullptr;
  int hook_ = 0;
};

}  // namespace sw
