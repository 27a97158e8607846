// The Hooks/Sellmeier fits of 2D data: the input records of one data row
// from the field and a line-centre set, the fit of a row segment and the
// row-by-row fit of an area into per-line profiles.
#include <utility>

#include "data/DoubleField.h"
#include "data/HooksSpectralLineData.h"
#include "data/Numbers.h"
#include "recon/Hooks.h"
#include "recon/HooksFit.h"

namespace {

// A null flag array gives false; otherwise at least one of the three degrees must be requested.
bool AnyDegree(const int degreeFlags[3]) {
  return degreeFlags && (degreeFlags[0] != 0 || degreeFlags[1] != 0 || degreeFlags[2] != 0);
}

// Wavelengths in metres from the set's nanometres.
SellmeierFitInput FitInput(const Hooks& hooks, const int degreeFlags[3], const DoubleArray& values) {
  SellmeierFitInput input;
  // Only the first hooks.lines entries are set; the factor 1e-9 turns nanometres into metres, for
  // example 656.3 nm into 6.563e-7 m.
  for (int k = 0; k < hooks.lines; ++k) input.lineWavelength[k] = hooks.line[k].wavelength * 1e-9;
  input.dispersion = hooks.dispersion * 1e-9;
  input.lines = hooks.lines;
  for (int d = 0; d < 3; ++d) input.degreeFlag[d] = degreeFlags[d];
  input.points = values.Length();
  // input.data borrows the storage of values, so the returned input must not outlive values; both
  // callers keep values alive through the fit.
  input.data = values.Data();
  return input;
}

// Every line's curve sampled once; a curve that cannot be sampled stays
// without samples, so that it crosses no row.
txVector<SplinePoints> SampleLines(const Hooks& hooks) {
  // When the vector cannot be allocated, count is below hooks.lines, and each caller treats that
  // as a failure.
  txVector<SplinePoints> curves(hooks.lines);
  for (int k = 0; k < curves.count; ++k) SampleCurve(hooks.line[k], &curves.data[k]);
  return curves;
}

void ClearRecords(SellmeierLinearResult linear[3], SellmeierNonlinearResult nonlinear[3]) {
  for (int d = 0; d < 3; ++d) {
    linear[d].Clear();
    nonlinear[d].Clear();
  }
}

}  // namespace

bool DoubleField::SellmeierLineFit(const Hooks& hooks, int x1, int x2, int y, int xOffset,
                                   int yOffset, int iterations, double epsilon,
                                   bool errorPropagation, const int degreeFlags[3],
                                   SellmeierLinearResult linear[3],
                                   SellmeierNonlinearResult nonlinear[3]) const {
  // The null check comes first because ClearRecords writes into both arrays.
  if (!linear || !nonlinear) return false;
  // The records are cleared before any other check, so every early false leaves them cleared.
  ClearRecords(linear, nonlinear);
  if (IsEmpty() || kind == Kind2DFrequency || !hooks.IsOk() || !AnyDegree(degreeFlags))
    return false;
  // Both ends are checked before they are ordered, so either end may be the left one.
  if (x1 < 0 || x1 >= width || x2 < 0 || x2 >= width || y < 0 || y >= height) return false;
  if (x1 > x2) std::swap(x1, x2);

  const DoubleArray values = GetLineData(x1, y, x2, y);
  const txVector<SplinePoints> curves = SampleLines(hooks);
  if (!values.IsOk() || curves.count != hooks.lines) return false;
  HooksResonanceLineInput row;
  // The data row plus yOffset gives the curve row; it is widened to long long so that the sum
  // cannot overflow, and FindLineCrossings rejects rows outside 0..INT_MAX. Crossing positions
  // come back relative to x1 after xOffset.
  FindLineCrossings(curves.data, curves.count, static_cast<long long>(y) + yOffset, x1, xOffset,
                    row);
  const SellmeierFitInput input = FitInput(hooks, degreeFlags, values);
  // Only kSellmeierOk counts as success, although the records may still hold the degrees that did
  // fit.
  return HooksSellmeierFit(input, row, iterations, epsilon, errorPropagation, linear, nonlinear) ==
         kSellmeierOk;
}

bool DoubleField::SellmeierAreaFit(const Hooks& hooks, int x0, int y0, int x1, int y1, int xOffset,
                                   int yOffset, int iterations, double epsilon,
                                   bool errorPropagation, const int degreeFlags[3],
                                   txVector<HooksSpectralLineData>& results,
                                   int* failedRows) const {
  // The results are emptied first, so every false return leaves them empty.
  results = txVector<HooksSpectralLineData>();
  if (failedRows) *failedRows = 0;
  if (IsEmpty() || kind == Kind2DFrequency || !hooks.IsOk() || !AnyDegree(degreeFlags) ||
      !NormalizeRect(x0, y0, x1, y1))
    return false;
  // For example, y0 = 10 and y1 = 14 give 5 rows, and row y is stored at profile index y - y0.
  const int rows = y1 - y0 + 1;
  const int lines = hooks.lines;

  // Every profile starts invalid: only a fitted row of a requested degree
  // is ever written.
  txVector<HooksSpectralLineData> profiles(lines);
  const txVector<SplinePoints> curves = SampleLines(hooks);
  if (profiles.count != lines || curves.count != lines) return false;
  // Each line holds one profile per degree, each filled with rows invalid values; a degree that
  // was not requested keeps only invalid values.
  for (int k = 0; k < lines; ++k)
    for (DoubleArray& profile : profiles.data[k].profile)
      if (!profile.Fill(InvalidValue, rows).IsOk()) return false;

  SellmeierLinearResult linear[3];
  SellmeierNonlinearResult nonlinear[3];
  HooksResonanceLineInput row;
  int failed = 0;
  for (int y = y0; y <= y1; ++y) {
    const DoubleArray values = GetLineData(x0, y, x1, y);
    if (!values.IsOk()) return false;
    // The same row record is reused for every row; FindLineCrossings and HooksSellmeierFit reset
    // it each time.
    FindLineCrossings(curves.data, lines, static_cast<long long>(y) + yOffset, x0, xOffset, row);
    const SellmeierFitInput input = FitInput(hooks, degreeFlags, values);
    const int status =
        HooksSellmeierFit(input, row, iterations, epsilon, errorPropagation, linear, nonlinear);
    // A row counts as failed when any requested degree failed, yet its fitted degrees are still
    // stored below.
    if (status != kSellmeierOk) ++failed;
    for (int d = 0; d < 3; ++d) {
      if (degreeFlags[d] == 0 || !SellmeierDegreeFitted(linear[d], nonlinear[d])) continue;
      // The nonlinear strengths are stored, so a line skipped in this row leaves an invalid value
      // at this row.
      for (int k = 0; k < lines; ++k) profiles.data[k].profile[d][y - y0] = nonlinear[d].nfl[k];
    }
  }
  if (failedRows) *failedRows = failed;
  // When every row failed, results stay empty while failedRows still reports the count.
  if (failed == rows) return false;
  results = std::move(profiles);
  return true;
}
