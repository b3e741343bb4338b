/*
 * Translates SDL controller events into key presses and releases on the game's input state. Handle
 * routes each event: device events open or close pads, button events go through a fixed mapping,
 * and left stick motion passes through a small per-pad state. Pads are looked up by instance id,
 * and events from pads that were not opened are consumed without effect.
 */
#include "backend/sdl/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace backend::sdl {
namespace {

// A stick is a key: pressed well off centre, released near it, so that it does not chatter.
constexpr int kStickPress = 16000;
// Between the two thresholds the stick keeps its state: after a press at 17000, 12000 still holds
// the key and 7000 lets it go.
constexpr int kStickRelease = 8000;

// Leaves *out unset when it returns false, so callers must check the result first.
bool ButtonKey(Uint8 button, engine::Key* out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      *out = engine::Key::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      *out = engine::Key::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      *out = engine::Key::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      *out = engine::Key::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      *out = engine::Key::Return;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      *out = engine::Key::Escape;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      *out = engine::Key::Pause;
      return true;
    default:
      return false;
  }
}

}  // namespace

Gamepads::Gamepads() {
  // On failure ready_ stays false, so no pad is opened later and the destructor does not quit a
  // subsystem it never started.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log(std::string("no game controllers (SDL: ") + SDL_GetError() + ")");
    return;
  }
  ready_ = true;
  // Controllers plugged in before the start also arrive as added events; Open ignores repeats.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) Open(i);
}

Gamepads::~Gamepads() {
  // Controllers are closed while their subsystem is still running.
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer aims into pads_ and is good only until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(int instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [instance](const Pad& p) { return p.instance == instance; });
  return it == pads_.end() ? nullptr : &*it;
}

void Gamepads::Open(int deviceIndex) {
  // A device index can shift as devices come and go, so repeats are recognised by instance id.
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    engine::Log(std::string("cannot open a game controller (SDL: ") + SDL_GetError() + ")");
    return;
  }
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  pads_.push_back({c, instance});
  const char* name = SDL_GameControllerName(c);
  engine::Log(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

// Keys are released before the controller is closed, because the button states are read through
// its handle.
void Gamepads::Close(int instance, engine::InputState& input) {
  Pad* p = Find(instance);
  if (!p) return;
  // What the pad held is let go, as when a finger leaves the screen.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    engine::Key k;
    if (ButtonKey(static_cast<Uint8>(b), &k) &&
        SDL_GameControllerGetButton(p->controller, static_cast<SDL_GameControllerButton>(b)))
      input.KeyReleased(k);
  }
  // A centred value releases the arrow the stick was holding, if there is one.
  Stick(*p, 0, input);
  SDL_GameControllerClose(p->controller);
  pads_.erase(pads_.begin() + (p - pads_.data()));
  engine::Log("game controller disconnected");
}

void Gamepads::Stick(Pad& pad, int value, engine::InputState& input) {
  int want = pad.stick;
  if (value <= -kStickPress)
    want = -1;
  else if (value >= kStickPress)
    want = 1;
  else if (value > -kStickRelease && value < kStickRelease)
    want = 0;
  if (want == pad.stick) return;
  // A jump from one side to the other releases the old arrow before pressing the new one, so the
  // stick never holds both.
  if (pad.stick != 0) input.KeyReleased(pad.stick < 0 ? engine::Key::Left : engine::Key::Right);
  if (want != 0) input.KeyPressed(want < 0 ? engine::Key::Left : engine::Key::Right);
  pad.stick = want;
}

bool Gamepads::Handle(const SDL_Event& e, engine::InputState& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device this field is a device index; for a removed one it is an instance id.
      if (ready_) Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      engine::Key k;
      // Unmapped buttons still count as handled, since the event was a controller's.
      if (!Find(e.cbutton.which) || !ButtonKey(e.cbutton.button, &k)) return true;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        input.KeyPressed(k);
      else
        input.KeyReleased(k);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = Find(e.caxis.which); p && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        Stick(*p, e.caxis.value, input);
      return true;
    default:
      return false;
  }
}

}  // namespace backend::sdl
