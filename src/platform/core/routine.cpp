/*
 * Drives coroutines by polling: awaiting a wait object records in the promise what to wait for,
 * and each Tick checks that record and resumes the body once it is met. Awaiting another routine
 * stores it as a child in the parent's promise, so ticking the outermost routine reaches down to
 * the innermost. Begin has to run first, because a new coroutine is suspended before its first
 * statement.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace sw {
namespace {
// Frame-based clocks drift by float rounding; a routine waiting 0.5 s must wake on the frame
// where 0.5 s have passed, not one later.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The exception stops here: the coroutine then counts as done, and a parent awaiting it goes on as
// after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

void Routine::Begin() {
  if (h_ && !h_.done()) h_.resume();
}

bool Routine::Ready() const {
  const promise_type& p = h_.promise();
  switch (p.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::GameTime:
      return Time::time() + kTimeEpsilon >= p.until;
    case WaitKind::RealTime:
      return Time::unscaledTime() + kTimeEpsilon >= p.until;
    case WaitKind::Frame:
      return Time::frameCount() > p.frame;
    case WaitKind::Until:
      return !p.predicate || p.predicate();
  }
  return true;
}

bool Routine::Tick() {
  if (!h_ || h_.done()) return true;
  promise_type& p = h_.promise();
  // While a child exists, the routine's own wait is not looked at; when the child finishes, the
  // parent resumes in the same tick.
  if (p.child) {
    if (!p.child->Tick()) return false;
    p.child.reset();
  } else if (!Ready()) {
    return false;
  }
  // Cleared before resuming, because the body may reach its next wait inside resume() and record
  // it in these same fields.
  p.kind = WaitKind::None;
  p.predicate = nullptr;
  h_.resume();
  return h_.done();
}

bool Routine::await_suspend(Handle parent) {
  Begin();
  if (done()) return false;  // finished at once: the parent goes on without waiting
  // The parent's promise now owns the child, so destroying the parent's frame destroys the child
  // too.
  parent.promise().child = std::make_unique<Routine>(std::move(*this));
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().kind = Routine::WaitKind::GameTime;
  h.promise().until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().kind = Routine::WaitKind::RealTime;
  h.promise().until = Time::unscaledTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().kind = Routine::WaitKind::Frame;
  h.promise().frame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().kind = Routine::WaitKind::Until;
  h.promise().predicate = predicate;
}

}  // namespace sw
