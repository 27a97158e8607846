// Resampling of 8-bit images to a new width and height.
#pragma once

// Resamples a *width x *height byte image by the factors fx and fy: the new
// size is trunc(*width * fx + 0.5) x trunc(*height * fy + 0.5), and pixel
// (c, r) samples the source at (c / fx, r / fy), nearest pixel (truncated
// position) or bilinear (the last source column and row repeat their pixel).
// Returns a new row-pointer matrix (tMatrix, out-pointer form) and writes the
// new size back; null, with the sizes unchanged, when the source or a size
// pointer is null, a source side lies outside 1..30000, a factor is not a
// valid positive number, a new side would lie outside 1..30000, or memory is
// short.
unsigned char** RescaleImage(unsigned char** source, int* width, int* height, double fx, double fy,
                             bool interpolate);
