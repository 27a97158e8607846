// The scrollable drawing surface of every picture window. It paints the
// window's bitmap, paints the marks of its one selection over it, lets the
// user draw the selection with the mouse (the state machine is
// SelectionModel), fills the status line, and completes the requests that
// wait for a click on a picture (take over a selection, add the picture to
// a slide show).
//
// Painting copies only the damaged part of the bitmap and paints the marks
// on top; a change of the selection repaints only where marks appeared or
// went away. The mouse is captured only between a press and its release.
//
// The kinds of picture window extend it through virtual hooks: the
// coordinates shown to the user, the values read under the pointer and at
// the selection, the marks painted over the picture, the normal cursor.
#pragma once

#include <wx/scrolwin.h>

#include <optional>
#include <utility>
#include <vector>

#include "documents/SelectionModel.h"
#include "documents/SelectionOverlay.h"

class BitmapFrame;
class BitmapWindow;
class wxBitmap;

// A window that waits for a clicked picture (the slide show).
class PictureCollector {
 public:
  virtual ~PictureCollector() = default;
  // Takes a copy of a clicked picture with the name of its document.
  virtual void AddPicture(const wxBitmap& picture, const char* name) = 0;
  virtual void ShowCollector() = 0;
};
// The collector waiting for a picture, or null.
extern PictureCollector* PendingSlideShowTarget;

// The draw mode chosen in the Edit menu.
DrawMode ProgramDrawMode();

class BitmapCanvas : public wxScrolledCanvas {
 public:
  BitmapCanvas(BitmapFrame* frame, BitmapWindow* owner);
  ~BitmapCanvas() override;

  BitmapWindow* Owner() const { return owner_; }
  // The window is going: the canvas no longer refers to it.
  void DetachOwner() { owner_ = nullptr; }

  // --- The selection ---------------------------------------------------------------
  const SelectionModel& Selection() const { return selection_; }
  CanvasReadout& Readout() { return readout_; }
  const CanvasReadout& Readout() const { return readout_; }

  // Runs a change of the selection (a setter of SelectionModel, say) and
  // repaints where its marks changed; answers what the change answered:
  //   canvas->ChangeSelection([&](SelectionModel& s) { return s.SetLine(...); });
  template <class Change>
  auto ChangeSelection(Change change) {
    std::vector<OverlayShape> before = SelectionOverlay(selection_);
    auto result = change(selection_);
    RepaintMarks(std::move(before));
    return result;
  }
  // --- Reading with a dialog as fallback (picture pixels) -----------------------
  // Two points entered in the point-coordinates dialog, which offers the
  // picture's corners as the user sees them (ordered); the points as
  // entered, not ordered. False on Cancel.
  bool AskRectangle(int* x1, int* y1, int* x2, int* y2);
  // The drawn rectangle; when none is drawn (or it is a single pixel) the
  // answer of AskRectangle. The corners ordered (x1 <= x2, y1 <= y2); false
  // on Cancel.
  bool GetRectangleOrAsk(int* x1, int* y1, int* x2, int* y2);
  // The drawn line with its direction; when none is drawn (or its ends
  // coincide) the answer of AskRectangle. False on Cancel.
  bool GetLineOrAsk(int* x1, int* y1, int* x2, int* y2);
  // The polygon or the multiple points; when there are none, the points the
  // user enters in the multiple-point dialog (empty on Cancel).
  PointList GetSelectedPoints();

  // Crosshair mode on a canvas that keeps a history: the points of the
  // three entries, newest first; true. Otherwise all -1 and false.
  bool GetCrosshairHistoryPoints(int* x0, int* y0, int* x1, int* y1, int* x2, int* y2) const;
  virtual void ClearSelection();
  // Takes the draw mode of the Edit menu when it differs from the
  // window's (the old selection is cleared).
  virtual void ApplyDrawMode();
  // The picture changed size: the selection is fitted to it and the scroll
  // range follows.
  void PictureSizeChanged();

  // A snapshot of the selection state, and its restoration (fitted to this
  // picture).
  void GetCanvasSettings(CanvasSettings& settings) const;
  void SetCanvasSettings(const CanvasSettings& settings);

  // --- Coordinates shown to the user (identities here) --------------------------
  virtual void ToUserCoordinates(int* x, int* y) const;
  virtual void FromUserCoordinates(int* x, int* y) const;
  virtual void RectToUserCoordinates(int* x1, int* y1, int* x2, int* y2) const;
  virtual void RectFromUserCoordinates(int* x1, int* y1, int* x2, int* y2) const;
  // A point of the crosshair history as the user sees it (the history
  // holds picture pixels here; a zoom keeps its source's pixels there).
  virtual void HistoryToUserCoordinates(int* x, int* y) const { ToUserCoordinates(x, y); }

  // --- Status line and painting -------------------------------------------------------
  // Fields 1 (the selection), 2 (picture size and mode text) and, for a
  // pointer on the picture, 3 (the pointer's pixel and its value). Without
  // a pointer (a command changed a mode) field 3 is left as it was.
  virtual void UpdateStatusLine(std::optional<PixelPoint> pointer);
  // Paints the marks over the picture, in picture pixels: the selection's
  // here; kinds with marks of their own add them.
  virtual void DrawMarks(wxDC& dc) const;
  // A copy of the bitmap with the marks painted into it (what Copy puts on
  // the clipboard); not OK without a bitmap.
  wxBitmap ComposedPicture() const;
  // Repaints the rectangle (picture pixels) from the bitmap and the marks.
  void RefreshPictureArea(const PixelSpan& area);

  // Lets the mouse go when this canvas holds it.
  void ReleasePressCapture();

  // Lines that a dialog previews over the picture, and the line through
  // their centres (painted over the marks, never into the bitmap); empty
  // lists clear them.
  void SetPreviewLines(std::vector<OverlayShape> lines, std::vector<OverlayShape> centreLine);

 protected:
  // Every mouse event of the canvas. Kinds do their own work first and
  // then call this.
  virtual void HandleMouseEvent(wxMouseEvent& event);
  // After the selection took an event: kinds that read values fill the
  // readout for the pointer pixel (always inside the picture) here.
  virtual void UpdateReadout(PixelPoint pointer);
  // The cursor while no request waits for a click.
  virtual const wxCursor& NormalCursor() const;


 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void UpdateCapture(const wxMouseEvent& event);
  // The requests that wait for a click; true when the event was used up.
  bool HandlePendingRequests(const wxMouseEvent& event, PixelPoint pointer);
  void AddToSlideShow();
  void GiveSelectionTo(BitmapWindow* target);
  void ShowCursor(const wxCursor& cursor);
  void RepaintMarks(std::vector<OverlayShape> before);

  BitmapWindow* owner_;
  BitmapFrame* frame_;
  std::vector<OverlayShape> previewLines_;
  std::vector<OverlayShape> previewCentre_;
  SelectionModel selection_;
  CanvasReadout readout_;
  PixelPoint lastPointer_;
  const wxCursor* shownCursor_ = nullptr;
};
