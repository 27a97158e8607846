// The Fourier method: the table of projected cosines against their exact
// projections (scipy's quadrature), fits whose answer is known from the
// table itself, the analytic Abel pairs, and the method with its search,
// refusals and progress.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "recon/AbelCommon.h"
#include "recon/AbelFourier.h"
#include "recon/AbelTestSupport.h"
#include "recon/IntCosTable.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using abeltest::ProfileOf;
using abeltest::RmsError;
using fieldtest::ParseNumbers;
using fieldtest::PyList;
double Basis(int order, double t) {
  if (order == 0) return 1.0;
  return 1.0 - std::pow(-1.0, order) * std::cos(order * kPi * t / 255.0);
}

// Checks ExactCosineProjections against scipy's quad of 2 f(sqrt(t^2 + s^2)) for s from 0 to
// sqrt(255^2 - t^2), to 1e-10; t runs up to 254.99, where that chord is very short, and the test
// is skipped when scipy is absent.
TEST(IntCosTable, ExactProjectionsAgreeWithQuadrature) {
  if (!testfiles::PythonHas("scipy")) GTEST_SKIP() << "scipy missing";
  const std::vector<double> ts = {0.0, 0.3, 17.25, 100.0, 200.5, 254.2, 254.99};
  const std::vector<double> orders = {0, 1, 2, 13, 40};
  const std::string out = testfiles::RunPython(
      "from scipy.integrate import quad\nimport math, warnings\nwarnings.simplefilter('ignore')\n"
      "for t in " +
      PyList(ts) +
      ":\n"
      "    for o in " +
      PyList(orders) +
      ":\n"
      "        o = int(o)\n"
      "        f = lambda r: 1.0 if o == 0 else 1 - (-1)**o * math.cos(o * math.pi * r / 255)\n"
      "        S = math.sqrt((255 - t) * (255 + t))\n"
      "        g = lambda s: 2 * f(math.sqrt(t*t + s*s))\n"
      "        print('%.17g' % quad(g, 0, S, epsabs=1e-12, epsrel=1e-13, limit=400)[0])\n");
  const std::vector<double> ref = ParseNumbers(out);
  // Python prints one value per (t, order) pair with t in the outer loop, so the reference for t
  // index i and order index k is at i * orders.size() + k.
  ASSERT_EQ(ref.size(), ts.size() * orders.size());
  double p[kCosineOrders];
  for (size_t i = 0; i < ts.size(); ++i) {
    // One call fills p with the projection of every order at this t, so p must hold kCosineOrders
    // values.
    ExactCosineProjections(ts[i], p);
    for (size_t k = 0; k < orders.size(); ++k)
      EXPECT_NEAR(p[static_cast<int>(orders[k])], ref[i * orders.size() + k], 1e-10)
          << "t = " << ts[i] << ", order " << orders[k];
  }
}

// Samples the midpoints (i + 0.5) / 16 of sixteen sub-steps per unit of t, never an integer knot,
// and keeps the worst error of each order in three bins: below 253, 253 to 254, and 254 to 255.
TEST(IntCosTable, FollowsTheExactProjections) {
  const IntCosCoefficients& table = IntCosTable();
  // The largest error of each order inside and in the last two intervals.
  double inside[kCosineOrders] = {}, before[kCosineOrders] = {}, last[kCosineOrders] = {};
  double p[kCosineOrders];
  for (int i = 0; i < 255 * 16; ++i) {
    const double t = (i + 0.5) / 16.0;
    ExactCosineProjections(t, p);
    for (int o = 0; o < kCosineOrders; ++o) {
      const double e = std::fabs(IntCosProjection(table, o, t) - p[o]);
      double& worst = t >= 254.0 ? last[o] : t >= 253.0 ? before[o] : inside[o];
      worst = std::fmax(worst, e);
    }
  }
  // The steep fall of 2 sqrt(255^2 - t^2) at the edge is the hardest part.
  EXPECT_LT(inside[0], 2e-3);
  EXPECT_LT(before[0], 1e-2);
  // Order 0 is allowed 1.5 in the last interval because near t = 255 the projection 2 sqrt(255^2 -
  // t^2) falls with an infinite slope, which the table's four-coefficient pieces cannot follow.
  EXPECT_LT(last[0], 1.5);
  for (int o = 1; o < kCosineOrders; ++o) {
    EXPECT_LT(inside[o], 3e-3) << o;
    EXPECT_LT(before[o], 3e-3) << o;
    EXPECT_LT(last[o], 1e-2) << o;
  }
  // The centre value of the even orders is 2 * 255 exactly; the edge is 0.
  for (int o = 0; o < kCosineOrders; o += 2)
    EXPECT_NEAR(IntCosProjection(table, o, 0.0), 510.0, 1e-3);
  for (int o = 0; o < kCosineOrders; ++o) {
    EXPECT_EQ(IntCosProjection(table, o, 255.0), 0.0);
    // The piece that starts at 255 has all four coefficients zero, so every order projects to
    // exactly 0 at the edge.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(table[o][255][k], 0.0);
  }
  // Near the centre P_0 is 510 - t^2 / 255 + ...
  EXPECT_NEAR(table[0][0][0], 510.0, 1e-6);
  EXPECT_NEAR(table[0][0][1], 0.0, 1e-6);
  // The three coefficients at 0 are the constant, t and t^2 terms: 2 sqrt(255^2 - t^2) is about
  // 510 (1 - t^2 / (2 * 255^2)) = 510 - t^2 / 255.
  EXPECT_NEAR(table[0][0][2], -1.0 / 255.0, 1e-6);
}

// A fit of the orders lo..hi into fresh arrays.
struct KernelRun {
  std::vector<double> reconstruction, integral, deviation;
  double chi = -1.0, curvature = -1.0;
  int status = 0;
  // The outputs hold 2 (centre - first) + 1 samples, index 0 being the sample at first, so centre
  // must lie above first.
  KernelRun(const DoubleArray& profile, int first, int centre, int lo, int hi)
      : reconstruction(2 * (centre - first) + 1),
        integral(reconstruction.size()),
        deviation(reconstruction.size()) {
    status = FourierMethodInversion(reconstruction.data(), profile.Data(), first, centre, lo, hi,
                                    integral.data(), deviation.data(), &chi, &curvature);
  }
};

// One call of the method; the outputs start as sentinels that a refusal
// leaves alone.
struct MethodRun {
  // The outputs start with 4 and 2 values and lo, hi, chi and curvature with -7; ExpectRefusals
  // checks that a refused call leaves them so.
  DoubleArray f, integral{3.0, 4}, deviation{5.0, 2};
  int lo = -7, hi = -7;
  double chi = -7, curvature = -7;
  MethodRun(const DoubleArray& profile, int first, int centre, int minOrder, int maxOrder,
            bool search, ProgressFrame** progress = nullptr) {
    f = profile.AbelInversionFourierMethod(first, centre, minOrder, maxOrder, search, progress,
                                           integral, deviation, &lo, &hi, &chi, &curvature);
  }
};

TEST(FourierMethod, OneOrderFromTheTableItselfComesBackWithCoefficientOne) {
  const int n = 60, first = 4, centre = first + n;
  const IntCosCoefficients& table = IntCosTable();
  for (int order : {1, 2, 7, 40}) {
    // The profile is the table's projection of one order, rescaled so that radius n maps to 255
    // and by n / 255 for the path length. Fitting only that order must therefore give coefficient
    // 1: the reconstruction equals Basis and the deviation is zero.
    const DoubleArray profile = ProfileOf(
        [&](double y) { return n / 255.0 * IntCosProjection(table, order, 255.0 * y / n); }, first,
        n);
    const KernelRun run(profile, first, centre, order, order);
    ASSERT_EQ(run.status, AbelKernelOk);
    for (int j = 0; j <= 2 * n; ++j) {
      // Converts sample j to table units: j = 0 lands on the edge t = 255 and j = n on the centre
      // t = 0.
      const double t = 255.0 * std::abs(n - j) / n;
      EXPECT_NEAR(run.reconstruction[j], Basis(order, t), 1e-10) << order << ", " << j;
      EXPECT_NEAR(run.deviation[j], 0.0, 1e-10) << order << ", " << j;
    }
    // f'' = (-1)^o (o pi / N)^2 cos(o pi r / N), summed over all samples.
    double curvature = 0.0;
    const double w = order * kPi / n;
    // For example, order 1 with n = 60 gives w = pi / 60, about 0.0524, so the centre sample adds
    // w^2, about 0.00274.
    for (int j = 0; j <= 2 * n; ++j) curvature += w * w * std::fabs(std::cos(w * std::abs(n - j)));
    EXPECT_NEAR(run.curvature, curvature, 1e-9 * curvature) << order;
    EXPECT_LT(run.chi, 1e-18);
  }
}

TEST(FourierMethod, ConstantModelIsAUniformDisc) {
  const int n = 80;
  const DoubleArray profile = ProfileOf(abeltest::UniformDisc(n).F, 0, n);
  // With order 0 alone the model is one constant, so every sample must equal the first. A unit
  // disc gives about 1, the integral is that constant times the scaled P_0, and the curvature is
  // exactly 0.
  const KernelRun run(profile, 0, n, 0, 0);
  ASSERT_EQ(run.status, AbelKernelOk);
  const IntCosCoefficients& table = IntCosTable();
  const double x = run.reconstruction[0];
  EXPECT_NEAR(x, 1.0, 1e-5);
  for (int j = 0; j <= 2 * n; ++j) {
    EXPECT_EQ(run.reconstruction[j], x);
    const double t = 255.0 * std::abs(n - j) / n;
    EXPECT_NEAR(run.integral[j], x * n / 255.0 * IntCosProjection(table, 0, t), 1e-12);
  }
  EXPECT_EQ(run.curvature, 0.0);
}

TEST(FourierMethod, NonConstantOrdersVanishAtBothEdges) {
  const int n = 50;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 12.0).F, 0, n);
  // Every order from 1 up has Basis = 0 at t = 255, so a fit without order 0 must vanish at both
  // ends. The integral's first sample is exactly 0 because P_o(255) = 0 for each order.
  for (int lo : {1, 3}) {
    const KernelRun run(profile, 0, n, lo, 12);
    ASSERT_EQ(run.status, AbelKernelOk);
    EXPECT_NEAR(run.reconstruction[0], 0.0, 1e-12);
    EXPECT_NEAR(run.reconstruction[2 * n], 0.0, 1e-12);
    EXPECT_EQ(run.integral[0], 0.0);  // P_o(255) = 0
  }
}

TEST(FourierMethod, AnalyticPairsInSampleUnits) {
  // Orders 0..20: the constant carries the disc and the Gaussian's cut-off.
  struct Case {
    int samples;
    double gaussian, parabola2, parabola3, disc;
  };
  // Each row gives a sample count 2n + 1 and the RMS bound for each pair. For example, 255 samples
  // give n = 127.
  const Case cases[] = {
      {101, 2e-5, 1e-5, 2e-5, 1e-6},
      {255, 2e-5, 1e-5, 2e-5, 1e-5},
      {511, 2e-5, 1e-5, 2e-5, 3e-4},
  };
  for (const Case& c : cases) {
    const int n = (c.samples - 1) / 2;
    const abeltest::AbelPair pairs[] = {abeltest::Gaussian(n, n / 4.0),
                                        abeltest::PowerOfParabola(n, 2),
                                        abeltest::PowerOfParabola(n, 3), abeltest::UniformDisc(n)};
    const double bounds[] = {c.gaussian, c.parabola2, c.parabola3, c.disc};
    for (int k = 0; k < 4; ++k) {
      // Without a search the method must return the given range 0..20 as lo and hi.
      const MethodRun method(ProfileOf(pairs[k].F, 0, n), 0, n, 0, 20, false);
      ASSERT_TRUE(method.f.IsOk());
      EXPECT_EQ(method.lo, 0);
      EXPECT_EQ(method.hi, 20);
      EXPECT_LT(RmsError(method.f, pairs[k].f, n), bounds[k]) << pairs[k].name << ", " << c.samples;
    }
  }
}

TEST(FourierMethodMethod, WithoutSearchTheGivenRangeIsFittedOnce) {
  const int n = 40, first = 3;
  // The profile starts at 3 and has 4 zeros after it, so the method must work from first and
  // centre and not from the array's ends.
  const DoubleArray profile = ProfileOf(abeltest::PowerOfParabola(n, 2).F, first, n, 4);
  ProgressFrame* frame = abeltest::OpenProgress();
  const MethodRun method(profile, first, first + n, 2, 9, false, &frame);
  ASSERT_TRUE(method.f.IsOk());
  // Without a search no updates are sent: only the opening and the finish.
  abeltest::ExpectUpdatesThenFinish({});
  EXPECT_EQ(frame, nullptr);
  // A direct kernel run on the same range must agree with the method to the bit in every output.
  const KernelRun run(profile, first, first + n, 2, 9);
  EXPECT_EQ(method.lo, 2);
  EXPECT_EQ(method.hi, 9);
  EXPECT_EQ(method.chi, run.chi);
  EXPECT_EQ(method.curvature, run.curvature);
  for (int j = 0; j <= 2 * n; ++j) {
    EXPECT_EQ(method.f[j], run.reconstruction[j]);
    EXPECT_EQ(method.integral[j], run.integral[j]);
    EXPECT_EQ(method.deviation[j], run.deviation[j]);
  }
  abeltest::ExpectOutputKinds(method.f, method.integral, method.deviation);
}

TEST(FourierMethodMethod, SearchFindsTheSmallestChiOfAllRanges) {
  const int n = 30;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 7.0).F, 0, n);
  ProgressFrame* frame = abeltest::OpenProgress();
  const MethodRun method(profile, 0, n, 1, 5, true, &frame);
  ASSERT_TRUE(method.f.IsOk());
  double smallest = DBL_MAX;
  int bestLo = 0, bestHi = 0;
  // Tries every range l <= h in 1..5 with h going down. The strict < keeps the first range found
  // on a tie. The five values of h also set the expected progress: an update at (5 - h) * 25 per
  // cent.
  for (int h = 5; h >= 1; --h)
    for (int l = 1; l <= h; ++l) {
      const KernelRun run(profile, 0, n, l, h);
      if (run.chi < smallest) {
        smallest = run.chi;
        bestLo = l;
        bestHi = h;
      }
    }
  EXPECT_EQ(method.lo, bestLo);
  EXPECT_EQ(method.hi, bestHi);
  EXPECT_EQ(method.chi, smallest);
  // One update per upper order, from 0 to 100 per cent.
  abeltest::ExpectUpdatesThenFinish({0, 25, 50, 75, 100});
}

TEST(FourierMethodMethod, RefusesAndLeavesTheOutputsAlone) {
  const DoubleArray disc = ProfileOf(abeltest::UniformDisc(20).F, 0, 20);
  // The copy differs from the disc only in its kind, so that refusal comes from the kind alone.
  DoubleArray general = disc.Copy();
  general.SetKind(Kind1DGeneral);
  // The profile built with n = 20 has 41 samples, so a centre of 41 lies past its end. An edge
  // equal to the centre leaves no half-width to scale by.
  abeltest::ExpectRefusals({{"order 41", &disc, 0, 20, 0, 41},
                            {"negative order", &disc, 0, 20, -1, 5},
                            {"minimum above maximum", &disc, 0, 20, 6, 5},
                            {"edge at the centre: nothing to scale by", &disc, 20, 20, 0, 5},
                            {"centre beyond the data", &disc, 0, 41, 0, 5},
                            {"general 1D data", &general, 0, 20, 0, 5}},
                           [](const abeltest::Refusal& c, ProgressFrame** frame) {
                             // Every refusal case is run with the search on and a progress window
                             // open, which must still be finished.
                             return MethodRun(*c.profile, c.first, c.centre, c.low, c.high, true,
                                              frame);
                           });
  // Order 40 itself is accepted.
  EXPECT_TRUE(MethodRun(disc, 0, 20, 40, 40, false).f.IsOk());
}

}  // namespace
