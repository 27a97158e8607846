/*
 * Builds the tables of the two 1D parameter dialogs and runs them against the run-long records
 * ScalingValueEntries and Substitution1DEntries. Each dialog function hands its record to the
 * table builder, shows the dialog, and only after OK copies the record's fields to the caller
 * through Hand. The items' Keeps, Real and Words bindings tie each field to a record member, so
 * the next call opens with what was accepted last.
 */
#include "forms/Data1DDialogs.h"

#include "forms/FormSeam.h"
#include "forms/ScalingDialogs.h"

using namespace dialogkit;

// Shared by every call of ScalingValueDialog: its fields are the start values of the next call.
ScalingValueRecord ScalingValueEntries;
Substitution1DRecord Substitution1DEntries;

namespace {

// The rows of the 1D substitution dialog, label and field together.
constexpr int kRowWidth = 320;
// The labels of the fixed values take one column this many blanks wide.
constexpr int kLabelColumn = 30;

}  // namespace

// Only the two field names are chosen here; the bounds and the message text come from
// ScalingRefusal, with method 0 naming "Scale Factor" and 1 "New Width".
std::string ScalingValueRefusal(double value, int method) {
  return ScalingRefusal(value, method, "Scale Factor", "New Width");
}

DialogTable ScalingValueTable(ScalingValueRecord& r) {
  DialogTable table;
  table.title = "Scaling Value";
  table.errorCaption = "Invalid Value";
  table.items = {
      RadioItem(ScalingMethodItem, "Scaling Method",
                {"Rescale Using Scale-Factor", "Rescale to Total Width"})
          .Keeps(&r.method),
      // Twice the spacing below the radio box, without a label.
      TextItem(ScalingValueItem, "").Real(&r.value, Shown::G).Gap(20),
  };
  table.okRowGap = 5;
  // The check judges the values typed in the form at OK, read through Values. An empty refusal
  // passes at once; otherwise the result is whatever Refuse answers after showing the message.
  table.checks = {Custom([](Form& form, const Values& values) {
    const std::string refusal =
        ScalingValueRefusal(values.Real(ScalingValueItem), values.Int(ScalingMethodItem));
    return refusal.empty() || form.Refuse(refusal);
  })};
  return table;
}

int ScalingValueDialog(wxWindow* parent, double* value, int* method) {
  if (!ShowDialog(parent, ScalingValueTable(ScalingValueEntries))) return 0;
  Hand(value, ScalingValueEntries.value);
  Hand(method, ScalingValueEntries.method);
  return 1;
}

DialogTable Substitution1DTable(Substitution1DRecord& r) {
  DialogTable table;
  table.title = "Substitute Invalid Values";
  table.errorCaption = "Error in Substitute Invalid Values";
  // Each fixed value keeps both its typed text (Words, so "max" is shown again as typed) and its
  // number (Real). The label column and the total width of 320 line the three rows up under the
  // radio box.
  auto field = [](int id, const char* label, std::string* text, double* value) {
    return TextItem(id, label).Words(text).Real(value, Shown::G).LabelColumn(kLabelColumn).TotalWidth(
        kRowWidth);
  };
  table.items = {
      RadioItem(SubstitutionModeItem, "Substitution Mode",
                {"Substitute by Spline Interpolation", "Substitute by Fixed Values"})
          .Keeps(&r.mode)
          .RememberOnClick()
          .Width(kRowWidth),
      field(SubstitutionPlusItem, "Substitution for  \"+Infinity\"   ", &r.texts[0], &r.values[0]),
      field(SubstitutionMinusItem, "Substitution for  \"-Infinity\"   ", &r.texts[1],
            &r.values[1]),
      field(SubstitutionNaNItem, "Substitution for  \"Not a Number\"", &r.texts[2], &r.values[2]),
  };
  table.okRowGap = 5;
  // Each fixed-value field is enabled only while the mode's selection is 1, "Substitute by Fixed
  // Values"; the list {SubstitutionModeItem} names the item the rule depends on.
  for (int id : {SubstitutionPlusItem, SubstitutionMinusItem, SubstitutionNaNItem})
    table.rules.push_back(
        {id, -1, [](const Form& f) { return f.State(SubstitutionModeItem).selection == 1; },
         {SubstitutionModeItem}});
  return table;
}

int SubstituteInvalidValues1DDialog(wxWindow* parent, double* forPlusInfinity,
                                    double* forMinusInfinity, double* forNaN, int* mode) {
  Substitution1DRecord& r = Substitution1DEntries;
  // Cancel returns 0 before any pointer is written, although RememberOnClick may already have
  // stored a clicked mode in the record.
  if (!ShowDialog(parent, Substitution1DTable(r))) return 0;
  Hand(mode, r.mode);
  // In mode 0 (spline) the caller's three doubles are left untouched; only the mode is handed.
  if (r.mode == 1) {
    Hand(forPlusInfinity, r.values[0]);
    Hand(forMinusInfinity, r.values[1]);
    Hand(forNaN, r.values[2]);
  }
  return 1;
}
