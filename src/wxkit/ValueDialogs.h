// The two small value dialogs: one line of text below a prompt, and one of
// a few choices in a radio box. Both are modal ThisDialogBoxes centred over
// the screen that block their parent.
#pragma once

#include "data/OwnedTypes.h"

class wxWindow;

// Flag of both dialogs: adds a Cancel button (and lets the close button
// cancel). Callers pass 3 for OK and Cancel or 1 for OK alone.
constexpr int kValueDialogWithCancel = 2;

// Asks for one line of text. The prompt may have several lines ("\n"; a
// line feed at its end adds no empty line). The field starts with the
// default text; Enter in it acts as OK. Returns the text entered (an empty
// text is a text), or no text on Cancel. x, y and centre are accepted and
// not used: the dialog is always centred.
NewString ThisGetTextFromUser(wxWindow* parent, const char* prompt, const char* title,
                              const char* defaultText, int flags, int x = -1, int y = -1,
                              bool centre = true);

// Asks for one of n choices in a radio box labelled label, laid out in k
// columns (n / k choices each). *selection is shown first (the first choice
// when it is out of range) and receives the chosen index. Returns that
// index, or -1 on Cancel (the selection unchanged). Without kValueDialog-
// WithCancel in mode only OK ends the dialog. No choices: -1 at once.
int ThisGetRadioChoice(wxWindow* parent, const char* title, const char* label, int n,
                       const char* const* choices, int* selection, int k, int mode);
