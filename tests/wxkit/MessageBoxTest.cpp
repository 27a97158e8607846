// Message boxes: the type decides title, buttons and icon; the answers come
// back as the program's codes; the parent is blocked while the box is open.
#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/testing.h>

#include <gtk/gtk.h>

#include <iterator>
#include <limits>
#include <vector>

#include "wxkit/Blocking.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "rules/ServiceRules.h"
#include "data/Services.h"

namespace {

// The box is GTK's own: the test reads its size and answers it through GTK.

struct BoxSeen {
  int shown = 0;
  wxString title;
  wxString message;
  long style = 0;
  bool ownerBlocked = false;
  wxWindow* owner = nullptr;
};

// Answers a message box with the library's code and records what it showed.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  ExpectBox(int reply, BoxSeen* seen) : reply_(reply), seen_(seen) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    ++seen_->shown;
    seen_->title = box->GetTitle();
    seen_->message = box->GetMessage();
    seen_->style = box->GetMessageDialogStyle();
    seen_->owner = box->GetParent();
    seen_->ownerBlocked = IsBlocked(box->GetParent());
    return reply_;
  }

 private:
  int reply_;
  BoxSeen* seen_;
};

constexpr long kButtons = wxOK | wxYES_NO | wxCANCEL;
constexpr long kIcons = wxICON_INFORMATION | wxICON_QUESTION | wxICON_EXCLAMATION |
                        wxICON_ERROR | wxICON_NONE;

class MessageBoxTest : public guitest::StartedProgram {};

TEST_F(MessageBoxTest, TypesChooseTitleButtonsAndIcon) {
  struct Case {
    int type;
    const char* title;
    long buttons;
    long icon;
  };
  const Case cases[] = {
      {MessageWarning, "Warning", wxOK, wxICON_INFORMATION},
      {MessageQuestionYesNoCancel, "Question", wxYES_NO | wxCANCEL, wxICON_QUESTION},
      {MessageQuestionYesNo, "Question", wxYES_NO, wxICON_QUESTION},
      {MessageAttention, "Attention!", wxOK, wxICON_EXCLAMATION},
      {MessageError, "Error!", wxOK, wxICON_ERROR},
      {7, "Message", wxOK, wxICON_NONE},
      {-1, "Message", wxOK, wxICON_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BoxSeen seen;
    const bool question = c.buttons & wxYES_NO;
    int answer = 0;
    wxTEST_DIALOG(answer = ShowMessage(nullptr, "Text\nLine 2", nullptr, c.type),
                  ExpectBox(question ? wxID_YES : wxID_OK, &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.message, "Text\nLine 2");
    EXPECT_EQ(seen.style & kButtons, c.buttons);
    EXPECT_EQ(seen.style & kIcons, c.icon);
    EXPECT_EQ(answer, question ? AnswerYes : AnswerOk);
  }
}

TEST_F(MessageBoxTest, AnswersAreTheProgramsCodes) {
  struct Case {
    int type;
    int reply;
    int answer;
  };
  const Case cases[] = {
      {MessageQuestionYesNoCancel, wxID_YES, AnswerYes},
      {MessageQuestionYesNoCancel, wxID_NO, AnswerNo},
      // The close button of a Yes/No/Cancel box answers Cancel.
      {MessageQuestionYesNoCancel, wxID_CANCEL, AnswerCancel},
      {MessageQuestionYesNo, wxID_YES, AnswerYes},
      {MessageQuestionYesNo, wxID_NO, AnswerNo},
      {MessageError, wxID_OK, AnswerOk},
      {MessageError, wxID_CANCEL, AnswerOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.reply);
    BoxSeen seen;
    int answer = 0;
    wxTEST_DIALOG(answer = ShowMessage(nullptr, "?", "T", c.type), ExpectBox(c.reply, &seen));
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(MessageBoxTest, NullTextAndTitleAreReplaced) {
  BoxSeen seen;
  int answer = 0;
  wxTEST_DIALOG(answer = ShowMessage(nullptr, nullptr, nullptr, MessageError),
                ExpectBox(wxID_OK, &seen));
  EXPECT_EQ(seen.message, "Message is a NULL pointer");
  EXPECT_EQ(seen.title, "Error!");
  EXPECT_EQ(answer, AnswerOk);
}

TEST_F(MessageBoxTest, ParentIsBlockedWhileTheBoxIsOpen) {
  ShellFrame* main = MainFrameOrNull();
  BoxSeen seen;
  wxTEST_DIALOG(ShowMessage(nullptr, "x", nullptr, MessageWarning), ExpectBox(wxID_OK, &seen));
  // No parent: the main frame owns the box and is blocked.
  EXPECT_EQ(seen.owner, main);
  EXPECT_TRUE(seen.ownerBlocked);
  EXPECT_FALSE(IsBlocked(main));

  BoxSeen onProtocol;
  wxTEST_DIALOG(ShowMessage(ProtocolWindow, "x", nullptr, MessageWarning),
                ExpectBox(wxID_OK, &onProtocol));
  EXPECT_EQ(onProtocol.owner, ProtocolWindow);
  EXPECT_TRUE(onProtocol.ownerBlocked);
  EXPECT_FALSE(IsBlocked(ProtocolWindow));
  EXPECT_FALSE(IsBlocked(main));
}

TEST_F(MessageBoxTest, ABoxInsideABlockLeavesTheWindowBlockedUntilTheOuterBlockEnds) {
  ShellFrame* main = MainFrameOrNull();
  {
    WindowBlock dialog(main);
    BoxSeen seen;
    wxTEST_DIALOG(ShowMessage(main, "inner", nullptr, MessageWarning), ExpectBox(wxID_OK, &seen));
    EXPECT_TRUE(seen.ownerBlocked);
    EXPECT_TRUE(IsBlocked(main));
  }
  EXPECT_FALSE(IsBlocked(main));
}

// Lets the program's message boxes show as GTK makes them: each is
// measured once it is on the screen, then answered OK.
class MeasureNativeBoxes : public guitest::ModalScript {
 public:
  std::vector<int> widths;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box) return ModalScript::Enter(dialog);
    // Runs inside GTK's modal loop, where the box exists.
    box->CallAfter([this, box] {
      GtkWidget* native = nullptr;
      const bool shown = guitest::PumpUntil([&] {
        native = box->GetHandle();
        return native && gtk_widget_get_mapped(native) &&
               gtk_widget_get_allocated_width(native) > 1;
      });
      EXPECT_TRUE(shown) << box->GetTitle();
      if (!native) return;
      if (shown) widths.push_back(gtk_widget_get_allocated_width(native));
      if (widths.size() == 1) guitest::Screenshot("message-long-title");
      gtk_dialog_response(GTK_DIALOG(native), GTK_RESPONSE_OK);
    });
    return wxID_NONE;
  }
};

// A window manager cuts a title that is wider than the bar has room for
// beside the window's buttons; the box is made wide enough for its title
// in the bold interface font of title bars, whatever its text.
TEST_F(MessageBoxTest, TheBoxIsWideEnoughForItsTitle) {
  const char* const titles[] = {
      "Error in Dimension of 2D-Data/Image - not powered by 2.",
      "Error in Add Projection Files to Tomographic Input",
      "Error in Preferences - Substitution of Invalids",
      "Error in Remove Fitted Ramp Dialog",
  };
  // The close button and the bar's padding on either side of a centred
  // title: at least a 32-pixel button on each side.
  constexpr int kMargin = 2 * 32;
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  MeasureNativeBoxes boxes;
  for (const char* title : titles) ShowMessage(nullptr, "Width Must be > 0", title, MessageError);
  ASSERT_EQ(boxes.widths.size(), std::size(titles));
  for (std::size_t i = 0; i < std::size(titles); ++i)
    EXPECT_GE(boxes.widths[i], dc.GetTextExtent(titles[i]).GetWidth() + kMargin) << titles[i];
}

TEST_F(MessageBoxTest, FloatingPointReportShowsTheFunctionAndReturnsTheValue) {
  BoxSeen seen;
  double value = 0;
  const double inf = std::numeric_limits<double>::infinity();
  wxTEST_DIALOG(value = ReportFloatingPointError(inf, "vAtod"), ExpectBox(wxID_OK, &seen));
  EXPECT_EQ(value, inf);
  EXPECT_EQ(seen.title, "Floating Point Error");
  EXPECT_TRUE(seen.message.EndsWith("\n[ Function:  vAtod() ]")) << seen.message;
  EXPECT_TRUE(seen.style & wxICON_ERROR);

  // During a file-pool run the report goes to the protocol, and no box shows.
  InFilePoolRun = true;
  ReportFloatingPointError(inf, "vAtod");
  InFilePoolRun = false;
  EXPECT_NE(guitest::ProtocolContents().find(
                "\nInvalid Floating Point Value Encountered\nReturn Value of  \"inf\"  may "
                "result in CORRUPTED data\n[ Function:  vAtod() ]"),
            std::string::npos);
}

}  // namespace
