#include "documents/ZoomGeometry.h"

#include "documents/StatusTexts.h"

namespace {

// Division rounding toward minus infinity: a pixel left of the picture lies
// in a block left of the first one.
int FloorDiv(int v, int f) { return v >= 0 ? v / f : -((-v + f - 1) / f); }

// One side of RectToSource.
void SideToSource(int* a, int* b, int f, int offset, int size) {
  if (*b > *a) {
    *a = *a / f + offset;
    *b = *b / f + offset - (*b < size - 1 ? 1 : 0);
  } else {
    *a = *a / f + offset - (*a < size - 1 ? 1 : 0);
    *b = *b / f + offset;
  }
}

// One side of MaskBlocks: the start and length along it.
void SideToBlocks(int* start, int* length, int f, int size) {
  const int x = *start;
  int w = *length;
  const int a = x + w < size - 1 ? 1 : 0;
  int x0 = FloorDiv(x, f) * f;
  if (x0 > size - 1) x0 = size - 1;
  if (w + x0 >= size) w = size - 1 - x0;
  int ww = ((w + a) / f + 1) * f;
  // Clipped to the picture in whole blocks.
  if (x0 < 0) {
    ww += x0;
    x0 = 0;
  }
  if (x0 + ww > size) ww = size - x0;
  *start = x0;
  *length = ww < 0 ? 0 : ww;
}

}  // namespace

void ZoomGeometry::ToSource(int* x, int* y) const {
  *x = *x / factor + offsetX;
  *y = *y / factor + offsetY;
}

void ZoomGeometry::FromSource(int* x, int* y) const {
  *x = (*x - offsetX) * factor;
  *y = (*y - offsetY) * factor;
}

void ZoomGeometry::RectToSource(int* x1, int* y1, int* x2, int* y2) const {
  SideToSource(x1, x2, factor, offsetX, width);
  SideToSource(y1, y2, factor, offsetY, height);
}

int ZoomGeometry::BlockCorner(int v) const { return v / factor * factor; }

PixelSpan ZoomGeometry::MaskBlocks(int x, int y, int w, int h) const {
  PixelSpan span{x, y, w, h};
  SideToBlocks(&span.x, &span.w, factor, width);
  SideToBlocks(&span.y, &span.h, factor, height);
  return span;
}

void ZoomGeometry::SpanToSource(const PixelSpan& blocks, int* sx1, int* sy1, int* sx2,
                                int* sy2) const {
  *sx1 = blocks.x, *sy1 = blocks.y;
  *sx2 = blocks.x + blocks.w - 1, *sy2 = blocks.y + blocks.h - 1;
  ToSource(sx1, sy1);
  ToSource(sx2, sy2);
}

std::string ZoomTitlePrefix(int factor, int x1, int y1, int x2, int y2) {
  return FormatText("Zoom %d:1 [%d:%d][%d:%d]:  ", factor, x1, y1, x2, y2);
}
