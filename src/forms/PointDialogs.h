// The dialogs that ask for pixel coordinates: two points (the corners of a
// rectangle or the ends of a line) inside given corners, three points of a
// plane inside a range that is 0..max or symmetric about 0, and the source
// area and destination of an insert with its mode.
//
// Each reads its fields as integers (the leading integer of the text, 0
// when there is none), refuses the first value outside its range with
// "Value of <name> must be >= <low> and <= <high>" under "Invalid Points"
// and stays open; OK remembers the values for the next call (for the whole
// run) and hands them to the caller, Cancel and the close box leave both
// alone.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

struct PointCoordinatesRecord {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct ThreePointRecord {
  int x[3] = {0, 0, 0};
  int y[3] = {0, 0, 0};
};

struct InsertImageDataRecord {
  int destinationX = 0;
  int destinationY = 0;
  int sourceX = 0;
  int sourceY = 0;
  int width = 1;
  int height = 1;
  // 0 the whole area, 1 only masked values, 2 only unmasked values, 3 only
  // the mask, 4 only the inverted mask.
  int mode = 0;
};

extern PointCoordinatesRecord PointCoordinatesEntries;
extern ThreePointRecord ThreePointEntries;
extern InsertImageDataRecord InsertImageDataEntries;

// Items of the two-point and three-point dialogs.
enum PointItem : int { PointX1 = 1, PointY1, PointX2, PointY2, PointX3, PointY3 };
// Items of the insert dialog.
enum InsertItem : int {
  InsertSourceX = 11,
  InsertSourceY,
  InsertWidth,
  InsertHeight,
  InsertDestinationX,
  InsertDestinationY,
  InsertMode,
};

// --- Two points -------------------------------------------------------------------------

// The fields start with the remembered points whatever the bounds;
// x1, x2 must lie in xmin..xmax and y1, y2 in ymin..ymax (checked in the
// order x1, y1, x2, y2). The points are not put in order.
dialogkit::DialogTable PointCoordinatesTable(PointCoordinatesRecord& r, int xmin, int ymin,
                                             int xmax, int ymax);
// In: the valid corners (xmin, ymin) and (xmax, ymax); out on OK: the two
// points entered. 1 for OK, 0 otherwise.
int PointCoordinatesDialog(wxWindow* parent, int* x1, int* y1, int* x2, int* y2);

// --- Three points of a plane ---------------------------------------------------------

// start holds x1, y1, x2, y2, x3, y3 proposed by the caller: each one below
// its lower bound (0, or -max when symmetric) shows the remembered value
// instead. Each x must lie in the lower bound..xmax, each y likewise, and
// the three points must not lie on one line ("The 3 Selected Points to not
// Determine a Plane").
dialogkit::DialogTable ThreePointSelectionTable(ThreePointRecord& r, const int start[6], int xmax,
                                                int ymax, bool symmetric);
int ThreePointSelectionDialog(wxWindow* parent, int* x1, int* y1, int* x2, int* y2, int* x3,
                              int* y3, int xmax, int ymax, bool symmetric);

// --- Insert ------------------------------------------------------------------------

// start holds destination x, y, source x, y, area width, height proposed by
// the caller: a negative one shows the remembered value. The radio box of
// the insert mode is there only withMode and starts at the remembered
// mode. The destination's corner must lie in 0..largest destination, the
// source's corner in 0..largest source, and the area inside the source.
dialogkit::DialogTable InsertImageDataTable(InsertImageDataRecord& r, const int start[6],
                                            bool withMode, int largestDestinationX,
                                            int largestDestinationY, int largestSourceX,
                                            int largestSourceY);
// On OK the six values and, through a non-null mode pointer, the mode.
int InsertImageDataDialog(wxWindow* parent, int* destinationX, int* destinationY, int* sourceX,
                          int* sourceY, int* width, int* height, int* mode, int largestDestinationX,
                          int largestDestinationY, int largestSourceX, int largestSourceY);
