// The 2D data files: every tag and variant written and read back, an
// independent reader and writer (numpy), the exact bytes of the value rows,
// byte order, and the refusal of bad files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/ValueRows.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::Bits;
using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::Swapped;
using fieldtest::Values;
using testfiles::WriteFile;

namespace {

// Loads through the constructor that takes a file name, with a null second argument, and callers
// then check IsOk to see whether the file was accepted. The name object is local, so any change
// the load makes to it is not seen by callers; a refused file clears it.
DoubleField LoadFile(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  DoubleField f(&name, nullptr);
  return f;
}

// A 4 x 3 field of awkward values: signed zeros, extremes, a denormal and
// the special values.
Grid Awkward() {
  // Each value tests one path of writing and reading. -0.0 must keep its sign bit, 4.9e-324 is the
  // smallest denormal, and DBL_MAX and DBL_MIN are the extremes. 1/3, -1/7 and 123456789.123456
  // need all 17 significant digits of "%.17g" to come back from text bit for bit.
  return {{0.0, -0.0, 1.0 / 3.0, -2.5e-300},
          {DBL_MAX, DBL_MIN, 4.9e-324, 123456789.123456},
          {PositiveInfinity, NegativeInfinity, InvalidValue, -1.0 / 7.0}};
}

// Pairs a field kind with the tag that opens its binary file and the tag that opens its text file.
// The round trip expects the loader to restore the kind from either tag.
struct Variant {
  std::uint32_t kind;
  const char* binaryTag;
  const char* asciiTag;
};
// Each binary tag is the lowercase form of its text tag. SaveFilterByKind walks the same five
// kinds.
const Variant kKinds[] = {{0x48, "2d", "2D"},
                          {0x848, "ph", "PH"},
                          {0x1048, "m2", "M2"},
                          {0x2048, "fr", "FR"},
                          {0xC048, "tr", "TR"}};

// Covers 5 kinds x 2 encodings x 2 byte-order settings, which is 20 write and read cycles over one
// path, each file overwriting the last.
TEST(DoubleFieldFiles, TaggedRoundTripOfEveryKindAndVariant) {
  testfiles::TempDir dir;
  const std::string path = dir.File("f");
  const DoubleField source = FromRows(Awkward());
  for (const Variant& v : kKinds) {
    for (const bool ascii : {false, true}) {
      for (const bool swap : {false, true}) {
        // Save and read swapping are set alike, so every file here should read back unchanged.
        // Mismatched settings are the subject of ByteOrderOfBinaryValues.
        headless::SetSwapBytesOnSave(swap);
        headless::SetSwapBytesOnRead(swap);
        // Takes a fresh copy per cycle, so SetKind never touches the const source that every cycle
        // starts from.
        DoubleField f = source.Copy();
        f.SetKind(v.kind);
        // The low bits of the code choose the encoding: kind | 1 writes binary and kind | 2 writes
        // text. For example, 0x848 | 2 = 0x84A gives a text file tagged "PH".
        const std::uint32_t code = v.kind | (ascii ? 2 : 1);
        ASSERT_TRUE(
            WriteFile(path, [&](FILE* file) { return f.Write(file, code, "%.17g", '\t'); }));
        const std::string text = testfiles::ReadText(path);
        // The text header carries the format after the sizes, e.g. "PH 4 3 %.17g\n". The binary
        // header ends after width and height, e.g. "ph 4 3\n".
        const std::string head =
            std::string(ascii ? v.asciiTag : v.binaryTag) + (ascii ? " 4 3 %.17g\n" : " 4 3\n");
        EXPECT_EQ(text.substr(0, head.size()), head);
        if (!ascii) {
          // After the header come exactly 4 x 3 values of 8 bytes, 96 bytes in all, with nothing
          // after them.
          EXPECT_EQ(text.size(), head.size() + 8 * 12);
        }

        const DoubleField g = LoadFile(path);
        ASSERT_TRUE(g.IsOk()) << v.binaryTag << ascii << swap;
        EXPECT_EQ(g.Kind(), v.kind);
        ASSERT_EQ(g.Width(), 4);
        ASSERT_EQ(g.Height(), 3);
        if (ascii) {
          // Only text files store the format in their header, so only they can give it back.
          EXPECT_STREQ(g.Format().Get(), "%.17g");
        }
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 4; ++x) {
            // Comparing bits makes -0.0 differ from 0.0 and makes a NaN equal its own copy,
            // neither of which == would give.
            if (ascii && IsNaN(f[y][x]))
              EXPECT_NE(IsNaN(g[y][x]), 0);  // the text "-nan" keeps no payload
            else
              EXPECT_EQ(Bits(g[y][x]), Bits(f[y][x]))
                  << v.binaryTag << " ascii " << ascii << " swap " << swap << " at " << x << ","
                  << y;
          }
        }
      }
    }
  }
}

// Runs four cases. When both sides swap or neither does, the values come back unchanged; when only
// one side swaps, each value comes back with its 8 bytes reversed.
TEST(DoubleFieldFiles, ByteOrderOfBinaryValues) {
  testfiles::TempDir dir;
  const std::string path = dir.File("f.pha");
  // The second argument sets the kind, here the one whose binary tag is "ph" in kKinds.
  const DoubleField f = FromRows({{1.0, -2.5}, {1e300, 0.125}}, 0x848);
  const struct {
    bool swapSave, swapRead, reversed;
  } cases[] = {
      {false, false, false}, {true, true, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    headless::SetSwapBytesOnSave(c.swapSave);
    headless::SetSwapBytesOnRead(c.swapRead);
    ASSERT_TRUE(WriteFile(path, [&](FILE* file) { return f.WriteBinary(file); }));
    const DoubleField g = LoadFile(path);
    ASSERT_TRUE(g.IsOk());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(Bits(g[y][x]), Bits(c.reversed ? Swapped(f[y][x]) : f[y][x]))
            << c.swapSave << c.swapRead;
  }
}

// Code 0x2002048 writes no header: 2 x 3 doubles give exactly 48 bytes in row order. The invalid
// value is stored by its bits like any other, in both byte orders.
TEST(DoubleFieldFiles, RawBinaryIsTheBareDoublesRowByRow) {
  testfiles::TempDir dir;
  const std::string path = dir.File("f.b2d");
  const Grid values = {{1, 2, 3}, {4, 5, InvalidValue}};
  const DoubleField f = FromRows(values, 0x2048);
  for (const bool swap : {false, true}) {
    headless::SetSwapBytesOnSave(swap);
    ASSERT_TRUE(WriteFile(path, [&](FILE* file) { return f.Write(file, 0x2002048, "%g"); }));
    const std::vector<unsigned char> bytes = testfiles::ReadAll(path);
    ASSERT_EQ(bytes.size(), 48u);
    // Byte offset 8*i maps to row i / 3 and column i % 3. For example, i = 5 is row 1, column 2,
    // which holds the InvalidValue.
    for (std::size_t i = 0; i < 6; ++i) {
      double v;
      std::memcpy(&v, bytes.data() + 8 * i, 8);
      const double expected = values[i / 3][i % 3];
      EXPECT_EQ(Bits(v), Bits(swap ? Swapped(expected) : expected)) << i;
    }
  }
}

// numpy reads our binary file after its header, in both byte orders.
TEST(DoubleFieldFiles, BinaryFileReadByNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy not available";
  testfiles::TempDir dir;
  const std::string path = dir.File("f.tor");
  DoubleField f(5, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) f[y][x] = (10.0 * y + x) / 7.0 - 1e-3 * x * y;
  f.SetKind(0xC048);
  for (const bool swap : {false, true}) {
    headless::SetSwapBytesOnSave(swap);
    ASSERT_TRUE(WriteFile(path, [&](FILE* file) { return f.WriteBinary(file); }));
    // The script finds the header's end at the first line feed and takes width and height from it.
    // It decodes the rest as 8-byte doubles in native order ('=') or swapped order ('S'). It
    // prints each value as a hex float, which strtod turns back into the exact bits.
    const std::string script =
        "import numpy as np, sys\n"
        "raw = open('" +
        path +
        "', 'rb').read()\n"
        "assert raw[:2] == b'tr'\n"
        "end = raw.index(b'\\n') + 1\n"
        "w, h = map(int, raw[2:end].split())\n"
        "dtype = np.dtype('f8').newbyteorder('" +
        std::string(swap ? "S" : "=") +
        "')\n"
        "a = np.frombuffer(raw[end:], dtype=dtype).reshape(h, w)\n"
        "print(w, h)\n"
        "for v in a.ravel(): print(float(v).hex())\n";
    // The output is whitespace-separated: width, height, then 15 hex floats in row-major order.
    std::istringstream out(testfiles::RunPython(script));
    int w = 0, h = 0;
    out >> w >> h;
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        std::string hex;
        out >> hex;
        EXPECT_EQ(std::strtod(hex.c_str(), nullptr), f[y][x]) << x << "," << y << " " << hex;
      }
    }
  }
}

// numpy writes a file by the format's description; our reader gets the
// values exactly.
TEST(DoubleFieldFiles, BinaryFileWrittenByNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy not available";
  testfiles::TempDir dir;
  const std::string path = dir.File("n.frq");
  // The header is "fr", CR LF, the sizes separated by "; ", and another CR LF. The reader must
  // therefore accept carriage returns, a leading blank and semicolons. The values follow in native
  // byte order.
  testfiles::RunPython(
      "import numpy as np\n"
      "a = (np.arange(12.0) / 7.0).reshape(3, 4)\n"
      "a[1, 2] = np.nan\n"
      "with open('" +
      path +
      "', 'wb') as f:\n"
      "    f.write(b'fr\\r\\n 4; 3\\r\\n')\n"
      "    f.write(a.astype('=f8').tobytes())\n");
  const DoubleField f = LoadFile(path);
  ASSERT_TRUE(f.IsOk());
  // The tag "fr" gives the same kind that the FR entry of kKinds has.
  EXPECT_EQ(f.Kind(), 0x2048u);
  ASSERT_EQ(f.Width(), 4);
  ASSERT_EQ(f.Height(), 3);
  // i = 6 is row 1, column 2, which holds the NaN. Every other value must equal i / 7.0 exactly,
  // since numpy computes the same IEEE division.
  for (int i = 0; i < 12; ++i) {
    if (i == 6)
      EXPECT_NE(IsNaN(f[1][2]), 0);
    else
      EXPECT_EQ(f[i / 4][i % 4], i / 7.0) << i;
  }
}

TEST(DoubleFieldFiles, HandBuiltBinaryBytes) {
  testfiles::TempDir dir;
  const std::string path = dir.File("h.m2p");
  const double values[6] = {0.5, -1.0, 3.25, 1e-10, -0.0, 2.0};
  // A blank line sits between the tag and the sizes, and text after the sizes is ignored up to the
  // line feed. The six doubles follow in the machine's own byte order.
  std::string bytes = "m2\n\n2 3 anything on the header line\n";
  bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  testfiles::WriteText(path, bytes);
  const DoubleField f = LoadFile(path);
  ASSERT_TRUE(f.IsOk());
  EXPECT_EQ(f.Kind(), 0x1048u);
  ASSERT_EQ(f.Width(), 2);
  ASSERT_EQ(f.Height(), 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Bits(f[i / 2][i % 2]), Bits(values[i])) << i;
}

TEST(DoubleFieldFiles, ExactBytesOfTheValueRows) {
  testfiles::TempDir dir;
  const std::string path = dir.File("f.dat");
  DoubleField f = FromRows({{1, 2}, {3, 4}});
  // Code 0x4A writes the text header, then each value preceded by the separator, with each row
  // ended by a line feed. The invalid text "x" goes unused because no pixel is invalid.
  ASSERT_TRUE(WriteFile(path, [&](FILE* file) { return f.Write(file, 0x4A, "%g", ' ', "x"); }));
  EXPECT_EQ(testfiles::ReadText(path), "2D 2 2 %g\n 1 2\n 3 4\n");

  f[1][1] = InvalidValue;
  ASSERT_TRUE(
      WriteFile(path, [&](FILE* file) { return f.Write(file, 0x4000048, "%g", '\t', "NaN"); }));
  EXPECT_EQ(testfiles::ReadText(path), "\t1\t2\n\t3\tNaN\n");

  // Without an invalid text the value goes through the format.
  char nanText[16];
  // Printing InvalidValue with the same format makes the expected text follow whatever this
  // platform's printf produces for it.
  std::snprintf(nanText, sizeof nanText, "%g", InvalidValue);
  ASSERT_TRUE(WriteFile(path, [&](FILE* file) { return f.Write(file, 0x4000048, "%g", ' ', ""); }));
  EXPECT_EQ(testfiles::ReadText(path), std::string(" 1 2\n 3 ") + nanText + "\n");

  // Unsafe formats write with the default instead of losing the values.
  for (const char* format : {"%s", "", static_cast<const char*>(nullptr), "%g%n", "%d"}) {
    // The header records "%.6g" rather than the format passed, and under it 1/3 prints as
    // 0.333333.
    ASSERT_TRUE(WriteFile(path, [&](FILE* file) {
      return FromRows({{1.0 / 3.0, 2}}, 0x848).WriteAscii(file, format, ' ');
    }));
    EXPECT_EQ(testfiles::ReadText(path), "PH 2 1 %.6g\n 0.333333 2\n")
        << (format ? format : "null");
  }
}

TEST(DoubleFieldFiles, ValueRowsServeImagesToo) {
  // The row writer that images share: pixels printed as int with an
  // integer format.
  unsigned char block[4] = {0, 255, 7, 8};
  // Both rows point into one 4-byte block, with row 1 starting at byte 2.
  unsigned char* rows[2] = {block, block + 2};
  // Integer formats such as "%3d" and "%x" are used as given. "%s", "%g" and the empty format fall
  // back to plain decimal. The invalid text "ignored" plays no part for bytes.
  const struct {
    const char* format;
    std::string expected;
  } cases[] = {
      {"%3d", "   0 255\n   7   8\n"}, {"%x", " 0 ff\n 7 8\n"}, {"%s", " 0 255\n 7 8\n"},
      {"%g", " 0 255\n 7 8\n"},        {"", " 0 255\n 7 8\n"},
  };
  testfiles::TempDir dir;
  const std::string path = dir.File("rows");
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFile(path, [&](FILE* file) {
      return WriteValueRows(file, rows, 2, 2, c.format, ' ', "ignored");
    }));
    EXPECT_EQ(testfiles::ReadText(path), c.expected) << c.format;
  }
  // A null file gives false.
  EXPECT_FALSE(WriteValueRows(static_cast<FILE*>(nullptr), rows, 2, 2, "%d", ' '));
}

// Every text must give the same 2 x 3 values. The texts vary the separators (spaces, tabs, line
// feeds or semicolons), end lines with CR LF, omit the final line feed, and use decimal commas
// ("2,5" is 2.5). Some put a comma between the sizes, or leave the format out or on its own line.
TEST(DoubleFieldFiles, TextFilesReadInRowMajorOrderWhateverTheLayout) {
  testfiles::TempDir dir;
  const std::string path = dir.File("f.dat");
  const Grid expected = {{1, 2.5, -3}, {4e2, 0.5, 6}};
  for (const std::string text : {
           "2D 3 2 %g\n 1 2.5 -3\n 400 0.5 6\n",
           "2D 3 2 %g\n1 2.5 -3 400 0.5 6",
           "2D 3 2 %g\n1\n2.5\n-3\n400\n0.5\n6\n",
           "2D 3 2 %g\r\n\t1\t2,5\t-3\r\n\t4e2\t0,5\t6\r\n",
           "2D\n3;2 %g\n1;2.5;-3;400;0.5;6;",
           "2D 3,2\n1 2.5 -3\n400 0.5 6\n",
           "2D 3 2\n%g\n1 2.5 -3\n400 0.5 6\n",
       }) {
    testfiles::WriteText(path, text);
    const DoubleField f = LoadFile(path);
    ASSERT_TRUE(f.IsOk()) << text;
    EXPECT_EQ(Values(f), expected) << text;
  }
  // Header formats that fail the check ("%s", "%n%g", two conversions, "%d", a positional index)
  // are replaced by "%.6g", while the file still loads.
  for (const std::string format : {"%s", "%n%g", "%g %g", "%d", "%99$g"}) {
    testfiles::WriteText(path, "TR 1 1 " + format + "\n7\n");
    const DoubleField f = LoadFile(path);
    ASSERT_TRUE(f.IsOk()) << format;
    EXPECT_STREQ(f.Format().Get(), "%.6g") << format;
    EXPECT_EQ(f.Kind(), 0xC048u);
    EXPECT_EQ(f[0][0], 7.0);
  }
}

// Each case starts from a non-empty field, so a width of 0 afterwards shows that a refused load
// empties it. The load must also clear the caller's name.
TEST(DoubleFieldFiles, BadFilesAreRefusedAndTheNameCleared) {
  testfiles::TempDir dir;
  const std::string path = dir.File("bad");
  // Appends count native-order doubles 0, 1, 2, ... after the header, so a case can give too few
  // bytes or just enough.
  auto binary = [](const std::string& head, int count) {
    std::string bytes = head;
    for (int i = 0; i < count; ++i) {
      const double v = i;
      bytes.append(reinterpret_cast<const char*>(&v), 8);
    }
    return bytes;
  };
  // The cases test the limits. 30001 is over the side limit while 30000 passes as a size. Sizes of
  // 30000 x 30000 or 100 x 100 promise far more than the 32 bytes given. Only the two text
  // dimension cases expect protocol text.
  const struct {
    const char* what;
    std::string bytes;
    const char* protocol;
  } cases[] = {
      {"empty file", "", ""},
      {"tag only", "ph", ""},
      {"tag of 1D data", binary("1d 4\n", 4), ""},
      {"tag of an image", "IG 2 2 %d\n1 2 3 4\n", ""},
      {"tag of an integer field", binary("i2 2 2\n", 4), ""},
      {"height 0", binary("2d 4 0\n", 4), ""},
      {"width over the limit", binary("2d 30001 1\n", 4), ""},
      {"negative width", binary("2d -2 2\n", 4), ""},
      {"one size only", binary("2d 4\n", 4), ""},
      {"sizes not separated", binary("2d 4-2\n", 8), ""},
      {"truncated values", binary("ph 2 2\n", 3), ""},
      {"header larger than the data", binary("ph 100 100\n", 4), ""},
      {"largest header, few data", binary("fr 30000 30000\n", 4), ""},
      {"no line feed", "2d 2 2", ""},
      {"ascii: fewer values", "2D 2 2 %g\n1 2 3\n", ""},
      {"ascii: non-numeric token", "2D 2 2 %g\n1 2 three 4\n", ""},
      {"ascii: over-long token", "2D 1 1 %g\n" + std::string(500, '1') + "\n", ""},
      {"ascii: height 0", "2D 2 0 %g\n1 2\n",
       "\nInvalid Dimension Encountered for 2D Data (width = 2, height = 0"},
      {"ascii: side over the limit", "M2 30001 1 %g\n1\n",
       "\nInvalid Dimension Encountered for 2D Data (width = 30001, height = 1"},
      {"ascii: more values promised than characters", "PH 30000 30000 %g\n1 2 3\n", ""},
  };
  for (const auto& c : cases) {
    // Reset clears the protocol text and the messages, so each case is checked on its own output
    // alone.
    headless::Reset();
    testfiles::WriteText(path, c.bytes);
    NewString name = NewString::Copy(path.c_str());
    DoubleField f(1.0, 3, 3);
    f.Load(&name, nullptr);
    EXPECT_FALSE(f.IsOk()) << c.what;
    EXPECT_EQ(f.Width(), 0) << c.what;
    EXPECT_TRUE(name.IsNull()) << c.what;
    EXPECT_EQ(headless::ProtocolText(), c.protocol) << c.what;
    EXPECT_TRUE(headless::Messages().empty()) << c.what;
  }
}

// An empty name makes the load open the file selector. The queued answer supplies the path, which
// then ends up in the name.
TEST(DoubleFieldFiles, LoadAsksForAMissingName) {
  testfiles::TempDir dir;
  const std::string path = dir.File("p.pha");
  ASSERT_TRUE(WriteFile(path, [](FILE* file) {
    return FromRows({{4, 5}}, 0x848).WriteBinary(file);
  }));
  headless::QueueOpenFileAnswer(path.c_str());
  NewString name;
  DoubleField f(&name, nullptr);
  ASSERT_TRUE(f.IsOk());
  EXPECT_EQ(f.Kind(), 0x848u);
  EXPECT_STREQ(name.Get(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  // The selector is offered the 2D data file filter.
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, Data2DFileFilter());

  // No answer is queued for this second load, so it fails and leaves an empty string as the name.
  NewString cancelled;
  EXPECT_FALSE(f.Load(&cancelled, nullptr));
  EXPECT_STREQ(cancelled.Get(), "");
}

TEST(DoubleFieldFiles, WritersRefuseWhatTheyCannotWrite) {
  const DoubleField f = FromRows({{1, 2}, {3, 4}});
  FILE* devnull = std::fopen("/dev/null", "wb");
  ASSERT_NE(devnull, nullptr);
  // A null file and an empty field are refused without protocol text. A code with neither encoding
  // bit (0x48) is refused with "\n id error".
  EXPECT_FALSE(f.Write(nullptr, 0x49, "%g"));
  EXPECT_FALSE(DoubleField().Write(devnull, 0x49, "%g"));
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_FALSE(f.Write(devnull, 0x48, "%g"));
  EXPECT_EQ(headless::ProtocolText(), "\n id error");
  std::fclose(devnull);

  FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  // Unbuffered, so the device's error reaches each write call directly instead of surfacing only
  // at fclose, which the test does not check.
  std::setvbuf(full, nullptr, _IONBF, 0);
  for (const bool swap : {false, true}) {
    headless::SetSwapBytesOnSave(swap);
    // The four codes cover binary with header, text with header, bare doubles and bare value rows,
    // each in both byte orders.
    for (const std::uint32_t code : {0x49u, 0x4Au, 0x2000048u, 0x4000048u})
      EXPECT_FALSE(f.Write(full, code, "%g", ' ', "x")) << std::hex << code;
  }
  std::fclose(full);
}

TEST(DoubleFieldFiles, FileInfo) {
  testfiles::TempDir dir;
  const std::string path = dir.File("info");
  ASSERT_TRUE(WriteFile(path, [](FILE* file) {
    return FromRows({{1, 2, 3}}, 0x1048).WriteBinary(file);
  }));
  int w = -1, h = -1;
  // The result is the kind with its encoding bit set: binary 0x1048 gives 0x1049, and text 0x48
  // gives 0x4A.
  EXPECT_EQ(ReadDoubleFieldFileInfo(path.c_str(), &w, &h), 0x1049u);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  ASSERT_TRUE(WriteFile(path, [](FILE* file) {
    return FromRows({{1}, {2}}, 0x48).WriteAscii(file, "%g");
  }));
  EXPECT_EQ(ReadDoubleFieldFileInfo(path.c_str(), &w, &h), 0x4Au);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 2);
  // A 1D tag, a height of 0, a missing line feed, and a two-byte file each give 0 and set both
  // sizes to 0.
  for (const char* bad : {"1d 3\n", "2d 0 3\n", "2d 3 3", "st"}) {
    testfiles::WriteText(path, bad);
    w = h = -1;
    EXPECT_EQ(ReadDoubleFieldFileInfo(path.c_str(), &w, &h), 0u) << bad;
    EXPECT_EQ(w, 0) << bad;
    EXPECT_EQ(h, 0) << bad;
  }
  testfiles::WriteText(path, "2d 0 3\n");
  EXPECT_EQ(ReadDoubleFieldFileInfo(path.c_str(), nullptr, nullptr), 0x49u);
  EXPECT_EQ(ReadDoubleFieldFileInfo(path.c_str(), &w, nullptr), 0x49u);
  EXPECT_EQ(w, 0);
}

TEST(DoubleFieldFiles, SaveFilterByKind) {
  // An empty field gets no filter.
  EXPECT_EQ(Data2DSaveFilter(DoubleField()), nullptr);
  for (const Variant& v : kKinds)
    EXPECT_STREQ(Data2DSaveFilter(FromRows({{1}}, v.kind)), Data2DSaveFilterForKind(v.kind));
  // The filter is a "|"-separated list of descriptions and patterns, beginning with the entry for
  // the field's own kind.
  EXPECT_EQ(std::string(Data2DSaveFilter(FromRows({{1}}, 0x848))).substr(0, 32),
            "2D Binary Phase (*.pha)|*.pha|2D");
}

}  // namespace
