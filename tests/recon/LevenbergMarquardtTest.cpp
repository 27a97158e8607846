// Nonlinear fits: converged parameters and statistics against scipy, the
// behaviour of single steps, and every way a fit can end early.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "recon/FitLibrary.h"
#include "recon/FitTestHelpers.h"
#include "support/TestFiles.h"

using fittest::AllocationGuard;
using fittest::MakeMatrix;
using fittest::Matrix;
using fittest::NearRel;
using fittest::Noise;
using fittest::ParseNumbers;
using fittest::PyList;

namespace {

// a0 exp(-a1 x) + a2
void Decay(double x, double* a, double* y, double* dyda, int) {
  const double e = std::exp(-a[1] * x);
  *y = a[0] * e + a[2];
  dyda[0] = e;
  dyda[1] = -a[0] * x * e;
  dyda[2] = 1.0;
}

// a0 exp(-((x - a1) / a2)^2) + a3
void Peak(double x, double* a, double* y, double* dyda, int) {
  const double t = (x - a[1]) / a[2];
  const double e = std::exp(-t * t);
  *y = a[0] * e + a[3];
  dyda[0] = e;
  dyda[1] = a[0] * e * 2.0 * t / a[2];
  dyda[2] = a[0] * e * 2.0 * t * t / a[2];
  dyda[3] = 1.0;
}

// a0 + a1 x
void Line(double x, double* a, double* y, double* dyda, int) {
  *y = a[0] + a[1] * x;
  dyda[0] = 1.0;
  dyda[1] = x;
}

// y = a0
void Constant(double, double* a, double* y, double* dyda, int) {
  *y = a[0];
  dyda[0] = 1.0;
}

// y = a0 with the derivative's sign wrong: every step goes uphill.
void Uphill(double, double* a, double* y, double* dyda, int) {
  *y = a[0];
  dyda[0] = -1.0;
}

// y = a0 for a0 > 0, else 0: below zero the model no longer depends on a0,
// so the curvature vanishes there.
void Ramp(double, double* a, double* y, double* dyda, int) {
  *y = a[0] > 0.0 ? a[0] : 0.0;
  dyda[0] = a[0] > 0.0 ? 1.0 : 0.0;
}

const char* const kPythonModels =
    "import numpy as np\nfrom scipy.optimize import curve_fit\n"
    "def decay(x, p):\n"
    "    e = np.exp(-p[1] * x)\n"
    "    return p[0] * e + p[2], np.vstack([e, -p[0] * x * e, np.ones_like(x)]).T\n"
    "def peak(x, p):\n"
    "    t = (x - p[1]) / p[2]\n"
    "    e = np.exp(-t * t)\n"
    "    return p[0] * e + p[3], np.vstack([e, p[0] * e * 2 * t / p[2],\n"
    "                                       p[0] * e * 2 * t * t / p[2], np.ones_like(x)]).T\n"
    "def run(model, x, y, s, start, free):\n"
    "    start = np.array(start, float)\n"
    "    free = np.array(free, bool)\n"
    "    def whole(q):\n"
    "        p = start.copy()\n"
    "        p[free] = q\n"
    "        return p\n"
    "    f = lambda x, *q: model(x, whole(q))[0]\n"
    "    j = lambda x, *q: model(x, whole(q))[1][:, free]\n"
    "    p, cov = curve_fit(f, x, y, p0=start[free], sigma=s, absolute_sigma=True, jac=j,\n"
    "                       method='lm', xtol=1e-15, ftol=1e-15, gtol=1e-15, maxfev=100000)\n"
    "    chisq = np.sum(((y - f(x, *p)) / s)**2)\n"
    "    nu = len(x) - len(p)\n"
    "    e = np.sqrt(np.diag(cov))\n"
    "    corr = [cov[i, k] / (e[i] * e[k]) for i in range(len(p)) for k in range(i + 1, len(p))]\n"
    "    print(' '.join('%.17g' % v for v in list(p) + list(e) + corr +\n"
    "                   [chisq / nu, np.sqrt(2.0 / nu)]))\n";

struct NonlinearCase {
  const char* name;  // the Python model
  FitModelFunction model;
  std::vector<double> truth;
  std::vector<double> start;
  std::vector<int> fitted;
  int points;
  double first, step;
};

TEST(LevenbergMarquardtFit, ConvergesToTheOptimumOfScipy) {
  if (!testfiles::PythonHas("numpy, scipy")) GTEST_SKIP() << "numpy or scipy missing";
  const NonlinearCase cases[] = {
      {"decay", Decay, {5.0, 0.8, 1.2}, {3.0, 0.3, 0.0}, {1, 1, 1}, 25, 0.0, 0.25},
      {"decay", Decay, {5.0, 0.8, 1.2}, {3.0, 0.3, 1.1}, {1, 1, 0}, 25, 0.0, 0.25},
      {"peak", Peak, {2.0, 4.3, 1.1, 0.4}, {1.5, 4.0, 1.5, 0.0}, {1, 1, 1, 1}, 40, 0.0, 0.2},
  };
  for (const NonlinearCase& c : cases) {
    const int ma = static_cast<int>(c.truth.size());
    std::vector<double> x, y, sig, dyda(ma);
    std::vector<double> truth = c.truth;
    for (int i = 0; i < c.points; ++i) {
      double value;
      x.push_back(c.first + c.step * i);
      c.model(x.back(), truth.data(), &value, dyda.data(), ma);
      sig.push_back(0.05 + 0.01 * (i % 4));
      y.push_back(value + 1.2 * sig.back() * Noise(i + 3));
    }
    std::vector<double> fittedAsDouble(c.fitted.begin(), c.fitted.end());
    const std::string out = testfiles::RunPython(
        std::string(kPythonModels) + "x = np.array(" + PyList(x) + ")\ny = np.array(" +
        PyList(y) + ")\ns = np.array(" + PyList(sig) + ")\nrun(" + c.name + ", x, y, s, " +
        PyList(c.start) + ", " + PyList(fittedAsDouble) + ")\n");
    const std::vector<double> ref = ParseNumbers(out);
    int mfit = 0;
    for (int f : c.fitted) mfit += f;
    ASSERT_EQ(ref.size(), static_cast<size_t>(2 * mfit + mfit * (mfit - 1) / 2 + 2)) << c.name;

    std::vector<double> a = c.start;
    Matrix covar = MakeMatrix(ma, ma);
    double** cv = covar.get();
    double reduced = 0, spread = 0;
    const int status = LevenbergMarquardtFit(x.data(), y.data(), sig.data(), c.points, a.data(),
                                             c.fitted.data(), ma, c.model, cv, &reduced,
                                             &spread, 1e-8, 200);
    EXPECT_EQ(status, 0) << c.name;

    // The reference lists the fitted parameters only, in order.
    std::vector<int> index;
    for (int j = 0; j < ma; ++j)
      if (c.fitted[j]) index.push_back(j);
    int r = 0;
    for (int k = 0; k < mfit; ++k, ++r) EXPECT_TRUE(NearRel(a[index[k]], ref[r], 1e-6)) << c.name;
    for (int k = 0; k < mfit; ++k, ++r)
      EXPECT_TRUE(NearRel(cv[index[k]][index[k]], ref[r], 1e-6)) << c.name << " error " << k;
    for (int k = 0; k < mfit; ++k)
      for (int l = k + 1; l < mfit; ++l, ++r) {
        EXPECT_TRUE(NearRel(cv[index[k]][index[l]], ref[r], 1e-6, 1.0)) << c.name;
        EXPECT_EQ(cv[index[l]][index[k]], cv[index[k]][index[l]]);
      }
    EXPECT_TRUE(NearRel(reduced, ref[r++], 1e-6)) << c.name;
    EXPECT_TRUE(NearRel(spread, ref[r++], 1e-12)) << c.name;
    for (int j = 0; j < ma; ++j) {
      if (c.fitted[j]) continue;
      EXPECT_EQ(a[j], c.start[j]) << c.name;  // held where it was
      for (int k = 0; k < ma; ++k) EXPECT_EQ(cv[j][k], 0.0) << c.name;
    }
  }
}

TEST(LevenbergMarquardtFit, ExactDataAndNoDegreeOfFreedom) {
  // Two points, two parameters: the line through them, with no statistics.
  const double x[2] = {1, 3}, y[2] = {5, 11}, sig[2] = {0.1, 0.1};
  double a[2] = {0, 0}, reduced = 0, spread = 0;
  const int ia[2] = {1, 1};
  Matrix covar = MakeMatrix(2, 2);
  const int status = LevenbergMarquardtFit(x, y, sig, 2, a, ia, 2, Line, covar.get(), &reduced,
                                           &spread, 1e-12, 50);
  EXPECT_GE(status, 0);
  EXPECT_NEAR(a[0], 2.0, 1e-9);
  EXPECT_NEAR(a[1], 3.0, 1e-9);
  EXPECT_EQ(IsValidValue(reduced), 0);
  EXPECT_EQ(IsValidValue(spread), 0);
  EXPECT_FALSE(std::isinf(reduced));
  EXPECT_FALSE(std::isinf(spread));
  // The errors follow from the deviations alone: sigma of the slope is
  // 0.1 / sqrt(sum (x - mean)^2) = 0.1 / sqrt(2).
  EXPECT_TRUE(NearRel(covar.get()[1][1], 0.1 / std::sqrt(2.0), 1e-9));
}

TEST(LevenbergMarquardtFit, AParameterThatStaysZeroDoesNotBlockConvergence) {
  // Level data around x = 0: the slope starts at 0 and never moves, so its
  // relative change is 0/0 at every step.
  const double x[3] = {-1, 0, 1}, y[3] = {3, 3, 3}, sig[3] = {1, 1, 1};
  double a[2] = {0, 0}, reduced = 0, spread = 0;
  const int ia[2] = {1, 1};
  Matrix covar = MakeMatrix(2, 2);
  EXPECT_EQ(LevenbergMarquardtFit(x, y, sig, 3, a, ia, 2, Line, covar.get(), &reduced, &spread,
                                  1e-6, 50),
            0);
  EXPECT_NEAR(a[0], 3.0, 1e-9);
  EXPECT_EQ(a[1], 0.0);
  EXPECT_TRUE(NearRel(covar.get()[0][0], std::sqrt(1.0 / 3.0), 1e-12));
  EXPECT_TRUE(NearRel(covar.get()[1][1], std::sqrt(0.5), 1e-12));
}

TEST(LevenbergMarquardtFit, StopsAfterMaxIterations) {
  const double x[4] = {0, 1, 2, 3}, y[4] = {1, 1, 1, 1}, sig[4] = {1, 1, 1, 1};
  const int ia[1] = {1};
  Matrix covar = MakeMatrix(1, 1);
  double a[1] = {0}, reduced = 0, spread = 0;
  // Every step goes uphill: none is accepted, the parameter stays.
  EXPECT_EQ(LevenbergMarquardtFit(x, y, sig, 4, a, ia, 1, Uphill, covar.get(), &reduced,
                                  &spread, 1e-6, 5),
            1);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_TRUE(NearRel(reduced, 4.0 / 3.0, 1e-15));
  EXPECT_TRUE(NearRel(covar.get()[0][0], 0.5, 1e-15));  // 1 / sqrt(curvature 4)
  // A far start and one step: not converged, but the results are there.
  const double yd[4] = {6.2, 3.1, 2.0, 1.6};
  const double sd[4] = {0.1, 0.1, 0.1, 0.1};
  double b[3] = {3.0, 0.3, 0.0};
  const int all[3] = {1, 1, 1};
  Matrix c3 = MakeMatrix(3, 3);
  EXPECT_EQ(LevenbergMarquardtFit(x, yd, sd, 4, b, all, 3, Decay, c3.get(), &reduced, &spread,
                                  1e-10, 1),
            1);
  EXPECT_NE(IsValidValue(reduced), 0);
  EXPECT_NE(IsValidValue(c3.get()[1][1]), 0);
}

TEST(LevenbergMarquardtFit, RefusesWhatCannotBeFitted) {
  const double x[3] = {0, 1, 2}, y[3] = {1, 2, 2}, sig[3] = {1, 1, 1}, zeroSig[3] = {1, 0, 1};
  const int all[3] = {1, 1, 1}, none[3] = {0, 0, 0};
  Matrix covar = MakeMatrix(3, 3);
  double reduced = 0, spread = 0;
  struct Case {
    const char* what;
    int n;
    const double* sig;
    const int* ia;
    int maxIterations;
    int expected;
  };
  const Case cases[] = {
      {"fewer points than parameters", 2, sig, all, 10, kFitSingular},
      {"no points", 0, sig, all, 10, kFitSingular},
      {"nothing to fit", 3, sig, none, 10, kFitNothingToFit},
      {"a zero deviation", 3, zeroSig, all, 10, kFitBadArguments},
      {"no iterations", 3, sig, all, 0, kFitBadArguments},
  };
  for (const Case& c : cases) {
    double a[3] = {1, 1, 1};
    EXPECT_EQ(LevenbergMarquardtFit(x, y, c.sig, c.n, a, c.ia, 3, Decay, covar.get(), &reduced,
                                    &spread, 1e-6, c.maxIterations),
              c.expected)
        << c.what;
  }
}

// The arrays of one small fit driven step by step.
struct StepFixture {
  double x[3] = {0, 1, 2};
  double y[3] = {1, 1, 1};
  double sig[3] = {1, 1, 1};
  int ia[1] = {1};
  double a[1] = {0};
  Matrix covar = MakeMatrix(1, 1);
  Matrix alpha = MakeMatrix(1, 1);
  double chisq = 0;
  double lambda = -1;
  int Step(FitModelFunction model) {
    return LevenbergMarquardtStep(x, y, sig, 3, a, ia, 1, covar.get(), alpha.get(), &chisq,
                                  model, &lambda);
  }
};

TEST(LevenbergMarquardtStep, AcceptedAndRejectedSteps) {
  StepFixture f;
  // Uphill: the step is rejected; parameter and chi-square stay, lambda x 10.
  EXPECT_EQ(f.Step(Uphill), 0);
  EXPECT_EQ(f.a[0], 0.0);
  EXPECT_EQ(f.chisq, 3.0);
  EXPECT_DOUBLE_EQ(f.lambda, 0.01);
  EXPECT_EQ(f.Step(Uphill), 0);
  EXPECT_EQ(f.a[0], 0.0);
  EXPECT_EQ(f.chisq, 3.0);
  EXPECT_DOUBLE_EQ(f.lambda, 0.1);
  f.lambda = 0;
  EXPECT_EQ(f.Step(Uphill), 1);
  EXPECT_DOUBLE_EQ(f.covar.get()[0][0], 1.0 / 3.0);  // the inverse curvature

  // A started fit that is downhill: y = a0 from 0 towards 1. The damped step
  // is 1 / 1.001, accepted, and lambda shrinks tenfold.
  f.lambda = -1;
  f.a[0] = 0.0;
  EXPECT_EQ(f.Step(Constant), 1);
  EXPECT_DOUBLE_EQ(f.a[0], 1.0 / 1.001);
  EXPECT_DOUBLE_EQ(f.chisq, 3.0 * std::pow(1.0 - 1.0 / 1.001, 2));
  EXPECT_DOUBLE_EQ(f.lambda, 1e-4);
  f.lambda = 0;
  EXPECT_EQ(f.Step(Constant), 1);
  // The final call ended the fit: a further step has nothing to work on.
  f.lambda = 1e-3;
  EXPECT_EQ(f.Step(Constant), kFitBadArguments);
}

TEST(LevenbergMarquardtStep, ASolverFailureEndsTheFitCleanly) {
  StepFixture f;
  f.y[0] = f.y[1] = f.y[2] = -5.0;
  f.a[0] = 1.0;
  // The first step lands where the model is flat: accepted, but the
  // curvature is now zero and the next solve fails.
  EXPECT_EQ(f.Step(Ramp), 1);
  EXPECT_LT(f.a[0], 0.0);
  EXPECT_EQ(f.Step(Ramp), kFitSingular);
  // The fit is over; its storage is gone and no later step may use it.
  EXPECT_EQ(f.Step(Ramp), kFitBadArguments);
  f.lambda = 0;
  EXPECT_EQ(f.Step(Ramp), kFitBadArguments);
  // A new start works as ever.
  f.lambda = -1;
  f.a[0] = 0.5;
  f.y[0] = f.y[1] = f.y[2] = 2.0;
  EXPECT_EQ(f.Step(Ramp), 1);
  f.lambda = 0;
  EXPECT_EQ(f.Step(Ramp), 1);

  // The whole fit passes the failure on.
  double reduced = 0, spread = 0, a[1] = {1.0};
  const double y[3] = {-5, -5, -5};
  EXPECT_EQ(LevenbergMarquardtFit(f.x, y, f.sig, 3, a, f.ia, 1, Ramp, f.covar.get(), &reduced,
                                  &spread, 1e-8, 20),
            kFitSingular);
  f.lambda = 1e-3;
  EXPECT_EQ(f.Step(Ramp), kFitBadArguments);
}

TEST(LevenbergMarquardtStep, AStepMustBelongToTheStartedFit) {
  StepFixture f;
  EXPECT_EQ(f.Step(Constant), 1);
  f.ia[0] = 0;  // the flags changed under a running fit
  EXPECT_EQ(f.Step(Constant), kFitBadArguments);
  f.ia[0] = 1;
  EXPECT_EQ(f.Step(Constant), kFitBadArguments);  // and that fit was dropped
}

TEST(LevenbergMarquardtFit, OutOfMemoryAtEveryRequest) {
  AllocationGuard guard;
  const double x[5] = {0, 1, 2, 3, 4}, y[5] = {6.2, 3.1, 2.0, 1.6, 1.3};
  const double sig[5] = {0.1, 0.1, 0.1, 0.1, 0.1};
  const int ia[3] = {1, 1, 1};
  Matrix covar = MakeMatrix(3, 3);
  int allowed = 0;
  for (;; ++allowed) {
    ASSERT_LT(allowed, 200);
    double a[3] = {3.0, 0.3, 0.0}, reduced = 0, spread = 0;
    fit_testing::FailAllocationsAfter(allowed);
    const int status = LevenbergMarquardtFit(x, y, sig, 5, a, ia, 3, Decay, covar.get(),
                                             &reduced, &spread, 1e-8, 100);
    fit_testing::FailAllocationsAfter(-1);
    if (status >= 0) break;
    EXPECT_EQ(status, kFitNoMemory) << allowed;
    // No step state survives the failure.
    StepFixture f;
    f.lambda = 1e-3;
    EXPECT_EQ(f.Step(Constant), kFitBadArguments) << allowed;
  }
  EXPECT_GE(allowed, 8);  // the fit's, the step's, the solver's and the curvature's requests
}

}  // namespace
