/*
 * Shows an enlarged rectangle of a source data window's display picture, each source pixel a
 * factor by factor block. ZoomWindow keeps the source, the rectangle's offset and the factor, and
 * Geometry packs these with the zoom's size so that zoom pixels and source pixels can be mapped
 * both ways. Masks, polygons, circles and step-function scans made in the zoom are applied to the
 * source's canvas or display picture. RefreshFromSource then copies the enlarged source area back,
 * but only while the frame's refresh flag is set. ScheduleClose makes the zoom forget its source,
 * and Source() returns null once the frame is closing, so every method that fetches the source
 * first then does nothing.
 */
#include "windows/ZoomWindow.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "wxkit/Shell.h"
#include "wxkit/OwnedFrame.h"
#include "wxkit/SharedObjects.h"
#include "commands/CommandIds.h"
#include "commands/MenuModel.h"
#include "data/Services.h"
#include "wxkit/OrderPickerDialog.h"
#include "forms/OrderPicker.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapWindow.h"
#include "documents/DataCanvasModel.h"

// Pen width in source pixels shared by all zooms; ChoosePenWidth sets it, and each zoom copies it
// at creation and on every activation.
int ZoomPenWidth = 1;

namespace {

// The source's rectangle (x, y, w, h) of its display picture, every pixel a
// factor x factor block; empty when it does not lie inside.
ByteField EnlargedPart(const ByteField& display, int x, int y, int w, int h, int factor) {
  // A clip that fails or a failed enlargement gives an empty field; e.g. a 10 by 5 rectangle at
  // factor 4 becomes 40 by 20 zoom pixels.
  ByteField part = display.Clip(x, y, w, h);
  if (!part.IsOk() || !part.Resize(factor, factor, false)) return ByteField();
  return part;
}

}  // namespace

// --- The window --------------------------------------------------------------------------

ZoomWindow::ZoomWindow(DataBitmapWindow* source, ByteField&& picture, int x, int y, int factor,
                       const Palette& palette)
    : BitmapWindow(std::move(picture), palette, source),
      source_(source),
      offsetX_(x),
      offsetY_(y),
      factor_(factor < 1 ? 1 : factor) {
  // A failed base construction leaves the window without view, settings or title.
  if (!IsOk()) return;
  // The sub-scan choice starts as the source's and is then kept per zoom.
  subScan2D = source->Settings().subScan2D;
  penWidth = ZoomPenWidth;
  CreateView();
  // Runs after CreateView, so Canvas() exists and the title prefix is given in the source's user
  // coordinates.
  SetFileName(source->FileName(), false);
  SetNamed(true);
  SetSaved(true);
}

DataBitmapWindow* ZoomWindow::Source() const {
  // A zoom that is closing no longer acts on its source.
  if (Frame() && Frame()->IsClosing()) return nullptr;
  return source_;
}

ZoomGeometry ZoomWindow::Geometry() const {
  ZoomGeometry g;
  g.factor = factor_;
  g.offsetX = offsetX_;
  g.offsetY = offsetY_;
  g.width = Width();
  g.height = Height();
  return g;
}

// These casts hold because NewFrame and NewCanvas create only ZoomFrame and ZoomCanvas.
ZoomFrame* ZoomWindow::ZoomFrameOf() const { return static_cast<ZoomFrame*>(PictureFrame()); }
ZoomCanvas* ZoomWindow::ZoomCanvasOf() const { return static_cast<ZoomCanvas*>(Canvas()); }

BitmapFrame* ZoomWindow::NewFrame() { return new ZoomFrame(this); }
BitmapCanvas* ZoomWindow::NewCanvas(BitmapFrame* frame) {
  return new ZoomCanvas(static_cast<ZoomFrame*>(frame), this);
}

void ZoomWindow::SetFileName(const char* name, bool replaceExtension) {
  const ZoomGeometry g = Geometry();
  int x1 = offsetX_, y1 = offsetY_;
  // The last source pixel the zoom covers; e.g. an offset (10, 20) with an area 8 by 6 gives (10,
  // 20) to (17, 25).
  int x2 = offsetX_ + g.AreaWidth() - 1, y2 = offsetY_ + g.AreaHeight() - 1;
  DataBitmapWindow* source = Source();
  if (Canvas() && source && source->Canvas()) {
    source->Canvas()->ToUserCoordinates(&x1, &y1);
    source->Canvas()->ToUserCoordinates(&x2, &y2);
  }
  prefix_ = ZoomTitlePrefix(factor_, x1, y1, x2, y2);
  SetTitlePrefix(prefix_.c_str());
  BitmapWindow::SetFileName(name, replaceExtension);
}

bool ZoomWindow::GetMaskArea(int* x1, int* y1, int* x2, int* y2) {
  // The flag is cleared while the area is asked for; ApplyMaskToSource sets it again once a mask
  // has gone in.
  if (ZoomFrame* frame = ZoomFrameOf()) frame->refresh = false;
  if (!BitmapWindow::GetMaskArea(x1, y1, x2, y2)) return false;
  // The rectangle becomes source pixels, ordered so that x1 <= x2 and y1 <= y2.
  Geometry().RectToSource(x1, y1, x2, y2);
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  return true;
}

void ZoomWindow::ApplyMaskToSource(const ByteArray& bits, bool rebuildDisplay, int x1, int y1,
                                   int x2, int y2) {
  DataBitmapWindow* source = Source();
  if (!source || !bits.IsOk()) return;
  ByteField picture;
  // Without a rebuild the bits are added over the current display picture. With one, the display
  // is first made anew from the image or data, so a mask cleared or inverted by RemoveOrInvert no
  // longer shows its old bits.
  if (!rebuildDisplay)
    picture = source->DisplayPicture().Copy();
  else if (source->Kind() == WindowKind::Image)
    picture = source->DisplayOfImage(source->ImageData());
  else
    picture = source->DisplayOfData(source->Data(), source->Settings().mapping);
  if (!picture.IsOk() || !picture.ApplyMask(bits, DisplayMasked)) return;
  source->DisplayPicture() = std::move(picture);
  source->RebuildBitmap(false);
  if (ZoomFrame* frame = ZoomFrameOf()) frame->refresh = true;
  const ZoomGeometry g = Geometry();
  // Only a change covering the zoom's whole source rectangle refreshes all of it; otherwise
  // RefreshFromSource may take just the selected rectangle.
  const bool whole = x1 == offsetX_ && y1 == offsetY_ && x2 == offsetX_ + g.AreaWidth() - 1 &&
                     y2 == offsetY_ + g.AreaHeight() - 1;
  if (ZoomCanvas* canvas = ZoomCanvasOf()) canvas->RefreshFromSource(whole);
}

// --- The frame ---------------------------------------------------------------------------

void ZoomFrame::ScheduleClose() {
  // The source is forgotten before the base close, so nothing done during closing reaches it.
  if (ZoomWindow* zoom = ZoomOwner()) zoom->ForgetSource();
  BitmapFrame::ScheduleClose();
}

void ZoomFrame::OnActivate(bool active) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  // A closing zoom skips even the base activation.
  if (!source) return;
  BitmapFrame::OnActivate(active);
  if (!active) return;
  if (ZoomCanvas* canvas = zoom->ZoomCanvasOf()) {
    // The title follows a source saved under a new name.
    const NewString name = NewString::Copy(source->FileName());
    zoom->SetFileName(name.CStr(), false);
    if (IsMenuItemChecked(kCmdPrefZoomWindowAutoUpdate)) canvas->RefreshFromSource(true);
    // The flag is flipped on each activation, so whether the next RefreshFromSource draws depends
    // on the activations since it was last set; Refresh and ShowSourceEdit set it true before
    // refreshing.
    refresh = !refresh;
  }
  // A width chosen in another zoom applies here from now on.
  zoom->penWidth = ZoomPenWidth;
  MenuSwitch* bar = ShellMenuBar();
  if (!bar) return;
  // On activation the square pen is checked and the circular one unchecked, whatever squarePen
  // holds.
  bar->Check(kCmdMaskSquarePenEnabled, true);
  bar->Check(kCmdMaskCircularPenEnabled, false);
  bar->Check(kCmdPhaseSubScan2DEnabled, zoom->subScan2D);
  bar->Check(kCmdPhaseSubScanSpiralEnabled, !zoom->subScan2D);
  // Whole groups are disabled first; the list below enables again only the commands the source's
  // kind serves.
  EnableMenuGroup(*bar, kCmdFileConvertCopyToPicture);
  DisableMenuGroup(*bar, kCmdEditClip);
  DisableMenuGroup(*bar, kCmdViewChangeColourPalette);
  DisableMenuGroup(*bar, kMenuMask);
  DisableMenuGroup(*bar, kMenuPhase);
  const WindowKind kind = source->Kind();
  std::vector<int> enabled;
  if (kind == WindowKind::StepFunction) {
    enabled = {kCmdPhaseSetPhaseJumpValueForScanMethods, kCmdPhaseSubScan2DEnabled,
               kCmdPhaseSubScanSpiralEnabled, kCmdInfoLineData, kCmdInfoLineGraph};
  } else if (kind == WindowKind::Picture) {
    enabled = {kCmdInfoLineData, kCmdInfoLineGraph};
  } else if (KeepsCrosshairHistory(kind)) {
    // A zoom of a Hooks image leaves the Mask and Phase menus disabled.
    if (kind == WindowKind::Image && source->HooksWindow()) return;
    enabled = {kCmdMaskRemoveMask, kCmdMaskSquarePenEnabled, kCmdMaskPenWidth,
               kCmdMaskLine,       kCmdMaskSelectedPoints,   kCmdMaskOutsideArea,
               kCmdMaskInsideArea, kCmdMaskPolygon,          kCmdMaskCircle,
               kCmdMaskInvertMask};
    if (IsNonFrequencyData2DKind(kind)) enabled.push_back(kCmdMaskInvalidValues);
    if (kind != WindowKind::Frequency)
      enabled.insert(enabled.end(), {kCmdMaskMinimalValues, kCmdMaskMaximalValues, kCmdMaskInterval,
                                     kCmdInfoLineData, kCmdInfoLineGraph,
                                     kCmdTomoGetSingleProjection, kCmdAbelGetIntegralData});
  }
  for (int id : enabled) EnableMenuGroup(*bar, id);
}

// --- The canvas ---------------------------------------------------------------------------

ZoomCanvas::ZoomCanvas(ZoomFrame* frame, ZoomWindow* owner) : BitmapCanvas(frame, owner) {
  // The value readout starts from the source's fields, since the zoom shows no values of its own.
  if (DataBitmapWindow* source = owner ? owner->Source() : nullptr)
    Readout() = InitialDataReadout(source->CanvasFields());
  UpdateModeText();
}

const wxCursor& ZoomCanvas::NormalCursor() const {
  return CrossCursor ? *CrossCursor : BitmapCanvas::NormalCursor();
}

// The zoom pixel goes first to the source pixel, then to the source's user coordinates;
// FromUserCoordinates undoes both in the reverse order.
void ZoomCanvas::ToUserCoordinates(int* x, int* y) const {
  const ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  zoom->Geometry().ToSource(x, y);
  if (source->Canvas()) source->Canvas()->ToUserCoordinates(x, y);
}

void ZoomCanvas::FromUserCoordinates(int* x, int* y) const {
  const ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  if (source->Canvas()) source->Canvas()->FromUserCoordinates(x, y);
  zoom->Geometry().FromSource(x, y);
}

void ZoomCanvas::RectToUserCoordinates(int* x1, int* y1, int* x2, int* y2) const {
  const ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  zoom->Geometry().RectToSource(x1, y1, x2, y2);
  if (BitmapCanvas* canvas = source->Canvas()) {
    canvas->ToUserCoordinates(x1, y1);
    canvas->ToUserCoordinates(x2, y2);
  }
}

// History points are already source pixels (see the crosshair push in HandleMouseEvent), so only
// the source's conversion applies.
void ZoomCanvas::HistoryToUserCoordinates(int* x, int* y) const {
  const ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (source && source->Canvas()) source->Canvas()->ToUserCoordinates(x, y);
}

// --- Masking through the zoom ------------------------------------------------------------

void ZoomCanvas::MaskSquare(int x, int y, int width, int height) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  const ZoomGeometry g = zoom->Geometry();
  // The span is widened to whole blocks; an empty span masks nothing.
  const PixelSpan blocks = g.MaskBlocks(x, y, width, height);
  if (blocks.w <= 0 || blocks.h <= 0) return;
  PixelSpan changed;
  // The zoom's own picture is masked at once for display, and the source's canvas masks the same
  // source pixels; SpanToSource gives inclusive corners, hence the + 1.
  if (::MaskSquare(zoom->DisplayPicture(), blocks.x, blocks.y, blocks.w, blocks.h, &changed))
    zoom->UpdateBitmapRect(changed.x, changed.y, changed.w, changed.h);
  int sx1, sy1, sx2, sy2;
  g.SpanToSource(blocks, &sx1, &sy1, &sx2, &sy2);
  if (DataBitmapCanvas* canvas = source->DataCanvas())
    canvas->MaskSquare(sx1, sy1, sx2 - sx1 + 1, sy2 - sy1 + 1);
}

void ZoomCanvas::PaintPen(int x, int y) {
  const ZoomWindow* zoom = ZoomOwner();
  if (!zoom) return;
  // Square, whole source pixels: the pen of p source pixels is
  // (p - 1) * f + 1 zoom pixels wide, centred on the pixel.
  const int size = zoom->Geometry().PenSize(std::clamp(zoom->penWidth, 1, kMaxMaskPenWidth));
  // E.g. a pen of 3 source pixels at factor 4 is 9 zoom pixels wide and starts 4 left of and 4
  // above the pointer.
  MaskSquare(x - size / 2, y - size / 2, size, size);
}

void ZoomCanvas::MaskPolygon(const PointList& points) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source || !points.IsOk()) return;
  const ZoomGeometry g = zoom->Geometry();
  // A copy of the same size, so the points handed in stay as zoom pixels.
  PointList inSource = points.Copy();
  if (!inSource.IsOk()) return;
  for (int i = 0; i < points.Height(); ++i) {
    // Each point snaps to the corner of its block before it is mapped, so the polygon follows
    // whole source pixels.
    int x = g.BlockCorner(points[i][0]);
    int y = g.BlockCorner(points[i][1]);
    g.ToSource(&x, &y);
    inSource[i][0] = x;
    inSource[i][1] = y;
  }
  if (DataBitmapCanvas* canvas = source->DataCanvas()) canvas->MaskPolygon(inSource);
  ShowSourceEdit();
}

void ZoomCanvas::MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  // The points are source pixels: the source masks the disc and writes its
  // protocol line, the zoom shows the result.
  if (DataBitmapCanvas* canvas = source->DataCanvas())
    canvas->MaskCircleThroughPoints(x1, y1, x2, y2, x3, y3);
  ShowSourceEdit();
}

void ZoomCanvas::ShowSourceEdit() {
  // An edit made through the zoom is always shown in it, whatever the
  // activations left the refresh flag at.
  if (ZoomFrame* frame = ZoomOwner() ? ZoomOwner()->ZoomFrameOf() : nullptr) frame->refresh = true;
  RefreshFromSource(true);
}

void ZoomCanvas::RefreshFromSource(bool whole) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  ZoomFrame* frame = zoom ? zoom->ZoomFrameOf() : nullptr;
  // Nothing is redrawn while the refresh flag is cleared.
  if (!source || !frame || !frame->refresh) return;
  const ZoomGeometry g = zoom->Geometry();
  ByteField picture;
  if (!whole && Selection().HasSelectedRectangle()) {
    int x1, y1, x2, y2;
    Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2);
    // The zoom position of the selection is taken before the rectangle is turned into source
    // pixels.
    const int zx = std::min(x1, x2), zy = std::min(y1, y2);
    g.RectToSource(&x1, &y1, &x2, &y2);
    const ByteField part =
        EnlargedPart(source->DisplayPicture(), std::min(x1, x2), std::min(y1, y2),
                     std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, g.factor);
    // The part goes into a copy; on failure the zoom's picture is left unchanged.
    picture = zoom->DisplayPicture().Copy();
    if (!part.IsOk() || !picture.IsOk() ||
        !picture.InsertArea(part, zx, zy, 0, 0, part.Width(), part.Height()))
      return;
  } else {
    picture = EnlargedPart(source->DisplayPicture(), g.offsetX, g.offsetY, g.AreaWidth(),
                           g.AreaHeight(), g.factor);
  }
  // A rectangle no longer inside the source (clipped or resized in place):
  // the zoom stays as it was.
  if (!picture.IsOk() || picture.Width() != zoom->Width() || picture.Height() != zoom->Height())
    return;
  // The palette follows the source's, so a palette change there shows here too.
  zoom->DisplayPalette() = source->DisplayPalette();
  zoom->DisplayPicture() = std::move(picture);
  zoom->RebuildBitmap(false);
}

// --- Status ------------------------------------------------------------------------------

void ZoomCanvas::UpdateModeText() {
  const ZoomWindow* zoom = ZoomOwner();
  const DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source) return;
  MaskPen pen;
  pen.square = zoom->squarePen;
  pen.width = zoom->penWidth;
  Readout().modeText = DataCanvasModeText(source->Kind(), Selection().Mode(), pen,
                                          source->HooksWindow() != nullptr, zoom->subScan2D);
}

void ZoomCanvas::ReadSourceValues(const PixelPoint* pointer) {
  const ZoomWindow* zoom = ZoomOwner();
  const DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source || zoom->Width() <= 0 || zoom->Height() <= 0) return;
  UpdateModeText();
  const ZoomGeometry g = zoom->Geometry();
  PixelPoint at;
  if (pointer) {
    at = *pointer;
    // The pointer and the far corner of the selection are read as source pixels.
    g.ToSource(&at.x, &at.y);
  }
  const SelectionCorners& current = Selection().Current();
  PixelPoint selection{current.x2, current.y2};
  g.ToSource(&selection.x, &selection.y);
  UpdateDataReadout(Readout(), source->CanvasFields(), pointer ? &at : nullptr, selection);
}

void ZoomCanvas::UpdateReadout(PixelPoint pointer) { ReadSourceValues(&pointer); }

void ZoomCanvas::RefreshStatus() {
  ReadSourceValues(nullptr);
  UpdateStatusLine(std::nullopt);
}

// --- Mouse ----------------------------------------------------------------------------------

bool ZoomCanvas::ScanFromClickedPixel(PixelPoint pixel) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom->Source();
  const ByteArray mask = source->CurrentMask();
  // Without a mask nothing is scanned; true lets the press go on to the base handler.
  if (!mask.IsOk()) return true;
  // No dialog opens while this canvas holds the mouse.
  ReleasePressCapture();
  int x1, y1, x2, y2;
  if (!GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return true;
  const ZoomGeometry g = zoom->Geometry();
  const int zx = x1, zy = y1;
  g.RectToSource(&x1, &y1, &x2, &y2);
  int sx = pixel.x, sy = pixel.y;
  g.ToSource(&sx, &sy);
  ByteField& orders = source->ImageData();
  if (!orders.ContainsPoint(sx, sy)) return true;
  // The order the picker offers first comes from the clicked source pixel of the step function's
  // image data.
  const int start = PickerStartOrder(orders[sy][sx]);
  const int order = UODDialog(zoom->ZoomFrameOf(), start, &source->DisplayPalette());
  const wxPoint at = CalcScrolledPosition(wxPoint(pixel.x, pixel.y));
  // After the dialog the pointer is put back on the clicked pixel.
  WarpPointer(at.x, at.y);
  // Only a cancelled picker returns false, which makes HandleMouseEvent drop the event.
  if (order < 0) return false;
  ScanStepFunction(*source, mask, PixelPoint{sx, sy}, x1, y1, x2, y2, order, zoom->subScan2D,
                   zoom->ZoomFrameOf(), zoom->DisplayTitle().c_str());
  // The zoom takes the part that changed.
  const ByteField part = EnlargedPart(source->DisplayPicture(), std::min(x1, x2), std::min(y1, y2),
                                      std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, g.factor);
  // The scanned rectangle, enlarged, goes straight into the zoom's picture at the rectangle's zoom
  // corner.
  if (part.IsOk() && zoom->DisplayPicture().InsertArea(part, zx, zy, 0, 0, part.Width(), part.Height()))
    zoom->RebuildBitmap(false);
  return true;
}

void ZoomCanvas::HandleMouseEvent(wxMouseEvent& event) {
  ZoomWindow* zoom = ZoomOwner();
  DataBitmapWindow* source = zoom ? zoom->Source() : nullptr;
  if (!source || zoom->Width() <= 0 || zoom->Height() <= 0) {
    // Dropped; a press held from before lets the mouse go.
    ReleasePressCapture();
    return;
  }
  const ZoomGeometry g = zoom->Geometry();
  wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  const PixelPoint pixel = Selection().ClampToPicture(at.x, at.y);
  // A zoom of a Hooks image only shows values.
  if (source->HooksWindow()) {
    ReleasePressCapture();
    UpdateReadout(pixel);
    UpdateStatusLine(pixel);
    return;
  }
  // Rectangles and polygon points lie on block corners.
  const DrawMode mode = event.LeftDown() ? ProgramDrawMode() : Selection().Mode();
  if (mode == DrawMode::Rectangle || mode == DrawMode::Polygon) {
    // Positions snap to block corners only on the picture or up to three pixels outside it.
    if (at.x >= -3 && at.x <= g.width + 2) at.x = g.BlockCorner(at.x);
    if (at.y >= -3 && at.y <= g.height + 2) at.y = g.BlockCorner(at.y);
    const wxPoint snapped = CalcScrolledPosition(at);
    // The event is rewritten so that the base handler sees the snapped position.
    event.SetX(snapped.x);
    event.SetY(snapped.y);
  }
  const bool rightEvent =
      event.RightDown() || event.RightUp() || event.RightDClick() || event.RightIsDown();
  const bool active = ActiveChildFrame() == static_cast<OwnedFrame*>(zoom->ZoomFrameOf());
  const SelectionModel& selection = Selection();
  // A crosshair drag ending on a left release stores the source pixel in the history and writes
  // the last three points to the protocol.
  if (event.LeftUp() && selection.Dragging() && selection.Mode() == DrawMode::Crosshair &&
      Readout().hasHistory && KeepsCrosshairHistory(source->Kind())) {
    int sx = pixel.x, sy = pixel.y;
    g.ToSource(&sx, &sy);
    Readout().PushHistory(CrosshairMark{sx, sy, MaxMarker});
    const auto& h = Readout().history;
    ProtocolPrintf("\n (%d,%d), (%d,%d), (%d,%d)", h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y);
  } else if (rightEvent && active) {
    const WindowKind kind = source->Kind();
    // A right press on a step function starts a scan; a cancelled order picker ends handling here.
    if (event.RightDown() && kind == WindowKind::StepFunction && !ScanFromClickedPixel(pixel)) return;
    // The pen paints only between selections: not while dragging and not on an open polygon.
    const bool pen = KeepsCrosshairHistory(kind) &&
                     !selection.Dragging() &&
                     (selection.Mode() != DrawMode::Polygon || selection.PolygonClosed()) &&
                     (event.RightDown() || event.RightIsDown());
    if (pen) PaintPen(pixel.x, pixel.y);
  }
  // Every event not returned above also goes to the base handler.
  BitmapCanvas::HandleMouseEvent(event);
}

// --- The zoom step of the result tail ------------------------------------------------------

void OpenZoomOfOutcome(CommandOutcome& o) {
  // A factor below 1 means that no zoom was asked for.
  if (o.zoomFactor < 1 || !o.canvas) return;
  wxBusyCursor busy;
  int x1, y1, x2, y2;
  if (!o.canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  // The corners are inclusive; e.g. x1 = 10 and x2 = 19 at factor 3 give 30 zoom pixels.
  ByteField picture =
      EnlargedPart(o.window.DisplayPicture(), x1, y1, x2 - x1 + 1, y2 - y1 + 1, o.zoomFactor);
  if (!picture.IsOk()) return;
  auto* zoom = new ZoomWindow(&o.window, std::move(picture), x1, y1, o.zoomFactor,
                              o.window.DisplayPalette());
  // The new zoom is handed to the outcome; it is not shown here.
  o.openedWindow = zoom;
}
