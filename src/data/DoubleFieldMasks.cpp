// 2D data and bit masks: masks derived from the values, values written
// through masks, areas copied from other fields, rows set from 1D data and
// the non-finite values replaced.
#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <iterator>

#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {
// MaskLength gives the mask size for width x height pixels; it is narrowed to int for the
// ByteArray constructor.
ByteArray ClearMask(int width, int height) {
  return ByteArray(static_cast<int>(MaskLength(width, height)), true);
}

// Row-major bit index, computed in size_t: for example x 3, y 2 and width 10 give 2 * 10 + 3 = 23.
std::size_t PixelIndex(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x);
}

// A mask of a width x height field with the bits set of the rectangle's
// pixels whose value marked(v) accepts; empty when memory is short.
template <class Marked>
ByteArray MaskWhere(double* const* rows, int width, int height, int x0, int y0, int x1, int y1,
                    Marked marked) {
  // The mask spans the whole field even when only a rectangle is tested, so its bit indices match
  // the field's pixels and the rectangle's offset needs no translation.
  ByteArray mask = ClearMask(width, height);
  // A failed allocation goes back unchanged, so callers see it through IsOk.
  if (!mask.IsOk()) return mask;
  unsigned char* bits = mask.Data();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (marked(rows[y][x])) SetMaskBit(bits, static_cast<unsigned>(PixelIndex(x, y, width)));
  return mask;
}

}  // namespace

// Marker bounds become the rectangle's own minimum or maximum. An infinite bound leaves that side
// open: ±DBL_MAX in general, ±kPi for modulo-2-pi phase. A NaN bound, whether given or obtained,
// yields an empty mask. Bounds given in either order work: low 5 and high 2 test [2, 5]. With
// inside false, the bits of valid values outside the closed interval are set. Invalid values stay
// unset either way.
ByteArray DoubleField::MaskInterval(int x0, int y0, int x1, int y1, double low, double high,
                                    bool inside) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return ByteArray();
  const bool modulo2Pi = kind == Kind2DPhaseMod2Pi;
  if (IsMinMaxMarker(low))
    low = GetMinimum(x0, y0, x1, y1);
  else if (IsInfinite(low))
    low = modulo2Pi ? -kPi : -DBL_MAX;
  if (IsMinMaxMarker(high))
    high = GetMaximum(x0, y0, x1, y1);
  else if (IsInfinite(high))
    high = modulo2Pi ? kPi : DBL_MAX;
  if (IsNaN(low) || IsNaN(high)) return ByteArray();
  if (high < low) std::swap(low, high);

  return MaskWhere(rows, width, height, x0, y0, x1, y1,
                   [&](double v) { return IsValidValue(v) && (low <= v && v <= high) == inside; });
}

// Whole-field form: the rectangle is (0, 0) to (width - 1, height - 1).
ByteArray DoubleField::MaskInterval(double low, double high, bool inside) const {
  return MaskInterval(0, 0, width - 1, height - 1, low, high, inside);
}

ByteArray DoubleField::MaskInvalidValues(int x0, int y0, int x1, int y1, bool plusInfinity,
                                         bool minusInfinity, bool notANumber) const {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return ByteArray();
  return MaskWhere(rows, width, height, x0, y0, x1, y1, [&](double v) {
    // IsInfinite is read by its sign: above 0 for plus infinity, below 0 for minus infinity. With
    // all three flags false, no bit is set.
    const int infinite = IsInfinite(v);
    return (plusInfinity && infinite > 0) || (minusInfinity && infinite < 0) ||
           (notANumber && IsNaN(v));
  });
}

ByteArray DoubleField::MaskInvalidValues(bool plusInfinity, bool minusInfinity,
                                         bool notANumber) const {
  return MaskInvalidValues(0, 0, width - 1, height - 1, plusInfinity, minusInfinity, notANumber);
}

// The mask must cover the whole field. A min or max marker is resolved once, over the whole field,
// before any pixel is written, so the replacement value does not change while the loop runs.
bool DoubleField::SubstituteMaskedValues(const ByteArray& mask, double value) {
  if (IsEmpty() || !MaskCoversField(mask, width, height)) return false;
  if (IsMinMarker(value))
    value = GetMinimum();
  else if (IsMaxMarker(value))
    value = GetMaximum();
  const unsigned char* bits = mask.Data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetMaskBit(bits, static_cast<unsigned>(PixelIndex(x, y, width)))) rows[y][x] = value;
  return true;
}

// Only the destination's corner must lie inside this field, while the source rectangle must fit
// fully in the source. The copy is clipped at the right and bottom edges: with width 100, destX 90
// and w 20, cw is 10.
bool DoubleField::InsertArea(const DoubleField& source, int destX, int destY, int srcX, int srcY,
                             int w, int h) {
  if (IsEmpty() || source.IsEmpty() || !ContainsPoint(destX, destY) ||
      !source.ContainsRect(srcX, srcY, w, h))
    return false;
  if (&source == this) {
    // Source and destination may overlap: copy from a snapshot.
    const DoubleField snapshot = Copy();
    // The snapshot is a different object, so the recursive call copies directly. A failed copy
    // makes the insert fail.
    return snapshot.IsOk() && InsertArea(snapshot, destX, destY, srcX, srcY, w, h);
  }
  const int cw = std::min(w, width - destX);
  const int ch = std::min(h, height - destY);
  for (int r = 0; r < ch; ++r)
    std::copy_n(source.rows[srcY + r] + srcX, cw, rows[destY + r] + destX);
  return true;
}

// The mask is in source coordinates and must cover the source field. Mode 0 copies the pixels
// whose bit is set, mode 1 those whose bit is clear. Any other mode changes nothing but still
// answers true.
bool DoubleField::InsertAreaMasked(const DoubleField& source, int destX, int destY, int srcX,
                                   int srcY, int w, int h, const ByteArray& mask, char mode) {
  if (IsEmpty() || source.IsEmpty() || !ContainsPoint(destX, destY) ||
      !source.ContainsRect(srcX, srcY, w, h) || !MaskCoversField(mask, source.width, source.height))
    return false;
  if (mode != 0 && mode != 1) return true;
  if (&source == this) {
    const DoubleField snapshot = Copy();
    return snapshot.IsOk() &&
           InsertAreaMasked(snapshot, destX, destY, srcX, srcY, w, h, mask, mode);
  }
  const int cw = std::min(w, width - destX);
  const int ch = std::min(h, height - destY);
  const bool copySet = mode == 0;
  const unsigned char* bits = mask.Data();
  for (int r = 0; r < ch; ++r) {
    const double* from = source.rows[srcY + r] + srcX;
    double* to = rows[destY + r] + destX;
    // The bit index comes from the source position, so the mask follows the source pixels, not the
    // destination ones.
    const std::size_t rowStart = PixelIndex(srcX, srcY + r, source.width);
    for (int c = 0; c < cw; ++c)
      if (GetMaskBit(bits, static_cast<unsigned>(rowStart + c)) == copySet) to[c] = from[c];
  }
  return true;
}

bool DoubleField::SetRow(const DoubleArray& values, int row) {
  if (IsEmpty() || values.IsEmpty() || row < 0 || row >= height) return false;
  // Copies min(width, length) values: a shorter array leaves the rest of the row as it was, and a
  // longer one is cut off.
  std::copy_n(values.Data(), std::min(width, values.Length()), rows[row]);
  return true;
}

bool DoubleField::SubstituteInvalidValues(double forPlusInfinity, double forMinusInfinity,
                                          double forNaN, int x0, int y0, int x1, int y1) {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  // Pointers to the parameters let one loop replace the markers in place.
  double* const replacements[] = {&forPlusInfinity, &forMinusInfinity, &forNaN};
  const bool wantMin = std::any_of(std::begin(replacements), std::end(replacements),
                                   [](const double* v) { return IsMinMarker(*v); });
  const bool wantMax = std::any_of(std::begin(replacements), std::end(replacements),
                                   [](const double* v) { return IsMaxMarker(*v); });
  // Minimum and maximum are computed only when a marker asks for them, and from the rectangle
  // before any value in it is replaced.
  const double minimum = wantMin ? GetMinimum(x0, y0, x1, y1) : 0.0;
  const double maximum = wantMax ? GetMaximum(x0, y0, x1, y1) : 0.0;
  for (double* v : replacements) {
    if (IsMinMarker(*v))
      *v = minimum;
    else if (IsMaxMarker(*v))
      *v = maximum;
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double& v = rows[y][x];
      // NaN is tested before infinity, and valid values are left alone.
      if (IsNaN(v))
        v = forNaN;
      else if (IsInfinite(v) > 0)
        v = forPlusInfinity;
      else if (IsInfinite(v) < 0)
        v = forMinusInfinity;
    }
  return true;
}

bool DoubleField::SubstituteInvalidValues(double forPlusInfinity, double forMinusInfinity,
                                          double forNaN) {
  return SubstituteInvalidValues(forPlusInfinity, forMinusInfinity, forNaN, 0, 0, width - 1,
                                 height - 1);
}

// With no format text set, the default "%.6g" is returned.
const char* DoubleField::GetFormat() const { return format.IsEmptyText() ? "%.6g" : format.Get(); }
