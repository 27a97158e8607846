// Data windows in the running program: files of every kind opened through
// Open come up in a window of their kind with its title and the picture of
// their values; commands change the window in place or open a new one as
// the preference says; saving writes every format of the kind, which reads
// back to the same data, and a refused save leaves the old file alone.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "wxkit/DialogBox.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/ImageFiles.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "wxkit/DialogWindows.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PointDialogs.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "windows/BitmapCanvas.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/ProjectionWindow.h"

namespace {

using dialogwindows::AnswerTwoPoints;
using guitest::Settle;

// An image whose pixel (x, y) is (37 x + 53 y) mod 256.
ByteField TestImage(int width, int height) {
  ByteField image(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image[y][x] = static_cast<unsigned char>((37 * x + 53 * y) % 256);
  return image;
}

// 2D data v(x, y) = a + b x - c y, all exact in binary and in "%.6g".
DoubleField TestData(int width, int height, std::uint32_t kind, double a, double b, double c) {
  DoubleField data(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) data[y][x] = a + b * x - c * y;
  data.SetKind(kind);
  return data;
}

// The display index of a value in a display range: 0..251, the top itself
// 251, 252 below and 253 above the range.
int RampIndex(double value, double low, double high) {
  if (value < low) return 252;
  if (value > high) return 253;
  if (value == high) return 251;
  return static_cast<int>(std::trunc((value - low) * 252.0 / (high - low)));
}

wxColour ColourOf(const Palette& palette, int index) {
  return wxColour(palette.red[index], palette.green[index], palette.blue[index]);
}

wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Equal sizes and equal values (NaN never equals).
bool SameValues(const DoubleField& a, const DoubleField& b) {
  return fieldtest::Values(a) == fieldtest::Values(b);
}

bool SamePixels(const ByteField& a, const ByteField& b) {
  return fieldtest::PixelsOf(a) == fieldtest::PixelsOf(b);
}

class DataWindowTest : public guitest::DataCommandTest {
 protected:
  // Save As with the selector answered with the path (an existing file is
  // replaced after the question); for an ASCII format the number format is
  // typed.
  static int SaveAs(DataBitmapWindow* window, const std::string& path,
                    const char* format = nullptr) {
    guitest::ModalScript script;
    script.File(path);
    if (wxFileExists(path)) script.Message(AnswerYes);
    if (format) script.Dialog(TypeText(format));
    return window->SaveAs();
  }

  // Types a text into the one-line question and presses OK.
  static std::function<void(guitest::DialogDriver&)> TypeText(std::string text) {
    return [text](guitest::DialogDriver& d) {
      d.SetText(0, text);
      d.Press(DialogOk);
    };
  }

  // The spectrum of v(x, y) = x + 3y on 8 x 4 pixels: a 9 x 5 picture with
  // its zero frequency at pixel (4, 2).
  DataBitmapWindow* OpenFrequencyData() const {
    DoubleField field(8, 4, false);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) field[y][x] = x + 3.0 * y;
    if (!testfiles::WriteFile(File("s.frq"),
                              [&](FILE* f) { return field.ForwardFft().WriteBinary(f); }))
      return nullptr;
    return OpenFile(File("s.frq"));
  }
};

// --- Opening ------------------------------------------------------------------------------

TEST_F(DataWindowTest, ImagesOpenInImageWindowsWhateverTheirFormat) {
  const ByteField image = TestImage(5, 3);
  struct Case {
    const char* name;
    bool (*write)(FILE*, const ByteField&);
  };
  const Case cases[] = {
      {"a.img", [](FILE* f, const ByteField& i) { return i.WriteBinary(f); }},
      {"a.pic", [](FILE* f, const ByteField& i) { return i.writePic(f); }},
      {"a.dat", [](FILE* f, const ByteField& i) { return i.WriteAscii(f, "%d"); }},
      {"a.bmp", [](FILE* f, const ByteField& i) { return WriteBmpFile(f, i, DefaultGreyPalette()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testfiles::WriteFile(File(c.name), [&](FILE* f) { return c.write(f, image); }));
    DataBitmapWindow* window = OpenFile(File(c.name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Kind(), WindowKind::Image);
    EXPECT_EQ(Title(window), std::string("Image:  ") + c.name);
    EXPECT_TRUE(window->IsNamed());
    EXPECT_TRUE(window->IsSaved());
    EXPECT_TRUE(SamePixels(window->ImageData(), image));
    // Grey v is shown at ramp index trunc(252 v / 255) of the grey palette.
    const wxImage shown = window->Bitmap().ConvertToImage();
    ASSERT_EQ(shown.GetSize(), wxSize(5, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const int index = RampIndex(image[y][x], 0, 255);
        EXPECT_EQ(PixelOf(shown, x, y), wxColour(index, index, index)) << x << "," << y;
      }
    window->Close();
    Settle();
  }
}

TEST_F(DataWindowTest, TwoDimensionalDataOpenInTheWindowOfTheirKind) {
  struct Case {
    const char* name;
    DoubleField data;
    bool ascii;
    WindowKind kind;
    const char* prefix;
    int palette;  // built-in palette number
    double low, high;
  };
  Case cases[] = {
      {"p.pha", TestData(6, 4, Kind2DPhase, 1.5, 2.0, 0.5), false, WindowKind::Phase, "Phase:  ", 4,
       0.0, 11.5},
      {"w.m2p", TestData(6, 4, Kind2DPhaseMod2Pi, -2.0, 1.0, 0.25), false, WindowKind::PhaseMod2Pi,
       "Phase Mod 2Pi:  ", 0, -kPi, kPi},
      {"r.tor", TestData(6, 4, Kind2DTomoReconstruction, 0.0, -0.25, 1.0), false,
       WindowKind::Reconstruction, "Reconstruction:  ", 4, -4.25, 0.0},
      {"g.bin", TestData(6, 4, Kind2DGeneral, 10.0, 3.0, 2.0), false, WindowKind::Data2D,
       "2D-Data:  ", 4, 4.0, 25.0},
      {"t.dat", TestData(6, 4, Kind2DPhase, 1.5, 2.0, 0.5), true, WindowKind::Phase, "Phase:  ", 4,
       0.0, 11.5},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testfiles::WriteFile(File(c.name), [&](FILE* f) {
      return c.ascii ? c.data.WriteAscii(f, "%.6g") : c.data.WriteBinary(f);
    }));
    DataBitmapWindow* window = OpenFile(File(c.name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Kind(), c.kind);
    EXPECT_EQ(Title(window), std::string(c.prefix) + c.name);
    EXPECT_TRUE(SameValues(window->Data(), c.data));
    EXPECT_EQ(window->Settings().displayLow, c.low);
    EXPECT_EQ(window->Settings().displayHigh, c.high);
    const Palette& palette = *PredefinedPalettes()[c.palette];
    const wxImage shown = window->Bitmap().ConvertToImage();
    ASSERT_EQ(shown.GetSize(), wxSize(6, 4));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(PixelOf(shown, x, y), ColourOf(palette, RampIndex(c.data[y][x], c.low, c.high)))
            << x << "," << y;
    window->Close();
    Settle();
  }
}

TEST_F(DataWindowTest, FrequencyDataShowTheirSpectrumCentredOnTheZeroFrequency) {
  DoubleField field(8, 4, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) field[y][x] = std::cos(2 * kPi * x / 8.0) + 0.5;
  const DoubleField spectrum = field.ForwardFft();
  ASSERT_TRUE(testfiles::WriteFile(File("s.frq"), [&](FILE* f) { return spectrum.WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("s.frq"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Kind(), WindowKind::Frequency);
  EXPECT_EQ(Title(window), "Frequency:  s.frq");
  EXPECT_EQ(window->Settings().mapping, MappingFourthRoot);
  // With its Nyquist row and column the centred spectrum of an 8 x 4 field
  // is 9 x 5, the zero frequency at (4, 2), shown as (0:0).
  ASSERT_EQ(window->Width(), 9);
  ASSERT_EQ(window->Height(), 5);
  int x = 4, y = 2;
  window->Canvas()->ToUserCoordinates(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
  // Only the cosine's two frequencies (+-1, 0) carry power besides the zero
  // frequency: they take the top of the ramp, the others its bottom.
  const ByteField& display = window->DisplayPicture();
  EXPECT_EQ(display[2][5], 251);
  EXPECT_EQ(display[2][3], 251);
  EXPECT_EQ(display[0][0], 0);
  EXPECT_EQ(display[4][8], 0);
  // What is shown is the grey palette's colour of each index.
  const wxImage shown = window->Bitmap().ConvertToImage();
  for (int py = 0; py < 5; ++py)
    for (int px = 0; px < 9; ++px)
      EXPECT_EQ(PixelOf(shown, px, py), ColourOf(*PredefinedPalettes()[0], display[py][px]));
}

TEST_F(DataWindowTest, PictureFilesOpenAsImagesOrColourPictures) {
  const ByteField pixels = TestImage(7, 5);
  const Palette colours = fieldtest::Distinct();
  ASSERT_TRUE(testfiles::WriteFile(File("c.bmp"), [&](FILE* f) { return WriteBmpFile(f, pixels, colours); }));
  DataBitmapWindow* picture = OpenFile(File("c.bmp"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Kind(), WindowKind::Picture);
  EXPECT_EQ(Title(picture), "256 Colour Picture:  c.bmp");
  EXPECT_TRUE(SamePixels(picture->DisplayPicture(), pixels));
  const wxImage shown = picture->Bitmap().ConvertToImage();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(shown, x, y), ColourOf(colours, pixels[y][x]));

  // An XPM of greys is an image; its name keeps the window from saving.
  testfiles::WriteText(File("g.xpm"),
                       "/* XPM */\nstatic char *g[] = {\n\"3 2 2 1\",\n\"a c #000000\",\n"
                       "\"b c #808080\",\n\"aba\",\n\"bab\"};\n");
  DataBitmapWindow* xpm = OpenFile(File("g.xpm"));
  ASSERT_NE(xpm, nullptr);
  EXPECT_EQ(xpm->Kind(), WindowKind::Image);
  EXPECT_EQ(xpm->ImageData()[0][1], 128);
  EXPECT_FALSE(xpm->CanSave());
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFileSave));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFileSaveAs));
}

TEST_F(DataWindowTest, OpenRefusesFilesItCannotShow) {
  // The tag of a mask file: no kind that Open handles; a 2D data file whose
  // values end early; an image chosen under the 2D-data filter.
  testfiles::WriteText(File("m.msk"), "ms 1\n\x01");
  testfiles::WriteText(File("short.pha"), "ph 4 4\n");
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"), [&](FILE* f) { return TestImage(2, 2).WriteBinary(f); }));
  guitest::ModalScript script;
  script.File(File("m.msk")).Message().File(File("short.pha")).Message().File(File("a.img"), 3).Message();
  // A 4-bit BMP, which no reader takes, and a GIF that is none.
  testfiles::WriteAll(File("four.bmp"), testfiles::BlankBmp(4, 2, 1));
  testfiles::WriteText(File("bad.gif"), "GIF89a");
  script.File(File("four.bmp"), 1).Message().File(File("bad.gif"), 1).Message();
  for (int i = 0; i < 5; ++i) MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
  const std::vector<guitest::Shown> boxes = script.Messages();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].text, "Invalid File or File Format not Recognized");
  EXPECT_EQ(boxes[0].title, File("m.msk"));
  EXPECT_EQ(boxes[1].text, "Invalid 2D-Data File Encountered");
  EXPECT_EQ(boxes[2].text, "Selected File Contains no 2D-Data.");
  EXPECT_EQ(boxes[3].text, "Invalid Graphic File Encountered");
  EXPECT_EQ(boxes[3].title, File("four.bmp"));
  EXPECT_EQ(boxes[4].text, "Invalid Graphic File Encountered");
  EXPECT_EQ(boxes[4].title, File("bad.gif"));
  EXPECT_EQ(ActiveDataWindow(), nullptr);
}

TEST_F(DataWindowTest, OpenHandsOneDimensionalDataToTheirWindow) {
  DoubleArray profile(5, true);
  profile.SetKind(Kind1DProjection);
  ASSERT_TRUE(testfiles::WriteFile(File("p.pjn"), [&](FILE* f) { return profile.WriteBinary(f); }));
  guitest::ModalScript script;
  script.File(File("p.pjn"), 1);
  MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
  auto* opened = dynamic_cast<ProjectionWindow*>(
      dynamic_cast<ChildFrame*>(ActiveChildFrame()) ? dynamic_cast<ChildFrame*>(ActiveChildFrame())->Owner()
                                                    : nullptr);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->IsNamed());
  EXPECT_TRUE(opened->IsSaved());
  EXPECT_EQ(opened->FileName(), File("p.pjn"));
}

// --- New ---------------------------------------------------------------------------------

TEST_F(DataWindowTest, NewScaleBarAndSimulatedInterferograms) {
  MainFrameOrNull()->OnMenuCommand(kCmdNewScaleBar);
  DataBitmapWindow* bar = ActiveDataWindow();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Kind(), WindowKind::Picture);
  EXPECT_EQ(Title(bar), "256 Colour Picture:  bar.bmp");
  ASSERT_EQ(bar->Width(), 128);
  ASSERT_EQ(bar->Height(), 256);
  EXPECT_EQ(bar->DisplayPicture()[0][0], 0);
  EXPECT_EQ(bar->DisplayPicture()[255][127], 255);
  EXPECT_EQ(bar->DisplayPicture()[100][50], 100);
  EXPECT_TRUE(bar->IsSaved());
  EXPECT_FALSE(bar->IsNamed());

  // Two interferograms in a row are numbered in the working folder.
  for (const char* name : {"Interferogram00.img", "Interferogram01.img"}) {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Interferogram");
      d.SetText(1, "64");  // width
      d.SetText(2, "32");  // height
      d.Press(DialogOk);
    });
    MainFrameOrNull()->OnMenuCommand(kCmdNewSimulatedInterferogram);
    DataBitmapWindow* fringes = ActiveDataWindow();
    ASSERT_NE(fringes, nullptr);
    EXPECT_EQ(fringes->Kind(), WindowKind::Image);
    EXPECT_EQ(Title(fringes), std::string("Image:  ") + name);
    EXPECT_EQ(fringes->Width(), 64);
    EXPECT_EQ(fringes->Height(), 32);
    // Twenty vertical fringes from 0 to 255: every column is one grey, and
    // the greys span the range.
    const ByteField& image = fringes->ImageData();
    int lowest = 255, highest = 0;
    for (int x = 0; x < 64; ++x) {
      EXPECT_EQ(image[31][x], image[0][x]) << x;
      lowest = std::min<int>(lowest, image[0][x]);
      highest = std::max<int>(highest, image[0][x]);
    }
    EXPECT_LT(lowest, 20);
    EXPECT_GT(highest, 235);
  }
  // Cancel makes nothing.
  guitest::ModalScript script;
  script.Dialog([](guitest::DialogDriver& d) { d.Press(DialogCancel); });
  DataBitmapWindow* before = ActiveDataWindow();
  MainFrameOrNull()->OnMenuCommand(kCmdNewSimulatedInterferogram);
  EXPECT_EQ(ActiveDataWindow(), before);
}

// --- Commands and the result tail ----------------------------------------------------------

TEST_F(DataWindowTest, AnInPlaceCommandFollowsThe2DDataPreference) {
  // v = 2x - 0.5y on 6 x 4: minimum -1.5 at (0, 3), maximum 10 at (5, 0).
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) {
    return TestData(6, 4, Kind2DPhase, 0.0, 2.0, 0.5).WriteBinary(f);
  }));
  // kCmdPref2DDataCreateNewWindow off: Shift Minimum To 0 changes the same window, keeps its
  // display range and marks it changed.
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  const double low = window->Settings().displayLow;
  const double high = window->Settings().displayHigh;
  ASSERT_EQ(low, -1.5);
  ASSERT_EQ(high, 10.0);
  MainFrameOrNull()->OnMenuCommand(kCmdData2DShiftMinimumTo0);
  Settle();
  EXPECT_EQ(ActiveDataWindow(), window);
  const DoubleField shifted = TestData(6, 4, Kind2DPhase, 1.5, 2.0, 0.5);
  EXPECT_TRUE(SameValues(window->Data(), shifted));
  EXPECT_EQ(window->Kind(), WindowKind::Phase);
  EXPECT_EQ(window->Settings().displayLow, low);
  EXPECT_EQ(window->Settings().displayHigh, high);
  EXPECT_FALSE(window->IsSaved());
  // The picture moved within the old ramp: (0, 3), now 0, sits at the index
  // of 0 in -1.5 .. 10, and (5, 0), now 11.5, above the range.
  EXPECT_EQ(window->DisplayPicture()[3][0], RampIndex(0.0, low, high));
  EXPECT_EQ(window->DisplayPicture()[0][5], DisplayAboveRange);

  // kCmdPref2DDataCreateNewWindow on: Shift Maximum To 0 opens a new window beside the source's
  // file, with the source's display range and pen; the source stays.
  SetPreference(kCmdPref2DDataCreateNewWindow, true);
  window->Settings().pen = MaskPen{false, 7};
  window->SetSaved(true);
  MainFrameOrNull()->OnMenuCommand(kCmdData2DShiftMaximumTo0);
  Settle();
  DataBitmapWindow* result = ActiveDataWindow();
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result, window);
  EXPECT_TRUE(SameValues(window->Data(), shifted));
  EXPECT_TRUE(window->IsSaved());
  EXPECT_TRUE(SameValues(result->Data(), TestData(6, 4, Kind2DPhase, -10.0, 2.0, 0.5)));
  EXPECT_EQ(result->Kind(), WindowKind::Phase);
  const std::string title = Title(result);
  EXPECT_EQ(title.rfind("Phase:  Noname", 0), 0u) << title;
  EXPECT_EQ(title.substr(title.size() - 4), ".pha") << title;
  EXPECT_EQ(std::string(GetDirectory(result->FileName()).CStr()), dir_.Path());
  EXPECT_EQ(result->Settings().displayLow, low);
  EXPECT_EQ(result->Settings().displayHigh, high);
  EXPECT_FALSE(result->Settings().pen.square);
  EXPECT_EQ(result->Settings().pen.width, 7);
  EXPECT_FALSE(result->IsSaved());
}

TEST_F(DataWindowTest, WithTheSelectedAreaPreferenceTheUserChoosesTheArea) {
  // v = 2x - 0.5y on 6 x 4: minimum -1.5 at (0, 3).
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) {
    return TestData(6, 4, Kind2DPhase, 0.0, 2.0, 0.5).WriteBinary(f);
  }));
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(1, 0, 2, 1); });
  OperationAreaChoice = 0;
  guitest::ModalScript script;
  script.Dialog([](guitest::DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "2D Data Operation");
    EXPECT_EQ(d.Radio(0)->GetSelection(), 0) << "the selected area first";
    EXPECT_EQ(d.Radio(0)->GetString(1), "Apply 2D-Data Operation to WHOLE 2D-Data");
    d.Press(DialogOk);
  });
  MainFrameOrNull()->OnMenuCommand(kCmdData2DShiftMinimumTo0);
  // The whole field's minimum is subtracted inside the rectangle only.
  DoubleField expected = TestData(6, 4, Kind2DPhase, 0.0, 2.0, 0.5);
  for (int y = 0; y <= 1; ++y)
    for (int x = 1; x <= 2; ++x) expected[y][x] += 1.5;
  EXPECT_TRUE(SameValues(window->Data(), expected));
  // Cancel leaves the window as it was.
  script.Dialog([](guitest::DialogDriver& d) { d.Press(DialogCancel); });
  window->SetSaved(true);
  MainFrameOrNull()->OnMenuCommand(kCmdData2DShiftMinimumTo0);
  EXPECT_TRUE(SameValues(window->Data(), expected));
  EXPECT_TRUE(window->IsSaved());
}

TEST_F(DataWindowTest, ACommandOfAnotherKindDoesNothing) {
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"), [&](FILE* f) { return TestImage(4, 4).WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("a.img"));
  ASSERT_NE(window, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  // Shift Minimum To 0 is a 2D-data command: greyed, and ignored when sent.
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdData2DShiftMinimumTo0));
  guitest::ModalScript script;
  MainFrameOrNull()->OnMenuCommand(kCmdData2DShiftMinimumTo0);
  EXPECT_TRUE(window->IsSaved());
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

// --- Display-only changes, masks -------------------------------------------------------------

TEST_F(DataWindowTest, ARedrawnPictureKeepsTheMaskAndTheSavedFlag) {
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) {
    return TestData(6, 4, Kind2DPhase, 0.0, 2.0, 0.5).WriteBinary(f);
  }));
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  auto* canvas = static_cast<DataBitmapCanvas*>(window->Canvas());
  ASSERT_TRUE(canvas->MaskSquare(1, 1, 2, 2));
  for (bool saved : {true, false}) {
    window->SetSaved(saved);
    window->Settings().displayLow = 2.0;
    window->Settings().displayHigh = 4.0;
    ASSERT_TRUE(window->UpdateDataDisplay());
    EXPECT_EQ(window->IsSaved(), saved) << "only what is shown changed";
    EXPECT_EQ(window->DisplayPicture()[1][1], 255);
    EXPECT_EQ(window->DisplayPicture()[2][2], 255);
    EXPECT_EQ(window->DisplayPicture()[0][0], DisplayBelowRange);
    EXPECT_EQ(window->DisplayPicture()[0][5], DisplayAboveRange);
  }
}

// --- The canvas ----------------------------------------------------------------------------

std::string StatusField(int i) {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(i).utf8_str());
}

using guitest::Mouse;

TEST_F(DataWindowTest, TheCanvasShowsCentredFrequenciesTheModeAndTheValues) {
  DataBitmapWindow* window = OpenFrequencyData();
  ASSERT_NE(window, nullptr);
  auto* canvas = static_cast<DataBitmapCanvas*>(window->Canvas());
  // The zero frequency (4, 2) of the 9 x 5 picture is (0:0); the value
  // shown is the display index there.
  Mouse(canvas, wxEVT_MOTION, 4, 2);
  EXPECT_EQ(StatusField(3), "(0:0)  " + std::to_string(window->DisplayPicture()[2][4]));
  EXPECT_EQ(StatusField(2), "9x5  R  S13");
  Mouse(canvas, wxEVT_MOTION, 0, 0);
  EXPECT_EQ(StatusField(3).substr(0, 7), "(-4:-2)");
  // A mode change without a pointer: the mode text follows, the pointer
  // field stays.
  window->Settings().pen = MaskPen{false, 7};
  canvas->RefreshStatus();
  EXPECT_EQ(StatusField(2), "9x5  R  C7");
  EXPECT_EQ(StatusField(3).substr(0, 7), "(-4:-2)");
}

TEST_F(DataWindowTest, TheRightButtonPaintsTheMaskPenAndCrosshairsAreRemembered) {
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) {
    return TestData(40, 30, Kind2DPhase, 0.0, 1.0, 0.5).WriteBinary(f);
  }));
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  auto* canvas = static_cast<DataBitmapCanvas*>(window->Canvas());
  // The disc pen of radius 6 close to the edge masks nothing; inside it
  // masks its disc; the square pen near the edge masks what lies inside.
  window->Settings().pen = MaskPen{false, 13};
  Mouse(canvas, wxEVT_RIGHT_DOWN, 3, 15);
  Mouse(canvas, wxEVT_RIGHT_UP, 3, 15);
  EXPECT_TRUE(window->CurrentMask().IsOk());
  EXPECT_EQ(window->DisplayPicture()[15][3], RampIndex(3.0 - 7.5, -14.5, 39.0));
  Mouse(canvas, wxEVT_RIGHT_DOWN, 20, 15);
  Mouse(canvas, wxEVT_MOTION, 26, 15, false, true);
  Mouse(canvas, wxEVT_RIGHT_UP, 26, 15);
  EXPECT_EQ(window->DisplayPicture()[15][14], 255);
  EXPECT_EQ(window->DisplayPicture()[15][32], 255) << "the drag painted at its end";
  EXPECT_EQ(window->DisplayPicture()[15][33], RampIndex(33.0 - 7.5, -14.5, 39.0));
  window->Settings().pen = MaskPen{true, 13};
  Mouse(canvas, wxEVT_RIGHT_DOWN, 1, 1);
  Mouse(canvas, wxEVT_RIGHT_UP, 1, 1);
  EXPECT_EQ(window->DisplayPicture()[0][0], 255);
  EXPECT_EQ(window->DisplayPicture()[7][7], 255);
  EXPECT_NE(window->DisplayPicture()[8][8], 255);
  // What is shown follows at once: the bitmap's pixel is the mask colour.
  const Palette& palette = window->DisplayPalette();
  EXPECT_EQ(PixelOf(window->Bitmap().ConvertToImage(), 0, 0), ColourOf(palette, 255));

  // Crosshairs: the last three placements, newest first, with their values.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  for (int p : {10, 20, 25, 5}) {
    Mouse(canvas, wxEVT_LEFT_DOWN, p, p);
    Mouse(canvas, wxEVT_LEFT_UP, p, p);
  }
  EXPECT_EQ(StatusField(1), "[5:5, 2.5]  [25:25, 12.5]  [20:20, 10]");
}

// --- Selections by coordinates ------------------------------------------------------------

// Answers the multiple-point dialog with the points, row by row.
std::function<void(guitest::DialogDriver&)> PointRows(std::vector<std::pair<int, int>> points) {
  return [points](guitest::DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Define Coordinates X,Y");
    for (std::size_t i = 0; i < points.size(); ++i) {
      d.SetText(static_cast<int>(2 * i), std::to_string(points[i].first));
      d.SetText(static_cast<int>(2 * i + 1), std::to_string(points[i].second));
    }
    d.Press(DialogOk);
  };
}

std::vector<std::pair<int, int>> ListOf(const PointList& list) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; list.IsOk() && i < list.Height(); ++i)
    points.emplace_back(list[i][0], list[i][1]);
  return points;
}

TEST_F(DataWindowTest, FrequencyDataAskForARectangleInTheirCentredCoordinates) {
  PointCoordinatesEntries = PointCoordinatesRecord();
  DataBitmapWindow* window = OpenFrequencyData();
  ASSERT_NE(window, nullptr);
  // The 9 x 5 picture centred on its zero frequency at pixel (4, 2).
  guitest::ModalScript script;
  script.Dialog(AnswerTwoPoints("Valid Coordinates:  [-4:-2] [4:2]", {"1", "2", "-4", "0"}));
  int x1, y1, x2, y2;
  ASSERT_TRUE(window->Canvas()->GetRectangleOrAsk(&x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 2, 5, 4}));
}

TEST_F(DataWindowTest, DrawSelectionByCoordinatesSetsTheSelectionOfTheDrawMode) {
  PointCoordinatesEntries = PointCoordinatesRecord();
  MultiplePointEntries = MultiplePointRecord();
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"),
                                   [&](FILE* f) { return TestImage(40, 30).WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("a.img"));
  ASSERT_NE(window, nullptr);
  BitmapCanvas* canvas = window->Canvas();
  ShellFrame* main = MainFrameOrNull();
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdEditDrawSelectionByCoordinates));
  int x1, y1, x2, y2;
  {
    // Rectangle: two points within the picture's pixels, ordered when read.
    guitest::ModalScript script;
    script.Dialog(AnswerTwoPoints("Valid Coordinates:  [0:0] [39:29]", {"30", "20", "5", "6"}));
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    ASSERT_TRUE(canvas->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2));
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{5, 6, 30, 20}));
    EXPECT_EQ(StatusField(1).substr(0, 15), "[30:20] [5:6]  ");
    EXPECT_EQ(script.Seen()[0].parent, window->DataFrame());
  }
  {
    // Crosshair: one point, truncated; MAX stands for the largest
    // coordinate.
    main->OnMenuCommand(kCmdEditDrawCrosshairs);
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
      EXPECT_EQ(std::string(d.Text(0)->GetValue().utf8_str()), "0");
      d.SetText(0, "12.9");
      d.SetText(1, "30");
      d.Press(DialogOk);
      ASSERT_TRUE(d.Dialog().IsModal()) << "y beyond the picture";
      d.SetText(1, "max");
      d.Press(DialogOk);
    });
    script.Message(AnswerOk);
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    ASSERT_TRUE(canvas->Selection().GetCrosshairPoint(&x1, &y1));
    EXPECT_EQ((std::vector<int>{x1, y1}), (std::vector<int>{12, 29}));
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "y-Coordinate must be >= 0 and <= 29");
    main->OnMenuCommand(kCmdEditDrawRectangle);
  }
  {
    // Line: the typed direction; the window takes the new mode, and Cancel
    // before that changes nothing.
    main->OnMenuCommand(kCmdEditDrawLine);
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) { d.Press(DialogCancel); });
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    EXPECT_EQ(canvas->Selection().Mode(), DrawMode::Crosshair);
    script.Dialog(AnswerTwoPoints("Valid Coordinates:  [0:0] [39:29]", {"30", "20", "5", "6"}));
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    ASSERT_TRUE(canvas->Selection().GetSelectedLine(&x1, &y1, &x2, &y2));
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{30, 20, 5, 6}));
  }
  {
    // Polygon: fewer than four rows are refused and the old selection
    // stays; four rows are three vertices and the marked point.
    main->OnMenuCommand(kCmdEditDrawPolygon);
    guitest::ModalScript script;
    script.Dialog(PointRows({{1, 1}, {20, 2}, {10, 25}}));
    script.Message(AnswerOk);
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "At Least Four Points have to be Defined for Polygon Draw Mode");
    EXPECT_EQ(script.Messages()[0].title, "Coordinate Error");
    EXPECT_EQ(script.Messages()[0].type, MessageError);
    EXPECT_EQ(canvas->Selection().Mode(), DrawMode::Line);
    // The list entered last is offered again.
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(std::string(d.Text(4)->GetValue().utf8_str()), "10");
      d.SetText(6, "12");
      d.SetText(7, "8");
      d.Press(DialogOk);
    });
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    EXPECT_TRUE(canvas->Selection().PolygonClosed());
    EXPECT_EQ(canvas->Selection().Points().size(), 3u);
    EXPECT_EQ(canvas->Selection().MarkedPoint(), (PixelPoint{12, 8}));
    // Edited again: the dialog starts from the canvas's list.
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(std::string(d.Text(6)->GetValue().utf8_str()), "12");
      d.Press(DialogCancel);
    });
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
  }
  {
    // Multiple points, any number of them: the window still holds the
    // polygon, whose rows are offered.
    main->OnMenuCommand(kCmdEditSelectMultiplePoints);
    guitest::ModalScript script;
    script.Dialog(PointRows({{39, 29}, {0, 0}}));
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    EXPECT_EQ(ListOf(canvas->Selection().GetPointList()),
              (std::vector<std::pair<int, int>>{{39, 29}, {0, 0}, {10, 25}, {12, 8}}));
    script.Dialog([](guitest::DialogDriver& d) {
      d.Press(MultiplePointClear);
      d.SetText(0, "3");
      d.SetText(1, "4");
      d.Press(DialogOk);
    });
    main->OnMenuCommand(kCmdEditDrawSelectionByCoordinates);
    EXPECT_EQ(ListOf(canvas->Selection().GetPointList()),
              (std::vector<std::pair<int, int>>{{3, 4}}));
  }
  main->OnMenuCommand(kCmdEditDrawRectangle);
}

// --- Saving -------------------------------------------------------------------------------------

TEST_F(DataWindowTest, AnImageSavedInEveryFormatReadsBackTheSame) {
  const ByteField image = TestImage(5, 3);
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"), [&](FILE* f) { return image.WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("a.img"));
  ASSERT_NE(window, nullptr);
  for (const char* name : {"b.img", "b.pic", "b.bmp", "b.PIC"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(SaveAs(window, File(name)), 1);
    EXPECT_EQ(Title(window), std::string("Image:  ") + name) << "the window takes the name";
    DataBitmapWindow* reopened = OpenFile(File(name));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Kind(), WindowKind::Image);
    EXPECT_TRUE(SamePixels(reopened->ImageData(), image));
    reopened->Close();
    Settle();
  }
  // ASCII: the number format is asked for, travels with the image and is
  // written into the header.
  ASSERT_EQ(SaveAs(window, File("b.dat"), "%4d"), 1);
  EXPECT_STREQ(window->ImageData().GetFormat(), "%4d");
  EXPECT_NE(testfiles::ReadText(File("b.dat")).find("%4d"), std::string::npos);
  DataBitmapWindow* ascii = OpenFile(File("b.dat"));
  ASSERT_NE(ascii, nullptr);
  EXPECT_TRUE(SamePixels(ascii->ImageData(), image));
  // The raw forms have no tag to be opened by: their bytes are the pixels.
  ASSERT_EQ(SaveAs(window, File("b.bim")), 1);
  const std::vector<unsigned char> raw = testfiles::ReadAll(File("b.bim"));
  ASSERT_EQ(raw.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(raw[i], image[i / 5][i % 5]);
  ASSERT_EQ(SaveAs(window, File("b.aim"), "%d"), 1);
  EXPECT_EQ(testfiles::ReadText(File("b.aim")), " 0 37 74 111 148\n 53 90 127 164 201\n 106 143 180 217 254\n");
}

// A save that fails after the writer (a full disk) leaves the window under
// its old name and unsaved.
TEST_F(DataWindowTest, AnImageSavedOntoAFullDiskKeepsItsNameAndStaysUnsaved) {
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const ByteField image = TestImage(5, 3);
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"), [&](FILE* f) { return image.WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("a.img"));
  ASSERT_NE(window, nullptr);
  window->SetSaved(false);  // as after an edit
  const std::string target = disk.Folder() + "/b.img";
  {
    guitest::ModalScript script;
    script.File(target).Message(AnswerOk);
    EXPECT_EQ(window->SaveAs(), 0);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Title(window), "Image:  a.img");
  EXPECT_STREQ(window->FileName(), File("a.img").c_str());
  EXPECT_FALSE(window->IsSaved());
  EXPECT_FALSE(wxFileExists(target));
  EXPECT_EQ(disk.Files(), 2);
}

TEST_F(DataWindowTest, TwoDimensionalDataSavedInEveryFormatReadBackTheSame) {
  const DoubleField data = TestData(6, 4, Kind2DPhase, 1.5, 2.0, 0.5);
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) { return data.WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  // Every binary extension writes the data's own kind: a phase window saved
  // as ".bin" or ".frq" still reopens as phase.
  for (const char* name : {"q.pha", "q.bin", "q.frq"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(SaveAs(window, File(name)), 1);
    DataBitmapWindow* reopened = OpenFile(File(name));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Kind(), WindowKind::Phase);
    EXPECT_TRUE(SameValues(reopened->Data(), data));
    reopened->Close();
    Settle();
  }
  ASSERT_EQ(SaveAs(window, File("q.dat"), "%.6g"), 1);
  DataBitmapWindow* ascii = OpenFile(File("q.dat"));
  ASSERT_NE(ascii, nullptr);
  EXPECT_EQ(ascii->Kind(), WindowKind::Phase);
  EXPECT_TRUE(SameValues(ascii->Data(), data));
  ascii->Close();
  Settle();
  // Raw binary: the doubles row by row.
  ASSERT_EQ(SaveAs(window, File("q.b2d")), 1);
  const std::vector<unsigned char> raw = testfiles::ReadAll(File("q.b2d"));
  ASSERT_EQ(raw.size(), 24 * sizeof(double));
  for (int i = 0; i < 24; ++i) {
    double v;
    std::memcpy(&v, raw.data() + i * sizeof(double), sizeof v);
    EXPECT_EQ(v, data[i / 6][i % 6]);
  }
  // The picture as a palette bitmap: it reopens as a 256-colour picture of
  // the same indices and colours.
  ASSERT_EQ(SaveAs(window, File("q.bmp")), 1);
  DataBitmapWindow* picture = OpenFile(File("q.bmp"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Kind(), WindowKind::Picture);
  EXPECT_TRUE(SamePixels(picture->DisplayPicture(), window->DisplayPicture()));
  EXPECT_TRUE(picture->DisplayPalette() == window->DisplayPalette());
}

// Save As under names with dots that begin no extension the window writes:
// the type chosen in the dialog (the one shown, or another) is written
// under the whole name with that type's extension, and reads back as the
// window's data; an extension that the kind's writers take stays as typed.
TEST_F(DataWindowTest, SaveAsKeepsEveryDotOfTheNameThatBeginsNoExtension) {
  const DoubleField data = TestData(6, 4, Kind2DPhase, 1.5, 2.0, 0.5);
  ASSERT_TRUE(testfiles::WriteFile(File("p.pha"), [&](FILE* f) { return data.WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("p.pha"));
  ASSERT_NE(window, nullptr);
  // The pair shown is the one of the window's name: the binary phase.
  const struct {
    const char* typed;
    int pair;  // 0: the pair shown
    const char* saved;
  } cases[] = {
      {"a.b.c", 0, "a.b.c.pha"},
      {"run.2024.01", 0, "run.2024.01.pha"},
      {"sample.v2", 0, "sample.v2.pha"},
      {".hidden", 0, ".hidden.pha"},
      {"q.bin", 0, "q.bin"},
      {"x.tar.gz", 2, "x.tar.gz.dat"},  // ASCII phase: the number format is asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    {
      guitest::ModalScript script;
      script.File(File(c.typed), c.pair);
      if (c.pair == 2) script.Dialog(TypeText("%.17g"));
      ASSERT_EQ(window->SaveAs(), 1);
      EXPECT_TRUE(script.Messages().empty());
    }
    EXPECT_EQ(Title(window), std::string("Phase:  ") + c.saved) << "the window takes the name";
    if (std::string(c.typed) != c.saved) {
      EXPECT_FALSE(wxFileExists(File(c.typed)));
    }
    DataBitmapWindow* reopened = OpenFile(File(c.saved));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Kind(), WindowKind::Phase);
    EXPECT_TRUE(SameValues(reopened->Data(), data));
    reopened->Close();
    Settle();
  }
}

TEST_F(DataWindowTest, PicturesAndStepFunctionsSaveAsPaletteBitmaps) {
  const ByteField pixels = TestImage(7, 5);
  const Palette colours = fieldtest::Distinct();
  ASSERT_TRUE(testfiles::WriteFile(File("c.bmp"), [&](FILE* f) { return WriteBmpFile(f, pixels, colours); }));
  DataBitmapWindow* picture = OpenFile(File("c.bmp"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(SaveAs(picture, File("d.bmp")), 1);
  DataBitmapWindow* copy = OpenFile(File("d.bmp"));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(SamePixels(copy->DisplayPicture(), pixels));
  EXPECT_TRUE(copy->DisplayPalette() == colours);

  // A wrapped phase with fringe orders: its orders are written.
  ByteField orders(4, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) orders[y][x] = static_cast<unsigned char>(126 + x + y);
  auto* step = new DataBitmapWindow(TestData(4, 3, Kind2DPhaseMod2Pi, -1.0, 0.5, 0.25),
                                    orders.Copy(), File("s.m2p").c_str(), colours);
  ASSERT_TRUE(step->IsOk());
  step->ImageData() = orders.Copy();
  step->SetFileName(step->FileName(), false);
  step->Show(true);
  EXPECT_EQ(step->Kind(), WindowKind::StepFunction);
  EXPECT_EQ(Title(step), "Step Function:  s.m2p");
  ASSERT_EQ(SaveAs(step, File("s.bmp")), 1);
  DataBitmapWindow* reopened = OpenFile(File("s.bmp"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(SamePixels(reopened->DisplayPicture(), orders));
}

TEST_F(DataWindowTest, ARefusedSaveLeavesTheOldFileAsItWasAndAnUnusableFormatIsAskedAgain) {
  ASSERT_TRUE(testfiles::WriteFile(File("a.img"), [&](FILE* f) { return TestImage(4, 4).WriteBinary(f); }));
  DataBitmapWindow* window = OpenFile(File("a.img"));
  ASSERT_NE(window, nullptr);
  const std::string old = "the old file\n";
  guitest::ModalScript script;
  // Saved under its name, which has an extension an image cannot be
  // written as: refused with the reason before the file is touched.
  testfiles::WriteText(File("x.pha"), old);
  window->SetFileName(File("x.pha").c_str(), false);
  window->SetNamed(true);
  script.Message();
  EXPECT_EQ(window->Save(), 0);
  EXPECT_EQ(testfiles::ReadText(File("x.pha")), old);
  EXPECT_NE(guitest::ProtocolContents().find("\nThe window \"Image:  x.pha\" was not saved as \"" +
                                             File("x.pha") + "\". This kind of window cannot be "
                                             "written as a \".pha\" file."),
            std::string::npos);
  // A number format that would read a text is refused and asked again
  // before the file is touched.
  testfiles::WriteText(File("x.dat"), old);
  script.File(File("x.dat")).Message(AnswerYes).Dialog(TypeText("%s")).Message()
      .Dialog([&](guitest::DialogDriver& d) {
        EXPECT_EQ(testfiles::ReadText(File("x.dat")), old) << "nothing written yet";
        EXPECT_EQ(d.Text(0)->GetValue(), "%d") << "the last accepted format again";
        d.SetText(0, "%4d");
        d.Press(DialogOk);
      });
  EXPECT_EQ(window->SaveAs(), 1);
  EXPECT_STREQ(window->ImageData().GetFormat(), "%4d");
  EXPECT_EQ(testfiles::ReadText(File("x.dat")).substr(0, 2), "IG");
  const std::vector<guitest::Shown> boxes = script.Messages();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text,
            "An Error Occurred While Saving the File!\n"
            "This kind of window cannot be written as a \".pha\" file.");
  EXPECT_EQ(boxes[0].title, "Image:  x.pha");
  EXPECT_EQ(boxes[0].type, MessageError);
  EXPECT_NE(boxes[2].text.find("\"%s\" is not Accepted"), std::string::npos) << boxes[2].text;
  EXPECT_EQ(Title(window), "Image:  x.dat") << "the saved name";
}

}  // namespace
