#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/ByteField.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "data/SyntheticImages.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Filled;

namespace {
// generator: mean and amplitude from Imin and Imax, or from Imin and the
// visibility when Imax is 0.
struct Grey {
  double mean;
  double amplitude;
};

Grey Mapping(int Imin, int Imax, double visibility) {
  if (Imax != 0) return {0.5 * (Imin + Imax), 0.5 * (Imax - Imin)};
  const double base = Imin / (1.0 - visibility);
  return {base, visibility * base};
}

// Truncation toward zero to 64 bits, low 8 bits kept.
int Low8(double v) { return static_cast<int>(static_cast<std::int64_t>(v) & 0xFF); }

// The straight pattern's value at coordinate t (x for direction 0, y for 1)
// with n pixels across.
int StraightValue(int t, int n, double fringes, Grey g, double phiShift) {
  return Low8(std::cos(t * (2.0 * kPi * fringes / n) + phiShift * kPi / 180.0) * g.amplitude +
              g.mean);
}

// The circular pattern's value at (x, y) of a width x height image.
int CircularValue(int x, int y, int width, int height, double fringes, Grey g, double phiShift) {
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  const double R = std::sqrt(cx * cx + cy * cy);
  const double k = R > 0 ? kPi * fringes / R : 0.0;
  const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  return Low8(g.mean + 0.5 + std::cos(r * k + phiShift * kPi / 180.0) * g.amplitude);
}

// Takes a generator's matrix into a field (which frees it).
ByteField Take(unsigned char** rows, int width, int height) {
  return ByteField(rows, width, height);
}

TEST(FringePatterns, VerticalFringesAtQuarterAndHalfPeriods) {
  ByteField f = Take(StraightFringePattern(100, 4, 5.0, 0, 255, 0.5, 0.0, 0), 100, 4);
  ASSERT_TRUE(f.IsOk());
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(f[y][0], 255);
    EXPECT_EQ(f[y][5], 127);  // a quarter period: 127.5 truncated
    EXPECT_EQ(f[y][10], 0);
    EXPECT_EQ(f[y][20], 255);
  }
}

TEST(FringePatterns, StraightFringesFollowTheFormula) {
  const struct {
    int width, height, direction;
    double fringes;
    int Imin, Imax;
    double visibility, phiShift;
  } cases[] = {
      {37, 5, 0, 3.7, 20, 230, 0.3, 33.0},    // vertical
      {6, 41, 1, 2.25, 12, 200, 0.3, -71.5},  // horizontal
      {50, 3, 0, 4.0, 50, 0, 0.5, 10.0},      // Imax 0: from the visibility
      {3, 64, 1, 1.5, 80, 0, 0.8, 250.0},     // Imax 0, values above 255 wrap
      {19, 7, 0, 0.0, 0, 255, 0.5, 90.0},     // no fringes: one grey level
  };
  for (const auto& c : cases) {
    ByteField f =
        Take(StraightFringePattern(c.width, c.height, c.fringes, static_cast<unsigned char>(c.Imin),
                                   static_cast<unsigned char>(c.Imax), c.visibility, c.phiShift,
                                   c.direction),
             c.width, c.height);
    ASSERT_TRUE(f.IsOk());
    const Grey g = Mapping(c.Imin, c.Imax, c.visibility);
    const int n = c.direction == 0 ? c.width : c.height;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int t = c.direction == 0 ? x : y;
        ASSERT_EQ(f[y][x], StraightValue(t, n, c.fringes, g, c.phiShift))
            << "case width " << c.width << " at " << x << "," << y;
      }
  }
}

TEST(FringePatterns, VisibilityMappingWhenImaxIsZero) {
  // Imin 50, visibility 0.5: base 100, amplitude 50, so 50..150.
  ByteField f = Take(StraightFringePattern(40, 1, 1.0, 50, 0, 0.5, 0.0, 0), 40, 1);
  ASSERT_TRUE(f.IsOk());
  int lo = 255, hi = 0;
  for (int x = 0; x < 40; ++x) {
    lo = std::min<int>(lo, f[0][x]);
    hi = std::max<int>(hi, f[0][x]);
  }
  EXPECT_EQ(lo, 50);   // cos = -1 at x = 20
  EXPECT_EQ(hi, 150);  // cos = 1 at x = 0
  // (max - min) / (max + min) is the visibility.
  EXPECT_DOUBLE_EQ((hi - lo) / double(hi + lo), 0.5);

  // Imin 200, visibility 0.5: the maximum 600 is stored as its low 8 bits.
  ByteField wrapped = Take(StraightFringePattern(4, 1, 1.0, 200, 0, 0.5, 0.0, 0), 4, 1);
  ASSERT_TRUE(wrapped.IsOk());
  EXPECT_EQ(wrapped[0][0], 600 & 0xFF);
}

TEST(FringePatterns, CircularFringesFollowTheFormulaAndAreSymmetric) {
  const struct {
    int width, height;
    double fringes;
    int Imin, Imax;
    double visibility, phiShift;
  } cases[] = {
      {9, 7, 2.5, 10, 240, 0.5, 0.0}, {8, 6, 3.3, 0, 255, 0.5, 47.0},
      {1, 5, 2.0, 30, 220, 0.5, 0.0}, {6, 1, 1.0, 30, 220, 0.5, 120.0},
      {13, 13, 4.0, 40, 0, 0.6, 0.0}, {2, 2, 1.0, 0, 255, 0.5, 0.0},
  };
  for (const auto& c : cases) {
    ByteField f =
        Take(CircularFringePattern(c.width, c.height, c.fringes, static_cast<unsigned char>(c.Imin),
                                   static_cast<unsigned char>(c.Imax), c.visibility, c.phiShift),
             c.width, c.height);
    ASSERT_TRUE(f.IsOk());
    const Grey g = Mapping(c.Imin, c.Imax, c.visibility);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        ASSERT_EQ(f[y][x], CircularValue(x, y, c.width, c.height, c.fringes, g, c.phiShift))
            << c.width << "x" << c.height << " at " << x << "," << y;
        ASSERT_EQ(f[y][x], f[c.height - 1 - y][x]);
        ASSERT_EQ(f[y][x], f[y][c.width - 1 - x]);
      }
  }
  // An odd-sized image has its extreme at the centre: trunc(mean + 0.5 + amplitude).
  ByteField odd = Take(CircularFringePattern(9, 7, 2.5, 10, 240, 0.5, 0.0), 9, 7);
  EXPECT_EQ(odd[3][4], 240);
}

TEST(FringePatterns, SinglePixelCircularPatternHoldsTheCentreValue) {
  // The distance to the corner is 0, so the phase is the phase shift alone.
  const struct {
    double phiShift;
    int value;
  } cases[] = {{0.0, 255}, {90.0, 128}, {180.0, 0}};
  for (const auto& c : cases) {
    ByteField f = Take(CircularFringePattern(1, 1, 3.0, 0, 255, 0.5, c.phiShift), 1, 1);
    ASSERT_TRUE(f.IsOk());
    EXPECT_EQ(f[0][0], c.value) << c.phiShift;
  }
}

TEST(FringePatterns, ParametersWithoutFiniteGreyValuesAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(StraightFringePattern(8, 8, 1.0, 50, 0, 1.0, 0.0, 0), nullptr);  // base infinite
  EXPECT_EQ(StraightFringePattern(8, 8, 1.0, 0, 0, 1.0, 0.0, 0), nullptr);   // base 0 / 0
  EXPECT_EQ(CircularFringePattern(8, 8, 1.0, 50, 0, 1.0, 0.0), nullptr);
  EXPECT_EQ(StraightFringePattern(8, 8, 1e308, 0, 255, 0.5, 0.0, 0), nullptr);
  EXPECT_EQ(StraightFringePattern(8, 8, nan, 0, 255, 0.5, 0.0, 1), nullptr);
  EXPECT_EQ(CircularFringePattern(8, 8, 1.0, 0, 255, 0.5, inf), nullptr);
  EXPECT_EQ(StraightFringePattern(0, 8, 1.0, 0, 255, 0.5, 0.0, 0), nullptr);
  EXPECT_EQ(CircularFringePattern(30001, 1, 1.0, 0, 255, 0.5, 0.0), nullptr);
  // Visibility is not used when Imax is given.
  unsigned char** rows = StraightFringePattern(2, 2, 1.0, 0, 255, nan, 0.0, 0);
  EXPECT_NE(rows, nullptr);
  tFreeMatrix(rows);

  // A visibility just below 1 gives huge but finite values: low 8 bits.
  const double v = std::nextafter(1.0, 0.0);
  ByteField f = Take(StraightFringePattern(5, 1, 1.0, 254, 0, v, 0.0, 0), 5, 1);
  ASSERT_TRUE(f.IsOk());
  const Grey g = Mapping(254, 0, v);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(f[0][x], StraightValue(x, 5, 1.0, g, 0.0)) << x;
}

TEST(FringePatterns, OtherDirectionsLeaveTheMatrixZero) {
  ByteField f = Take(StraightFringePattern(4, 3, 1.0, 10, 200, 0.5, 0.0, 2), 4, 3);
  ASSERT_TRUE(f.IsOk());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f[y][x], 0);
}

TEST(SimulatedInterferogram, PicksThePatternByShape) {
  for (int shape = 0; shape < 3; ++shape) {
    ByteField f = ByteField::SimulatedInterferogram(12, 9, 2.5, 20, 220, 0.5, 15.0, shape);
    ASSERT_TRUE(f.IsOk()) << shape;
    ByteField expected =
        shape == 2 ? Take(CircularFringePattern(12, 9, 2.5, 20, 220, 0.5, 15.0), 12, 9)
                   : Take(StraightFringePattern(12, 9, 2.5, 20, 220, 0.5, 15.0, shape), 12, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(f[y][x], expected[y][x]) << shape;
  }
}

TEST(SimulatedInterferogram, RefusesBadParameters) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    int width, height;
    double fringes, visibility, phiShift;
    int shape;
  } cases[] = {
      {0, 5, 1, 0.5, 0, 0},   {5, -1, 1, 0.5, 0, 1}, {5, 5, nan, 0.5, 0, 0}, {5, 5, 1, inf, 0, 2},
      {5, 5, 1, 0.5, nan, 1}, {5, 5, 1, 0.5, 0, 3},  {5, 5, 1, 0.5, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(ByteField::SimulatedInterferogram(c.width, c.height, c.fringes, 0, 255,
                                                   c.visibility, c.phiShift, c.shape)
                     .IsOk());
  EXPECT_EQ(headless::ProtocolText(), "");
  // A side beyond 30000 is refused before anything is allocated, with the
  // dimension line.
  EXPECT_FALSE(ByteField::SimulatedInterferogram(30001, 30001, 1, 0, 255, 0.5, 0, 0).IsOk());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 30001, height = 30001");
}

TEST(RandomNoise, AbsoluteNoiseHasTheExpectedMeanAndSpread) {
  // Flat 128, density 1, amplitude A: each pixel is floor(128.5 + n) with n
  // uniform in [-A, A), a uniform integer over 2A values: mean 128,
  // variance ((2A)^2 - 1) / 12.
  const int w = 256, h = 256;
  const double A = 20.0;
  ByteField f = Filled(w, h, 128);
  ASSERT_TRUE(f.AddNoise(1.0, A, true));
  double sum = 0, sum2 = 0;
  int lo = 255, hi = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      sum += f[y][x];
      sum2 += double(f[y][x]) * f[y][x];
      lo = std::min<int>(lo, f[y][x]);
      hi = std::max<int>(hi, f[y][x]);
    }
  const double n = double(w) * h;
  const double mean = sum / n;
  const double sd = std::sqrt(sum2 / n - mean * mean);
  const double expectedSd = std::sqrt((4 * A * A - 1) / 12);  // 11.54
  EXPECT_NEAR(mean, 128.0, 0.3);                              // standard error 0.045
  EXPECT_NEAR(sd, expectedSd, 0.25);                          // standard error about 0.03
  EXPECT_EQ(lo, 108);
  EXPECT_EQ(hi, 148);
}

TEST(RandomNoise, DensityIsTheShareOfTouchedPixels) {
  // Amplitude 100 changes a touched pixel unless |n| < 0.5 (1 in 200).
  const int w = 256, h = 256;
  ByteField f = Filled(w, h, 128);
  ASSERT_TRUE(f.AddNoise(0.25, 100.0, true));
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) changed += f[y][x] != 128;
  EXPECT_NEAR(changed / double(w * h), 0.25 * 0.995, 0.01);  // standard error 0.0017
}

TEST(RandomNoise, RelativeNoiseScalesWithThePixelAndClamps) {
  const int w = 64, h = 64;
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = (x + y) % 2 ? 200 : 0;
  ASSERT_TRUE(f.AddNoise(1.0, 0.5, false));
  int at255 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if ((x + y) % 2 == 0) {
        ASSERT_EQ(f[y][x], 0);  // black stays black
      } else {
        ASSERT_GE(f[y][x], 100);  // 200 +- 100, clamped at 255
        at255 += f[y][x] == 255;
      }
    }
  // 200 * (1 + 0.5 * u), u uniform in [-1, 1): at least 254.5 for u >= 0.545.
  EXPECT_NEAR(at255 / (w * h / 2.0), 0.2275, 0.05);

  // Absolute noise near white clamps at 255 and never wraps.
  ByteField bright = Filled(32, 32, 250);
  ASSERT_TRUE(bright.AddNoise(1.0, 100.0, true));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_GE(bright[y][x], 150);
}

TEST(RandomNoise, BadParametersAreRefusedAndChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double density, amplitude;
    bool absolute;
  } cases[] = {
      {0.0, 1, true},   {1.5, 1, true},   {-0.1, 1, true},   {nan, 1, true}, {0.5, -1, true},
      {0.5, inf, true}, {0.5, nan, true}, {0.5, 1.5, false}, {inf, 1, true},
  };
  for (const auto& c : cases) {
    ByteField f = Filled(8, 8, 100);
    EXPECT_FALSE(f.AddNoise(c.density, c.amplitude, c.absolute)) << c.density << " " << c.amplitude;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(f[y][x], 100);
  }
  EXPECT_FALSE(ByteField().AddNoise(0.5, 1, true));
  // The kernel refuses infinite amplitudes itself.
  ByteField f = Filled(4, 4, 100);
  EXPECT_EQ(AddRandomNoise(f.Rows(), 4, 4, 1.0, inf, 1), -1);
  EXPECT_EQ(AddRandomNoise(nullptr, 4, 4, 1.0, 1.0, 1), -1);
  // A huge finite amplitude does not overflow; every pixel ends at 0 or 255.
  EXPECT_EQ(AddRandomNoise(f.Rows(), 4, 4, 1.0, 1.7e308, 1), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(f[y][x] == 0 || f[y][x] == 255);
}

}  // namespace
