/*
 * Fits a Sellmeier dispersion model to one data row. LambdaScaleFit turns the crossing positions
 * of the tabulated lines into a wavelength for every pixel. LinearSellmeierFit then solves all
 * resonance strengths and a polynomial background in 1/l and l together by a QR decomposition.
 * NonlinearSellmeierFit refines each line's strength and centre within its own segment of the row
 * by Levenberg-Marquardt. HooksSellmeierFit runs this chain for each requested degree from 1 to 3.
 * The file-level table carries the line wavelengths and the degree to SellmeierBasis, so it must
 * be set before the basis is evaluated, and only one fit can run at a time.
 */
#include "recon/HooksFit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "data/Numbers.h"
#include "data/Services.h"
#include "recon/FitLibrary.h"
#include "recon/FitWorkspace.h"

// This is the standard deviation of every data point in the linear fit, and in the nonlinear fit
// when errors are not propagated; unless it is finite and positive, every fit refuses to run.
double HooksStandardDeviation = 0.314;

namespace {

using fit_detail::NewMatrix;
using fit_detail::NewVector;
using fit_detail::OwnedMatrix;
using fit_detail::OwnedVector;

// The line table and degree that SellmeierBasis reads: a basis routine gets
// nothing but x. Set before every linear fit.
struct SellmeierTable {
  double wavelength[kMaxHooksLines] = {};
  int lines = 0;
  int degree = 1;
} table;

// lk^2 l / (l^2 - lk^2), InvalidValue where the denominator vanishes.
double ResonanceTerm(double lambda, double lineWavelength) {
  const double q = lambda * lambda - lineWavelength * lineWavelength;
  // Squared wavelengths in metres are near 1e-13, so this limit catches only a wavelength equal to
  // the line. For example, l = 5e-7 and lk = 4e-7 give q = 9e-14 and a term of about 8.9e-7.
  if (std::fabs(q) < 1e-100) return InvalidValue;
  return lineWavelength * lineWavelength * lambda / q;
}

void FillInvalid(double* values, int count) { std::fill(values, values + count, InvalidValue); }

bool Requested(const SellmeierFitInput& input, int degree) {
  // Degree d (1..3) reads flag d - 1.
  return input.degreeFlag[degree - 1] != 0;
}

// The points of one fit: valid x, y and a usable standard deviation.
class FitPoints {
 public:
  // Add has no bound check, so at most capacity points may be added between Clears.
  explicit FitPoints(int capacity)
      : x_(NewVector(capacity)), y_(NewVector(capacity)), sig_(NewVector(capacity)) {}
  // False when any of the three vectors could not be allocated, which includes a capacity below 1.
  bool IsOk() const { return x_ && y_ && sig_; }
  void Add(double x, double y, double sig) {
    x_[count_] = x;
    y_[count_] = y;
    sig_[count_] = sig;
    ++count_;
  }
  const double* X() const { return x_.get(); }
  const double* Y() const { return y_.get(); }
  const double* Sig() const { return sig_.get(); }
  int Count() const { return count_; }
  // Only the count is reset; the storage is reused.
  void Clear() { count_ = 0; }

 private:
  OwnedVector x_, y_, sig_;
  int count_ = 0;
};

bool UsableDeviation(double sig) { return IsValidValue(sig) && sig > 0.0; }

}  // namespace

void SellmeierLinearResult::Clear() {
  // Four entries, because degree 3 has the background terms 1, 1/l, l^2 and l^3.
  FillInvalid(coefficient, 4);
  FillInvalid(coefficientError, 4);
  variance = varianceError = InvalidValue;
  FillInvalid(nfl, kMaxHooksLines);
  FillInvalid(nflError, kMaxHooksLines);
  corrected.Reset();
  resonance.Reset();
  status = kSellmeierNotRun;
}

void SellmeierNonlinearResult::Clear() {
  for (double* values : {nfl, nflError, centre, centreError, variance, varianceError})
    FillInvalid(values, kMaxHooksLines);
  curve.Reset();
  status = kSellmeierNotRun;
}

bool SellmeierDegreeFitted(const SellmeierLinearResult& linear,
                           const SellmeierNonlinearResult& nonlinear) {
  // A line skipped for lack of a crossing still counts, so a degree with skipped lines is reported
  // as fitted.
  return linear.status >= 0 &&
         (nonlinear.status == kSellmeierOk || nonlinear.status == kSellmeierNotConverged ||
          nonlinear.status == kSellmeierLineSkipped);
}

// --- Model routines ----------------------------------------------------------

void SellmeierBasis(double lambda, double* values, int ma) {
  // The values hold the resonance term of each table line, then the background terms up to the
  // degree; everything is cut at ma. For example, 2 lines and degree 2 give ma = 5: R0, R1, 1,
  // 1/l, l^2.
  const int lines = table.lines;
  for (int k = 0; k < lines && k < ma; ++k) values[k] = ResonanceTerm(lambda, table.wavelength[k]);
  const double background[4] = {1.0, 1.0 / lambda, lambda * lambda, lambda * lambda * lambda};
  for (int j = 0; j <= table.degree && lines + j < ma; ++j) values[lines + j] = background[j];
}

void StraightLineBasis(double x, double* values, int ma) {
  // The basis of y = a0 + a1 x.
  if (ma > 0) values[0] = 1.0;
  if (ma > 1) values[1] = x;
}

void ResonanceLineModel(double lambda, double* a, double* y, double* dyda, int) {
  const double strength = a[0];
  const double centre = a[1];
  const double q = lambda * lambda - centre * centre;
  const double term = centre * centre * lambda / q;
  *y = strength * term;
  dyda[0] = term;
  // The derivative of c^2 l / (l^2 - c^2) with respect to c is 2 c l^3 / q^2, multiplied by the
  // strength.
  dyda[1] = 2.0 * strength * centre * lambda * lambda * lambda / (q * q);
}

void LineThroughPoints(int n, double* slope, double* intercept, const double* x, const double* y) {
  double sigA = 0.0, sigB = 0.0, chi2 = 0.0, q = 0.0;
  // This is an unweighted straight-line fit whose standard errors and chi-square are discarded;
  // with two points it is the line through both.
  StraightLineFit(x, y, n, nullptr, 0, intercept, slope, &sigA, &sigB, &chi2, &q);
}

// --- Lambda scale ------------------------------------------------------------

DoubleArray LambdaScaleFit(const double* positions, const double* lineWavelengths,
                           double dispersion, int n, int L, bool print, double* gradient,
                           double* constant) {
  if (!positions || !lineWavelengths || !gradient || !constant || n < 1 || L < 1)
    return DoubleArray();
  double g = InvalidValue;
  double c = InvalidValue;
  if (L == 1) {
    // With one line, the dispersion serves as the gradient and the line's wavelength is pinned at
    // its position. For example, position 100, 5e-7 m and 1e-11 m per pixel give c = 4.99e-7.
    g = dispersion;
    c = lineWavelengths[0] - dispersion * positions[0];
  } else if (L == 2) {
    LineThroughPoints(2, &g, &c, positions, lineWavelengths);
  } else {
    OwnedVector sig = NewVector(L);
    OwnedMatrix covar = NewMatrix(2, 2);
    if (!sig || !covar) return DoubleArray();
    std::fill(sig.get(), sig.get() + L, 1.0);
    double a[2] = {0.0, 0.0};
    const int ia[2] = {1, 1};
    double variance = 0.0, spread = 0.0;
    // With three or more lines, the fit uses unit standard deviations, so LinearFit's reduced
    // chi-square is the squared scatter about the line.
    if (LinearFit(positions, lineWavelengths, sig.get(), L, a, ia, 2, StraightLineBasis,
                  covar.get(), &variance, &spread) != kFitOk)
      return DoubleArray();
    c = a[0];
    g = a[1];
    if (print) {
      // The centres carry no standard deviation of their own: the errors
      // are scaled by the scatter about the line.
      const double scatter = std::sqrt(variance);
      ProtocolPrintf("\n Fit for lambda scale: Gradient = %lg +/- %lg", g,
                     covar.get()[1][1] * scatter);
      ProtocolPrintf("\n                       Constant = %lg +/- %lg", c,
                     covar.get()[0][0] * scatter);
    }
  }
  // A zero gradient is refused because later steps divide by it to turn wavelengths back into
  // pixels.
  if (!IsValidValue(g) || g == 0.0 || !IsValidValue(c)) return DoubleArray();
  DoubleArray wavelengths(n, false);
  if (!wavelengths.IsOk()) return wavelengths;
  // Pixel i of the row has wavelength i g + c, pixel 0 being the first data point that the
  // positions refer to.
  for (int i = 0; i < n; ++i) wavelengths[i] = i * g + c;
  *gradient = g;
  *constant = c;
  return wavelengths;
}

// --- Linear fit --------------------------------------------------------------

namespace {

// Up to five resonance terms plus four background terms.
constexpr int kMaxSellmeierTerms = kMaxHooksLines + 4;

// The least-squares solution of the Sellmeier terms at count points with
// equal standard deviations. Over the few nanometres of a row, 1, 1/l, l^2
// and l^3 are nearly collinear (and their scales span fifty decades), so
// normal equations lose every digit of a degree-3 background; this solves
// by a QR decomposition of the column-scaled design matrix (modified
// Gram-Schmidt, reorthogonalised, the data carried along), which loses only
// as many digits as the terms' own condition. Coefficients into a, their
// standard errors into error, the chi-square into *chisq. kFitOk,
// kFitSingular (fewer points than terms, or terms that are linearly
// dependent on these points to within rounding) or kFitNoMemory.
class SellmeierLeastSquares {
 public:
  int Solve(const double* x, const double* y, int count, int ma, double sig, double* a,
            double* error, double* chisq) {
    // At least as many points as terms are needed; the size cap keeps count * (ma + 1) within int
    // for NewVector.
    if (count < ma || static_cast<long long>(count) * (ma + 1) > (1LL << 30)) return kFitSingular;
    OwnedVector storage = NewVector(count * (ma + 1));
    if (!storage) return kFitNoMemory;
    // The storage is column-major, with ma basis columns followed by the data column b.
    double* q = storage.get();  // column j at q + j * count; the data last
    double* b = q + static_cast<std::size_t>(ma) * count;
    double raw[kMaxSellmeierTerms];
    for (int i = 0; i < count; ++i) {
      // SellmeierBasis reads the file-level table, which LinearSellmeierFit sets before it calls
      // Solve.
      SellmeierBasis(x[i], raw, ma);
      for (int j = 0; j < ma; ++j) q[static_cast<std::size_t>(j) * count + i] = raw[j];
      b[i] = y[i];
    }
    double scale[kMaxSellmeierTerms];
    // Each column is scaled to unit length, and its components along the earlier columns are
    // removed twice, the second pass taking the rounding residue of the first; the removed parts
    // build the column of R and the length left over becomes its diagonal.
    for (int j = 0; j < ma; ++j) {
      double* v = q + static_cast<std::size_t>(j) * count;
      const double norm = Norm(v, count);
      // A zero, infinite or not-a-number column makes the system singular.
      if (!(norm > 0.0) || !std::isfinite(norm)) return kFitSingular;
      scale[j] = norm;
      for (int i = 0; i < count; ++i) v[i] /= norm;
      for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < j; ++k) r_[k][j] += Project(q + static_cast<std::size_t>(k) * count, v, count);
      const double rest = Norm(v, count);
      // A unit column with less than this left is a combination of the others.
      if (!(rest > 1e-13)) return kFitSingular;
      r_[j][j] = rest;
      for (int i = 0; i < count; ++i) v[i] /= rest;
    }
    double rb[kMaxSellmeierTerms] = {};
    // Projecting b twice gives Q^T b in rb and leaves in b the residual, whose squared length
    // gives the chi-square.
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < ma; ++k) rb[k] += Project(q + static_cast<std::size_t>(k) * count, b, count);
    *chisq = 0.0;
    for (int i = 0; i < count; ++i) *chisq += b[i] * b[i] / (sig * sig);

    // R^-1 (upper triangular), then a = diag(1/scale) R^-1 rb and the
    // covariance sig^2 diag(1/scale) R^-1 R^-T diag(1/scale).
    double inverse[kMaxSellmeierTerms][kMaxSellmeierTerms] = {};
    // R^-1 is built column by column by back substitution; only its upper triangle is non-zero.
    for (int j = 0; j < ma; ++j) {
      inverse[j][j] = 1.0 / r_[j][j];
      for (int m = j - 1; m >= 0; --m) {
        double sum = 0.0;
        for (int k = m + 1; k <= j; ++k) sum += r_[m][k] * inverse[k][j];
        inverse[m][j] = -sum / r_[m][m];
      }
    }
    for (int m = 0; m < ma; ++m) {
      double sum = 0.0, variance = 0.0;
      // With Q orthonormal, the variance of scaled coefficient m is the squared norm of row m of
      // R^-1, whose entries start at k = m.
      for (int k = m; k < ma; ++k) {
        sum += inverse[m][k] * rb[k];
        variance += inverse[m][k] * inverse[m][k];
      }
      a[m] = sum / scale[m];
      error[m] = sig * std::sqrt(variance) / scale[m];
    }
    return kFitOk;
  }

 private:
  static double Norm(const double* v, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += v[i] * v[i];
    return std::sqrt(sum);
  }
  // Removes from v its component along the unit vector u; returns it.
  static double Project(const double* u, double* v, int count) {
    double dot = 0.0;
    for (int i = 0; i < count; ++i) dot += u[i] * v[i];
    for (int i = 0; i < count; ++i) v[i] -= dot * u[i];
    return dot;
  }

  // r_ starts at zero and is accumulated with +=, so each solver object serves one Solve;
  // LinearSellmeierFit makes a new one for every call.
  double r_[kMaxSellmeierTerms][kMaxSellmeierTerms] = {};
};

}  // namespace

int LinearSellmeierFit(const double* data, const double* wavelengths, int n,
                       const SellmeierFitInput& input, int degree, SellmeierLinearResult& result,
                       double* corrected, double* errors, double* resonance) {
  const int lines = input.lines;
  if (!data || !wavelengths || !corrected || !resonance || n < 1 || lines < 1 ||
      lines > kMaxHooksLines || degree < 1 || degree > 3 || !UsableDeviation(HooksStandardDeviation))
    return kSellmeierFitFailed;
  // The table must be set before the basis is evaluated, both in the loop below and in Solve.
  for (int k = 0; k < lines; ++k) table.wavelength[k] = input.lineWavelength[k];
  table.lines = lines;
  table.degree = degree;

  // The points with valid data at which every basis function is defined.
  const int ma = lines + degree + 1;
  FitPoints points(n);
  if (!points.IsOk()) return kSellmeierNoMemory;
  double basis[kMaxSellmeierTerms];
  for (int i = 0; i < n; ++i) {
    if (!IsValidValue(data[i]) || !IsValidValue(wavelengths[i])) continue;
    SellmeierBasis(wavelengths[i], basis, ma);
    // A point at which a term is undefined, a wavelength equal to a line, is left out.
    if (std::all_of(basis, basis + ma, [](double v) { return IsValidValue(v); }))
      points.Add(wavelengths[i], data[i], HooksStandardDeviation);
  }
  double a[kMaxSellmeierTerms] = {};
  double error[kMaxSellmeierTerms] = {};
  double chisq = 0.0;
  SellmeierLeastSquares solver;
  const int status = solver.Solve(points.X(), points.Y(), points.Count(), ma,
                                  HooksStandardDeviation, a, error, &chisq);
  if (status == kFitSingular) return kSellmeierSingular;
  if (status == kFitNoMemory) return kSellmeierNoMemory;
  // nu is the number of points used minus the number of terms, so result.variance is the reduced
  // chi-square.
  fit_detail::ReducedChiSquare(chisq, points.Count() - ma, &result.variance,
                               &result.varianceError);

  // Entries 2 and 3 are zeroed first, so the background formula below can use all four terms for
  // every degree.
  for (int j = 2; j < 4; ++j) result.coefficient[j] = result.coefficientError[j] = 0.0;
  for (int k = 0; k < lines; ++k) {
    result.nfl[k] = a[k];
    result.nflError[k] = error[k];
  }
  for (int j = 0; j <= degree; ++j) {
    result.coefficient[j] = a[lines + j];
    result.coefficientError[j] = error[lines + j];
  }

  const double* coef = result.coefficient;
  const double* err = result.coefficientError;
  for (int i = 0; i < n; ++i) {
    const double l = wavelengths[i];
    double sum = 0.0;
    for (int k = 0; k < lines; ++k) sum += a[k] * ResonanceTerm(l, input.lineWavelength[k]);
    resonance[i] = sum;
    const double background = coef[0] + coef[1] / l + coef[2] * l * l + coef[3] * l * l * l;
    if (errors)
      errors[i] = HooksStandardDeviation + err[0] + err[1] / l + err[2] * l * l + err[3] * l * l * l;
    // Only the background is removed; the resonance of the lines stays in the corrected data.
    corrected[i] = IsValidValue(data[i]) ? data[i] - background : InvalidValue;
  }
  // Near a tabulated line the resonance is meaningless: two wavelength steps.
  const double window = n > 1 ? 2.0 * std::fabs(wavelengths[n - 1] - wavelengths[0]) / (n - 1) : 0.0;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < lines; ++k)
      if (std::fabs(input.lineWavelength[k] - wavelengths[i]) <= window) resonance[i] = InvalidValue;
  return kSellmeierOk;
}

// --- Nonlinear line fits -------------------------------------------------------

namespace {

// The first point of each line's segment, by line index, and one past its
// last. Lines are taken in the order of their tabulated positions along the
// row; each boundary lies after the midpoint between neighbours, clamped to
// 0..n and never before the one before it.
void SegmentBounds(const SellmeierFitInput& input, const HooksResonanceLineInput& row, int n,
                   int* first, int* last) {
  const int lines = input.lines;
  double pixel[kMaxHooksLines];
  int order[kMaxHooksLines];
  for (int k = 0; k < lines; ++k) {
    // This is the inverse of the lambda scale: the pixel at which line k's tabulated wavelength
    // falls.
    pixel[k] = (input.lineWavelength[k] - row.constant) / row.gradient;
    order[k] = k;
  }
  // The sort is stable, so lines at equal positions keep their index order.
  std::stable_sort(order, order + lines, [&](int a, int b) { return pixel[a] < pixel[b]; });
  double bound = 0.0;
  for (int j = 0; j < lines; ++j) {
    first[order[j]] = static_cast<int>(bound);
    double next = n;
    if (j + 1 < lines) {
      // The midpoint is truncated and moved one pixel on. For example, lines at pixels 20.4 and
      // 60.8 give midpoint 40.6 and boundary 41, so the first segment is pixels 0..40. The
      // boundary is kept between the previous one and n, which covers positions outside the row.
      next = std::trunc(0.5 * (pixel[order[j]] + pixel[order[j + 1]])) + 1.0;
      next = std::min(std::max(next, bound), static_cast<double>(n));
    }
    last[order[j]] = static_cast<int>(next);
    bound = next;
  }
}

}  // namespace

int NonlinearSellmeierFit(double* y, double* errors, const double* wavelengths, int n,
                          const SellmeierFitInput& input, const HooksResonanceLineInput& row,
                          const double* linearStrength, const double* linearStrengthError,
                          double epsilon, int iterations, SellmeierNonlinearResult& result,
                          double* curve) {
  const int lines = input.lines;
  const double gradient = row.gradient;
  const double constant = row.constant;
  if (!y || !wavelengths || !linearStrength || !linearStrengthError || !curve || n < 1 ||
      lines < 1 || lines > kMaxHooksLines || !IsValidValue(gradient) || gradient == 0.0 ||
      !IsValidValue(constant) || iterations < 1 || !(epsilon >= 0.0))
    return kSellmeierFitFailed;
  // Nothing is a result until every line is fitted: a failure leaves the
  // record as it starts.
  auto clear = [&result, curve, n] {
    for (double* values : {result.nfl, result.nflError, result.centre, result.centreError,
                           result.variance, result.varianceError})
      FillInvalid(values, kMaxHooksLines);
    FillInvalid(curve, n);
  };
  clear();

  int first[kMaxHooksLines];
  int last[kMaxHooksLines];
  SegmentBounds(input, row, n, first, last);

  // In each segment: the data less the other lines' resonances (from the
  // linear fit), and their uncertainty added to the standard deviation.
  for (int k = 0; k < lines; ++k)
    for (int i = first[k]; i < last[k]; ++i)
      for (int j = 0; j < lines; ++j) {
        if (j == k) continue;
        const double term = ResonanceTerm(wavelengths[i], input.lineWavelength[j]);
        y[i] -= linearStrength[j] * term;
        if (errors) errors[i] += linearStrengthError[j] * std::fabs(term);
      }

  FitPoints points(n);
  OwnedMatrix covarMatrix = NewMatrix(2, 2);
  if (!points.IsOk() || !covarMatrix) return kSellmeierNoMemory;
  double** covar = covarMatrix.get();
  int status = kSellmeierOk;
  for (int k = 0; k < lines; ++k) {
    // A line without a crossing in this row is skipped; each later line overwrites status, so it
    // reports the last line handled.
    if (row.invalid[k]) {
      status = kSellmeierLineSkipped;
      continue;
    }
    FitPoints& segment = points;  // reused for every line
    segment.Clear();
    for (int i = first[k]; i < last[k]; ++i) {
      // The deviation comes from the propagated errors, which the linear fit rewrote and the loop
      // above enlarged, or else from the global value.
      const double sig = errors ? errors[i] : HooksStandardDeviation;
      if (IsValidValue(y[i]) && IsValidValue(wavelengths[i]) && UsableDeviation(sig))
        segment.Add(wavelengths[i], y[i], sig);
    }
    // The fit starts from the linear strength and the tabulated wavelength.
    double a[2] = {linearStrength[k], input.lineWavelength[k]};
    const int ia[2] = {1, 1};
    double variance = 0.0, spread = 0.0;
    const int fit = LevenbergMarquardtFit(segment.X(), segment.Y(), segment.Sig(), segment.Count(),
                                          a, ia, 2, ResonanceLineModel, covar, &variance, &spread,
                                          epsilon, iterations);
    if (fit < 0) {
      clear();
      return fit == kFitNoMemory ? kSellmeierNoMemory : kSellmeierLineSingular;
    }
    status = fit == 0 ? kSellmeierOk : kSellmeierNotConverged;
    result.nfl[k] = a[0];
    // After LevenbergMarquardtFit the diagonal of covar holds standard errors.
    result.nflError[k] = covar[0][0];
    // The centre is turned from wavelength into pixels by the row's scale. For example, a1 - c =
    // 4e-10 with g = 1e-11 gives pixel 40; its error is divided by |g|.
    result.centre[k] = (a[1] - constant) / gradient;
    result.centreError[k] = covar[1][1] / std::fabs(gradient);
    result.variance[k] = variance;
    result.varianceError[k] = spread;
  }

  // The fitted lines; within 2 pixels of a centre the sum means nothing.
  std::fill(curve, curve + n, 0.0);
  for (int k = 0; k < lines; ++k) {
    if (!IsValidValue(result.centre[k]) || !IsValidValue(result.nfl[k])) continue;
    const double centre = gradient * result.centre[k] + constant;
    for (int i = 0; i < n; ++i) {
      const double l = wavelengths[i];
      if (std::fabs(result.centre[k] - i) <= 2.0) {
        curve[i] = InvalidValue;
      } else if (std::fabs(l * l - centre * centre) > 1e-20) {
        curve[i] += result.nfl[k] * centre * centre * l / (l * l - centre * centre);
      }
    }
  }
  return status;
}

// --- The whole fit -------------------------------------------------------------

int HooksSellmeierFit(const SellmeierFitInput& input, HooksResonanceLineInput& row, int iterations,
                      double epsilon, bool errorPropagation, SellmeierLinearResult linear[3],
                      SellmeierNonlinearResult nonlinear[3]) {
  // Every failure is reported as kSellmeierNoMemory, and callers only compare the result with
  // kSellmeierOk.
  if (!linear || !nonlinear) return kSellmeierNoMemory;
  for (int d = 0; d < 3; ++d) {
    linear[d].Clear();
    nonlinear[d].Clear();
  }
  // The row's scale is reset first, so an early return leaves no value from an earlier row.
  row.gradient = row.constant = InvalidValue;
  row.wavelengths.Reset();

  const int lines = input.lines;
  const int n = input.points;
  if (lines < 1 || lines > kMaxHooksLines || n < 1 || !input.data || iterations < 1 ||
      !(epsilon >= 0.0) || !IsValidValue(epsilon) || !UsableDeviation(HooksStandardDeviation))
    return kSellmeierNoMemory;
  for (int k = 0; k < lines; ++k)
    if (!IsValidValue(input.lineWavelength[k]) || input.lineWavelength[k] == 0.0)
      return kSellmeierNoMemory;

  // Only the lines with a centre in this row set the lambda scale.
  double positions[kMaxHooksLines];
  double centres[kMaxHooksLines];
  int found = 0;
  for (int k = 0; k < lines; ++k) {
    // A line without a finite position is marked invalid, which also makes NonlinearSellmeierFit
    // skip it.
    if (!IsValidValue(row.position[k])) row.invalid[k] = 1;
    if (row.invalid[k]) continue;
    positions[found] = row.position[k];
    centres[found] = input.lineWavelength[k];
    ++found;
  }
  // A row that no line crosses gives no lambda scale.
  if (found == 0) return kSellmeierNoMemory;

  DoubleArray work(n, false);
  DoubleArray errors;
  if (errorPropagation) errors.Allocate(n, false);
  if (!work.IsOk() || (errorPropagation && !errors.IsOk())) return kSellmeierNoMemory;
  double gradient = 0.0, constant = 0.0;
  // The scale is printed to the protocol when three or more lines set it.
  row.wavelengths = LambdaScaleFit(positions, centres, input.dispersion, n, found, true, &gradient,
                                   &constant);
  if (!row.wavelengths.IsOk()) return kSellmeierNoMemory;
  row.gradient = gradient;
  row.constant = constant;
  const double* wavelengths = row.wavelengths.Data();

  int result = kSellmeierOk;
  for (int degree = 1; degree <= 3; ++degree) {
    if (!Requested(input, degree)) continue;
    SellmeierLinearResult& lin = linear[degree - 1];
    SellmeierNonlinearResult& non = nonlinear[degree - 1];
    // Fill both allocates n values and marks them invalid, so an unrequested or failed degree
    // shows only invalid values.
    lin.corrected.Fill(InvalidValue, n);
    lin.resonance.Fill(InvalidValue, n);
    non.curve.Fill(InvalidValue, n);
    if (!lin.corrected.IsOk() || !lin.resonance.IsOk() || !non.curve.IsOk()) {
      lin.status = kSellmeierNoMemory;
      result = kSellmeierNoMemory;
      continue;
    }
    // The one errors buffer is written by the linear fit and enlarged by the nonlinear fit, once
    // for each degree.
    double* errorValues = errorPropagation ? errors.Data() : nullptr;
    lin.status = LinearSellmeierFit(input.data, wavelengths, n, input, degree, lin,
                                    lin.corrected.Data(), errorValues, lin.resonance.Data());
    if (lin.status < 0) {
      result = kSellmeierNoMemory;
      continue;
    }
    // The nonlinear fit subtracts in place, so it works on a copy and lin.corrected keeps the
    // background-corrected data.
    std::copy(lin.corrected.Data(), lin.corrected.Data() + n, work.Data());
    non.status = NonlinearSellmeierFit(work.Data(), errorValues, wavelengths, n, input, row,
                                       lin.nfl, lin.nflError, epsilon, iterations, non,
                                       non.curve.Data());
    // A failed degree marks the whole result failed, but the remaining degrees are still fitted.
    if (!SellmeierDegreeFitted(lin, non)) result = kSellmeierNoMemory;
    for (int k = 0; k < lines; ++k) {
      // The scaling comes after both fits because the nonlinear fit consumed the unscaled linear
      // strengths.
      lin.nfl[k] *= kNflPerStrength;
      lin.nflError[k] *= kNflPerStrength;
      non.nfl[k] *= kNflPerStrength;
      non.nflError[k] *= kNflPerStrength;
    }
  }
  return result;
}

// --- Row input ---------------------------------------------------------------

void FindLineCrossings(const SplinePoints* curves, int lines, long long curveRow, int xStart,
                       int xOffset, HooksResonanceLineInput& row) {
  // All five entries are reset, so lines beyond the count stay invalid.
  for (int k = 0; k < kMaxHooksLines; ++k) {
    row.invalid[k] = 1;
    row.position[k] = InvalidValue;
  }
  if (!curves || curveRow < 0 || curveRow > INT_MAX) return;
  for (int k = 0; k < lines && k < kMaxHooksLines; ++k) {
    int tolerance = 1;
    const int x = FindCurveX(curves[k], static_cast<int>(curveRow), &tolerance);
    // A negative x means the curve does not cross this row, and the line stays invalid.
    if (x < 0) continue;
    row.invalid[k] = 0;
    // The position is measured in the data row. For example, curve x 150, xStart 100 and xOffset
    // 10 give 40.
    row.position[k] = static_cast<double>(x) - xStart - xOffset;
  }
}
