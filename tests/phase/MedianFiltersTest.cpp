#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "phase/FilterTestHelpers.h"
#include "phase/MedianFilters.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using namespace filtertest;

namespace {

bool IsNan(double v) { return v != v; }

const char* const kPyPrelude =
    "import numpy as np, scipy.ndimage as nd\n"
    "from numpy import inf, nan\n";

// A 3x3 field whose values are given row by row.
DoubleField Field3x3(std::vector<double> v, std::uint32_t kind = Kind2DGeneral) {
  DoubleField f(3, 3, false);
  for (int i = 0; i < 9; ++i) f[i / 3][i % 3] = v[i];
  f.SetKind(kind);
  return f;
}

// Python that applies filter(array) to the interior of the rectangle,
// keeping everything else, as often as passes says.
std::string PyPasses(const std::string& filter, int x, int y, int w, int h, int kw, int kh,
                     int width, int height, int passes) {
  const Interior in = InteriorOf(width, height, x, y, w, h, kw, kh);
  const std::string box = "[" + std::to_string(in.y0) + ":" + std::to_string(in.y1) + ", " +
                          std::to_string(in.x0) + ":" + std::to_string(in.x1) + "]";
  return "r = f.copy()\n"
         "for p in range(" +
         std::to_string(passes) +
         "):\n"
         "    g = " +
         filter +
         "\n"
         "    r" +
         box + " = g" + box +
         "\n"
         "print(' '.join('%.17g' % v for v in r.ravel()))\n";
}

TEST(MedianImage, MatchesScipyMedianFilter) {
  if (!testfiles::PythonHas("numpy, scipy.ndimage")) GTEST_SKIP() << "scipy missing";
  const ByteField f = RandomImage(29, 21, 17);
  const struct {
    int kw, kh, x, y, w, h, passes;
  } cases[] = {{3, 3, 0, 0, 29, 21, 1},
               {5, 3, 2, 1, 20, 18, 1},
               {3, 7, 0, 4, 29, 17, 2},
               {7, 7, 5, 0, 24, 21, 1},
               {5, 5, 1, 1, 27, 19, 3}};
  for (const auto& c : cases) {
    const ByteField r = f.MedianFilter(c.kw, c.kh, c.x, c.y, c.w, c.h, c.passes);
    ASSERT_TRUE(r.IsOk());
    const std::vector<double> expected = ParseNumbers(
        testfiles::RunPython(std::string(kPyPrelude) + "f = " + PyArray(f) + "\n" +
                             PyPasses("nd.median_filter(r, size=(" + std::to_string(c.kh) + "," +
                                          std::to_string(c.kw) + "), mode='nearest')",
                                      c.x, c.y, c.w, c.h, c.kw, c.kh, 29, 21, c.passes)));
    ASSERT_EQ(expected.size(), 29u * 21u);
    int differences = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 29; ++x)
        if (r[y][x] != expected[static_cast<std::size_t>(y) * 29 + x] && ++differences <= 5)
          ADD_FAILURE() << c.kw << "x" << c.kh << " at " << x << "," << y;
  }
}

TEST(MedianImage, RemovesAnImpulseAndKeepsAnEdge) {
  ByteField f = Filled(9, 9, 20);
  for (int y = 0; y < 9; ++y)
    for (int x = 5; x < 9; ++x) f[y][x] = 200;
  f[4][2] = 255;
  const ByteField r = f.MedianFilter(3, 3, 1);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r[4][2], 20);
  for (int y = 1; y < 8; ++y) {
    EXPECT_EQ(r[y][4], 20);
    EXPECT_EQ(r[y][5], 200);
  }
}

// The value at position N / 2 of every sorted window of the rectangle's
// interior, pass after pass; the band and the outside keep their values.
ByteField SortedWindowMedian(const ByteField& f, int kw, int kh, int x0, int y0, int w, int h,
                             int passes) {
  const Interior in = InteriorOf(f.Width(), f.Height(), x0, y0, w, h, kw, kh);
  ByteField source = f.Copy();
  for (int p = 0; p < passes; ++p) {
    ByteField next = source.Copy();
    std::vector<unsigned char> window;
    for (int y = in.y0; y < in.y1; ++y)
      for (int x = in.x0; x < in.x1; ++x) {
        window.clear();
        for (int j = -(kh / 2); j <= kh / 2; ++j)
          for (int i = -(kw / 2); i <= kw / 2; ++i) window.push_back(source[y + j][x + i]);
        std::sort(window.begin(), window.end());
        next[y][x] = window[window.size() / 2];
      }
    source = std::move(next);
  }
  return source;
}

TEST(MedianImage, EveryWindowShapeGivesTheMiddleOfTheSortedWindow) {
  // Small windows take selection networks (fixed ones for 9 and 25 points),
  // large ones the sliding histograms; rows narrower and wider than the 64
  // points a network handles at once.
  ByteField sparse = Filled(150, 37, 40);
  Lcg g(41);
  for (int k = 0; k < 700; ++k) sparse[g.Below(37)][g.Below(150)] = 255;
  const ByteField images[] = {RandomImage(150, 37, 43), std::move(sparse), Filled(150, 37, 7)};
  const int windows[][2] = {{1, 1}, {3, 1}, {1, 3},  {3, 3},  {5, 5},   {9, 1}, {3, 7},
                            {7, 7}, {9, 9}, {5, 13}, {15, 3}, {17, 17}, {31, 5}};
  for (const ByteField& f : images)
    for (const auto& kw : windows)
      for (const int width : {40, 150})
        for (const int passes : {1, 2}) {
          const ByteField r = SortedWindowMedian(f, kw[0], kw[1], 0, 0, width, 37, passes);
          ByteField out = f.Copy();
          ASSERT_EQ(MedianByteArea(f.Rows(), out.Rows(), FieldRect{150, 37, 0, 0, width, 37}, kw[0],
                                   kw[1], passes, nullptr),
                    kFilterOk);
          int differences = 0;
          for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 150; ++x)
              if (out[y][x] != r[y][x] && ++differences <= 3)
                ADD_FAILURE() << kw[0] << "x" << kw[1] << " width " << width << " passes " << passes
                              << " at (" << x << ", " << y << "): " << int(out[y][x]) << " vs "
                              << int(r[y][x]);
        }
  // A window of more than 65535 points counts in 32 bits.
  const ByteField big = RandomImage(259, 258, 47);
  const ByteField r = SortedWindowMedian(big, 257, 257, 0, 0, 259, 258, 1);
  ByteField out = big.Copy();
  ASSERT_EQ(MedianByteArea(big.Rows(), out.Rows(), FieldRect{259, 258, 0, 0, 259, 258}, 257, 257, 1,
                           nullptr),
            kFilterOk);
  for (int y = 128; y < 130; ++y)
    for (int x = 128; x < 131; ++x) EXPECT_EQ(out[y][x], r[y][x]) << x << "," << y;
}

TEST(MedianDouble, RigorousMatchesScipyAndAnInvalidValueSpreads) {
  if (!testfiles::PythonHas("numpy, scipy.ndimage")) GTEST_SKIP() << "scipy missing";
  DoubleField f = RandomField(17, 13, 23);
  f[6][3] = PositiveInfinity;  // an ordinary extreme value
  f[2][9] = NegativeInfinity;
  const std::string script =
      std::string(kPyPrelude) + "f = " + PyArray(f) + "\n" +
      PyPasses("nd.median_filter(r, size=(5,3), mode='nearest')", 1, 0, 15, 13, 3, 5, 17, 13, 2);
  const std::vector<double> expected = ParseNumbers(testfiles::RunPython(script));
  ASSERT_EQ(expected.size(), 17u * 13u);
  const DoubleField r = f.MedianFilter(3, 5, 1, 0, 15, 13, 2);
  ASSERT_TRUE(r.IsOk());
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 17; ++x) EXPECT_EQ(r[y][x], expected[y * 17 + x]) << x << "," << y;

  // One NaN: every point whose window holds it becomes invalid.
  f[6][3] = InvalidValue;
  const DoubleField n = f.MedianFilter(3, 3, 1);
  for (int y = 1; y < 12; ++y)
    for (int x = 1; x < 16; ++x) {
      const bool near = std::abs(x - 3) <= 1 && std::abs(y - 6) <= 1;
      EXPECT_EQ(IsNan(n[y][x]), near) << x << "," << y;
    }
}

TEST(MedianDouble, FlexibleMatchesNanMedianWithTheEvenCountRule) {
  if (!testfiles::PythonHas("numpy, scipy.ndimage")) GTEST_SKIP() << "scipy missing";
  DoubleField f = RandomField(15, 11, 29);
  Lcg g(5);
  for (int n = 0; n < 40; ++n) f[g.Below(11)][g.Below(15)] = InvalidValue;
  for (int minValid : {1, 6, 9}) {
    for (bool keep : {false, true}) {
      const DoubleField r = f.FlexibleMedianFilter(3, 3, 0, 0, 15, 11, 1, keep, minValid);
      ASSERT_TRUE(r.IsOk());
      const std::vector<double> expected = ParseNumbers(
          testfiles::RunPython(std::string(kPyPrelude) + "f = " + PyArray(f) + "\n" +
                               "def med(w):\n"
                               "    if " +
                               std::string(keep ? "True" : "False") +
                               " and np.isnan(w[4]): return np.nan\n"
                               "    v = w[~np.isnan(w)]\n"
                               "    if len(v) == 0 or len(v) < " +
                               std::to_string(minValid) +
                               ": return np.nan\n"
                               "    return np.median(v)\n" +
                               PyPasses("nd.generic_filter(r, med, size=3, mode='nearest')", 0, 0,
                                        15, 11, 3, 3, 15, 11, 1)));
      ASSERT_EQ(expected.size(), 15u * 11u);
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x) {
          const double e = expected[y * 15 + x];
          if (IsNan(e))
            EXPECT_TRUE(IsNan(r[y][x])) << x << "," << y;
          else
            EXPECT_DOUBLE_EQ(r[y][x], e) << x << "," << y << " min " << minValid;
        }
    }
  }
  // The hand case: 8 valid values, the median is the mean of the 4th and 5th.
  const DoubleField h = Field3x3({9, 1, 8, 2, InvalidValue, 7, 3, 6, 4});
  EXPECT_EQ(h.FlexibleMedianFilter(3, 3, 1, false, 8)[1][1], 5.0);  // (4 + 6) / 2
  EXPECT_TRUE(IsNan(h.FlexibleMedianFilter(3, 3, 1, false, 9)[1][1]));
  EXPECT_TRUE(IsNan(h.FlexibleMedianFilter(3, 3, 1, true, 1)[1][1]));
  EXPECT_TRUE(IsNan(h.MedianFilter(3, 3, 1)[1][1]));
}

TEST(MedianDouble, SelectiveMedianUsesTheSpreadOfTheInnerHalf) {
  // Sorted: 1 2 [3] 4 5 6 [7] 8 100; q = 2: spread 7 - 3 = 4, median 5.
  const DoubleField f = Field3x3({100, 1, 8, 2, 6, 7, 3, 4, 5});
  EXPECT_EQ(f.SelectiveMedianFilter(3, 4.0001, false, 1)[1][1], 5.0);
  EXPECT_EQ(f.SelectiveMedianFilter(3, 4.0, false, 1)[1][1], 6.0);  // not below: kept
  // An invalid value sorts above every number: 1 2 [3] 4 5 6 [8] . . gives
  // the spread 8 - 3 and the median 5.
  const DoubleField g = Field3x3({InvalidValue, 1, 8, 2, 6, InvalidValue, 3, 4, 5});
  EXPECT_EQ(g.SelectiveMedianFilter(3, 5.5, false, 1)[1][1], 5.0);
  EXPECT_EQ(g.SelectiveMedianFilter(3, 5.0, false, 1)[1][1], 6.0);

  // Limit 0 changes nothing, a huge limit is the plain median.
  const DoubleField r = RandomField(13, 11, 31);
  const DoubleField none = r.SelectiveMedianFilter(5, 0.0, false, 2);
  const DoubleField all = r.SelectiveMedianFilter(5, 1e300, false, 2);
  const DoubleField plain = r.MedianFilter(5, 5, 2);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13; ++x) {
      EXPECT_EQ(none[y][x], r[y][x]);
      EXPECT_EQ(all[y][x], plain[y][x]);
    }
  // Relative limit: f's window beside two more columns; the interior holds
  // 6, 7 and 0, a range of 7, so 0.6 of it (4.2) passes the spread 4 and 0.5
  // (3.5) does not.
  DoubleField wide(0.0, 5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) wide[y][x] = f[y][x];
  EXPECT_EQ(wide.SelectiveMedianFilter(3, 0.6, true, 1)[1][1], 5.0);
  EXPECT_EQ(wide.SelectiveMedianFilter(3, 0.5, true, 1)[1][1], 6.0);
  // An invalid value in the interior counts as the largest double there.
  wide[1][3] = InvalidValue;
  EXPECT_EQ(wide.SelectiveMedianFilter(3, 1e-300, true, 1)[1][1], 5.0);
  EXPECT_FALSE(f.SelectiveMedianFilter(3, InvalidValue, false, 1).IsOk());
}

TEST(MedianDouble, AdaptiveMedianKeepsTheSideOfAPhaseJump) {
  const struct {
    const char* what;
    std::vector<double> values;  // centre at index 4
    double c, beta, gamma, deviation;
    int minValid;
    double expected;
  } cases[] = {
      // 4 near -pi, 5 near +pi: nC = 0 <= B, nH > nL, nL < nC fails: median of high.
      {"jump", {-3.0, -3.05, 3.0, -3.12, -3.1, 3.05, 3.1, 3.11, 3.13}, 2, 1, 1, 0.1, 1, 3.1},
      // Everything in the centre class: the median of all, 0.5 (p = 0.9).
      {"centre", {0.1, 0.2, 0.3, 0.4, 0.9, 0.5, 0.6, 0.7, 0.8}, 2, 1, 1, 0.1, 1, 0.5},
      // ... but kept when the change is below the required deviation.
      {"small change", {0.1, 0.2, 0.3, 0.4, 0.9, 0.5, 0.6, 0.7, 0.8}, 2, 1, 1, 0.5, 1, 0.9},
      // nL 1, nC 3, nH 5: nC <= B = 6, nH > nL, nH < G = 9, nL < nC: centre and
      // high together, 8 values, the mean of the 4th and 5th: (2.5 + 2.6) / 2.
      {"centre and high", {-2.5, 0.0, 0.5, 1.0, 2.5, 2.6, 2.7, 2.8, 2.9}, 2, 1, 1, 0, 1, 2.55},
      // The same with gamma 0.5 (G = 4.5 <= nH): high only, 2.7.
      {"high", {-2.5, 0.0, 0.5, 1.0, 2.5, 2.6, 2.7, 2.8, 2.9}, 2, 1, 0.5, 0, 1, 2.7},
      // Mirrored: low and centre, -2.55; low only, -2.7.
      {"low and centre",
       {2.5, 0.0, -0.5, -1.0, -2.5, -2.6, -2.7, -2.8, -2.9},
       2,
       1,
       1,
       0,
       1,
       -2.55},
      {"low", {2.5, 0.0, -0.5, -1.0, -2.5, -2.6, -2.7, -2.8, -2.9}, 2, 1, 0.5, 0, 1, -2.7},
      // Too few valid values: invalid.
      {"few",
       {InvalidValue, 0.1, 0.2, InvalidValue, 0.3, 0.4, 0.5, 0.6, 0.7},
       2,
       1,
       1,
       0,
       8,
       InvalidValue},
      // An invalid point takes the candidate whatever the deviation.
      {"invalid point",
       {0.1, 0.2, 0.3, 0.4, InvalidValue, 0.5, 0.6, 0.7, 0.8},
       2,
       1,
       1,
       10,
       1,
       0.45},
  };
  for (const auto& c : cases) {
    const DoubleField f = Field3x3(c.values, Kind2DPhaseMod2Pi);
    const DoubleField r =
        f.AdaptiveMedianFilter(3, c.c, c.beta, c.gamma, c.minValid, c.deviation, 1);
    ASSERT_TRUE(r.IsOk()) << c.what;
    if (IsNan(c.expected))
      EXPECT_TRUE(IsNan(r[1][1])) << c.what;
    else
      EXPECT_DOUBLE_EQ(r[1][1], c.expected) << c.what;
  }
  // Only wrapped phase is accepted.
  const DoubleField phase = Field3x3(cases[0].values, Kind2DPhase);
  EXPECT_FALSE(phase.AdaptiveMedianFilter(3, 2, 1, 1, 1, 0.1, 1).IsOk());
}

TEST(MedianDouble, SelectiveAndAdaptiveRulesMatchAPythonTranscription) {
  // Long rows with NaNs and infinities, against the rules written out in
  // Python and applied window by window with scipy's generic_filter.
  if (!testfiles::PythonHas("numpy, scipy.ndimage")) GTEST_SKIP() << "scipy missing";
  DoubleField f = RandomField(31, 9, 37, -3.14, 3.14);
  f.SetKind(Kind2DPhaseMod2Pi);
  Lcg g(9);
  for (int n = 0; n < 25; ++n) f[g.Below(9)][g.Below(31)] = InvalidValue;
  f[4][12] = PositiveInfinity;
  f[3][20] = NegativeInfinity;
  const std::string out = testfiles::RunPython(
      std::string(kPyPrelude) + "f = " + PyArray(f) + "\n" +
      "def med(v):\n"
      "    return np.median(v) if len(v) else np.nan\n"
      "def selective(w):\n"
      "    s = np.sort(w)  # numpy sorts NaN last\n"
      "    n = len(s); q = n // 4\n"
      "    return s[n // 2] if s[n - 1 - q] - s[q] < 1.5 else w[len(w) // 2]\n"
      "def adaptive(w):\n"
      "    p = w[len(w) // 2]\n"
      "    v = np.sort(w[~np.isnan(w)])\n"
      "    n = len(v)\n"
      "    if n < 6: return np.nan\n"
      "    lo = v[v <= -2.0]; ce = v[(v > -2.0) & (v <= 2.0)]; hi = v[v > 2.0]\n"
      "    nL, nC, nH = len(lo), len(ce), len(hi)\n"
      "    if nC > 0.8 * (nL + nH): c = med(v)\n"
      "    elif nH > nL: c = med(np.concatenate([ce, hi])) if nH < 0.7 * n and nL < nC else "
      "med(hi)\n"
      "    else: c = med(np.concatenate([lo, ce])) if nL < 0.7 * n and nH < nC else med(lo)\n"
      "    return c if np.isnan(p) or abs(c - p) >= 0.2 else p\n"
      "for fn, size in ((selective, 3), (adaptive, 5)):\n"
      "    g = nd.generic_filter(f, fn, size=size, mode='nearest')\n"
      "    h = size // 2\n"
      "    r = f.copy(); r[h:-h, h:-h] = g[h:-h, h:-h]\n"
      "    print(' '.join('%.17g' % x for x in r.ravel()))\n");
  const std::vector<double> all = ParseNumbers(out);
  ASSERT_EQ(all.size(), 2u * 31u * 9u);
  const DoubleField selective = f.SelectiveMedianFilter(3, 1.5, false, 1);
  const DoubleField adaptive = f.AdaptiveMedianFilter(5, 2.0, 0.8, 0.7, 6, 0.2, 1);
  ASSERT_TRUE(selective.IsOk());
  ASSERT_TRUE(adaptive.IsOk());
  for (int which = 0; which < 2; ++which) {
    const DoubleField& r = which == 0 ? selective : adaptive;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 31; ++x) {
        const double e = all[which * 31 * 9 + y * 31 + x];
        if (IsNan(e))
          EXPECT_TRUE(IsNan(r[y][x])) << which << ": " << x << "," << y;
        else
          EXPECT_EQ(r[y][x], e) << which << ": " << x << "," << y;
      }
  }
}

TEST(MedianDouble, AdaptiveMedianOnNoisyWrappedPhase) {
  // A wrapped ramp with impulses: the filtered field stays on the ramp,
  // including beside the 2 pi jumps, where a plain median would not.
  DoubleField f(40, 12, false);
  f.SetKind(Kind2DPhaseMod2Pi);
  const double pi = 3.141592653589793;
  auto wrap = [&](double v) { return v - 2 * pi * std::floor((v + pi) / (2 * pi)); };
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x) f[y][x] = wrap(0.45 * x + 0.05 * y - 2);
  Lcg g(77);
  for (int n = 0; n < 15; ++n) f[1 + g.Below(10)][1 + g.Below(38)] = g.Uniform(-pi, pi);
  const DoubleField r = f.AdaptiveMedianFilter(3, 2.0, 1.0, 1.0, 5, 0.3, 1);
  ASSERT_TRUE(r.IsOk());
  for (int y = 1; y < 11; ++y)
    for (int x = 1; x < 39; ++x) {
      const double ideal = wrap(0.45 * x + 0.05 * y - 2);
      const double d = std::fabs(wrap(r[y][x] - ideal));
      EXPECT_LT(d, 0.5) << x << "," << y << ": " << r[y][x] << " vs " << ideal;
    }
}

TEST(SelectiveSmoothing, WeightsCloseNeighboursAndStrictModeKeeps) {
  // p = 10, one neighbour (top right, distance sqrt 2) far off.
  const DoubleField f = Field3x3({9, 11, 50, 10, 10, 12, 8, 9, 10});
  const double d = 1 / std::sqrt(2.0);
  const double sum = 9 * d + 11 + 10 + 1.5 * 10 + 12 + 8 * d + 9 + 10 * d;
  const double weight = 3 * d + 4 + 1.5;
  EXPECT_DOUBLE_EQ(f.SelectiveSmoothingFilter(3, 5.0, false, false)[1][1], sum / weight);
  EXPECT_EQ(f.SelectiveSmoothingFilter(3, 5.0, false, true)[1][1], 10.0);
  EXPECT_DOUBLE_EQ(f.SelectiveSmoothingFilter(3, 100.0, false, true)[1][1],
                   (sum + 50 * d) / (weight + d));
  // Relative: the limit times the range of the interior (one value: 0).
  EXPECT_EQ(f.SelectiveSmoothingFilter(3, 5.0, true, false)[1][1], 10.0);
  // A NaN point stays NaN, a NaN neighbour fails the test.
  const DoubleField n = Field3x3({9, 11, InvalidValue, 10, 10, 12, 8, 9, 10});
  EXPECT_DOUBLE_EQ(n.SelectiveSmoothingFilter(3, 5.0, false, false)[1][1], sum / weight);
  EXPECT_EQ(n.SelectiveSmoothingFilter(3, 5.0, false, true)[1][1], 10.0);
  EXPECT_TRUE(IsNan(Field3x3({1, 1, 1, 1, InvalidValue, 1, 1, 1, 1})
                        .SelectiveSmoothingFilter(3, 5.0, false, false)[1][1]));
}

TEST(Substitution, HolesCloseFromTheirEdgesInwards) {
  // A 3x3 hole in a plane; window 3x3, at least 3 valid neighbours.
  DoubleField f(7, 7, false);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) f[y][x] = 2.0 * x + 3.0 * y;
  for (int y = 2; y <= 4; ++y)
    for (int x = 2; x <= 4; ++x) f[y][x] = InvalidValue;
  f[0][0] = PositiveInfinity;  // invalid too, in the band

  const FilterKernel& k3 = *PredefinedFilterKernels()[0];
  const DoubleField one = f.SubstituteInvalidByNeighbourhoodMean(k3, 1, 3);
  ASSERT_TRUE(one.IsOk());
  // Edge and corner points of the hole are filled from the ring around it.
  auto meanOfValid = [&](const DoubleField& src, int x, int y) {
    double s = 0;
    int n = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i)
        if (IsValidValue(src[y + j][x + i])) {
          s += src[y + j][x + i];
          ++n;
        }
    return s / n;
  };
  for (int y = 2; y <= 4; ++y)
    for (int x = 2; x <= 4; ++x) {
      if (x == 3 && y == 3)
        EXPECT_FALSE(IsValidValue(one[y][x]));
      else
        EXPECT_DOUBLE_EQ(one[y][x], meanOfValid(f, x, y)) << x << "," << y;
    }
  EXPECT_EQ(one[1][1], f[1][1]);
  EXPECT_EQ(IsInfinite(one[0][0]), 1);  // the band is not filled

  const DoubleField two = f.SubstituteInvalidByNeighbourhoodMean(k3, 2, 3);
  EXPECT_DOUBLE_EQ(two[3][3], meanOfValid(one, 3, 3));
  EXPECT_DOUBLE_EQ(two[2][2], one[2][2]);
  // With a minimum of 5 the edge points (3 valid neighbours) wait, the
  // corners (5) do not.
  const DoubleField five = f.SubstituteInvalidByNeighbourhoodMean(k3, 1, 5);
  EXPECT_FALSE(IsValidValue(five[2][3]));
  EXPECT_DOUBLE_EQ(five[2][2], one[2][2]);
}

TEST(Substitution, MedianOfTheValidNeighbours) {
  const DoubleField f = Field3x3(
      {1, InvalidValue, 2, PositiveInfinity, InvalidValue, 3, InvalidValue, 10, InvalidValue});
  EXPECT_EQ(f.SubstituteInvalidByNeighbourhoodMedian(3, 3, 1, 4)[1][1], 2.5);
  EXPECT_FALSE(IsValidValue(f.SubstituteInvalidByNeighbourhoodMedian(3, 3, 1, 5)[1][1]));
  // A single valid value is taken as it is; a window of one row has no
  // top and bottom band, and the right column stays in the band.
  const DoubleField g = Field3x3({0, 0, 0, 7.25, InvalidValue, InvalidValue, 0, 0, 0});
  const DoubleField r = g.SubstituteInvalidByNeighbourhoodMedian(3, 1, 1, 1);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r[1][1], 7.25);
  EXPECT_FALSE(IsValidValue(r[1][2]));
  EXPECT_EQ(r[0][1], 0.0);
  // A window of one point has nothing to fill from.
  const DoubleField single = g.SubstituteInvalidByNeighbourhoodMedian(1, 1, 1, 1);
  ASSERT_TRUE(single.IsOk());
  EXPECT_FALSE(IsValidValue(single[1][1]));
}

TEST(MedianRefusals, EmptyResultsAndTheSubstitutionMessages) {
  const DoubleField d = RandomField(8, 8, 1);
  DoubleField frequency = d.Copy();
  frequency.SetKind(Kind2DFrequency);
  const ByteField b = RandomImage(8, 8, 1);
  EXPECT_FALSE(d.FlexibleMedianFilter(3, 4, 1, false, 1).IsOk());  // even height
  EXPECT_FALSE(d.MedianFilter(1, 3, 1).IsOk());
  EXPECT_FALSE(d.MedianFilter(3, 3, 0).IsOk());
  EXPECT_FALSE(d.MedianFilter(9, 3, 1).IsOk());
  EXPECT_FALSE(d.MedianFilter(3, 3, 0, 0, 2, 8, 1).IsOk());
  EXPECT_FALSE(frequency.MedianFilter(3, 3, 1).IsOk());
  EXPECT_FALSE(frequency.SelectiveMedianFilter(3, 1, false, 1).IsOk());
  EXPECT_FALSE(frequency.SelectiveSmoothingFilter(3, 1, false, false).IsOk());
  EXPECT_FALSE(d.SelectiveSmoothingFilter(4, 1, false, false).IsOk());
  EXPECT_FALSE(b.MedianFilter(3, 2, 1).IsOk());
  EXPECT_FALSE(b.MedianFilter(3, 3, 0, 0, 8, 2, 1).IsOk());
  EXPECT_FALSE(d.SubstituteInvalidByNeighbourhoodMedian(2, 3, 1, 1).IsOk());
  EXPECT_FALSE(d.SubstituteInvalidByNeighbourhoodMedian(3, 3, 0, 1).IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());

  EXPECT_FALSE(d.SubstituteInvalidByNeighbourhoodMean(FilterKernel(), 1, 1).IsOk());
  EXPECT_EQ(headless::ProtocolText(), "\n Kernel error");
  headless::ClearProtocol();
  EXPECT_FALSE(d.SubstituteInvalidByNeighbourhoodMean(*PredefinedFilterKernels()[0], 0, 1).IsOk());
  EXPECT_FALSE(
      frequency.SubstituteInvalidByNeighbourhoodMean(*PredefinedFilterKernels()[0], 1, 1).IsOk());
  EXPECT_FALSE(
      d.SubstituteInvalidByNeighbourhoodMean(*PredefinedFilterKernels()[0], 0, 0, 8, 2, 1, 1)
          .IsOk());
  EXPECT_EQ(headless::ProtocolText(),
            "\n Input Check Error\n Input Check Error\n Input Check Error");
}

TEST(MedianProgress, AbortAndRowPercentages) {
  const ByteField f = RandomImage(10, 9, 8);  // 3x3: 7 interior rows
  headless::AbortAtUpdate(5);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Median Filter", 0, 0, 0);
  const ByteField r = f.MedianFilter(3, 3, 1, &frame);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(frame, nullptr);
  const ByteField full = f.MedianFilter(3, 3, 1);
  for (int x = 1; x < 9; ++x) {
    EXPECT_EQ(r[5][x], full[5][x]);
    EXPECT_EQ(r[6][x], 0);
  }
  ASSERT_EQ(headless::ProgressCalls().size(), 6u);
  EXPECT_EQ(headless::ProgressCalls().back().percent, 500 / 7);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Aborted (71%)");

  // Selective smoothing counts row / (rows - 1).
  headless::Reset();
  ShowProgress(&frame, "Selective Smoothing", 0, 0, 0);
  const DoubleField d = RandomField(7, 7, 2);  // 5 interior rows
  ASSERT_TRUE(d.SelectiveSmoothingFilter(3, 1.0, false, false, &frame).IsOk());
  std::vector<int> percents;
  for (const auto& call : headless::ProgressCalls()) percents.push_back(call.percent);
  EXPECT_EQ(percents, (std::vector<int>{0, 0, 25, 50, 75, 100, 100}));
  EXPECT_EQ(headless::ProgressCalls().back().mode, 2);
}

}  // namespace
