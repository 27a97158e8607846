/*
 * Asks for a number format until the user gives a text that IsUsableNumberFormat accepts for the
 * values' type.
 */
#include "windows/NumberFormatQuestion.h"

#include "wxkit/ValueDialogs.h"
#include "data/NumberFormat.h"
#include "data/Services.h"
#include "documents/NumberFormats.h"

NewString AskNumberFormat(wxWindow* parent, const char* title, const char* lastAccepted,
                          bool integers) {
  // A starting text that is itself unusable falls back to the type's default, so the dialog never
  // opens on a text it would refuse.
  if (!IsUsableNumberFormat(lastAccepted, integers))
    lastAccepted = integers ? kDefaultIntFormat : kDefaultDoubleFormat;
  // The loop returns only an accepted format; each refused text is reported, then asked again from
  // lastAccepted.
  for (;;) {
    NewString format = ThisGetTextFromUser(parent, kNumberFormatPrompt, title, lastAccepted, 1);
    if (IsUsableNumberFormat(format.CStr(), integers)) return format;
    ShowMessage(parent, NumberFormatRefusal(format.CStr(), integers).c_str(), "Invalid Value",
                MessageError);
  }
}
