/*
 * Builds dialog descriptions and runs their logic apart from any window. Items are configured by
 * chained setters and collected in a DialogTable, which a Form copies and pairs with one ItemState
 * per item. Open fills the states from the values the items are bound to, and user actions go
 * through Click, Press and Enter. Ok reads the states into a Values snapshot, stores the storeAtOk
 * items, runs the checks, and only then writes every read value back through the bound pointers.
 * Values answers from what was read and falls back to the bound variable for items it skipped.
 * Helpers such as Require wrap a test and a message into a check that refuses through
 * Form::Refuse.
 */
#include "forms/FormKit.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

namespace dialogkit {

// --- Items ----------------------------------------------------------------------------

Item& Item::Int(int* value, Shown how) {
  // Each setter returns the item itself so that calls chain. Int and Real choose how the text is
  // parsed and bind the variable that fills the field at Open and receives the result at OK.
  reading = Reading::Int;
  intValue = value;
  shown = how;
  return *this;
}
Item& Item::Real(double* value, Shown how) {
  reading = Reading::Real;
  realValue = value;
  shown = how;
  return *this;
}
Item& Item::Words(std::string* text) {
  reading = Reading::Text;
  textValue = text;
  return *this;
}
Item& Item::PathName(std::string* text) {
  reading = Reading::Path;
  textValue = text;
  return *this;
}
// The Reads setters change only the parsing and bind nothing, so the value reaches the caller only
// through Values.
Item& Item::ReadsInt() {
  reading = Reading::Int;
  return *this;
}
Item& Item::ReadsReal() {
  reading = Reading::Real;
  return *this;
}
Item& Item::ReadsPath() {
  reading = Reading::Path;
  return *this;
}
Item& Item::Keeps(int* value) {
  // Binds the int without changing how text is parsed; check boxes, radio boxes and choices keep
  // their state in it.
  intValue = value;
  return *this;
}
Item& Item::KeepsMapped(int* value, int scale, int offset) {
  // At OK this stores scale * value + offset: scale 2, offset 1 and selection 3 give 7. Open does
  // not read this variable back.
  mappedValue = value;
  mapScale = scale;
  mapOffset = offset;
  return *this;
}
Item& Item::RememberOnClick() {
  // The item's value is written to its bound variables at every click, even if the dialog is
  // cancelled later.
  rememberOnClick = true;
  return *this;
}
Item& Item::ReadWhenDisabled() {
  readWhenDisabled = true;
  return *this;
}
Item& Item::StoreAtOk() {
  // Such items are stored before the checks run, so they keep their value even when OK is refused.
  storeAtOk = true;
  return *this;
}
Item& Item::SameRow() {
  layout.sameRow = true;
  return *this;
}
Item& Item::Gap(int pixels) {
  layout.gapAbove = pixels;
  return *this;
}
Item& Item::Width(int pixels) {
  layout.width = pixels;
  return *this;
}
Item& Item::TotalWidth(int pixels) {
  layout.totalWidth = pixels;
  return *this;
}
Item& Item::LabelColumn(int blanks) {
  layout.labelColumn = blanks;
  return *this;
}
Item& Item::LabelAbove() {
  layout.labelAbove = true;
  return *this;
}
Item& Item::Column(int x) {
  layout.columnX = x;
  return *this;
}
Item& Item::Half(int which) {
  layout.half = which;
  return *this;
}
Item& Item::AlignRight() {
  layout.alignRight = true;
  return *this;
}
Item& Item::FullWidth() {
  layout.fullWidth = true;
  return *this;
}
Item& Item::Height(int pixels) {
  layout.height = pixels;
  return *this;
}
Item& Item::Headers(std::vector<std::string> texts) {
  headers = std::move(texts);
  return *this;
}
Item& Item::RadioRows(int count) {
  rows = count;
  return *this;
}

Item& Item::RowLabels(int digits) {
  layout.rowLabelColumn = digits;
  return *this;
}

namespace {

Item MakeItem(int id, ItemKind kind, std::string label) {
  Item item;
  item.id = id;
  item.kind = kind;
  item.label = std::move(label);
  // A disabled check box, radio box or choice shows its remembered state,
  // so reading it is the same as not reading it; a disabled text field may
  // hold anything.
  item.readWhenDisabled =
      kind == ItemKind::Check || kind == ItemKind::Radio || kind == ItemKind::Choice;
  return item;
}

// Items without an id of their own (frames, blank rows) get ids that no
// dialog uses.
int AnonymousId() {
  // The counter runs downward, so the first call gives -1000001 and no two calls repeat, which the
  // duplicate test in the Form constructor needs.
  static int next = -1000000;
  return --next;
}

}  // namespace

Item TextItem(int id, std::string label) { return MakeItem(id, ItemKind::Text, std::move(label)); }
Item CheckItem(int id, std::string label) {
  return MakeItem(id, ItemKind::Check, std::move(label));
}
Item RadioItem(int id, std::string label, std::vector<std::string> choices) {
  Item item = MakeItem(id, ItemKind::Radio, std::move(label));
  item.choices = std::move(choices);
  return item;
}
Item ChoiceItem(int id, std::string label, std::vector<std::string> choices) {
  Item item = MakeItem(id, ItemKind::Choice, std::move(label));
  item.choices = std::move(choices);
  return item;
}
Item ButtonItem(int code, std::string label) {
  Item item = MakeItem(code, ItemKind::Button, std::move(label));
  // A button's code is also its id, so it must differ from every other item's id in the table.
  item.code = code;
  return item;
}
Item BrowseItem(int code) {
  Item item = ButtonItem(code, "");
  // A browse button sits on the same row as the item before it.
  item.layout.sameRow = true;
  item.layout.browse = true;
  return item;
}
Item GridItem(int id, int rows, int columns, int cellWidth, int cellGap) {
  Item item = MakeItem(id, ItemKind::Grid, "");
  // At Open the grid's state gets rows * columns text cells, stored row by row.
  item.rows = rows;
  item.columns = columns;
  item.layout.cellWidth = cellWidth;
  item.layout.cellGap = cellGap;
  return item;
}
Item StaticItem(std::string text) {
  return MakeItem(AnonymousId(), ItemKind::Static, std::move(text));
}
Item GroupItem(std::string label) {
  return MakeItem(AnonymousId(), ItemKind::Group, std::move(label));
}
Item GroupEndItem() { return MakeItem(AnonymousId(), ItemKind::GroupEnd, ""); }
Item BlankItem() { return MakeItem(AnonymousId(), ItemKind::Blank, ""); }

// --- Numbers and texts ----------------------------------------------------------------

int LeadingInt(const char* text) {
  // Parses like atoi but never overflows. It takes leading blanks (space, and tab through carriage
  // return), one sign, then digits; anything after them is ignored, and no digits give 0.
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  // The negative limit is -INT_MIN as a long long, one more than INT_MAX, so INT_MIN itself can be
  // reached.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  // Example: "-99999999999" clamps at the limit and returns INT_MIN, and "12ab" returns 12.
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min(limit, value * 10 + (*p - '0'));
  return static_cast<int>(negative ? -value : value);
}

std::string ShowNumber(double value, Shown how) {
  CNumericLocale locale;
  // "%f" of the largest double has 316 characters.
  char text[400];
  switch (how) {
    case Shown::Int:
      std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
      break;
    case Shown::Unsigned:
      // Going through int first means a negative value wraps as an int-to-unsigned conversion
      // does, so -1 shows as UINT_MAX.
      std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<int>(value)));
      break;
    case Shown::G:
      std::snprintf(text, sizeof text, "%g", value);
      break;
    case Shown::G4:
      std::snprintf(text, sizeof text, "%.4g", value);
      break;
    case Shown::G6:
      std::snprintf(text, sizeof text, "%.6g", value);
      break;
    case Shown::G8:
      std::snprintf(text, sizeof text, "%.8g", value);
      break;
    case Shown::G12:
      std::snprintf(text, sizeof text, "%.12g", value);
      break;
    case Shown::Fixed:
      std::snprintf(text, sizeof text, "%f", value);
      break;
  }
  return text;
}

std::string ShowInt(long long value) { return std::to_string(value); }

std::string ShowG(double value) { return ShowNumber(value, Shown::G); }

std::string SlashPath(std::string path) {
  // ReadItem applies this to every text item that is read as a path.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Replaces %d, %u, %g and %s, in order, with the already formatted arguments, and %% with %. A
// marker with no argument left, any other letter and a % at the end are copied unchanged.
std::string FillIn(const std::string& message, std::initializer_list<std::string> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c != '%' || i + 1 >= message.size()) {
      out += c;
      continue;
    }
    const char kind = message[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if ((kind == 'd' || kind == 'u' || kind == 'g' || kind == 's') &&
               next != arguments.end()) {
      // Example: FillIn("%d of %s", {"3"}) gives "3 of %s".
      out += *next++;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// --- Values ---------------------------------------------------------------------------

const Values::Entry* Values::Find(int id) const {
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

// This is a linear search of the table's items, and it gives null when the Values came with no
// table.
const Item* Values::ItemOf(int id) const {
  if (!items_) return nullptr;
  for (const Item& item : *items_)
    if (item.id == id) return &item;
  return nullptr;
}

bool Values::WasRead(int id) const {
  const Entry* entry = Find(id);
  return entry && entry->read;
}

int Values::Int(int id) const {
  // A read value wins; otherwise the result is the bound int, or the bound double truncated toward
  // zero, or 0. This is how a check sees a disabled, unread item.
  if (const Entry* entry = Find(id); entry && entry->read) return entry->i;
  const Item* item = ItemOf(id);
  if (item && item->intValue) return *item->intValue;
  if (item && item->realValue) return static_cast<int>(*item->realValue);
  return 0;
}

double Values::Real(int id) const {
  if (const Entry* entry = Find(id); entry && entry->read) return entry->d;
  const Item* item = ItemOf(id);
  if (item && item->realValue) return *item->realValue;
  if (item && item->intValue) return *item->intValue;
  return 0.0;
}

std::string Values::Text(int id) const {
  if (const Entry* entry = Find(id); entry && entry->read) return entry->s;
  const Item* item = ItemOf(id);
  return item && item->textValue ? *item->textValue : std::string();
}

// An unread item gives its mapped variable as stored, and a read one gives mapScale * Int +
// mapOffset, the value Store writes back.
int Values::Mapped(int id) const {
  const Item* item = ItemOf(id);
  if (!item) return 0;
  if (!WasRead(id) && item->mappedValue) return *item->mappedValue;
  return item->mapScale * Int(id) + item->mapOffset;
}

// --- Form -----------------------------------------------------------------------------

Form::Form(wxWindow* parent, DialogTable table) : parent_(parent), table_(std::move(table)) {
  // There is one state per item in the same order, so an item's index is also its state's index.
  states_.resize(table_.items.size());
  for (std::size_t i = 0; i < table_.items.size(); ++i) {
    const bool added = index_.emplace(table_.items[i].id, i).second;
    // Ids must be unique across the table, button codes included, and a clash throws at
    // construction.
    if (!added) throw std::logic_error("two items of a dialog share an id");
  }
}

std::size_t Form::IndexOf(int id) const {
  const auto it = index_.find(id);
  // An id that the table lacks throws here, so State and ItemOf never return a stray entry.
  if (it == index_.end()) throw std::logic_error("the dialog has no such item");
  return it->second;
}

bool Form::Has(int id) const { return index_.count(id) != 0; }
const Item& Form::ItemOf(int id) const { return table_.items[IndexOf(id)]; }
ItemState& Form::State(int id) { return states_[IndexOf(id)]; }
const ItemState& Form::State(int id) const { return states_[IndexOf(id)]; }

int Form::IdOfLabel(const std::string& label) const {
  // Groups are skipped because their label is a frame title; the first other match wins, and -1
  // means none.
  for (const Item& item : table_.items)
    if (item.label == label && item.kind != ItemKind::Group) return item.id;
  return -1;
}

std::string Form::StartText(const Item& item) const {
  // A bound string wins over a bound number, and an unbound field starts empty.
  if (item.textValue) return *item.textValue;
  if (item.intValue) return ShowNumber(*item.intValue, item.shown);
  if (item.realValue) return ShowNumber(*item.realValue, item.shown);
  return std::string();
}

void Form::Open() {
  // A form can be opened again, so it is made neither ended nor accepted.
  ended_ = accepted_ = false;
  // beforeOpen runs before the states are filled, so any bound variables it changes show in the
  // fields.
  if (table_.beforeOpen) table_.beforeOpen();
  for (std::size_t i = 0; i < table_.items.size(); ++i) {
    const Item& item = table_.items[i];
    // Each state restarts from its defaults, dropping anything left from an earlier opening.
    ItemState& state = states_[i] = ItemState();
    switch (item.kind) {
      case ItemKind::Text:
        state.text = StartText(item);
        break;
      case ItemKind::Check:
        state.checked = item.intValue && *item.intValue != 0;
        break;
      case ItemKind::Radio:
      case ItemKind::Choice: {
        const int n = static_cast<int>(item.choices.size());
        const int remembered = item.intValue ? *item.intValue : 0;
        // An out-of-range remembered selection falls back to the first entry, so 7 with 5 choices
        // selects 0.
        state.selection = remembered >= 0 && remembered < n ? remembered : 0;
        state.choiceEnabled.assign(item.choices.size(), true);
        break;
      }
      case ItemKind::Grid: {
        const std::size_t cells = static_cast<std::size_t>(item.rows) * item.columns;
        state.cells.assign(cells, std::string());
        state.cellShown.assign(cells, true);
        state.cellEnabled.assign(cells, true);
        state.rowLabels.assign(static_cast<std::size_t>(item.rows), std::string());
        break;
      }
      default:
        break;
    }
  }
  // onOpen runs after the defaults, so its changes override them. Every rule is then applied once,
  // whatever its triggers.
  if (table_.onOpen) table_.onOpen(*this);
  ApplyRules(0, true);
}

void Form::ApplyRules() { ApplyRules(0, true); }

void Form::ApplyRules(int trigger, bool all) {
  for (const Rule& rule : table_.rules) {
    // Outside the full pass, a rule runs only if its triggers name this item; a rule with no
    // triggers runs on every click.
    if (!all && !rule.triggers.empty() &&
        std::find(rule.triggers.begin(), rule.triggers.end(), trigger) == rule.triggers.end())
      continue;
    // Rules may name items that the table lacks, and those rules are skipped instead of throwing.
    if (!Has(rule.target)) continue;
    // A rule with no condition always turns its target on.
    const bool on = !rule.when || rule.when(*this);
    ItemState& state = State(rule.target);
    // A negative choice targets the whole item; otherwise it targets one entry of a radio box or
    // choice, and an entry beyond the list is ignored.
    if (rule.choice < 0)
      state.enabled = on;
    else if (static_cast<std::size_t>(rule.choice) < state.choiceEnabled.size())
      state.choiceEnabled[static_cast<std::size_t>(rule.choice)] = on;
  }
}

// This only sets the text, so no click handler or rule runs.
void Form::Type(int id, std::string text) { State(id).text = std::move(text); }

void Form::SetCheck(int id, bool checked) {
  State(id).checked = checked;
  // Going through Click makes handlers and rules react as they would to the user.
  Click(id);
}

void Form::Select(int id, int selection) {
  State(id).selection = selection;
  Click(id);
}

void Form::Click(int id) {
  // After OK or Cancel the form ignores every further action.
  if (ended_) return;
  const Item& item = ItemOf(id);
  // The value is stored before the handler runs, so the handler sees the bound variable already
  // updated.
  if (item.rememberOnClick) Remember(id);
  if (const auto it = table_.onClick.find(id); it != table_.onClick.end()) it->second(*this);
  // Rules triggered by this item run after its handler.
  ApplyRules(id, false);
}

void Form::Remember(int id) {
  Values values;
  values.items_ = &table_.items;
  const std::size_t index = IndexOf(id);
  // Only this item is read and stored, whether or not it is enabled; buttons and grids are not
  // read, so they store nothing.
  if (ReadItem(index, &values)) Store(table_.items[index], values);
}

void Form::Press(int code) {
  if (ended_) return;
  // The form handles OK and Cancel itself, before any onButton handler registered for those codes.
  if (code == DialogOk) {
    Ok();
    return;
  }
  if (code == DialogCancel) {
    if (table_.onCancel) table_.onCancel(*this);
    Close();
    return;
  }
  if (const auto it = table_.onButton.find(code); it != table_.onButton.end()) {
    it->second(*this);
    return;
  }
  // A code with no handler only writes the table's line to the protocol, if the table has one.
  if (!table_.strayButtonLine.empty()) ProtocolPrintf("%s", table_.strayButtonLine.c_str());
}

void Form::Enter(int id) {
  if (ended_) return;
  // An item's own Enter handler takes precedence over Enter as OK.
  if (const auto it = table_.onEnter.find(id); it != table_.onEnter.end()) {
    it->second(*this);
    return;
  }
  if (!table_.enterIsOk) return;
  // Only a form that offers OK takes Enter for it.
  const bool offersOk =
      table_.okCancelRow ||
      std::any_of(table_.items.begin(), table_.items.end(), [](const Item& item) {
        return item.kind == ItemKind::Button && item.code == DialogOk;
      });
  if (offersOk) Ok();
}

void Form::Close() {
  // Closing twice, or closing after OK, keeps the first outcome.
  if (ended_) return;
  ended_ = true;
  accepted_ = false;
}

bool Form::ReadItem(std::size_t index, Values* values) const {
  const Item& item = table_.items[index];
  const ItemState& state = states_[index];
  Values::Entry entry;
  entry.read = true;
  switch (item.kind) {
    case ItemKind::Text:
      // Each text is held three ways: as text (with slashes for a path), as LeadingInt, and as a
      // double. The double comes from Atod only for Real and is otherwise the int, so "3.7" read
      // as Int gives 3 and 3.0.
      entry.s = item.reading == Reading::Path ? SlashPath(state.text) : state.text;
      entry.i = LeadingInt(state.text.c_str());
      entry.d = item.reading == Reading::Real ? Atod(state.text.c_str()) : entry.i;
      break;
    case ItemKind::Check:
      entry.d = entry.i = state.checked ? 1 : 0;
      break;
    case ItemKind::Radio:
    case ItemKind::Choice:
      entry.d = entry.i = state.selection;
      break;
    default:
      // Other kinds leave no entry, so Values falls back to their bound variables.
      return false;
  }
  values->entries_[item.id] = entry;
  return true;
}

Values Form::Read() const {
  Values values;
  values.items_ = &table_.items;
  for (std::size_t i = 0; i < table_.items.size(); ++i)
    if (states_[i].enabled || table_.items[i].readWhenDisabled) ReadItem(i, &values);
  return values;
}

void Form::Store(const Item& item, const Values& values) {
  // Unread items keep their bound variables unchanged.
  if (!values.WasRead(item.id)) return;
  if (item.intValue) *item.intValue = values.Int(item.id);
  if (item.realValue) *item.realValue = values.Real(item.id);
  if (item.textValue) *item.textValue = values.Text(item.id);
  // Every bound pointer is written, so an item bound in several ways receives each form of its
  // value.
  if (item.mappedValue) *item.mappedValue = values.Mapped(item.id);
}

void Form::Ok() {
  const Values values = Read();
  for (const Item& item : table_.items)
    if (item.storeAtOk) Store(item, values);
  for (const Check& check : table_.checks)
    if (!check(*this, values)) return;
  for (const Item& item : table_.items) Store(item, values);
  // onAccept runs after the store, so it sees the bound variables at their new values.
  if (table_.onAccept) table_.onAccept(*this, values);
  ended_ = accepted_ = true;
}

bool Form::Refuse(const std::string& text, const char* caption, int item) const {
  // The refused item's id is recorded before the message shows. Returning false lets a check end
  // with return form.Refuse(...).
  refusedItems_.push_back(item);
  ShowMessage(parent_, text.c_str(), caption ? caption : table_.errorCaption.c_str(), MessageError);
  return false;
}

int Form::Ask(const std::string& text, const char* caption) const {
  return ShowMessage(parent_, text.c_str(), caption, MessageQuestionYesNo);
}

bool ShowDialog(wxWindow* parent, DialogTable table) {
  // The form lives only for this call, and the function returns whatever RunForm reports for it.
  Form form(parent, std::move(table));
  form.Open();
  return RunForm(form);
}

// --- Checks ---------------------------------------------------------------------------

Check Require(int id, std::function<bool(const Values&)> passes, MessageText message,
              const char* caption) {
  return [id, passes = std::move(passes), message = std::move(message), caption](
             Form& form, const Values& values) {
    // An item that was not read, such as a disabled field, passes every Require.
    if (!values.WasRead(id) || passes(values)) return true;
    // The message is built only on failure, from the values that were read.
    return form.Refuse(message(values), caption, id);
  };
}

Check Require(int id, std::function<bool(const Values&)> passes, const char* message,
              const char* caption) {
  // The fixed text is wrapped in a MessageText, so both overloads share one check.
  return Require(id, std::move(passes),
                 MessageText([message](const Values&) { return std::string(message); }), caption);
}

Check IntAtLeast(int id, int minimum, const char* message, const char* caption) {
  return Require(
      id, [id, minimum](const Values& v) { return v.Int(id) >= minimum; }, message, caption);
}

Check RealWithin(int id, double low, double high, const char* message, const char* caption) {
  return Require(
      id,
      [id, low, high](const Values& v) {
        const double value = v.Real(id);
        // Both ends of the range are inclusive.
        return value >= low && value <= high;
      },
      message, caption);
}

// A custom check also gets the form, so it can refuse with its own text or test several items
// together.
Check Custom(std::function<bool(Form&, const Values&)> check) { return check; }

bool IsUsableNumber(const Values& values, int id) {
  const double value = values.Real(id);
  return IsNumberTerm(values.Text(id).c_str()) && IsValidValue(value) && !IsMinMaxMarker(value);
}

}  // namespace dialogkit
