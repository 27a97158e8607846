/*
 * Turns mouse events on a graph into marker positions and a cursor: one marker on a line graph, a
 * left and a right bound on a histogram, and left, centre and right markers on a profile. Each
 * class keeps sample or bin indices and a grab state that a press near a marker sets and a release
 * clears. HandleMouse clamps the pointer to the data, moves the grabbed marker while a button is
 * held, and otherwise reports the cursor for what lies under it. The profile's typed and dragged
 * moves either apply fully or return false with nothing changed.
 */
#include "documents/GraphMarkers.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsRelease(const MarkerMouse& m) {
  return m.action == MarkerMouseAction::LeftUp || m.action == MarkerMouseAction::RightUp;
}

// A move with a button held.
bool IsDrag(const MarkerMouse& m) {
  return m.action == MarkerMouseAction::Motion && (m.leftDown || m.rightDown);
}

// Only a pointer strictly closer than kMarkerGrabDistance columns counts as on the marker.
bool Near(int x, int marker) { return std::abs(x - marker) < kMarkerGrabDistance; }

int ClampToData(int x, int n) { return n < 1 ? 0 : std::clamp(x, 0, n - 1); }

}  // namespace

// --- The line graph's marker ---------------------------------------------------------

void LineMarker::Reset(int n) {
  n_ = std::max(n, 0);
  // The marker starts in the middle: 256 samples give 255 / 2 = 127.
  marker_ = n_ > 0 ? (n_ - 1) / 2 : 0;
  dragging_ = false;
}

void LineMarker::MoveTo(int x) { marker_ = ClampToData(x, n_); }

MarkerResponse LineMarker::HandleMouse(const MarkerMouse& mouse) {
  MarkerResponse response;
  if (n_ < 1) return response;
  const int x = ClampToData(mouse.x, n_);
  // A left release ends the drag first, so the release itself never moves the marker.
  if (mouse.action == MarkerMouseAction::LeftUp) dragging_ = false;
  if (dragging_) {
    // While dragging, only a move with a button held to a new column moves the marker.
    if (IsDrag(mouse) && x != marker_) {
      marker_ = x;
      response.moved = true;
    }
    return response;
  }
  if (Near(x, marker_)) {
    response.cursor = GraphCursor::Resize;
    // Only a left press near the marker starts a drag; a release there does not.
    if (mouse.leftDown && !IsRelease(mouse)) dragging_ = true;
  } else {
    response.cursor = GraphCursor::Cross;
  }
  return response;
}

// --- The histogram's markers ------------------------------------------------------------

HistogramMarkers::HistogramMarkers(int bins) : bins_(std::max(bins, 0)) {
  left_ = 0;
  right_ = bins_ > 0 ? bins_ - 1 : 0;
}

MarkerResponse HistogramMarkers::HandleMouse(const MarkerMouse& mouse) {
  MarkerResponse response;
  if (bins_ < 1) return response;
  const int x = ClampToData(mouse.x, bins_);
  if (mouse.action == MarkerMouseAction::LeftUp) dragLeft_ = dragRight_ = false;
  const bool leftDrag = mouse.action == MarkerMouseAction::Motion && mouse.leftDown;
  // The left bound moves only while it stays more than kMarkerGrabDistance columns left of the
  // right one; a refused move falls through to the hover test below.
  if (dragLeft_ && leftDrag && x != left_ && x < right_ - kMarkerGrabDistance) {
    left_ = x;
    response.moved = true;
    return response;
  }
  if (dragRight_ && leftDrag && x != right_ && x > left_ + kMarkerGrabDistance) {
    right_ = x;
    response.moved = true;
    return response;
  }
  const bool press = mouse.leftDown && mouse.action != MarkerMouseAction::LeftUp;
  // The left bound is tested first, so when both bounds are near the pointer the left one is
  // grabbed.
  if (Near(x, left_)) {
    response.cursor = GraphCursor::Resize;
    if (press) dragLeft_ = true, dragRight_ = false;
  } else if (Near(x, right_)) {
    response.cursor = GraphCursor::Resize;
    if (press) dragRight_ = true, dragLeft_ = false;
  } else {
    response.cursor = GraphCursor::Arrow;
    // A pointer away from both bounds drops the grab, so a drag ends once the pointer runs ahead
    // of a refused move.
    dragLeft_ = dragRight_ = false;
  }
  return response;
}

// --- The markers of a profile ---------------------------------------------------------------

ProfileMarkers::ProfileMarkers(int n, bool symmetric) : symmetric_(symmetric) { Start(n); }

void ProfileMarkers::Start(int n) {
  n_ = std::max(n, 0);
  left_ = 0;
  // 101 samples give centre 50 and right 100; 100 samples give centre 49 and right 98.
  centre_ = n_ > 0 ? (n_ - 1) / 2 : 0;
  right_ = 2 * centre_;
  grab_ = MarkerGrab::None;
}

int ProfileMarkers::Clamp(int x) const { return ClampToData(x, n_); }

bool ProfileMarkers::FitToLength(int n) {
  n_ = std::max(n, 0);
  // Markers that still fit the new length are kept; otherwise all restart, and true says they
  // moved.
  if (n_ > 0 && left_ >= 0 && right_ < n_) return false;
  Start(n_);
  return true;
}

// Typed values may be any integer: the rules are evaluated in 64 bits.
bool ProfileMarkers::TypeLeft(int typed) {
  // 64 bits keep r + (l - x) from overflowing for typed values near the int limits.
  const long long x = typed, l = left_, c = centre_, r = right_, n = n_;
  if (x < 0 || x > c - kMarkerGrabDistance) return false;
  if (symmetric_) {
    // Symmetric: the right marker moves out by as much as the left moves in; l 10, r 90 and a
    // typed 5 give r 95. This is refused past the last sample.
    if (r + (l - x) >= n) return false;
    right_ = static_cast<int>(r + (l - x));
  }
  left_ = static_cast<int>(x);
  return true;
}

bool ProfileMarkers::TypeRight(int typed) {
  const long long x = typed, l = left_, c = centre_, r = right_, n = n_;
  if (x >= n || x < c + kMarkerGrabDistance) return false;
  if (symmetric_) {
    if (l - (x - r) < 0) return false;
    left_ = static_cast<int>(l - (x - r));
  }
  right_ = static_cast<int>(x);
  return true;
}

bool ProfileMarkers::TypeCentre(int typed) {
  const long long x = typed, l = left_, c = centre_, r = right_, n = n_;
  if (symmetric_) {
    // Symmetric: all three markers shift by c - x; l 10, c 50, r 90 and a typed 40 give 0, 40, 80.
    const long long d = c - x;
    if (l - d < 0 || r - d >= n) return false;
    left_ = static_cast<int>(l - d);
    right_ = static_cast<int>(r - d);
    centre_ = static_cast<int>(x);
    return true;
  }
  // Otherwise the centre may move only between the markers, at least the grab distance from each.
  if (x < l + kMarkerGrabDistance || x > r - kMarkerGrabDistance) return false;
  centre_ = static_cast<int>(x);
  return true;
}

bool ProfileMarkers::DragCentre(int to, bool rightButton) {
  const int x = Clamp(to);
  if (rightButton) {
    if (symmetric_ || x <= left_ + kMarkerGrabDistance || x >= right_ - kMarkerGrabDistance)
      return false;
    centre_ = x;
    return true;
  }
  // The left button shifts all three markers by the drag, refused if either end would leave the
  // data.
  const int d = centre_ - x;
  if (left_ - d < 0 || right_ - d >= n_) return false;
  left_ -= d;
  right_ -= d;
  centre_ = x;
  return true;
}

bool ProfileMarkers::DragLeft(int to, bool rightButton) {
  const int x = Clamp(to);
  if (rightButton) {
    if (symmetric_ || x >= centre_ - kMarkerGrabDistance) return false;
    left_ = x;
    return true;
  }
  // Left button: the right marker mirrors about the centre at 2 * centre - x; centre 50 and x 20
  // give right 80.
  if (2 * centre_ - x >= n_ || x > centre_ - kMarkerGrabDistance) return false;
  left_ = x;
  right_ = 2 * centre_ - x;
  return true;
}

bool ProfileMarkers::DragRight(int to, bool rightButton) {
  const int x = Clamp(to);
  if (rightButton) {
    if (symmetric_ || x <= centre_ + kMarkerGrabDistance) return false;
    right_ = x;
    return true;
  }
  if (2 * centre_ - x < 0 || x < centre_ + kMarkerGrabDistance) return false;
  right_ = x;
  left_ = 2 * centre_ - x;
  return true;
}

MarkerResponse ProfileMarkers::HandleMouse(const MarkerMouse& mouse) {
  MarkerResponse response;
  if (n_ < 1) return response;
  const int x = Clamp(mouse.x);
  if (IsRelease(mouse)) {
    grab_ = MarkerGrab::None;
    return response;
  }
  if (grab_ != MarkerGrab::None && IsDrag(mouse)) {
    // The right button's one-marker moves are tried first; a projection has
    // none, so there only the left button drags.
    const bool right = mouse.rightDown && !symmetric_;
    // On a symmetric profile a right-button drag does not count as right, and without the left
    // button it falls through to the hover test.
    if (right || mouse.leftDown) {
      switch (grab_) {
        case MarkerGrab::Centre:
          response.moved = DragCentre(x, right);
          break;
        case MarkerGrab::Left:
          response.moved = DragLeft(x, right);
          break;
        case MarkerGrab::Right:
          response.moved = DragRight(x, right);
          break;
        case MarkerGrab::None:
          break;
      }
      return response;
    }
  }
  const bool buttonDown = mouse.leftDown || mouse.rightDown;
  MarkerGrab near = MarkerGrab::None;
  // The centre is tested first, so when two markers are near the centre wins; it shows the cross,
  // the ends show the resize cursor.
  if (Near(x, centre_)) {
    near = MarkerGrab::Centre;
    response.cursor = GraphCursor::Cross;
  } else if (Near(x, left_)) {
    near = MarkerGrab::Left;
    response.cursor = GraphCursor::Resize;
  } else if (Near(x, right_)) {
    near = MarkerGrab::Right;
    response.cursor = GraphCursor::Resize;
  } else {
    response.cursor = GraphCursor::Arrow;
    grab_ = MarkerGrab::None;
    return response;
  }
  // A press, or a drag not handled above, grabs the marker under the pointer; a plain move only
  // sets the cursor.
  if (buttonDown) grab_ = near;
  return response;
}
