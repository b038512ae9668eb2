#pragma once
// ReplayViewer: watching a recording in a window. The viewer's own keyboard is read between
// the recorded frames (its device state kept apart from the recorded one, which the game
// alone sees): Space or P pauses, 1, 2 and 4 set the speed, the right arrow steps the speed
// up, Back (Escape or the pad's east button) closes. The banner is ReplayBanner's.
#include <functional>

#include "platform/devices/devices.h"

namespace sw::replay {

class ReplayViewer {
 public:
  /// `poll_viewer` pumps the viewer's own devices (the window's events) into Devices;
  /// `close` is asked for on Escape.
  ReplayViewer(std::function<void()> poll_viewer, std::function<void()> close);

  /// Before each shown frame: reads the viewer's keys, then puts the recorded devices back;
  /// returns how many recorded frames to play in this one (0 while paused).
  int BeginTick();
  /// After the recorded frames of a shown frame: keeps their device state aside.
  void EndTick();

  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  /// Applies one key of the viewer's ("space", "p", "1", "2", "4", "rightArrow").
  void Press(std::string_view key);

 private:
  std::function<void()> poll_viewer_;
  std::function<void()> close_;
  Devices::State viewer_;
  Devices::State recorded_;
  bool paused_ = false;
  int speed_ = 1;
};

}  // namespace sw::replay
