// Display images of 2D data (the linear ramp, the display functions and
// their special indices) and the conversion of 2D data to greyscale images.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Row;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kE = 2.718281828459045;

std::vector<int> Pixels(const ByteField& image) {
  std::vector<int> out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image[y][x]);
  return out;
}

std::vector<int> Repeat(int value, int n) { return std::vector<int>(n, value); }

TEST(DoubleFieldDisplay, LinearRampAndSpecialIndices) {
  const DoubleField f = Row({0, 1, 2, 3, 4, 4.5, -0.5, kNaN, kInf, -kInf, 4.9e-324});
  const ByteField d = f.ToDisplayImage(0.0, 4.0);
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(Pixels(d), (std::vector<int>{0, 63, 126, 189, 251, 253, 252, 254, 254, 254, 254}));
  EXPECT_EQ(f[0][1], 1.0);  // the source is unchanged

  // A value just below the top stays on the ramp although the product
  // rounds to 252: low -1, high 2^54, value 2^54 - 2 gives (v - low) s = 252.
  const double top = std::ldexp(1.0, 54);
  EXPECT_EQ(Pixels(Row({top - 2.0, top, -1.0}).ToDisplayImage(-1.0, top)),
            (std::vector<int>{251, 251, 0}));
  // A range wider than the largest double is measured in halves.
  const double huge = std::ldexp(1.0, 1023);
  EXPECT_EQ(Pixels(Row({-huge, 0.0, huge, huge / 2}).ToDisplayImage(MinMarker, MaxMarker)),
            (std::vector<int>{0, 126, 251, 189}));
}

TEST(DoubleFieldDisplay, ModuloTwoPiDataAreClippedToMinusPiPi) {
  const DoubleField f = Row({-4.0, 4.0, -kPi, 0.0, 3.0, kPi}, Kind2DPhaseMod2Pi);
  // trunc((v + 10) * 12.6) inside -pi..pi.
  EXPECT_EQ(Pixels(f.ToDisplayImage(-10.0, 10.0)), (std::vector<int>{252, 253, 86, 126, 163, 165}));
  // Infinite limits are -pi and pi for modulo 2 pi data, the data's own
  // extremes otherwise.
  const DoubleField g = Row({-1.0, 1.0, 2.0}, Kind2DPhaseMod2Pi);
  EXPECT_EQ(Pixels(g.ToDisplayImage(-kInf, kInf)), (std::vector<int>{85, 166, 206}));
  const DoubleField general = Row({-1.0, 0.0, 1.0});
  EXPECT_EQ(Pixels(general.ToDisplayImage(-kInf, kInf)), (std::vector<int>{0, 126, 251}));
}

TEST(DoubleFieldDisplay, LimitsThatCannotBeUsed) {
  // A constant field shown over its own range: the byte of the truncated
  // value, 126 where that would be a special index; invalid pixels 254.
  const struct {
    double value;
    int index;
  } constants[] = {{5.0, 5},    {5.9, 5},      {300.0, 44}, {253.0, 126},
                   {-3.0, 126}, {-300.0, 212}, {1e300, 0},  {251.0, 251}};
  for (const auto& c : constants) {
    EXPECT_EQ(Pixels(Row({c.value, c.value, kNaN}).ToDisplayImage(MinMarker, MaxMarker)),
              (std::vector<int>{c.index, c.index, 254}))
        << c.value;
  }
  // No valid value, or a limit that is not a number: 254 everywhere.
  EXPECT_EQ(Pixels(Row({kNaN, kInf}).ToDisplayImage(MinMarker, MaxMarker)), Repeat(254, 2));
  EXPECT_EQ(Pixels(Row({1.0, 2.0}).ToDisplayImage(kNaN, 2.0)), Repeat(254, 2));
  // Tested before a reversed range falls back: a denormal limit is unusable.
  EXPECT_EQ(Pixels(Row({1.0, 2.0}).ToDisplayImage(4.9e-324, -1.0)), Repeat(254, 2));
  EXPECT_EQ(Pixels(Row({kNaN, kNaN}).ToDisplayImage(3.0, 1.0)), Repeat(254, 2));
  // A reversed range falls back to the data's own range.
  const DoubleField f = Row({-2.0, 0.0, 6.0, kNaN});
  EXPECT_EQ(Pixels(f.ToDisplayImage(5.0, 1.0)), Pixels(f.ToDisplayImage(-2.0, 6.0)));
  EXPECT_EQ(Pixels(f.ToDisplayImage(5.0, 1.0)), (std::vector<int>{0, 63, 251, 254}));
  EXPECT_FALSE(DoubleField().ToDisplayImage(0.0, 1.0).IsOk());
}

TEST(DoubleFieldDisplay, DisplayFunctions) {
  // 4 x 1: the centre pixel is column 2, left out of the range.
  const double a = kE - 1.0;
  const DoubleField f = Row({-a, 0.0, 100.0, a});
  double min = 0.0, max = 0.0;
  f.GetDisplayFunctionRange(1, &min, &max);
  EXPECT_NEAR(min, -1.0, 1e-15);
  EXPECT_NEAR(max, 1.0, 1e-15);
  EXPECT_EQ(Pixels(f.ToDisplayImageWithFunction(1)), (std::vector<int>{0, 126, 253, 251}));
  // Fourth root: -16, 0, 1, 16 give -2, 0, 1, 2 (centre -100 below the range).
  // 6 x 1: the centre is column 3.
  const DoubleField g = Row({-16.0, 0.0, 1.0, -100.0, 16.0, kNaN});
  EXPECT_EQ(Pixels(g.ToDisplayImageWithFunction(2)),
            (std::vector<int>{0, 126, 189, 252, 251, 254}));
  // Any other mode: the linear ramp over the whole range.
  EXPECT_EQ(Pixels(g.ToDisplayImageWithFunction(7)),
            Pixels(g.ToDisplayImage(MinMarker, MaxMarker)));
  g.GetDisplayFunctionRange(7, &min, &max);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 0.0);
  // One function value apart from the centre: 126, invalid 254.
  EXPECT_EQ(Pixels(Row({3.0, 3.0, -50.0, kNaN}).ToDisplayImageWithFunction(1)),
            (std::vector<int>{126, 126, 126, 254}));
  // Nothing valid apart from the centre, and an empty field.
  Row({kNaN, 1.0, kNaN}).GetDisplayFunctionRange(1, &min, &max);
  EXPECT_EQ(min, DBL_MAX);
  EXPECT_EQ(max, -DBL_MAX);
  EXPECT_EQ(Pixels(Row({kNaN, 1.0, kNaN}).ToDisplayImageWithFunction(1)),
            (std::vector<int>{254, 252, 254}));
  DoubleField().GetDisplayFunctionRange(1, &min, &max);
  EXPECT_TRUE(std::isnan(min) && std::isnan(max));
  EXPECT_FALSE(DoubleField().ToDisplayImageWithFunction(1).IsOk());
  EXPECT_FALSE(Row({1.0, 2.0}, Kind2DFrequency).ToDisplayImageWithFunction(1).IsOk());
}

TEST(DoubleFieldDisplay, MakeDisplayImageChoosesByKindAndMode) {
  const DoubleField f = Row({-16.0, 0.0, -100.0, 1.0, 16.0});
  EXPECT_EQ(Pixels(f.MakeDisplayImage(0, 0.0, 1.0, 1)), Pixels(f.ToDisplayImage(0.0, 1.0)));
  EXPECT_EQ(Pixels(f.MakeDisplayImage(2, 0.0, 1.0, 1)), Pixels(f.ToDisplayImageWithFunction(2)));
  // Frequency data go to the spectrum display, which refuses this size.
  EXPECT_FALSE(Row({1.0, 2.0, 3.0}, Kind2DFrequency).MakeDisplayImage(0, 0.0, 1.0, 1).IsOk());
}

TEST(DoubleFieldDisplay, ConvertToImage) {
  const DoubleField f = Row({0.5, 0.0, 1.0, kNaN, -1.0, 3.0, 0.25, -kInf});
  EXPECT_EQ(Pixels(f.ConvertToImage(0.0, 1.0)), (std::vector<int>{128, 0, 255, 0, 0, 255, 64, 0}));
  // Markers and a reversed range: the data's own range -1..3.
  EXPECT_EQ(Pixels(f.ConvertToImage(MinMarker, MaxMarker)),
            (std::vector<int>{96, 64, 128, 0, 0, 255, 80, 0}));
  EXPECT_EQ(Pixels(f.ConvertToImage(1.0, 0.0)), Pixels(f.ConvertToImage(-1.0, 3.0)));
  // high = low: the truncated byte everywhere, invalid pixels too.
  EXPECT_EQ(Pixels(Row({300.0, kNaN}).ConvertToImage(MaxMarker, MinMarker)), Repeat(44, 2));
  EXPECT_EQ(Pixels(Row({-3.5, kNaN}).ConvertToImage(MaxMarker, MinMarker)), Repeat(253, 2));
  // Unusable limits: 0 everywhere.
  EXPECT_EQ(Pixels(Row({1.0, 2.0}).ConvertToImage(kInf, 2.0)), Repeat(0, 2));
  EXPECT_EQ(Pixels(Row({kNaN, kNaN}).ConvertToImage(MinMarker, MaxMarker)), Repeat(0, 2));
  // Rounding up to 256 just below the top stays 255.
  const double top = std::ldexp(1.0, 54);
  EXPECT_EQ(Pixels(Row({top - 2.0, -1.0}).ConvertToImage(-1.0, top)), (std::vector<int>{255, 0}));
  const double huge = std::ldexp(1.0, 1023);
  EXPECT_EQ(Pixels(Row({-huge, huge, 0.0}).ConvertToImage(MinMarker, MaxMarker)),
            (std::vector<int>{0, 255, 128}));
  EXPECT_FALSE(DoubleField().ConvertToImage(0.0, 1.0).IsOk());
}

TEST(DoubleFieldDisplay, TwoDimensionalFieldsKeepTheirGeometry) {
  DoubleField f(3, 2, false);
  const double values[2][3] = {{0.0, 1.0, 2.0}, {3.0, kNaN, 4.0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) f[y][x] = values[y][x];
  const ByteField d = f.ToDisplayImage(0.0, 4.0);
  ASSERT_EQ(d.Width(), 3);
  ASSERT_EQ(d.Height(), 2);
  EXPECT_EQ(Pixels(d), (std::vector<int>{0, 63, 126, 189, 254, 251}));
  const ByteField g = f.ConvertToImage(0.0, 4.0);
  EXPECT_EQ(Pixels(g), (std::vector<int>{0, 64, 128, 192, 0, 255}));
  EXPECT_TRUE(headless::ProtocolText().empty());
}

}  // namespace
