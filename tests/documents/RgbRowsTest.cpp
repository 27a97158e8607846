// The rows of a true-colour picture: one block of 3 bytes per pixel, the
// clip of an area, and the weighted greyscale conversion.
#include <gtest/gtest.h>

#include <vector>

#include "documents/RgbRows.h"

namespace {

// Pixel (x, y) holds red 10 x + y, green 2 y, blue 255 - x.
unsigned char** TestRows(int width, int height) {
  unsigned char** rows = nullptr;
  if (!AllocateRgbRows(&rows, width, height)) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      rows[y][3 * x] = static_cast<unsigned char>(10 * x + y);
      rows[y][3 * x + 1] = static_cast<unsigned char>(2 * y);
      rows[y][3 * x + 2] = static_cast<unsigned char>(255 - x);
    }
  return rows;
}

TEST(RgbRowsTest, AllocationIsOneBlockAndFreeNullsThePointer) {
  unsigned char** rows = nullptr;
  ASSERT_NE(AllocateRgbRows(&rows, 4, 3), nullptr);
  EXPECT_EQ(rows[1], rows[0] + 12);
  EXPECT_EQ(rows[2], rows[0] + 24);
  FreeRgbRows(&rows);
  EXPECT_EQ(rows, nullptr);
  FreeRgbRows(&rows);  // nothing for null
  for (const auto& [w, h] : {std::pair{0, 3}, {3, 0}, {-1, 2}}) {
    unsigned char* dummy = nullptr;
    unsigned char** none = &dummy;
    EXPECT_EQ(AllocateRgbRows(&none, w, h), nullptr);
    EXPECT_EQ(none, nullptr);
  }
}

TEST(RgbRowsTest, ClipTakesTheBytesOfTheAreaFromThreeTimesX0) {
  unsigned char** rows = TestRows(10, 4);
  ASSERT_NE(rows, nullptr);
  unsigned char** clip = ClipRgbRows(rows, 5, 1, 3, 2);
  ASSERT_NE(clip, nullptr);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::vector<unsigned char>(clip[y], clip[y] + 9),
              std::vector<unsigned char>(rows[1 + y] + 15, rows[1 + y] + 24));
  EXPECT_EQ(clip[1][0], 50 + 2);
  EXPECT_EQ(ClipRgbRows(nullptr, 0, 0, 1, 1), nullptr);
  FreeRgbRows(&clip);
  FreeRgbRows(&rows);
}

TEST(RgbRowsTest, GreyIsTheTruncatedWeightedMean) {
  unsigned char** rows = TestRows(6, 3);
  ASSERT_NE(rows, nullptr);
  const struct {
    int wr, wg, wb;
  } weights[] = {{256, 0, 0}, {1, 1, 1}, {77, 151, 28}, {0, 0, 5}};
  for (const auto& w : weights) {
    const ByteField grey = RgbToGrey(rows, 6, 3, w.wr, w.wg, w.wb);
    ASSERT_TRUE(grey.IsOk());
    ASSERT_EQ(grey.Width(), 6);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        const int r = 10 * x + y, g = 2 * y, b = 255 - x;
        EXPECT_EQ(grey[y][x], (r * w.wr + g * w.wg + b * w.wb) / (w.wr + w.wg + w.wb));
      }
  }
  // Red 256 alone copies the red channel.
  EXPECT_EQ(RgbToGrey(rows, 6, 3, 256, 0, 0)[2][5], 52);
  // Nothing for a sum of zero; a negative weight stays within 0..255.
  EXPECT_FALSE(RgbToGrey(rows, 6, 3, 0, 0, 0).IsOk());
  EXPECT_FALSE(RgbToGrey(rows, 6, 3, 1, 1, -3).IsOk());
  const ByteField clamped = RgbToGrey(rows, 6, 3, 0, -1, 2);
  ASSERT_TRUE(clamped.IsOk());
  EXPECT_EQ(clamped[0][0], 255) << "2 x 255 - 0 is 510";
  FreeRgbRows(&rows);
}

}  // namespace
