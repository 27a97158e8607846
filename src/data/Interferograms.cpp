// Fringe images from continuous phase, and the re-wrapping of continuous
// phase relative to a reference pixel. (The fringes of wrapped phase come
// from the phase kernels: src/phase/UnwrapOrders.cpp.)
#include <cmath>
#include <cstddef>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {
}  // namespace

ByteField DoubleField::InterferogramFromPhase(unsigned char invalidGrey,
                                              ByteArray& invalidMask) const {
  ByteField image;
  // Only continuous phase (Kind2DPhase) gives fringes; any other kind returns an empty image.
  if (!IsOk() || kind != Kind2DPhase) return image;
  image.Allocate(width, height, false);
  if (!image.IsOk()) return image;
  const std::size_t bytes = MaskByteCount(width, height);
  // The mask starts zeroed, so only invalid pixels get their bit set.
  invalidMask.Allocate(static_cast<int>(bytes), true);
  if (!invalidMask.IsOk()) {
    // The image is emptied too, so the two outputs fail together.
    image.Reset();
    return image;
  }
  unsigned char* bits = invalidMask.Data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double p = rows[y][x];
      if (!IsValidValue(p)) {
        image[y][x] = invalidGrey;
        SetMaskBit(bits, static_cast<unsigned>(static_cast<std::size_t>(y) * width + x));
      } else {
        // Maps cos in [-1, 1] to grey with rounding: cos 1 gives 255, cos 0 gives 128, and cos -1
        // gives 0.
        const int grey = static_cast<int>(127.5 * (std::cos(p) + 1.0) + 0.5);
        image[y][x] = static_cast<unsigned char>(grey);
      }
    }
  }
  return image;
}

DoubleField DoubleField::Mod2PiFromPhase(int x, int y) const {
  DoubleField result;
  // The reference pixel must lie inside the field and hold a valid value.
  if (!IsOk() || kind != Kind2DPhase || !ContainsPoint(x, y) || !IsValidValue(rows[y][x]))
    return result;
  const double reference = rows[y][x];
  result.Allocate(width, height, false);
  if (!result.IsOk()) return result;
  result.SetFormat(format.Get());
  result.kind = Kind2DPhaseMod2Pi;
  for (int yy = 0; yy < height; ++yy) {
    const double* in = rows[yy];
    double* out = result.rows[yy];
    for (int xx = 0; xx < width; ++xx) {
      const double v = in[xx];
      if (!IsValidValue(v)) {
        // Invalid values are copied through unchanged.
        out[xx] = v;
        continue;
      }
      // fmod removes whole turns exactly and works for any magnitude of d.
      const double d = (v - kPi) - reference;
      const double e = std::fmod(d, kTwoPi);
      out[xx] = d > 0 ? e - kPi : e + kPi;
    }
  }
  return result;
}
