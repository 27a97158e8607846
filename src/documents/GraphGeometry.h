// The geometry of the graphs of 1D data, without a display: the plot
// rectangle inside the canvas, the tick marks on its border, the curve
// through the samples' display levels, the sample under the pointer, and the
// client size of a graph's frame.
//
// A graph shows one pixel column per sample: sample i lies in column
// left + i, and display level v (0 = the smallest value) in row bottom - v.
#pragma once

#include <string>
#include <vector>

struct PlotRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The last pixel column and row of the plot.
  int Right() const { return left + width - 1; }
  int Bottom() const { return top + height - 1; }
};

struct LineSegment {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const LineSegment& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};

// A tick mark, from the plot border inwards: the four middle ticks are 5
// pixels long and drawn with the canvas's pen; the eighths (without the
// middle) are 2 pixels long and grey. Both ends of a tick's line are pixels
// of it.
struct TickMark {
  LineSegment line;
  bool grey = false;
};

// The tick marks of the plot border: the vertical positions divide the
// height h (top + i h / 8), the horizontal ones the last column w - 1
// (left + i (w - 1) / 8), so that both fall on pixels of the plot. Middle
// ticks first (left, right, top, bottom), then the eighths.
std::vector<TickMark> PlotTicks(const PlotRect& plot);

// The curve through the samples first..last (clipped to 0..n - 1): a
// segment from sample i to i + 1 at (left + i, bottom - level[i]) unless
// either value is not a number, so that a NaN breaks the curve on both
// sides. Infinite values are drawn at their level.
std::vector<LineSegment> CurveSegments(const PlotRect& plot, const int* levels,
                                       const double* values, int n, int first, int last);

// The sample under canvas column x: x - left clamped to 0..n - 1 (0 for no
// samples).
int SampleAtColumn(const PlotRect& plot, int x, int n);

// The client size of a graph's frame. The canvas is fullWidth x fullHeight
// (plus extraHeight of controls below it): when it fits into maxWidth it is
// shown whole with a 3-pixel margin; otherwise the frame is 80 % of maxWidth
// wide and 20 pixels higher for the horizontal scroll bar.
struct GraphFrameSize {
  int visibleWidth = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  bool scrolls = false;
};
GraphFrameSize FitGraphFrame(int fullWidth, int fullHeight, int extraHeight, int maxWidth);

// The canvas of the line graph and projection windows: 80 pixels left of the
// plot, 30 above it, 256 rows of plot and 32 below, 82 right of the last
// sample.
constexpr int kGraphPlotLeft = 80;
constexpr int kGraphPlotTop = 30;
constexpr int kGraphPlotHeight = 256;
constexpr int kGraphMarginWidth = 162;
constexpr int kGraphFullHeight = 318;
// The highest display level of those graphs (levels 0..255).
constexpr int kGraphLevels = 255;

// A value label left of the plot: the value printed "%g" and two blanks.
std::string ValueLabelText(double value);
// The plot's left edge when the widest value label is widestLabel pixels
// wide: 80, more when a label that ends one pixel left of the plot would
// not keep 3 pixels of the canvas free on its left.
int PlotLeftForLabels(int widestLabel);
// The width of such a graph's canvas: the plot's left edge, the samples and
// 82 pixels right of the last one.
int GraphCanvasWidth(int plotLeft, int samples);
