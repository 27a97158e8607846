// Backus-Gilbert Abel inversion: the distribution f at a radius R is
// estimated as W.q, a linear combination of the cell-weighted projection
// values W whose averaging kernel is as narrow around R as the trade-off with
// the noise allows (DoubleArray::AbelInversionBackusGilbert and its parts).
//
// The model, on the radius normalised to 1 and x = r^2: cell j of the lateral
// axis is [beta_j, beta_j+1] with beta_0 = 0, beta_j = (j - 1/2) / (n - 1),
// beta_n = 1, and g_k = beta_k^2. With theta_k(x) = arcsin(sqrt(g_k / x))
// (theta_0 = 0), the scaled response of cell j is
//   H_j(x) = 0 below g_j, pi/2 - theta_j(x) on [g_j, g_j+1],
//            theta_j+1(x) - theta_j(x) above g_j+1,
// u_j = h(g_j+1) - h(g_j), h(g) = arcsin(sqrt g) + sqrt(g (1 - g)), is the
// response to f = 1, and the spread matrix of the radius R (b = R^2) is
//   S_jk(b) = integral over 0 <= x <= 1 of (x - b)^2 H_j(x) H_k(x) dx.
#pragma once

#include <cstddef>
#include <memory>

#include "data/DoubleArray.h"

// The normalised radii i / (n - 1), i = 0 .. n - 1, n = last - first + 1,
// kind Kind1DGeneral; the one radius 0 for n = 1; empty for last < first.
DoubleArray AbelRadii(int first, int last);

// The estimates W.q at the n radii (centre first, invalid where there is
// none) as the inversion gives them: in the unit of the samples (the model's
// outer radius 1 spans n - 1 sample steps), edge first and mirrored about
// the centre, 2n - 1 values of kind Kind1DAbelReconstruction. Empty for
// fewer than two estimates.
DoubleArray FinishBackusGilbertEstimates(DoubleArray&& estimates);

// S(b) of n >= 3 cells into the rows of an n x n matrix, each entry summed
// from the closed-form antiderivatives (phase/AbelIntegrals.h) on the
// x-intervals where both responses are non-zero; g holds g_0 .. g_n.
void BackusGilbertSpreadMatrix(int n, const double* g, double b, double** s);

// What the method needs of n cells besides the data: the boundaries g, the
// unit response u, and S as the polynomial P0 + b P1 + b^2 P2 that it is in b
// (the antiderivatives are quadratic in b). The three matrices are found once
// from the closed forms at b = -1, 0 and 1, so that each radius costs a few
// operations per entry instead of the closed forms again; they agree with
// BackusGilbertSpreadMatrix(b) to rounding.
class BackusGilbertModel {
 public:
  // n >= 3; IsOk is false for a smaller n or when memory is short.
  explicit BackusGilbertModel(int n);
  bool IsOk() const { return ok_; }
  int Size() const { return n_; }
  const double* Boundaries() const { return g_.get(); }
  const double* UnitResponse() const { return u_.get(); }
  // cosFactor S(b) into the rows of an n x n matrix, both triangles.
  void SpreadMatrix(double b, double cosFactor, double** s) const;

  // The model of n cells that an earlier call made, or a new one: the
  // inversion and a batch of coefficient calls for one profile share it. The
  // last model of at most 1024 cells is kept for the next call. Null when
  // it cannot be built. Safe on any thread.
  static std::shared_ptr<const BackusGilbertModel> Shared(int n);

 private:
  int n_ = 0;
  bool ok_ = false;
  std::unique_ptr<double[]> g_, u_;
  // The upper triangles of P0, P1 and P2, row by row.
  std::unique_ptr<double[]> p0_, p1_, p2_;
};
