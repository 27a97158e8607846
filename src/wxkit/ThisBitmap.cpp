#include "wxkit/ThisBitmap.h"

#include <wx/image.h>

#include "data/ByteField.h"
#include "data/DisplayRender.h"
#include "data/Palette.h"

wxIMPLEMENT_CLASS(ThisBitmap, wxBitmap);

ThisBitmap::ThisBitmap(const ByteField& image, const Palette& palette, int zoom) {
  Build(RenderDisplayImage(image, palette, zoom));
}

ThisBitmap::ThisBitmap(const RgbBuffer& pixels) { Build(pixels); }

void ThisBitmap::Build(const RgbBuffer& pixels) {
  if (!pixels.IsOk()) return;
  // The image borrows the rendered pixels (static data: no copy, not freed by
  // the image); the bitmap made from it owns its own copy.
  const wxImage image(pixels.Width(), pixels.Height(), pixels.Data(), true);
  if (!image.IsOk()) return;
  wxBitmap bitmap(image, 24);
  if (bitmap.IsOk()) wxBitmap::operator=(bitmap);
}
