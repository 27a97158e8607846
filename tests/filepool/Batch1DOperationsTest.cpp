// The batch operations on 1D data that change values or length: constants,
// substitution of invalid values, shifts, mirror and rescale, run over
// pools of projection and Abel files. Every result read back is compared
// with the values worked out by hand (or analytically) from its input.
#include <gtest/gtest.h>

#include <filesystem>

#include "filepool/Batch1DFixture.h"
#include "commands/CommandIds.h"

namespace {

using namespace batch1d;

// The scaling dialog answered with the method and the value.
formscript::Action Scaling(int method, const char* value) {
  return [method, value](Form& f) {
    f.Select(ScalingMethodItem, method);
    f.Type(ScalingValueItem, value);
    f.Press(1);
  };
}

TEST_F(Batch1DTest, AddConstantWritesEachFileWithItsKindAndTheNumberedPool) {
  FakePool pool = Pool({{1, 2, 3}, {-1, 0.5}});
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Add"));
  script.Answer("2.5");
  Run(pool, kCmdData1DAddConstant);

  ASSERT_EQ(script.Questions().size(), 1u);
  EXPECT_EQ(script.Questions()[0].title, "Filepool Input: Add Constant");
  EXPECT_EQ(script.Questions()[0].prompt, "Please Enter Constant to Add to all Files");
  EXPECT_EQ(script.Questions()[0].start, "0");
  EXPECT_FALSE(script.Questions()[0].okOnly);

  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("1D-Add-Constant" + std::to_string(counter) + ".fpl"));
  const PoolEntries& results = pool.resultPools[0];
  EXPECT_EQ(Names(results), (std::vector<std::string>{"f0Add.pjn", "f1Add.pjn"}));
  EXPECT_EQ(results[0].type, kProjectionBinary);
  EXPECT_EQ(results[0].size1, 3);
  EXPECT_EQ(results[0].size2, 0);
  EXPECT_EQ(results[1].size1, 2);
  ExpectValues(Result(pool, 0), {3.5, 4.5, 5.5});
  ExpectValues(Result(pool, 1), {1.5, 3.0});
  EXPECT_EQ(Result(pool, 0).Kind(), Kind1DProjection);
  EXPECT_TRUE(InProtocol("\nAdd Constant: Working on File \"" + dir.File("f1.pjn") +
                         "\"\n  Created File: \"" + dir.File("f1Add.pjn") + "\""));
  EXPECT_EQ(headless::ProgressCalls().at(1).title, "Filepool: Add Constant");

  // The accepted text is the next default; Multiply keeps its own.
  script.Then(NewFiles("Mul"));
  script.Answer("MAX");
  Run(pool, kCmdData1DAddConstant);
  EXPECT_EQ(script.Questions()[1].start, "2.5");
  // MAX is each file's own maximum.
  ExpectValues(Result(pool, 0, 1), {4, 5, 6});
  ExpectValues(Result(pool, 1, 1), {-0.5, 1.0});
  script.Then(NewFiles("Mul"));
  script.Answer("-2");
  Run(pool, kCmdData1DMultiplyByConstant);
  EXPECT_EQ(script.Questions()[2].start, "1");
  EXPECT_EQ(script.Questions()[2].title, "Filepool Input: Multiply Constant");
  EXPECT_EQ(script.Questions()[2].prompt, "Please Enter Constant to Multiply with all Files");
  EXPECT_EQ(pool.resultNames[2],
            dir.File("1D-Multiplied-Constant" + std::to_string(counter + 2) + ".fpl"));
  ExpectValues(Result(pool, 0, 2), {-2, -4, -6});
}

// A file the command refuses is reported as invalid 1D data and not written
// as it was loaded; the run goes on with the next file.
TEST_F(Batch1DTest, AFileTheCommandRefusesIsReportedAndNotWritten) {
  const Vec noValidValue = {kNaN, kInf};
  const struct {
    const char* what;
    int id;
    const char* constant;  // the text answered, or null
    Vec first, second;     // the second file is written when it has a value
    Vec written;
  } cases[] = {
      {"an infinite constant", kCmdData1DAddConstant, "INF", {1, 2, 3}, {4}, {}},
      {"an invalid factor", kCmdData1DMultiplyByConstant, "NAN", {1, 2, 3}, {4}, {}},
      {"the maximum of a file without one", kCmdData1DAddConstant, "MAX", noValidValue, {1, 5},
       {6, 10}},
      {"shift minimum", kCmdData1DShiftMinimumTo0, nullptr, noValidValue, {3, 1}, {2, 0}},
      {"shift maximum", kCmdData1DShiftMaximumTo0, nullptr, noValidValue, {3, 1}, {0, -2}},
      {"shift average", kCmdData1DShiftAverageTo0, nullptr, noValidValue, {3, 1}, {1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Reset();
    const int counter = ResultPoolCounter;
    FakePool pool = Pool({c.first, c.second});
    Script script;
    script.Then(NewFiles("R"));
    if (c.constant) script.Answer(c.constant);
    Run(pool, c.id);
    EXPECT_TRUE(InProtocol("\n  Invalid 1D-Data \"" + dir.File("f0.pjn") + "\""))
        << headless::ProtocolText();
    EXPECT_FALSE(std::filesystem::exists(dir.File("f0R.pjn")));
    EXPECT_FALSE(InProtocol("Created File: \"" + dir.File("f0R.pjn")));
    if (c.written.empty()) {
      EXPECT_TRUE(InProtocol("\n  Invalid 1D-Data \"" + dir.File("f1.pjn") + "\""));
      EXPECT_TRUE(pool.resultPools.empty());
      EXPECT_EQ(ResultPoolCounter, counter);
    } else {
      ASSERT_EQ(pool.resultPools.size(), 1u);
      EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"f1R.pjn"});
      ExpectValues(Result(pool, 0), c.written);
    }
  }
}

TEST_F(Batch1DTest, ShiftsMirrorAndSubstitutionByHand) {
  // The middle of the range, not the mean, goes to 0 (a file without a
  // valid value is refused: above).
  const struct {
    int id;
    const char* stem;
    Vec in, out;
  } cases[] = {
      {kCmdData1DShiftMinimumTo0, "1D-Data-Minimum-Zero", {3, 1, 2}, {2, 0, 1}},
      {kCmdData1DShiftMaximumTo0, "1D-Data-Maximum-Zero", {3, 1, 2}, {0, -2, -1}},
      {kCmdData1DShiftAverageTo0, "1D-Data-Average-Zero", {0, 0, 0, 10}, {-5, -5, -5, 5}},
      {kCmdData1DShiftAverageTo0, "1D-Data-Average-Zero", {1, kNaN, 5}, {-2, kNaN, 2}},
      {kCmdData1DMirror, "1D-Mirror", {1, 2, 3, kNaN}, {kNaN, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    headless::Reset();
    FakePool pool = Pool({c.in});
    Script script;
    script.Then(NewFiles("R"));
    Run(pool, c.id);
    ASSERT_EQ(pool.resultNames.size(), 1u);
    EXPECT_EQ(pool.resultNames[0].find(dir.File(c.stem)), 0u);
    ExpectValues(Result(pool, 0), c.out);
  }
}

TEST_F(Batch1DTest, SubstituteByFixedValuesOrBySpline) {
  // Fixed values for +INF, -INF and NaN.
  FakePool pool = Pool({{1, kInf, -kInf, kNaN}});
  Script script;
  script.Then(NewFiles("Subst"));
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Substitute Invalid Values");
    f.Select(SubstitutionModeItem, 1);
    f.Type(SubstitutionPlusItem, "7");
    f.Type(SubstitutionMinusItem, "-7");
    f.Type(SubstitutionNaNItem, "0.5");
    f.Press(1);
  });
  Run(pool, kCmdData1DSubstituteInvalidValues);
  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_NE(pool.resultNames[0].find("1D-Data-Substituted"), std::string::npos);
  ExpectValues(Result(pool, 0), {1, 7, -7, 0.5});

  // The natural spline through values on a line is that line: the gaps are
  // filled with the line's values.
  FakePool line = Pool({{3, 5, kNaN, 9, kInf, 13}});
  script.Then(NewFiles("Subst"));
  script.Then([](Form& f) {
    f.Select(SubstitutionModeItem, 0);
    f.Press(1);
  });
  Run(line, kCmdData1DSubstituteInvalidValues);
  ASSERT_EQ(line.resultPools.size(), 1u);
  const DoubleArray filled = Result(line, 0);
  ASSERT_EQ(filled.Length(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(filled[i], 3 + 2 * i, 1e-12) << i;
}

TEST_F(Batch1DTest, RescaleByFactorOrToATotalWidth) {
  FakePool pool = Pool({{0, 1, 2, 3, 4}, {0, 2, 4, 6}});
  Script script;
  script.Then(NewFiles("Scale"));
  script.Then(Scaling(0, "2"));
  Run(pool, kCmdData1DRescale);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // 5 * 2 + 0.5 and 4 * 2 + 0.5, truncated; a line stays a line.
  const DoubleArray ten = Result(pool, 0);
  ASSERT_EQ(ten.Length(), 10);
  EXPECT_NEAR(ten[0], 0.0, 1e-12);
  EXPECT_NEAR(ten[9], 4.0, 1e-12);
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(ten[i] - ten[i - 1], 4.0 / 9, 1e-12) << i;
  EXPECT_EQ(Result(pool, 1).Length(), 8);
  EXPECT_EQ(pool.resultPools[0][1].size1, 8);

  // The factor 0.1 leaves no value of 4 (0.9 truncated): invalid, named by
  // its input; the file of 5 values gives one (1.0 truncated).
  headless::Reset();
  script.Then(NewFiles("Scale"));
  script.Then(Scaling(0, "0.1"));
  Run(pool, kCmdData1DRescale);
  EXPECT_TRUE(InProtocol("\n  Invalid 1D-Data \"" + dir.File("f1.pjn") + "\""));
  EXPECT_EQ(Names(pool.resultPools.back()), std::vector<std::string>{"f0Scale.pjn"});
  EXPECT_EQ(Result(pool, 0, 1).Length(), 1);

  // A total width is truncated and the same for every file.
  script.Then(NewFiles("W"));
  script.Then(Scaling(1, "100.7"));
  Run(pool, kCmdData1DRescale);
  const PoolEntries& widths = pool.resultPools.back();
  ASSERT_EQ(widths.GetUsedCount(), 2);
  EXPECT_EQ(ReadArray(dir.File(widths[0].name.CStr())).Length(), 100);
  EXPECT_EQ(ReadArray(dir.File(widths[1].name.CStr())).Length(), 100);
}

TEST_F(Batch1DTest, FormatsNameTheResultsAndKeepTheKind) {
  // An Abel integral file, written binary, ASCII (the 1D number format),
  // raw binary and raw ASCII.
  FakePool pool = Pool({{0.25, -1, kNaN}}, Kind1DAbelIntegral);
  const struct {
    int format;
    const char* name;
    FileTypeCode type;
  } cases[] = {
      {SaveSameFormat, "f0Add.abl", Kind1DAbelIntegral | FileCode::Binary},
      {SaveBinary, "f0Add.abl", Kind1DAbelIntegral | FileCode::Binary},
      {SaveAscii, "f0Add.dat", Kind1DAbelIntegral | FileCode::Ascii},
      {SaveRawBinary, "f0Add.b1d", Kind1DAbelIntegral | FileCode::RawBinary},
      {SaveRawAscii, "f0Add.asc", Kind1DAbelIntegral | FileCode::RawAscii},
  };
  Script script;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Raw files are written after a warning answered Yes.
    if (c.format >= SaveRawBinary) headless::QueueMessageAnswer(AnswerYes);
    script.Then(NewFiles("Add", c.format));
    script.Answer("1");
    Run(pool, kCmdData1DAddConstant);
    const poolFile& written = pool.resultPools.back()[0];
    EXPECT_EQ(std::string(written.name.CStr()), c.name);
    EXPECT_EQ(written.type, c.type);
  }
  const std::string ascii = testfiles::ReadText(dir.File("f0Add.dat"));
  // Tag, length and number format, one value per line.
  EXPECT_EQ(ascii.substr(0, 2), "AB");
  EXPECT_NE(ascii.find("%.6g\n1.25\n0\n"), std::string::npos) << ascii;
  ExpectValues(ReadArray(dir.File("f0Add.dat")), {1.25, 0, kNaN});
  EXPECT_EQ(ReadArray(dir.File("f0Add.dat")).Kind(), Kind1DAbelIntegral);
  // Raw files: the eight-byte values alone, or one value per line.
  EXPECT_EQ(testfiles::ReadAll(dir.File("f0Add.b1d")).size(), 3 * sizeof(double));
  EXPECT_EQ(testfiles::ReadText(dir.File("f0Add.asc")).substr(0, 7), "1.25\n0\n");
}

TEST_F(Batch1DTest, OverwritingReplacesTheInputsAndListsThemAgain) {
  FakePool pool = Pool({{1, 2}, {5}});
  Script script;
  script.Then([](Form& f) {
    f.Select(SavingModeBox, SaveOverwrite);
    f.Press(1);
  });
  Run(pool, kCmdData1DMirror);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"f0.pjn", "f1.pjn"}));
  ExpectValues(ReadArray(dir.File("f0.pjn")), {2, 1});
  ExpectValues(ReadArray(dir.File("f1.pjn")), {5});
}

TEST_F(Batch1DTest, KindChecksFailingFilesCancelAndAbort) {
  // An empty pool: the need message, nothing else.
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Script script;
  Run(empty, kCmdData1DMirror);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Mirror");
  EXPECT_EQ(headless::Messages()[0].text,
            "No Files in Filepool on which  \"Mirror\"  Can be Applied.");

  // 2D data as third entry: refused by its name, selected alone.
  FakePool ones = Pool({{1}, {2}});
  WriteData(dir.File("d.pha"), fieldtest::FromRows({{1.0}}, Kind2DPhase), 0x849);
  FakePool mixed(dir.File("pool.fpl"), PoolOf(dir.Path(), {"f0.pjn", "f1.pjn", "d.pha"}));
  headless::Reset();
  Run(mixed, kCmdData1DShiftMinimumTo0);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Shift Minimum to Zero");
  EXPECT_NE(headless::Messages()[0].text.find("The 1st Invalid File is  \"d.pha\""),
            std::string::npos);
  EXPECT_EQ(mixed.selected, std::vector<int>{2});

  // Cancel in the value entry after the saving options: nothing written,
  // no pool; the accepted text of the last run stays the default.
  const int counter = ResultPoolCounter;
  FakePool pool = Pool({{1, 2}, {3}, {4}, {5}, {6}});
  script.Then(NewFiles("Add"));
  script.CancelQuestion();
  Run(pool, kCmdData1DAddConstant);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(testfiles::ReadAll(dir.File("f0Add.pjn")).empty());

  // A vanished file is named and the run goes on; an abort
  // when the third of five files is announced keeps the first two results.
  std::remove(dir.File("f1.pjn").c_str());
  headless::Reset();
  headless::AbortAtUpdate(4);
  script.Then(NewFiles("Avg0"));
  Run(pool, kCmdData1DShiftAverageTo0);
  EXPECT_TRUE(InProtocol("\n  Invalid 1D-Data \"" + dir.File("f1.pjn") + "\""));
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"f0Avg0.pjn"});
  EXPECT_EQ(pool.resultNames[0], dir.File("1D-Data-Average-Zero" + std::to_string(counter) + ".fpl"));
  EXPECT_TRUE(testfiles::ReadAll(dir.File("f2Avg0.pjn")).empty());
  ExpectValues(Result(pool, 0), {-0.5, 0.5});
  EXPECT_TRUE(pool.enabled);
}

}  // namespace
