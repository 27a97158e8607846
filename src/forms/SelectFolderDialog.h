// One existing folder, typed or picked with Browse, under the caller's
// title (the file pool's output folder).
#pragma once

#include "data/OwnedTypes.h"
#include "forms/FormKit.h"

class wxWindow;

enum SelectFolderItem : int {
  SelectFolderText = 1,
  SelectFolderBrowse = 33333,  // the button's code
};

dialogkit::DialogTable SelectFolderTable(const char* folder, const char* title, bool acceptEmpty,
                                         std::string* answer);

// The folder chosen (without a trailing '/'; empty only when empty is
// accepted), or no text on Cancel. A folder that does not exist is refused
// with "Invalid Folder \"...\" Selected" and the dialog stays open.
NewString SelectFolderDialog(wxWindow* parent, const char* folder, const char* title,
                             bool acceptEmpty);
