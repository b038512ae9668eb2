#include "game/interrupt.h"

#include <signal.h>

#include <csignal>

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
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

int InterruptSignal() {
  return g_signal;
}

}  // namespace sw::game
