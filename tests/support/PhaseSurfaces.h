// Smooth phase surfaces with their wrapped phase, for the tests of the
// unwrapping commands: a tilted plane and a paraboloid, both gentle enough
// (less than pi between neighbours) that every method must give them back
// up to a constant. The wrapped phase is atan2(sin, cos), in [-pi, pi].
#pragma once

#include <cmath>
#include <functional>

#include "data/DoubleField.h"
#include "data/FileTypes.h"

namespace phasetest {

using Surface = std::function<double(int x, int y)>;

// 0.9 x + 0.45 y - 3: many fringes, no residue.
inline Surface TiltedRamp() {
  return [](int x, int y) { return 0.9 * x + 0.45 * y - 3.0; };
}

// 0.02 ((x - 20)^2 + (y - 13)^2): closed fringes around (20, 13), less
// than pi between diagonal neighbours within 64 x 32 pixels.
inline Surface Paraboloid() {
  return [](int x, int y) {
    const double dx = x - 20.0, dy = y - 13.0;
    return 0.02 * (dx * dx + dy * dy);
  };
}

inline DoubleField Sampled(const Surface& surface, int w, int h, std::uint32_t kind) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = surface(x, y);
  f.SetKind(kind);
  return f;
}

inline DoubleField Wrapped(const Surface& surface, int w, int h) {
  return Sampled(
      [&surface](int x, int y) {
        const double v = surface(x, y);
        return std::atan2(std::sin(v), std::cos(v));
      },
      w, h, Kind2DPhaseMod2Pi);
}

// The largest deviation of the field from the surface shifted so that it
// takes the value z at (x0, y0), leaving out a frame of margin pixels;
// invalid values count as infinitely far.
inline double DeviationFromTruth(const DoubleField& field, const Surface& surface, int x0, int y0,
                                 double z, int margin = 0) {
  double worst = 0.0;
  const double offset = z - surface(x0, y0);
  for (int y = margin; y < field.Height() - margin; ++y)
    for (int x = margin; x < field.Width() - margin; ++x) {
      const double d = std::fabs(field[y][x] - (surface(x, y) + offset));
      if (std::isnan(d)) return INFINITY;
      if (d > worst) worst = d;
    }
  return worst;
}

}  // namespace phasetest
