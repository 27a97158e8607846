// The tomography batches: a pool of tomographic inputs interpolated onto
// evenly spread angles or reconstructed by convolution back-projection or
// ART, and a pool of square 2D data turned into tomographic inputs of their
// projections. The parameters are asked once and serve every file.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"
#include "forms/MakeProjectionDialog.h"
#include "forms/ReconstructionChoices.h"
#include "filepool/BatchLines.h"
#include "filepool/BatchOperations.h"

namespace {

constexpr FileTypeCode kRefuseTomo = FileCode::Image | FileCode::Data2D | FileCode::Data1D;
// Images, 1D data, tomographic inputs and phase modulo 2 pi.
constexpr FileTypeCode kRefuseProjections = FileCode::Image | FileCode::Data1D |
                                            FileCode::TomoInput |
                                            (Kind2DPhaseMod2Pi & ~Kind2DGeneral);
constexpr double kRadiansPerDegree = kPi / 180.0;

BatchOperation TomoRow(int id, const char* title, const char* runTitle, const char* stem,
                       const char* token, unsigned offer, FileTypeCode refused,
                       FileTypeCode needed, FileTypeCode resultKind) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.runTitle = runTitle;
  row.stem = stem;
  row.token = token;
  row.offer = offer;
  row.refused = refused;
  row.needed = needed;
  row.family = PoolFamily::Tomography;
  row.forcedType = resultKind;
  return row;
}

// The smallest first size of the pool's entries: the width of 2D data, the
// shortest projection of a tomographic input.
int SmallestFirstSize(const PoolEntries& entries) { return SmallestEntrySize(entries, false); }


// --- Interpolation ---------------------------------------------------------------------

// The number last entered, as it was entered.
std::string& RememberedProjectionCount() {
  static std::string text = "10";
  return text;
}

bool AskProjectionCount(BatchRun& run) {
  const std::optional<std::string> text = dialogkit::AskTextFromUser(
      run.Parent(), "Please Enter the Number of Projections to Interpolate",
      "Tomographic Interpolation", RememberedProjectionCount(), false);
  if (!text) return false;
  RememberedProjectionCount() = *text;
  const int count = LeadingInteger(text->c_str());
  RunState<int>(run) = count;
  return count >= 1;
}

// --- Reconstructions ---------------------------------------------------------------------

bool AskConvolutionOnce(BatchRun& run) {
  return AskConvolution(run.Parent(), SmallestFirstSize(run.Entries()), true,
                        &RunState<ConvolutionChoice>(run));
}

bool AskArtOnce(BatchRun& run) {
  return AskArt(run.Parent(), SmallestFirstSize(run.Entries()), true, &RunState<ArtChoice>(run));
}

// A file whose projections cannot be reconstructed is reported invalid
// with the reason; the others are reconstructed under the run's progress
// window, whose abort stops the reconstruction.
template <class Choice>
BatchData ReconstructTomoInput(BatchRun& run, int index, BatchData&& loaded) {
  const TomoData* projections = std::get_if<TomoData>(&loaded);
  if (!projections) return BatchData();
  const std::string refusal = ProjectionLengthRefusal(*projections, "\n  ");
  if (!refusal.empty()) {
    BatchRun::ReportInvalid(run.OutputType(index), run.OutputName(index).CStr());
    ProtocolPrintf("\n  %s", refusal.c_str());
    run.ReportedByKernel();
    return BatchData();
  }
  const Choice& choice = RunState<Choice>(run);
  return run.WithRunProgress(
      [&](ProgressFrame** progress) { return Reconstruct(*projections, choice, progress); });
}

// --- Projection data ----------------------------------------------------------------------

// The count and size of the projections and their angles in radians.
struct ProjectionChoice {
  int size = 0;
  int count = 0;
  DoubleArray angles;
};

// Every file must be square: the first that is not is refused and marked.
bool AllSquare(BatchRun& run) {
  const PoolEntries& entries = run.Entries();
  for (int i = 0; i < run.Count(); ++i)
    if (entries[i].size1 != entries[i].size2) {
      run.RefuseEntry(i, "\n2D-Data has Different Width and Height");
      return false;
    }
  return true;
}

bool AskProjections(BatchRun& run) {
  ProjectionChoice* choice = &RunState<ProjectionChoice>(run);
  choice->size = SmallestFirstSize(run.Entries());
  if (!MakeProjectionDialog(run.Parent(), &choice->size, &choice->count, &choice->angles))
    return false;
  for (int k = 0; k < choice->angles.Length(); ++k) choice->angles[k] *= kRadiansPerDegree;
  return true;
}

BatchData ProjectField(BatchRun& run, int, BatchData&& loaded) {
  const DoubleField* field = std::get_if<DoubleField>(&loaded);
  if (!field) return BatchData();
  const ProjectionChoice& c = RunState<ProjectionChoice>(run);
  return run.WithRunProgress([&](ProgressFrame** progress) {
    return field->CalculateProjectionData(c.count, c.size, c.angles, progress);
  });
}

// --- Tomographic input from lines across the pool -------------------------------------------

// Every line becomes one tomographic input; every file of the pool gives
// each of them one projection, at the angle the user gave that file.
struct BuildChoice {
  tEntry<tomoProjection> angles;  // entry i: pool entry i's angle and name
  LineSelection lines;
  int reference = 0;
  std::string referenceFolder;
  std::vector<TomoData> sets;  // one per line
};

bool AskBuild(BatchRun& run) {
  BuildChoice* c = &RunState<BuildChoice>(run);
  const int n = run.Count();
  for (int i = n - 1; i >= 0; --i) {
    tomoProjection& p = c->angles.At(i);
    if (c->angles.Count() != n) return false;
    p.angle = i * (180.0 / n);
    p.name = NewString::Copy(run.Entries()[i].name.CStr());
  }
  if (!run.Host().EditProjectionAngles(c->angles, n)) return false;
  if (!AskLinesOnReference(run, &c->lines, &c->reference)) return false;
  c->referenceFolder = GetDirectory(run.SourcePath(c->reference).CStr()).CStr();
  c->sets.resize(c->lines.centres.size());
  for (TomoData& set : c->sets) {
    set.Projections().At(n);
    if (set.Projections().Count() <= n) return false;
  }
  return true;
}

// Reads the file's values along every line into the projections it gives;
// nothing is written here.
void CollectProjections(BatchRun& run, int index, BatchData&& loaded) {
  BuildChoice& c = RunState<BuildChoice>(run);
  const NewString source = run.SourcePath(index);
  const NewString relative = MakeRelativePath(source.CStr(), c.referenceFolder.c_str());
  const NewString name = ReplaceExtension(relative.CStr(), "pjn");
  for (std::size_t j = 0; j < c.sets.size(); ++j) {
    DoubleArray values = ValuesAlongLine(loaded, c.lines.centres[j], c.lines.dx, c.lines.dy);
    if (values.IsEmpty()) continue;
    tomoProjection& p = c.sets[j].Projections()[index];
    p.name = NewString::Copy(name.CStr());
    p.data = std::move(values);
    p.angle = c.angles[index].angle;
  }
}

// The name of the first file: the reference's name with the token and
// 0000 after it, or the token before it, in the reference's folder.
NewString FirstBuildName(BatchRun& run, const BuildChoice& c) {
  const NewString reference = run.SourcePath(c.reference);
  const std::string token = run.Token();
  if (run.saving.nameMode == StarBeforeName) {
    const NewString base = StripExtension(GetBaseName(reference.CStr()).CStr());
    return MakeFileName(c.referenceFolder.c_str(), (token + base.CStr() + "0000").c_str(), "tom");
  }
  return NewString::Copy(
      (std::string(StripExtension(reference.CStr()).CStr()) + token + "0000.tom").c_str());
}

// After an abort nothing is written.
void WriteBuiltInputs(BatchRun& run) {
  if (run.Aborted()) return;
  BuildChoice& c = RunState<BuildChoice>(run);
  NewString name = FirstBuildName(run, c);
  for (std::size_t j = 0; j < c.sets.size(); ++j) {
    TomoData& set = c.sets[j];
    const point& centre = c.lines.centres[j];
    ProtocolPrintf("\n%s", name.CStr());
    char title[200];
    std::snprintf(title, sizeof title,
                  "Created by Filepool:  Center (%d,%d),  Line (%d,%d) - (%d,%d)", centre.x,
                  centre.y, centre.x + c.lines.dx, centre.y + c.lines.dy, centre.x - c.lines.dx,
                  centre.y - c.lines.dy);
    set.SetTitle(title);
    // Ascending angles; projections a file did not give (angle 360) go last
    // and are no longer used.
    const int used = set.GetUsedCount();
    if (used >= 2) set.Projections().Sort(0, used - 1);
    if (set.IsOk())
      run.WriteResult(std::move(set), name.CStr(), FileCode::TomoInputFile);
    else
      BatchRun::ReportInvalid(FileCode::TomoInputFile, name.CStr());
    name = NextNumberedFileName(name.CStr());
  }
}

}  // namespace

std::vector<BatchOperation> TomographyBatchOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation build =
      TomoRow(kCmdTomoBuildInputFile, "Build Tomographic Input File", "Get Multiple Projections",
              "Tomographic-Input", "Tomo", 0, FileCode::Data1D | FileCode::TomoInput,
              FileCode::Image | FileCode::Data2D, FileCode::TomoInputFile);
  build.kernelWrites = true;
  build.askParameters = AskBuild;
  build.kernel = [](BatchRun& run, int index, BatchData&& loaded) {
    CollectProjections(run, index, std::move(loaded));
    return BatchData();
  };
  build.finish = WriteBuiltInputs;
  rows.push_back(std::move(build));

  BatchOperation interpolate =
      TomoRow(kCmdTomoInterpolateProjections, "Tomography Interpolation",
              "Filepool Tomography Interpolation", "Interpolate", "Interpolated", OfferOverwrite,
              kRefuseTomo, FileCode::TomoInput, FileCode::TomoInputFile);
  interpolate.askParameters = AskProjectionCount;
  interpolate.kernel = [](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    const TomoData* projections = std::get_if<TomoData>(&loaded);
    if (!projections) return BatchData();
    return projections->Interpolate(RunState<int>(run));
  };
  rows.push_back(std::move(interpolate));

  BatchOperation convolution = TomoRow(kCmdTomoConvolution, "Convolution", "Filepool Convolution",
                                       "Tomo-Convolution", "Conv", OfferAscii | OfferRawBinary,
                                       kRefuseTomo, FileCode::TomoInput, Kind2DTomoReconstruction);
  convolution.askParameters = AskConvolutionOnce;
  convolution.kernel = ReconstructTomoInput<ConvolutionChoice>;
  rows.push_back(std::move(convolution));

  BatchOperation art = TomoRow(kCmdTomoArt, "ART", "ART", "ART", "ART", OfferAscii | OfferRawBinary,
                               kRefuseTomo, FileCode::TomoInput, Kind2DTomoReconstruction);
  art.askParameters = AskArtOnce;
  art.kernel = ReconstructTomoInput<ArtChoice>;
  rows.push_back(std::move(art));

  BatchOperation projections =
      TomoRow(kCmdTomoCalculateProjectionData, "Process", "Process", "Tomo-Process", "Proc", 0,
              kRefuseProjections, FileCode::Data2D, FileCode::TomoInputFile);
  projections.check = AllSquare;
  projections.askParameters = AskProjections;
  projections.kernel = ProjectField;
  rows.push_back(std::move(projections));

  return rows;
}
