// The pool's list commands without the window: insertion before the marked
// entry, removal by the indices before it, sorting of the marked range,
// extraction by kind and every ith entry into new pools, the renumbered
// copies of Change File Counters, and the menus by the kinds in a pool.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "commands/MenuModel.h"
#include "commands/CommandIds.h"
#include "filepool/PoolCommands.h"
#include "filepool/PoolFixtures.h"
#include "filepool/PoolMenus.h"

namespace {

using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using testfiles::TempDir;

PoolEntries Entries(const std::vector<std::pair<const char*, FileTypeCode>>& rows) {
  PoolEntries entries;
  int k = 0;
  for (const auto& [name, type] : rows) {
    poolFile& e = entries.At(k++);
    e.name = NewString::Copy(name);
    e.type = type;
  }
  return entries;
}

PoolEntries Lettered(int n) {
  std::vector<std::pair<const char*, FileTypeCode>> rows;
  static const char* const names[] = {"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"};
  for (int i = 0; i < n; ++i) rows.push_back({names[i], 0x849});
  return Entries(rows);
}

class PoolCommandsTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  TempDir dir;
};

// x.pha and y.pha are readable data files, note.txt is plain text and /none/z.pha does not exist,
// so two of the four paths given below should be taken and two passed over.
TEST_F(PoolCommandsTest, FilesAreInsertedBeforeTheFirstMarkedEntryInOrder) {
  WriteData(dir.File("x.pha"), fieldtest::FromRows({{1}}, Kind2DPhase), 0x849);
  WriteData(dir.File("y.pha"), fieldtest::FromRows({{1, 2}}, Kind2DPhase), 0x849);
  testfiles::WriteText(dir.File("note.txt"), "text");
  PoolEntries entries = Entries({{"a.pha", 0x849}, {"b.pha", 0x849}});
  // With no marked entries the position is the entry count, so files are appended. With marks it
  // is the smallest marked index, whatever order the indices come in: {1, 0} gives 0.
  EXPECT_EQ(PoolInsertPosition(2, {}), 2);
  EXPECT_EQ(PoolInsertPosition(2, {1, 0}), 0);
  // Position 1 puts the taken files before b.pha, keeping the order they were given in. The return
  // value counts only the two files taken, not the four passed.
  const int added = AddPoolFiles(
      entries, {dir.File("x.pha"), dir.File("note.txt"), dir.File("y.pha"), "/none/z.pha"}, 1,
      dir.Path().c_str());
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"a.pha", "x.pha", "y.pha", "b.pha"}));
  // size1 of 2 comes from y.pha's one row of two values, so adding probes each file for its sizes
  // as well as its type.
  EXPECT_EQ(entries[2].size1, 2);
  EXPECT_EQ(entries[2].type, 0x849u);
  // The files passed over are named, in one line.
  EXPECT_EQ(headless::ProtocolCalls(),
            std::vector<std::string>{"\n File(s) not Added to File Pool (Missing, not Readable or "
                                     "not Usable): \"" + dir.File("note.txt") +
                                     "\", \"/none/z.pha\""});

  // A new pool has room for 500 entries; files go to its start, in order,
  // and a position past the used entries means after them.
  headless::Reset();
  // Only slot 499 is touched, so no entry is used yet. Count() still reads 500 after three files
  // go in, which shows that insertion fills unused slots rather than growing the pool, while Names
  // reads only the used ones.
  PoolEntries fresh;
  fresh.At(499);
  EXPECT_EQ(AddPoolFiles(fresh, {dir.File("y.pha"), dir.File("x.pha")}, 7, dir.Path().c_str()), 2);
  // Position 0 puts this second x.pha ahead of the two already added, giving x, y, x.
  EXPECT_EQ(AddPoolFiles(fresh, {dir.File("x.pha")}, 0, dir.Path().c_str()), 1);
  EXPECT_EQ(Names(fresh), (std::vector<std::string>{"x.pha", "y.pha", "x.pha"}));
  EXPECT_EQ(fresh.Count(), 500);
  // When every file is taken, no protocol line is written at all.
  EXPECT_TRUE(headless::ProtocolCalls().empty());
}

TEST_F(PoolCommandsTest, RemoveSortExtractAndEveryIth) {
  PoolEntries entries = Lettered(8);
  // Lettered(8) is j i h g f e d c; removing indices 2 (h) and 5 (e) leaves j i g f d c.
  RemovePoolEntries(entries, {2, 5});
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"j", "i", "g", "f", "d", "c"}));
  // Indices twice, out of order or out of range remove each entry once.
  RemovePoolEntries(entries, {5, 0, 5, -1, 99});
  // From j i g f d c, index 5 is c and index 0 is j; the repeat and the indices -1 and 99 change
  // nothing, which leaves i g f d.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"i", "g", "f", "d"}));

  // Two or more marked: the range between them; one: from it to the end.
  PoolEntries sorted = Lettered(10);
  // The marks {7, 3} sort indices 3 to 7 with both ends included, so g f e d c becomes c d e f g.
  // Entries outside the range stay put, and the order of the marks does not matter.
  SortPoolEntries(sorted, {7, 3});
  EXPECT_EQ(Names(sorted),
            (std::vector<std::string>{"j", "i", "h", "c", "d", "e", "f", "g", "b", "a"}));
  // A single mark at 7 sorts from there to the end, so g b a becomes a b g.
  SortPoolEntries(sorted, {7});
  EXPECT_EQ(Names(sorted),
            (std::vector<std::string>{"j", "i", "h", "c", "d", "e", "f", "a", "b", "g"}));
  PoolEntries cased = Entries({{"a.pic", 0x11}, {"B.pic", 0x11}});
  // With no marks the whole pool is sorted. The comparison is case-sensitive, so B.pic sorts
  // before a.pic, as their byte values 66 and 97 do.
  SortPoolEntries(cased, {});
  EXPECT_EQ(Names(cased), (std::vector<std::string>{"B.pic", "a.pic"}));

  const PoolEntries mixed =
      Entries({{"a.pic", 0x80011}, {"b.pjn", 0x8089}, {"c.m2p", 0x1049}, {"d.pha", 0x849}});
  // No marks means every entry is a candidate. Mask 0x40 keeps the types that have that bit:
  // 0x1049 and 0x849 have it, while 0x80011 and 0x8089 do not.
  EXPECT_EQ(Names(ExtractPoolEntries(mixed, {}, 0x40)),
            (std::vector<std::string>{"c.m2p", "d.pha"}));
  // Mask 0 keeps any type. The result follows pool order, not the order of the marks {3, 0}.
  EXPECT_EQ(Names(ExtractPoolEntries(mixed, {3, 0}, 0)),
            (std::vector<std::string>{"a.pic", "d.pha"}));
  // 1D entries exist, but none of them is marked.
  EXPECT_EQ(ExtractPoolEntries(mixed, {0}, 0x80).GetUsedCount(), 0);
  // Of the four types, only 0x1049 has the bit 0x1000.
  EXPECT_EQ(Names(ExtractPoolEntries(mixed, {}, 0x1000)), std::vector<std::string>{"c.m2p"});

  // The step of 3 starts at index 0 and takes indices 0, 3, 6 and 9, which are j, g, d and a.
  EXPECT_EQ(Names(EveryIthPoolEntry(Lettered(10), 3)),
            (std::vector<std::string>{"j", "g", "d", "a"}));
  // A step of 0 yields an empty pool rather than looping.
  EXPECT_EQ(EveryIthPoolEntry(Lettered(10), 0).GetUsedCount(), 0);

  FakePool pool(dir.File("pool.fpl"), Lettered(3));
  // The counter is read before the command so the expected file name can be built:
  // "<title><counter>.fpl" in the pool file's folder.
  const int counter = ResultPoolCounter;
  PoolEntries copies = ExtractPoolEntries(pool.Entries(), {}, 0);
  // ShowExtractedPool hands the copies to the host's ShowResultPool, which FakePool records with
  // the file name it was given.
  ShowExtractedPool(pool, "Marked Files", copies);
  ASSERT_EQ(pool.resultNames.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Marked Files" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"j", "i", "h"}));
}

TEST_F(PoolCommandsTest, CountersShiftTheTrailingNumberOfEachCopy) {
  // run0007.pha ends in the number 7, and plain.pic has no trailing number.
  WriteData(dir.File("run0007.pha"), fieldtest::FromRows({{1.5, 2}}, Kind2DPhase), 0x849);
  WriteData(dir.File("plain.pic"), fieldtest::Filled(2, 1, 9), FileCode::ItexImage);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"run0007.pha", "plain.pic"}));
  pool.outputFolder = dir.File("out");
  // The output folder has to exist before the command runs; the copies are written into it.
  ASSERT_EQ(mkdir(pool.outputFolder.c_str(), 0700), 0);
  const int counter = ResultPoolCounter;
  // A shift of 5 turns 7 into 12 and keeps the four-digit zero padding, giving run0012.pha.
  // plain.pic, which has no number, is copied under its own name.
  ChangeFileCounters(pool, 5);
  EXPECT_TRUE(headless::Messages().empty()) << "an output folder asks nothing";
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("NewCounter" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]),
            (std::vector<std::string>{"out/run0012.pha", "out/plain.pic"}));
  // The renumbered copy holds the same values as its source.
  EXPECT_EQ(fieldtest::Values(ReadField(dir.File("out/run0012.pha"))), (fieldtest::Grid{{1.5, 2}}));
  // The protocol records the old counter, 7, and a temporary name in the pool's folder, not the
  // output folder.
  EXPECT_NE(headless::ProtocolText().find("\n counter = 7, tempname = " + dir.File("run0012.pha")),
            std::string::npos);

  // Without an output folder the user is warned; No ends the command.
  headless::Reset();
  pool.outputFolder.clear();
  ChangeFileCounters(pool, 1);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Warning");
  // After the warning is answered No, no new result pool is added; the one from the first run
  // remains.
  EXPECT_EQ(pool.resultPools.size(), 1u);
  // With Yes queued, the command goes on without an output folder. The copy's name, run0008.pha,
  // then carries no folder prefix, and the shift of 1 turns 7 into 8.
  headless::QueueMessageAnswer(AnswerYes);
  ChangeFileCounters(pool, 1);
  ASSERT_EQ(pool.resultPools.size(), 2u);
  EXPECT_EQ(Names(pool.resultPools[1]), (std::vector<std::string>{"run0008.pha", "plain.pic"}));
}

TEST(PoolMenusTest, MenusFollowTheKindsInThePool) {
  // Each case pairs a pool's type mask with commands that must be enabled and commands that must
  // stay disabled. Mask 0, an empty pool, leaves only adding, the output folder and saving
  // enabled.
  const struct {
    FileTypeCode mask;
    std::vector<int> enabled, disabled;
  } cases[] = {
      {0,
       {kCmdPoolAddFiles, kCmdPoolAddNFiles, kCmdPoolAddFilesInFolder, kCmdPoolSetOutputFolder,
        kCmdFileSave, kCmdFileSaveAs},
       {kCmdPoolRemoveMarkedFiles, kCmdPoolConvertFiles, kCmdPoolExtractMarkedFiles,
        kCmdData2DModulus, kCmdImageInvertIntensity, kCmdLowPass3x3}},
      {0x80011,
       {kCmdPoolRemoveMarkedFiles, kCmdPoolExtractMarkedImages, kCmdImageInvertIntensity,
        kCmdLowPass3x3, kCmdFilterLocalEnhancement, kCmdPhaseShiftThreeFrame90, kCmdRotate90DegLeft,
        kCmdEditSubtractImage2DData, kCmdFftGerchbergFringeExtrapolation},
       {kCmdPoolExtractMarked2DData, kCmdFilterSelectiveMedian, kCmdFilterSelectiveSmoothing,
        kCmdData2DModulus, kCmdAbelInversionFInterpolation, kCmdPhaseUnwrapWithDct}},
      // Images and 2D data: the 2D line enables all of Filtering again.
      {0x80011 | 0x849,
       {kCmdFilterSelectiveMedian, kCmdFilterSelectiveSmoothing, kCmdData2DModulus,
        kCmdImageInvertIntensity, kCmdPhaseRemoveLinearPhaseShift, kCmdTomoCalculateProjectionData},
       {kCmdFilterLocalEnhancement, kCmdPhaseUnwrapWithDct, kCmdAbelInversionFInterpolation}},
      {0x1049,
       {kCmdPhaseUnwrapWithDct, kCmdBranchCutNearestNeighbourBranchcuts,
        kCmdPhaseOneStepUnwrappingBySpiralScan, kCmdPoolExtractMarkedModulo2PiData,
        kCmdData2DModulus},
       {kCmdImageInvertIntensity, kCmdPhaseShiftThreeFrame90}},
      {0x8089,
       {kCmdPoolExtractMarked1DData, kCmdAbelInversionFInterpolation, kCmdAbelRadialDataArt,
        kCmdMultiLineAdd1DDataFiles, kCmdData1DAddConstant},
       {kCmdData1DDetermineCenter, kCmdData1DEditValuesManually, kCmdData2DModulus,
        kCmdRotate90DegLeft}},
      {0x8101,
       {kCmdPoolExtractMarkedTomographicInput, kCmdTomoInterpolateProjections, kCmdTomoConvolution,
        kCmdTomoArt},
       {kCmdTomoBuildInputFile, kCmdData2DModulus}},
  };
  // Each case starts from a fresh model reset by ResetMenus, so no case inherits another's enabled
  // items. The hex trace names the mask of a failing case.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask);
    MenuModel bar;
    ResetMenus(bar);
    EnablePoolMenus(bar, c.mask);
    for (int id : c.enabled) EXPECT_TRUE(bar.IsEnabled(id)) << id;
    for (int id : c.disabled) EXPECT_FALSE(bar.IsEnabled(id)) << id;
  }
}

}  // namespace
