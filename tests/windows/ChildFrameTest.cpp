// Document frames in the running program: activation and the status line,
// limited client sizes, and the exit's walk over documents and dependants.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/weakref.h>

#include <string>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "windows/ChildFrame.h"
#include "documents/ChildWindow.h"

namespace {

using guitest::Settle;
using guitest::PumpUntil;

std::string StatusField(int i) {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(i).utf8_str());
}

class ChildFrameTest : public guitest::StartedProgram {
 protected:
  static ChildFrame* OpenDocument(ChildWindow* parent = nullptr, bool saved = true) {
    auto* document = new ChildWindow(parent);
    auto* frame = new ChildFrame(document, 200, 100);
    document->SetSaved(saved);
    document->Show(true);
    Settle();
    return frame;
  }
};

TEST_F(ChildFrameTest, AnotherDocumentTakingOverClearsTheStatusLineAndTheMenus) {
  ChildFrame* first = OpenDocument();
  EXPECT_EQ(ActiveChildFrame(), first);
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdFileClose));
  first->Owner()->SetStatusText("[1:2] [3:4]", 1);
  first->Owner()->SetStatusText("(5:6)", 3);
  EXPECT_EQ(StatusField(1), "[1:2] [3:4]");

  ChildFrame* second = OpenDocument();
  EXPECT_EQ(ActiveChildFrame(), second);
  EXPECT_EQ(StatusField(1), "");
  EXPECT_EQ(StatusField(3), "");

  // A frame disabled for a calculation takes no commands and refuses to
  // close.
  second->SetEnabled(false);
  EXPECT_EQ(ActiveChildFrame(), nullptr);
  EXPECT_FALSE(second->IsEnabled());
  bool closed = true;
  wxTEST_DIALOG(closed = second->Close(), wxExpectModal<wxMessageDialog>(wxID_OK));
  EXPECT_FALSE(closed);
  second->SetEnabled(true);
  EXPECT_EQ(ActiveChildFrame(), second);
}

TEST_F(ChildFrameTest, LimitedClientSizeReplacesTooLargeSides) {
  ChildFrame* frame = OpenDocument();
  frame->SetMaximumClientSize(300, 200);
  frame->SetLimitedClientSize(500, 150);
  EXPECT_EQ(frame->GetClientSize(), wxSize(240, 150));
  frame->SetLimitedClientSize(120, 201);
  EXPECT_EQ(frame->GetClientSize(), wxSize(120, 160));
}

TEST_F(ChildFrameTest, ExitClosesEveryDocumentAndAsksForTheUnsavedOne) {
  ChildFrame* parent = OpenDocument();
  wxWeakRef<wxFrame> dependant(OpenDocument(parent->Owner()));
  wxWeakRef<wxFrame> unsaved(OpenDocument(nullptr, false));
  // The exit walks the frames in creation order; the parent leaves its
  // dependant to the walk, the unsaved document asks.
  wxTEST_DIALOG(MainFrameOrNull()->OnMenuCommand(kCmdFileExit),
                wxExpectModal<wxMessageDialog>(wxID_NO),
                wxExpectModal<wxMessageDialog>(wxID_NO));  // the protocol's own question
  EXPECT_TRUE(PumpUntil([] { return TheMainWindow == nullptr; }));
  EXPECT_FALSE(dependant);
  EXPECT_FALSE(unsaved);
}

TEST_F(ChildFrameTest, CancelInTheQuestionStopsTheExit) {
  wxWeakRef<wxFrame> unsaved(OpenDocument(nullptr, false));
  wxTEST_DIALOG(MainFrameOrNull()->OnMenuCommand(kCmdFileExit),
                wxExpectModal<wxMessageDialog>(wxID_CANCEL));
  Settle();
  EXPECT_TRUE(unsaved);
  EXPECT_EQ(ExitInProgress, 0);
  EXPECT_NE(TheMainWindow, nullptr);
}

}  // namespace
