// Return and the keypad's Enter, typed as a user types them (through the X
// server, wxUIActionSimulator), press a dialog's default button, OK, from
// every kind of item the kit makes: text fields (those with an Enter action
// of their own run it first, as the frames of the phase shifting fill the
// numbered names), check boxes, radio boxes, choices and the cells of a
// grid; the dialog then ends accepted with the values read. A focused
// button takes the key for itself.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "data/DoubleArray.h"
#include "data/IntField.h"
#include "forms/Data2DDialogs.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PhaseShiftingDialog.h"
#include "support/TestFiles.h"
#include "wxkit/DialogBox.h"
#include "wxkit/ValueDialogs.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Named;

const char* const kFourFrames[] = {"  0°", " 90°", "180°", "270°"};

class DialogKeysTest : public guitest::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    keptFrames_ = SFD;
    keptSubstitution_ = RIV;
    keptPoints_ = MultiplePointEntries;
    SFD = PhaseShiftingRecord();
    RIV = Substitution2DRecord();
    MultiplePointEntries = MultiplePointRecord();
  }
  void TearDown() override {
    SFD = keptFrames_;
    RIV = keptSubstitution_;
    MultiplePointEntries = keptPoints_;
    StartedProgram::TearDown();
  }

  // A tagged binary image of 3 x 3 pixels.
  std::string Image(const std::string& name) const {
    const std::string path = dir_.File(name);
    testfiles::WriteText(path, "ig 3 3\n" + std::string(9, '\x40'));
    return path;
  }

  testfiles::TempDir dir_;

 private:
  PhaseShiftingRecord keptFrames_;
  Substitution2DRecord keptSubstitution_;
  MultiplePointRecord keptPoints_;
};

// Types the key into the item as the user does: the dialog active, the item
// focused, the key from the X server. True when the dialog ended (OK's
// checks passed, or the key ended it otherwise).
bool KeyEndsDialog(DialogDriver& d, wxWindow* item, int key) {
  EXPECT_NE(item, nullptr);
  if (!item) return false;
  d.Dialog().Raise();
  EXPECT_TRUE(guitest::PumpUntil([&] { return d.Dialog().IsActive(); })) << "not active";
  item->SetFocus();
  EXPECT_TRUE(guitest::PumpUntil([&] { return wxWindow::FindFocus() == item; }))
      << "no focus in " << item->GetName().utf8_str();
  wxUIActionSimulator().Char(key);
  return guitest::PumpUntil([&] { return !d.Dialog().IsModal(); }, 20000);
}

// The key in the item ends the dialog; else it is cancelled.
std::function<void(DialogDriver&)> KeyIn(std::function<wxWindow*(DialogDriver&)> item, int key,
                                         const std::string& what) {
  return [item, key, what](DialogDriver& d) {
    if (!KeyEndsDialog(d, item(d), key)) {
      ADD_FAILURE() << what << " did not end the dialog";
      d.Press(DialogCancel);
    }
  };
}

template <class T>
std::function<wxWindow*(DialogDriver&)> Item(const std::string& name) {
  return [name](DialogDriver& d) -> wxWindow* { return Named<T>(d, name); };
}

TEST_F(DialogKeysTest, ReturnInTheFramesOfPhaseShiftingAcceptsWithTheNamesRead) {
  for (int i = 1; i <= 4; ++i) Image("ps0" + std::to_string(i) + ".img");
  const std::string first = dir_.File("ps01.img");
  const std::string mask = dir_.File("m.msk");
  testfiles::WriteText(mask, "ms 2\n" + std::string(2, '\0'));
  // Every row typed, the mask applied, a visibility typed.
  auto fill = [&](DialogDriver& d) {
    for (int i = 0; i < 4; ++i)
      guitest::Type(d, kFourFrames[i], dir_.File("ps0" + std::to_string(i + 1) + ".img"));
    guitest::Click(Named<wxCheckBox>(d, "Apply Mask File"), true);
    guitest::Type(d, "Mask File      ", mask);
    guitest::Type(d, "Minimal Required Visibilility (%)", "12");
  };
  const struct {
    const char* what;
    bool filled;
    std::function<wxWindow*(DialogDriver&)> item;
    int key;
  } cases[] = {
      // The first row alone: Return fills the numbered names below, then OK.
      {"Return in the first row", false, Item<wxTextCtrl>(kFourFrames[0]), WXK_RETURN},
      {"Enter in the first row", false, Item<wxTextCtrl>(kFourFrames[0]), WXK_NUMPAD_ENTER},
      {"Return in the last row", true, Item<wxTextCtrl>(kFourFrames[3]), WXK_RETURN},
      {"Return in the mask file", true, Item<wxTextCtrl>("Mask File      "), WXK_RETURN},
      {"Enter in the mask file", true, Item<wxTextCtrl>("Mask File      "), WXK_NUMPAD_ENTER},
      {"Return in the visibility", true, Item<wxTextCtrl>("Minimal Required Visibilility (%)"),
       WXK_RETURN},
      {"Return on Apply Mask File", true, Item<wxCheckBox>("Apply Mask File"), WXK_RETURN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SFD = PhaseShiftingRecord();
    NewString names[4];
    const char* maskName = nullptr;
    int apply = 1;
    double masked = 0, visibility = 0;
    int imax = 0, subtraction = 0;
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      if (c.filled)
        fill(d);
      else
        guitest::Type(d, kFourFrames[0], first);
      KeyIn(c.item, c.key, c.what)(d);
    });
    ASSERT_EQ(PhaseShiftingDialog(MainFrameOrNull(), 4, kFourFrames, names, &maskName, &apply,
                                  &masked, &visibility, &imax, PhaseTemporal, &subtraction,
                                  nullptr, nullptr, nullptr, nullptr),
              1);
    for (int i = 0; i < 4; ++i)
      EXPECT_STREQ(names[i].Get(), dir_.File("ps0" + std::to_string(i + 1) + ".img").c_str());
    EXPECT_EQ(apply, c.filled ? 1 : 0);
    EXPECT_EQ(visibility, c.filled ? 12.0 : 0.0);
    if (c.filled) {
      EXPECT_STREQ(maskName, mask.c_str());
    }
    EXPECT_TRUE(script.Messages().empty());
  }
}

TEST_F(DialogKeysTest, ReturnInEveryKindOfItemPressesOk) {
  // Substitute Invalid Values: the mode, a list, a number field; each case
  // changes one value, which OK reads.
  struct Substitution {
    int mode = -1, width = 0, height = 0, iterations = 0, minimum = 0;
    double values[3] = {0, 0, 0};
  };
  auto substitute = [](Substitution& s) {
    return SubstituteInvalidValuesDialog(MainFrameOrNull(), &s.values[0], &s.values[1],
                                         &s.values[2], &s.width, &s.height, &s.iterations,
                                         &s.minimum, &s.mode);
  };
  const struct {
    const char* what;
    std::function<wxWindow*(DialogDriver&)> item;
    std::function<void(const Substitution&)> check;
  } substitutions[] = {
      {"the radio box",
       [](DialogDriver& d) -> wxWindow* {
         auto* mode = Named<wxRadioBox>(d, "Substitution Mode");
         guitest::Select(mode, SubstituteByMedian);
         return mode;
       },
       [](const Substitution& s) { EXPECT_EQ(s.mode, SubstituteByMedian); }},
      {"the choice",
       [](DialogDriver& d) -> wxWindow* {
         auto* width = Named<wxChoice>(d, "Filter Width ");
         guitest::Select(width, 2);
         return width;
       },
       [](const Substitution& s) { EXPECT_EQ(s.width, 7); }},
      {"a number field",
       [](DialogDriver& d) -> wxWindow* {
         guitest::Type(d, "Iterations ", "4");
         return Named<wxTextCtrl>(d, "Iterations ");
       },
       [](const Substitution& s) { EXPECT_EQ(s.iterations, 4); }},
      {"a value field",
       [](DialogDriver& d) -> wxWindow* {
         guitest::Select(Named<wxRadioBox>(d, "Substitution Mode"), SubstituteByFixedValues);
         guitest::Type(d, "Substitution for  \"Not a Number\"", "2.5");
         return Named<wxTextCtrl>(d, "Substitution for  \"Not a Number\"");
       },
       [](const Substitution& s) { EXPECT_EQ(s.values[2], 2.5); }},
  };
  for (const auto& c : substitutions)
    for (int key : {WXK_RETURN, WXK_NUMPAD_ENTER}) {
      SCOPED_TRACE(std::string(c.what) + (key == WXK_RETURN ? " (Return)" : " (Enter)"));
      RIV = Substitution2DRecord();
      Substitution s;
      ModalScript script;
      script.Dialog(KeyIn(c.item, key, c.what));
      ASSERT_EQ(substitute(s), 1);
      c.check(s);
    }

  // A cell of the coordinate table (a text field without an Enter event).
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      auto cell = [&d](int column) {
        return Named<wxTextCtrl>(d, "#" + std::to_string(MultiplePointGrid) + ":0:" +
                                        std::to_string(column));
      };
      cell(0)->SetValue("3");
      cell(1)->SetValue("5");
      KeyIn([&cell](DialogDriver&) { return cell(1); }, WXK_RETURN, "a cell")(d);
    });
    PointList points;
    DoubleArray none;
    ASSERT_EQ(MultiplePointSelectionDialog(MainFrameOrNull(), points, none, false, true, 0, 0, 9,
                                           9),
              1);
    ASSERT_EQ(points.Height(), 1);
    EXPECT_EQ(points[0][0], 3);
    EXPECT_EQ(points[0][1], 5);
  }

  // The value dialogs: the text field, the radio box.
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      d.SetText(0, "17");
      KeyIn([](DialogDriver& dd) { return dd.Text(0); }, WXK_NUMPAD_ENTER, "the text")(d);
    });
    EXPECT_STREQ(ThisGetTextFromUser(MainFrameOrNull(), "Value", "T", "1", 3).Get(), "17");
  }
  {
    const char* choices[] = {"First", "Second"};
    int selection = 0;
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 1);
      KeyIn([](DialogDriver& dd) { return dd.Radio(0); }, WXK_RETURN, "the radio box")(d);
    });
    EXPECT_EQ(ThisGetRadioChoice(MainFrameOrNull(), "T", "Choose", 2, choices, &selection, 1,
                                 kValueDialogWithCancel),
              1);
    EXPECT_EQ(selection, 1);
  }

  // A focused button takes Return for itself: Cancel cancels.
  {
    ModalScript script;
    script.Dialog(KeyIn([](DialogDriver& d) { return d.Dialog().ButtonWithCode(DialogCancel); },
                        WXK_RETURN, "Cancel"));
    Substitution s;
    EXPECT_EQ(substitute(s), 0);
    EXPECT_EQ(s.mode, -1);
  }
}

}  // namespace
