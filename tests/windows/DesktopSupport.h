// The GUI tests that need a window manager, as on a user's desktop: where
// windows open with their title bars, which window holds the keyboard after
// a box closes or a title bar is clicked. The window manager (openbox)
// places, frames and activates the windows on its own time, so these tests
// read the real geometry and focus from the X server and wait for them.
//
// They run from ctest on displays of 1600x1000 and 1024x768 that
// tools/with-window-manager.sh starts with openbox (the test names begin
// with "Desktop"); without a window manager they are skipped, unless
// PHAX_DESKTOP_TESTS is set, which makes a missing one a failure.
#pragma once

#include <wx/gdicmn.h>

#include <string>

#include "windows/DataCommandTestSupport.h"

class wxTopLevelWindow;
class wxWindow;

namespace desktop {

// True when a window manager has taken the screen.
bool WindowManagerRuns();

// A top-level window's rectangle on the screen as the window manager frames
// it, title bar and borders included (without one, its own rectangle);
// empty while it is not on the screen (OuterFrameRect, read from the X
// server).
wxRect OuterRect(const wxWindow* window);
// The height of its title bar (and top border), 0 without one.
int TitleBarHeight(const wxWindow* window);

// The first row of pixels below the main frame's button bar.
int BarsBottom();
// The work area of the display the main frame is on.
wxRect WorkArea();

// The window that holds the keyboard: the one the window manager made the
// active window, and GTK's focus widget in it.
bool HoldsTheKeyboard(const wxWindow* widget);

// Clicks the middle of the window's title bar, as a user activating it.
void ClickTitleBar(const wxWindow* window);

// The started program (with the data windows' test preferences) once the
// window manager has framed its main frame (maximized, as the program asks)
// and its protocol window.
class DesktopTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Takes the main frame out of its maximized state and moves its outer
  // frame to (x, y) of the screen; waits until the window manager has done
  // both.
  static void RestoreMainFrameAt(int x, int y);
  // The display's size, for the messages of the assertions.
  static std::string DisplayName();

 private:
  bool started_ = false;
};

}  // namespace desktop
