#include "platform/tasks/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace sw {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  Stop();
}

void WorkerPool::Stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  dropped.clear();  // outside the lock: a task's captures may do anything as they go
  wake_.notify_all();
  idle_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void WorkerPool::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  if (threads_.empty()) {
    RunPending(std::chrono::steady_clock::duration::max());
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return (queue_.empty() || stopping_) && running_ == 0; });
}

bool WorkerPool::RunPending(std::chrono::steady_clock::duration budget) {
  if (!threads_.empty()) return false;
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty() && !stopping_) {
    RunTask(lock);
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
  return !queue_.empty() && !stopping_;
}

void WorkerPool::RunTask(std::unique_lock<std::mutex>& lock) {
  std::function<void()> task = std::move(queue_.front());
  queue_.pop_front();
  ++running_;
  lock.unlock();
  // A task that fails is given up here: work it guards with OnceWork stays undone, so the
  // thread that needs it does it and meets the failure itself.
  try {
    task();
  } catch (...) {
  }
  task = nullptr;  // its captures go before the pool counts it done
  lock.lock();
  if (--running_ == 0 && queue_.empty()) idle_.notify_all();
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    RunTask(lock);
  }
}

int WorkerPool::SharedSize(unsigned cores) {
  return std::clamp(static_cast<int>(cores) - 1, 1, 8);
}

namespace {
std::atomic<WorkerPool*> g_shared{nullptr};
}

WorkerPool& WorkerPool::Shared() {
#ifdef __EMSCRIPTEN__
  static WorkerPool pool(0);
#else
  static WorkerPool pool(SharedSize(std::thread::hardware_concurrency()));
#endif
  g_shared.store(&pool, std::memory_order_release);
  return pool;
}

void WorkerPool::StopShared() {
  if (WorkerPool* pool = g_shared.load(std::memory_order_acquire)) pool->Stop();
}

}  // namespace sw
