// Line integrals of a square block of cells along straight rays, the
// building block of the forward projection and of the algebraic
// reconstruction.
//
// Geometry: cells are addressed by whole coordinates (X, Y) relative to a
// centre cell; the traced region is the square of cells -K <= X, Y <= K,
// that is the continuous square [-(K + 1/2), K + 1/2]^2. A ray is given by
// its angle theta (radians) and its signed offset p from the centre: it is
// the line X cos(theta) + Y sin(theta) = p, travelled in the direction
// (-sin(theta), cos(theta)). A ray crosses at most 4K + 1 cells.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Moves the point (x, y) in the direction (dx, dy) to the first side of the
// box [bx, bx + wx] x [by, by + wy] that it meets and returns the distance
// moved. A direction component counts as zero only when it is +0 or so
// tiny that its upper 32 bits are zero; -0 counts as negative.
double CellExit(double* x, double* y, double dx, double dy, double bx, double by, double wx,
                double wy);

// The integral along the ray (theta, p) of the cells of the square of half
// size K about the centre cell of m: the sum over the crossed cells of value
// times path length inside the cell. m is addressed m[M + X][M + Y]; M = -1
// means M = K (m is the traced square itself). Cells outside the square do
// not contribute, whatever m holds there.
//
// The crossed cells are listed in crossing order in the work rows: row 0
// their X, row 1 their Y (whole numbers), row 2 the path lengths, and the
// value 9.99e99 in row 0 after the last one; *last receives the index of the
// last listed cell. Each work row needs 4K + 2 values.
//
// Refused (NaN, an empty list and *last = -1): a null matrix or work
// matrix, K < 0, M in 0..K-1, a theta that is not finite, or |p| > K.
double RayIntegral(double* const* m, int M, int K, double theta, double p, double* const* work,
                   int* last);

// The end marker of the cell list in the work rows.
constexpr double kRayListEnd = 9.99e99;

// The room each work row of RayIntegral needs for half size K.
inline int RayWorkLength(int K) { return 4 * K + 2; }

namespace ray_detail {

// The sign classes of a direction component used by CellExit and the walk:
// +1, -1, or 0 for +0 and the values whose upper 32 bits are zero.
inline int DirectionSign(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits >> 32) == 0) return 0;
  return (bits >> 63) ? -1 : 1;
}

// Distance along the ray (unit direction component d) from coordinate from
// to coordinate to; +infinity when the ray never gets there.
inline double RayParameter(double from, double to, double d, int sign) {
  if (sign == 0) return std::numeric_limits<double>::infinity();
  const double t = (to - from) / d;
  if (std::isnan(t)) return std::numeric_limits<double>::infinity();
  return t < 0 ? 0.0 : t;
}

}  // namespace ray_detail

// The cells of a ray, row by row along the axis in which it moves fastest
// (its major axis): each row of that axis holds one cell of the ray (A) or
// two (A, then B one cell further along the minor axis). The walker calls
// row(X_A, Y_A, length_A, X_B, Y_B, length_B, split) once per row in
// crossing order; B is a real cell only when split is true, otherwise its
// coordinates are still inside the square (so that it may be read) and its
// length is meaningless. Returns the number of cells (at most 4K + 1).
//
// The distances along the ray to the cell sides follow each other every
// 1/|d| per axis, and the row boundaries and the number of minor sides
// passed are computed directly from them, so that the loop carries no
// dependence but its row count and has no data-dependent branch: the
// irregular pattern of one and two cells per row costs no mispredictions.
// A side reached within 1e-12 (in the coordinate across it) of another
// counts as the same point, so that a ray through a corner moves
// diagonally without a spurious sliver of a cell, and a ray ends at the
// square's side. The caller guarantees K >= 0, a finite theta and |p| <= K.
template <class Row>
int WalkRayRows(int K, double theta, double p, Row&& row) {
  using ray_detail::DirectionSign;
  using ray_detail::RayParameter;
  constexpr double kTolerance = 1e-12;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double dx = -s;
  const double dy = c;
  const int signX = DirectionSign(dx);
  const int signY = DirectionSign(dy);
  const int stepX = signX > 0 ? 1 : -1;
  const int stepY = signY > 0 ? 1 : -1;
  const double half = K + 0.5;

  // Entry: from the foot of the ray, backwards to the square's side.
  double x = p * c;
  double y = p * s;
  CellExit(&x, &y, s, -c, -half, -half, 2.0 * half, 2.0 * half);

  auto cellOf = [K, half](double v, int step) {
    int cell = std::fabs(v) == half ? static_cast<int>(v + 0.5 * step)
                                    : static_cast<int>(std::floor(v + 0.5));
    if (cell < -K) cell = -K;
    if (cell > K) cell = K;
    return cell;
  };

  // Per axis: the first cell, the distance to its far side, the distance
  // between sides, and the number of sides before the square's own. An
  // axis along which the ray does not move is never crossed.
  struct Axis {
    int cell = 0;
    int step = 1;
    double first = kNever;
    double span = 0.0;
    double speed = 0.0;  // |d|
    int sides = 0;
    double end = kNever;
    // The number of sides passed up to the distance t (a side within the
    // tolerance after t counts), or before t (one within the tolerance
    // before t does not count).
    int Passed(double t, double slack) const {
      if (!(span > 0)) return 0;
      const double u = (t - first) * speed + slack;
      const int n = u > 0 ? static_cast<int>(std::ceil(u)) : 0;
      return n < sides ? n : sides;
    }
  };
  auto axis = [&](double from, double d, int sign, int step) {
    Axis a;
    a.cell = cellOf(from, step);
    a.step = step;
    const double speed = std::fabs(d);
    const double span = 1.0 / speed;
    if (sign == 0 || !(span < kNever)) return a;
    a.first = RayParameter(from, a.cell + 0.5 * step, d, sign);
    a.span = span;
    a.speed = speed;
    a.sides = step > 0 ? K - a.cell : a.cell + K;
    a.end = a.first + a.sides * a.span;
    return a;
  };
  const Axis ax = axis(x, dx, signX, stepX);
  const Axis ay = axis(y, dy, signY, stepY);
  const double end = ax.end < ay.end ? ax.end : ay.end;

  auto walk = [&](const Axis& major, const Axis& minor, auto majorIsY) {
    const int rows = 1 + major.Passed(end, -kTolerance);
    const int lastMinor = minor.cell + minor.sides * minor.step;
    int cells = 0;
    double tLow = 0.0;
    int passedLow = minor.Passed(0.0, kTolerance);
    for (int r = 0; r < rows; ++r) {
      const double tHigh = r + 1 < rows ? major.first + r * major.span : end;
      int passedHigh = minor.Passed(tHigh, kTolerance);
      if (passedHigh > passedLow + 1) passedHigh = passedLow + 1;
      const double tCross = minor.first + passedLow * minor.span;
      const bool split = (passedHigh > passedLow) & ((tHigh - tCross) * minor.speed > kTolerance);
      const int majorCell = major.cell + r * major.step;
      const int minorA = minor.cell + passedLow * minor.step;
      const int minorB = passedLow < minor.sides ? minorA + minor.step : lastMinor;
      const double lengthA = (split ? tCross : tHigh) - tLow;
      const double lengthB = tHigh - tCross;
      if constexpr (decltype(majorIsY)::value)
        row(minorA, majorCell, lengthA, minorB, majorCell, lengthB, split);
      else
        row(majorCell, minorA, lengthA, majorCell, minorB, lengthB, split);
      cells += 1 + split;
      tLow = tHigh;
      passedLow = passedHigh;
    }
    return cells;
  };
  if (ay.speed >= ax.speed) return walk(ay, ax, std::true_type());
  return walk(ax, ay, std::false_type());
}

// The same walk cell by cell: visit(X, Y, length) for every crossed cell in
// crossing order; returns the number of cells.
template <class Visit>
int WalkRay(int K, double theta, double p, Visit&& visit) {
  return WalkRayRows(K, theta, p,
                     [&](int xa, int ya, double la, int xb, int yb, double lb, bool split) {
                       visit(xa, ya, la);
                       if (split) visit(xb, yb, lb);
                     });
}
