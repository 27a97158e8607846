// Where the dialogs open: centred on the window they belong to, but always
// on the display and below the main frame's menu and button bars, even over
// a small document frame at the corner of the main frame's client area,
// where a centred dialog would stick out above the bars and off the screen.
// Under the virtual display there is no window manager: the place the
// program gives a window is where the X server shows it.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/ByteField.h"
#include "forms/ArtDialog.h"
#include "forms/FormKit.h"
#include "forms/FormSeam.h"
#include "forms/MultiplePointDialog.h"
#include "support/FieldBuilders.h"
#include "support/PhaseSurfaces.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "wxkit/DialogBox.h"
#include "wxkit/DialogWindows.h"
#include "wxkit/FileSelectors.h"
#include "wxkit/OrderPickerDialog.h"
#include "wxkit/WindowFrames.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

class DialogPlacementTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    ShellFrame* main = MainFrameOrNull();
    ASSERT_NE(main, nullptr);
    barsBottom_ = main->ClientToScreen(wxPoint(0, 0)).y;
    display_ = wxDisplay(main).GetClientArea();
  }

  // A small 2D-data window: it opens at the corner of the client area.
  DataBitmapWindow* OpenSmall(const char* name, const DoubleField& data) {
    DataBitmapWindow* window = OpenData(name, data);
    if (window) {
      EXPECT_EQ(window->DataFrame()->GetScreenPosition(),
                MainFrameOrNull()->ClientToScreen(wxPoint(0, 0)));
    }
    return window;
  }

  // Where the window lies as the X server shows it (without a window
  // manager it has no frame: its client area is all of it).
  static wxRect ShownRect(wxWindow& window) {
    guitest::Settle();
    return wxRect(window.ClientToScreen(wxPoint(0, 0)), window.GetSize());
  }

  // On the display, and below the main frame's bars.
  void ExpectClearOfTheBars(const wxRect& shown, const std::string& what) const {
    EXPECT_GE(shown.GetTop(), barsBottom_) << what << " covers the menu or button bar";
    EXPECT_TRUE(display_.Contains(shown)) << what << " leaves the display: " << shown.x << ","
                                          << shown.y << " " << shown.width << "x"
                                          << shown.height;
  }

  // The next dialog's place is checked and captured; then it is cancelled.
  std::function<void(DialogDriver&)> Placed(const std::string& title) {
    return [this, title](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), title);
      ExpectClearOfTheBars(ShownRect(d.Dialog()), title);
      dialogwindows::Screenshot("placed-" + title);
      d.Press(DialogCancel);
    };
  }

  int barsBottom_ = 0;
  wxRect display_;
};

TEST_F(DialogPlacementTest, APlaceIsAPointOfTheMainClientAreaAndEveryDialogStaysOnTheDisplay) {
  ShellFrame* main = MainFrameOrNull();
  const wxPoint origin = main->ClientToScreen(wxPoint(0, 0));
  const wxRect frame = main->GetScreenRect();
  // A place given counts from the corner below the bars.
  EXPECT_EQ(DialogScreenPosition(nullptr, wxSize(120, 450), wxPoint(0, 0)), origin);
  EXPECT_EQ(DialogScreenPosition(main, wxSize(120, 450), wxPoint(30, 20)),
            origin + wxPoint(30, 20));
  // Without a parent a small dialog is centred on the main frame.
  const wxPoint centred = DialogScreenPosition(nullptr, wxSize(200, 100));
  EXPECT_EQ(centred, wxPoint(frame.x + (frame.width - 200) / 2, frame.y + (frame.height - 100) / 2));
  // Every size, over the main frame or none, stays on the display; below
  // the bars when the room there allows, else with its bottom on the
  // display.
  const int room = display_.GetBottom() + 1 - barsBottom_;
  for (const wxSize size : {wxSize(200, 100), wxSize(460, room), wxSize(460, room + 40),
                            wxSize(display_.width + 50, 300), wxSize(300, display_.height + 50)}) {
    for (const wxWindow* parent : {static_cast<const wxWindow*>(main), (const wxWindow*)nullptr}) {
      const wxRect placed(DialogScreenPosition(parent, size), size);
      const std::string what = std::to_string(size.x) + "x" + std::to_string(size.y);
      if (size.x <= display_.width) {
        EXPECT_GE(placed.GetLeft(), display_.GetLeft()) << what;
        EXPECT_LE(placed.GetRight(), display_.GetRight()) << what;
      } else {
        EXPECT_EQ(placed.GetLeft(), display_.GetLeft()) << what;
      }
      if (size.y <= room) {
        EXPECT_GE(placed.GetTop(), barsBottom_) << what;
      } else if (size.y <= display_.height) {
        EXPECT_EQ(placed.GetBottom(), display_.GetBottom()) << what;
      } else {
        EXPECT_EQ(placed.GetTop(), display_.GetTop()) << what;
      }
    }
  }
}

// The dialogs of the commands over a small window at the corner of the
// client area: centred on it they would cover the bars.
TEST_F(DialogPlacementTest, CommandDialogsOverASmallWindowOpenBelowTheBars) {
  // Substitute Invalid Values.
  DataBitmapWindow* data = OpenSmall("small.bin", fieldtest::TiltedPlane(24, 16));
  ASSERT_NE(data, nullptr);
  {
    ModalScript script;
    script.Dialog(Placed("Substitute Invalid Values"));
    RunIn(data, kCmdData2DSubstituteInvalidValues);
  }
  // The values of Edit Data at Selected Point(s), at the crosshair.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  auto* canvas = static_cast<DataBitmapCanvas*>(data->Canvas());
  guitest::Mouse(canvas, wxEVT_LEFT_DOWN, 2, 1);
  guitest::Mouse(canvas, wxEVT_LEFT_UP, 2, 1);
  {
    ModalScript script;
    script.Dialog(Placed("Define Values at Coordinates X,Y"));
    RunIn(data, kCmdEditDataAtPoints);
  }
  data->SetSaved(true);
  data->Close();
  guitest::Settle();

  // "Define Coordinates X,Y" of the spiral unwrap, without points drawn.
  DataBitmapWindow* wrapped =
      OpenSmall("w.m2p", phasetest::Wrapped(phasetest::TiltedRamp(), 24, 16));
  ASSERT_NE(wrapped, nullptr);
  MultiplePointEntries = MultiplePointRecord();
  MainFrameOrNull()->OnMenuCommand(kCmdEditSelectMultiplePoints);
  wrapped->Canvas()->ApplyDrawMode();
  {
    ModalScript script;
    script.Dialog(Placed("Define Coordinates X,Y"));
    RunIn(wrapped, kCmdPhaseOneStepUnwrappingBySpiralScan);
  }
  // Tomography's ART dialog, over the same frame.
  {
    dialogkit::DialogTable art = ArtInputTable(AID, 1023, true, "Tomography");
    ModalScript script;
    script.Dialog(Placed(art.title));
    EXPECT_FALSE(dialogkit::ShowDialog(wrapped->DataFrame(), std::move(art)));
  }
}

// The fringe-order picker opens at the corner of the main frame's client
// area: just below the bars, not over them at the screen's corner.
TEST_F(DialogPlacementTest, TheOrderPickerOpensAtTheCornerBelowTheBars) {
  DataBitmapWindow* data = OpenSmall("small.bin", fieldtest::TiltedPlane(24, 16));
  ASSERT_NE(data, nullptr);
  ModalScript script;
  wxRect shown;
  script.Window([&shown](wxDialog& box) {
    shown = ShownRect(box);
    box.Close();
  });
  EXPECT_EQ(UODDialog(data->DataFrame(), 127, &data->DisplayPalette()), -1);
  EXPECT_EQ(shown.GetTopLeft(), MainFrameOrNull()->ClientToScreen(wxPoint(0, 0)));
  ExpectClearOfTheBars(shown, "the order picker");
}

// The file dialog of a small window: GTK's own dialog, placed and sized by
// the program, transient for the window's frame.
TEST_F(DialogPlacementTest, TheFileDialogOfASmallWindowOpensBelowTheBars) {
  DataBitmapWindow* data = OpenSmall("small.bin", fieldtest::TiltedPlane(24, 16));
  ASSERT_NE(data, nullptr);
  wxWindow* frame = data->DataFrame();
  const wxRect place = FileDialogRect(frame);
  ExpectClearOfTheBars(place, "the file dialog's place");
  EXPECT_LE(place.width, 900);
  EXPECT_LE(place.height, 640);
  // Over the main frame (no parent) it is centred on it, room allowing.
  const wxRect overMain = FileDialogRect(nullptr);
  const wxRect main = MainFrameOrNull()->GetScreenRect();
  EXPECT_LE(std::abs(overMain.x + overMain.width / 2 - (main.x + main.width / 2)), 1);

  // The real dialog, for Save As of the window (the seam is out of the way).
  ModalScript script;
  SetFileDialogRunner(nullptr);
  wxRect shown;
  wxWindow* owner = nullptr;
  script.Window([&](wxDialog& dialog) {
    ASSERT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
    owner = dialog.GetParent();
    // GTK would size its dialog when it shows it; the program's size holds
    // (read from the X server: wx does not follow what GTK does there).
    guitest::PumpUntil([&] { return OuterFrameRect(&dialog) == place; });
    shown = OuterFrameRect(&dialog);
    dialogwindows::Screenshot("placed-file-dialog");
    dialog.EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(data->SaveAs(), 0);
  EXPECT_EQ(owner, frame);
  EXPECT_EQ(shown, place);
  ExpectClearOfTheBars(shown, "the file dialog");
}

}  // namespace
