/*
 * Runs the two modal parameter dialogs of the 1D commands on ThisDialogBox. Each dialog starts
 * from a file-scope record of the entries accepted last. A button callback handles OK: it checks
 * the entries, stores them in the record, sets a local accepted flag and ends the dialog. After
 * ShowModal returns, the caller's pointers are written only when that flag is set. The
 * substitution dialog also saves its mode on every radio change, so the mode is kept even after
 * Cancel.
 */
#include "dialogs/Data1DDialogs.h"

#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "app/DialogBox.h"
#include "app/WxText.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/model/Data1DModel.h"
#include "windows/model/StatusTexts.h"

namespace {

// The entries accepted last, the start values of the next call.
struct Scaling {
  // Entries for the first call: a factor of 1 with method 0.
  double value = 1.0;
  int method = 0;
} scaling;

struct Substitution {
  int mode = 0;
  // The texts are kept as typed, so "max" and "min" reappear in the fields; values holds their
  // Atod conversions from the last OK in mode 1.
  std::string texts[3] = {"max", "min", "0"};
  double values[3] = {0, 0, 0};
} substitution;

// The width of the 1D substitution dialog's rows.
constexpr int kSubstitutionRowWidth = 320;

}  // namespace

int ScalingValueDialog(wxWindow* parent, double* value, int* method) {
  ThisDialogBox dialog(parent, "Scaling Value", true);
  const int s = dialog.HorizontalSpacing();
  const int v = dialog.VerticalSpacing();
  dialog.NewLine();
  wxRadioBox* methods = dialog.AddRadioBox(
      "Scaling Method", {"Rescale Using Scale-Factor", "Rescale to Total Width"}, 2);
  methods->SetSelection(scaling.method);
  // The value's field, without a label, twice the vertical spacing below.
  dialog.FitToItems();
  wxTextCtrl* field =
      dialog.AddTextField(FormatText("%g", scaling.value).c_str(), s,
                          dialog.GetClientSize().GetHeight() + v, methods->GetSize().GetWidth());
  dialog.AddOkCancelRow(true, 5);

  int accepted = 0;
  // A refusal returns without ending the dialog, so the box stays open with the entry as typed;
  // any other button ends it with its own code.
  dialog.SetButtonCallback([&](int code) {
    if (code != DialogOk) {
      dialog.EndDialogWith(code);
      return;
    }
    const double entered = Atod(FromWx(field->GetValue()).c_str());
    const int chosen = methods->GetSelection();
    // An empty refusal text means the value is acceptable for the chosen method.
    const std::string refusal = ScalingValueRefusal(entered, chosen);
    if (!refusal.empty()) {
      ShowMessage(parent, refusal.c_str(), "Invalid Value", MessageError);
      return;
    }
    // The record changes only after the check passes, so a refused entry is never the next call's
    // start value.
    scaling.value = entered;
    scaling.method = chosen;
    accepted = 1;
    dialog.EndDialogWith(DialogOk);
  });
  dialog.ShowModal();
  // Cancel and the close box leave *value and *method untouched.
  if (!accepted) return 0;
  if (value) *value = scaling.value;
  if (method) *method = scaling.method;
  return 1;
}

int SubstituteInvalidValues1DDialog(wxWindow* parent, double* forPlusInfinity,
                                    double* forMinusInfinity, double* forNaN, int* mode) {
  ThisDialogBox dialog(parent, "Substitute Invalid Values", true);
  const int s = dialog.HorizontalSpacing();
  dialog.NewLine();
  wxRadioBox* modes = dialog.AddRadioBox(
      "Substitution Mode", {"Substitute by Spline Interpolation", "Substitute by Fixed Values"}, 2);
  // Widened to at least kSubstitutionRowWidth; a 250-wide box, for example, becomes 320 so that
  // the label and field rows below match it.
  modes->SetSize(std::max(modes->GetSize().GetWidth(), kSubstitutionRowWidth),
                 modes->GetSize().GetHeight());
  modes->SetSelection(substitution.mode);

  // Labels at the left in a column of one width, so that the fields line up.
  const char* labels[3] = {"Substitution for  \"+Infinity\"   ",
                           "Substitution for  \"-Infinity\"   ",
                           "Substitution for  \"Not a Number\""};
  wxStaticText* labelItems[3] = {};
  int labelWidth = 0;
  for (int i = 0; i < 3; ++i) {
    dialog.NewLine();
    labelItems[i] = dialog.AddLabel(labels[i]);
    labelWidth = std::max(labelWidth, labelItems[i]->GetSize().GetWidth());
  }
  wxTextCtrl* fields[3] = {};
  const int fieldX = s + labelWidth + s;
  // For example, with labelWidth 200 and s 10 the fields are 320 - 200 - 10 = 110 wide; a 280-wide
  // label would give 30, which is raised to 60.
  const int fieldWidth = std::max(60, kSubstitutionRowWidth - labelWidth - s);
  for (int i = 0; i < 3; ++i)
    fields[i] = dialog.AddTextField(substitution.texts[i].c_str(), fieldX,
                                    labelItems[i]->GetPosition().y, fieldWidth);
  auto enableFields = [&] {
    // The fixed values are editable only in mode 1.
    for (wxTextCtrl* field : fields) field->Enable(modes->GetSelection() == 1);
  };
  enableFields();
  // A mode chosen is the next call's first mode, even after Cancel.
  modes->Bind(wxEVT_RADIOBOX, [&](wxCommandEvent&) {
    substitution.mode = modes->GetSelection();
    enableFields();
  });
  dialog.AddOkCancelRow(true, 5);

  int accepted = 0;
  dialog.SetButtonCallback([&](int code) {
    if (code != DialogOk) {
      dialog.EndDialogWith(code);
      return;
    }
    substitution.mode = modes->GetSelection();
    // In mode 0 the texts and values from an earlier OK are kept unchanged.
    if (substitution.mode == 1) {
      for (int i = 0; i < 3; ++i) {
        substitution.texts[i] = FromWx(fields[i]->GetValue());
        substitution.values[i] = Atod(substitution.texts[i].c_str());
      }
    }
    accepted = 1;
    dialog.EndDialogWith(DialogOk);
  });
  dialog.ShowModal();
  if (!accepted) return 0;
  if (mode) *mode = substitution.mode;
  // In mode 0 the three value pointers are left untouched; only *mode is written.
  if (substitution.mode == 1) {
    if (forPlusInfinity) *forPlusInfinity = substitution.values[0];
    if (forMinusInfinity) *forMinusInfinity = substitution.values[1];
    if (forNaN) *forNaN = substitution.values[2];
  }
  return 1;
}
