#include "app/ButtonBar.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <cstdio>

namespace {
bool IsMirrorMaskTool(int id) {
  return id == 24620 || id == 24610 || id == 24720 || id == 24710;
}
}  // namespace

bool IsNarrowDisplay(int displayWidth) { return displayWidth < 1024; }

std::vector<int> MainButtonBarToolIds(int displayWidth) {
  std::vector<int> ids;
  for (const ToolSpec& tool : MainButtonBarTools())
    if (!(IsNarrowDisplay(displayWidth) && IsMirrorMaskTool(tool.id))) ids.push_back(tool.id);
  return ids;
}

ThisButtonBar::ThisButtonBar(wxFrame* owner)
    : wxToolBar(owner, wxID_ANY, wxPoint(0, 0), wxSize(1000, -1),
                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER) {
  SetMargins(3, 3);
  SetToolBitmapSize(wxSize(16, 15));
}

void ThisButtonBar::AddPictureTool(const ToolSpec& tool) {
  // The label is not shown on the bar; it names the tool in the menu of the
  // tools that do not fit the window.
  const wxString text = wxString::FromUTF8(tool.tooltip);
  AddTool(tool.id, text, wxBitmap(tool.picture), text,
          tool.toggle ? wxITEM_CHECK : wxITEM_NORMAL);
}

MainButtonBar::MainButtonBar(wxFrame* owner, int displayWidth, int displayHeight)
    : ThisButtonBar(owner), toolIds_(MainButtonBarToolIds(displayWidth)) {
  for (const ToolSpec& tool : MainButtonBarTools()) {
    if (tool.separatorBefore) AddSeparator();
    if (IsNarrowDisplay(displayWidth) && IsMirrorMaskTool(tool.id)) continue;
    AddPictureTool(tool);
  }
  if (IsNarrowDisplay(displayWidth)) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "\nDetected Monitor with Size %dx%d\n4 Mask Buttons in Button Bar are not shown",
                  displayWidth, displayHeight);
    narrowScreenLine_ = line;
  }
  Realize();
}
