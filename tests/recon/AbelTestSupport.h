// Analytic Abel pairs in sample units and the profiles built from them, for
// the tests of the Abel inversions.
//
// A radial distribution f(r) on a disc of radius R has the projection
// F(y) = 2 int_y^R f(r) r / sqrt(r^2 - y^2) dr. The pairs below are exact:
// - uniform disc, f = 1: F = 2 sqrt(R^2 - y^2);
// - (1 - r^2/R^2)^k: F = B(1/2, k + 1) (R^2 - y^2)^(k + 1/2) / R^(2k) with
//   B(1/2, k + 1) = 2^(2k + 1) (k!)^2 / (2k + 1)!;
// - a Gaussian exp(-r^2 / (2 s^2)) cut off at R: F = sqrt(2 pi) s
//   exp(-y^2 / (2 s^2)) erf(sqrt(R^2 - y^2) / (sqrt(2) s)).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/MathConstants.h"
#include "data/Services.h"
#include "support/HeadlessServices.h"

namespace abeltest {

struct AbelPair {
  std::string name;
  std::function<double(double)> f;  // the distribution at radius r
  std::function<double(double)> F;  // its projection at lateral distance y
};

inline AbelPair UniformDisc(double R) {
  return {"uniform disc", [](double) { return 1.0; },
          [R](double y) { return 2.0 * std::sqrt((R - y) * (R + y)); }};
}

inline AbelPair PowerOfParabola(double R, int k) {
  double beta = 2.0;  // B(1/2, k + 1) = 2^(2k+1) (k!)^2 / (2k+1)!
  for (int j = 1; j <= k; ++j) beta *= 4.0 * j * j / ((2.0 * j) * (2.0 * j + 1.0));
  return {"(1 - rho^2)^" + std::to_string(k),
          [R, k](double r) { return std::pow(1.0 - (r / R) * (r / R), k); },
          [R, k, beta](double y) {
            return beta * std::pow((R - y) * (R + y), k + 0.5) / std::pow(R, 2 * k);
          }};
}

inline AbelPair Gaussian(double R, double sigma) {
  return {"Gaussian", [sigma](double r) { return std::exp(-r * r / (2.0 * sigma * sigma)); },
          [R, sigma](double y) {
            return std::sqrt(2.0 * kPi) * sigma * std::exp(-y * y / (2.0 * sigma * sigma)) *
                   std::erf(std::sqrt((R - y) * (R + y)) / (std::sqrt(2.0) * sigma));
          }};
}

// Abel integral data of length first + 2 N + 1 + tail: zeros before first,
// then the projection F at |centre - x| for x = first..first + 2 N (centre
// = first + N), then tail zeros.
inline DoubleArray ProfileOf(const std::function<double(double)>& F, int first, int n,
                             int tail = 0) {
  const int length = first + 2 * n + 1 + tail;
  DoubleArray a(length, true);
  a.SetKind(Kind1DAbelIntegral);
  const int centre = first + n;
  for (int x = first; x <= first + 2 * n; ++x) a[x] = F(std::abs(centre - x));
  return a;
}

// The root mean square of reconstruction[x - first] - f(centre - x) over
// the samples first..centre of a symmetric result (centre at index n).
inline double RmsError(const DoubleArray& reconstruction, const std::function<double(double)>& f,
                       int n) {
  double sum = 0.0;
  for (int j = 0; j <= n; ++j) {
    const double e = reconstruction[j] - f(n - j);
    sum += e * e;
  }
  return std::sqrt(sum / (n + 1));
}

inline double MaxAbs(const DoubleArray& a) {
  double m = 0.0;
  for (int i = 0; i < a.Length(); ++i) m = std::fmax(m, std::fabs(a[i]));
  return m;
}

// A progress window as the projection window opens it before an inversion.
inline ProgressFrame* OpenProgress() {
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Abel Inversion", 0, 0, 0);
  return frame;
}

// The progress calls after the opening: updates (mode 1, no title) with the
// given percentages, then the finish.
inline void ExpectUpdatesThenFinish(const std::vector<int>& percents) {
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), percents.size() + 2);
  for (size_t i = 0; i < percents.size(); ++i) {
    EXPECT_EQ(calls[1 + i].mode, 1);
    EXPECT_EQ(calls[1 + i].percent, percents[i]);
    EXPECT_EQ(calls[1 + i].title, "");
  }
  EXPECT_EQ(calls.back().mode, 2);
  EXPECT_EQ(calls.back().percent, 100);
}

// One refused call of an inversion method: its profile, edge, centre and
// the two ends of its range (pieces or orders).
struct Refusal {
  const char* what;
  const DoubleArray* profile;
  int first, centre, low, high;
};

// Each case, run as call(case, &frame) with a progress window open, must
// give an empty result, finish the window and leave every output as it was
// (the run's outputs start as 4 and 2 values and chi -7).
template <class Call>
void ExpectRefusals(const std::vector<Refusal>& cases, Call call) {
  for (const Refusal& c : cases) {
    ProgressFrame* frame = OpenProgress();
    const auto run = call(c, &frame);
    EXPECT_FALSE(run.f.IsOk()) << c.what;
    EXPECT_EQ(frame, nullptr) << c.what << ": the progress window is finished";
    EXPECT_EQ(run.integral.Length(), 4) << c.what;
    EXPECT_EQ(run.deviation.Length(), 2) << c.what;
    EXPECT_EQ(run.chi, -7) << c.what;
  }
}

// The kinds of an inversion's outputs.
inline void ExpectOutputKinds(const DoubleArray& f, const DoubleArray& integral,
                              const DoubleArray& deviation) {
  EXPECT_EQ(f.Kind(), static_cast<std::uint32_t>(Kind1DAbelReconstruction));
  EXPECT_EQ(integral.Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  EXPECT_EQ(deviation.Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
}

}  // namespace abeltest
