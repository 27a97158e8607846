// Arithmetic of 2D data: constants over a rectangle, value-by-value
// combination of two fields, the pixels of an image added, and the numerical
// derivatives. Modulo 2 pi data keep their range under the addition of a
// constant and the subtraction of another modulo 2 pi field.
#include <cmath>

#include "data/Derivatives.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"

namespace {
double ReduceOnce(double s) {
  if (s > kPi) return s - kTwoPi;
  if (s < -kPi) return s + kTwoPi;
  return s;
}

bool InRange(double v) { return v >= -kPi && v <= kPi; }

// A finite sum brought into [-pi, pi]: by one step of 2 pi where that is
// enough, else by the exact remainder to the nearest multiple of 2 pi.
double ReduceIntoRange(double s) {
  const double once = ReduceOnce(s);
  return InRange(once) ? once : std::remainder(s, kTwoPi);
}

// A modulo 2 pi value v plus the constant c, whose exact remainder to 2 pi
// is reduced. Where one step of 2 pi brings v + c into range that result is
// kept, so that those sums keep the bits they have always had. Otherwise
// the plain sum may have lost v to the size of c (v + 1e17 is the same
// number for every phase): v plus the reduced constant, rounded once and
// brought into range, is right to rounding for a constant of any size.
// Infinities and NaN stay what they are.
double AddModulo2Pi(double v, double c, double reduced) {
  const double once = ReduceOnce(v + c);
  if (InRange(once) || !std::isfinite(v)) return once;
  return ReduceIntoRange(v + reduced);
}

// The result of a derivative: a general field of the source's size and
// number format, its values still to be written; empty when memory is short.
DoubleField DerivativeField(const DoubleField& source) {
  DoubleField d;
  d.Allocate(source.Width(), source.Height(), false);
  if (!d.IsOk()) return DoubleField();
  d.SetFormat(source.GetFormat());
  d.SetKind(Kind2DGeneral);
  return d;
}

// Resolves a marker to the rectangle's minimum or maximum; false when the
// constant is no valid value (NaN, an infinity, a denormal: it would make
// the values invalid) or a marker finds no valid value to stand for.
bool ResolveConstant(const DoubleField& field, double& value, int x0, int y0, int x1, int y1) {
  if (IsMinMarker(value))
    value = field.GetMinimum(x0, y0, x1, y1);
  else if (IsMaxMarker(value))
    value = field.GetMaximum(x0, y0, x1, y1);
  return IsValidValue(value) != 0;
}

}  // namespace

bool DoubleField::AddConstant(double value, int x0, int y0, int x1, int y1) {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  if (!ResolveConstant(*this, value, x0, y0, x1, y1)) return false;
  if (kind == Kind2DPhaseMod2Pi) {
    const double reduced = std::remainder(value, kTwoPi);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) rows[y][x] = AddModulo2Pi(rows[y][x], value, reduced);
    return true;
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) rows[y][x] += value;
  return true;
}

bool DoubleField::AddConstant(double value) {
  return AddConstant(value, 0, 0, width - 1, height - 1);
}

bool DoubleField::MultiplyByConstant(double value, int x0, int y0, int x1, int y1) {
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  if (!ResolveConstant(*this, value, x0, y0, x1, y1)) return false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) rows[y][x] *= value;
  return true;
}

bool DoubleField::MultiplyByConstant(double value) {
  return MultiplyByConstant(value, 0, 0, width - 1, height - 1);
}

namespace {

// Applies v = op(v, o) to every value of a with o the value of b at the same
// position; false when a field is empty or the sizes differ.
template <class Op>
bool Combine(DoubleField& a, const DoubleField& b, Op op) {
  if (a.IsEmpty() || b.IsEmpty() || a.Width() != b.Width() || a.Height() != b.Height())
    return false;
  for (int y = 0; y < a.Height(); ++y) {
    double* row = a[y];
    const double* other = b[y];
    for (int x = 0; x < a.Width(); ++x) row[x] = op(row[x], other[x]);
  }
  return true;
}

}  // namespace

bool DoubleField::Add(const DoubleField& other) {
  return Combine(*this, other, [](double v, double o) { return v + o; });
}

bool DoubleField::Subtract(const DoubleField& other) {
  if (kind == Kind2DPhaseMod2Pi && other.kind == Kind2DPhaseMod2Pi)
    return Combine(*this, other, [](double v, double o) { return ReduceOnce(v - o); });
  return Combine(*this, other, [](double v, double o) { return v - o; });
}

bool DoubleField::Multiply(const DoubleField& other) {
  return Combine(*this, other, [](double v, double o) { return v * o; });
}

bool DoubleField::Divide(const DoubleField& other) {
  return Combine(*this, other, [](double v, double o) { return v / o; });
}

bool DoubleField::AddImage(const ByteField& image) {
  if (IsEmpty() || !image.IsOk() || image.Width() != width || image.Height() != height)
    return false;
  for (int y = 0; y < height; ++y) {
    const unsigned char* pixels = image[y];
    for (int x = 0; x < width; ++x) rows[y][x] += pixels[x];
  }
  return true;
}

DoubleField DoubleField::DifferentiateX() const {
  if (IsEmpty() || kind == Kind2DFrequency || width < 3) return DoubleField();
  DoubleField d = DerivativeField(*this);
  if (!d.IsOk()) return d;
  for (int y = 0; y < height; ++y) DifferentiateRow(rows[y], width, d.rows[y]);
  return d;
}

DoubleField DoubleField::DifferentiateY() const {
  if (IsEmpty() || kind == Kind2DFrequency || height < 3) return DoubleField();
  DoubleField d = DerivativeField(*this);
  if (!d.IsOk()) return d;
  const int last = height - 1;
  // Row by row, so that the field is read in memory order.
  for (int x = 0; x < width; ++x)
    d.rows[0][x] = FirstDerivative(rows[0][x], rows[1][x], rows[2][x]);
  for (int y = 1; y < last; ++y)
    for (int x = 0; x < width; ++x)
      d.rows[y][x] = InteriorDerivative(rows[y - 1][x], rows[y][x], rows[y + 1][x]);
  for (int x = 0; x < width; ++x)
    d.rows[last][x] = LastDerivative(rows[last - 2][x], rows[last - 1][x], rows[last][x]);
  return d;
}
