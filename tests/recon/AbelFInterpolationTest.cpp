// f-interpolation: the closed-form integral of a cubic against scipy's
// quadrature, an exact cubic reproduced for every number of pieces, the
// analytic Abel pairs, and the search over the number of pieces with its
// refusals, progress and abort.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "recon/AbelCommon.h"
#include "recon/AbelFInterpolation.h"
#include "recon/AbelTestSupport.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using abeltest::MaxAbs;
using abeltest::ProfileOf;
using abeltest::RmsError;
using fieldtest::ParseNumbers;
using fieldtest::PyList;

// One kernel run into fresh arrays.
struct KernelRun {
  std::vector<double> reconstruction, integral, deviation;
  double chi = -1.0, curvature = -1.0;
  int status = 0;
  KernelRun(const DoubleArray& profile, int first, int centre, int pieces)
      : reconstruction(2 * (centre - first) + 1),
        integral(reconstruction.size()),
        deviation(reconstruction.size()) {
    status = FInterpolationInversion(reconstruction.data(), profile.Data(), first, centre, pieces,
                                     integral.data(), deviation.data(), &chi, &curvature);
  }
};

// One call of the method; the outputs start as sentinels that a refusal
// leaves alone.
struct MethodRun {
  DoubleArray f, integral{3.0, 4}, deviation{5.0, 2};
  int best = -7;
  double chi = -7, curvature = -7;
  MethodRun(const DoubleArray& profile, int first, int centre, int minPieces, int maxPieces,
            ProgressFrame** progress = nullptr) {
    f = profile.AbelInversionFInterpolation(first, centre, minPieces, maxPieces, progress, integral,
                                            deviation, &best, &chi, &curvature);
  }
};

TEST(CubicAbelIntegral, MatchesQuadratureWithAndWithoutLateralDistance) {
  if (!testfiles::PythonHas("scipy")) GTEST_SKIP() << "scipy missing";
  // q(r) = 0.7 - 0.03 r + 0.002 r^2 - 0.00004 r^3 from rho1 to rho2 at y.
  const double q[4] = {0.7, -0.03, 0.002, -0.00004};
  struct Case {
    double y, rho1, rho2;
  };
  const std::vector<Case> cases = {{0.0, 0.0, 9.0}, {0.0, 4.0, 9.0}, {3.0, 3.0, 9.0},
                                   {3.0, 5.5, 9.0}, {8.5, 8.5, 9.0}, {40.0, 41.0, 60.0}};
  std::vector<double> flat;
  for (const Case& c : cases) flat.insert(flat.end(), {c.y, c.rho1, c.rho2});
  const std::string out = testfiles::RunPython(
      "from scipy.integrate import quad\nimport math, warnings\nwarnings.simplefilter('ignore')\n"
      "q = " +
      PyList({q[0], q[1], q[2], q[3]}) +
      "\n"
      "c = " +
      PyList(flat) +
      "\n"
      "for i in range(0, len(c), 3):\n"
      "    y, a, b = c[i], c[i+1], c[i+2]\n"
      "    # s = sqrt(r^2 - y^2) removes the singularity at r = y\n"
      "    f = lambda s: 2 * sum(q[k] * math.sqrt(y*y + s*s)**k for k in range(4))\n"
      "    v = quad(f, math.sqrt(a*a - y*y), math.sqrt(b*b - y*y), epsabs=1e-13, epsrel=1e-13, "
      "limit=200)[0]\n"
      "    print('%.17g' % v)\n");
  const std::vector<double> ref = ParseNumbers(out);
  ASSERT_EQ(ref.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const double s1 = std::sqrt(c.rho1 * c.rho1 - c.y * c.y);
    const double s2 = std::sqrt(c.rho2 * c.rho2 - c.y * c.y);
    const double v = CubicAbelAntiderivative(c.y, s2, q[0], q[1], q[2], q[3]) -
                     CubicAbelAntiderivative(c.y, s1, q[0], q[1], q[2], q[3]);
    EXPECT_NEAR(v, ref[i], 1e-12 * std::fabs(ref[i]) + 1e-13) << "case " << i;
  }
  EXPECT_EQ(CubicCurvature(0.5, -0.25, 2.0), 2.0);  // |2 c + 6 d x| = |1 - 3|
}

// 1 - 3 rho^2 + 2 rho^3: value and slope 0 at the edge, slope 0 at the
// centre, so every piece of every fit can be this cubic.
double ExactCubic(double r, double R) {
  const double rho = r / R;
  return 1.0 - 3.0 * rho * rho + 2.0 * rho * rho * rho;
}

// Its projection at y = 0..R by scipy's quadrature.
std::vector<double> ExactCubicProjection(int R) {
  const std::string out = testfiles::RunPython(
      "from scipy.integrate import quad\nimport math, warnings\nwarnings.simplefilter('ignore')\n"
      "R = " +
      std::to_string(R) +
      "\n"
      "def f(s, y):\n"
      "    rho = math.sqrt(y*y + s*s) / R\n"
      "    return 1 - 3*rho**2 + 2*rho**3\n"
      "for y in range(R + 1):\n"
      "    S = math.sqrt((R - y) * (R + y))\n"
      "    print('%.17g' % (2 * quad(f, 0, S, args=(y,), epsabs=1e-13, epsrel=1e-13, "
      "limit=200)[0]))\n");
  return ParseNumbers(out);
}

TEST(FInterpolation, ReproducesAnExactCubicForEveryNumberOfPieces) {
  if (!testfiles::PythonHas("scipy")) GTEST_SKIP() << "scipy missing";
  struct Case {
    int n, first;
    std::vector<int> pieces;  // empty: every number 2..n
  };
  const Case cases[] = {{40, 3, {}}, {255, 0, {2, 3, 17, 100, 254, 255}}};
  for (const Case& c : cases) {
    const std::vector<double> F = ExactCubicProjection(c.n);
    ASSERT_EQ(F.size(), static_cast<size_t>(c.n + 1));
    const DoubleArray profile =
        ProfileOf([&](double y) { return F[static_cast<int>(y)]; }, c.first, c.n, 5);
    const int centre = c.first + c.n;
    std::vector<int> pieces = c.pieces;
    if (pieces.empty())
      for (int p = 2; p <= c.n; ++p) pieces.push_back(p);
    for (int p : pieces) {
      const KernelRun run(profile, c.first, centre, p);
      ASSERT_EQ(run.status, AbelKernelOk) << p;
      double worst = 0.0, worstForward = 0.0;
      for (int j = 0; j <= 2 * c.n; ++j) {
        worst =
            std::fmax(worst, std::fabs(run.reconstruction[j] - ExactCubic(std::abs(c.n - j), c.n)));
        worstForward = std::fmax(worstForward, std::fabs(run.deviation[j]));
      }
      EXPECT_LT(worst, 1e-11) << "n = " << c.n << ", " << p << " pieces";
      EXPECT_LT(worstForward, 1e-11 * c.n) << "n = " << c.n << ", " << p << " pieces";
      EXPECT_LT(run.chi, 1e-20 * c.n * c.n) << p;
    }
  }
}

TEST(FInterpolation, AnalyticPairsInSampleUnits) {
  // RMS error against the true distribution at a fixed number of pieces;
  // the Gaussian (sigma = N/4) is not quite 0 at the edge, where every fit
  // is. The uniform disc steps at the edge, which no fit with value 0 there
  // can follow: only its inner half is held to a bound.
  struct Case {
    int samples;
    int pieces;
    double gaussian, parabola2, parabola3, discInside;  // bounds
  };
  const Case cases[] = {
      {101, 25, 1.2e-4, 2e-6, 7e-6, 1e-2},
      {255, 40, 1e-4, 3e-7, 1.2e-6, 5e-3},
      {511, 60, 7e-5, 5e-8, 2e-7, 3e-3},
  };
  for (const Case& c : cases) {
    const int n = (c.samples - 1) / 2;
    const abeltest::AbelPair pairs[] = {abeltest::Gaussian(n, n / 4.0),
                                        abeltest::PowerOfParabola(n, 2),
                                        abeltest::PowerOfParabola(n, 3), abeltest::UniformDisc(n)};
    const double bounds[] = {c.gaussian, c.parabola2, c.parabola3};
    for (int k = 0; k < 4; ++k) {
      const MethodRun run(ProfileOf(pairs[k].F, 0, n), 0, n, c.pieces, c.pieces);
      const DoubleArray& f = run.f;
      ASSERT_TRUE(f.IsOk());
      if (k < 3) {
        EXPECT_LT(RmsError(f, pairs[k].f, n), bounds[k]) << pairs[k].name << ", " << c.samples;
        continue;
      }
      for (int j = n / 2 + 1; j <= n; ++j)
        EXPECT_NEAR(f[j], 1.0, c.discInside) << c.samples << " samples, radius " << n - j;
    }
  }
}

TEST(FInterpolation, EdgeSampleAndOutputLayout) {
  const int n = 30, first = 2, centre = first + n;
  DoubleArray profile = ProfileOf(abeltest::PowerOfParabola(n, 2).F, first, n);
  profile[first] = 0.25;  // the edge value is not fitted
  const KernelRun run(profile, first, centre, 6);
  ASSERT_EQ(run.status, AbelKernelOk);
  EXPECT_EQ(run.reconstruction[0], 0.0);
  EXPECT_EQ(run.integral[0], 0.0);
  EXPECT_EQ(run.deviation[0], 0.25);
  // Mirrored about index n; chi sums the samples first..centre only.
  double chi = 0.0;
  for (int j = 0; j <= n; ++j) {
    EXPECT_EQ(run.reconstruction[2 * n - j], run.reconstruction[j]);
    EXPECT_EQ(run.integral[2 * n - j], run.integral[j]);
    EXPECT_EQ(run.deviation[2 * n - j], run.deviation[j]);
    chi += run.deviation[j] * run.deviation[j];
  }
  EXPECT_NEAR(run.chi, chi, 1e-15);
  // The forward transform is the piecewise integral of what was returned.
  EXPECT_NEAR(run.integral[n], profile[centre] - run.deviation[n], 1e-12);
}

TEST(FInterpolation, TheEdgeIsExactlyZeroOnProfilesOfEverySize) {
  // The outermost piece has neither a constant nor a linear term about the
  // edge, so the reconstruction there is 0 by construction, not to within
  // rounding, however far the edge lies from index 0 and however large the
  // profile. The disc (1 inside its radius) steps at the edge, which no fit
  // with value 0 there follows; away from the edge it is reproduced.
  struct Case {
    int n, first, pieces;
    double insideRms;  // over the inner half
  };
  const Case cases[] = {
      {255, 0, 255, 1e-4}, {255, 0, 40, 2e-3},   {255, 7, 60, 1e-3},
      {1000, 0, 500, 1e-4}, {2000, 3, 1000, 1e-4}, {3000, 0, 77, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << 2 * c.n + 1 << " samples from " << c.first << ", "
                                    << c.pieces << " pieces");
    const abeltest::AbelPair disc = abeltest::UniformDisc(c.n);
    const DoubleArray profile = ProfileOf(disc.F, c.first, c.n);
    const MethodRun run(profile, c.first, c.first + c.n, c.pieces, c.pieces);
    ASSERT_TRUE(run.f.IsOk());
    for (int j : {0, 2 * c.n}) {
      EXPECT_EQ(run.f[j], 0.0) << j;
      EXPECT_FALSE(std::signbit(run.f[j])) << "a table would show -0";
      EXPECT_EQ(run.integral[j], 0.0) << j;
      EXPECT_EQ(run.deviation[j], profile[c.first]) << j;
    }
    double sum = 0.0;
    int count = 0;
    for (int j = c.n / 2; j <= c.n; ++j, ++count) sum += (run.f[j] - 1.0) * (run.f[j] - 1.0);
    EXPECT_LT(std::sqrt(sum / count), c.insideRms);
  }
}

TEST(FInterpolation, TwoParameterFitRefusesAnUndeterminedSystem) {
  // v = 2 g1 - 3 g2 at three samples.
  TwoBasisNormalEquations fit;
  const double g[3][2] = {{1.0, 0.5}, {2.0, -1.0}, {0.5, 4.0}};
  for (const auto& row : g) fit.Add(row[0], row[1], 2.0 * row[0] - 3.0 * row[1]);
  double w1 = 0, w2 = 0;
  ASSERT_TRUE(fit.Solve(&w1, &w2));
  EXPECT_NEAR(w1, 2.0, 1e-14);
  EXPECT_NEAR(w2, -3.0, 1e-14);
  // A pieces count whose basis columns are parallel, or whose second column
  // vanishes, or whose sums overflow, fixes no fit and counts as failed:
  // Cramer's rule would hand on infinite or not-a-number weights.
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;  // g1, g2, v
  } const cases[] = {
      {"one sample", {{1.0, 2.0, 3.0}}},
      {"parallel columns", {{1.0, 2.0, 1.0}, {3.0, 6.0, 2.0}, {-2.0, -4.0, 0.0}}},
      {"parallel to rounding", {{1.0, 1.0, 1.0}, {1.0, 1.0 + 1e-12, 2.0}}},
      {"zero column", {{1.0, 0.0, 1.0}, {2.0, 0.0, 2.0}}},
      {"overflowing sums", {{1e300, 1.0, 1.0}, {1.0, 1e300, 1.0}}},
  };
  for (const Case& c : cases) {
    TwoBasisNormalEquations undetermined;
    for (const auto& row : c.rows) undetermined.Add(row[0], row[1], row[2]);
    w1 = w2 = 7.0;
    EXPECT_FALSE(undetermined.Solve(&w1, &w2)) << c.what;
    EXPECT_EQ(w1, 7.0) << c.what;
  }
}

TEST(FInterpolation, KernelRefusesBadGeometry) {
  const DoubleArray profile = ProfileOf(abeltest::UniformDisc(10).F, 0, 10);
  struct Case {
    const char* what;
    int first, centre, pieces;
  };
  const Case cases[] = {{"one piece", 0, 10, 1},
                        {"more pieces than samples", 0, 10, 11},
                        {"edge at the centre", 10, 10, 2},
                        {"negative edge", -1, 10, 2}};
  for (const Case& c : cases) {
    std::vector<double> out(32);
    double chi = 7, curvature = 7;
    EXPECT_EQ(FInterpolationInversion(out.data(), profile.Data(), c.first, c.centre, c.pieces,
                                      out.data(), out.data(), &chi, &curvature),
              AbelKernelBadArguments)
        << c.what;
    EXPECT_EQ(chi, 0.0);
  }
}

TEST(FInterpolationMethod, SearchKeepsTheSmallestChiAndDescribesIt) {
  const int n = 40;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 8.0).F, 0, n);
  const MethodRun method(profile, 0, n, 3, 12);
  ASSERT_TRUE(method.f.IsOk());
  double smallest = DBL_MAX;
  int expected = 0;
  for (int p = 3; p <= 12; ++p) {
    const KernelRun run(profile, 0, n, p);
    if (run.chi < smallest) {
      smallest = run.chi;
      expected = p;
    }
  }
  EXPECT_EQ(method.best, expected);
  const KernelRun run(profile, 0, n, expected);
  EXPECT_EQ(method.chi, run.chi);
  EXPECT_EQ(method.curvature, run.curvature);
  ASSERT_EQ(method.f.Length(), 2 * n + 1);
  for (int j = 0; j <= 2 * n; ++j) {
    EXPECT_EQ(method.f[j], run.reconstruction[j]);
    EXPECT_EQ(method.integral[j], run.integral[j]);
    EXPECT_EQ(method.deviation[j], run.deviation[j]);
  }
  abeltest::ExpectOutputKinds(method.f, method.integral, method.deviation);
}

TEST(FInterpolationMethod, EqualChiKeepsTheSmallerNumberOfPieces) {
  // Zero data: every fit is zero with chi exactly 0.
  DoubleArray profile(41, true);
  profile.SetKind(Kind1DAbelIntegral);
  profile.SetFormat("%.3f");
  const MethodRun method(profile, 0, 20, 4, 9);
  ASSERT_TRUE(method.f.IsOk());
  EXPECT_EQ(method.best, 4);
  EXPECT_EQ(method.chi, 0.0);
  EXPECT_STREQ(method.f.GetFormat(), "%.3f");
  EXPECT_STREQ(method.integral.GetFormat(), "%.3f");
}

TEST(FInterpolationMethod, RefusesAndLeavesTheOutputsAlone) {
  const DoubleArray disc = ProfileOf(abeltest::UniformDisc(20).F, 0, 20);
  DoubleArray general = disc.Copy();
  general.SetKind(Kind1DGeneral);
  abeltest::ExpectRefusals({{"one piece", &disc, 0, 20, 1, 5},
                            {"minimum above maximum", &disc, 0, 20, 6, 5},
                            {"more pieces than samples", &disc, 0, 20, 2, 21},
                            {"centre beyond the data", &disc, 0, 41, 2, 5},
                            {"edge beyond the centre", &disc, 21, 20, 2, 5},
                            {"general 1D data", &general, 0, 20, 2, 5}},
                           [](const abeltest::Refusal& c, ProgressFrame** frame) {
                             return MethodRun(*c.profile, c.first, c.centre, c.low, c.high, frame);
                           });
}

TEST(FInterpolationMethod, ProgressPerNumberOfPiecesAndAbort) {
  const int n = 30;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 6.0).F, 0, n);
  {
    ProgressFrame* frame = abeltest::OpenProgress();
    ASSERT_TRUE(MethodRun(profile, 0, n, 2, 6, &frame).f.IsOk());
    abeltest::ExpectUpdatesThenFinish({0, 25, 50, 75, 100});
    EXPECT_EQ(frame, nullptr);
  }
  headless::Reset();
  headless::AbortAtUpdate(3);  // aborted before the run with 4 pieces
  ProgressFrame* frame = abeltest::OpenProgress();
  const MethodRun method(profile, 0, n, 2, 6, &frame);
  ASSERT_TRUE(method.f.IsOk());
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
  const KernelRun two(profile, 0, n, 2), three(profile, 0, n, 3);
  EXPECT_EQ(method.best, three.chi < two.chi ? 3 : 2);
  const KernelRun& chosen = method.best == 3 ? three : two;
  EXPECT_EQ(method.chi, chosen.chi);
  for (int j = 0; j <= 2 * n; ++j) EXPECT_EQ(method.f[j], chosen.reconstruction[j]);
}

}  // namespace
