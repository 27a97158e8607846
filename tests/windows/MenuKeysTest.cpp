// The keys of the main frame's menus typed in the other frames: Alt and a
// top menu's mnemonic opens that menu of the one menu bar, the item's own
// letter then runs it for the active child frame, and Alt+F4 runs Exit; a
// blocked frame swallows them all. The keys come from the X server (XTest),
// as a user's do.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "support/FieldBuilders.h"
#include "windows/ChildFrame.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/MenuWatch.h"
#include "wxkit/Blocking.h"

namespace {

using guitest::MenuWatch;
using guitest::Mnemonic;
using guitest::ModalScript;
using guitest::PumpUntil;

// Counts the keys that reached the program (whether or not a window took
// them).
class KeyCounter : public wxEventFilter {
 public:
  KeyCounter() { wxEvtHandler::AddFilter(this); }
  ~KeyCounter() override { wxEvtHandler::RemoveFilter(this); }
  KeyCounter(const KeyCounter&) = delete;
  KeyCounter& operator=(const KeyCounter&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
      ++seen[static_cast<wxKeyEvent&>(event).GetKeyCode()];
    return Event_Skip;
  }
  std::map<int, int> seen;
};

class MenuKeysTest : public guitest::DataCommandTest {
 protected:
  // The image window, its canvas holding the keyboard focus.
  DataBitmapWindow* FocusedImage() {
    DataBitmapWindow* window = OpenImage("p.img", fieldtest::Ramp(160, 120));
    if (window) Focus(window->DataFrame(), window->Canvas());
    return window;
  }
  // The frame active in the window system, the widget holding its focus.
  static void Focus(wxFrame* frame, wxWindow* widget) {
    frame->Raise();
    widget->SetFocus();
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsActive(); }));
    guitest::Settle();
  }
  // Alt and the letter, then waits until the menu of that mnemonic is open.
  void OpenMenu(char letter) {
    keys_.Char(std::tolower(letter), wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return Mnemonic(watch_->Open()) == letter; }))
        << "no menu opened by Alt+" << letter << "; open: \"" << watch_->Open() << "\"";
  }
  void SetUp() override {
    DataCommandTest::SetUp();
    watch_ = std::make_unique<MenuWatch>();
  }
  void TearDown() override {
    watch_.reset();
    DataCommandTest::TearDown();
  }

  wxUIActionSimulator keys_;
  std::unique_ptr<MenuWatch> watch_;
};

TEST_F(MenuKeysTest, AltAndAMnemonicOpenTheMenuAndTheItemsLetterRunsItInTheDataWindow) {
  DataBitmapWindow* window = FocusedImage();
  ASSERT_NE(window, nullptr);
  ChildFrame* frame = window->DataFrame();
  ASSERT_EQ(ActiveChildFrame(), frame);
  const std::string before = guitest::ProtocolContents();

  ASSERT_NO_FATAL_FAILURE(OpenMenu('I'));  // "&Information"
  guitest::Screenshot("menu-from-data-window");
  EXPECT_EQ(ActiveChildFrame(), frame);
  ModalScript script;
  script.Message();
  keys_.Char('m');  // "Number of &Masked Points"
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }));
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].title, "Number of Masked Points");
  EXPECT_EQ(script.Messages()[0].parent, frame);
  EXPECT_TRUE(PumpUntil([&] { return watch_->Open().empty(); }));
  EXPECT_EQ(ActiveChildFrame(), frame);
  // The keys went to the menu, not to the canvas's own key handling.
  const std::string after = guitest::ProtocolContents();
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.find("\n in", before.size()), std::string::npos) << after.substr(before.size());
}

TEST_F(MenuKeysTest, EveryTopMenuOpensByItsMnemonicAndMenusOfOneLetterTakeTurns) {
  DataBitmapWindow* window = FocusedImage();
  ASSERT_NE(window, nullptr);
  wxMenuBar* bar = MainFrameOrNull()->GetMenuBar();
  std::map<char, std::set<std::string>> byLetter;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    const std::string label(bar->GetMenuLabel(i).utf8_str());
    byLetter[Mnemonic(label)].insert(label);
  }
  ASSERT_EQ(bar->GetMenuCount(), 16u);
  ASSERT_EQ(byLetter['V'], (std::set<std::string>{"&View", "&Voigt"}));
  for (const auto& [letter, labels] : byLetter) {
    std::set<std::string> opened;
    for (std::size_t turn = 0; turn < labels.size(); ++turn) {
      ASSERT_NO_FATAL_FAILURE(OpenMenu(letter));
      opened.insert(watch_->Open());
      keys_.Char(WXK_ESCAPE);
      ASSERT_TRUE(PumpUntil([&] { return watch_->Open().empty(); }));
    }
    EXPECT_EQ(opened, labels) << "Alt+" << letter;
  }
  EXPECT_EQ(ActiveChildFrame(), window->DataFrame());
}

TEST_F(MenuKeysTest, TheProtocolWindowTakesTheMenusKeysAndStillTakesTyping) {
  // User edit mode: the protocol takes what is typed.
  CheckMenuItem(kCmdProtocolUserEditModeDisabled, false);
  MainFrameOrNull()->OnMenuCommand(kCmdProtocolUserEditModeDisabled);
  Focus(ProtocolWindow, ProtocolText);
  ASSERT_EQ(ActiveChildFrame(), ProtocolWindow);
  ProtocolText->SetInsertionPointEnd();
  keys_.Char('x');
  ASSERT_TRUE(PumpUntil([] { return guitest::ProtocolContents().back() == 'x'; }));
  const std::string typed = guitest::ProtocolContents();

  ASSERT_EQ(DrawModeLine, 0);
  ASSERT_NO_FATAL_FAILURE(OpenMenu('E'));  // "&Edit"
  keys_.Char('l');  // "Draw &Line"
  ASSERT_TRUE(PumpUntil([] { return DrawModeLine == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return watch_->Open().empty(); }));
  EXPECT_EQ(guitest::ProtocolContents(), typed);
  EXPECT_EQ(ActiveChildFrame(), ProtocolWindow);
}

TEST_F(MenuKeysTest, AltF4RunsExitFromADataWindowAndFromTheProtocolWindow) {
  // Exit asks whether to save the protocol; Cancel stops it.
  auto exitByAltF4 = [this] {
    ModalScript script;
    script.Message(AnswerCancel);
    keys_.Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }));
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Save the Protocol File Before Closing?");
    guitest::Settle();
    EXPECT_EQ(ExitInProgress, 0);
    EXPECT_NE(MainFrameOrNull(), nullptr);
  };
  DataBitmapWindow* window = FocusedImage();
  ASSERT_NE(window, nullptr);
  wxWeakRef<wxFrame> frame(window->DataFrame());
  ASSERT_NO_FATAL_FAILURE(exitByAltF4());
  EXPECT_FALSE(frame);  // the saved image closed before the question

  ASSERT_NE(ProtocolWindow, nullptr);
  Focus(ProtocolWindow, ProtocolText);
  exitByAltF4();
}

TEST_F(MenuKeysTest, ABlockedFrameSwallowsTheKeysAndABlockedMainFrameTakesNone) {
  DataBitmapWindow* window = FocusedImage();
  ASSERT_NE(window, nullptr);
  KeyCounter counter;
  // A message box, dialog or progress window of the data window's own: no
  // key reaches its menus or commands. (Any box shown fails the test.)
  {
    WindowBlock block(window->DataFrame());
    keys_.Char('i', wxMOD_ALT);
    keys_.Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return counter.seen[WXK_F4] == 1; }));
    guitest::Settle();
  }
  // A computation's progress window blocks the main frame: the menus stay
  // closed and Exit is not run.
  {
    WindowBlock block(MainFrameOrNull());
    keys_.Char('i', wxMOD_ALT);
    keys_.Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return counter.seen[WXK_F4] == 2; }));
    guitest::Settle();
  }
  EXPECT_EQ(counter.seen['I'], 2);
  EXPECT_TRUE(watch_->Opened().empty());
  EXPECT_EQ(ExitInProgress, 0);
  EXPECT_EQ(ActiveChildFrame(), window->DataFrame());
  // Unblocked, the same keys work again.
  ASSERT_NO_FATAL_FAILURE(OpenMenu('I'));
  keys_.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return watch_->Open().empty(); }));
}

}  // namespace
