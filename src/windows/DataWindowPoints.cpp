// The points a data window asks for before its phase commands run: the
// zero-phase point of the scans and the start points of unwrapping.
#include <cmath>
#include <string>

#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/MultiplePointDialog.h"
#include "forms/TwoValuesDialog.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "documents/PhaseUnwrapping.h"

namespace {

// An entered coordinate truncated to a pixel index (the dialog has kept it
// within the picture).
int Truncated(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

bool DataBitmapWindow::GetZeroPhasePoint(int* x, int* y) {
  const SelectionModel& selection = Canvas()->Selection();
  int px = -1, py = -1;
  if (selection.Mode() == DrawMode::Crosshair && selection.HasCrosshairPoint()) {
    selection.GetCrosshairPoint(&px, &py);
  } else {
    double ex = settings_.zeroPhaseX;
    double ey = settings_.zeroPhaseY;
    if (!TwoValuesDialog(DataFrame(), &ex, &ey, 0, Width() - 1, 0, Height() - 1, "x-Coordinate",
                         "y-Coordinate", "Point Coordinates for Zero Phase"))
      return false;
    px = Truncated(ex);
    py = Truncated(ey);
  }
  settings_.zeroPhaseX = *x = px;
  settings_.zeroPhaseY = *y = py;
  return true;
}

PointList DataBitmapWindow::GetScanStartPoints() {
  if (Canvas()->Selection().Mode() != DrawMode::Crosshair) return Canvas()->GetSelectedPoints();
  int x = 0, y = 0;
  if (!GetZeroPhasePoint(&x, &y)) return PointList();
  PointList point(2, 1, false, 0);
  if (point.IsOk()) {
    point[0][0] = x;
    point[0][1] = y;
  }
  return point;
}

bool DataBitmapWindow::EditPointValues(PointList& points, DoubleArray& values) {
  return MultiplePointSelectionDialog(DataFrame(), points, values, false, true, 0, 0, Width() - 1,
                                      Height() - 1) != 0;
}

PointList DataBitmapWindow::GetUnwrapStartPoints(const DoubleField& wrapped, DoubleArray& phases,
                                                int dx, int dy) {
  phases = DoubleArray();
  PointList points = GetScanStartPoints();
  const int n = PointCount(points);
  if (n == 0) return PointList();
  // The phases are to be entered: they start as no value.
  DoubleArray entered(InvalidValue, n);
  if (!entered.IsOk() || !EditPointValues(points, entered)) return PointList();
  for (int i = 0; i < PointCount(points); ++i) {
    points[i][0] += dx;
    points[i][1] += dy;
  }
  if (const int bad = FirstInvalidStartPoint(wrapped, points, entered)) {
    const std::string text = "Invalid Phase z at Startpoint " + std::to_string(bad);
    ShowMessage(DataFrame(), text.c_str(), "Unwrap Startpoint Error", MessageError);
    return PointList();
  }
  phases = std::move(entered);
  return points;
}
