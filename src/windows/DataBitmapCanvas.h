// The canvas of every data window. Beside the picture canvas's selection,
// painting and status line it shows frequency data in coordinates centred
// on the zero frequency, keeps the last three crosshair positions with their
// values, writes the mode text and the values under the pointer and at the
// selection by kind, paints the mask pen with the right button and masks
// squares, discs, circles through three points and polygons for the mask
// commands.
#pragma once

#include "data/IntField.h"
#include "windows/BitmapCanvas.h"

class ByteArray;
class DataBitmapFrame;
class DataBitmapWindow;
class wxWindow;

// The fringe orders of a step-function window found again in the rectangle
// (x1, y1)-(x2, y2) from the start pixel with its order, by the 2D or the
// spiral sub-scan, around the masked pixels. A scan that fails is told
// (parent, title). Either way the display picture shows the orders with
// the mask afterwards and the window counts as changed.
void ScanStepFunction(DataBitmapWindow& window, const ByteArray& mask, PixelPoint start, int x1,
                      int y1, int x2, int y2, int order, bool subScan2D, wxWindow* parent,
                      const char* title);

class DataBitmapCanvas : public BitmapCanvas {
 public:
  DataBitmapCanvas(DataBitmapFrame* frame, DataBitmapWindow* owner);

  DataBitmapWindow* DataOwner() const;

  void ToUserCoordinates(int* x, int* y) const override;
  void FromUserCoordinates(int* x, int* y) const override;

  // After a command changed a mode (pen, sub-scan, step function): the mode
  // text and the values again, and the status line without a pointer field.
  void RefreshStatus();

  // The mask shapes in picture pixels; each paints the mask into the
  // display picture and shows it at once. False when the shape was refused
  // (nothing changed).
  bool MaskSquare(int x, int y, int width, int height);
  bool MaskDisc(int x, int y, int r);
  // Also writes the circle's radius and centre (as the user sees it) to the
  // protocol.
  bool MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3);
  bool MaskPolygon(const PointList& points);

  // The selection's marks, and the lines of an attached Hooks window.
  void DrawMarks(wxDC& dc) const override;

 protected:
  void HandleMouseEvent(wxMouseEvent& event) override;
  void UpdateReadout(PixelPoint pointer) override;
  const wxCursor& NormalCursor() const override;

 private:
  void UpdateModeText();
  // The right button paints the mask pen (images and 2D data).
  bool PaintsMaskPen(const wxMouseEvent& event) const;
  // A right click in a step-function window: the user picks the order of
  // the clicked pixel, and the orders of the selected rectangle are found
  // again from it by the window's sub-scan. False when the picker was
  // closed without a choice (the click then ends there).
  bool ScanFromClickedPixel(PixelPoint pixel);

  // While a two-window operation is armed elsewhere: the hand or the
  // no-entry sign over this window (null: the cross).
  const wxCursor* armedCursor_ = nullptr;
};
