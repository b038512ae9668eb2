#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the component that started it and
// ends with its object. Inside one:  co_await WaitForSeconds{0.5f};  (game time)
//   co_await WaitForSecondsRealtime{0.1f};  co_await NextFrame{};  co_await WaitUntil{pred};
//   co_await OtherRoutine();  (runs it to the end first)
#include <coroutine>
#include <functional>
#include <memory>

namespace sw {

class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, Frame, Until };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;
    long frame = 0;
    std::function<bool()> predicate;
    std::unique_ptr<Routine> child;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  /// Runs the routine until its first wait (StartRoutine calls this).
  void Begin();
  /// Resumes the routine if what it waits for has come; true once it has finished.
  bool Tick();

  // Awaiting a routine from another runs it to the end first.
  bool await_ready() noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  bool Ready() const;
  Handle h_ = nullptr;
};

/// Waits for game time: stops while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits for real time on the unscaled clock.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits until the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits until the predicate holds, checked once per frame.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace sw
