// Phase maps with known answers for the unwrapping tests: smooth surfaces
// and their wrapped forms.
#pragma once

#include <cmath>
#include <functional>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"

namespace phasefixtures {

using fieldtest::ClearMask;
using fieldtest::MaskBit;
using Surface = std::function<double(int x, int y)>;

// The distance of two phases on the circle, in 0..pi.
inline double AngleBetween(double a, double b) { return std::fabs(std::remainder(a - b, kTwoPi)); }

inline DoubleField Sample(const Surface& f, int w, int h, std::uint32_t kind = 0x848) {
  DoubleField field(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field[y][x] = f(x, y);
  field.SetKind(kind);
  return field;
}

// The surface wrapped into [-pi, pi), as phase modulo 2 pi.
inline DoubleField Wrapped(const Surface& f, int w, int h) {
  return Sample(
      [&](int x, int y) {
        const double v = f(x, y);
        return v - kTwoPi * std::floor((v + kPi) / kTwoPi);
      },
      w, h, 0x1048);
}

// A plane whose steps along rows, columns and diagonals stay below pi.
inline Surface TiltedPlane() {
  return [](int x, int y) { return 0.9 * x + 0.6 * y + 0.3; };
}

// A paraboloid about (cx, cy) whose neighbouring steps stay below pi/2 on
// a field of up to 64 x 64.
inline Surface Paraboloid(double cx, double cy) {
  return [=](int x, int y) {
    const double dx = x - cx;
    const double dy = y - cy;
    return 0.012 * (dx * dx + dy * dy) - 2.0;
  };
}

inline void MaskRect(ByteArray& mask, int w, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
}

}  // namespace phasefixtures
