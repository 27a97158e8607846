// The application object and the settings that the whole program shares.
#pragma once

#include <wx/app.h>

#include <string>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"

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
};

wxDECLARE_APP(ThisApp);

// The current folder of the process with one trailing separator removed
// (the root folder stays "/").
std::string CurrentFolderForStartUp();
