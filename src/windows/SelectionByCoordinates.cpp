/*
 * Sets a canvas's selection from typed coordinates. The program's draw mode picks the dialog: two
 * points, one crosshair point, or a point list seeded from the current selection. Only a confirmed
 * dialog goes on to ApplyDrawMode, then ChangeSelection, then a fresh status line, so Cancel
 * returns before the canvas is touched.
 */
#include "windows/SelectionByCoordinates.h"

#include <cmath>
#include <optional>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PointDialogs.h"
#include "forms/TwoValuesDialog.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"

namespace {

// A coordinate typed as a number in 0..largest, or as MIN or MAX, which
// stand for the ends of the range; a number is truncated toward zero.
int TypedCoordinate(double value, int largest) {
  // The MIN and MAX markers are tested before truncation. Truncation goes toward zero, so 12.9
  // gives 12 and -0.5 gives 0.
  if (IsMinMarker(value)) return 0;
  if (IsMaxMarker(value)) return largest;
  return static_cast<int>(std::trunc(value));
}

}  // namespace

void DrawSelectionByCoordinates(BitmapCanvas& canvas) {
  BitmapWindow* window = canvas.Owner();
  if (!window) return;
  BitmapFrame* frame = window->PictureFrame();
  const int width = window->Width();
  const int height = window->Height();
  // An empty picture has no coordinate range, since width - 1 would be -1, so nothing is asked.
  if (width <= 0 || height <= 0) return;
  // No dialog may open while the canvas holds the mouse.
  canvas.ReleasePressCapture();
  const DrawMode mode = ProgramDrawMode();
  if (mode == DrawMode::Rectangle || mode == DrawMode::Line) {
    // The defaults span the whole picture; for 640 by 480 that is (0, 0) to (639, 479).
    int x1 = 0, y1 = 0, x2 = width - 1, y2 = height - 1;
    if (!PointCoordinatesDialog(frame, &x1, &y1, &x2, &y2)) return;
    canvas.ApplyDrawMode();
    canvas.ChangeSelection([&](SelectionModel& s) { return s.SetSelection(x1, y1, x2, y2); });
  } else if (mode == DrawMode::Crosshair) {
    double x = 0.0, y = 0.0;
    if (!TwoValuesDialog(frame, &x, &y, 0, width - 1, 0, height - 1, "x-Coordinate",
                         "y-Coordinate", "Point Coordinates"))
      return;
    // The dialog returns doubles so that the MIN and MAX markers can come through; only here are
    // they turned into pixel positions.
    const int px = TypedCoordinate(x, width - 1);
    const int py = TypedCoordinate(y, height - 1);
    canvas.ApplyDrawMode();
    canvas.ChangeSelection([&](SelectionModel& s) { return s.SetCrosshairPoint(px, py); });
  } else {
    // The list starts from the canvas's current points, and the empty value array gives the dialog
    // no values to show.
    PointList points = canvas.Selection().GetPointList();
    DoubleArray noValues;
    if (!MultiplePointSelectionDialog(frame, points, noValues, false, true, 0, 0, width - 1,
                                      height - 1))
      return;
    // The count is checked only after the dialog is confirmed, and a refusal leaves the selection
    // as it was.
    if (mode == DrawMode::Polygon && points.Height() < 4) {
      ShowMessage(frame, "At Least Four Points have to be Defined for Polygon Draw Mode",
                  "Coordinate Error", MessageError);
      return;
    }
    canvas.ApplyDrawMode();
    canvas.ChangeSelection([&](SelectionModel& s) { return s.SetPointList(points); });
  }
  // No position is passed, so the status line is not tied to a mouse point.
  canvas.UpdateStatusLine(std::nullopt);
}
