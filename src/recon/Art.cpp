#include "recon/Art.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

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

// The cells of the current ray: the addresses of their elements in R and
// the path lengths, in crossing order.
struct RayCells {
  double** element = nullptr;
  double* length = nullptr;
  int count = 0;
};

// One pass along the ray (theta, s) through the whole N x N field (c the
// centre index): lists the crossed elements and returns the line integral;
// *squares receives the sum of the squared path lengths.
PHAX_VECTOR_CLONES double TraceRay(double* const* R, int c, double theta, double s,
                                   RayCells& cells, double* squares) {
  RaySum sum;
  RaySum q;
  int n = 0;
  // The second cell of a row is always stored and counted only when the
  // row has one: no branch on the irregular pattern of one and two cells.
  WalkRayRows(c, theta, s,
              [&](int, int xa, int ya, double la, int xb, int yb, double lb, bool split) {
                double* a = &R[c - ya][c + xa];
                double* b = &R[c - yb][c + xb];
                cells.element[n] = a;
                cells.length[n] = la;
                cells.element[n + 1] = b;
                cells.length[n + 1] = lb;
                sum.Add(la * *a + KeepIf(split, lb * *b));
                q.Add(la * la + KeepIf(split, lb * lb));
                n += 1 + split;
              });
  cells.count = n;
  *squares = q.Total();
  return sum.Total();
}

// Adds kappa times the path length to every listed element, clamped to
// [lower, upper] when asked.
void CorrectRay(const RayCells& cells, double kappa, const ArtParameters& p) {
  for (int i = 0; i < cells.count; ++i) {
    double v = *cells.element[i] + kappa * cells.length[i];
    if (p.limitCorrection) {
      if (v < p.lower) v = p.lower;
      if (v > p.upper) v = p.upper;
    }
    *cells.element[i] = v;
  }
}

void ZeroRay(const RayCells& cells) {
  for (int i = 0; i < cells.count; ++i) *cells.element[i] = 0.0;
}

// The rays of projection p (|s| <= c) in ascending order; adds the squares
// of the counted corrections to *correctionSum.
void ProjectionStep(int iteration, int p, double* const* R, const double* const* P, int c, int m,
                    const double* angles, RayCells& cells, double* const* U, double Pmax,
                    const ArtParameters& a, double* correctionSum) {
  const double theta = angles[p];
  for (int t = m - c; t <= m + c; ++t) {
    const double y = P[p][t];
    double q;
    const double e = TraceRay(R, c, theta, t - m, cells, &q);
    double lambda = a.relaxation;
    if (iteration >= a.relaxationFixedUpTo && Pmax > 0) {
      lambda = 1.0 - 500.0 * std::fabs(e - y) / Pmax;
      if (lambda < 0) lambda = 0.001;
      if (lambda > 1) lambda = 1.0;
    }
    const double delta =
        lambda * (a.weighting * (y - e) - U[p][t]) / (1.0 + a.weighting * a.weighting * q);
    U[p][t] += delta;
    const double kappa = a.weighting * delta;
    if (kappa > kCountedCorrection) *correctionSum += kappa * kappa;
    if (a.zeroCorrection == 1 && std::fabs(y) < kZeroMeasurement)
      ZeroRay(cells);
    else
      CorrectRay(cells, kappa, a);
  }
}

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

  // Room for the 4c + 1 cells of the longest ray and the spare second cell
  // of its last row.
  const int maxCells = 4 * c + 2;
  double** U = tMatrix<double>(K, S);
  RayCells cells;
  cells.element = new (std::nothrow) double*[static_cast<std::size_t>(maxCells)];
  cells.length = new (std::nothrow) double[static_cast<std::size_t>(maxCells)];
  if (!U || !cells.element || !cells.length) {
    tFreeMatrix(U);
    delete[] cells.element;
    delete[] cells.length;
    return 0;
  }

  const std::time_t start = std::time(nullptr);
  auto elapsed = [start] { return std::difftime(std::time(nullptr), start); };
  const bool reporting = progress && *progress;
  if (reporting) ShowProgress(progress, "", 0, 0, 0);

  const int limit = *iterations;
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
      ProjectionStep(it, ArtProjectionOrder(j, K), R, P, c, m, angles, cells, U, Pmax, parameters,
                     &correction);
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
      SelectiveSmoothing(R, N, parameters.smoothingSize, parameters.smoothingPercent);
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
  *iterations = it;
  *minCorrection = correction;
  *minIterationError = iterationError;
  tFreeMatrix(U);
  delete[] cells.element;
  delete[] cells.length;
  return 1;
}
