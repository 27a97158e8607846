/*
 * Builds a grid of lineCount rows with three real fields each, bound to the rows of VFD.lines.
 * Each field must hold a usable number, and the Lorentz width must also not be negative.
 * VoigtFitParametersDialog rejects counts outside 1..kVoigtMaxLines, stores the count in VFD and
 * runs the table.
 */
#include "forms/VoigtFitParametersDialog.h"

#include <cstdio>
#include <string>

#include "forms/FormSeam.h"

using namespace dialogkit;

VoigtFitParametersRecord VFD;

namespace {

struct ColumnInfo {
  const char* label;  // with the line number, right-aligned in two places
  double VoigtLineStart::*value;
};
// The order must match VoigtFitColumn, because column index 2 is the one tested as
// VoigtLorentzWidth.
const ColumnInfo kColumns[] = {
    {"Line Center %2d", &VoigtLineStart::centre},
    {"Const. Factor %2d", &VoigtLineStart::factor},
    {"Lorentz Width %2d", &VoigtLineStart::lorentzWidth},
};

std::string FieldLabel(int line, int column) {
  char text[40];
  std::snprintf(text, sizeof text, kColumns[column].label, line + 1);
  return text;
}

}  // namespace

DialogTable VoigtFitParametersTable(VoigtFitParametersRecord& r, int lineCount) {
  DialogTable t;
  t.title = "Voigt Fit Parameters";
  t.errorCaption = "Error in Voigt Fit Parameters";
  t.okRowGap = 24 - 10;
  // The second bound keeps line inside the lines array even when the table is built directly with
  // a larger count.
  for (int line = 0; line < lineCount && line < kVoigtMaxLines; ++line)
    for (int column = 0; column < 3; ++column) {
      const int id = VoigtFieldId(line, column);
      const std::string label = FieldLabel(line, column);
      // One label column for all fields, so that the fields line up.
      Item item = TextItem(id, label)
                      .Real(&(r.lines[line].*kColumns[column].value), Shown::Fixed)
                      .Width(100)
                      .LabelColumn(1);
      // Only the centre field starts a new row, so each line fills one row.
      if (column > 0) item.SameRow();
      t.items.push_back(std::move(item));
      t.checks.push_back(Require(
          id, [id](const Values& v) { return IsUsableNumber(v, id); },
          [label](const Values&) { return FillIn("Invalid Value for \"%s\"", {label}); }));
      if (column == VoigtLorentzWidth)
        t.checks.push_back(Require(
            id, [id](const Values& v) { return v.Real(id) >= 0.0; },
            [label](const Values&) { return FillIn("%s must be >= 0", {label}); }));
    }
  return t;
}

int VoigtFitParametersDialog(wxWindow* parent, int lineCount) {
  // A count outside the range returns 0 before VFD is touched.
  if (lineCount < 1 || lineCount > kVoigtMaxLines) return 0;
  VFD.lineCount = lineCount;
  return ShowDialog(parent, VoigtFitParametersTable(VFD, lineCount)) ? 1 : 0;
}

const char* VoigtTextFileFilter() { return "Text File (*.txt)|*.txt"; }
