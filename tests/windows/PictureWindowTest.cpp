// Picture windows in the running program: a generated picture opens at its
// size in the palette's colours, the mouse draws selections whose marks are
// painted over the picture but never into its bitmap, the status line and
// the clipboard show them, and the frames close through the deferred road.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "wxkit/DialogBox.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "wxkit/DialogWindows.h"
#include "commands/CommandIds.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PointDialogs.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"

namespace {

using dialogwindows::AnswerTwoPoints;
using guitest::Settle;
using guitest::PumpUntil;

// The tests expect this exact colour on each pixel of a selection outline, both in the composed
// picture and in the clipboard copy, so a mark can be told apart from the generated colours.
const wxColour kMarkColour(255, 0, 127);

// Pixel (x, y) holds (3x + 5y) mod 256; entry i of the palette is
// (i, 255 - i, 7i mod 256), so every pixel's colour is known in advance.
ByteField TestPicture(int width, int height) {
  // Rows come first in the indexing, so picture[y][x] is pixel (x, y); for example, pixel (2, 1)
  // gets 3*2 + 5*1 = 11.
  ByteField picture(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture[y][x] = static_cast<unsigned char>((3 * x + 5 * y) % 256);
  return picture;
}

// Each channel is a pure function of the index; for example, entry 40 is (40, 215, 280 mod 256 =
// 24).
Palette TestPalette() {
  Palette palette;
  palette.type = 0;
  for (int i = 0; i < 256; ++i) {
    palette.red[i] = static_cast<unsigned char>(i);
    palette.green[i] = static_cast<unsigned char>(255 - i);
    palette.blue[i] = static_cast<unsigned char>((7 * i) % 256);
  }
  return palette;
}

// Composes TestPicture and TestPalette in one step. Pixel (2, 1) has index 11 and so colour (11,
// 244, 77). Pixel (60, 20) wraps: 180 + 100 = 280 mod 256 = 24, giving (24, 231, 168).
wxColour ExpectedColour(int x, int y) {
  const int i = (3 * x + 5 * y) % 256;
  return wxColour(i, 255 - i, (7 * i) % 256);
}

// Only the red, green and blue channels are compared, so any alpha in the image plays no part in
// the checks.
wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The pixels of the picture that differ from the generated colours.
std::vector<wxPoint> ChangedPixels(const wxImage& image) {
  // The image is scanned row by row, so the result is in row order. An empty result means the
  // image equals the generated picture pixel for pixel.
  std::vector<wxPoint> changed;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (PixelOf(image, x, y) != ExpectedColour(x, y)) changed.emplace_back(x, y);
  return changed;
}

// Assumes the main frame exists, since its status bar is read without a check; field i is returned
// as UTF-8 for plain string comparisons.
std::string StatusField(int i) {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(i).utf8_str());
}

// Records the message boxes it answers.
struct BoxesSeen {
  // The message texts are kept in the order the boxes were answered, so tests can check both the
  // count and each wording.
  std::vector<std::string> texts;
};
// Used with wxTEST_DIALOG: instead of showing the message box, OnInvoked records its text and
// returns reply_ as the box's result. The BoxesSeen it is given must outlive the expectation.
class AnswerBox : public wxExpectModalBase<wxMessageDialog, AnswerBox> {
 public:
  AnswerBox(int reply, BoxesSeen* seen) : reply_(reply), seen_(seen) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    seen_->texts.emplace_back(box->GetMessage().utf8_str());
    return reply_;
  }

 private:
  int reply_;
  BoxesSeen* seen_;
};

class PictureWindowTest : public guitest::StartedProgram {
 protected:
  // Every test starts in rectangle mode with default point-dialog records, so a draw mode or typed
  // entries from an earlier test cannot change this one's results.
  void SetUp() override {
    StartedProgram::SetUp();
    SetDrawMode(kCmdEditDrawRectangle);
    PointCoordinatesEntries = PointCoordinatesRecord();
    MultiplePointEntries = MultiplePointRecord();
  }
  // The slide-show target is cleared first because one test points it at a local collector that is
  // gone after the test. The draw mode is reset while the main frame still exists, before the base
  // teardown.
  void TearDown() override {
    PendingSlideShowTarget = nullptr;
    SetDrawMode(kCmdEditDrawRectangle);
    StartedProgram::TearDown();
  }

  // Sends the id to the main frame as if the menu item had been chosen; without a main frame it
  // does nothing.
  static void SetDrawMode(int id) {
    if (ShellFrame* main = MainFrameOrNull()) main->OnMenuCommand(id);
  }

  // EXPECT rather than ASSERT is used here because gtest's ASSERT macros need a void function. The
  // working folder is set before the file name so the title comes out relative ("picture.img").
  // Marking the picture saved keeps a close from asking, unless a test marks it unsaved. The
  // window is left open for the program to own.
  static BitmapWindow* OpenPicture(int width, int height) {
    auto* window = new BitmapWindow(TestPicture(width, height), TestPalette());
    EXPECT_TRUE(window->IsOk());
    window->CreateView();
    WorkingFolder = "/tmp";
    window->SetFileName("/tmp/picture.img", false);
    window->SetSaved(true);
    window->Show(true);
    Settle();
    return window;
  }

  // Sends a mouse event to the canvas at picture pixel (x, y).
  static void Mouse(BitmapCanvas* canvas, wxEventType type, int x, int y, bool left = false,
                    bool control = false, bool shift = false) {
    // CalcScrolledPosition turns picture coordinates into window coordinates, so the event hits
    // the same pixel when the canvas is scrolled. If it were scrolled 100 pixels right, picture x
    // 150 would be sent as window x 50.
    wxMouseEvent event(type);
    event.SetPosition(canvas->CalcScrolledPosition(wxPoint(x, y)));
    // The button counts as held for a press, for a double click, and for a motion where the caller
    // passes left, which is how drags are sent.
    event.SetLeftDown(left || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetControlDown(control);
    event.SetShiftDown(shift);
    event.SetEventObject(canvas);
    // The event is processed at once rather than queued, so its effect on the selection and status
    // line can be checked on the next line.
    canvas->GetEventHandler()->ProcessEvent(event);
  }

  // A press, two held motions (the midpoint, then the end), and a release draw the rectangle. For
  // (10, 20)-(50, 40) the midpoint is (30, 30) through integer division.
  static void DragRectangle(BitmapCanvas* canvas, int x1, int y1, int x2, int y2) {
    Mouse(canvas, wxEVT_LEFT_DOWN, x1, y1);
    Mouse(canvas, wxEVT_MOTION, (x1 + x2) / 2, (y1 + y2) / 2, true);
    Mouse(canvas, wxEVT_MOTION, x2, y2, true);
    Mouse(canvas, wxEVT_LEFT_UP, x2, y2);
    Mouse(canvas, wxEVT_LEFT_DOWN, x2, y2);  // fixes the rectangle
    Mouse(canvas, wxEVT_LEFT_UP, x2, y2);
  }
};

// The frame's client area and the canvas's virtual size both match the picture, and no pixel
// differs from the generated colours.
TEST_F(PictureWindowTest, AGeneratedPictureOpensAtItsSizeInThePalettesColours) {
  BitmapWindow* window = OpenPicture(120, 90);
  ASSERT_NE(window->PictureFrame(), nullptr);
  EXPECT_EQ(window->PictureFrame()->GetClientSize(), wxSize(120, 90));
  EXPECT_EQ(window->Canvas()->GetVirtualSize(), wxSize(120, 90));
  const wxImage image = window->Bitmap().ConvertToImage();
  ASSERT_EQ(image.GetSize(), wxSize(120, 90));
  EXPECT_TRUE(ChangedPixels(image).empty());
  EXPECT_EQ(ActiveChildFrame(), window->PictureFrame());
  EXPECT_EQ(window->PictureFrame()->GetTitle(), "picture.img") << "relative to the working folder";
  ThisMenuBar* bar = TheMenuBar();
  // These commands must be enabled once the picture frame is the active child.
  for (int id : {kCmdFileClose, kCmdEditCopy, kCmdViewRefresh, kCmdEditCopySelection})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  EXPECT_FALSE(bar->IsEnabled(kCmdFileSave))
      << "a plain picture window has no Save of its own kind";
}

// A picture 2000 wide cannot fit on screen. The maximum client size is 85% of the display, and the
// width used is 80% of that: a 1920 display gives 1632, then 1632*8/10 = 1305.
TEST_F(PictureWindowTest, ALargePictureGetsScrollBarsAtEightyPercentOfTheMaximum) {
  BitmapWindow* window = OpenPicture(2000, 300);
  int maxWidth, maxHeight;
  window->PictureFrame()->GetMaximumClientSize(&maxWidth, &maxHeight);
  const wxSize display = wxGetDisplaySize();
  EXPECT_EQ(maxWidth, display.GetWidth() * 85 / 100);
  EXPECT_EQ(maxHeight, display.GetHeight() * 85 / 100);
  const wxSize client = window->PictureFrame()->GetClientSize();
  EXPECT_EQ(client.GetWidth(), maxWidth * 8 / 10);
  // The picture is only 300 high, so a client height above 300 shows room was added for the
  // horizontal scroll bar.
  EXPECT_GT(client.GetHeight(), 300) << "room for the horizontal scroll bar";
  const wxSize canvas = window->Canvas()->GetClientSize();
  EXPECT_LT(canvas.GetWidth(), 2000) << "scrolled horizontally";
  EXPECT_GE(canvas.GetHeight(), 300) << "the whole height is visible beside the scroll bar";
  EXPECT_EQ(window->Canvas()->GetVirtualSize().GetWidth(), 2000);
}

TEST_F(PictureWindowTest, APictureWithoutBitmapIsRefusedWithAMessage) {
  BoxesSeen seen;
  BitmapWindow* window = nullptr;
  // An empty ByteField cannot become a bitmap. The constructor shows exactly one box, answered OK,
  // and still returns an object; that object is not OK and is deleted here because it was never
  // shown.
  wxTEST_DIALOG(window = new BitmapWindow(ByteField(), TestPalette()),
                AnswerBox(wxID_OK, &seen));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0], "Bitmap could not be Created.  Maximum Allowed Size Possibly Exceeded.");
  EXPECT_FALSE(window->IsOk());
  delete window;
}

TEST_F(PictureWindowTest, MouseDrawsARectangleOverThePictureNotIntoIt) {
  BitmapWindow* window = OpenPicture(120, 90);
  BitmapCanvas* canvas = window->Canvas();
  DragRectangle(canvas, 10, 20, 50, 40);
  EXPECT_FALSE(canvas->HasCapture()) << "the mouse is free after the release";

  int x1, y1, x2, y2;
  ASSERT_TRUE(canvas->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2));
  EXPECT_EQ(wxRect(wxPoint(x1, y1), wxPoint(x2, y2)), wxRect(wxPoint(10, 20), wxPoint(50, 40)));
  // Both corners, then the centre, then the inclusive size: 50-10+1 = 41 by 40-20+1 = 21. Field 2
  // holds the picture size and field 3 the position of the last mouse event.
  EXPECT_EQ(StatusField(1), "[10:20] [50:40]    [30:30] 41x21");
  EXPECT_EQ(StatusField(2), "120x90");
  EXPECT_EQ(StatusField(3), "(50:40)");

  // The bitmap is the picture alone.
  EXPECT_TRUE(ChangedPixels(window->Bitmap().ConvertToImage()).empty());

  // The composed picture carries the outline, exactly on its pixels.
  const wxImage composed = canvas->ComposedPicture().ConvertToImage();
  const std::vector<wxPoint> marks = ChangedPixels(composed);
  // The outline is two rows of 41 pixels plus two columns of 21 less their 2 shared corners, so 82
  // + 38 = 120 pixels.
  EXPECT_EQ(marks.size(), 2u * 41 + 2u * 19);
  for (const wxPoint& p : marks) {
    EXPECT_TRUE(p.x == 10 || p.x == 50 || p.y == 20 || p.y == 40) << p.x << "," << p.y;
    EXPECT_EQ(PixelOf(composed, p.x, p.y), kMarkColour);
  }

  // Another mode on the next press clears it; Refresh keeps the bitmap
  // clean.
  SetDrawMode(kCmdEditDrawCrosshairs);
  // In crosshairs mode a single click replaces the rectangle, and the status shows only that
  // point.
  Mouse(canvas, wxEVT_LEFT_DOWN, 60, 70);
  Mouse(canvas, wxEVT_LEFT_UP, 60, 70);
  EXPECT_EQ(StatusField(1), "[60:70]");
  // Refresh repaints the picture, and the bitmap must still hold no marks afterwards.
  window->PictureFrame()->OnMenuCommand(kCmdViewRefresh);
  Settle();
  EXPECT_TRUE(ChangedPixels(window->Bitmap().ConvertToImage()).empty());
}

TEST_F(PictureWindowTest, CopyPutsThePictureWithItsMarksOnTheClipboard) {
  BitmapWindow* window = OpenPicture(64, 48);
  DragRectangle(window->Canvas(), 5, 6, 30, 20);
  window->PictureFrame()->OnMenuCommand(kCmdEditCopy);

  // The clipboard is closed before the result is asserted, so a failed GetData does not leave it
  // open for later tests.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxBitmapDataObject data;
  const bool got = wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  ASSERT_TRUE(got);
  const wxImage copied = data.GetBitmap().ConvertToImage();
  ASSERT_EQ(copied.GetSize(), wxSize(64, 48));
  // (5, 6) is a corner and (30, 13) lies on the right edge, so both carry the mark colour. (15,
  // 13) is inside the rectangle and (0, 0) is outside it, so both keep their picture colour.
  EXPECT_EQ(PixelOf(copied, 5, 6), kMarkColour);
  EXPECT_EQ(PixelOf(copied, 30, 13), kMarkColour);
  EXPECT_EQ(PixelOf(copied, 15, 13), ExpectedColour(15, 13));
  EXPECT_EQ(PixelOf(copied, 0, 0), ExpectedColour(0, 0));
}

TEST_F(PictureWindowTest, CopySelectionArmsTakesOverAndRefusesWhatDoesNotFit) {
  BitmapWindow* small = OpenPicture(100, 100);
  BitmapWindow* large = OpenPicture(200, 200);
  BitmapFrame* smallFrame = small->PictureFrame();

  // The same command toggles: the first call arms the small window as target and shows a hint, and
  // the second disarms it and clears the hint.
  smallFrame->OnMenuCommand(kCmdEditCopySelection);
  EXPECT_EQ(PendingSelectionTarget, small);
  EXPECT_TRUE(IsMenuItemChecked(kCmdEditCopySelection));
  EXPECT_EQ(StatusField(0), "Click on Window from which to get the Selection");
  smallFrame->OnMenuCommand(kCmdEditCopySelection);
  EXPECT_EQ(PendingSelectionTarget, nullptr);
  EXPECT_FALSE(IsMenuItemChecked(kCmdEditCopySelection));
  EXPECT_EQ(StatusField(0), "");

  // A rectangle reaching beyond the smaller picture is taken over clipped.
  DragRectangle(large->Canvas(), 20, 30, 150, 40);
  // The request is armed from the small window, and the click in the large one supplies the
  // source. Its rectangle 20..150 is clipped to the small picture's last column, 99.
  smallFrame->OnMenuCommand(kCmdEditCopySelection);
  Mouse(large->Canvas(), wxEVT_LEFT_DOWN, 5, 5);
  Mouse(large->Canvas(), wxEVT_LEFT_UP, 5, 5);
  EXPECT_EQ(PendingSelectionTarget, nullptr) << "the click completes the request";
  EXPECT_EQ(small->Canvas()->Selection().Committed(), (SelectionCorners{20, 30, 99, 40}));
  EXPECT_EQ(large->Canvas()->Selection().Committed(), (SelectionCorners{20, 30, 150, 40}))
      << "the click in the source only gave its selection";
  EXPECT_EQ(ActiveChildFrame(), smallFrame);

  // Points outside the target are refused with a message.
  SetDrawMode(kCmdEditSelectMultiplePoints);
  // In multiple-points mode a single point at (150, 150) lies outside the 100x100 target, so
  // handing it over must be refused.
  Mouse(large->Canvas(), wxEVT_LEFT_DOWN, 150, 150);
  Mouse(large->Canvas(), wxEVT_LEFT_UP, 150, 150);
  ASSERT_EQ(large->Canvas()->Selection().Points().size(), 1u);
  smallFrame->OnMenuCommand(kCmdEditCopySelection);
  BoxesSeen seen;
  // The box appears while the press is handled, so only the press goes inside wxTEST_DIALOG; the
  // release is sent after the box has been answered.
  wxTEST_DIALOG(Mouse(large->Canvas(), wxEVT_LEFT_DOWN, 5, 5), AnswerBox(wxID_OK, &seen));
  Mouse(large->Canvas(), wxEVT_LEFT_UP, 5, 5);
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0], "Selection does not fit to Destination");
  EXPECT_FALSE(large->Canvas()->HasCapture()) << "the mouse was let go before the box";
  EXPECT_EQ(PendingSelectionTarget, nullptr);
  EXPECT_EQ(small->Canvas()->Selection().Mode(), DrawMode::Rectangle) << "the target kept its own";
}

TEST_F(PictureWindowTest, APendingSlideShowTakesTheClickedPictureWithoutMarks) {
  // Records each picture and name it is given, and counts how often it is asked to show itself; it
  // stands in for the slide show's receiver.
  struct Collector : PictureCollector {
    void AddPicture(const wxBitmap& picture, const char* name) override {
      pictures.push_back(picture.ConvertToImage());
      names.emplace_back(name);
    }
    void ShowCollector() override { ++shows; }
    std::vector<wxImage> pictures;
    std::vector<std::string> names;
    int shows = 0;
  } collector;
  BitmapWindow* window = OpenPicture(40, 30);
  // The rectangle is drawn first so there are marks that the collected picture must leave out.
  DragRectangle(window->Canvas(), 2, 2, 20, 20);
  PendingSlideShowTarget = &collector;
  Mouse(window->Canvas(), wxEVT_MOTION, 3, 3);
  EXPECT_EQ(StatusField(0), "Click to Add Picture to Slide Show");
  Mouse(window->Canvas(), wxEVT_LEFT_DOWN, 3, 3);
  // The pointer is cleared right after the press because the collector is a local object.
  PendingSlideShowTarget = nullptr;
  ASSERT_EQ(collector.pictures.size(), 1u);
  EXPECT_TRUE(ChangedPixels(collector.pictures[0]).empty());
  EXPECT_EQ(collector.names[0], "/tmp/picture.img");
  EXPECT_EQ(collector.shows, 1);
  EXPECT_FALSE(window->Canvas()->Selection().HasSelectedRectangle()) << "the selection is cleared";
  EXPECT_FALSE(window->Canvas()->HasCapture());
}

TEST_F(PictureWindowTest, RebuildKeepsTheOldBitmapOnFailureAndFitsTheSelectionToANewSize) {
  BitmapWindow* window = OpenPicture(120, 90);
  DragRectangle(window->Canvas(), 10, 10, 100, 80);

  // A display picture that cannot be shown: the old bitmap and canvas stay.
  ByteField kept = std::move(window->DisplayPicture());
  EXPECT_FALSE(window->RebuildBitmap(true));
  EXPECT_NE(guitest::ProtocolContents().find("\n Bitmap creation error"), std::string::npos);
  EXPECT_TRUE(window->Bitmap().IsOk());
  EXPECT_EQ(window->Width(), 120);
  ASSERT_NE(window->Canvas(), nullptr);

  // A smaller picture: the rectangle is clipped to it.
  window->DisplayPicture() = TestPicture(60, 50);
  EXPECT_TRUE(window->RebuildBitmap(true));
  EXPECT_EQ(window->Width(), 60);
  EXPECT_EQ(window->Canvas()->GetVirtualSize(), wxSize(60, 50));
  EXPECT_EQ(window->Canvas()->Selection().Committed(), (SelectionCorners{10, 10, 59, 49}));
  EXPECT_TRUE(ChangedPixels(window->Bitmap().ConvertToImage()).empty());

  // A painted pixel reaches the bitmap through the rectangle update; reads
  // outside the picture are refused.
  window->DisplayPicture()[7][9] = 200;
  EXPECT_TRUE(window->UpdateBitmapRect(9, 7, 1, 1));
  EXPECT_EQ(PixelOf(window->Bitmap().ConvertToImage(), 9, 7), wxColour(200, 55, (7 * 200) % 256));
  // A 20x20 rectangle at (50, 40) reaches past the 60x50 picture, so the update is refused.
  EXPECT_FALSE(window->UpdateBitmapRect(50, 40, 20, 20));
  unsigned char value = 0;
  EXPECT_TRUE(window->ReadDisplayPixel(9, 7, &value));
  EXPECT_EQ(value, 200);
  // The width is 60, so column 60 is one past the last pixel, and -1 is below the first.
  EXPECT_FALSE(window->ReadDisplayPixel(60, 7, &value));
  EXPECT_FALSE(window->ReadDisplayPixel(-1, 7, &value));
}

TEST_F(PictureWindowTest, TheCloseButtonClosesAfterTheEventAndAsksForAnUnsavedPicture) {
  BitmapWindow* window = OpenPicture(30, 20);
  // The weak reference turns null when the frame is destroyed, so the test can wait for deletion
  // without touching a freed pointer.
  wxWeakRef<wxFrame> frame(window->PictureFrame());
  PendingSelectionTarget = window;

  window->SetSaved(false);
  BoxesSeen seen;
  // The close request alone leaves the frame open. The question only appears while pending events
  // run, which is why the dialog is expected around Settle.
  static_cast<wxWindow*>(frame.get())->Close();  // the close button's request
  EXPECT_TRUE(frame) << "refused for now";
  wxTEST_DIALOG(Settle(), AnswerBox(wxID_CANCEL, &seen));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0], "Save the File Before Closing?");
  EXPECT_TRUE(frame && frame->IsShown()) << "Cancel keeps it";

  static_cast<wxWindow*>(frame.get())->Close();
  // Answering No discards the changes; the frame is then deleted later, so the test pumps events
  // until the weak reference is empty.
  wxTEST_DIALOG(Settle(), AnswerBox(wxID_NO, &seen));
  EXPECT_TRUE(PumpUntil([&] { return !frame; }));
  EXPECT_EQ(PendingSelectionTarget, nullptr) << "a deleted window is no target";
  EXPECT_EQ(ActiveChildFrame(), nullptr);
  EXPECT_EQ(StatusField(1), "");
}

TEST_F(PictureWindowTest, TheMaskAreaIsTheWholePictureUnlessTheUserChoosesTheRectangle) {
  BitmapWindow* window = OpenPicture(80, 60);
  DragRectangle(window->Canvas(), 10, 20, 30, 40);
  int r[4];
  // area() builds a wxRect from two inclusive corners, so corners (0, 0) and (79, 59) equal
  // wxRect(0, 0, 80, 60).
  const auto area = [&] { return wxRect(wxPoint(r[0], r[1]), wxPoint(r[2], r[3])); };
  CheckMenuItem(kCmdPrefMaskOperationsInSelectedArea, false);
  // With the preference off, no dialog is shown and the whole picture is returned even though a
  // rectangle is drawn.
  EXPECT_TRUE(window->GetMaskArea(&r[0], &r[1], &r[2], &r[3])) << "no question asked";
  EXPECT_EQ(area(), wxRect(0, 0, 80, 60));

  CheckMenuItem(kCmdPrefMaskOperationsInSelectedArea, true);
  MaskModeChoice = 0;
  // Dialog answers are queued in order, each before the call that shows its dialog.
  guitest::ModalScript script;
  script.Dialog([](guitest::DialogDriver& d) {
    d.Radio(0)->SetSelection(1);
    d.Press(DialogCancel);
  });
  // Choosing entry 1 and then cancelling returns false, and the stored choice stays at 0.
  EXPECT_FALSE(window->GetMaskArea(&r[0], &r[1], &r[2], &r[3]));
  EXPECT_EQ(MaskModeChoice, 0) << "Cancel keeps the last choice";
  script.Dialog([](guitest::DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Mask");
    EXPECT_EQ(d.Radio(0)->GetLabel(), "Mask Mode");
    EXPECT_EQ(d.Radio(0)->GetRowCount(), 1u) << "both choices in one row";
    EXPECT_EQ(d.Radio(0)->GetSelection(), 0) << "the last choice preselected";
    d.Press(DialogOk);
  });
  // Entry 0 takes the drawn rectangle's corners; entry 1, below, takes the whole picture and is
  // remembered in MaskModeChoice.
  EXPECT_TRUE(window->GetMaskArea(&r[0], &r[1], &r[2], &r[3]));
  EXPECT_EQ(area(), wxRect(wxPoint(10, 20), wxPoint(30, 40)));
  script.Dialog([](guitest::DialogDriver& d) {
    d.Radio(0)->SetSelection(1);
    d.Press(DialogOk);
  });
  EXPECT_TRUE(window->GetMaskArea(&r[0], &r[1], &r[2], &r[3]));
  EXPECT_EQ(area(), wxRect(0, 0, 80, 60)) << "the whole picture chosen";
  EXPECT_EQ(MaskModeChoice, 1);

  // Without a rectangle there is nothing to choose.
  window->Canvas()->ClearSelection();
  EXPECT_TRUE(window->GetMaskArea(&r[0], &r[1], &r[2], &r[3]));
  EXPECT_EQ(area(), wxRect(0, 0, 80, 60));
  CheckMenuItem(kCmdPrefMaskOperationsInSelectedArea, false);
}

TEST_F(PictureWindowTest, KeysAreLoggedAndRRefreshes) {
  BitmapWindow* window = OpenPicture(30, 20);
  // Sent as a character event straight to the canvas handler; the test expects the protocol to end
  // with the shown text.
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = 'R';
  key.SetEventObject(window->Canvas());
  window->Canvas()->GetEventHandler()->ProcessEvent(key);
  const std::string protocol = guitest::ProtocolContents();
  ASSERT_GE(protocol.size(), 4u);
  EXPECT_EQ(protocol.substr(protocol.size() - 4), "\n in");
}

TEST_F(PictureWindowTest, DoubleClickClosesAPolygonOnThisPlatform) {
  BitmapWindow* window = OpenPicture(100, 100);
  BitmapCanvas* canvas = window->Canvas();
  SetDrawMode(kCmdEditDrawPolygon);
  // Three single clicks place the polygon's three vertices.
  const wxPoint clicks[] = {{10, 10}, {60, 12}, {40, 70}};
  for (const wxPoint& p : clicks) {
    Mouse(canvas, wxEVT_LEFT_DOWN, p.x, p.y);
    Mouse(canvas, wxEVT_LEFT_UP, p.x, p.y);
  }
  // The sequence the library delivers for a double click here.
  Mouse(canvas, wxEVT_LEFT_DOWN, 30, 30);
  Mouse(canvas, wxEVT_LEFT_UP, 30, 30);
#ifdef __WXGTK__
  // On GTK the library delivers a second press before the double click, so the sequence sent here
  // depends on the platform.
  Mouse(canvas, wxEVT_LEFT_DOWN, 30, 30);
#endif
  Mouse(canvas, wxEVT_LEFT_DCLICK, 30, 30);
  Mouse(canvas, wxEVT_LEFT_UP, 30, 30);
  // The double click closes the polygon without adding a vertex; its position becomes the marked
  // point.
  EXPECT_TRUE(canvas->Selection().PolygonClosed());
  EXPECT_EQ(canvas->Selection().Points().size(), 3u);
  EXPECT_EQ(canvas->Selection().MarkedPoint(), (PixelPoint{30, 30}));
}

// --- Selections asked for when none is drawn --------------------------------------------

// The corners x1, y1, x2, y2 as one vector.
std::vector<int> Corners(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2}; }

TEST_F(PictureWindowTest, ARectangleIsAskedForWhenNoneIsDrawnAndAlwaysComesOrdered) {
  BitmapWindow* window = OpenPicture(120, 90);
  BitmapCanvas* canvas = window->Canvas();
  int x1, y1, x2, y2;
  {
    // Nothing drawn: the dialog offers the picture's corners; the answer is
    // ordered.
    guitest::ModalScript script;
    // The answers are typed in reverse order; GetRectangleOrAsk orders them into (10, 20)-(50,
    // 40).
    script.Dialog(AnswerTwoPoints("Valid Coordinates:  [0:0] [119:89]", {"50", "40", "10", "20"}));
    ASSERT_TRUE(canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(10, 20, 50, 40));
    ASSERT_EQ(script.Seen().size(), 1u);
    // The dialog must belong to the picture frame, and that frame must be blocked while it is
    // open.
    EXPECT_EQ(script.Seen()[0].parent, window->PictureFrame());
    EXPECT_TRUE(script.Seen()[0].parentBlocked);
    // Asked directly, the points come as entered.
    script.Dialog(AnswerTwoPoints("Valid Coordinates:  [0:0] [119:89]", {"50", "40", "10", "20"}));
    // AskRectangle returns the corners exactly as typed, without ordering them.
    ASSERT_TRUE(canvas->AskRectangle(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(50, 40, 10, 20));
  }
  {
    // A drawn rectangle is taken without a question, ordered.
    guitest::ModalScript script;
    // The drag runs from bottom-right to top-left, yet the corners come back ordered.
    DragRectangle(canvas, 50, 40, 10, 20);
    ASSERT_TRUE(canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(10, 20, 50, 40));
    EXPECT_TRUE(script.Seen().empty());
  }
  {
    // A click draws a one-pixel rectangle, which counts as none; Cancel
    // answers false.
    Mouse(canvas, wxEVT_LEFT_DOWN, 30, 30);
    Mouse(canvas, wxEVT_LEFT_UP, 30, 30);
    Mouse(canvas, wxEVT_LEFT_DOWN, 30, 30);
    Mouse(canvas, wxEVT_LEFT_UP, 30, 30);
    ASSERT_TRUE(canvas->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(30, 30, 30, 30));
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) { d.Press(DialogCancel); });
    EXPECT_FALSE(canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2));
    EXPECT_EQ(script.Seen().size(), 1u);
  }
  {
    // Out of the picture: refused, the dialog stays open.
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      // Field 2 is x2. A value of 120 is one past the last column, so OK is refused with an error
      // box and the dialog stays modal until 119 is typed.
      d.SetText(2, "120");
      d.Press(DialogOk);
      EXPECT_TRUE(d.Dialog().IsModal());
      d.SetText(2, "119");
      d.Press(DialogOk);
    });
    script.Message(AnswerOk);
    EXPECT_TRUE(canvas->AskRectangle(&x1, &y1, &x2, &y2));
    EXPECT_EQ(x2, 119);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Value of x2 must be >= 0 and <= 119");
    EXPECT_EQ(script.Messages()[0].title, "Invalid Points");
    EXPECT_EQ(script.Messages()[0].type, MessageError);
  }
}

TEST_F(PictureWindowTest, ALineKeepsItsDirectionAndIsAskedForWhenItsEndsCoincide) {
  BitmapWindow* window = OpenPicture(120, 90);
  BitmapCanvas* canvas = window->Canvas();
  SetDrawMode(kCmdEditDrawLine);
  // Brings the main frame's current draw mode to this canvas before the line is set directly.
  canvas->ApplyDrawMode();
  int x1, y1, x2, y2;
  {
    guitest::ModalScript script;
    ASSERT_TRUE(
        canvas->ChangeSelection([](SelectionModel& s) { return s.SetLine(50, 40, 10, 20); }));
    ASSERT_TRUE(canvas->GetLineOrAsk(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(50, 40, 10, 20));
    EXPECT_TRUE(script.Seen().empty());
  }
  {
    guitest::ModalScript script;
    // A line whose ends coincide counts as no line, so the dialog is shown and its typed direction
    // is kept.
    canvas->ChangeSelection([](SelectionModel& s) { return s.SetLine(7, 8, 7, 8); });
    script.Dialog(AnswerTwoPoints("Valid Coordinates:  [0:0] [119:89]", {"90", "5", "3", "80"}));
    ASSERT_TRUE(canvas->GetLineOrAsk(&x1, &y1, &x2, &y2));
    EXPECT_EQ(Corners(x1, y1, x2, y2), Corners(90, 5, 3, 80)) << "the typed direction";
    canvas->ClearSelection();
    // Dismissing the dialog with its close box answers false, as Cancel does.
    script.Dialog([](guitest::DialogDriver& d) { d.CloseBox(); });
    EXPECT_FALSE(canvas->GetLineOrAsk(&x1, &y1, &x2, &y2));
  }
}

TEST_F(PictureWindowTest, PointsAreEnteredWhenNoneAreSelected) {
  BitmapWindow* window = OpenPicture(120, 90);
  BitmapCanvas* canvas = window->Canvas();
  SetDrawMode(kCmdEditSelectMultiplePoints);
  canvas->ApplyDrawMode();
  {
    // Nothing selected: the user enters points; Cancel gives none.
    guitest::ModalScript script;
    // With no points selected, the entry dialog opens. Cancel yields a point list that is not OK.
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Define Coordinates X,Y");
      EXPECT_NE(d.Dialog().FindWindow("Valid Coordinates:  [0:0] [119:89]"), nullptr);
      d.Press(DialogCancel);
    });
    EXPECT_FALSE(canvas->GetSelectedPoints().IsOk());
    script.Dialog([](guitest::DialogDriver& d) {
      // The cells row by row: x and y of each row.
      d.SetText(0, "5");
      d.SetText(1, "6");
      d.SetText(2, "119");
      d.SetText(3, "89");
      d.Press(DialogOk);
    });
    const PointList entered = canvas->GetSelectedPoints();
    ASSERT_TRUE(entered.IsOk());
    ASSERT_EQ(entered.Height(), 2);
    EXPECT_EQ(Corners(entered[0][0], entered[0][1], entered[1][0], entered[1][1]),
              Corners(5, 6, 119, 89));
    // Typed points are only returned; the canvas selection holds no points afterwards.
    EXPECT_FALSE(canvas->Selection().GetPointList().IsOk()) << "entered points are not drawn";
  }
  {
    // Selected points are taken as they are.
    guitest::ModalScript script;
    // Two clicks in points mode select two points, which are then returned without any dialog.
    Mouse(canvas, wxEVT_LEFT_DOWN, 11, 12);
    Mouse(canvas, wxEVT_LEFT_UP, 11, 12);
    Mouse(canvas, wxEVT_LEFT_DOWN, 21, 22);
    Mouse(canvas, wxEVT_LEFT_UP, 21, 22);
    const PointList selected = canvas->GetSelectedPoints();
    ASSERT_EQ(selected.Height(), 2);
    EXPECT_EQ(Corners(selected[0][0], selected[0][1], selected[1][0], selected[1][1]),
              Corners(11, 12, 21, 22));
    EXPECT_TRUE(script.Seen().empty());
  }
}

}  // namespace
