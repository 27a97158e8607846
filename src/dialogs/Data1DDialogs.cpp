#include "dialogs/Data1DDialogs.h"

#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "app/Blocking.h"
#include "app/MainFrame.h"
#include "app/SharedObjects.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/model/Data1DModel.h"
#include "windows/model/StatusTexts.h"

namespace {

wxString Wx(const char* text) { return wxString::FromUTF8(text); }

// A modal dialog whose OK first runs its check: a refused entry keeps it
// open. Shown again when the check refuses after the modal run ended (a
// run ended without the OK button).
class CheckedDialog : public wxDialog {
 public:
  CheckedDialog(wxWindow* parent, const char* title) : wxDialog(parent, wxID_ANY, Wx(title)) {
    if (LabelFont) SetFont(*LabelFont);
  }
  int Run(wxSizer* items) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(items, 1, wxALL | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 5);
    SetSizerAndFit(sizer);
    Centre();
    WindowBlock block(GetParent());
    for (;;) {
      if (ShowModal() != wxID_OK) return 0;
      if (TransferDataFromWindow()) return 1;
    }
  }
};

// --- Scaling Value -------------------------------------------------------------------------

struct Scaling {
  double value = 1.0;
  int method = 0;
} scaling;

class ScalingDialog : public CheckedDialog {
 public:
  explicit ScalingDialog(wxWindow* parent) : CheckedDialog(parent, "Scaling Value") {}
  bool TransferDataFromWindow() override {
    const double value = Atod(field->GetValue().utf8_str());
    const int method = methods->GetSelection();
    const std::string refusal = ScalingValueRefusal(value, method);
    if (!refusal.empty()) {
      ShowMessage(GetParent(), refusal.c_str(), "Invalid Value", MessageError);
      return false;
    }
    scaling.value = value;
    scaling.method = method;
    return true;
  }
  wxRadioBox* methods = nullptr;
  wxTextCtrl* field = nullptr;
};

// --- Substitute Invalid Values ------------------------------------------------------------

struct Substitution {
  int mode = 0;
  std::string texts[3] = {"max", "min", "0"};
  double values[3] = {0, 0, 0};
} substitution;

class SubstitutionDialog : public CheckedDialog {
 public:
  explicit SubstitutionDialog(wxWindow* parent) : CheckedDialog(parent, "Substitute Invalid Values") {}
  bool TransferDataFromWindow() override {
    if (modes->GetSelection() == 1) {
      for (int i = 0; i < 3; ++i) {
        substitution.texts[i] = std::string(fields[i]->GetValue().utf8_str());
        substitution.values[i] = Atod(substitution.texts[i].c_str());
      }
    }
    substitution.mode = modes->GetSelection();
    return true;
  }
  void EnableFields() {
    for (wxTextCtrl* field : fields) field->Enable(modes->GetSelection() == 1);
  }
  wxRadioBox* modes = nullptr;
  wxTextCtrl* fields[3] = {};
};

}  // namespace

int ScalingValueDialog(wxWindow* parent, double* value, int* method) {
  ScalingDialog dialog(parent ? parent : MainFrameOrNull());
  const wxString choices[] = {"Rescale Using Scale-Factor", "Rescale to Total Width"};
  dialog.methods = new wxRadioBox(&dialog, wxID_ANY, "Scaling Method", wxDefaultPosition,
                                  wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
  dialog.methods->SetSelection(scaling.method);
  dialog.field = new wxTextCtrl(&dialog, wxID_ANY, Wx(FormatText("%g", scaling.value).c_str()));
  auto* items = new wxBoxSizer(wxVERTICAL);
  items->Add(dialog.methods, 0, wxEXPAND);
  items->Add(dialog.field, 0, wxEXPAND | wxTOP, 20);
  if (!dialog.Run(items)) return 0;
  if (value) *value = scaling.value;
  if (method) *method = scaling.method;
  return 1;
}

int SubstituteInvalidValues1DDialog(wxWindow* parent, double* forPlusInfinity,
                                    double* forMinusInfinity, double* forNaN, int* mode) {
  SubstitutionDialog dialog(parent ? parent : MainFrameOrNull());
  const wxString choices[] = {"Substitute by Spline Interpolation", "Substitute by Fixed Values"};
  dialog.modes = new wxRadioBox(&dialog, wxID_ANY, "Substitution Mode", wxDefaultPosition,
                                wxSize(320, -1), 2, choices, 1, wxRA_SPECIFY_COLS);
  dialog.modes->SetSelection(substitution.mode);
  // A mode chosen is the next call's first mode, even after Cancel.
  dialog.modes->Bind(wxEVT_RADIOBOX, [&dialog](wxCommandEvent&) {
    substitution.mode = dialog.modes->GetSelection();
    dialog.EnableFields();
  });
  const char* labels[3] = {"Substitution for  \"+Infinity\"   ",
                           "Substitution for  \"-Infinity\"   ",
                           "Substitution for  \"Not a Number\""};
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  grid->AddGrowableCol(1);
  for (int i = 0; i < 3; ++i) {
    grid->Add(new wxStaticText(&dialog, wxID_ANY, Wx(labels[i])), 0, wxALIGN_CENTER_VERTICAL);
    dialog.fields[i] = new wxTextCtrl(&dialog, wxID_ANY, Wx(substitution.texts[i].c_str()));
    grid->Add(dialog.fields[i], 1, wxEXPAND);
  }
  dialog.EnableFields();
  auto* items = new wxBoxSizer(wxVERTICAL);
  items->Add(dialog.modes, 0, wxEXPAND);
  items->Add(grid, 0, wxEXPAND | wxTOP, 8);
  if (!dialog.Run(items)) return 0;
  if (mode) *mode = substitution.mode;
  if (substitution.mode == 1) {
    if (forPlusInfinity) *forPlusInfinity = substitution.values[0];
    if (forMinusInfinity) *forMinusInfinity = substitution.values[1];
    if (forNaN) *forNaN = substitution.values[2];
  }
  return 1;
}
