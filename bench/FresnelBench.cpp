// Fresnel reconstruction of a 1024 x 1024 hologram of random bytes by the
// single-FFT form and by the convolution form (no reference wave, zero order
// suppressed, 0.3 m, 632.8 nm, 6.7 um pixels). Beside each, the same steps
// in numpy (bench/fresnel_numpy.py, run with Debian's python3; its time is
// the best of five runs after a warm-up, measured inside the script).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "phase/Fresnel.h"

namespace {

ByteField RandomHologram(int side) {
  std::mt19937 engine(42);
  std::uniform_int_distribution<int> value(0, 255);
  ByteField hologram(side, side, false);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) hologram[y][x] = static_cast<unsigned char>(value(engine));
  return hologram;
}

FresnelParameters Parameters(int side) {
  FresnelParameters p;
  p.DetectDX = p.DetectDY = 6.7e-6;
  p.DRec = 0.3;
  p.Lambda = 632.8e-9;
  p.SuppressZeroOrder = true;
  p.XShift = p.YShift = -side / 2;
  return p;
}

void FresnelSingleFft(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const ByteField hologram = RandomHologram(side);
  const FresnelParameters p = Parameters(side);
  for (auto _ : state) {
    DoubleField result = FresnelTransformHologram(hologram, p);
    if (result.IsEmpty()) state.SkipWithError("transform failed");
    benchmark::DoNotOptimize(result.Rows());
  }
}
BENCHMARK(FresnelSingleFft)->Arg(1024)->Unit(benchmark::kMillisecond);

void FresnelConvolution(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const ByteField hologram = RandomHologram(side);
  const FresnelParameters p = Parameters(side);
  for (auto _ : state) {
    DoubleField result = FresnelTransformHologramByConvolution(hologram, p, nullptr);
    if (result.IsEmpty()) state.SkipWithError("transform failed");
    benchmark::DoNotOptimize(result.Rows());
  }
}
BENCHMARK(FresnelConvolution)->Arg(1024)->Unit(benchmark::kMillisecond);

// The numpy reference: one run of the script per iteration, timed by the
// script itself.
void Numpy(benchmark::State& state, const char* form) {
  const std::string command = std::string(PHAX_PYTHON3 " " PHAX_BENCH_DIR "/fresnel_numpy.py ") +
                              form + " " + std::to_string(state.range(0)) + " 5";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = -1;
    if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1 || seconds < 0) {
      if (pipe) pclose(pipe);
      state.SkipWithError("numpy reference did not run");
      break;
    }
    pclose(pipe);
    state.SetIterationTime(seconds);
  }
}
void NumpyFresnelSingleFft(benchmark::State& state) { Numpy(state, "single"); }
void NumpyFresnelConvolution(benchmark::State& state) { Numpy(state, "convolution"); }
BENCHMARK(NumpyFresnelSingleFft)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NumpyFresnelConvolution)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
