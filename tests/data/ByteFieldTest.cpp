/*
 * Exercises ByteField storage: a zeroed allocation laid out as one contiguous row block, moves
 * that carry the print format along, adoption of a caller's row array that is refused for a zero
 * dimension, the check that keeps only integer print formats, and Copy versus ToResult.
 */
#include "data/ByteField.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Ramp;

namespace {

TEST(ByteFieldStorage, AllocationAdoptionAndMoves) {
  ByteField zeros(3, 2, true);
  ASSERT_TRUE(zeros.IsOk());
  EXPECT_EQ(zeros[1][2], 0);
  EXPECT_EQ(zeros.Rows()[1] - zeros.Rows()[0], 3);  // one contiguous block

  zeros.SetFormat("%4d");
  ByteField moved(std::move(zeros));
  EXPECT_FALSE(zeros.IsOk());
  EXPECT_STREQ(zeros.GetFormat(), "%d");  // the source's format went with it
  EXPECT_STREQ(moved.GetFormat(), "%4d");

  unsigned char** rows;
  tMatrix(&rows, 2, 2);
  ByteField refused(rows, 0, 2);
  // Even when the dimensions are refused, the adopted rows are taken from the caller, and the
  // caller's pointer is cleared.
  EXPECT_EQ(rows, nullptr);
  EXPECT_FALSE(refused.IsOk());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 2");
}

TEST(ByteFieldStorage, FormatsAreCheckedIntegerConversions) {
  ByteField f(1, 1, true);
  const struct {
    const char* given;
    const char* used;
  } cases[] = {{"%3d", "%3d"}, {"%x", "%x"}, {"%s", "%d"}, {"%g", "%d"}, {"%d%n", "%d"},
               {nullptr, "%d"}, {"", "%d"}};
  // SetFormat returns the field, so the check can be chained; non-integer conversions, a trailing
  // %n, null and empty all fall back to %d.
  for (const auto& c : cases) EXPECT_STREQ(f.SetFormat(c.given).GetFormat(), c.used);
}

TEST(ByteFieldResults, CopyAndToResult) {
  ByteField f = Ramp(4, 3);
  f.SetFormat("%3d");
  ByteField copy = f.Copy();
  ASSERT_TRUE(copy.IsOk());
  EXPECT_NE(copy.Rows()[0], f.Rows()[0]);
  EXPECT_EQ(copy[2][3], 23);
  EXPECT_STREQ(copy.GetFormat(), "%3d");
  // ToResult hands over the storage and leaves the source empty, unlike Copy, which allocates new
  // rows.
  ByteField taken = f.ToResult(false);
  EXPECT_FALSE(f.IsOk());
  EXPECT_EQ(taken[2][3], 23);
  EXPECT_FALSE(ByteField().Copy().IsOk());
}

}  // namespace
