// The start-up of the program: the protocol's head lines, the search for the
// two start-up files and the machine self-check, then the shown frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/textctrl.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdarg>

#include "app/App.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "wxkit/SharedObjects.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "support/TestFiles.h"

namespace {

using guitest::ProtocolContents;

// The format attribute lets the compiler check each call's arguments against its format string, as
// printf does.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Output longer than 255 characters is cut off, since vsnprintf always leaves room for the
  // terminating zero; every line formatted here is far shorter.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The self-check as this machine must print it: the fixed texts exactly; the
// sizes without a verdict and the sign of 0/0 are the machine's own.
std::string ExpectedSelfCheck() {
  // The volatile read keeps the compiler from folding 0/0 into a constant, so the division is done
  // at run time on this machine, like the self-check's own.
  volatile double zero = 0.0;
  std::string e = "Machine parameters:";
  // The width of 2 keeps the column of the fixed lines: a size of 8 prints as ":  8", just as the
  // fixed ":  4".
  e += Printed("\n  sizeof(long int)        : %2d", static_cast<int>(sizeof(long)));
  e += Printed("\n  sizeof(long double)     : %2d", static_cast<int>(sizeof(long double)));
  e += Printed("\n  sizeof(void*)           : %2d", static_cast<int>(sizeof(void*)));
  e +=
      "\n  sizeof(short int)       :  2  (OK)"
      "\n  sizeof(int)             :  4  (OK)"
      "\n  sizeof(float)           :  4  (OK)"
      "\n  sizeof(double)          :  8  (OK)"
      "\n\nChecking size of compatibility types:"
      "\n  sizeof(BYTE)    :  1  (OK)"
      "\n  sizeof(WORD)    :  2  (OK)"
      "\n  sizeof(DWORD)   :  4  (OK)"
      "\n  sizeof(LONG)    :  4  (OK)"
      "\n  sizeof(RGBQUAD) :  4  (OK)"
      "\n\nChecking machine byte order:\n  Detected a Little Endian machine"
      "\n\nChecking Big Endian <-> Little Endian:"
      "\n  short :     1234     3412     1234  (OK)"
      "\n  int   : 12345678 78563412 12345678  (OK)"
      "\n  float : 12345678 78563412 12345678  (OK)"
      "\n  double: 0123456789abcdef efcdab8967452301 0123456789abcdef  (OK)"
      "\n\nFormat String for Special Floating Point Values:"
      "\n  Positive Infinity    :  inf"
      "\n  Negative Infinity    :  -inf"
      "\n  Positive Not a Number:  nan"
      "\n  Negative Not a Number:  -nan"
      "\n\nChecking Floating Point Exceptions:"
      "\n  Checking \"Division by Zero\" :  (OK)  inf  [1/0]"
      "\n  Checking \"Overflow\"         :  (OK)  inf  [DBL_MAX^2]";
  // %g prints the quotient as "nan" or "-nan" according to its sign bit, so the expected line
  // follows whatever sign this machine's division gives.
  e += Printed("\n  Checking \"Invalid Operation\":  (OK)  %g  [0/0]", zero / zero);
  e +=
      "\n  Checking \"Underflow\"        :  (OK)  0  [DBL_MIN^2]"
      "\n  Checking \"Precision\"        :  (OK)  1.79769e+308 -> inf"
      "\n\nMachine checked: No problems detected";
  return e;
}

// The tests share the program that the fixture has started; the two tests with start-up files end
// it and run the start-up again themselves.
class StartUpTest : public guitest::StartedProgram {};

TEST_F(StartUpTest, ProtocolShowsHeadLinesFileSearchesSelfCheckAndEnabledLine) {
  const std::string cfg = ProgramFilePath("phax.cfg");
  const std::string ini = ProgramFilePath("phax.ini");
  // A file left in the program folder would turn the "not found" line below into a read of that
  // file, and the exact comparison would fail for a reason unrelated to the code under test.
  ASSERT_FALSE(IsExistingAbsoluteFile(cfg.c_str())) << "a stray start-up file";
  // The whole protocol is compared, so any extra line written during start-up, even a blank one,
  // fails this test.
  const std::string expected =
      "PHAX: Protocol File\nWorking Folder \"" + WorkingFolder + "\"\n\n" +
      "\nSearching for Configuration File \"" + cfg + "\" - not found" +
      "\nSearching for Ini-File \"" + ini + "\" - not found" + "\n\n" + ExpectedSelfCheck() +
      "\n\n\nProtocol is now enabled\n\n\n";
  EXPECT_EQ(ProtocolContents(), expected);
}

TEST_F(StartUpTest, SharedSettingsAndFramesAfterStartUp) {
  EXPECT_EQ(WorkingFolder, CurrentFolderForStartUp());
  EXPECT_EQ(AsciiDelimiter, ' ');
  EXPECT_EQ(InvalidSubstitutionText, "");
  EXPECT_EQ(PhaseJumpValue, M_PI);
  EXPECT_EQ(wxGetApp().GetAppName(), "Phax");
  ASSERT_NE(MainFrameOrNull(), nullptr);
  EXPECT_EQ(MainFrameOrNull()->GetTitle(), "Phax");
  EXPECT_TRUE(MainFrameOrNull()->IsShown());
  ASSERT_NE(ProtocolWindow, nullptr);
  EXPECT_TRUE(ProtocolWindow->IsShown());
  EXPECT_EQ(ProtocolWindow->GetTitle(), "Protocol");
  EXPECT_EQ(ProtocolWindow->GetParent(), MainFrameOrNull());
  EXPECT_EQ(MainFrameOrNull()->GetStatusBar()->GetFieldsCount(), 4);
  // The special values are made by the self-check.
  EXPECT_TRUE(std::isinf(PositiveInfinity) && PositiveInfinity > 0);
  // The two invalid values differ only in the sign bit, so each is checked for NaN and for its
  // sign.
  EXPECT_TRUE(std::isnan(InvalidValue) && std::signbit(InvalidValue));
  EXPECT_TRUE(std::isnan(InvalidValuePositive) && !std::signbit(InvalidValuePositive));
  ASSERT_NE(FolderBitmap, nullptr);
  EXPECT_EQ(FolderBitmap->GetWidth(), 16);
  EXPECT_EQ(FolderBitmap->GetHeight(), 15);
  ASSERT_NE(ProtocolFont, nullptr);
  EXPECT_TRUE(ProtocolFont->IsFixedWidth());
  // This test display is 1280 pixels wide.
  EXPECT_EQ(LabelFont->GetPointSize(), 12);
}

// 1200 is still the small size and 1201 the first large one; the 1280-pixel test display therefore
// gives the 12 points checked above.
TEST(SharedFontSize, ElevenPointUpTo1200PixelsThenTwelve) {
  EXPECT_EQ(SharedFontSize(800), 11);
  EXPECT_EQ(SharedFontSize(1200), 11);
  EXPECT_EQ(SharedFontSize(1201), 12);
}

TEST_F(StartUpTest, FoundStartupFilesAreReportedAndHandedToTheirReaders) {
  // The running program is ended first, so that OnInit below runs the start-up again from the
  // start.
  guitest::EndProgram();
  testfiles::TempDir dir;
  const std::string saved = ProgramFolder();
  // The program folder has to be set before OnInit, because the start-up searches for both files
  // in that folder.
  SetProgramFolder(dir.Path());
  auto write = [](const std::string& path, const std::string& text) {
    testfiles::WriteAll(path, std::vector<unsigned char>(text.begin(), text.end()));
  };
  write(dir.Path() + "/phax.cfg", "anything\n");
  // Four lines are read; a fifth and a line without its line feed are not.
  write(dir.Path() + "/phax.ini", "/a b\n/c\n/d\n/e\n/f\n");
  std::vector<std::string> recent;
  int preferenceReads = 0;
  // The readers are swapped for recorders: one counts calls for the configuration file, the other
  // keeps each path handed over from the ini file.
  SetStartupFileReaders(
      [&](FILE* file) {
        ++preferenceReads;
        // The recorder reports success only when it is given an open file.
        return file != nullptr;
      },
      [&](const char* path) { recent.emplace_back(path); });
  ASSERT_TRUE(wxGetApp().OnInit());
  // The real readers and the saved folder are put back right after the start-up, so the tests that
  // follow do not see them.
  SetStartupFileReaders(nullptr, nullptr);
  SetProgramFolder(saved);
  const std::string protocol = ProtocolContents();
  EXPECT_NE(protocol.find("\nSearching for Configuration File \"" + dir.Path() +
                          "/phax.cfg\"\nSuccess: Reading Preferences from File \"" +
                          dir.Path() + "/phax.cfg\""),
            std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("\nSearching for Ini-File \"" + dir.Path() + "/phax.ini\" - found"),
            std::string::npos);
  EXPECT_EQ(preferenceReads, 1);
  // The space in "/a b" is kept as part of the path, so each line is handed over whole; the fifth
  // line "/f" never arrives.
  EXPECT_EQ(recent, (std::vector<std::string>{"/a b", "/c", "/d", "/e"}));
}

TEST_F(StartUpTest, StartupFilesThatAreNoRegularFilesAreNotFound) {
  // A FIFO would block the start-up until something wrote to it.
  guitest::EndProgram();
  testfiles::TempDir dir;
  const std::string saved = ProgramFolder();
  SetProgramFolder(dir.Path());
  // Named pipes with mode 0600 take the place of both start-up files.
  ASSERT_EQ(mkfifo((dir.Path() + "/phax.cfg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.Path() + "/phax.ini").c_str(), 0600), 0);
  const bool started = wxGetApp().OnInit();
  // The folder is restored before the assertion, so it is put back even when the start-up fails.
  SetProgramFolder(saved);
  ASSERT_TRUE(started);
  const std::string protocol = ProtocolContents();
  EXPECT_NE(protocol.find("/phax.cfg\" - not found"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("/phax.ini\" - not found"), std::string::npos) << protocol;
}

}  // namespace
