// The file selectors and save checks without a display: the dialog is
// answered by the headless services, whose records show what it was asked.
#include "rules/FileChecks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

constexpr const char* kPhaseFilter =
    "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|2D Raw Binary Data "
    "(*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap (*.bmp)|*.bmp";
constexpr const char* kMod2PiFilter =
    "2D Binary Phase mod 2Pi (*.m2p)|*.m2p|2D Ascii Phase mod 2Pi (*.dat)|*.dat";
constexpr const char* kDataFilter =
    "2D-Data (*.pha,*.m2p,*.frq,*.tor,*.bin,*.dat)|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat|"
    "All Files (*.*)|*.*";

bool WriteNew(FILE* file, const char*) { return std::fputs("new bytes\n", file) >= 0; }

TEST(Filters, FullFormsPatternsAndExtensions) {
  EXPECT_EQ(FullFilter(nullptr), "Files (*.*)|*.*");
  EXPECT_EQ(FullFilter(""), "Files (*.*)|*.*");
  EXPECT_EQ(FullFilter("*.flt"), "Files (*.flt)|*.flt");
  // A description without its pattern at the end is dropped.
  EXPECT_EQ(FullFilter("A (*.a)|*.a|B"), "A (*.a)|*.a");
  EXPECT_EQ(FullFilter("A (*.a)|*.a|"), "A (*.a)|*.a");
  EXPECT_EQ(FilterPairCount(kPhaseFilter), 5);
  EXPECT_EQ(FilterPattern(kPhaseFilter, 4), "*.asc");
  EXPECT_EQ(FilterPattern(kPhaseFilter, 6), "");
  EXPECT_EQ(FilterPattern(kPhaseFilter, 0), "");

  const struct {
    const char* pattern;
    const char* extension;
  } cases[] = {{"*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat", ".dat"},
               {"*.*", ""},
               {"*.pha", ".pha"},
               {"Protocol*", ""},
               {"*.p?a", ""},
               {"*.", ""},
               {"*. x", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ExtensionFromPattern(c.pattern), c.extension) << c.pattern;
}

TEST(Filters, SaveSelectorStartsOnThePairThatQuotesTheExtension) {
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"/data/a.pha", 1}, {"/data/a.asc", 4}, {"/data/a.bmp", 5},
      {"/data/a.xyz", 6},  // no pair quotes it: one past the quotes
      {"/data/a", 1},      {"", 1},          {"/data/a.ASC", 6},  // case counts
  };
  for (const auto& c : cases) EXPECT_EQ(FilterIndexForName(kPhaseFilter, c.name), c.index) << c.name;
  EXPECT_EQ(FilterIndexForName(nullptr, "/data/a.asc"), 1);
}

// What a phase window's writers take besides its filter's extensions.
const std::vector<std::string> kPhaseWriters = {".m2p", ".frq", ".tor", ".bin"};
const std::vector<std::string> kNoWriters;

TEST(Filters, TheNameToSaveUnderTakesTheChosenType) {
  using U = UnlistedExtension;
  const auto& W = kPhaseWriters;
  const auto& N = kNoWriters;
  const struct {
    const char* name;
    const char* filter;
    int pair;
    U unlisted;
    const std::vector<std::string>& writers;
    const char* expected;
  } cases[] = {
      // Another pair's extension gives way, in any case.
      {"/d/ps0.pha", kPhaseFilter, 4, U::Stays, N, "/d/ps0.asc"},
      {"/d/ps0.PHA", kPhaseFilter, 4, U::Stays, W, "/d/ps0.asc"},
      {"/d/ps0.bmp", kPhaseFilter, 2, U::Stays, W, "/d/ps0.dat"},
      // The pair's own extension stays as typed.
      {"/d/ps0.asc", kPhaseFilter, 4, U::Stays, W, "/d/ps0.asc"},
      {"/d/ps0.ASC", kPhaseFilter, 4, U::Replaced, W, "/d/ps0.ASC"},
      {"/d/run.pha", kDataFilter, 1, U::Stays, N, "/d/run.pha"},  // one of the pair's patterns
      // None is added.
      {"/d/ps0", kPhaseFilter, 4, U::Stays, W, "/d/ps0.asc"},
      {"/d/run", kDataFilter, 1, U::Stays, N, "/d/run.dat"},
      {"/da.ta/run", kPhaseFilter, 3, U::Replaced, W, "/da.ta/run.b2d"},
      // An extension that only the writer takes stays when typed, and gives
      // way when the user turns to a pair.
      {"/d/ps0.bin", kPhaseFilter, 1, U::Stays, W, "/d/ps0.bin"},
      {"/d/ps0.BIN", kPhaseFilter, 1, U::Stays, W, "/d/ps0.BIN"},
      {"/d/ps0.bin", kPhaseFilter, 1, U::Replaced, W, "/d/ps0.pha"},
      {"/d/ps0.m2p", kPhaseFilter, 2, U::Replaced, W, "/d/ps0.dat"},
      // An extension that neither the filter nor the writer knows is part
      // of the name: typed or turned to, the name keeps all of it and gets
      // the pair's extension.
      {"/d/a.b.c", kPhaseFilter, 1, U::Stays, W, "/d/a.b.c.pha"},
      {"/d/run.2024.01", kPhaseFilter, 1, U::Stays, W, "/d/run.2024.01.pha"},
      {"/d/run.2024.01", kMod2PiFilter, 1, U::Replaced, W, "/d/run.2024.01.m2p"},
      {"/d/x.tar.gz", kPhaseFilter, 4, U::Stays, W, "/d/x.tar.gz.asc"},
      {"/d/x.tar.gz", kPhaseFilter, 4, U::Replaced, W, "/d/x.tar.gz.asc"},
      {"/d/sample.v2", kPhaseFilter, 2, U::Replaced, W, "/d/sample.v2.dat"},
      {"/d/run.", kPhaseFilter, 1, U::Stays, W, "/d/run.pha"},  // its own "." serves
      // A leading dot starts no extension, even before a listed one.
      {"/d/.hidden", kPhaseFilter, 1, U::Stays, W, "/d/.hidden.pha"},
      {".hidden", kMod2PiFilter, 1, U::Replaced, W, ".hidden.m2p"},
      {"/d/.m2p", kMod2PiFilter, 1, U::Stays, W, "/d/.m2p.m2p"},
      {".pha", kPhaseFilter, 4, U::Replaced, W, ".pha.asc"},
      // Dots in folders are no extensions.
      {"/d.pha/run", kPhaseFilter, 4, U::Stays, W, "/d.pha/run.asc"},
      {"/v1.2/a.b.c", kPhaseFilter, 1, U::Replaced, W, "/v1.2/a.b.c.pha"},
      {"/d.x/.hidden", kPhaseFilter, 2, U::Stays, W, "/d.x/.hidden.dat"},
      // Without a writer that takes more, the filter's extensions are all
      // there are (masks, kernels, preferences).
      {"/d/ps0.bin", kPhaseFilter, 1, U::Stays, N, "/d/ps0.bin.pha"},
      {"/d/k.txt", "*.flt", 1, U::Replaced, N, "/d/k.txt.flt"},
      {"/d/m.flt", "Binary Mask (*.msk)|*.msk", 1, U::Stays, N, "/d/m.flt.msk"},
      // A pair without a fixed extension, or none at all, changes nothing.
      {"/d/run.asc", kDataFilter, 2, U::Replaced, N, "/d/run.asc"},
      {"/d/run", kDataFilter, 2, U::Stays, N, "/d/run"},
      {"/d/a.b.c", kDataFilter, 2, U::Stays, W, "/d/a.b.c"},
      {"/d/.hidden", kDataFilter, 2, U::Replaced, W, "/d/.hidden"},
      {"/d/ps0.pha", kPhaseFilter, 6, U::Replaced, W, "/d/ps0.pha"},
      {"/d/ps0.pha", kPhaseFilter, 0, U::Replaced, W, "/d/ps0.pha"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameForFilterPair(c.name, c.filter, c.pair, c.unlisted, c.writers), c.expected)
        << c.name << " pair " << c.pair << (c.unlisted == U::Stays ? " typed" : " turned to");
}

class SelectorTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  TempDir dir_;
};

TEST_F(SelectorTest, OpenSaveSelectorCompletesTheExtensionOfTheChosenPair) {
  const struct {
    const char* chosen;
    int pair;
    std::string expected;
  } cases[] = {
      {"/data/run", 1, "/data/run.dat"},     // the last of the pair's patterns
      {"/data/run", 2, "/data/run"},         // "*.*" adds nothing
      {"/data/run.pha", 1, "/data/run.pha"}, // an extension stays
      {"/da.ta/run", 1, "/da.ta/run.dat"},   // a dot in a folder is no extension
  };
  for (const auto& c : cases) {
    headless::Reset();
    headless::QueueOpenFileAnswer(c.chosen, c.pair);
    int index = 1;
    const NewString name = OpenSaveFileSelector(nullptr, "Title", &index, "/data", kDataFilter,
                                                FileSelectorSave, "proposal");
    EXPECT_STREQ(name.Get(), c.expected.c_str()) << c.chosen;
    EXPECT_EQ(index, c.pair);
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    EXPECT_EQ(headless::SelectorCalls()[0].flags, FileSelectorSave);
  }
}

// The save road writes by the extension of the name: a name typed with
// another pair's extension is saved as the type chosen; an open dialog
// renames nothing.
TEST_F(SelectorTest, TheSaveSelectorGivesTheNameTheChosenType) {
  const struct {
    int flags;
    const char* expected;
  } cases[] = {{FileSelectorSave, "/data/ps0.asc"}, {FileSelectorOpen, "/data/ps0.pha"}};
  for (const auto& c : cases) {
    headless::Reset();
    headless::QueueOpenFileAnswer("/data/ps0.pha", 4);
    int index = 1;
    const NewString name =
        OpenSaveFileSelector(nullptr, "Title", &index, "/data", kPhaseFilter, c.flags, "ps0");
    EXPECT_STREQ(name.Get(), c.expected) << c.flags;
    EXPECT_EQ(index, 4);
  }
  // The whole save writes the file of the chosen type, under its name.
  headless::Reset();
  TempDir dir;
  headless::QueueOpenFileAnswer(dir.File("ps0.pha").c_str(), 4);
  NewString name = NewString::Copy(dir.File("ps0.pha").c_str());
  std::string written;
  EXPECT_EQ(SaveFileCheck(nullptr, &name, kPhaseFilter,
                          [&written](FILE* file, const char* chosen) {
                            written = chosen;
                            return WriteNew(file, chosen);
                          }),
            SaveResult::Saved);
  EXPECT_EQ(written, dir.File("ps0.asc"));
  EXPECT_STREQ(name.Get(), dir.File("ps0.asc").c_str());
  EXPECT_EQ(ReadText(dir.File("ps0.asc")), "new bytes\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("ps0.pha")));
  EXPECT_EQ(headless::SelectorCalls()[0].filterIndex, 1);  // proposed from the old name
}

// The names of the save road as the user types them: the dialog's answer
// (the pair shown, or another), the naming with the extensions the
// document's writer takes, the questions, the file written.
TEST_F(SelectorTest, ASaveKeepsEveryDotTypedThatBeginsNoExtension) {
  const auto& W = kPhaseWriters;
  const auto& N = kNoWriters;
  const struct {
    const char* typed;
    int pair;  // 0: the pair shown, the binary phase of the proposal
    const std::vector<std::string>& writers;
    const char* saved;
  } cases[] = {
      {"a.b.c", 0, W, "a.b.c.pha"},
      {"run.2024.01", 0, W, "run.2024.01.pha"},
      {"x.tar.gz", 4, W, "x.tar.gz.asc"},
      {"sample.v2", 0, W, "sample.v2.pha"},
      {".hidden", 0, W, ".hidden.pha"},
      {".m2p", 2, W, ".m2p.dat"},
      {"q.bin", 0, W, "q.bin"},      // the writer takes it
      {"q.BIN", 0, W, "q.BIN"},
      {"q.bin", 0, N, "q.bin.pha"},  // nobody does
      {"q.pha", 4, W, "q.asc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " pair " + std::to_string(c.pair));
    headless::Reset();
    TempDir dir;
    headless::QueueOpenFileAnswer(dir.File(c.typed).c_str(), c.pair);
    const NewString chosen =
        AskSaveFileName(nullptr, dir.File("p.pha").c_str(), kPhaseFilter, c.writers);
    EXPECT_STREQ(chosen.Get(), dir.File(c.saved).c_str());
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    EXPECT_EQ(headless::SelectorCalls()[0].defaultName, dir.File("p"));
    EXPECT_TRUE(headless::Messages().empty());
  }
  // Without a writer that takes more (a mask, a kernel, the preferences),
  // the file is written under the whole name with the filter's extension.
  for (const char* typed : {"a.b.c", "run.2024.01", "x.tar.gz", "sample.v2", ".hidden"}) {
    SCOPED_TRACE(typed);
    headless::Reset();
    TempDir dir;
    headless::QueueOpenFileAnswer(dir.File(typed).c_str());
    NewString name = NewString::Copy(dir.File("old.msk").c_str());
    EXPECT_EQ(SaveFileCheck(nullptr, &name, "Binary Mask (*.msk)|*.msk", WriteNew),
              SaveResult::Saved);
    const std::string saved = dir.File(std::string(typed) + ".msk");
    EXPECT_STREQ(name.Get(), saved.c_str());
    EXPECT_EQ(ReadText(saved), "new bytes\n");
  }
  // The proposal loses its extension, but a hidden file's name has none.
  headless::Reset();
  EXPECT_TRUE(AskSaveFileName(nullptr, "/d/.hidden", kPhaseFilter, W).IsNull());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].defaultName, "/d/.hidden");
}

TEST_F(SelectorTest, OpenSaveSelectorAsksBeforeReplacingWithFlag4) {
  const std::string existing = dir_.File("old.pha");
  WriteText(existing, "old");
  for (int answer : {AnswerYes, AnswerNo}) {
    headless::Reset();
    headless::QueueOpenFileAnswer(existing.c_str());
    headless::QueueMessageAnswer(answer);
    const NewString name = OpenSaveFileSelector(nullptr, "Save Phase", nullptr, dir_.Path().c_str(),
                                                kPhaseFilter, FileSelectorSave | FileSelectorAskReplace,
                                                nullptr);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "Replace file\n" + existing + "\n?");
    EXPECT_EQ(headless::Messages()[0].title, "Save Phase");
    EXPECT_EQ(headless::Messages()[0].type, MessageQuestionYesNo);
    if (answer == AnswerYes)
      EXPECT_STREQ(name.Get(), existing.c_str());
    else
      EXPECT_TRUE(name.IsNull());
  }
  // A new name is not asked about.
  headless::Reset();
  headless::QueueOpenFileAnswer(dir_.File("new.pha").c_str());
  EXPECT_FALSE(OpenSaveFileSelector(nullptr, "T", nullptr, "", kPhaseFilter, 2 | 4, nullptr).IsNull());
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(SelectorTest, CancelledSelectorsAnswerNothingAndKeepTheIndex) {
  int index = 3;
  headless::QueueOpenFileAnswer(nullptr);
  EXPECT_TRUE(OpenSaveFileSelector(nullptr, "T", &index, "", kPhaseFilter, 1, nullptr).IsNull());
  EXPECT_EQ(index, 3);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].filterIndex, 3);
  // An index outside the pairs shows the first pair.
  index = 9;
  headless::QueueOpenFileAnswer(nullptr);
  OpenSaveFileSelector(nullptr, "T", &index, "", kPhaseFilter, 1, nullptr);
  EXPECT_EQ(headless::SelectorCalls()[1].filterIndex, 1);
}

TEST_F(SelectorTest, MultipleSelectionIsAListOfPathsAndAlwaysReportsTheIndex) {
  const std::vector<std::string> chosen = {"/data/a b.pha", "/data/c.pha", "/data/d.pha"};
  headless::QueueFileAnswers(chosen, 2);
  int index = 1;
  EXPECT_EQ(MultiFileSelector(nullptr, "Add Files", &index, "/data", kPhaseFilter, 0x201, nullptr,
                              "pha"),
            chosen);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(headless::SelectorCalls()[0].flags, FileSelectorOpen | FileSelectorMultiple);
  // Cancel: no paths, the index chosen meanwhile is still reported.
  headless::QueueFileAnswers({}, 4);
  EXPECT_TRUE(MultiFileSelector(nullptr, "Add Files", &index, "/data", kPhaseFilter, 0x201,
                                nullptr, nullptr)
                  .empty());
  EXPECT_EQ(index, 4);
  // The second form starts on the first pair.
  headless::QueueFileAnswers({"/x.pha"});
  EXPECT_EQ(MultiFileSelector(nullptr, "T", "/", kPhaseFilter, 0x201, nullptr, nullptr).size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[2].filterIndex, 1);
}

TEST_F(SelectorTest, ThisFileSelectorMakesAFilterOfTheDefaultExtension) {
  headless::QueueOpenFileAnswer("/data/k.flt");
  EXPECT_STREQ(ThisFileSelector(nullptr, "Kernel", "/data", nullptr, 1, "k", "flt").Get(),
               "/data/k.flt");
  headless::QueueOpenFileAnswer(nullptr);
  EXPECT_TRUE(ThisFileSelector(nullptr, "Kernel", "/data", nullptr, 2, "k", nullptr).IsNull());
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Files (*.flt)|*.flt");
  EXPECT_EQ(headless::SelectorCalls()[0].flags, FileSelectorOpen);
  EXPECT_EQ(headless::SelectorCalls()[1].wildcard, "Files (*.*)|*.*");
  EXPECT_EQ(headless::SelectorCalls()[1].flags, FileSelectorSave);
}

// --- Saves -----------------------------------------------------------------------

class SaveCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    target_ = dir_.File("phase.pha");
  }
  TempDir dir_;
  std::string target_;
};

TEST_F(SaveCheckTest, AsksInTheNamesFolderWithItsNameAndPair) {
  // The user turns to the phase pair for the phase file.
  headless::QueueOpenFileAnswer(target_.c_str(), 1);
  NewString name = NewString::Copy(dir_.File("old/run.7.asc").c_str());
  EXPECT_EQ(SaveFileCheck(nullptr, &name, kPhaseFilter, WriteNew), SaveResult::Saved);
  EXPECT_STREQ(name.Get(), target_.c_str());
  EXPECT_EQ(ReadText(target_), "new bytes\n");
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  const headless::SelectorRecord& asked = headless::SelectorCalls()[0];
  EXPECT_EQ(asked.title, "Please Specify a Filename to Save");
  EXPECT_EQ(asked.folder, dir_.File("old"));
  EXPECT_EQ(asked.defaultName, dir_.File("old/run.7"));
  EXPECT_EQ(asked.filterIndex, 4);
  EXPECT_EQ(asked.flags, FileSelectorSave);
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(SaveCheckTest, RefusalsAndQuestionsWithTheirTexts) {
  WriteText(target_, "old bytes");
  const std::string missingFolder = dir_.File("missing/phase.pha");
  const struct {
    std::string chosen;
    int answer;  // to the overwrite question, 0 when none is asked
    const char* text;
    SaveResult result;
    const char* bytes;  // of the target afterwards
  } cases[] = {
      {dir_.Path(), 0, "Directory Specified: Cannot Save to a Directory", SaveResult::NotSaved,
       "old bytes"},
      {target_, AnswerNo, "The Specified File Already Exits. Overwrite the Existing File?",
       SaveResult::NotSaved, "old bytes"},
      {missingFolder, 0, "Cannot Write to Specified File: Open Error", SaveResult::NotSaved,
       "old bytes"},
      {target_, AnswerYes, "The Specified File Already Exits. Overwrite the Existing File?",
       SaveResult::Saved, "new bytes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    headless::Reset();
    headless::QueueOpenFileAnswer(c.chosen.c_str());
    if (c.answer) headless::QueueMessageAnswer(c.answer);
    NewString name = NewString::Copy("/proposal.pha");
    EXPECT_EQ(SaveFileCheck(nullptr, &name, kPhaseFilter, WriteNew), c.result);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, c.text);
    EXPECT_EQ(headless::Messages()[0].title, c.chosen);
    EXPECT_EQ(headless::Messages()[0].type, c.answer ? MessageQuestionYesNo : MessageError);
    // The caller's name changes only with a file written or tried.
    EXPECT_STREQ(name.Get(), c.result == SaveResult::Saved ? c.chosen.c_str() : "/proposal.pha");
    EXPECT_EQ(ReadText(target_), c.bytes);
  }
}

TEST_F(SaveCheckTest, CancelKeepsTheNameAndANullNameBecomesEmpty) {
  headless::QueueOpenFileAnswer(nullptr);
  NewString name = NewString::Copy("/a/b.pha");
  EXPECT_EQ(SaveFileCheck(nullptr, &name, kPhaseFilter, WriteNew), SaveResult::NotSaved);
  EXPECT_STREQ(name.Get(), "/a/b.pha");
  headless::QueueOpenFileAnswer(nullptr);
  NewString none;
  EXPECT_EQ(SaveFileCheck(nullptr, &none, kPhaseFilter, WriteNew), SaveResult::NotSaved);
  EXPECT_STREQ(none.Get(), "");
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(SaveCheckTest, AWriterThatFailsMidwayKeepsTheOldFile) {
  WriteText(target_, "old bytes");
  headless::QueueOpenFileAnswer(target_.c_str());
  headless::QueueMessageAnswer(AnswerYes);
  NewString name = NewString::Copy(target_.c_str());
  std::string reason;
  const SaveResult result = SaveFileCheck(
      nullptr, &name, kPhaseFilter,
      [](FILE* file, const char*) {
        std::fputs("half of the", file);
        return false;
      },
      &reason);
  EXPECT_EQ(result, SaveResult::WriteFailed);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(ReadText(target_), "old bytes");
  // The caller reports the failure; the check showed only its question.
  EXPECT_EQ(headless::Messages().size(), 1u);
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++files;
  EXPECT_EQ(files, 1);
}

// The save into a folder that the saving user may not write into. Root may
// write anywhere, so root saves in a child process that has given up its
// rights. The answer is the result and the one message text shown.
std::pair<SaveResult, std::string> SaveIntoReadOnlyFolder(const std::string& folder,
                                                          const std::string& target) {
  chmod(folder.c_str(), 0555);
  std::pair<SaveResult, std::string> outcome{SaveResult::Saved, ""};
  auto save = [&] {
    headless::Reset();
    const SaveResult result = OpenFileForSaving(nullptr, target.c_str(), WriteNew);
    const bool oneMessage = headless::Messages().size() == 1;
    return std::make_pair(result, oneMessage ? headless::Messages()[0].text : std::string());
  };
  if (geteuid() != 0) {
    outcome = save();
  } else {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
      const auto [result, text] = save();
      const bool openError = text == "Cannot Write to Specified File: Open Error";
      _exit(static_cast<int>(result) * 10 + (openError ? 1 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    EXPECT_NE(code, 90) << "could not give up the rights of root";
    outcome = {static_cast<SaveResult>(code / 10),
               code % 10 == 1 ? "Cannot Write to Specified File: Open Error" : ""};
  }
  chmod(folder.c_str(), 0700);
  return outcome;
}

TEST_F(SaveCheckTest, AReadOnlyFolderKeepsTheOldFile) {
  WriteText(target_, "old bytes");
  chmod(target_.c_str(), 0644);
  const auto [result, text] = SaveIntoReadOnlyFolder(dir_.Path(), target_);
  EXPECT_EQ(result, SaveResult::NotSaved);
  EXPECT_EQ(text, "Cannot Write to Specified File: Open Error");
  EXPECT_EQ(ReadText(target_), "old bytes");
}

TEST_F(SaveCheckTest, OpenFileForSavingWritesWithoutAsking) {
  WriteText(target_, "old bytes");
  EXPECT_EQ(OpenFileForSaving(nullptr, nullptr, WriteNew), SaveResult::NotSaved);
  EXPECT_EQ(OpenFileForSaving(nullptr, target_.c_str(), WriteNew), SaveResult::Saved);
  EXPECT_EQ(ReadText(target_), "new bytes\n");
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_TRUE(headless::SelectorCalls().empty());
  EXPECT_EQ(OpenFileForSaving(nullptr, dir_.Path().c_str(), WriteNew), SaveResult::NotSaved);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Directory Specified: Cannot Save to a Directory");
  EXPECT_EQ(headless::Messages()[0].title, dir_.Path());
  // The writer is handed the name it writes.
  std::string written;
  OpenFileForSaving(nullptr, target_.c_str(), [&](FILE*, const char* n) {
    written = n;
    return true;
  });
  EXPECT_EQ(written, target_);
}

TEST(FileTests, IsExistingFolder) {
  TempDir dir;
  WriteText(dir.File("f"), "x");
  const struct {
    const char* name;
    bool folder;
  } cases[] = {{nullptr, false}, {"", false}, {"/", true},
               {"C:", false},    {"tmp", false}, {"/surely/not/here", false}};
  for (const auto& c : cases) EXPECT_EQ(IsExistingFolder(c.name), c.folder) << (c.name ? c.name : "null");
  EXPECT_TRUE(IsExistingFolder(dir.Path().c_str()));
  EXPECT_TRUE(IsExistingFolder((dir.Path() + "/").c_str()));
  EXPECT_FALSE(IsExistingFolder(dir.File("f").c_str()));
}

TEST(OpenCheck, AFileThatCannotBeOpenedIsReportedAndItsFolderRemembered) {
  headless::Reset();
  TempDir dir;
  const std::string file = dir.File("exists.pha");
  WriteText(file, "ph");
  NewString name = NewString::Copy(file.c_str());
  // "x": create exclusively, which an existing file refuses.
  EXPECT_EQ(OpenFileCheck(nullptr, &name, nullptr, nullptr, "wx", nullptr), nullptr);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Cannot Open the Specified File: Open Error.");
  EXPECT_EQ(headless::Messages()[0].title, file);
  EXPECT_EQ(std::string(RememberedOpenFolder()), dir.Path());
  // A folder leaves the remembered folder alone.
  SetRememberedOpenFolder("/elsewhere");
  NewString folder = NewString::Copy(dir.Path().c_str());
  EXPECT_EQ(OpenFileCheck(nullptr, &folder, nullptr, nullptr, "rb", nullptr), nullptr);
  EXPECT_STREQ(RememberedOpenFolder(), "/elsewhere");
}

}  // namespace
