// The menu screens' pictures: white glyphs the scenes tint, the sound and ranked play plates,
// the rank insignia and the help pages. Same light as the run's art: from the upper left,
// a dark navy outline on everything that is not a glyph.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/builtin.h"
#include "art/noise.h"
#include "art/painter.h"
#include "art/ship.h"

namespace art {
namespace {

constexpr Color kOutline = Color::Hex(0x141A33);
const Vec2 kToLight{-0.6f, -0.8f};

std::vector<Stop> Bell(Color c, float sharpness = 3.f, int count = 12) {
  std::vector<Stop> stops;
  const float tail = std::exp(-sharpness);
  for (int i = 0; i <= count; ++i) {
    const float t = float(i) / float(count);
    const float a = (std::exp(-sharpness * t * t) - tail) / (1 - tail);
    stops.push_back({t, c.WithAlpha(c.a * std::max(0.f, a))});
  }
  return stops;
}

// ---- Glyphs: shapes on a 128 grid, scaled by `k` and moved by `at` so plates can reuse them ----

struct Grid {
  Vec2 at;
  float k = 1;
  Vec2 P(float x, float y) const { return at + Vec2{x, y} * k; }
  float L(float v) const { return v * k; }
  Rect R(float x0, float y0, float x1, float y1) const {
    return {at.x + x0 * k, at.y + y0 * k, at.x + x1 * k, at.y + y1 * k};
  }
};

Shape GearGlyph(const Grid& g) {
  const Vec2 c = g.P(64, 64);
  Shape teeth;
  for (int i = 0; i < 8; ++i) {
    // Slightly tapered teeth read as cut metal rather than stuck-on blocks.
    const Shape tooth = Polygon({g.P(54, 20), g.P(74, 20), g.P(77, 40), g.P(51, 40)}).Grown(g.L(3));
    teeth = teeth | tooth.Rotated(float(i) * kPi / 4, c);
  }
  return ((Circle(c, g.L(36)) | teeth) - Circle(c, g.L(15))).Baked();
}

Shape ShareGlyph(const Grid& g) {
  const Vec2 a = g.P(90, 28), b = g.P(34, 64), d = g.P(90, 100);
  return Circle(a, g.L(17)) | Circle(b, g.L(17)) | Circle(d, g.L(17)) | Capsule(a, b, g.L(9)) |
         Capsule(b, d, g.L(9));
}

Shape HomeGlyph(const Grid& g) {
  const Shape roof = Polygon({g.P(64, 14), g.P(116, 60), g.P(12, 60)}).Grown(g.L(3));
  const Shape body = RoundRect(g.R(28, 54, 100, 114), g.L(6));
  const Shape chimney = RoundRect(g.R(82, 20, 96, 46), g.L(2));
  const Shape door = RoundRect(g.R(54, 80, 74, 130), g.L(5));
  return (roof | body | chimney) - door;
}

Shape InfoGlyph(const Grid& g) {
  return Ring(g.P(64, 64), g.L(50), g.L(10)) | Circle(g.P(64, 38), g.L(8.5f)) |
         RoundRect(g.R(56.5f, 53, 71.5f, 95), g.L(4));
}

Shape LikeGlyph(const Grid& g) {
  const Shape cuff = RoundRect(g.R(12, 58, 36, 114), g.L(5));
  const Shape palm = RoundRect(g.R(42, 56, 90, 114), g.L(10));
  const Shape thumb = Taper(g.P(52, 62), g.P(66, 20), g.L(13), g.L(9));
  Shape fingers;
  for (int i = 0; i < 4; ++i) {
    const float y = 64 + 14.f * float(i);
    fingers = fingers | Capsule(g.P(62, y), g.P(104 - 4.f * float(i), y), g.L(15));
  }
  Shape seams;
  for (int i = 0; i < 3; ++i) {
    const float y = 71 + 14.f * float(i);
    seams = seams | Box(g.R(78, y - 1.2f, 120, y + 1.2f));
  }
  return cuff | ((palm.SmoothUnion(thumb, g.L(8)) | fingers) - seams);
}

Shape CameraGlyph(const Grid& g) {
  const Vec2 lens = g.P(64, 72);
  const Shape body = RoundRect(g.R(10, 38, 118, 108), g.L(14)) | RoundRect(g.R(40, 24, 80, 48), g.L(6));
  return (body - Circle(lens, g.L(26)) - Circle(g.P(99, 52), g.L(5))) | Circle(lens, g.L(16));
}

Shape ChannelGlyph(const Grid& g) {
  const Shape play = Polygon({g.P(53, 45), g.P(87, 64), g.P(53, 83)}).Grown(g.L(3));
  return RoundRect(g.R(8, 24, 120, 104), g.L(24)) - play;
}

Shape StarGlyph(const Grid& g) { return Star(g.P(64, 68), 5, g.L(54), g.L(23)).Grown(g.L(3)); }

Shape LockGlyph(const Grid& g) {
  const Shape shackle = Arc(g.P(64, 46), g.L(24), g.L(12), kPi, 2 * kPi) |
                        Box(g.R(34, 44, 46, 62)) | Box(g.R(82, 44, 94, 62));
  const Shape body = RoundRect(g.R(24, 56, 104, 116), g.L(12));
  const Shape keyhole =
      Circle(g.P(64, 80), g.L(9)) | Polygon({g.P(59, 82), g.P(69, 82), g.P(72, 102), g.P(56, 102)});
  return shackle | (body - keyhole);
}

Shape TrophyGlyph(const Grid& g) {
  const Shape bowl = (Ellipse(g.P(64, 22), g.L(36), g.L(50)) & Box(g.R(0, 22, 128, 128))) |
                     RoundRect(g.R(24, 14, 104, 26), g.L(3));
  const Shape handles = (Ring(g.P(28, 42), g.L(15), g.L(8)) & Box(g.R(0, 0, 36, 128))) |
                        (Ring(g.P(100, 42), g.L(15), g.L(8)) & Box(g.R(92, 0, 128, 128)));
  const Shape stem = Polygon({g.P(58, 68), g.P(70, 68), g.P(73, 92), g.P(55, 92)});
  const Shape base = RoundRect(g.R(42, 90, 86, 102), g.L(3)) | RoundRect(g.R(32, 100, 96, 114), g.L(4));
  return bowl | handles | stem | base;
}

Shape CloseGlyph(const Grid& g) {
  return Capsule(g.P(28, 28), g.P(100, 100), g.L(20)) | Capsule(g.P(100, 28), g.P(28, 100), g.L(20));
}

// An arrow pointing left; `side` -1 mirrors it to point right.
Shape ArrowGlyph(const Grid& g, float side) {
  const Shape arrow = Capsule(g.P(26, 64), g.P(106, 64), g.L(18)) |
                      Capsule(g.P(26, 64), g.P(62, 28), g.L(18)) |
                      Capsule(g.P(26, 64), g.P(62, 100), g.L(18));
  return side > 0 ? arrow : arrow.MirroredX(g.P(64, 0).x);
}

Shape SpeakerGlyph(const Grid& g) {
  return RoundRect(g.R(10, 46, 38, 82), g.L(4)) |
         Polygon({g.P(32, 48), g.P(62, 22), g.P(62, 106), g.P(32, 80)}).Grown(g.L(3));
}

Shape SoundOnGlyph(const Grid& g) {
  const Vec2 c = g.P(60, 64);
  return SpeakerGlyph(g) | Arc(c, g.L(24), g.L(10), -0.8f, 0.8f) |
         Arc(c, g.L(44), g.L(10), -0.85f, 0.85f);
}

Shape SoundOffGlyph(const Grid& g) {
  return SpeakerGlyph(g) | Capsule(g.P(80, 46), g.P(114, 82), g.L(12)) |
         Capsule(g.P(114, 46), g.P(80, 82), g.L(12));
}

Shape CheckGlyph(const Grid& g) {
  return Capsule(g.P(18, 68), g.P(48, 98), g.L(24)) | Capsule(g.P(48, 98), g.P(110, 30), g.L(24));
}

Image MakeGlyph(Shape (*glyph)(const Grid&), int size = 128) {
  Canvas cv(size, size);
  cv.Fill(glyph(Grid{{0, 0}, float(size) / 128.f}), kWhite);
  return cv.ToImage();
}

// ---- Plates ----

// A coloured glossy plate over a darker lip: outline, vertical shading, bevel, a gloss cap
// over the upper half and a thin dark rim, like the grey "button" plates but in colour.
void PaintColourPlate(Canvas& cv, const Shape& plate, const Shape& lip, const Rect& box, float s,
                      const Paint& fill, Color base) {
  cv.Fill((plate | lip).Grown(4.5f * s), kOutline);
  cv.Fill(lip, Paint::Linear({0, box.y1 - box.Height() * 0.3f}, {0, box.y1 + 10 * s},
                             base.Darker(0.35f), base.Darker(0.6f)));
  cv.Fill(plate, fill);
  cv.Fill(plate, Paint::Linear({0, box.y0}, {0, box.y1}, kWhite.WithAlpha(0.18f),
                               kBlack.WithAlpha(0.22f)));
  cv.Bevel(plate, 8 * s, {0, 1}, kWhite.WithAlpha(0.35f), kBlack.WithAlpha(0.25f));
  const float inset = 6 * s;
  const float capBottom = box.y0 + box.Height() * 0.5f;
  const Shape cap =
      plate.Grown(-inset) &
      RoundRect({box.x0, box.y0 - box.Height(), box.x1, capBottom}, box.Height() * 0.25f);
  cv.Fill(cap, Paint::Linear({0, box.y0 + inset}, {0, capBottom}, kWhite.WithAlpha(0.6f),
                             kWhite.WithAlpha(0.12f)));
  cv.InnerShade(plate, 2.5f * s, base.Darker(0.55f).WithAlpha(0.7f));
}

Image MakeSoundButton(bool on) {
  const int N = 256;
  Canvas cv(N, N);
  const float s = 1;
  const float lipDepth = 12;
  const float r = float(N) / 2 - 8 - lipDepth / 2;
  const Vec2 c{float(N) / 2, float(N) / 2 - lipDepth / 2};
  const Color base = on ? Color::Hex(0x34C65A) : Color::Hex(0x9A6066);
  const Color top = on ? Color::Hex(0x7CF08E) : Color::Hex(0xB89A9E);
  const Shape plate = Circle(c, r);
  const Rect box{c.x - r, c.y - r, c.x + r, c.y + r};
  PaintColourPlate(cv, plate, Circle(c + Vec2{0, lipDepth}, r), box, s,
                   Paint::Linear({0, box.y0}, {0, box.y1}, top, base.Darker(0.15f)), base);
  return cv.ToImage(true);
}

// The big play plate of the ranked run; locked, the same plate in greys with a padlock.
Image MakeRankedButton(bool locked) {
  const int W = 512, H = 168;
  Canvas cv(W, H);
  const float s = 0.8f;
  const float m = 7, lipDepth = 10;
  const Rect box{m, m - 1, float(W) - m, float(H) - m - lipDepth};
  const float radius = box.Height() * 0.36f;
  const Shape plate = RoundRect(box, radius);
  const Shape lip = RoundRect(box.Moved({0, lipDepth}), radius);
  const Color green = Color::Hex(0x2FDB6E), cyan = Color::Hex(0x1FC8F0);
  const Color greyA = Color::Hex(0x8D929C), greyB = Color::Hex(0x7A808C);
  const Color a = locked ? greyA : green, b = locked ? greyB : cyan;
  const Paint fill = Paint::Linear({box.x0, 0}, {box.x1, 0},
                                   {{0, a.Lighter(0.1f)}, {0.5f, Mix(a, b, 0.5f)}, {1, b}});
  PaintColourPlate(cv, plate, lip, box, s, fill, Mix(a, b, 0.5f));
  // A soft glint on the gloss, a little light in a bright plate.
  if (!locked) {
    cv.Glow(Circle({box.x0 + 60, box.y0 + 20}, 2), kWhite.WithAlpha(0.9f), 14, Blend::Add);
    cv.Fill(plate.Grown(-3).Outline(1.5f) & HalfPlane({box.x1, box.y0 + 40}, {box.x0, box.y0 + 40}),
            kWhite.WithAlpha(0.35f));
  } else {
    const float k = box.Height() * 0.62f / 128.f;
    const Vec2 at{box.x1 - box.Height() * 0.5f - 64 * k, box.Center().y - 64 * k};
    const Shape lock = LockGlyph(Grid{at, k}).Baked();
    cv.Fill(lock.Grown(3.5f), kOutline);
    cv.Fill(lock, Paint::Linear({0, at.y + 20 * k}, {0, at.y + 116 * k}, Color::Hex(0xF2F4F8),
                                Color::Hex(0xA9AFBB)));
  }
  return cv.ToImage(true);
}

// ---- The easter egg ----

// An egg: rounder at the bottom, narrower at the top. The halves overlap a little so the seam
// is inside both and leaves no mark.
Shape EggShape(Vec2 c, float rx, float ryTop, float ryBottom) {
  const float overlap = 8;
  return (Ellipse(c, rx, ryTop) & Box({c.x - rx - 1, c.y - ryTop - 1, c.x + rx + 1, c.y + overlap})) |
         (Ellipse(c, rx, ryBottom) &
          Box({c.x - rx - 1, c.y - overlap, c.x + rx + 1, c.y + ryBottom + 1}));
}

Image MakeEasterEgg() {
  const int W = 300, H = 360;
  Canvas cv(W, H);
  const Vec2 c{150, 196};
  const Shape egg = EggShape(c, 98, 134, 112).Baked();
  const Color violet = Color::Hex(0x7B3CFF), teal = Color::Hex(0x2FE0D0),
              gold = Color::Hex(0xFFD24A);
  // A halo behind: the egg gives off its own light.
  cv.Glow(egg.Grown(4), Color::Hex(0xB07CFF, 0.75f), 44, Blend::Add, false);
  cv.Fill(egg.Grown(4), Paint::Oval(c, 150, 180, Bell(Color::Hex(0xFFE6A0, 0.5f), 2.5f)),
          Blend::Add);
  cv.Fill(egg.Grown(4), kOutline);
  cv.Fill(egg, Paint::Linear(c + Vec2{-60, -130}, c + Vec2{70, 110},
                             {{0, Color::Hex(0x3A1A8A)}, {0.5f, Color::Hex(0x2A1466)},
                              {1, Color::Hex(0x120A3A)}}));
  // A nebula swirl and a dusting of stars inside the shell.
  cv.Fill(egg, Paint::Oval(c + Vec2{-30, -40}, 90, 70, Bell(violet.WithAlpha(0.8f), 2.5f)),
          Blend::Screen);
  cv.Fill(egg, Paint::Oval(c + Vec2{40, 50}, 80, 60, Bell(teal.WithAlpha(0.55f), 2.5f)),
          Blend::Screen);
  Rng rng(42);
  for (int i = 0; i < 26; ++i) {
    const Vec2 p{rng.Range(c.x - 90, c.x + 90), rng.Range(c.y - 120, c.y + 100)};
    const float r = rng.Range(1.f, 2.6f);
    cv.Glow(Circle(p, r) & egg, kWhite.WithAlpha(rng.Range(0.5f, 0.95f)), r * 2.5f, Blend::Add);
  }
  // Two gold zigzag bands wrapping the shell.
  for (const float y0 : {c.y - 78, c.y + 56}) {
    std::vector<Vec2> zig;
    const int teeth = 9;
    for (int i = 0; i <= teeth * 2; ++i)
      zig.push_back({c.x - 110 + 220 * float(i) / float(teeth * 2), y0 + (i % 2 ? -10.f : 10.f)});
    for (int i = teeth * 2; i >= 0; --i)
      zig.push_back({c.x - 110 + 220 * float(i) / float(teeth * 2), y0 + 14 + (i % 2 ? -10.f : 10.f)});
    const Shape band = Polygon(zig) & egg;
    cv.Fill(band.Grown(2) & egg, kOutline.WithAlpha(0.7f));
    cv.Fill(band, Paint::Linear({0, y0 - 10}, {0, y0 + 24}, gold.Lighter(0.45f), gold.Darker(0.2f)));
  }
  // A glowing star on the front, the thing to tap.
  const Vec2 sc = c + Vec2{0, -2};
  const Shape star = Star(sc, 5, 36, 15).Grown(2);
  cv.Glow(star, gold.WithAlpha(0.8f), 22, Blend::Add, false);
  cv.Fill(star.Grown(3), kOutline);
  cv.Fill(star, Paint::Radial(sc + Vec2{-6, -8}, 36, Color::Hex(0xFFFBE0), gold));
  // Round shading and a glossy highlight make it a shell, not a flat sticker.
  cv.Fill(egg, Paint::Radial(c + Vec2{-34, -60}, 200, kWhite.WithAlpha(0), kBlack.WithAlpha(0.45f)),
          Blend::Atop);
  cv.InnerShade(egg, 10, Color::Hex(0xC9A2FF, 0.55f), Blend::Atop);
  const Vec2 hl = c + Vec2{-46, -70};
  cv.Fill(Ellipse(hl, 20, 40).Rotated(0.45f, hl) & egg,
          Paint::Linear(hl + Vec2{0, -40}, hl + Vec2{0, 40}, kWhite.WithAlpha(0.7f),
                        kWhite.WithAlpha(0)));
  // Sparkles around it.
  const Vec2 sparkles[] = {{44, 70}, {254, 104}, {262, 262}, {34, 250}, {212, 34}};
  const float sizes[] = {16, 12, 10, 9, 8};
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = sparkles[i];
    const float r = sizes[i];
    cv.Fill(Star(p, 4, r, r * 0.22f), kWhite, Blend::Add);
    cv.Glow(Circle(p, r * 0.2f), Color::Hex(0xE0C8FF, 0.9f), r * 0.9f, Blend::Add);
  }
  return cv.ToImage(true);
}

}  // namespace

void AddMenuPictures(std::vector<PictureRecipe>& list) {
  const std::vector<PictureRecipe> menu = {
      {"sound_icon_on", [] { return MakeGlyph(SoundOnGlyph); }},
      {"sound_icon_off", [] { return MakeGlyph(SoundOffGlyph); }},
      {"sound_button_on", [] { return MakeSoundButton(true); }},
      {"sound_button_off", [] { return MakeSoundButton(false); }},
      {"check_mark", [] { return MakeGlyph(CheckGlyph); }},
      {"ranked_button_open", [] { return MakeRankedButton(false); }},
      {"ranked_button_locked", [] { return MakeRankedButton(true); }},
      {"easter_egg", MakeEasterEgg},
      {"icon_settings", [] { return MakeGlyph(GearGlyph); }},
      {"icon_share", [] { return MakeGlyph(ShareGlyph); }},
      {"icon_home", [] { return MakeGlyph(HomeGlyph); }},
      {"icon_info", [] { return MakeGlyph(InfoGlyph); }},
      {"icon_like", [] { return MakeGlyph(LikeGlyph); }},
      {"icon_camera", [] { return MakeGlyph(CameraGlyph); }},
      {"icon_channel", [] { return MakeGlyph(ChannelGlyph); }},
      {"icon_star", [] { return MakeGlyph(StarGlyph); }},
      {"icon_lock", [] { return MakeGlyph(LockGlyph); }},
      {"icon_trophy", [] { return MakeGlyph(TrophyGlyph); }},
      {"icon_close", [] { return MakeGlyph(CloseGlyph); }},
      {"icon_back", [] { return MakeGlyph([](const Grid& g) { return ArrowGlyph(g, 1); }); }},
      {"icon_next", [] { return MakeGlyph([](const Grid& g) { return ArrowGlyph(g, -1); }); }},
  };
  list.insert(list.end(), menu.begin(), menu.end());
}

}  // namespace art
