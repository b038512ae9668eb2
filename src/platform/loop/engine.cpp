#include "platform/loop/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;
float MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<float, std::micro>(Clock::now() - t0).count();
}

}  // namespace

Engine::Engine() = default;

// Members are destroyed in reverse order, which would take the hooks before the scene. Dropping
// the scene first keeps the whole engine usable while its objects are destroyed.
Engine::~Engine() {
  scene_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
  return builders_.count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("no scene named " + name);
    return;
  }
  // A later request in the same frame replaces this one.
  pending_scene_ = name;
  if (!in_frame_) SwapScene();
}

void Engine::SwapScene() {
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  // Kept objects move on first; then the old scene goes (OnDestroy of its objects) and the new
  // one is built. Class-wide state stays as it is.
  auto next = std::make_unique<Scene>(this, name);
  if (scene_) scene_->HandOverKept(*next);
  scene_.reset();
  scene_ = std::move(next);
  sceneLoading.Invoke(name);
  builders_[name](*scene_);
  scene_->FinishBuilding();
  sceneLoaded.Invoke(scene_.get());
}

int Engine::AddHook(Phase phase, std::function<void()> fn) {
  int id = next_hook_++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
  // Copy: a hook may add or remove hooks.
  auto hooks = hooks_;
  for (auto& h : hooks)
    if (h.phase == phase) h.fn();
}

void Engine::Frame(float dt) {
  auto frame_start = Clock::now();
  in_frame_ = true;
  int steps = Time::BeginFrame(dt);

  RunHooks(Phase::Poll);
  RunHooks(Phase::Input);

  if (scene_) {
    for (int i = 0; i < steps && scene_; ++i) {
      auto step_start = Clock::now();
      scene_->RunPendingStarts();
      // A step or a Start that stopped time ends the frame's steps, as a frame that begins
      // stopped runs none: what happens next happens at the same step at any frame rate.
      if (Time::timeScale() == 0) {
        Time::DropSteps();
        break;
      }
      Time::BeginStep();
      scene_->RunTimers();
      scene_->FixedUpdateAll();
      scene_->physics().Step(Time::kFixedDeltaTime);
      Time::EndStep();
      if (record_perf) {
        perf_.step_us.Add(MicrosSince(step_start));
        perf_.peak_bodies = std::max(perf_.peak_bodies, scene_->physics().bodyCount());
      }
    }
    scene_->RunPendingStarts();
    scene_->UpdateAll();
    scene_->LateUpdateAll();
    scene_->RunRoutines();
    scene_->EndOfFrame();
  }
  in_frame_ = false;
  if (!pending_scene_.empty()) SwapScene();

  RunHooks(Phase::Render);
  RunHooks(Phase::Audio);
  if (record_perf) perf_.frame_us.Add(MicrosSince(frame_start));
}

}  // namespace sw
