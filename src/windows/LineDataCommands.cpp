// The values along a straight line through the picture of a data window,
// opened as 1D data: as a table, a line graph, a tomographic projection or
// Abel integral data. The values are the window's 2D data, its image data,
// or (pictures and step functions) the indices of its display picture.
#include <wx/utils.h>

#include "commands/CommandIds.h"
#include "data/DoubleArray.h"
#include "data/Services.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/Table1DWindow.h"

const BaseField& LineValuesOf(const DataBitmapWindow& window) {
  switch (window.Kind()) {
    case WindowKind::Image:
      return window.ImageData();
    case WindowKind::Picture:
    case WindowKind::StepFunction:
      return window.DisplayPicture();
    default:
      return window.Data();
  }
}

ChildWindow* LineDataWindow(int id, DoubleArray& values, const char* name) {
  switch (id) {
    case kCmdInfoLineData:
      return new DataWindow1D(values, name);
    case kCmdInfoLineGraph:
      return new LineInfoWindow(values, name);
    case kCmdTomoGetSingleProjection:
      return new ProjectionWindow(values, name, nullptr);
    default:
      values.SetKind(Kind1DAbelIntegral);
      return new ProjectionWindow(values, name, nullptr);
  }
}

namespace {

void LineData(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() == WindowKind::Frequency || !o.canvas) return;
  int x1, y1, x2, y2;
  // The line as drawn; none, or one of a single pixel: the user enters it.
  if (!o.canvas->GetLineOrAsk(&x1, &y1, &x2, &y2)) return;
  const BaseField& field = LineValuesOf(window);
  // Both ends must be pixels of the picture: nothing is read beyond it.
  if (!field.ContainsPoint(x1, y1) || !field.ContainsPoint(x2, y2)) {
    ShowMessage(window.DataFrame(), "Both Ends of the Line must Lie Within the Picture.",
                "Invalid Points", MessageError);
    return;
  }
  wxBusyCursor busy;
  DoubleArray values = field.GetLineData(x1, y1, x2, y2);
  if (!values.IsOk() || !values.SetKind(Kind1DProjection)) return;
  o.canvas->ToUserCoordinates(&x1, &y1);
  o.canvas->ToUserCoordinates(&x2, &y2);
  ProtocolPrintf("\n\"%s\"  Retrieving Data along Line (%d:%d)(%d:%d)",
                 window.DisplayTitle().c_str(), x1, y1, x2, y2);
  o.openedWindow = LineDataWindow(id, values, window.FileName());
}

// Each line-data command opens the values along the line in the window of
// its id.
const DataCommandRow kCommands[] = {
    {kCmdTomoGetSingleProjection, LineData},
    {kCmdAbelGetIntegralData, LineData},
    {kCmdInfoLineData, LineData},
    {kCmdInfoLineGraph, LineData},
};

}  // namespace

DataCommandRun LineDataCommand(int id) { return FindRun(kCommands, id); }
