#include "game/interrupt.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

#include "platform/files/files.h"

namespace sw::game {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_count = 0;

void Handle(int sig) {
  if (g_count < 2) {
    if (g_signal == 0) g_signal = sig;
    g_count = g_count + 1;
    return;
  }
  // Whoever signals three times means it: the program ends now, leaving no half-written
  // temporary file beside what it was writing.
  files::RemoveTemporaryFilesInProgress();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

}  // namespace

void CatchInterrupts() {
  struct sigaction sa {};
  sa.sa_handler = Handle;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaddset(&sa.sa_mask, sig);  // one handler at a time
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    // A signal the caller chose to ignore (nohup, a shell's background job) stays ignored.
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

int InterruptSignal() {
  return g_signal;
}

bool InterruptHurried() {
  return g_count >= 2;
}

}  // namespace sw::game
