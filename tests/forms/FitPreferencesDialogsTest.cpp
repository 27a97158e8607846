// The fit preferences: start values, the refusals one at a time in their
// order (a value that is no number reported first), Enter as OK, and the
// Voigt twin's own switches and memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FitPreferencesDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

class FitPreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The preference records are globals that outlive a dialog, so both are restored to their
    // start values here.
    headless::Reset();
    HooksPreferences = HooksPreferencesRecord();
    VoigtPreferences = VoigtPreferencesRecord();
  }
  // Each output starts at -1 so a value the dialog never wrote stays visible.
  struct Out {
    int iterations = -1;
    double epsilon = -1.0;
    double deviation = -1.0;
    int propagation = -1;
  };
  static int RunHooks(Out& out) {
    return HooksPreferencesDialog(nullptr, &out.iterations, &out.epsilon, &out.deviation,
                                  &out.propagation);
  }
};

TEST_F(FitPreferencesTest, HooksPreferencesOpenWithTheFitsStartValues) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Hooks Preferences");
    EXPECT_EQ(f.State(formscript::Id(f, "Number of Iterations")).text, "50");
    // The labels carry trailing spaces, and Id finds an item only by its exact label text.
    EXPECT_EQ(f.State(formscript::Id(f, "Relative Epsilon    ")).text, "1e-05");
    EXPECT_EQ(f.State(formscript::Id(f, "Standard Devation   ")).text, "0.314");
    EXPECT_FALSE(f.State(formscript::Id(f, "Use Error Propagation")).checked);
    f.Press(1);
  });
  Out out;
  ASSERT_EQ(RunHooks(out), 1);
  EXPECT_EQ(out.iterations, 50);
  EXPECT_EQ(out.epsilon, 1e-5);
  EXPECT_EQ(out.deviation, 0.314);
  // The propagation check box is handed back as 0 or 1.
  EXPECT_EQ(out.propagation, 0);
}

TEST_F(FitPreferencesTest, RefusalsComeOneAtATimeInTheirOrder) {
  const char* kIterations = "Number of Iterations be >= 5 and <= 200";
  const char* kFloat = "Floating Point Error";
  struct Case {
    const char* iterations;
    const char* epsilon;
    const char* deviation;
    std::vector<std::string> titles;  // of the boxes shown; empty: accepted
    const char* refusal;
  };
  // The limits 5 and 200 are both accepted, and "12abc" passes as 12 because only the leading
  // integer is read.
  const Case cases[] = {
      {"5", "1e-5", "0.3", {}, nullptr},
      {"200", "2", "1", {}, nullptr},
      {"12abc", "1e-5", "0.3", {}, nullptr},
      {"4", "1e-5", "0.3", {"Error in Hooks Preferences"}, kIterations},
      {"201", "0", "0.3", {"Error in Hooks Preferences"}, kIterations},
      {"50", "0", "0.3", {"Error in Hooks Preferences"}, "Epsilon must be > 0"},
      {"50", "-1e-3", "0.3", {"Error in Hooks Preferences"}, "Epsilon must be > 0"},
      {"50", "1e-5", "0", {"Error in Hooks Preferences"}, "Standard Deviation must be > 0"},
      // No number: the floating-point report first, then the refusal.
      {"50", "invalid", "0.3", {kFloat, "Error in Hooks Preferences"}, "Epsilon must be > 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iterations) + " " + c.epsilon + " " + c.deviation);
    headless::Reset();
    HooksPreferences = HooksPreferencesRecord();
    Script s;
    // A refused OK leaves the form open, so the case presses Cancel to end it, and the dialog then
    // returns 0.
    s.Then([&c](Form& f) {
      f.Type(FitIterations, c.iterations);
      f.Type(FitEpsilon, c.epsilon);
      f.Type(FitStandardDeviation, c.deviation);
      f.Press(1);
      EXPECT_EQ(f.Ended(), c.refusal == nullptr);
      if (!f.Ended()) f.Press(4);
    });
    Out out;
    EXPECT_EQ(RunHooks(out), c.refusal ? 0 : 1);
    std::vector<std::string> titles;
    for (const headless::MessageRecord& m : headless::Messages()) titles.push_back(m.title);
    EXPECT_EQ(titles, c.titles);
    if (c.refusal) {
      EXPECT_EQ(headless::Messages().back().text, c.refusal);
      // A refused OK stores nothing, so the record keeps its start value of 50.
      EXPECT_EQ(HooksPreferences.iterations, 50) << "nothing stored";
      EXPECT_EQ(out.iterations, -1) << "nothing written";
    }
  }
}

TEST_F(FitPreferencesTest, EnterActsAsOkAndTheAcceptedValuesOpenTheNextCall) {
  Script script;
  script.Then([](Form& f) {
    f.Type(FitIterations, "80");
    f.Type(FitStandardDeviation, "0.5");
    f.SetCheck(FitErrorPropagation, true);
    // Enter in a text field presses OK, so the checks run and the values are stored.
    f.Enter(FitStandardDeviation);
    EXPECT_TRUE(f.Accepted());
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(FitIterations).text, "80");
    EXPECT_EQ(f.State(FitStandardDeviation).text, "0.5");
    EXPECT_TRUE(f.State(FitErrorPropagation).checked);
    f.Type(FitIterations, "90");
    // Closing the window returns 0 and discards the typed 90.
    f.Close();
  });
  Out out;
  ASSERT_EQ(RunHooks(out), 1);
  EXPECT_EQ(out.iterations, 80);
  EXPECT_EQ(out.deviation, 0.5);
  EXPECT_EQ(out.propagation, 1);
  Out closed;
  EXPECT_EQ(RunHooks(closed), 0);
  EXPECT_EQ(HooksPreferences.iterations, 80) << "closing the window cancels";
}

TEST_F(FitPreferencesTest, TheVoigtTwinHasItsOwnSwitchesAndMemory) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Voigt Preferences");
    EXPECT_EQ(f.State(FitIterations).text, "30");
    EXPECT_EQ(f.State(FitStandardDeviation).text, "0.6");
    // The Voigt form reuses the item ids but gives two of them labels of its own.
    EXPECT_EQ(f.IdOfLabel("Use Precise Fit Mode"), FitPreciseMode);
    EXPECT_EQ(f.IdOfLabel("Update First Guess Values"), FitUpdateFirstGuess);
    EXPECT_FALSE(f.Has(FitErrorPropagation));
    f.Type(FitIterations, "3");
    // 3 is below 5, so OK is refused and the form stays open for the next try.
    f.Press(1);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Error in Voigt Preferences");
    f.Type(FitIterations, "40");
    f.SetCheck(FitUpdateFirstGuess, true);
    f.Press(1);
  });
  int iterations = 0, precise = -1, update = -1;
  double epsilon = 0, deviation = 0;
  ASSERT_EQ(VoigtPreferencesDialog(nullptr, &iterations, &epsilon, &deviation, &precise, &update), 1);
  EXPECT_EQ(iterations, 40);
  // The precise mode box was never checked, so it is handed back as 0.
  EXPECT_EQ(precise, 0);
  EXPECT_EQ(update, 1);
  int kept = 0;
  // Null pointers skip the values that are not wanted.
  GetVoigtPreferences(&kept, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(kept, 40);
  // Accepting the Voigt dialog leaves the Hooks record at its own start value.
  EXPECT_EQ(HooksPreferences.iterations, 50) << "the twins keep apart";
}

}  // namespace
