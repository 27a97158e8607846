// Display images and greyscale images of 2D data. A display image maps a
// range of values onto the 252 ramp indices and marks what lies outside the
// range or is invalid with the special indices; a greyscale image maps a
// range onto 0..255 without special indices.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"

namespace {
constexpr int kRampSteps = 252;  // ramp indices 0..251
constexpr int kGreySteps = 256;  // grey values 0..255

// A linear map of [low, high) onto [0, steps): trunc((v - low) * steps /
// (high - low)). A range too wide for a double (from near -DBL_MAX to near
// DBL_MAX) is measured in halves, so that the scale stays finite.
class LinearRamp {
 public:
  LinearRamp(double low, double high, int steps) : low_(low), steps_(steps) {
    const double range = high - low;
    halved_ = !std::isfinite(range);
    scale_ = halved_ ? steps / (0.5 * high - 0.5 * low) : steps / range;
  }
  // The index of a value with low <= v < high. The product is tested in
  // double before it becomes an integer: rounding can carry a value just
  // below high up to steps, and an unusable scale gives no number at all.
  int Index(double v) const {
    const double t = halved_ ? (0.5 * v - 0.5 * low_) * scale_ : (v - low_) * scale_;
    if (!(t > 0.0)) return 0;  // also NaN
    if (t >= steps_ - 1) return steps_ - 1;
    return static_cast<int>(t);
  }

 private:
  double low_;
  double scale_;
  int steps_;
  bool halved_;
};

// The byte trunc(v) mod 256 (in 0..255 also for negative v) of a finite value;
// computed in double, so that no value is out of range for the conversion.
unsigned char ByteOfTruncated(double v) {
  double r = std::fmod(std::trunc(v), 256.0);
  if (r < 0.0) r += 256.0;
  return static_cast<unsigned char>(r);
}

void FillImage(ByteField& image, unsigned char value) {
  std::memset(image[0], value,
              static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()));
}

// The compressing display functions: mode 1 sign(v) ln(1 + |v|), mode 2
// sign(v) |v|^0.25, any other mode 0.
double DisplayFunction(int mode, double v) {
  const double a = std::fabs(v);
  double f;
  if (mode == 1)
    f = std::log1p(a);
  else if (mode == 2)
    f = std::sqrt(std::sqrt(a));
  else
    return 0.0;
  return v < 0.0 ? -f : f;
}

}  // namespace

ByteField DoubleField::ToDisplayImage(double low, double high) const {
  ByteField image;
  if (IsEmpty()) return image;
  const bool modulo2Pi = kind == Kind2DPhaseMod2Pi;
  if (IsMinMarker(low)) low = GetMinimum();
  if (IsMaxMarker(high)) high = GetMaximum();
  if (IsInfinite(low)) low = modulo2Pi ? -kPi : GetMinimum();
  if (IsInfinite(high)) high = modulo2Pi ? kPi : GetMaximum();
  image.Allocate(width, height, false);
  if (!image.IsOk()) return image;
  if (!IsValidValue(low) || !IsValidValue(high)) {
    FillImage(image, DisplayInvalid);
    return image;
  }
  if (high < low) {
    low = GetMinimum();
    high = GetMaximum();
    // A field without valid values has no range to fall back to.
    if (!IsValidValue(low)) {
      FillImage(image, DisplayInvalid);
      return image;
    }
  }
  if (high == low) {
    unsigned char t = ByteOfTruncated(low);
    if (t > DisplayRampTop) t = 126;
    FillImage(image, t);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (!IsValidValue(rows[y][x])) image[y][x] = DisplayInvalid;
    return image;
  }
  const double limit = modulo2Pi ? kPi : DBL_MAX;
  const double upper = high < limit ? high : limit;
  const double lower = low > -limit ? low : -limit;
  const LinearRamp ramp(low, high, kRampSteps);
  for (int y = 0; y < height; ++y) {
    const double* in = rows[y];
    unsigned char* out = image[y];
    for (int x = 0; x < width; ++x) {
      const double v = in[x];
      if (!IsValidValue(v))
        out[x] = DisplayInvalid;
      else if (v > upper)
        out[x] = DisplayAboveRange;
      else if (v < lower)
        out[x] = DisplayBelowRange;
      else if (v == high)
        out[x] = DisplayRampTop;
      else
        out[x] = static_cast<unsigned char>(ramp.Index(v));
    }
  }
  return image;
}

void DoubleField::GetDisplayFunctionRange(int mode, double* min, double* max) const {
  double lo = InvalidValue;
  double hi = InvalidValuePositive;
  if (!IsEmpty()) {
    lo = DBL_MAX;
    hi = -DBL_MAX;
    const int cx = width / 2;
    const int cy = height / 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double v = rows[y][x];
        if (!IsValidValue(v) || (x == cx && y == cy)) continue;
        const double f = DisplayFunction(mode, v);
        if (f < lo) lo = f;
        if (f > hi) hi = f;
      }
  }
  if (min) *min = lo;
  if (max) *max = hi;
}

ByteField DoubleField::ToDisplayImageWithFunction(int mode) const {
  if (IsEmpty() || kind == Kind2DFrequency) return ByteField();
  if (mode != 1 && mode != 2)
    return ToDisplayImage(-std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity());
  ByteField image(width, height, true);
  if (!image.IsOk()) return image;
  double min, max;
  GetDisplayFunctionRange(mode, &min, &max);
  if (min == max) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image[y][x] = IsValidValue(rows[y][x]) ? 126 : DisplayInvalid;
    return image;
  }
  const LinearRamp ramp(min, max, kRampSteps);
  for (int y = 0; y < height; ++y) {
    const double* in = rows[y];
    unsigned char* out = image[y];
    for (int x = 0; x < width; ++x) {
      if (!IsValidValue(in[x])) {
        out[x] = DisplayInvalid;
        continue;
      }
      const double f = DisplayFunction(mode, in[x]);
      if (f < min)
        out[x] = DisplayBelowRange;
      else if (f > max)
        out[x] = DisplayAboveRange;
      else if (f == max)
        out[x] = DisplayRampTop;
      else
        out[x] = static_cast<unsigned char>(ramp.Index(f));
    }
  }
  return image;
}

ByteField DoubleField::MakeDisplayImage(int mode, double low, double high, int option) const {
  if (kind == Kind2DFrequency) return FrequencyDataToImage(mode, option);
  if (mode == 0) return ToDisplayImage(low, high);
  return ToDisplayImageWithFunction(mode);
}

ByteField DoubleField::ConvertToImage(double low, double high) const {
  ByteField image;
  if (IsEmpty()) return image;
  const double m = GetMinimum();
  const double M = GetMaximum();
  if (IsMinMaxMarker(low)) low = m;
  if (IsMinMaxMarker(high)) high = M;
  image.Allocate(width, height, false);
  if (!image.IsOk()) return image;
  if (!IsValidValue(low) || !IsValidValue(high)) {
    FillImage(image, 0);
    return image;
  }
  if (high < low) {
    low = m;
    high = M;
    // A field without valid values has no range to fall back to.
    if (!IsValidValue(low)) {
      FillImage(image, 0);
      return image;
    }
  }
  if (high == low) {
    FillImage(image, ByteOfTruncated(low));
    return image;
  }
  const LinearRamp ramp(low, high, kGreySteps);
  for (int y = 0; y < height; ++y) {
    const double* in = rows[y];
    unsigned char* out = image[y];
    for (int x = 0; x < width; ++x) {
      const double v = in[x];
      if (!IsValidValue(v) || v <= low)
        out[x] = 0;
      else if (v >= high)
        out[x] = 255;
      else
        out[x] = static_cast<unsigned char>(ramp.Index(v));
    }
  }
  return image;
}
