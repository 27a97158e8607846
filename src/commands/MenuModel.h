// Command groups and menu enabling, without a display.
//
// The state of the menu bar (which command items are enabled and checked)
// and of the button bar (which tools are enabled and pressed) is kept by a
// MenuSwitch. MenuModel is the pure one; the wx menu bar (ThisMenuBar) keeps
// a MenuModel and applies every change to its items and tools. The groups
// and the mirror onto the tools come from the command table; the neutral
// state and the switching are written once, here, against the MenuSwitch
// interface.
#pragma once

#include <map>
#include <set>
#include <vector>

class MenuSwitch {
 public:
  virtual ~MenuSwitch() = default;
  // Enables or greys a command item (nothing for submenus, top menus and ids
  // without an item), then the tools that follow it.
  virtual void Enable(int id, bool flag) = 0;
  // Checks or unchecks a check item (nothing for other ids), then the tools
  // that show it.
  virtual void Check(int id, bool flag) = 0;
};

// The pure state: items, check marks and tools.
class MenuModel : public MenuSwitch {
 public:
  // Every command item enabled and unchecked; no tools.
  MenuModel();

  // The tools of the button bar: from now on Enable and Check reach them.
  // All start enabled and released.
  void SetTools(const std::vector<int>& toolIds);

  void Enable(int id, bool flag) override;
  void Check(int id, bool flag) override;

  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;
  bool HasTool(int id) const { return tools_.count(id) != 0; }
  bool IsToolEnabled(int id) const;
  bool IsToolChecked(int id) const;

  // The enabled command items, the checked check items, the enabled tools
  // and the pressed tools.
  std::set<int> EnabledItems() const;
  std::set<int> CheckedItems() const;
  std::set<int> EnabledTools() const;
  std::set<int> CheckedTools() const;

  // What the last Enable or Check changed: (id, state) of items and tools.
  struct Change {
    std::vector<std::pair<int, bool>> itemsEnabled;
    std::vector<std::pair<int, bool>> itemsChecked;
    std::vector<std::pair<int, bool>> toolsEnabled;
    std::vector<std::pair<int, bool>> toolsChecked;
  };
  const Change& LastChange() const { return change_; }

 private:
  struct Tool {
    bool enabled = true;
    bool checked = false;
  };
  void SetTool(int id, bool flag, bool Tool::*field, std::vector<std::pair<int, bool>>& log);

  std::map<int, bool> enabled_;  // command items only
  std::map<int, bool> checked_;  // check items only
  std::map<int, Tool> tools_;
  Change change_;
};

// True when id names a command group.
bool IsCommandGroup(int id);
// The members of a group in menu order; a nested group appears as its own
// id with nested = true.
struct GroupMember {
  int id;
  bool nested;
};
const std::vector<GroupMember>& GroupMembers(int group);

// Enables or disables a group with all its members and nested groups, or a
// single id that is no group.
void SetMenuGroupEnabled(MenuSwitch& bar, int id, bool flag);
inline void EnableMenuGroup(MenuSwitch& bar, int id) { SetMenuGroupEnabled(bar, id, true); }
inline void DisableMenuGroup(MenuSwitch& bar, int id) { SetMenuGroupEnabled(bar, id, false); }

// The neutral state, from which every activation of a frame starts.
void ResetMenus(MenuSwitch& bar);

// The tools whose enabled state follows a menu id (the tool with the same
// id, and the one the entry stands for), and the tools that show a menu
// id's check mark (its own pressed tool, and for a check item the tool it
// stands for).
std::vector<int> ToolsEnabledWith(int menuId);
std::vector<int> ToolsCheckedWith(int menuId);
