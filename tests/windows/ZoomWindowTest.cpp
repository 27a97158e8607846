// The zoom window in the running program: every zoom factor shows each
// source pixel as a block of its colour (read back from both bitmaps), the
// mask drawn or commanded in a zoom lands on the right source pixels, the
// status line shows the source's coordinates and values, the zoom closes
// with its source and does nothing once it is closing, and the zoom's own
// commands work on the source.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "wxkit/OrderPickerDialog.h"
#include "support/FieldBuilders.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/Table1DWindow.h"
#include "windows/ZoomWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::MaskedPixels;
using guitest::Pixels;
using guitest::Rectangle;

// Grey values that differ between neighbours: (7 x + 11 y) mod 250.
ByteField Pattern(int w, int h) {
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>((7 * x + 11 * y) % 250);
  return f;
}

ZoomWindow* ActiveZoom() {
  auto* frame = dynamic_cast<ZoomFrame*>(ActiveChildFrame());
  return frame ? frame->ZoomOwner() : nullptr;
}

int ZoomFrames() {
  int count = 0;
  for (wxWindow* window : wxTopLevelWindows)
    if (dynamic_cast<ZoomFrame*>(window) && !wxPendingDelete.Member(window)) ++count;
  return count;
}

std::string StatusField(int field) {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(field).utf8_str());
}

class ZoomWindowTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    SetPreference(kCmdPrefMaskOperationsInSelectedArea, false);
    SetPreference(kCmdPrefZoomWindowAutoUpdate, false);
    ZoomPenWidth = 1;
  }
  void TearDown() override {
    ZoomPenWidth = 1;
    DataCommandTest::TearDown();
  }
  static void DrawRectangle(BitmapCanvas* canvas, int x1, int y1, int x2, int y2) {
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
    canvas->ApplyDrawMode();
    ASSERT_TRUE(
        canvas->ChangeSelection([&](SelectionModel& s) { return s.SetRectangle(x1, y1, x2, y2); }));
  }
  static void DrawLine(BitmapCanvas* canvas, int x1, int y1, int x2, int y2) {
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);
    canvas->ApplyDrawMode();
    ASSERT_TRUE(canvas->ChangeSelection([&](SelectionModel& s) { return s.SetLine(x1, y1, x2, y2); }));
  }
  // Zooms the rectangle of the window by the command and answers the zoom.
  static ZoomWindow* Zoom(DataBitmapWindow* window, int id, int x1, int y1, int x2, int y2) {
    DrawRectangle(window->Canvas(), x1, y1, x2, y2);
    RunIn(window, id);
    ZoomWindow* zoom = ActiveZoom();
    EXPECT_NE(zoom, nullptr);
    return zoom;
  }
  static void RunZoom(ZoomWindow* zoom, int id) { zoom->ZoomFrameOf()->OnMenuCommand(id); }
  static void RightClick(ZoomWindow* zoom, int x, int y) {
    guitest::Mouse(zoom->Canvas(), wxEVT_RIGHT_DOWN, x, y);
    guitest::Mouse(zoom->Canvas(), wxEVT_RIGHT_UP, x, y);
  }
};

// --- Opening by every factor ----------------------------------------------------------------

TEST_F(ZoomWindowTest, EachFactorShowsEverySourcePixelAsABlockOfItsColour) {
  DataBitmapWindow* source = OpenImage("z.img", Pattern(12, 9));
  ASSERT_NE(source, nullptr);
  const wxImage sourceImage = source->Bitmap().ConvertToImage();
  const struct {
    int id, factor;
  } zooms[] = {{kCmdZoom1To1, 1},   {kCmdZoom2To1, 2},   {kCmdZoom3To1, 3},  {kCmdZoom4To1, 4},
               {kCmdZoom5To1, 5},   {kCmdZoom6To1, 6},   {kCmdZoom8To1, 8},  {kCmdZoom10To1, 10},
               {kCmdZoom12To1, 12}, {kCmdZoom16To1, 16}, {kCmdZoom20To1, 20}};
  for (const auto& z : zooms) {
    SCOPED_TRACE(z.factor);
    source->DataFrame()->ActivateAsChild();
    EXPECT_TRUE(TheMenuBar()->IsEnabled(z.id));
    ZoomWindow* zoom = Zoom(source, z.id, 7, 5, 2, 1);  // drawn from the lower right
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->Width(), 6 * z.factor);
    ASSERT_EQ(zoom->Height(), 5 * z.factor);
    EXPECT_EQ(zoom->DisplayTitle(),
              "Zoom " + std::to_string(z.factor) + ":1 [2:1][7:5]:  z.img");
    const wxImage image = zoom->Bitmap().ConvertToImage();
    int wrong = 0;
    for (int y = 0; y < zoom->Height(); ++y) {
      for (int x = 0; x < zoom->Width(); ++x) {
        const int sx = 2 + x / z.factor, sy = 1 + y / z.factor;
        if (image.GetRed(x, y) != sourceImage.GetRed(sx, sy) ||
            image.GetGreen(x, y) != sourceImage.GetGreen(sx, sy) ||
            image.GetBlue(x, y) != sourceImage.GetBlue(sx, sy) ||
            zoom->DisplayPicture()[y][x] != source->DisplayPicture()[sy][sx])
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    // A dependant of its source; nothing to save, no question on closing.
    ASSERT_EQ(source->Dependants().size(), 1u);
    EXPECT_EQ(source->Dependants()[0], zoom);
    zoom->Close();
    guitest::PumpUntil([] { return ZoomFrames() == 0; });
  }
}

TEST_F(ZoomWindowTest, WithoutARectangleTheCornersAreAskedForAndCancelOpensNothing) {
  DataBitmapWindow* source = OpenImage("z.img", Pattern(12, 9));
  ASSERT_NE(source, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    RunIn(source, kCmdZoom4To1);
  }
  EXPECT_EQ(ZoomFrames(), 0);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      const char* corners[] = {"3", "2", "5", "4"};
      for (int i = 0; i < 4; ++i) d.SetText(i, corners[i]);
      d.Press(DialogOk);
    });
    RunIn(source, kCmdZoom2To1);
  }
  ZoomWindow* zoom = ActiveZoom();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->Width(), 6);
  EXPECT_EQ(zoom->Height(), 6);
  EXPECT_EQ(zoom->DisplayPicture()[5][5], source->DisplayPicture()[4][5]);
}

TEST_F(ZoomWindowTest, FrequencyDataAreTitledInCentredCoordinates) {
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Filled(256, 256, 9));
  ASSERT_NE(image, nullptr);
  Run(kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  ASSERT_EQ(spectrum->Width(), 257);
  // The zero frequency is pixel (128, 128).
  ZoomWindow* zoom = Zoom(spectrum, kCmdZoom2To1, 100, 100, 139, 119);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(std::string(zoom->TitlePrefix()), "Zoom 2:1 [-28:-28][11:-9]:  ");
  // Line data of frequency data do nothing.
  DrawLine(zoom->Canvas(), 0, 0, 20, 10);
  const size_t windows = guitest::OpenWindowCount();
  RunZoom(zoom, kCmdInfoLineData);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

// --- The mask through the zoom ----------------------------------------------------------------

TEST_F(ZoomWindowTest, ThePenMasksWholeSourcePixelsUnderThePointer) {
  DataBitmapWindow* source = OpenImage("p.img", Pattern(64, 48));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 0, 0, 9, 9);  // 40 x 40 at offset (0, 0)
  ASSERT_NE(zoom, nullptr);
  RightClick(zoom, 17, 9);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), (Pixels{{4, 2}}));
  EXPECT_EQ(MaskedPixels(zoom->DisplayPicture()), Rectangle(16, 8, 19, 11));
  // The masked block shows the source's masked pixel's colour.
  const wxImage zoomImage = zoom->Bitmap().ConvertToImage();
  const wxImage sourceImage = source->Bitmap().ConvertToImage();
  EXPECT_EQ(zoomImage.GetRed(18, 10), sourceImage.GetRed(4, 2));
  EXPECT_EQ(zoomImage.GetGreen(18, 10), sourceImage.GetGreen(4, 2));
  EXPECT_EQ(zoomImage.GetBlue(18, 10), sourceImage.GetBlue(4, 2));

  // Pen width 3: the clicked source pixel and its eight neighbours.
  const std::string prompt = "Please Enter a Pen Width for the Mask (Must be >0)";
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Text(0)->GetValue(), "1");
      d.SetText(0, "3");
      d.Press(DialogOk);
    });
    RunZoom(zoom, kCmdMaskPenWidth);
  }
  EXPECT_EQ(ZoomPenWidth, 3);
  EXPECT_EQ(zoom->penWidth, 3);
  RightClick(zoom, 17, 29);
  Pixels expected = Rectangle(3, 6, 5, 8);
  expected.emplace(4, 2);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), expected);

  // Widths below 1 are refused with their message; a leading number counts.
  for (const char* text : {"0", "-3"}) {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      d.SetText(0, text);
      d.Press(DialogOk);
    });
    script.Message();
    RunZoom(zoom, kCmdMaskPenWidth);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Invalid Pen Width for the Mask Entered! Must be >0!");
    EXPECT_EQ(script.Messages()[0].title, zoom->DisplayTitle());
    EXPECT_EQ(script.Messages()[0].type, MessageError);
    EXPECT_EQ(ZoomPenWidth, 3);
  }
  for (const auto& [text, width] : {std::pair<const char*, int>{"5abc", 5}, {"2", 2}, {"8", 8}}) {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      d.SetText(0, text);
      d.Press(DialogOk);
    });
    RunZoom(zoom, kCmdMaskPenWidth);
    EXPECT_EQ(ZoomPenWidth, width);
  }
  // The pen paints only in the active frame.
  source->DataFrame()->ActivateAsChild();
  ASSERT_EQ(ActiveZoom(), nullptr);
  const Pixels before = MaskedPixels(source->DisplayPicture());
  RightClick(zoom, 37, 37);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), before);
  // The source's file stays saved: the mask is no change of its data.
  EXPECT_TRUE(source->IsSaved());
}

TEST_F(ZoomWindowTest, AreaCommandsMaskTheEnclosedSourcePixels) {
  DataBitmapWindow* source = OpenImage("a.img", Pattern(64, 48));
  ASSERT_NE(source, nullptr);
  // A source pixel masked outside the zoomed rectangle stays so throughout.
  source->DisplayPicture()[0][0] = DisplayMasked;
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 10, 20, 19, 29);  // 40 x 40 at offset (10, 20)
  ASSERT_NE(zoom, nullptr);
  // A rectangle drawn in the zoom lies on block corners.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
  guitest::Mouse(zoom->Canvas(), wxEVT_LEFT_DOWN, 9, 9);
  guitest::Mouse(zoom->Canvas(), wxEVT_MOTION, 25, 17, true);
  guitest::Mouse(zoom->Canvas(), wxEVT_LEFT_UP, 25, 17);
  int x1, y1, x2, y2;
  zoom->Canvas()->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{8, 8, 24, 16}));
  RunZoom(zoom, kCmdMaskInsideArea);
  Pixels inside = Rectangle(12, 22, 15, 23);
  inside.emplace(0, 0);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), inside);
  EXPECT_EQ(MaskedPixels(zoom->DisplayPicture()), Rectangle(8, 8, 23, 15));

  // Remove Mask over the whole zoom: only the zoomed rectangle of the source.
  RunZoom(zoom, kCmdMaskRemoveMask);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), (Pixels{{0, 0}}));
  EXPECT_TRUE(MaskedPixels(zoom->DisplayPicture()).empty());

  // Outside a rectangle touching the upper left corner: the bands to the
  // right and below, within the zoomed rectangle.
  DrawRectangle(zoom->Canvas(), 0, 0, 8, 12);
  RunZoom(zoom, kCmdMaskOutsideArea);
  Pixels outside = Rectangle(10, 20, 19, 29);
  for (const auto& p : Rectangle(10, 20, 11, 22)) outside.erase(p);
  outside.emplace(0, 0);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), outside);

  // Invert over the whole zoom: exactly the rectangle's pixels.
  RunZoom(zoom, kCmdMaskInvertMask);
  Pixels inverted = Rectangle(10, 20, 11, 22);
  inverted.emplace(0, 0);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), inverted);
  EXPECT_EQ(MaskedPixels(zoom->DisplayPicture()), Rectangle(0, 0, 7, 11));
}

TEST_F(ZoomWindowTest, ValueMasksReadTheSourcesImageWithinTheZoomedArea) {
  ByteField image = Pattern(30, 20);
  image[3][4] = 0;    // outside the zoomed rectangle
  image[12][15] = 1;  // the smallest inside it
  image[14][16] = 1;
  for (int y = 10; y < 16; ++y)
    for (int x = 12; x < 20; ++x)
      if (image[y][x] < 2 && !(x == 15 && y == 12) && !(x == 16 && y == 14)) image[y][x] = 2;
  DataBitmapWindow* source = OpenImage("v.img", image);
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom3To1, 12, 10, 19, 15);
  ASSERT_NE(zoom, nullptr);
  RunZoom(zoom, kCmdMaskMinimalValues);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), (Pixels{{15, 12}, {16, 14}}));
  EXPECT_EQ(MaskedPixels(zoom->DisplayPicture()),
            [] {
              Pixels p = Rectangle(9, 6, 11, 8);
              for (const auto& q : Rectangle(12, 12, 14, 14)) p.insert(q);
              return p;
            }());
}

TEST_F(ZoomWindowTest, LinesPointsAndPolygonsOfTheZoomMaskTheSource) {
  DataBitmapWindow* source = OpenImage("l.img", Pattern(30, 20));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom2To1, 5, 5, 14, 14);  // 20 x 20 at (5, 5)
  ASSERT_NE(zoom, nullptr);
  // A line from source pixel (6, 7) to (10, 7), pen width 1: at factor 2
  // each footprint is two by two source pixels from the line's pixel.
  DrawLine(zoom->Canvas(), 2, 4, 11, 5);
  RunZoom(zoom, kCmdMaskLine);
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()), Rectangle(6, 7, 11, 8));
  RunZoom(zoom, kCmdMaskRemoveMask);
  // A polygon without a drawn one asks nothing and masks nothing.
  RunZoom(zoom, kCmdMaskPolygon);
  EXPECT_TRUE(MaskedPixels(source->DisplayPicture()).empty());
  // Points: the pen at each one's source pixel, in zoom pixels anywhere in
  // its block.
  MainFrameOrNull()->OnMenuCommand(kCmdEditSelectMultiplePoints);
  zoom->Canvas()->ApplyDrawMode();
  ASSERT_TRUE(zoom->Canvas()->ChangeSelection(
      [](SelectionModel& s) { return s.SetMultiplePoints(fieldtest::Points({{3, 3}, {19, 0}})); }));
  RunZoom(zoom, kCmdMaskSelectedPoints);
  // The second one's footprint is cut at the zoomed rectangle's edge.
  EXPECT_EQ(MaskedPixels(source->DisplayPicture()),
            (Pixels{{6, 6}, {7, 6}, {6, 7}, {7, 7}, {14, 5}, {14, 6}}));
  RunZoom(zoom, kCmdMaskRemoveMask);
  // A closed polygon on block corners: the source polygon through the
  // blocks' pixels.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawPolygon);
  zoom->Canvas()->ApplyDrawMode();
  ASSERT_TRUE(zoom->Canvas()->ChangeSelection([](SelectionModel& s) {
    return s.SetPolygon(fieldtest::Points({{4, 4}, {12, 4}, {12, 12}, {4, 12}, {8, 8}}));
  }));
  RunZoom(zoom, kCmdMaskPolygon);
  const Pixels polygon = MaskedPixels(source->DisplayPicture());
  EXPECT_EQ(polygon.count({9, 9}), 1u);
  EXPECT_EQ(polygon.count({8, 8}), 1u);
  EXPECT_EQ(polygon.count({12, 12}), 0u);
  EXPECT_EQ(polygon.count({6, 6}), 0u);
  // The zoom shows the source's mask.
  for (const auto& [x, y] : polygon)
    EXPECT_EQ(zoom->DisplayPicture()[2 * (y - 5)][2 * (x - 5)], DisplayMasked) << x << "," << y;
}

// --- Values, closing ---------------------------------------------------------------------------

TEST_F(ZoomWindowTest, TheStatusLineShowsTheSourcesCoordinatesAndValues) {
  DataBitmapWindow* source = OpenImage("s.img", Pattern(64, 48));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 10, 20, 19, 29);
  ASSERT_NE(zoom, nullptr);
  guitest::Mouse(zoom->Canvas(), wxEVT_MOTION, 7, 7);
  const std::string zoomText = StatusField(3);
  // The value of source pixel (11, 21): 7 * 11 + 11 * 21 = 308 -> 58.
  EXPECT_NE(zoomText.find("11"), std::string::npos);
  EXPECT_NE(zoomText.find("21"), std::string::npos);
  EXPECT_NE(zoomText.find("58"), std::string::npos) << zoomText;
  source->DataFrame()->ActivateAsChild();
  guitest::Mouse(source->Canvas(), wxEVT_MOTION, 11, 21);
  EXPECT_EQ(StatusField(3), zoomText);
}

TEST_F(ZoomWindowTest, ClosingTheSourceClosesTheZoomAndAClosingZoomDoesNothing) {
  DataBitmapWindow* source = OpenImage("c.img", Pattern(30, 20));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 0, 0, 9, 9);
  ASSERT_NE(zoom, nullptr);
  // The close box: the zoom lets go of its source at once.
  zoom->ZoomFrameOf()->Close();
  EXPECT_EQ(zoom->Source(), nullptr);
  RunZoom(zoom, kCmdMaskInsideArea);
  RightClick(zoom, 5, 5);
  EXPECT_TRUE(MaskedPixels(source->DisplayPicture()).empty());
  ASSERT_TRUE(guitest::PumpUntil([] { return ZoomFrames() == 0; }));

  ZoomWindow* second = Zoom(source, kCmdZoom2To1, 0, 0, 9, 9);
  ASSERT_NE(second, nullptr);
  ZoomWindow* third = Zoom(source, kCmdZoom1To1, 5, 5, 9, 9);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(ZoomFrames(), 2);
  source->Close();
  ASSERT_TRUE(guitest::PumpUntil([] { return ZoomFrames() == 0; }));
}

// --- The other commands of the zoom -------------------------------------------------------------

TEST_F(ZoomWindowTest, CopyToPictureAndLineDataWorkOnTheSource) {
  DataBitmapWindow* source = OpenImage("a.img", Pattern(30, 40));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 3, 4, 12, 23);  // 10 x 20 source pixels
  ASSERT_NE(zoom, nullptr);
  zoom->DisplayPicture()[0][0] = DisplayMasked;
  RunZoom(zoom, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Kind(), WindowKind::Picture);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 80);
  EXPECT_EQ(std::string(picture->FileName()), File("a.bmp"));
  EXPECT_EQ(std::string(picture->TitlePrefix()), "256 Colour Picture:  ");
  EXPECT_EQ(picture->DisplayPicture()[0][0], DisplayMasked);
  EXPECT_EQ(picture->DisplayPicture()[79][39], zoom->DisplayPicture()[79][39]);

  // Line data read the image's grey values along the source pixels.
  zoom->ZoomFrameOf()->ActivateAsChild();
  DrawLine(zoom->Canvas(), 1, 2, 37, 2);  // source (3, 4) to (12, 4)
  RunZoom(zoom, kCmdInfoLineData);
  auto* table = dynamic_cast<DataWindow1D*>(static_cast<ChildFrame*>(ActiveChildFrame())->Owner());
  ASSERT_NE(table, nullptr);
  std::vector<double> expected;
  for (int x = 3; x <= 12; ++x) expected.push_back((7 * x + 11 * 4) % 250);
  EXPECT_EQ(fieldtest::Values(table->Panel()->GetValues()), expected);
  EXPECT_EQ(std::string(table->FileName()), File("a.img"));
}

TEST_F(ZoomWindowTest, MenusFollowTheSourcesKindAndSettingsStayTheZooms) {
  DataBitmapWindow* source = OpenImage("m.img", Pattern(30, 20));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom2To1, 0, 0, 9, 9);
  ASSERT_NE(zoom, nullptr);
  ThisMenuBar* bar = TheMenuBar();
  for (int id :
       {kCmdFileConvertCopyToPicture, kCmdViewRefresh, kCmdMaskRemoveMask, kCmdMaskInvertMask,
        kCmdMaskSquarePenEnabled, kCmdMaskPenWidth, kCmdMaskLine, kCmdMaskSelectedPoints,
        kCmdMaskOutsideArea, kCmdMaskInsideArea, kCmdMaskPolygon, kCmdMaskCircle,
        kCmdMaskMinimalValues, kCmdMaskMaximalValues, kCmdMaskInterval, kCmdInfoLineData,
        kCmdInfoLineGraph, kCmdTomoGetSingleProjection, kCmdAbelGetIntegralData})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  for (int id : {kCmdEditClip, kCmdViewChangeColourPalette, kCmdZoom4To1,
                 kCmdMaskCircularPenEnabled, kCmdMaskInvalidValues, kCmdMaskAddMaskFile,
                 kCmdPhaseSetPhaseJumpValueForScanMethods, kCmdPhaseSubScan2DEnabled})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;
  EXPECT_TRUE(bar->IsChecked(kCmdMaskSquarePenEnabled));
  // A 2D-data source adds Mask Invalid Values.
  DataBitmapWindow* data = OpenData("d.pha", fieldtest::TiltedPlane(20, 10));
  ASSERT_NE(data, nullptr);
  ZoomWindow* dataZoom = Zoom(data, kCmdZoom1To1, 0, 0, 9, 9);
  ASSERT_NE(dataZoom, nullptr);
  EXPECT_TRUE(bar->IsEnabled(kCmdMaskInvalidValues));
  // The sub-scan choice is the zoom's own.
  RunZoom(dataZoom, kCmdPhaseSubScanSpiralEnabled);
  EXPECT_FALSE(dataZoom->subScan2D);
  EXPECT_TRUE(data->Settings().subScan2D);
  EXPECT_TRUE(bar->IsChecked(kCmdPhaseSubScanSpiralEnabled));
  // A zoom of a picture offers the line data only.
  RunIn(source, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  ZoomWindow* pictureZoom = Zoom(picture, kCmdZoom2To1, 0, 0, 4, 4);
  ASSERT_NE(pictureZoom, nullptr);
  EXPECT_TRUE(bar->IsEnabled(kCmdInfoLineData));
  for (int id :
       {kCmdMaskRemoveMask, kCmdMaskPenWidth, kCmdMaskInsideArea, kCmdTomoGetSingleProjection})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;
}

TEST_F(ZoomWindowTest, TheJumpValueIsSetInAZoomOfAStepFunctionOnly) {
  const double saved = PhaseJumpValue;
  PhaseJumpValue = 3.141592653589793;
  DataBitmapWindow* image = OpenImage("j.img", Pattern(16, 16));
  ASSERT_NE(image, nullptr);
  ZoomWindow* imageZoom = Zoom(image, kCmdZoom2To1, 0, 0, 7, 7);
  ASSERT_NE(imageZoom, nullptr);
  RunZoom(imageZoom,
          kCmdPhaseSetPhaseJumpValueForScanMethods);  // asks nothing (an unanswered dialog fails)
  // Wrapped phase with fringe orders: a step function.
  DoubleField wrapped = fieldtest::TiltedPlane(16, 16);
  wrapped.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* steps = OpenData("w.m2p", wrapped);
  ASSERT_NE(steps, nullptr);
  steps->ImageData() = fieldtest::Filled(16, 16, 127);
  ASSERT_EQ(steps->Kind(), WindowKind::StepFunction);
  ZoomWindow* zoom = Zoom(steps, kCmdZoom2To1, 0, 0, 7, 7);
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdPhaseSetPhaseJumpValueForScanMethods));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdMaskInsideArea));
  for (const auto& [start, typed] : {std::pair<const char*, const char*>{"pi", "2.5"}, {"2.5", "1"}}) {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Input Jump value");
      EXPECT_EQ(d.Text(0)->GetValue(), start);
      d.SetText(0, typed);
      d.Press(DialogOk);
    });
    RunZoom(zoom, kCmdPhaseSetPhaseJumpValueForScanMethods);
  }
  EXPECT_EQ(PhaseJumpValue, 1.0);
  PhaseJumpValue = saved;
}

TEST_F(ZoomWindowTest, ARightClickInAZoomOfAStepFunctionScansTheMappedRectangle) {
  DoubleField wrapped(16, 12, false);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) wrapped[y][x] = 0.5;
  wrapped.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* steps = OpenData("s.m2p", wrapped);
  ASSERT_NE(steps, nullptr);
  steps->ImageData() = fieldtest::Filled(16, 12, 127);
  ASSERT_EQ(steps->Kind(), WindowKind::StepFunction);
  ZoomWindow* zoom = Zoom(steps, kCmdZoom4To1, 0, 0, 15, 11);  // 64 x 48
  ASSERT_NE(zoom, nullptr);
  DrawRectangle(zoom->Canvas(), 8, 8, 40, 24);  // source (2, 2)-(9, 5)
  {
    ModalScript script;
    script.Window([](wxDialog& box) {
      auto& picker = dynamic_cast<UODDialogBox&>(box);
      EXPECT_EQ(picker.Current(), 127);
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      click.SetPosition(wxPoint(50, (8 + 3) * 25 + 7));
      click.SetEventObject(picker.Swatches());
      picker.Swatches()->GetEventHandler()->ProcessEvent(click);
    });
    guitest::Mouse(zoom->Canvas(), wxEVT_RIGHT_DOWN, 22, 13);  // source (5, 3)
    guitest::Mouse(zoom->Canvas(), wxEVT_RIGHT_UP, 22, 13);
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x <= 9 && y >= 2 && y <= 5;
      ASSERT_EQ(steps->ImageData()[y][x], inside ? 130 : 127) << x << "," << y;
    }
  EXPECT_FALSE(steps->IsSaved());
  // The zoom took the changed part (only that: the rest of it is taken
  // again by Refresh).
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 40; ++x)
      ASSERT_EQ(zoom->DisplayPicture()[y][x], steps->DisplayPicture()[y / 4][x / 4]) << x << "," << y;
}

TEST_F(ZoomWindowTest, ACircleThroughThreeSourcePixelsOfTheCrosshairHistory) {
  DataBitmapWindow* source = OpenImage("k.img", Pattern(40, 40));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 10, 10, 29, 29);  // 80 x 80 at (10, 10)
  ASSERT_NE(zoom, nullptr);
  // Crosshairs released in the zoom go into the history as source pixels.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  const int clicks[3][2] = {{29, 41}, {61, 41}, {45, 57}};  // source (17, 20), (25, 20), (21, 24)
  for (const auto& c : clicks) {
    guitest::Mouse(zoom->Canvas(), wxEVT_LEFT_DOWN, c[0], c[1]);
    guitest::Mouse(zoom->Canvas(), wxEVT_LEFT_UP, c[0], c[1]);
  }
  EXPECT_NE(guitest::ProtocolContents().find("\n (21,24), (25,20), (17,20)"), std::string::npos);
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(0)->GetValue(), "21");
    EXPECT_EQ(d.Text(1)->GetValue(), "24");
    d.Press(DialogOk);
  });
  RunZoom(zoom, kCmdMaskCircle);
  // The disc through them: centre (21, 20), radius 4.
  const Pixels masked = MaskedPixels(source->DisplayPicture());
  EXPECT_EQ(masked.count({21, 20}), 1u);
  EXPECT_EQ(masked.count({17, 20}), 1u);
  EXPECT_EQ(masked.count({21, 25}), 0u);
  EXPECT_EQ(masked.count({26, 20}), 0u);
  EXPECT_NE(guitest::ProtocolContents().find("\nMasked Circle with r=4, center (21,20)."),
            std::string::npos);
  // The zoom shows it.
  EXPECT_EQ(zoom->DisplayPicture()[(20 - 10) * 4 + 1][(21 - 10) * 4 + 2], DisplayMasked);
}

TEST_F(ZoomWindowTest, RefreshTakesTheSourcesPictureAgain) {
  DataBitmapWindow* source = OpenImage("r.img", Pattern(30, 20));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 5, 5, 14, 14);
  ASSERT_NE(zoom, nullptr);
  // An edit in the source window itself reaches the zoom by Refresh.
  source->DisplayPicture()[6][7] = DisplayMasked;
  EXPECT_NE(zoom->DisplayPicture()[5][9], DisplayMasked);
  RunZoom(zoom, kCmdViewRefresh);
  EXPECT_EQ(MaskedPixels(zoom->DisplayPicture()), Rectangle(8, 4, 11, 7));
}

TEST_F(ZoomWindowTest, AZoomBesideItsSource) {
  DataBitmapWindow* source = OpenImage("big.img", Pattern(200, 150));
  ASSERT_NE(source, nullptr);
  ZoomWindow* zoom = Zoom(source, kCmdZoom4To1, 20, 20, 79, 69);
  ASSERT_NE(zoom, nullptr);
  ZoomPenWidth = 5;
  zoom->penWidth = 5;
  for (int x = 40; x < 200; x += 8) {
    guitest::Mouse(zoom->Canvas(), x == 40 ? wxEVT_RIGHT_DOWN : wxEVT_MOTION, x, 100, false, true);
  }
  guitest::Mouse(zoom->Canvas(), wxEVT_RIGHT_UP, 200, 100);
  // Source pixels 20 + 40 / 4 = 30 .. 20 + 192 / 4 = 68, each pen two
  // pixels about it, rows 43 .. 47.
  const Pixels masked = MaskedPixels(source->DisplayPicture());
  EXPECT_EQ(masked.count({30, 45}), 1u);
  EXPECT_EQ(masked.count({28, 43}), 1u);
  EXPECT_EQ(masked.count({27, 45}), 0u);
  EXPECT_EQ(masked.count({30, 48}), 0u);
  source->DataFrame()->Move(20, 20);
  zoom->ZoomFrameOf()->Move(300, 20);
  guitest::Screenshot("zoom-beside-source");
}

}  // namespace
