#pragma once
// The SDL hint by which a browser page allows the mixer its sound: browsers let a page make sound
// only after the player's first tap or key, and warn of an audio context made before.

namespace backend::sdl {
inline constexpr const char* kBrowserSoundAllowed = "ORBELIA_BROWSER_SOUND_ALLOWED";
}  // namespace backend::sdl
