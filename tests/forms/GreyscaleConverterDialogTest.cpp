// The greyscale converter: the weights each converter shows and which
// fields it leaves enabled and editable, the converter remembered at every
// click and the weights only with OK, and the integer reading of the fields.
#include <gtest/gtest.h>

#include <string>

#include "forms/FormScript.h"
#include "forms/GreyscaleConverterDialog.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// The three fields as "text|enabled editable" each.
std::string Fields(const Form& f) {
  // Each field gives its text, then + when enabled or - when disabled, then e when editable or r
  // when read-only.
  std::string s;
  for (int id : {GreyscaleRed, GreyscaleGreen, GreyscaleBlue}) {
    const dialogkit::ItemState& state = f.State(id);
    s += "[" + state.text + "]" + (state.enabled ? "+" : "-") + (state.editable ? "e " : "r ");
  }
  return s;
}

class GreyscaleConverterTest : public testing::Test {
 protected:
  // Resets the remembered converter and weights, so each test starts from the standard weights.
  void SetUp() override { GCD = GreyscaleConverterRecord(); }
  // Sentinels showing whether the dialog wrote the weights.
  int red = -9, green = -9, blue = -9;
  wxWindow* parent = formscript::WindowTitled("Picture");
};

TEST_F(GreyscaleConverterTest, TheFirstOpeningOffersTheStandardWeights) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Greyscale Converter");
    EXPECT_EQ(f.State(GreyscaleConverters).selection, ConverterStandard);
    // Five converters are offered.
    EXPECT_EQ(f.ItemOf(GreyscaleConverters).choices.size(), 5u);
    EXPECT_EQ(f.ItemOf(GreyscaleRed).label, "Red  ");
    EXPECT_EQ(f.ItemOf(GreyscaleBlue).label, "Blue ");
    // The standard weights add up to 256 (77 + 151 + 28), as the 256 of each single-colour
    // converter does.
    EXPECT_EQ(Fields(f), "[ 77]+r [151]+r [ 28]+r ");
    f.Press(1);
  });
  ASSERT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 1);
  EXPECT_EQ(red, 77);
  EXPECT_EQ(green, 151);
  EXPECT_EQ(blue, 28);
}

TEST_F(GreyscaleConverterTest, EachConverterFillsAndEnablesTheFields) {
  const struct {
    int converter;
    const char* fields;
    int r, g, b;
  } cases[] = {
      {ConverterRed, "[256]+r [  0]-r [  0]-r ", 256, 0, 0},
      {ConverterGreen, "[  0]-r [256]+r [  0]-r ", 0, 256, 0},
      {ConverterBlue, "[  0]-r [  0]-r [256]+r ", 0, 0, 256},
      {ConverterCustomize, "[ 77]+e [151]+e [ 28]+e ", 77, 151, 28},
      {ConverterStandard, "[ 77]+r [151]+r [ 28]+r ", 77, 151, 28},
  };
  // One Script holds all five actions, one queued before each call; c is captured by reference,
  // and cases outlives every action.
  Script script;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.converter);
    script.Then([&c](Form& f) {
      f.Select(GreyscaleConverters, c.converter);
      EXPECT_EQ(Fields(f), c.fields);
      f.Press(1);
    });
    ASSERT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 1);
    EXPECT_EQ(red, c.r);
    EXPECT_EQ(green, c.g);
    EXPECT_EQ(blue, c.b);
  }
}

TEST_F(GreyscaleConverterTest, TheConverterSurvivesCancelTheWeightsDoNot) {
  Script script;
  script.Then([](Form& f) {
    f.Select(GreyscaleConverters, ConverterGreen);
    f.Press(4);
  });
  EXPECT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 0);
  EXPECT_EQ(red, -9) << "nothing is written on Cancel";
  // The converter is remembered at the click, even on Cancel; the weights keep their start value
  // 77.
  EXPECT_EQ(GCD.converter, ConverterGreen);
  EXPECT_EQ(GCD.red, 77);
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(GreyscaleConverters).selection, ConverterGreen);
    EXPECT_EQ(Fields(f), "[  0]-r [256]+r [  0]-r ");
    // Close ends the form without OK, so the dialog returns 0.
    f.Close();
  });
  EXPECT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 0);
}

TEST_F(GreyscaleConverterTest, CustomWeightsAreReadAsLeadingIntegersAndShownAgain) {
  Script script;
  script.Then([](Form& f) {
    f.Select(GreyscaleConverters, ConverterCustomize);
    f.Type(GreyscaleRed, "1");
    // Leading spaces are skipped and reading stops at the x, giving -1; "abc" reads 0.
    f.Type(GreyscaleGreen, "  -1x");
    f.Type(GreyscaleBlue, "abc");
    f.Press(1);
  });
  ASSERT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 1);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(green, -1);
  EXPECT_EQ(blue, 0) << "a text without a number reads 0; nothing is refused";
  // Customize opens with the remembered weights, right-aligned; a negative
  // weight keeps its sign so that OK reads it back unchanged.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(GreyscaleConverters).selection, ConverterCustomize);
    EXPECT_EQ(Fields(f), "[  1]+e [ -1]+e [  0]+e ");
    f.Press(1);
  });
  ASSERT_EQ(GreyscaleConverterDialog(parent, &red, &green, &blue), 1);
  EXPECT_EQ(green, -1);
}

}  // namespace
