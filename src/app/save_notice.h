#pragma once
// The one notice a player gets when progress cannot be saved: a small card at the top of the
// screen, over whatever is shown, for a few seconds, once per start of the program. Play goes on
// under it. It stands between the World and the backend as the World's render port, so that no
// scene needs to know about it.
#include <string>

#include "engine/draw_list.h"

namespace app {

// The card's text: what happened and where. `path` is the file that could not be written.
std::string SaveNoticeText(const std::string& path, const std::string& error);
// Appends the card for a viewport of `viewWidth` x `viewHeight` pixels at opacity `alpha`.
void BuildSaveNotice(const std::string& text, int viewWidth, int viewHeight, float alpha,
                     engine::DrawList* out);

class SaveNotice final : public engine::RenderPort {
 public:
  static constexpr double kSeconds = 8;  // on screen, the last second fading out

  // Failed saves counted before `failuresBefore` are not shown (the program starts from 0).
  explicit SaveNotice(engine::RenderPort* inner, long failuresBefore = 0)
      : inner_(inner), failuresBefore_(failuresBefore) {}
  void SetInner(engine::RenderPort* inner) { inner_ = inner; }

  // Once per frame, with the frame's real length and the viewport's size.
  void Frame(double realSeconds, int viewWidth, int viewHeight);
  bool Showing() const { return shown_ && left_ > 0; }
  const std::string& text() const { return text_; }

  void Render(const engine::DrawList& list) override;
  bool CapturePng(const std::string& path) override { return inner_ && inner_->CapturePng(path); }

 private:
  engine::RenderPort* inner_;
  long failuresBefore_;
  bool shown_ = false;
  double left_ = 0;
  int width_ = 0, height_ = 0;
  std::string text_;
  engine::DrawList withNotice_;
};

}  // namespace app
