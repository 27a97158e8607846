// Where a batch writes: new files that would replace their inputs, results
// that two inputs (or two writes of one run) would share, and writes that
// fail — each refused or stopped with one message, nothing lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "forms/AbelDialogs.h"
#include "forms/FormScript.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"
#include "support/FieldBuilders.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::Overwrite;
using pooltest::PoolOf;
using pooltest::WriteData;
using testfiles::TempDir;

// The names in a folder, sorted; none for a folder that is not there.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool ProtocolHas(const std::string& text) {
  return headless::ProtocolText().find(text) != std::string::npos;
}

// The saving options: new files with the token; when the dialog refuses
// them, Cancel.
formscript::Action NewFilesOrCancel(const char* token) {
  return [token](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    f.Type(SavingStarText, token);
    f.Press(1);
    if (!f.Ended()) f.Press(4);
  };
}

class BatchSavesTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
  }

  std::string Folder(const std::string& name) {
    const std::string path = dir.File(name);
    mkdir(path.c_str(), 0700);
    return path;
  }
  // An image file of two grey levels; its path.
  std::string Image(const std::string& name, unsigned char level) {
    const std::string path = dir.File(name);
    WriteData(path, fieldtest::Filled(2, 1, level), FileCode::BinaryImage);
    return path;
  }
  // Phase files p0.pha ... of size x size values, filled with -(i + 1).
  FakePool PhasePool(int n, int size = 1) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      const std::string name = "p" + std::to_string(i) + ".pha";
      const fieldtest::Grid rows(static_cast<std::size_t>(size),
                                 std::vector<double>(static_cast<std::size_t>(size), -(i + 1.0)));
      WriteData(dir.File(name), fieldtest::FromRows(rows, Kind2DPhase), 0x849);
      files.push_back(name);
    }
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  static void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // The one message of a run stopped by a failed write of name.
  static void ExpectStoppedAt(const std::string& name, const std::string& reason, int written) {
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "Cannot Write the File\n\"" + name + "\"\n" + reason +
                                                ".\nThe Run was Stopped. Result Files Written: " +
                                                std::to_string(written));
    EXPECT_EQ(headless::Messages()[0].type, MessageError);
    EXPECT_TRUE(ProtocolHas("\n  Error Creating File \"" + name + "\"")) << headless::ProtocolText();
    EXPECT_TRUE(ProtocolHas("\nCalculation Stopped: Cannot Write \"" + name + "\": " + reason +
                            "\nResult Files Written: " + std::to_string(written)))
        << headless::ProtocolText();
    EXPECT_FALSE(ProtocolHas("Calculation Finished"));
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
  }

  TempDir dir;
};

// Invert Intensity over a.img and b.img with the inputs' own folder (or a
// link to it) as output folder and no '*' text would write the results
// over the inputs: the saving options refuse it as they do without an
// output folder.
TEST_F(BatchSavesTest, NewFilesInTheInputsOwnFolderUnderTheirOwnNamesAreRefused) {
  const std::string in = Folder("in");
  ASSERT_EQ(symlink(in.c_str(), dir.File("link").c_str()), 0);
  for (const std::string& output : {in, dir.File("link"), in + "/"}) {
    SCOPED_TRACE(output);
    headless::Reset();
    Image("in/a.img", 10);
    Image("in/b.img", 20);
    FakePool pool(in + "/pool.fpl", PoolOf(in, {"a.img", "b.img"}));
    pool.outputFolder = output;
    Script script;
    script.Then(NewFilesOrCancel(""));
    Run(pool, kCmdImageInvertIntensity);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Error in Saving Options");
    EXPECT_EQ(fieldtest::PixelsOf(pooltest::ReadImage(in + "/a.img")),
              (fieldtest::Pixels{{10, 10}}));
    EXPECT_EQ(fieldtest::PixelsOf(pooltest::ReadImage(in + "/b.img")),
              (fieldtest::Pixels{{20, 20}}));
    EXPECT_FALSE(ProtocolHas("Created File"));
    EXPECT_TRUE(pool.resultPools.empty());
  }
}

// Before the first file, a run whose results would collide is refused
// with a message naming the files; nothing is written.
TEST_F(BatchSavesTest, CollidingResultNamesRefuseTheRunBeforeAnythingIsWritten) {
  Folder("one");
  Folder("two");
  Folder("sub");
  const std::string out = Folder("out");
  ASSERT_EQ(symlink(dir.File("sub").c_str(), dir.File("alias").c_str()), 0);
  Image("one/x.img", 1);
  Image("two/x.img", 2);
  Image("a.img", 3);
  Image("aInv.img", 4);
  Image("sub/c.img", 5);
  const struct {
    const char* what;
    std::vector<std::string> files;
    const char* outputFolder;
    formscript::Action saving;
    std::string message;
    int marked;
  } cases[] = {
      {"one name in two folders, one output folder",
       {"one/x.img", "two/x.img"},
       "out",
       NewFiles("Inv"),
       "The Results of\n\"" + dir.File("one/x.img") + "\"\nand\n\"" + dir.File("two/x.img") +
           "\"\nwould Both be Written to\n\"" + out + "/xInv.img\".",
       1},
      {"a result named like another input",
       {"a.img", "aInv.img"},
       "",
       NewFiles("Inv"),
       "The Result of\n\"" + dir.File("a.img") + "\"\nwould Replace the Input File\n\"" +
           dir.File("aInv.img") + "\".",
       0},
      {"one file listed twice, overwritten",
       {"sub/c.img", "alias/c.img"},
       "",
       Overwrite,
       "The Results of\n\"" + dir.File("sub/c.img") + "\"\nand\n\"" + dir.File("alias/c.img") +
           "\"\nwould Both be Written to\n\"" + dir.File("alias/c.img") + "\".",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Reset();
    const std::vector<std::string> before = FilesIn(dir.Path());
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), c.files));
    pool.outputFolder = *c.outputFolder ? dir.File(c.outputFolder) : "";
    Script script;
    script.Then(c.saving);
    Run(pool, kCmdImageInvertIntensity);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Invert Intensity");
    EXPECT_EQ(headless::Messages()[0].text, c.message + "\nNothing was Written.");
    EXPECT_EQ(pool.selected, std::vector<int>{c.marked});
    EXPECT_TRUE(headless::ProgressCalls().empty());
    EXPECT_TRUE(headless::ProtocolText().empty());
    EXPECT_TRUE(pool.resultPools.empty());
    EXPECT_EQ(FilesIn(dir.Path()), before);
    EXPECT_TRUE(FilesIn(out).empty());
    EXPECT_EQ(fieldtest::PixelsOf(pooltest::ReadImage(dir.File("aInv.img"))),
              (fieldtest::Pixels{{4, 4}}));
    EXPECT_EQ(fieldtest::PixelsOf(pooltest::ReadImage(dir.File("sub/c.img"))),
              (fieldtest::Pixels{{5, 5}}));
  }
  // Each file overwritten once is what overwriting is for.
  headless::Reset();
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"one/x.img", "two/x.img"}));
  Script script;
  script.Then(Overwrite);
  Run(pool, kCmdImageInvertIntensity);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(fieldtest::PixelsOf(pooltest::ReadImage(dir.File("two/x.img"))),
            (fieldtest::Pixels{{253, 253}}));
}

// The Abel inversions write their results themselves, several per file:
// their names are checked before the first file as well.
TEST_F(BatchSavesTest, AbelResultsOfOneNameInTwoFoldersAreRefusedBeforeAnythingIsWritten) {
  Folder("one");
  Folder("two");
  const std::string out = Folder("out");
  for (const char* name : {"one/p.abl", "two/p.abl"}) {
    DoubleArray profile(0.0, 11);
    profile.SetKind(Kind1DAbelIntegral);
    WriteData(dir.File(name), profile, Kind1DAbelIntegral | FileCode::Binary);
  }
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"one/p.abl", "two/p.abl"}));
  pool.outputFolder = out;
  Script script;
  script.Then(NewFiles("Abel")).Then([](Form& f) {
    f.Type(AbelFirstValueItem, "4");
    f.Type(AbelLeftItem, "0");
    f.Type(AbelCentreItem, "5");
    f.Press(1);
  });
  Run(pool, kCmdAbelInversionFInterpolation);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text,
            "The Results of\n\"" + dir.File("one/p.abl") + "\"\nand\n\"" + dir.File("two/p.abl") +
                "\"\nwould Both be Written to\n\"" + out + "/pAbel.abr\".\nNothing was Written.");
  EXPECT_TRUE(FilesIn(out).empty());
  EXPECT_TRUE(pool.resultPools.empty());
}

// A kernel that writes its results itself cannot write one name twice, nor
// an input of a run that writes new files: the write is refused, the run
// stops with the message, the earlier file and the input keep their bytes.
TEST_F(BatchSavesTest, AWriteThatWouldReplaceAnEarlierResultOrAnInputStopsTheRun) {
  FakePool pool = PhasePool(3);
  const struct {
    const char* what;
    std::string name;  // every file's result goes there
    const char* reason;
    int written;
  } cases[] = {
      {"one name for every result", dir.File("same.pha"),
       "Another File of this Run was Written under this Name", 1},
      {"an input's name", dir.File("p1.pha"), "This is an Input File of the Run", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Reset();
    BatchOperation row;
    row.commandId = 99901;
    row.errorTitle = "Writing Test";
    row.needed = FileCode::Data2D;
    row.offer = OfferSameFormat | OfferAscii;
    row.token = "T";
    row.family = PoolFamily::Batch2D;
    row.kernelWrites = true;
    int kernels = 0;
    row.kernel = [&](BatchRun& run, int index, BatchData&& loaded) {
      ++kernels;
      run.WriteResult(loaded, c.name.c_str(), run.OutputType(index));
      return BatchData();
    };
    Script script;
    script.Then(NewFiles("T"));
    RunBatchOperation(pool, row);
    ASSERT_NO_FATAL_FAILURE(ExpectStoppedAt(c.name, c.reason, c.written));
    EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Writing Test");
    EXPECT_EQ(kernels, c.written + 1) << "no file after the failed one";
    EXPECT_EQ(fieldtest::Values(pooltest::ReadField(dir.File("p1.pha"))),
              (fieldtest::Grid{{-2.0}}));
  }
  EXPECT_EQ(fieldtest::Values(pooltest::ReadField(dir.File("same.pha"))), (fieldtest::Grid{{-1.0}}));
}

// Ten thousand files into a folder that cannot be written must not mean ten
// thousand message boxes: the first failure stops the run.
TEST_F(BatchSavesTest, AReadOnlyOutputFolderStopsTheRunAtTheFirstFileWithOneMessage) {
  const testfiles::ReadOnlyFolder output;
  if (!output.Ok()) GTEST_SKIP() << output.Reason();
  FakePool pool = PhasePool(4);
  pool.outputFolder = output.Path();
  Script script;
  script.Then(NewFiles("Mod"));
  Run(pool, kCmdData2DModulus);
  ASSERT_NO_FATAL_FAILURE(
      ExpectStoppedAt(output.Path() + "/p0Mod.pha",
                      std::string("Cannot create a file in the folder: ") + output.Refusal(), 0));
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Modulus");
  EXPECT_FALSE(ProtocolHas("p1.pha"));
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_TRUE(pool.enabled);
}

// A disk that runs full during the run: the results written so far stay
// and form the result pool, the file that did not fit is named, nothing is
// left of it, and no further file is tried.
TEST_F(BatchSavesTest, ADiskThatRunsFullStopsTheRunAndKeepsWhatWasWritten) {
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  disk.MakeRoom();
  // 40 x 40 doubles: a few results fit on the 64 KiB, not eight.
  FakePool pool = PhasePool(8, 40);
  pool.outputFolder = disk.Folder();
  Script script;
  script.Then(NewFiles("Mod"));
  Run(pool, kCmdData2DModulus);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const int written = pool.resultPools[0].GetUsedCount();
  ASSERT_GE(written, 1);
  ASSERT_LT(written, 8);
  const std::string failed = disk.Folder() + "/p" + std::to_string(written) + "Mod.pha";
  ASSERT_NO_FATAL_FAILURE(
      ExpectStoppedAt(failed, "Writing failed: No space left on device", written));
  EXPECT_FALSE(ProtocolHas("p" + std::to_string(written + 1) + ".pha"));
  // The old file, the results written, and nothing else.
  EXPECT_EQ(disk.Files(), written + 1);
  for (int i = 0; i < written; ++i)
    EXPECT_EQ(fieldtest::Values(pooltest::ReadField(disk.Folder() + "/p" + std::to_string(i) +
                                                    "Mod.pha"))[39][39],
              i + 1.0);
}

}  // namespace
