// The one menu bar of the program, on the main frame, built from the menu
// table. Its Enable and Check keep the menu model and pass every change on
// to the wx items and to the button-bar tools that stand for them.
#pragma once

#include <wx/menu.h>

#include <vector>

#include "commands/MenuModel.h"
#include "rules/PreferenceFiles.h"

class wxToolBar;

// A top menu filled with the entries of its kind from the menu table; any
// other kind gives an empty menu.
class ThisMenu : public wxMenu {
 public:
  explicit ThisMenu(int kind);
};

class ThisMenuBar : public wxMenuBar, public MenuSwitch {
 public:
  ThisMenuBar() = default;

  // Appends the top menu of that kind under its label ("MENU ERROR!" and an
  // empty menu for an unknown kind) and returns it.
  wxMenu* AppendMenu(int kind);

  // From now on Enable and Check reach the tools of the bar.
  void SetButtonBar(wxToolBar* bar, const std::vector<int>& toolIds);

  using wxMenuBar::Enable;
  void Enable(int id, bool flag) override;
  void Check(int id, bool flag) override;
  using wxMenuBar::IsChecked;
  using wxMenuBar::IsEnabled;

  // After a tool click: shows on the tool the state that the menu holds for
  // it, whatever the click did.
  void ReapplyTool(int toolId);

  const MenuModel& Model() const { return model_; }

 private:
  void Apply(const MenuModel::Change& change);

  MenuModel model_;
  wxToolBar* buttonBar_ = nullptr;
};

// The main menu bar: the 16 top menus in bar order; the File menu gets one
// more separator at its end, below which the recent files are listed
// (app/Preferences.h keeps them).
class MainMenuBar : public ThisMenuBar {
 public:
  MainMenuBar();
  wxMenu* FileMenu() const { return fileMenu_; }

  RecentFileList recentFiles;
  // Set by the first default pattern, which puts the byte-order items into
  // the host's order.
  bool byteOrderPreferencesSet = false;

 private:
  wxMenu* fileMenu_ = nullptr;
};

// The main frame's menu bar, null before start-up and after exit.
ThisMenuBar* TheMenuBar();
