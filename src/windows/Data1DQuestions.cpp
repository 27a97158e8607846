/*
 * Asks for a number format until one is accepted, offering "%.6g" when the last accepted format is
 * not usable. A refused entry is never offered back, and the loop ends only on an accepted format.
 */
#include "windows/Data1DQuestions.h"

#include "app/ValueDialogs.h"
#include "data/Services.h"
#include "windows/model/Data1DModel.h"

NewString AskNumberFormat1D(wxWindow* parent, const char* title, const char* lastAccepted) {
  if (!IsAcceptedNumberFormat(lastAccepted)) lastAccepted = "%.6g";
  for (;;) {
    NewString format = ThisGetTextFromUser(parent, kNumberFormatPrompt, title, lastAccepted, 1);
    if (IsAcceptedNumberFormat(format.CStr())) return format;
    ShowMessage(parent, NumberFormatRefusal(format.CStr()).c_str(), "Invalid Value", MessageError);
  }
}
