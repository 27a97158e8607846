// The histogram window in the running program: the histogram of an image
// drawn bin by bin, its two markers dragged with the read-outs following,
// the labels, copying and saving.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/ByteField.h"
#include "windows/Data1DDocuments.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/HistogramWindow.h"
#include "windows/LineGraphWindow.h"

namespace {

using namespace graphtest;
using guitest::Settle;

// An image of 64 x 32 pixels whose value is x + 2 y (0 .. 125): bins 0 to
// 125 hold 1 to 32 pixels.
ByteField RampImage() {
  ByteField image(64, 32, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) image[y][x] = static_cast<unsigned char>(x + 2 * y);
  return image;
}

// The relative frequency of value v in that image: the pixels with
// x + 2 y = v, divided by 2048.
double Frequency(int v) {
  int count = 0;
  for (int y = 0; y < 32; ++y) {
    const int x = v - 2 * y;
    if (x >= 0 && x < 64) ++count;
  }
  return count / 2048.0;
}

std::string Text(wxWindow* window) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(window))
    return std::string(text->GetValue().utf8_str());
  return std::string(static_cast<wxStaticText*>(window)->GetLabel().utf8_str());
}

class HistogramTest : public graphtest::Graph1DTest {
 protected:
  HistogramWindow* Open() {
    DoubleArray histogram = RampImage().Histogram();
    auto* window = new HistogramWindow(histogram, PathOf("ramp.img").c_str());
    EXPECT_TRUE(histogram.IsEmpty()) << "taken over";
    ShowOrDelete(window);
    Settle();
    return window;
  }
};

TEST_F(HistogramTest, AnImageHistogramWithItsMarkersAndLabels) {
  HistogramWindow* window = Open();
  HistogramPanel* panel = window->Panel();
  ASSERT_EQ(panel->BinCount(), 256);
  for (int v : {0, 1, 60, 62, 63, 125, 126, 255})
    EXPECT_DOUBLE_EQ(panel->Data()[v], Frequency(v)) << v;
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Histogram:  ramp.img");
  EXPECT_EQ(window->GraphFrame()->GetClientSize(), wxSize(400, 270));
  EXPECT_EQ(panel->Canvas()->GetSize(), wxSize(258, 202));
  // Markers at the first and the last bin, in the read-outs.
  EXPECT_EQ(Text(panel->LeftReadout()), "0/0.000488281");
  EXPECT_EQ(Text(panel->RightReadout()), "255/0");
  // Labels: the bins and the largest frequency, 32 / 2048, and its half.
  EXPECT_EQ(Text(panel->Label(0)), "0");
  EXPECT_EQ(Text(panel->Label(1)), "0");
  EXPECT_EQ(Text(panel->Label(2)), "255");
  EXPECT_EQ(Text(panel->Label(3)), "0.0156");
  EXPECT_EQ(Text(panel->Label(4)), "0.00781");

  // The curve in blue, one column per bin: the largest frequency on the
  // row above the plot's top, no pixel at all for the empty bins' zero
  // (row 199) beyond the markers.
  const wxImage image = graphtest::Render(panel->Canvas());
  const wxColour blue(0, 0, 255);
  EXPECT_FALSE(graphtest::RowsWithColour(image, 200, 195, 199, blue).empty())
      << "empty bins lie on the bottom row";
  bool top = false;
  for (int x = 61; x <= 64; ++x)
    top = top || !graphtest::RowsWithColour(image, x, 0, 6, blue).empty();
  EXPECT_TRUE(top) << "the bins 62 and 63 of 32 pixels reach the top";
  EXPECT_EQ(graphtest::RowsWithColour(image, 0, 0, 199, wxColour(255, 0, 0)).size(), 200u);
  EXPECT_EQ(graphtest::RowsWithColour(image, 255, 0, 199, wxColour(255, 0, 0)).size(), 200u);
  EXPECT_EQ(PixelOf(image, 150, 100), wxColour(255, 245, 230));
  Screenshot("histogram");
}

// The read-outs show the bin and the value at each marker whole in their
// own font, up to the widest value of their number format, and lie side by
// side inside the panel.
TEST_F(HistogramTest, ReadoutsShowTheirTextsWhole) {
  struct Case {
    double first;
    double last;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {0.046875, 0.015625, "0/0.046875", "255/0.015625"},
      {0.000123456789, 1.23456789e-05, "0/0.000123457", "255/1.23457e-05"},
      {-1.0e-300, -2.2250738585072014e-308, "0/-1e-300", "255/-2.22507e-308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    DoubleArray histogram(256, true);
    histogram.Data()[0] = c.first;
    histogram.Data()[255] = c.last;
    auto* window = new HistogramWindow(histogram, PathOf("values.img").c_str());
    ShowOrDelete(window);
    Settle();
    HistogramPanel* panel = window->Panel();
    wxTextCtrl* readouts[2] = {panel->LeftReadout(), panel->RightReadout()};
    EXPECT_EQ(Text(readouts[0]), c.left);
    EXPECT_EQ(Text(readouts[1]), c.right);
    for (wxTextCtrl* readout : readouts) {
      const int textWidth = readout->GetTextExtent(readout->GetValue()).GetWidth();
      EXPECT_GE(readout->GetSize().GetWidth(), readout->GetSizeFromTextSize(textWidth).GetWidth())
          << Text(readout);
      EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(readout->GetRect())) << Text(readout);
      // Below the canvas and its x labels.
      for (wxWindow* above : {static_cast<wxWindow*>(panel->Canvas()),
                              static_cast<wxWindow*>(panel->Label(0)),
                              static_cast<wxWindow*>(panel->Label(2))})
        EXPECT_FALSE(readout->GetRect().Intersects(above->GetRect())) << Text(readout);
    }
    EXPECT_FALSE(readouts[0]->GetRect().Intersects(readouts[1]->GetRect()));
    EXPECT_LT(readouts[0]->GetRect().GetRight(), readouts[1]->GetRect().GetLeft());
    if (c.last < 0) Screenshot("histogram-widest-values");
  }
}

TEST_F(HistogramTest, TheLeftMarkerStopsSixBinsBelowTheRightOne) {
  HistogramWindow* window = Open();
  HistogramPanelCanvas* canvas = window->Panel()->Canvas();
  graphtest::Drag(canvas, 2, 252, 100);
  EXPECT_EQ(canvas->Markers().Left(), 249);
  EXPECT_EQ(Text(window->Panel()->LeftReadout()), "249/0");
  graphtest::Drag(canvas, 249, 60, 100);
  EXPECT_EQ(canvas->Markers().Left(), 60);
  EXPECT_EQ(Text(window->Panel()->LeftReadout()), "60/0.0151367");  // 31 / 2048
  EXPECT_FALSE(canvas->HasCapture());
  const wxImage image = graphtest::Render(canvas);
  EXPECT_EQ(graphtest::RowsWithColour(image, 60, 0, 199, wxColour(255, 0, 0)).size(), 200u);
  EXPECT_TRUE(graphtest::RowsWithColour(image, 0, 0, 199, wxColour(255, 0, 0)).empty());
}

TEST_F(HistogramTest, CopyTableGraphAndSaving) {
  HistogramWindow* window = Open();
  HistogramFrame* frame = window->GraphFrame();
  ThisMenuBar* bar = TheMenuBar();
  for (int id : {kCmdFileSave, kCmdFileSaveAs, kCmdEditCopy, kCmdViewRefresh, kCmdInfoLineData,
                 kCmdInfoLineGraph})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  for (int id : {kCmdEditPaste, kCmdData1DAddConstant, kCmdInfoSum})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;

  frame->OnMenuCommand(kCmdEditCopy);
  const std::string copied = ClipboardText().CStr();
  EXPECT_EQ(copied.rfind("0.00048828125\r\n0.00048828125\r\n0.0009765625\r\n", 0), 0u);
  EXPECT_STREQ(GetCopied1DDataName(), window->FileName());

  frame->OnMenuCommand(kCmdInfoLineGraph);
  auto* graph = dynamic_cast<LineInfoFrame*>(ActiveChildFrame());
  ASSERT_NE(graph, nullptr);
  ExpectSameValues(graph->Window()->Data(), graphtest::ValuesOf(window->Panel()->Data()));

  auto saveUnder = [&](const std::string& path) {
    window->SetFileName(path.c_str(), false);
    window->SetNamed(true);
    frame->OnMenuCommand(kCmdFileSave);
  };
  // Tagged binary reads back; the format of ASCII serves that save only.
  saveUnder(PathOf("h.bin"));
  ChildWindow* reopened = OpenDataArrayDocument(PathOf("h.bin").c_str());
  ASSERT_NE(reopened, nullptr);
  ExpectSameValues(static_cast<LineInfoWindow*>(reopened)->Data(),
                   graphtest::ValuesOf(window->Panel()->Data()));
  delete reopened;
  Entries entries;
  {
    guitest::ModalScript script;
    EnterText(script, "%.3e", &entries);
    EnterText(script, "%g", &entries);
    script.Message();
    saveUnder(PathOf("h.asc"));
    EXPECT_EQ(testfiles::ReadText(PathOf("h.asc")).rfind("4.883e-04\n4.883e-04\n9.766e-04\n", 0),
              0u);
    saveUnder(PathOf("h.dat"));
    EXPECT_EQ(entries.defaults.back(), "%.6g") << "the format is not kept";
    saveUnder(PathOf("h.pjn"));
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"An Error Occurred While Saving the File!\nThis kind of "
                                       "window cannot be written as a \".pjn\" file."});
  }
}

}  // namespace
