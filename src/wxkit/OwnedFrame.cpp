#include "wxkit/OwnedFrame.h"

#include <algorithm>

#include <wx/app.h>

#include "rules/FramePlacement.h"
#include "wxkit/Shell.h"

namespace {
// The active document frame or the protocol window, null when none; there
// is none without an application object.
OwnedFrame* activeChildFrame = nullptr;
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
}

OwnedFrame::~OwnedFrame() {
  if (ActiveChildFrame() == this) SetActiveChildFrame(nullptr);
}

void OwnedFrame::PlaceInMainClientArea(int x, int y) {
  wxFrame* main = MainFrameOrNull();
  wxPoint origin(0, 0);
  if (main && main->IsShown())
    origin = main->ClientToScreen(wxPoint(0, 0));
  else if (main)
    origin = main->GetPosition() + main->GetClientAreaOrigin();
  Move(origin.x + x, origin.y + y);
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
  if (event.GetActive() && !IsBeingDeleted()) ActivateAsChild();
  event.Skip();
}
