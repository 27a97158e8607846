// The frames a temporal phase-shifting command reads: one labelled row of
// the phase-shifting dialog per frame, in the order of the frames.
#pragma once

#include <vector>

// The row labels of a command (8100 to 8700, or the speckle commands 8800,
// 8810, 8820). For 8800 the frames are those of the temporal method it is
// given (8100 to 8700) followed by the object frame. Empty for any other
// command or method.
std::vector<const char*> PhaseFrameLabels(int command, int method = 0);
