/*
 * Tests spatial phase shifting, which computes wrapped phase from one carrier-fringe image with
 * either a 120 degree step over three pixels or a 90 degree step over four. The kCases table holds
 * member-function pointers, so each test runs both methods. Formula recomputes the numerator,
 * denominator, modulation and intensity sum from raw pixels, so results can be compared bit for
 * bit with FastAtan2 and with the invalid-bit rule. IsComputed tells which columns have a full
 * neighbourhood; the others must hold NaN and get no invalid bit. Further tests cover dispatch by
 * method code, masked neighbourhoods, black rows, narrow images, and refusals by both the member
 * functions and the PhaseSpatial kernels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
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

// The two methods: the carrier step, the pixels a phase uses (lead of them
// left of the pixel it belongs to), and the formula's terms from those pixels
// p[0..span-1]: numerator, denominator, modulation, sum and the weight k.
struct SpatialCase {
  const char* name;
  double step;
  int span;
  int lead;
  // The arguments after the image are the mask, the value written where the mask applies, the
  // minimum visibility in percent, the minimum modulation, and the invalid-bit output.
  DoubleField (ByteField::*method)(const ByteArray&, double, double, int, ByteArray&) const;
};

// The 120 degree method uses columns x-1..x+1 (lead 1), and the 90 degree method uses columns
// x..x+3 (lead 0).
const SpatialCase kCases[] = {
    {"120", 2 * kPi / 3, 3, 1, &ByteField::SpatialPhaseShifting120},
    {"90", kPi / 2, 4, 0, &ByteField::SpatialPhaseShifting90},
};

struct Terms {
  double yn, xn, m, s, k;
};

// p holds c.span pixels starting at x - lead. The phase is FastAtan2(yn, xn). A pixel counts as
// valid when m >= minModulation, s != 0 and k * m / s >= visibility * 0.01.
Terms Formula(const SpatialCase& c, const double* p) {
  Terms t{};
  if (c.span == 3) {
    t.yn = kSqrt3 * (p[0] - p[2]);
    t.xn = 2 * p[1] - p[0] - p[2];
    t.m = (2.0 / 3.0) * std::sqrt(t.xn * t.xn + t.yn * t.yn);
    t.s = p[0] + p[1] + p[2];
    t.k = 1.5;
  } else {
    t.yn = p[3] - p[1];
    t.xn = p[0] - p[2];
    t.m = std::sqrt(t.xn * t.xn + t.yn * t.yn);
    t.s = p[0] + p[1] + p[2] + p[3];
    t.k = 2;
  }
  return t;
}

ByteField Image(int w, int h, const std::function<double(int, int)>& value) {
  ByteField image(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image[y][x] = static_cast<unsigned char>(value(x, y));
  return image;
}

// The neighbourhood must start at or after column 0 and end inside the image. For w = 3, the 120
// degree method computes only x = 1 (columns 0..2), and the 90 degree method computes nothing,
// since 0 + 4 > 3.
bool IsComputed(const SpatialCase& c, int w, int x) {
  return x >= c.lead && x - c.lead + c.span <= w;
}

TEST(SpatialPhaseShifting, CarrierImagesGiveTheKnownPhase) {
  const int w = 300, h = 5;
  const double a = 128, b = 100;
  for (const SpatialCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto phase = [&](int x, int y) { return -2.5 + 1.1 * y + x * c.step; };
    ByteField image =
        Image(w, h, [&](int x, int y) { return std::round(a + b * std::cos(phase(x, y))); });
    ByteArray mask = ClearMask(w, h);
    ByteArray invalid;
    DoubleField result = (image.*c.method)(mask, InvalidValuePositive, 0.0, 1, invalid);
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result.Kind(), 0x1048u);
    ASSERT_EQ(result.Width(), w);
    ASSERT_EQ(result.Height(), h);
    // The invalid array was passed empty and comes back sized to the image.
    ASSERT_TRUE(invalid.FitsSize(w, h));
    // The rounding moves numerator and denominator by at most half the sum
    // of their coefficients' magnitudes; the exact terms have the amplitude
    // 3b (120) or 2b (90).
    const double bound =
        c.span == 3 ? std::hypot(kSqrt3, 2.0) / (3 * b) : std::hypot(1.0, 1.0) / (2 * b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!IsComputed(c, w, x)) continue;
        // The 5% margin over the rounding bound absorbs FastAtan2's own approximation.
        EXPECT_LE(AngleBetween(result[y][x], phase(x, y)), 1.05 * bound) << x << " " << y;
        EXPECT_FALSE(MaskBit(invalid, w, x, y));
      }
  }
}

// SpatialPhaseShiftingOf with a spatial code must give the same bits and the same invalid bytes as
// the direct call. A non-spatial code gives an empty result and leaves the invalid array at its
// three bytes.
TEST(SpatialPhaseShifting, TheMethodCodeChoosesTheCarrierStep) {
  const int w = 40, h = 3;
  ByteField image =
      Image(w, h, [](int x, int y) { return std::round(128 + 90 * std::cos(0.3 * y + 2.0 * x)); });
  ByteArray mask = ClearMask(w, h);
  for (const PhaseShiftMethod code : {kPhaseSpatial120, kPhaseSpatial90}) {
    SCOPED_TRACE(code);
    ByteArray direct, byCode;
    const DoubleField expected =
        code == kPhaseSpatial120 ? image.SpatialPhaseShifting120(mask, -1.0, 5.0, 3, direct)
                                 : image.SpatialPhaseShifting90(mask, -1.0, 5.0, 3, direct);
    const DoubleField result = SpatialPhaseShiftingOf(code, image, mask, -1.0, 5.0, 3, byCode);
    EXPECT_TRUE(fieldtest::SameBits(result, expected));
    ASSERT_EQ(byCode.Length(), direct.Length());
    for (int k = 0; k < direct.Length(); ++k) EXPECT_EQ(byCode[k], direct[k]);
  }
  ByteArray untouched(3, true);
  EXPECT_TRUE(
      SpatialPhaseShiftingOf(kPhaseFourFrame, image, mask, 0.0, 0.0, 0, untouched).IsEmpty());
  EXPECT_EQ(untouched.Length(), 3);
}

// The thresholds are chosen so that the random image yields both valid and invalid pixels, which
// the checks at the end require.
TEST(SpatialPhaseShifting, FormulaBitsInvalidPixelsAndEdges) {
  const int w = 41, h = 6;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> byte(0, 255);
  ByteField image = Image(w, h, [&](int, int) { return byte(random); });
  const double minVisibility = 25.0;
  const int minModulation = 70;
  for (const SpatialCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteArray mask = ClearMask(w, h);
    // The five-byte invalid array is replaced by one that fits the image.
    ByteArray invalid(5, true);
    DoubleField result = (image.*c.method)(mask, -1.0, minVisibility, minModulation, invalid);
    ASSERT_TRUE(result.IsOk());
    ASSERT_TRUE(invalid.FitsSize(w, h));
    int valid = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!IsComputed(c, w, x)) {  // no neighbourhood: the invalid value, no bit
          EXPECT_GT(IsNaN(result[y][x]), 0);
          EXPECT_FALSE(MaskBit(invalid, w, x, y));
          continue;
        }
        double p[4];
        for (int k = 0; k < c.span; ++k) p[k] = image[y][x - c.lead + k];
        const Terms t = Formula(c, p);
        // Exact equality holds because the method uses FastAtan2 on the same terms, not
        // std::atan2.
        EXPECT_EQ(result[y][x], FastAtan2(t.yn, t.xn)) << x << " " << y;
        const bool expectValid =
            t.m >= minModulation && t.s != 0 && t.k * t.m / t.s >= minVisibility * 0.01;
        EXPECT_EQ(MaskBit(invalid, w, x, y), !expectValid) << x << " " << y;
        valid += expectValid;
      }
    EXPECT_GT(valid, 0);
    EXPECT_LT(valid, w * h);
    for (int i = 0; i < mask.Length(); ++i) EXPECT_EQ(mask[i], 0);  // the input mask is read only
  }
}

// Any masked pixel inside a neighbourhood gives the masked value -7 and no invalid bit. Elsewhere,
// grey 90 makes xn = yn = 0, so the phase is 0 and the modulation is 0 < 1, which sets the invalid
// bit.
TEST(SpatialPhaseShifting, MaskedNeighbourhoodsAndUniformGrey) {
  const int w = 12, h = 2;
  ByteField grey = Image(w, h, [](int, int) { return 90; });
  for (const SpatialCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteArray mask = ClearMask(w, h);
    SetMaskBit(mask.Data(), 6);      // row 0, column 6
    SetMaskBit(mask.Data(), w + 0);  // row 1, column 0
    ByteArray invalid;
    DoubleField result = (grey.*c.method)(mask, -7.0, 0.0, 1, invalid);
    ASSERT_TRUE(result.IsOk());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!IsComputed(c, w, x)) continue;
        const int firstUsed = x - c.lead;
        const int maskedColumn = y == 0 ? 6 : 0;
        // The masked column lies within columns firstUsed..firstUsed + span - 1.
        const bool touches = maskedColumn >= firstUsed && maskedColumn < firstUsed + c.span;
        if (touches) {  // the masked value and no bit
          EXPECT_EQ(result[y][x], -7.0) << x << " " << y;
          EXPECT_FALSE(MaskBit(invalid, w, x, y)) << x << " " << y;
        } else {  // uniform grey has no modulation
          EXPECT_EQ(result[y][x], 0.0) << x << " " << y;
          EXPECT_TRUE(MaskBit(invalid, w, x, y)) << x << " " << y;
        }
      }
  }
  // 120: column 6 masks columns 5..7; 90: columns 3..6.
  ByteArray mask = ClearMask(w, h);
  SetMaskBit(mask.Data(), 6);
  ByteArray invalid;
  // Both calls reuse the same invalid array; only the phase values are checked here.
  DoubleField r120 = grey.SpatialPhaseShifting120(mask, -7.0, 0.0, 1, invalid);
  DoubleField r90 = grey.SpatialPhaseShifting90(mask, -7.0, 0.0, 1, invalid);
  for (int x = 0; x < w; ++x) {
    EXPECT_EQ(r120[0][x] == -7.0, x >= 5 && x <= 7) << x;
    EXPECT_EQ(r90[0][x] == -7.0, x >= 3 && x <= 6) << x;
  }
}

// With both thresholds at 0, only the s != 0 condition can fail, and it fails for every computed
// pixel of the black row.
TEST(SpatialPhaseShifting, BlackRowsAndNarrowImages) {
  // A black row has S = 0: invalid whatever the thresholds.
  ByteField image = Image(8, 2, [](int x, int y) { return y == 1 ? 0 : 100 + 20 * (x % 3); });
  for (const SpatialCase& c : kCases) {
    ByteArray invalid;
    DoubleField result = (image.*c.method)(ClearMask(8, 2), -1.0, 0.0, 0, invalid);
    ASSERT_TRUE(result.IsOk());
    for (int x = c.lead; x - c.lead + c.span <= 8; ++x) EXPECT_TRUE(MaskBit(invalid, 8, x, 1)) << x;
  }
  // Width 3: the 120 degree method computes column 1 only, the 90 degree
  // method nothing; widths 1 and 2 have no neighbourhood at all.
  for (int w = 1; w <= 3; ++w) {
    ByteField narrow = Image(w, 2, [](int x, int) { return 50 + 60 * x; });
    for (const SpatialCase& c : kCases) {
      ByteArray invalid;
      DoubleField result = (narrow.*c.method)(ClearMask(w, 2), -1.0, 0.0, 0, invalid);
      ASSERT_TRUE(result.IsOk());
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < w; ++x) {
          const bool computed = c.span == 3 && w == 3 && x == 1;
          EXPECT_EQ(IsNaN(result[y][x]) > 0, !computed) << c.name << " " << w << " " << x;
        }
    }
  }
}

// Each refusal must leave the caller's invalid array at its two bytes with the first byte
// unchanged. At the kernel level, a null image, a null mask while the mask is in use, null output
// bits or a zero width each give null.
TEST(SpatialPhaseShifting, RefusesWhatItCannotCompute) {
  ByteField image = Image(10, 3, [](int x, int) { return 10 * x; });
  ByteArray invalid(2, true);
  invalid[0] = 0x33;
  const auto unchanged = [&] {
    ASSERT_EQ(invalid.Length(), 2);
    EXPECT_EQ(invalid[0], 0x33);
  };
  for (const SpatialCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A 10 x 3 image has 30 mask bits, which need 4 bytes, so 3 bytes do not fit.
    ByteArray shortMask(3, true);  // the image needs 4 bytes
    EXPECT_FALSE((image.*c.method)(shortMask, 0.0, 0.0, 1, invalid).IsOk());
    unchanged();
    EXPECT_FALSE((image.*c.method)(ByteArray(), 0.0, 0.0, 1, invalid).IsOk());
    unchanged();
    EXPECT_FALSE((ByteField().*c.method)(ClearMask(10, 3), 0.0, 0.0, 1, invalid).IsOk());
    unchanged();
  }
  ByteArray mask = ClearMask(10, 3);
  ByteArray bits = ClearMask(10, 3);
  EXPECT_EQ(PhaseSpatial120(nullptr, mask.Data(), true, 0, 10, 3, 0, 1, bits.Data()), nullptr);
  EXPECT_EQ(PhaseSpatial120(image.Rows(), nullptr, true, 0, 10, 3, 0, 1, bits.Data()), nullptr);
  EXPECT_EQ(PhaseSpatial90(image.Rows(), mask.Data(), true, 0, 10, 3, 0, 1, nullptr), nullptr);
  EXPECT_EQ(PhaseSpatial90(image.Rows(), mask.Data(), true, 0, 0, 3, 0, 1, bits.Data()), nullptr);
  // Without the mask in use the kernel needs none.
  double** matrix = PhaseSpatial90(image.Rows(), nullptr, false, 0, 10, 3, 0, 1, bits.Data());
  EXPECT_NE(matrix, nullptr);
  tFreeMatrix(matrix);
}

}  // namespace
