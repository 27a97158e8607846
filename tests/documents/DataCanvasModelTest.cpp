// The data canvas without a display: centred coordinates of frequency data,
// the mask shapes painted into the display picture, the mode text and the
// values of the status line by kind, and the crosshair history.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "documents/DataCanvasModel.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels MaskedPixels(const ByteField& display) {
  Pixels masked;
  for (int y = 0; y < display.Height(); ++y)
    for (int x = 0; x < display.Width(); ++x)
      if (display[y][x] == 255) masked.emplace(x, y);
  return masked;
}

ByteField Blank(int width, int height) {
  ByteField display(width, height, true);
  return display;
}

TEST(DataCanvasCoordinates, FrequencyDataAreCentredOnTheZeroFrequency) {
  struct Case {
    WindowKind kind;
    int width, height, x, y, ux, uy;
  };
  const Case cases[] = {
      {WindowKind::Frequency, 256, 256, 128, 128, 0, 0},
      {WindowKind::Frequency, 256, 256, 0, 0, -128, -128},
      {WindowKind::Frequency, 256, 256, 255, 255, 127, 127},
      {WindowKind::Frequency, 255, 129, 127, 64, 0, 0},  // odd sides: halves rounded down
      {WindowKind::Frequency, 255, 129, 0, 0, -127, -64},
      {WindowKind::Phase, 256, 256, 128, 128, 128, 128},
      {WindowKind::Image, 256, 256, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    PictureToUserCoordinates(c.kind, c.width, c.height, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.ux, c.uy)) << c.x << "," << c.y;
    UserToPictureCoordinates(c.kind, c.width, c.height, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << "round trip";
  }
}

TEST(DataCanvasMasks, PenWidthsAreBoundedBeforeAnyArithmetic) {
  // Absurd widths: the square covers at most the whole picture, the disc
  // never fits, nothing overflows; no width paints less than one pixel.
  const int huge = 2147483647;
  struct Case {
    MaskPen pen;
    int x, y;
    std::size_t masked;
  };
  const Case cases[] = {
      {{true, huge}, 9, 9, 100u},      {{true, huge - 1}, 0, 0, 100u},
      {{false, huge}, 5, 5, 0u},       {{true, 0}, 4, 4, 1u},
      {{true, -huge - 1}, 4, 4, 1u},   {{false, -7}, 4, 4, 1u},
      {{true, kMaxMaskPenWidth}, 0, 9, 100u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen.width);
    ByteField display = Blank(10, 10);
    PaintMaskPen(display, c.pen, c.x, c.y, nullptr);
    EXPECT_EQ(MaskedPixels(display).size(), c.masked);
  }
}

TEST(DataCanvasMasks, TheSquarePenMasksWhatLiesInsideTheDiscPenOnlyWholeDiscs) {
  // The pen of width 13: a 13 x 13 square centred on the pixel, or the disc
  // of radius 6.
  const MaskPen square{true, 13};
  const MaskPen disc{false, 13};
  {
    ByteField display = Blank(40, 30);
    PixelSpan changed;
    ASSERT_TRUE(PaintMaskPen(display, square, 20, 15, &changed));
    EXPECT_EQ(changed, (PixelSpan{14, 9, 13, 13}));
    EXPECT_EQ(MaskedPixels(display).size(), 169u);
  }
  {
    // Three pixels from the corner: the square is clipped to the picture.
    ByteField display = Blank(40, 30);
    PixelSpan changed;
    ASSERT_TRUE(PaintMaskPen(display, square, 3, 2, &changed));
    EXPECT_EQ(changed, (PixelSpan{0, 0, 10, 9}));
    EXPECT_EQ(MaskedPixels(display).size(), 90u);
  }
  for (const auto& [x, y] : {std::make_pair(5, 15), std::make_pair(20, 5), std::make_pair(34, 15),
                             std::make_pair(20, 24)}) {
    // Closer than 6 to an edge: the disc pen masks nothing.
    ByteField display = Blank(40, 30);
    EXPECT_FALSE(PaintMaskPen(display, disc, x, y, nullptr)) << x << "," << y;
    EXPECT_TRUE(MaskedPixels(display).empty());
  }
  {
    // Exactly 6 from the edges: the disc fits.
    ByteField display = Blank(40, 30);
    PixelSpan changed;
    ASSERT_TRUE(PaintMaskPen(display, disc, 6, 6, &changed));
    EXPECT_EQ(changed, (PixelSpan{0, 0, 13, 13}));
    // The midpoint disc of radius 6 (d = 3 - 2r, spans [x -+ a] on rows
    // y -+ b and [x -+ b] on rows y -+ a) has these half widths on the rows
    // -6 .. 6 that this recurrence gives.
    const int half[13] = {2, 3, 4, 5, 6, 6, 6, 6, 6, 5, 4, 3, 2};
    Pixels expected;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -half[dy + 6]; dx <= half[dy + 6]; ++dx) expected.emplace(6 + dx, 6 + dy);
    EXPECT_EQ(MaskedPixels(display), expected);
  }
  {
    // Pen width 1: the single pixel.
    ByteField display = Blank(10, 10);
    ASSERT_TRUE(PaintMaskPen(display, MaskPen{false, 1}, 0, 9, nullptr));
    EXPECT_EQ(MaskedPixels(display), (Pixels{{0, 9}}));
  }
  {
    // A square wholly outside masks nothing.
    ByteField display = Blank(10, 10);
    EXPECT_FALSE(MaskSquare(display, 10, 0, 3, 3, nullptr));
    EXPECT_FALSE(MaskSquare(display, -3, 2, 3, 3, nullptr));
    EXPECT_TRUE(MaskedPixels(display).empty());
  }
}

TEST(DataCanvasMasks, CircleThroughThreePointsAndPolygon) {
  ByteField display = Blank(40, 40);
  int cx = 0, cy = 0, r = 0;
  PixelSpan changed;
  // The circle through (15, 20), (25, 20) and (20, 15): centre (20, 20),
  // radius 5.
  ASSERT_TRUE(MaskCircleThroughPoints(display, 15, 20, 25, 20, 20, 15, &cx, &cy, &r, &changed));
  EXPECT_EQ(std::make_tuple(cx, cy, r), std::make_tuple(20, 20, 5));
  EXPECT_EQ(changed, (PixelSpan{15, 15, 11, 11}));
  EXPECT_EQ(display[20][15], 255);
  EXPECT_EQ(display[20][25], 255);
  EXPECT_EQ(display[14][20], 0);
  // Three points on a line give no circle and change nothing.
  ByteField other = Blank(40, 40);
  EXPECT_FALSE(MaskCircleThroughPoints(other, 1, 1, 5, 5, 9, 9, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(MaskedPixels(other).empty());

  // A square outline (10, 10) - (20, 20) filled from (15, 15) inside it.
  ByteField polygon = Blank(30, 30);
  const PointList points = fieldtest::Points({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {15, 15}});
  ASSERT_TRUE(MaskPolygon(polygon, points, &changed));
  EXPECT_EQ(polygon[15][15], 255);
  EXPECT_EQ(polygon[12][18], 255);
  EXPECT_EQ(polygon[25][25], 0);
  EXPECT_EQ(polygon[5][5], 0);
}

TEST(DataCanvasStatus, ModeTextByKindPenAndSubScan) {
  struct Case {
    WindowKind kind;
    DrawMode mode;
    MaskPen pen;
    bool hooks;
    bool subScan2D;
    const char* text;
  };
  const Case cases[] = {
      {WindowKind::Phase, DrawMode::Rectangle, {true, 13}, false, true, "  R  S13"},
      {WindowKind::Image, DrawMode::Crosshair, {false, 7}, false, true, "  C  C7"},
      {WindowKind::Frequency, DrawMode::None, {true, 13}, false, true, "     S13"},
      {WindowKind::Image, DrawMode::Line, {true, 13}, true, true, "  Hooks"},
      {WindowKind::StepFunction, DrawMode::Polygon, {true, 13}, false, true, "  P  2D"},
      {WindowKind::StepFunction, DrawMode::MultiplePoints, {true, 13}, false, false, "  M  SP"},
      {WindowKind::Picture, DrawMode::Line, {true, 13}, false, true, "  L"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataCanvasModeText(c.kind, c.mode, c.pen, c.hooks, c.subScan2D), c.text);
}

TEST(DataCanvasStatus, ValuesUnderThePointerAndAtTheSelectionByKind) {
  ByteField image(4, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image[y][x] = static_cast<unsigned char>(10 * y + x);
  DoubleField data = fieldtest::FromRows({{0.5, 1.5, 2.5, 3.5}, {4.5, 5.5, 6.5, 7.5},
                                          {8.5, 9.5, 10.5, 11.5}},
                                         Kind2DPhaseMod2Pi);
  ByteField display(4, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) display[y][x] = static_cast<unsigned char>(100 + 10 * y + x);
  ByteField orders(4, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) orders[y][x] = static_cast<unsigned char>(127 + x);

  struct Case {
    DataCanvasFields fields;
    double underPointer;  // at (1, 2)
    double atSelection;   // at (3, 0)
  };
  const Case cases[] = {
      {{WindowKind::Image, nullptr, &image, &display}, 21, 3},
      {{WindowKind::PhaseMod2Pi, &data, nullptr, &display}, 9.5, 3.5},
      {{WindowKind::StepFunction, &data, &orders, &display}, 9.5, 130},
      {{WindowKind::Frequency, &data, nullptr, &display}, 121, 103},
      {{WindowKind::Picture, nullptr, nullptr, &display}, 121, MaxMarker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fields.kind));
    CanvasReadout readout;
    const PixelPoint pointer{1, 2};
    UpdateDataReadout(readout, c.fields, &pointer, PixelPoint{3, 0});
    EXPECT_EQ(readout.valueUnderPointer, c.underPointer);
    EXPECT_EQ(readout.valueAtSelection, c.atSelection);
    // No position: the values stay as they were.
    readout.valueUnderPointer = -1;
    UpdateDataReadout(readout, c.fields, nullptr, PixelPoint{0, 0});
    EXPECT_EQ(readout.valueUnderPointer, -1);
  }
  // A selection point outside the picture (none drawn) has no value.
  CanvasReadout readout;
  const PixelPoint pointer{0, 0};
  UpdateDataReadout(readout, {WindowKind::Image, nullptr, &image, &display}, &pointer,
                    PixelPoint{-1, -1});
  EXPECT_EQ(readout.valueAtSelection, MaxMarker);
}

TEST(DataCanvasStatus, TheCrosshairHistoryStartsAtTheOriginAndFollowsTheValues) {
  ByteField image(40, 40, false);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) image[y][x] = static_cast<unsigned char>(x + 2 * y);
  ByteField display = image.ToDisplayImage(0, 255);
  const DataCanvasFields fields{WindowKind::Image, nullptr, &image, &display};
  CanvasReadout readout = InitialDataReadout(fields);
  ASSERT_TRUE(readout.hasHistory);
  for (const CrosshairMark& mark : readout.history) {
    EXPECT_EQ(std::make_pair(mark.x, mark.y), std::make_pair(0, 0));
    EXPECT_EQ(mark.value, 0.0);
  }
  // Three placements, then a fourth: the oldest is dropped.
  for (int p : {10, 20, 30, 35}) readout.PushHistory(CrosshairMark{p, p, MaxMarker});
  UpdateDataReadout(readout, fields, nullptr, PixelPoint{});
  const std::pair<int, int> expected[3] = {{35, 35}, {30, 30}, {20, 20}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::make_pair(readout.history[i].x, readout.history[i].y), expected[i]);
    EXPECT_EQ(readout.history[i].value, 3.0 * expected[i].first);
  }
  // Frequency data start without history values; pictures keep no history.
  DoubleField spectrum = DoubleField(1.0, 8, 4).ForwardFft();
  ByteField spectrumDisplay = spectrum.MakeDisplayImage(2, 0, 0, 1);
  EXPECT_EQ(InitialDataReadout({WindowKind::Frequency, &spectrum, nullptr, &spectrumDisplay})
                .history[0]
                .value,
            MaxMarker);
  EXPECT_FALSE(InitialDataReadout({WindowKind::Picture, nullptr, nullptr, &display}).hasHistory);
}

}  // namespace
