// The Mask menu in the running program: shapes, the pen, masks by value and
// by frequency, removing, inverting and mirroring the mask, writing a value
// into the masked pixels, and mask files. The masked pixels are read from
// the display picture (index 255) and compared with hand-made sets.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/ImageFiles.h"
#include "data/Numbers.h"
#include "forms/MaskDialogs.h"
#include "support/FieldBuilders.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Pixels;
using guitest::Rectangle;

Pixels MaskedPixels(const DataBitmapWindow* window) {
  return guitest::MaskedPixels(window->DisplayPicture());
}

Pixels Joined(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A dialog action: the text typed into the one field, OK pressed.
std::function<void(DialogDriver&)> TypeText(const std::string& prompt, const std::string& text) {
  // Prompt and text are captured by value because the returned action runs later, when the command
  // opens its dialog, after this function's arguments are gone.
  return [prompt, text](DialogDriver& d) {
    EXPECT_TRUE(ShowsPrompt(d, prompt)) << prompt;
    d.SetText(0, text);
    d.Press(DialogOk);
  };
}

// The question of the mask area answered with a choice (0 the selected
// area, 1 the whole picture).
std::function<void(DialogDriver&)> AreaChoice(int choice) {
  // The title is checked before the choice, so a script answering the wrong dialog fails here
  // instead of selecting some other radio box.
  return [choice](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Mask");
    guitest::Select(d.Radio(0), choice);
    d.Press(DialogOk);
  };
}

class MaskCommandsTest : public guitest::DataCommandTest {
 protected:
  // Mask commands start on the whole picture without the area question; tests that need the
  // question turn the preference on. The two dialog records are reset so that no entry left by an
  // earlier test fills this test's dialogs.
  void SetUp() override {
    DataCommandTest::SetUp();
    SetPreference(kCmdPrefMaskOperationsInSelectedArea, false);
    MaskIntervalEntries = MaskIntervalRecord();
    MaskInvalidValuesEntries = MaskInvalidValuesRecord();
  }
  // The menu command picks the draw mode and ApplyDrawMode hands it to the canvas before the
  // selection is set; a failing ASSERT here returns only from this helper, so the calling test
  // goes on.
  static void DrawRectangle(DataBitmapWindow* window, int x1, int y1, int x2, int y2) {
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
    window->Canvas()->ApplyDrawMode();
    ASSERT_TRUE(window->Canvas()->ChangeSelection(
        [&](SelectionModel& s) { return s.SetRectangle(x1, y1, x2, y2); }));
  }
  static void DrawLine(DataBitmapWindow* window, int x1, int y1, int x2, int y2) {
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);
    window->Canvas()->ApplyDrawMode();
    ASSERT_TRUE(window->Canvas()->ChangeSelection(
        [&](SelectionModel& s) { return s.SetLine(x1, y1, x2, y2); }));
  }
  // Gathers the text of every message the script answered, in order, so a whole sequence of
  // messages is compared at once.
  static std::vector<std::string> Texts(const ModalScript& script) {
    std::vector<std::string> texts;
    for (const auto& m : script.Messages()) texts.push_back(m.text);
    return texts;
  }
};

// --- Shapes and the pen ------------------------------------------------------------------

TEST_F(MaskCommandsTest, AreasMaskTheRectangleOrAllAroundIt) {
  DataBitmapWindow* window = OpenImage("r.img", fieldtest::Ramp(10, 8));
  ASSERT_NE(window, nullptr);
  // The corners (6,4) and (3,2) are ordered into x 3..6 and y 2..4, both ends included.
  DrawRectangle(window, 6, 4, 3, 2);  // drawn from the lower right
  RunIn(window, kCmdMaskInsideArea);
  EXPECT_EQ(MaskedPixels(window), Rectangle(3, 2, 6, 4));
  RunIn(window, kCmdMaskRemoveMask);  // Remove Mask over the whole picture
  EXPECT_TRUE(MaskedPixels(window).empty());

  // Touching the upper left corner: only the parts right and below.
  DrawRectangle(window, 0, 0, 4, 3);
  RunIn(window, kCmdMaskOutsideArea);
  // The rectangle covers x 0..4 and y 0..3, which is 20 pixels. The other 60 pixels of the 10 x 8
  // picture are masked: 20 to its right in rows 0..3 and 40 in rows 4..7.
  EXPECT_EQ(MaskedPixels(window), Joined(Rectangle(5, 0, 9, 3), Rectangle(0, 4, 9, 7)));
  // The data never change.
  EXPECT_EQ(fieldtest::PixelsOf(window->ImageData()), fieldtest::PixelsOf(fieldtest::Ramp(10, 8)));
}

TEST_F(MaskCommandsTest, ThePenHasAShapeAndAnOddWidth) {
  DataBitmapWindow* window = OpenImage("r.img", fieldtest::Ramp(40, 20));
  ASSERT_NE(window, nullptr);
  // A new window starts with a square pen 13 wide.
  EXPECT_TRUE(window->Settings().pen.square);
  EXPECT_EQ(window->Settings().pen.width, 13);

  const char* prompt = "Please Enter a Pen Width for the Mask (Must be >0 and odd)";
  {
    ModalScript script;
    // An even width, 4, is refused with an error titled like the window, and the width stays at
    // 13.
    script.Dialog(TypeText(prompt, "4")).Message();
    RunIn(window, kCmdMaskPenWidth);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Invalid Pen Width for the Mask Entered! Must be >0 and odd!");
    EXPECT_EQ(script.Messages()[0].title, Title(window));
    EXPECT_EQ(script.Messages()[0].type, MessageError);
    EXPECT_EQ(window->Settings().pen.width, 13);
  }
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      // The dialog offers the current width; 5.9 becomes 5, so the fraction is cut off, not
      // rounded.
      EXPECT_EQ(d.Text(0)->GetValue(), "13");  // the current width
      d.SetText(0, "5.9");
      d.Press(DialogOk);
    });
    RunIn(window, kCmdMaskPenWidth);
    EXPECT_EQ(window->Settings().pen.width, 5);
  }
  // The circular and square pen items are checked as a pair: choosing one unchecks the other.
  RunIn(window, kCmdMaskCircularPenEnabled);
  EXPECT_FALSE(window->Settings().pen.square);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdMaskCircularPenEnabled));
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdMaskSquarePenEnabled));

  // A circular pen of width 5 along a line two pixels below the top masks
  // nothing; three pixels below, the discs reach the top row from x = 2 to
  // 37 only; the square pen masks up to the border.
  DrawLine(window, 0, 1, 39, 1);
  RunIn(window, kCmdMaskLine);
  EXPECT_TRUE(MaskedPixels(window).empty());
  DrawLine(window, 0, 3, 39, 3);
  RunIn(window, kCmdMaskLine);
  Pixels masked = MaskedPixels(window);
  EXPECT_EQ(masked.count({0, 1}), 0u);
  EXPECT_EQ(masked.count({2, 1}), 1u);
  EXPECT_EQ(masked.count({39, 1}), 0u);
  RunIn(window, kCmdMaskSquarePenEnabled);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdMaskSquarePenEnabled));
  DrawLine(window, 0, 18, 39, 18);
  RunIn(window, kCmdMaskLine);
  masked = MaskedPixels(window);
  // The square pen of width 5 reaches two rows on each side of the line at y = 18. So row 19, the
  // picture's last, is masked at every column with both ends included, unlike the circular pen
  // near the top.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(masked.count({x, 19}), 1u) << x;

  // Selected points: the pen at each.
  RunIn(window, kCmdMaskRemoveMask);
  guitest::DrawPoints(window, {{10, 10}, {30, 10}});
  RunIn(window, kCmdMaskSelectedPoints);
  // Width 5 reaches two pixels each way, so the points mask the 5 x 5 squares x 8..12 and x
  // 28..32, both at y 8..12.
  EXPECT_EQ(MaskedPixels(window), Joined(Rectangle(8, 8, 12, 12), Rectangle(28, 8, 32, 12)));
}

// Transforming 32 x 16 gives a 33 x 17 spectrum with the zero frequency at pixel (16, 8), and the
// three points are entered relative to it.
TEST_F(MaskCommandsTest, ACircleThroughThreePointsOfFrequencyDataIsEnteredAboutTheCentre) {
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Filled(32, 16, 9));
  ASSERT_NE(image, nullptr);
  Run(kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  ASSERT_EQ(spectrum->Width(), 33);
  ASSERT_EQ(spectrum->Height(), 17);
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Three Point Selection");
    // (-3, 0), (3, 0), (0, 3) about the zero frequency (16, 8).
    const char* entries[] = {"-3", "0", "3", "0", "0", "3"};
    for (int i = 0; i < 6; ++i) d.SetText(i, entries[i]);
    d.Press(DialogOk);
  });
  RunIn(spectrum, kCmdMaskCircle);
  const Pixels masked = MaskedPixels(spectrum);
  // The disc of radius 3 about the pixel (16, 8).
  EXPECT_EQ(masked.count({16, 8}), 1u);
  EXPECT_EQ(masked.count({13, 8}), 1u);
  EXPECT_EQ(masked.count({19, 8}), 1u);
  EXPECT_EQ(masked.count({16, 11}), 1u);
  // Traced: (16, 11) lies 3 from the centre and is inside. (16, 12) lies 4 away and (19, 11) about
  // 4.24 away, so both are outside.
  EXPECT_EQ(masked.count({16, 12}), 0u);
  EXPECT_EQ(masked.count({19, 11}), 0u);
  // The protocol gives the centre in frequency coordinates, so pixel (16, 8) appears as (0,0).
  EXPECT_NE(guitest::ProtocolContents().find("\nMasked Circle with r=3, center (0,0)."),
            std::string::npos);
}

// --- Frequencies --------------------------------------------------------------------------

TEST_F(MaskCommandsTest, ZeroAndNyquistFrequenciesAreMaskedInFrequencyDataOnly) {
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Filled(8, 4, 9));
  ASSERT_NE(image, nullptr);
  // Both items are disabled for an image, and running the command anyway through RunIn still masks
  // nothing.
  for (int id : {kCmdMaskZeroFrequency, kCmdMaskNyquistFrequencies})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
  RunIn(image, kCmdMaskZeroFrequency);
  EXPECT_TRUE(MaskedPixels(image).empty());
  Run(kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  // An 8 x 4 image gives a 9 x 5 spectrum with its zero frequency at (4, 2).
  ASSERT_EQ(spectrum->Width(), 9);
  ASSERT_EQ(spectrum->Height(), 5);
  RunIn(spectrum, kCmdMaskZeroFrequency);
  EXPECT_EQ(MaskedPixels(spectrum), (Pixels{{4, 2}}));
  RunIn(spectrum, kCmdMaskNyquistFrequencies);
  // The Nyquist frequencies form the outer ring of the 9 x 5 picture: 45 pixels less the 7 x 3
  // interior is 24. Joined with the zero frequency masked before, that makes 25.
  Pixels border = Rectangle(0, 0, 8, 4);
  for (const auto& p : Rectangle(1, 1, 7, 3)) border.erase(p);
  border.emplace(4, 2);
  EXPECT_EQ(MaskedPixels(spectrum), border);
}

// --- By value ---------------------------------------------------------------------------------

TEST_F(MaskCommandsTest, ExtremeValuesAreMaskedOnlyInsideTheChosenArea) {
  // Inside the area x 1..3, y 1..2 the values are 12, 90, 90 and 30, 12, 90. So the minimum 12 is
  // masked at (1,1) and (2,2), while the picture's own minimum, 3 at (4,1), lies outside and stays
  // unmasked.
  const ByteField image = fieldtest::ImageFromRows({{12, 50, 60, 70, 12},
                                                    {40, 12, 90, 90, 3},
                                                    {40, 30, 12, 90, 91}});
  DataBitmapWindow* window = OpenImage("e.img", image);
  ASSERT_NE(window, nullptr);
  SetPreference(kCmdPrefMaskOperationsInSelectedArea, true);
  DrawRectangle(window, 1, 1, 3, 2);
  {
    ModalScript script;
    script.Dialog(AreaChoice(0));
    RunIn(window, kCmdMaskMinimalValues);
  }
  EXPECT_EQ(MaskedPixels(window), (Pixels{{1, 1}, {2, 2}}));
  {
    ModalScript script;
    script.Dialog(AreaChoice(1));
    RunIn(window, kCmdMaskMaximalValues);
  }
  // Choice 1 takes the whole picture, so its maximum, 91 at (4,2), is added to the mask already
  // there.
  EXPECT_EQ(MaskedPixels(window), (Pixels{{1, 1}, {2, 2}, {4, 2}}));
}

TEST_F(MaskCommandsTest, IntervalsAndInvalidValuesOf2DData) {
  const DoubleField data = fieldtest::FromRows(
      {{-1.5, 0.0, 2.5, PositiveInfinity}, {NegativeInfinity, InvalidValue, 7.0, 1.0}});
  DataBitmapWindow* window = OpenData("d.dat", data);
  ASSERT_NE(window, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Interval Ranges for Mask");
      guitest::Type(d, "1st Limit", "MIN");
      guitest::Type(d, "2nd Limit", "2.5");
      d.Press(DialogOk);
    });
    RunIn(window, kCmdMaskInterval);  // within the smallest value, -1.5, and 2.5
  }
  // The interval masks -1.5, 0 and 2.5 (the upper limit itself included) and the 1.0 at (3,1). The
  // infinities, the invalid value and 7.0 stay unmasked.
  EXPECT_EQ(MaskedPixels(window), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Mask Invalid Values");
      guitest::Click(guitest::Named<wxCheckBox>(d, "Mask  \"+Infinity\"  Values"), false);
      d.Press(DialogOk);
    });
    RunIn(window, kCmdMaskInvalidValues);
  }
  // With "+Infinity" unchecked, only -Infinity at (0,1) and the invalid value at (1,1) are added;
  // +Infinity at (3,0) stays out.
  EXPECT_EQ(MaskedPixels(window), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {0, 1}, {1, 1}}));
  // Images allow 0..255 and no invalid values.
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(4, 2));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdMaskInvalidValues));
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    guitest::Type(d, "1st Limit", "300");
    d.Press(DialogOk);
    // 300 lies outside 0..255, so the error message is shown and the dialog stays open for new
    // entries.
    ASSERT_TRUE(d.Dialog().IsShown());
    guitest::Type(d, "1st Limit", "1.7");
    guitest::Type(d, "2nd Limit", "12");
    guitest::Select(d.Radio(0), 0);
    d.Press(DialogOk);
  });
  script.Message();
  RunIn(image, kCmdMaskInterval);  // outside 1 .. 12
  EXPECT_EQ(Texts(script), std::vector<std::string>{"Value of 1st Limit must be >= 0 and <= 255"});
  // Ramp(4,2) holds 0..3 and 10..13. The 1 at (1,0) stays unmasked, so 1.7 was cut to 1, and only
  // 0 and 13 lie outside the limits.
  EXPECT_EQ(MaskedPixels(image), (Pixels{{0, 0}, {3, 1}}));
}

// --- Taking pixels away, mirroring ------------------------------------------------------------

TEST_F(MaskCommandsTest, InvertTwiceGivesTheMaskBackAndRemoveKeepsTheData) {
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::TiltedPlane(6, 5));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(1, 1, 2, 3));
  // The copy of the display picture and the window count let the double inversion be checked as
  // exact and in place.
  const ByteField before = window->DisplayPicture().Copy();
  const size_t windows = guitest::OpenWindowCount();
  RunIn(window, kCmdMaskInvertMask);
  // The 30 pixels of 6 x 5, less the 2 x 3 square at x 1..2, y 1..3, leave 24 masked after the
  // first inversion.
  Pixels inverted = Rectangle(0, 0, 5, 4);
  for (const auto& p : Rectangle(1, 1, 2, 3)) inverted.erase(p);
  EXPECT_EQ(MaskedPixels(window), inverted);
  RunIn(window, kCmdMaskInvertMask);
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), fieldtest::PixelsOf(before));
  EXPECT_EQ(guitest::OpenWindowCount(), windows) << "always in place";

  // Remove Mask in the selected area only.
  SetPreference(kCmdPrefMaskOperationsInSelectedArea, true);
  DrawRectangle(window, 2, 0, 5, 4);
  ModalScript script;
  script.Dialog(AreaChoice(0));
  RunIn(window, kCmdMaskRemoveMask);
  // The rectangle covers x 2..5, so of the square only column 1, rows 1..3, keeps its mask.
  EXPECT_EQ(MaskedPixels(window), Rectangle(1, 1, 1, 3));
  EXPECT_EQ(fieldtest::Values(window->Data()), fieldtest::Values(fieldtest::TiltedPlane(6, 5)));
}

TEST_F(MaskCommandsTest, MirrorsUniteOrIntersectTheMaskWithItsMirror) {
  // Each case starts from the single pixel (10, 20) in the 100 x 80 picture; its point mirror is
  // (99 - 10, 79 - 20) = (89, 59). Mask priority joins the pixel with its mirror. Image priority
  // keeps only pixels whose mirror is masked too, so the lone pixel vanishes.
  const struct {
    int id;
    Pixels expected;
  } cases[] = {
      {kCmdMaskSymmetrizeMaskPriority, {{10, 20}, {89, 59}}},  // point mirror
      {kCmdMaskSymmetrizeImagePriority, {}},
      {kCmdMaskMirrorHMaskPriority, {{10, 20}, {10, 59}}},  // rows from the bottom
      {kCmdMaskMirrorHImagePriority, {}},
      {kCmdMaskMirrorVMaskPriority, {{10, 20}, {89, 20}}},  // columns from the right
      {kCmdMaskMirrorVImagePriority, {}},
  };
  DataBitmapWindow* window = OpenImage("m.img", fieldtest::Filled(100, 80, 40));
  ASSERT_NE(window, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    RunIn(window, kCmdMaskRemoveMask);
    ASSERT_TRUE(window->DataCanvas()->MaskSquare(10, 20, 1, 1));
    RunIn(window, c.id);
    EXPECT_EQ(MaskedPixels(window), c.expected);
  }
  // Both sides masked: intersection keeps them.
  RunIn(window, kCmdMaskRemoveMask);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(10, 20, 1, 1));
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(89, 59, 1, 1));
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(50, 50, 1, 1));
  RunIn(window, kCmdMaskSymmetrizeImagePriority);
  // (10,20) and (89,59) are each other's point mirror, so both stay. The mirror of (50,50), which
  // is (49,29), is unmasked, so (50,50) is dropped.
  EXPECT_EQ(MaskedPixels(window), (Pixels{{10, 20}, {89, 59}}));
}

// --- Substituting values ---------------------------------------------------------------------

TEST_F(MaskCommandsTest, SubstituteWritesIntoTheMaskedPixelsOfTheArea) {
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::TiltedPlane(4, 3));
  ASSERT_NE(window, nullptr);
  // MaskSquare takes a corner, a width and a height, so here it masks x 1..2 in row 1.
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(1, 1, 2, 1));
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_TRUE(ShowsPrompt(d, "Please Enter the Mask Value to Write into the 2D-Data"));
      EXPECT_EQ(d.Text(0)->GetValue(), "invalid");
      d.Press(DialogOk);
    });
    RunIn(window, kCmdMaskSubstituteMaskedValues);
  }
  // Accepting the offered "invalid" opens the result as a new active window. Its masked pixels
  // hold invalid values and all other pixels keep 2 + 3x - y.
  DataBitmapWindow* result = ActiveDataWindow();
  ASSERT_NE(result, window);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool masked = y == 1 && (x == 1 || x == 2);
      EXPECT_EQ(IsValidValue(result->Data()[y][x]), !masked) << x << "," << y;
      if (!masked) {
        EXPECT_EQ(result->Data()[y][x], 2.0 + 3.0 * x - y);
      }
    }
  EXPECT_EQ(MaskedPixels(result), (Pixels{{1, 1}, {2, 1}})) << "the mask goes along";
  EXPECT_EQ(fieldtest::Values(window->Data()), fieldtest::Values(fieldtest::TiltedPlane(4, 3)));

  // An image: MAX is the image's largest grey, written only inside the area.
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  const char* imagePrompt = "Please Enter the Mask Value to Write into the Image (0<=value<=255)";
  DataBitmapWindow* image = OpenImage("r.img", fieldtest::Ramp(5, 3));
  // All five columns of row 0 are masked, while the area drawn later covers only columns 2..4.
  ASSERT_TRUE(image->DataCanvas()->MaskSquare(0, 0, 5, 1));
  {
    ModalScript script;
    script.Dialog(TypeText(imagePrompt, "300")).Message();
    RunIn(image, kCmdMaskSubstituteMaskedValues);
    // 300 is refused with this message and no value is written.
    EXPECT_EQ(Texts(script),
              std::vector<std::string>{"Invalid Mask Value Entered. Value Must be >=0 and <=255"});
  }
  SetPreference(kCmdPrefMaskOperationsInSelectedArea, true);
  DrawRectangle(image, 2, 0, 4, 2);
  {
    ModalScript script;
    script.Dialog(AreaChoice(0));
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Text(0)->GetValue(), "255") << "the refused text is not remembered";
      d.SetText(0, "MAX");
      d.Press(DialogOk);
    });
    RunIn(image, kCmdMaskSubstituteMaskedValues);
  }
  EXPECT_EQ(ActiveDataWindow(), image) << "in place by the preference";
  // Ramp(5,3) holds 10y + x, so MAX is 24. It replaces row 0 in columns 2..4 only, while columns 0
  // and 1 keep 0 and 1 though they are masked.
  EXPECT_EQ(fieldtest::PixelsOf(image->ImageData()),
            (fieldtest::Pixels{{0, 1, 24, 24, 24}, {10, 11, 12, 13, 14}, {20, 21, 22, 23, 24}}));
  // Substituting leaves the mask over the whole of row 0.
  EXPECT_EQ(MaskedPixels(image), Rectangle(0, 0, 4, 0));
}

// --- Mask files -------------------------------------------------------------------------------

TEST_F(MaskCommandsTest, AMaskFileFitsEveryPictureOfItsByteCount) {
  // The 100 x 100 pixels take one bit each, 10000 bits or 1250 bytes; all of row 0 is masked.
  DataBitmapWindow* window = OpenImage("a.img", fieldtest::Filled(100, 100, 5));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(0, 0, 100, 1));
  {
    ModalScript script;
    script.File(File("a.msk"));
    RunIn(window, kCmdMaskSaveMask);
  }
  // Tag, header with the byte count, 1250 bytes.
  FILE* f = std::fopen(File("a.msk").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is zero-filled and only 8 bytes are read; the string below is built with an
  // explicit length, so no terminator is needed.
  char head[16] = {};
  ASSERT_EQ(std::fread(head, 1, 8, f), 8u);
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 8 + 1250);
  std::fclose(f);
  EXPECT_EQ(std::string(head, 8), "ms 1250\n");

  // 100 x 101 needs 1263 bytes: refused, the mask unchanged.
  DataBitmapWindow* taller = OpenImage("t.img", fieldtest::Filled(100, 101, 5));
  // A 100 x 101 picture needs 10100 bits, 1262.5 bytes rounded up to 1263, which differs from the
  // file's 1250.
  ASSERT_TRUE(taller->DataCanvas()->MaskSquare(3, 3, 1, 1));
  {
    ModalScript script;
    script.File(File("a.msk")).Message();
    RunIn(taller, kCmdMaskAddMaskFile);
    EXPECT_EQ(Texts(script),
              std::vector<std::string>{"Cannot set Mask File. Mask File has wrong size."});
    EXPECT_EQ(script.Messages()[0].title, Title(taller));
  }
  EXPECT_EQ(MaskedPixels(taller), (Pixels{{3, 3}}));

  // 101 x 99 also needs 1250 bytes: the first 100 bits fall on row 0 less
  // its last pixel, which is joined with the mask there.
  DataBitmapWindow* wider = OpenImage("w.img", fieldtest::Filled(101, 99, 5));
  // A 101 x 99 picture needs 9999 bits, rounded up to 1250 bytes, so the file is accepted and its
  // bits run row by row across the 101-wide rows.
  ASSERT_TRUE(wider->DataCanvas()->MaskSquare(50, 50, 1, 1));
  {
    ModalScript script;
    script.File(File("a.msk"));
    RunIn(wider, kCmdMaskAddMaskFile);
  }
  // The saved row 0 fills columns 0..99. Bit 100, the unmasked start of the old row 1, falls on
  // (100, 0). The file's mask is added to (50, 50), which stays masked.
  EXPECT_EQ(MaskedPixels(wider), Joined(Rectangle(0, 0, 99, 0), {{50, 50}}));

  // A file that is no mask file is refused by name.
  ASSERT_TRUE(testfiles::WriteFile(File("no.msk"), [](FILE* out) {
    // The file does not start with the "ms" tag of a saved mask, and the refusal calls it invalid
    // rather than of wrong size.
    return std::fputs("ig 2 2\nabcd", out) >= 0;
  }));
  ModalScript script;
  script.File(File("no.msk")).Message();
  RunIn(wider, kCmdMaskAddMaskFile);
  EXPECT_EQ(Texts(script),
            std::vector<std::string>{"Cannot set Mask File. The File is not a Valid Mask File."});
}

TEST_F(MaskCommandsTest, PicturesAndStepFunctionsKeepNoMask) {
  ByteField indices = fieldtest::Ramp(6, 4);
  ASSERT_TRUE(testfiles::WriteFile(File("c.bmp"), [&](FILE* f) {
    // Written as a BMP with a colour table, the file opens as a picture window.
    return WriteBmpFile(f, indices, fieldtest::Distinct());
  }));
  DataBitmapWindow* picture = OpenFile(File("c.bmp"));
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  for (int id : {kCmdMaskAddMaskFile, kCmdMaskRemoveMask, kCmdMaskInsideArea,
                 kCmdMaskSymmetrizeMaskPriority})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
  DrawRectangle(picture, 0, 0, 2, 2);
  // Even when run directly, the inside-area command masks nothing in a picture.
  RunIn(picture, kCmdMaskInsideArea);
  EXPECT_TRUE(MaskedPixels(picture).empty());
}

TEST_F(MaskCommandsTest, ScreenshotOfAMaskDrawnWithTheCommands) {
  // Circular fringes on 240 x 180 with a circular pen of 9 along a
  // diagonal, the area outside a rectangle, and the bright maximum of the
  // centre masked by value; the masked-points report over it.
  ByteField rings(240, 180, false);
  // Each value is 128 + 100 cos(r / 6), with r the distance from (120, 90). That gives 228 at the
  // centre and always stays within 28..228, so the byte cast cannot overflow.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 240; ++x)
      rings[y][x] = static_cast<unsigned char>(
          std::lround(128 + 100 * std::cos(std::hypot(x - 120.0, y - 90.0) / 6.0)));
  DataBitmapWindow* window = OpenImage("rings.img", rings);
  ASSERT_NE(window, nullptr);
  // The frame is moved so the screenshot finds it at a set place on the screen.
  window->DataFrame()->Move(20, 560);
  RunIn(window, kCmdMaskCircularPenEnabled);
  {
    ModalScript script;
    // Width 9 is odd and is accepted without a message, so the script holds only the dialog.
    script.Dialog(TypeText("Please Enter a Pen Width for the Mask (Must be >0 and odd)", "9"));
    RunIn(window, kCmdMaskPenWidth);
  }
  DrawLine(window, 20, 20, 200, 160);
  // The line from (20,20) to (200,160) has slope 7/9 and passes through (110, 90), which the check
  // below finds masked.
  RunIn(window, kCmdMaskLine);
  DrawRectangle(window, 10, 10, 229, 169);
  // The area outside x 10..229, y 10..169 is masked, which takes in (5, 90).
  RunIn(window, kCmdMaskOutsideArea);
  RunIn(window, kCmdMaskMaximalValues);
  ModalScript script;
  // The report is a message box, so the script must answer it for the command to return.
  script.Message();
  RunIn(window, kCmdInfoNumberOfMaskedPoints);
  const Pixels masked = MaskedPixels(window);
  EXPECT_EQ(masked.count({120, 90}), 1u) << "the centre holds the largest grey";
  EXPECT_EQ(masked.count({5, 90}), 1u);
  EXPECT_EQ(masked.count({110, 90}), 1u) << "on the line";
  guitest::Screenshot("mask-commands");
}

}  // namespace
