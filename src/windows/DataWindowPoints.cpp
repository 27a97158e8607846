// The points a data window asks for before its phase commands run: the
// zero-phase point of the scans and the start points of unwrapping.
#include <cmath>
#include <string>

#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/PointQuestions.h"
#include "windows/model/PhaseUnwrapping.h"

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
    if (!AskTwoNumbers(DataFrame(), &ex, &ey, 0, Width() - 1, 0, Height() - 1, "x-Coordinate",
                       "y-Coordinate", "Point Coordinates for Zero Phase"))
      return false;
    px = Truncated(ex);
    py = Truncated(ey);
  }
  settings_.zeroPhaseX = *x = px;
  settings_.zeroPhaseY = *y = py;
  return true;
}

PointList DataBitmapWindow::GetUnwrapStartPoints(const DoubleField& wrapped, DoubleArray& phases) {
  phases = DoubleArray();
  PointList points;
  if (Canvas()->Selection().Mode() == DrawMode::Crosshair) {
    int x = 0, y = 0;
    if (!GetZeroPhasePoint(&x, &y)) return PointList();
    points = PointList(2, 1, false, 0);
    if (!points.IsOk()) return PointList();
    points[0][0] = x;
    points[0][1] = y;
  } else {
    points = CanvasPointsOrAsk(*Canvas());
  }
  const int n = PointCount(points);
  if (n == 0) return PointList();
  DoubleArray entered(InvalidValue, n);
  if (!entered.IsOk() || !EditPointsWithValues(DataFrame(), points, entered, Width(), Height()))
    return PointList();
  if (const int bad = FirstInvalidStartPoint(wrapped, points, entered)) {
    const std::string text = "Invalid Phase z at Startpoint " + std::to_string(bad);
    ShowMessage(DataFrame(), text.c_str(), "Unwrap Startpoint Error", MessageError);
    return PointList();
  }
  phases = std::move(entered);
  return points;
}
