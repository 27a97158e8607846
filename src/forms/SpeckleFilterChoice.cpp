/*
 * Runs the filter-options dialog for a phase-of-difference speckle evaluation. It then either
 * builds a neighbourhood-mean kernel or asks for the user's own kernel, and writes everything into
 * the caller's SpeckleSettings.
 */
#include "forms/SpeckleFilterChoice.h"

#include <cmath>
#include <vector>

#include "commands/CommandTable.h"
#include "forms/FilterKernelDialog.h"
#include "forms/PhaseDialogs.h"

int SpeckleFilterDialogs(wxWindow* parent, bool inFilePool, SpeckleSettings& s, int* layout) {
  // mode starts as the command and returns as an index into PhaseShiftMethodList, which is used
  // only for the phase-of-difference command.
  int mode = s.command;
  int filterWidth = 5, filterHeight = 5, filterMode = 0, poolMode = 0;
  if (!PhaseOfDifferenceFilterDialog(parent, inFilePool, &mode, &s.repeats, &filterWidth,
                                     &filterHeight, &filterMode, &s.iterations, &poolMode))
    return 0;
  if (s.command == kPhaseSpeckleOfDifference) {
    const std::vector<int>& methods = PhaseShiftMethodList();
    // An index outside the list answers 0 like a Cancel. By then the first dialog may already have
    // changed repeats and iterations.
    if (mode < 0 || mode >= static_cast<int>(methods.size())) return 0;
    s.method = methods[static_cast<std::size_t>(mode)];
  }
  if (layout && inFilePool) *layout = poolMode;
  if (filterMode == 0) {
    // The neighbourhood mean.
    s.kernel = FilterKernel(filterWidth, filterHeight);
    s.kernel.SetAll(1.0);
    // For the default 5 x 5 kernel, 25 weights of 1.0 are divided by 25, which gives the plain
    // mean.
    s.kernel.SetFactors(1.0, static_cast<double>(filterWidth) * filterHeight);
    s.offset = 0;
    s.absolute = false;
    return 1;
  }
  double offset = 0.0;
  if (!FilterKernelDialog(parent, s.kernel, &s.repeats, &offset, &s.absolute)) return 0;
  // The convolution takes an integer offset: offset + 0.5 truncated toward
  // zero.
  s.offset = static_cast<int>(std::trunc(offset + 0.5));
  return 1;
}
