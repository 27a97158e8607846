// The Image submenu in the running program: brightness and contrast with
// their live preview on the window, equalisation, inversion, remapping
// (with the markers MIN and MAX), squared intensities as 2D data, interlace
// fields, results in place, and the windows that take none of them. The
// numbers are hand-computed grey values, and the core's own operations on
// the same image with the values the dialogs returned.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/slider.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/TwoValuesDialog.h"
#include "support/FieldBuilders.h"
#include "windows/CommandOutcome.h"
#include "windows/BitmapCanvas.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/HistogramWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// 6 x 5, rows of 50, 60, 70, 80, 90 with one pixel of 100.
ByteField Steps() {
  ByteField image(6, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) image[y][x] = static_cast<unsigned char>(50 + 10 * y);
  image[4][5] = 100;
  return image;
}

// The red of a pixel of the window's bitmap.
int Shown(const DataBitmapWindow* window, int x, int y) {
  return window->Bitmap().ConvertToImage().GetRed(x, y);
}

// The red of the window's own picture there: its display index through its
// palette.
int OwnPicture(const DataBitmapWindow* window, int x, int y) {
  return window->DisplayPalette().red[window->DisplayPicture()[y][x]];
}

// Moves the slider named name to the position as the user would.
void Slide(const DialogDriver& d, const std::string& name, int position) {
  auto* slider = guitest::Named<wxSlider>(d, name);
  if (!slider) return;
  slider->SetValue(position);
  wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
  event.SetEventObject(slider);
  event.SetInt(position);
  slider->ProcessWindowEvent(event);
}

// The brightness slider moved, then the button pressed.
std::function<void(DialogDriver&)> Brighten(int position, int button = DialogOk) {
  return [position, button](DialogDriver& d) {
    Slide(d, "Brightness (%)", position);
    d.Press(button);
  };
}

class ImageIntensityCommandsTest : public guitest::DataCommandTest {
 protected:
  DataBitmapWindow* RunAnswered(DataBitmapWindow* window, int id, ModalScript& script) {
    RunIn(window, id);
    EXPECT_TRUE(script.Done());
    return ActiveDataWindow();
  }
};

// --- Live previews -----------------------------------------------------------------------------

TEST_F(ImageIntensityCommandsTest, BrightnessPreviewsOnTheWindowThenApplies) {
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  // 50..100: span 305; the slider starts at 100 * 100 div 305 = 32; 100 %
  // shifts by 255 - 50 = 205, which saturates every pixel.
  int previewed = -1, start = -1;
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Brightness");
    start = guitest::Named<wxSlider>(d, "Brightness (%)")->GetValue();
    Slide(d, "Brightness (%)", 100);
    previewed = Shown(source, 0, 0);
    d.Press(DialogOk);
  });
  DataBitmapWindow* result = RunAnswered(source, kCmdImageBrightness, script);
  EXPECT_EQ(start, 32);
  EXPECT_EQ(previewed, 255) << "the preview shows 50 + 205";
  ASSERT_NE(result, source);
  EXPECT_EQ(result->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()),
            fieldtest::PixelsOf(fieldtest::Filled(6, 5, 255)));
  // The source shows its own picture again and keeps its image.
  EXPECT_EQ(Shown(source, 0, 0), OwnPicture(source, 0, 0));
  EXPECT_EQ(OwnPicture(source, 0, 0), 50 * 252 / 255);
  EXPECT_EQ(source->ImageData()[0][0], 50);
  EXPECT_TRUE(source->IsSaved());

  // 0 %: the brightest pixel turns black, everything below it too.
  ModalScript dark;
  dark.Dialog(Brighten(0));
  result = RunAnswered(source, kCmdImageBrightness, dark);
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()),
            fieldtest::PixelsOf(fieldtest::Filled(6, 5, 0)));

  // OK at the start position: an offset of 32 * 305 div 100 - 100 = -3.
  ModalScript untouched;
  untouched.Dialog([](DialogDriver& d) { d.Press(DialogOk); });
  result = RunAnswered(source, kCmdImageBrightness, untouched);
  EXPECT_EQ(result->ImageData()[0][0], 47);
  EXPECT_EQ(result->ImageData()[4][5], 97);

  // Cancel: the preview goes, nothing is made.
  const size_t windows = guitest::OpenWindowCount();
  ModalScript cancelled;
  cancelled.Dialog(Brighten(100, DialogCancel));
  RunAnswered(source, kCmdImageBrightness, cancelled);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(Shown(source, 0, 0), OwnPicture(source, 0, 0));
}

TEST_F(ImageIntensityCommandsTest, ContrastByThresholdAndByTheHistogramMarkers) {
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  // The most frequent grey values are 50..80 (6 pixels each): 100 % of the
  // largest share keeps 50..80, so 50 turns black and 90 white.
  {
    ModalScript script;
    int previewed90 = -1;
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Contrast");
      EXPECT_EQ(guitest::Named<wxSlider>(d, "Threshold (%)")->GetValue(), 0);
      Slide(d, "Threshold (%)", 100);
      previewed90 = Shown(source, 0, 4);
      d.Press(DialogOk);
    });
    DataBitmapWindow* result = RunAnswered(source, kCmdImageContrastThreshold, script);
    ASSERT_NE(result, source);
    EXPECT_EQ(previewed90, 255);
    ByteField expected = Steps();
    ASSERT_TRUE(expected.ContrastThreshold(6.0 / 30.0, 0, 0, 5, 4));
    EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()), fieldtest::PixelsOf(expected));
    EXPECT_EQ(result->ImageData()[0][0], 0);
    EXPECT_EQ(result->ImageData()[4][0], 255);
  }
  // Untouched markers: 0 and 255, which change nothing.
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Adjust Contrast Manually");
      d.Press(DialogOk);
    });
    DataBitmapWindow* result = RunAnswered(source, kCmdImageContrastManually, script);
    ASSERT_NE(result, source);
    EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()), fieldtest::PixelsOf(Steps()));
  }
  // A marker moved on a larger picture: the command applies the bins the
  // panel shows.
  {
    ByteField rings(240, 180, false);
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 240; ++x)
        rings[y][x] = static_cast<unsigned char>(
            128 + 100 * std::cos(std::hypot(x - 120.0, y - 90.0) / 6.0) * std::exp(-y / 300.0));
    source = OpenImage("rings.img", rings);
    ASSERT_NE(source, nullptr);
    source->DataFrame()->Move(140, 600);
    int low = -1, high = -1;
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      auto* panel = guitest::Named<HistogramPanel>(d, "Histogram");
      ASSERT_NE(panel, nullptr);
      HistogramPanelCanvas* canvas = panel->Canvas();
      const int width = canvas->GetClientSize().GetWidth();
      graphtest::Drag(canvas, 1, width / 4, 40);
      low = canvas->Markers().Left();
      high = canvas->Markers().Right();
      // The axis labels whole in the panel's font, inside the panel.
      for (int i = 0; i < 5; ++i) {
        wxStaticText* label = panel->Label(i);
        const wxSize text = label->GetTextExtent(label->GetLabel());
        EXPECT_GE(label->GetSize().x, text.x) << label->GetLabel();
        EXPECT_GE(label->GetSize().y, text.y) << label->GetLabel();
        EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(label->GetRect())) << label->GetLabel();
      }
      source->DataFrame()->Raise();
      guitest::Screenshot("contrast-manually");
      d.Press(DialogOk);
    });
    DataBitmapWindow* result = RunAnswered(source, kCmdImageContrastManually, script);
    EXPECT_GT(low, 0);
    EXPECT_EQ(high, 255);
    ByteField expected = rings.Copy();
    ASSERT_TRUE(expected.Contrast(low, high, 0, 0, 239, 179));
    EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()), fieldtest::PixelsOf(expected));
  }
}

// --- Without a dialog --------------------------------------------------------------------------

TEST_F(ImageIntensityCommandsTest, InversionAndEqualisation) {
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  RunIn(source, kCmdImageInvertIntensity);
  DataBitmapWindow* inverted = ActiveDataWindow();
  ASSERT_NE(inverted, source);
  EXPECT_EQ(inverted->ImageData()[0][0], 205);
  EXPECT_EQ(inverted->ImageData()[4][5], 155);

  RunIn(source, kCmdImageHistogramEquivalisation);
  DataBitmapWindow* equalised = ActiveDataWindow();
  ASSERT_NE(equalised, inverted);
  ByteField expected = Steps();
  ASSERT_TRUE(expected.HistogramEquivalisation(0, 0, 5, 4));
  EXPECT_EQ(fieldtest::PixelsOf(equalised->ImageData()), fieldtest::PixelsOf(expected));
  // The cumulative share of the brightest level is the whole: white.
  EXPECT_EQ(equalised->ImageData()[4][5], 255);
}

TEST_F(ImageIntensityCommandsTest, ASelectedRectangleIsTheAreaChanged) {
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  source->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(4, 3, 1, 2); });
  OperationAreaChoice = 0;
  ModalScript script;
  script.Dialog([](DialogDriver& d) { d.Press(DialogOk); });
  DataBitmapWindow* result = RunAnswered(source, kCmdImageInvertIntensity, script);
  ASSERT_NE(result, source);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const int v = source->ImageData()[y][x];
      const bool inside = x >= 1 && x <= 4 && y >= 2 && y <= 3;
      EXPECT_EQ(result->ImageData()[y][x], inside ? 255 - v : v) << x << "," << y;
    }
}

TEST_F(ImageIntensityCommandsTest, RemapOntoNumbersAndOntoTheAreasOwnRange) {
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  std::vector<std::string> shown;
  const auto remap = [&](const char* newMin, const char* newMax) {
    return [&shown, newMin, newMax](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Remap Intensity");
      shown.push_back(guitest::Text(d, "New Minimum    ") + " " +
                      guitest::Text(d, "New Maximum    "));
      guitest::Type(d, "New Minimum    ", newMin);
      guitest::Type(d, "New Maximum    ", newMax);
      d.Press(DialogOk);
    };
  };
  // 50..100 onto 0..255: 50 -> 0, 70 -> 102, 100 -> 255.
  ModalScript numbers;
  numbers.Dialog(remap("0", "255"));
  DataBitmapWindow* result = RunAnswered(source, kCmdImageRemapIntensity, numbers);
  ASSERT_NE(result, source);
  EXPECT_EQ(result->ImageData()[0][0], 0);
  EXPECT_EQ(result->ImageData()[2][0], 102);
  EXPECT_EQ(result->ImageData()[4][5], 255);

  // MIN and MAX: the area's own 50 and 100, which the next call shows.
  ModalScript markers;
  markers.Dialog(remap("MIN", "MAX"));
  result = RunAnswered(source, kCmdImageRemapIntensity, markers);
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()), fieldtest::PixelsOf(Steps()));
  ModalScript again;
  again.Dialog(remap("0", "255"));
  RunAnswered(source, kCmdImageRemapIntensity, again);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "0 255");
  EXPECT_EQ(shown[2], "50 100");
}

TEST_F(ImageIntensityCommandsTest, SquaresOpenA2DDataWindowOverTheImagesRange) {
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  auto* canvas = source->DataCanvas();
  ASSERT_TRUE(canvas->MaskSquare(0, 0, 1, 1));
  // The image window shows 0..255; keep a narrower range to see its use.
  source->Settings().displayLow = 0;
  source->Settings().displayHigh = 5000;
  RunIn(source, kCmdImageSquareIntensity);
  DataBitmapWindow* squares = ActiveDataWindow();
  ASSERT_NE(squares, source);
  EXPECT_EQ(squares->Kind(), WindowKind::Data2D);
  EXPECT_EQ(Title(squares), "2D-Data:  s.bin");
  EXPECT_EQ(squares->Data()[1][0], 3600.0);
  EXPECT_EQ(squares->Data()[4][5], 10000.0);
  EXPECT_EQ(squares->Settings().displayHigh, 5000.0);
  // 3600 of 5000 on the ramp, 6400 above it, the masked corner kept.
  EXPECT_EQ(squares->DisplayPicture()[1][0], 3600 * 252 / 5000);
  EXPECT_EQ(squares->DisplayPicture()[3][0], DisplayAboveRange);
  EXPECT_EQ(squares->DisplayPicture()[0][0], DisplayMasked);
  EXPECT_TRUE(source->IsSaved());
}

TEST_F(ImageIntensityCommandsTest, InterlaceFieldsOfTheWholeImage) {
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  RunIn(source, kCmdImageExtractInterlaceField1);
  DataBitmapWindow* first = ActiveDataWindow();
  ASSERT_NE(first, source);
  EXPECT_EQ(fieldtest::PixelsOf(first->ImageData()),
            (fieldtest::Pixels{{50, 50, 50, 50, 50, 50},
                               {70, 70, 70, 70, 70, 70},
                               {90, 90, 90, 90, 90, 100}}));
  RunIn(source, kCmdImageExtractInterlaceField2);
  DataBitmapWindow* second = ActiveDataWindow();
  EXPECT_EQ(second->Height(), 2);
  EXPECT_EQ(second->ImageData()[1][0], 80);

  // One row has no second field: nothing happens.
  DataBitmapWindow* row = OpenImage("r.img", fieldtest::Filled(4, 1, 7));
  ASSERT_NE(row, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  RunIn(row, kCmdImageExtractInterlaceField2);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  RunIn(row, kCmdImageExtractInterlaceField1);
  EXPECT_EQ(ActiveDataWindow()->Height(), 1);
}

// --- In place, other windows -------------------------------------------------------------------

TEST_F(ImageIntensityCommandsTest, InPlaceTheWindowTakesTheResult) {
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  DataBitmapWindow* source = OpenImage("s.img", Steps());
  ASSERT_NE(source, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  RunIn(source, kCmdImageInvertIntensity);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(source->ImageData()[0][0], 205);
  EXPECT_FALSE(source->IsSaved());

  // The preview goes when the result takes its place.
  ModalScript script;
  script.Dialog(Brighten(100));
  RunAnswered(source, kCmdImageBrightness, script);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(source->ImageData()[0][0], 255);
  EXPECT_EQ(source->DisplayPicture()[0][0], DisplayRampTop);
  EXPECT_EQ(Shown(source, 0, 0), OwnPicture(source, 0, 0));

  // An interlace field in place: the window takes the new size.
  RunIn(source, kCmdImageExtractInterlaceField1);
  EXPECT_EQ(source->Height(), 3);
  EXPECT_EQ(source->ImageData().Height(), 3);
}

TEST_F(ImageIntensityCommandsTest, OnlyImageWindowsTakeThem) {
  DataBitmapWindow* data = OpenData("d.bin", fieldtest::TiltedPlane(5, 4));
  ASSERT_NE(data, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  for (int id : {kCmdImageBrightness, kCmdImageContrastManually, kCmdImageContrastThreshold,
                 kCmdImageHistogramEquivalisation, kCmdImageInvertIntensity,
                 kCmdImageRemapIntensity, kCmdImageSquareIntensity, kCmdImageExtractInterlaceField1,
                 kCmdImageExtractInterlaceField2}) {
    SCOPED_TRACE(id);
    ModalScript script;
    RunIn(data, id);
    CommandOutcome outcome(*data);
    RunFamilyCommand(*FindCommand(id), outcome);
    EXPECT_FALSE(outcome.image.IsOk());
    EXPECT_FALSE(outcome.data.IsOk());
    EXPECT_TRUE(script.Seen().empty());
  }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_TRUE(data->IsSaved());
}

}  // namespace
