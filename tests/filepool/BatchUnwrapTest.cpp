// The unwrapping batch over pools of wrapped phase ramps, whose unwrapped
// phase is known: the DCT with its power-of-two test and zero-phase point,
// the spiral scan with its mask, start points and phases, and the three
// branch-cut methods with their dialogs and the protocol lines of their
// error codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandTable.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/BranchcutDialogs.h"
#include "forms/FormScript.h"
#include "forms/MultiplePointDialog.h"
#include "forms/OpenMaskDialog.h"
#include "forms/TwoValuesDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using formscript::kCancel;
using formscript::kOk;

constexpr FileTypeCode kBinaryMod2Pi = 0x1049;

// The unwrapped phase of every test field, and its wrapped samples.
double Phase(int x, int y, double c) { return 0.9 * x - 0.6 * y + c; }

DoubleField WrappedRamp(int w, int h, double c) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = std::remainder(Phase(x, y, c), kTwoPi);
  // Marks the field as wrapped phase, the kind the unwrap operations are given; results are
  // expected back as Kind2DPhase.
  f.SetKind(Kind2DPhaseMod2Pi);
  return f;
}

// --- Answers of the dialogs -----------------------------------------------------------------

void NoMask(Form& f) {
  // Choice 1 of the use selector is the no-mask answer; MaskFrom picks choice 0 and then types a
  // file.
  f.Select(OpenMaskUse, 1);
  f.Press(kOk);
}

// The path is captured by value, so the returned action stays usable after the caller's string is
// gone.
formscript::Action MaskFrom(const std::string& file) {
  return [file](Form& f) {
    f.Select(OpenMaskUse, 0);
    f.Type(OpenMaskFile, file);
    f.Press(kOk);
  };
}

// Saves each result as a new file; the tests then expect names such as "aPhase.pha" for "a.m2p".
void NewFiles(Form& f) {
  f.Select(SavingModeBox, SaveAsNewFile);
  f.Select(SavingNameBox, StarAfterName);
  f.Press(kOk);
}

// Returns a reference into the grid's row-major cell list, so assigning through it edits the
// dialog state. Example: row 2, column 1 of a three-column grid is cell 7.
std::string& Cell(Form& f, int row, int column) {
  const int columns = f.ItemOf(MultiplePointGrid).columns;
  return f.State(MultiplePointGrid).cells[static_cast<std::size_t>(row * columns + column)];
}

// The coordinates dialog answered with the points.
formscript::Action Points(const std::vector<std::pair<int, int>>& points) {
  return [points](Form& f) {
    // The coordinates grid has two columns, x then y, one row per start point.
    EXPECT_EQ(f.ItemOf(MultiplePointGrid).columns, 2);
    // Clears the grid first, so only the rows written below hold points.
    f.Press(MultiplePointClear);
    for (std::size_t i = 0; i < points.size(); ++i) {
      Cell(f, static_cast<int>(i), 0) = std::to_string(points[i].first);
      Cell(f, static_cast<int>(i), 1) = std::to_string(points[i].second);
    }
    f.Press(kOk);
  };
}

// The phases dialog: it starts with zeros; answered with the phases.
formscript::Action Phases(const std::vector<double>& phases) {
  return [phases](Form& f) {
    // The phases grid has a third column for the phase of the point given in the first two.
    EXPECT_EQ(f.ItemOf(MultiplePointGrid).columns, 3);
    for (std::size_t i = 0; i < phases.size(); ++i) {
      EXPECT_EQ(std::stod(Cell(f, static_cast<int>(i), 2)), 0.0);
      char text[40];
      // "%.17g" prints enough digits for std::stod to read back the same double, so the dialog
      // gets exactly the phase the test computed.
      std::snprintf(text, sizeof text, "%.17g", phases[i]);
      Cell(f, static_cast<int>(i), 2) = text;
    }
    f.Press(kOk);
  };
}

class BatchUnwrapTest : public testing::Test {
 protected:
  // The dialog records and the phase jump value are shared state that outlives a test. Resetting
  // them here keeps one test's answers from pre-filling the next test's dialogs.
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    OMD = OpenMaskRecord();
    MultiplePointEntries = MultiplePointRecord();
    BCN = BranchcutNearestRecord();
    BCG = BranchcutGlobalRecord();
    BCL = BranchcutLocalRecord();
    // Pi written out to double precision.
    PhaseJumpValue = 3.141592653589793;
  }

  // Writes a wrapped ramp with offset c into the temporary directory, tagged with kBinaryMod2Pi.
  void Write(const std::string& name, int w, int h, double c) {
    WriteData(dir.File(name), WrappedRamp(w, h, c), kBinaryMod2Pi);
  }

  std::string MaskFile(const std::string& name, const ByteArray& mask) {
    return pooltest::WriteMask(dir.File(name), mask);
  }

  // Builds the pool file "pool.fpl" in the temporary directory, listing the given names relative
  // to it.
  FakePool Pool(const std::vector<std::string>& files) {
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // The operation found for the id is dereferenced without a check; the row test asserts that each
  // unwrap id has one.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // Expects the file to hold phase(x, y, 0) - phase(x0, y0, 0) + z where
  // `valid` says a value is expected, and an invalid value elsewhere.
  template <class Valid>
  void ExpectRamp(const std::string& file, int w, int h, int x0, int y0, double z, Valid valid) {
    // Failures then name the result file they were found in.
    SCOPED_TRACE(file);
    const DoubleField phase = ReadField(dir.File(file));
    ASSERT_EQ(phase.Width(), w);
    ASSERT_EQ(phase.Height(), h);
    // The result carries the unwrapped kind, not the wrapped kind of its source.
    EXPECT_EQ(phase.Kind(), Kind2DPhase);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!valid(x, y)) {
          EXPECT_FALSE(IsValidValue(phase[y][x])) << x << "," << y;
          continue;
        }
        // The true phase, shifted so that (x0, y0) holds z. Example: with x0 = 5, y0 = 3 and z =
        // 0, pixel (6, 3) must hold 0.9.
        EXPECT_NEAR(phase[y][x], Phase(x, y, 0) - Phase(x0, y0, 0) + z, 1e-6) << x << "," << y;
      }
  }

  testfiles::TempDir dir;
};

TEST_F(BatchUnwrapTest, RowsCarryTheirTextsKindsAndOffers) {
  // The three branch-cut ids share title, run title and stem; every unwrap id shares token, offer,
  // forced type and needed bits.
  const struct {
    int id;
    const char *title, *runTitle, *stem;
  } rows[] = {
      {kCmdPhaseUnwrapWithDct, "Phase Unwrap With DCT", "Unwrap with DCT", "Unwrapped-M2P-DCT"},
      {kCmdPhaseOneStepUnwrappingBySpiralScan, "Phase Unwrap With Spiral Scan",
       "Unwrap with Scanning Method", "One-Step Spiral Scan Unwrap"},
      {kCmdBranchCutNearestNeighbourBranchcuts, "Phase Unwrap With Branchcut",
       "Branchcut Unwrapping", "Unwrapped-Branchcut"},
      {kCmdBranchCutMinimumCostMatchingBranchcuts, "Phase Unwrap With Branchcut",
       "Branchcut Unwrapping", "Unwrapped-Branchcut"},
      {kCmdBranchCutLocalMinimumCostMatchingBranchcuts, "Phase Unwrap With Branchcut",
       "Branchcut Unwrapping", "Unwrapped-Branchcut"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    const BatchOperation* op = FindBatchOperation(r.id);
    // ASSERT ends this row before a null operation would be dereferenced.
    ASSERT_NE(op, nullptr);
    EXPECT_STREQ(op->errorTitle, r.title);
    EXPECT_STREQ(op->RunTitle(), r.runTitle);
    EXPECT_STREQ(op->stem, r.stem);
    EXPECT_STREQ(op->token, "Phase");
    EXPECT_EQ(op->offer, 0x16u);
    EXPECT_EQ(op->forcedType, 0x848u);
    EXPECT_EQ(op->needed, 0x1000u);
    EXPECT_EQ(PoolFamilyOf(r.id), PoolFamily::Phase);
    // Tagged 2D data and wrapped phase pass; phase, raw files and images not.
    for (FileTypeCode passes : {0x49u, 0x4Au, 0x1049u, 0x104Au})
      EXPECT_EQ(op->refused & passes, 0u);
    // Each code listed must share at least one bit with the refusal mask; it is printed in hex on
    // failure.
    for (FileTypeCode refused : {0x849u, 0x2001048u, 0x4001048u, 0x11u, 0x8089u, 0x8101u})
      EXPECT_NE(op->refused & refused, 0u) << std::hex << refused;
  }
}

// a.m2p passes, but p.pha is already unwrapped phase, so the mixed pool is refused at index 1. A
// pool holding only general 2D data has no file the spiral scan can take.
TEST_F(BatchUnwrapTest, KindTestsNameTheFirstPhaseFileOrAskForWrappedPhase) {
  Write("a.m2p", 8, 8, 0.0);
  DoubleField phase = fieldtest::TiltedPlane(4, 4);
  phase.SetKind(Kind2DPhase);
  WriteData(dir.File("p.pha"), phase, 0x849);
  WriteData(dir.File("g.bin"), fieldtest::TiltedPlane(4, 4), 0x49);
  Script script;  // no dialog may open
  FakePool mixed = Pool({"a.m2p", "p.pha"});
  Run(mixed, kCmdBranchCutNearestNeighbourBranchcuts);
  FakePool general = Pool({"g.bin"});
  Run(general, kCmdPhaseOneStepUnwrappingBySpiralScan);
  const auto& shown = headless::Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Filepool Error: Phase Unwrap With Branchcut");
  EXPECT_EQ(shown[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"p.pha\".\n");
  // The refused entry, p.pha at index 1, is left selected.
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
  EXPECT_EQ(shown[1].title, "Filepool Error: Phase Unwrap With Spiral Scan");
  EXPECT_EQ(shown[1].text,
            "No Files in Filepool on which  \"Phase Unwrap With Spiral Scan\"  Can be Applied.");
}

// --- DCT --------------------------------------------------------------------------------------

TEST_F(BatchUnwrapTest, DctUnwrapsEveryFileWithZeroPhaseAtThePointOfTheSmallest) {
  // 16 x 16 then 32 x 32: the running minimum stays 16. A value beyond pi
  // (its wrapped value plus 2 pi: the same wrapped differences) is no
  // wrapped phase and becomes invalid. General 2D data cannot be unwrapped.
  Write("a.m2p", 16, 16, 0.3);
  // A pixel not above its four neighbours: its wrapped differences to them
  // stay within one turn when it is raised by 2 pi.
  DoubleField big = WrappedRamp(32, 32, -1.0);
  // Only interior pixels are searched, so x ± 1 and y ± 1 stay inside the field; the bx < 0
  // conditions stop both loops at the first match.
  int bx = -1, by = -1;
  for (int y = 1; y < 31 && bx < 0; ++y)
    for (int x = 1; x < 31 && bx < 0; ++x)
      if (big[y][x] <= std::min(std::min(big[y][x - 1], big[y][x + 1]),
                                std::min(big[y - 1][x], big[y + 1][x]))) {
        bx = x;
        by = y;
      }
  // Without a match, bx and by would stay -1 and index outside the field.
  ASSERT_GE(bx, 0);
  big[by][bx] += kTwoPi;
  WriteData(dir.File("b.m2p"), big, kBinaryMod2Pi);
  WriteData(dir.File("g.bin"), fieldtest::TiltedPlane(16, 16), 0x49);
  FakePool pool = Pool({"a.m2p", "b.m2p", "g.bin"});
  // Read before the run, because the result pool name is built from the counter's value at the
  // time of the run.
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles).Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Point Coordinates for Zero Phase");
    EXPECT_EQ(f.ItemOf(TwoValuesFirst).label, "x-Coordinate");
    EXPECT_EQ(f.ItemOf(TwoValuesSecond).label, "y-Coordinate");
    EXPECT_EQ(f.State(TwoValuesFirst).text, "8");
    EXPECT_EQ(f.State(TwoValuesSecond).text, "8");
    // The point must lie in the smallest field.
    f.Type(TwoValuesFirst, "16");
    // x = 16 is outside the 16-wide smallest field (0 to 15), so OK must leave the dialog open.
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    // "5.7" is accepted and taken as x = 5, as the ExpectRamp calls below with x0 = 5 show.
    f.Type(TwoValuesFirst, "5.7");
    f.Type(TwoValuesSecond, "3");
    f.Press(kOk);
  });
  Run(pool, kCmdPhaseUnwrapWithDct);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The result pool name is the stem, then the counter, then ".fpl".
  EXPECT_EQ(pool.resultNames[0], dir.File("Unwrapped-M2P-DCT" + std::to_string(counter) + ".fpl"));
  const PoolEntries& results = pool.resultPools[0];
  // g.bin gives no result, only its protocol line.
  ASSERT_EQ(Names(results), (std::vector<std::string>{"aPhase.pha", "bPhase.pha"}));
  EXPECT_EQ(results[1].type, 0x849u);
  EXPECT_EQ(results[1].size1, 32);
  auto all = [](int, int) { return true; };
  ExpectRamp("aPhase.pha", 16, 16, 5, 3, 0.0, all);
  // Only the raised pixel is expected to be invalid; every other pixel still unwraps.
  ExpectRamp("bPhase.pha", 32, 32, 5, 3, 0.0, [&](int x, int y) { return x != bx || y != by; });
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nUnwrap with DCT: Working on File \"" + dir.File("g.bin") +
                          "\"\n  Invalid 2D-Data \"" + dir.File("g.bin") + "\""),
            std::string::npos)
      << protocol;
}

// The smallest size runs over the entries in order. a gives 16 x 16, then b brings the width down
// to 12, which is no power of two, so b at index 1 is refused even though c's 8 x 8 would pass.
TEST_F(BatchUnwrapTest, DctRefusesTheFirstEntryWhereTheSmallestSizeIsNoPowerOfTwo) {
  Write("a.m2p", 16, 16, 0.0);
  Write("b.m2p", 12, 16, 0.0);
  Write("c.m2p", 8, 8, 0.0);
  FakePool pool = Pool({"a.m2p", "b.m2p", "c.m2p"});
  Script script;
  Run(pool, kCmdPhaseUnwrapWithDct);
  pooltest::ExpectRefusal(pool, "Filepool Error: Phase Unwrap With DCT",
                          "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st "
                          "Invalid File is  \"b.m2p\".\n\nWidth/Height not a Power of 2.",
                          1);
}

// --- Spiral scan ------------------------------------------------------------------------------

TEST_F(BatchUnwrapTest, SpiralScanGivesEachStartPointItsPhaseWithinTheCommonMask) {
  // The pool order is a, c, b, so c is processed between the two files that succeed.
  Write("a.m2p", 16, 12, 0.5);
  Write("b.m2p", 16, 12, -2.5);
  // The second start point lies on an invalid pixel of c: that file only
  // is left out, with its own line.
  DoubleField c = WrappedRamp(16, 12, 1.0);
  // Row 6, column 10 is the point (10, 6), the second start point.
  c[6][10] = InvalidValue;
  WriteData(dir.File("c.m2p"), c, kBinaryMod2Pi);
  // The mask marks pixels (3, 9) and (12, 2), which the inside test below excludes.
  const std::string mask = MaskFile("common.msk", fieldtest::MaskOf(16, 12, {{3, 9}, {12, 2}}));
  FakePool pool = Pool({"a.m2p", "c.m2p", "b.m2p"});
  // Phases consistent with the ramp: all give phase(x, y) - phase(4, 4) + 1.
  const std::vector<std::pair<int, int>> points = {{4, 4}, {10, 6}, {12, 8}};
  std::vector<double> phases;
  // Example: for (10, 6), 5.4 - 1.2 + 1 = 5.2.
  for (const auto& [x, y] : points) phases.push_back(Phase(x, y, 0) - Phase(4, 4, 0) + 1.0);
  Script script;
  // The dialogs come in this order: mask, saving, points, phases.
  script
      .Then([&](Form& f) {
        EXPECT_EQ(f.Title(), "Common Mask for Unwrapping");
        MaskFrom(mask)(f);
      })
      .Then(NewFiles)
      .Then(Points(points))
      .Then(Phases(phases));
  Run(pool, kCmdPhaseOneStepUnwrappingBySpiralScan);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // c is absent from the results, and b still follows it.
  ASSERT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"aPhase.pha", "bPhase.pha"}));
  // The spiral decides no order on the outermost ring; masked pixels get none.
  auto inside = [](int x, int y) {
    // The outer ring and the two masked pixels are left out of the check.
    return x > 0 && y > 0 && x < 15 && y < 11 && !(x == 3 && y == 9) && !(x == 12 && y == 2);
  };
  ExpectRamp("aPhase.pha", 16, 12, 4, 4, 1.0, inside);
  ExpectRamp("bPhase.pha", 16, 12, 4, 4, 1.0, inside);
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nUnwrap with Scanning Method: Working on File \"" + dir.File("c.m2p") +
                          "\"\n  ERROR: Invalid Phase z at Startpoint 2 - File not Created"
                          "\nUnwrap with Scanning Method: Working on File"),
            std::string::npos)
      << protocol;
  // c is reported only by its start-point line, not as invalid data.
  EXPECT_EQ(protocol.find("Invalid 2D-Data"), std::string::npos);
}

TEST_F(BatchUnwrapTest, WithoutAMaskEveryStartPointMustLieInEveryFile) {
  Write("a.m2p", 16, 8, 0.0);
  Write("b.m2p", 8, 8, 0.0);
  FakePool pool = Pool({"a.m2p", "b.m2p"});
  {  // x = 8 is outside the second file.
    Script script;
    // The run stops after the points dialog, so no phases dialog is answered.
    script.Then(NoMask).Then(NewFiles).Then(Points({{8, 3}}));
    Run(pool, kCmdPhaseOneStepUnwrappingBySpiralScan);
  }
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Error in One-Step Unwrap");
  EXPECT_EQ(headless::Messages()[0].text, "Startpoint(s) out of Range");
  // A point outside a file stops the whole command before any file is processed.
  EXPECT_TRUE(pool.resultPools.empty());

  // Clears the first run's message so the second run is checked on its own.
  headless::Reset();
  Script script;
  script.Then(NoMask).Then(NewFiles).Then(Points({{6, 3}})).Then(Phases({0.25}));
  Run(pool, kCmdPhaseOneStepUnwrappingBySpiralScan);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // Builds a test that leaves out the outer ring of a w x h field.
  auto ring = [](int w, int h) {
    return [w, h](int x, int y) { return x > 0 && y > 0 && x < w - 1 && y < h - 1; };
  };
  ExpectRamp("aPhase.pha", 16, 8, 6, 3, 0.25, ring(16, 8));
  ExpectRamp("bPhase.pha", 8, 8, 6, 3, 0.25, ring(8, 8));
}

TEST_F(BatchUnwrapTest, AMaskMustFitTheFirstFileAndThenEveryFileMustHaveItsSize) {
  Write("a.m2p", 16, 8, 0.0);
  Write("b.m2p", 16, 8, 0.0);
  Write("c.m2p", 8, 8, 0.0);
  const std::string small = MaskFile("small.msk", fieldtest::ClearMask(8, 8));
  const std::string fitting = MaskFile("fit.msk", fieldtest::ClearMask(16, 8));
  FakePool pool = Pool({"a.m2p", "b.m2p", "c.m2p"});
  {
    Script script;
    // Only the mask dialog is answered: an 8 x 8 mask against the 16 x 8 first file is rejected
    // there. That message carries the one-step title even for a branch-cut id.
    script.Then(MaskFrom(small));
    Run(pool, kCmdBranchCutLocalMinimumCostMatchingBranchcuts);
  }
  {
    Script script;
    script.Then(MaskFrom(fitting));
    // This mask fits a, so c (8 x 8) is then refused for its size, at index 2.
    Run(pool, kCmdPhaseOneStepUnwrappingBySpiralScan);
  }
  const auto& shown = headless::Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Error in One-Step Unwrap");
  EXPECT_EQ(shown[0].text, "Mask Size does not Fit the Fields in File Pool");
  EXPECT_EQ(shown[1].title, "Filepool Error: ");
  EXPECT_EQ(shown[1].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"c.m2p\".\nSize Does not Match to Other Files in Pool");
  EXPECT_EQ(pool.selected, std::vector<int>{2});
  EXPECT_TRUE(pool.resultPools.empty());
}

// --- Branch cuts ------------------------------------------------------------------------------

TEST_F(BatchUnwrapTest, NearestNeighbourTakesTheLastPointAsScanStartAndDropsItsPhase) {
  Write("a.m2p", 12, 10, 0.2);
  Write("b.m2p", 12, 10, 2.9);
  FakePool pool = Pool({"a.m2p", "b.m2p"});
  // The third phase is far off the ramp: as a start point it would shift
  // the phase around it.
  const std::vector<std::pair<int, int>> points = {{3, 3}, {8, 6}, {6, 5}};
  // The second phase is consistent with the ramp: 2.7 - 0.9 = 1.8 gives (8, 6) relative to (3, 3).
  // The third, 50, is not.
  const std::vector<double> phases = {0.0, Phase(8, 6, 0) - Phase(3, 3, 0), 50.0};
  Script script;
  script
      .Then([](Form& f) {
        EXPECT_EQ(f.Title(), "Border Mask for Branchcut Unwrapping");
        NoMask(f);
      })
      .Then(NewFiles)
      .Then(Points(points))
      .Then(Phases(phases))
      .Then([](Form& f) {
        // Extra windows cannot be opened in a batch.
        EXPECT_FALSE(f.State(BranchcutShowResidues).enabled);
        EXPECT_FALSE(f.State(BranchcutCreateMask).enabled);
        EXPECT_TRUE(f.State(BranchcutLastPoint).enabled);
        // The last point, (6, 5), becomes the scan start without its phase of 50. The results hold
        // zero at (3, 3).
        f.SetCheck(BranchcutLastPoint, true);
        f.Press(kOk);
      });
  Run(pool, kCmdBranchCutNearestNeighbourBranchcuts);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  ASSERT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"aPhase.pha", "bPhase.pha"}));
  auto all = [](int, int) { return true; };
  ExpectRamp("aPhase.pha", 12, 10, 3, 3, 0.0, all);
  ExpectRamp("bPhase.pha", 12, 10, 3, 3, 0.0, all);
  EXPECT_NE(headless::ProtocolText().find("\nBranchcut Unwrapping: Working on File \"" +
                                          dir.File("b.m2p") + "\""),
            std::string::npos);
}

TEST_F(BatchUnwrapTest, MatchingMethodsUnwrapAndAnErrorCodeGivesItsLineAndNoFile) {
  Write("a.m2p", 12, 10, -0.4);
  FakePool pool = Pool({"a.m2p"});
  {
    Script script;
    // The minimum-cost method opens its own dialog after the phases dialog, and OK accepts it.
    script.Then(NoMask).Then(NewFiles).Then(Points({{5, 5}})).Then(Phases({1.0})).Then([](Form& f) {
      EXPECT_EQ(f.Title(), "Branchcut: Minimum Cost Matching");
      f.Press(kOk);
    });
    Run(pool, kCmdBranchCutMinimumCostMatchingBranchcuts);
  }
  ASSERT_EQ(pool.resultPools.size(), 1u);
  ExpectRamp("aPhase.pha", 12, 10, 5, 5, 1.0, [](int, int) { return true; });

  // A start point on a pixel of the border mask: error 10.
  headless::Reset();
  const int counter = ResultPoolCounter;
  // Masks (5, 5), the start point used below.
  const std::string mask = MaskFile("border.msk", fieldtest::MaskOf(12, 10, {{5, 5}}));
  Script script;
  script.Then(MaskFrom(mask)).Then(NewFiles).Then(Points({{5, 5}})).Then(Phases({1.0})).Then(
      [](Form& f) { f.Press(kOk); });
  Run(pool, kCmdBranchCutLocalMinimumCostMatchingBranchcuts);
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nBranchcut Unwrapping: Working on File \"" + dir.File("a.m2p") +
                          "\"\nStartpoint(s) Error: Invalid or Masked"),
            std::string::npos)
      << protocol;
  EXPECT_EQ(protocol.find("Invalid 2D-Data"), std::string::npos);
  // An unchanged counter shows that no result pool was created for the failed file.
  EXPECT_EQ(ResultPoolCounter, counter);
}

// The run lends its progress window to the matching methods: an abort
// stops them at their next report, and neither the file nor an error line
// is written; the next file is not started.
TEST_F(BatchUnwrapTest, AnAbortInsideAMatchingMethodWritesNothing) {
  // A ramp with noise: residues all over.
  for (const char* name : {"a.m2p", "b.m2p"}) {
    DoubleField noisy = WrappedRamp(40, 32, 0.0);
    // The fixed seed makes the noise the same on every run.
    unsigned state = 12345;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        // The linear congruential step; (state >> 16) / 65536 lies in [0, 1). The noise added is
        // therefore in [-2.5, 2.5), enough to break the ramp's below-pi steps and leave residues.
        state = state * 1103515245u + 12345u;
        noisy[y][x] = std::remainder(noisy[y][x] + 5.0 * ((state >> 16) / 65536.0 - 0.5), kTwoPi);
      }
    WriteData(dir.File(name), noisy, kBinaryMod2Pi);
  }
  for (int id : {kCmdBranchCutMinimumCostMatchingBranchcuts,
                 kCmdBranchCutLocalMinimumCostMatchingBranchcuts}) {
    SCOPED_TRACE(id);
    headless::Reset();
    FakePool pool = Pool({"a.m2p", "b.m2p"});
    const int counter = ResultPoolCounter;
    {
      Script script;
      script.Then(NoMask).Then(NewFiles).Then(Points({{3, 3}})).Then(Phases({0.0})).Then(
          [](Form& f) { f.Press(kOk); });
      // Two updates of the run for the first file, then the method's first.
      headless::AbortAtUpdate(2 + 1);
      Run(pool, id);
    }
    pooltest::ExpectAbortedWithinTheFirstOfTwo(pool, dir, "b.m2p", {"a.m2p", "b.m2p"}, counter);
    // Nothing after the update that found the abort but the run's close.
    const auto& calls = headless::ProgressCalls();
    ASSERT_GE(calls.size(), 2u);
    // The second-to-last progress call must have an empty title and mode 1.
    EXPECT_EQ(calls[calls.size() - 2].title, "");
    EXPECT_EQ(calls[calls.size() - 2].mode, 1);
  }
}

TEST_F(BatchUnwrapTest, CancelInAnyDialogEndsTheCommandWithoutARun) {
  Write("a.m2p", 8, 8, 0.0);
  FakePool pool = Pool({"a.m2p"});
  // Each script answers one more dialog before it cancels, covering mask, saving, points, phases
  // and the method dialog in turn.
  const std::vector<std::vector<formscript::Action>> scripts = {
      {[](Form& f) { f.Press(kCancel); }},
      {NoMask, [](Form& f) { f.Press(kCancel); }},
      {NoMask, NewFiles, [](Form& f) { f.Press(kCancel); }},
      {NoMask, NewFiles, Points({{3, 3}}), [](Form& f) { f.Press(kCancel); }},
      {NoMask, NewFiles, Points({{3, 3}}), Phases({0.0}), [](Form& f) { f.Press(kCancel); }},
  };
  for (const auto& actions : scripts) {
    Script script;
    // Actions are queued in the order the dialogs open.
    for (const auto& action : actions) script.Then(action);
    Run(pool, kCmdBranchCutNearestNeighbourBranchcuts);
  }
  EXPECT_TRUE(pool.resultPools.empty());
  // No progress call shows that a cancel ends the command before any run starts.
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_TRUE(headless::Messages().empty());
}

}  // namespace
