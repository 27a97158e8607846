/*
 * Implements the display-free 1D data commands, the zoom, kind and saving tables, and the status
 * texts that the 1D windows share. Every command that changes values goes through TakeResult: the
 * data are handed over as a result array, the operation runs on it, and PlaceResult then decides
 * from the result and its success where it goes. The zoom commands map onto stretch factors that
 * Rezoom1D applies to a working copy. Choose1DWriter and Data1DWriterExtensions read one static
 * table, each of whose rows is tagged with a bit mask of the windows it serves. The status texts
 * format indices and values, and any index outside the data reads as an invalid value.
 */
#include "documents/Data1DModel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "commands/CommandIds.h"
#include "data/DataFileIO.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "documents/StatusTexts.h"
#include "documents/Table1DModel.h"

namespace {

// Takes the result (a copy or the data itself) and runs the operation on it.
template <class Operation>
Data1DOutcome TakeResult(DoubleArray& data, bool newWindow, Operation operation) {
  Data1DOutcome outcome;
  outcome.result = data.ToResult(newWindow);
  // The result is kept even when the operation refuses, because PlaceResult puts it back into the
  // window whenever no new window was asked for.
  outcome.ok = operation(outcome.result);
  return outcome;
}

}  // namespace

// --- The shared 1D data commands ---------------------------------------------------------

Data1DOutcome AddConstant1D(DoubleArray& data, bool newWindow, double constant) {
  return TakeResult(data, newWindow, [&](DoubleArray& a) { return a.AddConstant(constant); });
}

Data1DOutcome MultiplyByConstant1D(DoubleArray& data, bool newWindow, double factor) {
  return TakeResult(data, newWindow, [&](DoubleArray& a) { return a.MultiplyByConstant(factor); });
}

Data1DOutcome SubstituteFixed1D(DoubleArray& data, bool newWindow, double forPlusInfinity,
                                double forMinusInfinity, double forNaN) {
  return TakeResult(data, newWindow, [&](DoubleArray& a) {
    a.SubstituteInvalidValues(forPlusInfinity, forMinusInfinity, forNaN);
    return true;
  });
}

Data1DOutcome Shift1D(DoubleArray& data, bool newWindow, int command) {
  // Any command other than the three shifts keeps this value, and it then reaches AddConstant
  // negated.
  double shift = InvalidValuePositive;
  switch (command) {
    case kCmdData1DShiftMinimumTo0:
      shift = data.GetMinimum();
      break;
    case kCmdData1DShiftMaximumTo0:
      shift = data.GetMaximum();
      break;
    case kCmdData1DShiftAverageTo0:
      // The middle of the range, not the mean of the values.
      shift = (data.GetMinimum() + data.GetMaximum()) * 0.5;
      break;
    default:
      break;
  }
  // Subtracting the chosen value moves it to 0. For example, with minimum -2 and maximum 6, the
  // average shift is 2 and the values span -4..4 afterwards.
  return TakeResult(data, newWindow, [&](DoubleArray& a) { return a.AddConstant(-shift); });
}

Data1DOutcome Mirror1D(DoubleArray& data, bool newWindow) {
  return TakeResult(data, newWindow, [](DoubleArray& a) { return a.Mirror(); });
}

Data1DOutcome SplineSubstitution1D(const DoubleArray& data) {
  Data1DOutcome outcome;
  // The length stays the data's own, so the samples stay at their positions, and ok keeps its
  // default of true.
  outcome.result = data.Rescale(data.Length(), false);
  return outcome;
}

Data1DOutcome Resample1D(const DoubleArray& data, const char* lengthText) {
  Data1DOutcome outcome;
  // "-50" gives 50 points. A text without a leading number or with 0 leaves the result empty, so
  // PlaceResult answers Nothing.
  const int n = std::abs(LeadingInteger(lengthText));
  if (n > 0) outcome.result = data.ResampleSpline(n);
  return outcome;
}

ResultPlacement PlaceResult(bool hasResult, bool ok, bool newWindow) {
  if (!hasResult) return ResultPlacement::Nothing;
  // A failed operation is dropped when it would open a new window. In place, the result always
  // returns, because the window's own data travel in it.
  if (newWindow) return ok ? ResultPlacement::NewWindow : ResultPlacement::Nothing;
  return ResultPlacement::InPlace;
}

DoubleArray PastedValues(const char* text) {
  bool number = false;
  if (text)
    ForEachValueToken(text, [&number](const char* token) {
      // Once a token holds a number, the short-circuit skips parsing the rest. A null text keeps
      // the flag false and gives an empty array.
      number = number || TextHoldsNumber(token);
    });
  return number ? DoubleArray(text) : DoubleArray();
}

std::string SumText(const char* caption, double sum) {
  std::string text = "\"";
  text += caption ? caption : "";
  // A null caption gives the empty quotes, for example "\"\"  Sum: 12.5".
  return text + FormatText("\"  Sum: %.10g", sum);
}

// --- Zoom -------------------------------------------------------------------------------------

int ZoomFactorOfCommand(int id) {
  switch (id) {
    case kCmdZoom1To1:
    case kCmdZoom2To1:
    case kCmdZoom3To1:
    case kCmdZoom4To1:
    case kCmdZoom5To1:
    case kCmdZoom6To1:
    case kCmdZoom8To1:
    case kCmdZoom10To1:
    case kCmdZoom12To1:
    case kCmdZoom16To1:
    case kCmdZoom20To1:
      // This relies on each listed id being kMenuZoom plus its factor, so kCmdZoom8To1 gives 8.
      // Unlisted factors such as 7 have no case and give 0.
      return id - kMenuZoom;
    default:
      return 0;
  }
}

bool Rezoom1D(DoubleArray& data, int fromZoom, int toZoom) {
  if (fromZoom < 1 || toZoom < 1 || data.IsEmpty()) return false;
  // Both stretches run on a copy, so a refusal in either step leaves the window's data untouched.
  DoubleArray work = data.Copy();
  // A negative factor undoes the old zoom. For example, going from 4:1 to 2:1 first shrinks by 4
  // and then stretches by 2, and a zoom of 1 skips its step.
  if (fromZoom > 1 && !work.StretchByFactor(-fromZoom)) return false;
  if (toZoom > 1 && !work.StretchByFactor(toZoom)) return false;
  data = std::move(work);
  return true;
}

std::string LineGraphTitlePrefix(int zoom) {
  if (zoom == 1) return "Line Graph:  ";
  return FormatText("Line Graph [%d:1]:  ", zoom);
}

// --- Kinds -------------------------------------------------------------------------------------

const ProfileKindInfo& ProfileKindOf(std::uint32_t kind) {
  static const ProfileKindInfo kProjection{"Projection:  ", ".pjn", {225, 240, 255}};
  static const ProfileKindInfo kIntegral{"Integral Abel:  ", ".abl", {250, 215, 205}};
  static const ProfileKindInfo kReconstruction{"Abel Reconstruction:  ", ".abr", {255, 195, 185}};
  static const ProfileKindInfo kOther{"Error:  ", "XXX", {255, 195, 185}};
  // The static locals give references that stay valid for the whole run, and kinds other than the
  // three share kOther.
  switch (kind) {
    case Kind1DProjection:
      return kProjection;
    case Kind1DAbelIntegral:
      return kIntegral;
    case Kind1DAbelReconstruction:
      return kReconstruction;
    default:
      return kOther;
  }
}

bool IsAbelKind(std::uint32_t kind) {
  return kind == Kind1DAbelIntegral || kind == Kind1DAbelReconstruction;
}

std::uint32_t KindOfChangeCommand(int id) {
  switch (id) {
    case kCmdType1DIntegralDataTomography:
      return Kind1DProjection;
    case kCmdType1DIntegralDataAbelTransform:
      return Kind1DAbelIntegral;
    case kCmdType1DAbelReconstruction:
      return Kind1DAbelReconstruction;
    default:
      return 0;
  }
}

bool KeepsExtensionOnKindChange(const char* fileName) {
  // The comparison is made in lower case, so "DATA.DAT" keeps its name too.
  const std::string extension = LowerExtension(fileName);
  return extension == "dat" || extension == "asc" || extension == "b1d";
}

// --- Saving -------------------------------------------------------------------------------------

namespace {

// The windows a writer row serves.
enum WindowSet : unsigned {
  // Each bit sits at the window's enumerator position: LineGraph is bit 0, Histogram bit 1 and
  // Projection bit 2.
  kLineGraph = 1u << static_cast<unsigned>(Data1DWindow::LineGraph),
  kHistogram = 1u << static_cast<unsigned>(Data1DWindow::Histogram),
  kProjection = 1u << static_cast<unsigned>(Data1DWindow::Projection),
  kEvery1DWindow = kLineGraph | kHistogram | kProjection,
};

struct Writer1DRow {
  unsigned windows;
  const char* extension;  // lower case, without the dot
  Data1DWriter writer;
};

// The histogram writes invalid values through its format in raw ASCII too,
// and does not list a tagged binary file among the recent files; only a
// projection writes the files of its kinds, and it writes no ".bin".
// clang-format off
const Writer1DRow kWriters1D[] = {
    {kEvery1DWindow,             "dat", {FileCode::Ascii,     true,  false, 2}},
    {kLineGraph | kProjection,   "asc", {FileCode::RawAscii,  true,  true,  1}},
    {kHistogram,                 "asc", {FileCode::RawAscii,  true,  false, 1}},
    {kEvery1DWindow,             "b1d", {FileCode::RawBinary, false, false, 1}},
    {kProjection,                "pjn", {FileCode::Binary,    false, false, 2}},
    {kProjection,                "abl", {FileCode::Binary,    false, false, 2}},
    {kProjection,                "abr", {FileCode::Binary,    false, false, 2}},
    {kLineGraph,                 "bin", {FileCode::Binary,    false, false, 2}},
    {kHistogram,                 "bin", {FileCode::Binary,    false, false, 1}},
};
// clang-format on

bool Serves(const Writer1DRow& row, Data1DWindow window) {
  return (row.windows & (1u << static_cast<unsigned>(window))) != 0;
}

}  // namespace

Data1DWriter Choose1DWriter(Data1DWindow window, const char* fileName) {
  const std::string extension = LowerExtension(fileName);
  // The first row that serves the window and matches the extension wins. The two "asc" and two
  // "bin" rows serve disjoint windows, so their order does not matter.
  for (const Writer1DRow& row : kWriters1D)
    if (Serves(row, window) && extension == row.extension) return row.writer;
  // The default writer has code 0, which means that this window writes no such file.
  return {};
}

std::vector<std::string> Data1DWriterExtensions(Data1DWindow window) {
  std::vector<std::string> extensions;
  for (const Writer1DRow& row : kWriters1D)
    if (Serves(row, window)) extensions.push_back(std::string(".") + row.extension);
  return extensions;
}

// --- Status texts ------------------------------------------------------------------------------

double ValueAt(const DoubleArray& data, int i) {
  // Both bounds and emptiness are checked before indexing, so any marker position is fine to pass.
  if (data.IsEmpty() || i < 0 || i >= data.Length()) return InvalidValuePositive;
  return data[i];
}

std::string LineGraphMarkerText(int marker, int zoom, double value) {
  // The stretched marker is divided back. For example, marker 13 at zoom 4 shows x = 3, and a zoom
  // of 0 or below is taken as 1.
  return FormatText("Data at x = %d:  ", marker / (zoom > 0 ? zoom : 1)) + ValueName(value, 6);
}

std::string GraphPointerText(int x, int y, double value) {
  return FormatText("(%d:%d)  ", x, y) + ValueName(value, 6);
}

std::string GraphSizeText(int samples) { return FormatText("%dx256", samples); }

std::string ProfileMarkerText(const DoubleArray& data, int left, int centre, int right) {
  return FormatText("(%d, %s)  (%d, %s)  (%d, %s)", left,
                    ValueName(ValueAt(data, left), 4).c_str(), centre,
                    ValueName(ValueAt(data, centre), 4).c_str(), right,
                    ValueName(ValueAt(data, right), 4).c_str());
}

std::string HistogramReadoutText(int bin, double value) {
  return FormatText("%d/", bin) + ValueName(value, 6);
}

// --- Rescale -----------------------------------------------------------------------------------

int RescaledLength(int n, double value, int method) {
  const double length = method == 0 ? std::floor(n * value + 0.5) : std::floor(value);
  // The negated test also rejects NaN, because every comparison with NaN is false. For example, n
  // = 100 with factor 1.5 gives floor(150.5) = 150, and width 99.9 under method 1 gives 99.
  if (!(length >= 1.0 && length <= kMaxArrayLength)) return 0;
  return static_cast<int>(length);
}
