// The selection of a picture canvas, without any window: the draw mode the
// window follows, the one selection of that mode (rectangle, line, crosshair
// point, polygon or multiple points) and the state machine that mouse events
// drive. The canvas feeds it events and paints what it holds; the commands
// read and set it.
//
// Coordinates are picture pixels; -1 stands for "no selection". Two copies
// of the four corner values are kept: the current one, which follows the
// pointer while a shape is drawn, and the committed one, which a left
// release (or a setter) fixes and which the commands read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/IntField.h"
#include "data/Numbers.h"

// What a left drag on a picture draws. Every picture window keeps its own
// copy of the program-wide choice and takes the new one on its next left
// press.
enum class DrawMode { None, Rectangle, Line, Crosshair, Polygon, MultiplePoints };

struct PixelPoint {
  int x = -1;
  int y = -1;
  bool operator==(const PixelPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const PixelPoint& other) const { return !(*this == other); }
};

// Two corners, two line ends, or (x2, y2) alone for a crosshair point.
struct SelectionCorners {
  int x1 = -1;
  int y1 = -1;
  int x2 = -1;
  int y2 = -1;
  bool operator==(const SelectionCorners& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
  bool operator!=(const SelectionCorners& o) const { return !(*this == o); }
  // True when every value is a pixel (none is -1).
  bool IsSet() const { return x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0; }
};

enum class MouseAction { Motion, LeftDown, LeftUp, RightDown, RightUp, LeftDoubleClick, Other };

// One mouse event in picture pixels (the pointer may lie outside the
// picture; it is clamped onto it).
struct MouseInput {
  MouseAction action = MouseAction::Motion;
  int x = 0;
  int y = 0;
  bool control = false;
  bool shift = false;
  // A motion with a button held.
  bool buttonHeld = false;
};

class SelectionModel {
 public:
  SelectionModel() = default;
  SelectionModel(int width, int height, DrawMode mode) : width_(width), height_(height), mode_(mode) {}

  // --- The picture ------------------------------------------------------------
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool ContainsPixel(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The pixel nearest to (x, y); (-1, -1) for an empty picture.
  PixelPoint ClampToPicture(int x, int y) const;
  // A picture of another size: a rectangle is clipped to it (cleared when it
  // lies wholly outside), points outside it are dropped, and a line,
  // crosshair or polygon that does not lie wholly inside is cleared. A drag
  // in progress ends when its shape changed.
  void SetPictureSize(int width, int height);

  // --- The draw mode ------------------------------------------------------------
  DrawMode Mode() const { return mode_; }
  // Takes the program-wide mode when it differs from the window's: the old
  // selection is cleared first. True when the mode changed.
  bool ApplyDrawMode(DrawMode global);

  // On platforms that report both presses of a double click as presses
  // (GTK), the second press has already added a vertex or point when the
  // double click arrives; with this set the double click withdraws it, so
  // that a double click counts as one click everywhere.
  void SetDoubleClickRepeatsPress(bool repeats) { doubleClickRepeatsPress_ = repeats; }

  // --- Mouse --------------------------------------------------------------------
  // One event of the state machine of the current mode. Answers false, and
  // changes nothing, for an empty picture; otherwise *pointer (when given)
  // receives the clamped pointer pixel.
  bool HandleMouse(const MouseInput& input, PixelPoint* pointer = nullptr);

  // --- Reading (from the committed selection) -------------------------------------
  // Rectangle mode: the corners ordered (x1 <= x2, y1 <= y2), -1 when
  // nothing is drawn; true. Other modes: -1 and false.
  bool GetSelectedRectangle(int* x1, int* y1, int* x2, int* y2) const;
  // Line mode: start and end as drawn; true. Other modes: -1 and false.
  bool GetSelectedLine(int* x1, int* y1, int* x2, int* y2) const;
  // Crosshair mode: the point; true. Other modes: -1 and false.
  bool GetCrosshairPoint(int* x, int* y) const;
  // A copy of the list in polygon or multiple-points mode (empty in the
  // other modes): the points; the vertices of an open polygon; the vertices
  // followed by the marked point of a closed one.
  PointList GetPointList() const;
  // A rectangle of more than one pixel; a line whose ends differ; a point.
  bool HasSelectedRectangle() const;
  bool HasSelectedLine() const;
  bool HasCrosshairPoint() const;

  // --- Setting (each answers false and changes nothing in another mode or
  // for a point outside the picture) ---------------------------------------------
  bool SetRectangle(int x1, int y1, int x2, int y2);
  bool SetLine(int x1, int y1, int x2, int y2);
  // Line mode: SetLine; rectangle mode: SetRectangle; else false.
  bool SetSelection(int x1, int y1, int x2, int y2);
  bool SetCrosshairPoint(int x, int y);
  // A closed polygon from rows of (x, y): the vertices followed by the
  // marked point (at least two rows).
  bool SetPolygon(const PointList& list);
  // The points of the list (an empty list clears them).
  bool SetMultiplePoints(const PointList& list);
  // Multiple-points mode: SetMultiplePoints; polygon mode: SetPolygon.
  bool SetPointList(const PointList& list);
  // Forgets the selection (corners, list, polygon state) and ends any drag;
  // the mode stays.
  void ClearSelection();

  // --- Taking over the selection of another picture -----------------------------
  // True when every point of the list (the marked point included) lies in a
  // picture of that size.
  bool ListFitsPicture(int width, int height) const;
  // Takes the selection and mode of source: multiple points are added to the
  // points this selection has, every other selection replaces this one; then
  // the result is fitted to this picture (SetPictureSize rules). False, with
  // nothing changed, when the source's list does not fit this picture.
  bool TakeOverSelection(const SelectionModel& source);

  // --- State for painting and the status line ----------------------------------
  const SelectionCorners& Current() const { return current_; }
  const SelectionCorners& Committed() const { return committed_; }
  // Polygon vertices (without the marked point) or the multiple points.
  const std::vector<PixelPoint>& Points() const { return points_; }
  bool PolygonClosed() const { return closed_; }
  // The point of a closed polygon that carries the marker.
  PixelPoint MarkedPoint() const { return marked_; }
  // A rectangle, line or crosshair drag started by a press and not yet
  // released; the rectangle and line follow the pointer from their start
  // press to the next left press.
  bool Dragging() const { return dragging_; }
  bool RectangleFollows() const { return rectangleFollows_; }
  bool LineFollows() const { return lineFollows_; }

 private:
  void RectangleEvent(const MouseInput& in, PixelPoint p);
  void LineEvent(const MouseInput& in, PixelPoint p);
  void CrosshairEvent(const MouseInput& in, PixelPoint p);
  void PolygonEvent(const MouseInput& in, PixelPoint p);
  void PointsEvent(const MouseInput& in, PixelPoint p);
  // The current corners of the newest segment of the points (the previous
  // point to the newest one); none without points.
  void CurrentFromLastPoints();
  bool SetCorners(DrawMode mode, int x1, int y1, int x2, int y2);
  bool SetList(DrawMode mode, const PointList& list);
  SelectionCorners ClipCorners(const SelectionCorners& corners) const;

  int width_ = 0;
  int height_ = 0;
  DrawMode mode_ = DrawMode::None;
  bool doubleClickRepeatsPress_ = false;

  SelectionCorners current_;
  SelectionCorners committed_;
  std::vector<PixelPoint> points_;
  bool closed_ = false;
  PixelPoint marked_;

  bool dragging_ = false;
  bool rectangleFollows_ = false;
  bool lineFollows_ = false;
  // The last left press added a vertex or point (withdrawn by a double
  // click that repeats presses).
  bool lastPressAdded_ = false;
};

// One remembered crosshair position of a data canvas and the value there.
struct CrosshairMark {
  int x = -1;
  int y = -1;
  double value = MaxMarker;
};

// What a canvas shows beside the selection: the text after the picture
// size, the values at the selection point and under the pointer (MaxMarker:
// none), and, on the canvases that keep one, the last three crosshair
// positions (entry 0 the most recent). Filled by the kinds of canvas that
// read values.
struct CanvasReadout {
  std::string modeText;
  double valueAtSelection = MaxMarker;
  double valueUnderPointer = MaxMarker;
  bool hasHistory = false;
  std::array<CrosshairMark, 3> history{};

  // Makes the history entry 0, moving the others down.
  void PushHistory(const CrosshairMark& mark);
  // Entries outside a picture of that size are forgotten.
  void FitHistory(int width, int height);
};

// A snapshot of a canvas's selection state, with which a window keeps its
// selection when it replaces its canvas.
struct CanvasSettings {
  SelectionModel selection;
  CanvasReadout readout;
};
