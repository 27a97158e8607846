#include "recon/AbelFInterpolation.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "recon/AbelCommon.h"

namespace {

// A cubic in the radius: q(r) = c[0] + c[1] r + c[2] r^2 + c[3] r^3.
struct RadialCubic {
  double c[4] = {0.0, 0.0, 0.0, 0.0};

  double operator()(double r) const { return c[0] + r * (c[1] + r * (c[2] + r * c[3])); }
  // This cubic times (r - z); the r^3 term must be free (c[3] == 0).
  RadialCubic TimesRootAt(double z) const {
    return {{-z * c[0], c[0] - z * c[1], c[1] - z * c[2], c[2]}};
  }
  RadialCubic Plus(double factor, const RadialCubic& other) const {
    RadialCubic sum;
    for (int k = 0; k < 4; ++k) sum.c[k] = c[k] + factor * other.c[k];
    return sum;
  }
};

// The straight line through (r1, v1) and (r2, v2), r1 != r2.
RadialCubic LineThrough(double r1, double v1, double r2, double v2) {
  const double slope = (v1 - v2) / (r1 - r2);
  return {{v2 - slope * r2, slope, 0.0, 0.0}};
}

// The coefficients of p(C - u) from those of p(u). The substitution is its
// own inverse, so it turns a cubic in the index coordinate x into one in the
// radius r = C - x and back.
void Reflect(const double* p, double centre, double* q) {
  const double C = centre;
  q[0] = p[0] + C * (p[1] + C * (p[2] + C * p[3]));
  q[1] = -(p[1] + 2.0 * C * p[2] + 3.0 * C * C * p[3]);
  q[2] = p[2] + 3.0 * C * p[3];
  q[3] = -p[3];
}

// A piece at sample position x, in the one order of operations that every
// value of a piece is formed in (the build does not contract it into fused
// multiply-adds, so equal operands give equal results).
double IndexCubic(double a, double b, double c, double d, double x) {
  return a + x * (b + x * (c + x * d));
}

// sqrt(r^2 - y^2) for 0 <= y <= r, formed without the cancellation of r^2 - y^2.
double HalfChord(double r, double y) { return std::sqrt((r - y) * (r + y)); }

// 2 int q(r) r / sqrt(r^2 - y^2) dr over max(y, inner) .. outer; 0 when
// y >= outer.
double AbelOfCubic(const RadialCubic& q, double inner, double outer, double y) {
  if (y >= outer) return 0.0;
  const double lower = inner > y ? inner : y;
  return CubicAbelAntiderivative(y, HalfChord(outer, y), q.c[0], q.c[1], q.c[2], q.c[3]) -
         CubicAbelAntiderivative(y, HalfChord(lower, y), q.c[0], q.c[1], q.c[2], q.c[3]);
}

struct Storage {
  explicit Storage(int pieces, int scratchSize)
      : a(new (std::nothrow) double[pieces]()),
        b(new (std::nothrow) double[pieces]()),
        c(new (std::nothrow) double[pieces]()),
        d(new (std::nothrow) double[pieces]()),
        nodes(new (std::nothrow) int[pieces + 1]()),
        values(new (std::nothrow) double[pieces + 1]()),
        scratch(new (std::nothrow) double[scratchSize]()) {}
  bool Ok() const { return a && b && c && d && nodes && values && scratch; }

  std::unique_ptr<double[]> a, b, c, d;  // the pieces in the index coordinate
  std::unique_ptr<int[]> nodes;
  std::unique_ptr<double[]> values;   // the node values v_k
  std::unique_ptr<double[]> scratch;  // finished pieces at the next segment's samples
};

// The one fit, with its geometry and the pieces found so far.
class OnionPeeling {
 public:
  OnionPeeling(const double* data, int first, int centre, int pieces, Storage& s)
      : data_(data), centre_(centre), n_(pieces), s_(s) {
    const long long span = centre - first;
    for (int k = 0; k <= n_; ++k) s_.nodes[k] = first + static_cast<int>(k * span / n_);
  }

  // Fits every piece from the edge inwards; false when a piece's normal
  // equations are singular.
  bool Run() {
    if (!FitOutermost()) return false;
    for (int k = 1; k <= n_ - 2; ++k)
      if (!FitInner(k)) return false;
    return FitInnermost();
  }

 private:
  int Node(int k) const { return s_.nodes[k]; }
  double Radius(int k) const { return centre_ - Node(k); }
  double Lateral(int i) const { return centre_ - i; }

  RadialCubic PieceInRadius(int k) const {
    const double p[4] = {s_.a[k], s_.b[k], s_.c[k], s_.d[k]};
    RadialCubic q;
    Reflect(p, centre_, q.c);
    return q;
  }
  // Contribution of the whole piece k at lateral distance y <= its inner radius.
  double PieceIntegral(int k, double y) const {
    return AbelOfCubic(PieceInRadius(k), Radius(k + 1), Radius(k), y);
  }
  // Pieces 0..count - 1 at lateral distance y.
  double FinishedPieces(int count, double y) const {
    double sum = 0.0;
    for (int m = 0; m < count; ++m) sum += PieceIntegral(m, y);
    return sum;
  }

  // Stores the piece found in the radius, and its value at the next node.
  void Keep(int k, const RadialCubic& q) {
    double p[4];
    Reflect(q.c, centre_, p);
    Keep(k, p);
  }
  void Keep(int k, const double* p) {
    s_.a[k] = p[0];
    s_.b[k] = p[1];
    s_.c[k] = p[2];
    s_.d[k] = p[3];
    s_.values[k + 1] = IndexCubic(p[0], p[1], p[2], p[3], Node(k + 1));
  }

  // Accumulates the samples of segment k (x_k + 1 .. x_{k+1}): their
  // finished-piece sums are the scratch plus piece k - 1, then the scratch
  // is refilled with the sums of pieces 0..k - 1 over segment k + 1 (when
  // there is one) and those samples are accumulated too.
  template <class Accumulate>
  void OverWindow(int k, bool withNextSegment, Accumulate accumulate) {
    for (int i = Node(k) + 1; i <= Node(k + 1); ++i) {
      double& finished = s_.scratch[i - Node(k) - 1];
      if (k >= 1) finished += PieceIntegral(k - 1, Lateral(i));
      accumulate(i, finished);
    }
    if (!withNextSegment) return;
    for (int i = Node(k + 1) + 1; i <= Node(k + 2); ++i) {
      double& finished = s_.scratch[i - Node(k + 1) - 1];
      finished = FinishedPieces(k, Lateral(i));
      accumulate(i, finished);
    }
  }

  // Piece 0: value and slope 0 at the edge, two free weights fitted over
  // segments 0 and 1. The basis (r0 - r)^2, (r0 - r)^3 spans the same cubics
  // as (x - x0)^2 and (x - x0)^2 (x + 2 x0) and keeps the equations well
  // conditioned wherever the profile lies.
  bool FitOutermost() {
    const double r0 = Radius(0);
    const RadialCubic one{{1.0, 0.0, 0.0, 0.0}};
    const RadialCubic b1 = one.TimesRootAt(r0).TimesRootAt(r0);
    const RadialCubic b2 = b1.TimesRootAt(r0);
    TwoBasisNormalEquations sums;
    OverWindow(0, true, [&](int i, double) {
      const double y = Lateral(i);
      sums.Add(AbelOfCubic(b1, y, r0, y), AbelOfCubic(b2, y, r0, y), data_[i]);
    });
    double w1, w2;
    if (!sums.Solve(&w1, &w2)) return false;
    // In the index coordinate, with u = x - x0, the piece is w1 u^2 - w2 u^3.
    // Its coefficients are formed from that shifted form, not by reflecting
    // the radial cubic: the value at the edge must be 0 exactly, and p(x0)
    // summed from the reflected coefficients keeps a rounding residue that
    // grows with the size of the profile. The constant is the one that makes
    // the piece's own evaluation at x0 vanish (0 - t rather than -t, so that
    // the edge is +0, never -0, and no table shows "-0").
    const double x0 = Node(0), c = w1, d = -w2;
    double p[4] = {0.0, -2.0 * c * x0 + 3.0 * d * x0 * x0, c - 3.0 * d * x0, d};
    p[0] = 0.0 - IndexCubic(0.0, p[1], p[2], p[3], x0);
    Keep(0, p);
    return true;
  }

  // Piece k: through the node values v_{k-1} and v_k, so continuous with
  // piece k - 1 at both nodes, two free weights fitted over segments k and
  // k + 1. (r - r_{k-1})(r - r_k) and that times (r - r_k) span the same
  // cubics as the product of the two node factors alone and times
  // (x + x_{k-1} + x_k).
  bool FitInner(int k) {
    const double outer = Radius(k - 1), inner = Radius(k);
    const RadialCubic line = LineThrough(outer, s_.values[k - 1], inner, s_.values[k]);
    const RadialCubic b1 = RadialCubic{{1.0, 0.0, 0.0, 0.0}}.TimesRootAt(outer).TimesRootAt(inner);
    const RadialCubic b2 = b1.TimesRootAt(inner);
    TwoBasisNormalEquations sums;
    OverWindow(k, true, [&](int i, double finished) {
      const double y = Lateral(i);
      const double rest = data_[i] - finished - AbelOfCubic(line, y, inner, y);
      sums.Add(AbelOfCubic(b1, y, inner, y), AbelOfCubic(b2, y, inner, y), rest);
    });
    double w1, w2;
    if (!sums.Solve(&w1, &w2)) return false;
    Keep(k, line.Plus(w1, b1).Plus(w2, b2));
    return true;
  }

  // The last piece: through v_{n-2} and v_{n-1} with zero slope at the
  // centre, one free weight fitted over its own segment. With
  // B = (r - r_{n-2})(r - r_{n-1}), the line plus e B has zero slope at r = 0
  // for e = slope / (r_{n-2} + r_{n-1}), and so has B (r + w) for
  // w = r_{n-2} r_{n-1} / (r_{n-2} + r_{n-1}).
  bool FitInnermost() {
    const int k = n_ - 1;
    const double outer = Radius(k - 1), inner = Radius(k);
    const RadialCubic line = LineThrough(outer, s_.values[k - 1], inner, s_.values[k]);
    const RadialCubic b = RadialCubic{{1.0, 0.0, 0.0, 0.0}}.TimesRootAt(outer).TimesRootAt(inner);
    const RadialCubic base = line.Plus(line.c[1] / (outer + inner), b);
    const RadialCubic free = b.TimesRootAt(-outer * inner / (outer + inner));
    long double gg = 0, gv = 0;
    OverWindow(k, false, [&](int i, double finished) {
      const double y = Lateral(i);
      const double g = AbelOfCubic(free, y, inner, y);
      const double rest = data_[i] - finished - AbelOfCubic(base, y, inner, y);
      gg += static_cast<long double>(g) * g;
      gv += static_cast<long double>(g) * rest;
    });
    if (!(gg > 0) || !std::isfinite(static_cast<double>(gg))) return false;
    Keep(k, base.Plus(static_cast<double>(gv / gg), free));
    return true;
  }

  const double* data_;
  int centre_;
  int n_;
  Storage& s_;
};

}  // namespace

void TwoBasisNormalEquations::Add(double g1, double g2, double value) {
  s11 += static_cast<long double>(g1) * g1;
  s12 += static_cast<long double>(g1) * g2;
  s22 += static_cast<long double>(g2) * g2;
  r1 += static_cast<long double>(g1) * value;
  r2 += static_cast<long double>(g2) * value;
}

bool TwoBasisNormalEquations::Solve(double* w1, double* w2) const {
  constexpr long double kParallel = 1e-13L;  // sin^2 of the angle between the columns
  const long double det = s11 * s22 - s12 * s12;
  if (!(s11 > 0 && s22 > 0 && std::isfinite(static_cast<double>(s11 * s22)) &&
        det > kParallel * s11 * s22))
    return false;
  *w1 = static_cast<double>((s22 * r1 - s12 * r2) / det);
  *w2 = static_cast<double>((s11 * r2 - s12 * r1) / det);
  return true;
}

double CubicAbelAntiderivative(double y, double s, double a0, double a1, double a2, double a3) {
  const double y2 = y * y;
  const double r = std::sqrt(y2 + s * s);
  double chordTerm = s * r;
  if (y != 0.0) chordTerm += y2 * std::log(s + r);
  return 2.0 * (a0 * s + (a1 / 2.0 + 3.0 * a3 * y2 / 8.0) * chordTerm +
                a2 * s * (y2 + s * s / 3.0) + a3 * s * r * r * r / 4.0);
}

double PiecewiseCubicAbelIntegral(double x, const int* nodes, int n, const double* a,
                                  const double* b, const double* c, const double* d) {
  const double centre = nodes[n];
  const double y = centre - x;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const double outer = centre - nodes[k];
    const double inner = centre - nodes[k + 1];
    if (outer <= y) break;
    const double p[4] = {a[k], b[k], c[k], d[k]};
    RadialCubic q;
    Reflect(p, centre, q.c);
    sum += AbelOfCubic(q, inner, outer, y);
    if (inner <= y) break;
  }
  return sum;
}

double CubicCurvature(double c, double d, double x) { return std::fabs(2.0 * c + 6.0 * d * x); }

int FInterpolationInversion(double* reconstruction, const double* data, int first, int centre,
                            int pieces, double* integral, double* deviation, double* chi,
                            double* curvature) {
  if (chi) *chi = 0.0;
  if (curvature) *curvature = 0.0;
  if (!reconstruction || !data || !integral || !deviation || !chi || !curvature || first < 0 ||
      centre <= first || pieces < 2 || pieces > centre - first ||
      2LL * (centre - first) + 1 > kMaxArrayLength)
    return AbelKernelBadArguments;
  const int span = centre - first;
  // A segment between two nodes holds at most span / pieces + 1 samples.
  Storage storage(pieces, span / pieces + 3);
  if (!storage.Ok()) return AbelKernelNoMemory;

  OnionPeeling fit(data, first, centre, pieces, storage);
  if (!fit.Run()) {
    for (int j = 0; j <= 2 * span; ++j)
      reconstruction[j] = integral[j] = deviation[j] = InvalidValue;
    *chi = *curvature = InvalidValue;
    return AbelKernelSingular;
  }

  const int* nodes = storage.nodes.get();
  long double sumSquares = 0.0L, sumCurvature = 0.0L;
  int k = 0;
  for (int x = first; x <= centre; ++x) {
    while (k < pieces - 1 && x >= nodes[k + 1]) ++k;
    const double c = storage.c[k], d = storage.d[k];
    const double value = IndexCubic(storage.a[k], storage.b[k], c, d, x);
    const double forward = PiecewiseCubicAbelIntegral(
        x, nodes, pieces, storage.a.get(), storage.b.get(), storage.c.get(), storage.d.get());
    const double off = data[x] - forward;
    sumSquares += static_cast<long double>(off) * off;
    sumCurvature += CubicCurvature(c, d, x);
    const int j = x - first;
    reconstruction[j] = value;
    integral[j] = forward;
    deviation[j] = off;
    if (x < centre) {
      reconstruction[2 * span - j] = value;
      integral[2 * span - j] = forward;
      deviation[2 * span - j] = off;
    }
  }
  *chi = static_cast<double>(sumSquares);
  *curvature = static_cast<double>(sumCurvature);
  return AbelKernelOk;
}

DoubleArray DoubleArray::AbelInversionFInterpolation(int first, int centre, int minPieces,
                                                     int maxPieces, ProgressFrame** progress,
                                                     DoubleArray& integralOut,
                                                     DoubleArray& deviationOut, int* bestPieces,
                                                     double* chi, double* curvature) const {
  if (!IsAbelProfileRange(*this, first, centre) || minPieces < 2 || maxPieces < minPieces ||
      maxPieces > centre - first || !bestPieces || !chi || !curvature)
    return RefuseAbelInversion(progress);
  AbelOutputs out(*this, first, centre);
  if (!out.IsOk()) return RefuseAbelInversion(progress);
  *bestPieces = minPieces;
  *chi = *curvature = DBL_MAX;
  auto run = [&](int pieces, double* runChi, double* runCurvature) {
    return FInterpolationInversion(out.reconstruction.Data(), data, first, centre, pieces,
                                   out.integral.Data(), out.deviation.Data(), runChi, runCurvature);
  };
  for (int pieces = minPieces; pieces <= maxPieces; ++pieces) {
    const int percent =
        minPieces == maxPieces ? 100 : (pieces - minPieces) * 100 / (maxPieces - minPieces);
    if (AbelProgressAborted(progress, percent)) break;
    double runChi, runCurvature;
    const int status = run(pieces, &runChi, &runCurvature);
    if (status == AbelKernelSingular) {
      // A number of pieces whose fit is undetermined takes no part.
      ProtocolPrintf("\nf-Interpolation: No Fit with %d Cubic Polynomials (Singular Equations)",
                     pieces);
      continue;
    }
    if (status != AbelKernelOk) {
      ProtocolPrintf("\nf-Interpolation: Not Enough Memory");
      return RefuseAbelInversion(progress);
    }
    // Strictly smaller: on equal chi the smaller number of pieces stays.
    if (runChi < *chi) {
      *bestPieces = pieces;
      *chi = runChi;
    }
  }
  // Once more for the best number, so that every output describes it.
  if (run(*bestPieces, chi, curvature) != AbelKernelOk) {
    ProtocolPrintf("\nf-Interpolation: No Fit Found");
    return RefuseAbelInversion(progress);
  }
  FinishAbelProgress(progress);
  return out.Deliver(integralOut, deviationOut);
}
