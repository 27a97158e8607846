// The one command table: the groups, the main frame's commands, the tools
// and their mirrors, and the phase-shifting items that the table takes from
// the methods' own table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "phase/PhaseShifting.h"

namespace {

// The members of a group as SetMenuGroupEnabled reaches them (nested groups
// opened), command items only.
std::set<int> SwitchedItems(int group) {
  MenuModel model;  // everything enabled
  DisableMenuGroup(model, group);
  const std::set<int> all = MenuModel().EnabledItems();
  std::set<int> switched;
  for (int id : all)
    if (!model.IsEnabled(id)) switched.insert(id);
  return switched;
}

std::set<int> Ids(std::initializer_list<int> ids) { return std::set<int>(ids); }

TEST(CommandTable, GroupsAreTheShellsGroups) {
  // The groups with the command items they switch, nested groups included,
  // as the shell lists them.
  const std::map<int, std::set<int>> groups = {
      {1100, Ids({1110, 1120, 1131, 1132, 1133, 1140, 1150, 1160, 1170})},
      {1200, Ids({1200})},
      {1700, Ids({1701, 1702, 1703, 1704, 1706, 1707, 1708})},
      {1800, Ids({1810, 1820, 1830, 1840, 1850})},
      {2100, Ids({2110, 2121, 2122, 2123, 2160, 2130, 2140, 2170, 2180, 2150})},
      {3300, Ids({3310, 3320, 3330})},
      {3400, Ids({3410, 3420})},
      {6000, Ids({6100, 6210, 6300, 6220, 6410, 6420, 6430, 6440, 6605, 6700, 6810, 6815, 6820,
                  6830, 6930, 6940})},
      {7000, Ids({7100, 7210, 7220, 7230, 7300, 7400, 7500, 7600})},
      {8000, Ids({8100, 8200, 8300, 8400, 8500, 8600, 8700, 8900, 8910, 8800, 8810, 8820})},
      {9000, Ids({9110, 9120, 9130, 9200, 9310, 9320, 9410, 9420, 9500, 9510, 9520, 9900, 9530,
                  9700, 9610, 9620, 9630, 9800})},
      {12000, Ids({12200})},
      {16000, Ids({16100, 16200, 16300, 16400})},
      {17000, Ids({17100})},
      {24000, Ids({24105, 24110, 24120, 24130, 24140, 24210, 24220, 24230, 24315, 24310, 24320,
                   24330, 24340, 24350, 24410, 24420, 24430, 24440, 24450, 24460, 24520, 24610,
                   24620, 24710, 24720, 24810, 24820})},
      {26000, Ids({26100, 26200})},
  };
  for (const auto& [group, items] : groups) {
    EXPECT_TRUE(IsCommandGroup(group)) << group;
    EXPECT_EQ(SwitchedItems(group), items) << group;
  }
  // File holds its submenus and Open, but not Exit.
  std::set<int> file = Ids({1300, 1400, 1500, 1610, 1620, 1630});
  for (int nested : {1100, 1200, 1700, 1800, 1900})
    for (int id : SwitchedItems(nested)) file.insert(id);
  EXPECT_EQ(SwitchedItems(1000), file);
  EXPECT_FALSE(IsCommandGroup(9600)) << "the branch-cut items stand in the Phase group";
  EXPECT_FALSE(IsCommandGroup(1300));
}

TEST(CommandTable, TheMainFrameRunsItsOwnCommandsAndPassesTheRest) {
  std::set<int> mainFrame;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind != MenuEntryKind::Separator && entry.target == CommandTarget::MainFrame)
      mainFrame.insert(entry.id);
  std::set<int> expected = Ids({666,  1110, 1120, 1131, 1132, 1133, 1140, 1150, 1160, 1170,
                                1200, 1210, 1220, 1230, 1240, 1250, 1260, 1810, 1820, 1830,
                                1840, 1850, 1910, 1951, 1952, 1953, 1954, 2610, 2620, 2625,
                                2627, 2630, 8100, 8200, 8300, 8400, 8500, 8600, 8700, 8800,
                                8810, 8820, 12200, 16500, 16600});
  // The preferences: items 1920 to 1929 only carry their check mark.
  for (int id = 1920; id <= 1935; ++id) expected.insert(id);
  EXPECT_EQ(mainFrame, expected);
  for (int id = 1920; id <= 1929; ++id) EXPECT_EQ(FindCommand(id)->main, MainFamily::CheckOnly);
  // GnuPlot and Voigt go to the active frame, which does nothing with them.
  for (int id : {17100, 17200, 26100, 26200, 1400, 13000, 13100})
    EXPECT_EQ(FindCommand(id)->target, CommandTarget::ActiveFrame) << id;
}

TEST(CommandTable, TheToolsAndTheMenuIdsTheyFollow) {
  std::vector<int> order;
  std::set<int> toggles;
  for (const CommandEntry* tool : ButtonBarTools()) {
    order.push_back(tool->id);
    if (tool->toggleTool) toggles.insert(tool->id);
  }
  EXPECT_EQ(order, (std::vector<int>{1200,  1400,  2010,  2020,  1110,  13100, 13200, 13400, 3600,
                                     2610,  2620,  2625,  2627,  2630,  2700,  2551,  2552,  2640,
                                     3510,  3520,  3530,  3540,  24105, 24110, 24120, 24130, 24140,
                                     24310, 24320, 24330, 24340, 24820, 24810, 24620, 24610, 24720,
                                     24710, 10110, 10120, 17100, 10300}));
  EXPECT_EQ(toggles, Ids({13100, 2610, 2620, 2625, 2627, 2630, 2551, 2552, 2640, 3530, 24105}));
  EXPECT_EQ(MainButtonBarToolIds(800).size(), 37u) << "the mirror-mask tools need 1024 pixels";

  // The tools that follow another menu id's enabled state, and those that
  // show another id's check mark.
  const std::map<int, int> enabledWith = {{2385, 2551},  {2364, 2700},  {25810, 3600},
                                          {25110, 13100}, {2415, 13100}, {3701, 13100},
                                          {10211, 13100}, {25200, 13200}, {2420, 13200},
                                          {3704, 13200},  {25500, 13400}, {2440, 13400}};
  for (const auto& [id, tool] : enabledWith)
    EXPECT_EQ(ToolsEnabledWith(id), (std::vector<int>{id, tool})) << id;
  EXPECT_EQ(ToolsEnabledWith(3510), (std::vector<int>{3510}));
  for (int id : {2551, 2552, 2610, 2620, 2625, 2627, 2630, 2640, 3530, 24105, 13100})
    EXPECT_EQ(ToolsCheckedWith(id), (std::vector<int>{id})) << id;
  for (int id : {2415, 3701, 10211}) EXPECT_EQ(ToolsCheckedWith(id), (std::vector<int>{13100}));
  EXPECT_EQ(ToolsCheckedWith(2385), (std::vector<int>{2551}));
  for (int id : {1400, 25110, 2364, 9310}) EXPECT_TRUE(ToolsCheckedWith(id).empty()) << id;
}

TEST(CommandTable, PhaseShiftingItemsRunTheMethodsOfTheirLabels) {
  EXPECT_EQ(PhaseShiftMethodList(),
            (std::vector<int>{8100, 8200, 8300, 8400, 8500, 8600, 8700}));
  for (int id : {8100, 8200, 8300, 8400, 8500, 8600, 8700, 8900, 8910}) {
    const CommandEntry* item = FindCommand(id);
    ASSERT_NE(item, nullptr);
    const PhaseShiftMethodInfo* method = FindPhaseShiftMethod(item->method);
    ASSERT_NE(method, nullptr) << id;
    EXPECT_EQ(item->label, method->menuLabel);
    EXPECT_EQ(item->help, method->helpText);
  }
  EXPECT_EQ(FindCommand(8800)->method, 0) << "the speckle items run no temporal method";
  EXPECT_EQ(LabelWithoutMnemonics(FindCommand(PhaseShiftMethodList()[0])->label),
            "Three Frame Technique 90\u00B0");
}

}  // namespace
