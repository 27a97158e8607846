// The tomography batches: a pool of tomographic inputs interpolated onto
// evenly spread angles or reconstructed by convolution back-projection or
// ART, and a pool of square 2D data turned into tomographic inputs of their
// projections. The parameters are asked once and serve every file.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "dialogs/model/FormSeam.h"
#include "dialogs/model/MakeProjectionDialog.h"
#include "dialogs/model/ReconstructionChoices.h"
#include "filepool/BatchOperations.h"

namespace {

constexpr FileTypeCode kRefuseTomo = FileCode::Image | FileCode::Data2D | FileCode::Data1D;
// Images, 1D data, tomographic inputs and phase modulo 2 pi.
constexpr FileTypeCode kRefuseProjections = FileCode::Image | FileCode::Data1D |
                                            FileCode::TomoInput |
                                            (Kind2DPhaseMod2Pi & ~Kind2DGeneral);
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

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
int SmallestFirstSize(const PoolEntries& entries) {
  int smallest = INT_MAX;
  for (int i = 0; i < entries.GetUsedCount(); ++i) smallest = std::min(smallest, entries[i].size1);
  return smallest == INT_MAX ? 0 : smallest;
}

template <class T>
T& Parameters(BatchRun& run) {
  return *std::any_cast<std::shared_ptr<T>&>(run.parameters);
}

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
  run.parameters = std::make_shared<int>(count);
  return count >= 1;
}

// --- Reconstructions ---------------------------------------------------------------------

bool AskConvolutionOnce(BatchRun& run) {
  auto choice = std::make_shared<ConvolutionChoice>();
  run.parameters = choice;
  return AskConvolution(run.Parent(), SmallestFirstSize(run.Entries()), true, choice.get());
}

bool AskArtOnce(BatchRun& run) {
  auto choice = std::make_shared<ArtChoice>();
  run.parameters = choice;
  return AskArt(run.Parent(), SmallestFirstSize(run.Entries()), true, choice.get());
}

template <class Choice>
BatchData ReconstructTomoInput(BatchRun& run, int, BatchData&& loaded) {
  const TomoData* projections = std::get_if<TomoData>(&loaded);
  if (!projections) return BatchData();
  return Reconstruct(*projections, Parameters<Choice>(run), nullptr);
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
  for (int i = 0; i < entries.GetUsedCount(); ++i) {
    if (entries[i].size1 == entries[i].size2) continue;
    char text[500];
    std::snprintf(text, sizeof text,
                  "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid "
                  "File is  \"%.300s\".\n\n2D-Data has Different Width and Height",
                  entries[i].name.CStr());
    ShowMessage(run.Parent(), text, "Filepool Error: Process", MessageError);
    run.Host().SelectOnly(i);
    return false;
  }
  return true;
}

bool AskProjections(BatchRun& run) {
  auto choice = std::make_shared<ProjectionChoice>();
  run.parameters = choice;
  choice->size = SmallestFirstSize(run.Entries());
  if (!MakeProjectionDialog(run.Parent(), &choice->size, &choice->count, &choice->angles))
    return false;
  for (int k = 0; k < choice->angles.Length(); ++k) choice->angles[k] *= kRadiansPerDegree;
  return true;
}

BatchData ProjectField(BatchRun& run, int, BatchData&& loaded) {
  const DoubleField* field = std::get_if<DoubleField>(&loaded);
  if (!field) return BatchData();
  const ProjectionChoice& c = Parameters<ProjectionChoice>(run);
  return field->CalculateProjectionData(c.count, c.size, c.angles, nullptr);
}

}  // namespace

std::vector<BatchOperation> TomographyBatchOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation interpolate =
      TomoRow(5300, "Tomography Interpolation", "Filepool Tomography Interpolation",
              "Interpolate", "Interpolated", OfferOverwrite, kRefuseTomo, FileCode::TomoInput,
              FileCode::TomoInputFile);
  interpolate.askParameters = AskProjectionCount;
  interpolate.kernel = [](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    const TomoData* projections = std::get_if<TomoData>(&loaded);
    if (!projections) return BatchData();
    return projections->Interpolate(Parameters<int>(run));
  };
  rows.push_back(std::move(interpolate));

  BatchOperation convolution =
      TomoRow(5400, "Convolution", "Filepool Convolution", "Tomo-Convolution", "Conv",
              OfferAscii | OfferRawBinary, kRefuseTomo, FileCode::TomoInput,
              Kind2DTomoReconstruction);
  convolution.askParameters = AskConvolutionOnce;
  convolution.kernel = ReconstructTomoInput<ConvolutionChoice>;
  rows.push_back(std::move(convolution));

  BatchOperation art = TomoRow(5500, "ART", "ART", "ART", "ART", OfferAscii | OfferRawBinary,
                               kRefuseTomo, FileCode::TomoInput, Kind2DTomoReconstruction);
  art.askParameters = AskArtOnce;
  art.kernel = ReconstructTomoInput<ArtChoice>;
  rows.push_back(std::move(art));

  BatchOperation projections =
      TomoRow(5600, "Process", "Process", "Tomo-Process", "Proc", 0, kRefuseProjections,
              FileCode::Data2D, FileCode::TomoInputFile);
  projections.check = AllSquare;
  projections.askParameters = AskProjections;
  projections.kernel = ProjectField;
  rows.push_back(std::move(projections));

  return rows;
}
