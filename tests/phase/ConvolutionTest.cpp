#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Convolution.h"
#include "phase/FilterTestHelpers.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using namespace filtertest;

namespace {

// The kernel sum of the definition, as directly as it can be written.
template <class Field>
double DirectSum(const Field& f, const FilterKernel& k, int x, int y) {
  const int hx = (k.Width() - 1) / 2, hy = (k.Height() - 1) / 2;
  double s = 0;
  for (int j = 0; j < k.Height(); ++j)
    for (int i = 0; i < k.Width(); ++i) s += k[j][i] * f[y - hy + j][x - hx + i];
  return s;
}

// The reference image convolution: exact integer sums (or truncated
// products for other kernels), the scale, the offset and the byte limits.
ByteField DirectByteConvolution(const ByteField& f, const FilterKernel& k, int x0, int y0, int w,
                                int h, int offset, bool absolute) {
  ByteField out = f.Copy();
  const Interior in = InteriorOf(f.Width(), f.Height(), x0, y0, w, h, k.Width(), k.Height());
  const bool whole = k.GetShortValues().IsOk();
  const int hx = (k.Width() - 1) / 2, hy = (k.Height() - 1) / 2;
  for (int y = in.y0; y < in.y1; ++y)
    for (int x = in.x0; x < in.x1; ++x) {
      long long s = 0;
      for (int j = 0; j < k.Height(); ++j)
        for (int i = 0; i < k.Width(); ++i) {
          const double product = k[j][i] * f[y - hy + j][x - hx + i];
          s +=
              whole ? static_cast<long long>(product) : static_cast<long long>(std::trunc(product));
        }
      if (absolute && s < 0) s = -s;
      long long r = static_cast<long long>(std::trunc(s * k.Factor() / k.Divisor())) + offset;
      out[y][x] = static_cast<unsigned char>(r < 0 ? 0 : (r > 255 ? 255 : r));
    }
  return out;
}

void ExpectEqualImages(const ByteField& a, const ByteField& b, const std::string& what) {
  ASSERT_TRUE(a.IsOk()) << what;
  ASSERT_TRUE(b.IsOk()) << what;
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  int differences = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a[y][x] != b[y][x] && ++differences <= 5)
        ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << int(a[y][x]) << " vs "
                      << int(b[y][x]);
}

// Opens the caller's progress window, as the windows do before they filter.
ProgressFrame* OpenProgress() {
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Convolution", 0, 0, 0);
  return frame;
}

TEST(ConvolutionDouble, InteriorMatchesScipyCorrelateAndBandStays) {
  if (!testfiles::PythonHas("numpy, scipy.ndimage")) GTEST_SKIP() << "scipy missing";
  const DoubleField f = RandomField(23, 17, 11);
  // Asymmetric in both directions: a mirrored kernel would give other sums.
  const FilterKernel k = Kernel({1, -2, 3, 0, 5, 2, 7, -1, 0, 4, -3, 1, 2, 6, -5}, 5, 3, 3, 4);
  const struct {
    int x, y, w, h, offset;
    bool absolute;
  } cases[] = {{0, 0, 23, 17, 0, false}, {1, 0, 15, 12, 7, true}, {3, 4, 20, 13, -2, false}};
  const std::string out = testfiles::RunPython(
      "import numpy as np, scipy.ndimage as nd\n"
      "f = " +
      PyArray(f) +
      "\n"
      "k = " +
      PyKernel(k) +
      "\n"
      "print(' '.join('%.17g' % v for v in nd.correlate(f, k, mode='constant').ravel()))\n");
  const std::vector<double> reference = ParseNumbers(out);
  ASSERT_EQ(reference.size(), 23u * 17u);
  for (const auto& c : cases) {
    const DoubleField r = f.ConvolutionFilter(k, c.x, c.y, c.w, c.h, c.offset, c.absolute, 1);
    ASSERT_TRUE(r.IsOk());
    const Interior in = InteriorOf(23, 17, c.x, c.y, c.w, c.h, 5, 3);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x) {
        if (!in.Contains(x, y)) {
          EXPECT_EQ(r[y][x], f[y][x]) << x << "," << y;  // band and outside unchanged
          continue;
        }
        double s = reference[static_cast<std::size_t>(y) * 23 + x];
        if (c.absolute) s = std::fabs(s);
        EXPECT_NEAR(r[y][x], s * 0.75 + c.offset, 1e-12 * (1 + std::fabs(s))) << x << "," << y;
      }
  }
}

TEST(ConvolutionDouble, KernelIsNotMirrored) {
  // A ramp along x: the "vertical edge" kernel 0 0 0 / -1 1 0 / 0 0 0 gives
  // v(x) - v(x-1) = +2; the mirrored kernel would give -2.
  DoubleField f(6, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) f[y][x] = 2.0 * x + 10.0 * y;
  const DoubleField r = f.ConvolutionFilter(*PredefinedFilterKernels()[10], 0, false, 1);
  ASSERT_TRUE(r.IsOk());
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 5; ++x) EXPECT_EQ(r[y][x], 2.0);
  // And the horizontal one (0 -1 0 / 0 1 0 / 0 0 0): v(y) - v(y-1) = +10.
  const DoubleField r2 = f.ConvolutionFilter(*PredefinedFilterKernels()[11], 0, false, 1);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 5; ++x) EXPECT_EQ(r2[y][x], 10.0);
}

TEST(ConvolutionDouble, RepeatFiltersThePreviousPassAndLeavesTheSourceAlone) {
  const DoubleField f = RandomField(15, 12, 3);
  const DoubleField before = f.Copy();
  const FilterKernel& k = *PredefinedFilterKernels()[6];  // pillbox 5x5 / 33
  const int x0 = 1, y0 = 2, w = 13, h = 9;
  const DoubleField r = f.ConvolutionFilter(k, x0, y0, w, h, 1, false, 3);
  ASSERT_TRUE(r.IsOk());
  // Three single passes by the definition, each reading the last result.
  DoubleField expected = f.Copy();
  const Interior in = InteriorOf(15, 12, x0, y0, w, h, 5, 5);
  for (int pass = 0; pass < 3; ++pass) {
    DoubleField next = expected.Copy();
    for (int y = in.y0; y < in.y1; ++y)
      for (int x = in.x0; x < in.x1; ++x)
        next[y][x] = DirectSum(expected, k, x, y) * k.GetScale() + 1;
    expected = std::move(next);
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 15; ++x) {
      EXPECT_NEAR(r[y][x], expected[y][x], 1e-12) << x << "," << y;
      EXPECT_EQ(f[y][x], before[y][x]);
    }
}

TEST(ConvolutionDouble, RectangleNearTheTopKeepsItsFirstRows) {
  // Starting at row 1 with a 5x5 kernel (hy = 2): the rectangle's first two
  // rows (field rows 1 and 2) are copied, row 3 is the first filtered one.
  const DoubleField f = RandomField(12, 12, 5);
  const DoubleField r =
      f.ConvolutionFilter(*PredefinedFilterKernels()[3], 0, 1, 12, 8, 0, false, 1);
  ASSERT_TRUE(r.IsOk());
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(r[1][x], f[1][x]);
    EXPECT_EQ(r[2][x], f[2][x]);
  }
  EXPECT_NEAR(r[3][4], DirectSum(f, *PredefinedFilterKernels()[3], 4, 3) / 25, 1e-12);
  EXPECT_NE(r[3][4], f[3][4]);
}

TEST(ConvolutionDouble, RigorousFormLetsInvalidNeighboursSpread) {
  DoubleField f(1.0, 7, 7);
  f[3][3] = InvalidValue;
  // Even a zero kernel weight does not hide an invalid neighbour.
  const DoubleField r = f.ConvolutionFilter(*PredefinedFilterKernels()[8], 0, false, 1);
  ASSERT_TRUE(r.IsOk());
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) {
      const bool near = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      EXPECT_EQ(IsValidValue(r[y][x]) == 0, near) << x << "," << y;
      if (!near) {
        EXPECT_EQ(r[y][x], 1.0);
      }
    }
}

TEST(ConvolutionDouble, FlexibleFormAdaptsToValidNeighbours) {
  DoubleField f(5, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) f[y][x] = 1 + x + 5 * y;
  f[1][1] = InvalidValue;                                    // a neighbour of (2, 2)
  const FilterKernel& mean = *PredefinedFilterKernels()[0];  // unit 3x3 / 9
  // T = 9, Sw = 8: the mean of the 8 valid values, T * scale = 1.
  const double valid8 = (8 + 9 + 12 + 13 + 14 + 17 + 18 + 19) / 8.0;
  DoubleField r = f.FlexibleConvolutionFilter(mean, 1, 1, 3, 3, 0, false, 1, true, 8);
  ASSERT_TRUE(r.IsOk());
  EXPECT_DOUBLE_EQ(r[2][2], valid8);
  r = f.FlexibleConvolutionFilter(mean, 1, 1, 3, 3, 0, false, 1, true, 9);
  EXPECT_FALSE(IsValidValue(r[2][2]));

  // The invalid point itself: replaced when the keep flag is clear (its 8
  // neighbours are valid), kept invalid when it is set.
  f[1][1] = 7;
  f[2][2] = InvalidValue;
  const double ring = (7 + 8 + 9 + 12 + 14 + 17 + 18 + 19) / 8.0;
  r = f.FlexibleConvolutionFilter(mean, 1, 1, 3, 3, 0, false, 1, false, 8);
  EXPECT_DOUBLE_EQ(r[2][2], ring);
  r = f.FlexibleConvolutionFilter(mean, 1, 1, 3, 3, 0, false, 1, true, 8);
  EXPECT_FALSE(IsValidValue(r[2][2]));
}

TEST(ConvolutionDouble, FlexibleFormConsumesKernelValuesInStoredOrder) {
  // Kernel 1..9 row by row. With the top-left neighbour invalid, the eight
  // valid neighbours take the weights 1..8 in scan order (the kernel is not
  // aligned to positions), and T = 45.
  DoubleField f(3, 3, false);
  const double v[9] = {0, 2, 3, 5, 7, 11, 13, 17, 19};
  for (int i = 0; i < 9; ++i) f[i / 3][i % 3] = v[i];
  f[0][0] = InvalidValue;
  const FilterKernel k = Kernel({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3, 2, 10);
  double sv = 0, sw = 0;
  for (int n = 1; n <= 8; ++n) {
    sv += n * v[n];
    sw += n;
  }
  const DoubleField r = f.FlexibleConvolutionFilter(k, 0, false, 1, false, 1);
  ASSERT_TRUE(r.IsOk());
  EXPECT_DOUBLE_EQ(r[1][1], 45 * 0.2 * sv / sw);
  // Absolute value of the weighted sum and the offset.
  f[1][1] = -1000;
  const DoubleField a = f.FlexibleConvolutionFilter(k, 3, true, 1, false, 1);
  sv += 4 * (-1000.0 - 7);
  EXPECT_DOUBLE_EQ(a[1][1], 45 * 0.2 * std::fabs(sv) / sw + 3);
}

TEST(ConvolutionImage, MeanOfAConstantImageIsConstant) {
  // Every grey level through the mean kernels of 3x3 (/9), 5x5 (/25), 7x7
  // (/49) and the pillbox (/33). With the scale taken as one factor
  // (S * (1/49)), 158 levels would come out one lower.
  for (int index : {0, 3, 4, 6}) {
    const FilterKernel& k = *PredefinedFilterKernels()[index];
    for (int v = 0; v < 256; ++v) {
      const ByteField f = Filled(9, 7, static_cast<unsigned char>(v));
      const ByteField r = f.ConvolutionFilter(k, 0, false, 2);
      ASSERT_TRUE(r.IsOk());
      ASSERT_EQ(r[3][4], v) << "kernel " << index;
    }
  }
  const ByteField f = Filled(9, 7, 100);
  const ByteField r = f.ConvolutionFilter(*PredefinedFilterKernels()[0], 0, false, 1);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(r[y][x], 100);
  // 2D data: the mean of a constant field is that constant.
  const DoubleField d(0.7, 11, 9);
  const DoubleField m = d.ConvolutionFilter(*PredefinedFilterKernels()[4], 0, false, 3);
  for (int x = 3; x < 8; ++x) EXPECT_DOUBLE_EQ(m[4][x], 0.7);
}

TEST(ConvolutionImage, MatchesDirectSumsWithLimitsAndTruncation) {
  const ByteField f = RandomImage(21, 14, 9);
  FilterKernel half(3, 3);  // non-integer values: every product truncated
  half.SetAll(0.5);
  half[1][1] = -1.25;
  half.SetFactors(3, 2);
  const struct {
    const FilterKernel* kernel;
    int x, y, w, h, offset;
    bool absolute;
  } cases[] = {
      {PredefinedFilterKernels()[7], 0, 0, 21, 14, 0, false},    // highpass: both limits
      {PredefinedFilterKernels()[24], 2, 1, 17, 12, -20, true},  // |Laplace| - 20
      {PredefinedFilterKernels()[24], 2, 1, 17, 12, 30, false},
      {PredefinedFilterKernels()[13], 0, 3, 21, 11, 128, false},  // 3x5, asymmetric
      {PredefinedFilterKernels()[6], 1, 0, 20, 14, 0, false},     // pillbox / 33
      {&half, 0, 0, 21, 14, 5, false},
      {&half, 3, 3, 10, 10, 0, true},
  };
  for (const auto& c : cases) {
    const ByteField r = f.ConvolutionFilter(*c.kernel, c.x, c.y, c.w, c.h, c.offset, c.absolute, 1);
    ExpectEqualImages(
        r, DirectByteConvolution(f, *c.kernel, c.x, c.y, c.w, c.h, c.offset, c.absolute),
        "kernel " + std::to_string(c.kernel->Width()) + "x" + std::to_string(c.kernel->Height()));
  }
  // 0.5 * 201 contributes 100, not 100.5.
  ByteField one = Filled(3, 3, 0);
  one[0][0] = 201;
  FilterKernel k(3, 3);
  k[0][0] = 0.5;
  k[2][2] = 0.5;
  one[2][2] = 201;
  EXPECT_EQ(one.ConvolutionFilter(k, 0, false, 1)[1][1], 200);
}

TEST(ConvolutionImage, RankOneKernelsAndNarrowSumsMatchTheDirectSums) {
  // Images that drive the sums to their bounds, and a random one.
  ByteField checker = Filled(41, 23, 0);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 41; ++x) checker[y][x] = (x + y) % 2 ? 255 : 0;
  const ByteField images[] = {Filled(41, 23, 255), std::move(checker), RandomImage(41, 23, 37)};
  const struct {
    const char* what;
    FilterKernel kernel;
    int offset;
    bool absolute;
  } cases[] = {
      // (2 -1 0 3 1) by (-4 0 6): a common factor and a negative pivot.
      {"rank one, negative",
       Kernel({-8, 0, 12, 4, 0, -6, 0, 0, 0, -12, 0, 18, -4, 0, 6}, 3, 5, 1, 5), 100, false},
      {"rank one, absolute",
       Kernel({-8, 0, 12, 4, 0, -6, 0, 0, 0, -12, 0, 18, -4, 0, 6}, 3, 5, 0.5, 1), 0, true},
      // (1 2 1) by (8 16 8): magnitudes of 128, the most 16-bit sums take.
      {"rank one at the 16-bit bound", Kernel({8, 16, 8, 16, 32, 16, 8, 16, 8}, 3, 3, 1, 128), 0,
       false},
      {"rank one at the 16-bit bound, negated",
       Kernel({-8, -16, -8, -16, -32, -16, -8, -16, -8}, 3, 3, 1, 64), 255, false},
      {"not of rank one, at the 16-bit bound",
       Kernel({16, 16, 16, 16, 0, 16, 16, 16, 16}, 3, 3, 1, 128), 0, false},
      {"not of rank one, beyond it", Kernel({16, 16, 16, 16, 1, 16, 16, 16, 16}, 3, 3, 1, 129), 0,
       false},
      {"rank one beyond it", Kernel({9, 18, 9, 18, 36, 18, 9, 18, 9}, 3, 3, 0.3, 7), -3, true},
      {"a single row", Kernel({1, -3, 5, -7, 9, -11, 13}, 7, 1, 1, 1), 0, true},
      {"a single column", Kernel({3, 0, -2, 0, 4}, 1, 5, 2, 3), 7, false},
      {"all zero", Kernel({0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 3, 1, 1), 9, false},
  };
  for (const ByteField& f : images)
    for (const auto& c : cases)
      for (int passes : {1, 2}) {
        const ByteField r =
            f.ConvolutionFilter(c.kernel, 1, 0, 39, 23, c.offset, c.absolute, passes);
        ByteField expected = f.Copy();
        for (int p = 0; p < passes; ++p)
          expected = DirectByteConvolution(expected, c.kernel, 1, 0, 39, 23, c.offset, c.absolute);
        ExpectEqualImages(r, expected, std::string(c.what) + ", passes " + std::to_string(passes));
      }
}

TEST(ConvolutionImage, LargeWholeKernelsDoNotOverflow) {
  // 17x17 coefficients of 32767 on 255: the sum is 289 * 32767 * 255, beyond
  // 32 bits; the divisor brings the mean back to 255.
  const ByteField f = Filled(19, 19, 255);
  std::vector<int> values(17 * 17, 32767);
  const FilterKernel k = Kernel(values, 17, 17, 1, 289.0 * 32767);
  const ByteField r = f.ConvolutionFilter(k, 0, false, 1);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r[9][9], 255);
  // Negative coefficients the same way, made positive by the absolute value.
  std::fill(values.begin(), values.end(), -32768);
  const FilterKernel n = Kernel(values, 17, 17, 1, 289.0 * 32768);
  EXPECT_EQ(f.ConvolutionFilter(n, 0, true, 1)[9][9], 255);
  EXPECT_EQ(f.ConvolutionFilter(n, 300, false, 1)[9][9], 45);
}

TEST(ConvolutionMasked, IntegerFrameAgainstTheRule) {
  // Values near 2^30: sums of 32-bit integers overflow 32 bits.
  IntField f(9, 8, false, 0);
  Lcg g(21);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) f[y][x] = (1 << 30) + g.Below(1000) - 500;
  ByteArray mask(static_cast<int>(MaskByteCount(9, 8)), true);
  for (int i : {0, 5, 11, 12, 20, 31, 40, 41, 49, 58, 66, 70}) SetMaskBit(mask.Data(), i);
  const FilterKernel k = Kernel({1, 2, 1, 0, 3, 0, 1, 2, 1}, 3, 3, 1, 11);

  for (int minValid : {1, 7, 9}) {
    const IntField r = f.ConvolutionFilterWithMask(k, 0, 0, 9, 8, -5, false, 1, mask, minValid);
    ASSERT_TRUE(r.IsOk());
    for (int y = 1; y < 7; ++y)
      for (int x = 1; x < 8; ++x) {
        long long expected = 0;
        if (!GetMaskBit(mask.Data(), y * 9 + x)) {
          long long s = 0;
          int n = 0;
          for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
              if (!GetMaskBit(mask.Data(), (y + j) * 9 + x + i)) {
                s += static_cast<long long>(k[n / 3][n % 3]) * f[y + j][x + i];
                ++n;
              }
          if (n >= minValid) expected = std::max(0LL, static_cast<long long>(s / 11.0) - 5);
        }
        EXPECT_EQ(r[y][x], expected) << x << "," << y << " min " << minValid;
      }
    for (int x = 0; x < 9; ++x) EXPECT_EQ(r[0][x], f[0][x]);  // band
  }
  // No upper limit below the integer range: a result beyond it is the largest int.
  const IntField big = f.ConvolutionFilterWithMask(Kernel({1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, 3), 0,
                                                   false, 1, ByteArray(9, true), 1);
  ASSERT_TRUE(big.IsOk());
  EXPECT_EQ(big[4][4], INT_MAX);
}

TEST(ConvolutionMasked, ImageCountsValidNeighboursWithoutRenormalising) {
  const ByteField f = Filled(5, 5, 90);
  ByteArray mask(static_cast<int>(MaskByteCount(5, 5)), true);
  for (int i : {6, 7, 8}) SetMaskBit(mask.Data(), i);  // row 1, columns 1..3
  const FilterKernel& unit = *PredefinedFilterKernels()[0];
  ByteField r = f.ConvolutionFilterWithMask(unit, 0, false, 1, mask, 6);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r[1][2], 0);           // masked: not computed
  EXPECT_EQ(r[2][2], 6 * 90 / 9);  // 6 valid neighbours, no renormalisation
  EXPECT_EQ(r[3][2], 90);          // all 9 valid
  r = f.ConvolutionFilterWithMask(unit, 0, false, 1, mask, 7);
  EXPECT_EQ(r[2][2], 0);  // fewer than 7 valid neighbours
  EXPECT_EQ(r[3][3], 90);
  // Limits of the byte output.
  r = f.ConvolutionFilterWithMask(*PredefinedFilterKernels()[4], 0, false, 1, ByteArray(4, true),
                                  1);  // 7x7 on a 5x5 image: refused
  EXPECT_FALSE(r.IsOk());
  r = f.ConvolutionFilterWithMask(Kernel({0, 0, 0, 0, 9, 0, 0, 0, 0}, 3, 3), 0, false, 1, mask, 1);
  EXPECT_EQ(r[3][3], 255);
  r = f.ConvolutionFilterWithMask(Kernel({0, 0, 0, 0, -1, 0, 0, 0, 0}, 3, 3), 10, false, 1, mask,
                                  1);
  EXPECT_EQ(r[3][3], 0);
}

TEST(ConvolutionRefusals, EmptyResults) {
  const DoubleField d = RandomField(8, 8, 1);
  DoubleField frequency = d.Copy();
  frequency.SetKind(Kind2DFrequency);
  const ByteField b = RandomImage(8, 8, 1);
  const IntField i(8, 8, true, 1);
  const FilterKernel& k3 = *PredefinedFilterKernels()[0];
  const FilterKernel empty;
  FilterKernel fractional(3, 3);
  fractional.SetAll(0.5);
  const ByteArray mask(static_cast<int>(MaskByteCount(8, 8)), true);
  const ByteArray shortMask(7, true);

  EXPECT_FALSE(d.ConvolutionFilter(k3, 0, 0, 2, 2, 0, false, 1).IsOk());  // smaller than kernel
  EXPECT_FALSE(d.ConvolutionFilter(k3, 0, 0, 3, 2, 0, false, 1).IsOk());
  EXPECT_TRUE(d.ConvolutionFilter(k3, 0, 0, 3, 3, 0, false, 1).IsOk());
  EXPECT_FALSE(d.ConvolutionFilter(k3, 6, 0, 3, 3, 0, false, 1).IsOk());  // outside
  EXPECT_FALSE(d.ConvolutionFilter(k3, 0, false, 0).IsOk());              // repeat 0
  EXPECT_FALSE(d.ConvolutionFilter(empty, 0, false, 1).IsOk());
  EXPECT_FALSE(frequency.ConvolutionFilter(k3, 0, false, 1).IsOk());
  EXPECT_FALSE(frequency.FlexibleConvolutionFilter(k3, 0, false, 1, false, 1).IsOk());
  EXPECT_FALSE(DoubleField().ConvolutionFilter(k3, 0, false, 1).IsOk());
  EXPECT_FALSE(b.ConvolutionFilter(k3, 0, 0, 2, 8, 0, false, 1).IsOk());
  EXPECT_FALSE(b.ConvolutionFilter(k3, 0, false, -1).IsOk());
  EXPECT_FALSE(b.ConvolutionFilterWithMask(fractional, 0, false, 1, mask, 1).IsOk());
  EXPECT_FALSE(b.ConvolutionFilterWithMask(k3, 0, false, 1, shortMask, 1).IsOk());
  EXPECT_FALSE(b.ConvolutionFilterWithMask(k3, 0, false, 1, ByteArray(), 1).IsOk());
  EXPECT_FALSE(i.ConvolutionFilterWithMask(fractional, 0, false, 1, mask, 1).IsOk());
  EXPECT_FALSE(i.ConvolutionFilterWithMask(k3, 0, false, 1, shortMask, 1).IsOk());
  EXPECT_TRUE(i.ConvolutionFilterWithMask(k3, 0, false, 1, mask, 1).IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());

  // The routines themselves.
  double** rows = d.Rows();
  EXPECT_EQ(ConvolveDoubleArea(rows, rows, FieldRect{8, 8, 0, 0, 2, 8}, k3, 0, false, 1, nullptr),
            kFilterTooSmall);
}

TEST(ConvolutionProgress, AbortStopsAfterTheCurrentRow) {
  // 8 interior rows, 2 passes: 16 updates in all; abort at the 3rd.
  const ByteField f = RandomImage(12, 10, 4);
  const FilterKernel& k = *PredefinedFilterKernels()[2];
  headless::AbortAtUpdate(3);
  ProgressFrame* frame = OpenProgress();
  const ByteField r = f.ConvolutionFilter(k, 0, false, 2, &frame);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(frame, nullptr);
  const ByteField once = DirectByteConvolution(f, k, 0, 0, 12, 10, 0, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      if (y == 0 || y == 9 || x == 0 || x == 11)
        EXPECT_EQ(r[y][x], f[y][x]);
      else if (y <= 3)
        EXPECT_EQ(r[y][x], once[y][x]);  // rows filtered before the abort
      else
        EXPECT_EQ(r[y][x], 0);  // not reached
    }
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 4u);  // the opening call and three updates
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(calls[n].mode, 1);
    EXPECT_EQ(calls[n].title, "");
    EXPECT_EQ(calls[n].percent, (n * 100) / 16);  // ((0 * 8 + row) * 100 + 100) / 16
  }
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Aborted (18%)");
}

TEST(ConvolutionProgress, FinishedRunReportsEveryRowAndCloses) {
  const DoubleField f = RandomField(10, 6, 4);
  ProgressFrame* frame = OpenProgress();
  const DoubleField r =
      f.ConvolutionFilter(*PredefinedFilterKernels()[0], 1, 0, 8, 6, 0, false, 3, &frame);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 1u + 12u + 1u);  // 4 interior rows x 3 passes, then the finish
  std::vector<int> percents;
  for (std::size_t n = 1; n + 1 < calls.size(); ++n) percents.push_back(calls[n].percent);
  EXPECT_EQ(percents, (std::vector<int>{8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}));
  EXPECT_EQ(calls.back().mode, 2);
  EXPECT_EQ(calls.back().percent, 100);
  EXPECT_EQ(headless::ProtocolText(), "\nCalculation Finished");
  // Without an open window nothing is reported.
  headless::Reset();
  f.ConvolutionFilter(*PredefinedFilterKernels()[0], 0, false, 1);
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

}  // namespace
