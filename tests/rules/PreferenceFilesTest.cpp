// The preferences file and the recent-files list, without a display.
#include "rules/PreferenceFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commands/CommandIds.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

// The three items the tests read and write, each a command id with its label exactly as the menu
// holds it; WritePreferenceLines emits them in this order.
const std::vector<PreferenceItem> kItems = {
    {kCmdPrefImageCreateNewWindow, "&Image:  Create New Window"},
    {kCmdPrefZoomWindowAutoUpdate, "&Zoom Window:  Automatically Update"},
    {kCmdPrefOpenLittleEndian, "&Open File Assuming Little Endian Byte Order"},
};

// Reads text as a preferences file into states (id -> checked).
bool ReadInto(const std::string& text, std::map<int, bool>* states) {
  // The text goes through a real file so ReadPreferenceLines sees it as it would on disk. The
  // map's operator[] lets a later line for the same id overwrite an earlier one. The file is
  // closed before the TempDir that holds it goes out of scope.
  TempDir dir;
  WriteText(dir.File("phax.cfg"), text);
  FILE* file = std::fopen(dir.File("phax.cfg").c_str(), "rb");
  const bool ok =
      ReadPreferenceLines(file, kItems, [&](int id, bool checked) { (*states)[id] = checked; });
  std::fclose(file);
  return ok;
}

// The label is padded with blanks to column 60. Two blanks and "Checked" or "Not Checked" follow,
// and the line ends with a line feed.
TEST(PreferencesFile, LinesArePaddedLabelsAndStates) {
  // 26 characters of label, 34 blanks to column 60, two blanks, the state.
  EXPECT_EQ(PreferenceLine("&Image:  Create New Window", true),
            "&Image:  Create New Window" + std::string(34, ' ') + "  Checked\n");
  EXPECT_EQ(PreferenceLine("&Image:  Create New Window", false),
            "&Image:  Create New Window" + std::string(34, ' ') + "  Not Checked\n");
  // A label of 60 characters or more is not cut.
  const std::string longLabel(70, 'x');
  EXPECT_EQ(PreferenceLine(longLabel.c_str(), true), longLabel + "  Checked\n");

  TempDir dir;
  const std::string path = dir.File("phax.cfg");
  // The item callback marks only the zoom item as checked, so the expected text has exactly one
  // "Checked" line.
  ASSERT_TRUE(testfiles::WriteFile(path, [](FILE* file) {
    return WritePreferenceLines(file, kItems,
                                [](int id) { return id == kCmdPrefZoomWindowAutoUpdate; });
  }));
  EXPECT_EQ(ReadText(path),
            "&Image:  Create New Window                                    Not Checked\n"
            "&Zoom Window:  Automatically Update                           Checked\n"
            "&Open File Assuming Little Endian Byte Order                  Not Checked\n");
}

TEST(PreferencesFile, WrittenLinesReadBackToTheSameStates) {
  // Each of the three bits of pattern sets one item: bit 0 the image item, bit 1 zoom, bit 2
  // little endian. The eight values cover every combination; for example, 5 checks the image and
  // little-endian items and leaves zoom unchecked.
  for (int pattern = 0; pattern < 8; ++pattern) {
    auto isChecked = [pattern](int id) {
      return ((pattern >> (id == kCmdPrefImageCreateNewWindow   ? 0
                           : id == kCmdPrefZoomWindowAutoUpdate ? 1
                                                                : 2)) &
              1) != 0;
    };
    TempDir dir;
    const std::string path = dir.File("phax.cfg");
    ASSERT_TRUE(testfiles::WriteFile(
        path, [&](FILE* file) { return WritePreferenceLines(file, kItems, isChecked); }));
    std::map<int, bool> states;
    ASSERT_TRUE(ReadInto(ReadText(path), &states));
    // Three entries prove every written line was recognised, not just the checked ones.
    ASSERT_EQ(states.size(), 3u);
    for (const auto& [id, checked] : states) EXPECT_EQ(checked, isChecked(id)) << pattern << " " << id;
  }
}

// Each case maps the file's text to exactly the ids the reader must report. An id that is absent
// from the map must not be touched, so unknown or mislabelled lines must change nothing.
TEST(PreferencesFile, DamagedAndForeignFilesChangeOnlyWhatTheyName) {
  headless::Reset();
  const std::string zoom = "&Zoom Window:  Automatically Update";
  const struct {
    std::string text;
    std::map<int, bool> states;
  } cases[] = {
      // Only the line for kCmdPrefZoomWindowAutoUpdate: only kCmdPrefZoomWindowAutoUpdate changes.
      {zoom + "  Not Checked\n", {{kCmdPrefZoomWindowAutoUpdate, false}}},
      // "Not Checked" wins although the line also holds "Checked".
      {zoom + "    Checked Not Checked\n", {{kCmdPrefZoomWindowAutoUpdate, false}}},
      // Labels must match as the menu holds them.
      {"Zoom Window:  Automatically Update  Checked\n", {}},
      // Any order; a later line for the same item wins; CR line ends.
      {zoom + " Checked\r\n&Image:  Create New Window Not Checked\r\n" + zoom + " Not Checked",
       {{kCmdPrefZoomWindowAutoUpdate, false}, {kCmdPrefImageCreateNewWindow, false}}},
      // Binary garbage, NUL bytes and a line far longer than any buffer.
      {std::string("\x01\xff\0garbage\n", 11) + std::string(100000, 'y') + zoom + " Checked\n" +
           std::string("\0\0", 2),
       {{kCmdPrefZoomWindowAutoUpdate, true}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::map<int, bool> states;
    EXPECT_TRUE(ReadInto(c.text, &states));
    EXPECT_EQ(states, c.states) << c.text.substr(0, 80);
  }
  // None of these texts wrote to the protocol. Lines that name no known label pass silently.
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(PreferencesFile, ALabelWithoutStateIsReportedAndLeftAlone) {
  headless::Reset();
  std::map<int, bool> states;
  // The label is known but neither state follows it. The read still succeeds, no state is set, and
  // the label is reported in the protocol.
  EXPECT_TRUE(ReadInto("&Open File Assuming Little Endian Byte Order  yes\n", &states));
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Entry \"&Open File Assuming Little Endian Byte Order\" Encountered");
}

TEST(PreferencesFile, NoFileIsAFailure) {
  // A null file makes both the read and the write fail, and neither callback is needed.
  EXPECT_FALSE(ReadPreferenceLines(nullptr, kItems, [](int, bool) {}));
  EXPECT_FALSE(WritePreferenceLines(nullptr, kItems, [](int) { return true; }));
}

class RecentFilesTest : public testing::Test {
 protected:
  // Add accepts only existing absolute files, so each test path is created on disk first.
  std::string Make(const std::string& name) {
    const std::string path = dir_.File(name);
    WriteText(path, "x");
    return path;
  }
  TempDir dir_;
};

// At most four entries are kept, newest first. Adding a path that is already listed returns false
// and does not move it.
TEST_F(RecentFilesTest, NewestFirstFourAtMostListedOnce) {
  RecentFileList list;
  const std::string a = Make("a"), b = Make("b b"), c = Make("c"), d = Make("d"), e = Make("e");
  EXPECT_TRUE(list.Add(a.c_str()));
  EXPECT_TRUE(list.Add(b.c_str()));
  // Listed already: it keeps its place.
  EXPECT_FALSE(list.Add(a.c_str()));
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{b, a}));
  // Not an existing absolute file: nothing.
  EXPECT_FALSE(list.Add(dir_.File("missing").c_str()));
  EXPECT_FALSE(list.Add("a"));
  EXPECT_FALSE(list.Add(dir_.Path().c_str()));
  EXPECT_FALSE(list.Add(nullptr));
  list.Add(c.c_str());
  list.Add(d.c_str());
  // A fifth pushes the oldest out.
  list.Add(e.c_str());
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{e, d, c, b}));
  // Valid indices run from 0 to 3. Anything outside that range gives null.
  EXPECT_STREQ(list.Path(3), b.c_str());
  EXPECT_EQ(list.Path(4), nullptr);
  EXPECT_EQ(list.Path(-1), nullptr);
  // A path far longer than any menu label is listed once, too.
  const std::string longName = Make(std::string(200, 'n'));
  EXPECT_TRUE(list.Add(longName.c_str()));
  EXPECT_FALSE(list.Add(longName.c_str()));
}

TEST_F(RecentFilesTest, DeletedFilesDropOutAndTheFileIsOldestFirst) {
  RecentFileList list;
  const std::string a = Make("a"), b = Make("with blanks.pha"), c = Make("c");
  for (const std::string* p : {&a, &b, &c}) list.Add(p->c_str());
  // After a is removed, the first DropMissing reports the change. The second finds nothing to drop
  // and returns false.
  std::remove(a.c_str());
  EXPECT_TRUE(list.DropMissing());
  EXPECT_FALSE(list.DropMissing());
  const std::string path = dir_.File("phax.ini");
  ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* file) { return list.Write(file); }));
  // Write puts the oldest entry first. Paths() is {c, b}, so the file holds b, then c.
  EXPECT_EQ(ReadText(path), b + "\n" + c + "\n");

  // Read back oldest first and added at the top: the order of the list.
  RecentFileList again;
  FILE* file = std::fopen(path.c_str(), "rb");
  // Adding each line at the top while reading oldest first rebuilds the newest-first order.
  ReadRecentFileLines(file, [&](const char* p) { again.Add(p); });
  std::fclose(file);
  EXPECT_EQ(again.Paths(), list.Paths());
}

// At most four lines are read. A final line without its line feed is not passed on, and an empty
// line comes through as "".
TEST_F(RecentFilesTest, ReadingStopsAfterFourLinesOrAtALineWithoutItsFeed) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"/a\n/b\n/c\n/d\n/e\n", {"/a", "/b", "/c", "/d"}},
      {"/a\n/b", {"/a"}},
      {"", {}},
      {"\n/x y\n", {"", "/x y"}},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File("phax.ini");
    WriteText(path, c.text);
    std::vector<std::string> lines;
    FILE* file = std::fopen(path.c_str(), "rb");
    ReadRecentFileLines(file, [&](const char* p) { lines.emplace_back(p); });
    std::fclose(file);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(RecentFilesTest, APathWithALineFeedIsNotWrittenAsTwoLines) {
  RecentFileList list;
  const std::string plain = Make("plain");
  // The name contains a line feed. Written as-is, it would read back as two entries, so only the
  // plain path appears in the file.
  const std::string odd = Make("two\nlines");
  list.Add(plain.c_str());
  list.Add(odd.c_str());
  const std::string path = dir_.File("phax.ini");
  ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* file) { return list.Write(file); }));
  EXPECT_EQ(ReadText(path), plain + "\n");
}

}  // namespace
