// The step function: fringe orders applied to wrapped phase, and the
// fringe image computed back from wrapped phase (with the DoubleField method
// that draws it).
#include <cmath>
#include <cstddef>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "phase/Unwrap.h"

namespace {
}  // namespace

// Each pixel is handled on its own, so the result does not depend on the scan order. The caller
// owns the returned matrix.
double** ApplyFringeOrders(double* const* phase, unsigned char* const* orders, int width,
                           int height) {
  // Missing rows are refused before anything is allocated.
  if (!phase || !orders) return nullptr;
  double** out;
  if (!tMatrix(&out, width, height)) return nullptr;
  for (int y = 0; y < height; ++y) {
    const double* p = phase[y];
    const unsigned char* o = orders[y];
    double* r = out[y];
    for (int x = 0; x < width; ++x) {
      if (o[x] == kNoOrder || o[x] == kInvalidOrder)
        r[x] = InvalidValue;
      else
        r[x] = (2.0 * o[x] - 254.0) * kPi + p[x];
    }
  }
  return out;
}

unsigned char** InterferogramFromPhase(double* const* phase, int width, int height,
                                       unsigned char low, unsigned char high, double /*unused*/,
                                       double offsetDegrees) {
  if (!phase || low >= high) return nullptr;
  unsigned char** out;
  if (!tMatrix(&out, width, height)) return nullptr;
  // Degrees to radians (pi / 180): an offset of 90 turns sin into cos.
  const double offset = offsetDegrees * 0.017453292519943295;
  // With low 20 and high 220 the mean is 120 and the amplitude 100, so sin = 1 gives 220 and sin =
  // -1 gives 20.
  const double mean = (low + high) * 0.5;
  const double amplitude = (high - low) * 0.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double p = phase[y][x];
      // sin lies in [-1, 1], so the grey stays within low..high.
      out[y][x] = IsValidValue(p)
                      ? static_cast<unsigned char>(static_cast<int>(mean + amplitude *
                                                                    std::sin(p + offset)))
                      : 0;
    }
  }
  return out;
}

DoubleField DoubleField::UnwrapWithStepFunction(const ByteField& orders) const {
  DoubleField result;
  // A refused input returns the default-constructed field, whose IsOk can be tested by the caller.
  if (!IsOk() || kind != Kind2DPhaseMod2Pi || !orders.IsOk() || orders.Width() != width ||
      orders.Height() != height)
    return result;
  double** unwrapped = ApplyFringeOrders(rows, orders.Rows(), width, height);
  result.Adopt(unwrapped, width, height);
  // Format and kind are only set on a field that adopted a matrix.
  if (!result.IsOk()) return result;
  result.SetFormat(format.Get());
  // The result is continuous phase, so it is no longer accepted by the wrapped-phase methods.
  result.kind = Kind2DPhase;
  return result;
}

ByteField DoubleField::InterferogramFromMod2Pi(int low, int high, double unused,
                                               double offsetDegrees) const {
  ByteField result;
  // The bounds are checked as ints before they are narrowed, so 300 cannot wrap to 44. The ignored
  // argument must still be a valid value.
  if (!IsOk() || kind != Kind2DPhaseMod2Pi || !IsValidValue(unused) ||
      !IsValidValue(offsetDegrees) || low < 0 || low >= high || high > 255)
    return result;
  unsigned char** fringes =
      ::InterferogramFromPhase(rows, width, height, static_cast<unsigned char>(low),
                               static_cast<unsigned char>(high), unused, offsetDegrees);
  result.Adopt(fringes, width, height);
  return result;
}
