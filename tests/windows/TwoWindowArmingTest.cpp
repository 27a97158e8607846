// Arming the two-window operations: the toggle in one window, the move to
// another window, the kinds that may arm each operation, the check marks
// that come back with the window's activation and the disarming when the
// armed window closes.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <string>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "support/FieldBuilders.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"

namespace {

std::string Status() {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(0).utf8_str());
}

class TwoWindowArmingTest : public guitest::DataCommandTest {
 protected:
  // The command straight to the family, past the menu enabling.
  static void Arm(DataBitmapWindow* window, int id) {
    CommandOutcome outcome(*window);
    RunFamilyCommand(*FindCommand(id), outcome);
    RunResultTail(outcome);
  }
};

TEST_F(TwoWindowArmingTest, TheSameCommandArmsAndDisarms) {
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::TiltedPlane(4, 3));
  ASSERT_NE(a, nullptr);
  Run(kCmdData2DAdd2DData);
  EXPECT_EQ(PendingAddSource, a);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdData2DAdd2DData));
  EXPECT_EQ(Status(), "Click on 2D-Data to Add");
  Run(kCmdData2DAdd2DData);
  EXPECT_EQ(PendingAddSource, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdData2DAdd2DData));
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(a->IsSaved()) << "arming changes nothing of the window";
}

TEST_F(TwoWindowArmingTest, ArmingInAnotherWindowMovesTheOperationThere) {
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::TiltedPlane(4, 3));
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::TiltedPlane(4, 3));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  RunIn(a, kCmdData2DAdd2DData);
  RunIn(b, kCmdData2DAdd2DData);
  EXPECT_EQ(PendingAddSource, b);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdData2DAdd2DData));
  EXPECT_EQ(Status(), "Click on 2D-Data to Add");
  // The operations are independent: one window is armed for two.
  RunIn(b, kCmdEditSubtractImage2DData);
  RunIn(b, kCmdMaskCopyMask);
  EXPECT_EQ(PendingSubtractSource, b);
  EXPECT_EQ(PendingCopyMaskSource, b);
  EXPECT_EQ(Status(), "Click on Image/2D-Data from which to Copy the Mask");
  // Activating a window shows the check marks of what is armed in it.
  a->DataFrame()->OnActivate(true);
  for (int id : {kCmdData2DAdd2DData, kCmdEditSubtractImage2DData, kCmdMaskCopyMask})
    EXPECT_FALSE(TheMenuBar()->IsChecked(id)) << id;
  b->DataFrame()->OnActivate(true);
  for (int id : {kCmdData2DAdd2DData, kCmdEditSubtractImage2DData, kCmdMaskCopyMask})
    EXPECT_TRUE(TheMenuBar()->IsChecked(id)) << id;
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdData2DMultiplyBy2DData));
  // Closing the armed window disarms everything armed in it.
  b->Close();
  // The window closes after the current event, at a timer's tick.
  guitest::PumpUntil([] { return PendingAddSource == nullptr; });
  EXPECT_EQ(PendingAddSource, nullptr);
  EXPECT_EQ(PendingSubtractSource, nullptr);
  EXPECT_EQ(PendingCopyMaskSource, nullptr);
}

TEST_F(TwoWindowArmingTest, EachOperationIsArmedOnlyInTheKindsItFits) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  Run(kCmdFftForward);
  DataBitmapWindow* frequency = ActiveDataWindow();
  ASSERT_EQ(frequency->Kind(), WindowKind::Frequency);
  RunIn(image, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  DataBitmapWindow* data = OpenData("d.bin", fieldtest::TiltedPlane(4, 3));
  ASSERT_NE(data, nullptr);

  struct {
    int id;
    DataBitmapWindow** armed;
    bool image, frequency, picture, data;
  } cases[] = {
      {kCmdEditSubtractImage2DData, &PendingSubtractSource, true, false, false, true},
      {kCmdData2DAdd2DData, &PendingAddSource, false, false, false, true},
      {kCmdData2DMultiplyBy2DData, &PendingMultiplySource, false, false, false, true},
      {kCmdData2DDivideBy2DData, &PendingDivideSource, false, false, false, true},
      {kCmdEditInsertImagePicture2DData, &PendingInsertSource, true, false, true, true},
      {kCmdMaskCopyMask, &PendingCopyMaskSource, true, true, false, true},
      {kCmdViewCopyPalette, &PendingCopyPaletteSource, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::pair<DataBitmapWindow*, bool> windows[] = {
        {image, c.image}, {frequency, c.frequency}, {picture, c.picture}, {data, c.data}};
    for (auto [window, fits] : windows) {
      *c.armed = nullptr;
      Arm(window, c.id);
      EXPECT_EQ(*c.armed, fits ? window : nullptr) << static_cast<int>(window->Kind());
      // The menus offer the command exactly where it fits.
      window->DataFrame()->OnActivate(true);
      EXPECT_EQ(TheMenuBar()->IsEnabled(c.id), fits) << static_cast<int>(window->Kind());
    }
    *c.armed = nullptr;
  }
}

}  // namespace
