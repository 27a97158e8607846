// Rescale Image/Picture and Edit Data at Selected Point(s) in the running
// program: images rescaled with their mask in a new window or in place,
// pictures always into a new window, and the values at the selected points
// (rectangle corners, crosshair, or points the user enters) changed in
// images and 2D data. The rescaled pixels are the nearest-pixel and
// bilinear answers worked out by hand.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "forms/MultiplePointDialog.h"
#include "forms/ScalingDialogs.h"
#include "support/FieldBuilders.h"
#include "windows/BitmapCanvas.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using fieldtest::Pixels;
using guitest::DialogDriver;
using guitest::ModalScript;

// The scaling dialog: the method, the two entries and the interpolation.
std::function<void(DialogDriver&)> Scaling(int method, const std::string& horizontal,
                                           const std::string& vertical, bool interpolate) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Scaling Values");
    guitest::Select(guitest::Named<wxRadioBox>(d, "Scaling Method"), method);
    guitest::Type(d, "Horizontal", horizontal);
    guitest::Type(d, "Vertical", vertical);
    guitest::Click(guitest::Named<wxCheckBox>(d, "Apply Interpolation"), interpolate);
    d.Press(DialogOk);
  };
}

std::string CellName(int row, int column) {
  return "#" + std::to_string(MultiplePointGrid) + ":" + std::to_string(row) + ":" +
         std::to_string(column);
}

// The value table: its rows (x, y, value) as shown are recorded, the values
// given by row are typed, then OK (Cancel with record only).
std::function<void(DialogDriver&)> PointValues(int rows, std::vector<std::string>* shown,
                                               std::vector<std::pair<int, std::string>> typed,
                                               bool ok = true) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Define Values at Coordinates X,Y");
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < 3; ++column) {
        auto* cell = guitest::Named<wxTextCtrl>(d, CellName(row, column));
        shown->push_back(cell ? std::string(cell->GetValue().utf8_str()) : "?");
      }
    for (const auto& [row, text] : typed)
      if (auto* cell = guitest::Named<wxTextCtrl>(d, CellName(row, 2)))
        cell->SetValue(wxString::FromUTF8(text.c_str()));
    d.Press(ok ? DialogOk : DialogCancel);
  };
}

class RescaleAndPointsCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    ScalingValuesEntries = ScalingValuesRecord();
    MultiplePointEntries = MultiplePointRecord();
  }
};

// --- Rescale Image/Picture --------------------------------------------------------------------

TEST_F(RescaleAndPointsCommandsTest, AnImageIsRescaledWithItsMaskByFactorsOrToASize) {
  DataBitmapWindow* window = OpenImage("a.img", fieldtest::ImageFromRows({{1, 2}, {3, 4}}));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DisplayPicture().MaskPixel(1, 1));
  // By 2 x 1.5, nearest pixel: columns 0, 0, 1, 1 and rows 0, 0, 1. The
  // picture is rescaled the same way, so the masked pixel covers its block.
  DataBitmapWindow* larger = nullptr;
  {
    ModalScript script;
    script.Dialog(Scaling(0, "2", "1.5", false));
    larger = RunForNewWindow(window, kCmdEditRescaleImagePicture);
  }
  ASSERT_NE(larger, nullptr);
  EXPECT_EQ(larger->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(larger->ImageData()),
            (Pixels{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}}));
  EXPECT_EQ(guitest::MaskedPixels(larger->DisplayPicture()), (guitest::Pixels{{2, 2}, {3, 2}}));
  EXPECT_EQ(Title(larger).rfind("Image:  Noname", 0), 0u) << Title(larger);
  EXPECT_EQ(fieldtest::PixelsOf(window->ImageData()), (Pixels{{1, 2}, {3, 4}}));

  // To a size of 4.9 x 2.2 (4 x 2) with interpolation, in place: between 0
  // and 255 the middle is 128; the last column and row copy their source.
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  DataBitmapWindow* edge = OpenImage("e.img", fieldtest::ImageFromRows({{0, 255}, {0, 255}}));
  ASSERT_NE(edge, nullptr);
  ASSERT_TRUE(edge->DisplayPicture().MaskPixel(1, 0));
  {
    ModalScript script;
    script.Dialog(Scaling(1, "4.9", "2.2", true));
    EXPECT_EQ(RunForNewWindow(edge, kCmdEditRescaleImagePicture), nullptr);
  }
  EXPECT_EQ(fieldtest::PixelsOf(edge->ImageData()), (Pixels{{0, 128, 255, 255}, {0, 0, 255, 255}}));
  EXPECT_EQ(edge->Width(), 4);
  // The mask is rescaled without interpolation whatever the image took.
  EXPECT_EQ(guitest::MaskedPixels(edge->DisplayPicture()), (guitest::Pixels{{2, 0}, {3, 0}}));
  EXPECT_FALSE(edge->IsSaved());

  // Cancel changes nothing.
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    RunIn(edge, kCmdEditRescaleImagePicture);
  }
  EXPECT_EQ(edge->Width(), 4);
}

TEST_F(RescaleAndPointsCommandsTest, APictureAlwaysBecomesANewPictureWindow) {
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  DataBitmapWindow* image = OpenImage("p.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(image, nullptr);
  Run(kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_NE(picture, image);
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  const Pixels indices = fieldtest::PixelsOf(picture->DisplayPicture());
  DataBitmapWindow* smaller = nullptr;
  {
    ModalScript script;
    script.Dialog(Scaling(0, "0.5", "0.5", false));
    smaller = RunForNewWindow(picture, kCmdEditRescaleImagePicture);
  }
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(smaller->Kind(), WindowKind::Picture);
  // 4 x 3 by 0.5: 2 x 2 (sides trunc(2.5) and trunc(2)), every second pixel.
  EXPECT_EQ(fieldtest::PixelsOf(smaller->DisplayPicture()),
            (Pixels{{indices[0][0], indices[0][2]}, {indices[2][0], indices[2][2]}}));
  EXPECT_EQ(Title(smaller).rfind("256 Colour Picture:  Noname", 0), 0u) << Title(smaller);
  EXPECT_EQ(fieldtest::PixelsOf(picture->DisplayPicture()), indices);
}

// --- Edit Data at Selected Point(s) --------------------------------------------------------------

TEST_F(RescaleAndPointsCommandsTest, TheCornersOfARectangleOnePixelWideAreEdited) {
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}));
  ASSERT_NE(window, nullptr);
  window->Canvas()->ApplyDrawMode();
  ASSERT_TRUE(window->Canvas()->ChangeSelection(
      [](SelectionModel& s) { return s.SetRectangle(1, 0, 1, 1); }));
  std::vector<std::string> shown;
  DataBitmapWindow* edited = nullptr;
  {
    ModalScript script;
    // The two rows of each pixel are written in turn: the second counts.
    script.Dialog(PointValues(4, &shown, {{1, "-0.5"}, {3, "42"}}));
    edited = RunForNewWindow(window, kCmdEditDataAtPoints);
  }
  // (x1, y1), (x2, y1), (x1, y2), (x2, y2).
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "0", "2", "1", "0", "2", "1", "1", "5", "1", "1",
                                             "5"}));
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(fieldtest::Values(edited->Data()), (fieldtest::Grid{{1, -0.5, 3}, {4, 42, 6}}));
  EXPECT_EQ(fieldtest::Values(window->Data()), (fieldtest::Grid{{1, 2, 3}, {4, 5, 6}}));

  // Cancel: nothing changes, nothing opens.
  const size_t windows = guitest::OpenWindowCount();
  shown.clear();
  {
    ModalScript script;
    script.Dialog(PointValues(4, &shown, {{0, "9"}}, false));
    EXPECT_EQ(RunForNewWindow(window, kCmdEditDataAtPoints), nullptr);
  }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

TEST_F(RescaleAndPointsCommandsTest, AnImageTakesTheGreyValueAtTheCrosshairInPlace) {
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  DataBitmapWindow* window = OpenImage("a.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(window, nullptr);
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  auto* canvas = static_cast<DataBitmapCanvas*>(window->Canvas());
  guitest::Mouse(canvas, wxEVT_LEFT_DOWN, 2, 1);
  guitest::Mouse(canvas, wxEVT_LEFT_UP, 2, 1);
  std::vector<std::string> shown;
  {
    ModalScript script;
    script.Dialog([&shown](DialogDriver& d) {
      guitest::Screenshot("edit-image-point");
      PointValues(1, &shown, {{0, "200"}})(d);
    });
    EXPECT_EQ(RunForNewWindow(window, kCmdEditDataAtPoints), nullptr);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "12"}));
  EXPECT_EQ(window->ImageData()[1][2], 200);
  EXPECT_EQ(window->ImageData()[1][1], 11);
  EXPECT_FALSE(window->IsSaved());
}

TEST_F(RescaleAndPointsCommandsTest, WithoutASelectionThePointsAreAskedFirst) {
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}));
  ASSERT_NE(window, nullptr);
  std::vector<std::string> shown;
  DataBitmapWindow* edited = nullptr;
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Define Coordinates X,Y");
      const char* entries[] = {"2", "1", "0", "0"};
      for (int i = 0; i < 4; ++i) d.SetText(i, entries[i]);
      d.Press(DialogOk);
    });
    script.Dialog(PointValues(2, &shown, {{0, "7.5"}, {1, "-1"}}));
    edited = RunForNewWindow(window, kCmdEditDataAtPoints);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "6", "0", "0", "1"}));
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(fieldtest::Values(edited->Data()), (fieldtest::Grid{{-1, 2, 3}, {4, 5, 7.5}}));
}

}  // namespace
