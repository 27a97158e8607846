/*
 * Tests two conversions of a wrapped phase field: UnwrapWithStepFunction adds a whole number of
 * turns per pixel, taken from a byte field of fringe-order codes, and InterferogramFromMod2Pi
 * turns the phase back into grey-level fringes between two bounds. Both are also checked against
 * the arguments they refuse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "phase/PhaseFixtures.h"
#include "phase/Unwrap.h"
#include "support/FieldBuilders.h"

namespace {

using namespace phasefixtures;
using fieldtest::Row;

TEST(StepFunction, OrderCodesGiveTurnsOrInvalidValues) {
  DoubleField wrapped = Sample([](int x, int) { return 0.25 * x - 1.0; }, 6, 1, 0x1048);
  wrapped.SetFormat("%.3f");
  ByteField orders(6, 1, false);
  // Codes count turns relative to 127: code 1 gives -126 turns (-252 pi), 254 gives +127 turns,
  // 130 gives +3 turns (6 pi), while 0 and 255 yield an invalid value.
  const unsigned char codes[] = {127, 0, 255, 1, 254, 130};
  for (int x = 0; x < 6; ++x) orders[0][x] = codes[x];
  const DoubleField phase = wrapped.UnwrapWithStepFunction(orders);
  ASSERT_TRUE(phase.IsOk());
  EXPECT_EQ(phase.Kind(), 0x848u);
  EXPECT_STREQ(phase.Format().Get(), "%.3f");
  EXPECT_EQ(phase[0][0], wrapped[0][0]);  // order 0: the wrapped phase itself
  EXPECT_FALSE(IsValidValue(phase[0][1]));
  EXPECT_FALSE(IsValidValue(phase[0][2]));
  EXPECT_DOUBLE_EQ(phase[0][3], wrapped[0][3] - 252 * kPi);
  EXPECT_DOUBLE_EQ(phase[0][4], wrapped[0][4] + 254 * kPi);
  EXPECT_DOUBLE_EQ(phase[0][5], wrapped[0][5] + 6 * kPi);

  // An invalid phase stays invalid under any order.
  wrapped[0][0] = InvalidValue;
  EXPECT_FALSE(IsValidValue(wrapped.UnwrapWithStepFunction(orders)[0][0]));
}

TEST(StepFunction, RefusesAnotherKindOrSize) {
  const DoubleField wrapped = Wrapped(TiltedPlane(), 6, 4);
  EXPECT_FALSE(wrapped.UnwrapWithStepFunction(ByteField(6, 3, true)).IsOk());
  EXPECT_FALSE(wrapped.UnwrapWithStepFunction(ByteField(5, 4, true)).IsOk());
  EXPECT_FALSE(wrapped.UnwrapWithStepFunction(ByteField()).IsOk());
  const DoubleField phase = Sample(TiltedPlane(), 6, 4, 0x848);
  // A source already of kind 0x848 is refused, as is an order field of another size or an empty
  // one; the raw helper returns null for null rows.
  EXPECT_FALSE(phase.UnwrapWithStepFunction(ByteField(6, 4, true)).IsOk());
  EXPECT_EQ(ApplyFringeOrders(nullptr, nullptr, 6, 4), nullptr);
}

TEST(WrappedPhaseFringes, FollowTheSineOfPhasePlusOffset) {
  const DoubleField wrapped = Row({0.0, -kPi / 2, kPi / 2, kPi, InvalidValue}, 0x1048);
  const ByteField full = wrapped.InterferogramFromMod2Pi(0, 255, 0.0, 0.0);
  ASSERT_TRUE(full.IsOk());
  // Grey levels follow low + (high - low)(1 + sin(phase + offset))/2, so -pi/2 gives low and pi/2
  // gives high; pi lands back on 127, and the invalid phase gives 0.
  const int expected[] = {127, 0, 255, 127, 0};  // 127.5 truncated at phase 0
  for (int x = 0; x < 5; ++x) EXPECT_EQ(full[0][x], expected[x]) << x;

  // The offset is in degrees: 90 shifts each phase by pi/2.
  const ByteField shifted = wrapped.InterferogramFromMod2Pi(0, 255, 0.0, 90.0);
  EXPECT_EQ(shifted[0][3], 0);  // sin(pi + pi/2) = -1
  EXPECT_EQ(shifted[0][0], 255);

  const ByteField narrow = wrapped.InterferogramFromMod2Pi(100, 200, 0.0, 0.0);
  EXPECT_EQ(narrow[0][1], 100);
  EXPECT_EQ(narrow[0][2], 200);
}

TEST(WrappedPhaseFringes, Refusals) {
  // Refused: low above high, bounds outside 0..255, equal bounds, an invalid third argument, an
  // infinite offset, and a source of kind 0x848.
  const DoubleField wrapped = Row({0.0, 1.0}, 0x1048);
  struct Case {
    int low, high;
    double unused, offset;
  } cases[] = {{200, 100, 0, 0}, {0, 256, 0, 0}, {-1, 10, 0, 0},
               {50, 50, 0, 0},   {0, 255, InvalidValue, 0}, {0, 255, 0, PositiveInfinity}};
  for (const Case& c : cases)
    EXPECT_FALSE(wrapped.InterferogramFromMod2Pi(c.low, c.high, c.unused, c.offset).IsOk())
        << c.low << " " << c.high;
  EXPECT_FALSE(Row({0.0, 1.0}, 0x848).InterferogramFromMod2Pi(0, 255, 0, 0).IsOk());
}

}  // namespace
