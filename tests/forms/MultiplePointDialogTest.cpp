// The multiple-point dialog: the three modes and what each shows, paging
// with its checks, the complete check of OK and Save with its messages, the
// memory of the point count, the accepted list and its values across calls,
// and the point-list files it saves and loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/ServiceRules.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormScript.h"
#include "forms/MultiplePointDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// --- Reading and typing the page -------------------------------------------------------

int Columns(const Form& f) { return f.ItemOf(MultiplePointGrid).columns; }

// Cells are stored row by row, at index row * columns + column. In a two-column grid, row 2,
// column 1 is index 5. The reference lets the tests type straight into the shown page.
std::string& Cell(Form& f, int row, int column) {
  return f.State(MultiplePointGrid).cells[static_cast<std::size_t>(row * Columns(f) + column)];
}

// Row i of the page as "x,y" or "x,y,z".
std::string Row(Form& f, int i) {
  // Empty cells give "," for two columns or ",," for three, which the tests use to recognise an
  // empty row.
  std::string row = Cell(f, i, 0) + "," + Cell(f, i, 1);
  if (Columns(f) == 3) row += "," + Cell(f, i, 2);
  return row;
}

// The row count comes from the grid: ten in the coordinate mode, or one per point when there are
// fewer than ten.
std::vector<std::string> Page(Form& f) {
  std::vector<std::string> rows;
  for (int i = 0; i < f.ItemOf(MultiplePointGrid).rows; ++i) rows.push_back(Row(f, i));
  return rows;
}

// z is dropped when the grid has only the x and y columns.
void TypeRow(Form& f, int i, const std::string& x, const std::string& y,
             const std::string& z = "") {
  Cell(f, i, 0) = x;
  Cell(f, i, 1) = y;
  if (Columns(f) == 3) Cell(f, i, 2) = z;
}

// Fills rows first..first+count-1 of the page with the points (10k + i, k).
void TypePoints(Form& f, int first, int count, int k) {
  // i is the row on the shown page, not the point number. With k = 2, row 4 gets x = 24 and y = 2,
  // whatever page is shown.
  for (int i = first; i < first + count; ++i)
    TypeRow(f, i, std::to_string(10 * k + i), std::to_string(k));
}

// Row labels are the point numbers right-aligned to width 3, such as "  1" or " 11", so the first
// label tells which page is shown.
const std::vector<std::string>& Labels(const Form& f) {
  return f.State(MultiplePointGrid).rowLabels;
}

bool Enabled(const Form& f, int code) { return f.State(code).enabled; }

// "caption: text" of the messages shown since the last call, which forgets
// them.
std::vector<std::string> TakeShown() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  headless::Reset();
  return shown;
}

// One row per point, with x in column 0 and y in column 1.
PointList MakePoints(const std::vector<std::pair<int, int>>& points) {
  PointList list(2, static_cast<int>(points.size()), false, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    list[static_cast<int>(i)][0] = points[i].first;
    list[static_cast<int>(i)][1] = points[i].second;
  }
  return list;
}

std::vector<std::pair<int, int>> PointsOf(const PointList& list) {
  std::vector<std::pair<int, int>> points;
  // IsOk is part of the loop condition, so a list never set gives an empty vector.
  for (int i = 0; list.IsOk() && i < list.Height(); ++i)
    points.emplace_back(list[i][0], list[i][1]);
  return points;
}

DoubleArray MakeValues(const std::vector<double>& values) {
  DoubleArray array(static_cast<int>(values.size()), false);
  for (std::size_t i = 0; i < values.size(); ++i) array[static_cast<int>(i)] = values[i];
  return array;
}

// SetUp clears the remembered points, values, counts and save options before each test. It also
// puts the delimiter back to a space, because one test switches it to a tab.
class MultiplePointDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    MultiplePointEntries = MultiplePointRecord();
    AsciiDelimiter = ' ';
    InvalidSubstitutionText.clear();
  }
  // The delimiter is restored even when a test fails after setting a tab.
  void TearDown() override { AsciiDelimiter = ' '; }

  // A call in the coordinate mode over a 512 x 256 picture.
  int Coordinates(PointList& points, wxWindow* parent = nullptr) {
    DoubleArray none;
    return MultiplePointSelectionDialog(parent, points, none, false, true, 0, 0, 511, 255);
  }
  testfiles::TempDir dir;
};

// --- Coordinate mode ---------------------------------------------------------------------

TEST_F(MultiplePointDialogTest, TheFirstCallShowsTenEmptyRowsAndRefusesAnEmptyList) {
  // Covers the first call in the coordinate mode: ten empty rows, the buttons shown, and the
  // refusal of an empty list.
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Define Coordinates X,Y");
    EXPECT_EQ(f.ItemAt(0).label, "Valid Coordinates:  [0:0] [511:255]");
    EXPECT_EQ(f.ItemOf(MultiplePointGrid).headers, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(f.ItemOf(MultiplePointGrid).rows, 10);
    EXPECT_EQ(Labels(f).front(), "  1");
    EXPECT_EQ(Labels(f).back(), " 10");
    EXPECT_EQ(Page(f), std::vector<std::string>(10, ","));
    // There is no earlier page on the first page, so Previous is disabled.
    EXPECT_FALSE(Enabled(f, MultiplePointPrevious));
    EXPECT_TRUE(Enabled(f, MultiplePointNext));
    for (int code :
         {int{MultiplePointClear}, int{MultiplePointSave}, int{MultiplePointLoad}, kCancel})
      EXPECT_TRUE(f.Has(code)) << code;
    EXPECT_EQ(f.ItemOf(MultiplePointSave).label, "Save XY");
    EXPECT_EQ(f.ItemOf(MultiplePointLoad).label, "Load XY");
    f.Press(kOk);
    // OK on an empty list is refused with a message and the form stays open.
    EXPECT_EQ(TakeShown(), std::vector<std::string>{"Multiple Point Selection: No Point Defined"});
    f.Press(kCancel);
  });
  PointList points;
  EXPECT_EQ(Coordinates(points), 0);
  EXPECT_FALSE(points.IsOk());
  // -1 means no list is remembered.
  EXPECT_EQ(MultiplePointEntries.pointCount, -1) << "a fresh page next time";
}

TEST_F(MultiplePointDialogTest, TypedPointsComeBackAndAreShownAgainByTheNextCall) {
  Script script;
  script.Then([](Form& f) {
    TypeRow(f, 0, "12", "34");
    // Only leading digits are read: "5abc" gives 5 and " 6" gives 6.
    TypeRow(f, 1, "5abc", " 6");
    TypeRow(f, 2, "511", "0");
    f.Press(kOk);
  });
  PointList points;
  ASSERT_EQ(Coordinates(points), 1);
  EXPECT_EQ(PointsOf(points), (std::vector<std::pair<int, int>>{{12, 34}, {5, 6}, {511, 0}}));

  // No points given: the list of the last OK.
  script.Then([](Form& f) {
    // An empty list passed in shows the list of the last accepted OK.
    EXPECT_EQ(Page(f)[0], "12,34");
    EXPECT_EQ(Page(f)[2], "511,0");
    EXPECT_EQ(Page(f)[3], ",");
    f.Press(MultiplePointClear);
    EXPECT_EQ(Page(f)[0], ",");
    f.Press(kCancel);
  });
  PointList none;
  // Cancel after Clear leaves the caller's empty list unset.
  EXPECT_EQ(Coordinates(none), 0);
  EXPECT_FALSE(none.IsOk());
  // Cleared and cancelled: the next call starts from zero points.
  script.Then([](Form& f) {
    EXPECT_EQ(Page(f), std::vector<std::string>(10, ","));
    // The close box ends the form with 0.
    f.Close();
  });
  EXPECT_EQ(Coordinates(none), 0);

  // Points given are shown instead.
  script.Then([](Form& f) {
    // A non-empty list passed in takes precedence over the remembered one.
    EXPECT_EQ(Page(f)[0], "7,8");
    EXPECT_EQ(Page(f)[1], ",");
    f.Press(kOk);
  });
  PointList given = MakePoints({{7, 8}});
  EXPECT_EQ(Coordinates(given), 1);
  EXPECT_EQ(PointsOf(given), (std::vector<std::pair<int, int>>{{7, 8}}));
}

TEST_F(MultiplePointDialogTest, OkRefusesIncompleteAndOutlyingPoints) {
  struct Case {
    std::vector<std::vector<std::string>> rows;  // x, y per row from row 1
    std::string shown;
  };
  // Checks run in point order, and only the first failure is reported. A gap row, or a row with
  // only x, makes point 3 the failure. Point 2's y of 256 is reported before point 3's x of 700.
  // "abc" reads as 0 and is accepted.
  const Case cases[] = {
      {{{"1", "1"}, {"", ""}, {"3", "3"}},
       "Invalid Point: Error int Point 3: Empty Field before Last Row"},
      {{{"1", "1"}, {"2", ""}, {"3", "3"}},
       "Invalid Point: Error int Point 3: Empty Field before Last Row"},
      {{{"600", "1"}}, "Invalid Point: x-Value of Point 1 must be >= 0 and <= 511"},
      {{{"1", "1"}, {"2", "-1"}}, "Invalid Point: y-Value of Point 2 must be >= 0 and <= 255"},
      {{{"1", "1"}, {"2", "256"}, {"700", "1"}},
       "Invalid Point: y-Value of Point 2 must be >= 0 and <= 255"},
      {{{"abc", "1"}}, ""},  // no leading digits: 0
  };
  for (const Case& c : cases) {
    // The record is reset per case so an accepted list does not show up as the next case's start
    // page.
    MultiplePointEntries = MultiplePointRecord();
    Script script;
    script.Then([&c](Form& f) {
      for (std::size_t i = 0; i < c.rows.size(); ++i)
        TypeRow(f, static_cast<int>(i), c.rows[i][0], c.rows[i][1]);
      f.Press(kOk);
      // A refused form is closed with Cancel so the call returns.
      if (!f.Ended()) f.Press(kCancel);
    });
    PointList points;
    const int accepted = Coordinates(points);
    const std::vector<std::string> shown = TakeShown();
    if (c.shown.empty()) {
      EXPECT_EQ(accepted, 1);
      EXPECT_TRUE(shown.empty());
    } else {
      EXPECT_EQ(accepted, 0);
      EXPECT_EQ(shown, std::vector<std::string>{c.shown});
    }
  }
}

TEST_F(MultiplePointDialogTest, NextTurnsOnlyFromACompletePageAndTheListGrowsByPages) {
  Script script;
  script.Then([](Form& f) {
    TypePoints(f, 0, 10, 1);
    // Blanking y of row 4 makes point 5 incomplete.
    Cell(f, 4, 1) = "";
    f.Press(MultiplePointNext);
    EXPECT_EQ(TakeShown(), std::vector<std::string>{
                               "Invalid Point: All Entries Must be Completed - Error in Point 5"});
    EXPECT_EQ(Labels(f).front(), "  1") << "the page did not turn";
    Cell(f, 4, 1) = "1";
    f.Press(MultiplePointNext);
    EXPECT_TRUE(TakeShown().empty());
    // The second page covers points 11 to 20 and starts empty.
    EXPECT_EQ(Labels(f).front(), " 11");
    EXPECT_EQ(Labels(f).back(), " 20");
    EXPECT_EQ(Page(f), std::vector<std::string>(10, ","));
    EXPECT_TRUE(Enabled(f, MultiplePointPrevious));
    EXPECT_TRUE(Enabled(f, MultiplePointNext)) << "the coordinate mode always grows";
    f.Press(MultiplePointPrevious);
    // The first page's points are kept after turning back.
    EXPECT_EQ(Page(f)[0], "10,1");
    EXPECT_EQ(Page(f)[9], "19,1");
    EXPECT_FALSE(Enabled(f, MultiplePointPrevious));

    // A point outside on the second page is named by its number by Next,
    // OK and Save alike, whatever page is shown.
    f.Press(MultiplePointNext);
    TypePoints(f, 0, 10, 2);
    // Row 4 of the second page is point 15.
    Cell(f, 4, 0) = "600";
    f.Press(MultiplePointNext);
    f.Press(kOk);
    f.Press(MultiplePointSave);
    const std::string named = "Invalid Point: x-Value of Point 15 must be >= 0 and <= 511";
    // Next, OK and Save each report the same failure once.
    EXPECT_EQ(TakeShown(), (std::vector<std::string>{named, named, named}));
    EXPECT_TRUE(headless::SelectorCalls().empty()) << "Save stopped at its check";
    // 24 is what TypePoints would have put there, so the later checks can use the same formula.
    Cell(f, 4, 0) = "24";
    f.Press(MultiplePointNext);
    EXPECT_EQ(Labels(f).front(), " 21");
    f.Press(MultiplePointPrevious);
    f.Press(MultiplePointPrevious);
    EXPECT_EQ(Labels(f).front(), "  1");
    // OK from page 1 still gives all twenty points, and the empty third page adds none.
    f.Press(kOk);
  });
  PointList points;
  ASSERT_EQ(Coordinates(points), 1);
  ASSERT_EQ(points.Height(), 20);
  // Point 15 holds the corrected 24. Point 20 is row 9 of page 2: x = 10*2+9 = 29, y = 2.
  EXPECT_EQ(points[14][0], 24);
  EXPECT_EQ(points[19][0], 29);
  EXPECT_EQ(points[19][1], 2);
}

TEST_F(MultiplePointDialogTest, TextOnAPageThatIsNotTheLastIsLostByPreviousAndKeptByNextAndOk) {
  Script script;
  script.Then([](Form& f) {
    TypePoints(f, 0, 10, 1);
    f.Press(MultiplePointNext);
    TypePoints(f, 0, 10, 2);
    f.Press(MultiplePointNext);  // an empty third page, the last one
    f.Press(MultiplePointPrevious);
    ASSERT_EQ(Labels(f).front(), " 11");
    // Changes point 11 on a page that is no longer the last one.
    Cell(f, 0, 0) = "99";
    f.Press(MultiplePointPrevious);  // not the last page: dropped
    f.Press(MultiplePointNext);
    // The "99" was dropped, so the typed original "20" is back.
    EXPECT_EQ(Page(f)[0], "20,2");
    Cell(f, 0, 0) = "98";
    f.Press(MultiplePointNext);  // taken over
    f.Press(MultiplePointPrevious);
    EXPECT_EQ(Page(f)[0], "98,2");
    Cell(f, 1, 0) = "97";
    f.Press(kOk);  // OK reads the page shown
  });
  PointList points;
  ASSERT_EQ(Coordinates(points), 1);
  ASSERT_EQ(points.Height(), 20) << "the empty last page is no point";
  // Point 11 got 98 through Next, and point 12 got 97 through OK.
  EXPECT_EQ(points[10][0], 98);
  EXPECT_EQ(points[11][0], 97);
}

// --- Value and review modes ---------------------------------------------------------------

TEST_F(MultiplePointDialogTest, ImageValuesMustBeWholeNumbersFrom0To255) {
  struct Case {
    const char* typed;
    std::string shown;
  };
  // Image values must be whole numbers from 0 to 255. "2.5" gets its own message. NAN and INF fail
  // the range check. An empty value means an incomplete point.
  const Case cases[] = {
      {"255", ""},
      {"0", ""},
      {"256", "Invalid Point: z-Value of Point 3 must be >= 0 and <= 255"},
      {"-1", "Invalid Point: z-Value of Point 3 must be >= 0 and <= 255"},
      {"2.5", "Invalid Point: Error in point 3\nNo floating point data allowed for images"},
      {"NAN", "Invalid Point: z-Value of Point 3 must be >= 0 and <= 255"},
      {"INF", "Invalid Point: z-Value of Point 3 must be >= 0 and <= 255"},
      // A point without its value is incomplete; its coordinates stay.
      {"", "Invalid Point: Error in point 3: All Entries Must be Completed"},
  };
  for (const Case& c : cases) {
    MultiplePointEntries = MultiplePointRecord();
    Script script;
    script.Then([&c](Form& f) {
      EXPECT_EQ(f.Title(), "Define Values at Coordinates X,Y");
      EXPECT_EQ(f.ItemOf(MultiplePointGrid).rows, 3) << "one row per point below ten";
      EXPECT_FALSE(f.Has(MultiplePointNext));
      EXPECT_EQ(f.ItemOf(MultiplePointSave).label, "Save Z");
      // The caller's value 9 is shown as the text "9".
      EXPECT_EQ(Page(f)[2], "3,4,9");
      Cell(f, 2, 2) = c.typed;
      f.Press(kOk);
      if (!f.Ended()) {
        // A refused form keeps the typed text in its cell.
        EXPECT_EQ(Page(f)[2], std::string("3,4,") + c.typed);
        f.Press(kCancel);
      }
    });
    PointList points = MakePoints({{1, 1}, {2, 2}, {3, 4}});
    DoubleArray values = MakeValues({7, 8, 9});
    // With true as the fourth argument the values are checked as image values, as the title and
    // the messages above show.
    const int accepted =
        MultiplePointSelectionDialog(nullptr, points, values, true, true, 0, 0, 10, 10);
    const std::vector<std::string> shown = TakeShown();
    if (c.shown.empty()) {
      EXPECT_EQ(accepted, 1) << c.typed;
      // An accepted value equals Atod of its typed text.
      EXPECT_EQ(values[2], Atod(c.typed));
    } else {
      EXPECT_EQ(accepted, 0) << c.typed;
      EXPECT_EQ(shown, std::vector<std::string>{c.shown});
      // A refusal leaves the caller's value array unchanged.
      EXPECT_EQ(values[2], 9.0);
    }
  }
}

TEST_F(MultiplePointDialogTest, OtherValuesPassThroughTheirShownTextAndMayBeInvalid) {
  Script script;
  script.Then([](Form& f) {
    // The coordinates are fixed, the values editable.
    const dialogkit::ItemState& grid = f.State(MultiplePointGrid);
    // Index 0 and 1 are x and y of the first row, and index 2 is its value cell.
    EXPECT_FALSE(grid.cellEnabled[0]);
    EXPECT_FALSE(grid.cellEnabled[1]);
    EXPECT_TRUE(grid.cellEnabled[2]);
    // Values are shown in six significant digits: 3.14159265 becomes "3.14159" and -1e20 becomes
    // "-1e+20". InvalidValuePositive is shown as an empty cell.
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,3.14159", "2,2,", "3,4,-1e+20"}));
    Cell(f, 2, 2) = "";
    f.Press(kOk);
  });
  PointList points = MakePoints({{1, 1}, {2, 2}, {3, 4}});
  DoubleArray values = MakeValues({3.14159265, InvalidValuePositive, -1e20});
  ASSERT_EQ(MultiplePointSelectionDialog(nullptr, points, values, false, true, 0, 0, 10, 10), 1);
  ASSERT_EQ(values.Length(), 3);
  // OK reads the shown text back, so the digits beyond the sixth are lost.
  EXPECT_EQ(values[0], 3.14159);
  EXPECT_FALSE(IsValidValue(values[1]));
  // Unlike image values, an emptied cell is accepted and becomes invalid.
  EXPECT_FALSE(IsValidValue(values[2]));
  EXPECT_EQ(PointsOf(points), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 4}}));
}

TEST_F(MultiplePointDialogTest, ReviewShowsPagesWithoutEditingAndStopsAtTheLastPoint) {
  // Fifteen points need two pages of ten.
  std::vector<std::pair<int, int>> many;
  std::vector<double> values;
  for (int i = 0; i < 15; ++i) {
    many.emplace_back(i, 2 * i);
    values.push_back(0.5 * i);
  }
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Values at Coordinates X,Y");
    const dialogkit::ItemState& grid = f.State(MultiplePointGrid);
    // Every cell, coordinates and values alike, is read-only in review.
    for (bool enabled : grid.cellEnabled) EXPECT_FALSE(enabled);
    EXPECT_FALSE(f.Has(kCancel));
    EXPECT_FALSE(f.Has(MultiplePointClear));
    EXPECT_FALSE(f.Has(MultiplePointLoad));
    EXPECT_EQ(f.ItemOf(MultiplePointSave).label, "Save");
    EXPECT_TRUE(Enabled(f, MultiplePointNext));
    f.Press(MultiplePointNext);
    // Row 4 of page 2 is point 15: x 14, y 28 and value 0.5*14 = 7.
    EXPECT_EQ(Page(f)[4], "14,28,7");
    EXPECT_EQ(Page(f)[5], ",,");
    EXPECT_FALSE(Enabled(f, MultiplePointNext)) << "the page of the last point";
    f.Press(MultiplePointPrevious);
    EXPECT_TRUE(Enabled(f, MultiplePointNext));
    // OK returns 1 and leaves both lists as they were.
    f.Press(kOk);
  });
  PointList points = MakePoints(many);
  DoubleArray shown = MakeValues(values);
  ASSERT_EQ(MultiplePointSelectionDialog(nullptr, points, shown, false, false, 0, 0, 99, 99), 1);
  EXPECT_EQ(points.Height(), 15);
  EXPECT_EQ(shown[14], 7.0);

  // Ten points or fewer: no paging at all.
  script.Then([](Form& f) {
    EXPECT_FALSE(f.Has(MultiplePointNext));
    EXPECT_FALSE(f.Has(MultiplePointPrevious));
    // Without a Cancel button, the close box is the way to end with 0.
    f.Close();
  });
  PointList few = MakePoints({{1, 2}});
  DoubleArray one = MakeValues({3});
  EXPECT_EQ(MultiplePointSelectionDialog(nullptr, few, one, false, false, 0, 0, 99, 99), 0);
}

TEST_F(MultiplePointDialogTest, TheNegativeNotANumberAsksForTheValuesOfTheLastCall) {
  Script script;
  // This accepted call stores the values 10, 20 and 30 as the remembered values.
  script.Then([](Form& f) { f.Press(kOk); });
  PointList points = MakePoints({{1, 1}, {2, 2}, {3, 3}});
  DoubleArray values = MakeValues({10, 20, 30});
  ASSERT_EQ(MultiplePointSelectionDialog(nullptr, points, values, false, true, 0, 0, 9, 9), 1);

  // Five points: the three remembered values, then 0.
  script.Then([](Form& f) {
    // Only the first element marks the request: the given 1 to 4 are ignored. The three remembered
    // values fill points 1 to 3, and 0 fills points 4 and 5.
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,10", "2,2,20", "3,3,30", "4,4,0", "5,5,0"}));
    f.Close();
  });
  PointList five = MakePoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  DoubleArray ask = MakeValues({InvalidValue, 1, 2, 3, 4});
  EXPECT_EQ(MultiplePointSelectionDialog(nullptr, five, ask, false, true, 0, 0, 9, 9), 0);

  // The positive not-a-number is a value like any other.
  script.Then([](Form& f) {
    // The positive value is shown as an empty cell, and the rest as given.
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,", "2,2,1", "3,3,2", "4,4,3", "5,5,4"}));
    f.Close();
  });
  DoubleArray given = MakeValues({InvalidValuePositive, 1, 2, 3, 4});
  EXPECT_EQ(MultiplePointSelectionDialog(nullptr, five, given, false, true, 0, 0, 9, 9), 0);
}

TEST_F(MultiplePointDialogTest, EditingThePointsKeepsTheRememberedValues) {
  // A start phase typed at one point, as an unwrapping asks for it.
  Script script;
  script.Then([](Form& f) {
    // With nothing remembered, the proposed value is 0.
    EXPECT_EQ(Page(f), std::vector<std::string>{"20,10,0"});
    Cell(f, 0, 2) = "0.5";
    f.Press(kOk);
  });
  PointList point = MakePoints({{20, 10}});
  DoubleArray ask = MakeValues({InvalidValue});
  // Accepting stores 0.5 as the remembered value for the first point.
  ASSERT_EQ(MultiplePointSelectionDialog(nullptr, point, ask, false, true, 0, 0, 511, 255), 1);

  // The points are taken over as they stand, replaced after "Clear
  // Entries", or loaded: the next call for values still proposes 0.5 (and
  // 0 for a point beyond the remembered ones).
  const std::string file = dir.File("xy.asc");
  // Two points, so the loaded case needs a proposal beyond the remembered one.
  testfiles::WriteText(file, "7 8\n9 10\n");
  struct Case {
    const char* what;
    std::function<void(Form&)> edit;
    std::vector<std::string> proposed;
  } const cases[] = {
      {"taken over", [](Form&) {}, {"20,10,0.5"}},
      {"typed anew",
       [](Form& f) {
         f.Press(MultiplePointClear);
         TypeRow(f, 0, "30", "40");
       },
       {"30,40,0.5"}},
      {"loaded",
       [&](Form& f) {
         headless::QueueOpenFileAnswer(file.c_str());
         f.Press(MultiplePointLoad);
       },
       {"7,8,0.5", "9,10,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first accepts a coordinate call, then opens a value call with InvalidValue to see
    // what is proposed.
    script.Then([&](Form& f) {
      c.edit(f);
      f.Press(kOk);
    });
    PointList none;
    // An empty list shows the remembered points, which the edit then changes before OK.
    ASSERT_EQ(Coordinates(none), 1);
    script.Then([&](Form& f) {
      EXPECT_EQ(Page(f), c.proposed);
      f.Close();
    });
    // The array has one element per proposed row, so the grid shows exactly those rows.
    DoubleArray again = MakeValues(std::vector<double>(c.proposed.size(), InvalidValue));
    EXPECT_EQ(MultiplePointSelectionDialog(nullptr, none, again, false, true, 0, 0, 511, 255), 0);
  }
}

// --- Saving ----------------------------------------------------------------------------

TEST_F(MultiplePointDialogTest, SaveWritesTheLayoutAskedForInTheNumberFormat) {
  const std::string xy = dir.File("xy.asc");
  Script script;
  script.Then([&](Form& f) {
    TypeRow(f, 0, "12", "34");
    TypeRow(f, 1, "5", "6");
    // The queued answer is returned by the next file selector instead of a chosen file.
    headless::QueueOpenFileAnswer(xy.c_str());
    f.Press(MultiplePointSave);
    // With a space delimiter, each number is written with a space before it and each point on its
    // own line.
    EXPECT_EQ(testfiles::ReadText(xy), " 12 34\n 5 6\n");
    // The tab preference; the file is replaced after the question.
    AsciiDelimiter = '\t';
    headless::QueueOpenFileAnswer(xy.c_str());
    // Answers the question whether to replace the now existing file.
    headless::QueueMessageAnswer(AnswerYes);
    f.Press(MultiplePointSave);
    EXPECT_EQ(testfiles::ReadText(xy), "\t12\t34\n\t5\t6\n");
    EXPECT_FALSE(f.Ended()) << "Save does not end the dialog";
    f.Press(kCancel);
  });
  PointList points;
  // The parent's title sets the selector's folder, and a default name of the base name without
  // extension followed by "XY".
  EXPECT_EQ(Coordinates(points, formscript::WindowTitled("/data/a.PHA")), 0);
  EXPECT_TRUE(script.Questions().empty()) << "coordinates are saved without a format question";
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "2D Ascii Data (*.asc)|*.asc");
  EXPECT_EQ(headless::SelectorCalls()[0].folder, "/data");
  EXPECT_EQ(headless::SelectorCalls()[0].defaultName, "/data/aXY");
  EXPECT_FALSE(MultiplePointEntries.listAccepted) << "Save accepts nothing";
  EXPECT_EQ(MultiplePointEntries.pointCount, -1);
}

// Covers the save options for values: which columns are asked for, and the format question for
// data values.
TEST_F(MultiplePointDialogTest, SavingValuesAsksTheColumnsAndForDataTheFormat) {
  const std::string file = dir.File("values.asc");
  Script script;
  // Data values: both columns, the format typed applies to x and y too.
  script.Then([&](Form& f) {
    // Pressing Save opens the options form, which the second callback handles, and then asks the
    // format question answered by script.Answer.
    headless::QueueOpenFileAnswer(file.c_str());
    f.Press(MultiplePointSave);
    f.Press(kCancel);
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Save Options");
    // By default only the coordinates are saved.
    EXPECT_TRUE(f.State(SaveOptionsCoordinates).checked);
    EXPECT_FALSE(f.State(SaveOptionsValues).checked);
    f.SetCheck(SaveOptionsValues, true);
    f.Press(kOk);
  });
  script.Answer("%.2f");
  PointList points = MakePoints({{12, 34}, {5, 6}});
  DoubleArray values = MakeValues({1.5, -0.25});
  EXPECT_EQ(MultiplePointSelectionDialog(formscript::WindowTitled("/data/b.pha"), points, values,
                                         false, true, 0, 0, 99, 99),
            0);
  // The typed "%.2f" applies to x and y as well as to the value.
  EXPECT_EQ(testfiles::ReadText(file), " 12.00 34.00 1.50\n 5.00 6.00 -0.25\n");
  ASSERT_EQ(script.Questions().size(), 1u);
  EXPECT_EQ(script.Questions()[0].title, "Saving Multipoint Data");
  EXPECT_EQ(script.Questions()[0].prompt,
            "Please Enter the C-Format String how the Ascii Data should be Saved");
  // The question starts from "%.6g" and offers only OK.
  EXPECT_EQ(script.Questions()[0].start, "%.6g");
  EXPECT_TRUE(script.Questions()[0].okOnly);
  // Both columns give the suffix "XYZ".
  EXPECT_EQ(headless::SelectorCalls().back().defaultName, "/data/bXYZ");

  // Image values: "%.6g" without a question; the values alone.
  script.Then([&](Form& f) {
    headless::QueueOpenFileAnswer(file.c_str());
    headless::QueueMessageAnswer(AnswerYes);
    f.Press(MultiplePointSave);
    f.Close();
  });
  script.Then([](Form& f) {
    // The checked values box was stored by the previous accepted options form.
    EXPECT_TRUE(f.State(SaveOptionsValues).checked) << "remembered";
    f.SetCheck(SaveOptionsCoordinates, false);
    f.Press(kOk);
  });
  DoubleArray grey = MakeValues({200, 7});
  EXPECT_EQ(MultiplePointSelectionDialog(formscript::WindowTitled("/data/b.pha"), points, grey,
                                         true, true, 0, 0, 99, 99),
            0);
  // The values alone are written one per line, without the leading delimiter that the coordinate
  // layouts show.
  EXPECT_EQ(testfiles::ReadText(file), "200\n7\n");
  // Image values are saved without asking, so the count stays at 1.
  EXPECT_EQ(script.Questions().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls().back().defaultName, "/data/bZ");

  // Neither column: nothing is asked or written; Cancel of the options
  // likewise.
  script.Then([&](Form& f) {
    // The first Save meets options with no box checked. The second meets options that are
    // cancelled.
    f.Press(MultiplePointSave);
    f.Press(MultiplePointSave);
    f.Close();
  });
  script.Then([](Form& f) {
    f.SetCheck(SaveOptionsValues, false);
    f.Press(kOk);
  });
  script.Then([](Form& f) { f.Press(kCancel); });
  // The selector count before the call, to show that neither Save opened a selector.
  const std::size_t selectors = headless::SelectorCalls().size();
  EXPECT_EQ(MultiplePointSelectionDialog(nullptr, points, grey, true, true, 0, 0, 99, 99), 0);
  EXPECT_EQ(headless::SelectorCalls().size(), selectors);
  // Both zeros were stored by the options OK with the boxes unchecked; the later Cancel stored
  // nothing.
  EXPECT_EQ(MultiplePointEntries.saveCoordinates, 0);
  EXPECT_EQ(MultiplePointEntries.saveValues, 0);
}

TEST_F(MultiplePointDialogTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  // A full small disk already holding a.asc. The test is skipped where such a disk cannot be
  // mounted.
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull, "a.asc");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  Script script;
  script.Then([&](Form& f) {
    for (int i = 0; i < 10; ++i) TypeRow(f, i, "123", "1");
    headless::QueueOpenFileAnswer(disk.Target().c_str());
    headless::QueueMessageAnswer(AnswerYes);
    f.Press(MultiplePointSave);
    f.Press(kCancel);
  });
  PointList points;
  // The result is not checked; only the messages and the files on the disk matter.
  Coordinates(points);
  // The question whether to replace the file, then the failure.
  const std::vector<std::string> shown = TakeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Save Error: Could not write to file.");
  // The old contents survive the failed write.
  EXPECT_EQ(testfiles::ReadText(disk.Target()), "old bytes");
  EXPECT_EQ(disk.Files(), 2) << "the target and the filler, no temporary file left";
}

// --- Loading ---------------------------------------------------------------------------

TEST_F(MultiplePointDialogTest, LoadingCoordinatesReplacesTheTableOrRefusesTheFile) {
  struct Case {
    std::string text;
    std::vector<std::string> page;  // the first rows shown after it
    std::string shown;
  };
  // ";", ":", spaces and newlines all separate numbers, while "3,4" reads as one coordinate, 3. An
  // empty file empties the table. An odd count is refused. A token that is no number is refused by
  // its position, with unprintable bytes shown as "?".
  const Case cases[] = {
      {"1;2:3 4", {"1,2", "3,4", ","}, ""},
      {"3,4 5\n", {"3,5", ","}, ""},
      {"", {",", ","}, ""},
      {"1 2 3",
       {"8,9", ","},
       "Load Error: Incomplete Point-List File:\nThe Last of its 3 Coordinates has no "
       "y-Coordinate"},
      {"1 2\nBM\x01\x02 4",
       {"8,9", ","},
       "Load Error: Invalid Point-List File:\nToken 3 (\"BM??\") is no Number"},
  };
  for (const Case& c : cases) {
    MultiplePointEntries = MultiplePointRecord();
    const std::string path = dir.File("in.asc");
    testfiles::WriteText(path, c.text);
    Script script;
    script.Then([&](Form& f) {
      // The typed 8,9 shows whether a load replaced the table or a refusal kept it.
      TypeRow(f, 0, "8", "9");
      headless::QueueOpenFileAnswer(path.c_str());
      f.Press(MultiplePointLoad);
      EXPECT_EQ(TakeShown(),
                c.shown.empty() ? std::vector<std::string>() : std::vector<std::string>{c.shown});
      const std::vector<std::string> page = Page(f);
      // Only the first rows listed in the case are compared.
      EXPECT_EQ(
          std::vector<std::string>(page.begin(), page.begin() + static_cast<long>(c.page.size())),
          c.page)
          << c.text;
      f.Close();
    });
    PointList points;
    Coordinates(points);
  }
}

TEST_F(MultiplePointDialogTest, ManyLoadedPointsMakeAsManyPages) {
  std::string text;
  // Twenty-three points fill pages 1 and 2 and three rows of page 3.
  for (int i = 0; i < 23; ++i) text += std::to_string(i) + " " + std::to_string(100 + i) + "\n";
  const std::string path = dir.File("many.asc");
  testfiles::WriteText(path, text);
  Script script;
  script.Then([&](Form& f) {
    headless::QueueOpenFileAnswer(path.c_str());
    f.Press(MultiplePointLoad);
    EXPECT_EQ(Page(f)[0], "0,100");
    f.Press(MultiplePointNext);
    f.Press(MultiplePointNext);
    EXPECT_EQ(Labels(f).front(), " 21");
    EXPECT_EQ(Page(f)[2], "22,122");
    EXPECT_EQ(Page(f)[3], ",");
    f.Press(kOk);
  });
  PointList points;
  ASSERT_EQ(Coordinates(points), 1);
  ASSERT_EQ(points.Height(), 23);
  EXPECT_EQ(points[22][1], 122);
}

TEST_F(MultiplePointDialogTest, LoadingValuesFillsThePointsInOrder) {
  const std::string more = dir.File("more.asc");
  const std::string fewer = dir.File("fewer.asc");
  const std::string junk = dir.File("junk.asc");
  // more.asc has four values for three points and is refused. fewer.asc has two: "2*3" evaluates
  // to 6 and NAN becomes invalid. junk.asc has a word.
  testfiles::WriteText(more, "1 2 3 4");
  testfiles::WriteText(fewer, "2*3\nNAN\n");
  testfiles::WriteText(junk, "1 two 3");
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.ItemOf(MultiplePointLoad).label, "Load Z");
    headless::QueueOpenFileAnswer(more.c_str());
    f.Press(MultiplePointLoad);
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    // The default name is the parent's base name followed by "Z".
    EXPECT_EQ(headless::SelectorCalls()[0].defaultName, "/d/cZ");
    headless::QueueOpenFileAnswer(junk.c_str());
    f.Press(MultiplePointLoad);
    EXPECT_EQ(TakeShown(),
              (std::vector<std::string>{
                  "Load Error: Number of Data in File Does not Fit to Number of Points",
                  "Load Error: Invalid Point-List File:\nToken 2 (\"two\") is no Number"}));
    // After both refusals, the shown values are still the caller's.
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,7", "2,2,8", "3,3,9"}));
    // A cancelled selection changes nothing.
    headless::QueueOpenFileAnswer(nullptr);
    f.Press(MultiplePointLoad);
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,7", "2,2,8", "3,3,9"}));
    headless::QueueOpenFileAnswer(fewer.c_str());
    f.Press(MultiplePointLoad);
    // Point 2's NAN and point 3, which has no value in the file, both show as empty cells.
    EXPECT_EQ(Page(f), (std::vector<std::string>{"1,1,6", "2,2,", "3,3,"}));
    EXPECT_TRUE(TakeShown().empty());
    f.Press(kOk);
  });
  PointList points = MakePoints({{1, 1}, {2, 2}, {3, 3}});
  DoubleArray values = MakeValues({7, 8, 9});
  ASSERT_EQ(MultiplePointSelectionDialog(formscript::WindowTitled("/d/c.frq"), points, values,
                                         false, true, 0, 0, 9, 9),
            1);
  EXPECT_EQ(values[0], 6.0);
  EXPECT_FALSE(IsValidValue(values[1]));
  EXPECT_FALSE(IsValidValue(values[2]));
}

TEST_F(MultiplePointDialogTest, SavedPointsAndValuesLoadBackEqual) {
  const std::string xy = dir.File("round.asc");
  const std::string z = dir.File("roundZ.asc");
  Script script;
  script.Then([&](Form& f) {
    // Page 1 holds x 30 to 39 with y 3, and page 2 holds x 40 to 43 with y 4.
    TypePoints(f, 0, 10, 3);
    f.Press(MultiplePointNext);
    TypePoints(f, 0, 4, 4);
    headless::QueueOpenFileAnswer(xy.c_str());
    // Coordinates are saved with no options form or question.
    f.Press(MultiplePointSave);
    f.Press(MultiplePointClear);
    EXPECT_EQ(Page(f)[0], ",");
    headless::QueueOpenFileAnswer(xy.c_str());
    f.Press(MultiplePointLoad);
    f.Press(kOk);
  });
  PointList points;
  ASSERT_EQ(Coordinates(points), 1);
  // The load restored all fourteen points across both pages.
  ASSERT_EQ(points.Height(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(points[i][0], i < 10 ? 30 + i : 40 + i - 10) << i;
    EXPECT_EQ(points[i][1], i < 10 ? 3 : 4) << i;
  }

  // Values: saved in the format asked, cleared, loaded back.
  script.Then([&](Form& f) {
    headless::QueueOpenFileAnswer(z.c_str());
    // Save opens the options form of the callback below, then asks for the format, which is
    // answered with "%.17g".
    f.Press(MultiplePointSave);
    f.Press(MultiplePointClear);
    // In the value mode, Clear keeps the coordinates and resets the value to 0.
    EXPECT_EQ(Page(f)[0], "30,3,0");
    headless::QueueOpenFileAnswer(z.c_str());
    f.Press(MultiplePointLoad);
    f.Press(kOk);
  });
  script.Then([](Form& f) {
    f.SetCheck(SaveOptionsCoordinates, false);
    f.SetCheck(SaveOptionsValues, true);
    f.Press(kOk);
  });
  script.Answer("%.17g");
  std::vector<double> typed;
  // The sixth value is invalid, and the others are 1/(i+3), which do not fit in six digits.
  for (int i = 0; i < 14; ++i) typed.push_back(i == 5 ? InvalidValuePositive : 1.0 / (i + 3));
  DoubleArray values = MakeValues(typed);
  ASSERT_EQ(MultiplePointSelectionDialog(nullptr, points, values, false, true, 0, 0, 511, 255), 1);
  // The values of the first page went through its "%g" text once (the page
  // was read by Save); the second page's values are exact.
  for (int i = 0; i < 14; ++i) {
    // "%.17g" keeps each double exactly, so the second page's values, never read from their shown
    // text, come back unchanged.
    if (i == 5)
      EXPECT_FALSE(IsValidValue(values[i]));
    else if (i < 10)
      EXPECT_EQ(values[i], Atod(dialogkit::ShowG(typed[static_cast<std::size_t>(i)]).c_str())) << i;
    else
      EXPECT_EQ(values[i], typed[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(MultiplePointDialogTest, TheCloseBoxAfterPagingChangesNothingOfTheCallers) {
  Script script;
  script.Then([](Form& f) {
    TypePoints(f, 0, 10, 1);
    f.Press(MultiplePointNext);
    TypePoints(f, 0, 3, 2);
    // The close box ends the form after paging and typing.
    f.Close();
  });
  PointList points = MakePoints({{1, 2}});
  EXPECT_EQ(Coordinates(points), 0);
  // The caller's one-point list is untouched, and nothing is remembered as accepted.
  EXPECT_EQ(PointsOf(points), (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_FALSE(MultiplePointEntries.listAccepted);
}

}  // namespace
