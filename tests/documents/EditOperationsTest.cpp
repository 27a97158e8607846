// The operations that the data window's Edit commands share with the file
// pool's batches, against answers worked out by hand: the constants of the
// shifts to zero, the neighbourhood substitution in an area, the sizes as
// entered, and the messages of a fitted tilt that found no plane.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "data/Numbers.h"
#include "forms/Data2DDialogs.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "documents/EditOperations.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EditOperations, ShiftsBringTheExtremesOrTheMiddleOfTheRangeToZero) {
  // 0, 1 and 8 (and an invalid value, skipped): the middle of the range is
  // 4, not the mean 3.
  const DoubleField field = fieldtest::FromRows({{0, 1}, {8, kNaN}});
  EXPECT_EQ(ZeroShiftConstant(field, ZeroShift::Minimum), 0.0);
  EXPECT_EQ(ZeroShiftConstant(field, ZeroShift::Maximum), -8.0);
  EXPECT_EQ(ZeroShiftConstant(field, ZeroShift::Average), -4.0);
  // No valid value: no valid constant, which the addition refuses.
  DoubleField empty = fieldtest::FromRows({{kNaN, kNaN}});
  for (ZeroShift shift : {ZeroShift::Minimum, ZeroShift::Maximum, ZeroShift::Average}) {
    const double c = ZeroShiftConstant(empty, shift);
    EXPECT_FALSE(IsValidValue(c));
    EXPECT_FALSE(empty.AddConstant(c));
  }
}

TEST(EditOperations, TheNeighbourhoodFillsOnlyTheHolesInsideTheArea) {
  headless::Reset();
  // z = x + 10 y on 5 x 5 with holes at (2, 2) and (4, 4); the area
  // (1, 1)-(3, 3) takes the first only, whose eight neighbours average to
  // the plane's value there.
  fieldtest::Grid v(5, std::vector<double>(5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) v[y][x] = x + 10.0 * y;
  v[2][2] = kNaN;
  v[4][4] = kNaN;
  const DoubleField field = fieldtest::FromRows(v);
  InvalidSubstitution s;
  s.mode = SubstituteByMean;
  s.minimum = 5;
  const DoubleField filled = NeighbourhoodSubstitution(field, s, 3, 3, 1, 1);
  ASSERT_TRUE(filled.IsOk());
  EXPECT_NEAR(filled[2][2], 22.0, 1e-12);
  EXPECT_TRUE(std::isnan(filled[4][4]));
  EXPECT_EQ(filled[0][0], 0.0);
  EXPECT_TRUE(std::isnan(field[2][2])) << "the source stays";

  // The fixed values are no neighbourhood; a neighbourhood wider than the
  // field fails with its line in the protocol.
  s.mode = SubstituteByFixedValues;
  EXPECT_TRUE(NeighbourhoodSubstitution(field, s, 0, 0, 4, 4).IsEmpty());
  s.mode = SubstituteByMean;
  s.width = 31;
  EXPECT_TRUE(NeighbourhoodSubstitution(field, s, 0, 0, 4, 4).IsEmpty());
  EXPECT_NE(headless::ProtocolText().find("\n Mean Field Creation error"), std::string::npos);
}

// The windows and the batch pass corners inside the field; on its own the
// substitution refuses any other corner, absurd ones included, with its
// reason in the protocol, and forms no size from them.
TEST(EditOperations, TheNeighbourhoodRefusesCornersOutsideTheField) {
  const DoubleField field = fieldtest::FromRows({{1, 2, 3}, {4, kNaN, 6}, {7, 8, 30}});
  const struct {
    int x0, y0, x1, y1;
  } corners[] = {
      {INT_MIN, 0, INT_MAX, 2}, {0, INT_MIN, 2, INT_MAX}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {INT_MIN, INT_MIN, 0, 0}, {-1, 0, 2, 2},           {0, 0, 3, 2},
      {0, 0, 2, 3},             {2, 2, 0, -1},
  };
  for (int mode : {SubstituteByMean, SubstituteByMedian}) {
    for (const auto& c : corners) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ": (" << c.x0 << ", " << c.y0
                                      << ")-(" << c.x1 << ", " << c.y1 << ")");
      headless::Reset();
      InvalidSubstitution s;
      s.mode = mode;
      EXPECT_TRUE(NeighbourhoodSubstitution(field, s, c.x0, c.y0, c.x1, c.y1).IsEmpty());
      EXPECT_NE(headless::ProtocolText().find("\n Input Check Error"), std::string::npos);
    }
    // The whole field, corners in any order, is filled: the hole takes the
    // mean (median) of its eight neighbours 1, 2, 3, 4, 6, 7, 8, 30.
    headless::Reset();
    InvalidSubstitution s;
    s.mode = mode;
    const DoubleField filled = NeighbourhoodSubstitution(field, s, 2, 2, 0, 0);
    ASSERT_TRUE(filled.IsOk());
    EXPECT_EQ(filled[1][1], mode == SubstituteByMean ? 61.0 / 8 : 5.0);
    EXPECT_EQ(headless::ProtocolText(), "");
  }
}

TEST(EditOperations, SizesAreTruncatedAndAbsurdOnesRefused) {
  const struct {
    double entry;
    int size;
  } cases[] = {{4.9, 4}, {1.0, 1}, {-0.5, 0}, {-3.0, 0}, {1e12, 0}, {MaxMarker, 0}, {kNaN, 0}};
  for (const auto& c : cases) EXPECT_EQ(SizeOfEntry(c.entry), c.size) << c.entry;
  // A refused size leaves no picture.
  const ByteField image = fieldtest::ImageFromRows({{1, 2}, {3, 4}});
  Scaling bySize;
  bySize.method = 1;
  bySize.horizontal = MaxMarker;
  bySize.vertical = 2.0;
  EXPECT_TRUE(Rescaled(image, bySize, false).IsEmpty());
  bySize.horizontal = 3.7;
  const ByteField wider = Rescaled(image, bySize, false);
  EXPECT_EQ(fieldtest::PixelsOf(wider), (fieldtest::Pixels{{1, 1, 2}, {3, 3, 4}}));
}

TEST(EditOperations, AFittedTiltWithoutAPlaneSaysWhy) {
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {DoubleField::TiltFitTooFewMasked, "Less than three pixels masked."},
      {DoubleField::TiltFitTooFewValid, "Less than three valid pixels masked."},
      {DoubleField::TiltFitCollinear, "The three masked pixels are on a line."},
      {DoubleField::TiltFitNoPlane,
       "Invalid pixel selection - plane parameters could not be calculated."},
      {DoubleField::TiltFitUnusableInput, "Unspecified error occured."},
      {DoubleField::TiltFitNoMemory, "Unspecified error occured."},
  };
  for (const auto& c : cases) EXPECT_STREQ(FittedTiltError(c.status), c.text) << c.status;
}

}  // namespace
