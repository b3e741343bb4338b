#pragma once
// Ending the application at the player's request (the start menu's exit dialog).
namespace platform {

class AppQuit {
 public:
  virtual ~AppQuit() = default;
  virtual void Quit() = 0;
};

// The desktop asks the world in platform::Current() to end its frame loop after this frame, so
// the program shuts down the way it does when the window closes: stores written, services
// finished.
class DesktopAppQuit final : public AppQuit {
 public:
  void Quit() override;
};

}  // namespace platform
