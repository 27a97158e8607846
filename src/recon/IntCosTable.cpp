#include "data/MathConstants.h"
#include "recon/IntCosTable.h"

#include <cmath>

namespace {
// from Newton's method on the Legendre polynomial P_n.
template <int n>
struct GaussLegendre {
  double node[n];
  double weight[n];
  GaussLegendre() {
    for (int i = 0; i < (n + 1) / 2; ++i) {
      double z = std::cos(kPi * (i + 0.75) / (n + 0.5));
      double derivative = 0.0;
      for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1.0, p1 = 0.0;
        for (int j = 1; j <= n; ++j) {  // P_j(z) by the three-term recurrence
          const double p2 = p1;
          p1 = p0;
          p0 = ((2.0 * j - 1.0) * z * p1 - (j - 1.0) * p2) / j;
        }
        derivative = n * (z * p0 - p1) / (z * z - 1.0);
        const double step = p0 / derivative;
        z -= step;
        if (std::fabs(step) < 1e-16) break;
      }
      node[i] = -z;
      node[n - 1 - i] = z;
      weight[i] = weight[n - 1 - i] = 2.0 / ((1.0 - z * z) * derivative * derivative);
    }
  }
};

// 16 points integrate each panel (at most half a period of the highest
// order) to rounding; 8 points per unit interval give the least-squares cubic.
const GaussLegendre<16>& PanelRule() {
  static const GaussLegendre<16> rule;
  return rule;
}
const GaussLegendre<8>& IntervalRule() {
  static const GaussLegendre<8> rule;
  return rule;
}

struct Table {
  IntCosCoefficients a;
  Table() {
    const GaussLegendre<8>& rule = IntervalRule();
    for (int o = 0; o < kCosineOrders; ++o)
      for (int p = 0; p < 4; ++p) a[o][kCosineIntervals - 1][p] = 0.0;
    double projections[8][kCosineOrders];
    for (int i = 0; i + 1 < kCosineIntervals; ++i) {
      for (int q = 0; q < 8; ++q)
        ExactCosineProjections(i + 0.5 * (rule.node[q] + 1.0), projections[q]);
      for (int o = 0; o < kCosineOrders; ++o) {
        // Legendre coefficients of the least-squares cubic in u = 2 (t - i) - 1.
        long double c[4] = {0, 0, 0, 0};
        for (int q = 0; q < 8; ++q) {
          const long double u = rule.node[q];
          const long double legendre[4] = {1.0L, u, (3.0L * u * u - 1.0L) / 2.0L,
                                           (5.0L * u * u * u - 3.0L * u) / 2.0L};
          for (int l = 0; l < 4; ++l) c[l] += rule.weight[q] * legendre[l] * projections[q][o];
        }
        for (int l = 0; l < 4; ++l) c[l] *= (2.0L * l + 1.0L) / 2.0L;
        // Powers of u, then of t with u = 2 t + beta.
        const long double b0 = c[0] - c[2] / 2.0L, b1 = c[1] - 1.5L * c[3], b2 = 1.5L * c[2],
                          b3 = 2.5L * c[3];
        const long double beta = -(2.0L * i + 1.0L);
        a[o][i][0] = static_cast<double>(b0 + beta * (b1 + beta * (b2 + beta * b3)));
        a[o][i][1] = static_cast<double>(2.0L * (b1 + beta * (2.0L * b2 + 3.0L * beta * b3)));
        a[o][i][2] = static_cast<double>(4.0L * (b2 + 3.0L * beta * b3));
        a[o][i][3] = static_cast<double>(8.0L * b3);
      }
    }
  }
};

}  // namespace

void ExactCosineProjections(double t, double* p) {
  const double halfChord = std::sqrt((kCosineRadius - t) * (kCosineRadius + t));
  // With s = sqrt(r^2 - t^2), 2 int f(r) r / sqrt(r^2 - t^2) dr becomes
  // 2 int_0^halfChord f(sqrt(t^2 + s^2)) ds, whose integrand is smooth.
  double cosineIntegral[kCosineOrders] = {};
  const GaussLegendre<16>& rule = PanelRule();
  const int panels =
      static_cast<int>(std::ceil((kCosineOrders - 1) * halfChord / kCosineRadius)) + 1;
  const double width = halfChord / panels;
  for (int k = 0; k < panels; ++k) {
    const double centre = (k + 0.5) * width;
    // The 16 nodes of a panel advance through the orders side by side.
    double base[16], weight[16], previous[16], current[16];
    for (int q = 0; q < 16; ++q) {
      const double s = centre + 0.5 * width * rule.node[q];
      weight[q] = 0.5 * width * rule.weight[q];
      base[q] = std::cos(kPi * std::sqrt(t * t + s * s) / kCosineRadius);
      previous[q] = 1.0;
      current[q] = base[q];
    }
    // cos(o x) for o = 1..40 by the Chebyshev recurrence.
    for (int o = 1; o < kCosineOrders; ++o) {
      double term[16];
      for (int q = 0; q < 16; ++q) {
        term[q] = weight[q] * current[q];
        const double next = 2.0 * base[q] * current[q] - previous[q];
        previous[q] = current[q];
        current[q] = next;
      }
      for (int half = 8; half >= 1; half /= 2)
        for (int q = 0; q < half; ++q) term[q] += term[q + half];
      cosineIntegral[o] += term[0];
    }
  }
  p[0] = 2.0 * halfChord;
  for (int o = 1; o < kCosineOrders; ++o) {
    const double sign = (o % 2) ? -1.0 : 1.0;  // (-1)^o
    p[o] = 2.0 * halfChord - 2.0 * sign * cosineIntegral[o];
  }
}

const IntCosCoefficients& IntCosTable() {
  static const Table table;
  return table.a;
}
