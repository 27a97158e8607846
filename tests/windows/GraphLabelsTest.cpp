// The value labels left of the plot of every graph of 1D data: with the
// window's font, negative and long numbers are drawn whole, minus sign
// included, and the graph widens its left margin for them.
#include <gtest/gtest.h>
#include <wx/dcclient.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "support/FieldBuilders.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/TickCanvas.h"
#include "documents/GraphGeometry.h"

namespace {

using graphtest::PixelOf;

// n samples from first to last along a straight line.
std::vector<double> Ramp(double first, double last, int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(first + (last - first) * i / (n - 1));
  return values;
}

int TextWidth(TickCanvas* canvas, const std::string& text) {
  wxClientDC dc(canvas);
  dc.SetFont(canvas->GetFont());
  return dc.GetTextExtent(wxString::FromUTF8(text.c_str())).x;
}

// The leftmost column in rows top..bottom whose pixel is not the canvas's
// background, -1 when there is none.
int LeftmostInk(const wxImage& image, int top, int bottom, int right) {
  for (int x = 0; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (PixelOf(image, x, y) != kGraphCanvas) return x;
  return -1;
}

struct Shown {
  TickCanvas* canvas = nullptr;
  wxWindow* frame = nullptr;
  // The values whose labels stand left of the plot, the lowest first.
  std::vector<double> labelled;
};

class GraphLabelsTest : public graphtest::Graph1DTest {
 protected:
  // Every label fits between the canvas's left edge and the plot, is drawn
  // whole (the lowest one, a negative number, starts with its minus sign
  // where the label starts), and the frame shows the widened graph.
  void ExpectWholeLabels(const Shown& shown, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(shown.canvas, nullptr);
    const PlotRect plot = shown.canvas->Plot();
    int widest = 0;
    for (double value : shown.labelled)
      widest = std::max(widest, TextWidth(shown.canvas, ValueLabelText(value)));
    EXPECT_GT(widest, kGraphPlotLeft) << "the labels are meant to be wider than the usual margin";
    EXPECT_GE(plot.left - 1 - widest, 3) << "left = " << plot.left << ", widest = " << widest;

    const wxImage image = graphtest::Render(shown.canvas);
    // Nothing cut at the canvas's left edge.
    EXPECT_EQ(LeftmostInk(image, 0, image.GetHeight() - 1, 1), -1);
    // The lowest value's label, centred on the bottom row, starts with its
    // minus sign where the text starts.
    const std::string lowest = ValueLabelText(shown.labelled.front());
    ASSERT_EQ(lowest[0], '-');
    const int start = plot.left - 1 - TextWidth(shown.canvas, lowest);
    const int ink = LeftmostInk(image, plot.Bottom() - 4, plot.Bottom() + 4, plot.left - 2);
    EXPECT_GE(ink, start);
    EXPECT_LE(ink, start + 3) << "the minus sign of " << lowest << " is missing";
    // The samples and the margin right of them stay inside the graph, and
    // the frame shows all of it.
    const int width = shown.canvas->GetVirtualSize().x;
    EXPECT_GE(width, plot.Right() + 1 + 80);
    EXPECT_GE(shown.frame->GetClientSize().x, width);
    Screenshot("graph-labels-" + what);
  }
};

TEST_F(GraphLabelsTest, NegativeAndLongValuesKeepTheirLabelsWholeInEveryGraph) {
  // The deviation of an f-interpolation.
  std::vector<double> deviation = Ramp(-0.666392, 0.171339, 120);
  deviation[60] = -0.247527;
  auto* line = OpenLineGraph(deviation, "deviation.bin");
  ASSERT_NE(line, nullptr);
  ExpectWholeLabels({line->Canvas(), line->GraphFrame(), {-0.666392, 0.171339}}, "line-graph");

  // An Abel reconstruction.
  auto* profile =
      OpenFile<ProjectionWindow>(Ramp(-0.499487, -0.0965769, 150), "r.abr", Kind1DAbelReconstruction);
  ASSERT_NE(profile, nullptr);
  ExpectWholeLabels({profile->Canvas(), profile->GraphFrame(),
                     {-0.499487, -0.0965769, (-0.499487 + -0.0965769) / 2}},
                    "projection");

  // Two curves of a multi-line graph over one range.
  MainFrameOrNull()->OnMenuCommand(kCmdNewMultilineGraph);
  const std::vector<MultiLineWindow*> graphs = OpenWindows<MultiLineFrame>();
  ASSERT_EQ(graphs.size(), 1u);
  MultiLineWindow* graph = graphs.front();
  for (const std::vector<double>& values :
       {Ramp(-1.23457e-05, 3.5e-06, 80), Ramp(-2.5e-06, 1.0e-06, 60)}) {
    DoubleArray data = fieldtest::FromValues(values, Kind1DGeneral);
    ASSERT_TRUE(graph->AddLine(data, "curve"));
  }
  ExpectWholeLabels({graph->Canvas(), graph->GraphFrame(),
                     {-1.23457e-05, 3.5e-06, (-1.23457e-05 + 3.5e-06) / 2}},
                    "multi-line");
}

}  // namespace
