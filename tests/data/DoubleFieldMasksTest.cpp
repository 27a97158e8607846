#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::FromRows;
using fieldtest::Grid;

namespace {

// A mask drawn as text, one string per row: 'x' for a set bit.
using Picture = std::vector<std::string>;

// Compares bit for bit, so that NaN equals NaN and -0.0 differs from 0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameValues(const DoubleField& f, const Grid& expected) {
  if (f.Height() != static_cast<int>(expected.size()) ||
      f.Width() != static_cast<int>(expected[0].size()))
    return ::testing::AssertionFailure() << "size " << f.Width() << " x " << f.Height();
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x)
      if (!SameBits(f[y][x], expected[y][x]) && !(IsNaN(f[y][x]) && IsNaN(expected[y][x])))
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << f[y][x] << ", expected " << expected[y][x];
  return ::testing::AssertionSuccess();
}

Picture ToPicture(const ByteArray& mask, int w, int h) {
  Picture p(h, std::string(w, '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x))) p[y][x] = 'x';
  return p;
}

ByteArray FromPicture(const Picture& p) {
  const int h = static_cast<int>(p.size());
  const int w = static_cast<int>(p[0].size());
  ByteArray mask(static_cast<int>(MaskLength(w, h)), true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p[y][x] == 'x') SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
  return mask;
}

const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;
const double kDenormal = 4.9e-324;
Grid Sample() {
  return {{0, 1, 2, 3, 4},  //
          {kNaN, kInf, -kInf, kDenormal, 2},
          {-3.5, -kPi, 0.5, kPi, 3.5}};
}

TEST(DoubleFieldMasks, IntervalInsideAndOutsideWithMarkersAndSwappedLimits) {
  const DoubleField f = FromRows(Sample());
  struct Case {
    const char* name;
    double low, high;
    bool inside;
    Picture expected;
  };
  const Case cases[] = {
      {"inside [1, 3]", 1, 3, true, {".xxx.", "....x", "....."}},
      {"limits swapped", 3, 1, true, {".xxx.", "....x", "....."}},
      {"outside [1, 3]", 1, 3, false, {"x...x", ".....", "xxxxx"}},  // pi > 3
      {"equal limits select equal values", 2, 2, true, {"..x..", "....x", "....."}},
      // Markers stand for the rectangle's (here the field's) extremes, either
      // marker in either place; invalid pixels never get a bit.
      {"MIN..MAX", MinMarker, MaxMarker, true, {"xxxxx", "....x", "xxxxx"}},
      {"MAX as low is the minimum", MaxMarker, 0.5, true, {"x....", ".....", "xxx.."}},
      {"MIN as high is the maximum", 3, MinMarker, true, {"...xx", ".....", "...xx"}},
      // An infinite limit is -/+DBL_MAX on general data.
      {"-inf..0", -kInf, 0, true, {"x....", ".....", "xx..."}},
      {"1..+inf outside", 1, kInf, false, {"x....", ".....", "xxx.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteArray mask = f.MaskInterval(c.low, c.high, c.inside);
    ASSERT_TRUE(mask.IsOk());
    EXPECT_EQ(mask.Length(), 2);  // (15 + 7) / 8 bytes
    EXPECT_EQ(ToPicture(mask, 5, 3), c.expected);
  }
}

TEST(DoubleFieldMasks, IntervalOverARectangleIsIndexedOverTheWholeField) {
  const DoubleField f = FromRows(Sample());
  // Corners in reverse order; the markers resolve over the rectangle only
  // (minimum 0.5, maximum 4 there).
  const ByteArray mask = f.MaskInterval(4, 2, 2, 0, MinMarker, MaxMarker, true);
  ASSERT_TRUE(mask.IsOk());
  EXPECT_EQ(ToPicture(mask, 5, 3), (Picture{"..xxx", "....x", "..xxx"}));
  const ByteArray upper = f.MaskInterval(2, 2, 4, 0, 1.0, MaxMarker, true);
  EXPECT_EQ(ToPicture(upper, 5, 3), (Picture{"..xxx", "....x", "...xx"}));
}

TEST(DoubleFieldMasks, IntervalOnModulo2PiDataClampsInfiniteLimitsToPi) {
  DoubleField f = FromRows(Sample());
  f.SetKind(0x1048);
  // Both limits infinite: every valid value in [-pi, pi], pi itself included.
  EXPECT_EQ(ToPicture(f.MaskInterval(-kInf, kInf, true), 5, 3),
            (Picture{"xxxx.", "....x", ".xxx."}));
  EXPECT_EQ(ToPicture(f.MaskInterval(-kInf, kInf, false), 5, 3),
            (Picture{"....x", ".....", "x...x"}));
}

TEST(DoubleFieldMasks, IntervalRefusals) {
  const DoubleField f = FromRows(Sample());
  // A marker over a rectangle of invalid values only has nothing to stand for.
  EXPECT_FALSE(f.MaskInterval(0, 1, 2, 1, MinMarker, 5, true).IsOk());
  EXPECT_FALSE(f.MaskInterval(0, 1, 2, 1, 0, MaxMarker, true).IsOk());
  EXPECT_FALSE(f.MaskInterval(kNaN, 1, true).IsOk());
  EXPECT_FALSE(f.MaskInterval(0, kNaN, false).IsOk());
  EXPECT_FALSE(f.MaskInterval(0, 0, 5, 2, 0, 1, true).IsOk());
  EXPECT_FALSE(f.MaskInterval(-1, 0, 4, 2, 0, 1, true).IsOk());
  EXPECT_FALSE(DoubleField().MaskInterval(0, 1, true).IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(DoubleFieldMasks, InvalidValuesBySign) {
  const DoubleField f = FromRows(Sample());
  struct Case {
    bool plus, minus, nan;
    Picture expected;
  };
  const Case cases[] = {
      {true, false, false, {".....", ".x...", "....."}},
      {false, true, false, {".....", "..x..", "....."}},
      {false, false, true, {".....", "x....", "....."}},
      // The denormal is invalid for statistics but is no infinity and no NaN.
      {true, true, true, {".....", "xxx..", "....."}},
      // No flag: a clear mask of full size, not a failure.
      {false, false, false, {".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    const ByteArray mask = f.MaskInvalidValues(c.plus, c.minus, c.nan);
    ASSERT_TRUE(mask.IsOk());
    EXPECT_EQ(mask.Length(), 2);
    EXPECT_EQ(ToPicture(mask, 5, 3), c.expected) << c.plus << c.minus << c.nan;
  }
  EXPECT_EQ(ToPicture(f.MaskInvalidValues(2, 2, 1, 0, true, true, true), 5, 3),
            (Picture{".....", ".xx..", "....."}));
  EXPECT_FALSE(f.MaskInvalidValues(0, 0, 0, 3, true, true, true).IsOk());
  EXPECT_FALSE(DoubleField().MaskInvalidValues(true, true, true).IsOk());
}

TEST(DoubleFieldMasks, SubstituteMaskedValues) {
  const Grid original = {{1, 2, 3}, {4, kNaN, 6}};
  const ByteArray mask = FromPicture({"x..", ".xx"});
  struct Case {
    const char* name;
    double value;
    Grid expected;
  };
  const Case cases[] = {
      {"a plain value", 9, {{9, 2, 3}, {4, 9, 9}}},
      {"NaN makes the pixels invalid", kNaN, {{kNaN, 2, 3}, {4, kNaN, kNaN}}},
      {"-infinity is written unchanged", -kInf, {{-kInf, 2, 3}, {4, -kInf, -kInf}}},
      {"MIN is the field's minimum", MinMarker, {{1, 2, 3}, {4, 1, 1}}},
      {"MAX is the field's maximum", MaxMarker, {{6, 2, 3}, {4, 6, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleField f = FromRows(original);
    ASSERT_TRUE(f.SubstituteMaskedValues(mask, c.value));
    EXPECT_TRUE(SameValues(f, c.expected));
  }
  DoubleField f = FromRows(original);
  ByteArray longer(4, false);
  for (int i = 0; i < 4; ++i) longer[i] = 0xFF;
  EXPECT_TRUE(f.SubstituteMaskedValues(longer, 0));  // a longer mask is fine
  EXPECT_TRUE(SameValues(f, {{0, 0, 0}, {0, 0, 0}}));
  DoubleField g = FromRows(original);
  EXPECT_FALSE(g.SubstituteMaskedValues(ByteArray(), 0));
  EXPECT_FALSE(DoubleField().SubstituteMaskedValues(mask, 0));
  EXPECT_TRUE(SameValues(g, original));
}

TEST(DoubleFieldMasks, InsertAreaCutsToTheDestination) {
  const DoubleField source = FromRows({{1, 2, 3}, {4, kNaN, 6}, {7, 8, 9}});
  const Grid zeros = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  struct Case {
    const char* name;
    int destX, destY, srcX, srcY, w, h;
    Grid expected;
  };
  const Case cases[] = {
      {"inside", 1, 0, 0, 1, 2, 2, {{0, 4, kNaN, 0}, {0, 7, 8, 0}, {0, 0, 0, 0}}},
      {"at the bottom right corner",
       2,
       1,
       0,
       0,
       3,
       3,
       {{0, 0, 0, 0}, {0, 0, 1, 2}, {0, 0, 4, kNaN}}},
      {"the last pixel", 3, 2, 2, 2, 1, 1, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleField f = FromRows(zeros);
    f.SetKind(0x848);
    f.SetFormat("%.2f");
    ASSERT_TRUE(f.InsertArea(source, c.destX, c.destY, c.srcX, c.srcY, c.w, c.h));
    EXPECT_TRUE(SameValues(f, c.expected));
    EXPECT_EQ(f.Kind(), 0x848u);
    EXPECT_STREQ(f.GetFormat(), "%.2f");
  }
  // Refusals copy nothing.
  DoubleField f = FromRows(zeros);
  EXPECT_FALSE(f.InsertArea(source, 0, 0, 1, 1, 3, 1));  // leaves the source
  EXPECT_FALSE(f.InsertArea(source, 0, 0, 0, 0, 0, 1));
  EXPECT_FALSE(f.InsertArea(source, 4, 0, 0, 0, 1, 1));  // destination no pixel
  EXPECT_FALSE(f.InsertArea(source, 0, -1, 0, 0, 1, 1));
  EXPECT_FALSE(f.InsertArea(DoubleField(), 0, 0, 0, 0, 1, 1));
  EXPECT_TRUE(SameValues(f, zeros));
}

TEST(DoubleFieldMasks, InsertAreaOfAFieldIntoItself) {
  // Overlapping source and destination read the values from before the copy.
  DoubleField f = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ASSERT_TRUE(f.InsertArea(f, 1, 1, 0, 0, 2, 2));
  EXPECT_TRUE(SameValues(f, {{1, 2, 3}, {4, 1, 2}, {7, 4, 5}}));
  ByteArray all(2, false);
  all[0] = all[1] = 0xFF;
  DoubleField g = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ASSERT_TRUE(g.InsertAreaMasked(g, 0, 1, 0, 0, 3, 2, all, 0));
  EXPECT_TRUE(SameValues(g, {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}));
}

TEST(DoubleFieldMasks, InsertAreaMaskedByMode) {
  // A 4 x 3 source; its mask is indexed over the source's own size.
  const DoubleField source = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  const ByteArray mask = FromPicture({"x..x", ".x.x", "xx.."});
  const Grid zeros = {{0, 0, 0}, {0, 0, 0}};
  // The rectangle (1, 1, 3, 2) of the source goes to (0, 0): source pixels
  // (1,1), (3,1) and (1,2) are masked, (2,1), (2,2) and (3,2) are not.
  struct Case {
    char mode;
    Grid expected;
  };
  const Case cases[] = {
      {0, {{6, 0, 8}, {10, 0, 0}}},   // the masked pixels
      {1, {{0, 7, 0}, {0, 11, 12}}},  // the unmasked pixels
      {2, zeros},                     // nothing, and still true
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    DoubleField f = FromRows(zeros);
    ASSERT_TRUE(f.InsertAreaMasked(source, 0, 0, 1, 1, 3, 2, mask, c.mode));
    EXPECT_TRUE(SameValues(f, c.expected));
  }
  DoubleField f = FromRows(zeros);
  const ByteArray shortMask(1, true);  // the source needs 2 bytes
  EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 1, 1, 3, 2, shortMask, 0));
  EXPECT_FALSE(f.InsertAreaMasked(source, 0, 0, 2, 1, 3, 2, mask, 0));
  EXPECT_TRUE(SameValues(f, zeros));
}

TEST(DoubleFieldMasks, SetRow) {
  DoubleField f = FromRows({{1, 2, 3}, {4, 5, 6}});
  DoubleArray longer(7.0, 5);
  ASSERT_TRUE(f.SetRow(longer, 1));
  EXPECT_TRUE(SameValues(f, {{1, 2, 3}, {7, 7, 7}}));
  DoubleArray shorter(8.0, 2);
  ASSERT_TRUE(f.SetRow(shorter, 0));
  EXPECT_TRUE(SameValues(f, {{8, 8, 3}, {7, 7, 7}}));
  EXPECT_FALSE(f.SetRow(shorter, 2));
  EXPECT_FALSE(f.SetRow(shorter, -1));
  EXPECT_FALSE(f.SetRow(DoubleArray(), 0));
  EXPECT_TRUE(SameValues(f, {{8, 8, 3}, {7, 7, 7}}));
}

TEST(DoubleFieldMasks, SubstituteInvalidValues) {
  const Grid original = {{kInf, 2, -kInf, kNaN},  //
                         {-5, kDenormal, 9, kInf}};
  // Markers: +inf becomes the maximum, -inf the minimum, NaN 0; the
  // denormal is left alone.
  DoubleField f = FromRows(original);
  ASSERT_TRUE(f.SubstituteInvalidValues(MaxMarker, MinMarker, 0));
  EXPECT_TRUE(SameValues(f, {{9, 2, -5, 0}, {-5, kDenormal, 9, 9}}));

  // A rectangle (corners reversed): the markers resolve over it only.
  DoubleField g = FromRows(original);
  ASSERT_TRUE(g.SubstituteInvalidValues(MaxMarker, MinMarker, MinMarker, 3, 0, 1, 1));
  EXPECT_TRUE(SameValues(g, {{kInf, 2, 2, 2}, {-5, kDenormal, 9, 9}}));

  // A rectangle without valid values: a marker is invalid, and the pixels
  // it was meant for stay invalid.
  DoubleField h = FromRows(original);
  ASSERT_TRUE(h.SubstituteInvalidValues(MaxMarker, 1, 2, 0, 0, 0, 0));
  EXPECT_TRUE(SameValues(h, {{kNaN, 2, -kInf, kNaN}, {-5, kDenormal, 9, kInf}}));
  ASSERT_TRUE(h.SubstituteInvalidValues(0, 1, 2, 2, 0, 3, 0));
  EXPECT_TRUE(SameValues(h, {{kNaN, 2, 1, 2}, {-5, kDenormal, 9, kInf}}));
  EXPECT_FALSE(h.SubstituteInvalidValues(0, 0, 0, 0, 0, 4, 1));
  EXPECT_FALSE(DoubleField().SubstituteInvalidValues(0, 0, 0));
}

TEST(DoubleFieldMasks, Format) {
  DoubleField f(1, 1, true);
  EXPECT_STREQ(f.GetFormat(), "%.6g");
  f.SetFormat("%10.3e");
  EXPECT_STREQ(f.GetFormat(), "%10.3e");
  f.SetFormat("");
  EXPECT_STREQ(f.GetFormat(), "%.6g");
}

}  // namespace
