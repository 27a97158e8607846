/*
 * Counts the blocks of each window in a map shared by the whole process, keyed by the window. The
 * first block pushes a new inactive handler onto the window. The last unblock removes that
 * handler, deletes it and drops the window's entry, so IsBlocked is just a lookup in the map.
 */
#include "wxkit/Blocking.h"

#include <wx/window.h>

#include <map>

#include "data/Services.h"

namespace {

struct Block {
  EvtHandlerInactiveFrame* handler = nullptr;
  int count = 0;
};

std::map<const wxWindow*, Block>& Blocks() {
  static std::map<const wxWindow*, Block> blocks;
  return blocks;
}

template <typename Event>
void Swallow(Event&) {}

}  // namespace

EvtHandlerInactiveFrame::EvtHandlerInactiveFrame() {
  // Commands of menus, tools, accelerators and controls.
  Bind(wxEVT_MENU, &Swallow<wxCommandEvent>);
  Bind(wxEVT_BUTTON, &Swallow<wxCommandEvent>);
  Bind(wxEVT_CHECKBOX, &Swallow<wxCommandEvent>);
  Bind(wxEVT_CHOICE, &Swallow<wxCommandEvent>);
  Bind(wxEVT_MENU_HIGHLIGHT, &Swallow<wxMenuEvent>);
  Bind(wxEVT_CHAR, &Swallow<wxKeyEvent>);
  Bind(wxEVT_CHAR_HOOK, &Swallow<wxKeyEvent>);
  Bind(wxEVT_KEY_DOWN, &Swallow<wxKeyEvent>);
  Bind(wxEVT_ACTIVATE, &Swallow<wxActivateEvent>);
  // Every event above goes to Swallow, which neither handles nor skips it, so none reaches the
  // window's own handlers; close goes to OnClose.
  Bind(wxEVT_CLOSE_WINDOW, &EvtHandlerInactiveFrame::OnClose, this);
}

void EvtHandlerInactiveFrame::OnClose(wxCloseEvent& event) {
  ProtocolPrintf("\nCannot Close Inactive Window");
  // A close that cannot be refused (the session ends) is passed on.
  if (event.CanVeto())
    event.Veto();
  else
    event.Skip();
}

void BlockWindow(wxWindow* window) {
  if (!window) return;
  Block& block = Blocks()[window];
  // Only the first of nested blocks pushes a handler; later blocks just raise the count.
  if (block.count++ == 0) {
    block.handler = new EvtHandlerInactiveFrame;
    window->PushEventHandler(block.handler);
  }
}

void UnblockWindow(wxWindow* window) {
  if (!window) return;
  auto it = Blocks().find(window);
  if (it == Blocks().end()) return;
  // An unblock for a window that has no entry does nothing, and one that leaves blocks in force
  // only lowers the count.
  if (--it->second.count > 0) return;
  window->RemoveEventHandler(it->second.handler);
  delete it->second.handler;
  Blocks().erase(it);
}

// A null window is never blocked.
bool IsBlocked(const wxWindow* window) { return window && Blocks().count(window) != 0; }
