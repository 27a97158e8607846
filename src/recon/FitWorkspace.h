// Work storage of the fit library: owned vectors and matrices, and the one
// place where the library asks for memory, so that tests can make any of
// these requests fail and check that the fits give up cleanly.
#pragma once

#include <memory>

#include "recon/FitLibrary.h"

namespace fit_detail {

struct VectorDeleter {
  void operator()(double* v) const { FreeVector(v); }
};
struct MatrixDeleter {
  void operator()(double** m) const { FreeFitMatrix(m); }
};
using OwnedVector = std::unique_ptr<double[], VectorDeleter>;
using OwnedMatrix = std::unique_ptr<double*, MatrixDeleter>;

// False when a test has asked this request to fail.
bool MayAllocate();

// n doubles cleared to zero; empty when n < 1 or memory is short.
inline OwnedVector NewVector(int n) {
  return OwnedVector(MayAllocate() ? AllocVector(n) : nullptr);
}
// n ints cleared to zero; empty when n < 1 or memory is short.
std::unique_ptr<int[]> NewIntVector(int n);
inline OwnedMatrix NewMatrix(int rows, int columns) {
  return OwnedMatrix(FitMatrix(rows, columns));
}

// The number of non-zero flags; 0 for a null array.
int CountFitted(const int* ia, int ma);

// Replaces the covariance matrix by the standard errors (diagonal) and the
// correlation coefficients (off the diagonal).
void CovarianceToErrorsAndCorrelations(double** covar, int ma);

// chisq / nu and sqrt(2 / nu), InvalidValue for both when nu <= 0.
void ReducedChiSquare(double chisq, int nu, double* reducedChiSquare, double* spread);

// True when 1/sig[i]^2 is a finite positive weight for every point.
bool UsableDeviations(const double* sig, int n);

}  // namespace fit_detail

namespace fit_testing {
// Lets the next `count` memory requests of the fit library succeed and makes
// every later one fail; a negative count lets all succeed again.
void FailAllocationsAfter(int count);
}  // namespace fit_testing
