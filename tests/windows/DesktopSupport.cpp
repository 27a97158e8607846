/*
 * Helpers that read real window geometry and focus through GDK and the X server, plus a fixture
 * that starts the program only when a window manager runs. SetUp waits until the manager has
 * framed and maximized the main frame and framed the protocol window. RestoreMainFrameAt then
 * un-maximizes and moves the main frame, waiting after each step, since the manager acts on its
 * own time.
 */
#include "windows/DesktopSupport.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "wxkit/Shell.h"
#include "wxkit/WindowFrames.h"

namespace desktop {


bool WindowManagerRuns() {
  GdkScreen* screen = gdk_screen_get_default();
  // A screen that is not an X11 screen counts as having no window manager.
  if (!screen || !GDK_IS_X11_SCREEN(screen)) return false;
  const char* name = gdk_x11_screen_get_window_manager_name(screen);
  // The name "unknown" is treated as no window manager.
  return name && std::strcmp(name, "unknown") != 0;
}

wxRect OuterRect(const wxWindow* window) { return OuterFrameRect(window); }

int TitleBarHeight(const wxWindow* window) {
  const wxRect outer = OuterRect(window);
  if (outer.IsEmpty()) return 0;
  // The window's own top, from the X server.
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window->GetHandle()), &x, &y);
  // The outer rectangle's top is the frame's top, so the difference is the title bar plus top
  // border: outer.y 0 and origin y 28 give 28.
  return y - outer.y;
}

int BarsBottom() {
  const ShellFrame* main = MainFrameOrNull();
  const wxToolBar* bar = main ? main->GetToolBar() : nullptr;
  // GetBottom is the bar's last row, so +1 gives the first row below it; 0 without a main frame or
  // tool bar.
  return bar ? bar->GetScreenRect().GetBottom() + 1 : 0;
}

wxRect WorkArea() {
  const ShellFrame* main = MainFrameOrNull();
  // Without a main frame the default display's work area is used.
  return main ? wxDisplay(main).GetClientArea() : wxDisplay().GetClientArea();
}

bool HoldsTheKeyboard(const wxWindow* widget) {
  if (!widget) return false;
  const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(widget));
  auto* gtkTop = top ? GTK_WINDOW(top->GetHandle()) : nullptr;
  // Both must hold: the window manager's active window, and wx focus on this very widget.
  return gtkTop && gtk_window_is_active(gtkTop) && wxWindow::FindFocus() == widget;
}

void ClickTitleBar(const wxWindow* window) {
  const wxRect outer = OuterRect(window);
  const int title = TitleBarHeight(window);
  ASSERT_GT(title, 0) << "no title bar to click";
  wxUIActionSimulator mouse;
  // Aims at the frame's horizontal centre, halfway down the title bar: outer.y 0 and title 28 give
  // y 14.
  mouse.MouseMove(outer.x + outer.width / 2, outer.y + title / 2);
  mouse.MouseClick();
}

void DesktopTest::SetUp() {
  if (!WindowManagerRuns()) {
    // With PHAX_DESKTOP_TESTS set, a missing window manager fails the test instead of skipping it.
    if (std::getenv("PHAX_DESKTOP_TESTS")) FAIL() << "no window manager runs on the display";
    GTEST_SKIP() << "no window manager runs on the display";
  }
  DataCommandTest::SetUp();
  // A skipped test never reaches here, so TearDown leaves the base fixture alone.
  started_ = true;
  const ShellFrame* main = MainFrameOrNull();
  ASSERT_NE(main, nullptr);
  // Framed and maximized by the window manager (from the work area's
  // corner, over its height), the protocol framed too.
  ASSERT_TRUE(guitest::PumpUntil([main] {
    const wxRect outer = OuterRect(main);
    return main->IsMaximized() && TitleBarHeight(main) > 0 &&
           outer.GetTopLeft() == WorkArea().GetTopLeft() &&
           outer.height == WorkArea().height && ProtocolWindow &&
           TitleBarHeight(ProtocolWindow) > 0;
  })) << "the window manager did not frame the program's windows";
  guitest::Settle();
}

void DesktopTest::TearDown() {
  if (started_) DataCommandTest::TearDown();
}

void DesktopTest::RestoreMainFrameAt(int x, int y) {
  ShellFrame* main = MainFrameOrNull();
  ASSERT_NE(main, nullptr);
  main->Maximize(false);
  ASSERT_TRUE(guitest::PumpUntil([main] { return !main->IsMaximized(); }));
  main->Move(x, y);
  ASSERT_TRUE(guitest::PumpUntil([main, x, y] {
    // The bars' bottom below y shows the tool bar has followed the move, not only the frame.
    return OuterRect(main).GetTopLeft() == wxPoint(x, y) && BarsBottom() > y;
  })) << "the main frame is at " << OuterRect(main).x << "," << OuterRect(main).y;
  guitest::Settle();
}

std::string DesktopTest::DisplayName() {
  const wxRect display = wxDisplay().GetGeometry();
  return std::to_string(display.width) + "x" + std::to_string(display.height);
}

}  // namespace desktop
