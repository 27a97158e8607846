// Image rescaling by nearest-pixel or bilinear sampling, and the two fields
// of an interlaced camera frame.
#include "phase/Rescale.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "data/Bases.h"
#include "data/ByteField.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"

namespace {

bool SideOk(int n) { return n >= 1 && n <= kMaxFieldSide; }

bool FactorOk(double f) { return IsValidValue(f) && f > 0.0; }

// trunc(side * factor + 0.5) when that lies in 1..30000, else 0. Computed in
// double first, so that no absurd factor reaches an integer conversion.
int NewSide(int side, double factor) {
  const double n = std::trunc(side * factor + 0.5);
  return n >= 1.0 && n <= kMaxFieldSide ? static_cast<int>(n) : 0;
}

// The source position of a destination index: the whole source pixel (kept
// inside the source) and the fraction beyond it.
struct Sample {
  int index;
  double fraction;
};

Sample SourcePosition(int destination, double factor, int sourceSide) {
  const double p = destination / factor;
  int i = static_cast<int>(p);  // p >= 0 and below sourceSide: truncation
  if (i > sourceSide - 1) i = sourceSide - 1;
  return {i, p - i};
}

// Every other row of the image from row first on; empty when there is none.
ByteField EveryOtherRow(const ByteField& image, int first) {
  if (image.IsEmpty()) return ByteField();
  const int n = (image.Height() - first + 1) / 2;
  if (n < 1) return ByteField();
  ByteField field(image.Width(), n, false);
  if (field.IsEmpty()) return field;
  for (int i = 0; i < n; ++i)
    std::memcpy(field[i], image[first + 2 * i], static_cast<std::size_t>(image.Width()));
  return field;
}

}  // namespace

unsigned char** RescaleImage(unsigned char** source, int* width, int* height, double fx, double fy,
                             bool interpolate) {
  if (!source || !width || !height || !SideOk(*width) || !SideOk(*height) || !FactorOk(fx) ||
      !FactorOk(fy))
    return nullptr;
  const int w = *width;
  const int h = *height;
  const int newW = NewSide(w, fx);
  const int newH = NewSide(h, fy);
  if (newW == 0 || newH == 0) return nullptr;

  std::unique_ptr<Sample[]> columns(new (std::nothrow) Sample[static_cast<std::size_t>(newW)]);
  if (!columns) return nullptr;
  for (int c = 0; c < newW; ++c) columns[c] = SourcePosition(c, fx, w);
  unsigned char** dest;
  if (!tMatrix(&dest, newW, newH)) return nullptr;

  for (int r = 0; r < newH; ++r) {
    const Sample row = SourcePosition(r, fy, h);
    const unsigned char* s0 = source[row.index];
    const unsigned char* s1 = row.index + 1 < h ? source[row.index + 1] : s0;
    const double dy = row.fraction;
    unsigned char* out = dest[r];
    for (int c = 0; c < newW; ++c) {
      const int sx = columns[c].index;
      if (!interpolate) {
        out[c] = s0[sx];
        continue;
      }
      const double dx = columns[c].fraction;
      const double a = s0[sx];
      double b = a;
      double d = a;
      double e = a;
      if (sx + 1 < w && row.index + 1 < h) {
        b = s0[sx + 1];
        d = s1[sx];
        e = s1[sx + 1];
      }
      const double top = a + (b - a) * dx;
      const double bottom = d + dx * (e - d);
      out[c] = static_cast<unsigned char>((bottom - top) * dy + 0.5 + top);
    }
  }
  *width = newW;
  *height = newH;
  return dest;
}

ByteField ByteField::Rescale(double fx, double fy, bool interpolate) const {
  if (IsEmpty() || !FactorOk(fx) || !FactorOk(fy)) return ByteField();
  int w = width;
  int h = height;
  unsigned char** scaled = RescaleImage(rows, &w, &h, fx, fy, interpolate);
  ByteField result(scaled, w, h);
  if (result.IsOk()) result.SetFormat(format.Get());
  return result;
}

ByteField ByteField::Rescale(int newWidth, int newHeight, bool interpolate) const {
  if (IsEmpty() || newWidth < 1 || newHeight < 1) return ByteField();
  return Rescale(static_cast<double>(newWidth) / width, static_cast<double>(newHeight) / height,
                 interpolate);
}

ByteField ByteField::ExtractInterlaceField1() const { return EveryOtherRow(*this, 0); }

ByteField ByteField::ExtractInterlaceField2() const { return EveryOtherRow(*this, 1); }
