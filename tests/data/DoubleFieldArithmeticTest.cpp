#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::Values;

namespace {

const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;
TEST(DoubleFieldArithmetic, AddConstantWrapsModulo2PiData) {
  struct Case {
    const char* name;
    double value, constant, expected;
  };
  const Case cases[] = {
      {"above pi", 3.0, 1.0, 3.0 + 1.0 - kTwoPi},
      {"below -pi", -2.5, -1.0, -3.5 + kTwoPi},
      {"exactly pi stays", 3.0, kPi - 3.0, 3.0 + (kPi - 3.0)},
      {"exactly -pi stays", -kPi, 0.0, -kPi},
      {"beyond one step", 3.0, 10.0, 13.0 - 2.0 * kTwoPi},  // exact: 13 and 4 pi are close
      {"within range", 0.5, 1.0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleField f = FromRows({{c.value}}, 0x1048);
    ASSERT_TRUE(f.AddConstant(c.constant));
    EXPECT_EQ(f[0][0], c.expected);
    EXPECT_EQ(f.Kind(), 0x1048u);
    DoubleField general = FromRows({{c.value}}, 0x848);  // plain phase: no reduction
    ASSERT_TRUE(general.AddConstant(c.constant));
    EXPECT_EQ(general[0][0], c.value + c.constant);
  }
  EXPECT_EQ(3.0 + (kPi - 3.0), kPi) << "the 'exactly pi' case must hit pi";
}

// A constant of any size brings modulo 2 pi data back into [-pi, pi]; where
// one step of 2 pi is enough the sum keeps the bits of that one step. The
// expected values of the larger steps are Python's
// math.remainder(v + math.remainder(c, 2 pi), 2 pi): the value plus the
// constant's exact remainder, rounded once, then reduced exactly.
TEST(DoubleFieldArithmetic, AddConstantKeepsModulo2PiDataInRangeForAnyConstant) {
  struct Case {
    double value, constant, expected;
  };
  const Case cases[] = {
      // One step is enough: the same bits as ever.
      {-3.0, 7.0, 4.0 - kTwoPi},
      {2.4, 7.0, 9.4 - kTwoPi},
      {0.0, -7.0, -7.0 + kTwoPi},
      {0.0, 3.0 * kPi, kPi},     // one step lands on pi, which stays
      {0.0, -3.0 * kPi, -kPi},   // and on -pi
      // Two steps (exact by hand: the sums and 4 pi are within a factor 2).
      {2.5, 7.0, 9.5 - 2.0 * kTwoPi},
      {3.0, 7.0, 10.0 - 2.0 * kTwoPi},
      {-3.0, -7.0, -10.0 + 2.0 * kTwoPi},
      // Many steps.
      {-3.0, 100.0, 2.7522203923062065},
      {0.0, 100.0, -0.5309649148733797},
      {3.0, 100.0, 2.4690350851266203},
      {-3.0, -100.0, -2.4690350851266203},
      {0.0, 5.0 * kPi, kPi},     // half way: to the even multiple, pi
      {0.0, -5.0 * kPi, -kPi},
      {1.0, 1e300, 0.2765732994729788},  // the value is not lost in the sum
      {1.0, -1e300, 1.7234267005270212},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " + " << c.constant);
    DoubleField f = FromRows({{c.value}}, 0x1048);
    ASSERT_TRUE(f.AddConstant(c.constant));
    EXPECT_EQ(f[0][0], c.expected);
    EXPECT_EQ(f.Kind(), 0x1048u);
  }

  // +7 and +100 over values across [-3, 3]: every sum in range, each a
  // multiple of 2 pi away from the plain sum, the one-step sums bit for bit.
  for (double constant : {7.0, 100.0, -100.0}) {
    Grid rows(1);
    for (int i = 0; i <= 60; ++i) rows[0].push_back(-3.0 + 0.1 * i);
    rows[0].push_back(kNaN);
    rows[0].push_back(kInf);
    rows[0].push_back(-kInf);
    DoubleField f = FromRows(rows, 0x1048);
    ASSERT_TRUE(f.AddConstant(constant));
    for (int i = 0; i <= 60; ++i) {
      const double s = rows[0][i] + constant;
      const double r = f[0][i];
      SCOPED_TRACE(testing::Message() << s << " -> " << r);
      EXPECT_GE(r, -kPi);
      EXPECT_LE(r, kPi);
      const double steps = (s - r) / kTwoPi;
      EXPECT_NEAR(steps, std::round(steps), 1e-12);
      const double oneStep = s > kPi ? s - kTwoPi : s + kTwoPi;
      if (oneStep >= -kPi && oneStep <= kPi) {
        EXPECT_EQ(r, oneStep);
      }
    }
    // Invalid values stay what they were.
    EXPECT_TRUE(std::isnan(f[0][61]));
    EXPECT_EQ(f[0][62], kInf);
    EXPECT_EQ(f[0][63], -kInf);
  }

  // A rectangle: only its values move, into range.
  DoubleField r = FromRows({{3, 3, 3}, {3, 3, 3}}, 0x1048);
  ASSERT_TRUE(r.AddConstant(100.0, 2, 1, 1, 0));
  const double w = 2.4690350851266203;
  EXPECT_EQ(Values(r), (Grid{{3, w, w}, {3, w, w}}));

  // Products are not reduced.
  DoubleField p = FromRows({{3.0}}, 0x1048);
  ASSERT_TRUE(p.MultiplyByConstant(10.0));
  EXPECT_EQ(p[0][0], 30.0);
}

// A constant whose size swamps the values in a plain sum: each value keeps
// its own phase, right to rounding. Reference: Python's
// math.remainder(v + math.remainder(c, 2 pi), 2 pi) for every value; the
// rows of 7 land in range after one step of 2 pi and agree with it bit for
// bit, and 3 * 2 pi leaves every value as it was.
TEST(DoubleFieldArithmetic, AddConstantKeepsEveryPhaseForAHugeConstant) {
  const std::vector<double> data = {3.0, -3.0, 0.5, 1.0, 0.0, -1.5};
  struct Case {
    const char* name;
    double constant;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"1e16", 1e16,
       {-0.6459428747652822, -0.362757567585696, 3.137242432414304, -2.6459428747652822,
        2.637242432414304, 1.137242432414304}},
      {"1e17", 1e17,
       {-2.043502211754891, -1.7603169045753049, 1.7396830954246951, 2.239683095424695,
        1.2396830954246951, -0.2603169045753049}},
      {"-1e17", -1e17,
       {1.7603169045753049, 2.043502211754891, -0.7396830954246951, -0.23968309542469513,
        -1.2396830954246951, -2.739683095424695}},
      {"1e300", 1e300,
       {2.276573299472979, 2.559758606652565, -0.22342670052702118, 0.2765732994729788,
        -0.7234267005270212, -2.223426700527021}},
      {"-1e300", -1e300,
       {-2.559758606652565, -2.276573299472979, 1.2234267005270212, 1.7234267005270212,
        0.7234267005270212, -0.7765732994729788}},
      {"-1e9", -1e9,
       {2.4226045375168965, 2.7057898446964828, -0.07739546248310347, 0.42260453751689653,
        -0.5773954624831035, -2.0773954624831035}},
      {"7", 7.0,
       {-2.5663706143591725, -2.2831853071795862, 1.2168146928204138, 1.7168146928204138,
        0.7168146928204138, -0.7831853071795862}},
      {"3 * 2 pi", 3.0 * kTwoPi, data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid rows = {data};
    rows[0].insert(rows[0].end(), {kNaN, kInf, -kInf});
    DoubleField f = FromRows(rows, 0x1048);
    ASSERT_TRUE(f.AddConstant(c.constant));
    for (std::size_t i = 0; i < data.size(); ++i)
      EXPECT_EQ(f[0][i], c.expected[i]) << data[i];
    // Invalid values stay what they were.
    EXPECT_TRUE(std::isnan(f[0][data.size()]));
    EXPECT_EQ(f[0][data.size() + 1], kInf);
    EXPECT_EQ(f[0][data.size() + 2], -kInf);
  }
}

TEST(DoubleFieldArithmetic, AddConstantOverARectangle) {
  DoubleField f = FromRows({{3, 3, 3}, {3, 3, 3}}, 0x1048);
  ASSERT_TRUE(f.AddConstant(1.0, 2, 1, 1, 0));  // corners reversed
  const double w = 4.0 - kTwoPi;
  EXPECT_EQ(Values(f), (Grid{{3, w, w}, {3, w, w}}));
  EXPECT_FALSE(f.AddConstant(1.0, 0, 0, 3, 1));
  EXPECT_FALSE(f.AddConstant(1.0, 0, -1, 0, 0));
  EXPECT_EQ(Values(f), (Grid{{3, w, w}, {3, w, w}}));
}

TEST(DoubleFieldArithmetic, ConstantsWithMarkersNaNAndInvalidValues) {
  // MAX doubles the rectangle's maximum and adds it to every other value.
  DoubleField f = FromRows({{1, 5, 100}, {2, kNaN, 100}});
  ASSERT_TRUE(f.AddConstant(MaxMarker, 0, 0, 1, 1));
  EXPECT_EQ(f[0][0], 6.0);
  EXPECT_EQ(f[0][1], 10.0);
  EXPECT_EQ(f[1][0], 7.0);
  EXPECT_TRUE(std::isnan(f[1][1]));  // invalid values take part and stay invalid
  EXPECT_EQ(f[0][2], 100.0);

  DoubleField g = FromRows({{2, -3}, {4, kInf}});
  ASSERT_TRUE(g.MultiplyByConstant(MinMarker));
  EXPECT_EQ(Values(g)[0], (std::vector<double>{-6, 9}));
  EXPECT_EQ(g[1][0], -12.0);
  EXPECT_EQ(g[1][1], -kInf);

  // NaN is refused and changes nothing; so is a marker over a rectangle
  // without valid values (it has nothing to stand for).
  DoubleField h = FromRows({{1, kInf}, {-kInf, 2}});
  EXPECT_FALSE(h.AddConstant(kNaN));
  EXPECT_FALSE(h.MultiplyByConstant(kNaN));
  EXPECT_FALSE(h.AddConstant(MaxMarker, 1, 0, 1, 0));
  EXPECT_FALSE(h.MultiplyByConstant(MinMarker, 0, 1, 0, 1));
  EXPECT_EQ(h[0][1], kInf);
  EXPECT_EQ(h[1][0], -kInf);
  EXPECT_FALSE(DoubleField().AddConstant(1.0));
  EXPECT_FALSE(DoubleField().MultiplyByConstant(1.0));
}

// A constant that is no valid value (an infinity, or a denormal) would turn
// the values into invalid ones: refused like NaN, over the whole field and
// over a rectangle, for general and modulo 2 pi data, and nothing changes.
TEST(DoubleFieldArithmetic, AnInvalidConstantIsRefusedAndChangesNothing) {
  const double denormal = 1e-310;
  ASSERT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
  for (const double constant : {kInf, -kInf, std::strtod("1e999", nullptr), denormal, -denormal}) {
    for (const std::uint32_t kind : {0x848u, 0x1048u}) {
      SCOPED_TRACE(testing::Message() << constant << ", kind " << std::hex << kind);
      const Grid before = {{1, -2, kInf}, {0, kNaN, 3}};
      DoubleField f = FromRows(before, kind);
      EXPECT_FALSE(f.AddConstant(constant));
      EXPECT_FALSE(f.MultiplyByConstant(constant));
      EXPECT_FALSE(f.AddConstant(constant, 0, 0, 1, 1));
      EXPECT_FALSE(f.MultiplyByConstant(constant, 2, 1, 1, 0));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          if (std::isnan(before[y][x]))
            EXPECT_TRUE(std::isnan(f[y][x]));
          else
            EXPECT_EQ(f[y][x], before[y][x]) << x << "," << y;
        }
    }
  }
}

TEST(DoubleFieldArithmetic, TwoFieldOperations) {
  const Grid a = {{6, -3, kInf}, {0, 0, 5}};
  const Grid b = {{2, 4, 1}, {0, 3, 0}};
  DoubleField sum = FromRows(a);
  ASSERT_TRUE(sum.Add(FromRows(b)));
  EXPECT_EQ(Values(sum)[0], (std::vector<double>{8, 1, kInf}));
  DoubleField product = FromRows(a);
  ASSERT_TRUE(product.Multiply(FromRows(b)));
  EXPECT_EQ(Values(product)[1], (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(product[0][2], kInf);

  // Division by zero: an infinity, or NaN for 0/0, and success.
  DoubleField quotient = FromRows(a);
  ASSERT_TRUE(quotient.Divide(FromRows(b)));
  EXPECT_EQ(quotient[0][0], 3.0);
  EXPECT_EQ(quotient[0][1], -0.75);
  EXPECT_TRUE(std::isnan(quotient[1][0]));
  EXPECT_EQ(quotient[1][1], 0.0);
  EXPECT_EQ(quotient[1][2], kInf);

  // Sizes must agree; kinds are not compared.
  DoubleField c = FromRows(a);
  EXPECT_FALSE(c.Add(FromRows({{1, 2, 3}})));
  EXPECT_FALSE(c.Subtract(FromRows({{1, 2}, {3, 4}})));
  EXPECT_FALSE(c.Divide(DoubleField()));
  EXPECT_TRUE(c.Add(FromRows(b, 0x2048)));
  EXPECT_EQ(c.Kind(), 0x48u);
}

TEST(DoubleFieldArithmetic, SubtractionOfModulo2PiFields) {
  struct Case {
    const char* name;
    std::uint32_t kindA, kindB;
    double expected;
  };
  const Case cases[] = {
      {"both modulo 2 pi", 0x1048, 0x1048, 6.0 - kTwoPi},
      {"modulo 2 pi minus phase", 0x1048, 0x848, 6.0},
      {"phase minus modulo 2 pi", 0x848, 0x1048, 6.0},
      {"general data", 0x48, 0x48, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleField a = FromRows({{3.0, -3.0, 1.0}}, c.kindA);
    ASSERT_TRUE(a.Subtract(FromRows({{-3.0, 3.0, 0.5}}, c.kindB)));
    EXPECT_EQ(a[0][0], c.expected);
    EXPECT_EQ(a[0][1], c.expected == 6.0 ? -6.0 : -6.0 + kTwoPi);
    EXPECT_EQ(a[0][2], 0.5);
    EXPECT_EQ(a.Kind(), c.kindA);
  }
}

TEST(DoubleFieldArithmetic, AddImage) {
  ByteField image(3, 1, true);
  image[0][0] = 0;
  image[0][1] = 128;
  image[0][2] = 255;  // unsigned: 255, not -1
  DoubleField f = FromRows({{0.5, -1, kNaN}});
  ASSERT_TRUE(f.AddImage(image));
  EXPECT_EQ(f[0][0], 0.5);
  EXPECT_EQ(f[0][1], 127.0);
  EXPECT_TRUE(std::isnan(f[0][2]));
  EXPECT_FALSE(f.AddImage(ByteField(2, 1, true)));
  EXPECT_FALSE(f.AddImage(ByteField()));
}

TEST(DoubleFieldArithmetic, DerivativeOfAParabola) {
  // v = x^2: the interior formula divides the central difference 2x by
  // 1 + 2/6, and the end formulas are exact for a parabola.
  DoubleField f = FromRows({{0, 1, 4, 9, 16}}, 0x1048);
  f.SetFormat("%.4f");
  const DoubleField d = f.DifferentiateX();
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d[0][0], 0.0);
  EXPECT_EQ(d[0][1], 2.0 / (1.0 + 1.0 / 3.0));
  EXPECT_EQ(d[0][1], 1.5);
  EXPECT_EQ(d[0][2], 3.0);
  EXPECT_EQ(d[0][3], 4.5);
  EXPECT_EQ(d[0][4], 8.0);
  EXPECT_EQ(d.Kind(), 0x48u);  // whatever the source's kind
  EXPECT_STREQ(d.GetFormat(), "%.4f");

  // The same column along y.
  DoubleField column = FromRows({{0}, {1}, {4}, {9}, {16}}, 0x848);
  const DoubleField dy = column.DifferentiateY();
  ASSERT_TRUE(dy.IsOk());
  EXPECT_EQ(Values(dy), (Grid{{0}, {1.5}, {3}, {4.5}, {8}}));
  EXPECT_EQ(dy.Kind(), 0x48u);
}

TEST(DoubleFieldArithmetic, DerivativesAgreeWithTheFormulaOnEveryRowAndColumn) {
  // A 4 x 3 field with no symmetry: each derivative is checked against the
  // formula evaluated independently in Python.
  const Grid v = {{1.0, -2.0, 0.5, 7.0}, {3.0, 3.5, -1.0, 2.0}, {0.0, 4.0, 9.0, -6.0}};
  const DoubleField f = FromRows(v);
  const DoubleField dx = f.DifferentiateX();
  const DoubleField dy = f.DifferentiateY();
  ASSERT_TRUE(dx.IsOk() && dy.IsOk());
  const std::string out = testfiles::RunPython(R"(
v = [[1.0, -2.0, 0.5, 7.0], [3.0, 3.5, -1.0, 2.0], [0.0, 4.0, 9.0, -6.0]]
def d(s):
    n = len(s)
    r = [0.5 * (4 * s[1] - s[2] - 3 * s[0])]
    for i in range(1, n - 1):
        r.append(0.5 * (s[i + 1] - s[i - 1]) / (1 + (s[i - 1] - 2 * s[i] + s[i + 1]) / 6))
    r.append(0.5 * (s[n - 3] - 4 * s[n - 2] + 3 * s[n - 1]))
    return r
dx = [d(row) for row in v]
cols = [d([v[y][x] for y in range(3)]) for x in range(4)]
for row in dx: print(' '.join(repr(x) for x in row))
for y in range(3): print(' '.join(repr(cols[x][y]) for x in range(4)))
)");
  std::istringstream in(out);
  for (const DoubleField* d : {&dx, &dy})
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        double expected;
        ASSERT_TRUE(in >> expected);
        EXPECT_DOUBLE_EQ((*d)[y][x], expected) << (d == &dx ? "dx" : "dy") << x << "," << y;
      }
}

TEST(DoubleFieldArithmetic, DerivativeEdgeCases) {
  // A curvature term of -1 divides by zero: an infinity, not a crash.
  DoubleField pole = FromRows({{0, 3, 0}});
  const DoubleField d = pole.DifferentiateX();
  ASSERT_TRUE(d.IsOk());
  EXPECT_TRUE(std::isnan(d[0][1]));  // 0 / 0
  DoubleField steep = FromRows({{0, 3.5, 1}});
  EXPECT_EQ(IsInfinite(steep.DifferentiateX()[0][1]), 1);  // 0.5 / 0
  // Invalid values propagate.
  DoubleField gap = FromRows({{0, kNaN, 2, 3, 4}});
  const DoubleField g = gap.DifferentiateX();
  EXPECT_TRUE(std::isnan(g[0][0]) && std::isnan(g[0][2]));
  EXPECT_EQ(g[0][3], 1.0);

  // Too narrow to differentiate, frequency data, empty: empty results.
  EXPECT_FALSE(FromRows({{1, 2}, {3, 4}, {5, 6}}).DifferentiateX().IsOk());
  EXPECT_TRUE(FromRows({{1, 2}, {3, 4}, {5, 6}}).DifferentiateY().IsOk());
  EXPECT_FALSE(FromRows({{1, 2, 3}, {4, 5, 6}}).DifferentiateY().IsOk());
  EXPECT_FALSE(FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0x2048).DifferentiateX().IsOk());
  EXPECT_FALSE(FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0x2048).DifferentiateY().IsOk());
  EXPECT_FALSE(DoubleField().DifferentiateX().IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());
}

}  // namespace
