// The batch operations on 2D data that combine the pool's files: the mean
// and standard deviation of all files (against numpy), the four filters
// (each result the data operation of the 2D-data window on the input), and
// every file combined with one chosen 2D-data file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FormScript.h"
#include "filepool/Batch2DFixtures.h"
#include "filepool/BatchOperations.h"

namespace {

using batch2dtest::kInf;
using batch2dtest::kNaN;
using batch2dtest::NewFiles;
using dialogkit::Form;
using fieldtest::Grid;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::ReadField;

// Adds nothing of its own: each test relies on the fixture's SetUp resetting the headless
// recorders and the dialog records, and on its Write, PoolOfFiles, Run and Result helpers working
// inside the temporary folder dir.
class Batch2DCombinationTest : public batch2dtest::Fixture {};

// --- Mean value --------------------------------------------------------------------------------

TEST_F(Batch2DCombinationTest, MeanValueOpensTheMeanAndTheDeviationAndWritesNothing) {
  // Each column differs by 2 between the two files, so the mean is {2, 3, 4} and the sample
  // deviation is sqrt((1 + 1) / 1) = sqrt(2) in every point.
  Write("one.bin", {{1, 2, 3}});
  Write("two.bin", {{3, 4, 5}});
  FakePool pool = PoolOfFiles({"one.bin", "two.bin"});
  // Taken before the run so the test can show that no result pool number was used up.
  const int counter = ResultPoolCounter;
  Script script;  // no saving options, no parameters
  Run(pool, kCmdData2DMeanValue);
  ASSERT_EQ(pool.shownWindows.size(), 2u);
  EXPECT_EQ(fieldtest::Values(std::get<DoubleField>(pool.shownWindows[0].data)), (Grid{{2, 3, 4}}));
  const Grid sigma = fieldtest::Values(std::get<DoubleField>(pool.shownWindows[1].data));
  for (double s : sigma[0]) EXPECT_NEAR(s, std::sqrt(2.0), 1e-15);
  // Both window names come from the first pool file's stem: "one" becomes "one-Mean.bin" and
  // "one-Sigma.bin".
  EXPECT_EQ(pool.shownWindows[0].name, dir.File("one-Mean.bin"));
  EXPECT_EQ(pool.shownWindows[1].name, dir.File("one-Sigma.bin"));
  EXPECT_TRUE(pool.shownWindows[0].palette == *PredefinedPalettes()[PalettePhax]);
  EXPECT_TRUE(pool.shownWindows[1].palette == *PredefinedPalettes()[PaletteGrey]);
  EXPECT_EQ(std::get<DoubleField>(pool.shownWindows[0].data).Kind(), Kind2DGeneral);
  EXPECT_EQ(pool.shownWindows[0].display.Width(), 3);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // The protocol gets one "Working on File" line per input, so the line for the second file shows
  // that the loop reached the end of the pool.
  EXPECT_NE(headless::ProtocolText().find("\nMean Value: Working on File \"" +
                                          dir.File("two.bin") + "\""),
            std::string::npos);
  EXPECT_EQ(headless::ProtocolText().find("Created"), std::string::npos);
  EXPECT_TRUE(headless::Messages().empty());
  // The folder still holds just the two inputs, so neither the mean nor the deviation was saved to
  // disk.
  EXPECT_EQ(FindFiles(const_cast<char*>(dir.Path().c_str())).GetUsedCount(), 2);
}

TEST_F(Batch2DCombinationTest, MeanValueAgreesWithNumpyAndPassesOverAnUnreadableFile) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const std::vector<Grid> files = {
      {{0.5, -1.25, 3}, {7, 2.5, 10}},
      {{0.25, 4, 3}, {-7, 2, 10.5}},
      {{9, -2, 3}, {kNaN, 1.5, 9.75}},
      {{1, 1, 3}, {2, 2, 10.25}},
  };
  std::vector<std::string> names;
  // Builds a nested Python list literal, one inner list per file and one list per row. Python
  // accepts the trailing commas this leaves behind.
  std::string data = "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    names.push_back("f" + std::to_string(i) + ".bin");
    Write(names.back(), files[i]);
    data += "[";
    for (const auto& row : files[i]) data += fieldtest::PyList(row) + ",";
    data += "],";
  }
  data += "]";
  // A fifth entry whose file is gone: it counts for nothing.
  Write("gone.bin", {{0, 0, 0}, {0, 0, 0}});
  names.push_back("gone.bin");
  FakePool pool = PoolOfFiles(names);
  // Removed only after the pool is built, so the pool still lists the file when the operation
  // runs.
  std::remove(dir.File("gone.bin").c_str());
  Script script;
  Run(pool, kCmdData2DMeanValue);
  ASSERT_EQ(pool.shownWindows.size(), 2u);
  // ddof=1 asks numpy for the sample deviation. Each 2 x 3 result is ravelled row by row, so the
  // output is six means followed by six deviations.
  const std::string out = testfiles::RunPython(
      "import numpy as np\nnan = float('nan')\nd = np.array(" + data +
      ", dtype=float)\nfor a in (d.mean(axis=0), d.std(axis=0, ddof=1)):\n"
      "  print(' '.join(repr(v) for v in a.ravel()))\n");
  const std::vector<double> expected = fieldtest::ParseNumbers(out);
  ASSERT_EQ(expected.size(), 12u) << out;
  for (int k = 0; k < 2; ++k) {
    const Grid got = fieldtest::Values(std::get<DoubleField>(pool.shownWindows[k].data));
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << k << " " << i);
      // Entry k*6 + i of numpy's output belongs to row i/3, column i%3. For example, k = 1 and i =
      // 4 gives the deviation at row 1, column 1.
      const double e = expected[6 * k + i];
      const double g = got[i / 3][i % 3];
      // The NaN in file f2 at row 1, column 0 makes numpy's value NaN there. The program's result
      // only has to be non-finite.
      if (std::isnan(e))
        EXPECT_FALSE(std::isfinite(g));
      else
        EXPECT_NEAR(g, e, 1e-9 * (1 + std::fabs(e)));
    }
  }
  // Equal values: a deviation of 0 up to rounding, never invalid; the gone
  // file has no line of its own.
  const double equal = fieldtest::Values(std::get<DoubleField>(pool.shownWindows[1].data))[0][2];
  // Column 2 of row 0 is 3 in every file. The lower bound also rejects NaN, because every
  // comparison with NaN is false.
  EXPECT_TRUE(equal >= 0.0 && equal < 1e-6) << equal;
  EXPECT_EQ(headless::ProtocolText().find("Invalid 2D-Data"), std::string::npos);
}

// a.bin and b.bin are 1 x 2 while c.bin is 1 x 3. This gives one test pool with a single file and
// one with mixed sizes.
TEST_F(Batch2DCombinationTest, MeanValueOfOneFileAndOfFilesOfOtherSizes) {
  Write("a.bin", {{1, 2}});
  Write("b.bin", {{1, 2}});
  Write("c.bin", {{1, 2, 3}});
  FakePool single = PoolOfFiles({"a.bin"});
  Script script;
  Run(single, kCmdData2DMeanValue);
  ASSERT_EQ(single.shownWindows.size(), 2u);
  EXPECT_EQ(fieldtest::Values(std::get<DoubleField>(single.shownWindows[0].data)), (Grid{{1, 2}}));
  // With one file there is no spread to divide, and the deviation comes out as infinity in every
  // point rather than 0.
  EXPECT_EQ(fieldtest::Values(std::get<DoubleField>(single.shownWindows[1].data)), (Grid{{kInf, kInf}}));

  headless::Reset();
  FakePool mixed = PoolOfFiles({"a.bin", "b.bin", "c.bin"});
  Run(mixed, kCmdData2DMeanValue);
  // Mixed sizes are caught before any work starts. The message names the first file that differs
  // from the first one.
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Mean Value");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"c.bin\".\nThe 2D-Data do not have all the Same Size");
  // The pool marks the offending entry, which is index 2 (c.bin).
  EXPECT_EQ(mixed.selected, std::vector<int>{2});
  EXPECT_TRUE(mixed.shownWindows.empty());
  EXPECT_TRUE(headless::ProgressCalls().empty());

  // An abort: nothing opens.
  headless::Reset();
  FakePool two = PoolOfFiles({"a.bin", "b.bin"});
  // The headless progress reports an abort at its third update, partway through the two files.
  headless::AbortAtUpdate(3);
  Run(two, kCmdData2DMeanValue);
  EXPECT_TRUE(two.shownWindows.empty());
  // After an abort the progress window must still be closed, and no half-made result is shown.
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

// --- Filters -----------------------------------------------------------------------------------

// A 7 x 6 field of wrapped phase with an outlier and an invalid value.
Grid Wrapped(bool withInvalid = true) {
  // Six rows of seven values, giving a field 7 wide and 6 high.
  Grid rows(6, std::vector<double>(7));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) rows[y][x] = std::remainder(0.9 * x - 0.4 * y, 2 * M_PI);
  // 3.0 stands out from its smoothly varying neighbours, so the filters have something to replace.
  rows[2][3] = 3.0;
  if (withInvalid) rows[4][1] = kNaN;
  return rows;
}

TEST_F(Batch2DCombinationTest, EachFilterWritesTheWindowsOperationOfItsInput) {
  Write("w.m2p", Wrapped(), Kind2DPhaseMod2Pi);
  const DoubleField input = fieldtest::FromRows(Wrapped(), Kind2DPhaseMod2Pi);
  // The trigonometric case passes this kernel as its median choice, so the expected field uses the
  // same kernel object the dialog is expected to produce.
  FilterKernel median = NeighbourhoodMedianKernel(5, 3);
  const struct {
    int id;
    const char* stem;
    formscript::Action dialog;
    DoubleField expected;
  } cases[] = {
      {kCmdFilterSelectiveMedian, "Selective-Median",
       [](Form& f) {
         // The test's expected call gives this selection as size 5.
         f.Select(FilterSize, 1);
         f.Type(FilterRepeat, "2");
         f.Type(FilterLimit, "0.5");
         f.Press(1);
       },
       input.SelectiveMedianFilter(5, 0.5, true, 2)},
      {kCmdFilterSelectiveSmoothing, "Selective-Smoothing",
       [](Form& f) {
         EXPECT_EQ(f.Title(), "Selective Smoothing Filter");
         f.Type(FilterLimit, "0.3");
         f.SetCheck(FilterStrict, false);
         f.Press(1);
       },
       // The size chosen for the selective median is remembered.
       input.SelectiveSmoothingFilter(5, 0.3, true, false)},
      // The entered width of the centre interval, halved as in the window.
      {kCmdFilterAdaptiveMedian, "Adaptive Median",
       [](Form& f) {
         f.Type(AdaptiveCentreWidth, "2");
         // This minimum count of valid values appears as the 4 in the expected call.
         f.Type(AdaptiveMinimumValid, "4");
         f.Press(1);
       },
       input.AdaptiveMedianFilter(3, 1.0, 1.0, 0.7, 4, 0.0, 1)},
      {kCmdFilterTrigonometricFilter, "Trigonometric Filter",
       [](Form& f) {
         f.Select(TrigSelection, TrigonometricMedian);
         f.Select(TrigWidth, 1);
         f.Type(TrigIterations, "2");
         f.Press(1);
       },
       input.TrigonometricFilter(median, 2, true, 5, true, true)},
  };
  // The order of the cases matters. The filter record persists across the loop, so the smoothing
  // case inherits the median size chosen before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    // Ensures the direct call produced a field, so the bit comparison cannot pass merely because
    // both sides are empty.
    ASSERT_FALSE(c.expected.IsEmpty());
    const int counter = ResultPoolCounter;
    FakePool pool = PoolOfFiles({"w.m2p"});
    Script script;
    // The saving-options dialog comes first and the filter's own dialog second.
    script.Then(NewFiles("Filter")).Then(c.dialog);
    Run(pool, c.id);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    // The result pool is named from the stem and the counter read before the run. For example, a
    // counter of 7 gives "Selective-Median7.fpl".
    EXPECT_EQ(pool.resultNames[0], dir.File(c.stem + std::to_string(counter) + ".fpl"));
    // With the star after the name and the token "Filter", the input w.m2p is written as
    // wFilter.m2p.
    const DoubleField written = ReadField(dir.File("wFilter.m2p"));
    // Compares bit for bit, so the batch must do exactly what the data window's operation does,
    // including NaN placement.
    EXPECT_TRUE(fieldtest::SameBits(written, c.expected));
    // The written file keeps the wrapped-phase kind, together with the binary format flag.
    EXPECT_EQ(pool.resultPools[0][0].type, Kind2DPhaseMod2Pi | FileCode::Binary);
  }
}

TEST_F(Batch2DCombinationTest, TheWrappedPhaseFiltersReportOtherDataAsInvalid) {
  // The kind is plain phase, not mod 2 pi, which these two filters do not accept.
  Write("p.pha", Wrapped(), Kind2DPhase);
  for (int id : {kCmdFilterAdaptiveMedian, kCmdFilterTrigonometricFilter}) {
    SCOPED_TRACE(id);
    headless::Reset();
    const int counter = ResultPoolCounter;
    FakePool pool = PoolOfFiles({"p.pha"});
    Script script;
    // Accepts the filter dialog unchanged. The refusal has to come from the data kind, not from a
    // parameter.
    script.Then(NewFiles("Filter")).Then([](Form& f) { f.Press(1); });
    Run(pool, id);
    EXPECT_NE(headless::ProtocolText().find("\n  Invalid 2D-Data \"" + dir.File("p.pha") +
                                            "\""),
              std::string::npos);
    EXPECT_TRUE(pool.resultPools.empty());
    // Since no file could be filtered, no result pool is made and no number is used up.
    EXPECT_EQ(ResultPoolCounter, counter);
  }
}

TEST_F(Batch2DCombinationTest, AUserKernelsRepeatCountIsTheNumberOfIterations) {
  // Rigorous filtering would spread an invalid value over the whole field.
  Write("w.m2p", Wrapped(false), Kind2DPhaseMod2Pi);
  FakePool pool = PoolOfFiles({"w.m2p"});
  Script script;
  script.Then(NewFiles("Filter"))
      .Then([](Form& f) {
        // Choosing a user kernel opens a third dialog, the kernel editor, after this one closes.
        f.Select(TrigSelection, TrigonometricUserKernel);
        f.Press(1);
      })
      .Then([](Form& f) {
        f.Type(KernelRepeat, "3");
        f.Press(1);
      });
  Run(pool, kCmdFilterTrigonometricFilter);
  // The editor's first kernel is the 3 x 3 neighbourhood mean. The dialog
  // hands back no treatment for a user kernel: rigorous, invalid values
  // kept, as in the data window.
  const DoubleField input = fieldtest::FromRows(Wrapped(false), Kind2DPhaseMod2Pi);
  const FilterKernel mean = NeighbourhoodMeanKernel(3, 3);
  const DoubleField three = input.TrigonometricFilter(mean, 3, false, 0, true, false);
  const DoubleField once = input.TrigonometricFilter(mean, 1, false, 0, true, false);
  ASSERT_FALSE(three.IsEmpty());
  ASSERT_FALSE(once.IsEmpty());
  // One iteration and three iterations must differ. Otherwise the check below could not tell
  // whether the repeat count was honoured.
  ASSERT_FALSE(fieldtest::SameBits(three, once));
  EXPECT_TRUE(fieldtest::SameBits(ReadField(dir.File("wFilter.m2p")), three));
  // Three dialogs: the saving options, the trigonometric filter and the kernel editor.
  EXPECT_EQ(script.Titles().size(), 3u);
}

// --- Combination with a 2D-data file -----------------------------------------------------------

TEST_F(Batch2DCombinationTest, EveryFileIsCombinedWithTheChosenFile) {
  Write("a.bin", {{1, 2}, {3, 4}});
  Write("b.bin", {{-1, 0}, {kNaN, 8}});
  Write("operand.bin", {{2, 0}, {-1, 0.5}});
  struct Case {
    int id;
    const char* stem;
    const char* token;
    Grid a, b;
  };
  // Each expected value is the pool file's value combined pointwise with operand.bin. For Divide,
  // a gives 1/2 = 0.5, 2/0 = inf, 3/-1 = -3 and 4/0.5 = 8. In b, 0/0 and the NaN both stay
  // invalid.
  const Case cases[] = {
      {kCmdData2DAdd2DData, "Add", "Add", {{3, 2}, {2, 4.5}}, {{1, 0}, {kNaN, 8.5}}},
      {kCmdData2DMultiplyBy2DData, "Multiply", "Mul", {{2, 0}, {-3, 2}}, {{-2, 0}, {kNaN, 4}}},
      // A zero of the operand gives an invalid quotient; every file is written.
      {kCmdData2DDivideBy2DData,
       "Divide",
       "Div",
       {{0.5, kInf}, {-3, 8}},
       {{-0.5, kNaN}, {kNaN, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    headless::Reset();
    const int counter = ResultPoolCounter;
    FakePool pool = PoolOfFiles({"a.bin", "b.bin"});
    headless::QueueOpenFileAnswer(dir.File("operand.bin").c_str(), 2);
    Script script;
    script.Then(NewFiles(c.token));
    Run(pool, c.id);
    // The menu item's check mark is cleared once the operation is started.
    EXPECT_EQ(pool.checks, (std::vector<std::pair<int, bool>>{{c.id, false}}));
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    EXPECT_EQ(headless::SelectorCalls()[0].title,
              std::string("Choose a 2D-Data File to ") + (c.id == kCmdData2DAdd2DData ? "Add"
                                                          : c.id == kCmdData2DMultiplyBy2DData
                                                              ? "Multiply"
                                                              : "Divide"));
    EXPECT_EQ(headless::SelectorCalls()[0].wildcard, RealData2DFileFilter());
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File(c.stem + std::to_string(counter) + ".fpl"));
    const std::string token = c.token;
    // The token is appended to each input's stem, in the pool's order.
    EXPECT_EQ(Names(pool.resultPools[0]),
              (std::vector<std::string>{"a" + token + ".bin", "b" + token + ".bin"}));
    for (int k = 0; k < 2; ++k) {
      const Grid got = Result(pool.resultPools[0][k].name.CStr());
      const Grid& want = k == 0 ? c.a : c.b;
      for (int i = 0; i < 4; ++i) {
        const double g = got[i / 2][i % 2], w = want[i / 2][i % 2];
        // Invalid results only have to be non-finite; all other values must match exactly.
        if (std::isnan(w))
          EXPECT_FALSE(std::isfinite(g)) << k << " " << i;
        else
          EXPECT_EQ(g, w) << k << " " << i;
      }
    }
  }
  headless::Reset();
  FakePool pool = PoolOfFiles({"a.bin"});
  Script script;
  Run(pool, kCmdData2DAdd2DData);  // the selector cancelled: no message, nothing asked
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_TRUE(headless::Messages().empty());
  // With the selector cancelled, no saving dialog is shown and no progress runs.
  EXPECT_TRUE(script.Titles().empty());
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

TEST_F(Batch2DCombinationTest, TheOperandAndThePoolMustHaveOneSize) {
  Write("a.bin", {{1, 2}});
  Write("b.bin", {{1, 2}});
  Write("wide.bin", {{1, 2, 3}});
  Script script;
  // An operand of another size: its message, the check mark cleared.
  FakePool pool = PoolOfFiles({"a.bin", "b.bin"});
  // The operand is 1 x 3 while both pool files are 1 x 2.
  headless::QueueOpenFileAnswer(dir.File("wide.bin").c_str());
  Run(pool, kCmdData2DMultiplyBy2DData);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Multiply 2D-Data");
  EXPECT_EQ(headless::Messages()[0].text,
            "The 2D-Data to Multiply is not Valid or does not have the Same Size");
  // A failed operand check still leaves the check mark cleared, and nothing is processed.
  EXPECT_EQ(pool.checks, (std::vector<std::pair<int, bool>>{{kCmdData2DMultiplyBy2DData, false}}));
  EXPECT_TRUE(headless::ProgressCalls().empty());

  // Pool files of two sizes: refused before the selector.
  headless::Reset();
  FakePool mixed = PoolOfFiles({"a.bin", "wide.bin"});
  Run(mixed, kCmdData2DAdd2DData);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Add");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"wide.bin\".\nThe 2D-Data Files do not have all the Same Size");
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
  // The pool's own sizes are checked first, so mixed files stop the run before any operand is
  // asked for.
  EXPECT_TRUE(headless::SelectorCalls().empty());

  // A pool file that changed its size on disk cannot be combined.
  headless::Reset();
  FakePool changed = PoolOfFiles({"a.bin", "b.bin"});
  // b.bin is rewritten after the pool was built, so the pool still lists it but its size on disk
  // no longer matches.
  Write("b.bin", {{1, 2, 3}});
  // Dividing a.bin by itself gives {{1, 1}}, which makes the surviving result easy to check.
  headless::QueueOpenFileAnswer(dir.File("a.bin").c_str());
  script.Then(NewFiles("Div"));
  Run(changed, kCmdData2DDivideBy2DData);
  EXPECT_NE(headless::ProtocolText().find("\n  Invalid 2D-Data \"" + dir.File("b.bin") + "\""),
            std::string::npos);
  ASSERT_EQ(changed.resultPools.size(), 1u);
  // The invalid b.bin is only reported in the protocol and skipped. The run still produces a pool
  // holding a's result.
  EXPECT_EQ(Names(changed.resultPools[0]), std::vector<std::string>{"aDiv.bin"});
  EXPECT_EQ(Result("aDiv.bin"), (Grid{{1, 1}}));
}

}  // namespace
