// Several contenders timed in turn within every iteration of one benchmark,
// so that all of them see the same state of the machine: with other work on
// the cores that state changes from one moment to the next, and contenders
// timed one benchmark after another would each meet a different machine.
// The order rotates from one iteration to the next, so that each contender
// comes first, second, ... as often. The order within a turn stays: each
// contender mostly follows the same other one and meets the cores as that
// one leaves them (the threaded ones after a one-thread one find the other
// cores idle). Each contender has an untimed preparation
// (say, copying the input into the array that a transform overwrites) and
// a timed step. The figures are medians over the iterations: every
// contender's time, and the ratios asked for, each the median of the
// iterations' own ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace interleaved {

struct Contender {
  std::string name;                // the counter of its median time: name + "_ms"
  std::function<void()> prepare;   // untimed, before each timed step
  std::function<bool()> step;      // timed; false when it failed
};

// A counter: the median over the iterations of time(numerator) /
// time(denominator), contenders named by their index.
struct Ratio {
  std::string name;
  std::size_t numerator;
  std::size_t denominator;
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

// Runs the contenders in every iteration; the iteration's time (for the
// benchmark's own figure) is that of the first contender.
inline void Run(benchmark::State& state, const std::vector<Contender>& contenders,
                const std::vector<Ratio>& ratios) {
  using Clock = std::chrono::steady_clock;
  const std::size_t n = contenders.size();
  std::vector<std::vector<double>> times(n);
  std::size_t first = 0;
  for (auto _ : state) {
    std::vector<double> seconds(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t c = (first + k) % n;
      contenders[c].prepare();
      const Clock::time_point start = Clock::now();
      const bool ok = contenders[c].step();
      seconds[c] = std::chrono::duration<double>(Clock::now() - start).count();
      if (!ok) {
        state.SkipWithError((contenders[c].name + " failed").c_str());
        return;
      }
      benchmark::ClobberMemory();
    }
    first = (first + 1) % n;
    state.SetIterationTime(seconds[0]);
    for (std::size_t c = 0; c < n; ++c) times[c].push_back(seconds[c]);
  }
  for (std::size_t c = 0; c < n; ++c) {
    std::vector<double> ms = times[c];
    for (double& t : ms) t *= 1e3;
    state.counters[contenders[c].name + "_ms"] = Median(std::move(ms));
  }
  for (const Ratio& r : ratios) {
    std::vector<double> values;
    for (std::size_t i = 0; i < times[r.numerator].size(); ++i)
      values.push_back(times[r.numerator][i] / times[r.denominator][i]);
    state.counters[r.name] = Median(std::move(values));
  }
}

}  // namespace interleaved
