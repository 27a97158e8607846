// The histogram window: the grey-value histogram of an image, its relative
// frequencies drawn as a curve with one pixel column per bin, two movable
// markers whose bins and values two read-outs show, and axis labels. The
// window copies the values, opens a table or a line graph of them and saves
// them in four formats. The panel, HistogramPanel, also serves a dialog that
// follows the two markers (the manual contrast).
#pragma once

#include <wx/panel.h>

#include <functional>

#include "data/DoubleArray.h"
#include "data/SmallArrays.h"
#include "windows/ChildFrame.h"
#include "windows/TickCanvas.h"
#include "documents/ChildWindow.h"
#include "documents/GraphMarkers.h"

class HistogramFrame;
class HistogramPanel;
class HistogramPanelCanvas;
class wxStaticText;
class wxTextCtrl;

class HistogramPanel : public wxPanel {
 public:
  // Called after the construction and after every move of a marker.
  using MarkerFunction = std::function<void(HistogramPanel*)>;
  // Takes the histogram over (the caller's array is left empty).
  HistogramPanel(wxWindow* parent, DoubleArray& histogram, MarkerFunction markerFunction);

  // A copy of the histogram.
  DoubleArray GetData() const { return data_.Copy(); }
  const DoubleArray& Data() const { return data_; }
  const IntArray& Levels() const { return levels_; }
  int BinCount() const { return bins_; }
  HistogramPanelCanvas* Canvas() const { return canvas_; }
  wxTextCtrl* LeftReadout() const { return readouts_[0]; }
  wxTextCtrl* RightReadout() const { return readouts_[1]; }
  // The five labels: x start, y bottom, x end, y top, y middle.
  wxStaticText* Label(int index) const { return labels_[index]; }

  // The read-outs of both markers, then the marker function.
  void UpdateReadouts();
  // The height that the plot, its labels and the read-outs need, at least
  // the usual 270 pixels.
  int NeededHeight() const;

 private:
  void OnSize(wxSizeEvent& event);
  void Arrange();
  int ReadoutWidth() const;
  // The row of the read-outs below a canvas that ends at canvasBottom.
  int ReadoutTop(int canvasBottom) const;

  DoubleArray data_;
  IntArray levels_;
  int bins_ = 0;
  wxStaticText* labels_[5] = {};
  wxTextCtrl* readouts_[2] = {};
  // The width of the longest read-out text, in the read-outs' font.
  int readoutText_ = 0;
  HistogramPanelCanvas* canvas_ = nullptr;
  MarkerFunction markerFunction_;
};

class HistogramPanelCanvas : public TickCanvas {
 public:
  explicit HistogramPanelCanvas(HistogramPanel* panel);
  void DrawGraph(wxDC& dc, const wxRect& area) override;
  const HistogramMarkers& Markers() const { return markers_; }

 protected:
  void HandleMouse(wxMouseEvent& event) override;
  void CaptureLost() override { markers_.EndDrag(); }

 private:
  HistogramPanel* panel_;
  HistogramMarkers markers_;
};

class HistogramWindow : public ChildWindow {
 public:
  // Takes the histogram over; client size 400 x 270, higher when the
  // read-outs need it (NeededHeight). Not shown.
  HistogramWindow(DoubleArray& histogram, const char* name);

  void SetFileName(const char* name, bool replaceExtension) override;
  const char* GetFileWildcard() const override;
  // By the extension: "dat" tagged ASCII (listed among the recent files),
  // "asc" raw ASCII (both ask the number format for this save), "b1d" raw
  // binary, "bin" tagged binary; 0 for any other.
  int WriteFile(FILE* file, const char* name) override;
  std::vector<std::string> WriterExtensions() const override;

  HistogramPanel* Panel() const { return panel_; }
  HistogramFrame* GraphFrame() const { return frame_; }

 private:
  HistogramFrame* frame_ = nullptr;
  HistogramPanel* panel_ = nullptr;
};

class HistogramFrame : public ChildFrame {
 public:
  explicit HistogramFrame(HistogramWindow* window);
  // Copy, Refresh, Line Data and Line Graph; other ids go to ChildFrame.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  HistogramWindow* Window() const { return static_cast<HistogramWindow*>(Owner()); }
};
