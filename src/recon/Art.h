// The algebraic reconstruction technique (ART): the rays of the projections
// are taken one at a time; the difference between the measured value and
// the line integral of the current field along the ray is spread back along
// the ray, relaxed, through one auxiliary variable per ray that is weighted
// by a factor for restrictions. The geometry is that of recon/Tomography.h.
#pragma once

#include "data/TomoData.h"
#include "recon/Tomography.h"

class ProgressFrame;


// Improves the N x N field R in place from K projections P of S samples at
// the given angles (radians, any order). Only the samples with |s| <= c are
// used as rays. The iterations stop after *iterations iterations, when the
// correction value of an iteration (the sum of the squares of its
// corrections above 1e-10) falls to *minCorrection, when the iteration error
// (previous minus this correction value) lies in 0..*minIterationError, or
// when the user aborts (the field as reached stays). On return the three
// pointers hold the iterations done, the last correction value and the last
// iteration error.
//
// When every sample is 0 the adaptive relaxation has no scale, and the fixed
// relaxation is used throughout.
//
// 1 when the iterations ran; 0 when the arguments are refused (N odd,
// N <= S, S odd, K >= 1, finite angles, *iterations >= 1) or memory runs
// out, R then unchanged.
int ArtReconstruction(double* const* R, const double* const* P, int N, int S, int K,
                      const double* angles, const ArtParameters& parameters, int* iterations,
                      double* minCorrection, double* minIterationError, ProgressFrame** progress);

// Selective smoothing in place, row by row (later elements see the smoothed
// values of earlier neighbours): each element becomes the mean of itself
// (weight 1.5) and of the neighbours in the L x L window whose values differ
// from it by less than percent of the value range, each weighted with the
// inverse of its distance. An element without such neighbours keeps its
// value.
void SelectiveSmoothing(double* const* R, int N, int L, double percent);

// The progress of iteration it (0-based) after step j (0-based) of K, of at
// most n iterations, elapsed seconds after the start, with an average
// smoothing time per iteration. Lines 1 to 4 are always written; lines 5
// and 6 only after the last step of an iteration (j = K - 1), with the
// correction value and the iteration error ("n/a" in the first iteration),
// and otherwise keep their texts. Each line has kProgressLineSize chars.
void FormatArtProgress(int it, int j, int n, int K, double elapsed, double smoothingPerIteration,
                       double correctionValue, double iterationError, int* percent,
                       char (*lines)[kProgressLineSize]);

// The projection handled at step j of an iteration over K projections: the
// first and the second half interleaved (K = 6: 0, 3, 1, 4, 2, 5), the last
// step always the last projection.
int ArtProjectionOrder(int j, int K);
