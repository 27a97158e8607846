// The main frame: the top window with the one menu bar, the button bar and
// the status line, the command road of every menu item, tool and
// accelerator, and the exit road. MainWindow performs the start-up
// configuration that builds it.
#pragma once

#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "wxkit/Shell.h"

class MainButtonBar;
class MainFrame;
class MainMenuBar;
class OwnedFrame;

// The owner of the main frame and its bars; the one instance is held in
// TheMainWindow and deleted by the main frame's destructor.
class MainWindow {
 public:
  // The start-up configuration: main frame, bars, protocol window, the head
  // lines of the protocol and the search for the two start-up files.
  MainWindow();
  // Shows (or hides) the main frame and the protocol window on it.
  void Show(bool show);

  MainFrame* frame = nullptr;
  MainMenuBar* menuBar = nullptr;
  MainButtonBar* buttonBar = nullptr;
};
extern MainWindow* TheMainWindow;

class MainFrame : public ShellFrame {
 public:
  explicit MainFrame(MainWindow* owner);
  ~MainFrame() override;

  // The command handler: the application-level ids are handled here, every
  // other id goes to the active child frame (dropped when there is none).
  void OnMenuCommand(int id) override;

  // Exit (kCmdFileExit): closes the document frames in creation order, then the
  // protocol window, then the main frame; a frame that refuses stops it.
  void Exit();
  // About (kCmdHelpAbout): the program, what it is for and how it was built.
  void ShowAbout();
  // Set Working Folder (kCmdPrefSetWorkingFolder): an existing folder becomes the working
  // folder, and every document frame re-applies its title.
  void SetWorkingFolder();

  // Registers the commands the main frame runs itself: Exit, About, the
  // draw modes, the protocol and the Preferences menu's commands.
  static void RegisterOwnCommands();

 private:
  void OnCommandEvent(wxCommandEvent& event);
  void OnCloseEvent(wxCloseEvent& event);
  void OnSizeEvent(wxSizeEvent& event);
  void OnCloseTimer(wxTimerEvent& event);
  // The document frames (not the protocol window) in creation order,
  // without those being deleted.
  std::vector<wxWeakRef<OwnedFrame>> DocumentFrames() const;

  MainWindow* owner_;
  // Moves the exit out of a close request into a later event.
  wxTimer closeTimer_;
};

// True for the ids that the main frame handles itself (never passed on).
bool IsMainFrameCommand(int id);

// Replaces the readers of the two start-up files beside the program (for
// the tests); without a reader of its own the program reads "phax.cfg" into
// the menu bar and adds the lines of "phax.ini" to the recent files.
using PreferencesReader = std::function<bool(FILE* file)>;
using RecentFileAdder = std::function<void(const char* path)>;
void SetStartupFileReaders(PreferencesReader readPreferences, RecentFileAdder addRecentFile);

// The folder of the program's own file, where "phax.cfg" and "phax.ini" lie.
std::string ProgramFolder();
// Replaces the program's folder (for the tests).
void SetProgramFolder(const std::string& folder);
// The program folder joined with the name.
std::string ProgramFilePath(const char* name);
