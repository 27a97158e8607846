// The numerical derivative of sampled data in units of one sample: one-sided
// three-point differences at the ends, and in between the central difference
// divided by a curvature term, 0.5 (after - before) / (1 + (before - 2 v +
// after) / 6). Invalid values are not treated specially.
#pragma once

inline double FirstDerivative(double v0, double v1, double v2) {
  return 0.5 * (4.0 * v1 - v2 - 3.0 * v0);
}
inline double LastDerivative(double vm2, double vm1, double v) {
  return 0.5 * (vm2 - 4.0 * vm1 + 3.0 * v);
}
inline double InteriorDerivative(double before, double v, double after) {
  return 0.5 * (after - before) / (1.0 + (before - 2.0 * v + after) / 6.0);
}

// The derivative of n >= 3 consecutive values into out[0..n-1].
inline void DifferentiateRow(const double* v, int n, double* out) {
  const int last = n - 1;
  out[0] = FirstDerivative(v[0], v[1], v[2]);
  for (int i = 1; i < last; ++i) out[i] = InteriorDerivative(v[i - 1], v[i], v[i + 1]);
  out[last] = LastDerivative(v[last - 2], v[last - 1], v[last]);
}
