// Rendering of display images: every pixel value of an 8-bit image is shown
// as the colour of its palette entry. The result is a plain 24-bit RGB
// buffer, top row first, which the program's bitmaps are built from; the
// renderer itself knows nothing of windows.
#pragma once

#include <cstddef>

#include "data/ByteField.h"
#include "data/Palette.h"

// The largest side of a rendered picture (what screen bitmaps can hold).
constexpr int kMaxRenderSide = 32767;

// Red, green, blue bytes per pixel, rows top first and contiguous (the stride
// is 3 x width). Move-only; empty on a bad size or when memory is short.
class RgbBuffer {
 public:
  RgbBuffer() = default;
  // width x height pixels, not cleared; empty unless 1 <= width, height <=
  // kMaxRenderSide and the block can be allocated.
  RgbBuffer(int width, int height);
  RgbBuffer(RgbBuffer&& source) noexcept { TakeFrom(source); }
  RgbBuffer& operator=(RgbBuffer&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  RgbBuffer(const RgbBuffer&) = delete;
  RgbBuffer& operator=(const RgbBuffer&) = delete;
  ~RgbBuffer() { delete[] data_; }

  bool IsOk() const { return data_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Stride() const { return 3 * static_cast<std::size_t>(width_); }
  unsigned char* Data() const { return data_; }
  unsigned char* Row(int y) const { return data_ + static_cast<std::size_t>(y) * Stride(); }
  // The colour of pixel (x, y).
  RgbPixel At(int x, int y) const {
    const unsigned char* p = Row(y) + 3 * static_cast<std::size_t>(x);
    return RgbPixel{p[0], p[1], p[2]};
  }

 private:
  void TakeFrom(RgbBuffer& source);

  unsigned char* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The display image in the palette's colours, every pixel a zoom x zoom
// block. Empty for an image that is not OK, zoom < 1, a rendered side above
// kMaxRenderSide, or when memory is short.
RgbBuffer RenderDisplayImage(const ByteField& image, const Palette& palette, int zoom = 1);

// Renders the rectangle (x, y, w, h) of the image again into a buffer that
// RenderDisplayImage made from an image of this size (with any zoom), after
// pixels or the palette changed there. False, with the buffer unchanged, when
// the buffer is no whole-number zoom of the image or the rectangle does not
// lie inside the image.
bool RenderDisplayRect(const ByteField& image, const Palette& palette, int x, int y, int w, int h,
                       RgbBuffer& target);
