// The frames that the main frame owns: the protocol window and the document
// frames.
//
// They are top-level frames that float on the main frame (one menu bar, one
// button bar and one status line, all on the main frame) and are placed
// relative to the main frame's client area. They behave as children of a
// multiple-document parent: the last one activated stays the active child
// frame while the user works in the main frame's menus and bars, and stops
// being active only when another owned frame is activated or it is
// destroyed. The keys of the main frame's menus work in them as in the main
// frame: Alt and a top menu's mnemonic opens that menu of the one menu bar,
// and the main frame's accelerators send their commands to its handler.
#pragma once

#include <wx/frame.h>

#include <vector>

class OwnedFrame : public wxFrame {
 public:
  // A frame of the main frame, client size (width, height), placed at
  // (x, y) of the main frame's client area; -1 takes the default place:
  // when it is first shown, the next place of the cascade of document
  // frames in that area (below the button bar, never over the menus).
  OwnedFrame(const wxString& title, int x, int y, int width, int height);
  ~OwnedFrame() override;

  // The commands that the main frame passes on while this frame is active.
  virtual void OnMenuCommand(int id) = 0;
  // The guarded close of the exit road: true when the frame accepted (it is
  // then hidden and deleted at the next idle pass), false when it refused.
  virtual bool CloseFrame() = 0;
  // The protocol window answers false.
  virtual bool IsDocumentFrame() const { return true; }

  // Makes this frame the active child frame (the previous one is deactivated
  // first); called on activation by the window system.
  void ActivateAsChild();

  // Places the frame's outer frame (its title bar's corner) at (x, y) of the
  // main frame's client area.
  void PlaceInMainClientArea(int x, int y);
  // The same, and keeps it there while the main frame moves or changes its
  // size (the window manager frames and maximizes the main frame on its own
  // time after the start), until the frame is moved otherwise: by the user,
  // or by the window manager on its own.
  void KeepInMainClientArea(int x, int y);

  // A frame without a place of its own takes its place in the cascade.
  bool Show(bool show = true) override;

  // The window of the frame that takes its keyboard when the frame becomes
  // active and none of its windows holds it (the window manager activates
  // the frame, yet GTK has no focus widget left in it, e.g. after a command
  // opened a result over it): the first that takes the keyboard, unless a
  // frame names its picture.
  virtual wxWindow* KeyboardTarget();

 protected:
  // Activation and deactivation as the active child frame: the frame sets or
  // clears the active child frame and switches the menus that go with it.
  virtual void OnChildActivate(bool active) = 0;
  static void SetActiveChildFrame(OwnedFrame* frame);

 private:
  void OnActivateEvent(wxActivateEvent& event);
  void TakeKeyboardIfNoneHoldsIt();
  void OnCharHook(wxKeyEvent& event);
  void OnMenuEvent(wxCommandEvent& event);
  void PlaceInCascade();
  void OnMainGeometry(wxEvent& event);
  void OnMoveEvent(wxMoveEvent& event);
  void StopKeepingPlace();

  bool placed_ = false;
  // Kept at this place of the main frame's client area, and the places of
  // the outer frame asked for since the window manager last confirmed one.
  bool keepsPlace_ = false;
  wxPoint keptPlace_;
  std::vector<wxPoint> requested_;
};

// The active child frame, or null. Set and cleared through the frames'
// activation; read by the main frame's command routing.
OwnedFrame* ActiveChildFrame();
// Forgets the active child frame, as the end of the program does.
void ForgetActiveChildFrame();
