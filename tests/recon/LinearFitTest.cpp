// The closed-form fits of the fit library: Gauss-Jordan, the covariance
// layout, linear least squares, the straight line, the plane and the
// incomplete gamma function, against hand-computed cases and numpy/scipy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "recon/FitLibrary.h"
#include "recon/FitTestHelpers.h"
#include "support/TestFiles.h"

using fittest::AllocationGuard;
using fittest::MakeMatrix;
using fittest::Matrix;
using fittest::NearRel;
using fittest::Noise;
using fittest::ParseNumbers;
using fittest::PyList;

namespace {

// Gives values[j] = x^j for j = 0 .. ma - 1 by repeated multiplication, so x = 2 and ma = 3 give
// 1, 2, 4; with all flags set the fit coefficients are those of a polynomial of degree ma - 1.
void Polynomial(double x, double* values, int ma) {
  double p = 1.0;
  for (int j = 0; j < ma; ++j) {
    values[j] = p;
    p *= x;
  }
}

// 1, x and x again: the normal matrix is singular by construction.
void RepeatedColumn(double x, double* values, int) {
  values[0] = 1.0;
  values[1] = x;
  // The third value equals the second at every x, so the second and third rows and columns of the
  // normal matrix are equal.
  values[2] = x;
}

// 1 and a basis function that is zero everywhere.
void ZeroColumn(double, double* values, int) {
  values[0] = 1.0;
  // A column of zeros makes the second row and column of the normal matrix all zero, so no pivot
  // exists for it.
  values[1] = 0.0;
}

// Copies a row-major flat vector into a new rows x columns matrix, element (i, j) from flat[i *
// columns + j]; flat must hold at least rows * columns values.
Matrix MatrixFrom(const std::vector<double>& flat, int rows, int columns) {
  Matrix m = MakeMatrix(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) m.get()[i][j] = flat[i * columns + j];
  return m;
}

// Both outputs are checked against numpy: the 5 x 5 matrix with two right-hand sides goes through
// GaussJordanSolve, which overwrites a with its inverse and b with the solutions in place.
TEST(GaussJordan, InverseAndSolutionsAgainstNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int n = 5, m = 2;
  std::vector<double> flat, rhs;
  // A fixed seed gives the same matrix and right-hand sides on every run; the seed is passed by
  // pointer and advanced by each call.
  int seed = -11;
  for (int i = 0; i < n * n; ++i) flat.push_back(RandomUniformLong(&seed) * 8 - 4);
  flat[0] = 0.0;  // a zero on the diagonal needs pivoting
  for (int i = 0; i < n * m; ++i) rhs.push_back(RandomUniformLong(&seed) * 2 - 1);
  // Python prints the inverse and then the solutions, each row by row with 17 significant digits
  // so every double survives the round trip; ref therefore holds n * n and then n * m numbers.
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "a = np.array(" + PyList(flat) + ").reshape(5, 5)\n"
      "b = np.array(" + PyList(rhs) + ").reshape(5, 2)\n"
      "print(' '.join('%.17g' % v for v in np.linalg.inv(a).ravel()))\n"
      "print(' '.join('%.17g' % v for v in np.linalg.solve(a, b).ravel()))\n");
  const std::vector<double> ref = ParseNumbers(out);
  // Checked before any indexing, so a failed or partial Python run stops the test instead of
  // reading past ref.
  ASSERT_EQ(ref.size(), static_cast<size_t>(n * n + n * m));

  Matrix a = MatrixFrom(flat, n, n);
  Matrix b = MatrixFrom(rhs, n, m);
  ASSERT_EQ(GaussJordanSolve(a.get(), n, b.get(), m), kFitOk);
  for (int i = 0; i < n * n; ++i)
    EXPECT_TRUE(NearRel(a.get()[i / n][i % n], ref[i], 1e-10, 1.0)) << "inverse " << i;
  for (int i = 0; i < n * m; ++i)
    EXPECT_TRUE(NearRel(b.get()[i / m][i % m], ref[n * n + i], 1e-10, 1.0)) << "solution " << i;

  // The inverse alone (no right-hand side).
  Matrix c = MatrixFrom(flat, n, n);
  // With no right-hand side (nullptr, count 0) the inverse must match the one computed alongside b
  // exactly, so the right-hand side does not change how a is eliminated.
  ASSERT_EQ(GaussJordanSolve(c.get(), n, nullptr, 0), kFitOk);
  for (int i = 0; i < n * n; ++i) EXPECT_EQ(c.get()[i / n][i % n], a.get()[i / n][i % n]);
}

TEST(GaussJordan, RefusesSingularAndUnusableMatrices) {
  struct Case {
    const char* what;
    std::vector<double> flat;
  };
  // 1e-310 is below the smallest normal double, so this diagonal matrix is invertible on paper but
  // must still be refused, like a NaN or zero pivot.
  const double denormal = 1e-310;
  const Case cases[] = {
      {"zero matrix", {0, 0, 0, 0}},
      {"equal rows", {1, 2, 2, 4}},
      {"dependent rows", {2, 4, 1, 2}},
      {"not a number only", {std::nan(""), std::nan(""), std::nan(""), std::nan("")}},
      {"denormal pivot", {denormal, 0, 0, denormal}},
  };
  for (const Case& c : cases) {
    Matrix a = MatrixFrom(c.flat, 2, 2);
    Matrix b = MakeMatrix(2, 1);
    EXPECT_EQ(GaussJordanSolve(a.get(), 2, b.get(), 1), kFitSingular) << c.what;
  }
  Matrix a = MakeMatrix(2, 2);
  // The argument checks: a null matrix, an order of 0, and a positive right-hand-side count with
  // no right-hand-side array are each refused as bad arguments rather than singular.
  EXPECT_EQ(GaussJordanSolve(nullptr, 2, nullptr, 0), kFitBadArguments);
  EXPECT_EQ(GaussJordanSolve(a.get(), 0, nullptr, 0), kFitBadArguments);
  EXPECT_EQ(GaussJordanSolve(a.get(), 2, nullptr, 1), kFitBadArguments);
}

// For each of the first three allocation requests failing in turn, the solver must report
// kFitNoMemory and leave the input matrix as it was; passing -1 afterwards lifts the limit so the
// checks run normally.
TEST(GaussJordan, OutOfMemoryLeavesTheMatrixAlone) {
  AllocationGuard guard;
  for (int allowed = 0; allowed < 3; ++allowed) {
    Matrix a = MatrixFrom({4, 1, 2, 3}, 2, 2);
    fit_testing::FailAllocationsAfter(allowed);
    EXPECT_EQ(GaussJordanSolve(a.get(), 2, nullptr, 0), kFitNoMemory);
    fit_testing::FailAllocationsAfter(-1);
    EXPECT_EQ(a.get()[0][0], 4.0);
    EXPECT_EQ(a.get()[1][1], 3.0);
  }
}

TEST(ExpandCovariance, SpreadsTheFittedBlockOverAllParameters) {
  // Fitted parameters 0 and 2 of four; their covariance sits in the leading
  // 2 x 2 block, with rubbish elsewhere that must be cleared.
  Matrix c = MakeMatrix(4, 4);
  double** m = c.get();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = 99.0;
  m[0][0] = 1.0, m[0][1] = 2.0, m[1][0] = 2.0, m[1][1] = 5.0;
  // Any nonzero flag counts as fitted, so the 7 marks parameter 2; the k-th fitted parameter takes
  // row and column k of the leading block, which puts 2 at (0, 2) and (2, 0) and 5 at (2, 2).
  const int ia[4] = {1, 0, 7, 0};
  // Returns true when the number of fitted parameters given matches the count of nonzero flags.
  ASSERT_TRUE(ExpandCovariance(m, 4, ia, 2));
  const double expected[4][4] = {{1, 0, 2, 0}, {0, 0, 0, 0}, {2, 0, 5, 0}, {0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], expected[i][j]) << i << "," << j;
  EXPECT_FALSE(ExpandCovariance(m, 4, ia, 3));  // the flags count two
}

TEST(LinearFit, HandComputedStraightLine) {
  // Points (0, 1), (1, 2), (2, 4), unit deviations: the normal matrix is
  // [[3, 3], [3, 5]] with right-hand side (7, 10), so a = 5/6, b = 3/2; the
  // residuals 1/6, -1/3, 1/6 give chi-square 1/6 with one degree of freedom;
  // the covariance is [[5, -3], [-3, 3]] / 6.
  const double x[3] = {0, 1, 2}, y[3] = {1, 2, 4}, sig[3] = {1, 1, 1};
  double a[2] = {0, 0};
  const int ia[2] = {1, 1};
  Matrix covar = MakeMatrix(2, 2);
  double reduced = 0, spread = 0;
  ASSERT_EQ(LinearFit(x, y, sig, 3, a, ia, 2, Polynomial, covar.get(), &reduced, &spread), kFitOk);
  EXPECT_TRUE(NearRel(a[0], 5.0 / 6.0, 1e-14));
  EXPECT_TRUE(NearRel(a[1], 1.5, 1e-14));
  EXPECT_TRUE(NearRel(reduced, 1.0 / 6.0, 1e-14));
  // The spread is sqrt(2 / nu), the standard deviation of the reduced chi-square; with nu = 3 - 2
  // = 1 it is sqrt(2).
  EXPECT_TRUE(NearRel(spread, std::sqrt(2.0), 1e-14));
  // The diagonal holds errors, not variances: sqrt(5/6) and sqrt(3/6).
  EXPECT_TRUE(NearRel(covar.get()[0][0], std::sqrt(5.0 / 6.0), 1e-14));
  EXPECT_TRUE(NearRel(covar.get()[1][1], std::sqrt(0.5), 1e-14));
  // Off the diagonal sits the correlation: (-3/6) / (sqrt(5/6) * sqrt(1/2)) = -sqrt(3/5) =
  // -sqrt(0.6).
  EXPECT_TRUE(NearRel(covar.get()[0][1], -std::sqrt(0.6), 1e-14));
  EXPECT_EQ(covar.get()[1][0], covar.get()[0][1]);
}

// Python fits twice and prints, per fit, the parameters, their errors, the correlations above the
// diagonal, the reduced chi-square and the spread; that is 3 + 3 + 3 + 2 = 11 numbers for the full
// quadratic and 2 + 2 + 1 + 2 = 7 with the linear term held.
TEST(LinearFit, QuadraticWithWeightsAndAHeldParameterAgainstNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int n = 12;
  std::vector<double> x, y, sig;
  for (int i = 0; i < n; ++i) {
    x.push_back(0.5 * i - 1.0);
    y.push_back(1.5 - 2.0 * x.back() + 0.3 * x.back() * x.back() + 0.05 * Noise(i));
    sig.push_back(0.05 * (1.0 + 0.1 * i));
  }
  // In numpy the held term is taken off the data as y - held * x before fitting powers 0 and 2;
  // the value goes through PyList like the data, with the same formatting.
  const double held = -1.9;
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "x = np.array(" + PyList(x) + ")\ny = np.array(" + PyList(y) + ")\n"
      "s = np.array(" + PyList(sig) + ")\n"
      "def fit(powers, yy):\n"
      "    A = np.vstack([x**k for k in powers]).T / s[:, None]\n"
      "    p = np.linalg.lstsq(A, yy / s, rcond=None)[0]\n"
      "    cov = np.linalg.inv(A.T @ A)\n"
      "    chisq = np.sum((yy / s - A @ p)**2)\n"
      "    e = np.sqrt(np.diag(cov))\n"
      "    m = len(p)\n"
      "    corr = [cov[i, j] / (e[i] * e[j]) for i in range(m) for j in range(i + 1, m)]\n"
      "    nu = len(x) - len(p)\n"
      "    out = list(p) + list(e) + corr + [chisq / nu, np.sqrt(2.0 / nu)]\n"
      "    print(' '.join('%.17g' % v for v in out))\n"
      "fit([0, 1, 2], y)\n"
      "fit([0, 2], y - " + PyList({held}) + "[0] * x)\n");
  const std::vector<double> ref = ParseNumbers(out);
  ASSERT_EQ(ref.size(), 11u + 7u);

  // All three parameters fitted.
  double a[3] = {0, 0, 0};
  const int all[3] = {1, 1, 1};
  Matrix covar = MakeMatrix(3, 3);
  double** c = covar.get();
  double reduced = 0, spread = 0;
  ASSERT_EQ(LinearFit(x.data(), y.data(), sig.data(), n, a, all, 3, Polynomial, c, &reduced,
                      &spread),
            kFitOk);
  // Layout of the first reference: ref[0..2] parameters, ref[3..5] errors, ref[6..8] the
  // correlations (0,1), (0,2), (1,2), ref[9] the reduced chi-square, ref[10] the spread.
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(NearRel(a[j], ref[j], 1e-10)) << j;
    EXPECT_TRUE(NearRel(c[j][j], ref[3 + j], 1e-10)) << j;
  }
  EXPECT_TRUE(NearRel(c[0][1], ref[6], 1e-10, 1.0));
  EXPECT_TRUE(NearRel(c[0][2], ref[7], 1e-10, 1.0));
  EXPECT_TRUE(NearRel(c[1][2], ref[8], 1e-10, 1.0));
  // The lower triangle must be an exact mirror of the upper.
  EXPECT_EQ(c[2][1], c[1][2]);
  EXPECT_TRUE(NearRel(reduced, ref[9], 1e-10));
  EXPECT_TRUE(NearRel(spread, ref[10], 1e-10));

  // The linear coefficient held: it keeps its value, has no error and no
  // correlation, and takes no degree of freedom.
  double b[3] = {0, held, 0};
  const int some[3] = {1, 0, 1};
  ASSERT_EQ(LinearFit(x.data(), y.data(), sig.data(), n, b, some, 3, Polynomial, c, &reduced,
                      &spread),
            kFitOk);
  EXPECT_EQ(b[1], held);
  // The second reference starts at ref[11]: b0 and b2, then their errors at 13 and 14, their
  // correlation at 15, and the statistics with nu = 12 - 2 = 10.
  EXPECT_TRUE(NearRel(b[0], ref[11], 1e-10));
  EXPECT_TRUE(NearRel(b[2], ref[12], 1e-10));
  EXPECT_TRUE(NearRel(c[0][0], ref[13], 1e-10));
  EXPECT_TRUE(NearRel(c[2][2], ref[14], 1e-10));
  EXPECT_TRUE(NearRel(c[0][2], ref[15], 1e-10, 1.0));
  // The held parameter's row and column are zeroed, so old values from the full fit must not
  // remain.
  EXPECT_EQ(c[1][1], 0.0);
  EXPECT_EQ(c[0][1], 0.0);
  EXPECT_EQ(c[1][2], 0.0);
  EXPECT_TRUE(NearRel(reduced, ref[16], 1e-10));
  EXPECT_TRUE(NearRel(spread, ref[17], 1e-10));
}

// With nu = 0 the reduced chi-square and its spread would be divisions by zero, so both come back
// as invalid values.
TEST(LinearFit, NoDegreeOfFreedomGivesInvalidStatistics) {
  // Three points, three parameters: the parabola through them is exact.
  const double x[3] = {-1, 0, 2}, y[3] = {6, 1, 3}, sig[3] = {1, 1, 1};  // y = 1 - 3x + 2x^2
  double a[3] = {0, 0, 0};
  const int ia[3] = {1, 1, 1};
  Matrix covar = MakeMatrix(3, 3);
  double reduced = 0, spread = 0;
  ASSERT_EQ(LinearFit(x, y, sig, 3, a, ia, 3, Polynomial, covar.get(), &reduced, &spread), kFitOk);
  EXPECT_NEAR(a[0], 1.0, 1e-13);
  EXPECT_NEAR(a[1], -3.0, 1e-13);
  EXPECT_NEAR(a[2], 2.0, 1e-13);
  EXPECT_EQ(IsValidValue(reduced), 0);
  EXPECT_EQ(IsValidValue(spread), 0);
}

// Each case goes through both LinearLeastSquares, which returns the raw chi-square, and LinearFit,
// which must pass on the same code. Four equal abscissae make the columns 1 and x proportional, so
// a straight line cannot be fixed.
TEST(LinearFit, RefusesWhatCannotBeFitted) {
  const double x[4] = {2, 2, 2, 2}, y[4] = {1, 2, 3, 4}, sig[4] = {1, 1, 1, 1};
  const double xs[4] = {0, 1, 2, 3}, zeroSig[4] = {1, 0, 1, 1};
  const int ia[3] = {1, 1, 1}, none[3] = {0, 0, 0};
  Matrix covar = MakeMatrix(3, 3);
  double** c = covar.get();
  struct Case {
    const char* what;
    const double* x;
    const double* sig;
    int n;
    const int* ia;
    int ma;
    FitBasisFunction basis;
    int expected;
  };
  const Case cases[] = {
      {"one abscissa for a line", x, sig, 4, ia, 2, Polynomial, kFitSingular},
      {"a repeated basis function", xs, sig, 4, ia, 3, RepeatedColumn, kFitSingular},
      {"a basis function that is zero", xs, sig, 4, ia, 2, ZeroColumn, kFitSingular},
      {"fewer points than parameters", xs, sig, 2, ia, 3, Polynomial, kFitSingular},
      {"no points", xs, sig, 0, ia, 1, Polynomial, kFitSingular},
      {"nothing to fit", xs, sig, 4, none, 3, Polynomial, kFitNothingToFit},
      {"a zero deviation", xs, zeroSig, 4, ia, 2, Polynomial, kFitBadArguments},
      {"no deviations", xs, nullptr, 4, ia, 2, Polynomial, kFitBadArguments},
      {"no basis", xs, sig, 4, ia, 2, nullptr, kFitBadArguments},
  };
  for (const Case& k : cases) {
    // A fresh parameter array for each case, so one refusal cannot affect the next.
    double a[3] = {0, 0, 0}, chisq = 0, reduced = 0, spread = 0;
    EXPECT_EQ(LinearLeastSquares(k.x, y, k.sig, k.n, a, k.ia, k.ma, c, &chisq, k.basis),
              k.expected)
        << k.what;
    EXPECT_EQ(LinearFit(k.x, y, k.sig, k.n, a, k.ia, k.ma, k.basis, c, &reduced, &spread),
              k.expected)
        << k.what;
  }
}

// Allows one more allocation on each pass until the fit succeeds; every failing pass must report
// kFitNoMemory and leave a at its start of -5, and the bound of 20 stops the loop if the fit never
// succeeds.
TEST(LinearFit, OutOfMemoryIsReportedAtEveryRequest) {
  AllocationGuard guard;
  const double x[4] = {0, 1, 2, 3}, y[4] = {1, 3, 4, 7}, sig[4] = {1, 1, 1, 1};
  const int ia[2] = {1, 1};
  Matrix covar = MakeMatrix(2, 2);
  int allowed = 0;
  for (;; ++allowed) {
    ASSERT_LT(allowed, 20);
    double a[2] = {-5, -5}, reduced = 0, spread = 0;
    fit_testing::FailAllocationsAfter(allowed);
    const int status = LinearFit(x, y, sig, 4, a, ia, 2, Polynomial, covar.get(), &reduced,
                                 &spread);
    fit_testing::FailAllocationsAfter(-1);
    if (status == kFitOk) break;
    EXPECT_EQ(status, kFitNoMemory) << allowed;
    EXPECT_EQ(a[0], -5.0) << allowed;
  }
  EXPECT_GE(allowed, 3);  // the solver's work arrays come on top of the fit's own
}

// A null deviation array with useSig 0 is an unweighted fit, with q reported as exactly 1. The
// unweighted errors are sqrt(5/6 * 1/6) = sqrt(5)/6 for a and sqrt(1/2 * 1/6) = sqrt(1/12) for b.
TEST(StraightLineFit, HandComputedWithoutWeights) {
  // The points of the hand-computed linear fit; without weights the errors are
  // scaled by sqrt(chi2 / (n - 2)) = sqrt(1/6).
  const double x[3] = {0, 1, 2}, y[3] = {1, 2, 4};
  double a, b, sigA, sigB, chi2, q;
  ASSERT_EQ(StraightLineFit(x, y, 3, nullptr, 0, &a, &b, &sigA, &sigB, &chi2, &q), kFitOk);
  EXPECT_TRUE(NearRel(a, 5.0 / 6.0, 1e-14));
  EXPECT_TRUE(NearRel(b, 1.5, 1e-14));
  EXPECT_TRUE(NearRel(chi2, 1.0 / 6.0, 1e-14));
  EXPECT_TRUE(NearRel(sigA, std::sqrt(5.0) / 6.0, 1e-14));
  EXPECT_TRUE(NearRel(sigB, std::sqrt(1.0 / 12.0), 1e-14));
  EXPECT_EQ(q, 1.0);
}

// Python prints a, b, their errors, chi-square and q, first for the given deviations and then for
// unit weights with the covariance scaled by chi2 / (n - 2) and q set to 1; ref[0..5] and
// ref[6..11] hold the two runs.
TEST(StraightLineFit, WeightedAndUnweightedAgainstNumpyAndScipy) {
  if (!testfiles::PythonHas("numpy, scipy")) GTEST_SKIP() << "numpy or scipy missing";
  const int n = 15;
  std::vector<double> x, y, sig;
  for (int i = 0; i < n; ++i) {
    x.push_back(10.0 + 0.75 * i);
    sig.push_back(0.2 + 0.02 * i);
    y.push_back(0.7 + 1.3 * x.back() + 1.5 * sig.back() * Noise(i));
  }
  const std::string out = testfiles::RunPython(
      "import numpy as np\nfrom scipy.special import gammaincc\n"
      "x = np.array(" + PyList(x) + ")\ny = np.array(" + PyList(y) + ")\n"
      "s = np.array(" + PyList(sig) + ")\n"
      "for w in [s, np.ones_like(s)]:\n"
      "    A = np.vstack([np.ones_like(x), x]).T / w[:, None]\n"
      "    p = np.linalg.lstsq(A, y / w, rcond=None)[0]\n"
      "    chi2 = np.sum((y / w - A @ p)**2)\n"
      "    cov = np.linalg.inv(A.T @ A)\n"
      "    if w is s:\n"
      "        q = gammaincc(0.5 * (len(x) - 2), 0.5 * chi2)\n"
      "    else:\n"
      "        cov = cov * chi2 / (len(x) - 2)\n"
      "        q = 1.0\n"
      "    e = np.sqrt(np.diag(cov))\n"
      "    print(' '.join('%.17g' % v for v in [p[0], p[1], e[0], e[1], chi2, q]))\n");
  const std::vector<double> ref = ParseNumbers(out);
  ASSERT_EQ(ref.size(), 12u);
  for (int useSig = 1; useSig >= 0; --useSig) {
    const double* r = useSig ? &ref[0] : &ref[6];
    double a, b, sigA, sigB, chi2, q;
    ASSERT_EQ(StraightLineFit(x.data(), y.data(), n, sig.data(), useSig, &a, &b, &sigA, &sigB,
                              &chi2, &q),
              kFitOk);
    EXPECT_TRUE(NearRel(a, r[0], 1e-10)) << useSig;
    EXPECT_TRUE(NearRel(b, r[1], 1e-10)) << useSig;
    EXPECT_TRUE(NearRel(sigA, r[2], 1e-10)) << useSig;
    EXPECT_TRUE(NearRel(sigB, r[3], 1e-10)) << useSig;
    EXPECT_TRUE(NearRel(chi2, r[4], 1e-10)) << useSig;
    // The incomplete gamma function stops at a relative change of 3e-7.
    EXPECT_TRUE(NearRel(q, r[5], 1e-6)) << useSig;
  }
  // The weighted reference q lies well inside (0, 1), so the q comparison is not made at a value
  // pinned to either end.
  EXPECT_GT(ref[5], 0.01);  // the test data fit their deviations
  EXPECT_LT(ref[5], 0.99);
}

TEST(StraightLineFit, UndeterminedValuesAreInvalid) {
  const double x[3] = {1, 2, 3}, y[3] = {2, 4, 7}, sig[3] = {0.5, 0.5, 0.5};
  const double sameX[3] = {2, 2, 2}, zeroSig[3] = {0.5, 0, 0.5};
  double a, b, sigA, sigB, chi2, q;

  // Two points: the line is exact, but its scatter is unknown.
  ASSERT_EQ(StraightLineFit(x, y, 2, nullptr, 0, &a, &b, &sigA, &sigB, &chi2, &q), kFitOk);
  EXPECT_DOUBLE_EQ(a, 0.0);
  EXPECT_DOUBLE_EQ(b, 2.0);
  EXPECT_EQ(q, 1.0);
  EXPECT_EQ(IsValidValue(sigA), 0);
  EXPECT_EQ(IsValidValue(sigB), 0);
  // With weights the errors are known, the goodness of fit is not.
  ASSERT_EQ(StraightLineFit(x, y, 2, sig, 1, &a, &b, &sigA, &sigB, &chi2, &q), kFitOk);
  EXPECT_TRUE(NearRel(sigB, std::sqrt(0.5), 1e-14));  // t = (x - 1.5) / 0.5 = -1, 1
  // With nu = 0 the incomplete gamma function has no valid argument, so q is invalid.
  EXPECT_EQ(IsValidValue(q), 0);

  struct Case {
    const char* what;
    const double* x;
    int n;
    const double* sig;
    int useSig;
    int expected;
  };
  const Case cases[] = {
      {"one point", x, 1, nullptr, 0, kFitSingular},
      {"no points", x, 0, sig, 1, kFitSingular},
      {"one abscissa", sameX, 3, nullptr, 0, kFitSingular},
      {"one abscissa, weighted", sameX, 3, sig, 1, kFitSingular},
      {"a zero deviation", x, 3, zeroSig, 1, kFitBadArguments},
      {"no deviations", x, 3, nullptr, 1, kFitBadArguments},
  };
  for (const Case& k : cases) {
    // The outputs are zeroed first, so the check below shows each refusal writes invalid values to
    // all six outputs rather than leaving them untouched.
    a = b = sigA = sigB = chi2 = q = 0.0;
    EXPECT_EQ(StraightLineFit(k.x, y, k.n, k.sig, k.useSig, &a, &b, &sigA, &sigB, &chi2, &q),
              k.expected)
        << k.what;
    for (double v : {a, b, sigA, sigB, chi2, q}) EXPECT_EQ(IsValidValue(v), 0) << k.what;
  }
}

// The same exact plane is fitted near the origin and at an offset of 25000, where the coordinates
// are large next to their spread.
TEST(FitPlane, RecoversAnExactPlaneFromScatteredPoints) {
  // z = 2 + 3x - y at scattered points, once near the origin and once far
  // out on a large field.
  for (double offset : {0.0, 25000.0}) {
    std::vector<double> x, y, z;
    int seed = -3;
    for (int i = 0; i < 40; ++i) {
      x.push_back(offset + RandomUniformLong(&seed) * 200.0);
      y.push_back(offset + RandomUniformLong(&seed) * 150.0);
      z.push_back(2.0 + 3.0 * x.back() - y.back());
    }
    double a, b, c;
    FitPlane(40, x.data(), y.data(), z.data(), &a, &b, &c);
    const double scale = 1.0 + offset;  // a is found by extrapolating back to the origin
    EXPECT_NEAR(a, 2.0, 1e-13 * scale) << offset;
    EXPECT_NEAR(b, 3.0, 1e-13) << offset;
    EXPECT_NEAR(c, -1.0, 1e-13) << offset;
  }
}

// A 10 x 7 grid of points with noise added to z, checked against numpy's least squares on the
// columns 1, x, y.
TEST(FitPlane, NoisyPlaneAgainstNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  std::vector<double> x, y, z;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 7; ++j) {
      x.push_back(300 + i);
      y.push_back(120 + 2 * j);
      z.push_back(-4.0 + 0.02 * x.back() + 0.5 * y.back() + 0.3 * Noise(7 * i + j));
    }
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "x = np.array(" + PyList(x) + ")\ny = np.array(" + PyList(y) + ")\n"
      "z = np.array(" + PyList(z) + ")\n"
      "A = np.vstack([np.ones_like(x), x, y]).T\n"
      "print(' '.join('%.17g' % v for v in np.linalg.lstsq(A, z, rcond=None)[0]))\n");
  const std::vector<double> ref = ParseNumbers(out);
  ASSERT_EQ(ref.size(), 3u);
  double a, b, c;
  FitPlane(static_cast<int>(x.size()), x.data(), y.data(), z.data(), &a, &b, &c);
  EXPECT_TRUE(NearRel(a, ref[0], 1e-10));
  EXPECT_TRUE(NearRel(b, ref[1], 1e-10));
  EXPECT_TRUE(NearRel(c, ref[2], 1e-10));
}

// Every collinear or degenerate layout must yield invalid a, b and c, not a plane fitted to
// rounding noise. Even k builds integer pixel steps dx, dy from points far out on a large field,
// with 3 up to about 3000 points; odd k builds points x = 1234.5 + 0.1 i on a line of random
// slope.
TEST(FitPlane, PointsOnOneLineGiveInvalidCoefficients) {
  struct Line {
    const char* what;
    std::vector<double> x, y;
  };
  std::vector<Line> lines = {
      {"two points", {0, 1}, {0, 1}},
      {"one point thrice", {5, 5, 5}, {7, 7, 7}},
      {"one column", {4, 4, 4, 4}, {0, 1, 2, 3}},
      {"one row", {0, 1, 2, 3, 4}, {9, 9, 9, 9, 9}},
      {"no points", {}, {}},
  };
  // Pixel lines of every slope, far out on a large field, and lines through
  // decimal coordinates that doubles cannot hold exactly.
  int seed = -5;
  for (int k = 0; k < 200; ++k) {
    Line line{"random line", {}, {}};
    const int dx = static_cast<int>(RandomUniformLong(&seed) * 9) - 4;
    const int dy = static_cast<int>(RandomUniformLong(&seed) * 9) - 4;
    const int x0 = static_cast<int>(RandomUniformLong(&seed) * 30000);
    const int y0 = static_cast<int>(RandomUniformLong(&seed) * 30000);
    const int count = 3 + static_cast<int>(RandomUniformLong(&seed) * 3000);
    const double slope = RandomUniformLong(&seed) * 6 - 3;
    for (int i = 0; i < count; ++i) {
      if (k % 2 == 0) {
        line.x.push_back(x0 + i * dx);
        line.y.push_back(y0 + i * dy);
      } else {
        line.x.push_back(0.1 * i + 1234.5);
        line.y.push_back(slope * line.x.back() + 0.7);
      }
    }
    lines.push_back(line);
  }
  for (const Line& line : lines) {
    std::vector<double> z(line.x.size());
    // z lies exactly on a plane, so any refusal can come only from the layout of the points.
    for (size_t i = 0; i < z.size(); ++i) z[i] = 1.0 + 0.5 * line.x[i] - 2.0 * line.y[i];
    double a = 0, b = 0, c = 0;
    FitPlane(static_cast<int>(z.size()), line.x.data(), line.y.data(), z.data(), &a, &b, &c);
    EXPECT_EQ(IsValidValue(a), 0) << line.what << " " << line.x.size();
    EXPECT_EQ(IsValidValue(b), 0) << line.what;
    EXPECT_EQ(IsValidValue(c), 0) << line.what;
  }
}

// 401 points, of which only (1200, 501) is off the row y = 500; c rests on that one pixel step and
// a on extrapolation back from x near 1000, hence the looser tolerances for c and a than for b.
TEST(FitPlane, OnePointOffALongLineStillFixesThePlane) {
  // 400 pixels of one row and a single pixel next to it: nearly degenerate,
  // but the plane is fixed and found.
  std::vector<double> x, y, z;
  for (int i = 0; i < 400; ++i) x.push_back(1000 + i), y.push_back(500);
  x.push_back(1200), y.push_back(501);
  for (size_t i = 0; i < x.size(); ++i) z.push_back(2.0 + 3.0 * x[i] - y[i]);
  double a, b, c;
  FitPlane(static_cast<int>(x.size()), x.data(), y.data(), z.data(), &a, &b, &c);
  EXPECT_NEAR(b, 3.0, 1e-11);
  EXPECT_NEAR(c, -1.0, 1e-9);
  EXPECT_NEAR(a, 2.0, 1e-6);
}

// The pairs put x on both sides of a + 1, so both ways of evaluating Q are reached, and include x
// = 0 and x = 1e-3; LogGamma is checked against gammaln at five points.
TEST(IncompleteGamma, AgainstScipyOnBothBranches) {
  if (!testfiles::PythonHas("scipy")) GTEST_SKIP() << "scipy missing";
  const std::vector<double> a = {0.5, 0.5, 1, 3, 3, 5, 5, 10, 10, 20, 50, 50, 2.5, 4, 7.5};
  const std::vector<double> x = {0.1, 3, 0.5, 2.5, 10, 5.9, 6.1, 3, 25, 19, 40, 70, 0, 1e-3, 60};
  const std::string out = testfiles::RunPython(
      "from scipy.special import gammaincc, gammaln\n"
      "a = " + PyList(a) + "\nx = " + PyList(x) + "\n"
      "print(' '.join('%.17g' % gammaincc(p, q) for p, q in zip(a, x)))\n"
      "print(' '.join('%.17g' % gammaln(p) for p in [0.5, 3.7, 10, 42.5, 100]))\n");
  const std::vector<double> ref = ParseNumbers(out);
  ASSERT_EQ(ref.size(), a.size() + 5);
  for (size_t i = 0; i < a.size(); ++i) {
    // The series and the fraction stop at a relative change below 3e-7.
    EXPECT_TRUE(NearRel(IncompleteGammaQ(a[i], x[i]), ref[i], 1e-6)) << a[i] << ", " << x[i];
  }
  const double at[5] = {0.5, 3.7, 10, 42.5, 100};
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(NearRel(LogGamma(at[i]), ref[a.size() + i], 1e-12)) << at[i];
}

TEST(IncompleteGamma, ExactValuesAndFailureCodes) {
  // LogGamma(1) = ln 0! = 0, LogGamma(2) = ln 1! = 0 and LogGamma(5) = ln 4! = ln 24.
  EXPECT_NEAR(LogGamma(1.0), 0.0, 1e-15);
  EXPECT_NEAR(LogGamma(2.0), 0.0, 1e-15);
  EXPECT_NEAR(LogGamma(5.0), std::log(24.0), 1e-15);
  // Q(1, x) = exp(-x) on both sides of the branch point x = a + 1 = 2.
  for (double x : {0.3, 1.9, 2.1, 12.0})
    EXPECT_TRUE(NearRel(IncompleteGammaQ(1, x), std::exp(-x), 1e-6)) << x;
  EXPECT_EQ(IncompleteGammaQ(3.0, 0.0), 1.0);
  EXPECT_EQ(IncompleteGammaQ(3.0, INFINITY), 0.0);

  // -1 marks invalid arguments: a not above 0, x below 0, or either one NaN.
  EXPECT_EQ(IncompleteGammaQ(0.0, 1.0), -1.0);
  EXPECT_EQ(IncompleteGammaQ(-2.0, 1.0), -1.0);
  EXPECT_EQ(IncompleteGammaQ(2.0, -0.5), -1.0);
  EXPECT_EQ(IncompleteGammaQ(std::nan(""), 1.0), -1.0);
  EXPECT_EQ(IncompleteGammaQ(2.0, std::nan("")), -1.0);
  // Near x = a a large a needs more than the 100 terms.
  EXPECT_EQ(IncompleteGammaQ(1000.0, 999.0), -2.0);
  // -2 comes from the branch for x < a + 1 (999 < 1001) and -3 from the branch for x at or above a
  // + 1 (1e5 + 2 > 1e5 + 1), each when it fails to converge.
  EXPECT_EQ(IncompleteGammaQ(1e5, 1e5 + 2.0), -3.0);
}

}  // namespace
