// Set Working Folder: the folder chosen becomes the working folder, the
// protocol and a message say so, and every document shows its name
// relative to the new folder; Cancel changes nothing, and a folder that is
// gone by the time it is set is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/OwnedFrame.h"
#include "commands/CommandIds.h"
#include "rules/ServiceRules.h"
#include "data/DoubleField.h"
#include "data/Services.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// The titles of the document frames in creation order.
std::vector<std::string> DocumentTitles() {
  std::vector<std::string> titles;
  for (wxWindow* child : MainFrameOrNull()->GetChildren())
    if (auto* frame = dynamic_cast<OwnedFrame*>(child);
        frame && frame->IsDocumentFrame() && !frame->IsBeingDeleted())
      titles.emplace_back(frame->GetTitle().utf8_str());
  return titles;
}

// Answers the folder dialog: checks its title and start folder, types the
// folder and presses OK; then runs the rest (the folder may vanish there).
std::function<void(DialogDriver&)> ChooseFolder(std::string start, std::string folder,
                                                std::function<void()> afterOk = nullptr) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Set Working Folder");
    EXPECT_EQ(guitest::Text(d, "Folder:"), start);
    guitest::Type(d, "Folder:", folder);
    d.Press(DialogOk);
    EXPECT_FALSE(d.Dialog().IsModal());
    if (afterOk) afterOk();
  };
}

class WorkingFolderTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    guitest::DataCommandTest::SetUp();
    // The documents are made in the test's folder.
    WorkingFolder = dir_.Path();
    ASSERT_EQ(::mkdir(File("sub").c_str(), 0755), 0);
  }
};

TEST_F(WorkingFolderTest, EveryDocumentIsTitledRelativeToTheNewFolder) {
  DoubleField phase(4, 3, true);
  phase.SetKind(Kind2DPhase);
  ASSERT_TRUE(testfiles::WriteFile(File("sub/a.pha"), [&](FILE* f) { return phase.WriteBinary(f); }));
  ASSERT_NE(OpenFile(File("sub/a.pha")), nullptr);
  MainFrameOrNull()->OnMenuCommand(kCmdNewFilePool);   // New File Pool, named in the working folder
  MainFrameOrNull()->OnMenuCommand(kCmdNewSlideShow);  // New Slide Show, without a name
  const std::vector<std::string> before = DocumentTitles();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], "Phase:  sub/a.pha");
  const std::string pool = before[1].substr(std::string("File Pool:  ").size());
  ASSERT_EQ(before[1], "File Pool:  " + pool);
  ASSERT_EQ(pool.rfind("Noname", 0), 0u) << pool;
  EXPECT_EQ(before[2].rfind("Slide Show  ", 0), 0u) << before[2];

  const std::string sub = File("sub");
  {
    ModalScript script;
    script.Dialog(ChooseFolder(dir_.Path(), sub + "/")).Message(AnswerOk);
    MainFrameOrNull()->OnMenuCommand(kCmdPrefSetWorkingFolder);
    const std::vector<guitest::Shown> messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Working Folder set to \"" + sub + "\"");
    EXPECT_EQ(messages[0].title, "Set Working Folder");
    EXPECT_EQ(messages[0].type, MessageWarning);
    EXPECT_EQ(messages[0].parent, MainFrameOrNull());
  }
  EXPECT_EQ(WorkingFolder, sub);
  EXPECT_NE(guitest::ProtocolContents().find("\n\nWorking Folder set to \"" + sub + "\"\n"),
            std::string::npos);
  // The slide show has no name to show: it keeps its caption and number.
  EXPECT_EQ(DocumentTitles(),
            (std::vector<std::string>{"Phase:  a.pha", "File Pool:  ../" + pool, before[2]}));

  // Cancel: nothing changes, nothing is said.
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    MainFrameOrNull()->OnMenuCommand(kCmdPrefSetWorkingFolder);
    EXPECT_TRUE(script.Messages().empty());
  }
  EXPECT_EQ(WorkingFolder, sub);
  EXPECT_EQ(DocumentTitles()[0], "Phase:  a.pha");
}

TEST_F(WorkingFolderTest, AFolderGoneSinceTheDialogGivesWayToItsParentOrIsRefused) {
  struct Case {
    const char* removed;  // after OK, in this order
    const char* setTo;    // null: refused
    const char* refusedAs;
  };
  const Case cases[] = {
      {"p/q", "p", nullptr},
      {"p/q p", nullptr, "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    ASSERT_EQ(::mkdir(File("p").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(File("p/q").c_str(), 0755), 0);
    WorkingFolder = dir_.Path();
    const std::string protocolBefore = guitest::ProtocolContents();
    ModalScript script;
    script.Dialog(ChooseFolder(dir_.Path(), File("p/q"), [&] {
      std::string names = c.removed;
      for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        EXPECT_EQ(::rmdir(File(names.substr(start, end - start).c_str()).c_str()), 0);
        start = end + 1;
      }
    }));
    script.Message(AnswerOk);
    MainFrameOrNull()->OnMenuCommand(kCmdPrefSetWorkingFolder);
    const std::vector<guitest::Shown> messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Set Working Folder");
    if (c.setTo) {
      EXPECT_EQ(messages[0].text, "Working Folder set to \"" + File(c.setTo) + "\"");
      EXPECT_EQ(WorkingFolder, File(c.setTo));
      ASSERT_EQ(::rmdir(File("p").c_str()), 0);
    } else {
      EXPECT_EQ(messages[0].text, "Cannot Set Working Folder to \"" + File(c.refusedAs) + "\"");
      EXPECT_EQ(messages[0].type, MessageError);
      EXPECT_EQ(WorkingFolder, dir_.Path());
      EXPECT_EQ(guitest::ProtocolContents(), protocolBefore);
    }
  }
}

}  // namespace
