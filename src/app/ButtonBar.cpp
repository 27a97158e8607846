#include "app/ButtonBar.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <cstdio>

#include "commands/ToolPictures.h"

ThisButtonBar::ThisButtonBar(wxFrame* owner)
    : wxToolBar(owner, wxID_ANY, wxPoint(0, 0), wxSize(1000, -1),
                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER) {
  SetMargins(3, 3);
  SetToolBitmapSize(wxSize(16, 15));
}

void ThisButtonBar::AddPictureTool(const CommandEntry& tool) {
  // The label is not shown on the bar; it names the tool in the menu of the
  // tools that do not fit the window.
  const wxString text = wxString::FromUTF8(tool.tooltip);
  AddTool(tool.id, text, wxBitmap(ToolPicture(tool.id)), text,
          tool.toggleTool ? wxITEM_CHECK : wxITEM_NORMAL);
}

MainButtonBar::MainButtonBar(wxFrame* owner, int displayWidth, int displayHeight)
    : ThisButtonBar(owner), toolIds_(MainButtonBarToolIds(displayWidth)) {
  for (const CommandEntry* tool : ButtonBarTools()) {
    if (tool->separatorBeforeTool) AddSeparator();
    if (ShowsTool(*tool, displayWidth)) AddPictureTool(*tool);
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
