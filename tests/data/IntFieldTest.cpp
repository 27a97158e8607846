/*
 * Checks a two-dimensional integer field: construction with and without a fill value, refusal of a
 * zero dimension with a protocol message, moving, copying, clipping, format handling, pasting one
 * field into another, and reading a row back as doubles. Numbered gives every cell a value that
 * names its position, so a value read later shows which source cell it came from.
 */
#include "data/IntField.h"

#include <gtest/gtest.h>

#include "support/HeadlessServices.h"

namespace {

// Cell (x, y) holds 100 * y + x, so row 2, column 1 holds 201.
IntField Numbered(int w, int h) {
  IntField f(w, h, false, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = 100 * y + x;
  return f;
}

TEST(IntFieldStorage, ConstructionFillAndRefusal) {
  IntField sevens(3, 2, true, 7);
  ASSERT_TRUE(sevens.IsOk());
  EXPECT_EQ(sevens[1][2], 7);
  IntField none(0, 5, true, 7);
  EXPECT_FALSE(none.IsOk());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 5");
  PointList points;
  points.Allocate(2, 1, true);
  ASSERT_TRUE(points.IsOk());
  EXPECT_EQ(points[0][0], 0);
  EXPECT_EQ(points[0][1], 0);
  IntField moved(std::move(sevens));
  EXPECT_FALSE(sevens.IsOk());
  EXPECT_TRUE(moved.IsOk());
}

TEST(IntFieldResults, CopyClipAndFormats) {
  IntField f = Numbered(4, 3);
  IntField copy = f.Copy();
  ASSERT_TRUE(copy.IsOk());
  EXPECT_STREQ(copy.Format().Get(), "");  // a null format copies as the empty text
  IntField whole = f.Clip(0, 0, 4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(whole[y][x], copy[y][x]);
  // Clip takes x, y, width and height: from column 1 a width of 4 runs past the 4 columns, so the
  // clip is refused.
  EXPECT_FALSE(f.Clip(1, 0, 4, 3).IsOk());
  IntField part = f.Clip(1, 1, 2, 2);
  // The 2x2 clip starts at (1, 1), so its cell (1, 1) is source cell (2, 2), which holds 202.
  EXPECT_EQ(part[1][1], 202);
  f.SetFormat("%5d");
  EXPECT_STREQ(f.Copy().Format().Get(), "%5d");
  f.SetFormat("%s");
  EXPECT_STREQ(f.Format().Get(), "%d");
}

TEST(IntFieldEditing, InsertAreaClipsToTheField) {
  IntField source = Numbered(3, 3);
  IntField target(4, 4, true, -1);
  EXPECT_TRUE(target.InsertArea(source, 3, 1, 0, 0, 3, 3));  // one column fits
  EXPECT_EQ(target[1][3], 0);
  // Target rows 1 to 3 of column 3 take source column 0, so target row 3 gets source row 2, which
  // holds 200.
  EXPECT_EQ(target[3][3], 200);
  EXPECT_EQ(target[1][2], -1);
  EXPECT_FALSE(target.InsertArea(source, 4, 1, 0, 0, 3, 3));
  EXPECT_FALSE(target.InsertArea(source, 0, 0, 1, 1, 3, 3));
  EXPECT_TRUE(target.InsertArea(source, 0, 0, 1, 1, 2, 2));
  EXPECT_EQ(target[0][0], 101);
  EXPECT_EQ(target[1][1], 202);
}

TEST(IntFieldLines, RowReversedAsDoubles) {
  IntField f = Numbered(4, 2);
  DoubleArray line = f.GetLineData(3, 0, 0, 0);
  ASSERT_EQ(line.Length(), 4);
  EXPECT_EQ(line.Kind(), 0x88u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line[i], 3 - i);
}

}  // namespace
