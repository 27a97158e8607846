// The frame of a data window: it enables the commands of the window's kind
// when it becomes active, runs every command that reaches the window and
// then the common result tail, which shows the result in a new window or in
// place of the window's own fields, as the preferences say.
#pragma once

#include "windows/BitmapFrame.h"

class CommandOutcome;
class DataBitmapWindow;

class DataBitmapFrame : public BitmapFrame {
 public:
  explicit DataBitmapFrame(DataBitmapWindow* owner);

  DataBitmapWindow* DataOwner() const;

  // Exactly the commands of the window's kind become available, the check
  // items show the window's settings and what is armed in it.
  void OnActivate(bool active) override;
  // Runs the command of the id where it is available (elsewhere it does
  // nothing), then the result tail.
  void OnMenuCommand(int id) override;
  // A data-window command runs in its family's table; copy, refresh and the
  // document commands in the frames below.
  bool HandlesCommand(int id) const override;

  // Refreshes the menus when this frame is the active one (after its
  // window's contents or kind changed).
  void RefreshMenus();
};

// Shows what a command produced: a new data window, the result in place,
// or the calculation's error message; then any window the command opened.
void RunResultTail(CommandOutcome& outcome);
