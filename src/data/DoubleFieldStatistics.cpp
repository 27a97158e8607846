// Read-only statistics of 2D data: extremes with their positions, counts and
// sums. Every statistic skips the values that IsValidValue refuses.
#include <cstddef>

#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {

// The first value met row by row that no later one beats (better(v, best)
// true means v replaces best), over the valid pixels of the rectangle whose
// mask bit is clear (every pixel when there is no mask). none when there is
// no such value; the position stays -1 then.
template <class Better>
double Extreme(double* const* rows, int width, const unsigned char* mask, int x0, int y0, int x1,
               int y1, int* px, int* py, double none, Better better) {
  double best = none;
  bool found = false;
  for (int y = y0; y <= y1; ++y) {
    const double* row = rows[y];
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = x0; x <= x1; ++x) {
      const double v = row[x];
      if (!IsValidValue(v)) continue;
      if (mask && GetMaskBit(mask, static_cast<unsigned>(rowStart + x))) continue;
      if (!found || better(v, best)) {
        best = v;
        found = true;
        if (px) *px = x;
        if (py) *py = y;
      }
    }
  }
  return best;
}

bool Smaller(double v, double best) { return v < best; }
bool Greater(double v, double best) { return v > best; }

// The sum of the valid values (of the pixels whose mask bit is clear) in
// row-major order, the first of them starting it; InvalidValuePositive when
// there is none.
double SumOfValid(double* const* rows, int width, const unsigned char* mask, int x0, int y0, int x1,
                  int y1) {
  double sum = InvalidValuePositive;
  bool found = false;
  for (int y = y0; y <= y1; ++y) {
    const double* row = rows[y];
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = x0; x <= x1; ++x) {
      const double v = row[x];
      if (!IsValidValue(v)) continue;
      if (mask && GetMaskBit(mask, static_cast<unsigned>(rowStart + x))) continue;
      sum = found ? sum + v : v;
      found = true;
    }
  }
  return sum;
}

}  // namespace

double DoubleField::GetMinimum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  if (x) *x = -1;
  if (y) *y = -1;
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return InvalidValue;
  return Extreme(rows, width, nullptr, x0, y0, x1, y1, x, y, InvalidValue, Smaller);
}

double DoubleField::GetMinimum(int* x, int* y) const {
  return GetMinimum(0, 0, width - 1, height - 1, x, y);
}

double DoubleField::GetMaximum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  if (x) *x = -1;
  if (y) *y = -1;
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return InvalidValuePositive;
  return Extreme(rows, width, nullptr, x0, y0, x1, y1, x, y, InvalidValuePositive, Greater);
}

double DoubleField::GetMaximum(int* x, int* y) const {
  return GetMaximum(0, 0, width - 1, height - 1, x, y);
}

double DoubleField::GetMinimumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1,
                                       int* x, int* y) const {
  if (x) *x = -1;
  if (y) *y = -1;
  if (IsEmpty() || !MaskCoversField(mask, width, height) || !NormalizeRect(x0, y0, x1, y1))
    return InvalidValue;
  return Extreme(rows, width, mask.Data(), x0, y0, x1, y1, x, y, InvalidValue, Smaller);
}

double DoubleField::GetMaximumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1,
                                       int* x, int* y) const {
  if (x) *x = -1;
  if (y) *y = -1;
  if (IsEmpty() || !MaskCoversField(mask, width, height) || !NormalizeRect(x0, y0, x1, y1))
    return InvalidValuePositive;
  return Extreme(rows, width, mask.Data(), x0, y0, x1, y1, x, y, InvalidValuePositive, Greater);
}

bool DoubleField::HasInvalidValues(int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!IsValidValue(rows[y][x])) return true;
  return false;
}

bool DoubleField::HasInvalidValues() const { return HasInvalidValues(0, 0, width - 1, height - 1); }

int DoubleField::CountValidValues(int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return -1;
  // At most 30000 x 30000 values: the count fits an int.
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (IsValidValue(rows[y][x])) ++count;
  return count;
}

int DoubleField::CountValidValues() const { return CountValidValues(0, 0, width - 1, height - 1); }

double DoubleField::GetSum(int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return InvalidValuePositive;
  return SumOfValid(rows, width, nullptr, x0, y0, x1, y1);
}

double DoubleField::GetSum() const { return GetSum(0, 0, width - 1, height - 1); }

double DoubleField::GetSumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !MaskCoversField(mask, width, height) || !NormalizeRect(x0, y0, x1, y1))
    return InvalidValuePositive;
  return SumOfValid(rows, width, mask.Data(), x0, y0, x1, y1);
}

DoubleArray DoubleField::SumOfColumns() const {
  DoubleArray sums;
  if (IsEmpty() || kind == Kind2DFrequency) return sums;
  sums.Allocate(width, true);
  if (!sums.IsOk()) return sums;
  sums.SetFormat(format.Get());
  sums.SetKind(Kind1DAbelIntegral);
  // Row by row, so that the field is read in memory order.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (IsValidValue(rows[y][x])) sums[x] += rows[y][x];
  return sums;
}

DoubleArray DoubleField::SumOfRows() const {
  DoubleArray sums;
  if (IsEmpty() || kind == Kind2DFrequency) return sums;
  sums.Allocate(height, false);
  if (!sums.IsOk()) return sums;
  sums.SetFormat(format.Get());
  sums.SetKind(Kind1DAbelIntegral);
  for (int y = 0; y < height; ++y) {
    double sum = 0.0;
    for (int x = 0; x < width; ++x)
      if (IsValidValue(rows[y][x])) sum += rows[y][x];
    sums[y] = sum;
  }
  return sums;
}
