#include "data/MathConstants.h"
#include "recon/Tomography.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/RayIntegral.h"
#include "phase/VectorClones.h"

namespace {
double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// One row of the back-projection: s runs along the row in steps of cos(theta)
// from its value at x = -c. Written for the vectoriser: both neighbours are
// read from a clamped index and the addition is selected.
PHAX_VECTOR_CLONES void BackProjectRow(const double* __restrict q, double* __restrict row, int N,
                                       int c, int m, double cosine, double yTerm, double weight) {
  for (int j = 0; j < N; ++j) {
    const double s = static_cast<double>(j - c) * cosine + yTerm;
    const double l = s > 0 ? std::trunc(s) : std::trunc(s - 1.0);
    const double f = s - l;
    const bool inside = l >= -m && l <= m - 1;
    const int lower = inside ? static_cast<int>(l) + m : 0;
    const double v = ((1.0 - f) * q[lower] + f * q[lower + 1]) * weight;
    row[j] += inside ? v : 0.0;
  }
}

// Back-projects projection k into rows first..last-1 of the field.
void BackProjectRows(const double* q, double* const* field, int N, int m, int k, int K,
                     int first, int last) {
  const int c = (N - 1) / 2;
  const double theta = k * kPi / K;
  const double cosine = std::cos(theta);
  const double sine = std::sin(theta);
  const double weight = kPi / K;
  if (m < 1) return;  // a single sample has no neighbour pair
  for (int i = first; i < last; ++i)
    BackProjectRow(q, field[i], N, c, m, cosine, static_cast<double>(c - i) * sine, weight);
}

// The sum of q[i] += p[j] h[|i - j|] over j, in the order of j, for all i:
// one pass per j over the whole row, so that each pass vectorises.
PHAX_VECTOR_CLONES void ConvolveRow(const double* __restrict p, const double* __restrict h,
                                    int n, double* __restrict q) {
  for (int i = 0; i < n; ++i) q[i] = 0.0;
  for (int j = 0; j < n; ++j) {
    const double pj = p[j];
    for (int i = 0; i < j; ++i) q[i] += pj * h[j - i];
    for (int i = j; i < n; ++i) q[i] += pj * h[i - j];
  }
}

// The integral of the ray (theta, p) through the central square of half
// size K of an N x N field, with the field addressed in its own
// orientation: cell (X, Y) is the element in column M + X, row N-1-M - Y.
PHAX_VECTOR_CLONES double FieldRaySum(const double* const* field, int N, int K, double theta,
                                      double p) {
  const int M = (N - 1) / 2;
  const int top = N - 1 - M;
  RaySum sum;
  WalkRayRows(K, theta, p,
              [&](int, int xa, int ya, double la, int xb, int yb, double lb, bool split) {
                const double a = la * field[top - ya][M + xa];
                const double b = lb * field[top - yb][M + xb];
                sum.Add(a + KeepIf(split, b));
              });
  return sum.Total();
}

}  // namespace

// --- Progress texts ---------------------------------------------------------------------

void FormatDuration(char* line, const char* prefix, double seconds) {
  const long t = seconds > 0 ? static_cast<long>(std::trunc(seconds)) : 0;
  std::snprintf(line, kProgressLineSize, "%s%02ld:%02ld:%02ld", prefix, t / 3600, (t % 3600) / 60,
                t % 60);
}

void FormatProjectionProgress(int K, int k, double elapsed, int* percent, char* line1,
                              char* line2, char* line3) {
  const double fraction = 100.0 * (k + 1) / K;
  *percent = static_cast<int>(std::trunc(fraction));
  std::snprintf(line1, kProgressLineSize, "Projection:                         %3d", k + 1);
  FormatDuration(line2, "Duration so far:               ", elapsed);
  if (elapsed == 0)
    std::snprintf(line3, kProgressLineSize, "%s", "                                 n/a  ");
  else
    FormatDuration(line3, "Time to wait:                  ", (100.0 / fraction - 1.0) * elapsed);
}

// --- Convolution back-projection -----------------------------------------------

void MakeConvolutionKernel(double* h, double alpha, int a, int m) {
  const double a2 = static_cast<double>(a) * a;
  h[0] = (0.3513211836423378 * alpha - 0.10132118364233778) / a2;
  for (int n = 1; n <= 2 * m; ++n) {
    if (n == a) {
      h[n] = (0.125 - 0.22632118364233778 * alpha) / a2;
      continue;
    }
    const double u = static_cast<double>(n) / a;
    const double pu = kPi * u;
    const double window = u * u - 1.0;
    const double ramp = alpha / (2.0 * kPi) * (std::sin(pu) + (std::cos(pu) - 1.0) / pu) / u;
    const double shifted = kPi * (1.0 + u);
    const double side = (1.0 - alpha) / (2.0 * kPi * window) *
                        (u * std::sin(shifted) +
                         (1.0 + u * u) * (std::cos(shifted) - 1.0) / (kPi * window));
    h[n] = (ramp + side) / a2;
  }
}

void ConvolveProjection(const double* p, const double* h, int m, double* q) {
  ConvolveRow(p, h, 2 * m + 1, q);
}

void BackProjectProjection(const double* q, double* const* field, int N, int m, int k, int K) {
  BackProjectRows(q, field, N, m, k, K, 0, N);
}

double** ConvolutionBackProjection(const double* const* projections, int N, int S, int K,
                                   double alpha, int a, ProgressFrame** progress) {
  const bool accepted = projections && S >= 1 && S % 2 == 1 && N >= 1 && N % 2 == 1 && N <= S &&
                        K >= 1 && alpha >= 0.5 && alpha <= 1.0 && a >= 1 && a < N;
  if (!accepted) return nullptr;
  const int m = (S - 1) / 2;
  double* h = AllocVector(S);
  double** convolved = tMatrix<double>(K, S);
  double** field = tMatrix<double>(N, N);
  if (!h || !convolved || !field) {
    FreeVector(h);
    tFreeMatrix(convolved);
    tFreeMatrix(field);
    return nullptr;
  }
  MakeConvolutionKernel(h, alpha, a, m);
  const std::time_t start = std::time(nullptr);
  const bool reporting = progress && *progress;

  // The projections are convolved into rows of their own (the caller's rows
  // stay as they are), any projection on any worker.
  std::atomic<int> nextProjection{0};
  RunWorkers(WorkersFor(static_cast<long long>(S) * S * K, 1 << 20), [&](int) {
    for (int k; (k = nextProjection.fetch_add(1)) < K;)
      ConvolveProjection(projections[k], h, m, convolved[k]);
  });
  FreeVector(h);

  // The field is cut into blocks of a few rows that stay in the first-level
  // cache while every projection, in projection order, is added into them;
  // the workers take the blocks as they come, so each element sees the same
  // sums on any number of workers. Worker 0 reports progress, in
  // projections' worth of finished blocks; an abort stops the others.
  constexpr int kBlockRows = 8;
  const int blocks = (N + kBlockRows - 1) / kBlockRows;
  // Block 0 is worker 0's, so that the calling thread reports at least once.
  std::atomic<int> nextBlock{1};
  std::atomic<int> finishedBlocks{0};
  std::atomic<bool> aborted{false};
  int reported = 0;  // projections' worth reported so far (worker 0 only)
  RunWorkers(std::min(blocks, WorkersFor(static_cast<long long>(N) * N * K, 1 << 16)),
             [&](int w) {
               for (int b = w == 0 ? 0 : nextBlock.fetch_add(1); b < blocks;
                    b = nextBlock.fetch_add(1)) {
                 if (aborted.load(std::memory_order_relaxed)) return;
                 const int first = b * kBlockRows;
                 const int last = std::min(N, first + kBlockRows);
                 for (int k = 0; k < K; ++k)
                   BackProjectRows(convolved[k], field, N, m, k, K, first, last);
                 const int done = finishedBlocks.fetch_add(1) + 1;
                 if (w != 0 || !reporting) continue;
                 const int worth = static_cast<int>(static_cast<long long>(done) * K / blocks);
                 if (worth <= reported) continue;
                 reported = worth;
                 int percent;
                 char line1[kProgressLineSize], line2[kProgressLineSize],
                     line3[kProgressLineSize];
                 FormatProjectionProgress(K, worth - 1, SecondsSince(start), &percent, line1,
                                          line2, line3);
                 if (ShowProgress(progress, "", 1, percent, 3, line1, line2, line3)) {
                   aborted.store(true);
                   return;
                 }
               }
             });
  tFreeMatrix(convolved);
  if (aborted.load()) {
    tFreeMatrix(field);
    return nullptr;
  }
  if (reporting) ShowProgress(progress, "", 2, 100, 0);
  return field;
}

// --- Forward projection ------------------------------------------------------------

double** ForwardProjection(const double* const* field, int N, int S, int K, const double* angles,
                           ProgressFrame** progress) {
  if (!field || !angles || N < 1 || S < 1 || S % 2 == 0 || S > N || K < 1) return nullptr;
  for (int k = 0; k < K; ++k)
    if (!std::isfinite(angles[k])) return nullptr;
  double** result = tMatrix<double>(K, S);
  if (!result) return nullptr;
  const int m = (S - 1) / 2;
  const std::time_t start = std::time(nullptr);
  const bool reporting = progress && *progress;

  // Every ray is independent: any projection on any worker. Worker 0
  // reports the number of finished projections; an abort stops the others.
  // Projection 0 is worker 0's, so that the calling thread reports at least
  // once.
  std::atomic<int> nextProjection{1};
  std::atomic<int> finished{0};
  std::atomic<bool> aborted{false};
  const int workers = std::min(K, WorkersFor(static_cast<long long>(S) * S * K, 1 << 16));
  RunWorkers(workers, [&](int w) {
    for (int k = w == 0 ? 0 : nextProjection.fetch_add(1); k < K; k = nextProjection.fetch_add(1)) {
      if (aborted.load(std::memory_order_relaxed)) return;
      for (int t = 0; t < S; ++t) result[k][t] = FieldRaySum(field, N, m, angles[k], t - m);
      const int done = finished.fetch_add(1) + 1;
      if (w != 0 || !reporting) continue;
      int percent;
      char line1[kProgressLineSize], line2[kProgressLineSize], line3[kProgressLineSize];
      FormatProjectionProgress(K, done - 1, SecondsSince(start), &percent, line1, line2, line3);
      if (ShowProgress(progress, "", 1, percent, 3, line1, line2, line3)) {
        aborted.store(true);
        return;
      }
    }
  });
  if (aborted.load()) {
    tFreeMatrix(result);
    return nullptr;
  }
  if (reporting) ShowProgress(progress, "", 2, 100, 0);
  return result;
}

// --- Interpolation onto new angles ---------------------------------------------------

int InterpolateProjections(int K, int Knew, int S, const double* const* measured,
                           double* const* result, const double* measuredAngles,
                           const double* newAngles) {
  if (K < 1 || Knew < 0 || S < 1) return 0;
  if (Knew > 0 && (!measured || !result || !measuredAngles || !newAngles)) return 0;
  bool anglesOk = true;
  for (int k = 0; k < K && Knew > 0; ++k) {
    if (!std::isfinite(measuredAngles[k]) || (k > 0 && !(measuredAngles[k] > measuredAngles[k - 1])))
      anglesOk = false;
  }
  for (int k = 0; k < Knew && anglesOk; ++k)
    if (!std::isfinite(newAngles[k])) anglesOk = false;
  // The span across the half turn, from the last angle to the first plus pi.
  const double wrapSpan = Knew > 0 ? kPi - measuredAngles[K - 1] + measuredAngles[0] : 1.0;
  if (!anglesOk || !(wrapSpan > 0)) {
    ProtocolPrintf(
        "\nInterpolation of Projections Refused:\n  The Angles Must Ascend Strictly and Span "
        "Less than 180 Degrees");
    return 0;
  }
  double* scratch = AllocVector(S);
  if (!scratch) return 0;
  const double* first = measuredAngles;
  const double* end = measuredAngles + K;
  for (int n = 0; n < Knew; ++n) {
    const double phi = newAngles[n];
    const int k = phi <= first[0] ? 0 : static_cast<int>(std::lower_bound(first + 1, end, phi) - first);
    const double* lower;
    const double* upper;
    double f;
    bool atUpper;
    if (k > 0 && k < K) {
      lower = measured[k - 1];
      upper = measured[k];
      f = (phi - first[k - 1]) / (first[k] - first[k - 1]);
      atUpper = phi == first[k];
    } else if (k == 0) {
      std::reverse_copy(measured[K - 1], measured[K - 1] + S, scratch);
      lower = scratch;
      upper = measured[0];
      f = (phi + kPi - first[K - 1]) / wrapSpan;
      atUpper = phi == first[0];
    } else {
      lower = measured[K - 1];
      std::reverse_copy(measured[0], measured[0] + S, scratch);
      upper = scratch;
      f = (phi - first[K - 1]) / wrapSpan;
      atUpper = false;
    }
    double* out = result[n];
    if (atUpper) {
      std::copy(upper, upper + S, out);
    } else {
      for (int x = 0; x < S; ++x) out[x] = lower[x] + (upper[x] - lower[x]) * f;
    }
  }
  FreeVector(scratch);
  return 1;
}
