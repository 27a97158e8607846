#include "documents/PictureFitting.h"

namespace {
// p percent of n, truncated, without a rounding error of the product.
int Percent(int n, int p) { return static_cast<int>(static_cast<long long>(n) * p / 100); }
}  // namespace

int MaxClientExtent(int displayExtent) { return Percent(displayExtent, 85); }

ClientSize LimitedClientSize(int width, int height, int maxWidth, int maxHeight) {
  return ClientSize{width > maxWidth ? Percent(maxWidth, 80) : width,
                    height > maxHeight ? Percent(maxHeight, 80) : height};
}

ClientSize FirstFitting(int pictureWidth, int pictureHeight, int maxWidth, int maxHeight,
                        int scrollBarSize) {
  const int limitWidth = Percent(maxWidth, 80);
  const int limitHeight = Percent(maxHeight, 80);
  const bool clippedX = pictureWidth > limitWidth;
  const bool clippedY = pictureHeight > limitHeight;
  ClientSize size{clippedX ? limitWidth : pictureWidth, clippedY ? limitHeight : pictureHeight};
  // A scroll bar along one side takes room from the other.
  if (clippedY && !clippedX) size.width += scrollBarSize;
  if (clippedX && !clippedY) size.height += scrollBarSize;
  return size;
}
