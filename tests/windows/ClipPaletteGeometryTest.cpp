// Clip, palette, rotation and mirror in the running program: the clipped
// window of each kind with its values, mask, name and display range; the
// palette dialog's recolouring and new display ranges (markers, limits, a
// reversed range); extending and inverting the ramp; the pixel maps of the
// turns and mirrors; the zoom, which is not available yet.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <string>

#include "wxkit/DialogBox.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "forms/SelectPaletteDialog.h"
#include "support/FieldBuilders.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using fieldtest::Pixels;
using guitest::DialogDriver;
using guitest::ModalScript;

// Value (x, y) = 10 y + x.
DoubleField Grid10(int w, int h, std::uint32_t kind) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = 10.0 * y + x;
  f.SetKind(kind);
  return f;
}

void DrawRectangle(DataBitmapWindow* window, int x1, int y1, int x2, int y2) {
  window->Canvas()->ChangeSelection(
      [&](SelectionModel& s) { return s.SetRectangle(x1, y1, x2, y2); });
}

// Answers the palette dialog: the entry chosen, the mapping texts typed
// (when given), OK.
std::function<void(DialogDriver&)> PaletteAnswer(int entry, const char* low = nullptr,
                                                 const char* high = nullptr) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Select Palette");
    guitest::Select(d.Radio(0), entry);
    if (low) guitest::Type(d, "Mapping Minimum", low);
    if (high) guitest::Type(d, "Mapping Maximum", high);
    d.Press(DialogOk);
  };
}

class ClipPaletteGeometryTest : public guitest::DataCommandTest {
 protected:
  static size_t Windows() { return guitest::OpenWindowCount(); }
};

// --- Clip ------------------------------------------------------------------------------------

TEST_F(ClipPaletteGeometryTest, ClipOfDataKeepsKindFormatRangeAndMask) {
  DataBitmapWindow* source = OpenData("s.pha", Grid10(6, 5, Kind2DPhase));
  ASSERT_NE(source, nullptr);
  source->Data().SetFormat("%.3f");
  source->Settings().displayLow = 5;
  source->Settings().displayHigh = 30;
  ASSERT_TRUE(source->UpdateDataDisplay());
  ASSERT_TRUE(source->DataCanvas()->MaskSquare(2, 2, 1, 1));
  DrawRectangle(source, 3, 3, 1, 1);
  Run(kCmdEditClip);
  DataBitmapWindow* clip = ActiveDataWindow();
  ASSERT_NE(clip, source);
  EXPECT_EQ(clip->Kind(), WindowKind::Phase);
  EXPECT_EQ(Title(clip).rfind("Phase:  Noname", 0), 0u) << Title(clip);
  EXPECT_EQ(Title(clip).substr(Title(clip).size() - 4), ".pha");
  EXPECT_EQ(fieldtest::Values(clip->Data()),
            (fieldtest::Grid{{11, 12, 13}, {21, 22, 23}, {31, 32, 33}}));
  EXPECT_STREQ(clip->Data().GetFormat(), "%.3f");
  EXPECT_EQ(clip->Settings().displayLow, 5.0);
  EXPECT_EQ(clip->Settings().displayHigh, 30.0);
  EXPECT_EQ(clip->DisplayPicture()[1][1], DisplayMasked);
  EXPECT_EQ(clip->DisplayPicture()[0][0], source->DisplayPicture()[1][1]);
  EXPECT_FALSE(clip->Canvas()->Selection().HasSelectedRectangle());
}

TEST_F(ClipPaletteGeometryTest, ClipWithoutRectangleAsksAndCancelOpensNothing) {
  DataBitmapWindow* source = OpenImage("c.img", fieldtest::Ramp(5, 4));
  ASSERT_NE(source, nullptr);
  source->Canvas()->ClearSelection();
  const size_t windows = Windows();
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
    d.Press(DialogCancel);
  });
  Run(kCmdEditClip);
  EXPECT_EQ(Windows(), windows);
  EXPECT_EQ(ActiveDataWindow(), source);
}

TEST_F(ClipPaletteGeometryTest, ClipsOfImagesPicturesAndStepFunctionsKeepTheirKind) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(5, 4));
  ASSERT_NE(image, nullptr);
  DrawRectangle(image, 1, 2, 3, 3);
  Run(kCmdEditClip);
  DataBitmapWindow* imageClip = ActiveDataWindow();
  EXPECT_EQ(imageClip->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(imageClip->ImageData()), (Pixels{{21, 22, 23}, {31, 32, 33}}));

  RunIn(image, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  DrawRectangle(picture, 0, 0, 1, 0);
  Run(kCmdEditClip);
  DataBitmapWindow* pictureClip = ActiveDataWindow();
  EXPECT_EQ(pictureClip->Kind(), WindowKind::Picture);
  EXPECT_EQ(fieldtest::PixelsOf(pictureClip->DisplayPicture()),
            (Pixels{{picture->DisplayPicture()[0][0], picture->DisplayPicture()[0][1]}}));

  // Wrapped phase with fringe orders is a step function; so is its clip.
  DataBitmapWindow* phase = OpenData("w.m2p", Grid10(4, 3, Kind2DPhaseMod2Pi));
  ASSERT_NE(phase, nullptr);
  phase->ImageData() = fieldtest::ImageFromRows({{127, 128, 129, 130}, {1, 2, 3, 4}, {5, 6, 7, 8}});
  ASSERT_EQ(phase->Kind(), WindowKind::StepFunction);
  phase->DataFrame()->RefreshMenus();
  DrawRectangle(phase, 1, 0, 2, 1);
  Run(kCmdEditClip);
  DataBitmapWindow* stepClip = ActiveDataWindow();
  ASSERT_NE(stepClip, phase);
  EXPECT_EQ(stepClip->Kind(), WindowKind::StepFunction);
  EXPECT_EQ(fieldtest::PixelsOf(stepClip->ImageData()), (Pixels{{128, 129}, {2, 3}}));
  EXPECT_EQ(fieldtest::Values(stepClip->Data()), (fieldtest::Grid{{1, 2}, {11, 12}}));
  EXPECT_EQ(Title(stepClip).substr(Title(stepClip).size() - 4), ".bmp");
}

// --- Palette ---------------------------------------------------------------------------------

TEST_F(ClipPaletteGeometryTest, ChangePaletteRecoloursOrDrawsAnewOverTheNewRange) {
  DataBitmapWindow* window = OpenData("p.bin", Grid10(5, 4, Kind2DGeneral));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Settings().displayLow, 0.0);
  ASSERT_EQ(window->Settings().displayHigh, 34.0);
  const Pixels before = fieldtest::PixelsOf(window->DisplayPicture());
  const Palette own = window->DisplayPalette();

  // Cancel: palette and picture as they were.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    guitest::Select(d.Radio(0), 5);
    d.Press(DialogCancel);
  });
  Run(kCmdViewChangeColourPalette);
  EXPECT_TRUE(window->DisplayPalette() == own);

  // The same range: only the colours change.
  script.Dialog(PaletteAnswer(5));
  Run(kCmdViewChangeColourPalette);
  EXPECT_TRUE(window->DisplayPalette() == BuiltInPalette(5));
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), before);
  EXPECT_TRUE(window->IsSaved());

  // A new range draws the picture anew: 10..20 over the ramp.
  script.Dialog(PaletteAnswer(5, "10", "20"));
  Run(kCmdViewChangeColourPalette);
  EXPECT_EQ(window->Settings().displayLow, 10.0);
  EXPECT_EQ(window->Settings().displayHigh, 20.0);
  EXPECT_EQ(window->DisplayPicture()[0][0], DisplayBelowRange);
  EXPECT_EQ(window->DisplayPicture()[1][0], 0);
  EXPECT_EQ(window->DisplayPicture()[1][4], 4 * 252 / 10);
  EXPECT_EQ(window->DisplayPicture()[3][0], DisplayAboveRange);
  EXPECT_TRUE(window->IsSaved()) << "what is shown is no change of the document";

  // MIN and MAX: the data's extremes; a reversed range: the full range.
  for (auto texts : {std::pair<const char*, const char*>{"MIN", "MAX"}, {"25", "3"}}) {
    window->Settings().displayLow = 10;
    script.Dialog(PaletteAnswer(5, texts.first, texts.second));
    Run(kCmdViewChangeColourPalette);
    EXPECT_EQ(window->Settings().displayLow, 0.0) << texts.first;
    EXPECT_EQ(window->Settings().displayHigh, 34.0) << texts.first;
  }
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), before);
}

TEST_F(ClipPaletteGeometryTest, AnImageRangeIsLimitedToTheGreyValues) {
  DataBitmapWindow* window = OpenImage("g.img", fieldtest::Ramp(5, 4));
  ASSERT_NE(window, nullptr);
  ModalScript script;
  script.Dialog(PaletteAnswer(0, "-10", "300"));
  Run(kCmdViewChangeColourPalette);
  EXPECT_EQ(window->Settings().displayLow, 0.0);
  EXPECT_EQ(window->Settings().displayHigh, 255.0);
  script.Dialog(PaletteAnswer(0, "MIN", "MAX"));
  Run(kCmdViewChangeColourPalette);
  EXPECT_EQ(window->Settings().displayLow, 0.0);
  EXPECT_EQ(window->Settings().displayHigh, 34.0);
  EXPECT_EQ(window->DisplayPicture()[3][4], DisplayRampTop);

  // A picture offers no mapping fields.
  Run(kCmdFileConvertCopyToPicture);
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().FindWindow("Mapping Minimum"), nullptr);
    guitest::Select(d.Radio(0), 9);
    d.Press(DialogOk);
  });
  Run(kCmdViewChangeColourPalette);
  EXPECT_TRUE(ActiveDataWindow()->DisplayPalette() == BuiltInPalette(9));
}

TEST_F(ClipPaletteGeometryTest, ExtendAndInvertThePalette) {
  DataBitmapWindow* window = OpenData("e.bin", Grid10(5, 4, Kind2DGeneral));
  ASSERT_NE(window, nullptr);
  window->Settings().displayLow = 10;
  window->Settings().displayHigh = 20;
  ASSERT_TRUE(window->UpdateDataDisplay());
  const Pixels narrow = fieldtest::PixelsOf(window->DisplayPicture());

  // Invert: 251 - v on the ramp, 252 and 253 exchanged; twice: as before.
  Run(kCmdViewInvertPalette);
  EXPECT_EQ(window->DisplayPicture()[1][4], 251 - narrow[1][4]);
  EXPECT_EQ(window->DisplayPicture()[0][0], DisplayAboveRange);
  Run(kCmdViewInvertPalette);
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), narrow);

  // Extend after Invert: the full range, drawn the normal way.
  Run(kCmdViewInvertPalette);
  Run(kCmdViewExtendPalette);
  EXPECT_EQ(window->Settings().displayLow, 0.0);
  EXPECT_EQ(window->Settings().displayHigh, 34.0);
  EXPECT_EQ(window->DisplayPicture()[0][0], 0);
  EXPECT_EQ(window->DisplayPicture()[3][4], DisplayRampTop);

  // kCmdRedraw draws the picture anew over the current range.
  window->Settings().displayLow = 10;
  window->Settings().displayHigh = 20;
  Run(kCmdRedraw);
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), narrow);
  EXPECT_TRUE(window->IsSaved());

  // An image's ramp is not inverted.
  DataBitmapWindow* image = OpenImage("n.img", fieldtest::Ramp(3, 2));
  const Pixels shown = fieldtest::PixelsOf(image->DisplayPicture());
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdViewInvertPalette));
  Run(kCmdViewInvertPalette);
  EXPECT_EQ(fieldtest::PixelsOf(image->DisplayPicture()), shown);
}

// --- Rotation and mirror --------------------------------------------------------------------

TEST_F(ClipPaletteGeometryTest, TurnsAndMirrorsMoveEveryPixelWithItsMask) {
  // Pixel (x, y) of a 3 x 2 picture: 10 y + x.
  const struct {
    int id;
    Pixels pixels;
  } cases[] = {
      {kCmdRotate90DegLeft, {{2, 12}, {1, 11}, {0, 10}}},   // (x, y) -> (y, W - 1 - x)
      {kCmdRotate90DegRight, {{10, 0}, {11, 1}, {12, 2}}},  // (x, y) -> (H - 1 - y, x)
      {kCmdRotate180Deg, {{12, 11, 10}, {2, 1, 0}}},
      {kCmdMirrorHorizontal, {{10, 11, 12}, {0, 1, 2}}},  // top and bottom exchanged
      {kCmdMirrorVertical, {{2, 1, 0}, {12, 11, 10}}},    // left and right exchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    DataBitmapWindow* image = OpenImage("t.img", fieldtest::Ramp(3, 2));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->DataCanvas()->MaskSquare(0, 0, 1, 1));
    const size_t windows = Windows();
    Run(c.id);
    EXPECT_EQ(ActiveDataWindow(), image);
    EXPECT_EQ(Windows(), windows);
    EXPECT_EQ(fieldtest::PixelsOf(image->ImageData()), c.pixels);
    ASSERT_EQ(image->Width(), static_cast<int>(c.pixels[0].size()));
    ASSERT_EQ(image->Height(), static_cast<int>(c.pixels.size()));
    // The masked pixel went where the value 0 went.
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x)
        EXPECT_EQ(image->DisplayPicture()[y][x] == DisplayMasked, c.pixels[y][x] == 0);
    EXPECT_FALSE(image->IsSaved());
    image->SetSaved(true);
    image->Close();
    guitest::Settle();
  }
  // Only the left turn writes to the protocol.
  const std::string protocol = guitest::ProtocolContents();
  const size_t first = protocol.find("\n Rotating");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(protocol.find("\n Rotating", first + 1), std::string::npos);
}

TEST_F(ClipPaletteGeometryTest, DataTurnWithTheirPicture) {
  DataBitmapWindow* window = OpenData("r.bin", Grid10(3, 2, Kind2DGeneral));
  ASSERT_NE(window, nullptr);
  Run(kCmdRotate90DegLeft);
  EXPECT_EQ(fieldtest::Values(window->Data()), (fieldtest::Grid{{2, 12}, {1, 11}, {0, 10}}));
  EXPECT_EQ(window->DisplayPicture().Width(), 2);
  EXPECT_EQ(window->DisplayPicture()[2][1], window->DisplayOfData(window->Data(), 0)[2][1]);
}

// A picture to look at: a tilted plane shown through Jet, a clip of it and
// the clip turned to the left.
TEST_F(ClipPaletteGeometryTest, ScreenshotOfAClipThroughAnotherPalette) {
  DataBitmapWindow* window = OpenData("plane.bin", fieldtest::TiltedPlane(240, 160));
  ASSERT_NE(window, nullptr);
  ModalScript script;
  script.Dialog(PaletteAnswer(5));
  Run(kCmdViewChangeColourPalette);
  DrawRectangle(window, 20, 30, 139, 109);
  Run(kCmdEditClip);
  DataBitmapWindow* clip = ActiveDataWindow();
  ASSERT_NE(clip, window);
  EXPECT_TRUE(clip->DisplayPalette() == BuiltInPalette(5));
  Run(kCmdRotate90DegLeft);
  EXPECT_EQ(clip->Width(), 80);
  EXPECT_EQ(clip->Height(), 120);
  guitest::Screenshot("clip-jet-rotated");
}

}  // namespace
