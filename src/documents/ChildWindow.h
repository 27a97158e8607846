// The document side of every document window: its file name, title prefix
// and default extension, saving, the flags that say whether it is named and
// saved, and the windows that depend on it. The frame that shows it
// (DocumentFrame) owns it and deletes it; the data windows derive from it
// and add their data.
//
// Nothing here needs the window system: the frame is reached through the
// DocumentFrame interface, the user through the shell's services.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/OwnedTypes.h"

class DocumentFrame;
class wxWindow;

class ChildWindow {
 public:
  // With a parent, the new window is one of the parent's dependants: it is
  // closed before the parent.
  explicit ChildWindow(ChildWindow* parent = nullptr);
  // Clears the status line when shown in a frame; leaves the parent's
  // dependants and orphans its own.
  virtual ~ChildWindow();
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;

  // --- Saving ---------------------------------------------------------------------
  // Decides, before any file is touched, how the document is written under
  // `name`, asking the user what the format needs; false refuses the save
  // (the refusal has been shown). The base needs nothing.
  virtual bool PrepareSave(const char* name);
  // Writes the document to the open file that will become `name`: 0 error,
  // 1 written, 2 written and to be listed among the recent files. The save
  // may still fail after the writer (a full disk seen at the flush, the
  // final rename), so a writer changes nothing of the window that a failed
  // save would leave wrong: not its name, not its saved flag, not the names
  // it stores. The base writes nothing and answers 1.
  virtual int WriteFile(FILE* file, const char* name);
  // The file `name` that WriteFile wrote is in place: the window takes the
  // name, and whatever its writer prepared for the new file (names
  // rebased to its folder). Never called after a failed save.
  virtual void SaveSucceeded(const char* name);
  // Saves under the current name (a document that is not named asks for
  // one): 1 done, 0 failed or cancelled. Every failure has been shown.
  virtual int Save();
  // Asks for a name and saves under it.
  virtual int SaveAs();
  // The filter of the save-file selector.
  virtual const char* GetFileWildcard() const { return "*.*"; }
  // The extensions (".ext", lower case) that WriteFile chooses its format
  // by, for a window whose writer goes by the name: a name typed with one
  // that the filter does not offer is saved as typed, and a save under a
  // name with none of them is refused before any file is touched. None (the
  // base) when the writer takes any name.
  virtual std::vector<std::string> WriterExtensions() const { return {}; }
  // False for windows that have nothing to save: Save does nothing and
  // closing asks no question.
  virtual bool CanSave() const { return true; }

  // --- The frame ------------------------------------------------------------------
  // The protocol line of the first showing: "Created" and the title.
  virtual void LogCreated();
  // Shows or hides the frame; a shown frame becomes the active document.
  // False without a frame.
  virtual bool Show(bool show);
  // The guarded close of the frame (a question, dependants first).
  virtual void Close();
  virtual void SetSize(int width, int height);
  // Enables or disables the frame (around long calculations).
  virtual void Enable(bool enable);
  virtual bool IsOk() const { return ok_; }
  // Writes a field of the main frame's status line (0 prompts, 1 to 3 the
  // canvas's status); a null text clears all four. Nothing without a frame.
  void SetStatusText(const char* text, int field);

  // --- Naming ---------------------------------------------------------------------
  // A null or empty name leaves the document unnamed with an empty title. A
  // folder gives the next free "Noname<N><extension>" in it (N counts for
  // the whole program run). Otherwise the name, with its extension replaced
  // by the default extension when asked. Relative names are taken in the
  // working folder; the title becomes the prefix followed by the name
  // relative to the working folder. A null name or a Noname clears the
  // saved flag.
  virtual void SetFileName(const char* name, bool replaceExtension);

  // The absolute file name, "" while there is none.
  const char* FileName() const { return fileName_.CStr(); }
  // The title the frame shows (the frame's title in messages and protocol
  // lines).
  const std::string& DisplayTitle() const { return displayTitle_; }
  const char* DefaultExtension() const { return defaultExtension_; }
  const char* TitlePrefix() const { return titlePrefix_; }

  // Named: the document has a file it was read from or saved to, so Save
  // writes without asking. Saved: it has no unsaved changes, so closing
  // asks nothing.
  bool IsNamed() const { return named_; }
  bool IsSaved() const { return saved_; }
  void SetNamed(bool named) { named_ = named; }
  void SetSaved(bool saved) { saved_ = saved; }

  ChildWindow* Parent() const { return parent_; }
  const std::vector<ChildWindow*>& Dependants() const { return dependants_; }
  DocumentFrame* Frame() const { return frame_; }

 protected:
  // Set by the derived windows (static texts).
  void SetDefaultExtension(const char* extension) { defaultExtension_ = extension; }
  void SetTitlePrefix(const char* prefix) { titlePrefix_ = prefix; }
  // A derived window whose construction failed.
  void MarkNotOk() { ok_ = false; }
  // The parent window is being deleted (it is no longer this window's
  // parent); its frame still exists.
  virtual void ParentGone() {}
  // The parent of message boxes: the frame's window, or none.
  wxWindow* DialogParent() const;

 private:
  friend class DocumentFrame;

  int SaveDocument(bool saveAs);
  // False, with the refusal shown, when WriterExtensions does not take the
  // name.
  bool WritesName(const char* name);
  // Writes the file through the atomic save; the writer's answer, 0 after
  // a failure that has been shown. Only a save that succeeded renames the
  // window (SaveSucceeded).
  int WriteDocumentFile(const char* name);
  // A save under name that cannot be made: the protocol line and the error
  // box, both with the reason (a sentence without its final stop).
  void ReportUnsaved(const char* name, const std::string& reason);
  void ApplyFileName(const char* name);
  void SetDisplayTitle(std::string title);
  void RemoveDependant(ChildWindow* window);

  NewString fileName_;
  std::string displayTitle_;
  bool shownOnce_ = false;
  bool ok_ = true;
  const char* defaultExtension_ = "";
  const char* titlePrefix_ = "";
  std::vector<ChildWindow*> dependants_;
  ChildWindow* parent_ = nullptr;
  DocumentFrame* frame_ = nullptr;
  bool named_ = false;
  bool saved_ = false;
};

// Keeps a window's frame disabled (it refuses to close) while a long
// calculation on the window's data lets the program handle events.
class CalculationGuard {
 public:
  explicit CalculationGuard(ChildWindow& window) : window_(window) { window_.Enable(false); }
  ~CalculationGuard() { window_.Enable(true); }
  CalculationGuard(const CalculationGuard&) = delete;
  CalculationGuard& operator=(const CalculationGuard&) = delete;

 private:
  ChildWindow& window_;
};
