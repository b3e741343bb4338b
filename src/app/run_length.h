#pragma once
// What --seconds counts: the frames' time, and while the window is away (minimised or without
// focus, when the loop steps no frame) the real time that passes, so that a run whose window
// never gets focus still ends. Paused or not makes no difference: a paused frame is a frame.
namespace app {

class RunLength {
 public:
  // 0 or less: no limit.
  explicit RunLength(double seconds) : limit_(seconds) {}
  void Frame(double dt) { elapsed_ += dt; }
  void Away(double realSeconds) { elapsed_ += realSeconds; }
  bool Over() const { return limit_ > 0 && elapsed_ >= limit_; }
  // A frame of `dt` would end the run: it is the last one.
  bool EndsWith(double dt) const { return limit_ > 0 && elapsed_ + dt >= limit_; }

 private:
  double limit_;
  double elapsed_ = 0;
};

}  // namespace app
