/*
 * Shows one numeric profile as a pixel-per-sample graph with three markers, and runs the profile
 * commands on the marked range. The window takes the data over, then builds the frame, the marker
 * panel and the canvas. Each of these keeps a back pointer that the other side's destructor
 * clears. Menu commands reach ProjectionFrame::OnMenuCommand, which copies the canvas markers into
 * the frame and tries four sources in turn: its own table, the registered commands, the shared
 * data commands and the base frame. It then places the result or shows the window the command
 * made. Mouse clicks either complete a pending action that spans windows or move markers.
 * UpdateMarkerTexts then writes the fields and the status line.
 */
#include "windows/ProjectionWindow.h"

#include <wx/dc.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <utility>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/MenuModel.h"
#include "wxkit/SharedObjects.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/Data1DDialogs.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/LineGraphWindow.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

// Set by ToggleSubtraction in the armed window and cleared when it is toggled off or that window
// is destroyed. Canvases of other windows read it to complete the subtraction on a left click.
ProjectionWindow* PendingSubtract1DSource = nullptr;

namespace {

const wxColour kCentreMarker(255, 0, 0);
const wxColour kEdgeMarker(0, 0, 255);

// A function-local static is built on first use, so registration works whenever another module's
// code first calls RegisterProjectionCommand.
std::map<int, ProjectionCommand>& RegisteredCommands() {
  static std::map<int, ProjectionCommand> commands;
  return commands;
}

// The name of a new window in the folder of a file: the folder with a
// trailing separator, from which the window makes a "Noname"; null for a
// file without a folder.
std::string FolderNameOf(const char* fileName) {
  // A null file name counts as empty. An empty folder gives an empty string, which OrNull turns
  // into null. If the folder comes back as "data", the name becomes "data/"; one already ending in
  // '/' is kept. The empty check comes first because back() needs a character.
  const NewString folder = GetDirectory(fileName ? fileName : "");
  if (folder.IsEmptyText()) return std::string();
  std::string name = folder.CStr();
  if (name.back() != '/') name += '/';
  return name;
}

// The pointer lives only as long as text, so callers keep the string alive across the call that
// uses it.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// A new projection window of the data in the folder of fileName.
ProjectionWindow* NewProjectionInFolderOf(DoubleArray& data, const char* fileName) {
  const std::string folder = FolderNameOf(fileName);
  return new ProjectionWindow(data, OrNull(folder), nullptr);
}

}  // namespace

// An empty function removes the id. Registering an id again replaces the earlier command.
void RegisterProjectionCommand(int id, ProjectionCommand command) {
  if (command)
    RegisteredCommands()[id] = std::move(command);
  else
    RegisteredCommands().erase(id);
}

// --- The window ------------------------------------------------------------------------------

ProjectionWindow::ProjectionWindow(DoubleArray& data, const char* name,
                                   const wxColour* curveColour) {
  // The data must be in place before the canvas is built, because its constructor reads the
  // window's display length and kind. ComputeLevels runs before fullWidth_ is derived from
  // displayLength_.
  data_ = std::move(data);
  ComputeLevels();
  fullWidth_ = displayLength_ + kGraphMarginWidth;
  frame_ = new ProjectionFrame(this);
  panel_ = new ProjectionPanel(frame_, this);
  canvas_ = new ProjectionCanvas(frame_, this, curveColour);
  // Runs only after all three parts exist; ArrangeFrame returns early if any of them is missing.
  ArrangeFrame(true);
  UpdateMarkerTexts();
  SetFileName(name, true);
  // The frame, panel and canvas are still built for empty data; only the window is marked not OK.
  if (data_.IsEmpty()) MarkNotOk();
}

ProjectionWindow::~ProjectionWindow() {
  if (canvas_) {
    // Painting is turned off before the back pointers are cleared, so no paint runs against a
    // window that is going away.
    canvas_->EnablePainting(false);
    canvas_->ForgetWindow();
  }
  if (panel_) panel_->ForgetWindow();
  // Without this, another canvas would still treat a destroyed window as the subtraction source.
  if (PendingSubtract1DSource == this) PendingSubtract1DSource = nullptr;
}

TickCanvas* ProjectionWindow::GraphCanvas() const { return canvas_; }

void ProjectionWindow::SetFileName(const char* name, bool replaceExtension) {
  const ProfileKindInfo& kind = ProfileKindOf(data_.Kind());
  SetKindName(name, replaceExtension, kind.titlePrefix, kind.extension);
}

int ProjectionWindow::WriteFile(FILE* file, const char* name) {
  return WriteData(file, name, Data1DWindow::Projection);
}

void ProjectionWindow::UpdateMarkerTexts() {
  if (!canvas_ || !panel_) return;
  const ProfileMarkers& m = canvas_->Markers();
  panel_->ShowMarkers(m.Left(), m.Centre(), m.Right());
  // The status line belongs to the active window.
  if (ActiveChildFrame() != frame_) return;
  // The size counts both ends, in either order: L=10, R=4 gives |4-10|+1 = 7 samples.
  SetStatusText(GraphSizeText(std::abs(m.Right() - m.Left()) + 1).c_str(), 2);
  SetStatusText(ProfileMarkerText(data_, m.Left(), m.Centre(), m.Right()).c_str(), 1);
}

void ProjectionWindow::ArrangeFrame(bool create) {
  if (!frame_ || !canvas_ || !panel_) return;
  canvas_->SetAxis();
  // Painting stays off while the axis and sizers change and is turned back on once the layout is
  // set.
  canvas_->EnablePainting(false);
  // The height of a marker field sets the panel's minimum height (h+8) and the extra height asked
  // of FitGraphFrame (h+9).
  const int h = panel_->Field(1)->GetBestSize().GetHeight();
  if (create) {
    panel_->SetMinSize(wxSize(-1, h + 8));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas_, 1, wxEXPAND | wxBOTTOM, 1);
    sizer->Add(panel_, 0, wxEXPAND);
    frame_->SetSizer(sizer);
  }
  canvas_->EnablePainting(true);
  // The room that wide value labels take left of the plot.
  const int labelRoom = canvas_->Plot().left - kGraphPlotLeft;
  // The first call sets one-pixel scroll units. Later calls only adjust the virtual size, because
  // fullWidth_ is fixed at construction and the data may have grown since.
  if (!scrollRangeSet_) {
    canvas_->SetScrollbars(1, 1, fullWidth_ + labelRoom, kGraphFullHeight, 0, 0, true);
    scrollRangeSet_ = true;
  } else {
    // Every sample of longer data stays reachable.
    canvas_->SetVirtualSize(
        std::max(fullWidth_ + labelRoom, GraphCanvasWidth(canvas_->Plot().left, displayLength_)),
        kGraphFullHeight);
  }
  int maxWidth = 0, maxHeight = 0;
  // The largest client area the frame may take caps the width FitGraphFrame chooses.
  frame_->GetMaximumClientSize(&maxWidth, &maxHeight);
  const GraphFrameSize fit =
      FitGraphFrame(fullWidth_ + labelRoom, kGraphFullHeight, h + 9, maxWidth);
  // A short profile still shows all three marker fields.
  const int fieldsWidth = panel_->FieldsWidth();
  // Never narrower than the three labelled fields, even for a profile of a few samples.
  frame_->SetClientSize(std::max(fit.clientWidth, fieldsWidth), fit.clientHeight);
  frame_->Layout();
}

void ProjectionWindow::DataChanged() {
  // Levels come first because SetMarkerLength and ResetMarkers use the new displayLength_. The
  // marker length is set before the markers are fitted to it.
  ComputeLevels();
  if (canvas_) {
    canvas_->SetMarkerLength(displayLength_);
    canvas_->ResetMarkers();
  }
  ArrangeFrame(false);
  // Every data change leaves the window unsaved.
  SetSaved(false);
  if (canvas_) canvas_->Repaint();
  UpdateMarkerTexts();
}

// --- The frame -------------------------------------------------------------------------------

// Room for the marker fields from the start: the window sizes the frame to
// its graph.
ProjectionFrame::ProjectionFrame(ProjectionWindow* window) : DataFrame(window, 300, 360) {}

void ProjectionFrame::OnActivate(bool active) {
  // The base activation runs first. Whole menus are then disabled and single items inside them
  // enabled again, so the order of these calls matters.
  DataFrame::OnActivate(active);
  ProjectionWindow* window = Window();
  MenuSwitch* bar = ShellMenuBar();
  if (!active || !window || !bar) return;
  // The shared menu bar shows the subtraction check again when the armed window becomes active.
  if (PendingSubtract1DSource == window) bar->Check(kCmdData1DSubtractDistribution, true);
  for (int id : {kCmdFileSave, kCmdFileSaveAs, kMenuType}) EnableMenuGroup(*bar, id);
  for (int id : {kCmdType2DPhaseData, kCmdType2DMod2PiData, kCmdType2DReconstruction,
                 kCmdType2DGeneralData, kMenuEdit})
    DisableMenuGroup(*bar, id);
  for (int id : {kCmdEditCopy, kCmdEditPaste, kMenuData1D}) EnableMenuGroup(*bar, id);
  for (int id : {kCmdData1DMeanValue, kMenuView}) DisableMenuGroup(*bar, id);
  EnableMenuGroup(*bar, kCmdViewRefresh);
  DisableMenuGroup(*bar, kMenuInfo);
  for (int id : {kCmdInfoSum, kCmdInfoLineData, kCmdInfoLineGraph}) EnableMenuGroup(*bar, id);
  DisableMenuGroup(*bar, kMenuAbel);
  // The kind decides the last switches: projections lose Determine Centre, Abel integral data get
  // the Abel menu except Get Integral Data, and reconstructions get Create Radial 2D Data.
  switch (window->Kind()) {
    case Kind1DProjection:
      DisableMenuGroup(*bar, kCmdData1DDetermineCenter);
      break;
    case Kind1DAbelIntegral:
      EnableMenuGroup(*bar, kMenuAbel);
      DisableMenuGroup(*bar, kCmdAbelGetIntegralData);
      break;
    case Kind1DAbelReconstruction:
      EnableMenuGroup(*bar, kCmdAbelCreateRadial2DData);
      break;
    default:
      break;
  }
  // The status line is written only for the active frame, so activation brings it up to date.
  window->UpdateMarkerTexts();
}

namespace {

void ChangeKind(ProjectionFrame& frame, int id) { frame.ChangeKind(id); }
void Paste(ProjectionFrame& frame, int) { frame.Paste(); }

// Operations that compute a new array hand it to SetResult; OnMenuCommand places it once the
// command returns.
void RemoveLinearTilt(ProjectionFrame& frame, int) {
  frame.SetResult(frame.Window()->Data().RemoveLinearTilt(frame.Left(), frame.Right()));
}

// The fitted line's parameters go to the protocol only when the operation gave a usable result.
void RemoveFittedLinearTilt(ProjectionFrame& frame, int) {
  double a = 0, errorA = 0, b = 0, errorB = 0;
  frame.SetResult(frame.Window()->Data().RemoveFittedLinearTilt(frame.Left(), frame.Right(), &a,
                                                                &errorA, &b, &errorB));
  if (frame.Result().IsOk())
    ProtocolPrintf("\nFitted Line y = a + bx: a = %g +- %g, b = %g +- %g", a, errorA, b, errorB);
}

void Clip(ProjectionFrame& frame, int) { frame.Clip(); }
void Rescale(ProjectionFrame& frame, int) { frame.Rescale(); }

void LeftSideOnly(ProjectionFrame& frame, int) {
  // The left half uses L..C, the right half C..R and the average all three markers read at the
  // start of the command.
  frame.SetResult(frame.Window()->Data().LeftSideOnly(frame.Left(), frame.Centre()));
}

void RightSideOnly(ProjectionFrame& frame, int) {
  frame.SetResult(frame.Window()->Data().RightSideOnly(frame.Centre(), frame.Right()));
}

void AverageLeftAndRight(ProjectionFrame& frame, int) {
  frame.SetResult(
      frame.Window()->Data().AverageLeftAndRight(frame.Left(), frame.Centre(), frame.Right()));
}

void DetermineCentre(ProjectionFrame& frame, int) { frame.DetermineCentre(); }
void ToggleSubtraction(ProjectionFrame& frame, int) { frame.ToggleSubtraction(); }
void Repaint(ProjectionFrame& frame, int) { frame.Window()->Canvas()->Repaint(); }
void LineGraphOfRange(ProjectionFrame& frame, int) { frame.LineGraphOfRange(); }
void DataChanged(ProjectionFrame& frame, int) { frame.Window()->DataChanged(); }

// The projection window's own commands; the registered ones and the shared
// 1D commands follow them.
const CommandRow<ProjectionFrame> kProjectionCommands[] = {
    {kCmdType1DIntegralDataTomography, ChangeKind},
    {kCmdType1DIntegralDataAbelTransform, ChangeKind},
    {kCmdType1DAbelReconstruction, ChangeKind},
    {kCmdEditPaste, Paste},
    {kCmdData1DRemoveLinearTilt, RemoveLinearTilt},
    {kCmdData1DRemoveFittedLinearTilt, RemoveFittedLinearTilt},
    {kCmdData1DClip, Clip},
    {kCmdEditClip, Clip},
    {kCmdData1DRescale, Rescale},
    {kCmdData1DLeftSideOnly, LeftSideOnly},
    {kCmdData1DRightSideOnly, RightSideOnly},
    {kCmdData1DAverageLeftAndRight, AverageLeftAndRight},
    {kCmdData1DDetermineCenter, DetermineCentre},
    {kCmdData1DSubtractDistribution, ToggleSubtraction},
    {kCmdEditSubtractImage2DData, ToggleSubtraction},
    {kCmdViewRefresh, Repaint},
    {kCmdInfoLineGraph, LineGraphOfRange},
    {kCmdRedraw, DataChanged},
};

}  // namespace

void ProjectionFrame::OnMenuCommand(int id) {
  ProjectionWindow* window = Window();
  if (!window || !window->Canvas()) return;
  // The markers are copied before the command runs, so every step of the command sees the same L,
  // C and R.
  const ProfileMarkers& markers = window->Canvas()->Markers();
  left_ = markers.Left();
  centre_ = markers.Centre();
  right_ = markers.Right();
  // Emptied first, so FinishResult places only what this command produced.
  ResetResult();
  // Read once before the command, so the result's destination does not change midway.
  const bool newWindow = Is1DCreateNewWindow();
  // Lookup order: own table, registered commands, shared 1D data commands, and last the base
  // frame. The first one that knows the id handles it.
  if (!RunCommandRow(kProjectionCommands, *this, id)) {
    auto registered = RegisteredCommands().find(id);
    if (registered != RegisteredCommands().end()) {
      // The command is copied out of the map, so it can still run if it changes the registry.
      const ProjectionCommand command = registered->second;
      command(*this, id);
    } else if (!RunDataCommand(id, newWindow)) {
      ChildFrame::OnMenuCommand(id);
    }
  }
  // Taken out before FinishResult. ChangeKind and Paste call OnMenuCommand again from inside a
  // command, and the nested call reads the markers anew and handles created_ itself.
  ChildWindow* created = std::exchange(created_, nullptr);
  FinishResult(newWindow);
  ShowOrDelete(created);
}

bool ProjectionFrame::HandlesCommand(int id) const {
  return FindRow(kProjectionCommands, id) != nullptr || RegisteredCommands().count(id) != 0 ||
         DataFrame::HandlesCommand(id);
}

void ProjectionFrame::SetResult(DoubleArray result) {
  wxBusyCursor busy;
  result_ = std::move(result);
}

void ProjectionFrame::OpenResultWindow(DoubleArray&& result) {
  // The result moves into a new window named for the folder of this window's file.
  DoubleArray data = std::move(result);
  ShowOrDelete(NewProjectionInFolderOf(data, Window()->FileName()));
}

void ProjectionFrame::ChangeKind(int id) {
  ProjectionWindow* window = Window();
  // An id SetKind refuses changes nothing.
  if (!window->Data().SetKind(KindOfChangeCommand(id))) return;
  // The name is copied first, because what is being replaced is the window's own name.
  const NewString name = NewString::Copy(window->FileName());
  window->SetFileName(name.IsEmptyText() ? nullptr : name.CStr(),
                      !KeepsExtensionOnKindChange(name.CStr()));
  window->Canvas()->SetKindColour();
  // The refresh repaints with the new colour, and the reactivation applies the kind's menu
  // switches.
  OnMenuCommand(kCmdViewRefresh);
  OnActivate(true);
  window->SetNamed(false);
  window->SetSaved(false);
}

void ProjectionFrame::Paste() {
  ProjectionWindow* window = Window();
  DoubleArray pasted = PastedValues(ClipboardText().Get());
  // Clipboard text without values leaves the data as they were.
  if (pasted.IsEmpty()) return;
  // Pasted values keep the window's kind.
  pasted.SetKind(window->Data().Kind());
  window->Data() = std::move(pasted);
  const int n = window->Data().Length();
  ProjectionCanvas* canvas = window->Canvas();
  // The length is set before the typed moves, which are checked against it. n=5 gives markers 0,
  // 2, 4; n=4 gives 0, 1, 3; n=1 puts all three at 0.
  canvas->SetMarkerLength(n);
  canvas->SetLeftMarker(0);
  canvas->SetCentreMarker((n - 1) / 2);
  canvas->SetRightMarker(n - 1);
  // The redraw recomputes levels and layout for the new length.
  OnMenuCommand(kCmdRedraw);
  window->UpdateMarkerTexts();
}

void ProjectionFrame::Rescale() {
  double value = 1.0;
  int method = 0;
  // A cancelled dialog gives no result.
  if (!ScalingValueDialog(this, &value, &method)) return;
  const int length = RescaledLength(Window()->Data().Length(), value, method);
  // A factor or target that gives fewer than one sample produces no result.
  if (length < 1) return;
  wxBusyCursor busy;
  result_ = Window()->Data().Rescale(length, false);
}

void ProjectionFrame::Clip() {
  ProjectionWindow* window = Window();
  DoubleArray range = window->Data().Clip(left_, right_);
  // An empty range makes no window.
  if (range.IsEmpty()) return;
  // created_ is set even when the new window is not OK; OnMenuCommand shows or deletes it once the
  // result is placed.
  auto* clipped = new ProjectionWindow(range, nullptr, nullptr);
  if (clipped->IsOk()) {
    const std::string folder = FolderNameOf(window->FileName());
    clipped->SetFileName(OrNull(folder), true);
    // The centre keeps its place in the data: L=10 and C=25 put the clip's centre at 15.
    clipped->Canvas()->SetCentreMarker(centre_ - left_);
    clipped->UpdateMarkerTexts();
  }
  created_ = clipped;
}

void ProjectionFrame::DetermineCentre() {
  ProjectionWindow* window = Window();
  // Projections have no centre to determine here; OnActivate also disables this command for them.
  if (window->Kind() == Kind1DProjection) return;
  const double gravity = window->Data().CentreOfGravity(left_, right_);
  // A missing or invalid centre of gravity leaves the centre marker where it is.
  if (IsMinMarker(gravity) || !IsValidValue(gravity)) return;
  // Rounds half up for non-negative values: 12.4 gives 12 and 12.5 gives 13.
  window->Canvas()->SetCentreMarker(static_cast<int>(gravity + 0.5));
  window->UpdateMarkerTexts();
}

void ProjectionFrame::ToggleSubtraction() {
  ProjectionWindow* window = Window();
  // The armed window disarms itself here, either from its menu or from HandlePendingClick through
  // the source frame after a completed subtraction.
  if (PendingSubtract1DSource == window) {
    PendingSubtract1DSource = nullptr;
    CheckMenuItem(kCmdData1DSubtractDistribution, false);
    window->SetStatusText("", 0);
    return;
  }
  // Arming here replaces any other armed window.
  PendingSubtract1DSource = window;
  CheckMenuItem(kCmdData1DSubtractDistribution, true);
  window->SetStatusText("Click on 1D-Data to Subtract", 0);
}

void ProjectionFrame::LineGraphOfRange() {
  ProjectionWindow* window = Window();
  DoubleArray range = window->Data().Clip(left_, right_);
  if (range.IsEmpty()) return;
  ShowOrDelete(new LineInfoWindow(range, window->FileName()));
}

// --- The canvas --------------------------------------------------------------------------------

ProjectionCanvas::ProjectionCanvas(wxWindow* frame, ProjectionWindow* window,
                                   const wxColour* curveColour)
    : TickCanvas(frame, PlotRect{kGraphPlotLeft, kGraphPlotTop, window->DisplayLength(),
                                 kGraphPlotHeight}),
      window_(window),
      curveColour_(curveColour ? *curveColour : *wxBLACK),
      markers_(window->DisplayLength(), !IsAbelKind(window->Kind())) {
  // SetKindColour also chooses marker symmetry, which is why it runs before the first paint.
  if (LabelFont) SetFont(*LabelFont);
  SetKindColour();
  // A canvas refresh takes the same path as the View Refresh menu command.
  SetRefreshCommand([this] {
    if (window_ && window_->GraphFrame()) window_->GraphFrame()->OnMenuCommand(kCmdViewRefresh);
  });
}

ProjectionCanvas::~ProjectionCanvas() {
  // The mouse capture is released before the window is told the canvas is gone.
  ReleasePressCapture();
  if (window_) window_->ForgetCanvas();
}

void ProjectionCanvas::SetKindColour() {
  if (!window_) return;
  const ProfileKindInfo& kind = ProfileKindOf(window_->Kind());
  plotColour_ = wxColour(kind.plotColour[0], kind.plotColour[1], kind.plotColour[2]);
  markers_.SetSymmetric(!IsAbelKind(window_->Kind()));
  SetBackgroundColour(kGraphCanvas);
}

void ProjectionCanvas::SetAxis() {
  if (!window_) return;
  const DoubleArray& data = window_->Data();
  // Empty data keep the default plot left. Otherwise the plot starts far enough right for labels
  // of the minimum, the maximum and the midpoint.
  const int left = data.IsEmpty() ? kGraphPlotLeft
                                  : LabelledPlotLeft({data.GetMinimum(), data.GetMaximum(),
                                                      (data.GetMinimum() + data.GetMaximum()) / 2});
  SetPlot(PlotRect{left, kGraphPlotTop, window_->DisplayLength(), kGraphPlotHeight});
}

template <class Change>
bool ProjectionCanvas::MoveMarkers(Change change) {
  // Only the old and new columns of a marker that moved are repainted: C moving from 40 to 42
  // refreshes columns 40 and 42.
  const int before[3] = {markers_.Left(), markers_.Centre(), markers_.Right()};
  const bool accepted = change(markers_);
  const int after[3] = {markers_.Left(), markers_.Centre(), markers_.Right()};
  for (int i = 0; i < 3; ++i) {
    if (before[i] == after[i]) continue;
    RefreshMarkerColumn(before[i]);
    RefreshMarkerColumn(after[i]);
  }
  return accepted;
}

bool ProjectionCanvas::SetLeftMarker(int x) {
  return MoveMarkers([x](ProfileMarkers& m) { return m.TypeLeft(x); });
}

bool ProjectionCanvas::SetCentreMarker(int x) {
  return MoveMarkers([x](ProfileMarkers& m) { return m.TypeCentre(x); });
}

bool ProjectionCanvas::SetRightMarker(int x) {
  return MoveMarkers([x](ProfileMarkers& m) { return m.TypeRight(x); });
}

void ProjectionCanvas::ResetMarkers() {
  if (!window_) return;
  // The fields and status line are rewritten only when FitToLength reports a change.
  if (MoveMarkers([this](ProfileMarkers& m) { return m.FitToLength(window_->DisplayLength()); }))
    window_->UpdateMarkerTexts();
}

void ProjectionCanvas::DrawGraph(wxDC& dc, const wxRect& area) {
  if (!window_ || !paintingEnabled_) return;
  SetCrispLines(dc);
  const PlotRect& plot = Plot();
  const int n = window_->DisplayLength();
  // A one-pixel black border around the plot.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  // The black rectangle is one pixel larger on each side, and the plot fill then covers all of it
  // except the border.
  dc.DrawRectangle(plot.left - 1, plot.top - 1, n + 2, plot.height + 2);
  dc.SetBrush(wxBrush(plotColour_));
  dc.DrawRectangle(plot.left, plot.top, n, plot.height);
  dc.SetPen(*wxBLACK_PEN);
  DrawTicks(dc);
  const DoubleArray& data = window_->Data();
  const IntArray& levels = window_->Levels();
  // The curve is drawn only while levels, data and display length agree. Columns from one before
  // to one after the repaint area are passed, so segments crossing its edges are drawn too.
  if (levels.Length() == n && data.Length() == n) {
    dc.SetPen(wxPen(curveColour_));
    for (const LineSegment& s :
         CurveSegments(plot, levels.Data(), data.Data(), n, area.GetLeft() - plot.left - 1,
                       area.GetRight() - plot.left + 1))
      dc.DrawLine(s.x1, s.y1, s.x2, s.y2);
  }
  // The markers are drawn after the curve, so they stay on top: blue for the edges, red for the
  // centre.
  if (n > 0) {
    dc.SetPen(wxPen(kEdgeMarker));
    DrawMarker(dc, markers_.Left());
    DrawMarker(dc, markers_.Right());
    dc.SetPen(wxPen(kCentreMarker));
    DrawMarker(dc, markers_.Centre());
  }
  DrawLabels(dc);
}

void ProjectionCanvas::DrawLabels(wxDC& dc) {
  const DoubleArray& data = window_->Data();
  const int n = window_->DisplayLength();
  if (data.IsEmpty() || n < 1) return;
  DrawRangeLabels(dc, data.GetMinimum(), data.GetMaximum(), n);
}

bool ProjectionCanvas::HandlePendingClick(wxMouseEvent& event, bool* handleMarkers) {
  *handleMarkers = true;
  if (PendingMultiLineTarget || PendingTomoInputTarget) {
    if (event.LeftDown()) {
      ReleasePressCapture();
      // Either collector, or both, receives this window's data on a left press.
      for (CurveCollector* target : {PendingMultiLineTarget, PendingTomoInputTarget}) {
        if (!target) continue;
        target->AddCurve(window_->Data(), window_->FileName());
        target->FinishAdding();
      }
      return true;
    }
    ShowCursor(HandCursor);
    window_->SetStatusText("Left Click to Add 1D-Data to Other Window(s)", 0);
    *handleMarkers = false;
    return false;
  }
  ProjectionWindow* source = PendingSubtract1DSource;
  if (!source) return false;
  // In the armed window itself, clicks still move markers.
  if (source == window_) {
    ShowCursor(CrossCursor);
    window_->SetStatusText("Left Click on another Distribution you want to Subtract", 0);
    return false;
  }
  *handleMarkers = false;
  // Data of different lengths are never subtracted; the no-entry cursor explains why.
  const bool sameLength = source->DisplayLength() == window_->DisplayLength();
  if (event.LeftDown() && sameLength) {
    // The difference is the armed window's data minus this window's.
    DoubleArray difference = source->Data().Copy();
    if (difference.Subtract(window_->Data())) {
      if (ProjectionFrame* sourceFrame = source->GraphFrame())
        sourceFrame->OnMenuCommand(kCmdData1DSubtractDistribution);  // disarms the mode
      ProjectionWindow* result = NewProjectionInFolderOf(difference, window_->FileName());
      ReleasePressCapture();
      ShowOrDelete(result);
      return true;
    }
  }
  if (sameLength) {
    ShowCursor(HandCursor);
    window_->SetStatusText("Left Click on 1D-Data to Subtract", 0);
  } else {
    ShowCursor(NoEntryCursor);
    window_->SetStatusText("Cannot Subtract this 1D-Data because of Different Size", 0);
  }
  return false;
}

void ProjectionCanvas::HandleMouse(wxMouseEvent& event) {
  if (!window_) return;
  const int n = window_->DisplayLength();
  // Mouse events are ignored while data and display length disagree, for example between a data
  // change and its redraw.
  if (n < 1 || window_->Data().Length() != n) return;
  const MarkerMouse mouse = MarkerEvent(event, n);
  const int y = CanvasPosition(event).y - kGraphPlotTop;
  bool handleMarkers = true;
  // A completed click leaves the window as it is (it may even be gone).
  if (HandlePendingClick(event, &handleMarkers)) return;
  if (handleMarkers) {
    MarkerResponse response;
    MoveMarkers([&](ProfileMarkers& m) {
      response = m.HandleMouse(mouse);
      return response.moved;
    });
    ShowCursor(response.cursor);
  }
  // The fields and status are written after every mouse event, even one that did not move a
  // marker.
  window_->UpdateMarkerTexts();
  window_->SetStatusText(GraphPointerText(mouse.x, y, ValueAt(window_->Data(), mouse.x)).c_str(),
                         3);
}

// --- The marker fields -------------------------------------------------------------------------

ProjectionPanel::ProjectionPanel(wxWindow* frame, ProjectionWindow* window)
    : wxPanel(frame, wxID_ANY), window_(window) {
  // Each field keeps its marker number 1 to 3 as client data, so one handler serves all three.
  if (LabelFont) SetFont(*LabelFont);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->AddSpacer(10);
  const char* labels[3] = {"L", "C", "R"};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) sizer->AddSpacer(20);
    auto* label = new wxStaticText(this, wxID_ANY, labels[i]);
    fields_[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(60, -1), wxTE_PROCESS_ENTER);
    if (TextFont) fields_[i]->SetFont(*TextFont);
    fields_[i]->SetMinSize(wxSize(60, fields_[i]->GetBestSize().GetHeight()));
    fields_[i]->SetClientData(reinterpret_cast<void*>(static_cast<wxIntPtr>(i + 1)));
    fields_[i]->Bind(wxEVT_TEXT_ENTER, &ProjectionPanel::OnMarkerText, this);
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    sizer->Add(fields_[i], 0, wxALIGN_BOTTOM | wxBOTTOM, 5);
  }
  SetSizer(sizer);
}

ProjectionPanel::~ProjectionPanel() {
  if (window_) window_->ForgetPanel();
}

int ProjectionPanel::FieldsWidth() const {
  // From the font's metrics, which do not change once the panel is shown.
  int width = 10 + 2 * 20 + 10;
  for (const char* label : {"L", "C", "R"}) width += GetTextExtent(label).GetWidth() + 4 + 60;
  return width;
}

void ProjectionPanel::ShowMarkers(int left, int centre, int right) {
  const int values[3] = {left, centre, right};
  for (int i = 0; i < 3; ++i)
    fields_[i]->ChangeValue(wxString::Format("%d", values[i]));
}

void ProjectionPanel::OnMarkerText(wxCommandEvent& event) {
  if (!window_ || !window_->Canvas()) return;
  auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
  if (!field) return;
  // Only the leading integer of the text counts.
  const int x = LeadingInteger(field->GetValue().utf8_str());
  ProjectionCanvas* canvas = window_->Canvas();
  // Client data of 0, or none, moves no marker.
  switch (reinterpret_cast<wxIntPtr>(field->GetClientData())) {
    case 1:
      canvas->SetLeftMarker(x);
      break;
    case 2:
      canvas->SetCentreMarker(x);
      break;
    case 3:
      canvas->SetRightMarker(x);
      break;
    default:
      break;
  }
  // A refused entry shows the marker as it is.
  window_->UpdateMarkerTexts();
}
