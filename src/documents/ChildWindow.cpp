#include "documents/ChildWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "rules/FileChecks.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "documents/DocumentFrame.h"
#include "documents/DocumentServices.h"

namespace {

// The running number of "Noname" documents, shared by every window.
unsigned nonameCounter = 0;

bool IsFolder(const char* path) {
  struct stat s {};
  return stat(path, &s) == 0 && S_ISDIR(s.st_mode);
}

// The name resolved against the working folder (an absolute name stays).
NewString AbsoluteName(const char* name) {
  const char* folder = DocumentWorkingFolder();
  if (name[0] == '/' || !folder || !*folder) return NewString::Copy(name);
  return MakeAbsolutePath(name, folder);
}

}  // namespace

ChildWindow::ChildWindow(ChildWindow* parent) : parent_(parent) {
  if (parent_) parent_->dependants_.push_back(this);
}

ChildWindow::~ChildWindow() {
  if (frame_) frame_->WriteStatusText(nullptr, 0);
  // Deleted by its creator rather than by its frame: the frame must not
  // delete it again.
  if (frame_ && frame_->Owner() == this) frame_->OwnerDeleted();
  // A window deleted outside the close road (the exit, a failed creation)
  // must not stay listed with its parent, nor be the parent of anyone.
  if (parent_) parent_->RemoveDependant(this);
  for (ChildWindow* dependant : dependants_) {
    dependant->parent_ = nullptr;
    dependant->ParentGone();
  }
}

void ChildWindow::RemoveDependant(ChildWindow* window) {
  dependants_.erase(std::remove(dependants_.begin(), dependants_.end(), window), dependants_.end());
}

wxWindow* ChildWindow::DialogParent() const { return frame_ ? frame_->DialogParent() : nullptr; }

bool ChildWindow::PrepareSave(const char*) { return true; }

int ChildWindow::WriteFile(FILE*, const char*) { return 1; }

void ChildWindow::SaveSucceeded(const char* name) { SetFileName(name, false); }

void ChildWindow::LogCreated() { ProtocolPrintf("\nCreated \"%s\"\n", displayTitle_.c_str()); }

bool ChildWindow::Show(bool show) {
  if (!frame_) return false;
  if (!shownOnce_) {
    LogCreated();
    shownOnce_ = true;
  }
  const bool result = frame_->ShowFrame(show);
  // A hidden frame must not receive the commands.
  if (show) frame_->ActivateFrame(true);
  return result;
}

void ChildWindow::Close() {
  if (frame_) frame_->Close();
}

void ChildWindow::SetSize(int width, int height) {
  if (frame_) frame_->SetFrameSize(width, height);
}

void ChildWindow::Enable(bool enable) {
  if (frame_) frame_->SetEnabled(enable);
}

void ChildWindow::SetStatusText(const char* text, int field) {
  if (frame_) frame_->WriteStatusText(text, field);
}

// --- Naming -----------------------------------------------------------------------

void ChildWindow::SetDisplayTitle(std::string title) {
  displayTitle_ = std::move(title);
  if (frame_) frame_->SetFrameTitle(displayTitle_.c_str());
}

void ChildWindow::SetFileName(const char* name, bool replaceExtension) {
  if (!name || !*name) {
    SetDisplayTitle(std::string());
    saved_ = false;
    return;
  }
  const NewString absolute = AbsoluteName(name);
  if (IsFolder(absolute.CStr()) || name[std::strlen(name) - 1] == '/') {
    char noname[32];
    std::snprintf(noname, sizeof noname, "Noname%u", nonameCounter++);
    NewString folder = NewString::Copy(absolute.CStr());
    StripTrailingSeparator(folder.Ptr());
    const NewString path = MakeFileName(folder.CStr(), noname, nullptr);
    ApplyFileName(ConcatStrings(path.CStr(), defaultExtension_).CStr());
    saved_ = false;
    return;
  }
  if (replaceExtension)
    ApplyFileName(ConcatStrings(StripExtension(absolute.CStr()).CStr(), defaultExtension_).CStr());
  else
    ApplyFileName(absolute.CStr());
}

void ChildWindow::ApplyFileName(const char* name) {
  fileName_ = AbsoluteName(name);
  const char* folder = DocumentWorkingFolder();
  const NewString shown = folder && *folder ? MakeRelativePath(fileName_.CStr(), folder)
                                            : NewString::Copy(fileName_.CStr());
  SetDisplayTitle(std::string(titlePrefix_) + shown.CStr());
}

// --- Saving -----------------------------------------------------------------------

int ChildWindow::Save() { return SaveDocument(false); }

int ChildWindow::SaveAs() { return SaveDocument(true); }

int ChildWindow::SaveDocument(bool saveAs) {
  const bool askName = saveAs || !named_;
  if (!CanSave()) return 1;
  const NewString current = NewString::Copy(FileName());
  NewString target = askName ? AskDocumentSaveName(DialogParent(), current.CStr(),
                                                   GetFileWildcard(), WriterExtensions())
                             : NewString::Copy(current.CStr());
  if (target.IsEmptyText()) return 0;
  if (!WritesName(target.CStr()) || !PrepareSave(target.CStr())) return 0;
  const int written = WriteDocumentFile(target.CStr());
  if (written == 0) return 0;
  // The title is read after writing: a writer may have renamed the document.
  if (saveAs)
    ProtocolPrintf("\n%s saved as \"%s\"", displayTitle_.c_str(), FileName());
  else
    ProtocolPrintf("\n%s saved", displayTitle_.c_str());
  if (written == 2) RememberSavedDocument(target.CStr());
  return 1;
}

int ChildWindow::WriteDocumentFile(const char* name) {
  wxWindow* parent = DialogParent();
  bool empty = false;
  int result = 0;
  std::string error;
  const SaveResult saved = OpenFileForSaving(
      parent, name,
      [&](FILE* file, const char*) {
        result = WriteFile(file, name);
        if (result == 0 || std::fflush(file) != 0) return false;
        // A writer that wrote nothing leaves no empty file behind, and an
        // old file under this name keeps its contents.
        empty = std::ftell(file) == 0;
        return !empty;
      },
      &error);
  // A folder, or a file that cannot be created: refused with its box.
  if (saved == SaveResult::NotSaved) return 0;
  if (result == 0 || (saved == SaveResult::WriteFailed && !empty)) {
    ReportUnsaved(name, error.empty() ? "Writing failed" : error);
    return 0;
  }
  SaveSucceeded(name);
  return result;
}

bool ChildWindow::WritesName(const char* name) {
  const std::vector<std::string> extensions = WriterExtensions();
  if (extensions.empty()) return true;
  // The writers go by the extension as the file readers see it.
  const std::string own = "." + LowerExtension(name);
  if (std::find(extensions.begin(), extensions.end(), own) != extensions.end()) return true;
  const NewString extension = GetExtension(name);
  const std::string typed = extension.IsEmptyText() ? "" : std::string(".") + extension.Get();
  ReportUnsaved(name, typed.empty()
                          ? std::string("This kind of window is not written without an extension")
                          : "This kind of window cannot be written as a \"" + typed + "\" file");
  return false;
}

void ChildWindow::ReportUnsaved(const char* name, const std::string& reason) {
  ProtocolPrintf("\nThe window \"%s\" was not saved as \"%s\". %s.", displayTitle_.c_str(), name,
                 reason.c_str());
  const std::string text = "An Error Occurred While Saving the File!\n" + reason + ".";
  ShowMessage(DialogParent(), text.c_str(), displayTitle_.c_str(), MessageError);
}
