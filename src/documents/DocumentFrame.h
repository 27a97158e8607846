// The frame side of a document window that needs no window system: the
// guarded close road, the deferred close request, enabling, and the
// document commands every frame understands (Close, Save, Save As,
// re-title). The program's ChildFrame supplies the window operations; the
// tests supply recording ones.
#pragma once

class ChildWindow;
class wxWindow;

class DocumentFrame {
 public:
  // The frame shows and owns the document (which learns its frame here).
  explicit DocumentFrame(ChildWindow* owner);
  virtual ~DocumentFrame() = default;
  DocumentFrame(const DocumentFrame&) = delete;
  DocumentFrame& operator=(const DocumentFrame&) = delete;

  ChildWindow* Owner() const { return owner_; }
  bool IsClosing() const { return closing_; }
  bool IsEnabled() const { return enabled_; }

  // The close road. A frame disabled for a calculation refuses with an error
  // box. Unless the program exits, the document's dependants are closed
  // first (one that refuses stops the close; those closed stay closed).
  // An unsaved document that can be saved asks "Save the File Before
  // Closing?": Yes saves (a failed save stops the close), No goes on,
  // Cancel stops. Going on, the document leaves its parent's dependants and
  // the frame is destroyed after the current event. True when it goes on.
  bool Close();
  // A close request of the window system: while the frame is not closing,
  // the close road is scheduled to run after the current event and the
  // request is refused (false); once closing, the request is let through.
  bool RequestClose();
  // kCmdFileClose Close, kCmdFileSave Save (Save As while the document is not named),
  // kCmdFileSaveAs Save As, kCmdRetitle apply the file name again (re-titles the frame; nothing for
  // a document without a name); other ids are ignored.
  void HandleCommand(int id);
  // True for the ids HandleCommand runs.
  static bool RunsCommand(int id);
  // Enables or disables the frame window and activates or deactivates it
  // with the same flag.
  void SetEnabled(bool enable);
  // The document was deleted without its frame (its creator deletes a
  // window whose construction failed): the frame goes too, without it.
  void OwnerDeleted();

  // --- The window operations ------------------------------------------------------
  virtual wxWindow* DialogParent() = 0;
  virtual void SetFrameTitle(const char* title) = 0;
  virtual bool ShowFrame(bool show) = 0;
  // Becomes (or stops being) the active document frame.
  virtual void ActivateFrame(bool active) = 0;
  virtual void SetFrameSize(int width, int height) = 0;
  virtual void EnableFrameWindow(bool enable) = 0;
  // Writes a field of the main frame's status line; null clears all four.
  virtual void WriteStatusText(const char* text, int field) = 0;
  // Runs Close after the current event (a one-shot timer of 1 ms).
  virtual void ScheduleClose() = 0;
  // Hides the frame now and deletes it after the current event.
  virtual void DestroyFrame() = 0;

 protected:
  // Deletes the document; the frame's destruction calls it first thing.
  void DeleteOwner();

 private:
  ChildWindow* owner_;
  bool closing_ = false;
  bool enabled_ = true;
};
