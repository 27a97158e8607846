// The 1D table without a display: cell texts, the clipboard text of long
// cells, where pasted values land, "Goto ...", angle files, and the checks
// of the angle editor and its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "support/TestFiles.h"
#include "documents/FakeProjections.h"
#include "documents/Table1DModel.h"

namespace {

// NaN never compares equal to itself, so the cases below that expect an invalid cell are checked
// with IsNaN instead of EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(Table1D, CellTexts) {
  // Eight decimals for an ordinary value and exponent form for a tiny one; infinities carry a
  // sign, and NaN is shown as the word "Invalid".
  EXPECT_EQ(CellText(1.0 / 3.0), "0.33333333");
  EXPECT_EQ(CellText(-2.5e-12), "-2.5e-12");
  EXPECT_EQ(CellText(kInf), "+Infinity");
  EXPECT_EQ(CellText(-kInf), "-Infinity");
  EXPECT_EQ(CellText(kNaN), "Invalid");
}

TEST(Table1D, ACellWithoutANumberIsInvalidNotZero) {
  struct Case {
    const char* text;
    double value;  // NaN: invalid
  };
  // A decimal comma, arithmetic, the keywords pi, max and inf, and a leading number followed by
  // text (7x reads as 7) all give values. Empty or blank text, "nan" and the word "Invalid" give
  // NaN, while "0" stays a real zero.
  const Case cases[] = {{"12.5", 12.5}, {" -3 ", -3},  {"1,5", 1.5},   {"2*3", 6},
                        {"pi/2", 1.5707963267948966}, {"max", MaxMarker}, {"inf", kInf},
                        {"abc", kNaN}, {"", kNaN},    {"  ", kNaN},   {"nan", kNaN},
                        {"Invalid", kNaN}, {"0", 0},  {"7x", 7}};
  for (const Case& c : cases) {
    const double v = CellValue(c.text);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(IsNaN(v)) << c.text;
    } else {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // A null text is treated like an empty one and gives an invalid cell.
  EXPECT_TRUE(IsNaN(CellValue(nullptr)));
}

TEST(Table1D, CopyTextHoldsEveryCellWhateverItsLength) {
  // A cell of 300 characters (a typed text) does not fit the 50 characters
  // a row that a fixed buffer would allow; it is copied whole.
  const std::string longCell(300, '7');
  // Every cell, including an empty one and the last one, is followed by CR LF, so four cells give
  // four line ends and an empty column gives an empty string.
  const std::string text = ColumnCopyText({"1", longCell, "Invalid", ""});
  EXPECT_EQ(text, "1\r\n" + longCell + "\r\nInvalid\r\n\r\n");
  EXPECT_EQ(ColumnCopyText({}), "");
}

TEST(Table1D, PastedValuesFillFromTheCurrentRowAsFarAsTheRowsReach) {
  struct Case {
    int rows, current, count, first, written;
  };
  // With 100 rows, current row 95 and 10 values, the range is rows 95 to 99 and 5 values are
  // written. A count of 0, a current row past the end, or an empty table writes nothing.
  const Case cases[] = {
      {100, 95, 10, 95, 5},   // rows 95 to 99 only
      {100, 0, 10, 0, 10},    {100, 99, 1, 99, 1}, {5, 2, 0, 0, 0},
      {5, 7, 3, 0, 0},        // a current row outside the table
      {0, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    const RowRange range = PasteRows(c.rows, c.current, c.count);
    EXPECT_EQ(range.Count(), c.written) << c.rows << " " << c.current << " " << c.count;
    // The cases put 0 as first for an empty range, so first is compared only when something is
    // written.
    if (c.written > 0) {
      EXPECT_EQ(range.first, c.first);
    }
  }
}

TEST(Table1D, GotoTakesAWholeRowNumberInsideTheTable) {
  // The prompt names the valid range 0 to rows-1.
  EXPECT_EQ(GotoPrompt(5), "Please Enter a Cell Number (0-4)");
  struct Case {
    const char* text;
    int row;
  };
  // Unlike CellValue, trailing text such as "2x" is refused here. Row 5 is refused because the
  // last row of 5 is 4. Surrounding blanks are allowed, and a number too large for an int gives
  // -1.
  const Case cases[] = {{"4", 4},   {" 0 ", 0}, {"7", -1},   {"5", -1}, {"-1", -1},
                        {"", -1},   {"x", -1},  {"2x", -1},  {"99999999999999999999", -1}};
  for (const Case& c : cases) EXPECT_EQ(GotoRow(c.text, 5), c.row) << c.text;
  EXPECT_EQ(GotoRow(nullptr, 5), -1);
}

TEST(Table1D, AnglesAreReadOnePerRowAndMissingRowsAreInvalid) {
  testfiles::TempDir dir;
  const std::string path = dir.Path() + "/angles.asc";
  // Semicolon and colon both separate values; three values for four rows leave the fourth row NaN.
  testfiles::WriteText(path, "0;30:60");
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  const std::vector<double> values = ReadAngleValues(file, 4);
  std::fclose(file);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], 0.0);
  EXPECT_EQ(values[1], 30.0);
  EXPECT_EQ(values[2], 60.0);
  EXPECT_TRUE(IsNaN(values[3]));

  // Keywords, a decimal comma, more values than rows.
  testfiles::WriteText(path, " 1,5\n\tpi/4\fmax 7 8 9");
  file = std::fopen(path.c_str(), "rb");
  // Newline, tab and form feed also separate values. With 3 rows, the trailing 7 8 9 are ignored.
  const std::vector<double> more = ReadAngleValues(file, 3);
  std::fclose(file);
  ASSERT_EQ(more.size(), 3u);
  EXPECT_EQ(more[0], 1.5);
  // pi/4 is computed, so a rounding tolerance is used rather than exact equality.
  EXPECT_DOUBLE_EQ(more[1], 0.7853981633974483);
  EXPECT_EQ(more[2], MaxMarker);
}

// Each entry starts at 360, and a failed check leaves that 360 in the rows it did not store.
FakeProjections Three() {
  return FakeProjections({{360, "a.pjn"}, {360, "b.pjn"}, {360, "c.pjn"}});
}

TEST(AngleEditor, ChecksOfTheTableWindowAndOfTheDialog) {
  using F = AngleEditorForm;
  // row is the cell that failed, and other is the earlier equal cell for a duplicate; both are -1
  // when the angles are accepted.
  struct Case {
    const char* what;
    F form;
    std::vector<double> cells;
    AngleCheck::Status status;
    int row, other;
    std::vector<double> stored;  // the angles afterwards, in list order
    const char* message;
  };
  // The table window sorts first and then requires strictly ascending values in 0 to 180. It
  // stores up to the failing cell, so {10, 180.5, 20} keeps 10 and leaves 360 after it. The dialog
  // keeps the given order and reports equal pairs instead.
  const Case cases[] = {
      {"unsorted angles are sorted", F::TableWindow, {90, 0, 45}, AngleCheck::Accepted, -1, -1,
       {0, 45, 90}, ""},
      {"equal angles after sorting", F::TableWindow, {0, 45, 45}, AngleCheck::NotAscending, 2, -1,
       {0, 45, 45}, "Cell 2 Invalid\nAngle MUST be Greater than Preceeding Angle"},
      {"180 is in range", F::TableWindow, {0, 90, 180}, AngleCheck::Accepted, -1, -1,
       {0, 90, 180}, ""},
      {"180.5 is not; earlier rows stay stored", F::TableWindow, {10, 180.5, 20},
       AngleCheck::OutOfRange, 1, -1, {10, 360, 360},
       "Cell 1 Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0"},
      {"a text that is no number", F::TableWindow, {kNaN, 1, 2}, AngleCheck::OutOfRange, 0, -1,
       {360, 360, 360}, "Cell 0 Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0"},
      {"negative", F::Dialog, {0, -0.5, 2}, AngleCheck::OutOfRange, 1, -1, {0, 360, 360},
       "Cell 1 Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0"},
      {"infinity", F::Dialog, {0, 1, kInf}, AngleCheck::OutOfRange, 2, -1, {0, 1, 360},
       "Cell 2 Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0"},
      {"the dialog keeps the order", F::Dialog, {90, 0, 45}, AngleCheck::Accepted, -1, -1,
       {90, 0, 45}, ""},
      {"the dialog refuses equal angles", F::Dialog, {10, 20, 10}, AngleCheck::Duplicate, 2, 0,
       {10, 20, 10}, "Cell 2 Invalid\nAngle has the Same Value as Cell 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh list for each case keeps angles stored by one case from leaking into the next.
    FakeProjections list = Three();
    const AngleCheck check = ApplyAngles(list, c.cells, c.form);
    EXPECT_EQ(check.status, c.status);
    EXPECT_EQ(check.row, c.row);
    EXPECT_EQ(check.other, c.other);
    EXPECT_EQ(list.Angles(), c.stored);
    EXPECT_EQ(AngleCheckMessage(check), c.message);
  }
}

TEST(AngleEditor, SortingMovesTheNamesWithTheirAngles) {
  FakeProjections list = Three();
  // a=90, b=0, c=45 sorted ascending gives b, c, a, and each name moves with its angle.
  ASSERT_EQ(ApplyAngles(list, {90, 0, 45}, AngleEditorForm::TableWindow).status,
            AngleCheck::Accepted);
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"b.pjn", "c.pjn", "a.pjn"}));
}

TEST(AngleEditor, TheFirstPairOfEqualAnglesIsReported) {
  // i ascending, then j: rows 1 and 4 come before rows 2 and 3.
  FakeProjections list({{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}, {0, "e"}});
  // Pairs are scanned with i ascending, so i=1 (7) meets j=4 (7) before i=2 (9) meets j=3; the
  // result is other 1 and row 4.
  const AngleCheck check = ApplyAngles(list, {5, 7, 9, 9, 7}, AngleEditorForm::Dialog);
  EXPECT_EQ(check.status, AngleCheck::Duplicate);
  EXPECT_EQ(check.other, 1);
  EXPECT_EQ(check.row, 4);
  // -0 is in range and equal to 0.
  const AngleCheck zeros = ApplyAngles(list, {1, 0, -0.0, 2, 3}, AngleEditorForm::Dialog);
  EXPECT_EQ(zeros.status, AngleCheck::Duplicate);
  EXPECT_EQ(zeros.other, 1);
  EXPECT_EQ(zeros.row, 2);
}

TEST(AngleEditor, TheProjectionsOfATomographicInputSortWithTheirNamesAndData) {
  tEntry<tomoProjection> list;
  const char* names[] = {"p0.pjn", "p1.pjn", "p2.pjn"};
  for (int i = 0; i < 3; ++i) {
    tomoProjection& p = list.At(i);
    p.name = NewString::Copy(names[i]);
    // Each projection's data is filled with its own index, so data[0] shows where an entry came
    // from after sorting.
    p.data = DoubleArray(static_cast<double>(i), 4);
  }
  // Only the first two are edited; the third keeps its free angle.
  TomoProjectionAngles angles(list, 2);
  ASSERT_EQ(angles.Count(), 2);
  EXPECT_EQ(angles.Name(1), "p1.pjn");
  // 120 and 30 are sorted, so p1 moves to index 0 together with its data, whose values are 1.0,
  // and p0 moves to index 1.
  const AngleCheck check = ApplyAngles(angles, {120, 30}, AngleEditorForm::TableWindow);
  EXPECT_EQ(check.status, AngleCheck::Accepted);
  EXPECT_EQ(list[0].angle, 30.0);
  EXPECT_STREQ(list[0].name.CStr(), "p1.pjn");
  EXPECT_EQ(list[0].data[0], 1.0) << "the data move with the angle";
  EXPECT_EQ(list[1].angle, 120.0);
  EXPECT_STREQ(list[1].name.CStr(), "p0.pjn");
  EXPECT_EQ(list[2].angle, tomoProjection::kFreeAngle);
  // A count larger than the list is clamped to the list's three entries.
  EXPECT_EQ(TomoProjectionAngles(list, 10).Count(), 3) << "no more than the list holds";
}

}  // namespace
