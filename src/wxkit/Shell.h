// The shell as the windows and the kit see it: the top frame that runs the
// commands, the one menu bar's check and enable states, the draw mode, the
// folder last opened, the recent files, the 1D data name last copied and
// the registry of the application-level commands. The shell (src/app)
// registers its side at start-up; before that there is no frame and no bar,
// and the functions below answer as the program does without them.
#pragma once

#include <wx/frame.h>

#include <cstddef>
#include <functional>
#include <string>

class MenuSwitch;

// The main frame, as far as the windows need it.
class ShellFrame : public wxFrame {
 public:
  using wxFrame::wxFrame;
  // The command handler: the application-level ids are handled by the main
  // frame, every other id goes to the active child frame.
  virtual void OnMenuCommand(int id) = 0;
};

// What the shell supplies.
class Shell {
 public:
  virtual ~Shell() = default;
  // The main frame, null before start-up and once it is being deleted.
  virtual ShellFrame* Frame() = 0;
  // The main frame's menu bar, null without one.
  virtual MenuSwitch* MenuBar() = 0;
  // The recent files of the File menu (see AddRecentFile, RecentFilePath).
  virtual void AddRecentFile(const char* path) = 0;
  virtual const char* RecentFilePath(int id) = 0;
};
// Called once by the shell at start-up; null takes the shell away again.
void RegisterShell(Shell* shell);

// The main frame, null before start-up and once it is being deleted.
ShellFrame* MainFrameOrNull();
// The main frame's menu bar, null before start-up and after exit.
MenuSwitch* ShellMenuBar();

// The check state of a menu item of the main frame's menu bar; false when
// there is no bar or no checkable item with that id.
bool IsMenuItemChecked(int id);
// Checks or unchecks a menu item of the main frame's menu bar, and the tools
// that show it (nothing when there is no bar).
void CheckMenuItem(int id, bool check);
// Enables or greys a menu item of the main frame's menu bar, and the tools
// that follow it.
void EnableMenuItem(int id, bool enable);

// Adds a saved file at the top of the recent files of the main frame's bar
// (nothing without one, for a file that does not exist or is listed already).
void AddRecentFile(const char* path);
// The path behind a recent-file item kCmdRecentFile1 to kCmdRecentFile4 of the main
// frame's bar, null when the item is empty or there is no bar.
const char* RecentFilePath(int id);

// 1 while Exit closes the windows, 0 otherwise.
extern int ExitInProgress;

// What a mouse drag on an image draws; exactly one is 1 (rectangle at start).
extern int DrawModeLine, DrawModeRectangle, DrawModePolygon, DrawModeMultiplePoints,
    DrawModeCrosshairs;

// The folder last used by Open (the working folder at first).
extern std::string LastOpenFolder;

// The name of the 1D data last copied to the clipboard by a 1D window; null
// while none was copied.
void SetCopied1DDataName(const char* name);
const char* GetCopied1DDataName();

// Every application-level command registers its handler here: the main
// frame's own, and those whose handlers live in other modules (new and
// open, recent files, phase shifting from files, the main-frame evaluation
// commands); an empty handler removes the registration. Only the
// preference items that carry their check mark need none.
using MainCommandHandler = std::function<void(ShellFrame* frame, int id)>;
void RegisterMainCommand(int id, MainCommandHandler handler);
// True when a handler is registered for the id.
bool HasMainCommandHandler(int id);

// A row of a main-frame command family's table: the id and its handler.
// Each family keeps its handlers in one such table, which names the code
// of every item; the family's module registers the table at start-up.
struct MainCommandRow {
  int id;
  void (*run)(ShellFrame* frame, int id);
};
template <std::size_t N>
void RegisterMainCommands(const MainCommandRow (&rows)[N]) {
  for (const MainCommandRow& row : rows) RegisterMainCommand(row.id, row.run);
}
// Runs the handler registered for the id; false when there is none.
bool RunMainCommand(ShellFrame* frame, int id);
