/*
 * Maps swatch rows to fringe orders: swatch i shows order current - 8 + i, and any order outside 0
 * to 255 has no colour and picks nothing.
 */
#include "forms/OrderPicker.h"

#include <algorithm>

#include "data/Palette.h"

int PickerStartOrder(int stored) { return stored == 0 ? 127 : stored; }

int SwatchOrder(int current, int swatch) { return current - 8 + swatch; }

int PickedOrder(int current, int y) {
  // With current 127, y = 212 falls in swatch 8 (212 / 25), which is order 127.
  const int swatch = std::clamp(y, 0, kOrderPickerHeight - 1) / kOrderSwatchHeight;
  const int order = SwatchOrder(current, swatch);
  return order >= 0 && order <= 255 ? order : -1;
}

bool SwatchColour(const Palette& palette, int current, int swatch, unsigned char rgb[3]) {
  const int order = SwatchOrder(current, swatch);
  if (order < 0 || order > 255) return false;
  rgb[0] = palette.red[order];
  rgb[1] = palette.green[order];
  rgb[2] = palette.blue[order];
  return true;
}
