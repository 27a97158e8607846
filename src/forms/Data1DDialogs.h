// The two parameter dialogs of the 1D data commands: how a profile is
// rescaled ("Scaling Value") and how its invalid values are substituted
// ("Substitute Invalid Values"). Each starts from its entries accepted last,
// kept for the run, and answers 1 for OK, 0 for Cancel or the close box.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct ScalingValueRecord {
  double value = 1.0;
  int method = 0;  // 0 scale factor, 1 new total width
};

struct Substitution1DRecord {
  int mode = 0;  // 0 spline through the valid values, 1 fixed values
  // The texts typed at the last OK in mode 1, shown again, and their
  // values by Atod ("max" and "min" stand for the data's extremes).
  std::string texts[3] = {"max", "min", "0"};
  double values[3] = {0.0, 0.0, 0.0};
};

extern ScalingValueRecord ScalingValueEntries;
extern Substitution1DRecord Substitution1DEntries;

enum Data1DDialogItem : int {
  ScalingMethodItem = 1,
  ScalingValueItem,
  SubstitutionModeItem,
  SubstitutionPlusItem,
  SubstitutionMinusItem,
  SubstitutionNaNItem,
};

// The scaling value checked for its method (0 scale factor, 1 new total
// width): "" when accepted, else the message ("Scale Factor must be >= 0.1
// and <= 10", "New Width must be > 0"); NaN fails both.
std::string ScalingValueRefusal(double value, int method);

// The radio box "Scaling Method" ("Rescale Using Scale-Factor",
// "Rescale to Total Width") and the value without a label. OK refuses a
// scale factor outside 0.1 .. 10 and a width not above 0 (NaN fails both)
// under "Invalid Value".
dialogkit::DialogTable ScalingValueTable(ScalingValueRecord& r);
// On OK the value and the method.
int ScalingValueDialog(wxWindow* parent, double* value, int* method);

// The radio box "Substitution Mode" ("Substitute by Spline Interpolation",
// "Substitute by Fixed Values"), remembered at every click, and the three
// fixed values for +Infinity, -Infinity and Not a Number, enabled (and
// read) in mode 1 only.
dialogkit::DialogTable Substitution1DTable(Substitution1DRecord& r);
// On OK the mode and, in mode 1, the three values.
int SubstituteInvalidValues1DDialog(wxWindow* parent, double* forPlusInfinity,
                                    double* forMinusInfinity, double* forNaN, int* mode);
