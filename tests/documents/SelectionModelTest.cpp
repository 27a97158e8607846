// The selection state machine fed with mouse event sequences, its getters
// and setters, and the fitting of a selection to another picture size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "documents/SelectionModel.h"

namespace {

// Bit flags: combine them with | and Event tests each bit into the control and shift fields.
enum Modifiers { kNone = 0, kControl = 1, kShift = 2 };

// Only the held flag tells a Drag from a Move. This matters because crosshair mode follows held
// motion only.
MouseInput Event(MouseAction action, int x, int y, int modifiers = kNone, bool held = false) {
  MouseInput in;
  in.action = action;
  in.x = x;
  in.y = y;
  in.control = (modifiers & kControl) != 0;
  in.shift = (modifiers & kShift) != 0;
  in.buttonHeld = held;
  return in;
}
MouseInput Press(int x, int y, int m = kNone) { return Event(MouseAction::LeftDown, x, y, m); }
MouseInput Release(int x, int y, int m = kNone) { return Event(MouseAction::LeftUp, x, y, m); }
MouseInput Move(int x, int y, int m = kNone) { return Event(MouseAction::Motion, x, y, m); }
MouseInput Drag(int x, int y, int m = kNone) { return Event(MouseAction::Motion, x, y, m, true); }
MouseInput RightPress(int x, int y) { return Event(MouseAction::RightDown, x, y); }
MouseInput DoubleClick(int x, int y) { return Event(MouseAction::LeftDoubleClick, x, y); }

// Events are handled in list order, and the result of HandleMouse is ignored here.
void Feed(SelectionModel& model, std::initializer_list<MouseInput> events) {
  for (const MouseInput& e : events) model.HandleMouse(e);
}

SelectionCorners Corners(int x1, int y1, int x2, int y2) { return SelectionCorners{x1, y1, x2, y2}; }

// Column 0 of each row is read as x and column 1 as y. A list that is not ok gives an empty
// vector, so an empty list can be compared with an empty expectation.
std::vector<PixelPoint> Rows(const PointList& list) {
  std::vector<PixelPoint> rows;
  if (!list.IsOk()) return rows;
  for (int i = 0; i < list.Height(); ++i) rows.push_back(PixelPoint{list[i][0], list[i][1]});
  return rows;
}

// Allocates two columns and one row per point, then fills the rows in the order given.
PointList ListOf(std::initializer_list<PixelPoint> points) {
  PointList list;
  list.Allocate(2, static_cast<int>(points.size()), false);
  int i = 0;
  for (const PixelPoint& p : points) {
    list[i][0] = p.x;
    list[i][1] = p.y;
    ++i;
  }
  return list;
}

// --- Rectangle -------------------------------------------------------------------

TEST(SelectionRectangle, FollowsThePointerUntilTheNextPressAndEachReleaseCommits) {
  // The press fixes the anchor and the drag moves the second corner, but Committed stays empty
  // until a release. The release commits at its own position (10, 20), not at the last dragged one
  // (30, 30).
  SelectionModel m(100, 100, DrawMode::Rectangle);
  Feed(m, {Press(50, 40), Drag(30, 30)});
  EXPECT_EQ(m.Current(), Corners(50, 40, 30, 30));
  EXPECT_EQ(m.Committed(), SelectionCorners{}) << "nothing is committed before a release";
  Feed(m, {Release(10, 20)});
  EXPECT_EQ(m.Committed(), Corners(50, 40, 10, 20));
  int x1, y1, x2, y2;
  EXPECT_TRUE(m.GetSelectedRectangle(&x1, &y1, &x2, &y2));
  // Reading the rectangle back orders the corners, smallest first; Committed keeps them in the
  // order they were drawn.
  EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(10, 20, 50, 40)) << "read with ordered corners";

  // Still following after the release; the next press fixes it.
  Feed(m, {Move(5, 6)});
  // After the release the second corner still follows plain motion, while the committed shape
  // stays as it was.
  EXPECT_EQ(m.Current(), Corners(50, 40, 5, 6));
  EXPECT_EQ(m.Committed(), Corners(50, 40, 10, 20));
  Feed(m, {Press(7, 8)});
  EXPECT_FALSE(m.RectangleFollows());
  Feed(m, {Move(90, 90), Release(90, 90)});
  // The press fixed the corner at (5, 6), where it stood, not at the press position (7, 8). The
  // following release, at (90, 90), commits that fixed shape.
  EXPECT_EQ(m.Committed(), Corners(50, 40, 5, 6)) << "the press fixed the shape drawn then";

  // The press after that starts a new rectangle.
  Feed(m, {Press(60, 61)});
  // A press made while nothing follows starts a new rectangle, with both corners on the press
  // point, and following begins again.
  EXPECT_EQ(m.Current(), Corners(60, 61, 60, 61));
  EXPECT_TRUE(m.RectangleFollows());
}

TEST(SelectionRectangle, SquaresPowersOfTwoAndClampingFollowTheRules) {
  struct Case {
    const char* what;
    int width, height;
    PixelPoint anchor, pointer;
    int modifiers;
    PixelPoint end;
  };
  // With Shift, each side becomes the largest power of two no greater than the pointer's distance
  // from the anchor, and the end lies that many pixels minus one away. For the first row, dx 5
  // gives 4, so the end x is 10 + 3 = 13, and dy 20 gives 16, so the end y is 10 + 15 = 25. A
  // distance of 0 leaves that coordinate on the anchor. With Control, both offsets take the larger
  // distance, cut down to the room left before a border: anchor (10, 10) to (4, 2) gives offset 8
  // and end (2, 2). Otherwise the pointer is only clamped to 0..width-1 and 0..height-1.
  const Case cases[] = {
      {"power of two sides", 100, 100, {10, 10}, {15, 30}, kShift, {13, 25}},
      {"power of two to the upper left", 100, 100, {40, 40}, {33, 20}, kShift, {37, 25}},
      {"power of two level with the anchor", 100, 100, {10, 99}, {20, 99}, kShift, {17, 99}},
      {"square limited by the right border", 20, 100, {10, 10}, {15, 40}, kControl, {19, 19}},
      {"square down and left limited by x", 100, 100, {10, 10}, {5, 40}, kControl, {0, 20}},
      {"square up and left", 100, 100, {10, 10}, {4, 2}, kControl, {2, 2}},
      {"square up and right", 100, 100, {10, 10}, {15, 3}, kControl, {17, 3}},
      {"square up and right limited by y", 100, 100, {10, 10}, {25, -20}, kControl, {20, 0}},
      {"clamped to the picture", 20, 30, {5, 5}, {35, -8}, kNone, {19, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionModel m(c.width, c.height, DrawMode::Rectangle);
    // The release carries the same modifiers as the drag, so the rule still applies when it
    // commits.
    Feed(m, {Press(c.anchor.x, c.anchor.y), Drag(c.pointer.x, c.pointer.y, c.modifiers),
             Release(c.pointer.x, c.pointer.y, c.modifiers)});
    EXPECT_EQ(m.Committed(), Corners(c.anchor.x, c.anchor.y, c.end.x, c.end.y));
  }
}

TEST(SelectionRectangle, OnePixelIsNoRectangle) {
  SelectionModel m(100, 100, DrawMode::Rectangle);
  EXPECT_FALSE(m.HasSelectedRectangle());
  int x1, y1, x2, y2;
  // Rectangle mode reports success even with nothing drawn, with all corners zero;
  // HasSelectedRectangle tells the two cases apart.
  EXPECT_TRUE(m.GetSelectedRectangle(&x1, &y1, &x2, &y2)) << "the mode is on, nothing drawn";
  EXPECT_EQ(Corners(x1, y1, x2, y2), SelectionCorners{});
  Feed(m, {Press(7, 7), Release(7, 7)});
  // A press and release on the same point give equal corners, and that counts as no rectangle.
  EXPECT_FALSE(m.HasSelectedRectangle());
  // After that release the corner still follows, so Move(8, 7) sets it and the press fixes it. The
  // result, (7, 7) to (8, 7), is two pixels wide and counts as a rectangle.
  Feed(m, {Move(8, 7), Press(8, 7), Release(8, 7)});
  EXPECT_TRUE(m.HasSelectedRectangle());
}

// --- Line and crosshair -----------------------------------------------------------------

TEST(SelectionLine, KeepsItsDirectionAndLocksToAnAxisWithControl) {
  SelectionModel m(100, 100, DrawMode::Line);
  Feed(m, {Press(50, 40), Drag(10, 20), Release(10, 20), Press(10, 20), Release(10, 20)});
  int x1, y1, x2, y2;
  EXPECT_TRUE(m.GetSelectedLine(&x1, &y1, &x2, &y2));
  // A line keeps its drawn direction, from anchor to end, unlike the ordered rectangle corners.
  EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(50, 40, 10, 20));
  EXPECT_TRUE(m.HasSelectedLine());
  // A getter for another mode fails and zeroes its outputs.
  EXPECT_FALSE(m.GetSelectedRectangle(&x1, &y1, &x2, &y2));
  EXPECT_EQ(Corners(x1, y1, x2, y2), SelectionCorners{});

  SelectionModel lock(100, 100, DrawMode::Line);
  // With Control the larger of |dx| and |dy| wins: (20, 13) gives 10 against 3, so y stays on the
  // anchor. At (15, 15) the two are equal, and the line goes vertical.
  Feed(lock, {Press(10, 10), Drag(20, 13, kControl)});
  EXPECT_EQ(lock.Current(), Corners(10, 10, 20, 10)) << "nearer to horizontal";
  Feed(lock, {Drag(12, 30, kControl)});
  EXPECT_EQ(lock.Current(), Corners(10, 10, 10, 30)) << "nearer to vertical";
  Feed(lock, {Drag(15, 15, kControl)});
  EXPECT_EQ(lock.Current(), Corners(10, 10, 10, 15)) << "a diagonal counts as vertical";
}

TEST(SelectionCrosshair, FollowsOnlyWhileAButtonIsHeld) {
  SelectionModel m(100, 100, DrawMode::Crosshair);
  // Held motion moves the point; the unheld Move to (40, 40) is ignored.
  Feed(m, {Press(12, 7), Drag(20, 9), Move(40, 40)});
  EXPECT_EQ(m.Current().x2, 20);
  EXPECT_EQ(m.Current().y2, 9);
  // Neither the release position nor held motion after the release moves the point, so only
  // dragging between a press and its release places it.
  Feed(m, {Release(40, 40), Drag(60, 60)});
  int x, y;
  EXPECT_TRUE(m.GetCrosshairPoint(&x, &y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(m.Current().x2, 20) << "after the release the point stays";
}

// --- Polygon -----------------------------------------------------------------------

TEST(SelectionPolygon, ThreeClicksAndADoubleClickCloseItWithTheMark) {
  // Windows reports the second press of a double click as the double click;
  // GTK reports it as a press first. Both give the same polygon.
  for (bool repeats : {false, true}) {
    SCOPED_TRACE(repeats ? "double click repeats the press" : "double click alone");
    SelectionModel m(100, 100, DrawMode::Polygon);
    // This tells the model whether a press event comes before each double click, so that the
    // repeated press is not counted as another vertex.
    m.SetDoubleClickRepeatsPress(repeats);
    Feed(m, {Press(10, 10), Release(10, 10), Move(50, 12), Press(50, 12), Release(50, 12),
             Press(30, 60), Release(30, 60), Move(31, 40), Press(31, 40), Release(31, 40)});
    if (repeats) Feed(m, {Press(31, 40)});
    // The click before the double click, at (31, 40), becomes the marked point rather than a
    // fourth vertex. That leaves three vertices, enough to close.
    Feed(m, {DoubleClick(31, 40), Release(31, 40)});
    EXPECT_TRUE(m.PolygonClosed());
    ASSERT_EQ(m.Points().size(), 3u);
    EXPECT_EQ(m.MarkedPoint(), (PixelPoint{31, 40}));
    const std::vector<PixelPoint> rows = Rows(m.GetPointList());
    const std::vector<PixelPoint> expected = {{10, 10}, {50, 12}, {30, 60}, {31, 40}};
    EXPECT_EQ(rows, expected) << "the vertices, then the marked point";
  }
}

TEST(SelectionPolygon, TooFewVerticesStayOpenAndTheOpenListHoldsOnlyVertices) {
  SelectionModel m(100, 100, DrawMode::Polygon);
  m.SetDoubleClickRepeatsPress(true);
  // Two vertices are too few: the double click leaves the polygon open, and no mark is added to
  // the list.
  Feed(m, {Press(10, 10), Release(10, 10), Press(20, 20), Release(20, 20), Press(20, 20),
           DoubleClick(20, 20), Release(20, 20)});
  EXPECT_FALSE(m.PolygonClosed());
  const std::vector<PixelPoint> expected = {{10, 10}, {20, 20}};
  EXPECT_EQ(Rows(m.GetPointList()), expected);
  // The rubber band runs from the last vertex to the pointer.
  Feed(m, {Move(70, 5)});
  // Current runs from the last vertex to the pointer.
  EXPECT_EQ(m.Current(), Corners(20, 20, 70, 5));
}

TEST(SelectionPolygon, RightPressRemovesTheLastVertexButNotTheOnlyOne) {
  SelectionModel m(100, 100, DrawMode::Polygon);
  // A right press with a single vertex keeps it.
  Feed(m, {Press(10, 10), Release(10, 10), RightPress(40, 40)});
  EXPECT_EQ(m.Points().size(), 1u);
  Feed(m, {Press(20, 20), Release(20, 20), Press(30, 5), Release(30, 5), RightPress(44, 45)});
  const std::vector<PixelPoint> expected = {{10, 10}, {20, 20}};
  EXPECT_EQ(m.Points(), expected);
  // The right press removed (30, 5), so the band now starts at (20, 20) and ends at the right
  // press position.
  EXPECT_EQ(m.Current(), Corners(20, 20, 44, 45)) << "the rubber band from the new last vertex";
}

TEST(SelectionPolygon, ControlPressMovesTheMarkAndAPlainPressStartsAgain) {
  SelectionModel m(100, 100, DrawMode::Polygon);
  // SetPolygon takes the last row, (30, 20), as the mark and the rows before it as vertices, so
  // the polygon comes in closed.
  ASSERT_TRUE(m.SetPolygon(ListOf({{10, 10}, {50, 10}, {30, 50}, {30, 20}})));
  // On a closed polygon, a Control press moves only the mark, and the list still ends with the
  // mark.
  Feed(m, {Press(25, 25, kControl), Release(25, 25)});
  EXPECT_TRUE(m.PolygonClosed());
  EXPECT_EQ(m.MarkedPoint(), (PixelPoint{25, 25}));
  EXPECT_EQ(Rows(m.GetPointList()).back(), (PixelPoint{25, 25}));
  // A plain press on a closed polygon drops it and starts a new open one, with the press as its
  // first vertex.
  Feed(m, {Press(70, 70), Release(70, 70)});
  EXPECT_FALSE(m.PolygonClosed());
  EXPECT_EQ(m.Points(), (std::vector<PixelPoint>{{70, 70}}));
}

// --- Multiple points ---------------------------------------------------------------------

TEST(SelectionPoints, AddRemoveRestartAndClear) {
  SelectionModel m(100, 100, DrawMode::MultiplePoints);
  // Shift clears only when there are points; on an empty list this press adds a point.
  Feed(m, {Press(5, 5, kShift), Release(5, 5)});
  EXPECT_EQ(m.Points().size(), 1u) << "Shift needs points to clear; without, it adds";
  Feed(m, {RightPress(9, 9)});
  EXPECT_EQ(m.Points().size(), 1u) << "the only point stays";
  Feed(m, {Press(6, 7), Release(6, 7), Press(8, 9), Release(8, 9)});
  EXPECT_EQ(m.Points().size(), 3u);
  // Current is the segment from the previous point to the newest one.
  EXPECT_EQ(m.Current(), Corners(6, 7, 8, 9)) << "the newest segment";
  Feed(m, {RightPress(0, 0)});
  EXPECT_EQ(m.Points(), (std::vector<PixelPoint>{{5, 5}, {6, 7}}));
  // A Control press replaces all points with the pressed one.
  Feed(m, {Press(40, 41, kControl), Release(40, 41)});
  EXPECT_EQ(m.Points(), (std::vector<PixelPoint>{{40, 41}}));
  Feed(m, {Press(1, 1, kShift), Release(1, 1)});
  // A Shift press with points present clears them and adds nothing; the empty list then reports
  // not ok.
  EXPECT_TRUE(m.Points().empty());
  EXPECT_FALSE(m.GetPointList().IsOk());

  // A double click is one point, on both kinds of platform.
  m.SetDoubleClickRepeatsPress(true);
  // Press, release, the repeated press and the double click add only one point at (3, 3).
  Feed(m, {Press(3, 3), Release(3, 3), Press(3, 3), DoubleClick(3, 3), Release(3, 3)});
  EXPECT_EQ(m.Points(), (std::vector<PixelPoint>{{3, 3}}));
}

// --- Draw mode, setters, snapshots -----------------------------------------------------------

TEST(SelectionMode, AWindowKeepsItsSelectionUntilItAppliesTheNewMode) {
  SelectionModel m(100, 100, DrawMode::Rectangle);
  Feed(m, {Press(10, 10), Release(20, 20)});
  // Applying the mode already set returns false and keeps the selection. A different mode returns
  // true and clears it.
  EXPECT_FALSE(m.ApplyDrawMode(DrawMode::Rectangle));
  EXPECT_EQ(m.Committed(), Corners(10, 10, 20, 20));
  EXPECT_TRUE(m.ApplyDrawMode(DrawMode::Line));
  EXPECT_EQ(m.Mode(), DrawMode::Line);
  EXPECT_EQ(m.Committed(), SelectionCorners{});
  EXPECT_FALSE(m.RectangleFollows()) << "a cleared selection no longer follows the pointer";
  // The first press in the new mode starts its shape at once.
  Feed(m, {Press(30, 30), Drag(40, 35)});
  EXPECT_EQ(m.Current(), Corners(30, 30, 40, 35));
}

TEST(SelectionSetters, CheckModeAndPicture) {
  SelectionModel m(100, 50, DrawMode::Crosshair);
  // Setters for another mode fail.
  EXPECT_FALSE(m.SetRectangle(1, 1, 5, 5));
  EXPECT_FALSE(m.SetSelection(1, 1, 5, 5));
  EXPECT_TRUE(m.SetCrosshairPoint(12, 7));
  int x, y;
  EXPECT_TRUE(m.GetCrosshairPoint(&x, &y));
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 7);
  // Coordinate 100 equals the width, one past the last column 99. The failed call leaves the
  // earlier point, x = 12.
  EXPECT_FALSE(m.SetCrosshairPoint(100, 7)) << "outside the picture";
  EXPECT_EQ(m.Committed().x2, 12);

  m.ApplyDrawMode(DrawMode::Rectangle);
  // SetSelection keeps the corners in the order given, here the larger first.
  EXPECT_TRUE(m.SetSelection(40, 30, 2, 3));
  EXPECT_EQ(m.Committed(), Corners(40, 30, 2, 3));
  // y = 50 equals the height of 50, so the rectangle is refused.
  EXPECT_FALSE(m.SetRectangle(0, 0, 5, 50));

  m.ApplyDrawMode(DrawMode::Polygon);
  // As with SetPolygon, the last of the five rows becomes the mark, leaving four vertices.
  EXPECT_TRUE(m.SetPointList(ListOf({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {5, 5}})));
  EXPECT_TRUE(m.PolygonClosed());
  EXPECT_EQ(m.Points().size(), 4u);
  EXPECT_EQ(m.MarkedPoint(), (PixelPoint{5, 5}));
  EXPECT_FALSE(m.SetPolygon(ListOf({{1, 1}}))) << "a polygon needs a vertex and its mark";
  EXPECT_FALSE(m.SetMultiplePoints(ListOf({{1, 1}}))) << "wrong mode";

  m.ApplyDrawMode(DrawMode::MultiplePoints);
  // One point out of the picture rejects the whole list, and no points are kept from it.
  EXPECT_FALSE(m.SetPointList(ListOf({{1, 1}, {100, 1}})));
  EXPECT_TRUE(m.Points().empty());
  EXPECT_TRUE(m.SetPointList(ListOf({{1, 1}, {99, 49}})));
  // Multiple points have no mark, so MarkedPoint stays default.
  EXPECT_EQ(m.MarkedPoint(), PixelPoint{});
  EXPECT_EQ(Rows(m.GetPointList()), (std::vector<PixelPoint>{{1, 1}, {99, 49}}));
}

TEST(SelectionSnapshot, ACopyAnswersLikeTheOriginal) {
  SelectionModel m(100, 100, DrawMode::Polygon);
  Feed(m, {Press(10, 10), Release(10, 10), Press(50, 10), Release(50, 10), Move(60, 60)});
  // CanvasSettings holds its own copy of the model next to the readout. Copying it back out gives
  // a model that answers like m.
  CanvasSettings settings{m, CanvasReadout{}};
  settings.readout.modeText = "  Phase";
  SelectionModel restored = settings.selection;
  EXPECT_EQ(Rows(restored.GetPointList()), Rows(m.GetPointList()));
  EXPECT_EQ(restored.Current(), m.Current());
  // Only the copy gains the third vertex; m keeps two.
  Feed(restored, {Press(60, 60)});
  EXPECT_EQ(restored.Points().size(), 3u);
  EXPECT_EQ(m.Points().size(), 2u) << "the snapshot is a copy";
}

// --- Another picture size, another picture -------------------------------------------

TEST(SelectionFitting, APictureOfAnotherSizeClipsOrClearsTheSelection) {
  struct Case {
    const char* what;
    DrawMode mode;
    SelectionCorners before;
    SelectionCorners after;
  };
  // After SetPictureSize(50, 40), valid coordinates are 0..49 and 0..39. A rectangle has each
  // corner clamped, whatever its direction, and is cleared only when it lies wholly outside (x
  // from 60 up). A line or crosshair is kept only when its points are inside, and is cleared
  // otherwise.
  const Case cases[] = {
      {"rectangle clipped", DrawMode::Rectangle, Corners(10, 10, 90, 80), Corners(10, 10, 49, 39)},
      {"rectangle drawn backwards clipped", DrawMode::Rectangle, Corners(90, 80, 10, 10),
       Corners(49, 39, 10, 10)},
      {"rectangle outside cleared", DrawMode::Rectangle, Corners(60, 5, 90, 30), SelectionCorners{}},
      {"line inside kept", DrawMode::Line, Corners(1, 2, 40, 30), Corners(1, 2, 40, 30)},
      {"line leaving cleared", DrawMode::Line, Corners(1, 2, 40, 60), SelectionCorners{}},
      {"crosshair inside kept", DrawMode::Crosshair, Corners(-1, -1, 49, 39), Corners(-1, -1, 49, 39)},
      {"crosshair outside cleared", DrawMode::Crosshair, Corners(-1, -1, 70, 5), SelectionCorners{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionModel m(100, 100, c.mode);
    // Crosshair mode refuses SetSelection, so the point is set from x2 and y2; only those two are
    // checked afterwards.
    if (c.mode == DrawMode::Crosshair)
      ASSERT_TRUE(m.SetCrosshairPoint(c.before.x2, c.before.y2));
    else
      ASSERT_TRUE(m.SetSelection(c.before.x1, c.before.y1, c.before.x2, c.before.y2));
    m.SetPictureSize(50, 40);
    if (c.mode == DrawMode::Crosshair) {
      EXPECT_EQ(m.Committed().x2, c.after.x2);
      EXPECT_EQ(m.Committed().y2, c.after.y2);
    } else {
      EXPECT_EQ(m.Committed(), c.after);
      EXPECT_EQ(m.Current(), c.after);
    }
  }

  // Points outside the smaller picture are dropped, and the rest keep their order.
  SelectionModel points(100, 100, DrawMode::MultiplePoints);
  ASSERT_TRUE(points.SetMultiplePoints(ListOf({{1, 1}, {80, 1}, {2, 30}})));
  points.SetPictureSize(50, 40);
  EXPECT_EQ(points.Points(), (std::vector<PixelPoint>{{1, 1}, {2, 30}}));

  // One vertex outside, (80, 1), clears the whole polygon and leaves it open.
  SelectionModel polygon(100, 100, DrawMode::Polygon);
  ASSERT_TRUE(polygon.SetPolygon(ListOf({{1, 1}, {80, 1}, {2, 30}, {3, 3}})));
  polygon.SetPictureSize(50, 40);
  EXPECT_TRUE(polygon.Points().empty());
  EXPECT_FALSE(polygon.PolygonClosed());

  // A rectangle being dragged stops following when the picture cut it.
  SelectionModel dragged(100, 100, DrawMode::Rectangle);
  Feed(dragged, {Press(10, 10), Drag(90, 90)});
  dragged.SetPictureSize(50, 50);
  // The dragged end is clamped to (49, 49), and the rectangle stops following the pointer.
  EXPECT_FALSE(dragged.RectangleFollows());
  EXPECT_EQ(dragged.Current(), Corners(10, 10, 49, 49));
}

TEST(SelectionTakeOver, ListsMustFitOtherSelectionsAreFitted) {
  SelectionModel source(200, 200, DrawMode::Polygon);
  ASSERT_TRUE(source.SetPolygon(ListOf({{10, 10}, {150, 20}, {30, 90}, {20, 20}})));
  SelectionModel target(100, 100, DrawMode::Rectangle);
  ASSERT_TRUE(target.SetRectangle(1, 2, 3, 4));
  // The polygon's vertex at x = 150 cannot fit the 100 by 100 target. Such a list is refused
  // whole, and the target keeps its mode and selection.
  EXPECT_FALSE(target.TakeOverSelection(source));
  EXPECT_EQ(target.Mode(), DrawMode::Rectangle);
  EXPECT_EQ(target.Committed(), Corners(1, 2, 3, 4)) << "the target keeps its selection";

  SelectionModel rectangle(200, 200, DrawMode::Rectangle);
  ASSERT_TRUE(rectangle.SetRectangle(20, 30, 150, 40));
  // A rectangle is clamped instead: x 150 becomes 99.
  EXPECT_TRUE(target.TakeOverSelection(rectangle));
  EXPECT_EQ(target.Committed(), Corners(20, 30, 99, 40)) << "clipped to the smaller picture";

  SelectionModel points(200, 200, DrawMode::MultiplePoints);
  ASSERT_TRUE(points.SetMultiplePoints(ListOf({{7, 8}, {9, 10}})));
  SelectionModel pointsTarget(100, 100, DrawMode::MultiplePoints);
  ASSERT_TRUE(pointsTarget.SetMultiplePoints(ListOf({{1, 1}, {2, 2}, {3, 3}})));
  // The taken-over points are added after the three the target already had.
  EXPECT_TRUE(pointsTarget.TakeOverSelection(points));
  EXPECT_EQ(pointsTarget.Points(),
            (std::vector<PixelPoint>{{1, 1}, {2, 2}, {3, 3}, {7, 8}, {9, 10}}));

  SelectionModel polygonTarget(100, 100, DrawMode::Line);
  SelectionModel polygon(200, 200, DrawMode::Polygon);
  ASSERT_TRUE(polygon.SetPolygon(ListOf({{10, 10}, {50, 20}, {30, 90}, {20, 20}})));
  // Taking over a polygon switches the target's mode and copies the vertices and the mark.
  EXPECT_TRUE(polygonTarget.TakeOverSelection(polygon));
  EXPECT_EQ(polygonTarget.Mode(), DrawMode::Polygon);
  EXPECT_EQ(Rows(polygonTarget.GetPointList()), Rows(polygon.GetPointList()));
}

TEST(SelectionEmptyPicture, EventsChangeNothing) {
  SelectionModel m(0, 0, DrawMode::Rectangle);
  PixelPoint pointer{5, 5};
  // On a 0 by 0 picture, HandleMouse returns false and leaves the pointer output unwritten.
  EXPECT_FALSE(m.HandleMouse(Press(3, 3), &pointer));
  EXPECT_EQ(pointer, (PixelPoint{5, 5}));
  EXPECT_EQ(m.Current(), SelectionCorners{});
}

}  // namespace
