// The movable vertical markers of the 1D graphs, without a display: the one
// marker of the line graph, the two markers of the histogram and the left,
// centre and right markers (L, C, R) of a profile in the projection window.
//
// Each takes the mouse events of its canvas as sample indices (the pointer
// column already converted for scrolling) and answers the cursor to show and
// whether a marker moved, so that the canvas repaints just the old and the
// new marker column. Every marker stays inside the data: 0 <= index < n
// (all at 0 for no data, where nothing may be read at them).
#pragma once

// What a mouse event was, for the markers.
enum class MarkerMouseAction {
  LeftDown,
  LeftUp,
  RightDown,
  RightUp,
  Motion,  // a move, with or without a button held
  Other,   // entering or leaving the canvas
};

struct MarkerMouse {
  MarkerMouseAction action = MarkerMouseAction::Other;
  int x = 0;  // the sample under the pointer (clamped to the data)
  bool leftDown = false;
  bool rightDown = false;
};

enum class GraphCursor { Unchanged, Arrow, Cross, Resize };

struct MarkerResponse {
  GraphCursor cursor = GraphCursor::Unchanged;
  bool moved = false;
};

// A pointer within this many samples of a marker grabs it.
constexpr int kMarkerGrabDistance = 5;

// The marker of the line graph: in the middle of the data at the start and
// after every rebuild; a left press within 5 samples of it starts a drag, and
// the drag moves it to the pointer until the left button is released.
class LineMarker {
 public:
  explicit LineMarker(int n = 0) { Reset(n); }
  // Back to the middle, (n - 1) / 2.
  void Reset(int n);
  int Position() const { return marker_; }
  int Length() const { return n_; }
  // Places the marker at x, clamped to the data.
  void MoveTo(int x);
  bool Dragging() const { return dragging_; }
  // The mouse was lost while held: the drag ends as a release would end it.
  void EndDrag() { dragging_ = false; }

  MarkerResponse HandleMouse(const MarkerMouse& mouse);

 private:
  int n_ = 0;
  int marker_ = 0;
  bool dragging_ = false;
};

// The two markers of the histogram, bins left and right: at the first and the
// last bin at the start. Dragged with the left button, the left marker stays
// at least 6 bins below the right one and the right one 6 above the left one;
// within 5 bins of both, the left one is grabbed.
class HistogramMarkers {
 public:
  explicit HistogramMarkers(int bins = 0);
  int Left() const { return left_; }
  int Right() const { return right_; }
  int Bins() const { return bins_; }
  bool DraggingLeft() const { return dragLeft_; }
  bool DraggingRight() const { return dragRight_; }
  void EndDrag() { dragLeft_ = dragRight_ = false; }

  // Moves that show the arrow cursor away from the markers.
  MarkerResponse HandleMouse(const MarkerMouse& mouse);

 private:
  int bins_ = 0;
  int left_ = 0;
  int right_ = 0;
  bool dragLeft_ = false;
  bool dragRight_ = false;
};

// The markers L, C and R of a profile of n samples: L = 0, C = (n - 1) / 2,
// R = 2 C at the start, so that an even length leaves the last sample
// outside the marked range. A tomographic projection keeps R - C = C - L on
// every move (symmetric); Abel data may also move one marker alone. Every
// move keeps at least 5 samples between the centre and a moved edge, except
// the shift of all three together, which keeps their distances.
enum class MarkerGrab { None, Left, Centre, Right };

class ProfileMarkers {
 public:
  ProfileMarkers(int n, bool symmetric);

  int Left() const { return left_; }
  int Centre() const { return centre_; }
  int Right() const { return right_; }
  int Length() const { return n_; }
  bool Symmetric() const { return symmetric_; }
  // The kind of the data changed (the markers stay where they are).
  void SetSymmetric(bool symmetric) { symmetric_ = symmetric; }
  MarkerGrab Grabbed() const { return grab_; }
  void EndDrag() { grab_ = MarkerGrab::None; }

  // Typed indices (the fields L, C and R): true when the move was accepted.
  bool TypeLeft(int x);
  bool TypeCentre(int x);
  bool TypeRight(int x);
  // Drags of a grabbed marker to x (clamped to the data). The left button
  // shifts the three markers (centre) or mirrors the other edge about the
  // centre (edges); the right button moves one marker of Abel data alone.
  bool DragCentre(int x, bool rightButton);
  bool DragLeft(int x, bool rightButton);
  bool DragRight(int x, bool rightButton);

  // The data now hold n samples; the markers stay where they are (the
  // moves are then checked against the new length).
  void SetLength(int n) { n_ = n < 0 ? 0 : n; }
  // The data now hold n samples: when a marker lies outside them, the
  // markers start again (L = 0, C = (n - 1) / 2, R = 2 C); true then.
  bool FitToLength(int n);

  // Press, drag, release and hover: the centre wins within 5 samples, then
  // the left edge, then the right one; a press there grabs it, and moving
  // with the button held drags it by the rules above.
  MarkerResponse HandleMouse(const MarkerMouse& mouse);

 private:
  void Start(int n);
  int Clamp(int x) const;

  int n_ = 0;
  bool symmetric_ = true;
  int left_ = 0;
  int centre_ = 0;
  int right_ = 0;
  MarkerGrab grab_ = MarkerGrab::None;
};
