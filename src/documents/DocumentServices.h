// What the document windows need of the program around them, besides the
// core's services (message boxes, protocol). The program supplies these
// with its frames (src/windows/ChildFrame.cpp); the headless tests supply
// scripted ones.
#pragma once

#include <string>
#include <vector>

class NewString;
class wxWindow;

// The folder relative names are taken in and titles are shown relative to.
const char* DocumentWorkingFolder();

// True while the Exit command closes every window: a closing document then
// leaves its dependants to the exit's own walk.
bool DocumentExitInProgress();

// Asks for the name to save a document under: the save-file selector,
// preset with the folder and base name of `name` and the filter, which
// names the file with the extensions the document's writer takes besides
// the filter's (ChildWindow::WriterExtensions), then the checks of a name
// to save to (no folder; an existing file is replaced only when the user
// agrees). No text when the user cancelled or a check refused (the refusal
// has been shown).
NewString AskDocumentSaveName(wxWindow* parent, const char* name, const char* wildcard,
                              const std::vector<std::string>& writerExtensions);

// A saved document's file joins the recent files.
void RememberSavedDocument(const char* name);
