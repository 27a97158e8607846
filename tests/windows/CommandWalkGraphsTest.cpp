// The command walk over the 1D windows, the histogram and the file pool: in
// each state that changes what their menus offer, every item the menu bar
// enables reaches the code that runs it, and the frames' answer follows
// their tables (a command they run is claimed, one they pass on is not).
#include <gtest/gtest.h>
#include <wx/listbox.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/TomoData.h"
#include "documents/FakeProjections.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "windows/AbelMethods.h"
#include "windows/CommandWalk.h"
#include "windows/FilePoolTestSupport.h"
#include "windows/FilePoolWindow.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/HistogramWindow.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/Table1DWindow.h"
#include "wxkit/OwnedFrame.h"
#include "wxkit/Shell.h"

namespace {

using pooltest::AddFiles;
using pooltest::Mark;
using pooltest::NewPool;

using guitest::ExpectEnabledItemsRun;
using guitest::ModalScript;
using guitest::Settle;

// Each test opens real windows through the 1D fixture. The helpers write files under PathOf for
// the pool tests and hand back their paths.
class CommandWalkGraphsTest : public graphtest::Graph1DTest {
 protected:
  // A nine-value profile that rises from 0 to 4 and falls back to 0, opened as a ProjectionWindow
  // of the kind the case names.
  ProjectionWindow* Profile(const std::string& name, std::uint32_t kind) {
    return OpenFile<ProjectionWindow>({0, 1, 2, 3, 4, 3, 2, 1, 0}, name, kind);
  }
  static DataWindow1D* LastTable() {
    // The last DataFrame1D that OpenWindows lists, or null when it lists none. The table tests
    // check it right after a command opens a table.
    std::vector<DataWindow1D*> tables = OpenWindows<DataFrame1D>();
    return tables.empty() ? nullptr : tables.back();
  }

  // --- Files a pool takes ----------------------------------------------------------------
  std::string FieldFile(const std::string& name, std::uint32_t kind) {
    const std::string path = PathOf(name);
    // Two rows mixing negative, positive and fractional values, so the field is more than a plain
    // ramp.
    const DoubleField field = fieldtest::FromRows({{-1, 2, 0.5}, {3, -2, 1}}, kind);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void, and this helper returns the path.
    EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* f) { return field.Write(f, 0x849, "%.6g"); }))
        << path;
    return path;
  }
  std::string ImageFile(const std::string& name) {
    const std::string path = PathOf(name);
    // An 8×4 ramp of bytes, written as a binary image.
    const ByteField image = fieldtest::Ramp(8, 4);
    EXPECT_TRUE(testfiles::WriteFile(
        path, [&](FILE* f) { return image.Write(f, FileCode::BinaryImage, "%d"); }))
        << path;
    return path;
  }
  std::string ProfileFile(const std::string& name) {
    // A five-value 1D projection written in binary, used alone in a pool and as a member of the
    // tomographic input.
    return graphtest::WriteDataFile(PathOf(name), {1, 2, 3, 2, 1}, Kind1DProjection,
                                    FileCode::Binary);
  }
  // A tomographic input of two projection files beside it.
  std::string TomoFile(const std::string& name) {
    // Each entry gets angle 90·i, which gives 0 and 90 degrees. It also gets a profile file named
    // t0.pjn or t1.pjn, written first so that the name it stores points at a file that exists.
    tEntry<tomoProjection> list;
    for (int i = 0; i < 2; ++i) {
      tomoProjection& p = list.At(i);
      p.angle = 90.0 * i;
      const std::string profile = "t" + std::to_string(i) + ".pjn";
      ProfileFile(profile);
      p.name = NewString::Copy(PathOf(profile).c_str());
      p.data = fieldtest::FromValues({1, 2, 3, 2, 1}, Kind1DProjection);
    }
    // The input is built from the filled list and then written. Only the .tom path is returned, so
    // a pool adds that one file and not the profiles beside it.
    const TomoData data(list);
    const std::string path = PathOf(name);
    EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* f) { return data.Write(f); })) << path;
    return path;
  }

};

TEST_F(CommandWalkGraphsTest, LineGraphInEachOfItsStates) {
  LineInfoWindow* graph = OpenLineGraph({1, 4, 2, 8, 5, 7}, "curve.bin");
  ASSERT_NE(graph, nullptr);
  ExpectEnabledItemsRun("line graph: with data");
  // Zoom 3:1 has to be offered before it is chosen directly on the graph frame.
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdZoom3To1));

  graph->GraphFrame()->OnMenuCommand(kCmdZoom3To1);
  // The command is run directly on the frame, so the new zoom is checked before the menus are
  // walked again.
  ASSERT_EQ(graph->Zoom(), 3);
  ExpectEnabledItemsRun("line graph: stretched 3:1");

  // The results of the preference's new windows are line graphs too.
  graphtest::SetNewWindowPreference(true);
  // With the new-window preference on, Mirror opens its result in a second window. Settle lets
  // that window appear before the frames are counted.
  graph->GraphFrame()->OnMenuCommand(kCmdData1DMirror);
  Settle();
  ASSERT_EQ(OpenWindows<LineInfoFrame>().size(), 2u);
  ExpectEnabledItemsRun("line graph: a result in a new window");
}

TEST_F(CommandWalkGraphsTest, ProjectionWindowOfEachKind) {
  struct Case {
    const char* state;
    const char* file;
    std::uint32_t kind;
  };
  // One file per kind. Each kind leaves the projection menus in a different state.
  const Case cases[] = {
      {"projection: tomographic projection", "p.pjn", Kind1DProjection},
      {"projection: Abel integral data", "a.abl", Kind1DAbelIntegral},
      {"projection: Abel reconstruction", "r.abr", Kind1DAbelReconstruction},
  };
  for (const Case& c : cases) {
    // Each case opens a new window. The walk then runs while that window is the active one.
    ASSERT_NE(Profile(c.file, c.kind), nullptr) << c.state;
    ExpectEnabledItemsRun(c.state);
  }
  // The Abel-Inversion menu of Abel integral data runs in the registered
  // methods.
  ProjectionWindow* abel = Profile("b.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  Settle();
  // Backus-Gilbert has to be both enabled and claimed by the frame, so the check below has
  // something to lose.
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdAbelInversionBackusGilbertMethod));
  EXPECT_TRUE(abel->GraphFrame()->HandlesCommand(kCmdAbelInversionBackusGilbertMethod));
  // A method whose row goes missing is an item that reaches nothing.
  RegisterProjectionCommand(kCmdAbelInversionBackusGilbertMethod, nullptr);
  EXPECT_EQ(guitest::EnabledWithoutHandler(*abel->GraphFrame()),
            std::vector<int>{kCmdAbelInversionBackusGilbertMethod});
  // Registering the methods again puts the row back, and the walk comes back empty.
  RegisterAbelMethods();
  EXPECT_EQ(guitest::EnabledWithoutHandler(*abel->GraphFrame()), std::vector<int>{});

  // Subtract Distribution armed: the window waits for a click elsewhere.
  abel->GraphFrame()->OnMenuCommand(kCmdData1DSubtractDistribution);
  // Arming the subtraction records this window as the source that waits for the click.
  ASSERT_EQ(PendingSubtract1DSource, abel);
  ExpectEnabledItemsRun("projection: subtraction armed");
}

TEST_F(CommandWalkGraphsTest, NewOneDimensionalDataFromTheMainFrame) {
  for (int id : {kCmdNew1DIntegralDataTomography, kCmdNew1DIntegralDataAbelTransform,
                 kCmdNew1DAbelReconstruction}) {
    {
      // The braces end the script before the walk, so its answer only serves the command's length
      // dialog.
      ModalScript script;
      // The length the entry offers at first, which it remembers for the
      // rest of the run.
      graphtest::EnterText(script, "512");
      // Each command opens a new projection window, so the loop ends with three of them.
      MainFrameOrNull()->OnMenuCommand(id);
    }
    ExpectEnabledItemsRun("projection: new from the main frame");
  }
  EXPECT_EQ(OpenWindows<ProjectionFrame>().size(), 3u);
}

TEST_F(CommandWalkGraphsTest, TableInEachOfItsModes) {
  LineInfoWindow* graph = OpenLineGraph({1, 2, 3, 4, 5}, "t.bin");
  ASSERT_NE(graph, nullptr);
  // Line Data opens the graph's values as a read-only table.
  graph->GraphFrame()->OnMenuCommand(kCmdInfoLineData);
  DataWindow1D* table = LastTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetMode(), DataWindow1D::DataTable);
  ExpectEnabledItemsRun("table: data table");
  // The table is closed and settled before the editor opens, so that LastTable then finds the
  // editor.
  table->Close();
  Settle();

  graph->GraphFrame()->OnMenuCommand(kCmdData1DEditValuesManually);
  DataWindow1D* editor = LastTable();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetMode(), DataWindow1D::DataEditor);
  ExpectEnabledItemsRun("table: data editor");
  // The editor is left through its Cancel button, and the angle editor below opens next.
  editor->Panel()->Press(kGridCancel);
  Settle();

  // Two projections at 0 and 90 degrees. Built with them, the window becomes an angle editor and
  // not a data table.
  FakeProjections projections({{0, "a.pjn"}, {90, "b.pjn"}});
  auto* angles = new DataWindow1D(graph, &projections);
  // IsOk is checked before Show, so a window that failed to build is never shown.
  ASSERT_TRUE(angles->IsOk());
  angles->Show(true);
  ExpectEnabledItemsRun("table: angle editor");
  angles->Panel()->Press(kGridCancel);
  Settle();
}

TEST_F(CommandWalkGraphsTest, Histogram) {
  DoubleArray histogram = fieldtest::Ramp(16, 8).Histogram();
  // The histogram of a 16×8 ramp, titled with the path of an image that was never written.
  auto* window = new HistogramWindow(histogram, PathOf("ramp.img").c_str());
  ShowOrDelete(window);
  ExpectEnabledItemsRun("histogram");
}

TEST_F(CommandWalkGraphsTest, FilePoolOfEachKindOfFile) {
  FilePoolWindow* empty = NewPool();
  ASSERT_NE(empty, nullptr);
  // An empty pool is walked first, because it offers the fewest items.
  ExpectEnabledItemsRun("file pool: empty");

  struct Case {
    const char* state;
    std::vector<std::string> files;
  };
  // All the files are written while the array is built, before any pool opens. Two images are
  // used, so a pool holds more than one entry of that kind.
  const Case cases[] = {
      {"file pool: images", {ImageFile("i0.img"), ImageFile("i1.img")}},
      {"file pool: 2D data", {FieldFile("g.bin", Kind2DGeneral)}},
      {"file pool: phase data", {FieldFile("p.pha", Kind2DPhase)}},
      {"file pool: modulo 2 pi data", {FieldFile("m.m2p", Kind2DPhaseMod2Pi)}},
      {"file pool: 1D data", {ProfileFile("q.pjn")}},
      {"file pool: tomographic input", {TomoFile("set.tom")}},
  };
  std::vector<std::string> every;
  for (const Case& c : cases) {
    FilePoolWindow* pool = NewPool();
    ASSERT_NE(pool, nullptr) << c.state;
    AddFiles(pool, c.files);
    // The used count matches the file count, so the pool took every file.
    ASSERT_EQ(pool->Pool().GetUsedCount(), static_cast<int>(c.files.size())) << c.state;
    ExpectEnabledItemsRun(c.state);
    // Marking the first entry enables the commands that act on marked files, which gives each kind
    // a second state.
    Mark(pool, {0});
    ExpectEnabledItemsRun((std::string(c.state) + ", one marked").c_str());
    // After the loop, every holds all seven files, so the last pool mixes every kind.
    every.insert(every.end(), c.files.begin(), c.files.end());
  }
  FilePoolWindow* mixed = NewPool();
  ASSERT_NE(mixed, nullptr);
  AddFiles(mixed, every);
  ExpectEnabledItemsRun("file pool: every kind");
}

// The protocol window is no document frame: active, it takes only Save
// (as Save As Protocol), so the menus it leaves enabled are the main
// frame's and that one.
TEST_F(CommandWalkGraphsTest, ProtocolWindowActiveAfterADocument) {
  // A document is opened first, so the menus have been shaped by a document frame before the
  // protocol window is activated.
  ASSERT_NE(OpenLineGraph({1, 2, 3}, "c.bin"), nullptr);
  ASSERT_NE(ProtocolWindow, nullptr);
  // The activate event is sent straight to the protocol window's handler, so it becomes the active
  // child frame.
  wxActivateEvent on(wxEVT_ACTIVATE, true);
  ProtocolWindow->GetEventHandler()->ProcessEvent(on);
  Settle();
  ASSERT_EQ(ActiveChildFrame(), ProtocolWindow);
  std::vector<int> missing;
  // The check repeats EnabledWithoutHandler but has no frame to ask. Save is let through because
  // the protocol window handles it itself, and every other item must be run by the main frame.
  for (int id : TheMenuBar()->Model().EnabledItems()) {
    const CommandEntry* entry = FindCommand(id);
    // An id the table does not know fails here, while the shared helper would only count it as
    // missing.
    ASSERT_NE(entry, nullptr) << id;
    if (entry->kind == MenuEntryKind::Top || entry->kind == MenuEntryKind::Submenu) continue;
    if (guitest::RunsNothingByTable(*entry) || id == kCmdFileSave) continue;
    if (entry->target == CommandTarget::MainFrame && HasMainCommandHandler(id)) continue;
    missing.push_back(id);
  }
  EXPECT_EQ(missing, std::vector<int>{});
}

// The frames claim what their tables run and leave the rest to the
// document frame: a command of another window kind is claimed by none.
TEST_F(CommandWalkGraphsTest, FramesClaimTheirRowsAndPassTheRestOn) {
  // All five frame kinds are open at once, so each is asked about commands that belong to the
  // others.
  LineInfoWindow* graph = OpenLineGraph({1, 2, 3}, "c.bin");
  ProjectionWindow* profile = Profile("p.pjn", Kind1DProjection);
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(profile, nullptr);
  graph->GraphFrame()->OnMenuCommand(kCmdInfoLineData);
  DataWindow1D* table = LastTable();
  ASSERT_NE(table, nullptr);
  DoubleArray values = fieldtest::Ramp(16, 8).Histogram();
  auto* histogram = new HistogramWindow(values, PathOf("ramp.img").c_str());
  ShowOrDelete(histogram);
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  Settle();

  struct Case {
    const char* frame;
    const ChildFrame* target;
    std::vector<int> runs;
    std::vector<int> passes;
  };
  // runs lists ids the frame must claim; passes lists ids it must leave to others. For example,
  // Clip is run by the projection but passed on by the line graph.
  const Case cases[] = {
      {"line graph", graph->GraphFrame(),
       {kCmdZoom20To1, kCmdType1DAbelReconstruction, kCmdData1DShiftAverageTo0, kCmdInfoSum,
        kCmdRedraw, kCmdFileSave},
       {kCmdData1DClip, kCmdAbelInversionFInterpolation, kCmdPoolAddFiles, kCmdFftForward}},
      {"projection", profile->GraphFrame(),
       {kCmdData1DClip, kCmdEditClip, kCmdEditSubtractImage2DData, kCmdData1DMirror,
        kCmdAbelCreateRadial2DData, kCmdFileClose},
       {kCmdZoom2To1, kCmdPoolAddFiles, kCmdFftForward}},
      {"table", table->TableFrame(),
       {kCmdEditCopy, kCmdEditPaste, kCmdInfoLineGraph, kCmdFileSaveAs},
       {kCmdInfoLineData, kCmdInfoSum, kCmdViewRefresh}},
      {"histogram", histogram->GraphFrame(),
       {kCmdEditCopy, kCmdViewRefresh, kCmdInfoLineData, kCmdInfoLineGraph, kCmdFileSave},
       {kCmdEditPaste, kCmdInfoSum}},
      {"file pool", pool->PoolFrame(),
       {kCmdPoolAddFiles, kCmdToolSort, kCmdPoolExtractMarked1DData, kCmdViewRefresh,
        kCmdData2DModulus, kCmdAbelInversionFInterpolation, kCmdFileSaveAs},
       {kCmdRedraw}},
  };
  for (const Case& c : cases) {
    // A failure names the frame and the id.
    for (int id : c.runs) EXPECT_TRUE(c.target->HandlesCommand(id)) << c.frame << " " << id;
    for (int id : c.passes) EXPECT_FALSE(c.target->HandlesCommand(id)) << c.frame << " " << id;
  }
}

}  // namespace
