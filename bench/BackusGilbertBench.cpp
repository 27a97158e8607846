// Backus-Gilbert Abel inversion of a Gaussian half profile of n samples at
// the trade-off 0, beside the direct method, which evaluates the closed-form
// spread matrix again for every radius (O(n^2) closed forms per radius on top
// of the O(n^3) solve). The counter "rms" is the RMS error of the estimate
// against the Gaussian. The model of n cells is built on the first call and
// shared by later ones; BackusGilbertModelBuild times that build alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/KernelThreads.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "phase/Cholesky.h"
#include "recon/BackusGilbert.h"

namespace {
// samples, cut off at N = n - 1; the symmetric profile of its projection
// sqrt(2 pi) s exp(-y^2 / (2 s^2)) erf(sqrt(N^2 - y^2) / (sqrt(2) s)),
// 2N + 1 samples.
DoubleArray GaussianProfile(int n) {
  const int N = n - 1;
  const double s = N / 4.0;
  DoubleArray a(2 * N + 1, false);
  for (int i = -N; i <= N; ++i) {
    const double y = std::abs(i);
    a.Data()[i + N] = std::sqrt(2 * kPi) * s * std::exp(-y * y / (2 * s * s)) *
                      std::erf(std::sqrt((N - y) * (N + y)) / (std::sqrt(2.0) * s));
  }
  a.SetKind(Kind1DAbelIntegral);
  return a;
}

// The RMS error of the estimate at the radii 0 .. N.
double RmsAgainstGaussian(const double* estimate, int n) {
  const int N = n - 1;
  const double s = N / 4.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = estimate[i] - std::exp(-static_cast<double>(i) * i / (2 * s * s));
    sum += d * d;
  }
  return std::sqrt(sum / n);
}

void BackusGilbertInversion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetKernelThreadCount(static_cast<int>(state.range(1)));
  const DoubleArray profile = GaussianProfile(n);
  // The first call builds the model of n cells (timed on its own below).
  DoubleArray result = profile.AbelInversionBackusGilbert(0, n - 1, 0.0, false, nullptr);
  for (auto _ : state) {
    result = profile.AbelInversionBackusGilbert(0, n - 1, 0.0, false, nullptr);
    benchmark::DoNotOptimize(result.Data());
  }
  if (result.IsEmpty()) {
    state.SkipWithError("inversion failed");
    return;
  }
  SetKernelThreadCount(0);
  state.counters["rms"] = RmsAgainstGaussian(result.Data() + n - 1, n);
}
// Arguments: n, and the number of threads (0: one per hardware thread).
BENCHMARK(BackusGilbertInversion)
    ->ArgsProduct({{64, 128, 255}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BackusGilbertModelBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BackusGilbertModel model(n);
    benchmark::DoNotOptimize(model.UnitResponse());
  }
}
BENCHMARK(BackusGilbertModelBuild)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);

// The direct method: per radius the closed-form spread matrix, the Cholesky
// factor, the refined solve and q = z / (u.z).
void BackusGilbertDirect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DoubleArray profile = GaussianProfile(n);
  const DoubleArray w = profile.AbelCellWeights(0, n - 1);
  const BackusGilbertModel model(n);  // for g and u only
  double** m = tMatrix<double>(n, n);
  double** factor = tMatrix<double>(n, n);
  std::vector<double> z(n), r(n), estimate(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      const double R = static_cast<double>(i) / (n - 1);
      BackusGilbertSpreadMatrix(n, model.Boundaries(), R * R, m);
      for (int j = 0; j < n; ++j) std::copy_n(m[j], n, factor[j]);
      if (!choldc(factor, n)) {
        estimate[i] = std::nan("");
        continue;
      }
      RefinedCholeskySolve(factor, m, model.UnitResponse(), n, z.data(), r.data());
      double uz = 0.0, wz = 0.0;
      for (int j = 0; j < n; ++j) uz += model.UnitResponse()[j] * z[j];
      for (int j = 0; j < n; ++j) wz += w.Data()[j] * (z[j] * (1.0 / uz));
      estimate[i] = wz / (n - 1);
    }
    benchmark::DoNotOptimize(estimate.data());
  }
  state.counters["rms"] = RmsAgainstGaussian(estimate.data(), n);
  // The largest difference from the inversion through the model.
  const DoubleArray fast = profile.AbelInversionBackusGilbert(0, n - 1, 0.0, false, nullptr);
  double largest = 0.0;
  for (int i = 0; i < n; ++i)
    largest = std::max(largest, std::fabs(fast.Data()[n - 1 + i] - estimate[i]));
  state.counters["maxdiff"] = largest;
  tFreeMatrix(m);
  tFreeMatrix(factor);
}
BENCHMARK(BackusGilbertDirect)
    ->Arg(64)
    ->Arg(128)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
