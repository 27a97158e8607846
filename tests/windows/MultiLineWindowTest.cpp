// The multi-line graph in the running program: a new graph from the main
// frame, curves added from files the core wrote and drawn in their colours
// under one range, the marker dragged with the status line following, the
// legend's popup menu (remove, extract, colour), click-to-add from the 1D
// windows, paste, Clear All, "Add n 1D Data Files", and the saved table
// compared with a table computed by hand.
#include <gtest/gtest.h>
#include <wx/colourdata.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "forms/FormKit.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

using graphtest::EnterText;
using graphtest::Entries;
using graphtest::ExpectSameValues;
using graphtest::PixelOf;
using graphtest::StatusField;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Settle;

const wxColour kBlack(0, 0, 0);
const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);
const wxColour kGrey(128, 128, 128);

// The level of a value over the range 0..20: v 256 / 20 truncated, the
// top row (255) from 20 on.
int LevelOver0To20(double v) {
  if (v >= 20.0) return 255;
  return static_cast<int>(v * (256.0 / 20.0));
}

class MultiLineTest : public graphtest::Graph1DTest {
 protected:
  void TearDown() override {
    SetPopupMenuRunner(nullptr);
    SetColourDialogRunner(nullptr);
    InvalidSubstitutionText.clear();
    AsciiDelimiter = ' ';
    Graph1DTest::TearDown();
  }

  // A new graph, shown as the main frame shows it.
  static MultiLineWindow* NewGraph() {
    MainFrameOrNull()->OnMenuCommand(kCmdNewMultilineGraph);
    std::vector<MultiLineWindow*> graphs = OpenWindows<MultiLineFrame>();
    return graphs.empty() ? nullptr : graphs.back();
  }
  static void AddFiles(MultiLineWindow* graph, const std::vector<std::string>& files) {
    ModalScript script;
    script.Files(files);
    graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAdd1DDataFiles);
    EXPECT_TRUE(script.Done());
  }
  static void Add(MultiLineWindow* graph, const std::vector<double>& values, const char* name,
                  std::uint32_t kind = Kind1DGeneral) {
    DoubleArray data = fieldtest::FromValues(values, kind);
    ASSERT_TRUE(graph->AddLine(data, name));
  }
  static std::vector<std::string> Names(const MultiLineWindow* graph) {
    std::vector<std::string> names;
    for (int i = 0; i < graph->Graph().Count(); ++i) names.push_back(graph->Graph().CurveAt(i).name);
    return names;
  }
  // A mouse event of a legend line, at its point (x, y).
  static void LegendMouse(ColourMessage* legend, wxEventType type, int x = 2, int y = 2) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetRightDown(type == wxEVT_RIGHT_DOWN);
    event.SetEventObject(legend);
    legend->GetEventHandler()->ProcessEvent(event);
    Settle();
  }
  // Answers the next popup menu with the item, recording its items.
  void AnswerPopup(int item) {
    SetPopupMenuRunner([this, item](wxWindow* owner, wxMenu& menu, const wxPoint& at) {
      popupOwner = owner;
      popupAt = at;
      popupItems.clear();
      for (wxMenuItem* entry : menu.GetMenuItems())
        popupItems.push_back(std::string(entry->GetItemLabel().utf8_str()) + "|" +
                             std::string(entry->GetHelp().utf8_str()));
      return item;
    });
  }
  // Saves under the name through the save road of a named window.
  static void SaveUnder(MultiLineWindow* graph, const std::string& path) {
    graph->SetFileName(path.c_str(), false);
    graph->SetNamed(true);
    graph->GraphFrame()->OnMenuCommand(kCmdFileSave);
  }

  wxWindow* popupOwner = nullptr;
  wxPoint popupAt;
  std::vector<std::string> popupItems;
};

TEST_F(MultiLineTest, CurvesFromFilesShareOneRangeAndAreDrawnInTheirColours) {
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  const std::string title(graph->GraphFrame()->GetTitle().utf8_str());
  EXPECT_EQ(title.rfind("Multiline Graph:  Noname", 0), 0u) << title;
  EXPECT_EQ(title.substr(title.size() - 4), ".asc");
  EXPECT_TRUE(graph->IsSaved());
  EXPECT_FALSE(graph->IsNamed());
  // An empty graph, 400 wide, on a display 1280 wide: 562 x 318 fit.
  EXPECT_EQ(graph->GraphFrame()->GetClientSize(), wxSize(565, 321));
  ThisMenuBar* bar = TheMenuBar();
  for (int id : {kCmdFileSave, kCmdFileSaveAs, kCmdViewRefresh, kCmdMultiLineAddSingle,
                 kCmdMultiLineAdd1DDataFiles, kCmdMultiLineAddN1DDataFiles, kCmdMultiLineClearAll,
                 kCmdEditPaste})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  for (int id : {kCmdEditCopy, kCmdInfoLineData, kCmdInfoLineGraph, kCmdInfoSum, kCmdZoom1To1})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;

  // 0..1 over 200 samples as tagged ASCII, 10..20 over 300 samples as
  // binary Abel data; a text file and a file shorter than its header are
  // passed over without a word.
  std::vector<double> a, b;
  for (int i = 0; i < 200; ++i) a.push_back(i / 199.0);
  for (int i = 0; i < 300; ++i) b.push_back(10.0 + 10.0 * std::sin(i / 299.0 * M_PI / 2));
  const std::string fileA = graphtest::WriteDataFile(PathOf("a.dat"), a, Kind1DGeneral,
                                                     FileCode::Ascii);
  const std::string fileB = graphtest::WriteDataFile(PathOf("b.abl"), b, Kind1DAbelIntegral,
                                                     FileCode::Binary);
  const std::string notes = PathOf("notes.txt");
  testfiles::WriteText(notes, "1 2 3\n");
  const std::string shortFile = PathOf("short.bin");
  testfiles::WriteText(shortFile, "1d 100\n");
  AddFiles(graph, {fileA, notes, fileB, shortFile});
  ASSERT_EQ(graph->Graph().Count(), 2);
  EXPECT_EQ(Names(graph), (std::vector<std::string>{fileA, fileB}));
  ExpectSameValues(graph->Graph().CurveAt(0).data, a);
  ExpectSameValues(graph->Graph().CurveAt(1).data, b);
  EXPECT_EQ(graph->Graph().CurveAt(1).data.Kind(), Kind1DAbelIntegral);
  EXPECT_EQ(graph->Graph().Low(), 0.0);
  EXPECT_EQ(graph->Graph().High(), 20.0);
  EXPECT_TRUE(graph->GraphFrame()->IsShown());
  EXPECT_EQ(StatusField(2), "300x256");
  EXPECT_EQ(StatusField(1), "Line at x = 0");

  // The legend: one line per curve in its colour, 80 pixels in, one more
  // line's room below the last.
  ASSERT_EQ(graph->Legends().size(), 2u);
  const int h = graph->Legends()[0]->GetClientSize().y;
  EXPECT_GT(h, 5);
  EXPECT_EQ(graph->Legends()[0]->GetPosition(), wxPoint(80, 20));
  EXPECT_EQ(graph->Legends()[1]->GetPosition(), wxPoint(80, 20 + h + 5));
  EXPECT_EQ(graph->Legends()[0]->TextColour(), kBlack);
  EXPECT_EQ(graph->Legends()[1]->TextColour(), kRed);
  EXPECT_EQ(graph->LegendArea()->GetSize().y, (h + 5) * 3 + 20);
  // 460 x 318 and the legend fit: a 3-pixel margin.
  EXPECT_EQ(graph->GraphFrame()->GetClientSize(), wxSize(463, 318 + (h + 5) * 3 + 20 + 3));

  // Each curve in its colour at its level over the common range; a white
  // plot in a black border one pixel outside it.
  const wxImage image = graphtest::Render(graph->Canvas());
  for (int i : {20, 60, 100, 160, 190}) {
    const int row = 285 - LevelOver0To20(a[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(graphtest::RowsWithColour(image, 80 + i, row - 1, row + 1, kBlack).empty())
        << "curve 0, sample " << i;
  }
  for (int i : {20, 60, 100, 160, 200, 250, 290}) {
    const int row = 285 - LevelOver0To20(b[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(graphtest::RowsWithColour(image, 80 + i, row - 1, row + 1, kRed).empty())
        << "curve 1, sample " << i;
    EXPECT_TRUE(graphtest::RowsWithColour(image, 80 + i, 180, 270, kRed).empty())
        << "curve 1 stays in the upper half";
  }
  EXPECT_EQ(PixelOf(image, 90, 100), wxColour(255, 255, 255));
  EXPECT_EQ(PixelOf(image, 79, 100), kBlack);
  EXPECT_EQ(PixelOf(image, 80 + 300, 100), kBlack);
  EXPECT_EQ(PixelOf(image, 200, 29), kBlack);
  EXPECT_EQ(PixelOf(image, 200, 286), kBlack);
  // The marker starts at index 0, in grey over the plot's height.
  EXPECT_EQ(graphtest::RowsWithColour(image, 80, 30, 285, kGrey).size(), 256u);
  Screenshot("multi-line-graph");
}

TEST_F(MultiLineTest, TheMarkerIsDraggedAndThePointerReadsTheCommonRange) {
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  Add(graph, {0.0, 1.0}, "low");
  Add(graph, std::vector<double>(100, 20.0), "flat");
  Add(graph, {10.0}, "ten");
  MultiLineCanvas* canvas = graph->Canvas();
  ASSERT_EQ(canvas->Marker().Position(), 0);

  // The value 10 lies on level 128, row 157; the pointer there reads 10.
  EXPECT_EQ(graph->Graph().CurveAt(2).levels[0], 128);
  graphtest::Mouse(canvas, wxEVT_MOTION, 80 + 50, 157);
  EXPECT_EQ(StatusField(3), "(50:127)  10");
  EXPECT_EQ(StatusField(0), "");
  // Beyond the plot the index is clamped, the row is not.
  graphtest::Mouse(canvas, wxEVT_MOTION, 2, 300);
  EXPECT_EQ(StatusField(3), "(0:270)  -1.17188");

  // Within 5 columns of the marker a press grabs it.
  graphtest::Drag(canvas, 80 + 2, 80 + 30, 100);
  EXPECT_EQ(canvas->Marker().Position(), 30);
  EXPECT_FALSE(canvas->HasCapture());
  EXPECT_EQ(StatusField(1), "Line at x = 30");
  EXPECT_EQ(StatusField(3), "(30:70)  14.4531");
  EXPECT_EQ(StatusField(2), "100x256");
  const wxImage image = graphtest::Render(canvas);
  EXPECT_EQ(graphtest::RowsWithColour(image, 80 + 30, 30, 285, kGrey).size(), 256u);
  EXPECT_LT(graphtest::RowsWithColour(image, 80, 30, 285, kGrey).size(), 10u);
  // Far from the marker a press moves nothing; r refreshes and keeps it.
  graphtest::Drag(canvas, 80 + 60, 80 + 70, 100);
  EXPECT_EQ(canvas->Marker().Position(), 30);
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = 'R';
  canvas->GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(canvas->Marker().Position(), 30);

  // A new curve rebuilds the plot: the marker starts at 0 again.
  Add(graph, std::vector<double>(150, 5.0), "wide");
  EXPECT_EQ(graph->Canvas()->Marker().Position(), 0);
  EXPECT_EQ(graph->Canvas()->Plot().width, 150);
}

TEST_F(MultiLineTest, TheLegendsPopupRemovesExtractsAndRecolours) {
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  Add(graph, {0, 1, 2, 1, 0}, PathOf("line.dat").c_str());
  Add(graph, {0, 3, 5, 3, 0}, PathOf("flame.abl").c_str(), Kind1DAbelIntegral);
  Add(graph, {4, 4, 4}, PathOf("third.dat").c_str());
  Add(graph, {1, 2}, PathOf("fourth.dat").c_str());

  // Hovering names the popup. Read at once: the display's own pointer,
  // wherever it rests, may move over the canvas while the loop settles.
  {
    wxMouseEvent hover(wxEVT_MOTION);
    hover.SetPosition(wxPoint(2, 2));
    hover.SetEventObject(graph->Legends()[1]);
    graph->Legends()[1]->GetEventHandler()->ProcessEvent(hover);
    EXPECT_EQ(StatusField(0), "Right Double Click for Popup Menu");
    Settle();
  }

  // Delete: the curve goes, the others keep their colours.
  AnswerPopup(kPopupDelete);
  const wxPoint third = graph->Legends()[2]->GetPosition();
  LegendMouse(graph->Legends()[2], wxEVT_RIGHT_DOWN, 3, 4);
  EXPECT_EQ(popupItems,
            (std::vector<std::string>{"&Delete|Remove 1D-Data", "&Extract|Extract 1D-Data",
                                      "&Colour|"}));
  EXPECT_EQ(popupOwner, graph->LegendArea());
  EXPECT_EQ(popupAt, third + wxPoint(3, 4)) << "the point in the legend area";
  ASSERT_EQ(graph->Graph().Count(), 3);
  EXPECT_EQ(Names(graph), (std::vector<std::string>{PathOf("line.dat"), PathOf("flame.abl"),
                                                    PathOf("fourth.dat")}));
  ASSERT_EQ(graph->Legends().size(), 3u);
  EXPECT_EQ(graph->Legends()[2]->Text(), "fourth.dat");
  EXPECT_EQ(graph->Legends()[2]->TextColour(), wxColour(0, 128, 0));
  EXPECT_EQ(graph->Graph().ColourOf(2), (CurveColour{0, 128, 0}));

  // A double click extracts a copy: a projection window for Abel data,
  // a line graph for general data; the graph keeps the curve.
  LegendMouse(graph->Legends()[1], wxEVT_LEFT_DCLICK);
  std::vector<ProjectionWindow*> profiles = OpenWindows<ProjectionFrame>();
  ASSERT_EQ(profiles.size(), 1u);
  ExpectSameValues(profiles[0]->Data(), {0, 3, 5, 3, 0});
  EXPECT_EQ(profiles[0]->Kind(), Kind1DAbelIntegral);
  EXPECT_STREQ(profiles[0]->FileName(), PathOf("flame.abl").c_str());
  AnswerPopup(kPopupExtract);
  LegendMouse(graph->Legends()[0], wxEVT_RIGHT_DOWN);
  std::vector<LineInfoWindow*> lines = OpenWindows<LineInfoFrame>();
  ASSERT_EQ(lines.size(), 1u);
  ExpectSameValues(lines[0]->Data(), {0, 1, 2, 1, 0});
  EXPECT_STREQ(lines[0]->FileName(), PathOf("line.dat").c_str());
  EXPECT_EQ(graph->Graph().Count(), 3);

  // Colour: the dialog starts from the shared colour data; OK colours the
  // curve and its legend, Cancel changes nothing.
  wxColour offered;
  SetColourDialogRunner([&offered](wxWindow*, wxColourData& data) {
    offered = data.GetColour();
    EXPECT_TRUE(data.GetChooseFull());
    data.SetColour(wxColour(10, 200, 30));
    return true;
  });
  AnswerPopup(kPopupColour);
  LegendMouse(graph->Legends()[0], wxEVT_RIGHT_DOWN);
  EXPECT_EQ(graph->Graph().ColourOf(0), (CurveColour{10, 200, 30}));
  EXPECT_EQ(graph->Legends()[0]->TextColour(), wxColour(10, 200, 30));
  const wxImage image = graphtest::Render(graph->Canvas());
  const int row = 285 - graph->Graph().CurveAt(0).levels[2];
  EXPECT_EQ(PixelOf(image, 82, row), wxColour(10, 200, 30));
  SetColourDialogRunner([&offered](wxWindow*, wxColourData& data) {
    offered = data.GetColour();
    data.SetColour(wxColour(1, 1, 1));
    return false;
  });
  LegendMouse(graph->Legends()[1], wxEVT_RIGHT_DOWN);
  EXPECT_EQ(offered, wxColour(10, 200, 30)) << "the last colour chosen";
  EXPECT_EQ(graph->Graph().ColourOf(1), (CurveColour{255, 0, 0}));

  // Nothing chosen: nothing happens.
  AnswerPopup(wxID_NONE);
  LegendMouse(graph->Legends()[1], wxEVT_RIGHT_DOWN);
  EXPECT_EQ(graph->Graph().Count(), 3);
}

// The curves of an Abel analysis of a file far from the working folder: the
// legend names them by their file names, longer tails only where two
// names end alike, and every line is shown whole.
TEST_F(MultiLineTest, LegendLinesNameTheCurvesShortlyAndAreShownWhole) {
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  const std::string far = "/measurements/2024/combustion/flame-series/run-0042/evaluation/";
  const std::vector<std::string> suffixes = {"-four-Deviations.dat", "-fint-Deviations.dat",
                                             "-four-Chi.dat", "-fint-Chi.Dat",
                                             "-four-Curvature.dat", "-fint-Curvature.dat"};
  std::vector<std::string> expected;
  for (const std::string& suffix : suffixes) {
    Add(graph, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, (far + "profile" + suffix).c_str());
    expected.push_back("profile" + suffix);
  }
  // Inside the working folder: relative to it; the file outside it with
  // the same name shows its folder.
  Add(graph, {1, 2, 3}, PathOf("lens/profile-four-Chi.dat").c_str());
  expected.push_back("lens/profile-four-Chi.dat");
  expected[2] = "evaluation/profile-four-Chi.dat";
  // A second file of one name: both show the folders that set them apart.
  Add(graph, {3, 2, 1}, "/data/elsewhere/evaluation/profile-four-Curvature.dat");
  expected[4] = "run-0042/evaluation/profile-four-Curvature.dat";
  expected.push_back("elsewhere/evaluation/profile-four-Curvature.dat");

  auto legendTexts = [graph] {
    std::vector<std::string> texts;
    for (const ColourMessage* legend : graph->Legends()) texts.push_back(legend->Text());
    return texts;
  };
  EXPECT_EQ(legendTexts(), expected);
  guitest::Settle();
  const wxSize area = graph->LegendArea()->GetClientSize();
  for (const ColourMessage* legend : graph->Legends()) {
    EXPECT_TRUE(wxRect(area).Contains(legend->GetRect()))
        << legend->Text() << " ends at " << legend->GetRect().GetRight() << " of " << area.x;
    EXPECT_GE(legend->GetClientSize().x, legend->GetTextExtent(wxString::FromUTF8(legend->Text())).x);
  }
  EXPECT_EQ(Names(graph)[4], far + "profile-four-Curvature.dat") << "the curve keeps its name";
  Screenshot("multi-line-legend");

  // The second file gone, its namesake is named by its file name again.
  AnswerPopup(kPopupDelete);
  LegendMouse(graph->Legends()[7], wxEVT_RIGHT_DOWN);
  ASSERT_TRUE(guitest::PumpUntil([graph] { return graph->Graph().Count() == 7; }));
  expected.pop_back();
  expected[4] = "profile-four-Curvature.dat";
  EXPECT_EQ(legendTexts(), expected);
}

TEST_F(MultiLineTest, AClickIntoALineGraphOrProfileAddsItsCurve) {
  LineInfoWindow* line = OpenLineGraph({3, 1, 4, 1, 5, 9, 2}, "pi.dat");
  ProjectionWindow* profile =
      OpenFile<ProjectionWindow>({0, 5, 7, 5, 0}, "clicked.abl", Kind1DAbelIntegral);
  ASSERT_TRUE(line && profile);
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);

  graph->GraphFrame()->OnMenuCommand(kCmdToolAdd);
  EXPECT_EQ(PendingMultiLineTarget, graph);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdMultiLineAddSingle));
  EXPECT_EQ(StatusField(0), "Click on 1D-Data to Add to Multi-Line-Graph");
  const int marker = line->Canvas()->Marker().Position();
  graphtest::Mouse(line->Canvas(), wxEVT_MOTION, 80 + 1, 100);
  EXPECT_EQ(StatusField(0), "Left Click to Add 1D-Data to Multiple Graph Window");
  graphtest::Mouse(line->Canvas(), wxEVT_LEFT_DOWN, 80 + marker, 100);
  Settle();
  EXPECT_EQ(PendingMultiLineTarget, nullptr) << "one click ends the waiting";
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdMultiLineAddSingle));
  EXPECT_EQ(line->Canvas()->Marker().Position(), marker) << "the click moves no marker";
  ASSERT_EQ(graph->Graph().Count(), 1);
  EXPECT_EQ(Names(graph), std::vector<std::string>{line->FileName()});
  ExpectSameValues(graph->Graph().CurveAt(0).data, {3, 1, 4, 1, 5, 9, 2});
  ExpectSameValues(line->Data(), {3, 1, 4, 1, 5, 9, 2});
  EXPECT_TRUE(graph->GraphFrame()->IsShown());
  // A second click adds nothing.
  graphtest::Mouse(line->Canvas(), wxEVT_LEFT_UP, 80 + marker, 100);
  graphtest::Mouse(line->Canvas(), wxEVT_LEFT_DOWN, 80 + 2, 100);
  EXPECT_EQ(graph->Graph().Count(), 1);

  // From a projection window, through the menu item.
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  graphtest::Mouse(profile->Canvas(), wxEVT_LEFT_DOWN, 80 + 2, 100);
  Settle();
  ASSERT_EQ(graph->Graph().Count(), 2);
  EXPECT_EQ(graph->Graph().CurveAt(1).name, profile->FileName());
  EXPECT_EQ(graph->Graph().CurveAt(1).data.Kind(), Kind1DAbelIntegral);
  EXPECT_EQ(PendingMultiLineTarget, nullptr);

  // The same command twice ends the waiting without a click; a second
  // graph that waits takes the place of the first.
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  EXPECT_EQ(PendingMultiLineTarget, nullptr);
  EXPECT_EQ(StatusField(0), "");
  MultiLineWindow* other = NewGraph();
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  other->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  EXPECT_EQ(PendingMultiLineTarget, other);
  other->Close();
  Settle();
  EXPECT_EQ(PendingMultiLineTarget, nullptr) << "a closed graph waits no more";

  // A full graph refuses a thirteenth curve and stops waiting.
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddSingle);
  for (int i = 2; i < kMaxCurves; ++i) Add(graph, {1.0 * i}, "more");
  DoubleArray thirteenth = fieldtest::FromValues({7.0});
  EXPECT_FALSE(graph->AddLine(thirteenth, "13"));
  EXPECT_EQ(thirteenth.Length(), 1);
  graph->Show(true);
  EXPECT_EQ(PendingMultiLineTarget, nullptr);
  for (int id : {kCmdMultiLineAddSingle, kCmdMultiLineAdd1DDataFiles, kCmdMultiLineAddN1DDataFiles,
                 kCmdEditPaste})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdMultiLineClearAll));
}

TEST_F(MultiLineTest, PasteClearAllAndAddingNFiles) {
  LineInfoWindow* line = OpenLineGraph({1.5, 2.25, -3}, "copied.bin");
  ASSERT_NE(line, nullptr);
  line->GraphFrame()->OnMenuCommand(kCmdEditCopy);
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  graph->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ASSERT_EQ(graph->Graph().Count(), 1);
  EXPECT_EQ(graph->Graph().CurveAt(0).name, line->FileName());
  ExpectSameValues(graph->Graph().CurveAt(0).data, {1.5, 2.25, -3});
  // Numbers from another program: a curve without a name, whose legend
  // line can still be clicked.
  SetCopied1DDataName(nullptr);
  ASSERT_TRUE(CopyTextToClipboard("4;5:6\n7"));
  graph->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ASSERT_EQ(graph->Graph().Count(), 2);
  EXPECT_EQ(graph->Graph().CurveAt(1).name, "");
  EXPECT_GT(graph->Legends()[1]->GetClientSize().x, 5);
  EXPECT_GT(graph->Legends()[1]->GetClientSize().y, 5);
  ASSERT_TRUE(CopyTextToClipboard("no numbers"));
  graph->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  EXPECT_EQ(graph->Graph().Count(), 2);

  // Clear All: no curves, no legend, the colour table as it was.
  ASSERT_TRUE(graph->RemoveLine(0));
  const int plotWidth = graph->Canvas()->Plot().width;
  graph->GraphFrame()->OnMenuCommand(kCmdMultiLineClearAll);
  EXPECT_EQ(graph->Graph().Count(), 0);
  EXPECT_TRUE(graph->Legends().empty());
  EXPECT_FALSE(graph->LegendArea()->IsShown());
  EXPECT_EQ(graph->Graph().GraphWidth(), 0);
  EXPECT_EQ(graph->Canvas()->Plot().width, plotWidth) << "the canvas is not rebuilt";
  EXPECT_EQ(graph->Canvas()->Marker().Position(), 0);
  const wxImage image = graphtest::Render(graph->Canvas());
  // A border two columns wide, the marker over the second one.
  EXPECT_EQ(PixelOf(image, 79, 100), kBlack);
  EXPECT_EQ(PixelOf(image, 80, 29), kBlack);
  EXPECT_EQ(PixelOf(image, 80, 100), kGrey);
  EXPECT_NE(PixelOf(image, 85, 100), wxColour(255, 255, 255));
  Add(graph, {1, 2}, "after");
  EXPECT_EQ(graph->Graph().ColourOf(0), (CurveColour{255, 0, 0}))
      << "the colour that followed the removed one";

  // Add n: the count is asked with the room left, then the names.
  const std::string a =
      graphtest::WriteDataFile(PathOf("n1.dat"), {1, 2, 3}, Kind1DGeneral, FileCode::Ascii);
  const std::string b =
      graphtest::WriteDataFile(PathOf("n2.pjn"), {0, 1, 0}, Kind1DProjection, FileCode::Binary);
  {
    ModalScript script;
    Entries seen;
    EnterText(script, "12", &seen);
    script.Message(AnswerOk);
    graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddN1DDataFiles);
    EXPECT_EQ(seen.prompts[0],
              "Please Enter the Number n of Files\nto Add to Multiline Graph  (1 <= n <= 11)");
    EXPECT_EQ(seen.defaults[0], "2");
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Invalid Number of Files Entered!"});
    EXPECT_EQ(graphtest::MessageTitles(script),
              std::vector<std::string>{"Error in Add Files to Multiline Graph"});
  }
  EXPECT_EQ(graph->Graph().Count(), 1);
  {
    ModalScript script;
    Entries seen;
    EnterText(script, "2", &seen);
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Select Files");
      guitest::Type(d, "Nr.  1", b);
      guitest::Type(d, "Nr.  2", a);
      d.Press(DialogOk);
    });
    graph->GraphFrame()->OnMenuCommand(kCmdMultiLineAddN1DDataFiles);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Names(graph), (std::vector<std::string>{"after", b, a}));
  EXPECT_EQ(graph->Graph().CurveAt(1).data.Kind(), Kind1DProjection);
  EXPECT_TRUE(graph->GraphFrame()->IsShown());
}

TEST_F(MultiLineTest, TheSavedTableHasOneColumnPerCurve) {
  MultiLineWindow* graph = NewGraph();
  ASSERT_NE(graph, nullptr);
  Add(graph, {1.0, 2.5, -3.0}, "three");
  Add(graph, {4.0, -1.0}, "two");

  // Save As: the format (a refused one asked again), then the fill value.
  const std::string path = PathOf("table.asc");
  {
    ModalScript script;
    Entries seen;
    script.File(path);
    EnterText(script, "%d", &seen);
    script.Message();
    EnterText(script, "%.6g", &seen);
    EnterText(script, "invalid", &seen);
    graph->GraphFrame()->OnMenuCommand(kCmdFileSaveAs);
    ASSERT_TRUE(script.Done());
    ASSERT_EQ(seen.prompts.size(), 3u);
    EXPECT_EQ(seen.prompts[0],
              "Please Enter the C-Format String how the Ascii Data should be Saved");
    EXPECT_EQ(seen.defaults[0], "%.6g");
    EXPECT_EQ(seen.prompts[2], "Please Enter Fill-Up Value for Shorter 1D-Data");
    EXPECT_EQ(seen.defaults[2], "invalid");
  }
  EXPECT_EQ(testfiles::ReadText(path), "1 4 \n2.5 -1 \n-3 nan \n");
  EXPECT_EQ(graph->GraphFrame()->GetTitle(), "Multiline Graph:  table.asc");
  EXPECT_TRUE(graph->IsNamed());

  // Tab delimiter and a text for invalid values: the fill value NaN is
  // written as that text.
  AsciiDelimiter = '\t';
  InvalidSubstitutionText = "NA";
  {
    ModalScript script;
    Entries seen;
    EnterText(script, "%.3f", &seen);
    EnterText(script, "nan", &seen);
    SaveUnder(graph, path);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(seen.defaults[0], "%.6g") << "the format entered last";
  }
  EXPECT_EQ(testfiles::ReadText(path), "1.000\t4.000\t\n2.500\t-1.000\t\n-3.000\tNA\t\n");

  // One curve: no fill value is asked.
  ASSERT_TRUE(graph->RemoveLine(1));
  {
    ModalScript script;
    EnterText(script, "%g");
    SaveUnder(graph, path);
    ASSERT_TRUE(script.Done());
  }
  EXPECT_EQ(testfiles::ReadText(path), "1\t\n2.5\t\n-3\t\n");

  // No curves: nothing is asked and the save succeeds; the file keeps what
  // it held.
  graph->ClearAll();
  {
    ModalScript script;
    SaveUnder(graph, path);
    EXPECT_TRUE(script.Seen().empty());
  }
  EXPECT_EQ(testfiles::ReadText(path), "1\t\n2.5\t\n-3\t\n");
}

}  // namespace
