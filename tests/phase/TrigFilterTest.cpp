#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "phase/FilterTestHelpers.h"
#include "phase/TrigFilter.h"
#include "support/HeadlessServices.h"

using namespace filtertest;

namespace {
double Wrap(double v) { return v - 2 * kPi * std::floor((v + kPi) / (2 * kPi)); }

// The signed difference of two phases, brought into -pi..pi.
double PhaseDistance(double a, double b) { return std::fabs(Wrap(a - b)); }

DoubleField WrappedRamp(int w, int h, double ax, double ay, double start) {
  DoubleField f(w, h, false);
  f.SetKind(Kind2DPhaseMod2Pi);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = Wrap(start + ax * x + ay * y);
  return f;
}

const FilterKernel& UnitMean() { return *PredefinedFilterKernels()[0]; }

TEST(TrigonometricFilter, LinearRampIsReproduced) {
  // The window sums of sin and cos of a linear phase are the same multiple
  // of sin and cos of the centre, so atan2 gives the centre back. The border
  // band's unfiltered values reach one pixel further in with each of the six
  // convolution passes; beyond that the ramp must come back to rounding.
  const DoubleField f = WrappedRamp(30, 24, 0.4, 0.25, -2.0);
  const DoubleField r = f.TrigonometricFilter(UnitMean(), 1, false, 1, false, false);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r.Kind(), static_cast<std::uint32_t>(Kind2DPhaseMod2Pi));
  for (int y = 7; y < 24 - 7; ++y)
    for (int x = 7; x < 30 - 7; ++x) EXPECT_LT(PhaseDistance(r[y][x], f[y][x]), 1e-12);
}

TEST(TrigonometricFilter, PhaseJumpSurvives) {
  // Noisy values near +pi left of column 10, near -pi right of it.
  DoubleField f(20, 12, false);
  f.SetKind(Kind2DPhaseMod2Pi);
  Lcg g(3);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) f[y][x] = (x < 10 ? 3.0 : -3.0) + g.Uniform(-0.1, 0.1);
  const DoubleField r = f.TrigonometricFilter(UnitMean(), 2, false, 1, false, false);
  ASSERT_TRUE(r.IsOk());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      EXPECT_GT(std::fabs(r[y][x]), 2.8) << x << "," << y;
      // Smoother than the noise around the common direction of the sides (~3.0 rad).
      EXPECT_LT(PhaseDistance(r[y][x], x < 10 ? 3.0 : -3.0), 0.35) << x << "," << y;
    }
  // The plain mean of the phase puts values near 0 on the jump.
  DoubleField plainSource = f.Copy();
  plainSource.SetKind(Kind2DGeneral);
  const DoubleField plain = plainSource.ConvolutionFilter(UnitMean(), 0, false, 1);
  EXPECT_LT(std::fabs(plain[5][9]), 1.2);
  EXPECT_LT(std::fabs(plain[5][10]), 1.2);
}

TEST(TrigonometricFilter, MarkerFactorSelectsTheMedian) {
  DoubleField f = RandomField(11, 9, 41, -kPi, kPi);
  f.SetKind(Kind2DPhaseMod2Pi);
  FilterKernel k(3, 5);
  k.SetAll(2.5);  // the values do not matter for the median
  k.SetFactors(MaxMarker, 1);
  const DoubleField r = f.TrigonometricFilter(k, 1, 2, 9, 7, 1, false, 1, false, false);
  ASSERT_TRUE(r.IsOk());
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const Interior in = InteriorOf(11, 9, 1, 2, 9, 7, 3, 5);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 11; ++x) {
      if (x < 1 || x >= 10 || y < 2) {
        EXPECT_EQ(r[y][x], f[y][x]);  // outside the rectangle
        continue;
      }
      if (!in.Contains(x, y)) {
        EXPECT_NEAR(r[y][x], f[y][x], 4e-15);  // atan2 of its own sine and cosine
        continue;
      }
      std::vector<double> s, c;
      for (int j = -2; j <= 2; ++j)
        for (int i = -1; i <= 1; ++i) {
          s.push_back(std::sin(f[y + j][x + i]));
          c.push_back(std::cos(f[y + j][x + i]));
        }
      EXPECT_EQ(r[y][x], std::atan2(median(s), median(c))) << x << "," << y;
    }
  // The divisor as marker does the same.
  FilterKernel d(3, 5);
  d.SetFactors(1, MaxMarker);
  const DoubleField rd = f.TrigonometricFilter(d, 1, 2, 9, 7, 1, false, 1, false, false);
  for (int x = 2; x < 9; ++x) EXPECT_EQ(rd[4][x], r[4][x]);
}

TEST(TrigonometricFilter, InvalidDataTreatments) {
  DoubleField f = WrappedRamp(15, 15, 0.2, 0.1, 0.5);
  f[7][7] = InvalidValue;
  const FilterKernel& weighted = *PredefinedFilterKernels()[1];  // 1 1 1 / 1 2 1 / 1 1 1

  // A kernel other than the unit kernel is applied rigorously even with the
  // flexible flag: the invalid value spreads one ring per convolution pass.
  const DoubleField rigid = f.TrigonometricFilter(weighted, 1, true, 1, false, false);
  ASSERT_TRUE(rigid.IsOk());
  EXPECT_FALSE(IsValidValue(rigid[7][8]));
  EXPECT_FALSE(IsValidValue(rigid[1][1]));  // six rings reach the band's edge
  EXPECT_TRUE(IsValidValue(rigid[0][0]));   // the band itself is not filtered

  // The unit kernel adapts: everything valid, the hole filled.
  const DoubleField flexible = f.TrigonometricFilter(UnitMean(), 1, true, 1, false, false);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) EXPECT_TRUE(IsValidValue(flexible[y][x])) << x << "," << y;
  EXPECT_LT(PhaseDistance(flexible[7][7], Wrap(0.5 + 0.2 * 7 + 0.1 * 7)), 1e-9);

  // Keeping invalid points: the hole stays, unless the last iteration may
  // replace it.
  const DoubleField kept = f.TrigonometricFilter(UnitMean(), 2, true, 1, true, false);
  EXPECT_FALSE(IsValidValue(kept[7][7]));
  EXPECT_TRUE(IsValidValue(kept[7][8]));
  const DoubleField last = f.TrigonometricFilter(UnitMean(), 2, true, 1, true, true);
  EXPECT_TRUE(IsValidValue(last[7][7]));
  // The flag only acts with the flexible treatment.
  const DoubleField rigorous = f.TrigonometricFilter(UnitMean(), 1, false, 1, true, true);
  EXPECT_FALSE(IsValidValue(rigorous[7][8]));

  // The flexible median ignores the invalid value; the minimum counts.
  FilterKernel median(3, 3);
  median.SetFactors(MaxMarker, 1);
  EXPECT_TRUE(IsValidValue(f.TrigonometricFilter(median, 1, true, 8, false, false)[7][7]));
  EXPECT_FALSE(IsValidValue(f.TrigonometricFilter(median, 1, true, 9, false, false)[7][7]));
  EXPECT_FALSE(IsValidValue(f.TrigonometricFilter(median, 1, false, 1, false, false)[7][8]));
}

TEST(TrigonometricFilter, Refusals) {
  const DoubleField f = WrappedRamp(9, 9, 0.2, 0.1, 0.5);
  DoubleField unwrapped = f.Copy();
  unwrapped.SetKind(Kind2DPhase);
  FilterKernel median1(1, 3);
  median1.SetFactors(MaxMarker, 1);
  EXPECT_FALSE(unwrapped.TrigonometricFilter(UnitMean(), 1, false, 1, false, false).IsOk());
  EXPECT_FALSE(f.TrigonometricFilter(FilterKernel(), 1, false, 1, false, false).IsOk());
  EXPECT_FALSE(f.TrigonometricFilter(UnitMean(), 0, false, 1, false, false).IsOk());
  EXPECT_FALSE(f.TrigonometricFilter(UnitMean(), 0, 0, 2, 9, 1, false, 1, false, false).IsOk());
  EXPECT_FALSE(f.TrigonometricFilter(UnitMean(), 1, 1, 9, 9, 1, false, 1, false, false).IsOk());
  EXPECT_FALSE(f.TrigonometricFilter(median1, 1, false, 1, false, false).IsOk());
  EXPECT_FALSE(DoubleField().TrigonometricFilter(UnitMean(), 1, false, 1, false, false).IsOk());
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

TEST(TrigonometricFilter, ProgressQuartersAndAbort) {
  const DoubleField f = WrappedRamp(12, 12, 0.3, 0.2, 0.0);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Trigonometric Filter", 0, 0, 0);
  const DoubleField full = f.TrigonometricFilter(UnitMean(), 2, false, 1, false, false, &frame);
  ASSERT_TRUE(full.IsOk());
  std::vector<int> percents;
  for (std::size_t n = 1; n < headless::ProgressCalls().size(); ++n)
    percents.push_back(headless::ProgressCalls()[n].percent);
  EXPECT_EQ(percents, (std::vector<int>{13, 25, 38, 50, 63, 75, 88, 100, 100}));
  EXPECT_EQ(headless::ProgressCalls().back().mode, 2);
  EXPECT_EQ(frame, nullptr);

  // Aborted before the first iteration is complete: the field as it was.
  headless::Reset();
  headless::AbortAtUpdate(3);
  ShowProgress(&frame, "Trigonometric Filter", 0, 0, 0);
  const DoubleField early = f.TrigonometricFilter(UnitMean(), 2, false, 1, false, false, &frame);
  ASSERT_TRUE(early.IsOk());
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::ProgressCalls().size(), 4u);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Aborted (38%)");
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(early[y][x], f[y][x]);

  // Aborted after it: the result of one iteration.
  headless::Reset();
  headless::AbortAtUpdate(4);
  ShowProgress(&frame, "Trigonometric Filter", 0, 0, 0);
  const DoubleField one = f.TrigonometricFilter(UnitMean(), 2, false, 1, false, false, &frame);
  const DoubleField reference = f.TrigonometricFilter(UnitMean(), 1, false, 1, false, false);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(one[y][x], reference[y][x]);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Aborted (50%)");
}

// The local enhancement written out as defined, pixel by pixel.
ByteField DirectLocalEnhancement(const ByteField& f, int size, double factor, int x0, int y0, int w,
                                 int h) {
  ByteField out = f.Copy();
  const Interior in = InteriorOf(f.Width(), f.Height(), x0, y0, w, h, size, size);
  const int half = (size - 1) / 2;
  const int n = size * size;
  double total = 0;
  for (int y = in.y0 - half; y < in.y1 + half; ++y)
    for (int x = in.x0 - half; x < in.x1 + half; ++x) total += f[y][x];
  const double mean = total / ((in.x1 - in.x0 + size - 1) * (in.y1 - in.y0 + size - 1));
  for (int y = in.y0; y < in.y1; ++y)
    for (int x = in.x0; x < in.x1; ++x) {
      std::vector<int> window;
      for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i) window.push_back(f[y + j][x + i]);
      int sum = 0;
      for (int v : window) sum += v;
      const int m = sum / n;
      long long q = 0;
      for (int v : window) q += static_cast<long long>(v - m) * (v - m);
      if (q == 0) continue;
      const double sigma = std::sqrt(static_cast<double>(q) / (n - 1));
      const double o = m + (f[y][x] - static_cast<double>(m)) * factor * mean / sigma;
      out[y][x] = static_cast<unsigned char>(o < 0 ? 0 : (o > 255 ? 255 : o));
    }
  return out;
}

TEST(LocalEnhancement, MatchesTheDefinition) {
  ByteField f = RandomImage(13, 11, 19);
  for (int x = 0; x < 13; ++x) f[5][x] = f[6][x] = 60;  // a flat stripe beside noise
  const struct {
    int size;
    double factor;
    int x, y, w, h;
  } cases[] = {{3, 0.05, 0, 0, 13, 11},
               {5, 0.01, 2, 1, 10, 9},
               {3, 2.0, 1, 0, 11, 11},
               {7, -0.02, 0, 2, 13, 9}};
  for (const auto& c : cases) {
    const ByteField r = f.LocalEnhancement(c.size, c.factor, c.x, c.y, c.w, c.h);
    ASSERT_TRUE(r.IsOk());
    const ByteField e = DirectLocalEnhancement(f, c.size, c.factor, c.x, c.y, c.w, c.h);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) EXPECT_EQ(r[y][x], e[y][x]) << c.size << ": " << x << "," << y;
  }
  // The small case by hand: 3x3 image, window 3, factor 1; 0 at the four
  // corners, 20 at the four edges, 10 in the centre. Window sum 90, m = 10,
  // Q = 4 * 100 + 4 * 100 = 800, sigma = 10, M = 10: the centre (= m) stays.
  ByteField s = Filled(3, 3, 20);
  s[0][0] = s[0][2] = s[2][0] = s[2][2] = 0;
  s[1][1] = 10;
  EXPECT_EQ(s.LocalEnhancement(3, 1.0)[1][1], 10);
  s[1][1] = 12;  // sum 92: m = 10 (integer), Q = 800 + 4 = 804, M = 92 / 9
  const double sigma = std::sqrt(804.0 / 8), mean = 92.0 / 9;
  EXPECT_EQ(s.LocalEnhancement(3, 1.0)[1][1],
            static_cast<unsigned char>(10 + 2 * 1.0 * mean / sigma));
}

TEST(LocalEnhancement, FlatImageAndRefusals) {
  const ByteField flat = Filled(8, 6, 77);
  const ByteField r = flat.LocalEnhancement(5, 3.0);
  ASSERT_TRUE(r.IsOk());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(r[y][x], 77);
  EXPECT_FALSE(flat.LocalEnhancement(4, 1.0).IsOk());
  EXPECT_FALSE(flat.LocalEnhancement(1, 1.0).IsOk());
  EXPECT_FALSE(flat.LocalEnhancement(3, InvalidValue).IsOk());
  EXPECT_FALSE(flat.LocalEnhancement(3, PositiveInfinity).IsOk());
  EXPECT_FALSE(flat.LocalEnhancement(7, 1.0).IsOk());  // higher than the image
  EXPECT_FALSE(flat.LocalEnhancement(3, 1.0, 6, 0, 3, 3).IsOk());
  EXPECT_FALSE(ByteField().LocalEnhancement(3, 1.0).IsOk());
}

}  // namespace
