// The status texts of a picture canvas, the marks that show a selection and
// the places repainted when they change, and the fitting of frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "data/Numbers.h"
#include "data/Paths.h"
#include "documents/PictureFitting.h"
#include "documents/SelectionOverlay.h"
#include "documents/StatusTexts.h"

namespace {

// Takes the two corners as x1, y1, x2, y2, the order in which the cases below read them.
SelectionCorners Corners(int x1, int y1, int x2, int y2) { return SelectionCorners{x1, y1, x2, y2}; }

// --- Status texts --------------------------------------------------------------------

TEST(StatusTexts, SelectionFieldByMode) {
  // One row per expectation: the same corners go in as picture and as user corners, and value is
  // what the readout reports under the selection.
  struct Case {
    DrawMode mode;
    SelectionCorners corners;
    double value;
    const char* text;
  };
  // NaN and infinity fix the spellings of values that cannot be printed as numbers.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Centre and size count both corners inclusive. For (10, 20) and (50, 40) the centre is (30, 30)
  // and the size is 50 - 10 + 1 by 40 - 20 + 1, that is 41x21; swapped corners give the same. For
  // (5, 5) to (0, 0) the halfway 2.5 shows as 2. Rectangles and polygons use brackets and lines
  // use parentheses. A crosshair shows only its second corner, followed by the value unless it is
  // MaxMarker, so 1234567 shows as 1.23457e+06. Default corners give an empty field.
  const Case cases[] = {
      {DrawMode::Rectangle, Corners(10, 20, 50, 40), MaxMarker, "[10:20] [50:40]    [30:30] 41x21"},
      {DrawMode::Rectangle, Corners(50, 40, 10, 20), MaxMarker, "[50:40] [10:20]    [30:30] 41x21"},
      {DrawMode::Line, Corners(10, 20, 50, 40), MaxMarker, "(10:20) (50:40)    (30:30) 41x21"},
      {DrawMode::Line, Corners(5, 5, 0, 0), MaxMarker, "(5:5) (0:0)    (2:2) 6x6"},
      {DrawMode::Polygon, Corners(1, 2, 3, 4), MaxMarker, "[1:2] [3:4]    [2:3] 3x3"},
      {DrawMode::Crosshair, Corners(-1, -1, 12, 7), MaxMarker, "[12:7]"},
      {DrawMode::Crosshair, Corners(-1, -1, 12, 7), 0.5, "[12:7]  0.5"},
      {DrawMode::Crosshair, Corners(-1, -1, 12, 7), 1234567.0, "[12:7]  1.23457e+06"},
      {DrawMode::Crosshair, Corners(-1, -1, 12, 7), -inf, "[12:7]  -Infinity"},
      {DrawMode::Crosshair, Corners(-1, -1, 12, 7), nan, "[12:7]  Invalid"},
      {DrawMode::Rectangle, SelectionCorners{}, MaxMarker, ""},
      {DrawMode::Crosshair, SelectionCorners{}, 0.5, ""},
  };
  // A fresh readout per case keeps one row's value from reaching the next, and the trace names a
  // failing row by its expected text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CanvasReadout readout;
    readout.valueAtSelection = c.value;
    EXPECT_EQ(SelectionStatusText(c.mode, c.corners, c.corners, readout), c.text);
  }
}

TEST(StatusTexts, SelectionFieldShowsUserCoordinatesAndTheCrosshairHistory) {
  // The picture corners (0, 0) to (4, 2) give the centre and the 5x3 size, while the user corners
  // are the ones printed.
  CanvasReadout readout;
  // Centred coordinates may be negative: the picture corners decide whether
  // there is a selection, the user corners are shown.
  EXPECT_EQ(SelectionStatusText(DrawMode::Rectangle, Corners(0, 0, 4, 2), Corners(-2, -1, 2, 1),
                                readout),
            "[-2:-1] [2:1]    [0:0] 5x3");

  // With the history switched on, the crosshair field lists the pushed marks newest first, each
  // with its value: positive infinity gains a plus sign and NaN reads Invalid.
  readout.hasHistory = true;
  readout.PushHistory(CrosshairMark{1, 2, std::numeric_limits<double>::infinity()});
  readout.PushHistory(CrosshairMark{3, 4, std::nan("")});
  readout.PushHistory(CrosshairMark{5, 6, 3.14159265});
  EXPECT_EQ(SelectionStatusText(DrawMode::Crosshair, Corners(-1, -1, 5, 6), Corners(-1, -1, 5, 6),
                                readout),
            "[5:6, 3.142]  [3:4, Invalid]  [1:2, +Infinity]");
  // A newest entry without a value shows the point alone.
  readout.PushHistory(CrosshairMark{7, 8, MaxMarker});
  // Only the newest entry decides: the three older marks, all with values, are not shown either.
  EXPECT_EQ(SelectionStatusText(DrawMode::Crosshair, Corners(-1, -1, 7, 8), Corners(-1, -1, 7, 8),
                                readout),
            "[7:8]");
  // Fitting to a 6 by 100 picture drops the newest mark (7, 8), since x = 7 is not below 6, so its
  // x reads -1. The mark (5, 6) at index 1 lies inside and keeps x = 5.
  readout.FitHistory(6, 100);
  EXPECT_EQ(readout.history[0].x, -1) << "a point outside a smaller picture is forgotten";
  EXPECT_EQ(readout.history[1].x, 5);
}

TEST(StatusTexts, PictureAndPointerFields) {
  // The suffix is appended as given, with its own leading spaces.
  EXPECT_EQ(PictureStatusText(640, 480, ""), "640x480");
  EXPECT_EQ(PictureStatusText(3, 2, "  Phase"), "3x2  Phase");
  // Both markers mean there is no value under the pointer, so only the point is printed.
  EXPECT_EQ(PointerStatusText(7, 9, MaxMarker), "(7:9)");
  EXPECT_EQ(PointerStatusText(7, 9, MinMarker), "(7:9)");
  EXPECT_EQ(PointerStatusText(7, 9, 0.5), "(7:9)  0.5");
  EXPECT_EQ(PointerStatusText(7, 9, std::numeric_limits<double>::infinity()), "(7:9)  +Infinity");
  EXPECT_EQ(PointerStatusText(7, 9, std::nan("")), "(7:9)  Invalid");
}

// --- Marks -------------------------------------------------------------------------

using PixelSet = std::set<std::pair<int, int>>;

// Flattens every span of every shape into a set of (x, y), so comparisons ignore how the marks are
// split into spans and any overlap between them.
PixelSet Pixels(const std::vector<OverlayShape>& shapes) {
  PixelSet pixels;
  for (const OverlayShape& shape : shapes)
    for (const PixelSpan& s : shape.spans)
      for (int y = s.y; y < s.y + s.h; ++y)
        for (int x = s.x; x < s.x + s.w; ++x) pixels.insert({x, y});
  return pixels;
}

// Every border pixel of the inclusive rectangle. Corners are inserted twice, which the set
// absorbs. It expects x1 <= x2 and y1 <= y2.
PixelSet RectangleOutline(int x1, int y1, int x2, int y2) {
  PixelSet pixels;
  for (int x = x1; x <= x2; ++x) pixels.insert({x, y1}), pixels.insert({x, y2});
  for (int y = y1; y <= y2; ++y) pixels.insert({x1, y}), pixels.insert({x2, y});
  return pixels;
}

TEST(SelectionMarks, RectangleLineAndCrosshairPixels) {
  SelectionModel rectangle(100, 80, DrawMode::Rectangle);
  // The corners come in reversed along x, yet the outline still runs from x = 10 to x = 30.
  ASSERT_TRUE(rectangle.SetRectangle(30, 20, 10, 25));
  EXPECT_EQ(Pixels(SelectionOverlay(rectangle)), RectangleOutline(10, 20, 30, 25));

  // A line shows the discrete line, both ends included (a tie of the
  // decision takes the diagonal step)...
  SelectionModel line(100, 80, DrawMode::Line);
  // With dx = 4 and dy = 2 the line takes one pixel per x, five pixels in all.
  ASSERT_TRUE(line.SetLine(0, 0, 4, 2));
  const PixelSet expected = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
  EXPECT_EQ(Pixels(SelectionOverlay(line)), expected);
  // ...which are exactly the pixels whose values a profile along it reads.
  ASSERT_TRUE(line.SetLine(40, 19, 3, 7));
  // A line running toward smaller x and y must still match the profile's points pixel for pixel.
  const txVector<point> profile = BresenhamLine(40, 19, 3, 7);
  PixelSet profilePixels;
  for (int i = 0; i < profile.count; ++i) profilePixels.insert({profile.data[i].x, profile.data[i].y});
  EXPECT_EQ(Pixels(SelectionOverlay(line)), profilePixels);

  SelectionModel crosshair(6, 4, DrawMode::Crosshair);
  ASSERT_TRUE(crosshair.SetCrosshairPoint(2, 1));
  // On a 6 by 4 picture the cross fills row y = 1 across all six columns and column x = 2 over the
  // other three rows: nine pixels.
  const PixelSet cross = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                          {2, 0}, {2, 2}, {2, 3}};
  EXPECT_EQ(Pixels(SelectionOverlay(crosshair)), cross);
}

TEST(SelectionMarks, MarkerArmsStayOnThePicture) {
  SelectionModel points(200, 103, DrawMode::MultiplePoints);
  PointList list;
  // Two columns by one row: a single point (2, 100), two columns from the left edge and two rows
  // above the bottom one.
  list.Allocate(2, 1, false);
  list[0][0] = 2;
  list[0][1] = 100;
  ASSERT_TRUE(points.SetMultiplePoints(list));
  const PixelSet pixels = Pixels(SelectionOverlay(points));
  EXPECT_TRUE(pixels.count({0, 95})) << "the upper left arm starts at x = 0";
  EXPECT_TRUE(pixels.count({0, 102})) << "the lower left arm starts at x = 0, y = height - 1";
  EXPECT_TRUE(pixels.count({7, 95}));
  EXPECT_TRUE(pixels.count({7, 102}));
  // No pixel may lie left of the picture or below its last row.
  for (const auto& p : pixels) {
    EXPECT_GE(p.first, 0);
    EXPECT_LT(p.second, 103);
  }
}

TEST(SelectionMarks, PolygonEdgesRubberBandAndMark) {
  SelectionModel polygon(100, 100, DrawMode::Polygon);
  MouseInput in;
  // Two left clicks set the first two vertices; the motion that follows only moves the rubber
  // band.
  for (const auto& p : {std::pair{10, 10}, std::pair{20, 10}}) {
    in.action = MouseAction::LeftDown;
    in.x = p.first;
    in.y = p.second;
    polygon.HandleMouse(in);
  }
  in.action = MouseAction::Motion;
  in.x = 20;
  in.y = 15;
  polygon.HandleMouse(in);
  PixelSet open;
  for (int x = 10; x <= 20; ++x) open.insert({x, 10});
  for (int y = 10; y <= 15; ++y) open.insert({20, y});
  EXPECT_EQ(Pixels(SelectionOverlay(polygon)), open) << "edge and rubber band";

  // Four rows of x, y. The checks below show (20, 20) closing back to (10, 10), so (50, 50) is
  // drawn as a separate mark.
  PointList closed;
  closed.Allocate(2, 4, false);
  const int rows[4][2] = {{10, 10}, {20, 10}, {20, 20}, {50, 50}};
  for (int i = 0; i < 4; ++i) closed[i][0] = rows[i][0], closed[i][1] = rows[i][1];
  ASSERT_TRUE(polygon.SetPolygon(closed));
  const PixelSet pixels = Pixels(SelectionOverlay(polygon));
  EXPECT_TRUE(pixels.count({15, 15})) << "the closing edge from (20, 20) to (10, 10)";
  EXPECT_TRUE(pixels.count({45, 45}) && pixels.count({55, 45})) << "the mark's cross";
  EXPECT_FALSE(pixels.count({50, 30}));
}

TEST(SelectionMarks, DamageCoversEveryChangedPixelAndSkipsUnchangedMarks) {
  SelectionModel before(100, 100, DrawMode::Rectangle);
  ASSERT_TRUE(before.SetRectangle(10, 10, 20, 20));
  // The copy shares size and mode, so only the right side moves, from x = 20 to x = 25.
  SelectionModel after = before;
  ASSERT_TRUE(after.SetRectangle(10, 10, 25, 20));
  const auto oldMarks = SelectionOverlay(before);
  const auto newMarks = SelectionOverlay(after);
  const std::vector<PixelSpan> damage = OverlayDamage(oldMarks, newMarks);

  const PixelSet a = Pixels(oldMarks), b = Pixels(newMarks);
  // The symmetric difference of the two pixel sets: every pixel that appears or disappears must
  // lie inside some damage span.
  PixelSet changed;
  for (const auto& p : a)
    if (!b.count(p)) changed.insert(p);
  for (const auto& p : b)
    if (!a.count(p)) changed.insert(p);
  ASSERT_FALSE(changed.empty());
  for (const auto& p : changed) {
    bool covered = false;
    for (const PixelSpan& d : damage)
      covered = covered || (p.first >= d.x && p.first < d.x + d.w && p.second >= d.y &&
                            p.second < d.y + d.h);
    EXPECT_TRUE(covered) << p.first << "," << p.second;
  }
  // The left side did not move: it is not repainted.
  for (const PixelSpan& d : damage) EXPECT_FALSE(d.x == 10 && d.w == 1) << d.y << " " << d.h;
  // Identical marks need no repaint at all.
  EXPECT_TRUE(OverlayDamage(oldMarks, oldMarks).empty());
}

// --- Fitting -------------------------------------------------------------------------

TEST(PictureFitting, FirstFittingAndLimitedSizes) {
  struct Case {
    int width, height;
    ClientSize fit;
  };
  // The screen is 1000 by 700 and the scroll bar is 18. A clipped side drops to four fifths of the
  // screen (800 or 560), and the other side gains 18 for the bar, as 300 + 18 = 318. When both
  // sides are clipped, no 18 is added.
  const Case cases[] = {
      {100, 80, {100, 80}},      // fits: exactly its size
      {800, 560, {800, 560}},    // at the limit still fits
      {2000, 300, {800, 318}},   // clipped horizontally: room for one scroll bar
      {300, 2000, {318, 560}},   // clipped vertically
      {2000, 2000, {800, 560}},  // clipped both ways: no padding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(FirstFitting(c.width, c.height, 1000, 700, 18), c.fit);
  }
  // A side above its screen extent, even by one as 701 against 700, is cut to four fifths of it; a
  // side equal to it, as 1000, stays.
  EXPECT_EQ(LimitedClientSize(1200, 300, 1000, 700), (ClientSize{800, 300}));
  EXPECT_EQ(LimitedClientSize(1000, 701, 1000, 700), (ClientSize{1000, 560}));
  // The shown extents are 85 percent of the screen side: 1280 gives 1088 and 1000 gives 850.
  EXPECT_EQ(MaxClientExtent(1280), 1088);
  EXPECT_EQ(MaxClientExtent(1024), 870);  // 870.4 truncated
  EXPECT_EQ(MaxClientExtent(1000), 850);
}

}  // namespace
