// The frames a temporal phase-shifting command reads: one labelled row of
// the phase-shifting dialog per frame, in the order of the frames.
#pragma once

#include <vector>

// The row labels of a command (kCmdPhaseShiftThreeFrame90 to kCmdPhaseShiftSixFrameNonlinearity, or
// the speckle commands kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftSpeckle4Frame,
// kCmdPhaseShiftSpeckle4Plus1Frame). For kCmdPhaseShiftSpecklePhaseOfDifference the frames are
// those of the temporal method it is given (kCmdPhaseShiftThreeFrame90 to
// kCmdPhaseShiftSixFrameNonlinearity) followed by the object frame. Empty for any other command or
// method.
std::vector<const char*> PhaseFrameLabels(int command, int method = 0);
