// Hooks spectral-line fits of one row segment of a phase field.
//
// Behind a spectrograph the wavelength along an image row changes linearly
// with the column, and near each absorption line of the sample the phase
// shows a resonance (a hook) whose strength gives N f l (number density x
// oscillator strength x length) of the line. HooksSellmeierFit
//   1. finds the wavelength of every point from the pixel positions of the
//      line centres and their known wavelengths (the lambda scale),
//   2. fits the whole segment linearly, for each requested degree 1..3, with
//      one resonance term A_k lk^2 l / (l^2 - lk^2) per line plus the
//      background A + B/l + C l^2 + D l^3 (C, D only from degree 2, 3),
//   3. refines every line by its own Levenberg-Marquardt fit of strength and
//      centre on the points nearest to it, with the other lines and the
//      background removed,
//   4. converts the strengths into N f l in 1/m^2.
// Wavelengths are in metres. Every result that was not computed holds
// InvalidValue, so a failed fit can never be read as a result.
#pragma once

#include "data/DoubleArray.h"
#include "data/Curves.h"
#include "recon/Hooks.h"

// The strength of a resonance term in N f l (1/m^2): the reciprocal of the
// classical electron radius, 2.817938e-15 m.
constexpr double kNflPerStrength = 354869411605223.4;

// The standard deviation assumed for every phase value (positive; changed
// by the fit preferences).
extern double HooksStandardDeviation;

// Status codes of the fits.
constexpr int kSellmeierOk = 0;
constexpr int kSellmeierNotConverged = 1;   // a line fit still changed by more than epsilon
constexpr int kSellmeierNoMemory = -1;
constexpr int kSellmeierSingular = -2;      // the linear fit: singular, or fewer points than terms
constexpr int kSellmeierLineSingular = -3;  // a line fit: singular, or too few points
constexpr int kSellmeierLineSkipped = -4;   // the last line had no centre in the row
constexpr int kSellmeierFitFailed = -5;     // unusable input
constexpr int kSellmeierNotRun = -6;        // degree not requested, or an earlier step failed

// The row segment and what to fit (filled by the caller).
struct SellmeierFitInput {
  double lineWavelength[kMaxHooksLines] = {};  // of each line, metres
  double dispersion = 0.0;  // metres per pixel; the lambda scale when one line has a centre
  int lines = 0;            // number of lines L, 1..5
  int degreeFlag[3] = {};   // non-zero requests the fit of degree 1, 2, 3
  int points = 0;           // number of points n of the segment
  const double* data = nullptr;  // the n phase values
};

// The line centres found in one row (filled by the caller) and the lambda
// scale (filled by the fit).
struct HooksResonanceLineInput {
  int invalid[kMaxHooksLines] = {};      // 1: no centre of line k in this row
  double position[kMaxHooksLines] = {};  // centre of line k in pixels from the first point
  double gradient = 0.0;                 // wavelength per pixel
  double constant = 0.0;                 // wavelength of point 0
  DoubleArray wavelengths;               // the n point wavelengths
};

// The linear fit of one degree.
struct SellmeierLinearResult {
  SellmeierLinearResult() { Clear(); }
  // Every number InvalidValue, no arrays, status kSellmeierNotRun.
  void Clear();

  double coefficient[4];       // A, B, C, D of the background (C, D 0 below degree 2, 3)
  double variance;             // reduced chi-square
  double coefficientError[4];  // standard errors (0 where not fitted)
  double varianceError;        // sqrt(2 / nu)
  double nfl[kMaxHooksLines];  // N f l of each line, 1/m^2
  double nflError[kMaxHooksLines];
  DoubleArray corrected;  // data minus background (invalid where the data are)
  DoubleArray resonance;  // the fitted resonance terms (invalid near the lines)
  int status;             // of LinearSellmeierFit
};

// The line-by-line nonlinear fits of one degree.
struct SellmeierNonlinearResult {
  SellmeierNonlinearResult() { Clear(); }
  void Clear();

  double nfl[kMaxHooksLines];  // N f l of each line, 1/m^2
  double nflError[kMaxHooksLines];
  double centre[kMaxHooksLines];  // fitted line centre, pixels of the segment
  double centreError[kMaxHooksLines];
  double variance[kMaxHooksLines];  // reduced chi-square of each line's fit
  double varianceError[kMaxHooksLines];
  DoubleArray curve;  // the fitted resonance terms (invalid within 2 pixels of a centre)
  int status;         // of NonlinearSellmeierFit
};

// True when the degree's fits both ran: its numbers are results (a line
// without a centre keeps InvalidValue).
bool SellmeierDegreeFitted(const SellmeierLinearResult& linear,
                           const SellmeierNonlinearResult& nonlinear);

// The whole fit of one row segment. Every record is cleared first; a line
// whose invalid flag is set or whose position is not a valid number is left
// out of the lambda scale and not refined (its flag is set). For each
// requested degree the three per-point arrays are made (n values, InvalidValue
// where nothing was computed). kSellmeierOk when every requested degree was
// fitted; kSellmeierNoMemory (-1) for unusable input (no line with a centre,
// no usable lambda scale, iterations < 1, a negative or invalid epsilon, an
// invalid line wavelength), short memory, or when a requested degree failed
// (its statuses tell why; the other degrees still run).
int HooksSellmeierFit(const SellmeierFitInput& input, HooksResonanceLineInput& row, int iterations,
                      double epsilon, bool errorPropagation, SellmeierLinearResult linear[3],
                      SellmeierNonlinearResult nonlinear[3]);

// The wavelengths of n points from L line centres: one line takes the
// dispersion as the gradient, two lines the line through both, more a
// least-squares line (printed to the protocol when print is set). Empty
// when L < 1, n < 1, or the scale has no finite, non-zero gradient.
DoubleArray LambdaScaleFit(const double* positions, const double* lineWavelengths,
                           double dispersion, int n, int L, bool print, double* gradient,
                           double* constant);

// The linear Sellmeier fit of one degree over the points with valid data.
// Fills the result's numbers (strengths, not yet N f l) and, per point,
// corrected, resonance and (when not null) errors, the propagated standard
// deviation. kSellmeierOk, kSellmeierNoMemory, kSellmeierSingular or
// kSellmeierFitFailed.
int LinearSellmeierFit(const double* data, const double* wavelengths, int n,
                       const SellmeierFitInput& input, int degree, SellmeierLinearResult& result,
                       double* corrected, double* errors, double* resonance);

// The nonlinear refinement of every line with a centre. y holds the data
// minus the background and is overwritten; errors (or null) the standard
// deviations, also overwritten. Line k owns the points nearest to its
// tabulated wavelength (segments between the midpoints of neighbouring
// lines, whatever the sign of the gradient or the order of the lines).
// The result of the last line fitted (kSellmeierOk or
// kSellmeierNotConverged), kSellmeierLineSkipped when the last line had no
// centre, kSellmeierNoMemory, kSellmeierLineSingular (a line fit failed:
// no line keeps a result) or kSellmeierFitFailed (unusable input). curve
// (n values) receives the sum of the fitted resonance terms.
int NonlinearSellmeierFit(double* y, double* errors, const double* wavelengths, int n,
                          const SellmeierFitInput& input, const HooksResonanceLineInput& row,
                          const double* linearStrength, const double* linearStrengthError,
                          double epsilon, int iterations, SellmeierNonlinearResult& result,
                          double* curve);

// The unweighted least-squares line y = intercept + slope x; both
// InvalidValue for fewer than two points or equal x.
void LineThroughPoints(int n, double* slope, double* intercept, const double* x, const double* y);

// The basis of the linear fit for the line table and degree that the fit
// has set: lk^2 l / (l^2 - lk^2) for each line (InvalidValue where
// |l^2 - lk^2| < 1e-100), then 1, 1/l, l^2 (degree >= 2), l^3 (degree 3).
void SellmeierBasis(double lambda, double* values, int ma);
// 1 and x.
void StraightLineBasis(double x, double* values, int ma);
// y = A l0^2 l / (l^2 - l0^2) with a = {A, l0}, and its derivatives.
void ResonanceLineModel(double lambda, double* a, double* y, double* dyda, int ma);

// The row input of one field row: for each line whose sampled curve crosses
// curve row curveRow (or a neighbouring row), position = x - xStart -
// xOffset, signed; otherwise the invalid flag. curves holds `lines` curves.
void FindLineCrossings(const SplinePoints* curves, int lines, long long curveRow, int xStart,
                       int xOffset, HooksResonanceLineInput& row);
