// The Gnuplot data exchange: the de-zoom factors start at 10, OK refuses a
// factor that is no number above 0 and hands out what it accepted, Browse
// puts the chosen script into its field, Cancel keeps nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/GnuplotDataExchangeDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

class GnuplotDataExchangeDialogTest : public testing::Test {
 protected:
  // Each test starts with no boxes recorded and the remembered factors at 10 with an empty path.
  void SetUp() override {
    headless::Reset();
    GPD = GnuplotDataExchangeRecord();
  }
  // Sentinels showing whether the dialog wrote each output.
  struct Out {
    double x = -1.0;
    double y = -1.0;
    std::string script = "untouched";
  };
  static int Run(Out& out) { return GnuplotDataExchangeDialog(nullptr, &out.x, &out.y, &out.script); }
};

TEST_F(GnuplotDataExchangeDialogTest, OkHandsOutTheFactorsAndTheScriptAndRemembersThem) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Gnuplot Data Exchange");
    // Looking the items up by label also checks that the labels exist.
    EXPECT_EQ(f.State(formscript::Id(f, "De-Zoom factor X ")).text, "10");
    EXPECT_EQ(f.State(formscript::Id(f, "De-Zoom factor Y ")).text, "10");
    EXPECT_EQ(f.State(formscript::Id(f, "Script-Path")).text, "");
    f.Type(GnuplotDezoomX, "2.5");
    // The test expects the typed "1/3" to give the value 1/3.
    f.Type(GnuplotDezoomY, "1/3");
    f.Type(GnuplotScriptPath, "C:\\plots\\surface.gp");
    f.Press(formscript::kOk);
  });
  Out out;
  ASSERT_EQ(Run(out), 1);
  EXPECT_EQ(out.x, 2.5);
  EXPECT_DOUBLE_EQ(out.y, 1.0 / 3.0);
  // Backslashes in the path are handed out as forward slashes.
  EXPECT_EQ(out.script, "C:/plots/surface.gp");

  script.Then([](Form& f) {
    EXPECT_EQ(f.State(GnuplotDezoomX).text, "2.5");
    // The remembered 1/3 is shown again in four significant digits.
    EXPECT_EQ(f.State(GnuplotDezoomY).text, "0.3333");  // four significant digits
    EXPECT_EQ(f.State(GnuplotScriptPath).text, "C:/plots/surface.gp");
    f.Type(GnuplotDezoomX, "7");
    f.Press(formscript::kCancel);
  });
  Out cancelled;
  EXPECT_EQ(Run(cancelled), 0);
  EXPECT_EQ(cancelled.x, -1.0);
  EXPECT_EQ(cancelled.script, "untouched");
  // The 7 typed before Cancel is not remembered; the factor from the last OK stays.
  EXPECT_EQ(GPD.dezoomX, 2.5);
}

TEST_F(GnuplotDataExchangeDialogTest, OkRefusesFactorsThatAreNoNumberAboveZero) {
  struct Case {
    int id;
    const char* typed;
    const char* refusal;
  };
  // Zero, negatives, an empty field and texts that are not ordinary numbers are all refused; each
  // refused OK leaves the form open and shows one box.
  const Case cases[] = {
      {GnuplotDezoomX, "0", "De-Zoom Factor X must be > 0"},
      {GnuplotDezoomX, "-4", "De-Zoom Factor X must be > 0"},
      {GnuplotDezoomX, "many", "De-Zoom Factor X must be > 0"},
      {GnuplotDezoomY, "", "De-Zoom Factor Y must be > 0"},
      {GnuplotDezoomY, "NAN", "De-Zoom Factor Y must be > 0"},
      {GnuplotDezoomY, "MAX", "De-Zoom Factor Y must be > 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      f.Type(c.id, c.typed);
      f.Press(formscript::kOk);
      EXPECT_FALSE(f.Ended());
      f.Press(formscript::kCancel);
    });
    Out out;
    EXPECT_EQ(Run(out), 0);
    EXPECT_EQ(formscript::ShownErrors(),
              std::vector<std::string>{std::string("Error in Gnuplot Data Exchange: ") + c.refusal});
    // A refused OK remembers neither factor.
    EXPECT_EQ(GPD.dezoomX, 10.0);
    EXPECT_EQ(GPD.dezoomY, 10.0);
  }
}

TEST_F(GnuplotDataExchangeDialogTest, BrowsePutsTheChosenScriptIntoItsField) {
  testfiles::TempDir dir;
  const std::string chosen = dir.File("wave.plt");
  Script script;
  script.Then([&](Form& f) {
    f.Type(GnuplotScriptPath, dir.Path() + "/old.gp");
    // The queued answer is used by the next file selector only, so the second Browse gets none.
    headless::QueueOpenFileAnswer(chosen.c_str());
    f.Press(GnuplotBrowse);
    EXPECT_EQ(f.State(GnuplotScriptPath).text, chosen);
    // A cancelled selector leaves the field.
    f.Press(GnuplotBrowse);
    EXPECT_EQ(f.State(GnuplotScriptPath).text, chosen);
    f.Press(formscript::kOk);
  });
  Out out;
  ASSERT_EQ(Run(out), 1);
  EXPECT_EQ(out.script, chosen);
  // Both Browse presses open the selector; the first starts from the folder and file name of the
  // path typed into the field.
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  const headless::SelectorRecord& first = headless::SelectorCalls()[0];
  EXPECT_EQ(first.title, "Select Gnuplot Script");
  EXPECT_EQ(first.folder, dir.Path());
  EXPECT_EQ(first.defaultName, "old.gp");
}

}  // namespace
