// The base of every picture window (data, colour picture and zoom windows):
// an 8-bit display picture shown through a palette. The window owns the
// display picture, the palette and the bitmap made from them; its frame
// (BitmapFrame) owns the window; its canvas (BitmapCanvas, a child of the
// frame) paints the bitmap and keeps the selection.
//
// The bitmap holds the picture only. Selections and other marks are painted
// over it by the canvas, so rebuilding, copying or reading the bitmap never
// meets a mark by accident.
#pragma once

#include <wx/bitmap.h>

#include "data/ByteField.h"
#include "data/Palette.h"
#include "documents/ChildWindow.h"

class BitmapCanvas;
class BitmapFrame;

class BitmapWindow : public ChildWindow {
 public:
  // The display picture is taken over (the argument is left empty), the
  // palette copied. When the bitmap cannot be made the user is told
  // ("Internal Bitmap Error") and the window is not OK; its creator deletes
  // it without showing it.
  BitmapWindow(ByteField&& display, const Palette& palette, ChildWindow* parent = nullptr);
  // A picture read by the GUI library (true-colour pictures); the display
  // picture is empty. The caller checks Bitmap().IsOk().
  BitmapWindow(const char* fileName, wxBitmapType type);
  // The area (x, y, width, height) of another window's bitmap; the display
  // picture is empty until the derived window fills it.
  BitmapWindow(const BitmapWindow& source, int x, int y, int width, int height);
  ~BitmapWindow() override;

  // Makes the frame and the canvas (through NewFrame and NewCanvas) and fits
  // the frame to the picture. Once, on an OK window, before it is shown.
  void CreateView();

  // With refit, sizes the frame to the picture: the first time by the first
  // fitting (scroll bars for a picture larger than 80 % of the maximum
  // client size), later limited to the maximum client size.
  virtual void SetScrollbars(bool refit);
  // Makes the bitmap again from the display picture and the palette after
  // either changed. The new bitmap is made first: when that fails the
  // window keeps its old bitmap, the protocol says so and the answer is
  // false. A new picture size fits the selection to it.
  virtual bool RebuildBitmap(bool refit);
  // The area a mask command works on: the whole picture, unless the
  // preference "Mask: Enable Operations in Selected Area" is on and a
  // rectangle is drawn, when the user chooses between the rectangle and the
  // whole picture. False when the user cancelled.
  virtual bool GetMaskArea(int* x1, int* y1, int* x2, int* y2);

  // Renders the rectangle of the bitmap again from the display picture and
  // the palette (after pixels changed there, a painted mask for example) and
  // repaints it. False, with nothing changed, for a rectangle outside the
  // picture or when the display picture no longer matches the bitmap.
  bool UpdateBitmapRect(int x, int y, int width, int height);
  // Shows the rectangle of another picture of the window's size (an image
  // previewed through a changed palette) in place of the window's own
  // picture there, until RebuildBitmap or UpdateBitmapRect draws that again.
  // False, with nothing changed, as for UpdateBitmapRect.
  bool PreviewRect(const ByteField& picture, const Palette& palette, int x, int y, int width,
                   int height);

  // The picture size (the bitmap's).
  int Width() const { return width_; }
  int Height() const { return height_; }
  const wxBitmap& Bitmap() const { return bitmap_; }
  ByteField& DisplayPicture() { return display_; }
  const ByteField& DisplayPicture() const { return display_; }
  Palette& DisplayPalette() { return palette_; }
  const Palette& DisplayPalette() const { return palette_; }
  // The palette index of a pixel of the display picture; false, with
  // *value unchanged, for a point outside it.
  bool ReadDisplayPixel(int x, int y, unsigned char* value) const;

  BitmapCanvas* Canvas() const { return canvas_; }
  BitmapFrame* PictureFrame() const { return pictureFrame_; }
  // The canvas is going: the window no longer refers to it.
  void ForgetCanvas() { canvas_ = nullptr; }

 protected:
  // The frame and canvas of the window's kind.
  virtual BitmapFrame* NewFrame();
  virtual BitmapCanvas* NewCanvas(BitmapFrame* frame);
  // A window that replaces its canvas fits its frame anew.
  void ClearKeepSettings() { keepSettings_ = false; }

 private:
  void TakeBitmapSize();

  wxBitmap bitmap_;
  int width_ = 0;
  int height_ = 0;
  bool keepSettings_ = false;
  ByteField display_;
  Palette palette_;
  BitmapCanvas* canvas_ = nullptr;
  BitmapFrame* pictureFrame_ = nullptr;
};

// The picture window that waits for the selection of the next picture
// window clicked (Copy Selection), or null.
extern BitmapWindow* PendingSelectionTarget;
// The last choice of the mask-area question (0 selected area, 1 whole
// picture).
extern int MaskModeChoice;
// The preference "Mask: Enable Operations in Selected Area" (kCmdPrefMaskOperationsInSelectedArea).
bool PrefMaskSelectedAreaChecked();
