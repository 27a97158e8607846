// Shared pieces of the tomography tests: row-pointer matrices, the analytic
// projections of discs and their images, and error measures.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "data/MathConstants.h"

namespace tomotest {
struct Matrix {
  Matrix(int rows, int columns, double value = 0.0)
      : rows(rows), columns(columns), store(static_cast<std::size_t>(rows) * columns, value),
        table(rows) {
    for (int i = 0; i < rows; ++i) table[i] = &store[static_cast<std::size_t>(i) * columns];
  }
  double* operator[](int i) { return table[i]; }
  const double* operator[](int i) const { return table[i]; }
  double** Rows() { return table.data(); }
  const double* const* Rows() const { return table.data(); }
  int rows, columns;
  std::vector<double> store;
  std::vector<double*> table;
};

// A disc of value `value` and radius R centred at (x0, y0) in the geometry
// of the kernels (x to the right, y upwards from the centre element).
struct Disc {
  double x0, y0, R, value = 1.0;
  // Its line integral along x cos(theta) + y sin(theta) = s.
  double Projection(double theta, double s) const {
    const double d = s - x0 * std::cos(theta) - y0 * std::sin(theta);
    return std::fabs(d) < R ? value * 2.0 * std::sqrt(R * R - d * d) : 0.0;
  }
  bool Contains(double x, double y) const {
    return (x - x0) * (x - x0) + (y - y0) * (y - y0) < R * R;
  }
};

// K x S projections of a sum of discs at the angles k pi / K.
inline Matrix DiscProjections(const std::vector<Disc>& discs, int K, int S) {
  Matrix p(K, S);
  const int m = (S - 1) / 2;
  for (int k = 0; k < K; ++k)
    for (int t = 0; t < S; ++t)
      for (const Disc& d : discs) p[k][t] += d.Projection(k * kPi / K, t - m);
  return p;
}

// Root-mean-square difference between an N x N field and the image of the
// discs (an element is inside when its centre is), over the elements that
// `use` accepts (given x and y).
inline double RmsError(const double* const* field, int N, const std::vector<Disc>& discs,
                       const std::function<bool(double, double)>& use) {
  const int c = (N - 1) / 2;
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      const double x = j - c, y = c - i;
      if (!use(x, y)) continue;
      double expected = 0.0;
      for (const Disc& d : discs)
        if (d.Contains(x, y)) expected += d.value;
      sum += (field[i][j] - expected) * (field[i][j] - expected);
      ++count;
    }
  }
  return std::sqrt(sum / count);
}

// Elements at least `margin` away from every disc edge and inside the
// circle of radius `within` about the centre.
inline std::function<bool(double, double)> AwayFromEdges(const std::vector<Disc>& discs,
                                                         double margin, double within) {
  return [discs, margin, within](double x, double y) {
    if (x * x + y * y > within * within) return false;
    for (const Disc& d : discs) {
      const double r = std::hypot(x - d.x0, y - d.y0);
      if (std::fabs(r - d.R) < margin) return false;
    }
    return true;
  };
}

}  // namespace tomotest
