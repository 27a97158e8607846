// The file-pool window: a list of data files of mixed kinds (images, 2D
// data, projection and Abel data, tomographic inputs) in a list box with a
// summary line. Its commands manage the list (add, remove, delete from disk,
// open, sort, extract, renumber, convert, update, output folder) and run the
// batch operations, which apply one data command to every file and open
// the files written as a new pool. The list is saved as a ".fpl" file with
// absolute or relative names.
//
// The display-free parts live in src/filepool: the list file and the probe
// (PoolList.h), the run loop and its operation tables (BatchRun.h), the list
// commands (PoolCommands.h) and the menus (PoolMenus.h).
#pragma once

#include <string>
#include <vector>

#include "filepool/BatchRun.h"
#include "windows/ChildFrame.h"
#include "windows/EntryListPanel.h"
#include "documents/ChildWindow.h"

class FilePoolFrame;
class FilePoolPanel;

class FilePoolWindow : public ChildWindow, public BatchHost {
 public:
  // A new empty pool, named "Noname<N>.fpl" in the working folder.
  FilePoolWindow();
  // Takes the list over (the caller's is left empty), named name. Not shown:
  // the caller shows it.
  FilePoolWindow(PoolEntries& list, const char* name);
  ~FilePoolWindow() override;

  // Title prefix "File Pool:  " and extension ".fpl".
  void SetFileName(const char* name, bool replaceExtension) override;
  const char* GetFileWildcard() const override;
  // Asks whether to save absolute or relative names (remembered for the run).
  bool PrepareSave(const char* name) override;
  // Writes the list with the names rebased when the folder changes; 2
  // when written, 0 after a failure. The pool keeps its names and its
  // file name until the save has succeeded (SaveSucceeded).
  int WriteFile(FILE* file, const char* name) override;
  // Takes the rebased names and the file name; the pool is saved.
  void SaveSucceeded(const char* name) override;

  // --- The list ------------------------------------------------------------------------
  PoolEntries& Pool() { return pool_; }
  // The marked list entries, ascending.
  std::vector<int> Selection() const;
  void RefreshList();
  void UpdateStatusLine();
  // Drops the entries whose files are gone or no longer taken and refreshes
  // the others' codes and sizes.
  void Update();
  // Adds files: 0 from the file selector, 1 named in "Select Files" after
  // their number was asked, 2 every file of a folder.
  void AddFiles(int mode);
  // Adds the named files (those a pool takes) before the first marked entry.
  void AddFileNames(const std::vector<std::string>& names);
  void RemoveMarked();
  void Clear();
  // The entry's file in a new window of its kind, not shown; null when it
  // cannot be opened.
  ChildWindow* OpenEntry(int index);
  const char* OutputFolderText() const { return outputFolder_.c_str(); }
  void SetOutputFolder(const std::string& folder);

  FilePoolFrame* PoolFrame() const { return frame_; }
  FilePoolPanel* Panel() const { return panel_; }
  void ForgetPanel() { panel_ = nullptr; }

  // --- BatchHost ---------------------------------------------------------------------
  const PoolEntries& Entries() const override { return pool_; }
  const char* PoolFileName() const override { return FileName(); }
  const char* OutputFolder() const override { return outputFolder_.c_str(); }
  wxWindow* DialogParent() override;
  void SelectOnly(int index) override;
  bool IsFrameEnabled() const override;
  void EnableFrame(bool enable) override { Enable(enable); }
  void BeginBusyCursor() override;
  void ShowResultPool(PoolEntries& results, const char* fileName) override;
  void Show1DWindow(DoubleArray& data, const char* name, bool graph) override;
  void ShowMultiLineGraph(std::vector<std::pair<std::string, DoubleArray>>& curves) override;
  void CheckMenuItem(int id, bool check) override;
  bool AbelStrictSymmetry() const override;
  int FirstMarkedEntry() const override;
  bool AskIntensityOnEntry(int index, IntensityPreviewKind kind,
                           IntensityChoice* choice) override;
  void ShowResultWindow(BatchData&& data, ByteField&& display, const char* name,
                        const Palette& palette) override;
  void ShowSlideShow(const std::vector<std::string>& names) override;
  std::unique_ptr<LinePicture> OpenLinePicture(int index) override;
  bool EditProjectionAngles(tEntry<tomoProjection>& list, int count) override;
  // Ends the busy cursors the last command began.
  void EndBusyCursors();

 private:
  void Build();

  PoolEntries pool_;
  // The entries' names as the last list written stores them.
  std::vector<std::string> rebasedNames_;
  std::string lastAddFolder_;
  std::string outputFolder_;
  int busyCursors_ = 0;
  FilePoolFrame* frame_ = nullptr;
  FilePoolPanel* panel_ = nullptr;
};

class FilePoolFrame : public ChildFrame {
 public:
  explicit FilePoolFrame(FilePoolWindow* window);
  // Every command of the pool window: its list commands, the batch
  // operations by family, the rest to the document frame. InFilePoolRun is
  // set while it runs.
  void OnMenuCommand(int id) override;
  // The pool's own commands and the batch operations that have a row; an
  // ignored id is run by nobody.
  bool HandlesCommand(int id) const override;
  // The menus by the kinds in the pool (after an update when the
  // preference asks for it); an empty pool counts as saved.
  void OnActivate(bool active) override;
  FilePoolWindow* Window() const { return static_cast<FilePoolWindow*>(Owner()); }

  // --- Pool commands of more than one step, named in the pool's table of rows ------------
  void DeleteFiles();
  void OpenMarked();
  // The marked entries (all when none is marked) of the kinds in the mask
  // (0 for all) as a new pool named after the stem.
  void Extract(const char* stem, FileTypeCode mask);
  void ExtractEveryIth();
  void ChangeCounters();
  void AskOutputFolder();
};

// The list with the pool's summary line; the Delete key removes the marked
// entries, a double click opens them.
class FilePoolPanel : public EntryListPanel {
 public:
  FilePoolPanel(FilePoolFrame* frame, FilePoolWindow* window);
  ~FilePoolPanel() override;
  void ForgetWindow() { window_ = nullptr; }

 private:
  void OnEntries(bool doubleClick) override;
  void OnKey(wxKeyEvent& event);

  FilePoolWindow* window_;
};

// Reads a ".fpl" list (the user is asked when the name is empty) into a pool
// window named by it, not shown; null when nothing was read (the user has
// been told why).
ChildWindow* OpenFilePool(const char* fileName);

// Whether the preference "File Pool:  Automatically Update" is checked.
bool IsPoolAutoUpdate();

// The pool frame when it is the active document, else null.
FilePoolFrame* ActivePoolFrame();
