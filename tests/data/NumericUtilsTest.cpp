/*
 * Checks the numeric kernels: bit masks, phase arithmetic, a floor that must equal std::floor,
 * zeroed matrix and vector allocation, LU solving, a seeded uniform generator, cubic splines and a
 * circle through three points. Hand cases fix the edge rules. Where Python with numpy or scipy is
 * present, results are also compared with those libraries to about 1e-12 relative; otherwise those
 * tests are skipped.
 */
#include "data/MathConstants.h"
#include "data/NumericUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::ParseNumbers;
using fieldtest::PyList;

namespace {
TEST(MaskBits, BitOrderAndRoundTrip) {
  unsigned char bits[3] = {0, 0, 0};
  // Bit n sits in byte n / 8 at bit n % 8, lowest bit first: bit 9 is byte 1 with value 0x02, and
  // bit 23 is byte 2 with value 0x80.
  SetMaskBit(bits, 9);
  EXPECT_EQ(bits[1], 0x02);
  EXPECT_TRUE(GetMaskBit(bits, 9));
  EXPECT_FALSE(GetMaskBit(bits, 8));
  EXPECT_EQ(SetMaskBit(bits, 0), bits);
  EXPECT_EQ(bits[0], 0x01);
  SetMaskBit(bits, 23);
  EXPECT_EQ(bits[2], 0x80);
  ClearMaskBit(bits, 9);
  EXPECT_EQ(bits[1], 0x00);
  // The count is width times height bits rounded up to whole bytes: 10 x 10 = 100 bits need 13
  // bytes, and 3 x 3 = 9 bits need 2.
  EXPECT_EQ(MaskByteCount(10, 10), 13u);
  EXPECT_EQ(MaskByteCount(3, 3), 2u);
}

TEST(Phase, Atan2AndWrapPhase) {
  // Atan2 takes y first and returns 0 at the origin.
  EXPECT_EQ(Atan2(0.0, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(Atan2(1.0, -1.0), 3 * kPi / 4);
  EXPECT_DOUBLE_EQ(Atan2(-1.0, -1.0), -3 * kPi / 4);
  // WrapPhase wraps the difference of its arguments into [-π, π]: 3 - (-3) = 6 becomes 6 - 2π, and
  // differences of exactly π or -π are kept as they are.
  EXPECT_EQ(WrapPhase(3, -3), 6 - 2 * kPi);
  EXPECT_EQ(WrapPhase(kPi, 0), kPi);
  EXPECT_EQ(WrapPhase(-kPi, 0), -kPi);
  EXPECT_EQ(WrapPhase(-3, 3), -6 + 2 * kPi);
  EXPECT_EQ(WrapPhase(1, 0.5), 0.5);
}

TEST(Phase, FloorOfEqualsFloor) {
  const double big = 4503599627370496.0;  // 2^52
  const double cases[] = {0.0,  0.3,       -0.3,       0.5,        -0.5,        1.0,
                          -1.0, 2.999999,  -2.000001,  1e-310,     -1e-310,     big - 0.5,
                          -big + 0.5,      big,        -big,       3 * big,     -1e300,
                          1e300, INFINITY, -INFINITY,  std::nextafter(-3.0, 0.0)};
  // The cases cover halves, values just off whole numbers, denormals, doubles at and beyond 2^52
  // where every value is whole, and both infinities; NaN stays NaN.
  for (double t : cases) EXPECT_EQ(FloorOf(t), std::floor(t)) << t;
  EXPECT_TRUE(std::isnan(FloorOf(NAN)));
}

TEST(KernelMatrices, ClearedRowsAndRefusals) {
  double** m = tMatrix<double>(2, 3);
  ASSERT_NE(m, nullptr);
  // Row 1 starts three doubles after row 0, and every element starts at zero. A zero or negative
  // dimension gives null, and freeing null is accepted.
  EXPECT_EQ(m[1] - m[0], 3);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], 0.0);
  tFreeMatrix(m);
  EXPECT_EQ(tMatrix<double>(0, 5), nullptr);
  EXPECT_EQ(tMatrix<int>(5, -1), nullptr);
  unsigned char** b = tMatrix<unsigned char>(3, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[2][1], 0);
  tFreeMatrix(b);
  tFreeMatrix<double>(nullptr);
  double* v = AllocVector(4);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[3], 0.0);
  FreeVector(v);
  EXPECT_EQ(AllocVector(0), nullptr);
}

TEST(LinearSystem, HandCases) {
  double** a = tMatrix<double>(2, 2);
  a[0][0] = 0, a[0][1] = 1, a[1][0] = 1, a[1][1] = 0;
  double b[2] = {2, 3};
  // The first pivot is zero, so the system needs a row exchange; swapping the equations gives x =
  // 3, y = 2.
  EXPECT_EQ(SolveLinearSystem(a, b, 2), 0);
  EXPECT_EQ(b[0], 3.0);
  EXPECT_EQ(b[1], 2.0);

  a[0][0] = 1, a[0][1] = 2, a[1][0] = 2, a[1][1] = 4;  // singular: not refused
  double c[2] = {1, 3};  // inconsistent right-hand side
  // A singular matrix still returns 0; the result is only known to be non-finite or very large.
  EXPECT_EQ(SolveLinearSystem(a, c, 2), 0);
  EXPECT_TRUE(!std::isfinite(c[0]) || std::fabs(c[0]) > 1e40 || !std::isfinite(c[1]) ||
              std::fabs(c[1]) > 1e40);
  tFreeMatrix(a);
}

TEST(LinearSystem, DecompositionParityAndSolutionAgainstNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int n = 6;
  std::vector<double> flat, rhs;
  int seed = -7;
  // A fixed negative seed makes the 6 x 6 system and its right-hand side the same on every run.
  for (int i = 0; i < n * n; ++i) flat.push_back(RandomUniformLong(&seed) * 10 - 5);
  for (int i = 0; i < n; ++i) rhs.push_back(RandomUniformLong(&seed) * 4 - 2);
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "a = np.array(" + PyList(flat) + ").reshape(6, 6)\n"
      "b = np.array(" + PyList(rhs) + ")\n"
      "print(' '.join('%.17g' % v for v in np.linalg.solve(a, b)))\n"
      "print('%.17g' % np.linalg.det(a))\n");
  const std::vector<double> expected = ParseNumbers(out);
  ASSERT_EQ(expected.size(), 7u);

  double** a = tMatrix<double>(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = flat[i * n + j];
  std::vector<double> x = rhs;
  std::vector<int> indx(n);
  double d;
  ASSERT_EQ(LUDecomposition(a, n, indx.data(), &d), 0);
  // The determinant is the product of U's diagonal times the parity.
  double det = d;
  for (int i = 0; i < n; ++i) det *= a[i][i];
  EXPECT_NEAR(det, expected[6], 1e-12 * std::fabs(expected[6]));
  // The back substitution uses the factors and row order left in a and indx, and replaces x by the
  // solution.
  LUBackSubstitution(a, n, indx.data(), x.data());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12 * (1 + std::fabs(expected[i])));
  tFreeMatrix(a);
}

TEST(Random, ReproducibleAndInsideTheOpenInterval) {
  int s1 = -1, s2 = -1;
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) first.push_back(RandomUniformLong(&s1));
  double sum = 0;
  int bins[10] = {};
  for (int i = 0; i < 1000; ++i) {
    const double v = RandomUniformLong(&s2);
    // The second seed starts like the first, so each draw repeats the first sequence, and every
    // value lies strictly between 0 and 1.
    EXPECT_EQ(v, first[i]);
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.0);
    sum += v;
    ++bins[static_cast<int>(v * 10)];
  }
  EXPECT_GT(s1, 0);  // the caller's seed holds the generator state
  EXPECT_NEAR(sum / 1000, 0.5, 0.03);
  for (int b : bins) EXPECT_NEAR(b, 100, 40);
  int zero = 0, one = -1;  // seed 0 initialises like -1
  EXPECT_EQ(RandomUniformLong(&zero), RandomUniformLong(&one));
  const double t = RandomUniformTimeSeeded();
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 1.0);
}

TEST(Spline, NaturalAndStraightLineCases) {
  const double x[5] = {0, 1, 2.5, 3, 5};
  const double line[5] = {1, 3, 6, 7, 11};  // y = 2x + 1
  double y2[5];
  // A boundary slope of 1e30 at both ends gives the natural spline. For a straight line, the
  // second derivatives are zero both that way and when the line's own slope 2 is clamped at the
  // ends.
  SplineSecondDerivatives(x, line, 5, 1e30, 1e30, y2);
  for (double v : y2) EXPECT_NEAR(v, 0.0, 1e-14);
  SplineSecondDerivatives(x, line, 5, 2.0, 2.0, y2);  // clamped with the line's slope
  for (double v : y2) EXPECT_NEAR(v, 0.0, 1e-14);
  double y0 = 0;
  ASSERT_EQ(SplineEvaluate(x, line, y2, 5, 4.2, &y0), 0);
  EXPECT_NEAR(y0, 9.4, 1e-14);
  ASSERT_EQ(SplineEvaluate(x, line, y2, 5, 6.0, &y0), 0);  // extrapolated
  EXPECT_NEAR(y0, 13.0, 1e-13);

  const double same[3] = {0, 1, 1};
  const double ys[3] = {0, 1, 2};
  const double zeros[3] = {0, 0, 0};
  y0 = 42;
  // Two equal knots at x = 1 make the evaluation fail with -1; y0 keeps its value and a line is
  // written to the protocol.
  EXPECT_EQ(SplineEvaluate(same, ys, zeros, 3, 1.0, &y0), -1);
  EXPECT_EQ(y0, 42);  // the caller keeps its value
  EXPECT_NE(headless::ProtocolText().find("\n"), std::string::npos);
}

TEST(Spline, AgainstScipyCubicSpline) {
  if (!testfiles::PythonHas("numpy, scipy.interpolate")) GTEST_SKIP() << "scipy missing";
  const std::vector<double> x = {0.0, 0.4, 1.1, 1.5, 2.7, 3.0, 4.2};
  std::vector<double> y;
  for (double v : x) y.push_back(std::sin(v) + 0.3 * v * v);
  const std::vector<double> at = {-0.5, 0.1, 0.4, 0.9, 1.3, 2.0, 2.9, 3.7, 4.2, 4.6};
  const std::string out = testfiles::RunPython(
      "import numpy as np\nfrom scipy.interpolate import CubicSpline\n"
      "x = np.array(" + PyList(x) + ")\ny = np.array(" + PyList(y) + ")\n"
      "at = np.array(" + PyList(at) + ")\n"
      "for bc in ['natural', ((1, 0.7), (1, -1.25))]:\n"
      "    s = CubicSpline(x, y, bc_type=bc)\n"
      "    print(' '.join('%.17g' % v for v in s(x, 2)))\n"
      "    print(' '.join('%.17g' % v for v in s(at)))\n");
  const std::vector<double> ref = ParseNumbers(out);
  // For each pass, Python prints the second derivatives at the knots and then the values at the
  // points in at, so a pass takes x.size() + at.size() numbers and base is where a pass starts.
  ASSERT_EQ(ref.size(), 2 * (x.size() + at.size()));
  const int n = static_cast<int>(x.size());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> y2(x.size());
    // Pass 0 is the natural spline and pass 1 clamps the end slopes to 0.7 and -1.25, matching the
    // two scipy boundary conditions.
    if (pass == 0)
      SplineSecondDerivatives(x.data(), y.data(), n, 1e30, 1e30, y2.data());
    else
      SplineSecondDerivatives(x.data(), y.data(), n, 0.7, -1.25, y2.data());
    const std::size_t base = pass * (x.size() + at.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(y2[i], ref[base + i], 1e-12 * (1 + std::fabs(ref[base + i]))) << pass << " " << i;
    for (std::size_t i = 0; i < at.size(); ++i) {
      double v;
      ASSERT_EQ(SplineEvaluate(x.data(), y.data(), y2.data(), n, at[i], &v), 0);
      const double r = ref[base + x.size() + i];
      EXPECT_NEAR(v, r, 1e-12 * (1 + std::fabs(r))) << pass << " at " << at[i];
    }
  }
}

TEST(Circle, ThroughThreePoints) {
  int radius = -1, centre[2] = {-1, -1};
  // The points (0, 0), (10, 10) and (20, 0) lie on the circle of radius 10 around (10, 0).
  EXPECT_TRUE(CircleThroughPoints(0, 0, 10, 10, 20, 0, &radius, centre));
  EXPECT_EQ(centre[0], 10);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(radius, 10);
  // After exchanging points 2 and 3 the first chord is vertical: refused.
  radius = -1;
  EXPECT_FALSE(CircleThroughPoints(0, 0, 10, 0, 0, 10, &radius, centre));
  // A refused call leaves the radius as it was.
  EXPECT_EQ(radius, -1);
  EXPECT_FALSE(CircleThroughPoints(0, 5, 3, 5, 9, 5, &radius, centre));    // horizontal line
  EXPECT_FALSE(CircleThroughPoints(0, 0, 2, 4, 5, 10, &radius, centre));   // sloped line
  // Points that lie nearly on one line are refused too.
  EXPECT_FALSE(CircleThroughPoints(0, 0, 1, 1, 100000, 100001, &radius, centre));
  // A circle of radius 5 around (3, 4): (8, 4), (3, 9), (0, 8).
  EXPECT_TRUE(CircleThroughPoints(8, 4, 3, 9, 0, 8, &radius, centre));
  EXPECT_EQ(centre[0], 3);
  EXPECT_EQ(centre[1], 4);
  EXPECT_EQ(radius, 5);
  EXPECT_EQ(CircleRadius(8, 4, 3, 9, 0, 8), 5);
  point a{1, 2}, b{3, 4};
  SwapPoints(a, b);
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(b.y, 2);
}

}  // namespace
