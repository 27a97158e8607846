// The arithmetic of the zoom window against hand-computed cases: the
// mapping of zoom pixels and rectangles to source pixels, the widening of
// mask rectangles and pen footprints to whole blocks, the title prefix.
#include <gtest/gtest.h>

#include "documents/ZoomGeometry.h"

namespace {

ZoomGeometry Zoom(int factor, int ox, int oy, int width, int height) {
  ZoomGeometry g;
  g.factor = factor;
  g.offsetX = ox;
  g.offsetY = oy;
  g.width = width;
  g.height = height;
  return g;
}

TEST(ZoomGeometry, PixelsMapToTheirBlocksAndBack) {
  const ZoomGeometry g = Zoom(4, 10, 20, 200, 100);
  int x = 7, y = 7;
  g.ToSource(&x, &y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 21);
  g.FromSource(&x, &y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(g.AreaWidth(), 50);
  EXPECT_EQ(g.AreaHeight(), 25);
  EXPECT_EQ(g.BlockCorner(9), 8);
  EXPECT_EQ(g.BlockCorner(8), 8);
}

TEST(ZoomGeometry, ADrawnRectangleMapsToTheSourcePixelsItEncloses) {
  const ZoomGeometry g = Zoom(4, 10, 20, 200, 100);
  int x1 = 8, y1 = 8, x2 = 16, y2 = 12;
  g.RectToSource(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 12);
  EXPECT_EQ(y1, 22);
  EXPECT_EQ(x2, 13);
  EXPECT_EQ(y2, 22);
  // Drawn from the far corner: the corner farther along stands for the
  // block before it either way.
  x1 = 16, y1 = 12, x2 = 8, y2 = 8;
  g.RectToSource(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 13);
  EXPECT_EQ(y1, 22);
  EXPECT_EQ(x2, 12);
  EXPECT_EQ(y2, 22);
  // The whole zoom picture is the zoomed rectangle.
  x1 = 0, y1 = 0, x2 = 199, y2 = 99;
  g.RectToSource(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 20);
  EXPECT_EQ(x2, 59);
  EXPECT_EQ(y2, 44);
}

struct BlockCase {
  int factor, x, y, w, h;
  PixelSpan zoom;
  int sx1, sy1, sx2, sy2;
};

TEST(ZoomGeometry, MaskRectanglesCoverWholeBlocks) {
  // A 40 x 40 zoom at offset (0, 0).
  const BlockCase cases[] = {
      // Pen of 3 source pixels at zoom pixel (17, 9), factor 4: pz = 9,
      // half 4: the clicked block and one block all around.
      {4, 17 - 4, 9 - 4, 9, 9, {12, 4, 12, 12}, 3, 1, 5, 3},
      // Pen of 1 at factor 4: exactly the block under the pointer.
      {4, 17, 9, 1, 1, {16, 8, 4, 4}, 4, 2, 4, 2},
      // Pen of 1 at factor 2: two by two source pixels.
      {2, 17, 9, 1, 1, {16, 8, 4, 4}, 8, 4, 9, 5},
      // Pen of 1 at factor 1: three by three pixels from the clicked one.
      {1, 17, 9, 1, 1, {17, 9, 3, 3}, 17, 9, 19, 11},
      // Mask Inside Area (8, 8)-(24, 16) at factor 4: w = 24 - 8 - 4.
      {4, 8, 8, 12, 4, {8, 8, 16, 8}, 2, 2, 5, 3},
      // A pen centred on the first block: cut at the picture's edge, not
      // shifted into it.
      {4, 1 - 4, 1 - 4, 9, 9, {0, 0, 8, 8}, 0, 0, 1, 1},
      // At the far edge the blocks stop at the picture's last pixel.
      {4, 38 - 4, 38 - 4, 9, 9, {32, 32, 8, 8}, 8, 8, 9, 9},
  };
  for (const BlockCase& c : cases) {
    const ZoomGeometry g = Zoom(c.factor, 0, 0, 40, 40);
    const PixelSpan span = g.MaskBlocks(c.x, c.y, c.w, c.h);
    EXPECT_EQ(span, c.zoom) << c.factor << " " << c.x << "," << c.y << ": " << span.x << ","
                            << span.y << " " << span.w << "x" << span.h;
    int sx1, sy1, sx2, sy2;
    g.SpanToSource(span, &sx1, &sy1, &sx2, &sy2);
    EXPECT_EQ(sx1, c.sx1);
    EXPECT_EQ(sy1, c.sy1);
    EXPECT_EQ(sx2, c.sx2);
    EXPECT_EQ(sy2, c.sy2);
  }
  EXPECT_EQ(Zoom(4, 0, 0, 40, 40).PenSize(3), 9);
  EXPECT_EQ(Zoom(1, 0, 0, 40, 40).PenSize(5), 5);
}

TEST(ZoomGeometry, TheTitlePrefixNamesFactorAndCorners) {
  EXPECT_EQ(ZoomTitlePrefix(4, 10, 20, 59, 44), "Zoom 4:1 [10:20][59:44]:  ");
  EXPECT_EQ(ZoomTitlePrefix(2, -28, -28, 11, -9), "Zoom 2:1 [-28:-28][11:-9]:  ");
}

}  // namespace
