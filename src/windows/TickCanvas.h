// The drawing surface of every graph of 1D data (line graph, histogram,
// projection window): a scrollable canvas with a plot rectangle, tick marks
// on its border and vertical marker lines.
//
// The whole graph (background, curve, ticks, markers and labels) is drawn by
// DrawGraph, from the paint handler, into the part of the canvas that needs
// it; nothing is ever drawn outside painting, so a moved marker asks for a
// repaint of its old and new pixel columns only. The same drawing renders
// the graph into a bitmap (RenderGraph).
//
// The mouse is captured from a button press to its release only (a lost
// capture ends a drag as a release would). Mouse positions reach the
// subclasses in canvas coordinates, scrolling already undone. The key r, in
// either case, asks the window for a refresh.
#pragma once

#include <wx/scrolwin.h>

#include <functional>
#include <initializer_list>

#include "documents/GraphGeometry.h"
#include "documents/GraphMarkers.h"

class wxBitmap;
class wxDC;

class TickCanvas : public wxScrolledCanvas {
 public:
  // Writes the plot's edges and size to the protocol.
  TickCanvas(wxWindow* parent, const PlotRect& plot);
  ~TickCanvas() override;

  const PlotRect& Plot() const { return plot_; }
  void SetPlot(const PlotRect& plot) { plot_ = plot; }

  // What the key r does (the window's refresh command).
  void SetRefreshCommand(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  // The ticks of the plot border: the middle ones with the DC's pen, the
  // eighths in grey.
  void DrawTicks(wxDC& dc) const;
  // The vertical line of column plot left + x over the plot's height, with
  // the DC's pen.
  void DrawMarker(wxDC& dc, int x) const;

  // The labels of a plot of n samples over the values low..high, in the
  // canvas's font: low, the middle and high printed "%g  " left of the
  // bottom row, the middle row and the top row; the sample indices 0,
  // (n - 1) / 2 and n - 1 centred below their columns.
  void DrawRangeLabels(wxDC& dc, double low, double high, int n) const;
  // The plot's left edge that leaves room for the value labels of these
  // values in the canvas's font (at least 80).
  int LabelledPlotLeft(std::initializer_list<double> values);

  // Draws the whole graph in canvas coordinates; area is the part that is
  // to be drawn (a subclass may leave out what lies outside it).
  virtual void DrawGraph(wxDC& dc, const wxRect& area) = 0;
  // The graph of the whole canvas drawn into a bitmap of its virtual size.
  wxBitmap RenderGraph();

  // Asks for a repaint of the marker column at plot left + x.
  void RefreshMarkerColumn(int x);
  // Passes a mouse event to a line marker: shows the cursor it asks for and
  // repaints its old and new column when it moved.
  void MoveLineMarker(LineMarker& marker, const MarkerMouse& mouse);
  // Clears the canvas and paints it again (the Refresh command).
  void Repaint();

  // Lets the mouse go when this canvas holds it.
  void ReleasePressCapture();

  // A mouse event in canvas coordinates, as the markers take it; the
  // sample under the pointer is x - plot left, clamped to n samples.
  MarkerMouse MarkerEvent(const wxMouseEvent& event, int samples) const;
  // The pointer's canvas position of an event.
  wxPoint CanvasPosition(const wxMouseEvent& event) const;

 protected:
  // Every mouse event, after the capture was handled.
  virtual void HandleMouse(wxMouseEvent& event) = 0;
  // The capture was taken away while a button was held: end any drag.
  virtual void CaptureLost() {}
  // Shows a cursor (not while the busy cursor is on).
  void ShowCursor(GraphCursor cursor);
  void ShowCursor(const wxCursor* cursor);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  PlotRect plot_;
  std::function<void()> refresh_;
  const wxCursor* shownCursor_ = nullptr;
};

// Fills exactly the pixels of an axis-parallel segment, both ends included.
void FillSegment(wxDC& dc, const LineSegment& segment);

// One pixel per sample: lines without antialiasing.
void SetCrispLines(wxDC& dc);

// The colours the graphs share.
extern const wxColour kGraphGrey;      // the eighths of the ticks
extern const wxColour kGraphMarker;    // rose: the line graph's marker
extern const wxColour kGraphCanvas;    // light grey around the plot
