/*
 * Computes the line integral of a square block of cells along one ray. CellExit moves a point to
 * the first side of a box it meets, and the ray walk uses it to find where the ray enters the
 * square. RayIntegral checks its arguments, then walks the crossed rows, adding value times length
 * into a RaySum and listing each cell in the work rows.
 */
#include "phase/RayIntegral.h"

#include <cmath>
#include <limits>

using ray_detail::DirectionSign;

double CellExit(double* x, double* y, double dx, double dy, double bx, double by, double wx,
                double wy) {
  const int signX = DirectionSign(dx);
  const int signY = DirectionSign(dy);
  const double x0 = *x;
  const double y0 = *y;
  const double targetX = signX > 0 ? bx + wx : bx;
  const double targetY = signY > 0 ? by + wy : by;
  const double tx = signX == 0 ? 0.0 : targetX - x0;
  const double ty = signY == 0 ? 0.0 : targetY - y0;
  if (signX == 0) {
    *y += ty;
  } else if (signY == 0) {
    *x += tx;
  } else {
    // A point already on a side that it runs along (0 / -0) never leaves
    // through that side.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double rx = tx / dx;
    double ry = ty / dy;
    if (std::isnan(rx)) rx = kNever;
    if (std::isnan(ry)) ry = kNever;
    // The side with the smaller distance is met first; on a tie x is set exactly, e.g. from (0,0)
    // along (1,1) in [-0.5,0.5]^2 both give 0.5, the point lands on the corner (0.5,0.5) and 0.707
    // is returned.
    if (rx > ry) {
      *x += ry * dx;
      *y = targetY;
    } else {
      *y += rx * dy;
      *x = targetX;
    }
  }
  const double ddx = *x - x0;
  const double ddy = *y - y0;
  return std::sqrt(ddx * ddx + ddy * ddy);
}

double RayIntegral(double* const* m, int M, int K, double theta, double p, double* const* work,
                   int* last) {
  if (last) *last = -1;
  // The negated test on |p| also refuses a NaN p, and any M below K other than -1 is refused.
  const bool refused = !m || !work || !last || K < 0 || (M != -1 && M < K) ||
                       !std::isfinite(theta) || !(std::fabs(p) <= K);
  if (refused) {
    if (work && work[0]) work[0][0] = kRayListEnd;
    return std::numeric_limits<double>::quiet_NaN();
  }
  const int centre = M == -1 ? K : M;
  double* const rowX = work[0];
  double* const rowY = work[1];
  double* const length = work[2];
  RaySum sum;
  int n = 0;
  WalkRayRows(K, theta, p,
              [&](int, int xa, int ya, double la, int xb, int yb, double lb, bool split) {
                // B is read even when the row has one cell, since its coordinates stay inside the
                // square; KeepIf then drops its term, whatever value m holds there.
                const double a = la * m[centre + xa][centre + ya];
                const double b = lb * m[centre + xb][centre + yb];
                sum.Add(a + KeepIf(split, b));
                rowX[n] = xa;
                rowY[n] = ya;
                length[n] = la;
                ++n;
                if (split) {
                  rowX[n] = xb;
                  rowY[n] = yb;
                  length[n] = lb;
                  ++n;
                }
              });
  // At most 4K + 1 cells are listed, so the marker fits in a row of 4K + 2 values.
  rowX[n] = kRayListEnd;
  *last = n - 1;
  return sum.Total();
}
