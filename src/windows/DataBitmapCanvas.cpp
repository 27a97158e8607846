/*
 * Specializes the picture canvas for data windows and reaches the owning DataBitmapWindow through
 * the base's Owner() for kind, size, settings and fields. Coordinates, mode text and the value
 * readout come from free functions chosen by the window's kind. The mask shapes edit the window's
 * display picture, then redraw either the changed span or the whole bitmap. HandleMouseEvent
 * routes each event in a fixed order: an attached Hooks window, the armed two-window operations, a
 * wait while another window has one armed, then crosshair history and right-button work, and last
 * the base canvas.
 */
#include "windows/DataBitmapCanvas.h"

#include "wxkit/OwnedFrame.h"
#include "wxkit/SharedObjects.h"
#include "data/Services.h"
#include "wxkit/OrderPickerDialog.h"
#include "forms/OrderPicker.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/HooksWindow.h"
#include "windows/TwoWindowCompletion.h"

DataBitmapCanvas::DataBitmapCanvas(DataBitmapFrame* frame, DataBitmapWindow* owner)
    : BitmapCanvas(frame, owner) {
  // With a null owner the readout keeps the base's default, and UpdateModeText returns at once.
  if (owner) Readout() = InitialDataReadout(owner->CanvasFields());
  UpdateModeText();
}

DataBitmapWindow* DataBitmapCanvas::DataOwner() const {
  // The static_cast relies on Owner() being the DataBitmapWindow given to the constructor.
  return static_cast<DataBitmapWindow*>(Owner());
}

// Without an owner, x and y are left as they came.
void DataBitmapCanvas::ToUserCoordinates(int* x, int* y) const {
  if (const DataBitmapWindow* window = DataOwner())
    PictureToUserCoordinates(window->Kind(), window->Width(), window->Height(), x, y);
}

void DataBitmapCanvas::FromUserCoordinates(int* x, int* y) const {
  if (const DataBitmapWindow* window = DataOwner())
    UserToPictureCoordinates(window->Kind(), window->Width(), window->Height(), x, y);
}

const wxCursor& DataBitmapCanvas::NormalCursor() const {
  // armedCursor_ is set by HandleMouseEvent from the two-window result and wins while set.
  // Otherwise the cross cursor is used when it exists, else the base's cursor.
  if (armedCursor_) return *armedCursor_;
  return CrossCursor ? *CrossCursor : BitmapCanvas::NormalCursor();
}

void DataBitmapCanvas::UpdateModeText() {
  const DataBitmapWindow* window = DataOwner();
  if (!window) return;
  // The mode text depends on the kind, the drawing mode, the pen, whether a Hooks window is
  // attached and the sub-scan setting. It is recomputed before every readout so a changed mode
  // shows at once.
  Readout().modeText =
      DataCanvasModeText(window->Kind(), Selection().Mode(), window->Settings().pen,
                         window->HooksWindow() != nullptr, window->Settings().subScan2D);
}

void DataBitmapCanvas::UpdateReadout(PixelPoint pointer) {
  DataBitmapWindow* window = DataOwner();
  if (!window) return;
  UpdateModeText();
  const SelectionCorners& current = Selection().Current();
  // The readout gets both the pointer and the second corner of the current selection.
  UpdateDataReadout(Readout(), window->CanvasFields(), &pointer, PixelPoint{current.x2, current.y2});
}

void DataBitmapCanvas::RefreshStatus() {
  DataBitmapWindow* window = DataOwner();
  // A picture of zero width or height has no values to show.
  if (!window || window->Width() <= 0 || window->Height() <= 0) return;
  UpdateModeText();
  // A null pointer gives a readout without a pointer value, which matches the status line drawn
  // without a pointer field.
  UpdateDataReadout(Readout(), window->CanvasFields(), nullptr, PixelPoint{});
  UpdateStatusLine(std::nullopt);
}

// --- Mask shapes -----------------------------------------------------------------------

bool DataBitmapCanvas::MaskSquare(int x, int y, int width, int height) {
  DataBitmapWindow* window = DataOwner();
  PixelSpan changed;
  // The mask function fills changed with the span it touched, and only that span is redrawn. With
  // no window or a refused square, nothing is redrawn.
  if (!window || !::MaskSquare(window->DisplayPicture(), x, y, width, height, &changed)) return false;
  window->UpdateBitmapRect(changed.x, changed.y, changed.w, changed.h);
  return true;
}

bool DataBitmapCanvas::MaskDisc(int x, int y, int r) {
  DataBitmapWindow* window = DataOwner();
  PixelSpan changed;
  if (!window || !::MaskDisc(window->DisplayPicture(), x, y, r, &changed)) return false;
  window->UpdateBitmapRect(changed.x, changed.y, changed.w, changed.h);
  return true;
}

bool DataBitmapCanvas::MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3) {
  DataBitmapWindow* window = DataOwner();
  int cx = 0, cy = 0, r = 0;
  if (!window ||
      !::MaskCircleThroughPoints(window->DisplayPicture(), x1, y1, x2, y2, x3, y3, &cx, &cy, &r,
                                 nullptr))
    return false;
  // No changed span is asked for here, so the whole bitmap is rebuilt.
  window->RebuildBitmap(false);
  // Only the centre is turned into user coordinates; the radius is logged as the mask function
  // returned it.
  ToUserCoordinates(&cx, &cy);
  ProtocolPrintf("\nMasked Circle with r=%d, center (%d,%d).", r, cx, cy);
  return true;
}

bool DataBitmapCanvas::MaskPolygon(const PointList& points) {
  DataBitmapWindow* window = DataOwner();
  if (!window || !::MaskPolygon(window->DisplayPicture(), points, nullptr)) return false;
  window->RebuildBitmap(false);
  return true;
}

// --- Mouse ---------------------------------------------------------------------------------

void ScanStepFunction(DataBitmapWindow& window, const ByteArray& mask, PixelPoint start, int x1,
                      int y1, int x2, int y2, int order, bool subScan2D, wxWindow* parent,
                      const char* title) {
  // The unwrap writes the orders field in place and only reads the phase data.
  ByteField& orders = window.ImageData();
  const DoubleField& phase = window.Data();
  const unsigned char startOrder = static_cast<unsigned char>(order);
  const bool scanned =
      subScan2D ? phase.Unwrap2DScanInRectangle(orders, mask, start.x, start.y, x1, y1, x2, y2,
                                                startOrder, PhaseJumpValue)
                : phase.UnwrapSpiralScanInRectangle(orders, mask, start.x, start.y, x1, y1, x2, y2,
                                                    startOrder, PhaseJumpValue);
  // A failed scan is only reported. The display is still rebuilt from whatever the orders now
  // hold, and the window is marked unsaved.
  if (!scanned) ShowMessage(parent, "An Error Occured During Unwrapping", title, MessageError);
  // The picture shows the orders as they are now, with the mask.
  ByteField display = orders.Copy();
  if (display.IsOk()) {
    display.ApplyMask(mask, DisplayMasked);
    window.DisplayPicture() = std::move(display);
    window.RebuildBitmap(false);
  }
  window.SetSaved(false);
}

bool DataBitmapCanvas::ScanFromClickedPixel(PixelPoint pixel) {
  DataBitmapWindow* window = DataOwner();
  // The mask is read from the display picture before anything changes. Without a mask the click
  // simply goes on to the base canvas.
  const ByteArray mask = window->CurrentMask();
  if (!mask.IsOk()) return true;
  // No dialog opens while this canvas holds the mouse.
  ReleasePressCapture();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // A true return lets the event continue, so a cancelled rectangle or a click outside the field
  // ends only the scan.
  if (!GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return true;
  ByteField& orders = window->ImageData();
  if (!orders.ContainsPoint(pixel.x, pixel.y)) return true;
  // The picker opens on an order derived from the clicked pixel's current order.
  const int start = PickerStartOrder(orders[pixel.y][pixel.x]);
  const int order = UODDialog(window->DataFrame(), start, &window->DisplayPalette());
  // The pointer goes back onto the clicked pixel, whatever was chosen.
  const wxPoint at = CalcScrolledPosition(wxPoint(pixel.x, pixel.y));
  WarpPointer(at.x, at.y);
  // A negative order means the picker was closed. False makes HandleMouseEvent return before the
  // pen and the base canvas see the click.
  if (order < 0) return false;
  ScanStepFunction(*window, mask, pixel, x1, y1, x2, y2, order, window->Settings().subScan2D,
                   window->DataFrame(), window->DisplayTitle().c_str());
  return true;
}

bool DataBitmapCanvas::PaintsMaskPen(const wxMouseEvent& event) const {
  const DataBitmapWindow* window = DataOwner();
  if (!window || !KeepsCrosshairHistory(window->Kind())) return false;
  // A right press or a move with the right button held both paint.
  if (!event.RightDown() && !event.RightIsDown()) return false;
  const SelectionModel& selection = Selection();
  // The pen is off while a selection drags or multiple points are collected. In polygon mode it
  // works only once the polygon is closed, so right clicks that build an open polygon stay with
  // the selection.
  if (selection.Dragging() || selection.Mode() == DrawMode::MultiplePoints) return false;
  return selection.Mode() != DrawMode::Polygon || selection.PolygonClosed();
}

void DataBitmapCanvas::HandleMouseEvent(wxMouseEvent& event) {
  DataBitmapWindow* window = DataOwner();
  // An empty picture has no data behaviour; the base canvas alone handles the event.
  if (!window || window->Width() <= 0 || window->Height() <= 0) {
    BitmapCanvas::HandleMouseEvent(event);
    return;
  }
  // An attached Hooks window takes every event: the pointer drags its nodes.
  if (auto* hooks = dynamic_cast<::HooksWindow*>(window->HooksWindow())) {
    const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
    const PixelPoint pointer = Selection().ClampToPicture(at.x, at.y);
    UpdateReadout(pointer);
    UpdateStatusLine(pointer);
    hooks->OnMouseEvent(event, *this);
    return;
  }
  // The armed two-window operations first: a click here may complete one.
  const TwoWindowEvent twoWindows = HandleTwoWindowOperations(*window, event);
  // Keep leaves whichever armed cursor an earlier event set.
  switch (twoWindows.cursor) {
    case TwoWindowEvent::Cursor::Keep:
      break;
    case TwoWindowEvent::Cursor::Normal:
      armedCursor_ = nullptr;
      break;
    case TwoWindowEvent::Cursor::Hand:
      armedCursor_ = HandCursor;
      break;
    case TwoWindowEvent::Cursor::NoEntry:
      armedCursor_ = NoEntryCursor;
      break;
  }
  // The event that completes or cancels the operation is consumed, so it does not also start a
  // selection.
  if (twoWindows.ended) {
    ReleasePressCapture();
    return;
  }
  // A two-window operation armed in another window waits for its click:
  // nothing of this window's own happens meanwhile.
  for (const PendingSource& pending : kPendingSources) {
    // Any armed pointer that is set and points to another window counts.
    if (*pending.source && *pending.source != window) {
      BitmapCanvas::HandleMouseEvent(event);
      return;
    }
  }
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  // The pointer is clamped into the picture, so history, scan and pen never get a pixel outside
  // it.
  const PixelPoint pointer = Selection().ClampToPicture(at.x, at.y);
  // A crosshair placed: it becomes the newest entry of the history.
  if (event.LeftUp() && Selection().Dragging() && Selection().Mode() == DrawMode::Crosshair &&
      Readout().hasHistory && KeepsCrosshairHistory(window->Kind())) {
    Readout().PushHistory(CrosshairMark{pointer.x, pointer.y, MaxMarker});
  } else if (event.RightDown() || event.RightUp() || event.RightDClick() || event.RightIsDown()) {
    // The right button acts only in the active window.
    const bool active = ActiveChildFrame() == static_cast<OwnedFrame*>(window->DataFrame());
    // In a step-function window a right press scans first. A closed picker ends the event there,
    // without the pen or the base canvas.
    if (active && event.RightDown() && window->Kind() == WindowKind::StepFunction &&
        !ScanFromClickedPixel(pointer))
      return;
    PixelSpan changed;
    // Only the span the pen changed is redrawn.
    if (active && PaintsMaskPen(event) &&
        PaintMaskPen(window->DisplayPicture(), window->Settings().pen, pointer.x, pointer.y,
                     &changed))
      window->UpdateBitmapRect(changed.x, changed.y, changed.w, changed.h);
  }
  // Every event that got this far still reaches the base canvas for selection and status line.
  BitmapCanvas::HandleMouseEvent(event);
}

void DataBitmapCanvas::DrawMarks(wxDC& dc) const {
  // The Hooks lines are drawn after the selection marks, so they lie on top.
  BitmapCanvas::DrawMarks(dc);
  const DataBitmapWindow* window = DataOwner();
  if (const auto* hooks = window ? dynamic_cast<const ::HooksWindow*>(window->HooksWindow()) : nullptr)
    hooks->DrawLines(dc);
}
