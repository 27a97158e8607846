// The parameters of a synthetic fringe image: the start values of both
// forms, the refusals in their order, the absolute width and height, and
// what each form remembers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/FormScript.h"
#include "forms/InterferogramDialog.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// Each test starts from cleared headless services and a fresh InterferogramValues record, because
// the form both reads and stores that record. Otherwise an accepted form in one test would change
// the start values that the next test checks.
class InterferogramDialogTest : public testing::Test {
 protected:
  // headless::Reset() clears the recorded messages, so each Messages() check sees only its own
  // test's messages.
  void SetUp() override {
    headless::Reset();
    InterferogramValues = InterferogramRecord();
  }

  // The full form with every output.
  struct Full {
    // Every output starts at -1. A -1 left after the call shows that a refused or cancelled form
    // wrote nothing, as the refusal test checks for width.
    int minimum = -1, maximum = -1, width = -1, height = -1, shape = -1, absolute = -1;
    // phase works both ways: the form shows the phase passed in as its start text, so a caller's
    // value must be set here before the call.
    double phase = 0.0, fringes = -1, amplitude = -1, density = -1;
  };
  // Passing all ten pointers asks for the full form with the fringe, size, shape and noise fields.
  // It returns 1 for an accepted OK and 0 otherwise.
  static int RunFull(Full& out) {
    return InterferogramDialog(nullptr, &out.minimum, &out.maximum, &out.phase, &out.fringes,
                               &out.width, &out.height, &out.shape, &out.amplitude, &out.density,
                               &out.absolute);
  }
};

TEST_F(InterferogramDialogTest, TheFirstFullFormShowsTheStartValues) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Interferogram");
    // Pairs of control id and expected start text. The phase text is exactly the value put into
    // out.phase before the call.
    const std::vector<std::pair<int, std::string>> texts = {
        {FringesText, "20"},  {WidthText, "512"},      {HeightText, "512"},
        {MinimumText, "0"},   {MaximumText, "255"},    {PhaseShiftText, "0.1234567890123456"},
        {DensityText, "1"},   {AmplitudeText, "0"},
    };
    for (const auto& [id, text] : texts) EXPECT_EQ(f.State(id).text, text) << id;
    EXPECT_TRUE(f.State(AbsoluteNoiseCheck).checked);
    EXPECT_EQ(f.State(ShapeBox).selection, 0);
    // IdOfLabel looks the field up by its exact label text, including the degree sign and the
    // double spaces.
    EXPECT_EQ(f.IdOfLabel("Phi Shift  ( ° )"), PhaseShiftText);
    EXPECT_EQ(f.IdOfLabel("Maximum Intensity Imax  (Imin-255]"), MaximumText);
    // Code 1 accepts the form here, as the result 1 below shows.
    f.Press(1);
  });
  Full out;
  out.phase = 0.1234567890123456;
  // ASSERT stops the test, so the output checks never run against a refused form.
  ASSERT_EQ(RunFull(out), 1);
  EXPECT_EQ(out.fringes, 20.0);
  EXPECT_EQ(out.width, 512);
  EXPECT_EQ(out.height, 512);
  EXPECT_EQ(out.minimum, 0);
  EXPECT_EQ(out.maximum, 255);
  EXPECT_EQ(out.phase, 0.1234567890123456);
  EXPECT_EQ(out.density, 1.0);
  EXPECT_EQ(out.amplitude, 0.0);
  EXPECT_EQ(out.absolute, 1);
  EXPECT_EQ(out.shape, 0);
}

TEST_F(InterferogramDialogTest, RefusalsInTheirOrderKeepTheBoxOpen) {
  struct Case {
    std::vector<std::pair<int, std::string>> typed;
    bool absolute;
    const char* message;  // null: accepted
  };
  // Case order follows the check order. The first case types a bad fringe count and a bad density,
  // yet only the fringe message appears. Amplitude 1.5 is refused only with the absolute box off.
  // The maximum's message names the typed minimum, for example "> 100". A width of 0 passes.
  const Case cases[] = {
      {{{FringesText, "0"}, {DensityText, "0"}}, true, "Number of Fringes Must be > 0"},
      {{{FringesText, "abc"}}, true, "Number of Fringes Must be > 0"},
      {{{DensityText, "0"}}, true, "Noise Density Must be > 0 and <= 1"},
      {{{DensityText, "1.5"}}, true, "Noise Density Must be > 0 and <= 1"},
      {{{AmplitudeText, "-0.1"}}, true, "Noise Amplitude Must be >= 0"},
      {{{AmplitudeText, "1.5"}}, false, "Relative Noise Amplitude Must be <= 1"},
      {{{AmplitudeText, "1.5"}}, true, nullptr},
      {{{MinimumText, "255"}}, true, "Minimum Intensity must be >= 0 and <= 254"},
      {{{MinimumText, "-1"}}, true, "Minimum Intensity must be >= 0 and <= 254"},
      {{{MinimumText, "100"}, {MaximumText, "100"}}, true, "Maximum Intensity must be > 100 and <= 255"},
      {{{MinimumText, "10"}, {MaximumText, "256"}}, true, "Maximum Intensity must be > 10 and <= 255"},
      {{{MinimumText, "254"}, {MaximumText, "255"}}, true, nullptr},
      {{{WidthText, "0"}}, true, nullptr},
  };
  // Services and the record are reset per case, since an accepted case would store its values as
  // the next case's start values.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "accepted");
    headless::Reset();
    InterferogramValues = InterferogramRecord();
    Script script;
    script.Then([&c](Form& f) {
      for (const auto& [id, text] : c.typed) f.Type(id, text);
      // The box is set in every case, because only the relative-noise case needs it off.
      f.SetCheck(AbsoluteNoiseCheck, c.absolute);
      f.Press(1);
      EXPECT_EQ(f.Ended(), c.message == nullptr);
      // Code 4 closes a refused form, so the call returns 0.
      if (!f.Ended()) f.Press(4);
    });
    Full out;
    EXPECT_EQ(RunFull(out), c.message ? 0 : 1);
    if (c.message) {
      // Exactly one message shows that the first failing check stops the others from reporting.
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text, c.message);
      EXPECT_EQ(headless::Messages()[0].title, "Error in Interferogram");
      EXPECT_EQ(headless::Messages()[0].type, MessageError);
      EXPECT_EQ(out.width, -1) << "nothing written";
      EXPECT_EQ(InterferogramValues.fringes, 20.0) << "nothing stored";
    } else {
      EXPECT_TRUE(headless::Messages().empty());
    }
  }
}

TEST_F(InterferogramDialogTest, ANegativeSizeIsTakenAsItsAbsoluteValue) {
  Script script;
  script.Then([](Form& f) {
    // Negative texts are accepted and turned into their absolute values.
    f.Type(WidthText, "-640");
    f.Type(HeightText, "-480");
    f.Select(ShapeBox, 2);
    f.Press(1);
  });
  // This second callback runs for the second call and shows the remembered width, height and
  // shape. So what is stored is already the absolute value, and Press(4) then cancels.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(WidthText).text, "640");
    EXPECT_EQ(f.State(HeightText).text, "480");
    EXPECT_EQ(f.State(ShapeBox).selection, 2);
    f.Press(4);
  });
  Full out;
  ASSERT_EQ(RunFull(out), 1);
  EXPECT_EQ(out.width, 640);
  EXPECT_EQ(out.height, 480);
  EXPECT_EQ(out.shape, 2);
  // This call only shows the remembered values to the second callback; cancelling it returns 0.
  Full cancelled;
  EXPECT_EQ(RunFull(cancelled), 0);
}

TEST_F(InterferogramDialogTest, TheShortFormAsksForGreyLevelsAndPhaseAlone) {
  Script script;
  script.Then([](Form& f) {
    // With null pointers for the fringe and shape outputs, those fields are not shown at all.
    EXPECT_FALSE(f.Has(FringesText));
    EXPECT_FALSE(f.Has(ShapeBox));
    // The start text comes from the caller's phase of -90, not from a remembered value.
    EXPECT_EQ(f.State(PhaseShiftText).text, "-90");
    f.Type(MinimumText, "20");
    f.Type(MaximumText, "200");
    f.Type(PhaseShiftText, "45");
    f.Press(1);
  });
  int minimum = -1, maximum = -1;
  double phase = -90.0;
  // Nulls for the seven outputs after phase select the short form.
  ASSERT_EQ(InterferogramDialog(nullptr, &minimum, &maximum, &phase, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(minimum, 20);
  EXPECT_EQ(maximum, 200);
  EXPECT_EQ(phase, 45.0);
  // The next full form shows the grey levels of the short one and its own
  // remembered values.
  EXPECT_EQ(InterferogramValues.minimum, 20);
  EXPECT_EQ(InterferogramValues.fringes, 20.0);
  EXPECT_EQ(InterferogramValues.width, 512);
}

}  // namespace
