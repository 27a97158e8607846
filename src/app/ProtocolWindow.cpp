/*
 * Holds the protocol window, whose text control receives ProtocolPrintf output, together with the
 * commands of the Protocol menu. The window and its control are reached through two globals that
 * the constructor sets and the destructor clears, so the functions check them for null before use.
 * Writing, loading and clearing make the control editable first and then restore the state the
 * edit-mode item asks for. The protocolSaved flag is cleared by each output and set by a
 * successful Save As. Closing the window is refused except during exit, where it offers to save
 * unsaved output.
 */
#include "app/ProtocolWindow.h"

#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "app/App.h"
#include "app/MainFrame.h"
#include "wxkit/SharedObjects.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "wxkit/WxText.h"
#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/Services.h"

PrintfWindow* ProtocolWindow = nullptr;
wxTextCtrl* ProtocolText = nullptr;
std::string LastProtocolPath;

namespace {

constexpr const char* kProtocolFilter =
    "Protocol Files (Protocol*)|Protocol*|All Files (*.*)|*.*";
// The filter choice of the load dialog, kept from one load to the next.
int protocolFilterIndex = 1;

// Formats in two passes. The sizing call works on a copy, because a va_list may be consumed only
// once. The real call then writes into a buffer one byte longer for the terminator, which is cut
// off afterwards. For example, "%d" with 42 gives n = 2, a 3-byte buffer, and a 2-character
// result. An empty result or a formatting error gives an empty string.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Lets the windows repaint without dispatching user input: a command in the
// middle of an operation is unsafe, and a nested yield is refused anyway.
void LetWindowsRepaint() {
  // Ensures an event loop exists, so yielding also works before the main loop has started.
  wxEventLoopGuarantor loopDuringStartUp;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  // Only UI-category events are processed, and never from inside another yield.
  if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

void ApplyEditMode() {
  if (ProtocolText) ProtocolText->SetEditable(!IsMenuItemChecked(kCmdProtocolUserEditModeDisabled));
}

// Returns the text before the last slash. A file in the root gives "/", and a name with no slash
// gives an empty folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void LoadProtocolFile() {
  // Any answer but Yes leaves the protocol untouched.
  if (ShowMessage(MainFrameOrNull(),
                  "Loading a Protocol File Discards the Current Contents of the Protocol "
                  "Window.\nContinue anyway?",
                  "Warning", MessageQuestionYesNo) != AnswerYes)
    return;
  const NewString name = OpenSaveFileSelector(
      MainFrameOrNull(), "Specify a Protocol File to Load", &protocolFilterIndex,
      FolderOf(LastProtocolPath).c_str(), kProtocolFilter, FileSelectorOpen,
      LastProtocolPath.c_str());
  // A cancelled choice, or a name that is not an existing absolute file, does nothing.
  if (name.IsNull() || !IsExistingAbsoluteFile(name.Get())) return;
  if (!ProtocolText) return;
  // The control is made editable for the load, and ApplyEditMode restores the mode afterwards
  // whether the load worked or not.
  ProtocolText->SetEditable(true);
  if (ProtocolText->LoadFile(wxString::FromUTF8(name.Get())))
    LastProtocolPath = name.Get();
  else
    ShowMessage(MainFrameOrNull(), "An Error Occurred while Loading a Protocol File",
                "Loading Protocol File", MessageError);
  ApplyEditMode();
}

void SaveProtocolAs() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  const std::string proposal = DefaultProtocolFileName(
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  const NewString name =
      ThisFileSelector(MainFrameOrNull(), "Saving Protocol File", LastOpenFolder.c_str(),
                       kProtocolFilter, FileSelectorSave, proposal.c_str(), nullptr);
  // An existing file is replaced only when the user agrees; a refused
  // replacement counts as a cancelled save.
  const SaveResult result =
      name.IsEmptyText()
          ? SaveResult::NotSaved
          : SaveChosenFile(MainFrameOrNull(), name.Get(), [](FILE* file, const char*) {
              if (!ProtocolText) return false;
              const std::string text = FromWx(ProtocolText->GetValue());
              return std::fwrite(text.data(), 1, text.size(), file) == text.size();
            });
  if (result == SaveResult::NotSaved) {
    // During exit, a cancelled save keeps the protocol marked unsaved, so the Yes branch of
    // CloseFrame refuses to close.
    if (ExitInProgress && ProtocolWindow) ProtocolWindow->protocolSaved = false;
    return;
  }
  if (result == SaveResult::WriteFailed) {
    ShowMessage(MainFrameOrNull(), "An Error Occurred while Saving the Protocol File",
                "Saving Protocol File", MessageError);
    return;
  }
  LastProtocolPath = name.Get();
  const std::string text = std::string("Protocol Saved as File  \"") + name.Get() + "\"";
  ShowMessage(MainFrameOrNull(), text.c_str(), "Protocol", MessageWarning);
  // CloseFrame reads this flag right after it has asked for Save As.
  if (ProtocolWindow) ProtocolWindow->protocolSaved = true;
}

}  // namespace

std::string DefaultProtocolFileName(int year, int month, int day, int hour, int minute) {
  char name[64];
  // Month, day, hour and minute are padded to two digits, so nine past five in the morning shows
  // as 05h09min.
  std::snprintf(name, sizeof name, "Protocol %d-%02d-%02d %02dh%02dmin", year, month, day, hour,
                minute);
  return name;
}

int ProtocolPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // A null format counts as empty. The return value is the byte length of the formatted text, even
  // when there is no window to show it.
  const std::string text = FormatV(format ? format : "", args);
  va_end(args);
  const int n = static_cast<int>(text.size());
  if (!ProtocolText) return n;
  // Any output, even an empty one, marks the protocol unsaved.
  if (ProtocolWindow) ProtocolWindow->protocolSaved = false;

  const wxString wide = ToWx(text);
  long at = ProtocolText->GetInsertionPoint();
  const long end = ProtocolText->GetLastPosition();
  const bool appendOnly = IsMenuItemChecked(kCmdProtocolUserEditModeDisabled);
  // With user editing disabled, output always goes to the end of the text.
  if (appendOnly) at = end;
  ProtocolText->SetEditable(true);
  // In user edit mode the output overwrites as many characters as it has,
  // but never past the end of the text.
  const long to = std::min(end, at + static_cast<long>(wide.length()));
  if (to > at) ProtocolText->Remove(at, to);
  ProtocolText->SetInsertionPoint(at);
  ProtocolText->WriteText(wide);
  // Restores the editability that the edit-mode item asks for.
  ProtocolText->SetEditable(!appendOnly);
  LetWindowsRepaint();
  return n;
}

namespace {

void ShowOrHideProtocol() {
  // Matches visibility to the item's check state.
  if (ProtocolWindow) ProtocolWindow->Show(IsMenuItemChecked(kCmdProtocolWindowVisible));
}

void ClearProtocol() {
  if (!ProtocolText) return;
  ProtocolText->SetEditable(true);
  ProtocolText->Clear();
  ApplyEditMode();
}

struct ProtocolCommandRow {
  int id;
  void (*run)();
};

const ProtocolCommandRow kProtocolCommands[] = {
    {kCmdProtocolLoad, LoadProtocolFile},
    {kCmdProtocolSaveAs, SaveProtocolAs},
    {kCmdProtocolUserEditModeDisabled, ApplyEditMode},
    {kCmdProtocolWindowVisible, ShowOrHideProtocol},
    {kCmdProtocolClearAll, ClearProtocol},
};

}  // namespace

void ProtocolCommand(int id) {
  // Ids without a row are ignored.
  if (const ProtocolCommandRow* row = FindRow(kProtocolCommands, id)) row->run();
}

void RegisterProtocolCommands() {
  for (const ProtocolCommandRow& row : kProtocolCommands)
    RegisterMainCommand(row.id, [run = row.run](ShellFrame*, int) { run(); });
}

// ---------------------------------------------------------------------------

PrintfWindow::PrintfWindow() : OwnedFrame("Protocol", 0, 0, 700, 400) {
  // Publishes this window and its control through the globals used by the functions above.
  ProtocolWindow = this;
  ProtocolText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL |
                                    wxBORDER_SUNKEN);
  SetClientSize(700, 400);
  SetIcon(ProgramIcon());
  Bind(wxEVT_CLOSE_WINDOW, &PrintfWindow::OnCloseEvent, this);
}

PrintfWindow::~PrintfWindow() {
  // Clears the globals, so later output and commands find no window.
  ProtocolText = nullptr;
  if (ProtocolWindow == this) ProtocolWindow = nullptr;
}

void PrintfWindow::OnMenuCommand(int id) {
  // Save in this window runs the protocol's Save As through the main frame; other ids are ignored.
  if (id != kCmdFileSave) return;
  if (ShellFrame* main = MainFrameOrNull()) main->OnMenuCommand(kCmdProtocolSaveAs);
}

// Records this window as the active child when it is activated, and clears the record when another
// child takes over.
void PrintfWindow::OnChildActivate(bool active) { SetActiveChildFrame(active ? this : nullptr); }

bool PrintfWindow::CloseFrame() {
  bool accept = false;
  // Outside exit, the window can never be closed.
  if (!ExitInProgress) {
    ShowMessage(this, "The Protocol Window cannot be Closed.", "Information", MessageWarning);
  } else if (protocolSaved) {
    accept = true;
  } else {
    switch (ShowMessage(this, "Save the Protocol File Before Closing?", "Protocol",
                        MessageQuestionYesNoCancel)) {
      case AnswerYes:
        if (ShellFrame* main = MainFrameOrNull()) main->OnMenuCommand(kCmdProtocolSaveAs);
        // Accepted only when the Save As actually saved; a cancelled, refused or failed save keeps
        // the window open.
        accept = protocolSaved;
        break;
      case AnswerNo:
        // No treats the output as saved, so later close requests during exit ask nothing.
        protocolSaved = true;
        accept = true;
        break;
      default:
        protocolSaved = false;
        break;
    }
  }
  // The frame destroys itself once the close is accepted, so callers must not use it afterwards.
  if (accept) Destroy();
  return accept;
}

void PrintfWindow::OnCloseEvent(wxCloseEvent& event) {
  if (CloseFrame()) return;
  // When the close cannot be vetoed, the window is destroyed anyway.
  if (event.CanVeto())
    event.Veto();
  else
    Destroy();
}
