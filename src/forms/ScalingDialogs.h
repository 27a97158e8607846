// How an image or picture is to be rescaled ("Scaling Values"): by two
// scale factors or to a new width and height, with or without
// interpolation. It starts from the entries accepted last, kept for the
// run, and answers 1 for OK, 0 for Cancel or the close box.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct ScalingValuesRecord {
  double horizontal = 1.0;
  double vertical = 1.0;
  int method = 0;  // 0 scale factors, 1 new total width and height
  int interpolate = 1;
};
extern ScalingValuesRecord ScalingValuesEntries;

enum ScalingValuesItem : int {
  ScalingValuesMethod = 1,
  ScalingValuesHorizontal,
  ScalingValuesVertical,
  ScalingValuesInterpolate,
};

// A scaling value checked for its method (0 a factor within 0.1 .. 10, 1 a
// size above 0; NaN fails both): "" when accepted, else the message, which
// names the value by factorName or sizeName.
std::string ScalingRefusal(double value, int method, const char* factorName,
                           const char* sizeName);

// The radio box "Scaling Method", the fields "Horizontal" and "Vertical"
// and the check box "Apply Interpolation"; OK checks the horizontal value
// before the vertical one under "Invalid Value".
dialogkit::DialogTable ScalingValuesTable(ScalingValuesRecord& r);
// On OK both values, the method and the interpolation switch.
int ScalingValuesDialog(wxWindow* parent, double* horizontal, double* vertical, int* method,
                        int* interpolate);
