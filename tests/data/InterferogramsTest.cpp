/*
 * Checks two phase conversions of a double field: fringes as an 8-bit interferogram with invalid
 * pixels flagged in a bit mask, and phase taken modulo 2π relative to a reference pixel. Row
 * builds one-row fields of a given kind. The cases cover wrapping at ±π, values far beyond a
 * 32-bit count of turns, and refusals for the other kind, an empty field, and a reference pixel
 * that is out of range or invalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"

using fieldtest::Row;

namespace {
TEST(Interferograms, FringesOfPhaseMarkInvalidPixels) {
  const DoubleField phase = Row({0.0, kPi / 2, kPi, 40 * kPi, InvalidValue, -kPi}, 0x848);
  ByteArray invalid(3, true);
  invalid[0] = 0xFF;
  const ByteField image = phase.InterferogramFromPhase(77, invalid);
  ASSERT_TRUE(image.IsOk());
  // The valid pixels follow 255 * (1 + cos φ) / 2, rounded: 0 gives 255, π/2 gives 127.5 and so
  // 128, π and -π give 0, and 40π is a whole number of turns; the invalid pixel takes the value
  // passed first, 77.
  const int expected[] = {255, 128, 0, 255, 77, 0};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(image[0][x], expected[x]) << x;
  ASSERT_EQ(invalid.Length(), 1);  // made anew for 6 pixels
  // One bit per pixel: only bit 4, the invalid fifth pixel, is set, and the 0xFF written before is
  // gone.
  EXPECT_EQ(invalid[0], 1 << 4);

  ByteArray untouched(1, true);
  EXPECT_FALSE(Row({0.0}, 0x1048).InterferogramFromPhase(0, untouched).IsOk());
  EXPECT_FALSE(DoubleField().InterferogramFromPhase(0, untouched).IsOk());
}

TEST(Interferograms, Mod2PiRelativeToAReferencePixel) {
  struct Case {
    double value, expected;
  } cases[] = {
      {1.0, 0.0},
      {1.0 + 2 * kPi, 0.0},
      {1.0 - 2 * kPi, 0.0},
      {1.0 + 1.5 * kPi, -kPi / 2},
      {1.0 - 1.5 * kPi, kPi / 2},
      {1.0 + kPi, kPi},
      {1.0 - kPi, kPi},
      {1.0 + 0.25, 0.25},
      {1.0 - 7.5 * kPi, kPi / 2},
  };
  // Each value is compared with the reference pixel (0, 0), which holds 1.0, and the difference is
  // wrapped into (-π, π]: a difference of -π comes out as +π, and -7.5π gives -7.5π + 8π = π/2.
  std::vector<double> values;
  for (const Case& c : cases) values.push_back(c.value);
  values.push_back(InvalidValuePositive);
  DoubleField phase = Row(values, 0x848);
  phase.SetFormat("%.4f");
  const DoubleField m = phase.Mod2PiFromPhase(0, 0);
  ASSERT_TRUE(m.IsOk());
  EXPECT_EQ(m.Kind(), 0x1048u);
  EXPECT_STREQ(m.Format().Get(), "%.4f");
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(m[0][static_cast<int>(i)], cases[i].expected, 1e-12) << i;
  EXPECT_EQ(IsNaN(m[0][static_cast<int>(std::size(cases))]), 1);  // copied unchanged
}

TEST(Interferograms, Mod2PiOfHugeValuesStaysInRange) {
  // Far more turns than a 32-bit count holds.
  const double big = 1e12 + 0.5;
  const DoubleField phase = Row({0.5, big, -big}, 0x848);
  const DoubleField m = phase.Mod2PiFromPhase(0, 0);
  ASSERT_TRUE(m.IsOk());
  for (int x = 1; x < 3; ++x) {
    const double v = m[0][x];
    EXPECT_LE(std::fabs(v), kPi) << x;
    // Congruent to value - reference, to the resolution of the value.
    const double d = phase[0][x] - 0.5;
    EXPECT_NEAR(std::cos(v), std::cos(d), 1e-3) << x;
    EXPECT_NEAR(std::sin(v), std::sin(d), 1e-3) << x;
  }
}

TEST(Interferograms, Mod2PiRefusals) {
  DoubleField phase = Row({1.0, InvalidValue}, 0x848);
  // The reference pixel must lie inside the 2x1 row, so x = 2, y = 1 and x = -1 are all refused.
  EXPECT_FALSE(phase.Mod2PiFromPhase(2, 0).IsOk());
  EXPECT_FALSE(phase.Mod2PiFromPhase(0, 1).IsOk());
  EXPECT_FALSE(phase.Mod2PiFromPhase(-1, 0).IsOk());
  EXPECT_FALSE(phase.Mod2PiFromPhase(1, 0).IsOk());  // reference value invalid
  EXPECT_FALSE(Row({1.0}, 0x1048).Mod2PiFromPhase(0, 0).IsOk());
}

}  // namespace
