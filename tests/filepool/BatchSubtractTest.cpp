// The subtraction batch operations: one chosen file subtracted from every
// file of a pool, and within groups of consecutive files; each result read
// back against the differences computed by hand (modulo 2 pi reduced for
// two wrapped fields), the files that take part, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/FileTypes.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "forms/FormScript.h"
#include "forms/InFilePoolSubtractionDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using fieldtest::Grid;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::ReadImage;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;


// Returns a form action for the group dialog: it types the group size, picks the first (0) or last
// (1) file of each group as the argument and presses button 1. It captures by value because it
// runs later, when the dialog opens.
formscript::Action GroupsOf(int size, bool last) {
  return [=](Form& f) {
    f.Type(SubtractionGroupSize, std::to_string(size));
    f.Select(SubtractionArgument, last ? 1 : 0);
    f.Press(1);
  };
}

class BatchSubtractTest : public testing::Test {
 protected:
  // Resets the global saving options and subtraction dialog records to their defaults, so values
  // chosen in one test do not carry over into the next.
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    InFilePoolSubtractionEntries = InFilePoolSubtractionRecord();
  }
  // Runs the batch operation registered under the given command id on the pool.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // Files f0.bin ... of 2 x 1 general 2D data holding k * k.
  FakePool Squares(int n) {
    // File k holds k * k in both samples, so Squares(7) writes values 0, 1, 4, 9, 16, 25 and 36.
    std::vector<std::string> files;
    for (int k = 0; k < n; ++k) {
      files.push_back("f" + std::to_string(k) + ".bin");
      WriteData(dir.File(files.back()), fieldtest::FromRows({{k * k * 1.0, k * k * 1.0}}), 0x49);
    }
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // The first sample is enough because every sample of a Squares file holds the same value.
  double ValueOf(const std::string& file) { return ReadField(dir.File(file))[0][0]; }

  testfiles::TempDir dir;
};

// Seven files in groups of three form {f0,f1,f2} and {f3,f4,f5}, and f6 has no complete group.
// With the first file as argument: f1-f0=1, f2-f0=4, f4-f3=7, f5-f3=16. With the last: f0-f2=-4,
// f1-f2=-3, f3-f5=-16, f4-f5=-9.
TEST_F(BatchSubtractTest, GroupsSubtractTheirFirstOrLastFileFromTheOthers) {
  const struct {
    bool last;
    std::vector<std::string> names;
    std::vector<double> values;
  } cases[] = {
      {false, {"f1Subi.bin", "f2Subi.bin", "f4Subi.bin", "f5Subi.bin"}, {1 - 0, 4 - 0, 16 - 9, 25 - 9}},
      {true, {"f0Subi.bin", "f1Subi.bin", "f3Subi.bin", "f4Subi.bin"}, {0 - 4, 1 - 4, 9 - 25, 16 - 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    // Each case starts from empty records, so the protocol and progress calls checked belong to
    // this run only.
    headless::Reset();
    FakePool pool = Squares(7);
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(GroupsOf(3, c.last));
    script.Then(NewFiles("Subi"));
    Run(pool, kCmdPoolSubtractEveryIthFile);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    // The result pool is named with the counter value read before the run.
    EXPECT_EQ(pool.resultNames[0], dir.File("GroupSubtract" + std::to_string(counter) + ".fpl"));
    ASSERT_EQ(Names(pool.resultPools[0]), c.names);
    for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(ValueOf(c.names[k]), c.values[k]);
    // The arguments and f6 have no line; the progress counts positions.
    const std::string& protocol = headless::ProtocolText();
    EXPECT_EQ(protocol.find("f6.bin"), std::string::npos);
    // The argument of the first group (f2 or f0) never appears as a quoted absolute name.
    EXPECT_EQ(protocol.find(c.last ? "\"" + dir.File("f2.bin") : "\"" + dir.File("f0.bin")),
              std::string::npos);
    EXPECT_NE(protocol.find("\nSubtract: Working on File \"" + dir.File("f4.bin") + "\""),
              std::string::npos);
    // Progress is (index + 1) * 100 / 7, truncated. With the first file as argument, f1, f2, f4
    // and f5 give 28, 42, 71 and 85. With the last, f0, f1, f3 and f4 give 14, 28, 57 and 71.
    std::vector<int> percents;
    for (const auto& p : headless::ProgressCalls())
      if (p.mode == 1 && p.percent > 0) percents.push_back(p.percent);
    EXPECT_EQ(percents, c.last ? (std::vector<int>{14, 28, 57, 71})
                               : (std::vector<int>{28, 42, 71, 85}));
  }
}

// The abort reaches f4, index 4, whose progress is 5 * 100 / 7 = 71%. The pool still holds the two
// results written before the abort.
TEST_F(BatchSubtractTest, AbortInGroupsKeepsTheFilesWritten) {
  FakePool pool = Squares(7);
  Script script;
  script.Then(GroupsOf(3, false));
  script.Then(NewFiles("Subi"));
  // The window opens (update 1), f1 and f2 pass (2, 3); f4 finds the abort.
  headless::AbortAtUpdate(4);
  Run(pool, kCmdPoolSubtractEveryIthFile);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"f1Subi.bin", "f2Subi.bin"}));
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted (71%)"), std::string::npos);
  // f4's result reads back empty, so nothing was written for the file on which the abort was seen.
  EXPECT_TRUE(testfiles::ReadAll(dir.File("f4Subi.bin")).empty());
}

TEST_F(BatchSubtractTest, GroupsWithoutACompleteGroupOrOfOtherSizesWriteNothingForThem) {
  // Two files cannot fill a group of three, so no pool is made and the counter is not advanced.
  FakePool two = Squares(2);
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(GroupsOf(3, false));
  script.Then(NewFiles("Subi"));
  Run(two, kCmdPoolSubtractEveryIthFile);
  EXPECT_TRUE(two.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);

  // f1 of another size than its group's argument f0.
  FakePool three = Squares(3);
  // Overwrites f1 with a 1 x 3 row after the pool is built. Its width then differs from f0's 2, so
  // f1 is reported as invalid in the protocol and skipped, while f2 is still subtracted.
  WriteData(dir.File("f1.bin"), fieldtest::FromRows({{1, 1, 1}}), 0x49);
  script.Then(GroupsOf(3, false));
  script.Then(NewFiles("Subi"));
  Run(three, kCmdPoolSubtractEveryIthFile);
  ASSERT_EQ(three.resultPools.size(), 1u);
  EXPECT_EQ(Names(three.resultPools[0]), std::vector<std::string>{"f2Subi.bin"});
  EXPECT_NE(headless::ProtocolText().find("\n  Invalid 2D-Data \"" + dir.File("f1.bin") + "\""),
            std::string::npos);
}

// a - w gives {6, -6, pi, -pi}. Against the wrapped argument, 6 becomes 6 - 2pi and -6 becomes -6
// + 2pi, while pi and -pi stay as they are. Against the unwrapped p.pha the differences are kept
// unreduced. The result keeps a's wrapped kind in both cases.
TEST_F(BatchSubtractTest, WrappedPhaseDifferencesAreReducedOnlyAgainstWrappedPhase) {
  WriteData(dir.File("a.m2p"), fieldtest::FromRows({{3, -3, kPi, -kPi}}, Kind2DPhaseMod2Pi), 0x1049);
  WriteData(dir.File("w.m2p"), fieldtest::FromRows({{-3, 3, 0, 0}}, Kind2DPhaseMod2Pi), 0x1049);
  WriteData(dir.File("p.pha"), fieldtest::FromRows({{-3, 3, 0, 0}}, Kind2DPhase), 0x849);
  const struct {
    const char* argument;
    Grid expected;
  } cases[] = {
      {"w.m2p", {{6 - 2 * kPi, -6 + 2 * kPi, kPi, -kPi}}},
      {"p.pha", {{6, -6, kPi, -kPi}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    headless::Reset();
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.m2p"}));
    // Queues the file that the selector dialog returns when the run asks for the file to subtract.
    headless::QueueOpenFileAnswer(dir.File(c.argument).c_str());
    Script script;
    script.Then([](Form& f) {
      // 2D data are not offered the binary image file type.
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Select(SavingFormatBox, SaveBinary);
      EXPECT_FALSE(f.State(SavingImageTypeBox).enabled);
      NewFiles("Sub")(f);
    });
    Run(pool, kCmdEditSubtractImage2DData);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    // The data windows' check item that arms a click is cleared.
    EXPECT_EQ(pool.checks,
              (std::vector<std::pair<int, bool>>{{kCmdEditSubtractImage2DData, false}}));
    // The result entry carries the same type code as the input a.m2p.
    EXPECT_EQ(pool.resultPools[0][0].type, 0x1049u);
    const DoubleField got = ReadField(dir.File("aSub.m2p"));
    EXPECT_EQ(got.Kind(), Kind2DPhaseMod2Pi);
    EXPECT_EQ(fieldtest::Values(got), c.expected);
    // Exactly one selector opens; its title names 2D data, and it starts in the pool's folder.
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    EXPECT_EQ(headless::SelectorCalls()[0].title, "Choose a 2D-Data File to Subtract");
    EXPECT_EQ(headless::SelectorCalls()[0].folder, dir.Path());
    // The file to subtract gets no line of its own.
    EXPECT_EQ(headless::ProtocolText().find(dir.File(c.argument)), std::string::npos);
  }
}

// A file minus itself gives 1.5-1.5=0 and -2-(-2)=0, while the NaN sample stays non-finite instead
// of becoming 0.
TEST_F(BatchSubtractTest, SubtractingAFileFromItselfLeavesZeroAndKeepsInvalidValues) {
  WriteData(dir.File("a.bin"), fieldtest::FromRows({{1.5, NAN, -2}}), 0x49);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.bin"}));
  headless::QueueOpenFileAnswer(dir.File("a.bin").c_str());
  Script script;
  script.Then(NewFiles("Sub"));
  Run(pool, kCmdEditSubtractImage2DData);
  const Grid got = fieldtest::Values(ReadField(dir.File("aSub.bin")));
  EXPECT_EQ(got[0][0], 0.0);
  EXPECT_FALSE(std::isfinite(got[0][1]));
  EXPECT_EQ(got[0][2], 0.0);
}

// |10-30|=20, |200-50|=150 and |7-7|=0. The same pixels result whichever image is in the pool and
// whichever is chosen, and the result is named after the pool's file.
TEST_F(BatchSubtractTest, ImageDifferencesAreAbsoluteAndSymmetric) {
  WriteData(dir.File("a.img"), fieldtest::ImageFromRows({{10, 200, 7}}), FileCode::BinaryImage, "%d");
  WriteData(dir.File("b.img"), fieldtest::ImageFromRows({{30, 50, 7}}), FileCode::BinaryImage, "%d");
  for (const char* first : {"a.img", "b.img"}) {
    SCOPED_TRACE(first);
    headless::Reset();
    // The file to subtract is whichever of the two images is not in the pool.
    const std::string other = first[0] == 'a' ? "b.img" : "a.img";
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {first}));
    headless::QueueOpenFileAnswer(dir.File(other).c_str());
    Script script;
    script.Then([](Form& f) {
      // Images are offered the binary image file type.
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Select(SavingFormatBox, SaveBinary);
      EXPECT_TRUE(f.State(SavingImageTypeBox).enabled);
      NewFiles("Sub")(f);
    });
    Run(pool, kCmdEditSubtractImage2DData);
    EXPECT_EQ(headless::SelectorCalls().at(0).title, "Choose an Image File to Subtract");
    ASSERT_EQ(pool.resultPools.size(), 1u);
    const std::string result = std::string(1, first[0]) + "Sub.img";
    EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File(result))), (fieldtest::Pixels{{20, 150, 0}}));
  }
}

// The first two cases are refused before the selector opens: images mixed with 2D data (nothing
// selected), and images of different sizes (c.img at index 2 selected). The last two are refused
// after it: a chosen image of another size, and chosen frequency data that match d.bin's 1 x 2
// size but not its kind.
TEST_F(BatchSubtractTest, RefusalsComeBeforeTheSelectorOrAfterItWithTheirTexts) {
  WriteData(dir.File("a.img"), fieldtest::Filled(4, 4, 1), FileCode::BinaryImage, "%d");
  WriteData(dir.File("c.img"), fieldtest::Filled(8, 8, 1), FileCode::BinaryImage, "%d");
  WriteData(dir.File("d.bin"), fieldtest::FromRows({{1, 2}}), 0x49);
  WriteData(dir.File("q.frq"), fieldtest::FromRows({{1, 2}}, Kind2DFrequency), 0x2049);
  const struct {
    std::vector<std::string> pool;
    const char* chosen;  // null: no selector
    const char* title;
    std::string text;
    std::vector<int> selected;
  } cases[] = {
      {{"a.img", "d.bin"}, nullptr, "Filepool Error",
       "Selected Operation can be Applied either to Images or to 2D-Data", {}},
      {{"a.img", "a.img", "c.img"}, nullptr, "Filepool Error: Subtract",
       "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File is  "
       "\"c.img\".\nThe Image Files do not have all the Same Size",
       {2}},
      {{"a.img"}, "c.img", "Filepool Error: Subtract Image",
       "The Image to Subtract is not Valid or does not have the Same Size", {}},
      {{"d.bin"}, "q.frq", "Filepool Error: Subtract 2D-Data",
       "The 2D-Data to Subtract is not Valid or does not have the Same Size", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    headless::Reset();
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), c.pool));
    // A file answer is queued only for the cases that reach the selector.
    if (c.chosen) headless::QueueOpenFileAnswer(dir.File(c.chosen).c_str());
    Script script;  // no saving options
    Run(pool, kCmdEditSubtractImage2DData);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, c.title);
    EXPECT_EQ(headless::Messages()[0].text, c.text);
    EXPECT_EQ(pool.selected, c.selected);
    EXPECT_EQ(headless::SelectorCalls().size(), c.chosen ? 1u : 0u);
    EXPECT_TRUE(pool.resultPools.empty());
  }
  // A pool with neither: nothing at all.
  headless::Reset();
  // A pool holding only one-dimensional data is neither images nor 2D data, and the run shows no
  // message at all.
  WriteData(dir.File("l.pjn"), fieldtest::FromValues({1, 2, 3}), 0x81);
  FakePool oneD(dir.File("pool.fpl"), PoolOf(dir.Path(), {"l.pjn"}));
  Script script;
  Run(oneD, kCmdEditSubtractImage2DData);
  EXPECT_TRUE(headless::Messages().empty());
}

}  // namespace
