/*
 * Two modal wxWidgets dialogs built on the spot, one for a line of text and one for a choice among
 * radio buttons. Each holds a WindowBlock on the parent, or on the main frame when there is no
 * parent, until the dialog has returned. Each then gives the answer, or an empty result on Cancel.
 */
#include "windows/WindowQuestions.h"

#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Blocking.h"
#include "app/MainFrame.h"

namespace {
// A null text becomes an empty one, so wxString never gets a null pointer; every text is read as
// UTF-8.
wxString Wx(const char* text) { return wxString::FromUTF8(text ? text : ""); }
}  // namespace

NewString AskForText(wxWindow* parent, const char* prompt, const char* title, const char* startText,
                     bool withCancel) {
  WindowBlock block(parent ? parent : MainFrameOrNull());
  // Without Cancel the style is only wxCAPTION, so the dialog has no close box and only OK or
  // Enter ends it.
  wxDialog dialog(parent, wxID_ANY, Wx(title), wxDefaultPosition, wxDefaultSize,
                  withCancel ? wxDEFAULT_DIALOG_STYLE : wxCAPTION);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, Wx(prompt)), 0, wxALL, 10);
  auto* text = new wxTextCtrl(&dialog, wxID_ANY, Wx(startText), wxDefaultPosition,
                              wxSize(300, -1), wxTE_PROCESS_ENTER);
  // Enter ends the dialog as OK; the lambda holds the dialog by reference, which lives until
  // ShowModal has returned.
  text->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { dialog.EndModal(wxID_OK); });
  sizer->Add(text, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
  sizer->Add(dialog.CreateStdDialogButtonSizer(withCancel ? wxOK | wxCANCEL : wxOK), 0,
             wxALL | wxEXPAND, 10);
  dialog.SetSizerAndFit(sizer);
  dialog.Centre();
  // Any other result gives a default NewString, which callers test with IsNull.
  if (dialog.ShowModal() != wxID_OK) return NewString();
  return NewString::Copy(text->GetValue().utf8_str());
}

int AskForChoice(wxWindow* parent, const char* title, const char* label,
                 const std::vector<const char*>& choices, int* selection) {
  WindowBlock block(parent ? parent : MainFrameOrNull());
  wxDialog dialog(parent, wxID_ANY, Wx(title));
  wxArrayString items;
  for (const char* choice : choices) items.Add(Wx(choice));
  auto* radio = new wxRadioBox(&dialog, wxID_ANY, Wx(label), wxDefaultPosition, wxDefaultSize,
                               items, 1, wxRA_SPECIFY_ROWS);
  const int count = static_cast<int>(choices.size());
  // A preselection out of range falls back to the first item, e.g. 5 with three choices selects 0.
  radio->SetSelection(*selection >= 0 && *selection < count ? *selection : 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(radio, 0, wxALL | wxEXPAND, 10);
  sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  dialog.SetSizerAndFit(sizer);
  // On Cancel *selection keeps its old value.
  if (dialog.ShowModal() != wxID_OK) return -1;
  *selection = radio->GetSelection();
  return *selection;
}
