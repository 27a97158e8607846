// The kit of the parameter dialogs: a dialog declared as a table.
//
// A DialogTable lists the dialog's items in the order of their layout (their
// labels, start values and how they are shown, how each entry is read and
// where an accepted value is kept), the rules that enable items, the checks
// of OK in their order with their messages and captions, and the actions of
// clicks, Enter and the other buttons. A Form is one opening of such a
// dialog without any display: it holds what each item shows, runs the user's
// clicks, buttons and OK on that, and stores accepted values. The program
// shows a Form as a ThisDialogBox (FormSeam.h); the tests drive it directly.
//
// The rules every dialog shares:
// - At the opening each item shows its remembered value; the rules are
//   applied.
// - OK reads every entry (a disabled text field is not read unless its item
//   says so; check boxes, radio boxes and choices are always read), then
//   runs the checks in order; the first that fails shows its message in an
//   error box over the dialog's parent and OK ends there: the dialog stays
//   open and nothing is stored. When every check passes, each value read is
//   stored where its item keeps it, and the form ends accepted.
// - Cancel and the window's close button end the form without storing.
// - An item marked RememberOnClick stores its state at every click, so that
//   the click survives a Cancel; an item marked StoreAtOk stores what OK
//   read before the checks run, accepted or not.
// - A check on an item that was not read is skipped: its remembered value
//   stands, and remembered values are valid.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "forms/DialogButtons.h"

class wxWindow;

namespace dialogkit {

class Form;
class Values;

enum class ItemKind {
  Text,      // a one-line text field, its label at its left or above it
  Check,     // a check box
  Radio,     // a radio box, its label above its choices (one column)
  Choice,    // a drop-down list
  Button,    // a push button with its DialogButtonCode
  Grid,      // rows x columns of small text cells, with optional headers
             // over the columns and labels at the left of the rows
  Static,    // a line of text
  Group,     // a labelled frame around the items up to its GroupEnd
  GroupEnd,  //
  Blank,     // an empty row
};

// How the text of a field is read at OK.
enum class Reading {
  Int,   // the leading integer as the C library's atoi finds it (0 when
         // there is none; beyond the int range, the nearest int)
  Real,  // Atod: its keywords (MIN, MAX, PI, INF, NAN ...), products and
         // quotients
  Text,  // as typed
  Path,  // as typed, every '\' turned into '/'
};

// How a remembered number is shown at the opening.
// G4: "%.4g"; Fixed: "%f", six decimals.
enum class Shown { Int, Unsigned, G, G4, G6, G8, G12, Fixed };

// Where an item stands. The dialog places items row by row from the top
// left; the spacing s is the dialog's item spacing.
constexpr int kBesideAll = -2;

struct Layout {
  bool sameRow = false;  // beside the item before
  int gapAbove = -1;     // above a new row, in pixels; -1: the spacing
  int width = 0;         // of the entry (field, list, box, button); 0: natural
  int totalWidth = 0;    // of label and field together (label at the left)
  // Text fields and choices with their label at the left: the labels of the
  // items that give the same number line up in one column at least that many
  // blanks wide, so that their entries start at one x.
  int labelColumn = 0;
  bool labelAbove = false;
  // Starts a new column at the top: at this x, or (kBesideAll) one spacing
  // right of everything placed so far.
  int columnX = -1;
  // After the dialog has been fitted: 1 takes the place and width of the OK
  // button, 2 that of the Cancel button.
  int half = 0;
  // After the dialog has been fitted: moved right to end at the right edge
  // of the items.
  bool alignRight = false;
  // Groups: as wide as the widest full-width group (the dialog less the
  // spacing on both sides).
  bool fullWidth = false;
  // Buttons: the folder picture, sized from the text field before it (3
  // pixels narrower and 5 lower than the field is high).
  bool browse = false;
  int height = 0;  // of a button; 0: natural
  // Grids: the size of a cell and the distance between cells; the column
  // of the row labels, this many '0' digits wide (0: no row labels).
  int cellWidth = 0;
  int cellGap = 0;
  int rowLabelColumn = 0;
};

struct Item {
  int id = 0;
  ItemKind kind = ItemKind::Text;
  std::string label;
  std::vector<std::string> choices;
  Reading reading = Reading::Text;
  Shown shown = Shown::Int;
  // Where the item's remembered value is kept: the start value of the
  // opening, and where an accepted OK stores what was read. Texts keep a
  // number (intValue, realValue) or the text itself (textValue) or both;
  // check boxes keep 0 or 1 and radio boxes and choices their selection in
  // intValue.
  int* intValue = nullptr;
  double* realValue = nullptr;
  std::string* textValue = nullptr;
  // Radio boxes and choices: also scale * selection + offset.
  int* mappedValue = nullptr;
  int mapScale = 1;
  int mapOffset = 0;
  bool rememberOnClick = false;
  bool readWhenDisabled = false;
  bool storeAtOk = false;
  int code = 0;  // buttons: the DialogButtonCode
  int rows = 0;  // grids; radio boxes laid out in rows (RadioRows)
  int columns = 0;
  std::vector<std::string> headers;  // grids: one text over each column
  Layout layout;

  // --- Declaration, in the style of a table row ---------------------------------
  Item& Int(int* value, Shown how = Shown::Int);
  Item& Real(double* value, Shown how);
  Item& Words(std::string* text);
  Item& PathName(std::string* text);
  // Reads as an integer / a number without keeping it (the checks or
  // onAccept use it).
  Item& ReadsInt();
  Item& ReadsReal();
  Item& ReadsPath();
  // Check boxes (0/1), radio boxes and choices (the selection).
  Item& Keeps(int* value);
  Item& KeepsMapped(int* value, int scale, int offset);
  Item& RememberOnClick();
  Item& ReadWhenDisabled();
  Item& StoreAtOk();
  Item& SameRow();
  Item& Gap(int pixels);
  Item& Width(int pixels);
  Item& TotalWidth(int pixels);
  Item& LabelColumn(int blanks);
  Item& LabelAbove();
  Item& Column(int x = kBesideAll);
  Item& Half(int which);
  Item& AlignRight();
  Item& FullWidth();
  Item& Height(int pixels);
  // Grids: the texts over the columns; labels at the left of the rows (set
  // by the dialog in ItemState::rowLabels) in a column as wide as that many
  // '0' digits.
  Item& Headers(std::vector<std::string> texts);
  Item& RowLabels(int digits);
  // Radio boxes: the choices in that many rows, filled column by column
  // (without it, one column).
  Item& RadioRows(int count);
};

Item TextItem(int id, std::string label);
Item CheckItem(int id, std::string label);
Item RadioItem(int id, std::string label, std::vector<std::string> choices);
Item ChoiceItem(int id, std::string label, std::vector<std::string> choices);
Item ButtonItem(int code, std::string label);
// The Browse button with the folder picture beside the text field before it.
Item BrowseItem(int code);
Item GridItem(int id, int rows, int columns, int cellWidth, int cellGap);
// A line of text (the label).
Item StaticItem(std::string text);
Item GroupItem(std::string label);
Item GroupEndItem();
Item BlankItem();

// What one opening shows of an item.
struct ItemState {
  std::string text;
  int selection = 0;
  bool checked = false;
  bool enabled = true;
  // Text fields and grid cells: false shows them read-only.
  bool editable = true;
  bool shown = true;
  // Radio boxes: each choice on its own.
  std::vector<bool> choiceEnabled;
  // Grids: the cells row by row, each shown and enabled on its own; the
  // labels of the rows.
  std::vector<std::string> cells;
  std::vector<bool> cellShown;
  std::vector<bool> cellEnabled;
  std::vector<std::string> rowLabels;
};

// A check of OK: false when it refused (it has shown its message).
using Check = std::function<bool(Form& form, const Values& values)>;
// A message that may name values.
using MessageText = std::function<std::string(const Values& values)>;

// An enabling rule: the target item (or one choice of a radio box) is
// enabled exactly when the condition holds. Applied at the opening and after
// a click on any of the triggers (on any item when there are none).
struct Rule {
  int target = 0;
  int choice = -1;
  std::function<bool(const Form& form)> when;
  std::vector<int> triggers;
};

struct DialogTable {
  std::string title;
  // The caption of the checks that name none.
  std::string errorCaption;
  std::vector<Item> items;
  std::vector<Rule> rules;
  std::vector<Check> checks;
  // Runs first at the opening (it may adjust remembered values).
  std::function<void()> beforeOpen;
  // Runs after the items show their start values, before the rules.
  std::function<void(Form&)> onOpen;
  // By item id: after a click has been remembered, before the rules.
  std::map<int, std::function<void(Form&)>> onClick;
  // By button code (other than OK and Cancel).
  std::map<int, std::function<void(Form&)>> onButton;
  // The Cancel button, before the form ends (not the window's close button).
  std::function<void(Form&)> onCancel;
  // By item id: Enter in a text field.
  std::map<int, std::function<void(Form&)>> onEnter;
  // After an accepted OK has stored the values read.
  std::function<void(Form&, const Values&)> onAccept;
  // Enter in a text field without an action of its own presses OK, the
  // default button, as in the value dialogs (false: Enter does nothing).
  bool enterIsOk = true;
  // The closing row of OK and Cancel below the items.
  bool okCancelRow = true;
  // The narrowest client width of the dialog (0: the standard one).
  int minimumWidth = 0;
  std::string okLabel = "OK";
  int okRowGap = 0;  // pixels added to the spacing above the row
  // Written to the protocol when a button without an action is pressed.
  std::string strayButtonLine;
};

// What OK read.
class Values {
 public:
  bool WasRead(int id) const;
  // Integers, check boxes (0/1), selections; for an item that was not read,
  // its remembered value.
  int Int(int id) const;
  double Real(int id) const;
  std::string Text(int id) const;
  // scale * selection + offset of a radio box or choice.
  int Mapped(int id) const;

 private:
  friend class Form;
  struct Entry {
    bool read = false;
    int i = 0;
    double d = 0.0;
    std::string s;
  };
  const Entry* Find(int id) const;
  const Item* ItemOf(int id) const;
  std::map<int, Entry> entries_;
  const std::vector<Item>* items_ = nullptr;
};

class Form {
 public:
  Form(wxWindow* parent, DialogTable table);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Start values, the opening action, the rules.
  void Open();

  const DialogTable& Table() const { return table_; }
  const std::string& Title() const { return table_.title; }
  wxWindow* Parent() const { return parent_; }
  // The window that shows the form while it is shown (null headless): the
  // parent of the dialogs and file selectors that the form's actions open.
  wxWindow* Box() const { return box_; }
  void SetBox(wxWindow* box) { box_ = box; }
  // The box when there is one, else the parent.
  wxWindow* BoxOrParent() const { return box_ ? box_ : parent_; }
  bool Has(int id) const;
  const Item& ItemOf(int id) const;
  ItemState& State(int id);
  const ItemState& State(int id) const;
  // The item of a label (exact, blanks included); -1 when none has it.
  int IdOfLabel(const std::string& label) const;
  // The item at a position of the table.
  const Item& ItemAt(std::size_t index) const { return table_.items[index]; }
  ItemState& StateAt(std::size_t index) { return states_[index]; }
  std::size_t Count() const { return table_.items.size(); }

  // --- What the user does ----------------------------------------------------------
  // Types into a text field (no action runs).
  void Type(int id, std::string text);
  // Sets a check box or selects a choice, then clicks (as the user would).
  void SetCheck(int id, bool checked);
  void Select(int id, int selection);
  // The item's state has been changed by the user: remember it when the
  // item says so, run its click action, apply the rules.
  void Click(int id);
  // A button: DialogOk, DialogCancel or another code.
  void Press(int code);
  void Enter(int id);
  // The window's close button: Cancel.
  void Close();

  bool Ended() const { return ended_; }
  bool Accepted() const { return accepted_; }

  // --- For the dialogs' actions ---------------------------------------------------
  // Reads every entry as OK does.
  Values Read() const;
  // Shows the message in an error box over the parent (caption: the table's
  // when none is given); answers false, the result of a refusing check. The
  // item refused, when one is named, gets the keyboard back once the box
  // has closed (else the first entry does).
  bool Refuse(const std::string& text, const char* caption = nullptr, int item = 0) const;
  // The number of refusals shown so far, and the item that refusal k (from
  // 0) named (0 when it named none).
  int Refusals() const { return static_cast<int>(refusedItems_.size()); }
  int RefusedItem(int k) const { return refusedItems_[static_cast<std::size_t>(k)]; }
  // Shows a question (Yes/No) over the parent; its answer.
  int Ask(const std::string& text, const char* caption) const;
  // Applies every rule (as at the opening).
  void ApplyRules();
  // Writes the item's current state to where it keeps its value.
  void Remember(int id);
  // The start text of a text item from its remembered value.
  std::string StartText(const Item& item) const;

 private:
  std::size_t IndexOf(int id) const;
  // Reads the item whatever its state; false for items without an entry.
  bool ReadItem(std::size_t index, Values* values) const;
  void Ok();
  void ApplyRules(int trigger, bool all);
  void Store(const Item& item, const Values& values);

  wxWindow* parent_;
  wxWindow* box_ = nullptr;
  DialogTable table_;
  std::vector<ItemState> states_;
  std::map<int, std::size_t> index_;
  bool ended_ = false;
  bool accepted_ = false;
  mutable std::vector<int> refusedItems_;
};

// --- Reading and showing numbers ------------------------------------------------------

// The leading integer of a text as atoi reads it: blanks, a sign, digits;
// 0 when there are none; beyond the int range the nearest int.
int LeadingInt(const char* text);
// A number shown as the item says (locale-free).
std::string ShowNumber(double value, Shown how);
std::string ShowInt(long long value);
// "%g" of the value.
std::string ShowG(double value);
// Every '\' turned into '/'.
std::string SlashPath(std::string path);

// The message with its placeholders (%d, %u, %g, %s) replaced in order by
// the given texts and "%%" by "%". Only messages with arguments pass here:
// a message without placeholders is shown exactly as it stands.
std::string FillIn(const std::string& message, std::initializer_list<std::string> arguments);

// An accepted value to the caller: only to a pointer that was given.
template <class T, class V>
void Hand(T* out, const V& value) {
  if (out) *out = static_cast<T>(value);
}

// --- Checks as table rows ------------------------------------------------------------

// Refuses with the message when passes is false; skipped when the item was
// not read. caption null: the table's.
Check Require(int id, std::function<bool(const Values&)> passes, MessageText message,
              const char* caption = nullptr);
Check Require(int id, std::function<bool(const Values&)> passes, const char* message,
              const char* caption = nullptr);
// An integer item must be at least minimum.
Check IntAtLeast(int id, int minimum, const char* message, const char* caption = nullptr);
// A real item must lie in [low, high]; a value that is not a number fails.
Check RealWithin(int id, double low, double high, const char* message,
                 const char* caption = nullptr);
// Any test over the form (for checks that read files or ask questions).
Check Custom(std::function<bool(Form&, const Values&)> check);

// True when the text of a field that was read is a number term (not "abc",
// not empty) whose value is valid and neither the MIN nor the MAX marker.
bool IsUsableNumber(const Values& values, int id);

}  // namespace dialogkit
