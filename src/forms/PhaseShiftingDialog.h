// The frames of a temporal phase-shifting evaluation: one image file per
// phase-shifted frame, the mask file and whether to apply it, the two
// modulation thresholds, and for the speckle methods the preliminary
// subtraction of the object frame or the neighbourhood of the phase fit. In
// a file-pool run the frames come from the pool and only the rest is asked.
#pragma once

#include <string>

#include "commands/CommandIds.h"
#include "data/OwnedTypes.h"
#include "forms/FormKit.h"

class wxWindow;

constexpr int kMaxPhaseFrames = 8;

// The method argument: the temporal methods, or one of the speckle methods
// that work with an object frame.
enum PhaseShiftingMethod : int {
  PhaseTemporal = 0,
  PhaseSpeckleDifference = kCmdPhaseShiftSpecklePhaseOfDifference,
  PhaseSpeckleSubtraction = kCmdPhaseShiftSpeckle4Frame,
  PhaseSpeckleFourPlusOne = kCmdPhaseShiftSpeckle4Plus1Frame,
};

struct PhaseShiftingRecord {
  // One remembered name per row position, for every method.
  std::string names[kMaxPhaseFrames];
  std::string maskFileName;
  int applyMask = 0;
  double maskedValue = 0.0;    // the invalid value once accepted
  double minVisibility = 0.0;  // percent
  int minImaxImin = 0;         // grey levels
  // The neighbourhood of the fit (2 * index + 3 pixels, odd).
  int widthIndex = 1;
  int heightIndex = 1;
  int neighbourhoodWidth = 5;
  int neighbourhoodHeight = 5;
  int minValidPhases = 5;
  // 0: the phase-stepped reference frames are the first files of the pool,
  // 1: the last ones.
  int filePoolMode = 0;
  int subtraction = 0;
  // Where the Browse buttons start, and the filter the image Browse showed last.
  std::string browseFolder;
  int imageFilterIndex = 1;
};
extern PhaseShiftingRecord SFD;

enum PhaseShiftingItem : int {
  PhaseRow = 100,  // + row index: the frames' text fields
  PhaseSubtraction = 200,
  PhaseVisibility,
  PhaseImaxImin,
  PhaseApplyMask,
  PhaseMaskFile,
  PhaseNeighbourhoodWidth,
  PhaseNeighbourhoodHeight,
  PhaseMinValid,
  PhaseFilePoolMode,
  PhaseRowBrowse = 33333,  // + row index: the Browse codes
  PhaseMaskBrowse = 44444,
};

// The table over the record for one call: the row labels of the frames
// (fileCount rows, 1 in a file-pool run), the caller's name array (written
// by Browse and OK; null in a file-pool run), and the caller's in-values,
// which only say what is offered (a visibility or Imax-Imin below 0 keeps
// its field disabled, an apply-mask of 0 the mask items).
dialogkit::DialogTable PhaseShiftingTable(PhaseShiftingRecord& record, int fileCount,
                                          const char* const* rowLabels, NewString* names,
                                          int applyMaskIn, double visibilityIn, int imaxIminIn,
                                          int method);

// 1 for OK, 0 for Cancel (or a call with a file count outside 1 to 8, no row
// labels, or no name array for frames). On OK every output that is given is
// written: the mask file name (the dialog's own text, valid until it next
// changes), apply mask, the masked-pixel value (the invalid value), the two
// thresholds; for kCmdPhaseShiftSpeckle4Plus1Frame the neighbourhood and the minimum of valid
// phases (and in a file-pool run its mode), for the other methods the subtraction.
int PhaseShiftingDialog(wxWindow* parent, int fileCount, const char* const* rowLabels,
                        NewString* names, const char** maskFileName, int* applyMask,
                        double* maskedValue, double* minVisibility, int* minImaxImin, int method,
                        int* subtraction, int* neighbourhoodWidth, int* neighbourhoodHeight,
                        int* minValidPhases, int* filePoolMode);
