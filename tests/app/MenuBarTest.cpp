// The built menu bar and button bar of the started program.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "wxkit/Blocking.h"
#include "app/ButtonBar.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "wxkit/ProgressWindow.h"
#include "app/ThisMenuBar.h"
#include "data/Services.h"

namespace {

// One entry of a menu as the table writes it: kind, id (0 for a
// separator), the menu that holds it and its label.
using Row = std::tuple<MenuEntryKind, int, int, std::string>;

// The entries of a built menu in table order: a submenu entry, then its own
// entries.
void Collect(const wxMenu* menu, int parent, std::vector<Row>& rows) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    const std::string label = item->GetItemLabel().utf8_string();
    if (item->IsSeparator()) {
      rows.emplace_back(MenuEntryKind::Separator, 0, parent, "");
    } else if (item->IsSubMenu()) {
      rows.emplace_back(MenuEntryKind::Submenu, item->GetId(), parent, label);
      Collect(item->GetSubMenu(), item->GetId(), rows);
    } else {
      rows.emplace_back(item->IsCheckable() ? MenuEntryKind::Check : MenuEntryKind::Item,
                        item->GetId(), parent, label);
    }
  }
}

class MenuBarTest : public guitest::StartedProgram {
 protected:
  static ThisMenuBar& Bar() { return *TheMenuBar(); }
  static wxToolBar& Tools() { return *MainFrameOrNull()->GetToolBar(); }
  static void Send(int id, wxObject* from) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(from);
    if (from == &Tools())
      Tools().GetEventHandler()->ProcessEvent(event);  // goes up to the frame
    else
      MainFrameOrNull()->GetEventHandler()->ProcessEvent(event);
  }
  static std::vector<int> ToolIdsOnBar() {
    std::vector<int> ids;
    for (size_t i = 0; i < Tools().GetToolsCount(); ++i)
      if (!Tools().GetToolByPos(static_cast<int>(i))->IsSeparator())
        ids.push_back(Tools().GetToolByPos(static_cast<int>(i))->GetId());
    return ids;
  }
};

TEST_F(MenuBarTest, BuiltBarParsesBackToTheTable) {
  ASSERT_NE(TheMenuBar(), nullptr);
  const std::vector<int> kinds = TopMenuKinds();
  ASSERT_EQ(Bar().GetMenuCount(), kinds.size());
  std::vector<Row> built;
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(Bar().GetMenuLabel(i).utf8_string(), FindCommand(kinds[i])->label) << kinds[i];
    Collect(Bar().GetMenu(i), kinds[i], built);
    if (i == 0) {
      // The File menu ends with Exit and the separator of the recent files,
      // which the table does not hold.
      ASSERT_FALSE(built.empty());
      EXPECT_EQ(built.back(), Row(MenuEntryKind::Separator, 0, kMenuFile, ""));
      built.pop_back();
      EXPECT_EQ(std::get<1>(built.back()), kCmdFileExit);
    }
  }
  std::vector<Row> table;
  for (const CommandEntry& e : CommandEntries())
    if (e.kind != MenuEntryKind::Top && e.kind != MenuEntryKind::Internal)
      table.emplace_back(e.kind, e.kind == MenuEntryKind::Separator ? 0 : e.id, e.parent,
                         e.kind == MenuEntryKind::Separator ? "" : e.label);
  // wx gives submenu entries ids of its own (a submenu is switched through
  // its items only): take the table's ids for them where both hold a
  // submenu at the same place.
  std::map<int, int> submenuIds;
  for (size_t i = 0; i < built.size() && i < table.size(); ++i)
    if (std::get<0>(built[i]) == MenuEntryKind::Submenu &&
        std::get<0>(table[i]) == MenuEntryKind::Submenu) {
      submenuIds[std::get<1>(built[i])] = std::get<1>(table[i]);
      std::get<1>(built[i]) = std::get<1>(table[i]);
    }
  for (Row& row : built)
    if (const auto it = submenuIds.find(std::get<2>(row)); it != submenuIds.end())
      std::get<2>(row) = it->second;
  EXPECT_EQ(built, table);
}

TEST_F(MenuBarTest, LabelsAndHelpTextsAreTheProgramsOwn) {
  struct Case {
    int id;
    const char* label;
    const char* help;
  };
  const Case cases[] = {
      {kCmdType2DReconstruction, "2D Re&construction ",
       "Change Type to Tomographic Reconstruction"},
      {kCmdAbelRadialDataArt, "Radial Data - &ART ",
       "Algebraic Reconstrucion Technique for Radially Symmetric Data"},
      {kCmdMultiLineAdd1DDataFiles, "Add 1D Data &Files ", "Add 1D Data Files"},
      {kCmdData2DRemoveFittedLinearTilt, "Remove &Fitted Linear &Tilt",
       "Remove Linear Tilt Defined by Fit through Masked Points"},
      {kCmdPrefImageCreateNewWindow, "&Image:  Create New Window",
       "Create New Window after each Image Operation"},
      {kCmdRotate90DegLeft, "90\u00B0 &Left", "90\u00B0 Left"},
      {kCmdPhaseShiftThreeFrame90, "Three Frame Technique &90\u00B0",
       "Phase mod. 2pi from 3 Images with pi/2 Phase Shift"},
      {kCmdProtocolUserEditModeDisabled, "&User Edit Mode Disabled",
       "Check/Unchek to Disable/Enable User Edit Mode"},
      {kCmdPoolClearAll, "&Clear All", "Clear All"},
      {kCmdHelpAbout, "&About PHAX", "About PHAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxMenuItem* item = Bar().FindItem(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(c.label));
    EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(c.help));
  }
  EXPECT_EQ(PhaseShiftMethodList(),
            (std::vector<int>{kCmdPhaseShiftThreeFrame90, kCmdPhaseShiftThreeFrame120,
                              kCmdPhaseShiftFourFrame, kCmdPhaseShiftFourPlusOneFrame,
                              kCmdPhaseShiftSixPlusOneFrame, kCmdPhaseShiftCarre,
                              kCmdPhaseShiftSixFrameNonlinearity}));
  EXPECT_EQ(Bar().AppendMenu(4000)->GetMenuItemCount(), 0u);
  EXPECT_EQ(Bar().GetMenuLabel(16), "MENU ERROR!");
}

TEST_F(MenuBarTest, StartUpStateIsTheNeutralStateOnMenusAndTools) {
  const MenuModel& model = Bar().Model();
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind != MenuEntryKind::Item && entry.kind != MenuEntryKind::Check) continue;
    SCOPED_TRACE(entry.id);
    EXPECT_EQ(Bar().FindItem(entry.id)->IsEnabled(), model.IsEnabled(entry.id));
    if (entry.kind == MenuEntryKind::Check) {
      EXPECT_EQ(Bar().FindItem(entry.id)->IsChecked(), model.IsChecked(entry.id));
    }
  }
  EXPECT_TRUE(Bar().FindItem(kCmdFileExit)->IsEnabled());
  EXPECT_FALSE(Bar().FindItem(kCmdFileClose)->IsEnabled());
  for (int id :
       {kCmdProtocolUserEditModeDisabled, kCmdProtocolWindowVisible, kCmdEditDrawRectangle})
    EXPECT_TRUE(Bar().FindItem(id)->IsChecked()) << id;
  // A display 1280 pixels wide shows all 41 tools.
  EXPECT_EQ(ToolIdsOnBar(), MainButtonBarToolIds(1280));
  EXPECT_EQ(ToolIdsOnBar().size(), 41u);
  EXPECT_EQ(Tools().GetToolsCount(), 50u);  // and 9 separators
  EXPECT_EQ(guitest::ProtocolContents().find("Detected Monitor"), std::string::npos);
  std::set<int> enabledTools;
  for (int id : ToolIdsOnBar()) {
    if (Tools().GetToolEnabled(id)) enabledTools.insert(id);
    EXPECT_EQ(Tools().GetToolState(id), id == kCmdEditDrawRectangle) << id;
  }
  EXPECT_EQ(enabledTools, (std::set<int>{kCmdFileOpen, kCmdNewFilePool, kCmdEditDrawLine,
                                         kCmdEditDrawRectangle, kCmdEditDrawPolygon,
                                         kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs}));
}

TEST_F(MenuBarTest, EveryToolIsNamedInTheOverflowMenu) {
  // A bar wider than the window lists the rest of its tools in a menu, each
  // under its label; the label is the tooltip.
  for (const CommandEntry* spec : ButtonBarTools()) {
    const wxToolBarToolBase* tool = Tools().FindById(spec->id);
    if (!tool) continue;  // left out on a narrow display
    EXPECT_EQ(tool->GetLabel().utf8_string(), spec->tooltip) << spec->id;
    EXPECT_EQ(tool->GetShortHelp().utf8_string(), spec->tooltip) << spec->id;
  }
}

TEST_F(MenuBarTest, ByteOrderPreferencesDecideTheSwapping) {
  // The defaults keep this little-endian host's order.
  EXPECT_TRUE(Bar().IsChecked(kCmdPrefOpenLittleEndian));
  EXPECT_TRUE(Bar().IsChecked(kCmdPrefSaveLittleEndian));
  EXPECT_FALSE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
  Bar().Check(kCmdPrefOpenLittleEndian, false);
  EXPECT_TRUE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
  Bar().Check(kCmdPrefSaveLittleEndian, false);
  EXPECT_TRUE(MustSwapBytesOnSave());
}

TEST_F(MenuBarTest, ToolClickShowsTheMenusStateNeverItsOwn) {
  // Draw Polygon by its tool: pressed, the others released, the item checked.
  Tools().ToggleTool(kCmdEditDrawPolygon, true);  // what the click does to the button
  Send(kCmdEditDrawPolygon, &Tools());
  EXPECT_TRUE(Tools().GetToolState(kCmdEditDrawPolygon));
  EXPECT_FALSE(Tools().GetToolState(kCmdEditDrawRectangle));
  EXPECT_TRUE(Bar().IsChecked(kCmdEditDrawPolygon));
  EXPECT_FALSE(Bar().IsChecked(kCmdEditDrawRectangle));
  EXPECT_EQ(DrawModePolygon, 1);

  // A toggle tool whose command sets no check state keeps its state.
  Bar().Enable(kCmdPoolAddFiles, true);  // Add follows the file pool's Add Files
  Tools().ToggleTool(kCmdToolAdd, true);
  Send(kCmdToolAdd, &Tools());
  EXPECT_FALSE(Tools().GetToolState(kCmdToolAdd));

  // A menu click on a check item: the library toggled it; the tool follows.
  Bar().Enable(kCmdEditCopySelection, true);
  Bar().FindItem(kCmdEditCopySelection)->Check(true);
  Send(kCmdEditCopySelection, Bar().GetMenu(2));
  EXPECT_TRUE(Tools().GetToolState(kCmdEditCopySelection));
  EXPECT_TRUE(Bar().Model().IsChecked(kCmdEditCopySelection));
}

TEST_F(MenuBarTest, ToolClicksAreBlockedWithTheMainFrame) {
  auto* document = new guitest::TestDocumentFrame(true);
  document->ActivateAsChild();
  {
    WindowBlock block(MainFrameOrNull());
    Send(kCmdFileOpen, &Tools());
    Send(kCmdInfoExtremeValues, &Tools());
  }
  EXPECT_TRUE(document->commands.empty());
  Send(kCmdInfoExtremeValues, &Tools());
  EXPECT_EQ(document->commands, (std::vector<int>{kCmdInfoExtremeValues}));
}

TEST_F(MenuBarTest, CommandsWhoseTargetsAreNotBuiltDoNothing) {
  auto* document = new guitest::TestDocumentFrame(true);
  document->ActivateAsChild();
  guitest::Settle();
  const size_t windows = guitest::OpenWindowCount();
  const auto checked = Bar().Model().CheckedItems();
  // Main-frame commands (an empty recent-file slot, phase shifting, the
  // Hooks commands and Set Working Folder, whose first questions are
  // cancelled): not passed on, no window opened, nothing checked.
  {
    guitest::ModalScript script;
    const auto cancel = [](guitest::DialogDriver& d) { d.Press(DialogCancel); };
    script.Dialog(cancel).Dialog(cancel).Dialog(cancel).Dialog(cancel);
    for (int id :
         {kCmdRecentFile1, kCmdPhaseShiftThreeFrame90, kCmdPhaseShiftSpecklePhaseOfDifference,
          kCmdHooksCombineAndAverage1DData, kCmdPrefSetWorkingFolder})
      Send(id, Bar().GetMenu(0));
  }
  // (A closed dialog gives the activation back to a top window of its
  // choice.)
  document->ActivateAsChild();
  // Window commands go to the active frame (which decides; GnuPlot never
  // does anything).
  Send(kCmdGnuplot, &Tools());
  EXPECT_EQ(document->commands, (std::vector<int>{kCmdGnuplot}));
  guitest::Settle();
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(Bar().Model().CheckedItems(), checked);
}

TEST_F(MenuBarTest, ProgressWindowGreysExitUntilItIsDeleted) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "T", 0, 0, 0);
  EXPECT_FALSE(Bar().FindItem(kCmdFileExit)->IsEnabled());
  ShowProgress(&progress, "", 2, 100, 0);
  EXPECT_FALSE(Bar().FindItem(kCmdFileExit)->IsEnabled());  // until the deletion
  EXPECT_TRUE(guitest::PumpUntil([] { return TheMenuBar()->FindItem(kCmdFileExit)->IsEnabled(); }));
}

// Run by its own test entry under an 800 x 600 display.
TEST_F(MenuBarTest, NarrowDisplayLeavesOutTheMirrorMaskTools) {
  const wxSize display = wxGetDisplaySize();
  if (!IsNarrowDisplay(display.GetWidth())) GTEST_SKIP() << "needs a display below 1024 pixels";
  EXPECT_EQ(ToolIdsOnBar().size(), 37u);
  for (int id : {kCmdMaskMirrorHImagePriority, kCmdMaskMirrorHMaskPriority,
                 kCmdMaskMirrorVImagePriority, kCmdMaskMirrorVMaskPriority})
    EXPECT_EQ(Tools().FindById(id), nullptr);
  EXPECT_EQ(Tools().GetToolsCount(), 37u + 9u);
  const std::string line =
      "\nDetected Monitor with Size 800x600\n4 Mask Buttons in Button Bar are not shown";
  const std::string protocol = guitest::ProtocolContents();
  const size_t head = protocol.find("\"\n\n");
  ASSERT_NE(head, std::string::npos);
  EXPECT_EQ(protocol.substr(head + 3, line.size()), line);
  // Hiding tools changes nothing else: their menu items are still there.
  EXPECT_NE(Bar().FindItem(kCmdMaskMirrorHMaskPriority), nullptr);
}

}  // namespace
