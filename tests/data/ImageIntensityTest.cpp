// The grey-level operations of images on small hand-made images whose
// results are worked out by hand (or by numpy for the window functions):
// brightness and contrast with their limits, the threshold and interval
// contrasts and the equalisation on known histograms, remapping, inversion,
// absolute differences, squares, 2D data and the window functions, and the
// refusals of empty images, bad rectangles and images of other sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/ImageIntensity.h"
#include "data/IntField.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::ImageFromRows;
using fieldtest::ParseNumbers;
using fieldtest::PixelsOf;
using fieldtest::Values;

namespace {

using Grid = std::vector<std::vector<int>>;

// The image after mapping every pixel through a level map given as pairs.
Grid Mapped(const Grid& g, const std::vector<std::pair<int, int>>& map) {
  Grid out = g;
  for (auto& row : out)
    for (int& v : row)
      for (auto [from, to] : map)
        if (v == from) {
          v = to;
          break;
        }
  return out;
}

// --- Brightness and contrast ------------------------------------------------------

TEST(ImageBrightness, AddsTheOffsetLimitedToTheGreyRange) {
  const Grid image = {{0, 5, 100}, {245, 250, 255}};
  struct Case {
    int offset;
    Grid expected;
  };
  const Case cases[] = {
      {10, {{10, 15, 110}, {255, 255, 255}}},
      {-10, {{0, 0, 90}, {235, 240, 245}}},
      {-300, {{0, 0, 0}, {0, 0, 0}}},
      {300, {{255, 255, 255}, {255, 255, 255}}},
      {0, image},
      // Offsets near the ends of int must not overflow.
      {INT_MAX, {{255, 255, 255}, {255, 255, 255}}},
      {INT_MIN, {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    ByteField f = ImageFromRows(image);
    EXPECT_TRUE(f.Brightness(c.offset));
    EXPECT_EQ(PixelsOf(f), c.expected) << "offset " << c.offset;
  }
}

TEST(ImageBrightness, WorksInsideTheRectangleOnly) {
  ByteField f = ImageFromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EXPECT_TRUE(f.Brightness(100, 2, 1, 1, 2));  // corners in any order
  EXPECT_EQ(PixelsOf(f), (Grid{{1, 2, 3}, {4, 105, 106}, {7, 108, 109}}));
}

TEST(ImageContrast, StretchesTheRangeWithThePaletteRamp) {
  // low 100, high 150: the ramp grows by 256 / 51 per level from 0 at 100.
  Grid row = {{0, 99, 100, 101, 110, 150, 151, 255}};
  ByteField f = ImageFromRows(row);
  EXPECT_TRUE(f.Contrast(100, 150));
  EXPECT_EQ(PixelsOf(f), (Grid{{0, 0, 0, 5, 50, 250, 255, 255}}));

  // A single level: everything above it becomes white.
  f = ImageFromRows(row);
  EXPECT_TRUE(f.Contrast(100, 100));
  EXPECT_EQ(PixelsOf(f), (Grid{{0, 0, 0, 255, 255, 255, 255, 255}}));

  // The full range is the identity; a refused range leaves the image.
  for (auto [low, high] : {std::pair{0, 255}, {200, 100}, {-1, 10}, {10, 256}}) {
    f = ImageFromRows(row);
    EXPECT_TRUE(f.Contrast(low, high)) << low << ".." << high;
    EXPECT_EQ(PixelsOf(f), row) << low << ".." << high;
  }

  // Rectangle form.
  f = ImageFromRows({{99, 151}, {151, 99}});
  EXPECT_TRUE(f.Contrast(100, 150, 1, 0, 1, 1));
  EXPECT_EQ(PixelsOf(f), (Grid{{99, 255}, {151, 0}}));
}

TEST(ImageContrast, ThresholdFindsTheOutermostLevelsThatReachIt) {
  // Shares: 10 -> 3/8, 20 -> 2/8, 30, 40, 50 -> 1/8 each.
  const Grid image = {{10, 10, 10, 20}, {20, 30, 40, 50}};
  struct Case {
    double threshold;
    Grid expected;
  };
  const Case cases[] = {
      // 0.0: every level qualifies, so 0..255: unchanged.
      {0.0, image},
      // 10..20, step 256 / 11: 20 -> trunc(10 * 23.27) = 232.
      {0.2, {{0, 0, 0, 232}, {232, 255, 255, 255}}},
      // 10..50, step 256 / 41 = 6.244: 62, 124, 187, 249.
      {0.125, {{0, 0, 0, 62}, {62, 124, 187, 249}}},
      // Only level 10 reaches it: low = high = 10.
      {0.375, {{0, 0, 0, 255}, {255, 255, 255, 255}}},
  };
  for (const Case& c : cases) {
    ByteField f = ImageFromRows(image);
    EXPECT_TRUE(f.ContrastThreshold(c.threshold)) << c.threshold;
    EXPECT_EQ(PixelsOf(f), c.expected) << c.threshold;
  }
  // Refused: no level reaches it, outside 0..1, a negative sign, not a number.
  for (double t : {0.5, 1.1, -0.1, -0.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    ByteField f = ImageFromRows(image);
    EXPECT_FALSE(f.ContrastThreshold(t)) << t;
    EXPECT_EQ(PixelsOf(f), image) << t;
  }
}

TEST(ImageContrast, ThresholdUsesTheRectanglesHistogram) {
  // Inside the right column: 20 and 40 with share 1/2 each.
  ByteField f = ImageFromRows({{5, 20}, {5, 40}});
  EXPECT_TRUE(f.ContrastThreshold(0.5, 1, 0, 1, 1));
  // 20..40, step 256 / 21: 40 -> trunc(20 * 12.19) = 243.
  EXPECT_EQ(PixelsOf(f), (Grid{{5, 0}, {5, 243}}));
  // Over the whole image only level 5 reaches 1/2: low = high = 5.
  f = ImageFromRows({{5, 20}, {5, 40}});
  EXPECT_TRUE(f.ContrastThreshold(0.5));
  EXPECT_EQ(PixelsOf(f), (Grid{{0, 255}, {0, 255}}));
}

TEST(ImageContrast, IntervalsOfEqualShare) {
  // 12 pixels: 0 x2, 10 x2, 20 x4, 30 x1, 40 x3; three runs of >= 4 pixels:
  // 0..10 -> 5, 11..20 -> 16, 21..40 (and on to 40) -> (21 + 41) / 2 = 31.
  const Grid image = {{0, 0, 10, 10}, {20, 20, 20, 20}, {30, 40, 40, 40}};
  const ByteField f = ImageFromRows(image);
  const ByteField r = f.ContrastIntervals(3);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(PixelsOf(r), Mapped(image, {{0, 5}, {10, 5}, {20, 16}, {30, 31}, {40, 31}}));
  EXPECT_EQ(PixelsOf(f), image);  // the source stays

  struct Case {
    Grid image;
    int intervals;
    Grid expected;
  };
  const Case cases[] = {
      // One interval with 255 in the image runs 0..255: every pixel 128.
      {{{0, 17, 255}}, 1, {{128, 128, 128}}},
      // Equal numbers of 0 and 255: 0..0 -> 0 and 1..255 -> 128.
      {{{0, 255}, {255, 0}}, 2, {{0, 128}, {128, 0}}},
      // Ten levels of share 1/10: one interval ends at level 9 (a floating
      // sum of the ten shares falls short of 1 and would run on to 255).
      {{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}, 1, {{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}},
      // A tiny share: every run ends after its first occupied level, so
      // 0..0 -> 0, 1..7 -> 4, 8..200 -> 104, 201..255 -> 228.
      {{{0, 7, 200, 255}}, INT_MAX, {{0, 4, 104, 228}}},
  };
  for (const Case& c : cases) {
    const ByteField out = ImageFromRows(c.image).ContrastIntervals(c.intervals);
    ASSERT_TRUE(out.IsOk());
    EXPECT_EQ(PixelsOf(out), c.expected) << c.intervals;
  }

  // Rectangle: its own histogram; the pixels outside keep their values.
  const ByteField part =
      ImageFromRows({{0, 255, 100}, {0, 255, 100}}).ContrastIntervals(1, 0, 0, 1, 1);
  ASSERT_TRUE(part.IsOk());
  EXPECT_EQ(PixelsOf(part), (Grid{{128, 128, 100}, {128, 128, 100}}));

  EXPECT_FALSE(f.ContrastIntervals(0).IsOk());
  EXPECT_FALSE(f.ContrastIntervals(-2).IsOk());
}

TEST(ImageEqualisation, MapsEachLevelToItsCumulativeShare) {
  // Cumulative shares 4/8, 6/8, 7/8, 8/8: 127.5, 191.25, 223.125, 255.
  ByteField f = ImageFromRows({{0, 0, 0, 0}, {100, 100, 200, 255}});
  EXPECT_TRUE(f.HistogramEquivalisation());
  EXPECT_EQ(PixelsOf(f), (Grid{{127, 127, 127, 127}, {191, 191, 223, 255}}));

  // A flat image becomes white.
  f = ImageFromRows({{7, 7}, {7, 7}});
  EXPECT_TRUE(f.HistogramEquivalisation());
  EXPECT_EQ(PixelsOf(f), (Grid{{255, 255}, {255, 255}}));

  // Ten levels of share 1/10: trunc(25.5 k); the top level reaches 255
  // exactly, although the floating sum of the shares falls short of 1.
  f = ImageFromRows({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
  EXPECT_TRUE(f.HistogramEquivalisation());
  EXPECT_EQ(PixelsOf(f), (Grid{{25, 51, 76, 102, 127, 153, 178, 204, 229, 255}}));

  // Rectangle: its own histogram, the rest unchanged.
  f = ImageFromRows({{10, 20, 30}, {10, 20, 30}});
  EXPECT_TRUE(f.HistogramEquivalisation(1, 1, 2, 0));
  EXPECT_EQ(PixelsOf(f), (Grid{{10, 127, 255}, {10, 127, 255}}));
}

TEST(ImageRemap, MapsTheImagesRangeOntoTheNewOne) {
  const ByteField f = ImageFromRows({{50, 75}, {100, 60}});
  // (v - 50) * 255 / 50: 75 -> 127.5 -> 127, 60 -> 51.
  ByteField r = f.RemapIntensity(0, 255);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(PixelsOf(r), (Grid{{0, 127}, {255, 51}}));
  EXPECT_EQ(PixelsOf(f), (Grid{{50, 75}, {100, 60}}));  // the source stays
  // The new limits are taken in order.
  r = f.RemapIntensity(255, 0);
  EXPECT_EQ(PixelsOf(r), (Grid{{0, 127}, {255, 51}}));
  // 10 + (v - 50) * 10 / 50.
  r = f.RemapIntensity(10, 20);
  EXPECT_EQ(PixelsOf(r), (Grid{{10, 15}, {20, 12}}));

  // Equal limits or a flat image: the whole result takes the new minimum,
  // outside the rectangle too.
  r = f.RemapIntensity(33, 33, 0, 0, 0, 0);
  EXPECT_EQ(PixelsOf(r), (Grid{{33, 33}, {33, 33}}));
  r = ImageFromRows({{9, 9, 9}}).RemapIntensity(0, 255, 1, 0, 1, 0);
  EXPECT_EQ(PixelsOf(r), (Grid{{0, 0, 0}}));
}

TEST(ImageRemap, RectangleUsesTheWholeImagesRange) {
  // Range 0..255 of the whole image; inside columns 1..2 v -> v * 51 / 255.
  const ByteField f = ImageFromRows({{0, 100, 200, 255}});
  const ByteField r = f.RemapIntensity(0, 51, 1, 0, 2, 0);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(PixelsOf(r), (Grid{{0, 20, 40, 255}}));
}

TEST(ImageInvert, MirrorsTheGreyLevelsInsideTheRectangle) {
  ByteField f = ImageFromRows({{0, 1, 254}, {255, 128, 7}});
  EXPECT_TRUE(f.InvertIntensity(0, 0, 1, 1));
  EXPECT_EQ(PixelsOf(f), (Grid{{255, 254, 254}, {0, 127, 7}}));
  EXPECT_TRUE(f.InvertIntensity());
  EXPECT_EQ(PixelsOf(f), (Grid{{0, 1, 1}, {255, 128, 248}}));
}

// --- Differences, squares and 2D data ------------------------------------------------

TEST(ImageDifference, AbsoluteDifferenceNeedsNoLimits) {
  const Grid a = {{0, 255, 10}, {200, 30, 128}};
  const Grid b = {{255, 0, 30}, {200, 10, 127}};
  const Grid expected = {{255, 255, 20}, {0, 20, 1}};
  ByteField fa = ImageFromRows(a);
  EXPECT_TRUE(fa.SubtractAbsolute(ImageFromRows(b)));
  EXPECT_EQ(PixelsOf(fa), expected);
  ByteField fb = ImageFromRows(b);
  EXPECT_TRUE(fb.SubtractAbsolute(ImageFromRows(a)));
  EXPECT_EQ(PixelsOf(fb), expected);
  // An image minus itself is black.
  EXPECT_TRUE(fb.SubtractAbsolute(fb));
  EXPECT_EQ(PixelsOf(fb), (Grid{{0, 0, 0}, {0, 0, 0}}));
}

TEST(ImageDifference, RefusesOtherSizesAndEmptyImages) {
  const Grid a = {{1, 2, 3}, {4, 5, 6}};
  ByteField f = ImageFromRows(a);
  EXPECT_FALSE(f.SubtractAbsolute(ImageFromRows({{1, 2}, {3, 4}})));
  EXPECT_FALSE(f.SubtractAbsolute(ImageFromRows({{1, 2}, {3, 4}, {5, 6}})));  // transposed size
  EXPECT_FALSE(f.SubtractAbsolute(ByteField()));
  EXPECT_EQ(PixelsOf(f), a);
  ByteField empty;
  EXPECT_FALSE(empty.SubtractAbsolute(f));
  EXPECT_FALSE(empty.IsOk());
}

TEST(ImageSquares, SquaresInsideTheRectangleWithoutOverflow) {
  const ByteField f = ImageFromRows({{0, 3, 255}, {16, 255, 2}});

  const DoubleField d = f.ConvertTo2DData();
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d.Kind(), 0x48u);
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(d.Height(), 2);
  EXPECT_EQ(d[0][2], 255.0);
  EXPECT_EQ(d[1][0], 16.0);

  const DoubleField s = f.SquareIntensity(2, 1, 1, 0);  // columns 1..2, rows 0..1
  ASSERT_TRUE(s.IsOk());
  EXPECT_EQ(s.Kind(), 0x48u);
  const double expected[2][3] = {{0, 9, 65025}, {16, 65025, 4}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(s[y][x], expected[y][x]) << x << "," << y;

  const IntField i = f.SquareIntensityToIntField(1, 0, 2, 0);  // row 0, columns 1..2
  ASSERT_TRUE(i.IsOk());
  ASSERT_EQ(i.Width(), 3);
  ASSERT_EQ(i.Height(), 2);
  const int expectedInt[2][3] = {{0, 9, 65025}, {0, 0, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(i[y][x], expectedInt[y][x]) << x << "," << y;

  const IntField whole = f.SquareIntensityToIntField();
  ASSERT_TRUE(whole.IsOk());
  EXPECT_EQ(whole[1][1], 65025);
  EXPECT_EQ(whole[1][0], 256);
  EXPECT_EQ(f.SquareIntensity()[1][2], 4.0);
}

// --- Window functions ------------------------------------------------------------

TEST(WindowFunction, FactorsOfOddLengthsAreTheTextbookWindows) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int lengths[] = {1, 2, 3, 5, 9, 101};
  // Hann, triangle (Bartlett) and Welch, each as numpy or its defining
  // formula writes it; n = 1 and n = 2 as numpy defines them.
  const std::string out = testfiles::RunPython(R"(
import numpy as np
def welch(n):
    if n == 1: return np.ones(1)
    h = (n - 1) / 2
    return 1 - ((np.arange(n) - h) / h) ** 2
for n in (1, 2, 3, 5, 9, 101):
    for w in (np.hanning(n), np.bartlett(n), welch(n)):
        print(' '.join('%.17g' % v for v in w))
)");
  std::istringstream in(out);
  for (int n : lengths)
    for (int type = 1; type <= 3; ++type) {
      std::string line;
      ASSERT_TRUE(std::getline(in, line));
      const std::vector<double> expected = ParseNumbers(line);
      const DoubleArray f = WindowFunctionFactors(type, n);
      ASSERT_TRUE(f.IsOk());
      ASSERT_EQ(f.Length(), n);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(f[i], expected[i], 1e-14) << "type " << type << " n " << n << " i " << i;
    }
}

TEST(WindowFunction, FactorsOfSmallAndEvenLengthsAndRefusals) {
  struct Case {
    int type;
    int n;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // The limits: a single sample is the centre, two samples both ends.
      {1, 1, {1}}, {2, 1, {1}}, {3, 1, {1}},
      {1, 2, {0, 0}}, {2, 2, {0, 0}}, {3, 2, {0, 0}},
      // Even lengths keep the integer centre c = (n - 1) / 2.
      {2, 4, {0, 1, 0, 1}}, {3, 4, {0, 1, 0, 3}},
      {2, 6, {0, 0.5, 1, 0.5, 0, 0.5}}, {3, 6, {0, 0.75, 1, 0.75, 0, 1.25}},
  };
  for (const Case& c : cases) {
    const DoubleArray f = WindowFunctionFactors(c.type, c.n);
    ASSERT_TRUE(f.IsOk());
    EXPECT_EQ(Values(f), c.expected) << "type " << c.type << " n " << c.n;
  }
  EXPECT_FALSE(WindowFunctionFactors(0, 5).IsOk());
  EXPECT_FALSE(WindowFunctionFactors(4, 5).IsOk());
  EXPECT_FALSE(WindowFunctionFactors(1, 0).IsOk());
}

TEST(WindowFunction, WeightsRowsAndColumnsOfTheImage) {
  struct Case {
    int type;
    Grid image;
    Grid expected;
  };
  const Case cases[] = {
      // One row (factor 1), triangle over 5 columns: 0, 0.5, 1, 0.5, 0.
      {2, {{200, 201, 202, 203, 204}}, {{0, 100, 202, 101, 0}}},
      // One column: the same along the rows.
      {2, {{200}, {201}, {202}, {203}, {204}}, {{0}, {100}, {202}, {101}, {0}}},
      // 4 columns, c = 1: 0, 1, 0, 1; the parabola's 3 is limited to 255.
      {2, {{9, 9, 9, 9}}, {{0, 9, 0, 9}}},
      {3, {{9, 9, 9, 90}}, {{0, 9, 0, 255}}},
      // Two columns are both ends: black; a single pixel stays.
      {1, {{100, 100}}, {{0, 0}}},
      {3, {{100, 100}, {100, 100}}, {{0, 0}, {0, 0}}},
      {1, {{77}}, {{77}}},
      {2, {{77}}, {{77}}},
      {3, {{77}}, {{77}}},
      // 3 x 3 triangle: only the centre keeps its weight 1.
      {2, {{50, 60, 70}, {80, 90, 100}, {110, 120, 130}}, {{0, 0, 0}, {0, 90, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    ByteField f = ImageFromRows(c.image);
    EXPECT_TRUE(f.ApplyWindowFunction(c.type));
    EXPECT_EQ(PixelsOf(f), c.expected) << "type " << c.type;
  }
  ByteField f = ImageFromRows({{1, 2, 3}});
  EXPECT_FALSE(f.ApplyWindowFunction(0));
  EXPECT_FALSE(f.ApplyWindowFunction(4));
  EXPECT_EQ(PixelsOf(f), (Grid{{1, 2, 3}}));
}

TEST(WindowFunction, ImageAgreesWithNumpyOnAnOddSizedImage) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  // 7 x 5 pixels with no symmetry; trunc(row factor * v * column factor).
  Grid image(5, std::vector<int>(7));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) image[y][x] = (37 * x + 91 * y + 11 * x * y + 13) % 256;
  std::string list = "[";
  for (const auto& row : image) {
    list += "[";
    for (int v : row) list += std::to_string(v) + ",";
    list += "],";
  }
  list += "]";
  // numpy's products approximate the exact ones to about 1e-13; one that
  // lies that close to an integer is that integer in exact arithmetic (a
  // Hann weight of 1/2 on an even level), else its truncation is the pixel.
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "v = np.array(" + list + ", dtype=float)\n"
      "def welch(n):\n"
      "    h = (n - 1) / 2\n"
      "    return 1 - ((np.arange(n) - h) / h) ** 2\n"
      "for w in (np.hanning, np.bartlett, welch):\n"
      "    p = (w(5)[:, None] * v) * w(7)[None, :]\n"
      "    e = np.where(np.abs(p - np.round(p)) < 1e-9, np.round(p), np.floor(p))\n"
      "    print(' '.join('%d' % x for x in e.ravel()))\n");
  const std::vector<double> expected = ParseNumbers(out);
  ASSERT_EQ(expected.size(), 3u * 35);
  for (int type = 1; type <= 3; ++type) {
    ByteField f = ImageFromRows(image);
    ASSERT_TRUE(f.ApplyWindowFunction(type));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const int pixel = f[y][x];
        EXPECT_EQ(pixel, expected[(type - 1) * 35 + y * 7 + x])
            << "type " << type << " at " << x << "," << y;
      }
    // Row weight 1/2, column weight 1 on the level 248.
    if (type == 1) {
      EXPECT_EQ(f[1][3], 124);
    }
  }
}

// --- Refusals ------------------------------------------------------------------

TEST(ImageIntensityRefusals, EmptyImagesAndBadRectanglesChangeNothing) {
  const Grid image = {{10, 20, 30}, {40, 50, 60}};
  using Operation = std::function<bool(ByteField&, int, int, int, int)>;
  const std::pair<const char*, Operation> operations[] = {
      {"Brightness", [](ByteField& f, int a, int b, int c, int d) {
         return f.Brightness(5, a, b, c, d);
       }},
      {"Contrast", [](ByteField& f, int a, int b, int c, int d) {
         return f.Contrast(20, 40, a, b, c, d);
       }},
      {"ContrastThreshold", [](ByteField& f, int a, int b, int c, int d) {
         return f.ContrastThreshold(0.1, a, b, c, d);
       }},
      {"ContrastIntervals", [](ByteField& f, int a, int b, int c, int d) {
         return f.ContrastIntervals(2, a, b, c, d).IsOk();
       }},
      {"HistogramEquivalisation", [](ByteField& f, int a, int b, int c, int d) {
         return f.HistogramEquivalisation(a, b, c, d);
       }},
      {"RemapIntensity", [](ByteField& f, int a, int b, int c, int d) {
         return f.RemapIntensity(0, 255, a, b, c, d).IsOk();
       }},
      {"InvertIntensity", [](ByteField& f, int a, int b, int c, int d) {
         return f.InvertIntensity(a, b, c, d);
       }},
      {"SquareIntensity", [](ByteField& f, int a, int b, int c, int d) {
         return f.SquareIntensity(a, b, c, d).IsOk();
       }},
      {"SquareIntensityToIntField", [](ByteField& f, int a, int b, int c, int d) {
         return f.SquareIntensityToIntField(a, b, c, d).IsOk();
       }},
  };
  // Rectangles with a corner outside: no clipping.
  const int badRects[][4] = {{0, 0, 3, 1}, {0, 0, 2, 2}, {-1, 0, 1, 1}, {2, 1, 0, -1}};
  for (const auto& [name, op] : operations) {
    for (const auto& r : badRects) {
      ByteField f = ImageFromRows(image);
      EXPECT_FALSE(op(f, r[0], r[1], r[2], r[3])) << name;
      EXPECT_EQ(PixelsOf(f), image) << name;
    }
    ByteField empty;
    EXPECT_FALSE(op(empty, 0, 0, 0, 0)) << name;
    // The same operation over the whole image with valid corners works.
    ByteField f = ImageFromRows(image);
    EXPECT_TRUE(op(f, 2, 1, 0, 0)) << name;
  }

  ByteField empty;
  EXPECT_FALSE(empty.Brightness(1));
  EXPECT_FALSE(empty.Contrast(0, 10));
  EXPECT_FALSE(empty.ContrastThreshold(0.0));
  EXPECT_FALSE(empty.ContrastIntervals(1).IsOk());
  EXPECT_FALSE(empty.HistogramEquivalisation());
  EXPECT_FALSE(empty.RemapIntensity(0, 255).IsOk());
  EXPECT_FALSE(empty.InvertIntensity());
  EXPECT_FALSE(empty.SquareIntensity().IsOk());
  EXPECT_FALSE(empty.SquareIntensityToIntField().IsOk());
  EXPECT_FALSE(empty.ConvertTo2DData().IsOk());
  EXPECT_FALSE(empty.ApplyWindowFunction(1));
  EXPECT_TRUE(headless::ProtocolText().empty());
}

}  // namespace
