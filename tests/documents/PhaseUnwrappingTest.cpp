// The unwrapping steps of the data window without a display: a wrapped
// ramp and a wrapped paraboloid come back to the truth, shifted so that the
// start point takes its phase, through the scans with the step function,
// the one-step spiral scan, the DCT and every branch-cut method; start
// points are checked before any pixel is read; the window's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/PhaseSurfaces.h"
#include "documents/PhaseUnwrapping.h"

namespace {

using fieldtest::Points;
using phasetest::DeviationFromTruth;
using phasetest::Surface;
// The field size of the surface tests; the start point (37, 21) and the branch-cut scan start (32,
// 16) both lie inside it.
constexpr int kW = 64;
constexpr int kH = 32;

// Pairs a trace name with a phase surface, so that each test below runs once for the tilted ramp
// and once for the paraboloid.
struct Surfaces {
  const char* name;
  Surface surface;
};
const Surfaces kSurfaces[] = {{"ramp", phasetest::TiltedRamp()},
                              {"paraboloid", phasetest::Paraboloid()}};

// Resets the headless services before each test, so that messages reported by one test cannot
// satisfy or spoil the checks of the next.
class PhaseUnwrappingTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(PhaseUnwrappingTest, EveryMethodGivesTheSurfaceBackFromItsStartPoint) {
  const int x0 = 37, y0 = 21;
  const double z = 1.25;
  // One start point with one phase: every method must return the true surface shifted by z minus
  // its value at (37, 21).
  const PointList start = Points({{x0, y0}});
  const DoubleArray phase = fieldtest::FromValues({z});
  for (const Surfaces& s : kSurfaces) {
    const DoubleField wrapped = phasetest::Wrapped(s.surface, kW, kH);
    // No pixel is masked, so every method must unwrap the whole field.
    const ByteArray clear = fieldtest::ClearMask(kW, kH);
    SCOPED_TRACE(s.name);

    // The scans find the orders; the step function gives the phase.
    for (bool spiral : {false, true}) {
      SCOPED_TRACE(spiral ? "spiral scan" : "2D scan");
      const ByteField orders =
          ScanFringeOrders(wrapped, start, ScanMask(wrapped, clear), kPi, spiral);
      ASSERT_TRUE(orders.IsOk());
      EXPECT_EQ(orders[y0][x0], 127) << "the start point has order 0";
      const DoubleField unwrapped = UnwrapWithOrders(wrapped, orders, start, phase);
      ASSERT_TRUE(unwrapped.IsOk());
      EXPECT_EQ(unwrapped.Kind(), Kind2DPhase);
      // The spiral decides no pixel of the field's outer frame.
      EXPECT_LT(DeviationFromTruth(unwrapped, s.surface, x0, y0, z, spiral ? 1 : 0), 1e-9);
      // (5, 0) lies on the top row, part of the frame the spiral leaves undecided, so it stays
      // invalid.
      if (spiral) {
        EXPECT_FALSE(IsValidValue(unwrapped[0][5]));
      }
    }
    {
      SCOPED_TRACE("one-step spiral scan");
      // UnwrapBySpiralScan can add pixels to the mask it is given, as the invalid-value test below
      // shows; a copy keeps the clear mask unchanged for the DCT and branch-cut runs.
      ByteArray mask = clear.Copy();
      const DoubleField unwrapped = UnwrapBySpiralScan(wrapped, start, phase, mask, kPi);
      ASSERT_TRUE(unwrapped.IsOk());
      EXPECT_DOUBLE_EQ(unwrapped[y0][x0], z);
      EXPECT_LT(DeviationFromTruth(unwrapped, s.surface, x0, y0, z, 1), 1e-9);
    }
    {
      SCOPED_TRACE("DCT");
      // No mask is passed; the DCT result is held to 1e-8 rather than 1e-9.
      const DoubleField unwrapped = UnwrapByDct(wrapped, start, phase, nullptr);
      ASSERT_TRUE(unwrapped.IsOk());
      EXPECT_DOUBLE_EQ(unwrapped[y0][x0], z);
      EXPECT_LT(DeviationFromTruth(unwrapped, s.surface, x0, y0, z), 1e-8);
    }
    for (int method : {UnwrapNearestNeighbour, UnwrapMinimumCostMatching,
                       UnwrapLocalMinimumCostMatching}) {
      SCOPED_TRACE(method);
      // Each branch-cut method scans from the field centre, (32, 16); an error code of 0 means
      // success, and other codes map to the texts checked in the error-text test.
      BranchcutChoice choice;
      choice.method = method;
      choice.scanX = kW / 2;
      choice.scanY = kH / 2;
      const BranchcutResult r = RunBranchcuts(wrapped, clear, start, phase, choice, nullptr);
      ASSERT_EQ(r.error, 0);
      ASSERT_TRUE(r.phase.IsOk());
      EXPECT_EQ(r.sumSquares, 0) << "no residue, no cut";
      EXPECT_LT(DeviationFromTruth(r.phase, s.surface, x0, y0, z), 1e-9);
    }
  }
}

TEST_F(PhaseUnwrappingTest, SeveralStartPointsEachGiveTheirRegionTheirPhase) {
  // Two halves parted by a masked column: each half takes its own point's
  // phase.
  const Surface ramp = phasetest::TiltedRamp();
  const DoubleField wrapped = phasetest::Wrapped(ramp, kW, kH);
  fieldtest::Positions column;
  // Masking column 30 on every row splits the field into two unconnected halves, one holding (5,
  // 5) with phase 0 and the other (50, 20) with phase 100.
  for (int y = 0; y < kH; ++y) column.push_back({30, y});
  const ByteArray wall = fieldtest::MaskOf(kW, kH, column);
  const PointList starts = Points({{5, 5}, {50, 20}});
  const DoubleArray phases = fieldtest::FromValues({0.0, 100.0});
  const ByteField orders = ScanFringeOrders(wrapped, starts, ScanMask(wrapped, wall), kPi, false);
  ASSERT_TRUE(orders.IsOk());
  const DoubleField unwrapped = UnwrapWithOrders(wrapped, orders, starts, phases);
  ASSERT_TRUE(unwrapped.IsOk());
  EXPECT_NEAR(unwrapped[5][5], 0.0, 1e-12);
  EXPECT_NEAR(unwrapped[20][50], 100.0, 1e-12);
  // Within each half, differences between pixels must follow the ramp, whatever phase the half was
  // given.
  EXPECT_NEAR(unwrapped[7][10] - unwrapped[5][5], ramp(10, 7) - ramp(5, 5), 1e-9);
  EXPECT_NEAR(unwrapped[25][60] - unwrapped[20][50], ramp(60, 25) - ramp(50, 20), 1e-9);
  EXPECT_FALSE(IsValidValue(unwrapped[3][30])) << "the wall is reached by neither";
  // The caller's orders are left as they were.
  EXPECT_EQ(orders[5][5], 127);
}

TEST_F(PhaseUnwrappingTest, TheDctInvalidatesTheMaskedPixelsAndTheSpiralSkipsInvalidValues) {
  const Surface surface = phasetest::Paraboloid();
  DoubleField wrapped = phasetest::Wrapped(surface, kW, kH);
  const PointList start = Points({{20, 13}});
  const DoubleArray phase = fieldtest::FromValues({0.0});
  // Only two opposite corners are masked; every other pixel must come out as its surface value
  // minus the value at the start point (20, 13), since the start phase is 0.
  const ByteArray masked = fieldtest::MaskOf(kW, kH, {{0, 0}, {63, 31}});
  const DoubleField dct = UnwrapByDct(wrapped, start, phase, &masked);
  ASSERT_TRUE(dct.IsOk());
  EXPECT_FALSE(IsValidValue(dct[0][0]));
  EXPECT_FALSE(IsValidValue(dct[31][63]));
  EXPECT_NEAR(dct[1][1], surface(1, 1) - surface(20, 13), 1e-8);

  // An invalid value joins the caller's mask and is left out of the scan.
  wrapped[4][4] = InvalidValue;
  // The mask starts clear, so the bit found set at (4, 4) afterwards can only come from the
  // invalid value written there.
  ByteArray mask = fieldtest::ClearMask(kW, kH);
  const DoubleField spiral = UnwrapBySpiralScan(wrapped, start, phase, mask, kPi);
  ASSERT_TRUE(spiral.IsOk());
  EXPECT_TRUE(fieldtest::MaskBit(mask, kW, 4, 4));
  EXPECT_FALSE(IsValidValue(spiral[4][4]));
  EXPECT_NEAR(spiral[5][5], surface(5, 5) - surface(20, 13), 1e-9);
}

TEST_F(PhaseUnwrappingTest, StartPointsAreCheckedBeforeAnyPixelIsRead) {
  DoubleField wrapped = phasetest::Wrapped(phasetest::TiltedRamp(), 8, 6);
  wrapped[2][3] = InvalidValue;
  struct Case {
    fieldtest::Positions points;
    std::vector<double> phases;
    // The 1-based index of the first start point that fails, or 0 when all pass; a list with fewer
    // phases than points reports 1.
    int firstInvalid;
  };
  const Case cases[] = {
      {{{1, 1}, {7, 5}}, {0.0, 2.0}, 0},
      {{{1, 1}, {3, 2}}, {0.0, 2.0}, 2},         // an invalid value there
      {{{1, 1}, {1, 1}}, {0.0, InvalidValue}, 2},  // an invalid phase
      {{{8, 0}}, {0.0}, 1},                       // one column beyond
      {{{0, -1}}, {0.0}, 1},
      {{{-2147483647 - 1, 0}}, {0.0}, 1},
      {{{1, 1}, {2, 2}}, {0.0}, 1},  // a phase short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstInvalid);
    EXPECT_EQ(FirstInvalidStartPoint(wrapped, Points(c.points), fieldtest::FromValues(c.phases)),
              c.firstInvalid);
  }
  // The offset refuses a point off the field or on an invalid value and
  // changes nothing.
  DoubleField phase = wrapped.Copy();
  EXPECT_FALSE(OffsetToStartPhase(phase, 8, 0, 1.0));
  EXPECT_FALSE(OffsetToStartPhase(phase, 0, 6, 1.0));
  EXPECT_FALSE(OffsetToStartPhase(phase, 3, 2, 1.0));
  // A refused offset leaves the field unchanged, checked here through its first value.
  EXPECT_EQ(fieldtest::Values(phase)[0], fieldtest::Values(wrapped)[0]);
  // (7, 5) is the last pixel and valid, so the offset is accepted and the pixel takes exactly the
  // phase 1.0.
  EXPECT_TRUE(OffsetToStartPhase(phase, 7, 5, 1.0));
  EXPECT_EQ(phase[5][7], 1.0);
}

TEST_F(PhaseUnwrappingTest, TheLastPointBecomesTheScanStart) {
  // The last point and its phase are removed from both lists and the point's coordinates are
  // written to x and y; the earlier points keep their order.
  PointList points = Points({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  DoubleArray phases = fieldtest::FromValues({0.5, 1.5, 2.5, 3.5});
  int x = -1, y = -1;
  ASSERT_TRUE(TakeLastPointAsScanStart(points, phases, &x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 8));
  ASSERT_EQ(PointCount(points), 3);
  EXPECT_EQ(std::make_pair(points[2][0], points[2][1]), std::make_pair(5, 6));
  EXPECT_EQ(fieldtest::Values(phases), (std::vector<double>{0.5, 1.5, 2.5}));
  PointList one = Points({{1, 2}});
  DoubleArray onePhase = fieldtest::FromValues({0.0});
  // With only one point, taking it would leave no start point, so the call is refused and the list
  // keeps its point.
  EXPECT_FALSE(TakeLastPointAsScanStart(one, onePhase, &x, &y));
  EXPECT_EQ(PointCount(one), 1);
}

TEST_F(PhaseUnwrappingTest, EveryBranchcutErrorCodeHasItsWindowText) {
  struct Case {
    int code;
    const char* text;
  };
  const char* kMemory = "Memory Allocation error";
  // Codes 1, 2, 4, 5, 6, 9 and 13 share the memory text; 3, 12, 15 and any unlisted code such as
  // -7 fall to the generic text that carries the code.
  const Case cases[] = {
      {1, kMemory},
      {2, kMemory},
      {3, "Shame on me - Unspecified Error in Unwrap (id = 3)"},
      {4, kMemory},
      {5, kMemory},
      {6, kMemory},
      {7, "Bordercost overflow - reduce value"},
      {8, "Not Enough Partners Found - Change Parameters."},
      {9, kMemory},
      {10, "Startpoint(s) Error: Invalid or Masked"},
      {11, "Startpoint(s) Error: Located on Branchcut"},
      {12, "Shame on me - Unspecified Error in Unwrap (id = 12)"},
      {13, kMemory},
      {14, "Calculation Aborted - Provisional Result Rejected"},
      {15, "Shame on me - Unspecified Error in Unwrap (id = 15)"},
      {-7, "Shame on me - Unspecified Error in Unwrap (id = -7)"},
  };
  for (const Case& c : cases) EXPECT_STREQ(UnwrapErrorText(c.code).CStr(), c.text) << c.code;
  // Code 0 gives a null string rather than a text, so the window has nothing to show.
  EXPECT_TRUE(UnwrapErrorText(0).IsNull());
}

TEST_F(PhaseUnwrappingTest, TheResidueWindowIsNamedAfterTheSource) {
  // The name keeps the folder, drops the file's extension, and appends the suffix and ".img"; in
  // the second case the dot in the folder name is left alone, and a name without an extension only
  // gains the suffix.
  EXPECT_STREQ(ResidueWindowName("/data/run/a.m2p", "-Residues").CStr(), "/data/run/a-Residues.img");
  EXPECT_STREQ(ResidueWindowName("/data/run.1/b", "-Residues").CStr(), "/data/run.1/b-Residues.img");
}

}  // namespace
