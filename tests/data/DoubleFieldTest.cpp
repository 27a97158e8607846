/*
 * Tests DoubleField, a grid of doubles addressed as field[row][column]. It covers construction
 * from sizes, from a fill value or from an adopted row matrix, along with moves, kind changes,
 * copies, clips, handing over as a result, format checks, rotations, mirrors and line sampling.
 * Grids are compared as nested rows through Values and are built from rows with FromRows.
 * Dimension errors are checked through the text the headless services record, which ProtocolText
 * returns.
 */
#include "data/DoubleField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NumberFormat.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::Values;

namespace {

TEST(DoubleFieldStorage, ConstructionKindsAndMoves) {
  DoubleField zeros(3, 2, true);
  ASSERT_TRUE(zeros.IsOk());
  EXPECT_EQ(Values(zeros), (Grid{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(zeros.Kind(), 0x48u);
  // A requested kind of 0x1049 is stored as 0x1048. A request for 0x88 is refused and leaves the
  // stored kind unchanged.
  EXPECT_TRUE(zeros.SetKind(0x1049));
  EXPECT_EQ(zeros.Kind(), 0x1048u);
  EXPECT_FALSE(zeros.SetKind(0x88));
  EXPECT_EQ(zeros.Kind(), 0x1048u);

  DoubleField moved(std::move(zeros));
  // Moving out leaves the source unusable with width 0; only its kind survives.
  EXPECT_FALSE(zeros.IsOk());
  EXPECT_EQ(zeros.Width(), 0);
  EXPECT_EQ(zeros.Kind(), 0x1048u);  // an empty field keeps its kind
  EXPECT_EQ(moved.Kind(), 0x1048u);

  DoubleField filled(1.5, 2, 2);
  EXPECT_EQ(Values(filled), (Grid{{1.5, 1.5}, {1.5, 1.5}}));
  // Valid constructions record no protocol text, so the zero-width field below adds exactly the
  // one dimension message compared next.
  EXPECT_TRUE(headless::ProtocolText().empty());

  DoubleField bad(0, 5, true);
  EXPECT_FALSE(bad.IsOk());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 5");
}

TEST(DoubleFieldStorage, AdoptReleasesAnUnusableMatrix) {
  double** rows;
  tMatrix(&rows, 2, 2);
  // The adopting constructor takes the matrix even though a height of 40000 makes the field
  // unusable, and it clears the caller's pointer.
  DoubleField f(rows, 2, 40000);
  EXPECT_EQ(rows, nullptr);
  EXPECT_FALSE(f.IsOk());  // released, not leaked (the sanitizer checks)
}

TEST(DoubleFieldResults, CopyClipAndToResult) {
  DoubleField f = FromRows({{1, 2, 3}, {4, 5, 6}});
  f.SetKind(0x848);
  DoubleField copy = f.Copy();
  EXPECT_EQ(Values(copy), Values(f));
  EXPECT_EQ(copy.Kind(), 0x848u);
  EXPECT_STREQ(copy.Format().Get(), "");  // a field without format copies as ""
  // Clip takes a start column and row, then a width and a height. For example, (1, 1, 2, 1) keeps
  // row 1 from column 1 and gives {5, 6}. A window reaching one column past the width, or one
  // starting at -1, gives an unusable field.
  EXPECT_EQ(Values(f.Clip(0, 0, 3, 2)), Values(copy));
  EXPECT_EQ(Values(f.Clip(1, 1, 2, 1)), (Grid{{5, 6}}));
  EXPECT_FALSE(f.Clip(0, 0, 4, 2).IsOk());
  EXPECT_FALSE(f.Clip(-1, 0, 1, 1).IsOk());

  // ToResult(true) returns a copy and leaves f usable. ToResult(false) moves the data out, so f is
  // unusable afterwards, and both results hold the same values.
  DoubleField same = f.ToResult(true);
  EXPECT_TRUE(f.IsOk());
  DoubleField taken = f.ToResult(false);
  EXPECT_FALSE(f.IsOk());
  EXPECT_EQ(Values(taken), Values(same));
  EXPECT_FALSE(DoubleField().Copy().IsOk());
}

TEST(DoubleFieldResults, SetFormatRefusesUnsafeFormats) {
  DoubleField f(1, 1, true);
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"%g", "%g"},           {"%12.4e", "%12.4e"},   {"x=%-+8.3f%%", "x=%-+8.3f%%"},
      {"%lf", "%lf"},         {"%s", "%.6g"},         {"%n%g", "%.6g"},
      {"%*g", "%.6g"},        {"%g %g", "%.6g"},      {"%d", "%.6g"},
      {"abc", "%.6g"},        {"%Lg", "%.6g"},        {"%", "%.6g"},
      {nullptr, ""},          {"", ""},
      {"%99.99g", "%99.99g"}, {"%.099g", "%.099g"},   {"%100g", "%.6g"},
      {"%.0738463036g", "%.6g"}, {"%99999999999999999999g", "%.6g"},
  };
  // A format is kept as given when it has one floating conversion, optional flags, and a width or
  // precision up to 99. Anything else falls back to "%.6g": a second conversion, %n, %*, %Lg, a
  // value of 100 or a non-float conversion. Null and "" give an empty format.
  for (const auto& c : cases) {
    f.SetFormat(c.given);
    EXPECT_STREQ(f.Format().Get(), c.kept) << (c.given ? c.given : "(null)");
  }
  // The integer check applies the same kind of rule to a single int conversion. SafeIntFormat
  // replaces a refused format with "%d".
  EXPECT_TRUE(IsSafeIntFormat("%5d"));
  EXPECT_TRUE(IsSafeIntFormat("%x"));
  EXPECT_FALSE(IsSafeIntFormat("%ld"));
  EXPECT_FALSE(IsSafeIntFormat("%g"));
  EXPECT_FALSE(IsSafeIntFormat("%d%n"));
  EXPECT_TRUE(IsSafeIntFormat("%99d"));
  EXPECT_FALSE(IsSafeIntFormat("%.100d"));
  EXPECT_STREQ(SafeIntFormat("%s"), "%d");
}

TEST(DoubleFieldGeometry, RotationsOfANonSquareField) {
  DoubleField f = FromRows({{1, 2, 3}, {4, 5, 6}});
  f.SetKind(0x848);
  f.SetFormat("%g");
  // Rotating the field that is 3 wide and 2 high gives one 2 wide and 3 high; the kind and the
  // format are carried over.
  ASSERT_TRUE(f.Rotate90Left());
  EXPECT_EQ(Values(f), (Grid{{3, 6}, {2, 5}, {1, 4}}));
  EXPECT_EQ(f.Kind(), 0x848u);
  EXPECT_STREQ(f.Format().Get(), "%g");
  ASSERT_TRUE(f.Rotate90Right());
  EXPECT_EQ(Values(f), (Grid{{1, 2, 3}, {4, 5, 6}}));
  ASSERT_TRUE(f.Rotate90Right());
  EXPECT_EQ(Values(f), (Grid{{4, 1}, {5, 2}, {6, 3}}));
}

TEST(DoubleFieldGeometry, SquareRotationsInPlaceAndFourTurnsRestore) {
  for (int n = 1; n <= 6; ++n) {
    DoubleField f(n, n, false);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) f[y][x] = 10 * y + x;
    const Grid original = Values(f);
    // Keeping the first row pointer shows that square fields are turned without reallocating.
    double* block = f.Rows()[0];
    ASSERT_TRUE(f.Rotate90Left());
    EXPECT_EQ(f.Rows()[0], block);  // in place
    // Turning left puts original[c][n - 1 - r] at [r][c]; for n = 2 the new top left value is
    // original[0][1].
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) EXPECT_EQ(f[r][c], original[c][n - 1 - r]) << n;
    f.Rotate90Left();
    f.Rotate90Left();
    f.Rotate90Left();
    EXPECT_EQ(Values(f), original) << n;
    f.Rotate90Right();
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) EXPECT_EQ(f[r][c], original[n - 1 - c][r]) << n;
  }
}

TEST(DoubleFieldGeometry, HalfTurnAndMirrors) {
  DoubleField f = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  f.Rotate180();
  EXPECT_EQ(Values(f), (Grid{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}));
  DoubleField g = FromRows({{1, 2, 3}, {4, 5, 6}});
  g.MirrorHorizontal();
  EXPECT_EQ(Values(g), (Grid{{4, 5, 6}, {1, 2, 3}}));
  g.MirrorVertical();
  EXPECT_EQ(Values(g), (Grid{{6, 5, 4}, {3, 2, 1}}));
  // Default-constructed fields hold no data, so the geometry operations on them report failure.
  EXPECT_FALSE(DoubleField().Rotate180());
  EXPECT_FALSE(DoubleField().MirrorVertical());
}

TEST(DoubleFieldGeometry, LineData) {
  DoubleField f = FromRows({{0, 1, 2, 3}, {10, 11, 12, 13}});
  const struct {
    int x1, y1, x2, y2;
    std::vector<double> values;
  } cases[] = {
      {0, 0, 3, 1, {0, 1, 12, 13}},
      {3, 0, 0, 0, {3, 2, 1, 0}},
      {2, 1, 2, 1, {12}},
      {1, 1, 1, 0, {11, 1}},
      {0, 1, 1, 0, {10, 1}},
  };
  for (const auto& c : cases) {
    // A line runs from (x1, y1) to (x2, y2) inclusive, and its values come in walking order; a
    // single point gives one value. Each resulting array has kind 0x88.
    DoubleArray line = f.GetLineData(c.x1, c.y1, c.x2, c.y2);
    ASSERT_TRUE(line.IsOk());
    EXPECT_EQ(line.Kind(), 0x88u);
    ASSERT_EQ(line.Length(), static_cast<int>(c.values.size()));
    for (int i = 0; i < line.Length(); ++i) EXPECT_EQ(line[i], c.values[i]);
  }
  // An end one column past the width, or a negative start, gives an unusable array.
  EXPECT_FALSE(f.GetLineData(0, 0, 4, 0).IsOk());
  EXPECT_FALSE(f.GetLineData(-1, 0, 2, 0).IsOk());
  // A steep line walks y-major.
  DoubleField tall(2, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 2; ++x) tall[y][x] = 10 * y + x;
  DoubleArray steep = tall.GetLineData(0, 0, 1, 4);
  ASSERT_EQ(steep.Length(), 5);
  const double expected[5] = {0, 10, 21, 31, 41};  // e = 2dx - dy = -2: first step straight
  // After that first straight step the error reaches 0, so x moves to 1 at y = 2. The error then
  // stays negative through y = 4, so x stays at 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(steep[i], expected[i]) << i;
}

}  // namespace
