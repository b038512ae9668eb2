#pragma once
// Engine: the scene registry and the frame loop. Frame(dt): devices polled, input actions
// updated, fixed steps (pending Starts, timed destruction and delayed calls due, FixedUpdate,
// physics step, contacts; none once time is stopped), pending Starts, Update, LateUpdate,
// routines, end-of-frame destruction and scene change, then render and audio.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/loop/timing_histogram.h"

namespace sw {

class Scene;

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  /// Points of the frame where services hook in (device and input backends, renderer, mixer).
  enum class Phase { Poll, Input, Render, Audio };

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Makes a scene loadable by name.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  /// Replaces the scene at the end of the current frame (at once when no frame runs). Objects
  /// kept with Scene::DontDestroyOnLoad move into the new scene.
  void LoadScene(const std::string& name);
  Scene* scene() const { return scene_.get(); }

  /// One frame of dt seconds of real time.
  void Frame(float dt);

  int AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(int id);

  /// Fired as a scene is about to be built (the scene before it is gone): the class-wide state
  /// it will be built from is settled. Given the scene's name.
  Event<const std::string&> sceneLoading;
  /// Fired after each scene load, once the scene's objects are awake.
  Event<Scene*> sceneLoaded;

  void Quit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

  /// Timings of the frames and steps so far, for the run report, in constant memory.
  struct Perf {
    TimingHistogram step_us;
    TimingHistogram frame_us;
    int peak_bodies = 0;
  };
  Perf& perf() { return perf_; }
  bool record_perf = false;

 private:
  void SwapScene();
  void RunHooks(Phase phase);

  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pending_scene_;
  bool in_frame_ = false;
  bool quit_requested_ = false;
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int next_hook_ = 1;
  Perf perf_;
};

}  // namespace sw
