/*
 * Builds the command groups once from the command table, and switches whole groups on and off
 * through the MenuSwitch interface. MenuModel stores the enabled state of items, the check marks
 * and the tools. Each Enable or Check also carries the change over to the tools linked to that id.
 * The call records what it changed in LastChange, which a display then applies. SetTools must run
 * before any tool state is tracked.
 */
#include "commands/MenuModel.h"

#include <unordered_map>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"

namespace {

// The groups from the command table: each entry is a member of the group of
// the nearest menu above it that is one (a member that is a group itself is
// switched with all its members); an item that is a group (Open) is its own
// one member.
const std::unordered_map<int, std::vector<GroupMember>>& Groups() {
  // The lambda runs on first use only, and its map serves every later call. Entries join a group
  // in table order, so members keep their menu order.
  static const std::unordered_map<int, std::vector<GroupMember>> groups = [] {
    std::unordered_map<int, std::vector<GroupMember>> map;
    for (const CommandEntry& entry : CommandEntries()) {
      if (entry.kind == MenuEntryKind::Separator) continue;
      if (entry.isGroup) {
        // Indexing with operator[] creates the key even when no member is added. A top menu or
        // submenu with no entries under it therefore still counts as a group for IsCommandGroup.
        std::vector<GroupMember>& members = map[entry.id];
        if (entry.kind != MenuEntryKind::Top && entry.kind != MenuEntryKind::Submenu)
          members.push_back(GroupMember{entry.id, false});
      }
      // A nonzero result names the enclosing group. A group entry joins it with nested set, so
      // that switching the outer group recurses into it.
      if (const int group = GroupOf(entry))
        map[group].push_back(GroupMember{entry.id, entry.isGroup});
    }
    return map;
  }();
  return groups;
}

}  // namespace

// A group with an empty member list still returns true here.
bool IsCommandGroup(int id) { return Groups().count(id) != 0; }

const std::vector<GroupMember>& GroupMembers(int group) {
  static const std::vector<GroupMember> none;
  const auto it = Groups().find(group);
  return it == Groups().end() ? none : it->second;
}

// Recursion stops at an item group, because its own id is stored as a non-nested member. Every
// Enable call replaces LastChange, so after a group switch it holds only the last member's change.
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

// Order matters because later calls overwrite earlier ones. Ids enabled after their group was
// disabled end up enabled, such as the draw modes after Edit. The two spatial phase shifts end up
// disabled after their menu was enabled.
void ResetMenus(MenuSwitch& bar) {
  for (int group : {kMenuFile, kMenuPool, kMenuEdit}) DisableMenuGroup(bar, group);
  for (int drawMode : {kCmdEditDrawLine, kCmdEditDrawRectangle, kCmdEditDrawPolygon,
                       kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs})
    EnableMenuGroup(bar, drawMode);
  for (int group : {kMenuView, kMenuFilter, kMenuAbel, kMenuTomo, kMenuFft})
    DisableMenuGroup(bar, group);
  EnableMenuGroup(bar, kMenuPhaseShift);
  DisableMenuGroup(bar, kCmdPhaseShiftSpatial120);
  DisableMenuGroup(bar, kCmdPhaseShiftSpatial90);
  for (int group : {kMenuPhase, kMenuMask, kMenuInfo, kMenuHooks}) DisableMenuGroup(bar, group);
  EnableMenuGroup(bar, kCmdHooksCombineAndAverage1DData);
  EnableMenuGroup(bar, kCmdHooksFitPreferences);
  EnableMenuGroup(bar, kMenuVoigt);
  DisableMenuGroup(bar, kMenuGnuplot);
  EnableMenuGroup(bar, kCmdGnuplotPreferences);
  for (int group : {kMenuNew, kCmdFileOpen, kMenuProtocol, kMenuPref}) EnableMenuGroup(bar, group);
  for (int tool : {kCmdToolAdd, kCmdToolRemove, kCmdToolSort}) DisableMenuGroup(bar, tool);
  // These check items are unchecked so that no armed mode carries over from one frame into the
  // next.
  for (int armed :
       {kCmdEditSubtractImage2DData, kCmdData2DAdd2DData, kCmdData2DMultiplyBy2DData,
        kCmdData2DDivideBy2DData, kCmdData1DSubtractDistribution, kCmdEditInsertImagePicture2DData,
        kCmdSlideAddPicture, kCmdMultiLineAddSingle, kCmdTomoInputAddSingleProjection,
        kCmdPhaseSubScan2DEnabled, kCmdPhaseSubScanSpiralEnabled, kCmdMaskCopyMask,
        kCmdMaskSquarePenEnabled, kCmdMaskCircularPenEnabled, kCmdEditCopySelection,
        kCmdViewCopyPalette, kCmdToolAdd})
    bar.Check(armed, false);
}

std::vector<int> ToolsEnabledWith(int menuId) {
  std::vector<int> tools = {menuId};
  // The menu id itself is always in the list, even without a tool. SetTool skips ids that have no
  // tool.
  if (const CommandEntry* entry = FindCommand(menuId); entry && entry->mirrorTool)
    tools.push_back(entry->mirrorTool);
  return tools;
}

std::vector<int> ToolsCheckedWith(int menuId) {
  std::vector<int> tools;
  const CommandEntry* entry = FindCommand(menuId);
  // An id that is not in the command table shows no mark on any tool.
  if (!entry) return tools;
  // A pressed tool shows its own id's check mark, and a check item shows
  // its mark on the tool it stands for.
  if (entry->toggleTool) tools.push_back(menuId);
  if (entry->kind == MenuEntryKind::Check && entry->mirrorTool) tools.push_back(entry->mirrorTool);
  return tools;
}

// ---------------------------------------------------------------------------

MenuModel::MenuModel() {
  // Only items and check items are stored. Enable on a submenu or top-menu id changes no item, but
  // it still reaches the tools.
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind == MenuEntryKind::Item || entry.kind == MenuEntryKind::Check)
      enabled_[entry.id] = true;
    if (entry.kind == MenuEntryKind::Check) checked_[entry.id] = false;
  }
}

void MenuModel::SetTools(const std::vector<int>& toolIds) {
  tools_.clear();
  // Any earlier tool set is dropped, and each listed tool starts enabled and released.
  for (int id : toolIds) tools_[id] = Tool();
}

// The member pointer selects which flag to set, enabled or checked. An unknown id is neither
// changed nor logged.
void MenuModel::SetTool(int id, bool flag, bool Tool::*field,
                        std::vector<std::pair<int, bool>>& log) {
  const auto it = tools_.find(id);
  if (it == tools_.end()) return;
  it->second.*field = flag;
  log.emplace_back(id, flag);
}

void MenuModel::Enable(int id, bool flag) {
  // Clearing the record first makes LastChange describe only this call.
  change_ = Change();
  if (auto it = enabled_.find(id); it != enabled_.end()) {
    it->second = flag;
    change_.itemsEnabled.emplace_back(id, flag);
  }
  for (int tool : ToolsEnabledWith(id)) SetTool(tool, flag, &Tool::enabled, change_.toolsEnabled);
}

void MenuModel::Check(int id, bool flag) {
  change_ = Change();
  if (auto it = checked_.find(id); it != checked_.end()) {
    it->second = flag;
    change_.itemsChecked.emplace_back(id, flag);
  }
  // Without tools, the mirror mark is not cleared either.
  if (tools_.empty()) return;  // before the button bar exists: the menu alone
  // A check item that shows on the tool of another check item takes that
  // item's mark away (the 1D subtraction on the Subtract tool).
  if (const CommandEntry* entry = FindCommand(id);
      entry && entry->kind == MenuEntryKind::Check && entry->mirrorTool) {
    // The other item loses its mark whether flag is true or false, and that loss is logged as an
    // item change.
    if (auto other = checked_.find(entry->mirrorTool); other != checked_.end()) {
      other->second = false;
      change_.itemsChecked.emplace_back(entry->mirrorTool, false);
    }
  }
  for (int tool : ToolsCheckedWith(id)) SetTool(tool, flag, &Tool::checked, change_.toolsChecked);
}

// Ids the model does not track read as disabled. The same holds for the three queries below.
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

// The set returns ids in ascending order, not in menu order.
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
