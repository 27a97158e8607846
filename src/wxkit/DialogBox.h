// ThisDialogBox: the base of the program's modal dialogs.
//
// A dialog blocks the window it belongs to while it is shown, gives its
// items the program's dialog fonts (labels LabelFont, buttons and fields
// TextFont), places them line by line with fixed spacing, fits itself to
// them once and then keeps that size. Its buttons carry a DialogButtonCode;
// a press disables the dialog, runs the dialog's button callback and enables
// it again. The callback ends the dialog (EndDialogWith) when its values are
// accepted or the user cancels; a value that fails its check leaves it open.
//
// The window's close button and Escape act as Cancel when the dialog is
// closable and do nothing otherwise; they never destroy the dialog. Return
// and the keypad's Enter press the default button (the OK of the OK row)
// from every item of the dialog: check boxes, choices, radio boxes and text
// fields alike. Only a button takes them for itself, a multi-line text keeps
// them for its lines, and a text field that reacts to Enter (wxTE_PROCESS_
// ENTER) gets them as its Enter event, whose handler runs the field's own
// action and then presses the default button (PressDefaultButton). A
// dialog lives on its builder's stack: it is destroyed when the builder
// returns, after its modal show has ended.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/DialogButtons.h"

class wxBitmap;
class wxButton;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// The height of the buttons of a button row.
constexpr int kDialogButtonHeight = 28;

// Where a modal window of the given outer size opens on the screen. A place
// given is a point of the main frame's client area, so that (0, 0) lies just
// below its menu and button bars; without one (wxDefaultPosition) the window
// is centred on the parent, or on the main frame when it has none. Either
// way it then stays on the display and clear of the main frame's menu and
// button bars; one too tall for the room below them keeps its bottom on the
// display.
wxPoint DialogScreenPosition(const wxWindow* parent, const wxSize& size,
                             const wxPoint& place = wxDefaultPosition);

class ThisDialogBox : public wxDialog {
 public:
  // parent may be null: the dialog then blocks no window, except the very
  // first dialog of the run, which blocks the top window.
  ThisDialogBox(wxWindow* parent, const char* title, bool closable);

  // --- Items, line by line -----------------------------------------------------

  // The horizontal spacing s between items and at the left and right edges,
  // and the vertical spacing v between lines and at the top and bottom.
  int HorizontalSpacing() const { return spacingH_; }
  int VerticalSpacing() const { return spacingV_; }
  // The spacing below the current line (the prompt lines of a value dialog
  // have none between them).
  void SetVerticalSpacing(int v) { spacingV_ = v; }

  // Starts a new line below the items placed so far.
  void NewLine();
  // Moves an item created on the dialog to the cursor and the cursor
  // behind it.
  void Place(wxWindow* item);

  // A text on the current line (LabelFont); "&" shows as itself.
  wxStaticText* AddLabel(const char* text);
  // A single-line text field of the given width (TextFont) at (x, y).
  wxTextCtrl* AddTextField(const char* value, int x, int y, int width, long style = 0);
  // A radio box on the current line (LabelFont), its choices in the given
  // number of rows.
  wxRadioBox* AddRadioBox(const char* label, const std::vector<std::string>& choices, int rows);
  // A button with its code (TextFont) at (x, y); a press runs the callback.
  wxButton* AddButton(const char* label, int code, int x, int y, int width, int height);
  // The same with a picture in place of a label (the Browse buttons).
  wxButton* AddBitmapButton(const wxBitmap& bitmap, int code, int x, int y, int width, int height);
  // The OK (DialogOk) and, when wanted, Cancel (DialogCancel) row below the
  // items: the dialog is fitted (FitToItems), and with its client width w
  // and height h each button is (w - 3s) / 2 wide and kDialogButtonHeight
  // high, its top at h + distance (h already holds the standard spacing
  // below the items); OK at s and Cancel after it, or OK alone in the
  // middle. okLabel names the OK button ("Continue ->" where a dialog
  // follows). OK is the default button.
  void AddOkCancelRow(bool withCancel, int distance, const char* okLabel = "OK");

  // Sets the client size to the items' extent plus the spacing s at the
  // right and the standard vertical spacing at the bottom; never narrower
  // than 200 pixels, so that a button row keeps usable buttons, nor than the
  // minimum width set.
  void FitToItems();
  void SetMinimumClientWidth(int width) { minimumWidth_ = width; }

  // --- Buttons ---------------------------------------------------------------

  using ButtonCallback = std::function<void(int code)>;
  void SetButtonCallback(ButtonCallback callback) { callback_ = std::move(callback); }
  // The code of a button of this dialog, 0 for anything else.
  int ButtonCode(const wxWindow* button) const;
  // The button that carries code, null when none does.
  wxButton* ButtonWithCode(int code) const;
  // Presses the default button as a click would, when it is a button of
  // this dialog and it and the dialog are enabled; whether it was pressed.
  bool PressDefaultButton();

  // --- The keyboard ------------------------------------------------------------

  // Runs an action of the dialog (a button's callback) with the dialog
  // disabled, so that it takes no second press while the action shows a box,
  // then gives the keyboard back, when the dialog is still open: to the item
  // named during the action by ReturnKeyboardTo, else to the item that held
  // it before. (Disabling the dialog takes the keyboard from its items, and
  // an error box closing hands the window manager's activation to its own
  // parent.) Nested in another, an action leaves both to the outer one.
  void RunDisabled(const std::function<void()>& action);
  // The item to take the keyboard at the end of the running action, its
  // text selected when asked (a refused entry); null: the first entry.
  void ReturnKeyboardTo(wxWindow* item, bool selectText);

  // --- Showing ---------------------------------------------------------------

  // Blocks the window the dialog belongs to, fits the dialog and fixes its
  // size, places it (DialogScreenPosition: centred on its parent) and shows
  // it modally; returns the code it was ended with when it is hidden again.
  // A dialog that held the keyboard when it ended hands it back to the
  // window it belongs to.
  int ShowModal() override;
  // Ends the modal show (remembering whether the dialog held the keyboard).
  void EndModal(int code) override;
  // Ends the modal show with the code (hides a dialog that is not shown
  // modally).
  void EndDialogWith(int code);

  // The items are placed by the dialog and never moved afterwards.
  bool Layout() override;

  wxWindow* BlockedWindow() const { return blocked_; }
  bool IsClosable() const { return closable_; }

 private:
  wxDECLARE_CLASS(ThisDialogBox);

  // Gives the button its code and its press.
  wxButton* Register(wxButton* button, int code);
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);

  // The first item that takes the keyboard, entries first.
  wxWindow* FirstKeyboardItem() const;
  void GiveKeyboardTo(wxWindow* item, bool selectText);

  wxWindow* blocked_;
  bool closable_;
  // While an action runs: whether one runs, and the item named for the
  // keyboard after it (null with keyboardNamed_: the first entry).
  bool actionRunning_ = false;
  bool keyboardNamed_ = false;
  wxWindow* keyboardItem_ = nullptr;
  bool selectKeyboardText_ = false;
  // Whether the dialog was the active window when its modal show ended.
  bool endedActive_ = false;
  ButtonCallback callback_;
  std::vector<std::pair<wxButton*, int>> buttons_;

  int spacingH_;
  int spacingV_;
  int minimumWidth_ = 0;
  // The cursor: the left edge of the next item, the top of the current line
  // and the bottom of its lowest item.
  int x_;
  int lineTop_;
  int lineBottom_;
  bool lineEmpty_ = true;
};
