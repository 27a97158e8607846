// The Abel batches of the file pool: pools of Abel integral profiles of
// known distributions, inverted by f-interpolation and the Fourier method;
// each file's results equal the core method on the same input and come
// close to the analytic distribution; the side results go to pools of
// their own, numbered like the inversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "forms/AbelDialogs.h"
#include "forms/ArtDialog.h"
#include "forms/ConvolutionDialog.h"
#include "forms/FormScript.h"
#include "filepool/AbelBatchFixture.h"
#include "filepool/BatchOperations.h"

namespace {

using abelbatch::AbelBatchTest;
using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;

// The dialog of the number of polynoms, or of the orders, with the
// coordinates and the three check boxes.
formscript::Action Series(const std::string& first, const std::string& second, bool show,
                          int left = 0, int centre = 50) {
  // Captured by value; the second value is typed only when given, since the f-interpolation dialog
  // takes one value and the Fourier dialog two; the three check boxes are all set alike.
  return [=](Form& f) {
    f.Type(AbelFirstValueItem, first);
    if (!second.empty()) f.Type(AbelSecondValueItem, second);
    f.Type(AbelLeftItem, std::to_string(left));
    f.Type(AbelCentreItem, std::to_string(centre));
    for (int item : {AbelShowIntegralItem, AbelShowDeviationItem, AbelShow2DItem})
      f.SetCheck(item, show);
    f.Press(1);
  };
}

// Each result must equal what the core method gives for the same input, and the inversion must
// also come near the analytic parabola.
TEST_F(AbelBatchTest, FInterpolationWritesEveryResultAsTheCoreMethodGivesIt) {
  // Two parabola profiles, p0.abl and p1.abl, with amplitudes 1.0 and 2.5.
  FakePool pool = ParabolaPool({1.0, 2.5});
  const int counter = ResultPoolCounter;
  Script script;
  // The coordinates start at 0 and the shortest length / 2.
  script.Then(NewFiles()).Then([](Form& f) {
    // The coordinates are proposed before anything is typed.
    EXPECT_EQ(f.State(AbelLeftItem).text, "0");
    EXPECT_EQ(f.State(AbelCentreItem).text, "50");
    // 8 polynoms, and the check boxes on, so all three side results are written.
    Series("8", "", true)(f);
  });
  Run(pool, kCmdAbelInversionFInterpolation);

  // Four pools, side results first, all with the number of the run.
  const std::string n = std::to_string(counter);
  // The side pools are listed before the inversion pool, and all four carry the same counter value
  // n.
  EXPECT_EQ(pool.resultNames,
            (std::vector<std::string>{dir.File("Abel-Integral-fint" + n + ".fpl"),
                                      dir.File("Abel-Deviation-fint" + n + ".fpl"),
                                      dir.File("Abel-2D-Data-fint" + n + ".fpl"),
                                      dir.File("Abel-Inversion-fint" + n + ".fpl")}));
  // Four pools, yet the counter moves on only once per run.
  EXPECT_EQ(ResultPoolCounter, counter + 1);
  ASSERT_EQ(pool.resultPools.size(), 4u);
  EXPECT_EQ(Names(pool.resultPools[3]), (std::vector<std::string>{"p0Abel.abr", "p1Abel.abr"}));
  EXPECT_EQ(Names(pool.resultPools[0]),
            (std::vector<std::string>{"p0AbelIntegral.abl", "p1AbelIntegral.abl"}));
  EXPECT_EQ(Names(pool.resultPools[1]),
            (std::vector<std::string>{"p0AbelDeviation.abl", "p1AbelDeviation.abl"}));
  EXPECT_EQ(Names(pool.resultPools[2]),
            (std::vector<std::string>{"p0Abel2D-Data.bin", "p1Abel2D-Data.bin"}));
  EXPECT_EQ(pool.resultPools[3][0].type, 0x14089u);
  // Centre 50 with left 0 gives 50 + 1 + 50 = 101 values for the inversion and a 101-wide field.
  EXPECT_EQ(pool.resultPools[3][0].size1, 101);
  EXPECT_EQ(pool.resultPools[2][0].type, 0x49u);
  EXPECT_EQ(pool.resultPools[2][0].size2, 101);

  // Each file is checked against its own run of the core method.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const DoubleArray input = ReadProfile("p" + std::to_string(i) + ".abl");
    DoubleArray integral, deviation;
    int best = 0;
    double q1 = 0, q2 = 0;
    // The core method gets the dialog's settings, with 8 passed for both polynom arguments, and
    // fills the integral and deviation that the side files are compared with.
    const DoubleArray expected = input.AbelInversionFInterpolation(
        0, 50, 8, 8, nullptr, integral, deviation, &best, &q1, &q2);
    const std::string stem = "p" + std::to_string(i) + "Abel";
    const DoubleArray inversion = ReadProfile(stem + ".abr");
    ExpectSameValues(inversion, expected);
    EXPECT_EQ(inversion.Kind(), Kind1DAbelReconstruction);
    // The distribution itself: amplitude (1 - (r/50)^2).
    ExpectParabola(inversion, i == 0 ? 1.0 : 2.5, 0.05);
    ExpectSameValues(ReadProfile(stem + "Integral.abl"), integral);
    ExpectSameValues(ReadProfile(stem + "Deviation.abl"), deviation);
    const DoubleField field = pooltest::ReadField(dir.File(stem + "2D-Data.bin"));
    ASSERT_EQ(field.Width(), 101);
    EXPECT_EQ(field.Kind(), Kind2DGeneral);
    // The centre pixel holds the centre value, the middle row the profile.
    EXPECT_EQ(field.GetRowData(50)[50], expected[50]);
    EXPECT_EQ(field.GetRowData(50)[10], expected[10]);
  }
  const std::string& protocol = headless::ProtocolText();
  // The protocol line ends with the best number of polynoms that the method reports for the file.
  EXPECT_NE(protocol.find("\nAbel Inversion - f-Interpolation: Working on File \"" +
                          dir.File("p1.abl") + "\"  Best Number of Polynoms: 8\n"),
            std::string::npos)
      << protocol;
  // The results in the order inversion, 2D data, integral, deviation.
  const auto at = [&](const std::string& name) { return protocol.find(dir.File(name)); };
  EXPECT_LT(at("p0Abel.abr"), at("p0Abel2D-Data.bin"));
  EXPECT_LT(at("p0Abel2D-Data.bin"), at("p0AbelIntegral.abl"));
  EXPECT_LT(at("p0AbelIntegral.abl"), at("p0AbelDeviation.abl"));
  EXPECT_EQ(headless::ProgressCalls()[0].title, "Filepool: Abel Inversion - f-Interpolation");
}

// Without the check boxes only the inversion pool is made.
TEST_F(AbelBatchTest, FourierMethodFitsTheOrdersAskedForAndWritesOnlyTheInversion) {
  FakePool pool = ParabolaPool({1.0});
  const int counter = ResultPoolCounter;
  Script script;
  // Orders 1 to 10, with the side results switched off.
  script.Then(NewFiles("Four")).Then(Series("1", "10", false));
  Run(pool, kCmdAbelInversionFourierMethod);
  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Abel-Inversion-four" + std::to_string(counter) + ".fpl"));
  const DoubleArray input = ReadProfile("p0.abl");
  DoubleArray integral, deviation;
  int lower = 0, upper = 0;
  double q1 = 0, q2 = 0;
  // The same orders, with false as in the dialog; lower and upper receive the orders that the
  // method reports.
  const DoubleArray expected = input.AbelInversionFourierMethod(
      0, 50, 1, 10, false, nullptr, integral, deviation, &lower, &upper, &q1, &q2);
  ExpectSameValues(ReadProfile("p0Four.abr"), expected);
  ExpectParabola(ReadProfile("p0Four.abr"), 1.0, 0.05);
  // The protocol gives the range of orders for the file.
  EXPECT_NE(headless::ProtocolText().find("\"  Best Order of Model Functions:  1 - 10\n"),
            std::string::npos)
      << headless::ProtocolText();
  // kCmdAbelInversionFInterpolation and kCmdAbelInversionFourierMethod share the '*' text.
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kCmdAbelInversionFInterpolation)), "Four");
}

// p1's edge is raised to 1e-300, and any value other than 0 at the left edge gets the file
// refused.
TEST_F(AbelBatchTest, ProfilesNotZeroAtTheEdgeOrUnreadableAreReportedAndSkipped) {
  FakePool good = ParabolaPool({1.0, 1.0});
  DoubleArray raised = ReadProfile("p1.abl");
  raised[0] = 1e-300;
  WriteProfile("p1.abl", raised.Copy());
  // The third entry's file vanishes after it was added.
  WriteProfile("gone.abl", raised.Copy());
  PoolEntries entries = PoolOf(dir.Path(), {"p0.abl", "p1.abl", "gone.abl"});
  std::remove(dir.File("gone.abl").c_str());
  FakePool pool(dir.File("pool.fpl"), std::move(entries));
  Script script;
  script.Then(NewFiles()).Then(Series("4", "", false));
  Run(pool, kCmdAbelInversionFInterpolation);
  const std::string& protocol = headless::ProtocolText();
  // A missing file and a profile not 0 at the edge get the same report.
  for (const char* name : {"p1.abl", "gone.abl"})
    EXPECT_NE(protocol.find("\n  Error! File \"" + dir.File(name) +
                            "\" cannot be Abel-Inverted.\n  Data are either Invalid or Left "
                            "Coordinate is not 0."),
              std::string::npos)
        << name << protocol;
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The run goes on after each refusal; only p0 is inverted.
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"p0Abel.abr"});
}

TEST_F(AbelBatchTest, ACentreBeyondAFileReportsEveryResultInvalid) {
  // The shortest profile has 60 values: centre 30 is proposed, and the
  // dialog takes up to 60, which lies inside the longer file only.
  FakePool pool = ParabolaPool({1.0});
  // The shorter profile decides the proposed centre; centre 60 then lies beyond it.
  WriteProfile("short.abl", abeltest::ProfileOf(abeltest::PowerOfParabola(29, 1).F, 0, 29, 1));
  FakePool mixed(dir.File("pool.fpl"), PoolOf(dir.Path(), {"short.abl", "p0.abl"}));
  // p0 is inverted about another centre than its own: without the strict
  // symmetry check, as the preference allows.
  mixed.strictSymmetry = false;
  Script script;
  script.Then(NewFiles()).Then([](Form& f) {
    // Half the shortest length, 60 / 2 = 30.
    EXPECT_EQ(f.State(AbelCentreItem).text, "30");
    Series("4", "", true, 0, 60)(f);
  });
  Run(mixed, kCmdAbelInversionFInterpolation);
  const std::string& protocol = headless::ProtocolText();
  // Each of short.abl's four results is reported as invalid under its own output name; %s stands
  // for the directory and is replaced below.
  for (const char* line :
       {"\n  Invalid 1D-Data \"%s/shortAbel.abr\"", "\n  Invalid 2D-Data \"%s/shortAbel2D-Data.bin\"",
        "\n  Invalid 1D-Data \"%s/shortAbelIntegral.abl\"",
        "\n  Invalid 1D-Data \"%s/shortAbelDeviation.abl\""}) {
    std::string text = line;
    text.replace(text.find("%s"), 2, dir.Path());
    EXPECT_NE(protocol.find(text), std::string::npos) << text << protocol;
  }
  // No best-number line is written for the file whose inversion failed.
  EXPECT_EQ(protocol.find("Best Number of Polynoms: 0"), std::string::npos);
  // p0's results still fill all four pools.
  ASSERT_EQ(mixed.resultPools.size(), 4u);
  EXPECT_EQ(Names(mixed.resultPools[3]), std::vector<std::string>{"p0Abel.abr"});
}

// Both refusals use the operation's own title, and a pool with nothing to work on is refused
// before any dialog.
TEST_F(AbelBatchTest, KindTestsUseTheOperationsTitles) {
  FakePool pool = ParabolaPool({1.0});
  DoubleArray reconstruction = abeltest::ProfileOf(abeltest::UniformDisc(5).F, 0, 5);
  reconstruction.SetKind(Kind1DAbelReconstruction);
  // A profile marked as an Abel reconstruction, which neither inversion takes as input.
  pooltest::WriteData(dir.File("r.abr"), reconstruction, 0x14089);
  // A general profile, not an Abel integral, so no entry of the none pool can be taken.
  DoubleArray general(5, true);
  pooltest::WriteData(dir.File("g.bin"), general, 0x89);
  FakePool refused(dir.File("pool.fpl"), PoolOf(dir.Path(), {"p0.abl", "r.abr"}));
  FakePool none(dir.File("pool.fpl"), PoolOf(dir.Path(), {"g.bin"}));
  Script script;
  // No answers are queued: both runs end at their messages.
  Run(refused, kCmdAbelInversionFourierMethod);
  Run(none, kCmdAbelInversionFInterpolation);
  const auto& messages = headless::Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "Filepool Error: Abel Inversion using Fourier-Method");
  // The message names the refused file.
  EXPECT_NE(messages[0].text.find("\"r.abr\""), std::string::npos);
  // Index 1, r.abr, is left selected.
  EXPECT_EQ(refused.selected, std::vector<int>{1});
  EXPECT_EQ(messages[1].title, "Filepool Error: Abel Inversion using f-Interpolation");
  EXPECT_EQ(messages[1].text,
            "No Files in Filepool on which  \"Abel Inversion using f-Interpolation\"  Can be "
            "Applied.");
}

TEST_F(AbelBatchTest, AbortKeepsTheResultsWrittenInTheirPools) {
  FakePool pool = ParabolaPool({1.0, 1.0, 1.0});
  const int counter = ResultPoolCounter;
  {
    Script script;
    script.Then(NewFiles()).Then(Series("4", "", false));
    // The window, file 1, then file 2: the abort comes while the second of three files is worked
    // on.
    headless::AbortAtUpdate(3);  // the window, file 1, then file 2 finds the abort
    Run(pool, kCmdAbelInversionFInterpolation);
  }
  // The protocol reports the abort with a percentage.
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted (66%)"), std::string::npos);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"p0Abel.abr"});
  // The pool kept for p0 moved the counter on.
  EXPECT_EQ(ResultPoolCounter, counter + 1);

  // Cancel in the method's dialog: nothing at all.
  headless::Reset();
  Script cancel;
  // Press(4) cancels the method's dialog.
  cancel.Then(NewFiles()).Then([](Form& f) { f.Press(4); });
  Run(pool, kCmdAbelInversionFInterpolation);
  EXPECT_EQ(pool.resultPools.size(), 1u);
  // Not even a protocol line: a cancel stops the run before any work is done.
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_EQ(ResultPoolCounter, counter + 1);
}

// The number of radial projections with the coordinates and the check boxes.
formscript::Action Radial(int projections, bool show, int left, int centre) {
  // Like Series, but the single value is the number of radial projections.
  return [=](Form& f) {
    f.Type(AbelFirstValueItem, std::to_string(projections));
    f.Type(AbelLeftItem, std::to_string(left));
    f.Type(AbelCentreItem, std::to_string(centre));
    for (int item : {AbelShowIntegralItem, AbelShowDeviationItem, AbelShow2DItem})
      f.SetCheck(item, show);
    f.Press(1);
  };
}

// count copies of the profile at the angles k 180 / count degrees.
TomoData Projections(const DoubleArray& profile, int count, std::vector<double>* angles = nullptr) {
  // count copies of the profile, each with its angle; the angles are also handed back when asked
  // for.
  tEntry<tomoProjection> list;
  for (int k = 0; k < count; ++k) {
    // Even steps over half a turn: for count 4 the angles are 0, 45, 90 and 135.
    list.At(k).angle = k * 180.0 / count;
    list.At(k).data = profile.Copy();
    if (angles) angles->push_back(k * 180.0 / count);
  }
  return TomoData(list);
}

// The radial methods mirror the profile's left side about the centre and reconstruct from copies
// of it at even angles; the results must equal that reconstruction done directly.
TEST_F(AbelBatchTest, RadialConvolutionReconstructsFromMirroredProfilesAtEvenAngles) {
  // 12 values: only the first six (left 0 .. centre 5) enter the results.
  FakePool pool = ParabolaPool({1.0}, 5);
  // p1 differs from p0 only at index 11, beyond the centre 5.
  DoubleArray longer = abeltest::ProfileOf(abeltest::PowerOfParabola(5, 1).F, 0, 5, 1);
  // 1000 lies beyond the mirrored side, so it must not reach any result.
  longer[11] = 1000.0;
  WriteProfile("p1.abl", std::move(longer));
  FakePool both(dir.File("pool.fpl"), PoolOf(dir.Path(), {"p0.abl", "p1.abl"}));
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles())
      .Then([](Form& f) {
        // The proposed centre follows from the shorter file's length.
        EXPECT_EQ(f.State(AbelCentreItem).text, "5");
        Radial(4, true, 0, 5)(f);
      })
      .Then([](Form& f) {
        // The size follows from the coordinates and cannot be changed.
        EXPECT_EQ(f.State(ConvolutionSize).text, "11");
        EXPECT_FALSE(f.State(ConvolutionSize).enabled && f.State(ConvolutionSize).editable);
        // The Hanning value and the length unit, repeated below in the direct call.
        f.Type(ConvolutionHanning, "0.8");
        f.Type(ConvolutionLengthUnit, "1");
        f.Press(1);
      });
  Run(both, kCmdAbelRadialDataConvolution);
  const std::string n = std::to_string(counter);
  EXPECT_EQ(both.resultNames,
            (std::vector<std::string>{dir.File("Abel-Integral-Conv" + n + ".fpl"),
                                      dir.File("Abel-Deviation-Conv" + n + ".fpl"),
                                      dir.File("Abel-2D-Data-Conv" + n + ".fpl"),
                                      dir.File("Abel-Inversion-Conv" + n + ".fpl")}));
  for (const char* file : {"p0", "p1"}) {
    SCOPED_TRACE(file);
    const std::string stem = std::string(file) + "Abel";
    // The left side from 0 to 5, mirrored: 11 values, with index 11 left out.
    const DoubleArray symmetric = ReadProfile(std::string(file) + ".abl").LeftSideOnly(0, 5);
    ASSERT_EQ(symmetric.Length(), 11);
    std::vector<double> angles;
    // The reconstruction made directly, from 4 projections, with size 11 and the dialog's 0.8 and
    // 1.
    const DoubleField expected = Projections(symmetric, 4, &angles).ConvolutionBackProjection(
        11, 0.8, 1, nullptr);
    EXPECT_EQ(angles, (std::vector<double>{0, 45, 90, 135}));
    ASSERT_FALSE(expected.IsEmpty());
    const DoubleField field = pooltest::ReadField(dir.File(stem + "2D-Data.bin"));
    EXPECT_EQ(field.Kind(), Kind2DTomoReconstruction);
    // The field is the whole reconstruction, value for value.
    EXPECT_EQ(fieldtest::Values(field), fieldtest::Values(expected));
    const DoubleArray inversion = ReadProfile(stem + ".abr");
    // The inversion is the reconstruction's centre row, 5.
    ExpectSameValues(inversion, expected.GetRowData(5));
    EXPECT_EQ(inversion.Kind(), Kind1DAbelReconstruction);
    // The integral: column sums of the inversion turned about its centre.
    const DoubleArray integral = inversion.RotateToField(0, 5).SumOfColumns();
    ExpectSameValues(ReadProfile(stem + "Integral.abl"), integral);
    // The deviation is the mirrored input less that integral.
    DoubleArray deviation = symmetric.Copy();
    ASSERT_TRUE(deviation.Subtract(integral));
    ExpectSameValues(ReadProfile(stem + "Deviation.abl"), deviation);
  }
  EXPECT_EQ(both.resultPools[2][0].type, 0xC049u);
  // The pool is in file order, so p0's field comes first.
  EXPECT_EQ(Names(both.resultPools[2])[0], "p0Abel2D-Data.bin");
  EXPECT_NE(headless::ProtocolText().find("\nRadial Data - Convolution: Working on File"),
            std::string::npos);
}

TEST_F(AbelBatchTest, RadialConvolutionOfAParabolasProjectionGivesTheParabola) {
  // Centre 20 gives 41 values.
  FakePool pool = ParabolaPool({2.0}, 20);
  Script script;
  // 32 projections and no side results, then the convolution dialog.
  script.Then(NewFiles()).Then(Radial(32, false, 0, 20)).Then([](Form& f) {
    f.Type(ConvolutionHanning, "1");
    f.Type(ConvolutionLengthUnit, "1");
    f.Press(1);
  });
  Run(pool, kCmdAbelRadialDataConvolution);
  const DoubleArray inversion = ReadProfile("p0Abel.abr");
  ASSERT_EQ(inversion.Length(), 41);
  // The tolerance is set by the edge sample.
  ExpectParabola(inversion, 2.0, 0.05);  // the edge sample is the worst
}

TEST_F(AbelBatchTest, RadialArtStartsEveryFileFromTheDialogsValuesAndStartField) {
  FakePool pool = ParabolaPool({1.0, 3.0, 0.5}, 5);
  // The start field varies only along x: 0.1 times the column.
  DoubleField start(11, 11, true);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) start.Rows()[y][x] = 0.1 * x;
  start.SetKind(Kind2DTomoReconstruction);
  // The start field is written as a tomographic reconstruction for the ART dialog to read.
  pooltest::WriteData(dir.File("start.tor"), start, 0xC049);
  Script script;
  script.Then(NewFiles()).Then(Radial(3, false, 0, 5)).Then([&](Form& f) {
    // 7 iterations, starting from the precalculated field.
    f.Type(ArtIterations, "7");
    f.SetCheck(ArtPrecalculated, true);
    f.Type(ArtFileName, dir.File("start.tor"));
    f.Press(1);
  });
  Run(pool, kCmdAbelRadialDataArt);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  ASSERT_EQ(Names(pool.resultPools[0]).size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const DoubleArray symmetric = ReadProfile("p" + std::to_string(i) + ".abl").LeftSideOnly(0, 5);
    // Fresh values for every file: the method takes these through pointers, so each file starts
    // from the dialog's iterations and from the run's minimum correction and error.
    int iterations = 7;
    double minCorrection = AID.minCorrection, minError = AID.minIterationError;
    const DoubleField expected = Projections(symmetric, 3).AlgebraicReconstruction(
        11, AID.parameters, &iterations, &minCorrection, &minError, start, nullptr);
    ASSERT_FALSE(expected.IsEmpty());
    // Each file's inversion is the centre row of its own reconstruction from the shared start
    // field.
    ExpectSameValues(ReadProfile("p" + std::to_string(i) + "Abel.abr"), expected.GetRowData(5));
  }
}

TEST_F(AbelBatchTest, RadialArtAsksAboutAStartFieldOfAnotherSize) {
  FakePool pool = ParabolaPool({1.0}, 5);
  // 11 x 13, while the reconstruction is 11 x 11.
  pooltest::WriteData(dir.File("odd.bin"), DoubleField(11, 13, true), 0x49);
  const int counter = ResultPoolCounter;
  // ART with the odd start field; the iterations keep the value the dialog shows.
  auto art = [&](Form& f) {
    f.SetCheck(ArtPrecalculated, true);
    f.Type(ArtFileName, dir.File("odd.bin"));
    f.Press(1);
  };
  {
    Script script;
    script.Then(NewFiles()).Then(Radial(2, false, 0, 5)).Then(art);
    // No stops the run before any file is worked on.
    headless::QueueMessageAnswer(AnswerNo);
    Run(pool, kCmdAbelRadialDataArt);
  }
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "ART Input Error");
  EXPECT_EQ(headless::Messages()[0].text,
            "The Precalculated File to Use is not Valid. Should the Calculation Proceed Without "
            "a Precalculated File?");
  // No pool, no move of the counter and no work line.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_EQ(headless::ProtocolText().find("Working on File"), std::string::npos);

  // Yes: every file from zeros.
  headless::Reset();
  Script script;
  script.Then(NewFiles()).Then(Radial(2, false, 0, 5)).Then(art);
  // Yes goes on without the start field.
  headless::QueueMessageAnswer(AnswerYes);
  Run(pool, kCmdAbelRadialDataArt);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const DoubleArray symmetric = ReadProfile("p0.abl").LeftSideOnly(0, 5);
  // The default iterations and a field of zeros, as the run uses for every file.
  int iterations = AID.maxIterations;
  double minCorrection = AID.minCorrection, minError = AID.minIterationError;
  const DoubleField expected = Projections(symmetric, 2).AlgebraicReconstruction(
      11, AID.parameters, &iterations, &minCorrection, &minError, DoubleField(11, 11, true),
      nullptr);
  ExpectSameValues(ReadProfile("p0Abel.abr"), expected.GetRowData(5));
}

// Answers the Backus-Gilbert dialog: the trade-off as the first value, relative errors, the three
// side results and the coordinates.
formscript::Action BackusGilbert(bool relativeError, bool integral, bool deviation, bool field2D,
                                 int left, int centre, const char* tradeoff = "5e-07") {
  return [=](Form& f) {
    f.Type(AbelFirstValueItem, tradeoff);
    f.SetCheck(AbelRelativeErrorItem, relativeError);
    f.SetCheck(AbelShowIntegralItem, integral);
    f.SetCheck(AbelShowDeviationItem, deviation);
    f.SetCheck(AbelShow2DItem, field2D);
    f.Type(AbelLeftItem, std::to_string(left));
    f.Type(AbelCentreItem, std::to_string(centre));
    f.Press(1);
  };
}

// The third line of each mode 1 progress update that has four lines: the line that names the
// radius or the file being worked on.
std::vector<std::string> ThirdLines() {
  std::vector<std::string> lines;
  for (const headless::ProgressRecord& p : headless::ProgressCalls())
    if (p.mode == 1 && p.lines.size() == 4) lines.push_back(p.lines[2]);
  return lines;
}

TEST_F(AbelBatchTest, BackusGilbertWithConstantErrorsSolvesEachRadiusOnceForThePool) {
  // Two files with centre 20.
  FakePool pool = ParabolaPool({1.0, 4.0}, 20);
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles()).Then([](Form& f) {
    EXPECT_EQ(f.State(AbelCentreItem).text, "20");
    // Constant errors, with all side results written.
    BackusGilbert(false, true, true, true, 0, 20)(f);
  });
  Run(pool, kCmdAbelInversionBackusGilbertMethod);
  const std::string n = std::to_string(counter);
  EXPECT_EQ(pool.resultNames,
            (std::vector<std::string>{dir.File("Abel-Integral-Backus" + n + ".fpl"),
                                      dir.File("Abel-Deviation-Backus" + n + ".fpl"),
                                      dir.File("Abel-2D-Data-Backus" + n + ".fpl"),
                                      dir.File("Abel-Inversion-Backus" + n + ".fpl")}));
  EXPECT_EQ(ResultPoolCounter, counter + 1);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string stem = "p" + std::to_string(i) + "Abel";
    const DoubleArray input = ReadProfile("p" + std::to_string(i) + ".abl");
    // Each file equals the core method with the dialog's trade-off and constant errors.
    const DoubleArray expected = input.AbelInversionBackusGilbert(0, 20, 5e-07, false, nullptr);
    const DoubleArray inversion = ReadProfile(stem + ".abr");
    ExpectSameValues(inversion, expected);
    EXPECT_EQ(inversion.Kind(), Kind1DAbelReconstruction);
    // The tolerance on the analytic parabola is widest at the edge.
    ExpectParabola(inversion, i == 0 ? 1.0 : 4.0, 0.06);  // worst at the edge
    const DoubleField field = pooltest::ReadField(dir.File(stem + "2D-Data.bin"));
    // The field is the inversion turned about its centre.
    EXPECT_EQ(fieldtest::Values(field), fieldtest::Values(expected.RotateToField(0, 20)));
    const DoubleArray integral = expected.RotateToField(0, 20).SumOfColumns();
    ExpectSameValues(ReadProfile(stem + "Integral.abl"), integral);
    // The deviation uses the input's mirrored left side, less the integral.
    DoubleArray deviation = input.LeftSideOnly(0, 20);
    ASSERT_TRUE(deviation.Subtract(integral));
    ExpectSameValues(ReadProfile(stem + "Deviation.abl"), deviation);
  }
  // The radii first (R from 0 to 1), then the files.
  const std::vector<std::string> lines = ThirdLines();
  // One line before the radii, then the 21 radii for indices 0 to 20, then one line per file: the
  // radii are solved once for the whole pool.
  ASSERT_EQ(lines.size(), 1u + 21u + 2u);
  // R is given from 0 up to 1 across the radii.
  EXPECT_EQ(lines[1], "Calculating Inversion at R:             0");
  EXPECT_EQ(lines[21], "Calculating Inversion at R:             1");
  EXPECT_EQ(lines[22], "Working on File:                   p0.abl");
  EXPECT_EQ(headless::ProgressCalls()[0].title,
            "Filepool: Abel Inversion - Backus-Gilbert Method");
  // Inversion, 2D data, deviation, integral.
  const std::string& protocol = headless::ProtocolText();
  const auto at = [&](const std::string& name) { return protocol.find(dir.File(name)); };
  // Here the deviation comes before the integral, unlike the f-interpolation run.
  EXPECT_LT(at("p0Abel.abr"), at("p0Abel2D-Data.bin"));
  EXPECT_LT(at("p0Abel2D-Data.bin"), at("p0AbelDeviation.abl"));
  EXPECT_LT(at("p0AbelDeviation.abl"), at("p0AbelIntegral.abl"));
}

TEST_F(AbelBatchTest, BackusGilbertWithRelativeErrorsInvertsEachFileByItself) {
  FakePool pool = ParabolaPool({1.0, 2.0}, 10);
  Script script;
  // Relative errors with a trade-off of 0.01; only the deviation box is checked.
  script.Then(NewFiles()).Then(BackusGilbert(true, false, true, false, 0, 10, "0.01"));
  Run(pool, kCmdAbelInversionBackusGilbertMethod);
  // The deviation needs the integral, which is not written.
  ASSERT_EQ(pool.resultPools.size(), 2u);
  EXPECT_EQ(Names(pool.resultPools[0]),
            (std::vector<std::string>{"p0AbelDeviation.abl", "p1AbelDeviation.abl"}));
  for (int i = 0; i < 2; ++i) {
    const DoubleArray input = ReadProfile("p" + std::to_string(i) + ".abl");
    ExpectSameValues(ReadProfile("p" + std::to_string(i) + "Abel.abr"),
                     input.AbelInversionBackusGilbert(0, 10, 0.01, true, nullptr));
  }
  // With relative errors no radius line appears, since each file is inverted by itself.
  for (const std::string& line : ThirdLines())
    EXPECT_EQ(line.find("Calculating"), std::string::npos);
}

TEST_F(AbelBatchTest, BackusGilbertOfTwoSamplesWritesInvalidValuesOnBothPaths) {
  for (bool relative : {false, true}) {
    SCOPED_TRACE(relative);
    headless::Reset();
    FakePool pool = ParabolaPool({1.0}, 5);
    // Centre 1 is not the profile's own: without the strict symmetry check.
    pool.strictSymmetry = false;
    Script script;
    script.Then(NewFiles()).Then(BackusGilbert(relative, false, false, false, 0, 1));
    Run(pool, kCmdAbelInversionBackusGilbertMethod);
    const DoubleArray inversion = ReadProfile("p0Abel.abr");
    // Centre 1 from left 0 gives 1 + 1 + 1 = 3 values, all NaN with constant or with relative
    // errors.
    ASSERT_EQ(inversion.Length(), 3);
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(std::isnan(inversion[x])) << x;
  }
}

TEST_F(AbelBatchTest, BackusGilbertReportsFilesItCannotInvert) {
  for (bool relative : {false, true}) {
    SCOPED_TRACE(relative);
    headless::Reset();
    FakePool pool = ParabolaPool({1.0}, 10);
    DoubleArray raised = ReadProfile("p0.abl");
    // Not 0 at the left edge, so the file is refused.
    raised[0] = 0.001;
    WriteProfile("raised.abl", std::move(raised));
    // 16 values: the centre 12 (allowed up to 16) lies inside, 16 does not.
    WriteProfile("short.abl", abeltest::ProfileOf(abeltest::PowerOfParabola(7, 1).F, 0, 7, 1));
    FakePool mixed(dir.File("pool.fpl"), PoolOf(dir.Path(), {"raised.abl", "short.abl", "p0.abl"}));
    // p0 is inverted about another centre than its own: without the strict
    // symmetry check.
    mixed.strictSymmetry = false;
    Script script;
    // Centre 16 with left 0.
    script.Then(NewFiles()).Then(BackusGilbert(relative, false, false, false, 0, 16));
    Run(mixed, kCmdAbelInversionBackusGilbertMethod);
    const std::string& protocol = headless::ProtocolText();
    EXPECT_NE(protocol.find("\n  Error! File \"" + dir.File("raised.abl") +
                            "\" cannot be Abel-Inverted."),
              std::string::npos)
        << protocol;
    // The short file is not refused: its inversion is reported as invalid data.
    EXPECT_NE(protocol.find("\n  Invalid 1D-Data \"" + dir.File("shortAbel.abr") + "\""),
              std::string::npos)
        << protocol;
    ASSERT_EQ(mixed.resultPools.size(), 1u);
    // Only p0 is inverted.
    EXPECT_EQ(Names(mixed.resultPools[0]), std::vector<std::string>{"p0Abel.abr"});
  }
}

TEST_F(AbelBatchTest, BackusGilbertAbortAmongTheRadiiWritesNothing) {
  FakePool pool = ParabolaPool({1.0, 1.0}, 10);
  const int counter = ResultPoolCounter;
  {
    Script script;
    script.Then(NewFiles()).Then(BackusGilbert(false, true, true, true, 0, 10));
    // With centre 10 there are 11 radii, so the fifth update falls among them, before any file.
    headless::AbortAtUpdate(5);
    Run(pool, kCmdAbelInversionBackusGilbertMethod);
  }
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // No file was started, so nothing is written and the counter stays.
  EXPECT_EQ(headless::ProtocolText().find("Working on File"), std::string::npos);
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted"), std::string::npos);
  // The progress window is closed after the abort.
  EXPECT_EQ(headless::OpenProgressWindows(), 0);

  // An abort at the second file keeps the first file's results.
  headless::Reset();
  Script script;
  script.Then(NewFiles()).Then(BackusGilbert(false, true, false, false, 0, 10));
  // The window, 11 radii, then two updates: the abort comes at the second file.
  headless::AbortAtUpdate(1 + 11 + 2);
  Run(pool, kCmdAbelInversionBackusGilbertMethod);
  // With only the integral box checked: the integral pool and the inversion pool, both holding p0
  // alone.
  ASSERT_EQ(pool.resultPools.size(), 2u);
  EXPECT_EQ(Names(pool.resultPools[1]), std::vector<std::string>{"p0Abel.abr"});
  EXPECT_EQ(ResultPoolCounter, counter + 1);
}

// The projection of a disc of radius 25 centred at index 170 of 201
// samples: 0 at the edge, but not symmetric about the centre 100 that a run
// on it proposes.
DoubleArray OffCentreDisc() {
  // The chord of a disc of radius 25 around index 170: x = 170 gives 2 * 25 = 50, and |s| >= 25
  // gives 0.
  DoubleArray profile(201, true);
  for (int x = 0; x < 201; ++x) {
    const double s = x - 170.0;
    profile[x] = std::fabs(s) < 25 ? 2.0 * std::sqrt(625.0 - s * s) : 0.0;
  }
  return profile;
}

// Answers the convolution dialog with Hanning 1 and length unit 1.
formscript::Action ConvolutionAnswer() {
  return [](Form& f) {
    f.Type(ConvolutionHanning, "1");
    f.Type(ConvolutionLengthUnit, "1");
    f.Press(1);
  };
}

// Answers ART with the iterations given and no precalculated field.
formscript::Action ArtAnswer(const char* iterations) {
  return [iterations](Form& f) {
    f.Type(ArtIterations, iterations);
    f.SetCheck(ArtPrecalculated, false);
    f.Press(1);
  };
}

// The projection window refuses such a profile; so does every inversion of
// the batch, with the window's reason, and writes nothing for it.
TEST_F(AbelBatchTest, EveryInversionRefusesAProfileThatIsNotSymmetricAboutItsCentre) {
  WriteProfile("disc.abl", OffCentreDisc());
  struct Case {
    int id;
    std::vector<formscript::Action> dialogs;
  };
  // Every method, and Backus-Gilbert with both kinds of error, each at centre 100, half of 201
  // samples less one.
  const Case cases[] = {
      {kCmdAbelInversionFInterpolation, {Series("4", "", true, 0, 100)}},
      {kCmdAbelInversionFourierMethod, {Series("2", "5", true, 0, 100)}},
      {kCmdAbelInversionBackusGilbertMethod, {BackusGilbert(true, true, true, true, 0, 100)}},
      {kCmdAbelInversionBackusGilbertMethod, {BackusGilbert(false, true, true, true, 0, 100)}},
      {kCmdAbelRadialDataConvolution, {Radial(4, true, 0, 100), ConvolutionAnswer()}},
      {kCmdAbelRadialDataArt, {Radial(4, true, 0, 100), ArtAnswer("1")}},
  };
  // The refusal text that each method must print for the disc.
  const std::string refusal = "\n  Error! File \"" + dir.File("disc.abl") +
                              "\" cannot be Abel-Inverted.\n  Abel Integral Data must be "
                              "Radially Symmetric.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    headless::Reset();
    // A fresh pool for each case, with strict symmetry left as the pool has it.
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"disc.abl"}));
    Script script;
    script.Then(NewFiles());
    for (const formscript::Action& dialog : c.dialogs) script.Then(dialog);
    Run(pool, c.id);
    const std::string& protocol = headless::ProtocolText();
    EXPECT_NE(protocol.find(refusal), std::string::npos) << protocol;
    EXPECT_EQ(protocol.find("Created File"), std::string::npos);
    EXPECT_TRUE(pool.resultPools.empty());
  }
  // Without the strict check, as the preference allows, it is inverted.
  headless::Reset();
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"disc.abl"}));
  // With the strict check off, the same profile is inverted and written.
  pool.strictSymmetry = false;
  Script script;
  script.Then(NewFiles()).Then(Series("4", "", false, 0, 100));
  Run(pool, kCmdAbelInversionFInterpolation);
  EXPECT_EQ(headless::ProtocolText().find("cannot be Abel-Inverted"), std::string::npos);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"discAbel.abr"});
}

// The run lends its progress window to the reconstruction of each file: an
// abort stops it at its next report (an ART iteration, a Backus-Gilbert
// radius), and none of the file's results is written.
TEST_F(AbelBatchTest, AnAbortWithinAFilesInversionWritesNoneOfItsResults) {
  // The updates the method itself makes before the abort, and the start of the progress line that
  // each of those updates shows.
  struct Case {
    int id;
    std::vector<formscript::Action> dialogs;
    int kernelUpdates;
    const char* stepLine;
  };
  // Two updates of the method each: two ART iterations, or two Backus-Gilbert radii with relative
  // errors.
  const Case cases[] = {
      {kCmdAbelRadialDataArt, {Radial(4, true, 0, 20), ArtAnswer("50")}, 2, "Iteration:"},
      {kCmdAbelInversionBackusGilbertMethod,
       {BackusGilbert(true, true, true, true, 0, 20)},
       2,
       "Calculating Inversion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    headless::Reset();
    FakePool pool = ParabolaPool({1.0, 2.0}, 20);
    const int counter = ResultPoolCounter;
    {
      Script script;
      script.Then(NewFiles());
      for (const formscript::Action& dialog : c.dialogs) script.Then(dialog);
      // Two updates of the run for the first file, then the method's.
      headless::AbortAtUpdate(2 + c.kernelUpdates);
      Run(pool, c.id);
    }
    int methodUpdates = 0;
    // Counts the method's own updates, found by the start of their first line.
    for (const headless::ProgressRecord& p : headless::ProgressCalls())
      if (p.mode == 1 && !p.lines.empty() && p.lines[0].rfind(c.stepLine, 0) == 0)
        ++methodUpdates;
    EXPECT_EQ(methodUpdates, c.kernelUpdates);
    // The helper checks that the abort fell within p1, the second of the two files, and what the
    // run left behind.
    pooltest::ExpectAbortedWithinTheFirstOfTwo(pool, dir, "p1.abl", {"p0.abl", "p1.abl"},
                                               counter);
  }
}

// A row that writes only into a side list: its pool takes the current
// number, and the counter stays, since no main pool was made.
TEST_F(AbelBatchTest, SidePoolsWithoutAMainPoolKeepTheCounter) {
  // One Abel profile with centre 3.
  FakePool pool = ParabolaPool({1.0}, 3);
  // A row built here, with a kernel that writes only into a side list.
  BatchOperation row;
  row.commandId = 7299;
  row.errorTitle = "Side Only";
  row.stem = "Main";
  row.sidePools = {"Side"};
  // Abel integral profiles, without the bits they share with general profiles.
  row.needed = Kind1DAbelIntegral & ~Kind1DGeneral;
  row.offer = OfferSameFormat;
  row.token = "S";
  row.family = PoolFamily::Abel;
  row.kernelWrites = true;
  // The kernel writes the loaded data itself as a side result, named with "side", and returns
  // empty data, so the main pool gets no entry.
  row.kernel = [](BatchRun& run, int index, BatchData&& loaded) {
    const NewString name = run.OutputName(index, Kind1DAbelIntegral, "side");
    run.WriteOrReport(loaded, name.Get(), run.OutputType(index, Kind1DAbelIntegral), 1);
    return BatchData();
  };
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("S"));
  // Run directly with the row, not through the command table.
  RunBatchOperation(pool, row);
  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Side" + std::to_string(counter) + ".fpl"));
  // The name is the input's stem, the token S and the kernel's "side".
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"p0Sside.abl"});
  // With no main pool made, the counter stays, while the side pool still carries its value.
  EXPECT_EQ(ResultPoolCounter, counter);
}

}  // namespace
