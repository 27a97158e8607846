/*
 * Passes the pixel questions to the value dialogs and to the canvas's selection, turning the
 * dialogs' integer results into true or false.
 */
#include "windows/PointQuestions.h"

#include "dialogs/model/PendingDialogs.h"
#include "windows/BitmapCanvas.h"

bool AskTwoNumbers(wxWindow* parent, double* first, double* second, double min1, double max1,
                   double min2, double max2, const char* label1, const char* label2,
                   const char* title) {
  // Any nonzero result of the dialog counts as OK.
  return TwoValuesDialog(parent, first, second, min1, max1, min2, max2, label1, label2, title) != 0;
}

PointList CanvasPointsOrAsk(BitmapCanvas& canvas) { return canvas.Selection().GetPointList(); }

bool CanvasRectangleOrAsk(BitmapCanvas& canvas, int* x1, int* y1, int* x2, int* y2) {
  // Without a selected rectangle this returns false at once and leaves the four corners untouched.
  if (!canvas.Selection().HasSelectedRectangle()) return false;
  canvas.Selection().GetSelectedRectangle(x1, y1, x2, y2);
  return true;
}

bool EditPointsWithValues(wxWindow* parent, PointList& points, DoubleArray& values, int width,
                          int height) {
  // The bounds are the last pixel indices: a 640 by 480 field allows x from 0 to 639 and y from 0
  // to 479.
  return MultiplePointSelectionDialog(parent, points, values, false, true, 0, 0, width - 1,
                                      height - 1) != 0;
}
