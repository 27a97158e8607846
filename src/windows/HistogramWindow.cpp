#include "windows/HistogramWindow.h"

#include <wx/dc.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "wxkit/SharedObjects.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/GraphWindow.h"
#include "windows/LineGraphWindow.h"
#include "windows/Table1DWindow.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

namespace {

const wxColour kHistogramBackground(255, 245, 230);
const wxColour kHistogramCurve(0, 0, 255);
const wxColour kHistogramMarker(255, 0, 0);
// The plot: one column per bin of an image's 256, 200 rows of levels.
constexpr int kHistogramLevels = 200;
const PlotRect kHistogramPlot{0, 0, 256, 200};
// The read-outs' width when their texts ask for less.
constexpr int kReadoutWidth = 100;
// The panel's height when the rows below the plot ask for less; the plot
// keeps the place it has in a panel of that height.
constexpr int kPanelHeight = 270;

// The top of the canvas in a panel of that height: its centre 15 pixels
// above the panel's; a panel made higher for the read-outs keeps the plot
// where a panel of the usual height has it.
int CanvasTop(int panelHeight) {
  return std::min(panelHeight, kPanelHeight) / 2 - 15 - (kHistogramLevels + 2) / 2;
}

// A label's size from its text in its font: GTK reports the size in its own
// font until the label has been shown, which cut "255" short.
wxSize LabelSize(wxStaticText* label) {
  const wxSize best = label->GetBestSize();
  const wxSize text = label->GetTextExtent(label->GetLabel());
  return wxSize(std::max(best.x, text.x), std::max(best.y, text.y));
}

}  // namespace

// --- The panel -----------------------------------------------------------------------------------

HistogramPanel::HistogramPanel(wxWindow* parent, DoubleArray& histogram,
                               MarkerFunction markerFunction)
    : wxPanel(parent, wxID_ANY), markerFunction_(std::move(markerFunction)) {
  data_ = std::move(histogram);
  data_.SetKind(Kind1DGeneral);
  levels_ = data_.ScaleToLevels(kHistogramLevels, MinMarker, MaxMarker);
  bins_ = levels_.Length();
  if (LabelFont) SetFont(*LabelFont);
  // Without the theme's frame a read-out is as high as its text, which fits
  // below the x labels of the usual panel (GTK's framed field, twice as
  // high, would not), and GTK measures it the same before it is shown.
  for (wxTextCtrl*& readout : readouts_) {
    readout = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                             wxSize(kReadoutWidth, -1), wxTE_READONLY | wxBORDER_NONE);
    if (TextFont) readout->SetFont(*TextFont);
  }
  // The longest text a read-out can show: the last bin with the widest value
  // of its "%.6g" (a sign, six digits and a three-digit exponent).
  const wxString lastBin = wxString::Format("%d/", std::max(bins_ - 1, 0));
  for (wxChar digit = '0'; digit <= '9'; ++digit) {
    const wxString value =
        wxString("-") + digit + "." + wxString(digit, 5) + "e-" + wxString(digit, 3);
    readoutText_ = std::max(readoutText_, readouts_[0]->GetTextExtent(lastBin + value).GetWidth());
  }
  const double maximum = data_.GetMaximum();
  const std::string texts[5] = {"0", "0",
                                FormatText("%u", static_cast<unsigned>(std::max(bins_ - 1, 0))),
                                FormatText("%.3g", maximum), FormatText("%.3g", maximum * 0.5)};
  for (int i = 0; i < 5; ++i)
    labels_[i] = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(texts[i].c_str()));
  canvas_ = new HistogramPanelCanvas(this);
  Bind(wxEVT_SIZE, &HistogramPanel::OnSize, this);
  UpdateReadouts();
}

void HistogramPanel::UpdateReadouts() {
  if (!canvas_) return;
  const HistogramMarkers& m = canvas_->Markers();
  if (bins_ > 0) {
    readouts_[0]->ChangeValue(
        wxString::FromUTF8(HistogramReadoutText(m.Left(), ValueAt(data_, m.Left())).c_str()));
    readouts_[1]->ChangeValue(
        wxString::FromUTF8(HistogramReadoutText(m.Right(), ValueAt(data_, m.Right())).c_str()));
  }
  if (markerFunction_) markerFunction_(this);
}

void HistogramPanel::OnSize(wxSizeEvent& event) {
  Arrange();
  event.Skip();
}

int HistogramPanel::ReadoutWidth() const {
  constexpr int kCaret = 2;
  return std::max(kReadoutWidth,
                  readouts_[0]->GetSizeFromTextSize(readoutText_ + kCaret).GetWidth());
}

int HistogramPanel::ReadoutTop(int canvasBottom) const {
  return canvasBottom + 6 + LabelSize(labels_[0]).GetHeight() + 2;
}

int HistogramPanel::NeededHeight() const {
  const int canvasBottom = CanvasTop(kPanelHeight) + kHistogramLevels + 2;
  return std::max(kPanelHeight,
                  ReadoutTop(canvasBottom) + readouts_[0]->GetBestSize().GetHeight() + 2);
}

void HistogramPanel::Arrange() {
  auto place = [&](wxStaticText* label, int x, int y) {
    label->SetSize(wxRect(wxPoint(x, y), LabelSize(label)));
  };
  const wxSize client = GetClientSize();
  const wxSize canvasSize(bins_ + 2, kHistogramLevels + 2);
  // The canvas's centre lies 15 pixels right of the panel's, and further
  // right when the y labels need the room.
  int widestY = 0;
  for (int i : {1, 3, 4}) widestY = std::max(widestY, LabelSize(labels_[i]).x);
  const wxPoint canvasAt(std::max(client.x / 2 + 15 - canvasSize.x / 2, widestY + 2),
                         CanvasTop(client.y));
  canvas_->SetSize(wxRect(canvasAt, canvasSize));
  const int canvasBottom = canvasAt.y + canvasSize.y;
  const int canvasRight = canvasAt.x + canvasSize.x;
  const wxSize xStart = LabelSize(labels_[0]);
  const wxSize xEnd = LabelSize(labels_[2]);
  place(labels_[0], canvasAt.x + 4 - xStart.x / 2, canvasBottom + 6);
  place(labels_[2], canvasRight - xEnd.x / 2, canvasBottom + 6);
  // The y labels end at the canvas's left edge.
  const int yCentres[3] = {canvasBottom, canvasAt.y, canvasAt.y + canvasSize.y / 2};
  for (int i = 0; i < 3; ++i) {
    wxStaticText* label = labels_[i == 0 ? 1 : i + 2];
    const wxSize size = LabelSize(label);
    place(label, canvasAt.x - size.x, yCentres[i] - size.y / 2);
  }
  // The read-outs, as wide as their longest texts, have a row of their own
  // below the x labels: in the program's fonts two of them are wider than
  // the room between the labels. The left one starts 15 pixels right of the
  // canvas's left edge, the right one ends 15 pixels left of the x-end
  // label; when that leaves them too little room, they spread evenly to
  // both sides, inside the panel.
  const int width = ReadoutWidth();
  constexpr int kGap = 8;
  int left = canvasAt.x + 15;
  int right = canvasRight - xEnd.x / 2 - 15 - width;
  if (right - left < width + kGap) {
    const int span = 2 * width + kGap;
    left = std::max(0, std::min((left + right + width - span) / 2, client.x - span));
    right = left + width + kGap;
  }
  const int top = ReadoutTop(canvasBottom);
  readouts_[0]->SetSize(wxRect(wxPoint(left, top), wxSize(width, -1)));
  readouts_[1]->SetSize(wxRect(wxPoint(right, top), wxSize(width, -1)));
}

// --- The canvas ----------------------------------------------------------------------------------

HistogramPanelCanvas::HistogramPanelCanvas(HistogramPanel* panel)
    : TickCanvas(panel, kHistogramPlot), panel_(panel), markers_(panel->BinCount()) {
  SetBackgroundColour(kHistogramBackground);
  SetVirtualSize(panel->BinCount() + 2, kHistogramLevels + 2);
  SetRefreshCommand([this] { Repaint(); });
}

void HistogramPanelCanvas::DrawGraph(wxDC& dc, const wxRect&) {
  SetCrispLines(dc);
  dc.SetPen(*wxBLACK_PEN);
  DrawTicks(dc);
  const int bins = panel_->BinCount();
  const IntArray& levels = panel_->Levels();
  const DoubleArray& data = panel_->Data();
  if (bins < 1 || levels.Length() != bins || data.Length() != bins) return;
  dc.SetPen(wxPen(kHistogramCurve));
  for (const LineSegment& s : CurveSegments(Plot(), levels.Data(), data.Data(), bins, 0, bins - 1))
    dc.DrawLine(s.x1, s.y1, s.x2, s.y2);
  dc.SetPen(wxPen(kHistogramMarker));
  DrawMarker(dc, markers_.Left());
  DrawMarker(dc, markers_.Right());
}

void HistogramPanelCanvas::HandleMouse(wxMouseEvent& event) {
  const int bins = panel_->BinCount();
  if (bins < 1) return;
  const int left = markers_.Left();
  const int right = markers_.Right();
  const MarkerResponse response = markers_.HandleMouse(MarkerEvent(event, bins));
  ShowCursor(response.cursor);
  if (!response.moved) return;
  for (int before : {left, right}) RefreshMarkerColumn(before);
  RefreshMarkerColumn(markers_.Left());
  RefreshMarkerColumn(markers_.Right());
  panel_->UpdateReadouts();
}

// --- The window ----------------------------------------------------------------------------------

HistogramWindow::HistogramWindow(DoubleArray& histogram, const char* name) {
  frame_ = new HistogramFrame(this);
  panel_ = new HistogramPanel(frame_, histogram, nullptr);
  SetFileName(name, false);
  frame_->SetClientSize(400, panel_->NeededHeight());
  SetSaved(true);
  if (panel_->BinCount() < 1) MarkNotOk();
}

void HistogramWindow::SetFileName(const char* name, bool replaceExtension) {
  SetTitlePrefix("Histogram:  ");
  SetDefaultExtension("XXX");
  ChildWindow::SetFileName(name, replaceExtension);
}

const char* HistogramWindow::GetFileWildcard() const { return Data1DSaveFilter(panel_->Data()); }

std::vector<std::string> HistogramWindow::WriterExtensions() const {
  return Data1DWriterExtensions(Data1DWindow::Histogram);
}

int HistogramWindow::WriteFile(FILE* file, const char* name) {
  const Data1DWriter writer = Choose1DWriter(Data1DWindow::Histogram, name);
  if (writer.code == 0) return 0;
  DoubleArray data = panel_->GetData();
  NewString format = NewString::Copy(data.GetFormat());
  // The format serves this save only.
  if (writer.asksFormat) format = AskNumberFormat(DialogParent(), "Saving File", format.CStr(), false);
  return data.Write(file, writer.code, format.CStr(), '\n', "") ? writer.result : 0;
}

// --- The frame -----------------------------------------------------------------------------------

HistogramFrame::HistogramFrame(HistogramWindow* window) : ChildFrame(window) {}

void HistogramFrame::OnActivate(bool active) {
  ChildFrame::OnActivate(active);
  HistogramWindow* window = Window();
  if (!window) return;
  if (!active) {
    if (window->Panel() && window->Panel()->Canvas())
      window->Panel()->Canvas()->ReleasePressCapture();
    return;
  }
  MenuSwitch* bar = ShellMenuBar();
  if (!bar) return;
  for (int id : {kCmdFileSave, kCmdFileSaveAs}) EnableMenuGroup(*bar, id);
  DisableMenuGroup(*bar, kMenuEdit);
  EnableMenuGroup(*bar, kCmdEditCopy);
  DisableMenuGroup(*bar, kMenuView);
  EnableMenuGroup(*bar, kCmdViewRefresh);
  DisableMenuGroup(*bar, kMenuInfo);
  for (int id : {kCmdInfoLineData, kCmdInfoLineGraph}) EnableMenuGroup(*bar, id);
}

namespace {

void CopyValues(HistogramWindow& window, HistogramPanel& panel) {
  const NewString text = panel.Data().FormatAsText("%.8g");
  if (CopyTextToClipboard(text.CStr())) SetCopied1DDataName(window.FileName());
}

void Repaint(HistogramWindow&, HistogramPanel& panel) {
  if (panel.Canvas()) panel.Canvas()->Repaint();
}

void OpenTable(HistogramWindow& window, HistogramPanel& panel) {
  DoubleArray copy = panel.GetData();
  ShowOrDelete(new DataWindow1D(copy, window.FileName()));
}

void OpenLineGraph(HistogramWindow& window, HistogramPanel& panel) {
  DoubleArray copy = panel.GetData();
  ShowOrDelete(new LineInfoWindow(copy, window.FileName()));
}

// A command on the histogram of the frame's panel.
template <void (*Command)(HistogramWindow&, HistogramPanel&)>
void OnHistogram(HistogramFrame& frame, int) {
  Command(*frame.Window(), *frame.Window()->Panel());
}

const CommandRow<HistogramFrame> kHistogramCommands[] = {
    {kCmdEditCopy, OnHistogram<CopyValues>},
    {kCmdViewRefresh, OnHistogram<Repaint>},
    {kCmdInfoLineData, OnHistogram<OpenTable>},
    {kCmdInfoLineGraph, OnHistogram<OpenLineGraph>},
};

}  // namespace

void HistogramFrame::OnMenuCommand(int id) {
  HistogramWindow* window = Window();
  HistogramPanel* panel = window ? window->Panel() : nullptr;
  if (!panel) return;
  if (!RunCommandRow(kHistogramCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

bool HistogramFrame::HandlesCommand(int id) const {
  return FindRow(kHistogramCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}
