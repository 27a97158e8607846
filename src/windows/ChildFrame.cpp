/*
 * Supplies the document services that the document layer calls (working folder, exit state,
 * save-name question, recent files) and the ChildFrame that holds each document window. The frame
 * sizes itself within maximum client extents derived from the display size. It keeps the shared
 * menu bar and the active-frame record in step with its activation, and it writes into the main
 * frame's status bar. A close goes through RequestClose unless it cannot be vetoed. ScheduleClose
 * defers Close through a one-shot timer, and destroying the frame deletes its owner.
 */
#include "windows/ChildFrame.h"

#include <wx/statusbr.h>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/MenuModel.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/WxText.h"
#include "rules/FileChecks.h"
#include "data/Services.h"
#include "documents/ChildWindow.h"
#include "documents/DocumentServices.h"
#include "documents/PictureFitting.h"

namespace {

}  // namespace

// --- The document services of the program ------------------------------------------

const char* DocumentWorkingFolder() { return WorkingFolder.c_str(); }

// Any nonzero ExitInProgress counts as exiting.
bool DocumentExitInProgress() { return ExitInProgress != 0; }

NewString AskDocumentSaveName(wxWindow* parent, const char* name, const char* wildcard,
                              const std::vector<std::string>& writerExtensions) {
  return AskSaveFileName(parent, name, wildcard, writerExtensions);
}

void RememberSavedDocument(const char* name) { AddRecentFile(name); }

// --- The frame ---------------------------------------------------------------------------

ChildFrame::ChildFrame(ChildWindow* owner, int width, int height)
    : OwnedFrame(wxEmptyString, -1, -1, width, height), DocumentFrame(owner) {
  // Timer events come to this frame, where OnCloseTimer is bound.
  closeTimer_.SetOwner(this);
  const wxSize display = wxGetDisplaySize();
  // These maxima follow the display size until SetMaximumClientSize replaces them.
  maxClientWidth_ = MaxClientExtent(display.GetWidth());
  maxClientHeight_ = MaxClientExtent(display.GetHeight());
  SetIcon(ProgramIcon());
  Bind(wxEVT_CLOSE_WINDOW, &ChildFrame::OnCloseEvent, this);
  Bind(wxEVT_TIMER, &ChildFrame::OnCloseTimer, this);
}

ChildFrame::~ChildFrame() {
  closeTimer_.Stop();
  // When the active frame goes away, the menus are reset and the active record cleared, so nothing
  // refers to the destroyed frame.
  if (Owner() && ActiveChildFrame() == this) {
    if (MenuSwitch* bar = ShellMenuBar()) ResetMenus(*bar);
    SetActiveChildFrame(nullptr);
  }
  // The frame owns its document window and deletes it with itself.
  DeleteOwner();
}

void ChildFrame::OnMenuCommand(int id) { HandleCommand(id); }

bool ChildFrame::HandlesCommand(int id) const { return DocumentFrame::RunsCommand(id); }

void ChildFrame::OnActivate(bool active) {
  // A frame whose owner is gone leaves the menus alone.
  if (!Owner()) return;
  MenuSwitch* bar = ShellMenuBar();
  if (bar) ResetMenus(*bar);
  if (active) {
    // After the reset only Close is enabled here; picture frames enable their own commands after
    // this call returns.
    SetActiveChildFrame(this);
    if (bar) EnableMenuGroup(*bar, kCmdFileClose);
    return;
  }
  // The record is cleared only when it names this frame, since another frame may already have
  // become active.
  if (ActiveChildFrame() == this) SetActiveChildFrame(nullptr);
  if (bar) ResetMenus(*bar);
  // Null text clears all four status fields.
  WriteStatusText(nullptr, 0);
}

void ChildFrame::GetMaximumClientSize(int* width, int* height) const {
  *width = maxClientWidth_;
  *height = maxClientHeight_;
}

void ChildFrame::SetMaximumClientSize(int width, int height) {
  maxClientWidth_ = width;
  maxClientHeight_ = height;
}

void ChildFrame::SetLimitedClientSize(int width, int height) {
  const ClientSize size = LimitedClientSize(width, height, maxClientWidth_, maxClientHeight_);
  SetClientSize(size.width, size.height);
}

void ChildFrame::SetStatusText(const wxString& text, int number) {
  ShellFrame* main = MainFrameOrNull();
  wxStatusBar* status = main ? main->GetStatusBar() : nullptr;
  // A field number out of range, a missing main frame or a missing status bar is ignored without a
  // message.
  if (status && number >= 0 && number < status->GetFieldsCount()) status->SetStatusText(text, number);
}

void ChildFrame::SetFrameTitle(const char* title) { SetTitle(ToWx(title)); }

bool ChildFrame::ShowFrame(bool show) {
  const bool changed = Show(show);
  if (show) Raise();
  return changed;
}

void ChildFrame::ActivateFrame(bool active) {
  // Deactivation takes effect only for the frame recorded as active.
  if (active)
    ActivateAsChild();
  else if (ActiveChildFrame() == this)
    OnChildActivate(false);
}

void ChildFrame::SetFrameSize(int width, int height) { SetSize(width, height); }

void ChildFrame::EnableFrameWindow(bool enable) { Enable(enable); }

void ChildFrame::WriteStatusText(const char* text, int field) {
  if (text) {
    SetStatusText(ToWx(text), field);
    return;
  }
  for (int i = 0; i < 4; ++i) SetStatusText(wxEmptyString, i);
}

// The close runs from the timer a millisecond later, not inside the caller, which may still be
// running code of this frame.
void ChildFrame::ScheduleClose() { closeTimer_.StartOnce(1); }

void ChildFrame::DestroyFrame() { Destroy(); }

void ChildFrame::OnCloseEvent(wxCloseEvent& event) {
  // A close that cannot be refused (the session ends) goes through; the
  // document goes with the frame.
  if (!event.CanVeto() || RequestClose())
    event.Skip();
  else
    event.Veto();
}

// Close raises the close event, so a scheduled close still goes through RequestClose.
void ChildFrame::OnCloseTimer(wxTimerEvent&) { Close(); }
