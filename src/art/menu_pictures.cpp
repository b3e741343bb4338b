// The menu screens' pictures: white glyphs the scenes tint, the sound and ranked play plates,
// the rank insignia and the help pages. Same light as the run's art: from the upper left,
// a dark navy outline on everything that is not a glyph.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "art/builtin.h"
#include "art/noise.h"
#include "art/painter.h"
#include "art/ship.h"

namespace art {
namespace {

constexpr Color kOutline = Color::Hex(0x141A33);
const Vec2 kToLight{-0.6f, -0.8f};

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
  const Shape body =
      RoundRect(g.R(10, 38, 118, 108), g.L(14)) | RoundRect(g.R(40, 24, 80, 48), g.L(6));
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
  const Shape base =
      RoundRect(g.R(42, 90, 86, 102), g.L(3)) | RoundRect(g.R(32, 100, 96, 114), g.L(4));
  return bowl | handles | stem | base;
}

Shape CloseGlyph(const Grid& g) {
  return Capsule(g.P(28, 28), g.P(100, 100), g.L(20)) |
         Capsule(g.P(100, 28), g.P(28, 100), g.L(20));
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
  const float k = box.Height() * 0.62f / 128.f;
  const Vec2 at{box.x1 - box.Height() * 0.5f - 64 * k, box.Center().y - 64 * k};
  const Shape lock = locked ? LockGlyph(Grid{at, k}).Baked() : Shape{};
  // A band at a time (see PaintInBands): it is painted on the menu's return, while the screen
  // before's pictures are still held.
  return PaintInBands(
      W, H,
      [&](Canvas& cv) {
        PaintColourPlate(cv, plate, lip, box, s, fill, Mix(a, b, 0.5f));
        // A soft glint on the gloss, a little light in a bright plate.
        if (!locked) {
          cv.Glow(Circle({box.x0 + 60, box.y0 + 20}, 2), kWhite.WithAlpha(0.9f), 14, Blend::Add);
          cv.Fill(plate.Grown(-3).Outline(1.5f) &
                      HalfPlane({box.x1, box.y0 + 40}, {box.x0, box.y0 + 40}),
                  kWhite.WithAlpha(0.35f));
        } else {
          cv.Fill(lock.Grown(3.5f), kOutline);
          cv.Fill(lock, Paint::Linear({0, at.y + 20 * k}, {0, at.y + 116 * k}, Color::Hex(0xF2F4F8),
                                      Color::Hex(0xA9AFBB)));
        }
      },
      true, 64);
}

// ---- The easter egg ----

// An egg: rounder at the bottom, narrower at the top. The halves overlap a little so the seam
// is inside both and leaves no mark.
Shape EggShape(Vec2 c, float rx, float ryTop, float ryBottom) {
  const float overlap = 8;
  return (Ellipse(c, rx, ryTop) &
          Box({c.x - rx - 1, c.y - ryTop - 1, c.x + rx + 1, c.y + overlap})) |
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
  cv.Fill(egg.Grown(4), Paint::Oval(c, 150, 180, BellStops(Color::Hex(0xFFE6A0, 0.5f), 2.5f)),
          Blend::Add);
  cv.Fill(egg.Grown(4), kOutline);
  cv.Fill(egg, Paint::Linear(c + Vec2{-60, -130}, c + Vec2{70, 110},
                             {{0, Color::Hex(0x3A1A8A)},
                              {0.5f, Color::Hex(0x2A1466)},
                              {1, Color::Hex(0x120A3A)}}));
  // A nebula swirl and a dusting of stars inside the shell.
  cv.Fill(egg, Paint::Oval(c + Vec2{-30, -40}, 90, 70, BellStops(violet.WithAlpha(0.8f), 2.5f)),
          Blend::Screen);
  cv.Fill(egg, Paint::Oval(c + Vec2{40, 50}, 80, 60, BellStops(teal.WithAlpha(0.55f), 2.5f)),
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
      zig.push_back(
          {c.x - 110 + 220 * float(i) / float(teeth * 2), y0 + 14 + (i % 2 ? -10.f : 10.f)});
    const Shape band = Polygon(zig) & egg;
    cv.Fill(band.Grown(2) & egg, kOutline.WithAlpha(0.7f));
    cv.Fill(band,
            Paint::Linear({0, y0 - 10}, {0, y0 + 24}, gold.Lighter(0.45f), gold.Darker(0.2f)));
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

// ---- Rank badges: grey, then bronze, silver and gold, and a radiant emblem at the top ----

struct Metal {
  Color hi, mid, lo;
};
constexpr Metal kIron{Color::Hex(0xDCE0E8), Color::Hex(0x9AA0AC), Color::Hex(0x545A66)};
constexpr Metal kBronze{Color::Hex(0xFFD2A0), Color::Hex(0xC47C42), Color::Hex(0x5E2E12)};
constexpr Metal kSilver{Color::Hex(0xFFFFFF), Color::Hex(0xC4CCDA), Color::Hex(0x5E687A)};
constexpr Metal kGold{Color::Hex(0xFFF4B0), Color::Hex(0xF2B22E), Color::Hex(0x7A4A08)};
constexpr Metal kViolet{Color::Hex(0xF0D8FF), Color::Hex(0xA050FF), Color::Hex(0x3A1078)};

// Polished metal: an outline, bands of light across it (brighter towards the upper left),
// a bevel and, on larger pieces, an engraved line just inside the edge.
void PaintMetal(Canvas& cv, const Shape& shape, const Metal& m, float outline = 4,
                float groove = 7) {
  const Rect b = shape.Bounds();
  cv.Fill(shape.Grown(outline), kOutline);
  cv.Fill(shape, Paint::Linear({b.x0, b.y0}, {b.x0 + b.Width() * 0.35f, b.y1},
                               {{0, m.hi},
                                {0.3f, m.mid},
                                {0.52f, m.mid.Lighter(0.35f)},
                                {0.75f, m.mid.Darker(0.08f)},
                                {1, m.lo}}));
  cv.Bevel(shape, 6, kToLight, kWhite.WithAlpha(0.7f), m.lo.Darker(0.3f).WithAlpha(0.6f));
  if (groove > 0) cv.Fill(shape.Grown(-groove).Outline(1.6f), m.lo.WithAlpha(0.5f));
}

// Coloured glass set into metal: deep at the rim, a soft gloss over the top.
void PaintEnamel(Canvas& cv, const Shape& shape, Color col) {
  const Rect b = shape.Bounds();
  cv.Fill(shape, Paint::Linear({0, b.y0}, {0, b.y1}, col.Lighter(0.2f), col.Darker(0.45f)));
  cv.InnerShade(shape, 10, kBlack.WithAlpha(0.5f));
  cv.Fill(shape & Ellipse({b.Center().x, b.y0}, b.Width() * 0.55f, b.Height() * 0.5f),
          kWhite.WithAlpha(0.14f));
}

void Sparkle(Canvas& cv, Vec2 p, float r) {
  cv.Glow(Circle(p, r * 0.18f), kWhite.WithAlpha(0.9f), r * 0.8f, Blend::Add);
  cv.Fill(Star(p, 4, r, r * 0.16f), kWhite.WithAlpha(0.95f), Blend::Add);
}

// A chevron pointing up: two arms of vertical thickness `t` meeting at the tip.
Shape Chevron(Vec2 tip, float halfWidth, float drop, float t) {
  return Polygon({tip, tip + Vec2{halfWidth, drop}, tip + Vec2{halfWidth, drop + t},
                  tip + Vec2{0, t}, tip + Vec2{-halfWidth, drop + t}, tip + Vec2{-halfWidth, drop}})
      .Grown(2.5f);
}

// `count` chevrons stacked down from `top`, painted bottom first so each overlaps the next.
void PaintChevrons(Canvas& cv, Vec2 top, int count, float halfWidth, float drop, float t,
                   float pitch, const Metal& m) {
  for (int i = count - 1; i >= 0; --i)
    PaintMetal(cv, Chevron(top + Vec2{0, pitch * float(i)}, halfWidth, drop, t), m, 4, 6);
}

Shape FiveStar(Vec2 c, float r) { return Star(c, 5, r, r * 0.42f).Grown(r * 0.04f); }

// A wing of feathers fanning out from `root` towards `side` (+1 right, -1 left): the top
// feather longest and nearly level, the lower ones shorter and drooping.
void PaintWing(Canvas& cv, Vec2 root, float side, float span, int feathers, float width,
               const Metal& m) {
  for (int i = feathers - 1; i >= 0; --i) {
    const float t = float(i) / float(std::max(1, feathers - 1));
    const float ang = -0.42f + 1.0f * t;
    const Vec2 base = root + Vec2{0, width * 0.55f * float(i)};
    const float len = span * (1 - 0.42f * t);
    const Vec2 tip = base + Vec2{side * std::cos(ang), std::sin(ang)} * len;
    PaintMetal(cv, Taper(base, tip, width * 0.62f, width * 0.22f), m, 3.5f, 0);
    // The quill: a darker line along the feather.
    cv.Fill(Capsule(Lerp(base, tip, 0.2f), Lerp(base, tip, 0.85f), 1.6f), m.lo.WithAlpha(0.45f));
  }
}

// Two curved branches of pointed leaves around `c`, open at the top, meeting at the bottom.
// One distance function over all the leaves: a union of dozens of shapes would be slow to bake.
Shape LaurelLeaves(Vec2 c, float radius, int perSide, float leaf) {
  // A pointed leaf is the overlap of two discs (a vesica), `leaf` long and 0.38 of that wide.
  const float hl = leaf / 2, hw = leaf * 0.19f;
  const float rr = (hl * hl / hw + hw) / 2, off = rr - hw;
  struct Leaf {
    Vec2 mid, a, b;
  };
  std::vector<Leaf> leaves;
  for (float side : {-1.f, 1.f}) {
    for (int i = 0; i < perSide; ++i) {
      const float t = (float(i) + 0.5f) / float(perSide);
      const float ang = kPi / 2 + side * (0.3f + t * (kPi - 0.95f));
      const float tangent = ang + side * kPi / 2;  // the way the branch grows (upwards)
      for (float lean : {-1.f, 1.f}) {
        const Vec2 at = c + Polar(ang, radius + lean * leaf * 0.28f);
        const Vec2 dir = Polar(tangent - side * lean * 0.55f), n{-dir.y, dir.x};
        const Vec2 mid = at + dir * hl * 0.8f;
        leaves.push_back({mid, mid + n * off, mid - n * off});
      }
    }
  }
  const Rect bounds = Rect{c.x, c.y, c.x, c.y}.Expanded(radius + leaf * 1.2f);
  return Shape(
             [leaves = std::move(leaves), rr, hl, c, radius, reach = leaf * 1.2f](Vec2 p) {
               // Away from the band the leaves grow in, the distance to the band will do.
               const float band = std::fabs(Length(p - c) - radius) - reach;
               if (band > 4) return band;
               float best = Shape::kFar;
               for (const Leaf& l : leaves) {
                 // A leaf lies within `hl` of its middle: skip those that cannot be nearer.
                 const Vec2 q = p - l.mid;
                 const float near = best + hl;
                 if (Dot(q, q) >= near * near) continue;
                 best = std::min(best, std::max(Length(p - l.a), Length(p - l.b)) - rr);
               }
               return best;
             },
             bounds, false)
      .Baked();
}

float Smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Rays of light from `c` over a soft halo, fading out by `radius`: the backdrop of the highest
// ranks. Computed per pixel on a layer of its own (a union of wedges would be far slower).
void PaintRadiance(Canvas& cv, Vec2 c, float radius, int rays, Color ray, Color halo) {
  Canvas layer(cv.Width(), cv.Height());
  const float n = float(rays);
  GenerateParallel(layer, [&](int x, int y) {
    const Vec2 d = Vec2{float(x) + 0.5f, float(y) + 0.5f} - c;
    const float r = Length(d) / radius;
    if (r >= 1) return kTransparent;
    // Angular position within a ray's period, 0 on a ray's axis; one ray points straight up.
    const float turn = (std::atan2(d.y, d.x) + kPi / 2) / (2 * kPi) * n;
    const float f = std::fabs(turn - std::round(turn)) * 2;  // 0 on the axis .. 1 between
    const float beam = 1 - Smoothstep(0.38f, 0.5f, f);
    const float fade = r < 0.45f ? 1 - 0.4f * r / 0.45f : 0.6f * (1 - r) / 0.55f;
    const float bell = std::exp(-r * r * 2.4f) * (1 - r);
    const float a = ray.a * beam * fade * Smoothstep(0, 0.12f, r);
    const float h = halo.a * bell;
    const float total = a + h * (1 - a);
    if (total <= 0) return kTransparent;
    return Mix(halo, ray, total > 0 ? a / total : 0).WithAlpha(total);
  });
  cv.Draw(layer, {}, Blend::Add);
}

// Ribbon tails hanging from under an emblem, each cut with a notch.
Shape RibbonTails(Vec2 top, float width, float length, float spread) {
  Shape out;
  for (float side : {-1.f, 1.f}) {
    const Vec2 a = top + Vec2{side * width * 0.2f, 0};
    const Vec2 d = Vec2{side * spread, length};
    const Vec2 n = Vec2{d.y, -d.x} / Length(d) * (width / 2);
    const Vec2 end = a + d;
    out = out | Polygon({a + n, a - n, end - n, end - d / Length(d) * width * 0.4f, end + n});
  }
  return out;
}

Shape Crown(Vec2 c, float w, float h) {
  const float x0 = c.x - w / 2, x1 = c.x + w / 2, y1 = c.y + h / 2, y0 = c.y - h / 2;
  return Polygon({{x0, y1},
                  {x0 - w * 0.04f, y0 + h * 0.2f},
                  {x0 + w * 0.22f, y0 + h * 0.55f},
                  {c.x, y0},
                  {x1 - w * 0.22f, y0 + h * 0.55f},
                  {x1 + w * 0.04f, y0 + h * 0.2f},
                  {x1, y1}})
      .Grown(3);
}

// Ranks 0-2: chevrons alone, more of them and a star as the rank grows.
Image MakeChevronBadge(int w, int h, int count, const Metal& m, bool star) {
  Canvas cv(w, h);
  const float W = float(w), H = float(h);
  const float hw = W / 2 - 12, drop = hw * 0.82f, t = hw * 0.5f, pitch = t + hw * 0.26f;
  const float starR = star ? hw * 0.5f : 0;
  const float stack = drop + t + pitch * float(count - 1) + (star ? starR * 2 + 14 : 0);
  // Standing on the picture's foot, as the other badges do: a screen places a badge by its
  // rectangle, and the name under it should meet the metal, not empty picture.
  const float y0 = H - stack - 14;
  if (star) PaintMetal(cv, FiveStar({W / 2, y0 + starR}, starR), m, 4, 0);
  PaintChevrons(cv, {W / 2, y0 + (star ? starR * 2 + 14 : 0)}, count, hw, drop, t, pitch, m);
  if (m.hi == kBronze.hi) Sparkle(cv, {W / 2 - hw * 0.45f, y0 + hw * 0.5f}, hw * 0.3f);
  return cv.ToImage(true);
}

// Rank 3: three chevrons over a rocker, with a star in enamel between them.
Image MakeRank3() {
  Canvas cv(276, 420);
  const float cx = 138, hw = 118, drop = 80, t = 40, pitch = 56, top = 24;
  // The rocker: a band curving under the chevrons whose ends meet the lowest arms.
  const float armEnd = top + 2 * pitch + drop + t;
  const Vec2 rc{cx, armEnd - 6};
  const Shape rocker =
      ((Ellipse(rc, hw + 4, 146) - Ellipse(rc, hw - 36, 106)) & Box({0, rc.y, 276, 420})).Baked();
  PaintMetal(cv, rocker, kBronze, 4, 6);
  PaintChevrons(cv, {cx, top}, 3, hw, drop, t, pitch, kBronze);
  const Vec2 sc{cx, rc.y + 48};
  cv.Fill(Circle(sc, 40).Grown(4), kOutline);
  PaintEnamel(cv, Circle(sc, 40), Color::Hex(0x1E2C6A));
  PaintMetal(cv, FiveStar(sc + Vec2{0, 2}, 30), kGold, 3, 0);
  Sparkle(cv, {cx - 66, top + 44}, 22);
  return cv.ToImage(true);
}

// Rank 4: a silver-trimmed shoulder board with a star and three bars.
Image MakeRank4() {
  Canvas cv(275, 398);
  const float cx = 137.5f;
  const Shape board =
      Polygon({{cx, 14}, {cx + 104, 70}, {cx + 104, 384}, {cx - 104, 384}, {cx - 104, 70}})
          .Grown(6)
          .Baked();
  PaintMetal(cv, board, kSilver, 4, 0);
  const Shape cloth = board.Grown(-13);
  PaintEnamel(cv, cloth, Color::Hex(0x1C2A66));
  // A braid pattern: fine diagonal threads in the cloth.
  cv.Fill(cloth, Paint::Custom([](Vec2 p) {
            const float f = std::fmod(p.x + p.y, 14.f);
            return kWhite.WithAlpha(f < 2.5f ? 0.06f : 0.f);
          }));
  PaintMetal(cv, Circle({cx, 70}, 20), kSilver, 3, 0);
  PaintMetal(cv, FiveStar({cx, 150}, 50), kSilver, 4, 0);
  for (int i = 0; i < 3; ++i) {
    const float y = 230 + 44 * float(i);
    PaintMetal(cv, RoundRect({cx - 80, y, cx + 80, y + 28}, 5), kSilver, 4, 5);
  }
  Sparkle(cv, {cx - 24, 128}, 24);
  return cv.ToImage(true);
}

// Ranks 5 and 6: silver wings around a shield; rank 6 is wider, with two rows of feathers,
// two stars and a banner.
Image MakeWingedBadge(bool grand) {
  const int w = 512, h = grand ? 346 : 460;
  Canvas cv(w, h);
  const float W = float(w), H = float(h);
  // Low in the picture, so that the badge stands on its foot over the name a screen puts under it.
  const Vec2 c{W / 2, grand ? H * 0.46f + 44 : H * 0.45f + 104};
  const float shieldW = grand ? 86 : 100, shieldH = grand ? 112 : 140;
  for (float side : {-1.f, 1.f}) {
    const Vec2 root = c + Vec2{side * shieldW * 0.5f, grand ? -62.f : -60.f};
    if (grand)
      PaintWing(cv, root, side, W / 2 - shieldW * 0.5f - 12, 8, 30, kSilver);
    else
      PaintWing(cv, root, side, W / 2 - shieldW * 0.5f - 16, 6, 44, kSilver);
  }
  // A heater shield: flat top, curving to a point.
  const Vec2 top = c - Vec2{0, shieldH * 0.5f};
  const float sw = shieldW;
  const Shape shield = ((Box({c.x - sw, top.y, c.x + sw, c.y}) |
                         (Circle({c.x - sw * 0.9f, c.y - shieldH * 0.1f}, sw * 1.9f) &
                          Circle({c.x + sw * 0.9f, c.y - shieldH * 0.1f}, sw * 1.9f))) &
                        Box({c.x - sw, top.y, c.x + sw, c.y + shieldH * 0.62f}))
                           .Grown(2)
                           .Baked();
  PaintMetal(cv, shield, kSilver, 4.5f, 0);
  const Shape field = shield.Grown(-12);
  PaintEnamel(cv, field, Color::Hex(0x2347B8));
  if (grand) {
    const Vec2 b = c + Vec2{0, shieldH * 0.5f + 40};
    const Shape banner = RoundRect({b.x - 170, b.y - 22, b.x + 170, b.y + 22}, 6) |
                         Polygon({{b.x - 210, b.y - 12},
                                  {b.x - 160, b.y - 12},
                                  {b.x - 160, b.y + 30},
                                  {b.x - 210, b.y + 30},
                                  {b.x - 192, b.y + 9}}) |
                         Polygon({{b.x + 210, b.y - 12},
                                  {b.x + 160, b.y - 12},
                                  {b.x + 160, b.y + 30},
                                  {b.x + 210, b.y + 30},
                                  {b.x + 192, b.y + 9}});
    cv.Fill(banner.Grown(4), kOutline);
    cv.Fill(banner, Paint::Linear({0, b.y - 22}, {0, b.y + 30}, Color::Hex(0x3E6BE8),
                                  Color::Hex(0x18307A)));
    cv.Bevel(banner, 5, kToLight, kWhite.WithAlpha(0.45f), kBlack.WithAlpha(0.35f));
    cv.Fill(RoundRect({b.x - 150, b.y - 4, b.x + 150, b.y + 4}, 4), kSilver.mid.WithAlpha(0.8f));
    PaintMetal(cv, FiveStar(c + Vec2{-34, -6}, 28), kSilver, 3, 0);
    PaintMetal(cv, FiveStar(c + Vec2{34, -6}, 28), kSilver, 3, 0);
  } else {
    PaintMetal(cv, FiveStar(c + Vec2{0, -4}, 50), kSilver, 4, 0);
  }
  Sparkle(cv, c + Vec2{-sw * 0.55f, -shieldH * 0.34f}, 26);
  Sparkle(cv, {W * 0.16f, c.y - (grand ? 96.f : 118.f)}, 18);
  return cv.ToImage(true);
}

// Rank 7: a gold medallion with a star, over rays.
Image MakeRank7() {
  Canvas cv(512, 512);
  const Vec2 c{256, 240};
  PaintRadiance(cv, c, 250, 16, Color::Hex(0xFFD86A, 0.55f), Color::Hex(0xFFE9A0, 0.2f));
  PaintMetal(cv, RibbonTails(c + Vec2{0, 120}, 70, 130, 60),
             Metal{Color::Hex(0x7FA8FF), Color::Hex(0x2E5BD8), Color::Hex(0x10246A)}, 4, 0);
  const Shape rim = Circle(c, 168);
  PaintMetal(cv, rim, kGold, 5, 12);
  Shape beads;
  for (int i = 0; i < 28; ++i) beads = beads | Circle(c + Polar(2 * kPi * float(i) / 28, 146), 6);
  cv.Fill(beads, kGold.lo.WithAlpha(0.7f));
  cv.Fill(beads.Moved({-1.5f, -1.5f}), kGold.hi.WithAlpha(0.9f));
  const Shape field = Circle(c, 126);
  cv.Fill(field.Grown(4), kOutline);
  PaintEnamel(cv, field, Color::Hex(0xB8262E));
  PaintMetal(cv, FiveStar(c + Vec2{0, 6}, 100), kGold, 4, 0);
  Sparkle(cv, c + Vec2{-40, -60}, 34);
  Sparkle(cv, c + Vec2{-118, -112}, 22);
  return cv.ToImage(true);
}

// Rank 8: a gold star held in a laurel wreath, tied with a ribbon.
Image MakeRank8() {
  Canvas cv(512, 512);
  const Vec2 c{256, 240};
  PaintRadiance(cv, c, 240, 24, Color::Hex(0xFFE08A, 0.35f), Color::Hex(0xFFE9A0, 0.25f));
  const Shape leaves = LaurelLeaves(c, 186, 9, 64);
  PaintMetal(cv, leaves, kGold, 3.5f, 0);
  const Shape knot = RoundRect({c.x - 34, c.y + 164, c.x + 34, c.y + 200}, 10);
  PaintMetal(cv, RibbonTails(c + Vec2{0, 190}, 46, 60, 46) | knot,
             Metal{Color::Hex(0xFF8A8A), Color::Hex(0xD0283A), Color::Hex(0x5A0A14)}, 4, 0);
  PaintMetal(cv, Circle(c, 132), kGold, 5, 10);
  PaintEnamel(cv, Circle(c, 112), Color::Hex(0x1A2A78));
  PaintMetal(cv, FiveStar(c + Vec2{0, 6}, 96), kGold, 4, 0);
  PaintMetal(cv, FiveStar(c + Vec2{0, 6}, 40), Metal{kGold.hi, kGold.hi, kGold.mid}, 0, 0);
  Sparkle(cv, c + Vec2{-42, -56}, 34);
  Sparkle(cv, c + Vec2{150, -150}, 20);
  return cv.ToImage(true);
}

// Rank 9: three stars under a crown, in a wreath, over a burst of rays.
Image MakeRank9() {
  Canvas cv(512, 512);
  const Vec2 c{256, 272};
  PaintRadiance(cv, c, 256, 20, Color::Hex(0xFFD060, 0.6f), Color::Hex(0xFFE9A0, 0.45f));
  const Shape leaves = LaurelLeaves(c, 196, 10, 62);
  PaintMetal(cv, leaves, kGold, 3.5f, 0);
  const Shape plate = Star(c, 8, 156, 128).Grown(6).Baked();
  PaintMetal(cv, plate, kGold, 5, 12);
  PaintEnamel(cv, Circle(c, 112), Color::Hex(0x101E5C));
  PaintMetal(cv, FiveStar(c + Vec2{0, -4}, 70), kGold, 4, 0);
  PaintMetal(cv, FiveStar(c + Vec2{-66, 44}, 34), kGold, 3.5f, 0);
  PaintMetal(cv, FiveStar(c + Vec2{66, 44}, 34), kGold, 3.5f, 0);
  const Shape crown = Crown(c + Vec2{0, -186}, 150, 86).Baked();
  PaintMetal(cv, crown, kGold, 4.5f, 8);
  for (int i = -1; i <= 1; ++i) {
    const Vec2 g = c + Vec2{float(i) * 44, -164};
    cv.Fill(Circle(g, 11).Grown(3), kOutline);
    PaintEnamel(cv, Circle(g, 11), i == 0 ? Color::Hex(0xE0263A) : Color::Hex(0x2C8CFF));
  }
  Sparkle(cv, c + Vec2{-30, -40}, 30);
  Sparkle(cv, c + Vec2{-170, -170}, 24);
  Sparkle(cv, c + Vec2{176, 40}, 18);
  return cv.ToImage(true);
}

// Rank 10: the top of the ladder. A violet star gem in gold, gold wings, a crown and a halo
// of light.
Image MakeRank10() {
  const int N = 500;
  Canvas cv(N, N);
  const Vec2 c{250, 262};
  const Color light = Color::Hex(0xD9A8FF, 0.75f);
  PaintRadiance(cv, c, 248, 12, Color::Hex(0xFFE6A0, 0.9f), light);
  PaintRadiance(cv, c, 210, 24, Color::Hex(0xC890FF, 0.45f), kTransparent);
  for (float side : {-1.f, 1.f}) PaintWing(cv, c + Vec2{side * 100, -44}, side, 148, 6, 40, kGold);
  const Shape ring = Circle(c, 128);
  PaintMetal(cv, ring, kGold, 5, 10);
  cv.Fill(Circle(c, 108).Grown(3), kOutline);
  PaintEnamel(cv, Circle(c, 108), Color::Hex(0x2A0E6A));
  // The gem: an eight-pointed star cut in facets that alternately catch the light.
  const Shape gem = Star(c, 8, 98, 46).Baked();
  cv.Glow(gem, Color::Hex(0xB060FF, 0.8f), 26, Blend::Add, false);
  PaintMetal(cv, gem, kViolet, 4, 0);
  for (int i = 0; i < 16; ++i) {
    const float a = 2 * kPi * float(i) / 16 - kPi / 2;
    const Shape facet = gem & Pie(c, 100, a, a + 2 * kPi / 16);
    cv.Fill(facet, (i % 2 ? kBlack : kWhite).WithAlpha(i % 4 < 2 ? 0.22f : 0.12f));
  }
  cv.Fill(Star(c, 8, 40, 20), Paint::Radial(c, 40, Color::Hex(0xFFF0FF), Color::Hex(0xD090FF)));
  const Shape crown = Crown(c + Vec2{0, -170}, 140, 80).Baked();
  PaintMetal(cv, crown, kGold, 4.5f, 8);
  for (int i = -1; i <= 1; ++i) {
    const Vec2 g = c + Vec2{float(i) * 42, -150};
    cv.Fill(Circle(g, 10).Grown(3), kOutline);
    PaintEnamel(cv, Circle(g, 10), Color::Hex(0xB050FF));
  }
  Sparkle(cv, c + Vec2{-30, -40}, 36);
  Sparkle(cv, c + Vec2{-190, -150}, 26);
  Sparkle(cv, c + Vec2{180, -120}, 20);
  Sparkle(cv, c + Vec2{150, 170}, 18);
  return cv.ToImage(true);
}

Image MakeRankBadge(int rank) {
  switch (rank) {
    case 0:
      return MakeChevronBadge(165, 425, 1, kIron, false);
    case 1:
      return MakeChevronBadge(165, 425, 2, kBronze, false);
    case 2:
      return MakeChevronBadge(176, 397, 3, kBronze, true);
    case 3:
      return MakeRank3();
    case 4:
      return MakeRank4();
    case 5:
      return MakeWingedBadge(false);
    case 6:
      return MakeWingedBadge(true);
    case 7:
      return MakeRank7();
    case 8:
      return MakeRank8();
    case 9:
      return MakeRank9();
    default:
      return MakeRank10();
  }
}

// ---- Help pages: an opaque panel with a diagram; the scene writes the words under it. The
// ship and the run's sprites come from the library, so the pages show what the run shows ----

constexpr int kPageW = 900, kPageH = 1100;
constexpr float kLaneLeft = 90, kLaneWidth = 240, kLaneTop = 56, kLaneBottom = 830;

float LaneX(int lane) { return kLaneLeft + kLaneWidth * (float(lane) + 0.5f); }

float RoundRectDistance(Vec2 p, const Rect& box, float r) {
  const float qx = std::fabs(p.x - box.Center().x) - box.Width() / 2 + r;
  const float qy = std::fabs(p.y - box.Center().y) - box.Height() / 2 + r;
  return Hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// The panel with the run's three lanes on it, computed per pixel (big fills one shape at a
// time would cost several times as much): a deep blue gradient with a faint dust of stars,
// lane strips with dashed dividers, opaque inside the rounded edge; then a light border.
void PaintHelpPanel(Canvas& cv) {
  const Rect box{6, 6, float(kPageW) - 6, float(kPageH) - 6};
  const Color top = Color::Hex(0x1A2A66), bottom = Color::Hex(0x0A1134);
  const Color lane = Color::Hex(0x3A5AB0), dash = Color::Hex(0xA8C4FF);
  auto lerp = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  // The gradient down and the darkening towards the sides are separable: tabulate them.
  std::vector<Color> rows(kPageH);
  for (int y = 0; y < kPageH; ++y) rows[size_t(y)] = lerp(top, bottom, (float(y) + 0.5f) / kPageH);
  std::vector<float> shade(kPageW);
  for (int x = 0; x < kPageW; ++x) {
    const float side = ((float(x) + 0.5f) / kPageW - 0.5f) * 2;
    shade[size_t(x)] = 1 - 0.25f * side * side;
  }
  GenerateParallel(cv, [&](int x, int y) {
    const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
    const float cover = std::clamp(0.5f - RoundRectDistance(p, box, 64), 0.f, 1.f);
    if (cover <= 0) return kTransparent;
    const Color& row = rows[size_t(y)];
    const float k = shade[size_t(x)];
    Color c{row.r * k, row.g * k, row.b * k, 1};
    // Sparse stars from a hash of the pixel: one in a few hundred, of varied brightness.
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    h ^= h >> 15;
    if (h % 509u == 0) c = lerp(c, kWhite, 0.25f + 0.5f * float((h >> 12) % 100u) / 100.f);
    if (p.y < kLaneTop || p.y > kLaneBottom) return c.WithAlpha(cover);
    const float u = (p.x - kLaneLeft) / kLaneWidth;
    const int i = int(std::floor(u));
    if (i >= 0 && i < 3) {
      const float x0 = kLaneLeft + kLaneWidth * float(i);
      const float d =
          RoundRectDistance(p, {x0 + 8, kLaneTop, x0 + kLaneWidth - 8, kLaneBottom}, 26);
      const float t = (p.y - kLaneTop) / (kLaneBottom - kLaneTop);
      c = lerp(c, lane, std::clamp(0.5f - d, 0.f, 1.f) * (0.05f + 0.23f * t));
    }
    // Dashes on the two dividers: 30 long every 64, 6 wide with round ends.
    const float divider = std::round(u);
    const float edge = std::fabs(u - divider) * kLaneWidth;
    if (divider >= 1 && divider <= 2 && edge < 5 && p.y > kLaneTop + 16 && p.y < kLaneBottom - 16) {
      const float along = std::fmod(p.y - kLaneTop - 20, 64.f);
      const float dy = std::max(0.f, std::max(-along, along - 30));
      const float dd = Hypot(edge, std::min(dy, 64 - along)) - 3;
      c = lerp(c, dash, std::clamp(0.5f - dd, 0.f, 1.f) * 0.35f);
    }
    return c.WithAlpha(cover);
  });
  const Shape panel = RoundRect(box, 64);
  cv.InnerShade(panel, 26, Color::Hex(0x4A6AC0, 0.35f), Blend::Atop);
  cv.Fill(panel.Outline(6) & panel, Color::Hex(0x7FA2E8));
  cv.Fill(panel.Grown(-6).Outline(1.5f), Color::Hex(0x05081A, 0.7f));
}

// A help page painted a band at a time (see PaintInBands): `diagram` goes over the panel.
Image HelpPage(const std::function<void(Canvas&)>& diagram) {
  return PaintInBands(
      kPageW, kPageH,
      [&](Canvas& cv) {
        PaintHelpPanel(cv);
        diagram(cv);
      },
      true);
}

// A library picture drawn centred at `at`, `w` by `h`, turned by `angle`.
void Paste(Canvas& cv, const char* name, Vec2 at, float w, float h, float opacity = 1,
           float angle = 0, Blend blend = Blend::Over) {
  const Image* im = FindPicture(name);
  if (!im || im->width == 0) return;
  const Affine m = Affine::Translate(at) * Affine::Rotate(angle) *
                   Affine::Scale(w / float(im->width), h / float(im->height)) *
                   Affine::Translate({-float(im->width) / 2, -float(im->height) / 2});
  // A band it does not reach needs no canvas of it.
  const Rect reach = m.MapBounds(Rect{0, 0, float(im->width), float(im->height)}).Expanded(1);
  if (reach.y1 < float(cv.FirstRow()) || reach.y0 > float(cv.EndRow())) return;
  cv.DrawTransformed(Canvas::FromImage(*im), m, blend, opacity);
}

// A glossy arrow: a shaft with a head at `to` (and at `from` when `both`).
void PaintArrow(Canvas& cv, Vec2 from, Vec2 to, float width, Color col, bool both) {
  const Vec2 dir = (to - from) / Length(to - from), n{-dir.y, dir.x};
  const float head = width * 2.4f;
  auto headAt = [&](Vec2 tip, Vec2 d) {
    const Vec2 m{-d.y, d.x};
    return Polygon({tip, tip - d * head + m * head * 0.8f, tip - d * head - m * head * 0.8f})
        .Grown(width * 0.2f);
  };
  Shape arrow = Capsule(both ? from + dir * head * 0.8f : from, to - dir * head * 0.8f, width) |
                headAt(to, dir);
  if (both) arrow = arrow | headAt(from, -dir);
  arrow = arrow.Baked();
  cv.Glow(arrow, col.WithAlpha(0.45f), width * 1.4f, Blend::Add, false);
  cv.Fill(arrow.Grown(4), kOutline);
  cv.Fill(arrow, Paint::Linear(from - n * width, from + n * width, col.Lighter(0.6f), col));
  cv.Bevel(arrow, width * 0.3f, kToLight, kWhite.WithAlpha(0.6f), kBlack.WithAlpha(0.25f));
}

// A hand with the index finger out, fingertip at `tip`, as if touching the screen.
void PaintHand(Canvas& cv, Vec2 tip, float k) {
  auto P = [&](float x, float y) { return tip + Vec2{x, y} * k; };
  const Shape finger = Capsule(P(0, 0), P(0, 86), 40 * k);
  const Shape palm = RoundRect({P(-22, 70).x, P(-22, 70).y, P(74, 170).x, P(74, 170).y}, 30 * k);
  Shape folded;
  for (int i = 0; i < 3; ++i)
    folded = folded | Capsule(P(24 + 24 * float(i), 80), P(24 + 24 * float(i), 104), 30 * k);
  const Shape thumb = Capsule(P(-16, 132), P(-52, 96), 32 * k);
  const Shape hand = (finger | palm.SmoothUnion(folded, 6 * k) | thumb).Baked();
  const Shape cuff = RoundRect({P(-18, 166).x, P(-18, 166).y, P(72, 206).x, P(72, 206).y}, 8 * k);
  // The touch: rings spreading from the fingertip.
  for (int i = 0; i < 2; ++i)
    cv.Fill(Ring(tip, (26 + 22 * float(i)) * k, 5 * k), Color::Hex(0x9FE8FF), Blend::Over,
            0.55f - 0.25f * float(i));
  cv.Fill((hand | cuff).Grown(4.5f), kOutline);
  cv.Fill(cuff, Paint::Linear(P(-18, 0), P(72, 0), Color::Hex(0x5A86E8), Color::Hex(0x2A4AA8)));
  cv.Fill(hand, Paint::Linear(P(-40, 0), P(80, 0), Color::Hex(0xFFF4EC), Color::Hex(0xD8C4BC)));
  cv.Bevel(hand, 8 * k, kToLight, kWhite.WithAlpha(0.7f), Color::Hex(0x6A4A44, 0.4f));
  // Creases between the folded fingers and a fingernail.
  for (int i = 0; i < 2; ++i)
    cv.Fill(Capsule(P(36 + 24 * float(i), 72), P(36 + 24 * float(i), 96), 2.5f * k),
            Color::Hex(0x8A6A64, 0.6f));
  cv.Fill(RoundRect({P(-10, 4).x, P(-10, 4).y, P(10, 26).x, P(10, 26).y}, 8 * k),
          kWhite.WithAlpha(0.55f));
}

// A round hold button in a bottom corner, its chevron pointing `side`.
void PaintHoldCircle(Canvas& cv, Vec2 c, float r, float side, bool pressed) {
  const Shape plate = Circle(c, r);
  if (pressed) cv.Glow(plate, Color::Hex(0x7FD8FF, 0.6f), 26, Blend::Add, false);
  cv.Fill(Circle(c + Vec2{0, 8}, r).Grown(4) | plate.Grown(4), kOutline);
  cv.Fill(Circle(c + Vec2{0, 8}, r), Color::Hex(0x1B2348));
  cv.Fill(plate,
          Paint::Linear(c - Vec2{0, r}, c + Vec2{0, r}, Color::Hex(pressed ? 0x4E6CC8 : 0x3C4C8C),
                        Color::Hex(pressed ? 0x243A8A : 0x1D2650)));
  cv.Bevel(plate, 8, {0, -1}, Color::Hex(0xA8C4FF, 0.4f), kBlack.WithAlpha(0.2f));
  cv.Fill(plate.Outline(4) & plate, Color::Hex(pressed ? 0xBFE8FF : 0x7FA2E8));
  const Vec2 tip = c + Vec2{side * r * 0.32f, 0};
  const Shape chevron = Capsule(tip, tip + Vec2{-side * r * 0.42f, -r * 0.44f}, r * 0.2f) |
                        Capsule(tip, tip + Vec2{-side * r * 0.42f, r * 0.44f}, r * 0.2f);
  cv.Fill(chevron.Grown(3.5f), kOutline);
  cv.Fill(chevron, Paint::Linear(c - Vec2{0, r * 0.5f}, c + Vec2{0, r * 0.5f}, kWhite,
                                 Color::Hex(0xB8C8F0)));
}

void PaintHelpMove(Canvas& cv) {
  // Hold mode's press area is a whole half of the screen: the left half, held, lit from below,
  // so its corner button reads as part of the screen shown and not as a control of these pages.
  const Shape held = RoundRect({18, 18, float(kPageW) / 2 - 4, float(kPageH) - 18}, 54);
  cv.Fill(held,
          Paint::Linear({0, kLaneTop}, {0, float(kPageH)}, Color::Hex(0x5FB8FF, 0),
                        Color::Hex(0x5FB8FF, 0.26f)),
          Blend::Add);
  cv.Fill(held.Outline(3) & held, Color::Hex(0x9FE8FF, 0.45f));
  const float size = 220;
  const float shipY = 430;
  // Where a swipe takes it: faint ships on the side lanes, arrows pointing to them.
  for (int lane : {0, 2}) Paste(cv, "ship_default", {LaneX(lane), shipY}, size, size, 0.28f);
  cv.Fill(Ellipse({LaneX(1), shipY + 20}, 150, 130),
          Paint::Radial({LaneX(1), shipY + 20}, 150, BellStops(Color::Hex(0x5FB8FF, 0.35f), 2.5f)),
          Blend::Add);
  Paste(cv, "ship_default", {LaneX(1), shipY}, size, size);
  for (float side : {-1.f, 1.f})
    PaintArrow(cv, {LaneX(1) + side * 122, shipY + 150}, {LaneX(1) + side * 206, shipY + 150}, 22,
               Color::Hex(0x6FE3FF), false);
  // The gesture: a finger swiping left and right.
  const Vec2 tip{450, 842};
  PaintArrow(cv, tip + Vec2{-170, -6}, tip + Vec2{170, -6}, 24, Color::Hex(0xFFD24A), true);
  PaintHand(cv, tip, 0.95f);
  // The hold buttons, the other way to steer; one held down.
  PaintHoldCircle(cv, {150, 958}, 86, -1, true);
  PaintHoldCircle(cv, {750, 958}, 86, 1, false);
  for (int i = 0; i < 2; ++i)  // the touch, as the finger's
    cv.Fill(Ring({150, 958}, 104 + 24 * float(i), 5), Color::Hex(0x9FE8FF), Blend::Over,
            0.55f - 0.25f * float(i));
}

void PaintHelpShoot(Canvas& cv) {
  // A row of obstacles coming down; the middle one is being shot.
  const float rowY = 190;
  Paste(cv, "asteroid", {LaneX(0), rowY}, 190, 190);
  Paste(cv, "zubor", {LaneX(2), rowY}, 180, 180);
  Paste(cv, "enemy", {LaneX(1), rowY}, 200, 200);
  Paste(cv, "explosion", {LaneX(1), rowY + 70}, 170, 170, 0.9f, 0.4f);
  Paste(cv, "spark", {LaneX(1) - 40, rowY + 50}, 70, 70, 1, 0, Blend::Add);
  Paste(cv, "spark", {LaneX(1) + 46, rowY + 84}, 54, 54, 1, 0, Blend::Add);
  // A barrier with one gap, over the middle lane: the way through.
  const float barY = 500, barH = 74;
  for (const auto& [x0, x1] : {std::pair{kLaneLeft - 10, LaneX(1) - 96},
                               std::pair{LaneX(1) + 96, kLaneLeft + 3 * kLaneWidth + 10}}) {
    Paste(cv, "bar", {(x0 + x1) / 2, barY}, x1 - x0, barH);
    for (float x : {x0, x1}) {
      const Shape cap = RoundRect({x - 14, barY - barH / 2 - 8, x + 14, barY + barH / 2 + 8}, 8);
      PaintMetal(cv, cap, kSilver, 3.5f, 0);
      cv.Glow(Circle({x, barY}, 3), Color::Hex(0xFF5A2A, 0.9f), 10, Blend::Add);
    }
  }
  // Shots on their way up, through the gap.
  for (int i = 0; i < 4; ++i)
    Paste(cv, "projectile", {LaneX(1), 690 - 150 * float(i)}, 44, 118, 1 - 0.12f * float(i), 0,
          Blend::Add);
  Paste(cv, "ship_default", {LaneX(1), 860}, 230, 230);
  // The muzzle flash at the nose.
  cv.Glow(Circle({LaneX(1), 752}, 8), Color::Hex(0x9FF0FF, 0.9f), 34, Blend::Add);
}

void PaintHelpPowerups(Canvas& cv) {
  // The three pickups, glowing above.
  const char* orbs[] = {"powerup_rocket", "powerup_shield", "powerup_shockwave"};
  for (int i = 0; i < 3; ++i) Paste(cv, orbs[i], {LaneX(i), 170}, 180, 180);
  const Vec2 c{450, 660};
  // The shockwave: a ring of light spreading from the ship.
  const Color wave = Color::Hex(0xB45CFF);
  cv.Glow(Ring(c, 300, 12), wave.WithAlpha(0.6f), 36, Blend::Add);
  cv.Fill(Ring(c, 300, 10), Color::Hex(0xE6D4FF), Blend::Add, 0.8f);
  cv.Glow(Ring(c, 246, 6), wave.WithAlpha(0.35f), 20, Blend::Add);
  // A rocket launched up the left lane.
  Paste(cv, "trail", {LaneX(0) + 10, 590}, 70, 260, 0.7f, 0, Blend::Add);
  Paste(cv, "rocket", {LaneX(0) + 10, 420}, 110, 220);
  Paste(cv, "ship_default", c, 230, 230);
  Paste(cv, "shield", c, 330, 330);
}

Image MakeHelpMove() { return HelpPage(PaintHelpMove); }
Image MakeHelpShoot() { return HelpPage(PaintHelpShoot); }
Image MakeHelpPowerups() { return HelpPage(PaintHelpPowerups); }

// The quest list's glyph: a clipboard with three ticked lines.
Shape QuestGlyph(const Grid& g) {
  const Shape board =
      RoundRect(g.R(22, 16, 106, 122), g.L(14)) - RoundRect(g.R(34, 30, 94, 110), g.L(6));
  const Shape clip = RoundRect(g.R(46, 6, 82, 28), g.L(7));
  Shape lines;
  for (int i = 0; i < 3; ++i) {
    const float y = 48 + 24 * float(i);
    lines = lines | Capsule(g.P(42, y), g.P(48, y + 6), g.L(7)) |
            Capsule(g.P(48, y + 6), g.P(58, y - 6), g.L(7)) |
            Capsule(g.P(66, y), g.P(86, y), g.L(8));
  }
  return board | clip | lines;
}

// A digit 1..4 drawn as strokes through points of a unit box (y down).
Shape DigitStrokes(int digit, const Rect& box, float width) {
  static const std::vector<std::vector<Vec2>> strokes[] = {
      {{{0.3f, 0.3f}, {0.56f, 0.1f}, {0.56f, 0.9f}}},
      {{{0.28f, 0.3f},
        {0.4f, 0.13f},
        {0.62f, 0.12f},
        {0.72f, 0.28f},
        {0.66f, 0.46f},
        {0.3f, 0.88f},
        {0.74f, 0.88f}}},
      {{{0.3f, 0.14f},
        {0.7f, 0.14f},
        {0.48f, 0.44f},
        {0.68f, 0.54f},
        {0.7f, 0.74f},
        {0.54f, 0.88f},
        {0.28f, 0.84f}}},
      {{{0.64f, 0.9f}, {0.64f, 0.1f}, {0.26f, 0.64f}, {0.78f, 0.64f}}},
  };
  auto at = [&](Vec2 p) {
    return Vec2{box.x0 + p.x * (box.x1 - box.x0), box.y0 + p.y * (box.y1 - box.y0)};
  };
  Shape out;
  for (const std::vector<Vec2>& line : strokes[digit - 1])
    for (size_t i = 1; i < line.size(); ++i)
      out = out | Capsule(at(line[i - 1]), at(line[i]), width);
  return out;
}

// The quest badge: a red disc with the number of quests ready. With none ready, a small dim dot
// in the same place, which reads as "nothing waiting" without drawing the eye.
Image MakeQuestBadge(int ready) {
  constexpr int kSize = 96;
  Canvas cv(kSize, kSize);
  const Vec2 c{kSize / 2.f, kSize / 2.f};
  if (ready <= 0) {
    cv.Fill(Circle(c, 20), kOutline.WithAlpha(0.55f));
    cv.Fill(Circle(c, 15), Color::Hex(0x8A94C8, 0.6f));
    return cv.ToImage();
  }
  cv.Fill(Circle(c, 46), kOutline);
  cv.Fill(Circle(c, 42), kWhite);
  cv.Fill(Circle(c, 36), Color::Hex(0xE8344E));
  cv.Fill(DigitStrokes(ready, {30, 24, 66, 72}, 9), kWhite);
  return cv.ToImage();
}

// ---- The award crate ----

// A closed treasure crate: a wooden body under a lid, a gold band over both and a latch.
Image MakeCrate() {
  const int W = 256, H = 256;
  Canvas cv(W, H);
  const Shape body = RoundRect({28, 92, 228, 232}, 14);
  const Shape lid = RoundRect({18, 38, 238, 104}, 16);
  cv.Fill((body | lid).Grown(6), kOutline);
  cv.Fill(body, Paint::Linear({0, 92}, {0, 232}, Color::Hex(0xB8733A), Color::Hex(0x7A4420)));
  for (float y : {138.f, 184.f}) cv.Fill(Box({36, y, 220, y + 5}), Color::Hex(0x5E3418));
  cv.Fill(lid, Paint::Linear({0, 38}, {0, 104}, Color::Hex(0xD08A48), Color::Hex(0x8F5127)));
  cv.Fill(Box({18, 98, 238, 106}), Color::Hex(0x4A2812));
  const Shape band = Box({110, 38, 146, 232});
  cv.Fill(band, Paint::Linear({110, 0}, {146, 0}, Color::Hex(0xFFE27A), Color::Hex(0xC8961E)));
  const Shape latch = RoundRect({100, 88, 156, 138}, 10);
  cv.Fill(latch.Grown(4), kOutline);
  cv.Fill(latch, Paint::Linear({0, 88}, {0, 138}, Color::Hex(0xFFF0A8), Color::Hex(0xD9A42A)));
  cv.Fill(Circle({128, 112}, 7), kOutline);
  cv.Fill(RoundRect({30, 44, 226, 54}, 5), kWhite.WithAlpha(0.25f));
  return cv.ToImage(true);
}

// ---- Career ----

// A level's star: polished gold once earned, an empty dark socket until then.
Image MakeLevelStar(bool lit) {
  Canvas cv(160, 160);
  const Shape star = FiveStar({80, 84}, 70);
  if (lit) {
    PaintMetal(cv, star, kGold, 5, 0);
    Sparkle(cv, {52, 56}, 20);
  } else {
    cv.Fill(star.Grown(5), kOutline);
    PaintEnamel(cv, star, Color::Hex(0x2A3360));
  }
  return cv.ToImage(true);
}

// The finish gate's banner: two rows of checks between gold posts.
Image MakeFinishBanner() {
  constexpr int kW = 1024, kH = 128, kPost = 40, kCheck = 32;
  Canvas cv(kW, kH);
  const float top = 32, bottom = 96;
  cv.Fill(Box({kPost - 4.f, top - 4, kW - kPost + 4.f, bottom + 4}), kOutline);
  for (int x = kPost; x < kW - kPost; x += kCheck)
    for (int row = 0; row < 2; ++row) {
      const bool light = ((x - kPost) / kCheck + row) % 2 == 0;
      const float y0 = top + float(row) * kCheck;
      cv.Fill(Box({float(x), y0, float(std::min(x + kCheck, kW - kPost)), y0 + kCheck}),
              light ? Color::Hex(0xF4F6FF) : Color::Hex(0x1A1E30));
    }
  for (float x : {4.f, float(kW - kPost + 4)})
    PaintMetal(cv, Box({x, 4, x + kPost - 8, kH - 4.f}), kGold, 3, 0);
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
      {"crate", MakeCrate},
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
  list.push_back({"help_page_move", MakeHelpMove});
  list.push_back({"help_page_shoot", MakeHelpShoot});
  list.push_back({"help_page_powerups", MakeHelpPowerups});
  list.push_back({"star_gold", [] { return MakeLevelStar(true); }});
  list.push_back({"star_empty", [] { return MakeLevelStar(false); }});
  list.push_back({"finish_banner", MakeFinishBanner});
  for (int rank = 0; rank <= 10; ++rank)
    list.push_back({"rank_badge_" + std::to_string(rank), [rank] { return MakeRankBadge(rank); }});
  list.push_back({"icon_quest", [] { return MakeGlyph(QuestGlyph); }});
  for (int ready = 0; ready <= 4; ++ready)
    list.push_back(
        {"quest_badge_" + std::to_string(ready), [ready] { return MakeQuestBadge(ready); }});
}

}  // namespace art
