// "Scaling Values": the two values checked for the method in order, the
// interpolation switch, what the dialog remembers and what it hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Numbers.h"
#include "forms/FormScript.h"
#include "forms/ScalingDialogs.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// Fixture: SetUp clears the dialog's remembered entries and the headless message log, so each test
// opens on the defaults and sees only its own messages.
class ScalingValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    ScalingValuesEntries = ScalingValuesRecord();
    headless::Reset();
  }
  // Joins each recorded message as "title: text", so one vector comparison checks the wording, the
  // order and the count of refusals.
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
    return shown;
  }
};

TEST_F(ScalingValuesTest, EachValueIsCheckedForTheMethodHorizontalFirst) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Scaling Values");
    EXPECT_EQ(f.State(ScalingValuesMethod).selection, 0);
    EXPECT_EQ(f.State(ScalingValuesHorizontal).text, "1");
    EXPECT_EQ(f.State(ScalingValuesVertical).text, "1");
    EXPECT_TRUE(f.State(ScalingValuesInterpolate).checked);
    // Both wrong: only the horizontal one is reported.
    f.Type(ScalingValuesHorizontal, "0");
    f.Type(ScalingValuesVertical, "25");
    // Both values are wrong here: horizontal 0 is below 0.1 and vertical 25 is above 10.
    f.Press(kOk);
    f.Type(ScalingValuesHorizontal, "10");
    // 10 is the inclusive upper bound, so horizontal now passes and vertical 25 draws the second
    // message.
    f.Press(kOk);
    f.Type(ScalingValuesVertical, "max");
    // With the scale-factor method, "max" is not accepted as a factor, so this gives the third
    // message and the dialog stays open.
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    // 0.1 is the inclusive lower bound, so the next OK ends the dialog, and the cleared check
    // comes back as interpolate 0.
    f.Type(ScalingValuesVertical, "0.1");
    f.SetCheck(ScalingValuesInterpolate, false);
    f.Press(kOk);
  });
  // Method and interpolate start at -1, so reading 0 afterwards proves the dialog wrote them.
  double h = 0, v = 0;
  int method = -1, interpolate = -1;
  EXPECT_EQ(ScalingValuesDialog(nullptr, &h, &v, &method, &interpolate), 1);
  EXPECT_EQ(h, 10.0);
  EXPECT_EQ(v, 0.1);
  EXPECT_EQ(method, 0);
  EXPECT_EQ(interpolate, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Invalid Value: Scale Factor in x-Direction must be >= 0.1 and <= 10",
                         "Invalid Value: Scale Factor in y-Direction must be >= 0.1 and <= 10",
                         "Invalid Value: Scale Factor in y-Direction must be >= 0.1 and <= 10"}));

  // A total size must only exceed 0 ("max" passes); the next opening shows
  // the entries accepted last, and Cancel hands back nothing.
  headless::Reset();
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(ScalingValuesHorizontal).text, "10");
    EXPECT_EQ(f.State(ScalingValuesVertical).text, "0.1");
    EXPECT_FALSE(f.State(ScalingValuesInterpolate).checked);
    // Selection 1 switches to total sizes, where the only bound is > 0, so -3 is refused for x.
    f.Select(ScalingValuesMethod, 1);
    f.Type(ScalingValuesHorizontal, "-3");
    f.Press(kOk);
    // "max" now passes for x, but "nan" is refused for y, giving the second of two messages.
    f.Type(ScalingValuesHorizontal, "max");
    f.Type(ScalingValuesVertical, "nan");
    f.Press(kOk);
    f.Type(ScalingValuesVertical, "0.5");
    f.Press(kOk);
  });
  EXPECT_EQ(ScalingValuesDialog(nullptr, &h, &v, &method, &interpolate), 1);
  // The "max" text comes back as MaxMarker rather than as a parsed number.
  EXPECT_EQ(h, MaxMarker);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(method, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Invalid Value: New Width in x-Direction must be > 0",
                         "Invalid Value: New Width in y-Direction must be > 0"}));

  script.Then([](Form& f) {
    f.Select(ScalingValuesMethod, 0);
    f.Type(ScalingValuesHorizontal, "2");
    f.Press(kCancel);
  });
  // h is set to 7 beforehand, so an unchanged 7 shows that Cancel writes nothing back.
  h = 7;
  EXPECT_EQ(ScalingValuesDialog(nullptr, &h, &v, &method, &interpolate), 0);
  EXPECT_EQ(h, 7.0);
  // The remembered method stays 1 from the last OK; the Cancel discards the re-selection of 0.
  EXPECT_EQ(ScalingValuesEntries.method, 1);
}

}  // namespace
