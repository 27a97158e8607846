// Command groups, the neutral state and the mirror onto the tools, on the
// menu model alone (no display needed).
#include <gtest/gtest.h>

#include <set>

#include "commands/MenuModel.h"
#include "commands/CommandTable.h"

namespace {

std::set<int> Range(std::initializer_list<int> ids) { return std::set<int>(ids); }

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The command items of one menu or submenu (recursively), from the table.
std::set<int> ItemsUnder(int menu) {
  std::set<int> ids;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.parent != menu) continue;
    if (entry.kind == MenuEntryKind::Item || entry.kind == MenuEntryKind::Check)
      ids.insert(entry.id);
    if (entry.kind == MenuEntryKind::Submenu) ids = Union(ids, ItemsUnder(entry.id));
  }
  return ids;
}

// The neutral state as the shell describes it: New, Open, the Protocol and
// Preferences submenus, the phase shifting from files, the draw modes, the
// Hooks items of the main frame, the Voigt items, GnuPlot preferences, Help
// and Exit.
std::set<int> NeutralEnabledItems() {
  std::set<int> ids = Union(ItemsUnder(1100), ItemsUnder(1800));
  ids = Union(ids, ItemsUnder(1900));
  ids = Union(ids,
              Range({1200, 8100, 8200, 8300, 8400,  8500,  8600,  8700,  8800,  8810,  8820, 2610,
                     2620, 2625, 2627, 2630, 16500, 16600, 26100, 26200, 17200, 12200, 666}));
  return ids;
}

class MenuModelTest : public testing::Test {
 protected:
  void SetUp() override {
    model.SetTools(MainButtonBarToolIds(1280));
    ResetMenus(model);
  }
  MenuModel model;
};

TEST_F(MenuModelTest, NeutralStateEnablesExactlyTheCommandsThatNeedNoDocument) {
  EXPECT_EQ(model.EnabledItems(), NeutralEnabledItems());
  EXPECT_EQ(model.EnabledTools(), Range({1200, 1110, 2610, 2620, 2625, 2627, 2630}));
  EXPECT_TRUE(model.CheckedItems().empty());
  EXPECT_TRUE(model.CheckedTools().empty());
}

TEST_F(MenuModelTest, NeutralStateUnchecksArmedItemsButKeepsPreferencesAndDrawModes) {
  for (int id : {2551, 2385, 3701, 24105, 9310, 24210, 2640, 3530, 1830, 1840, 1928, 2620})
    model.Check(id, true);
  ResetMenus(model);
  EXPECT_EQ(model.CheckedItems(), Range({1830, 1840, 1928, 2620}));
  EXPECT_EQ(model.CheckedTools(), Range({2620}));
}

TEST_F(MenuModelTest, ActivationEnablesExactlyTheFramesGroups) {
  // A frame of 2D data: close, the 2D data submenu, the FFT and the mask.
  ResetMenus(model);
  EnableMenuGroup(model, 1300);
  for (int group : {2200, 6000, 24000}) EnableMenuGroup(model, group);
  DisableMenuGroup(model, 24450);
  std::set<int> expected = Union(NeutralEnabledItems(), ItemsUnder(2200));
  expected = Union(expected, ItemsUnder(6000));
  expected = Union(expected, ItemsUnder(24000));
  expected.insert(1300);
  expected.erase(24450);
  EXPECT_EQ(model.EnabledItems(), expected);
  // Tools follow their items: the mask tools, not the palette tools.
  EXPECT_TRUE(model.IsToolEnabled(24340));
  EXPECT_TRUE(model.IsToolEnabled(24710));
  EXPECT_FALSE(model.IsToolEnabled(3510));
  // The next activation starts from the neutral state again.
  ResetMenus(model);
  EXPECT_EQ(model.EnabledItems(), NeutralEnabledItems());
}

TEST_F(MenuModelTest, GroupsSwitchNestedGroupsButNeverTheDrawModesOrExit) {
  EnableMenuGroup(model, 2000);
  EXPECT_TRUE(model.IsEnabled(2110));  // the Image submenu, nested
  EXPECT_TRUE(model.IsEnabled(2395));  // the 1D Data submenu, nested
  DisableMenuGroup(model, 2000);
  EXPECT_FALSE(model.IsEnabled(2110));
  EXPECT_FALSE(model.IsEnabled(2212));
  for (int drawMode : {2610, 2620, 2625, 2627, 2630}) EXPECT_TRUE(model.IsEnabled(drawMode));
  DisableMenuGroup(model, 1000);
  EXPECT_TRUE(model.IsEnabled(666));
  DisableMenuGroup(model, 24000);
  EXPECT_FALSE(model.IsEnabled(24350));
  // Submenu ids are members but switch nothing.
  EXPECT_FALSE(model.IsEnabled(2100));
}

TEST_F(MenuModelTest, MirrorOntoTheTools) {
  // The 1D subtraction enables and presses the Subtract tool while the 2D
  // item stays grey and unchecked.
  EnableMenuGroup(model, 2385);
  EXPECT_TRUE(model.IsEnabled(2385));
  EXPECT_FALSE(model.IsEnabled(2551));
  EXPECT_TRUE(model.IsToolEnabled(2551));
  model.Check(2551, true);
  model.Check(2385, true);
  EXPECT_FALSE(model.IsChecked(2551));
  EXPECT_TRUE(model.IsToolChecked(2551));

  struct Case {
    int menuId;
    int tool;
  };
  for (const Case& c :
       {Case{2364, 2700}, Case{25810, 3600}, Case{25110, 13100}, Case{2415, 13100},
        Case{3701, 13100}, Case{10211, 13100}, Case{25200, 13200}, Case{2420, 13200},
        Case{3704, 13200}, Case{25500, 13400}, Case{2440, 13400}}) {
    SCOPED_TRACE(c.menuId);
    ResetMenus(model);
    EXPECT_FALSE(model.IsToolEnabled(c.tool));
    model.Enable(c.menuId, true);
    EXPECT_TRUE(model.IsToolEnabled(c.tool));
  }
  for (int addMode : {2415, 3701, 10211}) {
    ResetMenus(model);
    model.Check(addMode, true);
    EXPECT_TRUE(model.IsToolChecked(13100));
  }
  // Save is no check item and shows on no tool.
  const std::set<int> before = model.CheckedTools();
  model.Check(1400, true);
  EXPECT_FALSE(model.IsChecked(1400));
  EXPECT_EQ(model.CheckedTools(), before);
}

TEST(MenuModelWithoutButtonBar, ActsOnTheMenuAlone) {
  MenuModel model;
  model.Check(2385, true);
  model.Check(2551, true);
  EXPECT_TRUE(model.IsChecked(2551));  // no button bar: no mirror at all
  EXPECT_TRUE(model.CheckedTools().empty());
}

TEST(MenuTable, EveryEntryHangsUnderAMenuBuiltBeforeIt) {
  std::set<int> ids;
  std::set<int> menus;
  std::vector<int> tops;
  for (const CommandEntry& entry : CommandEntries()) {
    SCOPED_TRACE(entry.id);
    if (entry.kind == MenuEntryKind::Internal) {
      EXPECT_EQ(entry.parent, 0) << "no menu holds it";
      EXPECT_TRUE(ids.insert(entry.id).second) << "a second entry with this id";
      continue;
    }
    if (entry.kind == MenuEntryKind::Top) {
      EXPECT_EQ(entry.parent, 0);
      tops.push_back(entry.id);
    } else {
      EXPECT_EQ(menus.count(entry.parent), 1u) << "parent " << entry.parent;
    }
    if (entry.kind == MenuEntryKind::Top || entry.kind == MenuEntryKind::Submenu)
      menus.insert(entry.id);
    if (entry.kind != MenuEntryKind::Separator) {
      EXPECT_TRUE(ids.insert(entry.id).second) << "a second entry with this id";
      EXPECT_EQ(FindCommand(entry.id), &entry);
    }
  }
  EXPECT_EQ(tops, TopMenuKinds());
  EXPECT_EQ(TopMenuKinds(),
            (std::vector<int>{1000, 25000, 2000, 3000, 14000, 7000, 5000, 6000, 8000, 9000, 24000,
                              10000, 16000, 26000, 17000, 12000}));
}

// The items of a menu that its group leaves alone: Exit stays usable, the
// draw modes work without a document, and the Hooks and GnuPlot preferences
// too.
std::set<int> ItemsOutsideTheGroup(int menu) {
  switch (menu) {
    case 1000:
      return {666};
    case 2000:
      return {2610, 2620, 2625, 2627, 2630};
    case 16000:
      return {16500, 16600};
    case 17000:
      return {17200};
    default:
      return {};
  }
}

TEST(MenuGroups, EachGroupSwitchesExactlyTheItemsOfItsMenu) {
  int groups = 0;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind != MenuEntryKind::Top && entry.kind != MenuEntryKind::Submenu) continue;
    SCOPED_TRACE(entry.id);
    // The branch-cut submenu is the one menu without a group: the Phase
    // group lists its items directly.
    if (entry.id == 9600) {
      EXPECT_FALSE(IsCommandGroup(9600));
      continue;
    }
    ASSERT_TRUE(IsCommandGroup(entry.id));
    ++groups;
    std::set<int> expected = ItemsUnder(entry.id);
    for (int id : ItemsOutsideTheGroup(entry.id)) expected.erase(id);
    MenuModel model;  // every item enabled
    DisableMenuGroup(model, entry.id);
    std::set<int> greyed;
    for (const CommandEntry& item : CommandEntries())
      if (item.kind == MenuEntryKind::Item || item.kind == MenuEntryKind::Check)
        if (!model.IsEnabled(item.id)) greyed.insert(item.id);
    EXPECT_EQ(greyed, expected);
    EnableMenuGroup(model, entry.id);
    EXPECT_EQ(model.EnabledItems(), MenuModel().EnabledItems());
  }
  EXPECT_GT(groups, 0);
  // Open is a group of its own item, so that File can switch it apart.
  EXPECT_TRUE(IsCommandGroup(1200));
  MenuModel model;
  DisableMenuGroup(model, 1200);
  EXPECT_EQ(Union(model.EnabledItems(), {1200}), MenuModel().EnabledItems());
}

TEST(MenuChecks, CheckItemsAreTheArmedCommandsTheSwitchesTheDrawModesAndThePreferences) {
  const std::set<int> armed = {2251, 2252, 2253, 2385, 2551, 2552, 2415, 3530, 3701, 10211,
                               24105, 2640};
  const std::set<int> switches = {9310, 9320, 24210, 24220};
  const std::set<int> drawModes = {2610, 2620, 2625, 2627, 2630};
  const std::set<int> kept = Union(Union(drawModes, ItemsUnder(1900)), {1830, 1840});
  std::set<int> checks;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind == MenuEntryKind::Check) checks.insert(entry.id);
  // The preferences' commands (load, save, defaults, working folder) are
  // plain items.
  std::set<int> keptChecks = kept;
  for (int id : {1910, 1932, 1933, 1934, 1935}) keptChecks.erase(id);
  EXPECT_EQ(checks, Union(Union(armed, switches), keptChecks));

  // The neutral state disarms every armed command and switch, and keeps the
  // draw mode, the preferences and the protocol's check marks.
  MenuModel model;
  for (int id : checks) model.Check(id, true);
  EXPECT_EQ(model.CheckedItems(), checks);
  ResetMenus(model);
  EXPECT_EQ(model.CheckedItems(), keptChecks);
  // Plain items take no check mark.
  model.Check(1400, true);
  model.Check(1932, true);
  EXPECT_FALSE(model.IsChecked(1400));
  EXPECT_FALSE(model.IsChecked(1932));
}

TEST(MenuTable, LabelsAsMenuTextAndHelp) {
  EXPECT_EQ(LabelWithoutMnemonics("Remove &Fitted Linear &Tilt"), "Remove Fitted Linear Tilt");
  EXPECT_EQ(LabelWithoutMnemonics("Three Frame Technique &90°"), "Three Frame Technique 90°");
  EXPECT_EQ(PathAsMenuLabel("/data/A&B/x&&y.pha"), "/data/A&&B/x&&&&y.pha");
  EXPECT_EQ(LabelWithoutMnemonics(PathAsMenuLabel("/a&b").c_str()), "/a&b");
  EXPECT_EQ(MenuHelpText(*FindCommand(1100)), "New");
  EXPECT_EQ(MenuHelpText(*FindCommand(1703)), "Change Type to Tomographic Reconstruction");
  EXPECT_EQ(MenuHelpText(*FindCommand(10220)), "Clear All");
}

}  // namespace
