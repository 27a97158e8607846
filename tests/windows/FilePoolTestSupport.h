// A new file pool opened as the user does, files added to it through the
// scripted file selector, and entries marked as a click marks them.
#pragma once

#include <wx/listbox.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "commands/CommandIds.h"
#include "windows/FilePoolWindow.h"
#include "wxkit/Shell.h"

namespace pooltest {

// New File Pool from the main frame: the new pool, null when none opened.
inline FilePoolWindow* NewPool() {
  MainFrameOrNull()->OnMenuCommand(kCmdNewFilePool);
  FilePoolWindow* newest = nullptr;
  for (wxWindow* top : wxTopLevelWindows) {
    auto* frame = dynamic_cast<FilePoolFrame*>(top);
    if (frame && !frame->IsBeingDeleted() && frame->Window()) newest = frame->Window();
  }
  return newest;
}

// Add Files with the selector answering the files.
inline void AddFiles(FilePoolWindow* pool, const std::vector<std::string>& files) {
  guitest::ModalScript script;
  script.Files(files);
  pool->PoolFrame()->OnMenuCommand(kCmdPoolAddFiles);
}

// Marks exactly the entries, as a click in the list does.
inline void Mark(FilePoolWindow* pool, const std::vector<int>& entries) {
  wxListBox* list = pool->Panel()->List();
  list->SetSelection(wxNOT_FOUND);
  for (int entry : entries) list->SetSelection(entry);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  list->ProcessWindowEvent(event);
}

}  // namespace pooltest
