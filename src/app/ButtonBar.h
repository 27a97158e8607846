// The button bar under the main frame's menu bar: 41 picture tools for the
// most used commands. A tool sends its CommandId like the menu item with
// the same id; whether it is enabled or pressed is set from the menu bar
// (ThisMenuBar), never by a click on its own.
#pragma once

#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "commands/CommandTable.h"

class wxFrame;

// The tools of the main button bar are the entries of the command table
// that have one (ButtonBarTools), in their order.

class ThisButtonBar : public wxToolBar {
 public:
  explicit ThisButtonBar(wxFrame* owner);
  // A tool with its picture, tooltip and toggle flag.
  void AddPictureTool(const CommandEntry& tool);
};

class MainButtonBar : public ThisButtonBar {
 public:
  // Places the tools for the display's size and realises the bar.
  MainButtonBar(wxFrame* owner, int displayWidth, int displayHeight);

  // The protocol line about the left-out tools ("" when all are shown); the
  // start-up writes it after the protocol's head lines.
  const std::string& NarrowScreenLine() const { return narrowScreenLine_; }
  const std::vector<int>& ToolIds() const { return toolIds_; }

 private:
  std::string narrowScreenLine_;
  std::vector<int> toolIds_;
};
