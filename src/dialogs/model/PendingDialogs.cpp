/*
 * Answers the four dialog calls at once, without a box. TwoValuesDialog and PointCoordinatesDialog
 * always answer 0. SelectFilesDialog answers 1 only when every name is non-empty.
 * MultiplePointSelectionDialog replaces invalid values by 0.
 */
#include "dialogs/model/PendingDialogs.h"

#include "data/Numbers.h"

int TwoValuesDialog(wxWindow*, double*, double*, double, double, double, double, const char*,
                    const char*, const char*) {
  return 0;
}

int SelectFilesDialog(wxWindow*, int count, NewString* names, unsigned, int*) {
  // A count below 1 or any name with empty text gives 0.
  if (count < 1) return 0;
  for (int i = 0; i < count; ++i)
    if (names[i].IsEmptyText()) return 0;
  return 1;
}

int MultiplePointSelectionDialog(wxWindow*, PointList& points, DoubleArray& values, bool, bool,
                                 int, int, int, int) {
  if (!points.IsOk()) return 0;
  // The values are changed only when the array is OK; invalid ones become 0.0 in place, and an OK
  // point list gives 1.
  for (int i = 0; values.IsOk() && i < values.Length(); ++i)
    if (!IsValidValue(values[i])) values[i] = 0.0;
  return 1;
}

int PointCoordinatesDialog(wxWindow*, int*, int*, int*, int*) { return 0; }
