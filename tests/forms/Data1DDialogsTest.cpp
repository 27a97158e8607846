// The two dialogs of the 1D data commands: the scaling value checked for
// its method, the substitution's mode and fixed values, what each
// remembers and what it hands back.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "forms/Data1DDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Id;
using formscript::Script;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The codes of the OK and Cancel buttons.
using formscript::kCancel;
using formscript::kOk;

class Data1DDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    ScalingValueEntries = ScalingValueRecord();
    Substitution1DEntries = Substitution1DRecord();
    headless::Reset();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
    return shown;
  }
};

TEST(ScalingValue, TheValueIsCheckedForItsMethod) {
  struct Case {
    double value;
    int method;
    const char* refusal;
  };
  const Case cases[] = {
      {1, 0, ""},
      {0.1, 0, ""},
      {10, 0, ""},
      {0.0999, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {10.01, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {0, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {-2, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {MaxMarker, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {kNaN, 0, "Scale Factor must be >= 0.1 and <= 10"},
      {0.5, 1, ""},
      {MaxMarker, 1, ""},
      {0, 1, "New Width must be > 0"},
      {-3, 1, "New Width must be > 0"},
      {kNaN, 1, "New Width must be > 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScalingValueRefusal(c.value, c.method), c.refusal) << c.value << " " << c.method;
}

TEST_F(Data1DDialogsTest, ScalingValueRefusesAndKeepsItsLastAcceptedEntries) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Scaling Value");
    EXPECT_EQ(f.State(ScalingMethodItem).selection, 0);
    EXPECT_EQ(f.State(ScalingValueItem).text, "1");
    f.Type(ScalingValueItem, "25");
    f.Press(kOk);
    EXPECT_FALSE(f.Ended()) << "refused: the dialog stays open";
    f.Type(ScalingValueItem, "2.5");
    f.Press(kOk);
  });
  double value = 0;
  int method = -1;
  EXPECT_EQ(ScalingValueDialog(nullptr, &value, &method), 1);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(method, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "Invalid Value: Scale Factor must be >= 0.1 and <= 10"});

  // The next opening shows the accepted entries; Cancel hands back nothing.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(ScalingValueItem).text, "2.5");
    f.Select(ScalingMethodItem, 1);
    f.Type(ScalingValueItem, "max");
    f.Press(kCancel);
  });
  value = 7;
  EXPECT_EQ(ScalingValueDialog(nullptr, &value, &method), 0);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(ScalingValueEntries.method, 0);

  // A new width: "max" passes its check (the caller finds no such length).
  script.Then([](Form& f) {
    f.Select(ScalingMethodItem, 1);
    f.Type(ScalingValueItem, "max");
    f.Press(kOk);
  });
  EXPECT_EQ(ScalingValueDialog(nullptr, &value, &method), 1);
  EXPECT_EQ(value, MaxMarker);
  EXPECT_EQ(method, 1);
}

TEST_F(Data1DDialogsTest, SubstitutionTakesTheFixedValuesInTheirModeOnly) {
  Script script;
  // First opening: spline mode, the fixed values "max", "min", "0"
  // disabled; OK hands back the mode and leaves the values alone.
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Substitute Invalid Values");
    EXPECT_EQ(f.State(SubstitutionModeItem).selection, 0);
    EXPECT_EQ(f.State(Id(f, "Substitution for  \"+Infinity\"   ")).text, "max");
    EXPECT_EQ(f.State(Id(f, "Substitution for  \"-Infinity\"   ")).text, "min");
    EXPECT_EQ(f.State(Id(f, "Substitution for  \"Not a Number\"")).text, "0");
    for (int id : {SubstitutionPlusItem, SubstitutionMinusItem, SubstitutionNaNItem})
      EXPECT_FALSE(f.State(id).enabled) << id;
    f.Press(kOk);
  });
  double plus = 11, minus = 12, nan = 13;
  int mode = -1;
  EXPECT_EQ(SubstituteInvalidValues1DDialog(nullptr, &plus, &minus, &nan, &mode), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(plus, 11.0);
  EXPECT_EQ(nan, 13.0);

  // Fixed values through Atod: markers, products, a text without a number.
  script.Then([](Form& f) {
    f.Select(SubstitutionModeItem, 1);
    EXPECT_TRUE(f.State(SubstitutionPlusItem).enabled);
    f.Type(SubstitutionMinusItem, "-2*3");
    f.Type(SubstitutionNaNItem, "abc");
    f.Press(kOk);
  });
  EXPECT_EQ(SubstituteInvalidValues1DDialog(nullptr, &plus, &minus, &nan, &mode), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(plus, MaxMarker);
  EXPECT_EQ(minus, -6.0);
  EXPECT_EQ(nan, 0.0);

  // A mode clicked is remembered even after Cancel; the texts are not.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubstitutionMinusItem).text, "-2*3");
    f.Type(SubstitutionMinusItem, "5");
    f.Select(SubstitutionModeItem, 0);
    f.Press(kCancel);
  });
  EXPECT_EQ(SubstituteInvalidValues1DDialog(nullptr, &plus, &minus, &nan, &mode), 0);
  EXPECT_EQ(Substitution1DEntries.mode, 0);
  EXPECT_EQ(Substitution1DEntries.texts[1], "-2*3");
  EXPECT_TRUE(headless::Messages().empty());
}

}  // namespace
