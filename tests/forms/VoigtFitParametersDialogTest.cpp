// The start parameters of a Voigt fit: one row of three fields per line,
// shown with six decimals; OK stores the typed values for the fit and
// refuses what is no number or a negative Lorentz width; Cancel stores
// nothing; a number of lines outside 1 to 16 shows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/VoigtFitParametersDialog.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using dialogkit::ItemKind;
using formscript::Script;

class VoigtFitParametersDialogTest : public testing::Test {
 protected:
  // Each test starts from reset headless services and a fresh record, so a dialog opened at
  // program start shows zeros.
  void SetUp() override {
    headless::Reset();
    VFD = VoigtFitParametersRecord();
  }
};

TEST_F(VoigtFitParametersDialogTest, ALineCountOutsideTheTableShowsNothing) {
  // The script holds no action, so any form that opens fails the test; an empty list of titles
  // also shows that none opened.
  Script script;  // a form shown without an action fails the test
  // 0 and -3 fall below 1, and 17 is above 16.
  for (int lines : {0, -3, 17})
    EXPECT_EQ(VoigtFitParametersDialog(nullptr, lines), 0) << lines;
  EXPECT_TRUE(script.Titles().empty());
}

TEST_F(VoigtFitParametersDialogTest, TwoLinesAtProgramStartShowZerosInTwoRows) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Voigt Fit Parameters");
    std::vector<std::string> labels, texts;
    std::vector<bool> newRow;
    for (std::size_t i = 0; i < f.Count(); ++i) {
      ASSERT_EQ(f.ItemAt(i).kind, ItemKind::Text);
      labels.push_back(f.ItemAt(i).label);
      texts.push_back(f.StateAt(i).text);
      // A field that does not share the row of the field before it starts a new row, so each
      // line's centre field opens a row.
      newRow.push_back(!f.ItemAt(i).layout.sameRow);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Line Center  1", "Const. Factor  1",
                                                "Lorentz Width  1", "Line Center  2",
                                                "Const. Factor  2", "Lorentz Width  2"}));
    EXPECT_EQ(texts, std::vector<std::string>(6, "0.000000"));
    // The pattern true, false, false repeats once per line, which gives one row of three fields
    // for each line.
    EXPECT_EQ(newRow, (std::vector<bool>{true, false, false, true, false, false}));
    f.Press(formscript::kCancel);
  });
  EXPECT_EQ(VoigtFitParametersDialog(nullptr, 2), 0);
}

TEST_F(VoigtFitParametersDialogTest, OkStoresTheTypedValuesAndTheNextOpeningShowsThem) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Count(), 48u);
    EXPECT_EQ(f.ItemAt(45).label, "Line Center 16");
    f.Type(VoigtFieldId(0, VoigtCentre), "656.28");
    f.Type(VoigtFieldId(0, VoigtFactor), "-2.5e3");
    // The field takes the expression "PI/8" as well as plain numbers; pi/8 = 0.3926990... shows as
    // "0.392699" on the next opening.
    f.Type(VoigtFieldId(0, VoigtLorentzWidth), "PI/8");
    f.Type(VoigtFieldId(15, VoigtCentre), "1/3");
    f.Press(formscript::kOk);
  });
  ASSERT_EQ(VoigtFitParametersDialog(nullptr, 16), 1);
  EXPECT_EQ(VFD.lineCount, 16);
  EXPECT_EQ(VFD.lines[0].centre, 656.28);
  EXPECT_EQ(VFD.lines[0].factor, -2500.0);
  EXPECT_DOUBLE_EQ(VFD.lines[0].lorentzWidth, M_PI / 8);
  EXPECT_DOUBLE_EQ(VFD.lines[15].centre, 1.0 / 3.0);
  EXPECT_EQ(VFD.lines[1].centre, 0.0);

  script.Then([](Form& f) {
    EXPECT_EQ(f.State(VoigtFieldId(0, VoigtCentre)).text, "656.280000");
    EXPECT_EQ(f.State(VoigtFieldId(0, VoigtFactor)).text, "-2500.000000");
    EXPECT_EQ(f.State(VoigtFieldId(0, VoigtLorentzWidth)).text, "0.392699");
    // Cancel keeps nothing of what was typed.
    f.Type(VoigtFieldId(0, VoigtCentre), "1");
    f.Press(formscript::kCancel);
  });
  // The record keeps its 16 lines of values even though only one line is shown here.
  EXPECT_EQ(VoigtFitParametersDialog(nullptr, 1), 0);
  EXPECT_EQ(VFD.lines[0].centre, 656.28);
}

TEST_F(VoigtFitParametersDialogTest, OkRefusesWhatIsNoNumberAndNegativeWidths) {
  struct Case {
    int line;
    int column;
    const char* typed;
    const char* refusal;
  };
  const Case cases[] = {
      {0, VoigtCentre, "abc", "Invalid Value for \"Line Center  1\""},
      {1, VoigtFactor, "", "Invalid Value for \"Const. Factor  2\""},
      {0, VoigtLorentzWidth, "NAN", "Invalid Value for \"Lorentz Width  1\""},
      {1, VoigtCentre, "MAX", "Invalid Value for \"Line Center  2\""},
      {1, VoigtLorentzWidth, "INF", "Invalid Value for \"Lorentz Width  2\""},
      {1, VoigtLorentzWidth, "-0.5", "Lorentz Width  2 must be >= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case is reset on its own, so ShownErrors holds only the refusal from this case.
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      f.Type(VoigtFieldId(0, VoigtCentre), "500");
      f.Type(VoigtFieldId(c.line, c.column), c.typed);
      f.Press(formscript::kOk);
      // A refused OK leaves the form open, and typing "0" into the same field lets the second OK
      // end it.
      EXPECT_FALSE(f.Ended());
      // Mended, the values are taken.
      f.Type(VoigtFieldId(c.line, c.column), "0");
      f.Press(formscript::kOk);
    });
    // The 7 set before opening must be replaced by the typed value, which shows that the stored
    // result comes from the form.
    VFD.lines[0].centre = 7.0;
    EXPECT_EQ(VoigtFitParametersDialog(nullptr, 2), 1);
    EXPECT_EQ(formscript::ShownErrors(),
              std::vector<std::string>{std::string("Error in Voigt Fit Parameters: ") + c.refusal});
    EXPECT_EQ(VFD.lines[0].centre, c.line == 0 && c.column == VoigtCentre ? 0.0 : 500.0);
  }
}

TEST(VoigtTextFileFilterTest, OffersTextFiles) {
  EXPECT_STREQ(VoigtTextFileFilter(), "Text File (*.txt)|*.txt");
}

}  // namespace
