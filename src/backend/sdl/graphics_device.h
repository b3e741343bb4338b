#pragma once
// Whether the machine has a graphics device that a GL driver could draw with. Without one, GL in a
// window is Mesa's rasteriser on the CPU with a shader compiler loaded beside it: SDL's own
// software renderer draws the same frames for a fraction of its CPU time and memory.
#include <string>

namespace backend::sdl {

// A DRM device (dev/dri/card*, dev/dri/renderD*), NVIDIA's (dev/nvidia*) or WSL's (dev/dxg)
// under `devRoot`. Always true where this cannot be told (other systems than desktop Linux).
bool HasGraphicsDevice(const std::string& devRoot = "/dev");

}  // namespace backend::sdl
