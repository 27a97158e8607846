// Abel inversion by the Fourier method: the radial distribution as a short
// cosine series f = sum x_o f_o(t) of the orders lo..hi (the basis of
// recon/IntCosTable.h on the normalised radius t = 255 r / N), its
// coefficients fitted by linear least squares so that the tabulated
// projections match the whole mirrored profile.
#pragma once

// One fit for the orders lo..hi (0 <= lo <= hi <= 40) of the profile
// data[first..centre] (indexed by absolute sample index), N = centre - first
// >= 1. Writes 2 N + 1 values of the symmetric layout (centre at N) into
// reconstruction, integral (its forward transform in the units of the data)
// and deviation (input less integral); chi is the sum of the squared
// deviations over all 2 N + 1 samples and curvature the sum of |f''(r)|
// (r in samples). AbelKernelOk, AbelKernelNoMemory or AbelKernelBadArguments
// (recon/AbelCommon.h); chi and curvature are 0 after a failure.
int FourierMethodInversion(double* reconstruction, const double* data, int first, int centre,
                           int lo, int hi, double* integral, double* deviation, double* chi,
                           double* curvature);
