// The input check of Abel profiles, the sort of the pair records and the
// comparison of the Fourier method with f-interpolation over ranges of
// orders and pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "recon/AbelAnalysis.h"
#include "recon/AbelCommon.h"
#include "recon/AbelFInterpolation.h"
#include "recon/AbelFourier.h"
#include "recon/AbelTestSupport.h"
#include "support/HeadlessServices.h"

namespace {

using abeltest::ProfileOf;

// The expected codes show the order of the checks: an asymmetric profile is reported even though
// its edge is not zero, and a non-zero edge is reported even though the profile is too short.
TEST(CheckAbelProfile, Codes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The smallest positive subnormal double; together with minus zero it shows that values which
  // compare equal to zero count as a zero edge, while 1e-300 does not.
  const double smallestDenormal = 4.9406564584124654e-324;
  // A symmetric profile of 41 samples (centre 20) with a zero edge.
  auto symmetric = [](int n) {
    std::vector<double> v(2 * n + 1);
    // For n = 20 this gives v[0] = 0, v[20] = 20 and v[40] = 0, a triangle that is equal about
    // index n.
    for (int i = 0; i <= 2 * n; ++i) v[i] = n - std::abs(n - i);
    return v;
  };
  struct Case {
    const char* what;
    std::vector<double> data;
    int first, centre;
    int expected;
  };
  // Each case passes the edge index and the centre index; the mirror of the edge is 2 * centre -
  // first, so a centre of 21 on 41 samples mirrors index 0 to 42, past the last index 40.
  std::vector<Case> cases = {
      {"41 samples, zero edge", symmetric(20), 0, 20, AbelProfileAccepted},
      {"39 samples", symmetric(19), 0, 19, AbelProfileTooFewSamples},
      {"asymmetric, whatever the edge and size", {1, 2, 3, 2, 9}, 0, 2, AbelProfileNotSymmetric},
      {"non-zero edge, whatever the size", {1, 2, 1}, 0, 1, AbelProfileEdgeNotZero},
      {"NaN mirrored to a number counts as equal",
       {0, nan, 5, 7, 5, 3, 0},
       0,
       3,
       AbelProfileTooFewSamples},
      {"minus zero and the smallest denormal are zero",
       {-0.0, 1, 0},
       0,
       1,
       AbelProfileTooFewSamples},
      {"denormal edge", {smallestDenormal, 1, smallestDenormal}, 0, 1, AbelProfileTooFewSamples},
      {"edge 1e-300 is not zero", {1e-300, 1, 1e-300}, 0, 1, AbelProfileEdgeNotZero},
      {"mirror of the edge beyond the data", symmetric(20), 0, 21, AbelProfileOutsideData},
      {"edge right of the centre", symmetric(20), 21, 20, AbelProfileOutsideData},
      {"negative edge", symmetric(20), -1, 20, AbelProfileOutsideData},
  };
  // Values right of the mirror of the edge are not read: an offset edge.
  std::vector<double> offset = symmetric(20);
  // With 99 at index 0 and -5 appended, the edge at 1 and the centre at 21 cover indices 1..41;
  // index 0 and index 42 lie outside that span, so only a check that ignores them can accept.
  offset.insert(offset.begin(), 99.0);
  offset.push_back(-5.0);
  cases.push_back({"offset edge", offset, 1, 21, AbelProfileAccepted});
  for (const Case& c : cases)
    EXPECT_EQ(CheckAbelProfile(c.data.data(), static_cast<int>(c.data.size()), c.first, c.centre),
              c.expected)
        << c.what;
}

TEST(SortDeviationRecords, AscendingBySum) {
  std::vector<fp_diff> records;
  // Because 37 and 101 share no factor, i * 37 mod 101 takes 100 distinct values, giving sums from
  // -50 to 50 in a scrambled order; the second field is set to i and the third to -i.
  for (int i = 0; i < 100; ++i) records.push_back({std::fmod(i * 37.0, 101.0) - 50.0, i, -i});
  records.push_back({3.0, 500, 0});  // ties with i = 26 (26 * 37 = 53 mod 101)
  std::vector<fp_diff> sorted = records;
  SortDeviationRecords(static_cast<int>(sorted.size()), sorted.data());
  // Only the non-decreasing order is checked; the relative order of the two tied records is not.
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1].sum, sorted[i].sum);
  // A permutation: every record is still there with its own numbers.
  auto key = [](const fp_diff& r) { return r.ord; };
  std::vector<int> before, after;
  for (const fp_diff& r : records) before.push_back(key(r));
  // Each record must still carry its own poly and sum, so the sort moves whole records and does
  // not mix their fields; record 500 is left out of this check because its numbers follow no
  // formula.
  for (const fp_diff& r : sorted) {
    after.push_back(key(r));
    if (r.ord != 500) {
      EXPECT_EQ(r.poly, -r.ord);
      EXPECT_EQ(r.sum, std::fmod(r.ord * 37.0, 101.0) - 50.0);
    }
  }
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
  // Zero and one record are left as they are.
  fp_diff one{2.0, 1, 2};
  SortDeviationRecords(1, &one);
  EXPECT_EQ(one.ord, 1);
  // A count of zero with a null pointer must return without reading anything.
  SortDeviationRecords(0, nullptr);
}

// The outputs of one analysis.
struct Analysis {
  DoubleField fourier, pieces, deviations;
  DoubleArray fourierChi, pieceChi, fourierCurvature, pieceCurvature, fourierChange, pieceChange;
  bool ok = false;
  // The outputs start empty and are sized by the analysis; ok keeps its return value, and progress
  // is passed through unchanged.
  Analysis(const DoubleArray& profile, int first, int centre, int maxOrder, int maxPieces,
           ProgressFrame** progress = nullptr) {
    ok = profile.AbelInversionAnalysis(first, centre, maxOrder, maxPieces, fourier, pieces,
                                       fourierChi, pieceChi, fourierCurvature, pieceCurvature,
                                       fourierChange, pieceChange, deviations, progress);
  }
};

// Differences below 1e-10 in magnitude add nothing, so rounding noise between nearly equal rows
// does not count; the analysis is expected to apply the same rule, since its sums are compared
// exactly.
double SquaredDifference(const double* a, const double* b, int m) {
  double sum = 0.0;
  for (int j = 0; j < m; ++j)
    if (std::fabs(a[j] - b[j]) >= 1e-10) sum += (a[j] - b[j]) * (a[j] - b[j]);
  return sum;
}

TEST(AbelAnalysis, RowsArraysMarkersAndTheSortedListing) {
  const int n = 20, first = 1, centre = first + n, m = 2 * n + 1;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 5.0).F, first, n, 2);
  const Analysis a(profile, first, centre, 3, 4);
  ASSERT_TRUE(a.ok);
  // Rows are indexed by order or number of pieces, so maxOrder 3 gives 4 rows and maxPieces 4
  // gives 5; the deviation table is indexed [order][pieces].
  ASSERT_EQ(a.fourier.Width(), m);
  ASSERT_EQ(a.fourier.Height(), 4);
  ASSERT_EQ(a.pieces.Width(), m);
  ASSERT_EQ(a.pieces.Height(), 5);
  ASSERT_EQ(a.deviations.Width(), 5);
  ASSERT_EQ(a.deviations.Height(), 4);

  // Row o is the Fourier method with orders 1..o, row p f-interpolation with p pieces.
  std::vector<double> scratch1(m), scratch2(m), row(m);
  for (int o = 1; o <= 3; ++o) {
    double chi, curvature;
    // The orders 1 to o are passed, so row o must equal a direct run of the kernel with the same
    // orders on the same profile.
    ASSERT_EQ(FourierMethodInversion(row.data(), profile.Data(), first, centre, 1, o,
                                     scratch1.data(), scratch2.data(), &chi, &curvature),
              AbelKernelOk);
    for (int j = 0; j < m; ++j) EXPECT_EQ(a.fourier[o][j], row[j]);
    EXPECT_EQ(a.fourierChi[o], chi);
    EXPECT_EQ(a.fourierCurvature[o], curvature);
    if (o >= 2) {
      // The change for order o is the squared difference from row o - 1; it begins at order 2
      // because order 1 has no earlier row.
      EXPECT_EQ(a.fourierChange[o], SquaredDifference(a.fourier[o], a.fourier[o - 1], m));
    }
  }
  for (int p = 2; p <= 4; ++p) {
    double chi, curvature;
    ASSERT_EQ(FInterpolationInversion(row.data(), profile.Data(), first, centre, p, scratch1.data(),
                                      scratch2.data(), &chi, &curvature),
              AbelKernelOk);
    for (int j = 0; j < m; ++j) EXPECT_EQ(a.pieces[p][j], row[j]);
    EXPECT_EQ(a.pieceChi[p], chi);
    if (p >= 3) {
      // The piece change begins at three pieces because two is the smallest count that is run.
      EXPECT_EQ(a.pieceChange[p], SquaredDifference(a.pieces[p], a.pieces[p - 1], m));
    }
  }
  // Rows and entries without a run.
  for (int j = 0; j < m; ++j) {
    // Rows that are never run hold +infinity: order row 0, and piece rows 0 and 1, because fewer
    // than two pieces are never fitted.
    EXPECT_EQ(IsInfinite(a.fourier[0][j]), 1);
    EXPECT_EQ(IsInfinite(a.pieces[0][j]), 1);
    EXPECT_EQ(IsInfinite(a.pieces[1][j]), 1);
  }
  EXPECT_EQ(IsInfinite(a.fourierChi[0]), 1);
  // Curvatures with no run are -infinity, while chi and change are +infinity.
  EXPECT_EQ(IsInfinite(a.fourierCurvature[0]), -1);
  EXPECT_EQ(IsInfinite(a.fourierChange[0]), 1);
  EXPECT_EQ(IsInfinite(a.fourierChange[1]), 1);
  for (int p = 0; p <= 1; ++p) {
    EXPECT_EQ(IsInfinite(a.pieceChi[p]), 1);
    EXPECT_EQ(IsInfinite(a.pieceCurvature[p]), -1);
  }
  for (int p = 0; p <= 2; ++p) EXPECT_EQ(IsInfinite(a.pieceChange[p]), 1);
  EXPECT_EQ(a.fourierChi.Kind(), static_cast<std::uint32_t>(Kind1DGeneral));
  EXPECT_EQ(a.fourier.Kind(), static_cast<std::uint32_t>(Kind2DGeneral));

  // The deviation table and the listing of the nine best pairs.
  std::vector<fp_diff> expected;
  for (int o = 1; o <= 3; ++o)
    for (int p = 2; p <= 4; ++p) {
      // Each table entry compares one Fourier row with one piece row; the record stores the order
      // as ord and the number of pieces as poly.
      const double sum = SquaredDifference(a.fourier[o], a.pieces[p], m);
      EXPECT_EQ(a.deviations[o][p], sum);
      expected.push_back({sum, o, p});
    }
  for (int p = 0; p <= 4; ++p) EXPECT_EQ(IsInfinite(a.deviations[0][p]), -1);
  for (int o = 0; o <= 3; ++o) {
    EXPECT_EQ(IsInfinite(a.deviations[o][0]), -1);
    EXPECT_EQ(IsInfinite(a.deviations[o][1]), -1);
  }
  // A stable sort keeps any ties in the order-major order in which they were added, so the
  // expected listing is fixed even if two sums are equal.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const fp_diff& x, const fp_diff& y) { return x.sum < y.sum; });
  std::string listing =
      "\nAbel Analysis\n\nCalculation ready - now evaluating results ...\n Sorted"
      "\n Sorted Deviations of results from both methods:";
  // Nine lines: three orders times three piece counts.
  for (int r = 0; r < 9; ++r) {
    char line[128];
    std::snprintf(line, sizeof line, "\n   %d.:  %.6f   poly = %3d, ord = %3d", r + 1,
                  expected[r].sum, expected[r].poly, expected[r].ord);
    listing += line;
    // From the second line on, the excess over the best sum is shown in percent; for example, a
    // best sum of 0.5 and a sum of 0.6 give "(+20.0%)".
    if (r > 0) {
      std::snprintf(line, sizeof line, "  (+%.1f%%)",
                    (expected[r].sum - expected[0].sum) * 100.0 / expected[0].sum);
      listing += line;
    }
  }
  EXPECT_EQ(headless::ProtocolText(), listing);
}

TEST(AbelAnalysis, SmallestCallsAndZeroSums) {
  const int n = 10;
  {
    // One order and two pieces: one record, listed without a percentage.
    const DoubleArray profile = ProfileOf(abeltest::PowerOfParabola(n, 2).F, 0, n);
    // One order and a maximum of two pieces leave exactly one pair, order 1 with 2 pieces.
    const Analysis a(profile, 0, n, 1, 2);
    ASSERT_TRUE(a.ok);
    const std::string& text = headless::ProtocolText();
    EXPECT_NE(text.find("\n   1.:  "), std::string::npos);
    EXPECT_EQ(text.find("\n   2.:"), std::string::npos);
    EXPECT_EQ(text.find("(+"), std::string::npos);
  }
  // The protocol is cleared so that the next block's searches do not find text from the block
  // before.
  headless::Reset();
  {
    // Order 0: no Fourier run and no record; the table is all -infinity.
    const DoubleArray profile = ProfileOf(abeltest::PowerOfParabola(n, 2).F, 0, n);
    const Analysis a(profile, 0, n, 0, 3);
    ASSERT_TRUE(a.ok);
    // With order 0, only the unused row 0 exists.
    EXPECT_EQ(a.fourier.Height(), 1);
    for (int p = 0; p <= 3; ++p) EXPECT_EQ(IsInfinite(a.deviations[0][p]), -1);
    // The header is still written when there is no record to list.
    EXPECT_EQ(headless::ProtocolText(),
              "\nAbel Analysis\n\nCalculation ready - now evaluating results ...\n Sorted"
              "\n Sorted Deviations of results from both methods:");
  }
  headless::Reset();
  {
    // Zero data: every reconstruction is 0, every sum 0, no percentages.
    DoubleArray zeros(2 * n + 1, true);
    zeros.SetKind(Kind1DAbelIntegral);
    const Analysis a(zeros, 0, n, 3, 4);
    ASSERT_TRUE(a.ok);
    // All nine pairs are listed with a sum of zero, and none of them shows a percentage.
    EXPECT_NE(headless::ProtocolText().find("\n   9.:  0.000000"), std::string::npos);
    EXPECT_EQ(headless::ProtocolText().find("(+"), std::string::npos);
  }
}

TEST(AbelAnalysis, RefusesWithoutTouchingAnything) {
  const int n = 10;
  const DoubleArray profile = ProfileOf(abeltest::PowerOfParabola(n, 2).F, 0, n);
  struct Case {
    const char* what;
    int first, centre, maxOrder, maxPieces;
  };
  // With n = 10, a centre of 2n + 1 mirrors edge 0 to index 42, beyond the 21 samples; the other
  // cases are refused on their order or piece count.
  const Case cases[] = {{"order 41", 0, n, 41, 3},
                        {"negative order", 0, n, -1, 3},
                        {"one piece", 0, n, 3, 1},
                        {"more pieces than samples", 0, n, 3, 11},
                        {"centre beyond", 0, 2 * n + 1, 3, 3}};
  for (const Case& c : cases) {
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Abel Analysis", 0, 0, 0);
    DoubleField kept(1.0, 2, 2);
    DoubleField fourier, pieces;
    DoubleArray chi1(2.0, 3), chi2, cu1, cu2, ch1, ch2;
    EXPECT_FALSE(profile.AbelInversionAnalysis(c.first, c.centre, c.maxOrder, c.maxPieces, fourier,
                                               pieces, chi1, chi2, cu1, cu2, ch1, ch2, kept,
                                               &frame))
        << c.what;
    // A refusal closes the open progress frame and sets the pointer to null.
    EXPECT_EQ(frame, nullptr);
    // The outputs keep their prior sizes, so a refusal does not resize or clear anything passed
    // in.
    EXPECT_EQ(kept.Width(), 2);
    EXPECT_EQ(chi1.Length(), 3);
    EXPECT_EQ(headless::ProtocolText().find("Abel Analysis"), std::string::npos);
  }
}

TEST(AbelAnalysis, ProgressLinesAndAbort) {
  const int n = 12;
  const DoubleArray profile = ProfileOf(abeltest::Gaussian(n, 3.0).F, 0, n);
  {
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Abel Analysis", 0, 0, 2, "", "");
    const Analysis a(profile, 0, n, 2, 3, &frame);
    ASSERT_TRUE(a.ok);
    const auto& calls = headless::ProgressCalls();
    // Four runs share the bar, so each run adds 25 percent.
    ASSERT_EQ(calls.size(), 6u);  // opening, two Fourier runs, two piece runs, finish
    const int percents[] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(calls[1 + i].percent, percents[i]);
      ASSERT_EQ(calls[1 + i].lines.size(), 2u);
    }
    // The Fourier status is shown on the first of the two lines and the f-interpolation status on
    // the second; the unused line holds a single space.
    EXPECT_EQ(calls[1].lines[0], "Fourier Method:  Calculating ...");
    EXPECT_EQ(calls[1].lines[1], " ");
    EXPECT_EQ(calls[3].lines[0], " ");
    EXPECT_EQ(calls[3].lines[1], "f-Interpolation: Calculating ...");
    EXPECT_EQ(calls[5].mode, 2);
  }
  headless::Reset();
  // An abort after the first Fourier run: the other rows stay zero and the
  // listing compares them all the same.
  headless::AbortAtUpdate(1);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Abel Analysis", 0, 0, 2, "", "");
  const Analysis a(profile, 0, n, 2, 3, &frame);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(frame, nullptr);
  for (int j = 0; j <= 2 * n; ++j) {
    // Row 2 of the Fourier output and row 3 of the piece output were never run after the abort, so
    // they hold zeros rather than the +infinity used for rows that are never run.
    EXPECT_EQ(a.fourier[2][j], 0.0);
    EXPECT_EQ(a.pieces[3][j], 0.0);
  }
  // The first Fourier run finished before the abort, so its centre value is not zero.
  EXPECT_NE(a.fourier[1][n], 0.0);
  EXPECT_NE(headless::ProtocolText().find("Sorted Deviations"), std::string::npos);
  // No progress window is left open after the abort.
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

}  // namespace
