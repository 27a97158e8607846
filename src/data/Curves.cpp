/*
 * Lays a parametric cubic spline through up to ten image nodes, samples it into integer pixels,
 * and looks up a sample by its row. SampleCurve builds the chord-length parameter and runs
 * SplineInterpolate once for each coordinate. SplineInterpolate checks the input, then a
 * NotAKnotSpline solves the slopes with Compute before Sample evaluates them. FindCurveX only
 * scans samples that SampleCurve has finished.
 */
#include "data/Curves.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// The slopes and higher coefficients of the not-a-knot spline, in single
// precision, by de Boor's elimination for the not-a-knot end conditions.
class NotAKnotSpline {
 public:
  // False when memory is short.
  bool Compute(const int* values, const float* t, int n) {
    h_.reset(new (std::nothrow) float[n]);
    d_.reset(new (std::nothrow) float[n]);
    diag_.reset(new (std::nothrow) float[n]);
    b_.reset(new (std::nothrow) float[n]);
    s_.reset(new (std::nothrow) float[n]);
    c3_.reset(new (std::nothrow) float[n]);
    c4_.reset(new (std::nothrow) float[n]);
    if (!h_ || !d_ || !diag_ || !b_ || !s_ || !c3_ || !c4_) return false;
    values_ = values;
    t_ = t;
    n_ = n;
    float* h = h_.get();
    float* d = d_.get();
    float* diag = diag_.get();
    float* b = b_.get();
    float* s = s_.get();

    for (int i = 1; i < n; ++i) {
      h[i] = t[i] - t[i - 1];
      d[i] = (static_cast<float>(values[i]) - static_cast<float>(values[i - 1])) / h[i];
    }
    // Start row: the third derivative is continuous at t[1].
    const float total = t[2] - t[0];
    // Back substitution takes h[j] as the coefficient of s[j+1] in row j, and the not-a-knot row 0
    // needs t[2] - t[0] there, so h[0] holds that span.
    h[0] = total;
    diag[0] = h[2];
    b[0] = ((h[1] + 2.0f * total) * d[1] * h[2] + h[1] * h[1] * d[2]) / total;
    // Row i reads h[i+1] s[i-1] + 2(h[i] + h[i+1]) s[i] + h[i] s[i+1] = 3(h[i] d[i+1] + h[i+1]
    // d[i]); g removes the s[i-1] term using the already reduced row i-1.
    for (int i = 1; i <= n - 2; ++i) {
      const float g = -h[i + 1] / diag[i - 1];
      b[i] = g * b[i - 1] + 3.0f * (h[i] * d[i + 1] + h[i + 1] * d[i]);
      diag[i] = g * h[i - 1] + 2.0f * (h[i] + h[i + 1]);
    }
    // End row: the third derivative is continuous at t[n-2].
    const float span = t[n - 1] - t[n - 3];
    const float bEnd =
        ((2.0f * span + h[n - 1]) * h[n - 2] * d[n - 1] + h[n - 1] * h[n - 1] * d[n - 2]) / span;
    // The end row weighs s[n-2] by span and s[n-1] by h[n-2]; adding g times row n-2 removes
    // s[n-2] and leaves one equation for s[n-1].
    const float g = -span / diag[n - 2];
    diag[n - 1] = (1.0f + g) * h[n - 2];
    s[n - 1] = (bEnd + g * b[n - 2]) / diag[n - 1];
    for (int j = n - 2; j >= 0; --j) s[j] = (b[j] - h[j] * s[j + 1]) / diag[j];

    // Interval k has length h[k+1] and slope d[k+1]. c3 is the second derivative at t[k] and c4
    // the constant third derivative, so the cubic is values[k] + s σ + c3 σ²/2 + c4 σ³/6.
    for (int k = 0; k <= n - 2; ++k) {
      const float e = s[k] + s[k + 1] - 2.0f * d[k + 1];
      c3_[k] = 2.0f * (d[k + 1] - s[k] - e) / h[k + 1];
      c4_[k] = 6.0f * e / (h[k + 1] * h[k + 1]);
    }
    return true;
  }

  // m samples at evenly spaced parameters from 0 to t[n-1]; false when one
  // of them is not a finite number.
  bool Sample(int m, double* out) const {
    // The input check guarantees m >= 4, so m - 1 is never zero; t[n-1] = 16 and m = 15 give a
    // step of 16/14, about 1.143.
    const double step = static_cast<double>(t_[n_ - 1]) / (m - 1);
    double tau = 0.0;
    int k = 0;
    for (int j = 0; j < m; ++j) {
      // Every knot that the parameter has passed, however large the step.
      while (k < n_ - 2 && tau > t_[k + 1]) ++k;
      // k never passes n - 2, so a parameter that rounding pushes beyond t[n-1] stays on the last
      // cubic.
      const double sigma = tau - t_[k];
      out[j] = values_[k] + sigma * (s_[k] + 0.5 * sigma * (c3_[k] + c4_[k] * sigma / 3.0));
      if (!std::isfinite(out[j])) return false;
      tau += step;
    }
    return true;
  }

 private:
  std::unique_ptr<float[]> h_, d_, diag_, b_, s_, c3_, c4_;
  const int* values_ = nullptr;
  const float* t_ = nullptr;
  int n_ = 0;
};

bool UsableSplineInput(const int* values, const float* t, int n, int m, const void* out) {
  // The end rows read t[2] and t[n-3], so n must be at least 4; strictly increasing t keeps every
  // h[i] positive for the divided differences.
  if (!values || !t || !out || n < kMinCurveNodes || n >= kMaxCurveSamples || m < 4) return false;
  if (t[0] != 0.0f) return false;
  for (int i = 1; i < n; ++i)
    if (!(t[i] > t[i - 1]) || !std::isfinite(t[i])) return false;
  return true;
}

}  // namespace

bool SplineInterpolateValues(const int* values, const float* t, int n, int m, double* out) {
  if (!UsableSplineInput(values, t, n, m, out)) return false;
  NotAKnotSpline spline;
  // Sample reads the arrays that Compute allocates, so it runs only after Compute has succeeded.
  return spline.Compute(values, t, n) && spline.Sample(m, out);
}

bool SplineInterpolate(const int* values, const float* t, int n, int m, int* out) {
  if (!UsableSplineInput(values, t, n, m, out)) return false;
  // The input check runs before this allocation, so m is at least 4 here.
  std::unique_ptr<double[]> samples(new (std::nothrow) double[m]);
  if (!samples || !SplineInterpolateValues(values, t, n, m, samples.get())) return false;
  // Everything is checked before anything is written.
  for (int j = 0; j < m; ++j)
    if (!(samples[j] > static_cast<double>(INT_MIN) - 1.0 &&
          samples[j] < static_cast<double>(INT_MAX) + 1.0))
      return false;
  // The bounds one beyond INT_MIN and INT_MAX admit values such as -2147483648.7, which truncates
  // toward zero to INT_MIN.
  for (int j = 0; j < m; ++j) out[j] = static_cast<int>(samples[j]);
  return true;
}

bool SampleCurve(const CurvePoints& line, SplinePoints* out) {
  if (!out) return false;
  out->count = 0;
  if (line.nodes < 0 || line.nodes > kMaxCurveNodes) return false;

  // The distinct nodes in order, with the chord-length parameter.
  int x[kMaxCurveNodes];
  int y[kMaxCurveNodes];
  float t[kMaxCurveNodes];
  int n = 0;
  std::int64_t steps = 0;
  for (int i = 0; i < line.nodes; ++i) {
    if (std::abs(static_cast<std::int64_t>(line.x[i])) > kMaxCurveCoordinate ||
        std::abs(static_cast<std::int64_t>(line.y[i])) > kMaxCurveCoordinate)
      return false;
    // A node equal to the previous one would give a zero interval, which the strict-increase check
    // refuses, so it is dropped.
    if (n > 0 && line.x[i] == x[n - 1] && line.y[i] == y[n - 1]) continue;
    x[n] = line.x[i];
    y[n] = line.y[i];
    if (n == 0) {
      t[0] = 0.0f;
    } else {
      const double dx = static_cast<double>(x[n]) - x[n - 1];
      const double dy = static_cast<double>(y[n]) - y[n - 1];
      t[n] = t[n - 1] + static_cast<float>(std::sqrt(dx * dx + dy * dy));
      // Example: nodes (0,0), (3,4), (10,4), (10,0) give t = 0, 5, 12, 16 and steps 4 + 7 + 4 =
      // 15.
      steps += static_cast<std::int64_t>(std::fmax(std::fabs(dx), std::fabs(dy)));
    }
    ++n;
  }
  // That example yields m = 15 and count 16; the cap of 1999 leaves room for the appended node.
  const int m = static_cast<int>(steps < kMaxCurveSamples - 1 ? steps : kMaxCurveSamples - 1);
  // If the y pass fails after x was written, out->count is still 0 from above, so no partial
  // samples are reported.
  if (!SplineInterpolate(x, t, n, m, out->x) || !SplineInterpolate(y, t, n, m, out->y))
    return false;
  out->x[m] = x[n - 1];
  out->y[m] = y[n - 1];
  out->count = m + 1;
  return true;
}

int FindCurveX(const SplinePoints& samples, int y, int* tolerance) {
  if (y < 0) return -1;
  const std::int64_t allowed = tolerance && *tolerance > 0 ? *tolerance : 0;
  const int count = samples.count < 0                  ? 0
                    : samples.count > kMaxCurveSamples ? kMaxCurveSamples
                                                       : samples.count;
  int best = -1;
  std::int64_t bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    // A 64-bit difference cannot overflow, even for rows near the int limits.
    const std::int64_t distance = std::abs(static_cast<std::int64_t>(samples.y[i]) - y);
    if (distance > allowed) continue;
    // Strict < keeps the lowest index among equal distances. Example: y = 10, tolerance 2, rows
    // 13, 11, 9, 10: 13 is skipped, 11 wins at 1, 9 ties and loses, and 10 ends the scan at 0.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  if (best < 0) {
    if (tolerance) *tolerance = INT_MIN;
    return -1;
  }
  if (tolerance) *tolerance = static_cast<int>(bestDistance);
  return samples.x[best];
}
