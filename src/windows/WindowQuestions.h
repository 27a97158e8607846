// The questions the data windows ask: one line of text, one of a few
// choices.
#pragma once

#include <vector>

#include "data/OwnedTypes.h"

class wxWindow;

// One line of text under the prompt, preset with the start text; no text
// when the user cancelled (only offered when withCancel is set).
NewString AskForText(wxWindow* parent, const char* prompt, const char* title, const char* startText,
                     bool withCancel);

// One of the choices, *selection preselected and set to the chosen index;
// -1 on Cancel (the selection unchanged).
int AskForChoice(wxWindow* parent, const char* title, const char* label,
                 const std::vector<const char*>& choices, int* selection);
