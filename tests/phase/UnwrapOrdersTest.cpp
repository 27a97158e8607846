#include <gtest/gtest.h>

#include <cmath>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "phase/PhaseFixtures.h"
#include "phase/Unwrap.h"

namespace {

using namespace phasefixtures;

TEST(StepFunction, OrderCodesGiveTurnsOrInvalidValues) {
  DoubleField wrapped = Sample([](int x, int) { return 0.25 * x - 1.0; }, 6, 1, 0x1048);
  wrapped.SetFormat("%.3f");
  ByteField orders(6, 1, false);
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
  EXPECT_FALSE(phase.UnwrapWithStepFunction(ByteField(6, 4, true)).IsOk());
  EXPECT_EQ(ApplyFringeOrders(nullptr, nullptr, 6, 4), nullptr);
}

}  // namespace
