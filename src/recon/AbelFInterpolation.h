// Abel inversion by f-interpolation: the radial distribution as n cubic
// pieces between n + 1 nodes from the edge of the profile to its centre,
// fitted one after the other from the edge inwards (onion peeling), each to
// the projection values left after the exactly integrated contributions of
// the pieces further out have been subtracted. Every Abel integral of a cubic
// is evaluated in closed form.
//
// Sample units throughout: the sample index x lies at radius r = centre - x
// and the projection value at x at lateral distance y = centre - x. The
// pieces are stored as p_k(x) = a_k + b_k x + c_k x^2 + d_k x^3 in the index
// coordinate. The nodes are x_k = first + floor(k N / n), N = centre - first;
// piece k covers x_k <= x < x_{k+1}, the centre belongs to the last piece.
#pragma once

// The antiderivative in r of 2 q(r) r / sqrt(r^2 - y^2) for the cubic
// q(r) = a0 + a1 r + a2 r^2 + a3 r^3, written in s = sqrt(r^2 - y^2):
// 2 [a0 s + (a1/2 + 3 a3 y^2/8)(s r + y^2 ln(s + r)) + a2 s (y^2 + s^2/3)
// + a3 s r^3 / 4] with r = sqrt(y^2 + s^2); the logarithm is left out at
// y = 0, where its factor vanishes.
double CubicAbelAntiderivative(double y, double s, double a0, double a1, double a2, double a3);

// The forward Abel transform of the piecewise cubic at sample position x
// (lateral distance y = nodes[n] - x): the sum over the pieces whose outer
// radius exceeds y of their integrals from max(y, inner radius) outwards.
double PiecewiseCubicAbelIntegral(double x, const int* nodes, int n, const double* a,
                                  const double* b, const double* c, const double* d);

// |2 c + 6 d x|: the second derivative of a piece in index units.
double CubicCurvature(double c, double d, double x);

// The normal equations of a least-squares fit with two basis functions g1,
// g2 to values v, summed wider than double.
struct TwoBasisNormalEquations {
  long double s11 = 0, s12 = 0, s22 = 0, r1 = 0, r2 = 0;
  void Add(double g1, double g2, double value);
  // The two weights by Cramer's rule; false when the basis columns are
  // parallel (to within rounding: the sine of their angle squared below
  // 1e-13), one is zero or a sum is not finite, so that no fit is fixed.
  bool Solve(double* w1, double* w2) const;
};

// One fit with the given number of pieces (2 <= pieces <= N) of the profile
// data[first..centre] (absolute sample indices). Writes 2 N + 1 values of the
// symmetric layout (sample x at x - first and mirrored at 2 N - (x - first))
// into reconstruction, integral (the forward transform of the
// reconstruction) and deviation (input less integral); chi and curvature sum
// the squared deviations and the curvatures over the N + 1 samples
// first..centre. AbelKernelOk; AbelKernelNoMemory or AbelKernelBadArguments
// (nothing written, chi and curvature 0); AbelKernelSingular when a piece's
// normal equations fix no solution (the outputs, chi and curvature then hold
// InvalidValue). Result codes in recon/AbelCommon.h.
int FInterpolationInversion(double* reconstruction, const double* data, int first, int centre,
                            int pieces, double* integral, double* deviation, double* chi,
                            double* curvature);
