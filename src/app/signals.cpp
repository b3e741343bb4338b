/*
 * A hang-up signal only sets a flag for the program to poll, and SIGXFSZ is ignored.
 */
#include "app/signals.h"

#include <signal.h>

namespace app {
namespace {
volatile sig_atomic_t g_hangUp = 0;
void OnHangUp(int) { g_hangUp = 1; }
}  // namespace

void CatchHangUp() {
  struct sigaction action {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

bool HangUpReceived() { return g_hangUp != 0; }

void IgnoreFileSizeLimitSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace app
