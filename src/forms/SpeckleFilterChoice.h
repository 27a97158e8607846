// The filter of the speckle evaluations that filter a phase of difference
// (kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftSpeckle4Frame): the filter options, then
// the user's kernel when one is chosen; the neighbourhood mean otherwise.
#pragma once

#include "phase/SpecklePhaseShifting.h"

class wxWindow;

// 1 for OK with the filter written into settings (for kCmdPhaseShiftSpecklePhaseOfDifference also
// its temporal method), 0 on Cancel in either dialog. settings.command says which command asks. In
// a file-pool run *layout receives the pool's layout (0 reference frames at the top, 1 at the
// bottom, 2 subtraction fringes).
int SpeckleFilterDialogs(wxWindow* parent, bool inFilePool, SpeckleSettings& settings, int* layout);
