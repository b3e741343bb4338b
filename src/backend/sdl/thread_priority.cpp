#include "backend/sdl/thread_priority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace backend::sdl {

void LowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux a thread's nice value is its own, and the threads it starts inherit it. Ten steps
  // weigh about a tenth of a default thread on a shared core.
  constexpr int kNice = 10;
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  const int now = getpriority(PRIO_PROCESS, tid);
  if (now < kNice) setpriority(PRIO_PROCESS, tid, kNice);
#endif
}

}  // namespace backend::sdl
