// The multi-line graph window: up to twelve curves of 1D data overlaid in
// one graph under one common value range, each in its own colour with a
// legend line below the graph, a vertical marker to drag along the data
// index, and the status line reading the index, the row and the value under
// the mouse. Curves come from 1D data files, from the clipboard, from a
// click into a line-graph or projection window, and from the commands that
// compare several curves (AddLine). A legend line's popup menu removes its
// curve, extracts it into a window of its own or changes its colour. The
// graph is saved as one ASCII table with one column per curve.
#pragma once

#include <wx/menu.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "windows/ChildFrame.h"
#include "windows/GraphWindow.h"
#include "windows/TickCanvas.h"
#include "documents/ChildWindow.h"
#include "documents/GraphMarkers.h"
#include "documents/MultiLineModel.h"

class ColourMessage;
class MultiLineCanvas;
class MultiLineFrame;
class MultiLinePopup;
class wxColourData;

// The legend's popup menu items.
enum MultiLinePopupItem : int { kPopupDelete = 1, kPopupExtract = 2, kPopupColour = 3 };

class MultiLineWindow : public ChildWindow, public CurveCollector {
 public:
  // An empty graph named "Noname<N>.asc" in the working folder, counted as
  // saved (closing it asks nothing). Not shown: the caller shows it, and
  // may fill it with AddLine while it is hidden.
  MultiLineWindow();
  // Ends a click-to-add mode of this graph.
  ~MultiLineWindow() override;

  // Title prefix "Multiline Graph:  ", default extension ".asc".
  void SetFileName(const char* name, bool replaceExtension) override;
  const char* GetFileWildcard() const override { return "Raw Ascii Data (*.asc)|*.asc"; }
  // Asks the number format of the table and, for more than one curve, the
  // fill value of shorter curves; nothing for a graph without curves.
  bool PrepareSave(const char* name) override;
  // The table with one column per curve (the graph takes the name once the
  // save has succeeded). 1 after success (the table is no file to reopen),
  // 0 after a failed write.
  int WriteFile(FILE* file, const char* name) override;

  // Adds a curve: the data are taken over (the caller's array is left
  // empty) under the name. False, with the data untouched and nothing
  // said, for data that are not OK and when twelve curves are shown.
  bool AddLine(DoubleArray& data, const char* name);
  // Removes curve index; false for an index without a curve.
  bool RemoveLine(int index);
  // Removes every curve; the colours and the scroll range stay.
  void ClearAll();
  // "Add 1D Data Files" (chosen in the file selector) and "Add n 1D Data
  // Files" (the number asked first, then the names one by one). Files that
  // are no 1D data, do not load or find the graph full are passed over.
  void AddFiles(bool askCount);
  // A curve from the clipboard's text, named as the 1D data copied last.
  void Paste();
  // The popup's commands on curve index: remove it, open a copy of it in a
  // window of its own (a projection window for the profile kinds, else a
  // line graph), or choose its colour.
  void RunPopupCommand(int index, int item);
  // Opens the popup menu of a legend line at a point of the legend area;
  // the chosen command runs after the current event.
  void OpenPopup(ColourMessage* legend, const wxPoint& at);

  // A click into a line-graph or projection window while this graph waits:
  // a copy of that window's data becomes a curve, and the waiting ends.
  void AddCurve(const DoubleArray& data, const char* name) override;
  void FinishAdding() override;

  const MultiLineModel& Graph() const { return graph_; }
  MultiLineFrame* GraphFrame() const { return frame_; }
  MultiLineCanvas* Canvas() const { return canvas_; }
  wxWindow* LegendArea() const { return legendArea_; }
  const std::vector<ColourMessage*>& Legends() const { return legends_; }
  // The curve whose legend line this is, -1 for none.
  int IndexOfLegend(const ColourMessage* legend) const;

  // The status fields 1 and 2 while the graph is the active window.
  void UpdateStatus();
  // The legend under the graph and the frame's size for the graph.
  void Arrange();

 private:
  // After a curve came or went: the plot follows the graph's width, the
  // marker starts at 0, and the frame is sized again.
  void Rebuild();
  void AddLegend(int index);
  void Extract(int index);
  void ChooseColour(int index);

  MultiLineModel graph_;
  NewString addFolder_;
  MultiLineFrame* frame_ = nullptr;
  MultiLineCanvas* canvas_ = nullptr;
  wxWindow* legendArea_ = nullptr;
  std::vector<ColourMessage*> legends_;
  MultiLinePopup* popup_ = nullptr;
  bool scrollRangeSet_ = false;
  // What PrepareSave asked for the table.
  std::string tableFormat_;
  double fillValue_ = 0.0;
};

class MultiLineFrame : public ChildFrame {
 public:
  explicit MultiLineFrame(MultiLineWindow* window);
  // Runs the graph's commands by their rows; the rest go to the document.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  // Enables the commands of the graph; the adding commands only while it
  // has room for another curve (a full graph stops waiting for a click).
  void OnActivate(bool active) override;
  MultiLineWindow* Window() const { return static_cast<MultiLineWindow*>(Owner()); }

  // What the command rows call.
  void ToggleClickToAdd();
};

class MultiLineCanvas : public TickCanvas {
 public:
  MultiLineCanvas(wxWindow* frame, MultiLineWindow* window);
  ~MultiLineCanvas() override;

  void DrawGraph(wxDC& dc, const wxRect& area) override;
  const LineMarker& Marker() const { return marker_; }
  // The plot follows the graph's width; the marker starts at index 0.
  void Reset();
  // After Clear All: a marker outside the graph goes to its middle.
  void ResetMarker();
  void ForgetWindow() { window_ = nullptr; }

 protected:
  void HandleMouse(wxMouseEvent& event) override;
  void CaptureLost() override { marker_.EndDrag(); }

 private:
  MultiLineWindow* window_;
  LineMarker marker_;
};

// One legend line: the curve's name in the curve's colour. A left double
// click extracts the curve, a right click opens the popup menu.
class ColourMessage : public wxWindow {
 public:
  ColourMessage(wxWindow* parent, MultiLineWindow* window, const std::string& text,
                const wxColour& colour);
  const std::string& Text() const { return text_; }
  // A new text; the line takes its size.
  void SetText(const std::string& text);
  const wxColour& TextColour() const { return colour_; }
  void SetTextColour(const wxColour& colour);
  void ForgetWindow() { window_ = nullptr; }

 private:
  void FitToText();
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);

  MultiLineWindow* window_;
  std::string text_;
  wxColour colour_;
};

// The legend's popup menu: "&Delete", "&Extract", "&Colour", and the legend
// line it was opened on.
class MultiLinePopup : public wxMenu {
 public:
  MultiLinePopup();
  wxWeakRef<ColourMessage> target;
};

// The colour of a curve as the window system takes it.
wxColour ToWxColour(const CurveColour& colour);

// How the popup menu and the colour dialog reach the user. The program
// shows the library's popup menu (answering the id chosen, wxID_NONE for
// none) and colour dialog (true on OK, with the data chosen); the GUI tests
// answer instead. An empty runner restores the library's.
using PopupMenuRunner = std::function<int(wxWindow* owner, wxMenu& menu, const wxPoint& at)>;
void SetPopupMenuRunner(PopupMenuRunner runner);
using ColourDialogRunner = std::function<bool(wxWindow* parent, wxColourData& data)>;
void SetColourDialogRunner(ColourDialogRunner runner);
