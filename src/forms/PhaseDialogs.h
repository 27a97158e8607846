// The small dialogs of the phase evaluation: the modulation thresholds of
// spatial phase shifting, the start point and phase jump of a fringe-order
// determination, and the filter options of the two speckle methods that
// filter a phase of difference before the frames are chosen.
#pragma once

#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "forms/FormKit.h"

class wxWindow;

// --- Spatial phase shifting -----------------------------------------------------------

struct SpatialPhaseShiftingRecord {
  double minVisibility = 0.0;  // percent, 0 to 100
  int minImaxImin = 0;         // grey levels, at least 0
};
extern SpatialPhaseShiftingRecord SPS;

enum SpatialPhaseShiftingItem : int { SpatialVisibility = 1, SpatialImaxImin };

dialogkit::DialogTable SpatialPhaseShiftingTable(SpatialPhaseShiftingRecord& record);
// 1 for OK with both values written, 0 otherwise. OK tests both values and
// shows every refusal, the visibility's first.
int SpatialPhaseShiftingDialog(wxWindow* parent, double* minVisibility, int* minImaxImin);

// --- Determine orders -------------------------------------------------------------------

struct DetermineOrdersRecord {
  // The phase jump as typed, and its value.
  std::string jumpText = "Pi";
  double jump = kPi;
};
extern DetermineOrdersRecord UID;

enum DetermineOrdersItem : int {
  OrdersJump = 1,
  OrdersStartX,
  OrdersStartY,
  OrdersZeroX,
  OrdersZeroY,
};

// The coordinates of one call, in and out; the zero-phase rows are shown
// only for the coordinates the caller asks for.
struct DetermineOrdersCall {
  int startX = 0;
  int startY = 0;
  int zeroX = 0;
  int zeroY = 0;
  bool withZeroX = false;
  bool withZeroY = false;
  int width = 0;
  int height = 0;
};

dialogkit::DialogTable DetermineOrdersTable(DetermineOrdersRecord& record, DetermineOrdersCall& call);
// "Determine Orders", or with a zero-phase x "Unwrap with Step Function".
// Each coordinate must be a pixel of the width x height field; the phase
// jump is remembered as typed. 1 for OK (the start point, the jump and the
// zero-phase coordinates given written), 0 otherwise.
int DetermineOrdersDialog(wxWindow* parent, int* startX, int* startY, double* jump, int* zeroX,
                          int* zeroY, int width, int height);

// --- Speckle phase-of-difference filter options -------------------------------------------

struct PhaseOfDifferenceRecord {
  int filterWidth = 5;   // odd, 3 to 31
  int filterHeight = 5;  // odd, 3 to 31
  int repeats = 1;
  int filterMode = 0;      // 0 neighbourhood mean, 1 user kernel
  int startSelection = 1;  // the method shown at the opening
  int heightIndex = 1;
  int widthIndex = 1;
  int chosenMode = 0;  // index into the temporal methods
  int filePoolMode = 0;
  int iterations = 1;
};
extern PhaseOfDifferenceRecord PHOD;

enum PhaseOfDifferenceItem : int {
  DifferenceMethod = 1,
  DifferenceFilterMode,
  DifferenceWidth,
  DifferenceHeight,
  DifferenceRepeats,
  DifferenceIterations,
  DifferenceFilePoolMode,
};

// The labels of the temporal phase-shifting methods as the Phase-Shift menu
// shows them, without their "&", in menu order.
std::vector<std::string> TemporalMethodLabels();

// mode: the command (kCmdPhaseShiftSpecklePhaseOfDifference, or kCmdPhaseShiftSpeckle4Frame for the
// reference phase field, whose method cannot be chosen).
dialogkit::DialogTable PhaseOfDifferenceTable(PhaseOfDifferenceRecord& record, int mode,
                                              bool inFilePool);
// 1 for "Continue ->" with the outputs written, 0 otherwise. *mode is the
// command on entry; for kCmdPhaseShiftSpecklePhaseOfDifference it receives the chosen method's
// index in the temporal methods. The file-pool mode is written only in a file-pool run.
int PhaseOfDifferenceFilterDialog(wxWindow* parent, bool inFilePool, int* mode, int* repeats,
                                  int* filterWidth, int* filterHeight, int* filterMode,
                                  int* iterations, int* filePoolMode);
