/*
 * Shows several 1D data curves on one scrolling graph, with one coloured legend line per curve
 * under the plot. MultiLineWindow owns the curve model (graph_) and keeps legends_ in the same
 * order as the model's curves. Every add or remove changes the model first, then the legend list,
 * then calls Rebuild, which renames the legends, resets the canvas plot and resizes the frame.
 * MultiLineFrame enables menus on activation and routes commands through a table, MultiLineCanvas
 * paints curves and a marker, and each ColourMessage legend opens a popup whose choice runs later
 * through CallAfter. Texts last entered, file names, colour data and the pending click-to-add
 * target live for the whole run and are shared by all graphs.
 */
#include "windows/MultiLineWindow.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "wxkit/Blocking.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/ValueDialogs.h"
#include "wxkit/WxText.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "rules/FileChecks.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectFilesDialog.h"
#include "windows/LineGraphWindow.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/ProjectionWindow.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

namespace {

constexpr const char* kTitlePrefix = "Multiline Graph:  ";

// The plot's fill.
const wxColour kPlotWhite(255, 255, 255);

// What the multi-line graphs share for the whole run: the texts last
// entered when saving and for "Add n", the filter of the add selector, the
// names of "Select Files" (room for as many files as a graph takes), and
// the colour dialog's data.
std::string lastTableFormat = "%.6g";
// Offered in the fill prompt, which PrepareSave shows only when the graph holds more than one
// curve; whatever is entered, or "" on cancel, replaces it.
std::string lastFillText = "invalid";
// Reset to "1" by AddFiles when it is more than the room left, so the prompt never offers a count
// that would be refused.
std::string lastFileCount = "2";
int addFilterIndex = 0;
// Built on first use. SelectFilesDialog fills the first n entries, and they stay for the next "Add
// n" in any graph.
std::array<NewString, kMaxCurves>& RememberedFileNames() {
  static std::array<NewString, kMaxCurves> names;
  return names;
}
// Built once with the full chooser open. ChooseColour works on a copy and writes it back only on
// OK, so a cancelled dialog keeps the custom colours from earlier.
wxColourData& SharedColourData() {
  static wxColourData data = [] {
    wxColourData made;
    made.SetChooseFull(true);
    return made;
  }();
  return data;
}

// Empty until SetPopupMenuRunner or SetColourDialogRunner stores one. While set, it is called in
// place of the real wx menu or dialog.
PopupMenuRunner& PopupRunner() {
  static PopupMenuRunner runner;
  return runner;
}
ColourDialogRunner& ColourRunner() {
  static ColourDialogRunner runner;
  return runner;
}

// Returns the chosen item id. wx returns wxID_NONE when the menu is dismissed, which OpenPopup
// ignores because it is none of the three popup ids.
int ShowPopupMenu(wxWindow* owner, wxMenu& menu, const wxPoint& at) {
  if (const PopupMenuRunner& runner = PopupRunner()) return runner(owner, menu, at);
  return owner->GetPopupMenuSelectionFromUser(menu, at);
}

// The WindowBlock on parent is held through either path. In the wx path, data changes only on OK.
bool AskColour(wxWindow* parent, wxColourData& data) {
  WindowBlock block(parent);
  if (const ColourDialogRunner& runner = ColourRunner()) return runner(parent, data);
  wxColourDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  data = dialog.GetColourData();
  return true;
}

// Extract sends these three kinds to a ProjectionWindow and every other kind to a LineInfoWindow.
bool IsProfileKind(std::uint32_t kind) {
  return kind == Kind1DProjection || kind == Kind1DAbelIntegral ||
         kind == Kind1DAbelReconstruction;
}

}  // namespace

wxColour ToWxColour(const CurveColour& c) { return wxColour(c.red, c.green, c.blue); }

void SetPopupMenuRunner(PopupMenuRunner runner) { PopupRunner() = std::move(runner); }
void SetColourDialogRunner(ColourDialogRunner runner) { ColourRunner() = std::move(runner); }

// --- The window --------------------------------------------------------------------------------

MultiLineWindow::MultiLineWindow() : ChildWindow(nullptr) {
  frame_ = new MultiLineFrame(this);
  canvas_ = new MultiLineCanvas(frame_, this);
  legendArea_ = new wxWindow(frame_, wxID_ANY);
  legendArea_->SetBackgroundColour(kGraphCanvas);
  popup_ = new MultiLinePopup();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(canvas_, 1, wxEXPAND);
  sizer->Add(legendArea_, 0, wxEXPAND);
  frame_->SetSizer(sizer);
  Arrange();
  SetFileName(WorkingFolder.empty() ? nullptr : (WorkingFolder + "/").c_str(), false);
  SetSaved(true);
}

// The canvas and legends are destroyed later with the frame. ForgetWindow clears their window_,
// and each of their handlers returns early on null. Clearing the pending target stops click-to-add
// from reaching a deleted window.
MultiLineWindow::~MultiLineWindow() {
  if (PendingMultiLineTarget == this) PendingMultiLineTarget = nullptr;
  delete popup_;
  // The canvases go with the frame, after this window.
  if (canvas_) canvas_->ForgetWindow();
  for (ColourMessage* legend : legends_) legend->ForgetWindow();
}

void MultiLineWindow::SetFileName(const char* name, bool replaceExtension) {
  SetTitlePrefix(kTitlePrefix);
  SetDefaultExtension(".asc");
  ChildWindow::SetFileName(name, replaceExtension);
}

// Returns -1 for a legend no longer in the list, which RunPopupCommand's range check rejects.
int MultiLineWindow::IndexOfLegend(const ColourMessage* legend) const {
  for (std::size_t i = 0; i < legends_.size(); ++i)
    if (legends_[i] == legend) return static_cast<int>(i);
  return -1;
}

// Must run after the model holds the curve at index, since the colour is read from it.
void MultiLineWindow::AddLegend(int index) {
  // Named by Rebuild, which knows the other curves' names.
  legends_.push_back(
      new ColourMessage(legendArea_, this, std::string(), ToWxColour(graph_.ColourOf(index))));
}

// When the model refuses the curve, no legend is made and the graph is not rebuilt. Otherwise the
// new legend goes last, matching the model's Count()-1.
bool MultiLineWindow::AddLine(DoubleArray& data, const char* name) {
  if (!graph_.AddLine(data, name)) return false;
  AddLegend(graph_.Count() - 1);
  Rebuild();
  return true;
}

// legends_ is indexed only after the model accepted the index, so a bad index never reaches the
// vector.
bool MultiLineWindow::RemoveLine(int index) {
  if (!graph_.RemoveLine(index)) return false;
  legends_[static_cast<std::size_t>(index)]->Destroy();
  legends_.erase(legends_.begin() + index);
  Rebuild();
  return true;
}

// Unlike Rebuild, this calls neither canvas Reset nor clears scrollRangeSet_. With width 0,
// ResetMarker finds position 0 outside [0,0) and resets the marker. OnActivate then re-enables the
// add items, since the graph now has room.
void MultiLineWindow::ClearAll() {
  graph_.Clear();
  for (ColourMessage* legend : legends_) legend->Destroy();
  legends_.clear();
  // The canvas keeps its plot and its scroll range until the next curve.
  Arrange();
  canvas_->ResetMarker();
  canvas_->Repaint();
  frame_->OnActivate(true);
}

// Order matters. The legends get their texts first so Arrange measures their new widths. Reset
// sets the plot's left edge from the new value range and puts the marker at 0. Clearing
// scrollRangeSet_ lets Arrange apply the new virtual width.
void MultiLineWindow::Rebuild() {
  // A name may need a longer tail once another curve's name ends like it.
  const std::vector<std::string> texts = graph_.LegendTexts(WorkingFolder);
  for (std::size_t i = 0; i < legends_.size() && i < texts.size(); ++i)
    legends_[i]->SetText(texts[i]);
  canvas_->Reset();
  scrollRangeSet_ = false;
  Arrange();
  canvas_->Repaint();
  // A hidden graph is set up when it is shown.
  if (ActiveChildFrame() == frame_) frame_->OnActivate(true);
}

// The first legend's height stands for every line's height; with no legends the area is 0 high and
// hidden.
void MultiLineWindow::Arrange() {
  const int lineHeight = legends_.empty() ? 0 : legends_.front()->GetClientSize().y;
  const int legendHeight = LegendAreaHeight(lineHeight, graph_.Count());
  int widestLegend = 0;
  for (std::size_t i = 0; i < legends_.size(); ++i) {
    legends_[i]->Move(kLegendLeft, LegendLineTop(lineHeight, static_cast<int>(i)));
    widestLegend = std::max(widestLegend, legends_[i]->GetSize().x);
  }
  legendArea_->SetMinSize(wxSize(-1, legendHeight));
  legendArea_->Show(legendHeight > 0);
  // The graph's width with the room that wide value labels take left of
  // the plot.
  const int virtualWidth = graph_.VirtualWidth() + canvas_->Plot().left - kGraphPlotLeft;
  // SetScrollbars with positions 0,0 scrolls back to the origin, so it runs once per Rebuild and
  // not on every Arrange.
  if (!scrollRangeSet_) {
    canvas_->SetScrollbars(1, 1, virtualWidth, kGraphFullHeight, 0, 0, true);
    scrollRangeSet_ = true;
  }
  int maxWidth = 0, maxHeight = 0;
  frame_->GetMaximumClientSize(&maxWidth, &maxHeight);
  const GraphFrameSize fit = FitGraphFrame(virtualWidth, kGraphFullHeight, legendHeight, maxWidth);
  // Wide enough for the longest legend line, as far as the screen allows.
  const int legendWidth =
      legends_.empty() ? 0 : std::min(LegendAreaWidth(widestLegend), std::max(maxWidth, 0));
  frame_->SetClientSize(std::max(fit.clientWidth, legendWidth), fit.clientHeight);
  frame_->Layout();
}

// Slot 2 holds the graph size and slot 1 the marker; HandleMouse uses slots 0 and 3.
void MultiLineWindow::UpdateStatus() {
  // The status line belongs to the active window.
  if (!canvas_ || ActiveChildFrame() != frame_) return;
  SetStatusText(GraphSizeText(graph_.GraphWidth()).c_str(), 2);
  SetStatusText(MultiLineMarkerText(canvas_->Marker().Position()).c_str(), 1);
}

// --- Adding curves --------------------------------------------------------------------------------

void MultiLineWindow::AddFiles(bool askCount) {
  // "Add n" asks for a count, then for that many names through SelectFilesDialog. The other path
  // takes any number of files from one multi-select dialog. Example: with room 4 and "6"
  // remembered, the prompt offers "1".
  std::vector<std::string> names;
  if (askCount) {
    const int room = kMaxCurves - graph_.Count();
    if (LeadingInteger(lastFileCount.c_str()) > room) lastFileCount = "1";
    const std::string prompt = FormatText(
        "Please Enter the Number n of Files\nto Add to Multiline Graph  (1 <= n <= %d)", room);
    const NewString entry = ThisGetTextFromUser(frame_, prompt.c_str(), DisplayTitle().c_str(),
                                                lastFileCount.c_str(), 3);
    if (entry.IsNull()) return;
    const int n = LeadingInteger(entry.CStr());
    if (n < 1 || n > room) {
      ShowMessage(frame_, "Invalid Number of Files Entered!",
                  "Error in Add Files to Multiline Graph", MessageError);
      return;
    }
    // Only a count that passed the range check is remembered.
    lastFileCount = entry.CStr();
    if (!SelectFilesDialog(frame_, n, RememberedFileNames().data(), SelectFiles1D, nullptr))
      return;
    for (int i = 0; i < n; ++i) names.push_back(RememberedFileNames()[static_cast<std::size_t>(i)].CStr());
  } else {
    names = MultiFileSelector(frame_, "Choose Files to Add to Multiline Graph", &addFilterIndex,
                              addFolder_.CStr(), Data1DFileFilter(), 0x201, nullptr, nullptr);
    if (names.empty()) return;
    // The next plain add opens in the folder of the first file chosen.
    addFolder_ = GetDirectory(names.front().c_str());
  }
  // The graph is hidden while the files load.
  Show(false);
  {
    wxBusyCursor busy;
    for (const std::string& name : names) {
      // Files not marked as 1D data are skipped without a message. AddLine refusing a file is
      // ignored too, and each accepted file rebuilds the graph.
      if ((ReadFileIdByName(name.c_str()) & FileCode::Data1D) == 0) continue;
      NewString loaded = NewString::Copy(name.c_str());
      DoubleArray data(&loaded, nullptr);
      AddLine(data, name.c_str());
    }
  }
  // Menus are refreshed here because Rebuild skips OnActivate while the frame is not the active
  // one.
  frame_->OnActivate(true);
  Show(true);
}

// Nothing happens when no values come from the clipboard.
void MultiLineWindow::Paste() {
  DoubleArray pasted = PastedValues(ClipboardText().Get());
  if (pasted.IsEmpty()) return;
  AddLine(pasted, GetCopied1DDataName());
}

// AddLine takes a non-const array, so the caller's const data is copied first.
void MultiLineWindow::AddCurve(const DoubleArray& data, const char* name) {
  DoubleArray copy = data.Copy();
  AddLine(copy, name);
}

// When this graph waits for click-to-add, the AddSingle command toggles the wait off before the
// window is shown.
void MultiLineWindow::FinishAdding() {
  if (!frame_) return;
  if (PendingMultiLineTarget == this) frame_->OnMenuCommand(kCmdMultiLineAddSingle);
  Show(true);
}

// --- The popup menu ----------------------------------------------------------------------------------

void MultiLineWindow::OpenPopup(ColourMessage* legend, const wxPoint& at) {
  // Only Delete, Extract and Colour act. The work is queued after the legend's mouse event, and
  // the weak reference drops it if the legend is gone by then. The index is looked up when the
  // queued call runs, since removals may have shifted it.
  if (!popup_ || !legend) return;
  popup_->target = legend;
  const int item = ShowPopupMenu(legendArea_, *popup_, at);
  if (item != kPopupDelete && item != kPopupExtract && item != kPopupColour) return;
  // After the legend's own mouse event: removing the curve deletes it.
  wxWeakRef<ColourMessage> target(legend);
  frame_->CallAfter([this, target, item] {
    if (target) RunPopupCommand(IndexOfLegend(target.get()), item);
  });
}

void MultiLineWindow::RunPopupCommand(int index, int item) {
  // This range check also covers the -1 that IndexOfLegend returns.
  if (index < 0 || index >= graph_.Count()) return;
  switch (item) {
    case kPopupDelete:
      RemoveLine(index);
      break;
    case kPopupExtract:
      Extract(index);
      break;
    case kPopupColour:
      ChooseColour(index);
      break;
    default:
      break;
  }
}

// The new window gets its own copy, so later changes to this graph don't reach it; an empty copy
// opens nothing.
void MultiLineWindow::Extract(int index) {
  const MultiLineModel::Curve& curve = graph_.CurveAt(index);
  DoubleArray copy = curve.data.Copy();
  if (copy.IsEmpty()) return;
  if (IsProfileKind(copy.Kind()))
    ShowOrDelete(new ProjectionWindow(copy, curve.name.c_str(), nullptr));
  else
    ShowOrDelete(new LineInfoWindow(copy, curve.name.c_str()));
}

// The model, the legend text and the plot all take the same colour, so the legend stays matched
// with its curve.
void MultiLineWindow::ChooseColour(int index) {
  wxColourData data = SharedColourData();
  if (!AskColour(frame_, data)) return;
  SharedColourData() = data;
  const wxColour chosen = data.GetColour();
  graph_.SetColour(index, {chosen.Red(), chosen.Green(), chosen.Blue()});
  legends_[static_cast<std::size_t>(index)]->SetTextColour(chosen);
  canvas_->Repaint();
}

// --- Saving ------------------------------------------------------------------------------------------

bool MultiLineWindow::PrepareSave(const char*) {
  // The fill value starts at 0 and is replaced only when there is more than one curve; an empty
  // graph skips both prompts and still returns true.
  fillValue_ = 0.0;
  if (graph_.Count() == 0) return true;
  const NewString format = AskNumberFormat(frame_, "Saving File", lastTableFormat.c_str(), false);
  lastTableFormat = tableFormat_ = format.CStr();
  if (graph_.Count() > 1) {
    const NewString fill =
        ThisGetTextFromUser(frame_, kFillValuePrompt, "Saving File", lastFillText.c_str(), 1);
    lastFillText = fill.IsNull() ? "" : fill.CStr();
    fillValue_ = Atod(lastFillText.c_str());
  }
  return true;
}

int MultiLineWindow::WriteFile(FILE* file, const char*) {
  // Falls back to the last format used by any graph when this one has none yet.
  const char* format = tableFormat_.empty() ? lastTableFormat.c_str() : tableFormat_.c_str();
  return WriteCurveTable(file, graph_, format, fillValue_, AsciiDelimiter,
                         InvalidSubstitutionText.c_str())
             ? 1
             : 0;
}

// --- The frame ---------------------------------------------------------------------------------------

MultiLineFrame::MultiLineFrame(MultiLineWindow* window) : ChildFrame(window) {}

// On deactivation only the press capture is released. On activation the View group is disabled
// before Refresh is enabled again, so Refresh stays usable; in the other order the group disable
// would turn it off.
void MultiLineFrame::OnActivate(bool active) {
  MultiLineWindow* window = Window();
  if (!window) return;
  ChildFrame::OnActivate(active);
  if (!active) {
    if (window->Canvas()) window->Canvas()->ReleasePressCapture();
    return;
  }
  MenuSwitch* bar = ShellMenuBar();
  if (!bar) return;
  for (int id : {kCmdFileSave, kCmdFileSaveAs}) EnableMenuGroup(*bar, id);
  DisableMenuGroup(*bar, kMenuView);
  EnableMenuGroup(*bar, kCmdViewRefresh);
  DisableMenuGroup(*bar, kMenuInfo);
  EnableMenuGroup(*bar, kMenuMultiLine);
  // The add commands and Paste are enabled only while the graph has room for another curve.
  const bool room = !window->Graph().IsFull();
  for (int id : std::initializer_list<int>{kCmdMultiLineAddSingle, kCmdMultiLineAdd1DDataFiles,
                                           kCmdMultiLineAddN1DDataFiles, kCmdEditPaste})
    SetMenuGroupEnabled(*bar, id, room);
  if (PendingMultiLineTarget == window) {
    // A full graph stops waiting.
    if (room)
      bar->Check(kCmdMultiLineAddSingle, true);
    else
      PendingMultiLineTarget = nullptr;
  }
  window->UpdateStatus();
}

namespace {

// The handlers ignore the command id; each table row names its own.
void ToggleClickToAdd(MultiLineFrame& frame, int) { frame.ToggleClickToAdd(); }

void AddFiles(MultiLineFrame& frame, int) { frame.Window()->AddFiles(false); }

void AddNFiles(MultiLineFrame& frame, int) { frame.Window()->AddFiles(true); }

void ClearAll(MultiLineFrame& frame, int) { frame.Window()->ClearAll(); }

void Paste(MultiLineFrame& frame, int) { frame.Window()->Paste(); }

void Repaint(MultiLineFrame& frame, int) {
  if (frame.Window()->Canvas()) frame.Window()->Canvas()->Repaint();
}

// The graph's own commands; the rest are the document's.
const CommandRow<MultiLineFrame> kMultiLineCommands[] = {
    {kCmdMultiLineAddSingle, ToggleClickToAdd},
    {kCmdToolAdd, ToggleClickToAdd},
    {kCmdMultiLineAdd1DDataFiles, AddFiles},
    {kCmdMultiLineAddN1DDataFiles, AddNFiles},
    {kCmdMultiLineClearAll, ClearAll},
    {kCmdEditPaste, Paste},
    {kCmdViewRefresh, Repaint},
};

}  // namespace

// Ids missing from the table go to the document's ChildFrame handling.
void MultiLineFrame::OnMenuCommand(int id) {
  if (!Window()) return;
  if (!RunCommandRow(kMultiLineCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

// Uses the same table as OnMenuCommand, so the two always agree.
bool MultiLineFrame::HandlesCommand(int id) const {
  return FindRow(kMultiLineCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}

// Slot 0 shows the click prompt while waiting and is cleared when the wait ends.
void MultiLineFrame::ToggleClickToAdd() {
  MultiLineWindow* window = Window();
  const bool waiting = ToggleWaiting(PendingMultiLineTarget, window, kCmdMultiLineAddSingle);
  window->SetStatusText(waiting ? "Click on 1D-Data to Add to Multi-Line-Graph" : "", 0);
}

// --- The graph canvas --------------------------------------------------------------------------------

MultiLineCanvas::MultiLineCanvas(wxWindow* frame, MultiLineWindow* window)
    : TickCanvas(frame, PlotRect{kGraphPlotLeft, kGraphPlotTop, window->Graph().GraphWidth(),
                                 kGraphPlotHeight}),
      window_(window),
      marker_(window->Graph().GraphWidth()) {
  // The refresh command goes through the frame's View Refresh command, the same path as the menu
  // item.
  marker_.MoveTo(0);
  if (LabelFont) SetFont(*LabelFont);
  SetRefreshCommand([this] {
    if (window_ && window_->GraphFrame()) window_->GraphFrame()->OnMenuCommand(kCmdViewRefresh);
  });
}

// Releases any mouse capture still held, before the window goes away.
MultiLineCanvas::~MultiLineCanvas() { ReleasePressCapture(); }

void MultiLineCanvas::Reset() {
  if (!window_) return;
  const MultiLineModel& graph = window_->Graph();
  const int width = graph.GraphWidth();
  // The left edge makes room for the widest of the low, high and middle value labels. For example,
  // Low -2 and High 6 are measured with 2.
  const int left = graph.Count() > 0 ? LabelledPlotLeft({graph.Low(), graph.High(),
                                                         (graph.Low() + graph.High()) / 2})
                                     : kGraphPlotLeft;
  SetPlot(PlotRect{left, kGraphPlotTop, width, kGraphPlotHeight});
  marker_.Reset(width);
  marker_.MoveTo(0);
}

void MultiLineCanvas::ResetMarker() {
  if (!window_) return;
  const int width = window_->Graph().GraphWidth();
  // A marker still inside [0,width) is kept; only one outside it is reset, and the status line is
  // refreshed.
  if (marker_.Position() >= 0 && marker_.Position() < width) return;
  marker_.Reset(width);
  window_->UpdateStatus();
}

void MultiLineCanvas::DrawGraph(wxDC& dc, const wxRect& area) {
  if (!window_) return;
  SetCrispLines(dc);
  const MultiLineModel& graph = window_->Graph();
  const PlotRect& plot = Plot();
  const int width = graph.GraphWidth();
  // A black border one pixel outside the plot, filled white. After Clear
  // All the graph is 0 wide: only the border's two columns remain.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawRectangle(plot.left - 1, plot.top - 1, width + 2, plot.height + 2);
  if (width > 0) {
    dc.SetBrush(wxBrush(kPlotWhite));
    dc.DrawRectangle(plot.left, plot.top, width, plot.height);
  }
  dc.SetPen(*wxBLACK_PEN);
  DrawTicks(dc);
  for (int c = 0; c < graph.Count(); ++c) {
    const MultiLineModel::Curve& curve = graph.CurveAt(c);
    const int n = curve.data.Length();
    // A curve whose levels don't match its data length is not drawn.
    if (curve.levels.Length() != n) continue;
    dc.SetPen(wxPen(ToWxColour(graph.ColourOf(c))));
    // Only the damaged columns are drawn, in plot coordinates, with one column more on each side.
    // Example: area left 100 and plot left 60 start at column 39.
    for (const LineSegment& s :
         CurveSegments(plot, curve.levels.Data(), curve.data.Data(), n,
                       area.GetLeft() - plot.left - 1, area.GetRight() - plot.left + 1))
      dc.DrawLine(s.x1, s.y1, s.x2, s.y2);
  }
  dc.SetPen(wxPen(kGraphGrey));
  DrawMarker(dc, marker_.Position());
  if (graph.Count() > 0) DrawRangeLabels(dc, graph.Low(), graph.High(), width);
}

void MultiLineCanvas::HandleMouse(wxMouseEvent& event) {
  if (!window_) return;
  const MultiLineModel& graph = window_->Graph();
  const int width = graph.GraphWidth();
  // On an empty or zero-width graph, mouse events leave the marker and status line as they are.
  if (graph.Count() == 0 || width <= 0) return;
  const MarkerMouse mouse = MarkerEvent(event, width);
  // y is measured from the plot's top, and ValueAtRow turns it into the value shown in status slot
  // 3.
  const int y = CanvasPosition(event).y - Plot().top;
  MoveLineMarker(marker_, mouse);
  window_->SetStatusText("", 0);
  window_->SetStatusText(MultiLinePointerText(mouse.x, y, graph.ValueAtRow(y)).c_str(), 3);
  window_->UpdateStatus();
}

// --- The legend --------------------------------------------------------------------------------------

ColourMessage::ColourMessage(wxWindow* parent, MultiLineWindow* window, const std::string& text,
                             const wxColour& colour)
    : wxWindow(parent, wxID_ANY), window_(window), text_(text), colour_(colour) {
  // OnPaint clears the whole window itself, so wx draws no background first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(kGraphCanvas);
  if (LabelFont) SetFont(*LabelFont);
  FitToText();
  Bind(wxEVT_PAINT, &ColourMessage::OnPaint, this);
  const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
      wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
      wxEVT_RIGHT_UP,  wxEVT_RIGHT_DCLICK, wxEVT_MOTION,      wxEVT_ENTER_WINDOW};
  for (const auto& type : mouseEvents) Bind(type, &ColourMessage::OnMouse, this);
}

// Example: an empty text with a character height of 16 gives a 16 by 16 line.
void ColourMessage::FitToText() {
  // As large as the text; an unnamed curve keeps a line of its own to click.
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const wxSize extent = dc.GetTextExtent(ToWx(text_));
  const int height = dc.GetCharHeight();
  SetClientSize(std::max(extent.x, height), std::max(extent.y, height));
}

void ColourMessage::SetText(const std::string& text) {
  // Setting the same text again neither resizes nor repaints.
  if (text == text_) return;
  text_ = text;
  FitToText();
  Refresh();
}

void ColourMessage::SetTextColour(const wxColour& colour) {
  colour_ = colour;
  Refresh();
  // Update repaints at once, so the new colour shows while the colour dialog's effects are still
  // on screen.
  Update();
}

void ColourMessage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  dc.SetTextForeground(colour_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(ToWx(text_), 0, 0);
}

void ColourMessage::OnMouse(wxMouseEvent& event) {
  // Skip lets the event go on to default handling after this handler.
  event.Skip();
  if (!window_) return;
  // A left double click extracts at once, while the right button opens the menu at the pointer,
  // converted into the legend area's coordinates where the menu is shown.
  if (event.LeftDClick()) {
    window_->RunPopupCommand(window_->IndexOfLegend(this), kPopupExtract);
  } else if (event.RightDown() || event.RightDClick()) {
    wxWindow* area = window_->LegendArea();
    window_->OpenPopup(this, area->ScreenToClient(ClientToScreen(event.GetPosition())));
  } else {
    // The hand cursor is not set while a busy cursor is showing.
    if (!wxIsBusy() && HandCursor) SetCursor(*HandCursor);
    window_->SetStatusText("Right Double Click for Popup Menu", 0);
  }
}

// --- The popup menu ----------------------------------------------------------------------------------

MultiLinePopup::MultiLinePopup() {
  // These ids are the only ones OpenPopup and RunPopupCommand act on; Colour has no help text.
  Append(kPopupDelete, "&Delete", "Remove 1D-Data");
  Append(kPopupExtract, "&Extract", "Extract 1D-Data");
  Append(kPopupColour, "&Colour");
}
