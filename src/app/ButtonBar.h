// The button bar under the main frame's menu bar: 41 picture tools for the
// most used commands. A tool sends its CommandId like the menu item with
// the same id; whether it is enabled or pressed is set from the menu bar
// (ThisMenuBar), never by a click on its own.
#pragma once

#include <wx/toolbar.h>

#include <string>
#include <vector>

class wxFrame;

struct ToolSpec {
  int id;
  bool separatorBefore;
  const char* tooltip;
  bool toggle;
  const char* const* picture;  // XPM data, 16 x 15
};

// The tools of the main button bar in order.
const std::vector<ToolSpec>& MainButtonBarTools();

// The ids of the tools that a display of that width shows: the four
// mirror-mask tools are left out below 1024 pixels.
std::vector<int> MainButtonBarToolIds(int displayWidth);
bool IsNarrowDisplay(int displayWidth);

class ThisButtonBar : public wxToolBar {
 public:
  explicit ThisButtonBar(wxFrame* owner);
  // A tool with its picture, tooltip and toggle flag.
  void AddPictureTool(const ToolSpec& tool);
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
