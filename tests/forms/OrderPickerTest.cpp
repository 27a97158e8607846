// The fringe-order picker's column: the order of each swatch, the order a
// click picks (none outside 0 to 255, which a pixel cannot hold), and the
// swatches that have no palette entry.
#include <gtest/gtest.h>

#include "data/Palette.h"
#include "forms/OrderPicker.h"
#include "support/FieldBuilders.h"

namespace {

TEST(OrderPicker, AClickPicksTheOrderOfItsSwatch) {
  struct Case {
    int current;
    int y;
    int picked;
  };
  const Case cases[] = {
      {127, 0, 119},    {127, 24, 119},  {127, 25, 120},  {127, 200, 127},
      {127, 224, 127},  {127, 425, 136}, {127, 449, 136},
      // Beyond the column: its first or last swatch.
      {127, -3, 119},   {127, 460, 136},
      // The boundary orders: 0 and 255 are orders, -1 and 256 are none.
      {8, 0, 0},        {7, 0, -1},      {246, 449, 255}, {247, 449, -1},
      {0, 200, 0},      {255, 224, 255}, {255, 225, -1},  {3, 100, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PickedOrder(c.current, c.y), c.picked) << c.current << " at " << c.y;
}

TEST(OrderPicker, SwatchesShowThePaletteAndNothingBeyondIt) {
  const Palette palette = fieldtest::Distinct();
  unsigned char rgb[3] = {0, 0, 0};
  ASSERT_TRUE(SwatchColour(palette, 127, 8, rgb));
  EXPECT_EQ(rgb[0], palette.red[127]);
  EXPECT_EQ(rgb[1], palette.green[127]);
  EXPECT_EQ(rgb[2], palette.blue[127]);
  ASSERT_TRUE(SwatchColour(palette, 250, 13, rgb));
  EXPECT_EQ(rgb[2], palette.blue[255]);
  EXPECT_FALSE(SwatchColour(palette, 250, 14, rgb)) << "order 256";
  EXPECT_FALSE(SwatchColour(palette, 3, 0, rgb)) << "order -5";
  EXPECT_TRUE(SwatchColour(palette, 3, 5, rgb)) << "order 0";
  // A pixel without an order shows order 0 as the current one.
  EXPECT_EQ(PickerStartOrder(0), 127);
  EXPECT_EQ(PickerStartOrder(130), 130);
  EXPECT_EQ(SwatchOrder(127, 8), 127);
  EXPECT_EQ(kOrderPickerHeight, 450);
}

}  // namespace
