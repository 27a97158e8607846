/*
 * Keeps the enabled and checked states of menu items and button-bar tools in maps, and switches
 * whole menu groups through a MenuSwitch. The kGroups table is flattened once into a lookup map,
 * and SetMenuGroupEnabled walks nested groups recursively. MenuModel::Enable and Check update an
 * item, then the tools tied to that id through ToolsEnabledWith and ToolsCheckedWith. Each state
 * they actually store is recorded in change_. SetTools must run before any tool state is kept;
 * until then only items change.
 */
#include "app/MenuModel.h"

#include <unordered_map>

#include "app/MenuTable.h"

namespace {

// Marks a member as a nested group by negating its id; Groups() undoes the sign, so Nested(1100)
// is stored as the member {1100, nested}.
constexpr int Nested(int group) { return -group; }

struct GroupRow {
  int id;
  std::vector<int> members;  // a negative member is a nested group
};

// The groups and their members in switching order. A submenu's own id is a
// member of its group (and switches nothing, as submenu entries are never
// greyed); 9600 is no group, its items stand in the Phase group.
// clang-format off
const GroupRow kGroups[] = {
    {1000, {Nested(1100), Nested(1200), Nested(1800), Nested(1700), Nested(1900), 1300, 1400, 1500, 1610, 1620, 1630}},  // File
    {1100, {1100, 1110, 1120, 1131, 1132, 1133, 1140, 1150, 1160, 1170}},  // New
    {1200, {1200}},  // Open
    {1700, {1700, 1701, 1702, 1703, 1704, 1706, 1707, 1708}},  // Change Filetype
    {1800, {1800, 1810, 1820, 1830, 1840, 1850}},  // Protocol
    {1900, {1900, 1910, 1920, 1921, 1922, 1923, 1924, 1925, 1926, 1927, 1928, 1929, 1930, 1931, 1932, 1933, 1934, 1935}},  // Preferences
    {2000, {2010, 2020, 2700, Nested(2100), Nested(2200), Nested(2300), 2551, 2552, 2553, 2560, 2635, 2640}},  // Edit
    {2100, {2100, 2110, 2121, 2122, 2123, 2160, 2130, 2140, 2170, 2180, 2150}},  // Image
    {2200, {2200, 2211, 2212, 2213, 2221, 2222, 2223, 2214, 2231, 2232, 2240, 2251, 2252, 2253, 2260}},  // 2D Data
    {2300, {2300, 2310, 2320, 2330, 2341, 2342, 2343, 2350, 2364, 2360, 2363, 2365, 2371, 2372, 2381, 2382, 2385, 2390, 2395}},  // 1D Data
    {2400, {2400, 2410, 2415, 2411, 2420, 2430, 2440, 2450, 2460, 2470}},  // Edit Tomographic Input File
    {3000, {Nested(3100), Nested(3300), Nested(3400), 3500, 3510, 3520, 3530, 3540, 3600, Nested(3700)}},  // View
    {3100, {3100, 3101, 3102, 3103, 3104, 3105, 3106, 3108, 3110, 3112, 3116, 3120}},  // Zoom
    {3300, {3300, 3310, 3320, 3330}},  // Rotate
    {3400, {3400, 3410, 3420}},  // Mirror
    {3700, {3700, 3701, 3702, 3703, 3704, 3705, 3710, 3720, 3730, 3740}},  // Slide Show
    {5000, {Nested(2400), 5100, 5200, 5300, 5400, 5500, 5600}},  // Tomography
    {6000, {6100, 6210, 6300, 6220, 6410, 6420, 6430, 6440, 6605, 6700, 6810, 6815, 6820, 6830, 6930, 6940}},  // 2D-FFT
    {7000, {7100, 7210, 7220, 7230, 7300, 7400, 7500, 7600}},  // Abel-Inversion
    {8000, {8100, 8200, 8300, 8400, 8500, 8600, 8700, 8900, 8910, 8800, 8810, 8820}},  // Phase-Shift
    {9000, {9110, 9120, 9130, 9200, 9310, 9320, 9410, 9420, 9500, 9510, 9520, 9900, 9530, 9700, 9600, 9610, 9620, 9630, 9800}},  // Phase
    {10000, {10110, 10120, Nested(10200), 10300, 10400, 10420, 10410, 10500, 10600, 10650, 10700, 10800}},  // Information
    {10200, {10200, 10211, 10212, 10213, 10220}},  // Multiline Graph
    {12000, {12200}},  // Help
    {14000, {Nested(14100), 14400, 14200, 14300, 14500, 14550, 14560, 14600, 14700}},  // Filtering
    {14100, {14100, 14110, 14120, 14130, 14140, 14150}},  // Low-Pass
    {16000, {16100, 16200, 16300, 16400}},  // Hooks
    {17000, {17100}},  // GnuPlot
    {24000, {24105, 24110, 24120, 24130, 24140, 24210, 24220, 24230, 24315, 24310, 24320, 24330, 24340, 24350, 24410, 24420, 24430, 24440, 24450, 24460, 24520, Nested(24600), Nested(24700), Nested(24800)}},  // Mask
    {24600, {24600, 24610, 24620}},  // Mirror Mask Horizontally
    {24700, {24700, 24710, 24720}},  // Mirror Mask Vertically
    {24800, {24800, 24810, 24820}},  // Symmetrize Mask
    {25000, {25110, 25120, 25130, 25200, 25310, 25400, 25320, 25500, 25620, 25625, 25621, 25610, 25630, 25640, 25650, 25660, 25670, 25700, 25810, 25900}},  // File-Pool
    {26000, {26100, 26200}},  // Voigt
};
// clang-format on

const std::unordered_map<int, std::vector<GroupMember>>& Groups() {
  // Built once on first use. Because map[row.id] appends, a group id given in two rows would get
  // both rows' members.
  static const std::unordered_map<int, std::vector<GroupMember>> groups = [] {
    std::unordered_map<int, std::vector<GroupMember>> map;
    for (const GroupRow& row : kGroups) {
      std::vector<GroupMember>& members = map[row.id];
      for (int m : row.members)
        members.push_back(m < 0 ? GroupMember{-m, true} : GroupMember{m, false});
    }
    return map;
  }();
  return groups;
}

}  // namespace

// True only for ids that have a row in kGroups; 9600, for example, is a plain member of 9000.
bool IsCommandGroup(int id) { return Groups().count(id) != 0; }

// An unknown group gets one shared empty list, so callers can loop without checking first.
const std::vector<GroupMember>& GroupMembers(int group) {
  static const std::vector<GroupMember> none;
  const auto it = Groups().find(group);
  return it == Groups().end() ? none : it->second;
}

// For example, 1000 switches the whole Open group (1200) and every nested submenu first, then 1300
// to 1630. An id with no group row is switched as a single item.
void SetMenuGroupEnabled(MenuSwitch& bar, int id, bool flag) {
  if (!IsCommandGroup(id)) {
    bar.Enable(id, flag);
    return;
  }
  for (const GroupMember& member : GroupMembers(id)) {
    if (member.nested)
      SetMenuGroupEnabled(bar, member.id, flag);
    else
      bar.Enable(member.id, flag);
  }
}

// The order matters: later calls override earlier ones for shared members. File (1000) is disabled
// wholesale, and New, Open, Protocol and Preferences are re-enabled at the end. Phase-Shift (8000)
// is enabled, then 8900 and 8910 are turned off again. The draw-mode ids 2610 to 2630 have no
// group row and are switched as single items.
void ResetMenus(MenuSwitch& bar) {
  for (int group : {1000, 25000, 2000}) DisableMenuGroup(bar, group);
  for (int drawMode : {2610, 2620, 2625, 2627, 2630}) EnableMenuGroup(bar, drawMode);
  for (int group : {3000, 14000, 7000, 5000, 6000}) DisableMenuGroup(bar, group);
  EnableMenuGroup(bar, 8000);
  DisableMenuGroup(bar, 8900);
  DisableMenuGroup(bar, 8910);
  for (int group : {9000, 24000, 10000, 16000}) DisableMenuGroup(bar, group);
  EnableMenuGroup(bar, 16500);
  EnableMenuGroup(bar, 16600);
  EnableMenuGroup(bar, 26000);
  DisableMenuGroup(bar, 17000);
  EnableMenuGroup(bar, 17200);
  for (int group : {1100, 1200, 1800, 1900}) EnableMenuGroup(bar, group);
  for (int tool : {13100, 13200, 13400}) DisableMenuGroup(bar, tool);
  // Clears these check marks after all enabling, so the armed modes and toggle tools start
  // unpressed.
  for (int armed : {2551, 2251, 2252, 2253, 2385, 2552, 3701, 10211, 2415, 9310, 9320, 24105, 24210,
                    24220, 2640, 3530, 13100})
    bar.Check(armed, false);
}

// The menu id itself always comes first. Some ids add a tool that shares its state: enabling 3704
// also enables tool 13200. Several items share 13100, so the last of them to be switched decides
// it.
std::vector<int> ToolsEnabledWith(int menuId) {
  switch (menuId) {
    case 2385:
      return {2385, 2551};
    case 2364:
      return {2364, 2700};
    case 25810:
      return {25810, 3600};
    case 25110:
    case 2415:
    case 3701:
    case 10211:
      return {menuId, 13100};
    case 25200:
    case 2420:
    case 3704:
      return {menuId, 13200};
    case 25500:
    case 2440:
      return {menuId, 13400};
    default:
      return {menuId};
  }
}

// Ids that are tools themselves return themselves. 2415, 3701 and 10211 press tool 13100, and 2385
// presses 2551. Any other id checks no tool.
std::vector<int> ToolsCheckedWith(int menuId) {
  switch (menuId) {
    case 2551:
    case 2552:
    case 2610:
    case 2620:
    case 2625:
    case 2627:
    case 2630:
    case 2640:
    case 3530:
    case 24105:
    case 13100:
      return {menuId};
    case 2415:
    case 3701:
    case 10211:
      return {13100};
    case 2385:
      return {2551};
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------

MenuModel::MenuModel() {
  // Only Item and Check entries get an enabled state, starting enabled, and only Check entries get
  // a check state, starting unchecked. Other kinds are absent, so IsEnabled and IsChecked report
  // false for them.
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.kind == MenuEntryKind::Item || entry.kind == MenuEntryKind::Check)
      enabled_[entry.id] = true;
    if (entry.kind == MenuEntryKind::Check) checked_[entry.id] = false;
  }
}

// Resets every listed tool to Tool() defaults. Ids not listed are later ignored by SetTool.
void MenuModel::SetTools(const std::vector<int>& toolIds) {
  tools_.clear();
  for (int id : toolIds) tools_[id] = Tool();
}

// Sets the given Tool field through the member pointer and logs the change. An id that is not a
// tool is dropped and not logged.
void MenuModel::SetTool(int id, bool flag, bool Tool::*field,
                        std::vector<std::pair<int, bool>>& log) {
  const auto it = tools_.find(id);
  if (it == tools_.end()) return;
  it->second.*field = flag;
  log.emplace_back(id, flag);
}

void MenuModel::Enable(int id, bool flag) {
  // Reset on each call, so change_ describes only the latest Enable or Check.
  change_ = Change();
  if (auto it = enabled_.find(id); it != enabled_.end()) {
    it->second = flag;
    change_.itemsEnabled.emplace_back(id, flag);
  }
  // Runs even when id is no menu item, so a tool id alone still switches its tool.
  for (int tool : ToolsEnabledWith(id)) SetTool(tool, flag, &Tool::enabled, change_.toolsEnabled);
}

void MenuModel::Check(int id, bool flag) {
  change_ = Change();
  if (auto it = checked_.find(id); it != checked_.end()) {
    it->second = flag;
    change_.itemsChecked.emplace_back(id, flag);
  }
  // The early return also skips the 2385 step below, so before SetTools checking 2385 leaves 2551
  // as it is.
  if (tools_.empty()) return;  // before the button bar exists: the menu alone
  if (id == 2385) {
    // The 1D subtraction shows on the Subtract tool, not on the 2D item.
    checked_[2551] = false;
    change_.itemsChecked.emplace_back(2551, false);
  }
  for (int tool : ToolsCheckedWith(id)) SetTool(tool, flag, &Tool::checked, change_.toolsChecked);
}

// Unknown ids report false.
bool MenuModel::IsEnabled(int id) const {
  const auto it = enabled_.find(id);
  return it != enabled_.end() && it->second;
}

bool MenuModel::IsChecked(int id) const {
  const auto it = checked_.find(id);
  return it != checked_.end() && it->second;
}

bool MenuModel::IsToolEnabled(int id) const {
  const auto it = tools_.find(id);
  return it != tools_.end() && it->second.enabled;
}

bool MenuModel::IsToolChecked(int id) const {
  const auto it = tools_.find(id);
  return it != tools_.end() && it->second.checked;
}

// The std::set returns the ids in ascending order, whatever the map's order.
std::set<int> MenuModel::EnabledItems() const {
  std::set<int> ids;
  for (const auto& [id, on] : enabled_)
    if (on) ids.insert(id);
  return ids;
}

std::set<int> MenuModel::CheckedItems() const {
  std::set<int> ids;
  for (const auto& [id, on] : checked_)
    if (on) ids.insert(id);
  return ids;
}

std::set<int> MenuModel::EnabledTools() const {
  std::set<int> ids;
  for (const auto& [id, tool] : tools_)
    if (tool.enabled) ids.insert(id);
  return ids;
}

std::set<int> MenuModel::CheckedTools() const {
  std::set<int> ids;
  for (const auto& [id, tool] : tools_)
    if (tool.checked) ids.insert(id);
  return ids;
}
