// The Abel batches of the file pool: pools of Abel integral profiles of
// known distributions, inverted by f-interpolation and the Fourier method;
// each file's results equal the core method on the same input and come
// close to the analytic distribution; the side results go to pools of
// their own, numbered like the inversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/model/AbelDialogs.h"
#include "dialogs/model/FormScript.h"
#include "filepool/AbelBatchFixture.h"
#include "filepool/BatchOperations.h"

namespace {

using abelbatch::AbelBatchTest;
using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;

constexpr int kFInterpolation = 7210;
constexpr int kFourier = 7220;

// The dialog of the number of polynoms, or of the orders, with the
// coordinates and the three check boxes.
formscript::Action Series(const std::string& first, const std::string& second, bool show,
                          int left = 0, int centre = 50) {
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

TEST_F(AbelBatchTest, FInterpolationWritesEveryResultAsTheCoreMethodGivesIt) {
  FakePool pool = ParabolaPool({1.0, 2.5});
  const int counter = ResultPoolCounter;
  Script script;
  // The coordinates start at 0 and the shortest length / 2.
  script.Then(NewFiles()).Then([](Form& f) {
    EXPECT_EQ(f.State(AbelLeftItem).text, "0");
    EXPECT_EQ(f.State(AbelCentreItem).text, "50");
    Series("8", "", true)(f);
  });
  Run(pool, kFInterpolation);

  // Four pools, side results first, all with the number of the run.
  const std::string n = std::to_string(counter);
  EXPECT_EQ(pool.resultNames,
            (std::vector<std::string>{dir.File("Abel-Integral-fint" + n + ".fpl"),
                                      dir.File("Abel-Deviation-fint" + n + ".fpl"),
                                      dir.File("Abel-2D-Data-fint" + n + ".fpl"),
                                      dir.File("Abel-Inversion-fint" + n + ".fpl")}));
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
  EXPECT_EQ(pool.resultPools[3][0].size1, 101);
  EXPECT_EQ(pool.resultPools[2][0].type, 0x49u);
  EXPECT_EQ(pool.resultPools[2][0].size2, 101);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const DoubleArray input = ReadProfile("p" + std::to_string(i) + ".abl");
    DoubleArray integral, deviation;
    int best = 0;
    double q1 = 0, q2 = 0;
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

TEST_F(AbelBatchTest, FourierMethodFitsTheOrdersAskedForAndWritesOnlyTheInversion) {
  FakePool pool = ParabolaPool({1.0});
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Four")).Then(Series("1", "10", false));
  Run(pool, kFourier);
  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Abel-Inversion-four" + std::to_string(counter) + ".fpl"));
  const DoubleArray input = ReadProfile("p0.abl");
  DoubleArray integral, deviation;
  int lower = 0, upper = 0;
  double q1 = 0, q2 = 0;
  const DoubleArray expected = input.AbelInversionFourierMethod(
      0, 50, 1, 10, false, nullptr, integral, deviation, &lower, &upper, &q1, &q2);
  ExpectSameValues(ReadProfile("p0Four.abr"), expected);
  ExpectParabola(ReadProfile("p0Four.abr"), 1.0, 0.05);
  EXPECT_NE(headless::ProtocolText().find("\"  Best Order of Model Functions:  1 - 10\n"),
            std::string::npos)
      << headless::ProtocolText();
  // 7210 and 7220 share the '*' text.
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kFInterpolation)), "Four");
}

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
  Run(pool, kFInterpolation);
  const std::string& protocol = headless::ProtocolText();
  for (const char* name : {"p1.abl", "gone.abl"})
    EXPECT_NE(protocol.find("\n  Error! File \"" + dir.File(name) +
                            "\" cannot be Abel-Inverted.\n  Data are either Invalid or Left "
                            "Coordinate is not 0."),
              std::string::npos)
        << name << protocol;
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"p0Abel.abr"});
}

TEST_F(AbelBatchTest, ACentreBeyondAFileReportsEveryResultInvalid) {
  // The shortest profile has 60 values: centre 30 is proposed, and the
  // dialog takes up to 60, which lies inside the longer file only.
  FakePool pool = ParabolaPool({1.0});
  WriteProfile("short.abl", abeltest::ProfileOf(abeltest::PowerOfParabola(29, 1).F, 0, 29, 1));
  FakePool mixed(dir.File("pool.fpl"), PoolOf(dir.Path(), {"short.abl", "p0.abl"}));
  Script script;
  script.Then(NewFiles()).Then([](Form& f) {
    EXPECT_EQ(f.State(AbelCentreItem).text, "30");
    Series("4", "", true, 0, 60)(f);
  });
  Run(mixed, kFInterpolation);
  const std::string& protocol = headless::ProtocolText();
  for (const char* line :
       {"\n  Invalid 1D-Data \"%s/shortAbel.abr\"", "\n  Invalid 2D-Data \"%s/shortAbel2D-Data.bin\"",
        "\n  Invalid 1D-Data \"%s/shortAbelIntegral.abl\"",
        "\n  Invalid 1D-Data \"%s/shortAbelDeviation.abl\""}) {
    std::string text = line;
    text.replace(text.find("%s"), 2, dir.Path());
    EXPECT_NE(protocol.find(text), std::string::npos) << text << protocol;
  }
  EXPECT_EQ(protocol.find("Best Number of Polynoms: 0"), std::string::npos);
  ASSERT_EQ(mixed.resultPools.size(), 4u);
  EXPECT_EQ(Names(mixed.resultPools[3]), std::vector<std::string>{"p0Abel.abr"});
}

TEST_F(AbelBatchTest, KindTestsUseTheOperationsTitles) {
  FakePool pool = ParabolaPool({1.0});
  DoubleArray reconstruction = abeltest::ProfileOf(abeltest::UniformDisc(5).F, 0, 5);
  reconstruction.SetKind(Kind1DAbelReconstruction);
  pooltest::WriteData(dir.File("r.abr"), reconstruction, 0x14089);
  DoubleArray general(5, true);
  pooltest::WriteData(dir.File("g.bin"), general, 0x89);
  FakePool refused(dir.File("pool.fpl"), PoolOf(dir.Path(), {"p0.abl", "r.abr"}));
  FakePool none(dir.File("pool.fpl"), PoolOf(dir.Path(), {"g.bin"}));
  Script script;
  Run(refused, kFourier);
  Run(none, kFInterpolation);
  const auto& messages = headless::Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "Filepool Error: Abel Inversion using Fourier-Method");
  EXPECT_NE(messages[0].text.find("\"r.abr\""), std::string::npos);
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
    headless::AbortAtUpdate(3);  // the window, file 1, then file 2 finds the abort
    Run(pool, kFInterpolation);
  }
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted (66%)"), std::string::npos);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"p0Abel.abr"});
  EXPECT_EQ(ResultPoolCounter, counter + 1);

  // Cancel in the method's dialog: nothing at all.
  headless::Reset();
  Script cancel;
  cancel.Then(NewFiles()).Then([](Form& f) { f.Press(4); });
  Run(pool, kFInterpolation);
  EXPECT_EQ(pool.resultPools.size(), 1u);
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_EQ(ResultPoolCounter, counter + 1);
}

}  // namespace
