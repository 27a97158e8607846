// Preferences (the check items of the Preferences menu, "phax.cfg") and the
// recent files (the File menu, "phax.ini") in the started program.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/menu.h>

#include <functional>
#include <map>
#include <string>

#include "app/App.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/Preferences.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/DoubleField.h"
#include "data/Services.h"
#include "forms/SubstitutionStringDialog.h"
#include "support/TestFiles.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::ModalScript;
using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

// The states of the preference items kCmdPrefImageCreateNewWindow to kCmdPrefAsciiTabDelimiter, in
// id order, as 0/1.
std::string States() {
  std::string states;
  for (int id = kCmdPrefImageCreateNewWindow; id <= kCmdPrefAsciiTabDelimiter; ++id)
    states += IsMenuItemChecked(id) ? '1' : '0';
  return states;
}

MainMenuBar& Bar() { return *dynamic_cast<MainMenuBar*>(TheMenuBar()); }

// A check item clicked by the user: the library toggles it, then the
// command arrives.
void Click(int id) {
  Bar().Check(id, !IsMenuItemChecked(id));
  MainFrameOrNull()->OnMenuCommand(id);
}

// Runs a command that tells its result in one message box; that box.
guitest::Shown CommandWithOneMessage(int id) {
  ModalScript script;
  script.Message(AnswerOk);
  MainFrameOrNull()->OnMenuCommand(id);
  const std::vector<guitest::Shown> messages = script.Messages();
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? guitest::Shown() : messages[0];
}

const char* const kDefaultFile =
    "&Image:  Create New Window                                    Checked\n"
    "&2D-Data:  Create New Window                                  Checked\n"
    "&1D-Data:  Create New Window                                  Checked\n"
    "File &Pool:  Automatically Update                             Checked\n"
    "&Zoom Window:  Automatically Update                           Checked\n"
    "&Abel Inversion:  Strict Symmetry Checking                    Checked\n"
    "&Mask:  Enable Operations in Selected Area                    Not Checked\n"
    "Image/2&D-Data:  Enable Operations in Selected Area           Not Checked\n"
    "&Open File Assuming Little Endian Byte Order                  Checked\n"
    "Sa&ve File with Little Endian Byte Order                      Checked\n";

class PreferencesTest : public guitest::StartedProgram {
 protected:
  void SetUp() override {
    guitest::StartedProgram::SetUp();
    if (IsBigEndianHost()) GTEST_SKIP() << "the expected files are those of a little-endian host";
  }
  TempDir dir_;
};

TEST_F(PreferencesTest, DefaultPatternAtStartUpPutsTheByteOrderIntoTheHostsOrder) {
  //         kCmdPrefImageCreateNewWindow ... kCmdPrefAsciiTabDelimiter
  EXPECT_EQ(States(), "111111001100");
  EXPECT_FALSE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
  Click(kCmdPrefOpenLittleEndian);  // files read as big endian from now on
  EXPECT_TRUE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
}

TEST_F(PreferencesTest, PatternsLeaveTheByteOrderAndTheDelimiterAlone) {
  Click(kCmdPrefOpenLittleEndian);
  Click(kCmdPrefAsciiTabDelimiter);
  EXPECT_EQ(AsciiDelimiter, '\t');
  const guitest::Shown fast = CommandWithOneMessage(kCmdPrefFastWorking);
  EXPECT_EQ(fast.text, "Preferences for Fast Working have been Successfully Set");
  EXPECT_EQ(fast.title, "Set Fast Preferences");
  EXPECT_EQ(fast.type, MessageWarning);
  EXPECT_EQ(States(), "000010110101");
  const guitest::Shown byDefault = CommandWithOneMessage(kCmdPrefDefaults);
  EXPECT_EQ(byDefault.text, "Default Preferences have been Successfully Set");
  EXPECT_EQ(byDefault.title, "Set Default Preferences");
  // Not the first default pattern: kCmdPrefOpenLittleEndian keeps the user's choice.
  EXPECT_EQ(States(), "111111000101");
  EXPECT_TRUE(MustSwapBytesOnRead());
  EXPECT_EQ(AsciiDelimiter, '\t');
  Click(kCmdPrefAsciiTabDelimiter);
  EXPECT_EQ(AsciiDelimiter, ' ');
}

TEST_F(PreferencesTest, SavePreferencesWritesTheTenLinesAndProposesTheLastFile) {
  const std::string target = dir_.File("mine.cfg");
  {
    ModalScript script;
    script.File(target).Message(AnswerOk);
    MainFrameOrNull()->OnMenuCommand(kCmdPrefSave);
    const FileDialogRequest& asked = script.Seen()[0].request;
    EXPECT_EQ(asked.title, "Please Specify a Filename to Save");
    EXPECT_EQ(asked.folder, ProgramFolderPath());
    EXPECT_EQ(asked.defaultName, ProgramFolderPath() + "/phax");
    EXPECT_EQ(asked.filter, "Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*");
    EXPECT_EQ(asked.filterIndex, 1);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Preferences Saved to File  \"" + target + "\"");
    EXPECT_EQ(script.Messages()[0].title, "Saving Preferences");
  }
  EXPECT_EQ(ReadText(target), kDefaultFile);
  // The next save proposes that file, and asks before replacing it.
  Click(kCmdPrefMaskOperationsInSelectedArea);
  {
    ModalScript script;
    script.File(target).Message(AnswerNo);
    MainFrameOrNull()->OnMenuCommand(kCmdPrefSave);
    EXPECT_EQ(script.Seen()[0].request.folder, dir_.Path());
    EXPECT_EQ(script.Seen()[0].request.defaultName, dir_.File("mine"));
  }
  EXPECT_EQ(ReadText(target), kDefaultFile);
}

TEST_F(PreferencesTest, ADamagedPreferencesFileChangesOnlyTheItemsItNames) {
  const std::string file = dir_.File("damaged.cfg");
  WriteText(file, std::string("\x7f" "ELF\0\0garbage", 13) + "\n" +
                      "&Zoom Window:  Automatically Update    Not Checked\r\n" +
                      "Mask:  Enable Operations in Selected Area  Checked\n" +
                      "&Mask:  Enable Operations in Selected Area  Checked\n" +
                      "&Image:  Create New Window  maybe\n");
  ModalScript script;
  script.File(file).Message(AnswerOk);
  MainFrameOrNull()->OnMenuCommand(kCmdPrefLoad);
  EXPECT_EQ(States(), "111101101100");
  const FileDialogRequest& asked = script.Seen()[0].request;
  EXPECT_EQ(asked.title, "Please Specify a File to Open");
  EXPECT_EQ(asked.defaultName, ProgramFolderPath() + "/phax");
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Preferences Loaded from File  \"" + file + "\"");
  EXPECT_EQ(script.Messages()[0].title, "Loading Preferences");
  EXPECT_NE(guitest::ProtocolContents().find(
                "\nInvalid Entry \"&Image:  Create New Window\" Encountered"),
            std::string::npos);
  // The loaded file is the next proposal of Load.
  ModalScript again;
  again.CancelFile();
  MainFrameOrNull()->OnMenuCommand(kCmdPrefLoad);
  EXPECT_EQ(again.Seen()[0].request.folder, dir_.Path());
  EXPECT_EQ(again.Seen()[0].request.defaultName, dir_.File("damaged"));
}

TEST_F(PreferencesTest, StartUpReadsThePreferencesFileBesideTheProgram) {
  guitest::EndProgram();
  WriteText(ProgramFolderPath() + "/phax.cfg",
            "&Image:  Create New Window  Not Checked\n"
            "Sa&ve File with Little Endian Byte Order  Not Checked\n");
  ASSERT_TRUE(wxGetApp().OnInit());
  EXPECT_EQ(States(), "011111001000");
  EXPECT_TRUE(MustSwapBytesOnSave());
  EXPECT_NE(guitest::ProtocolContents().find("\nSuccess: Reading Preferences from File \"" +
                                             ProgramFolderPath() + "/phax.cfg\""),
            std::string::npos);
}

// Answers the substitution dialog: types the text and presses the button.
std::function<void(guitest::DialogDriver&)> Substitution(std::string text,
                                                         int button = DialogOk) {
  return [text, button](guitest::DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Substitution String for Invalids");
    guitest::Type(d, "Substitution String", text);
    d.Press(button);
  };
}

// Checks or unchecks item kCmdPrefAsciiInvalidSubstitute with the dialog (if any) answered.
void ClickSubstitution(std::function<void(guitest::DialogDriver&)> answer) {
  ModalScript script;
  if (answer) script.Dialog(std::move(answer));
  Click(kCmdPrefAsciiInvalidSubstitute);
}

TEST_F(PreferencesTest, SubstitutionTextFollowsItsCheckMark) {
  SubstitutionString = SubstitutionStringRecord();
  {
    // Blanks alone are refused over the main frame; the dialog stays open.
    ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(guitest::Text(d, "Substitution String"), "");
      guitest::Type(d, "Substitution String", "   ");
      d.Press(DialogOk);
      ASSERT_TRUE(d.Dialog().IsModal());
      guitest::Type(d, "Substitution String", "n/a");
      d.Press(DialogOk);
    });
    script.Message(AnswerOk);
    Click(kCmdPrefAsciiInvalidSubstitute);
    const std::vector<guitest::Shown> messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "String must not exit only of Spaces.");
    EXPECT_EQ(messages[0].title, "Error in Preferences - Substitution of Invalids");
    EXPECT_EQ(messages[0].type, MessageError);
    EXPECT_EQ(messages[0].parent, MainFrameOrNull());
  }
  EXPECT_TRUE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  EXPECT_EQ(InvalidSubstitutionText, "n/a");
  // Unchecking drops the text without a question.
  ClickSubstitution(nullptr);
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  EXPECT_EQ(InvalidSubstitutionText, "");

  // The patterns take only the check mark: the text stays in use.
  ClickSubstitution(Substitution("-999"));
  CommandWithOneMessage(kCmdPrefFastWorking);
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  EXPECT_EQ(InvalidSubstitutionText, "-999");
  CommandWithOneMessage(kCmdPrefDefaults);
  EXPECT_EQ(InvalidSubstitutionText, "-999");
  // Cancel, the close button and OK on an empty text take the check back
  // and leave the text as it is.
  ClickSubstitution(Substitution("cancelled", DialogCancel));
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  ClickSubstitution([](guitest::DialogDriver& d) {
    EXPECT_EQ(guitest::Text(d, "Substitution String"), "-999");  // the last accepted
    d.CloseBox();
  });
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  ClickSubstitution(Substitution(""));
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  EXPECT_EQ(InvalidSubstitutionText, "-999");
  {
    // A blank or a tab anywhere would split the exported value into more
    // columns: refused, the dialog stays open; Cancel then takes the check
    // back and leaves the text.
    ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      for (const char* typed : {" x", "N\tA"}) {
        guitest::Type(d, "Substitution String", typed);
        d.Press(DialogOk);
        ASSERT_TRUE(d.Dialog().IsModal()) << typed;
      }
      d.Press(DialogCancel);
    });
    script.Message(AnswerOk).Message(AnswerOk);
    Click(kCmdPrefAsciiInvalidSubstitute);
    const std::vector<guitest::Shown> messages = script.Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const guitest::Shown& m : messages) {
      EXPECT_EQ(m.text, "String must not contain Spaces or Tabs.");
      EXPECT_EQ(m.title, "Error in Preferences - Substitution of Invalids");
      EXPECT_EQ(m.type, MessageError);
    }
  }
  EXPECT_FALSE(IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute));
  EXPECT_EQ(InvalidSubstitutionText, "-999");
}

// The substitution text in the files that raw ASCII export writes.
class SubstitutionExportTest : public guitest::DataCommandTest {
 protected:
  // Save As under the name, the number format typed.
  static void SaveAs(DataBitmapWindow* window, const std::string& path) {
    ModalScript script;
    script.File(path);
    if (wxFileExists(path)) script.Message(AnswerYes);
    script.Dialog([](guitest::DialogDriver& d) {
      d.SetText(0, "%.6g");
      d.Press(DialogOk);
    });
    ASSERT_EQ(window->SaveAs(), 1);
  }
};

TEST_F(SubstitutionExportTest, InvalidValuesAreWrittenAsTheTextAndReadBackAsInvalid) {
  SubstitutionString = SubstitutionStringRecord();
  DoubleField data(3, 2, false);
  const double values[6] = {1.5, InvalidValue, -2.0, 0.25, 1e-3, InvalidValuePositive};
  for (int i = 0; i < 6; ++i) data[i / 3][i % 3] = values[i];
  DataBitmapWindow* window = OpenData("r.bin", data);
  ASSERT_NE(window, nullptr);
  ClickSubstitution(Substitution("NaN"));
  ASSERT_EQ(InvalidSubstitutionText, "NaN");

  const std::string raw = File("r.asc");
  SaveAs(window, raw);
  // Every row: (blank, value) pairs, then a line feed.
  EXPECT_EQ(ReadText(raw), " 1.5 NaN -2\n 0.25 0.001 NaN\n");
  // An independent reader takes the text for the invalid values.
  EXPECT_EQ(testfiles::RunPython("import numpy\n"
                                 "a = numpy.loadtxt('" + raw + "')\n"
                                 "print(a.shape, numpy.isnan(a).nonzero(), a[0, 0], a[1, 1])\n"),
            "(2, 3) (array([0, 1]), array([1, 2])) 1.5 0.001\n");

  // A pattern unchecks the item, and the export still substitutes.
  CommandWithOneMessage(kCmdPrefFastWorking);
  const std::string again = File("again.asc");
  SaveAs(window, again);
  EXPECT_EQ(ReadText(again), " 1.5 NaN -2\n 0.25 0.001 NaN\n");
  // Another text, then none: the values are written in the number format.
  ClickSubstitution(Substitution("--"));
  SaveAs(window, again);
  EXPECT_EQ(ReadText(again), " 1.5 -- -2\n 0.25 0.001 --\n");
  ClickSubstitution(nullptr);
  SaveAs(window, again);
  EXPECT_EQ(ReadText(again).find("--"), std::string::npos);
}

// --- Recent files ------------------------------------------------------------------

class RecentFilesTest : public PreferencesTest {
 protected:
  std::string Make(const std::string& name) {
    const std::string path = dir_.File(name);
    WriteText(path, "x");
    return path;
  }
  // The labels of the recent-file items below Exit, in menu order.
  static std::vector<std::string> MenuLabels() {
    std::vector<std::string> labels;
    const wxMenuItemList& items = Bar().FileMenu()->GetMenuItems();
    bool below = false;
    for (const wxMenuItem* item : items) {
      if (below && !item->IsSeparator()) {
        EXPECT_EQ(item->GetId(), kCmdRecentFile1 + static_cast<int>(labels.size()));
        labels.emplace_back(item->GetItemLabel().utf8_str());
      }
      if (item->GetId() == kCmdFileExit) below = true;
    }
    return labels;
  }
};

TEST_F(RecentFilesTest, TheMenuListsTheFourNewestPaths) {
  const std::string a = Make("a.pha"), b = Make("R&D data.pha"), c = Make("c.pha"),
                    d = Make("d.pha"), e = Make("e.pha");
  for (const std::string* p : {&a, &b, &c, &d}) AddRecentFile(Bar(), p->c_str());
  AddRecentFile(Bar(), b.c_str());  // listed already: stays where it is
  EXPECT_EQ(MenuLabels(), (std::vector<std::string>{d, c, dir_.File("R&&D data.pha"), a}));
  EXPECT_EQ(std::string(RecentFilePath(kCmdRecentFile3)), b);  // the path, not the label
  AddRecentFile(Bar(), e.c_str());
  EXPECT_EQ(MenuLabels(), (std::vector<std::string>{e, d, c, dir_.File("R&&D data.pha")}));
  EXPECT_EQ(RecentFilePath(1955), nullptr);
  // A deleted file leaves the menu the next time the list changes (after
  // the oldest entry has made room for the new one).
  std::remove(c.c_str());
  AddRecentFile(Bar(), a.c_str());
  EXPECT_EQ(MenuLabels(), (std::vector<std::string>{a, e, d}));
}

TEST_F(RecentFilesTest, ExitWritesThemOldestFirstAndTheNextStartReadsThemBack) {
  const std::string a = Make("a b.pha"), b = Make("b.pha"), c = Make("c.pha");
  for (const std::string* p : {&a, &b, &c}) AddRecentFile(Bar(), p->c_str());
  std::remove(b.c_str());
  guitest::EndProgram();
  const std::string ini = ProgramFolderPath() + "/phax.ini";
  EXPECT_EQ(ReadText(ini), a + "\n" + c + "\n");

  ASSERT_TRUE(wxGetApp().OnInit());
  EXPECT_EQ(MenuLabels(), (std::vector<std::string>{c, a}));
  EXPECT_NE(guitest::ProtocolContents().find("\nSearching for Ini-File \"" + ini + "\" - found"),
            std::string::npos);
}

}  // namespace
