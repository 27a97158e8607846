// The marks that show a selection on its picture, as whole pixels.
//
// The picture's bitmap never holds a mark: the canvas paints the bitmap and
// then these marks on top, and refreshes only the places where marks
// appeared or went away. Every mark is a set of filled pixel rectangles
// (spans), so that it looks the same on every device and the pixels of a
// drawn line are exactly the pixels whose values a line profile reads.
#pragma once

#include <vector>

#include "documents/SelectionModel.h"

// A filled rectangle of whole pixels: x, y, width, height (w, h >= 1).
struct PixelSpan {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelSpan& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  bool operator<(const PixelSpan& o) const;
};

// One mark (a line, a marker cross) and the rectangle that bounds it.
struct OverlayShape {
  std::vector<PixelSpan> spans;
  PixelSpan bounds;
  bool operator==(const OverlayShape& o) const { return spans == o.spans; }
};

// The pixels of the discrete line from (x1, y1) to (x2, y2), both ends
// included, as spans, clipped to a width x height picture.
OverlayShape LineShape(int x1, int y1, int x2, int y2, int width, int height);

// The diagonal cross of a marked point: four arms ending at (x, y) from the
// corners (x -+ dx, y -+ dy), each corner moved onto the picture.
OverlayShape MarkerShape(int x, int y, int dx, int dy, int width, int height);

// The marks of the current selection of the model's mode:
// - rectangle: its four sides;
// - line: the line;
// - crosshair: a row and a column through the point across the picture;
// - polygon: its edges (closed: with the closing edge and a marker cross on
//   the marked point; open: with the rubber band from the last vertex to
//   the pointer);
// - multiple points: a marker cross on every point.
std::vector<OverlayShape> SelectionOverlay(const SelectionModel& selection);

// The rectangles to repaint when the marks change from `before` to `after`:
// the bounds of every mark that went away or appeared (marks in both are
// left alone).
std::vector<PixelSpan> OverlayDamage(std::vector<OverlayShape> before,
                                     std::vector<OverlayShape> after);
