// The frame of every picture window, with the commands all picture windows
// share: Copy (2010) puts the picture with its marks on the clipboard,
// Refresh (3600) repaints it, Copy Selection (2640) arms (or disarms) this
// window to take over the selection of the next picture window clicked.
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
  // Enables Copy, Draw Selection by Coordinates, Clip, Copy Selection and
  // Refresh; an inactive frame lets the mouse go.
  void OnActivate(bool active) override;

  BitmapWindow* PictureOwner() const;
};

enum PictureCommand : int {
  kCommandCopy = 2010,
  kCommandCopySelection = 2640,
  kCommandRefresh = 3600,
};
