// The real 2D FFT, forward and inverse, on square fields; with FFTW 3 present
// its real 2D transform (r2c + c2r, FFTW_MEASURE, one thread) runs beside it
// on the same data. Each iteration copies the input into a matrix allocated
// before the loop, for both, since the transforms work in place.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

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

void RealFftForwardInverse(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<double> input = RandomInput(side);
  double** matrix = tMatrix<double>(FrequencyDataHeight(side, side), side);
  if (!matrix) {
    state.SkipWithError("out of memory");
    return;
  }
  const std::size_t bytes = input.size() * sizeof(double);
  for (auto _ : state) {
    std::memcpy(matrix[0], input.data(), bytes);
    if (RealFft2D(matrix, matrix[side], side, side, 1) != FftDone ||
        RealFft2D(matrix, matrix[side], side, side, -1) != FftDone) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(matrix[0][0]);
    benchmark::ClobberMemory();
  }
  tFreeMatrix(matrix);
}
BENCHMARK(RealFftForwardInverse)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

#ifdef PHAX_HAVE_FFTW
void FftwRealForwardInverse(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<double> input = RandomInput(side);
  double* real = fftw_alloc_real(input.size());
  fftw_complex* spectrum = fftw_alloc_complex(static_cast<std::size_t>(side) * (side / 2 + 1));
  // Planning with FFTW_MEASURE overwrites the arrays, so it comes first.
  fftw_plan forward = fftw_plan_dft_r2c_2d(side, side, real, spectrum, FFTW_MEASURE);
  fftw_plan inverse = fftw_plan_dft_c2r_2d(side, side, spectrum, real, FFTW_MEASURE);
  const std::size_t bytes = input.size() * sizeof(double);
  for (auto _ : state) {
    std::memcpy(real, input.data(), bytes);
    fftw_execute(forward);
    fftw_execute(inverse);
    benchmark::DoNotOptimize(real[0]);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(forward);
  fftw_destroy_plan(inverse);
  fftw_free(spectrum);
  fftw_free(real);
}
BENCHMARK(FftwRealForwardInverse)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
