#include "recon/Tomography.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "phase/RayIntegral.h"
#include "recon/TomoTestHelpers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using namespace tomotest;

// A kernel-form matrix returned by a kernel, freed at the end of the scope.
struct Owned {
  explicit Owned(double** m) : rows(m) {}
  ~Owned() { tFreeMatrix(rows); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  double** rows;
};

bool SameBits(const double* const* a, const double* const* b, int rows, int columns) {
  for (int i = 0; i < rows; ++i)
    if (std::memcmp(a[i], b[i], sizeof(double) * static_cast<std::size_t>(columns)) != 0)
      return false;
  return true;
}

// Restores the automatic thread count when a test ends.
struct ThreadCount {
  explicit ThreadCount(int n) { SetKernelThreadCount(n); }
  ~ThreadCount() { SetKernelThreadCount(0); }
};

// --- Kernel and convolution --------------------------------------------------------

TEST(ConvolutionKernel, PlainRampWithUnitLengthIsRamLak) {
  const int m = 10;
  std::vector<double> h(2 * m + 1);
  MakeConvolutionKernel(h.data(), 1.0, 1, m);
  EXPECT_NEAR(h[0], 0.25, 1e-15);
  for (int n = 1; n <= 2 * m; ++n) {
    const double expected = n % 2 == 1 ? -1.0 / (kPi * kPi * n * n) : 0.0;
    EXPECT_NEAR(h[n], expected, 1e-15) << n;
  }
}

TEST(ConvolutionKernel, MatchesTheWindowedRampIntegratedNumerically) {
  // h[n] = 2 * integral over 0..1/(2a) of nu (alpha + (1 - alpha) cos(2 pi a nu))
  // cos(2 pi nu n) d nu, by scipy's adaptive quadrature.
  if (!testfiles::PythonHas("scipy.integrate")) GTEST_SKIP() << "scipy missing";
  struct Case {
    double alpha;
    int a;
  };
  const Case cases[] = {{0.54, 1}, {0.5, 2}, {0.8, 3}, {1.0, 4}};
  const int m = 6;
  std::string script = "import math\nfrom scipy.integrate import quad\n";
  for (const Case& c : cases) {
    std::ostringstream line;
    line << "al, a = " << c.alpha << ", " << c.a << "\n"
         << "for n in range(" << 2 * m + 1 << "):\n"
         << "  f = lambda v: v * (al + (1 - al) * math.cos(2 * math.pi * a * v)) * "
            "math.cos(2 * math.pi * v * n)\n"
         << "  print(repr(2 * quad(f, 0, 0.5 / a, limit=200, epsabs=1e-15, epsrel=1e-13)[0]))\n";
    script += line.str();
  }
  const std::vector<double> reference = fieldtest::ParseNumbers(testfiles::RunPython(script));
  ASSERT_EQ(reference.size(), std::size(cases) * (2 * m + 1));
  int r = 0;
  for (const Case& c : cases) {
    std::vector<double> h(2 * m + 1);
    MakeConvolutionKernel(h.data(), c.alpha, c.a, m);
    for (int n = 0; n <= 2 * m; ++n, ++r)
      EXPECT_NEAR(h[n], reference[r], 1e-13) << "alpha " << c.alpha << " a " << c.a << " n " << n;
  }
}

TEST(ConvolveProjection, SumsEverySampleTimesTheKernelAtItsDistance) {
  // Summed in the order of j, as the definition reads; an impulse returns
  // the kernel itself.
  const int m = 7;
  const int S = 2 * m + 1;
  std::vector<double> h(S), p(S), q(S);
  MakeConvolutionKernel(h.data(), 0.6, 2, m);
  for (int j = 0; j < S; ++j) p[j] = std::sin(0.7 * j) + 0.1 * j;
  ConvolveProjection(p.data(), h.data(), m, q.data());
  for (int i = 0; i < S; ++i) {
    double expected = 0.0;
    for (int j = 0; j < S; ++j) expected += p[j] * h[std::abs(i - j)];
    EXPECT_EQ(q[i], expected) << i;
  }
  std::vector<double> impulse(S, 0.0);
  impulse[0] = 1.0;
  ConvolveProjection(impulse.data(), h.data(), m, q.data());
  EXPECT_EQ(q, h);
}

// --- Back-projection -----------------------------------------------------------------

TEST(BackProjection, OneProjectionFillsEveryColumnWithPiTimesItsSample) {
  // At angle 0 the element at x receives pi q[m + x]; s = m and s = -m lie
  // at the end of the projection, where no neighbour pair exists.
  const int m = 4;
  const int N = 9;
  std::vector<double> q(2 * m + 1);
  for (int t = 0; t <= 2 * m; ++t) q[t] = 1.0 + t * t;
  Matrix field(N, N);
  BackProjectProjection(q.data(), field.Rows(), N, m, 0, 1);
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      const int x = j - (N - 1) / 2;
      const double expected = std::abs(x) == m ? 0.0 : kPi * q[m + x];
      EXPECT_NEAR(field[i][j], expected, 1e-13) << i << "," << j;
    }
  }
}

TEST(BackProjection, QuarterTurnSmearsAlongTheRows) {
  // Projection 1 of 2 lies at 90 degrees: s = y, so every row of a field
  // receives (pi / 2) q[m + y], y counted upwards from the centre row.
  const int m = 3;
  const int N = 5;
  std::vector<double> q(2 * m + 1);
  for (int t = 0; t <= 2 * m; ++t) q[t] = 10.0 + t;
  Matrix field(N, N);
  BackProjectProjection(q.data(), field.Rows(), N, m, 1, 2);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      EXPECT_NEAR(field[i][j], kPi / 2 * q[m + (N - 1) / 2 - i], 1e-12) << i << "," << j;
}

struct DiscCase {
  const char* name;
  std::vector<Disc> discs;
};

TEST(ConvolutionBackProjection, ReconstructsDiscsInTheirPlace) {
  // Analytic projections of discs, 180 angles over half a turn, Ram-Lak
  // kernel: inside and outside the discs (two elements away from every edge)
  // the reconstruction is within 0.025 RMS of the disc values (the kernel, cut at the ends of
  // the projections, leaves a small offset that grows with the mass), and within
  // 0.1 RMS over the whole inscribed circle, edges included. The
  // off-centre discs fix the orientation: x to the right, y upwards.
  const int S = 101, N = 101, K = 180;
  const DiscCase cases[] = {
      {"centred", {{0.0, 0.0, 30.0}}},
      {"off centre", {{15.0, -9.0, 12.0}}},
      {"two discs", {{-20.0, 18.0, 8.0, 2.0}, {10.0, 5.0, 14.0, 1.0}}},
  };
  for (const DiscCase& c : cases) {
    const Matrix p = DiscProjections(c.discs, K, S);
    Owned field(ConvolutionBackProjection(p.Rows(), N, S, K, 1.0, 1, nullptr));
    ASSERT_NE(field.rows, nullptr) << c.name;
    EXPECT_LT(RmsError(field.rows, N, c.discs, AwayFromEdges(c.discs, 2.0, 48.0)), 0.025) << c.name;
    EXPECT_LT(RmsError(field.rows, N, c.discs, AwayFromEdges(c.discs, 0.0, 48.0)), 0.1) << c.name;
  }
  // A mirrored or turned reconstruction would put the off-centre disc
  // elsewhere: check its centre element and the mirrored places directly.
  const std::vector<Disc> disc = {{15.0, -9.0, 6.0}};
  const Matrix p = DiscProjections(disc, K, S);
  Owned field(ConvolutionBackProjection(p.Rows(), N, S, K, 1.0, 1, nullptr));
  const int c = (N - 1) / 2;
  EXPECT_NEAR(field.rows[c + 9][c + 15], 1.0, 0.05);
  EXPECT_NEAR(field.rows[c - 9][c + 15], 0.0, 0.05);
  EXPECT_NEAR(field.rows[c + 9][c - 15], 0.0, 0.05);
  EXPECT_NEAR(field.rows[c - 15][c + 9], 0.0, 0.05);
}

TEST(ConvolutionBackProjection, HammingWindowAndLongerUnitSmoothTheEdge) {
  // The windows lower the resolution: the disc is still reconstructed
  // (inside 0.03 RMS away from the edge) but its edge is wider.
  const int S = 101, N = 101, K = 180;
  const std::vector<Disc> discs = {{5.0, 3.0, 25.0}};
  const Matrix p = DiscProjections(discs, K, S);
  for (auto [alpha, a] : {std::pair{0.54, 1}, {0.5, 2}, {1.0, 3}}) {
    Owned field(ConvolutionBackProjection(p.Rows(), N, S, K, alpha, a, nullptr));
    ASSERT_NE(field.rows, nullptr);
    EXPECT_LT(RmsError(field.rows, N, discs, AwayFromEdges(discs, 3.0 * a, 48.0)), 0.03)
        << alpha << " " << a;
  }
}

TEST(ConvolutionBackProjection, GivesTheSameBitsOnAnyNumberOfThreads) {
  const int S = 81, N = 79, K = 90;
  const Matrix p = DiscProjections({{4.0, -6.0, 20.0}, {-15.0, 10.0, 5.0, 3.0}}, K, S);
  double** one;
  {
    ThreadCount threads(1);
    one = ConvolutionBackProjection(p.Rows(), N, S, K, 0.7, 2, nullptr);
  }
  Owned single(one);
  for (int n : {2, 3, 8}) {
    ThreadCount threads(n);
    Owned many(ConvolutionBackProjection(p.Rows(), N, S, K, 0.7, 2, nullptr));
    ASSERT_NE(many.rows, nullptr);
    EXPECT_TRUE(SameBits(single.rows, many.rows, N, N)) << n << " threads";
  }
}

TEST(ConvolutionBackProjection, RefusesArgumentsOutsideItsRange) {
  const Matrix p(4, 11, 1.0);
  struct Case {
    int N, S, K;
    double alpha;
    int a;
  };
  const Case cases[] = {
      {9, 10, 4, 1.0, 1},  {10, 11, 4, 1.0, 1},  {13, 11, 4, 1.0, 1}, {9, 11, 0, 1.0, 1},
      {9, 11, 4, 0.49, 1}, {9, 11, 4, 1.01, 1},  {9, 11, 4, 1.0, 0},  {9, 11, 4, 1.0, 9},
      {9, 11, 4, std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvolutionBackProjection(p.Rows(), c.N, c.S, c.K, c.alpha, c.a, nullptr), nullptr)
        << c.N << " " << c.S << " " << c.K << " " << c.alpha << " " << c.a;
  Owned accepted(ConvolutionBackProjection(p.Rows(), 11, 11, 4, 0.5, 10, nullptr));
  EXPECT_NE(accepted.rows, nullptr);
}

TEST(ConvolutionBackProjection, ReportsProgressInProjectionsAndFinishes) {
  // The field is done in blocks of rows, each taking every projection; the
  // progress counts the projections' worth of the blocks done: 61 rows are
  // 8 blocks, worth 1, 2, 3, 5, 6, 7, 8 and 10 of 10 projections.
  ThreadCount threads(1);
  const Matrix p = DiscProjections({{0.0, 0.0, 5.0}}, 10, 61);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Convolution Back-Projection", 0, 0, 3, "", "", "");
  Owned field(ConvolutionBackProjection(p.Rows(), 61, 61, 10, 1.0, 1, &frame));
  ASSERT_NE(field.rows, nullptr);
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  const int worth[] = {1, 2, 3, 5, 6, 7, 8, 10};
  ASSERT_EQ(calls.size(), 10u);  // the opening, eight updates, the finish
  for (int i = 0; i < 8; ++i) {
    const auto& call = calls[1 + i];
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.title, "");
    EXPECT_EQ(call.percent, 10 * worth[i]);
    ASSERT_EQ(call.lines.size(), 3u);
    char line[kProgressLineSize];
    std::snprintf(line, sizeof line, "Projection:                         %3d", worth[i]);
    EXPECT_EQ(call.lines[0], line);
  }
  EXPECT_EQ(calls[9].mode, 2);
  EXPECT_EQ(calls[9].percent, 100);
}

TEST(ConvolutionBackProjection, AbortReturnsNothing) {
  const Matrix p = DiscProjections({{0.0, 0.0, 5.0}}, 10, 61);
  for (int threads : {1, 4}) {
    headless::Reset();
    ThreadCount count(threads);
    // With helpers the calling thread may finish only its first block.
    headless::AbortAtUpdate(threads == 1 ? 3 : 1);
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Convolution Back-Projection", 0, 0, 3, "", "", "");
    EXPECT_EQ(ConvolutionBackProjection(p.Rows(), 61, 61, 10, 1.0, 1, &frame), nullptr);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
    if (threads == 1) {
      EXPECT_EQ(headless::ProgressCalls().size(), 4u);  // the opening and three updates
      EXPECT_NE(headless::ProtocolText().find("Calculation Aborted (30%)"), std::string::npos);
    }
  }
}

TEST(ProjectionProgress, FormatsCountDurationAndRemainingTime) {
  struct Case {
    int K, k;
    double elapsed;
    int percent;
    const char* line1;
    const char* line2;
    const char* line3;
  };
  const Case cases[] = {
      {180, 0, 0, 0, "Projection:                           1",
       "Duration so far:               00:00:00", "                                 n/a  "},
      {4, 0, 7, 25, "Projection:                           1",
       "Duration so far:               00:00:07", "Time to wait:                  00:00:21"},
      {8, 2, 3725.9, 37, "Projection:                           3",
       "Duration so far:               01:02:05", "Time to wait:                  01:43:29"},
      {4, 3, 61, 100, "Projection:                           4",
       "Duration so far:               00:01:01", "Time to wait:                  00:00:00"},
  };
  for (const Case& c : cases) {
    int percent = -1;
    char l1[kProgressLineSize], l2[kProgressLineSize], l3[kProgressLineSize];
    FormatProjectionProgress(c.K, c.k, c.elapsed, &percent, l1, l2, l3);
    EXPECT_EQ(percent, c.percent);
    EXPECT_STREQ(l1, c.line1);
    EXPECT_STREQ(l2, c.line2);
    EXPECT_STREQ(l3, c.line3);
  }
}

TEST(ConvolutionBackProjection, IsAsGoodAsScikitImageOnTheSheppLoganPhantom) {
  // scikit-image makes the sinogram of the phantom (129 x 129, 180 angles
  // of one degree) and reconstructs it with iradon and its ramp filter. The
  // sinogram of an off-centre disc first settles how its angles and detector
  // positions map onto ours; then both reconstruct the same sinogram and are
  // compared with the phantom inside the inscribed circle.
  if (!testfiles::PythonHas("numpy, skimage.transform, skimage.data"))
    GTEST_SKIP() << "scikit-image missing";
  const int N = 129, S = 129, K = 180, m = 64;
  const Disc disc{20.0, -11.0, 15.0};
  const std::string out = testfiles::RunPython(R"(
import numpy as np
from skimage.data import shepp_logan_phantom
from skimage.transform import radon, iradon, resize
N = 129
c = (N - 1) / 2
theta = np.arange(180.0)
yy, xx = np.mgrid[:N, :N]
X, Y = xx - c, c - yy
disc = ((X - 20.0) ** 2 + (Y + 11.0) ** 2 < 15.0 ** 2).astype(float)
image = resize(shepp_logan_phantom(), (N, N), anti_aliasing=True)
sinogram = radon(image, theta=theta, circle=True)
rec = iradon(sinogram, theta=theta, filter_name='ramp', circle=True)
inside = X ** 2 + Y ** 2 <= c * c
print(repr(np.sqrt(np.mean((rec - image)[inside] ** 2))))
for block in (radon(disc, theta=theta, circle=True).T, sinogram.T, image, rec):
    for row in block:
        print(' '.join(repr(float(v)) for v in row))
)");
  const std::vector<double> v = fieldtest::ParseNumbers(out);
  ASSERT_EQ(v.size(), 1u + 2u * K * S + 2u * N * N);
  const double iradonRms = v[0];
  const double* discSinogram = &v[1];
  const double* sinogram = discSinogram + K * S;
  const double* image = sinogram + K * S;
  const double* iradonImage = image + N * N;

  // Their column k at sample u against our projection at angle
  // signTheta * k degrees and position signS * (u - m).
  int bestTheta = 0, bestS = 0;
  double best = 1e300, secondBest = 1e300;
  for (int signTheta : {1, -1}) {
    for (int signS : {1, -1}) {
      double worst = 0.0;
      for (int k = 0; k < K; ++k)
        for (int u = 0; u < S; ++u)
          worst = std::max(worst, std::fabs(discSinogram[k * S + u] -
                                            disc.Projection(signTheta * k * kPi / K, signS * (u - m))));
      if (worst < best) {
        secondBest = best;
        best = worst;
        bestTheta = signTheta;
        bestS = signS;
      } else {
        secondBest = std::min(secondBest, worst);
      }
    }
  }
  ASSERT_LT(best, 3.0);          // the pixelised disc against the exact one
  ASSERT_GT(secondBest, 20.0);   // every other mapping misses the disc
  // Our projection k at angle k pi / K and position s = t - m.
  Matrix projections(K, S);
  for (int k = 0; k < K; ++k) {
    // Their column whose mapped angle is ours, or ours plus pi (where the
    // projection is the same with s reversed).
    const int column = bestTheta > 0 ? k : (K - k) % K;
    const bool reversed = (bestS < 0) != (bestTheta < 0 && k != 0);
    for (int t = 0; t < S; ++t)
      projections[k][t] = sinogram[column * S + (reversed ? S - 1 - t : t)];
  }
  Owned field(ConvolutionBackProjection(projections.Rows(), N, S, K, 1.0, 1, nullptr));
  ASSERT_NE(field.rows, nullptr);
  double sum = 0.0, difference = 0.0;
  int count = 0;
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      if ((i - m) * (i - m) + (j - m) * (j - m) > m * m) continue;
      const double e = field.rows[i][j] - image[i * N + j];
      sum += e * e;
      const double d = field.rows[i][j] - iradonImage[i * N + j];
      difference += d * d;
      ++count;
    }
  }
  const double ourRms = std::sqrt(sum / count);
  // The same kernel and the same interpolation: the two agree closely, and
  // ours is no worse (beyond the last digits of either).
  EXPECT_LE(ourRms, iradonRms * (1.0 + 1e-4)) << "ours " << ourRms << ", iradon " << iradonRms;
  EXPECT_LT(std::sqrt(difference / count), 0.1 * iradonRms);
}

// --- Forward projection -------------------------------------------------------------

TEST(ForwardProjection, PinsTheOrientationOfTheField) {
  // One element at column c + 2, row c - 1 (x = 2, y = 1) of a 7 x 7 field:
  // at angle 0 it lies in sample m + x, at 90 degrees in sample m + y, at
  // 180 degrees in m - x and at 270 degrees in m - y.
  const int N = 7, S = 7, c = 3, m = 3;
  Matrix field(N, N);
  field[c - 1][c + 2] = 1.0;
  const double angles[] = {0.0, kPi / 2, kPi, 1.5 * kPi};
  const int hit[] = {m + 2, m + 1, m - 2, m - 1};
  Owned p(ForwardProjection(field.Rows(), N, S, 4, angles, nullptr));
  ASSERT_NE(p.rows, nullptr);
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < S; ++t)
      EXPECT_NEAR(p.rows[k][t], t == hit[k] ? 1.0 : 0.0, 1e-12) << k << " " << t;
}

TEST(ForwardProjection, IsTheRayIntegralOverTheCentralBlock) {
  // Element [k][t] is the ray integral at offset t - m over the central
  // S x S block; rows and columns outside it do not count. The ray integral
  // addresses the field turned a quarter clockwise, which is done here.
  const int N = 11, S = 7, K = 5;
  Matrix field(N, N);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) field[i][j] = (std::abs(i - 5) > 3 || std::abs(j - 5) > 3) ? 1e9 : 1.0 + 0.3 * i - 0.2 * j + 0.01 * i * j;
  Matrix turned(N, N);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) turned[i][j] = field[N - 1 - j][i];
  const double angles[K] = {0.0, 0.4, kPi / 4, 2.0, 3.0};
  Owned p(ForwardProjection(field.Rows(), N, S, K, angles, nullptr));
  ASSERT_NE(p.rows, nullptr);
  std::vector<double> w0(RayWorkLength(3)), w1(w0.size()), w2(w0.size());
  double* work[3] = {w0.data(), w1.data(), w2.data()};
  for (int k = 0; k < K; ++k) {
    for (int t = 0; t < S; ++t) {
      int last;
      EXPECT_EQ(p.rows[k][t], RayIntegral(turned.Rows(), 5, 3, angles[k], t - 3, work, &last));
    }
  }
}

TEST(ForwardProjection, EvenSidesCentreOnColumnHalfLessOneAndRowHalf) {
  // For a 4 x 4 field with 3 samples the traced block is columns 0..2 and
  // rows 1..3: at angle 0 the samples are the sums of those columns.
  Matrix field(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) field[i][j] = 1 << (4 * i + j) % 16;
  const double angle = 0.0;
  Owned p(ForwardProjection(field.Rows(), 4, 3, 1, &angle, nullptr));
  ASSERT_NE(p.rows, nullptr);
  for (int t = 0; t < 3; ++t)
    EXPECT_DOUBLE_EQ(p.rows[0][t], field[1][t] + field[2][t] + field[3][t]) << t;
}

TEST(ForwardProjection, RefusesMoreSamplesThanTheFieldHas) {
  Matrix field(5, 5, 1.0);
  const double angles[] = {0.0, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(ForwardProjection(field.Rows(), 5, 7, 1, angles, nullptr), nullptr);
  EXPECT_EQ(ForwardProjection(field.Rows(), 5, 4, 1, angles, nullptr), nullptr);
  EXPECT_EQ(ForwardProjection(field.Rows(), 5, 5, 0, angles, nullptr), nullptr);
  EXPECT_EQ(ForwardProjection(field.Rows(), 5, 5, 2, angles, nullptr), nullptr);
  Owned p(ForwardProjection(field.Rows(), 5, 5, 1, angles, nullptr));
  EXPECT_NE(p.rows, nullptr);
}

TEST(ForwardProjection, GivesTheSameBitsOnAnyNumberOfThreadsAndAbortsCleanly) {
  const int N = 41, S = 41, K = 37;
  Matrix field(N, N);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) field[i][j] = std::cos(0.3 * i) * std::sin(0.17 * j) + 0.01 * i;
  std::vector<double> angles(K);
  for (int k = 0; k < K; ++k) angles[k] = k * kPi / K - 0.2;
  double** one;
  {
    ThreadCount threads(1);
    one = ForwardProjection(field.Rows(), N, S, K, angles.data(), nullptr);
  }
  Owned single(one);
  for (int n : {2, 5}) {
    ThreadCount threads(n);
    Owned many(ForwardProjection(field.Rows(), N, S, K, angles.data(), nullptr));
    ASSERT_NE(many.rows, nullptr);
    EXPECT_TRUE(SameBits(single.rows, many.rows, K, S)) << n << " threads";
  }
  const std::vector<double> before = field.store;
  ThreadCount threads(4);
  headless::AbortAtUpdate(1);  // the calling thread may finish only its first projection
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Calculation of Projections", 0, 0, 3, "", "", "");
  EXPECT_EQ(ForwardProjection(field.Rows(), N, S, K, angles.data(), &frame), nullptr);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
  EXPECT_EQ(field.store, before);
}

// --- Interpolation onto new angles ---------------------------------------------------

// Rows of S values: row k is k + 1 times (1, 2, ..., S) plus 0.25 k^2 at the end.
Matrix Measured(int K, int S) {
  Matrix m(K, S);
  for (int k = 0; k < K; ++k)
    for (int t = 0; t < S; ++t) m[k][t] = (k + 1) * (t + 1.0) + (t == S - 1 ? 0.25 * k * k : 0.0);
  return m;
}

TEST(InterpolateProjections, ReproducesTheMeasuredAnglesExactly) {
  const int K = 4, S = 5;
  const Matrix measured = Measured(K, S);
  const double angles[K] = {0.1, 0.7, 1.3, 2.9};
  Matrix result(K, S);
  ASSERT_EQ(InterpolateProjections(K, K, S, measured.Rows(), result.Rows(), angles, angles), 1);
  EXPECT_EQ(result.store, measured.store);
}

TEST(InterpolateProjections, InterpolatesLinearlyAndAcrossTheHalfTurn) {
  const int S = 3;
  Matrix measured(2, S);
  const double first[S] = {1, 2, 4};
  const double second[S] = {10, 20, 40};
  std::copy(first, first + S, measured[0]);
  std::copy(second, second + S, measured[1]);
  const double angles[2] = {kPi / 4, kPi / 2};
  struct Case {
    double angle;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // Between the two: a third of the way.
      {kPi / 4 + kPi / 12, {4, 8, 16}},
      // After the last: half way to the first mirrored at 5 pi / 4.
      {7 * kPi / 8, {(10 + 4) / 2.0, (20 + 2) / 2.0, (40 + 1) / 2.0}},
      // Before the first: from the last mirrored at -pi / 2, 2/3 of the way.
      {0.0, {40 + (1 - 40) * 2.0 / 3, 20 + (2 - 20) * 2.0 / 3, 10 + (4 - 10) * 2.0 / 3}},
  };
  for (const Case& c : cases) {
    Matrix result(1, S);
    ASSERT_EQ(InterpolateProjections(2, 1, S, measured.Rows(), result.Rows(), angles, &c.angle), 1);
    for (int t = 0; t < S; ++t) EXPECT_NEAR(result[0][t], c.expected[t], 1e-12) << c.angle << " " << t;
  }
}

TEST(InterpolateProjections, RefusesAnglesThatDoNotAscendWithinAHalfTurn) {
  const int S = 3;
  const Matrix measured = Measured(3, S);
  Matrix result(2, S);
  const double newAngles[2] = {0.5, 1.0};
  const std::vector<std::vector<double>> refused = {
      {0.2, 0.2, 1.0},                                       // equal neighbours
      {0.2, 1.0, 0.9},                                       // descending
      {0.0, 1.0, kPi},                                       // exactly a half turn
      {-0.5, 1.0, 3.0},                                      // more than a half turn
      {0.0, std::numeric_limits<double>::quiet_NaN(), 1.0},  // not a number
  };
  for (const auto& angles : refused) {
    headless::ClearProtocol();
    EXPECT_EQ(InterpolateProjections(3, 2, S, measured.Rows(), result.Rows(), angles.data(),
                                     newAngles),
              0);
    EXPECT_NE(headless::ProtocolText().find("Interpolation of Projections Refused"),
              std::string::npos);
  }
  const double nearly[3] = {0.0, 1.0, kPi - 1e-9};
  EXPECT_EQ(InterpolateProjections(3, 2, S, measured.Rows(), result.Rows(), nearly, newAngles), 1);
  for (double v : result.store) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
