// The program's file dialog: wxFileDialog behind the selectors and file
// checks of rules/FileChecks.h. The owner (the main frame when the
// request has no parent) is blocked while the dialog is open; the dialog is
// transient for it and centred on it. In a save dialog the proposed name's
// extension follows the file type chosen.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <string>

#include "rules/FileChecks.h"

// The largest size of the file dialog's own, for what the window manager's
// frame adds: the size it asks for, as far as the display and the room below
// the main frame's menu and button bars allow (smaller where that room is
// short, never over the bars).
wxSize FileDialogSizeLimit(const wxWindow* owner, const wxSize& frameAddition);
// Where the file dialog of an owner opens (screen coordinates, title bar
// and borders included as far as they are known): its size limit with its
// frame, centred on the owner (the main frame when there is none) by the
// rule of every dialog (DialogScreenPosition).
wxRect FileDialogRect(const wxWindow* owner);

// The wx style bits of the selector flags: open or save, multiple selection;
// the replace question of a save dialog is asked by the library only for a
// request that asks for it (the open and save selector asks itself, after
// completing the extension).
long FileDialogStyle(int flags);

// The wildcard that wxFileDialog is given for a full filter. GTK matches "*.*"
// literally (only names with a dot), so that pattern becomes "*".
std::string FileDialogWildcard(const std::string& fullFilter);

// Replaces the file dialog, for the GUI tests that answer it from a script;
// an empty runner restores wxFileDialog.
using FileDialogRunner = std::function<FileDialogAnswer(const FileDialogRequest&)>;
void SetFileDialogRunner(FileDialogRunner runner);
