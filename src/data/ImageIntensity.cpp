// The grey-level operations of images: brightness, contrast, equalisation,
// remapping, inversion, differences, squares, conversion to 2D data and
// window functions. Level maps are built once as a 256-entry table and then
// applied pixel by pixel.
#include "data/ImageIntensity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/IntField.h"
#include "data/MathConstants.h"
#include "data/Palette.h"

namespace {
using GreyTable = std::array<unsigned char, 256>;

GreyTable IdentityTable() {
  GreyTable t;
  for (int v = 0; v < 256; ++v) t[v] = static_cast<unsigned char>(v);
  return t;
}

// An OK image and a rectangle put in order that lies inside it.
bool AcceptRect(const ByteField& image, int& x0, int& y0, int& x1, int& y1) {
  return image.IsOk() && image.NormalizeRect(x0, y0, x1, y1);
}

void ApplyTable(unsigned char* const* rows, int x0, int y0, int x1, int y1, const GreyTable& t) {
  for (int y = y0; y <= y1; ++y) {
    unsigned char* row = rows[y];
    for (int x = x0; x <= x1; ++x) row[x] = t[row[x]];
  }
}

// The number of pixels of each level in the rectangle. Shares compared as
// counts stay exact, where a running sum of relative frequencies may fall
// short of 1 and move the top level or the last interval.
std::array<std::uint64_t, 256> CountLevels(unsigned char* const* rows, int x0, int y0, int x1,
                                           int y1) {
  std::array<std::uint64_t, 256> counts{};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) ++counts[rows[y][x]];
  return counts;
}

std::uint64_t PixelCount(int x0, int y0, int x1, int y1) {
  return static_cast<std::uint64_t>(x1 - x0 + 1) * static_cast<std::uint64_t>(y1 - y0 + 1);
}

// A grey value truncated toward zero and limited to 0..255; NaN gives 0.
// The range is tested in double so that no conversion is undefined.
unsigned char SaturatedGrey(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<unsigned char>(v);
}

// Products of window factors and grey levels are a few roundings away from
// their exact values; one that is an integer in exact arithmetic (a Hann
// weight of 1/2 on an even level comes out as 0.49999999999999994 * 38)
// must not be truncated to the level below. The guard lies far above those
// rounding errors (below 1e-12 for values up to 255 * 9) and far below
// anything a grey level can resolve.
constexpr double kTruncationGuard = 1e-9;

}  // namespace

DoubleArray WindowFunctionFactors(int type, int n) {
  DoubleArray f;
  if (type < 1 || type > 3 || n < 1) return f;
  f.Allocate(n, false);
  if (!f.IsOk()) return f;
  double* w = f.Data();
  if (n <= 2) {
    // The limits of the textbook windows: the single sample of n = 1 is the
    // centre, both samples of n = 2 are ends.
    std::fill_n(w, n, n == 1 ? 1.0 : 0.0);
    return f;
  }
  const double c = (n - 1) / 2;
  for (int i = 0; i < n; ++i) {
    if (type == 1) {
      w[i] = std::fabs((1.0 - std::cos(2.0 * kPi * i / (n - 1))) * 0.5);
    } else {
      const double u = (i - c) / c;
      w[i] = type == 2 ? std::fabs(1.0 - std::fabs(u)) : std::fabs(1.0 - u * u);
    }
  }
  return f;
}

// --- Brightness and contrast ----------------------------------------------------

bool ByteField::Brightness(int offset, int x0, int y0, int x1, int y1) {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return false;
  GreyTable t;
  for (int v = 0; v < 256; ++v)
    t[v] = static_cast<unsigned char>(std::clamp(static_cast<long long>(offset) + v, 0LL, 255LL));
  ApplyTable(rows, x0, y0, x1, y1, t);
  return true;
}

bool ByteField::Brightness(int offset) { return Brightness(offset, 0, 0, width - 1, height - 1); }

bool ByteField::Contrast(int low, int high, int x0, int y0, int x1, int y1) {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return false;
  Palette ramp = DefaultGreyPalette();
  ramp.SetContrastRange(low, high);  // leaves the identity for a refused range
  GreyTable t;
  std::memcpy(t.data(), ramp.red, 256);
  ApplyTable(rows, x0, y0, x1, y1, t);
  return true;
}

bool ByteField::Contrast(int low, int high) {
  return Contrast(low, high, 0, 0, width - 1, height - 1);
}

bool ByteField::ContrastThreshold(double threshold, int x0, int y0, int x1, int y1) {
  if (std::signbit(threshold) || !(threshold <= 1.0)) return false;
  if (!AcceptRect(*this, x0, y0, x1, y1)) return false;
  const DoubleArray share = Histogram(x0, y0, x1, y1);
  if (!share.IsOk()) return false;
  int low = 0;
  while (low < 256 && !(share[low] >= threshold)) ++low;
  if (low == 256) return false;
  int high = low;
  for (int v = 255; v > low; --v)
    if (share[v] >= threshold) {
      high = v;
      break;
    }
  return Contrast(low, high, x0, y0, x1, y1);
}

bool ByteField::ContrastThreshold(double threshold) {
  return ContrastThreshold(threshold, 0, 0, width - 1, height - 1);
}

ByteField ByteField::ContrastIntervals(int intervals, int x0, int y0, int x1, int y1) const {
  ByteField result;
  if (intervals < 1 || !AcceptRect(*this, x0, y0, x1, y1)) return result;
  result = Copy();
  if (!result.IsOk()) return result;
  // A run holds its share 1/intervals once count * intervals >= pixels.
  const auto counts = CountLevels(rows, x0, y0, x1, y1);
  const std::uint64_t pixels = PixelCount(x0, y0, x1, y1);
  GreyTable t = IdentityTable();
  for (int s = 0; s <= 255;) {
    std::uint64_t inRun = 0;
    int e = s;
    do {
      inRun += counts[e++];
    } while (inRun * static_cast<std::uint64_t>(intervals) < pixels && e <= 255);
    for (int v = s; v < e; ++v) t[v] = static_cast<unsigned char>((s + e) / 2);
    s = e;
  }
  ApplyTable(result.rows, x0, y0, x1, y1, t);
  return result;
}

ByteField ByteField::ContrastIntervals(int intervals) const {
  return ContrastIntervals(intervals, 0, 0, width - 1, height - 1);
}

bool ByteField::HistogramEquivalisation(int x0, int y0, int x1, int y1) {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return false;
  const auto counts = CountLevels(rows, x0, y0, x1, y1);
  const std::uint64_t pixels = PixelCount(x0, y0, x1, y1);
  GreyTable t;
  std::uint64_t atOrBelow = 0;
  for (int v = 0; v < 256; ++v) {
    atOrBelow += counts[v];
    t[v] = static_cast<unsigned char>(255 * atOrBelow / pixels);
  }
  ApplyTable(rows, x0, y0, x1, y1, t);
  return true;
}

bool ByteField::HistogramEquivalisation() {
  return HistogramEquivalisation(0, 0, width - 1, height - 1);
}

ByteField ByteField::RemapIntensity(unsigned char newMin, unsigned char newMax, int x0, int y0,
                                    int x1, int y1) const {
  ByteField result;
  if (!AcceptRect(*this, x0, y0, x1, y1)) return result;
  result = Copy();
  if (!result.IsOk()) return result;
  if (newMin > newMax) std::swap(newMin, newMax);
  const int lo = GetMinimum(nullptr, nullptr);
  const int hi = GetMaximum(nullptr, nullptr);
  if (newMin == newMax || lo == hi) {
    std::memset(result.rows[0], newMin,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return result;
  }
  // Only the levels lo..hi occur in the image; the others keep themselves.
  GreyTable t = IdentityTable();
  for (int v = lo; v <= hi; ++v)
    t[v] = static_cast<unsigned char>((newMin * (hi - lo) + (v - lo) * (newMax - newMin)) /
                                      (hi - lo));
  ApplyTable(result.rows, x0, y0, x1, y1, t);
  return result;
}

ByteField ByteField::RemapIntensity(unsigned char newMin, unsigned char newMax) const {
  return RemapIntensity(newMin, newMax, 0, 0, width - 1, height - 1);
}

bool ByteField::InvertIntensity(int x0, int y0, int x1, int y1) {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return false;
  GreyTable t;
  for (int v = 0; v < 256; ++v) t[v] = static_cast<unsigned char>(255 - v);
  ApplyTable(rows, x0, y0, x1, y1, t);
  return true;
}

bool ByteField::InvertIntensity() { return InvertIntensity(0, 0, width - 1, height - 1); }

// --- Differences, squares and 2D data ------------------------------------------------

bool ByteField::SubtractAbsolute(const ByteField& other) {
  if (IsEmpty() || other.IsEmpty() || width != other.width || height != other.height)
    return false;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  unsigned char* a = rows[0];
  const unsigned char* b = other.rows[0];
  for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<unsigned char>(std::abs(a[i] - b[i]));
  return true;
}

DoubleField ByteField::ConvertTo2DData() const {
  DoubleField data;
  if (!IsOk()) return data;
  data.Allocate(width, height, false);
  if (!data.IsOk()) return data;
  data.SetKind(Kind2DGeneral);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) data[y][x] = rows[y][x];
  return data;
}

DoubleField ByteField::SquareIntensity(int x0, int y0, int x1, int y1) const {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return DoubleField();
  DoubleField data = ConvertTo2DData();
  if (!data.IsOk()) return data;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) data[y][x] *= data[y][x];  // exact up to 65025
  return data;
}

DoubleField ByteField::SquareIntensity() const {
  return SquareIntensity(0, 0, width - 1, height - 1);
}

IntField ByteField::SquareIntensityToIntField(int x0, int y0, int x1, int y1) const {
  if (!AcceptRect(*this, x0, y0, x1, y1)) return IntField();
  IntField squares(width, height, true, 0);
  if (!squares.IsOk()) return squares;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) squares[y][x] = rows[y][x] * rows[y][x];
  return squares;
}

IntField ByteField::SquareIntensityToIntField() const {
  return SquareIntensityToIntField(0, 0, width - 1, height - 1);
}

// --- Window functions ------------------------------------------------------------

bool ByteField::ApplyWindowFunction(int type) {
  if (IsEmpty()) return false;
  const DoubleArray columnFactors = WindowFunctionFactors(type, width);
  const DoubleArray rowFactors = WindowFunctionFactors(type, height);
  if (!columnFactors.IsOk() || !rowFactors.IsOk()) return false;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = rows[y];
    const double fy = rowFactors[y];
    // The parabola of an even side of 4 or 6 exceeds 1: limited, not wrapped.
    for (int x = 0; x < width; ++x)
      row[x] = SaturatedGrey(fy * row[x] * columnFactors[x] + kTruncationGuard);
  }
  return true;
}
