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
      EXPECT_EQ(built.back(), Row(MenuEntryKind::Separator, 0, 1000, ""));
      built.pop_back();
      EXPECT_EQ(std::get<1>(built.back()), 666);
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
      {1703, "2D Re&construction ", "Change Type to Tomographic Reconstruction"},
      {7500, "Radial Data - &ART ",
       "Algebraic Reconstrucion Technique for Radially Symmetric Data"},
      {10212, "Add 1D Data &Files ", "Add 1D Data Files"},
      {2232, "Remove &Fitted Linear &Tilt",
       "Remove Linear Tilt Defined by Fit through Masked Points"},
      {1920, "&Image:  Create New Window", "Create New Window after each Image Operation"},
      {3310, "90\u00B0 &Left", "90\u00B0 Left"},
      {8100, "Three Frame Technique &90\u00B0",
       "Phase mod. 2pi from 3 Images with pi/2 Phase Shift"},
      {1830, "&User Edit Mode Disabled", "Check/Unchek to Disable/Enable User Edit Mode"},
      {25310, "&Clear All", "Clear All"},
      {12200, "&About PHAX", "About PHAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxMenuItem* item = Bar().FindItem(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(c.label));
    EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(c.help));
  }
  EXPECT_EQ(PhaseShiftMethodList(), (std::vector<int>{8100, 8200, 8300, 8400, 8500, 8600, 8700}));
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
  EXPECT_TRUE(Bar().FindItem(666)->IsEnabled());
  EXPECT_FALSE(Bar().FindItem(1300)->IsEnabled());
  for (int id : {1830, 1840, 2620}) EXPECT_TRUE(Bar().FindItem(id)->IsChecked()) << id;
  // A display 1280 pixels wide shows all 41 tools.
  EXPECT_EQ(ToolIdsOnBar(), MainButtonBarToolIds(1280));
  EXPECT_EQ(ToolIdsOnBar().size(), 41u);
  EXPECT_EQ(Tools().GetToolsCount(), 50u);  // and 9 separators
  EXPECT_EQ(guitest::ProtocolContents().find("Detected Monitor"), std::string::npos);
  std::set<int> enabledTools;
  for (int id : ToolIdsOnBar()) {
    if (Tools().GetToolEnabled(id)) enabledTools.insert(id);
    EXPECT_EQ(Tools().GetToolState(id), id == 2620) << id;
  }
  EXPECT_EQ(enabledTools, (std::set<int>{1200, 1110, 2610, 2620, 2625, 2627, 2630}));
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
  EXPECT_TRUE(Bar().IsChecked(1928));
  EXPECT_TRUE(Bar().IsChecked(1929));
  EXPECT_FALSE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
  Bar().Check(1928, false);
  EXPECT_TRUE(MustSwapBytesOnRead());
  EXPECT_FALSE(MustSwapBytesOnSave());
  Bar().Check(1929, false);
  EXPECT_TRUE(MustSwapBytesOnSave());
}

TEST_F(MenuBarTest, ToolClickShowsTheMenusStateNeverItsOwn) {
  // Draw Polygon by its tool: pressed, the others released, the item checked.
  Tools().ToggleTool(2625, true);  // what the click does to the button
  Send(2625, &Tools());
  EXPECT_TRUE(Tools().GetToolState(2625));
  EXPECT_FALSE(Tools().GetToolState(2620));
  EXPECT_TRUE(Bar().IsChecked(2625));
  EXPECT_FALSE(Bar().IsChecked(2620));
  EXPECT_EQ(DrawModePolygon, 1);

  // A toggle tool whose command sets no check state keeps its state.
  Bar().Enable(25110, true);  // Add follows the file pool's Add Files
  Tools().ToggleTool(13100, true);
  Send(13100, &Tools());
  EXPECT_FALSE(Tools().GetToolState(13100));

  // A menu click on a check item: the library toggled it; the tool follows.
  Bar().Enable(2640, true);
  Bar().FindItem(2640)->Check(true);
  Send(2640, Bar().GetMenu(2));
  EXPECT_TRUE(Tools().GetToolState(2640));
  EXPECT_TRUE(Bar().Model().IsChecked(2640));
}

TEST_F(MenuBarTest, ToolClicksAreBlockedWithTheMainFrame) {
  auto* document = new guitest::TestDocumentFrame(true);
  document->ActivateAsChild();
  {
    WindowBlock block(MainFrameOrNull());
    Send(1200, &Tools());
    Send(10300, &Tools());
  }
  EXPECT_TRUE(document->commands.empty());
  Send(10300, &Tools());
  EXPECT_EQ(document->commands, (std::vector<int>{10300}));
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
    for (int id : {1951, 8100, 8800, 16500, 1910}) Send(id, Bar().GetMenu(0));
  }
  // (A closed dialog gives the activation back to a top window of its
  // choice.)
  document->ActivateAsChild();
  // Window commands go to the active frame (which decides; GnuPlot never
  // does anything).
  Send(17100, &Tools());
  EXPECT_EQ(document->commands, (std::vector<int>{17100}));
  guitest::Settle();
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(Bar().Model().CheckedItems(), checked);
}

TEST_F(MenuBarTest, ProgressWindowGreysExitUntilItIsDeleted) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "T", 0, 0, 0);
  EXPECT_FALSE(Bar().FindItem(666)->IsEnabled());
  ShowProgress(&progress, "", 2, 100, 0);
  EXPECT_FALSE(Bar().FindItem(666)->IsEnabled());  // until the deletion
  EXPECT_TRUE(guitest::PumpUntil([] { return TheMenuBar()->FindItem(666)->IsEnabled(); }));
}

// Run by its own test entry under an 800 x 600 display.
TEST_F(MenuBarTest, NarrowDisplayLeavesOutTheMirrorMaskTools) {
  const wxSize display = wxGetDisplaySize();
  if (!IsNarrowDisplay(display.GetWidth())) GTEST_SKIP() << "needs a display below 1024 pixels";
  EXPECT_EQ(ToolIdsOnBar().size(), 37u);
  for (int id : {24620, 24610, 24720, 24710}) EXPECT_EQ(Tools().FindById(id), nullptr);
  EXPECT_EQ(Tools().GetToolsCount(), 37u + 9u);
  const std::string line =
      "\nDetected Monitor with Size 800x600\n4 Mask Buttons in Button Bar are not shown";
  const std::string protocol = guitest::ProtocolContents();
  const size_t head = protocol.find("\"\n\n");
  ASSERT_NE(head, std::string::npos);
  EXPECT_EQ(protocol.substr(head + 3, line.size()), line);
  // Hiding tools changes nothing else: their menu items are still there.
  EXPECT_NE(Bar().FindItem(24610), nullptr);
}

}  // namespace
