// Entry point of the core's test binaries: the floating-point values are made
// once, as the program does at start-up, and every test starts with fresh
// headless services.
#include <gtest/gtest.h>

#include "data/Numbers.h"
#include "support/HeadlessServices.h"

namespace {
class ResetServices : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { headless::Reset(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InitFloatingPoint();
  testing::UnitTest::GetInstance()->listeners().Append(new ResetServices);
  return RUN_ALL_TESTS();
}
