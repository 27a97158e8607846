// "Add File(s)" of a pool window: the kind tests under "Add to Flipping
// Window", and the absolute names of every entry handed to the slide show
// in pool order, without saving options, progress, protocol or pool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "commands/CommandIds.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using formscript::Script;
using pooltest::FakePool;
using pooltest::PoolOf;
using pooltest::WriteData;
using testfiles::TempDir;

class BatchSlideShowTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  // Looks up the batch operation registered under the slide show's command id and runs it on the
  // pool, the same entry point the pool window's command reaches.
  void Run(FakePool& pool) { RunBatchOperation(pool, *FindBatchOperation(kCmdSlideAddFiles)); }
  // Writes a 2 x 2 field filled with 9 as a binary image, an input of the kind the slide show
  // accepts.
  void Image(const std::string& name) {
    WriteData(dir.File(name), fieldtest::Filled(2, 2, 9), FileCode::BinaryImage, "%d");
  }
  // Writes a one-row 2D phase field; the first test mixes it with images to show that phase data
  // go to the show as well.
  void Phase(const std::string& name) {
    WriteData(dir.File(name), fieldtest::FromRows({{1.0, 2.0}}, Kind2DPhase), 0x849);
  }
  TempDir dir;
};

TEST_F(BatchSlideShowTest, EveryEntryGoesToOneShowByItsAbsoluteNameInPoolOrder) {
  // The folder must exist before sub/a.pha and sub/c.img can be written into it.
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
  Image("b.img");
  Phase("sub/a.pha");
  Image("sub/c.img");
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"b.img", "sub/a.pha", "sub/c.img"}));
  // The pool stores names relative to its folder, so the absolute names expected in the show must
  // come from the run joining each entry with dir.Path().
  ASSERT_EQ(std::string(pool.Entries()[1].name.CStr()), "sub/a.pha");
  // Snapshot of the global counter, so the test can show that the run uses up no result pool
  // number.
  const int counter = ResultPoolCounter;
  Script script;  // no saving options
  Run(pool);
  ASSERT_EQ(pool.slideShows.size(), 1u);
  // A single show receives all three names in the order of the pool, with images and phase data
  // mixed.
  EXPECT_EQ(pool.slideShows[0], (std::vector<std::string>{dir.File("b.img"), dir.File("sub/a.pha"),
                                                          dir.File("sub/c.img")}));
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(pool.enableCalls.empty()) << "the frame stays as it was";
}

TEST_F(BatchSlideShowTest, OneDimensionalDataAreRefusedAndAnEmptyPoolNeedsPictures) {
  Image("a.img");
  // One-dimensional projection data at index 1, after a valid image, so the refusal has to name
  // and select the second entry.
  WriteData(dir.File("p.pjn"), fieldtest::FromValues({1, 2, 3}, Kind1DProjection), 0x8089);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.img", "p.pjn"}));
  Run(pool);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Add to Flipping Window");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"p.pjn\".\n");
  // The refused entry is selected by its index in the pool.
  EXPECT_EQ(pool.selected, std::vector<int>{1});
  EXPECT_TRUE(pool.slideShows.empty());

  // Clears the recorded messages so that the empty pool's message is counted on its own.
  headless::Reset();
  // A pool with no entries gets the "No Files" message instead of the invalid-file one.
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Run(empty);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text,
            "No Files in Filepool on which  \"Add to Flipping Window\"  Can be Applied.");
  EXPECT_TRUE(empty.slideShows.empty());
}

}  // namespace
