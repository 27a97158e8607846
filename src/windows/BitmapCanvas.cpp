/*
 * Shows the owner window's bitmap in a scrolled canvas and draws the selection marks and previewed
 * lines on top of it. Each mouse event first updates the mouse capture. It then goes to any
 * pending request shared between windows, which are the slide show and taking over another
 * window's selection. Otherwise it reaches the SelectionModel through ChangeSelection, after which
 * the pointer readout and the status line are refreshed. The selection model and the crosshair
 * history are sized from the owner's picture, so PictureSizeChanged has to follow every change of
 * that size. The user coordinate conversions leave pixel coordinates unchanged here.
 */
#include "windows/BitmapCanvas.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

#include "wxkit/Shell.h"
#include "wxkit/SharedObjects.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PointDialogs.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"
#include "documents/StatusTexts.h"

// While this is non-null, the mouse events of every canvas serve the slide show: a left press adds
// that canvas's picture, and any other event shows the hand cursor.
PictureCollector* PendingSlideShowTarget = nullptr;

namespace {

// The colour of selections and rubber bands.
const wxColour kSelectionColour(255, 0, 127);
// The colour of the lines set through SetPreviewLines.
const wxColour kPreviewColour(255, 255, 0);

#ifdef __WXGTK__
// GTK reports the second press of a double click as a press first.
constexpr bool kDoubleClickRepeatsPress = true;
#else
// Other platforms report a double click without a repeated press.
constexpr bool kDoubleClickRepeatsPress = false;
#endif

// Middle-button events, right double clicks and enter/leave events all map to Other, and they
// still go to the selection model.
MouseAction ActionOf(const wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) return MouseAction::LeftDown;
  if (type == wxEVT_LEFT_UP) return MouseAction::LeftUp;
  if (type == wxEVT_RIGHT_DOWN) return MouseAction::RightDown;
  if (type == wxEVT_RIGHT_UP) return MouseAction::RightUp;
  if (type == wxEVT_LEFT_DCLICK) return MouseAction::LeftDoubleClick;
  if (type == wxEVT_MOTION) return MouseAction::Motion;
  return MouseAction::Other;
}

}  // namespace

// The first set flag wins, in the order rectangle, line, crosshair, polygon, multiple points; with
// no flag set the mode is None.
DrawMode ProgramDrawMode() {
  if (DrawModeRectangle) return DrawMode::Rectangle;
  if (DrawModeLine) return DrawMode::Line;
  if (DrawModeCrosshairs) return DrawMode::Crosshair;
  if (DrawModePolygon) return DrawMode::Polygon;
  if (DrawModeMultiplePoints) return DrawMode::MultiplePoints;
  return DrawMode::None;
}

// Without an owner the selection model covers a 0 by 0 picture, and HandleMouseEvent then ignores
// every event.
BitmapCanvas::BitmapCanvas(BitmapFrame* frame, BitmapWindow* owner)
    : wxScrolledCanvas(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, "canvas"),
      owner_(owner),
      frame_(frame),
      selection_(owner ? owner->Width() : 0, owner ? owner->Height() : 0, ProgramDrawMode()) {
  selection_.SetDoubleClickRepeatsPress(kDoubleClickRepeatsPress);
  // The system does not erase the background; OnPaint itself fills any damaged area that lies
  // outside the picture.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  ShowCursor(NormalCursor());
  Bind(wxEVT_PAINT, &BitmapCanvas::OnPaint, this);
  const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
      wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,   wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
      wxEVT_RIGHT_UP,    wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
      wxEVT_MOTION,      wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW};
  // Every listed mouse event, including those the selection ignores, goes through OnMouse so the
  // capture and the status line stay current.
  for (const wxEventTypeTag<wxMouseEvent>& type : mouseEvents) Bind(type, &BitmapCanvas::OnMouse, this);
  Bind(wxEVT_CHAR, &BitmapCanvas::OnChar, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &BitmapCanvas::OnCaptureLost, this);
}

// The capture is released first so the mouse is not left held by a destroyed window, and then the
// owner is told to drop this canvas.
BitmapCanvas::~BitmapCanvas() {
  ReleasePressCapture();
  if (owner_) owner_->ForgetCanvas();
}

// --- Selection -------------------------------------------------------------------------

void BitmapCanvas::RepaintMarks(std::vector<OverlayShape> before) {
  // Only the spans that differ between the old overlay and the current selection's overlay are
  // repainted.
  for (const PixelSpan& area : OverlayDamage(std::move(before), SelectionOverlay(selection_)))
    RefreshPictureArea(area);
}

bool BitmapCanvas::GetCrosshairHistoryPoints(int* x0, int* y0, int* x1, int* y1, int* x2,
                                             int* y2) const {
  // Points are reported only in crosshair mode with a recorded history; otherwise all six values
  // come from a default CrosshairMark and the result is false.
  const bool known = selection_.Mode() == DrawMode::Crosshair && readout_.hasHistory;
  const CrosshairMark none;
  const auto& h = readout_.history;
  const CrosshairMark& a = known ? h[0] : none;
  const CrosshairMark& b = known ? h[1] : none;
  const CrosshairMark& c = known ? h[2] : none;
  *x0 = a.x, *y0 = a.y, *x1 = b.x, *y1 = b.y, *x2 = c.x, *y2 = c.y;
  return known;
}

bool BitmapCanvas::AskRectangle(int* x1, int* y1, int* x2, int* y2) {
  // No dialog may open while this canvas holds the mouse.
  ReleasePressCapture();
  // The dialog proposes the whole picture, for example (0,0)-(99,49) for 100 by 50 pixels. The
  // corners are ordered after conversion in case the user coordinates run the other way.
  int ax = 0, ay = 0;
  int bx = selection_.Width() - 1, by = selection_.Height() - 1;
  ToUserCoordinates(&ax, &ay);
  ToUserCoordinates(&bx, &by);
  int cx1 = std::min(ax, bx), cy1 = std::min(ay, by);
  int cx2 = std::max(ax, bx), cy2 = std::max(ay, by);
  if (!PointCoordinatesDialog(frame_, &cx1, &cy1, &cx2, &cy2)) return false;
  FromUserCoordinates(&cx1, &cy1);
  FromUserCoordinates(&cx2, &cy2);
  *x1 = cx1, *y1 = cy1, *x2 = cx2, *y2 = cy2;
  return true;
}

bool BitmapCanvas::GetRectangleOrAsk(int* x1, int* y1, int* x2, int* y2) {
  // The selected rectangle is read first, and the dialog overwrites it only when there is none.
  // The corners are then ordered, so (30,10)-(5,40) becomes (5,10)-(30,40).
  selection_.GetSelectedRectangle(x1, y1, x2, y2);
  if (!selection_.HasSelectedRectangle() && !AskRectangle(x1, y1, x2, y2)) return false;
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  return true;
}

bool BitmapCanvas::GetLineOrAsk(int* x1, int* y1, int* x2, int* y2) {
  selection_.GetSelectedLine(x1, y1, x2, y2);
  // A line's end points are not reordered, because its direction is kept.
  return selection_.HasSelectedLine() || AskRectangle(x1, y1, x2, y2);
}

PointList BitmapCanvas::GetSelectedPoints() {
  // A usable selected point list is returned as it is; otherwise the dialog asks for points within
  // 0..width-1 and 0..height-1, and an empty list means cancelled.
  PointList points = selection_.GetPointList();
  if (points.IsOk()) return points;
  ReleasePressCapture();
  DoubleArray noValues;
  if (!MultiplePointSelectionDialog(frame_, points, noValues, false, true, 0, 0,
                                    selection_.Width() - 1, selection_.Height() - 1))
    return PointList();
  return points;
}

void BitmapCanvas::ClearSelection() {
  // The lambda's result becomes ChangeSelection's result, and GiveSelectionTo reads it as whether
  // the selection fit.
  ChangeSelection([](SelectionModel& s) {
    s.ClearSelection();
    return true;
  });
}

void BitmapCanvas::ApplyDrawMode() {
  ChangeSelection([](SelectionModel& s) { return s.ApplyDrawMode(ProgramDrawMode()); });
}

// This resizes the selection and the crosshair history, sets the scrollable size and repaints the
// whole canvas.
void BitmapCanvas::PictureSizeChanged() {
  const int width = owner_ ? owner_->Width() : 0;
  const int height = owner_ ? owner_->Height() : 0;
  ChangeSelection([&](SelectionModel& s) {
    s.SetPictureSize(width, height);
    return true;
  });
  readout_.FitHistory(width, height);
  SetVirtualSize(width, height);
  Refresh();
}

void BitmapCanvas::GetCanvasSettings(CanvasSettings& settings) const {
  settings.selection = selection_;
  settings.readout = readout_;
}

// The stored selection is copied, and then the platform's double-click behaviour and the owner's
// current picture size are applied to it.
void BitmapCanvas::SetCanvasSettings(const CanvasSettings& settings) {
  ChangeSelection([&](SelectionModel& s) {
    s = settings.selection;
    s.SetDoubleClickRepeatsPress(kDoubleClickRepeatsPress);
    s.SetPictureSize(owner_ ? owner_->Width() : 0, owner_ ? owner_->Height() : 0);
    return true;
  });
  readout_ = settings.readout;
  readout_.FitHistory(selection_.Width(), selection_.Height());
}

// --- Coordinates ---------------------------------------------------------------------------

void BitmapCanvas::ToUserCoordinates(int*, int*) const {}
// Pixel and user coordinates are the same here, so both conversions return the values unchanged.
void BitmapCanvas::FromUserCoordinates(int*, int*) const {}

void BitmapCanvas::RectToUserCoordinates(int* x1, int* y1, int* x2, int* y2) const {
  ToUserCoordinates(x1, y1);
  ToUserCoordinates(x2, y2);
}

void BitmapCanvas::RectFromUserCoordinates(int* x1, int* y1, int* x2, int* y2) const {
  FromUserCoordinates(x1, y1);
  FromUserCoordinates(x2, y2);
}

// --- Status line and painting -----------------------------------------------------------------

void BitmapCanvas::UpdateStatusLine(std::optional<PixelPoint> pointer) {
  // Status field 1 shows the selection, field 2 the picture size and mode text, and field 3 the
  // pointer position and value; field 3 is written only when a pointer is given.
  if (!owner_) return;
  const SelectionCorners& current = selection_.Current();
  SelectionCorners user = current;
  // A rectangle converts as a whole, while the other modes convert each corner as a separate
  // point.
  if (selection_.Mode() == DrawMode::Rectangle) {
    RectToUserCoordinates(&user.x1, &user.y1, &user.x2, &user.y2);
  } else {
    ToUserCoordinates(&user.x1, &user.y1);
    ToUserCoordinates(&user.x2, &user.y2);
  }
  // The history is shown as the user sees coordinates too.
  CanvasReadout shown = readout_;
  for (CrosshairMark& mark : shown.history) HistoryToUserCoordinates(&mark.x, &mark.y);
  owner_->SetStatusText(SelectionStatusText(selection_.Mode(), current, user, shown).c_str(), 1);
  owner_->SetStatusText(
      PictureStatusText(owner_->Width(), owner_->Height(), readout_.modeText).c_str(), 2);
  if (!pointer) return;
  int x = pointer->x;
  int y = pointer->y;
  ToUserCoordinates(&x, &y);
  owner_->SetStatusText(PointerStatusText(x, y, readout_.valueUnderPointer).c_str(), 3);
}

void BitmapCanvas::DrawMarks(wxDC& dc) const {
  // The layers are drawn in this order: selection, preview lines, the centre line's white band,
  // and then the black centre line. A 10 by 1 span at (5,5) gets a 12 by 3 white rectangle at
  // (4,4), which leaves a one-pixel white border.
  const std::vector<OverlayShape> marks = SelectionOverlay(selection_);
  dc.SetPen(*wxTRANSPARENT_PEN);
  auto paint = [&dc](const std::vector<OverlayShape>& shapes, const wxColour& colour,
                     int border) {
    dc.SetBrush(wxBrush(colour));
    for (const OverlayShape& shape : shapes)
      for (const PixelSpan& s : shape.spans)
        dc.DrawRectangle(s.x - border, s.y - border, s.w + 2 * border, s.h + 2 * border);
  };
  paint(marks, kSelectionColour, 0);
  // The previewed lines, and their centre line in black on a white band.
  paint(previewLines_, kPreviewColour, 0);
  paint(previewCentre_, *wxWHITE, 1);
  paint(previewCentre_, *wxBLACK, 0);
}

void BitmapCanvas::SetPreviewLines(std::vector<OverlayShape> lines,
                                   std::vector<OverlayShape> centreLine) {
  // The old and new previews are each gathered into one list, so the damage covers both the spans
  // that disappear and the spans that appear.
  std::vector<OverlayShape> before = std::move(previewLines_);
  before.insert(before.end(), previewCentre_.begin(), previewCentre_.end());
  previewLines_ = std::move(lines);
  previewCentre_ = std::move(centreLine);
  std::vector<OverlayShape> after = previewLines_;
  after.insert(after.end(), previewCentre_.begin(), previewCentre_.end());
  for (PixelSpan area : OverlayDamage(std::move(before), std::move(after))) {
    // The centre line's white band reaches one pixel beyond its spans.
    area.x -= 1, area.y -= 1, area.w += 2, area.h += 2;
    RefreshPictureArea(area);
  }
}

// The marks are drawn on a copy made with GetSubBitmap, so the owner's bitmap stays unmarked.
// Without an owner or a valid bitmap the result is an invalid bitmap.
wxBitmap BitmapCanvas::ComposedPicture() const {
  if (!owner_ || !owner_->Bitmap().IsOk()) return wxBitmap();
  const wxBitmap& bitmap = owner_->Bitmap();
  wxBitmap picture = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
  if (!picture.IsOk()) return picture;
  wxMemoryDC dc(picture);
  DrawMarks(dc);
  // The copy is deselected before it is returned so that the caller can use it.
  dc.SelectObject(wxNullBitmap);
  return picture;
}

void BitmapCanvas::RefreshPictureArea(const PixelSpan& area) {
  // The area is given in picture pixels and moved to its scrolled window position; false means the
  // background is not erased first.
  RefreshRect(wxRect(CalcScrolledPosition(wxPoint(area.x, area.y)), wxSize(area.w, area.h)), false);
}

void BitmapCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DoPrepareDC(dc);
  const wxBitmap* bitmap = owner_ && owner_->Bitmap().IsOk() ? &owner_->Bitmap() : nullptr;
  const wxRect picture = bitmap ? wxRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()) : wxRect();
  wxMemoryDC source;
  if (bitmap) source.SelectObjectAsSource(*bitmap);
  const wxBrush background(GetBackgroundColour());
  // Each damaged rectangle is taken into picture coordinates. A rectangle that reaches past the
  // picture is filled with the background colour first, and then the part inside the picture is
  // copied over it.
  for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
    const wxRect damaged(CalcUnscrolledPosition(it.GetRect().GetTopLeft()), it.GetRect().GetSize());
    const wxRect shown = damaged.Intersect(picture);
    if (shown != damaged) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(background);
      dc.DrawRectangle(damaged);
    }
    if (!shown.IsEmpty())
      dc.Blit(shown.x, shown.y, shown.width, shown.height, &source, shown.x, shown.y);
  }
  if (bitmap) source.SelectObject(wxNullBitmap);
  DrawMarks(dc);
}

// --- Mouse and keys ---------------------------------------------------------------------------

void BitmapCanvas::OnMouse(wxMouseEvent& event) {
  // The event is skipped so that default processing still sees it.
  HandleMouseEvent(event);
  event.Skip();
}

void BitmapCanvas::UpdateCapture(const wxMouseEvent& event) {
  // Any press takes the mouse, but it is released only once both buttons are up. With left and
  // right held, releasing left keeps the capture.
  if (event.LeftDown() || event.RightDown()) {
    if (!HasCapture()) CaptureMouse();
  } else if ((event.LeftUp() || event.RightUp()) && !event.LeftIsDown() && !event.RightIsDown()) {
    ReleasePressCapture();
  }
}

void BitmapCanvas::ReleasePressCapture() {
  if (HasCapture()) ReleaseMouse();
}

void BitmapCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The release will not come: end the press as a release would.
  if (!owner_ || !selection_.Dragging()) return;
  MouseInput release;
  release.action = MouseAction::LeftUp;
  release.x = lastPointer_.x;
  release.y = lastPointer_.y;
  ChangeSelection([&](SelectionModel& s) { return s.HandleMouse(release); });
}

void BitmapCanvas::HandleMouseEvent(wxMouseEvent& event) {
  UpdateCapture(event);
  // An empty picture ignores all mouse input, though the capture has already been updated.
  if (!owner_ || owner_->Width() <= 0 || owner_->Height() <= 0) return;
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  // The clamped point feeds the readout and the status line, while the selection model gets the
  // unclamped position.
  const PixelPoint pointer = selection_.ClampToPicture(at.x, at.y);
  lastPointer_ = pointer;
  // A request that returns true consumes the event, so the selection never sees it.
  if (HandlePendingRequests(event, pointer)) return;
  if (event.LeftDown()) {
    // A left press focuses the canvas so keys reach OnChar, and it reapplies the program's draw
    // mode so a changed mode takes effect from this press.
    SetFocus();
    ApplyDrawMode();
  }
  MouseInput in;
  in.action = ActionOf(event);
  in.x = at.x;
  in.y = at.y;
  in.control = event.ControlDown();
  in.shift = event.ShiftDown();
  in.buttonHeld = event.Dragging();
  ChangeSelection([&](SelectionModel& s) { return s.HandleMouse(in); });
  UpdateReadout(pointer);
  UpdateStatusLine(pointer);
}

// The readout is left unchanged here.
void BitmapCanvas::UpdateReadout(PixelPoint) {}

const wxCursor& BitmapCanvas::NormalCursor() const {
  return ArrowCursor ? *ArrowCursor : *wxSTANDARD_CURSOR;
}

void BitmapCanvas::ShowCursor(const wxCursor& cursor) {
  // The busy cursor of a running calculation stays.
  if (wxIsBusy() || shownCursor_ == &cursor) return;
  shownCursor_ = &cursor;
  SetCursor(cursor);
}

bool BitmapCanvas::HandlePendingRequests(const wxMouseEvent& event, PixelPoint pointer) {
  // The slide-show request is handled before any selection request.
  if (PendingSlideShowTarget) {
    if (event.LeftDown()) {
      AddToSlideShow();
    } else {
      ShowCursor(HandCursor ? *HandCursor : *wxSTANDARD_CURSOR);
      UpdateStatusLine(pointer);
      owner_->SetStatusText("Click to Add Picture to Slide Show", 0);
    }
    return true;
  }
  BitmapWindow* target = PendingSelectionTarget;
  if (!target) {
    ShowCursor(NormalCursor());
    return false;
  }
  // In the window that asked for a selection, clicks pass on to the normal handling, under a cross
  // cursor.
  if (target == owner_) {
    ShowCursor(CrossCursor ? *CrossCursor : *wxSTANDARD_CURSOR);
    owner_->SetStatusText("Click on Window from which to get the Selection", 0);
    return false;
  }
  // In any other window, a left press hands this selection over; other events just show the hand
  // cursor and pass on.
  if (event.LeftDown()) {
    GiveSelectionTo(target);
    return true;
  }
  ShowCursor(HandCursor ? *HandCursor : *wxSTANDARD_CURSOR);
  owner_->SetStatusText("Left Click on Window to get the Selection", 0);
  return false;
}

void BitmapCanvas::AddToSlideShow() {
  // The selection is not to be part of the picture.
  ClearSelection();
  ReleasePressCapture();
  // The whole picture of the owner's width and height is copied.
  const wxBitmap picture = owner_->Bitmap().IsOk()
                               ? owner_->Bitmap().GetSubBitmap(
                                     wxRect(0, 0, owner_->Width(), owner_->Height()))
                               : wxBitmap();
  if (!picture.IsOk()) {
    ShowMessage(frame_, "Internal Error in Add to Slide Show", owner_->DisplayTitle().c_str(),
                MessageError);
    return;
  }
  // The collector gets the copy together with the owner's file name and is then shown.
  PictureCollector* collector = PendingSlideShowTarget;
  collector->AddPicture(picture, owner_->FileName());
  collector->ShowCollector();
}

void BitmapCanvas::GiveSelectionTo(BitmapWindow* target) {
  // No dialog may open while this canvas holds the mouse.
  ReleasePressCapture();
  // A target without a canvas receives no selection, but its frame is still shown and raised.
  if (BitmapCanvas* canvas = target->Canvas()) {
    const bool fits =
        canvas->ChangeSelection([&](SelectionModel& s) { return s.TakeOverSelection(selection_); });
    if (!fits)
      ShowMessage(frame_, "Selection does not fit to Destination", owner_->DisplayTitle().c_str(),
                  MessageError);
    canvas->UpdateStatusLine(std::nullopt);
  }
  if (BitmapFrame* frame = target->PictureFrame()) {
    frame->OnMenuCommand(kCmdEditCopySelection);  // disarms the request
    frame->Show(true);
    frame->ActivateAsChild();
    frame->Raise();
  }
}

void BitmapCanvas::OnChar(wxKeyEvent& event) {
  // Each key is written to the protocol before it is handled.
  ProtocolPrintf("\n in");
  const int key = event.GetKeyCode();
  // Only r and R are handled here, as the View Refresh command; every key is skipped on to other
  // handlers.
  if ((key == 'r' || key == 'R') && frame_) frame_->OnMenuCommand(kCmdViewRefresh);
  event.Skip();
}
