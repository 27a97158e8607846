// The filter batch operations: convolution with a predefined low-pass or
// high-pass kernel or with the user's kernel, and the median filter, over
// every image and 2D-data file of a pool (each file by its own kind). The
// predefined kernels run as the user-kernel operation: one progress title,
// one result stem, one remembered '*' text. In 2D data, a unit kernel and
// the median may treat invalid values flexibly; the run asks once, before
// the first file, when the pool holds 2D data.
#include <memory>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/FilterKernel.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "filepool/BatchOperations.h"

namespace {

// What a filter run asked, for every file.
struct FilterRun {
  FilterKernel kernel;
  int repeat = 1;
  int offset = 0;
  bool absolute = true;
  // A predefined kernel: the sum's absolute value for images only, since
  // a negative sum in 2D data is a value, not an edge to show.
  bool absoluteForImagesOnly = false;
  int size = 3;  // of the median window
  InvalidTreatment treatment;
};
using FilterParameters = std::shared_ptr<const FilterRun>;

BatchOperation FilterRow(int id, const char* title, const char* runTitle, const char* stem) {
  BatchOperation row = ImageAndDataRow(id, title, stem, "Filter");
  row.runTitle = runTitle;
  return row;
}

bool PoolHas2D(BatchRun& run) { return (PoolTypeMask(run.Entries()) & FileCode::Data2D) != 0; }

// The kernel of a predefined entry, or the user's from the kernel dialog;
// then the treatment of invalid values for a unit kernel over 2D data.
bool AskConvolution(BatchRun& run, int predefined) {
  auto answer = std::make_shared<FilterRun>();
  if (predefined >= 0) {
    answer->kernel = PredefinedFilterKernels()[predefined]->Copy();
    answer->absoluteForImagesOnly = true;
  } else {
    double offset = 0.0;
    if (!FilterKernelDialog(run.Parent(), answer->kernel, &answer->repeat, &offset,
                            &answer->absolute))
      return false;
    answer->offset = FilterOffset(offset);
  }
  const FilterKernel& k = answer->kernel;
  if (PoolHas2D(run) && k.IsUnit() &&
      !AskInvalidTreatment(run.Parent(), k.Width() * k.Height(), &answer->treatment))
    return false;
  run.parameters = FilterParameters(std::move(answer));
  return true;
}

bool AskMedian(BatchRun& run) {
  auto answer = std::make_shared<FilterRun>();
  if (!FilterOptionsDialog(run.Parent(), &answer->size, &answer->repeat)) return false;
  if (PoolHas2D(run) &&
      !AskInvalidTreatment(run.Parent(), answer->size * answer->size, &answer->treatment))
    return false;
  run.parameters = FilterParameters(std::move(answer));
  return true;
}

const FilterRun& Asked(const BatchRun& run) {
  return *std::any_cast<const FilterParameters&>(run.parameters);
}

BatchData Convolve(BatchRun& run, int, BatchData&& loaded) {
  const FilterRun& f = Asked(run);
  if (auto* image = std::get_if<ByteField>(&loaded))
    return image->ConvolutionFilter(f.kernel, f.offset, f.absolute, f.repeat);
  if (auto* data = std::get_if<DoubleField>(&loaded)) {
    const bool absolute = f.absolute && !f.absoluteForImagesOnly;
    const InvalidTreatment& t = f.treatment;
    return t.flexible ? data->FlexibleConvolutionFilter(f.kernel, f.offset, absolute, f.repeat,
                                                        t.keepInvalid, t.minimum)
                      : data->ConvolutionFilter(f.kernel, f.offset, absolute, f.repeat);
  }
  return BatchData();
}

BatchData Median(BatchRun& run, int, BatchData&& loaded) {
  const FilterRun& f = Asked(run);
  if (auto* image = std::get_if<ByteField>(&loaded))
    return image->MedianFilter(f.size, f.size, f.repeat);
  if (auto* data = std::get_if<DoubleField>(&loaded)) {
    const InvalidTreatment& t = f.treatment;
    return t.flexible ? data->FlexibleMedianFilter(f.size, f.size, f.repeat, t.keepInvalid,
                                                   t.minimum)
                      : data->MedianFilter(f.size, f.size, f.repeat);
  }
  return BatchData();
}

}  // namespace

std::vector<BatchOperation> FilterBatchOperations() {
  struct KernelRow {
    int id;
    const char* title;
    int entry;  // of the predefined kernels; -1 the user's kernel
  };
  static const KernelRow kKernelRows[] = {
      {kCmdLowPass3x3, "Lowpass 3x3", 0},
      {kCmdLowPass5x5Blur, "Lowpass 5x5", 3},
      {kCmdLowPass7x7, "Lowpass 7x7", 4},
      {kCmdLowPassGauss3x3, "Lowpass Gauss", 5},
      {kCmdLowPassPillbox5x5, "Lowpass PillBox", 6},
      {kCmdFilterHighPass3x3, "Highpass 3x3", 7},
      {kCmdFilterUserKernel, "Convolution Filter", -1},
  };
  std::vector<BatchOperation> rows;
  for (const KernelRow& k : kKernelRows) {
    BatchOperation row = FilterRow(k.id, k.title, "Convolution Filter", "Convolution-Filter");
    row.tokenOf = kCmdFilterUserKernel;
    const int entry = k.entry;
    row.askParameters = [entry](BatchRun& run) { return AskConvolution(run, entry); };
    row.kernel = Convolve;
    rows.push_back(std::move(row));
  }
  BatchOperation median =
      FilterRow(kCmdFilterMedian, "Median Filter", "Median Filter", "Median-Filter");
  median.askParameters = AskMedian;
  median.kernel = Median;
  rows.push_back(std::move(median));
  return rows;
}
