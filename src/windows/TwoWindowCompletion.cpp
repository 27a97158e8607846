#include "windows/TwoWindowCompletion.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "forms/PointDialogs.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "documents/TwoWindowOperations.h"

namespace {

using Op = TwoWindowOperation;

DataBitmapWindow* ArmedWindowOf(Op operation) {
  return *kPendingSources[static_cast<int>(operation)].source;
}

TwoWindowSide SideOf(const DataBitmapWindow& window) {
  return {window.Kind(), window.Width(), window.Height()};
}

// The arming command again in the armed window takes the check mark and the
// prompt away with the operation.
void Disarm(DataBitmapWindow& armed, Op operation) {
  armed.DataFrame()->OnMenuCommand(ArmingCommandOf(operation));
}

// A result window is a new, unsaved document beside the armed window's file.
DataBitmapWindow* NamedBeside(DataBitmapWindow* made, const DataBitmapWindow& armed) {
  if (made->IsOk()) made->SetFileName(GetDirectory(armed.FileName()).CStr(), true);
  return made;
}

void SetDisplayRange(DataBitmapWindow& window, double low, double high) {
  window.Settings().displayLow = low;
  window.Settings().displayHigh = high;
}

// The crosshair of a window in crosshair mode, else (-1, -1).
void CrosshairOf(const DataBitmapWindow& window, int* x, int* y) {
  *x = *y = -1;
  if (const DataBitmapCanvas* canvas = window.DataCanvas())
    canvas->Selection().GetCrosshairPoint(x, y);
}

ByteArray MaskOf(const DataBitmapWindow& window) {
  return window.DisplayPicture().ExtractMask(DisplayMasked, DisplayMasked, true);
}

// --- The operations -------------------------------------------------------------------
// Each runs between the armed window (the outcome's) and the clicked one,
// which have passed the operation's checks, and answers whether the armed
// window comes to the front once the result tail has run (it changed in
// place, or the insert was cancelled).

// The absolute difference of two images, or the difference of two 2D data
// sets shown symmetrically about zero in the difference palette.
bool Subtract(CommandOutcome& o, const DataBitmapWindow& clicked) {
  DataBitmapWindow& armed = o.window;
  wxBusyCursor busy;
  if (armed.Kind() == WindowKind::Image) {
    ByteField difference = armed.ImageData().Copy();
    if (!difference.SubtractAbsolute(clicked.ImageData())) return false;
    ByteField display = difference.ToDisplayImage(0, 255);
    Disarm(armed, Op::Subtract);
    o.newDataWindow = NamedBeside(new DataBitmapWindow(std::move(difference), std::move(display),
                                                       nullptr, armed.DisplayPalette()),
                                  armed);
    return false;
  }
  DoubleField difference = armed.Data().Copy();
  if (!difference.Subtract(clicked.Data())) return false;
  const double m = std::max(std::fabs(difference.GetMinimum()), std::fabs(difference.GetMaximum()));
  ByteField display = difference.ToDisplayImage(-m, m);
  Disarm(armed, Op::Subtract);
  DataBitmapWindow* made = NamedBeside(new DataBitmapWindow(std::move(difference), std::move(display),
                                                            nullptr, BuiltInPalette(PaletteDiff)),
                                       armed);
  // Zero in the middle of the palette.
  if (made->IsOk()) SetDisplayRange(*made, -m, m);
  o.newDataWindow = made;
  return false;
}

// Sum, product or quotient of two 2D data sets, value by value, shown over
// their full range; the result keeps the armed window's data kind.
bool Combine(CommandOutcome& o, const DataBitmapWindow& clicked, Op operation) {
  DataBitmapWindow& armed = o.window;
  bool (DoubleField::*const combine)(const DoubleField&) =
      operation == Op::Add        ? &DoubleField::Add
      : operation == Op::Multiply ? &DoubleField::Multiply
                                  : &DoubleField::Divide;
  wxBusyCursor busy;
  DoubleField result = armed.Data().Copy();
  if (!(result.*combine)(clicked.Data())) return false;
  ByteField display = result.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  Disarm(armed, operation);
  o.newDataWindow = NamedBeside(
      new DataBitmapWindow(std::move(result), std::move(display), nullptr, armed.DisplayPalette()),
      armed);
  return false;
}

// The values of the insert dialog: where to, from where, how much, how.
struct InsertRequest {
  int destinationX = -1, destinationY = -1;
  int sourceX = -1, sourceY = -1;
  int width = -1, height = -1;
  int mode = 0;
};

enum InsertMode : int {
  InsertWhole = 0,
  InsertMasked = 1,
  InsertUnmasked = 2,
  CopyMaskOnly = 3,
  CopyInvertedMaskOnly = 4,
};

// The dialog starts from the armed window's crosshair and the clicked
// window's rectangle; the mode is offered only when the source has data.
bool AskInsert(const DataBitmapWindow& armed, const DataBitmapWindow& clicked, InsertRequest* r) {
  CrosshairOf(armed, &r->destinationX, &r->destinationY);
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  if (const DataBitmapCanvas* canvas = clicked.DataCanvas())
    canvas->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2);
  r->sourceX = x1;
  r->sourceY = y1;
  if (x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0) {
    r->width = x2 - x1 + 1;
    r->height = y2 - y1 + 1;
  }
  r->mode = InsertWhole;
  const bool withMode = clicked.Kind() != WindowKind::Picture;
  return InsertImageDataDialog(clicked.DataFrame(), &r->destinationX, &r->destinationY,
                               &r->sourceX, &r->sourceY, &r->width, &r->height,
                               withMode ? &r->mode : nullptr, armed.Width() - 1,
                               armed.Height() - 1, clicked.Width() - 1,
                               clicked.Height() - 1) == 1;
}

template <class Field>
void InsertInto(Field& target, const Field& source, const InsertRequest& r,
                const ByteArray& sourceMask) {
  if (r.mode == InsertWhole)
    target.InsertArea(source, r.destinationX, r.destinationY, r.sourceX, r.sourceY, r.width,
                      r.height);
  else
    target.InsertAreaMasked(source, r.destinationX, r.destinationY, r.sourceX, r.sourceY, r.width,
                            r.height, sourceMask, static_cast<char>(r.mode - 1));
}

// An area of the clicked window into the armed one: the values, the masked
// or unmasked values only, or the mask (inverted or not) alone. Images and
// 2D data go through the result tail, in place or into a new window as the
// preferences say; a picture always gives a new window.
bool Insert(CommandOutcome& o, const DataBitmapWindow& clicked) {
  DataBitmapWindow& armed = o.window;
  InsertRequest r;
  if (!AskInsert(armed, clicked, &r)) return true;
  wxBusyCursor busy;
  // Disarmed before the armed window lends its field to the result.
  Disarm(armed, Op::Insert);
  const ByteArray sourceMask = r.mode != InsertWhole ? MaskOf(clicked) : ByteArray();
  const WindowKind kind = armed.Kind();
  if (r.mode == CopyMaskOnly || r.mode == CopyInvertedMaskOnly) {
    armed.DisplayPicture().InsertAreaMasked(clicked.DisplayPicture(), r.destinationX,
                                            r.destinationY, r.sourceX, r.sourceY, r.width,
                                            r.height, sourceMask, r.mode - 1);
    armed.RebuildBitmap(false);
    return true;
  }
  if (kind == WindowKind::Picture) {
    ByteField display = armed.DisplayPicture().Copy();
    if (display.IsOk()) {
      display.InsertArea(clicked.DisplayPicture(), r.destinationX, r.destinationY, r.sourceX,
                         r.sourceY, r.width, r.height);
      // What was masked in the armed window stays masked.
      display.ApplyMask(MaskOf(armed), DisplayMasked);
    }
    DataBitmapWindow* made = NamedBeside(
        new DataBitmapWindow(ByteField(), std::move(display), nullptr, armed.DisplayPalette()),
        armed);
    if (made->IsOk())
      SetDisplayRange(*made, armed.Settings().displayLow, armed.Settings().displayHigh);
    o.newDataWindow = made;
    return false;
  }
  // A single result of the window's own kind: the tail makes its display
  // picture with the window's range, mapping and mask, and puts it in place
  // or into a new window.
  if (kind == WindowKind::Image) {
    InsertInto(o.StartFromWindowImage(), clicked.ImageData(), r, sourceMask);
    return !o.imageNewWindow;
  }
  InsertInto(o.StartFromWindowData(), clicked.Data(), r, sourceMask);
  return !o.dataNewWindow;
}

// The clicked window's mask onto the armed window, its upper-left corner at
// the armed window's crosshair (or the upper-left corner).
bool CopyMask(CommandOutcome& o, const DataBitmapWindow& clicked) {
  DataBitmapWindow& armed = o.window;
  wxBusyCursor busy;
  int x0 = 0, y0 = 0;
  CrosshairOf(armed, &x0, &y0);
  if (x0 < 0 || y0 < 0) x0 = y0 = 0;
  armed.DisplayPicture().InsertAreaMasked(clicked.DisplayPicture(), x0, y0, 0, 0, clicked.Width(),
                                          clicked.Height(), MaskOf(clicked), 2);
  armed.RebuildBitmap(false);
  Disarm(armed, Op::CopyMask);
  return true;
}

// The clicked window's palette and display range for the armed window,
// which is drawn anew with them.
bool CopyPalette(CommandOutcome& o, const DataBitmapWindow& clicked) {
  DataBitmapWindow& armed = o.window;
  wxBusyCursor busy;
  armed.DisplayPalette() = clicked.DisplayPalette();
  SetDisplayRange(armed, clicked.Settings().displayLow, clicked.Settings().displayHigh);
  Disarm(armed, Op::CopyPalette);
  armed.DataFrame()->OnMenuCommand(kCmdRedraw);
  return true;
}

bool RunOperation(Op operation, CommandOutcome& outcome, const DataBitmapWindow& clicked) {
  switch (operation) {
    case Op::Subtract:
      return Subtract(outcome, clicked);
    case Op::Add:
    case Op::Multiply:
    case Op::Divide:
      return Combine(outcome, clicked, operation);
    case Op::Insert:
      return Insert(outcome, clicked);
    case Op::CopyMask:
      return CopyMask(outcome, clicked);
    case Op::CopyPalette:
      return CopyPalette(outcome, clicked);
  }
  return false;
}

void Complete(Op operation, DataBitmapWindow& armed, const DataBitmapWindow& clicked) {
  bool showArmed = false;
  {
    CommandOutcome outcome(armed);
    showArmed = RunOperation(operation, outcome, clicked);
    RunResultTail(outcome);
  }
  if (showArmed) armed.Show(true);
}

}  // namespace

TwoWindowEvent HandleTwoWindowOperations(DataBitmapWindow& clicked, const wxMouseEvent& event) {
  using Cursor = TwoWindowEvent::Cursor;
  TwoWindowEvent answer;
  for (const Op operation : kTwoWindowOperations) {
    DataBitmapWindow* armed = ArmedWindowOf(operation);
    if (!armed) continue;
    // The first armed operation decides; the later ones wait.
    if (armed == &clicked) {
      clicked.SetStatusText(OwnPrompt(operation), 0);
      return answer;
    }
    const TwoWindowSide armedSide = SideOf(*armed);
    const TwoWindowSide clickedSide = SideOf(clicked);
    if (event.LeftDown()) {
      // A click that would be refused is ignored here.
      if (!TwoWindowAccepts(operation, armedSide, clickedSide)) {
        answer.cursor = Cursor::Keep;
        return answer;
      }
      Complete(operation, *armed, clicked);
      answer.cursor = Cursor::Keep;
      answer.ended = true;
      return answer;
    }
    const HoverFeedback hover = TwoWindowHover(operation, armedSide, clickedSide);
    switch (hover.answer) {
      case HoverAnswer::Accept:
        answer.cursor = Cursor::Hand;
        break;
      case HoverAnswer::Refuse:
        answer.cursor = Cursor::NoEntry;
        break;
      case HoverAnswer::Silent:
        answer.cursor = Cursor::Keep;
        return answer;
    }
    clicked.SetStatusText(hover.text, 0);
    return answer;
  }
  return answer;
}
