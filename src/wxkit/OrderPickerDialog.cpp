/*
 * Shows the order picker as a modal dialog whose one child draws a column of swatches from
 * SwatchColour and turns any click into a choice. UODDialog builds the box and blocks the parent,
 * moves the pointer onto the swatches once the modal loop runs, and returns Result. A click goes
 * through Pick, which maps its height with PickedOrder and ends the loop. The close control ends
 * it with -1.
 */
#include "wxkit/OrderPickerDialog.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "wxkit/Blocking.h"
#include "wxkit/DialogBox.h"
#include "data/Palette.h"
#include "forms/OrderPicker.h"

namespace {

// The column of swatches.
class UODCanvas : public wxWindow {
 public:
  UODCanvas(UODDialogBox* box, int current, const Palette& palette)
      : wxWindow(box, wxID_ANY, wxPoint(0, 0), wxSize(kOrderPickerWidth, kOrderPickerHeight),
                 wxBORDER_NONE, "swatches"),
        box_(box) {
    for (int i = 0; i < kOrderSwatches; ++i) {
      unsigned char rgb[3];
      // A false flag leaves colours_[i] unset, and OnPaint then skips that swatch.
      shown_[i] = SwatchColour(palette, current, i, rgb);
      if (shown_[i]) colours_[i] = wxColour(rgb[0], rgb[1], rgb[2]);
    }
    SetMinSize(wxSize(kOrderPickerWidth, kOrderPickerHeight));
    Bind(wxEVT_PAINT, &UODCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &UODCanvas::OnClick, this);
    Bind(wxEVT_RIGHT_DOWN, &UODCanvas::OnClick, this);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    for (int i = 0; i < kOrderSwatches; ++i) {
      // A swatch without an order is left blank.
      if (!shown_[i]) continue;
      dc.SetPen(wxPen(colours_[i], 1));
      dc.SetBrush(wxBrush(colours_[i]));
      // Swatch i fills rows i·kOrderSwatchHeight up to (i+1)·kOrderSwatchHeight, so Pick can map a
      // click's height back to a swatch.
      dc.DrawRectangle(0, i * kOrderSwatchHeight, kOrderPickerWidth, kOrderSwatchHeight);
    }
  }
  // Both buttons choose. The height is in the canvas's own coordinates.
  void OnClick(wxMouseEvent& event) { box_->Pick(event.GetY()); }

  UODDialogBox* box_;
  wxColour colours_[kOrderSwatches];
  bool shown_[kOrderSwatches] = {};
};

}  // namespace

UODDialogBox::UODDialogBox(wxWindow* parent, int current, const Palette& palette)
    : wxDialog(parent, wxID_ANY, "Order", wxDefaultPosition, wxSize(40, 40),
               wxDEFAULT_DIALOG_STYLE),
      current_(current) {
  canvas_ = new UODCanvas(this, current, palette);
  // The 40×40 size given at construction is replaced here, so the client area is exactly the
  // column of swatches.
  SetClientSize(kOrderPickerWidth, kOrderPickerHeight);
  // The corner of the work area: just below the main frame's menu and
  // button bars. (Placed before it is shown, GTK does not centre it on its
  // parent.)
  Move(DialogScreenPosition(parent, GetSize(), wxPoint(0, 0)));
  Bind(wxEVT_CLOSE_WINDOW, &UODDialogBox::OnClose, this);
}

void UODDialogBox::Pick(int y) {
  result_ = PickedOrder(current_, y);
  EndModal(wxID_OK);
}

void UODDialogBox::OnClose(wxCloseEvent&) {
  // The close control chooses nothing.
  result_ = -1;
  EndModal(wxID_CANCEL);
}

int UODDialog(wxWindow* parent, int order, const Palette* palette) {
  // Without a palette nothing is shown and no order is chosen.
  if (!palette) return -1;
  UODDialogBox box(parent, order, *palette);
  WindowBlock block(parent);
  // The pointer move is queued, so it runs from inside the modal loop once the swatches are shown.
  box.CallAfter(
      [&box] { box.Swatches()->WarpPointer(kOrderPickerPointerX, kOrderPickerPointerY); });
  box.ShowModal();
  return box.Result();
}
