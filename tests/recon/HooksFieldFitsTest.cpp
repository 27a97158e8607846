// The Hooks fits of 2D data: line crossings and signed positions, the fit
// of a row segment from a line-centre set, the row-by-row area fit into
// per-line profiles, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/DoubleField.h"
#include "data/HooksSpectralLineData.h"
#include "data/Numbers.h"
#include "recon/FitTestHelpers.h"
#include "recon/Hooks.h"
#include "recon/HooksFit.h"
#include "recon/HooksTestModel.h"
#include "support/HeadlessServices.h"

using fittest::NearRel;
using hookstest::SyntheticRow;

namespace {

constexpr int kIterations = 200;
constexpr double kEpsilon = 1e-10;
const int kDegree1[3] = {1, 0, 0};
const int kDegrees12[3] = {1, 1, 0};

using hookstest::FieldCase;

struct Records {
  SellmeierLinearResult linear[3];
  SellmeierNonlinearResult nonlinear[3];
};

}  // namespace

TEST(HooksFieldFitsTest, CrossingsGiveSignedPositions) {
  auto curves = std::make_unique<SplinePoints[]>(3);
  // A vertical line at column 40, one at column 2, one on rows 0..7 only.
  const int columns[3] = {40, 2, 90};
  const int rows[3][4] = {{0, 10, 20, 30}, {0, 10, 20, 30}, {0, 2, 5, 7}};
  for (int k = 0; k < 3; ++k) {
    CurvePoints c;
    c.nodes = 4;
    for (int j = 0; j < 4; ++j) {
      c.x[j] = columns[k];
      c.y[j] = rows[k][j];
    }
    ASSERT_TRUE(SampleCurve(c, &curves[k]));
  }
  struct Case {
    long long curveRow;
    bool found[3];
  };
  const std::vector<Case> cases = {
      {5, {true, true, true}},    // every line
      {12, {true, true, false}},  // the short line is 3 rows away
      {31, {true, true, false}},  // one row past the end
      {32, {false, false, false}},
      {-1, {false, false, false}},
      {1LL << 40, {false, false, false}},
  };
  for (const Case& c : cases) {
    HooksResonanceLineInput row;
    FindLineCrossings(curves.get(), 3, c.curveRow, 10, 5, row);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(row.invalid[k], c.found[k] ? 0 : 1) << c.curveRow << " " << k;
      const double expected = c.found[k] ? columns[k] - 10 - 5 : InvalidValue;
      EXPECT_EQ(IsValidValue(row.position[k]) != 0, c.found[k]) << k;
      if (c.found[k]) {
        EXPECT_EQ(row.position[k], expected) << k;
      }
    }
    for (int k = 3; k < kMaxHooksLines; ++k) EXPECT_EQ(row.invalid[k], 1);
  }
  // Crossing at 40 with the segment from 10 and offset 5: 25; at column 2,
  // left of the segment: -13 (not mirrored to 3).
  HooksResonanceLineInput row;
  FindLineCrossings(curves.get(), 2, 5, 10, 5, row);
  EXPECT_EQ(row.position[0], 25.0);
  EXPECT_EQ(row.position[1], -13.0);
}

// A segment fitted from the set: both directions give the same records,
// which hold the row's strengths.
TEST(HooksFieldFitsTest, LineFitRecoversTheRowInEitherDirection) {
  FieldCase fc;
  const DoubleField field = fc.Field();
  const Hooks set = fc.Set();
  const int y = 4;
  Records forward, backward;
  ASSERT_TRUE(field.SellmeierLineFit(set, fc.x1, fc.x1 + fc.row.n - 1, y, fc.xOffset, fc.yOffset,
                                     kIterations, kEpsilon, false, kDegrees12, forward.linear,
                                     forward.nonlinear));
  ASSERT_TRUE(field.SellmeierLineFit(set, fc.x1 + fc.row.n - 1, fc.x1, y, fc.xOffset, fc.yOffset,
                                     kIterations, kEpsilon, false, kDegrees12, backward.linear,
                                     backward.nonlinear));
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < 2; ++k) {
      EXPECT_TRUE(NearRel(forward.nonlinear[d].nfl[k], fc.Nfl(k, y), 1e-6)) << d << k;
      EXPECT_NEAR(forward.nonlinear[d].centre[k], fc.row.centre[k], 1e-5) << d << k;
      EXPECT_EQ(backward.nonlinear[d].nfl[k], forward.nonlinear[d].nfl[k]);
      EXPECT_EQ(backward.linear[d].nfl[k], forward.linear[d].nfl[k]);
    }
  EXPECT_FALSE(SellmeierDegreeFitted(forward.linear[2], forward.nonlinear[2]));
}

// A line that crosses the row left of the segment still sets the lambda
// scale at its true (negative) position.
TEST(HooksFieldFitsTest, LineLeftOfTheSegmentKeepsItsSide) {
  FieldCase fc;
  fc.row.centre = {-8.0, 120.0};
  const DoubleField field = fc.Field();
  const Hooks set = fc.Set();
  Records r;
  ASSERT_TRUE(field.SellmeierLineFit(set, fc.x1, fc.x1 + fc.row.n - 1, 2, fc.xOffset, fc.yOffset,
                                     kIterations, kEpsilon, false, kDegree1, r.linear,
                                     r.nonlinear));
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(NearRel(r.linear[0].nfl[k], fc.Nfl(k, 2), 1e-6)) << k;
    EXPECT_TRUE(NearRel(r.nonlinear[0].nfl[k], fc.Nfl(k, 2), 1e-6)) << k;
  }
  EXPECT_NEAR(r.nonlinear[0].centre[0], -8.0, 1e-4);
}

TEST(HooksFieldFitsTest, RefusedFitsCallNothingAndLeaveClearedRecords) {
  FieldCase fc;
  fc.row.centre = {40.0, 100.0, 160.0};
  fc.row.strength = {300.0, 300.0, 300.0};
  const DoubleField field = fc.Field();
  const Hooks set = fc.Set();
  DoubleField frequency = fc.Field();
  frequency.SetKind(Kind2DFrequency);
  Hooks none = set;
  none.lines = 0;
  Hooks six = set;
  six.lines = 6;
  const int noDegree[3] = {0, 0, 0};
  const int last = fc.x1 + fc.row.n - 1;
  struct Case {
    const char* name;
    const DoubleField* field;
    const Hooks* set;
    int x1, x2, y;
    const int* degrees;
  };
  const std::vector<Case> cases = {
      {"frequency data", &frequency, &set, fc.x1, last, 2, kDegree1},
      {"no lines", &field, &none, fc.x1, last, 2, kDegree1},
      {"six lines", &field, &six, fc.x1, last, 2, kDegree1},
      {"x1 outside", &field, &set, -1, last, 2, kDegree1},
      {"x2 outside", &field, &set, fc.x1, fc.width, 2, kDegree1},
      {"y outside", &field, &set, fc.x1, last, fc.height, kDegree1},
      {"no degree", &field, &set, fc.x1, last, 2, noDegree},
  };
  for (const Case& c : cases) {
    Records r;
    r.linear[0].status = 0;
    r.linear[0].nfl[0] = 1.0;
    r.nonlinear[0].nfl[0] = 1.0;
    r.nonlinear[0].curve.Fill(1.0, 5);
    EXPECT_FALSE(c.field->SellmeierLineFit(*c.set, c.x1, c.x2, c.y, fc.xOffset, fc.yOffset,
                                           kIterations, kEpsilon, false, c.degrees, r.linear,
                                           r.nonlinear))
        << c.name;
    EXPECT_EQ(r.linear[0].status, kSellmeierNotRun) << c.name;
    EXPECT_FALSE(IsValidValue(r.linear[0].nfl[0])) << c.name;
    EXPECT_FALSE(IsValidValue(r.nonlinear[0].nfl[0])) << c.name;
    EXPECT_FALSE(r.nonlinear[0].curve.IsOk()) << c.name;
    txVector<HooksSpectralLineData> results(2);
    EXPECT_FALSE(c.field->SellmeierAreaFit(*c.set, c.x1, c.y, c.x2, c.y, fc.xOffset, fc.yOffset,
                                           kIterations, kEpsilon, false, c.degrees, results))
        << c.name;
    EXPECT_EQ(results.count, 0) << c.name;
  }
  // Three lines print the lambda scale when fitted: nothing was fitted.
  EXPECT_TRUE(headless::ProtocolText().empty());
  Records r;
  EXPECT_TRUE(field.SellmeierLineFit(set, fc.x1, last, 2, fc.xOffset, fc.yOffset, kIterations,
                                     kEpsilon, false, kDegree1, r.linear, r.nonlinear));
  EXPECT_NE(headless::ProtocolText().find("Fit for lambda scale"), std::string::npos);
}

// The area fit: one element per line, three profiles each, the nonlinear
// N f l of every row for the requested degrees and nothing else.
TEST(HooksFieldFitsTest, AreaFitCollectsEveryRowPerLineAndDegree) {
  FieldCase fc;
  const DoubleField field = fc.Field();
  const Hooks set = fc.Set();
  const int last = fc.x1 + fc.row.n - 1;
  txVector<HooksSpectralLineData> results(7);  // replaced
  int failed = -1;
  // Corners in reverse order.
  ASSERT_TRUE(field.SellmeierAreaFit(set, last, fc.height - 1, fc.x1, 0, fc.xOffset, fc.yOffset,
                                     kIterations, kEpsilon, false, kDegrees12, results, &failed));
  EXPECT_EQ(failed, 0);
  ASSERT_EQ(results.count, 2);
  for (int k = 0; k < 2; ++k)
    for (int d = 0; d < 3; ++d) {
      const DoubleArray& p = results.data[k].profile[d];
      ASSERT_EQ(p.Length(), fc.height);
      EXPECT_EQ(p.Kind(), Kind1DGeneral);
      for (int y = 0; y < fc.height; ++y) {
        if (d == 2) {
          EXPECT_FALSE(IsValidValue(p[y])) << "degree 3 was not requested";
          continue;
        }
        EXPECT_TRUE(NearRel(p[y], fc.Nfl(k, y), 1e-6)) << k << d << y;
      }
    }
  // Each row holds exactly what the line fit of that row gives.
  Records r;
  ASSERT_TRUE(field.SellmeierLineFit(set, fc.x1, last, 7, fc.xOffset, fc.yOffset, kIterations,
                                     kEpsilon, false, kDegrees12, r.linear, r.nonlinear));
  EXPECT_EQ(results.data[1].profile[1][7], r.nonlinear[1].nfl[1]);

  // One row: profiles of one value.
  ASSERT_TRUE(field.SellmeierAreaFit(set, fc.x1, 3, last, 3, fc.xOffset, fc.yOffset, kIterations,
                                     kEpsilon, false, kDegree1, results));
  ASSERT_EQ(results.count, 2);
  EXPECT_EQ(results.data[0].profile[0].Length(), 1);
  EXPECT_TRUE(NearRel(results.data[0].profile[0][0], fc.Nfl(0, 3), 1e-6));
}

// Rows whose fit fails, and lines that miss a row, are invalid there; the
// rest of the area is kept.
TEST(HooksFieldFitsTest, AreaFitMarksFailedRowsInvalid) {
  FieldCase fc;
  DoubleField field = fc.Field();
  for (int x = 0; x < fc.width; ++x) field[4][x] = InvalidValue;  // nothing to fit
  Hooks set = fc.Set();
  // Line 2 ends at set row 7: field rows up to 5 (one row of tolerance).
  const int shortRows[4] = {0, 2, 4, 7};
  for (int j = 0; j < 4; ++j) set.line[1].y[j] = shortRows[j];
  const int last = fc.x1 + fc.row.n - 1;
  txVector<HooksSpectralLineData> results;
  int failed = 0;
  ASSERT_TRUE(field.SellmeierAreaFit(set, fc.x1, 0, last, fc.height - 1, fc.xOffset, fc.yOffset,
                                     kIterations, kEpsilon, false, kDegree1, results, &failed));
  EXPECT_EQ(failed, 1);
  ASSERT_EQ(results.count, 2);
  for (int y = 0; y < fc.height; ++y) {
    const double line1 = results.data[0].profile[0][y];
    const double line2 = results.data[1].profile[0][y];
    if (y == 4) {
      EXPECT_FALSE(IsValidValue(line1));
      EXPECT_FALSE(IsValidValue(line2));
      continue;
    }
    // Line 1 alone sets the scale by the dispersion where line 2 is missing.
    EXPECT_TRUE(NearRel(line1, fc.Nfl(0, y), 1e-6)) << y;
    if (y <= 5) {
      EXPECT_TRUE(NearRel(line2, fc.Nfl(1, y), 1e-6)) << y;
    } else {
      EXPECT_FALSE(IsValidValue(line2)) << y;
    }
  }

  // Every row failing is a failure, with nothing to show.
  DoubleField empty(InvalidValue, fc.width, fc.height);
  EXPECT_FALSE(empty.SellmeierAreaFit(set, fc.x1, 0, last, fc.height - 1, fc.xOffset, fc.yOffset,
                                      kIterations, kEpsilon, false, kDegree1, results, &failed));
  EXPECT_EQ(failed, fc.height);
  EXPECT_EQ(results.count, 0);
}
