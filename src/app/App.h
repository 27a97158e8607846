// The application object and the settings that the whole program shares.
#pragma once

#include <wx/app.h>

#include <string>

#include "rules/ServiceRules.h"

class OwnedFrame;

// The program's application object. wxIMPLEMENT_APP in Main.cpp makes the
// one instance of the program; the GUI tests make their own.
class ThisApp : public wxApp {
 public:
  // The start-up: shared objects, the main window, the machine self-check;
  // shows the protocol window and the main frame. The command line is not
  // parsed: no argument but the compatibility switch has an effect.
  bool OnInit() override;
  // Releases the shared objects.
  int OnExit() override;

  // The active document frame or the protocol window, null when none.
  OwnedFrame* activeChildFrame = nullptr;
};

wxDECLARE_APP(ThisApp);

// The name of the 1D data last copied to the clipboard by a 1D window; null
// while none was copied.
void SetCopied1DDataName(const char* name);
const char* GetCopied1DDataName();

// The current folder of the process with one trailing separator removed
// (the root folder stays "/").
std::string CurrentFolderForStartUp();
