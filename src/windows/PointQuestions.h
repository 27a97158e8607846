// The questions for pixels that the phase commands of a data window ask
// when the canvas does not hold what they need: two numbers (a point's
// coordinates), the points of the selection, a rectangle, and a list of
// points with a value at each.
#pragma once

#include "data/DoubleArray.h"
#include "data/IntField.h"

class BitmapCanvas;
class wxWindow;

// Two numbers in one dialog, each within its range; false on Cancel.
bool AskTwoNumbers(wxWindow* parent, double* first, double* second, double min1, double max1,
                   double min2, double max2, const char* label1, const char* label2,
                   const char* title);
// The canvas's polygon or multiple points; when there are none, the points
// the user enters. Empty when there are none.
PointList CanvasPointsOrAsk(BitmapCanvas& canvas);
// The canvas's rectangle with ordered corners; when none is drawn, the
// corners the user enters. False on Cancel.
bool CanvasRectangleOrAsk(BitmapCanvas& canvas, int* x1, int* y1, int* x2, int* y2);
// The points with one value each, shown for editing (coordinates within
// 0..width-1, 0..height-1); false on Cancel, with both left alone.
bool EditPointsWithValues(wxWindow* parent, PointList& points, DoubleArray& values, int width,
                          int height);
