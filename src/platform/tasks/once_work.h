#pragma once
// OnceWork: a piece of work done exactly once, by whichever thread comes to it first (a worker
// ahead of time, or the main thread the moment it needs the result); any other thread that
// comes meanwhile waits for it. The result is visible to every thread once Do returns.
#include <atomic>
#include <utility>

namespace sw {

class OnceWork {
 public:
  /// Runs `work` unless another thread has run or is running it; returns once it is done. A
  /// `work` that throws leaves it undone, for the next caller to try again.
  template <class F>
  void Do(F&& work) {
    while (state_.load(std::memory_order_acquire) != kDone) {
      int expected = kIdle;
      if (!state_.compare_exchange_strong(expected, kBusy, std::memory_order_acq_rel)) {
        Wait();
        continue;
      }
      try {
        work();
      } catch (...) {
        state_.store(kIdle, std::memory_order_release);
        state_.notify_all();
        throw;
      }
      state_.store(kDone, std::memory_order_release);
      state_.notify_all();
    }
  }
  /// Runs `work` if no thread has begun it and returns true once it is done; false at once
  /// when another thread is at it (the caller may do something else meanwhile, then Do).
  template <class F>
  bool TryDo(F&& work) {
    int s = state_.load(std::memory_order_acquire);
    if (s == kDone) return true;
    if (s == kBusy) return false;
    Do(std::forward<F>(work));
    return true;
  }
  /// Waits until another thread has done it (or given it up, when this returns undone).
  void Wait() const {
    for (int s = state_.load(std::memory_order_acquire); s == kBusy;
         s = state_.load(std::memory_order_acquire))
      state_.wait(s, std::memory_order_acquire);
  }
  /// Done already; never waits.
  bool done() const { return state_.load(std::memory_order_acquire) == kDone; }

 private:
  static constexpr int kIdle = 0, kBusy = 1, kDone = 2;
  std::atomic<int> state_{kIdle};
};

}  // namespace sw
