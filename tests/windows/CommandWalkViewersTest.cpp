// The command walk over the viewer and collector windows in the running
// program: the slide show, the tomographic input, the multi-line graph, the
// zoom over each kind of source and the Hooks window. In every state that
// changes what their menus offer (empty, with content, with a selection,
// full, waiting for a click, running), every item the menu bar enables
// reaches the code that runs it.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/listbox.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "commands/MenuModel.h"
#include "data/Services.h"
#include "documents/MultiLineModel.h"
#include "forms/SpectralLineDialogs.h"
#include "support/FieldBuilders.h"
#include "windows/BitmapCanvas.h"
#include "windows/ChildFrame.h"
#include "windows/CommandWalk.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/FlipWindow.h"
#include "windows/GraphWindow.h"
#include "windows/HooksWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/TomoInputWindow.h"
#include "windows/ZoomWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

bool Enabled(int id) { return TheMenuBar()->Model().EnabledItems().count(id) == 1; }

// The active document frame as the frame kind, null when it is another.
template <class Frame>
Frame* ActiveFrameOf() {
  guitest::Settle();
  return dynamic_cast<Frame*>(guitest::ActiveDocumentFrame());
}

// The walk, once the frame kind is known to be the active one.
template <class Frame>
void Walk(const std::string& state) {
  ASSERT_NE(ActiveFrameOf<Frame>(), nullptr) << state << ": another frame is active";
  guitest::ExpectEnabledItemsRun(state.c_str());
}

class CommandWalkViewersTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    LineCenterValues = LineCenterRecord();
    SetPreference(kCmdPrefZoomWindowAutoUpdate, false);
  }
  void TearDown() override {
    PendingSlideShowTarget = nullptr;
    PendingMultiLineTarget = nullptr;
    PendingTomoInputTarget = nullptr;
    DataCommandTest::TearDown();
  }

  template <class Frame>
  static Frame* NewDocument(int id) {
    MainFrameOrNull()->OnMenuCommand(id);
    return ActiveFrameOf<Frame>();
  }

  // Zooms the drawn rectangle of the window 2:1 and answers the zoom.
  static ZoomFrame* Zoom(DataBitmapWindow* window) {
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
    window->Canvas()->ApplyDrawMode();
    EXPECT_TRUE(window->Canvas()->ChangeSelection(
        [](SelectionModel& s) { return s.SetRectangle(1, 1, 6, 5); }));
    RunIn(window, kCmdZoom2To1);
    return ActiveFrameOf<ZoomFrame>();
  }

  // Opens a Hooks window of one line with four nodes on the image.
  static HooksFrame* OpenHooks(DataBitmapWindow* image) {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 0);
      d.SetText(0, "4");
      d.Press(DialogOk);
    });
    RunIn(image, kCmdHooksDetermineLineCenters);
    return ActiveFrameOf<HooksFrame>();
  }
};

DoubleArray Curve(std::uint32_t kind) { return fieldtest::FromValues({1, 3, 2, 5, 4, 0}, kind); }

TEST_F(CommandWalkViewersTest, SlideShowEmptyWithPicturesRunningAndWaiting) {
  FlipFrame* frame = NewDocument<FlipFrame>(kCmdNewSlideShow);
  ASSERT_NE(frame, nullptr);
  FlipWindow* show = frame->Window();
  EXPECT_FALSE(Enabled(kCmdSlideClearAll));
  Walk<FlipFrame>("slide show: empty");

  wxBitmap picture(8, 6, 24);
  show->AddPicture(picture, "a");
  show->AddPicture(picture, "b");
  frame->OnActivate(true);
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowForward));
  Walk<FlipFrame>("slide show: with pictures");

  frame->OnMenuCommand(kCmdSlideStartSlideShowForward);
  EXPECT_TRUE(Enabled(kCmdSlideStopSlideShow));
  Walk<FlipFrame>("slide show: running forward");
  frame->OnMenuCommand(kCmdSlideStartSlideShowBackward);
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowForward));
  Walk<FlipFrame>("slide show: running backward");
  frame->OnMenuCommand(kCmdSlideStopSlideShow);

  frame->OnMenuCommand(kCmdSlideAddPicture);
  ASSERT_EQ(PendingSlideShowTarget, show);
  Walk<FlipFrame>("slide show: waiting for a click");
  frame->OnMenuCommand(kCmdSlideAddPicture);
  EXPECT_EQ(PendingSlideShowTarget, nullptr);
}

TEST_F(CommandWalkViewersTest, TomographicInputEmptyWithProjectionsMarkedAndWaiting) {
  TomoInputFrame* frame = NewDocument<TomoInputFrame>(kCmdNewTomographicInputFile);
  ASSERT_NE(frame, nullptr);
  TomoInputWindow* input = frame->Window();
  EXPECT_FALSE(Enabled(kCmdTomoArt));
  Walk<TomoInputFrame>("tomographic input: empty");

  input->AddCurve(Curve(Kind1DProjection), "p1");
  input->AddCurve(Curve(Kind1DProjection), "p2");
  ASSERT_EQ(input->Data().GetUsedCount(), 2);
  EXPECT_TRUE(Enabled(kCmdTomoArt));
  Walk<TomoInputFrame>("tomographic input: with projections");

  input->Panel()->List()->SetSelection(1);
  ASSERT_EQ(input->Selection(), std::vector<int>{1});
  frame->OnActivate(true);
  Walk<TomoInputFrame>("tomographic input: a projection marked");

  frame->OnMenuCommand(kCmdTomoInputAddSingleProjection);
  ASSERT_EQ(PendingTomoInputTarget, input);
  Walk<TomoInputFrame>("tomographic input: waiting for a click");
  frame->OnMenuCommand(kCmdTomoInputAddSingleProjection);
  EXPECT_EQ(PendingTomoInputTarget, nullptr);
}

TEST_F(CommandWalkViewersTest, MultiLineGraphEmptyWithCurvesFullAndWaiting) {
  MultiLineFrame* frame = NewDocument<MultiLineFrame>(kCmdNewMultilineGraph);
  ASSERT_NE(frame, nullptr);
  MultiLineWindow* graph = frame->Window();
  Walk<MultiLineFrame>("multi-line graph: empty");

  frame->OnMenuCommand(kCmdMultiLineAddSingle);
  ASSERT_EQ(PendingMultiLineTarget, graph);
  Walk<MultiLineFrame>("multi-line graph: waiting for a click");
  frame->OnMenuCommand(kCmdMultiLineAddSingle);
  EXPECT_EQ(PendingMultiLineTarget, nullptr);

  DoubleArray curve = Curve(Kind1DGeneral);
  ASSERT_TRUE(graph->AddLine(curve, "c"));
  frame->OnActivate(true);
  EXPECT_TRUE(Enabled(kCmdMultiLineAddSingle));
  Walk<MultiLineFrame>("multi-line graph: with a curve");

  while (!graph->Graph().IsFull()) {
    DoubleArray more = Curve(Kind1DGeneral);
    ASSERT_TRUE(graph->AddLine(more, "c"));
  }
  frame->OnActivate(true);
  EXPECT_FALSE(Enabled(kCmdMultiLineAddSingle));
  Walk<MultiLineFrame>("multi-line graph: full");
}

// The zoom offers what its source's kind allows; every kind of source
// leaves the menus in a state of its own.
TEST_F(CommandWalkViewersTest, ZoomOverEveryKindOfSource) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(16, 16));
  ASSERT_NE(image, nullptr);
  ZoomFrame* imageZoom = Zoom(image);
  ASSERT_NE(imageZoom, nullptr);
  EXPECT_TRUE(Enabled(kCmdMaskPenWidth));
  Walk<ZoomFrame>("zoom: of an image");

  DataBitmapWindow* data = OpenData("d.dat", fieldtest::TiltedPlane(16, 16));
  ASSERT_NE(data, nullptr);
  ASSERT_NE(Zoom(data), nullptr);
  EXPECT_TRUE(Enabled(kCmdMaskInvalidValues));
  Walk<ZoomFrame>("zoom: of 2D data");

  const fieldtest::Grid half(16, std::vector<double>(16, 0.5));
  DataBitmapWindow* wrapped = OpenData("w.m2p", fieldtest::FromRows(half, Kind2DPhaseMod2Pi));
  ASSERT_NE(wrapped, nullptr);
  ASSERT_NE(Zoom(wrapped), nullptr);
  Walk<ZoomFrame>("zoom: of wrapped phase");

  // Wrapped phase with fringe orders is a step function.
  wrapped->ImageData() = fieldtest::Ramp(16, 16);
  ASSERT_EQ(wrapped->Kind(), WindowKind::StepFunction);
  wrapped->DataFrame()->RefreshMenus();
  ASSERT_NE(Zoom(wrapped), nullptr);
  EXPECT_TRUE(Enabled(kCmdPhaseSetPhaseJumpValueForScanMethods));
  Walk<ZoomFrame>("zoom: of a step function");

  RunIn(image, kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_NE(spectrum, nullptr);
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  ASSERT_NE(Zoom(spectrum), nullptr);
  EXPECT_FALSE(Enabled(kCmdInfoLineData));
  Walk<ZoomFrame>("zoom: of frequency data");

  RunIn(image, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  ZoomFrame* pictureZoom = Zoom(picture);
  ASSERT_NE(pictureZoom, nullptr);
  EXPECT_TRUE(Enabled(kCmdInfoLineData));
  Walk<ZoomFrame>("zoom: of a picture");

  // A rectangle drawn in the zoom.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
  BitmapCanvas* canvas = pictureZoom->ZoomOwner()->Canvas();
  canvas->ApplyDrawMode();
  ASSERT_TRUE(canvas->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(0, 0, 5, 5); }));
  pictureZoom->OnActivate(true);
  Walk<ZoomFrame>("zoom: of a picture, a rectangle drawn");

  // An image under a Hooks window offers nothing that would change it, nor
  // does a zoom of it opened before.
  ASSERT_NE(OpenHooks(image), nullptr);
  imageZoom->ActivateFrame(true);
  ASSERT_EQ(ActiveFrameOf<ZoomFrame>(), imageZoom);
  EXPECT_FALSE(Enabled(kCmdMaskPenWidth));
  Walk<ZoomFrame>("zoom: of an image under a Hooks window");
}

TEST_F(CommandWalkViewersTest, HooksWindowOnAnImage) {
  DataBitmapWindow* image = OpenImage("h.img", fieldtest::Ramp(40, 30));
  ASSERT_NE(image, nullptr);
  HooksFrame* frame = OpenHooks(image);
  ASSERT_NE(frame, nullptr);
  Walk<HooksFrame>("hooks: open on an image");
  frame->OnMenuCommand(kCmdViewRefresh);
  Walk<HooksFrame>("hooks: after a refresh");
}

}  // namespace
