/*
 * Forwards the kit's questions about the main frame, its menu bar and the recent files to whatever
 * Shell was registered, and answers null, false or nothing while none is. It also keeps the last
 * copied 1D data name and a map from command ids to handlers, through which RunMainCommand
 * dispatches.
 */
#include "wxkit/Shell.h"

#include <wx/menu.h>

#include <map>

#include "commands/MenuModel.h"

int ExitInProgress = 0;
int DrawModeLine = 0, DrawModeRectangle = 1, DrawModePolygon = 0, DrawModeMultiplePoints = 0,
    DrawModeCrosshairs = 0;
std::string LastOpenFolder;

namespace {

Shell* TheShell = nullptr;

std::string copied1DDataName;
// Kept apart from the string so that a null name (none copied) stays distinct from a copied empty
// name.
bool hasCopied1DDataName = false;

std::map<int, MainCommandHandler>& RegisteredCommands() {
  // Constructed on first use, so registrations made from any module's start-up code find the map
  // already built.
  static std::map<int, MainCommandHandler> commands;
  return commands;
}

}  // namespace

void RegisterShell(Shell* shell) { TheShell = shell; }

ShellFrame* MainFrameOrNull() { return TheShell ? TheShell->Frame() : nullptr; }

MenuSwitch* ShellMenuBar() { return TheShell ? TheShell->MenuBar() : nullptr; }

bool IsMenuItemChecked(int id) {
  ShellFrame* frame = MainFrameOrNull();
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar) return false;
  wxMenuItem* item = bar->FindItem(id);
  return item && item->IsCheckable() && item->IsChecked();
}

void CheckMenuItem(int id, bool check) {
  if (MenuSwitch* bar = ShellMenuBar()) bar->Check(id, check);
}

void EnableMenuItem(int id, bool enable) {
  if (MenuSwitch* bar = ShellMenuBar()) bar->Enable(id, enable);
}

void AddRecentFile(const char* path) {
  if (TheShell) TheShell->AddRecentFile(path);
}

const char* RecentFilePath(int id) { return TheShell ? TheShell->RecentFilePath(id) : nullptr; }

void SetCopied1DDataName(const char* name) {
  hasCopied1DDataName = name != nullptr;
  copied1DDataName = name ? name : "";
}

const char* GetCopied1DDataName() {
  // The pointer stays valid only until the next SetCopied1DDataName reassigns the string.
  return hasCopied1DDataName ? copied1DDataName.c_str() : nullptr;
}

// Registering an id again replaces its earlier handler.
void RegisterMainCommand(int id, MainCommandHandler handler) {
  if (handler)
    RegisteredCommands()[id] = std::move(handler);
  else
    RegisteredCommands().erase(id);
}

bool HasMainCommandHandler(int id) { return RegisteredCommands().count(id) != 0; }

bool RunMainCommand(ShellFrame* frame, int id) {
  auto registered = RegisteredCommands().find(id);
  if (registered == RegisteredCommands().end()) return false;
  registered->second(frame, id);
  return true;
}
