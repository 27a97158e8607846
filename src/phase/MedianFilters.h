// Rank-order and edge-preserving filters of images and 2D data, and the
// filling of invalid points from their neighbourhood, on the frame of
// phase/AreaFilter.h (window kw x kh, N = kw * kh points, border band kept).
//
// For the median-type filters a value is invalid when it is NaN (infinities
// take part as ordinary extreme values); for the substitutions when
// IsValidValue refuses it. A point made invalid receives InvalidValuePositive.
// The median of n sorted values is the value at position n / 2 for odd n and
// the mean of the values at positions n / 2 - 1 and n / 2 for even n.
#pragma once

#include "phase/AreaFilter.h"

// The byte at position N / 2 of the sorted window: a selection network for
// windows of up to 49 points, sliding column histograms (the same cost per
// point for every window) beyond.
int MedianByteArea(const unsigned char* const* source, unsigned char** result,
                   const FieldRect& rect, int kw, int kh, int passes, ProgressFrame** progress);

// Rigorous: the median of the window when all N values are valid, else invalid.
int MedianDoubleArea(const double* const* source, double** result, const FieldRect& rect, int kw,
                     int kh, int passes, ProgressFrame** progress);

// The median of the valid window values; invalid when fewer than minValid
// (or none) are valid, or, with keepInvalid, when the point itself is invalid.
int FlexibleMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int kw, int kh, int passes, bool keepInvalid, int minValid,
                             ProgressFrame** progress);

// The size x size window sorted ascending, an invalid value counting as
// larger than every number; with q = N / 4 the spread is the value at N-1-q
// minus the value at q. A spread below the limit gives the value at N / 2,
// otherwise the point keeps its value. With relativeLimit the limit is
// multiplied by (maximum - minimum) of the source's interior values, taken
// once before the first pass, an invalid value counting as the largest double.
int SelectiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                              int size, double limit, bool relativeLimit, int passes,
                              ProgressFrame** progress);

// Median for wrapped phase. The n valid window values (invalid below
// minValid) fall into the classes low (<= -c), centre (-c < v <= c) and high
// (> c); with B = beta * (nL + nH) and G = gamma * n the candidate is the
// median of all when nC > B; otherwise, when nH > nL, the median of centre
// and high when nH < G and nL < nC, else the median of high; otherwise the
// median of low and centre when nL < G and nH < nC, else the median of low.
// The point takes the candidate when it is invalid or differs from it by at
// least requiredDeviation.
int AdaptiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int size, double centreWidth, double beta, double gamma, int minValid,
                             double requiredDeviation, int passes, ProgressFrame** progress);

// One pass of weighted smoothing over the neighbours close in value: the
// centre weighs 1.5, a neighbour at offset (di, dj) whose value differs from
// the point's by less than the limit weighs 1 / sqrt(di^2 + dj^2), the
// others nothing (in strict mode one of them makes the point keep its
// value). A NaN point stays NaN. With relativeLimit the limit is multiplied
// by (maximum - minimum) of the valid values of the source's interior.
int SelectiveSmoothingDoubleArea(const double* const* source, double** result,
                                 const FieldRect& rect, int size, double limit, bool relativeLimit,
                                 bool strict, ProgressFrame** progress);

// A valid point keeps its value; an invalid one receives the mean (median)
// of the valid values of its window when there are at least minValid of them
// (and at least one), otherwise it stays as it is. Each iteration is a pass,
// so holes close from their edges inwards.
int SubstituteByMeanDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                               int kw, int kh, int iterations, int minValid,
                               ProgressFrame** progress);
int SubstituteByMedianDoubleArea(const double* const* source, double** result,
                                 const FieldRect& rect, int kw, int kh, int iterations,
                                 int minValid, ProgressFrame** progress);
