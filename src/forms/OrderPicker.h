// The fringe-order picker without its display: a column of 18 colour
// swatches, 25 pixels high each, for the orders from the current order - 8
// (top) to the current order + 9 (bottom), each in the palette's colour of
// its order; a click picks the order of its swatch.
#pragma once

class Palette;

constexpr int kOrderSwatches = 18;
constexpr int kOrderSwatchHeight = 25;
constexpr int kOrderPickerWidth = 120;
constexpr int kOrderPickerHeight = kOrderSwatches * kOrderSwatchHeight;
// Where the pointer is put when the picker opens: the middle of the
// current order's swatch.
constexpr int kOrderPickerPointerX = 50;
constexpr int kOrderPickerPointerY = 212;

// The order shown as current for a pixel's stored order: an order of 0 (no
// order yet) is shown as 127 (order 0).
int PickerStartOrder(int stored);
// The order of swatch i (0 at the top).
int SwatchOrder(int current, int swatch);
// The order a click at height y of the column picks; -1 (no choice) when it
// is no order a pixel can store (outside 0 to 255).
int PickedOrder(int current, int y);
// The colour of swatch i; false when its order has no palette entry (the
// swatch is then left blank).
bool SwatchColour(const Palette& palette, int current, int swatch, unsigned char rgb[3]);
