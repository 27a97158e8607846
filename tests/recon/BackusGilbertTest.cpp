// Backus-Gilbert Abel inversion: the spread matrix against numerical
// quadrature, the coefficients' normalisation, the scale of the estimate on
// a uniform disc, a Gaussian at three trade-offs, progress, abort and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/KernelThreads.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "recon/AbelTestSupport.h"
#include "recon/BackusGilbert.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using abeltest::ProfileOf;
using fieldtest::ParseNumbers;
using fieldtest::PyList;

namespace {
// Builds a profile from plain numbers and marks it Kind1DAbelIntegral, the kind the Abel routines
// accept; a Kind1DGeneral array is refused further down.
DoubleArray Profile(const std::vector<double>& values) {
  DoubleArray a(static_cast<int>(values.size()), false);
  for (std::size_t i = 0; i < values.size(); ++i) a.Data()[i] = values[i];
  a.SetKind(Kind1DAbelIntegral);
  return a;
}

// Copies the samples into a vector so that whole arrays can be compared with EXPECT_EQ.
std::vector<double> Values(const DoubleArray& a) {
  return std::vector<double>(a.Data(), a.Data() + a.Length());
}

// The boundaries g_k of n cells.
std::vector<double> Boundaries(int n) {
  // These are the squared radii of the edges halfway between the sample radii j / (n - 1), with
  // the outer edges at 0 and 1. For n = 5 they are 0, 0.015625, 0.140625, 0.390625, 0.765625 and
  // 1. The model test requires its boundaries to equal these bit for bit.
  std::vector<double> g(n + 1);
  g[0] = 0.0;
  for (int k = 1; k < n; ++k) g[k] = ((k - 0.5) / (n - 1)) * ((k - 0.5) / (n - 1));
  g[n] = 1.0;
  return g;
}

// Owns an n by n matrix from tMatrix and frees it when it goes out of scope; copying is deleted so
// that one matrix is never freed twice.
struct Square {
  explicit Square(int n) : rows(tMatrix<double>(n, n)) {}
  ~Square() { tFreeMatrix(rows); }
  Square(const Square&) = delete;
  Square& operator=(const Square&) = delete;
  double** rows;
};

// --- Model ------------------------------------------------------------------------

TEST(BackusGilbertSpread, ClosedFormsAgreeWithQuadrature) {
  // The reference values come from scipy quadrature, so the test is skipped where the interpreter
  // lacks numpy or scipy.
  if (!testfiles::PythonHas("numpy, scipy.integrate")) GTEST_SKIP() << "scipy missing";
  const int n = 5;
  const std::vector<double> g = Boundaries(n);
  // Positions at both ends of the range and two inside it, in the same squared-radius units as the
  // boundaries g.
  const std::vector<double> bs = {0.0, 0.09, 0.5, 1.0};
  std::vector<double> ours;
  for (double b : bs) {
    Square s(n);
    BackusGilbertSpreadMatrix(n, g.data(), b, s.rows);
    // Flattened in the order b, j, k, which is the order the script prints. Entry i therefore
    // belongs to bs[i / (n * n)] and to matrix position i % (n * n).
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) ours.push_back(s.rows[j][k]);
  }
  // H_j(x) straight from its definition, integrated piece by piece between
  // the boundaries, where the integrands are smooth.
  const std::string out = testfiles::RunPython("g = " + PyList(g) + "\nbs = " + PyList(bs) + R"(
import numpy as np
from scipy.integrate import quad
n = len(g) - 1
th = lambda k, x: 0.0 if k == 0 else np.arcsin(np.sqrt(min(1.0, g[k] / x)))
def H(j, x):
    if x < g[j]: return 0.0
    if x <= g[j + 1]: return np.pi / 2 - th(j, x)
    return th(j + 1, x) - th(j, x)
for b in bs:
    for j in range(n):
        for k in range(n):
            f = lambda x: (x - b)**2 * H(j, x) * H(k, x)
            print('%.17g' % sum(quad(f, g[m], g[m + 1], epsabs=1e-15, epsrel=1e-13, limit=200)[0]
                                for m in range(n)))
)");
  // One number per printed line; the size check below catches a script that stopped early or
  // printed extra output.
  const std::vector<double> expected = ParseNumbers(out);
  ASSERT_EQ(expected.size(), ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_NEAR(ours[i], expected[i], 1e-10) << "b " << bs[i / (n * n)] << " entry " << i % (n * n);
}

TEST(BackusGilbertSpread, ModelPolynomialEqualsTheClosedFormsAtEveryRadius) {
  // The sizes run from the smallest accepted model (n = 2 is refused below) to 64 cells. At each
  // of them the model's polynomial path must agree with the direct closed forms to within 1e-13 at
  // every sample radius.
  for (int n : {3, 16, 64}) {
    const BackusGilbertModel model(n);
    ASSERT_TRUE(model.IsOk());
    const std::vector<double> g = Boundaries(n);
    for (int k = 0; k <= n; ++k) ASSERT_EQ(model.Boundaries()[k], g[k]);
    Square direct(n), fast(n);
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
      // b runs over the squared sample radii (i / (n - 1))^2, from 0 at the centre to 1 at the
      // edge.
      const double b = (static_cast<double>(i) / (n - 1)) * (static_cast<double>(i) / (n - 1));
      BackusGilbertSpreadMatrix(n, g.data(), b, direct.rows);
      model.SpreadMatrix(b, 1.0, fast.rows);
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          // Exact equality: the fast spread matrix must be symmetric bit for bit, not only within
          // rounding.
          EXPECT_EQ(fast.rows[j][k], fast.rows[k][j]);
          worst = std::max(worst, std::fabs(fast.rows[j][k] - direct.rows[j][k]));
        }
    }
    EXPECT_LT(worst, 1e-13) << "n " << n;
  }
}

TEST(BackusGilbertSpread, UnitResponseIsTheDiscOverEachCell) {
  const int n = 9;
  const BackusGilbertModel model(n);
  ASSERT_TRUE(model.IsOk());
  double sum = 0.0;
  for (int j = 0; j < n; ++j) {
    // integral of 2 sqrt(1 - y^2) over cell j
    const double lo = j == 0 ? 0.0 : (j - 0.5) / (n - 1);
    const double hi = j == n - 1 ? 1.0 : (j + 0.5) / (n - 1);
    const auto F = [](double y) { return std::asin(y) + y * std::sqrt(1 - y * y); };
    EXPECT_NEAR(model.UnitResponse()[j], F(hi) - F(lo), 1e-15);
    sum += model.UnitResponse()[j];
  }
  // The cells tile 0..1, so the responses must sum to F(1) - F(0) = pi / 2.
  EXPECT_NEAR(sum, kPi / 2, 1e-15);
  // Two samples are too few for a model.
  EXPECT_FALSE(BackusGilbertModel(2).IsOk());
}

// --- Coefficients -------------------------------------------------------------------

TEST(BackusGilbertCoefficients, ReproduceAUniformDistributionAtEveryRadius) {
  const int n = 21;
  // Whatever weights this slightly sloped profile gives, each coefficient set q must meet u . q =
  // 1. That normalisation is checked for four trade-offs, both error modes and every sample
  // radius.
  const DoubleArray profile = ProfileOf([](double y) { return 1.0 + 0.01 * y; }, 0, n - 1);
  const DoubleArray w = profile.AbelCellWeights(0, n - 1);
  ASSERT_TRUE(w.IsOk());
  const BackusGilbertModel model(n);
  for (double t : {0.0, 5e-7, 0.1, 0.9})
    for (bool relative : {false, true})
      for (int i = 0; i < n; ++i) {
        // R = i / (n - 1) runs over the sample radii, 0 to 1 inclusive.
        const double R = static_cast<double>(i) / (n - 1);
        const DoubleArray q = w.AbelBackusGilbertCoefficients(R, t, relative);
        ASSERT_EQ(q.Length(), n) << "t " << t << " R " << R;
        double uq = 0.0;
        for (int j = 0; j < n; ++j) uq += model.UnitResponse()[j] * q.Data()[j];
        EXPECT_NEAR(uq, 1.0, 1e-13) << "t " << t << " relative " << relative << " R " << R;
      }
}

TEST(BackusGilbertCoefficients, RefuseArgumentsOutsideTheirRange) {
  const DoubleArray w = Profile({1, 2, 3, 4});
  // Both ends of R are accepted, t = -0.0 counts as 0, and three samples are the fewest accepted.
  EXPECT_TRUE(w.AbelBackusGilbertCoefficients(0.0, 0.0, false).IsOk());
  EXPECT_TRUE(w.AbelBackusGilbertCoefficients(1.0, -0.0, false).IsOk());
  EXPECT_TRUE(Profile({1, 2, 3}).AbelBackusGilbertCoefficients(0.5, 0.5, true).IsOk());
  // R must lie in 0..1 and t in 0 up to but not including 1. NaN is refused for either, as are two
  // samples and an empty array.
  const struct {
    double R, t;
  } refused[] = {{1.0000001, 0.0}, {-1e-300, 0.0}, {std::nan(""), 0.0},
                 {0.5, 1.0},       {0.5, -0.1},    {0.5, std::nan("")}};
  for (const auto& c : refused)
    EXPECT_FALSE(w.AbelBackusGilbertCoefficients(c.R, c.t, false).IsOk()) << c.R << " " << c.t;
  EXPECT_FALSE(Profile({1, 2}).AbelBackusGilbertCoefficients(0.5, 0.0, false).IsOk());
  EXPECT_FALSE(DoubleArray().AbelBackusGilbertCoefficients(0.5, 0.0, false).IsOk());
}

TEST(BackusGilbertCoefficients, ANonPositiveSystemGivesNoCoefficients) {
  // With errors relative to the data, an invalid datum makes the noise term
  // and so the system NaN: it must be refused, not solved.
  const DoubleArray w = Profile({1, 2, std::nan(""), 4, 5});
  EXPECT_FALSE(w.AbelBackusGilbertCoefficients(0.5, 0.1, true).IsOk());
  // The refusal is also reported in the protocol, not only through IsOk.
  EXPECT_NE(headless::ProtocolText().find("Matrix not positive definite"), std::string::npos);
}

// --- Cell weights and radii -------------------------------------------------------

TEST(BackusGilbertProfile, CellWeightsAndRadii) {
  DoubleArray profile = Profile({9, 8, 4, 2, 1, 7});
  profile.SetFormat("%.3f");
  // first 1, centre 4: n = 4 samples 8 4 2 1, centre first 1 2 4 8; cells
  // 1/6, 1/3, 1/3, 1/6 wide.
  const DoubleArray w = profile.AbelCellWeights(1, 4);
  ASSERT_EQ(w.Length(), 4);
  // Each weight is the sample times its cell width: 1 x 1/6, 2 x 1/3, 4 x 1/3 and 8 x 1/6.
  const double expected[] = {1.0 / 6, 2.0 / 3, 4.0 / 3, 8.0 / 6};
  for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(w.Data()[j], expected[j]);
  // The weights keep the profile's kind and print format.
  EXPECT_EQ(w.Kind(), Kind1DAbelIntegral);
  EXPECT_STREQ(w.Format().Get(), "%.3f");
  // A single sample, with first equal to centre, gives one weight equal to that sample.
  EXPECT_EQ(Values(profile.AbelCellWeights(2, 2)), std::vector<double>{4.0});

  // Refused: a negative first index, first past the centre, and a centre past the last of the six
  // samples.
  for (auto [first, centre] : std::vector<std::pair<int, int>>{{-1, 2}, {3, 2}, {0, 6}}) {
    EXPECT_FALSE(profile.AbelCellWeights(first, centre).IsOk()) << first << " " << centre;
  }
  DoubleArray general = Profile({1, 2, 3});
  general.SetKind(Kind1DGeneral);
  EXPECT_FALSE(general.AbelCellWeights(0, 2).IsOk());

  // AbelRadii(first, centre) gives centre - first + 1 radii spaced evenly from 0 to 1. That is
  // five for 3..7 and the lone 0 for 4..4; nothing comes back when first passes centre.
  EXPECT_EQ(Values(AbelRadii(3, 7)), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_EQ(Values(AbelRadii(4, 4)), std::vector<double>{0.0});
  EXPECT_FALSE(AbelRadii(5, 4).IsOk());
}

// --- The inversion --------------------------------------------------------------

TEST(BackusGilbertInversion, DataOfAUniformDistributionComeBackAsOne) {
  // Profile values whose cell weights are exactly N u_j, the data of f = 1
  // on a disc of N samples: the estimate is u.q = 1 at every radius, which
  // pins the scale of the estimate to the unit of the samples.
  for (int n : {3, 11, 40}) {
    const BackusGilbertModel model(n);
    std::vector<double> half(n);
    for (int j = 0; j < n; ++j) {
      const double lo = j == 0 ? 0.0 : (j - 0.5) / (n - 1);
      const double hi = j == n - 1 ? 1.0 : (j + 0.5) / (n - 1);
      // Dividing by the cell width hi - lo cancels the width that the cell weights multiply in, so
      // each weight comes out as (n - 1) u_j.
      half[j] = (n - 1) * model.UnitResponse()[j] / (hi - lo);
    }
    const DoubleArray profile =
        ProfileOf([&](double y) { return half[static_cast<int>(y)]; }, 0, n - 1);
    for (double t : {0.0, 0.1}) {
      const DoubleArray f = profile.AbelInversionBackusGilbert(0, n - 1, t, false, nullptr);
      // The reconstruction covers both sides of the centre: n radii mirrored around a shared
      // centre give 2n - 1 values.
      ASSERT_EQ(f.Length(), 2 * n - 1);
      EXPECT_EQ(f.Kind(), Kind1DAbelReconstruction);
      for (int i = 0; i < f.Length(); ++i) EXPECT_NEAR(f.Data()[i], 1.0, 1e-12) << n << " " << i;
    }
  }
}

TEST(BackusGilbertInversion, SampledUniformDiscIsOneInside) {
  // The chord lengths 2 sqrt(N^2 - y^2) of a disc of radius N samples. The
  // cell weights sample them at one point per cell, so the estimate is not
  // exactly 1; the deviation grows towards the edge, where the profile has
  // an infinite slope and the disc a step. A scale of 1/n instead of
  // 1/(n - 1) would be 2.4 % low everywhere.
  const int n = 41, N = n - 1;
  const DoubleArray disc = ProfileOf(abeltest::UniformDisc(N).F, 0, N);
  const DoubleArray f = disc.AbelInversionBackusGilbert(0, N, 0.0, false, nullptr);
  ASSERT_EQ(f.Length(), 2 * n - 1);
  for (int i = 0; i <= N; ++i) {
    const double rho = static_cast<double>(i) / N;
    // Index N is the centre; N + i and N - i are the two sides at radius i, and they must be
    // identical.
    const double value = f.Data()[N + i];
    EXPECT_EQ(value, f.Data()[N - i]);
    // Only radii up to 0.8 are checked, allowing 0.0015 up to half the radius and 0.004 beyond it.
    if (rho <= 0.8) {
      EXPECT_NEAR(value, 1.0, rho <= 0.5 ? 0.0015 : 0.004) << "rho " << rho;
    }
  }
}

TEST(BackusGilbertInversion, GaussianAtThreeTradeOffs) {
  // The Gaussian of the other Abel inversions' tests, exp(-r^2 / (2 s^2)),
  // s = N / 4, cut off at N = 50 samples (101 in the whole profile). With
  // constant errors the trade-off weighs the error term against spread
  // entries far below 1, so already 5e-7 smooths visibly.
  const int N = 50;
  const abeltest::AbelPair gaussian = abeltest::Gaussian(N, N / 4.0);
  const DoubleArray profile = ProfileOf(gaussian.F, 0, N);
  // Each bound caps the RMS error against the true distribution. The bound loosens as the
  // trade-off shifts weight from resolution to the error term, from 0.006 at t = 0 to 0.45 at t =
  // 0.1.
  const struct { double t, bound; } cases[] = {{0.0, 0.006}, {5e-7, 0.07}, {0.1, 0.45}};
  for (const auto& c : cases) {
    const DoubleArray f = profile.AbelInversionBackusGilbert(0, N, c.t, false, nullptr);
    ASSERT_EQ(f.Length(), 2 * N + 1);
    EXPECT_LT(abeltest::RmsError(f, gaussian.f, N), c.bound) << "t " << c.t;
  }
}

TEST(BackusGilbertInversion, EveryThreadCountGivesTheSameBits) {
  const int N = 99;
  const DoubleArray profile = ProfileOf([](double y) { return 100.0 - 0.01 * y * y; }, 0, N);
  SetKernelThreadCount(1);
  // The same relative-error inversion with one and with five workers must give identical bits, so
  // the split of the work cannot change any result.
  const DoubleArray one = profile.AbelInversionBackusGilbert(0, N, 0.05, true, nullptr);
  SetKernelThreadCount(5);
  const DoubleArray five = profile.AbelInversionBackusGilbert(0, N, 0.05, true, nullptr);
  // An abort inside a batch of the five workers: radii 0 .. 11 are done.
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Backus-Gilbert", 1, 0, 3, "", "", "");
  headless::AbortAtUpdate(13);
  const DoubleArray aborted = profile.AbelInversionBackusGilbert(0, N, 0.05, true, &frame);
  // The count is reset before the assertions, because a failing ASSERT returns early and would
  // leave five workers set for later tests.
  SetKernelThreadCount(0);
  ASSERT_EQ(one.Length(), 2 * N + 1);
  ASSERT_EQ(five.Length(), 2 * N + 1);
  ASSERT_EQ(aborted.Length(), 2 * N + 1);
  for (int i = 0; i < one.Length(); ++i) {
    ASSERT_EQ(fieldtest::Bits(one.Data()[i]), fieldtest::Bits(five.Data()[i])) << i;
    // Indices within 11 of the centre N hold radii 0..11 on either side. Those must match the full
    // run, and everything outside them must be invalid.
    if (std::abs(i - N) < 12) {
      ASSERT_EQ(fieldtest::Bits(aborted.Data()[i]), fieldtest::Bits(one.Data()[i])) << i;
    } else {
      ASSERT_EQ(IsValidValue(aborted.Data()[i]), 0) << i;
    }
  }
}

TEST(BackusGilbertInversion, ReportsProgressWithTimes) {
  const int N = 4;
  const DoubleArray profile = ProfileOf([](double y) { return 10.0 - y * y * 0.5; }, 0, N);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Backus-Gilbert", 1, 0, 3, "", "", "");
  const DoubleArray f = profile.AbelInversionBackusGilbert(0, N, 0.0, false, &frame);
  ASSERT_EQ(f.Length(), 2 * N + 1);
  // The inversion closes the progress window itself and clears the caller's pointer.
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  // One call on opening, one per radius 0..N and one closing call: 1 + 5 + 1 = 7 for N = 4.
  ASSERT_EQ(calls.size(), 1u + N + 1 + 1);
  for (int i = 0; i <= N; ++i) {
    const auto& c = calls[1 + i];
    EXPECT_EQ(c.mode, 1);
    // Percent counts the radii done before this one, giving 0, 20, 40, 60 and 80 for N = 4; 100
    // appears only in the closing call.
    EXPECT_EQ(c.percent, 100 * i / (N + 1));
    ASSERT_EQ(c.lines.size(), 3u);
    char at[64];
    // The radius is written as i / N with %12.5g, e.g. 0.25 for i = 1.
    std::snprintf(at, sizeof at, "Calculating Inversion at R:%12.5g", i / double(N));
    EXPECT_EQ(c.lines[0], at);
    EXPECT_EQ(c.lines[1], "Elapsed  Calculation  Time:    00:00:00");
    if (i == 0) {
      // Only the first update's remaining time is fixed, at 99:59:59.
      EXPECT_EQ(c.lines[2], "Remaining Calculation Time:    99:59:59");
    }
  }
  EXPECT_EQ(calls.back().mode, 2);
  EXPECT_EQ(calls.back().percent, 100);
}

TEST(BackusGilbertInversion, AbortLeavesTheRadiiNotComputedInvalid) {
  const int N = 8;
  const DoubleArray profile = ProfileOf([](double y) { return 64.0 - y * y; }, 0, N);
  const DoubleArray whole = profile.AbelInversionBackusGilbert(0, N, 0.1, true, nullptr);
  // Aborting at update 1 leaves no radius done and at 4 leaves radii 0..2 done. At N + 1 = 9 every
  // radius but the last, 8, is done.
  for (int abortAt : {1, 4, N + 1}) {
    // Clears the protocol and the progress record, so that each abort is checked on its own.
    headless::Reset();
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Backus-Gilbert", 1, 0, 3, "", "", "");
    headless::AbortAtUpdate(abortAt);
    const DoubleArray f = profile.AbelInversionBackusGilbert(0, N, 0.1, true, &frame);
    ASSERT_EQ(f.Length(), 2 * N + 1);
    EXPECT_EQ(frame, nullptr);
    // No progress window may stay open after the abort.
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
    EXPECT_NE(headless::ProtocolText().find("Calculation Aborted"), std::string::npos);
    // The radii 0 .. abortAt - 2 were computed before the abort.
    for (int i = 0; i <= N; ++i) {
      const bool computed = i < abortAt - 1;
      for (int side : {N - i, N + i}) {
        if (computed) {
          EXPECT_EQ(f.Data()[side], whole.Data()[side]) << abortAt << " " << i;
        } else {
          EXPECT_EQ(IsValidValue(f.Data()[side]), 0) << abortAt << " " << i;
        }
      }
    }
  }
}

TEST(BackusGilbertInversion, RadiiWithoutSolutionAreInvalidAndNamed) {
  // Relative errors with an invalid datum: no radius has a positive-definite
  // system.
  const DoubleArray profile = Profile({1, 2, 3, std::nan(""), 5, 4, 3, 2, 1});
  // First 0 and centre 4 give five samples and 2 x 5 - 1 = 9 values, all of them invalid.
  const DoubleArray f = profile.AbelInversionBackusGilbert(0, 4, 0.2, true, nullptr);
  ASSERT_EQ(f.Length(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(IsValidValue(f.Data()[i]), 0) << i;
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("Matrix not positive definite"), std::string::npos);
  // Each failed radius is named in the protocol, at the sample radii 0, 0.25 .. 1.
  for (const char* radius : {"R = 0", "R = 0.25", "R = 0.5", "R = 0.75", "R = 1"})
    EXPECT_NE(protocol.find(std::string("No Estimate at ") + radius), std::string::npos) << radius;
}

TEST(BackusGilbertInversion, RefusesInvalidInputAndFinishesTheWindow) {
  const DoubleArray profile = Profile({1, 3, 5, 3, 1});
  DoubleArray general = Profile({1, 3, 5, 3, 1});
  general.SetKind(Kind1DGeneral);
  // Refused inputs are a general-kind profile, a negative first, first past centre, a centre past
  // the end, t of 1, a negative t, a NaN t and a single sample (first equal to centre). Each
  // refusal must still close the window and clear the frame pointer.
  const struct {
    const DoubleArray* p;
    int first, centre;
    double t;
  } refused[] = {{&general, 0, 2, 0.0},          {&profile, -1, 2, 0.0}, {&profile, 3, 2, 0.0},
                 {&profile, 0, 5, 0.0},          {&profile, 0, 2, 1.0},  {&profile, 0, 2, -0.5},
                 {&profile, 0, 2, std::nan("")}, {&profile, 2, 2, 0.0}};
  for (const auto& c : refused) {
    headless::Reset();
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Backus-Gilbert", 1, 0, 3, "", "", "");
    EXPECT_FALSE(c.p->AbelInversionBackusGilbert(c.first, c.centre, c.t, false, &frame).IsOk())
        << c.first << " " << c.centre << " " << c.t;
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
  }
  EXPECT_FALSE(DoubleArray().AbelInversionBackusGilbert(0, 0, 0.0, false, nullptr).IsOk());
  // -0 is a trade-off of 0; two samples give three invalid values.
  EXPECT_TRUE(profile.AbelInversionBackusGilbert(0, 2, -0.0, false, nullptr).IsOk());
  // Two samples are not refused: the result has its full length of 2 x 2 - 1 = 3 but holds no
  // valid value, unlike a single sample, which is refused.
  const DoubleArray two = profile.AbelInversionBackusGilbert(1, 2, 0.0, false, nullptr);
  ASSERT_EQ(two.Length(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(IsValidValue(two.Data()[i]), 0);
}

}  // namespace
