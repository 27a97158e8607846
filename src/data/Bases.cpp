/*
 * Checks the sizes of 1D arrays and 2D fields, and writes their size line at the top of text
 * files. A failed check writes a message to the protocol, and WriteHeader then writes nothing.
 * Rectangle helpers test regions against the field bounds.
 */
#include "data/Bases.h"

#include <utility>

#include "data/Services.h"

bool BaseArray::CheckLength() const {
  // Lengths of zero or below fail, so an empty array never passes.
  if (length >= 1 && length <= kMaxArrayLength) return true;
  ProtocolPrintf("\nInvalid Dimension Encountered for 1D Data (length = %d)", length);
  return false;
}

bool BaseArray::WriteHeader(FILE* file, const char* text) const {
  if (!file || !CheckLength()) return false;
  // An empty text prints like a null one. The result is true only when fprintf reported characters
  // written.
  if (text && text[0]) return std::fprintf(file, " %d %s\n", length, text) > 0;
  return std::fprintf(file, " %d\n", length) > 0;
}

// For example, x = 2147483000 with w = 1000 would wrap around in int. In long long the sum is
// 2147484000, which exceeds any width, so the result is false.
bool BaseField::ContainsRect(int x, int y, int w, int h) const {
  // Sums in 64 bits: x + w must not wrap for absurd arguments.
  return x >= 0 && y >= 0 && w >= 1 && h >= 1 && static_cast<long long>(x) + w <= width &&
         static_cast<long long>(y) + h <= height;
}

bool BaseField::NormalizeRect(int& x0, int& y0, int& x1, int& y1) const {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // The corners are inclusive, so the right edge must be below width. When width is 10, x1 = 10
  // fails.
  return x0 >= 0 && y0 >= 0 && x1 < width && y1 < height;
}

bool BaseField::CheckDimensions() const {
  // Both sides must pass, so a 0 x 5 field is invalid.
  if (width >= 1 && width <= kMaxFieldSide && height >= 1 && height <= kMaxFieldSide) return true;
  ProtocolPrintf("\nInvalid Dimension Encountered for 2D Data (width = %d, height = %d", width,
                 height);
  return false;
}

bool BaseField::WriteHeader(FILE* file, const char* text) const {
  if (!file || !CheckDimensions()) return false;
  if (text && text[0]) return std::fprintf(file, " %d %d %s\n", width, height, text) > 0;
  return std::fprintf(file, " %d %d\n", width, height) > 0;
}
