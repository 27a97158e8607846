/*
 * Tests the branch-cut phase unwrapping end to end and kernel by kernel. Unwrap sends each of the
 * five methods to one of three DoubleField members and gathers every output into an Outcome. The
 * Branchcut fixture points XDG_CACHE_HOME at a temporary folder for each test, so the flood mask
 * file the methods write lands there. The tests read what the headless services record: progress
 * calls, protocol text and messages. Each run begins with headless::Reset, so these records hold
 * only that run's calls. The later tests call the cut kernels directly on hand-built residue
 * images and candidate tables.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "rules/ServiceRules.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/AllocationFailure.h"
#include "phase/Branchcuts.h"
#include "phase/PhaseFixtures.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::ClearMask;
using fieldtest::MaskBit;
using fieldtest::MaskOf;
using fieldtest::Points;
using fieldtest::Positions;

namespace {

using namespace phasefixtures;

// The three global methods share one entry point and differ only in the mode that Unwrap passes to
// it.
enum class Method { Nearest, GlobalNearest, GlobalNeighbourhood, GlobalAll, Local };

// Used only in failure messages; the final empty string is reached only for a value outside the
// enumeration.
const char* Name(Method m) {
  switch (m) {
    case Method::Nearest:
      return "nearest neighbour";
    case Method::GlobalNearest:
      return "global, nearest border pixels";
    case Method::GlobalNeighbourhood:
      return "global, neighbourhood border pixels";
    case Method::GlobalAll:
      return "global, all border pixels";
    case Method::Local:
      return "local";
  }
  return "";
}

// Every method in declaration order; tests that loop over it expect the same result from each
// method.
const Method kAllMethods[] = {Method::Nearest, Method::GlobalNearest, Method::GlobalNeighbourhood,
                              Method::GlobalAll, Method::Local};

// The parameters that Unwrap does not fix, with their defaults; each method reads only the ones
// its entry point takes.
struct Options {
  bool unwrapCuts = false;
  // The scan start of the nearest-neighbour search, read only by Method::Nearest; a negative value
  // gives code 10.
  int scanX = 0;
  int scanY = 0;
  // The border cost factor of the global and local matchings; 0 gives code 12, and INT_MAX
  // overflows their cost range (code 7).
  int borderCost = 2;
  // Read only by Method::Local; 0 gives code 12.
  int partners = 7;
  // Passed to every global mode, but the tests expect code 12 for 0 only in the neighbourhood
  // mode.
  int neighbours = 7;
  double substitute = 0.0;
  // Null means no progress window is driven; Method::Nearest never receives it.
  ProgressFrame** progress = nullptr;
};

// The numeric outputs start at -1, so an output the method never wrote stays visible as -1 in a
// failing expectation.
struct Outcome {
  DoubleField phase;
  int error = -1;
  long long sumSquares = -1;
  double rms = -1;
  double perValidPixel = -1;
  ByteField residues;
  ByteArray cuts;
};

// Tolerance 1e-12 and the two true flags are the same for every method, so outcomes differ only by
// method and Options.
Outcome Unwrap(Method method, const DoubleField& wrapped, const ByteArray& mask,
               const PointList& starts, const DoubleArray& phases, const Options& o = {}) {
  Outcome r;
  switch (method) {
    case Method::Nearest:
      r.phase = wrapped.UnwrapNearestNeighbourBranchcuts(
          mask, starts, o.scanX, o.scanY, phases, o.substitute, 1e-12, o.unwrapCuts, true, true,
          &r.error, &r.sumSquares, &r.rms, &r.perValidPixel, &r.residues, &r.cuts);
      break;
    case Method::GlobalNearest:
    case Method::GlobalNeighbourhood:
    case Method::GlobalAll: {
      // The global mode number: neighbourhood is 0, nearest border pixels 1, and all border pixels
      // 2, as the nested conditional falls through.
      const int mode = method == Method::GlobalNeighbourhood ? 0
                       : method == Method::GlobalNearest     ? 1
                                                             : 2;
      r.phase = wrapped.UnwrapMinimumCostMatchingBranchcuts(
          mask, starts, phases, o.borderCost, mode, o.neighbours, o.substitute, 1e-12, o.unwrapCuts,
          true, true, &r.error, &r.sumSquares, &r.rms, &r.perValidPixel, &r.residues, &r.cuts,
          o.progress);
      break;
    }
    case Method::Local:
      r.phase = wrapped.UnwrapLocalMinimumCostMatchingBranchcuts(
          mask, starts, phases, o.partners, o.borderCost, o.substitute, 1e-12, o.unwrapCuts, true,
          true, &r.error, &r.sumSquares, &r.rms, &r.perValidPixel, &r.residues, &r.cuts,
          o.progress);
      break;
  }
  return r;
}

// Copies a vector into a DoubleArray of the same length; used for the start phases, one per start
// point.
DoubleArray Phases(const std::vector<double>& v) {
  DoubleArray a(static_cast<int>(v.size()), false);
  for (std::size_t i = 0; i < v.size(); ++i) a[static_cast<int>(i)] = v[i];
  return a;
}

// Two vortices of opposite turn on a gentle tilt, wrapped: the residue of
// the first core is negative, that of the second positive.
DoubleField Dipole(int w, int h, double x1, double y1, double x2, double y2) {
  // Each atan2 jumps by 2π around its own core, and the difference gives the two cores opposite
  // turns. The half-pixel core positions put each core inside a 2x2 pixel loop. The tests expect
  // the residue of (15.5, 16.5) at pixel (15, 16).
  return Wrapped(
      [=](int x, int y) {
        return std::atan2(y - y1, x - x1) - std::atan2(y - y2, x - x2) + 0.3 * x + 0.2 * y;
      },
      w, h);
}

// Scans by row and then by column, so the list comes out sorted by y and then x, the same order
// LinePixels sorts into.
Positions SetPixels(const ByteArray& mask, int w, int h) {
  Positions p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (MaskBit(mask, w, x, y)) p.push_back({x, y});
  return p;
}

// Takes n = the larger of |dx| and |dy| steps, with truncating integer division. For example, (15,
// 16) to (19, 16) gives n = 4 and the five pixels x = 15 .. 19. The sort makes the list
// independent of the order of the end points.
Positions LinePixels(int x1, int y1, int x2, int y2) {
  Positions p;
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= n; ++i) p.push_back({x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n});
  std::sort(p.begin(), p.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  return p;
}

// Every test keeps the flood mask in a cache folder of its own.
class Branchcut : public testing::Test {
 protected:
  // Remembers whether the variable was set at all, so that TearDown can tell an unset variable
  // from an empty one.
  void SetUp() override {
    const char* old = std::getenv("XDG_CACHE_HOME");
    hadCache_ = old != nullptr;
    if (old) oldCache_ = old;
    setenv("XDG_CACHE_HOME", cache_.Path().c_str(), 1);
  }
  // Puts back the previous value, or removes the variable if it was unset, so later tests see the
  // environment as it was.
  void TearDown() override {
    if (hadCache_)
      setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }
  // The file the methods are expected to write under the temporary cache folder.
  std::string FloodMaskFile() const { return cache_.File("phax/floodmask.msk"); }

 private:
  testfiles::TempDir cache_;
  bool hadCache_ = false;
  std::string oldCache_;
};

// --- Unwrapping ---------------------------------------------------------------------

TEST_F(Branchcut, MaskedParaboloidUnwrapsToTruthByEveryMethod) {
  // The mask is a disk of radius 6 around (44, 20) plus a strip x <= 5, y = 30 .. 40. The start
  // (10, 10) takes 1.25, so every unmasked pixel must equal the truth shifted by truth(10, 10) -
  // 1.25. The expected zero sum of squares and rms mean that no cut is placed.
  const int w = 64, h = 48;
  const Surface truth = Paraboloid(30.2, 21.7);
  const DoubleField wrapped = Wrapped(truth, w, h);
  ByteArray mask = ClearMask(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x - 44) * (x - 44) + (y - 20) * (y - 20) <= 36 || (x <= 5 && y >= 30 && y <= 40))
        SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
  const PointList start = Points({{10, 10}});
  for (Method m : kAllMethods) {
    for (bool unwrapCuts : {false, true}) {
      Options o;
      o.unwrapCuts = unwrapCuts;
      o.scanX = 32;
      o.scanY = 24;
      const Outcome r = Unwrap(m, wrapped, mask, start, Phases({1.25}), o);
      ASSERT_EQ(r.error, 0) << Name(m);
      ASSERT_TRUE(r.phase.IsOk()) << Name(m);
      EXPECT_EQ(r.phase.Kind(), Kind2DPhase);
      EXPECT_EQ(r.sumSquares, 0);
      EXPECT_EQ(r.rms, 0.0);
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const double v = r.phase[y][x];
          // Masked pixels count as wrong when valid. Unmasked ones count as wrong unless they are
          // within 1e-9 of the truth. The negated comparison also counts a NaN as wrong.
          if (MaskBit(mask, w, x, y))
            wrong += IsValidValue(v);
          else
            wrong += !(std::fabs(v - (truth(x, y) - truth(10, 10) + 1.25)) < 1e-9);
        }
      }
      EXPECT_EQ(wrong, 0) << Name(m) << (unwrapCuts ? ", cuts unwrapped" : "");
    }
  }
}

TEST_F(Branchcut, OppositeVorticesAreCutToEachOtherByEveryMethod) {
  // The residues at (15, 16) and (19, 16) are 4 pixels apart on one row, so the single cut covers
  // 5 pixels. Its squared length is 4^2 = 16, and with one cut the rms is sqrt(16 / 1) = 4.
  const int w = 40, h = 32;
  const DoubleField wrapped = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  for (Method m : kAllMethods) {
    Options o;
    o.scanX = 5;
    o.scanY = 5;
    const Outcome r = Unwrap(m, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0.0}), o);
    ASSERT_EQ(r.error, 0) << Name(m);
    EXPECT_EQ(r.residues[16][15], ResidueNegative) << Name(m);
    EXPECT_EQ(r.residues[16][19], ResiduePositive) << Name(m);
    EXPECT_EQ(SetPixels(r.cuts, w, h), LinePixels(15, 16, 19, 16)) << Name(m);
    EXPECT_EQ(r.sumSquares, 16) << Name(m);
    EXPECT_DOUBLE_EQ(r.rms, 4.0) << Name(m);
    // The cut pixels are invalid; every other pixel is reached.
    EXPECT_EQ(r.phase.CountValidValues(), w * h - 5) << Name(m);
    // 16 divided by the w * h - 5 = 1275 pixels left valid once the five cut pixels are removed.
    EXPECT_DOUBLE_EQ(r.perValidPixel, 16.0 / (w * h - 5)) << Name(m);
  }
}

TEST_F(Branchcut, ResiduesNearTheFrameAreCutToTheFrame) {
  // The cores sit 2 pixels from the left edge and 3 from the right, nearer the frame than each
  // other. Each is cut to the frame instead: x = 0 .. 2 has squared length 4, and x = 36 .. 39 has
  // squared length 9.
  const int w = 40, h = 32;
  const DoubleField wrapped = Dipole(w, h, 2.5, 16.5, 36.5, 16.5);
  for (Method m : kAllMethods) {
    Options o;
    o.scanX = 20;
    o.scanY = 16;
    const Outcome r = Unwrap(m, wrapped, ClearMask(w, h), Points({{20, 3}}), Phases({0.0}), o);
    ASSERT_EQ(r.error, 0) << Name(m);
    Positions expected = LinePixels(0, 16, 2, 16);
    for (auto p : LinePixels(36, 16, 39, 16)) expected.push_back(p);
    EXPECT_EQ(SetPixels(r.cuts, w, h), expected) << Name(m);
    EXPECT_EQ(r.sumSquares, 4 + 9) << Name(m);
  }
}

// Cuts make the integration independent of the path: the same result from
// either start point when the second takes the value the first gave it.
TEST_F(Branchcut, DipoleUnwrapsTheSameFromTwoStartPoints) {
  // The second run starts at (40, 30) with the value the first run gave there. It must reproduce
  // every pixel, validity included, and give back 0.7 at (3, 3).
  const int w = 44, h = 36;
  const DoubleField wrapped = Dipole(w, h, 12.5, 10.5, 27.5, 22.5);
  for (Method m : kAllMethods) {
    for (bool unwrapCuts : {false, true}) {
      Options o;
      o.unwrapCuts = unwrapCuts;
      o.scanX = 20;
      o.scanY = 18;
      const Outcome a = Unwrap(m, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0.7}), o);
      ASSERT_EQ(a.error, 0) << Name(m);
      ASSERT_FALSE(SetPixels(a.cuts, w, h).empty());
      const double atB = a.phase[30][40];
      ASSERT_TRUE(IsValidValue(atB));
      const Outcome b = Unwrap(m, wrapped, ClearMask(w, h), Points({{40, 30}}), Phases({atB}), o);
      ASSERT_EQ(b.error, 0) << Name(m);
      int differ = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const double u = a.phase[y][x];
          const double v = b.phase[y][x];
          if (IsValidValue(u) != IsValidValue(v) || (IsValidValue(u) && std::fabs(u - v) > 1e-9))
            ++differ;
        }
      }
      EXPECT_EQ(differ, 0) << Name(m) << (unwrapCuts ? ", cuts unwrapped" : "");
      EXPECT_NEAR(b.phase[3][3], 0.7, 1e-9) << Name(m);
    }
  }
}

TEST_F(Branchcut, CutPixelsTakeTheRepresentativeNearestTheirNeighbour) {
  // Runs without unwrapping the cuts, so every cut pixel is invalid; UnwrapCutPixels then fills
  // them in a copy.
  const int w = 44, h = 36;
  const DoubleField wrapped = Dipole(w, h, 12.5, 10.5, 27.5, 22.5);
  Options o;
  o.scanX = 20;
  o.scanY = 18;
  const Outcome r =
      Unwrap(Method::Nearest, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0.7}), o);
  ASSERT_EQ(r.error, 0);
  const Positions cutPixels = SetPixels(r.cuts, w, h);
  ASSERT_GT(cutPixels.size(), 10u);
  for (auto [x, y] : cutPixels) EXPECT_FALSE(IsValidValue(r.phase[y][x]));

  // One cut pixel masked afterwards: it stays invalid, the others are
  // placed.
  const auto masked = cutPixels[cutPixels.size() / 2];
  DoubleField result = r.phase.Copy();
  int error = -1;
  UnwrapCutPixels(result, wrapped, r.cuts, MaskOf(w, h, {masked}), 1e-12, &error);
  ASSERT_EQ(error, 0);
  for (auto [x, y] : cutPixels) {
    const double v = result[y][x];
    if (x == masked.first && y == masked.second) {
      EXPECT_FALSE(IsValidValue(v));
      continue;
    }
    // Each filled pixel must be the wrapped value plus whole turns of 2π, and lie within π of at
    // least one valid 8-neighbour.
    ASSERT_TRUE(IsValidValue(v)) << x << "," << y;
    // The wrapped value plus whole turns ...
    EXPECT_NEAR(std::remainder(v - wrapped[y][x], 6.2831853072), 0.0, 1e-9);
    // ... within half a turn of an unwrapped neighbour.
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h && IsValidValue(result[ny][nx]) &&
            std::fabs(result[ny][nx] - v) <= kPi)
          near = true;
      }
    EXPECT_TRUE(near) << x << "," << y;
  }
}

TEST_F(Branchcut, StartPointsFillTheirOwnRegions) {
  // Column 15 is masked, so the start (3, 4) fills only the left region, and x = 16 stays invalid.
  const int w = 30, h = 20;
  const Surface truth = TiltedPlane();
  const DoubleField wrapped = Wrapped(truth, w, h);
  // Column 15 masked: two regions.
  ByteArray mask = ClearMask(w, h);
  for (int y = 0; y < h; ++y) SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + 15));
  const Outcome one = Unwrap(Method::Nearest, wrapped, mask, Points({{3, 4}}), Phases({2.0}), {});
  ASSERT_EQ(one.error, 0);
  EXPECT_TRUE(IsValidValue(one.phase[4][14]));
  EXPECT_FALSE(IsValidValue(one.phase[4][16]));

  // A start point per region, and a third inside the first region, which
  // changes only its own pixel.
  const Outcome three = Unwrap(Method::Nearest, wrapped, mask, Points({{3, 4}, {20, 10}, {7, 7}}),
                               Phases({2.0, -1.0, 50.0}), {});
  ASSERT_EQ(three.error, 0);
  EXPECT_NEAR(three.phase[4][3], 2.0, 1e-12);
  EXPECT_NEAR(three.phase[10][20], -1.0, 1e-12);
  // (7, 7) already lies in the region filled from (3, 4), so it only overwrites its own pixel:
  // exactly 50. Its neighbour (8, 7) still follows the first start.
  EXPECT_EQ(three.phase[7][7], 50.0);
  EXPECT_NEAR(three.phase[7][8], truth(8, 7) - truth(3, 4) + 2.0, 1e-9);
  EXPECT_NEAR(three.phase[2][25], truth(25, 2) - truth(20, 10) - 1.0, 1e-9);
}

TEST_F(Branchcut, InvalidValuesAreSubstitutedForTheSearchAndStayInvalid) {
  // One NaN and one infinity in the input must stay invalid in the output in both modes. With cuts
  // unwrapped they are the only invalid pixels.
  const int w = 30, h = 20;
  DoubleField wrapped = Wrapped(TiltedPlane(), w, h);
  wrapped[5][9] = InvalidValue;
  wrapped[12][20] = PositiveInfinity;
  for (bool unwrapCuts : {false, true}) {
    Options o;
    o.unwrapCuts = unwrapCuts;
    const Outcome r =
        Unwrap(Method::Nearest, wrapped, ClearMask(w, h), Points({{1, 1}}), Phases({0.0}), o);
    ASSERT_EQ(r.error, 0);
    EXPECT_FALSE(IsValidValue(r.phase[5][9]));
    EXPECT_FALSE(IsValidValue(r.phase[12][20]));
    if (unwrapCuts) {
      EXPECT_EQ(r.phase.CountValidValues(), w * h - 2);
    } else {
      for (auto [x, y] : SetPixels(r.cuts, w, h)) EXPECT_FALSE(IsValidValue(r.phase[y][x]));
    }
  }
}

// --- The flood mask file ---------------------------------------------------------------

TEST_F(Branchcut, FloodMaskIsKeptInTheCacheNeverInTheCurrentFolder) {
  // The current folder holds a file of the same name, which must stay untouched. The mask written
  // to the cache holds the input mask bits and the cut pixels, read back in row order.
  const int w = 40, h = 32;
  const DoubleField wrapped = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  const ByteArray mask = MaskOf(w, h, {{1, 1}, {30, 20}});
  testfiles::TempDir work;
  const std::string userFile = work.File("floodmask.msk");
  testfiles::WriteText(userFile, "my own notes");
  // The previous working folder, restored before any assertion on the result so that a failure
  // does not leave the process elsewhere.
  char oldFolder[4096];
  ASSERT_NE(getcwd(oldFolder, sizeof oldFolder), nullptr);
  ASSERT_EQ(chdir(work.Path().c_str()), 0);
  Options o;
  o.scanX = 5;
  o.scanY = 5;
  const Outcome r = Unwrap(Method::Nearest, wrapped, mask, Points({{3, 3}}), Phases({0.0}), o);
  ASSERT_EQ(chdir(oldFolder), 0);
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(testfiles::ReadText(userFile), "my own notes");
  EXPECT_NE(headless::ProtocolText().find("\n Flood mask saved as \"" + FloodMaskFile() + "\"."),
            std::string::npos)
      << headless::ProtocolText();
  FILE* file = std::fopen(FloodMaskFile().c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ByteArray kept;
  // The file must start with the mask type id before ReadMask can take the bits.
  EXPECT_EQ(ThisFileReadId(file), FileCode::Mask);
  EXPECT_TRUE(kept.ReadMask(file));
  std::fclose(file);
  Positions expected = {{1, 1}};
  for (auto p : LinePixels(15, 16, 19, 16)) expected.push_back(p);
  expected.push_back({30, 20});
  EXPECT_EQ(SetPixels(kept, w, h), expected);
}

TEST(FloodMaskPath, FollowsTheCacheFolderRules) {
  // Saves both variables, because the test sets and removes them and must leave them as it found
  // them.
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedCache = oldCache ? oldCache : "";
  const std::string savedHome = oldHome ? oldHome : "";
  // An absolute cache folder is used as given; its trailing slash does not double the separator.
  setenv("XDG_CACHE_HOME", "/var/cache/me/", 1);
  EXPECT_EQ(fieldtest::S(FloodMaskPath()), "/var/cache/me/phax/floodmask.msk");
  // A relative cache folder is ignored in favour of HOME/.cache.
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(fieldtest::S(FloodMaskPath()), "/home/someone/.cache/phax/floodmask.msk");
  // With neither variable set there is no path at all.
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_TRUE(FloodMaskPath().IsNull());
  // A variable that was unset before stays unset, since the lines above have already removed both.
  if (oldCache) setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

// --- Error codes ---------------------------------------------------------------------------

// Two positive residues (3 x 2, in turns: 0, -0.3, 0.25 / 0.1, 0.4, -0.2)
// whose only unmasked pixels are themselves: nothing to cut them to.
DoubleField TwoLonelyResidues(ByteArray* mask) {
  // Multiplying the turns by 2π gives radians. The mask covers four of the six pixels, leaving (0,
  // 0) and (1, 0) unmasked.
  DoubleField f = fieldtest::FromRows({{0.0, -0.3, 0.25}, {0.1, 0.4, -0.2}}, Kind2DPhaseMod2Pi);
  f.MultiplyByConstant(kTwoPi);
  *mask = MaskOf(3, 2, {{2, 0}, {2, 1}, {0, 1}, {1, 1}});
  return f;
}

// Resets first so that exactly one recorded message is expected. A nonzero code makes
// ShowBranchcutError return 1 and show BranchcutErrorText's text as an error.
void ExpectMessage(int code) {
  headless::Reset();
  const NewString text = BranchcutErrorText(code);
  EXPECT_EQ(ShowBranchcutError(nullptr, code), 1);
  ASSERT_EQ(headless::Messages().size(), 1u) << code;
  EXPECT_EQ(headless::Messages()[0].title, "Error in Branchcut");
  EXPECT_EQ(headless::Messages()[0].type, MessageError);
  EXPECT_EQ(headless::Messages()[0].text, text.CStr());
}

TEST_F(Branchcut, EveryErrorCodeHasACaseAndAMessage) {
  // Each case names the methods it applies to, so one table covers the codes that only some
  // methods can give.
  const int w = 40, h = 32;
  const DoubleField dipole = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  const ByteArray clear = ClearMask(w, h);
  DoubleField withNaN = dipole.Copy();
  withNaN[8][8] = InvalidValue;
  ByteArray lonelyMask;
  const DoubleField lonely = TwoLonelyResidues(&lonelyMask);

  struct Case {
    const char* what;
    std::vector<Method> methods;
    int code;
    const DoubleField* field;
    const ByteArray* mask;
    PointList starts;
    DoubleArray phases;
    Options options;
  };
  // Every case starts from a scan start of (5, 5) and applies its own change.
  auto options = [](auto change) {
    Options o;
    o.scanX = 5;
    o.scanY = 5;
    change(o);
    return o;
  };
  const auto keep = [](Options&) {};
  const ByteArray shortMask = ClearMask(w, h - 1);
  const ByteArray maskedStart = MaskOf(w, h, {{3, 3}});
  const std::vector<Method> all(std::begin(kAllMethods), std::end(kAllMethods));
  std::vector<Case> cases;
  // A mask one row short of the field gives code 15 in every method.
  cases.push_back({"mask of another size", all, 15, &dipole, &shortMask, Points({{3, 3}}),
                   Phases({0}), options(keep)});
  cases.push_back({"start list 3 wide", all, 12, &dipole, &clear, PointList(3, 1, true, 3),
                   Phases({0}), options(keep)});
  cases.push_back({"two points, one phase", all, 12, &dipole, &clear, Points({{3, 3}, {5, 5}}),
                   Phases({0}), options(keep)});
  cases.push_back({"border cost 0",
                   {Method::GlobalAll, Method::Local},
                   12,
                   &dipole,
                   &clear,
                   Points({{3, 3}}),
                   Phases({0}),
                   options([](Options& o) { o.borderCost = 0; })});
  cases.push_back({"no partners",
                   {Method::Local},
                   12,
                   &dipole,
                   &clear,
                   Points({{3, 3}}),
                   Phases({0}),
                   options([](Options& o) { o.partners = 0; })});
  cases.push_back({"no neighbours",
                   {Method::GlobalNeighbourhood},
                   12,
                   &dipole,
                   &clear,
                   Points({{3, 3}}),
                   Phases({0}),
                   options([](Options& o) { o.neighbours = 0; })});
  // x = w is one past the last column, so the second start point is outside the field.
  cases.push_back({"start outside", all, 10, &dipole, &clear, Points({{3, 3}, {w, 3}}),
                   Phases({0, 0}), options(keep)});
  cases.push_back({"start masked", all, 10, &dipole, &maskedStart, Points({{3, 3}}), Phases({0}),
                   options(keep)});
  cases.push_back(
      {"start invalid", all, 10, &withNaN, &clear, Points({{8, 8}}), Phases({0}), options(keep)});
  cases.push_back({"scan start outside",
                   {Method::Nearest},
                   10,
                   &dipole,
                   &clear,
                   Points({{3, 3}}),
                   Phases({0}),
                   options([](Options& o) { o.scanY = -1; })});
  // (17, 16) lies on the cut between the residues at (15, 16) and (19, 16).
  cases.push_back({"start on the cut", all, 11, &dipole, &clear, Points({{17, 16}}), Phases({0}),
                   options(keep)});
  // GlobalAll is left out here; with every border pixel kept it does not fail, as checked below.
  cases.push_back(
      {"residues without partners",
       {Method::Nearest, Method::GlobalNearest, Method::GlobalNeighbourhood, Method::Local},
       8,
       &lonely,
       &lonelyMask,
       Points({{0, 0}}),
       Phases({0}),
       options([](Options& o) { o.scanX = o.scanY = 0; })});
  cases.push_back({"bound of the sweeps overflows",
                   {Method::Local},
                   7,
                   &dipole,
                   &clear,
                   Points({{3, 3}}),
                   Phases({0}),
                   options([](Options& o) { o.borderCost = INT_MAX; })});

  // Collects every code produced, so the final comparison proves the table reaches exactly these
  // six codes.
  std::set<int> produced;
  for (const Case& c : cases) {
    for (Method m : c.methods) {
      headless::Reset();
      const Outcome r = Unwrap(m, *c.field, *c.mask, c.starts, c.phases, c.options);
      EXPECT_EQ(r.error, c.code) << c.what << ", " << Name(m);
      EXPECT_TRUE(r.phase.IsEmpty()) << c.what << ", " << Name(m);
      produced.insert(r.error);
    }
    // Checked once per case, after all its methods have run, since the message depends only on the
    // code.
    ExpectMessage(c.code);
  }
  EXPECT_EQ(produced, (std::set<int>{7, 8, 10, 11, 12, 15}));

  // The lonely residues are left uncut when every border pixel is kept:
  // a dummy takes them, as cutting is impossible.
  const Outcome uncut =
      Unwrap(Method::GlobalAll, lonely, lonelyMask, Points({{0, 0}}), Phases({0}), {});
  EXPECT_EQ(uncut.error, 0);
  EXPECT_TRUE(SetPixels(uncut.cuts, 3, 2).empty());

  // The texts the windows show.
  EXPECT_STREQ(BranchcutErrorText(14).CStr(), "Calculation Aborted - Provisional Result Rejected");
  EXPECT_STREQ(BranchcutErrorText(12).CStr(),
               "Shame on me - Unspecified Error in Unwrap (id = 12)");
  EXPECT_STREQ(BranchcutErrorText(15).CStr(),
               "Shame on me - Unspecified Error in Unwrap (id = 15)");
  EXPECT_STREQ(BranchcutErrorText(3).CStr(), "Memory Allocation error");
  // Code 0 has no text; showing it returns 0 and records no message.
  EXPECT_TRUE(BranchcutErrorText(0).IsNull());
  headless::Reset();
  EXPECT_EQ(ShowBranchcutError(nullptr, 0), 0);
  EXPECT_TRUE(headless::Messages().empty());
}

// A border cost factor whose costs leave the range of the assignment: two
// residues 30000 pixels apart, each the other's far border.
TEST_F(Branchcut, GlobalMatchingRefusesBorderCostsBeyondItsRange) {
  // The residues at x = 10 and x = 29980 are about 30000 pixels apart. With the factor INT_MAX
  // their costs leave the assignment's range (code 7), while the factor 2 stays within it.
  const int w = 30000, h = 4;
  const DoubleField wrapped = Dipole(w, h, 10.5, 1.5, w - 19.5, 1.5);
  Options o;
  o.borderCost = INT_MAX;
  const Outcome r =
      Unwrap(Method::GlobalNearest, wrapped, ClearMask(w, h), Points({{5000, 0}}), Phases({0}), o);
  EXPECT_EQ(r.error, 7);
  o.borderCost = 2;
  const Outcome fine =
      Unwrap(Method::GlobalNearest, wrapped, ClearMask(w, h), Points({{5000, 0}}), Phases({0}), o);
  EXPECT_EQ(fine.error, 0);
  ExpectMessage(7);
}

// Two pairs of opposite vortices, each pair 4 pixels apart and far from the
// frame: two residues of either sign.
DoubleField TwoDipoles(int w, int h) {
  return Wrapped(
      [=](int x, int y) {
        // Residues at (10, 10) and (14, 10), and at (25, 20) and (29, 20): each pair is 4 pixels
        // apart.
        return std::atan2(y - 10.5, x - 10.5) - std::atan2(y - 10.5, x - 14.5) +
               std::atan2(y - 20.5, x - 25.5) - std::atan2(y - 20.5, x - 29.5) + 0.3 * x;
      },
      w, h);
}

// Restores the machine's bound of the global matching when a test ends.
struct MatchingBoundGuard {
  // The bound stays set for the guard's lifetime; the destructor passes 0, which the tests rely on
  // to bring back the machine's bound.
  explicit MatchingBoundGuard(int bound) { SetMaxGlobalMatchingSize(bound); }
  ~MatchingBoundGuard() { SetMaxGlobalMatchingSize(0); }
};

// When the residues of the more frequent sign alone pass the bound of the
// global matching, no border reduction can bring the matrix within it: the
// method refuses at once, with the code and the line of any matrix beyond
// the bound, and begins no reduction (the neighbourhood asked for more
// candidates than the field holds would fail with code 8, the nearest
// border pixels would be counted in the protocol). With as many residues as
// the bound, the reduction runs and brings the matrix within it.
TEST_F(Branchcut, GlobalMatchingRefusesTooManyResiduesBeforeReducingTheBorder) {
  const int w = 40, h = 32;
  const DoubleField wrapped = TwoDipoles(w, h);
  // The line GlobalMatchingCuts writes for a matrix beyond the bound, here a bound of 1.
  const std::string beyond = "\n Cost Matrix Exceeds the Memory Bound of 1x1.";
  for (Method m : {Method::GlobalNeighbourhood, Method::GlobalNearest, Method::GlobalAll}) {
    // Declared inside the loop, so every method starts from a bound of 1 and the machine's bound
    // returns after each iteration.
    const MatchingBoundGuard bound(1);
    headless::Reset();
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
    Options o;
    // Far more candidates than the field holds; were the reduction started, the neighbourhood mode
    // would fail with code 8.
    o.neighbours = 1000000;
    o.progress = &frame;
    const Outcome r = Unwrap(m, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0}), o);
    EXPECT_EQ(r.error, 4) << Name(m);
    EXPECT_TRUE(r.phase.IsEmpty()) << Name(m);
    const std::string protocol = headless::ProtocolText();
    // 140 border pixels is the frame of 40 x 32: 2 * 40 + 2 * 32 - 4.
    EXPECT_NE(protocol.find("\n Found 2 +residues, 2 -residues, 140 borderpixels"),
              std::string::npos)
        << Name(m) << protocol;
    EXPECT_NE(protocol.find(beyond), std::string::npos) << Name(m) << protocol;
    EXPECT_EQ(protocol.find("reduced to"), std::string::npos) << Name(m) << protocol;
    // The window must be closed on this early error return as well.
    EXPECT_EQ(frame, nullptr) << Name(m);
  }

  // As many residues of a sign as the bound: the neighbourhood of each
  // residue (its partner, nearer than the frame) keeps no border pixel, and
  // the 2 x 2 matrix cuts the pairs.
  const MatchingBoundGuard bound(2);
  headless::Reset();
  Options o;
  // With one neighbour, each residue's nearest candidate is its partner 4 pixels away, so no
  // border pixel is kept. The two cuts of length 4 add up to 16 + 16.
  o.neighbours = 1;
  const Outcome r =
      Unwrap(Method::GlobalNeighbourhood, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0}), o);
  ASSERT_EQ(r.error, 0) << headless::ProtocolText();
  EXPECT_NE(headless::ProtocolText().find(", reduced to 0.\n Cost Matrix Size 2x2."),
            std::string::npos)
      << headless::ProtocolText();
  Positions expected = LinePixels(10, 10, 14, 10);
  for (auto p : LinePixels(25, 20, 29, 20)) expected.push_back(p);
  EXPECT_EQ(SetPixels(r.cuts, w, h), expected);
  EXPECT_EQ(r.sumSquares, 16 + 16);
}

TEST_F(Branchcut, LocalAbortRejectsTheProvisionalResult) {
  // A scaled random term is added to every pixel and the result wrapped, so that many residues
  // keep the sweeps reporting progress.
  const int w = 40, h = 32;
  // Many residues: several progress updates during the sweeps.
  int seed = -9;
  DoubleField wrapped = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      wrapped[y][x] = WrapPhase(wrapped[y][x] + 5.0 * (RandomUniformLong(&seed) - 0.5), 0.0);

  // An abortAt of 0 never aborts; 1 and 2 abort at that update.
  for (int abortAt : {0, 1, 2}) {
    headless::Reset();
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Branchcut Local Minimum Cost Matching", 0, 0, 0);
    headless::AbortAtUpdate(abortAt);
    Options o;
    o.progress = &frame;
    const Outcome r =
        Unwrap(Method::Local, wrapped, ClearMask(w, h), Points({{3, 3}}), Phases({0}), o);
    EXPECT_EQ(frame, nullptr) << abortAt;
    EXPECT_EQ(headless::OpenProgressWindows(), 0) << abortAt;
    const auto& calls = headless::ProgressCalls();
    ASSERT_GE(calls.size(), 2u);
    // calls[0] is the ShowProgress that opened the window; the first update comes at 8 percent
    // with an empty title.
    EXPECT_EQ(calls[1].mode, 1);
    EXPECT_EQ(calls[1].percent, 8);
    EXPECT_EQ(calls[1].title, "");
    if (abortAt == 0) {
      EXPECT_EQ(r.error, 0);
      EXPECT_GE(calls.size(), 4u);
      EXPECT_EQ(calls.back().mode, 2);
      EXPECT_EQ(calls.back().percent, 100);
      EXPECT_NE(headless::ProtocolText().find("Calculation Finished"), std::string::npos);
    } else {
      EXPECT_EQ(r.error, 14);
      EXPECT_TRUE(r.phase.IsEmpty());
      EXPECT_NE(headless::ProtocolText().find("Calculation Aborted"), std::string::npos);
      // The opening call plus abortAt updates, and nothing after the update that found the abort.
      EXPECT_EQ(static_cast<int>(calls.size()), 1 + abortAt);
    }
  }
  ExpectMessage(14);
}

TEST_F(Branchcut, GlobalAbortKeepsTheCutsAssignedSoFar) {
  // The same noisy field as the local abort test. Here an abort keeps the cuts placed so far
  // instead of rejecting the result.
  const int w = 40, h = 32;
  int seed = -9;
  DoubleField wrapped = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      wrapped[y][x] = WrapPhase(wrapped[y][x] + 5.0 * (RandomUniformLong(&seed) - 0.5), 0.0);
  std::size_t fullCuts = 0;
  // The run without an abort comes first, so fullCuts is set before the aborted run is compared
  // against it.
  for (int abortAt : {0, 1}) {
    headless::Reset();
    ProgressFrame* frame = nullptr;
    ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
    headless::AbortAtUpdate(abortAt);
    Options o;
    o.progress = &frame;
    const Outcome r = Unwrap(Method::GlobalNeighbourhood, wrapped, ClearMask(w, h),
                             Points({{3, 3}}), Phases({0}), o);
    EXPECT_EQ(r.error, 0) << abortAt;
    EXPECT_TRUE(r.phase.IsOk());
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
    const std::string& protocol = headless::ProtocolText();
    EXPECT_NE(protocol.find("\n Found "), std::string::npos);
    EXPECT_NE(protocol.find(", reduced to "), std::string::npos);
    EXPECT_NE(protocol.find(" Cost Matrix Size "), std::string::npos);
    const std::size_t cuts = SetPixels(r.cuts, w, h).size();
    if (abortAt == 0) {
      fullCuts = cuts;
      EXPECT_NE(protocol.find("Calculation Finished"), std::string::npos);
    } else {
      EXPECT_LT(cuts, fullCuts);
      EXPECT_NE(protocol.find("Calculation Aborted"), std::string::npos);
    }
  }
}

TEST_F(Branchcut, MatchingMethodsCloseTheProgressWindowOnEveryReturn) {
  // A mask only 3 rows high gives code 15; on that return and on success alike, the last progress
  // call must be the closing one at 100 percent.
  const int w = 40, h = 32;
  const DoubleField dipole = Dipole(w, h, 15.5, 16.5, 19.5, 16.5);
  for (Method m : {Method::GlobalNearest, Method::Local}) {
    for (bool fail : {false, true}) {
      headless::Reset();
      ProgressFrame* frame = nullptr;
      ShowProgress(&frame, "Branchcut", 0, 0, 0);
      Options o;
      o.progress = &frame;
      const Outcome r = Unwrap(m, dipole, fail ? ClearMask(w, 3) : ClearMask(w, h),
                               Points({{3, 3}}), Phases({0}), o);
      EXPECT_EQ(r.error, fail ? 15 : 0);
      EXPECT_EQ(frame, nullptr) << Name(m);
      EXPECT_EQ(headless::ProgressCalls().back().mode, 2);
      EXPECT_EQ(headless::ProgressCalls().back().percent, 100);
    }
  }
}

TEST_F(Branchcut, GlobalProtocolLines) {
  // A tilted plane has no residues, so only the 2 * 12 + 2 * 9 - 4 = 38 frame pixels are found.
  const int w = 12, h = 9;
  const DoubleField plane = Wrapped(TiltedPlane(), w, h);
  const int frame = 2 * w + 2 * h - 4;
  const struct {
    Method method;
    std::string text;
  } cases[] = {
      {Method::GlobalAll, "\n Found 0 +residues, 0 -residues, " + std::to_string(frame) +
                              " borderpixels.\n Cost Matrix Size " + std::to_string(frame) + "x" +
                              std::to_string(frame) + ".\n          "},
      {Method::GlobalNearest,
       "\n Found 0 +residues, 0 -residues, " + std::to_string(frame) +
           " borderpixels, reduced to 0.\n Cost Matrix Size 0x0.\n          "},
      {Method::GlobalNeighbourhood,
       "\n Found 0 +residues, 0 -residues, " + std::to_string(frame) +
           " borderpixels, reduced to 0.\n Cost Matrix Size 0x0.\n          "},
  };
  for (const auto& c : cases) {
    headless::Reset();
    const Outcome r = Unwrap(c.method, plane, ClearMask(w, h), Points({{1, 1}}), Phases({0}), {});
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(headless::ProtocolText().substr(0, c.text.size()), c.text) << Name(c.method);
  }
  headless::Reset();
  // The nearest-neighbour method writes the same count line but no matrix line.
  Unwrap(Method::Nearest, plane, ClearMask(w, h), Points({{1, 1}}), Phases({0}), {});
  const std::string found =
      "\n Found 0 +residues, 0 -residues, " + std::to_string(frame) + " borderpixels.";
  EXPECT_EQ(headless::ProtocolText().substr(0, found.size()), found);
}

// Every allocation of the methods fails in turn: each failure gives an
// allocation code and an empty result, and nothing leaks.
TEST_F(Branchcut, EveryAllocationFailureGivesAMemoryCode) {
  // The invalid pixel, the masked pixels, the two start points, the unwrapped cuts and the small
  // partner count take each method through more of its allocating paths.
  const int w = 24, h = 20;
  DoubleField wrapped = Dipole(w, h, 6.5, 8.5, 15.5, 11.5);
  wrapped[2][20] = InvalidValue;
  const ByteArray mask = MaskOf(w, h, {{10, 3}, {11, 3}});
  const std::set<int> memoryCodes = {1, 2, 3, 4, 5, 6, 9, 13};
  std::set<int> all;
  for (Method m : kAllMethods) {
    std::set<int> codes;
    Options o;
    o.unwrapCuts = true;
    o.scanX = 12;
    o.scanY = 10;
    o.partners = 3;
    Outcome r;
    const PointList starts = Points({{1, 1}, {22, 18}});
    const DoubleArray phases = Phases({0, 1});
    // ForEachFailure fails the first, second, ... allocation until a run makes too few allocations
    // to reach the armed one. That last run must succeed, which the check after the loop asserts.
    const long failures = allocfail::ForEachFailure(
        [&] { r = Unwrap(m, wrapped, mask, starts, phases, o); },
        [&](long n) {
          // A failed allocation that still ends with code 0 must have given a full result.
          if (r.error == 0) {
            EXPECT_TRUE(r.phase.IsOk()) << Name(m) << " at allocation " << n;
            return;
          }
          EXPECT_TRUE(memoryCodes.count(r.error)) << Name(m) << ": " << r.error;
          EXPECT_TRUE(r.phase.IsEmpty()) << Name(m);
          codes.insert(r.error);
        });
    EXPECT_GT(failures, 10) << Name(m);
    EXPECT_EQ(r.error, 0) << Name(m);
    // Codes 1, 9 and 13 must occur for every method; the other memory codes need only occur for
    // some method, and the union must be the whole set.
    EXPECT_TRUE(codes.count(1) && codes.count(9) && codes.count(13)) << Name(m);
    all.insert(codes.begin(), codes.end());
  }
  EXPECT_EQ(all, memoryCodes);
  for (int code : memoryCodes) ExpectMessage(code);
}

// --- The cut placements ---------------------------------------------------------------------

// A residue image from rows; 127 on the given frame when asked.
ResidueImage Image(int w, int h, const std::vector<std::pair<Positions, unsigned char>>& marks) {
  // Marks are applied in list order, so a later entry overwrites an earlier one on the same pixel.
  ResidueImage image(w, h, true);
  for (const auto& [pixels, value] : marks)
    for (auto [x, y] : pixels) image[y][x] = value;
  return image;
}

// The rectangle's outer ring, 2w + 2h - 4 pixels, in row order.
Positions Frame(int w, int h) {
  Positions p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) p.push_back({x, y});
  return p;
}

TEST(NearestNeighbourCuts, TheScanStartItselfIsExamined) {
  // The cut runs from (5, 3) up to (5, 0): 4 pixels, squared length 3^2 = 9.
  const int w = 11, h = 9;
  const ResidueImage image = Image(w, h, {{Frame(w, h), ResidueBorder}, {{{5, 3}}, 252}});
  int error = -1, cuts = -1;
  long long sum = -1;
  const ByteArray mask = NearestNeighbourCuts(image, 5, 3, &error, &sum, &cuts);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(cuts, 1);
  // Ring order around (5, 3): the middle of the top side comes first.
  EXPECT_EQ(SetPixels(mask, w, h), LinePixels(5, 0, 5, 3));
  EXPECT_EQ(sum, 9);
  // x = 11 equals the width, so the scan start is outside: empty result, code 10.
  EXPECT_EQ(NearestNeighbourCuts(image, 11, 3, &error, &sum, &cuts).IsEmpty(), true);
  EXPECT_EQ(error, 10);
}

TEST(NearestNeighbourCuts, PartnersInRingOrderAndBorderPixelsTakeMany) {
  const int w = 13, h = 13;
  // Around (6, 6): a negative residue on the middle of the right side of
  // ring 2 and one on its corner; the right side is met first, the corner
  // last. The frame serves the two positives near the left edge.
  const ResidueImage image = Image(w, h,
                                   {{Frame(w, h), ResidueBorder},
                                    {{{6, 6}, {1, 5}, {1, 7}}, ResiduePositive},
                                    {{{8, 6}, {8, 8}}, ResidueNegative}});
  int error = -1, cuts = -1;
  long long sum = -1;
  const ByteArray mask = NearestNeighbourCuts(image, 6, 6, &error, &sum, &cuts);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(cuts, 4);
  // Four cuts: (6, 6) to (8, 6) is 2^2. (8, 8) to the frame at (12, 8) is 4^2. (1, 5) and (1, 7)
  // are each 1 from the left frame.
  EXPECT_EQ(sum, 4 + 16 + 1 + 1);
  EXPECT_TRUE(MaskBit(mask, w, 7, 6));
  EXPECT_TRUE(MaskBit(mask, w, 0, 5));
  EXPECT_TRUE(MaskBit(mask, w, 0, 7));
  // (8, 8) finds no positive left; the middle of the right side of its
  // ring 4 is the frame.
  EXPECT_TRUE(MaskBit(mask, w, 12, 8));
}

TEST(MatchingCosts, AreSixtyFourBitWithADummyAboveEveryAssignment) {
  // A negative side of one border pixel and one dummy, a positive side of a
  // residue 1000 pixels away and that border pixel.
  CandidateTable table(6, 2, true, 0);
  // Columns 0 .. 2 hold the negative side and 3 .. 5 the positive side as y, x and a mark, with
  // 127 marking a border entry.
  const int rows[2][6] = {{1, 100, 127, 1, 1100, 0},
                          {kDummyCoordinate, kDummyCoordinate, 0, 1, 100, 127}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 6; ++j) table[i][j] = rows[i][j];
  int error = -1;
  const CostMatrix costs = MatchingCostMatrix(table, 2000, &error);
  ASSERT_EQ(error, 0);
  // The border pixel to the residue 1000 pixels away: 1000^2 * 2000 = 2e9. Between the border
  // pixel and itself the cost is 0.
  EXPECT_EQ(costs[0][0], 2000000000LL);
  EXPECT_EQ(costs[0][1], 0);
  // The dummy's cost 2 * 2e9 + 1 exceeds every real cost, so the residue is never left to the
  // dummy while the border pixel can take it.
  EXPECT_EQ(costs[1][0], 2 * 2000000000LL + 1);
  EXPECT_EQ(costs[1][1], 0);

  // The same through the global placement: the residue is cut to the
  // border pixel, not left to the dummy.
  const ResidueImage image =
      Image(1200, 3, {{{{100, 1}}, ResidueBorder}, {{{1100, 1}}, ResiduePositive}});
  long long sum = -1;
  const ByteArray cuts = GlobalMatchingCuts(image, 2, 2000, &sum, &error, nullptr);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(SetPixels(cuts, 1200, 3), LinePixels(100, 1, 1100, 1));
  // The sum of squares is the plain 1000^2; the border factor only weighs the costs.
  EXPECT_EQ(sum, 1000000);

  // Dummies are skipped before any distance: the largest factor is fine.
  table[0][2] = 0;
  EXPECT_TRUE(MatchingCostMatrix(table, INT_MAX, &error).IsOk());
  EXPECT_EQ(error, 0);
}

TEST(ApplyMatching, CutsOnlyBelowTheLimit) {
  // A diagonal pair: squared distance 2 is not below the first local limit.
  CandidateTable table(6, 1, true, 0);
  // Negative at (4, 4) and positive at (5, 5): squared distance 2.
  const int row[6] = {4, 4, 0, 5, 5, 0};
  for (int j = 0; j < 6; ++j) table[0][j] = row[j];
  ByteField assignment(1, 1, false);
  assignment[0][0] = 1;
  // A limit of 2 is not strictly above 2 and cuts nothing. A limit of 8 and the negative limit
  // both cut.
  for (long long limit : {2LL, 8LL, -1LL}) {
    ResidueImage image = Image(9, 9, {{{{4, 4}}, ResidueNegative}, {{{5, 5}}, ResiduePositive}});
    ByteArray cuts = ClearMask(9, 9);
    long long sum = 0;
    const int matched = ApplyMatching(table, assignment, image, limit, &sum, cuts);
    EXPECT_EQ(matched, limit == 2 ? 0 : 2) << limit;
    EXPECT_EQ(sum, limit == 2 ? 0 : 2) << limit;
    // A matched residue is cleared from the image, so later passes do not match it again.
    EXPECT_EQ(image[4][4], limit == 2 ? ResidueNegative : ResidueNone) << limit;
    EXPECT_EQ(SetPixels(cuts, 9, 9).size(), limit == 2 ? 0u : 2u) << limit;
  }
}

TEST(BorderReduction, KeepsTheNearestOrTheNeighbourhood) {
  // A positive residue at (3, 4) inside a 12 x 10 frame: the nearest frame pixel is (0, 4), 3
  // away.
  const int w = 12, h = 10;
  const ResidueImage start =
      Image(w, h, {{Frame(w, h), ResidueBorder}, {{{3, 4}}, ResiduePositive}});
  ResidueImage nearest = start.Copy();
  int kept = -1, error = -1;
  ASSERT_TRUE(ReduceBorderToNearest(nearest, &kept, &error));
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(error, 0);
  // The first frame pixel in ring order at distance 3: the top side's
  // middle (3, 1) is inside; (0, 4), the left side's middle, is the frame.
  EXPECT_EQ(nearest[4][3], ResiduePositive);
  EXPECT_EQ(nearest[4][0], ResidueBorder);
  int borderPixels = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) borderPixels += nearest[y][x] == ResidueBorder;
  EXPECT_EQ(borderPixels, 1);

  ResidueImage hood = start.Copy();
  // A neighbourhood of 3 keeps the three frame pixels nearest the residue, (0, 3), (0, 4) and (0,
  // 5).
  ASSERT_TRUE(ReduceBorderToNeighbourhood(hood, 3, &kept, &error));
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(hood[4][0], ResidueBorder);
  EXPECT_EQ(hood[3][0], ResidueBorder);
  EXPECT_EQ(hood[5][0], ResidueBorder);

  // No border pixel at all: code 8.
  ResidueImage none = Image(w, h, {{{{3, 4}}, ResiduePositive}});
  EXPECT_FALSE(ReduceBorderToNearest(none, &kept, &error));
  EXPECT_EQ(error, 8);
  EXPECT_FALSE(ReduceBorderToNeighbourhood(none, 1, &kept, &error));
  EXPECT_EQ(error, 8);
}

TEST(LocalCandidates, StopAtThePartnersAndRefuseShortRings) {
  const int w = 9, h = 9;
  const ResidueImage image = Image(
      w, h, {{{{4, 4}}, ResiduePositive}, {{{5, 4}, {2, 2}}, ResidueNegative}, {{{4, 3}}, 252}});
  int error = -1;
  const CandidateTable one = CollectLocalCandidates(4, 4, image, 1, &error);
  ASSERT_EQ(error, 0);
  // Ring 1 starts with (4, 3) (positive, own side), then (5, 4): enough.
  ASSERT_EQ(one.Height(), 2);
  EXPECT_EQ(one[0][0], 4);  // negative side: (5, 4) as (y, x)
  EXPECT_EQ(one[0][1], 5);
  EXPECT_EQ(one[1][0], kDummyCoordinate);
  EXPECT_EQ(one[0][3], 4);  // positive side: the residue itself, then (4, 3)
  EXPECT_EQ(one[0][4], 4);
  EXPECT_EQ(one[1][3], 3);
  const CandidateTable two = CollectLocalCandidates(4, 4, image, 2, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(two[1][0], 2);
  // Asking for 3 partners when the rings hold fewer gives code 8. At the corner (0, 0), with no
  // residue there, even 1 partner gives code 8.
  EXPECT_TRUE(CollectLocalCandidates(4, 4, image, 3, &error).IsEmpty());
  EXPECT_EQ(error, 8);
  EXPECT_TRUE(CollectLocalCandidates(0, 0, image, 1, &error).IsEmpty());
  EXPECT_EQ(error, 8);
}

TEST(StartPoints, AreCheckedAgainstFieldMaskAndValues) {
  // A constant field with one infinite value at (3, 2) and one masked pixel at (1, 1).
  DoubleField f(0.5, 6, 4);
  f[2][3] = NegativeInfinity;
  const ByteArray mask = MaskOf(6, 4, {{1, 1}});
  const struct {
    Positions points;
    int code;
  } cases[] = {{{{0, 0}, {5, 3}}, 0}, {{{6, 0}}, 10}, {{{0, -1}}, 10},
               {{{1, 1}}, 10},        {{{3, 2}}, 10}, {{{0, 0}, {1, 1}}, 10}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckUnwrapStartPoints(f, Points(c.points), mask), c.code) << c.points.size();
}

TEST(FloodFill, RefusesWhatDoesNotFit) {
  DoubleField f(0.5, 6, 4);
  ByteArray blocked = ClearMask(6, 4);
  ByteArray visited = ClearMask(6, 4);
  ByteArray shortMask = ClearMask(6, 2);
  // A start one column outside the field and a mask of another size are both refused.
  EXPECT_FALSE(FloodFillRegion(f, blocked, 6, 0, 0.0, 1e-12, visited));
  EXPECT_FALSE(FloodFillRegion(f, shortMask, 0, 0, 0.0, 1e-12, visited));
  // On a constant field every difference is zero, so the whole field takes the start value 2.0.
  EXPECT_TRUE(FloodFillRegion(f, blocked, 5, 3, 2.0, 1e-12, visited));
  EXPECT_EQ(f[0][0], 2.0);
  int error = -1;
  DoubleField other(0.5, 6, 3);
  // A wrapped field of another height gives code 15; FloodFillUnwrap gives the same for a mask of
  // another size.
  UnwrapCutPixels(f, other, blocked, blocked, 1e-12, &error);
  EXPECT_EQ(error, 15);
  EXPECT_TRUE(FloodFillUnwrap(f, Points({{0, 0}}), Phases({0}), shortMask, blocked, 1e-12, &error)
                  .IsEmpty());
  EXPECT_EQ(error, 15);
}

// Residues of alternating sign on every pixel: count of each sign.
ResidueImage Checkerboard(int side, int* each) {
  // Odd x + y is positive and even is negative, so an even side gives side^2 / 2 of each sign, for
  // example 2048 for 64.
  ResidueImage image(side, side, true);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      image[y][x] = (x + y) % 2 != 0 ? ResiduePositive : ResidueNegative;
  *each = side * side / 2;
  return image;
}

// Forming the costs of a large matching tests the progress window as well:
// an abort there ends the method at once with code 14, before any
// assignment could be used.
TEST(GlobalMatchingCuts, AnAbortWhileTheCostsAreFormedGivesCode14) {
  // 2048 residues of each sign make the cost matrix large enough for its forming to poll the
  // window. The first update aborts, so exactly one update is recorded and no sum is added.
  int n = 0;
  const ResidueImage image = Checkerboard(64, &n);
  ASSERT_EQ(n, 2048);
  headless::Reset();
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
  headless::AbortAtUpdate(1);
  int error = -1;
  long long sum = -1;
  const ByteArray cuts = GlobalMatchingCuts(image, n, 1, &sum, &error, &frame);
  EXPECT_EQ(error, 14);
  EXPECT_TRUE(cuts.IsEmpty());
  EXPECT_EQ(sum, 0);
  int updates = 0;
  for (const headless::ProgressRecord& p : headless::ProgressCalls()) updates += p.mode == 1;
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

// The matrix of n entries takes 9 n^2 bytes (costs and marks); more than
// half of the machine's memory is refused as short of memory, before any of
// it is formed.
TEST(GlobalMatchingCuts, AMatrixBeyondTheMemoryBoundIsRefusedAsShortOfMemory) {
  const struct {
    // Half the memory divided by 9 bytes per entry, square-rooted and floored. For example, 1 GiB
    // gives sqrt(2^29 / 9) = 7723.49, so 7723. For 64 GiB the root, about 61788, is capped at
    // 30000.
    unsigned long long memory;
    int bound;
  } cases[] = {
      {1ULL << 30, 7723},    // floor(sqrt(2^29 / 9))
      {8ULL << 30, 21845},   // floor(sqrt(2^32 / 9))
      {64ULL << 30, 30000},  // no larger than a field's side
      {0, 15446},            // unknown: as 4 GiB
  };
  for (const auto& c : cases) EXPECT_EQ(GlobalMatchingSizeBound(c.memory), c.bound) << c.memory;

  // This machine's bound, from its total memory as the kernel reports it.
  const std::string meminfo = testfiles::ReadText("/proc/meminfo");
  const std::size_t at = meminfo.find("MemTotal:");
  ASSERT_NE(at, std::string::npos);
  // MemTotal is given in KiB after the 9-character key; strtoull skips the spaces that follow it.
  const unsigned long long kib = std::strtoull(meminfo.c_str() + at + 9, nullptr, 10);
  ASSERT_GT(kib, 0u);
  const int bound = MaxGlobalMatchingSize();
  EXPECT_EQ(bound, GlobalMatchingSizeBound(kib * 1024));

  int each = 0;
  const ResidueImage image = Checkerboard(8, &each);
  headless::Reset();
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
  int error = -1;
  long long sum = -1;
  // Asking for one entry more than the bound is refused before any update: only the opening call
  // is recorded.
  EXPECT_TRUE(GlobalMatchingCuts(image, bound + 1, 1, &sum, &error, &frame).IsEmpty());
  EXPECT_EQ(error, 4);
  EXPECT_EQ(headless::ProgressCalls().size(), 1u);
  const std::string line = "\n Cost Matrix Exceeds the Memory Bound of " +
                           std::to_string(bound) + "x" + std::to_string(bound) + ".";
  EXPECT_NE(headless::ProtocolText().find(line), std::string::npos) << headless::ProtocolText();
  // Closes the window with mode 2 once the refusal has been checked.
  ShowProgress(&frame, "", 2, 100, 0);
  // The window says it as every allocation failure.
  ExpectMessage(4);
  EXPECT_EQ(headless::Messages()[0].text, "Memory Allocation error");
}

}  // namespace
