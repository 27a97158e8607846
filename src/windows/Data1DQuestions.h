// The questions the windows of 1D data ask the user: a line of text, and
// the number format of an ASCII file.
#pragma once

#include "data/OwnedTypes.h"

class wxWindow;

// Asks for one line of text below the prompt (one line of the dialog per
// '\n'), the field holding the default text, OK and, when asked for,
// Cancel. The text entered, or no text on Cancel.
NewString AskText1D(wxWindow* parent, const char* prompt, const char* title,
                    const char* defaultText, bool withCancel);

// Asks for the C number format of an ASCII file ("Please Enter the C-Format
// String how the Ascii Data should be Saved", OK only), starting with the
// last accepted format. A text with other than exactly one floating-point
// conversion is refused with a message and asked again, still starting
// with the last accepted format, so that no unusable format ever reaches a
// writer.
NewString AskNumberFormat1D(wxWindow* parent, const char* title, const char* lastAccepted);
