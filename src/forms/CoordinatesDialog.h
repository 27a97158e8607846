// The boundary coordinates of 1D data that the file pool's 1D batch asks
// for once for the whole pool: up to three point indices (a left boundary,
// a centre and a right boundary), strictly increasing and within the data.
// Nothing is remembered between calls: the caller gives the start values.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

enum CoordinatesDialogItem : int {
  LeftCoordinateItem = 1,
  CentreCoordinateItem,
  RightCoordinateItem,
};

// One call: which fields are shown, their values (the start values; after
// an accepted OK the accepted ones), the largest index and the title.
struct CoordinatesCall {
  bool shown[3] = {false, false, false};
  int values[3] = {0, 0, 0};
  int maximum = 0;
  std::string title;
};

// A field of width 300 for each shown coordinate, in the order left,
// centre, right ("Left Coordinate  ", "Center Coordinate", "Right
// Coordinate "). OK reads each as an integer and refuses, for the first
// that fails, "<name> must be >= <lower> and <= <maximum>" under "Invalid
// Value"; the lower bound of a field is the one shown before it plus 1
// (0 for the first).
dialogkit::DialogTable CoordinatesTable(CoordinatesCall& call);

// A field for each pointer given, showing its value; 1 after OK, when each
// given pointer receives its accepted index; 0 after Cancel or the close
// box, when nothing is written.
int ThreeCoordinatesDialog(wxWindow* parent, int* left, int* centre, int* right, int maximum,
                           const char* title);
