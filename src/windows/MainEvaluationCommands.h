// The evaluations the main frame runs because their input is not an open
// window: temporal phase shifting from image files (the Phase-Shift menu's
// methods, the speckle ones with their filter options and a progress window
// that can abort them), combining and averaging 1D data files, and the
// settings of the Hooks fits.
#pragma once

// Registers the commands with the main frame: kCmdPhaseShiftThreeFrame90 to
// kCmdPhaseShiftSixFrameNonlinearity, kCmdPhaseShiftSpecklePhaseOfDifference,
// kCmdPhaseShiftSpeckle4Frame, kCmdPhaseShiftSpeckle4Plus1Frame, kCmdHooksCombineAndAverage1DData
// and kCmdHooksFitPreferences.
void RegisterEvaluationCommands();
