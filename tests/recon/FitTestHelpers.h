// Small helpers of the fit tests: numbers to and from the Python reference,
// relative comparisons and an owned kernel-form matrix.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "recon/FitLibrary.h"
#include "recon/FitWorkspace.h"
#include "support/FieldBuilders.h"

namespace fittest {

using fieldtest::ParseNumbers;
using fieldtest::PyList;

// |actual - expected| <= rel * max(|expected|, floor).
inline ::testing::AssertionResult NearRel(double actual, double expected, double rel,
                                          double floor = 0.0) {
  const double bound = rel * std::max(std::fabs(expected), floor);
  if (std::fabs(actual - expected) <= bound) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by "
                                       << std::fabs(actual - expected) << " > " << bound;
}

struct MatrixFree {
  void operator()(double** m) const { FreeFitMatrix(m); }
};
using Matrix = std::unique_ptr<double*, MatrixFree>;
inline Matrix MakeMatrix(int rows, int columns) { return Matrix(FitMatrix(rows, columns)); }

// Restores unrestricted allocation when a test ends, also when it fails.
struct AllocationGuard {
  ~AllocationGuard() { fit_testing::FailAllocationsAfter(-1); }
};

// A smooth, reproducible stand-in for measurement noise in -1..1.
inline double Noise(int i) { return std::sin(12.9898 * i + 78.233 * std::cos(0.7 * i)); }

}  // namespace fittest
