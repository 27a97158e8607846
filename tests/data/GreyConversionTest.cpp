// Colour to grey: the weighted mean of the three components, truncated,
// checked on hand-computed colours and on a whole picture through a palette.
#include <gtest/gtest.h>

#include "data/GreyConversion.h"

namespace {

TEST(GreyConversionTest, WeightedMeansOfHandComputedColours) {
  const struct {
    unsigned char r, g, b;
    GreyWeights w;
    int grey;
  } cases[] = {
      // Standard: (77 * 200 + 151 * 100 + 28 * 50) / 256 = 31900 / 256 = 124.6
      {200, 100, 50, {77, 151, 28}, 124},
      {255, 255, 255, {77, 151, 28}, 255},
      {0, 0, 0, {77, 151, 28}, 0},
      // One channel alone.
      {13, 200, 99, {256, 0, 0}, 13},
      {13, 200, 99, {0, 256, 0}, 200},
      {13, 200, 99, {0, 0, 256}, 99},
      // Equal weights: (10 + 20 + 31) / 3 = 20.33
      {10, 20, 31, {1, 1, 1}, 20},
      // All negative: the same mean as the positive weights.
      {200, 100, 50, {-77, -151, -28}, 124},
      // Mixed signs leave 0..255: limited, never wrapped.
      {255, 0, 0, {512, -256, 0}, 255},
      {0, 255, 0, {512, -256, 0}, 0},
      // Weights that cancel.
      {10, 20, 30, {1, -1, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.r) << " " << int(c.g) << " " << int(c.b) << " / "
                                    << c.w.red << " " << c.w.green << " " << c.w.blue);
    EXPECT_EQ(GreyOfColour(c.r, c.g, c.b, c.w), c.grey);
  }
}

TEST(GreyConversionTest, APictureBecomesTheGreyOfItsPaletteColours) {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette.red[i] = static_cast<unsigned char>(i);
    palette.green[i] = static_cast<unsigned char>(255 - i);
    palette.blue[i] = static_cast<unsigned char>(i / 2);
  }
  ByteField picture(3, 2, false);
  const unsigned char indices[2][3] = {{0, 10, 255}, {128, 7, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture[y][x] = indices[y][x];
  const GreyWeights standard;
  const ByteField grey = GreyscaleOfPicture(picture, palette, standard);
  ASSERT_TRUE(grey.IsOk());
  ASSERT_EQ(grey.Width(), 3);
  ASSERT_EQ(grey.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const int p = indices[y][x];
      EXPECT_EQ(grey[y][x], (77 * p + 151 * (255 - p) + 28 * (p / 2)) / 256) << x << "," << y;
    }
  EXPECT_FALSE(GreyscaleOfPicture(picture, palette, GreyWeights{0, 0, 0}).IsOk());
  EXPECT_FALSE(GreyscaleOfPicture(ByteField(), palette, standard).IsOk());
}

}  // namespace
