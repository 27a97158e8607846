// The closed-form antiderivatives of the Backus-Gilbert spread matrix.
#include "data/MathConstants.h"
#include "phase/AbelIntegrals.h"

#include <cmath>

namespace {
constexpr double kQuarterPiSquared = 2.4674011002723395;  // pi^2 / 4

// The pieces shared by the three integrals, for the upper bound a and the
// centre b of the weight (x - b)^2.
struct Bound {
  double a, b;
  // sqrt(u (a - u)).
  double S(double u) const { return std::sqrt(u) * std::sqrt(a - u); }
  // arcsin(sqrt(u / a)), as the angle whose tangent is sqrt(u) / sqrt(a - u).
  double T(double u) const { return std::atan2(std::sqrt(u), std::sqrt(a - u)); }
  // a^3 / 3 - a^2 b + a b^2, the antiderivative of (x - b)^2 without its
  // constant.
  double F() const { return a * (b * b - a * b + a * a / 3.0); }
  double K(double u) const { return 45.0 * b * b - 30.0 * b * u + 8.0 * u * u; }
  double L(double u) const { return a * (3.0 * a + 4.0 * u - 15.0 * b) + K(u); }
};

}  // namespace

double AbelIntegralA(double a, double b, double c) {
  const Bound x{a, b};
  if (c == a) return kHalfPi * x.F();
  return x.F() * x.T(c) + x.S(c) * (b * b - (2.0 / 3.0) * b * c + (8.0 / 45.0) * c * c +
                                    a * (a / 15.0 - b / 3.0 + (4.0 / 45.0) * c));
}

double AbelIntegralB(double a, double b, double c) {
  const Bound x{a, b};
  const double g = c * (a * (a / 30.0 + (4.0 * c - 15.0 * b) / 45.0) + x.K(c) * std::log(a) / 45.0);
  if (c == a) return x.F() * kQuarterPiSquared + g;
  const double t = x.T(c);
  return t * (x.F() * t + (2.0 / 45.0) * x.S(c) * x.L(c)) + g;
}

double AbelIntegralC(double a, double b, double c, double d) {
  if (d == c) return AbelIntegralB(a, b, c);
  const Bound x{a, b};
  const double sc = x.S(c), sd = x.S(d);
  const double tc = x.T(c), td = x.T(d);
  const double n = b * b - b * (c + d) / 3.0 + 0.075 * (c * c + d * d) + c * d / 36.0;
  const double q1 = (2.0 * (std::sqrt(a - c) * std::sqrt(a - d) + a) - (c + d)) * c * d;
  const double q2 = (a * (c + d) - 2.0 * (sc * sd + c * d)) / a;
  return n * std::sqrt(c) * std::sqrt(d) * std::log(q1) +
         ((a - 10.0 * b) / 30.0 + (11.0 / 180.0) * (c + d)) * sc * sd + x.F() * tc * td +
         (1.0 / 45.0) * td * x.L(c) * sc + (1.0 / 90.0) * std::log(q2) * (c * x.K(c) + d * x.K(d)) +
         (1.0 / 45.0) * tc * x.L(d) * sd;
}
