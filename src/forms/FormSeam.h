// Where a form meets the display. The program shows a form as a modal
// ThisDialogBox over its parent (src/wxkit/FormDialog.cpp); the headless
// tests answer it from a script. Nothing else of the dialogs needs a display.
#pragma once

#include <optional>
#include <string>

class wxWindow;

namespace dialogkit {

class Form;
struct DialogTable;

// Shows the opened form modally until it ends (OK accepted, Cancel, or the
// window's close button, which cancels); answers whether it was accepted.
bool RunForm(Form& form);

// One opening of a dialog: the form of the table over the parent, opened
// and run; whether it was accepted.
bool ShowDialog(wxWindow* parent, DialogTable table);

// The title of a window ("" for none): the dialogs that report to the
// protocol head their lines with it.
std::string WindowTitle(wxWindow* window);

// The name from which a dialog proposes file names for a window: the file of
// the document the window shows, else the window's title.
std::string DocumentNameOf(wxWindow* window);

// Asks for one line of text over the parent, starting with the text given;
// with okOnly there is no Cancel. Nothing when the user cancelled.
std::optional<std::string> AskTextFromUser(wxWindow* parent, const std::string& prompt,
                                           const std::string& title, const std::string& start,
                                           bool okOnly);

}  // namespace dialogkit
