// The parameter dialogs of the three branch-cut unwrapping methods: local
// minimum-cost matching, minimum-cost matching with reduced border pixels,
// and nearest-neighbour cuts from a scan start point. One layout, one set of
// three check boxes, one error caption and one way of checking; each
// remembers its accepted values for the next opening.
#pragma once

#include "forms/BranchcutChoice.h"
#include "forms/FormKit.h"

class wxWindow;

// The substitute of invalid phase values lies in [-pi, +pi].
struct BranchcutLocalRecord {
  double substitute = 0.0;
  int partners = 7;
  int costFactor = 2;
  int setInvalid = 1;
  int createMask = 0;
  int showResidues = 0;
};

struct BranchcutGlobalRecord {
  double substitute = 0.0;
  int costFactor = 2;
  // 0 keep the border pixels within the neighbourhood of any residue, 1
  // keep the nearest border pixels, 2 keep them all.
  int reductionMode = 0;
  int neighbours = 7;
  int setInvalid = 1;
  int createMask = 0;
  int showResidues = 0;
};

struct BranchcutNearestRecord {
  double substitute = 0.0;
  int scanX = 0;
  int scanY = 0;
  // The size of the data of the current call.
  int width = 0;
  int height = 0;
  int setInvalid = 1;
  int createMask = 0;
  int showResidues = 0;
  // The scan start is the last point of the caller's point selection.
  int lastPoint = 0;
};

// The remembered values, one record per dialog for the whole run.
extern BranchcutLocalRecord BCL;
extern BranchcutGlobalRecord BCG;
extern BranchcutNearestRecord BCN;

// Items of the three dialogs.
enum BranchcutItem : int {
  BranchcutSubstitute = 1,
  BranchcutPartners,
  BranchcutCostFactor,
  BranchcutReductionMode,
  BranchcutNeighbours,
  BranchcutLastPoint,
  BranchcutScanX,
  BranchcutScanY,
  BranchcutSetInvalid,
  BranchcutShowResidues,
  BranchcutCreateMask,
};

// The tables over a record. In a file-pool run the two check boxes that
// would open extra windows are disabled (their remembered states stand).
dialogkit::DialogTable BranchcutLocalTable(BranchcutLocalRecord& record, bool inFilePool);
dialogkit::DialogTable BranchcutGlobalTable(BranchcutGlobalRecord& record, bool inFilePool);
// width, height: the size of the phase data; points: the number of points
// of the caller's multiple-point selection.
dialogkit::DialogTable BranchcutNearestTable(BranchcutNearestRecord& record, int width, int height,
                                             int points, bool inFilePool);

// The dialogs: 1 for OK, 0 for Cancel. Only an accepted OK writes the
// outputs, each to its pointer when one is given.
int BranchcutLocalDialog(wxWindow* parent, double* substitute, int* partners, int* costFactor,
                         int* setInvalid, int* createMask, int* showResidues, bool inFilePool);
int BranchcutGlobalDialog(wxWindow* parent, double* substitute, int* costFactor, int* reductionMode,
                          int* neighbours, int* setInvalid, int* createMask, int* showResidues,
                          bool inFilePool);
int BranchcutNearestDialog(wxWindow* parent, double* substitute, int* lastPoint, int* scanX,
                           int* scanY, int* setInvalid, int* createMask, int* showResidues,
                           int width, int height, int points, bool inFilePool);

// The dialog of choice->method, its answers in *choice as the method takes
// them (the cuts unwrapped unless "Set Branchcuts to Invalid"); for the
// nearest neighbour, *lastPoint tells whether the scan start is the last of
// the caller's points (the caller moves it). 1 for OK, 0 for Cancel or a
// method that is no branch-cut method.
int BranchcutChoiceDialog(wxWindow* parent, int width, int height, int points, bool inFilePool,
                          BranchcutChoice* choice, bool* lastPoint);
