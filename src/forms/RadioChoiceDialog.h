// One of a few choices in a radio box, with OK and Cancel: the form-kit
// twin of the shell's small choice dialog, for the callers that run
// without a display of their own (the file-pool batches).
#pragma once

#include <string>
#include <vector>

#include "forms/FormKit.h"

class wxWindow;

enum RadioChoiceItem : int { RadioChoiceBox = 1 };

// The table of one call: the radio box labelled label with the choices,
// starting at *selection (the first choice when it is out of range); an
// accepted OK writes the choice to *selection.
dialogkit::DialogTable RadioChoiceTable(const std::string& title, const std::string& label,
                                        const std::vector<std::string>& choices, int* selection);

// The chosen index after OK (also written to *selection), -1 on Cancel with
// *selection unchanged; -1 at once without choices.
int RadioChoiceDialog(wxWindow* parent, const char* title, const char* label,
                      const std::vector<std::string>& choices, int* selection);
