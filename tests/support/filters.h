#pragma once
// Filters the sound tests and the sound report measure through.
#include <cmath>
#include <vector>

namespace test_support {

// Butterworth, fourth order, as two biquads (RBJ cookbook forms).
inline std::vector<float> Butterworth4(std::vector<float> s, int rate, double hz, bool high) {
  constexpr double kPi = 3.141592653589793;
  for (double q : {0.5411961, 1.3065630}) {
    const double w = 2 * kPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double b0 = (high ? (1 + c) : (1 - c)) / 2 / a0, b1 = (high ? -(1 + c) : (1 - c)) / a0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& x : s) {
      const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      x = float(y);
    }
  }
  return s;
}

inline double Energy(const std::vector<float>& s) {
  double e = 0;
  for (float x : s) e += double(x) * x;
  return e;
}

}  // namespace test_support
