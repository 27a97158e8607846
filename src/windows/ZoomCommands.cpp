// The commands of a zoom window. Every one works on the zoom's source:
// values are read from the source's data, masks go into the source's
// display picture and the zoom then shows the changed picture. Coordinates
// drawn or entered in the zoom are mapped to source pixels; the pen paints
// whole blocks, that is whole source pixels.
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/DoubleArray.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/PointDialogs.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/ZoomWindow.h"
#include "documents/MaskModel.h"

namespace {

// What one command works with.
struct ZoomCall {
  ZoomFrame& frame;
  ZoomWindow& zoom;
  ZoomCanvas& canvas;
  DataBitmapWindow& source;
  ZoomGeometry geometry;
  ChildWindow* opened = nullptr;
};

// The source tests of the commands.
enum class Sources { Any, ImagesAndData, Values, NonFrequencyData, StepFunction, NotFrequency };

bool Serves(Sources sources, WindowKind kind) {
  switch (sources) {
    case Sources::Any:
      return true;
    case Sources::ImagesAndData:
      return ServesWindow(MaskWindows::ImagesAndData, kind);
    case Sources::Values:
      return ServesWindow(MaskWindows::Values, kind);
    case Sources::NonFrequencyData:
      return ServesWindow(MaskWindows::NonFrequencyData, kind);
    case Sources::StepFunction:
      return kind == WindowKind::StepFunction;
    case Sources::NotFrequency:
      return kind != WindowKind::Frequency;
  }
  return false;
}

// --- The picture and the refresh -----------------------------------------------------------

void CopyToPicture(ZoomCall& c, int) {
  wxBusyCursor busy;
  auto* picture = new DataBitmapWindow(ByteField(), c.zoom.DisplayPicture().Copy(), nullptr,
                                       c.zoom.DisplayPalette());
  if (picture->IsOk()) {
    const NewString name = NewString::Copy(c.zoom.FileName());
    picture->SetFileName(name.CStr(), true);
  }
  c.opened = picture;
}

void Refresh(ZoomCall& c, int id) {
  wxBusyCursor busy;
  c.frame.BitmapFrame::OnMenuCommand(id);
  c.frame.refresh = true;
  c.frame.OnActivate(true);
  if (!IsMenuItemChecked(kCmdPrefZoomWindowAutoUpdate)) {
    c.frame.refresh = true;
    c.canvas.RefreshFromSource(true);
  }
}

// --- Line data ----------------------------------------------------------------------------

void LineData(ZoomCall& c, int id) {
  int x1, y1, x2, y2;
  if (!c.canvas.GetLineOrAsk(&x1, &y1, &x2, &y2)) return;
  c.geometry.ToSource(&x1, &y1);
  c.geometry.ToSource(&x2, &y2);
  const BaseField& field = LineValuesOf(c.source);
  if (!field.ContainsPoint(x1, y1) || !field.ContainsPoint(x2, y2)) return;
  wxBusyCursor busy;
  DoubleArray values = field.GetLineData(x1, y1, x2, y2);
  if (!values.IsOk() || !values.SetKind(Kind1DProjection)) return;
  c.opened = LineDataWindow(id, values, c.source.FileName());
}

// --- Scan and pen settings ------------------------------------------------------------------

void SetJumpValue(ZoomCall& c, int) {
  char current[40];
  if (PhaseJumpValue == kPi)
    std::snprintf(current, sizeof current, "pi");
  else
    std::snprintf(current, sizeof current, "%.16g", PhaseJumpValue);
  const NewString text =
      ThisGetTextFromUser(&c.frame, "Please Enter a New Jump Value for Phase Order Determination",
                          "Input Jump value", current, 1 | kValueDialogWithCancel);
  if (text.IsNull()) return;
  // A text that is no usable number has been reported; the old value stays.
  const double value = vAtod(text.CStr());
  if (IsValidValue(value) && !IsMinMaxMarker(value)) PhaseJumpValue = value;
}

void ChooseSubScan(ZoomCall& c, int id) {
  c.zoom.subScan2D = id == kCmdPhaseSubScan2DEnabled;
  CheckMenuItem(kCmdPhaseSubScan2DEnabled, c.zoom.subScan2D);
  CheckMenuItem(kCmdPhaseSubScanSpiralEnabled, !c.zoom.subScan2D);
  c.canvas.RefreshStatus();
}

void ChoosePenShape(ZoomCall& c, int id) {
  c.zoom.squarePen = id == kCmdMaskSquarePenEnabled;
  CheckMenuItem(kCmdMaskSquarePenEnabled, c.zoom.squarePen);
  CheckMenuItem(kCmdMaskCircularPenEnabled, !c.zoom.squarePen);
  c.canvas.RefreshStatus();
}

void ChoosePenWidth(ZoomCall& c, int) {
  const std::string title = c.zoom.DisplayTitle();
  const std::string start = std::to_string(ZoomPenWidth);
  const NewString text =
      ThisGetTextFromUser(&c.frame, "Please Enter a Pen Width for the Mask (Must be >0)",
                          title.c_str(), start.c_str(), 1 | kValueDialogWithCancel);
  if (text.IsNull()) return;
  // The leading whole number of the text; a pen wider than any picture
  // paints as the widest one.
  const long width = std::strtol(text.CStr(), nullptr, 10);
  if (width < 1) {
    ShowMessage(&c.frame, "Invalid Pen Width for the Mask Entered! Must be >0!", title.c_str(),
                MessageError);
    return;
  }
  ZoomPenWidth = width > kMaxMaskPenWidth ? kMaxMaskPenWidth : static_cast<int>(width);
  c.zoom.penWidth = ZoomPenWidth;
  c.canvas.RefreshStatus();
}

// --- The mask by area ------------------------------------------------------------------------

void RemoveOrInvert(ZoomCall& c, int id) {
  int x1, y1, x2, y2;
  if (!c.zoom.GetMaskArea(&x1, &y1, &x2, &y2)) return;
  wxBusyCursor busy;
  ByteArray bits = c.source.CurrentMask();
  const int width = c.source.Width();
  const bool done = id == kCmdMaskRemoveMask ? bits.ClearRect(x1, y1, x2, y2, width)
                                             : bits.InvertRect(x1, y1, x2, y2, width);
  if (done) c.zoom.ApplyMaskToSource(bits, true, x1, y1, x2, y2);
}

void MaskByValue(ZoomCall& c, int id) {
  int x1, y1, x2, y2;
  if (!c.zoom.GetMaskArea(&x1, &y1, &x2, &y2)) return;
  // As in the data window (Mask Invalid Values asks which non-finite
  // values); the bits are added to the source's mask.
  ByteArray bits;
  if (ValueMaskBits(&c.frame, c.source, id, x1, y1, x2, y2, &bits))
    c.zoom.ApplyMaskToSource(bits, false, x1, y1, x2, y2);
}

// --- Shapes -----------------------------------------------------------------------------------

// The pen at the first zoom pixel of a source pixel's block.
void PenAtSourcePixel(ZoomCall& c, int x, int y) {
  c.geometry.FromSource(&x, &y);
  c.canvas.PaintPen(x, y);
}

void MaskLine(ZoomCall& c, int) {
  int x1, y1, x2, y2;
  if (!c.canvas.GetLineOrAsk(&x1, &y1, &x2, &y2)) return;
  wxBusyCursor busy;
  c.geometry.ToSource(&x1, &y1);
  c.geometry.ToSource(&x2, &y2);
  // The line followed pixel by pixel in the source.
  const txVector<point> line = BresenhamLine(x1, y1, x2, y2);
  for (int i = 0; i < line.count; ++i) PenAtSourcePixel(c, line.data[i].x, line.data[i].y);
}

void MaskSelectedPoints(ZoomCall& c, int) {
  const PointList points = c.canvas.GetSelectedPoints();
  if (!points.IsOk() || points.Height() == 0) return;
  wxBusyCursor busy;
  for (int i = 0; i < points.Height(); ++i) {
    int x = points[i][0], y = points[i][1];
    c.geometry.ToSource(&x, &y);
    PenAtSourcePixel(c, x, y);
  }
}

void MaskArea(ZoomCall& c, int id) {
  int x1, y1, x2, y2;
  if (!c.canvas.GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  // The far corner lies on the first pixel after the enclosed blocks.
  const int f = c.geometry.factor;
  const int w = x2 - x1 - f, h = y2 - y1 - f;
  if (id == kCmdMaskInsideArea) {
    c.canvas.MaskSquare(x1, y1, w, h);
    return;
  }
  const int W = c.zoom.Width(), H = c.zoom.Height();
  if (y1 > 0) c.canvas.MaskSquare(0, 0, W - 1, y1 - f);
  if (x1 > 0) c.canvas.MaskSquare(0, y1, x1 - f, h);
  if (W - 1 > x2) c.canvas.MaskSquare(x2 + 1, y1, W - 1 - f - x2, h);
  if (H - 1 > y2) c.canvas.MaskSquare(0, y2 + 1, W - 1 - f, H - 1 - f - y2);
}

void MaskPolygon(ZoomCall& c, int) {
  // Only a drawn polygon: no dialog.
  const PointList points = c.canvas.Selection().GetPointList();
  if (points.IsOk() && points.Height() > 0) c.canvas.MaskPolygon(points);
}

void MaskCircle(ZoomCall& c, int) {
  // The crosshair history holds source pixels: they are shown, entered and
  // checked as the source's own coordinates.
  int p[6];
  c.canvas.GetCrosshairHistoryPoints(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
  DataBitmapCanvas* sourceCanvas = c.source.DataCanvas();
  if (!sourceCanvas) return;
  const bool centred = c.source.Kind() == WindowKind::Frequency;
  int xmax = c.source.Width() - 1;
  int ymax = c.source.Height() - 1;
  if (centred) {
    for (int i = 0; i < 6; i += 2)
      if (p[i] >= 0) sourceCanvas->ToUserCoordinates(&p[i], &p[i + 1]);
    xmax = c.source.Width() / 2;
    ymax = c.source.Height() / 2;
  }
  if (!ThreePointSelectionDialog(&c.frame, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], xmax, ymax,
                                 centred))
    return;
  if (centred)
    for (int i = 0; i < 6; i += 2) sourceCanvas->FromUserCoordinates(&p[i], &p[i + 1]);
  c.canvas.MaskCircleThroughPoints(p[0], p[1], p[2], p[3], p[4], p[5]);
}

// --- The table --------------------------------------------------------------------------------

using ZoomRun = void (*)(ZoomCall& c, int id);

// A command of the zoom: the sources it works on beside the function that
// runs it (on any other source it does nothing, and the zoom does not
// enable it there).
struct ZoomRow {
  int id;
  Sources sources;
  ZoomRun run;
};

// The zoom's own commands; the rest are the picture window's.
// clang-format off
const ZoomRow kZoomCommands[] = {
    {kCmdFileConvertCopyToPicture,             Sources::Any,              CopyToPicture},
    {kCmdViewRefresh,                          Sources::Any,              Refresh},
    {kCmdTomoGetSingleProjection,              Sources::NotFrequency,     LineData},
    {kCmdAbelGetIntegralData,                  Sources::NotFrequency,     LineData},
    {kCmdInfoLineData,                         Sources::NotFrequency,     LineData},
    {kCmdInfoLineGraph,                        Sources::NotFrequency,     LineData},
    {kCmdPhaseSetPhaseJumpValueForScanMethods, Sources::StepFunction,     SetJumpValue},
    {kCmdPhaseSubScan2DEnabled,                Sources::Any,              ChooseSubScan},
    {kCmdPhaseSubScanSpiralEnabled,            Sources::Any,              ChooseSubScan},
    {kCmdMaskRemoveMask,                       Sources::ImagesAndData,    RemoveOrInvert},
    {kCmdMaskInvertMask,                       Sources::ImagesAndData,    RemoveOrInvert},
    {kCmdMaskSquarePenEnabled,                 Sources::Any,              ChoosePenShape},
    {kCmdMaskCircularPenEnabled,               Sources::Any,              ChoosePenShape},
    {kCmdMaskPenWidth,                         Sources::ImagesAndData,    ChoosePenWidth},
    {kCmdMaskLine,                             Sources::ImagesAndData,    MaskLine},
    {kCmdMaskSelectedPoints,                   Sources::ImagesAndData,    MaskSelectedPoints},
    {kCmdMaskOutsideArea,                      Sources::ImagesAndData,    MaskArea},
    {kCmdMaskInsideArea,                       Sources::ImagesAndData,    MaskArea},
    {kCmdMaskPolygon,                          Sources::ImagesAndData,    MaskPolygon},
    {kCmdMaskCircle,                           Sources::ImagesAndData,    MaskCircle},
    {kCmdMaskMinimalValues,                    Sources::Values,           MaskByValue},
    {kCmdMaskMaximalValues,                    Sources::Values,           MaskByValue},
    {kCmdMaskInvalidValues,                    Sources::NonFrequencyData, MaskByValue},
    {kCmdMaskInterval,                         Sources::Values,           MaskByValue},
};
// clang-format on

}  // namespace

void ZoomFrame::OnMenuCommand(int id) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  // A zoom waiting to close does nothing at all.
  if (!source) return;
  const ZoomRow* row = FindRow(kZoomCommands, id);
  if (!row) {
    BitmapFrame::OnMenuCommand(id);
    return;
  }
  ZoomCanvas* canvas = zoom->ZoomCanvasOf();
  if (!canvas || !Serves(row->sources, source->Kind())) return;
  ZoomCall call{*this, *zoom, *canvas, *source, zoom->Geometry()};
  row->run(call, id);
  if (ChildWindow* opened = call.opened) {
    if (opened->IsOk())
      opened->Show(true);
    else
      delete opened;
  }
}

bool ZoomFrame::HandlesCommand(int id) const {
  const ZoomWindow* zoom = ZoomOwner();
  const DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return false;
  const ZoomRow* row = FindRow(kZoomCommands, id);
  if (!row) return BitmapFrame::HandlesCommand(id);
  return zoom->ZoomCanvasOf() != nullptr && Serves(row->sources, source->Kind());
}
