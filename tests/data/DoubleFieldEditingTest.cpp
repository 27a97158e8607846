/*
 * Tests the editing operations of DoubleField: three-point tilt removal, resizing by repetition or
 * block means, filling with values or markers, applying a function or the modulus, and taking out
 * a row. Each test builds a field with the FromRows or TiltedPlane helpers, calls one operation
 * and checks values, kind and format. Refusals are checked to leave the field unchanged, and the
 * resize refusals reset the headless services first so that the protocol text shows whether a
 * message was written.
 */
#include <gtest/gtest.h>

#include <climits>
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
using fieldtest::TiltedPlane;
using fieldtest::Values;

namespace {

// Under IEEE 754 these divisions give a quiet NaN and plus infinity, used below as invalid field
// values.
const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;

// --- Three-point tilt removal ----------------------------------------------------

TEST(DoubleFieldEditing, ThreePointTiltOfAPlaneLeavesZeros) {
  DoubleField f = TiltedPlane(5, 4);
  f.SetKind(0x848);
  f.SetFormat("%.3f");
  f[3][4] = kNaN;
  // The test expects every valid value to become zero, so the plane through the non-collinear,
  // valid pixels (0,0), (4,1) and (2,3) must match the whole field.
  const DoubleField r = f.RemoveLinearTilt(0, 0, 4, 1, 2, 3);
  ASSERT_TRUE(r.IsOk());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      if (x == 4 && y == 3) continue;
      EXPECT_EQ(r[y][x], 0.0) << x << "," << y;
    }
  EXPECT_TRUE(std::isnan(r[3][4]));  // an invalid value stays invalid
  EXPECT_EQ(r.Kind(), 0x848u);
  EXPECT_STREQ(r.GetFormat(), "%.3f");
  EXPECT_EQ(f[1][1], 4.0);  // the source is unchanged
}

TEST(DoubleFieldEditing, ThreePointTiltInsideAnAreaOnly) {
  // Values 10 * y + x; the plane through (0,0)=0, (2,0)=2, (0,2)=20 is the
  // field itself. The area is given with its corners reversed.
  Grid g(3, std::vector<double>(4));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g[y][x] = 10.0 * y + x;
  g[1][2] = 40.0;  // off the plane: keeps its distance to it
  const DoubleField f = FromRows(g);
  // The area (3,1)-(1,2) covers x 1..3 and y 1..2. Only there is the plane 10y + x subtracted, so
  // (2,1) gives 40 - 12 = 28 and the other area pixels give 0; pixels outside keep their values.
  const DoubleField r = f.RemoveLinearTilt(0, 0, 2, 0, 0, 2, 3, 1, 1, 2);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(Values(r), (Grid{{0, 1, 2, 3}, {10, 0, 28, 0}, {20, 0, 0, 0}}));
}

TEST(DoubleFieldEditing, ThreePointTiltRefusals) {
  DoubleField f = TiltedPlane(4, 4);
  f[2][2] = kInf;
  struct Case {
    const char* name;
    int x1, y1, x2, y2, x3, y3;
  };
  // Each case is refused for its own reason: collinear points, a repeated pixel, the infinity at
  // (2,2), x = 4 past width 4, or y = -1.
  const Case cases[] = {
      {"one row", 0, 1, 2, 1, 3, 1},          {"one diagonal", 0, 0, 1, 1, 3, 3},
      {"two equal pixels", 0, 0, 0, 0, 3, 1}, {"an invalid value", 0, 0, 2, 2, 3, 0},
      {"a pixel outside", 0, 0, 4, 0, 0, 3},  {"a negative pixel", 0, -1, 3, 0, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(f.RemoveLinearTilt(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3).IsOk()) << c.name;
  EXPECT_FALSE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3, 0, 0, 4, 3).IsOk()) << "area too wide";
  EXPECT_TRUE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk());
  // The same valid points are refused once the kind is 0x2048.
  f.SetKind(0x2048);
  EXPECT_FALSE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk()) << "frequency data";
  EXPECT_FALSE(DoubleField().RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk());
}

// --- Resize ---------------------------------------------------------------------

TEST(DoubleFieldEditing, ResizeEnlargesByRepeatingValues) {
  DoubleField f(4, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) f[y][x] = 10 * y + x;
  f.SetKind(0xC048);
  f.SetFormat("%.1f");
  ASSERT_TRUE(f.Resize(2, 3));
  ASSERT_EQ(f.Width(), 8);
  ASSERT_EQ(f.Height(), 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f[y][x], 10 * (y / 3) + x / 2) << x << "," << y;
  EXPECT_EQ(f.Kind(), 0xC048u);
  EXPECT_STREQ(f.GetFormat(), "%.1f");
}

TEST(DoubleFieldEditing, ResizeShrinksToBlockMeans) {
  DoubleField f(5, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) f[y][x] = 5 * y + x;
  f[4][4] = kNaN;  // in the dropped last row and column
  // Width and height 5 divided by 2 keep 2 blocks each, so row 4 and column 4 are dropped. Block
  // (0,0) is the mean of 0, 1, 5 and 6, which is 3.
  ASSERT_TRUE(f.Resize(-2, -2));
  // The means of the 2 x 2 blocks of the top-left 4 x 4 values.
  EXPECT_EQ(Values(f), (Grid{{3, 5}, {13, 15}}));

  DoubleField g = FromRows({{1, kNaN, 3, 4, 5, 6}});
  // The row splits into {1, NaN, 3} and {4, 5, 6}; the second mean is 5.
  ASSERT_TRUE(g.Resize(-3, -1));
  EXPECT_TRUE(std::isnan(g[0][0]));  // an invalid value spoils its block
  EXPECT_EQ(g[0][1], 5.0);
}

TEST(DoubleFieldEditing, ResizeRefusalsLeaveTheFieldUnchanged) {
  const Grid original = {{1, 2, 3}, {4, 5, 6}};
  struct Case {
    const char* name;
    int fx, fy;
    bool protocol;
  };
  // protocol says whether the refusal should leave a message in the protocol text.
  const Case cases[] = {
      {"mixed signs", 2, -2, false},
      {"mixed signs", -1, 1, false},
      {"a zero factor", 0, 2, false},
      {"shrunk to nothing", -4, -1, true},
      {"too large", 10001, 1, true},
      {"beyond int", INT_MAX, INT_MAX, true},
      {"the most negative int", INT_MIN, INT_MIN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    DoubleField f = FromRows(original);
    EXPECT_FALSE(f.Resize(c.fx, c.fy));
    EXPECT_EQ(Values(f), original);
    EXPECT_EQ(!headless::ProtocolText().empty(), c.protocol) << headless::ProtocolText();
  }
  headless::Reset();
  DoubleField f = FromRows(original);
  EXPECT_FALSE(f.Resize(-4, -1));
  // Width 3 divided by 4 gives 0, which the message reports.
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 2");
  // A kind of 0x2048 refuses resizing even with factors of 1.
  f.SetKind(0x2048);
  EXPECT_FALSE(f.Resize(2, 2));
  EXPECT_FALSE(f.Resize(1, 1));
  EXPECT_FALSE(DoubleField().Resize(1, 1));
}

// --- Setting and transforming values ------------------------------------------

TEST(DoubleFieldEditing, SetValueWithMarkers) {
  const Grid original = {{1, 9, 3}, {kNaN, 5, -2}};
  DoubleField f = FromRows(original);
  // The last four arguments act as x, y, width and height: (0,1,1,1) picks only the NaN pixel and
  // (0,0,0,1) is refused. Here row 1, columns 1..2 hold 5 and -2, so both become 5.
  ASSERT_TRUE(f.SetValue(MaxMarker, 1, 1, 2, 1));  // the rectangle's largest valid value
  EXPECT_TRUE(std::isnan(f[1][0]));
  EXPECT_EQ(f[1][1], 5.0);
  EXPECT_EQ(f[1][2], 5.0);
  EXPECT_EQ(f[0][1], 9.0);
  ASSERT_TRUE(f.SetValue(MinMarker, 0, 0, 3, 1));
  EXPECT_EQ(Values(f)[0], (std::vector<double>{1, 1, 1}));
  // No valid value in the rectangle: it is filled with the invalid value.
  ASSERT_TRUE(f.SetValue(MaxMarker, 0, 1, 1, 1));
  EXPECT_TRUE(std::isnan(f[1][0]));
  ASSERT_TRUE(f.SetValue(7.5));
  EXPECT_EQ(Values(f), (Grid{{7.5, 7.5, 7.5}, {7.5, 7.5, 7.5}}));
  EXPECT_FALSE(f.SetValue(0, 1, 0, 3, 1));
  EXPECT_FALSE(f.SetValue(0, 0, 0, 0, 1));
  EXPECT_FALSE(f.SetValue(0, -1, 0, 1, 1));
  EXPECT_FALSE(DoubleField().SetValue(0));
  EXPECT_EQ(Values(f), (Grid{{7.5, 7.5, 7.5}, {7.5, 7.5, 7.5}}));
}

double Square(double v) { return v * v; }

TEST(DoubleFieldEditing, ApplyFunctionAndModulus) {
  DoubleField f = FromRows({{-2, 3, -4}, {-kInf, -0.5, kNaN}});
  // Squaring the reversed corners (1,1)-(0,0) turns -inf into inf; column 2 stays as it was.
  ASSERT_TRUE(f.ApplyFunction(Square, 1, 1, 0, 0));  // corners reversed
  EXPECT_EQ(f[0][0], 4.0);
  EXPECT_EQ(f[0][1], 9.0);
  EXPECT_EQ(f[1][0], kInf);
  EXPECT_EQ(f[1][1], 0.25);
  EXPECT_EQ(f[0][2], -4.0);
  // The absolute value over the whole field leaves NaN invalid.
  ASSERT_TRUE(f.Modulus());
  EXPECT_EQ(f[0][2], 4.0);
  EXPECT_TRUE(std::isnan(f[1][2]));
  ASSERT_TRUE(f.ApplyFunction([](double v) { return std::sqrt(v); }));
  EXPECT_EQ(f[0][1], 3.0);
  EXPECT_FALSE(f.ApplyFunction(nullptr));
  EXPECT_FALSE(f.ApplyFunction(Square, 0, 0, 3, 1));
  EXPECT_FALSE(f.Modulus(0, 0, 0, 2));
  EXPECT_FALSE(DoubleField().Modulus());

  DoubleField g = FromRows({{-1, -2}, {-3, -4}});
  // The corners (1,1)-(1,0) select column 1 only.
  ASSERT_TRUE(g.Modulus(1, 1, 1, 0));
  EXPECT_EQ(Values(g), (Grid{{-1, 2}, {-3, 4}}));
}

TEST(DoubleFieldEditing, GetRowData) {
  DoubleField f = FromRows({{1, 2, 3}, {4, kNaN, 6}}, 0x1048);
  f.SetFormat("%.2e");
  const DoubleArray row = f.GetRowData(1);
  ASSERT_EQ(row.Length(), 3);
  EXPECT_EQ(row[0], 4.0);
  EXPECT_TRUE(std::isnan(row[1]));
  EXPECT_EQ(row[2], 6.0);
  // The row gets kind 0x88 whatever the field's kind, but it copies the field's format.
  EXPECT_EQ(row.Kind(), 0x88u);
  EXPECT_STREQ(row.Format().Get(), "%.2e");
  EXPECT_FALSE(f.GetRowData(2).IsOk());
  EXPECT_FALSE(f.GetRowData(-1).IsOk());
  EXPECT_FALSE(DoubleField().GetRowData(0).IsOk());
}

}  // namespace
