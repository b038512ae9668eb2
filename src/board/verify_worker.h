#pragma once
// VerifyWorker: takes queued runs from the database one after another and keeps each one's
// verdict, until stopped. The serve process runs one beside its server (on SQLite, the only
// verifier there is); `spellwave-board verify-worker` runs one on any machine that reaches a
// PostgreSQL database, any number of them at once (the database gives each run to one).
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "board/board_log.h"
#include "board/board_store.h"
#include "board/run_verifier.h"

namespace sw::board {

class VerifyWorker {
 public:
  VerifyWorker(BoardStore& store, const RunVerifier& verifier, BoardLog& log);

  /// Verifies queued runs until Stop, looking again every `idle_seconds` when none is queued
  /// (or at once when woken).
  void Run(double idle_seconds = 2);
  /// A run was queued: look now.
  void Wake();
  /// Ends Run after the run it is on (a replay under way finishes first).
  void Stop();
  /// Runs verified or refused so far.
  long long done() const { return done_; }

 private:
  BoardStore& store_;
  const RunVerifier& verifier_;
  BoardLog& log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::atomic<long long> done_{0};
};

}  // namespace sw::board
