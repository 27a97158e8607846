// The base of the line-graph and projection windows: DataWindow owns the 1D
// data shown and their display levels; DataFrame, its frame, runs the 1D
// data commands both kinds offer (clipboard, constants, invalid values,
// shifts, mirror, rescale, sum, a table or a line graph of the data) and
// puts each result into a new window or back into the window, as the
// preference "1D-Data:  Create New Window" says.
#pragma once

#include <functional>
#include <string>

#include "data/DoubleArray.h"
#include "data/SmallArrays.h"
#include "windows/ChildFrame.h"
#include "documents/ChildWindow.h"
#include "documents/Data1DModel.h"

class TickCanvas;

class DataWindow : public ChildWindow {
 public:
  DoubleArray& Data() { return data_; }
  const DoubleArray& Data() const { return data_; }
  const IntArray& Levels() const { return levels_; }
  // The samples shown: the data's length after every rebuild.
  int DisplayLength() const { return displayLength_; }

  // The levels 0..255 of the data between their minimum and maximum, and
  // the display length with them.
  void ComputeLevels();

  // The canvas that draws the data (null while there is none).
  virtual TickCanvas* GraphCanvas() const = 0;

  // The save filter of the data's kind.
  const char* GetFileWildcard() const override { return Data1DSaveFilter(data_); }

 protected:
  DataWindow() : ChildWindow(nullptr) {}

  // Names the window with the title prefix and default extension of its
  // kind.
  void SetKindName(const char* name, bool replaceExtension, std::string prefix,
                   const char* extension);
  // Writes the data as the window kind writes a file of the name's
  // extension: 0 for an extension it does not write or a failing writer;
  // the number format is asked for the ASCII files and kept by the data.
  // The window takes the name after writing.
  int WriteData(FILE* file, const char* name, Data1DWindow window);

  DoubleArray data_;
  IntArray levels_;
  int displayLength_ = 0;

 private:
  std::string titlePrefix_;
};

class DataFrame : public ChildFrame {
 public:
  // The frame starts at a client size of width x height; the window sizes
  // it to its graph.
  explicit DataFrame(DataWindow* owner, int width = 40, int height = 30);

  // Runs one 1D data command with the preference read now and leaves its
  // result in the frame (it shows nothing); other ids go to ChildFrame.
  void OnMenuCommand(int id) override;
  // The shared commands and the document commands.
  bool HandlesCommand(int id) const override;
  // The frame lets the mouse go when it is deactivated.
  void OnActivate(bool active) override;

  DataWindow* DataOwner() const;
  const DoubleArray& Result() const { return result_; }
  bool ResultOk() const { return resultOk_; }

  // --- The shared commands, each named in the frame's table of rows ----------------------
  // They work on the window's data and leave their result in the frame;
  // whether it goes into a new window is read when the command starts.
  void CopyValues();
  void Paste();
  // Add Constant or Multiply by Constant, by the id.
  void AskConstant(int id);
  void SubstituteInvalid();
  // Shift the minimum, maximum or average to 0, by the id.
  void Shift(int id);
  void Mirror();
  void Resample();
  void EditValues();
  void OpenTable();
  void OpenLineGraph();
  void ShowSum();

 protected:
  // Starts a command: no result, success.
  void ResetResult();
  // The shared commands; false for an id that is not one of them. The
  // result goes into a new window when newWindow is set.
  bool RunDataCommand(int id, bool newWindow);
  // Whether the shared commands run that id.
  static bool RunsDataCommand(int id);
  // Puts the result where it belongs: a new window of the frame's kind
  // (OpenResultWindow), nowhere, or back into the window, which is then
  // rebuilt (kCmdRedraw) and counts as changed.
  void FinishResult(bool newWindow);
  virtual void OpenResultWindow(DoubleArray&& result) = 0;
  void TakeOutcome(Data1DOutcome&& outcome);

  DoubleArray result_;
  bool resultOk_ = true;
  // The preference "1D-Data:  Create New Window" as the running command
  // read it.
  bool newWindow_ = false;
};

// True while the preference "1D-Data:  Create New Window" (kCmdPref1DDataCreateNewWindow) is
// checked.
bool Is1DCreateNewWindow();

// A window that waits for the data of the next 1D window clicked: the
// multi-line graph takes curves from line-graph and projection windows, the
// tomographic input projections from projection windows.
class CurveCollector {
 public:
  virtual ~CurveCollector() = default;
  // A copy of the clicked window's data, with that window's file name.
  virtual void AddCurve(const DoubleArray& data, const char* name) = 0;
  // Ends the waiting (as the command that started it does) and shows the
  // collecting window.
  virtual void FinishAdding() = 0;
};
extern CurveCollector* PendingMultiLineTarget;
extern CurveCollector* PendingTomoInputTarget;

// The command that starts or ends the waiting of a collector: when it
// waits (pending is the collector), the waiting ends; otherwise it takes the
// place of any collector that waited. The check item follows. True when it
// waits now.
bool ToggleWaiting(CurveCollector*& pending, CurveCollector* collector, int checkItem);

// --- Helpers of the 1D windows ----------------------------------------------------------

// Puts a text on the clipboard; false when the clipboard could not be
// opened.
bool CopyTextToClipboard(const char* text);
// The clipboard's text, no text when it holds none.
NewString ClipboardText();
// A new window is shown when its construction succeeded, otherwise deleted.
void ShowOrDelete(ChildWindow* window);
