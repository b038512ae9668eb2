/*
 * Runs the loop that takes queued runs from the store one by one, has the verifier replay them and
 * logs each verdict. Run occupies its thread until Stop; Wake and Stop set flags under the mutex
 * and may be called from other threads. A replay in progress is finished before a stop takes
 * effect.
 */
#include "board/verify_worker.h"

#include <chrono>

namespace sw::board {

VerifyWorker::VerifyWorker(BoardStore& store, const RunVerifier& verifier, BoardLog& log)
    : store_(store), verifier_(verifier), log_(log) {}

void VerifyWorker::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

void VerifyWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void VerifyWorker::Run(double idle_seconds) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Cleared before the store is asked, so a Wake during the look is remembered and ends the
      // wait below at once.
      woken_ = false;
    }
    bool took = false;
    try {
      took = store_.VerifyNextRun([&](long long id, const RunSubmission& run) {
        const auto started = std::chrono::steady_clock::now();
        RunVerdict verdict = verifier_.Verify(run);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        log_.Write("run " + std::to_string(id) + " of board " + std::to_string(run.board_id) +
                   " (" + run.day + ", wave " + std::to_string(run.wave) + "): " +
                   (verdict.verified ? "verified" : "refused: " + verdict.reason) + " in " +
                   std::to_string(static_cast<long>(seconds * 1000)) + " ms");
        return verdict;
      });
      if (took) ++done_;
    } catch (const std::exception& e) {
      // The run stays queued; the next look takes it again.
      log_.Write(std::string("verification failed, to be tried again: ") + e.what());
    }
    // Goes on without waiting until the queue is empty. After a failure `took` is still false, so
    // the retry waits for the idle time or a Wake.
    if (took) continue;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::duration<double>(idle_seconds),
                   [&] { return woken_ || stopping_; });
  }
}

}  // namespace sw::board
