// Change of type, conversions and the histogram in the running program:
// the new kind with its name, title and commands; the images, pictures and
// 2D data made from each kind of window with their names, palettes,
// display ranges and masks; the histogram of an image. The numbers are
// hand-computed or the core's own on the same data.
#include <gtest/gtest.h>
#include <wx/radiobox.h>

#include <cmath>
#include <string>

#include "wxkit/DialogBox.h"
#include "app/ThisMenuBar.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "forms/GreyscaleConverterDialog.h"
#include "support/FieldBuilders.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/HistogramWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using fieldtest::Grid;

// 0..4 across, one invalid value: the range 0..4 onto 0..255.
DoubleField SmallData(std::uint32_t kind = Kind2DGeneral) {
  // The values 0 to 4 plus one invalid value, with the kind chosen by the caller.
  return fieldtest::FromRows({{0, 1, 2}, {3, 4, InvalidValue}}, kind);
}

// Each test drives the menus of real data windows and then reads the window that is active
// afterwards.
class ConversionCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    // GCD is rebuilt from a new record before each test, so every test starts from the same
    // converter settings.
    GCD = GreyscaleConverterRecord();
  }
  // The grey picture of an image window: a 256-colour picture.
  DataBitmapWindow* Picture(const char* name, const Palette& palette) {
    // A 4×3 ramp image gets the palette and is then converted to a picture.
    DataBitmapWindow* image = OpenImage(name, fieldtest::Ramp(4, 3));
    if (!image) return nullptr;
    image->DisplayPalette() = palette;
    Run(kCmdFileConvertCopyToPicture);
    DataBitmapWindow* picture = ActiveDataWindow();
    // Null when no new window became active, so a conversion that made nothing cannot pass as the
    // source.
    return picture != image ? picture : nullptr;
  }
  // The count of open windows shows whether a command opened none.
  static size_t Windows() { return guitest::OpenWindowCount(); }
};

// --- Change Filetype ---------------------------------------------------------------------

TEST_F(ConversionCommandsTest, ChangeFiletypeRelabelsInPlaceAndRenames) {
  // Some names take the extension of the new kind: a.pha becomes a.m2p, and both c.DAT and e.tor
  // get their new kind's extension. b.dat and d.bmp keep theirs.
  const struct {
    const char* file;
    int id;
    std::uint32_t kind;
    WindowKind windowKind;
    const char* title;
  } cases[] = {
      {"a.pha", kCmdType2DMod2PiData, Kind2DPhaseMod2Pi, WindowKind::PhaseMod2Pi,
       "Phase Mod 2Pi:  a.m2p"},
      {"b.dat", kCmdType2DPhaseData, Kind2DPhase, WindowKind::Phase, "Phase:  b.dat"},
      {"c.DAT", kCmdType2DReconstruction, Kind2DTomoReconstruction, WindowKind::Reconstruction,
       "Reconstruction:  c.tor"},
      {"d.bmp", kCmdType2DGeneralData, Kind2DGeneral, WindowKind::Data2D, "2D-Data:  d.bmp"},
      {"e.tor", kCmdType2DGeneralData, Kind2DGeneral, WindowKind::Data2D, "2D-Data:  e.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Every file is opened with phase data, whatever its extension says, so only the command sets
    // the new kind.
    DataBitmapWindow* window = OpenData(c.file, SmallData(Kind2DPhase));
    ASSERT_NE(window, nullptr);
    // A display floor away from the computed one, so the test can see that the type change keeps
    // it.
    window->Settings().displayLow = -1.5;
    // A copy of the picture taken now, to compare with after the command.
    const ByteField before = window->DisplayPicture().Copy();
    const size_t windows = Windows();
    Run(c.id);
    EXPECT_EQ(ActiveDataWindow(), window);
    // The type change works in place: the same window stays active and no window is added.
    EXPECT_EQ(Windows(), windows);
    EXPECT_EQ(window->Kind(), c.windowKind);
    EXPECT_EQ(window->Data().Kind(), c.kind);
    EXPECT_EQ(Title(window), c.title);
    EXPECT_FALSE(window->IsNamed()) << "the next Save asks for a name";
    EXPECT_FALSE(window->IsSaved());
    // Values, picture and display range stay as they were.
    EXPECT_EQ(fieldtest::Values(window->Data())[0], (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), fieldtest::PixelsOf(before));
    EXPECT_EQ(window->Settings().displayLow, -1.5);
  }
  // The menus follow the new kind: wrapped phase offers the scans.
  ActiveDataWindow()->DataFrame()->OnMenuCommand(kCmdType2DMod2PiData);
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdPhase2DScanMethod));
  ActiveDataWindow()->DataFrame()->OnMenuCommand(kCmdType2DGeneralData);
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdPhase2DScanMethod));
}

TEST_F(ConversionCommandsTest, FrequencyDataMayChangeTheirTypeThoughTheMenuOffersItNot) {
  DataBitmapWindow* image = OpenImage("f.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  Run(kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  // The menu does not offer the type change for frequency data, so the family command is run
  // directly, without the menu.
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdType2DGeneralData));
  const ByteField before = spectrum->DisplayPicture().Copy();
  {
    // The braces close the outcome after RunResultTail has finished with it, and only then is the
    // window checked.
    CommandOutcome outcome(*spectrum);
    RunFamilyCommand(*FindCommand(kCmdType2DGeneralData), outcome);
    RunResultTail(outcome);
  }
  EXPECT_EQ(spectrum->Kind(), WindowKind::Data2D);
  EXPECT_EQ(Title(spectrum), "2D-Data:  f.bin");
  // The picture is not rebuilt: it keeps the spectrum's size.
  EXPECT_EQ(fieldtest::PixelsOf(spectrum->DisplayPicture()), fieldtest::PixelsOf(before));
}

// --- Convert/Copy to Image -----------------------------------------------------------------

TEST_F(ConversionCommandsTest, APictureBecomesGreyByTheConverterWeights) {
  const Palette colours = fieldtest::Distinct();
  // Each colour of the picture is different, so each pixel's grey tells which palette entry it
  // came from.
  DataBitmapWindow* picture = Picture("p.img", colours);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  const ByteField indices = picture->DisplayPicture().Copy();

  // The Standard converter: (77 R + 151 G + 28 B) / 256.
  ModalScript script;
  // Pressing OK unchanged keeps the Standard converter.
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Greyscale Converter");
    d.Press(DialogOk);
  });
  Run(kCmdFileConvertCopyToImage);
  DataBitmapWindow* grey = ActiveDataWindow();
  ASSERT_NE(grey, picture);
  EXPECT_EQ(grey->Kind(), WindowKind::Image);
  EXPECT_EQ(Title(grey), "Image:  p.img");
  EXPECT_TRUE(grey->DisplayPalette() == BuiltInPalette(PaletteGrey));
  // For a pure red entry of 255, this gives 77·255/256 = 19635/256, which is 76 after integer
  // division.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const int p = indices[y][x];
      EXPECT_EQ(grey->ImageData()[y][x],
                (77 * colours.red[p] + 151 * colours.green[p] + 28 * colours.blue[p]) / 256)
          << x << "," << y;
    }
  EXPECT_EQ(grey->Settings().displayLow, 0.0);
  EXPECT_EQ(grey->Settings().displayHigh, 255.0);

  // The green weights alone give the green table; Cancel and weights that
  // add up to 0 open nothing.
  script.Dialog([](DialogDriver& d) {
    guitest::Select(d.Radio(0), ConverterGreen);
    d.Press(DialogOk);
  });
  // The grey image is active now, so the next conversions are run from the picture's own frame.
  picture->DataFrame()->OnMenuCommand(kCmdFileConvertCopyToImage);
  guitest::Settle();
  DataBitmapWindow* green = ActiveDataWindow();
  ASSERT_NE(green, grey);
  // With the Green converter, each grey value equals the green part of the pixel's colour.
  EXPECT_EQ(green->ImageData()[1][2], colours.green[indices[1][2]]);

  // Neither Cancel nor weights that add up to zero may open a window or show a message.
  const size_t windows = Windows();
  script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
  picture->DataFrame()->OnMenuCommand(kCmdFileConvertCopyToImage);
  script.Dialog([](DialogDriver& d) {
    guitest::Select(d.Radio(0), ConverterCustomize);
    for (int i = 0; i < 3; ++i) d.SetText(i, "0");
    d.Press(DialogOk);
  });
  picture->DataFrame()->OnMenuCommand(kCmdFileConvertCopyToImage);
  guitest::Settle();
  EXPECT_EQ(Windows(), windows);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(ConversionCommandsTest, DataBecomeAnImageOverTheirRangeKeepingTheMask) {
  DataBitmapWindow* data = OpenData("d.pha", SmallData(Kind2DPhase));
  ASSERT_NE(data, nullptr);
  // Masks the single cell in row 0, column 1. The image made from the data must keep this mask.
  ASSERT_TRUE(data->DataCanvas()->MaskSquare(1, 0, 1, 1));
  Run(kCmdFileConvertCopyToImage);
  DataBitmapWindow* image = ActiveDataWindow();
  ASSERT_NE(image, data);
  EXPECT_EQ(image->Kind(), WindowKind::Image);
  EXPECT_EQ(Title(image), "Image:  d.img");
  // 0..4 onto 256 steps, the top value 255; the invalid value 0.
  EXPECT_EQ(fieldtest::PixelsOf(image->ImageData()),
            (fieldtest::Pixels{{0, 64, 128}, {192, 255, 0}}));
  EXPECT_TRUE(image->DisplayPalette() == BuiltInPalette(PaletteGrey));
  EXPECT_EQ(image->DisplayPicture()[0][1], DisplayMasked);
  // Grey 128 is shown as index 128·252/255, which is 126 after integer division.
  EXPECT_EQ(image->DisplayPicture()[0][2], 128 * 252 / 255);
  EXPECT_EQ(image->Settings().displayHigh, 255.0);
}

TEST_F(ConversionCommandsTest, AnImageIsCopiedBesideItsSource) {
  DataBitmapWindow* source = OpenImage("i.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(source, nullptr);
  // A palette and a display range that differ from the defaults, so the copy can show that it
  // takes them over.
  source->DisplayPalette() = BuiltInPalette(PalettePhax);
  source->Settings().displayLow = 5;
  source->Settings().displayHigh = 20;
  ASSERT_TRUE(source->UpdateImageDisplay());
  Run(kCmdFileConvertCopyToImage);
  DataBitmapWindow* copy = ActiveDataWindow();
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->Kind(), WindowKind::Image);
  // The copy is a new, unnamed document; its title begins with Noname and ends in .img.
  EXPECT_EQ(Title(copy).rfind("Image:  Noname", 0), 0u) << Title(copy);
  EXPECT_EQ(Title(copy).substr(Title(copy).size() - 4), ".img");
  EXPECT_EQ(fieldtest::PixelsOf(copy->ImageData()), fieldtest::PixelsOf(source->ImageData()));
  EXPECT_EQ(fieldtest::PixelsOf(copy->DisplayPicture()),
            fieldtest::PixelsOf(source->DisplayPicture()));
  EXPECT_TRUE(copy->DisplayPalette() == BuiltInPalette(PalettePhax));
  EXPECT_EQ(copy->Settings().displayLow, 5.0);
  EXPECT_EQ(copy->Settings().displayHigh, 20.0);
}

// --- Convert/Copy to Picture --------------------------------------------------------------------

TEST_F(ConversionCommandsTest, APictureTakesTheDisplayIndicesAndThePalette) {
  const Palette colours = fieldtest::Distinct();
  DataBitmapWindow* image = OpenImage("q.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(image, nullptr);
  image->DisplayPalette() = colours;
  Run(kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_NE(picture, image);
  EXPECT_EQ(picture->Kind(), WindowKind::Picture);
  // A 256-colour picture takes the .bmp extension.
  EXPECT_EQ(Title(picture), "256 Colour Picture:  q.bmp");
  EXPECT_EQ(fieldtest::PixelsOf(picture->DisplayPicture()),
            fieldtest::PixelsOf(image->DisplayPicture()));
  EXPECT_TRUE(picture->DisplayPalette() == colours);
  // A picture keeps only its display indices and palette, with no data field behind them.
  EXPECT_TRUE(picture->CanvasFields().data->IsEmpty());

  // A picture of a picture is a new document in the same folder.
  Run(kCmdFileConvertCopyToPicture);
  DataBitmapWindow* again = ActiveDataWindow();
  ASSERT_NE(again, picture);
  EXPECT_EQ(Title(again).rfind("256 Colour Picture:  Noname", 0), 0u) << Title(again);
  EXPECT_EQ(fieldtest::PixelsOf(again->DisplayPicture()),
            fieldtest::PixelsOf(picture->DisplayPicture()));
  // Nor is a picture made into 2D data.
  const size_t windows = Windows();
  // The menu does not offer Convert to 2D-Data for pictures. Run directly, the command still opens
  // no window.
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFileConvertCopyTo2DData));
  {
    CommandOutcome outcome(*again);
    RunFamilyCommand(*FindCommand(kCmdFileConvertCopyTo2DData), outcome);
    RunResultTail(outcome);
  }
  EXPECT_EQ(Windows(), windows);
}

// --- Convert/Copy to 2D-Data ---------------------------------------------------------------------

TEST_F(ConversionCommandsTest, AnImageBecomesGeneralDataWithItsGreyValues) {
  DataBitmapWindow* image = OpenImage("g.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->DataCanvas()->MaskSquare(3, 2, 1, 1));
  Run(kCmdFileConvertCopyTo2DData);
  DataBitmapWindow* data = ActiveDataWindow();
  ASSERT_NE(data, image);
  EXPECT_EQ(data->Kind(), WindowKind::Data2D);
  EXPECT_EQ(Title(data), "2D-Data:  g.bin");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(data->Data()[y][x], 10.0 * y + x);
  // Shown over the image window's range 0..255, the mask carried over.
  EXPECT_EQ(data->Settings().displayLow, 0.0);
  EXPECT_EQ(data->Settings().displayHigh, 255.0);
  // Over the range 0 to 255, grey 12 is shown as 12·252/255, which is 11 after integer division.
  EXPECT_EQ(data->DisplayPicture()[1][2], 12 * 252 / 255);
  EXPECT_EQ(data->DisplayPicture()[2][3], DisplayMasked);
}

TEST_F(ConversionCommandsTest, DataAreCopiedWithKindPictureAndRange) {
  DataBitmapWindow* source = OpenData("w.m2p", SmallData(Kind2DPhaseMod2Pi));
  ASSERT_NE(source, nullptr);
  source->Settings().displayLow = -1;
  source->Settings().displayHigh = 1;
  Run(kCmdFileConvertCopyTo2DData);
  DataBitmapWindow* copy = ActiveDataWindow();
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->Kind(), WindowKind::PhaseMod2Pi);
  EXPECT_EQ(Title(copy).rfind("Phase Mod 2Pi:  Noname", 0), 0u) << Title(copy);
  // SameBits compares the values bit for bit, the invalid value included.
  EXPECT_TRUE(fieldtest::SameBits(copy->Data(), source->Data()));
  EXPECT_EQ(fieldtest::PixelsOf(copy->DisplayPicture()),
            fieldtest::PixelsOf(source->DisplayPicture()));
  EXPECT_EQ(copy->Settings().displayLow, -1.0);
  EXPECT_EQ(copy->Settings().displayHigh, 1.0);
}

// --- Histogram ------------------------------------------------------------------------------

TEST_F(ConversionCommandsTest, TheHistogramOfAnImageAreaAddsUpToOne) {
  // Of the eight pixels, four are 7, three are 9 and one is 200.
  DataBitmapWindow* image =
      OpenImage("h.img", fieldtest::ImageFromRows({{7, 7, 9, 200}, {7, 9, 9, 7}}));
  ASSERT_NE(image, nullptr);
  Run(kCmdInfoHistogram);
  auto* frame = dynamic_cast<HistogramFrame*>(ActiveChildFrame());
  ASSERT_NE(frame, nullptr);
  const DoubleArray& h = frame->Window()->Panel()->Data();
  // One bin for each byte value, each holding the share of pixels with that value.
  ASSERT_EQ(h.Length(), 256);
  EXPECT_DOUBLE_EQ(h[7], 4.0 / 8);
  EXPECT_DOUBLE_EQ(h[9], 3.0 / 8);
  EXPECT_DOUBLE_EQ(h[200], 1.0 / 8);
  double sum = 0;
  for (int i = 0; i < 256; ++i) sum += h[i];
  EXPECT_DOUBLE_EQ(sum, 1.0);

  // The selected area alone, when the preference asks and the user agrees.
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  // Columns 2 and 3 of both rows hold 9, 200, 9 and 7, so four pixels are counted.
  image->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(2, 0, 3, 1); });
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Image Operation");
    guitest::Select(d.Radio(0), 0);
    d.Press(DialogOk);
  });
  // The histogram window is active now, so the command is run on the image itself.
  RunIn(image, kCmdInfoHistogram);
  frame = dynamic_cast<HistogramFrame*>(ActiveChildFrame());
  ASSERT_NE(frame, nullptr);
  const DoubleArray& area = frame->Window()->Panel()->Data();
  EXPECT_DOUBLE_EQ(area[9], 2.0 / 4);
  EXPECT_DOUBLE_EQ(area[200], 1.0 / 4);
  EXPECT_DOUBLE_EQ(area[7], 1.0 / 4);
}

}  // namespace
