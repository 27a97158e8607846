/*
 * Computes the pixel geometry of 1D graphs as plain numbers for the drawing code: ticks from a
 * plot rectangle, curve segments from display levels, the sample under a column, and frame and
 * canvas sizes. None of the functions keeps state; each result depends only on the arguments and
 * the header's constants.
 */
#include "documents/GraphGeometry.h"

#include <algorithm>

#include "data/Numbers.h"
#include "documents/StatusTexts.h"

std::vector<TickMark> PlotTicks(const PlotRect& p) {
  const int w = p.width;
  const int h = p.height;
  const int left = p.left;
  const int top = p.top;
  const int right = p.Right();
  const int bottom = p.Bottom();
  std::vector<TickMark> ticks;
  const int midY = h / 2 + top;
  // A width of 256 from left 80 gives midX = 80 + 127 = 207 on a plot whose Right() is 335.
  const int midX = (w - 1) / 2 + left;
  ticks.push_back({{left, midY, left + 4, midY}, false});
  ticks.push_back({{right - 4, midY, right, midY}, false});
  ticks.push_back({{midX, top, midX, top + 4}, false});
  ticks.push_back({{midX, bottom - 4, midX, bottom}, false});
  // 4 is left out because the middle ticks already stand at the fourth eighth.
  for (int i : {1, 2, 3, 5, 6, 7}) {
    const int y = i * h / 8 + top;
    const int x = i * (w - 1) / 8 + left;
    ticks.push_back({{left, y, left + 1, y}, true});
    ticks.push_back({{right - 1, y, right, y}, true});
    ticks.push_back({{x, top, x, top + 1}, true});
    ticks.push_back({{x, bottom - 1, x, bottom}, true});
  }
  return ticks;
}

std::vector<LineSegment> CurveSegments(const PlotRect& plot, const int* levels,
                                       const double* values, int n, int first, int last) {
  std::vector<LineSegment> segments;
  // Clipping last to n - 1 keeps values[i + 1] inside the arrays.
  if (!levels || !values || n < 2) return segments;
  first = std::max(first, 0);
  last = std::min(last, n - 1);
  const int bottom = plot.Bottom();
  for (int i = first; i < last; ++i) {
    if (IsNaN(values[i]) || IsNaN(values[i + 1])) continue;
    segments.push_back(
        {plot.left + i, bottom - levels[i], plot.left + i + 1, bottom - levels[i + 1]});
  }
  return segments;
}

int SampleAtColumn(const PlotRect& plot, int x, int n) {
  if (n < 1) return 0;
  return std::clamp(x - plot.left, 0, n - 1);
}

GraphFrameSize FitGraphFrame(int fullWidth, int fullHeight, int extraHeight, int maxWidth) {
  GraphFrameSize size;
  size.scrolls = fullWidth > maxWidth;
  // The product is formed in 64 bits so that a large maxWidth cannot overflow; 1000 gives 800.
  size.visibleWidth =
      size.scrolls ? static_cast<int>(static_cast<long long>(maxWidth) * 8 / 10) : fullWidth;
  const int height = fullHeight + extraHeight;
  if (size.scrolls) {
    size.clientWidth = size.visibleWidth;
    size.clientHeight = height + 20;
  } else {
    size.clientWidth = size.visibleWidth + 3;
    size.clientHeight = height + 3;
  }
  return size;
}

std::string ValueLabelText(double value) { return FormatText("%g  ", value); }

int PlotLeftForLabels(int widestLabel) {
  constexpr int kFreeLeftOfLabel = 3;
  // A 90-pixel label needs 90 + 1 + 3 = 94, which moves the plot right of 80.
  return std::max(kGraphPlotLeft, widestLabel + 1 + kFreeLeftOfLabel);
}

int GraphCanvasWidth(int plotLeft, int samples) {
  // Left 80 and 256 samples give 80 + 256 + 82 = 418.
  return plotLeft + samples + (kGraphMarginWidth - kGraphPlotLeft);
}
