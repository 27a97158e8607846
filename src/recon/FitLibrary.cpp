// Linear least squares, the straight line, the plane, the Gauss-Jordan solver
// and the incomplete gamma function of the fit library.
#include "recon/FitLibrary.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "data/Numbers.h"
#include "recon/FitWorkspace.h"

using fit_detail::NewIntVector;
using fit_detail::NewMatrix;
using fit_detail::NewVector;
using fit_detail::OwnedMatrix;
using fit_detail::OwnedVector;

namespace {
int allocationsLeft = -1;  // negative: no request is refused
}  // namespace

namespace fit_testing {
void FailAllocationsAfter(int count) { allocationsLeft = count < 0 ? -1 : count; }
}  // namespace fit_testing

namespace fit_detail {

bool MayAllocate() {
  if (allocationsLeft < 0) return true;
  if (allocationsLeft == 0) return false;
  --allocationsLeft;
  return true;
}

std::unique_ptr<int[]> NewIntVector(int n) {
  if (n < 1 || !MayAllocate()) return nullptr;
  return std::unique_ptr<int[]>(new (std::nothrow) int[static_cast<std::size_t>(n)]());
}

int CountFitted(const int* ia, int ma) {
  if (!ia) return 0;
  int mfit = 0;
  for (int j = 0; j < ma; ++j)
    if (ia[j]) ++mfit;
  return mfit;
}

void CovarianceToErrorsAndCorrelations(double** covar, int ma) {
  for (int j = 0; j < ma; ++j) covar[j][j] = std::sqrt(std::fabs(covar[j][j]));
  for (int i = 0; i < ma; ++i) {
    for (int j = i + 1; j < ma; ++j) {
      // A held parameter has no spread: its zero covariance stays rather
      // than becoming 0/0. So does the covariance of two enormous spreads.
      const double product = covar[i][i] * covar[j][j];
      double value = covar[i][j];
      if (product > 0.0 && 1.0 / product > 1e-250) value /= product;
      covar[i][j] = value;
      covar[j][i] = value;
    }
  }
}

void ReducedChiSquare(double chisq, int nu, double* reducedChiSquare, double* spread) {
  if (nu <= 0) {
    *reducedChiSquare = InvalidValue;
    *spread = InvalidValue;
    return;
  }
  *reducedChiSquare = chisq / nu;
  *spread = std::sqrt(2.0 / nu);
}

bool UsableDeviations(const double* sig, int n) {
  for (int i = 0; i < n; ++i) {
    const double w = 1.0 / (sig[i] * sig[i]);
    if (IsValidValue(w) == 0 || w <= 0.0) return false;
  }
  return true;
}

}  // namespace fit_detail

double** FitMatrix(int rows, int columns) {
  if (!fit_detail::MayAllocate()) return nullptr;
  return tMatrix<double>(rows, columns);
}

void FreeFitMatrix(double** matrix) { tFreeMatrix(matrix); }

int GaussJordanSolve(double** a, int n, double** b, int m) {
  if (!a || n < 1 || m < 0 || (m > 0 && !b)) return kFitBadArguments;
  std::unique_ptr<int[]> columnOfStep = NewIntVector(n);
  std::unique_ptr<int[]> rowOfStep = NewIntVector(n);
  std::unique_ptr<int[]> used = NewIntVector(n);  // how often a column was the pivot's
  if (!columnOfStep || !rowOfStep || !used) return kFitNoMemory;

  for (int step = 0; step < n; ++step) {
    // Full pivoting: the largest magnitude among the unused rows and columns;
    // of equal ones the last in row-major order. Not-a-number never wins.
    double big = 0.0;
    int pivotRow = -1;
    int pivotColumn = -1;
    for (int j = 0; j < n; ++j) {
      if (used[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (used[k] == 0) {
          const double magnitude = std::fabs(a[j][k]);
          if (magnitude >= big) {
            big = magnitude;
            pivotRow = j;
            pivotColumn = k;
          }
        } else if (used[k] > 1) {
          return kFitSingular;
        }
      }
    }
    if (pivotColumn < 0) return kFitSingular;
    ++used[pivotColumn];

    // Bring the pivot onto the diagonal. Row contents are exchanged, not row
    // pointers: a kernel-form matrix is freed through its first row pointer.
    if (pivotRow != pivotColumn) {
      for (int l = 0; l < n; ++l) std::swap(a[pivotRow][l], a[pivotColumn][l]);
      for (int l = 0; l < m; ++l) std::swap(b[pivotRow][l], b[pivotColumn][l]);
    }
    rowOfStep[step] = pivotRow;
    columnOfStep[step] = pivotColumn;

    const double pivot = a[pivotColumn][pivotColumn];
    if (pivot == 0.0) return kFitSingular;
    const double inverse = 1.0 / pivot;
    if (!std::isfinite(inverse)) return kFitSingular;  // a denormal pivot
    a[pivotColumn][pivotColumn] = 1.0;
    for (int l = 0; l < n; ++l) a[pivotColumn][l] *= inverse;
    for (int l = 0; l < m; ++l) b[pivotColumn][l] *= inverse;

    for (int row = 0; row < n; ++row) {
      if (row == pivotColumn) continue;
      const double factor = a[row][pivotColumn];
      a[row][pivotColumn] = 0.0;
      for (int l = 0; l < n; ++l) a[row][l] -= a[pivotColumn][l] * factor;
      for (int l = 0; l < m; ++l) b[row][l] -= b[pivotColumn][l] * factor;
    }
  }

  // Undo the row exchanges as column exchanges of the inverse, last first.
  for (int step = n - 1; step >= 0; --step) {
    if (rowOfStep[step] == columnOfStep[step]) continue;
    for (int k = 0; k < n; ++k) std::swap(a[k][rowOfStep[step]], a[k][columnOfStep[step]]);
  }
  return kFitOk;
}

bool ExpandCovariance(double** covar, int ma, const int* ia, int mfit) {
  if (!covar || !ia || ma < 1 || mfit < 0 || mfit > ma) return false;
  if (fit_detail::CountFitted(ia, ma) != mfit) return false;
  for (int i = mfit; i < ma; ++i) {
    for (int j = 0; j < ma; ++j) {
      covar[i][j] = 0.0;
      covar[j][i] = 0.0;
    }
  }
  // The fitted parameters' block lies in the leading mfit rows and columns in
  // parameter order; move each to its own row and column, the last first.
  int k = mfit - 1;
  for (int j = ma - 1; j >= 0; --j) {
    if (!ia[j]) continue;
    for (int i = 0; i < ma; ++i) std::swap(covar[i][k], covar[i][j]);
    for (int i = 0; i < ma; ++i) std::swap(covar[k][i], covar[j][i]);
    --k;
  }
  return true;
}

int LinearLeastSquares(const double* x, const double* y, const double* sig, int n, double* a,
                       const int* ia, int ma, double** covar, double* chisq,
                       FitBasisFunction basis) {
  if (!x || !y || !sig || !a || !ia || !covar || !chisq || !basis || n < 0)
    return kFitBadArguments;
  const int mfit = fit_detail::CountFitted(ia, ma);
  if (mfit == 0) return kFitNothingToFit;
  if (!fit_detail::UsableDeviations(sig, n)) return kFitBadArguments;
  // Fewer points than unknowns leave the normal matrix singular; rounding
  // could hide that behind a tiny pivot, so it is refused outright.
  if (n < mfit) return kFitSingular;

  OwnedMatrix rhs = NewMatrix(ma, 1);
  OwnedVector values = NewVector(ma);
  if (!rhs || !values) return kFitNoMemory;
  double** right = rhs.get();
  double* f = values.get();

  for (int j = 0; j < mfit; ++j)
    for (int k = 0; k <= j; ++k) covar[j][k] = 0.0;

  for (int i = 0; i < n; ++i) {
    basis(x[i], f, ma);
    double ym = y[i];
    if (mfit < ma) {
      for (int j = 0; j < ma; ++j)
        if (!ia[j]) ym -= a[j] * f[j];
    }
    const double w = 1.0 / (sig[i] * sig[i]);
    for (int j = 0, l = 0; j < ma; ++j) {
      if (!ia[j]) continue;
      const double wt = f[j] * w;
      for (int k = 0, mm = 0; k <= j; ++k)
        if (ia[k]) covar[l][mm++] += wt * f[k];
      right[l++][0] += ym * wt;
    }
  }
  for (int j = 1; j < mfit; ++j)
    for (int k = 0; k < j; ++k) covar[k][j] = covar[j][k];

  const int status = GaussJordanSolve(covar, mfit, right, 1);
  if (status != kFitOk) return status;
  for (int j = 0, l = 0; j < ma; ++j)
    if (ia[j]) a[j] = right[l++][0];

  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    basis(x[i], f, ma);
    double model = 0.0;
    for (int j = 0; j < ma; ++j) model += a[j] * f[j];
    const double r = (y[i] - model) / sig[i];
    sum += r * r;
  }
  *chisq = sum;
  ExpandCovariance(covar, ma, ia, mfit);
  return kFitOk;
}

int LinearFit(const double* x, const double* y, const double* sig, int n, double* a,
              const int* ia, int ma, FitBasisFunction basis, double** covar,
              double* reducedChiSquare, double* spread) {
  if (!reducedChiSquare || !spread) return kFitBadArguments;
  double chisq = 0.0;
  const int status = LinearLeastSquares(x, y, sig, n, a, ia, ma, covar, &chisq, basis);
  if (status != kFitOk) return status;
  // Held parameters take no degree of freedom.
  fit_detail::ReducedChiSquare(chisq, n - fit_detail::CountFitted(ia, ma), reducedChiSquare,
                               spread);
  fit_detail::CovarianceToErrorsAndCorrelations(covar, ma);
  return kFitOk;
}

int StraightLineFit(const double* x, const double* y, int n, const double* sig, int useSig,
                    double* a, double* b, double* sigA, double* sigB, double* chi2, double* q) {
  if (!a || !b || !sigA || !sigB || !chi2 || !q) return kFitBadArguments;
  *a = *b = *sigA = *sigB = *chi2 = *q = InvalidValue;
  if (!x || !y || (useSig && !sig) || n < 0) return kFitBadArguments;
  if (useSig && !fit_detail::UsableDeviations(sig, n)) return kFitBadArguments;
  if (n < 2) return kFitSingular;
  bool allEqual = true;
  for (int i = 1; i < n && allEqual; ++i) allEqual = x[i] == x[0];
  if (allEqual) return kFitSingular;

  double s = 0.0, sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    if (useSig) {
      const double w = 1.0 / (sig[i] * sig[i]);
      s += w;
      sx += x[i] * w;
      sy += y[i] * w;
    } else {
      sx += x[i];
      sy += y[i];
    }
  }
  if (!useSig) s = n;
  const double mean = sx / s;
  double stt = 0.0, slope = 0.0;
  for (int i = 0; i < n; ++i) {
    if (useSig) {
      const double t = (x[i] - mean) / sig[i];
      stt += t * t;
      slope += t * y[i] / sig[i];
    } else {
      const double t = x[i] - mean;
      stt += t * t;
      slope += t * y[i];
    }
  }
  slope /= stt;
  const double intercept = (sy - sx * slope) / s;
  double errorA = std::sqrt((1.0 + sx * sx / (s * stt)) / s);
  double errorB = std::sqrt(1.0 / stt);

  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double r = y[i] - intercept - slope * x[i];
    if (useSig) r /= sig[i];
    sum += r * r;
  }

  double goodness = 1.0;
  if (!useSig) {
    // The spread of the points stands in for the unknown deviations; two
    // points leave none to estimate it from.
    if (n > 2) {
      const double factor = std::sqrt(sum / (n - 2));
      errorA *= factor;
      errorB *= factor;
    } else {
      errorA = errorB = InvalidValue;
    }
  } else {
    goodness = n > 2 ? IncompleteGammaQ(0.5 * (n - 2), 0.5 * sum) : InvalidValue;
    if (goodness < 0.0) goodness = InvalidValue;  // a failure code is no probability
  }
  *a = intercept;
  *b = slope;
  *sigA = errorA;
  *sigB = errorB;
  *chi2 = sum;
  *q = goodness;
  return kFitOk;
}

void FitPlane(int n, const double* x, const double* y, const double* z, double* a, double* b,
              double* c) {
  if (!a || !b || !c) return;
  *a = *b = *c = InvalidValue;
  if (n < 3 || !x || !y || !z) return;

  // Centred sums in two passes, on coordinates taken relative to the first
  // point: pixel coordinates then stay exact, and the sums do not lose the
  // plane's shape to the cancellation of large raw sums.
  const double x0 = x[0], y0 = y[0], z0 = z[0];
  double su = 0.0, sv = 0.0, sw = 0.0;
  for (int i = 0; i < n; ++i) {
    su += x[i] - x0;
    sv += y[i] - y0;
    sw += z[i] - z0;
  }
  const double mu = su / n, mv = sv / n, mw = sw / n;
  double cuu = 0.0, cvv = 0.0, cuv = 0.0, cuw = 0.0, cvw = 0.0;
  for (int i = 0; i < n; ++i) {
    const double du = (x[i] - x0) - mu;
    const double dv = (y[i] - y0) - mv;
    const double dw = (z[i] - z0) - mw;
    cuu += du * du;
    cvv += dv * dv;
    cuv += du * dv;
    cuw += du * dw;
    cvw += dv * dw;
  }

  // Points on one line make the determinant zero; in floating point it is
  // then only as large as the rounding of the sums, whose bound is a few
  // n * epsilon relative to cuu * cvv. Such a set fixes no plane.
  const double det = cuu * cvv - cuv * cuv;
  const double noise = 8.0 * (n + 1.0) * DBL_EPSILON * (cuu * cvv);
  if (!(det > noise)) return;

  const double slopeX = (cuw * cvv - cuv * cvw) / det;
  const double slopeY = (cvw - cuv * slopeX) / cvv;
  *b = slopeX;
  *c = slopeY;
  *a = (z0 + mw) - slopeX * (x0 + mu) - slopeY * (y0 + mv);
}

double LogGamma(double x) {
  static const double kCoefficients[6] = {76.18009172947146,     -86.50532032941678,
                                          24.01409824083091,     -1.231739572450155,
                                          0.001208650973866179, -5.395239384953e-06};
  const double tmp = x + 5.5 - (x + 0.5) * std::log(x + 5.5);
  double series = 1.000000000190015;
  for (int k = 0; k < 6; ++k) series += kCoefficients[k] / (x + (k + 1));
  return -tmp + std::log(2.5066282746310005 * series / x);
}

namespace {
constexpr int kGammaMaxTerms = 100;
constexpr double kGammaEpsilon = 3e-7;
constexpr double kGammaTiny = 1e-30;
}  // namespace

bool IncompleteGammaSeries(double a, double x, double* p) {
  if (!p || !(a > 0.0)) return false;
  const double logGamma = LogGamma(a);
  if (x == 0.0) {
    *p = 0.0;
    return true;
  }
  if (!(x > 0.0)) return false;
  double term = 1.0 / a;
  double sum = term;
  for (int k = 1; k <= kGammaMaxTerms; ++k) {
    term *= x / (a + k);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kGammaEpsilon) {
      *p = sum * std::exp(-x + a * std::log(x) - logGamma);
      return true;
    }
  }
  return false;
}

bool IncompleteGammaFraction(double a, double x, double* q) {
  if (!q || !(a > 0.0) || !(x > 0.0)) return false;
  const double logGamma = LogGamma(a);
  // Modified Lentz evaluation of the continued fraction.
  double b = x + 1.0 - a;
  double c = 1.0 / kGammaTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= kGammaMaxTerms; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < kGammaTiny) d = kGammaTiny;
    c = b + an / c;
    if (std::fabs(c) < kGammaTiny) c = kGammaTiny;
    d = 1.0 / d;
    const double factor = d * c;
    h *= factor;
    if (std::fabs(factor - 1.0) < kGammaEpsilon) {
      *q = std::exp(-x + a * std::log(x) - logGamma) * h;
      return true;
    }
  }
  return false;
}

double IncompleteGammaQ(double a, double x) {
  if (!(x >= 0.0) || !(a > 0.0)) return -1.0;
  if (std::isinf(x)) return 0.0;
  if (x < a + 1.0) {
    double p = 0.0;
    if (!IncompleteGammaSeries(a, x, &p)) return -2.0;
    return 1.0 - p;
  }
  double q = 0.0;
  if (!IncompleteGammaFraction(a, x, &q)) return -3.0;
  return q;
}
