#include <cstdlib>  // defines __GLIBC__ with the C library

#include "app/app.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures and tunes are made on worker threads, in buffers of hundreds of kilobytes and more,
  // and most are freed on the main thread. Each such free raises glibc's threshold for mapping a
  // buffer of its own, after which large buffers come from the threads' arenas, which keep what
  // is freed in pieces: a soak that draws every frame grew by tens of megabytes after its first
  // minute. Fixed at glibc's own starting value, every large buffer is mapped and given back whole.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  return app::Main(argc, argv);
}
