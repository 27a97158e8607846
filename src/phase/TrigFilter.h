// The local enhancement of images: the contrast of every pixel stretched
// around the mean of its window. (The trigonometric filter of wrapped phase
// is DoubleField::TrigonometricFilter; it filters the sine and cosine images
// with the convolution and median filters of the data class.)
#pragma once

#include "phase/AreaFilter.h"

// Window size x size (odd, >= 3), N = size^2, factor f. M is the mean of the
// pixels that the windows of the interior cover. For an interior pixel v
// with the window's integer mean m = (window sum) / N and the sum of squares
// Q = sum of (value - m)^2: Q = 0 keeps v; otherwise, with
// sigma = sqrt(Q / (N - 1)), the output is m + (v - m) * f * M / sigma,
// limited to 0..255 and truncated. One pass; progress by rows.
int LocalEnhanceByteArea(const unsigned char* const* source, unsigned char** result,
                         const FieldRect& rect, int size, double factor, ProgressFrame** progress);
