/*
 * Tests FastAtan2 against std::atan2 in three ways. Random, full-range, near-breakpoint,
 * tiny-ratio and special arguments must stay within 2 ULP, with NaN and zero results matched
 * exactly. Fixed quadrant cases must equal the library bit for bit. FastAtan2Row must give the
 * scalar bits for every element at each tested length. Checker keeps the worst distance seen and
 * its arguments so the final expectation can report them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "data/MathConstants.h"
#include "phase/FastAtan2.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The distance in units in the last place: doubles mapped to an ordered
// unsigned scale (so +0 and -0 are one apart).
std::uint64_t Ordered(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  // Negative doubles have the sign bit set, so inverting every bit puts more negative values
  // lower. Positives get the top bit set so they sit above every negative. For example, -0.0
  // (0x8000000000000000) maps to 0x7fffffffffffffff and +0.0 maps to 0x8000000000000000, one
  // apart.
  return (b >> 63) ? ~b : (b | 0x8000000000000000ull);
}
std::uint64_t UlpDistance(double a, double b) {
  const std::uint64_t ua = Ordered(a), ub = Ordered(b);
  // The larger value minus the smaller keeps the unsigned subtraction from wrapping.
  return ua > ub ? ua - ub : ub - ua;
}

struct Checker {
  std::uint64_t worst = 0;
  double worstY = 0, worstX = 0;
  long count = 0;
  void Check(double y, double x) {
    ++count;
    const double fast = FastAtan2(y, x);
    const double library = std::atan2(y, x);
    // A NaN result only has to be matched as NaN; a distance between NaN bit patterns would mean
    // nothing.
    if (std::isnan(library)) {
      EXPECT_TRUE(std::isnan(fast)) << y << " " << x;
      return;
    }
    // A zero result needs an exact sign check because +0 and -0 are only one unit apart and would
    // pass the 2-ULP bound unchecked.
    if (library == 0.0) {  // the sign of a zero result is part of atan2's answer
      EXPECT_EQ(fast, 0.0) << y << " " << x;
      EXPECT_EQ(std::signbit(fast), std::signbit(library)) << y << " " << x;
      return;
    }
    const std::uint64_t d = UlpDistance(fast, library);
    if (d > worst) {
      worst = d;
      worstY = y;
      worstX = x;
    }
  }
  // Negating either argument and swapping y with x reaches every sign combination of both orders
  // from one pair.
  void CheckAllQuadrants(double y, double x) {
    Check(y, x);
    Check(-y, x);
    Check(y, -x);
    Check(-y, -x);
    Check(x, y);
    Check(-x, y);
    Check(x, -y);
    Check(-x, -y);
  }
};

std::vector<double> SpecialValues() {
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          DBL_MIN,
          -DBL_MIN,
          DBL_MAX,
          -DBL_MAX,
          DBL_TRUE_MIN,
          -DBL_TRUE_MIN,
          kInf,
          -kInf,
          kNaN,
          0x1p1021,
          0x1.0000000000001p1021,
          0x1p-1000,
          0x1.fffffffffffffp-1001,
          3.0,
          -7.5,
          1e-300,
          1e300};
}

TEST(FastAtan2, WithinTwoUlpOfTheLibraryOverManyArguments) {
  Checker c;
  // The fixed seed makes any failing argument reproducible.
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-1074, 1023);

  for (int i = 0; i < 400000; ++i) c.Check(unit(random), unit(random));
  // Magnitudes over the whole range, so ratios from 2^-2100 to 2^2100.
  for (int i = 0; i < 200000; ++i)
    c.Check(std::ldexp(unit(random), exponent(random)), std::ldexp(unit(random), exponent(random)));
  // Quadrant edges and the breakpoints of the reduction: ratios 3/16, 3/8,
  // 11/16 and 1 (the diagonals), each slightly below, at and above.
  const double edges[] = {0.1875, 0.375, 0.6875, 1.0};
  for (int i = 0; i < 20000; ++i) {
    // Halving the exponent keeps x * r and the nudged ratios finite and away from the subnormal
    // range.
    const double x = std::ldexp(std::fabs(unit(random)) + 0.5, exponent(random) / 2);
    for (double r : edges) {
      // Steps of DBL_EPSILON move the ratio a few units below, onto and above each breakpoint.
      for (int ulps = -3; ulps <= 3; ++ulps)
        c.CheckAllQuadrants(x * r * (1.0 + ulps * DBL_EPSILON), x);
      c.CheckAllQuadrants(x * r * (1.0 + unit(random) * 1e-9), x);
    }
  }
  // Tiny and huge ratios, down to results that underflow.
  for (int k = 0; k <= 1100; k += 1) {
    const double x = 1.0 + std::fabs(unit(random));
    c.CheckAllQuadrants(std::ldexp(x * 0.7, -k), x);
    // k is capped at 1023 so ldexp(x, k) stays finite; since x < 2, x * 2^1023 < 2^1024.
    c.CheckAllQuadrants(std::ldexp(x, -k), std::ldexp(x, k > 1023 ? 1023 : k));
  }
  // Axes, signed zeros, infinities, NaN and the limits of the vector path.
  for (double y : SpecialValues())
    for (double x : SpecialValues()) c.Check(y, x);

  // The worst distance over every checked call must be at most 2 units.
  EXPECT_LE(c.worst, 2u) << "at y = " << c.worstY << ", x = " << c.worstX;
  RecordProperty("worst_ulp", static_cast<int>(c.worst));
}

TEST(FastAtan2, ExactAnswersOfTheQuadrantRules) {
  struct Case {
    double y, x, expected;
  } cases[] = {
      {0.0, 0.0, 0.0},       {-0.0, 0.0, -0.0},      {0.0, -0.0, kPi},
      {-0.0, -0.0, -kPi},    {0.0, -3.0, kPi},       {-0.0, -3.0, -kPi},
      {2.0, 0.0, kPi / 2},   {-2.0, -0.0, -kPi / 2}, {1.0, 1.0, kPi / 4},
      {-5.0, 5.0, -kPi / 4}, {kInf, kInf, kPi / 4},  {-kInf, 1.0, -kPi / 2},
      {1.0, -kInf, kPi},     {-1.0, kInf, -0.0},     {1e-300, 1e10, 1e-300 / 1e10},
  };
  for (const Case& c : cases) {
    const double fast = FastAtan2(c.y, c.x);
    EXPECT_EQ(fast, c.expected) << c.y << " " << c.x;
    EXPECT_EQ(std::signbit(fast), std::signbit(c.expected)) << c.y << " " << c.x;
    // Each case must also agree exactly with the library, not only with the listed value.
    EXPECT_EQ(fast, std::atan2(c.y, c.x)) << c.y << " " << c.x;
  }
  // These corners are compared only with the library, without a listed constant.
  EXPECT_EQ(FastAtan2(kInf, -kInf), std::atan2(kInf, -kInf));
  EXPECT_EQ(FastAtan2(-kInf, -kInf), std::atan2(-kInf, -kInf));
  EXPECT_TRUE(std::isnan(FastAtan2(kNaN, 1.0)));
  EXPECT_TRUE(std::isnan(FastAtan2(1.0, kNaN)));
  EXPECT_TRUE(std::isnan(FastAtan2(kInf, kNaN)));
}

TEST(FastAtan2, RowGivesTheScalarBitsForEveryLength) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-300.0, 300.0);
  std::vector<double> y, x;
  // All 441 pairs of special values come first, so every row length below starts with them.
  for (double a : SpecialValues())
    for (double b : SpecialValues()) {
      y.push_back(a);
      x.push_back(b);
    }
  while (y.size() < 2000) {
    y.push_back(std::round(unit(random)));
    x.push_back(unit(random));
  }
  // The lengths include 0, small odd counts and values straddling 256.
  for (int n : {0, 1, 3, 8, 17, 255, 256, 257, 2000}) {
    // The extra element starts at 42 so any write past n shows up.
    std::vector<double> out(static_cast<std::size_t>(n) + 1, 42.0);
    FastAtan2Row(y.data(), x.data(), out.data(), n);
    for (int i = 0; i < n; ++i) {
      const double expected = FastAtan2(y[i], x[i]);
      if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(out[i]));
      else
        EXPECT_EQ(UlpDistance(out[i], expected), 0u) << "n = " << n << ", i = " << i;
    }
    EXPECT_EQ(out[static_cast<std::size_t>(n)], 42.0);  // nothing beyond n is written
  }
}

}  // namespace
