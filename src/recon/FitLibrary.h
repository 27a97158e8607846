// Least-squares fits on plain arrays: linear combinations of basis functions,
// nonlinear models by Levenberg-Marquardt, the straight line and the plane,
// with the incomplete gamma function for the goodness of fit.
//
// Arrays are indexed from 0. Data come as parallel arrays x[i], y[i] and
// sig[i] (the standard deviation of y[i]), i = 0..n-1; parameters as a[j] with
// a flag ia[j] (non-zero: fitted, zero: held at its value), j = 0..ma-1.
// Matrices are kernel-form row-pointer matrices (FitMatrix or tMatrix).
// Nothing is printed: every routine reports through its result.
#pragma once

#include "data/NumericUtils.h"

// Result codes of the fits.
constexpr int kFitOk = 0;
constexpr int kFitSingular = -1;      // singular normal equations (also: fewer points than
                                      // fitted parameters)
constexpr int kFitNoMemory = -2;      // a work array could not be allocated
constexpr int kFitNothingToFit = -3;  // no parameter is flagged as fitted
constexpr int kFitBadArguments = -4;  // missing arrays, bad sizes, a standard deviation that
                                      // gives no finite weight, or a step with no fit started

// Fills values[0..ma-1] with the basis functions at x; the linear model is
// the sum of a[j] * values[j].
using FitBasisFunction = void (*)(double x, double* values, int ma);
// The model value at x into *y and its derivative with respect to each
// parameter into dyda[0..ma-1].
using FitModelFunction = void (*)(double x, double* a, double* y, double* dyda, int ma);

// A rows x columns matrix cleared to zero; null when a size is below 1 or
// memory is short. Free with FreeFitMatrix (null allowed).
double** FitMatrix(int rows, int columns);
void FreeFitMatrix(double** matrix);

// Gauss-Jordan elimination with full pivoting: a (n x n) is replaced by its
// inverse and b (n x m; may be null when m is 0) by the solutions of a x = b.
// kFitOk, kFitSingular (a zero or unusable pivot), kFitNoMemory or
// kFitBadArguments.
int GaussJordanSolve(double** a, int n, double** b, int m);

// Moves the mfit x mfit covariance of the fitted parameters to their places
// in the ma x ma matrix; rows and columns of held parameters become zero.
// False (nothing changed) when ia does not flag exactly mfit parameters.
bool ExpandCovariance(double** covar, int ma, const int* ia, int mfit);

// Linear least squares by the normal equations: the fitted a[j], their
// covariance in covar (ma x ma) and the chi-square.
int LinearLeastSquares(const double* x, const double* y, const double* sig, int n, double* a,
                       const int* ia, int ma, double** covar, double* chisq,
                       FitBasisFunction basis);

// LinearLeastSquares, then the reduced chi-square chisq/nu and its expected
// spread sqrt(2/nu) with nu = n - (number of fitted parameters), both
// InvalidValue when nu <= 0; covar is turned into standard errors (diagonal)
// and correlation coefficients (off the diagonal).
int LinearFit(const double* x, const double* y, const double* sig, int n, double* a,
              const int* ia, int ma, FitBasisFunction basis, double** covar,
              double* reducedChiSquare, double* spread);

// The curvature matrix alpha (mfit x mfit), the gradient vector beta and the
// chi-square of the model at a. kFitOk or kFitNoMemory.
int LevenbergMarquardtCurvature(const double* x, const double* y, const double* sig, int n,
                                double* a, const int* ia, int ma, double** alpha, double* beta,
                                double* chisq, FitModelFunction model);

// One Levenberg-Marquardt step. A call with *lambda < 0 starts a fit (a new
// start discards any unfinished one); each call tries one step from a and
// returns 1 when it lowered the chi-square (a and *chisq updated, *lambda
// divided by 10) or 0 when it did not (a unchanged, *lambda times 10). The
// call with *lambda == 0 leaves the covariance in covar, ends the fit and
// returns 1. Negative results end the fit: kFitSingular, kFitNoMemory, or
// kFitBadArguments (also for a step without a started fit). The step keeps
// its work state between the calls, so only one fit runs at a time.
int LevenbergMarquardtStep(const double* x, const double* y, const double* sig, int n,
                           double* a, const int* ia, int ma, double** covar, double** alpha,
                           double* chisq, FitModelFunction model, double* lambda);

// Nonlinear least squares: Levenberg-Marquardt steps until the largest
// relative change of a fitted parameter after an accepted step is below the
// tolerance (result 0) or maxIterations steps are done (result 1); then the
// covariance, turned into standard errors and correlations as by LinearFit,
// the reduced chi-square and its spread (nu = n - fitted parameters;
// InvalidValue when nu <= 0). Negative results as LevenbergMarquardtStep.
int LevenbergMarquardtFit(const double* x, const double* y, const double* sig, int n,
                          double* a, const int* ia, int ma, FitModelFunction model,
                          double** covar, double* reducedChiSquare, double* spread,
                          double tolerance, int maxIterations);

// The straight line y = a + b x with the standard errors of a and b and the
// chi-square. With useSig the points are weighted by 1/sig^2 and q is the
// goodness of fit, IncompleteGammaQ((n - 2)/2, chi2/2); without, q is 1 and
// the standard errors are scaled by sqrt(chi2/(n - 2)). Values that are not
// defined (no degree of freedom) are InvalidValue. kFitOk; kFitSingular
// (every output InvalidValue) for fewer than two points or when all x are
// equal; kFitBadArguments for missing arrays or a useless standard deviation.
int StraightLineFit(const double* x, const double* y, int n, const double* sig, int useSig,
                    double* a, double* b, double* sigA, double* sigB, double* chi2, double* q);

// The least-squares plane z = a + b x + c y through n points. A point set
// that fixes no plane (fewer than three points off one line, to within the
// rounding of the sums) gives InvalidValue for a, b and c.
void FitPlane(int n, const double* x, const double* y, const double* z, double* a, double* b,
              double* c);

// Q(a, x) = 1 - P(a, x), the complement of the regularised incomplete gamma
// function; -1.0 for x < 0 or a <= 0, -2.0 when the series and -3.0 when the
// continued fraction does not converge.
double IncompleteGammaQ(double a, double x);
// P(a, x) by its series into *p (for x < a + 1); false when it does not converge.
bool IncompleteGammaSeries(double a, double x, double* p);
// Q(a, x) by its continued fraction into *q (for x >= a + 1); false when it
// does not converge.
bool IncompleteGammaFraction(double a, double x, double* q);
// ln Gamma(x) for x > 0 (Lanczos approximation, relative error below 2e-10).
double LogGamma(double x);
