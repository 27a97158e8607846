// The frame of every document window: a frame owned by the main frame that
// shows one document (ChildWindow), owns it and deletes it. It writes into
// the main frame's status line, switches the menus of the one menu bar when
// it becomes active, limits its client size to 85 % of the display, and
// closes through the deferred, guarded close road of DocumentFrame.
#pragma once

#include <wx/timer.h>

#include "wxkit/OwnedFrame.h"
#include "documents/DocumentFrame.h"

class ChildWindow;

class ChildFrame : public OwnedFrame, public DocumentFrame {
 public:
  // A frame for the document, client size width x height at the default
  // place; the document sets its size and title afterwards.
  explicit ChildFrame(ChildWindow* owner, int width = 40, int height = 30);
  // Deletes the document.
  ~ChildFrame() override;

  // The guarded close road (wxWindow::Close would only send a request).
  using DocumentFrame::Close;
  // Enabled for the document (the frame window is enabled with it).
  using DocumentFrame::IsEnabled;

  // The commands the main frame passes on: Close, Save, Save As, re-title.
  // Derived frames handle their own ids first and pass the rest on.
  void OnMenuCommand(int id) override;
  // Whether OnMenuCommand runs the id in this frame: in the rows of its own
  // commands or of the frames it derives from. Each frame kind that runs
  // commands of its own answers for them and passes the rest on, so that a
  // walk over the menu bar can show every enabled item reaching its code.
  virtual bool HandlesCommand(int id) const;
  // The exit's walk closes through the close road.
  bool CloseFrame() override { return Close(); }

  // Activation as the active document: the menus start from the neutral
  // state; active, the frame takes the commands and enables Close; inactive,
  // it clears the status line. Derived frames call this first, then enable
  // the groups of their kind.
  virtual void OnActivate(bool active);

  // The largest client size the program gives the frame (85 % of the
  // display; the library's own maximum, which would stop the user from
  // enlarging the frame, stays unset), and the client size with each side
  // above it replaced by 80 % of it.
  void GetMaximumClientSize(int* width, int* height) const;
  void SetMaximumClientSize(int width, int height);
  void SetLimitedClientSize(int width, int height);

  // The frame's texts go to the main frame's status line.
  void SetStatusText(const wxString& text, int number = 0) override;

  // --- DocumentFrame ---------------------------------------------------------------
  wxWindow* DialogParent() override { return this; }
  void SetFrameTitle(const char* title) override;
  bool ShowFrame(bool show) override;
  void ActivateFrame(bool active) override;
  void SetFrameSize(int width, int height) override;
  void EnableFrameWindow(bool enable) override;
  void WriteStatusText(const char* text, int field) override;
  void ScheduleClose() override;
  void DestroyFrame() override;

 protected:
  void OnChildActivate(bool active) override { OnActivate(active); }

 private:
  void OnCloseEvent(wxCloseEvent& event);
  void OnCloseTimer(wxTimerEvent& event);

  wxTimer closeTimer_;
  int maxClientWidth_ = 0;
  int maxClientHeight_ = 0;
};
