/*
 * Checks the built-in palette tables, the palette record's brightness and contrast edits, and
 * reading palettes from text files. A Python script holding the rule table is run through the test
 * helpers, and its printed lines are compared entry by entry with the built-in tables. The record
 * tests start from the default grey palette or a predefined one and compare results with
 * operator==, so each edit is checked against a palette reached by another route. The file tests
 * write a temporary file, read it into a copy of a predefined colour palette, and inspect what the
 * reader leaves behind. The headless services record the messages and selector calls that these
 * reads produce.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"
#include "data/Palette.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

// The rule table of the built-in palettes, written out in Python with exact
// fractions (colorsys for the hue circle): one line "palette i r g b" per
// entry.
const char* kReferenceScript = R"PY(
from fractions import Fraction as F
import colorsys, math

def lv(f):
    return math.floor(F(f) * 255 + F(1, 2))

def lerp(knots, i):
    for (a, va), (b, vb) in zip(knots, knots[1:]):
        if a <= i <= b:
            return lv(F(va) / 255 + F(vb - va, 255) * F(i - a, b - a))
    raise ValueError(i)

S4 = [(0, 0, 0), (255, 255, 255), (128, 128, 128), (192, 192, 192)]
S_RGB = [(255, 0, 0), (0, 255, 0), (0, 0, 160), (0, 0, 255)]

def hot(i):
    r = F(i + 1, 94) if i < 94 else F(1)
    g = F(0) if i < 94 else (F(i - 93, 94) if i < 188 else F(1))
    b = F(0) if i < 188 else F(i - 187, 65)
    return r, g, b

def jet(i):
    if i <= 31: return (0, 0, lv(F(63 + 2 * i, 126)))
    if i <= 94: k = i - 32; return (0, lv(F(k + 1, 63)), 255)
    if i <= 157: k = i - 95; return (lv(F(k + 1, 63)), 255, lv(F(63 - k, 63)))
    if i <= 220: k = i - 158; return (255, lv(F(63 - k, 63)), 0)
    k = i - 221; return (lv(F(125 - 2 * k, 126)), 0, 0)

def jet2(i):
    b = 0 if i <= 1 else 5 * i if i <= 51 else 255 if i <= 102 else 255 - 5 * (i - 102) if i <= 153 else 0
    g = 0 if i <= 51 else 5 * (i - 51) if i <= 102 else 255 if i <= 204 else 255 - 5 * (i - 204)
    r = 0 if i <= 153 else 5 * (i - 153) if i <= 204 else 255
    return (r, g, b)

def hsv(i):
    return tuple(math.floor(c * 255 + 0.5) for c in colorsys.hsv_to_rgb(i / 253, 1.0, 1.0))

PHAX_R = [(0, 0), (21, 4), (44, 18), (69, 43), (100, 85), (168, 189), (198, 225), (222, 245), (244, 254), (251, 255)]
PHAX_G = [(125, 255), (137, 252), (149, 238), (162, 212), (176, 174), (213, 62), (228, 27), (239, 10), (249, 1), (251, 1)]
def phax(i):
    r = lerp(PHAX_R, i)
    g = lerp(PHAX_R, 2 * i) if i <= 125 else lerp(PHAX_G, i)
    return (r, g, 255 - r)

SP_R = [(0, 140), (28, 0), (112, 0), (113, 3), (155, 255), (251, 255)]
SP_G = [(0, 0), (28, 0), (30, 9), (112, 255), (156, 254), (251, 7)]
SP_B = [(0, 128), (30, 177), (69, 255), (71, 246), (112, 0), (155, 0), (204, 50), (251, 3)]

ORDER = [(226,34,29), (223,137,32), (226,207,31), (34,225,87), (34,222,227), (37,151,226),
         (48,38,227), (181,41,226), (226,44,222), (227,43,149), (243,169,163), (241,206,163),
         (243,235,163), (164,242,185), (160,241,243), (162,210,242), (167,163,243), (242,164,203)]
PRISM = [(255,0,0), (255,128,0), (255,255,0), (0,255,0), (0,0,255), (170,0,255)]

def cycle(colours):
    return [(255, 255, 255)] + [colours[(i - 1) % len(colours)] for i in range(1, 255)] + [(0, 0, 0)]

def ramp(rule, specials):
    return [tuple(rule(i)) for i in range(252)] + specials

x = lambda i: F(i, 252)
palettes = [
    ramp(lambda i: (i, i, i), S_RGB),
    cycle(ORDER),
    cycle(PRISM),
    ramp(lambda i: (2 * (i - 126) if i >= 126 else 0, 0, 252 - 2 * i if i <= 126 else 0),
         [(160, 160, 160), (255, 255, 255), (0, 160, 0), (0, 255, 0)]),
    ramp(phax, S4),
    ramp(jet, S4),
    ramp(jet2, [(160, 160, 160), (255, 255, 255), (160, 0, 160), (255, 0, 255)]),
    ramp(hsv, S4),
    ramp(lambda i: (lerp(SP_R, i), lerp(SP_G, i), lerp(SP_B, i)), S4),
    ramp(lambda i: [lv(c) for c in hot(i)], [(0, 0, 255), (0, 255, 0), (128, 128, 128), (192, 192, 192)]),
    ramp(lambda i: (lv(x(i)), lv(1 - x(i)), 255), S4),
    ramp(lambda i: (0 if i <= 1 else 2 * i - 1 if i <= 128 else 255,
                    0 if i <= 127 else 2 * i - 255, 0 if i <= 127 else 2 * i - 255),
         [(0, 0, 255), (0, 255, 0), (128, 128, 128), (192, 192, 192)]),
    ramp(lambda i: (255, lv(x(i)), lv(1 - x(i))), S4),
    ramp(lambda i: (lv(x(i)), lv(F(1, 2) + x(i) / 2), lv(F(2, 5))), S4),
    ramp(lambda i: (255, lv(x(i)), 0), S4),
    ramp(lambda i: (0, lv(x(i)), lv(F(1, 2) + (1 - x(i)) / 2)), S4),
    ramp(lambda i: (lv((7 * x(i) + hot(i)[2]) / 8), lv((7 * x(i) + hot(i)[1]) / 8),
                    lv((7 * x(i) + hot(i)[0]) / 8)), S_RGB),
    ramp(lambda i: (lv(min(1, F(125, 100) * x(i))), lv(min(1, F(7812, 10000) * x(i))),
                    lv(min(1, F(4975, 10000) * x(i)))), S_RGB),
    ramp(lambda i: (i, 0, 0), [(170, 170, 170), (255, 255, 255), (0, 160, 160), (0, 255, 255)]),
    ramp(lambda i: (0, i, 0), [(170, 170, 170), (255, 255, 255), (160, 0, 160), (255, 0, 255)]),
    ramp(lambda i: (0, 0, i), [(170, 170, 170), (255, 255, 255), (160, 160, 0), (255, 255, 0)]),
    ramp(lambda i: tuple(math.floor(math.sqrt(float((2 * x(i) + h) / 3)) * 255 + 0.5) for h in hot(i)),
         S_RGB),
]
for p, entries in enumerate(palettes):
    assert len(entries) == 256, p
    for i, (r, g, b) in enumerate(entries):
        print(p, i, r, g, b)
)PY";

// The script's output is read as whitespace-separated integers, and the loop stops at the first
// read that fails. Counting lines afterwards is what proves that every palette was printed and
// compared, not just a leading part.
TEST(BuiltInPalettes, FollowTheRuleTable) {
  std::istringstream reference(testfiles::RunPython(kReferenceScript));
  // The pointer array holds one entry per built-in palette and ends with a null pointer at index
  // kPredefinedPaletteCount, which is checked after the loop.
  const Palette* const* table = PredefinedPalettes();
  // Knots of the two interpolated palettes: exact there, within one level
  // between them.
  const std::set<int> phaxKnots = {0,   21,  44,  69,  100, 125, 137, 149, 162, 168,
                                   176, 198, 213, 222, 228, 239, 244, 249, 251};
  // At a knot the script's interpolation reaches its listed value exactly, so the table must match
  // there. Between knots, integer and exact-fraction rounding may differ by one level.
  const std::set<int> spectrumKnots = {0, 28, 30, 69, 71, 112, 113, 155, 156, 204, 251};
  int p, i, r, g, b, lines = 0;
  while (reference >> p >> i >> r >> g >> b) {
    ++lines;
    // This stops table[p] from reading past the array if the script prints more palettes than the
    // program defines.
    ASSERT_LT(p, kPredefinedPaletteCount);
    const Palette& palette = *table[p];
    const int got[3] = {palette.red[i], palette.green[i], palette.blue[i]};
    const int want[3] = {r, g, b};
    // Palettes 4 and 8 are the two built from knot lists in the script (phax and the SP_ tables).
    // An index that is not one of their knots is "between".
    const bool between = (p == 4 && !phaxKnots.count(i)) || (p == 8 && !spectrumKnots.count(i));
    for (int c = 0; c < 3; ++c) {
      // Only indices below 252 come from the interpolating rule. Entries 252 to 255 are the fixed
      // colours appended by ramp(), so they must match exactly even for the two interpolated
      // palettes.
      if (between && i < 252)
        EXPECT_LE(std::abs(got[c] - want[c]), 1) << PaletteNames[p] << " entry " << i << " c" << c;
      else
        EXPECT_EQ(got[c], want[c]) << PaletteNames[p] << " entry " << i << " channel " << c;
    }
  }
  // 22 palettes of 256 entries each make 5632 lines.
  EXPECT_EQ(lines, 22 * 256);
  EXPECT_EQ(table[kPredefinedPaletteCount], nullptr);
  // Only palette 0 has type 1. The grey-only edits tested below key on this value: Shift rebuilds
  // the ramp and SetContrastRange acts only when the type is 1.
  for (int k = 0; k < kPredefinedPaletteCount; ++k)
    EXPECT_EQ(table[k]->type, k == 0 ? 1 : 0) << PaletteNames[k];
}

TEST(BuiltInPalettes, NamesGreyAndCycles) {
  EXPECT_STREQ(PaletteNames[0], "Grey");
  EXPECT_STREQ(PaletteNames[8], "Spectrum");
  EXPECT_STREQ(PaletteNames[21], "Pink");
  // Index 22 lies one past the last built-in palette index, 21, that the rule table defines.
  EXPECT_STREQ(PaletteNames[22], "Read File");
  const Palette& grey = DefaultGreyPalette();
  EXPECT_EQ(grey.type, 1);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(grey.red[i], i);
    EXPECT_EQ(grey.green[i], i);
    EXPECT_EQ(grey.blue[i], i);
  }
  // Comparing addresses checks that a second initialisation does not rebuild the palettes
  // elsewhere. A reference taken earlier therefore stays valid.
  InitPredefinedPalettes();  // may run again: the palettes stay where they are
  EXPECT_EQ(&DefaultGreyPalette(), &grey);
  // The cycle palettes put white at entry 0 and then repeat their colour list from entry 1. ORDER
  // has 18 colours, so entry 19 takes colour (19 - 1) % 18 = 0, the first one.
  const Palette& order = *PredefinedPalettes()[1];
  EXPECT_EQ((std::vector<int>{order.red[19], order.green[19], order.blue[19]}),
            (std::vector<int>{226, 34, 29}));
  // PRISM has 6 colours, so entry 7 takes colour (7 - 1) % 6 = 0, which is pure red.
  const Palette& prism = *PredefinedPalettes()[2];
  EXPECT_EQ((std::vector<int>{prism.red[7], prism.green[7], prism.blue[7]}),
            (std::vector<int>{255, 0, 0}));
}

TEST(PaletteRecord, ConstructionAndEquality) {
  // A default-constructed record has type 1 and all three tables zero.
  Palette zero;
  EXPECT_EQ(zero.type, 1);
  EXPECT_EQ(zero.red[17] + zero.green[200] + zero.blue[255], 0);
  // The 768 bytes are laid out as 256 red, then 256 green, then 256 blue values. Each value i * 7
  // is truncated to a byte, so green[0] reads tables[256] = 1792 mod 256 = 0.
  unsigned char tables[768];
  for (int i = 0; i < 768; ++i) tables[i] = static_cast<unsigned char>(i * 7);
  // The second argument is stored as the type. The copy below becomes unequal by changing only its
  // type, so == compares the type as well as all three tables.
  const Palette p(tables, 0);
  EXPECT_EQ(p.red[3], 21);
  EXPECT_EQ(p.green[0], static_cast<unsigned char>(256 * 7));
  EXPECT_EQ(p.blue[255], static_cast<unsigned char>(767 * 7));
  Palette copy = p;
  EXPECT_TRUE(copy == p);
  // Flipping a single bit of one entry is enough to make the two records unequal.
  copy.blue[100] ^= 1;
  EXPECT_FALSE(copy == p);
  copy = p;
  copy.type = 1;
  EXPECT_TRUE(copy != p);
}

TEST(PaletteRecord, BrightnessShift) {
  Palette grey = DefaultGreyPalette();
  // On a grey palette each entry i becomes i + shift clamped to 0..255. Entry 11 becomes 1,
  // entries 0 to 10 clamp to 0, and entry 255 becomes 245.
  grey.Shift(-10);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(grey.red[i], 0);
  EXPECT_EQ(grey.red[11], 1);
  EXPECT_EQ(grey.red[255], 245);
  EXPECT_EQ(grey.blue[255], 245);
  grey.Shift(300);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(grey.green[i], 255);
  // The palette is all 255 here, yet Shift(0) restores the ramp. So a grey shift is computed from
  // the index i, not from the current entry values.
  grey.Shift(0);  // a grey palette becomes the plain ramp again
  EXPECT_TRUE(grey == DefaultGreyPalette());

  // Colour palette: entries move in place; one that would leave 0..255 takes
  // the current entry 0 or 255 of its table.
  Palette colour;
  // Type 0 selects the colour branch of Shift, where existing values are shifted instead of being
  // rebuilt from the index.
  colour.type = 0;
  for (int i = 0; i < 256; ++i) {
    colour.red[i] = static_cast<unsigned char>(i);
    colour.green[i] = static_cast<unsigned char>(255 - i);
    colour.blue[i] = 100;
  }
  // Entries are visited from index 0 upward. A replacement therefore reads entry 0 after that
  // entry has already been shifted, which is why green[220] gets 205 and not the original 255.
  colour.Shift(-50);
  EXPECT_EQ(colour.red[0], 0);   // 0 - 50 < 0: the entry 0 itself, 0
  EXPECT_EQ(colour.red[49], 0);  // now entry 0 (0)
  EXPECT_EQ(colour.red[50], 0);
  EXPECT_EQ(colour.red[255], 205);
  EXPECT_EQ(colour.green[0], 205);
  EXPECT_EQ(colour.green[220], 205);  // 35 - 50 < 0: takes entry 0, already 205
  // 100 - 50 stays inside 0..255, so the blue entry is simply shifted.
  EXPECT_EQ(colour.blue[7], 50);
}

TEST(PaletteRecord, ContrastRange) {
  Palette p = DefaultGreyPalette();
  // With low equal to high the step is 256 / 1. Entries up to the low end become 0, and everything
  // above it overflows straight to 255.
  p.SetContrastRange(100, 100);
  for (int i = 0; i <= 100; ++i) ASSERT_EQ(p.red[i], 0) << i;
  for (int i = 101; i < 256; ++i) ASSERT_EQ(p.red[i], 255) << i;
  EXPECT_EQ(p.blue[150], 255);

  // The full range gives step 1 and rebuilds the ramp. This shows the call rewrites the whole
  // table rather than building on the previous contrast.
  p.SetContrastRange(0, 255);
  EXPECT_TRUE(p == DefaultGreyPalette());

  // Worked through: entry 65 is one above the low end, giving 1 * 2 = 2. Entry 191 gives 127 * 2 =
  // 254, and entries above the high end are 255.
  p.SetContrastRange(64, 191);  // step 2
  EXPECT_EQ(p.red[63], 0);
  EXPECT_EQ(p.red[64], 0);
  EXPECT_EQ(p.red[65], 2);
  EXPECT_EQ(p.red[191], 254);
  EXPECT_EQ(p.red[192], 255);

  // The third entry is 2 * 256 / 3 = 170.67, stored as 170, so the scaled values are truncated
  // rather than rounded.
  p.SetContrastRange(10, 12);  // step 256/3: 0, 85, 170
  EXPECT_EQ(p.red[10], 0);
  EXPECT_EQ(p.red[11], 85);
  EXPECT_EQ(p.red[12], 170);

  // A low end below 0, a low end above the high end, and a high end above 255 are each refused.
  // The palette keeps the previous contrast.
  Palette before = p;
  for (auto range : {std::pair<int, int>{-1, 10}, {20, 10}, {0, 256}}) {
    p.SetContrastRange(range.first, range.second);
    EXPECT_TRUE(p == before);
  }
  // Palette 5 has type 0, and SetContrastRange changes only grey (type 1) palettes.
  Palette jet = *PredefinedPalettes()[5];
  jet.SetContrastRange(0, 100);
  EXPECT_TRUE(jet == *PredefinedPalettes()[5]);  // colour palettes are left alone
}

TEST(PaletteRecord, ContrastByThreshold) {
  // The range runs from the first to the last index whose profile value reaches the threshold. At
  // 0.4 those are 40 (0.5) and 200 (0.7), while 250 (0.1) stays below.
  DoubleArray profile(0.0, 256);
  profile[40] = 0.5;
  profile[200] = 0.7;
  profile[250] = 0.1;
  Palette p = DefaultGreyPalette();
  p.SetContrastByThreshold(profile, 0.4);
  Palette expected = DefaultGreyPalette();
  expected.SetContrastRange(40, 200);
  EXPECT_TRUE(p == expected);

  // Each of these leaves the grey ramp. No index reaches 0.9 or 1.5, while every index reaches
  // -0.1, and the resulting range 0..255 is the ramp itself.
  for (double threshold : {0.9, 1.5, -0.1}) {
    Palette q = DefaultGreyPalette();
    q.SetContrastByThreshold(profile, threshold);
    EXPECT_TRUE(q == DefaultGreyPalette()) << threshold;
  }
  Palette q = DefaultGreyPalette();
  // An empty profile reaches no index, so the palette is left unchanged.
  q.SetContrastByThreshold(DoubleArray(), 0.5);
  EXPECT_TRUE(q == DefaultGreyPalette());

  // Only one index reaches the threshold: a one-level step there.
  DoubleArray single(0.0, 256);
  single[30] = 1.0;
  // The value 1.0 equals the threshold and still counts, so reaching means greater than or equal.
  q.SetContrastByThreshold(single, 1.0);
  expected = DefaultGreyPalette();
  expected.SetContrastRange(30, 30);
  EXPECT_TRUE(q == expected);
  // The last grey level alone.
  DoubleArray top(0.0, 256);
  // The range becomes 255..255. Entry 255 is then the low end and maps to 0, just like every entry
  // below it.
  top[255] = 0.5;
  q = DefaultGreyPalette();
  q.SetContrastByThreshold(top, 0.5);
  EXPECT_EQ(q.red[254], 0);
  EXPECT_EQ(q.red[255], 0);

  // A profile shorter than 256 values is searched over its own length.
  DoubleArray shortProfile(0.0, 10);
  shortProfile[2] = 1.0;
  shortProfile[8] = 1.0;
  q = DefaultGreyPalette();
  // Only indices 0..9 are examined. Indices 2 and 8 reach 0.5, giving the range 2..8.
  q.SetContrastByThreshold(shortProfile, 0.5);
  expected = DefaultGreyPalette();
  expected.SetContrastRange(2, 8);
  EXPECT_TRUE(q == expected);
}

// Each read writes a fresh p.pal into the fixture's temporary folder, so consecutive reads in one
// test replace each other's file.
class PaletteFileTest : public testing::Test {
 protected:
  // Writes the file and reads it into a palette that starts as Jet.
  bool Read(const std::string& text) {
    const std::string path = dir_.File("p.pal");
    testfiles::WriteText(path, text);
    // Starting from a colour palette makes visible whatever the reader overwrites, including the
    // type, even when the read fails.
    palette_ = *PredefinedPalettes()[5];
    // The name is passed by pointer. An empty NewString sends the reader to the file selector
    // instead, as the last test shows.
    NewString name = NewString::Copy(path.c_str());
    return ReadPaletteFile(palette_, &name);
  }
  // A line "i i i" for each i below count; with 256 lines this is exactly the grey ramp.
  static std::string GreyLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const std::string v = std::to_string(i);
      text += v + " " + v + " " + v + "\n";
    }
    return text;
  }
  testfiles::TempDir dir_;
  Palette palette_;
};

TEST_F(PaletteFileTest, GoodFilesInEveryLayout) {
  ASSERT_TRUE(Read(GreyLines(256)));
  EXPECT_TRUE(palette_ == DefaultGreyPalette());

  // Commas, semicolons, colons, CR LF line ends and a single long line all serve as separators.
  // Only the sequence of 768 numbers matters.
  std::string commas, oneLine;
  for (int i = 0; i < 256; ++i) {
    commas += std::to_string(i) + ", " + std::to_string(i) + ";" + std::to_string(i) + ":\r\n";
    oneLine += std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i) + " ";
  }
  ASSERT_TRUE(Read(commas));
  EXPECT_TRUE(palette_ == DefaultGreyPalette());
  ASSERT_TRUE(Read(oneLine + "trailing text is ignored"));
  EXPECT_TRUE(palette_ == DefaultGreyPalette());

  std::string colour = GreyLines(256);
  // One entry whose channels differ is enough for the reader to store type 0.
  colour.replace(colour.find("\n7 7 7\n"), 7, "\n7 8 7\n");
  ASSERT_TRUE(Read(colour));
  EXPECT_EQ(palette_.type, 0);
  EXPECT_EQ(palette_.green[7], 8);

  // The first line "0 0 0\n" is six characters and is replaced. Values are kept modulo 256 and a
  // leading '+' is accepted: 300 gives 44, +5 gives 5, and 256 gives 0.
  std::string big = "300 +5 256\n" + GreyLines(256).substr(6);
  ASSERT_TRUE(Read(big));
  EXPECT_EQ(palette_.red[0], 44);
  EXPECT_EQ(palette_.green[0], 5);
  EXPECT_EQ(palette_.blue[0], 0);
}

TEST_F(PaletteFileTest, MalformedFilesAreRefused) {
  // A short file is refused but still leaves its traces. The entries read are kept, the rest are
  // zero, and the type is 1.
  EXPECT_FALSE(Read(GreyLines(255)));
  EXPECT_EQ(palette_.type, 1);
  EXPECT_EQ(palette_.red[254], 254);
  EXPECT_EQ(palette_.red[255], 0);  // zeros after the entries read

  // 767 numbers are one short of the 768 needed, so the file is refused.
  EXPECT_FALSE(Read(GreyLines(255) + "255 255"));
  EXPECT_FALSE(Read(""));
  std::string word = GreyLines(256);
  // Reading stops at the non-number. Red of entry 9 was read before it, so it holds 9, and later
  // entries stay zero.
  word.replace(word.find("\n9 9 9\n"), 7, "\n9 x 9\n");
  EXPECT_FALSE(Read(word));
  EXPECT_EQ(palette_.red[9], 9);
  EXPECT_EQ(palette_.red[10], 0);
  std::string negative = GreyLines(256);
  // A leading minus sign is not accepted as part of a value.
  negative.replace(0, 6, "-1 0 0");
  EXPECT_FALSE(Read(negative));
  // The first "0 " is replaced by a 26-digit number. Over-long values are not refused but wrapped
  // to one byte.
  std::string hugeNumber = "99999999999999999999999999 " + GreyLines(256).substr(2);
  ASSERT_TRUE(Read(hugeNumber));
  EXPECT_EQ(palette_.red[0], 255);  // (10^26 - 1) mod 256
}

TEST_F(PaletteFileTest, AFileThatCannotBeOpenedLeavesThePalette) {
  Palette p = *PredefinedPalettes()[3];
  NewString name = NewString::Copy(dir_.File("missing.pal").c_str());
  // A file that cannot be opened posts exactly one message and leaves the palette as it was.
  EXPECT_FALSE(ReadPaletteFile(p, &name));
  EXPECT_TRUE(p == *PredefinedPalettes()[3]);
  ASSERT_EQ(headless::Messages().size(), 1u);
  // The answer is queued before the call, so the headless selector returns it when the reader
  // opens the selector for the empty name.
  headless::QueueOpenFileAnswer(nullptr);  // the selector is cancelled
  NewString none;
  EXPECT_FALSE(ReadPaletteFile(p, &none));
  EXPECT_TRUE(p == *PredefinedPalettes()[3]);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  // The selector receives the same filter text that PaletteFileFilter returns.
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "ASCII 256 Colour Palette (*.pal)|*.pal");
  EXPECT_STREQ(PaletteFileFilter(), "ASCII 256 Colour Palette (*.pal)|*.pal");
}

}  // namespace
