// Three parameter dialogs of the 2D data commands: how the invalid values of
// 2D data are substituted ("Substitute Invalid Values"), by which integer
// factors 2D data are resized ("Resize 2D Data"), and the mask file through
// whose pixels a plane is fitted before it is removed ("Remove Fitted
// Ramp"). Each starts from what it accepted last, kept for the run, and
// answers 1 for OK, 0 for Cancel or the close box.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "forms/FilterDialogs.h"
#include "forms/FormKit.h"

class wxWindow;

// --- Substitute invalid values ---------------------------------------------------------------

enum SubstitutionMode2D : int {
  SubstituteByMean = 0,
  SubstituteByMedian = 1,
  SubstituteByFixedValues = 2,
};

struct Substitution2DRecord : NeighbourhoodFilterRecord {
  int mode = SubstituteByMean;
  // The texts typed at the last OK in the fixed-value mode, shown again,
  // and their values by Atod ("max" and "min" stand for the data's extremes).
  std::string texts[3] = {"max", "min", "0"};
  double values[3] = {0.0, 0.0, 0.0};
};
extern Substitution2DRecord RIV;

enum Substitution2DItem : int {
  Substitution2DMode = 1,
  Substitution2DWidth,
  Substitution2DIterations,
  Substitution2DHeight,
  Substitution2DMinimum,
  Substitution2DPlus,
  Substitution2DMinus,
  Substitution2DNaN,
};

// Which optional fields a call has (the pointers it gives).
struct Substitution2DAsked {
  bool values[3] = {true, true, true};
  bool iterations = true;
  bool minimum = true;
};

// The radio box "Substitution Mode" (mean, median, fixed values), remembered
// at every click; the filter width and height, iterations and minimum number
// of valid neighbours enabled (and read) in the filter modes, the three
// fixed values in the fixed-value mode. OK in a filter mode refuses fewer
// than 1 iteration or neighbour, and more neighbours than filter elements.
dialogkit::DialogTable Substitution2DTable(Substitution2DRecord& r,
                                           const Substitution2DAsked& asked);
// On OK the mode, then in mode 2 the three values, else the filter width and
// height, the iterations and the minimum number of valid neighbours. A null
// pointer has no field and is not written.
int SubstituteInvalidValuesDialog(wxWindow* parent, double* forPlusInfinity,
                                  double* forMinusInfinity, double* forNaN, int* filterWidth,
                                  int* filterHeight, int* iterations, int* minimumValid,
                                  int* mode);

// --- Resize 2D data ------------------------------------------------------------------------

struct Resize2DRecord {
  int mode = 0;  // 0 enlarge, 1 shrink
  int horizontalIndex = 0;  // factor = index + 1
  int verticalIndex = 0;
};
extern Resize2DRecord Resize2DEntries;

enum Resize2DItem : int {
  Resize2DMode = 1,
  Resize2DHorizontal,
  Resize2DVertical,
};

dialogkit::DialogTable Resize2DTable(Resize2DRecord& r);
// On OK the two factors 1 .. 5, both negative for shrinking (the form that
// DoubleField::Resize takes).
int Resize2DDataDialog(wxWindow* parent, int* factorX, int* factorY);

// --- Fit mask of a fitted ramp -------------------------------------------------------------

struct FittedRampRecord {
  // The file of the last accepted mask: the start text of the next call.
  std::string fileName;
  // The mask loaded at OK, until the dialog hands it to its caller.
  ByteArray mask;
};
extern FittedRampRecord RRD;

enum FittedRampItem : int {
  FittedRampMask = 1,
  FittedRampBrowse = 44444,
};

// The field "Fit Mask" with its Browse button. OK loads the mask (an empty
// name lets the loader ask for the file) and refuses a file that is no mask
// ("Fit Mask File is not Valid") and a mask shorter than the width x height
// field's ("No Overlap with Mask").
dialogkit::DialogTable FittedRampTable(FittedRampRecord& r, int width, int height);
// On OK the loaded mask moves to *mask.
int RemoveFittedRampDialog(wxWindow* parent, ByteArray* mask, int width, int height);
