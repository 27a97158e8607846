// The measuring operations of ByteField: histogram, extremes, sums and the
// column and row sums. None of them changes the image.
#include <climits>
#include <cstdint>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/NumericUtils.h"

namespace {

// Sets the optional position outputs.
void StorePosition(int* x, int* y, int px, int py) {
  if (x) *x = px;
  if (y) *y = py;
}

// A mask covers an image when it holds at least the image's mask bytes.
bool CoversImage(const ByteArray& mask, int width, int height) {
  return mask.IsOk() && static_cast<std::size_t>(mask.Length()) >= MaskByteCount(width, height);
}

}  // namespace

DoubleArray ByteField::Histogram(int x0, int y0, int x1, int y1) const {
  DoubleArray histogram;
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return histogram;
  histogram.Allocate(256, true);
  if (!histogram.IsOk()) return histogram;
  histogram.SetKind(Kind1DGeneral);
  std::uint64_t counts[256] = {};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) ++counts[rows[y][x]];
  const double scale = 1.0 / (static_cast<double>(y1 - y0 + 1) * static_cast<double>(x1 - x0 + 1));
  double* h = histogram.Data();
  for (int v = 0; v < 256; ++v) h[v] = static_cast<double>(counts[v]) * scale;
  return histogram;
}

DoubleArray ByteField::Histogram() const { return Histogram(0, 0, width - 1, height - 1); }

namespace {

// One scan for the extreme of a rectangle in row order: `better` decides
// whether a value replaces the one kept (strictly, so ties keep the first);
// `skip` passes over masked pixels. -1 when no pixel was taken.
template <class Better, class Skip>
int ScanExtreme(unsigned char* const* rows, int x0, int y0, int x1, int y1, int* x, int* y,
                Better better, Skip skip) {
  int kept = -1;
  for (int j = y0; j <= y1; ++j) {
    const unsigned char* row = rows[j];
    for (int i = x0; i <= x1; ++i) {
      if (skip(i, j)) continue;
      if (kept < 0 || better(row[i], kept)) {
        kept = row[i];
        StorePosition(x, y, i, j);
      }
    }
  }
  return kept;
}

bool Smaller(int v, int kept) { return v < kept; }
bool Larger(int v, int kept) { return v > kept; }

// The extreme as the members answer it, over the pixels whose mask bit is
// clear when a mask is given: -1 (and the position -1) for an empty image, a
// mask that does not cover it or a rectangle outside it.
template <class Better>
int Extreme(const ByteField& image, unsigned char* const* rows, const ByteArray* mask, int x0,
            int y0, int x1, int y1, int* x, int* y, Better better) {
  StorePosition(x, y, -1, -1);
  if (image.IsEmpty() || (mask && !CoversImage(*mask, image.Width(), image.Height())) ||
      !image.NormalizeRect(x0, y0, x1, y1))
    return -1;
  if (!mask) return ScanExtreme(rows, x0, y0, x1, y1, x, y, better, [](int, int) { return false; });
  const unsigned char* bits = mask->Data();
  const int w = image.Width();
  return ScanExtreme(rows, x0, y0, x1, y1, x, y, better, [&](int i, int j) {
    return GetMaskBit(bits, static_cast<unsigned>(j * w + i));
  });
}

// The column or row sums of an image: n values of 1D data; not OK when
// memory is short.
DoubleArray NewSums(int n) {
  DoubleArray sums;
  sums.Allocate(n, false);
  if (sums.IsOk()) sums.SetKind(Kind1DAbelIntegral);
  return sums;
}

}  // namespace

int ByteField::GetMinimum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  return Extreme(*this, rows, nullptr, x0, y0, x1, y1, x, y, Smaller);
}

int ByteField::GetMaximum(int x0, int y0, int x1, int y1, int* x, int* y) const {
  return Extreme(*this, rows, nullptr, x0, y0, x1, y1, x, y, Larger);
}

int ByteField::GetMinimum(int* x, int* y) const {
  return GetMinimum(0, 0, width - 1, height - 1, x, y);
}

int ByteField::GetMaximum(int* x, int* y) const {
  return GetMaximum(0, 0, width - 1, height - 1, x, y);
}

int ByteField::GetMinimumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x,
                                  int* y) const {
  return Extreme(*this, rows, &mask, x0, y0, x1, y1, x, y, Smaller);
}

int ByteField::GetMaximumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x,
                                  int* y) const {
  return Extreme(*this, rows, &mask, x0, y0, x1, y1, x, y, Larger);
}

// The sums are kept in 64 bits: 30000 x 30000 pixels of 255 need 38 bits.
long long ByteField::GetSum(int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return -1;
  long long sum = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) sum += rows[y][x];
  return sum;
}

long long ByteField::GetSum() const { return GetSum(0, 0, width - 1, height - 1); }

long long ByteField::GetSumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1) const {
  if (IsEmpty() || !CoversImage(mask, width, height) || !NormalizeRect(x0, y0, x1, y1)) return -1;
  const unsigned char* bits = mask.Data();
  long long sum = 0;
  bool any = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (GetMaskBit(bits, static_cast<unsigned>(y * width + x))) continue;
      sum += rows[y][x];
      any = true;
    }
  }
  return any ? sum : -1;
}

DoubleArray ByteField::SumOfColumns() const {
  if (IsEmpty()) return DoubleArray();
  DoubleArray sums = NewSums(width);
  if (!sums.IsOk()) return sums;
  double* out = sums.Data();
  for (int x = 0; x < width; ++x) {
    long long sum = 0;
    for (int y = 0; y < height; ++y) sum += rows[y][x];
    out[x] = static_cast<double>(sum);
  }
  return sums;
}

DoubleArray ByteField::SumOfRows() const {
  if (IsEmpty()) return DoubleArray();
  DoubleArray sums = NewSums(height);
  if (!sums.IsOk()) return sums;
  double* out = sums.Data();
  for (int y = 0; y < height; ++y) {
    long long sum = 0;
    for (int x = 0; x < width; ++x) sum += rows[y][x];
    out[y] = static_cast<double>(sum);
  }
  return sums;
}
