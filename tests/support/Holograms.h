// Synthetic holograms of point sources with the known place of their
// reconstruction, and the brightest pixel of a reconstructed intensity.
#pragma once

#include <cmath>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "phase/Fresnel.h"

namespace hologramtest {

// The in-line hologram |R + O|^2 of a plane reference wave R = 1 and the
// spherical wave O = 0.5 exp(i k r) of a point at (xo, yo) from the top-left
// pixel, a distance d in front of the camera, recorded in 8 bits.
inline ByteField PointSourceHologram(int w, int h, const FresnelParameters& p, double xo,
                                     double yo, double d) {
  const double k = 2 * 3.141592653589793 / p.Lambda;
  ByteField image(w, h, false);
  for (int iy = 0; iy < h; ++iy)
    for (int ix = 0; ix < w; ++ix) {
      const double dx = ix * p.DetectDX - xo, dy = iy * p.DetectDY - yo;
      const double phase = k * std::sqrt(dx * dx + dy * dy + d * d);
      const double re = 1 + 0.5 * std::cos(phase), im = 0.5 * std::sin(phase);
      image[iy][ix] = static_cast<unsigned char>(std::lround(100 * (re * re + im * im)));
    }
  return image;
}

struct Peak {
  int x = -1, y = -1;
  double value = 0;
};

// The first brightest value met row by row.
inline Peak Brightest(const DoubleField& intensity) {
  Peak p;
  for (int y = 0; y < intensity.Height(); ++y)
    for (int x = 0; x < intensity.Width(); ++x)
      if (intensity[y][x] > p.value) p = {x, y, intensity[y][x]};
  return p;
}

}  // namespace hologramtest
