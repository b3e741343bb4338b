/*
 * Watches the count of failed saves and, at the first new one, draws a card over the game's
 * picture for a few seconds. Frame notices the failure, sets the text and runs the clock; Render
 * then passes the inner port a copy of the draw list with the card appended. Frame has to come
 * before Render, since it supplies the size the card is laid out for.
 */
#include "app/save_notice.h"

#include <algorithm>
#include <filesystem>

#include "platform/safe_file.h"

namespace app {

std::string SaveNoticeText(const std::string& path, const std::string& error) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  // The system's reason ("Read-only file system") is the last part of the error.
  const auto colon = error.rfind(": ");
  const std::string reason = colon == std::string::npos ? "" : error.substr(colon + 2);
  return "Progress cannot be saved\n" + folder + (reason.empty() ? "" : " (" + reason + ")");
}

void BuildSaveNotice(const std::string& text, int viewWidth, int viewHeight, float alpha,
                     engine::DrawList* out) {
  const float w = static_cast<float>(viewWidth), h = static_cast<float>(viewHeight);
  // The smaller side decides: 1920 x 1080 gives min(1920, 607.5) / 1080 = 0.5625 pixels per unit,
  // so a wide window does not blow the card up.
  const float unit =
      std::min(w, h / 16.f * 9.f) / 1080.f;  // UI units of a 1080-wide portrait screen
  const float cardW = std::min(w - 40 * unit, 980 * unit), cardH = 190 * unit;
  const float x = (w - cardW) / 2, y = 36 * unit;
  // The menus' card: the panel picture nine-sliced, laid twice since one layer lets the game show
  // through, with a thin warm edge so it reads as a warning.
  const float corner = std::min({64 * unit, cardW / 2, cardH / 2});
  // Four edges make three slices each way. The corners keep their size while the middle slices
  // stretch, and limiting the corner to half the card keeps the edges in order.
  const float xs[4] = {x, x + corner, x + cardW - corner, x + cardW};
  const float ys[4] = {y, y + corner, y + cardH - corner, y + cardH};
  // The outer quarters of the picture go to the corners and its middle half to the stretched
  // slices.
  const float uv[4] = {0, 0.25f, 0.75f, 1};
  auto card = [&](engine::Color tint) {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const engine::Vec2 corners[4] = {
            {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
        out->AddQuad("panel", engine::BlendMode::Alpha, corners, tint, uv[i], uv[j], uv[i + 1],
                     uv[j + 1]);
      }
  };
  const engine::Color edge = engine::Color::Rgba255(255, 170, 60);
  const float e = 4 * unit;
  const engine::Vec2 bar[4] = {{x + corner / 2, y + cardH - e},
                               {x + cardW - corner / 2, y + cardH - e},
                               {x + cardW - corner / 2, y + cardH},
                               {x + corner / 2, y + cardH}};
  engine::Color panel = engine::Color::Rgba255(46, 58, 118, 250);
  // The panel has an opacity of its own, so the fade multiplies it; the other colours simply take
  // alpha.
  panel.a *= alpha;
  card(panel);
  card(panel);
  out->AddQuad("", engine::BlendMode::Alpha, bar, engine::Color(edge.r, edge.g, edge.b, alpha));

  const auto newline = text.find('\n');
  engine::TextStyle heading;
  heading.size = 50 * unit;
  heading.bold = true;
  heading.color = engine::Color::Rgba255(255, 222, 120);
  heading.color.a = alpha;
  heading.align = engine::TextAlign::Center;
  heading.wrap = false;
  heading.shadow = true;
  // Without a newline, substr takes the whole text as the heading and the function ends after it.
  out->AddText(text.substr(0, newline), heading, x + 30 * unit, y + 22 * unit, cardW - 60 * unit,
               64 * unit);
  if (newline == std::string::npos) return;
  engine::TextStyle where;
  where.size = 34 * unit;
  where.color = engine::Color::Rgba255(220, 226, 255);
  where.color.a = alpha;
  where.align = engine::TextAlign::Center;
  out->AddText(text.substr(newline + 1), where, x + 30 * unit, y + 88 * unit, cardW - 60 * unit,
               84 * unit);
}

void SaveNotice::Frame(double realSeconds, int viewWidth, int viewHeight) {
  width_ = viewWidth;
  height_ = viewHeight;
  const platform::SaveFailures failures = platform::SaveFailuresSoFar();
  // shown_ is never reset, so later failures neither change the text nor restart the clock.
  if (!shown_ && failures.count > failuresBefore_) {
    shown_ = true;
    left_ = kSeconds;
    text_ = SaveNoticeText(failures.path, failures.error);
    // Leaves before the subtraction below, so the frame that finds the failure does not shorten
    // the notice.
    return;
  }
  if (left_ > 0) left_ = std::max(0.0, left_ - realSeconds);
}

void SaveNotice::Render(const engine::DrawList& list) {
  if (!inner_) return;
  if (!Showing()) return inner_->Render(list);
  withNotice_ = list;
  // Opacity is the time left, capped at 1: with 0.4 seconds to go the card is drawn at 0.4.
  BuildSaveNotice(text_, width_, height_, static_cast<float>(std::min(1.0, left_)), &withNotice_);
  inner_->Render(withNotice_);
}

}  // namespace app
