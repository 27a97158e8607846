// The file dialog of the program and the open and save checks with the
// program's own message boxes, answered by a script under the virtual
// display.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "wxkit/Blocking.h"
#include "wxkit/FileSelectors.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "data/Services.h"
#include "support/TestFiles.h"

namespace {

using guitest::ModalScript;
using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

constexpr const char* kPhaseFilter =
    "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|All Files (*.*)|*.*";

class FileSelectorsTest : public guitest::StartedProgram {
 protected:
  TempDir dir_;
};

// What the library's file dialog was given. (GTK fills the chosen path in
// only while the dialog is really shown, so the dialog is cancelled.)
struct FileDialogSeen {
  wxString message, directory, filename, wildcard;
  int filterIndex = -1;
  long style = 0;
  bool ownerBlocked = false;
};

class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
 public:
  // shownIndex: the pair the user turns to (0-based, -1 none).
  ExpectFileDialog(FileDialogSeen* seen, int shownIndex) : seen_(seen), shownIndex_(shownIndex) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    seen_->message = dialog->GetMessage();
    seen_->directory = dialog->GetDirectory();
    if (!dialog->HasFlag(wxFD_MULTIPLE)) seen_->filename = dialog->GetFilename();
    seen_->wildcard = dialog->GetWildcard();
    seen_->filterIndex = dialog->GetFilterIndex();
    seen_->style = dialog->GetWindowStyle();
    seen_->ownerBlocked = IsBlocked(dialog->GetParent());
    if (shownIndex_ >= 0) dialog->SetFilterIndex(shownIndex_);
    return wxID_CANCEL;
  }

 private:
  FileDialogSeen* seen_;
  int shownIndex_;
};

TEST_F(FileSelectorsTest, TheLibrarysDialogGetsTheRequestInItsOwnTerms) {
  FileDialogSeen seen;
  int index = 2;
  NewString name = NewString::Copy("unchanged");
  wxTEST_DIALOG(name = OpenSaveFileSelector(nullptr, "Please Specify a Filename to Save", &index,
                                            dir_.Path().c_str(), kPhaseFilter, FileSelectorSave,
                                            "/old/run.dat"),
                ExpectFileDialog(&seen, 2));
  EXPECT_EQ(seen.message, "Please Specify a Filename to Save");
  EXPECT_EQ(seen.directory, wxString::FromUTF8(dir_.Path().c_str()));
  EXPECT_EQ(seen.filename, "run.dat");  // the proposal without its folder
  // "*.*" means every file under GTK too.
  EXPECT_EQ(seen.wildcard,
            "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|All Files (*.*)|*");
  EXPECT_EQ(seen.filterIndex, 1);  // the second pair, counted from 0 by the library
  EXPECT_TRUE(seen.style & wxFD_SAVE);
  EXPECT_FALSE(seen.style & wxFD_OVERWRITE_PROMPT);  // the program asks itself
  EXPECT_TRUE(seen.ownerBlocked);                   // the main frame, for want of a parent
  EXPECT_FALSE(IsBlocked(MainFrameOrNull()));
  // Cancelled: no name, and the index stays although another pair was shown.
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(index, 2);
  // Multiple selection in the library's terms.
  FileDialogSeen multiple;
  std::vector<std::string> paths{"x"};
  wxTEST_DIALOG(paths = MultiFileSelector(ProtocolWindow, "Add Files", &index, "/", kPhaseFilter,
                                          0x201, nullptr, nullptr),
                ExpectFileDialog(&multiple, 2));
  EXPECT_TRUE(paths.empty());
  EXPECT_EQ(multiple.style & (wxFD_OPEN | wxFD_MULTIPLE), wxFD_OPEN | wxFD_MULTIPLE);
  EXPECT_EQ(multiple.filterIndex, 1);
  EXPECT_TRUE(multiple.ownerBlocked);  // its own parent
  // The multiple selector reports the pair shown last even on cancel: the
  // library's third pair is the program's third.
  EXPECT_EQ(index, 3);
}

// GTK's own save dialog, shown: the proposal carries the extension of the
// pair shown, and turning to another type gives the name that type's
// extension, which is the name saved under.
TEST_F(FileSelectorsTest, TheShownSaveDialogsNameFollowsTheTypeChosen) {
  ModalScript script;
  SetFileDialogRunner(nullptr);
  std::string proposed, turned;
  script.Window([&](wxDialog& dialog) {
    ASSERT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
    auto& files = dynamic_cast<wxFileDialog&>(dialog);
    proposed = files.GetFilename().utf8_str();
    files.SetFilterIndex(0);  // the user turns to the binary phase
    guitest::PumpUntil([&] { return files.GetFilename() != wxString::FromUTF8(proposed); });
    turned = files.GetFilename().utf8_str();
    dialog.EndModal(wxID_OK);
  });
  int index = 2;
  const NewString name = OpenSaveFileSelector(nullptr, "Save As", &index, dir_.Path().c_str(),
                                              kPhaseFilter, FileSelectorSave, "/old/run.pha");
  EXPECT_EQ(proposed, "run.dat");
  EXPECT_EQ(turned, "run.pha");
  EXPECT_STREQ(name.Get(), dir_.File("run.pha").c_str());
  EXPECT_EQ(index, 1);
}

// The names a user types in the shown dialog, then turns the type twice: a
// "." that begins no extension the filter or the writer knows belongs to
// the name, which keeps all of it; the extension of a pair, or one the
// writer takes besides, gives way to the type turned to.
TEST_F(FileSelectorsTest, TurningTheTypeKeepsEveryDotOfTheNameThatIsNoExtension) {
  const std::vector<std::string> binaryWriter = {".bin"};
  const std::vector<std::string> none;
  const struct {
    const char* typed;
    const std::vector<std::string>& writers;
    const char* toBinary;  // turned to the first pair
    const char* toAscii;   // then to the second
  } cases[] = {
      {"a.b.c", binaryWriter, "a.b.c.pha", "a.b.c.dat"},
      {"run.2024.01", binaryWriter, "run.2024.01.pha", "run.2024.01.dat"},
      {"x.tar.gz", binaryWriter, "x.tar.gz.pha", "x.tar.gz.dat"},
      {"sample.v2", binaryWriter, "sample.v2.pha", "sample.v2.dat"},
      {".hidden", binaryWriter, ".hidden.pha", ".hidden.dat"},
      {"ps0.bin", binaryWriter, "ps0.pha", "ps0.dat"},    // the writer's: it gives way
      {"ps0.bin", none, "ps0.bin.pha", "ps0.bin.dat"},    // nobody's: part of the name
      {"ps0.DAT", none, "ps0.pha", "ps0.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.writers.empty() ? "" : " (writer takes .bin)"));
    ModalScript script;
    SetFileDialogRunner(nullptr);
    std::string toBinary, toAscii;
    script.Window([&](wxDialog& dialog) {
      ASSERT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
      auto& files = dynamic_cast<wxFileDialog&>(dialog);
      const wxString typed = wxString::FromUTF8(c.typed);
      files.SetFilename(typed);
      ASSERT_TRUE(guitest::PumpUntil([&] { return files.GetFilename() == typed; }));
      files.SetFilterIndex(0);
      guitest::PumpUntil([&] { return files.GetFilename() != typed; });
      toBinary = files.GetFilename().utf8_str();
      files.SetFilterIndex(1);
      guitest::PumpUntil([&] { return files.GetFilename() != wxString::FromUTF8(toBinary); });
      toAscii = files.GetFilename().utf8_str();
      dialog.EndModal(wxID_OK);
    });
    int index = 2;
    const NewString name =
        OpenSaveFileSelector(nullptr, "Save As", &index, dir_.Path().c_str(), kPhaseFilter,
                             FileSelectorSave, "/old/run.pha", c.writers);
    EXPECT_EQ(toBinary, c.toBinary);
    EXPECT_EQ(toAscii, c.toAscii);
    // The name shown is the name saved under.
    EXPECT_STREQ(name.Get(), dir_.File(c.toAscii).c_str());
    EXPECT_EQ(index, 2);
  }
}

TEST_F(FileSelectorsTest, StylesOfTheSelectorFlags) {
  EXPECT_EQ(FileDialogStyle(FileSelectorOpen), wxFD_OPEN);
  EXPECT_EQ(FileDialogStyle(FileSelectorOpen | FileSelectorMultiple), wxFD_OPEN | wxFD_MULTIPLE);
  EXPECT_EQ(FileDialogStyle(FileSelectorSave | FileSelectorAskReplace),
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(FileDialogStyle(FileSelectorSave | FileSelectorHideReadOnly), wxFD_SAVE);
  EXPECT_EQ(FileDialogWildcard("A (*.a)|*.a;*.*|All|*.*"), "A (*.a)|*.a;*|All|*");
}

TEST_F(FileSelectorsTest, OpenCheckTextsInTheProgramsBoxes) {
  const std::string file = dir_.File("data.pha");
  WriteText(file, "ph 1 1\n");
  const struct {
    std::string name;
    const char* text;
  } cases[] = {
      {"data.pha", "Wrong Filename: Please Specify an Absolute Path."},
      {dir_.Path(), "Directory Specified: Cannot Open a Directory."},
      {dir_.File("missing.pha"), "Cannot Open the Specified File: File Does not Exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.Message(AnswerOk);
    NewString name = NewString::Copy(c.name.c_str());
    EXPECT_EQ(OpenFileCheck(ProtocolWindow, &name, nullptr, kPhaseFilter, "rb", nullptr), nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    const guitest::Shown box = script.Messages()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.title, c.name);
    EXPECT_EQ(box.type, MessageError);
    EXPECT_EQ(box.parent, ProtocolWindow);
    EXPECT_TRUE(box.parentBlocked);
  }
  {
    // An open that fails: the existing file refuses an exclusive creation.
    ModalScript script;
    script.Message(AnswerOk);
    NewString name = NewString::Copy(file.c_str());
    EXPECT_EQ(OpenFileCheck(nullptr, &name, nullptr, kPhaseFilter, "wx", nullptr), nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Cannot Open the Specified File: Open Error.");
    EXPECT_EQ(script.Messages()[0].parent, MainFrameOrNull());
  }
  {
    // No name: the selector asks; Cancel leaves an empty name and no box.
    ModalScript script;
    script.CancelFile();
    int index = 2;
    NewString name;
    EXPECT_EQ(OpenFileCheck(nullptr, &name, &index, kPhaseFilter, "rb", file.c_str()), nullptr);
    EXPECT_STREQ(name.Get(), "");
    ASSERT_EQ(script.Seen().size(), 1u);
    const FileDialogRequest& asked = script.Seen()[0].request;
    EXPECT_EQ(asked.title, "Please Specify a File to Open");
    EXPECT_EQ(asked.folder, dir_.Path());
    EXPECT_EQ(asked.defaultName, dir_.File("data"));
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.flags, FileSelectorOpen);
  }
  {
    ModalScript script;
    script.File(file);
    NewString name;
    FilePtr opened(OpenFileCheck(nullptr, &name, nullptr, kPhaseFilter, "rb", nullptr));
    EXPECT_NE(opened.Get(), nullptr);
    EXPECT_STREQ(name.Get(), file.c_str());
    EXPECT_TRUE(script.Messages().empty());
  }
}

TEST_F(FileSelectorsTest, SaveCheckAsksBeforeOverwritingAndKeepsTheOldFileOnNo) {
  const std::string target = dir_.File("phase.pha");
  WriteText(target, "old bytes");
  auto write = [](FILE* file, const char*) { return std::fputs("new bytes", file) >= 0; };
  for (int answer : {AnswerNo, AnswerYes}) {
    ModalScript script;
    script.File(target).Message(answer);
    NewString name = NewString::Copy(dir_.File("proposal.dat").c_str());
    const SaveResult result = SaveFileCheck(ProtocolWindow, &name, kPhaseFilter, write);
    ASSERT_EQ(script.Messages().size(), 1u);
    const guitest::Shown box = script.Messages()[0];
    EXPECT_EQ(box.text, "The Specified File Already Exits. Overwrite the Existing File?");
    EXPECT_EQ(box.title, target);
    EXPECT_EQ(box.type, MessageQuestionYesNo);
    EXPECT_EQ(box.parent, ProtocolWindow);
    // The selector started on the pair of the proposal's extension.
    EXPECT_EQ(script.Seen()[0].request.filterIndex, 2);
    if (answer == AnswerNo) {
      EXPECT_EQ(result, SaveResult::NotSaved);
      EXPECT_EQ(ReadText(target), "old bytes");
      EXPECT_STREQ(name.Get(), dir_.File("proposal.dat").c_str());
    } else {
      EXPECT_EQ(result, SaveResult::Saved);
      EXPECT_EQ(ReadText(target), "new bytes");
      EXPECT_STREQ(name.Get(), target.c_str());
    }
  }
  // A folder and a file that cannot be created: error boxes, nothing written.
  const struct {
    std::string chosen;
    const char* text;
  } refusals[] = {{dir_.Path(), "Directory Specified: Cannot Save to a Directory"},
                  {dir_.File("no/such/folder.pha"), "Cannot Write to Specified File: Open Error"}};
  for (const auto& c : refusals) {
    ModalScript script;
    script.File(c.chosen).Message(AnswerOk);
    NewString name;
    EXPECT_EQ(SaveFileCheck(nullptr, &name, kPhaseFilter, write), SaveResult::NotSaved);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, c.text);
    EXPECT_EQ(script.Messages()[0].type, MessageError);
  }
}

TEST_F(FileSelectorsTest, ProtocolSaveAsAsksBeforeReplacingAFile) {
  const std::string target = dir_.File("Protocol old");
  WriteText(target, "old protocol");
  ProtocolPrintf("\nA line to keep");
  const std::string text(ProtocolText->GetValue().utf8_str());
  {
    ModalScript script;
    script.File(target).Message(AnswerNo);
    MainFrameOrNull()->OnMenuCommand(kCmdProtocolSaveAs);
    EXPECT_EQ(ReadText(target), "old protocol");
    EXPECT_FALSE(ProtocolWindow->protocolSaved);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "The Specified File Already Exits. Overwrite the Existing File?");
    EXPECT_EQ(script.Seen()[0].request.title, "Saving Protocol File");
    EXPECT_EQ(script.Seen()[0].request.flags, FileSelectorSave);
  }
  {
    ModalScript script;
    script.File(target).Message(AnswerYes).Message(AnswerOk);
    MainFrameOrNull()->OnMenuCommand(kCmdProtocolSaveAs);
    EXPECT_EQ(ReadText(target), text);
    EXPECT_TRUE(ProtocolWindow->protocolSaved);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[1].text, "Protocol Saved as File  \"" + target + "\"");
  }
}

TEST_F(FileSelectorsTest, ProtocolSaveAsOnAFullDiskKeepsTheOldFile) {
  // Replacing a file in place would announce the save and leave the file
  // empty; the save through a temporary file fails and keeps it whole.
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  ProtocolPrintf("\nA protocol that does not fit");
  ModalScript script;
  script.File(disk.Target()).Message(AnswerYes).Message(AnswerOk);
  MainFrameOrNull()->OnMenuCommand(kCmdProtocolSaveAs);
  EXPECT_EQ(ReadText(disk.Target()), "old bytes");
  EXPECT_EQ(disk.Files(), 2);
  EXPECT_FALSE(ProtocolWindow->protocolSaved);
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_EQ(script.Messages()[1].text, "An Error Occurred while Saving the Protocol File");
}

}  // namespace
