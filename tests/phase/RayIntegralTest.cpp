#include "data/MathConstants.h"
#include "phase/RayIntegral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
struct Matrix {
  Matrix(int M, double value) : side(2 * M + 1), store(side * side, value), rows(side) {
    for (int i = 0; i < side; ++i) rows[i] = &store[static_cast<std::size_t>(i) * side];
  }
  double& at(int M, int X, int Y) { return rows[M + X][M + Y]; }
  int side;
  std::vector<double> store;
  std::vector<double*> rows;
};

// Work rows of exactly the documented size, so that AddressSanitizer sees
// every write past it.
struct Work {
  explicit Work(int K)
      : row0(RayWorkLength(K)), row1(RayWorkLength(K)), row2(RayWorkLength(K)),
        rows{row0.data(), row1.data(), row2.data()} {}
  std::vector<double> row0, row1, row2;
  double* rows[3];
};

// The length of the line X cos + Y sin = p inside the box [x0, x1] x [y0, y1],
// by clipping its parametric form (independent of the cell walk).
double ChordLength(double theta, double p, double x0, double x1, double y0, double y1) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double px = p * c, py = p * s, dx = -s, dy = c;
  double lo = -1e300, hi = 1e300;
  auto clip = [&](double start, double d, double low, double high) {
    if (std::fabs(d) < 1e-300) {
      if (start < low || start > high) hi = -1e300;
      return;
    }
    double a = (low - start) / d, b = (high - start) / d;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(px, dx, x0, x1);
  clip(py, dy, y0, y1);
  return hi > lo ? hi - lo : 0.0;
}

TEST(CellExit, MovesToTheFirstSideInTheDirection) {
  struct Case {
    double x, y, dx, dy;
    double ex, ey, distance;
  };
  const double r = std::sqrt(0.5);
  const double tiny = 4.9e-324;  // a denormal: its upper 32 bits are zero
  const Case cases[] = {
      {0, 0, 1, 0, 0.5, 0, 0.5},             // along +x (dy = +0: only x moves)
      {0, 0, -1, 0, -0.5, 0, 0.5},           // along -x
      {0, 0, 0, 1, 0, 0.5, 0.5},             // along +y (dx = +0: only y moves)
      {0, 0, -0.0, 1, 0, 0.5, 0.5},          // -0 counts as negative, the y side comes first
      {0, 0, tiny, 1, 0, 0.5, 0.5},          // a denormal component counts as zero
      {0, 0, r, r, 0.5, 0.5, std::sqrt(0.5)},  // into the corner
      {0.25, -0.25, 0.6, 0.8, 0.5, 1.0 / 12.0, 0.25 / 0.6},  // the x side first
      {-0.5, 0.1, 0.6, -0.8, -0.05, -0.5, 0.75},               // the y side first
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    const double d = CellExit(&x, &y, c.dx, c.dy, -0.5, -0.5, 1.0, 1.0);
    EXPECT_NEAR(x, c.ex, 1e-15) << c.x << "," << c.y << " dir " << c.dx << "," << c.dy;
    EXPECT_NEAR(y, c.ey, 1e-15) << c.x << "," << c.y << " dir " << c.dx << "," << c.dy;
    EXPECT_NEAR(d, c.distance, 1e-15) << c.x << "," << c.y << " dir " << c.dx << "," << c.dy;
  }
}

TEST(RayIntegral, OnesGiveTheChordThroughTheSquare) {
  // 5 x 5 ones: every ray at angle 0 runs down a column of five cells; at
  // 45 degrees the central ray is the diagonal 5 sqrt 2, the others
  // 5 sqrt 2 - 2 |p|.
  const int K = 2;
  Matrix m(K, 1.0);
  Work work(K);
  int last = 0;
  for (int p = -K; p <= K; ++p) {
    EXPECT_DOUBLE_EQ(RayIntegral(m.rows.data(), -1, K, 0.0, p, work.rows, &last), 5.0) << p;
    EXPECT_EQ(last, 4);
    EXPECT_NEAR(RayIntegral(m.rows.data(), -1, K, kPi / 4, p, work.rows, &last),
                5.0 * std::sqrt(2.0) - 2.0 * std::abs(p), 1e-13)
        << p;
  }
  EXPECT_NEAR(RayIntegral(m.rows.data(), -1, K, kPi / 4, 0, work.rows, &last), 5 * std::sqrt(2.0),
              1e-13);
  EXPECT_EQ(last, 4);  // the diagonal passes through five cells corner to corner
}

TEST(RayIntegral, ListsTheCrossedCellsInOrder) {
  struct Case {
    double theta, p;
    std::vector<std::vector<double>> cells;  // X, Y, length
  };
  const Case cases[] = {
      // Angle 0 travels towards +Y along X = p.
      {0.0, 1.0, {{1, -1, 1}, {1, 0, 1}, {1, 1, 1}}},
      // 90 degrees travels towards -X along Y = p.
      {kPi / 2, -1.0, {{1, -1, 1}, {0, -1, 1}, {-1, -1, 1}}},
      // 180 degrees travels towards -Y along X = -p.
      {kPi, 1.0, {{-1, 1, 1}, {-1, 0, 1}, {-1, -1, 1}}},
      // The diagonal from the corner (1.5, -1.5) to (-1.5, 1.5).
      {kPi / 4, 0.0, {{1, -1, std::sqrt(2.0)}, {0, 0, std::sqrt(2.0)}, {-1, 1, std::sqrt(2.0)}}},
  };
  for (const Case& c : cases) {
    Matrix m(1, 0.0);
    Work work(1);
    int last = -7;
    RayIntegral(m.rows.data(), -1, 1, c.theta, c.p, work.rows, &last);
    ASSERT_EQ(last + 1, static_cast<int>(c.cells.size())) << c.theta;
    for (int i = 0; i <= last; ++i) {
      EXPECT_EQ(work.rows[0][i], c.cells[i][0]) << c.theta << " cell " << i;
      EXPECT_EQ(work.rows[1][i], c.cells[i][1]) << c.theta << " cell " << i;
      EXPECT_NEAR(work.rows[2][i], c.cells[i][2], 1e-14) << c.theta << " cell " << i;
    }
    EXPECT_EQ(work.rows[0][last + 1], kRayListEnd);
  }
}

TEST(RayIntegral, ChordLengthsThroughSinglePixels) {
  // One cell of value 1 among zeros: the integral is the length of the ray
  // inside that cell, computed here by clipping the line to the cell.
  const int K = 3;
  Work work(K);
  int last = 0;
  int checked = 0;
  for (int X = -K; X <= K; X += 2) {
    for (int Y = -K; Y <= K; Y += 3) {
      Matrix m(K, 0.0);
      m.at(K, X, Y) = 1.0;
      for (double theta : {0.0, 0.3, kPi / 4, 1.2, kPi / 2, 2.0, 2.9, kPi, -0.7}) {
        for (double p = -K; p <= K; p += 0.37) {
          const double expected = ChordLength(theta, p, X - 0.5, X + 0.5, Y - 0.5, Y + 0.5);
          EXPECT_NEAR(RayIntegral(m.rows.data(), -1, K, theta, p, work.rows, &last), expected,
                      1e-12)
              << "cell " << X << "," << Y << " theta " << theta << " p " << p;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(RayIntegral, LengthsAddUpToTheChordAndStayWithinTheListSize) {
  // Many rays over work rows of exactly 4K + 2 values: the listed lengths
  // sum to the chord through the square, every cell lies in it, and the
  // value is the sum of length times cell value.
  for (int K : {0, 1, 4, 9}) {
    Matrix m(K, 0.0);
    for (int X = -K; X <= K; ++X)
      for (int Y = -K; Y <= K; ++Y) m.at(K, X, Y) = 1.0 + 0.1 * X + 0.01 * Y;
    Work work(K);
    for (double theta = -3.3; theta < 3.3; theta += 0.0917) {
      for (double p = -K; p <= K; p += K > 0 ? 0.29 * K / 2 : 1.0) {
        int last = -2;
        const double value = RayIntegral(m.rows.data(), -1, K, theta, p, work.rows, &last);
        ASSERT_GE(last, 0);
        ASSERT_LE(last, 4 * K);
        double total = 0.0, sum = 0.0;
        for (int i = 0; i <= last; ++i) {
          const int X = static_cast<int>(work.rows[0][i]);
          const int Y = static_cast<int>(work.rows[1][i]);
          ASSERT_TRUE(X >= -K && X <= K && Y >= -K && Y <= K);
          total += work.rows[2][i];
          sum += work.rows[2][i] * m.at(K, X, Y);
        }
        EXPECT_EQ(work.rows[0][last + 1], kRayListEnd);
        EXPECT_NEAR(total, ChordLength(theta, p, -K - 0.5, K + 0.5, -K - 0.5, K + 0.5), 1e-12)
            << "K " << K << " theta " << theta << " p " << p;
        EXPECT_NEAR(value, sum, 1e-12);
      }
    }
  }
}

TEST(RayIntegral, OnlyTheTracedSquareCounts) {
  // A 9 x 9 matrix with the square of half size 2 about its centre: the
  // cells around the square hold huge values that must not show.
  const int M = 4, K = 2;
  Matrix m(M, 1e6);
  for (int X = -K; X <= K; ++X)
    for (int Y = -K; Y <= K; ++Y) m.at(M, X, Y) = 1.0;
  Work work(K);
  int last = 0;
  for (double theta : {0.0, 0.5, kPi / 4, 2.5})
    EXPECT_NEAR(RayIntegral(m.rows.data(), M, K, theta, 0.5, work.rows, &last),
                ChordLength(theta, 0.5, -2.5, 2.5, -2.5, 2.5), 1e-12);
}

TEST(RayIntegral, RefusesRaysOutsideTheSquareAndBadArguments) {
  const int K = 2;
  Matrix m(K, 1.0);
  Work work(K);
  struct Case {
    int M, K;
    double theta, p;
  };
  const Case cases[] = {{-1, 2, 0.0, 2.5},
                        {-1, 2, 0.0, -3.0},
                        {-1, 2, std::numeric_limits<double>::quiet_NaN(), 0.0},
                        {-1, 2, std::numeric_limits<double>::infinity(), 0.0},
                        {-1, 2, 0.0, std::numeric_limits<double>::quiet_NaN()},
                        {1, 2, 0.0, 0.0},  // the square would reach outside the matrix
                        {-1, -1, 0.0, 0.0}};
  for (const Case& c : cases) {
    int last = 5;
    EXPECT_TRUE(std::isnan(RayIntegral(m.rows.data(), c.M, c.K, c.theta, c.p, work.rows, &last)));
    EXPECT_EQ(last, -1);
    EXPECT_EQ(work.rows[0][0], kRayListEnd);
  }
}

TEST(RayIntegral, InvalidCellValuesPropagate) {
  Matrix m(1, 1.0);
  m.at(1, 0, 0) = std::numeric_limits<double>::quiet_NaN();
  Work work(1);
  int last = 0;
  EXPECT_TRUE(std::isnan(RayIntegral(m.rows.data(), -1, 1, 0.0, 0.0, work.rows, &last)));
  EXPECT_DOUBLE_EQ(RayIntegral(m.rows.data(), -1, 1, 0.0, 1.0, work.rows, &last), 3.0);
}

}  // namespace
