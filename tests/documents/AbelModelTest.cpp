// The Abel commands without a display: the check of the profile before an
// inversion, the names and run numbers of the results, the copies of the
// profile that the radial reconstructions take, and the deviation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/Services.h"
#include "commands/CommandIds.h"
#include "support/HeadlessServices.h"
#include "documents/AbelModel.h"

namespace {

constexpr const char* kAsk =
    "Number of Integral Data Elements is Dangerously Low - Result not Reliable.\nAt Least 40 "
    "Elements are Recommended. Continue Anyway?";
constexpr const char* kEdge = "Boundary of Integral Data must be 0";
constexpr const char* kSymmetry = "Abel Integral Data must be Radially Symmetric";

// n samples of Abel integral data, symmetric about (n - 1) / 2: a parabola
// that is zero at both ends, plus edge at both ends.
DoubleArray Profile(int n, double edge = 0.0) {
  DoubleArray data(n, true);
  data.SetKind(Kind1DAbelIntegral);
  const double c = (n - 1) / 2.0;
  for (int i = 0; i < n; ++i) data[i] = 1.0 - std::pow((i - c) / c, 2);
  data[0] = data[n - 1] = edge;
  return data;
}

TEST(AbelInputCheck, TableOfProfiles) {
  struct Case {
    const char* what;
    DoubleArray data;
    int left, centre;
    bool strict;
    AbelInputVerdict::Step step;
    const char* text;
  };
  DoubleArray skewed = Profile(41);
  skewed[3] += 1e-12;
  DoubleArray skewedShort = Profile(21, 0.5);
  skewedShort[20] = 0.25;
  const Case cases[] = {
      // C - L = 19: 39 samples when made symmetric, below the 41 recommended.
      {"19 steps", Profile(39), 0, 19, true, AbelInputVerdict::Ask, kAsk},
      {"19 steps, not strict", Profile(39), 0, 19, false, AbelInputVerdict::Ask, kAsk},
      {"20 steps", Profile(41), 0, 20, true, AbelInputVerdict::Go, ""},
      // The left half of a longer profile: markers inside it.
      {"inner half", Profile(101), 30, 50, true, AbelInputVerdict::Refuse, kEdge},
      {"edge 0.001", Profile(41, 0.001), 0, 20, true, AbelInputVerdict::Refuse, kEdge},
      {"edge 0.001, not strict", Profile(41, 0.001), 0, 20, false, AbelInputVerdict::Refuse, kEdge},
      {"edge -0", Profile(41, -0.0), 0, 20, true, AbelInputVerdict::Go, ""},
      {"edge 1e-300", Profile(41, 1e-300), 0, 20, true, AbelInputVerdict::Refuse, kEdge},
      {"not symmetric, strict", skewed.Copy(), 0, 20, true, AbelInputVerdict::Refuse, kSymmetry},
      // Without strictness neither the edge nor the length is looked at.
      {"not symmetric", skewed.Copy(), 0, 20, false, AbelInputVerdict::Go, ""},
      {"not symmetric, short, edge", skewedShort.Copy(), 0, 10, false, AbelInputVerdict::Go, ""},
      // Markers moved apart: the mirror image of L lies past the data.
      {"mirror past the end, strict", Profile(41), 0, 25, true, AbelInputVerdict::Refuse,
       kSymmetry},
      {"mirror past the end", Profile(41), 0, 25, false, AbelInputVerdict::Go, ""},
      {"mirror on the last sample", Profile(41), 0, 20, true, AbelInputVerdict::Go, ""},
      // Markers that are not inside the data stop without a message.
      {"centre past the end", Profile(41), 0, 41, false, AbelInputVerdict::Refuse, ""},
      {"no data", DoubleArray(), 0, 0, false, AbelInputVerdict::Refuse, ""},
  };
  for (const Case& c : cases) {
    const AbelInputVerdict verdict = JudgeAbelInput(c.data, c.left, c.centre, c.strict);
    EXPECT_EQ(verdict.step, c.step) << c.what;
    EXPECT_STREQ(verdict.text, c.text) << c.what;
  }
}

TEST(AbelInputCheck, BoxesAndAnswers) {
  struct Case {
    DoubleArray data;
    int answer;  // to the question
    int result;
    int type;  // of the box, -1 for none
  };
  const Case cases[] = {
      {Profile(39), AnswerYes, 1, MessageQuestionYesNo},
      {Profile(39), AnswerNo, 0, MessageQuestionYesNo},
      {Profile(41, 0.001), AnswerYes, 0, MessageError},
      {Profile(41), AnswerYes, 1, -1},
  };
  for (const Case& c : cases) {
    headless::Reset();
    headless::QueueMessageAnswer(c.answer);
    const int centre = (c.data.Length() - 1) / 2;
    EXPECT_EQ(CheckAbelInput(nullptr, c.data, 0, centre, true), c.result);
    if (c.type < 0) {
      EXPECT_TRUE(headless::Messages().empty());
      continue;
    }
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Abel Inversion");
    EXPECT_EQ(headless::Messages()[0].type, c.type);
  }
}

TEST(AbelResults, NamesAndTheRunNumber) {
  AbelResultCounter = 3;
  EXPECT_EQ(AbelResultName("/data/flame.abl",
                           AbelResultSuffix("fint", AbelResult::Reconstruction), true, ".abr"),
            "/data/flame-fint-Abel-Reconstruction03.abr");
  EXPECT_EQ(AbelResultName("/data/flame.abl", AbelResultSuffix("fint", AbelResult::Field2D), true,
                           ".bin"),
            "/data/flame-fint-Abel-2D-Data03.bin");
  EXPECT_EQ(AbelResultSuffix("Backus", AbelResult::Transformation), "-Backus-Abel-Transformation");
  EXPECT_EQ(AbelResultSuffix("ART", AbelResult::Deviation), "-ART-Abel-Deviation");
  // The radial 2D data are not numbered; the counter takes more digits when
  // it needs them.
  EXPECT_EQ(AbelResultName("/d.x/profile", "", false, ".bin"), "/d.x/profile.bin");
  AbelResultCounter = 123;
  EXPECT_EQ(AbelResultName("/a/b.abl", "-four-Abel-Deviation", true, ".abl"),
            "/a/b-four-Abel-Deviation123.abl");
  EXPECT_EQ(FieldResultExtension(Kind2DTomoReconstruction), ".tor");
  EXPECT_EQ(FieldResultExtension(Kind2DGeneral), ".bin");

  // Two f-interpolation runs with a Backus-Gilbert run between them: 00,
  // then 01 twice.
  AbelResultCounter = 0;
  std::vector<std::string> names;
  for (int id : {kCmdAbelInversionFInterpolation, kCmdAbelInversionBackusGilbertMethod,
                 kCmdAbelInversionFInterpolation}) {
    names.push_back(AbelResultName(
        "/p.abl", AbelResultSuffix(AbelMethodWord(id), AbelResult::Reconstruction), true, ".abr"));
    if (AbelCommandAdvancesCounter(id)) ++AbelResultCounter;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"/p-fint-Abel-Reconstruction00.abr",
                                             "/p-Backus-Abel-Reconstruction01.abr",
                                             "/p-fint-Abel-Reconstruction01.abr"}));
  for (int id : {kCmdAbelInversionFourierMethod, kCmdAbelInversionProblemAnalysis,
                 kCmdAbelRadialDataConvolution, kCmdAbelRadialDataArt})
    EXPECT_TRUE(AbelCommandAdvancesCounter(id)) << id;
  for (int id : {kCmdAbelInversionBackusGilbertMethod, kCmdAbelCreateRadial2DData})
    EXPECT_FALSE(AbelCommandAdvancesCounter(id)) << id;
  EXPECT_STREQ(AbelMethodWord(kCmdAbelInversionFourierMethod), "four");
  EXPECT_STREQ(AbelMethodWord(kCmdAbelRadialDataConvolution), "Convolution");
  AbelResultCounter = 0;
}

TEST(AbelRadial, CopiesOfTheProfileAtEvenAngles) {
  const DoubleArray half = Profile(41).LeftSideOnly(0, 20);
  TomoData projections = RadialProjections(half, 4);
  ASSERT_EQ(projections.GetUsedCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const tomoProjection& p = projections.Projections()[i];
    EXPECT_EQ(p.angle, i * 45.0);
    EXPECT_TRUE(p.name.IsNull());
    ASSERT_EQ(p.data.Length(), 41);
    for (int k = 0; k < 41; ++k) EXPECT_EQ(p.data[k], half[k]);
  }
  EXPECT_EQ(RadialProjections(half, 0).GetUsedCount(), 0);
  EXPECT_EQ(RadialProjections(DoubleArray(), 3).GetUsedCount(), 0);
  // Seven projections: i 180 / 7 as the kernels take them.
  TomoData seven = RadialProjections(half, 7);
  EXPECT_EQ(seven.Projections()[5].angle, 5 * (180.0 / 7));
}

TEST(AbelRadial, DeviationOnlyOfEqualLengths) {
  headless::Reset();
  const DoubleArray input = Profile(11);
  DoubleArray integral = input.Copy();
  for (int i = 0; i < 11; ++i) integral[i] -= 0.25 * i;
  const DoubleArray deviation = AbelDeviation(input, integral);
  ASSERT_EQ(deviation.Length(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(deviation[i], 0.25 * i);
  EXPECT_TRUE(headless::ProtocolText().empty());

  // A reconstruction made at another size: no deviation, and the protocol
  // says why.
  const DoubleArray shorter = Profile(9);
  EXPECT_TRUE(AbelDeviation(input, shorter).IsEmpty());
  EXPECT_EQ(headless::ProtocolText(),
            "\nNo Deviation from Input Data: the Reconstruction has 9 Points, the Input 11");
}

}  // namespace
