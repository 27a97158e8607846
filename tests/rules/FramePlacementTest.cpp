#include "rules/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

// Frames of 300 x 200 in an area of 400 x 290: the cascade goes down by 24
// until a frame would leave the area, then starts at the corner again.
TEST(FrameCascade, StepsDownAndRightAndStartsAgainAtTheEdge) {
  FrameCascade cascade;
  const FramePlace expected[] = {{0, 0}, {24, 24}, {48, 48}, {72, 72}, {0, 0}, {24, 24}};
  for (const FramePlace& place : expected) EXPECT_EQ(cascade.Next(300, 200, 400, 290), place);
  // A wider frame that no longer fits where the cascade stands.
  EXPECT_EQ(cascade.Next(380, 200, 400, 290), (FramePlace{0, 0}));
  cascade.Restart();
  EXPECT_EQ(cascade.Next(100, 100, 400, 290, 30), (FramePlace{0, 0}));
  EXPECT_EQ(cascade.Next(100, 100, 400, 290, 30), (FramePlace{30, 30}));
}

TEST(FrameCascade, AFrameLargerThanTheAreaOrNoAreaOpensAtTheCorner) {
  FrameCascade cascade;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cascade.Next(900, 100, 400, 290), (FramePlace{0, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cascade.Next(10, 10, 0, 0), (FramePlace{0, 0}));
  // A step below one pixel still moves on.
  cascade.Restart();
  EXPECT_EQ(cascade.Next(10, 10, 100, 100, 0), (FramePlace{0, 0}));
  EXPECT_EQ(cascade.Next(10, 10, 100, 100, 0), (FramePlace{1, 1}));
}

}  // namespace
