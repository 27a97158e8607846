// The batch operations on 2D data. Every row refuses a pool that holds an
// image, 1D data or a tomographic input, needs 2D data, offers every format
// but the image type, and writes the result in the input's kind. Each row
// calls the data operation of the 2D-data window's command on the whole
// field of every file, with the parameters asked once per run.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/commands/CommandTable.h"
#include "data/ByteArray.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "dialogs/model/Data2DDialogs.h"
#include "dialogs/model/FormSeam.h"
#include "dialogs/model/PointDialogs.h"
#include "filepool/BatchOperations.h"

namespace {

constexpr FileTypeCode kRefuse2D = FileCode::Image | FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOffer2D = OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary;

BatchOperation Row2D(int id, const char* title, const char* stem, const char* token) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.stem = stem;
  row.refused = kRefuse2D;
  row.needed = FileCode::Data2D;
  row.offer = kOffer2D;
  row.token = token;
  row.family = PoolFamily::Batch2D;
  return row;
}

// A second command that runs a row's operation, with its texts, stem and
// remembered token.
BatchOperation SameOperation(const BatchOperation& row, int id) {
  BatchOperation copy = row;
  copy.commandId = id;
  copy.tokenOf = row.commandId;
  return copy;
}

// A kernel that changes the loaded field in place (its answer is not
// examined: a refused value leaves the field as loaded).
template <class Change>
auto InPlace2D(Change change) {
  return [change](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    if (auto* field = std::get_if<DoubleField>(&loaded)) change(run, *field);
    return std::move(loaded);
  };
}

// A kernel whose operation returns a new field, which replaces the loaded
// one: an empty result is reported as invalid data.
template <class Make>
auto Replacing2D(Make make) {
  return [make](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    if (auto* field = std::get_if<DoubleField>(&loaded)) return make(run, *field);
    return std::move(loaded);
  };
}

// The parameters the run's dialogs answered.
template <class T>
const T& Parameters(const BatchRun& run) {
  return *std::any_cast<T>(&run.parameters);
}

// The smallest recorded width and height over the pool's entries, starting
// from the first entry's: the size that every file covers.
std::pair<int, int> SmallestSize(const BatchRun& run) {
  const PoolEntries& entries = run.Entries();
  int width = entries[0].size1, height = entries[0].size2;
  for (int i = 1; i < run.Count(); ++i) {
    width = std::min(width, entries[i].size1);
    height = std::min(height, entries[i].size2);
  }
  return {width, height};
}

// --- Constants -----------------------------------------------------------------------------

struct ConstantQuestion {
  const char* start;
  const char* prompt;
  const char* title;
};

// The constant is asked as a text, offered again at the next run of the
// same operation; Atod reads it unchecked (MIN and MAX stand for each file's
// own extremes, an invalid value is refused by the operation and leaves the
// files unchanged).
BatchOperation ConstantRow(int id, const char* title, const char* stem, const char* token,
                           ConstantQuestion question, bool (DoubleField::*apply)(double)) {
  BatchOperation row = Row2D(id, title, stem, token);
  row.askParameters = [question](BatchRun& run) {
    static std::map<std::string, std::string> remembered;
    auto it = remembered.try_emplace(question.title, question.start).first;
    const std::optional<std::string> typed =
        dialogkit::AskTextFromUser(run.Parent(), question.prompt, question.title, it->second, false);
    if (!typed) return false;
    it->second = *typed;
    run.parameters = Atod(typed->c_str());
    return true;
  };
  row.kernel = InPlace2D(
      [apply](BatchRun& run, DoubleField& field) { (field.*apply)(Parameters<double>(run)); });
  return row;
}

// --- Shifts ---------------------------------------------------------------------------------

enum class ZeroShift { Minimum, Maximum, Average };

// Minus the minimum, the maximum or the middle of the range of the valid
// values (not their mean); invalid for a field without a valid value, which
// the addition refuses.
BatchOperation ShiftRow(int id, const char* title, const char* stem, const char* token,
                        ZeroShift shift) {
  BatchOperation row = Row2D(id, title, stem, token);
  row.kernel = InPlace2D([shift](BatchRun&, DoubleField& field) {
    const double minimum = field.GetMinimum();
    const double maximum = field.GetMaximum();
    const double c = shift == ZeroShift::Minimum   ? -minimum
                     : shift == ZeroShift::Maximum ? -maximum
                                                   : -((minimum + maximum) * 0.5);
    field.AddConstant(c);
  });
  return row;
}

// --- Substitution of invalid values ------------------------------------------------------------

struct SubstitutionParameters {
  double plus = 0, minus = 0, nan = 0;
  int width = 3, height = 3, iterations = 1, minimum = 1;
  int mode = SubstituteByMean;
};

DoubleField Substituted(const SubstitutionParameters& p, DoubleField&& field) {
  switch (p.mode) {
    case SubstituteByMean: {
      // Only the kernel's size matters to the substitution; it is the unit
      // kernel of the neighbourhood mean all the same.
      FilterKernel kernel(p.width, p.height);
      if (kernel.IsEmpty()) return std::move(field);
      kernel.SetAll(1.0);
      kernel.SetFactors(1.0, static_cast<double>(p.width) * p.height);
      return field.SubstituteInvalidByNeighbourhoodMean(kernel, p.iterations, p.minimum);
    }
    case SubstituteByMedian:
      return field.SubstituteInvalidByNeighbourhoodMedian(p.width, p.height, p.iterations,
                                                          p.minimum);
    case SubstituteByFixedValues:
      field.SubstituteInvalidValues(p.plus, p.minus, p.nan);
      return std::move(field);
    default:
      return std::move(field);
  }
}

BatchOperation SubstitutionRow() {
  BatchOperation row = Row2D(2213, "Substitute Invalid Values", "2D-Data-Substituted", "Subst");
  row.askParameters = [](BatchRun& run) {
    SubstitutionParameters p;
    if (!SubstituteInvalidValuesDialog(run.Parent(), &p.plus, &p.minus, &p.nan, &p.width,
                                       &p.height, &p.iterations, &p.minimum, &p.mode))
      return false;
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    return Substituted(Parameters<SubstitutionParameters>(run), std::move(field));
  });
  return row;
}

// --- Tilts ----------------------------------------------------------------------------------

BatchOperation LinearTiltRow() {
  BatchOperation row = Row2D(2231, "Remove Linear Tilt", "Removed-Tilt", "Tilt");
  // Every coordinate proposed below its range: the dialog offers the points
  // it remembers, valid for the smallest file of the pool.
  row.askParameters = [](BatchRun& run) {
    const auto [width, height] = SmallestSize(run);
    std::array<int, 6> p;
    p.fill(-1);
    if (!ThreePointSelectionDialog(run.Parent(), &p[0], &p[1], &p[2], &p[3], &p[4], &p[5],
                                   width - 1, height - 1, false))
      return false;
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<std::array<int, 6>>(run);
    return field.RemoveLinearTilt(p[0], p[1], p[2], p[3], p[4], p[5]);
  });
  return row;
}

struct FitMask {
  std::shared_ptr<ByteArray> mask;
  int width = 0, height = 0;
};

BatchOperation FittedTiltRow() {
  BatchOperation row = Row2D(2232, "Remove Fitted Linear Tilt", "Removed-Fitted-Tilt", "FTilt");
  row.askParameters = [](BatchRun& run) {
    FitMask fit;
    std::tie(fit.width, fit.height) = SmallestSize(run);
    fit.mask = std::make_shared<ByteArray>();
    if (!RemoveFittedRampDialog(run.Parent(), fit.mask.get(), fit.width, fit.height))
      return false;
    run.parameters = fit;
    return true;
  };
  // A mask made for another size is read as a mask of the smallest file and
  // put in the top-left corner of a clear mask of this file's size.
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const FitMask& fit = Parameters<FitMask>(run);
    int status = 0;
    if (fit.mask->FitsField(field)) return field.RemoveFittedLinearTilt(*fit.mask, &status);
    const ByteArray own = fit.mask->CopyRectToNewMask(
        fit.width, fit.height, 0, 0, field.Width(), field.Height(), 0, 0, fit.width, fit.height);
    return field.RemoveFittedLinearTilt(own, &status);
  });
  return row;
}

// --- Resize -------------------------------------------------------------------------------------

BatchOperation ResizeRow() {
  BatchOperation row = Row2D(2240, "Rescale 2D-Data", "Rescaled-2D-Data", "Scale");
  row.askParameters = [](BatchRun& run) {
    std::pair<int, int> factors;
    if (!Resize2DDataDialog(run.Parent(), &factors.first, &factors.second)) return false;
    run.parameters = factors;
    return true;
  };
  row.kernel = InPlace2D([](BatchRun& run, DoubleField& field) {
    const auto& [fx, fy] = Parameters<std::pair<int, int>>(run);
    field.Resize(fx, fy);
  });
  return row;
}

}  // namespace

std::vector<BatchOperation> Batch2DOperations() {
  std::vector<BatchOperation> rows;
  rows.push_back(ConstantRow(2211, "Add Constant", "2D-Add-Constant", "Add",
                             {"0", "Please Enter Constant to Add to all Files",
                              "Filepool Input: Add Constant"},
                             &DoubleField::AddConstant));
  rows.push_back(ConstantRow(2212, "Multiply With Constant", "2D-Multiplied-Constant", "Mul",
                             {"1", "Please Enter Constant to Multiply with all Files",
                              "Filepool Input: Multiply Constant"},
                             &DoubleField::MultiplyByConstant));
  rows.push_back(SubstitutionRow());
  BatchOperation modulus = Row2D(2214, "Modulus", "Modulus", "Mod");
  modulus.kernel = InPlace2D([](BatchRun&, DoubleField& field) { field.Modulus(); });
  rows.push_back(std::move(modulus));
  rows.push_back(ShiftRow(2221, "Shift Minimum to Zero", "2D-Data-Minimum-Zero", "Min0",
                          ZeroShift::Minimum));
  rows.push_back(ShiftRow(2222, "Shift Maximum to Zero", "2D-Data-Maximum-Zero", "Max0",
                          ZeroShift::Maximum));
  rows.push_back(ShiftRow(2223, "Shift Average to Zero", "2D-Data-Average-Zero", "Avg0",
                          ZeroShift::Average));
  rows.push_back(LinearTiltRow());
  rows.push_back(SameOperation(rows.back(), 9800));
  rows.push_back(FittedTiltRow());
  rows.push_back(SameOperation(rows.back(), 9900));
  rows.push_back(ResizeRow());
  return rows;
}
