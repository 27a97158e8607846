// The zoom window: a rectangle of a data window's display picture enlarged
// by a whole factor, every source pixel a block of factor x factor pixels.
// The data window is its source. The zoom holds no data: it shows the
// source's display indices, reads the values of the status line from the
// source's data, writes every mask edit into the source's display picture
// and takes the changed part of the picture again. It is a dependant of the
// source (closed with it) and has nothing to save.
//
// The link to the source ends as soon as the zoom is asked to close (or the
// source goes): from then on commands, mouse events and activation do
// nothing and the coordinate mapping is the identity.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "data/IntField.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"
#include "documents/ZoomGeometry.h"

class CommandOutcome;
class DataBitmapCanvas;
class DataBitmapWindow;
class ZoomCanvas;
class ZoomFrame;

// The mask pen width of all zoom windows, in source pixels (1 at start-up).
extern int ZoomPenWidth;

class ZoomWindow : public BitmapWindow {
 public:
  // The picture is the source's rectangle at (x, y) already enlarged by the
  // factor (taken over). Not OK when its bitmap cannot be made; the caller
  // deletes it then.
  ZoomWindow(DataBitmapWindow* source, ByteField&& picture, int x, int y, int factor,
             const Palette& palette);

  // The source, or null once the zoom is closing.
  DataBitmapWindow* Source() const;
  void ForgetSource() { source_ = nullptr; }
  ZoomGeometry Geometry() const;
  int Factor() const { return factor_; }
  ZoomFrame* ZoomFrameOf() const;
  ZoomCanvas* ZoomCanvasOf() const;

  // The zoom's own pen and scan choices.
  bool squarePen = true;
  bool subScan2D = true;
  int penWidth = 1;

  // The title: "Zoom f:1 [x1:y1][x2:y2]:  " and the name.
  void SetFileName(const char* name, bool replaceExtension) override;
  // A zoom writes no file and closing it asks nothing.
  bool CanSave() const override { return false; }
  // The mask area of the zoom in source pixels (ordered); false on Cancel.
  bool GetMaskArea(int* x1, int* y1, int* x2, int* y2) override;
  // The bits become the source's mask (with a display picture made anew
  // from its data when rebuildDisplay, else added to its current one); the
  // zoom then takes the area (source pixels) again. Nothing changes when
  // the picture cannot be made or the bits do not fit it.
  void ApplyMaskToSource(const ByteArray& bits, bool rebuildDisplay, int x1, int y1, int x2, int y2);

 protected:
  BitmapFrame* NewFrame() override;
  BitmapCanvas* NewCanvas(BitmapFrame* frame) override;
  void ParentGone() override { source_ = nullptr; }

 private:
  DataBitmapWindow* source_;
  int offsetX_;
  int offsetY_;
  int factor_;
  std::string prefix_;
};

class ZoomFrame : public BitmapFrame {
 public:
  explicit ZoomFrame(ZoomWindow* owner) : BitmapFrame(owner) {}
  ZoomWindow* ZoomOwner() const { return static_cast<ZoomWindow*>(Owner()); }

  // The commands of the zoom (conversion to a picture, refresh, line data,
  // scan and pen settings, the mask commands), all on the source.
  void OnMenuCommand(int id) override;
  // The zoom's rows that serve its source's kind, and the picture window's
  // and document's commands; nothing once the source is gone.
  bool HandlesCommand(int id) const override;
  // Re-titles after the source, refreshes from it (preference "Zoom Window:
  // Automatically Update"), enables the commands of the source's kind.
  void OnActivate(bool active) override;
  // The close box: the zoom lets go of its source at once.
  void ScheduleClose() override;

  // The zoom picture is taken from the source only while this is set.
  bool refresh = true;
};

class ZoomCanvas : public BitmapCanvas {
 public:
  ZoomCanvas(ZoomFrame* frame, ZoomWindow* owner);
  ZoomWindow* ZoomOwner() const { return static_cast<ZoomWindow*>(Owner()); }

  // Zoom pixels to the source's user coordinates and back (the first pixel
  // of the block); a rectangle to the source pixels it encloses.
  void ToUserCoordinates(int* x, int* y) const override;
  void FromUserCoordinates(int* x, int* y) const override;
  void RectToUserCoordinates(int* x1, int* y1, int* x2, int* y2) const override;
  void HistoryToUserCoordinates(int* x, int* y) const override;

  // The rectangle (zoom pixels) widened to whole blocks, masked in the zoom
  // and in the source.
  void MaskSquare(int x, int y, int width, int height);
  // The pen's footprint at a zoom pixel.
  void PaintPen(int x, int y);
  // The polygon (zoom pixels) masked in the source, the zoom refreshed.
  void MaskPolygon(const PointList& points);
  // The disc through three source pixels masked in the source, the zoom
  // refreshed.
  void MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3);
  // The zoom picture taken again from the source (only while the frame's
  // refresh flag is set): all of it, or only the drawn rectangle when not
  // whole and one is drawn.
  void RefreshFromSource(bool whole);
  // After a mode changed: the mode text, the values and the status line.
  void RefreshStatus();

 protected:
  void HandleMouseEvent(wxMouseEvent& event) override;
  void UpdateReadout(PixelPoint pointer) override;
  const wxCursor& NormalCursor() const override;

 private:
  void UpdateModeText();
  // The whole zoom taken again after an edit it made in the source.
  void ShowSourceEdit();
  void ReadSourceValues(const PixelPoint* pointer);
  // A right click in a zoom of a step function: orders found again in the
  // drawn rectangle from the clicked pixel. False when the picker was
  // closed without a choice.
  bool ScanFromClickedPixel(PixelPoint pixel);
};

// The zoom step of the result tail: when a zoom factor is set, the window's
// selected rectangle (asked for when none is drawn) is enlarged into a new
// zoom window, left as the outcome's opened window.
void OpenZoomOfOutcome(CommandOutcome& outcome);
