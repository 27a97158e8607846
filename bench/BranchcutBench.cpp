// Branch-cut unwrapping of a 1024 x 1024 wrapped paraboloid with
// speckle-like noise (a few hundred residues), and the assignment solver
// alone on random cost matrices.
//
// The references are Python's: scikit-image's unwrap_phase on the same
// field and scipy's linear_sum_assignment on the same matrices. Set
// PHAX_BENCH_DUMP to a folder and the benchmark writes its inputs there;
// bench/branchcut_reference.py times the references on them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/ByteArray.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/MathConstants.h"
#include "data/NumericUtils.h"
#include "phase/Assignment.h"

namespace {
void Dump(const std::string& name, const void* data, std::size_t bytes) {
  const char* folder = std::getenv("PHAX_BENCH_DUMP");
  if (!folder) return;
  FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, bytes, f);
  std::fclose(f);
}

// A paraboloid of about 30 fringes with dark speckles: one pixel in 500
// has no usable phase (uniform at random), the others carry a little
// noise. Fixed seed.
const DoubleField& SpeckledParaboloid() {
  static const DoubleField field = [] {
    const int n = 1024;
    DoubleField f(n, n, false);
    int seed = -2024;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const double dx = x - 0.45 * n;
        const double dy = y - 0.52 * n;
        double v = 0.6 / n * (dx * dx + dy * dy) + 0.4 * (RandomUniformLong(&seed) - 0.5);
        if (RandomUniformLong(&seed) < 0.002) v = 2 * kPi * RandomUniformLong(&seed);
        f[y][x] = v - 2 * kPi * std::floor((v + kPi) / (2 * kPi));
      }
    }
    f.SetKind(0x1048);
    Dump("branchcut_field_1024.f64", f[0], sizeof(double) * n * n);
    return f;
  }();
  return field;
}

struct Inputs {
  ByteArray mask;
  IntField start;
  DoubleArray phase;
};

Inputs MakeInputs(const DoubleField& f) {
  Inputs in;
  in.mask = ByteArray(static_cast<int>(MaskByteCount(f.Width(), f.Height())), true);
  in.start = IntField(2, 1, true, 0);
  in.start[0][0] = f.Width() / 2;
  in.start[0][1] = f.Height() / 2;
  in.phase = DoubleArray(1, true);
  return in;
}

// Times one branch-cut method on the field; unwrap(field, inputs, error,
// sum) runs it once.
template <class Unwrap>
void TimeUnwrapping(benchmark::State& state, Unwrap unwrap) {
  const DoubleField& f = SpeckledParaboloid();
  const Inputs in = MakeInputs(f);
  int error = 0;
  long long sum = 0;
  for (auto _ : state) {
    DoubleField r = unwrap(f, in, &error, &sum);
    benchmark::DoNotOptimize(r.Rows());
  }
  if (error) state.SkipWithError("unwrapping failed");
  int positive = 0, negative = 0, border = 0;
  f.CountResidues(in.mask, 0.0, &positive, &negative, &border);
  state.counters["residues"] = positive + negative;
  state.counters["cutSum"] = static_cast<double>(sum);
}

void BM_NearestNeighbourBranchcuts(benchmark::State& state) {
  TimeUnwrapping(state, [](const DoubleField& f, const Inputs& in, int* error, long long* sum) {
    double rms, perPixel;
    return f.UnwrapNearestNeighbourBranchcuts(in.mask, in.start, 0, 0, in.phase, 0.0, 1e-12, false,
                                              false, false, error, sum, &rms, &perPixel, nullptr,
                                              nullptr);
  });
}
BENCHMARK(BM_NearestNeighbourBranchcuts)->Unit(benchmark::kMillisecond);

// The dialog's defaults: border pixels of each residue's 7 nearest
// candidates kept (argument 0; 1 keeps the nearest), border cost factor 2.
void BM_GlobalMatchingBranchcuts(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  TimeUnwrapping(state, [=](const DoubleField& f, const Inputs& in, int* error, long long* sum) {
    double rms, perPixel;
    return f.UnwrapMinimumCostMatchingBranchcuts(in.mask, in.start, in.phase, 2, mode, 7, 0.0,
                                                 1e-12, false, false, false, error, sum, &rms,
                                                 &perPixel, nullptr, nullptr, nullptr);
  });
}
BENCHMARK(BM_GlobalMatchingBranchcuts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LocalMatchingBranchcuts(benchmark::State& state) {
  TimeUnwrapping(state, [](const DoubleField& f, const Inputs& in, int* error, long long* sum) {
    double rms, perPixel;
    return f.UnwrapLocalMinimumCostMatchingBranchcuts(in.mask, in.start, in.phase, 7, 2, 0.0, 1e-12,
                                                      false, false, false, error, sum, &rms,
                                                      &perPixel, nullptr, nullptr, nullptr);
  });
}
BENCHMARK(BM_LocalMatchingBranchcuts)->Unit(benchmark::kMillisecond);

// Costs uniform in 0 .. 999999, fixed seed per size.
const CostMatrix& RandomCosts(int n) {
  static CostMatrix m500, m1000;
  CostMatrix& m = n == 500 ? m500 : m1000;
  if (m.IsOk()) return m;
  m = CostMatrix(n, n, false);
  int seed = -n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i][j] = static_cast<std::int64_t>(RandomUniformLong(&seed) * 1e6);
  Dump("assignment_" + std::to_string(n) + ".i64", m[0],
       sizeof(std::int64_t) * static_cast<std::size_t>(n) * n);
  return m;
}

void BM_MunkresAssignment(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const CostMatrix& costs = RandomCosts(n);
  CostMatrix work(n, n, false);
  std::int64_t total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy_n(costs[0], static_cast<std::size_t>(n) * n, work[0]);
    state.ResumeTiming();
    const ByteField marks = MunkresAssignment(work, nullptr);
    benchmark::DoNotOptimize(marks.Rows());
    state.PauseTiming();
    total = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (marks[i][j]) total += costs[i][j];
    state.ResumeTiming();
  }
  state.counters["total"] = static_cast<double>(total);
}
BENCHMARK(BM_MunkresAssignment)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
