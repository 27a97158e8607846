// Convolution (3x3 and 7x7 mean kernels) and the 5x5 median on a 1024 x 1024
// image and on 1024 x 1024 2D data, through the filter routines with the
// result matrix allocated before the loop, on one thread and on all cores
// (the second argument: the threads, 0 for every core). Beside each runs a
// reference: the kernel sum of the definition point by point, and the median
// by sorting every window. OpenCV's filter2D and medianBlur on the same kind
// of image are measured by opencv_reference.py beside this benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "data/Bases.h"
#include "data/FilterKernel.h"
#include "data/KernelThreads.h"
#include "phase/Convolution.h"
#include "phase/MedianFilters.h"

namespace {

constexpr int kSide = 1024;

// A side x side matrix (out-pointer form) of random values, freed on exit.
template <class T>
struct Matrix {
  T** rows = nullptr;
  explicit Matrix(bool random, double top = 255.0) {
    tMatrix(&rows, kSide, kSide);
    if (!rows) return;
    std::mt19937_64 engine(42);
    std::uniform_real_distribution<double> value(0.0, top);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) rows[y][x] = random ? static_cast<T>(value(engine)) : T();
  }
  ~Matrix() { tFreeMatrix(&rows); }
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;
};

const FilterKernel& MeanKernel(int size) {
  return *PredefinedFilterKernels()[size == 3 ? 0 : 4];  // 3x3 / 9, 7x7 / 49
}

const FieldRect kWhole{kSide, kSide, 0, 0, kSide, kSide};

template <class T, class Run>
void RunFilter(benchmark::State& state, Run run, int threads = 1) {
  SetKernelThreadCount(threads);
  const Matrix<T> source(true);
  Matrix<T> result(false);
  if (!source.rows || !result.rows) {
    state.SkipWithError("out of memory");
    return;
  }
  for (auto _ : state) {
    if (run(source.rows, result.rows) != kFilterOk) {
      state.SkipWithError("filter failed");
      break;
    }
    benchmark::DoNotOptimize(result.rows[kSide / 2][kSide / 2]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  state.counters["threads"] = KernelThreadCount();
  SetKernelThreadCount(0);
}

// Arguments of the filters: the kernel or window side, the threads.
void ConvolveImage(benchmark::State& state) {
  const FilterKernel& k = MeanKernel(static_cast<int>(state.range(0)));
  RunFilter<unsigned char>(
      state,
      [&](unsigned char** s, unsigned char** r) {
        return ConvolveByteArea(s, r, kWhole, k, 0, false, 1, nullptr);
      },
      static_cast<int>(state.range(1)));
}

void ConvolveData(benchmark::State& state) {
  const FilterKernel& k = MeanKernel(static_cast<int>(state.range(0)));
  RunFilter<double>(
      state,
      [&](double** s, double** r) {
        return ConvolveDoubleArea(s, r, kWhole, k, 0, false, 1, nullptr);
      },
      static_cast<int>(state.range(1)));
}

// The kernel sum of every interior point as the definition writes it.
template <class T>
int ReferenceConvolution(T** s, T** r, const FilterKernel& k) {
  const int kw = k.Width(), kh = k.Height(), hx = kw / 2, hy = kh / 2;
  const double scale = k.GetScale();
  for (int y = hy; y < kSide - hy; ++y)
    for (int x = hx; x < kSide - hx; ++x) {
      double sum = 0;
      for (int j = 0; j < kh; ++j)
        for (int i = 0; i < kw; ++i) sum += k[j][i] * s[y - hy + j][x - hx + i];
      r[y][x] = static_cast<T>(sum * scale);
    }
  return kFilterOk;
}

void ReferenceConvolveImage(benchmark::State& state) {
  const FilterKernel& k = MeanKernel(static_cast<int>(state.range(0)));
  RunFilter<unsigned char>(
      state, [&](unsigned char** s, unsigned char** r) { return ReferenceConvolution(s, r, k); });
}

void ReferenceConvolveData(benchmark::State& state) {
  const FilterKernel& k = MeanKernel(static_cast<int>(state.range(0)));
  RunFilter<double>(state, [&](double** s, double** r) { return ReferenceConvolution(s, r, k); });
}

void MedianImage(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  RunFilter<unsigned char>(
      state,
      [&](unsigned char** s, unsigned char** r) {
        return MedianByteArea(s, r, kWhole, side, side, 1, nullptr);
      },
      static_cast<int>(state.range(1)));
}

void MedianData(benchmark::State& state) {
  RunFilter<double>(
      state,
      [](double** s, double** r) { return MedianDoubleArea(s, r, kWhole, 5, 5, 1, nullptr); },
      static_cast<int>(state.range(1)));
}

// Every 5x5 window sorted, the middle value taken.
template <class T>
int ReferenceMedian(T** s, T** r) {
  T window[25];
  for (int y = 2; y < kSide - 2; ++y)
    for (int x = 2; x < kSide - 2; ++x) {
      int n = 0;
      for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) window[n++] = s[y + j][x + i];
      std::sort(window, window + 25);
      r[y][x] = window[12];
    }
  return kFilterOk;
}

void ReferenceMedianImage(benchmark::State& state) {
  RunFilter<unsigned char>(
      state, [](unsigned char** s, unsigned char** r) { return ReferenceMedian(s, r); });
}

void ReferenceMedianData(benchmark::State& state) {
  RunFilter<double>(state, [](double** s, double** r) { return ReferenceMedian(s, r); });
}

}  // namespace

BENCHMARK(ConvolveImage)
    ->Args({3, 1})
    ->Args({7, 1})
    ->Args({3, 0})
    ->Args({7, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceConvolveImage)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvolveData)->Args({3, 1})->Args({7, 1})->Args({7, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceConvolveData)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
// 3 and 5: selection networks; 7: one built at run time; 15: the sliding
// histograms, whose cost does not grow with the window.
BENCHMARK(MedianImage)
    ->Args({3, 1})
    ->Args({5, 1})
    ->Args({7, 1})
    ->Args({15, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceMedianImage)->Unit(benchmark::kMillisecond);
BENCHMARK(MedianData)->Args({5, 1})->Args({5, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceMedianData)->Unit(benchmark::kMillisecond);
