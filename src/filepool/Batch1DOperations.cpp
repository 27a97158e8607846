// The batch operations on 1D data (projections and Abel data). Every row
// refuses a pool that holds an image, 2D data or a tomographic input, needs
// 1D data, offers every format but the image type, and writes the result in
// the input's kind with the 1D number format. Each runs the 1D command of
// the data windows on every file; the parameters are asked once per run.
#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/CoordinatesDialog.h"
#include "forms/Data1DDialogs.h"
#include "forms/FormSeam.h"
#include "filepool/BatchOperations.h"
#include "documents/Data1DModel.h"
#include "documents/MultiLineModel.h"

namespace {

constexpr FamilyValues kBatch1D = {
    PoolFamily::Batch1D, FileCode::Image | FileCode::Data2D | FileCode::TomoInput, FileCode::Data1D,
    OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary};

BatchOperation Row1D(int id, const char* title, const char* stem, const char* token) {
  return FamilyRow(kBatch1D, id, title, stem, token);
}

// A kernel on the loaded array; change answers the array to write (empty:
// the file is reported as invalid), or the outcome of a 1D command of the
// windows, whose refusal is reported alike: a file the command refused is
// not written as it was loaded.
template <class Change>
auto On1D(Change change) {
  return [change](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    auto* data = std::get_if<DoubleArray>(&loaded);
    if (!data) return BatchData();
    auto answer = change(run, *data);
    if constexpr (std::is_same_v<decltype(answer), Data1DOutcome>) {
      if (!answer.ok) return BatchData();
      return BatchData(std::move(answer.result));
    } else {
      return BatchData(std::move(answer));
    }
  };
}

// --- Constants ------------------------------------------------------------------------------

// The texts last accepted for the constant of Add Constant and of Multiply
// With Constant, the next default of each.
std::string& LastConstantText(int id) {
  static std::string add = "0";
  static std::string multiply = "1";
  return id == kCmdData1DAddConstant ? add : multiply;
}

// Asks for the constant once for every file; MAX and MIN stand for each
// file's own extreme.
auto AskConstant(int id, const char* prompt, const char* title) {
  return [id, prompt, title](BatchRun& run) {
    std::string& last = LastConstantText(id);
    const std::optional<std::string> text =
        dialogkit::AskTextFromUser(run.Parent(), prompt, title, last, false);
    if (!text) return false;
    last = *text;
    run.parameters = Atod(last.c_str());
    return true;
  };
}

// --- Substitution and rescale -------------------------------------------------------------------

struct Substitution {
  int mode = 0;
  double plusInfinity = 0, minusInfinity = 0, nan = 0;
};

bool AskSubstitution(BatchRun& run) {
  Substitution s;
  if (!SubstituteInvalidValues1DDialog(run.Parent(), &s.plusInfinity, &s.minusInfinity, &s.nan,
                                       &s.mode))
    return false;
  run.parameters = s;
  return true;
}

Data1DOutcome Substitute(BatchRun& run, DoubleArray& data) {
  const Substitution s = std::any_cast<Substitution>(run.parameters);
  if (s.mode == 1) return SubstituteFixed1D(data, false, s.plusInfinity, s.minusInfinity, s.nan);
  // The spline through the valid values fills the invalid places.
  return SplineSubstitution1D(data);
}

struct Scaling {
  double value = 1.0;
  int method = 0;
};

bool AskScaling(BatchRun& run) {
  Scaling s;
  if (!ScalingValueDialog(run.Parent(), &s.value, &s.method)) return false;
  run.parameters = s;
  return true;
}

DoubleArray Rescale(BatchRun& run, DoubleArray& data) {
  const Scaling s = std::any_cast<Scaling>(run.parameters);
  return data.Rescale(RescaledLength(data.Length(), s.value, s.method), false);
}

// --- Coordinates -----------------------------------------------------------------------------

struct Coordinates {
  int left = 0, centre = 0, right = 0;
};

// Asks once for the coordinates the operation needs, proposed and bounded
// by the shortest file of the pool, so that they lie inside every file.
auto AskCoordinates(const char* title, bool left, bool centre, bool right) {
  return [=](BatchRun& run) {
    int shortest = run.Entries()[0].size1;
    for (int i = 1; i < run.Count(); ++i) shortest = std::min(shortest, run.Entries()[i].size1);
    Coordinates c{0, (shortest - 1) / 2, shortest - 1};
    if (!ThreeCoordinatesDialog(run.Parent(), left ? &c.left : nullptr,
                                centre ? &c.centre : nullptr, right ? &c.right : nullptr,
                                shortest - 1, title))
      return false;
    run.parameters = c;
    return true;
  };
}

// A kernel of the coordinates: change answers the new array (empty when
// the range does not fit the file).
template <class Change>
auto WithCoordinates(Change change) {
  return On1D([change](BatchRun& run, DoubleArray& data) {
    return change(data, std::any_cast<Coordinates>(run.parameters));
  });
}

DoubleArray RemoveFittedTilt(const DoubleArray& data, const Coordinates& c) {
  double a = 0, errorA = 0, b = 0, errorB = 0;
  DoubleArray result = data.RemoveFittedLinearTilt(c.left, c.right, &a, &errorA, &b, &errorB);
  // Continues the file's "Working on File" line; no line for a fit that
  // was not made.
  if (!result.IsEmpty())
    ProtocolPrintf("Fitted Line y = a + bx: a = %g +- %g, b = %g +- %g", a, errorA, b, errorB);
  return result;
}

// --- Operations that combine files of one size ------------------------------------------------

// The sums of Mean Value: S of the values, Q of their squares, over k files.
struct MeanSums {
  DoubleArray sum, squares;
  int count = 0;
};

MeanSums& Sums(BatchRun& run) { return *std::any_cast<std::shared_ptr<MeanSums>>(run.parameters); }

bool StartSums(BatchRun& run) {
  const poolFile& first = run.Entries()[0];
  auto sums = std::make_shared<MeanSums>();
  sums->sum = DoubleArray(first.size1, true);
  sums->squares = DoubleArray(first.size1, true);
  if (sums->sum.IsEmpty() || sums->squares.IsEmpty()) return false;
  // The mean has the kind of the files (general 1D data when the code
  // names none).
  sums->sum.SetKind(first.type);
  run.parameters = sums;
  return true;
}

BatchData AddToSums(BatchRun& run, int, BatchData&& loaded) {
  MeanSums& s = Sums(run);
  auto* data = std::get_if<DoubleArray>(&loaded);
  // A file of another length is passed over. Invalid values are summed:
  // they make the mean and deviation at their place invalid.
  if (!data || !s.sum.Add(*data)) return BatchData();
  for (int j = 0; j < data->Length(); ++j) s.squares[j] += (*data)[j] * (*data)[j];
  ++s.count;
  return BatchData();
}

// The mean and the sample standard deviation, in place in the sums, shown
// in a projection window and a line graph named after the first file.
void ShowMean(BatchRun& run) {
  if (run.Aborted()) return;
  MeanSums& s = Sums(run);
  const int k = s.count;
  if (k == 0) return;
  s.sum.MultiplyByConstant(1.0 / k);
  StandardDeviationFromSums(s.squares.Data(), s.sum.Data(),
                            static_cast<std::size_t>(s.squares.Length()), k);
  const std::string base = StripExtension(run.SourcePath(0).CStr()).CStr();
  run.Host().Show1DWindow(s.sum, (base + "-Mean.bin").c_str(), false);
  run.Host().Show1DWindow(s.squares, (base + "-Sigma.bin").c_str(), true);
}

// --- Subtraction of one file from every file ----------------------------------------------------

// The 1D data to subtract, chosen and read once before the saving options;
// false (after the message when it does not fit) ends the run at once.
bool ChooseSubtrahend(BatchRun& run) {
  if (!EntriesOfTheFirstSize(run, "The 1D-Data Files do not have all the Same Size",
                             "Filepool Error: Subtract"))
    return false;
  static int filterIndex = 1;
  const NewString folder = GetDirectory(run.SourcePath(0).CStr());
  NewString name = OpenSaveFileSelector(run.Parent(), "Choose a 1D-Data File to Subtract",
                                        &filterIndex, folder.CStr(), Data1DFileFilter(), 1,
                                        nullptr);
  if (name.IsNull()) return false;
  auto subtrahend = std::make_shared<DoubleArray>(&name, nullptr);
  if (subtrahend->Length() != run.Entries()[0].size1) {
    ShowMessage(run.Parent(), "The 1D-Data to Subtract is not Valid or does not have the Same Length",
                "Filepool Error: Subtract 1D-Data", MessageError);
    return false;
  }
  run.parameters = std::shared_ptr<const DoubleArray>(std::move(subtrahend));
  return true;
}

DoubleArray SubtractChosen(BatchRun& run, DoubleArray& data) {
  const auto& subtrahend = std::any_cast<std::shared_ptr<const DoubleArray>>(run.parameters);
  // A file whose length no longer fits is invalid.
  if (!data.Subtract(*subtrahend)) return DoubleArray();
  return std::move(data);
}

// --- The multi-line graph -------------------------------------------------------------------------

using Curves = std::vector<std::pair<std::string, DoubleArray>>;

BatchData AddCurve(BatchRun& run, int index, BatchData&& loaded) {
  if (auto* data = std::get_if<DoubleArray>(&loaded))
    std::any_cast<std::shared_ptr<Curves>>(run.parameters)
        ->emplace_back(run.SourcePath(index).CStr(), std::move(*data));
  return BatchData();
}

// The first files of the pool, as many as a graph holds, as its curves
// named by their paths; a file that does not load is passed over.
void ShowCurves(BatchRun& run) {
  run.parameters = std::make_shared<Curves>();
  run.Host().BeginBusyCursor();
  for (int i = 0; i < std::min(run.Count(), kMaxCurves); ++i) {
    BatchData loaded = run.LoadEntry(i);
    if (!IsEmptyData(loaded)) run.Operation().kernel(run, i, std::move(loaded));
  }
  run.Host().ShowMultiLineGraph(*std::any_cast<std::shared_ptr<Curves>>(run.parameters));
}

}  // namespace

std::vector<BatchOperation> Batch1DOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation add = Row1D(kCmdData1DAddConstant, "Add Constant", "1D-Add-Constant", "Add");
  add.askParameters =
      AskConstant(kCmdData1DAddConstant, "Please Enter Constant to Add to all Files",
                  "Filepool Input: Add Constant");
  add.kernel = On1D([](BatchRun& run, DoubleArray& data) {
    return AddConstant1D(data, false, std::any_cast<double>(run.parameters));
  });
  rows.push_back(std::move(add));

  BatchOperation multiply = Row1D(kCmdData1DMultiplyByConstant, "Multiply With Constant",
                                  "1D-Multiplied-Constant", "Mul");
  multiply.askParameters =
      AskConstant(kCmdData1DMultiplyByConstant, "Please Enter Constant to Multiply with all Files",
                  "Filepool Input: Multiply Constant");
  multiply.kernel = On1D([](BatchRun& run, DoubleArray& data) {
    return MultiplyByConstant1D(data, false, std::any_cast<double>(run.parameters));
  });
  rows.push_back(std::move(multiply));

  BatchOperation substitute = Row1D(kCmdData1DSubstituteInvalidValues, "Substitute Invalid Values",
                                    "1D-Data-Substituted", "Subst");
  substitute.askParameters = AskSubstitution;
  substitute.kernel = On1D(Substitute);
  rows.push_back(std::move(substitute));

  // Each file's own minimum, maximum or middle of its range goes to 0; a
  // file without a valid value has none and is refused.
  const struct {
    int id;
    const char* title;
    const char* stem;
    const char* token;
  } shifts[] = {
      {kCmdData1DShiftMinimumTo0, "Shift Minimum to Zero", "1D-Data-Minimum-Zero", "Min0"},
      {kCmdData1DShiftMaximumTo0, "Shift Maximum to Zero", "1D-Data-Maximum-Zero", "Max0"},
      {kCmdData1DShiftAverageTo0, "Shift Average to Zero", "1D-Data-Average-Zero", "Avg0"},
  };
  for (const auto& s : shifts) {
    BatchOperation shift = Row1D(s.id, s.title, s.stem, s.token);
    shift.kernel = On1D([id = s.id](BatchRun&, DoubleArray& data) {
      return Shift1D(data, false, id);
    });
    rows.push_back(std::move(shift));
  }

  BatchOperation mirror = Row1D(kCmdData1DMirror, "Mirror", "1D-Mirror", "Mirror");
  mirror.kernel = On1D([](BatchRun&, DoubleArray& data) { return Mirror1D(data, false); });
  rows.push_back(std::move(mirror));

  BatchOperation rescale = Row1D(kCmdData1DRescale, "Rescale", "1D-Rescaled", "Scale");
  rescale.askParameters = AskScaling;
  rescale.kernel = On1D(Rescale);
  rows.push_back(std::move(rescale));

  // The coordinate operations: the coordinates asked once, inside the
  // shortest file.
  BatchOperation clip = Row1D(kCmdData1DClip, "Clip", "Clip", "Clip");
  clip.askParameters = AskCoordinates("File Pool: Clip", true, false, true);
  clip.kernel = WithCoordinates(
      [](const DoubleArray& data, const Coordinates& c) { return data.Clip(c.left, c.right); });
  rows.push_back(std::move(clip));

  BatchOperation tilt =
      Row1D(kCmdData1DRemoveLinearTilt, "Remove Linear Tilt", "Removed-Tilt", "Tilt");
  tilt.askParameters = AskCoordinates("File Pool: Remove Linear Tilt", true, false, true);
  tilt.kernel = WithCoordinates([](const DoubleArray& data, const Coordinates& c) {
    return data.RemoveLinearTilt(c.left, c.right);
  });
  rows.push_back(std::move(tilt));

  BatchOperation fitted = Row1D(kCmdData1DRemoveFittedLinearTilt, "Remove Fitted Linear Tilt",
                                "Removed-Fitted-Tilt", "FitTilt");
  fitted.askParameters = AskCoordinates("File Pool: Remove Linear Tilt", true, false, true);
  fitted.kernel = WithCoordinates(RemoveFittedTilt);
  rows.push_back(std::move(fitted));

  BatchOperation left = Row1D(kCmdData1DLeftSideOnly, "Left Side Only", "Left-Side-Only", "Left");
  left.askParameters = AskCoordinates("File Pool: Left Side Only", true, true, false);
  left.kernel = WithCoordinates([](const DoubleArray& data, const Coordinates& c) {
    return data.LeftSideOnly(c.left, c.centre);
  });
  rows.push_back(std::move(left));

  BatchOperation right =
      Row1D(kCmdData1DRightSideOnly, "Right Side Only", "Right-Side-Only", "Right");
  right.askParameters = AskCoordinates("File Pool: Right Side Only", false, true, true);
  right.kernel = WithCoordinates([](const DoubleArray& data, const Coordinates& c) {
    return data.RightSideOnly(c.centre, c.right);
  });
  rows.push_back(std::move(right));

  BatchOperation average =
      Row1D(kCmdData1DAverageLeftAndRight, "Average Left and Right", "Average-Left-Right", "Avg");
  average.askParameters = AskCoordinates("File Pool: Average Left and Right", true, true, true);
  average.kernel = WithCoordinates([](const DoubleArray& data, const Coordinates& c) {
    return data.AverageLeftAndRight(c.left, c.centre, c.right);
  });
  rows.push_back(std::move(average));

  // Mean and standard deviation of files of one length, shown, not written.
  BatchOperation mean = Row1D(kCmdData1DMeanValue, "Mean Value", "", "");
  mean.asksSaving = false;
  mean.writes = false;
  mean.check = [](BatchRun& run) {
    return EntriesOfTheFirstSize(run, "The 1D-Data do not have all the Same Size",
                                 "Filepool Error: Mean Value");
  };
  mean.askParameters = StartSums;
  mean.kernel = AddToSums;
  mean.finish = ShowMean;
  rows.push_back(std::move(mean));

  BatchOperation subtract =
      Row1D(kCmdData1DSubtractDistribution, "Subtract 1D-Data", "Subtract", "Sub");
  subtract.runTitle = "Subtract 1D Data Array";
  // A check item in the windows, where it arms a two-window subtraction;
  // the pool asks for a file instead and leaves it unchecked.
  subtract.prepare = [](BatchRun& run) {
    run.Host().CheckMenuItem(kCmdData1DSubtractDistribution, false);
  };
  subtract.check = ChooseSubtrahend;
  subtract.kernel = On1D(SubtractChosen);
  rows.push_back(std::move(subtract));

  BatchOperation graph = Row1D(kCmdMultiLineAdd1DDataFiles, "Add to Multiline Window", "", "");
  graph.kernel = AddCurve;
  graph.whole = ShowCurves;
  rows.push_back(std::move(graph));

  return rows;
}
