// The ranked run's pictures: obstacles, pickups and their icons, particles, interface plates.
// One look for all of them: light from the upper left, a dark navy outline, glossy caps.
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
// Unit vector towards the light (0.36 + 0.64 = 1). Picture y grows downwards, so two negative
// parts mean up and to the left.
const Vec2 kToLight{-0.6f, -0.8f};

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Eases from 0 at a to 1 at b, flat at both ends: halfway gives 0.25 * 2 = 0.5. The bounds must
// differ, since their difference is the divisor.
float Smoothstep(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// A glossy ball: outline, shading offset towards the light, rim shade and a highlight cap.
void PaintOrb(Canvas& cv, Vec2 c, float r, Color base, float s) {
  const Shape ball = Circle(c, r);
  cv.Fill(ball.Grown(3.5f * s), kOutline);
  // The gradient starts 0.53 r up and left of the centre, so the far rim lies 1.53 r from it, just
  // short of the 1.55 r where the darkest stop sits: with r 66 that is 101 of 102 pixels.
  cv.Fill(ball, Paint::Radial(c + Vec2{-r * 0.35f, -r * 0.4f}, r * 1.55f,
                              {{0, base.Lighter(0.45f)}, {0.5f, base}, {1, base.Darker(0.6f)}}));
  cv.InnerShade(ball, 5 * s, base.Darker(0.7f).WithAlpha(0.5f));
  const Vec2 g = c + Vec2{-r * 0.3f, -r * 0.48f};
  cv.Fill(Ellipse(g, r * 0.5f, r * 0.28f).Rotated(-0.5f, g) & ball,
          Paint::Linear(g + Vec2{0, -r * 0.28f}, g + Vec2{0, r * 0.28f}, kWhite.WithAlpha(0.75f),
                        kWhite.WithAlpha(0.05f)));
}

// Swaps whole rows of four values per pixel, top against bottom: at 256 rows, row 0 trades with
// 255 and row 127 with 128. An odd height leaves its middle row alone. rgba must hold width *
// height * 4 values.
Image FlippedVertically(Image im) {
  const size_t row = size_t(im.width) * 4;
  for (int y = 0; y < im.height / 2; ++y)
    std::swap_ranges(im.rgba.begin() + std::ptrdiff_t(size_t(y) * row),
                     im.rgba.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                     im.rgba.begin() + std::ptrdiff_t(size_t(im.height - 1 - y) * row));
  return im;
}

// ---- Icons (drawn into a circle of radius r around c, in white unless told otherwise) ----

void IconRocket(Canvas& cv, Vec2 c, float r, Color body, Color fin) {
  // The icon is laid out on a grid where r is 60 units, so the lengths below are multiplied by s;
  // r 46 gives s of about 0.77.
  const float s = r / 60.f;
  // The ellipse runs from -44 to 36 units; the box cuts it at 26, which gives the hull a flat tail
  // for the flame to leave from.
  const Shape hull = Ellipse(c + Vec2{0, -4 * s}, 14 * s, 40 * s) &
                     Box({c.x - 20 * s, c.y - 50 * s, c.x + 20 * s, c.y + 26 * s});
  const Shape fins =
      Polygon({c + Vec2{-13 * s, 6 * s}, c + Vec2{-28 * s, 32 * s}, c + Vec2{-10 * s, 26 * s}}) |
      Polygon({c + Vec2{13 * s, 6 * s}, c + Vec2{28 * s, 32 * s}, c + Vec2{10 * s, 26 * s}});
  const Shape flame = Taper(c + Vec2{0, 24 * s}, c + Vec2{0, 52 * s}, 9 * s, 2 * s);
  // The flame goes first: it starts at 24 units, inside the hull, so the outline and hull painted
  // after it hide where it begins.
  cv.Fill(flame, Paint::Linear(c + Vec2{0, 24 * s}, c + Vec2{0, 52 * s}, Color::Hex(0xFFF2A8),
                               Color::Hex(0xFF6A1F, 0.2f)));
  // Growing the union, not each part, gives one line round the silhouette and none between hull
  // and fins.
  cv.Fill((hull | fins).Grown(3 * s), kOutline);
  cv.Fill(fins, fin);
  cv.Fill(hull, Paint::Linear(c + Vec2{-14 * s, 0}, c + Vec2{14 * s, 0}, body.Lighter(0.3f),
                              body.Darker(0.35f)));
  cv.Fill(Circle(c + Vec2{0, -10 * s}, 6 * s).Grown(2 * s), kOutline);
  cv.Fill(Circle(c + Vec2{0, -10 * s}, 6 * s), Color::Hex(0x6FE3FF));
}

void IconShield(Canvas& cv, Vec2 c, float r, Color fill) {
  const float s = r / 60.f;
  const Shape crest =
      Polygon({c + Vec2{0, -42 * s}, c + Vec2{34 * s, -28 * s}, c + Vec2{30 * s, 8 * s},
               c + Vec2{0, 44 * s}, c + Vec2{-30 * s, 8 * s}, c + Vec2{-34 * s, -28 * s}})
          .Grown(3 * s);
  cv.Fill(crest.Grown(3 * s), kOutline);
  cv.Fill(crest, Paint::Linear(c + Vec2{-30 * s, -40 * s}, c + Vec2{30 * s, 40 * s},
                               fill.Lighter(0.4f), fill.Darker(0.3f)));
  const Shape half = crest & HalfPlane(c + Vec2{0, 50 * s}, c + Vec2{0, -50 * s});
  cv.Fill(half, kWhite.WithAlpha(0.22f));
  cv.Bevel(crest, 5 * s, kToLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.3f));
}

// Two rings of paired arcs round the centre. core is false when another icon will stand in the
// middle, as PaintIcon does for the rocket in the waves.
void IconShockwave(Canvas& cv, Vec2 c, float r, Color col, bool core = true) {
  const float s = r / 60.f;
  if (core) {
    cv.Fill(Circle(c, 12 * s).Grown(3 * s), kOutline);
    cv.Fill(Circle(c, 12 * s), col.Lighter(0.5f));
  }
  for (int k = 0; k < 2; ++k) {
    const float rr = (26 + 16 * float(k)) * s;
    for (float a0 : {-0.9f, kPi - 0.9f + 0.0f}) {
      // Start angles of -0.9 and pi - 0.9 give arcs from -0.95 to 0.95 radians about the right and
      // about the left, with gaps of pi - 1.9, about 1.24 radians, above and below.
      const Shape arc = Arc(c, rr, 7 * s, a0 - 0.05f, a0 + 1.85f);
      cv.Fill(arc.Grown(3 * s), kOutline);
      cv.Fill(arc, col.Lighter(0.2f * float(1 - k)));
    }
  }
}

// ---- Obstacles ----

Image MakeEnemy() {
  ShipDesign d;
  d.hull = HullStyle::Dart;
  d.wings = WingStyle::Forward;
  d.noseSharpness = 1;
  d.wingSpan = 0.92f;
  d.wingSweep = 0.8f;
  d.wingChord = 0.5f;
  d.primary = Color::Hex(0x3A3F4E);
  d.secondary = Color::Hex(0xC6283A);
  d.accent = Color::Hex(0xFF3B3B);
  d.cockpit = Color::Hex(0xFF4A4A);
  d.engineGlow = Color::Hex(0xFF5A2A);
  d.outline = Color::Hex(0x12080C);
  d.cockpitStyle = CockpitStyle::Visor;
  d.decal = Decal::Chevron;
  d.engines = 2;
  // The flip swaps nose and tail, so the enemy heads the opposite way from a ship taken straight
  // from MakeShip. Left and right stay where they are.
  return FlippedVertically(MakeShip(d, 256));
}

Image MakeBird() {
  const int N = 256;
  Canvas cv(N, N);
  const float s = 1;
  const Vec2 c{128, 120};
  // Flying towards the player (down): head at the bottom, wings swept back up.
  const Color plume = Color::Hex(0x35C6F4), deep = Color::Hex(0x3A2A8C),
              belly = Color::Hex(0xFFD36E);
  Shape wings;
  for (float side : {-1.f, 1.f}) {
    for (int k = 0; k < 4; ++k) {
      // Feathers shorten from the back of the wing to the front: on the right the first ends at
      // (240, 50) and the fourth at (198, 116), while the size at the root drops from 22 to 13.
      const Vec2 root = c + Vec2{side * 14, -6 + 6 * float(k)};
      const Vec2 tip = c + Vec2{side * (112 - 14 * float(k)), -70 + 22 * float(k)};
      wings = wings | Taper(root, tip, 22 - 3 * float(k), 4);
    }
  }
  const Shape tail = Taper(c + Vec2{0, -10}, c + Vec2{0, -96}, 16, 5) |
                     Taper(c + Vec2{0, -10}, c + Vec2{-22, -88}, 12, 4) |
                     Taper(c + Vec2{0, -10}, c + Vec2{22, -88}, 12, 4);
  const Shape body = Ellipse(c + Vec2{0, 10}, 26, 44);
  const Shape head = Circle(c + Vec2{0, 58}, 22);
  const Shape beak = Polygon({c + Vec2{-9, 72}, c + Vec2{9, 72}, c + Vec2{0, 100}});
  // One shape for the whole silhouette, so the glow and the outline run round the bird as a unit
  // and add no lines where parts meet.
  const Shape all = wings | tail | body | head | beak;
  cv.Glow(all, plume.WithAlpha(0.35f), 10, Blend::Add, false);
  cv.Fill(all.Grown(3.5f * s), kOutline);
  cv.Fill(
      wings | tail,
      Paint::Radial(c, 120, {{0, deep.Lighter(0.2f)}, {0.5f, plume}, {1, plume.Lighter(0.5f)}}));
  // Feather seams.
  for (float side : {-1.f, 1.f})
    for (int k = 1; k < 4; ++k) {
      // The same root and tip as the feathers above, so a change there belongs here too. The seam
      // stops at 85 percent: for k 1 on the right it runs from (142, 120) to (213.4, 79.2), short
      // of the tip at (226, 72).
      const Vec2 root = c + Vec2{side * 14, -6 + 6 * float(k)};
      const Vec2 tip = c + Vec2{side * (112 - 14 * float(k)), -70 + 22 * float(k)};
      cv.Fill(Capsule(root, Lerp(root, tip, 0.85f), 1.6f) & wings, kOutline.WithAlpha(0.45f));
    }
  cv.Bevel(wings | tail, 5, kToLight, kWhite.WithAlpha(0.4f), kBlack.WithAlpha(0.35f));
  cv.Fill(body | head,
          Paint::Linear(c + Vec2{-26, 0}, c + Vec2{26, 0}, deep.Lighter(0.35f), deep.Darker(0.3f)));
  cv.Fill(Ellipse(c + Vec2{0, 18}, 14, 30) & body, belly.WithAlpha(0.9f));
  cv.Bevel(body | head, 6, kToLight, kWhite.WithAlpha(0.35f), kBlack.WithAlpha(0.3f));
  cv.Fill(beak, Paint::Linear(c + Vec2{0, 72}, c + Vec2{0, 100}, Color::Hex(0xFFB02E),
                              Color::Hex(0xE0561B)));
  for (float side : {-1.f, 1.f}) {
    const Vec2 e = c + Vec2{side * 10, 60};
    cv.Fill(Circle(e, 6), kWhite);
    // The pupil sits 1.5 pixels low, so the bird looks down the screen. The white dot is offset to
    // the left in both eyes, not mirrored, because the light comes from one side.
    cv.Fill(Circle(e + Vec2{0, 1.5f}, 3.4f), kOutline);
    cv.Fill(Circle(e + Vec2{-1.2f, 0}, 1.3f), kWhite);
  }
  // Bright tips, as if the plumes carried starlight.
  for (float side : {-1.f, 1.f})
    cv.Glow(Circle(c + Vec2{side * 112, -70}, 3), Color::Hex(0xBFF4FF, 0.9f), 10, Blend::Add);
  return cv.ToImage(true);
}

// A spiky round creature: red (angry) or green.
Image MakeZubor(Color base, Color spike, std::uint32_t seed) {
  const int N = 256;
  Canvas cv(N, N);
  const Vec2 c{128, 128};
  // The spikes and the bumps draw from one seeded generator, so a draw added or removed early
  // changes everything random after it.
  Rng rng(seed);
  Shape spikes;
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    // Spikes stand 2 pi / 14, about 0.449 radians, apart; a jitter of at most 0.06 each way leaves
    // at least 0.329 between neighbours, so they keep their order.
    const float a = 2 * kPi * float(i) / float(n) + rng.Range(-0.06f, 0.06f);
    const float len = rng.Range(108, 118);
    const Vec2 dir = Polar(a), side{-dir.y, dir.x};
    // Base corners lie about 61.6 pixels out, the root of 60 * 60 + 14 * 14, under the body of
    // radius 72, so no base shows. The longest tip, 118, reaches 121.5 with its outline, inside
    // the border at 128.
    spikes = spikes | Polygon({c + dir * 60 + side * 14, c + dir * len, c + dir * 60 - side * 14});
  }
  const Shape body = Circle(c, 72);
  cv.Glow(spikes | body, base.WithAlpha(0.35f), 8, Blend::Add, false);
  cv.Fill((spikes | body).Grown(3.5f), kOutline);
  cv.Fill(
      spikes,
      Paint::Radial(c, 118, {{0.5f, spike.Darker(0.4f)}, {0.8f, spike}, {1, spike.Lighter(0.6f)}}));
  cv.Bevel(spikes, 4, kToLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.4f));
  cv.Fill(body.Grown(3.5f), kOutline);
  PaintOrb(cv, c, 72, base, 1);
  // Bumps on the skin.
  for (int i = 0; i < 9; ++i) {
    // At most 58 + 7 = 65 pixels from the centre, so no bump crosses the rim at 72 and none needs
    // clipping.
    const Vec2 p = c + Polar(rng.Range(0, 2 * kPi), rng.Range(30, 58));
    if (p.y < c.y - 10 && p.x < c.x) continue;  // keep the highlight clean
    cv.Fill(Circle(p, rng.Range(4, 7)), base.Darker(0.3f), Blend::Over, 0.6f);
  }
  // Face: two narrowed eyes and a jagged grin.
  for (float side : {-1.f, 1.f}) {
    const Vec2 e = c + Vec2{side * 24, -4};
    // Brows slant down towards the middle: an angry look.
    const Shape brow =
        HalfPlane(e + Vec2{-16, side > 0 ? -1.f : -12.f}, e + Vec2{16, side > 0 ? -12.f : -1.f});
    // Subtracting the half-plane cuts the eye along the brow line. The pupil and its glint are
    // intersected with what is left, so they cannot spill past the cut.
    const Shape eye = Ellipse(e, 13, 11) - brow;
    cv.Fill(eye.Grown(2.5f), kOutline);
    cv.Fill(eye, Color::Hex(0xFFF6D8));
    cv.Fill(Circle(e + Vec2{-side * 2, 3}, 5) & eye, kOutline);
    cv.Fill(Circle(e + Vec2{-side * 2 - 1.5f, 1.5f}, 1.6f) & eye, kWhite);
  }
  std::vector<Vec2> mouth;
  // The lower lip runs left to right, alternating between 30 and 38 pixels below the centre.
  for (int i = 0; i <= 8; ++i)
    mouth.push_back(c + Vec2{-26 + 6.5f * float(i), 30 + (i % 2 ? 8.f : 0.f)});
  // The upper lip runs back from right to left, so the 18 points form a closed outline that does
  // not cross itself. The last term adds 0.6 per step from the middle: even points lie at 18 there
  // and at 20.4 in the corners.
  for (int i = 8; i >= 0; --i)
    mouth.push_back(c + Vec2{-26 + 6.5f * float(i),
                             22 + (i % 2 ? 0.f : -4.f) + 0.15f * std::fabs(float(i) - 4) * 4});
  const Shape grin = Polygon(mouth);
  cv.Fill(grin.Grown(2), kOutline);
  cv.Fill(grin, Color::Hex(0xFFF6D8));
  return cv.ToImage(true);
}

// A horizontal energy barrier that tiles left to right: every feature repeats with the width.
Image MakeBar(int width, int height, Color core, Color edge, bool hazard) {
  Canvas cv(width, height);
  const float W = float(width), H = float(height), cy = H / 2;
  // k * px makes one full turn over the width, so a sine whose factor is a whole number has the
  // same value at both ends. A factor such as 2.5 would leave a visible seam.
  const float k = 2 * kPi / W;
  // Each pixel is worked out from its own x and y and shared constants only; keep the function
  // free of state carried from one pixel to the next.
  GenerateParallel(cv, [&](int x, int y) {
    const float px = float(x) + 0.5f, dy = (float(y) + 0.5f - cy) / (H / 2);
    // The beam wobbles a little; two ripples travel at whole numbers of cycles per tile.
    const float wob = 0.1f * std::sin(k * 3 * px) + 0.06f * std::sin(k * 7 * px + 1.3f);
    const float wob2 = 0.22f * std::sin(k * 5 * px + 2.1f) + 0.08f * std::sin(k * 11 * px);
    const float d = std::fabs(dy - wob), d2 = std::fabs(dy - wob2);
    // A wide glow filling the emitter, a hot core strand and a thinner second arc.
    const float field = 0.32f * std::exp(-dy * dy * 2.5f);
    // d is the distance to the wobbling beam, d2 to the second arc. The larger the factor in the
    // exponent, the thinner the line: 9 for the body, 90 for the hot strand, 260 for the arc.
    const float beam = std::exp(-d * d * 9);
    const float hot = std::exp(-d * d * 90) + 0.6f * std::exp(-d2 * d2 * 260);
    const float sparkle = 0.5f + 0.5f * std::sin(k * 23 * px + 6 * dy);
    // On the beam's own line hot is at least 1, so the mix clamps to the core colour and alpha to
    // 1; away from it the edge colour takes over.
    Color c = Mix(edge, core, Clamp01(hot * 1.1f));
    float a = Clamp01(field + beam * (0.7f + 0.3f * sparkle) + hot);
    // Rails above and below: the emitter housing, shaded like the rest of the game's metal.
    const float rail = std::fabs(dy) > 0.7f && std::fabs(dy) < 0.98f ? 1.f : 0.f;
    // With a height of 96 the rails are rows 1 to 13 and 82 to 94; rows 0 and 95 lie beyond 0.98
    // and keep the beam's faint field.
    if (rail > 0) {
      // Rounded bars lit from above: bright along their upper side.
      const float t = (dy - (dy > 0 ? 0.7f : -0.98f)) / 0.28f;
      // t goes from 0 at the upper edge to 1 at the lower edge in both rails, so both are lit from
      // above.
      Color metal = Mix(Color::Hex(0xC4CEE0), Color::Hex(0x323A4D), Smoothstep(0.1f, 1, t));
      if (dy > 0) metal = metal.Darker(0.2f);
      // Diagonal hazard stripes, 32 px so the tile repeats them whole.
      if (hazard && std::fmod(px + (float(y) + 0.5f) + 64.f, 32.f) < 14.f)
        metal = Mix(metal, Color::Hex(0xFFC21A), 0.8f);
      // The metal is opaque, so nothing of the beam shows through it. Alpha is set to 1 as well,
      // or the final WithAlpha would fade the rail by the beam's strength.
      c = Over(metal, c.WithAlpha(a));
      a = 1;
      if (t < 0.07f || t > 0.93f) c = kOutline;
    }
    return c.WithAlpha(a);
  });
  if (hazard) {
    // Emitter studs with warning lights, a whole number per tile and clear of its ends.
    for (float x = 32; x < W; x += 64)
      for (float y : {H * 0.16f, H * 0.84f}) {
        // At width 512 the studs fall at x 32, 96 and so on to 480, eight in a rail, and the last
        // ends at 491 with its outline. A width that is not a multiple of 64 breaks the even
        // spacing across the seam.
        const Shape stud = RoundRect({x - 9, y - 6, x + 9, y + 6}, 4);
        cv.Fill(stud.Grown(2), kOutline);
        cv.Fill(stud,
                Paint::Linear({0, y - 6}, {0, y + 6}, Color::Hex(0xB8C2D6), Color::Hex(0x3A4356)));
        cv.Glow(Circle({x, y}, 2.5f), Color::Hex(0xFF2A4A, 0.9f), 7, Blend::Add);
        cv.Fill(Circle({x, y}, 2.5f), Color::Hex(0xFFD0D8));
      }
  }
  return cv.ToImage(true);
}

// ---- Pickups and indicators ----

enum class Power { None, Rocket, Shield, Shockwave, ShockwaveRocket };

Color PowerColor(Power p) {
  switch (p) {
    case Power::Rocket:
      return Color::Hex(0xFF7A2F);
    case Power::Shield:
      return Color::Hex(0x3FB6FF);
    case Power::Shockwave:
      return Color::Hex(0xB45CFF);
    case Power::ShockwaveRocket:
      return Color::Hex(0xFF4FA3);
    case Power::None:
      break;
  }
  return Color::Hex(0x5A6580);
}

void PaintIcon(Canvas& cv, Power p, Vec2 c, float r) {
  switch (p) {
    case Power::Rocket:
      IconRocket(cv, c, r, Color::Hex(0xF2F5FA), Color::Hex(0xE8402A));
      break;
    case Power::Shield:
      IconShield(cv, c, r, Color::Hex(0x8FE0FF));
      break;
    case Power::Shockwave:
      IconShockwave(cv, c, r, Color::Hex(0xE6D4FF));
      break;
    case Power::ShockwaveRocket:
      // The rocket rides in the middle of the waves.
      IconShockwave(cv, c, r * 1.05f, Color::Hex(0xE6D4FF), false);
      IconRocket(cv, c, r * 0.62f, Color::Hex(0xF2F5FA), Color::Hex(0xE8402A));
      break;
    case Power::None:
      break;
  }
}

Image MakePowerup(Power p) {
  const int N = 192;
  Canvas cv(N, N);
  // Apart from the canvas, N only feeds s, which scales the orb's lines. The centre and radii are
  // plain pixels for a 192-pixel picture, so another N needs them changed too.
  const float s = float(N) / 192.f;
  const Vec2 c{96, 96};
  const Color col = PowerColor(p);
  cv.Fill(Circle(c, 92), Paint::Radial(c, 92, BellStops(col.Lighter(0.3f).WithAlpha(0.7f), 2.5f)),
          Blend::Add);
  const Shape ring = Ring(c, 70, 10);
  PaintOrb(cv, c, 66, col.Darker(0.25f), s);
  // The orb with its outline ends at 69.5 pixels, under the ring centred on 70, so the ring hides
  // the orb's edge and must come after it.
  cv.Fill(ring.Grown(3), kOutline);
  cv.Fill(ring,
          Paint::Linear(c + Vec2{-60, -60}, c + Vec2{60, 60}, col.Lighter(0.6f), col.Darker(0.2f)));
  cv.Bevel(ring, 3, kToLight, kWhite.WithAlpha(0.6f), kBlack.WithAlpha(0.3f));
  PaintIcon(cv, p, c, 46);
  // A glint on the ring.
  cv.Glow(Circle(c + Vec2{-48, -48}, 2), kWhite.WithAlpha(0.9f), 9, Blend::Add);
  return cv.ToImage(true);
}

Image MakeIndicator(Power p) {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 64};
  const Shape plate = Circle(c, 56);
  const Color col = PowerColor(p);
  cv.Fill(plate.Grown(3), kOutline);
  cv.Fill(plate, Paint::Radial(c + Vec2{-16, -20}, 80, col.Lighter(0.15f).WithAlpha(0.95f),
                               col.Darker(0.55f).WithAlpha(0.95f)));
  cv.InnerShade(plate, 6, kBlack.WithAlpha(0.35f));
  cv.Bevel(plate, 4, kToLight, kWhite.WithAlpha(0.45f), kBlack.WithAlpha(0.3f));
  if (p == Power::None) {
    // An empty slot: a dashed inner ring.
    for (int i = 0; i < 12; ++i) {
      // Twelve dashes of 0.3 radians on a step of 0.524 leave gaps of about 0.224.
      const float a = 2 * kPi * float(i) / 12;
      cv.Fill(Arc(c, 34, 4, a, a + 0.3f), kWhite.WithAlpha(0.35f));
    }
  } else {
    PaintIcon(cv, p, c, 36);
  }
  return cv.ToImage(true);
}

// ---- Weapons and effects ----

Image MakeProjectile() {
  Canvas cv(48, 128);
  const Vec2 top{24, 14}, bottom{24, 116};
  const Color glow = Color::Hex(0x6FE8FF);
  // Three layers, widest and faintest first: halo, coloured body, white core. The body's gradient
  // ends at alpha 0, so the tail fades out instead of stopping at a hard edge.
  cv.Glow(Taper(top + Vec2{0, 6}, bottom, 6, 1.5f), glow.WithAlpha(0.6f), 12, Blend::Add);
  cv.Fill(Taper(top + Vec2{0, 4}, bottom - Vec2{0, 14}, 7, 2.5f),
          Paint::Linear(top, bottom, glow.Lighter(0.4f), glow.WithAlpha(0)));
  cv.Fill(Taper(top + Vec2{0, 6}, top + Vec2{0, 60}, 3.5f, 1), kWhite);
  return cv.ToImage(true);
}

Image MakeRocket() {
  Canvas cv(128, 256);
  const Vec2 c{64, 110};
  const Color body = Color::Hex(0xEEF2F8), red = Color::Hex(0xE8402A);
  // Flame first, behind.
  const Vec2 m{64, 188};
  cv.Glow(Taper(m, m + Vec2{0, 56}, 14, 3), Color::Hex(0xFF7A2F, 0.5f), 14, Blend::Add);
  cv.Fill(Taper(m, m + Vec2{0, 58}, 14, 3),
          Paint::Linear(m, m + Vec2{0, 58}, Color::Hex(0xFFF2A8), Color::Hex(0xFF5A1F, 0)));
  cv.Fill(Taper(m, m + Vec2{0, 26}, 7, 2), kWhite);
  // The ellipse spans y 14 to 206 and is cut flat at 186. Its width, x 38 to 90, is also where the
  // hull's gradients start and end, so the two have to change together.
  const Shape hull = (Ellipse(c, 26, 96) & Box({0, 0, 128, 186})).Baked();
  const Shape fins = Polygon({{40, 140}, {10, 190}, {14, 204}, {44, 184}}) |
                     Polygon({{88, 140}, {118, 190}, {114, 204}, {84, 184}});
  const Shape nozzle = Polygon({{50, 180}, {78, 180}, {84, 196}, {44, 196}});
  const Shape all = hull | fins | nozzle;
  cv.Fill(all.Grown(3.5f), kOutline);
  cv.Fill(fins, Paint::Linear({0, 140}, {0, 204}, red.Lighter(0.2f), red.Darker(0.35f)));
  cv.Bevel(fins, 4, kToLight, kWhite.WithAlpha(0.4f), kBlack.WithAlpha(0.3f));
  // The nozzle's top at 180 lies under the hull, which is painted next and ends at 186.
  cv.Fill(nozzle, Paint::Linear({0, 180}, {0, 196}, Color::Hex(0x9AA3B5), Color::Hex(0x3A4152)));
  cv.Fill(hull, Paint::Linear(
                    {38, 0}, {90, 0},
                    {{0, body.Darker(0.2f)}, {0.3f, body.Lighter(0.4f)}, {1, body.Darker(0.55f)}}));
  // Red nose cone and a band, then a porthole.
  cv.Fill(hull & Box({0, 0, 128, 52}),
          Paint::Linear({38, 0}, {90, 0},
                        {{0, red.Darker(0.1f)}, {0.3f, red.Lighter(0.3f)}, {1, red.Darker(0.5f)}}));
  // The dark strip from 51 to 54 covers the lower edge of the red cone at 52, so the colour change
  // is drawn as a seam.
  cv.Fill(hull & Box({0, 51, 128, 54}), kOutline.WithAlpha(0.6f));
  cv.Fill(hull & Box({0, 150, 128, 162}), red.Darker(0.15f));
  cv.Fill(Circle({64, 92}, 11), kOutline);
  cv.Fill(Circle({64, 92}, 8.5f),
          Paint::Radial({61, 89}, 10, Color::Hex(0xBFF4FF), Color::Hex(0x1F7FB8)));
  cv.Fill(Circle({61, 89}, 2.5f), kWhite.WithAlpha(0.8f));
  cv.Bevel(hull, 6, kToLight, kWhite.WithAlpha(0.4f), kBlack.WithAlpha(0.3f));
  return cv.ToImage(true);
}

Image MakeShieldBubble() {
  const int N = 256;
  Canvas cv(N, N);
  const Vec2 c{128, 128};
  const float R = 116;
  const Color col = Color::Hex(0x5FD0FF);
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - c.x) / R, dy = (float(y) + 0.5f - c.y) / R;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Cuts the picture off 123 pixels out. The rim has dropped to exp(-5.2), about half a percent,
    // by then, so the cut does not show.
    if (r > 1.06f) return kTransparent;
    // Fresnel: thin in the middle, bright towards the rim, with a soft outer falloff.
    const float inside = r < 1 ? std::pow(r, 4.f) * 0.55f + 0.08f : 0.f;
    const float rim = std::exp(-std::pow((r - 0.98f) / 0.035f, 2.f));
    // 1 at the upper left and 0 at the lower right. dx and dy divided by r give the direction
    // alone; the lower limit on r keeps the division away from zero at the centre.
    const float lit = Clamp01(0.5f - 0.5f * (dx * 0.6f + dy * 0.8f) / std::max(r, 1e-3f));
    const float a = Clamp01(inside + rim * (0.6f + 0.4f * lit));
    return Mix(col, kWhite, rim * 0.6f).WithAlpha(a);
  });
  // A curved highlight on the upper left.
  cv.Fill(Arc(c, R * 0.8f, 10, kPi * 1.08f, kPi * 1.38f), kWhite, Blend::Over, 0.55f);
  cv.Fill(Circle(c + Polar(kPi * 1.47f, R * 0.8f), 4), kWhite, Blend::Over, 0.5f);
  return cv.ToImage(true);
}

Image MakeExplosionSprite() {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 64};
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - c.x) / 60, dy = (float(y) + 0.5f - c.y) / 60;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float ang = std::atan2(dy, dx);
    // Noise is sampled along a circle, not by angle, so the ragged edge meets itself where atan2
    // jumps from pi to -pi.
    const float n = Fbm(std::cos(ang) * 2 + 4, std::sin(ang) * 2 + 4, 5, 3, 0.5f);
    const float edge = 0.62f + 0.35f * n;
    const float body = Clamp01((edge - r) / 0.22f);
    const float heat = Clamp01(1 - r / edge);
    // Both branches give 0xFFD66B at heat 0.6, so the colour has no step there: white to yellow
    // inside, yellow to red outside.
    const Color fire = heat > 0.6f ? Mix(Color::Hex(0xFFD66B), kWhite, (heat - 0.6f) / 0.4f)
                                   : Mix(Color::Hex(0xE2401F), Color::Hex(0xFFD66B), heat / 0.6f);
    const float puff = 0.6f + 0.5f * Fbm(dx * 3 + 9, dy * 3 + 9, 8, 3, 0.5f);
    // max keeps the core solid: from heat 0.77 on, 1.3 times heat passes 1 whatever the noise
    // says.
    return fire.WithAlpha(Clamp01(body * std::max(puff, heat * 1.3f)));
  });
  return cv.ToImage(true);
}

Image MakeSpark() {
  const int N = 64;
  Canvas cv(N, N);
  const Vec2 c{32, 32};
  cv.FillAll(Paint::Radial(c, 30, BellStops(Color::Hex(0xFFE8A8, 0.8f), 4)));
  for (int k = 0; k < 4; ++k) {
    const Vec2 dir = Polar(float(k) * kPi / 2 - kPi / 2);
    // Even k point up and down and reach 29 pixels, odd k point sideways and reach 20, so the star
    // is taller than wide.
    cv.Fill(Taper(c, c + dir * (k % 2 ? 20.f : 29.f), 3, 0.4f),
            Paint::Radial(c, 29, kWhite, kWhite.WithAlpha(0.1f)), Blend::Add);
  }
  cv.Fill(Circle(c, 4), kWhite, Blend::Add);
  return cv.ToImage(true);
}

Image MakeSmoke() {
  const int N = 128;
  Canvas cv(N, N);
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - 64) / 60, dy = (float(y) + 0.5f - 64) / 60;
    const float r2 = dx * dx + dy * dy;
    const float n = Fbm(float(x) / 28, float(y) / 28, 17, 4, 0.55f);
    // Subtracting 0.05 drops the faintest wisps. The second factor falls from 1 at r2 0.75 to 0 at
    // 1, so the puff is gone 60 pixels out, before the border at 64.
    const float a =
        Clamp01(std::exp(-r2 * 3.2f) * (0.3f + 1.1f * n) - 0.05f) * Clamp01((1 - r2) * 4);
    const float v = 0.62f + 0.3f * n - 0.12f * dy;  // lit from above
    return Color{v, v, v * 1.04f, a};
  });
  return cv.ToImage(true);
}

Image MakeTrail() {
  Canvas cv(64, 256);
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - 32) / 30, t = (float(y) + 0.5f) / 256;
    // Widest and brightest at the top (the ship), thinning and fading down.
    const float w = 0.25f + 0.75f * (1 - t);
    // exp gives each row a soft profile whose width is w, 1 at the top and 0.25 at the bottom. The
    // Smoothstep fades in the first 6 percent, about 15 rows, so the upper end has no hard edge.
    const float a =
        std::exp(-dx * dx / (w * w) * 3) * std::pow(1 - t, 1.5f) * Smoothstep(0, 0.06f, t);
    return kWhite.WithAlpha(a);
  });
  return cv.ToImage(true);
}

Image MakeTeleport() {
  const int N = 256;
  Canvas cv(N, N);
  const Vec2 c{128, 128};
  const Color violet = Color::Hex(0xA05CFF), pink = Color::Hex(0xFF8AF0);
  cv.FillAll(Paint::Radial(c, 126, BellStops(violet.WithAlpha(0.55f), 3)), Blend::Add);
  cv.Glow(Ring(c, 84, 8), violet.WithAlpha(0.8f), 26, Blend::Add);
  cv.Fill(Ring(c, 84, 7), Paint::Linear(c + Vec2{-84, -84}, c + Vec2{84, 84}, pink, violet));
  cv.Fill(Ring(c, 84, 2.5f), kWhite, Blend::Add, 0.8f);
  for (int k = 0; k < 4; ++k) {
    const Vec2 dir = Polar(float(k) * kPi / 2 + kPi / 4);
    cv.Fill(Taper(c, c + dir * 118, 4, 0.5f), Paint::Radial(c, 118, kWhite, violet.WithAlpha(0)),
            Blend::Add);
  }
  cv.Glow(Circle(c, 10), kWhite, 26, Blend::Add);
  return cv.ToImage(true);
}

Image MakeFlash() {
  const int N = 256;
  Canvas cv(N, N);
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - 128) / 128, dy = (float(y) + 0.5f - 128) / 128;
    // Halving the squared distance puts 1 at the corners and 0.5 at the middle of a side, so alpha
    // is about 0.55 in the centre, 0.775 at the sides and 1 in the corners.
    const float r2 = std::min(1.f, (dx * dx + dy * dy) / 2);
    // White everywhere, strongest towards the edges, so the picture stays readable at the
    // peak and the flash frames the screen.
    return kWhite.WithAlpha(0.55f + 0.45f * Smoothstep(0, 1, r2));
  });
  return cv.ToImage(true);
}

Image MakeHeartPicture(bool full) {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 66};
  const Shape heart = Heart(c, 104).Baked();
  // Both states share this shape and outline, so a full heart can replace an empty one without a
  // shift.
  cv.Fill(heart.Grown(4), kOutline);
  if (full) {
    const Color red = Color::Hex(0xFF3358);
    // Blend::Under places the glow beneath what is already painted, so it can follow the outline
    // without tinting it.
    cv.Glow(heart, red.WithAlpha(0.35f), 6, Blend::Under, false);
    cv.Fill(heart, Paint::Radial(c + Vec2{-16, -20}, 80,
                                 {{0, red.Lighter(0.45f)}, {0.5f, red}, {1, red.Darker(0.55f)}}));
    cv.Bevel(heart, 6, kToLight, kWhite.WithAlpha(0.45f), kBlack.WithAlpha(0.35f));
    cv.Fill(Ellipse(c + Vec2{-22, -18}, 11, 7).Rotated(-0.7f, c + Vec2{-22, -18}) & heart, kWhite,
            Blend::Over, 0.7f);
  } else {
    cv.Fill(heart, Color::Hex(0x2A3150, 0.85f));
    cv.InnerShade(heart, 8, kBlack.WithAlpha(0.45f));
    cv.Fill(heart.Grown(-3).Outline(2), Color::Hex(0x7A86B8, 0.8f));
  }
  return cv.ToImage(true);
}

Image MakeHoldPlate(float side) {
  const int N = 256;
  Canvas cv(N, N);
  const Vec2 c{128, 124};
  const Shape plate = RoundRect({18, 18, 238, 230}, 48);
  // The lip is the plate moved down by 10 pixels. Painted before the plate, it stays bare as a
  // strip below it, which reads as thickness.
  const Shape lip = RoundRect({18, 28, 238, 240}, 48);
  cv.Fill((plate | lip).Grown(4), kOutline.WithAlpha(0.85f));
  cv.Fill(lip, Color::Hex(0x1B2348, 0.85f));
  cv.Fill(plate,
          Paint::Linear({0, 18}, {0, 230}, Color::Hex(0x3C4C8C, 0.7f), Color::Hex(0x1D2650, 0.7f)));
  cv.Bevel(plate, 8, {0, -1}, Color::Hex(0xA8C4FF, 0.35f), kBlack.WithAlpha(0.2f));
  // Intersecting the border with the plate keeps only its inner part, so the plate does not grow.
  cv.Fill(plate.Outline(3) & plate, Color::Hex(0x7FA2E8, 0.8f));
  // A chevron arrow with a smaller echo behind it.
  for (int k = 0; k < 2; ++k) {
    // side is -1 for left and 1 for right and mirrors the x offsets. The tips lie at x 172 and 138
    // on the right plate and at 84 and 118 on the left, the second of each pair being the echo.
    const float off = float(k) * 34 * side;
    const Vec2 tip = c + Vec2{side * 44 - off, 0};
    const Shape arrow = Line(tip, tip + Vec2{-side * 42, -44}, 20) |
                        Line(tip, tip + Vec2{-side * 42, 44}, 20) | Circle(tip, 10);
    const float o = k == 0 ? 1.f : 0.45f;
    cv.Fill(arrow.Grown(3.5f), kOutline, Blend::Over, o);
    cv.Fill(arrow, Paint::Linear({0, 80}, {0, 170}, kWhite, Color::Hex(0xB8C8F0)), Blend::Over, o);
  }
  return cv.ToImage(true);
}

Image MakeHoldHighlight() {
  const int N = 256;
  Canvas cv(N, N);
  // The same rectangle and corner radius as in MakeHoldPlate, so the highlight lies exactly over a
  // plate; change them together.
  const Shape plate = RoundRect({18, 18, 238, 230}, 48);
  cv.Glow(plate.Outline(4), kWhite.WithAlpha(0.9f), 16, Blend::Add);
  cv.Fill(plate, kWhite, Blend::Over, 0.18f);
  cv.Fill(plate.Outline(5), kWhite);
  return cv.ToImage(true);
}

Image MakeNearMissBadge() {
  const int N = 256;
  Canvas cv(N, N);
  const Vec2 c{128, 128};
  const Color gold = Color::Hex(0xFFC53A), hot = Color::Hex(0xFF6A2F);
  const Shape burst = Star(c, 12, 120, 84).Baked();
  cv.Fill(burst.Grown(4), kOutline);
  cv.Fill(burst, Paint::Radial(c, 120, {{0, gold.Lighter(0.4f)}, {0.7f, gold}, {1, hot}}));
  cv.Bevel(burst, 6, kToLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.3f));
  // With its outline the disc is 76 pixels in radius, inside the star's valleys at 84, so gold
  // shows all round.
  const Shape disc = Circle(c, 72);
  cv.Fill(disc.Grown(4), kOutline);
  cv.Fill(disc, Paint::Radial(c + Vec2{-20, -24}, 100, Color::Hex(0x3B4C9A), Color::Hex(0x161C44)));
  cv.InnerShade(disc, 8, kBlack.WithAlpha(0.4f));
  cv.Fill(disc.Grown(-6).Outline(3), gold.WithAlpha(0.8f));
  const Vec2 g = c + Vec2{-26, -34};
  cv.Fill(Ellipse(g, 34, 14).Rotated(-0.5f, g) & disc, kWhite, Blend::Over, 0.25f);
  return cv.ToImage(true);
}

Image MakeCandy() {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 64};
  // Both transforms keep c in place and the scale is uniform, so their order does not matter. The
  // shrink makes room: the wrapper's corners are 62 pixels out and with the 3.5 outline would pass
  // the border at 64; at 0.88 they reach 54.6, or 58.1 with the outline.
  const Affine tilt = Affine::RotateAbout(-0.5f, c) * Affine::ScaleAbout(0.88f, 0.88f, c);
  const Shape wrapL =
      Polygon({c + Vec2{-26, 0}, c + Vec2{-58, -22}, c + Vec2{-50, 0}, c + Vec2{-58, 22}})
          .Transformed(tilt);
  const Shape wrapR = wrapL.Rotated(kPi, c);
  const Shape sweet = Ellipse(c, 32, 24).Transformed(tilt);
  const Shape all = wrapL | wrapR | sweet;
  cv.Fill(all.Grown(3.5f), kOutline);
  const Color red = Color::Hex(0xE8263D), white = Color::Hex(0xFFF6F0);
  cv.Fill(wrapL | wrapR,
          Paint::Linear(c + Vec2{0, -20}, c + Vec2{0, 20}, red.Lighter(0.3f), red.Darker(0.3f)));
  cv.Bevel(wrapL | wrapR, 4, kToLight, kWhite.WithAlpha(0.4f), kBlack.WithAlpha(0.3f));
  cv.Fill(sweet, white);
  Shape stripes;
  for (int k = -4; k <= 4; ++k) {
    const Vec2 p = c + Vec2{float(k) * 13, 0};
    stripes = stripes | Line(p + Vec2{-14, 30}, p + Vec2{14, -30}, 6);
  }
  cv.Fill(sweet & stripes, red);
  cv.Fill(sweet,
          Paint::Radial(c + Vec2{-10, -10}, 44, kWhite.WithAlpha(0), kBlack.WithAlpha(0.35f)),
          Blend::Atop);
  cv.Fill(Ellipse(c + Vec2{-10, -10}, 11, 6).Rotated(-0.5f, c + Vec2{-10, -10}), kWhite,
          Blend::Over, 0.7f);
  return cv.ToImage(true);
}

Image MakeCoinPicture() {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 64};
  const Color gold = Color::Hex(0xF5B82E);
  const Shape rim = Circle(c, 58);
  cv.Fill(rim.Grown(3.5f), kOutline);
  cv.Fill(rim, Paint::Linear(c + Vec2{-40, -40}, c + Vec2{40, 40}, gold.Lighter(0.45f),
                             gold.Darker(0.4f)));
  const Shape face = Circle(c, 46);
  // The face runs from dark to light where the rim runs from light to dark, so it looks sunk into
  // the coin.
  cv.Fill(face, Paint::Linear(c + Vec2{-40, -40}, c + Vec2{40, 40}, gold.Darker(0.25f),
                              gold.Lighter(0.3f)));
  const Shape star = Star(c, 5, 30, 13);
  cv.Fill(star.Moved({1.5f, 2}), gold.Darker(0.55f));
  cv.Fill(star, Paint::Linear(c + Vec2{-30, -30}, c + Vec2{30, 30}, gold.Lighter(0.55f), gold));
  cv.Bevel(rim, 5, kToLight, kWhite.WithAlpha(0.6f), kBlack.WithAlpha(0.25f));
  cv.Glow(Circle(c + Vec2{-30, -30}, 2), kWhite, 8, Blend::Add);
  return cv.ToImage(true);
}

// Shockwave materials: white and grey so the game can tint them.
Image MakeShockwaveMaterial(int style) {
  const int N = 128;
  Canvas cv(N, N);
  const Vec2 c{64, 64};
  switch (style) {
    case 0: {  // spicy: licking flame tongues around a hot core
      GenerateParallel(cv, [&](int x, int y) {
        const float dx = (float(x) + 0.5f - 64) / 60, dy = (float(y) + 0.5f - 64) / 60;
        const float r = std::sqrt(dx * dx + dy * dy), ang = std::atan2(dy, dx);
        // Seven tongues: the factor on ang must be whole, or the shape would break where atan2
        // wraps. The 3 * r term bends the tongues as they go out.
        const float tongues = 0.55f +
                              0.3f * std::pow(0.5f + 0.5f * std::sin(ang * 7 + 3 * r), 2.f) +
                              0.15f * Fbm(dx * 3 + 5, dy * 3 + 5, 21, 3, 0.5f);
        const float a = Clamp01((tongues - r) / 0.25f);
        const float v = 0.7f + 0.3f * Clamp01(1 - r / tongues);
        return Color{v, v, v, a * a};
      });
      break;
    }
    case 1:  // full: a solid soft disc with a bright rim
      cv.FillAll(Paint::Radial(c, 62,
                               {{0, kWhite.WithAlpha(0.5f)},
                                {0.75f, kWhite.WithAlpha(0.8f)},
                                {0.88f, kWhite},
                                {1, kWhite.WithAlpha(0)}}));
      break;
    case 2: {  // lil: a cluster of little soft dots
      Rng rng(77);
      for (int i = 0; i < 11; ++i) {
        // The square root spreads the dots evenly over the disc: a draw of 0.25 lands at 20
        // pixels, and the circle of that radius holds a quarter of the area.
        const Vec2 p = c + Polar(rng.Range(0, 2 * kPi), std::sqrt(rng.Uniform()) * 40);
        const float r = rng.Range(6, 13);
        // Screen lets overlapping dots brighten towards white without passing it. The farthest
        // reach is 40 + 13 + 6 = 59 pixels, inside the border at 64.
        cv.Fill(Circle(p, r + 6), Paint::Radial(p, r + 6, BellStops(kWhite.WithAlpha(0.9f), 2.5f)),
                Blend::Screen);
        cv.Fill(Circle(p, r * 0.45f), Color{0.92f, 0.92f, 0.92f, 1}, Blend::Screen);
      }
      break;
    }
    default: {  // edgy: sharp shards flying out
      Rng rng(91);
      for (int i = 0; i < 9; ++i) {
        const float a = 2 * kPi * float(i) / 9 + rng.Range(-0.2f, 0.2f);
        const Vec2 dir = Polar(a), side{-dir.y, dir.x};
        const float r0 = rng.Range(10, 24), r1 = rng.Range(46, 60), w = rng.Range(5, 9);
        // A lopsided kite: the middle corners stand w out on one side and 0.3 w on the other.
        const Shape shard = Polygon({c + dir * r0, c + dir * ((r0 + r1) / 2) + side * w,
                                     c + dir * r1, c + dir * ((r0 + r1) / 2) - side * w * 0.3f});
        cv.Fill(shard, Paint::Linear(c + dir * r0, c + dir * r1, Color{0.75f, 0.75f, 0.75f, 0.9f},
                                     kWhite));
      }
      cv.Fill(Circle(c, 8), Paint::Radial(c, 8, kWhite, kWhite.WithAlpha(0)));
      break;
    }
  }
  return cv.ToImage(true);
}

Image MakeScorePanel() {
  Canvas cv(512, 160);
  const Rect box{8, 8, 504, 148};
  const Shape plate = RoundRect(box, 40);
  // The dark shape fills the area under the plate too, so the see-through plate ends at about 0.72
  // + 0.28 * 0.6 = 0.89 alpha there.
  cv.Fill(plate.Grown(3), kOutline.WithAlpha(0.6f));
  cv.Fill(plate, Paint::Linear({0, box.y0}, {0, box.y1}, Color::Hex(0x1A2454, 0.72f),
                               Color::Hex(0x0A0F2A, 0.72f)));
  cv.Bevel(plate, 12, {0, -1}, Color::Hex(0x9FC0FF, 0.25f), kBlack.WithAlpha(0.15f));
  cv.Fill(plate.Outline(3) & plate, Color::Hex(0x7FA2E8, 0.75f));
  return cv.ToImage(true);
}

}  // namespace

void AddRunPictures(std::vector<PictureRecipe>& list) {
  // Each entry pairs a name with a function, so nothing is painted here; a picture is made when
  // its recipe is called. Makers that need arguments are wrapped in lambdas, which lets one maker
  // serve several names.
  const std::vector<PictureRecipe> run = {
      {"enemy", MakeEnemy},
      {"bird", MakeBird},
      {"zubor", [] { return MakeZubor(Color::Hex(0xE8333F), Color::Hex(0xFF9A3C), 5); }},
      {"zubor_verde", [] { return MakeZubor(Color::Hex(0x3FCB4E), Color::Hex(0xD8F25A), 9); }},
      {"asteroid_2", [] { return MakeAsteroid(256, 29); }},
      {"bar", [] { return MakeBar(512, 96, Color::Hex(0xFFF1D6), Color::Hex(0xFF5A2A), false); }},
      {"special_bar",
       [] { return MakeBar(512, 96, Color::Hex(0xFFE0FF), Color::Hex(0xD01FFF), true); }},
      {"powerup_rocket", [] { return MakePowerup(Power::Rocket); }},
      {"powerup_shield", [] { return MakePowerup(Power::Shield); }},
      {"powerup_shockwave", [] { return MakePowerup(Power::Shockwave); }},
      {"powerup_shockwave_rocket", [] { return MakePowerup(Power::ShockwaveRocket); }},
      {"indicator_none", [] { return MakeIndicator(Power::None); }},
      {"indicator_rocket", [] { return MakeIndicator(Power::Rocket); }},
      {"indicator_shield", [] { return MakeIndicator(Power::Shield); }},
      {"indicator_shockwave", [] { return MakeIndicator(Power::Shockwave); }},
      {"indicator_shockwave_rocket", [] { return MakeIndicator(Power::ShockwaveRocket); }},
      {"projectile", MakeProjectile},
      {"rocket", MakeRocket},
      {"shield", MakeShieldBubble},
      {"explosion", MakeExplosionSprite},
      {"spark", MakeSpark},
      {"smoke", MakeSmoke},
      {"trail", MakeTrail},
      {"teleport", MakeTeleport},
      {"flash", MakeFlash},
      {"heart", [] { return MakeHeartPicture(true); }},
      {"heart_empty", [] { return MakeHeartPicture(false); }},
      {"hold_left", [] { return MakeHoldPlate(-1); }},
      {"hold_right", [] { return MakeHoldPlate(1); }},
      {"hold_highlight", MakeHoldHighlight},
      {"near_miss_badge", MakeNearMissBadge},
      {"candy", MakeCandy},
      {"coin", MakeCoinPicture},
      {"shockwave_spicy", [] { return MakeShockwaveMaterial(0); }},
      {"shockwave_full", [] { return MakeShockwaveMaterial(1); }},
      {"shockwave_lil", [] { return MakeShockwaveMaterial(2); }},
      {"shockwave_edgy", [] { return MakeShockwaveMaterial(3); }},
      {"score_panel", MakeScorePanel},
  };
  list.insert(list.end(), run.begin(), run.end());
}

}  // namespace art
