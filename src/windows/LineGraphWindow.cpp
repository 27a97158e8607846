/*
 * Shows general 1D data as a line graph. LineInfoWindow owns the data and their display levels,
 * creates its LineInfoFrame and LineInfoPanelCanvas, and sizes the frame once after each build.
 * When the frame becomes active it switches menu items. It routes a command first through its own
 * table (type change, zoom, redraw, refresh), then through the shared 1D data commands, then to
 * the base frame. The canvas paints the plot, ticks, curve, marker and labels, and moves the
 * marker with the mouse. Window and canvas keep raw pointers to each other, and each destructor
 * clears the other's pointer.
 */
#include "windows/LineGraphWindow.h"

#include <wx/dc.h>

#include <algorithm>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "wxkit/OwnedFrame.h"
#include "wxkit/SharedObjects.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/ProjectionWindow.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

const wxColour kLineGraphPlot(255, 245, 235);

namespace {

// Draws a label with its top-left corner at (x, y).
void DrawLabel(wxDC& dc, const std::string& text, int x, int y) {
  // The label texts are UTF-8 std::strings, so they are converted explicitly before drawing.
  dc.DrawText(wxString::FromUTF8(text.c_str()), x, y);
}

// Measures with the DC's current font and converts the text the way DrawLabel does, so the extent
// matches the drawn text; DrawLabels sets the font before measuring.
wxSize TextSize(wxDC& dc, const std::string& text) {
  return dc.GetTextExtent(wxString::FromUTF8(text.c_str()));
}

}  // namespace

// --- The window ---------------------------------------------------------------------------

LineInfoWindow::LineInfoWindow(DoubleArray& data, const char* name) {
  // Order matters: the data and ComputeLevels come before the canvas, whose constructor reads
  // DisplayLength() and the data's maximum and minimum to place its plot.
  data_ = std::move(data);
  // Whatever kind the data carried is replaced; the result of SetKind is not checked here.
  data_.SetKind(Kind1DGeneral);
  ComputeLevels();
  frame_ = new LineInfoFrame(this);
  canvas_ = new LineInfoPanelCanvas(frame_, this);
  // The canvas's plot left edge already includes the margin for the value labels, so the scroll
  // width grows with that margin.
  width_ = GraphCanvasWidth(canvas_->Plot().left, displayLength_);
  height_ = kGraphFullHeight;
  Arrange();
  SetSaved(true);
  SetFileName(name, false);
  // An empty array still gets a frame and a canvas; the window is only marked not OK, which is
  // what callers check before showing it.
  if (data_.IsEmpty()) MarkNotOk();
}

LineInfoWindow::~LineInfoWindow() {
  // The canvas can outlive the window; clearing its back-pointer makes its paint and mouse
  // handlers return early instead of reaching this object.
  if (canvas_) canvas_->ForgetWindow();
}

TickCanvas* LineInfoWindow::GraphCanvas() const { return canvas_; }

void LineInfoWindow::SetFileName(const char* name, bool replaceExtension) {
  // The title prefix depends on zoom_, so the name must be set again after the zoom changes, as
  // ApplyZoom does.
  SetKindName(name, replaceExtension, LineGraphTitlePrefix(zoom_), ".dat");
}

int LineInfoWindow::WriteFile(FILE* file, const char* name) {
  return WriteData(file, name, Data1DWindow::LineGraph);
}

void LineInfoWindow::Arrange() {
  // Runs at most once per build, because sized_ stays set until Rebuild clears it. The virtual
  // area is width_ by height_ pixels, scrolled one pixel per step. FitGraphFrame fits the frame's
  // client size within the largest size the frame reports.
  if (!frame_ || !canvas_) return;
  if (sized_) return;
  int maxWidth = 0, maxHeight = 0;
  frame_->GetMaximumClientSize(&maxWidth, &maxHeight);
  const GraphFrameSize fit = FitGraphFrame(width_, height_, 0, maxWidth);
  // The last argument suppresses a refresh here; Rebuild repaints afterwards.
  canvas_->SetScrollbars(1, 1, width_, height_, 0, 0, true);
  // Set before the frame is resized, so any call back into Arrange during SetClientSize returns at
  // once.
  sized_ = true;
  frame_->SetClientSize(fit.clientWidth, fit.clientHeight);
}

void LineInfoWindow::Rebuild() {
  // The levels come first, then the canvas's plot and marker, then the width from the possibly new
  // label margin, so that Arrange sizes the frame for the new data. Without a canvas,
  // kGraphPlotLeft is used as the left edge.
  ComputeLevels();
  if (canvas_) canvas_->Reset();
  width_ = GraphCanvasWidth(canvas_ ? canvas_->Plot().left : kGraphPlotLeft, displayLength_);
  height_ = kGraphFullHeight;
  sized_ = false;
  Arrange();
  if (canvas_) canvas_->Repaint();
  UpdateStatus();
}

void LineInfoWindow::UpdateStatus() {
  // The status line belongs to the active window.
  if (!canvas_ || displayLength_ < 1 || ActiveChildFrame() != frame_) return;
  // The marker position is a display column: its value is read from data_ at that column, and the
  // text also receives zoom_.
  const int marker = canvas_->Marker().Position();
  SetStatusText(GraphSizeText(displayLength_).c_str(), 2);
  SetStatusText(LineGraphMarkerText(marker, zoom_, ValueAt(data_, marker)).c_str(), 1);
}

// --- The frame ------------------------------------------------------------------------------

LineInfoFrame::LineInfoFrame(LineInfoWindow* window) : DataFrame(window) {}

// Only activation changes the menus. The calls run in order, so an item switched after its whole
// menu keeps its own state: Edit off but Copy and Paste on, Data1D on but the listed items off,
// View off but Refresh on, Info off but the three line items on.
void LineInfoFrame::OnActivate(bool active) {
  DataFrame::OnActivate(active);
  LineInfoWindow* window = Window();
  MenuSwitch* bar = ShellMenuBar();
  if (!active || !window || !bar) return;
  for (int id : {kCmdFileSave, kCmdFileSaveAs, kMenuType}) EnableMenuGroup(*bar, id);
  for (int id : {kCmdType2DPhaseData, kCmdType2DMod2PiData, kCmdType2DReconstruction,
                 kCmdType2DGeneralData, kMenuEdit})
    DisableMenuGroup(*bar, id);
  for (int id : {kCmdEditCopy, kCmdEditPaste, kMenuData1D}) EnableMenuGroup(*bar, id);
  // Clip needs the markers of a profile: the line graph has none.
  for (int id : {kCmdData1DLeftSideOnly, kCmdData1DRightSideOnly, kCmdData1DAverageLeftAndRight,
                 kCmdData1DDetermineCenter, kCmdData1DRemoveLinearTilt,
                 kCmdData1DRemoveFittedLinearTilt, kCmdData1DClip, kCmdData1DRescale,
                 kCmdData1DSubtractDistribution, kCmdData1DMeanValue, kMenuView})
    DisableMenuGroup(*bar, id);
  for (int id : {kCmdViewRefresh, kMenuZoom}) EnableMenuGroup(*bar, id);
  DisableMenuGroup(*bar, kMenuInfo);
  for (int id : {kCmdInfoLineData, kCmdInfoLineGraph, kCmdInfoSum}) EnableMenuGroup(*bar, id);
  // The status is written here because UpdateStatus writes only while this frame is the active
  // one.
  window->UpdateStatus();
}

namespace {

// Adapters that let each table row name a plain function taking the frame and the id.
void ChangeToProfile(LineInfoFrame& frame, int id) { frame.ChangeToProfile(id); }
void ApplyZoom(LineInfoFrame& frame, int id) { frame.ApplyZoom(id); }

// The line graph's own commands; the shared 1D commands follow them.
const CommandRow<LineInfoFrame> kLineGraphCommands[] = {
    {kCmdType1DIntegralDataTomography, ChangeToProfile},
    {kCmdType1DIntegralDataAbelTransform, ChangeToProfile},
    {kCmdType1DAbelReconstruction, ChangeToProfile},
    {kCmdZoom1To1, ApplyZoom},
    {kCmdZoom2To1, ApplyZoom},
    {kCmdZoom3To1, ApplyZoom},
    {kCmdZoom4To1, ApplyZoom},
    {kCmdZoom5To1, ApplyZoom},
    {kCmdZoom6To1, ApplyZoom},
    {kCmdZoom8To1, ApplyZoom},
    {kCmdZoom10To1, ApplyZoom},
    {kCmdZoom12To1, ApplyZoom},
    {kCmdZoom16To1, ApplyZoom},
    {kCmdZoom20To1, ApplyZoom},
    {kCmdRedraw, [](LineInfoFrame& frame, int) { frame.Rebuild(); }},
    {kCmdViewRefresh, [](LineInfoFrame& frame, int) { frame.Repaint(); }},
};

}  // namespace

void LineInfoFrame::OnMenuCommand(int id) {
  LineInfoWindow* window = Window();
  if (!window) return;
  // The new-window preference is read once, before the command runs, so the command and
  // FinishResult both use the same value. An id falls through the own table, then the shared data
  // commands, then the base frame.
  ResetResult();
  const bool newWindow = Is1DCreateNewWindow();
  if (!RunCommandRow(kLineGraphCommands, *this, id) && !RunDataCommand(id, newWindow))
    ChildFrame::OnMenuCommand(id);
  FinishResult(newWindow);
}

bool LineInfoFrame::HandlesCommand(int id) const {
  // Answers for the same table that OnMenuCommand tries first, then for whatever the data frame
  // handles.
  return FindRow(kLineGraphCommands, id) != nullptr || DataFrame::HandlesCommand(id);
}

void LineInfoFrame::ChangeToProfile(int id) {
  LineInfoWindow* window = Window();
  // Works on a copy, so the graph keeps its data. An empty copy, or a kind that SetKind refuses,
  // opens no window.
  DoubleArray copy = window->Data().Copy();
  if (copy.IsEmpty() || !copy.SetKind(KindOfChangeCommand(id))) return;
  ShowOrDelete(new ProjectionWindow(copy, window->FileName(), nullptr));
}

void LineInfoFrame::ApplyZoom(int id) {
  LineInfoWindow* window = Window();
  const int factor = ZoomFactorOfCommand(id);
  // Rezoom1D gets the current and the new factor; when it fails, the zoom and the title stay as
  // they were.
  if (!Rezoom1D(window->Data(), window->Zoom(), factor)) return;
  window->SetZoom(factor);
  // A copy of the name is passed, so SetFileName does not read from the name it is rewriting; an
  // empty name becomes nullptr. The redraw then runs through the table's Redraw row, which calls
  // Rebuild.
  const NewString name = NewString::Copy(window->FileName());
  window->SetFileName(name.IsEmptyText() ? nullptr : name.CStr(), false);
  OnMenuCommand(kCmdRedraw);
}

void LineInfoFrame::Rebuild() { Window()->Rebuild(); }

void LineInfoFrame::Repaint() {
  // The canvas pointer is null once the canvas has been destroyed.
  if (Window()->Canvas()) Window()->Canvas()->Repaint();
}

// Results of the shared 1D commands open as a new line graph with this window's zoom.
void LineInfoFrame::OpenResultWindow(DoubleArray&& result) {
  LineInfoWindow* window = Window();
  const NewString folder = GetDirectory(window->FileName());
  // The constructor takes the array over through a non-const reference, hence the local.
  DoubleArray data = std::move(result);
  auto* created = new LineInfoWindow(data, nullptr);
  // The zoom is set before the name, so the title carries the matching "[k:1]" prefix.
  created->SetZoom(window->Zoom());
  // A "Noname" in the folder of this window's file.
  created->SetFileName(folder.IsEmptyText() ? nullptr : (std::string(folder.CStr()) + "/").c_str(),
                       false);
  ShowOrDelete(created);
}

// --- The canvas --------------------------------------------------------------------------------

LineInfoPanelCanvas::LineInfoPanelCanvas(wxWindow* frame, LineInfoWindow* window)
    : TickCanvas(frame, PlotRect{kGraphPlotLeft, kGraphPlotTop, window->DisplayLength(),
                                 kGraphPlotHeight}),
      window_(window),
      marker_(window->DisplayLength()) {
  // The base class was given a plot at kGraphPlotLeft; it is replaced by one whose left edge
  // leaves room for the value labels.
  if (LabelFont) SetFont(*LabelFont);
  SetPlot(LabelledPlot());
  // The refresh goes through the frame's command handler, like the View item. Both pointers are
  // checked because the canvas may have forgotten its window.
  SetRefreshCommand([this] {
    if (window_ && window_->GraphFrame()) window_->GraphFrame()->OnMenuCommand(kCmdViewRefresh);
  });
}

PlotRect LineInfoPanelCanvas::LabelledPlot() {
  const DoubleArray& data = window_->Data();
  // Empty data have no extremes to measure, so the default left edge is used.
  const int left =
      data.IsEmpty() ? kGraphPlotLeft : LabelledPlotLeft({data.GetMaximum(), data.GetMinimum()});
  return PlotRect{left, kGraphPlotTop, window_->DisplayLength(), kGraphPlotHeight};
}

LineInfoPanelCanvas::~LineInfoPanelCanvas() {
  // Mouse capture is released first; then the owning window stops pointing at this canvas.
  ReleasePressCapture();
  if (window_) window_->ForgetCanvasOf(this);
}

void LineInfoPanelCanvas::Reset() {
  if (!window_) return;
  SetPlot(LabelledPlot());
  // The marker's range follows the new display length.
  marker_.Reset(window_->DisplayLength());
}

void LineInfoPanelCanvas::DrawGraph(wxDC& dc, const wxRect& area) {
  if (!window_) return;
  // With no displayed samples, only the labels are attempted, and DrawLabels itself returns on
  // empty data.
  SetCrispLines(dc);
  const PlotRect& plot = Plot();
  const int n = window_->DisplayLength();
  if (n > 0) {
    // The plot with its border, then the ticks, the curve and the marker.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kLineGraphPlot));
    dc.DrawRectangle(plot.left, plot.top, plot.width, plot.height);
    dc.SetBrush(*wxBLACK_BRUSH);
    // The four border lines are filled with the black brush while the pen is still transparent.
    FillSegment(dc, {plot.left, plot.top, plot.Right(), plot.top});
    FillSegment(dc, {plot.left, plot.Bottom(), plot.Right(), plot.Bottom()});
    FillSegment(dc, {plot.left, plot.top, plot.left, plot.Bottom()});
    FillSegment(dc, {plot.Right(), plot.top, plot.Right(), plot.Bottom()});
    dc.SetPen(*wxBLACK_PEN);
    DrawTicks(dc);
    const DoubleArray& data = window_->Data();
    const IntArray& levels = window_->Levels();
    // The curve is drawn only when levels and data both have n entries, since CurveSegments is
    // given n as their length. Only the columns of the damaged area are requested, widened by one
    // on each side and shifted into plot coordinates: area 100 to 200 with plot.left 60 gives 39
    // to 141.
    if (levels.Length() == n && data.Length() == n) {
      for (const LineSegment& s :
           CurveSegments(plot, levels.Data(), data.Data(), n, area.GetLeft() - plot.left - 1,
                         area.GetRight() - plot.left + 1))
        dc.DrawLine(s.x1, s.y1, s.x2, s.y2);
    }
    dc.SetPen(wxPen(kGraphMarker));
    DrawMarker(dc, marker_.Position());
  }
  DrawLabels(dc);
}

void LineInfoPanelCanvas::DrawLabels(wxDC& dc) {
  const DoubleArray& data = window_->Data();
  if (data.IsEmpty()) return;
  const PlotRect& plot = Plot();
  dc.SetFont(GetFont());
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The maximum sits right-aligned at the plot's top edge and the minimum at its bottom edge, each
  // centred vertically on its edge. "0" and the last sample index are centred under the left and
  // right ends. The last index divides by the zoom: 300 levels at zoom 3 give 299 / 3 = 99, and
  // the max guards against a zoom of 0.
  const std::string maximum = ValueLabelText(data.GetMaximum());
  const std::string minimum = ValueLabelText(data.GetMinimum());
  const std::string last =
      FormatText("%d", (window_->Levels().Length() - 1) / std::max(window_->Zoom(), 1));
  wxSize size = TextSize(dc, maximum);
  DrawLabel(dc, maximum, plot.left - size.x, plot.top - size.y / 2);
  size = TextSize(dc, minimum);
  DrawLabel(dc, minimum, plot.left - size.x, plot.Bottom() - size.y / 2);
  size = TextSize(dc, "0");
  DrawLabel(dc, "0", plot.left - size.x / 2, plot.Bottom() + size.y / 2);
  size = TextSize(dc, last);
  DrawLabel(dc, last, plot.Right() - size.x / 2, plot.Bottom() + size.y / 2);
}

void LineInfoPanelCanvas::HandleMouse(wxMouseEvent& event) {
  if (!window_) return;
  const int n = window_->DisplayLength();
  // Nothing happens unless the data have exactly one entry per displayed column.
  if (n < 1 || window_->Data().Length() != n) return;
  const MarkerMouse mouse = MarkerEvent(event, n);
  const int y = CanvasPosition(event).y - kGraphPlotTop;
  // While a multiple-graph window collects curves, a left click hands it this window's data and
  // name and ends the collecting. Other events only show the hand cursor and the hint, and the
  // marker does not move.
  if (CurveCollector* target = PendingMultiLineTarget) {
    if (event.LeftDown()) {
      target->AddCurve(window_->Data(), window_->FileName());
      ReleasePressCapture();
      target->FinishAdding();
      return;
    }
    ShowCursor(HandCursor);
    window_->SetStatusText("Left Click to Add 1D-Data to Multiple Graph Window", 0);
  } else {
    MoveLineMarker(marker_, mouse);
  }
  // Field 3 shows the sample under the pointer, for example column 150 at zoom 3 is sample 50, and
  // the max keeps a zoom of 0 from dividing by zero. y is measured from the plot's top.
  const int zoom = std::max(window_->Zoom(), 1);
  window_->SetStatusText(
      GraphPointerText(mouse.x / zoom, y, ValueAt(window_->Data(), mouse.x)).c_str(), 3);
  window_->UpdateStatus();
}
