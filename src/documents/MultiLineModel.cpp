#include "documents/MultiLineModel.h"

#include <algorithm>

#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "documents/GraphGeometry.h"
#include "documents/StatusTexts.h"

namespace {

// The margins of the scrollable graph around the plot's columns: 80 on the
// left and 82 on the right for a new graph, 80 and 80 once it has been
// rebuilt for its curves.
constexpr int kNewGraphMargins = kGraphMarginWidth;
constexpr int kRebuiltGraphMargins = 160;

}  // namespace

const std::array<CurveColour, kMaxCurves>& DefaultCurveColours() {
  static const std::array<CurveColour, kMaxCurves> colours = {{{0, 0, 0},
                                                               {255, 0, 0},
                                                               {0, 0, 255},
                                                               {0, 128, 0},
                                                               {255, 0, 128},
                                                               {128, 0, 255},
                                                               {128, 64, 0},
                                                               {0, 64, 64},
                                                               {128, 0, 128},
                                                               {100, 100, 0},
                                                               {0, 0, 128},
                                                               {128, 0, 0}}};
  return colours;
}

MultiLineModel::MultiLineModel()
    : colours_(DefaultCurveColours()),
      virtualWidth_(kEmptyGraphWidth + kNewGraphMargins),
      low_(InvalidValue),
      high_(InvalidValue) {
  curves_.reserve(kMaxCurves);
}

bool MultiLineModel::SetColour(int index, const CurveColour& colour) {
  if (index < 0 || index >= Count()) return false;
  colours_[static_cast<std::size_t>(index)] = colour;
  return true;
}

bool MultiLineModel::AddLine(DoubleArray& data, const char* name) {
  if (!data.IsOk() || IsFull()) return false;
  // The first curve alone sets the width.
  if (curves_.empty()) graphWidth_ = -1;
  graphWidth_ = std::max(graphWidth_, data.Length());
  virtualWidth_ = graphWidth_ + kRebuiltGraphMargins;
  // Invalid values never enter the range; a range without a valid value
  // takes the new curve's.
  low_ = MinimumOfValid(low_, data.GetMinimum());
  high_ = MaximumOfValid(high_, data.GetMaximum());
  Curve curve;
  curve.data = std::move(data);
  curve.name = name ? name : "";
  curves_.push_back(std::move(curve));
  MapCurves();
  return true;
}

bool MultiLineModel::RemoveLine(int index) {
  if (index < 0 || index >= Count()) return false;
  curves_.erase(curves_.begin() + index);
  // The colours after the removed one move down, so that every remaining
  // curve keeps its colour; the removed colour comes back as the last.
  std::rotate(colours_.begin() + index, colours_.begin() + index + 1, colours_.end());
  graphWidth_ = 0;
  low_ = high_ = InvalidValue;
  for (const Curve& curve : curves_) {
    graphWidth_ = std::max(graphWidth_, curve.data.Length());
    low_ = MinimumOfValid(low_, curve.data.GetMinimum());
    high_ = MaximumOfValid(high_, curve.data.GetMaximum());
  }
  if (curves_.empty()) graphWidth_ = kEmptyGraphWidth;
  virtualWidth_ = graphWidth_ + kRebuiltGraphMargins;
  MapCurves();
  return true;
}

void MultiLineModel::Clear() {
  curves_.clear();
  graphWidth_ = 0;
  low_ = high_ = InvalidValue;
}

void MultiLineModel::MapCurves() {
  for (Curve& curve : curves_) curve.levels = curve.data.ScaleToLevels(kGraphLevels, low_, high_);
}

double MultiLineModel::ValueAtRow(int y) const {
  if (!IsValidValue(low_) || !IsValidValue(high_) || low_ == high_) return y;
  const float value = static_cast<float>(255 - y) * static_cast<float>(high_ - low_) / 256.0f +
                      static_cast<float>(low_);
  // A range beyond single precision would read as infinite.
  if (IsValidValue(value)) return value;
  const double share = (255 - y) / 256.0;
  return low_ + share * high_ - share * low_;
}

// --- The legend ----------------------------------------------------------------------------

namespace {

// True when name is tail or ends with "/" tail.
bool EndsWithPathTail(const std::string& name, const std::string& tail) {
  if (name.size() < tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  return name.size() == tail.size() || name[name.size() - tail.size() - 1] == '/';
}

// The name relative to the folder when it lies inside it, else empty.
std::string InsideFolder(const std::string& name, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return std::string();
  const std::string prefix = folder == "/" ? folder : folder + "/";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::string();
  return name.substr(prefix.size());
}

}  // namespace

std::vector<std::string> MultiLineModel::LegendTexts(const std::string& workingFolder) const {
  // The shortest tail of whole path parts of a name that no other curve's
  // different name ends with; the whole name when none is.
  auto distinguishingTail = [this](const std::string& name) {
    for (std::size_t cut = name.find_last_of('/'); cut != std::string::npos && cut > 0;
         cut = name.find_last_of('/', cut - 1)) {
      const std::string tail = name.substr(cut + 1);
      if (tail.empty()) continue;
      const bool shared = std::any_of(curves_.begin(), curves_.end(), [&](const Curve& other) {
        return other.name != name && EndsWithPathTail(other.name, tail);
      });
      if (!shared) return tail;
    }
    return name;
  };
  std::vector<std::string> texts;
  for (const Curve& curve : curves_) {
    const std::string relative = InsideFolder(curve.name, workingFolder);
    texts.push_back(relative.empty() ? distinguishingTail(curve.name) : relative);
  }
  return texts;
}

// --- The legend's layout ------------------------------------------------------------------

int LegendAreaHeight(int lineHeight, int count) {
  return count >= 1 ? (lineHeight + 5) * (count + 1) + 20 : 0;
}

int LegendLineTop(int lineHeight, int index) { return 20 + index * (lineHeight + 5); }

int LegendAreaWidth(int widestLine) { return kLegendLeft + widestLine + 20; }

// --- The status line ---------------------------------------------------------------------------

std::string MultiLineMarkerText(int marker) { return FormatText("Line at x = %d", marker); }

std::string MultiLinePointerText(int x, int y, double value) {
  CNumericLocale locale;
  return FormatText("(%d:%d)  %.6g", x, y, value);
}

// --- The table file -------------------------------------------------------------------------

bool WriteCurveTable(FILE* file, const MultiLineModel& graph, const char* format, double fill,
                     char delimiter, const char* invalidText) {
  if (!file) return false;
  const int count = graph.Count();
  int rows = 0;
  for (int c = 0; c < count; ++c) rows = std::max(rows, graph.CurveAt(c).data.Length());
  const char* safe = SafeDoubleFormat(format);
  const bool substitute = invalidText && *invalidText;
  CNumericLocale locale;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < count; ++c) {
      const DoubleArray& data = graph.CurveAt(c).data;
      const double value = r < data.Length() ? data.Data()[r] : fill;
      if (substitute && !IsValidValue(value)) {
        if (std::fprintf(file, "%s%c", invalidText, delimiter) < 0) return false;
      } else if (std::fprintf(file, safe, value) < 0 || std::fputc(delimiter, file) == EOF) {
        return false;
      }
    }
    if (std::fputc('\n', file) == EOF) return false;
  }
  return true;
}
