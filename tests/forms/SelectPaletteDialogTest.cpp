// The palette choice: the entry that matches the caller's palette, the live
// preview of every built-in palette picked, the mapping fields with their
// names for +-pi and what Atod makes of them, palette files read at OK and
// through Browse, and the refusal of a file that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "rules/ServiceRules.h"
#include "data/Numbers.h"
#include "forms/FormScript.h"
#include "forms/SelectPaletteDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;
std::string PaletteText() {
  std::string text;
  for (int i = 0; i < 256; ++i)
    text += std::to_string(i) + " " + std::to_string(255 - i) + " 0\n";
  return text;
}

class SelectPaletteTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    SPD = SelectPaletteRecord();
    WorkingFolder = dir.Path();
  }
  testfiles::TempDir dir;
  wxWindow* parent = formscript::WindowTitled("Image");
  std::vector<Palette> previews;
  PalettePreview preview = [this](const Palette& p) { previews.push_back(p); };
};

TEST_F(SelectPaletteTest, PicksABuiltInPaletteWithPreviewAndMapping) {
  Palette palette = BuiltInPalette(PalettePhax);
  double low = -kPi, high = 1.5;
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Select Palette");
    EXPECT_EQ(f.State(PaletteChoice).selection, PalettePhax);
    EXPECT_EQ(f.ItemOf(PaletteChoice).choices.size(), 23u);
    EXPECT_EQ(f.ItemOf(PaletteChoice).choices[22], "Read File");
    EXPECT_EQ(f.State(PaletteMappingMinimum).text, "-Pi");
    EXPECT_EQ(f.State(PaletteMappingMaximum).text, "1.5");
    EXPECT_FALSE(f.State(PaletteFileName).enabled);
    EXPECT_FALSE(f.State(PaletteBrowse).enabled);
    f.Select(PaletteChoice, 5);  // Jet
    f.Select(PaletteChoice, kReadPaletteFile);
    EXPECT_TRUE(f.State(PaletteFileName).enabled);
    EXPECT_TRUE(f.State(PaletteBrowse).enabled);
    f.Select(PaletteChoice, 9);  // Hot
    f.Type(PaletteMappingMinimum, "MIN");
    f.Type(PaletteMappingMaximum, "2*pi");
    f.Press(1);
  });
  ASSERT_EQ(SelectPaletteDialog(parent, preview, &palette, &low, &high), 1);
  // Jet and Hot were shown; "Read File" alone draws nothing.
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_TRUE(previews[0] == BuiltInPalette(5));
  EXPECT_TRUE(previews[1] == BuiltInPalette(9));
  EXPECT_TRUE(palette == BuiltInPalette(9));
  EXPECT_TRUE(IsMinMarker(low));
  EXPECT_DOUBLE_EQ(high, 2 * kPi);
  // The remembered file name starts in the working folder.
  EXPECT_EQ(SPD.fileName, dir.Path() + "/palette/jet.pal");
}

TEST_F(SelectPaletteTest, CancelWritesNothingAndPiIsShownByName) {
  Palette palette = BuiltInPalette(PaletteGrey);
  double low = 0.25, high = kPi;
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(PaletteMappingMinimum).text, "0.25");
    EXPECT_EQ(f.State(PaletteMappingMaximum).text, "Pi");
    f.Select(PaletteChoice, 2);
    f.Press(4);
  });
  EXPECT_EQ(SelectPaletteDialog(parent, preview, &palette, &low, &high), 0);
  EXPECT_TRUE(palette == BuiltInPalette(PaletteGrey));
  EXPECT_EQ(low, 0.25);
  EXPECT_EQ(previews.size(), 1u) << "the preview is the caller's to undo";
  // Without mapping pointers there are no mapping fields; without a
  // preview nothing is drawn.
  script.Then([](Form& f) {
    EXPECT_FALSE(f.Has(PaletteMappingMinimum));
    EXPECT_FALSE(f.Has(PaletteMappingMaximum));
    f.Select(PaletteChoice, 3);
    f.Press(1);
  });
  ASSERT_EQ(SelectPaletteDialog(parent, nullptr, &palette, nullptr, nullptr), 1);
  EXPECT_TRUE(palette == BuiltInPalette(3));
}

TEST_F(SelectPaletteTest, AnUnknownPaletteOpensOnTheFileWhichOkReads) {
  const std::string file = dir.File("ramp.pal");
  testfiles::WriteText(file, PaletteText());
  Palette palette = BuiltInPalette(PaletteGrey);
  palette.red[17] = 1;  // equal to no built-in palette
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(PaletteChoice).selection, kReadPaletteFile);
    EXPECT_TRUE(f.State(PaletteFileName).enabled);
    // The default file does not exist: refused, the dialog stays open.
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Type(PaletteFileName, file);
    f.Press(1);
  });
  ASSERT_EQ(SelectPaletteDialog(parent, preview, &palette, nullptr, nullptr), 1);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Cannot Read the Specified Palette File");
  EXPECT_EQ(headless::Messages()[0].title, "Error in Select Palette");
  EXPECT_EQ(headless::Messages()[0].type, 4);
  EXPECT_EQ(palette.red[200], 200);
  EXPECT_EQ(palette.green[200], 55);
  EXPECT_EQ(palette.blue[200], 0);
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(SPD.fileName, file);

  // OK with a built-in palette touches no file but remembers the field.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(PaletteFileName).text, file);
    f.Select(PaletteChoice, 0);
    f.Type(PaletteFileName, "/elsewhere/x.pal");
    f.Press(1);
  });
  ASSERT_EQ(SelectPaletteDialog(parent, preview, &palette, nullptr, nullptr), 1);
  EXPECT_EQ(SPD.fileName, "/elsewhere/x.pal");
}

TEST_F(SelectPaletteTest, BrowseReadsTheChosenFileAndShowsIt) {
  const std::string file = dir.File("chosen.pal");
  testfiles::WriteText(file, PaletteText());
  const std::string broken = dir.File("broken.pal");
  testfiles::WriteText(broken, "1 2 3\n4 5\n");
  Palette palette = BuiltInPalette(PaletteGrey);
  Script script;
  script.Then([&](Form& f) {
    f.Select(PaletteChoice, kReadPaletteFile);
    headless::QueueOpenFileAnswer(broken.c_str());
    f.Press(PaletteBrowse);
    EXPECT_EQ(f.State(PaletteFileName).text, broken);
    headless::QueueOpenFileAnswer(file.c_str());
    f.Press(PaletteBrowse);
    EXPECT_EQ(f.State(PaletteFileName).text, file);
    f.Press(1);
  });
  ASSERT_EQ(SelectPaletteDialog(parent, preview, &palette, nullptr, nullptr), 1);
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  ASSERT_EQ(headless::Messages().size(), 1u) << "the broken file";
  // Only the file that was read is shown.
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].green[3], 252);
  EXPECT_EQ(palette.red[3], 3);
}

}  // namespace
