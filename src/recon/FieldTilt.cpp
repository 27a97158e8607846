// The tilt of 2D data fitted by least squares through the pixels of a mask
// and removed: the DoubleField method that needs the fit library.
#include <cstddef>
#include <memory>
#include <new>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "recon/FitLibrary.h"

// Fits the plane Z = a + b X + c Y by least squares to every masked pixel with a valid value
// anywhere in the field, but subtracts it only inside the area rectangle; pixels outside the area
// keep their copied values. Any failure sets status and returns an empty field.
DoubleField DoubleField::RemoveFittedLinearTilt(const ByteArray& mask, int areaX0, int areaY0,
                                                int areaX1, int areaY1, int* status) const {
  int ignored;
  // A null status is allowed: the codes then go to a local that nobody reads.
  int& st = status ? *status : ignored;
  st = TiltFitOk;
  if (IsEmpty() || kind == Kind2DFrequency || !MaskCoversField(mask, width, height)) {
    st = TiltFitUnusableInput;
    return DoubleField();
  }
  // The subtraction loop uses the corners as NormalizeRect leaves them; a false return refuses the
  // area.
  if (!NormalizeRect(areaX0, areaY0, areaX1, areaY1)) {
    st = TiltFitBadArea;
    return DoubleField();
  }
  // The set bits bound the number of points from above, so they size the arrays; pixels with
  // invalid values can still leave fewer than three.
  const long long masked = mask.CountSetBits(0, 0, width - 1, height - 1, width, height);
  if (masked < 3) {
    ProtocolPrintf("\nPlanar Regression failed: Less than 3 pixels masked");
    st = TiltFitTooFewMasked;
    return DoubleField();
  }

  // The masked pixels of the WHOLE field with valid values, row by row.
  const std::size_t capacity = static_cast<std::size_t>(masked);
  std::unique_ptr<double[]> xs(new (std::nothrow) double[capacity]);
  std::unique_ptr<double[]> ys(new (std::nothrow) double[capacity]);
  std::unique_ptr<double[]> zs(new (std::nothrow) double[capacity]);
  if (!xs || !ys || !zs) {
    st = TiltFitNoMemory;
    return DoubleField();
  }
  int n = 0;
  // The first three points are kept only for the collinearity test below, which runs when exactly
  // three are left.
  int px[3] = {0, 0, 0};
  int py[3] = {0, 0, 0};
  const unsigned char* bits = mask.Data();
  for (int y = 0; y < height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (!GetMaskBit(bits, static_cast<unsigned>(rowStart + x)) || !IsValidValue(rows[y][x]))
        continue;
      if (n < 3) {
        px[n] = x;
        py[n] = y;
      }
      xs[n] = x;
      ys[n] = y;
      zs[n] = rows[y][x];
      ++n;
    }
  }
  if (n < 3) {
    ProtocolPrintf("\nPlanar Regression failed: Less than 3 valid pixels masked");
    st = TiltFitTooFewValid;
    return DoubleField();
  }
  // A zero cross product of p1 - p0 and p2 - p0 means one line: (0,0), (1,1), (2,2) gives 2 * 1 ==
  // 1 * 2. The products are taken in long long so that large coordinates cannot overflow.
  if (n == 3 && static_cast<long long>(py[2] - py[0]) * (px[1] - px[0]) ==
                    static_cast<long long>(py[1] - py[0]) * (px[2] - px[0])) {
    ProtocolPrintf("\nPlanar Regression failed: The 3 masked pixels are on a line");
    st = TiltFitCollinear;
    return DoubleField();
  }

  double a, b, c;
  FitPlane(n, xs.get(), ys.get(), zs.get(), &a, &b, &c);
  // FitPlane leaves all three values invalid when the points fix no plane, for example more than
  // three points on one line.
  if (!IsValidValue(a) || !IsValidValue(b) || !IsValidValue(c)) {
    ProtocolPrintf("\n Invalid pixel selection - plane could not be calculated.");
    st = TiltFitNoPlane;
    return DoubleField();
  }
  DoubleField result = Copy();
  if (!result.IsOk()) {
    st = TiltFitNoMemory;
    return result;
  }
  ProtocolPrintf("\nPlanar Regression from %d Points: Z =  %g + %g X + %g Y", n, a, b, c);
  for (int y = areaY0; y <= areaY1; ++y) {
    double* row = result.rows[y];
    for (int x = areaX0; x <= areaX1; ++x) row[x] = row[x] - c * y - (b * x + a);
  }
  return result;
}

// The area is the whole field.
DoubleField DoubleField::RemoveFittedLinearTilt(const ByteArray& mask, int* status) const {
  return RemoveFittedLinearTilt(mask, 0, 0, width - 1, height - 1, status);
}
