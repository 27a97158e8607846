// The batch operations on 2D data. Every row refuses a pool that holds an
// image, 1D data or a tomographic input, needs 2D data, offers every format
// but the image type, and writes the result in the input's kind. Each row
// calls the data operation of the 2D-data window's command on the whole
// field of every file, with the parameters asked once per run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/ByteArray.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "forms/Data2DDialogs.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FormSeam.h"
#include "forms/PointDialogs.h"
#include "filepool/BatchOperations.h"
#include "documents/EditOperations.h"

namespace {

constexpr FileTypeCode kRefuse2D = FileCode::Image | FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOffer2D = OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary;

BatchOperation Row2D(int id, const char* title, const char* stem, const char* token) {
  return FamilyRow({PoolFamily::Batch2D, kRefuse2D, FileCode::Data2D, kOffer2D}, id, title, stem,
                   token);
}

// A second command that runs a row's operation, with its texts, stem and
// remembered token.
BatchOperation SameOperation(const BatchOperation& row, int id) {
  BatchOperation copy = row;
  copy.commandId = id;
  copy.tokenOf = row.commandId;
  return copy;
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
// own extremes; an invalid value is refused by the operation, so that every
// file is reported invalid and none is written).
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
  row.kernel = InPlaceKernel<DoubleField>([apply](BatchRun& run, DoubleField& field) {
    return (field.*apply)(Parameters<double>(run));
  });
  return row;
}

// --- Shifts ---------------------------------------------------------------------------------

BatchOperation ShiftRow(int id, const char* title, const char* stem, const char* token,
                        ZeroShift shift) {
  BatchOperation row = Row2D(id, title, stem, token);
  // A file without a valid value has no extreme to shift: refused.
  row.kernel = InPlaceKernel<DoubleField>([shift](BatchRun&, DoubleField& field) {
    return field.AddConstant(ZeroShiftConstant(field, shift));
  });
  return row;
}

// --- Substitution of invalid values ------------------------------------------------------------

// A file that either mode cannot substitute is reported as invalid data.
BatchOperation SubstitutionRow() {
  BatchOperation row = Row2D(kCmdData2DSubstituteInvalidValues, "Substitute Invalid Values",
                             "2D-Data-Substituted", "Subst");
  row.askParameters = [](BatchRun& run) {
    InvalidSubstitution p;
    if (!SubstituteInvalidValuesDialog(run.Parent(), &p.plus, &p.minus, &p.nan, &p.width,
                                       &p.height, &p.iterations, &p.minimum, &p.mode))
      return false;
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<InvalidSubstitution>(run);
    if (p.mode != SubstituteByFixedValues)
      return NeighbourhoodSubstitution(field, p, 0, 0, field.Width() - 1, field.Height() - 1);
    return field.SubstituteInvalidValues(p.plus, p.minus, p.nan) ? std::move(field)
                                                                  : DoubleField();
  });
  return row;
}

// --- Tilts ----------------------------------------------------------------------------------

BatchOperation LinearTiltRow() {
  BatchOperation row =
      Row2D(kCmdData2DRemoveLinearTilt, "Remove Linear Tilt", "Removed-Tilt", "Tilt");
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
  BatchOperation row = Row2D(kCmdData2DRemoveFittedLinearTilt, "Remove Fitted Linear Tilt",
                             "Removed-Fitted-Tilt", "FTilt");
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
  BatchOperation row = Row2D(kCmdData2DResize, "Rescale 2D-Data", "Rescaled-2D-Data", "Scale");
  row.askParameters = [](BatchRun& run) {
    std::pair<int, int> factors;
    if (!Resize2DDataDialog(run.Parent(), &factors.first, &factors.second)) return false;
    run.parameters = factors;
    return true;
  };
  // A size beyond the largest side, or memory that is short, refuses the
  // file (the method's protocol line says which size).
  row.kernel = InPlaceKernel<DoubleField>([](BatchRun& run, DoubleField& field) {
    const auto& [fx, fy] = Parameters<std::pair<int, int>>(run);
    return field.Resize(fx, fy);
  });
  return row;
}

// --- Files of one size -------------------------------------------------------------------------

// --- Mean value ----------------------------------------------------------------------------------

// The sum S and the square sum Q of the files added, and their number.
struct MeanSums {
  std::shared_ptr<DoubleField> sum, squares;
  int count = 0;
};

void ShowMeanWindow(BatchRun& run, DoubleField&& field, const std::string& name,
                    int palette) {
  ByteField display = field.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  if (field.IsEmpty() || display.IsEmpty()) return;
  run.Host().ShowResultWindow(std::move(field), std::move(display), name.c_str(),
                              *PredefinedPalettes()[palette]);
}

BatchOperation MeanValueRow() {
  BatchOperation row = Row2D(kCmdData2DMeanValue, "Mean Value", "", "");
  row.asksSaving = false;
  row.writes = false;
  row.check = [](BatchRun& run) {
    return EntriesOfTheFirstSize(run, "The 2D-Data do not have all the Same Size",
                                 "Filepool Error: Mean Value");
  };
  row.askParameters = [](BatchRun& run) {
    const poolFile& first = run.Entries()[0];
    MeanSums sums;
    sums.sum = std::make_shared<DoubleField>(first.size1, first.size2, true);
    sums.squares = std::make_shared<DoubleField>(first.size1, first.size2, true);
    if (sums.sum->IsEmpty() || sums.squares->IsEmpty()) return false;
    run.parameters = sums;
    return true;
  };
  // Nothing is tested for validity: an invalid value of any file makes the
  // mean and the deviation invalid at its place.
  row.kernel = [](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    MeanSums& sums = *std::any_cast<MeanSums>(&run.parameters);
    const auto* field = std::get_if<DoubleField>(&loaded);
    if (!field || !sums.sum->Add(*field)) return BatchData();
    DoubleField& q = *sums.squares;
    for (int y = 0; y < q.Height(); ++y)
      for (int x = 0; x < q.Width(); ++x) q[y][x] += (*field)[y][x] * (*field)[y][x];
    ++sums.count;
    return BatchData();
  };
  row.finish = [](BatchRun& run) {
    MeanSums& sums = *std::any_cast<MeanSums>(&run.parameters);
    if (run.Aborted() || sums.count == 0) return;
    DoubleField& mean = *sums.sum;
    mean.MultiplyByConstant(1.0 / sums.count);
    for (int y = 0; y < mean.Height(); ++y)
      StandardDeviationFromSums((*sums.squares)[y], mean[y], static_cast<std::size_t>(mean.Width()),
                                sums.count);
    const NewString first = run.SourcePath(0);
    const std::string base = StripExtension(first.CStr()).CStr();
    ShowMeanWindow(run, std::move(mean), base + "-Mean.bin", PalettePhax);
    ShowMeanWindow(run, std::move(*sums.squares), base + "-Sigma.bin", PaletteGrey);
  };
  return row;
}

// --- Filters -----------------------------------------------------------------------------------

struct SelectiveParameters {
  int size = 3, repeat = 1, relative = 1, strict = 1;
  double limit = 1.0;
};

BatchOperation SelectiveMedianRow() {
  BatchOperation row =
      Row2D(kCmdFilterSelectiveMedian, "Selective Median Filter", "Selective-Median", "Filter");
  row.askParameters = [](BatchRun& run) {
    SelectiveParameters p;
    if (!FilterOptionsDialog(run.Parent(), &p.size, &p.repeat, &p.limit, &p.relative))
      return false;
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<SelectiveParameters>(run);
    return field.SelectiveMedianFilter(p.size, p.limit, p.relative != 0, p.repeat);
  });
  return row;
}

BatchOperation SelectiveSmoothingRow() {
  BatchOperation row = Row2D(kCmdFilterSelectiveSmoothing, "Selective Smoothing Filter",
                             "Selective-Smoothing", "Filter");
  row.askParameters = [](BatchRun& run) {
    SelectiveParameters p;
    if (!FilterOptionsDialog(run.Parent(), &p.size, nullptr, &p.limit, &p.relative, &p.strict))
      return false;
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<SelectiveParameters>(run);
    return field.SelectiveSmoothingFilter(p.size, p.limit, p.relative != 0, p.strict != 0);
  });
  return row;
}

struct AdaptiveParameters {
  int size = 3, repeat = 1, minimumValid = 3;
  double centreWidth = 0, beta = 0, gamma = 0, deviation = 0;
};

BatchOperation AdaptiveMedianRow() {
  BatchOperation row =
      Row2D(kCmdFilterAdaptiveMedian, "Adaptive Median Filter", "Adaptive Median", "Filter");
  row.askParameters = [](BatchRun& run) {
    AdaptiveParameters p;
    if (!AdaptiveMedianFilterDialog(run.Parent(), &p.size, &p.repeat, &p.centreWidth, &p.beta,
                                    &p.gamma, &p.minimumValid, &p.deviation))
      return false;
    run.parameters = p;
    return true;
  };
  // The filter takes the half width of the centre interval, as in the
  // data window: the same entries filter alike in both.
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<AdaptiveParameters>(run);
    return field.AdaptiveMedianFilter(p.size, p.centreWidth * 0.5, p.beta, p.gamma,
                                      p.minimumValid, p.deviation, p.repeat);
  });
  return row;
}

// The dialog hands back no treatment for a user kernel: then rigorous, with
// invalid values kept, as in the data window.
struct TrigonometricParameters {
  std::shared_ptr<FilterKernel> kernel;
  int iterations = 1, minimum = 0;
  bool flexible = false, keepInvalid = true, lastIteration = false;
};

BatchOperation TrigonometricRow() {
  BatchOperation row = Row2D(kCmdFilterTrigonometricFilter, "Trigonometric Filter",
                             "Trigonometric Filter", "Filter");
  // The kernel is made once for the run.
  row.askParameters = [](BatchRun& run) {
    int selection = 0, width = 0, height = 0, treatment = 0, always = 0, lastOnly = 0;
    TrigonometricParameters p;
    if (!TrigonometricFilterDialog(run.Parent(), &selection, &width, &height, &p.iterations,
                                   &treatment, &p.minimum, &always, &lastOnly))
      return false;
    p.keepInvalid = always != 1;
    p.lastIteration = lastOnly == 1;
    p.flexible = treatment != 0;
    p.kernel = std::make_shared<FilterKernel>();
    if (selection == TrigonometricUserKernel) {
      // The editor's repeat count is the number of iterations.
      double offset = 0.0;
      bool absolute = false;
      if (!FilterKernelDialog(run.Parent(), *p.kernel, &p.iterations, &offset, &absolute))
        return false;
    } else {
      *p.kernel = selection == TrigonometricMedian ? NeighbourhoodMedianKernel(width, height)
                                                   : NeighbourhoodMeanKernel(width, height);
    }
    run.parameters = p;
    return true;
  };
  row.kernel = Replacing2D([](BatchRun& run, DoubleField& field) {
    const auto& p = Parameters<TrigonometricParameters>(run);
    return field.TrigonometricFilter(*p.kernel, p.iterations, p.flexible, p.minimum,
                                     p.keepInvalid, p.lastIteration);
  });
  return row;
}

// --- Combination with a 2D-data file ---------------------------------------------------------

struct Combination {
  int id;
  const char* title;      // "Add 2D-Data"
  const char* shortName;  // "Add"
  const char* token;
  const char* question;
  const char* refusal;
  bool (DoubleField::*combine)(const DoubleField&);
};

// The file selector remembers the filter chosen per operation.
int& FilterIndexOf(int id) {
  static std::map<int, int> indices;
  return indices[id];
}

BatchOperation CombinationRow(const Combination& c) {
  BatchOperation row = Row2D(c.id, c.title, c.shortName, c.token);
  // The item is a check item in the data windows' menu: a pool clears it.
  row.prepare = [id = c.id](BatchRun& run) { run.Host().CheckMenuItem(id, false); };
  row.check = [c](BatchRun& run) {
    const std::string caption = std::string("Filepool Error: ") + c.shortName;
    if (!EntriesOfTheFirstSize(run, "The 2D-Data Files do not have all the Same Size",
                               caption.c_str()))
      return false;
    // No start folder: the system chooses one.
    NewString name = OpenSaveFileSelector(run.Parent(), c.question, &FilterIndexOf(c.id), nullptr,
                                          RealData2DFileFilter(), FileSelectorOpen, nullptr);
    if (name.IsNull()) return false;
    auto operand = std::make_shared<DoubleField>(&name, nullptr);
    const poolFile& first = run.Entries()[0];
    if (operand->IsEmpty() || operand->Width() != first.size1 ||
        operand->Height() != first.size2 || operand->Kind() == Kind2DFrequency) {
      ShowMessage(run.Parent(), c.refusal, (std::string("Filepool Error: ") + c.title).c_str(),
                  MessageError);
      return false;
    }
    run.parameters = operand;
    return true;
  };
  row.kernel = Replacing2D([combine = c.combine](BatchRun& run, DoubleField& field) {
    const auto& operand = Parameters<std::shared_ptr<DoubleField>>(run);
    return (field.*combine)(*operand) ? std::move(field) : DoubleField();
  });
  return row;
}

}  // namespace

std::vector<BatchOperation> Batch2DOperations() {
  std::vector<BatchOperation> rows;
  rows.push_back(ConstantRow(
      kCmdData2DAddConstant, "Add Constant", "2D-Add-Constant", "Add",
      {"0", "Please Enter Constant to Add to all Files", "Filepool Input: Add Constant"},
      &DoubleField::AddConstant));
  rows.push_back(ConstantRow(kCmdData2DMultiplyByConstant, "Multiply With Constant",
                             "2D-Multiplied-Constant", "Mul",
                             {"1", "Please Enter Constant to Multiply with all Files",
                              "Filepool Input: Multiply Constant"},
                             &DoubleField::MultiplyByConstant));
  rows.push_back(SubstitutionRow());
  BatchOperation modulus = Row2D(kCmdData2DModulus, "Modulus", "Modulus", "Mod");
  modulus.kernel =
      InPlaceKernel<DoubleField>([](BatchRun&, DoubleField& field) { return field.Modulus(); });
  rows.push_back(std::move(modulus));
  rows.push_back(ShiftRow(kCmdData2DShiftMinimumTo0, "Shift Minimum to Zero",
                          "2D-Data-Minimum-Zero", "Min0", ZeroShift::Minimum));
  rows.push_back(ShiftRow(kCmdData2DShiftMaximumTo0, "Shift Maximum to Zero",
                          "2D-Data-Maximum-Zero", "Max0", ZeroShift::Maximum));
  rows.push_back(ShiftRow(kCmdData2DShiftAverageTo0, "Shift Average to Zero",
                          "2D-Data-Average-Zero", "Avg0", ZeroShift::Average));
  rows.push_back(LinearTiltRow());
  rows.push_back(SameOperation(rows.back(), kCmdPhaseRemoveLinearPhaseShift));
  rows.push_back(FittedTiltRow());
  rows.push_back(SameOperation(rows.back(), kCmdPhaseRemoveFittedLinearPhaseShift));
  rows.push_back(ResizeRow());
  const Combination combinations[] = {
      {kCmdData2DAdd2DData, "Add 2D-Data", "Add", "Add", "Choose a 2D-Data File to Add",
       "The 2D-Data to Add is not Valid or does not have the Same Size", &DoubleField::Add},
      {kCmdData2DMultiplyBy2DData, "Multiply 2D-Data", "Multiply", "Mul",
       "Choose a 2D-Data File to Multiply",
       "The 2D-Data to Multiply is not Valid or does not have the Same Size",
       &DoubleField::Multiply},
      {kCmdData2DDivideBy2DData, "Divide 2D-Data", "Divide", "Div",
       "Choose a 2D-Data File to Divide",
       "The 2D-Data to Divide is not Valid or does not have the Same Size", &DoubleField::Divide},
  };
  for (const Combination& c : combinations) rows.push_back(CombinationRow(c));
  rows.push_back(MeanValueRow());
  rows.push_back(SelectiveMedianRow());
  rows.push_back(AdaptiveMedianRow());
  rows.push_back(TrigonometricRow());
  rows.push_back(SelectiveSmoothingRow());
  return rows;
}
