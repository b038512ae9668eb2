#include "platform/tasks/worker_pool.h"

#include <algorithm>
#include <utility>

namespace sw {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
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
}

int WorkerPool::SharedSize(unsigned cores) {
  return std::clamp(static_cast<int>(cores) - 1, 1, 8);
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(SharedSize(std::thread::hardware_concurrency()));
  return pool;
}

}  // namespace sw
