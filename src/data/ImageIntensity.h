// The grey-level operations of images (the ByteField members of the
// intensity block) and the window factors behind ApplyWindowFunction.
#pragma once

#include "data/DoubleArray.h"

// The n factors f(0..n-1) of a window along one side, with c = (n - 1) / 2
// in integer division:
//   type 1 (Hann):     |(1 - cos(2 pi i / (n - 1))) / 2|
//   type 2 (triangle): |1 - |(i - c) / c||
//   type 3 (Welch):    |1 - ((i - c) / c)^2|
// For odd n these are the textbook windows, 0 at both ends and 1 in the
// middle. For even n the integer centre makes types 2 and 3 asymmetric
// (n = 4 gives 0, 1, 0, 1 for the triangle; the parabola even exceeds 1
// for n = 4 and 6). The formulas divide by zero for n = 1 and, for types 2
// and 3, n = 2; there every window takes its limiting textbook values: a
// single sample is the centre (1), two samples are both ends (0, 0).
// Empty for another type or an invalid length.
DoubleArray WindowFunctionFactors(int type, int n);
