// What the Abel inversions share: the input check of an Abel integral
// profile, the validation of the edge and centre indices, the symmetric
// output arrays and the progress calls.
//
// An Abel integral profile holds the projection of a radially symmetric
// object; the inversions read its values first (the edge of the object) ..
// centre and work in sample units, with N = centre - first the outer radius.
// Their outputs are symmetric profiles of 2 N + 1 values, the centre at N.
#pragma once

#include "data/DoubleArray.h"
#include "data/FileTypes.h"

class ProgressFrame;

// The answers of CheckAbelProfile.
enum AbelProfileCheck : int {
  AbelProfileAccepted = 0,
  AbelProfileOutsideData = -1,  // first, centre or the mirror of first not inside the data
  AbelProfileNotSymmetric = -2,
  AbelProfileTooFewSamples = -3,  // fewer than 41 samples in the symmetric profile
  AbelProfileEdgeNotZero = -4,
};

// Zero in the sense of the Abel checks: the upper 32 bits of the double,
// sign left out, are all zero (+-0 and the smallest denormals).
bool IsZeroByUpperBits(double v);

// Tests, in this order, that the indices lie inside the data (0 <= first <=
// centre and 2 centre - first < length), that data[i] equals its mirror
// data[2 centre - i] for first <= i < centre (a NaN on either side counts as
// equal), that data[first] is zero (IsZeroByUpperBits), and that the symmetric profile
// 2 (centre - first) + 1 holds at least 41 samples. The first failing test
// gives the answer.
int CheckAbelProfile(const double* data, int length, int first, int centre);

// True when the profile is not empty, is Abel integral data and
// 0 <= first <= centre < length.
bool IsAbelProfileRange(const DoubleArray& profile, int first, int centre);

// A zeroed array of size values with the given kind and the format of the
// profile; empty for short memory or a size beyond the 1D limit.
DoubleArray NewAbelOutput(const DoubleArray& profile, long long size, DataKind1D kind);

// The three outputs of an inversion of the samples first..centre, each
// 2 (centre - first) + 1 zeros with the profile's format: the
// reconstruction (Abel reconstruction data), its forward transform and the
// input less that transform (Abel integral data). IsOk is false when memory
// is short.
struct AbelOutputs {
  AbelOutputs(const DoubleArray& profile, int first, int centre);
  bool IsOk() const { return reconstruction.IsOk() && integral.IsOk() && deviation.IsOk(); }
  // Moves integral and deviation into the caller's arrays and returns the
  // reconstruction.
  DoubleArray Deliver(DoubleArray& integralOut, DoubleArray& deviationOut);

  DoubleArray reconstruction, integral, deviation;
};

// Progress of an inversion in a window the caller opened (progress and
// *progress not null): an update that answers true when the user aborted,
// and the closing call. Without a window both do nothing.
bool AbelProgressAborted(ProgressFrame** progress, int percent);
void FinishAbelProgress(ProgressFrame** progress);
// A failed or refused inversion: the window finished, the empty result.
DoubleArray RefuseAbelInversion(ProgressFrame** progress);

// Results of the inversion kernels.
enum AbelKernelResult : int {
  AbelKernelOk = 0,
  AbelKernelNoMemory = -1,
  AbelKernelBadArguments = -2,
  AbelKernelSingular = -3,  // the fit's normal equations fix no solution
};
