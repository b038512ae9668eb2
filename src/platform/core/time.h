#pragma once
// Game time, the time scale, the fixed physics step and the unscaled (real-time) clock.
// Class-wide like the game expects; the engine loop advances it, Reset() clears it for tests.

namespace sw {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // 50 physics steps a second
  static constexpr int kMaxStepsPerFrame = 5;

  /// 0 stops physics steps and game-time waits, but not frames.
  static float timeScale() { return time_scale_; }
  static void SetTimeScale(float s) { time_scale_ = s < 0 ? 0 : s; }

  /// Scaled length of the current frame; inside a physics step, the fixed step.
  static float deltaTime() { return in_fixed_step_ ? kFixedDeltaTime : delta_ * time_scale_; }
  /// Real length of the last frame.
  static float unscaledDeltaTime() { return delta_; }
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  /// Game time in seconds since start (scaled).
  static double time() { return time_; }
  /// The unscaled clock: real seconds since start, never touched by the time scale.
  static double unscaledTime() { return unscaled_time_; }
  static double fixedTime() { return fixed_time_; }
  /// Game time as the physics steps count it: the current step's, or between steps the next
  /// one's. Timed destruction and delayed calls are measured on it and fall due at a step, so
  /// they last the same number of steps at any frame rate.
  static double stepTime() { return in_fixed_step_ ? fixed_time_ : fixed_time_ + kFixedDeltaTime; }
  static long frameCount() { return frame_count_; }
  static long stepCount() { return step_count_; }
  static bool inFixedStep() { return in_fixed_step_; }
  /// How far the game clock has run past the last physics step, as a fraction of a step (0 to
  /// 1). The renderer draws moving objects this far between their last two steps.
  static float stepFraction() {
    double f = accumulator_ / kFixedDeltaTime;
    return f <= 0 ? 0.0f : f >= 1 ? 1.0f : static_cast<float>(f);
  }

  /// Everything the clock holds, to go on from exactly where a run began (replays).
  struct Saved {
    float time_scale = 1, delta = 0;
    double time = 0, unscaled_time = 0, fixed_time = 0, accumulator = 0;
    long frame_count = 0, step_count = 0;
    bool operator==(const Saved&) const = default;
  };
  static Saved Save() {
    return {time_scale_, delta_,       time_,        unscaled_time_,
            fixed_time_, accumulator_, frame_count_, step_count_};
  }
  static void Load(const Saved& s) {
    time_scale_ = s.time_scale;
    delta_ = s.delta;
    time_ = s.time;
    unscaled_time_ = s.unscaled_time;
    fixed_time_ = s.fixed_time;
    accumulator_ = s.accumulator;
    frame_count_ = s.frame_count;
    step_count_ = s.step_count;
    in_fixed_step_ = false;
  }

  static void Reset() {
    time_scale_ = 1;
    delta_ = 0;
    time_ = unscaled_time_ = fixed_time_ = accumulator_ = 0;
    frame_count_ = step_count_ = 0;
    in_fixed_step_ = false;
  }

  // Driven by the engine loop.
  /// Starts a frame of real length dt and returns how many physics steps it runs.
  static int BeginFrame(float dt) {
    if (dt < 0) dt = 0;
    delta_ = dt;
    unscaled_time_ += dt;
    time_ += static_cast<double>(dt) * time_scale_;
    ++frame_count_;
    // Stopped time owes no steps: play goes on from a whole step when it starts again.
    if (time_scale_ == 0) accumulator_ = 0;
    accumulator_ += static_cast<double>(dt) * time_scale_;
    // Small tolerance so 1/60 s frames give exactly 50 steps a second despite rounding.
    int steps = static_cast<int>((accumulator_ + 1e-9) / kFixedDeltaTime);
    if (steps > kMaxStepsPerFrame) {
      // Clamp against the spiral of death: the time beyond the cap is dropped.
      steps = kMaxStepsPerFrame;
      accumulator_ = 0;
    } else {
      accumulator_ -= steps * static_cast<double>(kFixedDeltaTime);
      if (accumulator_ < 0) accumulator_ = 0;
    }
    return steps;
  }
  static void BeginStep() {
    in_fixed_step_ = true;
    fixed_time_ += kFixedDeltaTime;
    ++step_count_;
  }
  static void EndStep() { in_fixed_step_ = false; }
  /// Time stopped in the middle of a frame's steps: the ones left are not owed.
  static void DropSteps() { accumulator_ = 0; }

 private:
  static inline float time_scale_ = 1;
  static inline float delta_ = 0;
  static inline double time_ = 0;
  static inline double unscaled_time_ = 0;
  static inline double fixed_time_ = 0;
  static inline double accumulator_ = 0;
  static inline long frame_count_ = 0;
  static inline long step_count_ = 0;
  static inline bool in_fixed_step_ = false;
};

}  // namespace sw
