// The 1D profile kernels and the DoubleArray operations on them: hand cases,
// the fitted tilt against numpy, the natural spline against scipy's
// CubicSpline, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "recon/ProfileKernels.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"

namespace {

using fieldtest::Bits;
using fieldtest::ParseNumbers;
using fieldtest::PyList;
using fieldtest::Values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Kernel results come back as raw double buffers; this deleter hands them to FreeVector, so each
// test releases them through the library's own call rather than delete[].
struct VectorFree {
  void operator()(double* v) const { FreeVector(v); }
};
using Owned = std::unique_ptr<double[], VectorFree>;

// Copies n values out of a kernel result and frees the buffer on every path. A null result becomes
// an empty vector, which compares unequal to any expected contents. n must match the length the
// kernel produced, since nothing here checks it.
std::vector<double> Take(double* v, int n) {
  Owned owned(v);
  if (!owned) return {};
  return std::vector<double>(owned.get(), owned.get() + n);
}

// Every test array gets the format "%.4f", so later checks can confirm that results inherit the
// format of their source.
DoubleArray Array(const std::vector<double>& v, std::uint32_t kind = Kind1DGeneral) {
  DoubleArray a = fieldtest::FromValues(v, kind);
  a.SetFormat("%.4f");
  return a;
}

TEST(ProfileKernels, ReverseAndSymmetricProfiles) {
  // Odd and even lengths cover reversal with and without a middle element that stays in place.
  std::vector<double> odd = {1, 2, 3, 4, 5}, even = {1, 2, 3, 4};
  ReverseArray(odd.data(), 5);
  ReverseArray(even.data(), 4);
  EXPECT_EQ(odd, (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_EQ(even, (std::vector<double>{4, 3, 2, 1}));

  const std::vector<double> v = {10, 11, 12, 13, 14, 15, 16};
  // The left mirror has 2·(centre − first) + 1 values: first 1 and centre 3 give 5, read as 11,
  // 12, 13 and then back down.
  EXPECT_EQ(Take(MirrorLeftSide(v.data(), 1, 3), 5), (std::vector<double>{11, 12, 13, 12, 11}));
  // first equal to centre is accepted and yields the centre value alone.
  EXPECT_EQ(Take(MirrorLeftSide(v.data(), 4, 4), 1), (std::vector<double>{14}));
  // The right mirror starts at last, runs down to centre and back up: centre 4 and last 6 give 16,
  // 15, 14, 15, 16.
  EXPECT_EQ(Take(MirrorRightSide(v.data(), 4, 6), 5), (std::vector<double>{16, 15, 14, 15, 16}));
  // Near the right end the mirror of 1 (index 7) lies beyond last: value 1 alone.
  EXPECT_EQ(Take(AverageLeftAndRight(v.data(), 1, 4, 6), 7),
            (std::vector<double>{11, 14, 14, 14, 14, 14, 11}));
  // With first 2 and centre 3, the pair 12 and 14 averages to 13 on both sides, and the centre is
  // 13.
  EXPECT_EQ(Take(AverageLeftAndRight(v.data(), 2, 3, 6), 3), (std::vector<double>{13, 13, 13}));
  // Refusals come back as null pointers: here first lies beyond centre, and on the next line first
  // is negative.
  EXPECT_EQ(MirrorLeftSide(v.data(), 3, 2), nullptr);
  EXPECT_EQ(MirrorRightSide(v.data(), -1, 2), nullptr);
}

TEST(ProfileKernels, CentreOfGravitySkipsInvalidValues) {
  // |values|: 1 at 0, 3 at 2, 2 at 4 (the NaN and the infinity skipped).
  const std::vector<double> v = {1, kNaN, -3, kInf, 2};
  // Each index is weighted by |value|, so −3 counts as 3: (0·1 + 2·3 + 4·2) / 6 = 14/6.
  EXPECT_DOUBLE_EQ(CentreOfGravity(v.data(), 0, 4), (0 * 1 + 2 * 3 + 4 * 2) / 6.0);
  // Within 1..3 only index 2 is valid, so the centre lands exactly there whatever its weight.
  EXPECT_DOUBLE_EQ(CentreOfGravity(v.data(), 1, 3), 2.0);
  const std::vector<double> none = {kNaN, kInf};
  // With no valid value the free function returns NaN, while the member version below returns
  // MinMarker instead.
  EXPECT_TRUE(std::isnan(CentreOfGravity(none.data(), 0, 1)));
  const DoubleArray a = Array(v);
  EXPECT_DOUBLE_EQ(a.CentreOfGravity(0, 4), 14.0 / 6.0);
  // The member refuses first equal to last, last equal to the length, and an empty array.
  EXPECT_EQ(a.CentreOfGravity(2, 2), MinMarker);
  EXPECT_EQ(a.CentreOfGravity(0, 5), MinMarker);
  EXPECT_EQ(DoubleArray().CentreOfGravity(0, 1), MinMarker);
}

TEST(ProfileKernels, LinearTiltThroughTheEndValues) {
  const std::vector<double> v = {9, 1, 4, 9, 10, 7};
  // Between indices 1 and 4 the line runs from 1 to 10 in steps of 3.
  EXPECT_EQ(Take(RemoveLinearTilt(v.data(), 1, 4), 4), (std::vector<double>{0, 0, 2, 0}));
  const DoubleArray a = Array(v);
  const DoubleArray t = a.RemoveLinearTilt(1, 4);
  ASSERT_TRUE(t.IsOk());
  EXPECT_EQ(Values(t), (std::vector<double>{0, 0, 2, 0}));
  // The tilt-free copy keeps the source's format.
  EXPECT_STREQ(t.GetFormat(), "%.4f");
  EXPECT_FALSE(a.RemoveLinearTilt(1, 6).IsOk());  // last = n
  // first equal to last leaves no two points to draw a line through.
  EXPECT_FALSE(a.RemoveLinearTilt(3, 3).IsOk());
}

TEST(ProfileKernels, FittedTiltAgainstNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  std::vector<double> v;
  // The sine term scatters the points off a straight line, so the residual variance, and with it
  // sa and sb, is non-zero.
  for (int i = 0; i < 30; ++i) v.push_back(0.5 + 0.2 * i + 0.05 * std::sin(1.7 * i * i));
  // The +5 step inside 10..19 would pull the fit upward if that range were used, so agreement with
  // numpy shows the range is excluded.
  for (int i = 10; i < 20; ++i) v[i] += 5.0;  // the structure inside the range
  v[3] = kNaN;
  v[25] = -kInf;
  // Valid values outside 10..19: indices 0..9 and 20..29, less 3 and 25.
  std::vector<double> xs, ys;
  for (int i = 0; i < 30; ++i)
    if ((i < 10 || i >= 20) && std::isfinite(v[i])) {
      xs.push_back(i);
      ys.push_back(v[i]);
    }
  // np.polyfit returns the slope first, hence "b, a". s2 is the residual variance with n − 2
  // degrees of freedom. The printed errors are the standard errors of the intercept and the slope,
  // and the order is a, b, sa, sb.
  const std::vector<double> ref = ParseNumbers(testfiles::RunPython(
      "import numpy as np\n"
      "x = np.array(" +
      PyList(xs) + ")\ny = np.array(" + PyList(ys) +
      ")\n"
      "b, a = np.polyfit(x, y, 1)\n"
      "r = y - a - b * x\n"
      "s2 = (r @ r) / (len(x) - 2)\n"
      "sxx = ((x - x.mean())**2).sum()\n"
      "print('%.17g %.17g %.17g %.17g' % (a, b, np.sqrt(s2 * (1/len(x) + x.mean()**2 / sxx)),"
      " np.sqrt(s2 / sxx)))\n"));
  ASSERT_EQ(ref.size(), 4u);
  const DoubleArray profile = Array(v);
  double a = 0, b = 0, sa = 0, sb = 0;
  // The outputs pair each coefficient with its error: intercept, its error, slope, its error.
  const DoubleArray out = profile.RemoveFittedLinearTilt(10, 20, &a, &sa, &b, &sb);
  ASSERT_TRUE(out.IsOk());
  EXPECT_NEAR(a, ref[0], 1e-12);
  EXPECT_NEAR(b, ref[1], 1e-13);
  EXPECT_NEAR(sa, ref[2], 1e-12);
  EXPECT_NEAR(sb, ref[3], 1e-13);
  // The result keeps the whole profile length, not just the excluded range.
  ASSERT_EQ(out.Length(), 30);
  // Both end values come out exactly zero, so they are checked apart from the residual loop.
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[29], 0.0);
  for (int i = 1; i < 29; ++i) {
    if (i == 3 || i == 25) continue;
    EXPECT_NEAR(out[i], v[i] - ref[0] - ref[1] * i, 1e-12) << i;
  }
  // An invalid input stays invalid in the result. Index 25 is skipped by the loop and not checked.
  EXPECT_TRUE(std::isnan(out[3]));
}

TEST(ProfileKernels, FittedTiltNeedsTwoValidValuesOutside) {
  const std::vector<double> v = {1, 2, 3, 4, 5, 6};
  // a and b are seeded with 7 so that refused calls can be shown to leave them untouched.
  double a = 7, b = 7;
  // last = n: only 0..first - 1 count; two values fix the line y = 1 + x.
  const DoubleArray profile = Array(v);
  // nullptr is accepted for both error outputs.
  const DoubleArray out = profile.RemoveFittedLinearTilt(2, 6, &a, nullptr, &b, nullptr);
  ASSERT_TRUE(out.IsOk());
  EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_DOUBLE_EQ(b, 1.0);
  // Every input, including those inside 2..5, lies on y = 1 + x, so every residual vanishes.
  EXPECT_EQ(Values(out), (std::vector<double>{0, 0, 0, 0, 0, 0}));
  // One value outside, or none valid: no line, no result, nothing written.
  a = b = 7;
  // first 1 leaves only index 0 outside the range; first 0 leaves nothing outside.
  EXPECT_FALSE(profile.RemoveFittedLinearTilt(1, 6, &a, nullptr, &b, nullptr).IsOk());
  EXPECT_FALSE(profile.RemoveFittedLinearTilt(0, 6, &a, nullptr, &b, nullptr).IsOk());
  const DoubleArray invalid = Array({kNaN, kInf, 3, 4, kNaN, 6});
  // Outside 2..4 lie index 0 (NaN), index 1 (infinity) and index 5 (value 6), so only one value is
  // valid.
  EXPECT_FALSE(invalid.RemoveFittedLinearTilt(2, 5, &a, nullptr, &b, nullptr).IsOk());
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
  // A last beyond the length and an empty range are both refused.
  EXPECT_FALSE(profile.RemoveFittedLinearTilt(3, 7, &a, nullptr, &b, nullptr).IsOk());
  EXPECT_FALSE(profile.RemoveFittedLinearTilt(3, 3, &a, nullptr, &b, nullptr).IsOk());
}

TEST(ProfileKernels, PiecewiseCubicsThroughTheirPoints) {
  // Cubic data at uneven abscissae: every interior cubic is the data's cubic.
  const std::vector<double> x = {-1.0, 0.5, 1.0, 2.5, 3.0, 4.5};
  // The checks compare coefficients directly against this cubic in absolute x, so the coefficients
  // multiply powers of x itself, not an offset within each interval.
  auto cubic = [](double t) { return 0.5 - 2.0 * t * t + t * t * t; };
  std::vector<double> y;
  for (double t : x) y.push_back(cubic(t));
  const int n = static_cast<int>(x.size());
  std::vector<double> c0(n), c1(n), c2(n), c3(n);
  ASSERT_TRUE(PiecewiseCubicCoefficients(n, x.data(), y.data(), c0.data(), c1.data(), c2.data(),
                                         c3.data(), false));
  // Only the interior cubics, k = 1..n−3, must equal the data's cubic; the end cubics obey a
  // different rule, checked below.
  for (int k = 1; k <= n - 3; ++k) {
    EXPECT_NEAR(c0[k], 0.5, 1e-12) << k;
    EXPECT_NEAR(c1[k], 0.0, 1e-12) << k;
    EXPECT_NEAR(c2[k], -2.0, 1e-12) << k;
    EXPECT_NEAR(c3[k], 1.0, 1e-12) << k;
  }
  // The end cubics pass through their three points with zero end slope.
  auto value = [&](int k, double t) { return c0[k] + t * (c1[k] + t * (c2[k] + t * c3[k])); };
  auto slope = [&](int k, double t) { return c1[k] + t * (2 * c2[k] + 3 * t * c3[k]); };
  for (int i = 0; i <= 2; ++i) EXPECT_NEAR(value(0, x[i]), y[i], 1e-12);
  for (int i = n - 3; i < n; ++i) EXPECT_NEAR(value(n - 2, x[i]), y[i], 1e-12);
  // Each end cubic is fixed by three points plus a zero slope at its outer abscissa.
  EXPECT_NEAR(slope(0, x[0]), 0.0, 1e-12);
  EXPECT_NEAR(slope(n - 2, x[n - 1]), 0.0, 1e-12);
  // interiorOnly leaves the ends alone; fewer than four points compute nothing.
  std::vector<double> d0(n, 9.0), d1(n, 9.0), d2(n, 9.0), d3(n, 9.0);
  ASSERT_TRUE(PiecewiseCubicCoefficients(n, x.data(), y.data(), d0.data(), d1.data(), d2.data(),
                                         d3.data(), true));
  // With interiorOnly set, the end entries 0 and n−2 keep their 9.0 fill.
  EXPECT_EQ(d0[0], 9.0);
  EXPECT_EQ(d0[n - 2], 9.0);
  // With three points no coefficients are computed, and the call returns false.
  EXPECT_FALSE(PiecewiseCubicCoefficients(3, x.data(), y.data(), d0.data(), d1.data(), d2.data(),
                                          d3.data(), false));
}

TEST(ProfileKernels, RescaleProfileByPiecewiseCubics) {
  std::vector<double> v;
  for (int i = 0; i < 9; ++i) v.push_back(std::sin(0.4 * i) + 0.1 * i);
  // Kind1DAbelIntegral is used so the check on Kind below shows the result keeps its source's
  // kind.
  const DoubleArray profile = Array(v, Kind1DAbelIntegral);
  // The same length reproduces the data: each cubic passes through its points.
  const DoubleArray same = profile.ResampleSpline(9);
  ASSERT_TRUE(same.IsOk());
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(same[i], v[i], 1e-12) << i;
  EXPECT_EQ(same.Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  // Cubic data come back exactly between the interior points; the last
  // value is always the last input.
  std::vector<double> c;
  for (int i = 0; i < 7; ++i) c.push_back(0.25 * i * i * i - i + 3.0);
  // Seven values become 13: output j sits at j·6/12 = 0.5·j in input index units, so j = 3 lies at
  // 1.5.
  const std::vector<double> r = Take(RescaleProfile(c.data(), 7, 13), 13);
  ASSERT_EQ(r.size(), 13u);
  for (int j = 2; j <= 9; ++j) {  // positions 1.0 .. 4.5, intervals 1..4
    const double t = 0.5 * j;
    EXPECT_NEAR(r[j], 0.25 * t * t * t - t + 3.0, 1e-12) << j;
  }
  // Exact equality, not a tolerance: the last output is a copy of the last input.
  EXPECT_EQ(r[12], c[6]);
  // To one value: the last input.
  EXPECT_EQ(Take(RescaleProfile(c.data(), 7, 1), 1), (std::vector<double>{c[6]}));
  // Fewer than four values define no cubic: refused rather than zeros.
  EXPECT_EQ(RescaleProfile(c.data(), 3, 10), nullptr);
  // The member refuses what the free function refuses, and a target length of 0 as well.
  EXPECT_FALSE(Array({1, 2, 3}).ResampleSpline(10).IsOk());
  EXPECT_FALSE(profile.ResampleSpline(0).IsOk());
}

TEST(ProfileKernels, NaturalSplineThroughValidValuesAgainstScipy) {
  if (!testfiles::PythonHas("scipy")) GTEST_SKIP() << "scipy missing";
  std::vector<double> v;
  for (int i = 0; i < 12; ++i) v.push_back(std::cos(0.6 * i) * (1 + 0.05 * i));
  // The invalid values sit at the left end (0), in an adjacent pair (4, 5) and alone (9). The
  // spline must bridge each gap and extrapolate at the left.
  v[0] = kNaN;
  v[4] = kInf;
  v[5] = kNaN;
  v[9] = -kInf;
  std::vector<double> xs, ys;
  for (int i = 0; i < 12; ++i)
    if (std::isfinite(v[i])) {
      xs.push_back(i);
      ys.push_back(v[i]);
    }
  const int sizes[] = {12, 23, 7};
  std::string script =
      "from scipy.interpolate import CubicSpline\nimport numpy as np\n"
      "s = CubicSpline(" +
      PyList(xs) + ", " + PyList(ys) + ", bc_type='natural', extrapolate=True)\n";
  // Each size is evaluated at j·11/(m−1), which spans input indices 0..11, so 23 outputs step by
  // 0.5 and 7 outputs by 11/6.
  for (int m : sizes)
    script += "print(' '.join('%.17g' % v for v in s(np.arange(" + std::to_string(m) +
              ") * 11.0 / " + std::to_string(m - 1) + ")))\n";
  const std::vector<double> ref = ParseNumbers(testfiles::RunPython(script));
  ASSERT_EQ(ref.size(), 12u + 23u + 7u);
  const DoubleArray profile = Array(v);
  size_t offset = 0;
  for (int m : sizes) {
    // Without marking, every output holds the spline value, even where the input was invalid.
    const DoubleArray bridged = profile.Rescale(m, false);
    ASSERT_TRUE(bridged.IsOk());
    ASSERT_EQ(bridged.Length(), m);
    for (int j = 0; j < m; ++j) EXPECT_NEAR(bridged[j], ref[offset + j], 1e-12) << m << ", " << j;
    offset += m;
  }
  // Marked: the same length keeps 0, 4, 5 and 9 invalid; 23 values mark
  // every output whose nearest input is invalid (j = 0, 7..10, 17, 18);
  // 7 values mark the output nearest to each invalid input (0, 2, 3, 5).
  struct Case {
    int size;
    std::vector<int> invalid;
  };
  // With 23 outputs, j = 7 at 3.5 counts toward input 4, and j = 11 at 5.5 goes to input 6, which
  // is valid. With 7 outputs the positions are 0, 1.83, 3.67, 5.5, 7.33, 9.17 and 11. Input 4 is
  // nearest j = 2, input 5 is nearest j = 3, and input 9 is nearest j = 5.
  const Case cases[] = {{12, {0, 4, 5, 9}}, {23, {0, 7, 8, 9, 10, 17, 18}}, {7, {0, 2, 3, 5}}};
  for (const Case& c : cases) {
    const DoubleArray marked = profile.Rescale(c.size, true);
    ASSERT_TRUE(marked.IsOk());
    std::vector<int> found;
    for (int j = 0; j < c.size; ++j)
      if (std::isnan(marked[j])) {
        found.push_back(j);
        // Bits compares exact bit patterns, so a marked value must be InvalidValuePositive itself,
        // not just any NaN.
        EXPECT_EQ(Bits(marked[j]), Bits(InvalidValuePositive));
      }
    EXPECT_EQ(found, c.invalid) << c.size;
  }
}

TEST(ProfileKernels, SplineNeedsTwoValidValues) {
  // One valid value has no interval to evaluate in.
  EXPECT_FALSE(Array({kNaN, 2.0, kInf}).Rescale(5, false).IsOk());
  EXPECT_FALSE(Array({kNaN, kNaN}).Rescale(5, false).IsOk());
  const DoubleArray two = Array({kNaN, 2.0, 4.0});
  // The valid points (1, 2) and (2, 4) lie on y = 2x. Five outputs at positions 0.5·j give 0
  // through 4.
  const DoubleArray line = two.Rescale(5, false);
  ASSERT_TRUE(line.IsOk());
  // Two points: the straight line through them, continued to index 0.
  const double expected[] = {0.0, 1.0, 2.0, 3.0, 4.0};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(line[j], expected[j], 1e-12) << j;
  // A single output sits at position 0, so it takes the extrapolated value 0, unlike
  // RescaleProfile, which returns the last input.
  const DoubleArray single = two.Rescale(1, false);
  ASSERT_TRUE(single.IsOk());
  EXPECT_NEAR(single[0], 0.0, 1e-12);
  EXPECT_FALSE(two.Rescale(0, false).IsOk());
}

TEST(ProfileOperations, SidesAndMirror) {
  const DoubleArray a = Array({1, 2, 3, 4, 5}, Kind1DAbelIntegral);
  // LeftSideOnly mirrors about centre 2. RightSideOnly starts at last 4, runs down to centre 3 and
  // goes back up.
  EXPECT_EQ(Values(a.LeftSideOnly(0, 2)), (std::vector<double>{1, 2, 3, 2, 1}));
  EXPECT_EQ(Values(a.RightSideOnly(3, 4)), (std::vector<double>{5, 4, 5}));
  // From first 1 about centre 2, the pair (2 + 4) / 2 gives 3 on both sides, and the centre is 3.
  EXPECT_EQ(Values(a.AverageLeftAndRight(1, 2, 4)), (std::vector<double>{3, 3, 3}));
  EXPECT_EQ(a.LeftSideOnly(0, 2).Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  EXPECT_STREQ(a.RightSideOnly(3, 4).GetFormat(), "%.4f");
  struct Case {
    const char* what;
    bool ok;
  };
  // Each call runs once while the table is built, and the loop reports the label of any call that
  // succeeded.
  const Case refusals[] = {
      {"left: first = centre", a.LeftSideOnly(2, 2).IsOk()},
      {"left: centre beyond", a.LeftSideOnly(0, 5).IsOk()},
      {"right: centre = last", a.RightSideOnly(3, 3).IsOk()},
      {"right: last beyond", a.RightSideOnly(3, 5).IsOk()},
      {"average: centre = last", a.AverageLeftAndRight(0, 4, 4).IsOk()},
      {"average: negative first", a.AverageLeftAndRight(-1, 2, 4).IsOk()},
  };
  for (const Case& c : refusals) EXPECT_FALSE(c.ok) << c.what;
  DoubleArray m = Array({1, 2, 3});
  // Mirror reverses the array in place and returns true; on an empty array it returns false.
  EXPECT_TRUE(m.Mirror());
  EXPECT_EQ(Values(m), (std::vector<double>{3, 2, 1}));
  DoubleArray empty;
  EXPECT_FALSE(empty.Mirror());
}

}  // namespace
