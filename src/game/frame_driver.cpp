#include "game/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/run_session.h"
#include "replay/replay_player.h"
#include "replay/replay_viewer.h"

namespace sw::game {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Without vsync (some drivers, virtual displays) a window would spin a core for nothing.
constexpr auto kShortestWindowFrame = std::chrono::microseconds(1000000 / 240);

// Fixed 1/60 s frames as fast as they run. A headless run never waits for the network: an
// answer lands whenever it comes (a hanging service must not hold a run or a lab up).
class HeadlessDriver : public FrameDriver {
 public:
  explicit HeadlessDriver(RunSession& session) : session_(session) {}
  bool Frame() override {
    session_.PlayFrame(kHeadlessFrame);
    if (session_.Done()) return false;
    session_.WatchIfAsked();
    // A death ends a headless run given no frame count, once the game-over screen is dealt with.
    return !session_.OverAtDeath();
  }

 private:
  RunSession& session_;
};

// Frames as long as the wall clock says, at most 240 a second.
class WindowDriver : public FrameDriver {
 public:
  explicit WindowDriver(RunSession& session) : session_(session), last_(Clock::now()) {}
  bool Frame() override {
    const auto now = Clock::now();
    // A stall (a dragged window, a debugger) must not arrive as one huge frame.
    const float dt = std::min(std::chrono::duration<float>(now - last_).count(), 0.25f);
    last_ = now;
    session_.PlayFrame(dt);
    const auto spent = Clock::now() - last_;
    if (spent < kShortestWindowFrame) std::this_thread::sleep_for(kShortestWindowFrame - spent);
    if (session_.Done()) return false;
    if (session_.WatchIfAsked()) last_ = Clock::now();  // the wait is no frame of the game's
    return true;
  }

 private:
  RunSession& session_;
  Clock::time_point last_;
};

// The recorded frames, at the viewer's speed in a window; paused, the picture stays. Watched,
// the run shows from Play on: the start screen's menus before it play at once, undrawn.
class ReplayDriver : public FrameDriver {
 public:
  explicit ReplayDriver(RunSession& session) : session_(session) {}
  bool Frame() override {
    replay::ReplayPlayer& player = *session_.player();
    replay::ReplayViewer* viewer = session_.viewer();
    Engine& engine = session_.engine();
    Video& video = session_.video();
    long& frames = session_.frames();
    const int n = viewer ? viewer->BeginTick() : 1;
    const bool unseen = viewer && !player.runBegun();
    if (unseen) video.Uninstall();
    if (n == 0 && !unseen) video.Render(engine.scene());
    for (int i = 0; (unseen ? !player.runBegun() : i < n) && frames < player.frames() &&
                    player.divergence().empty() && !engine.quitRequested();
         ++i) {
      engine.Frame(player.FrameTime(frames));
      ++frames;
    }
    if (unseen) video.Install(engine);
    if (viewer) viewer->EndTick();
    if (frames >= player.frames() || !player.divergence().empty()) return false;
    return session_.options().screenshot.empty() || !video.screenshotTaken();
  }

 private:
  RunSession& session_;
};

}  // namespace

std::unique_ptr<FrameDriver> MakeFrameDriver(RunSession& session) {
  if (session.player()) return std::make_unique<ReplayDriver>(session);
  if (session.options().headless) return std::make_unique<HeadlessDriver>(session);
  return std::make_unique<WindowDriver>(session);
}

void RunFrames(RunSession& session, FrameDriver& driver) {
  while (session.Running() && driver.Frame()) {
  }
}

}  // namespace sw::game
