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

// Walks the ray (theta, p) through the square of half size K and calls
// visit(X, Y, length) for every crossed cell in crossing order; returns the
// number of cells visited. The caller guarantees K >= 0, a finite theta and
// |p| <= K.
//
// The walk enters where the ray meets the square's side and goes from cell
// to cell by the distances to the next cell side in X and in Y; a side
// reached within 1e-12 of a corner counts as the corner, so that the ray
// moves diagonally without a spurious sliver of a cell.
template <class Visit>
int WalkRay(int K, double theta, double p, Visit&& visit) {
  using ray_detail::DirectionSign;
  using ray_detail::RayParameter;
  constexpr double kCornerTolerance = 1e-12;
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
  int X = cellOf(x, stepX);
  int Y = cellOf(y, stepY);

  // Distances from the entry point to the first cell sides and to the exit
  // from the square; the later cell sides follow every 1/|d|.
  const double firstX = RayParameter(x, X + 0.5 * stepX, dx, signX);
  const double firstY = RayParameter(y, Y + 0.5 * stepY, dy, signY);
  const double spanX = signX == 0 ? std::numeric_limits<double>::infinity() : 1.0 / std::fabs(dx);
  const double spanY = signY == 0 ? std::numeric_limits<double>::infinity() : 1.0 / std::fabs(dy);
  const double end = std::fmin(RayParameter(x, stepX * half, dx, signX),
                               RayParameter(y, stepY * half, dy, signY));
  const double adx = std::fabs(dx);
  const double ady = std::fabs(dy);

  const int maxCells = 4 * K + 1;
  double t = 0.0;
  double nextX = firstX;
  double nextY = firstY;
  int crossedX = 0;
  int crossedY = 0;
  int n = 0;
  for (;;) {
    const double next = std::fmin(nextX, nextY);
    if (next >= end - kCornerTolerance || n + 1 == maxCells) {
      visit(X, Y, end > t ? end - t : 0.0);
      return n + 1;
    }
    visit(X, Y, next - t);
    ++n;
    t = next;
    const bool leavesX = (nextX - next) * adx < kCornerTolerance;
    const bool leavesY = (nextY - next) * ady < kCornerTolerance;
    if (leavesX) {
      X += stepX;
      nextX = firstX + ++crossedX * spanX;
    }
    if (leavesY) {
      Y += stepY;
      nextY = firstY + ++crossedY * spanY;
    }
    if (X < -K || X > K || Y < -K || Y > K) return n;
  }
}
