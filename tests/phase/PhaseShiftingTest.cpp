#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/FastAtan2.h"
#include "phase/PhaseFixtures.h"
#include "phase/PhaseShifting.h"
#include "support/FieldBuilders.h"

using fieldtest::ClearMask;
using fieldtest::MaskBit;
using phasefixtures::AngleBetween;

namespace {
const double kSqrt3 = std::sqrt(3.0);

// A method as the tests see it: frame k (1-based) has the phase
// psi + (k - reference) * step, and the method gives psi + offset. For the
// linear formulas, u and v are the coefficients of the numerator and the
// denominator, used to bound the effect of the frames' rounding.
struct MethodCase {
  PhaseShiftMethod code;
  int frames;
  double step;
  double reference;
  double offset;
  std::vector<double> u, v;
};

std::vector<MethodCase> Methods() {
  const double r = kSqrt3;
  return {
      {kPhaseThreeFrame90, 3, kPi / 2, 1, -kPi / 4, {0, -1, 1}, {1, -1, 0}},
      {kPhaseThreeFrame120, 3, 2 * kPi / 3, 1, 0, {0, -r, r}, {2, -1, -1}},
      {kPhaseFourFrame, 4, kPi / 2, 1, 0, {0, -1, 0, 1}, {1, 0, -1, 0}},
      {kPhaseFourPlusOneFrame, 5, kPi / 2, 3, 0, {0, 2, 0, -2, 0}, {-1, 0, 2, 0, -1}},
      {kPhaseSixPlusOneFrame,
       7,
       kPi / 3,
       4,
       0,
       {-1 / r, r, r, 0, -r, -r, 1 / r},
       {-1, -1, 1, 2, 1, -1, -1}},
      {kPhaseSixFrameNonlinearity,
       6,
       kPi / 3,
       3.5,
       0,
       {-5 * r, 6 * r, 17 * r, -17 * r, -6 * r, 5 * r},
       {1, -26, 25, 25, -26, 1}},
      {kPhaseCarre, 4, 1.3, 2.5, kPi, {}, {}},  // any constant step
  };
}

// Each method's phase formula, I[1]..I[7] the frame values:
// numerator, denominator, modulation m, frame sum S, the weight k of the
// visibility k*m/S and whether it must exceed the threshold strictly.
struct Terms {
  double yn, xn, m, s, k;
  bool strict;
};

Terms Formula(PhaseShiftMethod method, const double* I) {
  const double r = kSqrt3;
  Terms t{};
  t.strict = false;
  switch (method) {
    case kPhaseThreeFrame90:
      t.yn = I[3] - I[2];
      t.xn = I[1] - I[2];
      t.m = std::sqrt(2 * ((I[1] - I[2]) * (I[1] - I[2]) + (I[3] - I[2]) * (I[3] - I[2])));
      t.s = I[1] + I[3];
      t.k = 1;
      break;
    case kPhaseThreeFrame120:
      t.yn = r * (I[3] - I[2]);
      t.xn = 2 * I[1] - I[2] - I[3];
      t.m = (2.0 / 3.0) * std::sqrt(t.xn * t.xn + t.yn * t.yn);
      t.s = I[1] + I[2] + I[3];
      t.k = 1.5;
      break;
    case kPhaseFourFrame:
      t.yn = I[4] - I[2];
      t.xn = I[1] - I[3];
      t.m = std::sqrt(t.xn * t.xn + t.yn * t.yn);
      t.s = I[1] + I[2] + I[3] + I[4];
      t.k = 2;
      break;
    case kPhaseFourPlusOneFrame:
      t.yn = 2 * (I[2] - I[4]);
      t.xn = 2 * I[3] - I[1] - I[5];
      t.m = 0.5 * std::sqrt(t.xn * t.xn + t.yn * t.yn);
      t.s = I[1] + I[2] + 2 * I[3] + I[4] + I[5];
      t.k = 3;
      break;
    case kPhaseSixPlusOneFrame:
      t.yn = (I[7] - I[1]) / r + r * (I[2] + I[3] - I[5] - I[6]);
      t.xn = -I[1] - I[2] + I[3] + 2 * I[4] + I[5] - I[6] - I[7];
      t.m = std::sqrt((t.xn * t.xn + t.yn * t.yn) / 3);
      t.s = I[1] + I[2] + I[3] + 2 * I[4] + I[5] + I[6] + I[7];
      t.k = 4;
      t.strict = true;
      break;
    case kPhaseSixFrameNonlinearity:
      t.yn = r * (6 * (I[2] - I[5]) + 17 * (I[3] - I[4]) - 5 * (I[1] - I[6]));
      t.xn = I[1] - 26 * I[2] + 25 * I[3] + 25 * I[4] - 26 * I[5] + I[6];
      t.m = 2 * std::sqrt((t.xn * t.xn + t.yn * t.yn) / 1728);
      t.s = I[1] + I[2] + I[3] + I[4] + I[5] + I[6];
      t.k = 3;
      break;
    case kPhaseCarre: {
      const double a = I[2] - I[3], b = I[1] - I[4], d = (I[2] + I[3]) - (I[1] + I[4]);
      t.m = std::sqrt(0.5 * ((a + b) * (a + b) + d * d));
      t.s = I[1] + I[2] + I[3] + I[4];
      t.k = 2;
      break;
    }
  }
  return t;
}

bool Valid(const Terms& t, double minVisibility, int minModulation) {
  const double v = t.k * t.m / t.s;
  const double threshold = minVisibility * 0.01;
  return t.m >= minModulation && t.s != 0 && (t.strict ? v > threshold : v >= threshold);
}

// Carre has no phase where both its root's argument and D vanish.
bool CarreHasNoPhase(const double* I) {
  const double a = I[2] - I[3], b = I[1] - I[4], d = (I[2] + I[3]) - (I[1] + I[4]);
  return (a + b) * (3 * a - b) == 0 && d == 0;
}

// The Carre phase: the textbook formula shifted by pi.
double CarreReference(const double* I) {
  const double a = I[2] - I[3], b = I[1] - I[4], d = (I[2] + I[3]) - (I[1] + I[4]);
  const double root = std::sqrt(std::fabs((a + b) * (3 * a - b)));
  return std::atan2(a > 0 ? -root : (a < 0 ? root : -0.0), -d);
}

// Frames of one method: a value function of (frame k, x, y) per pixel.
template <class Field>
std::vector<Field> MakeFrames(int count, int w, int h,
                              const std::function<double(int, int, int)>& value) {
  std::vector<Field> frames;
  for (int k = 1; k <= count; ++k) {
    Field f;
    f.Allocate(w, h, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f[y][x] = static_cast<decltype(f[0][0] + 0)>(value(k, x, y));
    frames.push_back(std::move(f));
  }
  return frames;
}

template <class Field>
void ValuesAt(const std::vector<Field>& frames, int x, int y, double* I) {
  for (std::size_t k = 0; k < frames.size(); ++k) I[k + 1] = frames[k][y][x];
}

// Frames a + b*cos(phase of frame k), rounded, over pixels whose psi covers
// (-pi, pi); the phase must come back to within what the rounding of the
// frames allows.
template <class Field>
void CheckRecoveredPhase(double a, double b, double carreTolerance) {
  const int w = 263, h = 4;  // more than one run per row; rows not byte-aligned
  const auto psi = [&](int x, int y) { return -kPi + 2 * kPi * (y * w + x + 0.5) / (w * h); };
  for (const MethodCase& mc : Methods()) {
    SCOPED_TRACE(mc.code);
    const auto exact = [&](int k, int x, int y) {
      return a + b * std::cos(psi(x, y) + (k - mc.reference) * mc.step);
    };
    std::vector<Field> frames = MakeFrames<Field>(
        mc.frames, w, h, [&](int k, int x, int y) { return std::round(exact(k, x, y)); });
    ByteArray mask = ClearMask(w, h);
    DoubleField phase =
        PhaseShifting(mc.code, frames.data(), mask, false, InvalidValuePositive, 0.0, 0);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_EQ(phase.Kind(), 0x1048u);
    ASSERT_EQ(phase.Width(), w);
    ASSERT_EQ(phase.Height(), h);
    double worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // On these frames, too, the stored phase is the method's arc tangent.
        double I[8];
        ValuesAt(frames, x, y, I);
        if (mc.u.empty()) {
          EXPECT_NEAR(phase[y][x], CarreReference(I), 4e-15);
        } else {
          const Terms t = Formula(mc.code, I);
          EXPECT_EQ(phase[y][x], FastAtan2(t.yn, t.xn));
        }
        const double expected = psi(x, y) + mc.offset;
        double tolerance;
        if (mc.u.empty()) {
          if (std::fabs(std::sin(psi(x, y))) < 0.3) continue;  // Carre's root is steep near 0
          tolerance = carreTolerance;
        } else {
          // The rounding moves numerator and denominator by at most half
          // the sum of their coefficients' magnitudes.
          double yn = 0, xn = 0, du = 0, dv = 0;
          for (int k = 0; k < mc.frames; ++k) {
            yn += mc.u[k] * exact(k + 1, x, y);
            xn += mc.v[k] * exact(k + 1, x, y);
            du += 0.5 * std::fabs(mc.u[k]);
            dv += 0.5 * std::fabs(mc.v[k]);
          }
          tolerance = 1.05 * std::hypot(du, dv) / std::hypot(yn, xn) + 1e-13;
        }
        const double error = AngleBetween(phase[y][x], expected);
        EXPECT_LE(error, tolerance) << "x = " << x << ", y = " << y;
        worst = std::max(worst, error);
      }
    EXPECT_GT(worst, 0.0);  // the frames were rounded: the test is not vacuous
  }
}

TEST(PhaseShifting, IntegerFramesOfLargeAmplitudeGiveThePhaseToTheirRounding) {
  // Frames up to 1.9e9: sums like 26 * I2 need more than 32 bits.
  CheckRecoveredPhase<IntField>(1.0e9, 0.9e9, 1e-8);
}

TEST(PhaseShifting, ByteFramesGiveThePhaseToTheirQuantisation) {
  CheckRecoveredPhase<ByteField>(128.0, 100.0, 0.02);
}

// Every pixel of random frames: the stored phase is FastAtan2 of the
// formula's numerator and denominator, bit for bit, and the mask bit is the
// modulation test, both evaluated here from the tables.
template <class Field>
void CheckFormulaBits(double low, double high, double minVisibility, int minModulation) {
  const int w = 37, h = 9;
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> value(low, high);
  for (const MethodCase& mc : Methods()) {
    SCOPED_TRACE(mc.code);
    std::vector<Field> frames = MakeFrames<Field>(
        mc.frames, w, h, [&](int, int, int) { return std::floor(value(random)); });
    ByteArray mask = ClearMask(w, h);
    DoubleField phase = PhaseShifting(mc.code, frames.data(), mask, false, InvalidValuePositive,
                                      minVisibility, minModulation);
    ASSERT_TRUE(phase.IsOk());
    int valid = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double I[8];
        ValuesAt(frames, x, y, I);
        const Terms t = Formula(mc.code, I);
        const bool noPhase = mc.code == kPhaseCarre && CarreHasNoPhase(I);
        if (noPhase)
          EXPECT_GT(IsNaN(phase[y][x]), 0);
        else if (mc.code == kPhaseCarre)
          EXPECT_NEAR(phase[y][x], CarreReference(I), 4e-15);
        else
          EXPECT_EQ(phase[y][x], FastAtan2(t.yn, t.xn)) << "x = " << x << ", y = " << y;
        const bool expectValid = Valid(t, minVisibility, minModulation) && !noPhase;
        EXPECT_EQ(MaskBit(mask, w, x, y), !expectValid) << "x = " << x << ", y = " << y;
        valid += expectValid;
      }
    // The thresholds split the pixels, so both outcomes are checked.
    EXPECT_GT(valid, 0);
    EXPECT_LT(valid, w * h);
  }
}

TEST(PhaseShifting, ByteFramesFollowTheFormulasExactly) {
  CheckFormulaBits<ByteField>(0, 256, 30.0, 90);
}

TEST(PhaseShifting, IntegerFramesFollowTheFormulasExactly) {
  // Values anywhere in the 32-bit range, negative sums included.
  CheckFormulaBits<IntField>(-2147483648.0, 2147483648.0, 40.0, 1500000000);
}

// 8-bit frames of the two methods whose numerator and denominator are
// differences of two frames: for every reachable frame sum S, pixels whose
// q = xn^2 + yn^2 are the three reachable values on either side of the
// first q that passes the modulation test, found here from the formula.
// Thresholds at, between and beyond the reachable modulations and
// visibilities, absurd ones included; every pixel must get the formula's
// phase and mask bit.
TEST(PhaseShifting, ByteFramesWhereTheModulationTestTurns) {
  struct Pair {
    int q, xn, yn;
  };
  std::vector<Pair> pairs;
  for (int yn = -255; yn <= 255; ++yn)
    for (int xn = -255; xn <= 255; ++xn) pairs.push_back({xn * xn + yn * yn, xn, yn});
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.q < b.q; });
  std::vector<std::size_t> firstOfQ;  // index in pairs of each distinct q, ascending
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (i == 0 || pairs[i].q != pairs[i - 1].q) firstOfQ.push_back(i);

  // Frames with the given numerator, denominator and sum, when there are any.
  const auto framesFor = [](PhaseShiftMethod method, int xn, int yn, int s, int* I) {
    if ((s - xn - yn) % 2 != 0 || s - xn - yn < 0) return false;
    const int t = (s - xn - yn) / 2;
    if (method == kPhaseThreeFrame90) {  // xn = I1 - I2, yn = I3 - I2, S = I1 + I3
      if (t < std::max({0, -xn, -yn}) || t > 255 - std::max({0, xn, yn})) return false;
      I[0] = t + xn, I[1] = t, I[2] = t + yn;
      return true;
    }
    // xn = I1 - I3, yn = I4 - I2, S = I1 + ... + I4, with t = I2 + I3.
    const int aLow = std::max(0, -xn), aHigh = 255 - std::max(0, xn);
    const int bLow = std::max(0, -yn), bHigh = 255 - std::max(0, yn);
    const int a = std::min(aHigh, t - bLow), b = t - a;
    if (a < aLow || b > bHigh) return false;
    I[0] = a + xn, I[1] = b, I[2] = a, I[3] = b + yn;
    return true;
  };

  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const struct {
    double minVisibility;
    int minModulation;
  } thresholds[] = {{0, 0},     {30, 90},  {50, 10},    {10, 0},       {0, 17},  {33.3, 5},
                    {100, 0},   {70.7, 0}, {141.42, 0}, {141.4, 0},    {12.5, 100}, {1e-300, 0},
                    {1e-4, 1},  {-5, -3},  {0, 361},    {0, 400},      {1e6, 0}, {inf, 0},
                    {nan, 0},   {25, 2147483647}};
  for (PhaseShiftMethod method : {kPhaseFourFrame, kPhaseThreeFrame90}) {
    const int frameCount = method == kPhaseFourFrame ? 4 : 3;
    const int maxSum = 255 * (frameCount == 4 ? 4 : 2);
    for (const auto& c : thresholds) {
      SCOPED_TRACE(testing::Message() << method << ": " << c.minVisibility << "% "
                                      << c.minModulation);
      // The modulation test of q at sum S, as the formula evaluates it.
      const auto valid = [&](int q, int s) {
        Terms t{};
        t.k = method == kPhaseFourFrame ? 2 : 1;
        t.m = std::sqrt((method == kPhaseFourFrame ? 1.0 : 2.0) * q);
        t.s = s;
        return Valid(t, c.minVisibility, c.minModulation);
      };
      std::vector<std::vector<int>> pixels;
      for (int s = 0; s <= maxSum; ++s) {
        // The first distinct q that passes, by bisection (the test is monotone in q).
        std::size_t low = 0, high = firstOfQ.size();
        while (low < high) {
          const std::size_t middle = (low + high) / 2;
          if (valid(pairs[firstOfQ[middle]].q, s))
            high = middle;
          else
            low = middle + 1;
        }
        const std::size_t from = low >= 3 ? low - 3 : 0;
        const std::size_t to = std::min(firstOfQ.size(), low + 3);
        for (std::size_t d = from; d < to; ++d) {
          const std::size_t end = d + 1 < firstOfQ.size() ? firstOfQ[d + 1] : pairs.size();
          int added = 0;
          for (std::size_t i = firstOfQ[d]; i < end && added < 2; ++i) {
            int I[4];
            if (framesFor(method, pairs[i].xn, pairs[i].yn, s, I)) {
              pixels.push_back(std::vector<int>(I, I + frameCount));
              ++added;
            }
          }
        }
      }
      const int w = 256;
      const int h = static_cast<int>((pixels.size() + w - 1) / w);
      std::vector<ByteField> frames = MakeFrames<ByteField>(frameCount, w, h, [&](int k, int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        return i < pixels.size() ? static_cast<double>(pixels[i][k - 1]) : 0.0;
      });
      ByteArray mask = ClearMask(w, h);
      DoubleField phase = PhaseShifting(method, frames.data(), mask, false, InvalidValuePositive,
                                        c.minVisibility, c.minModulation);
      ASSERT_TRUE(phase.IsOk());
      int wrongPhase = 0, wrongBit = 0, validCount = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double I[8];
          ValuesAt(frames, x, y, I);
          const Terms t = Formula(method, I);
          const bool expectValid = Valid(t, c.minVisibility, c.minModulation);
          validCount += expectValid;
          if (phase[y][x] != FastAtan2(t.yn, t.xn) && ++wrongPhase == 1)
            ADD_FAILURE() << "phase at x = " << x << ", y = " << y;
          if (MaskBit(mask, w, x, y) == expectValid && ++wrongBit == 1)
            ADD_FAILURE() << "mask bit at x = " << x << ", y = " << y << ", q = "
                          << t.xn * t.xn + t.yn * t.yn << ", S = " << t.s;
        }
      EXPECT_EQ(wrongPhase, 0);
      EXPECT_EQ(wrongBit, 0);
      // Where the test turns, the pixels lie on both sides of it.
      if (c.minModulation == 90 || c.minVisibility == 50) {
        EXPECT_GT(validCount, 0);
        EXPECT_LT(validCount, w * h);
      }
    }
  }
}

TEST(PhaseShifting, ModulationThresholdsAreInclusive) {
  // I = (12, 7, 6, 15): numerator 8, denominator 6, m = 10, S = 40, so the
  // visibility 2 * 10 / 40 is exactly 0.5.
  ASSERT_EQ(50 * 0.01, 0.5);
  const double values[] = {12, 7, 6, 15};
  std::vector<ByteField> frames =
      MakeFrames<ByteField>(4, 1, 1, [&](int k, int, int) { return values[k - 1]; });
  struct Case {
    double minVisibility;
    int minModulation;
    bool valid;
  } cases[] = {{50.0, 10, true}, {50.0, 11, false}, {50.000001, 10, false}, {49.9, 0, true}};
  for (const Case& c : cases) {
    ByteArray mask = ClearMask(1, 1);
    DoubleField phase = PhaseShifting(kPhaseFourFrame, frames.data(), mask, false, 0.0,
                                      c.minVisibility, c.minModulation);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_EQ(phase[0][0], FastAtan2(8.0, 6.0));
    EXPECT_EQ(MaskBit(mask, 1, 0, 0), !c.valid) << c.minVisibility << " " << c.minModulation;
  }
}

TEST(PhaseShifting, FlatAndBlackPixels) {
  for (const MethodCase& mc : Methods()) {
    SCOPED_TRACE(mc.code);
    // Equal frames have no modulation: with a minimum of 1 every pixel is
    // added; the phase is atan2(0, 0) = 0, except in Carre, where the pixel
    // has no phase at all.
    std::vector<ByteField> flat =
        MakeFrames<ByteField>(mc.frames, 3, 2, [](int, int, int) { return 77.0; });
    ByteArray mask = ClearMask(3, 2);
    DoubleField phase = PhaseShifting(mc.code, flat.data(), mask, false, -5.0, 0.0, 1);
    ASSERT_TRUE(phase.IsOk());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(MaskBit(mask, 3, x, y));
        EXPECT_EQ(phase[y][x], mc.code == kPhaseCarre ? -5.0 : 0.0);
      }
    // With both thresholds 0 a pixel without modulation passes, except in
    // 6+1, whose visibility must exceed the threshold, and in Carre, which
    // has no phase for it.
    mask = ClearMask(3, 2);
    phase = PhaseShifting(mc.code, flat.data(), mask, false, -5.0, 0.0, 0);
    const bool invalid = mc.code == kPhaseSixPlusOneFrame || mc.code == kPhaseCarre;
    EXPECT_EQ(MaskBit(mask, 3, 2, 1), invalid);
    // A pixel whose frames are all 0 has S = 0: invalid whatever the thresholds.
    std::vector<ByteField> black = MakeFrames<ByteField>(mc.frames, 3, 2, [](int k, int x, int y) {
      return x == 1 && y == 1 ? 0.0 : 50.0 + 40 * k;
    });
    mask = ClearMask(3, 2);
    phase = PhaseShifting(mc.code, black.data(), mask, false, -5.0, 0.0, 0);
    EXPECT_TRUE(MaskBit(mask, 3, 1, 1));
  }
}

TEST(PhaseShifting, MaskInUseAndNotInUse) {
  const int w = 301, h = 3;  // runs of several bytes and an unaligned tail per row
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const MethodCase& mc : Methods()) {
    SCOPED_TRACE(mc.code);
    std::vector<ByteField> frames = MakeFrames<ByteField>(
        mc.frames, w, h, [&](int, int, int) { return static_cast<double>(byte(random)); });
    ByteArray before = ClearMask(w, h);
    for (int i = 0; i < before.Length(); ++i) before[i] = static_cast<unsigned char>(byte(random));
    const double minVisibility = 20.0;
    const int minModulation = 60;
    for (bool useMask : {true, false}) {
      ByteArray mask = before.Copy();
      DoubleField phase = PhaseShifting(mc.code, frames.data(), mask, useMask, InvalidValuePositive,
                                        minVisibility, minModulation);
      ASSERT_TRUE(phase.IsOk());
      int masked = 0, added = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double I[8];
          ValuesAt(frames, x, y, I);
          const Terms t = Formula(mc.code, I);
          const bool wasSet = MaskBit(before, w, x, y);
          if (useMask && wasSet) {  // the masked value, the bit kept, nothing else
            EXPECT_GT(IsNaN(phase[y][x]), 0);
            EXPECT_TRUE(MaskBit(mask, w, x, y));
            ++masked;
            continue;
          }
          if (mc.code != kPhaseCarre) {
            EXPECT_EQ(phase[y][x], FastAtan2(t.yn, t.xn));
          }
          const bool invalid = !Valid(t, minVisibility, minModulation) ||
                               (mc.code == kPhaseCarre && CarreHasNoPhase(I));
          // Bits already set stay set; invalid pixels are added.
          EXPECT_EQ(MaskBit(mask, w, x, y), wasSet || invalid) << x << " " << y;
          added += invalid && !wasSet;
        }
      EXPECT_EQ(masked > 0, useMask);
      EXPECT_GT(added, 0);
    }
  }
}

TEST(PhaseShifting, CarreQuadrantRule) {
  unsigned char bits[2] = {0, 0};
  // No phase: the bit is set and the masked value returned.
  EXPECT_EQ(CarreStepPhase(0, 0, 0, 0, 9, bits, 123.0), 123.0);
  EXPECT_EQ(bits[1], 2);
  EXPECT_EQ(CarreStepPhase(0, 1e-60, 1e-60, 1e-101, 0, bits, 123.0), 123.0);
  EXPECT_EQ(bits[0], 1);
  bits[0] = bits[1] = 0;
  struct Case {
    double a, b, d, expected;
  } cases[] = {
      {1, 0, 0, -kPi / 2}, {-1, 0, 0, kPi / 2},                   // d = 0
      {0, 2, -5, 0},       {0, 2, 5, -kPi},     {0, 2, 0, -kPi},  // a = 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CarreStepPhase(c.a, c.a + c.b, 3 * c.a - c.b, c.d, 0, bits, 123.0), c.expected)
        << c.a << " " << c.d;
  // The four quadrants: atan2(-sign(a) * sqrt|P|, -d).
  for (double a : {0.75, -0.75})
    for (double d : {2.0, -2.0})
      for (double b : {0.5, -3.0, 7.0}) {
        const double p = (a + b) * (3 * a - b);
        const double expected =
            std::atan2(a > 0 ? -std::sqrt(std::fabs(p)) : std::sqrt(std::fabs(p)), -d);
        EXPECT_NEAR(CarreStepPhase(a, a + b, 3 * a - b, d, 0, bits, 123.0), expected, 1e-15)
            << a << " " << b << " " << d;
      }
  EXPECT_EQ(bits[0], 0);

  // I2 = I3: D > 0 gives -pi, D < 0 gives 0.
  const double up[] = {10, 50, 50, 20}, down[] = {60, 20, 20, 70};
  for (const double* values : {up, down}) {
    std::vector<ByteField> frames =
        MakeFrames<ByteField>(4, 1, 1, [&](int k, int, int) { return values[k - 1]; });
    ByteArray mask = ClearMask(1, 1);
    DoubleField phase = PhaseShifting(kPhaseCarre, frames.data(), mask, false, 0.0, 0.0, 0);
    EXPECT_EQ(phase[0][0], values == up ? -kPi : 0.0);
  }
}

TEST(PhaseShifting, RefusesWhatItCannotCompute) {
  std::vector<ByteField> frames =
      MakeFrames<ByteField>(7, 5, 4, [](int k, int x, int y) { return 10.0 * k + x + y; });
  ByteArray mask = ClearMask(5, 4);
  mask[0] = 0x5A;
  const auto unchanged = [&] {
    EXPECT_EQ(mask.Length(), 3);
    EXPECT_EQ(mask[0], 0x5A);
    EXPECT_EQ(mask[1], 0);
  };
  // Unknown codes, the spatial codes included.
  for (PhaseShiftMethod code : {0, 8000, 8301, 8800, 8900, 8910}) {
    EXPECT_FALSE(PhaseShifting(code, frames.data(), mask, true, 0.0, 0.0, 1).IsOk()) << code;
    unchanged();
  }
  EXPECT_FALSE(
      PhaseShifting(kPhaseFourFrame, static_cast<ByteField*>(nullptr), mask, true, 0, 0, 1).IsOk());
  // A used frame of another size, or empty; an unused one does not matter.
  frames[2].Allocate(5, 3, true);
  EXPECT_FALSE(PhaseShifting(kPhaseFourFrame, frames.data(), mask, true, 0.0, 0.0, 1).IsOk());
  frames[2].Reset();
  EXPECT_FALSE(PhaseShifting(kPhaseThreeFrame90, frames.data(), mask, true, 0.0, 0.0, 1).IsOk());
  frames[2].Allocate(5, 4, true);
  frames[6].Reset();
  EXPECT_FALSE(PhaseShifting(kPhaseSixPlusOneFrame, frames.data(), mask, true, 0, 0, 1).IsOk());
  EXPECT_TRUE(
      PhaseShifting(kPhaseSixFrameNonlinearity, frames.data(), mask, false, 0, 0, 0).IsOk());
  mask[0] = 0x5A;
  mask[1] = mask[2] = 0;
  // A mask shorter than the frames' bit mask, or none.
  ByteArray shortMask(2, true);
  EXPECT_FALSE(PhaseShifting(kPhaseFourFrame, frames.data(), shortMask, true, 0, 0, 1).IsOk());
  EXPECT_EQ(shortMask[0], 0);
  ByteArray noMask;
  EXPECT_FALSE(PhaseShifting(kPhaseFourFrame, frames.data(), noMask, false, 0, 0, 1).IsOk());
  ByteArray longMask(10, true);
  EXPECT_TRUE(PhaseShifting(kPhaseFourFrame, frames.data(), longMask, true, 0, 0, 1).IsOk());
  unchanged();

  // The integer overload refuses the same way.
  std::vector<IntField> ints =
      MakeFrames<IntField>(4, 5, 4, [](int k, int x, int y) { return 10.0 * k + x + y; });
  ints[3].Allocate(4, 5, true);
  EXPECT_FALSE(PhaseShifting(kPhaseFourFrame, ints.data(), mask, true, 0.0, 0.0, 1).IsOk());
  EXPECT_FALSE(
      PhaseShifting(kPhaseCarre, static_cast<IntField*>(nullptr), mask, true, 0, 0, 1).IsOk());
  unchanged();

  // The kernels and the loop behind them check their arguments.
  unsigned char** rows = frames[0].Rows();
  double** matrix = tMatrix<double>(4, 5);
  const ByteFrameRows all[] = {rows, rows, rows, rows};
  EXPECT_FALSE(PhaseShiftInto(8800, all, mask.Data(), true, 0, 5, 4, 0, 1, matrix));
  EXPECT_FALSE(PhaseShiftInto(kPhaseFourFrame, all, nullptr, true, 0, 5, 4, 0, 1, matrix));
  EXPECT_FALSE(PhaseShiftInto(kPhaseFourFrame, all, mask.Data(), true, 0, 0, 4, 0, 1, matrix));
  EXPECT_FALSE(PhaseShiftInto(kPhaseFourFrame, all, mask.Data(), true, 0, 5, 4, 0, 1, nullptr));
  const ByteFrameRows gap[] = {rows, rows, nullptr, rows};
  EXPECT_FALSE(PhaseShiftInto(kPhaseFourFrame, gap, mask.Data(), true, 0, 5, 4, 0, 1, matrix));
  tFreeMatrix(matrix);
  unchanged();
  EXPECT_EQ(PhaseFourFrame(rows, rows, nullptr, rows, mask.Data(), true, 0, 5, 4, 0, 1), nullptr);
  EXPECT_EQ(PhaseFourFrame(rows, rows, rows, rows, nullptr, true, 0, 5, 4, 0, 1), nullptr);
  EXPECT_EQ(PhaseCarre(rows, rows, rows, rows, mask.Data(), true, 0, 5, 0, 0, 1), nullptr);
  unchanged();
}

// Each kernel computes its own method: the same matrix and mask as the
// dispatcher.
TEST(PhaseShifting, KernelsMatchTheDispatcher) {
  const int w = 11, h = 3;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<ByteField> bytes = MakeFrames<ByteField>(
      7, w, h, [&](int, int, int) { return static_cast<double>(byte(random)); });
  std::vector<IntField> ints =
      MakeFrames<IntField>(7, w, h, [&](int, int, int) { return 40000.0 * byte(random) - 5e6; });
  ByteFrameRows b[7];
  IntFrameRows n[7];
  for (int k = 0; k < 7; ++k) {
    b[k] = bytes[k].Rows();
    n[k] = ints[k].Rows();
  }
  using Kernel = std::function<double**(unsigned char*)>;
  const double vis = 15.0;
  const int mod = 40;
  struct Entry {
    PhaseShiftMethod code;
    Kernel byteKernel;
    Kernel intKernel;
  } entries[] = {
      {kPhaseThreeFrame90,
       [&](unsigned char* m) {
         return PhaseThreeFrame90(b[0], b[1], b[2], m, true, -1, w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseThreeFrame90(n[0], n[1], n[2], m, true, -1, w, h, vis, mod);
       }},
      {kPhaseThreeFrame120,
       [&](unsigned char* m) {
         return PhaseThreeFrame120(b[0], b[1], b[2], m, true, -1, w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseThreeFrame120(n[0], n[1], n[2], m, true, -1, w, h, vis, mod);
       }},
      {kPhaseFourFrame,
       [&](unsigned char* m) {
         return PhaseFourFrame(b[0], b[1], b[2], b[3], m, true, -1, w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseFourFrame(n[0], n[1], n[2], n[3], m, true, -1, w, h, vis, mod);
       }},
      {kPhaseFourPlusOneFrame,
       [&](unsigned char* m) {
         return PhaseFourPlusOneFrame(b[0], b[1], b[2], b[3], b[4], m, true, -1, w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseFourPlusOneFrame(n[0], n[1], n[2], n[3], n[4], m, true, -1, w, h, vis, mod);
       }},
      {kPhaseSixPlusOneFrame,
       [&](unsigned char* m) {
         return PhaseSixPlusOneFrame(b[0], b[1], b[2], b[3], b[4], b[5], b[6], m, true, -1, w, h,
                                     vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseSixPlusOneFrame(n[0], n[1], n[2], n[3], n[4], n[5], n[6], m, true, -1, w, h,
                                     vis, mod);
       }},
      {kPhaseCarre,
       [&](unsigned char* m) {
         return PhaseCarre(b[0], b[1], b[2], b[3], m, true, -1, w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseCarre(n[0], n[1], n[2], n[3], m, true, -1, w, h, vis, mod);
       }},
      {kPhaseSixFrameNonlinearity,
       [&](unsigned char* m) {
         return PhaseSixFrameNonlinearityCorrection(b[0], b[1], b[2], b[3], b[4], b[5], m, true, -1,
                                                    w, h, vis, mod);
       },
       [&](unsigned char* m) {
         return PhaseSixFrameNonlinearityCorrection(n[0], n[1], n[2], n[3], n[4], n[5], m, true, -1,
                                                    w, h, vis, mod);
       }},
  };
  ByteArray start = ClearMask(w, h);
  start[1] = 0x24;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.code);
    for (bool integer : {false, true}) {
      ByteArray expectedMask = start.Copy();
      DoubleField expected =
          integer ? PhaseShifting(e.code, ints.data(), expectedMask, true, -1, vis, mod)
                  : PhaseShifting(e.code, bytes.data(), expectedMask, true, -1, vis, mod);
      ByteArray mask = start.Copy();
      double** matrix = integer ? e.intKernel(mask.Data()) : e.byteKernel(mask.Data());
      ASSERT_NE(matrix, nullptr);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(matrix[y][x], expected[y][x]);
      for (int i = 0; i < mask.Length(); ++i) EXPECT_EQ(mask[i], expectedMask[i]);
      tFreeMatrix(matrix);
    }
  }
}

TEST(PhaseShifting, MethodTable) {
  const PhaseShiftMethodInfo* four = FindPhaseShiftMethod(8300);
  ASSERT_NE(four, nullptr);
  EXPECT_STREQ(four->menuLabel, "&Four Frame Technique");
  EXPECT_STREQ(four->helpText, "Phase mod. 2pi from 4 Images with pi/2 Phase Shift");
  EXPECT_STREQ(FindPhaseShiftMethod(8910)->menuLabel, "Spatial &Phase Shifting 90°");
  EXPECT_EQ(FindPhaseShiftMethod(8800), nullptr);
  const int frames[][2] = {{8100, 3}, {8200, 3}, {8300, 4}, {8400, 5}, {8500, 7},
                           {8600, 4}, {8700, 6}, {8900, 0}, {8910, 0}, {8810, 0}};
  for (const auto& f : frames) EXPECT_EQ(TemporalPhaseShiftFrames(f[0]), f[1]) << f[0];
}

}  // namespace
