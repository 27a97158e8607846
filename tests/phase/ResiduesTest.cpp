#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/PhaseFixtures.h"
#include "phase/Residues.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::FromRows;
using fieldtest::MaskOf;
using fieldtest::Positions;

namespace {

using namespace phasefixtures;

struct Counts {
  int positive = -1;
  int negative = -1;
  int border = -1;
};

// The residue image of the whole field with a clear mask, and its counts.
ResidueImage MapOf(DoubleField& phase, const ByteArray& mask, Counts* counts) {
  const ByteArray border = ResidueBorderMask(phase, mask);
  EXPECT_TRUE(border.IsOk());
  return ResidueMap(phase, mask, border, 1e-12, &counts->positive, &counts->negative,
                    &counts->border);
}

// The pixels of the image holding the value.
Positions PixelsWith(const ByteField& image, unsigned char value) {
  Positions p;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image[y][x] == value) p.push_back({x, y});
  return p;
}

// The number of turns the wrapped phase makes along the loop (x, y) ->
// (x+1, y) -> (x+1, y+1) -> (x, y+1) -> (x, y), from wrapped differences.
int Winding(const DoubleField& f, int x, int y) {
  const double p[5] = {f[y][x], f[y][x + 1], f[y + 1][x + 1], f[y + 1][x], f[y][x]};
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += std::remainder(p[k + 1] - p[k], kTwoPi);
  return static_cast<int>(std::lround(sum / kTwoPi));
}

TEST(ResidueCharge, SumsTheNearestWholeCycles) {
  const struct {
    double d[4];
    int charge;
  } cases[] = {
      {{0.25, 0.25, -0.75, 0.25}, -1},  // the smallest field with a residue
      {{-0.25, -0.25, 0.75, -0.25}, 1},    {{0.1, -0.2, 0.05, 0.05}, 0},
      {{0.5, -0.5, 0.0, 0.0}, 1},   // halves go up: 1 + 0
      {{-0.5, -0.5, 0.5, 0.5}, 2},  // only four halves reach 2
      {{1.6, 1.6, -1.2, -1.0}, 2},  // 2 + 2 - 1 - 1: beyond -pi..pi
      {{1e300, 1e300, 0.0, 0.0}, 1000000},
  };
  for (const auto& c : cases) EXPECT_EQ(ResidueCharge(c.d), c.charge) << c.d[0];
}

TEST(ResidueMap, SmallestFieldGivesOneNegativeResidue) {
  // 0 and pi/2 in the top row, -pi/2 and pi in the bottom row.
  DoubleField f = FromRows({{0.0, kPi / 2}, {-kPi / 2, kPi}}, Kind2DPhaseMod2Pi);
  Counts c;
  const ResidueImage image = MapOf(f, fieldtest::ClearMask(2, 2), &c);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(fieldtest::PixelsOf(image), (fieldtest::Pixels{{1, 127}, {127, 127}}));
  EXPECT_EQ(c.positive, 0);
  EXPECT_EQ(c.negative, 1);
  EXPECT_EQ(c.border, 3);
}

// A vortex has one residue at the loop around its core; its charge is minus
// the turns the phase makes along the loop, so atan2(y - y0, x - x0), which
// turns once forwards along the loop on rows counted downwards, is negative
// and its mirror image positive.
TEST(ResidueMap, VortexHasOneResidueWhoseSignFollowsItsTurn) {
  const int w = 24, h = 16;
  for (int sense : {1, -1}) {
    DoubleField f =
        Wrapped([&](int x, int y) { return std::atan2(sense * (y - 7.5), x - 10.5); }, w, h);
    Counts c;
    const ResidueImage image = MapOf(f, fieldtest::ClearMask(w, h), &c);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(Winding(f, 10, 7), sense);
    const unsigned char expected = sense == 1 ? ResidueNegative : ResiduePositive;
    EXPECT_EQ(PixelsWith(image, expected), (Positions{{10, 7}})) << sense;
    EXPECT_EQ(c.positive + c.negative, 1);
    EXPECT_EQ(c.border, 2 * w + 2 * h - 4);
  }
}

TEST(ResidueMap, ConstantFieldHasOnlyItsFrame) {
  const int w = 9, h = 6;
  DoubleField f(1.0, w, h);
  f.SetKind(Kind2DPhaseMod2Pi);
  Counts c;
  const ResidueImage image = MapOf(f, fieldtest::ClearMask(w, h), &c);
  EXPECT_EQ(c.positive, 0);
  EXPECT_EQ(c.negative, 0);
  EXPECT_EQ(c.border, 2 * w + 2 * h - 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(image[y][x], (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 127 : 0);
}

// Random wrapped phase from numpy: the charge of every loop by numpy's own
// sum of wrapped differences, against the residue image.
TEST(ResidueMap, RandomFieldsMatchAnIndependentLoopSum) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "no numpy";
  for (int seed : {1, 2, 3}) {
    const int w = 31 + seed, h = 23 + 2 * seed;
    const std::string script =
        "import numpy as np\n"
        "r = np.random.RandomState(" +
        std::to_string(seed) +
        ")\n"
        "p = r.uniform(-np.pi, np.pi, size=(" +
        std::to_string(h) + ", " + std::to_string(w) +
        "))\n"
        "def wrap(d): return (d + np.pi) % (2 * np.pi) - np.pi\n"
        "loop = (wrap(p[:-1, 1:] - p[:-1, :-1]) + wrap(p[1:, 1:] - p[:-1, 1:])\n"
        "        + wrap(p[1:, :-1] - p[1:, 1:]) + wrap(p[:-1, :-1] - p[1:, :-1]))\n"
        "turns = np.rint(loop / (2 * np.pi)).astype(int)\n"
        "print(' '.join(repr(float(v)) for v in p.ravel()))\n"
        "print(' '.join(str(int(-t)) for t in turns.ravel()))\n";
    const std::string out = testfiles::RunPython(script);
    const std::size_t eol = out.find('\n');
    const std::vector<double> values = fieldtest::ParseNumbers(out.substr(0, eol));
    const std::vector<double> charges = fieldtest::ParseNumbers(out.substr(eol + 1));
    ASSERT_EQ(values.size(), static_cast<std::size_t>(w) * h);
    ASSERT_EQ(charges.size(), static_cast<std::size_t>(w - 1) * (h - 1));
    DoubleField f(w, h, false);
    std::memcpy(f[0], values.data(), values.size() * sizeof(double));
    f.SetKind(Kind2DPhaseMod2Pi);
    Counts c;
    const ResidueImage image = MapOf(f, fieldtest::ClearMask(w, h), &c);
    int positive = 0, negative = 0, wrong = 0;
    for (int y = 0; y + 1 < h; ++y) {
      for (int x = 0; x + 1 < w; ++x) {
        const int q = static_cast<int>(charges[static_cast<std::size_t>(y) * (w - 1) + x]);
        positive += q == 1;
        negative += q == -1;
        const unsigned char v = image[y][x];
        const int seen = v == ResiduePositive ? 1 : v == ResidueNegative ? -1 : 0;
        wrong += seen != q;
      }
    }
    EXPECT_GT(positive, 10) << seed;
    EXPECT_EQ(wrong, 0) << seed;
    EXPECT_EQ(c.positive, positive) << seed;
    EXPECT_EQ(c.negative, negative) << seed;
    int count10800p = 0, count10800n = 0, count10800b = 0;
    ASSERT_TRUE(
        f.CountResidues(fieldtest::ClearMask(w, h), 0.0, &count10800p, &count10800n, &count10800b));
    EXPECT_EQ(count10800p, positive);
    EXPECT_EQ(count10800n, negative);
  }
}

// The border as the edge filters make it: the mask image (255, masked 0)
// through "Vertical Edge (3x3)" and "Horizontal Edge (3x3)", results in
// 100..255 kept, with the non-finite values added.
ByteArray BorderByEdgeFilters(const DoubleField& phase, const ByteArray& mask) {
  ByteField image = fieldtest::Filled(phase.Width(), phase.Height(), 255);
  image.ApplyMask(mask, 0);
  ByteArray border = phase.MaskInvalidValues(true, true, true);
  for (const char* name : {"Vertical Edge (3x3)", "Horizontal Edge (3x3)"}) {
    int k = 0;
    while (std::strcmp(FilterKernelNames[k], name) != 0) ++k;
    const ByteField edges = image.ConvolutionFilter(*PredefinedFilterKernels()[k], 0, false, 1);
    EXPECT_TRUE(edges.IsOk());
    EXPECT_TRUE(border.Or(edges.ExtractMask(100, 255, true)));
  }
  return border;
}

TEST(ResidueBorderMask, EqualsTheEdgeFiltersAndTheStatedRule) {
  int seed = -21;
  for (int trial = 0; trial < 12; ++trial) {
    // The 3 x 3 edge filters need three rows and columns; the rule holds
    // for any size.
    const int w = 1 + trial * 3 % 17, h = 1 + trial * 5 % 13;
    const bool filterable = w >= 3 && h >= 3;
    DoubleField f(0.5, w, h);
    ByteArray mask = fieldtest::ClearMask(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double u = RandomUniformLong(&seed);
        if (u < 0.3) SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
        if (u > 0.9) f[y][x] = u > 0.95 ? InvalidValue : PositiveInfinity;
      }
    }
    const ByteArray border = ResidueBorderMask(f, mask);
    ASSERT_TRUE(border.IsOk());
    const ByteArray filtered = filterable ? BorderByEdgeFilters(f, mask) : border.Copy();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        auto masked = [&](int i, int j) { return fieldtest::MaskBit(mask, w, i, j); };
        const bool rule = (!masked(x, y) && (x == 0 || y == 0 || x == w - 1 || y == h - 1 ||
                                             masked(x - 1, y) || masked(x, y - 1))) ||
                          !std::isfinite(f[y][x]);
        EXPECT_EQ(fieldtest::MaskBit(border, w, x, y), rule) << trial << ": " << x << "," << y;
        EXPECT_EQ(fieldtest::MaskBit(filtered, w, x, y), rule) << trial << ": " << x << "," << y;
      }
    }
  }
}

TEST(ResidueMap, MaskedPixelIsNoResidueAndBordersItsNeighbours) {
  const int w = 24, h = 16;
  DoubleField f = Wrapped([](int x, int y) { return std::atan2(y - 7.5, x - 10.5); }, w, h);
  const ByteArray mask = MaskOf(w, h, {{10, 7}});
  Counts c;
  const ResidueImage image = MapOf(f, mask, &c);
  EXPECT_EQ(image[7][10], 0);
  EXPECT_EQ(c.positive + c.negative, 0);
  EXPECT_EQ(image[7][11], 127);
  EXPECT_EQ(image[8][10], 127);
  EXPECT_EQ(c.border, 2 * w + 2 * h - 4 + 2);
}

TEST(ResidueMap, InvalidCornerMakesBorderPixels) {
  DoubleField f =
      FromRows({{0.0, 0.0, 0.0}, {0.0, InvalidValue, 0.0}, {0.0, 0.0, 0.0}}, Kind2DPhaseMod2Pi);
  Counts c;
  const ResidueImage image = MapOf(f, fieldtest::ClearMask(3, 3), &c);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(fieldtest::PixelsOf(image),
            (fieldtest::Pixels{{127, 127, 127}, {127, 127, 127}, {127, 127, 127}}));
  EXPECT_EQ(c.border, 9);
}

// 3.1415926536, a hair above pi, is exactly half a turn in the cycles of the
// charge: around the loop 0, h, 0, h the four halves all round up, a charge
// of 2 that wrapped phase cannot have.
TEST(ResidueMap, ChargeBeyondOneIsReportedAndInvalidated) {
  const double h = 3.1415926536;
  DoubleField f = FromRows({{0.0, h}, {h, 0.0}}, Kind2DPhaseMod2Pi);
  Counts c;
  const ResidueImage image = MapOf(f, fieldtest::ClearMask(2, 2), &c);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image[0][0], ResidueError);
  EXPECT_FALSE(IsValidValue(f[0][0]));
  EXPECT_EQ(f[1][1], 0.0);
  EXPECT_EQ(c.positive + c.negative, 0);
  EXPECT_EQ(headless::ProtocolText(), "\n Error in pixel[0][0]: d = 2");
}

TEST(CountResidues, RectangleUsesItsOwnPixelsAndSubstitute) {
  const int w = 24, h = 16;
  DoubleField f = Wrapped([](int x, int y) { return std::atan2(y - 7.5, x - 10.5); }, w, h);
  const ByteArray clear = fieldtest::ClearMask(w, h);
  int p = -1, n = -1, b = -1;
  ASSERT_TRUE(f.CountResiduesInArea(14, 12, 8, 4, clear, 0.0, &p, &n, &b));
  EXPECT_EQ(p + n, 1);
  EXPECT_EQ(b, 2 * 7 + 2 * 9 - 4);
  ASSERT_TRUE(f.CountResiduesInArea(11, 0, 23, 15, clear, 0.0, &p, &n, &b));
  EXPECT_EQ(p + n, 0);
  // The mask bit of the vortex's loop inside the rectangle removes it.
  EXPECT_TRUE(f.CountResiduesInArea(8, 4, 14, 12, MaskOf(w, h, {{10, 7}}), 0.0, &p, &n, &b));
  EXPECT_EQ(p + n, 0);
  // An invalid value becomes the substitute; an invalid substitute makes its
  // loops border pixels.
  f[3][3] = InvalidValue;
  ASSERT_TRUE(f.CountResidues(clear, 0.0, &p, &n, &b));
  EXPECT_EQ(b, 2 * w + 2 * h - 4);
  ASSERT_TRUE(f.CountResidues(clear, InvalidValue, &p, &n, &b));
  EXPECT_EQ(b, 2 * w + 2 * h - 4 + 4);

  // Refusals leave the counts alone.
  p = n = b = -7;
  EXPECT_FALSE(f.CountResiduesInArea(0, 0, w, 3, clear, 0.0, &p, &n, &b));
  EXPECT_FALSE(f.CountResidues(fieldtest::ClearMask(w, h - 1), 0.0, &p, &n, &b));
  DoubleField general = f.Copy();
  general.SetKind(Kind2DGeneral);
  EXPECT_FALSE(general.CountResidues(clear, 0.0, &p, &n, &b));
  EXPECT_EQ(p, -7);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(b, -7);
}

TEST(ResidueMap, RefusesMasksThatDoNotFit) {
  DoubleField f(0.0, 5, 4);
  const ByteArray good = fieldtest::ClearMask(5, 4);
  const ByteArray shortMask = fieldtest::ClearMask(5, 3);
  EXPECT_TRUE(ResidueBorderMask(f, shortMask).IsEmpty());
  EXPECT_TRUE(ResidueMap(f, shortMask, good, 0, nullptr, nullptr, nullptr).IsEmpty());
  EXPECT_TRUE(ResidueMap(f, good, shortMask, 0, nullptr, nullptr, nullptr).IsEmpty());
  EXPECT_TRUE(ResidueBorderMask(DoubleField(), good).IsEmpty());
}

TEST(UnmaskNonZeroPixels, ClearsTheBitsUnderTheImage) {
  ByteArray mask = MaskOf(3, 2, {{0, 0}, {1, 0}, {2, 1}});
  const ByteField image = fieldtest::ImageFromRows({{0, 252, 0}, {1, 0, 127}});
  ASSERT_TRUE(UnmaskNonZeroPixels(mask, image));
  EXPECT_TRUE(fieldtest::MaskBit(mask, 3, 0, 0));
  EXPECT_FALSE(fieldtest::MaskBit(mask, 3, 1, 0));
  EXPECT_FALSE(fieldtest::MaskBit(mask, 3, 2, 1));
  ByteArray wrong = fieldtest::ClearMask(5, 2);
  EXPECT_FALSE(UnmaskNonZeroPixels(wrong, image));
}

}  // namespace
