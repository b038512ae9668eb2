#include "game/interrupt.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace sw::game {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void Handle(int sig) {
  g_signal = sig;
  // Whoever presses Ctrl+C twice means it.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGINT, &dfl, nullptr);
  ::sigaction(SIGTERM, &dfl, nullptr);
}

}  // namespace

void CatchInterrupts() {
  struct sigaction sa {};
  sa.sa_handler = Handle;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM}) {
    // A signal the caller chose to ignore (nohup, a shell's background job) stays ignored.
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

int InterruptSignal() {
  return g_signal;
}

}  // namespace sw::game
