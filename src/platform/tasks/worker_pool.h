#pragma once
// WorkerPool: a few threads that do start-up work (drawing the art, making the sounds) beside
// the main thread. Tasks start in the order posted; whatever a task touches is its poster's to
// guard (OnceWork does it for work that any thread may be first to need).
//
// A pool of no threads (the browser's, which has one thread) keeps its tasks until its owner
// runs them with RunPending, a slice of each frame, so the same work spreads over the first
// frames instead.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sw {

class WorkerPool {
 public:
  /// A pool of `threads` workers; 0: no threads, the tasks wait for RunPending.
  explicit WorkerPool(int threads);
  /// Drops the tasks not yet started and waits for those running.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Queues a task for the next free worker. A task that throws is given up quietly (workers
  /// have no log); guard its work with OnceWork so the thread that needs it meets the failure.
  void Post(std::function<void()> task);
  /// Waits until every task posted so far has run (tests, tools). A pool of no threads runs
  /// them here.
  void WaitIdle();
  /// A pool of no threads runs its tasks in order, here, until none is left or `budget` is
  /// spent (the one running then is finished first); returns whether tasks are left. A pool
  /// with threads leaves its tasks to them and returns false.
  bool RunPending(std::chrono::steady_clock::duration budget);
  /// Drops the tasks not yet started and waits for those running; tasks posted later are
  /// dropped too. Work guarded by OnceWork is then done by whoever needs it.
  void Stop();
  int threads() const { return static_cast<int>(threads_.size()); }

  /// The process's pool: a worker for each core but the main thread's, at least one and at
  /// most eight (the art and sound are a few hundred milliseconds of work in all); in the
  /// browser, a pool of no threads.
  static WorkerPool& Shared();
  /// How many workers Shared() has for a processor of `cores` cores.
  static int SharedSize(unsigned cores);
  /// Stops the shared pool, if it was ever made. A program calls it as main() ends, so no
  /// task is still running while the program's statics are destroyed.
  static void StopShared();

 private:
  void Work();
  /// Runs one task taken off the queue, outside the lock, and counts it done.
  void RunTask(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace sw
