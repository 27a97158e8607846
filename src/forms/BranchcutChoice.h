// The one-step unwrapping methods and what the branch-cut dialogs choose
// for them: the dialogs fill it, the unwrapping steps run it.
#pragma once

#include "commands/CommandIds.h"

// The one-step unwrapping methods, by the command that runs them.
enum UnwrapMethod : int {
  UnwrapSpiralInOneStep = kCmdPhaseOneStepUnwrappingBySpiralScan,
  UnwrapNearestNeighbour = kCmdBranchCutNearestNeighbourBranchcuts,
  UnwrapMinimumCostMatching = kCmdBranchCutMinimumCostMatchingBranchcuts,
  UnwrapLocalMinimumCostMatching = kCmdBranchCutLocalMinimumCostMatchingBranchcuts,
  UnwrapLeastSquaresDct = kCmdPhaseUnwrapWithDct,
};

// What the branch-cut dialogs chose.
struct BranchcutChoice {
  int method = UnwrapNearestNeighbour;
  double substitute = 0.0;
  int partners = 7;       // local minimum-cost matching
  int costFactor = 2;     // both matching methods
  int reductionMode = 0;  // minimum-cost matching
  int neighbours = 7;     // minimum-cost matching
  int scanX = 0;          // nearest neighbour
  int scanY = 0;
  bool unwrapCuts = true;  // "Set Branchcuts to Invalid" not checked
  bool residues = false;   // "Show Residues in Extra Image"
  bool cutMask = false;    // "Create Mask to Show Branchcuts"
};
