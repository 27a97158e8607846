#include "windows/Data1DQuestions.h"

#include <wx/textdlg.h>

#include <string>

#include "app/Blocking.h"
#include "app/MainFrame.h"
#include "data/Services.h"
#include "windows/model/Data1DModel.h"

NewString AskText1D(wxWindow* parent, const char* prompt, const char* title,
                    const char* defaultText, bool withCancel) {
  if (!parent) parent = MainFrameOrNull();
  WindowBlock block(parent);
  long style = wxOK | wxCENTRE;
  if (withCancel) style |= wxCANCEL;
  wxTextEntryDialog dialog(parent, wxString::FromUTF8(prompt ? prompt : ""),
                           wxString::FromUTF8(title ? title : ""),
                           wxString::FromUTF8(defaultText ? defaultText : ""), style);
  // Without Cancel the close box is no way out: it answers as OK would.
  const int answer = dialog.ShowModal();
  if (answer != wxID_OK && withCancel) return NewString();
  return NewString::Copy(answer == wxID_OK ? static_cast<const char*>(dialog.GetValue().utf8_str())
                                           : defaultText);
}

NewString AskNumberFormat1D(wxWindow* parent, const char* title, const char* lastAccepted) {
  if (!IsAcceptedNumberFormat(lastAccepted)) lastAccepted = "%.6g";
  for (;;) {
    NewString format = AskText1D(parent, kNumberFormatPrompt, title, lastAccepted, false);
    if (IsAcceptedNumberFormat(format.CStr())) return format;
    ShowMessage(parent, NumberFormatRefusal(format.CStr()).c_str(), "Invalid Value", MessageError);
  }
}
