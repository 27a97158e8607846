/*
 * Tests ByteArray, ShortArray and IntArray storage, the bit-mask helpers, the mask file format
 * with its loading, and every mask edit against a reference model. Each pixel of a Grid of bools
 * maps to mask bit y * width + x through SetMaskBit and GetMaskBit. The randomized tests apply the
 * same operation to the mask and to the grid and compare the results. Seeded generators keep every
 * run repeatable. The headless services record protocol lines, messages and file-selector calls,
 * and tests reset them where one case's output must not mix with another's.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/NumericUtils.h"
#include "data/SmallArrays.h"
#include "support/HeadlessServices.h"
#include "support/SelfMove.h"
#include "support/TestFiles.h"

namespace {

// A mask as a grid of pixels, grid[y][x] true for a masked pixel.
using Grid = std::vector<std::vector<bool>>;

// The mask must hold at least width * height bits; each pixel reads its bit at row-major index y *
// width + x.
Grid ToGrid(const ByteArray& mask, int width, int height) {
  Grid g(height, std::vector<bool>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g[y][x] = GetMaskBit(mask.Data(), y * width + x);
  return g;
}

// The width comes from the first row, so the grid must be non-empty and rectangular. The mask
// starts zeroed at MaskLength bytes, and only true pixels are set.
ByteArray FromGrid(const Grid& g) {
  const int height = static_cast<int>(g.size());
  const int width = static_cast<int>(g[0].size());
  ByteArray mask(static_cast<int>(MaskLength(width, height)), true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (g[y][x]) SetMaskBit(mask.Data(), y * width + x);
  return mask;
}

// About one pixel in three is set, since rng() % 3 == 0; this gives both states plenty of cases.
Grid RandomGrid(int width, int height, std::mt19937& rng) {
  Grid g(height, std::vector<bool>(width));
  for (auto& row : g)
    for (int x = 0; x < width; ++x) row[x] = rng() % 3 == 0;
  return g;
}

std::vector<unsigned char> Bytes(const ByteArray& a) {
  return std::vector<unsigned char>(a.Data(), a.Data() + a.Length());
}

TEST(SmallArrays, LifeCycle) {
  ByteArray zeros(5, true);
  ASSERT_TRUE(zeros.IsOk());
  EXPECT_EQ(Bytes(zeros), std::vector<unsigned char>(5, 0));
  zeros[2] = 7;
  ByteArray copy = zeros.Copy();
  copy[2] = 9;
  EXPECT_EQ(zeros[2], 7);  // a deep copy

  ByteArray moved(std::move(zeros));
  EXPECT_TRUE(zeros.IsEmpty());
  EXPECT_EQ(zeros.Length(), 0);
  EXPECT_EQ(moved[2], 7);
  MoveOntoItself(moved);  // unchanged
  EXPECT_EQ(moved.Length(), 5);
  copy = std::move(moved);
  EXPECT_EQ(copy[2], 7);
  EXPECT_TRUE(moved.IsEmpty());
  EXPECT_TRUE(moved.Copy().IsEmpty());
  EXPECT_TRUE(headless::ProtocolText().empty());

  // Zero, negative and over-limit lengths each give an empty array and one protocol line. The
  // reset before each case leaves only that case's line in the text.
  for (int bad : {0, -3, 900000033}) {
    headless::Reset();
    ByteArray b(bad, true);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(headless::ProtocolText(),
              "\nInvalid Dimension Encountered for 1D Data (length = " + std::to_string(bad) + ")");
  }

  ShortArray s(3, true);
  s[1] = -32768;
  ShortArray t(std::move(s));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(t[1], -32768);
  IntArray i;
  EXPECT_TRUE(i.IsEmpty());
  // Allocate returns the array itself, which lets IsOk chain onto it; Reset brings it back to
  // empty.
  EXPECT_TRUE(i.Allocate(4, true).IsOk());
  EXPECT_EQ(i[3], 0);
  i.Reset();
  EXPECT_TRUE(i.IsEmpty());
}

TEST(BitMasks, LayoutAndSizes) {
  ByteArray mask(2, true);
  // Pixel (2, 2) of a 3 x 3 field is index 8, which lands in byte 1 as the value 1.
  SetMaskBit(mask.Data(), 2 * 3 + 2);  // pixel (2, 2) of a 3 x 3 field
  EXPECT_EQ(Bytes(mask), (std::vector<unsigned char>{0, 1}));
  // FitsSize wants exactly MaskLength(3, 3) = 2 bytes: 1 byte is too short, and 3 bytes are
  // refused as well.
  EXPECT_TRUE(mask.FitsSize(3, 3));
  EXPECT_FALSE(ByteArray(1, true).FitsSize(3, 3));
  EXPECT_FALSE(ByteArray(3, true).FitsSize(3, 3));
  EXPECT_FALSE(mask.FitsSize(0, 16));
  EXPECT_FALSE(mask.FitsSize(-4, -4));
  EXPECT_FALSE(ByteArray().FitsSize(0, 0));  // an empty mask fits nothing
  DoubleField field(3, 3, true);
  EXPECT_TRUE(mask.FitsField(field));
  // MaskLength rounds bits up to whole bytes. 100 bits give 13 bytes, and 30000 * 30000 =
  // 900000000 bits give 112500000 bytes.
  EXPECT_EQ(MaskLength(30000, 30000), 112500000u);
  EXPECT_EQ(MaskLength(10, 10), 13u);
}

// Each test gets a fresh temporary folder; WriteFile stores raw bytes under a name and returns the
// full path.
class MaskFileTest : public testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    testfiles::WriteText(path, bytes);
    return path;
  }
  testfiles::TempDir dir_;
};

TEST_F(MaskFileTest, TenByTenMaskIsNineteenBytesAndReadsBack) {
  ByteArray mask(static_cast<int>(MaskLength(10, 10)), true);
  for (int i : {0, 11, 57, 99}) SetMaskBit(mask.Data(), i);
  const std::string path = dir_.File("m.msk");
  {
    // The scope closes the file before its bytes are read back.
    FilePtr f(path.c_str(), "wb");
    ASSERT_TRUE(mask.Write(f.Get()));
  }
  const std::vector<unsigned char> bytes = testfiles::ReadAll(path);
  // The file is the 6-byte header "ms 13\n", with the byte count in decimal, followed by the 13
  // mask bytes.
  ASSERT_EQ(bytes.size(), 19u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "ms 13\n");
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 6, bytes.end()), Bytes(mask));

  NewString name = NewString::Copy(path.c_str());
  // Given a name, the load skips the selector and keeps the name as it was.
  ByteArray loaded(&name, nullptr);
  ASSERT_TRUE(loaded.IsOk());
  EXPECT_TRUE(loaded.FitsSize(10, 10));
  EXPECT_EQ(Bytes(loaded), Bytes(mask));
  EXPECT_STREQ(name.Get(), path.c_str());

  int length = -1;
  // The length pointer is optional; passing null still returns the file type code.
  EXPECT_EQ(ReadMaskFileInfo(path.c_str(), &length), 0x205u);
  EXPECT_EQ(length, 13);
  EXPECT_EQ(ReadMaskFileInfo(path.c_str(), nullptr), 0x205u);
  EXPECT_STREQ(MaskSaveFilter(mask), "Binary Mask (*.msk)|*.msk");
  EXPECT_EQ(MaskSaveFilter(ByteArray()), nullptr);
  // An empty mask and a null file are each refused by Write.
  EXPECT_FALSE(ByteArray().Write(std::tmpfile()));
  EXPECT_FALSE(mask.Write(nullptr));
}

TEST_F(MaskFileTest, TheSelectorAsksForAMissingName) {
  ByteArray mask(2, true);
  mask[0] = 0x5A;
  const std::string path = dir_.File("chosen.msk");
  {
    FilePtr f(path.c_str(), "wb");
    ASSERT_TRUE(mask.WriteMask(f.Get()));
  }
  headless::QueueOpenFileAnswer(path.c_str());
  NewString name;
  ByteArray loaded;
  // An empty name makes Load ask the selector once, with the mask wildcard and the folder of the
  // start path. The queued answer becomes the name and is loaded.
  EXPECT_TRUE(loaded.Load(&name, "/masks/start.msk"));
  EXPECT_STREQ(name.Get(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Binary Mask (*.msk)|*.msk");
  EXPECT_EQ(headless::SelectorCalls()[0].folder, "/masks");
  EXPECT_EQ(loaded[0], 0x5A);
}

TEST_F(MaskFileTest, BadFilesAreRefusedAndClearTheName) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"zero length", std::string("ms 0\n")},
      {"negative length", std::string("ms -2\nab")},
      {"length beyond the limit", std::string("ms 900000033\n") + std::string(8, 'x')},
      {"huge length, tiny body", std::string("ms 900000000\n") + std::string(8, 'x')},
      {"truncated body", std::string("ms 13\n") + std::string(12, 'x')},
      {"no number", std::string("ms x\n") + std::string(13, 'x')},
      {"header without line feed", std::string("ms 2")},
      {"1D data tag", std::string("1d 2\nab")},
      {"ASCII tag", std::string("MS 2\nab")},
      {"one byte", std::string("m")},
      {"empty file", std::string()},
  };
  // Every bad file has to fail the load, leave the mask empty, null the name and show no message.
  // ReadMaskFileInfo checks only the header, so it either accepts it (0x205 and a length of at
  // least 1) or returns 0 with the length set to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Reset();
    const std::string path = WriteFile("bad.msk", c.bytes);
    NewString name = NewString::Copy(path.c_str());
    ByteArray mask(4, true);
    EXPECT_FALSE(mask.Load(&name, nullptr));
    EXPECT_TRUE(mask.IsEmpty());
    EXPECT_TRUE(name.IsNull());
    EXPECT_TRUE(headless::Messages().empty());
    int length = -1;
    const FileTypeCode code = ReadMaskFileInfo(path.c_str(), &length);
    if (code != 0) {
      // The header is fine; only the body is bad, which the info does not read.
      EXPECT_EQ(code, 0x205u);
      EXPECT_GE(length, 1);
    } else {
      EXPECT_EQ(length, 0);
    }
  }
}

// A file that cannot be opened is treated differently from a bad one: the name stays, one message
// is shown, and the info call resets the length from 5 to 0.
TEST_F(MaskFileTest, AFileThatCannotBeOpenedKeepsTheName) {
  const std::string path = dir_.File("missing.msk");
  NewString name = NewString::Copy(path.c_str());
  ByteArray mask;
  EXPECT_FALSE(mask.Load(&name, nullptr));
  EXPECT_STREQ(name.Get(), path.c_str());
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Cannot Open the Specified File: File Does not Exist.");
  int length = 5;
  EXPECT_EQ(ReadMaskFileInfo(path.c_str(), &length), 0u);
  EXPECT_EQ(length, 0);
  // A null file and a null name are each refused.
  EXPECT_FALSE(ByteArray().ReadMask(nullptr));
  EXPECT_FALSE(ByteArray().Load(nullptr, nullptr));
}

TEST_F(MaskFileTest, FrameMaskIsTheFileWhenItCoversTheFramesOrAClearOne) {
  // 10 x 10 frames need 13 bytes: a file of 13 or 14 bytes serves, 12 not.
  auto file = [&](const std::string& name, int bytes) {
    ByteArray mask(bytes, true);
    mask[0] = 0x81;
    const std::string path = dir_.File(name);
    FilePtr f(path.c_str(), "wb");
    EXPECT_TRUE(mask.Write(f.Get()));
    return NewString::Copy(path.c_str());
  };
  NewString exact = file("exact.msk", 13);
  NewString longer = file("longer.msk", 14);
  NewString shorter = file("shorter.msk", 12);
  // The file's mask is returned whole when it has at least MaskLength(10, 10) = 13 bytes, so the
  // 14-byte file keeps all 14 bytes.
  EXPECT_EQ(FrameMask(true, &exact, 10, 10).Length(), 13);
  const ByteArray fromLonger = FrameMask(true, &longer, 10, 10);
  EXPECT_EQ(fromLonger.Length(), 14);
  EXPECT_EQ(fromLonger[0], 0x81);
  EXPECT_TRUE(FrameMask(true, &shorter, 10, 10).IsEmpty());
  NewString missing = NewString::Copy(dir_.File("missing.msk").c_str());
  EXPECT_TRUE(FrameMask(true, &missing, 10, 10).IsEmpty());
  // Without a file: clear, the frames' own length.
  const ByteArray clear = FrameMask(false, nullptr, 9, 7);
  // 9 * 7 = 63 bits round up to 8 bytes; a zero width gives an empty mask instead.
  EXPECT_EQ(clear.Length(), 8);
  EXPECT_EQ(Bytes(clear), std::vector<unsigned char>(8, 0));
  EXPECT_TRUE(FrameMask(false, nullptr, 0, 7).IsEmpty());
}

TEST(BitMasks, CountSetBitsMatchesACountOfPixels) {
  std::mt19937 rng(3);
  const int width = 13, height = 7;
  const Grid g = RandomGrid(width, height, rng);
  const ByteArray mask = FromGrid(g);
  for (int trial = 0; trial < 200; ++trial) {
    const int x0 = rng() % width, x1 = rng() % width, y0 = rng() % height, y1 = rng() % height;
    long long expected = 0;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) expected += g[y][x];
    // CountSetBits takes inclusive corners in either order, then the field's width and height; the
    // reference counts the grid from each minimum to each maximum.
    EXPECT_EQ(mask.CountSetBits(x0, y0, x1, y1, width, height), expected);
  }
  EXPECT_EQ(mask.CountSetBits(0, 0, width, 0, width, height), -1);   // x1 = width
  EXPECT_EQ(mask.CountSetBits(0, 0, 0, height, width, height), -1);  // y1 = height
  EXPECT_EQ(mask.CountSetBits(-1, 0, 2, 2, width, height), -1);
  // A 13 x 8 field needs 104 bits, which is 13 bytes, but the mask of 13 x 7 pixels holds 91 bits
  // in 12 bytes.
  EXPECT_EQ(mask.CountSetBits(0, 0, 1, 1, width, height + 1), -1);  // the mask is too short
  EXPECT_EQ(mask.CountSetBits(0, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(ByteArray().CountSetBits(0, 0, 0, 0, 1, 1), -1);
}

TEST(BitMasks, OrAndInvert) {
  ByteArray a(2, true);
  a[0] = 0x0F;
  ByteArray shorter(1, true);
  shorter[0] = 0xF0;
  // Or needs the other mask to be at least as long; a shorter one is refused and the bytes stay
  // unchanged.
  EXPECT_FALSE(a.Or(shorter));
  EXPECT_EQ(Bytes(a), (std::vector<unsigned char>{0x0F, 0x00}));
  ByteArray longer(3, true);
  longer[0] = 0xF0;
  longer[1] = 0x01;
  longer[2] = 0xFF;
  // Only a's own two bytes are combined: 0x0F | 0xF0 = 0xFF and 0x00 | 0x01 = 0x01. The third byte
  // of the longer mask is ignored.
  EXPECT_TRUE(a.Or(longer));
  EXPECT_EQ(Bytes(a), (std::vector<unsigned char>{0xFF, 0x01}));
  EXPECT_FALSE(a.Or(ByteArray()));
  // Every byte is flipped: 0xFF becomes 0x00 and 0x01 becomes 0xFE.
  EXPECT_TRUE(a.Invert());
  EXPECT_EQ(Bytes(a), (std::vector<unsigned char>{0x00, 0xFE}));
  EXPECT_FALSE(ByteArray().Invert());
}

TEST(BitMasks, RectangleEditsMatchThePixelDefinition) {
  std::mt19937 rng(5);
  const int width = 21, height = 6;
  for (int trial = 0; trial < 100; ++trial) {
    Grid g = RandomGrid(width, height, rng);
    ByteArray inverted = FromGrid(g);
    ByteArray cleared = FromGrid(g);
    const int x0 = rng() % width, x1 = rng() % width, y0 = rng() % height, y1 = rng() % height;
    // Both edits take inclusive corners in either order plus the row width. The reference flips or
    // clears every pixel from the minimum to the maximum corner.
    ASSERT_TRUE(inverted.InvertRect(x0, y0, x1, y1, width));
    ASSERT_TRUE(cleared.ClearRect(x0, y0, x1, y1, width));
    Grid gi = g, gc = g;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        gi[y][x] = !gi[y][x];
        gc[y][x] = false;
      }
    EXPECT_EQ(ToGrid(inverted, width, height), gi);
    EXPECT_EQ(ToGrid(cleared, width, height), gc);
  }
  // A 4 x 4 field is 16 bits in 2 bytes, all clear to start.
  ByteArray mask(static_cast<int>(MaskLength(4, 4)), true);  // 16 bits
  EXPECT_FALSE(mask.InvertRect(-1, 0, 1, 1, 4));
  EXPECT_FALSE(mask.ClearRect(0, 0, 1, 1, 0));
  EXPECT_FALSE(mask.InvertRect(0, 0, 0, 4, 4));  // the last pixel, bit 16, is beyond
  EXPECT_TRUE(mask.InvertRect(3, 3, 0, 0, 4));   // corners in reverse order
  // The reversed corners cover the whole field, so all 16 clear bits become set.
  EXPECT_EQ(mask.CountSetBits(0, 0, 3, 3, 4, 4), 16);
  EXPECT_FALSE(mask.InvertRect(0, 0, 1, 1, 2147483647));  // rows too long for the mask
  EXPECT_FALSE(ByteArray().ClearRect(0, 0, 0, 0, 1));
}

// The partner of each pixel under the three symmetries.
enum class Symmetry { Point, Horizontal, Vertical };

// The reference model pairs each pixel with its partner. The point symmetry flips both
// coordinates, horizontal flips the row and vertical flips the column. maskPriority ORs a pixel
// with its partner; otherwise they are ANDed.
Grid Symmetrized(const Grid& g, Symmetry s, bool maskPriority) {
  const int height = static_cast<int>(g.size());
  const int width = static_cast<int>(g[0].size());
  Grid out = g;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int px = x, py = y;
      if (s == Symmetry::Point) px = width - 1 - x, py = height - 1 - y;
      if (s == Symmetry::Horizontal) py = height - 1 - y;
      if (s == Symmetry::Vertical) px = width - 1 - x;
      out[y][x] = maskPriority ? (g[y][x] || g[py][px]) : (g[y][x] && g[py][px]);
    }
  return out;
}

TEST(BitMasks, SymmetrizeAndMirrorOnASmallCase) {
  // 4 x 2 with only pixel (0, 0) set.
  Grid g{{true, false, false, false}, {false, false, false, false}};
  ByteArray mask = FromGrid(g);
  // The point partner of (0, 0) in a 4 x 2 field is (3, 1). OR sets it; AND clears (0, 0), because
  // its partner is clear, which leaves no bit set.
  ASSERT_TRUE(mask.SymmetrizeMask(4, 2, true));
  EXPECT_EQ(ToGrid(mask, 4, 2), (Grid{{true, false, false, false}, {false, false, false, true}}));
  mask = FromGrid(g);
  ASSERT_TRUE(mask.SymmetrizeMask(4, 2, false));
  EXPECT_EQ(mask.CountSetBits(0, 0, 3, 1, 4, 2), 0);

  // A 3-wide mirror about the vertical line leaves the middle column alone;
  // a mirror about the horizontal line leaves the middle row of 3 alone.
  Grid three{{true, true, false}, {false, true, true}, {false, false, true}};
  mask = FromGrid(three);
  // Row 0, {1, 1, 0}, pairs column 0 with column 2, and 1 AND 0 gives 0, while column 1 pairs with
  // itself; the result is {0, 1, 0}.
  ASSERT_TRUE(mask.MirrorMaskVertically(3, 3, false));
  EXPECT_EQ(ToGrid(mask, 3, 3),
            (Grid{{false, true, false}, {false, true, false}, {false, false, false}}));
  mask = FromGrid(three);
  // Row 0 ORed with row 2 gives {1, 1, 0} | {0, 0, 1} = {1, 1, 1}, and row 2 gets the same; row 1
  // pairs with itself.
  ASSERT_TRUE(mask.MirrorMaskHorizontally(3, 3, true));
  EXPECT_EQ(ToGrid(mask, 3, 3),
            (Grid{{true, true, true}, {false, true, true}, {true, true, true}}));

  ByteArray tooShort(1, true);
  // A 4 x 3 field needs 12 bits in 2 bytes, so a 1-byte mask is refused; a zero width and an empty
  // mask are refused as well.
  EXPECT_FALSE(tooShort.SymmetrizeMask(4, 3, true));
  EXPECT_FALSE(tooShort.MirrorMaskHorizontally(4, 3, true));
  EXPECT_FALSE(tooShort.MirrorMaskVertically(0, 3, true));
  EXPECT_FALSE(ByteArray().SymmetrizeMask(1, 1, true));
}

TEST(BitMasks, SymmetriesMatchThePixelDefinition) {
  std::mt19937 rng(11);
  const Symmetry kinds[] = {Symmetry::Point, Symmetry::Horizontal, Symmetry::Vertical};
  // The widths fall on both sides of the 8-bit byte boundary and include odd and even sizes, so a
  // middle column or row that pairs with itself is tested too.
  for (int width : {1, 2, 7, 8, 9})
    for (int height : {1, 4, 5})
      for (Symmetry s : kinds)
        for (bool priority : {true, false}) {
          const Grid g = RandomGrid(width, height, rng);
          ByteArray mask = FromGrid(g);
          bool ok = false;
          if (s == Symmetry::Point) ok = mask.SymmetrizeMask(width, height, priority);
          if (s == Symmetry::Horizontal) ok = mask.MirrorMaskHorizontally(width, height, priority);
          if (s == Symmetry::Vertical) ok = mask.MirrorMaskVertically(width, height, priority);
          ASSERT_TRUE(ok);
          EXPECT_EQ(ToGrid(mask, width, height), Symmetrized(g, s, priority))
              << width << "x" << height << " " << static_cast<int>(s) << " " << priority;
        }
}

TEST(BitMasks, CopyRectToNewMask) {
  std::mt19937 rng(13);
  const int width = 10, height = 6, newWidth = 7, newHeight = 5;
  const Grid g = RandomGrid(width, height, rng);
  const ByteArray mask = FromGrid(g);
  const struct {
    int x, y, destX, destY, w, h;
  } cases[] = {
      {0, 0, 0, 0, 10, 6},   // clipped to the destination
      {6, 3, 2, 1, 50, 50},  // reaches past both masks
      {2, 1, 4, 3, 2, 1},   {9, 5, 6, 4, 1, 1},
      {3, 2, 0, 0, 0, -4},  // nothing to copy: a clear mask
  };
  for (const auto& c : cases) {
    // The arguments are the source size, the source origin, the new mask's size, the destination
    // origin and the block size. The copy is a new mask that is clear outside the block and
    // clipped wherever the source or the destination runs out. A block with a size of zero or less
    // gives a clear mask.
    const ByteArray copy = mask.CopyRectToNewMask(width, height, c.x, c.y, newWidth, newHeight,
                                                  c.destX, c.destY, c.w, c.h);
    ASSERT_TRUE(copy.IsOk());
    EXPECT_TRUE(copy.FitsSize(newWidth, newHeight));
    Grid expected(newHeight, std::vector<bool>(newWidth));
    for (int r = 0; r < c.h; ++r)
      for (int col = 0; col < c.w; ++col) {
        const int sx = c.x + col, sy = c.y + r, dx = c.destX + col, dy = c.destY + r;
        if (sx < width && sy < height && dx < newWidth && dy < newHeight)
          expected[dy][dx] = g[sy][sx];
      }
    EXPECT_EQ(ToGrid(copy, newWidth, newHeight), expected) << c.x << "," << c.y;
  }
  const struct {
    int x, y, destX, destY;
  } refused[] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -2},
                 {10, 0, 0, 0}, {0, 6, 0, 0},  {0, 0, 7, 0},  {0, 0, 0, 5}};
  // An origin that is negative, or at or beyond the size of its own mask, gives an empty mask
  // rather than a clipped one.
  for (const auto& c : refused)
    EXPECT_TRUE(
        mask.CopyRectToNewMask(width, height, c.x, c.y, newWidth, newHeight, c.destX, c.destY, 2, 2)
            .IsEmpty())
        << c.x << "," << c.y << "," << c.destX << "," << c.destY;
  // The mask holds too few bits for a source one row taller, and a 2147483647 x 2147483647
  // destination is refused as well.
  EXPECT_TRUE(mask.CopyRectToNewMask(width, height + 1, 0, 0, 3, 3, 0, 0, 1, 1).IsEmpty());
  EXPECT_TRUE(
      mask.CopyRectToNewMask(width, height, 0, 0, 2147483647, 2147483647, 0, 0, 1, 1).IsEmpty());
}

}  // namespace
