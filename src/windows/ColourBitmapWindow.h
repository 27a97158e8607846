// The colour picture window: a true-colour picture (24-bit BMP or XPM, GIF)
// shown as the GUI library renders it, with the red, green and blue values
// of every pixel kept beside it. It offers viewing, the selection tools of
// every picture window, copying, clipping an area into a new colour window
// and the conversion into an 8-bit image with chosen colour weights. It is
// never saved, so closing it never asks.
#pragma once

#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"

class ColourBitmapWindow : public BitmapWindow {
 public:
  // The picture file read by the library with the bitmap type; takes the
  // RGB rows over (null: read back from the rendered bitmap). Not OK when
  // the library cannot read the file.
  ColourBitmapWindow(const char* fileName, wxBitmapType type, unsigned char** rgbRows);
  // An area of another window's picture, with its clipped RGB rows (taken
  // over); unnamed.
  ColourBitmapWindow(unsigned char** rgbRows, const BitmapWindow& source, int x0, int y0,
                     int width, int height);
  ~ColourBitmapWindow() override;

  // Nothing is written; the answer is success.
  int Save() override { return 1; }
  int SaveAs() override { return 1; }
  // Title prefix "RGB Colour Picture:  ", extension ".bmp"; always named
  // and saved.
  void SetFileName(const char* name, bool replaceExtension) override;

  unsigned char* const* RgbRows() const { return rgb_; }

  // Convert/Copy to Image: an image window of the weighted grey values,
  // named after this picture with ".img". Nothing on Cancel or zero weights.
  void ConvertToImage();
  // Clip: the selected rectangle (or the corners entered) as a new colour
  // window, a "Noname" in this picture's folder.
  void ClipArea();

 protected:
  BitmapFrame* NewFrame() override;
  BitmapCanvas* NewCanvas(BitmapFrame* frame) override;

 private:
  void Init();

  unsigned char** rgb_ = nullptr;
};

class ColourBitmapFrame : public BitmapFrame {
 public:
  explicit ColourBitmapFrame(ColourBitmapWindow* window);
  // Convert/Copy to Image (kCmdFileConvertCopyToImage) and Clip (kCmdEditClip); the rest goes to
  // the base.
  void OnMenuCommand(int id) override;
  // Whether OnMenuCommand runs the id here or in the picture window's frame.
  static bool RunsCommand(int id);
  bool HandlesCommand(int id) const override;
  // The base's commands and Convert/Copy to Image.
  void OnActivate(bool active) override;
  ColourBitmapWindow* ColourOwner() const;
};

class ColourBitmapCanvas : public BitmapCanvas {
 public:
  ColourBitmapCanvas(ColourBitmapFrame* frame, ColourBitmapWindow* window);

 protected:
  // The mode text shows the draw mode's letter.
  void HandleMouseEvent(wxMouseEvent& event) override;
};
