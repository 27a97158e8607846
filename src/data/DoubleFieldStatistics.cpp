// Read-only statistics of 2D data: extremes with their positions, counts and
// sums. Every statistic skips the values that IsValidValue refuses.
#include <cstddef>

#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {

// Calls visit(v, x, y) for the valid values of the rectangle row by row,
// passing over the pixels whose mask bit is set (none when there is no mask).
template <class Visit>
void ForEachCounted(double* const* rows, int width, const unsigned char* mask, int x0, int y0,
                    int x1, int y1, Visit visit) {
  for (int y = y0; y <= y1; ++y) {
    const double* row = rows[y];
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = x0; x <= x1; ++x) {
      const double v = row[x];
      if (!IsValidValue(v)) continue;
      if (mask && GetMaskBit(mask, static_cast<unsigned>(rowStart + x))) continue;
      visit(v, x, y);
    }
  }
}

// The checks of every statistic of a rectangle: a field with values, a mask
// (when given) that covers it, and a rectangle that lies in it.
bool Measurable(const DoubleField& field, const ByteArray* mask, int& x0, int& y0, int& x1,
                int& y1) {
  return !field.IsEmpty() && (!mask || MaskCoversField(*mask, field.Width(), field.Height())) &&
         field.NormalizeRect(x0, y0, x1, y1);
}

// The first value met row by row that no later one beats (better(v, best)
// true means v replaces best), over the valid pixels of the rectangle whose
// mask bit is clear (every pixel when there is no mask). none when there is
// no such value or the rectangle cannot be measured; the position stays -1
// then.
template <class Better>
double Extreme(const DoubleField& field, double* const* rows, const ByteArray* mask, int x0, int y0,
               int x1, int y1, int* px, int* py, double none, Better better) {
  if (px) *px = -1;
  if (py) *py = -1;
  if (!Measurable(field, mask, x0, y0, x1, y1)) return none;
  double best = none;
  bool found = false;
  ForEachCounted(rows, field.Width(), mask ? mask->Data() : nullptr, x0, y0, x1, y1,
                 [&](double v, int x, int y) {
                   if (!found || better(v, best)) {
                     best = v;
                     found = true;
                     if (px) *px = x;
                     if (py) *py = y;
                   }
                 });
  return best;
}

bool Smaller(double v, double best) { return v < best; }
bool Greater(double v, double best) { return v > best; }

// The sum of the valid values (of the pixels whose mask bit is clear) in
// row-major order, the first of them starting it; InvalidValuePositive when
// there is none or the rectangle cannot be measured.
double SumOfValid(const DoubleField& field, double* const* rows, const ByteArray* mask, int x0,
                  int y0, int x1, int y1) {
  if (!Measurable(field, mask, x0, y0, x1, y1)) return InvalidValuePositive;
  double sum = InvalidValuePositive;
  bool found = false;
  ForEachCounted(rows, field.Width(), mask ? mask->Data() : nullptr, x0, y0, x1, y1,
                 [&](double v, int, int) {
                   sum = found ? sum + v : v;
                   found = true;
                 });
  return sum;
}

// The column or row sums of a field: n values (cleared when asked) of 1D
// data in the field's number format; not OK when memory is short.
DoubleArray NewSums(int n, bool clear, const char* format) {
  DoubleArray sums;
  sums.Allocate(n, clear);
  if (!sums.IsOk()) return sums;
  sums.SetFormat(format);
  sums.SetKind(Kind1DAbelIntegral);
  return sums;
}

}  // namespace

double DoubleField::GetMinimum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  return Extreme(*this, rows, nullptr, x0, y0, x1, y1, x, y, InvalidValue, Smaller);
}

double DoubleField::GetMinimum(int* x, int* y) const {
  return GetMinimum(0, 0, width - 1, height - 1, x, y);
}

double DoubleField::GetMaximum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  return Extreme(*this, rows, nullptr, x0, y0, x1, y1, x, y, InvalidValuePositive, Greater);
}

double DoubleField::GetMaximum(int* x, int* y) const {
  return GetMaximum(0, 0, width - 1, height - 1, x, y);
}

double DoubleField::GetMinimumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1,
                                       int* x, int* y) const {
  return Extreme(*this, rows, &mask, x0, y0, x1, y1, x, y, InvalidValue, Smaller);
}

double DoubleField::GetMaximumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1,
                                       int* x, int* y) const {
  return Extreme(*this, rows, &mask, x0, y0, x1, y1, x, y, InvalidValuePositive, Greater);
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
  return SumOfValid(*this, rows, nullptr, x0, y0, x1, y1);
}

double DoubleField::GetSum() const { return GetSum(0, 0, width - 1, height - 1); }

double DoubleField::GetSumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1) const {
  return SumOfValid(*this, rows, &mask, x0, y0, x1, y1);
}

DoubleArray DoubleField::SumOfColumns() const {
  if (IsEmpty() || kind == Kind2DFrequency) return DoubleArray();
  DoubleArray sums = NewSums(width, true, format.Get());
  if (!sums.IsOk()) return sums;
  // Row by row, so that the field is read in memory order.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (IsValidValue(rows[y][x])) sums[x] += rows[y][x];
  return sums;
}

DoubleArray DoubleField::SumOfRows() const {
  if (IsEmpty() || kind == Kind2DFrequency) return DoubleArray();
  DoubleArray sums = NewSums(height, false, format.Get());
  if (!sums.IsOk()) return sums;
  for (int y = 0; y < height; ++y) {
    double sum = 0.0;
    for (int x = 0; x < width; ++x)
      if (IsValidValue(rows[y][x])) sum += rows[y][x];
    sums[y] = sum;
  }
  return sums;
}
