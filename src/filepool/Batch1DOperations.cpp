// The batch operations on 1D data (projections and Abel data). Every row
// refuses a pool that holds an image, 2D data or a tomographic input, needs
// 1D data, offers every format but the image type, and writes the result in
// the input's kind with the 1D number format. Each runs the 1D command of
// the data windows on every file; the parameters are asked once per run.
#include <any>
#include <optional>
#include <string>

#include "app/commands/CommandTable.h"
#include "data/Numbers.h"
#include "dialogs/model/Data1DDialogs.h"
#include "dialogs/model/FormSeam.h"
#include "filepool/BatchOperations.h"
#include "windows/model/Data1DModel.h"

namespace {

constexpr FileTypeCode kRefuse1D = FileCode::Image | FileCode::Data2D | FileCode::TomoInput;
constexpr unsigned kOffer1D = OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary;

BatchOperation Row1D(int id, const char* title, const char* stem, const char* token) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.stem = stem;
  row.refused = kRefuse1D;
  row.needed = FileCode::Data1D;
  row.offer = kOffer1D;
  row.token = token;
  row.family = PoolFamily::Batch1D;
  return row;
}

// A kernel on the loaded array; change answers the array to write (empty:
// the file is reported as invalid).
template <class Change>
auto On1D(Change change) {
  return [change](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    if (auto* data = std::get_if<DoubleArray>(&loaded)) return change(run, *data);
    return BatchData();
  };
}

// --- Constants ------------------------------------------------------------------------------

// The texts last accepted for the constant of Add Constant and of Multiply
// With Constant, the next default of each.
std::string& LastConstantText(int id) {
  static std::string add = "0";
  static std::string multiply = "1";
  return id == 2310 ? add : multiply;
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

DoubleArray Substitute(BatchRun& run, DoubleArray& data) {
  const Substitution s = std::any_cast<Substitution>(run.parameters);
  if (s.mode == 1)
    return SubstituteFixed1D(data, false, s.plusInfinity, s.minusInfinity, s.nan).result;
  // The spline through the valid values fills the invalid places.
  return SplineSubstitution1D(data).result;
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

}  // namespace

std::vector<BatchOperation> Batch1DOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation add = Row1D(2310, "Add Constant", "1D-Add-Constant", "Add");
  add.askParameters = AskConstant(2310, "Please Enter Constant to Add to all Files",
                                  "Filepool Input: Add Constant");
  add.kernel = On1D([](BatchRun& run, DoubleArray& data) {
    return AddConstant1D(data, false, std::any_cast<double>(run.parameters)).result;
  });
  rows.push_back(std::move(add));

  BatchOperation multiply =
      Row1D(2320, "Multiply With Constant", "1D-Multiplied-Constant", "Mul");
  multiply.askParameters = AskConstant(2320, "Please Enter Constant to Multiply with all Files",
                                       "Filepool Input: Multiply Constant");
  multiply.kernel = On1D([](BatchRun& run, DoubleArray& data) {
    return MultiplyByConstant1D(data, false, std::any_cast<double>(run.parameters)).result;
  });
  rows.push_back(std::move(multiply));

  BatchOperation substitute =
      Row1D(2330, "Substitute Invalid Values", "1D-Data-Substituted", "Subst");
  substitute.askParameters = AskSubstitution;
  substitute.kernel = On1D(Substitute);
  rows.push_back(std::move(substitute));

  // Each file's own minimum, maximum or middle of its range goes to 0.
  const struct {
    int id;
    const char* title;
    const char* stem;
    const char* token;
  } shifts[] = {
      {2341, "Shift Minimum to Zero", "1D-Data-Minimum-Zero", "Min0"},
      {2342, "Shift Maximum to Zero", "1D-Data-Maximum-Zero", "Max0"},
      {2343, "Shift Average to Zero", "1D-Data-Average-Zero", "Avg0"},
  };
  for (const auto& s : shifts) {
    BatchOperation shift = Row1D(s.id, s.title, s.stem, s.token);
    shift.kernel = On1D([id = s.id](BatchRun&, DoubleArray& data) {
      return Shift1D(data, false, id).result;
    });
    rows.push_back(std::move(shift));
  }

  BatchOperation mirror = Row1D(2350, "Mirror", "1D-Mirror", "Mirror");
  mirror.kernel = On1D([](BatchRun&, DoubleArray& data) { return Mirror1D(data, false).result; });
  rows.push_back(std::move(mirror));

  BatchOperation rescale = Row1D(2365, "Rescale", "1D-Rescaled", "Scale");
  rescale.askParameters = AskScaling;
  rescale.kernel = On1D(Rescale);
  rows.push_back(std::move(rescale));

  return rows;
}
