// The protocol window: the program's running log, written by ProtocolPrintf
// (data/Services.h), read, optionally edited, cleared, saved and loaded by
// the user. It cannot be closed by the user; it closes only on exit, after
// offering to save an unsaved protocol.
#pragma once

#include <string>

#include "wxkit/OwnedFrame.h"

class wxTextCtrl;

class PrintfWindow : public OwnedFrame {
 public:
  PrintfWindow();
  ~PrintfWindow() override;

  // Save (kCmdFileSave) goes to the main frame as Save As Protocol (kCmdProtocolSaveAs).
  void OnMenuCommand(int id) override;
  // Refused unless an exit runs; during an exit an unsaved protocol is
  // offered for saving first.
  bool CloseFrame() override;
  bool IsDocumentFrame() const override { return false; }

  // True while the text has not changed since creation or the last save.
  bool protocolSaved = true;

 protected:
  void OnChildActivate(bool active) override;

 private:
  void OnCloseEvent(wxCloseEvent& event);
};

// The one protocol window and its text, null before start-up and after the
// window is destroyed.
extern PrintfWindow* ProtocolWindow;
extern wxTextCtrl* ProtocolText;

// The protocol commands of the main frame: kCmdProtocolLoad Load Protocol File, kCmdProtocolSaveAs
// Save As, kCmdProtocolUserEditModeDisabled User Edit Mode Disabled, kCmdProtocolWindowVisible
// Window Visible, kCmdProtocolClearAll Clear All.
void ProtocolCommand(int id);
// Registers them with the main frame.
void RegisterProtocolCommands();

// The protocol file last loaded or saved ("<working folder>/Protocol" before).
extern std::string LastProtocolPath;

// The default name of a protocol file saved at that local time.
std::string DefaultProtocolFileName(int year, int month, int day, int hour, int minute);
