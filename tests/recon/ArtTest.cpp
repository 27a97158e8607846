#include "recon/Art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/KernelThreads.h"
#include "recon/TomoTestHelpers.h"
#include "support/HeadlessServices.h"

namespace {

using namespace tomotest;

// One run with the break-off values given; answers the kernel's result and
// leaves the out-values in the struct.
struct ArtRun {
  int iterations = 1;
  double minCorrection = 0.0;
  double minIterationError = 0.0;
  int result = -1;
  void operator()(Matrix& R, const Matrix& P, const std::vector<double>& angles,
                  const ArtParameters& a, ProgressFrame** progress = nullptr) {
    result = ArtReconstruction(R.Rows(), P.Rows(), R.rows, P.columns, P.rows, angles.data(), a,
                               &iterations, &minCorrection, &minIterationError, progress);
  }
};

std::vector<double> EvenAngles(int K) {
  std::vector<double> angles(K);
  for (int k = 0; k < K; ++k) angles[k] = k * kPi / K;
  return angles;
}

TEST(Art, OneRayThroughOneElementFollowsTheUpdateByHand) {
  // N = S = K = 1: one ray of length 1 through the one element, measuring 2.
  // With omega = 0.5 and RP = 1 the first correction is
  // delta = (0.5 * (2 - 0) - 0) / (1 + 0.25) = 0.8, kappa = 0.4; then the
  // ray is balanced (delta = 0), the correction value 0 breaks off.
  Matrix R(1, 1), P(1, 1, 2.0);
  ArtParameters a;
  a.relaxation = 1.0;
  a.relaxationFixedUpTo = 5;
  a.weighting = 0.5;
  ArtRun run;
  run.iterations = 10;
  run(R, P, {0.0}, a);
  EXPECT_EQ(run.result, 1);
  EXPECT_DOUBLE_EQ(R[0][0], 0.4);
  EXPECT_EQ(run.iterations, 2);
  EXPECT_EQ(run.minCorrection, 0.0);
  EXPECT_DOUBLE_EQ(run.minIterationError, 0.16);
}

TEST(Art, AdaptiveRelaxationShrinksWithTheDiscrepancy) {
  // From iteration 0 on the relaxation is 1 - 500 |e - y| / Pmax = -499 for
  // the first ray, replaced by 0.001: delta = 0.001 * 2 / 2 = 0.001.
  Matrix R(1, 1), P(1, 1, 2.0);
  ArtParameters a;
  a.relaxation = 1.0;
  a.relaxationFixedUpTo = 0;
  a.weighting = 1.0;
  ArtRun run;
  run(R, P, {0.0}, a);
  EXPECT_DOUBLE_EQ(R[0][0], 0.001);
  EXPECT_EQ(run.iterations, 1);
}

TEST(Art, AllZeroProjectionsUseTheFixedRelaxation) {
  // Every sample 0: the adaptive relaxation has no scale (0 / 0 for a ray
  // that already measures 0), and the fixed one is used throughout.
  ArtParameters a;
  a.relaxation = 0.5;
  a.relaxationFixedUpTo = 0;
  const Matrix P(4, 5, 0.0);
  {
    Matrix R(5, 5, 0.0);
    ArtRun run;
    run.iterations = 3;
    run(R, P, EvenAngles(4), a);
    ASSERT_EQ(run.result, 1);
    for (double v : R.store) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(run.iterations, 1);  // the correction value is 0
    EXPECT_EQ(run.minCorrection, 0.0);
  }
  {
    // A start field of ones is pulled towards zero by the fixed relaxation
    // 0.5 (the smallest adaptive one, 0.001, would hardly move it).
    Matrix R(5, 5, 1.0);
    ArtRun run;
    run(R, P, EvenAngles(4), a);
    double largest = 0.0;
    for (double v : R.store) {
      ASSERT_TRUE(std::isfinite(v));
      largest = std::max(largest, std::fabs(v));
    }
    EXPECT_LT(largest, 0.9);
  }
}

TEST(Art, ReconstructsAnOffCentreDisc) {
  // 60 analytic projections of a disc, ten iterations: the reconstruction
  // sits where the disc is (x to the right, y upwards) and is within 0.05
  // RMS of it away from its edge.
  const int N = 41, S = 41, K = 60;
  const std::vector<Disc> discs = {{7.0, -4.0, 5.0}};
  const Matrix P = DiscProjections(discs, K, S);
  Matrix R(N, N);
  ArtParameters a;
  a.relaxation = 0.5;
  a.relaxationFixedUpTo = 100;
  ArtRun run;
  run.iterations = 10;
  run(R, P, EvenAngles(K), a);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.iterations, 10);
  EXPECT_LT(RmsError(R.Rows(), N, discs, AwayFromEdges(discs, 2.0, 19.0)), 0.05);
  const int c = 20;
  EXPECT_GT(R[c + 4][c + 7], 0.9);
  EXPECT_LT(std::fabs(R[c - 4][c + 7]), 0.1);
  EXPECT_LT(std::fabs(R[c + 4][c - 7]), 0.1);
}

TEST(Art, GivesTheSameBitsOnAnyNumberOfThreads) {
  // With helper threads the rays are walked ahead of their use; the field
  // must come out the same to the last bit, for every kind of correction,
  // also when the iterations break off early.
  const int N = 45, S = 47, K = 30;
  const Matrix P = DiscProjections({{5.0, -3.0, 9.0, 1.0}, {-8.0, 6.0, 4.0, 0.0005}}, K, S);
  struct Case {
    const char* name;
    ArtParameters a;
    int iterations;
  };
  std::vector<Case> cases(4);
  cases[0] = {"plain", ArtParameters(), 3};
  cases[0].a.relaxation = 0.7;
  cases[0].a.relaxationFixedUpTo = 2;
  cases[1] = cases[0];
  cases[1].name = "limits and smoothing";
  cases[1].a.limitCorrection = 1;
  cases[1].a.upper = 0.8;
  cases[1].a.smoothingSize = 3;
  cases[1].a.smoothingPercent = 20;
  cases[2] = cases[0];
  cases[2].name = "zero correction";
  cases[2].a.zeroCorrection = 1;
  cases[3] = cases[0];
  cases[3].name = "one iteration";
  cases[3].iterations = 1;
  for (const Case& c : cases) {
    std::vector<double> reference;
    for (int threads : {1, 2, 4}) {
      SetKernelThreadCount(threads);
      Matrix R(N, N, 0.25);
      ArtRun run;
      run.iterations = c.iterations;
      run(R, P, EvenAngles(K), c.a);
      ASSERT_EQ(run.result, 1);
      if (threads == 1)
        reference = R.store;
      else
        EXPECT_EQ(std::memcmp(R.store.data(), reference.data(), reference.size() * sizeof(double)), 0)
            << c.name << ", " << threads << " threads";
    }
  }
  SetKernelThreadCount(0);
}

TEST(Art, LimitsZeroCorrectionAndWeightingActOnTheField) {
  const int N = 9, S = 11, K = 6;
  const Matrix P = DiscProjections({{0.0, 0.0, 3.0, 2.0}}, K, S);
  const std::vector<double> angles = EvenAngles(K);
  {
    // Limits clamp every corrected element.
    Matrix R(N, N);
    ArtParameters a;
    a.relaxationFixedUpTo = 10;
    a.limitCorrection = 1;
    a.lower = 0.0;
    a.upper = 0.5;
    ArtRun run;
    run.iterations = 3;
    run(R, P, angles, a);
    for (double v : R.store) EXPECT_TRUE(v >= 0.0 && v <= 0.5) << v;
  }
  {
    // With zero correction the rays that measure nothing (outside the disc)
    // set every element they cross to 0, whatever the start value.
    Matrix R(N, N, 7.0);
    ArtParameters a;
    a.relaxationFixedUpTo = 10;
    a.zeroCorrection = 1;
    a.weighting = 0.0;  // no other correction
    ArtRun run;
    run(R, P, angles, a);
    const int c = 4;
    EXPECT_EQ(R[0][0], 0.0);
    EXPECT_EQ(R[c][c], 7.0);  // crossed only by rays through the disc
  }
  {
    // omega = 0 makes every correction 0.
    Matrix R(N, N, 3.0);
    ArtParameters a;
    a.weighting = 0.0;
    ArtRun run;
    run.iterations = 4;
    run(R, P, angles, a);
    for (double v : R.store) EXPECT_EQ(v, 3.0);
    EXPECT_EQ(run.iterations, 1);
  }
}

TEST(Art, RefusesBadArgumentsAndLeavesTheField) {
  Matrix R(5, 5, 2.0), P(3, 5, 1.0), even(4, 4, 2.0), wide(3, 3, 1.0);
  ArtParameters a;
  const std::vector<double> angles = {0.0, 1.0, NAN};
  ArtRun run;
  run(R, P, angles, a);  // an angle that is not a number
  EXPECT_EQ(run.result, 0);
  run(R, wide, {0.0, 1.0, 2.0}, a);  // fewer samples than the field is wide
  EXPECT_EQ(run.result, 0);
  run(even, P, {0.0, 1.0, 2.0}, a);  // an even field
  EXPECT_EQ(run.result, 0);
  run.iterations = 0;
  run(R, P, {0.0, 1.0, 2.0}, a);
  EXPECT_EQ(run.result, 0);
  for (double v : R.store) EXPECT_EQ(v, 2.0);
}

TEST(Art, ProjectionsAreInterleaved) {
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {6, {0, 3, 1, 4, 2, 5}}, {5, {0, 2, 1, 3, 4}}, {1, {0}}, {2, {0, 1}}, {3, {0, 1, 2}}};
  for (const auto& [K, order] : cases) {
    std::vector<int> got;
    for (int j = 0; j < K; ++j) got.push_back(ArtProjectionOrder(j, K));
    EXPECT_EQ(got, order) << K;
  }
}

TEST(SelectiveSmoothing, AveragesOnlyNeighboursWithinTheThreshold) {
  {
    // Percent 0: no neighbour qualifies and every value stays exactly.
    Matrix R(3, 3);
    for (int i = 0; i < 9; ++i) R.store[i] = 0.1 * i * i + 1.0 / 3;
    const std::vector<double> before = R.store;
    SelectiveSmoothing(R.Rows(), 3, 3, 0.0);
    EXPECT_EQ(R.store, before);
  }
  {
    // A 3 x 3 field of zeros with 1 in the centre and 10 in a corner,
    // percent 50 (threshold 5): the first element averages with its
    // neighbours 0, 0 and the centre (at distance sqrt 2):
    // (1.5 * 0 + 1 * 0 + 1 * 0 + 1 / sqrt2 * 1) / (1.5 + 2 + 1 / sqrt2).
    Matrix R(3, 3);
    R[1][1] = 1.0;
    R[2][2] = 10.0;
    SelectiveSmoothing(R.Rows(), 3, 3, 50.0);
    const double r = 1 / std::sqrt(2.0);
    const double first = r / (3.5 + r);
    EXPECT_NEAR(R[0][0], first, 1e-15);
    // The next element already sees the smoothed first one.
    // Its neighbours: the first (left), 0 (right), 0, 1 and 0 below (at
    // distances sqrt 2, 1, sqrt 2).
    const double second = (first + 1.0) / (1.5 + 1 + 1 + r + 1 + r);
    EXPECT_NEAR(R[0][1], second, 1e-15);
    // The corner differs from all its neighbours by more than 5: unchanged.
    EXPECT_EQ(R[2][2], 10.0);
  }
}

TEST(ArtProgress, FormatsTheSixLines) {
  char lines[6][kProgressLineSize] = {};
  int percent = -1;
  // Iteration 2 (it = 1) after step 3 of 4, 60 s elapsed, 2 s smoothing per
  // iteration, at most 10 iterations: 58 / 7 s per step, (232 / 7 + 2) * 10
  // in total, 291.43 s to go.
  FormatArtProgress(1, 2, 10, 4, 60.0, 2.0, 0.5, 0.25, &percent, lines);
  EXPECT_EQ(percent, 17);
  EXPECT_STREQ(lines[0], "Iteration:                            2");
  EXPECT_STREQ(lines[1], "Projection:                           3");
  EXPECT_STREQ(lines[2], "Duration so far:               00:01:00");
  EXPECT_STREQ(lines[3], "Time to wait:                  00:04:51");
  EXPECT_STREQ(lines[4], "");
  EXPECT_STREQ(lines[5], "");
  FormatArtProgress(1, 3, 10, 4, 60.0, 2.0, 0.5, -0.25, &percent, lines);
  EXPECT_STREQ(lines[4], "Actual Correction Value:      5.000E-01");
  EXPECT_STREQ(lines[5], "Actual Iteration Error:      -2.500E-01");
  FormatArtProgress(0, 3, 10, 4, 0.0, 0.0, 1234.0, 9.9e100, &percent, lines);
  EXPECT_EQ(percent, 10);  // nothing measurable yet: by the steps done
  EXPECT_STREQ(lines[4], "Actual Correction Value:      1.234E+03");
  EXPECT_STREQ(lines[5], "Actual Iteration Error:             n/a");
}

TEST(Art, ReportsEveryStepAndTestsForAbortAfterEachIteration) {
  const int N = 5, S = 5, K = 3;
  const Matrix P = DiscProjections({{0.0, 0.0, 2.0}}, K, S);
  Matrix R(N, N);
  ArtParameters a;
  a.relaxationFixedUpTo = 10;
  {
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Algebraic Reconstruction Technique", 0, 0, 6, "", "", "", "", "", "");
    ArtRun run;
    run.iterations = 2;
    run(R, P, EvenAngles(K), a, &frame);
    EXPECT_EQ(frame, nullptr);
    const auto& calls = headless::ProgressCalls();
    // Opening, the start, three steps, the test, three steps, the finish.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[1].mode, 0);
    EXPECT_TRUE(calls[1].lines.empty());
    for (int i : {2, 3, 4, 6, 7, 8}) {
      EXPECT_EQ(calls[i].mode, 0) << i;
      ASSERT_EQ(calls[i].lines.size(), 6u);
    }
    EXPECT_EQ(calls[2].lines[4], "");
    EXPECT_EQ(calls[4].lines[5], "Actual Iteration Error:             n/a");
    EXPECT_EQ(calls[5].mode, 1);
    EXPECT_EQ(calls[7].lines[0], "Iteration:                            2");
    EXPECT_EQ(calls[9].mode, 2);
  }
  {
    // The same abort while helper threads walk the rays ahead.
    headless::Reset();
    headless::AbortAtUpdate(1);
    SetKernelThreadCount(4);
    const Matrix Q = DiscProjections({{0.0, 0.0, 9.0}}, 12, 41);
    Matrix big(41, 41);
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Algebraic Reconstruction Technique", 0, 0, 6, "", "", "", "", "", "");
    ArtRun run;
    run.iterations = 50;
    run(big, Q, EvenAngles(12), a, &frame);
    SetKernelThreadCount(0);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.iterations, 1);
    EXPECT_EQ(frame, nullptr);
  }
  headless::Reset();
  headless::AbortAtUpdate(1);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Algebraic Reconstruction Technique", 0, 0, 6, "", "", "", "", "", "");
  ArtRun run;
  run.iterations = 50;
  run(R, P, EvenAngles(K), a, &frame);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.iterations, 1);  // aborted after the first iteration
  EXPECT_EQ(frame, nullptr);
  EXPECT_NE(headless::ProtocolText().find("Calculation Aborted"), std::string::npos);
}

}  // namespace
