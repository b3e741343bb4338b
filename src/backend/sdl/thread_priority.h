#pragma once
// Background work (the pictures and sounds made ahead of their use) gives way to the frame: the
// main thread, and on a desktop the display server that shows its frames. Internal to the SDL
// backend.

namespace backend::sdl {

// Lowers the calling thread's scheduling priority, and that of the threads it starts after;
// where threads have no priority of their own it does nothing.
void LowerThisThreadsPriority();

}  // namespace backend::sdl
