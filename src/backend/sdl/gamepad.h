#pragma once
// Game controllers, plugged in or out at any time, read as the keys the game already knows:
// the d-pad and the left stick are the arrows, A is Enter, B and Back are the back key, Start
// pauses. Internal to the SDL backend.
#include <SDL.h>

#include <vector>

#include "engine/input.h"

namespace backend::sdl {

class Gamepads {
 public:
  Gamepads();  // opens the controllers already plugged in
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // True when the event was a controller's; its keys are fed to `input`.
  bool Handle(const SDL_Event& e, engine::InputState& input);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller;
    int instance;
    int stick = 0;  // -1 left, 0 centre, +1 right: the arrow the stick holds
  };
  void Open(int deviceIndex);
  void Close(int instance, engine::InputState& input);
  Pad* Find(int instance);
  void Stick(Pad& pad, int value, engine::InputState& input);
  std::vector<Pad> pads_;
  bool ready_ = false;
};

}  // namespace backend::sdl
