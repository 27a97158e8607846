// The mean intensity of a pool: pixel by pixel over all images (which must
// share one size), the mean grey value and the sample standard deviation,
// shown in two new windows named after the first image; no file is written
// and no result pool made.
#include <cmath>
#include <memory>
#include <string>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "filepool/BatchOperations.h"

namespace {

// The sums of the grey values and of their squares at each pixel, over the
// n images added.
struct IntensitySums {
  DoubleField sum;
  DoubleField squares;
  int n = 0;
};

IntensitySums& SumsOf(BatchRun& run) {
  return *std::any_cast<const std::shared_ptr<IntensitySums>&>(run.parameters);
}

void ShowMeanAndSigma(BatchRun& run) {
  IntensitySums& s = SumsOf(run);
  if (run.Aborted() || s.n == 0) return;
  s.sum.MultiplyByConstant(1.0 / s.n);
  for (int y = 0; y < s.sum.Height(); ++y)
    StandardDeviationFromSums(s.squares[y], s.sum[y], static_cast<std::size_t>(s.sum.Width()), s.n);
  const std::string base = StripExtension(run.SourcePath(0).CStr()).CStr();

  ByteField mean = s.sum.ConvertToImage(MinMarker, MaxMarker);
  s.sum = DoubleField();
  ByteField display = mean.ToDisplayImage(0, 255);
  if (!mean.IsEmpty() && !display.IsEmpty())
    run.Host().ShowResultWindow(std::move(mean), std::move(display), (base + "-Mean.img").c_str(),
                                *PredefinedPalettes()[PaletteGrey]);

  display = s.squares.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  if (!s.squares.IsEmpty() && !display.IsEmpty())
    run.Host().ShowResultWindow(std::move(s.squares), std::move(display),
                                (base + "-Sigma.bin").c_str(), *PredefinedPalettes()[PaletteGrey]);
}

}  // namespace

BatchOperation MeanIntensityOperation() {
  BatchOperation row;
  row.commandId = kCmdImageMeanIntensity;
  row.errorTitle = "Mean Intensity";
  row.refused = FileCode::Data2D | FileCode::Data1D | FileCode::TomoInput;
  row.needed = FileCode::Image;
  row.family = PoolFamily::Image;
  row.asksSaving = false;
  row.writes = false;
  row.check = [](BatchRun& run) {
    return EntriesOfTheFirstSize(run, "The Images do not have all the Same Size");
  };
  row.askParameters = [](BatchRun& run) {
    auto sums = std::make_shared<IntensitySums>();
    const poolFile& first = run.Entries()[0];
    sums->sum = DoubleField(first.size1, first.size2, true);
    sums->squares = DoubleField(first.size1, first.size2, true);
    if (sums->sum.IsEmpty() || sums->squares.IsEmpty()) return false;
    sums->sum.SetKind(Kind2DGeneral);
    sums->squares.SetKind(Kind2DGeneral);
    run.parameters = std::move(sums);
    return true;
  };
  // An image that does not load or has another size is passed over.
  row.kernel = [](BatchRun& run, int, BatchData&& loaded) {
    IntensitySums& s = SumsOf(run);
    const auto* image = std::get_if<ByteField>(&loaded);
    if (image && s.sum.AddImage(*image)) {
      s.squares.Add(image->SquareIntensity());
      ++s.n;
    }
    return BatchData();
  };
  row.finish = ShowMeanAndSigma;
  return row;
}
