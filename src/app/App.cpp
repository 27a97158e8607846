#include "app/App.h"

#include <unistd.h>
#include <wx/display.h>
#include <wx/menu.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <vector>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "app/SelfCheck.h"
#include "wxkit/SharedObjects.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "rules/ServiceRules.h"
#include "data/Palette.h"
#include "data/Services.h"
#include "windows/AbelMethods.h"
#include "windows/MainEvaluationCommands.h"
#include "windows/OpenDocuments.h"

std::string CurrentFolderForStartUp() {
  std::vector<char> buffer(256);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool ThisApp::OnInit() {
  // GTK adopts the user's locale; data files must always be written with a
  // decimal point, so numbers keep the C conventions.
  std::setlocale(LC_NUMERIC, "C");
  // The command line is kept for the compatibility switch; it is not parsed
  // otherwise, so no argument can stop the start.
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i].utf8_str());
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  SetCommandLine(static_cast<int>(pointers.size()), pointers.data());

  const int displayWidth = wxDisplay(0u).GetGeometry().GetWidth();

  WorkingFolder = CurrentFolderForStartUp();
  InvalidSubstitutionText.clear();
  AsciiDelimiter = ' ';
  PhaseJumpValue = kPi;
  SetAppName("Phax");
  SetClassName("PHAX");

  CreateSharedObjects(displayWidth);
  // The built-in palettes are computed here, before any window exists.
  InitPredefinedPalettes();

  RegisterDocumentCommands();
  RegisterEvaluationCommands();
  new MainWindow();
  RegisterAbelMethods();
  PrintMachineSelfCheck();
  if (IsBinaryHeaderMode())
    ProtocolPrintf("\n\nCompatibility mode entered. Assuming that headers of binary files are binary");
  ProtocolPrintf("\n\n\nProtocol is now enabled\n\n\n");

  TheMainWindow->Show(true);
  SetTopWindow(TheMainWindow->frame);
  TheMainWindow->frame->OnMenuCommand(kCmdProtocolUserEditModeDisabled);
  return true;
}

int ThisApp::OnExit() {
  ReleaseSharedObjects();
  return wxApp::OnExit();
}
