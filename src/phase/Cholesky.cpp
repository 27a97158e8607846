// Cholesky factorisation and solve, and the least-squares methods of 2D data
// that run on them.
#include "phase/Cholesky.h"

#include <algorithm>
#include <cmath>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Services.h"
#include "phase/VectorClones.h"

PHAX_VECTOR_CLONES int CholeskyFactor(double** a, int n) {
  for (int i = 0; i < n; ++i) {
    // The pivot first, so that a refused row stays as it was.
    double s = a[i][i];
    for (int k = i - 1; k >= 0; --k) s -= a[k][i] * a[k][i];
    if (!(s > 0.0)) return i;
    const double pivot = std::sqrt(s);
    // a[i][j] - sum over k of a[k][i] a[k][j], subtracted for k from i-1 down
    // to 0 as the pivot is, but one finished row of the factor at a time, so
    // that the innermost loop runs along rows.
    double* __restrict row = a[i];
    for (int k = i - 1; k >= 0; --k) {
      const double c = a[k][i];
      const double* __restrict above = a[k];
      for (int j = i + 1; j < n; ++j) row[j] -= c * above[j];
    }
    row[i] = pivot;
    for (int j = i + 1; j < n; ++j) row[j] /= pivot;
  }
  return -1;
}

void ReportNotPositiveDefinite() {
  ProtocolPrintf(
      "\nInternal Error:\n  Aborting Calculation in choldc()\n  Matrix not positive definite");
}

bool choldc(double** a, int n) {
  if (CholeskyFactor(a, n) < 0) return true;
  ReportNotPositiveDefinite();
  return false;
}

PHAX_VECTOR_CLONES void CholeskySolve(const double* const* a, const double* b, int n, double* x) {
  // U^T y = b: each finished y[k] is taken out of the later right-hand sides
  // along row k of U.
  if (x != b) std::copy_n(b, n, x);
  for (int k = 0; k < n; ++k) {
    x[k] /= a[k][k];
    const double xk = x[k];
    const double* __restrict row = a[k];
    for (int i = k + 1; i < n; ++i) x[i] -= row[i] * xk;
  }
  // U x = y.
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    const double* row = a[i];
    for (int k = i + 1; k < n; ++k) s -= row[k] * x[k];
    x[i] = s / a[i][i];
  }
}

void RefinedCholeskySolve(const double* const* factor, const double* const* a, const double* b,
                          int n, double* x, double* residual) {
  CholeskySolve(factor, b, n, x);
  for (int pass = 0; pass < 10; ++pass) {
    // In double the residual would be no better than the solution that it
    // is to correct.
    for (int i = 0; i < n; ++i) {
      long double s = -static_cast<long double>(b[i]);
      const double* row = a[i];
      for (int j = 0; j < n; ++j) s += static_cast<long double>(row[j]) * x[j];
      residual[i] = static_cast<double>(s);
    }
    CholeskySolve(factor, residual, n, residual);
    for (int i = 0; i < n; ++i) x[i] -= residual[i];
  }
}

// --- DoubleField ------------------------------------------------------------

namespace {

// A square field that may hold a matrix: not empty, width == height, and not
// frequency data (whose rows are a transform layout).
bool IsSquareMatrix(const DoubleField& f) {
  return !f.IsEmpty() && f.Width() == f.Height() && f.Kind() != Kind2DFrequency;
}

}  // namespace

bool DoubleField::Choldc() {
  if (!IsSquareMatrix(*this)) return false;
  return choldc(rows, width);
}

DoubleArray DoubleField::SolveWithFactor(const DoubleArray& b) const {
  if (!IsSquareMatrix(*this) || b.IsEmpty() || b.Length() != width) return DoubleArray();
  DoubleArray x(width, false);
  if (x.IsEmpty()) return x;
  CholeskySolve(rows, b.Data(), width, x.Data());
  return x;
}

DoubleArray DoubleField::LeastSquaresSolve(const DoubleField& a, const DoubleArray& b) const {
  const int n = width;
  if (!IsSquareMatrix(*this) || b.IsEmpty() || b.Length() != n || a.IsEmpty() || a.Width() != n ||
      a.Height() != n)
    return DoubleArray();
  DoubleArray r(n, true);
  DoubleArray x(n, false);
  if (r.IsEmpty() || x.IsEmpty()) return DoubleArray();
  RefinedCholeskySolve(rows, a.Rows(), b.Data(), n, x.Data(), r.Data());
  return x;
}
