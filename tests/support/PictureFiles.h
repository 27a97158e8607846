// Picture files of every kind a slide show takes, with pixels the tests know:
// true-colour and colour-table BMP, XPM, GIF, images and 2D data. The BMP,
// XPM and GIF bytes are written by hand from their formats; images and 2D
// data through the program's writers (they are inputs, not answers).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/Bases.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/Palette.h"
#include "support/TestFiles.h"

namespace picturefiles {

// The colour of pixel (x, y) of the test pictures.
using PixelRule = std::function<RgbPixel(int x, int y)>;

inline RgbPixel Gradient(int x, int y) {
  return RgbPixel{static_cast<unsigned char>(10 * x), static_cast<unsigned char>(20 * y),
                  static_cast<unsigned char>(200 - x - y)};
}

// A colour palette no built-in one equals: entry i = (i, 255 - i, 7i % 256).
inline Palette MarkedPalette() {
  Palette p;
  p.type = 0;
  for (int i = 0; i < 256; ++i) {
    p.red[i] = static_cast<unsigned char>(i);
    p.green[i] = static_cast<unsigned char>(255 - i);
    p.blue[i] = static_cast<unsigned char>((7 * i) % 256);
  }
  return p;
}

// A 24-bit BMP: rows bottom-up, blue, green, red, padded to 4 bytes.
inline std::string WriteTrueColourBmp(const std::string& path, int width, int height,
                                      const PixelRule& pixel = Gradient) {
  std::vector<unsigned char> bytes = testfiles::BlankBmp(24, width, height);
  const int row = (24 * width + 31) / 32 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const RgbPixel p = pixel(x, y);
      unsigned char* at = &bytes[54 + static_cast<std::size_t>(height - 1 - y) * row + 3 * x];
      at[0] = p.b;
      at[1] = p.g;
      at[2] = p.r;
    }
  testfiles::WriteAll(path, bytes);
  return path;
}

// An 8-bit BMP whose colour table has red at 1 and blue at 2; pixel (x, y)
// has index (x + y) % 3 (0 is black).
inline std::string WriteColourTableBmp(const std::string& path, int width, int height) {
  std::vector<unsigned char> bytes = testfiles::BlankBmp(8, width, height);
  bytes[54 + 4 * 1 + 2] = 255;  // entry 1: blue, green, red, 0
  bytes[54 + 4 * 2 + 0] = 255;  // entry 2
  const int row = (8 * width + 31) / 32 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bytes[54 + 1024 + static_cast<std::size_t>(height - 1 - y) * row + x] =
          static_cast<unsigned char>((x + y) % 3);
  testfiles::WriteAll(path, bytes);
  return path;
}
inline RgbPixel ColourTablePixel(int x, int y) {
  static const RgbPixel table[3] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
  return table[(x + y) % 3];
}

// A 3 x 2 XPM: "rgb" over "bgr" in pure red, green and blue.
inline std::string WriteXpm(const std::string& path) {
  testfiles::WriteText(path,
                       "/* XPM */\nstatic char *p[] = {\n\"3 2 3 1\",\n\"r c #FF0000\",\n"
                       "\"g c #00FF00\",\n\"b c #0000FF\",\n\"rgb\",\n\"bgr\"};\n");
  return path;
}
inline RgbPixel XpmPixel(int x, int y) {
  static const RgbPixel rgb[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  return rgb[y == 0 ? x : 2 - x];
}

// A 1 x 1 GIF89a whose one pixel has the colour (0x12, 0x34, 0x56): a global
// table of two colours, one image, LZW codes clear (4), 0, end (5) in three
// bits each.
inline std::string WriteGif(const std::string& path, int screenWidth = 1, int screenHeight = 1) {
  std::vector<unsigned char> bytes = {'G', 'I', 'F', '8', '9', 'a',
                                      static_cast<unsigned char>(screenWidth & 0xFF),
                                      static_cast<unsigned char>(screenWidth >> 8),
                                      static_cast<unsigned char>(screenHeight & 0xFF),
                                      static_cast<unsigned char>(screenHeight >> 8),
                                      0x80, 0, 0,
                                      0x12, 0x34, 0x56, 0, 0, 0,
                                      ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                      2, 2, 0x44, 0x01, 0,
                                      ';'};
  testfiles::WriteAll(path, bytes);
  return path;
}
constexpr RgbPixel kGifPixel{0x12, 0x34, 0x56};

// A binary image ("ig") with pixel (x, y) = value(x, y).
inline std::string WriteImage(const std::string& path, int width, int height,
                              const std::function<int(int, int)>& value) {
  ByteField image(width, height, true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image[y][x] = static_cast<unsigned char>(value(x, y));
  EXPECT_TRUE(testfiles::WriteFile(
      path, [&](FILE* f) { return image.Write(f, FileCode::Binary, nullptr); }));
  return path;
}

// A binary 2D-data file of the kind with pixel (x, y) = value(x, y).
inline std::string WriteField(const std::string& path, int width, int height, std::uint32_t kind,
                              const std::function<double(int, int)>& value) {
  DoubleField field(width, height, true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) field[y][x] = value(x, y);
  EXPECT_TRUE(field.SetKind(kind));
  EXPECT_TRUE(testfiles::WriteFile(
      path, [&](FILE* f) { return field.Write(f, FileCode::Binary, nullptr); }));
  return path;
}

}  // namespace picturefiles
