#pragma once
// The audio device, asked about without playing anything.

namespace backend::sdl {

// The rate the audio device opens at, as the game's mixer would open it; 0 when there is none.
int ProbeAudioDeviceRate();

}  // namespace backend::sdl
