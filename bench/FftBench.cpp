// The real 2D FFT, forward and inverse, on square fields, on one thread and
// on all cores; with FFTW 3 present its real 2D transform (r2c + c2r, one
// thread) runs beside it on the same data, with the fastest of several
// FFTW_MEASURE plans so that the reference does not depend on one lucky or
// unlucky planning run. Each iteration copies the input into a matrix
// allocated before the loop, for both, since the transforms work in place.
// RealFftVersusFftw runs the two one after the other in every iteration and
// reports the median of their ratios, the figure to compare;
// ThreadedRealFftVersusFftw does the same for our threads and FFTW's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "Interleaved.h"
#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "phase/Fft.h"

#ifdef PHAX_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<double> RandomInput(int side) {
  std::mt19937_64 engine(42);
  std::uniform_real_distribution<double> value(0.0, 255.0);
  std::vector<double> v(static_cast<std::size_t>(side) * side);
  for (double& d : v) d = value(engine);
  return v;
}

// One timed step of ours: the input copied in, forward, inverse; false
// when a transform fails.
bool OursForwardInverse(double** matrix, const std::vector<double>& input, int side) {
  std::memcpy(matrix[0], input.data(), input.size() * sizeof(double));
  if (RealFft2D(matrix, matrix[side], side, side, 1) != FftDone ||
      RealFft2D(matrix, matrix[side], side, side, -1) != FftDone)
    return false;
  benchmark::DoNotOptimize(matrix[0][0]);
  benchmark::ClobberMemory();
  return true;
}

// Arguments: the side, then the threads (0: every core).
void RealFftForwardInverse(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  SetKernelThreadCount(static_cast<int>(state.range(1)));
  const std::vector<double> input = RandomInput(side);
  double** matrix = tMatrix<double>(FrequencyDataHeight(side, side), side);
  if (!matrix) {
    state.SkipWithError("out of memory");
    return;
  }
  for (auto _ : state) {
    if (!OursForwardInverse(matrix, input, side)) {
      state.SkipWithError("transform failed");
      break;
    }
  }
  state.counters["threads"] = KernelThreadCount();
  SetKernelThreadCount(0);
  tFreeMatrix(matrix);
}
BENCHMARK(RealFftForwardInverse)
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Args({2048, 1})
    ->Args({2048, 0})
    ->Unit(benchmark::kMillisecond);

#ifdef PHAX_HAVE_FFTW
// The fastest of several measured plan pairs, each timed on a few runs.
struct FftwPlans {
  fftw_plan forward = nullptr;
  fftw_plan inverse = nullptr;

  FftwPlans(int side, double* real, fftw_complex* spectrum, const std::vector<double>& input,
            int threads = 1, int candidates = 8) {
    constexpr int kTrials = 7;
    double best = 0.0;
#ifdef PHAX_HAVE_FFTW_THREADS
    fftw_plan_with_nthreads(threads);
#else
    (void)threads;
#endif
    for (int c = 0; c < candidates; ++c) {
      // One candidate may come from the wisdom of an earlier run.
      if (candidates > 1) fftw_forget_wisdom();
      // Planning with FFTW_MEASURE overwrites the arrays, so it comes first.
      fftw_plan f = fftw_plan_dft_r2c_2d(side, side, real, spectrum, FFTW_MEASURE);
      fftw_plan b = fftw_plan_dft_c2r_2d(side, side, spectrum, real, FFTW_MEASURE);
      std::vector<double> times;
      for (int t = 0; t < kTrials; ++t) {
        std::memcpy(real, input.data(), input.size() * sizeof(double));
        const auto start = std::chrono::steady_clock::now();
        fftw_execute(f);
        fftw_execute(b);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      std::sort(times.begin(), times.end());
      const double median = times[kTrials / 2];
      if (!forward || median < best) {
        if (forward) {
          fftw_destroy_plan(forward);
          fftw_destroy_plan(inverse);
        }
        forward = f;
        inverse = b;
        best = median;
      } else {
        fftw_destroy_plan(f);
        fftw_destroy_plan(b);
      }
    }
#ifdef PHAX_HAVE_FFTW_THREADS
    fftw_plan_with_nthreads(1);
#endif
  }
  ~FftwPlans() {
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
  }
};

// The same step of FFTW's.
void FftwForwardInverse(const FftwPlans& plans, double* real, const std::vector<double>& input) {
  std::memcpy(real, input.data(), input.size() * sizeof(double));
  fftw_execute(plans.forward);
  fftw_execute(plans.inverse);
  benchmark::DoNotOptimize(real[0]);
  benchmark::ClobberMemory();
}

void FftwRealForwardInverse(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<double> input = RandomInput(side);
  double* real = fftw_alloc_real(input.size());
  fftw_complex* spectrum = fftw_alloc_complex(static_cast<std::size_t>(side) * (side / 2 + 1));
  {
    const FftwPlans plans(side, real, spectrum, input);
    for (auto _ : state) FftwForwardInverse(plans, real, input);
  }
  fftw_free(spectrum);
  fftw_free(real);
}
BENCHMARK(FftwRealForwardInverse)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

using interleaved::Median;

// Ours and FFTW's one after the other in every iteration, on one thread, so
// that both see the same state of the machine; the ratio is the median of
// the iterations' ratios, which slow drifts of the machine's speed (seen
// here at 30 %) do not move. The order alternates, so that each follows
// itself as often as the other (whatever one leaves in the caches or in the
// core's clock for the next). The iteration's time is ours.
void RealFftVersusFftw(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  SetKernelThreadCount(1);
  const std::vector<double> input = RandomInput(side);
  double** matrix = tMatrix<double>(FrequencyDataHeight(side, side), side);
  double* real = fftw_alloc_real(input.size());
  fftw_complex* spectrum = fftw_alloc_complex(static_cast<std::size_t>(side) * (side / 2 + 1));
  if (!matrix || !real || !spectrum) {
    state.SkipWithError("out of memory");
  } else {
    const FftwPlans plans(side, real, spectrum, input);
    std::vector<double> ours, theirs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
      using Clock = std::chrono::steady_clock;
      Clock::time_point start, end;
      double b = 0.0;
      if (!oursFirst) {
        start = Clock::now();
        FftwForwardInverse(plans, real, input);
        b = std::chrono::duration<double>(Clock::now() - start).count();
      }
      start = Clock::now();
      if (!OursForwardInverse(matrix, input, side)) {
        state.SkipWithError("transform failed");
        break;
      }
      end = Clock::now();
      const double a = std::chrono::duration<double>(end - start).count();
      if (oursFirst) {
        FftwForwardInverse(plans, real, input);
        b = std::chrono::duration<double>(Clock::now() - end).count();
      }
      oursFirst = !oursFirst;
      state.SetIterationTime(a);
      ours.push_back(a * 1e3);
      theirs.push_back(b * 1e3);
      ratios.push_back(a / b);
    }
    if (!ours.empty()) {
      state.counters["ours_ms"] = Median(ours);
      state.counters["fftw_ms"] = Median(theirs);
      state.counters["ratio"] = Median(ratios);
    }
  }
  if (spectrum) fftw_free(spectrum);
  if (real) fftw_free(real);
  if (matrix) tFreeMatrix(matrix);
  SetKernelThreadCount(0);
}
BENCHMARK(RealFftVersusFftw)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef PHAX_HAVE_FFTW_THREADS
// Our threads beside FFTW's: ours on all the kernels' threads and on one,
// FFTW's on as many threads and on one, the four in turn in every
// iteration (bench/Interleaved.h), so that other work on the cores meets
// all of them alike; the input is copied in untimed, so that the times are
// those of the transforms alone. The figures to compare: ours_speedup
// (one thread over all threads, ours) beside fftw_speedup, and ours_vs_fftw
// (all threads each). bench/threads-under-load.sh runs it on free cores and
// beside stress-ng. The iteration's time is ours on all threads.
void ThreadedRealFftVersusFftw(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  SetKernelThreadCount(0);
  const int threads = KernelThreadCount();
  static const bool fftwThreads = fftw_init_threads() != 0;
  const std::vector<double> input = RandomInput(side);
  double** matrix = tMatrix<double>(FrequencyDataHeight(side, side), side);
  double* real = fftw_alloc_real(input.size());
  fftw_complex* spectrum = fftw_alloc_complex(static_cast<std::size_t>(side) * (side / 2 + 1));
  if (!fftwThreads || !matrix || !real || !spectrum) {
    state.SkipWithError("out of memory");
  } else {
    // One plan each, measured once: the repetitions take it from the wisdom.
    const FftwPlans one(side, real, spectrum, input, 1, 1);
    const FftwPlans all(side, real, spectrum, input, threads, 1);
    const auto ours = [&](int count) {
      return interleaved::Contender{
          count == 1 ? "ours_one" : "ours_all",
          [&, count] {
            SetKernelThreadCount(count);
            std::memcpy(matrix[0], input.data(), input.size() * sizeof(double));
          },
          [&] {
            return RealFft2D(matrix, matrix[side], side, side, 1) == FftDone &&
                   RealFft2D(matrix, matrix[side], side, side, -1) == FftDone;
          }};
    };
    const auto fftw = [&](const FftwPlans& plans, const char* name) {
      return interleaved::Contender{
          name, [&] { std::memcpy(real, input.data(), input.size() * sizeof(double)); },
          [&] {
            fftw_execute(plans.forward);
            fftw_execute(plans.inverse);
            return true;
          }};
    };
    interleaved::Run(state, {ours(0), ours(1), fftw(all, "fftw_all"), fftw(one, "fftw_one")},
                     {{"ours_speedup", 1, 0}, {"fftw_speedup", 3, 2}, {"ours_vs_fftw", 0, 2}});
    state.counters["threads"] = threads;
  }
  if (spectrum) fftw_free(spectrum);
  if (real) fftw_free(real);
  if (matrix) tFreeMatrix(matrix);
  SetKernelThreadCount(0);
}
BENCHMARK(ThreadedRealFftVersusFftw)
    ->Arg(2048)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif
#endif

}  // namespace
