#include "recon/Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/RayIntegral.h"
#include "phase/VectorClones.h"

namespace {

// The correction value assumed before the first iteration.
constexpr double kNoPreviousCorrection = 9.9e100;
// Corrections up to this size do not count towards the correction value.
constexpr double kCountedCorrection = 1e-10;
// Rays measuring less than this (in magnitude) count as zero.
constexpr double kZeroMeasurement = 0.001;
// Smaller fields are walked ray by ray in the calling thread.
constexpr int kMinSideWalkedAhead = 31;

// The rows of rays (see WalkRayChunks) through an N x N field held in one
// block W (element (i, j) at i N + j): per row the indices of its one or two
// elements, their path lengths and whether the second is crossed; per ray
// its row count and the sum of its squared path lengths. The rays of one
// projection are stored at a fixed stride of N rows each. None of this
// depends on the field's values, so it can be computed ahead of the
// iterations that use it.
class RayRowStore {
 public:
  RayRowStore() = default;
  RayRowStore(const RayRowStore&) = delete;
  RayRowStore& operator=(const RayRowStore&) = delete;
  ~RayRowStore() { Free(); }

  bool Allocate(int rays, int stride) {
    Free();
    const std::size_t n = static_cast<std::size_t>(rays) * static_cast<std::size_t>(stride);
    a_ = new (std::nothrow) int[n];
    b_ = new (std::nothrow) int[n];
    la_ = new (std::nothrow) double[n];
    lb_ = new (std::nothrow) double[n];
    split_ = new (std::nothrow) unsigned char[n];
    rows_ = new (std::nothrow) int[static_cast<std::size_t>(rays)];
    squares_ = new (std::nothrow) double[static_cast<std::size_t>(rays)];
    stride_ = stride;
    return a_ && b_ && la_ && lb_ && split_ && rows_ && squares_;
  }
  // The bytes per row.
  static constexpr std::size_t kRowBytes = 2 * sizeof(int) + 2 * sizeof(double) + 1;

  // Walks ray `index` of the store: the ray (theta, s) through the N x N
  // field with centre index c = (N - 1) / 2.
  PHAX_VECTOR_CLONES void Fill(int index, int N, double theta, double s) {
    const int c = (N - 1) / 2;
    const std::size_t base = static_cast<std::size_t>(index) * static_cast<std::size_t>(stride_);
    int* const a = a_ + base;
    int* const b = b_ + base;
    double* const la = la_ + base;
    double* const lb = lb_ + base;
    unsigned char* const split = split_ + base;
    // Cell (X, Y) is the element in row c - Y, column c + X.
    const int centre = c * N + c;
    double q[4] = {0.0, 0.0, 0.0, 0.0};
    int rows = 0;
    WalkRayChunks(c, theta, s,
                  [&](const ray_detail::RowChunk& chunk, int first, int count, bool majorIsY) {
                    // Rows run down the field when the major axis is Y.
                    const int majorStride = majorIsY ? -N : 1;
                    const int minorStride = majorIsY ? 1 : -N;
                    for (int i = 0; i < count; ++i) {
                      const int major = centre + chunk.majorCell[i] * majorStride;
                      a[first + i] = major + chunk.minorA[i] * minorStride;
                      b[first + i] = major + chunk.minorB[i] * minorStride;
                      la[first + i] = chunk.lengthA[i];
                      lb[first + i] = chunk.lengthB[i];
                      split[first + i] = static_cast<unsigned char>(chunk.split[i]);
                    }
                    AddLanes(q, count, [&](int i) {
                      return chunk.lengthA[i] * chunk.lengthA[i] +
                             KeepIf(chunk.split[i] != 0, chunk.lengthB[i] * chunk.lengthB[i]);
                    });
                    rows = first + count;
                  });
    rows_[index] = rows;
    squares_[index] = LaneTotal(q);
  }

  // The line integral of the field W along ray `index`, summed as every
  // ray integral is (RaySum).
  PHAX_VECTOR_CLONES double Integral(int index, const double* W) const {
    const std::size_t base = static_cast<std::size_t>(index) * static_cast<std::size_t>(stride_);
    const int* const a = a_ + base;
    const int* const b = b_ + base;
    const double* const la = la_ + base;
    const double* const lb = lb_ + base;
    const unsigned char* const split = split_ + base;
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    AddLanes(sum, rows_[index],
             [&](int r) { return la[r] * W[a[r]] + KeepIf(split[r] != 0, lb[r] * W[b[r]]); });
    return LaneTotal(sum);
  }
  double Squares(int index) const { return squares_[index]; }

  // Adds kappa times the path length to every element of the ray, clamped
  // to [lower, upper] when asked. The second element of a row is written
  // back unchanged when the ray does not cross it (it may then be the first
  // one), so that no branch waits on the pattern of crossings.
  void Correct(int index, double* W, double kappa, const ArtParameters& p) const {
    const std::size_t base = static_cast<std::size_t>(index) * static_cast<std::size_t>(stride_);
    const int rows = rows_[index];
    if (!p.limitCorrection) {
      for (int k = 0; k < rows; ++k) {
        const std::size_t i = base + k;
        W[a_[i]] += kappa * la_[i];
        const double old = W[b_[i]];
        W[b_[i]] = PickIf(split_[i] != 0, old + kappa * lb_[i], old);
      }
      return;
    }
    auto clamp = [&p](double v) {
      if (v < p.lower) v = p.lower;
      if (v > p.upper) v = p.upper;
      return v;
    };
    for (int k = 0; k < rows; ++k) {
      const std::size_t i = base + k;
      W[a_[i]] = clamp(W[a_[i]] + kappa * la_[i]);
      const double old = W[b_[i]];
      W[b_[i]] = PickIf(split_[i] != 0, clamp(old + kappa * lb_[i]), old);
    }
  }
  // Sets every element of the ray to 0.
  void Zero(int index, double* W) const {
    const std::size_t base = static_cast<std::size_t>(index) * static_cast<std::size_t>(stride_);
    for (int k = 0; k < rows_[index]; ++k) {
      const std::size_t i = base + k;
      W[a_[i]] = 0.0;
      W[b_[i]] = PickIf(split_[i] != 0, 0.0, W[b_[i]]);
    }
  }

 private:
  void Free() {
    delete[] a_;
    delete[] b_;
    delete[] la_;
    delete[] lb_;
    delete[] split_;
    delete[] rows_;
    delete[] squares_;
    a_ = b_ = rows_ = nullptr;
    la_ = lb_ = squares_ = nullptr;
    split_ = nullptr;
  }

  int* a_ = nullptr;
  int* b_ = nullptr;
  double* la_ = nullptr;
  double* lb_ = nullptr;
  unsigned char* split_ = nullptr;
  int* rows_ = nullptr;
  double* squares_ = nullptr;
  int stride_ = 0;
};

// What the rays of one projection step share.
struct StepContext {
  double* W;  // the field, one block of N x N
  const double* const* P;
  double* const* U;
  int c, m;
  double Pmax;
  const ArtParameters* parameters;
};

// The update of ray `ray` (s = ray - c) of projection p, whose rows are at
// `index` in the store; adds the square of a counted correction to
// *correctionSum.
void UpdateRay(const RayRowStore& store, int index, int ray, int iteration, int p,
               const StepContext& x, double* correctionSum) {
  const ArtParameters& a = *x.parameters;
  const int t = x.m - x.c + ray;
  const double y = x.P[p][t];
  const double e = store.Integral(index, x.W);
  const double q = store.Squares(index);
  double lambda = a.relaxation;
  if (iteration >= a.relaxationFixedUpTo && x.Pmax > 0) {
    lambda = 1.0 - 500.0 * std::fabs(e - y) / x.Pmax;
    if (lambda < 0) lambda = 0.001;
    if (lambda > 1) lambda = 1.0;
  }
  const double delta =
      lambda * (a.weighting * (y - e) - x.U[p][t]) / (1.0 + a.weighting * a.weighting * q);
  x.U[p][t] += delta;
  const double kappa = a.weighting * delta;
  if (kappa > kCountedCorrection) *correctionSum += kappa * kappa;
  if (a.zeroCorrection == 1 && std::fabs(y) < kZeroMeasurement)
    store.Zero(index, x.W);
  else
    store.Correct(index, x.W, kappa, a);
}

// The rays of the projection steps, walked ahead of their use by a helper
// thread: step g (iteration g / K, step g mod K) goes into slot g mod
// kSlots, which the helper may fill once step g - kSlots is used, and each
// walked ray is marked. The calling thread never waits for the helper: a
// ray that is not marked yet it walks itself. The walks do not depend on
// the field, and the updates that do run in the calling thread in the order
// of one thread, so the results are the same bits with or without the
// helper. (One helper walks about as fast as the caller updates; more
// were measured to slow the caller down on a loaded machine.)
class RayPipeline {
 public:
  static constexpr int kSlots = 4;
  // At most this much memory for the walked rows of kSlots steps.
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  RayPipeline(int N, int K, const double* angles, long steps)
      : N_(N), c_((N - 1) / 2), K_(K), angles_(angles), steps_(steps) {}
  RayPipeline(const RayPipeline&) = delete;
  RayPipeline& operator=(const RayPipeline&) = delete;
  ~RayPipeline() {
    Stop();
    for (std::atomic<long>*& marks : walked_) delete[] marks;
  }

  // Starts the helper thread; false when it does not run (no memory, no
  // thread), and the caller walks every ray itself.
  bool Start() {
    const std::size_t perSlot =
        static_cast<std::size_t>(N_) * static_cast<std::size_t>(N_) * RayRowStore::kRowBytes;
    if (perSlot * kSlots > kMaxBytes) return false;
    for (int k = 0; k < kSlots; ++k) {
      walked_[k] = new (std::nothrow) std::atomic<long>[static_cast<std::size_t>(N_)];
      if (!walked_[k] || !slots_[k].Allocate(N_, N_)) return false;
      for (int i = 0; i < N_; ++i) walked_[k][i].store(-1, std::memory_order_relaxed);
    }
    try {
      helper_ = std::thread([this] { Walk(); });
    } catch (...) {
      return false;
    }
    return true;
  }

  // The store holding ray i of step g, walked into `own` by the caller when
  // no helper has walked it yet; *index receives its place in the store.
  const RayRowStore& Ray(long g, int i, RayRowStore& own, int* index) {
    const int slot = static_cast<int>(g % kSlots);
    if (walked_[slot][i].load(std::memory_order_acquire) == g) {
      *index = i;
      return slots_[slot];
    }
    own.Fill(0, N_, Angle(g), i - c_);
    *index = 0;
    return own;
  }
  // Step g is used: its slot may take step g + kSlots.
  void Release(long g) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      used_ = g + 1;
    }
    changed_.notify_all();
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (helper_.joinable()) helper_.join();
  }

 private:
  double Angle(long g) const { return angles_[ArtProjectionOrder(static_cast<int>(g % K_), K_)]; }

  void Walk() {
    for (long g = 0; g < steps_; ++g) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || used_ >= g - kSlots + 1; });
        if (stop_) return;
      }
      const int slot = static_cast<int>(g % kSlots);
      const double theta = Angle(g);
      for (int i = 0; i < N_; ++i) {
        // Fallen behind: the caller has used this step already.
        if (used_.load(std::memory_order_relaxed) > g || stop_.load(std::memory_order_relaxed))
          break;
        slots_[slot].Fill(i, N_, theta, i - c_);
        walked_[slot][i].store(g, std::memory_order_release);
      }
    }
  }

  const int N_, c_, K_;
  const double* angles_;
  const long steps_;
  RayRowStore slots_[kSlots];
  std::atomic<long>* walked_[kSlots] = {nullptr, nullptr, nullptr, nullptr};
  std::thread helper_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Written under the mutex (so that no wake-up is lost), read without.
  std::atomic<long> used_{0};
  std::atomic<bool> stop_{false};
};

struct ProgressLines {
  char text[6][kProgressLineSize] = {};
  int percent = 0;
};

}  // namespace

int ArtProjectionOrder(int j, int K) {
  if (j == K - 1) return K - 1;
  return j % 2 == 0 ? j / 2 : K / 2 + (j - 1) / 2;
}

void FormatArtProgress(int it, int j, int n, int K, double elapsed, double smoothingPerIteration,
                       double correctionValue, double iterationError, int* percent,
                       char (*lines)[kProgressLineSize]) {
  const double perStep = (elapsed - smoothingPerIteration * it) / ((j + 1) + static_cast<double>(it) * K);
  const double total = (perStep * K + smoothingPerIteration) * n;
  const double remaining = total - elapsed;
  if (elapsed != 0 && total != 0)
    *percent = static_cast<int>(std::trunc(100.0 * elapsed / total));
  else
    *percent = static_cast<int>(std::trunc((it + static_cast<double>(j + 1) / K) * 100.0 / n));
  std::snprintf(lines[0], kProgressLineSize, "Iteration:                          %3d", it + 1);
  std::snprintf(lines[1], kProgressLineSize, "Projection:                         %3d", j + 1);
  FormatDuration(lines[2], "Duration so far:               ", elapsed);
  FormatDuration(lines[3], "Time to wait:                  ", remaining);
  if (j != K - 1) return;
  std::snprintf(lines[4], kProgressLineSize, "Actual Correction Value:      %4.3E", correctionValue);
  if (it == 0)
    std::snprintf(lines[5], kProgressLineSize, "%s", "Actual Iteration Error:             n/a");
  else
    std::snprintf(lines[5], kProgressLineSize, "Actual Iteration Error:      %+4.3E", iterationError);
}

void SelectiveSmoothing(double* const* R, int N, int L, double percent) {
  if (!R || N < 1 || L < 1) return;
  double low = INFINITY;
  double high = -INFINITY;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      const double v = R[i][j];
      if (v < low) low = v;
      if (v > high) high = v;
    }
  const double threshold = (high - low) * percent * 0.01;
  const int h = (L - 1) / 2;
  // The inverse distances of the window's offsets, row by row.
  std::vector<double> weights(static_cast<std::size_t>(L) * L);
  for (int di = -h; di <= h; ++di)
    for (int dj = -h; dj <= h; ++dj)
      weights[static_cast<std::size_t>(di + h) * L + (dj + h)] =
          (di == 0 && dj == 0) ? 0.0 : 1.0 / std::sqrt(static_cast<double>(di * di + dj * dj));
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      const double v = R[i][j];
      double sum = 1.5 * v;
      double weight = 1.5;
      bool any = false;
      for (int di = -h; di <= h; ++di) {
        const int r = i + di;
        if (r < 0 || r >= N) continue;
        const double* w = &weights[static_cast<std::size_t>(di + h) * L];
        for (int dj = -h; dj <= h; ++dj) {
          const int col = j + dj;
          if ((di == 0 && dj == 0) || col < 0 || col >= N) continue;
          const double neighbour = R[r][col];
          if (!(std::fabs(neighbour - v) < threshold)) continue;
          sum += w[dj + h] * neighbour;
          weight += w[dj + h];
          any = true;
        }
      }
      if (any) R[i][j] = sum / weight;
    }
  }
}

int ArtReconstruction(double* const* R, const double* const* P, int N, int S, int K,
                      const double* angles, const ArtParameters& parameters, int* iterations,
                      double* minCorrection, double* minIterationError, ProgressFrame** progress) {
  if (!R || !P || !angles || !iterations || !minCorrection || !minIterationError) return 0;
  if (N < 1 || N % 2 == 0 || S < N || S % 2 == 0 || K < 1 || *iterations < 1) return 0;
  for (int k = 0; k < K; ++k)
    if (!std::isfinite(angles[k])) return 0;
  const int c = (N - 1) / 2;
  const int m = (S - 1) / 2;
  double Pmax = 0.0;
  for (int k = 0; k < K; ++k)
    for (int t = 0; t < S; ++t)
      if (std::fabs(P[k][t]) > Pmax) Pmax = std::fabs(P[k][t]);

  // The iterations work on a copy of the field in one block (addressed by
  // element index), which goes back into R at the end.
  double** W = tMatrix<double>(N, N);
  double** U = tMatrix<double>(K, S);
  RayRowStore single;  // one ray at a time when no helper walks ahead
  if (!W || !U || !single.Allocate(1, N)) {
    tFreeMatrix(W);
    tFreeMatrix(U);
    return 0;
  }
  for (int i = 0; i < N; ++i) std::copy(R[i], R[i] + N, W[i]);
  const int limit = *iterations;
  RayPipeline pipeline(N, K, angles, static_cast<long>(limit) * K);
  const bool ahead = N >= kMinSideWalkedAhead && KernelThreadCount() > 1 && pipeline.Start();
  const StepContext context{W[0], P, U, c, m, Pmax, &parameters};

  const std::time_t start = std::time(nullptr);
  auto elapsed = [start] { return std::difftime(std::time(nullptr), start); };
  const bool reporting = progress && *progress;
  if (reporting) ShowProgress(progress, "", 0, 0, 0);

  ProgressLines texts;
  double previous = kNoPreviousCorrection;
  double correction = 0.0;
  double iterationError = 0.0;
  double smoothingTotal = 0.0;
  double smoothingPerIteration = 0.0;
  int it = 0;
  for (bool more = true; more;) {
    correction = 0.0;
    double lastUpdate = 0.0;
    for (int j = 0; j < K; ++j) {
      const int p = ArtProjectionOrder(j, K);
      const long g = static_cast<long>(it) * K + j;
      if (ahead) {
        for (int i = 0; i < N; ++i) {
          int index;
          const RayRowStore& rays = pipeline.Ray(g, i, single, &index);
          UpdateRay(rays, index, i, it, p, context, &correction);
        }
        pipeline.Release(g);
      } else {
        for (int i = 0; i < N; ++i) {
          single.Fill(0, N, angles[p], i - c);
          UpdateRay(single, 0, i, it, p, context, &correction);
        }
      }
      if (j == K - 1) {
        iterationError = previous - correction;
        previous = correction;
      }
      if (progress && *progress) {
        lastUpdate = elapsed();
        FormatArtProgress(it, j, limit, K, lastUpdate, smoothingPerIteration, correction,
                          iterationError, &texts.percent, texts.text);
        ShowProgress(progress, "", 0, texts.percent, 6, texts.text[0], texts.text[1],
                     texts.text[2], texts.text[3], texts.text[4], texts.text[5]);
      }
    }
    if (parameters.smoothingSize != 0) {
      SelectiveSmoothing(W, N, parameters.smoothingSize, parameters.smoothingPercent);
      if (progress && *progress) {
        smoothingTotal += elapsed() - lastUpdate;
        smoothingPerIteration = smoothingTotal / (it + 1);
      }
    }
    const bool breakOff = it == limit - 1 || correction <= *minCorrection ||
                          (iterationError >= 0 && iterationError <= *minIterationError);
    ++it;
    more = !breakOff;
    if (progress && *progress &&
        ShowProgress(progress, "", breakOff ? 2 : 1, texts.percent, 6, texts.text[0],
                     texts.text[1], texts.text[2], texts.text[3], texts.text[4], texts.text[5]))
      more = false;
  }
  pipeline.Stop();
  for (int i = 0; i < N; ++i) std::copy(W[i], W[i] + N, R[i]);
  tFreeMatrix(W);
  *iterations = it;
  *minCorrection = correction;
  *minIterationError = iterationError;
  tFreeMatrix(U);
  return 1;
}
