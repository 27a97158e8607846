#include "recon/ProfileKernels.h"

#include <cmath>
#include <memory>
#include <utility>

#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "recon/FitLibrary.h"

namespace {

// An AllocVector block that is freed unless released to the caller.
struct VectorFree {
  void operator()(double* v) const { FreeVector(v); }
};
using Vector = std::unique_ptr<double[], VectorFree>;
Vector NewVector(long long n) {
  if (n < 1 || n > kMaxArrayLength) return Vector();
  return Vector(AllocVector(static_cast<int>(n)));
}

}  // namespace

void ReverseArray(double* v, int n) {
  if (!v) return;
  for (int i = 0; i < n / 2; ++i) std::swap(v[i], v[n - 1 - i]);
}

double* MirrorLeftSide(const double* v, int first, int centre) {
  if (!v || first < 0 || centre < first) return nullptr;
  const int m = centre - first;
  Vector out = NewVector(2LL * m + 1);
  if (!out) return nullptr;
  out[m] = v[centre];
  for (int j = 0; j < m; ++j) out[j] = out[2 * m - j] = v[first + j];
  return out.release();
}

double* MirrorRightSide(const double* v, int centre, int last) {
  if (!v || centre < 0 || last < centre) return nullptr;
  const int m = last - centre;
  Vector out = NewVector(2LL * m + 1);
  if (!out) return nullptr;
  out[m] = v[centre];
  for (int j = 1; j <= m; ++j) out[m - j] = out[m + j] = v[centre + j];
  return out.release();
}

double* AverageLeftAndRight(const double* v, int first, int centre, int last) {
  if (!v || first < 0 || centre < first || last < centre) return nullptr;
  const int m = centre - first;
  Vector out = NewVector(2LL * m + 1);
  if (!out) return nullptr;
  out[m] = v[centre];
  for (int i = first; i < centre; ++i) {
    const long long j = 2LL * centre - i;  // the mirror partner of i
    const double value = j <= last ? (v[i] + v[j]) * 0.5 : v[i];
    out[i - first] = value;
    out[j - first] = value;
  }
  return out.release();
}

double CentreOfGravity(const double* v, int first, int last) {
  double weighted = 0.0;
  double total = 0.0;
  if (v && first >= 0 && first <= last) {
    for (int i = first; i <= last; ++i) {
      const double a = std::fabs(v[i]);
      if (!IsValidValue(a)) continue;
      weighted += i * a;
      total += a;
    }
  }
  if (total == 0.0) return InvalidValuePositive;
  return weighted / total;
}

double* RemoveLinearTilt(const double* v, int first, int last) {
  if (!v || first < 0 || last <= first) return nullptr;
  Vector out = NewVector(static_cast<long long>(last) - first + 1);
  if (!out) return nullptr;
  const double rise = v[last] - v[first];
  for (int i = first; i <= last; ++i)
    out[i - first] = v[i] - (v[first] + rise * (i - first) / (last - first));
  // Exactly zero at both ends, whatever the rounding of the line.
  out[0] = 0.0;
  out[last - first] = 0.0;
  return out.release();
}

double* RemoveFittedLinearTilt(const double* v, int n, int first, int last, double* a, double* b,
                               double* sigmaA, double* sigmaB) {
  if (!v || n < 1 || first < 0 || last <= first || last > n) return nullptr;
  Vector xs = NewVector(n);
  Vector ys = NewVector(n);
  if (!xs || !ys) return nullptr;
  int count = 0;
  auto collect = [&](int i) {
    if (!IsValidValue(v[i])) return;
    xs[count] = i;
    ys[count] = v[i];
    ++count;
  };
  for (int i = 0; i < first; ++i) collect(i);
  for (int i = last; i < n; ++i) collect(i);
  double fa, fb, sa, sb, chi2, q;
  // Fewer than two points fix no line: a profile less an undefined line
  // would be all not-a-number.
  if (StraightLineFit(xs.get(), ys.get(), count, nullptr, 0, &fa, &fb, &sa, &sb, &chi2, &q) !=
      kFitOk)
    return nullptr;
  Vector out = NewVector(n);
  if (!out) return nullptr;
  for (int i = 1; i < n - 1; ++i) out[i] = v[i] - fa - fb * i;
  if (a) *a = fa;
  if (b) *b = fb;
  if (sigmaA) *sigmaA = sa;
  if (sigmaB) *sigmaB = sb;
  return out.release();
}

namespace {

// The power coefficients in t of the cubic with Newton nodes z[0..2] and
// divided differences f[0..3]: f0 + f1 (t - z0) + f2 (t - z0)(t - z1)
// + f3 (t - z0)(t - z1)(t - z2), expanded by nested multiplication.
void NewtonToPower(const double* z, const double* f, double* c) {
  double p[4] = {f[3], 0.0, 0.0, 0.0};  // coefficients of the nested polynomial
  for (int k = 2; k >= 0; --k) {
    // p <- p * (t - z[k]) + f[k]
    for (int j = 3; j >= 1; --j) p[j] = p[j - 1] - z[k] * p[j];
    p[0] = f[k] - z[k] * p[0];
  }
  for (int j = 0; j < 4; ++j) c[j] = p[j];
}

// Divided differences of four nodes z with values w; a repeated node
// (z[i] == z[i + 1]) takes the given slope as its first difference.
void DividedDifferences(const double* z, const double* w, double slope, double* f) {
  double d[4] = {w[0], w[1], w[2], w[3]};
  f[0] = d[0];
  for (int order = 1; order < 4; ++order) {
    for (int i = 3; i >= order; --i) {
      const double h = z[i] - z[i - order];
      d[i] = h == 0.0 ? slope : (d[i] - d[i - 1]) / h;
    }
    f[order] = d[order];
  }
}

}  // namespace

bool PiecewiseCubicCoefficients(int n, const double* x, const double* y, double* c0, double* c1,
                                double* c2, double* c3, bool interiorOnly) {
  if (n < 4 || !x || !y || !c0 || !c1 || !c2 || !c3) return false;
  auto store = [&](int k, const double* z, const double* w) {
    double f[4], c[4];
    DividedDifferences(z, w, 0.0, f);
    NewtonToPower(z, f, c);
    c0[k] = c[0];
    c1[k] = c[1];
    c2[k] = c[2];
    c3[k] = c[3];
  };
  for (int k = 1; k <= n - 3; ++k) store(k, x + k - 1, y + k - 1);
  if (!interiorOnly) {
    // A doubled end node carries the zero end slope.
    const double zs[4] = {x[0], x[0], x[1], x[2]};
    const double ws[4] = {y[0], y[0], y[1], y[2]};
    store(0, zs, ws);
    const double ze[4] = {x[n - 3], x[n - 2], x[n - 1], x[n - 1]};
    const double we[4] = {y[n - 3], y[n - 2], y[n - 1], y[n - 1]};
    store(n - 2, ze, we);
  }
  return true;
}

double* RescaleProfile(const double* v, int n, int newN) {
  if (!v || n < 4 || newN < 1) return nullptr;
  Vector out = NewVector(newN);
  Vector x = NewVector(n), c0 = NewVector(n), c1 = NewVector(n), c2 = NewVector(n),
         c3 = NewVector(n);
  if (!out || !x || !c0 || !c1 || !c2 || !c3) return nullptr;
  for (int i = 0; i < n; ++i) x[i] = i;
  PiecewiseCubicCoefficients(n, x.get(), v, c0.get(), c1.get(), c2.get(), c3.get(), false);
  const double step = newN > 1 ? static_cast<double>(n - 1) / (newN - 1) : 0.0;
  for (int j = 0; j < newN - 1; ++j) {
    const double p = j * step;
    int k = static_cast<int>(p);
    if (k > n - 2) k = n - 2;
    out[j] = c0[k] + p * (c1[k] + p * (c2[k] + p * c3[k]));
  }
  out[newN - 1] = v[n - 1];
  return out.release();
}

double* SplineThroughValidPoints(const double* v, int n, int newN, bool markInvalid) {
  if (!v || n < 1 || newN < 1) return nullptr;
  int valid = 0;
  for (int i = 0; i < n; ++i)
    if (IsValidValue(v[i])) ++valid;
  // A spline needs two points; one alone has no interval to evaluate in.
  if (valid < 2) return nullptr;
  Vector xs = NewVector(valid), ys = NewVector(valid), y2 = NewVector(valid);
  Vector out = NewVector(newN);
  std::unique_ptr<int[]> invalid(new (std::nothrow) int[static_cast<std::size_t>(n - valid + 1)]);
  if (!xs || !ys || !y2 || !out || !invalid) return nullptr;
  int nValid = 0, nInvalid = 0;
  for (int i = 0; i < n; ++i) {
    if (IsValidValue(v[i])) {
      xs[nValid] = i;
      ys[nValid] = v[i];
      ++nValid;
    } else {
      invalid[nInvalid++] = i;
    }
  }
  constexpr double kNaturalEnd = 1e50;
  SplineSecondDerivatives(xs.get(), ys.get(), valid, kNaturalEnd, kNaturalEnd, y2.get());
  const double step = newN > 1 ? static_cast<double>(n - 1) / (newN - 1) : 0.0;
  for (int j = 0; j < newN; ++j)
    SplineEvaluate(xs.get(), ys.get(), y2.get(), valid, j * step, &out[j]);
  if (markInvalid && nInvalid > 0) {
    if (newN >= n) {
      // Each output looks at its nearest input.
      int next = 0;  // invalid indices ascend, and so do the nearest inputs
      for (int j = 0; j < newN; ++j) {
        const long long nearest = static_cast<long long>(j * step + 0.5);
        while (next < nInvalid && invalid[next] < nearest) ++next;
        if (next < nInvalid && invalid[next] == nearest) out[j] = InvalidValuePositive;
      }
    } else {
      // Fewer outputs: each invalid input marks the output nearest to it.
      const double scale = newN > 1 ? static_cast<double>(newN - 1) / (n - 1) : 0.0;
      for (int k = 0; k < nInvalid; ++k) {
        const long long j = static_cast<long long>(invalid[k] * scale + 0.5);
        if (j < newN) out[j] = InvalidValuePositive;
      }
    }
  }
  return out.release();
}
