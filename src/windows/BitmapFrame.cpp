/*
 * Runs the menu commands that all picture windows share, and sets the shared menus when a picture
 * frame gains or loses activation. OnMenuCommand looks the id up in kPictureCommands and calls the
 * matching function with the frame's window; ids not in the table go on to ChildFrame. Copy
 * Selection toggles the global PendingSelectionTarget, which the canvas of the next clicked
 * picture window reads. Activation checks that menu item again for the armed window, and
 * deactivation makes the canvas let the mouse go.
 */
#include "windows/BitmapFrame.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapWindow.h"
#include "windows/SelectionByCoordinates.h"

namespace {

void CopyPictureToClipboard(BitmapWindow& window, int) {
  // A window without a bitmap copies nothing; without a canvas the bare bitmap is copied instead
  // of the composed picture.
  if (!window.Bitmap().IsOk()) return;
  // The clipboard shows the picture as the window does, marks included.
  const wxBitmap picture = window.Canvas() ? window.Canvas()->ComposedPicture() : window.Bitmap();
  // GTK hands bitmaps to other programs as PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  // When the composed picture is unusable or Open fails, the copy is dropped with no message.
  if (!picture.IsOk() || !wxTheClipboard->Open()) return;
  // The clipboard takes ownership of the data object, so it is not deleted here.
  wxTheClipboard->SetData(new wxBitmapDataObject(picture));
  wxTheClipboard->Close();
}

void Refresh(BitmapWindow& window, int) {
  if (window.Bitmap().IsOk() && window.Canvas()) window.Canvas()->Refresh();
}

void ToggleSelectionRequest(BitmapWindow& window, int) {
  // A second Copy Selection on the armed window disarms it. On another window it moves the request
  // there, and the menu item stays checked.
  if (PendingSelectionTarget == &window) {
    PendingSelectionTarget = nullptr;
    CheckMenuItem(kCmdEditCopySelection, false);
    window.SetStatusText("", 0);
  } else {
    PendingSelectionTarget = &window;
    CheckMenuItem(kCmdEditCopySelection, true);
    window.SetStatusText("Click on Window from which to get the Selection", 0);
  }
}

// Every picture window offers the selection by typed coordinates, so each
// one runs it on its canvas, whatever kind of picture it shows.
void DrawSelection(BitmapWindow& window, int) {
  if (window.Canvas()) DrawSelectionByCoordinates(*window.Canvas());
}

const CommandRow<BitmapWindow> kPictureCommands[] = {
    {kCmdEditCopy, CopyPictureToClipboard},
    {kCmdViewRefresh, Refresh},
    {kCmdEditCopySelection, ToggleSelectionRequest},
    {kCmdEditDrawSelectionByCoordinates, DrawSelection},
};

}  // namespace

BitmapFrame::BitmapFrame(BitmapWindow* owner) : ChildFrame(owner) {}

BitmapWindow* BitmapFrame::PictureOwner() const { return static_cast<BitmapWindow*>(Owner()); }

void BitmapFrame::OnMenuCommand(int id) {
  BitmapWindow* window = PictureOwner();
  // A frame whose window is already gone ignores commands.
  if (!window) return;
  // Ids missing from the table fall through to the document frame's commands.
  if (!RunCommandRow(kPictureCommands, *window, id)) ChildFrame::OnMenuCommand(id);
}

bool BitmapFrame::RunsCommand(int id) { return FindRow(kPictureCommands, id) != nullptr; }

bool BitmapFrame::HandlesCommand(int id) const {
  return RunsCommand(id) || ChildFrame::HandlesCommand(id);
}

wxWindow* BitmapFrame::KeyboardTarget() {
  BitmapWindow* window = PictureOwner();
  if (window && window->Canvas()) return window->Canvas();
  return ChildFrame::KeyboardTarget();
}

void BitmapFrame::OnActivate(bool active) {
  ChildFrame::OnActivate(active);
  BitmapWindow* window = PictureOwner();
  if (!window) return;
  if (!active) {
    // The press capture is released so that a drag started here does not keep the mouse after the
    // frame loses activation.
    if (window->Canvas()) window->Canvas()->ReleasePressCapture();
    return;
  }
  MenuSwitch* bar = ShellMenuBar();
  if (!bar) return;
  // ChildFrame::OnActivate has just reset the shared menu bar, so the Copy Selection check is
  // restored only for the armed window.
  if (PendingSelectionTarget == window) bar->Check(kCmdEditCopySelection, true);
  // The whole Edit group is disabled first and only the picture commands are enabled again; View
  // is treated the same way.
  DisableMenuGroup(*bar, kMenuEdit);  // Edit
  const int groups[] = {kCmdEditCopy, kCmdEditDrawSelectionByCoordinates, kCmdEditClip,
                        kCmdEditCopySelection};
  for (int group : groups) EnableMenuGroup(*bar, group);
  DisableMenuGroup(*bar, kMenuView);  // View
  EnableMenuGroup(*bar, kCmdViewRefresh);
}
