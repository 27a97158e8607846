/*
 * Numerical routines on plain arrays: a dense linear solver, a uniform random generator, cubic
 * spline interpolation and the circle through three pixel points. LUDecomposition rewrites a
 * square matrix in place and records its row exchanges in indx; LUBackSubstitution needs that
 * matrix and indx, and SolveLinearSystem calls the two in order. SplineSecondDerivatives fills y2,
 * which SplineEvaluate needs together with the same x and y. RandomUniformLong and
 * RandomUniformTimeSeeded share one process-wide generator state, so a reseed through either
 * changes what the other returns next.
 */
#include "data/NumericUtils.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "data/Services.h"

// Entries are zero-initialised; null for n < 1 or when memory is short. Release with FreeVector.
double* AllocVector(int n) {
  if (n < 1) return nullptr;
  return new (std::nothrow) double[static_cast<std::size_t>(n)]();
}

void FreeVector(double* v) { delete[] v; }

// Crout decomposition in place: afterwards a holds L below the diagonal (its unit diagonal not
// stored) and U on and above it, for the rows permuted as indx records; d becomes +1 or -1 by the
// parity of the exchanges. Returns -1 only when the scale buffer cannot be allocated; a singular
// matrix is not reported.
int LUDecomposition(double** a, int n, int* indx, double* d) {
  constexpr double kTiny = 1.0e-50;
  std::unique_ptr<double[]> scale(new (std::nothrow) double[static_cast<std::size_t>(n)]);
  if (!scale) return -1;
  *d = 1.0;
  // Implicit pivoting: each row is scaled by its largest magnitude. An
  // all-zero row is not refused (its scale becomes infinite).
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) big = std::fabs(a[i][j]) > big ? std::fabs(a[i][j]) : big;
    scale[i] = 1.0 / big;
  }
  for (int j = 0; j < n; ++j) {
    // Column j is finished top to bottom: first the U entries above the diagonal, then the sums
    // for rows j and below, which are the pivot candidates before division.
    for (int i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0.0;
    int pivot = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      // Among equal candidates the last one wins.
      const double candidate = scale[i] * std::fabs(sum);
      if (candidate >= big) {
        big = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      // Exchange row contents, not row pointers: the matrix is freed
      // through its first row pointer.
      for (int k = 0; k < n; ++k) std::swap(a[pivot][k], a[j][k]);
      *d = -*d;
      // Row j's scale moves with its contents to row pivot; row j's own scale is not read again.
      scale[pivot] = scale[j];
    }
    indx[j] = pivot;
    // A zero pivot becomes 1e-50, so the divisions here and in LUBackSubstitution stay finite; a
    // singular system still gets a huge solution.
    if (a[j][j] == 0.0) a[j][j] = kTiny;
    if (j != n - 1) {
      const double inverse = 1.0 / a[j][j];
      for (int i = j + 1; i < n; ++i) a[i][j] *= inverse;
    }
  }
  return 0;
}

// Overwrites b with the solution and leaves a and indx unchanged, so one decomposition serves
// several right-hand sides. For a = [[2]], indx = {0}, b = {6}: the forward pass keeps 6 and the
// back pass gives 6 / 2 = 3.
void LUBackSubstitution(double** a, int n, const int* indx, double* b) {
  int first = -1;  // the first non-zero entry of the permuted right-hand side
  // The forward pass undoes the row permutation entry by entry while solving with L; until the
  // first non-zero entry is found the inner loop is skipped.
  for (int i = 0; i < n; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (first >= 0) {
      for (int j = first; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != 0.0) {
      first = i;
    }
    b[i] = sum;
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

// a ends as its decomposition and b as the solution; n < 1 does nothing and returns 0, -1 means
// memory was short.
int SolveLinearSystem(double** a, double* b, int n) {
  if (n < 1) return 0;
  std::unique_ptr<int[]> indx(new (std::nothrow) int[static_cast<std::size_t>(n)]);
  if (!indx) return -1;
  double d;
  if (LUDecomposition(a, n, indx.get(), &d) != 0) return -1;
  LUBackSubstitution(a, n, indx.get(), b);
  return 0;
}

namespace {

// Two multiplicative congruential generators; each kQ is its modulus divided by its multiplier and
// each kR the remainder (2147483563 = 40014 * 53668 + 12211), as SchrageStep requires.
constexpr long kM1 = 2147483563;
constexpr long kM2 = 2147483399;
constexpr long kA1 = 40014;
constexpr long kA2 = 40692;
constexpr long kQ1 = 53668;
constexpr long kQ2 = 52774;
constexpr long kR1 = 12211;
constexpr long kR2 = 3791;
constexpr int kTableSize = 32;
constexpr long kTableDivisor = 1 + (kM1 - 1) / kTableSize;  // 67108862
// Results stay below 1.0, so a caller scaling by n never gets n itself.
constexpr double kLargest = 0.99999988;

// Process-wide state of the generator.
struct GeneratorState {
  long second = 123456789;
  long shuffled = 0;
  long table[kTableSize] = {};
} generator;

// One step of a multiplicative congruential generator by Schrage's method.
long SchrageStep(long s, long a, long q, long r, long m) {
  // Computes a * s mod m without forming a * s, so no intermediate leaves the long range; this
  // needs r < q, which holds for both constant sets.
  const long k = s / q;
  s = a * (s - k * q) - k * r;
  if (s < 0) s += m;
  return s;
}

}  // namespace

// A seed of 0 or less restarts: its absolute value (0 becomes 1) seeds both streams, eight steps
// are discarded and the next 32 fill the shuffle table. The seed is written back positive, so
// passing the same variable again continues the sequence.
double RandomUniformLong(int* seed) {
  long s = *seed;
  if (s <= 0) {
    s = -s;
    if (s < 1) s = 1;
    generator.second = s;
    for (int j = kTableSize + 7; j >= 0; --j) {
      s = SchrageStep(s, kA1, kQ1, kR1, kM1);
      if (j < kTableSize) generator.table[j] = s;
    }
    generator.shuffled = generator.table[0];
  }
  s = SchrageStep(s, kA1, kQ1, kR1, kM1);
  generator.second = SchrageStep(generator.second, kA2, kQ2, kR2, kM2);
  // shuffled lies in 1 .. kM1 - 1, and dividing by 67108862 maps it to a table index 0 to 31
  // (2147483562 / 67108862 is just under 32).
  const long j = generator.shuffled / kTableDivisor;
  generator.shuffled = generator.table[j] - generator.second;
  generator.table[j] = s;
  if (generator.shuffled < 1) generator.shuffled += kM1 - 1;
  *seed = static_cast<int>(s);
  const double value = static_cast<double>(generator.shuffled) / static_cast<double>(kM1);
  return value > kLargest ? kLargest : value;
}

namespace {
const auto kProgramStart = std::chrono::steady_clock::now();
}

double RandomUniformTimeSeeded() {
  // Made once from the wall-clock seconds plus the milliseconds since program start, and kept at 0
  // or less so the first call restarts the generator.
  static int seed = [] {
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - kProgramStart)
                             .count();
    const long long t = static_cast<long long>(std::time(nullptr)) + ms;
    return static_cast<int>(-(std::llabs(t) % INT_MAX));
  }();
  return RandomUniformLong(&seed);
}

// Second derivatives of the cubic spline through n points with ascending, distinct x (equal
// neighbours divide by zero), by forward elimination of the tridiagonal system and back
// substitution. An end slope above 9.9e29 makes that end natural (second derivative 0). For n < 2
// or short memory y2 is left untouched.
void SplineSecondDerivatives(const double* x, const double* y, int n, double slope1,
                             double slopeN, double* y2) {
  constexpr double kNatural = 9.9e29;
  if (n < 2) return;
  std::unique_ptr<double[]> u(new (std::nothrow) double[static_cast<std::size_t>(n - 1)]);
  if (!u) return;
  if (slope1 > kNatural) {
    y2[0] = 0.0;
    u[0] = 0.0;
  } else {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - slope1);
  }
  for (int i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  double qn = 0.0;
  double un = 0.0;
  if (slopeN <= kNatural) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) *
         (slopeN - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

int SplineEvaluate(const double* x, const double* y, const double* y2, int n, double x0,
                   double* y0) {
  int klo = 0;
  int khi = n - 1;
  // Bisection needs ascending x; an x0 beyond either end lands in the end interval, so the spline
  // is extrapolated.
  while (khi - klo > 1) {
    const int k = (khi + klo) >> 1;
    if (x[k] > x0)
      khi = k;
    else
      klo = k;
  }
  const double h = x[khi] - x[klo];
  // Also reached for n = 1, where klo and khi are both 0; y0 is then left unset.
  if (h == 0.0) {
    ProtocolPrintf("\nSpline Evaluation: Equal Abscissae x[%d] = %g and x[%d] = %g", khi, x[khi],
                   klo, x[klo]);
    return -1;
  }
  // a and b weight the two interval ends linearly; x = {0, 1, 2} and x0 = 1.5 give klo 1, khi 2
  // and a = b = 0.5, and the y2 terms add the cubic part.
  const double a = (x[khi] - x0) / h;
  const double b = (x0 - x[klo]) / h;
  *y0 = a * y[klo] + b * y[khi] +
        ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
  return 0;
}

void SwapPoints(point& a, point& b) { std::swap(a, b); }

namespace {
// floor(v + 0.5) as an int, or false when it does not fit.
bool RoundToInt(double v, int* out) {
  const double r = std::floor(v + 0.5);
  // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
  if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX))) return false;
  *out = static_cast<int>(r);
  return true;
}
}  // namespace

bool CircleCentre(int x1, int y1, int x2, int y2, int x3, int y3, int* centre) {
  // The slopes of chords P1P2 and P2P3 are used, so P2 and P3 are exchanged when P1P2 is vertical
  // or horizontal, then P1 and P2 when P2P3 is vertical; a vertical chord that remains gives no
  // centre.
  if (x1 == x2 || y1 == y2) {
    std::swap(x2, x3);
    std::swap(y2, y3);
  }
  if (x2 == x3) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (x1 == x2 || x2 == x3) return false;
  const double ma = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
  const double mb = static_cast<double>(y3 - y2) / static_cast<double>(x3 - x2);
  // Equal slopes mean collinear points, whose bisectors never meet.
  if (ma == mb) return false;
  // The centre is where the perpendicular bisectors of the two chords meet; cy uses a chord with
  // nonzero slope. For (1,0), (0,1), (-1,0): ma = -1, mb = 1, cx = 0 and cy = 0.5 + 0.5 / -1 = 0.
  const double cx =
      (ma * mb * (y1 - y3) + mb * (x1 + x2) - ma * (x2 + x3)) * 0.5 / (mb - ma);
  const double cy = ma == 0.0 ? (y2 + y3) * 0.5 + ((x2 + x3) * 0.5 - cx) / mb
                              : (y1 + y2) * 0.5 + ((x1 + x2) * 0.5 - cx) / ma;
  // Nearly collinear points put the centre beyond any pixel coordinate.
  int cxi, cyi;
  if (!RoundToInt(cx, &cxi) || !RoundToInt(cy, &cyi)) return false;
  centre[0] = cxi;
  centre[1] = cyi;
  return true;
}

int CircleRadius(int x1, int y1, int x2, int y2, int x3, int y3) {
  // Circumradius a*b*c / (4 * area) with Heron's formula; differences are taken in long long so no
  // coordinate difference or square overflows. (1,0), (0,1), (-1,0) give sides √2, 2, √2, area 1
  // and radius 1.
  auto length = [](long long dx, long long dy) {
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
  };
  const double a = length(static_cast<long long>(x2) - x1, static_cast<long long>(y2) - y1);
  const double b = length(static_cast<long long>(x3) - x1, static_cast<long long>(y3) - y1);
  const double c = length(static_cast<long long>(x3) - x2, static_cast<long long>(y3) - y2);
  const double s = (a + b + c) / 2.0;
  const double r = (a * b * c / 4.0) / std::sqrt(s * (s - a) * (s - b) * (s - c));
  int radius;
  // Collinear points have no finite radius.
  if (!RoundToInt(r, &radius)) return INT_MAX;
  return radius;
}

bool CircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3, int* radius, int* centre) {
  // The radius is computed only when a centre was found; on false neither output is written.
  if (!CircleCentre(x1, y1, x2, y2, x3, y3, centre)) return false;
  *radius = CircleRadius(x1, y1, x2, y2, x3, y3);
  return true;
}
