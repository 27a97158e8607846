// The measuring operations of images on small hand-computed cases: the
// histogram, extremes with and without a mask, sums, column and row sums and
// the values along a line.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::ImageFromRows;
using fieldtest::MaskOf;
using fieldtest::Ramp;
using fieldtest::Values;

namespace {

// 6 x 4; the minimum 1 occurs at (5, 0) and (2, 3), the maximum 250 at (1, 1)
// and (4, 2).
const std::vector<std::vector<int>> kImage = {
    {9, 8, 7, 6, 5, 1}, {2, 250, 3, 4, 5, 6}, {7, 8, 9, 10, 250, 12}, {13, 14, 1, 16, 17, 18}};

TEST(ImageStatistics, HistogramOfRectangles) {
  const ByteField f = ImageFromRows({{0, 0, 7}, {0, 255, 7}});
  // The corners span x 0..1 and y 0..1, whose values are 0, 0, 0 and 255. Entries are fractions of
  // the pixel count, not counts.
  const DoubleArray h = f.Histogram(1, 1, 0, 0);  // corners in any order
  ASSERT_TRUE(h.IsOk());
  EXPECT_EQ(h.Length(), 256);
  EXPECT_EQ(h.Kind(), 0x88u);
  std::vector<double> expected(256, 0.0);
  expected[0] = 0.75;
  expected[255] = 0.25;
  EXPECT_EQ(Values(h), expected);

  const DoubleArray whole = f.Histogram();
  double sum = 0;
  for (double v : Values(whole)) sum += v;
  EXPECT_DOUBLE_EQ(sum, 1.0);
  // Two of the six pixels hold 7.
  EXPECT_DOUBLE_EQ(whole.Data()[7], 2.0 / 6.0);

  EXPECT_FALSE(f.Histogram(0, 0, 3, 1).IsOk());  // outside: no clipping
  EXPECT_FALSE(ByteField().Histogram().IsOk());
}

TEST(ImageStatistics, ExtremesKeepTheFirstPositionInRowOrder) {
  const ByteField f = ImageFromRows(kImage);
  int x = 0;
  int y = 0;
  // Rows are scanned top to bottom, so the 1 at (5, 0) wins over (2, 3).
  EXPECT_EQ(f.GetMinimum(&x, &y), 1);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(f.GetMaximum(&x, &y), 250);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // Starting at row 1 leaves out (5, 0). The rectangle x 2..5 leaves out the 250 at (1, 1).
  EXPECT_EQ(f.GetMinimum(0, 1, 5, 3, &x, &y), 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(f.GetMaximum(5, 3, 2, 1, &x, &y), 250);  // corners in any order
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 2);
  // Null position pointers are accepted. A single-pixel rectangle returns its own value, 9.
  EXPECT_EQ(f.GetMinimum(0, 0, 0, 0, nullptr, nullptr), 9);

  // x = 6 is past the last column: the result is -1 and both positions are set to -1.
  EXPECT_EQ(f.GetMinimum(0, 0, 6, 3, &x, &y), -1);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(ByteField().GetMaximum(&x, &y), -1);
}

TEST(ImageStatistics, UnmaskedExtremesAndSums) {
  const ByteField f = ImageFromRows(kImage);
  // The mask covers a minimum (1), a maximum (250) and the 13 at (0, 3).
  const ByteArray mask = MaskOf(f.Width(), f.Height(), {{5, 0}, {1, 1}, {0, 3}});
  int x = 0;
  int y = 0;
  EXPECT_EQ(f.GetMinimumUnmasked(mask, 0, 0, 5, 3, &x, &y), 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(f.GetMaximumUnmasked(mask, 0, 0, 5, 3, &x, &y), 250);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 2);

  long long all = 0;
  for (const auto& row : kImage)
    for (int v : row) all += v;
  EXPECT_EQ(f.GetSum(), all);
  EXPECT_EQ(f.GetSum(1, 1, 2, 2), 250 + 3 + 8 + 9);
  // The masked pixels 1, 250 and 13 are left out of the sum.
  EXPECT_EQ(f.GetSumUnmasked(mask, 0, 0, 5, 3), all - 1 - 250 - 13);
  EXPECT_EQ(f.GetSumUnmasked(mask, 1, 1, 2, 2), 3 + 8 + 9);

  // Every pixel of the rectangle masked: none taken.
  EXPECT_EQ(f.GetMaximumUnmasked(mask, 1, 1, 1, 1, &x, &y), -1);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // With no pixel taken, the sum also reports -1.
  EXPECT_EQ(f.GetSumUnmasked(mask, 5, 0, 5, 0), -1);
  // A mask too short for the image, an empty mask, a bad rectangle.
  const ByteArray shortMask(2, true);
  EXPECT_EQ(f.GetMinimumUnmasked(shortMask, 0, 0, 5, 3, &x, &y), -1);
  EXPECT_EQ(f.GetSumUnmasked(ByteArray(), 0, 0, 5, 3), -1);
  EXPECT_EQ(f.GetSum(0, 0, 5, 4), -1);
  EXPECT_EQ(f.GetMaximumUnmasked(mask, -1, 0, 5, 3, &x, &y), -1);
}

TEST(ImageStatistics, SumsBeyondThirtyTwoBits) {
  // 9000 x 1000 pixels of 255: 2 295 000 000, more than an int holds.
  ByteField f(9000, 1000, false);
  ASSERT_TRUE(f.IsOk());
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 9000; ++x) f[y][x] = 255;
  EXPECT_EQ(f.GetSum(), 2295000000LL);
  EXPECT_GT(f.GetSum(), static_cast<long long>(INT_MAX));
  // Sums over a fully clear mask also go past INT_MAX without wrapping.
  const ByteArray clear(static_cast<int>(MaskByteCount(9000, 1000)), true);
  EXPECT_EQ(f.GetSumUnmasked(clear, 0, 0, 8999, 999), 2295000000LL);
}

TEST(ImageStatistics, ColumnAndRowSums) {
  // Columns: 1 + 10 = 11, 2 + 20 = 22 and 255 + 255 = 510. Rows: 1 + 2 + 255 = 258 and 10 + 20 +
  // 255 = 285.
  const ByteField f = ImageFromRows({{1, 2, 255}, {10, 20, 255}});
  const DoubleArray columns = f.SumOfColumns();
  ASSERT_TRUE(columns.IsOk());
  EXPECT_EQ(columns.Kind(), 0x10088u);
  EXPECT_EQ(Values(columns), (std::vector<double>{11, 22, 510}));
  const DoubleArray rows = f.SumOfRows();
  ASSERT_TRUE(rows.IsOk());
  EXPECT_EQ(rows.Kind(), 0x10088u);
  EXPECT_EQ(Values(rows), (std::vector<double>{258, 285}));
  EXPECT_FALSE(ByteField().SumOfColumns().IsOk());
  EXPECT_FALSE(ByteField().SumOfRows().IsOk());
}

TEST(ImageStatistics, LineData) {
  // Values follow 10 * y + x, for example (3, 4) gives 43.
  const ByteField f = Ramp(5, 5);
  const struct {
    int x1, y1, x2, y2;
    std::vector<double> values;
  } cases[] = {
      {3, 4, 3, 4, {43}},
      {0, 0, 4, 2, {0, 11, 12, 23, 24}},
      {4, 1, 1, 1, {14, 13, 12, 11}},
      {2, 0, 2, 3, {2, 12, 22, 32}},
      {1, 4, 0, 0, {41, 31, 20, 10, 0}},
  };
  for (const auto& c : cases) {
    const DoubleArray line = f.GetLineData(c.x1, c.y1, c.x2, c.y2);
    ASSERT_TRUE(line.IsOk());
    EXPECT_EQ(line.Kind(), 0x88u);
    EXPECT_EQ(Values(line), c.values) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
  // An endpoint off the image fails rather than being clipped.
  EXPECT_FALSE(f.GetLineData(0, 0, 5, 0).IsOk());
  EXPECT_FALSE(f.GetLineData(-1, 0, 2, 2).IsOk());
}

}  // namespace
