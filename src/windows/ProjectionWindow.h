// The projection window: one profile of a tomographic projection, Abel
// integral data or an Abel reconstruction, drawn over 256 rows with one
// pixel column per sample, and three markers on the sample axis, the left
// edge L, the centre C and the right edge R, moved with the mouse or typed
// into the fields "L", "C" and "R" below the graph. The markers select what
// the window's commands work on: L..C the left half, C..R the right half,
// L..R the marked range.
//
// The window completes Subtract Distribution (armed in another projection
// window, completed by a left click here) and gives its data to a window
// that waits for a click (multi-line graph, tomographic input).
//
// The commands of the Abel-Inversion menu are registered by the Abel
// methods (RegisterProjectionCommands, their table of rows); the frame
// passes them on with its markers.
#pragma once

#include <wx/panel.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "commands/CommandTable.h"
#include "windows/GraphWindow.h"
#include "windows/TickCanvas.h"
#include "documents/GraphMarkers.h"

class ProjectionCanvas;
class ProjectionFrame;
class ProjectionPanel;
class wxTextCtrl;

class ProjectionWindow : public DataWindow {
 public:
  // Takes the data over (the caller's array is left empty; the window's
  // kind is the data's kind) and names the window, the extension replaced
  // by the kind's (a folder gives a "Noname" there, null no name). A null
  // curve colour draws the curve in black. Data without a value make no
  // window (not OK). Not shown: the caller shows it when it is OK.
  ProjectionWindow(DoubleArray& data, const char* name, const wxColour* curveColour);
  ~ProjectionWindow() override;

  // Title prefix and default extension by the kind, then the base.
  void SetFileName(const char* name, bool replaceExtension) override;
  // By the name's extension in lower case: "dat" tagged ASCII and "asc" raw
  // ASCII (both ask the number format, which the data keep), "pjn", "abl",
  // "abr" tagged binary of the data's kind, "b1d" raw binary; 0 for any
  // other extension or a failing writer.
  int WriteFile(FILE* file, const char* name) override;
  std::vector<std::string> WriterExtensions() const override {
    return Data1DWriterExtensions(Data1DWindow::Projection);
  }

  TickCanvas* GraphCanvas() const override;
  ProjectionCanvas* Canvas() const { return canvas_; }
  ProjectionPanel* Panel() const { return panel_; }
  ProjectionFrame* GraphFrame() const { return frame_; }
  std::uint32_t Kind() const { return data_.Kind(); }
  int FullWidth() const { return fullWidth_; }

  // The fields L, C, R and the status fields 1 (the markers and their
  // values) and 2 (the size of the marked range).
  void UpdateMarkerTexts();
  // Lays the canvas and the marker fields out (create: the first time) and
  // sizes the frame for the width of the data the window was made with.
  void ArrangeFrame(bool create);
  // The data changed: levels, markers inside the data, layout, repaint.
  void DataChanged();

  void ForgetCanvas() { canvas_ = nullptr; }
  void ForgetPanel() { panel_ = nullptr; }

 private:
  int fullWidth_ = 0;
  bool scrollRangeSet_ = false;
  ProjectionFrame* frame_ = nullptr;
  ProjectionPanel* panel_ = nullptr;
  ProjectionCanvas* canvas_ = nullptr;
};

// The projection window whose Subtract Distribution waits for a click in
// another projection window of the same length, or null.
extern ProjectionWindow* PendingSubtract1DSource;

class ProjectionFrame : public DataFrame {
 public:
  explicit ProjectionFrame(ProjectionWindow* window);
  // With the markers read: the projection window's own commands, those
  // registered by other modules, then the shared ones; the result goes
  // where the preference read at the start says.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  ProjectionWindow* Window() const { return static_cast<ProjectionWindow*>(Owner()); }

  // The markers read at the start of the running command.
  int Left() const { return left_; }
  int Centre() const { return centre_; }
  int Right() const { return right_; }

  // --- The projection window's own commands, each named in its table of rows ---------------
  // The kind the Type item names.
  void ChangeKind(int id);
  // The pasted values with the markers at both ends and in the middle.
  void Paste();
  // The data rescaled by a factor or to a length.
  void Rescale();
  // The marked range L..R in a new window, its centre marker where C was.
  void Clip();
  void DetermineCentre();
  // Arms or disarms Subtract Distribution.
  void ToggleSubtraction();
  // A line graph of the marked range.
  void LineGraphOfRange();
  // The running command's result, computed from the data.
  void SetResult(DoubleArray result);

 protected:
  void OpenResultWindow(DoubleArray&& result) override;

 private:
  int left_ = 0;
  int centre_ = 0;
  int right_ = 0;
  // A window the running command made, shown once its result is placed.
  ChildWindow* created_ = nullptr;
};

// A command of the projection window that another module carries out (the
// Abel inversion methods): it runs with the frame, whose markers and window
// it reads, after the frame emptied its result. A module registers its
// table of rows whole; an empty command removes the registration.
using ProjectionCommand = std::function<void(ProjectionFrame& frame, int id)>;
void RegisterProjectionCommand(int id, ProjectionCommand command);
template <std::size_t N>
void RegisterProjectionCommands(const CommandRow<ProjectionFrame> (&rows)[N]) {
  for (const CommandRow<ProjectionFrame>& row : rows) RegisterProjectionCommand(row.id, row.run);
}

class ProjectionCanvas : public TickCanvas {
 public:
  ProjectionCanvas(wxWindow* frame, ProjectionWindow* window, const wxColour* curveColour);
  ~ProjectionCanvas() override;

  void DrawGraph(wxDC& dc, const wxRect& area) override;
  const ProfileMarkers& Markers() const { return markers_; }

  // Typed moves: true when accepted (the marker columns are repainted).
  bool SetLeftMarker(int x);
  bool SetCentreMarker(int x);
  bool SetRightMarker(int x);
  // The data now hold n samples: markers outside them start again.
  void ResetMarkers();
  // The data's length for the next typed moves (the markers stay).
  void SetMarkerLength(int n) { markers_.SetLength(n); }
  // The plot's fill by the data's kind; Abel data may move one marker alone.
  void SetKindColour();
  void EnablePainting(bool enable) { paintingEnabled_ = enable; }
  // The plot follows the data's length.
  void SetAxis();
  void ForgetWindow() { window_ = nullptr; }

 protected:
  void HandleMouse(wxMouseEvent& event) override;
  void CaptureLost() override { markers_.EndDrag(); }

 private:
  // Runs a change of the markers and repaints the columns that changed.
  template <class Change>
  bool MoveMarkers(Change change);
  bool HandlePendingClick(wxMouseEvent& event, bool* handleMarkers);
  void DrawLabels(wxDC& dc);

  ProjectionWindow* window_;
  wxColour curveColour_;
  wxColour plotColour_;
  ProfileMarkers markers_;
  bool paintingEnabled_ = false;
};

class ProjectionPanel : public wxPanel {
 public:
  ProjectionPanel(wxWindow* frame, ProjectionWindow* window);
  ~ProjectionPanel() override;

  wxTextCtrl* Field(int index) const { return fields_[index]; }
  // Writes the markers into the fields.
  void ShowMarkers(int left, int centre, int right);
  // The width the three labelled fields need.
  int FieldsWidth() const;
  void ForgetWindow() { window_ = nullptr; }

 private:
  void OnMarkerText(wxCommandEvent& event);

  ProjectionWindow* window_;
  wxTextCtrl* fields_[3] = {};
};
