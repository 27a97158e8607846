// The steps that the three branch-cut methods share: argument checks,
// residues, the method's cut placement, flood fill, cut pixels, statistics
// and error codes. Internal to the branch-cut sources.
#pragma once

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "phase/Residues.h"

class ProgressFrame;

struct BranchcutInput {
  const ByteArray& mask;
  const PointList& startPoints;
  const DoubleArray& startPhases;
  double substitute;
  double epsilon;
  bool unwrapCuts;
  bool wantResidues;
  bool wantCutMask;
};

// Where the results go; every pointer may be null.
struct BranchcutOutput {
  int* error;
  long long* sumSquares;
  double* rms;
  double* perValidPixel;
  ByteField* residueImage;
  ByteArray* cutMask;
};

struct ResidueCounts {
  int positive = 0;
  int negative = 0;
  int border = 0;
};

struct PlacedCuts {
  ByteArray cutMask;
  long long sumSquares = 0;
  double rms = 0.0;
  int error = 0;
};

// A method's cut placement. It may change the residue image (the border
// reduction of the global method does); the image handed out on request is
// the one it leaves.
class CutPlacer {
 public:
  virtual ~CutPlacer() = default;
  virtual PlacedCuts Place(ResidueImage& residues, const ResidueCounts& counts) = 0;
};

DoubleField RunBranchcutUnwrap(const DoubleField& field, const BranchcutInput& input,
                               const BranchcutOutput& output, CutPlacer& placer);

// Finishes the caller's progress window when the method leaves, unless the
// user aborted (ShowProgress has then closed it already).
class ProgressFinisher {
 public:
  explicit ProgressFinisher(ProgressFrame** progress) : progress_(progress) {}
  ~ProgressFinisher();
  ProgressFinisher(const ProgressFinisher&) = delete;
  ProgressFinisher& operator=(const ProgressFinisher&) = delete;

 private:
  ProgressFrame** progress_;
};

// The root mean square cut length sqrt(sum) / max(positive, negative) of
// the matching methods; 0 without residues.
double MatchingRms(long long sumSquares, const ResidueCounts& counts);
