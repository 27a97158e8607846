// The dialog "Select Line(s)": a family of parallel straight lines of equal
// length on a picture. The lines' centres lie on a centre line from a
// starting to an ending point, one at every (separation + 1)-th point of
// it; each line runs from its centre plus (dx, dy) to its centre minus
// (dx, dy). "Show" (or Enter in a field) previews the lines on the picture;
// OK accepts them when the first and the last line lie on the picture.
// Nothing is remembered between calls: each starts with one horizontal line
// through the middle of the picture.
#pragma once

#include <functional>
#include <vector>

#include "data/NumericUtils.h"
#include "forms/FormKit.h"

class wxWindow;

enum SelectLinesItem : int {
  LinesX1 = 1,
  LinesY1,
  LinesX2,
  LinesY2,
  LinesDx,
  LinesDy,
  LinesSeparation,
  LinesShow = 88888,  // the button's code
};

// The lines chosen: their centres (the first is the starting point) and
// the offset of a line's start from its centre.
struct LineSelection {
  std::vector<point> centres;
  int dx = 0;
  int dy = 0;
  int separation = 0;
};

// Draws the lines and the centre line over the picture (replacing what it
// drew before).
using LinesPreview = std::function<void(const LineSelection&)>;

// The table for a width x height picture; several adds the ending point and
// the separation. On OK the selection lands in *accepted.
dialogkit::DialogTable SelectLinesTable(int width, int height, bool several,
                                        LinesPreview preview, LineSelection* accepted);

// 1 for OK, with the lines in *lines and their coordinates in the protocol
// (headed by the parent's title); 0 for Cancel, the lines emptied.
int SelectLinesDialog(wxWindow* parent, const LinesPreview& preview, int width, int height,
                      LineSelection* lines, bool severalLines);
