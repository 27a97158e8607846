// The dialog base and the two value dialogs, driven from inside their modal
// show as a user would drive them.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "wxkit/Blocking.h"
#include "wxkit/DialogBox.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/ValueDialogs.h"
#include "data/Services.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// Drives the shared dialog base and its text and radio value dialogs from inside their modal show.
// Each test first sets up a ModalScript, whose Dialog callback runs while the dialog is shown and
// whose Message answers the error boxes that appear in between. It then calls the dialog function,
// which returns only once the callback has ended the dialog. Values seen inside the callback are
// copied into locals and checked after the call returns. The tests check layout, fonts, fixed
// size, the answer given for each way of ending, and that a checked parameter dialog stays open on
// a refused value and remembers only accepted ones.
class DialogBoxTest : public guitest::StartedProgram {};

// GetLabelText gives the label without mnemonic marks; it is converted to UTF-8 so it compares
// with the narrow literals.
std::string Label(const wxStaticText* label) { return std::string(label->GetLabelText().utf8_str()); }

TEST_F(DialogBoxTest, TextDialogWithPromptLinesAndAnOkCancelRow) {
  ShellFrame* main = MainFrameOrNull();
  ModalScript script;
  bool blocked = false;
  script.Dialog([&](DialogDriver& d) {
    // Taken while the dialog is up; after the call returns, the test checks that the main frame is
    // no longer blocked.
    blocked = IsBlocked(main);
    // The prompt is split at its newlines; its trailing newline adds no third label, so exactly
    // two lines are expected.
    const std::vector<wxStaticText*> labels = d.Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(Label(labels[0]), "Please Enter the Number n of Files");
    EXPECT_EQ(Label(labels[1]), "to Add to File Pool  (1 <= n <= 25)");
    // The prompt lines follow each other without spacing.
    EXPECT_EQ(labels[1]->GetPosition().y, labels[0]->GetRect().GetBottom() + 1);
    EXPECT_EQ(labels[0]->GetFont(), *LabelFont);
    // Each line is measured in that font: nothing is cut off.
    for (const wxStaticText* label : labels)
      EXPECT_GE(label->GetSize().GetWidth(), label->GetTextExtent(label->GetLabel()).GetWidth());

    wxTextCtrl* field = d.Text(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), "5");
    EXPECT_EQ(field->GetFont(), *TextFont);
    EXPECT_GT(field->GetPosition().y, labels[1]->GetRect().GetBottom());

    wxButton* ok = d.Dialog().ButtonWithCode(DialogOk);
    wxButton* cancel = d.Dialog().ButtonWithCode(DialogCancel);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetLabel(), "OK");
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    EXPECT_EQ(ok->GetFont(), *TextFont);
    // One row, each half the width less one and a half spacings.
    const int s = d.Dialog().HorizontalSpacing();
    const int w = d.Dialog().GetClientSize().GetWidth();
    // Worked example: with a client width of 300 and a spacing of 10, each button is (300 - 30) /
    // 2 = 135 wide, OK at x = 10 and Cancel at 20 + 135 = 155, which leaves 10 on the right.
    EXPECT_EQ(ok->GetSize().GetWidth(), (w - 3 * s) / 2);
    EXPECT_EQ(cancel->GetSize().GetWidth(), (w - 3 * s) / 2);
    EXPECT_EQ(ok->GetSize().GetHeight(), kDialogButtonHeight);
    EXPECT_EQ(ok->GetPosition().y, cancel->GetPosition().y);
    EXPECT_EQ(ok->GetPosition().x, s);
    EXPECT_EQ(cancel->GetPosition().x, 2 * s + ok->GetSize().GetWidth());
    EXPECT_GT(ok->GetPosition().y, field->GetRect().GetBottom());
    // The dialog cannot be resized.
    EXPECT_EQ(d.Dialog().GetMinSize(), d.Dialog().GetSize());
    EXPECT_EQ(d.Dialog().GetMaxSize(), d.Dialog().GetSize());

    // The typed text replaces the default "5", and the dialog answers it as typed.
    d.SetText(0, "12");
    d.Press(DialogOk);
  });
  // Flags 3 give the OK and Cancel row checked above; the call blocks until the callback presses
  // OK.
  const NewString text = ThisGetTextFromUser(
      main, "Please Enter the Number n of Files\nto Add to File Pool  (1 <= n <= 25)\n",
      "File Pool", "5", 3);
  EXPECT_STREQ(text.Get(), "12");
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(IsBlocked(main));
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].title, "File Pool");
}

TEST_F(DialogBoxTest, TextDialogAnswersByButtonEnterAndCloseBox) {
  // How each dialog is ended, and what it answers (null: no text).
  const struct {
    const char* name;
    int flags;
    std::function<void(DialogDriver&)> action;
    const char* answer;
  } cases[] = {
      {"Enter takes the text like OK", 3,
       [](DialogDriver& d) {
         d.SetText(0, " 7 ");
         // Enter in the field ends the dialog like OK, and the spaces survive because the answer
         // is not trimmed.
         d.PressEnter(0);
       },
       " 7 "},
      {"an empty text is a text", 3,
       [](DialogDriver& d) {
         d.SetText(0, "");
         d.Press(DialogOk);
       },
       ""},
      {"Cancel", 3,
       [](DialogDriver& d) {
         d.SetText(0, "lost");
         d.Press(DialogCancel);
       },
       nullptr},
      {"the close button cancels with Cancel", 3, [](DialogDriver& d) { d.CloseBox(); }, nullptr},
      {"without Cancel the close button does nothing", 1,
       [](DialogDriver& d) {
         // Flags 1 leave out Cancel, so the close box is ignored and the dialog must still be
         // modal afterwards.
         EXPECT_EQ(d.Dialog().ButtonWithCode(DialogCancel), nullptr);
         d.CloseBox();
         guitest::Settle();
         ASSERT_TRUE(d.Dialog().IsModal());
         // OK alone sits in the middle.
         const wxRect ok = d.Dialog().ButtonWithCode(DialogOk)->GetRect();
         const int w = d.Dialog().GetClientSize().GetWidth();
         // Left plus right plus one is twice the button's centre; for example, width 200 with an
         // 80-wide button at x 60 gives 60 + 139 + 1 = 200. One pixel of slack covers an odd
         // leftover width.
         EXPECT_LE(std::abs(ok.GetLeft() + ok.GetRight() + 1 - w), 1);
         d.Press(DialogOk);
       },
       "default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.Dialog(c.action);
    const NewString text = ThisGetTextFromUser(MainFrameOrNull(), "Value", "T", "default", c.flags);
    // A null answer is checked by IsNull, which keeps it apart from the empty text of the second
    // case.
    if (c.answer)
      EXPECT_STREQ(text.Get(), c.answer);
    else
      EXPECT_TRUE(text.IsNull());
  }
}

TEST_F(DialogBoxTest, RadioChoiceStoresOnlyAnAcceptedChoice) {
  const char* choices[] = {"Fourier Method", "F-Interpolation"};
  int selection = 0;
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      wxRadioBox* box = d.Radio(0);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetSelection(), 0);
      EXPECT_EQ(box->GetString(1), "F-Interpolation");
      // k = 1: one column of both choices.
      EXPECT_EQ(box->GetRowCount(), 2u);
      // A lone item keeps its place above the buttons (the library would
      // stretch it over the whole dialog).
      guitest::Settle();
      const int s = d.Dialog().HorizontalSpacing();
      EXPECT_EQ(box->GetPosition(), wxPoint(s, d.Dialog().VerticalSpacing()));
      EXPECT_GT(d.Dialog().ButtonWithCode(DialogOk)->GetPosition().y, box->GetRect().GetBottom());
      box->SetSelection(1);
      d.Press(DialogOk);
    });
    // OK returns 1 and writes the new choice to the caller's selection.
    EXPECT_EQ(ThisGetRadioChoice(MainFrameOrNull(), "Method", "Abel Inversion", 2, choices,
                                 &selection, 1, 2),
              1);
    EXPECT_EQ(selection, 1);
  }
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Radio(0)->GetSelection(), 1);  // the caller's selection
      // k = 2: both in one row.
      EXPECT_EQ(d.Radio(0)->GetRowCount(), 1u);
      d.Radio(0)->SetSelection(0);
      d.Press(DialogCancel);
    });
    // Cancel returns -1 and leaves the caller's selection at 1, although the box was switched to
    // 0.
    EXPECT_EQ(ThisGetRadioChoice(MainFrameOrNull(), "Method", "Abel", 2, choices, &selection, 2, 2),
              -1);
    EXPECT_EQ(selection, 1);
  }
  // With a count of zero the call answers -1; no script is set up here to drive a dialog.
  EXPECT_EQ(ThisGetRadioChoice(MainFrameOrNull(), "Method", "Abel", 0, choices, &selection, 1, 2),
            -1);
}

// A dialog built the way every parameter dialog is built: a checked value,
// remembered only when accepted.
int AskPositiveCount(wxWindow* parent, int* count) {
  // Lives across calls and is overwritten only on an accepted OK, so the next call starts from the
  // last accepted value.
  static int remembered = 10;
  int accepted = 0;
  ThisDialogBox dialog(parent, "Number of Iterations", true);
  dialog.NewLine();
  dialog.AddLabel("Iterations:");
  // Fitting before the field is added makes the client height end below the label, and the field
  // is placed at that height.
  dialog.FitToItems();
  wxTextCtrl* field = dialog.AddTextField(std::to_string(remembered).c_str(),
                                          dialog.HorizontalSpacing(), dialog.GetClientSize().y, 120);
  dialog.AddOkCancelRow(true, 0);
  // On OK with a value below 1 the callback returns without ending the dialog, so it stays modal
  // with its text. strtol gives 0 for text that is not a number, which is refused as well. Cancel
  // and any other code end the dialog with accepted still 0.
  dialog.SetButtonCallback([&](int code) {
    if (code == DialogOk) {
      const long value = std::strtol(field->GetValue().utf8_str(), nullptr, 10);
      if (value < 1) {
        ShowMessage(parent, "Number of Iterations must be at least 1", "Invalid Value",
                    MessageError);
        return;
      }
      remembered = static_cast<int>(value);
      accepted = 1;
    }
    dialog.EndDialogWith(code);
  });
  dialog.ShowModal();
  // The caller's count is written only when the value was accepted and the pointer is not null.
  if (accepted && count) *count = remembered;
  return accepted;
}

TEST_F(DialogBoxTest, AnInvalidValueKeepsTheDialogOpenWithItsText) {
  ModalScript script;
  std::string textAfterError;
  bool stillOpen = false;
  script
      .Dialog([&](DialogDriver& d) {
        d.SetText(0, "0");
        // Press returns after the script has answered the error box with AnswerOk, so the state
        // read next is the one left after the refusal.
        d.Press(DialogOk);  // the error box is answered in between
        stillOpen = d.Dialog().IsModal() && d.Dialog().IsEnabled();
        textAfterError = d.Text(0)->GetValue().utf8_str();
        d.Press(DialogCancel);
      })
      .Message(AnswerOk);
  int count = -1;
  // The protocol window is the parent so that the test can check the error box's parent and its
  // blocking.
  EXPECT_EQ(AskPositiveCount(ProtocolWindow, &count), 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(textAfterError, "0");
  EXPECT_EQ(count, -1);
  const std::vector<guitest::Shown> messages = script.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Number of Iterations must be at least 1");
  EXPECT_EQ(messages[0].title, "Invalid Value");
  EXPECT_EQ(messages[0].type, MessageError);
  // The box belongs to the dialog's parent, which stays blocked under it.
  EXPECT_EQ(messages[0].parent, ProtocolWindow);
  EXPECT_TRUE(messages[0].parentBlocked);
  EXPECT_FALSE(IsBlocked(ProtocolWindow));

  // Cancel remembered nothing: the next dialog starts from the old value.
  ModalScript again;
  again.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(0)->GetValue(), "10");
    d.Press(DialogOk);
  });
  // An unchanged OK accepts the remembered 10 and stores it in count.
  EXPECT_EQ(AskPositiveCount(ProtocolWindow, &count), 1);
  EXPECT_EQ(count, 10);
}

TEST_F(DialogBoxTest, EscapeActsAsTheCloseButton) {
  for (bool closable : {true, false}) {
    ModalScript script;
    bool openAfterEscape = false;
    script.Dialog([&](DialogDriver& d) {
      // Escape is sent as a char hook event to the dialog. With flags 3 it ends the dialog like
      // the close box and the answer is null. With flags 1 the dialog stays modal, and OK then
      // answers "x".
      wxKeyEvent escape(wxEVT_CHAR_HOOK);
      escape.m_keyCode = WXK_ESCAPE;
      escape.SetEventObject(&d.Dialog());
      d.Dialog().ProcessWindowEvent(escape);
      guitest::Settle();
      openAfterEscape = d.Dialog().IsModal();
      if (openAfterEscape) d.Press(DialogOk);
    });
    const NewString text =
        ThisGetTextFromUser(MainFrameOrNull(), "Value", "T", "x", closable ? 3 : 1);
    EXPECT_EQ(openAfterEscape, !closable);
    EXPECT_EQ(text.IsNull(), closable);
  }
}

}  // namespace
