// Tomography at the sizes of a camera line: convolution back-projection of
// a 511 x 511 field from 180 projections, forward projection of that field
// at 180 angles, and one ART iteration on a 255 x 255 field (the kernels
// need odd sides). Each runs on one worker and on all of them (ART: the
// calling thread and one helper that walks the rays ahead); beside
// them run straightforward single-threaded references of the same
// arithmetic.
// bench/skimage_tomography.py times scikit-image's radon, iradon and
// iradon_sart on the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/KernelThreads.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "phase/RayIntegral.h"
#include "recon/Art.h"
#include "recon/Tomography.h"

namespace {
struct Disc {
  double x0, y0, R, value;
};
const Disc kDiscs[] = {{0.0, 0.0, 0.45, 1.0}, {0.15, -0.1, 0.12, 0.5}, {-0.2, 0.18, 0.08, 2.0}};

// K x S analytic projections of the discs (radii relative to the half side)
// at the angles k pi / K.
std::vector<double> Projections(int K, int S) {
  std::vector<double> p(static_cast<std::size_t>(K) * S, 0.0);
  const int m = (S - 1) / 2;
  for (int k = 0; k < K; ++k) {
    const double theta = k * kPi / K;
    for (int t = 0; t < S; ++t)
      for (const Disc& d : kDiscs) {
        const double s = t - m - m * (d.x0 * std::cos(theta) + d.y0 * std::sin(theta));
        const double r = d.R * m;
        if (std::fabs(s) < r) p[static_cast<std::size_t>(k) * S + t] += d.value * 2 * std::sqrt(r * r - s * s);
      }
  }
  return p;
}

// The disc image of an N x N field.
std::vector<double> Image(int N) {
  std::vector<double> f(static_cast<std::size_t>(N) * N, 0.0);
  const int c = (N - 1) / 2;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      for (const Disc& d : kDiscs) {
        const double x = (j - c) / static_cast<double>(c) - d.x0;
        const double y = (c - i) / static_cast<double>(c) - d.y0;
        if (x * x + y * y < d.R * d.R) f[static_cast<std::size_t>(i) * N + j] += d.value;
      }
  return f;
}

std::vector<double*> RowTable(std::vector<double>& block, int rows, int columns) {
  std::vector<double*> table(rows);
  for (int i = 0; i < rows; ++i) table[i] = &block[static_cast<std::size_t>(i) * columns];
  return table;
}

std::vector<double> Angles(int K) {
  std::vector<double> a(K);
  for (int k = 0; k < K; ++k) a[k] = k * kPi / K;
  return a;
}

// --- Convolution back-projection --------------------------------------------------

void ConvolutionBackProjection511(benchmark::State& state) {
  const int N = 511, S = 511, K = 180;
  SetKernelThreadCount(static_cast<int>(state.range(0)));
  std::vector<double> p = Projections(K, S);
  const std::vector<double*> rows = RowTable(p, K, S);
  for (auto _ : state) {
    double** field = ConvolutionBackProjection(rows.data(), N, S, K, 1.0, 1, nullptr);
    benchmark::DoNotOptimize(field);
    tFreeMatrix(field);
  }
  state.counters["workers"] = KernelThreadCount();
  SetKernelThreadCount(0);
}
BENCHMARK(ConvolutionBackProjection511)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The definition written out plainly: direct convolution, then for every
// element s, the lower neighbour and the interpolated sample.
void ReferenceBackProjection511(benchmark::State& state) {
  const int N = 511, S = 511, K = 180, m = 255, c = 255;
  std::vector<double> p = Projections(K, S);
  std::vector<double> h(S), q(S), field(static_cast<std::size_t>(N) * N);
  MakeConvolutionKernel(h.data(), 1.0, 1, m);
  for (auto _ : state) {
    std::fill(field.begin(), field.end(), 0.0);
    for (int k = 0; k < K; ++k) {
      const double* pk = &p[static_cast<std::size_t>(k) * S];
      for (int i = 0; i < S; ++i) {
        double sum = 0.0;
        for (int j = 0; j < S; ++j) sum += pk[j] * h[std::abs(i - j)];
        q[i] = sum;
      }
      const double theta = k * kPi / K;
      for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
          const double s = (j - c) * std::cos(theta) + (c - i) * std::sin(theta);
          const double l = s > 0 ? std::trunc(s) : std::trunc(s - 1);
          const double f = s - l;
          if (l >= -m && l <= m - 1) {
            const int t = static_cast<int>(l) + m;
            field[static_cast<std::size_t>(i) * N + j] += ((1 - f) * q[t] + f * q[t + 1]) * kPi / K;
          }
        }
    }
    benchmark::DoNotOptimize(field.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ReferenceBackProjection511)->Unit(benchmark::kMillisecond);

// --- Forward projection ---------------------------------------------------------------

void ForwardProjection511(benchmark::State& state) {
  const int N = 511, S = 511, K = 180;
  SetKernelThreadCount(static_cast<int>(state.range(0)));
  std::vector<double> image = Image(N);
  const std::vector<double*> rows = RowTable(image, N, N);
  const std::vector<double> angles = Angles(K);
  for (auto _ : state) {
    double** p = ForwardProjection(rows.data(), N, S, K, angles.data(), nullptr);
    benchmark::DoNotOptimize(p);
    tFreeMatrix(p);
  }
  state.counters["workers"] = KernelThreadCount();
  SetKernelThreadCount(0);
}
BENCHMARK(ForwardProjection511)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ray integral of every ray with its cell list, on the field turned a
// quarter clockwise, one thread.
void ReferenceForwardProjection511(benchmark::State& state) {
  const int N = 511, S = 511, K = 180, m = 255;
  const std::vector<double> image = Image(N);
  std::vector<double> turned(image.size());
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      turned[static_cast<std::size_t>(i) * N + j] = image[static_cast<std::size_t>(N - 1 - j) * N + i];
  const std::vector<double*> rows = RowTable(turned, N, N);
  std::vector<double> work(3 * static_cast<std::size_t>(RayWorkLength(m)));
  double* workRows[3] = {&work[0], &work[RayWorkLength(m)], &work[2 * RayWorkLength(m)]};
  std::vector<double> result(static_cast<std::size_t>(K) * S);
  const std::vector<double> angles = Angles(K);
  for (auto _ : state) {
    int last;
    for (int k = 0; k < K; ++k)
      for (int t = 0; t < S; ++t)
        result[static_cast<std::size_t>(k) * S + t] =
            RayIntegral(rows.data(), m, m, angles[k], t - m, workRows, &last);
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ReferenceForwardProjection511)->Unit(benchmark::kMillisecond);

// --- ART ------------------------------------------------------------------------------------

void ArtIteration255(benchmark::State& state) {
  const int N = 255, S = 255, K = 180;
  SetKernelThreadCount(static_cast<int>(state.range(0)));
  std::vector<double> p = Projections(K, S);
  const std::vector<double*> pRows = RowTable(p, K, S);
  std::vector<double> field(static_cast<std::size_t>(N) * N, 0.0);
  const std::vector<double*> rows = RowTable(field, N, N);
  const std::vector<double> angles = Angles(K);
  ArtParameters a;
  a.relaxation = 0.5;
  a.relaxationFixedUpTo = 1000;
  for (auto _ : state) {
    int iterations = 1;
    double minCorrection = 0, minError = 0;
    const int rc = ArtReconstruction(rows.data(), pRows.data(), N, S, K, angles.data(), a,
                                     &iterations, &minCorrection, &minError, nullptr);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
  state.counters["workers"] = std::min(2, KernelThreadCount());
  SetKernelThreadCount(0);
}
BENCHMARK(ArtIteration255)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration written with the ray integral and its work rows: the
// integral, the squared lengths from the list, then the correction along
// the list, on the field turned a quarter clockwise.
void ReferenceArtIteration255(benchmark::State& state) {
  const int N = 255, S = 255, K = 180, c = 127, m = 127;
  const std::vector<double> p = Projections(K, S);
  std::vector<double> field(static_cast<std::size_t>(N) * N, 0.0);
  const std::vector<double*> rows = RowTable(field, N, N);
  std::vector<double> U(static_cast<std::size_t>(K) * S, 0.0);
  std::vector<double> work(3 * static_cast<std::size_t>(RayWorkLength(c)));
  double* w[3] = {&work[0], &work[RayWorkLength(c)], &work[2 * RayWorkLength(c)]};
  const std::vector<double> angles = Angles(K);
  for (auto _ : state) {
    for (int j = 0; j < K; ++j) {
      const int k = ArtProjectionOrder(j, K);
      for (int t = m - c; t <= m + c; ++t) {
        int last;
        const double e = RayIntegral(rows.data(), -1, c, angles[k], t - m, w, &last);
        double q = 0.0;
        for (int i = 0; i <= last; ++i) q += w[2][i] * w[2][i];
        double& u = U[static_cast<std::size_t>(k) * S + t];
        const double delta = 0.5 * ((p[static_cast<std::size_t>(k) * S + t] - e) - u) / (1 + q);
        u += delta;
        for (int i = 0; i <= last; ++i)
          rows[c + static_cast<int>(w[0][i])][c + static_cast<int>(w[1][i])] += delta * w[2][i];
      }
    }
    benchmark::DoNotOptimize(field.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ReferenceArtIteration255)->Unit(benchmark::kMillisecond);

}  // namespace
