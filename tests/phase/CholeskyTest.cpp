// The Cholesky factorisation and solve, and the least-squares methods of 2D
// data built on them, against hand-computed cases and scipy/numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/NumericUtils.h"
#include "phase/Cholesky.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::ParseNumbers;
using fieldtest::PyList;

namespace {

// The exact protocol text a failed factorisation must leave; the refusal test compares the whole
// protocol to it, so any extra or missing output also fails.
constexpr const char* kNotPositiveDefinite =
    "\nInternal Error:\n  Aborting Calculation in choldc()\n  Matrix not positive definite";

// Copies each value in order into a DoubleArray of the same length, so right-hand sides can be
// written as brace lists.
DoubleArray Vector(const std::vector<double>& values) {
  DoubleArray a(static_cast<int>(values.size()), false);
  for (std::size_t i = 0; i < values.size(); ++i) a.Data()[i] = values[i];
  return a;
}

// Copies all Length() entries into a std::vector so whole results can be compared with one
// EXPECT_EQ.
std::vector<double> Values(const DoubleArray& a) {
  return std::vector<double>(a.Data(), a.Data() + a.Length());
}

// A random symmetric positive-definite matrix B B^T + shift I, with the
// lower triangle filled with a marker that the factorisation must neither
// read nor change.
Grid RandomSpd(int n, int seed, double shift, double marker) {
  // RandomUniformLong advances s through the pointer on each draw; each draw d becomes the entry
  // 2d - 1 of B.
  int s = -seed;
  Grid b(n, std::vector<double>(n));
  for (auto& row : b)
    for (double& v : row) v = RandomUniformLong(&s) * 2 - 1;
  Grid a(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // B B^T alone is only positive semidefinite; adding shift on the diagonal makes it definite.
      // For example, n = 1, b = 0.5 and shift 0.5 give 0.25 + 0.5 = 0.75.
      double sum = i == j ? shift : 0.0;
      for (int k = 0; k < n; ++k) sum += b[i][k] * b[j][k];
      // Only entries on or above the diagonal keep the computed sum, so a read of the lower
      // triangle would see the marker.
      a[i][j] = j >= i ? sum : marker;
    }
  return a;
}

// Rebuilds the full symmetric matrix in row-major order by mirroring the upper triangle, so the
// marker never reaches Python; {{4,2},{m,3}} gives 4 2 2 3.
std::vector<double> UpperTriangle(const Grid& a) {
  std::vector<double> v;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j) v.push_back(j >= i ? a[i][j] : a[j][i]);
  return v;
}

// By hand, r00 = sqrt(4) = 2, r01 = 2/2 = 1 and r11 = sqrt(3 - 1) = sqrt 2. Solving with b = (6,5)
// gives y = (3, sqrt 2) and then x = (1, 1).
TEST(Choldc, HandComputedTwoByTwo) {
  DoubleField a = FromRows({{4, 2}, {2, 3}});
  ASSERT_TRUE(a.Choldc());
  EXPECT_EQ(a[0][0], 2.0);
  EXPECT_EQ(a[0][1], 1.0);
  EXPECT_DOUBLE_EQ(a[1][1], std::sqrt(2.0));
  EXPECT_EQ(a[1][0], 2.0);  // the lower triangle is left alone
  const DoubleArray x = a.SolveWithFactor(Vector({6, 5}));
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x.Data()[0], 1.0, 1e-15);
  EXPECT_NEAR(x.Data()[1], 1.0, 1e-15);
  EXPECT_TRUE(headless::ProtocolText().empty());

  // A 1x1 case: the factor is 2, and 8 / 2 / 2 = 2.
  DoubleField four = FromRows({{4}});
  ASSERT_TRUE(four.Choldc());
  EXPECT_EQ(Values(four.SolveWithFactor(Vector({8}))), std::vector<double>{2});
}

// In {{1,2},{2,1}} the second pivot is 1 - 2*2 = -3, so row 1 fails. In the singular case it is 1
// - 1*1 = 0. A NaN pivot also fails at its row.
TEST(Choldc, RefusesMatricesThatAreNotPositiveDefinite) {
  const double nan = std::nan("");
  const struct {
    Grid a;
    int failingRow;
  } cases[] = {
      {{{1, 2}, {2, 1}}, 1},
      {{{0}}, 0},
      {{{-1}}, 0},
      {{{4, 2, 0}, {2, 1, 0}, {0, 0, 5}}, 1},  // singular
      {{{nan}}, 0},                            // NaN is no positive pivot
      {{{4, 2}, {2, nan}}, 1},
  };
  for (const auto& c : cases) {
    // Clears the protocol so each case's message is compared on its own.
    headless::Reset();
    DoubleField a = FromRows(c.a);
    EXPECT_FALSE(a.Choldc());
    // Bits compares raw representations below, so NaN entries count as unchanged.
    EXPECT_EQ(headless::ProtocolText(), kNotPositiveDefinite);
    // Rows from the failing one on are unchanged.
    for (int i = c.failingRow; i < a.Height(); ++i)
      for (int j = 0; j < a.Width(); ++j)
        EXPECT_EQ(fieldtest::Bits(a[i][j]), fieldtest::Bits(c.a[i][j])) << i << "," << j;
    // A fresh copy, because a's rows before the failing one may already be overwritten;
    // CholeskyFactor on the raw rows must report that same row.
    DoubleField b = FromRows(c.a);
    EXPECT_EQ(CholeskyFactor(b.Rows(), b.Width()), c.failingRow);
  }
}

TEST(Choldc, FactorAndSolutionsAgreeWithScipy) {
  // The comparison runs only when Python can import numpy and scipy.linalg.
  if (!testfiles::PythonHas("numpy, scipy.linalg")) GTEST_SKIP() << "scipy missing";
  const double marker = -12345.0;
  const struct {
    int n;
    double shift;
  } cases[] = {{1, 0.5}, {2, 0.1}, {5, 0.01}, {17, 1.0}, {64, 1e-3}, {40, 1e-9}};
  // Each run prints three lines: the upper factor R (A = R^T R) row by row, numpy's solution, and
  // the condition number. They are read back in that order.
  std::string script =
      "import numpy as np, scipy.linalg as la\n"
      "def run(n, a, b):\n"
      "    a = np.array(a).reshape(n, n)\n"
      "    print(' '.join('%.17g' % v for v in la.cholesky(a, lower=False).ravel()))\n"
      "    print(' '.join('%.17g' % v for v in np.linalg.solve(a, np.array(b))))\n"
      "    print('%.17g' % np.linalg.cond(a))\n";
  std::vector<Grid> matrices;
  std::vector<std::vector<double>> rhs;
  for (const auto& c : cases) {
    matrices.push_back(RandomSpd(c.n, 7 + c.n, c.shift, marker));
    // A separate seed per size for the right-hand side, whose entries are 10d - 5.
    int s = -(100 + c.n);
    std::vector<double> b(c.n);
    for (double& v : b) v = RandomUniformLong(&s) * 10 - 5;
    rhs.push_back(b);
    script += "run(" + std::to_string(c.n) + ", " + PyList(UpperTriangle(matrices.back())) + ", " +
              PyList(b) + ")\n";
  }
  std::istringstream out(testfiles::RunPython(script));
  for (std::size_t m = 0; m < matrices.size(); ++m) {
    const int n = cases[m].n;
    std::string factorLine, solutionLine, condLine;
    ASSERT_TRUE(std::getline(out, factorLine));
    ASSERT_TRUE(std::getline(out, solutionLine));
    ASSERT_TRUE(std::getline(out, condLine));
    const std::vector<double> factor = ParseNumbers(factorLine);
    const std::vector<double> solution = ParseNumbers(solutionLine);
    const double cond = ParseNumbers(condLine).at(0);

    DoubleField a = FromRows(matrices[m]);
    // The undecomposed matrix for the refinement needs both triangles.
    Grid full = matrices[m];
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < i; ++j) full[i][j] = full[j][i];
    const DoubleField copy = FromRows(full);
    ASSERT_TRUE(a.Choldc()) << "n " << n;
    double largest = 0.0;
    // The factor tolerance is relative to the factor's largest entry.
    for (double v : factor) largest = std::max(largest, std::fabs(v));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (j < i) {
          ASSERT_EQ(a[i][j], marker);
        } else {
          ASSERT_NEAR(a[i][j], factor[i * n + j], 1e-12 * largest)
              << "n " << n << " " << i << "," << j;
        }
      }
    // The refined solution is as good as the condition allows: its error
    // relative to the solution's size stays near cond * eps.
    const DoubleArray x = a.LeastSquaresSolve(copy, Vector(rhs[m]));
    ASSERT_EQ(x.Length(), n);
    double size = 0.0;
    for (double v : solution) size = std::max(size, std::fabs(v));
    // The tolerance is max(1e-13, 10 * cond * 2.2e-16) times the largest solution entry; cond =
    // 1e9 allows a relative error of 2.2e-6.
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(x.Data()[i], solution[i], std::max(1e-13, 10 * cond * 2.2e-16) * size)
          << "n " << n << " cond " << cond << " at " << i;
  }
}

TEST(LeastSquaresSolve, RefinementImprovesTheFirstSolution) {
  // The Hilbert matrix of order 9 (condition about 5e11) with the right-hand
  // side of the solution of ones: refinement brings the residual down to the
  // rounding of its extended-precision sum.
  const int n = 9;
  Grid h(n, std::vector<double>(n));
  std::vector<double> b(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Each b[i] is its row's sum, so the exact solution is all ones.
      h[i][j] = 1.0 / (i + j + 1);
      b[i] += h[i][j];
    }
  DoubleField factor = FromRows(h);
  const DoubleField a = FromRows(h);
  ASSERT_TRUE(factor.Choldc());
  // The unrefined solution serves as the baseline.
  const DoubleArray first = factor.SolveWithFactor(Vector(b));
  const DoubleArray refined = factor.LeastSquaresSolve(a, Vector(b));
  // Sums in long double so the measured residual max|Hx - b| is not swamped by its own rounding.
  const auto residual = [&](const DoubleArray& x) {
    long double worst = 0;
    for (int i = 0; i < n; ++i) {
      long double r = -static_cast<long double>(b[i]);
      for (int j = 0; j < n; ++j) r += static_cast<long double>(h[i][j]) * x.Data()[j];
      worst = std::max(worst, std::fabs(r));
    }
    return static_cast<double>(worst);
  };
  EXPECT_LT(residual(refined), residual(first));
  EXPECT_LT(residual(refined), 1e-15);
}

TEST(LeastSquaresSolve, IdentityAndRefusals) {
  DoubleField identity = FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  // The copy is taken before Choldc overwrites the upper triangle.
  const DoubleField copy = identity.Copy();
  ASSERT_TRUE(identity.Choldc());
  // The identity's factor is itself, so the solve must return the right-hand side exactly.
  EXPECT_EQ(Values(identity.LeastSquaresSolve(copy, Vector({3, -2, 0.5}))),
            (std::vector<double>{3, -2, 0.5}));

  // A 4-entry right-hand side against a 3x3 factor, then a 2x2 matrix beside a 3x3 factor, must
  // both return a not-ok array.
  EXPECT_FALSE(identity.LeastSquaresSolve(copy, Vector({1, 2, 3, 4})).IsOk());
  EXPECT_FALSE(identity.LeastSquaresSolve(FromRows({{1, 0}, {0, 1}}), Vector({1, 2, 3})).IsOk());
  EXPECT_FALSE(identity.SolveWithFactor(Vector({1, 2})).IsOk());
  EXPECT_FALSE(identity.SolveWithFactor(DoubleArray()).IsOk());

  // Non-square data is refused before any factorisation.
  DoubleField wide = FromRows({{1, 0, 0}, {0, 1, 0}});
  EXPECT_FALSE(wide.Choldc());
  EXPECT_FALSE(wide.SolveWithFactor(Vector({1, 2})).IsOk());
  // Frequency-kind data is refused even though the matrix is positive definite.
  DoubleField frequency = FromRows({{4, 0}, {0, 4}}, Kind2DFrequency);
  EXPECT_FALSE(frequency.Choldc());
  EXPECT_FALSE(DoubleField().Choldc());
  // None of these refusals writes to the protocol, unlike the not-positive-definite failure.
  EXPECT_TRUE(headless::ProtocolText().empty());
}

}  // namespace
