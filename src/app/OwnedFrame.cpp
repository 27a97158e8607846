/*
 * Frames that belong to the main frame float above it and have no taskbar entry, and the
 * application object records which of them is the active child. When the window system activates
 * such a frame, ActivateAsChild tells the previous child to step down and then tells this frame to
 * take over. Each frame's OnChildActivate decides how that record is updated. Destroying the
 * active child clears the record.
 */
#include "app/OwnedFrame.h"

#include "app/App.h"
#include "app/MainFrame.h"

OwnedFrame* ActiveChildFrame() { return wxTheApp ? wxGetApp().activeChildFrame : nullptr; }

void OwnedFrame::SetActiveChildFrame(OwnedFrame* frame) {
  if (wxTheApp) wxGetApp().activeChildFrame = frame;
}

OwnedFrame::OwnedFrame(const wxString& title, int x, int y, int width, int height)
    : wxFrame(MainFrameOrNull(), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR) {
  SetClientSize(width, height);
  // Negative coordinates leave placement to the window system. Otherwise x and y are offsets from
  // the main frame's client area, or screen coordinates when there is no main frame.
  if (x >= 0 && y >= 0) PlaceInMainClientArea(x, y);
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

void OwnedFrame::ActivateAsChild() {
  OwnedFrame* previous = ActiveChildFrame();
  // Activating the current child again sends no notifications.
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
