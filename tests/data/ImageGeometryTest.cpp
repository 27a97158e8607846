/*
 * Tests the geometric operations of byte images: quarter and half turns, mirrors, clipping,
 * padding to powers of two, area insertion with and without a mask, and resizing. Each test builds
 * small images from row lists or from Pattern, runs the operation, and compares pixels through
 * PixelsOf. Refused calls must return false or a result that is not ok, and must leave the pixels
 * as they were. Format strings set with SetFormat must survive changes of shape. Some cases also
 * read the headless protocol text to check the dimension message of a refusal.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Filled;
using fieldtest::ImageFromRows;
using fieldtest::MaskOf;
using fieldtest::Pixels;
using fieldtest::PixelsOf;

namespace {

// Pixel values that differ and are never 0: 1 + (7x + 3y) mod 250.
ByteField Pattern(int w, int h) {
  // Worked value: at x = 1, y = 2 the pixel is 1 + (7 + 6) % 250 = 14, so a transposed or shifted
  // image no longer matches the original.
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>(1 + (7 * x + 3 * y) % 250);
  return f;
}

using Operation = bool (ByteField::*)();

// Each case is run through a pointer to the member operation, so one loop covers all five
// transforms on tall, odd and even square images and on the one-pixel limits.
TEST(ImageRotation, HandBuiltCases) {
  const Pixels tall = {{1, 2}, {3, 4}, {5, 6}};             // 2 x 3
  const Pixels square = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};  // odd side
  const Pixels even = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  const struct {
    const char* name;
    Operation op;
    Pixels in, out;
  } cases[] = {
      {"left 2x3", &ByteField::Rotate90Left, tall, {{2, 4, 6}, {1, 3, 5}}},
      {"right 2x3", &ByteField::Rotate90Right, tall, {{5, 3, 1}, {6, 4, 2}}},
      {"180 2x3", &ByteField::Rotate180, tall, {{6, 5}, {4, 3}, {2, 1}}},
      {"mirror h 2x3", &ByteField::MirrorHorizontal, tall, {{5, 6}, {3, 4}, {1, 2}}},
      {"mirror v 2x3", &ByteField::MirrorVertical, tall, {{2, 1}, {4, 3}, {6, 5}}},
      {"left 3x3", &ByteField::Rotate90Left, square, {{3, 6, 9}, {2, 5, 8}, {1, 4, 7}}},
      {"right 3x3", &ByteField::Rotate90Right, square, {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}},
      {"180 3x3", &ByteField::Rotate180, square, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}},
      {"mirror h 3x3", &ByteField::MirrorHorizontal, square, {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}},
      {"mirror v 3x3", &ByteField::MirrorVertical, square, {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
      {"left 4x4",
       &ByteField::Rotate90Left,
       even,
       {{4, 8, 12, 16}, {3, 7, 11, 15}, {2, 6, 10, 14}, {1, 5, 9, 13}}},
      {"right 4x4",
       &ByteField::Rotate90Right,
       even,
       {{13, 9, 5, 1}, {14, 10, 6, 2}, {15, 11, 7, 3}, {16, 12, 8, 4}}},
      {"left 1x3", &ByteField::Rotate90Left, {{1}, {2}, {3}}, {{1, 2, 3}}},
      {"right 3x1", &ByteField::Rotate90Right, {{1, 2, 3}}, {{1}, {2}, {3}}},
      {"single", &ByteField::Rotate90Left, {{42}}, {{42}}},
  };
  for (const auto& c : cases) {
    ByteField f = ImageFromRows(c.in);
    // This is recorded before the call because a turn swaps width and height of a non-square
    // image.
    const bool square = f.Width() == f.Height();
    // For a square image the first row pointer is expected to stay the same, which means it is
    // transformed without a new pixel block.
    unsigned char* block = f.Rows()[0];
    ASSERT_TRUE((f.*c.op)()) << c.name;
    EXPECT_EQ(PixelsOf(f), c.out) << c.name;
    if (square) {
      EXPECT_EQ(f.Rows()[0], block) << c.name << ": turned in place";
    }
  }
  // A default-constructed image is empty, and every transform must refuse it.
  ByteField empty;
  for (Operation op : {&ByteField::Rotate90Left, &ByteField::Rotate90Right, &ByteField::Rotate180,
                       &ByteField::MirrorHorizontal, &ByteField::MirrorVertical})
    EXPECT_FALSE((empty.*op)());
}

// Two quarter turns in opposite directions, or four in the same direction, give back the original
// pixels. After one more right turn the width equals the original height.
TEST(ImageRotation, RoundTripsRestoreTheImageAndKeepTheFormat) {
  for (const auto& size : {std::pair<int, int>{5, 7}, {6, 6}, {7, 7}, {1, 9}}) {
    const ByteField original = Pattern(size.first, size.second);
    // The test works on a copy so that original stays untouched for the comparisons.
    ByteField f = original.Copy();
    f.SetFormat("%4d");
    ASSERT_TRUE(f.Rotate90Left() && f.Rotate90Right());
    EXPECT_EQ(PixelsOf(f), PixelsOf(original));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.Rotate90Left());
    EXPECT_EQ(PixelsOf(f), PixelsOf(original));
    ASSERT_TRUE(f.Rotate90Right());
    EXPECT_EQ(f.Width(), size.second);
    EXPECT_STREQ(f.GetFormat(), "%4d");  // also across a change of shape
    ASSERT_TRUE(f.Rotate90Left() && f.Rotate180() && f.Rotate180());
    ASSERT_TRUE(f.MirrorHorizontal() && f.MirrorVertical() && f.Rotate180());
    EXPECT_EQ(PixelsOf(f), PixelsOf(original));
  }
}

TEST(ImageClip, CopiesTheRectangleWithTheFormat) {
  ByteField f = ImageFromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  f.SetFormat("%3d");
  // The arguments are x, y, width and height. (1, 1, 2, 2) takes columns 1..2 of rows 1..2, which
  // hold 6, 7, 10 and 11.
  ByteField part = f.Clip(1, 1, 2, 2);
  ASSERT_TRUE(part.IsOk());
  EXPECT_EQ(PixelsOf(part), (Pixels{{6, 7}, {10, 11}}));
  EXPECT_STREQ(part.GetFormat(), "%3d");
  EXPECT_TRUE(f.Clip(0, 0, 4, 3).IsOk());
  // Refused rectangles: one reaching column 5 of a 4-wide image, zero width, negative x, one
  // reaching row 4 of 3, and a width where x + w would overflow int.
  for (const auto& r : {std::vector<int>{3, 0, 2, 1},
                        {0, 0, 0, 1},
                        {-1, 0, 2, 2},
                        {0, 2, 4, 2},
                        {0, 0, INT_MAX, 1}})
    EXPECT_FALSE(f.Clip(r[0], r[1], r[2], r[3]).IsOk());
  EXPECT_FALSE(ByteField().Clip(0, 0, 1, 1).IsOk());
}

// Checks that f holds old at (x0, y0) and border everywhere else.
void ExpectPadded(const ByteField& f, const ByteField& old, int x0, int y0, int border) {
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) {
      // A pixel is inside when it lies in the half-open box from (x0, y0) of the old image's size.
      const bool inside = x >= x0 && y >= y0 && x < x0 + old.Width() && y < y0 + old.Height();
      ASSERT_EQ(f[y][x], inside ? old[y - y0][x - x0] : border) << x << "," << y;
    }
}

// The new size is the next power of two of the larger of the image side and the requested minimum,
// and the image is centred with the offset rounded down. For 300 x 200 this gives 512 x 256, with
// x0 = (512 - 300) / 2 = 106 and y0 = (256 - 200) / 2 = 28. A negative minimum such as -5 falls
// back to the image's own side.
TEST(ImagePadding, ZeroPadCentresTheImageInPowersOfTwo) {
  const struct {
    int w, h, minW, minH;
    int newW, newH, x0, y0;
  } cases[] = {
      {300, 200, 300, 200, 512, 256, 106, 28},
      {256, 100, 0, 0, 256, 128, 0, 14},
      {100, 60, 300, -5, 512, 64, 206, 2},
      {3, 3, 3, 3, 4, 4, 0, 0},
      {1, 1, 1, 2, 1, 2, 0, 0},
  };
  for (const auto& c : cases) {
    const ByteField old = Pattern(c.w, c.h);
    ByteField f = old.Copy();
    f.SetFormat("%5d");
    ASSERT_TRUE(f.ZeroPad(c.minW, c.minH)) << c.w << "x" << c.h;
    ASSERT_EQ(f.Width(), c.newW);
    ASSERT_EQ(f.Height(), c.newH);
    ExpectPadded(f, old, c.x0, c.y0, 0);
    EXPECT_STREQ(f.GetFormat(), "%5d");
  }
  // Without arguments: the own size.
  const ByteField old = Pattern(100, 60);
  ByteField f = old.Copy();
  // 100 x 60 becomes 128 x 64, with offsets (128 - 100) / 2 = 14 and (64 - 60) / 2 = 2.
  ASSERT_TRUE(f.ZeroPad());
  ASSERT_EQ(f.Width(), 128);
  ExpectPadded(f, old, 14, 2, 0);
}

TEST(ImagePadding, PowerOfTwoImagesStayAndOversizeIsRefused) {
  ByteField f = Pattern(256, 256);
  unsigned char* block = f.Rows()[0];
  ASSERT_TRUE(f.ZeroPad());
  // A side that is already a power of two, and large enough, keeps the same pixel block.
  EXPECT_EQ(f.Rows()[0], block);
  ASSERT_TRUE(f.PadMasked(100, 256));
  EXPECT_EQ(f.Rows()[0], block);

  // 20000 would become 32768: refused with the dimension line, image unchanged.
  ASSERT_TRUE(f.ZeroPad(257, 0) && f.Width() == 512);  // grows only as asked
  // The refused call leaves the width at 512, and the protocol names the size it would have
  // reached.
  EXPECT_FALSE(f.ZeroPad(20000, 0));
  EXPECT_EQ(f.Width(), 512);
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 32768, height = 256");
  // A height of INT_MAX is refused as well.
  EXPECT_FALSE(f.PadMasked(0, INT_MAX));
  ByteField empty;
  EXPECT_FALSE(empty.ZeroPad());
  EXPECT_FALSE(empty.PadMasked());
}

// PadMasked fills with 255 and centres the image the same way. For 3 x 3 padded to 4 x 4 the
// offset is (4 - 3) / 2 = 0, so the image stays at the top left.
TEST(ImagePadding, PadMaskedAddsMaskedPixels) {
  const ByteField old = ImageFromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ByteField f = old.Copy();
  ASSERT_TRUE(f.PadMasked());
  EXPECT_EQ(PixelsOf(f),
            (Pixels{{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {255, 255, 255, 255}}));
  const ByteField wide = Pattern(5, 2);
  f = wide.Copy();
  // 5 x 2 with a minimum height of 3 becomes 8 x 4, with offsets (8 - 5) / 2 = 1 and (4 - 2) / 2 =
  // 1.
  ASSERT_TRUE(f.PadMasked(0, 3));
  ASSERT_EQ(f.Width(), 8);
  ASSERT_EQ(f.Height(), 4);
  ExpectPadded(f, wide, 1, 1, 255);
}

// The arguments are the destination point, the source point, then width and height. The rectangle
// is first cut to the destination and then checked against the source, which is why the rectangles
// of cases 2 and 3, too wide for the source, are accepted.
TEST(ImageInsertion, CopiesTheRectangleCutToTheDestination) {
  const ByteField source = ImageFromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  const struct {
    int destX, destY, srcX, srcY, w, h;
    bool ok;
    Pixels out;  // of a 5 x 3 destination of 0
  } cases[] = {
      {1, 1, 0, 0, 2, 2, true, {{0, 0, 0, 0, 0}, {0, 1, 2, 0, 0}, {0, 5, 6, 0, 0}}},
      // cut to the two columns and one row that fit
      {3, 2, 1, 1, 4, 2, true, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 6, 7}}},
      // the cut makes a too wide source rectangle fit
      {4, 0, 3, 0, 3, 1, true, {{0, 0, 0, 0, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {0, 0, 3, 0, 2, 1, false, {}},  // source rectangle leaves the source
      {0, 0, 0, 2, 1, 2, false, {}},
      {5, 0, 0, 0, 1, 1, false, {}},  // destination point outside
      {0, -1, 0, 0, 1, 1, false, {}},
      {0, 0, -1, 0, 1, 1, false, {}},
      {0, 0, 0, 0, 0, 1, false, {}},
  };
  for (const auto& c : cases) {
    ByteField f = Filled(5, 3, 0);
    EXPECT_EQ(f.InsertArea(source, c.destX, c.destY, c.srcX, c.srcY, c.w, c.h), c.ok);
    // A refusal must leave the destination all zero.
    EXPECT_EQ(PixelsOf(f), c.ok ? c.out : PixelsOf(Filled(5, 3, 0))) << c.destX << "," << c.destY;
  }
  ByteField f = Filled(10, 1, 0);
  ASSERT_TRUE(f.InsertArea(Pattern(5, 1), 8, 0, 0, 0, 5, 1));
  // Pattern(5, 1) starts 1, 8, and only two columns fit from x = 8 of the 10-wide destination.
  EXPECT_EQ(PixelsOf(f), (Pixels{{0, 0, 0, 0, 0, 0, 0, 0, 1, 8}}));
  EXPECT_FALSE(f.InsertArea(ByteField(), 0, 0, 0, 0, 1, 1));
  EXPECT_FALSE(ByteField().InsertArea(source, 0, 0, 0, 0, 1, 1));
}

// Mode 0 copies only pixels whose mask bit is set, and mode 1 only those whose bit is clear. Modes
// 2 and 3 write 255 at those same places instead of the source value. The destination point (2, 1)
// receives source point (1, 0), so source (1, 0) = 2 lands at (2, 1) and source (2, 1) = 7 lands
// at (3, 2).
TEST(ImageInsertion, MaskedModes) {
  const ByteField source = ImageFromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  // Bits of source pixels; the rectangle at (1, 0), 3 x 2, holds (1, 0) and (2, 1).
  const ByteArray mask = MaskOf(4, 3, {{1, 0}, {2, 1}, {3, 2}, {0, 2}});
  const std::vector<int> blank(5, 50);
  const struct {
    int mode;
    Pixels out;
  } cases[] = {
      {0, {blank, {50, 50, 2, 50, 50}, {50, 50, 50, 7, 50}, blank}},
      {1, {blank, {50, 50, 50, 3, 4}, {50, 50, 6, 50, 8}, blank}},
      {2, {blank, {50, 50, 255, 50, 50}, {50, 50, 50, 255, 50}, blank}},
      {3, {blank, {50, 50, 50, 255, 255}, {50, 50, 255, 50, 255}, blank}},
  };
  for (const auto& c : cases) {
    ByteField f = Filled(5, 4, 50);
    ASSERT_TRUE(f.InsertAreaMasked(source, 2, 1, 1, 0, 3, 2, mask, c.mode)) << c.mode;
    EXPECT_EQ(PixelsOf(f), c.out) << "mode " << c.mode;
  }
  // Cut at the corner: only source (1, 0), whose bit is set, is left.
  ByteField f = Filled(5, 4, 50);
  // At destination (4, 3) only one pixel fits, which is source (1, 0).
  ASSERT_TRUE(f.InsertAreaMasked(source, 4, 3, 1, 0, 3, 2, mask, 0));
  EXPECT_EQ(f[3][4], 2);
  EXPECT_EQ(f[3][3], 50);

  // Refusals change nothing.
  const ByteArray shortMask(1, true);
  // Modes outside 0..3 are refused, as are a mask too short for the source, an empty mask and a
  // source rectangle that leaves the source.
  for (int mode : {-1, 4}) EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 0, 0, 2, 2, mask, mode));
  EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 0, 0, 2, 2, shortMask, 1));
  EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 0, 0, 2, 2, ByteArray(), 1));
  EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 3, 0, 2, 2, mask, 1));
  EXPECT_EQ(f[0][0], 50);
  EXPECT_EQ(f[1][1], 50);
}

// Inserting from the image into itself must give the same result as inserting from an untouched
// copy, even where source and destination overlap. The shifts cover overlap in every direction.
TEST(ImageInsertion, FromTheImageItselfReadsTheOriginalPixels) {
  const ByteField original = Pattern(6, 5);
  const ByteArray mask = MaskOf(6, 5, {{0, 0}, {1, 1}, {2, 3}, {4, 2}});
  const struct {
    int destX, destY, srcX, srcY;
  } shifts[] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}};
  for (const auto& s : shifts) {
    for (int mode = -1; mode < 2; ++mode) {  // -1: without mask
      ByteField f = original.Copy();
      ByteField expected = original.Copy();
      if (mode < 0) {
        ASSERT_TRUE(f.InsertArea(f, s.destX, s.destY, s.srcX, s.srcY, 4, 3));
        ASSERT_TRUE(expected.InsertArea(original, s.destX, s.destY, s.srcX, s.srcY, 4, 3));
      } else {
        ASSERT_TRUE(f.InsertAreaMasked(f, s.destX, s.destY, s.srcX, s.srcY, 4, 3, mask, mode));
        ASSERT_TRUE(expected.InsertAreaMasked(original, s.destX, s.destY, s.srcX, s.srcY, 4, 3,
                                              mask, mode));
      }
      EXPECT_EQ(PixelsOf(f), PixelsOf(expected)) << s.destX << "," << s.destY << " mode " << mode;
    }
  }
}

// Positive factors repeat each pixel that many times along each axis. The display flag does not
// change enlargement.
TEST(ImageResize, EnlargesByPixelRepetition) {
  ByteField f = ImageFromRows({{1, 2}, {3, 4}});
  f.SetFormat("%3d");
  ASSERT_TRUE(f.Resize(2, 2, false));
  EXPECT_EQ(PixelsOf(f), (Pixels{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}));
  EXPECT_STREQ(f.GetFormat(), "%3d");
  f = ImageFromRows({{1, 2}, {3, 4}});
  ASSERT_TRUE(f.Resize(3, 1, true));
  EXPECT_EQ(PixelsOf(f), (Pixels{{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}}));
}

// Negative factors shrink by their size. Plain mode takes the truncated block mean: (10 + 20 + 255
// + 30) / 4 = 78.75 gives 78. In display mode, the first of the values 253..255 tested here in row
// order wins over the mean, while 251 is averaged: 331 / 4 gives 82.
TEST(ImageResize, ShrinksToBlockMeansOrDisplayIndices) {
  const struct {
    int fx, fy;
    bool display;
    Pixels in, out;
  } cases[] = {
      {-2, -2, false, {{10, 20}, {255, 30}}, {{78}}},
      {-2, -2, true, {{10, 20}, {255, 30}}, {{255}}},
      {-2, -2, true, {{10, 253}, {255, 30}}, {{253}}},  // the first in row order
      {-2, -2, true, {{254, 252}, {255, 0}}, {{254}}},
      {-2, -2, true, {{10, 251}, {30, 40}}, {{82}}},  // ramp values only: the mean
      // 5 x 5 by 2 x 2: the last row and column are dropped
      {-2,
       -2,
       false,
       {{0, 2, 4, 6, 99},
        {1, 3, 5, 7, 99},
        {8, 9, 10, 11, 99},
        {12, 13, 14, 15, 99},
        {99, 99, 99, 99, 99}},
       {{1, 5}, {10, 12}}},
      {-3, -1, false, {{1, 2, 4, 8, 16, 32, 64}}, {{2, 18}}},
  };
  for (const auto& c : cases) {
    ByteField f = ImageFromRows(c.in);
    ASSERT_TRUE(f.Resize(c.fx, c.fy, c.display));
    EXPECT_EQ(PixelsOf(f), c.out) << c.fx << "," << c.fy << " display " << c.display;
  }
}

// Factors of mixed sign or zero are refused silently. Sizes that come out as 0 or as too large log
// the dimension line. For INT_MAX the logged 4294967294 is 2 x INT_MAX, so the size is computed
// without int overflow.
TEST(ImageResize, RefusalsLeaveTheImageUnchanged) {
  const struct {
    int fx, fy;
    const char* protocol;
  } cases[] = {
      {-2, 3, ""},
      {2, -3, ""},
      {0, 1, ""},
      {1, 0, ""},
      {-3, -3, "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 0"},
      {INT_MIN, INT_MIN, "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 0"},
      {15001, 1, "\nInvalid Dimension Encountered for 2D Data (width = 30002, height = 2"},
      {INT_MAX, INT_MAX,
       "\nInvalid Dimension Encountered for 2D Data (width = 4294967294, height = 4294967294"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty protocol, so the text compared belongs to that case alone.
    headless::ClearProtocol();
    ByteField f = ImageFromRows({{1, 2}, {3, 4}});
    EXPECT_FALSE(f.Resize(c.fx, c.fy, false)) << c.fx << "," << c.fy;
    EXPECT_EQ(PixelsOf(f), (Pixels{{1, 2}, {3, 4}}));
    EXPECT_EQ(headless::ProtocolText(), c.protocol);
  }
  // An empty image cannot be resized.
  EXPECT_FALSE(ByteField().Resize(2, 2, false));
}

}  // namespace
