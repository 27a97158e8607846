/*
 * Builds the main frame's menus from the command table and keeps them in step with the menu model
 * and the button bar. ThisMenu walks the table once and fills one top menu, with its nested
 * submenus, in table order. ThisMenuBar sends Enable and Check to the MenuModel first and then
 * applies the model's last change to the wx items and, once SetButtonBar has run, to the tools.
 * MainMenuBar appends every top kind and marks the File menu's end with a separator. TheMenuBar
 * finds the bar through the main frame, if there is one.
 */
#include "app/ThisMenuBar.h"

#include <wx/toolbar.h>

#include <map>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"

namespace {
// Converts table text from UTF-8 and turns a null pointer into an empty string.
wxString Wx(const char* text) { return wxString::FromUTF8(text ? text : ""); }
}  // namespace

ThisMenu::ThisMenu(int kind) {
  // Maps entry ids to the wx menus their children go into, starting with the top kind itself. A
  // parent must come before its children in the table, because at() throws std::out_of_range for
  // an id it has not seen yet.
  std::map<int, wxMenu*> menus{{kind, this}};
  int top = 0;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind == MenuEntryKind::Internal) continue;
    // A Top entry only switches which top menu the entries that follow belong to; entries under
    // any other top are skipped.
    if (entry.kind == MenuEntryKind::Top) {
      top = entry.id;
      continue;
    }
    if (top != kind) continue;
    wxMenu* parent = menus.at(entry.parent);
    const wxString help = Wx(MenuHelpText(entry).c_str());
    switch (entry.kind) {
      case MenuEntryKind::Submenu: {
        auto* submenu = new wxMenu;
        // The submenu is registered before it is appended, so later entries whose parent is this
        // id find it.
        menus[entry.id] = submenu;
        parent->AppendSubMenu(submenu, Wx(entry.label), help);
        break;
      }
      case MenuEntryKind::Separator:
        parent->AppendSeparator();
        break;
      // Every other kind becomes a plain item, except Check entries, which become checkable wx
      // items that Apply can later check.
      default:
        parent->Append(entry.id, Wx(entry.label), help,
                       entry.kind == MenuEntryKind::Check ? wxITEM_CHECK : wxITEM_NORMAL);
        break;
    }
  }
}

wxMenu* ThisMenuBar::AppendMenu(int kind) {
  const CommandEntry* top = FindCommand(kind);
  // Unknown ids and ids that are not Top entries still add a visible menu, so the bar keeps its
  // order and the error shows on screen.
  if (!top || top->kind != MenuEntryKind::Top) {
    auto* empty = new wxMenu;
    Append(empty, "MENU ERROR!");
    return empty;
  }
  auto* menu = new ThisMenu(kind);
  Append(menu, Wx(top->label));
  return menu;
}

void ThisMenuBar::SetButtonBar(wxToolBar* bar, const std::vector<int>& toolIds) {
  buttonBar_ = bar;
  model_.SetTools(toolIds);
}

void ThisMenuBar::Apply(const MenuModel::Change& change) {
  // wx asserts on items that do not exist and on checking plain items; the
  // model only reports command items and check items.
  for (const auto& [id, on] : change.itemsEnabled)
    if (wxMenuItem* item = FindItem(id)) item->Enable(on);
  for (const auto& [id, on] : change.itemsChecked)
    if (wxMenuItem* item = FindItem(id); item && item->IsCheckable()) item->Check(on);
  if (!buttonBar_) return;
  for (const auto& [id, on] : change.toolsEnabled) buttonBar_->EnableTool(id, on);
  for (const auto& [id, on] : change.toolsChecked) buttonBar_->ToggleTool(id, on);
}

void ThisMenuBar::Enable(int id, bool flag) {
  // The model works out which items and tools actually change; only that difference is passed on
  // to wx.
  model_.Enable(id, flag);
  Apply(model_.LastChange());
}

void ThisMenuBar::Check(int id, bool flag) {
  model_.Check(id, flag);
  Apply(model_.LastChange());
}

// Sets the check state before the enabled state, which puts back whatever the click toggled. Does
// nothing without a bar or for ids the model does not hold as tools.
void ThisMenuBar::ReapplyTool(int toolId) {
  if (!buttonBar_ || !model_.HasTool(toolId)) return;
  buttonBar_->ToggleTool(toolId, model_.IsToolChecked(toolId));
  buttonBar_->EnableTool(toolId, model_.IsToolEnabled(toolId));
}

MainMenuBar::MainMenuBar() {
  for (int kind : TopMenuKinds()) {
    wxMenu* menu = AppendMenu(kind);
    // Only the File menu gets the extra separator, placed after all of its table entries.
    if (kind == kMenuFile) {
      fileMenu_ = menu;
      fileMenu_->AppendSeparator();
    }
  }
}

ThisMenuBar* TheMenuBar() {
  ShellFrame* frame = MainFrameOrNull();
  // Null when there is no main frame or when its bar is not a ThisMenuBar.
  return frame ? dynamic_cast<ThisMenuBar*>(frame->GetMenuBar()) : nullptr;
}
