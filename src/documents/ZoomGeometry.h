// The arithmetic of a zoom window without a display: a zoom shows the
// rectangle of its source's picture that starts at the offset, every source
// pixel a block of factor x factor zoom pixels. Here the mapping of zoom
// pixels to source pixels and back, of a drawn zoom rectangle to the source
// pixels it encloses, the widening of a mask rectangle to whole blocks, the
// pen's size in zoom pixels and the title prefix.
#pragma once

#include <string>

#include "documents/SelectionOverlay.h"

struct ZoomGeometry {
  int factor = 1;
  int offsetX = 0;
  int offsetY = 0;
  // The zoom picture's size.
  int width = 0;
  int height = 0;

  int AreaWidth() const { return factor > 0 ? width / factor : 0; }
  int AreaHeight() const { return factor > 0 ? height / factor : 0; }

  // Zoom pixel to the source pixel it shows (divisions truncate toward zero).
  void ToSource(int* x, int* y) const;
  // Source pixel to the first zoom pixel of its block.
  void FromSource(int* x, int* y) const;
  // A zoom rectangle to source pixels: a corner farther along than the other
  // stands for the block before it (a rectangle drawn on block corners ends
  // on the first pixel after the blocks it encloses), unless it lies in the
  // zoom's last column or row. The whole zoom picture maps to the zoomed
  // rectangle.
  void RectToSource(int* x1, int* y1, int* x2, int* y2) const;
  // A zoom coordinate moved to the first pixel of its block.
  int BlockCorner(int v) const;

  // The mask rectangle (x, y, w, h) in zoom pixels widened to whole blocks
  // and kept within the zoom picture (it may still reach beyond the
  // picture's last block by less than one block); the far side is bounded by
  // the picture's last pixel.
  PixelSpan MaskBlocks(int x, int y, int w, int h) const;
  // The first and last source pixel of whole-block zoom rectangle.
  void SpanToSource(const PixelSpan& blocks, int* sx1, int* sy1, int* sx2, int* sy2) const;

  // The pen of `penWidth` source pixels in zoom pixels: (p - 1) * f + 1.
  int PenSize(int penWidth) const { return (penWidth - 1) * factor + 1; }
};

// "Zoom <f>:1 [x1:y1][x2:y2]:  " with the corners of the zoomed rectangle
// as the user sees them.
std::string ZoomTitlePrefix(int factor, int x1, int y1, int x2, int y2);

