// The batch operations on 1D data between coordinates asked once for the
// pool (clip, tilt removal, one side, both sides averaged), the mean value
// and standard deviation of a pool, the subtraction of a chosen file and
// the multi-line graph of the pool's first files. Results are compared with
// values worked out by hand or by numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "forms/CoordinatesDialog.h"
#include "commands/CommandIds.h"
#include "filepool/Batch1DFixture.h"
#include "support/TestFiles.h"

namespace {

using namespace batch1d;

// Builds n evenly spaced values starting at 0, so Ramp(10) is 0..9 and Ramp(20, 0.5) is 0, 0.5,
// ..., 9.5.
Vec Ramp(int n, double step = 1.0) {
  Vec v;
  for (int i = 0; i < n; ++i) v.push_back(i * step);
  return v;
}

// Inherits the fixture's SetUp (headless reset plus fresh saving, scaling and substitution
// records) and its temporary folder; it only gives these tests their own suite name.
class Batch1DRangesTest : public Batch1DTest {};

TEST_F(Batch1DRangesTest, ClipProposesTheShortestFileAndCutsEveryFile) {
  FakePool pool = Pool({Ramp(10), Ramp(20, 0.5)});
  Script script;
  // The script answers dialogs in the order they open: the saving options first, then the
  // coordinates dialog.
  script.Then(NewFiles("Clip"));
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "File Pool: Clip");
    EXPECT_EQ(f.State(LeftCoordinateItem).text, "0");
    EXPECT_EQ(f.State(RightCoordinateItem).text, "9");
    EXPECT_FALSE(f.Has(CentreCoordinateItem));
    f.Type(RightCoordinateItem, "10");  // beyond the shortest file
    f.Press(1);
    // A right coordinate of 10 lies past the last index (9) of the shortest file, so OK is refused
    // and the same dialog stays open for a second answer.
    EXPECT_FALSE(f.Ended());
    f.Type(LeftCoordinateItem, "2");
    f.Type(RightCoordinateItem, "7");
    f.Press(1);
  });
  // Read before the run, because the result pool's file name carries the counter value the run
  // uses.
  const int counter = ResultPoolCounter;
  Run(pool, kCmdData1DClip);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Clip" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"f0Clip.pjn", "f1Clip.pjn"}));
  ExpectValues(Result(pool, 0), {2, 3, 4, 5, 6, 7});
  // Positions 2..7 of the half-step ramp are 2 * 0.5 = 1 up to 7 * 0.5 = 3.5.
  ExpectValues(Result(pool, 1), {1, 1.5, 2, 2.5, 3, 3.5});
  EXPECT_EQ(pool.resultPools[0][1].size1, 6);
  EXPECT_EQ(Result(pool, 1).Kind(), Kind1DProjection);
}

// Worked by hand. Left side only mirrors indices 0..2 about centre 2 onto 3..4, giving
// {1,2,3,2,1}. Right side only mirrors the other way, giving {5,4,3,4,5}. The average pairs 1 with
// 9 and 2 with 8, each giving 5, and keeps the centre value 3. The tilt line through (1, 3) and
// (3, 7) has slope 2, so 3, 7, 7 less 3, 5, 7 is {0, 2, 0}; only indices 1..3 are kept.
TEST_F(Batch1DRangesTest, SidesAndTiltByHand) {
  const struct {
    int id;
    const char* title;
    const char* stem;
    std::vector<std::pair<int, const char*>> typed;
    Vec in, out;
  } cases[] = {
      {kCmdData1DLeftSideOnly,
       "File Pool: Left Side Only",
       "Left-Side-Only",
       {{LeftCoordinateItem, "0"}, {CentreCoordinateItem, "2"}},
       {1, 2, 3, 4, 5},
       {1, 2, 3, 2, 1}},
      {kCmdData1DRightSideOnly,
       "File Pool: Right Side Only",
       "Right-Side-Only",
       {{CentreCoordinateItem, "2"}, {RightCoordinateItem, "4"}},
       {1, 2, 3, 4, 5},
       {5, 4, 3, 4, 5}},
      // Each left value with its mirror partner about the centre.
      {kCmdData1DAverageLeftAndRight,
       "File Pool: Average Left and Right",
       "Average-Left-Right",
       {{LeftCoordinateItem, "0"}, {CentreCoordinateItem, "2"}, {RightCoordinateItem, "4"}},
       {1, 2, 3, 8, 9},
       {5, 5, 3, 5, 5}},
      // Values 1..3 less the line through (1, 3) and (3, 7).
      {kCmdData1DRemoveLinearTilt,
       "File Pool: Remove Linear Tilt",
       "Removed-Tilt",
       {{LeftCoordinateItem, "1"}, {RightCoordinateItem, "3"}},
       {1, 3, 7, 7, 9},
       {0, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    FakePool pool = Pool({c.in});
    Script script;
    script.Then(NewFiles("R"));
    // Capturing c by reference is fine here: the form runs inside Run, within the same loop
    // iteration.
    script.Then([&c](Form& f) {
      EXPECT_EQ(f.Title(), c.title);
      // Only the listed items are typed. Every other coordinate keeps the value the dialog
      // proposed.
      for (const auto& [id, text] : c.typed) f.Type(id, text);
      f.Press(1);
    });
    Run(pool, c.id);
    ASSERT_EQ(pool.resultNames.size(), 1u);
    // A find result of 0 means the result pool's path begins with the folder and the stem; the
    // counter follows the stem.
    EXPECT_EQ(pool.resultNames[0].find(dir.File(c.stem)), 0u);
    ExpectValues(Result(pool, 0), c.out);
  }
}

// The reference fit uses samples 0-2 and 7-9 only, so the bump of 9s or 0s at 3..6 must not pull
// the line.
TEST_F(Batch1DRangesTest, FittedTiltStandsOnEachFilesProtocolLine) {
  // Two lines with noise outside 3..6 and a bump inside, fitted like numpy.
  const std::vector<Vec> files = {
      {1.0, 1.6, 1.9, 9, 9, 9, 9, 4.6, 5.0, 5.4},
      {-2, -2.9, -4.2, 0, 0, 0, 0, -9.1, -9.8, -11.2},
  };
  FakePool pool = Pool(files);
  Script script;
  script.Then(NewFiles("FitTilt"));
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "File Pool: Remove Linear Tilt");
    f.Type(LeftCoordinateItem, "3");
    f.Type(RightCoordinateItem, "7");
    f.Press(1);
  });
  Run(pool, kCmdData1DRemoveFittedLinearTilt);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_NE(pool.resultNames[0].find("Removed-Fitted-Tilt"), std::string::npos);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::ostringstream code;
    // np.polyfit with degree 1 returns the slope first, hence b, a. Printing with %.17g keeps full
    // double precision for the comparison.
    code << "import numpy as np\nx=np.array([0,1,2,7,8,9.])\ny=np.array([";
    for (int j : {0, 1, 2, 7, 8, 9}) code << files[i][j] << ",";
    code << "])\nb,a=np.polyfit(x,y,1)\nprint('%.17g %.17g'%(a,b))\n";
    const std::string out = testfiles::RunPython(code.str());
    double a = 0, b = 0;
    // sscanf returns the number of fields converted. Anything but 2 means the Python output was
    // not the two numbers.
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &a, &b), 2) << out;
    // The line continues the file's own line, right after its name.
    const std::string head = "\nRemove Fitted Linear Tilt: Working on File \"" +
                             dir.File("f" + std::to_string(i) + ".pjn") +
                             "\"Fitted Line y = a + bx: a = ";
    // The head string joins the closing quote of the file name directly to "Fitted Line", so the
    // fit must follow on the same protocol line as the file's name.
    const std::string& protocol = headless::ProtocolText();
    const std::size_t at = protocol.find(head);
    ASSERT_NE(at, std::string::npos) << protocol;
    double ga = 0, ea = 0, gb = 0, eb = 0;
    // Reads a, its error, b and its error from the protocol. Only a and b are compared.
    ASSERT_EQ(std::sscanf(protocol.c_str() + at + head.size(), "%lf +- %lf, b = %lf +- %lf", &ga,
                          &ea, &gb, &eb),
              4);
    // The tolerance is relative plus absolute, 1e-5 * (1 + |a|), so values near zero still get a
    // usable bound.
    EXPECT_NEAR(ga, a, 1e-5 * (1 + std::fabs(a)));
    EXPECT_NEAR(gb, b, 1e-5 * (1 + std::fabs(b)));
    // The whole profile less the line keeps the file's length.
    const DoubleArray result = Result(pool, i);
    ASSERT_EQ(result.Length(), 10);
    // Samples inside the fit range and index 5 inside the bump are both checked. The line is
    // subtracted from the whole profile, not only from the fitted samples.
    for (int j : {1, 2, 7, 8}) EXPECT_NEAR(result[j], files[i][j] - (a + b * j), 1e-9) << j;
    EXPECT_NEAR(result[5], files[i][5] - (a + b * 5), 1e-9);
  }
}

// The one-value file {4} makes the dialog propose 0, 0 and 0. OK is refused, and button 4 (Cancel)
// is the only way out. The result is one message, no pool, an unchanged counter and an empty
// protocol.
TEST_F(Batch1DRangesTest, AOneValueFileLetsOnlyCancelEndTheDialog) {
  FakePool pool = Pool({{4}, {1, 2, 3}});
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Avg"));
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(LeftCoordinateItem).text, "0");
    EXPECT_EQ(f.State(CentreCoordinateItem).text, "0");
    EXPECT_EQ(f.State(RightCoordinateItem).text, "0");
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Press(4);
  });
  Run(pool, kCmdData1DAverageLeftAndRight);
  EXPECT_EQ(headless::Messages().size(), 1u);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(headless::ProtocolText().empty());
}

// --- Mean Value -----------------------------------------------------------------------------

TEST_F(Batch1DRangesTest, MeanValueShowsMeanAndDeviationAndWritesNothing) {
  // Position by position, the mean of {1,2,3} and {3,4,5} is {2,3,4}. Each pair differs by 2, so
  // the sample deviation is sqrt((1 + 1) / (2 - 1)) = sqrt(2).
  FakePool pool = Pool({{1, 2, 3}, {3, 4, 5}});
  const int counter = ResultPoolCounter;
  Script script;  // no saving options, no dialog
  Run(pool, kCmdData1DMeanValue);
  // Two windows are opened, named after the first entry. The mean is shown as data and the
  // deviation as a graph; the two carry different kinds.
  ASSERT_EQ(pool.windows.size(), 2u);
  EXPECT_EQ(pool.windows[0].name, dir.File("f0-Mean.bin"));
  EXPECT_FALSE(pool.windows[0].graph);
  ExpectValues(pool.windows[0].data, {2, 3, 4});
  EXPECT_EQ(pool.windows[0].data.Kind(), Kind1DProjection);
  EXPECT_EQ(pool.windows[1].name, dir.File("f0-Sigma.bin"));
  EXPECT_TRUE(pool.windows[1].graph);
  const double root2 = std::sqrt(2.0);
  ExpectValues(pool.windows[1].data, {root2, root2, root2});
  EXPECT_EQ(pool.windows[1].data.Kind(), Kind1DGeneral);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // The folder still holds only the two inputs, so nothing was saved.
  EXPECT_EQ(FindFiles(const_cast<char*>(dir.Path().c_str())).GetUsedCount(), 2);
  EXPECT_TRUE(InProtocol("\nMean Value: Working on File \"" + dir.File("f1.pjn") + "\""));
  EXPECT_FALSE(InProtocol("Invalid"));
  EXPECT_EQ(headless::ProgressCalls().at(1).title, "Filepool: Mean Value");
  // The frame is disabled for the run and enabled again afterwards.
  EXPECT_EQ(pool.enableCalls, (std::vector<bool>{false, true}));
}

// At position 0 the values 1, 3, 5 have mean 3 and squared differences 4 + 0 + 4 = 8, and 8 / (3 -
// 1) = 4 gives deviation 2. Position 1 (2, 6, 10) gives 32 / 2 = 16, so 4.
TEST_F(Batch1DRangesTest, MeanValueCountsOnlyTheFilesItCouldAdd) {
  // Sample deviation (k - 1): mean (3, 6) and deviation (2, 4) by hand.
  FakePool pool = Pool({{1, 2}, {3, 6}, {5, 10}});
  Script script;
  Run(pool, kCmdData1DMeanValue);
  ASSERT_EQ(pool.windows.size(), 2u);
  ExpectValues(pool.windows[0].data, {3, 6});
  ExpectValues(pool.windows[1].data, {2, 4});

  // Without the middle file: k = 2, deviations sqrt(8) and sqrt(32).
  std::remove(dir.File("f1.pjn").c_str());
  // With f1 gone, {1,2} and {5,10} remain. The mean is still {3,6}, and the deviations are sqrt(8
  // / 1) and sqrt(32 / 1).
  Run(pool, kCmdData1DMeanValue);
  ASSERT_EQ(pool.windows.size(), 4u);
  ExpectValues(pool.windows[2].data, {3, 6});
  ExpectValues(pool.windows[3].data, {std::sqrt(8.0), std::sqrt(32.0)});

  // One file left: the mean is that file, every deviation +INF.
  std::remove(dir.File("f0.pjn").c_str());
  // With k = 1 the divisor k - 1 is 0, which shows as +INF at every position.
  Run(pool, kCmdData1DMeanValue);
  ASSERT_EQ(pool.windows.size(), 6u);
  ExpectValues(pool.windows[4].data, {5, 10});
  ExpectValues(pool.windows[5].data, {kInf, kInf});
  // The windows are named after the first entry, readable or not.
  EXPECT_EQ(pool.windows[4].name, dir.File("f0-Mean.bin"));

  // Five equal files: the sums leave a difference a little below zero,
  // which is a deviation of 0.
  const Vec values = {0.3, 0.7, 5.1};
  // Five copies of the same values: summed squares can leave a tiny negative variance through
  // rounding, and the code is expected to show it as exactly 0.
  FakePool equal = Pool({values, values, values, values, values});
  Run(equal, kCmdData1DMeanValue);
  ASSERT_EQ(equal.windows.size(), 2u);
  ExpectValues(equal.windows[1].data, {0, 0, 0});
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(equal.windows[0].data[j], values[j], 1e-15);

  // None: nothing shown. An invalid value makes its place invalid.
  std::remove(dir.File("f2.pjn").c_str());
  // With all three files removed, no window is added and the count stays 6.
  Run(pool, kCmdData1DMeanValue);
  EXPECT_EQ(pool.windows.size(), 6u);
  FakePool nan = Pool({{1, kNaN}, {3, 4}});
  // The NaN at position 1 makes both mean and deviation invalid there. Position 0 (1 and 3) still
  // gives 2 and sqrt(2).
  Run(nan, kCmdData1DMeanValue);
  ASSERT_EQ(nan.windows.size(), 2u);
  ExpectValues(nan.windows[0].data, {2, kNaN});
  ExpectValues(nan.windows[1].data, {std::sqrt(2.0), kNaN});
}

TEST_F(Batch1DRangesTest, MeanValueRefusesFilesOfAnotherSizeAndOpensNothingAfterAnAbort) {
  // The lengths 100, 100 and 101 mean the third file breaks the same-size check. It is named,
  // selected (index 2), and the run stops before any progress window or result.
  FakePool pool = Pool({Ramp(100), Ramp(100), Ramp(101)});
  Script script;
  Run(pool, kCmdData1DMeanValue);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Mean Value");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"f2.pjn\".\nThe 1D-Data do not have all the Same Size");
  EXPECT_EQ(pool.selected, std::vector<int>{2});
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_TRUE(pool.windows.empty());

  FakePool same = Pool({{1}, {2}, {3}});
  headless::Reset();
  // Aborting during the run over three one-value files opens no result window and leaves no
  // progress window. The frame is re-enabled.
  headless::AbortAtUpdate(3);
  Run(same, kCmdData1DMeanValue);
  EXPECT_TRUE(same.windows.empty());
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
  EXPECT_TRUE(same.enabled);
}

// --- Subtract 1D-Data -------------------------------------------------------------------------

TEST_F(Batch1DRangesTest, SubtractTakesTheChosenFileFromEveryFile) {
  // The first two files are listed with three values. f2 is rewritten with two values after
  // listing, so it is refused when read.
  FakePool pool = Pool({{5, 7, 9}, {1, 1, 1}, {0, 0, 0}});
  WriteData(dir.File("d.pjn"), FromValues({1, 2, 3.5}, Kind1DProjection), kProjectionBinary);
  // The third file has changed its length since it was listed.
  WriteData(dir.File("f2.pjn"), FromValues({0, 0}, Kind1DProjection), kProjectionBinary);
  // The queued answer is returned by the next file selector, which picks d.pjn as the data to
  // subtract.
  headless::QueueOpenFileAnswer(dir.File("d.pjn").c_str());
  Script script;
  script.Then(NewFiles("Sub"));
  const int counter = ResultPoolCounter;
  // The run records one check call for its command, clearing the mark.
  Run(pool, kCmdData1DSubtractDistribution);
  EXPECT_EQ(pool.checks,
            (std::vector<std::pair<int, bool>>{{kCmdData1DSubtractDistribution, false}}));
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Choose a 1D-Data File to Subtract");
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard,
            "1D-Data (*.pjn,*.abl,*.abr,*.bin,*.dat)|*.pjn;*.abl;*.abr;*.bin;*.dat");
  EXPECT_EQ(headless::SelectorCalls()[0].flags, 1);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Subtract" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"f0Sub.pjn", "f1Sub.pjn"}));
  // The file minus the chosen data, not the reverse.
  ExpectValues(Result(pool, 0), {4, 5, 5.5});
  ExpectValues(Result(pool, 1), {0, -1, -2.5});
  EXPECT_TRUE(InProtocol("\n  Invalid 1D-Data \"" + dir.File("f2.pjn") + "\""));
  EXPECT_TRUE(InProtocol("\nSubtract 1D Data Array: Working on File \"" + dir.File("f0.pjn")));
  // The chosen file is never named in the protocol; only pool files are.
  EXPECT_FALSE(InProtocol("d.pjn"));
  EXPECT_EQ(headless::ProgressCalls().at(1).title, "Filepool: Subtract 1D Data Array");
}

TEST_F(Batch1DRangesTest, SubtractEndsAtItsChecksAndAlwaysClearsItsMark) {
  // Files of different sizes.
  FakePool mixed = Pool({{1, 2}, {1, 2, 3}});
  Script script;
  // Different lengths in the pool stop the command before the selector is ever opened.
  Run(mixed, kCmdData1DSubtractDistribution);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Subtract");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"f1.pjn\".\nThe 1D-Data Files do not have all the Same Size");
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
  EXPECT_TRUE(headless::SelectorCalls().empty());

  // A refused kind: the mark is cleared before the refusal.
  WriteData(dir.File("d.pha"), fieldtest::FromRows({{1.0}}, Kind2DPhase), 0x849);
  FakePool refused(dir.File("pool.fpl"), PoolOf(dir.Path(), {"d.pha"}));
  headless::Reset();
  // A 2D file is refused by kind, and the mark is still cleared once.
  Run(refused, kCmdData1DSubtractDistribution);
  EXPECT_EQ(refused.checks,
            (std::vector<std::pair<int, bool>>{{kCmdData1DSubtractDistribution, false}}));
  EXPECT_EQ(headless::Messages().at(0).title, "Filepool Error: Subtract 1D-Data");

  // Cancel in the selector: no message; a file of another length: its message.
  FakePool pool = Pool({{1, 2}, {3, 4}});
  headless::Reset();
  // No queued answer means the selector is cancelled: no message, and the mark is cleared once.
  Run(pool, kCmdData1DSubtractDistribution);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(pool.checks.size(), 1u);
  WriteData(dir.File("d.pjn"), FromValues({1, 2, 3}, Kind1DProjection), kProjectionBinary);
  // d.pjn has three values against the pool's two, and missing.pjn does not exist. Both end with
  // the same last message.
  for (const std::string& chosen : {dir.File("d.pjn"), dir.File("missing.pjn")}) {
    headless::Reset();
    headless::QueueOpenFileAnswer(chosen.c_str());
    Run(pool, kCmdData1DSubtractDistribution);
    // A file that does not open has the open check's box first.
    ASSERT_FALSE(headless::Messages().empty()) << chosen;
    EXPECT_EQ(headless::Messages().back().title, "Filepool Error: Subtract 1D-Data");
    EXPECT_EQ(headless::Messages().back().text,
              "The 1D-Data to Subtract is not Valid or does not have the Same Length");
  }
  // None of these runs wrote a pool or opened a progress window.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

// --- Add 1D Data Files ----------------------------------------------------------------------

TEST_F(Batch1DRangesTest, TheFirstTwelveFilesBecomeTheCurvesOfOneGraph) {
  std::vector<Vec> files;
  // Fifteen two-value files, each starting with its own index, so every curve can be traced to its
  // file.
  for (int i = 0; i < 15; ++i) files.push_back({double(i), 1});
  FakePool pool = Pool(files);
  const int counter = ResultPoolCounter;
  Script script;
  Run(pool, kCmdMultiLineAdd1DDataFiles);
  ASSERT_EQ(pool.graphs.size(), 1u);
  // Only the first twelve entries become curves.
  ASSERT_EQ(pool.graphs[0].size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(pool.graphs[0][i].first, dir.File("f" + std::to_string(i) + ".pjn"));
    ExpectValues(pool.graphs[0][i].second, {double(i), 1});
  }
  // No progress, no protocol line, the frame left enabled, no pool.
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_TRUE(pool.enableCalls.empty());
  EXPECT_EQ(ResultPoolCounter, counter);

  // An unreadable third file: eleven curves, the thirteenth still unused.
  std::remove(dir.File("f2.pjn").c_str());
  // With f2 unreadable, curves come from f0, f1 and f3..f11: eleven curves. f12 is not taken, so
  // the limit counts entries looked at, not curves made.
  Run(pool, kCmdMultiLineAdd1DDataFiles);
  ASSERT_EQ(pool.graphs.size(), 2u);
  ASSERT_EQ(pool.graphs[1].size(), 11u);
  EXPECT_EQ(pool.graphs[1][2].first, dir.File("f3.pjn"));
  EXPECT_EQ(pool.graphs[1][10].first, dir.File("f11.pjn"));

  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  // An empty pool shows the error message and adds no graph.
  Run(empty, kCmdMultiLineAdd1DDataFiles);
  EXPECT_EQ(headless::Messages().back().text,
            "No Files in Filepool on which  \"Add to Multiline Window\"  Can be Applied.");
  EXPECT_EQ(headless::Messages().back().title, "Filepool Error: Add to Multiline Window");
  EXPECT_TRUE(empty.graphs.empty());
}

}  // namespace
