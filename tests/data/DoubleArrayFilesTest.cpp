// The 1D data files: every tag and variant written and read back, the exact
// bytes of the ASCII layouts, byte order, and the refusal of bad files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::Bits;
using fieldtest::FromValues;
using fieldtest::Swapped;
using fieldtest::Values;
using testfiles::WriteFile;

namespace {

// Values that stress the conversions: signed zeros, extremes, a denormal,
// a value with no short decimal form and the special values.
std::vector<double> Awkward() {
  // Eleven values, so every file written from them has the length 11 in its header, and a tagged
  // binary file of them is 2 + 4 + 88 = 94 bytes long.
  return {0.0,         -0.0,     1.0 / 3.0,        -2.5e-300,        DBL_MAX,
          DBL_MIN,     4.9e-324, 123456789.123456, PositiveInfinity, NegativeInfinity,
          InvalidValue};
}

// Loads through the constructor that takes a name. Only a copy of the path is handed over, so a
// name cleared by a refused load goes unseen here; the refusal test loads by hand to check the
// name.
DoubleArray LoadFile(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  DoubleArray a(&name, nullptr);
  return a;
}

// A kind code with the two-letter tag it gets in each tagged layout: lower case in binary files,
// upper case in text files, as the round-trip checks assert.
struct Variant {
  std::uint32_t kind;
  const char* binaryTag;
  const char* asciiTag;
};
// Each test that loops over this table runs its checks once for each of the four kinds.
const Variant kKinds[] = {
    {0x88, "1d", "1D"}, {0x8088, "pj", "PJ"}, {0x10088, "ab", "AB"}, {0x14088, "ar", "AR"}};

// The save and read byte-order flags are always set alike here, so values come back unreversed.
// Comparing bit patterns makes signed zeros, the denormal and the invalid value's payload count
// too.
TEST(DoubleArrayFiles, TaggedBinaryRoundTripOfEveryKindIsBitIdentical) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.bin");
  const std::vector<double> values = Awkward();
  for (const Variant& v : kKinds) {
    for (const bool swap : {false, true}) {
      headless::SetSwapBytesOnSave(swap);
      headless::SetSwapBytesOnRead(swap);
      const DoubleArray a = FromValues(values, v.kind);
      // The kind with the lowest bit set asks for the tagged binary layout, which the tag and size
      // checks below confirm.
      ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.Write(f, v.kind | 1, "%g"); }));
      const std::string text = testfiles::ReadText(path);
      EXPECT_EQ(text.substr(0, 2), v.binaryTag);
      EXPECT_EQ(text.substr(2, 4), " 11\n");
      // Two tag bytes, the four bytes " 11\n" and eight bytes per double, with nothing after the
      // values.
      EXPECT_EQ(text.size(), 2 + 4 + 8 * values.size());

      const DoubleArray b = LoadFile(path);
      ASSERT_TRUE(b.IsOk()) << v.binaryTag << swap;
      EXPECT_EQ(b.Kind(), v.kind);
      ASSERT_EQ(b.Length(), a.Length());
      for (int i = 0; i < a.Length(); ++i)
        EXPECT_EQ(Bits(b[i]), Bits(a[i])) << v.binaryTag << " swap " << swap << " i " << i;
    }
  }
}

// The round trip is exact only because "%.17g" gives enough digits to bring every finite double
// back to the same bits.
TEST(DoubleArrayFiles, TaggedAsciiRoundTripOfEveryKindWithFullPrecision) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  const std::vector<double> values = Awkward();
  for (const Variant& v : kKinds) {
    for (const char separator : {' ', '\t'}) {
      // Text files do not depend on the byte-order preferences.
      headless::SetSwapBytesOnSave(separator == '\t');
      // The two flags are set opposite to each other, and swapped between the separators. Either
      // mismatch would reverse binary values, so a text file that still reads back exactly shows
      // the flags are ignored.
      headless::SetSwapBytesOnRead(separator == ' ');
      const DoubleArray a = FromValues(values, v.kind);
      ASSERT_TRUE(
          WriteFile(path, [&](FILE* f) { return a.Write(f, v.kind | 2, "%.17g", separator); }));
      const std::string text = testfiles::ReadText(path);
      // Twelve characters: the tag, " 11 ", the five characters of "%.17g" and the line feed.
      EXPECT_EQ(text.substr(0, 12), std::string(v.asciiTag) + " 11 %.17g\n");

      const DoubleArray b = LoadFile(path);
      ASSERT_TRUE(b.IsOk()) << v.asciiTag;
      EXPECT_EQ(b.Kind(), v.kind);
      // The format named on the header line becomes the array's format on reading.
      EXPECT_STREQ(b.Format().Get(), "%.17g");
      ASSERT_EQ(b.Length(), a.Length());
      for (int i = 0; i < a.Length(); ++i) {
        // An invalid value is only required to read back as some NaN, since its text form loses
        // the payload bits.
        if (IsNaN(a[i]))
          EXPECT_NE(IsNaN(b[i]), 0) << i;  // the text "-nan" keeps no payload
        else
          EXPECT_EQ(Bits(b[i]), Bits(a[i])) << v.asciiTag << " i " << i;
      }
    }
  }
}

// A case's values come back reversed exactly when the save and read flags differ. A flag set on
// both sides reverses twice and cancels out.
TEST(DoubleArrayFiles, ByteOrderOfBinaryValues) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.pjn");
  const DoubleArray a = FromValues({1.0, -2.5, 1e300}, 0x8088);
  const struct {
    bool swapSave, swapRead, reversed;
  } cases[] = {
      {false, false, false}, {true, true, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    headless::SetSwapBytesOnSave(c.swapSave);
    headless::SetSwapBytesOnRead(c.swapRead);
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.WriteBinary(f); }));
    // The header is text and never reversed; the values are.
    const std::vector<unsigned char> bytes = testfiles::ReadAll(path);
    // "pj 3\n" is five bytes, then three doubles of eight bytes each.
    ASSERT_EQ(bytes.size(), 2u + 3u + 24u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "pj 3\n");
    double first;
    std::memcpy(&first, bytes.data() + 5, 8);
    // The first double starts right after the five header bytes. Its stored order depends only on
    // the save flag, whatever the read flag is.
    EXPECT_EQ(Bits(first), Bits(c.swapSave ? Swapped(1.0) : 1.0));

    const DoubleArray b = LoadFile(path);
    ASSERT_TRUE(b.IsOk());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Bits(b[i]), Bits(c.reversed ? Swapped(a[i]) : a[i])) << c.swapSave << c.swapRead;
  }
}

// Only the save flag is set, since the file is never loaded; its bytes are compared directly.
TEST(DoubleArrayFiles, RawBinaryIsTheBareDoubles) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.b1d");
  const std::vector<double> values = {0.5, -7.25, InvalidValue};
  const DoubleArray a = FromValues(values, 0x10088);
  for (const bool swap : {false, true}) {
    headless::SetSwapBytesOnSave(swap);
    // This code asks for the raw binary layout: no tag and no header, so the file is exactly 3 × 8
    // = 24 bytes.
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.Write(f, 0x10088 | 0x2000000, "%g"); }));
    const std::vector<unsigned char> bytes = testfiles::ReadAll(path);
    // The invalid value keeps its exact bits in the raw layout, like the two ordinary values.
    ASSERT_EQ(bytes.size(), 24u);
    for (std::size_t i = 0; i < 3; ++i) {
      double v;
      std::memcpy(&v, bytes.data() + 8 * i, 8);
      EXPECT_EQ(Bits(v), Bits(swap ? Swapped(values[i]) : values[i]));
    }
  }
}

TEST(DoubleArrayFiles, ExactBytesOfTheTextLayouts) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  char nanText[16];
  // The expected text is computed at run time, so the checks hold whatever spelling the C library
  // gives a NaN under "%g".
  std::snprintf(nanText, sizeof nanText, "%g", InvalidValue);
  const DoubleArray a = FromValues({1.0, 2.5, InvalidValue});

  // Tagged ASCII: every value, the last one too, is followed by the
  // separator; no line feed after the values; invalid values go through
  // the format.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.Write(f, 0x8A, "%g", ' ', "-"); }));
  // The "-" passed as invalid text has no effect on the tagged layout: the NaN is written through
  // the format, as the expected string shows.
  EXPECT_EQ(testfiles::ReadText(path), std::string("1D 3 %g\n1 2.5 ") + nanText + " ");

  // Raw ASCII: no tag, no header, the invalid text in place of the value.
  const struct {
    const char* invalidText;
    char separator;
    std::string expected;
  } raw[] = {
      {"-", ' ', "1 2.5 - "},
      {"NaN", '\t', "1\t2.5\tNaN\t"},
      {"", ' ', std::string("1 2.5 ") + nanText + " "},
      {nullptr, ' ', std::string("1 2.5 ") + nanText + " "},
  };
  for (const auto& c : raw) {
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) {
      // This code asks for raw ASCII, which writes no tag or header line, only values each
      // followed by the separator.
      return a.Write(f, 0x88 | 0x4000000, "%g", c.separator, c.invalidText);
    }));
    EXPECT_EQ(testfiles::ReadText(path), c.expected);
  }

  // Tagged binary of a projection: "pj", " 3\n" and 24 bytes.
  const DoubleArray p = FromValues({1, 2, 3}, 0x8088);
  // The projection kind with its binary bit set writes the same header and 24 bytes as WriteBinary
  // does in the byte-order test.
  ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return p.Write(f, 0x8089, "%g"); }));
  const std::vector<unsigned char> bytes = testfiles::ReadAll(path);
  ASSERT_EQ(bytes.size(), 2u + 3u + 24u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "pj 3\n");
}

// Raw ASCII has no header for the file loader, so it is read back through the constructor that
// parses text.
TEST(DoubleArrayFiles, RawAsciiReadsBackAsText) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.asc");
  const DoubleArray a = FromValues({1.0 / 3.0, -0.0, 6.02214076e23, InvalidValue});
  ASSERT_TRUE(
      WriteFile(path, [&](FILE* f) { return a.Write(f, 0x4000088, "%.17g", '\t', "NaN"); }));
  // With "%.17g" the negative zero and the other finite values come back bit for bit; the token
  // "NaN" reads as an invalid value.
  const DoubleArray b(testfiles::ReadText(path).c_str());
  ASSERT_EQ(b.Length(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(b[i]), Bits(a[i]));
  EXPECT_NE(IsNaN(b[3]), 0);
}

// Each format here is not a single safe double conversion, or is empty or null. Both writers then
// use "%.6g", which turns 0.1234567891 into 0.123457.
TEST(DoubleArrayFiles, UnsafeFormatsWriteWithTheDefault) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  const DoubleArray a = FromValues({0.1234567891, 2.0});
  for (const char* format :
       {"%s", "%n", "%g%g", "%d", "", static_cast<const char*>(nullptr), "%*g", "%p"}) {
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.WriteAscii(f, format); }));
    // The substituted default is also what the header line names, not the refused format.
    EXPECT_EQ(testfiles::ReadText(path), "1D 2 %.6g\n0.123457 2 ") << (format ? format : "null");
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.WriteAsciiValues(f, format, ';'); }));
    // WriteAsciiValues writes no header and puts the given separator after every value, the last
    // one included.
    EXPECT_EQ(testfiles::ReadText(path), "0.123457;2;");
  }
}

TEST(DoubleArrayFiles, TextFilesReadWhateverTheSeparators) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  // Blanks, tabs, CR LF, ';' and ':' all separate values. A comma inside a number is read as the
  // decimal point, as "2,5" shows, and text after the promised count of values is ignored.
  const struct {
    std::string text;
    std::vector<double> values;
    const char* format;
  } cases[] = {
      {"1D 4 %g\n1 2.5 -3 4e2 ", {1, 2.5, -3, 400}, "%g"},
      {"1D 4 %g\n1\t2.5\t-3\t4e2", {1, 2.5, -3, 400}, "%g"},
      {"1D 4 %g\r\n1\r\n2.5\r\n-3\r\n4e2\r\n", {1, 2.5, -3, 400}, "%g"},
      {"1D 4 %g\n1;2.5;-3;4e2;", {1, 2.5, -3, 400}, "%g"},
      {"1D 4 %g\n1 : 2,5 ;; -3\n\n4e2 trailing text", {1, 2.5, -3, 400}, "%g"},
      // The header may start on a later line, separated by ',' or ';'.
      {"1D\n\n,; 2 %.3e\n1.5e1 -2", {15, -2}, "%.3e"},
      // Keywords of invalid and infinite values.
      {"1D 3 %g\nNaN -inf INF", {InvalidValuePositive, NegativeInfinity, PositiveInfinity}, "%g"},
      // A format with text after the number reads back.
      {"1D 2 %.2f%%\n1.50% 2.25%", {1.5, 2.25}, "%.2f%%"},
      // No format on the header line: the default, the values stay values.
      {"1D 3\n1 2 3\n", {1, 2, 3}, "%.6g"},
      // A format alone on the next line is still the format.
      {"1D 3\n\n%g\n1 2 3\n", {1, 2, 3}, "%g"},
  };
  // Each case overwrites the same file and is loaded afresh, so no state carries over between
  // cases.
  for (const auto& c : cases) {
    testfiles::WriteText(path, c.text);
    const DoubleArray a = LoadFile(path);
    ASSERT_TRUE(a.IsOk()) << c.text;
    EXPECT_STREQ(a.Format().Get(), c.format) << c.text;
    ASSERT_EQ(Values(a).size(), c.values.size()) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(Bits(a[static_cast<int>(i)]), Bits(c.values[i])) << c.text << " i " << i;
  }
  // None of these files raises a message box, including the ones with odd separators or trailing
  // text.
  EXPECT_TRUE(headless::Messages().empty());
}

// Each of these header formats fails the safety check. The array still loads, with "%.6g" as its
// format and both values intact.
TEST(DoubleArrayFiles, UnsafeHeaderFormatsAreReplacedByTheDefault) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  // "%g" followed by 300 letters is 302 characters long.
  const std::string overlong = "%g" + std::string(300, 'x');
  for (const std::string format :
       {"%s", "%n%g", "%g %g", "%d", "%*g", "%", "%99999$g", "%.0738463036g", "%999999999g"}) {
    testfiles::WriteText(path, "1D 2 " + format + "\n1.25 2\n");
    const DoubleArray a = LoadFile(path);
    ASSERT_TRUE(a.IsOk()) << format;
    EXPECT_STREQ(a.Format().Get(), "%.6g") << format;
    EXPECT_EQ(Values(a), (std::vector<double>{1.25, 2}));
  }
  // An over-long format is cut to 199 characters; the rest of its line is
  // not taken for values.
  testfiles::WriteText(path, "1D 2 " + overlong + "\n1.25 2\n");
  const DoubleArray a = LoadFile(path);
  ASSERT_TRUE(a.IsOk());
  EXPECT_EQ(std::string(a.Format().Get()), overlong.substr(0, 199));
  EXPECT_EQ(Values(a), (std::vector<double>{1.25, 2}));
}

// Every case must fail the same way: an empty array, a null name, no message box, and protocol
// text only for the two text files whose length is zero or over the limit.
TEST(DoubleArrayFiles, BadFilesAreRefusedAndTheNameCleared) {
  testfiles::TempDir dir;
  const std::string path = dir.File("bad.bin");
  // The payload appended after each binary header, in native byte order.
  double three[3] = {1, 2, 3};
  // A binary file of the given header text followed by the first count of the three doubles.
  auto binary = [&](const std::string& head, int count) {
    std::vector<unsigned char> bytes(head.begin(), head.end());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(three);
    bytes.insert(bytes.end(), p, p + 8 * count);
    return bytes;
  };
  auto text = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
  // An empty protocol string means that case must log nothing. A binary length of 0 is refused
  // silently, while the text layout logs the dimension error.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* protocol;
  } cases[] = {
      {"empty file", {}, ""},
      {"one byte", text("1"), ""},
      {"tag only", text("1d"), ""},
      {"unknown tag", text("xx 3\n"), ""},
      {"tag of 2D data", binary("2d 3 1\n", 3), ""},
      {"tag of an image", text("IG 3 1 %d\n1 2 3\n"), ""},
      {"truncated values", binary("1d 3\n", 2), ""},
      {"header larger than the data", binary("1d 1000\n", 3), ""},
      {"huge header, few data", binary("pj 900000032\n", 3), ""},
      {"length 0", binary("1d 0\n", 3), ""},
      {"negative length", binary("1d -3\n", 3), ""},
      {"length over the limit", binary("1d 900000033\n", 3), ""},
      {"length beyond int", binary("1d 99999999999999999999\n", 3), ""},
      {"no length", binary("1d x\n", 3), ""},
      {"no line feed", text("1d 3"), ""},
      {"ascii: fewer values", text("1D 4 %g\n1 2 3 "), ""},
      {"ascii: header only", text("1D 4 %g\n"), ""},
      {"ascii: header cut", text("1D 4"), ""},
      {"ascii: non-numeric token", text("1D 3 %g\n1 abc 3\n"), ""},
      {"ascii: lone sign", text("1D 3 %g\n1 - 3\n"), ""},
      {"ascii: over-long token", text("1D 2 %g\n1 " + std::string(600, '7') + "\n"), ""},
      {"ascii: length 0", text("1D 0 %g\n1\n"),
       "\nInvalid Dimension Encountered for 1D Data (length = 0)"},
      {"ascii: length over the limit", text("1D 900000033 %g\n1\n"),
       "\nInvalid Dimension Encountered for 1D Data (length = 900000033)"},
      {"ascii: more values promised than characters", text("AR 500000 %g\n1 2 3\n"), ""},
  };
  for (const auto& c : cases) {
    // Clears the protocol and messages, so each case is checked only against its own output.
    headless::Reset();
    testfiles::WriteAll(path, c.bytes);
    NewString name = NewString::Copy(path.c_str());
    DoubleArray a(0.5, 4);
    // Load is called on an existing object here, rather than through the constructor, so its
    // effect on the name and the contents can be checked afterwards.
    a.Load(&name, nullptr);
    EXPECT_FALSE(a.IsOk()) << c.what;
    EXPECT_EQ(a.Length(), 0) << c.what;
    // A refused file clears the name. The missing-file case further on keeps the name instead.
    EXPECT_TRUE(name.IsNull()) << c.what;
    EXPECT_EQ(headless::ProtocolText(), c.protocol) << c.what;
    EXPECT_TRUE(headless::Messages().empty()) << c.what;
  }
  // Tokens of up to 499 characters are values, converted in full.
  testfiles::WriteText(path, "1D 4 %g\n" + std::string(498, '0') + "5 1" + std::string(250, '0') +
                                 " 0," + std::string(300, '0') + "1e300 " + std::string(300, '0') +
                                 "-iNf");
  // 498 zeros and "5" make a 499-character token worth 5. "1" and 250 zeros is 1e250. "0," then
  // 300 zeros and "1e300" is 1e-301 × 1e300, so 0.1 up to rounding; hence the near-equality check.
  const DoubleArray longTokens = LoadFile(path);
  ASSERT_TRUE(longTokens.IsOk());
  EXPECT_EQ(longTokens[0], 5.0);
  EXPECT_EQ(longTokens[1], 1e250);
  EXPECT_DOUBLE_EQ(longTokens[2], 1e-1);
  EXPECT_EQ(longTokens[3], NegativeInfinity);
}

// An empty name makes Load ask the file selector, which here takes its answers from a queue filled
// by the test.
TEST(DoubleArrayFiles, LoadAsksForAMissingNameAndReportsMissingFiles) {
  testfiles::TempDir dir;
  const std::string path = dir.File("p.pjn");
  ASSERT_TRUE(WriteFile(path, [](FILE* f) { return FromValues({4, 5}, 0x8088).WriteBinary(f); }));

  // The answer must be queued before the constructor runs, because the selector is called during
  // loading.
  headless::QueueOpenFileAnswer(path.c_str());
  NewString name;
  DoubleArray a(&name, dir.Path().c_str());
  ASSERT_TRUE(a.IsOk());
  EXPECT_STREQ(name.Get(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  // The selector is shown the 1D file filter as its wildcard.
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, Data1DFileFilter());

  // Cancel: the name becomes an empty text, the array stays empty.
  NewString cancelled;
  // Nothing is queued now, so the selector is taken as cancelled. Load returns false and the array
  // empties.
  EXPECT_FALSE(a.Load(&cancelled, nullptr));
  EXPECT_FALSE(a.IsOk());
  EXPECT_STREQ(cancelled.Get(), "");

  // A missing file is refused by the checked open with its own message; the
  // name stays.
  NewString missing = NewString::Copy(dir.File("none.pjn").c_str());
  // The checked open refuses a missing file with its own message box and leaves the name as it
  // was.
  EXPECT_FALSE(a.Load(&missing, nullptr));
  EXPECT_STREQ(missing.Get(), dir.File("none.pjn").c_str());
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Cannot Open the Specified File: File Does not Exist.");
}

// WriteRaw writes the length line " 3\n" followed by the doubles, with no tag. ReadRaw gives the
// projection kind on success, and both honour the byte-order flags.
TEST(DoubleArrayFiles, ProjectionRecordRoundTrip) {
  testfiles::TempDir dir;
  const std::string path = dir.File("record");
  const DoubleArray a = FromValues({3.5, -1e-200, 0.0});
  for (const bool swap : {false, true}) {
    headless::SetSwapBytesOnSave(swap);
    headless::SetSwapBytesOnRead(swap);
    ASSERT_TRUE(WriteFile(path, [&](FILE* f) { return a.WriteRaw(f); }));
    EXPECT_EQ(testfiles::ReadText(path).substr(0, 3), " 3\n");
    FilePtr file(path.c_str(), "rb");
    DoubleArray b;
    ASSERT_TRUE(b.ReadRaw(file.Get()));
    EXPECT_EQ(b.Kind(), 0x8088u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(b[i]), Bits(a[i]));
  }
  // The header promises three values but only eight bytes follow. ReadRaw fails and leaves the
  // kind of a default-constructed array.
  testfiles::WriteText(path, " 3\n12345678");
  FilePtr shortFile(path.c_str(), "rb");
  DoubleArray c;
  EXPECT_FALSE(c.ReadRaw(shortFile.Get()));
  EXPECT_EQ(c.Kind(), 0x88u);
}

// A null file, an empty array, or a code with neither layout bit is refused before anything is
// written.
TEST(DoubleArrayFiles, WritersRefuseWhatTheyCannotWrite) {
  const DoubleArray a = FromValues({1, 2});
  const DoubleArray empty;
  FILE* devnull = std::fopen("/dev/null", "wb");
  ASSERT_NE(devnull, nullptr);
  EXPECT_FALSE(a.Write(nullptr, 0x89, "%g"));
  EXPECT_FALSE(empty.Write(devnull, 0x89, "%g"));
  EXPECT_FALSE(empty.WriteAsciiValues(devnull, "%g"));
  EXPECT_FALSE(a.Write(devnull, 0x88, "%g"));  // no variant bit
  EXPECT_TRUE(a.Write(devnull, 0x8A, "%g"));
  std::fclose(devnull);

  // A full device: every writer reports the failed write.
  FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  // Without buffering, each write hits the full device at once and fails there, instead of only at
  // fclose.
  std::setvbuf(full, nullptr, _IONBF, 0);
  // One code for each layout: tagged binary, tagged ASCII, raw binary and raw ASCII.
  for (const std::uint32_t code : {0x89u, 0x8Au, 0x2000088u, 0x4000088u})
    EXPECT_FALSE(a.Write(full, code, "%g", ' ', "x")) << std::hex << code;
  EXPECT_FALSE(a.WriteRaw(full));
  std::fclose(full);
}

TEST(DoubleArrayFiles, FileInfo) {
  testfiles::TempDir dir;
  const std::string path = dir.File("info.abl");
  ASSERT_TRUE(WriteFile(path, [](FILE* f) {
    return FromValues({1, 2, 3}, 0x10088).WriteBinary(f);
  }));
  int length = -1;
  // The result is the stored kind with the bit of the file's layout added: the lowest bit for
  // tagged binary.
  EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), &length), 0x10089u);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), nullptr), 0x10089u);

  ASSERT_TRUE(WriteFile(path, [](FILE* f) {
    return FromValues({1, 2}, 0x88).WriteAscii(f, "%g");
  }));
  // A tagged text file reports its kind with the ASCII bit, and its length read from the header.
  EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), &length), 0x8Au);
  EXPECT_EQ(length, 2);

  // Each bad header returns 0 and sets the asked-for length to 0, overwriting the -1.
  for (const char* bad : {"2d 3 3\n", "1d 0\n", "1d 3", "zz"}) {
    testfiles::WriteText(path, bad);
    length = -1;
    EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), &length), 0u) << bad;
    EXPECT_EQ(length, 0) << bad;
  }
  // The header is not read when no length is asked for.
  EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), nullptr), 0u);
  testfiles::WriteText(path, "1d 0\n");
  // A length of 0 is only noticed when the length is read, so the tag alone is accepted here.
  EXPECT_EQ(ReadDoubleArrayFileInfo(path.c_str(), nullptr), 0x89u);

  // No name never opens the selector.
  EXPECT_EQ(ReadDoubleArrayFileInfo(nullptr, &length), 0u);
  // A null name returns 0 and never opens the selector.
  EXPECT_TRUE(headless::SelectorCalls().empty());
}

// Tokens may be simple expressions such as "2*PI" and "4/2", and the words max and min give the
// marker values.
TEST(DoubleArrayText, ParseText) {
  const struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {
      {"1 2*PI ; 3", {1, 2 * 3.141592653589793, 3}},
      {"\t-1,5\n\n4/2:1e3\r\n", {-1.5, 2, 1000}},
      {"  7  ", {7}},
      {"max min", {MaxMarker, MinMarker}},
  };
  for (const auto& c : cases) {
    const DoubleArray a(c.text);
    ASSERT_TRUE(a.IsOk()) << c.text;
    EXPECT_EQ(Values(a), c.values) << c.text;
  }
  // A null text is refused without writing to the protocol.
  EXPECT_FALSE(DoubleArray(static_cast<const char*>(nullptr)).IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());
  // Text with only separators holds no values and logs a length-0 dimension error.
  EXPECT_FALSE(DoubleArray(" ; \n").IsOk());
  EXPECT_EQ(headless::ProtocolText(), "\nInvalid Dimension Encountered for 1D Data (length = 0)");
  // A 500-character token is refused, while the 499-character one below is parsed as a value.
  const std::string overlong = "1 " + std::string(500, '2') + " 3";
  EXPECT_FALSE(DoubleArray(overlong.c_str()).IsOk());
  const std::string longest = "1 " + std::string(499, '0') + " 3";
  EXPECT_EQ(Values(DoubleArray(longest.c_str())), (std::vector<double>{1, 0, 3}));

  // Parsing replaces the contents but keeps the kind.
  DoubleArray a = FromValues({9, 9, 9}, 0x14088);
  // ParseText replaces the three values with two, but leaves the kind as it was.
  a.ParseText("4 5");
  EXPECT_EQ(Values(a), (std::vector<double>{4, 5}));
  EXPECT_EQ(a.Kind(), 0x14088u);
}

TEST(DoubleArrayFiles, SaveFilterByKind) {
  // An empty array has no save filter.
  EXPECT_EQ(Data1DSaveFilter(DoubleArray()), nullptr);
  for (const Variant& v : kKinds) {
    const DoubleArray a = FromValues({1}, v.kind);
    ASSERT_NE(Data1DSaveFilter(a), nullptr);
    EXPECT_STREQ(Data1DSaveFilter(a), Data1DSaveFilterForKind(v.kind));
  }
  // The first 52 characters of the projection kind's filter: its description, its pattern and the
  // start of the next entry.
  EXPECT_EQ(std::string(Data1DSaveFilter(FromValues({1}, 0x8088))).substr(0, 52),
            "1D Binary Integral Data - Tomography (*.pjn)|*.pjn|1");
}

}  // namespace
