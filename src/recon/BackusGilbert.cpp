// Backus-Gilbert Abel inversion.
#include "data/MathConstants.h"
#include "recon/BackusGilbert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>
#include <vector>

#include "data/FileTypes.h"
#include "data/KernelThreads.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "phase/AbelIntegrals.h"
#include "phase/Cholesky.h"
#include "recon/AbelCommon.h"

namespace {
constexpr double kQuarterPiSquared = 2.4674011002723395;

std::unique_ptr<double[]> NewDoubles(std::size_t n) {
  return std::unique_ptr<double[]>(new (std::nothrow) double[n]);
}

// The integrals of (x - b)^2 times 1, theta_j, theta_j^2 and theta_p theta_q
// over [lo, hi], as differences of their antiderivatives. theta_0 is 0, so
// every term with index 0 is 0 (and is not evaluated: the closed forms take
// logarithms of c and d).
struct Interval {
  const double* g;
  double b;
  double lo, hi;

  double One() const {
    const double l = lo - b, h = hi - b;
    return (h * h * h - l * l * l) / 3.0;
  }
  double Theta(int j) const {
    return j == 0 ? 0.0 : AbelIntegralA(hi, b, g[j]) - AbelIntegralA(lo, b, g[j]);
  }
  double ThetaSquared(int j) const {
    return j == 0 ? 0.0 : AbelIntegralB(hi, b, g[j]) - AbelIntegralB(lo, b, g[j]);
  }
  double ThetaProduct(int p, int q) const {
    if (p == 0 || q == 0) return 0.0;
    return AbelIntegralC(hi, b, g[p], g[q]) - AbelIntegralC(lo, b, g[p], g[q]);
  }
};

// S_jk(b) for j <= k: the responses overlap from g_k on. Below g_k+1 cell k
// responds with pi/2 - theta_k and cell j (j < k) with theta_j+1 - theta_j;
// above g_k+1 both respond with differences of thetas.
double SpreadEntry(int n, const double* g, double b, int j, int k) {
  const Interval inner{g, b, g[k], g[k + 1]};
  const Interval outer{g, b, g[k + 1], 1.0};
  const bool hasOuter = k < n - 1;
  double s;
  if (j == k) {
    s = kQuarterPiSquared * inner.One() - kPi * inner.Theta(j) + inner.ThetaSquared(j);
    if (hasOuter)
      s += outer.ThetaSquared(j + 1) - 2.0 * outer.ThetaProduct(j + 1, j) + outer.ThetaSquared(j);
  } else {
    s = kHalfPi * (inner.Theta(j + 1) - inner.Theta(j)) - inner.ThetaProduct(j + 1, k) +
        inner.ThetaProduct(j, k);
    if (hasOuter)
      s += outer.ThetaProduct(j + 1, k + 1) - outer.ThetaProduct(j + 1, k) -
           outer.ThetaProduct(j, k + 1) + outer.ThetaProduct(j, k);
  }
  return s;
}

// The position of (j, k), j <= k, in an upper triangle stored row by row.
std::size_t Packed(int n, int j, int k) {
  return static_cast<std::size_t>(j) * (2 * static_cast<std::size_t>(n) - j + 1) / 2 +
         static_cast<std::size_t>(k - j);
}

bool AcceptTradeoff(double t) { return t >= 0.0 && t < 1.0; }  // NaN fails, -0 passes

}  // namespace

DoubleArray AbelRadii(int first, int last) {
  if (last < first) return DoubleArray();
  const long long n = static_cast<long long>(last) - first + 1;
  DoubleArray radii(n > kMaxArrayLength ? 0 : static_cast<int>(n), false);
  if (radii.IsEmpty()) return radii;
  double* r = radii.Data();
  r[0] = 0.0;
  for (int i = 1; i < n; ++i) r[i] = static_cast<double>(i) / static_cast<double>(n - 1);
  return radii;
}

void BackusGilbertSpreadMatrix(int n, const double* g, double b, double** s) {
  for (int j = 0; j < n; ++j)
    for (int k = j; k < n; ++k) s[j][k] = s[k][j] = SpreadEntry(n, g, b, j, k);
}

// --- The model of n cells -------------------------------------------------------

BackusGilbertModel::BackusGilbertModel(int n) {
  if (n < 3) return;
  const std::size_t entries = static_cast<std::size_t>(n) * (static_cast<std::size_t>(n) + 1) / 2;
  g_ = NewDoubles(static_cast<std::size_t>(n) + 1);
  u_ = NewDoubles(static_cast<std::size_t>(n));
  p0_ = NewDoubles(entries);
  p1_ = NewDoubles(entries);
  p2_ = NewDoubles(entries);
  if (!g_ || !u_ || !p0_ || !p1_ || !p2_) return;
  n_ = n;
  double* g = g_.get();
  g[0] = 0.0;
  for (int k = 1; k < n; ++k) {
    const double beta = (k - 0.5) / (n - 1);
    g[k] = beta * beta;
  }
  g[n] = 1.0;
  const auto h = [](double x) { return std::asin(std::sqrt(x)) + std::sqrt(x * (1.0 - x)); };
  for (int j = 0; j < n; ++j) u_[j] = h(g[j + 1]) - h(g[j]);
  // S(b) = P0 + b P1 + b^2 P2 from S(-1), S(0) and S(1).
  for (int j = 0; j < n; ++j)
    for (int k = j; k < n; ++k) {
      const double minus = SpreadEntry(n, g, -1.0, j, k);
      const double zero = SpreadEntry(n, g, 0.0, j, k);
      const double plus = SpreadEntry(n, g, 1.0, j, k);
      const std::size_t at = Packed(n, j, k);
      p0_[at] = zero;
      p1_[at] = 0.5 * (plus - minus);
      p2_[at] = 0.5 * (plus + minus) - zero;
    }
  ok_ = true;
}

void BackusGilbertModel::SpreadMatrix(double b, double cosFactor, double** s) const {
  std::size_t at = 0;
  for (int j = 0; j < n_; ++j)
    for (int k = j; k < n_; ++k, ++at)
      s[j][k] = s[k][j] = cosFactor * (p0_[at] + b * (p1_[at] + b * p2_[at]));
}

std::shared_ptr<const BackusGilbertModel> BackusGilbertModel::Shared(int n) {
  // Larger models (three n^2 / 2 matrices) are not kept once their users are done.
  constexpr int kLargestKept = 1024;
  static std::mutex guard;
  static std::shared_ptr<const BackusGilbertModel> last;
  const std::lock_guard<std::mutex> lock(guard);
  if (last && last->Size() == n) return last;
  auto model = std::make_shared<const BackusGilbertModel>(n);
  if (!model->IsOk()) return nullptr;
  if (n <= kLargestKept) last = model;
  return model;
}

// --- One radius -------------------------------------------------------------------

namespace {

// The work storage of one radius: the system M, the copy that the
// refinement reads, and three vectors.
class RadiusSolver {
 public:
  enum Outcome { Solved, NotPositiveDefinite, NoScale, NoMemory };

  // No model (fewer than three samples): a solver that is not OK.
  explicit RadiusSolver(const BackusGilbertModel* model) : model_(model) {
    if (!model) return;
    n_ = model->Size();
    const std::size_t nn = static_cast<std::size_t>(n_) * n_;
    factorBlock_ = NewDoubles(nn);
    matrixBlock_ = NewDoubles(nn);
    factor_.reset(new (std::nothrow) double*[n_]);
    matrix_.reset(new (std::nothrow) double*[n_]);
    z_ = NewDoubles(n_);
    work_ = NewDoubles(n_);
    q_.Allocate(n_, false);
    ok_ = factorBlock_ && matrixBlock_ && factor_ && matrix_ && z_ && work_ && q_.IsOk();
    if (!ok_) return;
    for (int i = 0; i < n_; ++i) {
      factor_[i] = factorBlock_.get() + static_cast<std::size_t>(i) * n_;
      matrix_[i] = matrixBlock_.get() + static_cast<std::size_t>(i) * n_;
    }
  }

  bool IsOk() const { return ok_; }

  // q (Coefficients) for the radius R, with cosFactor = cos(pi t / 2) and
  // noise[j] = sin(pi t / 2) e_j: M = cosFactor S(R^2) + diag(noise),
  // M z = u, q = z / (u.z). Writes nothing shared, so that each thread may
  // solve radii with a solver of its own.
  Outcome Solve(double R, double cosFactor, const double* noise) {
    if (!ok_) return NoMemory;
    const int n = n_;
    model_->SpreadMatrix(R * R, cosFactor, matrix_.get());
    for (int j = 0; j < n; ++j) matrix_[j][j] += noise[j];
    std::copy_n(matrixBlock_.get(), static_cast<std::size_t>(n) * n, factorBlock_.get());
    if (CholeskyFactor(factor_.get(), n) >= 0) return NotPositiveDefinite;
    const double* u = model_->UnitResponse();
    RefinedCholeskySolve(factor_.get(), matrix_.get(), u, n, z_.get(), work_.get());
    double uz = 0.0;
    for (int j = 0; j < n; ++j) uz += u[j] * z_[j];
    const double scale = 1.0 / uz;
    if (!IsValidValue(scale)) return NoScale;
    for (int j = 0; j < n; ++j) q_.Data()[j] = z_[j] * scale;
    return Solved;
  }
  const DoubleArray& Coefficients() const { return q_; }
  DoubleArray TakeCoefficients() { return std::move(q_); }

 private:
  const BackusGilbertModel* model_;
  int n_ = 0;
  bool ok_ = false;
  std::unique_ptr<double[]> factorBlock_, matrixBlock_, z_, work_;
  std::unique_ptr<double*[]> factor_, matrix_;
  DoubleArray q_;
};

// sin(pi t / 2) e_j, e_j = 1, or |W_j| for errors relative to the data.
std::unique_ptr<double[]> NoiseTerms(const DoubleArray& w, double tradeoff, bool relativeError) {
  const int n = w.Length();
  std::unique_ptr<double[]> noise = NewDoubles(static_cast<std::size_t>(n));
  if (!noise) return noise;
  const double s = std::sin(kHalfPi * tradeoff);
  for (int j = 0; j < n; ++j) noise[j] = (relativeError ? std::fabs(w.Data()[j]) : 1.0) * s;
  return noise;
}

// The workers for n radii: each radius costs about n^3, and a worker should
// have some 2^24 of that; each holds two n x n matrices, of which all
// together should stay within 1 GiB.
int RadiusWorkers(int n) {
  const long long cube = n > 1024 ? (1LL << 30) : static_cast<long long>(n) * n * n;
  const long long byMemory = (1LL << 30) / (16LL * n * n);
  return std::min(WorkersFor(n, std::max(1LL, (1LL << 24) / cube)),
                  static_cast<int>(std::max(1LL, std::min(byMemory, 1LL << 20))));
}

// "hh:mm:ss" of whole seconds after the label.
void FormatClock(char* text, std::size_t size, const char* label, double seconds) {
  const long long s = seconds > 0.0 ? static_cast<long long>(std::min(seconds, 3.6e9)) : 0;
  std::snprintf(text, size, "%s%02lld:%02lld:%02lld", label, s / 3600, s % 3600 / 60, s % 60);
}

// Reports radius i of n; true when the user aborted.
bool ReportRadius(ProgressFrame** progress, int i, int n, double radius, double elapsed) {
  const double remaining = i == 0 ? 359999.0 : std::trunc(elapsed) * (n - i) / i;
  char at[64], elapsedLine[64], remainingLine[64];
  std::snprintf(at, sizeof at, "Calculating Inversion at R:%12.5g", radius);
  FormatClock(elapsedLine, sizeof elapsedLine, "Elapsed  Calculation  Time:    ", elapsed);
  FormatClock(remainingLine, sizeof remainingLine, "Remaining Calculation Time:    ", remaining);
  const int percent = static_cast<int>(100LL * i / n);
  return ShowProgress(progress, "", 1, percent, 3, at, elapsedLine, remainingLine) != 0;
}

}  // namespace

// --- The operations on profiles ---------------------------------------------------

DoubleArray DoubleArray::AbelCellWeights(int first, int centre) const {
  if (!IsAbelProfileRange(*this, first, centre)) return DoubleArray();
  DoubleArray w = Clip(first, centre);
  if (!w.Mirror()) return DoubleArray();
  const int n = w.Length();
  for (int j = 0; n > 1 && j < n; ++j) {
    // beta_j = (j - 1/2) / (n - 1) inside, beta_0 = 0, beta_n = 1.
    const double lo = j == 0 ? 0.0 : (j - 0.5) / (n - 1);
    const double hi = j == n - 1 ? 1.0 : (j + 0.5) / (n - 1);
    w.data[j] *= hi - lo;
  }
  return w;
}

DoubleArray DoubleArray::AbelBackusGilbertCoefficients(double R, double tradeoff,
                                                       bool relativeError) const {
  if (IsEmpty() || length < 3 || !(R >= 0.0 && R <= 1.0) || !AcceptTradeoff(tradeoff))
    return DoubleArray();
  const std::shared_ptr<const BackusGilbertModel> model = BackusGilbertModel::Shared(length);
  if (!model) return DoubleArray();
  const std::unique_ptr<double[]> noise = NoiseTerms(*this, tradeoff, relativeError);
  if (!noise) return DoubleArray();
  RadiusSolver solver(model.get());
  switch (solver.Solve(R, std::cos(kHalfPi * tradeoff), noise.get())) {
    case RadiusSolver::Solved:
      return solver.TakeCoefficients();
    case RadiusSolver::NotPositiveDefinite:
      ReportNotPositiveDefinite();
      break;
    default:
      break;
  }
  return DoubleArray();
}

DoubleArray DoubleArray::AbelInversionBackusGilbert(int first, int centre, double tradeoff,
                                                    bool relativeError,
                                                    ProgressFrame** progress) const {
  if (!IsAbelProfileRange(*this, first, centre) || !AcceptTradeoff(tradeoff))
    return RefuseAbelInversion(progress);
  const auto start = std::chrono::steady_clock::now();
  const int n = centre - first + 1;
  // Every radius is invalid until it has an estimate: after an abort, or
  // where the system has no solution, nothing else may stand there.
  DoubleArray estimate(InvalidValue, n);
  estimate.SetKind(Kind1DAbelReconstruction);
  const DoubleArray w = AbelCellWeights(first, centre);
  const DoubleArray radii = AbelRadii(first, centre);
  // Fewer than three samples give no coefficients, so no model either.
  const bool solvable = n >= 3;
  std::shared_ptr<const BackusGilbertModel> model;
  std::unique_ptr<double[]> noise;
  if (solvable && w.IsOk()) {
    model = BackusGilbertModel::Shared(n);
    noise = NoiseTerms(w, tradeoff, relativeError);
  }
  // The radii are independent: the threads take the radii of a batch as
  // they come free, each with its own solver; the calling thread reports
  // progress and writes the protocol before and after each batch.
  const int workers = solvable ? RadiusWorkers(n) : 1;
  std::vector<RadiusSolver> solvers;
  bool ready = estimate.IsOk() && w.IsOk() && radii.IsOk();
  if (ready && solvable) {
    ready = model && noise;
    solvers.reserve(static_cast<std::size_t>(workers));
    for (int k = 0; ready && k < workers; ++k) {
      solvers.emplace_back(model.get());
      ready = solvers.back().IsOk();
    }
  }
  if (!ready) return RefuseAbelInversion(progress);
  const double cosFactor = std::cos(kHalfPi * tradeoff);
  const double* r = radii.Data();
  std::vector<RadiusSolver::Outcome> outcomes(static_cast<std::size_t>(n), RadiusSolver::NoScale);

  bool aborted = false;
  for (int begin = 0; begin < n && !aborted;) {
    int end = std::min(n, begin + 4 * workers);
    for (int i = begin; i < end && progress && *progress; ++i) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (ReportRadius(progress, i, n, r[i], elapsed.count())) {
        end = i;
        aborted = true;
      }
    }
    if (solvable) {
      ParallelFor(end - begin, workers, [&](int k, int thread) {
        RadiusSolver& solver = solvers[static_cast<std::size_t>(thread)];
        const int i = begin + k;
        outcomes[i] = solver.Solve(r[i], cosFactor, noise.get());
        if (outcomes[i] == RadiusSolver::Solved)
          estimate.data[i] = w.ScalarProduct(solver.Coefficients());
      });
      for (int i = begin; i < end; ++i) {
        if (outcomes[i] == RadiusSolver::Solved) continue;
        if (outcomes[i] == RadiusSolver::NotPositiveDefinite) ReportNotPositiveDefinite();
        ProtocolPrintf("\n Backus-Gilbert Inversion: No Estimate at R = %g", r[i]);
      }
    }
    begin = end;
  }
  FinishAbelProgress(progress);
  return FinishBackusGilbertEstimates(std::move(estimate));
}

DoubleArray FinishBackusGilbertEstimates(DoubleArray&& estimates) {
  // The model has the outer radius 1 over n - 1 sample steps: in the unit of
  // the samples the estimate is W.q / (n - 1), so that a uniform disc of 1
  // comes back as 1. Then edge first, mirrored about the centre (which one
  // sample cannot be).
  const int n = estimates.Length();
  if (n < 2 || !estimates.SetKind(Kind1DAbelReconstruction) ||
      !estimates.MultiplyByConstant(1.0 / (n - 1)) || !estimates.Mirror())
    return DoubleArray();
  return estimates.LeftSideOnly(0, n - 1);
}
