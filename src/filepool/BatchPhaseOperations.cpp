// The phase-shifting batch operations: wrapped phase from the pool's images.
//
// The temporal methods take the pool in consecutive groups of as many
// frames as the method reads (the files left over at the end belong to no
// group) and write one phase map per group, named after the group's first
// file. Every result gets a companion mask file (".msk") that holds the
// pixels the evaluation rejected, added to the mask the user applied.
// The speckle methods evaluate every object frame against phase-stepped
// reference frames at the top or bottom of the list, or groups of
// subtraction fringes as the temporal methods do.
// The spatial methods evaluate each image on its own, with an optional mask
// common to all files; only with that mask is a mask file written, holding
// the pixels each evaluation rejected.
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/OpenMaskDialog.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseShiftingDialog.h"
#include "forms/SpeckleFilterChoice.h"
#include "filepool/BatchOperations.h"
#include "phase/PhaseShifting.h"
#include "phase/SpecklePhaseShifting.h"

namespace {

constexpr FileTypeCode kRefuseNonImages = FileCode::Data2D | FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOfferPhase = OfferAscii | OfferRawBinary;
constexpr const char* kCaption = "Filepool Error: Phase-Shift";
constexpr const char* kPoolImagesLabel = "Images taken from Filepool";
// The caption of a file whose size differs from the others'.
constexpr const char* kSizeCaption = "Filepool Error: ";

// What a phase-shifting run keeps from its tests and dialogs to its last
// group. The frames are made once and reloaded group by group.
struct PhaseRun {
  PhaseShiftMethod method = 0;
  int frameCount = 0;
  int sameSize = 0;
  NewString maskName;
  int applyMask = 0;
  double maskedValue = 0.0;
  double minVisibility = 0.0;
  int minImaxImin = 0;
  ByteArray baseMask;
  std::vector<ByteField> frames;
  // The mask of the group just evaluated, for its mask file.
  ByteArray unitMask;
  // Speckle commands: the filter or fit, the layout of the pool (0
  // reference frames at the top, 1 at the bottom, 2 groups of subtraction
  // fringes) and the reference frames, read once.
  SpeckleSettings speckle;
  int layout = 0;
  std::vector<ByteField> references;
};

PhaseRun& StateOf(BatchRun& run) { return RunState<PhaseRun>(run); }

void PhaseError(BatchRun& run, const char* text) {
  ShowMessage(run.Parent(), text, kCaption, MessageError);
}

bool SameSize(const poolFile& a, const poolFile& b) {
  return a.size1 == b.size1 && a.size2 == b.size2;
}

// There must be a unit of work; false after the message otherwise.
bool EnoughFiles(BatchRun& run, int units) {
  if (units > 0) return true;
  PhaseError(run, "Not Enough Files in Filepool for Phase-Shift");
  return false;
}

// The groups of frameCount entries: every frame of a group must have the
// size of the one before it (the first that differs is named). The same-size
// flag says whether every group has the size of the first, so that one mask
// file fits them all.
bool CheckGroups(BatchRun& run, PhaseRun& s) {
  const PoolEntries& entries = run.Entries();
  const int n = s.frameCount;
  const int groups = run.Count() / n;
  if (!EnoughFiles(run, groups)) return false;
  for (int g = 0; g < groups; ++g)
    for (int k = 0; k + 1 < n; ++k) {
      const int later = g * n + k + 1;
      if (!SameSize(entries[later - 1], entries[later])) {
        const NewString text =
            ConcatStrings("Image \"", entries[later].name.CStr(), "\" has Different Size");
        PhaseError(run, text.CStr());
        return false;
      }
    }
  s.sameSize = 1;
  for (int b = 0; b < run.Count() - n; b += n)
    if (!SameSize(entries[b], entries[b + n])) s.sameSize = 0;
  return true;
}

// The dialog of the frames' thresholds and mask file, in its file-pool form,
// then the mask every unit starts from (of the first entry's size).
bool AskFramesAndMask(BatchRun& run, PhaseRun& s, int dialogMethod) {
  const char* labels[] = {kPoolImagesLabel};
  const char* maskName = nullptr;
  int applyMask = s.sameSize;
  double minVisibility = 0.0;
  int minImaxImin = 0;
  int subtraction = 0, poolMode = 0;
  if (!PhaseShiftingDialog(run.Parent(), 1, labels, nullptr, &maskName, &applyMask, &s.maskedValue,
                           &minVisibility, &minImaxImin, dialogMethod, &subtraction,
                           &s.speckle.neighbourhoodWidth, &s.speckle.neighbourhoodHeight,
                           &s.speckle.minValidPhases, &poolMode))
    return false;
  if (dialogMethod == PhaseSpeckleFourPlusOne) s.layout = poolMode;
  s.applyMask = s.sameSize && applyMask;
  s.minVisibility = minVisibility;
  s.minImaxImin = minImaxImin;
  s.maskName = NewString::Copy(maskName);
  const poolFile& first = run.Entries()[0];
  s.baseMask = FrameMask(s.applyMask != 0, &s.maskName, first.size1, first.size2);
  if (s.baseMask.IsEmpty()) {
    PhaseError(run, "The Selected Mask File is too Small");
    return false;
  }
  return true;
}

// Loads entry index into frame; false, after the message, when it cannot be
// read.
bool LoadFrame(BatchRun& run, int index, ByteField& frame) {
  NewString path = run.SourcePath(index);
  ProtocolPrintf("\n  Adding File: \"%s\"", path.CStr());
  if (frame.Load(path) && frame.IsOk()) return true;
  const NewString full = run.SourcePath(index);
  const NewString text = ConcatStrings("Error Reading Image \"", full.CStr(), "\" into Memory");
  PhaseError(run, text.CStr());
  return false;
}

// The mask a unit of frames starts from: the base mask, or without a mask
// file a clear one of the frames' own size (groups may differ in size).
ByteArray UnitMask(const PhaseRun& s, const ByteField& frame) {
  if (s.applyMask) return s.baseMask.Copy();
  return FrameMask(false, nullptr, frame.Width(), frame.Height());
}

// The companion mask file of a result: the output name with ".msk".
void WriteMaskFile(BatchRun& run, const char* outputName, const ByteArray& mask) {
  const NewString name = ReplaceExtension(outputName, "msk");
  const bool written = !mask.IsEmpty() && run.SaveRunFile(name.CStr(), [&mask](FILE* file) {
    return mask.Write(file);
  });
  ProtocolPrintf(written ? "\n  Created Mask: \"%s\"" : "\n  Error Creating Mask File: \"%s\"",
                 name.CStr());
}

// --- Temporal methods
// --------------------------------------------------------------------

// Loads the group of entries first .. first + frameCount - 1; false, with
// the run stopped, when a frame cannot be read.
bool LoadGroup(BatchRun& run, PhaseRun& s, int first) {
  for (int k = 0; k < s.frameCount; ++k)
    if (!LoadFrame(run, first + k, s.frames[static_cast<std::size_t>(k)])) {
      run.Stop();
      return false;
    }
  return true;
}

// One unit per whole group of frameCount entries, its progress by the
// first entry's place among the files or by the group's among the groups.
std::vector<BatchUnit> Groups(int frameCount, int files, bool progressByGroup) {
  std::vector<BatchUnit> units;
  const int groups = files / frameCount;
  for (int g = 0; g < groups; ++g)
    units.push_back({g * frameCount, progressByGroup ? g : g * frameCount,
                     progressByGroup ? groups : files, true});
  return units;
}

// The mask file of the unit just evaluated, beside its result.
void WriteUnitMask(BatchRun& run, int, const char* outputName) {
  PhaseRun& s = StateOf(run);
  WriteMaskFile(run, outputName, s.unitMask);
  s.unitMask = ByteArray();
}

BatchData TemporalGroup(BatchRun& run, int first, BatchData&&) {
  PhaseRun& s = StateOf(run);
  if (!LoadGroup(run, s, first)) return BatchData();
  s.unitMask = UnitMask(s, s.frames[0]);
  if (s.unitMask.IsEmpty()) return BatchData();
  return PhaseShifting(s.method, s.frames.data(), s.unitMask, s.applyMask != 0, s.maskedValue,
                       s.minVisibility, s.minImaxImin);
}

// What every phase-shifting row shares: the images only, every format but
// overwriting and "Same Format", phase modulo 2 pi as the result.
BatchOperation PhaseRow(int id, const char* errorTitle, const char* runTitle, const char* stem,
                        const char* token, int tokenOf) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = errorTitle;
  row.runTitle = runTitle;
  row.stem = stem;
  row.refused = kRefuseNonImages;
  row.offer = kOfferPhase;
  row.token = token;
  row.tokenOf = tokenOf;
  row.family = PoolFamily::Phase;
  row.forcedType = Kind2DPhaseMod2Pi;
  return row;
}

BatchOperation TemporalRow(PhaseShiftMethod method) {
  BatchOperation row =
      PhaseRow(method, "Phase Shift", "\nPhase Shift", "PSI-M2P", "PSI", kPhaseThreeFrame90);
  row.check = [method](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    s.method = method;
    s.frameCount = TemporalPhaseShiftFrames(method);
    return CheckGroups(run, s);
  };
  row.askParameters = [](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    if (!AskFramesAndMask(run, s, PhaseTemporal)) return false;
    s.frames.resize(7);
    return true;
  };
  row.units = [](BatchRun& run) { return Groups(StateOf(run).frameCount, run.Count(), false); };
  row.kernel = TemporalGroup;
  row.after = WriteUnitMask;
  return row;
}

// --- Spatial methods ---------------------------------------------------------------------

// The thresholds, then the mask common to all files: it must fit every file
// exactly, so that the files must have one size.
bool AskSpatial(BatchRun& run, PhaseShiftMethod method) {
  PhaseRun& s = StateOf(run);
  s.method = method;
  s.maskedValue = InvalidValuePositive;
  if (!SpatialPhaseShiftingDialog(run.Parent(), &s.minVisibility, &s.minImaxImin)) return false;
  if (!OpenMaskDialog(run.Parent(), &s.baseMask, 0, 0, false, "Mask Dialog")) return false;
  s.applyMask = s.baseMask.IsOk();
  if (!s.applyMask || run.Count() == 0) return true;
  const poolFile& first = run.Entries()[0];
  if (static_cast<unsigned long long>(s.baseMask.Length()) !=
      MaskLength(first.size1, first.size2)) {
    ShowMessage(run.Parent(), "Mask has to fit to all Files", "File Pool: Mask Size Error",
                MessageError);
    return false;
  }
  return EntriesOfTheFirstSize(run, "Size Does not Match to Mask and Other Files in Pool",
                               kSizeCaption);
}

BatchData SpatialFile(BatchRun& run, int index, BatchData&&) {
  PhaseRun& s = StateOf(run);
  NewString path = run.SourcePath(index);
  ProtocolPrintf("\n filename = %s", path.CStr());
  s.unitMask = ByteArray();
  const ByteField image(path);
  if (image.IsEmpty()) return BatchData();
  // A file that no longer has its entry's size meets a mask that does not
  // fit it: the computation refuses a mask shorter than the image.
  const ByteArray clear =
      s.applyMask ? ByteArray() : FrameMask(false, nullptr, image.Width(), image.Height());
  return SpatialPhaseShiftingOf(s.method, image, s.applyMask ? s.baseMask : clear, s.maskedValue,
                                s.minVisibility, s.minImaxImin, s.unitMask);
}

BatchOperation SpatialRow(PhaseShiftMethod method) {
  BatchOperation row = PhaseRow(method, "Spatial Phase Shift", "SPATIAL PHASE SHIFT",
                                "SpatialPSI-M2P", "SPS", kPhaseSpatial120);
  row.askParameters = [method](BatchRun& run) { return AskSpatial(run, method); };
  row.units = [](BatchRun& run) {
    std::vector<BatchUnit> units;
    for (int i = 0; i < run.Count(); ++i) units.push_back({i, i, run.Count(), false});
    return units;
  };
  row.kernel = SpatialFile;
  // Without a mask no mask file is written.
  row.after = [](BatchRun& run, int, const char* outputName) {
    PhaseRun& s = StateOf(run);
    if (s.applyMask) WriteMaskFile(run, outputName, s.unitMask);
    s.unitMask = ByteArray();
  };
  return row;
}

// --- Speckle methods ---------------------------------------------------------------------

// The runs of the layout: one per object frame (every file that is not a
// reference frame), or one per group of subtraction fringes.
int SpeckleRuns(const PhaseRun& s, int files) {
  return s.layout == 2 ? files / s.frameCount : files - s.frameCount;
}

// The reference frames of layouts 0 and 1, read once before the run; false
// after the message when one cannot be read.
bool LoadReferences(BatchRun& run, PhaseRun& s) {
  const int first = s.layout == 0 ? 0 : run.Count() - s.frameCount;
  s.references.resize(static_cast<std::size_t>(s.frameCount));
  for (int k = 0; k < s.frameCount; ++k) {
    NewString path = run.SourcePath(first + k);
    const NewString full = run.SourcePath(first + k);
    ByteField& frame = s.references[static_cast<std::size_t>(k)];
    if (!frame.Load(path) || !frame.IsOk()) {
      const NewString text = ConcatStrings("Error Reading Image \"", full.CStr(), "\" into Memory");
      PhaseError(run, text.CStr());
      return false;
    }
  }
  return true;
}

// A group of subtraction fringes, or the reference frames with one object
// frame subtracted from them; the computations change their frames, so the
// references are copied for every run.
BatchData SpeckleUnit(BatchRun& run, int entry, BatchData&&) {
  PhaseRun& s = StateOf(run);
  const bool subtract = s.layout != 2;
  const std::size_t object = static_cast<std::size_t>(s.frameCount);
  if (!subtract) {
    if (!LoadGroup(run, s, entry)) return BatchData();
  } else {
    for (std::size_t k = 0; k < object; ++k) s.frames[k] = s.references[k].Copy();
    if (!LoadFrame(run, entry, s.frames[object])) {
      run.Stop();
      return BatchData();
    }
  }
  s.unitMask = UnitMask(s, s.frames[0]);
  DoubleField phase;
  if (!s.unitMask.IsEmpty())
    phase = SpecklePhase(s.speckle, s.frames.data(), subtract, &s.unitMask, s.applyMask != 0,
                         s.maskedValue, s.minVisibility, s.minImaxImin, nullptr);
  if (subtract) s.frames[object].Reset();
  return phase;
}

BatchOperation SpeckleRow(PhaseShiftMethod command) {
  BatchOperation row = PhaseRow(command, "Phase Shift", "\nPhase Shift", "PSI-SPECKLE-M2P", "PSI",
                                kPhaseSpeckleOfDifference);
  // The filter of kCmdPhaseShiftSpecklePhaseOfDifference and kCmdPhaseShiftSpeckle4Frame decides
  // the frames of a set and the layout of the pool, which the pool's tests need.
  row.prepare = [command](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    s.speckle.command = command;
    if (command != kPhaseSpeckle4Plus1Frame &&
        !SpeckleFilterDialogs(run.Parent(), true, s.speckle, &s.layout)) {
      run.Stop();
      return;
    }
    s.frameCount = SpeckleFrameCount(s.speckle);
    if (s.frameCount == 0) run.Stop();
  };
  row.check = [](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    if (s.layout == 2) return CheckGroups(run, s);
    if (!EnoughFiles(run, SpeckleRuns(s, run.Count()))) return false;
    s.sameSize = 1;
    return EntriesOfTheFirstSize(run, "Size Does not Match to Other Files in Pool", kSizeCaption);
  };
  row.askParameters = [command](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    if (!AskFramesAndMask(run, s, command)) return false;
    s.frames.resize(8);
    return s.layout == 2 || LoadReferences(run, s);
  };
  row.units = [](BatchRun& run) {
    PhaseRun& s = StateOf(run);
    if (s.layout == 2) return Groups(s.frameCount, run.Count(), true);
    std::vector<BatchUnit> units;
    const int runs = SpeckleRuns(s, run.Count());
    for (int r = 0; r < runs; ++r)
      units.push_back({s.layout == 0 ? s.frameCount + r : r, r, runs, true});
    return units;
  };
  row.kernel = SpeckleUnit;
  row.after = WriteUnitMask;
  return row;
}

}  // namespace

std::vector<BatchOperation> BatchPhaseOperations() {
  std::vector<BatchOperation> rows;
  for (PhaseShiftMethod method :
       {kPhaseThreeFrame90, kPhaseThreeFrame120, kPhaseFourFrame, kPhaseFourPlusOneFrame,
        kPhaseSixPlusOneFrame, kPhaseCarre, kPhaseSixFrameNonlinearity})
    rows.push_back(TemporalRow(method));
  for (PhaseShiftMethod command :
       {kPhaseSpeckleOfDifference, kPhaseSpeckleSubtractionFringes, kPhaseSpeckle4Plus1Frame})
    rows.push_back(SpeckleRow(command));
  for (PhaseShiftMethod method : {kPhaseSpatial120, kPhaseSpatial90})
    rows.push_back(SpatialRow(method));
  return rows;
}
