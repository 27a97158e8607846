// Display images of 8-bit images and the inversion of their ramp.
#include "data/ByteField.h"

namespace {

// Applies a 256-entry table to the pixels of the inclusive rectangle.
void ApplyTable(unsigned char* const* source, unsigned char* const* target, int x0, int y0, int x1,
                int y1, const unsigned char (&table)[256]) {
  for (int y = y0; y <= y1; ++y) {
    const unsigned char* in = source[y];
    unsigned char* out = target[y];
    for (int x = x0; x <= x1; ++x) out[x] = table[in[x]];
  }
}

}  // namespace

ByteField ByteField::ToDisplayImage(unsigned char low, unsigned char high) const {
  ByteField display;
  if (IsEmpty()) return display;
  display.Allocate(width, height, false);
  if (!display.IsOk()) return display;
  // Reversed limits mean the field's own minimum and maximum set the range.
  if (low > high) {
    low = static_cast<unsigned char>(GetMinimum(nullptr, nullptr));
    high = static_cast<unsigned char>(GetMaximum(nullptr, nullptr));
  }
  unsigned char table[256];
  // Example with low 10 and high 20: value 15 maps to (15 - 10) * 252 / 10 = 126. Value 20 gets
  // DisplayRampTop, and values outside the range get the below or above codes.
  for (int v = 0; v < 256; ++v) {
    if (low == high)
      table[v] = low;  // a flat range shows the limit itself, not a ramp index
    else if (v < low)
      table[v] = DisplayBelowRange;
    else if (v > high)
      table[v] = DisplayAboveRange;
    else if (v == high)
      table[v] = DisplayRampTop;
    else
      table[v] = static_cast<unsigned char>((v - low) * 252 / (high - low));
  }
  // The new field is filled through the same table walk that InvertPalette uses in place.
  ApplyTable(rows, display.rows, 0, 0, width - 1, height - 1, table);
  return display;
}

bool ByteField::InvertPalette(int x0, int y0, int x1, int y1) {
  // If NormalizeRect rejects the rectangle, the pixels stay untouched.
  if (IsEmpty() || !NormalizeRect(x0, y0, x1, y1)) return false;
  unsigned char table[256];
  // The ramp is mirrored first. The special codes are set afterwards, so their entries override
  // any ramp entry at the same index.
  for (int v = 0; v <= DisplayRampTop; ++v)
    table[v] = static_cast<unsigned char>(DisplayRampTop - v);
  table[DisplayBelowRange] = DisplayAboveRange;
  table[DisplayAboveRange] = DisplayBelowRange;
  table[DisplayInvalid] = DisplayInvalid;
  table[DisplayMasked] = DisplayMasked;
  // Source and target are the same rows; each pixel is read before it is overwritten.
  ApplyTable(rows, rows, x0, y0, x1, y1, table);
  return true;
}

bool ByteField::InvertPalette() { return InvertPalette(0, 0, width - 1, height - 1); }
