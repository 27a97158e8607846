// Nonlinear least squares by the Levenberg-Marquardt method.
#include <cmath>

#include "data/Numbers.h"
#include "recon/FitLibrary.h"
#include "recon/FitWorkspace.h"

using fit_detail::CountFitted;
using fit_detail::NewMatrix;
using fit_detail::NewVector;
using fit_detail::OwnedMatrix;
using fit_detail::OwnedVector;

namespace {

// What a fit keeps from one step to the next. Whenever a fit ends, by its
// final call or by any failure, the state is released, so a later step can
// never run on storage of a fit that is gone.
struct StepState {
  OwnedVector trial;       // the parameters tried by the step
  OwnedVector beta;        // the gradient vector at the accepted parameters
  OwnedVector increments;  // the step, then the gradient at the trial
  OwnedMatrix column;      // the right-hand side handed to the solver
  int ma = 0;
  int mfit = 0;
  double chiSquare = 0.0;  // of the accepted parameters
  bool active = false;

  void Release() { *this = StepState(); }
};

StepState& State() {
  static StepState state;
  return state;
}

bool HasData(const double* x, const double* y, const double* sig, int n) {
  return x && y && sig && n >= 0;
}

}  // namespace

int LevenbergMarquardtCurvature(const double* x, const double* y, const double* sig, int n,
                                double* a, const int* ia, int ma, double** alpha, double* beta,
                                double* chisq, FitModelFunction model) {
  if (!HasData(x, y, sig, n) || !a || !ia || ma < 1 || !alpha || !beta || !chisq || !model)
    return kFitBadArguments;
  if (!fit_detail::UsableDeviations(sig, n)) return kFitBadArguments;
  OwnedVector derivatives = NewVector(ma);
  if (!derivatives) return kFitNoMemory;
  double* dyda = derivatives.get();
  const int mfit = CountFitted(ia, ma);

  for (int j = 0; j < mfit; ++j) {
    for (int k = 0; k <= j; ++k) alpha[j][k] = 0.0;
    beta[j] = 0.0;
  }
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double ymod = 0.0;
    model(x[i], a, &ymod, dyda, ma);
    const double w = 1.0 / (sig[i] * sig[i]);
    const double dy = y[i] - ymod;
    for (int j = 0, l = 0; j < ma; ++j) {
      if (!ia[j]) continue;
      const double wt = dyda[j] * w;
      for (int k = 0, m = 0; k <= j; ++k)
        if (ia[k]) alpha[l][m++] += wt * dyda[k];
      beta[l++] += dy * wt;
    }
    sum += dy * dy * w;
  }
  *chisq = sum;
  for (int j = 1; j < mfit; ++j)
    for (int k = 0; k < j; ++k) alpha[k][j] = alpha[j][k];
  return kFitOk;
}

int LevenbergMarquardtStep(const double* x, const double* y, const double* sig, int n,
                           double* a, const int* ia, int ma, double** covar, double** alpha,
                           double* chisq, FitModelFunction model, double* lambda) {
  StepState& state = State();
  if (!HasData(x, y, sig, n) || !a || !ia || ma < 1 || !covar || !alpha || !chisq || !model ||
      !lambda) {
    state.Release();
    return kFitBadArguments;
  }

  if (*lambda < 0.0) {
    // A new fit: whatever an unfinished one left is dropped.
    state.Release();
    const int mfit = CountFitted(ia, ma);
    if (mfit == 0) return kFitNothingToFit;
    if (!fit_detail::UsableDeviations(sig, n)) return kFitBadArguments;
    if (n < mfit) return kFitSingular;
    state.trial = NewVector(ma);
    state.beta = NewVector(ma);
    state.increments = NewVector(ma);
    state.column = NewMatrix(mfit, 1);
    if (!state.trial || !state.beta || !state.increments || !state.column) {
      state.Release();
      return kFitNoMemory;
    }
    state.ma = ma;
    state.mfit = mfit;
    *lambda = 0.001;
    const int status =
        LevenbergMarquardtCurvature(x, y, sig, n, a, ia, ma, alpha, state.beta.get(), chisq, model);
    if (status != kFitOk) {
      state.Release();
      return status;
    }
    state.chiSquare = *chisq;
    for (int j = 0; j < ma; ++j) state.trial[j] = a[j];
    state.active = true;
  } else if (!state.active || state.ma != ma || state.mfit != CountFitted(ia, ma)) {
    state.Release();
    return kFitBadArguments;
  }

  const int mfit = state.mfit;
  double* beta = state.beta.get();
  double* increments = state.increments.get();
  double* trial = state.trial.get();
  double** column = state.column.get();

  // The damped normal equations: the curvature with its diagonal raised by
  // the factor 1 + lambda.
  for (int j = 0; j < mfit; ++j) {
    for (int k = 0; k < mfit; ++k) covar[j][k] = alpha[j][k];
    covar[j][j] = alpha[j][j] * (1.0 + *lambda);
    column[j][0] = beta[j];
  }
  int status = GaussJordanSolve(covar, mfit, column, 1);
  if (status != kFitOk) {
    state.Release();
    return status;
  }
  for (int j = 0; j < mfit; ++j) increments[j] = column[j][0];

  if (*lambda == 0.0) {
    // The final call: covar holds the inverse curvature, the covariance.
    ExpandCovariance(covar, ma, ia, mfit);
    state.Release();
    return 1;
  }

  for (int j = 0, l = 0; j < ma; ++j) trial[j] = ia[j] ? a[j] + increments[l++] : a[j];
  status = LevenbergMarquardtCurvature(x, y, sig, n, trial, ia, ma, covar, increments, chisq,
                                       model);
  if (status != kFitOk) {
    state.Release();
    return status;
  }

  if (*chisq < state.chiSquare) {
    *lambda *= 0.1;
    state.chiSquare = *chisq;
    for (int j = 0; j < mfit; ++j) {
      for (int k = 0; k < mfit; ++k) alpha[j][k] = covar[j][k];
      beta[j] = increments[j];
    }
    for (int j = 0; j < ma; ++j) a[j] = trial[j];
    return 1;
  }
  *lambda *= 10.0;
  *chisq = state.chiSquare;
  return 0;
}

int LevenbergMarquardtFit(const double* x, const double* y, const double* sig, int n,
                          double* a, const int* ia, int ma, FitModelFunction model,
                          double** covar, double* reducedChiSquare, double* spread,
                          double tolerance, int maxIterations) {
  if (!HasData(x, y, sig, n) || !a || !ia || ma < 1 || !model || !covar ||
      !reducedChiSquare || !spread || maxIterations < 1)
    return kFitBadArguments;
  const int mfit = CountFitted(ia, ma);
  if (mfit == 0) return kFitNothingToFit;

  OwnedVector previousParameters = NewVector(ma);
  OwnedMatrix curvature = NewMatrix(ma, ma);
  if (!previousParameters || !curvature) return kFitNoMemory;
  double* previous = previousParameters.get();
  double** alpha = curvature.get();
  for (int j = 0; j < ma; ++j) previous[j] = a[j];

  double lambda = -1.0;
  double chisq = 0.0;
  int result = 1;
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const int status =
        LevenbergMarquardtStep(x, y, sig, n, a, ia, ma, covar, alpha, &chisq, model, &lambda);
    if (status < 0) return status;
    if (status == 0) continue;
    // The largest relative change of a fitted parameter. A parameter that
    // stays at zero gives 0/0, which compares as no change; one that has
    // just become zero gives an infinite change.
    double largest = 0.0;
    for (int j = 0; j < ma; ++j) {
      if (!ia[j]) continue;
      const double change = std::fabs((a[j] - previous[j]) / a[j]);
      if (change > largest) largest = change;
    }
    if (largest < tolerance) {
      result = 0;
      break;
    }
    for (int j = 0; j < ma; ++j) previous[j] = a[j];
  }

  lambda = 0.0;
  const int status =
      LevenbergMarquardtStep(x, y, sig, n, a, ia, ma, covar, alpha, &chisq, model, &lambda);
  if (status < 0) return status;
  fit_detail::ReducedChiSquare(chisq, n - mfit, reducedChiSquare, spread);
  fit_detail::CovarianceToErrorsAndCorrelations(covar, ma);
  return result;
}
