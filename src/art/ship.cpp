#include "art/ship.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "art/noise.h"
#include "art/painter.h"
#include "art/parallel.h"
#include "art/shape.h"

namespace art {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Unit ship space to canvas pixels.
struct Frame {
  Vec2 c;
  float s;
  Vec2 P(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
  Vec2 P(Vec2 u) const { return P(u.x, u.y); }
  float L(float units) const { return units * s; }
};

// Everything about the hull's outline, from the design.
struct Hull {
  const ShipDesign& d;
  float top, bottom;

  explicit Hull(const ShipDesign& design)
      : d(design), top(-0.95f * std::clamp(design.hullLength, 0.6f, 1.1f)), bottom(0.56f) {}

  // Half width at u (0 at the nose, 1 at the tail), in units.
  float HalfWidth(float u) const {
    u = Clamp01(u);
    const float w = std::clamp(d.hullWidth, 0.1f, 0.36f);
    const float sharp = Clamp01(d.noseSharpness);
    auto profile = [&](float shoulder, float tail) {
      if (u < shoulder) {
        const float t = u / shoulder;
        // Sharper noses rise slowly (concave), blunt ones bulge (convex).
        const float e = 0.45f + 0.5f * sharp;
        return w * std::pow(t, e) * (1 - 0.12f * (1 - t) * t);
      }
      const float t = (u - shoulder) / (1 - shoulder);
      return w * (1 - (1 - tail) * std::pow(t, 1.6f));
    };
    switch (d.hull) {
      case HullStyle::Dart:
        return profile(0.52f, 0.66f);
      case HullStyle::Needle:
        return 0.8f * profile(0.72f, 0.8f);
      case HullStyle::Wide:
        return profile(0.36f, 0.86f);
      case HullStyle::Block:
        return profile(0.16f, 0.96f);
      case HullStyle::Round: {
        const float base = std::pow(std::sin(kPi * (0.04f + 0.78f * u)), 0.55f);
        return w * std::max(0.f, base);
      }
    }
    return w;
  }
  float YAt(float u) const { return top + (bottom - top) * u; }
  float UAt(float y) const { return Clamp01((y - top) / (bottom - top)); }
  float HalfWidthAtY(float y) const { return HalfWidth(UAt(y)); }

  std::vector<Vec2> Outline(const Frame& f) const {
    std::vector<Vec2> right;
    right.push_back(f.P(0, top));
    const int n = 28;
    for (int i = 1; i <= n; ++i) {
      // Denser near the nose, where the curve bends most.
      const float t = float(i) / float(n);
      const float u = t * t * 0.35f + t * 0.65f;
      right.push_back(f.P(HalfWidth(u), YAt(u)));
    }
    right.push_back(f.P(HalfWidth(1) * 0.55f, bottom + 0.035f));
    right.push_back(f.P(0, bottom + 0.045f));
    return MirroredOutline(right, f.c.x);
  }
};

struct Parts {
  Shape hull, wings, fins, nozzles, pods;
  std::vector<Vec2> nozzleAt;  // centres of the nozzle mouths
  float nozzleW = 0;
  std::vector<Vec2> tips;  // wing tip light positions
  // Right main wing in pixels: root and tip leading/trailing edges, for the chord-wise paint.
  Vec2 rootLead, rootTrail, tipLead, tipTrail;
  Shape wingRight;
};

// Right wing polygon in unit space, by style; the left is its mirror.
std::vector<Vec2> WingPoints(const ShipDesign& d, const Hull& h, float y, float chord, float span,
                             float sweep) {
  const float rootX = h.HalfWidthAtY(y) * 0.55f;
  const float lead = y - chord * 0.5f, trail = y + chord * 0.5f;
  const float tipChord = chord * 0.38f;
  switch (d.wings) {
    case WingStyle::Delta: {
      const float tipY = trail + 0.04f;
      return {{rootX, lead - chord * 0.25f},
              {span, tipY - tipChord * 0.5f},
              {span, tipY},
              {rootX, trail + 0.05f}};
    }
    case WingStyle::Forward: {
      const float tipLead = lead - sweep * 0.45f * (span - rootX);
      return {{rootX, lead + 0.02f}, {span, tipLead}, {span, tipLead + tipChord}, {rootX, trail}};
    }
    case WingStyle::Stub: {
      const float tipLead = lead + 0.05f;
      return {{rootX, lead}, {span, tipLead}, {span, tipLead + chord * 0.7f}, {rootX, trail}};
    }
    case WingStyle::Swept:
    case WingStyle::Twin:
    default: {
      const float tipLead = lead + sweep * 0.75f * (span - rootX);
      return {{rootX, lead}, {span, tipLead}, {span, tipLead + tipChord}, {rootX, trail}};
    }
  }
}

Parts BuildParts(const ShipDesign& d, const Hull& h, const Frame& f) {
  Parts p;
  p.hull = Polygon(h.Outline(f));
  const float span = std::clamp(d.wingSpan, 0.4f, 0.95f);
  const float chord = std::clamp(d.wingChord, 0.2f, 0.65f);
  const float sweep = std::clamp(d.wingSweep, 0.f, 1.f);
  const float wy = std::clamp(d.wingY, -0.35f, 0.38f);
  const float round = f.L(0.025f);

  auto mapped = [&](const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec2& u : pts) out.push_back(f.P(u));
    return out;
  };
  // Polygons shrunk then grown by the same amount get round corners.
  auto rounded = [&](const std::vector<Vec2>& pts) { return Polygon(mapped(pts)).Grown(round); };

  std::vector<Vec2> main = WingPoints(d, h, wy, chord, span, sweep);
  // Pull the points in by the rounding so the grown wing keeps its size.
  for (Vec2& q : main) q.x = std::max(0.f, q.x - 0.02f);
  Shape right = rounded(main);
  p.rootLead = f.P(main[0]);
  p.tipLead = f.P(main[1]);
  p.tipTrail = f.P(main[2]);
  p.rootTrail = f.P(main[3]);
  Vec2 tip = (main[1] + main[2]) * 0.5f;
  if (d.wings == WingStyle::Twin) {
    const float cy = h.top + (wy - h.top) * 0.45f;
    ShipDesign small = d;
    small.wings = WingStyle::Swept;
    std::vector<Vec2> canard =
        WingPoints(small, h, cy, chord * 0.5f, std::max(0.3f, span * 0.5f), sweep);
    right = right | rounded(canard);
  }
  if (d.wings == WingStyle::Stub) {
    // Pods at the tips: capsules along the flight direction.
    const Vec2 a = f.P(tip.x, tip.y - chord * 0.55f), b = f.P(tip.x, tip.y + chord * 0.45f);
    const Shape pod = Capsule(a, b, f.L(0.11f));
    p.pods = pod | pod.MirroredX(f.c.x);
    right = right | pod;
    tip = {tip.x, tip.y - chord * 0.55f};
  }
  p.wingRight = right;
  p.wings = right | right.MirroredX(f.c.x);
  p.tips = {f.P(tip), f.P(-tip.x, tip.y)};

  if (d.tailFins) {
    const float tw = h.HalfWidth(0.95f);
    const float fy = h.bottom - 0.1f;
    const std::vector<Vec2> fin = {{tw * 0.6f, fy - 0.1f},
                                   {tw + 0.13f, fy + 0.05f},
                                   {tw + 0.13f, fy + 0.12f},
                                   {tw * 0.6f, fy + 0.08f}};
    const Shape r = rounded(fin);
    p.fins = r | r.MirroredX(f.c.x);
  }

  const int n = std::clamp(d.engines, 1, 3);
  const float es = std::clamp(d.engineSize, 0.6f, 1.5f);
  const float tail = h.HalfWidth(1);
  p.nozzleW = 0.125f * es * (n == 3 ? 0.8f : 1.f);
  std::vector<float> xs;
  if (n == 1) xs = {0};
  if (n == 2)
    xs = {-std::max(tail * 0.5f, p.nozzleW * 0.62f), std::max(tail * 0.5f, p.nozzleW * 0.62f)};
  if (n == 3)
    xs = {-std::max(tail * 0.72f, p.nozzleW * 1.05f), 0, std::max(tail * 0.72f, p.nozzleW * 1.05f)};
  for (float x : xs) {
    const float top = h.bottom - 0.07f, bot = h.bottom + 0.085f;
    const float hw = p.nozzleW / 2;
    // A bell: wider at the mouth.
    const Shape bell = Polygon({f.P(x - hw * 0.8f, top), f.P(x + hw * 0.8f, top), f.P(x + hw, bot),
                                f.P(x - hw, bot)})
                           .Grown(f.L(0.012f));
    p.nozzles = p.nozzles | bell;
    p.nozzleAt.push_back(f.P(x, bot));
  }
  return p;
}

// A part sampled once on a grid of `step` pixels (an outline is nearly straight at that scale, so
// the bilinear read-back stays well within a tenth of a pixel near the edge) that, farther from
// the part than the grid reaches, answers with the distance to its box (a lower bound, at least
// `margin - step` pixels). A union of parts then never evaluates a part's exact outline where
// that part cannot show. Coverage, outlines and bevels need the distance only near the edge.
Shape Local(const Shape& part, float margin = 8, float step = 2) {
  if (part.Empty()) return part;
  const Rect b = part.Bounds(), r = b.Expanded(margin);
  struct Grid {
    float ox, oy, step;
    int w, h;
    std::vector<float> d;
  };
  auto g = std::make_shared<Grid>();
  g->ox = r.x0;
  g->oy = r.y0;
  g->step = step;
  g->w = int(std::ceil(r.Width() / step)) + 2;
  g->h = int(std::ceil(r.Height() / step)) + 2;
  g->d.resize(size_t(g->w) * size_t(g->h));
  ParallelRows(g->h, [&](int j0, int j1) {
    for (int j = j0; j < j1; ++j)
      for (int i = 0; i < g->w; ++i)
        g->d[size_t(j) * size_t(g->w) + size_t(i)] =
            part.DistanceAt({g->ox + float(i) * step, g->oy + float(j) * step});
  });
  return Shape(
      [g, b](Vec2 p) {
        const float gx = (p.x - g->ox) / g->step, gy = (p.y - g->oy) / g->step;
        if (gx >= 0 && gy >= 0 && gx < float(g->w - 1) && gy < float(g->h - 1)) {
          const int ix = int(gx), iy = int(gy);
          const float fx = gx - float(ix), fy = gy - float(iy);
          const float* row = &g->d[size_t(iy) * size_t(g->w) + size_t(ix)];
          const float top = row[0] + (row[1] - row[0]) * fx;
          const float bottom = row[g->w] + (row[g->w + 1] - row[g->w]) * fx;
          return top + (bottom - top) * fy;
        }
        const float dx = std::max({b.x0 - p.x, 0.f, p.x - b.x1});
        const float dy = std::max({b.y0 - p.y, 0.f, p.y - b.y1});
        return std::sqrt(dx * dx + dy * dy);
      },
      b, part.Exact());
}

// Cylinder shading of the hull: lit from the upper left, with a soft specular streak.
Paint HullPaint(Color base, const Hull& h, const Frame& f, float lift = 0.3f, float shine = 1) {
  const Color dark = base.Darker(0.6f), light = base.Lighter(lift);
  return Paint::Custom([=, &h](Vec2 p) {
    const float ux = (p.x - f.c.x) / f.s, uy = (p.y - f.c.y) / f.s;
    const float w = std::max(0.02f, h.HalfWidthAtY(uy));
    const float nx = std::clamp(ux / w, -1.f, 1.f);
    const float nz = std::sqrt(std::max(0.f, 1 - nx * nx));
    // Light from the upper left and towards the viewer; the nose leans slightly into it.
    const float lx = -0.55f, ly = -0.35f, lz = 0.76f;
    const float ny = -0.25f * (1 - h.UAt(uy));
    float lambert = nx * lx + ny * ly + nz * lz;
    lambert = Clamp01(lambert * 1.05f + 0.05f);
    Color c = Mix(dark, light, Smooth(lambert) * 0.85f + lambert * 0.15f);
    // Specular: view along z, so the reflection peaks where the normal halves light and view.
    const float hx = lx, hy = ly, hz = lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float specular = std::pow(Clamp01((nx * hx + ny * hy + nz * hz) / hl), 40.f);
    c = Mix(c, kWhite, std::min(1.f, specular * 0.55f * shine));
    return c;
  });
}

void PaintTopper(Canvas& cv, const ShipDesign& d, const Hull& h, const Frame& f, float px,
                 Vec2 toLight) {
  const float ow = 2.6f * px;
  switch (d.topper) {
    case Topper::None:
      break;
    case Topper::Comb: {
      // A beak at the nose and a big three-lobed crest behind it, in a red of its own. From
      // below, the beak's underside and the crest in its own shadow, with a wattle under the
      // beak.
      const Shape beak = Taper(f.P(0, h.YAt(0.1f)), f.P(0, h.top - 0.1f), f.L(0.075f), f.L(0.012f));
      const Color horn = d.underside ? Shade(Color::Hex(0xFFA21A), 0.3f) : Color::Hex(0xFFA21A);
      cv.Fill(beak.Grown(ow), d.outline);
      cv.Fill(beak,
              Paint::Linear(f.P(-0.06f, 0), f.P(0.06f, 0), horn.Lighter(0.3f), horn.Darker(0.25f)));
      Shape comb;
      for (int k = 0; k < 3; ++k)
        comb =
            comb | Circle(f.P(0, h.YAt(0.13f + 0.075f * float(k))), f.L(0.07f - 0.008f * float(k)));
      const Color red = d.underside ? Shade(Color::Hex(0xC8102E), 0.35f) : Color::Hex(0xC8102E);
      if (d.underside) {
        const Shape wattle = Circle(f.P(-0.035f, h.YAt(0.1f)), f.L(0.04f)) |
                             Circle(f.P(0.035f, h.YAt(0.1f)), f.L(0.04f));
        comb = comb | wattle;
      }
      cv.Fill(comb.Grown(ow), d.outline);
      cv.Fill(comb,
              Paint::Linear(f.P(-0.05f, 0), f.P(0.05f, 0), red.Lighter(0.3f), red.Darker(0.3f)));
      cv.Bevel(comb, 3 * px, toLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.3f));
      break;
    }
    case Topper::Horns: {
      const float u = 0.36f, w = h.HalfWidth(u);
      Shape horns;
      for (float side : {-1.f, 1.f}) {
        const Vec2 root = f.P(side * w * 0.8f, h.YAt(u)),
                   mid = f.P(side * (w + 0.12f), h.YAt(u) - 0.12f);
        const Vec2 tip = f.P(side * (w + 0.1f), h.YAt(u) - 0.3f);
        horns = horns | Taper(root, mid, f.L(0.045f), f.L(0.032f)) |
                Taper(mid, tip, f.L(0.032f), f.L(0.006f));
      }
      const Color ivory = Color::Hex(0xEDE3CF);
      cv.Fill(horns.Grown(ow), d.outline);
      cv.Fill(horns,
              Paint::Linear(f.P(0, h.YAt(u)), f.P(0, h.YAt(u) - 0.3f), ivory.Darker(0.45f), ivory));
      cv.Bevel(horns, 3 * px, toLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.35f));
      break;
    }
    case Topper::Pompom: {
      // A festive hat pulled over the nose: a deep red cone wider than the hull, a broad fur
      // brim across the canopy's top and a big bobble at its point.
      const float brimU = 0.22f;
      const float y = f.P(0, h.YAt(brimU)).y;
      const float half = f.L(h.HalfWidth(brimU) + 0.05f), tall = f.L(0.06f);
      const Color capRed = Color::Hex(0xB0122A), fur = Color::Hex(0xF8F6F2);
      const Vec2 tip = f.P(0, h.top - 0.04f);
      const Shape cap = Polygon({{f.c.x - half * 0.9f, y}, {f.c.x + half * 0.9f, y}, tip});
      cv.Fill(cap.Grown(ow), d.outline);
      cv.Fill(cap, Paint::Linear(f.P(-0.15f, 0), f.P(0.15f, 0), capRed.Lighter(0.25f),
                                 capRed.Darker(0.4f)));
      cv.Bevel(cap, 3 * px, toLight, kWhite.WithAlpha(0.35f), kBlack.WithAlpha(0.3f));
      const Shape brim = RoundRect({f.c.x - half, y - tall, f.c.x + half, y + tall}, tall * 0.9f);
      cv.Fill(brim.Grown(ow), d.outline);
      cv.Fill(brim, Paint::Linear({0, y - tall}, {0, y + tall}, fur, fur.Darker(0.22f)));
      cv.Bevel(brim, 3 * px, toLight, kWhite.WithAlpha(0.6f), kBlack.WithAlpha(0.25f));
      const Shape ball = Circle(tip, f.L(0.085f));
      cv.Fill(ball.Grown(ow), d.outline);
      cv.Fill(ball, Paint::Radial(tip + Vec2{-f.L(0.025f), -f.L(0.03f)}, f.L(0.12f), kWhite,
                                  fur.Darker(0.3f)));
      break;
    }
  }
}

}  // namespace

ShipDesign DefaultShip() { return ShipDesign{}; }

ShipDesign RandomShip(std::uint32_t seed) {
  Rng r(0x5A1Bull * (seed + 1));
  ShipDesign d;
  d.hull = HullStyle(r.Int(0, 4));
  d.hullLength = r.Range(0.8f, 1.05f);
  d.hullWidth = r.Range(0.17f, 0.3f);
  d.noseSharpness = r.Range(0.2f, 1.f);
  d.wings = WingStyle(r.Int(0, 5));
  d.wingSpan = r.Range(0.6f, 0.92f);
  d.wingSweep = r.Range(0.2f, 0.9f);
  d.wingChord = r.Range(0.3f, 0.55f);
  d.wingY = r.Range(-0.05f, 0.28f);
  d.tailFins = r.Chance(0.6f);
  const float hue = r.Uniform();
  const float hue2 = hue + r.Range(-0.12f, 0.12f) + (r.Chance(0.3f) ? 0.5f : 0.f);
  d.primary = r.Chance(0.4f) ? Hsv(hue, r.Range(0.03f, 0.12f), 0.95f) : Hsv(hue, 0.65f, 0.85f);
  d.secondary = Hsv(hue2, r.Range(0.6f, 0.85f), r.Range(0.55f, 0.9f));
  d.accent = Hsv(hue + 0.5f + r.Range(-0.1f, 0.1f), 0.8f, 1.f);
  d.cockpit = Hsv(r.Range(0.45f, 0.6f), 0.7f, 1.f);
  d.engineGlow = Hsv(r.Chance(0.5f) ? 0.55f : hue, 0.65f, 1.f);
  d.outline = Hsv(hue, 0.5f, 0.14f);
  d.cockpitStyle = CockpitStyle(r.Int(0, 3));
  d.cockpitSize = r.Range(0.8f, 1.25f);
  d.engines = r.Int(1, 4);
  d.engineSize = r.Range(0.8f, 1.25f);
  d.decal = Decal(r.Int(0, 5));
  d.wingtipLights = r.Chance(0.7f);
  d.panelLines = r.Chance(0.8f);
  return d;
}

namespace {

// What every layer of the ship is painted with: the design as painted, its hull outline, the
// frame that places it, its parts and the pixel size and outline width of the 256 design.
struct ShipPaint {
  Canvas& cv;
  const ShipDesign& d;
  const Hull& h;
  const Frame& f;
  const Parts& parts;
  float px, ow;
  Vec2 toLight;
};

// Below, the hull is in its own shadow and shows no glass or livery.
ShipDesign AsPainted(const ShipDesign& design) {
  ShipDesign d = design;
  if (d.underside) {
    // In shadow, but each colour keeps its hue and strength: a yellow belly is deep gold. A
    // variant of a family is lit a little more, so that its colours still tell it apart.
    const bool variant = design.keelWingShare >= 0;
    d.primary = Shade(d.primary, variant ? 0.3f : 0.5f);
    d.secondary = Shade(d.secondary, variant ? 0.22f : 0.36f);
    d.cockpitStyle = CockpitStyle::None;
    d.decal = Decal::None;
    // The keel plate towards the wings' colour, so that variants that share a hull differ below.
    d.accent = Mix(d.primary.Lighter(0.12f), Shade(design.secondary, 0.3f),
                   std::clamp(design.keelWingShare, 0.f, 1.f));
    d.panelLines = true;
    d.shine *= 0.5f;
  }
  return d;
}

void PaintFlames(const ShipPaint& sp, float flameLen, float flameGlow) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Engine flames, behind everything.
  if (d.flames) {
    for (const Vec2& m : parts.nozzleAt) {
      const float r = f.L(parts.nozzleW) * 0.46f;
      const float len = f.L(flameLen);
      const Shape outer = Taper(m, m + Vec2{0, len}, r, r * 0.2f);
      const Shape core = Taper(m, m + Vec2{0, len * 0.5f}, r * 0.6f, r * 0.12f);
      cv.Glow(outer, d.engineGlow.WithAlpha(0.45f), f.L(flameGlow), Blend::Add);
      cv.Fill(outer,
              Paint::Linear(m, m + Vec2{0, len},
                            {{0, d.engineGlow.Lighter(0.4f)},
                             {0.5f, d.engineGlow.WithAlpha(0.8f)},
                             {1, d.engineGlow.WithAlpha(0)}}),
              Blend::Over, 0.9f);
      cv.Fill(core, Paint::Linear(m, m + Vec2{0, len * 0.5f}, kWhite, kWhite.WithAlpha(0)),
              Blend::Over);
    }
  }
}

void PaintOutline(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // One dark silhouette under all the parts gives the sprite its outline.
  // Baked as a whole: a union of baked parts would fall back to a part's exact (slow) distance
  // wherever it is far from that part, which is most of the sprite.
  const Shape body = (parts.hull | parts.wings | parts.fins | parts.nozzles).Baked();
  if (ow > 0) cv.Fill(body.Grown(ow), d.outline);
}

void PaintWings(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Wings: lighter at the leading edge, a bevel for thickness.
  {
    const Color w = d.secondary;
    // Chord-wise: a bright leading edge, the plate, a darker trailing flap; darker near the
    // root where the hull shades it, and the left wing (towards the light) a touch brighter.
    const Paint ramp = Paint::Linear({0, 0}, {1, 0},
                                     {{0, w.Lighter(0.4f)},
                                      {0.12f, w.Lighter(0.12f)},
                                      {0.68f, w},
                                      {0.7f, w.Darker(0.12f)},
                                      {1, w.Darker(0.3f)}});
    const Parts& pp = parts;
    const float cx = f.c.x;
    const Paint wingPaint = Paint::Custom([&pp, ramp, cx](Vec2 q) {
      const float ax = std::fabs(q.x - cx);
      const float span = std::max(1.f, pp.tipLead.x - pp.rootLead.x);
      const float s = Clamp01((ax - (pp.rootLead.x - cx)) / span);
      const float lead = pp.rootLead.y + (pp.tipLead.y - pp.rootLead.y) * s;
      const float trail = pp.rootTrail.y + (pp.tipTrail.y - pp.rootTrail.y) * s;
      const float t = Clamp01((q.y - lead) / std::max(1.f, trail - lead));
      Color c = ramp.At({t, 0});
      c = c.Darker(0.22f * (1 - Smooth(s * 2.5f)));
      if (q.x < cx) c = c.Lighter(0.06f);
      return c;
    });
    cv.Fill(parts.wings, wingPaint);
    // Decals on the wings, clipped to them.
    if (d.decal == Decal::Tips) {
      const float tx = std::fabs(parts.tips[0].x - f.c.x);
      const Shape bands = Box({f.c.x + tx - f.L(0.14f), 0, float(cv.Width()), float(cv.Height())}) |
                          Box({0, 0, f.c.x - tx + f.L(0.14f), float(cv.Height())});
      cv.Fill(parts.wings & bands, d.accent);
    } else if (d.decal == Decal::Chevron) {
      const Vec2 a = f.P(0, d.wingY - 0.12f);
      const float s = d.wingSpan;
      const Shape v = Line(a, f.P(s, d.wingY + 0.12f + d.wingSweep * 0.35f), f.L(0.06f)) |
                      Line(a, f.P(-s, d.wingY + 0.12f + d.wingSweep * 0.35f), f.L(0.06f));
      cv.Fill(parts.wings & v, d.accent);
    }
    if (d.panelLines) {
      // A seam parallel to the wing's leading edge.
      const Shape seam = parts.wings.Grown(-f.L(0.05f)).Outline(1.2f * px);
      cv.Fill(seam & parts.wings, d.outline.WithAlpha(0.35f));
    }
    cv.Bevel(parts.wings, 5 * px, toLight, kWhite.WithAlpha(0.45f), kBlack.WithAlpha(0.35f));
    if (!parts.pods.Empty()) {
      cv.Fill(parts.pods, Paint::Linear(f.P(-1, 0), f.P(1, 0), w.Lighter(0.2f), w.Darker(0.2f)));
      cv.Bevel(parts.pods, 6 * px, toLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.4f));
    }
  }
}

void PaintFins(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  if (!parts.fins.Empty()) {
    cv.Fill(parts.fins.Grown(ow * 0.6f), d.outline);
    cv.Fill(parts.fins, Paint::Linear(f.P(0, h.bottom - 0.2f), f.P(0, h.bottom + 0.15f),
                                      d.secondary.Lighter(0.15f), d.secondary.Darker(0.35f)));
    cv.Bevel(parts.fins, 4 * px, toLight, kWhite.WithAlpha(0.4f), kBlack.WithAlpha(0.3f));
  }
}

void PaintNozzles(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Nozzles: dark metal bells with a hot rim.
  if (!parts.nozzles.Empty()) {
    cv.Fill(parts.nozzles, Paint::Linear(f.P(0, h.bottom - 0.06f), f.P(0, h.bottom + 0.08f),
                                         Color::Hex(0x9AA3B5), Color::Hex(0x3A4152)));
    cv.Bevel(parts.nozzles, 4 * px, toLight, kWhite.WithAlpha(0.5f), kBlack.WithAlpha(0.4f));
    for (const Vec2& m : parts.nozzleAt) {
      const float hw = f.L(parts.nozzleW) * 0.5f;
      const Shape mouth = Ellipse(m + Vec2{0, -1.5f * px}, hw * 0.85f, hw * 0.32f);
      cv.Fill(mouth, Paint::Radial(m, hw, Color::Hex(0xFFFFFF), d.engineGlow));
    }
  }
}

void PaintHull(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Hull: a separating line where it meets the wings, cylinder shading, decals, seams.
  if (ow > 0) cv.Fill(parts.hull.Grown(ow * 0.7f), d.outline);
  cv.Fill(parts.hull, HullPaint(d.primary, h, f, 0.3f, d.shine));
  if (d.decal == Decal::Stripe || d.decal == Decal::TwinStripes || d.decal == Decal::Chevron) {
    Shape bands;
    const float y0 = f.P(0, h.YAt(0.08f)).y, y1 = f.P(0, h.bottom + 0.1f).y;
    if (d.decal == Decal::TwinStripes) {
      const float gap = f.L(0.045f), w = f.L(0.03f);
      bands =
          Box({f.c.x - gap - w, y0, f.c.x - gap, y1}) | Box({f.c.x + gap, y0, f.c.x + gap + w, y1});
    } else {
      const float w = f.L(std::clamp(d.hullWidth, 0.1f, 0.36f) * 0.32f);
      bands = Box({f.c.x - w, y0, f.c.x + w, y1});
    }
    // The paint follows the hull's rounding: the same shading with the accent as its base.
    cv.Fill(parts.hull & bands, HullPaint(d.accent, h, f, 0.1f));
  }
  if (d.decal == Decal::Facets) {
    // A lattice of diamonds over hull and wings: the half facing the upper left lit, the other
    // in shade, with a fine bright edge between facets.
    const float cell = f.L(0.2f), cx = f.c.x, cy = f.c.y;
    const Paint facets = Paint::Custom([cell, cx, cy](Vec2 p) {
      const float u = (p.x - cx) / cell, v = (p.y - cy) / cell;
      const float a = std::floor(u + v), b = std::floor(u - v);
      const float fa = u + v - a, fb = u - v - b;
      const float edge = std::min({fa, 1 - fa, fb, 1 - fb}) * cell * 0.7071f;
      if (edge < 0.7f) return kWhite.WithAlpha(0.35f * (1 - edge / 0.7f));
      return u < (a + b + 1) / 2 ? kWhite.WithAlpha(0.13f) : kBlack.WithAlpha(0.12f);
    });
    cv.Fill(parts.hull | parts.wings, facets);
  }
  if (d.decal == Decal::Belt) {
    const float y = f.P(0, h.YAt(0.62f)).y, w = f.L(0.065f);
    const Shape belt = parts.hull & Box({0, y - w, float(cv.Width()), y + w});
    cv.Fill(belt, HullPaint(Color::Hex(0x17131A), h, f, 0.2f, d.shine));
    const Shape buckle =
        RoundRect({f.c.x - w * 1.3f, y - w * 1.25f, f.c.x + w * 1.3f, y + w * 1.25f}, w * 0.3f);
    const Color gold = Color::Hex(0xF2C230);
    cv.Fill(buckle - buckle.Grown(-w * 0.45f), gold);
    cv.Fill((buckle - buckle.Grown(-w * 0.45f)).Outline(0.8f * px), d.outline.WithAlpha(0.6f));
  }
  if (d.decal == Decal::Candy) {
    Shape bands;
    const float step = f.L(0.16f), w = f.L(0.055f);
    for (float y = f.P(0, h.top).y - step; y < f.P(0, h.bottom).y + step; y += step)
      bands =
          bands | Line({f.c.x - f.L(0.4f), y + f.L(0.2f)}, {f.c.x + f.L(0.4f), y - f.L(0.2f)}, w);
    cv.Fill(parts.hull & bands, HullPaint(d.accent, h, f, 0.1f, d.shine));
  }
  if (d.panelLines) {
    for (float u : {0.62f, 0.8f}) {
      const float y = f.P(0, h.YAt(u)).y;
      const Shape seam = parts.hull & Box({0, y - 0.6f * px, float(cv.Width()), y + 0.6f * px});
      cv.Fill(seam, d.outline.WithAlpha(0.3f));
      const Shape lit = parts.hull & Box({0, y + 0.6f * px, float(cv.Width()), y + 1.6f * px});
      cv.Fill(lit, kWhite.WithAlpha(0.25f));
    }
  }
  cv.Bevel(parts.hull, 6 * px, toLight, kWhite.WithAlpha(0.35f), kBlack.WithAlpha(0.3f));
  cv.InnerShade(parts.hull, 3 * px, d.outline.WithAlpha(0.35f));
}

void PaintBelly(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  if (d.underside) {
    // Belly: a keel plate down the middle, intake vents either side, a hatch and the wing
    // roots' access panels.
    const float u0 = 0.2f, u1 = 0.86f;
    const float kw = f.L(h.HalfWidth(0.5f) * 0.38f);
    const Shape keel =
        RoundRect({f.c.x - kw, f.P(0, h.YAt(u0)).y, f.c.x + kw, f.P(0, h.YAt(u1)).y}, kw * 0.7f) &
        parts.hull;
    cv.Fill(keel, HullPaint(d.accent, h, f, 0.25f, d.shine));
    cv.Stroke(keel, 1.4f * px, d.outline.WithAlpha(0.55f));
    cv.Bevel(keel, 3 * px, toLight, kWhite.WithAlpha(0.25f), kBlack.WithAlpha(0.3f));
    for (float side : {-1.f, 1.f}) {
      for (int k = 0; k < 3; ++k) {
        const float u = 0.46f + 0.07f * float(k);
        const float x = f.c.x + side * (kw + f.L(h.HalfWidth(u) * 0.3f));
        const float y = f.P(0, h.YAt(u)).y;
        const Shape vent = Capsule({x - 2.5f * px, y}, {x + 2.5f * px, y}, 2.4f * px) & parts.hull;
        cv.Fill(vent, d.outline.WithAlpha(0.8f));
        cv.Fill(vent.Moved({0, 1.4f * px}) - vent, kWhite.WithAlpha(0.18f));
      }
    }
    const Vec2 hatch = f.P(0, h.YAt(0.32f));
    const float hr = std::max(3 * px, kw * 0.55f);
    cv.Stroke(Circle(hatch, hr), 1.3f * px, d.outline.WithAlpha(0.6f));
    cv.Fill(Circle(hatch, hr * 0.35f), d.accent.Darker(0.2f));
    cv.Glow(Circle(hatch, hr * 0.3f), d.accent.WithAlpha(0.6f), 5 * px, Blend::Add);
    const float hullX = f.L(h.HalfWidth(0.5f) + 0.1f);
    const Shape roots = parts.wings - Box({f.c.x - hullX, 0, f.c.x + hullX, float(cv.Height())});
    // The access panels in the hull's colour: the hull's paint reaches out under the wings.
    if (d.keelWingShare >= 0)
      cv.Fill(roots.Grown(-f.L(0.1f)) & parts.wings, d.primary.Darker(0.08f));
    cv.Fill(roots.Grown(-f.L(0.1f)).Outline(1.1f * px) & parts.wings, d.outline.WithAlpha(0.4f));
  }
}

void PaintCockpit(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Cockpit.
  if (d.cockpitStyle != CockpitStyle::None) {
    const float size = std::clamp(d.cockpitSize, 0.5f, 1.5f);
    const float u = d.hull == HullStyle::Needle ? 0.34f : 0.3f;
    const float cy = h.YAt(u);
    const float w = h.HalfWidth(u + 0.05f);
    Shape glass;
    Vec2 c = f.P(0, cy);
    float rx = f.L(w * 0.55f * size), ry = rx * 1.6f;
    if (d.cockpitStyle == CockpitStyle::Long) {
      ry = rx * 2.6f;
      c.y += ry * 0.35f;
    }
    if (d.cockpitStyle == CockpitStyle::Visor) {
      rx = f.L(w * 0.78f * size);
      ry = rx * 0.6f;
      c.y = f.P(0, h.YAt(u + 0.06f)).y;
    }
    rx = std::max(rx, 4 * px);
    ry = std::max(ry, 4 * px);
    struct Pane {
      Vec2 c;
      float rx, ry;
    };
    std::vector<Pane> panes = {{c, rx, ry}};
    if (std::clamp(d.cockpits, 1, 3) >= 2) {
      // Side eyes: smaller, set back and out towards the shoulders.
      const float k = 0.55f, dx = std::min(rx * 1.5f, f.L(w * 0.85f));
      const Vec2 off{dx, ry * 0.75f};
      if (d.cockpits == 3) {
        panes.push_back({c + Vec2{-off.x, off.y}, rx * k, ry * k});
        panes.push_back({c + off, rx * k, ry * k});
      } else {
        panes = {{c + Vec2{-dx * 0.6f, 0}, rx * 0.7f, ry * 0.8f},
                 {c + Vec2{dx * 0.6f, 0}, rx * 0.7f, ry * 0.8f}};
      }
    }
    for (const Pane& pane : panes) {
      const Vec2 c = pane.c;
      const float rx = pane.rx, ry = pane.ry;
      glass = Ellipse(c, rx, ry);
      cv.Fill(glass.Grown(2.6f * px), d.outline);
      cv.Fill(glass.Grown(1.2f * px), d.secondary.Darker(0.2f));
      const Color g = d.cockpit;
      cv.Fill(glass, Paint::Oval(c + Vec2{-rx * 0.3f, -ry * 0.45f}, rx * 1.6f, ry * 1.6f,
                                 {{0, g.Lighter(0.55f)}, {0.45f, g}, {1, g.Darker(0.65f)}}));
      cv.InnerShade(glass, 3 * px, g.Darker(0.7f).WithAlpha(0.6f));
      // Reflections: a soft sheen and a sharp glint in the upper left.
      const Shape sheen = Ellipse(c + Vec2{-rx * 0.28f, -ry * 0.38f}, rx * 0.42f, ry * 0.3f)
                              .Rotated(-0.35f, c + Vec2{-rx * 0.28f, -ry * 0.38f});
      cv.Fill(sheen & glass, kWhite, Blend::Over, 0.5f);
      cv.Fill(Circle(c + Vec2{rx * 0.3f, ry * 0.4f}, std::max(1.2f * px, rx * 0.1f)) & glass,
              kWhite, Blend::Over, 0.35f);
    }
  }
}

void PaintWingtipLights(const ShipPaint& sp) {
  auto& [cv, d, h, f, parts, px, ow, toLight] = sp;
  // Wing tip lights.
  if (d.wingtipLights) {
    for (const Vec2& t : parts.tips) {
      const Vec2 q{t.x + (t.x > f.c.x ? -1.f : 1.f) * f.L(0.035f), t.y};
      cv.Glow(Circle(q, 2.2f * px), d.accent.WithAlpha(0.8f), 9 * px, Blend::Add);
      cv.Fill(Circle(q, 2.6f * px), d.accent.Lighter(0.5f));
      cv.Fill(Circle(q + Vec2{-0.7f * px, -0.7f * px}, 1.1f * px), kWhite);
    }
  }
}

// Whatever the design, the sprite keeps a clear border: measure the parts, the flames and the
// outline, and shrink the frame if they would reach the edge.
void KeepClearBorder(const ShipDesign& d, const Hull& h, float half, float flameReach, Frame& f,
                     Parts& parts) {
  Rect b = (parts.hull | parts.wings | parts.fins | parts.nozzles).Bounds();
  if (d.flames)
    for (const Vec2& m : parts.nozzleAt)
      b = b.United({m.x - 1, m.y, m.x + 1, m.y + f.L(flameReach) + 2});
  const float outline = f.L(0.035f);
  const float reach = std::max({f.c.x - b.x0, b.x1 - f.c.x, f.c.y - b.y0, b.y1 - f.c.y}) + outline;
  const float room = half - std::max(1.5f, half * 0.02f);
  if (reach > room) {
    f.s *= room / reach;
    parts = BuildParts(d, h, f);
  }
}

// Rows per band of a ship sprite: a quarter of the 256 sprite, 256 KB of floats.
constexpr int kShipBandRows = 64;

// A ship laid out once in its area, then painted on any number of canvases: the bands of one
// picture lay it out once.
class LaidOutShip {
 public:
  LaidOutShip(const ShipDesign& design, const Rect& area)
      : d_(AsPainted(design)),
        h_(d_),
        f_{area.Center(), std::min(area.Width(), area.Height()) / 2 * 0.96f},
        parts_(BuildParts(d_, h_, f_)) {
    const float half = std::min(area.Width(), area.Height()) / 2;
    KeepClearBorder(d_, h_, half, flameLen_ + kFlameGlow, f_, parts_);
    // Every part is painted several times (outline, fill, bevel, clips): sample each once.
    for (Shape* part : {&parts_.hull, &parts_.wings, &parts_.fins, &parts_.nozzles})
      *part = Local(*part);
  }
  LaidOutShip(const LaidOutShip&) = delete;  // its hull refers to its own design
  LaidOutShip& operator=(const LaidOutShip&) = delete;

  void Paint(Canvas& cv) const {
    const float px = f_.s / 123.f;  // one pixel of the 256 design
    const float ow = 3.2f * px * std::max(0.f, d_.outlineWidth);
    const ShipPaint sp{cv, d_, h_, f_, parts_, px, ow, Vec2{-0.6f, -0.8f}};

    // Back to front.
    PaintFlames(sp, flameLen_, kFlameGlow);
    PaintOutline(sp);
    PaintWings(sp);
    PaintFins(sp);
    PaintNozzles(sp);
    PaintHull(sp);
    PaintBelly(sp);
    // Under the canopy, which may overlap a crest; a hat is worn over it.
    const bool hat = d_.topper == Topper::Pompom;
    if (!hat) PaintTopper(cv, d_, h_, f_, px, sp.toLight);
    PaintCockpit(sp);
    if (hat) PaintTopper(cv, d_, h_, f_, px, sp.toLight);
    PaintWingtipLights(sp);
  }

 private:
  static constexpr float kFlameGlow = 0.06f;
  const ShipDesign d_;
  const Hull h_;
  Frame f_;
  Parts parts_;
  const float flameLen_ = 0.28f * std::clamp(d_.engineSize, 0.7f, 1.3f);
};

}  // namespace

void PaintShip(Canvas& cv, const ShipDesign& design, const Rect& area) {
  LaidOutShip(design, area).Paint(cv);
}

Image MakeShip(const ShipDesign& design, int size) {
  // A band at a time: the sprites of a shop page are painted while the screen before's are
  // held, and a whole canvas of floats is four times the sprite.
  const LaidOutShip ship(design, Rect{0, 0, float(size), float(size)});
  return PaintInBands(
      size, size, [&](Canvas& band) { ship.Paint(band); }, false, kShipBandRows);
}

}  // namespace art
