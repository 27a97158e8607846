/*
 * Compares the two series inversions of an Abel profile over a grid of settings.
 * AbelInversionAnalysis allocates rows indexed directly by Fourier order and piece count, and
 * CompareAbelMethods receives them offset so that run i lands in row i + 1 or i + 2.
 * SquaredDifference then scores every order/piece pair into a table and a record list, and
 * SortDeviationRecords ranks them for the protocol. The locals are moved into the caller's outputs
 * only when every allocation succeeded.
 */
#include "recon/AbelAnalysis.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "recon/AbelCommon.h"
#include "recon/AbelFInterpolation.h"
#include "recon/AbelFourier.h"

namespace {

constexpr int kMaxOrder = 40;
constexpr double kSmallestCountedDifference = 1e-10;

// Sum of (a_j - b_j)^2 over the j whose difference is at least 1e-10 in
// magnitude (a not-a-number difference is left out too).
double SquaredDifference(const double* a, const double* b, int m) {
  double sum = 0.0;
  for (int j = 0; j < m; ++j) {
    const double d = a[j] - b[j];
    // An infinite difference passes this test and makes the whole sum infinite.
    if (std::fabs(d) >= kSmallestCountedDifference) sum += d * d;
  }
  return sum;
}

}  // namespace

int CompareAbelMethods(int fourierRuns, double** fourierRows, double* fourierChi,
                       double* fourierCurvature, double* fourierChange, int firstPieces,
                       int pieceRuns, double** pieceRows, double* pieceChi, double* pieceCurvature,
                       double* pieceChange, const double* data, int first, int centre,
                       ProgressFrame** progress) {
  if (centre <= first || fourierRuns < 0 || pieceRuns < 0) return 0;
  const int m = 2 * (centre - first) + 1;
  // Scratch outputs shared by every run: each kernel overwrites them, and only the rows, chi and
  // curvature are kept.
  std::unique_ptr<double[]> integral(new (std::nothrow) double[m]);
  std::unique_ptr<double[]> deviation(new (std::nothrow) double[m]);
  if (!integral || !deviation) return 0;
  const int total = fourierRuns + pieceRuns;
  // Percentage of all runs done, e.g. 3 Fourier and 2 piece runs give 80 after the fourth; total
  // is positive here because this is only called inside a loop that ran.
  auto aborted = [&](int done, const char* line1, const char* line2) {
    return progress && *progress &&
           ShowProgress(progress, "", 1, 100 * done / total, 2, line1, line2) != 0;
  };

  for (int i = 0; i < fourierRuns; ++i) {
    if (FourierMethodInversion(fourierRows[i], data, first, centre, 1, i + 1, integral.get(),
                               deviation.get(), &fourierChi[i],
                               &fourierCurvature[i]) != AbelKernelOk)
      return 0;
    // Change to the previous order; fourierChange[0] has no predecessor and keeps what the caller
    // put there.
    if (i > 0) fourierChange[i] = SquaredDifference(fourierRows[i], fourierRows[i - 1], m);
    if (aborted(i + 1, "Fourier Method:  Calculating ...", " ")) return 0;
  }
  if (pieceRuns > 0) pieceChange[0] = PositiveInfinity;
  for (int i = 0; i < pieceRuns; ++i) {
    const int status =
        FInterpolationInversion(pieceRows[i], data, first, centre, firstPieces + i, integral.get(),
                                deviation.get(), &pieceChi[i], &pieceCurvature[i]);
    // The kernel has already filled a singular run's row with invalid values; the loop goes on, so
    // later piece counts still run.
    if (status == AbelKernelSingular)
      pieceChi[i] = PositiveInfinity;  // no fit: its pairs rank last
    else if (status != AbelKernelOk)
      return 0;
    if (i > 0) pieceChange[i] = SquaredDifference(pieceRows[i], pieceRows[i - 1], m);
    if (aborted(fourierRuns + i + 1, " ", "f-Interpolation: Calculating ...")) return 0;
  }
  return 1;
}

void SortDeviationRecords(int count, fp_diff* records) {
  if (!records || count < 2) return;
  auto at = [records](int position) -> fp_diff& { return records[position - 1]; };
  // Increments grow 1, 4, 13, ... past count, and each pass divides first: count = 9 stops at 13,
  // then sorts with h = 4 and h = 1.
  int h = 1;
  while (h <= count) h = 3 * h + 1;
  do {
    h /= 3;
    for (int i = h + 1; i <= count; ++i) {
      const fp_diff moving = at(i);
      int j = i;
      while (j > h && at(j - h).sum > moving.sum) {
        at(j) = at(j - h);
        j -= h;
      }
      at(j) = moving;
    }
  } while (h > 1);
}

bool DoubleArray::AbelInversionAnalysis(int first, int centre, int maxOrder, int maxPieces,
                                        DoubleField& fourierResults, DoubleField& pieceResults,
                                        DoubleArray& fourierChi, DoubleArray& pieceChi,
                                        DoubleArray& fourierCurvature, DoubleArray& pieceCurvature,
                                        DoubleArray& fourierChange, DoubleArray& pieceChange,
                                        DoubleField& deviations, ProgressFrame** progress) const {
  // Needs 0 <= maxOrder <= 40 and 2 <= maxPieces <= N; a refusal closes the window and leaves
  // every output untouched.
  if (!IsAbelProfileRange(*this, first, centre) || maxOrder < 0 || maxOrder > kMaxOrder ||
      maxPieces < 2 || maxPieces > centre - first) {
    FinishAbelProgress(progress);
    return false;
  }
  const int m = 2 * (centre - first) + 1;
  // Rows are indexed by order and by piece count, so Fourier row 0 and piece rows 0 and 1 get no
  // run.
  DoubleField fourierRows(m, maxOrder + 1, true);
  DoubleField pieceRows(m, maxPieces + 1, true);
  // Row = order, column = piece count; cells that no pair fills keep -infinity.
  DoubleField table(NegativeInfinity, maxPieces + 1, maxOrder + 1);
  auto entries = [](int count) {
    DoubleArray a(count, true);
    a.SetKind(Kind1DGeneral);
    return a;
  };
  DoubleArray fChi = entries(maxOrder + 1), fCurvature = entries(maxOrder + 1),
              fChange = entries(maxOrder + 1);
  DoubleArray pChi = entries(maxPieces + 1), pCurvature = entries(maxPieces + 1),
              pChange = entries(maxPieces + 1);
  // One record per order 1..maxOrder and piece count 2..maxPieces, e.g. maxOrder 3 and maxPieces 5
  // give 12.
  const long long recordCount = static_cast<long long>(maxPieces - 1) * maxOrder;
  txVector<fp_diff> records(static_cast<int>(recordCount));
  if (!fourierRows.IsOk() || !pieceRows.IsOk() || !table.IsOk() || !fChi.IsOk() ||
      !fCurvature.IsOk() || !fChange.IsOk() || !pChi.IsOk() || !pCurvature.IsOk() ||
      !pChange.IsOk() || records.count != recordCount) {
    ProtocolPrintf("\nAbel Analysis: Result Fields Could Not Be Made");
    FinishAbelProgress(progress);
    return false;
  }
  for (DoubleField* field : {&fourierRows, &pieceRows, &table}) field->SetKind(Kind2DGeneral);
  // Entries that no run fills.
  fChi[0] = PositiveInfinity;
  fCurvature[0] = NegativeInfinity;
  fChange[0] = PositiveInfinity;
  // The change of the first Fourier run lands in fChange[1], which CompareAbelMethods does not
  // write.
  if (maxOrder >= 1) fChange[1] = PositiveInfinity;
  pChi[0] = pChi[1] = PositiveInfinity;
  pCurvature[0] = pCurvature[1] = NegativeInfinity;
  pChange[0] = pChange[1] = pChange[2] = PositiveInfinity;

  // An abort or a failed run leaves the rows not reached at zero; the
  // comparison goes on with what there is.
  CompareAbelMethods(maxOrder, fourierRows.Rows() + 1, fChi.Data() + 1, fCurvature.Data() + 1,
                     fChange.Data() + 1, 2, maxPieces - 1, pieceRows.Rows() + 2, pChi.Data() + 2,
                     pCurvature.Data() + 2, pChange.Data() + 2, data, first, centre, progress);

  ProtocolPrintf("\nAbel Analysis\n");
  ProtocolPrintf("\nCalculation ready - now evaluating results ...");
  for (int o = 1; o <= maxOrder; ++o)
    for (int n = 2; n <= maxPieces; ++n) {
      // A piece count whose fit was singular (chi +infinity) scores +infinity for every order, so
      // its pairs sort last.
      const double sum = IsInfinite(pChi[n]) > 0
                             ? PositiveInfinity
                             : SquaredDifference(fourierRows[o], pieceRows[n], m);
      // Order-major index: with maxPieces 5, order 2 and 3 pieces give (2 - 1) * 4 + (3 - 2) = 5.
      fp_diff& record = records.data[(o - 1) * (maxPieces - 1) + (n - 2)];
      record.sum = sum;
      record.ord = o;
      record.poly = n;
      table[o][n] = sum;
    }
  ProtocolPrintf("\n Sorted");
  SortDeviationRecords(records.count, records.data);
  ProtocolPrintf("\n Sorted Deviations of results from both methods:");
  const int listed = records.count < 9 ? records.count : 9;
  for (int r = 0; r < listed; ++r) {
    const fp_diff& record = records.data[r];
    ProtocolPrintf("\n   %d.:  %.6f   poly = %3d, ord = %3d", r + 1, record.sum, record.poly,
                   record.ord);
    const double smallest = records.data[0].sum;
    // No percentage for the best pair itself or for a zero best sum, which would divide by zero;
    // best 2.0 and 2.5 print (+25.0%).
    if (r > 0 && !IsZeroByUpperBits(smallest))
      ProtocolPrintf("  (+%.1f%%)", (record.sum - smallest) * 100.0 / smallest);
  }
  FinishAbelProgress(progress);

  // Marks the rows that no run fills (order 0; piece counts 0 and 1) with +infinity.
  fourierRows.SetValue(PositiveInfinity, 0, 0, m, 1);
  pieceRows.SetValue(PositiveInfinity, 0, 0, m, 2);
  fourierResults = std::move(fourierRows);
  pieceResults = std::move(pieceRows);
  fourierChi = std::move(fChi);
  pieceChi = std::move(pChi);
  fourierCurvature = std::move(fCurvature);
  pieceCurvature = std::move(pCurvature);
  fourierChange = std::move(fChange);
  pieceChange = std::move(pChange);
  deviations = std::move(table);
  return true;
}
