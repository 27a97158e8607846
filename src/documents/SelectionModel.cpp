/*
 * Runs the canvas selection state machine: HandleMouse clamps each event onto the picture, hands
 * it to the handler of the current draw mode, which edits the current corners and the point list,
 * and copies current into committed on each left release. The readers report only committed
 * corners, or the point list with the marked point appended to a closed polygon, and answer -1 in
 * other modes. The setters check mode and bounds before clearing and replacing the selection.
 * SetPictureSize refits every part to a new size, and TakeOverSelection copies or merges another
 * model's selection and then refits it through SetPictureSize. CanvasReadout keeps a three-entry
 * crosshair history.
 */
#include "documents/SelectionModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest power of two not above n (n >= 1).
int PowerOfTwoBelow(int n) {
  // Comparing with n / 2 instead of doubling first keeps p from overflowing; n = 10 gives 1, 2, 4,
  // 8 and stops because 16 would exceed it.
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// The end of a side with a power-of-two length from the anchor a towards
// a + d. A pointer level with the anchor keeps the anchor's own row or
// column, so the rectangle never leaves the picture.
int PowerOfTwoEnd(int a, int d) {
  // Anchor 5 and d = 10 give 5 + 8 - 1 = 12, a side of 8 pixels; since the pointer is clamped, |d|
  // never exceeds the distance to the edge, so the end stays inside.
  if (d > 0) return a + PowerOfTwoBelow(d) - 1;
  if (d < 0) return a - PowerOfTwoBelow(-d) + 1;
  return a;
}

// Only a left press counts; right presses are handled separately by the polygon and points
// handlers.
bool IsPress(const MouseInput& in) { return in.action == MouseAction::LeftDown; }

}  // namespace

PixelPoint SelectionModel::ClampToPicture(int x, int y) const {
  // std::clamp needs its upper bound at least as large as 0, so an empty picture answers the
  // default (-1, -1) before any clamping.
  if (width_ <= 0 || height_ <= 0) return PixelPoint{};
  return PixelPoint{std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
}

bool SelectionModel::ApplyDrawMode(DrawMode global) {
  if (mode_ == global) return false;
  ClearSelection();
  mode_ = global;
  return true;
}

void SelectionModel::ClearSelection() {
  current_ = SelectionCorners{};
  committed_ = SelectionCorners{};
  points_.clear();
  closed_ = false;
  // A shape that still followed the pointer would start again from -1.
  dragging_ = rectangleFollows_ = lineFollows_ = false;
  lastPressAdded_ = false;
}

bool SelectionModel::HandleMouse(const MouseInput& in, PixelPoint* pointer) {
  if (width_ <= 0 || height_ <= 0) return false;
  const PixelPoint p = ClampToPicture(in.x, in.y);
  if (pointer) *pointer = p;
  // Read before the reset below, so a double click still sees whether the press just before it
  // added a vertex or point.
  const bool wasAddingPress = lastPressAdded_;
  // Each press starts with the flag off and only a handler that adds something sets it again, so
  // it always describes the latest press.
  if (in.action == MouseAction::LeftDown || in.action == MouseAction::RightDown) lastPressAdded_ = false;
  switch (mode_) {
    case DrawMode::Rectangle:
      RectangleEvent(in, p);
      break;
    case DrawMode::Line:
      LineEvent(in, p);
      break;
    case DrawMode::Crosshair:
      CrosshairEvent(in, p);
      break;
    case DrawMode::Polygon:
    case DrawMode::MultiplePoints:
      // The withdrawal runs before the polygon handler, which then closes over the list without
      // the repeated press and takes the first press's position as the mark.
      if (in.action == MouseAction::LeftDoubleClick && doubleClickRepeatsPress_ && wasAddingPress &&
          !points_.empty() && !closed_) {
        // The second press of this double click added a vertex or point.
        points_.pop_back();
        lastPressAdded_ = false;
        if (mode_ == DrawMode::MultiplePoints) CurrentFromLastPoints();
      }
      if (mode_ == DrawMode::Polygon)
        PolygonEvent(in, p);
      else
        PointsEvent(in, p);
      break;
    case DrawMode::None:
      break;
  }
  // A double click never counts as an adding press, so a second double click cannot withdraw
  // another point.
  if (in.action == MouseAction::LeftDoubleClick) lastPressAdded_ = false;
  // Every left release commits the current corners; a rectangle or line keeps following the
  // pointer afterwards, but readers see only what the latest release fixed.
  if (in.action == MouseAction::LeftUp) {
    dragging_ = false;
    committed_ = current_;
  }
  return true;
}

void SelectionModel::RectangleEvent(const MouseInput& in, PixelPoint p) {
  SelectionCorners& c = current_;
  // Control is tested before the press, so a press with control held keeps reshaping the square
  // instead of fixing the rectangle.
  if (rectangleFollows_ && in.control) {
    // A square from the anchor towards the pointer, as large as the pointer
    // asks and the picture allows.
    const int dx = p.x - c.x1;
    const int dy = p.y - c.y1;
    // Anchor (10, 10) in a 100 x 50 picture with the pointer at (40, 20): d = 30, right 89 and
    // down 39 allow it, so the far corner is (40, 40).
    int d = std::max(std::abs(dx), std::abs(dy));
    const int right = width_ - 1 - c.x1;
    const int down = height_ - 1 - c.y1;
    if (dx > 0 && dy > 0) {
      d = std::min({d, right, down});
      c.x2 = c.x1 + d;
      c.y2 = c.y1 + d;
    } else if (dx < 0 && dy < 0) {
      d = std::min({d, c.x1, c.y1});
      c.x2 = c.x1 - d;
      c.y2 = c.y1 - d;
    } else if (dx > 0) {
      // dx > 0 with dy not positive extends up and to the right, limited by the distance to the
      // top.
      d = std::min({d, right, c.y1});
      c.x2 = c.x1 + d;
      c.y2 = c.y1 - d;
    } else {
      // Every remaining case, a zero dx with any dy included, extends down and to the left.
      d = std::min({d, c.x1, down});
      c.x2 = c.x1 - d;
      c.y2 = c.y1 + d;
    }
  } else if (rectangleFollows_ && IsPress(in)) {
    rectangleFollows_ = false;  // this press fixes the rectangle
  } else if (rectangleFollows_ && in.shift) {
    // Anchor (3, 3) with the pointer at (14, 8) gives d = 11 and 5, sides 8 and 4, so the far
    // corner is (10, 6).
    c.x2 = PowerOfTwoEnd(c.x1, p.x - c.x1);
    c.y2 = PowerOfTwoEnd(c.y1, p.y - c.y1);
  } else if (rectangleFollows_) {
    c.x2 = p.x;
    c.y2 = p.y;
  } else if (IsPress(in)) {
    // The press puts both corners on the pointer; motions then move only the far corner until the
    // next left press.
    dragging_ = true;
    c = SelectionCorners{p.x, p.y, p.x, p.y};
    rectangleFollows_ = true;
  }
}

void SelectionModel::LineEvent(const MouseInput& in, PixelPoint p) {
  SelectionCorners& c = current_;
  // Unlike the rectangle, the press is tested before control, so a press always fixes the line,
  // control held or not.
  if (lineFollows_ && IsPress(in)) {
    lineFollows_ = false;
  } else if (lineFollows_ && in.control) {
    // Horizontal or vertical, whichever the pointer is nearer to.
    if (std::abs(p.y - c.y1) < std::abs(p.x - c.x1)) {
      // Equal horizontal and vertical distances take the vertical branch; anchor (10, 10) and
      // pointer (15, 13) give the horizontal end (15, 10).
      c.x2 = p.x;
      c.y2 = c.y1;
    } else {
      c.x2 = c.x1;
      c.y2 = p.y;
    }
  } else if (lineFollows_) {
    c.x2 = p.x;
    c.y2 = p.y;
  } else if (IsPress(in)) {
    dragging_ = true;
    c = SelectionCorners{p.x, p.y, p.x, p.y};
    lineFollows_ = true;
  }
}

void SelectionModel::CrosshairEvent(const MouseInput& in, PixelPoint p) {
  // Only motions with a button held move the point; the left release in HandleMouse ends the drag
  // and commits it.
  if (dragging_ && in.action == MouseAction::Motion && in.buttonHeld) {
    current_.x2 = p.x;
    current_.y2 = p.y;
  } else if (!dragging_ && IsPress(in)) {
    dragging_ = true;
    current_ = SelectionCorners{p.x, p.y, p.x, p.y};
  }
}

void SelectionModel::PolygonEvent(const MouseInput& in, PixelPoint p) {
  // n counts the vertices before this event; the branches below change the list.
  const std::size_t n = points_.size();
  // Control with a press on a closed polygon moves only the mark; the vertices stay.
  if (IsPress(in) && closed_ && in.control) {
    marked_ = p;  // moves the mark of the closed polygon
    current_ = SelectionCorners{p.x, p.y, p.x, p.y};
  } else if (IsPress(in) && closed_) {
    points_.assign(1, p);  // a new polygon
    closed_ = false;
    current_ = SelectionCorners{p.x, p.y, p.x, p.y};
  } else if (IsPress(in)) {
    // The new edge from the last vertex (none for the first vertex).
    const PixelPoint from = n == 0 ? p : points_.back();
    current_ = SelectionCorners{from.x, from.y, p.x, p.y};
    points_.push_back(p);
    // Marks the press as adding, so a repeating double click can withdraw this vertex.
    lastPressAdded_ = true;
  } else if (in.action == MouseAction::Motion && !closed_ && n >= 1) {
    // The rubber band from the last vertex to the pointer.
    current_ = SelectionCorners{points_.back().x, points_.back().y, p.x, p.y};
  } else if (in.action == MouseAction::LeftDoubleClick) {
    // The position of the double click was added by its first press and
    // becomes the mark; the polygon closes over the vertices before it.
    if (!closed_ && n >= 4) {
      // n >= 4 means at least three vertices remain after the last one becomes the mark; the
      // corners then hold the closing edge from the last vertex to the first.
      marked_ = points_.back();
      points_.pop_back();
      closed_ = true;
      current_ = SelectionCorners{points_.back().x, points_.back().y, points_.front().x,
                                  points_.front().y};
    }
  } else if (in.action == MouseAction::RightDown && !closed_ && n >= 2) {
    // n >= 2 keeps at least one vertex, from which the rubber band is redrawn to the pointer.
    points_.pop_back();  // removes the last vertex
    current_ = SelectionCorners{points_.back().x, points_.back().y, p.x, p.y};
  }
}

void SelectionModel::PointsEvent(const MouseInput& in, PixelPoint p) {
  // With points present, a control press restarts the list at the pointer and a shift press
  // empties it; with an empty list both simply add a point.
  if (!points_.empty() && IsPress(in) && in.control) {
    points_.assign(1, p);  // starts again from this point
  } else if (!points_.empty() && IsPress(in) && in.shift) {
    points_.clear();
  } else if (IsPress(in)) {
    points_.push_back(p);
    lastPressAdded_ = true;
  } else if (in.action == MouseAction::RightDown && points_.size() >= 2) {
    points_.pop_back();  // the only point is never removed this way
  } else {
    // Motions, releases and double clicks leave the current segment untouched.
    return;
  }
  CurrentFromLastPoints();
}

void SelectionModel::CurrentFromLastPoints() {
  if (points_.empty()) {
    current_ = SelectionCorners{};
    return;
  }
  const PixelPoint last = points_.back();
  // A single point gives a zero-length segment on itself.
  const PixelPoint before = points_.size() >= 2 ? points_[points_.size() - 2] : last;
  current_ = SelectionCorners{before.x, before.y, last.x, last.y};
}

// --- Reading -----------------------------------------------------------------

bool SelectionModel::GetSelectedRectangle(int* x1, int* y1, int* x2, int* y2) const {
  if (mode_ != DrawMode::Rectangle) {
    *x1 = *y1 = *x2 = *y2 = -1;
    return false;
  }
  // A drag may run in any direction; committed (30, 5)-(10, 20) is reported as (10, 5)-(30, 20),
  // and an unset -1 selection stays -1.
  const SelectionCorners& c = committed_;
  *x1 = std::min(c.x1, c.x2);
  *y1 = std::min(c.y1, c.y2);
  *x2 = std::max(c.x1, c.x2);
  *y2 = std::max(c.y1, c.y2);
  return true;
}

bool SelectionModel::GetSelectedLine(int* x1, int* y1, int* x2, int* y2) const {
  // The ends are reported in drawing order, so the line keeps its direction.
  if (mode_ != DrawMode::Line) {
    *x1 = *y1 = *x2 = *y2 = -1;
    return false;
  }
  *x1 = committed_.x1;
  *y1 = committed_.y1;
  *x2 = committed_.x2;
  *y2 = committed_.y2;
  return true;
}

// A crosshair lives in x2, y2 alone; x1, y1 are not read.
bool SelectionModel::GetCrosshairPoint(int* x, int* y) const {
  if (mode_ != DrawMode::Crosshair) {
    *x = *y = -1;
    return false;
  }
  *x = committed_.x2;
  *y = committed_.y2;
  return true;
}

PointList SelectionModel::GetPointList() const {
  PointList list;
  if (mode_ != DrawMode::Polygon && mode_ != DrawMode::MultiplePoints) return list;
  // A closed polygon gets one extra row for its mark: five vertices give six rows.
  const int rows = static_cast<int>(points_.size()) + (closed_ ? 1 : 0);
  // When the allocation fails, the list is returned as Allocate left it.
  if (rows == 0 || !list.Allocate(2, rows, false).IsOk()) return list;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    list[static_cast<int>(i)][0] = points_[i].x;
    list[static_cast<int>(i)][1] = points_[i].y;
  }
  if (closed_) {
    list[rows - 1][0] = marked_.x;
    list[rows - 1][1] = marked_.y;
  }
  return list;
}

bool SelectionModel::HasSelectedRectangle() const {
  int x1, y1, x2, y2;
  GetSelectedRectangle(&x1, &y1, &x2, &y2);
  // A single pixel, (4, 4)-(4, 4), does not count as a selected rectangle.
  return x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0 && (x1 != x2 || y1 != y2);
}

bool SelectionModel::HasSelectedLine() const {
  int x1, y1, x2, y2;
  GetSelectedLine(&x1, &y1, &x2, &y2);
  return x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0 && (x1 != x2 || y1 != y2);
}

bool SelectionModel::HasCrosshairPoint() const {
  int x, y;
  GetCrosshairPoint(&x, &y);
  return x >= 0 && y >= 0;
}

// --- Setting -------------------------------------------------------------------

bool SelectionModel::SetCorners(DrawMode mode, int x1, int y1, int x2, int y2) {
  // Both corners are checked before anything changes; clearing also ends any following drag, so
  // the next motion cannot overwrite the set corners.
  if (mode_ != mode || !ContainsPixel(x1, y1) || !ContainsPixel(x2, y2)) return false;
  ClearSelection();
  current_ = SelectionCorners{x1, y1, x2, y2};
  committed_ = current_;
  return true;
}

bool SelectionModel::SetRectangle(int x1, int y1, int x2, int y2) {
  return SetCorners(DrawMode::Rectangle, x1, y1, x2, y2);
}

bool SelectionModel::SetLine(int x1, int y1, int x2, int y2) {
  return SetCorners(DrawMode::Line, x1, y1, x2, y2);
}

bool SelectionModel::SetSelection(int x1, int y1, int x2, int y2) {
  if (mode_ == DrawMode::Line) return SetLine(x1, y1, x2, y2);
  if (mode_ == DrawMode::Rectangle) return SetRectangle(x1, y1, x2, y2);
  return false;
}

bool SelectionModel::SetCrosshairPoint(int x, int y) {
  if (mode_ != DrawMode::Crosshair || !ContainsPixel(x, y)) return false;
  ClearSelection();
  // Only x2, y2 are set; x1, y1 stay -1 from the clearing, as in a crosshair drawn with the mouse.
  current_.x2 = committed_.x2 = x;
  current_.y2 = committed_.y2 = y;
  return true;
}

bool SelectionModel::SetList(DrawMode mode, const PointList& list) {
  if (mode_ != mode) return false;
  // A list that is not valid counts as empty, which clears multiple points and is refused for a
  // polygon.
  const int rows = list.IsOk() ? list.Height() : 0;
  if (rows > 0 && list.Width() != 2) return false;
  // A polygon needs at least one vertex plus its mark.
  if (mode == DrawMode::Polygon && rows < 2) return false;
  std::vector<PixelPoint> read;
  read.reserve(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const PixelPoint p{list[i][0], list[i][1]};
    // Points are collected in a local copy, so a point outside the picture refuses the list with
    // the selection untouched.
    if (!ContainsPixel(p.x, p.y)) return false;
    read.push_back(p);
  }
  ClearSelection();
  if (mode == DrawMode::Polygon) {
    // The last row becomes the mark, the same layout GetPointList writes, so a list read out can
    // be set back unchanged.
    marked_ = read.back();
    read.pop_back();
    closed_ = true;
    points_ = std::move(read);
    current_ = SelectionCorners{points_.back().x, points_.back().y, points_.front().x,
                                points_.front().y};
  } else {
    points_ = std::move(read);
    marked_ = PixelPoint{};
    CurrentFromLastPoints();
  }
  return true;
}

bool SelectionModel::SetPolygon(const PointList& list) { return SetList(DrawMode::Polygon, list); }

bool SelectionModel::SetMultiplePoints(const PointList& list) {
  return SetList(DrawMode::MultiplePoints, list);
}

bool SelectionModel::SetPointList(const PointList& list) {
  if (mode_ == DrawMode::MultiplePoints) return SetMultiplePoints(list);
  if (mode_ == DrawMode::Polygon) return SetPolygon(list);
  return false;
}

// --- Picture size and taking over ----------------------------------------------

SelectionCorners SelectionModel::ClipCorners(const SelectionCorners& c) const {
  // A crosshair is its point (x2, y2) alone.
  if (mode_ == DrawMode::Crosshair) return ContainsPixel(c.x2, c.y2) ? c : SelectionCorners{};
  // The crosshair test above comes first because a crosshair keeps x1, y1 at -1 and would fail
  // IsSet.
  if (!c.IsSet()) return SelectionCorners{};
  switch (mode_) {
    // In a 50 x 40 picture, (80, 10)-(10, 30) becomes (49, 10)-(10, 30).
    case DrawMode::Rectangle: {
      // Corners are never negative, so only the far sides can lie outside.
      if (std::min(c.x1, c.x2) >= width_ || std::min(c.y1, c.y2) >= height_)
        return SelectionCorners{};
      // Clipping keeps the drag direction: each corner moves onto the picture.
      return SelectionCorners{std::min(c.x1, width_ - 1), std::min(c.y1, height_ - 1),
                              std::min(c.x2, width_ - 1), std::min(c.y2, height_ - 1)};
    }
    case DrawMode::Line:
      // A line is not clipped: one end outside clears it whole.
      return ContainsPixel(c.x1, c.y1) && ContainsPixel(c.x2, c.y2) ? c : SelectionCorners{};
    case DrawMode::Crosshair:
    case DrawMode::Polygon:
    case DrawMode::MultiplePoints:
      // Segments of a list: both ends lie on list points (checked there).
      return ContainsPixel(c.x1, c.y1) && ContainsPixel(c.x2, c.y2) ? c : SelectionCorners{};
    case DrawMode::None:
      break;
  }
  return SelectionCorners{};
}

void SelectionModel::SetPictureSize(int width, int height) {
  // Negative sizes become 0, which leaves no pixel inside, so every shape is cleared below.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bool changed = false;
  if (mode_ == DrawMode::Polygon) {
    // A polygon is kept or cleared whole, its mark included when it is closed.
    bool inside = !closed_ || ContainsPixel(marked_.x, marked_.y);
    for (const PixelPoint& p : points_) inside = inside && ContainsPixel(p.x, p.y);
    if (!inside) {
      points_.clear();
      closed_ = false;
      current_ = committed_ = SelectionCorners{};
      changed = true;
    }
  } else if (mode_ == DrawMode::MultiplePoints) {
    const std::size_t before = points_.size();
    // Removing in place keeps the remaining points in their order.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const PixelPoint& p) { return !ContainsPixel(p.x, p.y); }),
                  points_.end());
    if (points_.size() != before) {
      CurrentFromLastPoints();
      // Committed follows current here, so the readers and the painted segment agree on the
      // shortened list.
      committed_ = current_;
      changed = true;
    }
  } else if (mode_ == DrawMode::None) {
    // Mode None holds no shape, so anything left over is cleared and reported as a change.
    changed = !points_.empty() || current_.IsSet() || committed_.IsSet();
    ClearSelection();
  }
  // The clipped values are compared with the old ones to tell whether anything moved.
  const SelectionCorners current = ClipCorners(current_);
  const SelectionCorners committed = ClipCorners(committed_);
  changed = changed || current != current_ || committed != committed_;
  current_ = current;
  committed_ = committed;
  // A drag or following shape ends when its corners moved or vanished, so the next motion cannot
  // continue from a corner that is no longer there.
  if (changed) dragging_ = rectangleFollows_ = lineFollows_ = lastPressAdded_ = false;
}

bool SelectionModel::ListFitsPicture(int width, int height) const {
  // Only the upper bounds are tested, since stored points are picture pixels and never negative;
  // an empty, open list always fits.
  auto fits = [&](const PixelPoint& p) { return p.x < width && p.y < height; };
  if (closed_ && !fits(marked_)) return false;
  return std::all_of(points_.begin(), points_.end(), fits);
}

bool SelectionModel::TakeOverSelection(const SelectionModel& source) {
  if (!source.ListFitsPicture(width_, height_)) return false;
  if (source.mode_ == DrawMode::MultiplePoints && mode_ == DrawMode::MultiplePoints) {
    // This model's own points come first, then the source's; the current and committed corners end
    // on the last merged segment.
    std::vector<PixelPoint> merged = points_;
    merged.insert(merged.end(), source.points_.begin(), source.points_.end());
    ClearSelection();
    points_ = std::move(merged);
    CurrentFromLastPoints();
    committed_ = current_;
  } else {
    ClearSelection();
    current_ = source.current_;
    committed_ = source.committed_;
    points_ = source.points_;
    closed_ = source.closed_;
    marked_ = source.marked_;
  }
  // The mode is taken before refitting, so the clipping follows the source's mode rules.
  mode_ = source.mode_;
  // The list fits already, so this mainly clips a rectangle or clears a line or crosshair that
  // lies outside this picture.
  SetPictureSize(width_, height_);
  return true;
}

// --- Readout -------------------------------------------------------------------

void CanvasReadout::PushHistory(const CrosshairMark& mark) {
  // Copying from the end down overwrites nothing before it is moved; the oldest entry is dropped.
  history[2] = history[1];
  history[1] = history[0];
  history[0] = mark;
}

void CanvasReadout::FitHistory(int width, int height) {
  // An unset entry at -1 never lies outside, so only real positions beyond the picture are reset.
  for (CrosshairMark& mark : history)
    if (mark.x >= width || mark.y >= height) mark = CrosshairMark{};
}
