// The pixel rows of a true-colour picture: width x 3 bytes per row (red,
// green, blue), all rows in one block; and their conversion into an 8-bit
// greyscale image with chosen colour weights.
#pragma once

#include "data/ByteField.h"

// The row table and one block of width x 3 x height bytes (not cleared),
// stored in *rows and returned; null when a side is not positive or memory
// is short.
unsigned char** AllocateRgbRows(unsigned char*** rows, int width, int height);
// A new width x height matrix holding, for each row y, the 3 x width bytes
// of source row y0 + y from byte 3 x0; null for a null source or short
// memory. The area lies inside the source (the caller's guarantee).
unsigned char** ClipRgbRows(unsigned char** rows, int x0, int y0, int width, int height);
// Frees block and table and nulls the pointer; nothing for null.
void FreeRgbRows(unsigned char*** rows);

// grey = (red wr + green wg + blue wb) / (wr + wg + wb), the quotient
// truncated, of every pixel; empty for null rows, a sum of weights that is
// not positive or short memory. A result outside 0..255 (only a negative
// weight gives one) is kept at the nearer end.
ByteField RgbToGrey(unsigned char* const* rows, int width, int height, int wr, int wg, int wb);
