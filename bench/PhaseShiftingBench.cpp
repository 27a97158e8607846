// Four-frame phase shifting of 8-bit frames on a 1024 x 1024 image, on one
// thread and on all cores, beside a plain memory pass over the same data
// (read four frames, write one double field, one thread) and a scalar loop
// over the C library's atan2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "phase/FastAtan2.h"
#include "phase/PhaseShifting.h"

namespace {

constexpr int kSide = 1024;

// Fringes a + b*cos(phi + k*pi/2) with a modulation that fades towards one
// corner, so that some pixels fail the modulation test; allocated once.
struct Frames {
  ByteField frame[4];
  DoubleField result{kSide, kSide, true};
  ByteArray mask{static_cast<int>(MaskLength(kSide, kSide)), true};
  ByteFrameRows rows[4];

  Frames() {
    for (int k = 0; k < 4; ++k) {
      frame[k].Allocate(kSide, kSide, false);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          const double phi = 0.05 * x + 0.0003 * x * y;
          const double b = 120.0 * (x + y) / (2.0 * kSide);
          frame[k][y][x] =
              static_cast<unsigned char>(std::lround(127.0 + b * std::cos(phi + k * 1.5707963)));
        }
      rows[k] = frame[k].Rows();
    }
  }
};

Frames& Data() {
  static Frames frames;
  return frames;
}

void SetBytes(benchmark::State& state) {
  // Four frames read, one double field written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide *
                          (4 + sizeof(double)));
}

// Reads the four frames and writes one double field.
void MemoryPass(const Frames& d, double** out) {
  for (int y = 0; y < kSide; ++y) {
    const unsigned char* f1 = d.rows[0][y];
    const unsigned char* f2 = d.rows[1][y];
    const unsigned char* f3 = d.rows[2][y];
    const unsigned char* f4 = d.rows[3][y];
    double* row = out[y];
    for (int x = 0; x < kSide; ++x) row[x] = f1[x] + f2[x] + f3[x] + f4[x];
  }
}

void BM_MemoryPass(benchmark::State& state) {
  Frames& d = Data();
  double** out = d.result.Rows();
  for (auto _ : state) {
    MemoryPass(d, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMicrosecond);

// Argument: the threads (0: every core).
void BM_FourFramePhase(benchmark::State& state) {
  SetKernelThreadCount(static_cast<int>(state.range(0)));
  Frames& d = Data();
  for (auto _ : state) {
    PhaseShiftInto(kPhaseFourFrame, d.rows, d.mask.Data(), false, 0.0, kSide, kSide, 5.0, 10,
                   d.result.Rows());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
  state.counters["threads"] = KernelThreadCount();
  SetKernelThreadCount(0);
}
BENCHMARK(BM_FourFramePhase)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The four-frame numerator and denominator through the C library's atan2,
// one pixel at a time, without the modulation test.
void BM_ScalarLibraryAtan2(benchmark::State& state) {
  Frames& d = Data();
  double** out = d.result.Rows();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        out[y][x] = std::atan2(static_cast<double>(d.rows[3][y][x] - d.rows[1][y][x]),
                               static_cast<double>(d.rows[0][y][x] - d.rows[2][y][x]));
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_ScalarLibraryAtan2)->Unit(benchmark::kMicrosecond);

// The frames (12 MB with the result) fit in this machine's last-level cache,
// so the passes above run from cache. The cold forms evict the caches
// before every pass (outside the timing), so both start from main memory.
void EvictCaches() {
  static std::vector<unsigned char> buffer(256u << 20);
  for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<unsigned char>(i);
  benchmark::ClobberMemory();
}

void BM_MemoryPassCold(benchmark::State& state) {
  Frames& d = Data();
  double** out = d.result.Rows();
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    MemoryPass(d, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_MemoryPassCold)->Unit(benchmark::kMicrosecond);

void BM_FourFramePhaseCold(benchmark::State& state) {
  SetKernelThreadCount(1);
  Frames& d = Data();
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    PhaseShiftInto(kPhaseFourFrame, d.rows, d.mask.Data(), false, 0.0, kSide, kSide, 5.0, 10,
                   d.result.Rows());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
  SetKernelThreadCount(0);
}
BENCHMARK(BM_FourFramePhaseCold)->Unit(benchmark::kMicrosecond);

}  // namespace
