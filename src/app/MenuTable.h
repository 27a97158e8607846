// The menu bar as data: every top menu, submenu, command item and separator
// in the order in which the bar is built, with its CommandId, label and help
// text. The wx menu bar is built from this table, and the menu model
// (MenuModel.h) knows the items from it, without a display.
#pragma once

#include <string>
#include <vector>

enum class MenuEntryKind { Top, Submenu, Item, Check, Separator };

struct MenuEntry {
  MenuEntryKind kind;
  int id;          // 0 for separators
  int parent;      // the top menu or submenu that holds it; 0 for top menus
  const char* label;
  const char* help;  // null: the label without its "&" markers says it all
};

// Every entry, in the order of construction: a top menu, then its entries; a
// submenu entry stands where it is appended, followed by its own entries.
const std::vector<MenuEntry>& MenuEntries();

// The entry with that id (top menu, submenu or item), null when none.
const MenuEntry* FindMenuEntry(int id);

// The help text of an entry: its own, or the label without "&" and trailing
// blanks.
std::string MenuHelpText(const MenuEntry& entry);

// A label without its "&" markers ("&&" stays one "&").
std::string LabelWithoutMnemonics(const char* label);

// A file path as a menu label: every "&" doubled, so that it shows as itself,
// and control characters (tab, line feed) shown as blanks.
std::string PathAsMenuLabel(const char* path);

// The top menus in bar order (kind ids 1000, 25000, 2000, ...).
std::vector<int> TopMenuKinds();

// The temporal phase-shifting methods in Phase-Shift menu order, registered
// while that menu is built (8100 ... 8700).
extern std::vector<int> PhaseShiftMethodList;
