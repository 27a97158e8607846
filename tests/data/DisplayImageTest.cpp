// Display images of 8-bit images, the inversion of their ramp, and the
// renderer that turns a display image and a palette into RGB pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/ByteField.h"
#include "data/DisplayRender.h"
#include "data/Palette.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Distinct;

namespace {

// Every index 0..255 once, in a 16 x 16 image.
ByteField AllIndices() {
  // Width 16, height 16; index i sits at row i / 16, column i % 16, the same layout the render
  // checks read back with At(i % 16, i / 16).
  ByteField f(16, 16, false);
  for (int i = 0; i < 256; ++i) f[i / 16][i % 16] = static_cast<unsigned char>(i);
  return f;
}

// Compares one rendered pixel with the palette entry at index, channel by channel.
bool SameColour(RgbPixel a, const Palette& p, int index) {
  return a.r == p.red[index] && a.g == p.green[index] && a.b == p.blue[index];
}

TEST(DisplayImages, TheRampAndTheSpecialIndices) {
  ByteField f(256, 1, false);
  for (int v = 0; v < 256; ++v) f[0][v] = static_cast<unsigned char>(v);
  // With low 10 and high 20 the expected indices fit truncated (v - low) * 252 / (high - low),
  // capped at 251: 15 gives 126, and 19 gives 226.8, so 226; values below low map to 252 and
  // values above high map to 253.
  const ByteField d = f.ToDisplayImage(10, 20);
  ASSERT_TRUE(d.IsOk());
  const struct {
    int value, index;
  } table[] = {{0, 252},  {5, 252},  {9, 252},  {10, 0},   {11, 25},
               {15, 126}, {19, 226}, {20, 251}, {21, 253}, {255, 253}};
  for (const auto& t : table) EXPECT_EQ(d[0][t.value], t.index) << t.value;
  EXPECT_EQ(f[0][5], 5);  // the source is unchanged

  const ByteField full = f.ToDisplayImage(0, 255);
  EXPECT_EQ(full[0][0], 0);
  EXPECT_EQ(full[0][1], 0);  // 252 / 255 truncates
  EXPECT_EQ(full[0][128], 126);
  EXPECT_EQ(full[0][254], 251);
  EXPECT_EQ(full[0][255], 251);
  for (int v = 1; v < 256; ++v) EXPECT_LE(full[0][v - 1], full[0][v]);

  // Equal bounds give every pixel the bound itself, 50, whatever its value.
  const ByteField flat = f.ToDisplayImage(50, 50);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(flat[0][v], 50);
  // low > high: the image's own range.
  ByteField sevens(3, 2, false);
  for (int i = 0; i < 6; ++i) sevens[i / 3][i % 3] = 7;
  const ByteField own = sevens.ToDisplayImage(1, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(own[i / 3][i % 3], 7);
  ByteField span(3, 1, false);
  span[0][0] = 40;
  span[0][1] = 60;
  span[0][2] = 50;
  // The span 40..60 is the image's own, so 40 gives 0, 60 caps at 251, and 50 gives 10 * 252 / 20
  // = 126.
  const ByteField spanned = span.ToDisplayImage(200, 100);
  EXPECT_EQ(spanned[0][0], 0);
  EXPECT_EQ(spanned[0][1], 251);
  EXPECT_EQ(spanned[0][2], 126);

  EXPECT_FALSE(ByteField().ToDisplayImage(0, 255).IsOk());
}

TEST(DisplayImages, InvertPalette) {
  ByteField f = AllIndices();
  // Ramp indices 0..251 become 251 - v, 252 and 253 swap, and 254 and 255 stay, so a second
  // inversion restores every index.
  ASSERT_TRUE(f.InvertPalette());
  const struct {
    int before, after;
  } table[] = {{0, 251},   {251, 0},   {125, 126}, {126, 125},
               {252, 253}, {253, 252}, {254, 254}, {255, 255}};
  for (const auto& t : table) EXPECT_EQ(f[t.before / 16][t.before % 16], t.after) << t.before;
  ASSERT_TRUE(f.InvertPalette());
  for (int i = 0; i < 256; ++i) EXPECT_EQ(f[i / 16][i % 16], i);

  // A rectangle, corners in any order and included; outside unchanged.
  ASSERT_TRUE(f.InvertPalette(2, 1, 1, 0));
  // The corners (2, 1) and (1, 0) cover columns 1..2 of rows 0..1: index 1 becomes 250 and index
  // 18 becomes 233.
  EXPECT_EQ(f[0][1], 250);
  EXPECT_EQ(f[1][2], 251 - 18);
  EXPECT_EQ(f[0][0], 0);
  EXPECT_EQ(f[0][3], 3);
  EXPECT_EQ(f[2][1], 33);
  // Column 16 lies past the last column of a width-16 image.
  EXPECT_FALSE(f.InvertPalette(0, 0, 16, 0));
  EXPECT_FALSE(ByteField().InvertPalette());
}

TEST(DisplayRender, EveryIndexShowsItsPaletteEntry) {
  const ByteField image = AllIndices();
  const Palette palette = Distinct();
  const RgbBuffer rgb = RenderDisplayImage(image, palette);
  ASSERT_TRUE(rgb.IsOk());
  EXPECT_EQ(rgb.Width(), 16);
  EXPECT_EQ(rgb.Height(), 16);
  // Three bytes per pixel and no row padding: 16 * 3 = 48.
  EXPECT_EQ(rgb.Stride(), 48u);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(SameColour(rgb.At(i % 16, i / 16), palette, i)) << i;
  // Top row first, red, green, blue in that order.
  EXPECT_EQ(rgb.Data()[0], palette.red[0]);
  EXPECT_EQ(rgb.Data()[1], palette.green[0]);
  EXPECT_EQ(rgb.Data()[2], palette.blue[0]);
  // Pixel 15 of row 15 starts at byte 15 * 3 = 45 and holds index 255.
  EXPECT_EQ(rgb.Row(15)[45], palette.red[255]);
}

TEST(DisplayRender, DisplayOfAnImageThroughThePalette) {
  // The display image of a ramp in the grey palette: the special entries
  // show their own colours.
  ByteField f(4, 1, false);
  const unsigned char values[4] = {5, 10, 20, 30};
  for (int x = 0; x < 4; ++x) f[0][x] = values[x];
  // Values 5, 10, 20 and 30 become indices 252, 0, 251 and 253, so the render shows the reddened
  // entry 252, grey entries 0 and 251, and entry 253.
  const ByteField display = f.ToDisplayImage(10, 20);
  Palette palette = DefaultGreyPalette();
  palette.red[252] = 255;
  palette.green[252] = palette.blue[252] = 0;
  const RgbBuffer rgb = RenderDisplayImage(display, palette);
  ASSERT_TRUE(rgb.IsOk());
  EXPECT_TRUE(SameColour(rgb.At(0, 0), palette, 252));
  EXPECT_EQ(rgb.At(0, 0).r, 255);
  EXPECT_EQ(rgb.At(1, 0).r, 0);
  EXPECT_EQ(rgb.At(2, 0).g, 251);
  EXPECT_TRUE(SameColour(rgb.At(3, 0), palette, 253));
}

TEST(DisplayRender, RectangleRenderedAgainEqualsAFullRender) {
  ByteField image = AllIndices();
  const Palette palette = Distinct();
  for (int zoom : {1, 3}) {
    RgbBuffer rgb = RenderDisplayImage(image, palette, zoom);
    ASSERT_TRUE(rgb.IsOk()) << zoom;
    // Change a rectangle of pixels, then render only it again.
    ByteField changed = image.Copy();
    for (int y = 3; y < 7; ++y)
      for (int x = 5; x < 14; ++x) changed[y][x] = static_cast<unsigned char>(255 - changed[y][x]);
    // No zoom is passed here; the rectangle is in image pixels, with x 5, y 3, width 9 and height
    // 4 matching the loops above.
    ASSERT_TRUE(RenderDisplayRect(changed, palette, 5, 3, 9, 4, rgb));
    const RgbBuffer full = RenderDisplayImage(changed, palette, zoom);
    ASSERT_TRUE(full.IsOk());
    const std::size_t bytes = full.Stride() * static_cast<std::size_t>(full.Height());
    EXPECT_EQ(std::memcmp(rgb.Data(), full.Data(), bytes), 0) << zoom;
  }
  RgbBuffer rgb = RenderDisplayImage(image, palette);
  const std::vector<unsigned char> before(rgb.Data(), rgb.Data() + 16 * 48);
  EXPECT_FALSE(RenderDisplayRect(image, palette, 10, 0, 7, 1, rgb));  // reaches beyond
  EXPECT_FALSE(RenderDisplayRect(image, palette, 0, 0, 0, 1, rgb));
  ByteField other(8, 16, true);
  EXPECT_FALSE(RenderDisplayRect(other, palette, 0, 0, 1, 1, rgb));  // no whole zoom
  // None of the refused calls wrote into the buffer.
  EXPECT_EQ(std::vector<unsigned char>(rgb.Data(), rgb.Data() + 16 * 48), before);
}

// Zoom 4 turns each image pixel into a 4 x 4 block, so a 3 x 2 image renders as 12 x 8.
TEST(DisplayRender, BlockZoom) {
  ByteField image(3, 2, false);
  for (int i = 0; i < 6; ++i) image[i / 3][i % 3] = static_cast<unsigned char>(40 * i);
  const Palette palette = Distinct();
  const RgbBuffer rgb = RenderDisplayImage(image, palette, 4);
  ASSERT_TRUE(rgb.IsOk());
  EXPECT_EQ(rgb.Width(), 12);
  EXPECT_EQ(rgb.Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_TRUE(SameColour(rgb.At(x, y), palette, image[y / 4][x / 4])) << x << "," << y;
}

TEST(DisplayRender, OversizedRequestsFailCleanly) {
  const Palette palette = Distinct();
  ByteField wide(30000, 1, true);
  ASSERT_TRUE(wide.IsOk());
  EXPECT_TRUE(RenderDisplayImage(wide, palette).IsOk());
  EXPECT_FALSE(RenderDisplayImage(wide, palette, 2).IsOk());  // 60000 pixels wide
  const ByteField small = AllIndices();
  EXPECT_FALSE(RenderDisplayImage(small, palette, 0).IsOk());
  EXPECT_FALSE(RenderDisplayImage(small, palette, -3).IsOk());
  // A zoom of 1 << 30 is refused as well; together with the cases above, 30000 pixels wide renders
  // while 32768 and 60000 pixels wide do not.
  EXPECT_FALSE(RenderDisplayImage(small, palette, 1 << 30).IsOk());
  EXPECT_FALSE(RenderDisplayImage(small, palette, 2048).IsOk());  // 32768 pixels wide
  EXPECT_FALSE(RenderDisplayImage(ByteField(), palette).IsOk());
  // RgbBuffer itself refuses a zero side and a side past kMaxRenderSide.
  EXPECT_FALSE(RgbBuffer(0, 5).IsOk());
  EXPECT_FALSE(RgbBuffer(kMaxRenderSide + 1, 1).IsOk());
}

}  // namespace
