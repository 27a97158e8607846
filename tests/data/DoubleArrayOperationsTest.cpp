// Operations on 1D data: copies and ranges, stretching, statistics that skip
// invalid values, value edits with the MIN/MAX markers, the derivative,
// display levels, shifted profiles combined, the rotation into a field and
// the text form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

namespace {

using fieldtest::Bits;
using fieldtest::S;
using fieldtest::Values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

DoubleArray Array(const std::vector<double>& v, std::uint32_t kind = Kind1DProjection) {
  DoubleArray a = fieldtest::FromValues(v, kind);
  a.SetFormat("%.3e");
  return a;
}

// Equal value by value, NaNs by their bits.
void ExpectValues(const DoubleArray& a, const std::vector<double>& expected) {
  ASSERT_EQ(a.Length(), static_cast<int>(expected.size()));
  for (int i = 0; i < a.Length(); ++i) {
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(a[i])) << i;
    else
      EXPECT_EQ(a[i], expected[i]) << i;
  }
}

TEST(DoubleArrayOperations, CopiesAndRanges) {
  DoubleArray a = Array({1, 2, 3, 4, 5});
  const DoubleArray copy = a.Copy();
  ExpectValues(copy, {1, 2, 3, 4, 5});
  EXPECT_EQ(copy.Kind(), static_cast<std::uint32_t>(Kind1DProjection));
  EXPECT_STREQ(copy.GetFormat(), "%.3e");
  EXPECT_FALSE(DoubleArray().Copy().IsOk());

  ExpectValues(a.Clip(3, 3), {4});
  ExpectValues(a.Clip(1, 3), {2, 3, 4});
  EXPECT_FALSE(a.Clip(3, 5).IsOk());
  EXPECT_FALSE(a.Clip(3, 2).IsOk());
  EXPECT_FALSE(a.Clip(-1, 2).IsOk());

  // Shifted right by two into positions -2..5, the rest invalid.
  const DoubleArray extended = a.ExtendToRange(-2, 5);
  ExpectValues(extended, {kNaN, kNaN, 1, 2, 3, 4, 5, kNaN});
  EXPECT_EQ(Bits(extended[0]), Bits(InvalidValuePositive));
  ExpectValues(a.ExtendToRange(-1, 1), {kNaN, 1, 2});
  EXPECT_FALSE(a.ExtendToRange(1, 4).IsOk());
  EXPECT_FALSE(a.ExtendToRange(0, -1).IsOk());

  DoubleArray target = Array({0, 0, 0, 0});
  EXPECT_TRUE(target.CopyRange(2, a, 1, 3));  // cut to the two places left
  ExpectValues(target, {0, 0, 2, 3});
  EXPECT_TRUE(a.CopyRange(0, a, 2, 3));  // overlapping, within one array
  ExpectValues(a, {3, 4, 5, 4, 5});
  const struct {
    const char* what;
    int dest, start, count;
  } refusals[] = {{"destination beyond", 4, 0, 1},
                  {"negative destination", -1, 0, 1},
                  {"source range beyond", 0, 3, 3},
                  {"negative start", 0, -1, 1},
                  {"negative count", 0, 0, -1}};
  for (const auto& c : refusals) {
    EXPECT_FALSE(target.CopyRange(c.dest, a, c.start, c.count)) << c.what;
    ExpectValues(target, {0, 0, 2, 3});
  }

  DoubleArray moved = a.ToResult(false);
  EXPECT_TRUE(moved.IsOk());
  EXPECT_FALSE(a.IsOk());
  const DoubleArray second = moved.ToResult(true);
  EXPECT_TRUE(moved.IsOk());
  ExpectValues(second, {3, 4, 5, 4, 5});

  DoubleArray plain(3, true);
  EXPECT_STREQ(plain.GetFormat(), "%.6g");
}

TEST(DoubleArrayOperations, StretchByFactor) {
  DoubleArray a = Array({1, 2});
  EXPECT_TRUE(a.StretchByFactor(2));
  ExpectValues(a, {1, 1, 2, 2});
  EXPECT_EQ(a.Kind(), static_cast<std::uint32_t>(Kind1DProjection));

  DoubleArray seven = Array({1, 2, 3, 4, 5, 6, 7});
  EXPECT_TRUE(seven.StretchByFactor(-3));
  ExpectValues(seven, {2, 5});  // the means of 0..2 and 3..5; value 6 dropped

  DoubleArray b = Array({1, 2, 3, 4, 5, 6, 7});
  EXPECT_FALSE(b.StretchByFactor(-8));
  EXPECT_FALSE(b.StretchByFactor(0));
  EXPECT_FALSE(b.StretchByFactor(INT_MIN));
  ExpectValues(b, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_NE(headless::ProtocolText().find("Invalid Dimension Encountered for 1D Data (length = 0)"),
            std::string::npos);

  // n * factor beyond the 1D limit (and beyond int): refused before any
  // allocation.
  headless::ClearProtocol();
  DoubleArray big(1000, true);
  EXPECT_FALSE(big.StretchByFactor(2000000));
  EXPECT_FALSE(big.StretchByFactor(INT_MAX));
  EXPECT_EQ(big.Length(), 1000);
  EXPECT_NE(headless::ProtocolText().find("(length = 2000000000)"), std::string::npos);

  // One invalid value makes its mean invalid.
  DoubleArray c = Array({1, kNaN, 3, 4});
  EXPECT_TRUE(c.StretchByFactor(-2));
  ExpectValues(c, {kNaN, 3.5});
}

TEST(DoubleArrayOperations, StretchingBackGivesTheSamplesBackBitForBit) {
  // Summing k copies of a value and dividing by k is off by one unit in the
  // last place for about half of all values when k is not a power of two
  // (0.1 three times sums to 0.30000000000000004); a zoom in and out of a
  // graph must not change the data.
  std::vector<double> values;
  for (int i = 0; i < 200; ++i) values.push_back(0.1 * i - 7.3 + 1e-3 * i * i);
  values.push_back(kInf);
  values.push_back(-kInf);
  for (int k = 2; k <= 20; ++k) {
    SCOPED_TRACE(k);
    DoubleArray a = Array(values);
    ASSERT_TRUE(a.StretchByFactor(k));
    ASSERT_TRUE(a.StretchByFactor(-k));
    ASSERT_EQ(a.Length(), static_cast<int>(values.size()));
    for (int i = 0; i < a.Length(); ++i)
      ASSERT_EQ(Bits(a[i]), Bits(values[static_cast<std::size_t>(i)])) << i;
  }
}

TEST(DoubleArrayOperations, StatisticsSkipInvalidValues) {
  const DoubleArray a = Array({kNaN, 3, -kInf, 2});
  EXPECT_EQ(a.GetMinimum(), 2.0);
  EXPECT_EQ(a.GetMaximum(), 3.0);
  EXPECT_EQ(a.GetSum(), 5.0);
  const DoubleArray none = Array({kNaN});
  EXPECT_EQ(Bits(none.GetMinimum()), Bits(InvalidValue));
  EXPECT_EQ(Bits(none.GetMaximum()), Bits(InvalidValue));
  EXPECT_EQ(Bits(none.GetSum()), Bits(InvalidValue));
  EXPECT_EQ(Bits(DoubleArray().GetSum()), Bits(InvalidValuePositive));
  EXPECT_EQ(Bits(DoubleArray().GetMinimum()), Bits(InvalidValue));

  // Invalid values enter the scalar product.
  EXPECT_EQ(Array({1, 2, 3}).ScalarProduct(Array({4, 5, 6})), 32.0);
  EXPECT_TRUE(std::isnan(Array({1, kNaN}).ScalarProduct(Array({1, 1}))));
  EXPECT_EQ(Bits(Array({1, 2}).ScalarProduct(Array({1, 2, 3}))), Bits(InvalidValuePositive));
  // Summed wider than double: 1e16 + 1 - 1e16 keeps the 1.
  EXPECT_EQ(Array({1e16, 1, -1e16}).ScalarProduct(Array({1, 1, 1})), 1.0);
}

TEST(DoubleArrayOperations, ValueEditsAndMarkers) {
  DoubleArray a = Array({1, 5, kNaN});
  EXPECT_TRUE(a.AddConstant(MinMarker));
  ExpectValues(a, {2, 6, kNaN});
  EXPECT_FALSE(a.AddConstant(kNaN));
  EXPECT_FALSE(a.MultiplyByConstant(kInf));
  ExpectValues(a, {2, 6, kNaN});
  EXPECT_TRUE(a.MultiplyByConstant(MaxMarker));
  ExpectValues(a, {12, 36, kNaN});
  DoubleArray invalidOnly = Array({kNaN, kInf});
  EXPECT_FALSE(invalidOnly.AddConstant(MaxMarker));  // no maximum to stand for

  DoubleArray b = Array({kInf, 4, -kInf, kNaN, 1});
  EXPECT_TRUE(b.SubstituteInvalidValues(0, MaxMarker, MinMarker));
  ExpectValues(b, {0, 4, 4, 1, 1});

  DoubleArray c = Array({3, 9, kNaN});
  EXPECT_TRUE(c.SetAll(MaxMarker));
  ExpectValues(c, {9, 9, 9});
  EXPECT_TRUE(c.SetAll(kNaN));
  ExpectValues(c, {kNaN, kNaN, kNaN});

  DoubleArray d = Array({1, -4});
  EXPECT_TRUE(d.Apply(std::fabs));
  ExpectValues(d, {1, 4});
  EXPECT_TRUE(d.Add(Array({1, 1})));
  ExpectValues(d, {2, 5});
  EXPECT_TRUE(d.Subtract(Array({3, kNaN})));
  ExpectValues(d, {-1, kNaN});
  EXPECT_FALSE(d.Add(Array({1, 1, 1})));
  DoubleArray empty;
  EXPECT_FALSE(empty.SetAll(1.0));
  EXPECT_FALSE(empty.Subtract(d));
}

TEST(DoubleArrayOperations, Derivative) {
  const DoubleArray d = Array({0, 1, 4}).Differentiate();
  // The middle value is 2 divided by 1 + 2 / 6.
  ExpectValues(d, {0, 1.5, 4});
  EXPECT_EQ(d.Kind(), static_cast<std::uint32_t>(Kind1DGeneral));
  EXPECT_STREQ(d.GetFormat(), "%.3e");
  // A straight line has the derivative of its slope everywhere.
  ExpectValues(Array({1, 3, 5, 7, 9}).Differentiate(), {2, 2, 2, 2, 2});
  EXPECT_FALSE(Array({1, 2}).Differentiate().IsOk());
}

TEST(DoubleArrayOperations, ScaleToLevels) {
  const DoubleArray a = Array({5, 10, -1, kNaN, kInf, -kInf, 9.99});
  const IntArray levels = a.ScaleToLevels(255, 0, 10);
  ASSERT_TRUE(levels.IsOk());
  const int expected[] = {128, 255, 0, 255, 255, 0, 255};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(levels[i], expected[i]) << i;
  const IntArray flat = a.ScaleToLevels(255, 3, 3);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(flat[i], 128);
  // Markers, invalid and reversed limits all mean the data's range -1..10.
  for (const auto& limits :
       {std::pair<double, double>{MinMarker, MaxMarker}, std::pair<double, double>{kNaN, kInf},
        std::pair<double, double>{20, -5}}) {
    const IntArray r = a.ScaleToLevels(10, limits.first, limits.second);
    EXPECT_EQ(r[0], 6);  // (5 + 1) * 11 / 11
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[1], 10);
  }
  // Only invalid values: only the infinities tell a side.
  const IntArray invalid = Array({kNaN, -kInf, kInf}).ScaleToLevels(7, 0, 1);
  EXPECT_EQ(invalid[0], 7);
  EXPECT_EQ(invalid[1], 0);
  EXPECT_EQ(invalid[2], 7);
  EXPECT_FALSE(a.ScaleToLevels(0, 0, 1).IsOk());
  EXPECT_FALSE(DoubleArray().ScaleToLevels(5, 0, 1).IsOk());
}

TEST(DoubleArrayOperations, AverageShiftedProfiles) {
  txVector<DoubleArray> profiles(2);
  profiles.data[0] = Array({1, 2});
  profiles.data[1] = Array({10, kNaN, 30});
  txVector<int> offsets(2);
  offsets.data[0] = 0;
  offsets.data[1] = 1;
  // Position 1 averages 2 and 10; position 2 holds only the second
  // profile's invalid value.
  const DoubleArray mean = DoubleArray::AverageShifted(profiles, offsets);
  ExpectValues(mean, {1, 6, kNaN, 30});
  EXPECT_EQ(mean.Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  // A gap that no profile covers stays invalid.
  offsets.data[1] = 3;
  ExpectValues(DoubleArray::AverageShifted(profiles, offsets), {1, 2, kNaN, 10, kNaN, 30});

  offsets.data[1] = -1;
  EXPECT_FALSE(DoubleArray::AverageShifted(profiles, offsets).IsOk());
  txVector<int> tooFew(1);
  EXPECT_FALSE(DoubleArray::AverageShifted(profiles, tooFew).IsOk());
  EXPECT_FALSE(DoubleArray::AverageShifted(txVector<DoubleArray>(), tooFew).IsOk());
  offsets.data[1] = 0;
  profiles.data[1] = DoubleArray();
  EXPECT_FALSE(DoubleArray::AverageShifted(profiles, offsets).IsOk());
}

TEST(DoubleArrayOperations, RotateToField) {
  const DoubleArray a = Array({7, 8, 1, 2, 3, 9});
  const DoubleField one = a.RotateToField(0, 0);
  ASSERT_TRUE(one.IsOk());
  EXPECT_EQ(one.Width(), 1);
  EXPECT_EQ(one[0][0], 7.0);
  // Value 4 (3) at the centre, value 3 (2) on the first ring, value 2 (1) on
  // the outer ring; the corners outside radius 2 stay 0.
  const DoubleField f = a.RotateToField(2, 4);
  ASSERT_TRUE(f.IsOk());
  EXPECT_EQ(f.Kind(), static_cast<std::uint32_t>(Kind2DGeneral));
  const fieldtest::Grid expected = {
      {0, 1, 1, 1, 0}, {1, 2, 2, 2, 1}, {1, 2, 3, 2, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0}};
  EXPECT_EQ(fieldtest::Values(f), expected);
  EXPECT_FALSE(a.RotateToField(4, 2).IsOk());
  EXPECT_FALSE(a.RotateToField(2, 6).IsOk());
  // A larger disc: every pixel within radius D - 1 of the centre is set by
  // one of the rings (the copies one step outwards close the gaps).
  DoubleArray ramp(41, false);
  for (int i = 0; i < 41; ++i) ramp[i] = 100.0 - i;
  const DoubleField disc = ramp.RotateToField(0, 40);
  ASSERT_TRUE(disc.IsOk());
  for (int y = 0; y <= 80; ++y)
    for (int x = 0; x <= 80; ++x) {
      const double r = std::hypot(x - 40.0, y - 40.0);
      if (r > 41.5) {
        EXPECT_EQ(disc[y][x], 0.0) << x << ", " << y;
      } else if (r <= 39.0) {
        // Set, to the value of a ring of nearly its own radius.
        EXPECT_NEAR(disc[y][x], 60.0 + r, 1.5) << x << ", " << y;
      }
    }
}

TEST(DoubleArrayOperations, TextForm) {
  const DoubleArray a = Array({1, 2.5, -1e-20});
  EXPECT_EQ(S(a.FormatAsText("%.8g")), "1\r\n2.5\r\n-1e-20\r\n");
  EXPECT_EQ(S(a.FormatAsText("v=%.1f;")), "v=1.0;\r\nv=2.5;\r\nv=-0.0;\r\n");
  // Lines of any length: a literal text longer than any fixed slot.
  const std::string longText(300, 'x');
  const std::string text = S(a.FormatAsText((longText + "%.2f").c_str()));
  EXPECT_EQ(text, longText + "1.00\r\n" + longText + "2.50\r\n" + longText + "-0.00\r\n");
  // A format that is not one safe double conversion prints with "%.6g".
  for (const char* unsafe : {"%s", "%n%g", "%g %g", "%d", "", "%.200f"})
    EXPECT_EQ(S(a.FormatAsText(unsafe)), "1\r\n2.5\r\n-1e-20\r\n") << unsafe;
  EXPECT_EQ(S(a.FormatAsText(nullptr)), "1\r\n2.5\r\n-1e-20\r\n");
  EXPECT_EQ(S(DoubleArray().FormatAsText("%g")), "");
  // 301 digits, the point, 99 decimals and the line end.
  EXPECT_EQ(S(Array({1e300}).FormatAsText("%99.99f")).size(), 301u + 1u + 99u + 2u);
}

}  // namespace
