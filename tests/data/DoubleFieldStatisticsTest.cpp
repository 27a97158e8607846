/*
 * Tests a DoubleField's minimum, maximum, sum, valid-value count and invalid-value check, over the
 * whole field or over a rectangle whose two corners may come in any order. The tests also cover
 * variants that skip pixels set in a bit mask, and the column and row sum profiles. Every
 * statistic skips infinities, NaN and, as the counts show, the denormal. A refusal gives a NaN
 * with sign -1 for the minimum and +1 for the maximum and sum, positions of -1, and a count of -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::MaskOf;

namespace {

// Under IEEE arithmetic, 0.0/0.0 gives NaN and 1.0/0.0 gives +infinity. 4.9e-324 is the smallest
// denormal, which these statistics count as invalid.
const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;
const double kDenormal = 4.9e-324;

// 4 x 3 field: the minimum -2 appears twice, the maximum 9 twice; invalid
// values (which would win a plain comparison) are skipped.
Grid Sample() {
  // In row-major order the first -2 is at (3, 0) and the first 9 at (2, 0). The rectangle from (1,
  // 1) to (3, 2) holds -2, inf, 9, 5, 1 and 0.5.
  return {{3.0, -kInf, 9.0, -2.0},  //
          {kNaN, -2.0, kInf, 9.0},
          {kDenormal, 5.0, 1.0, 0.5}};
}

TEST(DoubleFieldStatistics, ExtremesSkipInvalidValuesAndKeepTheFirstPosition) {
  const DoubleField f = FromRows(Sample());
  // Both start at 7 so that a call which failed to write the positions would be noticed.
  int x = 7, y = 7;
  EXPECT_EQ(f.GetMinimum(&x, &y), -2.0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 0);  // the first -2 in row-major order
  EXPECT_EQ(f.GetMaximum(&x, &y), 9.0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(f.GetMinimum(), -2.0);  // positions are optional

  // Corner order does not matter: every ordering of one rectangle agrees.
  struct Corners {
    int x0, y0, x1, y1;
  };
  for (Corners c :
       {Corners{1, 1, 3, 2}, Corners{3, 2, 1, 1}, Corners{1, 2, 3, 1}, Corners{3, 1, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1);
    EXPECT_EQ(f.GetMinimum(c.x0, c.y0, c.x1, c.y1, &x, &y), -2.0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(f.GetMaximum(c.x0, c.y0, c.x1, c.y1, &x, &y), 9.0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    // The infinity at (2, 1) is left out of both the sum and the count, which leaves 5 valid
    // values.
    EXPECT_EQ(f.GetSum(c.x0, c.y0, c.x1, c.y1), -2.0 + 9.0 + 5.0 + 1.0 + 0.5);
    EXPECT_EQ(f.CountValidValues(c.x0, c.y0, c.x1, c.y1), 5);
    EXPECT_TRUE(f.HasInvalidValues(c.x0, c.y0, c.x1, c.y1));
  }
}

TEST(DoubleFieldStatistics, OnePixelRectangles) {
  const DoubleField f = FromRows(Sample());
  int x = 7, y = 7;
  EXPECT_EQ(f.GetMinimum(2, 2, 2, 2, &x, &y), 1.0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  // An invalid value: the no-result values (NaN with either sign) and -1.
  for (int px : {0, 1}) {
    // px 0 picks (0, 1), the NaN, and px 1 picks (1, 0), -infinity.
    const int py = px == 0 ? 1 : 0;
    const double minimum = f.GetMinimum(px, py, px, py, &x, &y);
    EXPECT_EQ(IsNaN(minimum), -1);  // InvalidValue
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    const double maximum = f.GetMaximum(px, py, px, py, &x, &y);
    EXPECT_EQ(IsNaN(maximum), 1);  // InvalidValuePositive
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // With no valid value, the sum is the positive no-result NaN rather than 0.
    EXPECT_EQ(IsNaN(f.GetSum(px, py, px, py)), 1);
    EXPECT_EQ(f.CountValidValues(px, py, px, py), 0);
    EXPECT_TRUE(f.HasInvalidValues(px, py, px, py));
  }
  EXPECT_EQ(f.GetSum(3, 2, 3, 2), 0.5);
  EXPECT_FALSE(f.HasInvalidValues(3, 2, 3, 2));
}

TEST(DoubleFieldStatistics, CountsAndSumsOverTheWholeField) {
  const DoubleField f = FromRows(Sample());
  EXPECT_EQ(f.CountValidValues(), 8);
  EXPECT_TRUE(f.HasInvalidValues());
  // Eight valid values are summed; the infinities, the NaN and the denormal are left out.
  EXPECT_EQ(f.GetSum(), 3.0 + 9.0 - 2.0 - 2.0 + 9.0 + 5.0 + 1.0 + 0.5);
  const DoubleField clean = FromRows({{1, 2}, {3, 4}});
  EXPECT_FALSE(clean.HasInvalidValues());
  EXPECT_EQ(clean.CountValidValues(), 4);
  // The first valid value starts the sum, so a lone -0.0 keeps its sign.
  const DoubleField negativeZero = FromRows({{kNaN, -0.0}});
  EXPECT_TRUE(std::signbit(negativeZero.GetSum()));
}

TEST(DoubleFieldStatistics, RefusalsGiveTheNoResultValues) {
  const DoubleField f = FromRows(Sample());
  const DoubleField empty;
  int x = 7, y = 7;
  // A corner outside the field: no clipping, no reading past the rows.
  struct Corners {
    int x0, y0, x1, y1;
  };
  // x1 = 4 and y1 = 3 are one past the 4 x 3 field, and the other corners are negative or wholly
  // outside. A count of -1 tells such a refusal apart from a rectangle with 0 valid values.
  for (Corners c : {Corners{0, 0, 4, 2}, Corners{0, 0, 3, 3}, Corners{-1, 0, 3, 2},
                    Corners{0, -1, 0, 0}, Corners{5, 5, 6, 6}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1);
    EXPECT_EQ(IsNaN(f.GetMinimum(c.x0, c.y0, c.x1, c.y1, &x, &y)), -1);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(IsNaN(f.GetMaximum(c.x0, c.y0, c.x1, c.y1, &x, &y)), 1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(IsNaN(f.GetSum(c.x0, c.y0, c.x1, c.y1)), 1);
    EXPECT_EQ(f.CountValidValues(c.x0, c.y0, c.x1, c.y1), -1);
    EXPECT_FALSE(f.HasInvalidValues(c.x0, c.y0, c.x1, c.y1));
  }
  EXPECT_EQ(IsNaN(empty.GetMinimum(&x, &y)), -1);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(IsNaN(empty.GetMaximum()), 1);
  EXPECT_EQ(IsNaN(empty.GetSum()), 1);
  EXPECT_EQ(empty.CountValidValues(), -1);
  EXPECT_FALSE(empty.HasInvalidValues());
  EXPECT_FALSE(empty.SumOfColumns().IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(DoubleFieldStatistics, UnmaskedStatisticsSkipMaskedPixels) {
  const DoubleField f = FromRows({{1, 8, 3},  //
                                  {9, kNaN, -4},
                                  {2, 7, 6}});
  // The extremes of the field and one more pixel are masked.
  const ByteArray mask = MaskOf(3, 3, {{0, 1}, {2, 1}, {1, 0}});
  int x = 7, y = 7;
  EXPECT_EQ(f.GetMinimumUnmasked(mask, 0, 0, 2, 2, &x, &y), 1.0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The mask removes 9, -4 and 8, so the minimum is 1 at (0, 0) and the maximum is 7 at (1, 2).
  // Here the corners are given in reverse order.
  EXPECT_EQ(f.GetMaximumUnmasked(mask, 2, 2, 0, 0, &x, &y), 7.0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(f.GetSumUnmasked(mask, 0, 2, 2, 0), 1.0 + 3.0 + 2.0 + 7.0 + 6.0);
  // Row 1 from column 1 to column 2 holds only the NaN and the masked -4.
  EXPECT_EQ(IsNaN(f.GetSumUnmasked(mask, 1, 1, 2, 1)), 1) << "only masked and invalid pixels";

  // A longer mask is accepted; one byte too short is refused.
  ByteArray longer(5, true);
  // No bit of this mask is set, so the unmasked sum equals the plain sum.
  EXPECT_EQ(f.GetSumUnmasked(longer, 0, 0, 2, 2), f.GetSum());
  // 9 pixels need (9 + 7) / 8 = 2 bytes, so this 1-byte mask is refused.
  ByteArray shorter(static_cast<int>(MaskLength(3, 3)) - 1, true);
  EXPECT_EQ(IsNaN(f.GetMinimumUnmasked(shorter, 0, 0, 2, 2, &x, &y)), -1);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(IsNaN(f.GetMaximumUnmasked(shorter, 0, 0, 2, 2)), 1);
  EXPECT_EQ(IsNaN(f.GetSumUnmasked(shorter, 0, 0, 2, 2)), 1);
  const ByteArray none;
  EXPECT_EQ(IsNaN(f.GetSumUnmasked(none, 0, 0, 2, 2)), 1);
  // x1 = 3 lies outside the 3-wide field.
  EXPECT_EQ(IsNaN(f.GetMinimumUnmasked(mask, 0, 0, 3, 2)), -1);
}

TEST(DoubleFieldStatistics, ProfilesOfColumnsAndRows) {
  DoubleField f = FromRows({{1, kNaN, 4},  //
                            {2, kInf, -1}});
  f.SetFormat("%.3f");
  // Column sums skip invalid values: column 0 gives 1 + 2 = 3 and column 2 gives 4 + (-1) = 3.
  // Both profiles take kind 0x10088 and the field's format.
  const DoubleArray columns = f.SumOfColumns();
  ASSERT_EQ(columns.Length(), 3);
  EXPECT_EQ(columns[0], 3.0);
  EXPECT_EQ(columns[1], 0.0);  // no valid value: 0, unlike GetSum
  EXPECT_EQ(columns[2], 3.0);
  EXPECT_EQ(columns.Kind(), 0x10088u);
  EXPECT_STREQ(columns.Format().Get(), "%.3f");

  const DoubleArray rowSums = f.SumOfRows();
  ASSERT_EQ(rowSums.Length(), 2);
  // Row sums are 1 + 4 = 5 and 2 + (-1) = 1, again skipping NaN and infinity.
  EXPECT_EQ(rowSums[0], 5.0);
  EXPECT_EQ(rowSums[1], 1.0);
  EXPECT_EQ(rowSums.Kind(), 0x10088u);
  EXPECT_STREQ(rowSums.Format().Get(), "%.3f");

  // After this kind change, both profiles are refused.
  f.SetKind(0x2048);
  EXPECT_FALSE(f.SumOfColumns().IsOk());
  EXPECT_FALSE(f.SumOfRows().IsOk());
}

}  // namespace
