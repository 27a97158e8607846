// The vectorised inner loops of phase shifting, shared by the temporal and
// the spatial methods: the numerator, the denominator and the modulation test
// of a run of pixels. The phase itself is FastAtan2Row of the two.
#pragma once

#include "phase/PhaseShifting.h"

namespace phase_rows {

// Pixels per run: the work arrays of a run live on the stack.
constexpr int kRun = 256;

// A pixel passes the modulation test when m >= minModulation, S != 0 and
// k*m/S >= minVisibility (> for the 6+1 method); minVisibility is a fraction
// (the percent times 0.01).
struct Thresholds {
  double minModulation;
  double minVisibility;
};

// For the n pixels of a run: yn[i] and xn[i], the numerator and denominator
// of the formula, and invalid[i], 1.0 when the pixel fails the modulation
// test, else 0.0 (flags of the loop's own width vectorise best). frames[k] points at the run's
// first pixel in frame k+1. The formula is a temporal method other than Carre, or kPhaseSpatial120,
// whose three frames are the pixels left of, at and right of each pixel. False for any other code.
bool Terms(PhaseShiftMethod formula, const unsigned char* const* frames, int n,
           const Thresholds& thresholds, double* yn, double* xn, double* invalid);
bool Terms(PhaseShiftMethod formula, const int* const* frames, int n, const Thresholds& thresholds,
           double* yn, double* xn, double* invalid);

}  // namespace phase_rows
