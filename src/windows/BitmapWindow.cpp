/*
 * Builds and maintains the bitmap a picture window shows, made from an 8-bit display picture and a
 * palette, from a file, or from an area of another window's bitmap. CreateView makes the frame and
 * canvas through the virtual factories and fits the frame once; after that, keepSettings_ makes
 * refits only limit the client size. RebuildBitmap and PreviewRect change the bitmap and tell the
 * canvas what to repaint. TakeBitmapSize keeps width_ and height_ in step with the bitmap.
 * PendingSelectionTarget and MaskModeChoice are globals shared with the canvas and the mask
 * question.
 */
#include "windows/BitmapWindow.h"

#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "documents/PictureFitting.h"
#include "wxkit/ThisBitmap.h"

BitmapWindow* PendingSelectionTarget = nullptr;
int MaskModeChoice = 0;

namespace {}  // namespace

bool PrefMaskSelectedAreaChecked() {
  return IsMenuItemChecked(kCmdPrefMaskOperationsInSelectedArea);
}

BitmapWindow::BitmapWindow(ByteField&& display, const Palette& palette, ChildWindow* parent)
    : ChildWindow(parent), display_(std::move(display)), palette_(palette) {
  wxBusyCursor busy;
  ThisBitmap bitmap(display_, palette_);
  // On failure the bitmap stays unusable and the size 0 by 0; MarkNotOk lets the creator discard
  // the window.
  if (!bitmap.IsOk()) {
    ShowMessage(nullptr, "Bitmap could not be Created.  Maximum Allowed Size Possibly Exceeded.",
                "Internal Bitmap Error", MessageWarning);
    MarkNotOk();
    return;
  }
  bitmap_ = bitmap;
  TakeBitmapSize();
}

BitmapWindow::BitmapWindow(const char* fileName, wxBitmapType type) : palette_(DefaultGreyPalette()) {
  wxBusyCursor busy;
  // A file the library cannot read is reported by the window's creator,
  // not by the library's own log box.
  wxLogNull quiet;
  // A null name is passed as an empty name; the caller checks the result through Bitmap().IsOk().
  bitmap_.LoadFile(wxString::FromUTF8(fileName ? fileName : ""), type);
  TakeBitmapSize();
}

BitmapWindow::BitmapWindow(const BitmapWindow& source, int x, int y, int width, int height)
    : palette_(DefaultGreyPalette()) {
  wxBusyCursor busy;
  const wxRect area(x, y, width, height);
  // The area must lie wholly inside the source. On a 100 by 80 source, (90, 0, 20, 10) reaches x
  // 109 and is refused, which leaves no bitmap and a size of 0.
  if (source.bitmap_.IsOk() && wxRect(0, 0, source.width_, source.height_).Contains(area))
    bitmap_ = source.bitmap_.GetSubBitmap(area);
  TakeBitmapSize();
}

BitmapWindow::~BitmapWindow() {
  // Clearing the global and detaching the canvas leave nothing pointing at the deleted window.
  if (PendingSelectionTarget == this) PendingSelectionTarget = nullptr;
  if (canvas_) canvas_->DetachOwner();
}

void BitmapWindow::TakeBitmapSize() {
  width_ = bitmap_.IsOk() ? bitmap_.GetWidth() : 0;
  height_ = bitmap_.IsOk() ? bitmap_.GetHeight() : 0;
}

BitmapFrame* BitmapWindow::NewFrame() { return new BitmapFrame(this); }

BitmapCanvas* BitmapWindow::NewCanvas(BitmapFrame* frame) { return new BitmapCanvas(frame, this); }

void BitmapWindow::CreateView() {
  // A second call does nothing, so the frame and canvas are made only once.
  if (pictureFrame_) return;
  pictureFrame_ = NewFrame();
  canvas_ = NewCanvas(pictureFrame_);
  SetScrollbars(true);
}

void BitmapWindow::SetScrollbars(bool refit) {
  // The canvas, the frame's only child, fills the frame by itself.
  if (!refit || !pictureFrame_ || !canvas_) return;
  // After the first fitting, a refit only limits the client size to the picture within the
  // maximum.
  if (keepSettings_) {
    pictureFrame_->SetLimitedClientSize(width_, height_);
    return;
  }
  int maxWidth, maxHeight;
  pictureFrame_->GetMaximumClientSize(&maxWidth, &maxHeight);
  int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, canvas_);
  // When the platform reports no width, 18 pixels are assumed so that the fitting still leaves
  // room for a scroll bar.
  if (scrollBar <= 0) scrollBar = 18;
  const ClientSize fit = FirstFitting(width_, height_, maxWidth, maxHeight, scrollBar);
  // One-pixel scroll units make the virtual size exactly the picture size in pixels.
  canvas_->SetScrollbars(1, 1, width_, height_, 0, 0, true);
  keepSettings_ = true;
  pictureFrame_->SetClientSize(fit.width, fit.height);
}

bool BitmapWindow::RebuildBitmap(bool refit) {
  wxBusyCursor busy;
  ThisBitmap fresh(display_, palette_);
  if (!fresh.IsOk()) {
    ProtocolPrintf("\n Bitmap creation error");
    return false;
  }
  // The sizes are compared before TakeBitmapSize overwrites width_ and height_.
  const bool resized = fresh.GetWidth() != width_ || fresh.GetHeight() != height_;
  bitmap_ = fresh;
  TakeBitmapSize();
  if (canvas_) {
    // Only a change of size refits the selection; every rebuild repaints the whole canvas.
    if (resized) canvas_->PictureSizeChanged();
    canvas_->Refresh();
  }
  SetScrollbars(refit);
  return true;
}

bool BitmapWindow::UpdateBitmapRect(int x, int y, int width, int height) {
  return PreviewRect(display_, palette_, x, y, width, height);
}

bool BitmapWindow::PreviewRect(const ByteField& picture, const Palette& palette, int x, int y,
                               int width, int height) {
  // The picture must match the bitmap size exactly, and the rectangle must lie inside it;
  // otherwise nothing is drawn.
  if (!bitmap_.IsOk() || picture.Width() != width_ || picture.Height() != height_ ||
      !picture.ContainsRect(x, y, width, height))
    return false;
  // Only the clipped rectangle is rendered, so a small change costs only a small bitmap.
  const ThisBitmap part(picture.Clip(x, y, width, height), palette);
  if (!part.IsOk()) return false;
  {
    wxMemoryDC dc(bitmap_);
    dc.DrawBitmap(part, x, y);
    // Deselecting ends the drawing into bitmap_ before the canvas paints from it.
    dc.SelectObject(wxNullBitmap);
  }
  if (canvas_) canvas_->RefreshPictureArea(PixelSpan{x, y, width, height});
  return true;
}

bool BitmapWindow::ReadDisplayPixel(int x, int y, unsigned char* value) const {
  if (!display_.IsOk() || !display_.ContainsPoint(x, y)) return false;
  *value = display_[y][x];
  return true;
}

bool BitmapWindow::GetMaskArea(int* x1, int* y1, int* x2, int* y2) {
  // For a 640 by 480 picture the whole area is 0, 0, 639, 479.
  auto whole = [&] {
    *x1 = 0;
    *y1 = 0;
    *x2 = width_ - 1;
    *y2 = height_ - 1;
    return true;
  };
  if (!PrefMaskSelectedAreaChecked() || !canvas_) return whole();
  int r[4];
  canvas_->Selection().GetSelectedRectangle(&r[0], &r[1], &r[2], &r[3]);
  // Any negative corner counts as no drawn rectangle, and the whole picture is used without
  // asking.
  if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0) return whole();
  const char* choices[2] = {"Apply Mask Operation to SELECTED Area Only",
                            "Apply Mask Operation to WHOLE Image/2D-Data"};
  // One row of two choices.
  const int choice = ThisGetRadioChoice(pictureFrame_, "Mask", "Mask Mode", 2, choices,
                                        &MaskModeChoice, 2, kValueDialogWithCancel);
  // MaskModeChoice is passed by address as the starting choice; a negative answer means Cancel.
  if (choice < 0) return false;
  // Choice 1 is the second entry, the whole picture.
  if (choice == 1) return whole();
  *x1 = r[0];
  *y1 = r[1];
  *x2 = r[2];
  *y2 = r[3];
  return true;
}
