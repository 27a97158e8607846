// The graphs of 1D data without a display: tick marks on the plot border,
// the curve and its breaks, the frame sizes, and the rules by which the
// markers of the line graph, the histogram and a profile move.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "documents/GraphGeometry.h"
#include "documents/GraphMarkers.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// --- Ticks ----------------------------------------------------------------------------

TEST(PlotTicks, MiddleTicksAndEighthsOfAKnownPlot) {
  // A plot of 101 columns and 256 rows at (80, 30): the last column is 180,
  // the last row 285.
  const PlotRect plot{80, 30, 101, 256};
  const std::vector<TickMark> ticks = PlotTicks(plot);
  ASSERT_EQ(ticks.size(), 4u + 6u * 4u);

  // Middle ticks, 5 pixels long (both ends included), in the canvas's pen:
  // rows at top + h / 2, columns at left + (w - 1) / 2.
  EXPECT_EQ(ticks[0].line, (LineSegment{80, 158, 84, 158}));
  EXPECT_EQ(ticks[1].line, (LineSegment{176, 158, 180, 158}));
  EXPECT_EQ(ticks[2].line, (LineSegment{130, 30, 130, 34}));
  EXPECT_EQ(ticks[3].line, (LineSegment{130, 281, 130, 285}));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ticks[static_cast<std::size_t>(i)].grey);

  // The eighths, 2 pixels long and grey: rows top + 32, 64, 96, 160, 192,
  // 224 of a plot 256 high; columns left + i * 100 / 8 truncated.
  std::set<int> rows, columns;
  for (std::size_t i = 4; i < ticks.size(); ++i) {
    const TickMark& t = ticks[i];
    EXPECT_TRUE(t.grey);
    if (t.line.y1 == t.line.y2) {
      rows.insert(t.line.y1);
      EXPECT_EQ(t.line.x2 - t.line.x1, 1) << "2 pixels";
      EXPECT_TRUE(t.line.x1 == 80 || t.line.x2 == 180) << "on the left or right border";
    } else {
      columns.insert(t.line.x1);
      EXPECT_EQ(t.line.y2 - t.line.y1, 1) << "2 pixels";
      EXPECT_TRUE(t.line.y1 == 30 || t.line.y2 == 285) << "on the top or bottom border";
    }
  }
  EXPECT_EQ(rows, (std::set<int>{62, 94, 126, 190, 222, 254}));
  EXPECT_EQ(columns, (std::set<int>{92, 105, 117, 142, 155, 167}));
}

// --- The curve ---------------------------------------------------------------------------

TEST(CurveSegments, NotANumberBreaksTheCurveAndInfinitiesLieAtTheEdges) {
  // Levels from the core's scaling (255 levels between minimum 0 and
  // maximum 4): NaN maps to 255, +inf to 255, -inf to 0.
  const DoubleArray data = fieldtest::FromValues({0, 4, kNaN, 2, kInf, -kInf, 1});
  const IntArray levels = data.ScaleToLevels(kGraphLevels, MinMarker, MaxMarker);
  ASSERT_EQ(levels.Length(), 7);
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[1], 255);
  EXPECT_EQ(levels[3], 128);  // (2 - 0) * 256 / 4
  EXPECT_EQ(levels[4], 255);
  EXPECT_EQ(levels[5], 0);

  const PlotRect plot{kGraphPlotLeft, kGraphPlotTop, 7, kGraphPlotHeight};
  const std::vector<LineSegment> curve =
      CurveSegments(plot, levels.Data(), data.Data(), data.Length(), 0, data.Length() - 1);
  const std::vector<LineSegment> expected = {
      {80, 285, 81, 30},   // 0 -> 4
      {83, 157, 84, 30},   // 2 -> +inf at the top row
      {84, 30, 85, 285},   // +inf -> -inf at the bottom row
      {85, 285, 86, 221},  // -inf -> 1 (level 64)
  };
  EXPECT_EQ(curve, expected) << "no segment touches sample 2 (NaN)";

  // A part of the curve (the columns a repaint needs) and degenerate input.
  EXPECT_EQ(CurveSegments(plot, levels.Data(), data.Data(), 7, 4, 5),
            (std::vector<LineSegment>{{84, 30, 85, 285}}));
  EXPECT_TRUE(CurveSegments(plot, levels.Data(), data.Data(), 1, 0, 0).empty());
  EXPECT_TRUE(CurveSegments(plot, levels.Data(), data.Data(), 7, 6, 20).empty());
}

TEST(SampleAtColumn, ClampsTheColumnToTheData) {
  const PlotRect plot{80, 30, 10, 256};
  EXPECT_EQ(SampleAtColumn(plot, 85, 10), 5);
  EXPECT_EQ(SampleAtColumn(plot, 10, 10), 0);
  EXPECT_EQ(SampleAtColumn(plot, 500, 10), 9);
  EXPECT_EQ(SampleAtColumn(plot, 500, 0), 0) << "no data: nothing beyond index 0";
}

TEST(FitGraphFrame, WholeCanvasOrEightyPercentWithAScrollBar) {
  struct Case {
    int samples, extra, maxWidth;
    int visible, width, height;
    bool scrolls;
  };
  const Case cases[] = {
      // 1000 samples on a display 1280 wide (85 %: 1088): 1162 do not fit.
      {1000, 0, 1088, 870, 870, 338, true},
      {300, 0, 1088, 462, 465, 321, false},
      {926, 0, 1088, 1088, 1091, 321, false},  // exactly the maximum fits
      // The projection window has its marker fields (h + 9) below.
      {300, 31, 1088, 462, 465, 352, false},
      {2000, 31, 1088, 870, 870, 369, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const GraphFrameSize size =
        FitGraphFrame(c.samples + kGraphMarginWidth, kGraphFullHeight, c.extra, c.maxWidth);
    EXPECT_EQ(size.visibleWidth, c.visible);
    EXPECT_EQ(size.clientWidth, c.width);
    EXPECT_EQ(size.clientHeight, c.height);
    EXPECT_EQ(size.scrolls, c.scrolls);
  }
}

// --- Markers ---------------------------------------------------------------------------------

MarkerMouse Mouse(MarkerMouseAction action, int x, bool left = false, bool right = false) {
  MarkerMouse m;
  m.action = action;
  m.x = x;
  m.leftDown = left || action == MarkerMouseAction::LeftDown;
  m.rightDown = right || action == MarkerMouseAction::RightDown;
  return m;
}

using A = MarkerMouseAction;

TEST(LineMarker, StartsInTheMiddleAndFollowsALeftDrag) {
  LineMarker marker(300);
  EXPECT_EQ(marker.Position(), 149);

  EXPECT_EQ(marker.HandleMouse(Mouse(A::Motion, 100)).cursor, GraphCursor::Cross);
  EXPECT_EQ(marker.HandleMouse(Mouse(A::Motion, 152)).cursor, GraphCursor::Resize);
  // A press away from the marker grabs nothing.
  marker.HandleMouse(Mouse(A::LeftDown, 100));
  EXPECT_FALSE(marker.Dragging());
  EXPECT_FALSE(marker.HandleMouse(Mouse(A::Motion, 120, true)).moved);

  marker.HandleMouse(Mouse(A::LeftUp, 100));
  marker.HandleMouse(Mouse(A::LeftDown, 153));
  ASSERT_TRUE(marker.Dragging());
  EXPECT_TRUE(marker.HandleMouse(Mouse(A::Motion, 40, true)).moved);
  EXPECT_EQ(marker.Position(), 40);
  EXPECT_TRUE(marker.HandleMouse(Mouse(A::Motion, 5000, true)).moved);
  EXPECT_EQ(marker.Position(), 299) << "clamped to the last sample";
  marker.HandleMouse(Mouse(A::LeftUp, 299));
  EXPECT_FALSE(marker.Dragging());
  EXPECT_FALSE(marker.HandleMouse(Mouse(A::Motion, 10)).moved);

  LineMarker one(1);
  EXPECT_EQ(one.Position(), 0);
  LineMarker none(0);
  EXPECT_FALSE(none.HandleMouse(Mouse(A::LeftDown, 3)).moved);
  EXPECT_EQ(none.Position(), 0);
}

TEST(HistogramMarkers, KeepSixBinsApartAndPreferTheLeftMarker) {
  HistogramMarkers markers(256);
  EXPECT_EQ(markers.Left(), 0);
  EXPECT_EQ(markers.Right(), 255);

  // The left marker dragged towards the right one stops at 249.
  markers.HandleMouse(Mouse(A::LeftDown, 2));
  ASSERT_TRUE(markers.DraggingLeft());
  for (int x = 3; x <= 252; ++x) markers.HandleMouse(Mouse(A::Motion, x, true));
  EXPECT_EQ(markers.Left(), 249);
  markers.HandleMouse(Mouse(A::LeftUp, 252));
  EXPECT_FALSE(markers.DraggingLeft());

  // Within 5 bins of both, the left one is taken; the right one is then out
  // of reach of a drag that would pass it.
  markers.HandleMouse(Mouse(A::LeftDown, 252));
  EXPECT_TRUE(markers.DraggingLeft());
  EXPECT_FALSE(markers.DraggingRight());
  markers.HandleMouse(Mouse(A::LeftUp, 252));

  // The right marker moved down stops 6 bins above the left one.
  HistogramMarkers other(256);
  other.HandleMouse(Mouse(A::LeftDown, 255));
  ASSERT_TRUE(other.DraggingRight());
  for (int x = 254; x >= 0; --x) other.HandleMouse(Mouse(A::Motion, x, true));
  EXPECT_EQ(other.Right(), 6);
  EXPECT_EQ(other.HandleMouse(Mouse(A::Motion, 100)).cursor, GraphCursor::Arrow);
}

struct Markers {
  int left, centre, right;
};

Markers Of(const ProfileMarkers& m) { return {m.Left(), m.Centre(), m.Right()}; }
bool operator==(const Markers& a, const Markers& b) {
  return a.left == b.left && a.centre == b.centre && a.right == b.right;
}
std::ostream& operator<<(std::ostream& os, const Markers& m) {
  return os << "L " << m.left << " C " << m.centre << " R " << m.right;
}

TEST(ProfileMarkers, StartSymmetricInsideTheDataForEveryLength) {
  struct Case {
    int n;
    Markers start;
  };
  const Case cases[] = {
      {0, {0, 0, 0}}, {1, {0, 0, 0}}, {2, {0, 0, 0}}, {3, {0, 1, 2}},
      {4, {0, 1, 2}},  // even: the last sample lies outside the range
      {100, {0, 49, 98}}, {101, {0, 50, 100}},
  };
  for (const Case& c : cases) {
    for (bool symmetric : {true, false}) {
      const ProfileMarkers m(c.n, symmetric);
      EXPECT_EQ(Of(m), c.start) << c.n;
      if (c.n > 0) {
        EXPECT_LT(m.Right(), c.n);
      }
    }
  }
}

// The rules of every move, as a table: kind, move, requested index, the
// markers before and whether and where they end up.
TEST(ProfileMarkers, MoveRulesOfProjectionsAndAbelProfiles) {
  enum Move { TypeL, TypeC, TypeR, LeftDragC, LeftDragL, LeftDragR, RightDragC, RightDragL,
              RightDragR };
  struct Case {
    const char* what;
    bool symmetric;
    int n;
    Markers before;
    Move move;
    int x;
    bool accepted;
    Markers after;
  };
  const Case cases[] = {
      // Projections keep R - C = C - L.
      {"typed L widens both sides", true, 101, {20, 50, 80}, TypeL, 10, true, {10, 50, 90}},
      {"typed L closer than 5", true, 101, {20, 50, 80}, TypeL, 46, false, {20, 50, 80}},
      {"typed L at C - 5", true, 101, {20, 50, 80}, TypeL, 45, true, {45, 50, 55}},
      {"typed L pushing R out", true, 101, {20, 50, 80}, TypeL, -1, false, {20, 50, 80}},
      {"typed L, R would pass n", true, 95, {10, 50, 90}, TypeL, 0, false, {10, 50, 90}},
      {"typed R narrows", true, 101, {20, 50, 80}, TypeR, 70, true, {30, 50, 70}},
      {"typed R, L below 0", true, 120, {20, 50, 80}, TypeR, 101, false, {20, 50, 80}},
      {"typed C shifts all", true, 101, {20, 50, 80}, TypeC, 60, true, {30, 60, 90}},
      {"typed C pushing R past n", true, 101, {20, 50, 80}, TypeC, 71, false, {20, 50, 80}},
      {"typed C at the limit", true, 101, {20, 50, 80}, TypeC, 70, true, {40, 70, 100}},
      {"typed huge C", true, 101, {20, 50, 80}, TypeC, 2147483647, false, {20, 50, 80}},
      {"typed huge L", true, 101, {20, 50, 80}, TypeL, -2147483647, false, {20, 50, 80}},
      {"right drag of a projection", true, 101, {20, 50, 80}, RightDragL, 10, false, {20, 50, 80}},
      // Abel data move one marker at a time when typed.
      {"abel typed L alone", false, 101, {20, 50, 80}, TypeL, 10, true, {10, 50, 80}},
      {"abel typed L closer than 5", false, 101, {20, 50, 80}, TypeL, 46, false, {20, 50, 80}},
      {"abel typed R alone", false, 101, {20, 50, 80}, TypeR, 100, true, {20, 50, 100}},
      {"abel typed R at n", false, 101, {20, 50, 80}, TypeR, 101, false, {20, 50, 80}},
      {"abel typed C inside", false, 101, {20, 50, 80}, TypeC, 25, true, {20, 25, 80}},
      {"abel typed C too near L", false, 101, {20, 50, 80}, TypeC, 24, false, {20, 50, 80}},
      // Left-button drags, every kind.
      {"left drag C", false, 101, {20, 50, 80}, LeftDragC, 40, true, {10, 40, 70}},
      {"left drag C past 0", true, 101, {20, 50, 80}, LeftDragC, 29, false, {20, 50, 80}},
      {"left drag L mirrors R", false, 101, {20, 50, 90}, LeftDragL, 30, true, {30, 50, 70}},
      {"left drag L, mirror past n", true, 101, {20, 60, 100}, LeftDragL, 0, false,
       {20, 60, 100}},
      {"left drag R mirrors L", true, 101, {20, 50, 80}, LeftDragR, 60, true, {40, 50, 60}},
      {"left drag R nearer than 5", true, 101, {20, 50, 80}, LeftDragR, 54, false, {20, 50, 80}},
      // Right-button drags of Abel data.
      {"right drag L alone", false, 101, {20, 50, 80}, RightDragL, 44, true, {44, 50, 80}},
      {"right drag L at C - 5", false, 101, {20, 50, 80}, RightDragL, 45, false, {20, 50, 80}},
      {"right drag R alone", false, 101, {20, 50, 80}, RightDragR, 56, true, {20, 50, 56}},
      {"right drag C inside", false, 101, {20, 50, 80}, RightDragC, 74, true, {20, 74, 80}},
      {"right drag C at R - 5", false, 101, {20, 50, 80}, RightDragC, 75, false, {20, 50, 80}},
      // One sample and even lengths stay inside the data.
      {"n = 1, typed C", true, 1, {0, 0, 0}, TypeC, 0, true, {0, 0, 0}},
      {"n = 1, typed C 1", true, 1, {0, 0, 0}, TypeC, 1, false, {0, 0, 0}},
      {"n = 1, typed R", false, 1, {0, 0, 0}, TypeR, 0, false, {0, 0, 0}},
      {"n = 1, drag C far", false, 1, {0, 0, 0}, LeftDragC, 40, true, {0, 0, 0}},
      {"n = 1, drag R far", false, 1, {0, 0, 0}, RightDragR, 40, false, {0, 0, 0}},
      {"even n, typed R at the end", true, 100, {0, 49, 98}, TypeR, 99, false, {0, 49, 98}},
      {"even n, drag C right", true, 100, {0, 49, 98}, LeftDragC, 99, false, {0, 49, 98}},
      {"even n, abel typed R", false, 100, {0, 49, 98}, TypeR, 99, true, {0, 49, 99}},
      {"even n, drag R to the end", false, 100, {0, 49, 98}, LeftDragR, 200, false,
       {0, 49, 98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileMarkers m(c.n, c.symmetric);
    // Reach the starting markers through accepted moves of Abel data.
    m.SetSymmetric(false);
    ASSERT_TRUE(m.TypeRight(c.n - 1) || c.n < 11);
    if (c.n >= 11) {
      ASSERT_TRUE(m.TypeLeft(c.before.left));
      ASSERT_TRUE(m.TypeCentre(c.before.centre));
      ASSERT_TRUE(m.TypeRight(c.before.right));
    }
    ASSERT_EQ(Of(m), c.before);
    m.SetSymmetric(c.symmetric);
    bool accepted = false;
    switch (c.move) {
      case TypeL: accepted = m.TypeLeft(c.x); break;
      case TypeC: accepted = m.TypeCentre(c.x); break;
      case TypeR: accepted = m.TypeRight(c.x); break;
      case LeftDragC: accepted = m.DragCentre(c.x, false); break;
      case LeftDragL: accepted = m.DragLeft(c.x, false); break;
      case LeftDragR: accepted = m.DragRight(c.x, false); break;
      case RightDragC: accepted = m.DragCentre(c.x, true); break;
      case RightDragL: accepted = m.DragLeft(c.x, true); break;
      case RightDragR: accepted = m.DragRight(c.x, true); break;
    }
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(Of(m), c.after);
    EXPECT_GE(m.Left(), 0);
    if (c.n > 0) {
      EXPECT_LT(m.Right(), c.n);
    }
  }
}

TEST(ProfileMarkers, MouseGrabsTheCentreFirstAndDragsByTheButtonsRules) {
  ProfileMarkers abel(101, false);
  ASSERT_TRUE(abel.TypeLeft(45));
  ASSERT_EQ(Of(abel), (Markers{45, 50, 100}));
  // Within 5 of both C and L: the centre is grabbed.
  EXPECT_EQ(abel.HandleMouse(Mouse(A::Motion, 47)).cursor, GraphCursor::Cross);
  abel.HandleMouse(Mouse(A::LeftDown, 47));
  EXPECT_EQ(abel.Grabbed(), MarkerGrab::Centre);
  abel.HandleMouse(Mouse(A::LeftUp, 47));
  EXPECT_EQ(abel.Grabbed(), MarkerGrab::None);

  // A right drag of L moves L alone; a following left drag of L mirrors R.
  ASSERT_TRUE(abel.TypeLeft(20));
  EXPECT_EQ(abel.HandleMouse(Mouse(A::Motion, 22)).cursor, GraphCursor::Resize);
  abel.HandleMouse(Mouse(A::RightDown, 22));
  ASSERT_EQ(abel.Grabbed(), MarkerGrab::Left);
  EXPECT_TRUE(abel.HandleMouse(Mouse(A::Motion, 10, false, true)).moved);
  EXPECT_EQ(Of(abel), (Markers{10, 50, 100}));
  abel.HandleMouse(Mouse(A::RightUp, 10));
  abel.HandleMouse(Mouse(A::LeftDown, 11));
  EXPECT_TRUE(abel.HandleMouse(Mouse(A::Motion, 15, true)).moved);
  EXPECT_EQ(Of(abel), (Markers{15, 50, 85}));
  abel.HandleMouse(Mouse(A::LeftUp, 15));

  // Far from every marker: the arrow, and a press grabs nothing.
  EXPECT_EQ(abel.HandleMouse(Mouse(A::LeftDown, 70)).cursor, GraphCursor::Arrow);
  EXPECT_FALSE(abel.HandleMouse(Mouse(A::Motion, 72, true)).moved);

  // A projection moves nothing with the right button.
  ProfileMarkers projection(101, true);
  projection.HandleMouse(Mouse(A::RightDown, 2));
  EXPECT_EQ(projection.Grabbed(), MarkerGrab::Left);
  EXPECT_FALSE(projection.HandleMouse(Mouse(A::Motion, 10, false, true)).moved);
  EXPECT_EQ(Of(projection), (Markers{0, 50, 100}));
}

TEST(ProfileMarkers, FitToLengthRestartsOnlyMarkersOutsideTheData) {
  ProfileMarkers m(101, true);
  ASSERT_TRUE(m.TypeLeft(40));
  EXPECT_FALSE(m.FitToLength(80)) << "40..60 lie inside 80 samples";
  EXPECT_EQ(Of(m), (Markers{40, 50, 60}));
  EXPECT_TRUE(m.FitToLength(21));
  EXPECT_EQ(Of(m), (Markers{0, 10, 20}));
  EXPECT_TRUE(m.FitToLength(1));
  EXPECT_EQ(Of(m), (Markers{0, 0, 0}));
  EXPECT_TRUE(m.FitToLength(0));
  EXPECT_EQ(Of(m), (Markers{0, 0, 0}));
  EXPECT_FALSE(m.HandleMouse(Mouse(A::LeftDown, 0)).moved);
}

}  // namespace
