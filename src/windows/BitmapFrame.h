// The frame of every picture window, with the commands all picture windows
// share: Copy (kCmdEditCopy) puts the picture with its marks on the clipboard,
// Refresh (kCmdViewRefresh) repaints it, Copy Selection (kCmdEditCopySelection) arms (or disarms)
// this window to take over the selection of the next picture window clicked,
// Draw Selection by Coordinates sets the selection of the draw mode from
// typed coordinates.
#pragma once

#include "windows/ChildFrame.h"

class BitmapWindow;

class BitmapFrame : public ChildFrame {
 public:
  explicit BitmapFrame(BitmapWindow* owner);

  void OnMenuCommand(int id) override;
  // True for the ids of the commands every picture window runs here (the
  // others go on to the document frame).
  static bool RunsCommand(int id);
  bool HandlesCommand(int id) const override;
  // Enables Copy, Draw Selection by Coordinates, Clip, Copy Selection and
  // Refresh; an inactive frame lets the mouse go.
  void OnActivate(bool active) override;
  // The picture reads the keys.
  wxWindow* KeyboardTarget() override;

  BitmapWindow* PictureOwner() const;
};
