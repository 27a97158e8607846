// The batch operations on 2D data: each run over a small pool of files
// written by our writers, every result read back and compared with values
// worked out by hand (or by numpy), the questions asked once per run, the
// result pool's name and entries, refusals, cancels and an abort.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/Data2DDialogs.h"
#include "forms/FormScript.h"
#include "forms/PointDialogs.h"
#include "filepool/Batch2DFixtures.h"
#include "filepool/BatchOperations.h"

namespace {

using batch2dtest::ExpectNear;
using batch2dtest::kInf;
using batch2dtest::kNaN;
using batch2dtest::NewFiles;
using dialogkit::Form;
using fieldtest::Grid;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using pooltest::WriteData;
// Adds nothing to batch2dtest::Fixture; every test here relies on its Pool, Run, Result, dir and
// ResultPoolCounter.
class Batch2DOperationsTest : public batch2dtest::Fixture {};

// --- Constants ---------------------------------------------------------------------------------

TEST_F(Batch2DOperationsTest, AddConstantTakesEachFilesOwnMinimumAndRemembersTheText) {
  // MIN is taken per file from its valid values only: a.bin has minimum 2, so 2, 5, 7 become 4, 7,
  // 9; b.bin skips the NaN, has minimum -1, and gives -2, -1 and NaN.
  FakePool pool = Pool({{"a.bin", {{2, 5, 7}}},
                        {"b.bin", {{-1, 0, kNaN}}}});
  // Read before the run, since the result pool's name carries the counter's value at the time the
  // pool is made.
  const int counter = ResultPoolCounter;
  // The script answers the dialogs in the order queued: first the new-files dialog with the token
  // that the result names carry (a.bin becomes aAdd.bin), then the constant question.
  Script script;
  script.Then(NewFiles("Add")).Answer("MIN");
  Run(pool, kCmdData2DAddConstant);
  // One question for two files: the constant is asked once per run, not once per file.
  ASSERT_EQ(script.Questions().size(), 1u);
  EXPECT_EQ(script.Questions()[0].title, "Filepool Input: Add Constant");
  EXPECT_EQ(script.Questions()[0].prompt, "Please Enter Constant to Add to all Files");
  // Before any entry has been made, the add constant's text starts at "0".
  EXPECT_EQ(script.Questions()[0].start, "0");
  EXPECT_FALSE(script.Questions()[0].okOnly);
  EXPECT_EQ(Result("aAdd.bin"), (Grid{{4, 7, 9}}));
  ExpectNear(Result("bAdd.bin"), Grid{{-2, -1, kNaN}});
  ASSERT_EQ(pool.resultNames.size(), 1u);
  // The result pool is named from its stem and the counter and lies in the fixture's directory.
  EXPECT_EQ(pool.resultNames[0], dir.File("2D-Add-Constant" + std::to_string(counter) + ".fpl"));
  // The entries keep the order of the input pool.
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"aAdd.bin", "bAdd.bin"}));

  // The next run offers the text entered; the invalid constant is refused
  // by the operation: no file, no pool (the refusals below).
  script.Then(NewFiles("Add")).Answer("NAN");
  // NaN is no valid value, so this run is refused for every file, and it makes no pool.
  Run(pool, kCmdData2DAddConstant);
  // The text offered is the one entered last for this operation, even though that run used it per
  // file as the minimum.
  EXPECT_EQ(script.Questions()[1].start, "MIN");
  // Still one pool: the refused run added none.
  EXPECT_EQ(pool.resultNames.size(), 1u);

  // Multiply keeps its own text, "1" until its first entry.
  script.Then(NewFiles("Mul")).Answer("-2.5");
  // Multiply has a remembered text of its own, separate from the add constant's.
  Run(pool, kCmdData2DMultiplyByConstant);
  EXPECT_EQ(script.Questions()[2].start, "1");
  EXPECT_EQ(script.Questions()[2].title, "Filepool Input: Multiply Constant");
  EXPECT_EQ(script.Questions()[2].prompt, "Please Enter Constant to Multiply with all Files");
  // Each value times -2.5: 2 gives -5, 5 gives -12.5 and 7 gives -17.5.
  EXPECT_EQ(Result("aMul.bin"), (Grid{{-5, -12.5, -17.5}}));
  // counter + 1: the first pool moved the counter on once, while the refused run in between did
  // not move it.
  EXPECT_EQ(pool.resultNames.back(),
            dir.File("2D-Multiplied-Constant" + std::to_string(counter + 1) + ".fpl"));
}

// On phase data modulo 2 pi the added constant wraps round into the range.
TEST_F(Batch2DOperationsTest, AddConstantWrapsPhaseModuloTwoPi) {
  // Only this kind makes the add wrap; the values are chosen so that one of them leaves the range
  // after the add and the other does not.
  FakePool pool = Pool({{"w.m2p", {{3.0, -3.0}}, Kind2DPhaseMod2Pi}});
  Script script;
  script.Then(NewFiles("Add")).Answer("1");
  Run(pool, kCmdData2DAddConstant);
  // 3 + 1 = 4 lies above pi, so 2 pi is taken off; -3 + 1 = -2 is already within the range and
  // stays.
  ExpectNear(Result("wAdd.m2p"), Grid{{4.0 - 2 * kPi, -2.0}});
  // The result keeps the modulo 2 pi kind and is written as binary.
  EXPECT_EQ(pool.resultPools[0][0].type, Kind2DPhaseMod2Pi | FileCode::Binary);
}

// --- Shifts and modulus ------------------------------------------------------------------------

TEST_F(Batch2DOperationsTest, ShiftsUseTheExtremesOfTheValidValues) {
  // Worked cases: the minimum shift ignores +INF and subtracts 1; the maximum shift subtracts 9
  // and leaves the NaN; the average shift subtracts (1 + 9) / 2 = 5; the modulo 2 pi shift
  // subtracts -3, and 3 + 3 = 6 wraps to 6 - 2 pi; the modulus turns -1.5 into 1.5 and -INF into
  // +INF.
  const struct {
    int id;
    const char* stem;
    const char* token;
    Grid input;
    std::uint32_t kind;
    Grid expected;
  } cases[] = {
      {kCmdData2DShiftMinimumTo0,
       "2D-Data-Minimum-Zero",
       "Min0",
       {{1, 2, 9, kInf}},
       Kind2DGeneral,
       {{0, 1, 8, kInf}}},
      {kCmdData2DShiftMaximumTo0,
       "2D-Data-Maximum-Zero",
       "Max0",
       {{1, kNaN, 9}},
       Kind2DGeneral,
       {{-8, kNaN, 0}}},
      // The middle of the range (5), not the mean (4).
      {kCmdData2DShiftAverageTo0,
       "2D-Data-Average-Zero",
       "Avg0",
       {{1, 2, 9}},
       Kind2DGeneral,
       {{-4, -3, 4}}},
      // Modulo 2 pi: the shifted maximum wraps round.
      {kCmdData2DShiftMinimumTo0,
       "2D-Data-Minimum-Zero",
       "Min0",
       {{-3, 0, 3}},
       Kind2DPhaseMod2Pi,
       {{0, 3, 6 - 2 * kPi}}},
      {kCmdData2DModulus,
       "Modulus",
       "Mod",
       {{-1.5, 0, 2, -kInf}},
       Kind2DGeneral,
       {{1.5, 0, 2, kInf}}},
  };
  // Each case gets a fresh pool and script, so one case's remembered token or result pool cannot
  // leak into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    // Read anew for each case, because every successful case moves the counter on.
    const int counter = ResultPoolCounter;
    FakePool pool = Pool({{"s.dat", c.input, c.kind}});
    Script script;
    // These operations ask nothing beyond the new-files dialog.
    script.Then(NewFiles(c.token));
    Run(pool, c.id);
    ASSERT_EQ(pool.resultNames.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File(c.stem + std::to_string(counter) + ".fpl"));
    // The result is read under the name that the pool recorded, not under a name built by the
    // test.
    ExpectNear(Result(pool.resultPools[0][0].name.CStr()), c.expected);
    // rfind with position 0 only matches at the start, so this checks that the name begins with
    // the input's stem followed by the token.
    EXPECT_EQ(std::string(pool.resultPools[0][0].name.CStr()).rfind(std::string("s") + c.token, 0),
              0u);
  }
}

// --- Substitution -----------------------------------------------------------------------------

TEST_F(Batch2DOperationsTest, SubstitutionByEachMode) {
  // A 3 x 3 field with an invalid centre and one invalid corner.
  const Grid input = {{1, 2, 3}, {4, kNaN, 8}, {7, 20, kInf}};
  // One substitution mode together with the field it should produce from the shared input.
  struct Case {
    int mode;
    Grid expected;
  };
  // Worked numbers: the 7 valid neighbours of the centre are 1, 2, 3, 4, 8, 7 and 20, whose sum is
  // 45.
  const Case cases[] = {
      // Neighbourhood mean of the 7 valid values around the centre; the
      // corner has 2 valid neighbours (of 4 in the window), below 3.
      {SubstituteByMean, {{1, 2, 3}, {4, 45.0 / 7, 8}, {7, 20, kInf}}},
      // Their median: 1 2 3 4 7 8 20.
      {SubstituteByMedian, {{1, 2, 3}, {4, 4, 8}, {7, 20, kInf}}},
      // Fixed values: "max" for +INF (the largest valid value 20), 0 for NaN.
      {SubstituteByFixedValues, {{1, 2, 3}, {4, 0, 8}, {7, 20, 20}}},
  };
  // Each mode runs on a fresh pool, so every run reads the untouched input.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    FakePool pool = Pool({{"n.dat", input}});
    Script script;
    // The substitution dialog follows the new-files dialog; Press(1) accepts it, while elsewhere
    // Press(4) cancels.
    script.Then(NewFiles("Subst")).Then([&](Form& f) {
      f.Select(Substitution2DMode, c.mode);
      // A minimum of 3 valid neighbours lets the centre, with 7, be substituted and leaves the
      // corner, with 2, as it was; the fixed-value mode takes no minimum.
      if (c.mode != SubstituteByFixedValues) f.Type(Substitution2DMinimum, "3");
      f.Press(1);
    });
    Run(pool, kCmdData2DSubstituteInvalidValues);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    ExpectNear(Result("nSubst.bin"), c.expected);
    // The result pool's name holds the operation's stem.
    EXPECT_NE(pool.resultNames[0].find("2D-Data-Substituted"), std::string::npos);
  }
}

// --- Tilts ------------------------------------------------------------------------------------

// z = 5 + 2x - 3y with a bump of 1 at (2, 1).
Grid Plane(int w, int h) {
  // Rows are indexed [y][x]; for example (2, 1) gives 5 + 4 - 3 + 1 = 7.
  Grid rows(h, std::vector<double>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[y][x] = 5 + 2 * x - 3 * y + (x == 2 && y == 1 ? 1 : 0);
  // Any three points of the plane that avoid (2, 1) give back z = 5 + 2x - 3y, so what is left
  // once the plane is removed is the bump alone.
  return rows;
}

// What a removed tilt should leave over a Plane of the same size: 0 everywhere except 1 at x = 2,
// y = 1.
Grid Bump(int w, int h) {
  Grid rows(h, std::vector<double>(w, 0.0));
  rows[1][2] = 1.0;
  return rows;
}

// The point dialog's valid range is the smallest width and height in the pool, so points typed
// there lie inside every file.
TEST_F(Batch2DOperationsTest, RemoveLinearTiltOffersTheRangeOfTheSmallestFile) {
  // A 4 x 4 plane with its corner (3, 3) made invalid; that corner is one of the points chosen
  // below.
  Grid holed = Plane(4, 4);
  holed[3][3] = kNaN;
  // The widths are 6, 4 and 4 and the heights 4, 5 and 4, so the range offered is [0:0] to [3:3].
  FakePool pool = Pool({{"wide.pha", Plane(6, 4), Kind2DPhase},
                        {"tall.pha", Plane(4, 5), Kind2DPhase},
                        {"holed.pha", holed, Kind2DPhase}});
  // The Edit and Phase menu commands run the same operation; each is checked on the same pool.
  for (int id : {kCmdData2DRemoveLinearTilt, kCmdPhaseRemoveLinearPhaseShift}) {
    SCOPED_TRACE(id);
    // Clears the protocol and the messages so that the search below only finds this command's run.
    headless::Reset();
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(NewFiles("Tilt")).Then([](Form& f) {
      EXPECT_EQ(f.Title(), "Three Point Selection");
      EXPECT_EQ(f.ItemAt(0).label, "Valid Range:  [0:0] [3:3]");
      // X1 = 4 lies outside the width of 4, so pressing OK must leave the dialog open.
      f.Type(PointX1, "4");  // beyond the smallest width
      f.Press(1);
      EXPECT_FALSE(f.Ended());
      // The points (0, 0), (3, 0) and (3, 3), typed into the six consecutive items that start at
      // PointX1; none of them is the bump.
      const char* p[6] = {"0", "0", "3", "0", "3", "3"};
      for (int i = 0; i < 6; ++i) f.Type(PointX1 + i, p[i]);
      f.Press(1);
    });
    Run(pool, id);
    // The plane through three exact points leaves only rounding, hence a tolerance of 1e-12.
    ExpectNear(Result("wideTilt.pha"), Bump(6, 4), 1e-12);
    ExpectNear(Result("tallTilt.pha"), Bump(4, 5), 1e-12);
    // The value at (3, 3) is invalid: no plane, no file.
    EXPECT_NE(headless::ProtocolText().find("\n  Invalid 2D-Data \"" +
                                            dir.File("holed.pha") + "\""),
              std::string::npos);
    EXPECT_NE(headless::ProtocolText().find("\nRemove Linear Tilt: Working on File"),
              std::string::npos);
    // One pool, holding the two files that were written; holed.pha is left out.
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File("Removed-Tilt" + std::to_string(counter) + ".fpl"));
    EXPECT_EQ(Names(pool.resultPools[0]),
              (std::vector<std::string>{"wideTilt.pha", "tallTilt.pha"}));
    // Emptied so that the next command's run is checked again at index 0.
    pool.resultPools.clear();
    pool.resultNames.clear();
  }
  // The Phase menu's command shares the token of the Edit menu's.
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kCmdPhaseRemoveLinearPhaseShift)), "Tilt");
  // Under the StarAfterName mode, a token written through the Edit command's entry is the one read
  // back through the Phase command's entry.
  FilePoolSaving.nameMode = StarAfterName;
  RememberedToken(*FindBatchOperation(kCmdData2DRemoveLinearTilt)) = "T2";
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kCmdPhaseRemoveLinearPhaseShift)), "T2");
}

// The mask is read with the row length of each file, so the same (x, y) is selected in files of
// different sizes.
TEST_F(Batch2DOperationsTest, FittedTiltCutsTheMaskToEachFile) {
  // The mask, made for the smallest size 4 x 3, selects 5 pixels; the
  // values there lie on the plane, elsewhere they are far off it.
  const int W = 4, H = 3;
  // Positions are (x, y); the mask is built for 4 x 3.
  const fieldtest::Positions selected = {{0, 0}, {3, 0}, {1, 1}, {0, 2}, {2, 2}};
  const ByteArray mask = fieldtest::MaskOf(W, H, selected);
  // The mask file is written by the mask's own Write.
  ASSERT_TRUE(testfiles::WriteFile(dir.File("fit.msk"), [&](FILE* f) { return mask.Write(f); }));
  // 100 everywhere except at the mask's pixels, which lie on z = 1 - 0.5x + 4y; a regression that
  // took in any other pixel would not give that plane back.
  auto field = [&](int w, int h) {
    Grid rows(h, std::vector<double>(w, 100.0));
    for (auto [x, y] : selected) rows[y][x] = 1 - 0.5 * x + 4 * y;
    return rows;
  };
  // Both sizes hold the mask's pixels at the same (x, y): a mask read with
  // the wrong row length would fall on the far values.
  FakePool pool = Pool({{"small.dat", field(W, H)}, {"big.dat", field(6, 5)}});
  Script script;
  // The fitted-ramp dialog takes only the path of the mask file.
  script.Then(NewFiles("FTilt")).Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Remove Fitted Ramp");
    f.Type(FittedRampMask, dir.File("fit.msk"));
    f.Press(1);
  });
  Run(pool, kCmdPhaseRemoveFittedLinearPhaseShift);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  for (const char* name : {"smallFTilt.bin", "bigFTilt.bin"}) {
    SCOPED_TRACE(name);
    const Grid result = Result(name);
    // On the mask the plane is removed exactly, leaving 0.
    for (auto [x, y] : selected) EXPECT_NEAR(result[y][x], 0.0, 1e-9) << x << "," << y;
    // Off the mask: the value less the plane.
    EXPECT_NEAR(result[0][1], 100 - (1 - 0.5), 1e-9);
  }
  // The protocol gives the regression found from the five masked points, with its coefficients.
  EXPECT_NE(headless::ProtocolText().find("\nPlanar Regression from 5 Points: Z =  1 + -0.5 X + 4 Y"),
            std::string::npos)
      << headless::ProtocolText();
  EXPECT_NE(pool.resultNames[0].find("Removed-Fitted-Tilt"), std::string::npos);
}

// --- Resize ------------------------------------------------------------------------------------

TEST_F(Batch2DOperationsTest, ResizeRecordsTheNewSizes) {
  // A 5 x 2 field; widths are odd so that the shrink drops a column.
  FakePool pool = Pool({{"r.dat", {{1, 2, 3, 4, 5}, {5, 6, 7, 8, 9}}}});
  Script script;
  script.Then(NewFiles("Scale")).Then([](Form& f) {
    // Mode 1 shrinks; the factor lists start at 1, so index 1 is a factor of 2 in each direction.
    f.Select(Resize2DMode, 1);
    f.Select(Resize2DHorizontal, 1);
    f.Select(Resize2DVertical, 1);
    f.Press(1);
  });
  Run(pool, kCmdData2DResize);
  // 2 x 2 block means; the fifth column is dropped.
  EXPECT_EQ(Result("rScale.bin"), (Grid{{3.5, 5.5}}));
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // size1 is the width and size2 the height, both as recorded in the result pool's entry.
  EXPECT_EQ(pool.resultPools[0][0].size1, 2);
  EXPECT_EQ(pool.resultPools[0][0].size2, 1);

  // Mode 0 enlarges; index 0 keeps the width, index 2 triples the height: 5 x 2 becomes 5 x 6.
  script.Then(NewFiles("Scale")).Then([](Form& f) {
    f.Select(Resize2DMode, 0);
    f.Select(Resize2DHorizontal, 0);
    f.Select(Resize2DVertical, 2);
    f.Press(1);
  });
  Run(pool, kCmdData2DResize);
  // The same output name is written again, now with 6 rows.
  EXPECT_EQ(Result("rScale.bin").size(), 6u);
  EXPECT_EQ(pool.resultPools[1][0].size1, 5);
  EXPECT_EQ(pool.resultPools[1][0].size2, 6);
  // The second run made a pool of its own, named after the rescale.
  EXPECT_NE(pool.resultNames[1].find("Rescaled-2D-Data"), std::string::npos);
}

// --- Files an in-place operation refuses ------------------------------------------------------

// The resize answered: enlarge (or shrink) by the factors 1 .. 5.
formscript::Action ResizeBy(bool shrink, int fx, int fy) {
  // Captured by value, so the action stays valid after the call; a factor f maps to the list index
  // f - 1.
  return [=](Form& f) {
    f.Select(Resize2DMode, shrink ? 1 : 0);
    f.Select(Resize2DHorizontal, fx - 1);
    f.Select(Resize2DVertical, fy - 1);
    f.Press(1);
  };
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Enlarging a row of 6001 values five times gives a width of 30005, above the largest side of
// 30000, while the 4 x 4 file becomes 20 x 4.
TEST_F(Batch2DOperationsTest, AFileTheResizeRefusesIsReportedNotWrittenAndTheRunGoesOn) {
  // 6001 x 5 exceeds the largest side of 30000; 4 x 5 does not.
  Grid wide(1, std::vector<double>(6001));
  for (int x = 0; x < 6001; ++x) wide[0][x] = x;
  Grid small(4, std::vector<double>(4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) small[y][x] = 10 * y + x;
  FakePool pool = Pool({{"wide.dat", wide}, {"small.dat", small}});
  const int counter = ResultPoolCounter;
  Script script;
  // Enlarge only horizontally, by 5.
  script.Then(NewFiles("Scale")).Then(ResizeBy(false, 5, 1));
  Run(pool, kCmdData2DResize);

  const std::string protocol = headless::ProtocolText();
  // The refusal names the width that would result, 6001 * 5 = 30005.
  const std::size_t refusal =
      protocol.find("\nInvalid Dimension Encountered for 2D Data (width = 30005, height = 1");
  const std::size_t invalid = protocol.find("\n  Invalid 2D-Data \"" + dir.File("wide.dat") + "\"");
  const std::size_t next = protocol.find("\nRescale 2D-Data: Working on File \"" +
                                         dir.File("small.dat") + "\"");
  ASSERT_NE(refusal, std::string::npos) << protocol;
  ASSERT_NE(invalid, std::string::npos) << protocol;
  ASSERT_NE(next, std::string::npos) << protocol;
  // The order in the protocol: the refusal, then the report of the invalid file, then the work on
  // the next file; the run goes on after the refusal.
  EXPECT_LT(refusal, invalid);
  EXPECT_LT(invalid, next);
  // Nothing of the refused file is reported as created or left on disk.
  EXPECT_EQ(protocol.find("Created File: \"" + dir.File("wideScale.bin")), std::string::npos);
  EXPECT_FALSE(Exists(dir.File("wideScale.bin")));

  // Every value of small.dat five times along its row, the rows as they were.
  Grid expected(4, std::vector<double>(20));
  // x / 5 is integer division, so each value appears five times in a row: row 0 becomes 0 0 0 0 0
  // 1 1 1 1 1 and so on.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 20; ++x) expected[y][x] = 10 * y + x / 5;
  EXPECT_EQ(Result("smallScale.bin"), expected);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Rescaled-2D-Data" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"smallScale.bin"});
  // 4 * 5 = 20 wide and 4 high, as recorded in the pool.
  EXPECT_EQ(pool.resultPools[0][0].size1, 20);
  EXPECT_EQ(pool.resultPools[0][0].size2, 4);
}

// Each case makes its operation refuse the only file; afterwards there must be no output file, no
// pool and no move of the counter.
TEST_F(Batch2DOperationsTest, EveryInPlaceOperationThatRefusesAFileWritesNothingOfIt) {
  // NaN and both infinities: no valid value, so there is no minimum, maximum or range to work
  // from.
  const Grid noValidValue = {{kNaN, kInf, -kInf}};
  const Grid plain = {{1, 2, 3}};
  // ask and constant are optional, so cases with and without each kind of answer share one loop.
  const struct {
    const char* what;
    int id;
    const char* token;
    formscript::Action ask;  // null: the operation asks nothing
    const char* constant;    // the text answered, or null
    Grid input;
  } cases[] = {
      // A constant that is no valid value would make every value invalid.
      {"an invalid constant to add", kCmdData2DAddConstant, "Add", nullptr, "NAN", plain},
      {"an infinite constant to add", kCmdData2DAddConstant, "Add", nullptr, "INF", plain},
      {"-INF to add", kCmdData2DAddConstant, "Add", nullptr, "-INF", plain},
      {"a constant beyond every double to add", kCmdData2DAddConstant, "Add", nullptr, "1e999",
       plain},
      {"the minimum of a file without one", kCmdData2DAddConstant, "Add", nullptr, "MIN",
       noValidValue},
      {"an invalid factor", kCmdData2DMultiplyByConstant, "Mul", nullptr, "INVALID", plain},
      {"an infinite factor", kCmdData2DMultiplyByConstant, "Mul", nullptr, "INF", plain},
      {"-INF as factor", kCmdData2DMultiplyByConstant, "Mul", nullptr, "-INF", plain},
      {"a factor beyond every double", kCmdData2DMultiplyByConstant, "Mul", nullptr, "1e999",
       plain},
      {"the maximum of a file without one", kCmdData2DMultiplyByConstant, "Mul", nullptr, "MAX",
       noValidValue},
      {"shift minimum", kCmdData2DShiftMinimumTo0, "Min0", nullptr, nullptr, noValidValue},
      {"shift maximum", kCmdData2DShiftMaximumTo0, "Max0", nullptr, nullptr, noValidValue},
      {"shift average", kCmdData2DShiftAverageTo0, "Avg0", nullptr, nullptr, noValidValue},
      // A height of 1 / 2 = 0.
      {"shrunk to nothing", kCmdData2DResize, "Scale", ResizeBy(true, 1, 2), nullptr, plain},
  };
  // Each case starts from a fresh protocol and pool, and reads the counter again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Reset();
    const int counter = ResultPoolCounter;
    FakePool pool = Pool({{"r.dat", c.input}});
    Script script;
    // Answers are queued in the order the run asks: output names, then the operation's dialog,
    // then the constant.
    script.Then(NewFiles(c.token));
    if (c.ask) script.Then(c.ask);
    if (c.constant) script.Answer(c.constant);
    Run(pool, c.id);
    // The output name that the run would have used: the input's stem and the token.
    const std::string out = dir.File(std::string("r") + c.token + ".bin");
    EXPECT_FALSE(Exists(out));
    EXPECT_NE(headless::ProtocolText().find("\n  Invalid 2D-Data \"" + dir.File("r.dat") + "\""),
              std::string::npos)
        << headless::ProtocolText();
    EXPECT_EQ(headless::ProtocolText().find("Created File"), std::string::npos);
    EXPECT_TRUE(pool.resultPools.empty());
    // With no pool made, the counter must not move.
    EXPECT_EQ(ResultPoolCounter, counter);
  }
}

// Results saved over their inputs: a constant that is no valid value
// reports every file as invalid data and leaves each input as it was.
TEST_F(Batch2DOperationsTest, AnInvalidConstantLeavesEveryOverwrittenInputWhole) {
  // b holds a NaN, so it is compared with ExpectNear rather than with ==.
  const Grid a = {{1, 2, 3}}, b = {{-4, kNaN, 0.5}};
  // Every pairing of the two operations with the four constants that are no valid value.
  for (const int id : {kCmdData2DAddConstant, kCmdData2DMultiplyByConstant}) {
    for (const char* constant : {"NAN", "INF", "-INF", "1e999"}) {
      SCOPED_TRACE(testing::Message() << id << " " << constant);
      headless::Reset();
      FakePool pool = Pool({{"a.dat", a}, {"b.dat", b}});
      Script script;
      // pooltest::Overwrite answers the new-files dialog so that each result is written over its
      // input.
      script.Then(pooltest::Overwrite).Answer(constant);
      Run(pool, id);
      const std::string protocol = headless::ProtocolText();
      for (const char* name : {"a.dat", "b.dat"})
        EXPECT_NE(protocol.find("\n  Invalid 2D-Data \"" + dir.File(name) + "\""),
                  std::string::npos)
            << protocol;
      EXPECT_EQ(protocol.find("Created File"), std::string::npos) << protocol;
      // Each input must read back exactly as it was written; the tolerance of 0.0 on b allows no
      // change either.
      EXPECT_EQ(Result("a.dat"), a);
      ExpectNear(Result("b.dat"), b, 0.0);
      EXPECT_TRUE(pool.resultPools.empty());
    }
  }
}

// --- Refusals, cancels and abort ---------------------------------------------------------------

TEST_F(Batch2DOperationsTest, ARefusedPoolAsksNothingAndACancelWritesNothing) {
  // An image file, which the add-constant operation does not take.
  WriteData(dir.File("i.img"), fieldtest::Filled(2, 2, 1), FileCode::BinaryImage);
  FakePool pool = Pool({{"a.bin", {{1, 2}}}});
  // The pool holds a.bin twice and the image third; the image alone decides the refusal.
  FakePool mixed(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.bin", "a.bin", "i.img"}));
  const int counter = ResultPoolCounter;
  Script script;
  // No answers are queued, so any question asked would show up in script.Questions().
  Run(mixed, kCmdData2DAddConstant);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Add Constant");
  // The refused entry, index 2, is left selected in the pool.
  EXPECT_EQ(mixed.selected, std::vector<int>{2});
  EXPECT_TRUE(script.Questions().empty());

  // A pool with no entries is refused with a message that names the operation.
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Run(empty, kCmdData2DShiftMaximumTo0);
  // The text has two spaces on each side of the quoted title.
  EXPECT_EQ(headless::Messages()[1].text,
            "No Files in Filepool on which  \"Shift Maximum to Zero\"  Can be Applied.");

  // Press(4) cancels the resize dialog after the names were answered.
  script.Then(NewFiles("Scale")).Then([](Form& f) { f.Press(4); });
  Run(pool, kCmdData2DResize);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // ReadAll gives nothing, so the output file was never written.
  EXPECT_TRUE(testfiles::ReadAll(dir.File("aScale.bin")).empty());
}

// An abort keeps what was finished and written before it, and the pool lists only those files.
TEST_F(Batch2DOperationsTest, AnAbortKeepsTheFilesWrittenBefore) {
  FakePool pool = Pool({{"a.bin", {{1}}},
                        {"b.bin", {{2}}},
                        {"c.bin", {{3}}}});
  Script script;
  script.Then(NewFiles("Add")).Answer("10");
  // The third progress update reports the abort: the window's opening, a's update, then b's, so b
  // is never written.
  headless::AbortAtUpdate(3);  // the window, a, then b finds the abort
  Run(pool, kCmdData2DAddConstant);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"aAdd.bin"});
  // a.bin was written in full: 1 + 10 = 11.
  EXPECT_EQ(Result("aAdd.bin"), (Grid{{11}}));
  EXPECT_TRUE(testfiles::ReadAll(dir.File("bAdd.bin")).empty());
}

}  // namespace
