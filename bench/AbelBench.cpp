// Abel inversion of a 1025-sample profile (N = 512): f-interpolation with a
// fixed number of pieces and the Fourier method with a fixed order range,
// through the kernels with their outputs allocated before the loop. Beside
// them runs a reference: the three-point deconvolution of the literature
// (its operator built and applied in every iteration). Each reports the RMS
// error of its reconstruction against the true distribution, a Gaussian with
// sigma = N / 4, as the counter "rms", and the table of projected cosines is
// built before any timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/MathConstants.h"
#include "recon/AbelFInterpolation.h"
#include "recon/AbelFourier.h"
#include "recon/IntCosTable.h"

namespace {

constexpr int kN = 512;  // 2 N + 1 = 1025 samples
constexpr double kSigma = kN / 4.0;
double Truth(double r) { return std::exp(-r * r / (2.0 * kSigma * kSigma)); }

// The projection of the Gaussian cut off at radius N.
std::vector<double> Profile() {
  std::vector<double> d(2 * kN + 1);
  for (int x = 0; x <= 2 * kN; ++x) {
    const double y = std::abs(kN - x);
    d[x] = std::sqrt(2.0 * kPi) * kSigma * std::exp(-y * y / (2.0 * kSigma * kSigma)) *
           std::erf(std::sqrt((kN - y) * (kN + y)) / (std::sqrt(2.0) * kSigma));
  }
  return d;
}

// RMS error over the radii 0..N; f[i] is the value at radius radiusOf(i).
template <class Radius>
double Rms(const double* f, int count, Radius radiusOf) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double e = f[i] - Truth(radiusOf(i));
    sum += e * e;
  }
  return std::sqrt(sum / count);
}

void BM_FInterpolation1025(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  const std::vector<double> data = Profile();
  std::vector<double> f(2 * kN + 1), integral(f.size()), deviation(f.size());
  double chi = 0, curvature = 0;
  for (auto _ : state) {
    FInterpolationInversion(f.data(), data.data(), 0, kN, pieces, integral.data(), deviation.data(),
                            &chi, &curvature);
    benchmark::DoNotOptimize(f.data());
    benchmark::ClobberMemory();
  }
  state.counters["rms"] = Rms(f.data(), kN + 1, [](int j) { return kN - j; });
}
BENCHMARK(BM_FInterpolation1025)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond);

void BM_FourierMethod1025(benchmark::State& state) {
  const int lo = static_cast<int>(state.range(0)), hi = static_cast<int>(state.range(1));
  const std::vector<double> data = Profile();
  std::vector<double> f(2 * kN + 1), integral(f.size()), deviation(f.size());
  double chi = 0, curvature = 0;
  IntCosTable();
  for (auto _ : state) {
    FourierMethodInversion(f.data(), data.data(), 0, kN, lo, hi, integral.data(), deviation.data(),
                           &chi, &curvature);
    benchmark::DoNotOptimize(f.data());
    benchmark::ClobberMemory();
  }
  state.counters["rms"] = Rms(f.data(), kN + 1, [](int j) { return kN - j; });
}
BENCHMARK(BM_FourierMethod1025)
    ->Args({0, 20})
    ->Args({0, 40})
    ->Args({1, 40})
    ->Unit(benchmark::kMillisecond);

// The reference: three-point Abel deconvolution. With the projection P_j at
// the radii j = 0..N (unit spacing), f_i = sum_j D_ij P_j, where D is made
// of the integrals I0 and I1 of the piecewise-quadratic model.
double I0(int i, int j) {
  if (j < i || (j == i && i == 0)) return 0.0;
  const double a = std::sqrt((2.0 * j + 1) * (2.0 * j + 1) - 4.0 * i * i) + 2.0 * j + 1;
  if (j == i) return std::log(a / (2.0 * j)) / (2.0 * kPi);
  const double b = std::sqrt((2.0 * j - 1) * (2.0 * j - 1) - 4.0 * i * i) + 2.0 * j - 1;
  return std::log(a / b) / (2.0 * kPi);
}
double I1(int i, int j) {
  if (j < i) return 0.0;
  const double outer = std::sqrt((2.0 * j + 1) * (2.0 * j + 1) - 4.0 * i * i);
  if (j == i) return outer / (2.0 * kPi) - 2.0 * j * I0(i, j);
  const double inner = std::sqrt((2.0 * j - 1) * (2.0 * j - 1) - 4.0 * i * i);
  return (outer - inner) / (2.0 * kPi) - 2.0 * j * I0(i, j);
}
double D(int i, int j) {
  if (j < i - 1) return 0.0;
  double d = I0(i, j + 1) - I1(i, j + 1);
  if (j == i - 1) return d;
  d += 2.0 * I1(i, j);
  if (j == i) return d;
  if (i == 0 && j == 1) return d - 2.0 * I1(i, j - 1);  // the centre's own row
  return d - I0(i, j - 1) - I1(i, j - 1);
}

void BM_ThreePointReference1025(benchmark::State& state) {
  const std::vector<double> data = Profile();
  const int n = kN + 1;
  std::vector<double> projection(data.begin() + kN, data.end());  // radii 0..N
  std::vector<double> op(static_cast<size_t>(n) * n), f(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) op[static_cast<size_t>(i) * n + j] = D(i, j);
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int j = 0; j < n; ++j) sum += op[static_cast<size_t>(i) * n + j] * projection[j];
      f[i] = sum;
    }
    benchmark::DoNotOptimize(f.data());
    benchmark::ClobberMemory();
  }
  state.counters["rms"] = Rms(f.data(), n, [](int i) { return i; });
}
BENCHMARK(BM_ThreePointReference1025)->Unit(benchmark::kMillisecond);

}  // namespace
