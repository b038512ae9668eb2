/*
 * Checks a piece of work that must complete once whichever thread reaches it first, and a queue of
 * tasks run by worker threads, or by the caller when the pool has none. Where a test has to look
 * at a state in between, a task blocks on a future until the test sets its promise, so the order
 * does not hang on timing. Failures are part of the rules: work that throws stays open for the
 * next caller, and a throwing task does not stop the ones behind it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/tasks/once_work.h"
#include "platform/tasks/worker_pool.h"

namespace sw {
namespace {

TEST(OnceWork, RunsOnceHoweverManyThreadsComeAndEachSeesItDone) {
  OnceWork once;
  std::atomic<int> runs{0};
  int result = 0;  // written by the one run, read by all: OnceWork orders the two
  std::vector<std::thread> threads;
  std::vector<int> seen(8, -1);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      once.Do([&] {
        ++runs;
        // The pause gives the other threads time to arrive during the run, when Do has to hold
        // them back until the result is written.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = 42;
      });
      // Each thread writes its own element, so the vector needs no lock.
      seen[static_cast<size_t>(i)] = result;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(once.done());
  for (int s : seen) EXPECT_EQ(s, 42);
}

TEST(OnceWork, AFailedRunLeavesItForTheNextCaller) {
  OnceWork once;
  EXPECT_THROW(once.Do([] { throw std::runtime_error("out of memory"); }), std::runtime_error);
  EXPECT_FALSE(once.done());
  int runs = 0;
  once.Do([&] { ++runs; });
  once.Do([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  // TryDo answers whether the work is done, not whether this call did it: true here, though its
  // function is skipped.
  EXPECT_TRUE(once.TryDo([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
}

TEST(OnceWork, TryDoLeavesWorkBeingDoneToItsThread) {
  OnceWork once;
  std::promise<void> started, release;
  std::thread worker([&] {
    once.Do([&] {
      started.set_value();
      release.get_future().wait();
    });
  });
  started.get_future().wait();
  bool ran_here = false;
  // The worker is still inside Do, so TryDo must return at once; if it waited, release would never
  // be set and the test would hang.
  EXPECT_FALSE(once.TryDo([&] { ran_here = true; }));
  EXPECT_FALSE(ran_here);
  release.set_value();
  once.Wait();
  EXPECT_TRUE(once.done());
  worker.join();
}

TEST(WorkerPool, RunsEveryTaskAndOutlivesOneThatThrows) {
  WorkerPool pool(3);
  EXPECT_EQ(pool.threads(), 3);
  std::atomic<int> sum{0};
  // Posted first, so the sum (100 * 101 / 2 = 5050) comes out only if the pool carries on after
  // the exception.
  pool.Post([] { throw std::runtime_error("a failed task"); });
  for (int i = 1; i <= 100; ++i) pool.Post([&sum, i] { sum += i; });
  pool.WaitIdle();
  EXPECT_EQ(sum, 5050);
}

TEST(WorkerPool, DroppedWithTasksWaitingRunsNoneOfThem) {
  std::atomic<int> ran{0};
  std::promise<void> started, dropped, release;
  // Declared outside the block because it has to run while the pool's destructor does, and is
  // joined after it.
  std::thread releaser;
  {
    WorkerPool pool(1);
    pool.Post([&] {
      started.set_value();
      release.get_future().wait();
    });
    // The waiting tasks share a token that says when the last of them is gone.
    std::shared_ptr<void> token(nullptr, [&](void*) { dropped.set_value(); });
    for (int i = 0; i < 10; ++i) pool.Post([&ran, token] { ++ran; });
    // With the test's own reference gone, the queued tasks hold the last ones, so the deleter runs
    // when the pool discards them.
    token.reset();
    started.get_future().wait();
    // The running task ends only once the pool, going away, has dropped the others.
    releaser = std::thread([&] {
      dropped.get_future().wait();
      release.set_value();
    });
  }
  releaser.join();
  EXPECT_EQ(ran, 0);
}

TEST(WorkerPool, AStoppedPoolTakesNoMoreTasks) {
  WorkerPool pool(2);
  std::atomic<int> ran{0};
  pool.Post([&] { ++ran; });
  pool.WaitIdle();
  pool.Stop();
  pool.Post([&] { ++ran; });
  pool.WaitIdle();
  EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, APoolOfNoThreadsRunsItsTasksOnlyInTheSlicesItIsGiven) {
  WorkerPool pool(0);
  EXPECT_EQ(pool.threads(), 0);
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) pool.Post([&order, i] { order.push_back(i); });
  pool.Post([] { throw std::runtime_error("a failed task"); });
  pool.Post([&order] { order.push_back(5); });
  EXPECT_TRUE(order.empty());
  // A spent budget still runs one task, so the work always moves on.
  EXPECT_TRUE(pool.RunPending(std::chrono::steady_clock::duration::zero()));
  EXPECT_EQ(order, std::vector<int>{0});
  // False means nothing is left; ten seconds is a limit, not a wait.
  EXPECT_FALSE(pool.RunPending(std::chrono::seconds(10)));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // WaitIdle runs what is posted, and a stopped pool keeps nothing.
  pool.Post([&order] { order.push_back(6); });
  pool.WaitIdle();
  EXPECT_EQ(order.back(), 6);
  pool.Stop();
  pool.Post([&order] { order.push_back(7); });
  EXPECT_FALSE(pool.RunPending(std::chrono::seconds(10)));
  EXPECT_EQ(order.back(), 6);
}

TEST(WorkerPool, AThreadedPoolLeavesRunPendingToItsWorkers) {
  WorkerPool pool(1);
  std::promise<void> release;
  std::atomic<int> ran{0};
  pool.Post([&] { release.get_future().wait(); });
  pool.Post([&] { ++ran; });
  // The first task holds the only worker, so the second is still queued when ran is read.
  EXPECT_FALSE(pool.RunPending(std::chrono::seconds(10)));
  EXPECT_EQ(ran, 0);  // not run on this thread
  release.set_value();
  pool.WaitIdle();
  EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, SharedPoolLeavesTheMainThreadItsCore) {
  struct Case {
    unsigned cores;
    int workers;
  };
  // One less than the cores, kept within 1 and 8: 4 gives 3, 64 gives 8, and 0, which
  // hardware_concurrency returns when it cannot tell, gives 1.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{4, 3}, Case{9, 8}, Case{64, 8}})
    EXPECT_EQ(WorkerPool::SharedSize(c.cores), c.workers) << c.cores << " cores";
  EXPECT_EQ(WorkerPool::Shared().threads(),
            WorkerPool::SharedSize(std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace sw
