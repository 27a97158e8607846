#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/SpecklePhaseShifting.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::ClearMask;
using fieldtest::Filled;
using fieldtest::MaskBit;

namespace {
double Wrapped(double a) { return std::remainder(a, 2 * kPi); }

// A mean kernel: all values 1, divisor width * height.
FilterKernel MeanKernel(int w, int h) {
  FilterKernel k(w, h);
  k.SetAll(1.0);
  k.SetFactors(1.0, static_cast<double>(w) * h);
  return k;
}

// Frames of one grey level each.
std::vector<ByteField> UniformFrames(int w, int h, const std::vector<int>& values) {
  std::vector<ByteField> frames;
  for (int v : values) frames.push_back(Filled(w, h, static_cast<unsigned char>(v)));
  return frames;
}

bool SameImage(const ByteField& a, const ByteField& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a[y][x] != b[y][x]) return false;
  return true;
}

std::vector<ByteField> Copies(const std::vector<ByteField>& frames) {
  std::vector<ByteField> copies;
  for (const ByteField& f : frames) copies.push_back(f.Copy());
  return copies;
}

// Deviates in [0, 1) from the raw 64-bit outputs of a seeded Mersenne
// twister, the same on every platform.
class Deviates {
 public:
  explicit Deviates(std::uint64_t seed) : engine_(seed) {}
  double operator()() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }

 private:
  std::mt19937_64 engine_;
};

// A simulated speckle interferometer. Every pixel has a random speckle
// phase psi (uniform) and speckle modulation b (uniform in 30..120) on the
// mean level 128. The deformed state adds the smooth phase difference
// Delta(x, y) and a decorrelation term delta, uniform in +-0.2 rad (standard
// deviation 0.115). Frames are rounded to grey levels (8..248, no clipping).
struct Scene {
  static constexpr int kSide = 128;
  static constexpr double kMean = 128.0;
  std::vector<double> psi, b, delta;

  explicit Scene(std::uint64_t seed) {
    Deviates u(seed);
    for (int i = 0; i < kSide * kSide; ++i) {
      psi.push_back(2 * kPi * u());
      b.push_back(30.0 + 90.0 * u());
      delta.push_back(0.4 * u() - 0.2);
    }
  }

  // About 2 fringes across, gradients up to 0.11 rad per pixel, with
  // curvature along y.
  static double Delta(int x, int y) {
    return 0.09 * x + 0.05 * y + 1.2 * std::sin(2 * kPi * y / kSide);
  }

  double B(int x, int y) const { return b[y * kSide + x]; }

  ByteField Frame(double shift, bool deformed) const {
    ByteField f(kSide, kSide, false);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int i = y * kSide + x;
        const double change = deformed ? Delta(x, y) + delta[i] : 0.0;
        f[y][x] = static_cast<unsigned char>(
            std::lround(kMean + b[i] * std::cos(psi[i] + change + shift)));
      }
    return f;
  }

  // n deformed frames with the step, then the undeformed reference.
  std::vector<ByteField> DifferenceFrames(int n, double step) const {
    std::vector<ByteField> frames;
    for (int k = 0; k < n; ++k) frames.push_back(Frame(k * step, true));
    frames.push_back(Frame(0.0, false));
    return frames;
  }

  // Four undeformed frames with 90 degree steps, then one deformed frame.
  std::vector<ByteField> FourPlusOneFrames() const {
    std::vector<ByteField> frames;
    for (int k = 0; k < 4; ++k) frames.push_back(Frame(k * kPi / 2, false));
    frames.push_back(Frame(0.0, true));
    return frames;
  }
};

// The deviation of a result from the expected phase over the pixels that
// the method reports valid (mask bit clear, value valid).
struct Deviation {
  int count = 0;         // pixels compared
  double meanError = 0;  // circular mean of the wrapped error
  double rmsError = 0;   // root mean square of the wrapped error
  double within = 0;     // fraction of them within the bound
};

Deviation Compare(const DoubleField& result, const ByteArray& mask,
                  const std::function<double(int, int)>& expected, double bound) {
  Deviation d;
  double s = 0, c = 0, squares = 0;
  int near = 0;
  for (int y = 0; y < result.Height(); ++y)
    for (int x = 0; x < result.Width(); ++x) {
      if (MaskBit(mask, result.Width(), x, y) || !IsValidValue(result[y][x])) continue;
      const double e = Wrapped(result[y][x] - expected(x, y));
      s += std::sin(e);
      c += std::cos(e);
      squares += e * e;
      if (std::fabs(e) <= bound) ++near;
      ++d.count;
    }
  if (d.count == 0) return d;
  d.meanError = std::atan2(s, c);
  d.rmsError = std::sqrt(squares / d.count);
  d.within = static_cast<double>(near) / d.count;
  return d;
}

// Opens the caller's progress window, as the main frame does.
ProgressFrame* OpenProgress() {
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Phase Shifting", 0, 0, 0);
  return frame;
}

// --- Phase of difference -------------------------------------------------------

// The phase of difference, with the thresholds that keep every pixel of the
// simulation and the callers' masked value.
DoubleField PhaseOfDifference(std::vector<ByteField>& frames, PhaseShiftMethod method,
                              bool subtract, bool square, ByteArray& mask,
                              const FilterKernel& kernel, int iterations,
                              ProgressFrame** progress = nullptr) {
  return SpecklePhaseOfDifference(frames.data(), subtract, square, method, &mask, false,
                                  InvalidValuePositive, 0.0, 1, &kernel, 1, 0, false, 0, iterations,
                                  progress);
}

// The filtered squared differences are b^2 (1 - cos(Delta + shift_k)) up to
// speckle noise: fringes with the phase Delta + pi in frame 1. The result is
// the negative of the formula's phase, so it is offset - Delta, with the
// offset following from where each formula puts its phase (frame 1 - pi/4
// for 8100, frame 1 for 8200 and 8300, the middle frame for 8400 and 8500,
// between frames 2 and 3 plus pi for Carre).
//
// Tolerance: a mean over M pixels leaves a relative speckle fluctuation
// |Z|/E[b^2] with Z = mean of b^2 exp(2 i psi), whose component that turns
// the fringe phase has the standard deviation sqrt(E[b^4] / (2M)) / E[b^2] =
// 1.18 / sqrt(2M): 0.093 rad for the 9 x 9 mean. The decorrelation adds
// 0.115 / 9 and the rounding of the frames far less. The fluctuation
// multiplies the fringes, which gives them a second harmonic: the formulas
// with four or more frames reject it, the three-frame ones pass part of it
// (about 1.3 times the noise). So at least 95 % of the pixels lie within
// 0.3 rad (3 sigma, 2.4 for three frames); the mean error, over about 180
// independent windows, stays below 0.03 rad; the rms below 0.15 rad.
// Without squaring the filtered |differences| are a rectified sine whose
// odd harmonics alias into the four-frame phase: a systematic error up to
// about 0.1 rad that varies as sin(4 Delta), so that run is given 0.4 rad.
// Carre sees the noise through its square root and a sign decided by
// I2 - I3: its bound is 0.4 rad for 90 % of the pixels.
TEST(SpecklePhaseOfDifference, RecoversTheDeformationFromSimulatedSpeckle) {
  const Scene scene(20240611);
  const FilterKernel kernel = MeanKernel(9, 9);
  const struct {
    PhaseShiftMethod method;
    int frames;
    double step;
    bool square;
    double offset;
    double bound;
    double share;
  } cases[] = {
      {8100, 3, kPi / 2, true, -3 * kPi / 4, 0.3, 0.95},
      {8200, 3, 2 * kPi / 3, true, kPi, 0.3, 0.95},
      {8300, 4, kPi / 2, true, kPi, 0.3, 0.95},
      {8400, 5, kPi / 2, true, 0.0, 0.3, 0.95},
      {8500, 7, kPi / 3, true, 0.0, 0.3, 0.95},
      {8600, 4, kPi / 2, true, -3 * kPi / 4, 0.4, 0.90},
      {8300, 4, kPi / 2, false, kPi, 0.4, 0.95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << (c.square ? " squared" : " bytes"));
    headless::Reset();
    std::vector<ByteField> frames = scene.DifferenceFrames(c.frames, c.step);
    ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
    const DoubleField phase = PhaseOfDifference(frames, c.method, true, c.square, mask, kernel, 1);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_EQ(phase.Kind(), 0x1048u);
    EXPECT_TRUE(headless::ProtocolText().empty());
    const Deviation d = Compare(
        phase, mask, [&](int x, int y) { return c.offset - Scene::Delta(x, y); }, c.bound);
    EXPECT_GE(d.count, 120 * 120 * 95 / 100);  // the 4-pixel border aside, nearly all valid
    EXPECT_LT(std::fabs(d.meanError), 0.03);
    EXPECT_LT(d.rmsError, c.square ? 0.15 : 0.2);
    EXPECT_GE(d.within, c.share);
  }
}

// Regenerating noise-free fringes from the phase and filtering them again
// smooths the phase; every pass must reproduce the phase it was given, or
// the passes would add the formula's offset each time (pi for 8400 and
// 8500, -pi/4 for 8100). Two passes agree with one to within the smoothing.
TEST(SpecklePhaseOfDifference, FurtherPassesKeepThePhaseAndReduceTheNoise) {
  const Scene scene(77);
  const FilterKernel kernel = MeanKernel(7, 7);
  for (const auto& c : {std::make_pair(8100, 3), std::make_pair(8300, 4), std::make_pair(8400, 5),
                        std::make_pair(8500, 7)}) {
    SCOPED_TRACE(c.first);
    const double step = c.first == 8500 ? kPi / 3 : kPi / 2;
    const double offset = c.first == 8100 ? -3 * kPi / 4 : (c.first == 8300 ? kPi : 0.0);
    const auto expected = [&](int x, int y) { return offset - Scene::Delta(x, y); };
    for (const bool square : {true, false}) {
      SCOPED_TRACE(square ? "squared" : "bytes");
      std::vector<ByteField> once = scene.DifferenceFrames(c.second, step);
      std::vector<ByteField> twice = Copies(once);
      ByteArray mask1 = ClearMask(Scene::kSide, Scene::kSide);
      ByteArray mask2 = ClearMask(Scene::kSide, Scene::kSide);
      const DoubleField p1 = PhaseOfDifference(once, c.first, true, square, mask1, kernel, 1);
      const DoubleField p2 = PhaseOfDifference(twice, c.first, true, square, mask2, kernel, 2);
      ASSERT_TRUE(p1.IsOk());
      ASSERT_TRUE(p2.IsOk());
      const Deviation d1 = Compare(p1, mask1, expected, 0.3);
      const Deviation d2 = Compare(p2, mask2, expected, 0.3);
      EXPECT_LT(std::fabs(d2.meanError), 0.03);
      EXPECT_LT(d2.rmsError, d1.rmsError);
      const Deviation between = Compare(
          p2, mask2, [&](int x, int y) { return p1[y][x]; }, 0.3);
      EXPECT_LT(std::fabs(between.meanError), 0.03);
      EXPECT_GE(between.within, 0.95);
    }
  }
}

// After the last pass the frames hold the regenerated fringes
// trunc((cos(k step - r + phase) + 1) * 127.5) of the formula's phase (the
// negative of the result), r the place of the formula's phase in the series
// (0 for 8200 and 8300, -pi/4 for 8100, pi for 8400); a pixel without a
// valid phase (masked, with the mask in use) is 255 in every frame. In
// integer mode the masked pixels pass the passes the same way.
TEST(SpecklePhaseOfDifference, RegeneratedFramesAreFringesOfThePhase) {
  const Scene scene(123);
  const FilterKernel kernel = MeanKernel(5, 5);
  const struct {
    PhaseShiftMethod method;
    int frames;
    double step, reference;
  } cases[] = {{8100, 3, kPi / 2, -kPi / 4},
               {8200, 3, 2 * kPi / 3, 0.0},
               {8300, 4, kPi / 2, 0.0},
               {8400, 5, kPi / 2, kPi}};
  for (const auto& c : cases) {
    for (const bool square : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.method << (square ? " squared" : " bytes"));
      std::vector<ByteField> frames = scene.DifferenceFrames(c.frames, c.step);
      ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
      for (int y = 60; y < 70; ++y)
        for (int x = 50; x < 60; ++x) SetMaskBit(mask.Data(), static_cast<unsigned>(y * 128 + x));
      const DoubleField phase = SpecklePhaseOfDifference(frames.data(), true, square, c.method,
                                                         &mask, true, InvalidValuePositive, 0.0, 1,
                                                         &kernel, 1, 0, false, 0, 2, nullptr);
      ASSERT_TRUE(phase.IsOk());
      int valid = 0;
      for (int y = 2; y < Scene::kSide - 2; ++y)
        for (int x = 2; x < Scene::kSide - 2; ++x) {
          const double p = phase[y][x];
          const bool inRect = y >= 60 && y < 70 && x >= 50 && x < 60;
          ASSERT_TRUE(!inRect || !IsValidValue(p)) << x << ", " << y;
          valid += IsValidValue(p) != 0;
          if (square) continue;
          for (int k = 0; k < c.frames; ++k) {
            const double shift = k * c.step - c.reference;
            const int expected =
                IsValidValue(p) ? static_cast<int>((std::cos(shift + -p) + 1.0) * 127.5) : 255;
            ASSERT_EQ(frames[k][y][x], expected) << k << " at " << x << ", " << y;
          }
        }
      EXPECT_GT(valid, 124 * 124 - 200);
    }
  }
}

// The frames are changed in place: subtracted from the reference, then
// filtered with the mask; squaring alone (without subtraction) is ignored.
TEST(SpecklePhaseOfDifference, FramesAreSubtractedAndFilteredInPlace) {
  const Scene scene(5);
  const FilterKernel kernel = MeanKernel(3, 5);
  const std::vector<ByteField> original = scene.DifferenceFrames(4, kPi / 2);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  for (int x = 20; x < 40; ++x) SetMaskBit(mask.Data(), static_cast<unsigned>(30 * 128 + x));
  const ByteArray callerMask = mask.Copy();

  std::vector<ByteField> frames = Copies(original);
  ByteArray used = mask.Copy();
  ASSERT_TRUE(PhaseOfDifference(frames, 8300, true, false, used, kernel, 1).IsOk());
  for (int k = 0; k < 4; ++k) {
    ByteField expected = original[k].Copy();
    ASSERT_TRUE(expected.SubtractAbsolute(original[4]));
    expected = expected.ConvolutionFilterWithMask(kernel, 0, false, 1, callerMask, 0);
    EXPECT_TRUE(SameImage(frames[k], expected)) << k;
  }
  EXPECT_TRUE(SameImage(frames[4], original[4]));  // the reference stays

  // squareIntensities without subtraction: the byte frames, as without it.
  std::vector<ByteField> a = Copies(original);
  std::vector<ByteField> b = Copies(original);
  ByteArray maskA = mask.Copy();
  ByteArray maskB = mask.Copy();
  const DoubleField pa = PhaseOfDifference(a, 8300, false, true, maskA, kernel, 2);
  const DoubleField pb = PhaseOfDifference(b, 8300, false, false, maskB, kernel, 2);
  ASSERT_TRUE(pa.IsOk());
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const bool bothInvalid = !IsValidValue(pa[y][x]) && !IsValidValue(pb[y][x]);
      ASSERT_TRUE(bothInvalid || pa[y][x] == pb[y][x]) << x << ", " << y;
    }
  EXPECT_EQ(std::vector<unsigned char>(maskA.Data(), maskA.Data() + maskA.Length()),
            std::vector<unsigned char>(maskB.Data(), maskB.Data() + maskB.Length()));
}

// Uniform frames keep their values through the mean filter, so the modulation
// test sees m = |I1 - I3| = 40 and the visibility 2m/S = 80/160 = 0.5 at
// every pixel: exactly at the thresholds 40 and 50 %, one step above them
// the pixel fails. Masked pixels take the masked value when the mask is in use.
TEST(SpecklePhaseOfDifference, ModulationAndVisibilityThresholds) {
  const int w = 9, h = 7;
  const FilterKernel kernel = MeanKernel(3, 3);
  const struct {
    double minVisibility;
    int minModulation;
    bool valid;
  } cases[] = {{50.0, 40, true}, {50.0, 41, false}, {50.5, 40, false}, {0.0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minVisibility << "% " << c.minModulation);
    std::vector<ByteField> frames = UniformFrames(w, h, {40, 60, 0, 60});
    ByteArray mask = ClearMask(w, h);
    SetMaskBit(mask.Data(), 3 * w + 4);
    const DoubleField phase = SpecklePhaseOfDifference(frames.data(), false, false, 8300, &mask,
                                                       true, -7.0, c.minVisibility, c.minModulation,
                                                       &kernel, 1, 0, false, 0, 1, nullptr);
    ASSERT_TRUE(phase.IsOk());
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) {
        if (x == 4 && y == 3) {
          EXPECT_EQ(phase[y][x], 7.0);  // the masked value, negated with the field
          EXPECT_TRUE(MaskBit(mask, w, x, y));
          continue;
        }
        // atan2(I4 - I2, I1 - I3) = atan2(0, 40) = 0, negated.
        EXPECT_EQ(phase[y][x], 0.0);
        // The masked filter leaves the masked pixel out of its neighbours'
        // sums without renormalising them: their values drop below the
        // thresholds' exact case.
        if (std::abs(x - 4) > 1 || std::abs(y - 3) > 1) {
          EXPECT_EQ(MaskBit(mask, w, x, y), !c.valid) << x << ", " << y;
        }
      }
  }
}

// --- Subtraction fringes -----------------------------------------------------

DoubleField SubtractionFringes(std::vector<ByteField>& frames, bool subtract, bool square,
                               ByteArray& mask, const FilterKernel& kernel, double minVisibility,
                               int minModulation, bool useMask = false, int iterations = 1,
                               ProgressFrame** progress = nullptr) {
  return Speckle4FrameSubtractionFringes(frames.data(), subtract, square, &mask, useMask,
                                         InvalidValuePositive, minVisibility, minModulation,
                                         &kernel, 1, 0, false, 0, iterations, progress);
}

// Each pixel is solved from its own four squared differences: the solution
// pi/2 - (Delta + delta) is exact up to the rounding of the frames, and the
// filtered reference only picks it among the candidates.
//
// Tolerance: the decorrelation delta (uniform +-0.2) lies in the error of
// every pixel. The rounding of the frames moves atan2(Y, X) by about
// 0.3/(b |cos psi|) and the root u = |cos psi| by about 0.004. Where
// |cos psi| is near 1 (above 0.99 for 9 % of the pixels) arccos u is steep
// and rounding can push u2 over 1, which leaves only the wrong root (an
// error of about pi/3); a third of those pixels fail. Near the double root
// (|cos psi| = 0.71) and where u2 crosses 1 (0.5) a few more do. So 93 %
// within 0.35 rad, and a mean error below 0.05 rad.
TEST(Speckle4FrameSubtractionFringes, RecoversTheDeformationFromSimulatedSpeckle) {
  const Scene scene(31337);
  const FilterKernel kernel = MeanKernel(9, 9);
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "squared reference" : "byte reference");
    headless::Reset();
    std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
    const std::vector<ByteField> original = Copies(frames);
    ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
    const DoubleField phase = SubtractionFringes(frames, true, square, mask, kernel, 0.0, 1);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_EQ(phase.Kind(), 0x1048u);
    EXPECT_EQ(headless::ProtocolText(), "\n through\n through 2");
    const Deviation d = Compare(
        phase, mask, [](int x, int y) { return kPi / 2 - Scene::Delta(x, y); }, 0.35);
    EXPECT_GE(d.count, 120 * 120 * 95 / 100);
    EXPECT_LT(std::fabs(d.meanError), 0.05);
    EXPECT_GE(d.within, 0.93);
    // The caller's frames 1-4 are left subtracted, the reference as it was.
    for (int k = 0; k < 4; ++k) {
      ByteField expected = original[k].Copy();
      expected.SubtractAbsolute(original[4]);
      EXPECT_TRUE(SameImage(frames[k], expected)) << k;
    }
    EXPECT_TRUE(SameImage(frames[4], original[4]));
  }
}

// The modulation of the chosen root, sqrt(N / (4u)), is the speckle
// modulation b of the pixel: with the threshold 60 the pixels whose b lies
// below 60 (a third of them) are masked, and nearly only they (rounding
// blurs b by about 1 near the threshold, and a wrong root is rare).
TEST(Speckle4FrameSubtractionFringes, ModulationTestMasksWeakSpeckle) {
  const Scene scene(4711);
  const FilterKernel kernel = MeanKernel(9, 9);
  std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  ASSERT_TRUE(SubtractionFringes(frames, true, true, mask, kernel, 0.0, 60).IsOk());
  int pixels = 0, masked = 0, agree = 0;
  for (int y = 4; y < Scene::kSide - 4; ++y)
    for (int x = 4; x < Scene::kSide - 4; ++x) {
      const bool bit = MaskBit(mask, Scene::kSide, x, y);
      ++pixels;
      masked += bit;
      agree += bit == (scene.B(x, y) < 60.0);
    }
  EXPECT_NEAR(static_cast<double>(masked) / pixels, 1.0 / 3.0, 0.03);
  EXPECT_GE(static_cast<double>(agree) / pixels, 0.97);
}

// Unsubtracted frames a = (0, b, 2b, b): Q = (0, b^2, 4b^2, b^2) gives
// X = 0, Y = 4b^2, N = 4b^2, T = 6b^2, so c = 3/4, r = 1/4 and the roots
// 1/2 and 1; psi = pi/2, and the candidates pi/2 -/+ pi/3 (u = 1/2) and
// pi/2 (u = 1). The reference, from the same frames, is
// -atan2(0, -2b) - pi/2 = pi/2: the phase is pi/2 with the modulation
// sqrt(4b^2 / 4) = b. For b = 120 the squares, their differences and T^2
// overflow 32-bit integers. The four-frame visibility of the reference is
// 2 * 2b / 4b = 1, which the reference reaches at the caller's 10000 %:
// its threshold is a hundredth of the caller's percentage.
TEST(Speckle4FrameSubtractionFringes, HandSolvedPixelAtTheThresholds) {
  const int w = 6, h = 5;
  const FilterKernel kernel = MeanKernel(1, 1);
  for (const int b : {10, 120}) {
    const struct {
      double minVisibility;
      int minModulation;
      bool useMask;
      bool valid;
    } cases[] = {
        {0.0, b, false, true},      {0.0, b + 1, false, false}, {10000.0, b, false, true},
        {10001.0, b, false, false}, {10001.0, b, true, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "b " << b << ", " << c.minVisibility << "%, "
                                      << c.minModulation << (c.useMask ? ", mask in use" : ""));
      std::vector<ByteField> frames = UniformFrames(w, h, {0, b, 2 * b, b});
      ByteArray mask = ClearMask(w, h);
      const DoubleField phase = SubtractionFringes(frames, false, false, mask, kernel,
                                                   c.minVisibility, c.minModulation, c.useMask);
      ASSERT_TRUE(phase.IsOk());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          EXPECT_EQ(MaskBit(mask, w, x, y), !c.valid);
          if (c.useMask && !c.valid)
            EXPECT_FALSE(IsValidValue(phase[y][x]));  // masked by the reference
          else
            EXPECT_NEAR(phase[y][x], kPi / 2, 1e-15);
        }
    }
  }
}

// Four equal differences have N = 0: no solution, the masked value and no
// mask bit (the reference, at zero thresholds, passes them). A pixel with a
// single nonzero difference has T^2 < 2N^2 and no solution either.
TEST(Speckle4FrameSubtractionFringes, PixelsWithoutSolution) {
  const int w = 4, h = 3;
  const FilterKernel kernel = MeanKernel(1, 1);
  for (const std::vector<int>& values :
       {std::vector<int>{7, 7, 7, 7}, std::vector<int>{0, 0, 5, 0}}) {
    std::vector<ByteField> frames = UniformFrames(w, h, values);
    ByteArray mask = ClearMask(w, h);
    const DoubleField phase = SubtractionFringes(frames, false, false, mask, kernel, 0.0, 0);
    ASSERT_TRUE(phase.IsOk());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_FALSE(IsValidValue(phase[y][x]));
        EXPECT_FALSE(MaskBit(mask, w, x, y));
      }
  }
}

// --- The 4+1 neighbourhood fit -------------------------------------------------

DoubleField FourPlusOne(const std::vector<ByteField>& frames, ByteArray& mask, int window,
                        int minModulation, int minValidPhases, ProgressFrame** progress = nullptr) {
  return Speckle4Plus1Frame(frames.data(), &mask, false, InvalidValuePositive, 0.0, minModulation,
                            window, window, minValidPhases, progress);
}

// e = I5 - S/4 = A d1 + B d2 holds at every pixel up to rounding, so the fit
// errs only through the decorrelation, averaged over the window (0.115 / 5
// for 25 pixels of unequal weight d^2), and through the variation of Delta
// inside the window (0.11 rad per pixel; the weights move the effective
// centre by about a pixel / sqrt(25)). So about 0.04 rad: the mean error
// below 0.02 rad and 98 % within 0.2 rad.
TEST(Speckle4Plus1Frame, RecoversTheDeformationFromSimulatedSpeckle) {
  const Scene scene(99991);
  const std::vector<ByteField> frames = scene.FourPlusOneFrames();
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  const DoubleField phase = FourPlusOne(frames, mask, 5, 1, 1);
  ASSERT_TRUE(phase.IsOk());
  EXPECT_EQ(phase.Kind(), 0x1048u);
  const Deviation d = Compare(phase, mask, Scene::Delta, 0.2);
  EXPECT_EQ(d.count, 124 * 124);
  EXPECT_LT(std::fabs(d.meanError), 0.02);
  EXPECT_LT(d.rmsError, 0.08);
  EXPECT_GE(d.within, 0.98);
  // The pixels without a whole window hold the invalid value and no bit.
  for (int y = 0; y < Scene::kSide; ++y)
    for (int x = 0; x < Scene::kSide; ++x)
      if (x < 2 || y < 2 || x >= 126 || y >= 126) {
        EXPECT_FALSE(IsValidValue(phase[y][x]));
        EXPECT_FALSE(MaskBit(mask, Scene::kSide, x, y));
      }
}

// A window pixel counts when 2b (its four-frame modulation) reaches the
// threshold 100, i.e. when b >= 50: 7/9 of them. With 20 of 25 required, a
// pixel is flagged with the binomial probability P(X < 20), X ~ B(25, 7/9).
// The windows overlap, so the flagged share over ~15000 pixels varies like
// that of about 600 independent ones (sigma 0.02; rounding, which enlarges
// m, lowers the share by about 0.01): +-0.06 covers 3 sigma.
TEST(Speckle4Plus1Frame, MinimumValidPhasesFollowsTheBinomialShare) {
  const Scene scene(2718);
  const std::vector<ByteField> frames = scene.FourPlusOneFrames();
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  ASSERT_TRUE(FourPlusOne(frames, mask, 5, 100, 20).IsOk());
  double expected = 0;
  const double p = 7.0 / 9.0;
  for (int k = 0; k < 20; ++k)
    expected += std::tgamma(26.0) / (std::tgamma(k + 1.0) * std::tgamma(26.0 - k)) *
                std::pow(p, k) * std::pow(1 - p, 25 - k);
  int pixels = 0, flagged = 0;
  for (int y = 2; y < 126; ++y)
    for (int x = 2; x < 126; ++x) {
      ++pixels;
      flagged += MaskBit(mask, Scene::kSide, x, y);
    }
  EXPECT_NEAR(static_cast<double>(flagged) / pixels, expected, 0.06);
}

// The fit written out directly: every window pixel visited, the sums in
// double with e = I5 - 0.25 S.
DoubleField DirectFit(const std::vector<ByteField>& f, const ByteArray& mask, bool useMask,
                      double masked, double minVisibility, int minModulation, int ww, int wh,
                      int minValid, ByteArray& newBits) {
  const int w = f[0].Width(), h = f[0].Height();
  DoubleField phase(InvalidValuePositive, w, h);
  newBits = ClearMask(w, h);
  for (int y = wh / 2; y < h - wh / 2; ++y)
    for (int x = ww / 2; x < w - ww / 2; ++x) {
      if (useMask && MaskBit(mask, w, x, y)) {
        phase[y][x] = masked;
        continue;
      }
      double d1e = 0, d1d2 = 0, d2e = 0, d1d1 = 0, d2d2 = 0;
      int count = 0;
      for (int v = y - wh / 2; v < y - wh / 2 + wh; ++v)
        for (int u = x - ww / 2; u < x - ww / 2 + ww; ++u) {
          const double i1 = f[0][v][u], i2 = f[1][v][u], i3 = f[2][v][u], i4 = f[3][v][u];
          const double d1 = i4 - i2, d2 = i1 - i3, s = i1 + i2 + i3 + i4;
          const double m = std::sqrt(d1 * d1 + d2 * d2);
          if (!(m >= minModulation && s != 0 && 2 * m / s >= minVisibility * 0.01)) continue;
          const double e = f[4][v][u] - 0.25 * s;
          d1e += d1 * e;
          d1d2 += d1 * d2;
          d2e += d2 * e;
          d1d1 += d1 * d1;
          d2d2 += d2 * d2;
          ++count;
        }
      phase[y][x] = std::atan2(d1d2 * d2e - d2d2 * d1e, d1d1 * d2e - d1d2 * d1e);
      if (count < minValid) SetMaskBit(newBits.Data(), static_cast<unsigned>(y * w + x));
    }
  return phase;
}

// Random frames (odd sizes, rows not byte-aligned), windows odd and even,
// thresholds that drop part of the window pixels, a mask in use or not: the
// phases and the mask equal the direct fit's.
TEST(Speckle4Plus1Frame, EqualsTheDirectlyWrittenFit) {
  Deviates u(12);
  const int w = 37, h = 23;
  std::vector<ByteField> frames;
  for (int k = 0; k < 5; ++k) {
    ByteField f(w, h, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>(256 * u());
    frames.push_back(std::move(f));
  }
  ByteArray callerMask = ClearMask(w, h);
  for (int i = 0; i < w * h; ++i)
    if (u() < 0.1) SetMaskBit(callerMask.Data(), static_cast<unsigned>(i));
  const struct {
    int ww, wh;
    double minVisibility;
    int minModulation, minValid;
    bool useMask;
  } cases[] = {{5, 5, 20, 60, 15, true}, {4, 6, 0, 0, 24, false},     {1, 7, 10, 100, 4, true},
               {9, 1, 35, 30, 5, false}, {37, 23, 30, 80, 300, true}, {2, 2, 25, 50, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ww << " x " << c.wh);
    ByteArray mask = callerMask.Copy();
    const DoubleField phase =
        Speckle4Plus1Frame(frames.data(), &mask, c.useMask, -5.0, c.minVisibility, c.minModulation,
                           c.ww, c.wh, c.minValid, nullptr);
    ASSERT_TRUE(phase.IsOk());
    ByteArray newBits;
    const DoubleField direct = DirectFit(frames, callerMask, c.useMask, -5.0, c.minVisibility,
                                         c.minModulation, c.ww, c.wh, c.minValid, newBits);
    int computed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (IsValidValue(direct[y][x])) {
          ++computed;
          ASSERT_EQ(phase[y][x], direct[y][x]) << x << ", " << y;
        } else {
          ASSERT_FALSE(IsValidValue(phase[y][x])) << x << ", " << y;
        }
        ASSERT_EQ(MaskBit(mask, w, x, y), MaskBit(callerMask, w, x, y) || MaskBit(newBits, w, x, y))
            << x << ", " << y;
      }
    EXPECT_EQ(computed, (w - 2 * (c.ww / 2)) * (h - 2 * (c.wh / 2)));
  }
}

// Uniform frames (16, 5, 8, 11, I5) give d1 = 6, d2 = 8, m = 10, S = 40 and
// the visibility 2m/S = 0.5 at every pixel. A 1 x 1 window with one valid
// phase required marks exactly the pixels that do not count; its fit has
// no information (both terms of the phase vanish: atan2(0, 0) = 0). All
// frames 0 (S = 0) never count.
TEST(Speckle4Plus1Frame, WindowPixelThresholds) {
  const int w = 3, h = 2;
  const struct {
    std::vector<int> values;
    double minVisibility;
    int minModulation;
    bool counted;
  } cases[] = {
      {{16, 5, 8, 11, 30}, 50.0, 10, true},
      {{16, 5, 8, 11, 30}, 50.5, 10, false},
      {{16, 5, 8, 11, 30}, 50.0, 11, false},
      {{0, 0, 0, 0, 9}, 0.0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minVisibility << "% " << c.minModulation);
    const std::vector<ByteField> frames = UniformFrames(w, h, c.values);
    ByteArray mask = ClearMask(w, h);
    const DoubleField phase = Speckle4Plus1Frame(frames.data(), &mask, false, 0.0, c.minVisibility,
                                                 c.minModulation, 1, 1, 1, nullptr);
    ASSERT_TRUE(phase.IsOk());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(phase[y][x], 0.0);
        EXPECT_EQ(MaskBit(mask, w, x, y), !c.counted);
      }
  }
  // A window of the whole 3 x 3 image computes the centre only; more
  // required phases than window pixels mark it.
  const std::vector<ByteField> frames = UniformFrames(3, 3, {16, 5, 8, 11, 30});
  ByteArray mask = ClearMask(3, 3);
  const DoubleField phase =
      Speckle4Plus1Frame(frames.data(), &mask, false, 0.0, 0.0, 0, 3, 3, 10, nullptr);
  ASSERT_TRUE(phase.IsOk());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(IsValidValue(phase[y][x]) != 0, x == 1 && y == 1);
      EXPECT_EQ(MaskBit(mask, 3, x, y), x == 1 && y == 1);
    }
}

// --- Border, passes and refusals ---------------------------------------------

// A 5 x 3 kernel cannot reach the first and last row and the first and last
// two columns: they are invalid and masked in both filtered methods. With
// no pass at all every value is invalid; the subtraction fringes then have
// no reference to choose by and mask every pixel.
TEST(SpeckleBorder, KernelBorderAndMissingPasses) {
  const int w = 11, h = 8;
  const FilterKernel kernel = MeanKernel(5, 3);
  const std::vector<int> values = {40, 60, 0, 60, 10};
  const auto border = [&](int x, int y) { return y == 0 || y == h - 1 || x < 2 || x >= w - 2; };
  for (const int iterations : {1, 0, -2}) {
    SCOPED_TRACE(iterations);
    std::vector<ByteField> frames = UniformFrames(w, h, values);
    ByteArray mask = ClearMask(w, h);
    const DoubleField difference =
        PhaseOfDifference(frames, 8300, true, false, mask, kernel, iterations);
    ASSERT_TRUE(difference.IsOk());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(IsValidValue(difference[y][x]) != 0, iterations == 1 && !border(x, y));
        EXPECT_EQ(MaskBit(mask, w, x, y), border(x, y));
      }

    std::vector<ByteField> fringeFrames = UniformFrames(w, h, values);
    ByteArray fringeMask = ClearMask(w, h);
    const DoubleField fringes = Speckle4FrameSubtractionFringes(
        fringeFrames.data(), true, false, &fringeMask, false, InvalidValuePositive, 0.0, 1, &kernel,
        1, 0, false, 0, iterations, nullptr);
    ASSERT_TRUE(fringes.IsOk());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(IsValidValue(fringes[y][x]) == 0, border(x, y));
        EXPECT_EQ(MaskBit(fringeMask, w, x, y), iterations < 1 || border(x, y));
      }
  }
}

// Refusals give an empty field with the protocol line of the refusal and change
// neither the frames nor the mask.
TEST(SpeckleRefusals, PhaseOfDifferenceAndSubtractionFringes) {
  const int w = 8, h = 6;
  const FilterKernel kernel = MeanKernel(3, 3);
  const FilterKernel big = MeanKernel(9, 3);
  FilterKernel fractional(3, 3);
  fractional.SetAll(0.5);
  const FilterKernel empty;
  ByteArray shortMask(static_cast<int>(MaskLength(w, h)) - 1, true);

  enum Change { None, EmptyFrame, OtherSize, EmptyReference, OtherReference };
  const struct {
    PhaseShiftMethod method;
    Change change;
    const FilterKernel* kernel;
    int repeats;
    int iterations;
    bool nullMask;
    bool shortMask;
    const char* protocol;
  } cases[] = {
      {8700, None, &kernel, 1, 1, false, false, "\n mode error"},
      {8800, None, &kernel, 1, 1, false, false, "\n mode error"},
      {8900, None, &kernel, 1, 1, false, false, "\n mode error"},
      {0, None, &kernel, 1, 1, false, false, "\n mode error"},
      {8300, EmptyFrame, &kernel, 1, 1, false, false, "\n Image Array Error"},
      {8300, OtherSize, &kernel, 1, 1, false, false, "\n Image Array Error"},
      {8300, None, &kernel, 1, 1, true, false, "\n Mask Error"},
      {8300, None, &kernel, 1, 1, false, true, "\n Mask Error"},
      {8300, EmptyFrame, &kernel, 1, 1, true, false, "\n Image Array Error\n Mask Error"},
      {8300, EmptyReference, &kernel, 1, 1, false, false, "\n Subtraction failed"},
      {8300, OtherReference, &kernel, 1, 1, false, false, "\n Subtraction failed"},
      {8300, None, nullptr, 1, 1, false, false, ""},
      {8300, None, &empty, 1, 1, false, false, ""},
      {8300, None, &fractional, 1, 1, false, false, ""},
      {8300, None, &big, 1, 1, false, false, ""},
      {8300, None, &kernel, 0, 1, false, false, ""},
      {8600, None, &kernel, 1, 2, false, false, ""},
  };
  for (const auto& c : cases) {
    for (const bool fringes : {false, true}) {
      if (fringes && c.method != 8300) continue;
      SCOPED_TRACE(testing::Message() << (fringes ? "fringes " : "difference ") << c.method
                                      << " change " << c.change << " " << c.protocol);
      headless::Reset();
      std::vector<ByteField> frames = UniformFrames(w, h, {40, 60, 0, 60, 20});
      if (c.change == EmptyFrame) frames[2] = ByteField();
      if (c.change == OtherSize) frames[3] = Filled(w, h + 1, 60);
      if (c.change == EmptyReference) frames[4] = ByteField();
      if (c.change == OtherReference) frames[4] = Filled(w + 1, h, 20);
      const std::vector<ByteField> before = Copies(frames);
      ByteArray mask = c.shortMask ? shortMask.Copy() : ClearMask(w, h);
      ByteArray* maskArg = c.nullMask ? nullptr : &mask;
      const DoubleField result =
          fringes ? Speckle4FrameSubtractionFringes(frames.data(), true, true, maskArg, false,
                                                    InvalidValuePositive, 0.0, 1, c.kernel,
                                                    c.repeats, 0, false, 0, c.iterations, nullptr)
                  : SpecklePhaseOfDifference(frames.data(), true, true, c.method, maskArg, false,
                                             InvalidValuePositive, 0.0, 1, c.kernel, c.repeats, 0,
                                             false, 0, c.iterations, nullptr);
      EXPECT_FALSE(result.IsOk());
      EXPECT_EQ(headless::ProtocolText(), c.protocol);
      for (std::size_t k = 0; k < frames.size(); ++k)
        EXPECT_TRUE(frames[k].IsOk() == before[k].IsOk() && SameImage(frames[k], before[k]));
      for (int i = 0; i < mask.Length(); ++i) ASSERT_EQ(mask[i], 0) << i;
    }
  }
}

TEST(SpeckleRefusals, FourPlusOne) {
  const int w = 7, h = 5;
  const struct {
    int emptyFrame, otherSizeFrame, ww, wh;
    bool nullMask, shortMask;
  } cases[] = {
      {4, -1, 3, 3, false, false},  {-1, 4, 3, 3, false, false},  {-1, -1, 3, 3, true, false},
      {-1, -1, 3, 3, false, true},  {-1, -1, 0, 3, false, false}, {-1, -1, 3, -1, false, false},
      {-1, -1, 8, 3, false, false}, {-1, -1, 3, 6, false, false},
  };
  for (const auto& c : cases) {
    std::vector<ByteField> frames = UniformFrames(w, h, {16, 5, 8, 11, 30});
    if (c.emptyFrame >= 0) frames[c.emptyFrame] = ByteField();
    if (c.otherSizeFrame >= 0) frames[c.otherSizeFrame] = Filled(w, h + 1, 1);
    ByteArray mask =
        c.shortMask ? ByteArray(static_cast<int>(MaskLength(w, h)) - 1, true) : ClearMask(w, h);
    EXPECT_FALSE(Speckle4Plus1Frame(frames.data(), c.nullMask ? nullptr : &mask, false, 0.0, 0.0, 1,
                                    c.ww, c.wh, 1, nullptr)
                     .IsOk());
    for (int i = 0; i < mask.Length(); ++i) ASSERT_EQ(mask[i], 0);
  }
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(MaskPhaseBorder, BandsAreLimitedToTheField) {
  const struct { int hw, hh; } cases[] = {{2, 1}, {0, 0}, {4, 0}, {0, 9}, {-3, -1}};
  const int w = 7, h = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hw << ", " << c.hh);
    DoubleField phase(1.0, w, h);
    ByteArray mask = ClearMask(w, h);
    ASSERT_TRUE(MaskPhaseBorder(phase, &mask, c.hw, c.hh));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool band = y < c.hh || y >= h - c.hh || x < c.hw || x >= w - c.hw;
        EXPECT_EQ(MaskBit(mask, w, x, y), band);
        EXPECT_EQ(IsValidValue(phase[y][x]) == 0, band);
      }
  }
  DoubleField phase(1.0, w, h);
  ByteArray shortMask(static_cast<int>(MaskLength(w, h)) - 1, true);
  EXPECT_FALSE(MaskPhaseBorder(phase, &shortMask, 1, 1));
  EXPECT_FALSE(MaskPhaseBorder(phase, nullptr, 1, 1));
  DoubleField none;
  ByteArray mask = ClearMask(w, h);
  EXPECT_FALSE(MaskPhaseBorder(none, &mask, 1, 1));
  EXPECT_EQ(phase[1][1], 1.0);
}

// --- Progress and abort --------------------------------------------------------

// Four frames and two passes: T = 9 steps per pass, step s of pass p
// reported as (9p + s + 1) * 100 / 18: the filtered frames s = 0..3, the
// phase s = 4, the regenerated frames s = 4 + k (k = 0..3); then 100 % and
// the close.
TEST(SpeckleProgress, PhaseOfDifferenceReportsEveryStep) {
  const Scene scene(8);
  const FilterKernel kernel = MeanKernel(5, 5);
  std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  ProgressFrame* frame = OpenProgress();
  ASSERT_TRUE(PhaseOfDifference(frames, 8300, true, true, mask, kernel, 2, &frame).IsOk());
  EXPECT_EQ(frame, nullptr);
  std::vector<int> expected;
  for (int p = 0; p < 2; ++p)
    for (int s : {0, 1, 2, 3, 4, 4, 5, 6, 7}) expected.push_back((9 * p + s + 1) * 100 / 18);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 1u + 18u + 2u);
  for (int n = 0; n < 18; ++n) {
    EXPECT_EQ(calls[1 + n].mode, 1);
    EXPECT_EQ(calls[1 + n].title, "");
    EXPECT_EQ(calls[1 + n].percent, expected[n]) << n;
  }
  EXPECT_EQ(calls[19].mode, 1);
  EXPECT_EQ(calls[19].percent, 100);
  EXPECT_EQ(calls[20].mode, 2);
  EXPECT_EQ(calls[20].percent, 100);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Finished");
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

// An abort ends the passes and keeps the phase of the last completed pass:
// at the 5th update (the phase of pass 1) that is the one-pass phase; at the
// 4th (the last filter step of pass 1) there is none, every value is
// invalid. The border is masked either way.
TEST(SpeckleProgress, PhaseOfDifferenceAbortKeepsTheLastPass) {
  const Scene scene(9);
  const FilterKernel kernel = MeanKernel(5, 5);
  std::vector<ByteField> single = scene.DifferenceFrames(4, kPi / 2);
  ByteArray singleMask = ClearMask(Scene::kSide, Scene::kSide);
  const DoubleField onePass = PhaseOfDifference(single, 8300, true, true, singleMask, kernel, 1);
  ASSERT_TRUE(onePass.IsOk());

  for (const int abortAt : {5, 4}) {
    SCOPED_TRACE(abortAt);
    headless::Reset();
    headless::AbortAtUpdate(abortAt);
    std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
    ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
    ProgressFrame* frame = OpenProgress();
    const DoubleField phase = PhaseOfDifference(frames, 8300, true, true, mask, kernel, 3, &frame);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::ProgressCalls().size(), 1u + abortAt);
    EXPECT_EQ(headless::ProtocolText(),
              "\nCalculation Aborted (" + std::to_string(abortAt * 100 / 27) + "%)");
    for (int y = 0; y < Scene::kSide; ++y)
      for (int x = 0; x < Scene::kSide; ++x) {
        if (abortAt == 5) {
          const bool bothInvalid = !IsValidValue(phase[y][x]) && !IsValidValue(onePass[y][x]);
          ASSERT_TRUE(bothInvalid || phase[y][x] == onePass[y][x]) << x << ", " << y;
          ASSERT_EQ(MaskBit(mask, Scene::kSide, x, y), MaskBit(singleMask, Scene::kSide, x, y));
        } else {
          ASSERT_FALSE(IsValidValue(phase[y][x]));
          const bool border = x < 2 || y < 2 || x >= 126 || y >= 126;
          ASSERT_EQ(MaskBit(mask, Scene::kSide, x, y), border);
        }
      }
  }
}

// The subtraction fringes report through the phase of difference of their
// reference (one pass: 5 steps, then 100 % and the close).
TEST(SpeckleProgress, SubtractionFringesReportThroughTheirReference) {
  const Scene scene(10);
  const FilterKernel kernel = MeanKernel(5, 5);
  std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  ProgressFrame* frame = OpenProgress();
  ASSERT_TRUE(
      SubtractionFringes(frames, true, true, mask, kernel, 0.0, 1, false, 1, &frame).IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 1u + 5u + 2u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(calls[1 + n].percent, (n + 1) * 100 / 5);
  EXPECT_EQ(calls[7].mode, 2);
  EXPECT_EQ(headless::ProtocolText(), "\n through\n through 2\nCalculation Finished");
}

// An abort while the reference is filtered leaves no reference phase: the
// pixels are still solved, but none can be told from its other candidates,
// so every one is masked (but those without any solution, which hold the
// invalid value).
TEST(SpeckleProgress, SubtractionFringesAbortedReferenceMasksEveryPixel) {
  const Scene scene(12);
  const FilterKernel kernel = MeanKernel(5, 5);
  std::vector<ByteField> frames = scene.DifferenceFrames(4, kPi / 2);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  headless::AbortAtUpdate(2);
  ProgressFrame* frame = OpenProgress();
  const DoubleField phase =
      SubtractionFringes(frames, true, true, mask, kernel, 0.0, 1, false, 1, &frame);
  ASSERT_TRUE(phase.IsOk());
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::ProtocolText(), "\n through\n through 2\nCalculation Aborted (40%)");
  int solved = 0;
  for (int y = 0; y < Scene::kSide; ++y)
    for (int x = 0; x < Scene::kSide; ++x) {
      const bool bit = MaskBit(mask, Scene::kSide, x, y);
      ASSERT_TRUE(bit || !IsValidValue(phase[y][x])) << x << ", " << y;
      solved += bit && IsValidValue(phase[y][x]);
    }
  EXPECT_GT(solved, 120 * 120 * 95 / 100);
}

// One update per computed row, (y - hh) * 100 / (height - 2 hh), then the
// close; an abort keeps the finished rows and leaves the caller's mask
// as it was.
TEST(SpeckleProgress, FourPlusOneReportsRowsAndAborts) {
  const Scene scene(11);
  const std::vector<ByteField> frames = scene.FourPlusOneFrames();
  ByteArray fullMask = ClearMask(Scene::kSide, Scene::kSide);
  ProgressFrame* frame = OpenProgress();
  const DoubleField full = FourPlusOne(frames, fullMask, 7, 100, 40, &frame);
  ASSERT_TRUE(full.IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 1u + 122u + 1u);
  for (int r = 0; r < 122; ++r) {
    EXPECT_EQ(calls[1 + r].mode, 1);
    EXPECT_EQ(calls[1 + r].percent, r * 100 / 122);
  }
  EXPECT_EQ(calls[123].mode, 2);
  long long flagged = fullMask.CountSetBits(0, 0, 127, 127, 128, 128);
  EXPECT_GT(flagged, 0);

  headless::Reset();
  headless::AbortAtUpdate(10);
  ByteArray mask = ClearMask(Scene::kSide, Scene::kSide);
  frame = OpenProgress();
  const DoubleField aborted = FourPlusOne(frames, mask, 7, 100, 40, &frame);
  ASSERT_TRUE(aborted.IsOk());
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Aborted (7%)");
  EXPECT_EQ(mask.CountSetBits(0, 0, 127, 127, 128, 128), 0);
  for (int y = 0; y < Scene::kSide; ++y)
    for (int x = 3; x < Scene::kSide - 3; ++x) {
      if (y >= 3 && y < 13)
        ASSERT_EQ(aborted[y][x], full[y][x]) << x << ", " << y;
      else
        ASSERT_FALSE(IsValidValue(aborted[y][x])) << x << ", " << y;
    }
}

}  // namespace

namespace {

// The settings of the dialogs reach the command's computation: each command
// gives, bit for bit, its routine's answer with the same arguments.
TEST(SpecklePhase, EachCommandRunsItsRoutineWithTheSettings) {
  const Scene scene(31337);
  SpeckleSettings s;
  s.kernel = MeanKernel(7, 5);
  s.repeats = 2;
  s.offset = 1;
  s.neighbourhoodWidth = 7;
  s.neighbourhoodHeight = 3;
  s.minValidPhases = 4;
  const int side = Scene::kSide;
  for (const PhaseShiftMethod command : {kPhaseSpeckleOfDifference,
                                         kPhaseSpeckleSubtractionFringes, kPhaseSpeckle4Plus1Frame}) {
    SCOPED_TRACE(command);
    s.command = command;
    s.method = kPhaseFourPlusOneFrame;
    EXPECT_EQ(SpeckleFrameCount(s), command == kPhaseSpeckleOfDifference ? 5 : 4);
    std::vector<ByteField> frames = command == kPhaseSpeckle4Plus1Frame
                                        ? scene.FourPlusOneFrames()
                                        : scene.DifferenceFrames(SpeckleFrameCount(s), kPi / 2);
    std::vector<ByteField> copies = Copies(frames);
    ByteArray mask = ClearMask(side, side), direct = ClearMask(side, side);
    const DoubleField phase = SpecklePhase(s, frames.data(), true, &mask, false, -1.0, 2.0, 3,
                                           nullptr);
    DoubleField expected;
    if (command == kPhaseSpeckle4Plus1Frame)
      expected = Speckle4Plus1Frame(copies.data(), &direct, false, -1.0, 2.0, 3, 7, 3, 4, nullptr);
    else if (command == kPhaseSpeckleSubtractionFringes)
      expected = Speckle4FrameSubtractionFringes(copies.data(), true, true, &direct, false, -1.0,
                                                 2.0, 3, &s.kernel, 2, 1, false, 0, 1, nullptr);
    else
      expected = SpecklePhaseOfDifference(copies.data(), true, true, s.method, &direct, false, -1.0,
                                          2.0, 3, &s.kernel, 2, 1, false, 0, 1, nullptr);
    ASSERT_TRUE(phase.IsOk());
    EXPECT_TRUE(fieldtest::SameBits(phase, expected));
    for (int i = 0; i < mask.Length(); ++i) ASSERT_EQ(mask[i], direct[i]);
  }
  s.command = kPhaseFourFrame;
  EXPECT_EQ(SpeckleFrameCount(s), 0);
  std::vector<ByteField> frames = scene.FourPlusOneFrames();
  ByteArray mask = ClearMask(side, side);
  EXPECT_TRUE(SpecklePhase(s, frames.data(), true, &mask, false, 0.0, 0.0, 0, nullptr).IsEmpty());
}

}  // namespace
