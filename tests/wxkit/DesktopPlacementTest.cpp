// Where the windows open on a desktop with a window manager: the protocol
// window, the document frames and every kind of dialog (the program's own,
// the message boxes, GTK's file dialogs) keep their outer frame, title bar
// included, below the main frame's menu and button bars and whole on the
// screen, over a maximized main frame and over one moved low on the screen,
// where a file dialog is made smaller to fit the room below the bars.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "forms/FormSeam.h"
#include "forms/MakeProjectionDialog.h"
#include "support/FieldBuilders.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DesktopSupport.h"
#include "wxkit/FileSelectors.h"

namespace {

using desktop::BarsBottom;
using desktop::OuterRect;
using desktop::TitleBarHeight;
using desktop::WorkArea;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::PumpUntil;

// How long the window manager may take to frame a window on a busy machine;
// only a window that never gets where it belongs waits this long.
constexpr int kFramingMs = 20000;

std::string Describe(const wxRect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) +
         "," + std::to_string(r.y);
}

// The least height of the window's outer frame: for GTK's file dialog what
// GTK lets its contents shrink to, with the frame around it; the program's
// dialogs and the message boxes keep their size.
int SmallestOuterHeight(wxWindow& window) {
  if (!dynamic_cast<wxFileDialog*>(&window)) return OuterRect(&window).height;
  GtkRequisition minimum{}, natural{};
  gtk_widget_get_preferred_size(window.GetHandle(), &minimum, &natural);
  GdkWindow* gdk = gtk_widget_get_window(window.GetHandle());
  return minimum.height + OuterRect(&window).height - gdk_window_get_height(gdk);
}

class DesktopPlacementTest : public desktop::DesktopTest {
 protected:
  // Below the bars while the room there takes the window at the smallest
  // size it can have, else with its bottom at the work area's; whole in the
  // work area.
  static bool Placed(wxWindow& window) {
    const wxRect outer = OuterRect(&window);
    const wxRect area = WorkArea();
    if (outer.IsEmpty() || !area.Contains(outer)) return false;
    const int room = area.GetBottom() + 1 - BarsBottom();
    if (SmallestOuterHeight(window) <= room) return outer.GetTop() >= BarsBottom();
    return outer.GetBottom() == area.GetBottom();
  }

  // Waits until the window manager has framed the window where it belongs
  // (or the wait gives up), then checks where it stays.
  void Check(wxWindow& window, const std::string& what) {
    PumpUntil([&window] { return TitleBarHeight(&window) > 0 && Placed(window); }, kFramingMs);
    guitest::Settle();
    const wxRect outer = OuterRect(&window);
    const std::string where = what + " on " + DisplayName() + " (" + state_ + "): " +
                              Describe(outer) + ", the bars ending at row " +
                              std::to_string(BarsBottom()) + ", the work area " +
                              Describe(WorkArea()) + ", at least " +
                              std::to_string(SmallestOuterHeight(window)) + " high";
    EXPECT_GT(TitleBarHeight(&window), 0) << what << ": not framed by the window manager";
    EXPECT_TRUE(Placed(window)) << where;
    guitest::Screenshot("desktop-" + DisplayName() + "-" + state_ + "-" + what);
    checked_.push_back(what);
  }

  // Every kind of modal window, over the main frame and over a small data
  // window at the corner of its client area.
  void CheckEveryKindOfDialog() {
    DataBitmapWindow* data = OpenData("small.bin", fieldtest::TiltedPlane(24, 16));
    ASSERT_NE(data, nullptr);
    // The program's own dialogs.
    {
      ModalScript script;
      script.Dialog([this](DialogDriver& d) {
        Check(d.Dialog(), "Make Projection");
        d.Press(DialogCancel);
      });
      int size = 63, count = 0;
      EXPECT_EQ(MakeProjectionDialog(MainFrameOrNull(), &size, &count, nullptr), 0);
    }
    {
      ModalScript script;
      script.Dialog([this](DialogDriver& d) {
        Check(d.Dialog(), "Substitute Invalid Values");
        d.Press(DialogCancel);
      });
      RunIn(data, kCmdData2DSubstituteInvalidValues);
    }
    // A message box, shown by GTK.
    {
      ModalScript script;
      script.ShownMessage([this](wxDialog& box) {
        Check(box, "message box");
        gtk_dialog_response(GTK_DIALOG(box.GetHandle()), GTK_RESPONSE_OK);
      });
      ShowMessage(data->DataFrame(), "Placed below the bars.", "Placement", MessageWarning);
    }
    // GTK's file dialogs: Open of the main frame, Save As of the data window.
    auto fileDialog = [this](const std::string& what) {
      return [this, what](wxDialog& dialog) {
        Check(dialog, what);
        dialog.EndModal(wxID_CANCEL);
      };
    };
    {
      ModalScript script;
      SetFileDialogRunner(nullptr);
      script.Window(fileDialog("Open"));
      MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
      guitest::Settle();
      EXPECT_TRUE(script.Done());
    }
    {
      ModalScript script;
      SetFileDialogRunner(nullptr);
      script.Window(fileDialog("Save As"));
      EXPECT_EQ(data->SaveAs(), 0);
    }
    data->SetSaved(true);
    data->Close();
    guitest::Settle();
  }

  std::string state_ = "maximized";
  std::vector<std::string> checked_;
};

TEST_F(DesktopPlacementTest, TheProtocolAndTheDocumentFramesOpenBelowTheBarsTitleBarsIncluded) {
  const ShellFrame* main = MainFrameOrNull();
  const wxPoint corner = main->ClientToScreen(wxPoint(0, 0));
  ASSERT_EQ(corner.y, BarsBottom());
  // The protocol lies at the corner of the client area by its outer frame.
  PumpUntil([corner] { return OuterRect(ProtocolWindow).GetTopLeft() == corner; }, kFramingMs);
  guitest::Screenshot("desktop-" + DisplayName() + "-start");
  EXPECT_EQ(OuterRect(ProtocolWindow).GetTopLeft(), corner)
      << "the protocol's title bar lies over the bars, which end at row " << BarsBottom();

  // Document frames cascade from the same corner, each title bar below the
  // bars and a title bar's height below the one before.
  std::vector<DataBitmapWindow*> windows;
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    windows.push_back(OpenData(name, fieldtest::TiltedPlane(40, 30)));
    ASSERT_NE(windows.back(), nullptr);
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    wxWindow* frame = windows[i]->DataFrame();
    PumpUntil([frame] { return TitleBarHeight(frame) > 0; }, kFramingMs);
    const wxRect outer = OuterRect(frame);
    EXPECT_GE(outer.GetTop(), BarsBottom()) << "frame " << i << ": " << Describe(outer);
    if (i == 0) {
      EXPECT_EQ(outer.GetTopLeft(), corner);
    } else {
      const wxRect before = OuterRect(windows[i - 1]->DataFrame());
      EXPECT_GE(outer.GetTop() - before.GetTop(), TitleBarHeight(frame)) << "frame " << i;
    }
  }
  guitest::Screenshot("desktop-" + DisplayName() + "-cascade");
}

// Maximized, the main frame is no wider than the display, and every top
// menu's label lies whole on it.
TEST_F(DesktopPlacementTest, TheMainFrameAndEveryMenuOfItsBarFitTheDisplay) {
  ShellFrame* main = MainFrameOrNull();
  const wxRect area = WorkArea();
  EXPECT_LE(OuterRect(main).width, area.width) << DisplayName();
  GtkWidget* bar = main->GetMenuBar()->GetHandle();
  ASSERT_TRUE(GTK_IS_MENU_BAR(bar));
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(bar), &x, &y);
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar));
  EXPECT_EQ(g_list_length(items), main->GetMenuBar()->GetMenuCount());
  for (GList* item = items; item; item = item->next) {
    GtkAllocation at{};
    gtk_widget_get_allocation(GTK_WIDGET(item->data), &at);
    const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item->data));
    EXPECT_LE(x + at.x + at.width, area.GetRight() + 1)
        << "\"" << (label ? label : "") << "\" is cut on " << DisplayName();
  }
  g_list_free(items);
}

TEST_F(DesktopPlacementTest, EveryKindOfDialogOpensBelowTheBarsOfAMaximizedMainFrame) {
  CheckEveryKindOfDialog();
  EXPECT_EQ(checked_.size(), 5u);
}

// The main frame moved low on the screen: the room below its bars is less
// than a file dialog asks for, which is made smaller to fit it.
TEST_F(DesktopPlacementTest, EveryKindOfDialogOpensBelowTheBarsOfAMainFrameMovedLow) {
  const wxRect area = WorkArea();
  // (702, 440) on a display of 1600x1000.
  ASSERT_NO_FATAL_FAILURE(
      RestoreMainFrameAt(area.GetRight() + 1 - 898, area.GetBottom() + 1 - 560));
  state_ = "moved";
  ASSERT_LT(area.GetBottom() + 1 - BarsBottom(), 640) << "room for a whole file dialog";
  CheckEveryKindOfDialog();
  EXPECT_EQ(checked_.size(), 5u);
}

}  // namespace
