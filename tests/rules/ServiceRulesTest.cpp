/*
 * Checks the rules behind the shell services against the headless services: the default message
 * titles, the FFT error boxes, the command-line switch for binary headers, the absolute-file test
 * and the open-file check. Most cases that look at recorded messages or selector calls call
 * headless::Reset first, because the headless state is one per process and keeps growing across
 * calls and tests.
 */
#include "rules/ServiceRules.h"
#include "rules/FileChecks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

// Types 5, 7 and -1 all map to "Message", so each type tested outside 0 to 4 gets that title.
TEST(MessageTitles, DefaultTitleByType) {
  const struct {
    int type;
    const char* title;
  } cases[] = {{0, "Warning"},    {1, "Question"}, {2, "Question"}, {3, "Attention!"},
               {4, "Error!"},     {5, "Message"},  {7, "Message"},  {-1, "Message"}};
  for (const auto& c : cases) EXPECT_STREQ(DefaultMessageTitle(c.type), c.title) << c.type;
}

TEST(FftErrors, TextsAndBoxes) {
  // Each of these codes shows exactly one box of type 4 under the FFT title and returns 1, and the
  // box's text is the code's FftErrorText.
  for (int code : {1, 3, -12000, 5, 7, 9, 11}) {
    headless::Reset();
    EXPECT_EQ(ShowFftError(nullptr, code), 1) << code;
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Error: Fast Fourier Transformation");
    EXPECT_EQ(headless::Messages()[0].type, 4);
    EXPECT_EQ(headless::Messages()[0].text, FftErrorText(code));
  }
  headless::Reset();
  // These codes are not errors to report: ShowFftError returns 0 and shows no box.
  for (int code : {0, -123, 2, 12}) EXPECT_EQ(ShowFftError(nullptr, code), 0);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_STREQ(FftErrorText(9),
               "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data.");
}

// Only arguments 1 to 3 are searched, and index 0 is the program's name. The match is
// case-sensitive ("Binary" fails). An argument that merely contains the word also counts, as
// "--binary-headers" shows.
TEST(CommandLine, TheFirstThreeArgumentsSelectTheBinaryHeaders) {
  using Args = std::vector<std::string>;
  const struct {
    Args arguments;
    bool binary;
  } cases[] = {
      {{"phax"}, false},
      {{"phax", "binary"}, true},
      {{"phax", "a", "b", "--binary-headers"}, true},
      {{"phax", "a", "b", "c", "binary"}, false},  // the fourth does not count
      {{"binary"}, false},                          // the program's own name
      {{"phax", "Binary"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineContains(c.arguments, "binary"), c.binary) << c.arguments.back();
}

TEST(Files, IsExistingAbsoluteFile) {
  testfiles::TempDir dir;
  const std::string file = dir.File("a.pha");
  testfiles::WriteText(file, "ph");
  EXPECT_TRUE(IsExistingAbsoluteFile(file.c_str()));
  EXPECT_FALSE(IsExistingAbsoluteFile(dir.Path().c_str()));  // a folder
  EXPECT_FALSE(IsExistingAbsoluteFile(dir.File("missing").c_str()));
  EXPECT_FALSE(IsExistingAbsoluteFile("a.pha"));
  EXPECT_FALSE(IsExistingAbsoluteFile("/a"));  // shorter than 3 characters
  EXPECT_FALSE(IsExistingAbsoluteFile(nullptr));
}

// Each test gets a fresh temporary folder holding a small readable file, data.pha.
class OpenFileCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.File("data.pha");
    testfiles::WriteText(file_, "ph 1 1\n");
  }
  testfiles::TempDir dir_;
  std::string file_;
};

// A given name that fails a check makes OpenFileCheck return null and show one error box (type 4).
// The box is titled with the name, and the name is left unchanged.
TEST_F(OpenFileCheckTest, GivenNamesAreCheckedWithTheirMessages) {
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"data.pha", "Wrong Filename: Please Specify an Absolute Path."},
      {"/a", "Wrong Filename: Please Specify an Absolute Path."},
      {dir_.Path(), "Directory Specified: Cannot Open a Directory."},
      {dir_.File("missing.pha"), "Cannot Open the Specified File: File Does not Exist."},
  };
  for (const auto& c : cases) {
    headless::Reset();
    NewString name = NewString::Copy(c.name.c_str());
    EXPECT_EQ(OpenFileCheck(nullptr, &name, nullptr, "", "rb", nullptr), nullptr);
    ASSERT_EQ(headless::Messages().size(), 1u) << c.name;
    EXPECT_EQ(headless::Messages()[0].text, c.message);
    EXPECT_EQ(headless::Messages()[0].title, c.name);
    EXPECT_EQ(headless::Messages()[0].type, 4);
    EXPECT_STREQ(name.Get(), c.name.c_str());  // the caller's name stays
  }
  // A name that passes opens the file, and its folder becomes the remembered open folder.
  NewString good = NewString::Copy(file_.c_str());
  FilePtr f(OpenFileCheck(nullptr, &good, nullptr, "", "rb", nullptr));
  ASSERT_NE(f.Get(), nullptr);
  EXPECT_EQ(std::string(RememberedOpenFolder()), dir_.Path());
}

// With no name given, OpenFileCheck opens the selector, and the queued answers decide the outcome.
// The fixture does not reset the headless state, so these counts assume nothing recorded before.
TEST_F(OpenFileCheckTest, SelectorAnswersAndCancel) {
  int filter = 1;
  headless::QueueOpenFileAnswer(nullptr);  // cancel
  NewString name;
  // A cancelled selector yields null and sets the name to an empty text, with no message box.
  EXPECT_EQ(OpenFileCheck(nullptr, &name, &filter, "2D|*.pha", "rb", nullptr), nullptr);
  EXPECT_STREQ(name.Get(), "");  // an empty text, not a missing one
  EXPECT_TRUE(headless::Messages().empty());

  headless::QueueOpenFileAnswer(file_.c_str());
  NewString chosen;
  // The hint sets the selector's folder to the hint's directory and its proposed name to the hint
  // without its extension.
  FilePtr f(OpenFileCheck(nullptr, &chosen, &filter, "2D|*.pha", "rb", "/some/folder/hint.pha"));
  ASSERT_NE(f.Get(), nullptr);
  EXPECT_STREQ(chosen.Get(), file_.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  const headless::SelectorRecord& withHint = headless::SelectorCalls()[1];
  EXPECT_EQ(withHint.title, "Please Specify a File to Open");
  EXPECT_EQ(withHint.folder, "/some/folder");
  EXPECT_EQ(withHint.defaultName, "/some/folder/hint");
  // The first call had no hint, so the selector got no default name.
  EXPECT_FALSE(headless::SelectorCalls()[0].hadDefaultName);
}

// Only the final extension of the last path component is dropped: "a..b.dat" gives "a..b", the dot
// in "run.1" stays, and "noext" is kept whole. A hint in the root gives the folder "/".
TEST_F(OpenFileCheckTest, HintsInTheRootAndWithDottedNames) {
  const struct {
    const char* hint;
    const char* folder;
    const char* proposal;
  } cases[] = {{"/hint.pha", "/", "/hint"},
               {"/data/run.1/a..b.dat", "/data/run.1", "/data/run.1/a..b"},
               {"/data/run.1/noext", "/data/run.1", "/data/run.1/noext"}};
  for (const auto& c : cases) {
    headless::Reset();
    headless::QueueOpenFileAnswer(nullptr);
    NewString name;
    EXPECT_EQ(OpenFileCheck(nullptr, &name, nullptr, "", "rb", c.hint), nullptr);
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    EXPECT_EQ(headless::SelectorCalls()[0].folder, c.folder) << c.hint;
    EXPECT_EQ(headless::SelectorCalls()[0].defaultName, c.proposal) << c.hint;
  }
}

}  // namespace
