// The tomographic input window: the projections of one tomographic input
// (each an angle, a name and its 1D data) in a list with a summary line, and
// the input's title in a comment field. Projections are added from 1D files,
// from a dialog of n files or by clicking a projection window; they are
// removed, cleared, sorted by name, given new angles, edited, opened as
// projection windows, interpolated onto new angles, and reconstructed into a
// 2D field by convolution back-projection or ART. The input is saved as a
// ".tom" file whose projection names are relative to it.
#pragma once

#include <string>
#include <vector>

#include "data/TomoData.h"
#include "windows/ChildFrame.h"
#include "windows/EntryListPanel.h"
#include "windows/GraphWindow.h"
#include "documents/ChildWindow.h"

class TomoInputFrame;
class TomoInputPanel;
class wxTextCtrl;

class TomoInputWindow : public ChildWindow, public CurveCollector {
 public:
  // An empty input named "Noname<N>.tom" in the working folder.
  TomoInputWindow();
  // Takes the data set over (the source is left empty), named fileName (no
  // name: unnamed). Not shown: the caller shows it.
  TomoInputWindow(TomoData& data, const char* fileName);
  // Ends a click-to-add mode of this window.
  ~TomoInputWindow() override;

  // Title prefix "Tomographic Input:  " and extension ".tom".
  void SetFileName(const char* name, bool replaceExtension) override;
  // "Tomographic Input (*.tom)|*.tom" while the input can be written.
  const char* GetFileWildcard() const override;
  // Writes the input as the file name will be: the comment becomes the
  // title, and the file stores the projection names rebased to the new
  // folder when the folder changes. 2 when written, 0 after a failure. The
  // window keeps its names and file name until the save has succeeded.
  int WriteFile(FILE* file, const char* name) override;
  // Takes the rebased names and the file name.
  void SaveSucceeded(const char* name) override;

  // The list shows the projections' names; the summary follows.
  void RefreshList();
  void UpdateStatusLine();
  void RemoveMarked();
  // Adds files chosen in the file selector (nFiles false) or named one by
  // one in "Select Files" after the number n has been asked.
  void AddFiles(bool nFiles);
  // Adds one projection with the data (taken over) and the name; false,
  // with nothing changed, for data that are not OK.
  bool AddProjection(DoubleArray& data, const char* name);

  // Click-to-add from a projection window; refused while the input is
  // being edited or reconstructed (its frame is disabled then).
  void AddCurve(const DoubleArray& data, const char* name) override;
  void FinishAdding() override;

  TomoData& Data() { return data_; }
  const TomoData& Data() const { return data_; }
  TomoInputFrame* InputFrame() const { return frame_; }
  TomoInputPanel* Panel() const { return panel_; }
  // The folder of the window's file: the names are relative to it.
  std::string Folder() const;
  // The file a projection's stored name stands for.
  std::string ProjectionFile(int index) const;
  // The list entries selected, ascending; the last of them, or -1.
  std::vector<int> Selection() const;

  void ForgetPanel() { panel_ = nullptr; }

 private:
  void Build();

  TomoData data_;
  // The projections' names as the last file written stores them (none
  // when they did not change).
  std::vector<std::string> rebasedNames_;
  NewString lastAddFolder_;
  TomoInputFrame* frame_ = nullptr;
  TomoInputPanel* panel_ = nullptr;
};

class TomoInputFrame : public ChildFrame {
 public:
  explicit TomoInputFrame(TomoInputWindow* window);
  // Runs the input's commands by their rows; the rest go to the document.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  TomoInputWindow* Window() const { return static_cast<TomoInputWindow*>(Owner()); }

  // What the command rows call.
  void ToggleClickToAdd();
  void ClearAll();
  void SortByName();
  void EditAngles();
  void EditMarked();
  void OpenMarked();
  void Interpolate();
  void Convolution();
  void Art();

 private:
  // Shows a reconstruction in a 2D-data window in the input's folder.
  void ShowReconstruction(DoubleField&& field);
};

class TomoInputPanel : public EntryListPanel {
 public:
  TomoInputPanel(TomoInputFrame* frame, TomoInputWindow* window);
  ~TomoInputPanel() override;

  wxTextCtrl* Comment() const { return commentText_; }
  void ForgetWindow() { window_ = nullptr; }

 private:
  void OnEntries(bool doubleClick) override;

  TomoInputWindow* window_;
  wxTextCtrl* commentText_ = nullptr;
};

// Reads a ".tom" file into a window named by it, not shown; null when the
// file could not be read (the checked open has told the user, or the file
// held no tomographic input: "Invalid Tomographic Input File Encountered").
ChildWindow* OpenTomoInputDocument(const char* fileName);
