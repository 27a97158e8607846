/*
 * Checks the masking operations of byte images: rectangles, discs, polygons filled from a start
 * point, bit masks extracted and applied by grey-value range, and grey levels written into masked
 * pixels. It also checks how phase is rebuilt from an image of orders. Each case builds a fresh
 * field with the Filled and Points helpers, calls one method and compares its return flag with the
 * pixels it set to 255. UnwrapFromOrders overwrites the orders it uses, so a second call on the
 * same image behaves differently from the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Unwrap.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Filled;
using fieldtest::Points;

namespace {
// Renders rows top to bottom as '#' for 255 and '.' for any other value, with a newline after each
// row, so a whole mask compares as one literal string.
std::string Picture(const ByteField& image) {
  std::string s;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) s += image[y][x] == 255 ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Counts the pixels equal to 255, the value every mask call here paints.
int CountMasked(const ByteField& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) n += image[y][x] == 255;
  return n;
}

TEST(ImageMasks, RectanglesAreClippedToTheImage) {
  // Each case is a rectangle, the expected return flag and the number of pixels painted after
  // clipping to the 20 x 20 image. For example, (18, 17, 5, 5) keeps columns 18..19 and rows
  // 17..19, so 2 x 3 = 6 pixels.
  struct Case {
    int x, y, w, h;
    bool ok;
    int painted;
  } cases[] = {
      {-5, -5, 10, 10, true, 25}, {20, 0, 3, 3, false, 0},  {0, 20, 3, 3, false, 0},
      {-3, 0, 3, 3, false, 0},    {18, 17, 5, 5, true, 6},  {2, 2, 0, 5, true, 0},
      {0, 0, 20, 20, true, 400},  {19, 19, 1, 1, true, 1},
  };
  for (const Case& c : cases) {
    ByteField image = Filled(20, 20, 0);
    EXPECT_EQ(image.MaskRectangle(c.x, c.y, c.w, c.h), c.ok) << c.x << "," << c.y;
    EXPECT_EQ(CountMasked(image), c.painted) << c.x << "," << c.y;
  }
  ByteField image = Filled(20, 20, 0);
  // Indexing is [y][x]: the rectangle from -5 with size 10 ends at x = y = 4, so (4, 4) is painted
  // and row 5 is not.
  image.MaskRectangle(-5, -5, 10, 10);
  EXPECT_EQ(image[4][4], 255);
  EXPECT_EQ(image[5][4], 0);
  EXPECT_FALSE(ByteField().MaskRectangle(0, 0, 1, 1));
}

TEST(ImageMasks, DiscsAreMidpointCirclesThatMustFitInside) {
  // A radius-2 disc on a 5 x 5 image leaves only the four corners clear.
  ByteField small = Filled(5, 5, 0);
  ASSERT_TRUE(small.MaskCircle(2, 2, 2));
  EXPECT_EQ(Picture(small),
            ".###.\n"
            "#####\n"
            "#####\n"
            "#####\n"
            ".###.\n");
  ByteField dot = Filled(3, 3, 0);
  ASSERT_TRUE(dot.MaskCircle(1, 1, 1));
  EXPECT_EQ(Picture(dot), ".#.\n###\n.#.\n");

  ByteField image = Filled(11, 11, 0);
  ASSERT_TRUE(image.MaskCircle(5, 5, 5));
  EXPECT_EQ(image[5][0], 255);
  EXPECT_EQ(image[5][10], 255);
  EXPECT_EQ(image[0][5], 255);
  EXPECT_EQ(image[10][5], 255);
  EXPECT_EQ(image[0][0], 0);
  ByteField untouched = Filled(11, 11, 0);
  // Radius 6 around (5, 5), or radius 5 around (4, 5), would pass the image edge, so nothing is
  // drawn. A negative radius is accepted but paints no pixel.
  EXPECT_FALSE(untouched.MaskCircle(5, 5, 6));
  EXPECT_FALSE(untouched.MaskCircle(4, 5, 5));
  EXPECT_TRUE(untouched.MaskCircle(5, 5, -1));
  EXPECT_EQ(CountMasked(untouched), 0);

  EXPECT_TRUE(image.MaskPixel(0, 0));
  EXPECT_EQ(image[0][0], 255);
  EXPECT_FALSE(image.MaskPixel(11, 0));
  EXPECT_FALSE(image.MaskPixel(0, -1));
}

TEST(ImageMasks, CircleThroughThreePoints) {
  // The points (5, 10), (15, 10) and (10, 15) all lie 5 from (10, 10). Row 5 is the top of the
  // circle and row 4 lies just outside it.
  ByteField image = Filled(21, 21, 0);
  int r = -1, cx = -1, cy = -1;
  ASSERT_TRUE(image.MaskCircleThroughPoints(5, 10, 15, 10, 10, 15, &r, &cx, &cy));
  EXPECT_EQ(r, 5);
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 10);
  EXPECT_EQ(image[5][10], 255);
  EXPECT_EQ(image[4][10], 0);

  ByteField other = Filled(21, 21, 0);
  // A circle that does not fit: its centre and radius are still reported.
  EXPECT_FALSE(other.MaskCircleThroughPoints(0, 0, 10, 10, 20, 0, &r, &cx, &cy));
  // The points (0, 0), (10, 10) and (20, 0) give centre (10, 0) and radius 10, which reaches y =
  // -10.
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(r, 10);
  EXPECT_FALSE(other.MaskCircleThroughPoints(0, 0, 5, 5, 10, 10, &r, &cx, &cy));  // collinear
  EXPECT_EQ(CountMasked(other), 0);
}

TEST(ImageMasks, PolygonFillsTheRegionOfItsStartPoint) {
  // The first four points are the outline. The fifth point is where the fill starts.
  const std::vector<std::pair<int, int>> square = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  auto fill = [&](std::pair<int, int> start) {
    std::vector<std::pair<int, int>> list = square;
    list.push_back(start);
    ByteField image = Filled(11, 11, 0);
    const PointList points = Points(list);
    EXPECT_TRUE(image.MaskPolygon(points));
    EXPECT_EQ(points[4][0], start.first);  // the list is left as it was
    return image;
  };
  // Only the interior 3..7 is painted. The outline on rows and columns 2 and 8 stays clear.
  const std::string inside =
      "...........\n"
      "...........\n"
      "...........\n"
      "...#####...\n"
      "...#####...\n"
      "...#####...\n"
      "...#####...\n"
      "...#####...\n"
      "...........\n"
      "...........\n"
      "...........\n";
  // Starting outside paints 121 pixels minus the 7 x 7 square including its outline, which is 72.
  EXPECT_EQ(Picture(fill({5, 5})), inside);
  // A start point on the outline starts from its right neighbour.
  EXPECT_EQ(Picture(fill({2, 5})), inside);
  // A start point outside fills the whole outside region.
  EXPECT_EQ(CountMasked(fill({0, 0})), 121 - 49);

  ByteField image = Filled(11, 11, 0);
  // A vertex at x = 11 lies off the 11 x 11 image. A refused polygon paints nothing.
  EXPECT_FALSE(image.MaskPolygon(Points({{2, 2}, {11, 2}, {5, 5}})));
  EXPECT_FALSE(image.MaskPolygon(PointList(1, 3, true, 1)));
  EXPECT_FALSE(image.MaskPolygon(PointList()));
  EXPECT_EQ(CountMasked(image), 0);
}

TEST(ImageMasks, MasksAreExtractedAndAppliedByValueRange) {
  // In this 6 x 4 image, 24 pixels need a 3-byte bit mask. Three pixels hold 255, one holds 20 and
  // the rest hold 10.
  ByteField image = Filled(6, 4, 10);
  image[0][0] = image[1][3] = image[3][5] = 255;
  image[2][2] = 20;
  ByteArray mask = image.ExtractMask(255, 255, true);
  ASSERT_TRUE(mask.IsOk());
  ASSERT_EQ(mask.Length(), 3);
  EXPECT_EQ(mask.CountSetBits(0, 0, 5, 3, 6, 4), 3);

  ByteField display = Filled(6, 4, 7);
  // Set bits become 255 on a field of 7s, so its picture matches the source, where only those
  // pixels render as '#'.
  ASSERT_TRUE(display.ApplyMask(mask, 255));
  EXPECT_EQ(Picture(display), Picture(image));

  struct Case {
    int x0, y0, x1, y1;
    unsigned char low, high;
    bool inside;
    int bits;
  } cases[] = {
      {0, 0, 5, 3, 255, 255, false, 21}, {0, 0, 5, 3, 20, 10, true, 21},
      {0, 0, 5, 3, 11, 254, true, 1},    {0, 0, 5, 3, 11, 254, false, 23},
      {5, 3, 0, 0, 20, 20, true, 1},     {0, 0, 2, 1, 255, 255, true, 1},
  };
  for (const Case& c : cases) {
    const ByteArray m = image.ExtractMask(c.x0, c.y0, c.x1, c.y1, c.low, c.high, c.inside);
    ASSERT_TRUE(m.IsOk());
    EXPECT_EQ(m.CountSetBits(0, 0, 5, 3, 6, 4), c.bits) << int(c.low) << " " << int(c.high);
  }
  // x = 6 is past the last column. A 2-byte mask is shorter than the 3 bytes this image needs.
  EXPECT_FALSE(image.ExtractMask(0, 0, 6, 3, 0, 255, true).IsOk());
  EXPECT_FALSE(image.ExtractMask(-1, 0, 5, 3, 0, 255, true).IsOk());
  EXPECT_FALSE(display.ApplyMask(ByteArray(2, true), 255));
  EXPECT_FALSE(display.ApplyMask(ByteArray(), 255));
}

TEST(ImageMasks, SubstitutedValuesBecomeGreyLevels) {
  struct Case {
    double value;
    int grey;
  } cases[] = {{300.0, 255}, {-3.0, 0},     {12.9, 12},     {255.0, 255},
               {0.0, 0},      {MinMarker, 3}, {MaxMarker, 200}, {InvalidValue, 0}};
  for (const Case& c : cases) {
    ByteField image = Filled(4, 2, 100);
    image[0][1] = 3;
    image[1][2] = 200;
    ByteArray mask(1, true);
    // Bit index y * width + x = 1 * 4 + 3 = 7.
    SetMaskBit(mask.Data(), 7);  // pixel (3, 1)
    ASSERT_TRUE(image.SubstituteMaskedValues(mask, c.value));
    EXPECT_EQ(image[1][3], c.grey) << c.value;
    EXPECT_EQ(image[0][0], 100);
  }
}

TEST(ImageMasks, UnwrapFromOrdersGrowsRegionsFromTheStartPoints) {
  // Wrapped phase and orders: order 128 in a block around the start point,
  // order 0 (none) elsewhere, and a second region of order 127 to the right.
  const int w = 8;
  const int h = 5;
  DoubleField wrapped(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrapped[y][x] = 0.1 * x - 0.2 * y;
  wrapped.SetKind(0x1048);
  ByteField orders = Filled(w, h, 0);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) orders[y][x] = 128;
  for (int y = 0; y < h; ++y) orders[y][6] = orders[y][7] = 127;
  DoubleArray starts(2, false);
  starts[0] = 1.0;
  starts[1] = -4.0;
  // Each start point grows its own region: (2, 2) uses start value 1.0 and (7, 0) uses -4.0.
  const DoubleField phase = orders.UnwrapFromOrders(Points({{2, 2}, {7, 0}}), wrapped, starts);
  ASSERT_TRUE(phase.IsOk());
  EXPECT_EQ(phase.Kind(), 0x848u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x >= 1 && x <= 3 && y >= 1 && y <= 3) {
        // Order 128 adds 2 pi over order 127. At (2, 2) the result is 2 pi + 1.0. Pixels that were
        // used are set to 255.
        EXPECT_DOUBLE_EQ(phase[y][x], 2 * kPi + 1.0 - wrapped[2][2] + wrapped[y][x]);
        EXPECT_EQ(orders[y][x], 255);  // consumed
      } else if (x >= 6) {
        EXPECT_DOUBLE_EQ(phase[y][x], -4.0 - wrapped[0][7] + wrapped[y][x]);
      } else {
        // Order 0 is never reached, so it stays invalid and keeps its order.
        EXPECT_FALSE(IsValidValue(phase[y][x])) << x << "," << y;
        EXPECT_EQ(orders[y][x], 0);
      }
    }
  }
  // A successful run writes nothing to the protocol.
  EXPECT_TRUE(headless::ProtocolText().empty());
  // A second call on the consumed image reaches nothing.
  const DoubleField again = orders.UnwrapFromOrders(Points({{2, 2}, {7, 0}}), wrapped, starts);
  ASSERT_TRUE(again.IsOk());
  EXPECT_FALSE(IsValidValue(again[2][2]));
}

TEST(ImageMasks, UnwrapFromOrdersOfAScanGivesBackThePhase) {
  const int w = 24;
  const int h = 16;
  DoubleField plane(w, h, false);
  DoubleField wrapped(w, h, false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      plane[y][x] = 0.8 * x - 0.5 * y + 0.2;
      // Neighbour steps of 0.8 and 0.5 stay below the kPi passed to ScanUnwrap. The orders it
      // returns plus the true phase at the start rebuild the plane within 1e-12.
      wrapped[y][x] = WrapPhase(plane[y][x], 0.0);
    }
  }
  wrapped.SetKind(0x1048);
  ByteArray mask(static_cast<int>(MaskByteCount(w, h)), true);
  ByteField orders = wrapped.ScanUnwrap(Points({{12, 8}}), mask, kPi, false);
  ASSERT_TRUE(orders.IsOk());
  DoubleArray start(1, false);
  start[0] = plane[8][12];
  const DoubleField phase = orders.UnwrapFromOrders(Points({{12, 8}}), wrapped, start);
  ASSERT_TRUE(phase.IsOk());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NEAR(phase[y][x], plane[y][x], 1e-12) << x << "," << y;
}

TEST(ImageMasks, UnwrapFromOrdersRefusals) {
  DoubleField wrapped(4, 3, true);
  wrapped.SetKind(0x1048);
  DoubleArray one(1, true);
  DoubleArray two(2, true);
  ByteField orders = Filled(4, 3, 127);
  // The call is refused for each of these inputs: two points with one start value, a start at x =
  // width or y = -1, a different-height wrapped field, or a field already of the unwrapped kind.
  EXPECT_FALSE(orders.UnwrapFromOrders(Points({{1, 1}, {2, 2}}), wrapped, one).IsOk());
  EXPECT_FALSE(orders.UnwrapFromOrders(Points({{4, 1}}), wrapped, one).IsOk());
  EXPECT_FALSE(orders.UnwrapFromOrders(Points({{1, -1}}), wrapped, one).IsOk());
  EXPECT_FALSE(orders.UnwrapFromOrders(PointList(1, 1, true, 1), wrapped, one).IsOk());
  DoubleField other(4, 2, true);
  other.SetKind(0x1048);
  EXPECT_FALSE(orders.UnwrapFromOrders(Points({{1, 1}}), other, one).IsOk());
  DoubleField phase(4, 3, true);
  phase.SetKind(0x848);
  EXPECT_FALSE(orders.UnwrapFromOrders(Points({{1, 1}}), phase, one).IsOk());
  // The refused calls leave every order untouched.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(orders[y][x], 127);
  EXPECT_TRUE(orders.UnwrapFromOrders(Points({{1, 1}, {2, 2}}), wrapped, two).IsOk());
}

}  // namespace
