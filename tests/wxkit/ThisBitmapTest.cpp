// The screen bitmap of a display image: its pixels are the palette colours of
// the image's values, also zoomed, and an impossible bitmap is not OK.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "data/ByteField.h"
#include "data/DisplayRender.h"
#include "data/Palette.h"
#include "wxkit/ThisBitmap.h"
#include "support/FieldBuilders.h"

using fieldtest::Distinct;

namespace {

// 16 x 16 holding every value, rotated so that rows and columns matter.
ByteField AllIndices() {
  ByteField f(16, 16, false);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) f[y][x] = static_cast<unsigned char>(16 * x + y);
  return f;
}

void ExpectPixels(const wxBitmap& bitmap, const ByteField& image, const Palette& palette,
                  int zoom) {
  ASSERT_TRUE(bitmap.IsOk());
  ASSERT_EQ(bitmap.GetWidth(), image.Width() * zoom);
  ASSERT_EQ(bitmap.GetHeight(), image.Height() * zoom);
  const wxImage shown = bitmap.ConvertToImage();
  ASSERT_TRUE(shown.IsOk());
  for (int y = 0; y < shown.GetHeight(); ++y) {
    for (int x = 0; x < shown.GetWidth(); ++x) {
      const int v = image[y / zoom][x / zoom];
      ASSERT_EQ(shown.GetRed(x, y), palette.red[v]) << x << "," << y;
      ASSERT_EQ(shown.GetGreen(x, y), palette.green[v]) << x << "," << y;
      ASSERT_EQ(shown.GetBlue(x, y), palette.blue[v]) << x << "," << y;
    }
  }
}

TEST(ThisBitmap, EveryValueShowsItsPaletteColour) {
  const ByteField image = AllIndices();
  const Palette palette = Distinct();
  const ThisBitmap bitmap(image, palette);
  ExpectPixels(bitmap, image, palette, 1);
  EXPECT_TRUE(bitmap.IsKindOf(wxCLASSINFO(wxBitmap)));
  EXPECT_STREQ(bitmap.GetClassInfo()->GetClassName(), L"ThisBitmap");
}

TEST(ThisBitmap, ZoomedAndFromRenderedPixels) {
  ByteField image(5, 3, false);
  for (int i = 0; i < 15; ++i) image[i / 5][i % 5] = static_cast<unsigned char>(17 * i);
  const Palette palette = Distinct();
  ExpectPixels(ThisBitmap(image, palette, 3), image, palette, 3);

  // A rectangle rendered again after the image changed there.
  RgbBuffer pixels = RenderDisplayImage(image, palette);
  image[1][2] = 254;
  image[2][4] = 0;
  ASSERT_TRUE(RenderDisplayRect(image, palette, 2, 1, 3, 2, pixels));
  ExpectPixels(ThisBitmap(pixels), image, palette, 1);
}

TEST(ThisBitmap, ImpossibleBitmapsAreNotOk) {
  const Palette palette = Distinct();
  EXPECT_FALSE(ThisBitmap(ByteField(), palette).IsOk());
  EXPECT_FALSE(ThisBitmap(AllIndices(), palette, 0).IsOk());
  EXPECT_FALSE(ThisBitmap(AllIndices(), palette, 4096).IsOk());
  EXPECT_FALSE(ThisBitmap(RgbBuffer()).IsOk());
}

}  // namespace
