// The completion of the two-window operations armed in a data window
// (subtract, add, multiply, divide, insert, copy mask, copy palette): every
// mouse event of a data canvas asks here first. Over the armed window the
// prompt is repeated; over another window the cursor and the status line
// say whether a click would be taken; a left click there runs the operation
// between the armed window and the clicked one, hands a new window to the
// result tail or changes the armed window, and disarms the operation.
#pragma once

class DataBitmapWindow;
class wxMouseEvent;

struct TwoWindowEvent {
  enum class Cursor {
    Keep,     // as it was
    Normal,   // the canvas's own
    Hand,     // a click would be taken
    NoEntry,  // a click would be refused
  };
  Cursor cursor = Cursor::Normal;
  // The event is used up: an operation was attempted (also when its data
  // operation failed) or its dialog cancelled. The canvas lets go of the
  // mouse and does nothing more with the event.
  bool ended = false;
};

// The event of the canvas of `clicked`, whose picture is not empty.
TwoWindowEvent HandleTwoWindowOperations(DataBitmapWindow& clicked, const wxMouseEvent& event);
