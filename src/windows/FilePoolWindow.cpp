/*
 * Keeps a list of file entries in a window whose frame holds a list-box panel, and turns menu
 * commands into changes to that list, to the files on disk and to batch runs. The frame's
 * OnMenuCommand sends each command id to a family: the pool's own table of rows, the base frame,
 * nothing, or a batch operation. It sets InFilePoolRun for the whole command and afterwards ends
 * any busy cursors the command began. Entries are opened into image, 2D-data, 1D or tomography
 * windows according to the file's type code. A save writes the list with absolute or relative
 * names, and the rebased names replace the entries' names only once the save has succeeded.
 * Answers the user gave are kept for the rest of the run in file-level variables.
 */
#include "windows/FilePoolWindow.h"

#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "commands/MenuModel.h"
#include "wxkit/Shell.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/ValueDialogs.h"
#include "wxkit/WxText.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/ImageFiles.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectFilesDialog.h"
#include "forms/SelectFolderDialog.h"
#include "filepool/PoolCommands.h"
#include "filepool/PoolMenus.h"
#include "windows/AbelMethods.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FieldWindows.h"
#include "windows/GraphWindow.h"
#include "windows/LineGraphWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/TomoInputWindow.h"

namespace {

// The extract commands: the result pool's stem and the kinds they copy (0:
// every kind).
struct ExtractRow {
  int id;
  const char* stem;
  FileTypeCode mask;
};
// ExtractKind dereferences the row it finds for its id, so each extract id that kPoolCommands
// sends there needs a row here.
constexpr ExtractRow kExtractRows[] = {
    {kCmdPoolExtractMarkedFiles, "Marked Files", 0},
    {kCmdPoolExtractMarkedImages, "Images", FileCode::Image},
    {kCmdPoolExtractMarked2DData, "2D-Data", FileCode::Data2D},
    {kCmdPoolExtractMarkedModulo2PiData, "2D M2P Data", 0x1000},
    {kCmdPoolExtractMarked1DData, "1D-Data", FileCode::Data1D},
    {kCmdPoolExtractMarkedTomographicInput, "Tomography-Input", FileCode::TomoInput},
};

constexpr const char* kTitlePrefix = "File Pool:  ";
// This bounds the n accepted by AddFiles(1) and sets the size of lastNames, so the first n names
// always fit in the array.
constexpr int kMaxFilesAtOnce = 25;

// Remembered for the program run: the answer of the mode question (0
// absolute, 1 relative), the count and names of "Add n File(s)", the filter
// of the add selector and of the open check.
int saveModeAnswer = 0;
// The text offered in the count prompt; it is replaced only by an entry that passed the range
// check.
std::string lastFileCount = "2";
NewString lastNames[kMaxFilesAtOnce];
int addFilterIndex = 0;
int openFilterIndex = 0;

// The name that makes a window a "Noname" in the folder.
std::string FolderAsName(const std::string& folder) {
  // An empty folder gives an empty name; otherwise a slash is added unless the folder already ends
  // in one, e.g. "data" gives "data/" and "data/" stays as it is.
  if (folder.empty()) return std::string();
  return folder.back() == '/' ? folder : folder + "/";
}

std::vector<std::string> ListedNames(tEntry<NewString>& list) {
  std::vector<std::string> names;
  // Copies the used entries in their stored order.
  const int n = list.GetUsedCount();
  for (int i = 0; i < n; ++i) names.push_back(list[i].CStr());
  return names;
}

// Restores InFilePoolRun when an entry has been opened: conversions while
// opening report in message boxes.
class PoolRunPaused {
 public:
  // Clears the flag for the lifetime of the object and restores the saved value in the destructor,
  // so every return from OpenEntry puts it back. Copying is deleted so that no second object can
  // restore the flag.
  PoolRunPaused() : saved_(InFilePoolRun) { InFilePoolRun = false; }
  ~PoolRunPaused() { InFilePoolRun = saved_; }
  PoolRunPaused(const PoolRunPaused&) = delete;
  PoolRunPaused& operator=(const PoolRunPaused&) = delete;

 private:
  bool saved_;
};

}  // namespace

// Reads the checked state of the preference menu item each time it is called, so auto-update
// follows the menu at once.
bool IsPoolAutoUpdate() { return IsMenuItemChecked(kCmdPrefFilePoolAutoUpdate); }

FilePoolFrame* ActivePoolFrame() { return dynamic_cast<FilePoolFrame*>(ActiveChildFrame()); }

// --- The window --------------------------------------------------------------------------------

FilePoolWindow::FilePoolWindow() : ChildWindow(nullptr) {
  pool_.At(499);
  Build();
  SetFileName(FolderAsName(WorkingFolder).c_str(), true);
  // Activation runs OnActivate, which sets the menus for the still-empty pool and marks it saved.
  frame_->OnActivate(true);
}

FilePoolWindow::FilePoolWindow(PoolEntries& list, const char* name) : ChildWindow(nullptr) {
  // Takes over the caller's entries; the caller's list is left moved from. RefreshList comes after
  // Build because it needs the panel that Build creates.
  pool_ = std::move(list);
  SetFileName(name, false);
  Build();
  SetFileName(name, false);
  RefreshList();
}

FilePoolWindow::~FilePoolWindow() {
  // The panel's destructor calls ForgetPanel in the same way, so whichever of the two goes first,
  // the other stops calling into it.
  if (panel_) panel_->ForgetWindow();
}

void FilePoolWindow::Build() {
  // The panel is created in the new frame, and the frame is activated only after the panel exists,
  // because activation writes the status line through panel_.
  frame_ = new FilePoolFrame(this);
  panel_ = new FilePoolPanel(frame_, this);
  panel_->FillFrame(400, 300);
  frame_->OnActivate(true);
}

void FilePoolWindow::SetFileName(const char* name, bool replaceExtension) {
  SetTitlePrefix(kTitlePrefix);
  SetDefaultExtension(".fpl");
  ChildWindow::SetFileName(name, replaceExtension);
}

const char* FilePoolWindow::GetFileWildcard() const { return GetFilePoolWildcard(); }

bool FilePoolWindow::PrepareSave(const char*) {
  static const char* const choices[] = {"Save the Filepool Using ABSOLUTE Filenames?",
                                        "Save the Filepool Using RELATIVE Filenames?"};
  // The dialog's result is not checked, so the save always goes on. The stored answer (0 absolute,
  // 1 relative) carries over to later saves of any pool window in this run.
  ThisGetRadioChoice(frame_, DisplayTitle().c_str(), "Mode", 2, choices, &saveModeAnswer, 1, 0);
  return true;
}

int FilePoolWindow::WriteFile(FILE* file, const char* name) {
  // The list stores the names as seen from its own folder; the pool takes
  // them once the file is in place.
  rebasedNames_.clear();
  // Names are rebased from the folder of the current file to the target name. WritePoolList's
  // success returns 2 and its failure returns 0.
  const NewString oldFolder = GetDirectory(FileName());
  return WritePoolList(file, pool_, saveModeAnswer == 0, oldFolder.CStr(), name, &rebasedNames_)
             ? 2
             : 0;
}

void FilePoolWindow::SaveSucceeded(const char* name) {
  // The i-th rebased name replaces the name of the i-th entry; with no rebased names the entries
  // keep their names.
  if (!rebasedNames_.empty()) {
    for (int i = 0; i < static_cast<int>(rebasedNames_.size()); ++i)
      pool_[i].name = NewString::Copy(rebasedNames_[static_cast<std::size_t>(i)].c_str());
    rebasedNames_.clear();
    RefreshList();
  }
  ChildWindow::SaveSucceeded(name);
  SetSaved(true);
}

std::vector<int> FilePoolWindow::Selection() const {
  // The entry count goes to the panel with the request for marked indices; with no panel the
  // selection is empty.
  return panel_ ? panel_->Marked(pool_.GetUsedCount()) : std::vector<int>();
}

void FilePoolWindow::RefreshList() {
  if (!panel_) return;
  std::vector<std::string> names;
  const int n = pool_.GetUsedCount();
  // Rebuilds the whole list box from the entry names, then rewrites the status line.
  for (int i = 0; i < n; ++i) names.push_back(pool_[i].name.CStr());
  panel_->Fill(names);
  UpdateStatusLine();
}

void FilePoolWindow::UpdateStatusLine() {
  if (!panel_) return;
  // The status line is built from the list box's item count, the pool, the marked indices and the
  // output folder.
  const int items = static_cast<int>(panel_->List()->GetCount());
  panel_->Summary()->SetLabel(
      ToWx(PoolStatusLine(pool_, items, Selection(), outputFolder_.c_str())));
}

void FilePoolWindow::Update() {
  if (!frame_ || !panel_) return;
  wxBusyCursor busy;
  const NewString folder = GetDirectory(FileName());
  // Entries are checked against the pool file's folder, and each checked path is shown in the
  // status bar. Only when UpdatePoolEntries reports a change does the pool become unsaved and the
  // list get rebuilt. The final message is shown in every case.
  if (UpdatePoolEntries(pool_, folder.CStr(), [this](const char* path) {
        SetStatusText(path, 0);
      })) {
    SetSaved(false);
    RefreshList();
  }
  const std::string done = std::string("Updated Filepool \"") + FileName() + "\"";
  SetStatusText(done.c_str(), 0);
}

void FilePoolWindow::AddFiles(int mode) {
  std::vector<std::string> names;
  // Mode 0 uses the file selector, 1 asks for a count and then names, and 2 adds a whole folder;
  // any other mode does nothing.
  switch (mode) {
    case 0: {
      names = MultiFileSelector(frame_, "Choose Files to Add to File Pool", &addFilterIndex,
                                lastAddFolder_.c_str(), GetFilePoolFilesWildcard(), 0x201, nullptr,
                                nullptr);
      // The folder of the first chosen file becomes the starting folder for the next selector and
      // for the folder mode.
      if (!names.empty()) lastAddFolder_ = GetDirectory(names.front().c_str()).CStr();
      break;
    }
    case 1: {
      const NewString entry = ThisGetTextFromUser(
          frame_, "Please Enter the Number n of Files\nto Add to File Pool  (1 <= n <= 25)",
          DisplayTitle().c_str(), lastFileCount.c_str(), 3);
      if (entry.IsNull()) return;
      // atoi gives 0 for text that is not a number, so that entry fails the range check. For
      // example "30" is refused, while "5" is accepted and remembered as the next default.
      const int n = std::atoi(entry.CStr());
      if (n < 1 || n > kMaxFilesAtOnce) {
        ShowMessage(frame_, "Invalid Number of Files Entered!", DisplayTitle().c_str(),
                    MessageError);
        return;
      }
      lastFileCount = entry.CStr();
      // lastNames keeps its names between calls; only the first n are added.
      if (!SelectFilesDialog(frame_, n, lastNames, SelectFilesPoolKinds, nullptr)) return;
      for (int i = 0; i < n; ++i) names.push_back(lastNames[i].CStr());
      break;
    }
    case 2: {
      NewString answer = ThisFileSelector(frame_, "Add Files From Folder", lastAddFolder_.c_str(),
                                          nullptr, 1, "'", nullptr);
      if (answer.IsEmptyText()) return;
      // With the trailing separator stripped, an existing folder is used as it is. Any other
      // answer is reduced to its directory, so "/a/b/x.tif" adds every file found in "/a/b".
      StripTrailingSeparator(answer.Ptr());
      lastAddFolder_ = IsExistingFolder(answer.CStr()) ? answer.CStr()
                                                       : GetDirectory(answer.CStr()).CStr();
      // A mutable copy is made because FindFiles takes a non-const char pointer.
      std::string folder = lastAddFolder_;
      tEntry<NewString> found = FindFiles(folder.data());
      names = ListedNames(found);
      break;
    }
    default:
      return;
  }
  AddFileNames(names);
}

void FilePoolWindow::AddFileNames(const std::vector<std::string>& names) {
  if (names.empty()) return;
  {
    wxBusyCursor busy;
    // The insert position comes from the entry count and the marked indices. The busy cursor lives
    // only in this block, and the pool becomes unsaved only when at least one file was added.
    const int position = PoolInsertPosition(pool_.GetUsedCount(), Selection());
    const NewString folder = GetDirectory(FileName());
    if (AddPoolFiles(pool_, names, position, folder.CStr()) > 0) SetSaved(false);
  }
  RefreshList();
  frame_->OnActivate(true);
}

void FilePoolWindow::RemoveMarked() {
  if (!panel_) return;
  const std::vector<int> selected = Selection();
  // The entries go first, then the list rows from the last marked index back, so with ascending
  // indices each row deletion leaves the rows still to be deleted where they were. The pool is
  // marked unsaved even when nothing was marked.
  RemovePoolEntries(pool_, selected);
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    panel_->List()->Delete(static_cast<unsigned>(*it));
  UpdateStatusLine();
  SetSaved(false);
  frame_->OnActivate(true);
}

void FilePoolWindow::Clear() {
  // Empties both the entries and the list box; the status line and the menus are refreshed for the
  // empty pool.
  pool_.Erase();
  if (panel_) panel_->List()->Clear();
  UpdateStatusLine();
  SetSaved(false);
  if (frame_) frame_->OnActivate(true);
}

void FilePoolWindow::SetOutputFolder(const std::string& folder) {
  outputFolder_ = folder;
  UpdateStatusLine();
}

ChildWindow* FilePoolWindow::OpenEntry(int index) {
  // An index outside the used entries gives null. The path is resolved against the pool file's
  // folder, and the window type is chosen from the file's type code, checked in order: image, 2D
  // data, 1D data, tomography input.
  if (index < 0 || index >= pool_.GetUsedCount()) return nullptr;
  PoolRunPaused paused;
  const NewString folder = GetDirectory(FileName());
  NewString name = PoolEntryPath(pool_, index, folder.CStr());
  const FileTypeCode code = ReadImageFileIdByName(name.CStr());
  // A separate copy of the path is used for the window titles and the file name.
  const std::string path = name.CStr();
  ChildWindow* window = nullptr;
  if (code & FileCode::Image) {
    ByteField image(name);
    ByteField display = image.ToDisplayImage(0, 255);
    if (!image.IsEmpty() && !display.IsEmpty())
      window = new DataBitmapWindow(std::move(image), std::move(display), path.c_str(),
                                    BuiltInPalette(PaletteGrey));
  } else if ((code & FileCode::Data2D) && !(code & 0x2000)) {
    DoubleField data(&name, nullptr);
    ByteField display = data.ToDisplayImage(MinMarker, MaxMarker);
    // The phase kind is read before the field is moved into the window. A mod-2π field is shown in
    // grey and any other 2D field in the Phax palette.
    const bool mod2Pi = data.Kind() == Kind2DPhaseMod2Pi;
    if (!data.IsEmpty() && !display.IsEmpty())
      window = new DataBitmapWindow(std::move(data), std::move(display), path.c_str(),
                                    BuiltInPalette(mod2Pi ? PaletteGrey : PalettePhax));
  } else if (code & FileCode::Data1D) {
    DoubleArray data(&name, nullptr);
    if (!data.IsEmpty()) {
      auto* projection = new ProjectionWindow(data, path.c_str(), nullptr);
      // The qualified call runs ChildWindow's SetFileName, skipping any ProjectionWindow override,
      // and only for a window that is OK.
      if (projection->IsOk()) projection->ChildWindow::SetFileName(path.c_str(), false);
      window = projection;
    }
  } else if (code & FileCode::TomoInput) {
    TomoData data(&name);
    if (data.IsOk()) window = new TomoInputWindow(data, path.c_str());
  }
  if (!window) return nullptr;
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  // A window opened from the pool starts as saved, so closing it unchanged asks nothing. It is
  // returned hidden; the caller shows it.
  window->SetSaved(true);
  return window;
}

wxWindow* FilePoolWindow::DialogParent() { return frame_; }

// Clears every mark first; an index outside the list leaves nothing marked.
void FilePoolWindow::SelectOnly(int index) {
  if (!panel_) return;
  wxListBox* list = panel_->List();
  list->SetSelection(wxNOT_FOUND);
  if (index >= 0 && index < static_cast<int>(list->GetCount())) list->SetSelection(index);
  UpdateStatusLine();
}

bool FilePoolWindow::IsFrameEnabled() const { return frame_ && frame_->IsEnabled(); }

void FilePoolWindow::BeginBusyCursor() {
  wxBeginBusyCursor();
  // Each call adds one cursor to the count. EndBusyCursors pops them all, and OnMenuCommand calls
  // it after every command, so OpenMarked's cursor stays up until the command ends.
  ++busyCursors_;
}

void FilePoolWindow::EndBusyCursors() {
  for (; busyCursors_ > 0; --busyCursors_) wxEndBusyCursor();
}

void FilePoolWindow::ShowResultPool(PoolEntries& results, const char* fileName) {
  auto* window = new FilePoolWindow(results, fileName);
  // A result pool has no file yet, so it starts unsaved.
  window->SetSaved(false);
  ShowOrDelete(window);
}

void FilePoolWindow::Show1DWindow(DoubleArray& data, const char* name, bool graph) {
  if (graph)
    ShowOrDelete(new LineInfoWindow(data, name));
  else
    ShowOrDelete(new ProjectionWindow(data, name, nullptr));
}

void FilePoolWindow::ShowMultiLineGraph(std::vector<std::pair<std::string, DoubleArray>>& curves) {
  auto* graph = new MultiLineWindow();
  // A window that is not OK goes straight to ShowOrDelete and gets no lines.
  if (!graph->IsOk()) {
    ShowOrDelete(graph);
    return;
  }
  // Filled while hidden, then shown once.
  graph->Show(false);
  for (auto& [name, data] : curves) graph->AddLine(data, name.c_str());
  graph->Show(true);
}

void FilePoolWindow::CheckMenuItem(int id, bool check) { ::CheckMenuItem(id, check); }

bool FilePoolWindow::AbelStrictSymmetry() const { return IsAbelStrictSymmetry(); }

// --- The frame ---------------------------------------------------------------------------------

FilePoolFrame::FilePoolFrame(FilePoolWindow* window) : ChildFrame(window) {}

void FilePoolFrame::OnActivate(bool active) {
  FilePoolWindow* window = Window();
  if (!window) return;
  // The base handler always runs. The rest runs only on activation: an optional auto-update, the
  // status line, the saved flag for an empty mask, and the menus enabled by the mask of entry
  // kinds.
  ChildFrame::OnActivate(active);
  if (!active) return;
  if (IsPoolAutoUpdate()) window->Update();
  window->UpdateStatusLine();
  const FileTypeCode mask = PoolTypeMask(window->Pool());
  // An empty pool (or one whose entries carry no code yet) closes without
  // the save question.
  if (mask == 0) window->SetSaved(true);
  if (MenuSwitch* bar = ShellMenuBar()) EnablePoolMenus(*bar, mask);
}

namespace {

void AddFromSelector(FilePoolFrame& frame, int) {
  // The add tool is unchecked before the selector opens.
  if (MenuSwitch* bar = ShellMenuBar()) bar->Check(kCmdToolAdd, false);
  frame.Window()->AddFiles(0);
}

void AddNamedFiles(FilePoolFrame& frame, int) { frame.Window()->AddFiles(1); }
void AddFilesInFolder(FilePoolFrame& frame, int) { frame.Window()->AddFiles(2); }
void RemoveMarked(FilePoolFrame& frame, int) { frame.Window()->RemoveMarked(); }
void ClearAll(FilePoolFrame& frame, int) { frame.Window()->Clear(); }
void DeleteFiles(FilePoolFrame& frame, int) { frame.DeleteFiles(); }
void OpenMarked(FilePoolFrame& frame, int) { frame.OpenMarked(); }

void SortAlphabetically(FilePoolFrame& frame, int) {
  FilePoolWindow* window = frame.Window();
  // The marked indices go with the sort request; the list is then rebuilt from the reordered
  // entries.
  SortPoolEntries(window->Pool(), window->Selection());
  window->RefreshList();
}

// The extraction of the kind that the id's extract row names.
void ExtractKind(FilePoolFrame& frame, int id) {
  const ExtractRow& row = *FindRow(kExtractRows, id);
  frame.Extract(row.stem, row.mask);
}

void ExtractEveryIth(FilePoolFrame& frame, int) { frame.ExtractEveryIth(); }
void ChangeCounters(FilePoolFrame& frame, int) { frame.ChangeCounters(); }

void ConvertFiles(FilePoolFrame& frame, int) {
  RunBatchOperation(*frame.Window(), *FindBatchOperation(kCmdPoolConvertFiles));
}

void UpdateList(FilePoolFrame& frame, int) {
  // With auto-update on, OnActivate already calls Update, so it is called here only when
  // auto-update is off; either way the list is checked once.
  if (!IsPoolAutoUpdate()) frame.Window()->Update();
  frame.OnActivate(true);
}

void AskOutputFolder(FilePoolFrame& frame, int) { frame.AskOutputFolder(); }

// The pool's own commands: its list, its files and its output folder. The
// batch operations run by the rows of their families' tables.
const CommandRow<FilePoolFrame> kPoolCommands[] = {
    {kCmdPoolAddFiles, AddFromSelector},
    {kCmdToolAdd, AddFromSelector},
    {kCmdPoolAddNFiles, AddNamedFiles},
    {kCmdPoolAddFilesInFolder, AddFilesInFolder},
    {kCmdPoolRemoveMarkedFiles, RemoveMarked},
    {kCmdToolRemove, RemoveMarked},
    {kCmdPoolClearAll, ClearAll},
    {kCmdPoolDeleteMarkedFilesFromDisk, DeleteFiles},
    {kCmdPoolOpenMarkedFiles, OpenMarked},
    {kCmdPoolSortAlphabetically, SortAlphabetically},
    {kCmdToolSort, SortAlphabetically},
    {kCmdPoolExtractMarkedFiles, ExtractKind},
    {kCmdPoolExtractMarkedImages, ExtractKind},
    {kCmdPoolExtractMarked2DData, ExtractKind},
    {kCmdPoolExtractMarkedModulo2PiData, ExtractKind},
    {kCmdPoolExtractMarked1DData, ExtractKind},
    {kCmdPoolExtractMarkedTomographicInput, ExtractKind},
    {kCmdPoolExtractEveryIthFile, ExtractEveryIth},
    {kCmdPoolChangeFileCounters, ChangeCounters},
    {kCmdPoolConvertFiles, ConvertFiles},
    {kCmdPoolUpdate, UpdateList},
    {kCmdViewRefresh, UpdateList},
    {kCmdPoolSetOutputFolder, AskOutputFolder},
};

}  // namespace

void FilePoolFrame::OnMenuCommand(int id) {
  FilePoolWindow* window = Window();
  if (!window) return;
  // The flag stays set for the whole command. OpenEntry clears it only while an entry is opened.
  InFilePoolRun = true;
  switch (PoolFamilyOf(id)) {
    case PoolFamily::Pool:
      if (!RunCommandRow(kPoolCommands, *this, id)) ShowUnknownBatchCommand(this);
      break;
    case PoolFamily::None:
      ChildFrame::OnMenuCommand(id);
      break;
    case PoolFamily::Ignored:
      break;
    default:
      if (const BatchOperation* operation = FindBatchOperation(id))
        RunBatchOperation(*window, *operation);
      else
        ShowUnknownBatchCommand(this);
      break;
  }
  // The frame and its window may be gone after Close.
  if (Window()) Window()->EndBusyCursors();
  InFilePoolRun = false;
}

bool FilePoolFrame::HandlesCommand(int id) const {
  // Follows the same family split as OnMenuCommand, so a command is reported as handled exactly
  // when it has a table row, a base handler or a batch operation.
  switch (PoolFamilyOf(id)) {
    case PoolFamily::Pool:
      return FindRow(kPoolCommands, id) != nullptr;
    case PoolFamily::None:
      return ChildFrame::HandlesCommand(id);
    case PoolFamily::Ignored:
      return false;
    default:
      return FindBatchOperation(id) != nullptr;
  }
}

void FilePoolFrame::DeleteFiles() {
  FilePoolWindow* window = Window();
  const std::vector<int> selected = window->Selection();
  char question[200];
  // An empty selection means every entry, and the question says so; otherwise it gives the count
  // of marked files.
  if (selected.empty())
    std::snprintf(question, sizeof question, "Do You Really Want to Delete All Files From the Disk?");
  else
    std::snprintf(question, sizeof question,
                  "Do You Really Want to Delete the %d Selected File(s) From the Disk?",
                  static_cast<int>(selected.size()));
  if (ShowMessage(this, question, window->DisplayTitle().c_str(), MessageQuestionYesNo) !=
      AnswerYes)
    return;
  {
    wxBusyCursor busy;
    const NewString folder = GetDirectory(window->FileName());
    std::vector<int> indices = selected;
    // With no marks every index is taken in ascending order; marked indices are taken in reverse.
    // Only the files on disk are removed. The entries stay until the kCmdPoolUpdate run through
    // OnMenuCommand checks the list again.
    if (indices.empty())
      for (int i = 0, n = window->Pool().GetUsedCount(); i < n; ++i) indices.push_back(i);
    else
      std::reverse(indices.begin(), indices.end());
    for (int index : indices) {
      const NewString path = PoolEntryPath(window->Pool(), index, folder.CStr());
      wxRemoveFile(ToWx(path.CStr()));
      window->SetStatusText(path.CStr(), 0);
    }
  }
  OnMenuCommand(kCmdPoolUpdate);
}

void FilePoolFrame::OpenMarked() {
  FilePoolWindow* window = Window();
  const std::vector<int> selected = window->Selection();
  // Nothing happens with no marks. Entries that fail to open are skipped, and the others are shown
  // one by one.
  if (selected.empty()) return;
  window->BeginBusyCursor();
  for (int index : selected) {
    if (ChildWindow* opened = window->OpenEntry(index)) opened->Show(true);
  }
}

void FilePoolFrame::Extract(const char* stem, FileTypeCode mask) {
  FilePoolWindow* window = Window();
  // Copies the marked entries whose kind matches the mask. An empty result gives a warning instead
  // of a new pool window named after the stem.
  PoolEntries copies = ExtractPoolEntries(window->Pool(), window->Selection(), mask);
  if (copies.GetUsedCount() == 0) {
    ShowMessage(this, "Filepool/Selection does not Contain Files of the Specified Type", nullptr,
                MessageWarning);
    return;
  }
  ShowExtractedPool(*window, stem, copies);
}

void FilePoolFrame::ExtractEveryIth() {
  FilePoolWindow* window = Window();
  const NewString entry = ThisGetTextFromUser(this, "Please Enter the Number i of Files",
                                              "Extract Every ith File", "2", 3);
  if (entry.IsNull()) return;
  const int step = std::atoi(entry.CStr());
  // atoi gives 0 for text that is not a number, so that entry is refused here together with
  // negative steps.
  if (step <= 0) {
    ShowMessage(this, "Invalid Number of Files Entered!", "Error in Extract Every ith File",
                MessageError);
    return;
  }
  PoolEntries copies = EveryIthPoolEntry(window->Pool(), step);
  ShowExtractedPool(*window, "Extracted", copies);
}

void FilePoolFrame::ChangeCounters() {
  const NewString entry = ThisGetTextFromUser(this, "Please Enter the Number to Add to Counters",
                                              "Change Counter", "2", 3);
  if (entry.IsNull()) return;
  // Any integer is accepted, including 0 and negative numbers; text that is not a number gives 0.
  ChangeFileCounters(*Window(), std::atoi(entry.CStr()));
}

void FilePoolFrame::AskOutputFolder() {
  FilePoolWindow* window = Window();
  const NewString folder =
      SelectFolderDialog(this, window->OutputFolderText(), "Set Output Folder", true);
  // A null answer means the dialog was cancelled, and the output folder stays as it was.
  if (folder.IsNull()) return;
  window->SetOutputFolder(folder.CStr());
}

// --- The panel ---------------------------------------------------------------------------------

FilePoolPanel::FilePoolPanel(FilePoolFrame* frame, FilePoolWindow* window)
    : EntryListPanel(frame), window_(window) {
  // Delete removes the marked entries; any other key is skipped on to the list box's own handling.
  List()->Bind(wxEVT_KEY_DOWN, &FilePoolPanel::OnKey, this);
}

FilePoolPanel::~FilePoolPanel() {
  if (window_) window_->ForgetPanel();
}

void FilePoolPanel::OnEntries(bool doubleClick) {
  if (!window_) return;
  window_->UpdateStatusLine();
  // A double click runs through OnMenuCommand, so the run flag and the busy-cursor cleanup apply
  // just as for the menu command.
  if (doubleClick && window_->PoolFrame())
    window_->PoolFrame()->OnMenuCommand(kCmdPoolOpenMarkedFiles);
}

void FilePoolPanel::OnKey(wxKeyEvent& event) {
  if (window_ && event.GetKeyCode() == WXK_DELETE) {
    window_->RemoveMarked();
    return;
  }
  event.Skip();
}

// --- The main frame's commands -----------------------------------------------------------------

ChildWindow* OpenFilePool(const char* fileName) {
  // The check receives the name by pointer, so the name is a copy. The opened handle lives only
  // inside the block; if the check fails, nothing is read.
  NewString name = NewString::Copy(fileName);
  {
    FilePtr file(OpenFileCheck(nullptr, &name, &openFilterIndex, GetFilePoolWildcard(), "rb",
                               nullptr));
    if (!file.Get()) return nullptr;
  }
  PoolEntries list;
  std::string error;
  {
    wxBusyCursor busy;
    // A list that cannot be read shows the reader's error text under the file name, and no window
    // is made.
    if (!ReadPoolList(name.CStr(), &list, &error)) {
      const std::string text = "Invalid File Pool List Encountered:\n" + error;
      ShowMessage(MainFrameOrNull(), text.c_str(), name.CStr(), MessageError);
      return nullptr;
    }
  }
  auto* window = new FilePoolWindow(list, name.CStr());
  // Build's activation already runs Update when auto-update is on, so here it runs only when
  // auto-update is off.
  if (window->IsOk() && !IsPoolAutoUpdate()) window->Update();
  return window;
}
