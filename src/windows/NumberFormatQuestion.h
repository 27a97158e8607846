// The number format of an ASCII file, as the document windows ask it.
#pragma once

#include "data/OwnedTypes.h"

class wxWindow;

// Asks for the C number format of an ASCII file ("Please Enter the C-Format
// String how the Ascii Data should be Saved", OK only), starting with the
// last accepted format. A text with other than exactly one conversion of
// the values' type is refused with a message and asked again, still
// starting with the last accepted format, so that no unusable format ever
// reaches a writer.
NewString AskNumberFormat(wxWindow* parent, const char* title, const char* lastAccepted,
                          bool integers);
