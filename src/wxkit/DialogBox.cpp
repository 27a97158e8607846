#include "wxkit/DialogBox.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>

#include "wxkit/Blocking.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/Shell.h"
#include "wxkit/WxText.h"

namespace {

constexpr int kSpacingH = 10;
constexpr int kSpacingV = 10;
// Narrower dialogs would squeeze the buttons of their button row below
// their labels.
constexpr int kMinimumClientWidth = 200;

// The window that a dialog without parent blocks: the top window for the
// first dialog of the run, none afterwards.
wxWindow* BlockedWindowFor(wxWindow* parent) {
  static bool first = true;
  const bool isFirst = first;
  first = false;
  if (parent) return parent;
  return isFirst ? wxTheApp->GetTopWindow() : nullptr;
}

void UseFont(wxWindow* item, const wxFont* font) {
  if (item && font && font->IsOk()) item->SetFont(*font);
}

// Whether Return in the item with the focus is for the dialog's default
// button: not in a button (which takes it as its own press), nor in a text
// that takes it as its Enter event or as a new line.
bool ReturnPressesDefault(const wxWindow* focus) {
  if (!focus || dynamic_cast<const wxAnyButton*>(focus)) return false;
  if (auto* text = dynamic_cast<const wxTextCtrl*>(focus))
    return !text->HasFlag(wxTE_PROCESS_ENTER) && !text->IsMultiLine();
  return true;
}

// The main frame while it is on the screen: dialogs keep clear of its bars.
const ShellFrame* ShownMainFrame() {
  const ShellFrame* main = MainFrameOrNull();
  return main && main->IsShown() && !main->IsIconized() ? main : nullptr;
}

}  // namespace

wxPoint DialogScreenPosition(const wxWindow* parent, const wxSize& size, const wxPoint& place) {
  const ShellFrame* main = ShownMainFrame();
  const wxWindow* over = parent && parent->IsShown() ? parent : main;
  const wxRect display = over ? wxDisplay(over).GetClientArea() : wxDisplay().GetClientArea();
  wxPoint at;
  if (place != wxDefaultPosition) {
    at = main ? main->ClientToScreen(place) : display.GetTopLeft() + place;
  } else {
    // A parent that lies off the display is no place to centre on.
    wxRect around = over ? over->GetScreenRect() : display;
    if (!around.Intersects(display)) around = display;
    at = wxPoint(around.GetLeft() + (around.GetWidth() - size.GetWidth()) / 2,
                 around.GetTop() + (around.GetHeight() - size.GetHeight()) / 2);
  }
  // Whole on the display, left edge first when it is too wide.
  const int rightmost = display.GetRight() + 1 - size.GetWidth();
  at.x = std::max(display.GetLeft(), std::min(at.x, rightmost));
  // Below the main frame's bars (the top of its client area) as far as the
  // display's height allows, the bottom edge on the display first.
  const int barsBottom = main ? main->ClientToScreen(wxPoint(0, 0)).y : display.GetTop();
  const int lowest = display.GetBottom() + 1 - size.GetHeight();
  at.y = std::max(std::min(at.y, lowest), std::min(barsBottom, lowest));
  at.y = std::max(at.y, display.GetTop());
  return at;
}

wxIMPLEMENT_CLASS(ThisDialogBox, wxDialog);

ThisDialogBox::ThisDialogBox(wxWindow* parent, const char* title, bool closable)
    : wxDialog(parent, wxID_ANY, ToWx(title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      blocked_(BlockedWindowFor(parent)),
      closable_(closable),
      spacingH_(kSpacingH),
      spacingV_(kSpacingV),
      x_(kSpacingH),
      lineTop_(kSpacingV),
      lineBottom_(kSpacingV) {
  // Escape and the close button are handled here, never by the library's
  // default (which would end the dialog through a button id).
  SetEscapeId(wxID_NONE);
  // Items inherit the dialog's font when they are created; GTK measures an
  // item by the font it was created with until it has been shown.
  UseFont(this, LabelFont);
  Bind(wxEVT_CLOSE_WINDOW, &ThisDialogBox::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &ThisDialogBox::OnCharHook, this);
}

void ThisDialogBox::NewLine() {
  if (!lineEmpty_) lineTop_ = lineBottom_ + spacingV_;
  lineBottom_ = lineTop_;
  x_ = spacingH_;
  lineEmpty_ = true;
}

void ThisDialogBox::Place(wxWindow* item) {
  if (!item) return;
  const wxSize size = item->GetBestSize();
  item->SetSize(x_, lineTop_, size.GetWidth(), size.GetHeight());
  x_ += size.GetWidth() + spacingH_;
  lineBottom_ = std::max(lineBottom_, lineTop_ + size.GetHeight());
  lineEmpty_ = false;
}

wxStaticText* ThisDialogBox::AddLabel(const char* text) {
  auto* label = new wxStaticText(this, wxID_ANY, wxEmptyString);
  UseFont(label, LabelFont);
  // An empty line keeps the height of a line of text.
  label->SetLabelText(text && *text ? ToWx(text) : wxString(" "));
  Place(label);
  return label;
}

wxTextCtrl* ThisDialogBox::AddTextField(const char* value, int x, int y, int width, long style) {
  auto* field = new wxTextCtrl(this, wxID_ANY, ToWx(value), wxPoint(x, y), wxDefaultSize, style);
  UseFont(field, TextFont);
  field->SetSize(x, y, width, field->GetBestSize().GetHeight());
  return field;
}

wxRadioBox* ThisDialogBox::AddRadioBox(const char* label, const std::vector<std::string>& choices,
                                       int rows) {
  wxArrayString items;
  for (const std::string& choice : choices) items.Add(ToWx(choice));
  auto* box = new wxRadioBox(this, wxID_ANY, ToWx(label), wxDefaultPosition, wxDefaultSize, items,
                             std::max(1, rows), wxRA_SPECIFY_ROWS);
  UseFont(box, LabelFont);
  Place(box);
  return box;
}

wxButton* ThisDialogBox::AddButton(const char* label, int code, int x, int y, int width,
                                   int height) {
  auto* button = new wxButton(this, wxID_ANY, ToWx(label), wxPoint(x, y), wxSize(width, height));
  UseFont(button, TextFont);
  // The font may change the button's own idea of its size.
  button->SetSize(x, y, width, height);
  return Register(button, code);
}

wxButton* ThisDialogBox::AddBitmapButton(const wxBitmap& bitmap, int code, int x, int y, int width,
                                         int height) {
  // Flat: the padding of a framed button would hide the picture in a button
  // as small as a text field.
  auto* button = new wxBitmapButton(this, wxID_ANY, bitmap, wxPoint(x, y), wxSize(width, height),
                                    wxBU_EXACTFIT | wxBORDER_NONE);
  // Greyed whenever the button is disabled.
  button->SetBitmapDisabled(bitmap.ConvertToDisabled());
  button->SetSize(x, y, width, height);
  return Register(button, code);
}

wxButton* ThisDialogBox::Register(wxButton* button, int code) {
  buttons_.emplace_back(button, code);
  button->Bind(wxEVT_BUTTON, &ThisDialogBox::OnButton, this);
  return button;
}

void ThisDialogBox::AddOkCancelRow(bool withCancel, int distance, const char* okLabel) {
  FitToItems();
  const wxSize client = GetClientSize();
  const int s = spacingH_;
  const int width = (client.GetWidth() - 3 * s) / 2;
  const int y = client.GetHeight() + distance;
  const int okX = withCancel ? s : (client.GetWidth() - width) / 2;
  AddButton(okLabel, DialogOk, okX, y, width, kDialogButtonHeight)->SetDefault();
  if (withCancel) AddButton("Cancel", DialogCancel, 2 * s + width, y, width, kDialogButtonHeight);
}

void ThisDialogBox::FitToItems() {
  int right = 0;
  int bottom = 0;
  for (const wxWindow* child : GetChildren()) {
    if (child->IsTopLevel()) continue;
    const wxRect rect = child->GetRect();
    right = std::max(right, rect.GetRight() + 1);
    bottom = std::max(bottom, rect.GetBottom() + 1);
  }
  // A size set earlier (by ShowModal) must not hold the dialog back.
  SetMinClientSize(wxDefaultSize);
  SetMaxClientSize(wxDefaultSize);
  SetClientSize(std::max({right + spacingH_, kMinimumClientWidth, minimumWidth_}),
                bottom + kSpacingV);
}

int ThisDialogBox::ButtonCode(const wxWindow* button) const {
  for (const auto& [item, code] : buttons_)
    if (item == button) return code;
  return 0;
}

wxButton* ThisDialogBox::ButtonWithCode(int code) const {
  for (const auto& [item, itemCode] : buttons_)
    if (itemCode == code) return item;
  return nullptr;
}

bool ThisDialogBox::PressDefaultButton() {
  auto* button = dynamic_cast<wxButton*>(GetDefaultItem());
  if (!button || ButtonCode(button) == 0 || !button->IsEnabled() || !IsEnabled()) return false;
  wxCommandEvent press(wxEVT_BUTTON, button->GetId());
  press.SetEventObject(button);
  button->ProcessWindowEvent(press);
  return true;
}

bool ThisDialogBox::Layout() {
  // The items keep the places they were given; the library would stretch a
  // lone item over the whole dialog.
  return true;
}

int ThisDialogBox::ShowModal() {
  endedActive_ = false;
  int code = DialogCancel;
  {
    WindowBlock block(blocked_);
    FitToItems();
    const wxSize size = GetSize();
    SetMinSize(size);
    SetMaxSize(size);
    Move(DialogScreenPosition(GetParent(), size));
    code = wxDialog::ShowModal();
  }
  // The keyboard goes back to the window the dialog belongs to, once that
  // takes events again (a window manager would give it to the main frame).
  wxWindow* owner = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr;
  if (endedActive_ && owner && owner->IsShown() && !owner->IsBeingDeleted()) owner->Raise();
  return code;
}

void ThisDialogBox::EndModal(int code) {
  endedActive_ = IsActive();
  wxDialog::EndModal(code);
}

void ThisDialogBox::EndDialogWith(int code) {
  if (IsModal())
    EndModal(code);
  else
    Hide();
}

void ThisDialogBox::OnButton(wxCommandEvent& event) {
  const int code = ButtonCode(dynamic_cast<wxWindow*>(event.GetEventObject()));
  // The dialog takes no second press while the callback works (it may show
  // a message box).
  RunDisabled([this, code] {
    if (callback_) callback_(code);
  });
}

void ThisDialogBox::RunDisabled(const std::function<void()>& action) {
  if (actionRunning_ || !IsEnabled()) {
    action();
    return;
  }
  wxWindow* focus = FindFocus();
  wxWeakRef<wxWindow> before(focus && wxGetTopLevelParent(focus) == this ? focus : nullptr);
  const bool modal = IsModal();
  actionRunning_ = true;
  keyboardNamed_ = false;
  keyboardItem_ = nullptr;
  Disable();
  action();
  Enable();
  actionRunning_ = false;
  // Ended by the action: the keyboard goes where the dialog came from.
  if (modal ? !IsModal() : !IsShown()) return;
  if (keyboardNamed_)
    GiveKeyboardTo(keyboardItem_, selectKeyboardText_);
  else
    GiveKeyboardTo(before.get(), false);
}

void ThisDialogBox::ReturnKeyboardTo(wxWindow* item, bool selectText) {
  keyboardNamed_ = true;
  keyboardItem_ = item;
  selectKeyboardText_ = selectText;
}

wxWindow* ThisDialogBox::FirstKeyboardItem() const {
  auto takes = [](const wxWindow* item) {
    return !item->IsTopLevel() && item->IsShown() && item->IsEnabled() && item->AcceptsFocus();
  };
  for (wxWindow* child : GetChildren())
    if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && text->IsEditable() && takes(text))
      return text;
  for (wxWindow* child : GetChildren())
    if (takes(child)) return child;
  return nullptr;
}

void ThisDialogBox::GiveKeyboardTo(wxWindow* item, bool selectText) {
  if (!item || !item->IsShown() || !item->IsEnabled()) item = FirstKeyboardItem();
  if (!item) return;
  item->SetFocus();
  if (auto* text = dynamic_cast<wxTextCtrl*>(item); text && selectText) text->SelectAll();
  // A box that closed handed the activation to its own parent.
  if (!IsActive()) Raise();
}

void ThisDialogBox::OnClose(wxCloseEvent& event) {
  if (closable_) EndDialogWith(DialogCancel);
  if (event.CanVeto()) event.Veto();
}

void ThisDialogBox::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE) {
    if (closable_) Close();
    return;
  }
  // GTK would open a choice's list, or do nothing in a field, on Return.
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() &&
      ReturnPressesDefault(FindFocus()) && PressDefaultButton())
    return;
  event.Skip();
}
