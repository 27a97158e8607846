/*
 * Tests the scan-based phase unwrappers, which write a fringe order per pixel into a byte field,
 * starting from a seed with order kOrderZero (or a chosen order in the rectangle forms), and skip
 * pixels set in a bit mask. Each fixture surface is wrapped, unwrapped by the 2D scan and by the
 * spiral scan, and ExpectUnwrapped feeds the orders through UnwrapWithStepFunction to confirm the
 * result differs from the true surface by one constant whole number of turns. Further tests probe
 * the ring walk, the vote rules, the multi-seed driver that updates the caller's mask, and
 * refusals that must leave the orders untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "phase/PhaseFixtures.h"
#include "phase/Unwrap.h"
#include "support/FieldBuilders.h"

using fieldtest::Filled;
using fieldtest::Points;

namespace {

using namespace phasefixtures;

// Checks that the orders turn the wrapped surface back into the surface up
// to one multiple of 2 pi: at every pixel that `expectOrder` selects the
// order must be set and correct, at every other pixel it must be 0.
void ExpectUnwrapped(const DoubleField& wrapped, const Surface& surface, const ByteField& orders,
                     const std::function<bool(int, int)>& expectOrder, const std::string& what) {
  // Turning the orders into phase is the check itself: a wrong order shows up as a 2 pi step
  // against the true surface.
  const DoubleField unwrapped = wrapped.UnwrapWithStepFunction(orders);
  ASSERT_TRUE(unwrapped.IsOk()) << what;
  bool haveOffset = false;
  double offset = 0;
  int wrong = 0;
  for (int y = 0; y < wrapped.Height(); ++y) {
    for (int x = 0; x < wrapped.Width(); ++x) {
      // Pixels the caller does not expect to be ordered must hold kNoOrder; any other value counts
      // as wrong.
      if (!expectOrder(x, y)) {
        if (orders[y][x] != kNoOrder) ++wrong;
        continue;
      }
      if (!IsValidValue(unwrapped[y][x])) {
        ++wrong;
        continue;
      }
      const double d = unwrapped[y][x] - surface(x, y);
      // The first ordered pixel fixes the offset, which must be a whole number of turns: remainder
      // by 2 pi is then near 0, as for 4 pi, whereas an offset of pi would leave pi.
      if (!haveOffset) {
        offset = d;
        haveOffset = true;
        EXPECT_NEAR(std::remainder(offset, kTwoPi), 0.0, 1e-9) << what;
      }
      if (std::fabs(d - offset) > 1e-9) ++wrong;
    }
  }
  // An expectation that selects no pixel would otherwise pass trivially, so at least one offset
  // must have been seen.
  EXPECT_TRUE(haveOffset) << what;
  EXPECT_EQ(wrong, 0) << what;
}

struct SurfaceCase {
  const char* name;
  Surface surface;
};

std::vector<SurfaceCase> Surfaces() {
  return {{"plane", TiltedPlane()}, {"paraboloid", Paraboloid(17.3, 11.8)}};
}

TEST(ScanUnwrap, TwoDimensionalScanRecoversSurfacesFromAnySeed) {
  const int w = 40;
  const int h = 30;
  for (const auto& s : Surfaces()) {
    const DoubleField wrapped = Wrapped(s.surface, w, h);
    // Seeds at the centre, at both far corners and on two edges; from each the 2D scan must order
    // every pixel.
    for (auto seed : {std::pair{20, 15}, {0, 0}, {w - 1, h - 1}, {3, h - 1}, {w - 1, 7}}) {
      ByteField orders(w, h, true);
      const ByteArray mask = ClearMask(w, h);
      ASSERT_TRUE(wrapped.Unwrap2DScan(orders, mask, seed.first, seed.second, kPi));
      EXPECT_EQ(orders[seed.second][seed.first], kOrderZero);
      ExpectUnwrapped(wrapped, s.surface, orders, [](int, int) { return true; },
                      std::string(s.name) + " 2D seed " + std::to_string(seed.first) + "," +
                          std::to_string(seed.second));
    }
  }
}

TEST(ScanUnwrap, SpiralScanRecoversSurfacesExceptTheOutermostRowsAndColumns) {
  const int w = 40;
  const int h = 30;
  for (const auto& s : Surfaces()) {
    const DoubleField wrapped = Wrapped(s.surface, w, h);
    for (auto seed : {std::pair{20, 15}, {1, 1}, {w - 2, h - 2}, {5, 22}}) {
      // Orders start at 99, yet ExpectUnwrapped demands kNoOrder on the outermost rows and
      // columns, so the spiral must overwrite this start value there.
      ByteField orders = Filled(w, h, 99);
      const ByteArray mask = ClearMask(w, h);
      // Seeds one pixel in from the corners are the nearest to the border the spiral takes; seeds
      // on the border are refused in a later test.
      ASSERT_TRUE(wrapped.UnwrapSpiralScan(orders, mask, seed.first, seed.second, kPi));
      EXPECT_EQ(orders[seed.second][seed.first], kOrderZero);
      ExpectUnwrapped(
          wrapped, s.surface, orders,
          [&](int x, int y) { return IsStrictlyInside(x, y, 0, 0, w - 1, h - 1); },
          std::string(s.name) + " spiral seed " + std::to_string(seed.first) + "," +
              std::to_string(seed.second));
    }
  }
}

TEST(ScanUnwrap, MaskedBlocksAreLeftAloneAndSurroundedCorrectly) {
  const int w = 40;
  const int h = 30;
  for (const auto& s : Surfaces()) {
    const DoubleField wrapped = Wrapped(s.surface, w, h);
    // Two blocks off the seed's row and column, one touching the border.
    ByteArray mask = ClearMask(w, h);
    MaskRect(mask, w, 25, 18, 31, 24);
    MaskRect(mask, w, 4, 0, 9, 6);
    auto unmaskedInside = [&](int x, int y) {
      return !MaskBit(mask, w, x, y) && IsStrictlyInside(x, y, 0, 0, w - 1, h - 1);
    };

    ByteField scan2d(w, h, true);
    ASSERT_TRUE(wrapped.Unwrap2DScan(scan2d, mask, 15, 12, kPi));
    // The 2D scan must order every unmasked pixel, border included, and leave every masked one at
    // kNoOrder.
    ExpectUnwrapped(
        wrapped, s.surface, scan2d, [&](int x, int y) { return !MaskBit(mask, w, x, y); },
        std::string(s.name) + " 2D masked");

    // The spiral leaves a shadow behind each block, where a pixel has only
    // one decided neighbour; every order it does give is right.
    ByteField spiral(w, h, true);
    ASSERT_TRUE(wrapped.UnwrapSpiralScan(spiral, mask, 15, 12, kPi));
    int decided = 0;
    int candidates = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!unmaskedInside(x, y)) continue;
        ++candidates;
        decided += spiral[y][x] != kNoOrder;
      }
    }
    // More than 85 percent of the unmasked inner pixels must be decided despite the shadows; with
    // 1000 candidates that means more than 850, using integer division.
    EXPECT_GT(decided, candidates * 85 / 100) << s.name;
    ExpectUnwrapped(wrapped, s.surface, spiral,
                    [&](int x, int y) { return unmaskedInside(x, y) && spiral[y][x] != kNoOrder; },
                    std::string(s.name) + " spiral masked");
  }
}

TEST(ScanUnwrap, AMaskedStretchInTheSeedColumnIsBridgedByTheNextColumns) {
  const int w = 5;
  const int h = 6;
  const Surface plane = TiltedPlane();
  const DoubleField wrapped = Wrapped(plane, w, h);
  ByteArray mask = ClearMask(w, h);
  MaskRect(mask, w, 2, 3, 2, 3);
  ByteField orders(w, h, true);
  // The quadrant scan is driven directly from seed (2,1) with order kOrderZero and must return 0;
  // pixel (2,3) is masked.
  ASSERT_EQ(ScanUnwrapQuadrant(wrapped.Rows(), orders.Rows(), mask.Data(), w, 2, 1, 0, h - 1,
                               kOrderZero, kPi),
            0);
  // Below the masked pixel the seed column keeps what the image held (0);
  // the masked pixel is never written.
  EXPECT_EQ(orders[3][2], kNoOrder);
  EXPECT_EQ(orders[4][2], kNoOrder);
  EXPECT_EQ(orders[5][2], kNoOrder);
  // The next column reaches those rows through its vertical neighbours.
  const DoubleField unwrapped = wrapped.UnwrapWithStepFunction(orders);
  const double offset = unwrapped[1][2] - plane(2, 1);
  // Columns 0 and 1 from row 1 down must share the seed's offset, including rows 3 to 5, which the
  // seed column itself left at kNoOrder.
  for (int y = 1; y < h; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_NEAR(unwrapped[y][x] - plane(x, y), offset, 1e-9);
}

TEST(ScanUnwrap, SeedsOnTheBorderAreAcceptedByTheScanAndRefusedByTheSpiral) {
  const int w = 12;
  const int h = 9;
  const DoubleField wrapped = Wrapped(TiltedPlane(), w, h);
  const ByteArray mask = ClearMask(w, h);
  // Seeds on each edge and one corner: the spiral refuses them without writing and its raw form
  // returns -2, while the 2D scan accepts them.
  for (auto seed : {std::pair{0, 4}, {w - 1, 4}, {5, 0}, {5, h - 1}, {0, 0}}) {
    ByteField orders = Filled(w, h, 42);
    EXPECT_FALSE(wrapped.UnwrapSpiralScan(orders, mask, seed.first, seed.second, kPi));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(orders[y][x], 42) << "spiral touched the orders";
    EXPECT_EQ(SpiralScanUnwrapFromSeed(wrapped.Rows(), orders.Rows(), mask.Data(), w, h,
                                       seed.first, seed.second, kPi),
              -2);
    EXPECT_TRUE(wrapped.Unwrap2DScan(orders, mask, seed.first, seed.second, kPi));
  }
  ByteField orders(w, h, true);
  // Seeds outside the field, as a point list from a file could give them.
  for (auto seed : {std::pair{-1, 4}, {w, 4}, {5, -1}, {5, h}}) {
    // Outside the field the raw 2D scan also returns -2, and the field method reports failure.
    EXPECT_EQ(ScanUnwrapFromSeed(wrapped.Rows(), orders.Rows(), w, h, mask.Data(), seed.first,
                                 seed.second, kPi),
              -2);
    EXPECT_FALSE(wrapped.Unwrap2DScan(orders, mask, seed.first, seed.second, kPi));
  }
}

TEST(ScanUnwrap, FieldMethodsRefuseBadArgumentsWithoutTouchingTheOrders) {
  const int w = 12;
  const int h = 9;
  DoubleField wrapped = Wrapped(TiltedPlane(), w, h);
  DoubleField phase = Sample(TiltedPlane(), w, h, 0x848);
  const ByteArray mask = ClearMask(w, h);
  // One byte short of the size MaskByteCount gives for this field.
  const ByteArray shortMask(static_cast<int>(MaskByteCount(w, h)) - 1, true);
  ByteField orders = Filled(w, h, 42);
  ByteField smallOrders = Filled(w, h - 1, 42);
  struct Case {
    const char* what;
    bool ok;
  } cases[] = {
      {"kind", phase.Unwrap2DScan(orders, mask, 5, 5, kPi)},
      {"threshold", wrapped.Unwrap2DScan(orders, mask, 5, 5, InvalidValue)},
      {"order size", wrapped.UnwrapSpiralScan(smallOrders, mask, 5, 5, kPi)},
      {"short mask", wrapped.UnwrapSpiralScan(orders, shortMask, 5, 5, kPi)},
      {"flat rectangle", wrapped.Unwrap2DScanInRectangle(orders, mask, 5, 5, 2, 5, 8, 5, 127, kPi)},
      {"rectangle outside", wrapped.Unwrap2DScanInRectangle(orders, mask, 5, 5, 2, 2, w, 8, 127,
                                                            kPi)},
      {"seed outside rectangle",
       wrapped.UnwrapSpiralScanInRectangle(orders, mask, 1, 5, 2, 2, 8, 8, 127, kPi)},
      {"seed on rectangle border",
       wrapped.UnwrapSpiralScanInRectangle(orders, mask, 2, 5, 2, 2, 8, 8, 127, kPi)},
  };
  // All cases run before this check and share one orders field, so a stray write by any refused
  // call would fail the loop below.
  for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(orders[y][x], 42);
}

TEST(ScanUnwrap, RectangleFormsKeepEverythingOutsideAndTheSpiralKeepsTheBorder) {
  const int w = 20;
  const int h = 16;
  const Surface plane = TiltedPlane();
  const DoubleField wrapped = Wrapped(plane, w, h);
  const ByteArray mask = ClearMask(w, h);
  const int x0 = 3, y0 = 2, x1 = 14, y1 = 11;
  auto insideRect = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };

  ByteField spiral = Filled(w, h, 50);
  // Seed (8,6) inside rectangle (3,2)-(14,11), corners inclusive, given order 130.
  ASSERT_TRUE(wrapped.UnwrapSpiralScanInRectangle(spiral, mask, 8, 6, x0, y0, x1, y1, 130, kPi));
  ByteField scan = Filled(w, h, 50);
  ASSERT_TRUE(wrapped.Unwrap2DScanInRectangle(scan, mask, 8, 6, x0, y0, x1, y1, 130, kPi));
  EXPECT_EQ(spiral[6][8], 130);
  EXPECT_EQ(scan[6][8], 130);
  const DoubleField fromSpiral = wrapped.UnwrapWithStepFunction(spiral);
  const DoubleField fromScan = wrapped.UnwrapWithStepFunction(scan);
  // Order 130 at the seed: three turns above the wrapped value there.
  const double offset = wrapped[6][8] + 3 * kTwoPi - plane(8, 6);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Outside the rectangle both forms keep 50; the spiral also keeps 50 on the rectangle's own
      // border, where the scan writes orders.
      if (!insideRect(x, y)) {
        EXPECT_EQ(spiral[y][x], 50);
        EXPECT_EQ(scan[y][x], 50);
        continue;
      }
      EXPECT_NEAR(fromScan[y][x] - plane(x, y), offset, 1e-9) << x << "," << y;
      if (IsStrictlyInside(x, y, x0, y0, x1, y1))
        EXPECT_NEAR(fromSpiral[y][x] - plane(x, y), offset, 1e-9) << x << "," << y;
      else
        EXPECT_EQ(spiral[y][x], 50) << "border " << x << "," << y;
    }
  }
}

TEST(ScanUnwrap, ARingIsRepeatedInReverseToDecideWhatTheFirstPassLeft) {
  // Two masked pixels right of the seed leave the first pixels of the
  // second ring with a single decided neighbour when the ring is walked
  // clockwise; walked back they find the pixels decided at its end.
  const int w = 11;
  const int h = 11;
  const Surface plane = TiltedPlane();
  const DoubleField wrapped = Wrapped(plane, w, h);
  ByteArray mask = ClearMask(w, h);
  MaskRect(mask, w, 6, 4, 6, 5);
  ByteField orders(w, h, true);
  ASSERT_TRUE(wrapped.UnwrapSpiralScan(orders, mask, 5, 5, kPi));
  const DoubleField unwrapped = wrapped.UnwrapWithStepFunction(orders);
  const double offset = unwrapped[5][5] - plane(5, 5);
  for (int y = 5; y <= 7; ++y) {
    ASSERT_NE(orders[y][7], kNoOrder) << y;
    EXPECT_NEAR(unwrapped[y][7] - plane(7, y), offset, 1e-9) << y;
  }
}

TEST(ScanUnwrap, SquareRingsRunClockwiseFromTheRightOfTheSeed) {
  RingPoint ring[16];
  // Side 3 gives the 8 pixels around the seed, and side 5 the 16 of the next ring: 4 * (side - 1)
  // points each.
  ASSERT_EQ(SquareRingPoints(5, 5, 3, ring), 8);
  const int expected[8][2] = {{6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}, {4, 4}, {5, 4}, {6, 4}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ring[i].x, expected[i][0]) << i;
    EXPECT_EQ(ring[i].y, expected[i][1]) << i;
  }
  ASSERT_EQ(SquareRingPoints(5, 5, 5, ring), 16);
  EXPECT_EQ(ring[0].x, 7);
  EXPECT_EQ(ring[0].y, 5);
  EXPECT_EQ(ring[2].y, 7);     // the bottom-right corner ends the first run
  EXPECT_EQ(ring[15].y, 4);    // the last point is just above the start
  EXPECT_EQ(ring[15].x, 7);
}

TEST(ScanUnwrap, VotesFollowTheJumpRuleAndTheAcceptanceTable) {
  // The jump rule includes equality and wraps the byte orders.
  const double d[] = {-1.0, 1.0, -0.999, 0.999, -1.0, 1.0};
  // With threshold 1.0, a difference at or below -1.0 raises the neighbour's order by one, at or
  // above 1.0 lowers it, and -0.999 or 0.999 keep it; 254 and 1 show steps up to 255 and down to
  // 0.
  const unsigned char o[] = {100, 100, 100, 100, 254, 1};
  unsigned char c[6];
  VoteFringeOrder(d, o, 6, 1.0, c);
  const unsigned char expected[] = {101, 99, 100, 100, 255, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i], expected[i]) << i;

  struct Case {
    std::vector<unsigned char> candidates;
    bool firstRing;
    unsigned char result;
  } cases[] = {
      {{}, true, 0},
      {{5}, true, 5},
      {{5}, false, 0},
      {{5, 6}, true, 0},  // two that disagree
      {{5, 5}, false, 5},
      {{5, 5, 6}, false, 5},
      {{5, 6, 7}, false, 0},
      {{5, 5, 5, 6}, false, 0},  // four with one dissenter
      {{5, 5, 5, 5}, false, 5},
      {{6, 5, 5, 5, 5}, false, 5},
      {{5, 5, 5, 6, 6}, false, 0},
      {{1, 2, 3, 4, 5, 6}, false, 6},   // six always accept; ties go to the last
      {{5, 6, 5, 6, 6, 5}, false, 5},
      {{7, 7, 7, 7, 7, 7, 7, 8}, false, 7},
  };
  // In the table, no voters give 0; a single voter counts only on the first ring; two must agree;
  // three need two alike; four need all four; five need four alike; eight accept seven alike; with
  // six, the result in these cases is the last voter's value.
  for (const Case& k : cases) {
    EXPECT_EQ(MajorityFringeOrder(k.candidates.data(), static_cast<int>(k.candidates.size()),
                                  k.firstRing),
              k.result)
        << "voters " << k.candidates.size();
  }
}

TEST(ScanUnwrap, MultiSeedDriverSkipsReachedPointsAndMasksEachRegion) {
  const int w = 30;
  const int h = 20;
  const Surface plane = TiltedPlane();
  const DoubleField wrapped = Wrapped(plane, w, h);
  for (bool spiral : {false, true}) {
    // A masked column splits the field into two regions.
    ByteArray mask = ClearMask(w, h);
    // Column 14 is masked top to bottom, so a scan from (5,5) cannot cross to (22,9).
    MaskRect(mask, w, 14, 0, 14, h - 1);
    // The driver adds ordered pixels to the mask it is given, so the untouched copy serves the
    // single-seed run and the mask comparison below.
    const ByteArray original = mask.Copy();
    const PointList starts = Points({{5, 5}, {8, 12}, {22, 9}});
    const ByteField orders = wrapped.ScanUnwrap(starts, mask, kPi, spiral);
    ASSERT_TRUE(orders.IsOk()) << spiral;
    EXPECT_EQ(orders[5][5], kOrderZero);
    EXPECT_EQ(orders[9][22], kOrderZero);  // each region starts at order 0
    // The second point lay in the first region and was skipped: the order
    // there is the one reached from the first point.
    ByteField single(w, h, true);
    ASSERT_TRUE(spiral ? wrapped.UnwrapSpiralScan(single, original, 5, 5, kPi)
                       : wrapped.Unwrap2DScan(single, original, 5, 5, kPi));
    EXPECT_EQ(orders[12][8], single[12][8]);
    // Every ordered pixel has been added to the caller's mask.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Pixels holding kNoOrder or kInvalidOrder count as not ordered.
        const bool ordered = orders[y][x] != kNoOrder && orders[y][x] != kInvalidOrder;
        EXPECT_EQ(MaskBit(mask, w, x, y), ordered || MaskBit(original, w, x, y)) << x << "," << y;
      }
    }
    // Each region has its own offset, because each starts at order 0 from its own seed.
    const double left = wrapped[5][5] - plane(5, 5);
    const double right = wrapped[9][22] - plane(22, 9);
    const DoubleField unwrapped = wrapped.UnwrapWithStepFunction(orders);
    // The outer ring is skipped because the spiral does not order it, and column 14 because it is
    // masked.
    for (int y = 1; y < h - 1; ++y) {
      for (int x = 1; x < w - 1; ++x) {
        if (x == 14) continue;
        EXPECT_NEAR(unwrapped[y][x] - plane(x, y), x < 14 ? left : right, 1e-9)
            << spiral << " " << x << "," << y;
      }
    }
  }
}

TEST(ScanUnwrap, MultiSeedDriverRefusesBadStartPointsBeforeChangingTheMask) {
  const int w = 30;
  const int h = 20;
  const DoubleField wrapped = Wrapped(TiltedPlane(), w, h);
  // Out-of-field starts fail for both scans; starts on the border (row 19, column 0) fail only the
  // spiral. In each case the valid start (5,5) listed first must not have altered the mask.
  struct Case {
    std::vector<std::pair<int, int>> points;
    bool spiral;
  } cases[] = {
      {{{5, 5}, {30, 5}}, false}, {{{5, 5}, {-1, 5}}, false}, {{{5, 5}, {5, 20}}, true},
      {{{5, 5}, {5, 19}}, true},  {{{5, 5}, {0, 7}}, true},
  };
  for (const Case& c : cases) {
    ByteArray mask = ClearMask(w, h);
    EXPECT_FALSE(wrapped.ScanUnwrap(Points(c.points), mask, kPi, c.spiral).IsOk());
    EXPECT_EQ(mask.CountSetBits(0, 0, w - 1, h - 1, w, h), 0);
  }
  ByteArray mask = ClearMask(w, h);
  // A point list three columns wide, a short mask, an invalid threshold and a source of kind 0x848
  // are refused as well.
  PointList wide(3, 1, true, 5);
  EXPECT_FALSE(wrapped.ScanUnwrap(wide, mask, kPi, false).IsOk());
  ByteArray shortMask(static_cast<int>(MaskByteCount(w, h)) - 1, true);
  EXPECT_FALSE(wrapped.ScanUnwrap(Points({{5, 5}}), shortMask, kPi, false).IsOk());
  EXPECT_FALSE(wrapped.ScanUnwrap(Points({{5, 5}}), mask, InvalidValue, false).IsOk());
  const DoubleField phase = Sample(TiltedPlane(), w, h, 0x848);
  EXPECT_FALSE(phase.ScanUnwrap(Points({{5, 5}}), mask, kPi, false).IsOk());
}

}  // namespace
