#include "data/MathConstants.h"
#include "recon/AbelFourier.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleArray.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "recon/AbelCommon.h"
#include "recon/IntCosTable.h"

namespace {
constexpr int kMaxOrder = kCosineOrders - 1;

struct MatrixFree {
  void operator()(double** m) const { tFreeMatrix(m); }
};
using Matrix = std::unique_ptr<double*[], MatrixFree>;
struct VectorFree {
  void operator()(double* v) const { FreeVector(v); }
};
using Vector = std::unique_ptr<double[], VectorFree>;

// The sum of a[j] b[j], in four interleaved partial sums (an order that the
// compiler can keep in vector registers, the same on every run).
double DotProduct(const double* a, const double* b, int m) {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  int j = 0;
  for (; j + 4 <= m; j += 4)
    for (int l = 0; l < 4; ++l) s[l] += a[j + l] * b[j + l];
  for (; j < m; ++j) s[0] += a[j] * b[j];
  return (s[0] + s[1]) + (s[2] + s[3]);
}

}  // namespace

int FourierMethodInversion(double* reconstruction, const double* data, int first, int centre,
                           int lo, int hi, double* integral, double* deviation, double* chi,
                           double* curvature) {
  if (chi) *chi = 0.0;
  if (curvature) *curvature = 0.0;
  if (!reconstruction || !data || !integral || !deviation || !chi || !curvature || first < 0 ||
      centre <= first || lo < 0 || hi < lo || hi > kMaxOrder ||
      2LL * (centre - first) + 1 > kMaxArrayLength)
    return AbelKernelBadArguments;
  const int n = centre - first;
  const int m = 2 * n + 1;
  const int k = hi - lo + 1;
  Matrix normal(tMatrix<double>(k, k));
  Matrix basis(tMatrix<double>(k, m));
  Vector tau(AllocVector(m)), fitted(AllocVector(m)), rhs(AllocVector(k));
  if (!normal || !basis || !tau || !fitted || !rhs) return AbelKernelNoMemory;

  for (int j = 0; j < m; ++j) tau[j] = kCosineRadius * std::abs(n - j) / n;
  // The data scaled to the disc of radius 255, mirrored about the centre.
  for (int j = 0; j <= n; ++j) fitted[j] = fitted[2 * n - j] = kCosineRadius * data[first + j] / n;

  // The normal equations over all 2 N + 1 samples: every sample but the
  // centre enters twice.
  const IntCosCoefficients& table = IntCosTable();
  for (int row = 0; row < k; ++row)
    for (int j = 0; j < m; ++j) basis[row][j] = IntCosProjection(table, lo + row, tau[j]);
  for (int row = 0; row < k; ++row) {
    const double* b = basis[row];
    rhs[row] = DotProduct(fitted.get(), b, m);
    for (int column = row; column < k; ++column)
      normal[row][column] = normal[column][row] = DotProduct(b, basis[column], m);
  }
  if (SolveLinearSystem(normal.get(), rhs.get(), k) != 0) return AbelKernelNoMemory;

  // The series, its forward transform and its second derivative in the
  // radius at every sample; cos(o x) for the orders lo..hi by the recurrence
  // cos((o + 1) x) = 2 cos x cos(o x) - cos((o - 1) x).
  const double toData = n / kCosineRadius;
  long double sumSquares = 0.0L, sumCurvature = 0.0L;
  for (int j = 0; j < m; ++j) {
    const double angle = kPi * tau[j] / kCosineRadius;
    const double twiceCos = 2.0 * std::cos(angle);
    double before = std::cos((lo - 1) * angle), current = std::cos(lo * angle);
    double f = 0.0, forward = 0.0, second = 0.0;
    for (int row = 0; row < k; ++row) {
      const int order = lo + row;
      const double x = rhs[row];
      const double sign = (order % 2) ? -1.0 : 1.0;  // (-1)^o
      forward += x * basis[row][j];
      if (order == 0) {
        f += x;
      } else {
        f += x * (1.0 - sign * current);
        const double wave = order * kPi / n;  // angular frequency per sample of radius
        second += x * sign * wave * wave * current;
      }
      const double next = twiceCos * current - before;
      before = current;
      current = next;
    }
    reconstruction[j] = f;
    integral[j] = forward * toData;
    deviation[j] = data[first + (j <= n ? j : 2 * n - j)] - integral[j];
    sumSquares += static_cast<long double>(deviation[j]) * deviation[j];
    sumCurvature += std::fabs(second);
  }
  *chi = static_cast<double>(sumSquares);
  *curvature = static_cast<double>(sumCurvature);
  return AbelKernelOk;
}

DoubleArray DoubleArray::AbelInversionFourierMethod(
    int first, int centre, int minOrder, int maxOrder, bool search, ProgressFrame** progress,
    DoubleArray& integralOut, DoubleArray& deviationOut, int* bestMin, int* bestMax, double* chi,
    double* curvature) const {
  // The scaling to the disc divides by N: a profile whose edge is its centre
  // has nothing to invert.
  if (!IsAbelProfileRange(*this, first, centre) || centre == first || minOrder < 0 ||
      maxOrder < minOrder || maxOrder > kMaxOrder || !bestMin || !bestMax || !chi || !curvature)
    return RefuseAbelInversion(progress);
  AbelOutputs out(*this, first, centre);
  if (!out.IsOk()) return RefuseAbelInversion(progress);
  *bestMin = minOrder;
  *bestMax = maxOrder;
  *chi = *curvature = DBL_MAX;
  auto run = [&](int lo, int hi, double* runChi, double* runCurvature) {
    if (FourierMethodInversion(out.reconstruction.Data(), data, first, centre, lo, hi,
                               out.integral.Data(), out.deviation.Data(), runChi,
                               runCurvature) == AbelKernelOk)
      return true;
    ProtocolPrintf("\nFourier Method: Not Enough Memory");
    FinishAbelProgress(progress);
    return false;
  };
  if (search) {
    // From the widest range down; on equal chi the range met first stays.
    for (int hi = maxOrder; hi >= minOrder; --hi) {
      const int percent =
          minOrder == maxOrder ? 100 : 100 - (hi - minOrder) * 100 / (maxOrder - minOrder);
      if (AbelProgressAborted(progress, percent)) break;
      for (int lo = minOrder; lo <= hi; ++lo) {
        double runChi, runCurvature;
        if (!run(lo, hi, &runChi, &runCurvature)) return DoubleArray();
        if (runChi < *chi) {
          *bestMin = lo;
          *bestMax = hi;
          *chi = runChi;
        }
      }
    }
  }
  // Once more for the best range, so that every output describes it.
  if (!run(*bestMin, *bestMax, chi, curvature)) return DoubleArray();
  FinishAbelProgress(progress);
  return out.Deliver(integralOut, deviationOut);
}
