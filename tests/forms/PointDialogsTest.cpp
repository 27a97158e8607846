// The coordinate dialogs: two points within corners, three points of a
// plane within a range, the source area and destination of an insert. Each
// table of entries gives the accepted values or the exact refusal; the
// remembered values change only with an accepted OK, and the caller's
// variables are written only then.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/PointDialogs.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using dialogkit::ItemKind;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// The texts of the static lines of a form, in order.
std::vector<std::string> StaticLines(const Form& f) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < f.Count(); ++i)
    if (f.ItemAt(i).kind == ItemKind::Static) lines.push_back(f.ItemAt(i).label);
  return lines;
}

// "caption: text" of every message shown.
std::vector<std::string> Shown() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  return shown;
}

// One press of OK with the fields typed (by id); the refusal shown ("" when
// accepted).
struct Entry {
  std::vector<std::pair<int, std::string>> typed;
  std::string refusal;
};

std::string Press(Form& f, const Entry& e) {
  headless::Reset();
  for (const auto& [id, text] : e.typed) f.Type(id, text);
  f.Press(kOk);
  if (f.Accepted()) return "";
  EXPECT_FALSE(f.Ended()) << "a refused OK leaves the dialog open";
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(shown.size(), 1u);
  return shown.empty() ? "(nothing shown)" : shown.back();
}

class PointDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    PointCoordinatesEntries = PointCoordinatesRecord();
    ThreePointEntries = ThreePointRecord();
    InsertImageDataEntries = InsertImageDataRecord();
  }
};

// --- Two points -----------------------------------------------------------------------

TEST_F(PointDialogsTest, TwoPointsAreCheckedInOrderAgainstTheCorners) {
  const Entry cases[] = {
      {{{PointX1, "600"}}, "Invalid Points: Value of x1 must be >= 0 and <= 511"},
      {{{PointX1, "-1"}}, "Invalid Points: Value of x1 must be >= 0 and <= 511"},
      {{{PointY1, "256"}}, "Invalid Points: Value of y1 must be >= 0 and <= 255"},
      {{{PointX2, "512"}, {PointY2, "-3"}}, "Invalid Points: Value of x2 must be >= 0 and <= 511"},
      {{{PointY2, "-3"}}, "Invalid Points: Value of y2 must be >= 0 and <= 255"},
      // The first failing value in the order x1, y1, x2, y2 is named.
      {{{PointY2, "999"}, {PointX1, "999"}}, "Invalid Points: Value of x1 must be >= 0 and <= 511"},
      {{{PointX1, "511"}, {PointY1, "255"}, {PointX2, "0"}, {PointY2, "0"}}, ""},
      // The leading integer counts; a text without one is 0.
      {{{PointX1, "12abc"}, {PointY1, "abc"}, {PointX2, ""}, {PointY2, " +7"}}, ""},
      {{{PointX1, "99999999999"}}, "Invalid Points: Value of x1 must be >= 0 and <= 511"},
  };
  for (const Entry& c : cases) {
    PointCoordinatesRecord r;
    Form f(nullptr, PointCoordinatesTable(r, 0, 0, 511, 255));
    f.Open();
    EXPECT_EQ(Press(f, c), c.refusal) << c.typed.front().second;
    if (!c.refusal.empty()) {
      EXPECT_EQ(r.x1, 0) << "nothing is remembered from a refused OK";
      EXPECT_EQ(r.y2, 0);
    }
  }
  PointCoordinatesRecord r;
  Form f(nullptr, PointCoordinatesTable(r, 0, 0, 511, 255));
  f.Open();
  EXPECT_EQ(Press(f, {{{PointX1, "12abc"}, {PointY1, "abc"}, {PointX2, ""}, {PointY2, " +7"}}, ""}),
            "");
  EXPECT_EQ(r.x1, 12);
  EXPECT_EQ(r.y1, 0);
  EXPECT_EQ(r.x2, 0);
  EXPECT_EQ(r.y2, 7);
}

TEST_F(PointDialogsTest, TwoPointsShowTheCornersAndStartFromTheRememberedPoints) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Point Coordinates");
    EXPECT_EQ(StaticLines(f), std::vector<std::string>{"Valid Coordinates:  [0:0] [511:255]"});
    for (int id : {PointX1, PointY1, PointX2, PointY2}) EXPECT_EQ(f.State(id).text, "0") << id;
    f.Type(PointX1, "300");
    f.Type(PointY1, "20");
    f.Type(PointX2, "10");
    f.Type(PointY2, "200");
    f.Press(kOk);
  });
  int x1 = 0, y1 = 0, x2 = 511, y2 = 255;
  ASSERT_EQ(PointCoordinatesDialog(nullptr, &x1, &y1, &x2, &y2), 1);
  // Returned as entered, not put in order.
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{300, 20, 10, 200}));

  // Other bounds: the line shows them, the fields the points of the last OK;
  // a refused OK and Cancel leave the caller's bounds and the memory alone.
  script.Then([](Form& f) {
    EXPECT_EQ(StaticLines(f), std::vector<std::string>{"Valid Coordinates:  [-5:-6] [7:8]"});
    EXPECT_EQ(f.State(PointX1).text, "300");
    EXPECT_EQ(f.State(PointY1).text, "20");
    EXPECT_EQ(f.State(PointX2).text, "10");
    EXPECT_EQ(f.State(PointY2).text, "200");
    f.Type(PointX1, "1");
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  x1 = -5, y1 = -6, x2 = 7, y2 = 8;
  EXPECT_EQ(PointCoordinatesDialog(nullptr, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{-5, -6, 7, 8}));
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"Invalid Points: Value of y1 must be >= -6 and <= 8"});
  EXPECT_EQ(PointCoordinatesEntries.x1, 300);

  // The close box cancels too.
  script.Then([](Form& f) {
    f.Type(PointX1, "3");
    f.Close();
  });
  EXPECT_EQ(PointCoordinatesDialog(nullptr, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(PointCoordinatesEntries.x1, 300);
  EXPECT_EQ(x1, -5);
}

// --- Three points ---------------------------------------------------------------------

TEST_F(PointDialogsTest, ThreePointsMustLieInTheRangeAndSpanAPlane) {
  struct Case {
    bool symmetric;
    int maximum;
    std::vector<int> points;  // x1, y1, x2, y2, x3, y3
    std::string refusal;
  };
  const char* kNoPlane = "Invalid Points: The 3 Selected Points to not Determine a Plane";
  const Case cases[] = {
      {false, 10, {0, 0, 1, 1, 2, 2}, kNoPlane},
      {false, 10, {0, 0, 1, 0, 0, 1}, ""},
      {false, 10, {3, 3, 3, 3, 5, 9}, kNoPlane},   // two points alike
      {false, 10, {0, 0, 10, 0, 5, 0}, kNoPlane},  // on one row
      {false, 10, {-5, 0, 1, 0, 0, 1}, "Invalid Points: Value of x1 must be >= 0 and <= 10"},
      {true, 10, {-5, 0, 1, 0, 0, 1}, ""},
      {true, 10, {0, -11, 1, 0, 0, 1}, "Invalid Points: Value of y1 must be >= -10 and <= 10"},
      {false, 10, {0, 0, 1, 0, 11, 1}, "Invalid Points: Value of x3 must be >= 0 and <= 10"},
      {false, 10, {0, 0, 1, 0, 1, 11}, "Invalid Points: Value of y3 must be >= 0 and <= 10"},
      // The range comes before the plane.
      {false, 10, {0, 0, 1, 1, 20, 20}, "Invalid Points: Value of x3 must be >= 0 and <= 10"},
      // Coordinates of large symmetric ranges: products beyond 32 bits.
      {true, 30000, {-30000, -30000, 0, 0, 30000, 30000}, kNoPlane},
      {true, 30000, {-30000, -30000, 30000, 29999, 30000, 30000}, ""},
      {true, 30000, {-30000, 30000, 30000, -30000, 29999, -29999}, kNoPlane},
  };
  const int ids[6] = {PointX1, PointY1, PointX2, PointY2, PointX3, PointY3};
  for (const Case& c : cases) {
    ThreePointRecord r;
    const int start[6] = {0, 0, 0, 0, 0, 0};
    Form f(nullptr, ThreePointSelectionTable(r, start, c.maximum, c.maximum, c.symmetric));
    f.Open();
    Entry entry;
    for (int i = 0; i < 6; ++i) entry.typed.push_back({ids[i], std::to_string(c.points[i])});
    EXPECT_EQ(Press(f, entry), c.refusal)
        << c.points[0] << "," << c.points[1] << " " << c.points[4] << "," << c.points[5];
  }
}

TEST_F(PointDialogsTest, ThreePointsStartFromTheCallersValuesAboveTheLowerBound) {
  ThreePointEntries = ThreePointRecord{{4, 5, 6}, {7, 8, 9}};
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Three Point Selection");
    EXPECT_EQ(StaticLines(f), std::vector<std::string>{"Valid Range:  [0:0] [10:10]"});
    // -1 is below the bound: the remembered value; a value above the
    // maximum is shown as it is.
    EXPECT_EQ(f.State(PointX1).text, "4");
    EXPECT_EQ(f.State(PointY1).text, "2");
    EXPECT_EQ(f.State(PointX2).text, "50");
    EXPECT_EQ(f.State(PointY2).text, "8");
    EXPECT_EQ(f.State(PointX3).text, "0");
    EXPECT_EQ(f.State(PointY3).text, "9");
    f.Type(PointX2, "1");
    f.Type(PointY3, "0");
    f.Press(kOk);
  });
  int p[6] = {-1, 2, 50, -1, 0, -1};
  ASSERT_EQ(
      ThreePointSelectionDialog(nullptr, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], 10, 10, false),
      1);
  EXPECT_EQ(std::vector<int>(p, p + 6), (std::vector<int>{4, 2, 1, 8, 0, 0}));

  // Symmetric: -1 lies in the range and is shown; Cancel writes nothing.
  script.Then([](Form& f) {
    EXPECT_EQ(StaticLines(f), std::vector<std::string>{"Valid Range:  [-10:-10] [10:10]"});
    EXPECT_EQ(f.State(PointX1).text, "-1");
    EXPECT_EQ(f.State(PointY1).text, "-1");
    EXPECT_EQ(f.State(PointX3).text, "-20") << "below -10: remembered";
    f.Press(kCancel);
  });
  ThreePointEntries.x[2] = -20;
  int q[6] = {-1, -1, -1, -1, -11, -1};
  EXPECT_EQ(
      ThreePointSelectionDialog(nullptr, &q[0], &q[1], &q[2], &q[3], &q[4], &q[5], 10, 10, true),
      0);
  EXPECT_EQ(q[4], -11);
  EXPECT_EQ(ThreePointEntries.x[0], 4);
}

// --- Insert ---------------------------------------------------------------------------

TEST_F(PointDialogsTest, InsertKeepsTheAreaInsideTheSourceAndTheCornerInTheDestination) {
  // Largest destination 49, 39; largest source 99, 79.
  const Entry cases[] = {
      {{{InsertSourceX, "90"}, {InsertWidth, "11"}},
       "Invalid Points: Value of Area Width must be >= 1 and <= 10"},
      {{{InsertSourceX, "90"}, {InsertWidth, "10"}}, ""},
      {{{InsertWidth, "0"}}, "Invalid Points: Value of Area Width must be >= 1 and <= 100"},
      {{{InsertSourceY, "79"}, {InsertHeight, "2"}},
       "Invalid Points: Value of Area Height must be >= 1 and <= 1"},
      {{{InsertDestinationX, "50"}},
       "Invalid Points: Value of Destination x must be >= 0 and <= 49"},
      {{{InsertDestinationY, "-1"}},
       "Invalid Points: Value of Destination y must be >= 0 and <= 39"},
      {{{InsertSourceX, "100"}}, "Invalid Points: Value of Source x must be >= 0 and <= 99"},
      {{{InsertSourceY, "80"}}, "Invalid Points: Value of Source y must be >= 0 and <= 79"},
      // Order: destination before source before the area.
      {{{InsertWidth, "0"}, {InsertSourceY, "80"}, {InsertDestinationY, "40"}},
       "Invalid Points: Value of Destination y must be >= 0 and <= 39"},
      // The area may reach beyond the destination's edge.
      {{{InsertDestinationX, "49"},
        {InsertDestinationY, "39"},
        {InsertWidth, "100"},
        {InsertHeight, "80"}},
       ""},
  };
  for (const Entry& c : cases) {
    InsertImageDataRecord r;
    const int start[6] = {0, 0, 0, 0, 1, 1};
    Form f(nullptr, InsertImageDataTable(r, start, false, 49, 39, 99, 79));
    f.Open();
    EXPECT_EQ(Press(f, c), c.refusal) << c.typed.front().first << " " << c.typed.front().second;
  }
}

TEST_F(PointDialogsTest, InsertStartsFromTheCallersValuesAndTheRememberedMode) {
  InsertImageDataEntries.mode = 3;
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Insert Image/Picture/2D-Data");
    EXPECT_EQ(StaticLines(f),
              (std::vector<std::string>{"Source  (Valid Coordinates: [0:99] [0:79])",
                                        "Size of Source Area",
                                        "Destination  (Valid Coordinates: [0:49] [0:39])"}));
    // Negative values ("none") show the remembered ones.
    EXPECT_EQ(f.State(InsertDestinationX).text, "0");
    EXPECT_EQ(f.State(InsertDestinationY).text, "12");
    EXPECT_EQ(f.State(InsertSourceX).text, "5");
    EXPECT_EQ(f.State(InsertSourceY).text, "0");
    EXPECT_EQ(f.State(InsertWidth).text, "1");
    EXPECT_EQ(f.State(InsertHeight).text, "1");
    // The mode starts where it was left, whatever the caller's variable.
    ASSERT_TRUE(f.Has(InsertMode));
    EXPECT_EQ(f.State(InsertMode).selection, 3);
    EXPECT_EQ(f.ItemOf(InsertMode).label, "Insert Mode of Source Area");
    EXPECT_EQ(f.ItemOf(InsertMode).choices.size(), 5u);
    EXPECT_EQ(f.ItemOf(InsertMode).choices[4], "  Copy Only the INVERTED MASK but NOT the Values");
    f.Type(InsertWidth, "20");
    f.Type(InsertHeight, "30");
    f.Select(InsertMode, 1);
    f.Press(kOk);
  });
  int v[6] = {-1, 12, 5, -7, -1, -1};
  int mode = 0;
  ASSERT_EQ(InsertImageDataDialog(nullptr, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &mode, 49, 39,
                                  99, 79),
            1);
  EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{0, 12, 5, 0, 20, 30}));
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(InsertImageDataEntries.mode, 1);

  // Without a mode pointer there is no radio box and the mode is kept.
  script.Then([](Form& f) {
    EXPECT_FALSE(f.Has(InsertMode));
    EXPECT_EQ(f.State(InsertWidth).text, "20");
    f.Type(InsertWidth, "2");
    f.Press(kOk);
  });
  int w[6] = {-1, -1, -1, -1, -1, 4};
  ASSERT_EQ(InsertImageDataDialog(nullptr, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], nullptr, 49,
                                  39, 99, 79),
            1);
  EXPECT_EQ(std::vector<int>(w, w + 6), (std::vector<int>{0, 12, 5, 0, 2, 4}));
  EXPECT_EQ(InsertImageDataEntries.mode, 1);

  // A refused OK, then Cancel: nothing written, nothing remembered.
  script.Then([](Form& f) {
    f.Type(InsertSourceX, "99");
    f.Type(InsertWidth, "2");
    f.Select(InsertMode, 4);
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  int u[6] = {1, 1, 1, 1, 1, 1};
  mode = 2;
  EXPECT_EQ(InsertImageDataDialog(nullptr, &u[0], &u[1], &u[2], &u[3], &u[4], &u[5], &mode, 49, 39,
                                  99, 79),
            0);
  EXPECT_EQ(std::vector<int>(u, u + 6), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(InsertImageDataEntries.mode, 1);
  EXPECT_EQ(InsertImageDataEntries.sourceX, 5);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"Invalid Points: Value of Area Width must be >= 1 and <= 1"});
}

}  // namespace
