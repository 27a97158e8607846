#include "wxkit/OwnedFrame.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/menu.h>

#include "rules/FramePlacement.h"
#include "wxkit/Blocking.h"
#include "wxkit/Shell.h"
#include "wxkit/WindowFrames.h"

namespace {
// The active document frame or the protocol window, null when none; there
// is none without an application object.
OwnedFrame* activeChildFrame = nullptr;

// Alt and the mnemonic of a top menu of the main frame's menu bar opens that
// menu, as the key does in the main frame itself: the main frame's window
// activates the mnemonic, so GTK opens the menu (two menus of one letter
// take turns) and its items answer their own letters. The active child
// frame stays what it was. True when a menu opened.
bool OpenMainMenuByMnemonic(const wxKeyEvent& event) {
  if (event.GetModifiers() != wxMOD_ALT || event.GetUnicodeKey() == WXK_NONE) return false;
  ShellFrame* main = MainFrameOrNull();
  wxMenuBar* bar = main ? main->GetMenuBar() : nullptr;
  // A main frame blocked for a computation takes no command.
  if (!bar || IsBlocked(main) || !main->IsEnabled()) return false;
  const int key = wxToupper(event.GetUnicodeKey());
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    wxString text;
    const int at = wxControl::FindAccelIndex(bar->GetMenuLabel(i), &text);
    if (at == wxNOT_FOUND) continue;
    const wxUniChar mnemonic = text[static_cast<size_t>(at)];
    if (wxToupper(mnemonic.GetValue()) != key) continue;
    GtkWindow* window = GTK_WINDOW(main->GetHandle());
    const guint keyval = gdk_keyval_to_lower(gdk_unicode_to_keyval(mnemonic.GetValue()));
    return gtk_window_mnemonic_activate(window, keyval, gtk_window_get_mnemonic_modifier(window));
  }
  return false;
}
}  // namespace

OwnedFrame* ActiveChildFrame() { return wxTheApp ? activeChildFrame : nullptr; }

void ForgetActiveChildFrame() { activeChildFrame = nullptr; }

void OwnedFrame::SetActiveChildFrame(OwnedFrame* frame) {
  if (wxTheApp) activeChildFrame = frame;
}

OwnedFrame::OwnedFrame(const wxString& title, int x, int y, int width, int height)
    : wxFrame(MainFrameOrNull(), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR) {
  SetClientSize(width, height);
  if (x >= 0 && y >= 0) {
    PlaceInMainClientArea(x, y);
    placed_ = true;
  }
  Bind(wxEVT_ACTIVATE, &OwnedFrame::OnActivateEvent, this);
  // The menus' keys work here as in the main frame. (A blocked frame's
  // inactive handler swallows the keys before they come here.)
  if (wxFrame* main = MainFrameOrNull()) SetAcceleratorTable(*main->GetAcceleratorTable());
  Bind(wxEVT_CHAR_HOOK, &OwnedFrame::OnCharHook, this);
  Bind(wxEVT_MENU, &OwnedFrame::OnMenuEvent, this);
}

OwnedFrame::~OwnedFrame() {
  StopKeepingPlace();
  if (ActiveChildFrame() == this) SetActiveChildFrame(nullptr);
}

void OwnedFrame::PlaceInMainClientArea(int x, int y) {
  wxFrame* main = MainFrameOrNull();
  wxPoint origin(0, 0);
  if (main && main->IsShown())
    origin = main->ClientToScreen(wxPoint(0, 0));
  else if (main)
    origin = main->GetPosition() + main->GetClientAreaOrigin();
  // The window manager puts the outer frame, title bar included, where a
  // window asks to be.
  const wxPoint at(origin.x + x, origin.y + y);
  if (keepsPlace_) {
    if (!requested_.empty() && requested_.back() == at) return;
    requested_.push_back(at);
  }
  Move(at);
}

void OwnedFrame::KeepInMainClientArea(int x, int y) {
  ShellFrame* main = MainFrameOrNull();
  if (!main) return;
  if (!keepsPlace_) {
    keepsPlace_ = true;
    main->Bind(wxEVT_MOVE, &OwnedFrame::OnMainGeometry, this);
    main->Bind(wxEVT_SIZE, &OwnedFrame::OnMainGeometry, this);
    Bind(wxEVT_MOVE, &OwnedFrame::OnMoveEvent, this);
  }
  keptPlace_ = wxPoint(x, y);
  PlaceInMainClientArea(x, y);
}

void OwnedFrame::StopKeepingPlace() {
  if (!keepsPlace_) return;
  keepsPlace_ = false;
  requested_.clear();
  Unbind(wxEVT_MOVE, &OwnedFrame::OnMoveEvent, this);
  if (ShellFrame* main = MainFrameOrNull()) {
    main->Unbind(wxEVT_MOVE, &OwnedFrame::OnMainGeometry, this);
    main->Unbind(wxEVT_SIZE, &OwnedFrame::OnMainGeometry, this);
  }
}

void OwnedFrame::OnMainGeometry(wxEvent& event) {
  event.Skip();
  if (keepsPlace_ && !IsBeingDeleted()) PlaceInMainClientArea(keptPlace_.x, keptPlace_.y);
}

void OwnedFrame::OnMoveEvent(wxMoveEvent& event) {
  event.Skip();
  const wxRect outer = OuterFrameRect(this);
  if (outer.IsEmpty()) return;
  // A place asked for (perhaps an earlier one, still on its way): the
  // window manager confirms it. Any other place is the user's.
  const auto it = std::find(requested_.begin(), requested_.end(), outer.GetTopLeft());
  if (it != requested_.end())
    requested_.erase(requested_.begin(), it);
  else
    StopKeepingPlace();
}

bool OwnedFrame::Show(bool show) {
  // Placed once, with the size its document gave it; a frame shown again
  // stays where the user left it.
  if (show && !placed_) {
    placed_ = true;
    PlaceInCascade();
  }
  return wxFrame::Show(show);
}

void OwnedFrame::PlaceInCascade() {
  static FrameCascade cascade;
  wxFrame* main = MainFrameOrNull();
  if (!main) return;
  // The cascade starts at the corner again once no other document frame
  // is open, as a multiple-document parent's does.
  const bool othersOpen = std::any_of(
      wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [this](const wxWindow* window) {
        const auto* frame = dynamic_cast<const OwnedFrame*>(window);
        return frame && frame != this && frame->IsDocumentFrame() && frame->IsShown() &&
               !frame->IsBeingDeleted();
      });
  if (!othersOpen) cascade.Restart();
  const wxSize area = main->GetClientSize();
  const wxSize size = GetSize();
  // One step per title bar where the window manager shows one.
  const int titleBar = size.GetHeight() - GetClientSize().GetHeight();
  const FramePlace place = cascade.Next(size.GetWidth(), size.GetHeight(), area.GetWidth(),
                                        area.GetHeight(), std::max(kCascadeStep, titleBar));
  PlaceInMainClientArea(place.x, place.y);
}

void OwnedFrame::ActivateAsChild() {
  OwnedFrame* previous = ActiveChildFrame();
  if (previous == this) return;
  if (previous) previous->OnChildActivate(false);
  OnChildActivate(true);
}

void OwnedFrame::OnActivateEvent(wxActivateEvent& event) {
  // Losing the focus to the main frame, a dialog or another program keeps
  // this frame the active child; only another owned frame takes over.
  if (event.GetActive() && !IsBeingDeleted()) {
    ActivateAsChild();
    // Once GTK has finished activating the window: a frame activated by its
    // title bar reads the menus' keys at once.
    CallAfter(&OwnedFrame::TakeKeyboardIfNoneHoldsIt);
  }
  event.Skip();
}

wxWindow* OwnedFrame::KeyboardTarget() {
  // Depth first, in the order the items were made.
  std::vector<wxWindow*> pending(GetChildren().rbegin(), GetChildren().rend());
  while (!pending.empty()) {
    wxWindow* item = pending.back();
    pending.pop_back();
    if (item->IsTopLevel() || !item->IsShown()) continue;
    if (item->IsEnabled() && item->AcceptsFocus()) return item;
    pending.insert(pending.end(), item->GetChildren().rbegin(), item->GetChildren().rend());
  }
  return nullptr;
}

void OwnedFrame::TakeKeyboardIfNoneHoldsIt() {
  if (IsBeingDeleted() || !IsActive() || !IsEnabled()) return;
  if (gtk_window_get_focus(GTK_WINDOW(GetHandle()))) return;
  if (wxWindow* target = KeyboardTarget()) target->SetFocus();
}

void OwnedFrame::OnCharHook(wxKeyEvent& event) {
  if (!OpenMainMenuByMnemonic(event)) event.Skip();
}

void OwnedFrame::OnMenuEvent(wxCommandEvent& event) {
  // An accelerator of the main frame pressed here: its command takes the
  // main frame's road, where a blocked main frame swallows it.
  ShellFrame* main = MainFrameOrNull();
  if (!main) return;
  wxCommandEvent command(wxEVT_MENU, event.GetId());
  command.SetEventObject(this);
  main->GetEventHandler()->ProcessEvent(command);
}
