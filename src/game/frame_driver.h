#pragma once
// Frame drivers: what moves a run session on, one frame at a time, for each way the program
// runs (a window, headless, a replay, a browser's page). A program that owns its loop calls
// RunFrames; a host that calls back once a frame (a browser's animation frames) calls Frame
// itself, while the session is Running, and finishes the session once either says the run is
// over.
#include <memory>

namespace sw::game {

class RunSession;

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  /// Runs one frame of the session (for a replay in a window, one tick of its viewer); false
  /// once the run is over.
  virtual bool Frame() = 0;
};

/// The driver for the way `session` runs: its replay, a window or headless.
std::unique_ptr<FrameDriver> MakeFrameDriver(RunSession& session);

/// Runs frames until the run is over.
void RunFrames(RunSession& session, FrameDriver& driver);

#ifdef __EMSCRIPTEN__
/// The browser's loop: the driver's frames on the browser's animation frames, and in the time
/// left of each the start-up work a desktop does on worker threads; the session is finished
/// once the run is over. Never returns: the page lives on, and the session and driver must
/// outlive this call.
[[noreturn]] void RunOnAnimationFrames(RunSession& session, FrameDriver& driver);
#endif

}  // namespace sw::game
