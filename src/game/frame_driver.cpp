#include "game/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/run_session.h"
#include "replay/replay_player.h"
#include "replay/replay_viewer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/tasks/worker_pool.h"
#include "save/save_manager.h"
#endif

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

#ifdef __EMSCRIPTEN__
// What the page may read of the game (Module.spellwaveStatus), for its tests and figures.
// clang-format off
EM_JS(void, ShowPageStatus,
      (double frames, int wave, const char* ended, bool bot_done, int soul_orbs,
       const char* best, bool mage, double mage_x, double staff_angle, bool shop,
       double frame_p50_us, double frame_p99_us, double step_p99_us), {
  Module["spellwaveStatus"] = {
    frames: frames, wave: wave, ended: UTF8ToString(ended), botDone: !!bot_done,
    soulOrbs: soul_orbs, best: UTF8ToString(best), mage: !!mage, mageX: mage_x,
    staffAngle: staff_angle, shop: !!shop, frameP50Us: frame_p50_us, frameP99Us: frame_p99_us,
    stepP99Us: step_p99_us, at: performance.now()
  };
});
// clang-format on

// Frames as long as the wall clock says, called back on the browser's animation frames
// (which pace them at the display's rate, so nothing here waits).
class BrowserDriver : public FrameDriver {
 public:
  explicit BrowserDriver(RunSession& session) : session_(session), last_(Clock::now()) {}
  bool Frame() override {
    const auto now = Clock::now();
    // A tab in the background gets no frames: coming back must not be one huge frame.
    const float dt = std::min(std::chrono::duration<float>(now - last_).count(), 0.25f);
    last_ = now;
    session_.PlayFrame(dt);
    if (session_.frames() % kStatusEvery == 0) ShowStatus();
    if (session_.Done()) return false;
    if (session_.WatchIfAsked()) last_ = Clock::now();
    return true;
  }

 private:
  static constexpr long kStatusEvery = 15;

  void ShowStatus() {
    const RunSession::Standing s = session_.standing();
    const std::string best =
        Core::Management::SaveManager::GetValue("score_0", std::string());
    Engine::Perf& perf = session_.engine().perf();
    ShowPageStatus(static_cast<double>(session_.frames()), s.wave, s.ended.c_str(), s.bot_done,
                   s.soul_orbs, best.c_str(), s.mage, s.mage_x, s.staff_angle, s.shop,
                   perf.frame_us.Percentile(50), perf.frame_us.Percentile(99),
                   perf.step_us.Percentile(99));
  }

  RunSession& session_;
  Clock::time_point last_;
};

// A share of a 60 Hz frame the queued start-up work may take; the rest is the game's.
constexpr auto kWorkSlice = std::chrono::milliseconds(5);

struct AnimationLoop {
  RunSession* session;
  FrameDriver* driver;
};

void OneAnimationFrame(void* arg) {
  auto* loop = static_cast<AnimationLoop*>(arg);
  if (!loop->session->Running() || !loop->driver->Frame()) {
    emscripten_cancel_main_loop();
    loop->session->Finish();
    return;
  }
  WorkerPool::Shared().RunPending(kWorkSlice);
}
#endif

}  // namespace

std::unique_ptr<FrameDriver> MakeFrameDriver(RunSession& session) {
  if (session.player()) return std::make_unique<ReplayDriver>(session);
  if (session.options().headless) return std::make_unique<HeadlessDriver>(session);
#ifdef __EMSCRIPTEN__
  return std::make_unique<BrowserDriver>(session);
#else
  return std::make_unique<WindowDriver>(session);
#endif
}

void RunFrames(RunSession& session, FrameDriver& driver) {
  while (session.Running() && driver.Frame()) {
  }
}

#ifdef __EMSCRIPTEN__
void RunOnAnimationFrames(RunSession& session, FrameDriver& driver) {
  static AnimationLoop loop;
  loop = {&session, &driver};
  // 0: the browser's own rate. The last argument makes this call return never: the page goes
  // on calling back.
  emscripten_set_main_loop_arg(OneAnimationFrame, &loop, 0, 1);
  __builtin_unreachable();
}
#endif

}  // namespace sw::game
