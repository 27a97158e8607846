// The image files: ITEX, "ig" and "IG" images with their raw variants, BMP
// (written here, built by hand and made by ImageMagick), XPM, the probes and
// the file information, and the refusal of bad files.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/ImageFiles.h"
#include "data/Palette.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using testfiles::WriteFile;

namespace {

using Bytes = std::vector<unsigned char>;
using Rgb = std::array<unsigned char, 3>;

// A w x h image whose pixels differ from row to row and column to column.
ByteField Pattern(int w, int h) {
  ByteField f(w, h, false);
  // Each pixel is (37 * y + 11 * x + 3) cut to 8 bits, so neighbours always differ; Pattern(3, 2)
  // gives rows 3, 14, 25 and 40, 51, 62, the values the raw ASCII writer is checked against below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>(37 * y + 11 * x + 3);
  return f;
}

// Copies Width() bytes from each row pointer, so two fields can be compared with EXPECT_EQ and a
// mismatch prints the rows.
std::vector<Bytes> Pixels(const ByteField& f) {
  std::vector<Bytes> rows;
  for (int y = 0; y < f.Height(); ++y) rows.emplace_back(f[y], f[y] + f.Width());
  return rows;
}

// Takes a byte count per row rather than a width because 24-bit readers return three bytes per
// pixel, e.g. 15 bytes for a row of 5 pixels.
std::vector<Bytes> MatrixRows(unsigned char** rows, int rowBytes, int height) {
  std::vector<Bytes> out;
  for (int y = 0; y < height; ++y) out.emplace_back(rows[y], rows[y] + rowBytes);
  return out;
}

// The name is a fresh copy, so whatever the constructor does to it stays inside this helper;
// callers see only the field.
ByteField LoadImage(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  return ByteField(name);
}

// Loads the file over an image that holds pixels: the load must fail, clear
// the name and write exactly the expected protocol text.
void ExpectLoadRefused(const std::string& path, const std::string& what,
                       const std::string& protocol) {
  // Starts from a field that already holds pixels, so IsOk() being false proves the failed load
  // discarded them. The protocol text must match exactly, so "" means the refusal must be silent;
  // callers reset the headless services before each call.
  NewString name = NewString::Copy(path.c_str());
  ByteField f = Pattern(2, 2);
  f.Load(name);
  EXPECT_FALSE(f.IsOk()) << what;
  EXPECT_TRUE(name.IsNull()) << what;
  EXPECT_EQ(headless::ProtocolText(), protocol) << what;
}

// The bytes as they are, for comparing header text.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Little-endian, low byte first: 0x1234 becomes 34 12. Bits above 16 are dropped.
void Le16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Little-endian over four bytes, as in the BMP and ITEX headers built here.
void Le32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
// The top byte is widened to 32 bits before the 24-bit shift, so a byte of 0x80 or more is not
// shifted into the sign bit of an int.
std::uint32_t GetLe32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// An owned picture from a reader.
struct Picture {
  // Owned by the destructor; a copied Picture would hand the same rows to two destructors, so each
  // one is used only in place.
  unsigned char** rows = nullptr;
  // Starts at -1 so a test can tell whether the reader wrote the size.
  int width = -1;
  int height = -1;
  bool grey = false;
  // Left default-constructed, so comparing with Palette() shows whether the reader touched it.
  Palette palette;
  ~Picture() { tFreeMatrix(&rows); }
};

void ReadBmp(const std::string& path, Picture& p) {
  // The reader returns the row pointers and reports size, grey flag and palette through the
  // pointers.
  p.rows = ReadBmpFile(path.c_str(), &p.width, &p.height, &p.grey, &p.palette);
}
void ReadXpm(const std::string& path, Picture& p) {
  p.rows = ReadXpmFile(path.c_str(), &p.width, &p.height, &p.grey, &p.palette);
}

// ---- A BMP file built by hand ----------------------------------------------------

struct BmpSpec {
  std::int32_t width;
  // Positive height stores rows bottom-up, negative stores them top-down; HandBmp orders the rows
  // by this sign.
  std::int32_t height;  // negative: top-down
  // Defaults let {w, h} stand for an uncompressed 8-bit file with the 40-byte info header.
  unsigned bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t infoSize = 40;
};

// The file of a picture whose rows are given top first: one byte per pixel
// (8 bits) or red, green, blue per pixel (24 bits); the colour table is
// written in full as given.
Bytes HandBmp(const BmpSpec& s, const std::vector<Rgb>& table, const std::vector<Bytes>& rows) {
  // Four bytes per table entry: blue, green, red and a zero byte. The offset of the pixels is the
  // 14-byte file header plus the info header plus the table; 40 bytes and 256 entries give 14 + 40
  // + 1024 = 1078.
  const std::size_t tableBytes = 4 * table.size();
  const std::size_t offset = 14 + s.infoSize + tableBytes;
  // Zero-filled, so every field not set below (reserved words, resolutions, colour counts, image
  // size) is 0.
  Bytes b(offset, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The pixel offset follows the info size, so a larger info header moves the table and the pixels
  // together.
  Le32(b, 10, static_cast<std::uint32_t>(offset));
  Le32(b, 14, s.infoSize);
  Le32(b, 18, static_cast<std::uint32_t>(s.width));
  Le32(b, 22, static_cast<std::uint32_t>(s.height));
  // One plane.
  Le16(b, 26, 1);
  Le16(b, 28, s.bits);
  Le32(b, 30, s.compression);
  // Entries are given red, green, blue and stored in file order blue, green, red.
  for (std::size_t i = 0; i < table.size(); ++i) {
    b[14 + s.infoSize + 4 * i + 0] = table[i][2];
    b[14 + s.infoSize + 4 * i + 1] = table[i][1];
    b[14 + s.infoSize + 4 * i + 2] = table[i][0];
  }
  // The number of rows written need not match the height; the refusal tests use this to build
  // headers that promise more pixels than the file holds.
  const bool bottomUp = s.height > 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A copy, so the swap and the padding below leave the caller's rows unchanged.
    Bytes row = rows[bottomUp ? rows.size() - 1 - i : i];
    // 24-bit pixels are given as red, green, blue and stored as blue, green, red.
    if (s.bits == 24)
      for (std::size_t x = 0; x + 2 < row.size(); x += 3) std::swap(row[x], row[x + 2]);
    // Rounds each row up to a multiple of 4 bytes: 5 becomes 8, 15 becomes 16.
    row.resize((row.size() + 3) & ~std::size_t{3}, 0);
    b.insert(b.end(), row.begin(), row.end());
  }
  // The file size is known only after the pixels are appended.
  Le32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

// Entry i is the grey level i.
std::vector<Rgb> GreyTable() {
  std::vector<Rgb> t;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<unsigned char>(i);
    t.push_back({v, v, v});
  }
  return t;
}

// Red and green differ for every entry, so the table never reads as grey. Blue 7 * i wraps to 8
// bits.
std::vector<Rgb> ColourTable() {
  std::vector<Rgb> t;
  for (int i = 0; i < 256; ++i)
    t.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                 static_cast<unsigned char>(7 * i)});
  return t;
}

// Reads the first 256 entries, so the table must hold at least that many. The palette type is set
// as given.
Palette FromTable(const std::vector<Rgb>& table, unsigned char type) {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p.red[i] = table[i][0];
    p.green[i] = table[i][1];
    p.blue[i] = table[i][2];
  }
  p.type = type;
  return p;
}

// ---- ITEX ------------------------------------------------------------------------

TEST(ItexFiles, ExactLayoutAndRoundTrip) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.pic");
  const ByteField image = Pattern(5, 3);
  // Writing with this code must give the layout checked below: a 64-byte header, a 32-byte
  // comment, then the pixels.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x80011, nullptr); }));
  const Bytes b = testfiles::ReadAll(path);
  // 96 header and comment bytes plus 5 * 3 = 15 pixel bytes.
  ASSERT_EQ(b.size(), 96u + 15u);
  // Expected header: "IM", comment length 32 at byte 2, width 5 at byte 4, height 3 at byte 6, and
  // every other byte 0.
  Bytes head(64, 0);
  head[0] = 'I';
  head[1] = 'M';
  Le16(head, 2, 32);
  Le16(head, 4, 5);
  Le16(head, 6, 3);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 64), head);
  EXPECT_EQ(Text(Bytes(b.begin() + 64, b.begin() + 96)), "ITEX Image File: Created by PHAX");
  // Compares against 15 bytes from the first row pointer, so the field's rows are taken to lie one
  // after another.
  EXPECT_EQ(Bytes(b.begin() + 96, b.end()), Bytes(image[0], image[0] + 15));

  const ByteField back = LoadImage(path);
  ASSERT_TRUE(back.IsOk());
  EXPECT_EQ(Pixels(back), Pixels(image));
}

TEST(ItexFiles, ReadsForeignCommentsAndRefusesBadHeaders) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.pic");
  // A header as another program writes it: offsets set, a 3-character comment.
  auto itex = [](int commentLength, int w, int h, int type, const std::string& comment,
                 std::size_t pixels) {
    // Bytes 8 and 10 are set nonzero, where the writer above leaves 0, so the reader must accept
    // them. The file type goes at byte 12.
    Bytes b(64, 0);
    b[0] = 'I';
    b[1] = 'M';
    Le16(b, 2, static_cast<unsigned>(commentLength));
    Le16(b, 4, static_cast<unsigned>(w));
    Le16(b, 6, static_cast<unsigned>(h));
    Le16(b, 8, 17);
    Le16(b, 10, 4);
    Le16(b, 12, static_cast<unsigned>(type));
    for (const char c : comment) b.push_back(static_cast<unsigned char>(c));
    // Pixel i is 9 * i, so a 2 x 2 image reads 0, 9, 18, 27.
    for (std::size_t i = 0; i < pixels; ++i) b.push_back(static_cast<unsigned char>(i * 9));
    return b;
  };
  // The 3 comment bytes sit between header and pixels; the reader must skip exactly that many to
  // get 0, 9, 18, 27.
  testfiles::WriteAll(path, itex(3, 2, 2, 0, "abc", 4));
  // A header with no comment, cut to 20 bytes for the truncated-header case.
  const Bytes whole = itex(0, 2, 2, 0, "", 4);
  const ByteField image = LoadImage(path);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(Pixels(image), (std::vector<Bytes>{{0, 9}, {18, 27}}));

  const struct {
    const char* what;
    Bytes bytes;
    const char* protocol;
  } cases[] = {
      {"file type 1", itex(0, 2, 2, 1, "", 4), ""},
      {"comment length 256", itex(256, 2, 2, 0, std::string(256, 'c'), 4), ""},
      {"comment length -1", itex(0xFFFF, 2, 2, 0, "", 4), ""},
      {"width 0", itex(0, 0, 2, 0, "", 4),
       "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 2"},
      {"width 30001", itex(0, 30001, 1, 0, "", 4),
       "\nInvalid Dimension Encountered for 2D Data (width = 30001, height = 1"},
      {"negative height", itex(0, 2, 0xFFFE, 0, "", 4),
       "\nInvalid Dimension Encountered for 2D Data (width = 2, height = -2"},
      {"truncated header", Bytes(whole.begin(), whole.begin() + 20), ""},
      {"truncated comment", itex(40, 2, 2, 0, "short", 0), ""},
      {"truncated pixels", itex(0, 2, 2, 0, "", 3), ""},
      {"largest size, few pixels", itex(0, 30000, 30000, 0, "", 4), ""},
  };
  // Resetting first leaves only this case's protocol text to compare. A length of 0xFFFF reads as
  // -1 and a height of 0xFFFE as -2, so the header words are read as signed 16-bit numbers.
  for (const auto& c : cases) {
    headless::Reset();
    testfiles::WriteAll(path, c.bytes);
    ExpectLoadRefused(path, c.what, c.protocol);
  }
}

// ---- Binary and ASCII images ------------------------------------------------------

TEST(ImageFiles, BinaryAndRawLayouts) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.img");
  const ByteField image = Pattern(3, 2);
  // This code writes the text header "ig w h" and a newline, then the raw bytes.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x11, nullptr); }));
  const Bytes b = testfiles::ReadAll(path);
  const std::string head = "ig 3 2\n";
  // Seven header bytes plus 3 * 2 pixels.
  ASSERT_EQ(b.size(), head.size() + 6);
  EXPECT_EQ(Text(Bytes(b.begin(), b.begin() + 7)), head);
  EXPECT_EQ(Bytes(b.begin() + 7, b.end()), Bytes(image[0], image[0] + 6));
  const ByteField back = LoadImage(path);
  ASSERT_TRUE(back.IsOk());
  EXPECT_EQ(Pixels(back), Pixels(image));

  // This code writes the pixels alone, with no header.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x2000010, nullptr); }));
  EXPECT_EQ(testfiles::ReadAll(path), Bytes(image[0], image[0] + 6));
  // This code writes text with no header: each value is preceded by the separator and formatted by
  // "%3d", and each row ends with a newline.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x4000010, "%3d", '\t'); }));
  EXPECT_EQ(testfiles::ReadText(path), "\t  3\t 14\t 25\n\t 40\t 51\t 62\n");
}

TEST(ImageFiles, AsciiLayoutFormatsAndRoundTrips) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  ByteField image(3, 2, false);
  const unsigned char values[6] = {0, 7, 255, 128, 9, 200};
  // i / 3 is the row, i % 3 the column.
  for (int i = 0; i < 6; ++i) image[i / 3][i % 3] = values[i];

  // This code writes a text header holding the size and format, then each value preceded by the
  // separator.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x12, "%3d", ' '); }));
  EXPECT_EQ(testfiles::ReadText(path), "IG 3 2 %3d\n   0   7 255\n 128   9 200\n");

  // Every format writes values that read back, also octal and hexadecimal.
  for (const char* format : {"%d", "%4d", "%-3d", "%u", "%i", "%o", "%#o", "%x", "%#X", "%d%%"}) {
    // The format stored in the header must be the one used to read: 255 written with "%o" is
    // "377", which read as decimal would not fit in 8 bits.
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.WriteAscii(f, format, '\t'); }));
    const ByteField back = LoadImage(path);
    ASSERT_TRUE(back.IsOk()) << format;
    EXPECT_EQ(Pixels(back), Pixels(image)) << format;
    EXPECT_STREQ(back.GetFormat(), format);
  }
  // An unsafe or missing format is written as "%d".
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.WriteAscii(f, "%s", ' '); }));
  EXPECT_EQ(testfiles::ReadText(path), "IG 3 2 %d\n 0 7 255\n 128 9 200\n");
}

TEST(ImageFiles, AsciiReaderRules) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  // Values keep their low 8 bits: 256 gives 0, 300 gives 44, -1 gives 255, -256 gives 0. The long
  // format is kept to its first 39 characters, "%5d" and 36 of the 40 x's.
  const struct {
    const char* what;
    std::string text;
    std::vector<Bytes> pixels;
    std::string format;
  } cases[] = {
      {"low 8 bits", "IG 2 2 %d\n256 300\n-1 -256\n", {{0, 44}, {255, 0}}, "%d"},
      {"one line, separators", "IG\n\n 2;2 %d\n1,2;3:4\n", {{1, 2}, {3, 4}}, "%d"},
      {"no format", "IG 2 1\n5 6\n", {{5, 6}}, "%d"},
      {"format on the next line", "IG 2 1\n%4d\n5 6\n", {{5, 6}}, "%4d"},
      {"unsafe format", "IG 2 1 %n\n5 6\n", {{5, 6}}, "%d"},
      {"carriage returns", "IG 2 1 %d\r\n5 6\r\n", {{5, 6}}, "%d"},
      {"literal after the value", "IG 2 1 %d%%\n5% 6%\n", {{5, 6}}, "%d%%"},
      {"hexadecimal", "IG 3 1 %x\nff 0x10 0\n", {{255, 16, 0}}, "%x"},
      {"long format line",
       "IG 1 1 %5d" + std::string(40, 'x') + "\n7\n",
       {{7}},
       "%5d" + std::string(36, 'x')},
  };
  // Each case must load, give these pixels and keep this format.
  for (const auto& c : cases) {
    testfiles::WriteText(path, c.text);
    const ByteField f = LoadImage(path);
    ASSERT_TRUE(f.IsOk()) << c.what;
    EXPECT_EQ(Pixels(f), c.pixels) << c.what;
    EXPECT_EQ(f.GetFormat(), c.format) << c.what;
  }
}

TEST(ImageFiles, BadBinaryAndAsciiImagesAreRefused) {
  testfiles::TempDir dir;
  const std::string path = dir.File("bad");
  const struct {
    const char* what;
    std::string bytes;
    const char* protocol;
  } cases[] = {
      {"empty file", "", ""},
      {"tag only", "ig", ""},
      {"2D data tag", "2D 1 1 %g\n1\n", ""},
      {"truncated pixels", "ig 2 2\nabc", ""},
      {"height 0", "ig 2 0\nab", ""},
      {"largest size, few pixels", "ig 30000 30000\nabcd", ""},
      {"ascii: fewer values", "IG 2 2 %d\n1 2 3\n", ""},
      {"ascii: a word", "IG 2 1 %d\n1 two\n", ""},
      {"ascii: a decimal point", "IG 2 1 %d\n1 .5\n", ""},
      {"ascii: a lone sign", "IG 2 1 %d\n1 -\n", ""},
      {"ascii: width over the limit", "IG 30001 1 %d\n1\n",
       "\nInvalid Dimension Encountered for 2D Data (width = 30001, height = 1"},
      {"ascii: more values promised than characters", "IG 30000 30000 %d\n1 2\n", ""},
  };
  // Every refusal must also leave no message, and only the case over the width limit writes
  // protocol text.
  for (const auto& c : cases) {
    headless::Reset();
    testfiles::WriteText(path, c.bytes);
    ExpectLoadRefused(path, c.what, c.protocol);
    EXPECT_TRUE(headless::Messages().empty()) << c.what;
  }
}

TEST(ImageFiles, LoadAsksForAMissingNameAndWritersRefuse) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.img");
  const ByteField image = Pattern(2, 2);
  // The binary writer's output must be a file the loader reads.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.WriteBinary(f); }));
  // The empty name makes the constructor ask for a file; the queued answer stands in for the
  // user's choice and must end up in the name.
  headless::QueueOpenFileAnswer(path.c_str());
  NewString name;
  const ByteField loaded(name);
  ASSERT_TRUE(loaded.IsOk());
  EXPECT_STREQ(name.Get(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  // Exactly one selector call, showing the image file filter.
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, ImageFileFilter());

  // This stream accepts every write, so the refusals below come from the codes 0 and 0x40, the
  // empty field and the null stream.
  FILE* devnull = std::fopen("/dev/null", "wb");
  ASSERT_NE(devnull, nullptr);
  EXPECT_FALSE(image.Write(devnull, 0, nullptr));
  EXPECT_FALSE(image.Write(devnull, 0x40, nullptr));
  EXPECT_FALSE(ByteField().Write(devnull, 0x11, nullptr));
  EXPECT_FALSE(image.Write(nullptr, 0x11, nullptr));
  std::fclose(devnull);
  // Writes to /dev/full fail; unbuffered, each write fails at once instead of at fclose, so each
  // writer must see and report the failure. Skipped where the device cannot be opened.
  if (FILE* full = std::fopen("/dev/full", "wb")) {
    setvbuf(full, nullptr, _IONBF, 0);
    for (FileTypeCode code : {0x100011u, 0x80011u, 0x11u, 0x12u, 0x2000010u, 0x4000010u})
      EXPECT_FALSE(image.Write(full, code, "%d")) << std::hex << code;
    std::fclose(full);
  }
}

// ---- BMP -------------------------------------------------------------------------

TEST(BmpFiles, WrittenHeaderBytes) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.bmp");
  const ByteField image = Pattern(5, 2);
  const Palette colours = FromTable(ColourTable(), 0);
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return WriteBmpFile(f, image, colours); }));
  const Bytes b = testfiles::ReadAll(path);
  // 1078 bytes of headers and table plus two rows of 5 pixels padded to 8.
  ASSERT_EQ(b.size(), 1078u + 8u * 2u);
  // clang-format off
  const Bytes header = {
      'B', 'M', 0x46, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,  // "BM", file size, 0, 0, offset
      40, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0,                      // info size, width, height
      1, 0, 8, 0, 0, 0, 0, 0, 16, 0, 0, 0,                      // planes, bits, compression, size
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};          // resolutions, colours
  // clang-format on
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 54), header);
  // Every table entry is written blue, green, red, then a zero byte.
  for (int i = 0; i < 256; ++i) {
    const Bytes entry(b.begin() + 54 + 4 * i, b.begin() + 58 + 4 * i);
    EXPECT_EQ(entry, (Bytes{colours.blue[i], colours.green[i], colours.red[i], 0})) << i;
  }
  // Bottom row first, three zero bytes of padding each.
  Bytes rows;
  // Bottom row first, as a positive height in the header requires.
  for (int y : {1, 0}) {
    rows.insert(rows.end(), image[y], image[y] + 5);
    rows.insert(rows.end(), {0, 0, 0});
  }
  EXPECT_EQ(Bytes(b.begin() + 1078, b.end()), rows);

  // Byte 20 of the info header holds the image size: rows of 5 padded to 8, times 262 rows, gives
  // 2096.
  const BitmapInfo info = MakeBitmapInfo(5, 262, colours);
  EXPECT_EQ(GetLe32(Bytes(info.header, info.header + 40), 20), 8u * 262u);
}

TEST(BmpFiles, GreyRoundTripThroughTheImageWriter) {
  testfiles::TempDir dir;
  const std::string path = dir.File("g.bmp");
  // Widths 1, 4, 5 and 7 need 3, 0, 3 and 1 padding bytes per row.
  for (int w : {1, 4, 5, 7}) {
    const ByteField image = Pattern(w, 3);
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, 0x100011, nullptr); }));
    // The file is identified by the same code it was written with.
    EXPECT_EQ(ReadImageFileIdByName(path.c_str()), 0x100011u);
    const ByteField back = LoadImage(path);
    ASSERT_TRUE(back.IsOk()) << w;
    EXPECT_EQ(Pixels(back), Pixels(image)) << w;

    Picture p;
    ReadBmp(path, p);
    ASSERT_NE(p.rows, nullptr);
    // A grey file comes back with the grey flag set and the default grey palette of type 1.
    EXPECT_TRUE(p.grey);
    EXPECT_EQ(p.palette.type, 1);
    EXPECT_TRUE(p.palette == DefaultGreyPalette());
    EXPECT_EQ(MatrixRows(p.rows, w, 3), Pixels(image));
  }
}

TEST(BmpFiles, ColourPictureGivesIndicesAndItsTable) {
  testfiles::TempDir dir;
  const std::string path = dir.File("c.bmp");
  const ByteField image = Pattern(6, 4);
  const Palette colours = FromTable(ColourTable(), 0);
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return WriteBmpFile(f, image, colours); }));
  int w = 0;
  int h = 0;
  // The probe gives a different code for a colour file than for the grey one, and reports its
  // size.
  EXPECT_EQ(ProbeBmpFile(path.c_str(), &w, &h), 0x100021u);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  Picture p;
  ReadBmp(path, p);
  ASSERT_NE(p.rows, nullptr);
  EXPECT_FALSE(p.grey);
  EXPECT_TRUE(p.palette == colours);
  // The reader returns the indices and the full colour table unchanged.
  EXPECT_EQ(MatrixRows(p.rows, 6, 4), Pixels(image));
  // Not an image: the loader refuses it and clears the name.
  NewString name = NewString::Copy(path.c_str());
  ByteField f(name);
  EXPECT_FALSE(f.IsOk());
  EXPECT_TRUE(name.IsNull());
  // The file-information call also reports 0 for this colour file.
  EXPECT_EQ(ReadImageFileInfo(path.c_str(), &w, &h), 0u);
}

TEST(BmpFiles, HandBuiltFilesInBothRowOrders) {
  testfiles::TempDir dir;
  const std::string path = dir.File("h.bmp");
  const std::vector<Bytes> indices = {
      {0, 1, 2, 3, 4}, {10, 20, 30, 40, 50}, {255, 254, 253, 252, 251}};
  // 8-bit grey, bottom-up and top-down.
  for (int sign : {1, -1}) {
    // The sign flips the stored row order; the loader must give the top row first either way.
    testfiles::WriteAll(path, HandBmp({5, 3 * sign}, GreyTable(), indices));
    const ByteField f = LoadImage(path);
    ASSERT_TRUE(f.IsOk()) << sign;
    EXPECT_EQ(Pixels(f), indices) << sign;
  }
  // A grey table from white to black: the pixel is the grey level.
  std::vector<Rgb> inverted = GreyTable();
  for (Rgb& e : inverted)
    e = {static_cast<unsigned char>(255 - e[0]), static_cast<unsigned char>(255 - e[0]),
         static_cast<unsigned char>(255 - e[0])};
  testfiles::WriteAll(path, HandBmp({5, 3}, inverted, indices));
  ByteField f = LoadImage(path);
  ASSERT_TRUE(f.IsOk());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(f[y][x], 255 - indices[y][x]);
  // Red equals green everywhere, one blue differs: a colour picture.
  std::vector<Rgb> almostGrey = GreyTable();
  // One entry whose blue differs from red and green is enough to make the file a colour picture.
  almostGrey[77][2] = 78;
  testfiles::WriteAll(path, HandBmp({5, 3}, almostGrey, indices));
  EXPECT_EQ(ReadImageFileIdByName(path.c_str()), 0x100021u);
  // A larger info header (as version 5 headers have): the table follows it.
  testfiles::WriteAll(path, HandBmp({5, -3, 8, 0, 124}, GreyTable(), indices));
  EXPECT_EQ(Pixels(LoadImage(path)), indices);

  // 24-bit, width 5 (rows of 15 bytes padded to 16), both orders.
  std::vector<Bytes> rgb;
  for (int y = 0; y < 3; ++y) {
    Bytes row;
    for (int x = 0; x < 5; ++x)
      row.insert(row.end(), {static_cast<unsigned char>(50 * x), static_cast<unsigned char>(80 * y),
                             static_cast<unsigned char>(x + y + 1)});
    rgb.push_back(row);
  }
  for (int sign : {1, -1}) {
    testfiles::WriteAll(path, HandBmp({5, 3 * sign, 24}, {}, rgb));
    Picture p;
    ReadBmp(path, p);
    ASSERT_NE(p.rows, nullptr) << sign;
    EXPECT_FALSE(p.grey);
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 3);
    // A 24-bit file has no table, so the palette stays as constructed.
    EXPECT_TRUE(p.palette == Palette());  // untouched
    EXPECT_EQ(MatrixRows(p.rows, 15, 3), rgb) << sign;
    // 24-bit files get this code, which is also what the refusal tests expect for 4-bit and RLE
    // files.
    EXPECT_EQ(ReadImageFileIdByName(path.c_str()), 0x100001u);
  }
}

TEST(BmpFiles, MadeByImageMagick) {
  // Looked for at this fixed path; the test is skipped where it cannot be opened.
  const char* convert = "/usr/bin/convert";
  if (FILE* probe = std::fopen(convert, "rb")) {
    std::fclose(probe);
  } else {
    GTEST_SKIP() << "ImageMagick not installed";
  }
  testfiles::TempDir dir;
  // A 16 x 16 grey ramp holding every level, and a picture of 256 colours.
  std::string pgm = "P2\n16 16\n255\n";
  std::string ppm = "P3\n16 16\n255\n";
  std::vector<Bytes> grey;
  std::vector<Bytes> rgb;
  for (int y = 0; y < 16; ++y) {
    Bytes g;
    Bytes c;
    for (int x = 0; x < 16; ++x) {
      // v = 16 * y + x runs through 0..255 once, so the grey ramp holds every level once.
      const int v = 16 * y + x;
      g.push_back(static_cast<unsigned char>(v));
      // Red is v, so all 256 colours differ and an 8-bit palette can hold them exactly.
      c.insert(c.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(255 - 16 * y),
                         static_cast<unsigned char>(16 * x)});
      pgm += std::to_string(v) + " ";
      ppm += std::to_string(v) + " " + std::to_string(255 - 16 * y) + " " + std::to_string(16 * x) +
             " ";
    }
    grey.push_back(g);
    rgb.push_back(c);
    pgm += "\n";
    ppm += "\n";
  }
  testfiles::WriteText(dir.File("g.pgm"), pgm);
  testfiles::WriteText(dir.File("c.ppm"), ppm);
  // Success is exit status 0; error output is discarded.
  auto run = [&](const std::string& args) {
    const std::string command = std::string(convert) + " " + args + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
  };
  const std::string d = dir.Path() + "/";
  // 8-bit grey with the classic and with the version 5 info header.
  for (const char* target : {"BMP3:", ""}) {
    const std::string out = d + "g8.bmp";
    // No dithering and a palette type give an 8-bit file whose entries hold the exact levels.
    ASSERT_TRUE(run(d + "g.pgm +dither -type Palette -compress None " + target + out));
    const ByteField f = LoadImage(out);
    ASSERT_TRUE(f.IsOk()) << target;
    EXPECT_EQ(Pixels(f), grey) << target;
  }
  // 8-bit colour: every pixel's entry is its colour.
  ASSERT_TRUE(run(d + "c.ppm +dither -type Palette -compress None BMP3:" + d + "c8.bmp"));
  Picture p;
  ReadBmp(d + "c8.bmp", p);
  ASSERT_NE(p.rows, nullptr);
  EXPECT_FALSE(p.grey);
  // ImageMagick may order its table freely, so each pixel's entry is compared with the colour it
  // should show, not with an index.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int i = p.rows[y][x];
      EXPECT_EQ((Bytes{p.palette.red[i], p.palette.green[i], p.palette.blue[i]}),
                Bytes(rgb[y].begin() + 3 * x, rgb[y].begin() + 3 * x + 3));
    }
  // 24-bit with both info headers.
  for (const char* target : {"BMP3:", ""}) {
    const std::string out = d + "c24.bmp";
    ASSERT_TRUE(run(d + "c.ppm -type TrueColor " + std::string(target) + out));
    Picture q;
    ReadBmp(out, q);
    ASSERT_NE(q.rows, nullptr) << target;
    // 16 pixels of three bytes: 48 bytes per row.
    EXPECT_EQ(MatrixRows(q.rows, 48, 16), rgb) << target;
  }
  // 4-bit colour (16 levels): a BMP, but no picture this program reads.
  ASSERT_TRUE(run(d + "g.pgm -depth 4 -colors 16 +dither -type Palette -compress None BMP3:" + d +
                  "c4.bmp"));
  // Byte 28 is the bits-per-pixel word that HandBmp writes with Le16.
  EXPECT_EQ(testfiles::ReadAll(d + "c4.bmp")[28], 4);  // bits per pixel
  EXPECT_EQ(ReadImageFileIdByName((d + "c4.bmp").c_str()), 0x100001u);
  Picture r;
  ReadBmp(d + "c4.bmp", r);
  // The 4-bit file is identified but the reader refuses it.
  EXPECT_EQ(r.rows, nullptr);
}

TEST(BmpFiles, BadFilesAreRefused) {
  testfiles::TempDir dir;
  const std::string path = dir.File("bad.bmp");
  const std::vector<Bytes> two = {{1, 2}, {3, 4}};
  // A valid 2 x 2 grey file; truncated cases are cut from it.
  Bytes full = HandBmp({2, 2}, GreyTable(), two);
  const std::vector<Rgb> greys = GreyTable();
  const std::vector<Rgb> sixteen(greys.begin(), greys.begin() + 16);
  Bytes smallInfo = full;
  // Only the info size changes to 12; the rest keeps the 40-byte layout.
  Le32(smallInfo, 14, 12);
  const struct {
    const char* what;
    Bytes bytes;
    FileTypeCode probe;  // an 8-bit file only when the reader reads it
  } cases[] = {
      {"empty file", {}, 0},
      {"tag only", {'B', 'M'}, 0},
      {"truncated headers", Bytes(full.begin(), full.begin() + 40), 0},
      {"truncated colour table", Bytes(full.begin(), full.begin() + 600), 0},
      {"truncated pixels", Bytes(full.begin(), full.end() - 1), 0},
      {"4-bit colour", HandBmp({2, 2, 4}, sixteen, {{0x12}, {0x34}}), 0x100001},
      {"8-bit RLE", HandBmp({2, 2, 8, 1}, GreyTable(), two), 0x100001},
      {"16 colour entries", HandBmp({2, 2}, sixteen, two), 0},
      {"width 30001", HandBmp({30001, 1}, GreyTable(), {}), 0},
      {"height 30001", HandBmp({1, 30001}, GreyTable(), {}), 0},
      {"height -30001", HandBmp({1, -30001}, GreyTable(), {}), 0},
      {"negative width", HandBmp({-2, 2}, GreyTable(), two), 0},
      {"zero height", HandBmp({2, 0}, GreyTable(), {}), 0},
      {"smallest int height", HandBmp({2, INT32_MIN}, GreyTable(), {}), 0},
      {"largest size, few pixels", HandBmp({30000, 30000}, GreyTable(), two), 0},
      {"24-bit, largest size, few pixels", HandBmp({30000, -30000, 24}, {}, {{1, 2, 3}}), 0x100001},
      {"small info header", smallInfo, 0},
  };
  // Each case must give the listed probe code, no rows from the reader with flag and palette left
  // as they were, and a silent refusal by the loader that clears the name.
  for (const auto& c : cases) {
    headless::Reset();
    testfiles::WriteAll(path, c.bytes);
    EXPECT_EQ(ReadImageFileIdByName(path.c_str()), c.probe) << c.what;
    Picture p;
    ReadBmp(path, p);
    EXPECT_EQ(p.rows, nullptr) << c.what;
    EXPECT_FALSE(p.grey) << c.what;
    EXPECT_TRUE(p.palette == Palette()) << c.what;  // untouched
    NewString name = NewString::Copy(path.c_str());
    ByteField f(name);
    EXPECT_FALSE(f.IsOk()) << c.what;
    EXPECT_TRUE(name.IsNull()) << c.what;
    EXPECT_EQ(headless::ProtocolText(), "") << c.what;
  }
}

// ---- XPM -------------------------------------------------------------------------

std::string Xpm(const std::string& values, const std::vector<std::string>& colours,
                const std::vector<std::string>& rows) {
  // Lines follow the XPM order: the values line "width height colours characters-per-pixel", one
  // line per colour, then the rows.
  std::string text =
      "/* XPM */\nstatic char *test[] = {\n/* width height colours cpp */\n\"" + values + "\",\n";
  for (const std::string& c : colours) text += "\"" + c + "\",\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += "\"" + rows[i] + "\"" + (i + 1 < rows.size() ? ",\n" : "\n");
  return text + "};\n";
}

TEST(XpmFiles, GreyAndColourPictures) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.xpm");
  testfiles::WriteText(
      path, Xpm("3 2 3 1", {". c #000000", "+ c #808080", "@ c #FFFFFF"}, {".+@", "@@."}));
  // The general identifier gives this code for a grey XPM.
  EXPECT_EQ(ReadFileIdByName(path.c_str()), 0x200022u);
  Picture g;
  ReadXpm(path, g);
  ASSERT_NE(g.rows, nullptr);
  EXPECT_TRUE(g.grey);
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.height, 2);
  EXPECT_TRUE(g.palette == DefaultGreyPalette());
  // #808080 becomes 128.
  EXPECT_EQ(MatrixRows(g.rows, 3, 2), (std::vector<Bytes>{{0, 128, 255}, {255, 255, 0}}));

  // Four-digit groups count by their first two digits; two characters per pixel.
  testfiles::WriteText(path,
                       Xpm("2 2 3 2", {"aa c #FFFF00000000", "bb c #12ab34", "cc c #0000ffff8000"},
                           {"aabb", "ccaa"}));
  Picture c;
  ReadXpm(path, c);
  ASSERT_NE(c.rows, nullptr);
  EXPECT_FALSE(c.grey);
  // Only a grey picture sets the palette; a colour one leaves it as constructed.
  EXPECT_TRUE(c.palette == Palette());  // untouched
  EXPECT_EQ(MatrixRows(c.rows, 6, 2),
            (std::vector<Bytes>{{255, 0, 0, 0x12, 0xab, 0x34}, {0, 255, 0x80, 255, 0, 0}}));
}

TEST(XpmFiles, BadFilesAreRefused) {
  testfiles::TempDir dir;
  const std::string path = dir.File("bad.xpm");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"transparent colour", Xpm("2 1 2 1", {". c None", "+ c #000000"}, {".+"})},
      {"colour name", Xpm("2 1 2 1", {". c red", "+ c #000000"}, {".+"})},
      {"no colour key", Xpm("2 1 2 1", {". g #000000", "+ c #000000"}, {".+"})},
      {"short hex colour", Xpm("1 1 1 1", {". c #fff"}, {"."})},
      {"hex colour with a non-digit", Xpm("1 1 1 1", {". c #12345g"}, {"."})},
      {"width 30001", Xpm("30001 1 1 1", {". c #000000"}, {"."})},
      {"height 0", Xpm("1 0 1 1", {". c #000000"}, {})},
      {"huge size, few pixels", Xpm("30000 30000 1 1", {". c #000000"}, {"."})},
      {"truncated rows", Xpm("2 3 1 1", {". c #000000"}, {"..", ".."})},
      {"unknown pixel", Xpm("2 1 1 1", {". c #000000"}, {".x"})},
      {"no values line", "/* XPM */\nstatic char *x[] = {\n"},
  };
  // Each case must leave no rows and the grey flag false.
  for (const auto& c : cases) {
    testfiles::WriteText(path, c.text);
    Picture p;
    ReadXpm(path, p);
    EXPECT_EQ(p.rows, nullptr) << c.what;
    EXPECT_FALSE(p.grey) << c.what;
  }
  // A missing file and a folder must also give no rows.
  Picture missing;
  ReadXpm(dir.File("missing.xpm"), missing);
  EXPECT_EQ(missing.rows, nullptr);
  Picture folder;
  ReadXpm(dir.Path(), folder);
  EXPECT_EQ(folder.rows, nullptr);
  // A plain XPM under a compressed name is not handed to a decompressor.
  testfiles::WriteText(dir.File("a.xpm.gz"), Xpm("1 1 1 1", {". c #000000"}, {"."}));
  Picture gz;
  ReadXpm(dir.File("a.xpm.gz"), gz);
  EXPECT_EQ(gz.rows, nullptr);
}

// ---- Identification and file information -------------------------------------------

TEST(ImageFileInfo, CodesAndSizes) {
  testfiles::TempDir dir;
  const ByteField image = Pattern(7, 4);
  const struct {
    FileTypeCode writeCode;
    FileTypeCode answer;
  } cases[] = {{0x80011, 0x80011}, {0x11, 0x11}, {0x12, 0x12}, {0x100011, 0x100011}};
  for (const auto& c : cases) {
    const std::string path = dir.File("i");
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return image.Write(f, c.writeCode, "%d"); }));
    int w = -1;
    int h = -1;
    EXPECT_EQ(ReadImageFileInfo(path.c_str(), &w, &h), c.answer);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 4);
    // The size pointers may be null; the code is still returned.
    EXPECT_EQ(ReadImageFileInfo(path.c_str(), nullptr, nullptr), c.answer);
  }
  const std::string data = dir.File("d");
  testfiles::WriteText(data, "2D 1 1 %g\n1\n");
  int w = -1;
  int h = -1;
  // A 2D data file is no image: the code is 0 and the width is set to 0.
  EXPECT_EQ(ReadImageFileInfo(data.c_str(), &w, &h), 0u);
  EXPECT_EQ(w, 0);
  // A header with height 0 is refused.
  testfiles::WriteText(data, "ig 0 5\n");
  EXPECT_EQ(ReadImageFileInfo(data.c_str(), &w, &h), 0u);
  EXPECT_EQ(ReadImageFileInfo(dir.File("missing").c_str(), &w, &h), 0u);
  // Only the open of the missing file leaves a message; the refusals above leave none.
  EXPECT_EQ(headless::Messages().size(), 1u);  // the checked open's refusal
}

TEST(ImageFileInfo, SixteenBitCameraBitmaps) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.b16");
  auto pco = [](const char* magic, std::int32_t w, std::int32_t h, std::int32_t flag,
                std::uint32_t extended) {
    // 28 bytes: magic in bytes 0..3, width at 12, height at 16, a flag word at 20 and the extended
    // word at 24.
    Bytes b(28, 0);
    std::copy(magic, magic + 4, b.begin());
    Le32(b, 12, static_cast<std::uint32_t>(w));
    Le32(b, 16, static_cast<std::uint32_t>(h));
    Le32(b, 20, static_cast<std::uint32_t>(flag));
    Le32(b, 24, extended);
    return b;
  };
  const Bytes plain = pco("PCO-", 8, 6, 0, 0);
  const struct {
    const char* what;
    Bytes bytes;
    FileTypeCode code;
    int w, h;
  } cases[] = {
      {"plain header", pco("PCO-", 640, -480, 0, 7), 0x30000001, 640, 480},
      {"extended header, first word 0", pco("PCO-", 8, 6, -1, 0), 0x30000001, 8, 6},
      {"extended header", pco("PCO-", 8, 6, -1, 5), 0x20000001, 0, 0},
      {"wrong magic", pco("PCX-", 8, 6, 0, 0), 0, 0, 0},
      {"truncated", Bytes(plain.begin(), plain.begin() + 20), 0, 0, 0},
      {"absurd width", pco("PCO-", INT32_MIN, 6, 0, 0), 0, 0, 0},
  };
  for (const auto& c : cases) {
    testfiles::WriteAll(path, c.bytes);
    EXPECT_EQ(ReadImageFileIdByName(path.c_str()), c.code) << c.what;
    int w = -1;
    int h = -1;
    EXPECT_EQ(ProbeB16File(path.c_str(), &w, &h), c.code) << c.what;
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    NewString name = NewString::Copy(path.c_str());
    // The loader refuses every one of these files, valid or not.
    EXPECT_FALSE(ByteField(name).IsOk()) << c.what;
  }
}

TEST(ImageFileInfo, FilterTexts) {
  EXPECT_STREQ(GraphicFormatsFilter(), "Supported Graphic Formats (*.bmp;*.xpm)|*.bmp;*.xpm");
  EXPECT_STREQ(PaletteBitmapFilter(), "256 Colour Palette Bitmap (*.bmp)|*.bmp");
  // No save filter for an empty field.
  EXPECT_EQ(ImageSaveFilter(ByteField()), nullptr);
  EXPECT_STREQ(ImageSaveFilter(Pattern(1, 1)), ImageSaveFilterText());
}

}  // namespace
