// The program's file selectors (wxFileDialog). Each blocks its parent (the
// main frame when it has none) while it is open. The open selector,
// SelectFileToOpen, is declared with the checked open in app/rules.
#pragma once

#include "data/OwnedTypes.h"

class wxWindow;

// The save-file selector: the chosen name, or no text when the user
// cancelled. An existing file is chosen without a question.
NewString SelectFileToSave(wxWindow* parent, const char* title, const char* folder,
                           const char* defaultName, const char* wildcard);
