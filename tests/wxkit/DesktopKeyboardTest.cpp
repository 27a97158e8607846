// Where the keyboard goes on a desktop with a window manager, typed as a
// user types (keys and clicks from the X server): back to the refused field
// of a dialog, its text selected, once the error box of a refused OK
// closes; and to the picture of a document frame activated by a click on
// its title bar, so that the menus' keys work there at once.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "forms/FormSeam.h"
#include "forms/MakeProjectionDialog.h"
#include "forms/PhaseShiftingDialog.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DesktopSupport.h"
#include "windows/MenuWatch.h"
#include "wxkit/FileSelectors.h"

namespace {

using desktop::HoldsTheKeyboard;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::PumpUntil;

// How long the window manager may take to move the keyboard on a busy
// machine; only a keyboard that never gets where it belongs waits this long.
constexpr int kFocusMs = 20000;

// What the user does in a dialog: types a refused value into a field and
// presses Return, closes each box shown with Return, then (the keyboard back
// in the field, its text selected) types a new value over it and ends the
// dialog by a key.
struct RefusalCase {
  const char* field;
  std::string refused;
  std::vector<std::string> messages;  // the boxes shown, in order
  std::string retyped;
  int endKey;  // Return presses OK, Escape cancels
};

// What the dialog showed: the error boxes' texts, whether the keyboard came
// back to the field and what was selected in it then.
struct RefusalSeen {
  std::vector<std::string> messages;
  bool keyboardBack = false;
  std::string selected;
};

class DesktopKeyboardTest : public desktop::DesktopTest {
 protected:
  // Brings the frame to the front, the window manager's active window.
  static void Activate(wxFrame* frame) {
    frame->Raise();
    ASSERT_TRUE(PumpUntil([frame] { return gtk_window_is_active(GTK_WINDOW(frame->GetHandle())); },
                          kFocusMs));
  }

  // Plays the case in the dialog that open() shows (and returns its answer
  // through).
  RefusalSeen Play(const RefusalCase& c, const std::function<void()>& open) {
    RefusalSeen seen;
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      wxTextCtrl* field = guitest::Named<wxTextCtrl>(d, c.field);
      ASSERT_NE(field, nullptr);
      field->SetFocus();
      ASSERT_TRUE(PumpUntil([field] { return HoldsTheKeyboard(field); }, kFocusMs));
      field->SelectAll();
      keys_.Text(c.refused.c_str());
      ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == c.refused; }, kFocusMs));
      keys_.Char(WXK_RETURN);
      seen.keyboardBack = PumpUntil(
          [&] { return script.Done() && HoldsTheKeyboard(field); }, kFocusMs);
      seen.selected = field->GetStringSelection().utf8_str();
      guitest::Screenshot("desktop-" + DisplayName() + "-after-refusal");
      if (!seen.keyboardBack) return;  // the script cancels the dialog
      keys_.Text(c.retyped.c_str());
      ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == c.retyped; }, kFocusMs))
          << "typed into \"" << field->GetValue().utf8_str() << "\"";
      keys_.Char(c.endKey);
      PumpUntil([&] { return !d.Dialog().IsModal(); }, kFocusMs);
    });
    for (std::size_t i = 0; i < c.messages.size(); ++i)
      script.ShownMessage([this](wxDialog& box) {
        ASSERT_TRUE(PumpUntil(
            [&box] { return gtk_window_is_active(GTK_WINDOW(box.GetHandle())); }, kFocusMs));
        keys_.Char(WXK_RETURN);
      });
    open();
    for (const guitest::Shown& m : script.Messages()) seen.messages.push_back(m.text);
    return seen;
  }

  wxUIActionSimulator keys_;
};

TEST_F(DesktopKeyboardTest, AfterARefusedOkTheRefusedFieldHoldsTheKeyboardWithItsTextSelected) {
  const RefusalCase cases[] = {
      {"Size of Reconstructed 1D-Data", "64",
       {"Size of Reconstructed 1D-Data must be Odd and > 0 and <= 127"}, "65", WXK_RETURN},
      {"Size of Reconstructed 1D-Data", "64",
       {"Size of Reconstructed 1D-Data must be Odd and > 0 and <= 127"}, "33", WXK_ESCAPE},
      {"Number of Projections", "0", {"Number of Projections must be > 0"}, "12", WXK_RETURN},
  };
  DataBitmapWindow* data = OpenData("w.bin", fieldtest::TiltedPlane(40, 30));
  ASSERT_NE(data, nullptr);
  wxFrame* frame = data->DataFrame();
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " then key " + std::to_string(c.endKey));
    ASSERT_NO_FATAL_FAILURE(Activate(frame));
    int size = 127, count = 0, accepted = -1;
    const RefusalSeen seen =
        Play(c, [&] { accepted = MakeProjectionDialog(frame, &size, &count, nullptr); });
    EXPECT_EQ(seen.messages, c.messages);
    EXPECT_TRUE(seen.keyboardBack) << "after the box the keyboard is not in the refused field";
    EXPECT_EQ(seen.selected, c.refused);
    if (c.endKey == WXK_RETURN) {
      EXPECT_EQ(accepted, 1);
      const bool sizeField = std::string(c.field) == "Size of Reconstructed 1D-Data";
      EXPECT_EQ(std::to_string(sizeField ? size : count), c.retyped);
    } else {
      EXPECT_EQ(accepted, 0);
    }
    // Closed, the dialog hands the keyboard back to the window it belongs
    // to (the window manager would give it to the main frame).
    EXPECT_TRUE(PumpUntil([data] { return HoldsTheKeyboard(data->Canvas()); }, kFocusMs))
        << "after the dialog the data window's picture does not hold the keyboard";
  }
}

// GTK's file dialog, closed by Escape, hands the keyboard back too.
TEST_F(DesktopKeyboardTest, AfterTheFileDialogTheWindowItBelongsToHoldsTheKeyboard) {
  DataBitmapWindow* data = OpenData("w.bin", fieldtest::TiltedPlane(40, 30));
  ASSERT_NE(data, nullptr);
  ASSERT_NO_FATAL_FAILURE(Activate(data->DataFrame()));
  ModalScript script;
  SetFileDialogRunner(nullptr);
  script.Window([this](wxDialog& dialog) {
    ASSERT_TRUE(PumpUntil(
        [&dialog] { return gtk_window_is_active(GTK_WINDOW(dialog.GetHandle())); }, kFocusMs));
    keys_.Char(WXK_ESCAPE);
    PumpUntil([&dialog] { return !dialog.IsModal(); }, kFocusMs);
  });
  EXPECT_EQ(data->SaveAs(), 0);
  EXPECT_TRUE(PumpUntil([data] { return HoldsTheKeyboard(data->Canvas()); }, kFocusMs))
      << "after the file dialog the data window's picture does not hold the keyboard";
}

// The frames of phase shifting: a row naming no image is refused by a check
// of the whole dialog, which names that row.
TEST_F(DesktopKeyboardTest, AfterARefusedFrameOfPhaseShiftingItsRowHoldsTheKeyboard) {
  const char* const rows[] = {"  0°", " 90°", "180°", "270°"};
  std::vector<std::string> images;
  for (int i = 1; i <= 4; ++i) {
    images.push_back(File(("ps0" + std::to_string(i) + ".img").c_str()));
    testfiles::WriteText(images.back(), "ig 3 3\n" + std::string(9, '\x40'));
  }
  const PhaseShiftingRecord kept = SFD;
  SFD = PhaseShiftingRecord();
  for (int i = 0; i < 4; ++i) SFD.names[i] = images[static_cast<std::size_t>(i)];
  // The open check of the name speaks first.
  const RefusalCase c{rows[2],
                      File("none.img"),
                      {"Cannot Open the Specified File: File Does not Exist.",
                       "Invalid Image Selected for 180°"},
                      images[2],
                      WXK_RETURN};
  NewString names[4];
  const char* maskName = nullptr;
  int apply = 0, imax = 0, subtraction = 0, accepted = -1;
  double masked = 0, visibility = 0;
  const RefusalSeen seen = Play(c, [&] {
    accepted = PhaseShiftingDialog(MainFrameOrNull(), 4, rows, names, &maskName, &apply, &masked,
                                   &visibility, &imax, PhaseTemporal, &subtraction, nullptr,
                                   nullptr, nullptr, nullptr);
  });
  SFD = kept;
  EXPECT_EQ(seen.messages, c.messages);
  EXPECT_TRUE(seen.keyboardBack) << "after the boxes the keyboard is not in the refused row";
  EXPECT_EQ(seen.selected, c.refused);
  EXPECT_EQ(accepted, 1);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_STREQ(names[i].Get(), images[i].c_str());
}

// Filtering > Low-Pass 3x3 opens its result over the image; a click on the
// image window's title bar brings it back, and the menus' keys work there
// before anything in it is clicked.
TEST_F(DesktopKeyboardTest, AFrameActivatedByItsTitleBarTakesTheMenuKeysAtOnce) {
  DataBitmapWindow* source = OpenImage("p.img", fieldtest::Ramp(160, 120));
  ASSERT_NE(source, nullptr);
  ASSERT_NO_FATAL_FAILURE(Activate(source->DataFrame()));
  DataBitmapWindow* result = RunForNewWindow(source, kCmdLowPass3x3);
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result, source);
  wxFrame* sourceFrame = source->DataFrame();
  ASSERT_TRUE(PumpUntil(
      [result] { return gtk_window_is_active(GTK_WINDOW(result->DataFrame()->GetHandle())); },
      kFocusMs));

  ASSERT_NO_FATAL_FAILURE(desktop::ClickTitleBar(sourceFrame));
  ASSERT_TRUE(PumpUntil(
      [sourceFrame] { return gtk_window_is_active(GTK_WINDOW(sourceFrame->GetHandle())); },
      kFocusMs));
  EXPECT_TRUE(PumpUntil([source] { return HoldsTheKeyboard(source->Canvas()); }, kFocusMs))
      << "the picture of the activated frame does not hold the keyboard";
  EXPECT_EQ(ActiveChildFrame(), sourceFrame);

  // Alt and a menu's letter opens the menu, and an item's letter runs it
  // for the frame. (Alt+F4, the one accelerator, is the window manager's
  // on a desktop: it closes the window.)
  guitest::MenuWatch watch;
  ModalScript script;
  script.Message();
  keys_.Char('i', wxMOD_ALT);
  EXPECT_TRUE(PumpUntil([&watch] { return watch.Open() == "&Information"; }, kFocusMs))
      << "Alt+I opened no menu";
  keys_.Char('m');  // "Number of &Masked Points"
  EXPECT_TRUE(PumpUntil([&script] { return script.Done(); }, kFocusMs)) << "the item did not run";
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].title, "Number of Masked Points");
  EXPECT_EQ(script.Messages()[0].parent, sourceFrame);
}

}  // namespace
