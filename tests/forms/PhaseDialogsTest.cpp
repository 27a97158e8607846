// The small dialogs of the phase evaluation: spatial phase shifting's two
// thresholds (both refusals shown), the fringe-order determination's points
// and jump, and the speckle filter options with their Carre and filter-mode
// enabling, their refusals and what each remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "forms/FormScript.h"
#include "commands/CommandIds.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseFrameSets.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;
// Each test starts from a reset of the headless services and of the three remembered records (SPS,
// UID, PHOD). The dialogs open with what these records hold, so without the reset a value accepted
// in one test would show in the next.
class PhaseDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears the recorded messages and selector calls, so the counts and texts checked later hold
    // only what this test produced.
    headless::Reset();
    SPS = SpatialPhaseShiftingRecord();
    UID = DetermineOrdersRecord();
    PHOD = PhaseOfDifferenceRecord();
  }
};

// --- Spatial phase shifting -------------------------------------------------------------

// One opening of a dialog answered by the action.
template <class Run>
auto Answered(formscript::Action action, Run run) {
  // The script lives until run returns, so the action queued on it answers the dialog that run
  // opens. Script holds the queued actions; the helper only relies on the action being applied to
  // that opening.
  Script script;
  script.Then(std::move(action));
  return run();
}

TEST_F(PhaseDialogsTest, SpatialThresholdsStartAtZeroAndAreAcceptedAtTheirLimits) {
  // Sentinels of -1 that no accepted entry produces, so any write by the dialog shows.
  double visibility = -1.0;
  int imaxImin = -1;
  auto run = [&] { return SpatialPhaseShiftingDialog(nullptr, &visibility, &imaxImin); };
  // In these dialogs pressing 1 accepts and 4 cancels, as the returns of 1 and 0 show.
  const auto firstOpening = [](Form& f) {
    EXPECT_EQ(f.Title(), "Spatial Phase Shifting");
    // Id finds a row by its label, so the string must match the dialog's label character for
    // character, spelling and trailing spaces included.
    EXPECT_EQ(f.State(formscript::Id(f, "Minimal Required Visibilility (%)")).text, "0");
    EXPECT_EQ(f.State(formscript::Id(f, "Minimal Value for Imax-Imin")).text, "0");
    f.Press(1);
  };
  ASSERT_EQ(Answered(firstOpening, run), 1);
  EXPECT_EQ(visibility, 0.0);
  EXPECT_EQ(imaxImin, 0);

  struct Case {
    const char* visibility;
    const char* imaxImin;
    std::vector<std::string> refusals;
  };
  const char* kVisibility = "The Minimal Visibility must be in the Range 0-100%";
  const char* kImaxImin = "The Minimal Value for Imax-Imin must be > 0";
  // "100" and an Imax-Imin of "0" are accepted, so both limits are inclusive. "nan" is refused, so
  // the range test also rejects a value that is not a number.
  const Case cases[] = {
      {"100", "0", {}},
      {"12.5", "7", {}},
      {"-0.5", "3", {kVisibility}},
      {"100.5", "3", {kVisibility}},
      {"nan", "3", {kVisibility}},
      {"50", "-1", {kImaxImin}},
      // A wrong pair: both messages, the visibility's first.
      {"150", "-3", {kVisibility, kImaxImin}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.visibility) + " / " + c.imaxImin);
    // Reset for each case, so the messages compared below come only from this case.
    headless::Reset();
    // Kept so a refused case can be shown to leave the remembered visibility as it was.
    const SpatialPhaseShiftingRecord before = SPS;
    const auto typed = [&c](Form& f) {
      f.Type(SpatialVisibility, c.visibility);
      f.Type(SpatialImaxImin, c.imaxImin);
      f.Press(1);
      // The dialog closes on OK only when nothing is refused. Otherwise it stays open and is
      // cancelled, which makes the call return 0.
      EXPECT_EQ(f.Ended(), c.refusals.empty());
      if (!f.Ended()) f.Press(4);
    };
    // Set back to the sentinel each time, so a case that writes nothing is told apart from one
    // that writes.
    visibility = -1.0;
    ASSERT_EQ(Answered(typed, run), c.refusals.empty() ? 1 : 0);
    std::vector<std::string> texts;
    for (const headless::MessageRecord& m : headless::Messages()) {
      texts.push_back(m.text);
      // Every refusal, visibility or Imax-Imin, is shown under this one title.
      EXPECT_EQ(m.title, "Phase-Shift: Mask");
    }
    EXPECT_EQ(texts, c.refusals);
    if (!c.refusals.empty()) {
      EXPECT_EQ(visibility, -1.0) << "nothing written";
      EXPECT_EQ(SPS.minVisibility, before.minVisibility) << "nothing remembered";
    }
  }
  // The last accepted pair opens the next call.
  const auto reopened = [](Form& f) {
    // "100"/"0" and then "12.5"/"7" are the only accepted cases. The refused ones after them
    // remember nothing, so 12.5 and 7 are what reopen.
    EXPECT_EQ(f.State(SpatialVisibility).text, "12.5");
    EXPECT_EQ(f.State(SpatialImaxImin).text, "7");
    f.Press(4);
  };
  EXPECT_EQ(Answered(reopened, run), 0);
}

// --- Determine orders -----------------------------------------------------------------------

TEST_F(PhaseDialogsTest, DetermineOrdersTakesPointsInsideTheFieldAndRemembersTheJumpAsTyped) {
  // These starting values appear as the start fields' text, "12" and "34".
  int x = 12, y = 34, zx = 1, zy = 2;
  double jump = 0.0;
  // Null zero-phase pointers leave the zero-phase rows out of the form and keep the "Determine
  // Orders" title.
  auto withoutZero = [&] {
    return DetermineOrdersDialog(nullptr, &x, &y, &jump, nullptr, nullptr, 100, 50);
  };
  // With zero-phase pointers given, the dialog shows the zero rows under the title "Unwrap with
  // Step Function".
  auto withZero = [&] { return DetermineOrdersDialog(nullptr, &x, &y, &jump, &zx, &zy, 100, 50); };
  const auto firstOpening = [](Form& f) {
    EXPECT_EQ(f.Title(), "Determine Orders");
    EXPECT_EQ(f.State(formscript::Id(f, "Phase  Jump    ")).text, "Pi");
    EXPECT_EQ(f.State(formscript::Id(f, "Unwrap Start  x")).text, "12");
    EXPECT_EQ(f.State(formscript::Id(f, "Unwrap Start  y")).text, "34");
    EXPECT_FALSE(f.Has(OrdersZeroX));
    f.Press(1);
  };
  ASSERT_EQ(Answered(firstOpening, withoutZero), 1);
  // The jump field opens as the text "Pi" and is read back as kPi.
  EXPECT_EQ(jump, kPi);

  struct Case {
    int row;
    const char* text;
    const char* message;  // null: accepted
  };
  // The field is 100 by 50, so x must lie in 0 to 99 and y in 0 to 49. For example, "100" for x is
  // one past the last column and is refused.
  const Case cases[] = {
      {OrdersStartX, "99", nullptr},
      {OrdersStartX, "100", "Value of Unwrap Start x must be >= 0 and <= 99"},
      {OrdersStartX, "-1", "Value of Unwrap Start x must be >= 0 and <= 99"},
      {OrdersStartY, "50", "Value of Unwrap Start y must be >= 0 and <= 49"},
      {OrdersZeroX, "100", "Value of Zero Phase x must be >= 0 and <= 99"},
      {OrdersZeroY, "abc", nullptr},  // no digits: 0
      {OrdersZeroY, "49", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    headless::Reset();
    const auto typed = [&c](Form& f) {
      EXPECT_EQ(f.Title(), "Unwrap with Step Function");
      f.Type(c.row, c.text);
      f.Press(1);
      EXPECT_EQ(f.Ended(), c.message == nullptr);
      if (!f.Ended()) f.Press(4);
    };
    // zx goes back to 1 before each case, so a refused case can be shown to leave it untouched.
    zx = 1;
    EXPECT_EQ(Answered(typed, withZero), c.message ? 0 : 1);
    if (c.message) {
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text, c.message);
      EXPECT_EQ(headless::Messages()[0].title, "Invalid Point");
      EXPECT_EQ(zx, 1) << "nothing written";
    }
  }
  // Only the last case writes zy, as 49. No accepted case types zero x, and it is reset to 1
  // before each case, so it ends as 1.
  EXPECT_EQ(std::make_pair(zx, zy), std::make_pair(1, 49));

  // A jump typed as an expression comes back as typed; with only the zero
  // phase x asked for, its y row is missing and not written.
  const auto expression = [](Form& f) {
    // With only the zx pointer given, only the x row of the zero phase is shown.
    EXPECT_TRUE(f.Has(OrdersZeroX));
    EXPECT_FALSE(f.Has(OrdersZeroY));
    f.Type(OrdersJump, "2*PI");
    f.Type(OrdersZeroX, "7");
    f.Press(1);
  };
  ASSERT_EQ(Answered(expression,
                     [&] { return DetermineOrdersDialog(nullptr, &x, &y, &jump, &zx, nullptr, 100, 50); }),
            1);
  // The expression "2*PI" is evaluated to twice kPi, and its text is what the next opening shows.
  EXPECT_EQ(jump, 2 * kPi);
  EXPECT_EQ(zx, 7);
  const auto shownAsTyped = [](Form& f) {
    EXPECT_EQ(f.State(OrdersJump).text, "2*PI");
    f.Press(4);
  };
  // Even without the zero rows the jump opens as typed, so the remembered jump is its text, not
  // the number.
  EXPECT_EQ(Answered(shownAsTyped, withoutZero), 0);
}

// --- Speckle filter options -------------------------------------------------------------------

    struct FilterOptions {
    // Every output starts at -1, so a field the dialog does not write keeps that mark. pool, for
    // example, stays -1 outside a file-pool run.
    int mode = 0, repeats = -1, width = -1, height = -1, filterMode = -1, iterations = -1,
      pool = -1;
    };

    // One opening answered by the action.
    int RunFilterOptions(FilterOptions& out, int command, formscript::Action action,
                     bool inPool = false) {
    // Kept alive across the call, so the queued action answers this opening.
    Script script;
    script.Then(std::move(action));
    // mode is both ways: the caller's command goes in, and the chosen method index comes out when
    // the method can be chosen.
    out.mode = command;
    return PhaseOfDifferenceFilterDialog(nullptr, inPool, &out.mode, &out.repeats, &out.width,
                                       &out.height, &out.filterMode, &out.iterations, &out.pool);
    }

    TEST_F(PhaseDialogsTest, FilterOptionsOpenWithTheTemporalMethodsAndTheirStartValues) {
  const auto firstOpening = [](Form& f) {
    EXPECT_EQ(f.Title(), "Speckle Phase-Of-Difference Filter Options");
    EXPECT_EQ(f.Table().okLabel, "Continue ->");
    const int method = formscript::Id(f, "Phase Shift Mode   ");
    const std::vector<std::string> methods = {
        "Three Frame Technique 90°", "Three Frame Technique 120°",
        "Four Frame Technique",      "4+1 Frame Technique",
        "6+1 Frame Technique",       "Carre Technique",
        "6 Frame with Nonlinearity Correction"};
    EXPECT_EQ(f.ItemOf(method).choices, methods);
    // The method opens at index 1, and pressing OK hands back mode 1. The width and height
    // selections of 1 come back as 5.
    EXPECT_EQ(f.State(method).selection, 1);
    EXPECT_TRUE(f.State(method).enabled);
    EXPECT_EQ(f.State(formscript::Id(f, "Filter Mode")).selection, 0);
    EXPECT_EQ(f.State(formscript::Id(f, "Filter Width    ")).selection, 1);
    EXPECT_EQ(f.State(formscript::Id(f, "Filter Height   ")).selection, 1);
    EXPECT_EQ(f.State(formscript::Id(f, "Filter Repeats")).text, "1");
    EXPECT_EQ(f.State(formscript::Id(f, "Iterations       ")).text, "1");
    EXPECT_FALSE(f.Has(DifferenceFilePoolMode));
    f.Press(1);
  };
  FilterOptions out;
  // The phase-of-difference command is the one that lets the method be chosen, so mode is
  // overwritten with the selection.
  ASSERT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, firstOpening), 1);
  EXPECT_EQ(out.mode, 1);
  EXPECT_EQ(out.repeats, 1);
  EXPECT_EQ(out.width, 5);
  EXPECT_EQ(out.height, 5);
  EXPECT_EQ(out.filterMode, 0);
  EXPECT_EQ(out.iterations, 1);
  EXPECT_EQ(out.pool, -1) << "written only in a file-pool run";

  // The reference phase field: the method cannot be chosen, the caller's
  // command stays; the largest size is 31.
  const auto referenceField = [](Form& f) {
    EXPECT_EQ(f.Title(), "Filter Options for Reference Phase Field");
    EXPECT_FALSE(f.State(DifferenceMethod).enabled);
    f.Select(DifferenceWidth, 14);
    f.Press(1);
  };
  // With the speckle four-frame command the method row is disabled and mode keeps the command.
  // Width selection 14 gives the largest size, 31.
  ASSERT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpeckle4Frame, referenceField), 1);
  EXPECT_EQ(out.mode, kCmdPhaseShiftSpeckle4Frame);
  EXPECT_EQ(out.width, 31);

  // In a file-pool run the pool's arrangement is asked and handed back.
  const auto poolRun = [](Form& f) {
    // A failing ASSERT here returns only from this lambda, not from the test.
    ASSERT_TRUE(f.Has(DifferenceFilePoolMode));
    EXPECT_EQ(f.ItemOf(DifferenceFilePoolMode).choices.size(), 3u);
    f.Select(DifferenceFilePoolMode, 2);
    f.Press(1);
  };
  ASSERT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, poolRun, true), 1);
  EXPECT_EQ(out.pool, 2);
}

TEST_F(PhaseDialogsTest, CarreDisablesTheIterationsAndTheUserKernelTheFilterItems) {
  // The four items that the user-kernel filter mode disables together.
  static const int kFilterItems[] = {DifferenceWidth, DifferenceHeight, DifferenceRepeats,
                                     DifferenceIterations};
  const auto chooseCarre = [](Form& f) {
    // Typed before Carre is chosen, to show the text survives the disabling.
    f.Type(DifferenceIterations, "4");
    f.Select(DifferenceMethod, 5);  // Carre
    EXPECT_FALSE(f.State(DifferenceIterations).enabled);
    EXPECT_EQ(f.State(DifferenceIterations).text, "4") << "the text stays";
    f.Select(DifferenceMethod, 2);
    EXPECT_TRUE(f.State(DifferenceIterations).enabled);
    f.Select(DifferenceMethod, 5);
    f.Press(1);
  };
  FilterOptions out;
  ASSERT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, chooseCarre), 1);
  EXPECT_EQ(out.mode, 5);
  // The disabled iterations field is still read, so the 4 typed earlier comes back.
  EXPECT_EQ(out.iterations, 4) << "a disabled field is read too";

  // Carre remembered: the iterations open as 1, disabled. The user kernel
  // disables the four filter items at once and is remembered even when the
  // dialog is cancelled.
  const auto userKernel = [](Form& f) {
    // Carre is remembered as the starting method, and with it the iterations open as "1",
    // disabled.
    EXPECT_EQ(f.State(DifferenceMethod).selection, 5);
    EXPECT_EQ(f.State(DifferenceIterations).text, "1");
    EXPECT_FALSE(f.State(DifferenceIterations).enabled);
    f.Select(DifferenceFilterMode, 1);
    for (int id : kFilterItems) EXPECT_FALSE(f.State(id).enabled) << id;
    f.Press(4);
  };
  // The dialog is cancelled, yet the filter mode chosen before Cancel is already in PHOD.
  EXPECT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, userKernel), 0);
  EXPECT_EQ(PHOD.filterMode, 1);

  // At the opening the filter mode enables nothing.
  PHOD.startSelection = 0;
  // Opened with filter mode 1, all four items are still enabled, so the disabling happens only on
  // a change of selection. Choosing 0 then leaves them enabled.
  const auto reopened = [](Form& f) {
    EXPECT_EQ(f.State(DifferenceFilterMode).selection, 1);
    for (int id : kFilterItems) EXPECT_TRUE(f.State(id).enabled) << id;
    f.Select(DifferenceFilterMode, 0);
    EXPECT_TRUE(f.State(DifferenceRepeats).enabled);
    f.Press(4);
  };
  EXPECT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, reopened), 0);
}

// The repeats are checked before the iterations, and each refusal shows a single message.
TEST_F(PhaseDialogsTest, FilterOptionsRefuseFewerThanOneRepeatOrIteration) {
  struct Case {
    const char* repeats;
    const char* iterations;
    const char* message;
    const char* title;
  };
  // "none" has no digits and reads as 0. With both at 0 only the repeats message appears, so a
  // refusal stops the checks that follow.
  const Case cases[] = {
      {"0", "3", "At least 1 Filter Turn would make Sense", "Error in Filter Repeats"},
      {"none", "3", "At least 1 Filter Turn would make Sense", "Error in Filter Repeats"},
      {"0", "0", "At least 1 Filter Turn would make Sense", "Error in Filter Repeats"},
      {"2", "0", "At least 1 Phaser Reconstruction Iteration would make Sense",
       "Error in Iteration Number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.repeats) + " / " + c.iterations);
    headless::Reset();
    const auto typed = [&c](Form& f) {
      f.Type(DifferenceRepeats, c.repeats);
      f.Type(DifferenceIterations, c.iterations);
      f.Press(1);
      // A refusal keeps the box open, so it is cancelled to end the call with 0.
      EXPECT_FALSE(f.Ended());
      f.Press(4);
    };
    FilterOptions out;
    EXPECT_EQ(RunFilterOptions(out, kCmdPhaseShiftSpecklePhaseOfDifference, typed), 0);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, c.message);
    EXPECT_EQ(headless::Messages()[0].title, c.title);
    // PHOD.repeats keeps its reset value of 1, showing a refused entry is not stored.
    EXPECT_EQ(PHOD.repeats, 1) << "nothing stored";
  }
}

// --- Frame sets ------------------------------------------------------------------------------

TEST(PhaseFrameSets, EachCommandReadsItsFramesUnderTheirLabels) {
  using Labels = std::vector<std::string>;
  // Turns the labels into strings for comparison. method matters only for the phase-of-difference
  // command and defaults to 0.
  auto labels = [](int command, int method = 0) {
    Labels out;
    for (const char* l : PhaseFrameLabels(command, method)) out.push_back(l);
    return out;
  };
  EXPECT_EQ(labels(kCmdPhaseShiftThreeFrame90), (Labels{" 45°", "135°", "225°"}));
  EXPECT_EQ(labels(kCmdPhaseShiftFourPlusOneFrame),
            (Labels{"-180°", " -90°", "   0°", "  90°", " 180°"}));
  EXPECT_EQ(labels(kCmdPhaseShiftSixPlusOneFrame).size(), 7u);
  EXPECT_EQ(labels(kCmdPhaseShiftCarre)[1], "Image2 (phi-a/2) ");
  EXPECT_EQ(labels(kCmdPhaseShiftSixFrameNonlinearity).size(), 6u);
  // The speckle commands end with the object frame; kCmdPhaseShiftSpecklePhaseOfDifference takes
  // its method's frames.
  EXPECT_EQ(labels(kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftFourFrame),
            (Labels{"  0°", " 90°", "180°", "270°", "Object Frame"}));
  // Carre's four frames plus the object frame give five labels.
  EXPECT_EQ(labels(kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftCarre).size(), 5u);
  // The speckle four-frame command reads the same frames as phase of difference with the
  // four-frame method.
  EXPECT_EQ(labels(kCmdPhaseShiftSpeckle4Frame),
            labels(kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftFourFrame));
  EXPECT_EQ(labels(kCmdPhaseShiftSpeckle4Plus1Frame),
            (Labels{"Ref.   0°", "Ref.  90°", "Ref. 180°", "Ref. 270°", "Object Frame"}));
  // Neither the phase-of-difference command as its own method, nor spatial phase shifting as a
  // method or a command, has frame labels.
  EXPECT_TRUE(labels(kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftSpecklePhaseOfDifference)
                  .empty());
  EXPECT_TRUE(labels(kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftSpatial120).empty());
  EXPECT_TRUE(labels(kCmdPhaseShiftSpatial120).empty());
}

}  // namespace
