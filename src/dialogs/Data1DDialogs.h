// The two parameter dialogs of the 1D data commands: how a profile is
// rescaled, and how its invalid values are substituted. Both are modal,
// block their parent, start from the entries accepted last (kept for the
// run) and answer 1 for OK, 0 for Cancel or the close box.
#pragma once

class wxWindow;

// "Scaling Value": the radio box "Scaling Method" ("Rescale Using
// Scale-Factor" 0, "Rescale to Total Width" 1) and the value. OK refuses a
// scale factor outside 0.1 .. 10 and a width not above 0 (and NaN) with a
// message under "Invalid Value" and stays open. On OK the value and the
// method are written and remembered; first 1 and 0.
int ScalingValueDialog(wxWindow* parent, double* value, int* method);

// "Substitute Invalid Values": the radio box "Substitution Mode"
// ("Substitute by Spline Interpolation" 0, "Substitute by Fixed Values" 1)
// and the three fixed values for +Infinity, -Infinity and Not a Number,
// enabled in mode 1 only (first texts "max", "min", "0", converted by Atod,
// so that "max" and "min" stand for the data's maximum and minimum). A mode
// chosen is remembered at once; the texts only on OK in mode 1. On OK the
// mode and, in mode 1, the three values are written.
int SubstituteInvalidValues1DDialog(wxWindow* parent, double* forPlusInfinity,
                                    double* forMinusInfinity, double* forNaN, int* mode);
