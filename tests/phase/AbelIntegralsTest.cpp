// The closed-form antiderivatives of the Backus-Gilbert spread matrix:
// their differences against numerical quadrature, and their exact-equality
// branches.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "phase/AbelIntegrals.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"

using fieldtest::ParseNumbers;

namespace {
// centre b and the lower limits c, d of the arc sines; the absolute bound
// for C.
struct Case {
  double lo, hi, b, c, d, toleranceC;
};

const Case kCases[] = {
    {0.3, 0.9, 0.2, 0.1, 0.25, 1e-13},
    {0.5, 1.0, 0.7, 0.3, 0.05, 1e-13},
    {0.26, 0.8, 0.0, 0.25, 0.2, 1e-13},
    {0.4, 1.0, 1.0, 0.2, 0.2, 1e-13},
    {0.2, 1.0, 0.3, 0.2, 0.1, 1e-13},
    {0.2, 1.0, 0.3, 0.1, 0.2, 1e-13},
    {0.6, 0.61, 0.6, 0.5, 0.55, 1e-13},
    {0.01, 0.02, -1.0, 0.01, 0.005, 1e-13},
    // d close to c: the logarithm of (c - d)^2 in C cancels between the two
    // bounds and takes about seven digits with it.
    {0.9, 1.0, 0.95, 0.9, 0.899, 1e-10},
};

TEST(AbelIntegrals, DifferencesEqualQuadrature) {
  if (!testfiles::PythonHas("numpy, scipy.integrate")) GTEST_SKIP() << "scipy missing";
  std::string list = "[";
  for (const Case& c : kCases) {
    char row[200];
    std::snprintf(row, sizeof row, "(%.17g,%.17g,%.17g,%.17g,%.17g),", c.lo, c.hi, c.b, c.c, c.d);
    list += row;
  }
  list += "]";
  // A lower limit at c has the square-root end point of the arc sine, which
  // quad handles with its algebraic weight.
  std::istringstream out(testfiles::RunPython(
      "import numpy as np\n"
      "from scipy.integrate import quad\n"
      "th = lambda c, x: np.arcsin(np.sqrt(min(1.0, c / x)))\n"
      "for lo, hi, b, c, d in " +
      list +
      ":\n"
      "    q = lambda f: quad(f, lo, hi, epsabs=1e-15, epsrel=1e-12, limit=400)[0]\n"
      "    print('%.17g %.17g %.17g' % (q(lambda x: (x - b)**2 * th(c, x)),\n"
      "          q(lambda x: (x - b)**2 * th(c, x)**2), q(lambda x: (x - b)**2 * th(c, x) * th(d, "
      "x))))\n"));
  for (const Case& c : kCases) {
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    const std::vector<double> q = ParseNumbers(line);
    ASSERT_EQ(q.size(), 3u);
    const std::string where =
        "[" + std::to_string(c.lo) + ", " + std::to_string(c.hi) + "] b " + std::to_string(c.b);
    EXPECT_NEAR(AbelIntegralA(c.hi, c.b, c.c) - AbelIntegralA(c.lo, c.b, c.c), q[0], 1e-13)
        << where;
    EXPECT_NEAR(AbelIntegralB(c.hi, c.b, c.c) - AbelIntegralB(c.lo, c.b, c.c), q[1], 1e-13)
        << where;
    EXPECT_NEAR(AbelIntegralC(c.hi, c.b, c.c, c.d) - AbelIntegralC(c.lo, c.b, c.c, c.d), q[2],
                c.toleranceC)
        << where;
  }
}

TEST(AbelIntegrals, ExactEqualityBranches) {
  EXPECT_DOUBLE_EQ(AbelIntegralA(1, 0, 1), kPi / 2 / 3);
  EXPECT_EQ(AbelIntegralA(1, 0, 0), 0.0);
  for (double b : {0.0, 0.3, 1.0}) {
    const double F = b * b - b + 1.0 / 3;
    EXPECT_DOUBLE_EQ(AbelIntegralB(1, b, 1), F * kPi * kPi / 4 + (1.0 / 30 + (4 - 15 * b) / 45))
        << b;
  }
  for (double a : {1.0, 0.7})
    for (double b : {0.0, 0.4})
      for (double c : {0.1, 0.5, 0.7}) {
        if (c > a) continue;
        EXPECT_EQ(AbelIntegralC(a, b, c, c), AbelIntegralB(a, b, c)) << a << " " << b << " " << c;
      }
  // The branches at a = c are the limits of the general forms.
  for (double c : {0.05, 0.5, 0.99}) {
    const double a = c * (1 + 1e-14);
    EXPECT_NEAR(AbelIntegralA(c, 0.3, c), AbelIntegralA(a, 0.3, c), 1e-7) << c;
    EXPECT_NEAR(AbelIntegralB(c, 0.3, c), AbelIntegralB(a, 0.3, c), 1e-7) << c;
  }
  // Close to d = c the general form of C holds a logarithm that grows
  // without bound, though differences in a stay finite: the diagonal is
  // reached only through the equality test.
  const double c = 0.3, d = std::nextafter(0.3, 1.0);
  EXPECT_GT(std::fabs(AbelIntegralC(0.8, 0.2, c, d) - AbelIntegralB(0.8, 0.2, c)), 1.0);
  EXPECT_NEAR(AbelIntegralC(0.8, 0.2, c, 0.3001) - AbelIntegralC(0.5, 0.2, c, 0.3001),
              AbelIntegralB(0.8, 0.2, c) - AbelIntegralB(0.5, 0.2, c), 1e-4);
}

}  // namespace
