// Least-squares unwrapping by cosine transform (on one thread and on all
// cores) and the two scan unwrappers at camera sizes; FFTW's 2D DCT-II plus
// DCT-III of the same size, one thread, as the reference of the
// cosine-transform unwrapping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Interleaved.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/KernelThreads.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "phase/Dct.h"
#include "phase/Unwrap.h"

#ifdef PHAX_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {
// whole turn between neighbours.
DoubleField WrappedTestPhase(int n) {
  DoubleField f(n, n, false);
  int seed = -7;
  const double c = 2.5 / n;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double dx = x - 0.4 * n;
      const double dy = y - 0.55 * n;
      const double v = c * (dx * dx + dy * dy) + 0.2 * (RandomUniformLong(&seed) - 0.5);
      f[y][x] = v - 2 * kPi * std::floor((v + kPi) / (2 * kPi));
    }
  }
  f.SetKind(0x1048);
  return f;
}

// Arguments: the side, the threads (0: every core).
void BM_LeastSquaresUnwrapDct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetKernelThreadCount(static_cast<int>(state.range(1)));
  const DoubleField phase = WrappedTestPhase(n);
  DoubleField result(n, n, true);
  for (auto _ : state) {
    const int rc = LeastSquaresUnwrap(phase.Rows(), result.Rows(), n, n);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n * n);
  state.counters["threads"] = KernelThreadCount();
  SetKernelThreadCount(0);
}
BENCHMARK(BM_LeastSquaresUnwrapDct)
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Args({1024, 0})
    ->Unit(benchmark::kMillisecond);

void BM_Dct2DPair(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetKernelThreadCount(static_cast<int>(state.range(1)));
  DoubleField f = WrappedTestPhase(n);
  for (auto _ : state) {
    f.Dct2D();
    f.InverseDct2D();
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = KernelThreadCount();
  SetKernelThreadCount(0);
}
BENCHMARK(BM_Dct2DPair)
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Args({1024, 0})
    ->Unit(benchmark::kMillisecond);

#ifdef PHAX_HAVE_FFTW
// FFTW's REDFT10 (DCT-II) and REDFT01 (DCT-III), 2D, measured plans, one
// thread, out of place so that the input stays the same.
void BM_FftwDctPair(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t count = static_cast<std::size_t>(n) * n;
  double* in = fftw_alloc_real(count);
  double* coefficients = fftw_alloc_real(count);
  double* out = fftw_alloc_real(count);
  fftw_plan forward =
      fftw_plan_r2r_2d(n, n, in, coefficients, FFTW_REDFT10, FFTW_REDFT10, FFTW_MEASURE);
  fftw_plan inverse =
      fftw_plan_r2r_2d(n, n, coefficients, out, FFTW_REDFT01, FFTW_REDFT01, FFTW_MEASURE);
  const DoubleField phase = WrappedTestPhase(n);
  for (std::size_t i = 0; i < count; ++i) in[i] = phase.Rows()[0][i];
  for (auto _ : state) {
    fftw_execute(forward);
    fftw_execute(inverse);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(forward);
  fftw_destroy_plan(inverse);
  fftw_free(in);
  fftw_free(coefficients);
  fftw_free(out);
}
BENCHMARK(BM_FftwDctPair)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

#ifdef PHAX_HAVE_FFTW_THREADS
// Our unwrapping on all the kernels' threads and on one, beside FFTW's
// DCT-II and DCT-III pair (the bulk of the same algorithm, and the part that
// gains most from threads) on as many threads and on one, the four in turn
// in every iteration (bench/Interleaved.h). The figures to compare:
// ours_speedup beside fftw_speedup. bench/threads-under-load.sh runs it on
// free cores and beside stress-ng. The iteration's time is ours on all
// threads.
void ThreadedUnwrapVersusFftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetKernelThreadCount(0);
  const int threads = KernelThreadCount();
  static const bool fftwThreads = fftw_init_threads() != 0;
  const std::size_t count = static_cast<std::size_t>(n) * n;
  const DoubleField phase = WrappedTestPhase(n);
  DoubleField result(n, n, true);
  double* in = fftw_alloc_real(count);
  double* coefficients = fftw_alloc_real(count);
  double* out = fftw_alloc_real(count);
  if (!fftwThreads || !in || !coefficients || !out || !result.IsOk()) {
    state.SkipWithError("out of memory");
  } else {
    fftw_plan plans[2][2];  // [threads: one, all][forward, inverse]
    for (int t = 0; t < 2; ++t) {
      fftw_plan_with_nthreads(t == 0 ? 1 : threads);
      plans[t][0] = fftw_plan_r2r_2d(n, n, in, coefficients, FFTW_REDFT10, FFTW_REDFT10,
                                     FFTW_MEASURE);
      plans[t][1] = fftw_plan_r2r_2d(n, n, coefficients, out, FFTW_REDFT01, FFTW_REDFT01,
                                     FFTW_MEASURE);
    }
    fftw_plan_with_nthreads(1);
    for (std::size_t i = 0; i < count; ++i) in[i] = phase.Rows()[0][i];
    const auto ours = [&](int threadCount) {
      return interleaved::Contender{
          threadCount == 1 ? "ours_one" : "ours_all",
          [threadCount] { SetKernelThreadCount(threadCount); },
          [&] { return LeastSquaresUnwrap(phase.Rows(), result.Rows(), n, n) == 0; }};
    };
    const auto fftw = [&](int t) {
      return interleaved::Contender{t == 0 ? "fftw_one" : "fftw_all", [] {}, [&plans, t] {
                                      fftw_execute(plans[t][0]);
                                      fftw_execute(plans[t][1]);
                                      return true;
                                    }};
    };
    interleaved::Run(state, {ours(0), ours(1), fftw(1), fftw(0)},
                     {{"ours_speedup", 1, 0}, {"fftw_speedup", 3, 2}});
    state.counters["threads"] = threads;
    for (auto& pair : plans)
      for (fftw_plan p : pair) fftw_destroy_plan(p);
  }
  fftw_free(in);
  fftw_free(coefficients);
  fftw_free(out);
  SetKernelThreadCount(0);
}
BENCHMARK(ThreadedUnwrapVersusFftw)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
#endif

void BM_ScanUnwrap2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DoubleField phase = WrappedTestPhase(n);
  ByteField orders(n, n, true);
  const ByteArray mask(static_cast<int>(MaskByteCount(n, n)), true);
  for (auto _ : state) {
    const int rc =
        ScanUnwrapFromSeed(phase.Rows(), orders.Rows(), n, n, mask.Data(), n / 2, n / 2, kPi);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScanUnwrap2D)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_SpiralScanUnwrap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DoubleField phase = WrappedTestPhase(n);
  ByteField orders(n, n, true);
  const ByteArray mask(static_cast<int>(MaskByteCount(n, n)), true);
  for (auto _ : state) {
    const int rc =
        SpiralScanUnwrapFromSeed(phase.Rows(), orders.Rows(), mask.Data(), n, n, n / 2, n / 2, kPi);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpiralScanUnwrap)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
