// Convolution of 8-bit images, integer frames and 2D double data with a
// FilterKernel over a rectangle (the frame of phase/AreaFilter.h).
//
// The kernel sum at a point (x, y) is
//   S = sum over j = 0..kh-1, i = 0..kw-1 of K[j][i] * v(x - hx + i, y - hy + j):
// kernel row 0 meets the neighbourhood's top row and kernel column 0 its left
// column. The kernel is applied as it stands, not mirrored. "S * scale"
// below is S * factor / divisor (S * factor without a divisor), so that a
// whole sum divides exactly.
//
// Every routine reads the source rows, writes the rectangle of result (a
// field of the source's size) and returns a code of AreaFilter.h. With more
// than one pass each pass filters the output of the one before.
#pragma once

#include "phase/AreaFilter.h"

class FilterKernel;

// Rigorous 2D-data convolution: every neighbour is taken as it is, so an
// invalid neighbour makes the point invalid through the arithmetic; the
// result is S * scale + offset, or |S| * scale + offset.
int ConvolveDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                       const FilterKernel& kernel, int offset, bool absoluteSum, int passes,
                       ProgressFrame** progress);

// Flexible 2D-data convolution: the kernel adapts to the valid neighbours.
// The neighbourhood is scanned row by row, left to right, and the n-th valid
// neighbour (IsValidValue) is weighted with the n-th kernel value in stored
// order; invalid neighbours consume no kernel value. With Sv = sum of
// weight * value, Sw = sum of weight and T the total of all kernel values,
// the result is T * scale * Sv / Sw + offset (|Sv| with absoluteSum). The
// point becomes invalid when fewer than minValid neighbours are valid, when
// Sw is 0 (no valid neighbour), or, with keepInvalid, when its own value is
// invalid.
int ConvolveDoubleAreaValidOnly(const double* const* source, double** result, const FieldRect& rect,
                                const FilterKernel& kernel, int offset, bool absoluteSum,
                                int passes, bool keepInvalid, int minValid,
                                ProgressFrame** progress);

// Image convolution. With whole-number kernel values in the 16-bit range
// the sum is exact integer arithmetic; otherwise every product K * v is
// truncated to a whole number before it is added. The result is
// trunc(S * scale) + offset (|S| with absoluteSum) limited to 0..255.
int ConvolveByteArea(const unsigned char* const* source, unsigned char** result,
                     const FieldRect& rect, const FilterKernel& kernel, int offset,
                     bool absoluteSum, int passes, ProgressFrame** progress);

// Masked image and integer-frame convolutions. maskBits is the bit mask of
// the whole field (bit y * width + x, a set bit marks a masked pixel); the
// caller guarantees it covers the field. A masked point is not computed and
// is 0 in the result. Otherwise the 16-bit kernel values are consumed in
// stored order, one per unmasked neighbour, S = sum of weight * value over
// them (no renormalisation); when at least minValid neighbours are unmasked
// the point receives trunc(S * scale) + offset, limited to 0..255 for images
// and to 0..INT_MAX for integer frames, otherwise 0. The kernel must have 16-bit values
// (kFilterBadArgument).
int ConvolveByteAreaValidOnly(const unsigned char* const* source, unsigned char** result,
                              const FieldRect& rect, const FilterKernel& kernel, int offset,
                              bool absoluteSum, int passes, const unsigned char* maskBits,
                              int minValid, ProgressFrame** progress);
int ConvolveIntAreaValidOnly(const int* const* source, int** result, const FieldRect& rect,
                             const FilterKernel& kernel, int offset, bool absoluteSum, int passes,
                             const unsigned char* maskBits, int minValid, ProgressFrame** progress);
