// The unwrapping batch operations of the Phase menu: least-squares (DCT)
// unwrapping with a point of zero phase, the one-step spiral scan and the
// three branch-cut methods, each over every wrapped-phase file of a pool.
// The spiral scan and the branch cuts share one procedure for an optional
// mask and the start points with their phases, fixed for the whole run; the
// unwrapping itself is the data window's (documents/PhaseUnwrapping.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "forms/BranchcutDialogs.h"
#include "forms/MultiplePointDialog.h"
#include "forms/OpenMaskDialog.h"
#include "forms/TwoValuesDialog.h"
#include "filepool/BatchOperations.h"
#include "documents/PhaseUnwrapping.h"

namespace {

// Only 2D general data and wrapped phase, tagged binary or ASCII, pass.
constexpr FileTypeCode kRefuseUnwrap = ~FileTypeCode{0x104B};
// The kind bit of wrapped phase, which the pool must hold.
constexpr FileTypeCode kWrappedPhase = 0x1000;
constexpr unsigned kOfferUnwrap = OfferSameFormat | OfferAscii | OfferRawBinary;

constexpr const char* kOneStepCaption = "Error in One-Step Unwrap";
constexpr const char* kBranchcutCaption = "Error in Branchcut Unwrap";

struct UnwrapRunState {
  // The first entry's size.
  int width = 0;
  int height = 0;
  // The DCT's point of zero phase (pixel indices by truncation).
  double zeroX = 0.0;
  double zeroY = 0.0;
  // The common (spiral) or border (branch cuts) mask; empty: none.
  ByteArray mask;
  PointList points;
  DoubleArray phases;
  double jump = 0.0;
  BranchcutChoice choice;
};

UnwrapRunState& State(BatchRun& run) { return RunState<UnwrapRunState>(run); }

bool IsPowerOfTwo(int n) {
  return n > 0 && NextPowerOfTwo(static_cast<unsigned>(n)) == static_cast<unsigned>(n);
}

// --- DCT ------------------------------------------------------------------------------------

// The running minima of width and height, in list order, must stay powers
// of two: the smallest field is where the zero-phase point is chosen.
bool MinimumSizesArePowersOfTwo(BatchRun& run) {
  UnwrapRunState& s = State(run);
  const PoolEntries& entries = run.Entries();
  s.width = entries[0].size1;
  s.height = entries[0].size2;
  for (int i = 0; i < run.Count(); ++i) {
    s.width = std::min(s.width, entries[i].size1);
    s.height = std::min(s.height, entries[i].size2);
    if (!IsPowerOfTwo(s.width) || !IsPowerOfTwo(s.height)) {
      run.RefuseEntry(i, "\nWidth/Height not a Power of 2.");
      return false;
    }
  }
  return true;
}

bool AskZeroPhasePoint(BatchRun& run) {
  UnwrapRunState& s = State(run);
  s.zeroX = s.width / 2;
  s.zeroY = s.height / 2;
  return TwoValuesDialog(run.Parent(), &s.zeroX, &s.zeroY, 0, s.width - 1, 0, s.height - 1,
                         "x-Coordinate", "y-Coordinate", "Point Coordinates for Zero Phase") != 0;
}

BatchData DctKernel(BatchRun& run, int, BatchData&& loaded) {
  const UnwrapRunState& s = State(run);
  const auto* wrapped = std::get_if<DoubleField>(&loaded);
  if (!wrapped) return BatchData();
  // Valid values outside -pi .. pi are no wrapped phase: invalid in the result.
  const ByteArray outside = wrapped->MaskInterval(NegativeInfinity, PositiveInfinity, false);
  DoubleField phase = wrapped->UnwrapWithDct();
  if (phase.IsEmpty()) return BatchData();
  OffsetToStartPhase(phase, static_cast<int>(s.zeroX), static_cast<int>(s.zeroY), 0.0);
  if (outside.IsOk()) phase.SubstituteMaskedValues(outside, InvalidValue);
  return phase;
}

// --- Mask and start points ------------------------------------------------------------------

// The optional mask; with one, every file must have the first one's size.
bool AskMask(BatchRun& run, const char* title) {
  UnwrapRunState& s = State(run);
  const PoolEntries& entries = run.Entries();
  s.width = entries[0].size1;
  s.height = entries[0].size2;
  if (!OpenMaskDialog(run.Parent(), &s.mask, s.width, s.height, false, title)) return false;
  if (!s.mask.IsOk()) return true;
  if (!s.mask.FitsSize(s.width, s.height)) {
    ShowMessage(run.Parent(), "Mask Size does not Fit the Fields in File Pool", kOneStepCaption,
                MessageError);
    return false;
  }
  return EntriesOfTheFirstSize(run, "Size Does not Match to Other Files in Pool",
                               "Filepool Error: ");
}

// The start points, then their phases; without a mask every point must
// lie inside every file.
bool AskStartPoints(BatchRun& run, const char* rangeCaption) {
  UnwrapRunState& s = State(run);
  PointList points;
  DoubleArray none;
  if (!MultiplePointSelectionDialog(run.Parent(), points, none, false, true, 0, 0, s.width - 1,
                                    s.height - 1))
    return false;
  const int n = PointCount(points);
  if (n == 0) return false;
  if (!s.mask.IsOk()) {
    const PoolEntries& entries = run.Entries();
    for (int i = 0; i < run.Count(); ++i)
      for (int k = 0; k < n; ++k)
        if (points[k][0] >= entries[i].size1 || points[k][1] >= entries[i].size2) {
          ShowMessage(run.Parent(), "Startpoint(s) out of Range", rangeCaption, MessageError);
          return false;
        }
  }
  DoubleArray phases(0.0, n);
  if (!MultiplePointSelectionDialog(run.Parent(), points, phases, false, true, 0, 0, s.width - 1,
                                    s.height - 1))
    return false;
  s.points = std::move(points);
  s.phases = std::move(phases);
  return true;
}

// The mask of a file: the run's, or a clear one of the file's size.
ByteArray MaskFor(const UnwrapRunState& s, const DoubleField& field) {
  if (s.mask.IsOk()) return s.mask.Copy();
  return ByteArray(static_cast<int>(MaskByteCount(field.Width(), field.Height())), true);
}

// --- Spiral scan ------------------------------------------------------------------------------

bool AskSpiralScan(BatchRun& run) {
  if (!AskStartPoints(run, kOneStepCaption)) return false;
  State(run).jump = PhaseJumpValue;
  return true;
}

BatchData SpiralScanKernel(BatchRun& run, int, BatchData&& loaded) {
  const UnwrapRunState& s = State(run);
  const auto* wrapped = std::get_if<DoubleField>(&loaded);
  if (!wrapped) return BatchData();
  if (const int bad = FirstInvalidStartPoint(*wrapped, s.points, s.phases)) {
    ProtocolPrintf("\n  ERROR: Invalid Phase z at Startpoint %d - File not Created", bad);
    run.ReportedByKernel();
    return BatchData();
  }
  ByteArray mask = MaskFor(s, *wrapped);
  return UnwrapBySpiralScan(*wrapped, s.points, s.phases, mask, s.jump);
}

// --- Branch cuts ------------------------------------------------------------------------------

bool AskBranchcuts(BatchRun& run, int method) {
  if (!AskStartPoints(run, kBranchcutCaption)) return false;
  UnwrapRunState& s = State(run);
  s.choice.method = method;
  bool lastPoint = false;
  if (!BranchcutChoiceDialog(run.Parent(), s.width, s.height, PointCount(s.points), true,
                             &s.choice, &lastPoint))
    return false;
  if (method == UnwrapNearestNeighbour && lastPoint)
    TakeLastPointAsScanStart(s.points, s.phases, &s.choice.scanX, &s.choice.scanY);
  return true;
}

// The protocol line of a branch-cut error; null for the codes whose
// result, if any, is written.
const char* BranchcutErrorLine(int code) {
  switch (code) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 13:
      return "\nMemory Allocation error";
    case 7:
      return "\nError: Can Not Pair all Residues!";
    case 8:
      return "\nError: Not Enough Partners Found - Change Parameters.";
    case 10:
      return "\nStartpoint(s) Error: Invalid or Masked";
    case 11:
      return "\nStartpoint(s) Error: Located on Branchcut";
    case 14:
      return "\nError: Calculation Aborted - Provisional Result Rejected";
    default:
      return nullptr;
  }
}

BatchData BranchcutKernel(BatchRun& run, int, BatchData&& loaded) {
  const UnwrapRunState& s = State(run);
  const auto* wrapped = std::get_if<DoubleField>(&loaded);
  if (!wrapped) return BatchData();
  // The matching methods test the run's abort; after one nothing is
  // written and no error line follows.
  BranchcutResult r = run.WithRunProgress([&](ProgressFrame** progress) {
    return RunBranchcuts(*wrapped, MaskFor(s, *wrapped), s.points, s.phases, s.choice, progress);
  });
  if (const char* line = BranchcutErrorLine(r.error)) {
    ProtocolPrintf("%s", line);
    run.ReportedByKernel();
    return BatchData();
  }
  return std::move(r.phase);
}

// --- The rows ---------------------------------------------------------------------------------

BatchOperation UnwrapRow(int id, const char* title, const char* runTitle, const char* stem) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.runTitle = runTitle;
  row.stem = stem;
  row.refused = kRefuseUnwrap;
  row.needed = kWrappedPhase;
  row.offer = kOfferUnwrap;
  row.token = "Phase";
  row.family = PoolFamily::Phase;
  row.forcedType = Kind2DPhase;
  return row;
}

}  // namespace

std::vector<BatchOperation> BatchUnwrapOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation dct = UnwrapRow(UnwrapLeastSquaresDct, "Phase Unwrap With DCT", "Unwrap with DCT",
                                 "Unwrapped-M2P-DCT");
  dct.check = MinimumSizesArePowersOfTwo;
  dct.askParameters = AskZeroPhasePoint;
  dct.kernel = DctKernel;
  rows.push_back(std::move(dct));

  BatchOperation spiral =
      UnwrapRow(UnwrapSpiralInOneStep, "Phase Unwrap With Spiral Scan",
                "Unwrap with Scanning Method", "One-Step Spiral Scan Unwrap");
  spiral.check = [](BatchRun& run) { return AskMask(run, "Common Mask for Unwrapping"); };
  spiral.askParameters = AskSpiralScan;
  spiral.kernel = SpiralScanKernel;
  rows.push_back(std::move(spiral));

  for (int method :
       {UnwrapNearestNeighbour, UnwrapMinimumCostMatching, UnwrapLocalMinimumCostMatching}) {
    BatchOperation row = UnwrapRow(method, "Phase Unwrap With Branchcut", "Branchcut Unwrapping",
                                   "Unwrapped-Branchcut");
    row.check = [](BatchRun& run) {
      return AskMask(run, "Border Mask for Branchcut Unwrapping");
    };
    row.askParameters = [method](BatchRun& run) { return AskBranchcuts(run, method); };
    row.kernel = BranchcutKernel;
    rows.push_back(std::move(row));
  }
  return rows;
}
