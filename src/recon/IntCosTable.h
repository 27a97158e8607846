// The Abel transforms of the cosine basis of the Fourier method, as a table
// of piecewise cubics.
//
// On a disc of radius 255 the basis functions are f_0(t) = 1 and, for
// o = 1..40, f_o(t) = 1 - (-1)^o cos(o pi t / 255), each zero with zero slope
// at the edge t = 255 for o >= 1. Their projections are
// P_o(t) = 2 int_t^255 f_o(r) r / sqrt(r^2 - t^2) dr. The table holds, for
// every order o and unit interval i = floor(t), the cubic
// a0 + a1 t + a2 t^2 + a3 t^3 in t itself (not t - i) that approximates P_o
// on [i, i + 1); interval 255 holds zeros, so P_o(255) = 0.
#pragma once

constexpr int kCosineOrders = 41;      // orders 0..40
constexpr int kCosineIntervals = 256;  // intervals 0..255
constexpr double kCosineRadius = 255.0;

using IntCosCoefficients = double[kCosineOrders][kCosineIntervals][4];

// The table, computed once on first use from the exact projections (the
// coefficients of each interval are the least-squares cubic of the exact
// projection over that interval).
const IntCosCoefficients& IntCosTable();

// P_o(t) from the table for 0 <= t <= 255: the cubic of interval trunc(t).
inline double IntCosProjection(const IntCosCoefficients& table, int order, double t) {
  const double* a = table[order][static_cast<int>(t)];
  return a[0] + t * (a[1] + t * (a[2] + t * a[3]));
}

// The exact projections P_0(t) .. P_40(t) at one t in 0..255 into p[0..40],
// by Gauss-Legendre quadrature of the smooth integrand that the substitution
// s = sqrt(r^2 - t^2) gives, accurate to rounding.
void ExactCosineProjections(double t, double* p);
