// The line-graph window: general 1D data drawn as a curve, one pixel column
// per sample and the values over 256 rows between their minimum and
// maximum, with a marker whose value the status line shows. It offers the
// shared 1D commands, a horizontal stretch (zoom k:1), conversion into a
// projection window and saving in four formats.
#pragma once

#include <string>

#include "windows/GraphWindow.h"
#include "windows/TickCanvas.h"
#include "documents/GraphMarkers.h"

class LineInfoFrame;
class LineInfoPanelCanvas;

class LineInfoWindow : public DataWindow {
 public:
  // Takes the data over (the caller's array is left empty) as general 1D
  // data, makes the frame and the canvas and sizes the frame; named by name
  // (no extension change). Not shown: the caller shows it when it is OK.
  LineInfoWindow(DoubleArray& data, const char* name);
  ~LineInfoWindow() override;

  // "Line Graph:  " or "Line Graph [k:1]:  ", extension ".dat".
  void SetFileName(const char* name, bool replaceExtension) override;
  // By the name's extension: "dat" tagged ASCII, "asc" raw ASCII (both ask
  // the number format, which the data keep), "b1d" raw binary, "bin"
  // tagged binary; 0 for any other.
  int WriteFile(FILE* file, const char* name) override;
  std::vector<std::string> WriterExtensions() const override {
    return Data1DWriterExtensions(Data1DWindow::LineGraph);
  }

  TickCanvas* GraphCanvas() const override;
  LineInfoPanelCanvas* Canvas() const { return canvas_; }
  void ForgetCanvasOf(const LineInfoPanelCanvas* canvas) {
    if (canvas_ == canvas) canvas_ = nullptr;
  }
  LineInfoFrame* GraphFrame() const { return frame_; }
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom) { zoom_ = zoom; }

  // After the data changed: levels, canvas and frame size again, the marker
  // back in the middle.
  void Rebuild();
  // The status fields 1 and 2 for the marker.
  void UpdateStatus();

 private:
  void Arrange();

  int zoom_ = 1;
  int width_ = 0;
  int height_ = 0;
  bool sized_ = false;
  LineInfoFrame* frame_ = nullptr;
  LineInfoPanelCanvas* canvas_ = nullptr;
};

class LineInfoFrame : public DataFrame {
 public:
  explicit LineInfoFrame(LineInfoWindow* window);
  // The line graph's own commands, then the shared ones; the result goes
  // where the preference read at the start says.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  LineInfoWindow* Window() const { return static_cast<LineInfoWindow*>(Owner()); }

  // --- The line graph's own commands, each named in its table of rows ----------------------
  // A projection window of a copy of the data, of the kind the Type item
  // names.
  void ChangeToProfile(int id);
  // The stretch k:1 that the Zoom item names.
  void ApplyZoom(int id);
  void Rebuild();
  void Repaint();

 protected:
  void OpenResultWindow(DoubleArray&& result) override;
};

class LineInfoPanelCanvas : public TickCanvas {
 public:
  LineInfoPanelCanvas(wxWindow* frame, LineInfoWindow* window);
  ~LineInfoPanelCanvas() override;

  void DrawGraph(wxDC& dc, const wxRect& area) override;
  const LineMarker& Marker() const { return marker_; }
  // The data changed: the plot follows their length, the marker goes back
  // to the middle.
  void Reset();
  void ForgetWindow() { window_ = nullptr; }

 protected:
  void HandleMouse(wxMouseEvent& event) override;
  void CaptureLost() override { marker_.EndDrag(); }

 private:
  void DrawLabels(wxDC& dc);
  // The plot of the window's data, wide enough left of it for their labels.
  PlotRect LabelledPlot();

  LineInfoWindow* window_;
  LineMarker marker_;
};

// The fill of the line graph's plot.
extern const wxColour kLineGraphPlot;
