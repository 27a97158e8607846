/*
 * Edits the spectral-line centre curves of the Hooks method over an image window's picture.
 * HooksWindow keeps the line set in editor_, a copy of the image window's picture taken before any
 * line is drawn, and the sampled spline points of each line. HooksPanel mirrors the set's
 * wavelengths, dispersion and node coordinates in text fields. ShowLines reads those fields back,
 * restores the clean picture and resamples every line; DrawLines then paints the samples and node
 * squares on the image canvas. Mouse events go to editor_, whose answer names a changed line whose
 * fields are rewritten; the destructor gives the clean picture back.
 */
#include "windows/HooksWindow.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

#include "wxkit/SharedObjects.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormKit.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "documents/DocumentServices.h"
#include "documents/StatusTexts.h"

namespace {

// The fewest support nodes a line may have; both constructors refuse a set with fewer.
constexpr int kMinHooksNodes = 4;

wxString Text(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

void PutText(wxTextCtrl* field, const std::string& text) {
  // Without a text event: only what the user types marks the set changed.
  if (field) field->ChangeValue(Text(text));
}

std::string FieldText(const wxTextCtrl* field) {
  return field ? std::string(field->GetValue().utf8_str()) : std::string();
}

}  // namespace

// --- The window ----------------------------------------------------------------------------------

HooksWindow::HooksWindow(DataBitmapWindow* dataWindow, int lines, int nodes)
    : ChildWindow(dataWindow), dataWindow_(dataWindow) {
  // A refused set returns before Init, so such a window has no frame, panel, samples or saved
  // picture.
  if (!dataWindow_ || lines < 1 || lines > kMaxHooksLines || nodes < kMinHooksNodes ||
      nodes > kMaxCurveNodes) {
    ProtocolPrintf(
        "\nInvalid Parameters for Hooks Method:    Number of Spectral Lines = %d    Number of "
        "Support Nodes  = %d",
        lines, nodes);
    MarkNotOk();
    return;
  }
  const ByteField& image = dataWindow_->ImageData();
  // A new set of straight lines, sized to the image the window is attached to.
  editor_.Set() = StraightHooks(lines, nodes, image.Width(), image.Height());
  Init();
  // The image window's name with its extension replaced, so the first save proposes a ".hlc" file.
  SetFileName(dataWindow_->FileName(), true);
}

HooksWindow::HooksWindow(DataBitmapWindow* dataWindow, const Hooks& hooks, const char* fileName)
    : ChildWindow(dataWindow), dataWindow_(dataWindow) {
  editor_.Set() = hooks;
  Hooks& set = editor_.Set();
  // Only the first line's node count is checked; Init builds the panel with that count for every
  // line.
  if (!dataWindow_ || !set.IsOk() || set.line[0].nodes < kMinHooksNodes ||
      set.line[0].nodes > kMaxCurveNodes) {
    ProtocolPrintf("\nInvalid Input Parameters for Hooks Method!");
    MarkNotOk();
    return;
  }
  const ByteField& image = dataWindow_->ImageData();
  // For example, a 512x512 file on a 640x480 image warns, then takes width 640 and height 480; the
  // node coordinates are left as they were read.
  if (set.width != image.Width() || set.height != image.Height()) {
    const std::string text = FormatText(
        "Size of Image:  %dx%d\nSize of Hooks Line Center File:  %dx%d\nSize of Hooks Line "
        "Center File is Adjusted to Fit Size of Image.",
        image.Width(), image.Height(), set.width, set.height);
    ShowMessage(dataWindow_->DataFrame(), text.c_str(), dataWindow_->DisplayTitle().c_str(),
                MessageWarning);
    set.width = image.Width();
    set.height = image.Height();
  }
  Init();
  SetFileName(fileName, false);
  // A set just read from its file counts as named and unchanged until it is edited.
  SetNamed(true);
  SetSaved(true);
}

HooksWindow::~HooksWindow() {
  // Only a window that was attached gives the picture back: one that never
  // opened must not put its (empty) copy over the image window's picture.
  if (DocumentExitInProgress() || !dataWindow_ ||
      dataWindow_->HooksWindow() != static_cast<ChildWindow*>(this))
    return;
  dataWindow_->SetHooksWindow(nullptr);
  if (savedPicture_.IsOk()) {
    dataWindow_->DisplayPicture() = std::move(savedPicture_);
    dataWindow_->RebuildBitmap(false);
  }
  // The canvas was driven by this window's mouse handling, so its capture, cursor and status line
  // are reset here.
  if (DataBitmapCanvas* canvas = dataWindow_->DataCanvas()) {
    canvas->ReleasePressCapture();
    canvas->SetCursor(wxNullCursor);
    canvas->RefreshStatus();
    canvas->Refresh(false);
  }
  // The menus are rebuilt because the image window's Hooks commands stay disabled while a Hooks
  // window is attached.
  if (DataBitmapFrame* frame = dataWindow_->DataFrame()) frame->RefreshMenus();
}

// Afterwards every use of dataWindow_ finds it null, and the destructor leaves the gone window
// alone.
void HooksWindow::ParentGone() { dataWindow_ = nullptr; }

void HooksWindow::Init() {
  editor_.Reset();
  // Taken before ShowLines draws anything, so each later redraw starts from the picture without
  // lines.
  savedPicture_ = dataWindow_->DisplayPicture().Copy();
  const Hooks& set = editor_.Set();
  // One entry per possible line, so samples_ can be indexed by any line number below
  // kMaxHooksLines.
  samples_.assign(kMaxHooksLines, SplinePoints());
  frame_ = new HooksFrame(this);
  panel_ = new HooksPanel(frame_, this, set.lines, set.line[0].nodes);
  // FillPanel must come before ShowLines, which reads the fields back into the set; empty fields
  // would overwrite it.
  FillPanel();
  FitFrame();
  ShowLines();
}

void HooksWindow::SetFileName(const char* name, bool replaceExtension) {
  SetTitlePrefix("Hooks:  ");
  SetDefaultExtension(".hlc");
  ChildWindow::SetFileName(name, replaceExtension);
}

const char* HooksWindow::GetFileWildcard() const { return HooksLineCenterFileFilter(); }

// Reads the fields first, so values typed but not yet shown are saved too; returns 1 on success, 0
// on failure.
int HooksWindow::WriteFile(FILE* file, const char*) {
  ReadPanel();
  return editor_.Set().Write(file) ? 1 : 0;
}

// Parses every field back into the set; decimals through vAtod, node coordinates through their
// leading integer.
void HooksWindow::ReadPanel() {
  if (!panel_) return;
  Hooks& set = editor_.Set();
  if (panel_->DispersionField()) set.dispersion = vAtod(FieldText(panel_->DispersionField()).c_str());
  for (int i = 0; i < panel_->Lines(); ++i) {
    CurvePoints& line = set.line[i];
    line.wavelength = vAtod(FieldText(panel_->WavelengthField(i)).c_str());
    // Only nodes that both the set's line and the panel have are read, so a differing count cannot
    // index past either.
    for (int k = 0; k < std::min(line.nodes, panel_->Nodes()); ++k) {
      line.x[k] = dialogkit::LeadingInt(FieldText(panel_->XField(i, k)).c_str());
      line.y[k] = dialogkit::LeadingInt(FieldText(panel_->YField(i, k)).c_str());
    }
  }
}

// The inverse of ReadPanel; false with no panel or an unusable set.
bool HooksWindow::FillPanel() {
  const Hooks& set = editor_.Set();
  if (!panel_ || !set.IsOk()) return false;
  if (panel_->DispersionField()) PutText(panel_->DispersionField(), FormatText("%.10g", set.dispersion));
  for (int i = 0; i < panel_->Lines(); ++i) {
    PutText(panel_->WavelengthField(i), FormatText("%.10g", set.line[i].wavelength));
    WriteNodeFields(i);
  }
  return true;
}

void HooksWindow::WriteNodeFields(int i) {
  const CurvePoints& line = editor_.Set().line[i];
  for (int k = 0; k < std::min(line.nodes, panel_->Nodes()); ++k) {
    // Written with ChangeValue through PutText, so filling fields does not mark the set changed.
    PutText(panel_->XField(i, k), FormatText("%d", line.x[k]));
    PutText(panel_->YField(i, k), FormatText("%d", line.y[k]));
  }
}

void HooksWindow::FitFrame() {
  // The panel's minimum size comes from its constructor's layout.
  panel_->SetSize(panel_->GetMinSize());
  frame_->SetClientSize(panel_->GetSize());
  // The frame keeps the size of its panel.
  const wxSize size = frame_->GetSize();
  // Equal minimum and maximum hints keep the frame from being resized.
  frame_->SetSizeHints(size, size);
}

void HooksWindow::Resample(int i) {
  // A line whose sampling fails keeps no samples; it then draws, and refreshes, only its node
  // squares.
  if (!SampleCurve(editor_.Set().line[i], &samples_[i])) samples_[i].count = 0;
}

void HooksWindow::ShowLines() {
  ReadPanel();
  if (!dataWindow_) return;
  // Lines drawn before go with the picture they were drawn over.
  dataWindow_->DisplayPicture() = savedPicture_.Copy();
  dataWindow_->RebuildBitmap(false);
  for (int i = 0; i < editor_.Set().lines; ++i) Resample(i);
  if (DataBitmapCanvas* canvas = dataWindow_->DataCanvas()) canvas->Refresh(false);
}

void HooksWindow::RefreshLine(int i) {
  DataBitmapCanvas* canvas = dataWindow_ ? dataWindow_->DataCanvas() : nullptr;
  if (!canvas) return;
  // A bounding box of the line's samples and nodes; while nothing has been covered x0 stays above
  // x1.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  auto cover = [&](int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  const SplinePoints& s = samples_[i];
  for (int j = 0; j < s.count; ++j) cover(s.x[j], s.y[j]);
  const CurvePoints& line = editor_.Set().line[i];
  for (int k = 0; k < line.nodes; ++k) cover(line.x[k], line.y[k]);
  if (x0 > x1) return;
  // The margin covers node squares of side 2*kHooksNodeReach+1 plus one pixel: a box from x 10 to
  // 20 refreshes from 10-reach to 20+reach, width 11+2*reach.
  const int reach = kHooksNodeReach + 1;
  canvas->RefreshPictureArea(
      PixelSpan{x0 - reach, y0 - reach, x1 - x0 + 2 * reach + 1, y1 - y0 + 2 * reach + 1});
}

void HooksWindow::DrawLines(wxDC& dc) const {
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const Hooks& set = editor_.Set();
  const int side = 2 * kHooksNodeReach + 1;
  // Bounded by samples_.size() as well, for a window whose samples were never assigned.
  for (int i = 0; i < set.lines && i < static_cast<int>(samples_.size()); ++i) {
    const SplinePoints& s = samples_[i];
    for (int j = 0; j < s.count; ++j) dc.DrawPoint(s.x[j], s.y[j]);
    const CurvePoints& line = set.line[i];
    // Hollow squares centred on each node, the same size that RefreshLine's margin covers.
    for (int k = 0; k < line.nodes; ++k)
      dc.DrawRectangle(line.x[k] - kHooksNodeReach, line.y[k] - kHooksNodeReach, side, side);
  }
}

void HooksWindow::OnMouseEvent(wxMouseEvent& event, DataBitmapCanvas& canvas) {
  using Action = HooksMouse::Action;
  HooksMouse mouse;
  // Mouse positions go to the editor in picture coordinates; a warp target is converted back
  // below.
  const wxPoint at = canvas.CalcUnscrolledPosition(event.GetPosition());
  mouse.x = at.x;
  mouse.y = at.y;
  // Dragging is tested first; any other event keeps the action a fresh HooksMouse starts with.
  if (event.Dragging())
    mouse.action = Action::Drag;
  else if (event.LeftDown())
    mouse.action = Action::LeftDown;
  else if (event.RightDown())
    mouse.action = Action::RightDown;
  else if (event.LeftUp())
    mouse.action = Action::LeftUp;
  else if (event.RightUp())
    mouse.action = Action::RightUp;
  const HooksMouseAnswer answer = editor_.Handle(mouse);
  if (answer.changedLine >= 0) {
    // Refreshed before and after resampling, so both the old and the new place of the line are
    // redrawn.
    RefreshLine(answer.changedLine);  // where it was
    Resample(answer.changedLine);
    RefreshLine(answer.changedLine);
    if (panel_) WriteNodeFields(answer.changedLine);
    SetSaved(false);
  }
  // Captured only once, so repeated answers asking for capture do not capture again.
  if (answer.capture && !canvas.HasCapture()) canvas.CaptureMouse();
  if (answer.release) canvas.ReleasePressCapture();
  using Cursor = HooksMouseAnswer::Cursor;
  // A busy cursor is left in place until the busy state ends.
  if (answer.cursor != Cursor::Keep && !wxIsBusy()) {
    const wxCursor* shown = answer.cursor == Cursor::Hand    ? HandCursor
                            : answer.cursor == Cursor::Cross ? CrossCursor
                                                             : ArrowCursor;
    // Falls back to the standard cursor when the shared cursor is missing.
    canvas.SetCursor(shown ? *shown : *wxSTANDARD_CURSOR);
  }
  if (answer.warp) {
    // The pointer moves to the picture point the editor chose, and the status line shows that
    // point.
    const wxPoint to = canvas.CalcScrolledPosition(wxPoint(answer.warpX, answer.warpY));
    canvas.WarpPointer(to.x, to.y);
    canvas.UpdateStatusLine(PixelPoint{answer.warpX, answer.warpY});
  }
}

// --- The frame -----------------------------------------------------------------------------------

HooksFrame::HooksFrame(HooksWindow* owner) : ChildFrame(owner) {}

void HooksFrame::OnActivate(bool active) {
  // Without an attached image window, activation does nothing, so no menus are set up for it.
  if (!Window() || !Window()->DataWindow()) return;
  ChildFrame::OnActivate(active);
}

namespace {

// The document's part under the busy cursor, then the menus set again.
void Refresh(HooksFrame& frame, int id) {
  {
    // The busy cursor ends with this block, before OnActivate sets the menus again.
    wxBusyCursor busy;
    frame.ChildFrame::OnMenuCommand(id);
  }
  frame.OnActivate(true);
}

// The Hooks window's own commands; the rest are the document's.
const CommandRow<HooksFrame> kHooksFrameCommands[] = {
    {kCmdViewRefresh, Refresh},
};

}  // namespace

void HooksFrame::OnMenuCommand(int id) {
  if (!Window() || !Window()->DataWindow()) return;
  if (!RunCommandRow(kHooksFrameCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

bool HooksFrame::HandlesCommand(int id) const {
  return FindRow(kHooksFrameCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}

// --- The panel -----------------------------------------------------------------------------------

namespace {

// A label as wide as its text in the panel's font (the library's best size
// is measured before the font is known and cuts the text).
wxStaticText* Label(wxWindow* parent, const std::string& text, int x, int y) {
  // Sized from the text in the parent's font, with four pixels of spare width.
  const wxSize extent = parent->GetTextExtent(Text(text));
  return new wxStaticText(parent, wxID_ANY, Text(text), wxPoint(x, y),
                          wxSize(extent.x + 4, extent.y), wxST_NO_AUTORESIZE);
}

}  // namespace

wxTextCtrl* HooksPanel::NewField(int x, int y, int width) {
  // Enter is delivered as its own event, so pressing it can redraw the lines.
  auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(x, y), wxSize(width, -1),
                               wxTE_PROCESS_ENTER);
  if (TextFont) field->SetFont(*TextFont);
  field->Bind(wxEVT_TEXT, &HooksPanel::OnText, this);
  field->Bind(wxEVT_TEXT_ENTER, &HooksPanel::OnEnter, this);
  return field;
}

HooksPanel::HooksPanel(HooksFrame* parent, HooksWindow* owner, int lines, int nodes)
    : wxPanel(parent, wxID_ANY), owner_(owner), lines_(lines), nodes_(nodes) {
  if (LabelFont) SetFont(*LabelFont);
  constexpr int h = 5 * 3;  // the horizontal spacing, three times the library's 5
  constexpr int v = 5;
  const int lineHeight = GetCharHeight() + v;
  // Row 1: one column per spectral line under its label.
  int y = v + 3 * lineHeight;
  int x = 2 * h;
  int columnX[kMaxHooksLines] = {};
  int columnWidth[kMaxHooksLines] = {};
  for (int i = 0; i < lines_; ++i) {
    wxStaticText* label = Label(this, FormatText("Spectral Line No. %d", i + 1), x, y);
    columnX[i] = x;
    // The column's usable width: the label width less eight pixels, shared by its fields below.
    columnWidth[i] = label->GetSize().x - 8;
    x += label->GetSize().x + h;
  }
  // The dispersion field exists only for a single spectral line; dispersion_ stays null otherwise.
  wxStaticText* dispersionLabel = lines_ == 1 ? Label(this, "Dispersion [nm/pix]", x, y) : nullptr;
  // Row 2: the wavelengths ("nm" after each field) and the dispersion.
  y += lineHeight + v;
  int fieldHeight = 0;
  for (int i = 0; i < lines_; ++i) {
    const wxSize unit = GetTextExtent("nm ");
    // The wavelength field leaves room for the "nm" label after it.
    wavelength_[i] = NewField(columnX[i], y, columnWidth[i] - unit.x);
    fieldHeight = wavelength_[i]->GetSize().y;
    Label(this, "nm", columnX[i] + columnWidth[i] - unit.x + 3, y + 4);
  }
  if (lines_ == 1) dispersion_ = NewField(x, y, columnWidth[0]);
  // Row 3: the column heads.
  y += fieldHeight + 2 * v;
  for (int i = 0; i < lines_; ++i) {
    Label(this, "x", columnX[i] + columnWidth[i] / 6, y);
    Label(this, "y", columnX[i] + 3 * columnWidth[i] / 4, y);
  }
  // Row 4: per node its x and y in every column.
  y += lineHeight;
  int lastRight = 0;
  int lastBottom = y;
  for (int k = 0; k < nodes_; ++k) {
    for (int i = 0; i < lines_; ++i) {
      // Each node row splits the column into an x and a y field separated by h.
      const int half = (columnWidth[i] - h) / 2;
      x_[i][k] = NewField(columnX[i], y, half);
      y_[i][k] = NewField(columnX[i] + half + h, y, half);
      lastRight = columnX[i] + 2 * half + h;
      lastBottom = y + y_[i][k]->GetSize().y;
    }
    y += fieldHeight + 2;
  }
  // The buttons one above the other at the right, "Close" level with the
  // last row of fields.
  const int buttonX = lastRight + 4 * v;
  const char* labels[3] = {"Close", "Save ...", "Show"};
  // Buttons are placed bottom-up: Close level with the last field row, Save above it and Show on
  // top, each 28 high and v apart.
  int buttonY = lastBottom - 28;
  for (int b = 0; b < 3; ++b) {
    buttons_[b] = new wxButton(this, wxID_ANY, labels[b], wxPoint(buttonX, buttonY),
                               wxSize(columnWidth[0], 28));
    if (LabelFont) buttons_[b]->SetFont(*LabelFont);
    // codes_ gives each button position its code; Press dispatches on that code, not on the
    // button.
    const int code = codes_[b];
    buttons_[b]->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { Press(code); });
    buttonY -= v + 28;
  }
  if (dispersion_) {
    // The dispersion label and field move into the button column, keeping their rows.
    dispersionLabel->Move(buttonX, dispersionLabel->GetPosition().y);
    dispersion_->Move(buttonX, dispersion_->GetPosition().y);
  }
  new wxStaticBox(this, wxID_ANY, "Hooks Data", wxPoint(h / 3, v),
                  wxSize(buttonX - h, lastBottom + v));
  // FitFrame sizes the panel and frame to this minimum.
  SetMinSize(wxSize(buttonX + columnWidth[0] + h, lastBottom + 3 * v));
}

wxButton* HooksPanel::Button(int code) const {
  for (int b = 0; b < 3; ++b)
    if (codes_[b] == code) return buttons_[b];
  return nullptr;
}

void HooksPanel::Press(int code) {
  switch (code) {
    case HooksButtonClose:
      // Close and Save go through the frame's menu command, so they act like the menu entries of
      // the same name.
      if (owner_->HooksFrameWindow()) owner_->HooksFrameWindow()->OnMenuCommand(kCmdFileClose);
      return;
    case HooksButtonSave:
      if (owner_->HooksFrameWindow()) owner_->HooksFrameWindow()->OnMenuCommand(kCmdFileSaveAs);
      return;
    case HooksButtonShow:
      owner_->ShowLines();
      return;
    case HooksButtonNone:
      return;
    default:
      // Reached only by a code outside the panel's button codes.
      ProtocolPrintf("\nInternal Error: Hooks - No Button found!");
      return;
  }
}

void HooksPanel::OnText(wxCommandEvent& event) {
  // Any typed change marks the set unsaved; ChangeValue calls do not reach here.
  owner_->SetSaved(false);
  event.Skip();
}

void HooksPanel::OnEnter(wxCommandEvent&) {
  owner_->SetSaved(false);
  // Enter also redraws the lines from the panel's current values.
  owner_->ShowLines();
}
