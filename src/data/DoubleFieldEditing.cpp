// Editing of 2D data: three-point tilt removal, resizing by integer factors, setting and
// transforming the values of a rectangle, and a row cut out as 1D data.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

// Fits the plane through the values at three points and subtracts it inside the inclusive area
// rectangle of a copy, so this field stays unchanged; frequency data, a point outside the field,
// collinear points, an invalid value at a point or an unusable rectangle give an empty field.
DoubleField DoubleField::RemoveLinearTilt(int x1, int y1, int x2, int y2, int x3, int y3,
                                          int areaX0, int areaY0, int areaX1, int areaY1) const {
  if (IsEmpty() || kind == Kind2DFrequency || !ContainsPoint(x1, y1) || !ContainsPoint(x2, y2) ||
      !ContainsPoint(x3, y3))
    return DoubleField();
  // Twice the signed area of the triangle, exact in 64-bit integers.
  const long long twiceArea =
      static_cast<long long>(x2 - x1) * (y3 - y1) - static_cast<long long>(x3 - x1) * (y2 - y1);
  // Collinear points (zero area) fix no plane, and the divisions below would be by zero.
  if (twiceArea == 0) return DoubleField();
  const double z1 = rows[y1][x1];
  const double z2 = rows[y2][x2];
  const double z3 = rows[y3][x3];
  if (!IsValidValue(z1) || !IsValidValue(z2) || !IsValidValue(z3) ||
      !NormalizeRect(areaX0, areaY0, areaX1, areaY1))
    return DoubleField();

  // The plane p(x, y) = z1 + a (x - x1) + b (y - y1) through the three values.
  const double d21 = z2 - z1;
  const double d31 = z3 - z1;
  const double det = static_cast<double>(twiceArea);
  // Cramer's rule for the slopes. Points (0,0), (1,0), (0,1) with values 1, 3, 4 give twiceArea 1,
  // d21 2, d31 3, so a = 2 and b = 3, and the plane is 3 at (1,0) and 4 at (0,1).
  const double a = (d21 * (y3 - y1) - d31 * (y2 - y1)) / det;
  const double b = (d31 * (x2 - x1) - d21 * (x3 - x1)) / det;

  DoubleField result = Copy();
  if (!result.IsOk()) return result;
  for (int y = areaY0; y <= areaY1; ++y) {
    double* row = result.rows[y];
    // Values outside the area rectangle keep their copied values.
    for (int x = areaX0; x <= areaX1; ++x) row[x] -= z1 + a * (x - x1) + b * (y - y1);
  }
  return result;
}

DoubleField DoubleField::RemoveLinearTilt(int x1, int y1, int x2, int y2, int x3, int y3) const {
  return RemoveLinearTilt(x1, y1, x2, y2, x3, y3, 0, 0, width - 1, height - 1);
}

// A positive factor pair enlarges by repeating each value; a negative pair shrinks by averaging
// blocks; mixed signs or a zero factor are refused.
bool DoubleField::Resize(int factorX, int factorY) {
  if (IsEmpty() || kind == Kind2DFrequency || factorX == 0 || factorY == 0 ||
      (factorX > 0) != (factorY > 0))
    return false;
  // Sizes and factors in 64 bits: a large factor must not wrap the size, and
  // the magnitude of INT_MIN does not fit an int.
  const bool enlarge = factorX > 0;
  const long long fx = std::llabs(static_cast<long long>(factorX));
  const long long fy = std::llabs(static_cast<long long>(factorY));
  // Shrinking truncates: width 10 with factor -3 gives 3, and the tenth column is dropped.
  const long long newWidth = enlarge ? width * fx : width / fx;
  const long long newHeight = enlarge ? height * fy : height / fy;
  if (newWidth > kMaxFieldSide || newHeight > kMaxFieldSide || newWidth < 1 || newHeight < 1) {
    ProtocolPrintf("\nInvalid Dimension Encountered for 2D Data (width = %lld, height = %lld",
                   newWidth, newHeight);
    return false;
  }
  DoubleField resized(static_cast<int>(newWidth), static_cast<int>(newHeight), false);
  if (!resized.IsOk()) return false;
  const int bx = static_cast<int>(fx);
  const int by = static_cast<int>(fy);
  if (enlarge) {
    for (int y = 0; y < resized.height; ++y) {
      // Output row y repeats source row y / by, so each source row appears by times.
      const double* from = rows[y / by];
      double* to = resized.rows[y];
      // Each source value fills bx neighbouring cells of the output row.
      for (int x = 0; x < width; ++x) std::fill_n(to + x * bx, bx, from[x]);
    }
  } else {
    const double blockSize = static_cast<double>(bx) * static_cast<double>(by);
    for (int y = 0; y < resized.height; ++y)
      for (int x = 0; x < resized.width; ++x) {
        double sum = 0.0;
        for (int j = 0; j < by; ++j) {
          const double* row = rows[y * by + j] + x * bx;
          for (int i = 0; i < bx; ++i) sum += row[i];
        }
        // The mean of a bx by by block; rows and columns past the last full block take no part.
        resized.rows[y][x] = sum / blockSize;
      }
  }
  resized.kind = kind;
  // The kind and format go to the new field before TakeFrom hands its contents to this one.
  resized.format = std::move(format);
  TakeFrom(resized);
  return true;
}

// Unlike the other rectangle methods, the rectangle is a corner plus width and height; a min or
// max marker takes the extreme of that rectangle.
bool DoubleField::SetValue(double value, int x, int y, int w, int h) {
  if (IsEmpty() || !ContainsRect(x, y, w, h)) return false;
  if (IsMinMarker(value))
    value = GetMinimum(x, y, x + w - 1, y + h - 1);
  else if (IsMaxMarker(value))
    value = GetMaximum(x, y, x + w - 1, y + h - 1);
  for (int r = y; r < y + h; ++r) std::fill_n(rows[r] + x, w, value);
  return true;
}

// Width and height, not the last indices, because this overload takes sizes.
bool DoubleField::SetValue(double value) { return SetValue(value, 0, 0, width, height); }

bool DoubleField::ApplyFunction(double (*function)(double), int x0, int y0, int x1, int y1) {
  if (!function || IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  for (int y = y0; y <= y1; ++y) {
    double* row = rows[y];
    for (int x = x0; x <= x1; ++x) row[x] = function(row[x]);
  }
  return true;
}

bool DoubleField::ApplyFunction(double (*function)(double)) {
  return ApplyFunction(function, 0, 0, width - 1, height - 1);
}

bool DoubleField::Modulus(int x0, int y0, int x1, int y1) {
  return ApplyFunction([](double v) { return std::fabs(v); }, x0, y0, x1, y1);
}

bool DoubleField::Modulus() { return Modulus(0, 0, width - 1, height - 1); }

// A 1D copy of one row with the field's number format; empty for a row outside the field or when
// memory is short.
DoubleArray DoubleField::GetRowData(int row) const {
  if (IsEmpty() || row < 0 || row >= height) return DoubleArray();
  DoubleArray values(width, false);
  if (!values.IsOk()) return DoubleArray();
  values.SetFormat(format.Get());
  values.SetKind(Kind1DGeneral);
  std::copy_n(rows[row], width, values.Data());
  return values;
}
