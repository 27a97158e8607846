// The Information menu of a data window: read-only statistics of its data,
// its mask and its selection. Nothing in the window changes; the reports go
// to a message box and the protocol, the point values to a read-only point
// list, the column and row sums to a new 1D window.
#include <wx/utils.h>

#include <cmath>
#include <optional>
#include <string>

#include "commands/CommandIds.h"
#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/MultiplePointDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"
#include "windows/ProjectionWindow.h"
#include "documents/InformationReports.h"

namespace {

bool ServesWindow(int id, WindowKind kind) {
  switch (id) {
    case kCmdInfoNumberOfMaskedPoints:
    case kCmdInfoExtremeValues:
      return kind == WindowKind::Image || IsData2DKind(kind);
    case kCmdInfoNumberOfResidues:
      return kind == WindowKind::PhaseMod2Pi;
    default:
      return IsValuesKind(kind);
  }
}

// The window's fields, mask and selected rectangle.
InformationSource SourceOf(const CommandOutcome& o) {
  const DataBitmapWindow& window = o.window;
  InformationSource source;
  if (window.Kind() == WindowKind::Image)
    source.image = &window.ImageData();
  else
    source.data = &window.Data();
  source.width = window.Width();
  source.height = window.Height();
  source.mask = window.CurrentMask();
  source.nyquist = window.Settings().nyquist;
  InformationArea& a = source.area;
  if (o.canvas && o.canvas->Selection().GetSelectedRectangle(&a.x1, &a.y1, &a.x2, &a.y2))
    a.present = a.x1 >= 0 && a.y1 >= 0 && a.x2 >= 0 && a.y2 >= 0;
  return source;
}

// The text in a box titled as given and, headed by the window's title, in
// the protocol.
void Report(const DataBitmapWindow& window, const std::string& text, const std::string& title,
            const char* heading) {
  const std::string caption = window.DisplayTitle();
  ShowMessage(window.DataFrame(), text.c_str(), title.c_str(), MessageWarning);
  ProtocolPrintf("\n\"%s\"  %s%s\n", caption.c_str(), heading, text.c_str());
}

}  // namespace

// --- The values at the selected points -------------------------------------------------

PointList SelectedPointsOf(DataBitmapCanvas& canvas) {
  const SelectionModel& selection = canvas.Selection();
  auto list = [](std::initializer_list<std::pair<int, int>> points) {
    PointList result(2, static_cast<int>(points.size()), false, 0);
    int i = 0;
    for (const auto& [x, y] : points) {
      if (!result.IsOk()) break;
      result[i][0] = x;
      result[i][1] = y;
      ++i;
    }
    return result;
  };
  int x1, y1, x2, y2;
  if (selection.HasSelectedRectangle()) {
    selection.GetSelectedRectangle(&x1, &y1, &x2, &y2);
    return list({{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}});
  }
  if (selection.HasSelectedLine()) {
    selection.GetSelectedLine(&x1, &y1, &x2, &y2);
    return list({{x1, y1}, {x2, y2}});
  }
  if (selection.HasCrosshairPoint()) {
    selection.GetCrosshairPoint(&x1, &y1);
    return list({{x1, y1}});
  }
  return canvas.GetSelectedPoints();
}

DoubleArray ValuesAtPoints(const DataBitmapWindow& window, const PointList& points) {
  if (!points.IsOk() || points.Height() == 0) return DoubleArray();
  const bool isImage = window.Kind() == WindowKind::Image;
  const BaseField& field = isImage ? static_cast<const BaseField&>(window.ImageData())
                                   : static_cast<const BaseField&>(window.Data());
  DoubleArray values(points.Height(), false);
  if (!values.IsOk()) return DoubleArray();
  for (int i = 0; i < points.Height(); ++i) {
    const int x = points[i][0];
    const int y = points[i][1];
    // Entered points lie inside (the dialog checks them); drawn ones too.
    if (!field.ContainsPoint(x, y)) return DoubleArray();
    values[i] = isImage ? window.ImageData()[y][x] : window.Data()[y][x];
  }
  // The point dialog takes a negative not-a-number as its first value to
  // mean "the values of the last call": an invalid value read here is shown
  // as the invalid value it is.
  if (std::isnan(values[0])) values[0] = InvalidValuePositive;
  return values;
}

namespace {

void ShowPointData(CommandOutcome& o, int) {
  if (!o.canvas) return;
  DataBitmapWindow& window = o.window;
  PointList points = SelectedPointsOf(*o.canvas);
  DoubleArray values = ValuesAtPoints(window, points);
  if (!values.IsOk()) return;
  MultiplePointSelectionDialog(window.DataFrame(), points, values,
                               window.Kind() == WindowKind::Image, false, 0, 0, window.Width() - 1,
                               window.Height() - 1);
}

// --- The column and row sums -----------------------------------------------------------

void OpenSums(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  const bool columns = id == kCmdInfoSumOfColumns;
  DoubleArray sums;
  if (window.Kind() == WindowKind::Image)
    sums = columns ? window.ImageData().SumOfColumns() : window.ImageData().SumOfRows();
  else
    sums = columns ? window.Data().SumOfColumns() : window.Data().SumOfRows();
  if (!sums.IsOk() || !sums.SetKind(Kind1DAbelIntegral)) return;
  o.openedWindow = new ProjectionWindow(sums, window.FileName(), nullptr);
}

void ReportMaskedPoints(CommandOutcome& o, int) {
  Report(o.window, MaskedPointsReport(SourceOf(o)), "Number of Masked Points",
         "Number of Masked Points");
}

void ReportResidues(CommandOutcome& o, int) {
  if (const std::optional<std::string> text = ResiduesReport(SourceOf(o)))
    Report(o.window, *text, "Number of Residues", "Number of Residues");
}

void ReportSumOrAverage(CommandOutcome& o, int id) {
  const bool average = id == kCmdInfoAverageValue;
  const std::string label = average ? "Average" : "Sum";
  Report(o.window, SumReport(SourceOf(o), average), label + " of Points", label.c_str());
}

void ReportExtremeValues(CommandOutcome& o, int) {
  const InformationSource source = SourceOf(o);
  wxBusyCursor busy;
  Report(o.window, ExtremeValuesReport(source), "Extreme Values", "Extreme Values");
}

// The report of a window that the command serves; nothing in any other.
template <DataCommandRun run>
void Served(CommandOutcome& o, int id) {
  if (ServesWindow(id, o.window.Kind())) run(o, id);
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdInfoDataAtPoints,         Served<ShowPointData>},
    {kCmdInfoSumOfColumns,         Served<OpenSums>},
    {kCmdInfoSumOfRows,            Served<OpenSums>},
    {kCmdInfoNumberOfMaskedPoints, Served<ReportMaskedPoints>},
    {kCmdInfoNumberOfResidues,     Served<ReportResidues>},
    {kCmdInfoSum,                  Served<ReportSumOrAverage>},
    {kCmdInfoAverageValue,         Served<ReportSumOrAverage>},
    {kCmdInfoExtremeValues,        Served<ReportExtremeValues>},
};
// clang-format on

}  // namespace

DataCommandRun InformationCommand(int id) { return FindRun(kCommands, id); }
