// The main frame's command road and the exit road.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/App.h"
#include "wxkit/Blocking.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/ProgressWindow.h"
#include "app/ProtocolWindow.h"
#include "commands/CommandIds.h"
#include "data/Services.h"

namespace {

using guitest::PumpUntil;
using guitest::TestDocumentFrame;

class MainFrameTest : public guitest::StartedProgram {
 protected:
  static void SendCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    MainFrameOrNull()->GetEventHandler()->ProcessEvent(event);
  }
  static bool ProgramEnded() { return TheMainWindow == nullptr; }
};

TEST_F(MainFrameTest, CommandsGoToTheActiveChildFrameExceptTheMainFramesOwn) {
  auto* document = new TestDocumentFrame(true);
  document->Show();
  document->ActivateAsChild();
  ASSERT_EQ(ActiveChildFrame(), document);
  SendCommand(kCmdEditCopy);
  SendCommand(kCmdFileSave);
  // The main frame's own ids never reach the child. (Open asks for a file,
  // phase shifting for its frames: both cancelled.)
  {
    guitest::ModalScript script;
    script.CancelFile();
    SendCommand(kCmdFileOpen);
    script.Dialog([](guitest::DialogDriver& d) { d.Press(DialogCancel); });
    SendCommand(kCmdPhaseShiftThreeFrame90);
  }
  // (A closed dialog gives the activation back to a top window of its
  // choice.)
  document->ActivateAsChild();
  SendCommand(kCmdEditDrawRectangle);
  EXPECT_EQ(document->commands, (std::vector<int>{kCmdEditCopy, kCmdFileSave}));

  // Working in the main frame keeps the child active; another owned frame
  // takes over.
  wxActivateEvent off(wxEVT_ACTIVATE, false);
  document->GetEventHandler()->ProcessEvent(off);
  wxActivateEvent on(wxEVT_ACTIVATE, true);
  MainFrameOrNull()->GetEventHandler()->ProcessEvent(on);
  EXPECT_EQ(ActiveChildFrame(), document);
  ProtocolWindow->GetEventHandler()->ProcessEvent(on);
  EXPECT_EQ(ActiveChildFrame(), ProtocolWindow);
  SendCommand(kCmdEditCopy);
  EXPECT_EQ(document->commands.size(), 2u);
}

TEST_F(MainFrameTest, CommandsWithoutActiveChildAreDroppedAndRegisteredOnesRun) {
  ASSERT_EQ(ActiveChildFrame(), nullptr);
  SendCommand(kCmdEditCopy);  // nobody takes it, nothing happens
  std::vector<int> seen;
  RegisterMainCommand(kCmdFileOpen, [&](ShellFrame*, int id) { seen.push_back(id); });
  SendCommand(kCmdFileOpen);
  RegisterMainCommand(kCmdFileOpen, nullptr);
  EXPECT_EQ(seen, (std::vector<int>{kCmdFileOpen}));
}

TEST_F(MainFrameTest, DrawModesBehaveAsOneRadioGroup) {
  EXPECT_EQ(DrawModeRectangle, 1);
  SendCommand(kCmdEditDrawPolygon);
  SendCommand(kCmdEditDrawPolygon);
  EXPECT_EQ(DrawModePolygon, 1);
  EXPECT_EQ(DrawModeLine + DrawModeRectangle + DrawModeCrosshairs + DrawModeMultiplePoints, 0);
  SendCommand(kCmdEditDrawRectangle);
  EXPECT_EQ(DrawModeRectangle, 1);
  EXPECT_EQ(DrawModePolygon, 0);
}

TEST_F(MainFrameTest, BlockedMainFrameSwallowsCommandsAndRefusesToClose) {
  auto* document = new TestDocumentFrame(true);
  document->ActivateAsChild();
  {
    WindowBlock block(MainFrameOrNull());
    SendCommand(kCmdEditCopy);
    MainFrameOrNull()->Close();
    guitest::Settle();
    EXPECT_FALSE(ProgramEnded());
  }
  EXPECT_TRUE(document->commands.empty());
  EXPECT_NE(guitest::ProtocolContents().find("\nCannot Close Inactive Window"),
            std::string::npos);
  document->ActivateAsChild();  // the window system may have activated another frame
  SendCommand(kCmdEditCopy);
  EXPECT_EQ(document->commands, (std::vector<int>{kCmdEditCopy}));
}

TEST_F(MainFrameTest, ExitClosesDocumentsThenProtocolThenMainFrame) {
  auto* first = new TestDocumentFrame(true);
  auto* second = new TestDocumentFrame(true);
  wxWeakRef<TestDocumentFrame> a(first), b(second);
  // The protocol is unsaved: the question is answered No.
  auto exit = [] { SendCommand(kCmdFileExit); };
  wxTEST_DIALOG(exit(), wxExpectModal<wxMessageDialog>(wxID_NO));
  EXPECT_EQ(first->closeRequests, 1);
  EXPECT_EQ(second->closeRequests, 1);
  EXPECT_TRUE(PumpUntil(ProgramEnded));
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(ProtocolWindow, nullptr);
  EXPECT_EQ(ProtocolText, nullptr);
  // Output after the protocol is gone is dropped, its length still returned.
  EXPECT_EQ(ProtocolPrintf("\n%s", "abc"), 4);
}

TEST_F(MainFrameTest, CloseRequestRunsExitThroughTheOneShotTimer) {
  ProtocolWindow->protocolSaved = true;
  MainFrameOrNull()->Close();
  // Refused at once; the timer runs the exit after the current event.
  EXPECT_FALSE(ProgramEnded());
  EXPECT_FALSE(MainFrameOrNull()->IsBeingDeleted());
  EXPECT_TRUE(PumpUntil(ProgramEnded));
}

TEST_F(MainFrameTest, ADocumentThatRefusesStopsTheExit) {
  auto* first = new TestDocumentFrame(true);
  auto* refusing = new TestDocumentFrame(false);
  auto* third = new TestDocumentFrame(true);
  wxWeakRef<TestDocumentFrame> a(first);
  SendCommand(kCmdFileExit);
  EXPECT_EQ(first->closeRequests, 1);
  EXPECT_EQ(refusing->closeRequests, 1);
  EXPECT_EQ(third->closeRequests, 0);
  EXPECT_EQ(ExitInProgress, 0);
  // The accepted close is deleted on a later idle pass; a loaded machine
  // may need more than one.
  EXPECT_TRUE(guitest::PumpUntil([&] { return !a; }));
  EXPECT_FALSE(ProgramEnded());
  EXPECT_NE(ProtocolWindow, nullptr);
}

TEST_F(MainFrameTest, CancelOnTheProtocolQuestionStopsTheExit) {
  ProtocolPrintf("\nunsaved");
  auto exit = [] { SendCommand(kCmdFileExit); };
  wxTEST_DIALOG(exit(), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
  EXPECT_EQ(ExitInProgress, 0);
  guitest::Settle();
  EXPECT_FALSE(ProgramEnded());
  EXPECT_FALSE(ProtocolWindow->protocolSaved);
}

TEST_F(MainFrameTest, TheProtocolWindowCannotBeClosedByTheUser) {
  auto close = [] { ProtocolWindow->Close(); };
  wxTEST_DIALOG(close(), wxExpectModal<wxMessageDialog>(wxID_OK));
  guitest::Settle();
  EXPECT_NE(ProtocolWindow, nullptr);
}

TEST_F(MainFrameTest, UserEditModeOverwritesAtTheCaretButNeverPastTheEnd) {
  CheckMenuItem(kCmdProtocolUserEditModeDisabled, false);
  ProtocolCommand(kCmdProtocolUserEditModeDisabled);
  ProtocolCommand(kCmdProtocolClearAll);
  ProtocolPrintf("abcdef");
  ProtocolText->SetInsertionPoint(3);
  ProtocolPrintf("XYZ");
  EXPECT_EQ(guitest::ProtocolContents(), "abcXYZ");
  ProtocolText->SetInsertionPoint(4);
  ProtocolPrintf("0123456789");
  EXPECT_EQ(guitest::ProtocolContents(), "abcX0123456789");
  EXPECT_EQ(ProtocolText->GetInsertionPoint(), ProtocolText->GetLastPosition());
}

TEST_F(MainFrameTest, ProtocolOutputHasNoSizeLimit) {
  const std::string big(100000, 'x');
  EXPECT_EQ(ProtocolPrintf("\n%s", big.c_str()), 100001);
  EXPECT_NE(guitest::ProtocolContents().find("\n" + big), std::string::npos);
}

}  // namespace
