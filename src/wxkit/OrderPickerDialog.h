// The fringe-order picker: a small modal box titled "Order" at the top left
// of the main frame's client area (below its menu and button bars) with a
// column of colour swatches around the current order (forms/OrderPicker.h).
// A click on a swatch chooses its order; closing the box chooses nothing. It
// blocks its parent while it is open.
#pragma once

#include <wx/dialog.h>

class Palette;
class wxWindow;

// The box of the picker; its one child is the column of swatches.
class UODDialogBox : public wxDialog {
 public:
  UODDialogBox(wxWindow* parent, int current, const Palette& palette);
  // The current order (the middle swatch's) and the chosen one, -1 while
  // none is chosen.
  int Current() const { return current_; }
  int Result() const { return result_; }
  // A click at height y of the column.
  void Pick(int y);
  wxWindow* Swatches() const { return canvas_; }

 private:
  void OnClose(wxCloseEvent& event);
  wxWindow* canvas_ = nullptr;
  int current_;
  int result_ = -1;
};

// The order clicked, or -1 when the picker was closed without a choice or
// the swatch clicked stands for no order a pixel can hold (below 0 or
// above 255).
int UODDialog(wxWindow* parent, int order, const Palette* palette);
