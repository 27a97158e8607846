// The screen bitmap of a display image: every pixel shows the palette colour
// of its 8-bit value. The pixels come from the core's renderer; this class
// only hands them to the GUI library.
#pragma once

#include <wx/bitmap.h>

class ByteField;
class Palette;
class RgbBuffer;

class ThisBitmap : public wxBitmap {
 public:
  // A 24-bit bitmap of the image's size (each pixel a zoom x zoom block). Not
  // OK (IsOk false) when the image is empty, the zoomed size exceeds what a
  // bitmap can hold, or memory is short.
  ThisBitmap(const ByteField& image, const Palette& palette, int zoom = 1);
  // A bitmap of rendered pixels; not OK for an empty buffer.
  explicit ThisBitmap(const RgbBuffer& pixels);
  ~ThisBitmap() override = default;

 private:
  void Build(const RgbBuffer& pixels);

  wxDECLARE_CLASS(ThisBitmap);
};
