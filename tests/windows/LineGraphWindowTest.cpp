// The line-graph window in the running program: opened from files the core
// wrote, its curve drawn with breaks at invalid samples, the marker dragged
// with the mouse, saving by extension, the zoom, the 1D commands in place
// or in a new window, the clipboard, and the change into a profile.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "wxkit/Blocking.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "support/FieldBuilders.h"
#include "windows/Data1DDocuments.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

using namespace graphtest;
using guitest::PumpUntil;

const wxColour kBlack(0, 0, 0);
const wxColour kRose(255, 0, 127);

// 300 samples of a sine with a NaN at 100 and +infinity at 200.
std::vector<double> Curve() {
  std::vector<double> values;
  for (int i = 0; i < 300; ++i) values.push_back(100.0 * std::sin(i / 20.0));
  values[100] = kNaN;
  values[200] = kInf;
  return values;
}

// The display level of a value between the minimum and the maximum of the
// valid values: (v - min) 256 / (max - min) truncated, 255 at the maximum
// and for NaN and +infinity.
int LevelOf(double v, double minimum, double maximum) {
  if (std::isnan(v) || v >= maximum) return 255;
  if (v <= minimum) return 0;
  return std::min(255, static_cast<int>((v - minimum) * 256.0 / (maximum - minimum)));
}

class LineGraphTest : public graphtest::Graph1DTest {
 protected:
  // Save under a name, through the save road of a named window.
  static void SaveUnder(LineInfoWindow* window, const std::string& path) {
    window->SetFileName(path.c_str(), false);
    window->SetNamed(true);
    window->GraphFrame()->OnMenuCommand(kCmdFileSave);
  }

  static std::vector<LineInfoWindow*> LineGraphs() { return OpenWindows<LineInfoFrame>(); }
};

TEST_F(LineGraphTest, OpensFromTheCoresFileAndDrawsTheCurveWithBreaks) {
  const std::vector<double> values = Curve();
  LineInfoWindow* window = OpenLineGraph(values, "curve.bin");
  ASSERT_NE(window, nullptr);
  ExpectSameValues(window->Data(), values);
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Line Graph:  curve.bin");
  EXPECT_TRUE(window->IsNamed());
  EXPECT_TRUE(window->IsSaved());
  // 300 samples: the canvas of 462 x 318 fits, with a 3-pixel margin.
  EXPECT_EQ(window->GraphFrame()->GetClientSize(), wxSize(465, 321));
  EXPECT_EQ(StatusField(2), "300x256");
  EXPECT_NE(guitest::ProtocolContents().find(
                "\n left = 80, right = 379, top = 30, bottom = 285, w = 300, h = 256"),
            std::string::npos);

  const wxImage image = graphtest::Render(window->Canvas());
  double minimum = values[0], maximum = values[0];
  for (double v : values)
    if (std::isfinite(v)) minimum = std::min(minimum, v), maximum = std::max(maximum, v);
  // Every sample whose neighbours on both sides are valid lies on the curve
  // at its level (row 285 - level).
  for (int i = 1; i < 299; ++i) {
    // The NaN and its neighbours, and the marker's column.
    if ((i >= 99 && i <= 101) || i == 149) continue;
    const int row = 285 - LevelOf(values[static_cast<std::size_t>(i)], minimum, maximum);
    const std::vector<int> rows =
        graphtest::RowsWithColour(image, 80 + i, row - 1, row + 1, kBlack);
    EXPECT_FALSE(rows.empty()) << "sample " << i << " at row " << row;
  }
  // The NaN at 100 breaks the curve: nothing is drawn in its column inside
  // the plot's border.
  EXPECT_TRUE(graphtest::RowsWithColour(image, 180, 31, 284, kBlack).empty());
  // +infinity is drawn at the top row, the segment from sample 199 up to it.
  EXPECT_EQ(PixelOf(image, 280, 30), kBlack);
  const int row199 = 285 - LevelOf(values[199], minimum, maximum);
  EXPECT_GE(graphtest::RowsWithColour(image, 279, 31, 284, kBlack).size(),
            static_cast<std::size_t>(1));
  EXPECT_EQ(PixelOf(image, 279, row199), kBlack);
  // The plot's fill, the marker in the middle (sample 149) in rose.
  EXPECT_EQ(PixelOf(image, 90, 40), kLineGraphPlot);
  EXPECT_EQ(graphtest::RowsWithColour(image, 229, 30, 285, kRose).size(), 256u);
  Screenshot("line-graph");
}

TEST_F(LineGraphTest, ADragMovesTheMarkerAndTheStatusLineFollows) {
  const std::vector<double> values = Curve();
  LineInfoWindow* window = OpenLineGraph(values, "curve.bin");
  ASSERT_NE(window, nullptr);
  LineInfoPanelCanvas* canvas = window->Canvas();
  ASSERT_EQ(canvas->Marker().Position(), 149);

  // Within 5 columns of the marker a press grabs it; the drag ends at
  // sample 20 (canvas column 100).
  graphtest::Drag(canvas, 80 + 152, 80 + 20, 100);
  EXPECT_EQ(canvas->Marker().Position(), 20);
  EXPECT_FALSE(canvas->HasCapture()) << "the mouse is free after the release";
  char value[64];
  std::snprintf(value, sizeof value, "%.6g", values[20]);
  EXPECT_EQ(StatusField(1), std::string("Data at x = 20:  ") + value);
  EXPECT_EQ(StatusField(3), std::string("(20:70)  ") + value);

  // The marker is painted at its new place only.
  const wxImage image = graphtest::Render(canvas);
  EXPECT_EQ(graphtest::RowsWithColour(image, 100, 30, 285, kRose).size(), 256u);
  EXPECT_TRUE(graphtest::RowsWithColour(image, 229, 30, 285, kRose).empty());

  // A press far from the marker moves nothing; the pointer over invalid
  // samples reads their names.
  graphtest::Drag(canvas, 80 + 250, 80 + 260, 100);
  EXPECT_EQ(canvas->Marker().Position(), 20);
  Mouse(canvas, wxEVT_MOTION, 80 + 100, 40);
  EXPECT_EQ(StatusField(3), "(100:10)  Invalid");
  Mouse(canvas, wxEVT_MOTION, 80 + 200, 40);
  EXPECT_EQ(StatusField(3), "(200:10)  +Infinity");
  // Far left and right of the plot the pointer reads the first and the last
  // sample.
  Mouse(canvas, wxEVT_MOTION, 2, 300);
  EXPECT_EQ(StatusField(3).rfind("(0:270)  ", 0), 0u);
  Mouse(canvas, wxEVT_MOTION, 455, 300);
  EXPECT_EQ(StatusField(3).rfind("(299:270)  ", 0), 0u);
}

TEST_F(LineGraphTest, ALostCaptureEndsTheDragAndAWaitingGraphTakesTheCurve) {
  LineInfoWindow* window = OpenLineGraph({1, 2, 3, 4, 5, 6, 7, 8, 9}, "short.bin");
  ASSERT_NE(window, nullptr);
  LineInfoPanelCanvas* canvas = window->Canvas();
  Mouse(canvas, wxEVT_LEFT_DOWN, 80 + 4, 100);
  ASSERT_TRUE(canvas->Marker().Dragging());
  EXPECT_TRUE(canvas->HasCapture());
  wxMouseCaptureLostEvent lost(canvas->GetId());
  lost.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(canvas->Marker().Dragging());
  Mouse(canvas, wxEVT_MOTION, 80 + 8, 100, true);
  EXPECT_EQ(canvas->Marker().Position(), 4) << "no drag after the capture was lost";
  if (canvas->HasCapture()) canvas->ReleaseMouse();

  struct Collector : CurveCollector {
    void AddCurve(const DoubleArray& data, const char* name) override {
      length = data.Length();
      this->name = name;
    }
    void FinishAdding() override { PendingMultiLineTarget = nullptr; }
    int length = 0;
    std::string name;
  } collector;
  PendingMultiLineTarget = &collector;
  Mouse(canvas, wxEVT_MOTION, 80 + 2, 100);
  EXPECT_EQ(StatusField(0), "Left Click to Add 1D-Data to Multiple Graph Window");
  Mouse(canvas, wxEVT_LEFT_DOWN, 80 + 2, 100);
  EXPECT_EQ(collector.length, 9);
  EXPECT_EQ(collector.name, window->FileName());
  EXPECT_EQ(canvas->Marker().Position(), 4) << "the adding click moves no marker";
  EXPECT_FALSE(canvas->HasCapture());
}

TEST_F(LineGraphTest, SavingByExtensionAndReopeningGivesTheSameData) {
  const std::vector<double> values = {1.0 / 3.0, -2.5e-300, 7, kNaN, 1e300, -kInf};
  LineInfoWindow* window = OpenLineGraph(values, "values.bin");
  ASSERT_NE(window, nullptr);
  InvalidSubstitutionText = "n/a";

  // Save As: tagged ASCII with a format of 17 digits reads back bit for
  // bit; a format with a string conversion is refused and asked again,
  // with the last accepted one offered.
  const std::string dat = PathOf("values.DAT");
  {
    guitest::ModalScript script;
    Entries entries;
    script.File(dat);
    EnterText(script, "%s", &entries);
    script.Message();
    EnterText(script, "%.17g", &entries);
    window->GraphFrame()->OnMenuCommand(kCmdFileSaveAs);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(script.Seen()[0].request.title, "Please Specify a Filename to Save");
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"The C-Format String \"%s\" is not Accepted.\nIt must hold "
                                       "exactly one Floating Point Conversion, e.g. \"%.6g\"."});
    ASSERT_EQ(entries.prompts.size(), 2u);
    EXPECT_EQ(entries.prompts[0],
              "Please Enter the C-Format String how the Ascii Data should be Saved");
    EXPECT_EQ(entries.defaults[0], "%.6g");
    EXPECT_EQ(entries.defaults[1], "%.6g") << "the last accepted format";
  }
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Line Graph:  values.DAT");
  EXPECT_STREQ(window->Data().GetFormat(), "%.17g");
  ChildWindow* reopened = OpenDataArrayDocument(dat.c_str());
  ASSERT_NE(reopened, nullptr);
  ExpectSameValues(static_cast<LineInfoWindow*>(reopened)->Data(), values);
  delete reopened;

  // Tagged binary: no question.
  const std::string bin = PathOf("copy.bin");
  SaveUnder(window, bin);
  reopened = OpenDataArrayDocument(bin.c_str());
  ASSERT_NE(reopened, nullptr);
  ExpectSameValues(static_cast<LineInfoWindow*>(reopened)->Data(), values);
  delete reopened;

  // Raw ASCII: one value a line, invalid values as the substitution text.
  const std::string asc = PathOf("raw.asc");
  {
    guitest::ModalScript script;
    EnterText(script, "%.3g");
    SaveUnder(window, asc);
  }
  EXPECT_EQ(testfiles::ReadText(asc), "0.333\n-2.5e-300\n7\nn/a\n1e+300\nn/a\n");
  InvalidSubstitutionText.clear();

  // Raw binary: the doubles alone.
  const std::string b1d = PathOf("raw.b1d");
  SaveUnder(window, b1d);
  const std::vector<unsigned char> bytes = testfiles::ReadAll(b1d);
  ASSERT_EQ(bytes.size(), values.size() * sizeof(double));
  for (std::size_t i = 0; i < values.size(); ++i) {
    double v;
    std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
    EXPECT_EQ(fieldtest::Bits(v), fieldtest::Bits(values[i])) << i;
  }

  // An extension the line graph does not write: refused with the reason,
  // nothing written.
  const std::string txt = PathOf("values.txt");
  {
    guitest::ModalScript script;
    script.Message();
    SaveUnder(window, txt);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"An Error Occurred While Saving the File!\nThis kind of "
                                       "window cannot be written as a \".txt\" file."});
  }
  EXPECT_FALSE(wxFileExists(txt));
  EXPECT_NE(guitest::ProtocolContents().find("\nThe window \"Line Graph:  values.txt\" was not "
                                             "saved as \"" + txt + "\". This kind of window "
                                             "cannot be written as a \".txt\" file."),
            std::string::npos);
}

TEST_F(LineGraphTest, ZoomThreeToOneOnAHundredSamplesAndBack) {
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) values.push_back(0.1 * i * i - 3.3 * i);
  LineInfoWindow* window = OpenLineGraph(values, "zoom.bin");
  ASSERT_NE(window, nullptr);
  window->GraphFrame()->OnMenuCommand(kCmdZoom3To1);
  EXPECT_EQ(window->DisplayLength(), 300);
  EXPECT_EQ(window->Zoom(), 3);
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Line Graph [3:1]:  zoom.bin");
  EXPECT_EQ(window->Canvas()->Marker().Position(), 149);
  char value[64];
  std::snprintf(value, sizeof value, "%.6g", values[49]);
  EXPECT_EQ(StatusField(1), std::string("Data at x = 49:  ") + value);
  EXPECT_EQ(StatusField(2), "300x256");
  EXPECT_EQ(window->GraphFrame()->GetClientSize(), wxSize(465, 321));

  window->GraphFrame()->OnMenuCommand(kCmdZoom1To1);
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Line Graph:  zoom.bin");
  ExpectSameValues(window->Data(), values);
}

TEST_F(LineGraphTest, ResultsGoInPlaceOrIntoANewWindowAsThePreferenceSays) {
  LineInfoWindow* window = OpenLineGraph({0, 0, 0, 10}, "shift.bin");
  ASSERT_NE(window, nullptr);
  LineInfoFrame* frame = window->GraphFrame();

  // In place: the window's own data change and count as unsaved.
  frame->OnMenuCommand(kCmdData1DShiftAverageTo0);
  ExpectSameValues(window->Data(), {-5, -5, -5, 5});
  EXPECT_FALSE(window->IsSaved());
  EXPECT_EQ(LineGraphs().size(), 1u);

  // New window: the source stays, the result is a "Noname" in its folder.
  graphtest::SetNewWindowPreference(true);
  frame->OnMenuCommand(kCmdData1DMirror);
  ExpectSameValues(window->Data(), {-5, -5, -5, 5});
  std::vector<LineInfoWindow*> windows = LineGraphs();
  ASSERT_EQ(windows.size(), 2u);
  LineInfoWindow* mirrored = windows[1];
  ExpectSameValues(mirrored->Data(), {5, -5, -5, -5});
  EXPECT_EQ(std::string(mirrored->FileName()).rfind(Folder() + "/Noname", 0), 0u)
      << mirrored->FileName();
  EXPECT_EQ(GetExtension(mirrored->FileName()).CStr(), std::string("dat"));

  // A refused operation opens no window; in place the data come back
  // unchanged. "nan" is reported as it is converted.
  Entries entries;
  {
    guitest::ModalScript script;
    EnterText(script, "nan", &entries);
    script.Message();
    frame->OnMenuCommand(kCmdData1DAddConstant);
    EXPECT_EQ(MessageTitles(script), std::vector<std::string>{"Floating Point Error"});
  }
  EXPECT_EQ(LineGraphs().size(), 2u);
  graphtest::SetNewWindowPreference(false);
  {
    guitest::ModalScript script;
    EnterText(script, "nan", &entries);
    script.Message();
    frame->OnMenuCommand(kCmdData1DAddConstant);
  }
  ExpectSameValues(window->Data(), {-5, -5, -5, 5});
  EXPECT_EQ(entries.defaults.back(), "nan") << "the refused entry is offered again";
  EXPECT_EQ(entries.prompts.back(), "Enter a Constant to Add");

  // A constant: the entry is remembered for the next time.
  {
    guitest::ModalScript script;
    EnterText(script, "-2*3", &entries);
    EnterText(script, "1", &entries, true);
    frame->OnMenuCommand(kCmdData1DMultiplyByConstant);
    ExpectSameValues(window->Data(), {30, 30, 30, -30});
    frame->OnMenuCommand(kCmdData1DMultiplyByConstant);
  }
  EXPECT_EQ(entries.defaults.back(), "-2*3");
  SCOPED_TRACE("Cancel changes nothing");
  ExpectSameValues(window->Data(), {30, 30, 30, -30});

  // The sum goes to a message and the protocol.
  {
    guitest::ModalScript script;
    script.Message();
    frame->OnMenuCommand(kCmdInfoSum);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"\"Line Graph:  shift.bin\"  Sum: 60"});
  }
  EXPECT_NE(guitest::ProtocolContents().find("\n\"Line Graph:  shift.bin\"  Sum: 60\n"),
            std::string::npos);
}

TEST_F(LineGraphTest, CopyAndPasteCarryTheValuesAndTheName) {
  LineInfoWindow* first = OpenLineGraph({1.5, 2.25, -3}, "first.bin");
  LineInfoWindow* second = OpenLineGraph({9, 9}, "second.bin");
  ASSERT_TRUE(first && second);
  first->GraphFrame()->OnMenuCommand(kCmdEditCopy);
  EXPECT_STREQ(GetCopied1DDataName(), first->FileName());
  graphtest::SetNewWindowPreference(true);
  second->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ExpectSameValues(second->Data(), {1.5, 2.25, -3});
  EXPECT_EQ(second->GraphFrame()->GetTitle(), "Line Graph:  first.bin");
  EXPECT_EQ(second->DisplayLength(), 3);
  EXPECT_EQ(LineGraphs().size(), 2u) << "always in place";

  // Text copied by another program: the window has no name afterwards.
  SetCopied1DDataName(nullptr);
  ASSERT_TRUE(CopyTextToClipboard("4;5:6\n7"));
  second->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ExpectSameValues(second->Data(), {4, 5, 6, 7});
  EXPECT_EQ(second->GraphFrame()->GetTitle(), "");
  EXPECT_FALSE(second->IsSaved());
  // Text without numbers changes nothing.
  ASSERT_TRUE(CopyTextToClipboard(" \n"));
  second->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ExpectSameValues(second->Data(), {4, 5, 6, 7});
}

TEST_F(LineGraphTest, ChangeFiletypeOpensAProfileAndTheMenusFitTheWindow) {
  LineInfoWindow* window = OpenLineGraph({0, 1, 2, 1, 0}, "x.dat", FileCode::Ascii);
  ASSERT_NE(window, nullptr);
  ThisMenuBar* bar = TheMenuBar();
  for (int id : {kCmdFileSave, kCmdFileSaveAs, kCmdType1DIntegralDataTomography,
                 kCmdType1DIntegralDataAbelTransform, kCmdType1DAbelReconstruction, kCmdEditCopy,
                 kCmdEditPaste, kCmdData1DAddConstant, kCmdData1DShiftAverageTo0, kCmdData1DMirror,
                 kCmdData1DEditValuesManually, kCmdViewRefresh, kCmdZoom3To1, kCmdInfoLineData,
                 kCmdInfoLineGraph, kCmdInfoSum})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  for (int id : {kCmdType2DPhaseData, kCmdData1DClip, kCmdData1DRescale, kCmdData1DLeftSideOnly,
                 kCmdData1DDetermineCenter, kCmdData1DSubtractDistribution, kCmdData1DMeanValue,
                 kCmdInfoHistogram})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;

  window->GraphFrame()->OnMenuCommand(kCmdType1DIntegralDataAbelTransform);
  auto* frame = dynamic_cast<ProjectionFrame*>(ActiveChildFrame());
  ASSERT_NE(frame, nullptr);
  ProjectionWindow* profile = frame->Window();
  EXPECT_EQ(profile->Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  EXPECT_EQ(frame->GetTitle(), "Integral Abel:  x.abl");
  ExpectSameValues(profile->Data(), {0, 1, 2, 1, 0});
  ExpectSameValues(window->Data(), {0, 1, 2, 1, 0});
}

}  // namespace
