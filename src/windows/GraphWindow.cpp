/*
 * The shared code of the 1D data windows. DataWindow keeps the data and their display levels,
 * names itself by kind and writes files through the writer chosen for the name. DataFrame routes
 * menu ids through a table of rows to its commands; each command leaves a result and an ok flag in
 * the frame, and FinishResult later puts that result in a new window, nowhere, or back into the
 * window. Each OnMenuCommand resets that result first, so only the last command's result is kept.
 * The clipboard helpers, the two waiting collectors and ShowOrDelete serve both window kinds.
 */
#include "windows/GraphWindow.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/utils.h>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/Data1DDialogs.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/LineGraphWindow.h"
#include "windows/Table1DWindow.h"
#include "windows/TickCanvas.h"
#include "documents/Data1DModel.h"

// The collector waiting for the next clicked 1D window's data, null when none waits; ToggleWaiting
// moves it.
CurveCollector* PendingMultiLineTarget = nullptr;
CurveCollector* PendingTomoInputTarget = nullptr;

namespace {

// The texts last entered for Add Constant and Multiply by Constant, the
// defaults of the next entry.
NewString& LastConstantText(int id) {
  // Function-local statics, made on the first call and kept for the program's run; any id other
  // than kCmdData1DAddConstant gets the multiply text.
  static NewString add = NewString::Copy("0");
  static NewString multiply = NewString::Copy("1");
  return id == kCmdData1DAddConstant ? add : multiply;
}

}  // namespace

// Read at the start of each command, so a change of the preference takes effect from the next
// command on.
bool Is1DCreateNewWindow() { return IsMenuItemChecked(kCmdPref1DDataCreateNewWindow); }

// Example: pending A, collector A gives null, unchecked, false; pending A, collector B gives B,
// checked, true, and A stops waiting without being told.
bool ToggleWaiting(CurveCollector*& pending, CurveCollector* collector, int checkItem) {
  pending = pending == collector ? nullptr : collector;
  CheckMenuItem(checkItem, pending != nullptr);
  return pending != nullptr;
}

bool CopyTextToClipboard(const char* text) {
  // Nothing is placed when opening fails; a null text goes on the clipboard as an empty text.
  if (!wxTheClipboard->Open()) return false;
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text ? text : "")));
  wxTheClipboard->Close();
  return true;
}

NewString ClipboardText() {
  // A clipboard that cannot be opened, or holds neither Unicode nor plain text, gives a default
  // NewString.
  if (!wxTheClipboard->Open()) return NewString();
  NewString text;
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = NewString::Copy(data.GetText().utf8_str());
  }
  wxTheClipboard->Close();
  return text;
}

// Null is ignored; a window whose construction failed is deleted here, so the caller must not use
// it afterwards.
void ShowOrDelete(ChildWindow* window) {
  if (!window) return;
  if (window->IsOk())
    window->Show(true);
  else
    delete window;
}

// --- DataWindow ---------------------------------------------------------------------------

void DataWindow::ComputeLevels() {
  // The display length follows the levels' length, so the two always change together.
  levels_ = data_.ScaleToLevels(255, MinMarker, MaxMarker);
  displayLength_ = levels_.Length();
}

void DataWindow::SetKindName(const char* name, bool replaceExtension, std::string prefix,
                             const char* extension) {
  // The base keeps a pointer to the prefix.
  titlePrefix_ = std::move(prefix);
  // The prefix is stored in the member before its pointer is handed over, since a pointer into the
  // parameter would dangle. Prefix and extension are set before the name, so the naming sees them.
  SetTitlePrefix(titlePrefix_.c_str());
  SetDefaultExtension(extension);
  ChildWindow::SetFileName(name, replaceExtension);
}

int DataWindow::WriteData(FILE* file, const char* name, Data1DWindow window) {
  const Data1DWriter writer = Choose1DWriter(window, name);
  // A code of 0 returns before the file is touched or a format is asked.
  if (writer.code == 0) return 0;
  if (writer.asksFormat) {
    // The answer becomes the data's format, used by the write below and offered again at the next
    // save.
    const NewString format = AskNumberFormat(DialogParent(), "Saving File", data_.GetFormat(), false);
    data_.SetFormat(format.CStr());
  }
  // Only substituting writers write invalid values as InvalidSubstitutionText; success returns the
  // writer's own result.
  const char* invalidText = writer.substitutesInvalid ? InvalidSubstitutionText.c_str() : "";
  return data_.Write(file, writer.code, data_.GetFormat(), '\n', invalidText) ? writer.result : 0;
}

// --- DataFrame -------------------------------------------------------------------------------

DataFrame::DataFrame(DataWindow* owner, int width, int height)
    : ChildFrame(owner, width, height) {}

DataWindow* DataFrame::DataOwner() const { return static_cast<DataWindow*>(Owner()); }

void DataFrame::ResetResult() {
  // A command that returns early leaves this state: no result, success.
  result_.Reset();
  resultOk_ = true;
}

void DataFrame::OnMenuCommand(int id) {
  ResetResult();
  // The redraw that Paste and FinishResult send also comes through here and resets the result
  // again.
  if (!RunDataCommand(id, Is1DCreateNewWindow())) ChildFrame::OnMenuCommand(id);
}

void DataFrame::OnActivate(bool active) {
  ChildFrame::OnActivate(active);
  if (active) return;
  // Lets go of a mouse capture the graph canvas took on a press, so a frame left mid-drag does not
  // keep the mouse.
  if (DataWindow* window = DataOwner())
    if (TickCanvas* canvas = window->GraphCanvas()) canvas->ReleasePressCapture();
}

namespace {

// The commands that the line-graph and the projection window share.
const CommandRow<DataFrame> kDataCommands[] = {
    {kCmdEditCopy, [](DataFrame& frame, int) { frame.CopyValues(); }},
    {kCmdEditPaste, [](DataFrame& frame, int) { frame.Paste(); }},
    {kCmdData1DAddConstant, [](DataFrame& frame, int id) { frame.AskConstant(id); }},
    {kCmdData1DMultiplyByConstant, [](DataFrame& frame, int id) { frame.AskConstant(id); }},
    {kCmdData1DSubstituteInvalidValues, [](DataFrame& frame, int) { frame.SubstituteInvalid(); }},
    {kCmdData1DShiftMinimumTo0, [](DataFrame& frame, int id) { frame.Shift(id); }},
    {kCmdData1DShiftMaximumTo0, [](DataFrame& frame, int id) { frame.Shift(id); }},
    {kCmdData1DShiftAverageTo0, [](DataFrame& frame, int id) { frame.Shift(id); }},
    {kCmdData1DMirror, [](DataFrame& frame, int) { frame.Mirror(); }},
    {kCmdData1DRescale, [](DataFrame& frame, int) { frame.Resample(); }},
    {kCmdData1DEditValuesManually, [](DataFrame& frame, int) { frame.EditValues(); }},
    {kCmdInfoLineData, [](DataFrame& frame, int) { frame.OpenTable(); }},
    {kCmdInfoLineGraph, [](DataFrame& frame, int) { frame.OpenLineGraph(); }},
    {kCmdInfoSum, [](DataFrame& frame, int) { frame.ShowSum(); }},
};

}  // namespace

bool DataFrame::RunDataCommand(int id, bool newWindow) {
  if (!DataOwner()) return false;
  // The commands read this stored value, not the preference itself.
  newWindow_ = newWindow;
  return RunCommandRow(kDataCommands, *this, id);
}

bool DataFrame::RunsDataCommand(int id) { return FindRow(kDataCommands, id) != nullptr; }

bool DataFrame::HandlesCommand(int id) const {
  return RunsDataCommand(id) || ChildFrame::HandlesCommand(id);
}

void DataFrame::TakeOutcome(Data1DOutcome&& outcome) {
  result_ = std::move(outcome.result);
  resultOk_ = outcome.ok;
}

void DataFrame::CopyValues() {
  DataWindow* window = DataOwner();
  const NewString text = window->Data().FormatAsText("%.8g");
  // The name is recorded only when the copy succeeded; Paste later names the window with it.
  if (CopyTextToClipboard(text.CStr())) SetCopied1DDataName(window->FileName());
}

void DataFrame::Paste() {
  DataWindow* window = DataOwner();
  // An empty paste, whether there is no text or nothing parsed, leaves both data and name
  // unchanged.
  DoubleArray pasted = PastedValues(ClipboardText().Get());
  if (pasted.IsEmpty()) return;
  window->Data() = std::move(pasted);
  // false keeps the extension of the copied name.
  window->SetFileName(GetCopied1DDataName(), false);
  OnMenuCommand(kCmdRedraw);
}

void DataFrame::AskConstant(int id) {
  DataWindow* window = DataOwner();
  const char* prompt =
      id == kCmdData1DAddConstant ? "Enter a Constant to Add" : "Enter a Factor to Multiply";
  NewString& last = LastConstantText(id);
  NewString text =
      ThisGetTextFromUser(this, prompt, window->DisplayTitle().c_str(), last.CStr(), 3);
  if (text.IsNull()) return;
  // The entry becomes the next default before it is converted, so a text
  // that does not convert is offered again.
  last = std::move(text);
  const double value = vmAtod(last.CStr());
  wxBusyCursor busy;
  if (id == kCmdData1DAddConstant)
    TakeOutcome(AddConstant1D(window->Data(), newWindow_, value));
  else
    TakeOutcome(MultiplyByConstant1D(window->Data(), newWindow_, value));
}

void DataFrame::SubstituteInvalid() {
  DataWindow* window = DataOwner();
  double plus = 0, minus = 0, nan = 0;
  int mode = 0;
  if (!SubstituteInvalidValues1DDialog(this, &plus, &minus, &nan, &mode)) return;
  wxBusyCursor busy;
  // Only mode 1 uses the entered values and the new-window choice; any other mode takes spline
  // substitution.
  TakeOutcome(mode == 1 ? SubstituteFixed1D(window->Data(), newWindow_, plus, minus, nan)
                        : SplineSubstitution1D(window->Data()));
}

void DataFrame::Shift(int id) {
  wxBusyCursor busy;
  TakeOutcome(Shift1D(DataOwner()->Data(), newWindow_, id));
}

void DataFrame::Mirror() { TakeOutcome(Mirror1D(DataOwner()->Data(), newWindow_)); }

void DataFrame::Resample() {
  DataWindow* window = DataOwner();
  char length[32];
  // The current count is the default, e.g. 512 points offers "512".
  std::snprintf(length, sizeof length, "%d", window->Data().Length());
  const NewString text = ThisGetTextFromUser(
      this, "Please Enter the Desired Number of New Data Points to Rescale",
      window->DisplayTitle().c_str(), length, 3);
  if (text.IsNull()) return;
  wxBusyCursor busy;
  // The text is passed unconverted; Resample1D reads the number from it.
  TakeOutcome(Resample1D(window->Data(), text.CStr()));
}

void DataFrame::EditValues() {
  DataWindow* window = DataOwner();
  // One editor at a time: the window is blocked while it is open.
  if (!window->Dependants().empty()) return;
  // The editor is handed the window's own data, so its edits change this window, unlike the copies
  // below.
  ShowOrDelete(new DataWindow1D(window, &window->Data(), window->FileName()));
}

void DataFrame::OpenTable() {
  DataWindow* window = DataOwner();
  // A copy, so the table's edits never touch this window's data.
  DoubleArray copy = window->Data().Copy();
  ShowOrDelete(new DataWindow1D(copy, window->FileName()));
}

void DataFrame::OpenLineGraph() {
  DataWindow* window = DataOwner();
  DoubleArray copy = window->Data().Copy();
  ShowOrDelete(new LineInfoWindow(copy, window->FileName()));
}

void DataFrame::ShowSum() {
  DataWindow* window = DataOwner();
  const std::string text = SumText(window->DisplayTitle().c_str(), window->Data().GetSum());
  ShowMessage(this, text.c_str(), window->DisplayTitle().c_str(), MessageWarning);
  // The same text also goes to the protocol.
  ProtocolPrintf("\n%s\n", text.c_str());
}

void DataFrame::FinishResult(bool newWindow) {
  DataWindow* window = DataOwner();
  if (!window) return;
  // PlaceResult picks the placement from the result's validity, the ok flag and newWindow.
  switch (PlaceResult(result_.IsOk(), resultOk_, newWindow)) {
    case ResultPlacement::Nothing:
      // The result is dropped, so the next command starts clean.
      result_.Reset();
      return;
    case ResultPlacement::NewWindow:
      OpenResultWindow(std::move(result_));
      return;
    case ResultPlacement::InPlace:
      // The result is moved into the window, leaving result_ moved-from.
      window->Data() = std::move(result_);
      // Changed data are not closed away without a question.
      window->SetSaved(false);
      // The redraw rebuilds the display from the new data.
      OnMenuCommand(kCmdRedraw);
      return;
  }
}
