/*
 * Implements a document window that lists the projections of a tomographic input, together with
 * its frame's menu commands and a panel holding the list and a comment field. TomoInputWindow owns
 * the TomoData in data_ and keeps the panel's list in step with it: each change to the projections
 * is followed by RefreshList or a matching list edit, by SetSaved(false), and by OnActivate to
 * redo the menu states. The frame sends menu ids through kTomoInputCommands to frame or window
 * methods and passes the rest to ChildFrame. Window and panel point at each other, and each clears
 * the other's pointer when it is destroyed. PendingTomoInputTarget names the window that waits for
 * a clicked projection.
 */
#include "windows/TomoInputWindow.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <initializer_list>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/ValueDialogs.h"
#include "wxkit/WxText.h"
#include "rules/FileChecks.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectFilesDialog.h"
#include "windows/Data1DDocuments.h"
#include "windows/FieldWindows.h"
#include "windows/ProjectionWindow.h"
#include "windows/Reconstructions.h"
#include "windows/Table1DWindow.h"
#include "documents/Data1DModel.h"
#include "documents/TomoInputModel.h"

namespace {

constexpr const char* kTitlePrefix = "Tomographic Input:  ";
// Bounds the count asked for in AddFiles and sizes the array of chosen names there.
constexpr int kMaxFilesAtOnce = 25;
// The built-in palette of tomographic reconstructions ("Phax").
constexpr int kReconstructionPalette = 4;

// Entries remembered for the run: the count of "Add n", the count of the
// interpolation and the filter of the add selector.
std::string lastFileCount = "2";
// These variables live at file scope, so every input window of the run shares them.
std::string lastInterpolationCount = "10";
int addFilterIndex = 0;

// The name that makes a window a "Noname" in the folder.
std::string FolderAsName(const std::string& folder) {
  if (folder.empty()) return std::string();
  // "data" becomes "data/", and "data/" stays as it is.
  return folder.back() == '/' ? folder : folder + "/";
}

// Refuses, with its reason, projections that the interpolation and the
// reconstructions cannot take, before anything is asked.
bool RefusesProjections(wxWindow* parent, const TomoData& data, const char* caption) {
  // The refusal text joins its lines with "\n"; an empty text means the projections are accepted.
  const std::string refusal = ProjectionLengthRefusal(data, "\n");
  if (refusal.empty()) return false;
  ShowMessage(parent, refusal.c_str(), caption, MessageError);
  return true;
}

}  // namespace

// --- The window --------------------------------------------------------------------------------

TomoInputWindow::TomoInputWindow() : ChildWindow(nullptr) {
  Build();
  // A new window is named after the working folder, with the extension replaced.
  SetFileName(FolderAsName(WorkingFolder).c_str(), true);
  UpdateStatusLine();
}

TomoInputWindow::TomoInputWindow(TomoData& data, const char* fileName) : ChildWindow(nullptr) {
  // data_ is filled before Build, so the comment field shows the loaded title.
  data_.TakeFrom(data);
  Build();
  RefreshList();
  SetFileName(fileName, false);
}

TomoInputWindow::~TomoInputWindow() {
  // Clears the pending target, so a later click is not sent to a destroyed window.
  if (PendingTomoInputTarget == this) PendingTomoInputTarget = nullptr;
  // The panel can outlive the window; after ForgetWindow it no longer calls back into it.
  if (panel_) panel_->ForgetWindow();
}

void TomoInputWindow::Build() {
  frame_ = new TomoInputFrame(this);
  panel_ = new TomoInputPanel(frame_, this);
  panel_->FillFrame(400, 305);
  panel_->Comment()->ChangeValue(ToWx(data_.Title().CStr()));
}

void TomoInputWindow::SetFileName(const char* name, bool replaceExtension) {
  // The prefix and the default extension are set on every call, before the base class takes the
  // name.
  SetTitlePrefix(kTitlePrefix);
  SetDefaultExtension(".tom");
  ChildWindow::SetFileName(name, replaceExtension);
}

const char* TomoInputWindow::GetFileWildcard() const { return TomographicInputSaveFilter(data_); }

std::string TomoInputWindow::Folder() const { return GetDirectory(FileName()).CStr(); }

std::string TomoInputWindow::ProjectionFile(int index) const {
  return ProjectionFileName(data_.Projections()[index].name.CStr(), Folder().c_str()).CStr();
}

std::vector<int> TomoInputWindow::Selection() const {
  if (!panel_) return {};
  // The marks are read over the whole list, whose length can differ from data_'s used count.
  return panel_->Marked(static_cast<int>(panel_->List()->GetCount()));
}

int TomoInputWindow::WriteFile(FILE* file, const char* name) {
  // A list that no longer matches the data is reported, but the file is still written.
  if (panel_ && static_cast<int>(panel_->List()->GetCount()) != data_.GetUsedCount())
    ShowMessage(frame_, "Tomographic Data may be Corrupted", DisplayTitle().c_str(), MessageError);
  // The comment field is saved as the data's title.
  if (panel_) data_.SetTitle(panel_->Comment()->GetValue().utf8_str());
  // The file stores the names as seen from its own folder; the window
  // takes them once the file is in place.
  const std::vector<std::string> before = StoredNames(data_);
  const std::string newFolder = GetDirectory(name).CStr();
  // The names are rebased to the target folder only for writing and restored right after; the
  // rebased set is kept only when something moved, and a failed save leaves the names as they
  // were.
  const bool moved = RebaseProjectionNames(data_, Folder().c_str(), newFolder.c_str());
  const bool written = data_.Write(file);
  rebasedNames_ = moved ? StoredNames(data_) : std::vector<std::string>();
  RestoreNames(data_, before);
  // 2 signals success and 0 failure to the caller.
  return written ? 2 : 0;
}

void TomoInputWindow::SaveSucceeded(const char* name) {
  if (!rebasedNames_.empty()) {
    // Once the save has succeeded, the window adopts the names as seen from its new folder and
    // lists them again.
    RestoreNames(data_, rebasedNames_);
    rebasedNames_.clear();
    RefreshList();
  }
  ChildWindow::SaveSucceeded(name);
}

void TomoInputWindow::RefreshList() {
  if (!panel_) return;
  std::vector<std::string> names;
  // Only the first GetUsedCount entries are listed.
  for (int i = 0; i < data_.GetUsedCount(); ++i) names.push_back(data_.Projections()[i].name.CStr());
  panel_->Fill(names);
  UpdateStatusLine();
}

void TomoInputWindow::UpdateStatusLine() {
  if (!panel_) return;
  const std::vector<int> selected = Selection();
  const int total = static_cast<int>(panel_->List()->GetCount());
  const tomoProjection* single = nullptr;
  // A projection's details are shown only when exactly one entry is marked and that index exists
  // in the data; otherwise single stays null.
  if (selected.size() == 1 && selected[0] < data_.GetUsedCount())
    single = &data_.Projections()[selected[0]];
  panel_->Summary()->SetLabel(
      ToWx(TomoSummaryLine(total, static_cast<int>(selected.size()), single)));
}

void TomoInputWindow::RemoveMarked() {
  const std::vector<int> selected = Selection();
  // Walks the marks from last to first: with ascending marks {1, 3}, erasing 3 first leaves index
  // 1 on the same entry.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    data_.Projections().Erase(*it);
    panel_->List()->Delete(static_cast<unsigned>(*it));
    SetSaved(false);
  }
  UpdateStatusLine();
  // Redoes the menu states, since the count may have dropped to zero.
  frame_->OnActivate(true);
}

void TomoInputWindow::AddFiles(bool nFiles) {
  std::vector<std::string> names;
  if (nFiles) {
    NewString entry = ThisGetTextFromUser(
        frame_,
        "Please Enter the Number n of Projection Files\nto Add to Tomographic Input  (1 <= n <= 25 )",
        DisplayTitle().c_str(), lastFileCount.c_str(), 3);
    if (entry.IsNull()) return;
    const int n = LeadingInteger(entry.CStr());
    // "0" or "30" is refused; only a valid count is remembered for next time.
    if (n < 1 || n > kMaxFilesAtOnce) {
      ShowMessage(frame_, "Invalid Number of Files Entered!",
                  "Error in Add Projection Files to Tomographic Input", MessageError);
      return;
    }
    lastFileCount = entry.CStr();
    NewString chosen[kMaxFilesAtOnce];
    // Cancelling the dialog adds nothing.
    if (!SelectFilesDialog(frame_, n, chosen, SelectFiles1D, nullptr)) return;
    for (int i = 0; i < n; ++i) names.push_back(chosen[i].CStr());
  } else {
    names = MultiFileSelector(frame_, "Choose Files to Add to Tomographic Input", &addFilterIndex,
                              lastAddFolder_.CStr(), Data1DFileFilter(), 0x201, nullptr, nullptr);
    if (names.empty()) return;
    // The folder of the first file becomes the folder the next selector opens in.
    lastAddFolder_ = GetDirectory(names.front().c_str());
  }
  if (names.empty()) return;
  const std::vector<int> selected = Selection();
  // Insertion follows the last marked entry, or uses -1 when nothing is marked.
  const int position =
      TomoInsertPosition(data_.GetUsedCount(), selected.empty() ? -1 : selected.back());
  wxBusyCursor busy;
  // The window is marked unsaved only if at least one file was added.
  if (AddProjectionFiles(data_, names, position, Folder().c_str()) > 0) SetSaved(false);
  RefreshList();
  frame_->OnActivate(true);
}

bool TomoInputWindow::AddProjection(DoubleArray& data, const char* name) {
  if (data.IsEmpty()) return false;
  const std::vector<int> selected = Selection();
  const int position =
      TomoInsertPosition(data_.GetUsedCount(), selected.empty() ? -1 : selected.back());
  // The new projection's angle is derived from its insert position.
  const double angle = ClickedProjectionAngle(data_, position);
  // On failure nothing is marked unsaved and the list is not redrawn.
  if (!InsertProjection(data_, position, data, name, Folder().c_str(), angle)) return false;
  SetSaved(false);
  RefreshList();
  frame_->OnActivate(true);
  return true;
}

void TomoInputWindow::AddCurve(const DoubleArray& data, const char* name) {
  // An editor of this input, or a reconstruction, holds on to its
  // projections meanwhile.
  if (!frame_ || !frame_->IsEnabled()) return;
  // Copied, because AddProjection takes a non-const array.
  DoubleArray copy = data.Copy();
  AddProjection(copy, name);
}

void TomoInputWindow::FinishAdding() {
  if (!frame_) return;
  // While this window is still the pending target, the click-to-add toggle runs again.
  if (PendingTomoInputTarget == this) frame_->OnMenuCommand(kCmdTomoInputAddSingleProjection);
  Show(true);
}

// --- The frame ---------------------------------------------------------------------------------

TomoInputFrame::TomoInputFrame(TomoInputWindow* window) : ChildFrame(window) {}

void TomoInputFrame::OnActivate(bool active) {
  // The frame may outlive its window; then there are no menu states to set.
  if (!Window()) return;
  ChildFrame::OnActivate(active);
  MenuSwitch* bar = ShellMenuBar();
  if (!active || !bar) return;
  // Everything in both groups is disabled first, and then the commands that need no projections
  // are enabled again.
  DisableMenuGroup(*bar, kMenuEdit);
  DisableMenuGroup(*bar, kMenuTomoInput);
  for (int id : std::initializer_list<int>{
           kMenuTomoInput, kCmdTomoInputAddProjectionFiles, kCmdTomoInputAddNProjectionFiles,
           kCmdTomoInputAddSingleProjection, kCmdFileSave, kCmdFileSaveAs})
    bar->Enable(id, true);
  // Commands that work on projections are enabled only while there are any.
  if (Window()->Data().GetUsedCount() > 0) {
    for (int id : std::initializer_list<int>{kCmdInfoLineData, kCmdInfoLineGraph,
                                             kCmdTomoInterpolateProjections, kCmdTomoArt,
                                             kCmdTomoConvolution})
      EnableMenuGroup(*bar, id);
    EnableMenuGroup(*bar, kMenuTomoInput);
  }
  // The check mark mirrors whether this window waits for a clicked projection.
  if (PendingTomoInputTarget == Window()) bar->Check(kCmdTomoInputAddSingleProjection, true);
}

namespace {

// These adapters give the frame and window methods the CommandRow signature; the int argument is
// ignored.
void AddProjectionFiles(TomoInputFrame& frame, int) { frame.Window()->AddFiles(false); }

void AddNProjectionFiles(TomoInputFrame& frame, int) { frame.Window()->AddFiles(true); }

void ToggleClickToAdd(TomoInputFrame& frame, int) { frame.ToggleClickToAdd(); }

void RemoveMarked(TomoInputFrame& frame, int) { frame.Window()->RemoveMarked(); }

void ClearAll(TomoInputFrame& frame, int) { frame.ClearAll(); }

void SortByName(TomoInputFrame& frame, int) { frame.SortByName(); }

void EditAngles(TomoInputFrame& frame, int) { frame.EditAngles(); }

void EditMarked(TomoInputFrame& frame, int) { frame.EditMarked(); }

void OpenMarked(TomoInputFrame& frame, int) { frame.OpenMarked(); }

void Interpolate(TomoInputFrame& frame, int) { frame.Interpolate(); }

void Convolution(TomoInputFrame& frame, int) { frame.Convolution(); }

void Art(TomoInputFrame& frame, int) { frame.Art(); }

void RedrawList(TomoInputFrame& frame, int) { frame.Window()->RefreshList(); }

// The input's own commands; the rest are the document's. The line-data
// items of the Info menu edit or show the marked projections.
const CommandRow<TomoInputFrame> kTomoInputCommands[] = {
    {kCmdTomoInputAddProjectionFiles, AddProjectionFiles},
    {kCmdTomoInputAddNProjectionFiles, AddNProjectionFiles},
    {kCmdTomoInputAddSingleProjection, ToggleClickToAdd},
    {kCmdToolAdd, ToggleClickToAdd},
    {kCmdTomoInputRemoveMarkedProjections, RemoveMarked},
    {kCmdToolRemove, RemoveMarked},
    {kCmdTomoInputClearAll, ClearAll},
    {kCmdTomoInputSortAlphabetically, SortByName},
    {kCmdToolSort, SortByName},
    {kCmdTomoInputEditProjectionAngles, EditAngles},
    {kCmdTomoInputEditMarkedProjections, EditMarked},
    {kCmdInfoLineData, EditMarked},
    {kCmdTomoInputOpenMarkedProjections, OpenMarked},
    {kCmdInfoLineGraph, OpenMarked},
    {kCmdTomoInterpolateProjections, Interpolate},
    {kCmdTomoConvolution, Convolution},
    {kCmdTomoArt, Art},
    {kCmdRedraw, RedrawList},
};

}  // namespace

void TomoInputFrame::OnMenuCommand(int id) {
  if (!Window()) return;
  // Ids that are not in the table go to the base frame.
  if (!RunCommandRow(kTomoInputCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

bool TomoInputFrame::HandlesCommand(int id) const {
  // Kept consistent with OnMenuCommand: an id is handled if either the table or the base frame
  // takes it.
  return FindRow(kTomoInputCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}

void TomoInputFrame::ToggleClickToAdd() {
  TomoInputWindow* window = Window();
  // The status line tells the user to click, or is cleared when waiting ends.
  if (ToggleWaiting(PendingTomoInputTarget, window, kCmdTomoInputAddSingleProjection))
    window->SetStatusText("Click on 1D-Projection to Add to Tomography Input File", 0);
  else
    window->SetStatusText(nullptr, 0);
}

void TomoInputFrame::ClearAll() {
  TomoInputWindow* window = Window();
  // Erase with no argument clears all the projections.
  window->Data().Projections().Erase();
  window->RefreshList();
  window->SetSaved(false);
  // Redoes the menus, since the projection-dependent commands must now be off.
  OnActivate(true);
}

void TomoInputFrame::SortByName() {
  TomoInputWindow* window = Window();
  // The handler for the sort commands spreads the angles evenly and redraws; the count does not
  // change, so the menus stay as they are.
  window->Data().SpreadAnglesEvenly();
  window->RefreshList();
  window->SetSaved(false);
}

void TomoInputFrame::EditAngles() {
  TomoInputWindow* window = Window();
  const int n = window->Data().GetUsedCount();
  if (n < 1) return;
  // The angle editor works on the whole projection array with n entries.
  ShowOrDelete(new DataWindow1D(window, &window->Data().Projections(), n));
}

void TomoInputFrame::EditMarked() {
  TomoInputWindow* window = Window();
  window->UpdateStatusLine();
  for (int index : window->Selection()) {
    // A marked list entry beyond the data's used count is skipped.
    if (index >= window->Data().GetUsedCount()) continue;
    const std::string file = window->ProjectionFile(index);
    ShowOrDelete(
        new DataWindow1D(window, &window->Data().Projections()[index].data, file.c_str()));
  }
}

void TomoInputFrame::OpenMarked() {
  TomoInputWindow* window = Window();
  wxBusyCursor busy;
  for (int index : window->Selection()) {
    if (index >= window->Data().GetUsedCount()) continue;
    DoubleArray copy = window->Data().Projections()[index].data.Copy();
    // Each window gets its own copy of the data; empty projections are not opened.
    if (copy.IsEmpty()) continue;
    const std::string file = window->ProjectionFile(index);
    ShowOrDelete(new ProjectionWindow(copy, file.c_str(), nullptr));
  }
}

void TomoInputFrame::Interpolate() {
  TomoInputWindow* window = Window();
  const TomoData& data = window->Data();
  // Projections are checked for refusal only when there are any.
  if (data.GetUsedCount() > 0 && RefusesProjections(this, data, window->DisplayTitle().c_str()))
    return;
  char prompt[200];
  // snprintf cuts the prompt off at 200 bytes instead of overflowing.
  std::snprintf(prompt, sizeof prompt,
                "There are Currently %d Projections With %d Points.\nPlease Enter the Number of "
                "Projections to Calculate:",
                data.GetUsedCount(), data.GetMinimumLength());
  const NewString entry = ThisGetTextFromUser(this, prompt, window->DisplayTitle().c_str(),
                                              lastInterpolationCount.c_str(), 3);
  if (entry.IsNull()) return;
  lastInterpolationCount = entry.CStr();
  const int count = LeadingInteger(entry.CStr());
  // The entered text is remembered even when the count is below 1 and nothing is done.
  if (count < 1) return;
  const std::string folder = window->Folder();
  TomoData interpolated;
  {
    // While the frame is disabled, AddCurve ignores incoming curves.
    FrameDisabled disabled(*this);
    wxBusyCursor busy;
    interpolated = data.Interpolate(count);
    std::string error;
    // The interpolated projections are written into the input's folder; if writing fails, the
    // error is logged and the result is dropped.
    if (interpolated.IsOk() && !WriteProjectionFiles(interpolated, folder.c_str(), &error)) {
      ProtocolPrintf("\nInterpolated Projections not Written: %s", error.c_str());
      interpolated = TomoData();
    }
  }
  if (!interpolated.IsOk()) return;
  auto* result = new TomoInputWindow(interpolated, nullptr);
  // The result window is named as a "Noname" in the same folder.
  result->SetFileName(FolderAsName(folder).c_str(), true);
  ShowOrDelete(result);
}

void TomoInputFrame::Convolution() {
  TomoInputWindow* window = Window();
  const TomoData& data = window->Data();
  const int length = data.GetMinimumLength();
  if (length == 0 || data.GetUsedCount() == 0) return;
  if (RefusesProjections(this, data, "Error in Convolution")) return;
  // Unlike Art, Convolution asks for confirmation of the angles first.
  if (!ConfirmAngles(this, data)) return;
  ConvolutionChoice choice;
  if (!AskConvolution(this, length, true, &choice)) return;
  DoubleField field;
  {
    // The scope ends before the result is shown, so the frame is enabled again by then.
    FrameDisabled disabled(*this);
    field = RunConvolution(data, choice, "Tomography - Convolution");
  }
  ShowReconstruction(std::move(field));
}

void TomoInputFrame::Art() {
  TomoInputWindow* window = Window();
  const TomoData& data = window->Data();
  const int length = data.GetMinimumLength();
  if (length == 0 || data.GetUsedCount() == 0) return;
  if (RefusesProjections(this, data, "Error in ART")) return;
  ArtChoice choice;
  if (!AskArt(this, length, true, &choice)) return;
  DoubleField field;
  {
    FrameDisabled disabled(*this);
    field = RunArt(data, choice, "Tomography - ART");
  }
  ShowReconstruction(std::move(field));
}

void TomoInputFrame::ShowReconstruction(DoubleField&& field) {
  wxBusyCursor busy;
  // The display image spans MinMarker to MaxMarker; if either the field or the image is empty,
  // nothing is shown.
  ByteField display = field.ToDisplayImage(MinMarker, MaxMarker);
  if (field.IsEmpty() || display.IsEmpty()) return;
  const std::string name = FolderAsName(Window()->Folder());
  // The reconstruction palette is taken from the predefined palettes.
  ShowFieldWindow(std::move(field), std::move(display), name.c_str(),
                  *PredefinedPalettes()[kReconstructionPalette]);
}

// --- The panel ---------------------------------------------------------------------------------

TomoInputPanel::TomoInputPanel(TomoInputFrame* frame, TomoInputWindow* window)
    : EntryListPanel(frame), window_(window) {
  auto* label = new wxStaticText(this, wxID_ANY, " Comment:");
  commentText_ = new wxTextCtrl(this, wxID_ANY);
  if (TextFont) commentText_->SetFont(*TextFont);
  auto* commentRow = new wxBoxSizer(wxHORIZONTAL);
  commentRow->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  commentRow->Add(commentText_, 1, wxALIGN_CENTER_VERTICAL);
  // The comment row sits below the list.
  AddRowBelow(commentRow);
}

TomoInputPanel::~TomoInputPanel() {
  // The panel may be destroyed first; the window then drops its pointer to it.
  if (window_) window_->ForgetPanel();
}

void TomoInputPanel::OnEntries(bool doubleClick) {
  if (!window_) return;
  // Each list event refreshes the summary, and a double click also edits the marked entries.
  window_->UpdateStatusLine();
  if (doubleClick && window_->InputFrame())
    window_->InputFrame()->OnMenuCommand(kCmdTomoInputEditMarkedProjections);
}

// --- The main frame's commands -----------------------------------------------------------------

ChildWindow* OpenTomoInputDocument(const char* fileName) {
  wxBusyCursor busy;
  const NewString name = NewString::Copy(fileName);
  // The reader may clear loaded, so the name is kept separately for the message caption, which
  // falls back to "Open Error" when the name is empty.
  NewString loaded = NewString::Copy(fileName);
  TomoData data(&loaded);
  if (!data.IsOk()) {
    // A name cleared by the reader: the file opened, but held no input.
    if (loaded.IsNull())
      ShowMessage(MainFrameOrNull(), "Invalid Tomography Input File Encountered",
                  name.IsEmptyText() ? "Open Error" : name.CStr(), MessageError);
    // Returns null on failure.
    return nullptr;
  }
  return new TomoInputWindow(data, name.CStr());
}
