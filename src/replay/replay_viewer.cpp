/*
 * Lets a viewer steer a replay without their keys reaching the game. Two device states take turns
 * in the global Devices: BeginTick swaps in the viewer's, reads the keys and puts the recorded one
 * back, and EndTick saves that one after the frames have played, so the two calls must alternate.
 */
#include "replay/replay_viewer.h"

#include <string>
#include <utility>

namespace sw::replay {

ReplayViewer::ReplayViewer(std::function<void()> poll_viewer, std::function<void()> close)
    : poll_viewer_(std::move(poll_viewer)), close_(std::move(close)) {
  recorded_ = Devices::Capture();
  viewer_ = recorded_;
}

void ReplayViewer::Press(std::string_view key) {
  if (key == "space" || key == "p") paused_ = !paused_;
  if (key == "1") speed_ = 1;
  if (key == "2") speed_ = 2;
  if (key == "4") speed_ = 4;
  // Steps 1, 2, 4 and then round to 1 again; unlike the number keys, it leaves a pause in force.
  if (key == "rightArrow") speed_ = speed_ >= 4 ? 1 : speed_ * 2;
  if (key == "1" || key == "2" || key == "4") paused_ = false;
}

int ReplayViewer::BeginTick() {
  Devices::Restore(viewer_);
  if (poll_viewer_) poll_viewer_();
  for (const char* key : {"space", "p", "1", "2", "4", "rightArrow"})
    if (Devices::GetKeyDown(key)) Press(key);
  // Back (Escape, or the pad's east button, as everywhere in the game) leaves the replay.
  if ((Devices::GetKeyDown("escape") || Devices::GetGamepadButtonDown(GamepadButton::East)) &&
      close_)
    close_();
  viewer_ = Devices::Capture();
  Devices::Restore(recorded_);
  return paused_ ? 0 : speed_;
}

void ReplayViewer::EndTick() {
  recorded_ = Devices::Capture();
}

}  // namespace sw::replay
