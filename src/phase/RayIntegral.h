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

// v when keep is true, else +0, by masking the bits: no branch for the
// compiler to put back, and an invalid v that is not kept cannot leak
// through (as it would through 0 * v).
inline double KeepIf(bool keep, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  bits &= 0 - static_cast<std::uint64_t>(keep);
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// a when pick is true, else b, by masking the bits (no branch, and the
// sign of a zero is kept).
inline double PickIf(bool pick, double a, double b) {
  std::uint64_t ba, bb;
  std::memcpy(&ba, &a, sizeof ba);
  std::memcpy(&bb, &b, sizeof bb);
  const std::uint64_t mask = 0 - static_cast<std::uint64_t>(pick);
  ba = (ba & mask) | (bb & ~mask);
  std::memcpy(&a, &ba, sizeof a);
  return a;
}

// Inlined into its callers, so that their vector-ISA clones (VectorClones.h)
// compile the walk for their instruction set.
#if defined(__GNUC__)
#define PHAX_RAY_INLINE inline __attribute__((always_inline))
#else
#define PHAX_RAY_INLINE inline
#endif

namespace ray_detail {

constexpr double kTolerance = 1e-12;
constexpr double kNever = std::numeric_limits<double>::infinity();

// One axis of a ray's walk: the first cell, the distance along the ray to
// its far side, the distance between sides, and the number of sides before
// the square's own. An axis along which the ray does not move is never
// crossed.
struct Axis {
  int cell = 0;
  int step = 1;
  double first = kNever;
  double span = 0.0;
  double speed = 0.0;  // |d|
  int sides = 0;
  double end = kNever;
};

// A ray entered into the square: its axes, the one it moves fastest in
// (major), the distance to its exit and the number of rows of the major
// axis it crosses.
struct RayGeometry {
  Axis major, minor;
  bool majorIsY = true;
  double end = 0.0;
  int rows = 1;
};

inline RayGeometry EnterRay(int K, double theta, double p) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double dx = -s;
  const double dy = c;
  const int signX = DirectionSign(dx);
  const int signY = DirectionSign(dy);
  const double half = K + 0.5;

  // Entry: from the foot of the ray, backwards to the square's side.
  double x = p * c;
  double y = p * s;
  CellExit(&x, &y, s, -c, -half, -half, 2.0 * half, 2.0 * half);

  auto axis = [K, half](double from, double d, int sign) {
    Axis a;
    a.step = sign > 0 ? 1 : -1;
    a.cell = std::fabs(from) == half ? static_cast<int>(from + 0.5 * a.step)
                                     : static_cast<int>(std::floor(from + 0.5));
    if (a.cell < -K) a.cell = -K;
    if (a.cell > K) a.cell = K;
    const double speed = std::fabs(d);
    const double span = 1.0 / speed;
    if (sign == 0 || !(span < kNever)) return a;
    a.first = RayParameter(from, a.cell + 0.5 * a.step, d, sign);
    a.span = span;
    a.speed = speed;
    a.sides = a.step > 0 ? K - a.cell : a.cell + K;
    a.end = a.first + a.sides * a.span;
    return a;
  };
  const Axis ax = axis(x, dx, signX);
  const Axis ay = axis(y, dy, signY);
  RayGeometry g;
  g.majorIsY = ay.speed >= ax.speed;
  g.major = g.majorIsY ? ay : ax;
  g.minor = g.majorIsY ? ax : ay;
  g.end = ax.end < ay.end ? ax.end : ay.end;
  // The major sides strictly before the end (one within the tolerance of
  // it is the exit itself).
  const Axis& m = g.major;
  const double u = (g.end - m.first) * m.speed - kTolerance;
  const double passed = m.span > 0 ? std::ceil(u > 0 ? u : 0.0) : 0.0;
  g.rows = 1 + static_cast<int>(passed < m.sides ? passed : m.sides);
  return g;
}

// Rows of a ray computed together, so that the loop that computes them
// vectorises: each row depends on its index alone.
struct RowChunk {
  static constexpr int kRows = 64;
  int majorCell[kRows];
  int minorA[kRows];
  int minorB[kRows];
  double lengthA[kRows];
  double lengthB[kRows];
  int split[kRows];
};

PHAX_RAY_INLINE void ComputeRows(const RayGeometry& g, int first, int count, RowChunk& out) {
  // Plain locals: the vectoriser does not see through the structures.
  const double majorFirst = g.major.first;
  const double majorSpan = g.major.span;
  const int majorCell = g.major.cell;
  const int majorStep = g.major.step;
  const double minorFirst = g.minor.first;
  const double minorSpan = g.minor.span;
  const double minorSpeed = g.minor.speed;
  const double minorSides = g.minor.sides;
  const int minorCell = g.minor.cell;
  const int minorStep = g.minor.step;
  const int lastMinor = minorCell + g.minor.sides * minorStep;
  const double end = g.end;
  const int lastRow = g.rows - 1;
  // The number of minor sides passed up to the distance t, a side within
  // the tolerance after t included (an axis that does not move has speed 0
  // and first = infinity, which gives u = NaN and so 0 sides).
  auto passed = [=](double t) {
    const double u = (t - minorFirst) * minorSpeed + kTolerance;
    const double n = std::ceil(u > 0 ? u : 0.0);
    return n < minorSides ? n : minorSides;
  };
  int* const outMajor = out.majorCell;
  int* const outA = out.minorA;
  int* const outB = out.minorB;
  double* const outLengthA = out.lengthA;
  double* const outLengthB = out.lengthB;
  int* const outSplit = out.split;
  for (int i = 0; i < count; ++i) {
    const int r = first + i;
    const double tLow = r == 0 ? 0.0 : majorFirst + (r - 1) * majorSpan;
    const double tHigh = r < lastRow ? majorFirst + r * majorSpan : end;
    const double passedLow = passed(tLow);
    double passedHigh = passed(tHigh);
    passedHigh = passedHigh < passedLow + 1 ? passedHigh : passedLow + 1;
    const double tCross = minorFirst + passedLow * minorSpan;
    const bool split = (passedHigh > passedLow) & ((tHigh - tCross) * minorSpeed > kTolerance);
    const int minorA = minorCell + static_cast<int>(passedLow) * minorStep;
    outMajor[i] = majorCell + r * majorStep;
    outA[i] = minorA;
    outB[i] = passedLow < minorSides ? minorA + minorStep : lastMinor;
    outLengthA[i] = (split ? tCross : tHigh) - tLow;
    outLengthB[i] = tHigh - tCross;
    outSplit[i] = split;
  }
}

}  // namespace ray_detail

// The rows of a ray in blocks: chunk(rows, first, count, majorIsY) once per
// block of up to RowChunk::kRows rows (first is the index of its first row,
// a multiple of 4), with the rows in the chunk's arrays: the major cell, the
// minor cells A and B, the lengths and the split flag (see WalkRayRows).
template <class Chunk>
PHAX_RAY_INLINE void WalkRayChunks(int K, double theta, double p, Chunk&& chunk) {
  using ray_detail::RowChunk;
  const ray_detail::RayGeometry g = ray_detail::EnterRay(K, theta, p);
  RowChunk rows;
  for (int first = 0; first < g.rows; first += RowChunk::kRows) {
    const int count = g.rows - first < RowChunk::kRows ? g.rows - first : RowChunk::kRows;
    ray_detail::ComputeRows(g, first, count, rows);
    chunk(static_cast<const RowChunk&>(rows), first, count, g.majorIsY);
  }
}

// The cells of a ray, row by row along the axis in which it moves fastest
// (its major axis): each row of that axis holds one cell of the ray (A) or
// two (A, then B one cell further along the minor axis). The walker calls
// row(r, X_A, Y_A, length_A, X_B, Y_B, length_B, split) once per row r in
// crossing order; B is a real cell only when split is true, otherwise its
// coordinates are still inside the square (so that it may be read) and its
// length is meaningless. Returns the number of cells (at most 4K + 1).
//
// The distances along the ray to the cell sides follow each other every
// 1/|d| per axis; the row boundaries and the number of minor sides passed
// are computed from them directly, so that every row depends on its index
// alone: the rows are computed in vectorised blocks, and the irregular
// pattern of one and two cells per row costs no branch. A side reached
// within 1e-12 (in the coordinate across it) of another counts as the same
// point, so that a ray through a corner moves diagonally without a spurious
// sliver of a cell, and a ray ends at the square's side. The caller
// guarantees K >= 0, a finite theta and |p| <= K.
template <class Row>
PHAX_RAY_INLINE int WalkRayRows(int K, double theta, double p, Row&& row) {
  int cells = 0;
  WalkRayChunks(K, theta, p,
                [&](const ray_detail::RowChunk& chunk, int first, int count, bool majorIsY) {
                  for (int i = 0; i < count; ++i) {
                    const int major = chunk.majorCell[i];
                    const bool split = chunk.split[i] != 0;
                    if (majorIsY)
                      row(first + i, chunk.minorA[i], major, chunk.lengthA[i], chunk.minorB[i],
                          major, chunk.lengthB[i], split);
                    else
                      row(first + i, major, chunk.minorA[i], chunk.lengthA[i], major,
                          chunk.minorB[i], chunk.lengthB[i], split);
                    cells += 1 + split;
                  }
                });
  return cells;
}

// The sum of the terms of a ray's rows in the one order that every ray
// integral uses: four partial sums (row r goes to the one for r mod 4),
// added pairwise at the end, so that the additions do not wait for each
// other. The partial sums rotate through four registers: the one that
// takes a row is the one that took the row four before.
class RaySum {
 public:
  void Add(double term) {
    const double next = a0_ + term;
    a0_ = a1_;
    a1_ = a2_;
    a2_ = a3_;
    a3_ = next;
    ++rows_;
  }
  double Total() const {
    // a3 holds the rows r = rows - 1 (mod 4), a2 rows - 2, a1 rows - 3, a0 rows - 4.
    double byRemainder[4];
    byRemainder[(rows_ + 3) & 3] = a3_;
    byRemainder[(rows_ + 2) & 3] = a2_;
    byRemainder[(rows_ + 1) & 3] = a1_;
    byRemainder[rows_ & 3] = a0_;
    return (byRemainder[0] + byRemainder[1]) + (byRemainder[2] + byRemainder[3]);
  }

 private:
  double a0_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  unsigned rows_ = 0;
};

// Adds term(r) for r = 0..count-1 into the four partial sums of a RaySum
// laid out as lanes: lane k holds the rows r = k (mod 4), each lane summed
// in row order, which is the RaySum order. Written for the vectoriser (one
// four-wide addition per four rows).
template <class Term>
PHAX_RAY_INLINE void AddLanes(double (&lanes)[4], int count, Term&& term) {
  int r = 0;
  for (; r + 4 <= count; r += 4)
    for (int k = 0; k < 4; ++k) lanes[k] += term(r + k);
  for (int k = 0; r + k < count; ++k) lanes[k] += term(r + k);
}
// The total of lanes filled by AddLanes, added as RaySum::Total does.
inline double LaneTotal(const double (&lanes)[4]) {
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}
