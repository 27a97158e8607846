/*
 * Tests the file type helpers: the two-byte tags that begin data files, default extensions per
 * type code, text headers for 1D and 2D data, byte swapping, raw item I/O and file dialog filter
 * strings. Streams are temporary files built by StreamOf and read back whole by Contents. Each
 * case therefore checks the exact bytes and the stream position a helper leaves. Headers that fail
 * their dimension check add messages to the headless protocol text.
 */
#include "data/FileTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "support/HeadlessServices.h"

namespace {

// A temporary stream holding the given bytes, positioned at its start.
FILE* StreamOf(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::string Contents(FILE* f) {
  // Flushing first makes pending writes readable before the stream is rewound and read to its end;
  // the position is left at end of file.
  std::fflush(f);
  std::rewind(f);
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
  return s;
}

// Each table entry is written, identified again from the written bytes, and then identified from
// its tag followed by other bytes.
TEST(FileTags, EveryTagIsWrittenAndIdentifiedAgain) {
  std::set<std::string> tags;
  for (const FileTagEntry& entry : FileTagTable) {
    SCOPED_TRACE(entry.tag);
    tags.insert(entry.tag);
    FILE* f = std::tmpfile();
    std::fputs("xx", f);  // the writer rewinds first
    // Bitmap16 can only be identified, so writing its code fails.
    if (entry.code == FileCode::Bitmap16) {
      EXPECT_FALSE(ThisFileWriteId(f, entry.code));  // read only, no tag to write
      std::fclose(f);
      continue;
    }
    ASSERT_TRUE(ThisFileWriteId(f, entry.code));
    const std::string written = Contents(f);
    // XPM pictures read as "st" are written with the comment tag.
    EXPECT_EQ(written, std::string(entry.code == FileCode::XpmFile ? "/*" : entry.tag));
    std::rewind(f);
    EXPECT_EQ(ThisFileReadId(f), entry.code);
    std::fclose(f);

    FILE* g = StreamOf(std::string(entry.tag) + "rest");
    EXPECT_EQ(ThisFileReadId(g), entry.code);
    EXPECT_EQ(std::fgetc(g), 'r');  // left after the two tag bytes
    std::fclose(g);
  }
  // The table yields 34 distinct tag strings.
  EXPECT_EQ(tags.size(), 34u);
}

TEST(FileTags, IdentificationRefusals) {
  struct {
    const char* bytes;
    std::size_t size;
    FileTypeCode code;
  } cases[] = {{"ph", 2, 0x849}, {"Ph", 2, 0}, {"p", 1, 0}, {"", 0, 0}, {"p\0h", 3, 0},
               {"PO\nrelative", 11, 0x1000002}};
  for (const auto& c : cases) {
    FILE* f = StreamOf(std::string(c.bytes, c.size));
    EXPECT_EQ(ThisFileReadId(f), c.code) << c.bytes;
    std::fclose(f);
  }
  // Once one byte has been consumed, the stream is no longer identified.
  FILE* advanced = StreamOf("phxxx");
  std::fgetc(advanced);
  EXPECT_EQ(ThisFileReadId(advanced), 0u);
  std::fclose(advanced);
  // A null stream and a file that cannot be opened both give 0.
  EXPECT_EQ(ThisFileReadId(nullptr), 0u);
  EXPECT_EQ(ReadFileIdByName("/nonexistent/file.pha"), 0u);
}

TEST(FileTags, WritingCodesWithoutTags) {
  FILE* f = std::tmpfile();
  // Raw binary and raw ASCII codes have no tag, so writing them succeeds and adds no bytes; 0x100
  // is refused.
  EXPECT_TRUE(ThisFileWriteId(f, 0x848 | FileCode::RawBinary));
  EXPECT_TRUE(ThisFileWriteId(f, 0x48 | FileCode::RawAscii));
  EXPECT_FALSE(ThisFileWriteId(f, 0x100));
  EXPECT_EQ(Contents(f), "");
  std::fclose(f);
  EXPECT_FALSE(ThisFileWriteId(nullptr, 0x849));
}

TEST(FileTags, DefaultExtensions) {
  struct {
    FileTypeCode code;
    const char* extension;
  } cases[] = {
      {0x84A, "dat"},     {0x849, "pha"},      {0x40 | FileCode::RawBinary, "b2d"},
      {0x80 | FileCode::RawAscii, "asc"},      {0x400021, nullptr},   {0x80012, "pic"},
      {0x100011, "bmp"},  {0x400000, "gif"},   {0x200000, "xpm"},     {0x200022, "dat"},
      {0x11, "img"},      {0x12, "dat"},       {0x8101, "tom"},       {0x10089, "abl"},
      {0x14089, "abr"},   {0x80000A, "flt"},   {0x205, "msk"},        {0x405, "ord"},
      {0x1000002, "fpl"}, {0x8000002, "hlc"},  {0x10000001, "int"},   {0x10000002, "dat"},
      {0x10 | FileCode::RawBinary, "bim"},     {0x10 | FileCode::RawAscii, "aim"},
      {0x848 | FileCode::RawAscii, "asc"},     {0x88 | FileCode::RawBinary, "b1d"},
      {0x100, nullptr},   {0, nullptr},
  };
  // Codes with no known extension, including 0 and 0x100, give a null pointer, so that outcome is
  // compared by pointer rather than as a string.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const char* got = FileTypeExtension(c.code);
    if (c.extension) {
      EXPECT_STREQ(got, c.extension);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
}

TEST(Headers, Read2DAcceptsEverySeparatorForm) {
  struct {
    const char* text;
    bool ok;
    int width, height;
  } cases[] = {
      {" 512;256 %.6g\r\n", true, 512, 256},
      {"\n\n 3 4\n", true, 3, 4},
      {" 3,4\n", true, 3, 4},
      {":3:\t4 trailing words\n", true, 3, 4},
      {" 30000 30000\n", true, 30000, 30000},
      {" 5 30001\n", false, 5, 30001},
      {" 0 4\n", false, 0, 4},
      {" -3 4\n", false, -3, 4},
      {" 3 4", false, 3, 4},  // the line feed is missing at the end of the file
      {" 3\n", false, 0, 0},  // one separator needs a second number
      {" 3-4\n", false, 0, 0},
      {" x 4\n", false, 0, 0},
      {" 99999999999999999999 4\n", false, 0, 0},
  };
  // Leading empty lines are skipped. Width and height may be separated by blanks, ';', ',', ':' or
  // a tab, and anything after the height up to the line feed is ignored. Each side must lie
  // between 1 and 30000, and the line must end in a line feed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FILE* f = StreamOf(c.text);
    int w = 0, h = 0;
    EXPECT_EQ(ReadHeader2D(f, &w, &h), c.ok);
    if (c.ok) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
      // A successful read consumes the whole header line, including its line end.
      EXPECT_EQ(std::fgetc(f), EOF);  // positioned after the header line
    }
    std::fclose(f);
  }
}

TEST(Headers, Read1DAcceptsEmptyLinesAndRefusesOutOfRange) {
  struct {
    const char* text;
    bool ok;
    int length;
  } cases[] = {
      {"\n\n 17 %.6g\n", true, 17}, {" 900000032\n", true, 900000032}, {" 900000033\n", false, 0},
      {" 0\n", false, 0},           {" 12", false, 0},                 {"x\n", false, 0},
  };
  // The accepted length runs from 1 to 900000032. As with 2D headers, the line must end in a line
  // feed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FILE* f = StreamOf(c.text);
    int n = 0;
    EXPECT_EQ(ReadHeader1D(f, &n), c.ok);
    if (c.ok) {
      EXPECT_EQ(n, c.length);
    }
    std::fclose(f);
  }
  EXPECT_FALSE(ReadHeader1D(nullptr, nullptr));
}

TEST(Bytes, SwapAndReadWriteItems) {
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  // SwapBytes64 works on a double, so swapping twice restores 3.25. The check on the big-endian
  // bytes of 1.0 holds on a little-endian host.
  EXPECT_EQ(SwapBytes64(SwapBytes64(3.25)), 3.25);
  const unsigned char one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};  // 1.0 big-endian
  double fromBigEndian;
  std::memcpy(&fromBigEndian, one, 8);
  EXPECT_EQ(SwapBytes64(fromBigEndian), 1.0);

  FILE* f = std::tmpfile();
  const double values[3] = {1.0, -2.5, 1e300};
  // The round trip is compared byte for byte. Asking for a fourth item past the three written
  // makes ReadItems fail.
  EXPECT_TRUE(WriteItems(values, f, 3));
  std::rewind(f);
  double back[3];
  EXPECT_TRUE(ReadItems(back, f, 3));
  EXPECT_EQ(std::memcmp(values, back, sizeof values), 0);
  std::rewind(f);
  double four[4];
  EXPECT_FALSE(ReadItems(four, f, 4));  // short read
  std::fclose(f);
}

TEST(Headers, WritersCheckDimensionsAndReportThem) {
  // These minimal subclasses always report themselves usable, which lets the test reach the base
  // classes' WriteHeader directly.
  struct Field : BaseField {
    Field(int w, int h) : BaseField(w, h) {}
    DoubleArray GetLineData(int, int, int, int) const override { return DoubleArray(); }
    bool IsOk() const override { return true; }
  };
  struct Array : BaseArray {
    explicit Array(int n) : BaseArray(n) {}
    bool IsOk() const override { return true; }
  };
  FILE* f = std::tmpfile();
  EXPECT_TRUE(Array(12).WriteHeader(f, ""));
  EXPECT_TRUE(Array(12).WriteHeader(f, "%.6g"));
  EXPECT_TRUE(Field(3, 4).WriteHeader(f, nullptr));
  EXPECT_TRUE(Field(3, 4).WriteHeader(f, "%.6g"));
  // Each header starts with a blank and gives the sizes separated by a blank. A non-empty format
  // is appended after another blank, and the header ends with a line feed; an empty or null format
  // adds nothing.
  EXPECT_EQ(Contents(f), " 12\n 12 %.6g\n 3 4\n 3 4 %.6g\n");
  // A side of 30001, a length of 0 and a null stream are all refused. Only the two dimension
  // failures add protocol text, in the order they occur.
  EXPECT_FALSE(Field(30001, 4).WriteHeader(f, nullptr));
  EXPECT_FALSE(Array(0).WriteHeader(f, nullptr));
  EXPECT_FALSE(Field(3, 4).WriteHeader(nullptr, nullptr));
  std::fclose(f);
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 30001, height = 4"
            "\nInvalid Dimension Encountered for 1D Data (length = 0)");
}

TEST(Filters, SaveFiltersByKind) {
  // Save filters alternate a description and a pattern, separated by '|'. Kinds without a 2D or 1D
  // filter give null.
  EXPECT_STREQ(Data2DSaveFilterForKind(0x848),
               "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|2D Raw Binary Data "
               "(*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap "
               "(*.bmp)|*.bmp");
  EXPECT_NE(std::strstr(Data2DSaveFilterForKind(0xC048), "Reconstruction  (*.dat)"), nullptr);
  EXPECT_EQ(Data2DSaveFilterForKind(0x88), nullptr);
  EXPECT_EQ(Data1DSaveFilterForKind(0x48), nullptr);
  EXPECT_STREQ(Data1DSaveFilterForKind(0x88),
               "1D Binary Data (*.bin)|*.bin|1D Ascii Data (*.dat)|*.dat|1D Raw Binary Data "
               "(*.b1d)|*.b1d|1D Raw Ascii Data (*.asc)|*.asc");
  EXPECT_STREQ(ImageFileFilter(), "Image (*.pic,*.img,*.dat,*.bmp)|*.pic;*.img;*.dat;*.bmp");
}

}  // namespace
