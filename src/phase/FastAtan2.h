// A quadrant-correct arc tangent of y/x written so that the compiler can
// vectorise it: no branches, no table look-ups, only basic IEEE operations
// whose results do not depend on the vector width. It stays within 2 ulp of
// the C library's atan2 (1 ulp over every argument the tests try) and gives
// atan2's results for signed zeros, infinities and NaNs ((0, 0) gives 0,
// (+0, -0) gives pi).
//
// Method: with num = min(|x|, |y|) and den = max(|x|, |y|) the angle
// atan(num/den) lies in [0, pi/4]. It is split as atan(c) + atan(z) with a
// breakpoint c of 0, 1/4, 1/2 or 1 and z = (num - c*den) / (den + c*num);
// the breakpoints are chosen so that num - c*den is exact (the two terms lie
// within a factor of two) and |z| <= 3/16, where an odd polynomial of degree
// 17 (fitted by Chebyshev interpolation in 60-digit arithmetic, relative
// error below 1e-18) gives atan(z). The quadrant is then folded in as
// A + s*(atan(c) + atan(z)) with A in {0, pi/2, pi} and s = +-1; A and
// atan(c) are carried as two doubles each so that only the last addition
// rounds at the result's scale.
#pragma once

#include <cmath>

namespace fast_atan2 {

// True when the larger magnitude lies outside the range that Core handles
// exactly as designed: NaN, infinities, above 2^1021 (den + c*num could
// overflow) or below 2^-1000 but not zero (c*num could become subnormal).
// Those rare arguments go to the C library.
inline bool NeedsLibrary(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double num = ay > ax ? ax : ay;
  const double den = ay > ax ? ay : ax;
  return !(num <= den) | !(den <= 0x1p1021) | ((den < 0x1p-1000) & (den != 0.0));
}

// The arc tangent for arguments that NeedsLibrary accepts; both zero gives
// a zero of the sign of y, or pi of that sign when x is -0.
inline double Core(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const bool swap = ay > ax;
  const double num = swap ? ax : ay;
  const double den0 = swap ? ay : ax;
  const double den = den0 == 0.0 ? 1.0 : den0;  // (0, 0): the ratio is 0

  // Breakpoint c and atan(c) as a pair of doubles.
  const bool r1 = num >= 0.1875 * den;
  const bool r2 = num >= 0.375 * den;
  const bool r3 = num >= 0.6875 * den;
  const double c = r3 ? 1.0 : (r2 ? 0.5 : (r1 ? 0.25 : 0.0));
  const double cHi =
      r3 ? 0x1.921fb54442d18p-1 : (r2 ? 0x1.dac670561bb4fp-2 : (r1 ? 0x1.f5b75f92c80ddp-3 : 0.0));
  const double cLo = r3 ? 0x1.1a62633145c07p-55
                        : (r2 ? 0x1.a2b7f222f65e2p-56 : (r1 ? 0x1.8ab6e3cf7afbdp-57 : 0.0));

  // atan(z) = z + z*w*p(w), w = z^2, p evaluated by Estrin's scheme.
  const double z = (num - c * den) / (den + c * num);
  const double w = z * z;
  const double w2 = w * w;
  const double w4 = w2 * w2;
  const double p01 = -0.3333333333333333 + 0.19999999999998797 * w;
  const double p23 = -0.14285714284993845 + 0.1111111094678497 * w;
  const double p45 = -0.09090890654311436 + 0.07691181399642104 * w;
  const double p67 = -0.06628351151867144 + 0.05194921354183573 * w;
  const double p = (p01 + w2 * p23) + w4 * (p45 + w2 * p67);
  const double correction = (z * w) * p;

  // Quadrant: A + s*(atan(c) + atan(z)), the sign of y applied last.
  const bool negative = std::copysign(1.0, x) < 0.0;  // also for x = -0
  const double s = (swap != negative) ? -1.0 : 1.0;
  const double aHi = swap ? 0x1.921fb54442d18p+0 : (negative ? 0x1.921fb54442d18p+1 : 0.0);
  const double aLo = swap ? 0x1.1a62633145c07p-54 : (negative ? 0x1.1a62633145c07p-53 : 0.0);
  const double sHi = s * cHi;
  const double hi = aHi + sHi;
  const double hiError = sHi - (hi - aHi);  // exact: |aHi| >= |sHi| or aHi = 0
  const double tail = ((hiError + (aLo + s * cLo)) + s * correction) + s * z;
  return std::copysign(hi + tail, y);
}

}  // namespace fast_atan2

// The arc tangent of y/x in -pi..pi, within 2 ulp of std::atan2.
inline double FastAtan2(double y, double x) {
  return fast_atan2::NeedsLibrary(y, x) ? std::atan2(y, x) : fast_atan2::Core(y, x);
}

// out[i] = FastAtan2(y[i], x[i]) for i < n, vectorised; the arrays must not
// overlap (out may not be y or x).
void FastAtan2Row(const double* y, const double* x, double* out, int n);
