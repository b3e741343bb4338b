#pragma once
// Shapes as signed distance functions: negative inside, positive outside, in pixels. The
// painter turns the distance into anti-aliased coverage, so every shape, its outline, its glow
// and any combination of them are drawn by the same code.
#include <functional>
#include <memory>
#include <vector>

#include "art/geometry.h"

namespace art {

class Shape {
 public:
  using Distance = std::function<float(Vec2)>;

  Shape() = default;  // the empty shape: nothing is inside
  // `bounds` must hold every point where the distance is <= 0. `exact` promises a true
  // (1-Lipschitz, unit-gradient) distance near the edge; otherwise the painter corrects it
  // by its gradient before anti-aliasing.
  Shape(Distance distance, Rect bounds, bool exact = true);

  float DistanceAt(Vec2 p) const { return fn_ ? (*fn_)(p) : kFar; }
  bool Contains(Vec2 p) const { return DistanceAt(p) <= 0; }
  const Rect& Bounds() const { return bounds_; }
  bool Empty() const { return !fn_ || bounds_.Empty(); }
  bool Exact() const { return exact_; }

  Shape Transformed(const Affine& m) const;
  Shape Moved(Vec2 by) const;
  Shape Rotated(float angle, Vec2 pivot) const;
  Shape Scaled(float s, Vec2 pivot) const;
  Shape MirroredX(float axisX) const;  // reflected across the vertical line x = axisX

  // The band of `width` centred on the edge: a stroke.
  Shape Outline(float width) const;
  // Offset outwards by r (rounding corners), inwards when r < 0.
  Shape Grown(float r) const;

  Shape operator|(const Shape& o) const;  // union
  Shape operator&(const Shape& o) const;  // intersection
  Shape operator-(const Shape& o) const;  // this minus o
  // Union with a fillet of radius k where the two meet.
  Shape SmoothUnion(const Shape& o, float k) const;

  // The same shape with its distance sampled once on a pixel grid (nodes at pixel centres)
  // over its bounds plus `margin`, and read back bilinearly: a complex shape (a many-sided
  // polygon, a deep union) that is painted several times is then cheap to query. Outside the
  // grid the original distance is used.
  Shape Baked(float margin = 8) const;

  static constexpr float kFar = 1e9f;

 private:
  std::shared_ptr<const Distance> fn_;
  Rect bounds_;
  bool exact_ = true;
};

Shape Circle(Vec2 center, float radius);
Shape Ellipse(Vec2 center, float rx, float ry);
// Annulus whose mid-line has `radius`.
Shape Ring(Vec2 center, float radius, float thickness);
Shape RoundRect(const Rect& box, float radius);
inline Shape Box(const Rect& box) { return RoundRect(box, 0); }
// Any simple or self-intersecting polygon, filled by the even-odd rule (concave is fine).
Shape Polygon(std::vector<Vec2> points);
// A thick line with round ends.
Shape Capsule(Vec2 a, Vec2 b, float width);
// A thick line with flat ends.
Shape Line(Vec2 a, Vec2 b, float width);
// Tapering segment: radius ra at a, rb at b (exhaust flames, feathers, tails).
Shape Taper(Vec2 a, Vec2 b, float ra, float rb);
// `points`-pointed star; rotation 0 puts a point straight up.
Shape Star(Vec2 center, int points, float outer, float inner, float rotation = 0);
// Regular n-gon; rotation 0 puts a corner straight up.
Shape RegularPolygon(Vec2 center, int sides, float radius, float rotation = 0);
// Angles in radians, 0 pointing right, growing clockwise on screen; sweeping from `from` to `to`.
// A stroke along a circle with round ends.
Shape Arc(Vec2 center, float radius, float thickness, float from, float to);
// A filled sector.
Shape Pie(Vec2 center, float radius, float from, float to);
// A heart centred on `center`, `size` wide.
Shape Heart(Vec2 center, float size);
// Everything on the left of the directed line through a towards b (y down: "left" on screen
// when a->b points up). Useful to cut shapes in half.
Shape HalfPlane(Vec2 a, Vec2 b);

// A closed outline from its right half: points from top to bottom right of the axis, mirrored
// to the left, so symmetric hulls need only half their points.
std::vector<Vec2> MirroredOutline(const std::vector<Vec2>& rightHalf, float axisX);

}  // namespace art
