// Blocking a window while a modal box, dialog, file selector or progress
// window belongs to it.
//
// A blocked window gets an inactive event handler pushed in front of its own:
// it swallows commands (menu items, tools, accelerators), menu highlights,
// keys and activation, and refuses every close request with a protocol line.
// Size and paint events pass on, so the window keeps redrawing itself.
// Blocks nest: each window has one inactive handler and a count, and it is
// unblocked only when the last block ends.
#pragma once

#include <wx/event.h>

class wxWindow;

// The handler pushed onto a blocked window.
class EvtHandlerInactiveFrame : public wxEvtHandler {
 public:
  EvtHandlerInactiveFrame();

 private:
  void OnClose(wxCloseEvent& event);
};

// Blocks the window (nothing for null); every call needs one UnblockWindow.
void BlockWindow(wxWindow* window);
void UnblockWindow(wxWindow* window);
// True while at least one block of the window is in force.
bool IsBlocked(const wxWindow* window);

// Blocks a window for the lifetime of the object.
class WindowBlock {
 public:
  explicit WindowBlock(wxWindow* window) : window_(window) { BlockWindow(window_); }
  ~WindowBlock() { UnblockWindow(window_); }
  WindowBlock(const WindowBlock&) = delete;
  WindowBlock& operator=(const WindowBlock&) = delete;

 private:
  wxWindow* window_;
};
