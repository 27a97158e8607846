// The list file of a pool (round trips, names from other systems, refusals
// that lose nothing), the probe of the files a pool takes, the summary line
// and the update of the entries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filepool/PoolFixtures.h"
#include "support/PoolAgreement.h"

namespace {

using pooltest::Names;
using pooltest::PoolOf;
using pooltest::WriteData;
using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

// SetUp clears the headless recorder so each test sees only its own protocol lines and messages.
// dir is a fresh temporary folder for each test.
class PoolListTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }

  // Writes the pool's list as name, the pool's file having been oldName.
  std::string Save(const PoolEntries& entries, bool absolute, const std::string& oldName,
                   const std::string& name, std::vector<std::string>* rebased = nullptr) {
    // WritePoolList is given the old list's folder and the new list's name. It fills moved with
    // any names it had to rebase; Save then returns the file's whole text.
    std::vector<std::string> moved;
    EXPECT_TRUE(testfiles::WriteFile(name, [&](FILE* f) {
      return WritePoolList(f, entries, absolute, GetDirectory(oldName.c_str()).CStr(),
                           name.c_str(), &moved);
    }));
    // The rebased names are handed out only when the caller asks for them.
    if (rebased) *rebased = moved;
    return ReadText(name);
  }

  PoolEntries Read(const std::string& path) {
    PoolEntries entries;
    std::string error;
    // A failed read reports the reader's error text with the test failure.
    EXPECT_TRUE(ReadPoolList(path.c_str(), &entries, &error)) << error;
    return entries;
  }

  // Named sets names only, so type and sizes keep their defaults. The indices run from 0, making
  // the used count equal to the number of names.
  static PoolEntries Named(const std::vector<std::string>& names) {
    PoolEntries entries;
    for (std::size_t i = 0; i < names.size(); ++i)
      entries.At(static_cast<int>(i)).name = NewString::Copy(names[i].c_str());
    return entries;
  }

  TempDir dir;
};

TEST_F(PoolListTest, EmptyPoolIsOneLineWithoutLineBreakAndReadsBackEmpty) {
  const std::string list = dir.File("list.fpl");
  // An empty pool is written as the header alone, with no trailing line break.
  EXPECT_EQ(Save(PoolEntries(), false, list, list), "PO relative");
  EXPECT_EQ(Read(list).GetUsedCount(), 0);
}

TEST_F(PoolListTest, RelativeAndAbsoluteListsRoundTrip) {
  const std::string list = dir.File("list.fpl");
  const PoolEntries entries = Named({"a.pic", "sub/b.pha", "../c.pjn", "/elsewhere/d.tom"});
  // A relative list writes each name as stored, one per line, with no line break after the last.
  // Names that are already absolute pass through unchanged.
  EXPECT_EQ(Save(entries, false, list, list),
            "PO relative\na.pic\nsub/b.pha\n../c.pjn\n/elsewhere/d.tom");
  EXPECT_EQ(Names(Read(list)), Names(entries));

  // In absolute mode ../c.pjn is resolved against the list's folder, so it becomes the parent
  // folder plus /c.pjn.
  const std::string parent = GetDirectory(dir.Path().c_str()).CStr();
  EXPECT_EQ(Save(entries, true, list, list), "PO absolute\n" + dir.File("a.pic") + "\n" +
                                                 dir.File("sub/b.pha") + "\n" + parent +
                                                 "/c.pjn\n/elsewhere/d.tom");
  // Read back, the absolute names are stored relative to the list's folder
  // and name the same files.
  const PoolEntries back = Read(list);
  ASSERT_EQ(back.GetUsedCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // No name read back starts with '/'. Even /elsewhere/d.tom is stored relative to the list's
    // folder, yet it still resolves to the same file.
    EXPECT_NE(back[i].name.CStr()[0], '/');
    EXPECT_STREQ(MakeAbsolutePath(back[i].name.CStr(), dir.Path().c_str()).CStr(),
                 MakeAbsolutePath(entries[i].name.CStr(), dir.Path().c_str()).CStr());
  }
}

TEST_F(PoolListTest, SavingIntoAnotherFolderRebasesTheNames) {
  // Only folder q is created. The old list's folder p is used just as a path, to resolve the
  // stored names against.
  const std::string oldList = dir.File("p/list.fpl");
  const std::string newList = dir.File("q/list.fpl");
  ASSERT_EQ(mkdir(dir.File("q").c_str(), 0700), 0);
  const PoolEntries entries = Named({"a.pic", "r/b.pha"});
  std::vector<std::string> rebased;
  // Moving the list from p to q rebases each relative name: a.pic becomes ../p/a.pic, and the
  // rebased names are reported as well as written.
  EXPECT_EQ(Save(entries, false, oldList, newList, &rebased),
            "PO relative\n../p/a.pic\n../p/r/b.pha");
  EXPECT_EQ(rebased, (std::vector<std::string>{"../p/a.pic", "../p/r/b.pha"}));
  // Absolute, the names are the files' paths.
  EXPECT_EQ(Save(entries, true, oldList, newList),
            "PO absolute\n" + dir.File("p/a.pic") + "\n" + dir.File("p/r/b.pha"));
  // In the same folder the names stay as stored.
  Save(entries, false, newList, newList, &rebased);
  // When the old and new folders are the same, nothing is rebased and the reported list stays
  // empty.
  EXPECT_TRUE(rebased.empty());
}

TEST_F(PoolListTest, ReadingAcceptsBackslashesBlankLinesAndEitherLineEnd) {
  const std::string list = dir.File("list.fpl");
  const std::vector<std::string> expected = {"sub/a.pic", "b.pha", "c/d/e.pjn"};
  // Across the three texts, backslashes become '/', blank lines are skipped, and \n, \r\n or a
  // lone \r each end a line. The header may also have extra spaces and further words after the
  // mode word.
  for (const std::string text :
       {"PO relative\nsub\\a.pic\n\n\nb.pha\r\nc\\d/e.pjn\n", "PO relative\r\nsub/a.pic\rb.pha\r\n"
                                                              "\r\nc/d\\e.pjn",
        "PO   relative and more\nsub\\a.pic\nb.pha\nc\\d\\e.pjn\n\n"}) {
    SCOPED_TRACE(text);
    WriteText(list, text);
    EXPECT_EQ(Names(Read(list)), expected);
  }
}

TEST_F(PoolListTest, MalformedTruncatedAndOversizedListsAreRefusedAndChangeNothing) {
  const std::string list = dir.File("list.fpl");
  const std::string longName(kPoolNameMax + 1, 'n');
  // Each case must be refused with an error containing its reason. A missing or wrong two-letter
  // tag, even in lowercase, gives "tag"; a missing or unknown mode word gives "neither". The last
  // row is built with an explicit length so its zero bytes stay in the text.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "tag"},
      {"P", "tag"},
      {"PO", "neither"},
      {"PO abso", "neither"},
      {"PO ABSOLUTE\na.pic", "neither"},  // the mode word is case-sensitive
      {"po relative\na.pic", "tag"},
      {"IM relative\na.pic", "tag"},
      {"PO relative\na.pic\n" + longName, "longer than 1900"},
      {std::string("PO relative\na.p\0ic", 19), "binary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // WriteAll writes the bytes as they are, so the embedded zeros reach the file.
    testfiles::WriteAll(list, std::vector<unsigned char>(c.text.begin(), c.text.end()));
    PoolEntries entries;
    // A pool that already holds an entry shows that a refused list leaves the entries exactly as
    // they were.
    entries.At(0).name = NewString::Copy("kept.pic");
    std::string error;
    EXPECT_FALSE(ReadPoolList(list.c_str(), &entries, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Names(entries), std::vector<std::string>{"kept.pic"});
  }
  // A name of exactly 1900 characters is taken.
  WriteText(list, "PO relative\n" + std::string(kPoolNameMax, 'n'));
  // kPoolNameMax is the largest length accepted; one more character than that, as in the case
  // above, is refused.
  EXPECT_EQ(Read(list).GetUsedCount(), 1);
  // A missing file.
  PoolEntries entries;
  std::string error;
  // A list file that does not exist also fails, with some error text.
  EXPECT_FALSE(ReadPoolList(dir.File("none.fpl").c_str(), &entries, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PoolListTest, ProbeTakesThePoolKindsWithTheirSizes) {
  const DoubleField field = fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}, Kind2DPhase);
  WriteData(dir.File("phase.pha"), field, 0x849);
  DoubleField frequency = fieldtest::FromRows({{1, 2}, {3, 4}}, Kind2DFrequency);
  WriteData(dir.File("spectrum.frq"), frequency, 0x2049);
  WriteData(dir.File("profile.pjn"), fieldtest::FromValues({1, 2, 3, 4, 5}, Kind1DProjection),
            0x8089);
  WriteData(dir.File("plain.bin"), fieldtest::FromValues({1, 2, 3}, Kind1DGeneral), 0x89);
  WriteData(dir.File("image.img"), fieldtest::Filled(7, 3, 9), FileCode::BinaryImage);
  WriteText(dir.File("text.txt"), "PO relative");
  WriteText(dir.File("list.fpl"), "PO relative");
  // A taken file reports its code and sizes. A file that is not taken may still report its code,
  // but its sizes stay 0. A missing file reports code 0.
  const struct {
    const char* file;
    int taken;
    FileTypeCode code;
    int size1, size2;
  } cases[] = {
      {"phase.pha", 1, 0x849, 3, 2},
      {"profile.pjn", 1, 0x8089, 5, 0},
      {"image.img", 1, FileCode::BinaryImage, 7, 3},
      {"spectrum.frq", 0, 0x2049, 0, 0},
      {"plain.bin", 0, 0x89, 0, 0},
      {"list.fpl", 0, FileCode::FilePoolList, 0, 0},
      {"missing.pha", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FileTypeCode code = 0;
    int size1 = 0, size2 = 0;
    EXPECT_EQ(GetPoolFileInfo(dir.File(c.file).c_str(), &code, &size1, &size2), c.taken);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(size1, c.size1);
    EXPECT_EQ(size2, c.size2);
  }
  // A relative name and a folder are never taken.
  EXPECT_EQ(GetPoolFileInfo("phase.pha", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(GetPoolFileInfo(dir.Path().c_str(), nullptr, nullptr, nullptr), 0);
}

TEST_F(PoolListTest, KindsMaskFirstOfTypeAndSummaryLine) {
  PoolEntries entries;
  const struct {
    const char* name;
    FileTypeCode type;
    int size1, size2;
  } rows[] = {{"a.pic", 0x80011, 640, 480},
              {"b.pha", 0x849, 512, 480},
              {"c.pjn", 0x8089, 300, 0},
              {"d.tom", 0x8101, 200, 36}};
  for (int i = 0; i < 4; ++i) {
    poolFile& e = entries.At(i);
    e.name = NewString::Copy(rows[i].name);
    e.type = rows[i].type;
    e.size1 = rows[i].size1;
    e.size2 = rows[i].size2;
  }
  // The mask is the OR of every entry's type, and an empty pool gives 0.
  EXPECT_EQ(PoolTypeMask(entries), 0x80011u | 0x849 | 0x8089 | 0x8101);
  EXPECT_EQ(PoolTypeMask(PoolEntries()), 0u);
  // The first entry whose type has bit 0x80 is c.pjn (0x8089) at index 2, since 0x80011 and 0x849
  // lack that bit. No type has 0x1000, which gives -1.
  EXPECT_EQ(FindFirstOfType(entries, 0x80), 2);
  EXPECT_EQ(FindFirstOfType(entries, 0x1000), -1);

  // With exactly one entry selected, the line names its kind with sizes in that kind's layout. The
  // output folder is appended only when it is non-empty, with nullptr treated like "". Zero or
  // several selected give just the number selected.
  EXPECT_EQ(PoolStatusLine(entries, 4, {1}, "/out"),
            " 4 File(s):   2D-Data   (512x480)    Output Folder: \"/out\"");
  EXPECT_EQ(PoolStatusLine(entries, 4, {0}, ""), " 4 File(s):   Image   (640x480)");
  EXPECT_EQ(PoolStatusLine(entries, 4, {2}, nullptr), " 4 File(s):   1D-Data   (Length: 300)");
  EXPECT_EQ(PoolStatusLine(entries, 4, {3}, ""),
            " 4 File(s):   Tomography   (Dimension: 200  Projections: 36)");
  EXPECT_EQ(PoolStatusLine(entries, 4, {}, ""), " 4 File(s):   0 selected");
  EXPECT_EQ(PoolStatusLine(entries, 4, {0, 3}, ""), " 4 File(s):   2 selected");
}

TEST_F(PoolListTest, UpdateDropsEntriesWhoseFilesAreGoneAndRefreshesTheOthers) {
  WriteData(dir.File("a.pha"), fieldtest::FromRows({{1, 2}}, Kind2DPhase), 0x849);
  WriteData(dir.File("b.pha"), fieldtest::FromRows({{1, 2}}, Kind2DPhase), 0x849);
  PoolEntries entries = PoolOf(dir.Path(), {"a.pha", "b.pha"});
  // Slot 2 gets a name with no file behind it, so the update has to drop it.
  entries.At(2).name = NewString::Copy("gone.pha");
  // b.pha is now larger and 2D data of another kind.
  WriteData(dir.File("b.pha"), fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}), 0x49);
  std::vector<std::string> checked;
  // The callback is given paths as the update checks them. The first path it receives is
  // gone.pha's absolute path. The update returns true because an entry was removed.
  EXPECT_TRUE(UpdatePoolEntries(entries, dir.Path().c_str(),
                                [&](const char* path) { checked.push_back(path); }));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"a.pha", "b.pha"}));
  // What left the pool is said in one protocol line.
  EXPECT_EQ(headless::ProtocolCalls(),
            std::vector<std::string>{"\n 1 File(s) Removed From File Pool (Missing or not "
                                     "Usable): \"" + dir.File("gone.pha") + "\""});
  EXPECT_EQ(entries[1].type, 0x49u);
  EXPECT_EQ(entries[1].size1, 3);
  EXPECT_EQ(entries[1].size2, 2);
  EXPECT_EQ(checked.front(), dir.File("gone.pha"));
  std::remove(dir.File("a.pha").c_str());
  std::remove(dir.File("b.pha").c_str());
  headless::Reset();
  // With both files deleted, both entries go, and they are named in pool order in one line.
  EXPECT_TRUE(UpdatePoolEntries(entries, dir.Path().c_str()));
  EXPECT_EQ(entries.GetUsedCount(), 0);
  EXPECT_EQ(headless::ProtocolCalls(),
            std::vector<std::string>{"\n 2 File(s) Removed From File Pool (Missing or not "
                                     "Usable): \"" + dir.File("a.pha") + "\", \"" +
                                     dir.File("b.pha") + "\""});
  // Nothing removed, nothing said.
  headless::Reset();
  // The update returns false when it removes nothing.
  EXPECT_FALSE(UpdatePoolEntries(entries, dir.Path().c_str()));
  EXPECT_TRUE(headless::ProtocolCalls().empty());
}

TEST_F(PoolListTest, AnUpdateNamesAtMostAHundredOfTheFilesItRemoves) {
  PoolEntries entries;
  // The 250 names all point to files that do not exist, so every entry is dropped.
  for (int i = 0; i < 250; ++i)
    entries.At(i).name = NewString::Copy(("gone" + std::to_string(i) + ".pha").c_str());
  EXPECT_TRUE(UpdatePoolEntries(entries, dir.Path().c_str()));
  EXPECT_EQ(entries.GetUsedCount(), 0);
  ASSERT_EQ(headless::ProtocolCalls().size(), 1u);
  const std::string& line = headless::ProtocolCalls()[0];
  // rfind from position 0 only matches at the start, so this checks the line's prefix: the count
  // of 250 and the first name.
  EXPECT_EQ(line.rfind("\n 250 File(s) Removed From File Pool (Missing or not Usable): \"" +
                           dir.File("gone0.pha") + "\", ",
                       0),
            0u);
  // Names gone0 to gone99 are listed, then "and 150 More" stands for the other 250 - 100 files,
  // and gone100 never appears.
  EXPECT_NE(line.find("\"" + dir.File("gone99.pha") + "\" and 150 More"), std::string::npos);
  EXPECT_EQ(line.find("gone100.pha"), std::string::npos);
}

// An absolute list may name the list's own folder: the entry keeps that
// name (the folder has no relative one) instead of becoming an empty name,
// and the update that drops it, as no file, names it.
TEST_F(PoolListTest, AnEntryNamingTheListsOwnFolderKeepsItsName) {
  WriteData(dir.File("a.pha"), fieldtest::FromRows({{1, 2}}, Kind2DPhase), 0x849);
  const std::string list = dir.File("list.fpl");
  // The list names the folder twice, with and without a trailing slash, around a real file.
  WriteText(list, "PO absolute\n" + dir.Path() + "\n" + dir.File("a.pha") + "\n" + dir.Path() +
                      "/\n");
  PoolEntries entries = Read(list);
  // a.pha becomes relative to the list's folder, while both folder names keep their absolute form.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{dir.Path(), "a.pha", dir.Path() + "/"}));
  // Saved again, the name is still there.
  EXPECT_EQ(Save(entries, false, list, list),
            "PO relative\n" + dir.Path() + "\na.pha\n" + dir.Path() + "/");
  // Neither folder entry is a file, so the update drops both, naming them as they are stored, and
  // keeps a.pha.
  EXPECT_TRUE(UpdatePoolEntries(entries, dir.Path().c_str()));
  EXPECT_EQ(Names(entries), std::vector<std::string>{"a.pha"});
  EXPECT_EQ(headless::ProtocolCalls(),
            std::vector<std::string>{"\n 2 File(s) Removed From File Pool (Missing or not "
                                     "Usable): \"" + dir.Path() + "\", \"" + dir.Path() +
                                     "/\""});
}

// The probe takes what a batch run can load, with the sizes it loads with:
// a file it takes may only fail in the values of an ASCII file, which no
// header tells.
TEST_F(PoolListTest, ProbeTakesWhatTheBatchLoaderLoads) {
  // Binary values in the tomographic text are built from runs of eight zero bytes, so cutting
  // eight bytes off the end removes exactly one run.
  const std::string eight(8, '\0');
  std::string binary2D;
  {
    const DoubleField f = fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}, Kind2DPhase);
    WriteData(dir.File("whole.pha"), f, 0x849);
    binary2D = testfiles::ReadText(dir.File("whole.pha"));
  }
  std::string tom = "to 2 2\ntitle\na\nb\n10\n 2\n" + eight + eight + "20\n 3\n" + eight +
                    eight + eight;
  // Each case gives what the probe returns, the sizes it reports and whether LoadBatchData loads
  // the file. Only the ASCII file with a bad value is taken yet not loaded, because its header is
  // sound.
  const struct {
    const char* what;
    std::string bytes;
    int taken;
    int size1, size2;
    bool loads;
  } cases[] = {
      {"binary 2D data", binary2D, 1, 3, 2, true},
      {"binary 2D data cut short", binary2D.substr(0, binary2D.size() - 1), 0, 0, 0, false},
      {"a binary projection cut short", "pj 3\n" + eight + eight, 0, 0, 0, false},
      {"ASCII 2D data too short for its values", "PH 3 2\n1 2 3 4 5", 0, 0, 0, false},
      {"ASCII 2D data with a bad value", "PH 3 2\n1 2 3 x 5 6", 1, 3, 2, false},
      {"tomographic input", tom, 1, 2, 2, true},
      {"tomographic input with a header length of 0", "to 0" + tom.substr(4), 1, 2, 2, true},
      {"tomographic input with a header length of 3", "to 3" + tom.substr(4), 1, 2, 2, true},
      {"tomographic input cut in its values", tom.substr(0, tom.size() - 8), 0, 0, 0, false},
      {"tomographic input cut in its names", tom.substr(0, 16), 0, 0, 0, false},
  };
  const std::string path = dir.File("probe.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testfiles::WriteAll(path, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
    FileTypeCode code = 0;
    // The sizes start at -1 so that an output the probe never writes would show.
    int size1 = -1, size2 = -1;
    EXPECT_EQ(GetPoolFileInfo(path.c_str(), &code, &size1, &size2), c.taken);
    // The answer with null outputs must match the one with outputs, so the pointers do not change
    // what is taken.
    EXPECT_EQ(GetPoolFileInfo(path.c_str(), nullptr, nullptr, nullptr), c.taken);
    if (c.taken) {
      EXPECT_EQ(size1, c.size1);
      EXPECT_EQ(size2, c.size2);
    }
    // The loader is given the kind derived from the file's id. A non-empty result must match the
    // expected loads flag for every case.
    EXPECT_EQ(!IsEmptyData(LoadBatchData(PoolKindOf(ReadImageFileIdByName(path.c_str())),
                                         path.c_str())),
              c.loads);
    EXPECT_EQ(agreement::Pool(path), "");
  }
}

}  // namespace
