/*
 * Provides the shared drawing and input handling of a scrolled graph canvas, whose subclasses
 * supply DrawGraph and HandleMouse. Painting fills only the box of the update region, moved into
 * unscrolled canvas coordinates, and then hands that box to DrawGraph. RenderGraph reuses the same
 * DrawGraph with a memory DC over the whole virtual size. Mouse events take and release the
 * capture around button presses before they reach HandleMouse, and MarkerEvent turns them into
 * sample-indexed marker input. shownCursor_ remembers the last cursor set, so setting the same
 * cursor twice does nothing.
 */
#include "windows/TickCanvas.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "wxkit/SharedObjects.h"
#include "data/Services.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

const wxColour kGraphGrey(128, 128, 128);
const wxColour kGraphMarker(255, 0, 127);
const wxColour kGraphCanvas(192, 192, 192);

TickCanvas::TickCanvas(wxWindow* parent, const PlotRect& plot)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                       "tickcanvas"),
      plot_(plot) {
  // With this style wx does not erase before painting, so OnPaint must fill its area itself, which
  // it does before DrawGraph.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(kGraphCanvas);
  Bind(wxEVT_PAINT, &TickCanvas::OnPaint, this);
  const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
      wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,  wxEVT_RIGHT_DOWN,
      wxEVT_RIGHT_UP,  wxEVT_RIGHT_DCLICK, wxEVT_MOTION,       wxEVT_ENTER_WINDOW,
      wxEVT_LEAVE_WINDOW};
  // Wheel events are not in the list, so they never reach HandleMouse and stay with the scrolled
  // window.
  for (const auto& type : mouseEvents) Bind(type, &TickCanvas::OnMouse, this);
  Bind(wxEVT_CHAR, &TickCanvas::OnChar, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &TickCanvas::OnCaptureLost, this);
  ProtocolPrintf("\n left = %d, right = %d, top = %d, bottom = %d, w = %d, h = %d", plot.left,
                 plot.Right(), plot.top, plot.Bottom(), plot.width, plot.height);
}

// Lets go of a capture still held from a press, so the mouse is not left captured by a destroyed
// window.
TickCanvas::~TickCanvas() { ReleasePressCapture(); }

void FillSegment(wxDC& dc, const LineSegment& l) {
  // Filled, so that exactly the pixels of the segment are drawn, both ends
  // included, whatever the DC does with line ends.
  const int x = std::min(l.x1, l.x2);
  const int y = std::min(l.y1, l.y2);
  // Both ends count, hence the +1: the segment (10,5)-(10,20) fills a rectangle at (10,5) that is
  // 1 wide and 16 high.
  dc.DrawRectangle(x, y, std::abs(l.x2 - l.x1) + 1, std::abs(l.y2 - l.y1) + 1);
}

void SetCrispLines(wxDC& dc) {
  // Only DCs backed by a graphics context return one; a plain DC returns null and is left as it
  // is.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void TickCanvas::DrawTicks(wxDC& dc) const {
  // Pen and brush are saved here and put back at the end, because ticks are filled rectangles
  // drawn with no outline and a brush in the pen's colour; an invalid pen falls back to black.
  const wxPen pen = dc.GetPen();
  const wxBrush brush = dc.GetBrush();
  dc.SetPen(*wxTRANSPARENT_PEN);
  const wxBrush penColour(pen.IsOk() ? pen.GetColour() : *wxBLACK);
  const wxBrush grey(kGraphGrey);
  for (const TickMark& tick : PlotTicks(plot_)) {
    // Each tick's grey flag chooses between kGraphGrey and the pen's colour.
    dc.SetBrush(tick.grey ? grey : penColour);
    FillSegment(dc, tick.line);
  }
  dc.SetPen(pen);
  dc.SetBrush(brush);
}

void TickCanvas::DrawMarker(wxDC& dc, int x) const {
  const wxPen pen = dc.GetPen();
  const wxBrush brush = dc.GetBrush();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(pen.IsOk() ? pen.GetColour() : *wxBLACK));
  // One column from the top row to the bottom row: with left 80 and x 5 the line lies in column
  // 85.
  FillSegment(dc, {plot_.left + x, plot_.top, plot_.left + x, plot_.Bottom()});
  dc.SetPen(pen);
  dc.SetBrush(brush);
}

void TickCanvas::DrawRangeLabels(wxDC& dc, double low, double high, int n) const {
  dc.SetFont(GetFont());
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int bottom = plot_.Bottom();
  const struct {
    double value;
    int y;
  } values[] = {{low, bottom}, {high, plot_.top}, {(low + high) / 2, plot_.top + plot_.height / 2}};
  for (const auto& v : values) {
    const wxString text = wxString::FromUTF8(ValueLabelText(v.value).c_str());
    const wxSize size = dc.GetTextExtent(text);
    // Right-aligned one pixel left of the plot and centred vertically on its row.
    dc.DrawText(text, plot_.left - 1 - size.x, v.y - size.y / 2);
  }
  // With n = 256 the indices are 0, 127 and 255, each centred on column left + index and placed
  // half a text height below the bottom row.
  for (int index : {0, (n - 1) / 2, n - 1}) {
    const wxString text = wxString::FromUTF8(FormatText("%d", index).c_str());
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, plot_.left + index - size.x / 2, bottom + size.y / 2);
  }
}

int TickCanvas::LabelledPlotLeft(std::initializer_list<double> values) {
  // Measured as the labels are drawn: with a DC in the canvas's font.
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  int widest = 0;
  for (double value : values)
    widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(ValueLabelText(value).c_str())).x);
  return PlotLeftForLabels(widest);
}

wxBitmap TickCanvas::RenderGraph() {
  const wxSize size = GetVirtualSize();
  wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
  // An invalid bitmap, for example one of zero size, is returned as it is; the caller must check
  // IsOk.
  if (!bitmap.IsOk()) return bitmap;
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  // Cleared first, because DrawGraph may leave out parts it does not cover.
  dc.Clear();
  DrawGraph(dc, wxRect(wxPoint(0, 0), size));
  // The bitmap is deselected from the DC before it is returned, so that it can be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void TickCanvas::RefreshMarkerColumn(int x) {
  // RefreshRect takes client coordinates, so the canvas column is moved by the current scroll.
  const wxPoint at = CalcScrolledPosition(wxPoint(plot_.left + x, plot_.top));
  // One pixel wide over the plot's height, with no erase; OnPaint fills the area itself.
  RefreshRect(wxRect(at.x, at.y, 1, plot_.height), false);
}

void TickCanvas::MoveLineMarker(LineMarker& marker, const MarkerMouse& mouse) {
  // The old position is read before HandleMouse can move the marker, so that both the old line and
  // the new one are repainted.
  const int before = marker.Position();
  const MarkerResponse response = marker.HandleMouse(mouse);
  ShowCursor(response.cursor);
  if (!response.moved) return;
  RefreshMarkerColumn(before);
  RefreshMarkerColumn(marker.Position());
}

void TickCanvas::Repaint() {
  Refresh(true);
  // Update paints at once instead of waiting for the event loop.
  Update();
}

void TickCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Shifts the DC origin by the scroll, so DrawGraph can draw in canvas coordinates.
  DoPrepareDC(dc);
  const wxRect box = GetUpdateRegion().GetBox();
  // The update box is in client coordinates: scrolled 100 px right, a box at x = 10 becomes area x
  // = 110.
  const wxRect area(CalcUnscrolledPosition(box.GetTopLeft()), box.GetSize());
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.DrawRectangle(area);
  DrawGraph(dc, area);
}

// --- Mouse and keys ---------------------------------------------------------------------

void TickCanvas::OnMouse(wxMouseEvent& event) {
  if (event.LeftDown() || event.RightDown()) {
    if (!HasCapture()) CaptureMouse();
  } else if ((event.LeftUp() || event.RightUp()) && !event.LeftIsDown() && !event.RightIsDown()) {
    ReleasePressCapture();
  }
  // A press gives the canvas keyboard focus, so OnChar receives the key r.
  if (event.LeftDown() || event.RightDown()) SetFocus();
  HandleMouse(event);
  event.Skip();
}

void TickCanvas::ReleasePressCapture() {
  // ReleaseMouse is only valid while this window holds the capture.
  if (HasCapture()) ReleaseMouse();
}

// wx expects a window that captures the mouse to handle this event; subclasses end their drag in
// CaptureLost.
void TickCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) { CaptureLost(); }

void TickCanvas::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // refresh_ is empty until SetRefreshCommand is called; in that case the key does nothing.
  if ((key == 'r' || key == 'R') && refresh_) refresh_();
  event.Skip();
}

wxPoint TickCanvas::CanvasPosition(const wxMouseEvent& event) const {
  return CalcUnscrolledPosition(event.GetPosition());
}

MarkerMouse TickCanvas::MarkerEvent(const wxMouseEvent& event, int samples) const {
  MarkerMouse mouse;
  const wxEventType type = event.GetEventType();
  // A double click arrives in place of the second press, so it counts as a press; enter and leave
  // events keep the default action.
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK)
    mouse.action = MarkerMouseAction::LeftDown;
  else if (type == wxEVT_LEFT_UP)
    mouse.action = MarkerMouseAction::LeftUp;
  else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK)
    mouse.action = MarkerMouseAction::RightDown;
  else if (type == wxEVT_RIGHT_UP)
    mouse.action = MarkerMouseAction::RightUp;
  else if (type == wxEVT_MOTION)
    mouse.action = MarkerMouseAction::Motion;
  mouse.x = SampleAtColumn(plot_, CanvasPosition(event).x, samples);
  // The flags from IsDown may not yet include this event's own press, so that press is added; an
  // up event clears its button even if the flags still report it.
  mouse.leftDown = event.LeftIsDown() || event.LeftDown() || event.LeftDClick();
  mouse.rightDown = event.RightIsDown() || event.RightDown() || event.RightDClick();
  if (event.LeftUp()) mouse.leftDown = false;
  if (event.RightUp()) mouse.rightDown = false;
  return mouse;
}

void TickCanvas::ShowCursor(const wxCursor* cursor) {
  // The busy cursor of a running calculation stays.
  if (!cursor || wxIsBusy() || shownCursor_ == cursor) return;
  shownCursor_ = cursor;
  SetCursor(*cursor);
}

void TickCanvas::ShowCursor(GraphCursor cursor) {
  switch (cursor) {
    case GraphCursor::Unchanged:
      return;
    case GraphCursor::Arrow:
      // Each shared cursor may be null, and then a stock cursor is used instead; Resize falls back
      // to the standard arrow.
      ShowCursor(ArrowCursor ? ArrowCursor : wxSTANDARD_CURSOR);
      return;
    case GraphCursor::Cross:
      ShowCursor(CrossCursor ? CrossCursor : wxCROSS_CURSOR);
      return;
    case GraphCursor::Resize:
      ShowCursor(SizeWECursor ? SizeWECursor : wxSTANDARD_CURSOR);
      return;
  }
}
