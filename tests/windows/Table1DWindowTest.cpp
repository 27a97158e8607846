// The 1D table in the running program: the data editor that blocks its
// window and writes back on Ok, the data table with its clipboard, "Goto
// ...", line graph and raw ASCII file, the angle editor and the dialog
// "Projection Angles" with their checks.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "wxkit/Blocking.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "windows/Data1DDocuments.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/Table1DWindow.h"
#include "documents/FakeProjections.h"

namespace {

using namespace graphtest;
using guitest::Settle;
using guitest::PumpUntil;

// Fixture of the table tests: the helpers below read and write the grid's text directly, so each
// check sees what the table shows and each typed value reaches the data only when the table itself
// takes it, on Ok, Copy, Paste or Save.
class TableTest : public graphtest::Graph1DTest {
 protected:
  // Every open 1D table window; tests compare its count before and after a command to tell whether
  // a table opened.
  static std::vector<DataWindow1D*> Tables() { return OpenWindows<DataFrame1D>(); }
  // Returns the cell's text as UTF-8, so comparisons check the table's formatting, such as 1/3
  // shown as "0.33333333" and -2e-9 as "-2e-09", and not the stored double.
  static std::string Cell(DataWindow1D* table, int row, int column = 0) {
    return std::string(table->Panel()->Grid()->GetCellValue(row, column).utf8_str());
  }
  // Writes into column 0 of the grid only; nothing is stored until the table handles a command,
  // which is why the close-box test can type "100" and still find the old data.
  static void SetCell(DataWindow1D* table, int row, const std::string& text) {
    table->Panel()->Grid()->SetCellValue(row, 0, wxString::FromUTF8(text.c_str()));
  }
};

TEST_F(TableTest, TheDataEditorBlocksItsWindowAndWritesBackOnOk) {
  LineInfoWindow* window = OpenLineGraph({1, 2, 3, 4, 5}, "edit.bin");
  ASSERT_NE(window, nullptr);
  LineInfoFrame* parentFrame = window->GraphFrame();
  // The editor opens as a dependant of the graph window, and its parent frame is blocked and
  // disabled until the editor goes.
  parentFrame->OnMenuCommand(kCmdData1DEditValuesManually);
  std::vector<DataWindow1D*> tables = Tables();
  ASSERT_EQ(tables.size(), 1u);
  DataWindow1D* editor = tables[0];
  EXPECT_EQ(editor->GetMode(), DataWindow1D::DataEditor);
  EXPECT_EQ(editor->Parent(), window);
  EXPECT_TRUE(IsBlocked(parentFrame));
  EXPECT_FALSE(parentFrame->IsEnabled());
  // The editor's frame must be the active child, and the parent frame must become it again once
  // the editor closes.
  EXPECT_EQ(ActiveChildFrame(), editor->TableFrame());
  // Rows labelled from 0, values in "%.8g", column "y".
  wxGrid* grid = editor->Panel()->Grid();
  // One row per value: five values give rows labelled 0 to 4.
  EXPECT_EQ(grid->GetNumberRows(), 5);
  EXPECT_EQ(grid->GetRowLabelValue(0), "0");
  EXPECT_EQ(grid->GetRowLabelValue(4), "4");
  EXPECT_EQ(grid->GetColLabelValue(0), "y");
  EXPECT_EQ(Cell(editor, 2), "3");
  Screenshot("table-editor");

  // A second editor is not opened while the first is open.
  parentFrame->OnMenuCommand(kCmdData1DEditValuesManually);
  // The repeated command must leave the count at one; a second editor would break the one-to-one
  // link between the parent and its dependant.
  EXPECT_EQ(Tables().size(), 1u);

  SetCell(editor, 2, "7.5");
  // "inf" is accepted and read back as positive infinity at row 4.
  SetCell(editor, 4, "inf");
  // The weak reference becomes null only when the frame is destroyed, which happens after the Ok
  // event, so the test pumps events until then.
  wxWeakRef<wxFrame> editorFrame(editor->TableFrame());
  editor->Panel()->Press(kGridOk);
  EXPECT_TRUE(PumpUntil([&] { return !editorFrame; }));
  ExpectSameValues(window->Data(), {1, 2, 7.5, 4, PositiveInfinity});
  // Written-back values mark the graph window unsaved.
  EXPECT_FALSE(window->IsSaved());
  EXPECT_FALSE(IsBlocked(parentFrame));
  EXPECT_TRUE(parentFrame->IsEnabled());
  EXPECT_EQ(ActiveChildFrame(), parentFrame) << "the parent is active again";
  // Closing the editor also takes it off the parent's list of dependants.
  EXPECT_TRUE(window->Dependants().empty());
}

TEST_F(TableTest, ClosingTheEditorWithItsCloseBoxKeepsTheDataAndRestoresTheParent) {
  LineInfoWindow* window = OpenLineGraph({1, 2, 3}, "keep.bin");
  ASSERT_NE(window, nullptr);
  window->GraphFrame()->OnMenuCommand(kCmdData1DEditValuesManually);
  ASSERT_EQ(Tables().size(), 1u);
  DataWindow1D* editor = Tables()[0];
  SetCell(editor, 0, "100");
  wxWeakRef<wxFrame> editorFrame(editor->TableFrame());
  // Close on the frame, as the close box would ask; the typed "100" is dropped.
  static_cast<wxWindow*>(editor->TableFrame())->Close();  // the close box
  EXPECT_TRUE(PumpUntil([&] { return !editorFrame; }));
  ExpectSameValues(window->Data(), {1, 2, 3});
  EXPECT_FALSE(IsBlocked(window->GraphFrame()));
  EXPECT_TRUE(window->GraphFrame()->IsEnabled());

  // Cancel does the same.
  window->GraphFrame()->OnMenuCommand(kCmdData1DEditValuesManually);
  // at(0) throws, rather than reading past the end, if the second command opened nothing.
  editor = Tables().at(0);
  SetCell(editor, 1, "-1");
  // The same weak reference now follows the second editor's frame.
  editorFrame = editor->TableFrame();
  editor->Panel()->Press(kGridCancel);
  EXPECT_TRUE(PumpUntil([&] { return !editorFrame; }));
  ExpectSameValues(window->Data(), {1, 2, 3});
  EXPECT_FALSE(IsBlocked(window->GraphFrame()));
}

TEST_F(TableTest, TheDataTableCopiesPastesGoesToRowsAndSaves) {
  // The values are chosen to exercise the format: 1/3 gives eight significant digits, -2e-9 gives
  // the exponent form.
  LineInfoWindow* window = OpenLineGraph({0.5, 1.0 / 3.0, -2e-9, 4, 5}, "tab.bin");
  ASSERT_NE(window, nullptr);
  window->GraphFrame()->OnMenuCommand(kCmdInfoLineData);
  ASSERT_EQ(Tables().size(), 1u);
  DataWindow1D* table = Tables()[0];
  DataFrame1D* frame = table->TableFrame();
  EXPECT_EQ(table->GetMode(), DataWindow1D::DataTable);
  EXPECT_EQ(Cell(table, 1), "0.33333333");
  EXPECT_EQ(Cell(table, 2), "-2e-09");
  // The data table's frame is titled with the graph's file name.
  EXPECT_EQ(frame->GetTitle(), "tab.bin");

  // A cell far longer than 50 characters is copied whole.
  const std::string longCell(120, '9');
  SetCell(table, 3, longCell);
  frame->OnMenuCommand(kCmdEditCopy);
  // Copy records the table's file name as the name of the copied 1D data.
  EXPECT_STREQ(GetCopied1DDataName(), table->FileName());
  // Each cell's text is followed by CR LF, the last included; the 120 nines are copied as typed
  // and not reformatted as a number.
  EXPECT_EQ(std::string(ClipboardText().CStr()),
            "0.5\r\n0.33333333\r\n-2e-09\r\n" + longCell + "\r\n5\r\n");

  // "Goto ..." takes a row of the table only.
  Entries entries;
  {
    // The script answers the two "Goto" prompts in order: "7", then "3".
    guitest::ModalScript script;
    EnterText(script, "7", &entries);
    EnterText(script, "3", &entries);
    table->Panel()->Press(kGridGoto);
    // Seven lies outside rows 0 to 4, so the cursor stays on row 0.
    EXPECT_EQ(table->Panel()->Grid()->GetGridCursorRow(), 0);
    table->Panel()->Press(kGridGoto);
    EXPECT_EQ(table->Panel()->Grid()->GetGridCursorRow(), 3);
  }
  // The prompt states the valid range, from 0 to the number of rows minus one.
  EXPECT_EQ(entries.prompts[0], "Please Enter a Cell Number (0-4)");

  // Pasted values fill from the current row as far as the rows reach.
  SetCopied1DDataName("/elsewhere/copied.dat");
  // Pasting at row 3 of five rows takes only 10 and 11; 12 and 13 have no rows to go to.
  ASSERT_TRUE(CopyTextToClipboard("10 11 12 13"));
  frame->OnMenuCommand(kCmdEditPaste);
  EXPECT_EQ(Cell(table, 3), "10");
  EXPECT_EQ(Cell(table, 4), "11");
  EXPECT_EQ(Cell(table, 2), "-2e-09");
  EXPECT_EQ(table->Panel()->Grid()->GetGridCursorRow(), 3);
  // The paste also takes over the name recorded for the copied data.
  EXPECT_EQ(std::string(table->FileName()), "/elsewhere/copied.dat");

  // A line graph of the cells.
  frame->OnMenuCommand(kCmdInfoLineGraph);
  auto* graph = dynamic_cast<LineInfoFrame*>(ActiveChildFrame());
  ASSERT_NE(graph, nullptr);
  // The new graph takes the cells' values as shown: 0.33333333 rather than 1/3, and the pasted 10
  // and 11.
  ExpectSameValues(graph->Window()->Data(), {0.5, 0.33333333, -2e-9, 10, 11});

  // Saved as raw ASCII values with the format asked (kept for the run).
  table->SetFileName(PathOf("table.asc").c_str(), false);
  // No file selector is scripted, so Save must write to this name without asking for one.
  table->SetNamed(true);
  {
    guitest::ModalScript script;
    // One format answer for each of the two saves below.
    EnterText(script, "%.2f", &entries);
    EnterText(script, "%.1f", &entries);
    frame->OnMenuCommand(kCmdFileSave);
    EXPECT_EQ(entries.defaults.back(), "%.6g");
    // With "%.2f", -2e-9 prints as "-0.00"; the file ends each value with "\n" only, unlike the
    // clipboard.
    EXPECT_EQ(testfiles::ReadText(PathOf("table.asc")), "0.50\n0.33\n-0.00\n10.00\n11.00\n");
    frame->OnMenuCommand(kCmdFileSave);
    // The second Save offers the format answered the first time.
    EXPECT_EQ(entries.defaults.back(), "%.2f");
  }
}

TEST_F(TableTest, TheAngleEditorSortsAndRefusesAnglesOutOfRangeOrInOrder) {
  LineInfoWindow* owner = OpenLineGraph({0, 1}, "tomo.bin");
  ASSERT_NE(owner, nullptr);
  // Every angle starts at 360, above the allowed range, so each Ok below must set all three rows.
  FakeProjections projections({{360, "a.pjn"}, {360, "b.pjn"}, {360, "c.pjn"}});
  // Built directly with the owner and the projections, the table opens as the angle editor and
  // blocks the owner's frame.
  auto* editor = new DataWindow1D(owner, &projections);
  ASSERT_TRUE(editor->IsOk());
  editor->Show(true);
  Settle();
  EXPECT_EQ(editor->TableFrame()->GetTitle(), "Projections:  tomo.bin");
  wxGrid* grid = editor->Panel()->Grid();
  EXPECT_EQ(grid->GetColLabelValue(0), "Angle");
  EXPECT_EQ(grid->GetColLabelValue(1), "Projection Name");
  EXPECT_EQ(Cell(editor, 1, 1), "b.pjn");
  // The name column cannot be edited; only the angles can.
  EXPECT_TRUE(grid->IsReadOnly(1, 1));
  EXPECT_TRUE(IsBlocked(owner->GraphFrame()));
  Screenshot("angle-editor");

  // 180.5 and a text that is no number are refused with the row.
  {
    guitest::ModalScript script;
    // One Ok answer for each of the two refused Oks.
    script.Message().Message();
    SetCell(editor, 0, "90");
    SetCell(editor, 1, "180.5");
    SetCell(editor, 2, "45");
    editor->Panel()->Press(kGridOk);
    SetCell(editor, 1, "abc");
    editor->Panel()->Press(kGridOk);
    const std::string range =
        "Cell 1 Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0";
    // A text that is no number gets the same range message as 180.5.
    EXPECT_EQ(MessageTexts(script), (std::vector<std::string>{range, range}));
    EXPECT_EQ(MessageTitles(script).at(0), "Invalid Angle");
  }
  // After a refusal the cursor moves to the refused row.
  EXPECT_EQ(grid->GetGridCursorRow(), 1);
  EXPECT_EQ(projections.entries[0].angle, 90.0) << "rows before the refusal stay stored";

  // Equal angles are refused after sorting, on the later row.
  {
    guitest::ModalScript script;
    // A single refusal is expected here.
    script.Message();
    // 45, 0, 45 sort to 0, 45, 45, so the equal pair ends up on rows 1 and 2.
    SetCell(editor, 0, "45");
    SetCell(editor, 1, "0");
    SetCell(editor, 2, "45");
    editor->Panel()->Press(kGridOk);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{
                  "Cell 2 Invalid\nAngle MUST be Greater than Preceeding Angle"});
  }
  // The refused Ok has still sorted the rows: the 0 typed on b's row now sits on row 0 together
  // with b's name.
  EXPECT_EQ(Cell(editor, 0), "0");
  EXPECT_EQ(Cell(editor, 0, 1), "b.pjn") << "the cells show the sorted projections";

  // 90, 0, 45 on the rows b, a, c (the order of the last sorting): sorted
  // with their names, then the editor closes.
  SetCell(editor, 0, "90");
  SetCell(editor, 1, "0");
  SetCell(editor, 2, "45");
  wxWeakRef<wxFrame> frame(editor->TableFrame());
  editor->Panel()->Press(kGridOk);
  EXPECT_TRUE(PumpUntil([&] { return !frame; }));
  ASSERT_EQ(projections.entries.size(), 3u);
  EXPECT_EQ(projections.entries[0].angle, 0.0);
  EXPECT_EQ(projections.entries[0].name, "a.pjn");
  EXPECT_EQ(projections.entries[1].angle, 45.0);
  EXPECT_EQ(projections.entries[1].name, "c.pjn");
  EXPECT_EQ(projections.entries[2].angle, 90.0);
  EXPECT_EQ(projections.entries[2].name, "b.pjn");
  EXPECT_FALSE(IsBlocked(owner->GraphFrame()));
}

TEST_F(TableTest, TheDialogKeepsTheOrderAndRefusesEqualAngles) {
  FakeProjections projections({{360, "a"}, {360, "b"}, {360, "c"}});
  // Types the texts into column 0 of the dialog's first grid panel, then presses its Ok.
  auto setAndOk = [](guitest::DialogDriver& dialog, std::vector<const char*> cells) {
    GridPanel* panel = graphtest::ChildrenOf<GridPanel>(&dialog.Dialog()).at(0);
    for (std::size_t i = 0; i < cells.size(); ++i)
      panel->Grid()->SetCellValue(static_cast<int>(i), 0, cells[i]);
    panel->Press(kGridOk);
  };
  // 10, 20, 10: refused for rows 2 and 0 (the angles stay stored), then
  // 90, 0, 45 accepted in this order.
  {
    guitest::ModalScript script;
    script.Dialog([&](guitest::DialogDriver& dialog) {
      // Row 2 repeats row 0's 10, so this Ok is refused, but the angles are still stored, as the
      // next line checks.
      setAndOk(dialog, {"10", "20", "10"});
      EXPECT_EQ(projections.entries[2].angle, 10.0);
      // 90, 0, 45 is accepted without sorting: the dialog keeps the order of the entries.
      setAndOk(dialog, {"90", "0", "45"});
    });
    script.Message();
    // Accepting returns 1; the dialog's parent is blocked while the dialog is shown.
    EXPECT_EQ(EditProjectionAngles(MainFrameOrNull(), &projections), 1);
    EXPECT_EQ(script.Seen().at(0).title, "Projection Angles");
    EXPECT_TRUE(script.Seen().at(0).parentBlocked);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"Cell 2 Invalid\nAngle has the Same Value as Cell 0"});
    EXPECT_EQ(MessageTitles(script), std::vector<std::string>{"Invalid Angle"});
  }
  EXPECT_EQ(projections.entries[0].angle, 90.0);
  EXPECT_EQ(projections.entries[1].angle, 0.0);
  EXPECT_EQ(projections.entries[2].angle, 45.0);
  // The names stay on their entries because nothing was sorted.
  EXPECT_EQ(projections.entries[0].name, "a");

  // Cancel and the close box answer 0.
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& dialog) {
      graphtest::ChildrenOf<GridPanel>(&dialog.Dialog()).at(0)->Press(kGridCancel);
    });
    // The second dialog is closed through its close box, with no button pressed.
    script.Dialog([](guitest::DialogDriver& dialog) { dialog.CloseBox(); });
    // A null parent is accepted.
    EXPECT_EQ(EditProjectionAngles(nullptr, &projections), 0);
    EXPECT_EQ(EditProjectionAngles(nullptr, &projections), 0);
  }
}

TEST_F(TableTest, AnglesLoadFromAFileAndSaveWithTheirFormat) {
  LineInfoWindow* owner = OpenLineGraph({0, 1}, "tomo.bin");
  ASSERT_NE(owner, nullptr);
  // Four projections with angles 1 to 4, so a change to the grid shows up against them.
  FakeProjections projections({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  auto* editor = new DataWindow1D(owner, &projections);
  editor->Show(true);
  Settle();
  const std::string file = PathOf("angles.asc");
  // Both ";" and ":" separate the values; three values for four rows leave row 3 shown as
  // "Invalid".
  testfiles::WriteText(file, "0;30:60");
  {
    guitest::ModalScript script;
    script.File(file);
    editor->Panel()->Press(kGridLoadAngles);
    EXPECT_EQ(script.Seen().at(0).request.title, "Please Specify a File to Open");
  }
  EXPECT_EQ(Cell(editor, 0), "0");
  EXPECT_EQ(Cell(editor, 1), "30");
  EXPECT_EQ(Cell(editor, 2), "60");
  EXPECT_EQ(Cell(editor, 3), "Invalid");
  // Loading fills the cells only.
  EXPECT_EQ(projections.entries[0].angle, 1.0) << "stored only by a later Ok";

  // Row 3 gets a number before the save.
  SetCell(editor, 3, "90");
  const std::string saved = PathOf("saved.asc");
  Entries entries;
  {
    guitest::ModalScript script;
    script.File(saved);
    EnterText(script, "%.1f", &entries);
    editor->Panel()->Press(kGridSaveAngles);
  }
  // The first default offered is "%.6g".
  EXPECT_EQ(entries.defaults.at(0), "%.6g");
  // The saved file is written from the cells (90 on row 3, while the stored angle is still 4), one
  // value per line.
  EXPECT_EQ(testfiles::ReadText(saved), "0.0\n30.0\n60.0\n90.0\n");
}

}  // namespace
