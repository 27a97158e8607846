#include "data/DisplayRender.h"

#include <cstring>
#include <new>

RgbBuffer::RgbBuffer(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxRenderSide || height > kMaxRenderSide) return;
  const std::size_t bytes = MatrixElementCount(width, height, 3) * 3;
  if (bytes == 0) return;
  data_ = new (std::nothrow) unsigned char[bytes];
  if (!data_) return;
  width_ = width;
  height_ = height;
}

void RgbBuffer::TakeFrom(RgbBuffer& source) {
  if (this == &source) return;
  delete[] data_;
  data_ = source.data_;
  width_ = source.width_;
  height_ = source.height_;
  source.data_ = nullptr;
  source.width_ = source.height_ = 0;
}

namespace {

// Renders the rectangle (x, y, w, h) of the image into the target, whose
// pixel (zoom * x, zoom * y) shows image pixel (x, y). The first output row of
// each image row is built from the palette; its zoom - 1 copies are copied.
void RenderRect(const ByteField& image, const Palette& palette, int x, int y, int w, int h,
                int zoom, RgbBuffer& target) {
  RgbPixel colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = RgbPixel{palette.red[i], palette.green[i], palette.blue[i]};
  const std::size_t z = static_cast<std::size_t>(zoom);
  const std::size_t rowBytes = 3 * z * static_cast<std::size_t>(w);
  for (int j = 0; j < h; ++j) {
    const unsigned char* in = image[y + j] + x;
    const int top = (y + j) * zoom;
    unsigned char* out = target.Row(top) + 3 * z * static_cast<std::size_t>(x);
    unsigned char* p = out;
    for (int i = 0; i < w; ++i) {
      const RgbPixel c = colours[in[i]];
      for (std::size_t k = 0; k < z; ++k) {
        *p++ = c.r;
        *p++ = c.g;
        *p++ = c.b;
      }
    }
    for (int k = 1; k < zoom; ++k)
      std::memcpy(target.Row(top + k) + (out - target.Row(top)), out, rowBytes);
  }
}

}  // namespace

RgbBuffer RenderDisplayImage(const ByteField& image, const Palette& palette, int zoom) {
  if (!image.IsOk() || zoom < 1 || zoom > kMaxRenderSide) return RgbBuffer();
  // Checked in 64 bits before the buffer refuses an oversized side.
  const long long w = static_cast<long long>(image.Width()) * zoom;
  const long long h = static_cast<long long>(image.Height()) * zoom;
  if (w > kMaxRenderSide || h > kMaxRenderSide) return RgbBuffer();
  RgbBuffer target(static_cast<int>(w), static_cast<int>(h));
  if (!target.IsOk()) return target;
  RenderRect(image, palette, 0, 0, image.Width(), image.Height(), zoom, target);
  return target;
}

bool RenderDisplayRect(const ByteField& image, const Palette& palette, int x, int y, int w, int h,
                       RgbBuffer& target) {
  if (!image.IsOk() || !target.IsOk() || !image.ContainsRect(x, y, w, h)) return false;
  const int zoom = target.Width() / image.Width();
  if (zoom < 1 || target.Width() != zoom * image.Width() ||
      target.Height() != static_cast<long long>(zoom) * image.Height())
    return false;
  RenderRect(image, palette, x, y, w, h, zoom, target);
  return true;
}
