/*
 * Builds the two value dialogs on ThisDialogBox: prompt lines or a radio box, then an OK row. A
 * button callback stores the answer before it ends the modal loop, and the answer is returned only
 * after ShowModal comes back.
 */
#include "wxkit/ValueDialogs.h"

#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "wxkit/WxText.h"

namespace {

// The lines of a prompt; a line feed at the very end adds no empty line.
std::vector<std::string> PromptLines(const char* prompt) {
  std::vector<std::string> lines;
  std::string text = prompt ? prompt : "";
  // Example: "a\nb\n" is cut to "a\nb" and splits into "a" and "b"; "a\n\nb" keeps its empty
  // middle line; an empty prompt still gives one empty line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type feed = text.find('\n', start);
    // With npos as the length, substr takes the rest of the text.
    lines.push_back(text.substr(start, feed == std::string::npos ? feed : feed - start));
    if (feed == std::string::npos) return lines;
    start = feed + 1;
  }
}

}  // namespace

NewString ThisGetTextFromUser(wxWindow* parent, const char* prompt, const char* title,
                              const char* defaultText, int flags, int /*x*/, int /*y*/,
                              bool /*centre*/) {
  const bool withCancel = (flags & kValueDialogWithCancel) != 0;
  ThisDialogBox dialog(parent, title, withCancel);
  const int s = dialog.HorizontalSpacing();
  const int v = dialog.VerticalSpacing();

  // The prompt lines follow each other without spacing.
  dialog.SetVerticalSpacing(0);
  for (const std::string& line : PromptLines(prompt)) {
    dialog.NewLine();
    dialog.AddLabel(line.c_str());
  }
  dialog.SetVerticalSpacing(v);
  // Fitting first places the field just below the last prompt line: x = s, y = the client height,
  // and width = the client width less s on each side.
  dialog.FitToItems();
  const wxSize client = dialog.GetClientSize();
  wxTextCtrl* field = dialog.AddTextField(defaultText, s, client.GetHeight(),
                                          client.GetWidth() - 2 * s, wxTE_PROCESS_ENTER);
  dialog.AddOkCancelRow(withCancel, 0);

  // Stays without text unless OK or Enter copies the field into it.
  NewString result;
  auto accept = [&] {
    result = NewString::Copy(FromWx(field->GetValue()).c_str());
    dialog.EndDialogWith(DialogOk);
  };
  dialog.SetButtonCallback([&](int code) {
    if (code == DialogOk)
      accept();
    else
      dialog.EndDialogWith(code);
  });
  field->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { accept(); });
  dialog.ShowModal();
  return result;
}

int ThisGetRadioChoice(wxWindow* parent, const char* title, const char* label, int n,
                       const char* const* choices, int* selection, int k, int mode) {
  if (n < 1 || !choices) return -1;
  const bool withCancel = (mode & kValueDialogWithCancel) != 0;
  ThisDialogBox dialog(parent, title, withCancel);
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.emplace_back(choices[i] ? choices[i] : "");
  dialog.NewLine();
  // Columns of n / k choices: k = 1 stacks them, k = n puts them in a row.
  wxRadioBox* box = dialog.AddRadioBox(label, items, k >= 1 ? n / k : n);
  const int shown = selection && *selection >= 0 && *selection < n ? *selection : 0;
  box->SetSelection(shown);
  dialog.AddOkCancelRow(withCancel, 0);

  // -1 with a Cancel button, else 0; this is what is returned if the dialog ends without the
  // callback running.
  int result = withCancel ? -1 : 0;
  dialog.SetButtonCallback([&](int code) {
    result = code == DialogOk ? box->GetSelection() : -1;
    dialog.EndDialogWith(code);
  });
  dialog.ShowModal();
  // A result of -1 leaves *selection as it was.
  if (result >= 0 && selection) *selection = result;
  return result;
}
