// The numbers behind the brightness and contrast previews: the area of the
// preview, the brightness offset of each slider position and the grey
// palettes shown, against hand-computed values.
#include <gtest/gtest.h>

#include "data/DoubleArray.h"
#include "forms/IntensityPreview.h"
#include "support/FieldBuilders.h"

namespace {

std::vector<int> Greys(const Palette& p) {
  std::vector<int> greys;
  for (int i = 0; i < 256; ++i) {
    EXPECT_TRUE(p.red[i] == p.green[i] && p.green[i] == p.blue[i]) << i;
    greys.push_back(p.red[i]);
  }
  return greys;
}

TEST(IntensityPreviewTest, NegativeCornersStandForTheImageEdges) {
  const PreviewArea whole = CompletePreviewArea(40, 30, -1, -1, -1, -1);
  EXPECT_EQ((std::vector<int>{whole.x, whole.y, whole.width, whole.height}),
            (std::vector<int>{0, 0, 40, 30}));
  const PreviewArea part = CompletePreviewArea(40, 30, 5, 6, 9, 6);
  EXPECT_EQ((std::vector<int>{part.x, part.y, part.width, part.height}),
            (std::vector<int>{5, 6, 5, 1}));
}

TEST(IntensityPreviewTest, BrightnessSliderSpansFromBlackToWhite) {
  // A uniform area of m: span 255, start (100 m) div 255; 0 % turns m black,
  // 100 % white.
  for (int m : {0, 37, 128, 255}) {
    SCOPED_TRACE(m);
    const BrightnessScale scale(m, m);
    EXPECT_EQ(scale.Span(), 255);
    EXPECT_EQ(scale.StartPosition(), 100 * m / 255);
    EXPECT_EQ(scale.Offset(0), -m);
    EXPECT_EQ(scale.Offset(100), 255 - m);
    EXPECT_LE(scale.Offset(scale.StartPosition()), 0);
    EXPECT_GT(scale.Offset(scale.StartPosition()), -5);
  }
  // 40..200: span 415, start 48, whose offset is 199 - 200 = -1.
  const BrightnessScale scale(40, 200);
  EXPECT_EQ(scale.Span(), 415);
  EXPECT_EQ(scale.StartPosition(), 48);
  EXPECT_EQ(scale.Offset(48), -1);
  EXPECT_EQ(scale.Offset(0), -200);
  EXPECT_EQ(scale.Offset(100), 215);
  // The palette of an offset: the ramp moved and held at its ends.
  const std::vector<int> shifted = Greys(BrightnessPalette(-200));
  EXPECT_EQ(shifted[200], 0);
  EXPECT_EQ(shifted[255], 55);
  EXPECT_EQ(Greys(BrightnessPalette(215))[40], 255);
}

TEST(IntensityPreviewTest, ContrastPalettesOfMarkersAndThresholds) {
  std::vector<int> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = i;
  EXPECT_EQ(Greys(ContrastPalette(0, 255)), ramp) << "untouched markers: the plain ramp";
  // 100..163: 64 entries rising by 4 from 0.
  const std::vector<int> narrow = Greys(ContrastPalette(100, 163));
  EXPECT_EQ(narrow[99], 0);
  EXPECT_EQ(narrow[100], 0);
  EXPECT_EQ(narrow[101], 4);
  EXPECT_EQ(narrow[163], 252);
  EXPECT_EQ(narrow[164], 255);

  // Relative frequencies with one most frequent grey value, 90.
  std::vector<double> shares(256, 0.0);
  shares[10] = 0.1;
  shares[90] = 0.6;
  shares[200] = 0.3;
  const DoubleArray histogram = fieldtest::FromValues(shares);
  EXPECT_DOUBLE_EQ(ThresholdOfPosition(0, 0.6), 0.0);
  EXPECT_DOUBLE_EQ(ThresholdOfPosition(50, 0.6), 0.3);
  EXPECT_EQ(Greys(ThresholdPalette(histogram, 0.0)), ramp);
  // 100 %: up to 90 black, above it white.
  const std::vector<int> top = Greys(ThresholdPalette(histogram, ThresholdOfPosition(100, 0.6)));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(top[i], i <= 90 ? 0 : 255) << i;
  // 50 %: the range 90..200.
  const std::vector<int> half = Greys(ThresholdPalette(histogram, 0.3));
  EXPECT_EQ(half[89], 0);
  EXPECT_EQ(half[90], 0);
  EXPECT_EQ(half[201], 255);
  EXPECT_EQ(half[145], 126);  // 55 steps of 256 / 111, truncated
}

}  // namespace
