// The Hooks fits of one row: the lambda scale, exact recovery of a synthetic
// row, the line-by-line refinement of shifted centres, the whole fit against
// numpy/scipy with noise, segments whatever the direction and order of the
// lines, and failures that leave nothing that looks like a result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "recon/FitTestHelpers.h"
#include "recon/HooksFit.h"
#include "recon/HooksTestModel.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fittest::NearRel;
using fittest::ParseNumbers;
using fittest::PyList;
using hookstest::PyValues;
using hookstest::SyntheticRow;

namespace {

constexpr int kIterations = 200;
constexpr double kEpsilon = 1e-10;

// The fit input of a synthetic row; positions are the true centres unless
// given.
struct RowFit {
  explicit RowFit(const SyntheticRow& row, std::vector<double> positions = {}) : values(row.Values()) {
    input.lines = static_cast<int>(row.centre.size());
    for (int k = 0; k < input.lines; ++k) {
      input.lineWavelength[k] = row.LineWavelength(k);
      lineInput.position[k] = positions.empty() ? row.centre[k] : positions[k];
    }
    input.dispersion = row.gradient;
    input.points = row.n;
    input.data = values.data();
  }
  void Degrees(int d1, int d2, int d3) {
    input.degreeFlag[0] = d1;
    input.degreeFlag[1] = d2;
    input.degreeFlag[2] = d3;
  }
  int Run(bool errorPropagation = false) {
    return HooksSellmeierFit(input, lineInput, kIterations, kEpsilon, errorPropagation, linear,
                             nonlinear);
  }

  std::vector<double> values;
  SellmeierFitInput input;
  HooksResonanceLineInput lineInput;
  SellmeierLinearResult linear[3];
  SellmeierNonlinearResult nonlinear[3];
};

bool AllInvalid(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (IsValidValue(v[i])) return false;
  return true;
}

// Nothing of the degree looks like a result.
void ExpectNoResult(const SellmeierLinearResult& lin, const SellmeierNonlinearResult& non) {
  EXPECT_TRUE(AllInvalid(lin.coefficient, 4));
  EXPECT_TRUE(AllInvalid(lin.coefficientError, 4));
  EXPECT_FALSE(IsValidValue(lin.variance));
  EXPECT_FALSE(IsValidValue(lin.varianceError));
  EXPECT_TRUE(AllInvalid(lin.nfl, kMaxHooksLines));
  EXPECT_TRUE(AllInvalid(lin.nflError, kMaxHooksLines));
  for (const double* v : {non.nfl, non.nflError, non.centre, non.centreError, non.variance,
                          non.varianceError})
    EXPECT_TRUE(AllInvalid(v, kMaxHooksLines));
  EXPECT_FALSE(SellmeierDegreeFitted(lin, non));
}

}  // namespace

// --- Lambda scale ----------------------------------------------------------------

TEST(HooksFitTest, LambdaScaleFromOneTwoAndMoreLines) {
  double g = 0.0, c = 0.0;
  // One line: the dispersion is the gradient; nothing is printed.
  const double one[] = {50.0};
  const double oneWl[] = {589e-9};
  DoubleArray w = LambdaScaleFit(one, oneWl, 1e-11, 100, 1, true, &g, &c);
  ASSERT_TRUE(w.IsOk());
  EXPECT_EQ(w.Length(), 100);
  EXPECT_EQ(g, 1e-11);
  EXPECT_NEAR(w[50], 589e-9, 1e-22);
  EXPECT_NEAR(w[0], 589e-9 - 50e-11, 1e-22);
  EXPECT_TRUE(headless::ProtocolText().empty());

  // Two lines: exactly through both.
  const double two[] = {17.0, 163.0};
  const double twoWl[] = {588.995e-9, 589.592e-9};
  w = LambdaScaleFit(two, twoWl, 0.0, 200, 2, true, &g, &c);
  ASSERT_TRUE(w.IsOk());
  EXPECT_TRUE(NearRel(w[17], twoWl[0], 1e-15));
  EXPECT_TRUE(NearRel(w[163], twoWl[1], 1e-15));
  EXPECT_TRUE(NearRel(g, (twoWl[1] - twoWl[0]) / 146.0, 1e-12));
  EXPECT_TRUE(headless::ProtocolText().empty());

  // Three lines: the least-squares line, against numpy, and its protocol
  // lines with standard errors from the scatter of the centres.
  const std::vector<double> three = {10.0, 80.5, 150.0};
  const std::vector<double> threeWl = {585.1e-9, 585.8e-9, 586.52e-9};
  w = LambdaScaleFit(three.data(), threeWl.data(), 0.0, 200, 3, true, &g, &c);
  ASSERT_TRUE(w.IsOk());
  if (testfiles::PythonHas("numpy")) {
    const std::vector<double> ref = ParseNumbers(testfiles::RunPython(
        "import numpy as np\n"
        "x = np.array(" + PyList(three) + "); y = np.array(" + PyList(threeWl) + ")\n"
        "A = np.vstack([np.ones_like(x), x]).T\n"
        "a, *_ = np.linalg.lstsq(A, y, rcond=None)\n"
        "r = y - A @ a\n"
        "e = np.sqrt(np.diag(np.linalg.inv(A.T @ A)) * (r @ r) / (len(x) - 2))\n"
        "print('%.17g %.17g %.17g %.17g' % (a[1], a[0], e[1], e[0]))\n"));
    ASSERT_EQ(ref.size(), 4u);
    EXPECT_TRUE(NearRel(g, ref[0], 1e-9));
    EXPECT_TRUE(NearRel(c, ref[1], 1e-12));
    for (int i = 0; i < 200; i += 50) EXPECT_TRUE(NearRel(w[i], ref[1] + i * ref[0], 1e-12));
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "\n Fit for lambda scale: Gradient = %lg +/- %lg"
                  "\n                       Constant = %lg +/- %lg",
                  g, ref[2], c, ref[3]);
    EXPECT_EQ(headless::ProtocolText(), expected);
  }

  // No usable scale: a zero or invalid dispersion, one position twice,
  // one wavelength twice.
  const double same[] = {40.0, 40.0};
  const double sameWl[] = {589e-9, 589e-9};
  EXPECT_FALSE(LambdaScaleFit(one, oneWl, 0.0, 100, 1, false, &g, &c).IsOk());
  EXPECT_FALSE(LambdaScaleFit(one, oneWl, InvalidValue, 100, 1, false, &g, &c).IsOk());
  EXPECT_FALSE(LambdaScaleFit(same, twoWl, 0.0, 100, 2, false, &g, &c).IsOk());
  EXPECT_FALSE(LambdaScaleFit(two, sameWl, 0.0, 100, 2, false, &g, &c).IsOk());
  EXPECT_FALSE(LambdaScaleFit(two, twoWl, 0.0, 0, 2, false, &g, &c).IsOk());
}

// A line without a centre in the row takes no part in the scale.
TEST(HooksFitTest, LinesWithoutCentreAreLeftOutOfTheScale) {
  SyntheticRow row;
  row.centre = {40.0, 100.0, 160.0};
  row.strength = {500.0, 400.0, 300.0};
  RowFit fit(row, {40.0, 12345.0, 160.0});
  fit.lineInput.invalid[1] = 1;  // position is garbage
  fit.Degrees(1, 0, 0);
  ASSERT_EQ(fit.Run(), kSellmeierOk);
  EXPECT_TRUE(NearRel(fit.lineInput.gradient, row.gradient, 1e-12));
  EXPECT_TRUE(NearRel(fit.lineInput.constant, row.constant, 1e-14));
  // Only the lines with centres are refined.
  EXPECT_FALSE(IsValidValue(fit.nonlinear[0].nfl[1]));
  EXPECT_FALSE(IsValidValue(fit.nonlinear[0].centre[1]));
  EXPECT_TRUE(NearRel(fit.nonlinear[0].centre[0], 40.0, 1e-9));
  EXPECT_TRUE(NearRel(fit.nonlinear[0].centre[2], 160.0, 1e-9));
  // The linear fit still knows the line from its tabulated wavelength.
  EXPECT_TRUE(NearRel(fit.linear[0].nfl[1], 400.0 * kNflPerStrength, 1e-7));

  // With one centre left, the dispersion sets the scale.
  RowFit single(row, {40.0, 0.0, 0.0});
  single.lineInput.invalid[1] = single.lineInput.invalid[2] = 1;
  single.input.dispersion = 2e-11;
  single.Degrees(1, 0, 0);
  single.Run();
  EXPECT_EQ(single.lineInput.gradient, 2e-11);
  EXPECT_TRUE(NearRel(single.lineInput.constant, row.LineWavelength(0) - 40.0 * 2e-11, 1e-15));
  // The last line had no centre.
  EXPECT_EQ(single.nonlinear[0].status, kSellmeierLineSkipped);
}

// --- Exact recovery ----------------------------------------------------------

// Noise-free data of each degree: the linear fit returns the strengths and
// the background it was made from, and each line fit the same strength at
// the true centre.
TEST(HooksFitTest, NoiseFreeRowIsRecoveredExactly) {
  const double backgrounds[3][4] = {{2.0, 1e-6, 0.0, 0.0},
                                    {-1.5, 2e-6, 3e12, 0.0},
                                    {0.5, -1e-6, 2e12, 4e18}};
  for (int degree = 1; degree <= 3; ++degree) {
    SCOPED_TRACE(degree);
    SyntheticRow row;
    for (int j = 0; j < 4; ++j) row.background[j] = backgrounds[degree - 1][j];
    RowFit fit(row);
    fit.Degrees(degree == 1, degree == 2, degree == 3);
    ASSERT_EQ(fit.Run(), kSellmeierOk);
    const SellmeierLinearResult& lin = fit.linear[degree - 1];
    const SellmeierNonlinearResult& non = fit.nonlinear[degree - 1];
    EXPECT_EQ(lin.status, kSellmeierOk);
    // Started at the exact solution, a line fit may find no step that still
    // lowers the chi-square and run out of iterations: "not converged".
    EXPECT_TRUE(non.status == kSellmeierOk || non.status == kSellmeierNotConverged);
    for (int k = 0; k < 2; ++k) {
      EXPECT_TRUE(NearRel(lin.nfl[k], row.strength[k] * kNflPerStrength, 1e-9)) << k;
      EXPECT_TRUE(NearRel(non.nfl[k], row.strength[k] * kNflPerStrength, 1e-9)) << k;
      EXPECT_NEAR(non.centre[k], row.centre[k], 1e-7) << k;
    }
    // The background terms are nearly collinear over a few nanometres: a
    // degree-3 background keeps about seven digits.
    for (int j = 0; j <= degree; ++j)
      EXPECT_TRUE(NearRel(lin.coefficient[j], row.background[j], degree == 3 ? 1e-5 : 1e-8)) << j;
    for (int j = degree + 1; j < 4; ++j) {
      EXPECT_EQ(lin.coefficient[j], 0.0);  // not fitted
      EXPECT_EQ(lin.coefficientError[j], 0.0);
    }
    EXPECT_LT(lin.variance, 1e-12);
    // The corrected row is the data less the background, the resonance the
    // line terms, the curve the refined terms.
    for (int i = 0; i < row.n; i += 7) {
      const double l = row.Wavelength(i);
      if (!IsValidValue(fit.values[i])) {
        EXPECT_FALSE(IsValidValue(lin.corrected[i])) << i;
        continue;
      }
      double lines = 0.0;
      for (int k = 0; k < 2; ++k) {
        const double lk = row.LineWavelength(k);
        lines += row.strength[k] * lk * lk * l / (l * l - lk * lk);
      }
      EXPECT_NEAR(lin.corrected[i], lines, 1e-7) << i;
      if (IsValidValue(lin.resonance[i])) {
        EXPECT_NEAR(lin.resonance[i], lines, 1e-7) << i;
      }
      if (IsValidValue(non.curve[i])) {
        EXPECT_NEAR(non.curve[i], lines, 1e-7) << i;
      }
    }
    // Two wavelength steps around a tabulated line: no resonance; two pixels
    // around a fitted centre: no curve.
    for (int k = 0; k < 2; ++k)
      for (int d = -1; d <= 1; ++d) {
        EXPECT_FALSE(IsValidValue(lin.resonance[static_cast<int>(row.centre[k]) + d]));
        EXPECT_FALSE(IsValidValue(non.curve[static_cast<int>(row.centre[k]) + d]));
      }
    EXPECT_TRUE(IsValidValue(non.curve[static_cast<int>(row.centre[0]) + 3]));
  }
}

// The line fit moves a centre that the table puts half a pixel off.
TEST(HooksFitTest, LineFitRecoversShiftedCentres) {
  SyntheticRow row;
  row.background[0] = row.background[1] = 0.0;
  row.centre = {60.4, 140.7};
  const int n = row.n;
  std::vector<double> y = row.Values();
  std::vector<double> wavelengths(n);
  for (int i = 0; i < n; ++i) wavelengths[i] = row.Wavelength(i);

  SellmeierFitInput input;
  input.lines = 2;
  input.lineWavelength[0] = row.Wavelength(60.0);  // tabulated half a pixel off
  input.lineWavelength[1] = row.Wavelength(141.0);
  HooksResonanceLineInput lineInput;
  lineInput.gradient = row.gradient;
  lineInput.constant = row.constant;
  // Start strengths 20 % off, as a linear fit against the wrong centre gives.
  const double start[2] = {480.0, 360.0};
  const double startError[2] = {0.0, 0.0};
  SellmeierNonlinearResult result;
  std::vector<double> curve(n);
  // The other line is removed with its strength from the linear fit: give
  // it exactly by fitting one line at a time.
  for (int k = 0; k < 2; ++k) {
    SyntheticRow alone = row;
    alone.centre = {row.centre[k]};
    alone.strength = {row.strength[k]};
    y = alone.Values();
    SellmeierFitInput one = input;
    one.lines = 1;
    one.lineWavelength[0] = input.lineWavelength[k];
    EXPECT_EQ(NonlinearSellmeierFit(y.data(), nullptr, wavelengths.data(), n, one, lineInput,
                                    start + k, startError, kEpsilon, kIterations, result,
                                    curve.data()),
              kSellmeierOk);
    EXPECT_NEAR(result.centre[0], row.centre[k], 1e-7) << k;
    EXPECT_TRUE(NearRel(result.nfl[0], row.strength[k], 1e-8)) << k;
    EXPECT_LT(result.variance[0], 1e-12);
  }

  // The whole fit with centres found at whole pixels: the refined centres
  // come much closer to the truth than the table.
  SyntheticRow truth = row;
  truth.background[0] = 1.0;
  truth.background[1] = 1e-6;
  // The scale from whole-pixel centres is slightly off; the fit runs in its
  // pixels.
  RowFit fit(truth, {60.0, 141.0});
  fit.Degrees(1, 0, 0);
  ASSERT_EQ(fit.Run(), kSellmeierOk);
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(fit.nonlinear[0].centre[k], truth.centre[k], 0.05) << k;
}

// --- Against numpy and scipy -----------------------------------------------------

// The whole fit with noise, each degree, with and without error propagation,
// against the same model solved by numpy (scaled least squares) and
// scipy.optimize.curve_fit (absolute standard deviations, analytic Jacobian).
TEST(HooksFitTest, NoisyRowMatchesScipy) {
  if (!testfiles::PythonHas("numpy, scipy")) GTEST_SKIP() << "numpy or scipy missing";
  SyntheticRow row;
  row.background[2] = 1e12;
  row.noise = 0.05;
  const std::vector<double> values = row.Values();
  for (int degree = 1; degree <= 3; ++degree)
    for (int propagate = 0; propagate <= 1; ++propagate) {
      SCOPED_TRACE(testing::Message() << "degree " << degree << " propagation " << propagate);
      RowFit fit(row);
      fit.Degrees(degree == 1, degree == 2, degree == 3);
      ASSERT_EQ(fit.Run(propagate != 0), kSellmeierOk);
      const SellmeierLinearResult& lin = fit.linear[degree - 1];
      const SellmeierNonlinearResult& non = fit.nonlinear[degree - 1];

      const std::string script =
          "import numpy as np\nfrom scipy.optimize import curve_fit\n"
          "from scipy.linalg import solve_triangular\n"
          "data = np.array(" + PyValues(values) + ", dtype=float)\n"
          "pos = np.array(" + PyList(row.centre) + ")\n"
          "lw = np.array(" + PyList({row.LineWavelength(0), row.LineWavelength(1)}) + ")\n"
          "d = " + std::to_string(degree) + "; prop = " + std::to_string(propagate) + "\n"
          "hsd = 0.314; conv = 354869411605223.4; n = len(data); L = len(lw)\n"
          "g = (lw[1] - lw[0]) / (pos[1] - pos[0]); c = lw[0] - g * pos[0]\n"
          "wl = np.arange(n) * g + c\n"
          "def term(l, lk): return lk * lk * l / (l * l - lk * lk)\n"
          "def basis(l):\n"
          "    cols = [term(l, lk) for lk in lw] + [np.ones_like(l), 1 / l, l**2, l**3][:d + 1]\n"
          "    return np.vstack(cols).T\n"
          "ok = ~np.isnan(data)\n"
          "X = basis(wl[ok]) / hsd; y = data[ok] / hsd\n"
          "s = np.linalg.norm(X, axis=0)\n"
          "Q, R = np.linalg.qr(X / s)\n"
          "Ri = solve_triangular(R, np.eye(len(s)))\n"
          "a = Ri @ (Q.T @ y) / s\n"
          "C = (Ri @ Ri.T) / np.outer(s, s)\n"
          "ea = np.sqrt(np.diag(C))\n"
          "chi = np.sum((y - X @ a)**2); nu = ok.sum() - (L + d + 1)\n"
          "out = [a[k] * conv for k in range(L)] + list(a[L:]) + list(ea[L:]) + [chi / nu]\n"
          "bgc = list(a[L:]) + [0.0] * (3 - d); bge = list(ea[L:]) + [0.0] * (3 - d)\n"
          "bg = bgc[0] + bgc[1] / wl + bgc[2] * wl**2 + bgc[3] * wl**3\n"
          "err = hsd + bge[0] + bge[1] / wl + bge[2] * wl**2 + bge[3] * wl**3\n"
          "corr = data - bg\n"
          "pix = (lw - c) / g\n"
          "bounds = [0, int(np.trunc((pix[0] + pix[1]) / 2)) + 1, n]\n"
          "def model(l, A, l0): return A * term(l, l0)\n"
          "def jac(l, A, l0):\n"
          "    q = l * l - l0 * l0\n"
          "    return np.vstack([l0 * l0 * l / q, 2 * A * l0 * l**3 / q**2]).T\n"
          "for k in range(L):\n"
          "    i = np.arange(bounds[k], bounds[k + 1])\n"
          "    yk = corr[i].copy(); sk = err[i].copy() if prop else np.full(len(i), hsd)\n"
          "    for j in range(L):\n"
          "        if j == k: continue\n"
          "        t = term(wl[i], lw[j]); yk -= a[j] * t\n"
          "        if prop: sk += ea[j] * np.abs(t)\n"
          "    m = ~np.isnan(yk)\n"
          "    p, pc = curve_fit(model, wl[i][m], yk[m], p0=[a[k], lw[k]], sigma=sk[m],\n"
          "                      absolute_sigma=True, jac=jac, method='lm', xtol=1e-15,\n"
          "                      ftol=1e-15, gtol=1e-15, maxfev=100000)\n"
          "    r = (yk[m] - model(wl[i][m], *p)) / sk[m]\n"
          "    e = np.sqrt(np.diag(pc))\n"
          "    out += [p[0] * conv, e[0] * conv, (p[1] - c) / g, e[1] / abs(g),\n"
          "            np.sum(r * r) / (m.sum() - 2)]\n"
          "print(' '.join('%.17g' % v for v in out))\n";
      const std::vector<double> ref = ParseNumbers(testfiles::RunPython(script));
      const std::size_t linearCount = 2 + 2 * (degree + 1) + 1;
      ASSERT_EQ(ref.size(), linearCount + 10);

      std::size_t r = 0;
      for (int k = 0; k < 2; ++k) EXPECT_TRUE(NearRel(lin.nfl[k], ref[r++], 1e-8)) << k;
      for (int j = 0; j <= degree; ++j) EXPECT_TRUE(NearRel(lin.coefficient[j], ref[r++], 1e-6)) << j;
      for (int j = 0; j <= degree; ++j)
        EXPECT_TRUE(NearRel(lin.coefficientError[j], ref[r++], 1e-6)) << j;
      EXPECT_TRUE(NearRel(lin.variance, ref[r++], 1e-8));
      for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(NearRel(non.nfl[k], ref[r++], 1e-7)) << k;
        EXPECT_TRUE(NearRel(non.nflError[k], ref[r++], 1e-5)) << k;
        EXPECT_NEAR(non.centre[k], ref[r++], 1e-6) << k;
        EXPECT_TRUE(NearRel(non.centreError[k], ref[r++], 1e-5)) << k;
        EXPECT_TRUE(NearRel(non.variance[k], ref[r++], 1e-6)) << k;
      }
    }
}

// --- Segments -----------------------------------------------------------------

// A row read right to left (negative gradient) and a table in descending
// order give the same strengths; centres are mirrored.
TEST(HooksFitTest, SegmentsFollowTheLinesWhateverTheirOrder) {
  SyntheticRow row;
  row.centre = {50.0, 95.0, 150.0};
  row.strength = {500.0, 250.0, 400.0};
  row.noise = 0.02;
  RowFit forward(row);
  forward.Degrees(0, 1, 0);
  ASSERT_EQ(forward.Run(), kSellmeierOk);

  // Mirrored: point i holds what point n-1-i held.
  RowFit mirrored(row);
  const int n = row.n;
  for (int i = 0; i < n; ++i) mirrored.values[i] = forward.values[n - 1 - i];
  for (int k = 0; k < 3; ++k) mirrored.lineInput.position[k] = n - 1 - row.centre[k];
  mirrored.Degrees(0, 1, 0);
  ASSERT_EQ(mirrored.Run(), kSellmeierOk);
  EXPECT_LT(mirrored.lineInput.gradient, 0.0);

  // Descending table: lines listed last to first.
  RowFit reversed(row);
  for (int k = 0; k < 3; ++k) {
    reversed.input.lineWavelength[k] = row.LineWavelength(2 - k);
    reversed.lineInput.position[k] = row.centre[2 - k];
  }
  reversed.Degrees(0, 1, 0);
  ASSERT_EQ(reversed.Run(), kSellmeierOk);

  for (int k = 0; k < 3; ++k) {
    const double nfl = forward.nonlinear[1].nfl[k];
    EXPECT_TRUE(NearRel(nfl, row.strength[k] * kNflPerStrength, 1e-2)) << k;
    EXPECT_TRUE(NearRel(mirrored.nonlinear[1].nfl[k], nfl, 1e-8)) << k;
    EXPECT_NEAR(mirrored.nonlinear[1].centre[k], n - 1 - forward.nonlinear[1].centre[k], 1e-6) << k;
    EXPECT_TRUE(NearRel(reversed.nonlinear[1].nfl[2 - k], nfl, 1e-8)) << k;
    EXPECT_NEAR(reversed.nonlinear[1].centre[2 - k], forward.nonlinear[1].centre[k], 1e-6) << k;
    // Standard errors are magnitudes in either direction.
    EXPECT_GT(mirrored.nonlinear[1].centreError[k], 0.0) << k;
    EXPECT_NEAR(mirrored.nonlinear[1].centreError[k], forward.nonlinear[1].centreError[k],
                1e-6 * forward.nonlinear[1].centreError[k]);
  }
}

// A tabulated line far outside the row gives segments clamped to the row:
// its own is empty, so its fit fails and says so; nothing is read or
// written outside the row.
TEST(HooksFitTest, SegmentBoundsStayInsideTheRow) {
  SyntheticRow row;
  row.centre = {60.0, 141.0};
  for (const bool centred : {false, true}) {
    SCOPED_TRACE(centred);
    RowFit fit(row);
    fit.input.lines = 3;
    fit.input.lineWavelength[2] = row.Wavelength(5000.0);
    fit.lineInput.position[2] = 5000.0;
    fit.lineInput.invalid[2] = centred ? 0 : 1;
    fit.Degrees(1, 0, 0);
    const int status = fit.Run();
    if (!centred) {
      // The first two lines are found; the third has no centre and is skipped.
      EXPECT_EQ(status, kSellmeierOk);
      EXPECT_EQ(fit.nonlinear[0].status, kSellmeierLineSkipped);
      EXPECT_NEAR(fit.nonlinear[0].centre[1], 141.0, 1e-3);
    } else {
      // Its segment is empty, its fit singular: the degree failed.
      EXPECT_EQ(status, kSellmeierNoMemory);
      EXPECT_EQ(fit.nonlinear[0].status, kSellmeierLineSingular);
      ExpectNoResult(SellmeierLinearResult(), fit.nonlinear[0]);
    }
  }
}

// --- Failures -----------------------------------------------------------------

TEST(HooksFitTest, FailuresLeaveInvalidRecordsAndAFalseReturn) {
  SyntheticRow row;
  struct Case {
    const char* name;
    void (*spoil)(RowFit&);
    int linearStatus;  // of degree 2
  };
  const std::vector<Case> cases = {
      {"too few points",
       [](RowFit& f) {
         for (int i = 0; i < f.input.points; ++i)
           if (i % 50 != 0) f.values[i] = InvalidValue;  // 4 points, 5 terms
       },
       kSellmeierSingular},
      {"two lines at one wavelength",
       [](RowFit& f) {
         f.input.lineWavelength[1] = f.input.lineWavelength[0];
         f.lineInput.invalid[1] = 1;
       },
       kSellmeierSingular},
      {"no line with a centre",
       [](RowFit& f) { f.lineInput.invalid[0] = f.lineInput.invalid[1] = 1; }, kSellmeierNotRun},
      {"invalid position", [](RowFit& f) { f.lineInput.position[0] = f.lineInput.position[1] = InvalidValue; },
       kSellmeierNotRun},
      {"no data", [](RowFit& f) { f.input.data = nullptr; }, kSellmeierNotRun},
      {"no points", [](RowFit& f) { f.input.points = 0; }, kSellmeierNotRun},
      {"six lines", [](RowFit& f) { f.input.lines = 6; }, kSellmeierNotRun},
      {"invalid wavelength", [](RowFit& f) { f.input.lineWavelength[1] = InvalidValue; },
       kSellmeierNotRun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowFit fit(row);
    fit.Degrees(0, 1, 0);
    c.spoil(fit);
    EXPECT_EQ(fit.Run(), kSellmeierNoMemory);
    EXPECT_EQ(fit.linear[1].status, c.linearStatus);
    for (int d = 0; d < 3; ++d) ExpectNoResult(fit.linear[d], fit.nonlinear[d]);
  }
  // Unusable fit settings.
  RowFit fit(row);
  fit.Degrees(1, 1, 1);
  EXPECT_EQ(HooksSellmeierFit(fit.input, fit.lineInput, 0, kEpsilon, false, fit.linear, fit.nonlinear),
            kSellmeierNoMemory);
  EXPECT_EQ(HooksSellmeierFit(fit.input, fit.lineInput, 10, InvalidValue, false, fit.linear,
                              fit.nonlinear),
            kSellmeierNoMemory);
  for (int d = 0; d < 3; ++d) ExpectNoResult(fit.linear[d], fit.nonlinear[d]);
}

// A failing degree does not stop the others; degrees not requested hold no
// result and get no arrays; every record is cleared at the next call.
TEST(HooksFitTest, OnlyRequestedDegreesHoldResults) {
  SyntheticRow row;
  RowFit fit(row);
  // Five valid points: enough for degree 1 (L + 2 = 4 terms), not for 3 (6).
  for (int i = 0; i < row.n; ++i)
    if (i != 20 && i != 45 && i != 100 && i != 170 && i != 190) fit.values[i] = InvalidValue;
  fit.Degrees(1, 0, 1);
  EXPECT_EQ(fit.Run(), kSellmeierNoMemory);
  EXPECT_EQ(fit.linear[0].status, kSellmeierOk);
  EXPECT_EQ(fit.linear[2].status, kSellmeierSingular);
  EXPECT_TRUE(IsValidValue(fit.linear[0].nfl[0]));
  ExpectNoResult(fit.linear[1], fit.nonlinear[1]);
  EXPECT_EQ(fit.linear[1].status, kSellmeierNotRun);
  EXPECT_EQ(fit.nonlinear[1].status, kSellmeierNotRun);
  EXPECT_FALSE(fit.linear[1].corrected.IsOk());
  EXPECT_FALSE(fit.nonlinear[1].curve.IsOk());
  ExpectNoResult(fit.linear[2], fit.nonlinear[2]);
  // The arrays of a requested degree that failed exist and hold no values.
  ASSERT_TRUE(fit.linear[2].corrected.IsOk());
  EXPECT_TRUE(AllInvalid(fit.linear[2].corrected.Data(), row.n));
  EXPECT_TRUE(AllInvalid(fit.nonlinear[2].curve.Data(), row.n));

  // The next call clears what the last one found.
  fit.Degrees(0, 0, 1);
  fit.Run();
  ExpectNoResult(fit.linear[0], fit.nonlinear[0]);
  EXPECT_FALSE(fit.linear[0].corrected.IsOk());
}

// With error propagation off every point has HooksStandardDeviation: the
// reduced chi-square scales with its inverse square.
TEST(HooksFitTest, StandardDeviationSetsTheWeights) {
  SyntheticRow row;
  row.noise = 0.1;
  RowFit fit(row);
  fit.Degrees(1, 0, 0);
  ASSERT_EQ(fit.Run(), kSellmeierOk);
  const double variance = fit.linear[0].variance;
  const double lineVariance = fit.nonlinear[0].variance[0];
  const double kept = HooksStandardDeviation;
  HooksStandardDeviation = 2.0 * kept;
  RowFit doubled(row);
  doubled.Degrees(1, 0, 0);
  const int status = doubled.Run();
  HooksStandardDeviation = kept;
  ASSERT_EQ(status, kSellmeierOk);
  EXPECT_TRUE(NearRel(doubled.linear[0].variance, variance / 4.0, 1e-9));
  EXPECT_TRUE(NearRel(doubled.nonlinear[0].variance[0], lineVariance / 4.0, 1e-6));
  EXPECT_TRUE(NearRel(doubled.linear[0].nflError[0], 2.0 * fit.linear[0].nflError[0], 1e-9));
}

// Short memory anywhere in the fits is a failure, never a result.
TEST(HooksFitTest, ShortMemoryIsAFailureNotAResult) {
  fittest::AllocationGuard guard;
  SyntheticRow row;
  row.noise = 0.05;  // the line fits converge in a few steps
  RowFit reference(row);
  reference.Degrees(1, 1, 0);
  ASSERT_EQ(reference.Run(), kSellmeierOk);
  bool sawFailure = false;
  bool sawPartial = false;  // a failure after some line fits had run
  for (int allowed = 0; allowed < 4000; allowed += allowed < 50 ? 1 : 13) {
    SCOPED_TRACE(allowed);
    RowFit fit(row);
    fit.Degrees(1, 1, 0);
    fit_testing::FailAllocationsAfter(allowed);
    const int status = fit.Run();
    fit_testing::FailAllocationsAfter(-1);
    sawFailure = sawFailure || status != kSellmeierOk;
    sawPartial = sawPartial || (status != kSellmeierOk && fit.nonlinear[0].status != kSellmeierNotRun);
    for (int d = 0; d < 2; ++d) {
      if (SellmeierDegreeFitted(fit.linear[d], fit.nonlinear[d])) {
        EXPECT_EQ(fit.nonlinear[d].nfl[0], reference.nonlinear[d].nfl[0]);
      } else {
        EXPECT_NE(status, kSellmeierOk);
        EXPECT_FALSE(IsValidValue(fit.nonlinear[d].nfl[0]));
        EXPECT_FALSE(IsValidValue(fit.nonlinear[d].nfl[1]));
      }
    }
  }
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(sawPartial);
}
