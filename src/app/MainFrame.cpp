#include "app/MainFrame.h"

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cstdio>
#include <map>
#include <vector>

#include "app/App.h"
#include "app/ButtonBar.h"
#include "wxkit/OwnedFrame.h"
#include "app/Preferences.h"
#include "app/ProtocolWindow.h"
#include "wxkit/MenuBarWidth.h"
#include "wxkit/SharedObjects.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/OwnedTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectFolderDialog.h"

MainWindow* TheMainWindow = nullptr;

namespace {


struct StartupReaders {
  PreferencesReader readPreferences;
  RecentFileAdder addRecentFile;
};
StartupReaders& Readers() {
  static StartupReaders readers;
  return readers;
}

std::string& ProgramFolderStore() {
  static std::string folder = [] {
    const wxString path = wxStandardPaths::Get().GetExecutablePath();
    const std::string p(path.utf8_str());
    const std::size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return std::string(".");
    return slash == 0 ? std::string("/") : p.substr(0, slash);
  }();
  return folder;
}

// The texts that the command handler sets up at its first command.
void SetUpCommandTexts() {
  static bool done = false;
  if (done) return;
  done = true;
  LastOpenFolder = WorkingFolder;
  LastProtocolPath = WorkingFolder + (WorkingFolder == "/" ? "" : "/") + "Protocol";
}

struct DrawMode {
  int id;
  int* flag;
};
const DrawMode kDrawModes[] = {{kCmdEditDrawLine, &DrawModeLine},
                               {kCmdEditDrawRectangle, &DrawModeRectangle},
                               {kCmdEditDrawCrosshairs, &DrawModeCrosshairs},
                               {kCmdEditDrawPolygon, &DrawModePolygon},
                               {kCmdEditSelectMultiplePoints, &DrawModeMultiplePoints}};

void SetDrawMode(int id) {
  for (const DrawMode& mode : kDrawModes) *mode.flag = mode.id == id ? 1 : 0;
  for (const DrawMode& mode : kDrawModes) CheckMenuItem(mode.id, *mode.flag != 0);
}

void CheckDrawModeItems() {
  for (const DrawMode& mode : kDrawModes) CheckMenuItem(mode.id, *mode.flag != 0);
}

// Reads the start-up files beside the program and reports each search.
void SearchStartupFiles(MainMenuBar& bar) {
  const std::string cfg = ProgramFilePath("phax.cfg");
  SetPreferencesPath(cfg);
  ProtocolPrintf("\nSearching for Configuration File \"%s\"", cfg.c_str());
  // Regular files only: a FIFO of that name would stop the start-up for good.
  if (FILE* file = OpenRegularFileForReading(cfg.c_str())) {
    const bool read = Readers().readPreferences ? Readers().readPreferences(file)
                                                : ReadPreferences(&bar, file);
    if (read)
      ProtocolPrintf("\nSuccess: Reading Preferences from File \"%s\"", cfg.c_str());
    else
      ProtocolPrintf("\nError: Reading Preferences from File \"%s\"", cfg.c_str());
    std::fclose(file);
  } else {
    ProtocolPrintf(" - not found");
  }

  const std::string ini = ProgramFilePath("phax.ini");
  ProtocolPrintf("\nSearching for Ini-File \"%s\"", ini.c_str());
  FILE* file = OpenRegularFileForReading(ini.c_str());
  if (!file) {
    ProtocolPrintf(" - not found");
    return;
  }
  ProtocolPrintf(" - found");
  ReadRecentFileLines(file, [&bar](const char* path) {
    if (Readers().addRecentFile)
      Readers().addRecentFile(path);
    else
      AddRecentFile(bar, path);
  });
  std::fclose(file);
}

}  // namespace

// The shell's side of the windows' seam: the main frame of the main window,
// its menu bar and its recent files.
class MainShell final : public Shell {
 public:
  ShellFrame* Frame() override {
    MainFrame* frame = TheMainWindow ? TheMainWindow->frame : nullptr;
    return frame && !frame->IsBeingDeleted() ? frame : nullptr;
  }
  MenuSwitch* MenuBar() override { return TheMenuBar(); }
  void AddRecentFile(const char* path) override { AddRecentFileToMainBar(path); }
  const char* RecentFilePath(int id) override { return MainBarRecentFilePath(id); }
};

bool IsMainFrameCommand(int id) {
  const CommandEntry* entry = FindCommand(id);
  return entry && entry->target == CommandTarget::MainFrame;
}

void SetStartupFileReaders(PreferencesReader readPreferences, RecentFileAdder addRecentFile) {
  Readers().readPreferences = std::move(readPreferences);
  Readers().addRecentFile = std::move(addRecentFile);
}

std::string ProgramFolder() { return ProgramFolderStore(); }
void SetProgramFolder(const std::string& folder) { ProgramFolderStore() = folder; }
std::string ProgramFilePath(const char* name) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

// ---------------------------------------------------------------------------

MainWindow::MainWindow() {
  static MainShell shell;
  RegisterShell(&shell);
  TheMainWindow = this;
  MainFrame::RegisterOwnCommands();
  frame = new MainFrame(this);

  menuBar = new MainMenuBar();

  // Alt+F4 runs Exit at once, as the Exit item does.
  wxAcceleratorEntry exitKey(wxACCEL_ALT, WXK_F4, kCmdFileExit);
  frame->SetAcceleratorTable(wxAcceleratorTable(1, &exitKey));
  frame->SetMenuBar(menuBar);
  // All menus within the display, so that the maximized main frame fits it.
  FitMenuBarToWidth(*menuBar, wxDisplay(frame).GetClientArea().GetWidth());

  menuBar->Check(kCmdProtocolWindowVisible, true);         // Window Visible
  menuBar->Check(kCmdProtocolUserEditModeDisabled, true);  // User Edit Mode Disabled

  SetDefaultPreferences(*menuBar);

  const wxSize display = wxGetDisplaySize();
  buttonBar = new MainButtonBar(frame, display.GetWidth(), display.GetHeight());
  frame->SetToolBar(buttonBar);
  menuBar->SetButtonBar(buttonBar, buttonBar->ToolIds());

  frame->SetIcon(ProgramIcon());
  frame->Centre(wxBOTH);

  new PrintfWindow();
  ProtocolText->SetEditable(true);
  if (ProtocolFont) ProtocolText->SetFont(*ProtocolFont);

  ProtocolPrintf("PHAX: Protocol File\n");
  ProtocolPrintf("Working Folder \"%s\"\n\n", WorkingFolder.c_str());
  if (!buttonBar->NarrowScreenLine().empty())
    ProtocolPrintf("%s", buttonBar->NarrowScreenLine().c_str());

  ResetMenus(*menuBar);
  menuBar->Enable(kCmdFileExit, true);
  CheckDrawModeItems();
  frame->CreateStatusBar(4);

  SearchStartupFiles(*menuBar);
  ProtocolPrintf("\n\n");

  // Lays out the bars, then fills the display.
  frame->SetClientSize(frame->GetClientSize());
  frame->Maximize();
}

void MainWindow::Show(bool show) {
  // The protocol window lies at the top left of the main frame's client
  // area, which is known once the main frame is shown, and known for good
  // only once a window manager has framed and maximized it.
  if (frame) frame->Show(show);
  if (ProtocolWindow) {
    if (show) ProtocolWindow->KeepInMainClientArea(0, 0);
    ProtocolWindow->Show(show);
    if (show) ProtocolWindow->Raise();
  }
}

// ---------------------------------------------------------------------------

MainFrame::MainFrame(MainWindow* owner)
    : ShellFrame(nullptr, wxID_ANY, "Phax", wxPoint(0, 0), wxSize(1024, 768)), owner_(owner) {
  ExitInProgress = 0;
  closeTimer_.SetOwner(this);
  Bind(wxEVT_MENU, &MainFrame::OnCommandEvent, this);
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseEvent, this);
  Bind(wxEVT_SIZE, &MainFrame::OnSizeEvent, this);
  Bind(wxEVT_TIMER, &MainFrame::OnCloseTimer, this);
}

MainFrame::~MainFrame() {
  closeTimer_.Stop();
  if (auto* bar = dynamic_cast<MainMenuBar*>(GetMenuBar())) WriteRecentFiles(*bar);
  if (TheMainWindow == owner_) TheMainWindow = nullptr;
  delete owner_;
}

void MainFrame::OnCommandEvent(wxCommandEvent& event) {
  const int id = event.GetId();
  ThisMenuBar* bar = TheMenuBar();
  const bool fromTool = event.GetEventObject() && event.GetEventObject() == GetToolBar();
  // The library has toggled a check item already: pass the new state on
  // through the bar, so that the tools follow.
  if (bar && !fromTool && dynamic_cast<wxMenu*>(event.GetEventObject())) {
    if (wxMenuItem* item = bar->FindItem(id); item && item->IsCheckable())
      bar->Check(id, item->IsChecked());
  }
  wxWeakRef<MainFrame> self(this);
  OnMenuCommand(id);
  // A click never changes a tool by itself: it shows what the menu says.
  if (fromTool && self)
    if (ThisMenuBar* after = TheMenuBar()) after->ReapplyTool(id);
}

void MainFrame::OnMenuCommand(int id) {
  SetUpCommandTexts();
  const CommandEntry* entry = FindCommand(id);
  if (!entry || entry->target != CommandTarget::MainFrame) {
    if (OwnedFrame* child = ActiveChildFrame()) child->OnMenuCommand(id);
    return;
  }
  // A preference item's check mark, which the library has toggled already,
  // is the whole command.
  if (entry->main == MainFamily::CheckOnly) return;
  RunMainCommand(this, id);
}

namespace {

MainFrame& Main(ShellFrame* frame) { return *static_cast<MainFrame*>(frame); }

const MainCommandRow kMainFrameCommands[] = {
    {kCmdFileExit, [](ShellFrame* frame, int) { Main(frame).Exit(); }},
    {kCmdHelpAbout, [](ShellFrame* frame, int) { Main(frame).ShowAbout(); }},
    {kCmdPrefSetWorkingFolder, [](ShellFrame* frame, int) { Main(frame).SetWorkingFolder(); }},
};

}  // namespace

void MainFrame::RegisterOwnCommands() {
  RegisterMainCommands(kMainFrameCommands);
  for (const DrawMode& mode : kDrawModes)
    RegisterMainCommand(mode.id, [](ShellFrame*, int id) { SetDrawMode(id); });
  RegisterProtocolCommands();
  RegisterPreferenceCommands();
}

std::vector<wxWeakRef<OwnedFrame>> MainFrame::DocumentFrames() const {
  std::vector<wxWeakRef<OwnedFrame>> documents;
  for (wxWindow* child : GetChildren()) {
    auto* frame = dynamic_cast<OwnedFrame*>(child);
    if (frame && frame->IsDocumentFrame() && !frame->IsBeingDeleted()) documents.emplace_back(frame);
  }
  return documents;
}

void MainFrame::Exit() {
  ExitInProgress = 1;
  // The walk closes frames while the list may change: take a snapshot, and
  // skip frames that are gone or already closed.
  std::vector<wxWeakRef<OwnedFrame>> documents = DocumentFrames();
  for (wxWeakRef<OwnedFrame>& frame : documents) {
    if (!frame || frame->IsBeingDeleted()) continue;
    if (!frame->CloseFrame()) {
      ExitInProgress = 0;
      return;
    }
  }
  if (ProtocolWindow && !ProtocolWindow->IsBeingDeleted() && !ProtocolWindow->CloseFrame()) {
    ExitInProgress = 0;
    return;
  }
  Destroy();
}

void MainFrame::SetWorkingFolder() {
  const NewString answer =
      SelectFolderDialog(this, WorkingFolder.c_str(), "Set Working Folder", false);
  if (answer.IsEmptyText()) return;
  NewString candidate = NewString::Copy(answer.CStr());
  StripTrailingSeparator(candidate.Ptr());
  // The folder may have gone since the dialog looked: its parent then.
  if (!IsExistingFolder(candidate.CStr())) candidate = GetDirectory(candidate.CStr());
  if (!IsExistingFolder(candidate.CStr())) {
    const std::string text =
        std::string("Cannot Set Working Folder to \"") + candidate.CStr() + "\"";
    ShowMessage(this, text.c_str(), "Set Working Folder", MessageError);
    return;
  }
  const std::string text = std::string("Working Folder set to \"") + candidate.CStr() + "\"";
  ProtocolPrintf("\n\n%s\n", text.c_str());
  ShowMessage(this, text.c_str(), "Set Working Folder", MessageWarning);
  WorkingFolder = candidate.CStr();
  // The documents' titles show their names relative to the working folder.
  for (wxWeakRef<OwnedFrame>& frame : DocumentFrames())
    if (frame) frame->OnMenuCommand(kCmdRetitle);
}

void MainFrame::OnCloseEvent(wxCloseEvent& event) {
  if (!event.CanVeto()) {  // the session ends: no question can be asked
    Destroy();
    return;
  }
  event.Veto();
  if (!ExitInProgress) closeTimer_.StartOnce(1);
}

void MainFrame::OnCloseTimer(wxTimerEvent&) {
  // Through the event handler, so that a blocked main frame swallows it.
  wxCommandEvent exit(wxEVT_MENU, kCmdFileExit);
  exit.SetEventObject(this);
  GetEventHandler()->ProcessEvent(exit);
}

void MainFrame::OnSizeEvent(wxSizeEvent& event) {
  event.Skip();  // the library lays out the tool bar and the status line
  if (wxStatusBar* status = GetStatusBar(); status && status->GetFieldsCount() == 4) {
    const int width = GetClientSize().GetWidth();
    const int widths[4] = {-1, width / 3, width / 8, width / 7};
    status->SetStatusWidths(4, widths);
  }
}

void MainFrame::ShowAbout() {
  const wxString text = wxString::Format(
      "PHAX\n"
      "Evaluation of Optical Measurement Data\n\n"
      "Interferograms, speckle interferograms, holograms, phase maps,\n"
      "tomographic and Abel projections.\n\n"
      "Built %s %s with %s\n\n"
      "Written by the PHAX developers.",
      __DATE__, __TIME__, wxVERSION_STRING);
  ShowMessage(this, text.utf8_str(), "About PHAX", MessageWarning);
}
