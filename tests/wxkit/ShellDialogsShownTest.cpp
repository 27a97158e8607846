// The substitution text, Voigt fit parameters and Gnuplot exchange dialogs
// shown by the program: their windows as declared, OK and Cancel with
// their ordinary meaning, refusals over the caller, Browse. With
// PHAX_DIALOG_SHOTS set to a folder each opening is captured.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "data/Services.h"
#include "wxkit/DialogWindows.h"
#include "forms/GnuplotDataExchangeDialog.h"
#include "forms/SubstitutionStringDialog.h"
#include "forms/VoigtFitParametersDialog.h"
#include "support/TestFiles.h"

namespace {

using dialogwindows::Screenshot;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Named;
using guitest::Text;
using guitest::Type;

// The fixture replaces the shared substitution, Voigt and Gnuplot records with freshly constructed
// ones before every test, so the field contents checked below ("0.000000", "10") do not depend on
// what an earlier test stored with OK.
class ShellDialogsShown : public guitest::StartedProgram {
 protected:
  void SetUp() override {
    // The started-program setup runs first, so the records are replaced only after the program is
    // up.
    guitest::StartedProgram::SetUp();
    SubstitutionString = SubstitutionStringRecord();
    VFD = VoigtFitParametersRecord();
    GPD = GnuplotDataExchangeRecord();
  }
  // The OK button lies below the item and the Cancel button beside it.
  static void ExpectButtonRowBelow(const DialogDriver& d, const wxWindow* item) {
    wxButton* ok = d.Dialog().ButtonWithCode(DialogOk);
    wxButton* cancel = d.Dialog().ButtonWithCode(DialogCancel);
    // These are fatal assertions inside a void helper, so a failure returns only from this helper
    // and the calling dialog script carries on.
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(item, nullptr);
    // GetBottom is the last pixel row inside the item, so a greater y means the OK button starts
    // below the item with no overlap.
    EXPECT_GT(ok->GetPosition().y, item->GetRect().GetBottom());
    EXPECT_EQ(cancel->GetPosition().y, ok->GetPosition().y);
    // Cancel's left edge must lie past OK's right edge, which puts Cancel to the right of OK with
    // no overlap.
    EXPECT_GT(cancel->GetPosition().x, ok->GetRect().GetRight());
  }
};

TEST_F(ShellDialogsShown, SubstitutionStringHasItsLabelAboveTheField) {
  // The script is filled before the dialog function is called because that call is modal and does
  // not return until a queued step presses a button.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("substitution-string");
    EXPECT_EQ(d.Dialog().GetTitle(), "Substitution String for Invalids");
    wxTextCtrl* field = Named<wxTextCtrl>(d, "Substitution String");
    // The caption is looked up by the field's name with a "label:" prefix.
    wxStaticText* label = Named<wxStaticText>(d, "label:Substitution String");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(field->GetPosition().y, label->GetRect().GetBottom());
    EXPECT_EQ(field->GetSize().GetWidth(), 200);
    ExpectButtonRowBelow(d, field);
    Type(d, "Substitution String", "INVALID");
    d.Press(DialogOk);
  });
  std::string text;
  // OK makes the dialog function return 1 and write the typed text to the caller's string.
  EXPECT_EQ(SubstitutionStringDialog(MainFrameOrNull(), &text), 1);
  EXPECT_EQ(text, "INVALID");
}

TEST_F(ShellDialogsShown, VoigtFitParametersLinesUpItsRowsAndStoresOnOk) {
  ShellFrame* main = MainFrameOrNull();
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("voigt-fit-parameters");
    EXPECT_EQ(d.Dialog().GetTitle(), "Voigt Fit Parameters");
    // Three rows of three fields, the columns lined up.
    for (const char* column : {"Line Center %2d", "Const. Factor %2d", "Lorentz Width %2d"}) {
      std::vector<wxTextCtrl*> fields;
      for (int line = 1; line <= 3; ++line) {
        char name[40];
        std::snprintf(name, sizeof name, column, line);
        fields.push_back(Named<wxTextCtrl>(d, name));
        ASSERT_NE(fields.back(), nullptr);
        EXPECT_EQ(Text(d, name), "0.000000");
        EXPECT_EQ(fields.back()->GetSize().GetWidth(), 100);
      }
      EXPECT_EQ(fields[1]->GetPosition().x, fields[0]->GetPosition().x);
      EXPECT_EQ(fields[2]->GetPosition().x, fields[0]->GetPosition().x);
      // Only the first two rows are checked for vertical order; the x checks above cover all
      // three.
      EXPECT_GT(fields[1]->GetPosition().y, fields[0]->GetRect().GetBottom());
    }
    wxTextCtrl* centre = Named<wxTextCtrl>(d, "Line Center  1");
    wxTextCtrl* factor = Named<wxTextCtrl>(d, "Const. Factor  1");
    EXPECT_EQ(factor->GetPosition().y, centre->GetPosition().y);
    EXPECT_GT(factor->GetPosition().x, centre->GetRect().GetRight());
    ExpectButtonRowBelow(d, Named<wxTextCtrl>(d, "Lorentz Width  3"));
    Type(d, "Line Center  2", "486.13");
    // A negative width is refused, so the first OK leaves the dialog open and shows an error
    // message, which the queued Message step answers.
    Type(d, "Lorentz Width  3", "-1");
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    Type(d, "Lorentz Width  3", "0.05");
    d.Press(DialogOk);
  });
  // The answer to the error message is queued before the modal call, like the dialog steps.
  script.Message(AnswerOk);
  EXPECT_EQ(VoigtFitParametersDialog(main, 3), 1);
  EXPECT_EQ(VFD.lines[1].centre, 486.13);
  EXPECT_EQ(VFD.lines[2].lorentzWidth, 0.05);
  const std::vector<guitest::Shown> messages = script.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Lorentz Width  3 must be >= 0");
  EXPECT_EQ(messages[0].title, "Error in Voigt Fit Parameters");
  // The error message is parented on the frame passed in by the caller, not on the dialog.
  EXPECT_EQ(messages[0].parent, main);
}

TEST_F(ShellDialogsShown, GnuplotDataExchangeBrowsesForTheScriptAndEndsWithItsButtons) {
  testfiles::TempDir dir;
  const std::string chosen = dir.File("plot.gp");
  ModalScript script;
  // The script captures chosen by reference so that it can compare the Script-Path field with the
  // path given to the file chooser.
  script.Dialog([&](DialogDriver& d) {
    Screenshot("gnuplot-data-exchange");
    EXPECT_EQ(d.Dialog().GetTitle(), "Gnuplot Data Exchange");
    wxTextCtrl* x = Named<wxTextCtrl>(d, "De-Zoom factor X ");
    wxTextCtrl* y = Named<wxTextCtrl>(d, "De-Zoom factor Y ");
    wxTextCtrl* path = Named<wxTextCtrl>(d, "Script-Path");
    ASSERT_TRUE(x && y && path);
    EXPECT_EQ(Text(d, "De-Zoom factor X "), "10");
    EXPECT_EQ(Text(d, "De-Zoom factor Y "), "10");
    EXPECT_EQ(x->GetSize().GetWidth(), 400);
    EXPECT_EQ(y->GetPosition().y, x->GetPosition().y);
    EXPECT_GT(y->GetPosition().x, x->GetRect().GetRight());
    // After an empty line: the script's field with Browse at its right.
    EXPECT_GT(path->GetPosition().y, x->GetRect().GetBottom() + x->GetSize().GetHeight() / 2);
    wxButton* browse = d.Dialog().ButtonWithCode(GnuplotBrowse);
    ASSERT_NE(browse, nullptr);
    EXPECT_GT(browse->GetPosition().x, path->GetRect().GetRight());
    ExpectButtonRowBelow(d, path);
    // Browse opens a file chooser, which the queued File step answers with chosen; the chosen path
    // then appears in the field.
    d.Press(GnuplotBrowse);
    EXPECT_EQ(Text(d, "Script-Path"), chosen);
    Type(d, "De-Zoom factor Y ", "2");
    d.Press(DialogOk);
  });
  script.File(chosen);
  // Both factors start at 0, so reading back 10 for X shows that the dialog wrote out the default
  // it displayed.
  double x = 0, y = 0;
  std::string path;
  EXPECT_EQ(GnuplotDataExchangeDialog(MainFrameOrNull(), &x, &y, &path), 1);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(path, chosen);
  // Cancel ends it with nothing handed out.
  script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
  // -1 serves as a marker; it is still there after Cancel, which shows that nothing was written.
  x = -1;
  EXPECT_EQ(GnuplotDataExchangeDialog(MainFrameOrNull(), &x, &y, &path), 0);
  EXPECT_EQ(x, -1.0);
}

}  // namespace
