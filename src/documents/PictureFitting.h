// The sizes of document frames: the largest client area a frame may have,
// the limited client size, and the first fitting of a picture window's frame
// to its picture.
#pragma once

// The largest client extent of a frame on a display of that extent: 85 % of
// it, truncated.
int MaxClientExtent(int displayExtent);

struct ClientSize {
  int width = 0;
  int height = 0;
  bool operator==(const ClientSize& o) const { return width == o.width && height == o.height; }
};

// The client size asked for, with every side above its maximum replaced by
// 80 % of the maximum (truncated).
ClientSize LimitedClientSize(int width, int height, int maxWidth, int maxHeight);

// The client size of a picture window fitted to its picture: a picture that
// fits into 80 % of the maximum client size gets exactly its size; a side
// that does not is shown at 80 % of its maximum with a scroll bar, and a
// picture clipped along one side only gets room for that one scroll bar
// (scrollBarSize pixels) along the other.
ClientSize FirstFitting(int pictureWidth, int pictureHeight, int maxWidth, int maxHeight,
                        int scrollBarSize);
