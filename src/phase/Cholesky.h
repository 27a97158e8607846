// The Cholesky factorisation of a symmetric positive-definite matrix held in
// row-pointer form (a[row][column], 0-based, n x n) and the solve with its
// factor.
//
// The factor is the upper triangular U with A = U^T U. It overwrites the
// upper triangle of the matrix, diagonal included; only the upper triangle is
// read, and the strict lower triangle is neither read nor changed.
#pragma once

// Factorises in place. Returns -1 on success, otherwise the row i whose pivot
// a[i][i] - sum over k < i of a[k][i]^2 is not positive (NaN counts as not
// positive): rows 0 .. i-1 then hold their part of the factor and rows
// i .. n-1 are unchanged. Writes nothing; safe on any thread.
int CholeskyFactor(double** a, int n);

// The protocol report of a matrix that is not positive definite.
void ReportNotPositiveDefinite();

// CholeskyFactor followed by ReportNotPositiveDefinite on failure; true when
// the matrix was factorised. A matrix it refuses holds a partial factor that
// must not be solved with.
bool choldc(double** a, int n);

// Solves A x = b with the factor that a successful choldc left in a; b is not
// changed unless x is b itself. The diagonal is divided by without checks.
void CholeskySolve(const double* const* a, const double* b, int n, double* x);

// x with A x = b: one solve with the factor, then ten passes of iterative
// refinement in which the residual A x - b is summed in extended precision
// over ascending columns, solved with the factor and subtracted from x. a is
// the undecomposed matrix (read whole), factor what CholeskyFactor left;
// residual is work space of n values. Safe on any thread.
void RefinedCholeskySolve(const double* const* factor, const double* const* a, const double* b,
                          int n, double* x, double* residual);
