// The one run loop of the batch operations, driven through the Modulus row
// of the 2D family and the pool's Convert Files: the kind tests, the saving
// options, names and types of results, progress and abort, protocol lines,
// atomic writing, failing files and the numbered result pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "forms/FormScript.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::Overwrite;
using pooltest::Percents;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using testfiles::TempDir;

poolFile Entry(const char* name, FileTypeCode type) {
  poolFile e;
  e.name = NewString::Copy(name);
  e.type = type;
  return e;
}

std::string S(const NewString& text) { return text.IsNull() ? "<null>" : text.CStr(); }

class BatchRunTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
  }

  // n phase files p0.pha ... with the values -(i + 1), 2 and -3.5 in one row.
  FakePool PhasePool(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      const std::string name = "p" + std::to_string(i) + ".pha";
      WriteData(dir.File(name), fieldtest::FromRows({{-(i + 1.0), 2.0, -3.5}}, Kind2DPhase), 0x849);
      files.push_back(name);
    }
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  TempDir dir;
};

TEST_F(BatchRunTest, EveryRowIsRoutedToItsFamilyInThePoolWindow) {
  for (const BatchOperation& row : AllBatchOperations()) {
    SCOPED_TRACE(row.commandId);
    ASSERT_NE(FindCommand(row.commandId), nullptr);
    EXPECT_EQ(PoolFamilyOf(row.commandId), row.family);
    // Each file by the kernel, or all at once.
    EXPECT_TRUE(row.kernel || row.whole);
  }
  EXPECT_EQ(PoolFamilyOf(kCmdPoolAddFiles), PoolFamily::Pool);
  EXPECT_EQ(PoolFamilyOf(kCmdPhaseShiftThreeFrame90), PoolFamily::Phase);
  EXPECT_EQ(PoolFamilyOf(kCmdRedraw), PoolFamily::Ignored);
  EXPECT_EQ(PoolFamilyOf(kCmdFileSave), PoolFamily::None);
}

TEST_F(BatchRunTest, OutputTypesFollowTheFormatAndImageType) {
  const struct {
    FileTypeCode entry;
    int mode, format, imageType;
    FileTypeCode forced, expected;
  } cases[] = {
      {0x80011, SaveAsNewFile, SaveBinary, ImageBmp, 0, 0x100011},  // ITEX to greyscale BMP
      {0x100011, SaveAsNewFile, SaveBinary, ImageItex, 0, 0x80011},
      {0x80011, SaveAsNewFile, SaveBinary, ImagePlain, 0, 0x11},
      {0x80011, SaveOverwrite, SaveAscii, ImagePlain, 0, 0x80011},   // overwrite keeps the code
      {0x849, SaveAsNewFile, SaveSameFormat, ImagePlain, 0, 0x849},
      {0x849, SaveAsNewFile, SaveAscii, ImagePlain, 0, 0x84A},
      {0x849, SaveAsNewFile, SaveRawBinary, ImagePlain, 0, 0x2000848},
      {0x84A, SaveAsNewFile, SaveRawAscii, ImagePlain, 0, 0x4000848},
      // A forced kind takes the variant of the format, or the input's.
      {0x11, SaveOverwrite, SaveSameFormat, ImagePlain, 0x48, 0x49},
      {0x12, SaveAsNewFile, SaveSameFormat, ImagePlain, 0x48, 0x4A},
      {0x849, SaveAsNewFile, SaveBinary, ImageBmp, 0x10, 0x100011},
      {0x849, SaveAsNewFile, SaveRawAscii, ImagePlain, 0x1048, 0x4001048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.format);
    EXPECT_EQ(MakeBatchOutputType(Entry("a", c.entry), c.mode, c.format, c.imageType, c.forced),
              c.expected);
  }
  EXPECT_TRUE(headless::Messages().empty());
  // An entry without a variant cannot come from a pool: an internal error.
  EXPECT_EQ(MakeBatchOutputType(Entry("a", 0x48), SaveAsNewFile, SaveSameFormat, 1, 0x848),
            0x848u | 0x48u);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Filepool Error while Creating new Filetype");
}

TEST_F(BatchRunTest, OutputNamesByModeFolderTokenAndSuffix) {
  const poolFile pic = Entry("sub/b.pic", 0x80011);
  const struct {
    const char* outputFolder;
    int mode, format, nameMode;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"", SaveOverwrite, SaveAscii, StarAfterName, "", "/a/sub/b.pic"},
      {"/out", SaveOverwrite, SaveAscii, StarAfterName, "_s", "/a/sub/b_s.pic"},
      {"/out", SaveAsNewFile, SaveBinary, StarAfterName, "", "/out/bConverted.img"},
      {"", SaveAsNewFile, SaveBinary, StarAfterName, "", "/a/sub/bConverted.img"},
      {"", SaveAsNewFile, SaveBinary, StarBeforeName, "", "/a/sub/Convertedb.img"},
      {"/out", SaveAsNewFile, SaveSameFormat, StarBeforeName, "-1", "/out/Converted-1b.pic"},
      {"", SaveAsNewFile, SaveRawAscii, StarAfterName, "", "/a/sub/bConverted.aim"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(S(MakeBatchOutputName(pic, "/a", c.outputFolder, c.mode, c.format, c.nameMode,
                                    ImagePlain, "Converted", 0, c.suffix)),
              c.expected);
  }
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_TRUE(MakeBatchOutputName(pic, "/a", "", SaveAsNewFile, 0, 7, 1, "x", 0, "").IsNull());
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Filepool Error while Creating new Filename");
}

TEST_F(BatchRunTest, RunWritesEveryResultReportsItAndOpensTheNumberedResultPool) {
  FakePool pool = PhasePool(3);
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Abs", SaveAscii));
  Run(pool, kCmdData2DModulus);

  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Modulus" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(ResultPoolCounter, counter + 1);
  const PoolEntries& results = pool.resultPools[0];
  // ASCII 2D data take the extension ".dat".
  EXPECT_EQ(Names(results), (std::vector<std::string>{"p0Abs.dat", "p1Abs.dat", "p2Abs.dat"}));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // ASCII phase data, with the kind of the written field OR-ed in.
    EXPECT_EQ(results[i].type, 0x84Au);
    EXPECT_EQ(results[i].size1, 3);
    EXPECT_EQ(results[i].size2, 1);
    const DoubleField written = ReadField(dir.File(results[i].name.CStr()));
    ASSERT_FALSE(written.IsEmpty());
    EXPECT_EQ(written.Kind(), Kind2DPhase);
    EXPECT_EQ(fieldtest::Values(written), (fieldtest::Grid{{i + 1.0, 2.0, 3.5}}));
    // The inputs are untouched.
    EXPECT_EQ(fieldtest::Values(ReadField(dir.File("p" + std::to_string(i) + ".pha")))[0][0],
              -(i + 1.0));
  }
  // The token is remembered for the next run of the operation.
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kCmdData2DModulus)), "Abs");

  const std::string& protocol = headless::ProtocolText();
  const std::string expected = "\nModulus: Working on File \"" + dir.File("p1.pha") +
                               "\"\n  Created File: \"" + dir.File("p1Abs.dat") + "\"";
  EXPECT_NE(protocol.find(expected), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("\nCalculation Finished"), std::string::npos);

  // Progress: a window opened at 0, then a third more per file; all closed.
  EXPECT_EQ(Percents(1), (std::vector<int>{0, 33, 66, 100}));
  EXPECT_EQ(Percents(2), std::vector<int>{100});
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
  const headless::ProgressRecord& first = headless::ProgressCalls()[1];
  EXPECT_EQ(first.title, "Filepool: Modulus");
  ASSERT_EQ(first.lines.size(), 4u);
  EXPECT_EQ(first.lines[1], "Remaining Calculation Time:      99:59:59");
  EXPECT_EQ(first.lines[2], "Working on File:                   p0.pha");
  EXPECT_EQ(first.lines[3], " ");
  // The frame was disabled for the files and enabled again; one busy cursor.
  EXPECT_EQ(pool.enableCalls, (std::vector<bool>{false, true}));
  EXPECT_EQ(pool.busy, 1);
}

TEST_F(BatchRunTest, AbortKeepsTheFilesWrittenAndSaysSo) {
  FakePool pool = PhasePool(4);
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Mod"));
  // The window opens (update 1), files 1 and 2 pass (2, 3); the third is
  // announced with 75 % and finds the abort pressed.
  headless::AbortAtUpdate(4);
  Run(pool, kCmdData2DModulus);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"p0Mod.pha", "p1Mod.pha"}));
  EXPECT_EQ(pool.resultNames[0], dir.File("Modulus" + std::to_string(counter) + ".fpl"));
  EXPECT_FALSE(testfiles::ReadAll(dir.File("p1Mod.pha")).empty());
  EXPECT_TRUE(testfiles::ReadAll(dir.File("p2Mod.pha")).empty());
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nCalculation Aborted (75%)"), std::string::npos);
  EXPECT_EQ(protocol.find("p2.pha"), std::string::npos);
  EXPECT_EQ(protocol.find("Calculation Finished"), std::string::npos);
  EXPECT_TRUE(pool.enabled);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

TEST_F(BatchRunTest, OverwritingReplacesEachSourceAndListsTheSameNames) {
  FakePool pool = PhasePool(2);
  Script script;
  script.Then(Overwrite);
  Run(pool, kCmdData2DModulus);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"p0.pha", "p1.pha"}));
  EXPECT_EQ(fieldtest::Values(ReadField(dir.File("p1.pha"))), (fieldtest::Grid{{2.0, 2.0, 3.5}}));
  // Written through a temporary beside the target: nothing else is left.
  EXPECT_EQ(FindFiles(const_cast<char*>(dir.Path().c_str())).GetUsedCount(), 2);
}

TEST_F(BatchRunTest, RefusedKindMarksItsEntryAndAsksNothing) {
  FakePool pool = PhasePool(2);
  WriteData(dir.File("i.img"), fieldtest::Filled(2, 2, 1), FileCode::BinaryImage);
  PoolEntries entries = PoolOf(dir.Path(), {"p0.pha", "p1.pha", "i.img", "p0.pha"});
  FakePool mixed(dir.File("pool.fpl"), std::move(entries));
  const int counter = ResultPoolCounter;
  Script script;  // a dialog shown would fail the test
  Run(mixed, kCmdData2DModulus);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Modulus");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"i.img\".\n");
  EXPECT_EQ(mixed.selected, std::vector<int>{2});
  EXPECT_TRUE(mixed.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

TEST_F(BatchRunTest, PoolWithoutNeededKindGetsTheNeedMessage) {
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Script script;
  Run(empty, kCmdData2DModulus);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text,
            "No Files in Filepool on which  \"Modulus\"  Can be Applied.");
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Modulus");
  EXPECT_TRUE(empty.selected.empty());
}

TEST_F(BatchRunTest, CancelInTheSavingOptionsWritesNothing) {
  FakePool pool = PhasePool(2);
  const int counter = ResultPoolCounter;
  Script script;
  script.Then([](Form& f) { f.Press(4); });
  Run(pool, kCmdData2DModulus);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_EQ(FindFiles(const_cast<char*>(dir.Path().c_str())).GetUsedCount(), 2);
}

TEST_F(BatchRunTest, UnreadableFilesAreReportedAndTheRunGoesOnAFailedWriteStopsIt) {
  FakePool pool = PhasePool(3);
  // p1 vanished after it was added; an output folder that does not exist
  // cannot be written.
  std::remove(dir.File("p1.pha").c_str());
  Script script;
  script.Then(NewFiles("Mod"));
  Run(pool, kCmdData2DModulus);
  const std::string& protocol = headless::ProtocolText();
  // The file that failed is named, not the output that was never written.
  EXPECT_NE(protocol.find("\n  Invalid 2D-Data \"" + dir.File("p1.pha") + "\""),
            std::string::npos)
      << protocol;
  EXPECT_EQ(protocol.find("p1Mod.pha"), std::string::npos) << protocol;
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"p0Mod.pha", "p2Mod.pha"}));

  // The first file that cannot be written stops the run: one message that
  // names it and says why, no file after it.
  headless::Reset();
  pool.outputFolder = dir.File("missing");
  script.Then(NewFiles("Mod"));
  Run(pool, kCmdData2DModulus);
  const std::string failed = dir.File("missing/p0Mod.pha");
  EXPECT_NE(headless::ProtocolText().find("\n  Error Creating File \"" + failed + "\""),
            std::string::npos);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text,
            "Cannot Write the File\n\"" + failed +
                "\"\nCannot create a file in the folder: No such file or directory.\nThe Run "
                "was Stopped. Result Files Written: 0");
  EXPECT_EQ(headless::ProtocolText().find("p2.pha"), std::string::npos);
  EXPECT_EQ(pool.resultPools.size(), 1u);  // nothing written: no second pool
}

TEST_F(BatchRunTest, ConsecutiveRunsNumberTheirPoolsInOneSequence) {
  FakePool pool = PhasePool(1);
  WriteData(dir.File("i.img"), fieldtest::Filled(2, 2, 7), FileCode::BinaryImage);
  FakePool images(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "p0.pha"}));
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Mod"));
  script.Then([](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingFormatBox, SaveBinary);
    f.Select(SavingImageTypeBox, ImageBmp);
    f.Press(1);
  });
  Run(pool, kCmdData2DModulus);
  Run(images, kCmdPoolConvertFiles);
  ASSERT_EQ(images.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Modulus" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(images.resultNames[0], dir.File("Convert" + std::to_string(counter + 1) + ".fpl"));
  // Convert wrote the image as a greyscale BMP with the same pixels, the 2D
  // data unchanged in binary form; the protocol says "Convert".
  EXPECT_EQ(Names(images.resultPools[0]),
            (std::vector<std::string>{"iConverted.bmp", "p0Converted.pha"}));
  EXPECT_EQ(images.resultPools[0][0].type, FileCode::BmpGrey);
  NewString bmp = NewString::Copy(dir.File("iConverted.bmp").c_str());
  const ByteField image(bmp);
  EXPECT_EQ(fieldtest::PixelsOf(image), (fieldtest::Pixels{{7, 7}, {7, 7}}));
  EXPECT_EQ(fieldtest::Values(ReadField(dir.File("p0Converted.pha"))),
            (fieldtest::Grid{{-1.0, 2.0, -3.5}}));
  EXPECT_NE(headless::ProtocolText().find("\nConvert: Working on File"), std::string::npos);
}

TEST_F(BatchRunTest, ConvertRefusesATomographicInputByName) {
  FakePool pool(dir.File("pool.fpl"), PoolEntries());
  PoolEntries entries;
  entries.At(0) = Entry("a.pha", 0x849);
  entries.At(1) = Entry("t.tom", 0x8101);
  FakePool withTomo(dir.File("pool.fpl"), std::move(entries));
  Script script;
  Run(withTomo, kCmdPoolConvertFiles);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Convert Files");
  EXPECT_NE(headless::Messages()[0].text.find("\"t.tom\""), std::string::npos);
  EXPECT_EQ(withTomo.selected, std::vector<int>{1});
}

}  // namespace

// Sums of squares and means of hand-computed sets: {1, 2, 3} has the sample
// deviation 1; five equal values have 0 even where the rounded difference
// falls below zero; one file, or an invalid sum, gives an invalid point.
TEST(PoolStatistics, StandardDeviationFromSums) {
  const auto deviation = [](std::vector<double> values) {
    double sum = 0.0, squares = 0.0;
    for (double v : values) {
      sum += v;
      squares += v * v;
    }
    double mean = sum * (1.0 / static_cast<double>(values.size()));
    StandardDeviationFromSums(&squares, &mean, 1, static_cast<int>(values.size()));
    return squares;
  };
  EXPECT_NEAR(deviation({1, 2, 3}), 1.0, 1e-15);
  EXPECT_NEAR(deviation({2, 4, 4, 4, 5, 5, 7, 9}), std::sqrt(32.0 / 7.0), 1e-14);
  for (double v : {0.3, 0.7, 5.1, 1e-3}) EXPECT_EQ(deviation({v, v, v, v, v}), 0.0) << v;
  EXPECT_TRUE(std::isinf(deviation({4.0})));
  double q[2] = {PositiveInfinity, 8.0}, m[2] = {1.0, 2.0};
  StandardDeviationFromSums(q, m, 2, 2);
  EXPECT_FALSE(std::isfinite(q[0]));
  EXPECT_EQ(q[1], 0.0);
}
