/*
 * Builds 2D figures as signed distance functions, negative inside and positive outside, each
 * paired with a bounding rectangle and a flag telling whether its distances count as exact. Free
 * functions such as Circle and Polygon make the basic figures; the Shape methods wrap the
 * functions of their inputs in a new lambda and leave those inputs unchanged. Sampling a combined
 * shape at a point therefore runs down a chain of lambdas to the basic figures. Baked shortens
 * that chain by storing samples in a grid and interpolating between them.
 */
#include "art/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "art/parallel.h"

namespace art {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Starts from the first point rather than from zero, so the box does not stretch to the origin. An
// empty list gives a default Rect.
Rect PointsBounds(const std::vector<Vec2>& pts) {
  if (pts.empty()) return {};
  Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2& p : pts) {
    r.x0 = std::min(r.x0, p.x);
    r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x);
    r.y1 = std::max(r.y1, p.y);
  }
  return r;
}

// Nearest point on the ellipse (a, b) to p in the first quadrant, by a few fixed-point steps
// on the evolute; converges to well under a pixel in three rounds for any eccentricity.
float EllipseDistance(Vec2 p, float a, float b) {
  // The ellipse is symmetric about both axes, so p is folded into the first quadrant; (tx, ty) is
  // a unit vector that names the candidate point (a * tx, b * ty).
  const float px = std::fabs(p.x), py = std::fabs(p.y);
  float tx = 0.70710678f, ty = 0.70710678f;
  for (int i = 0; i < 3; ++i) {
    const float x = a * tx, y = b * ty;
    // (ex, ey) is the centre of curvature at the candidate. The arc there is treated as a circle
    // about that centre, and p is projected onto it to get the next candidate.
    const float ex = (a * a - b * b) * tx * tx * tx / a;
    const float ey = (b * b - a * a) * ty * ty * ty / b;
    const float rx = x - ex, ry = y - ey;
    const float qx = px - ex, qy = py - ey;
    const float r = Hypot(rx, ry), q = Hypot(qx, qy);
    // p sits on the centre of curvature, so no direction is defined and the division by q below
    // would fail; the current candidate is kept.
    if (q < 1e-6f) break;
    // Clamping keeps the candidate in the first quadrant. With a = 2, b = 1 and p = (4, 0), the
    // first round gives about 1.21 and -0.48, clamped to (1, 0), which is already the nearest
    // point (2, 0).
    tx = Clamp01((qx * r / q + ex) / a);
    ty = Clamp01((qy * r / q + ey) / b);
    const float t = Hypot(tx, ty);
    if (t < 1e-6f) break;
    tx /= t;
    ty /= t;
  }
  const float d = Hypot(px - a * tx, py - b * ty);
  // The implicit equation supplies the sign: k is below 1 inside the ellipse and above 1 outside.
  const float k = (px * px) / (a * a) + (py * py) / (b * b);
  return k < 1 ? -d : d;
}

// The sector of radius r opening by `half` radians either side of the +y axis.
float PieDistance(Vec2 p, float half, float r) {
  // Unit direction of the sector's straight edge; folding x lets this one edge stand for both.
  const Vec2 c{std::sin(half), std::cos(half)};
  p.x = std::fabs(p.x);
  const float l = Length(p) - r;
  // The edge runs only from the centre to the rim, so the projection is limited to 0..r.
  const float t = std::clamp(Dot(p, c), 0.f, r);
  const float m = Length(p - c * t);
  // Positive when p lies outside the opening angle, which decides the sign of the edge distance m.
  const float side = c.y * p.x - c.x * p.y;
  return std::max(l, side > 0 ? m : -m);
}

// Maps a point so that the direction `mid` lands on +y, for the symmetric sector formulas.
Vec2 ToSectorFrame(Vec2 p, float mid) {
  const float rot = kPi / 2 - mid;
  const float cs = std::cos(rot), sn = std::sin(rot);
  return {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
}

}  // namespace

// The function is held through a shared pointer, so copies and derived shapes share one instance
// instead of copying its captures.
Shape::Shape(Distance distance, Rect bounds, bool exact)
    : fn_(std::make_shared<const Distance>(std::move(distance))), bounds_(bounds), exact_(exact) {}

Shape Shape::Transformed(const Affine& m) const {
  if (Empty()) return {};
  // A sample is carried back through the inverse, measured there and scaled up again. For a circle
  // of radius 5 doubled in size, a point 14 from the centre maps back to 7, measures 2 and returns
  // 4, which is 14 - 10.
  const Affine inv = m.Inverse();
  const float minStretch = m.MinStretch();
  const float maxStretch = m.MaxStretch();
  // A uniform map scales distance exactly; otherwise the smallest stretch keeps the value a
  // lower bound (safe for culling) and the painter fixes the anti-aliasing.
  const bool uniform = maxStretch - minStretch < 1e-4f * std::max(1.f, maxStretch);
  // The lambda captures the shared pointer, not this, so the result stays valid after the source
  // Shape is destroyed.
  auto fn = fn_;
  return Shape([fn, inv, minStretch](Vec2 p) { return (*fn)(inv.Apply(p)) * minStretch; },
               m.MapBounds(bounds_), exact_ && uniform);
}

Shape Shape::Moved(Vec2 by) const { return Transformed(Affine::Translate(by)); }
Shape Shape::Rotated(float angle, Vec2 pivot) const {
  return Transformed(Affine::RotateAbout(angle, pivot));
}
Shape Shape::Scaled(float s, Vec2 pivot) const {
  return Transformed(Affine::ScaleAbout(s, s, pivot));
}
Shape Shape::MirroredX(float axisX) const { return Transformed(Affine{-1, 0, 0, 1, 2 * axisX, 0}); }

// Folding the distance with fabs turns the edge into a centre line, so the stroke reaches half the
// width to either side of it.
Shape Shape::Outline(float width) const {
  if (Empty()) return {};
  auto fn = fn_;
  const float h = width / 2;
  return Shape([fn, h](Vec2 p) { return std::fabs((*fn)(p)) - h; }, bounds_.Expanded(h), exact_);
}

// A negative r shrinks the shape; the bounds then stay as they were, which is loose but still
// encloses it.
Shape Shape::Grown(float r) const {
  if (Empty()) return {};
  auto fn = fn_;
  return Shape([fn, r](Vec2 p) { return (*fn)(p)-r; }, bounds_.Expanded(std::max(0.f, r)), exact_);
}

Shape Shape::operator|(const Shape& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  auto f = fn_, g = o.fn_;
  return Shape([f, g](Vec2 p) { return std::min((*f)(p), (*g)(p)); }, bounds_.United(o.bounds_),
               exact_ && o.exact_);
}

Shape Shape::operator&(const Shape& o) const {
  if (Empty() || o.Empty()) return {};
  auto f = fn_, g = o.fn_;
  return Shape([f, g](Vec2 p) { return std::max((*f)(p), (*g)(p)); },
               bounds_.Intersected(o.bounds_), exact_ && o.exact_);
}

// Negating the second distance swaps its inside and outside, so this is an intersection with its
// complement. Cutting cannot enlarge the shape, so the left bounds still hold.
Shape Shape::operator-(const Shape& o) const {
  if (Empty()) return {};
  if (o.Empty()) return *this;
  auto f = fn_, g = o.fn_;
  return Shape([f, g](Vec2 p) { return std::max((*f)(p), -(*g)(p)); }, bounds_, exact_ && o.exact_);
}

// k is the width of the blend and must be positive, since it is a divisor. Where both distances
// are equal, h is 1 and the result drops by k / 4, the most it can; that is why the bounds grow by
// the same amount. Where they differ by k or more, this is a plain union.
Shape Shape::SmoothUnion(const Shape& o, float k) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  auto f = fn_, g = o.fn_;
  return Shape(
      [f, g, k](Vec2 p) {
        const float a = (*f)(p), b = (*g)(p);
        const float h = std::max(k - std::fabs(a - b), 0.f) / k;
        return std::min(a, b) - h * h * k * 0.25f;
      },
      bounds_.United(o.bounds_).Expanded(k * 0.25f), false);
}

Shape Shape::Baked(float margin) const {
  // The size cap limits memory: a grid of 8192 by 8192 would already hold about 67 million floats.
  if (Empty() || bounds_.Width() > 8192 || bounds_.Height() > 8192) return *this;
  const Rect r = bounds_.Expanded(std::max(1.f, margin));
  // Nodes sit at pixel centres (k + 0.5), so the painter's samples are read exactly.
  const float ox = std::floor(r.x0) + 0.5f, oy = std::floor(r.y0) + 0.5f;
  // The extra nodes give each interpolated read a right and a lower neighbour. For r from -1 to
  // 11, ox is -0.5 and w is 12 + 2 = 14, so the nodes run from -0.5 to 12.5.
  const int w = int(std::ceil(r.x1 - ox)) + 2, h = int(std::ceil(r.y1 - oy)) + 2;
  struct Grid {
    float ox, oy;
    int w, h;
    std::vector<float> d;
  };
  auto grid = std::make_shared<Grid>();
  grid->ox = ox;
  grid->oy = oy;
  grid->w = w;
  grid->h = h;
  grid->d.resize(size_t(w) * size_t(h));
  // Each row writes only its own w cells, so the order in which rows are filled does not matter.
  auto rows = [&](int j0, int j1) {
    for (int j = j0; j < j1; ++j)
      for (int i = 0; i < w; ++i)
        grid->d[size_t(j) * size_t(w) + size_t(i)] = (*fn_)({ox + float(i), oy + float(j)});
  };
  if (size_t(w) * size_t(h) >= 8192)
    ParallelRows(h, rows);  // distance functions are pure, so this is safe
  else
    rows(0, h);
  auto fn = fn_;
  return Shape(
      [grid, fn](Vec2 p) {
        const float gx = p.x - grid->ox, gy = p.y - grid->oy;
        // Points off the grid fall back to the original function. The negated form also sends NaN
        // coordinates there, before they could be turned into an index.
        if (!(gx >= 0 && gy >= 0 && gx < float(grid->w - 1) && gy < float(grid->h - 1)))
          return (*fn)(p);
        const int ix = int(gx), iy = int(gy);
        const float fx = gx - float(ix), fy = gy - float(iy);
        const float* row = &grid->d[size_t(iy) * size_t(grid->w) + size_t(ix)];
        const float a = row[0], b = row[1], c = row[grid->w], d = row[grid->w + 1];
        const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        return top + (bottom - top) * fy;
      },
      bounds_, exact_);
}

Shape Circle(Vec2 c, float r) {
  return Shape([c, r](Vec2 p) { return Length(p - c) - r; },
               Rect{c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  // For nearly equal radii the closed form gives the same figure without the iteration.
  if (std::fabs(rx - ry) < 1e-4f) return Circle(c, rx);
  return Shape([c, rx, ry](Vec2 p) { return EllipseDistance(p - c, rx, ry); },
               Rect{c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape Ring(Vec2 c, float radius, float thickness) {
  const float h = thickness / 2;
  return Shape([c, radius, h](Vec2 p) { return std::fabs(Length(p - c) - radius) - h; },
               Rect{c.x, c.y, c.x, c.y}.Expanded(radius + h));
}

Shape RoundRect(const Rect& box, float radius) {
  const Vec2 c = box.Center();
  const Vec2 half{box.Width() / 2, box.Height() / 2};
  // A radius above half the shorter side would make the corners overlap: a 20 by 10 box asked for
  // radius 8 gets 5.
  const float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
  return Shape(
      [c, half, r](Vec2 p) {
        const float qx = std::fabs(p.x - c.x) - half.x + r;
        const float qy = std::fabs(p.y - c.y) - half.y + r;
        const float outside = Hypot(std::max(qx, 0.f), std::max(qy, 0.f));
        // The first term measures points beyond the corner centres, the second points within them.
        // At the centre of a 20 by 10 box with radius 2, qx is -8 and qy is -3, so the result is
        // -3 - 2 = -5, the distance to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.f) - r;
      },
      box);
}

Shape Polygon(std::vector<Vec2> pts) {
  if (pts.size() < 3) return {};
  const Rect bounds = PointsBounds(pts);
  // Edges from each point to the one before, with their inverse squared lengths.
  struct Edge {
    float px, py, ex, ey, inv;
  };
  std::vector<Edge> edges;
  edges.reserve(pts.size());
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 e = pts[j] - pts[i];
    const float ee = Dot(e, e);
    // A repeated point makes an edge of zero length; its zero inverse pins t to 0, so the distance
    // is taken to the point itself.
    edges.push_back({pts[i].x, pts[i].y, e.x, e.y, ee > 0 ? 1 / ee : 0.f});
  }
  return Shape(
      [edges = std::move(edges)](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        for (const Edge& g : edges) {
          const float wx = p.x - g.px, wy = p.y - g.py;
          const float t = std::clamp((wx * g.ex + wy * g.ey) * g.inv, 0.f, 1.f);
          const float bx = wx - g.ex * t, by = wy - g.ey * t;
          // Squared distances are compared, so one square root after the loop is enough.
          best = std::min(best, bx * bx + by * by);
          // Even-odd crossing test of a ray towards +x.
          const bool up = p.y >= g.py, down = p.y<g.py + g.ey, left = g.ex * wy> g.ey * wx;
          // The height test includes an edge's lower y and excludes its upper one, so a ray
          // through a shared vertex is not counted twice, and horizontal edges never toggle. Both
          // edge directions are handled, so the winding order of the points is free.
          if ((up && down && left) || (!up && !down && !left)) inside = !inside;
        }
        const float d = std::sqrt(best);
        return inside ? -d : d;
      },
      bounds);
}

Shape Capsule(Vec2 a, Vec2 b, float width) {
  const float r = width / 2;
  const Rect bounds = PointsBounds({a, b}).Expanded(r);
  return Shape(
      [a, b, r](Vec2 p) {
        const Vec2 ab = b - a, ap = p - a;
        const float ll = Dot(ab, ab);
        // When both ends coincide, t is 0 and the capsule becomes a disc of the given width.
        const float t = ll > 0 ? std::clamp(Dot(ap, ab) / ll, 0.f, 1.f) : 0.f;
        return Length(ap - ab * t) - r;
      },
      bounds);
}

// Square-ended, unlike Capsule, so a line of zero length has no direction and yields an empty
// shape.
Shape Line(Vec2 a, Vec2 b, float width) {
  const float len = Length(b - a);
  if (len <= 0) return {};
  const Vec2 dir = (b - a) / len;
  const Vec2 n{-dir.y, dir.x};
  const Vec2 h = n * (width / 2);
  return Polygon({a + h, b + h, b - h, a - h});
}

Shape Taper(Vec2 a, Vec2 b, float ra, float rb) {
  const Rect bounds = PointsBounds({a, b}).Expanded(std::max(ra, rb));
  // Uneven capsule: round ends joined by the common tangents.
  return Shape(
      [a, b, ra, rb](Vec2 p) {
        const Vec2 ab = b - a;
        const float h = Length(ab);
        if (h <= 1e-6f) return Length(p - a) - std::max(ra, rb);
        const Vec2 ax = ab / h;
        const Vec2 q = p - a;
        const float py = Dot(q, ax);
        const float px = std::fabs(Cross(ax, q));
        // s and c are the sine and cosine of the tangents' tilt. With ra = 8, rb = 2 and h = 10
        // they are 0.6 and 0.8; the tangent touches the first circle at px = 6.4, py = 4.8, where
        // k is 0 and the last formula gives 5.12 + 2.88 - 8 = 0.
        const float s = (ra - rb) / h;
        // The max keeps the root real when the radii differ by more than h.
        const float c = std::sqrt(std::max(0.f, 1 - s * s));
        const float k = -s * px + c * py;  // position along the tangent direction
        if (k < 0) return Hypot(px, py) - ra;
        if (k > c * h) return Hypot(px, py - h) - rb;
        return px * c + py * s - ra;
      },
      bounds);
}

// The quarter turn subtracted puts the first corner at the top of the screen when rotation is 0,
// as y points down.
Shape RegularPolygon(Vec2 c, int sides, float radius, float rotation) {
  std::vector<Vec2> pts;
  for (int i = 0; i < std::max(3, sides); ++i) {
    const float ang = rotation - kPi / 2 + 2 * kPi * float(i) / float(std::max(3, sides));
    pts.push_back(c + Polar(ang, radius));
  }
  return Polygon(std::move(pts));
}

// Corners alternate between the outer and inner radius, so 5 points give 10 corners, 36 degrees
// apart.
Shape Star(Vec2 c, int points, float outer, float inner, float rotation) {
  std::vector<Vec2> pts;
  const int n = std::max(2, points);
  for (int i = 0; i < 2 * n; ++i) {
    const float ang = rotation - kPi / 2 + kPi * float(i) / float(n);
    pts.push_back(c + Polar(ang, i % 2 ? inner : outer));
  }
  return Polygon(std::move(pts));
}

Shape Arc(Vec2 c, float radius, float thickness, float from, float to) {
  // Taking the absolute sweep makes the order of from and to irrelevant, and anything past a full
  // turn counts as one.
  const float sweep = std::min(std::fabs(to - from), 2 * kPi);
  if (sweep >= 2 * kPi - 1e-4f) return Ring(c, radius, thickness);
  const float mid = (from + to) / 2, half = sweep / 2, rb = thickness / 2;
  const Vec2 sc{std::sin(half), std::cos(half)};
  return Shape(
      [c, mid, sc, radius, rb](Vec2 p) {
        Vec2 q = ToSectorFrame(p - c, mid);
        q.x = std::fabs(q.x);
        // Beyond the opening angle the distance is taken to the end of the centre line, which
        // rounds the ends of the arc.
        const float d =
            (sc.y * q.x > sc.x * q.y) ? Length(q - sc * radius) : std::fabs(Length(q) - radius);
        return d - rb;
      },
      Rect{c.x, c.y, c.x, c.y}.Expanded(radius + rb));
}

Shape Pie(Vec2 c, float radius, float from, float to) {
  const float sweep = std::min(std::fabs(to - from), 2 * kPi);
  if (sweep >= 2 * kPi - 1e-4f) return Circle(c, radius);
  const float mid = (from + to) / 2, half = sweep / 2;
  return Shape([c, mid, half,
                radius](Vec2 p) { return PieDistance(ToSectorFrame(p - c, mid), half, radius); },
               Rect{c.x, c.y, c.x, c.y}.Expanded(radius));
}

Shape Heart(Vec2 c, float size) {
  // Two lobes over a square turned by 45 degrees.
  const float s = size / 2;
  // The lobe centres lie s apart, so with this radius the two circles just touch on the axis and
  // leave the notch above.
  const float r = s * 0.5f;
  const Vec2 l = c + Vec2{-s * 0.5f, -s * 0.35f}, rr = c + Vec2{s * 0.5f, -s * 0.35f};
  const Vec2 bottom = c + Vec2{0, s * 0.85f};
  // The sides are the tangents from the tip to the lobes.
  const Shape body = Polygon({l, rr, rr + Polar(kPi / 4, r), bottom, l + Polar(3 * kPi / 4, r)});
  return Circle(l, r) | Circle(rr, r) | body;
}

// The direction must have unit length for the cross product to be a distance. Two equal points
// define no line and give an empty shape.
Shape HalfPlane(Vec2 a, Vec2 b) {
  const float len = Length(b - a);
  if (len <= 0) return {};
  const Vec2 dir = (b - a) / len;
  // Left of a->b on screen (y down) is where Cross(dir, p - a) < 0.
  return Shape([a, dir](Vec2 p) { return Cross(dir, p - a); }, Rect::Everything());
}

// Appends the mirrored points in reverse, so that the outline stays one closed loop fit for
// Polygon. About axis 0, (0, 0), (5, 3), (0, 10) gains only (-5, 3).
std::vector<Vec2> MirroredOutline(const std::vector<Vec2>& rightHalf, float axisX) {
  std::vector<Vec2> out = rightHalf;
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
    const Vec2 m{2 * axisX - it->x, it->y};
    if (std::fabs(it->x - axisX) < 1e-4f) continue;  // points on the axis are not doubled
    out.push_back(m);
  }
  return out;
}

}  // namespace art
