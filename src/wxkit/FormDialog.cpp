/*
 * Builds a dialog box from a Form's items by placing every window by hand: a cursor moves across
 * rows and columns, and open group frames are stacked and closed. Each item's windows are kept by
 * the item's index, in the same order as the form's items. Pull copies the user's entries into the
 * form's states, and Push copies the states back onto the windows. Every user event goes through
 * Act, which pulls, runs the form's action with the dialog disabled, pushes, and ends the dialog
 * once the form has ended. RunForm wires this together around a modal box; small helpers give
 * window titles, document names and a text prompt.
 */
#include "wxkit/FormDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "wxkit/DialogBox.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/ValueDialogs.h"
#include "wxkit/WxText.h"
#include "forms/FormKit.h"
#include "forms/FormSeam.h"
#include "documents/ChildWindow.h"
#include "documents/DocumentFrame.h"

namespace dialogkit {

// An unlabelled item is named by its id, so id 7 gives "#7"; a labelled item is named by its
// label, so two items with the same label share a name.
std::string ItemWindowName(const Item& item) {
  return item.label.empty() ? "#" + std::to_string(item.id) : item.label;
}

namespace {

// Narrowest entry fields, whatever the labels leave them.
constexpr int kMinimumFieldWidth = 40;
// A text field starts at this width unless its start value needs more; a choice list uses its own
// best width instead.
constexpr int kDefaultFieldWidth = 120;

// Skips a null window, a null font or a font that is not ok, so callers may pass a shared font
// that was never set.
void UseFont(wxWindow* window, const wxFont* font) {
  if (window && font && font->IsOk()) window->SetFont(*font);
}

// The width of a text field that shows the text whole, with the theme's
// padding and borders and room for the caret.
int FieldWidthFor(wxTextCtrl* field, const std::string& text) {
  // Two pixels after the last character for the caret; GetSizeFromTextSize then adds the control's
  // padding and borders.
  constexpr int kCaret = 2;
  const int textWidth = field->GetTextExtent(ToWx(text)).GetWidth() + kCaret;
  return field->GetSizeFromTextSize(textWidth).GetWidth();
}

// Doubles any mnemonic marker, so an ampersand in a label is shown as itself instead of
// underlining the next letter.
wxString Plain(const std::string& text) { return wxControl::EscapeMnemonics(ToWx(text)); }

// The windows of one item.
struct ItemWindows {
  // The item's principal window (entry, button, check, box, static text or frame); it stays null
  // for a blank, a group end and a grid, whose windows are its cells.
  wxWindow* main = nullptr;
  // The narrowest the entry may become when the layout widens or narrows it.
  int minimumWidth = kMinimumFieldWidth;
  // Set only for a labelled text or choice entry; Push shows and enables it with the entry, and
  // FinishLayout moves it with the entry.
  wxStaticText* label = nullptr;
  // Created row by row with the columns inside each row, which is the order Pull and Push match
  // against the state's cells.
  std::vector<wxTextCtrl*> cells;
  // One per row, and only when the grid has a row label column; their texts come later from Push.
  std::vector<wxStaticText*> rowLabels;
};

// A group frame while its items are placed.
struct OpenGroup {
  // The frame, created when the group opens; GroupEnd gives it its size.
  wxStaticBox* box = nullptr;
  // Top left of the frame, taken from the cursor when the group opened.
  int x = 0;
  int y = 0;
  // Rightmost edge of anything placed inside the group so far, widened by Place and by closing
  // inner groups.
  int right = 0;
  // Stretched to the dialog's right edge by FinishLayout, after the dialog has its final width.
  bool fullWidth = false;
};

// Build must run once before Pull, Push, Act or EntryOf, since they index windows_ by item
// position and cast each main window to its kind's control.
class FormView {
 public:
  // One ItemWindows per item, so windows_[i] always belongs to form item i.
  FormView(ThisDialogBox& box, Form& form) : box_(box), form_(form), windows_(form.Count()) {}

  void Build();
  // The user's entries into the form, and the form's states onto the windows.
  void Pull();
  void Push();
  // Runs an action of the form as the user's: the dialog takes nothing else
  // while it runs, and ends when the form has ended.
  void Act(const std::function<void()>& action);
  // The window that takes the entry of the item; null for none.
  wxWindow* EntryOf(int id) const;

 private:
  int LabelWidth(const Item& item, std::size_t index) const;
  void NewRow(int gap);
  void Place(int width, int height);
  void PlaceText(std::size_t index);
  void PlaceChoice(std::size_t index);
  // An entry (text field or list) with its label at its left or above it.
  void PlaceEntry(std::size_t index, wxWindow* entry, int naturalWidth, int minimumWidth);
  void PlaceButton(std::size_t index);
  void PlaceGrid(std::size_t index);
  void PlaceStatic(std::size_t index);
  void FinishLayout();
  void Bind(std::size_t index);

  ThisDialogBox& box_;
  Form& form_;
  std::vector<ItemWindows> windows_;
  // The label column of each item (index of its column, its number of blanks).
  std::vector<std::pair<int, int>> labelKeys_;
  // Width of each shared label column, keyed as labelKeys_; Build fills it completely before any
  // item is placed.
  std::map<std::pair<int, int>, int> labelColumns_;

  // The cursor.
  int s_ = 8;
  // The 8s hold only until Build reads the box's horizontal (s_) and vertical (v_) spacing.
  int v_ = 8;
  // Left edge of the current column; items start at this plus indent_.
  int columnX_ = 8;
  // Where the next item in the row starts.
  int x_ = 8;
  // Top of the current row; rowBottom_ is the lowest bottom of any item placed in it.
  int rowTop_ = 8;
  int rowBottom_ = 8;
  // While the row is empty, NewRow keeps its top, so empty rows do not pile up gaps.
  bool rowEmpty_ = true;
  // One horizontal spacing for each open group.
  int indent_ = 0;
  // Rightmost edge placed so far, used by a column placed beside all.
  int right_ = 0;
  // Stack of open groups, innermost last.
  std::vector<OpenGroup> groups_;
  std::vector<OpenGroup> fullWidthGroups_;
  // The latest text field, which a browse button sizes and centres itself on.
  wxWindow* lastField_ = nullptr;
};

// With no label column the item's own label width is used; inside a column the shared width is
// used, so labels of 40 and 70 pixels both get 70 and their entries line up.
int FormView::LabelWidth(const Item& item, std::size_t index) const {
  const int own = box_.GetTextExtent(ToWx(item.label)).GetWidth();
  if (item.layout.labelColumn <= 0) return own;
  const auto it = labelColumns_.find(labelKeys_[index]);
  return it == labelColumns_.end() ? own : it->second;
}

// A negative gap means the default vertical spacing.
void FormView::NewRow(int gap) {
  if (!rowEmpty_) rowTop_ = rowBottom_ + (gap >= 0 ? gap : v_);
  rowBottom_ = rowTop_;
  x_ = columnX_ + indent_;
  rowEmpty_ = true;
}

// Records an item of this size at the cursor: widens right_ and every open group, moves x_ past it
// plus one spacing, and lowers the row's bottom to the tallest item.
void FormView::Place(int width, int height) {
  right_ = std::max(right_, x_ + width);
  for (OpenGroup& group : groups_) group.right = std::max(group.right, x_ + width);
  x_ += width + s_;
  rowBottom_ = std::max(rowBottom_, rowTop_ + height);
  rowEmpty_ = false;
}

void FormView::PlaceText(std::size_t index) {
  const Item& item = form_.ItemAt(index);
  // Enter reaches the form, which runs the field's own action or presses OK.
  auto* field = new wxTextCtrl(&box_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER);
  UseFont(field, TextFont);
  lastField_ = field;
  // Never narrower than the start value in the field's font (a path may
  // scroll: it keeps the width the form gives it).
  int minimum = kMinimumFieldWidth;
  // A short start value leaves the field at the 120 pixel default, and a long one widens it to fit
  // the text.
  if (item.reading != Reading::Path)
    minimum = std::max(minimum, FieldWidthFor(field, form_.StateAt(index).text));
  PlaceEntry(index, field, std::max(kDefaultFieldWidth, minimum), minimum);
}

void FormView::PlaceChoice(std::size_t index) {
  wxArrayString choices;
  for (const std::string& choice : form_.ItemAt(index).choices) choices.Add(ToWx(choice));
  auto* list = new wxChoice(&box_, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices);
  UseFont(list, TextFont);
  // The list's best width is also its minimum, so the half layout never narrows it below that.
  const int natural = list->GetBestSize().GetWidth();
  PlaceEntry(index, list, natural, natural);
}

void FormView::PlaceEntry(std::size_t index, wxWindow* entry, int naturalWidth, int minimumWidth) {
  const Item& item = form_.ItemAt(index);
  const Layout& layout = item.layout;
  ItemWindows& w = windows_[index];
  entry->SetName(ToWx(ItemWindowName(item)));
  w.main = entry;
  w.minimumWidth = minimumWidth;
  const int height = entry->GetBestSize().GetHeight();
  // An explicit width wins. Otherwise a total width is shared with the label: a total of 300 with
  // a 90 pixel label and a 4 pixel gap leaves 206. A label width of -1 means no label beside the
  // entry, so the natural width is used.
  auto widthBeside = [&](int labelWidth) {
    if (layout.width > 0) return std::max(minimumWidth, layout.width);
    if (layout.totalWidth > 0 && labelWidth >= 0)
      return std::max(minimumWidth, layout.totalWidth - labelWidth);
    return naturalWidth;
  };
  if (item.label.empty()) {
    const int width = widthBeside(-1);
    entry->SetSize(x_, rowTop_, width, height);
    Place(width, height);
    return;
  }
  auto* label = new wxStaticText(&box_, wxID_ANY, wxEmptyString);
  UseFont(label, LabelFont);
  label->SetLabelText(ToWx(item.label));
  label->SetName(ToWx("label:" + item.label));
  w.label = label;
  const wxSize labelSize = label->GetBestSize();
  // The label sits on top and the entry 2 pixels below it; the item is as wide as the wider of the
  // two.
  if (layout.labelAbove) {
    const int width = widthBeside(-1);
    label->SetSize(x_, rowTop_, labelSize.GetWidth(), labelSize.GetHeight());
    entry->SetSize(x_, rowTop_ + labelSize.GetHeight() + 2, width, height);
    Place(std::max(width, labelSize.GetWidth()), labelSize.GetHeight() + 2 + height);
    return;
  }
  // The label at the left, in its column; the entry after a half spacing.
  const int labelWidth = LabelWidth(item, index);
  // E.g. a spacing of 8 puts the entry 4 pixels after the label column.
  const int gap = s_ / 2;
  const int width = widthBeside(labelWidth + gap);
  // Label and entry are each centred vertically in the taller of the two heights.
  const int rowHeight = std::max(height, labelSize.GetHeight());
  label->SetSize(x_, rowTop_ + (rowHeight - labelSize.GetHeight()) / 2, labelWidth,
                 labelSize.GetHeight());
  entry->SetSize(x_ + labelWidth + gap, rowTop_ + (rowHeight - height) / 2, width, height);
  Place(labelWidth + gap + width, rowHeight);
}

void FormView::PlaceButton(std::size_t index) {
  const Item& item = form_.ItemAt(index);
  int width = item.layout.width;
  int height = item.layout.height;
  int top = rowTop_;
  // With no text field placed before it, a browse button keeps the layout's size and the row's
  // top.
  if (item.layout.browse && lastField_) {
    // Sized from the field it belongs to, and centred on it.
    const wxRect field = lastField_->GetRect();
    // A field 26 pixels high gives a 23 by 21 button, placed (26 - 21) / 2 = 2 pixels below the
    // field's top.
    width = field.GetHeight() - 3;
    height = field.GetHeight() - 5;
    top = field.GetTop() + (field.GetHeight() - height) / 2;
  }
  const bool picture = item.layout.browse && FolderBitmap && FolderBitmap->IsOk();
  // Created at a 10 by 10 placeholder size and resized once its best size is known.
  wxButton* button = picture ? box_.AddBitmapButton(*FolderBitmap, item.code, x_, top, 10, 10)
                             : box_.AddButton(item.label.c_str(), item.code, x_, top, 10, 10);
  button->SetName(ToWx(ItemWindowName(item)));
  if (!picture) button->SetLabel(Plain(item.label));
  const wxSize best = button->GetBestSize();
  if (width <= 0) width = best.GetWidth();
  if (height <= 0) height = best.GetHeight();
  button->SetSize(x_, top, width, height);
  windows_[index].main = button;
  // The height is counted from the row's top, so a button moved down to centre on its field still
  // pushes the row's bottom down to its own bottom.
  Place(width, top - rowTop_ + height);
}

void FormView::PlaceGrid(std::size_t index) {
  const Item& item = form_.ItemAt(index);
  const Layout& layout = item.layout;
  ItemWindows& w = windows_[index];
  // E.g. cells 40 wide with a gap of 4 repeat every 44 pixels.
  const int pitchX = layout.cellWidth + layout.cellGap;
  // The row labels take a column of their own at the left.
  const int labelWidth =
      layout.rowLabelColumn > 0
          ? box_.GetTextExtent(wxString('0', layout.rowLabelColumn)).GetWidth() + s_ / 2
          : 0;
  const int left = x_ + labelWidth;
  int top = rowTop_;
  if (!item.headers.empty()) {
    int headerHeight = 0;
    for (std::size_t column = 0; column < item.headers.size(); ++column) {
      auto* header = new wxStaticText(&box_, wxID_ANY, wxEmptyString);
      UseFont(header, LabelFont);
      header->SetLabelText(ToWx(item.headers[column]));
      header->SetName(ToWx("header:#" + std::to_string(item.id) + ":" + std::to_string(column)));
      const wxSize size = header->GetBestSize();
      // Centred over its column.
      header->SetSize(
          left + static_cast<int>(column) * pitchX + (layout.cellWidth - size.GetWidth()) / 2, top,
          size.GetWidth(), size.GetHeight());
      headerHeight = std::max(headerHeight, size.GetHeight());
    }
    top += headerHeight + v_;
  }
  int cellHeight = 0;
  for (int row = 0; row < item.rows; ++row)
    for (int column = 0; column < item.columns; ++column) {
      auto* cell = new wxTextCtrl(&box_, wxID_ANY);
      UseFont(cell, TextFont);
      cell->SetName(ToWx("#" + std::to_string(item.id) + ":" + std::to_string(row) + ":" +
                         std::to_string(column)));
      // Every cell takes the first cell's best height.
      if (cellHeight == 0) cellHeight = cell->GetBestSize().GetHeight();
      const int pitchY = cellHeight + layout.cellGap;
      cell->SetSize(left + column * pitchX, top + row * pitchY, layout.cellWidth, cellHeight);
      w.cells.push_back(cell);
    }
  const int pitchY = cellHeight + layout.cellGap;
  if (labelWidth > 0)
    for (int row = 0; row < item.rows; ++row) {
      auto* label = new wxStaticText(&box_, wxID_ANY, wxEmptyString);
      UseFont(label, LabelFont);
      label->SetName(ToWx("label:#" + std::to_string(item.id) + ":" + std::to_string(row)));
      const int height = label->GetBestSize().GetHeight();
      // Each label is centred vertically on its row of cells, and half a spacing narrower than the
      // label column.
      label->SetSize(x_, top + row * pitchY + (cellHeight - height) / 2, labelWidth - s_ / 2,
                     height);
      w.rowLabels.push_back(label);
    }
  // The gap after the last column and row is dropped: 3 columns at a pitch of 44 with a gap of 4
  // give 128 pixels, plus the label column.
  const int width = labelWidth + item.columns * pitchX - layout.cellGap;
  const int height = top - rowTop_ + item.rows * pitchY - layout.cellGap;
  Place(width, height);
}

void FormView::PlaceStatic(std::size_t index) {
  const Item& item = form_.ItemAt(index);
  auto* text = new wxStaticText(&box_, wxID_ANY, wxEmptyString);
  UseFont(text, LabelFont);
  text->SetLabelText(ToWx(item.label));
  text->SetName(ToWx(ItemWindowName(item)));
  const wxSize size = text->GetBestSize();
  text->SetSize(x_, rowTop_, size.GetWidth(), size.GetHeight());
  windows_[index].main = text;
  Place(size.GetWidth(), size.GetHeight());
}

void FormView::Build() {
  // The cursor starts one spacing in from the dialog's top left.
  s_ = box_.HorizontalSpacing();
  v_ = box_.VerticalSpacing();
  columnX_ = x_ = s_;
  rowTop_ = rowBottom_ = v_;

  // The label columns: the widest label of the items that share one, but at
  // least as wide as its blanks.
  int column = 0;
  labelKeys_.resize(form_.Count());
  for (std::size_t i = 0; i < form_.Count(); ++i) {
    const Item& item = form_.ItemAt(i);
    // Each item that sets a column x starts a new column number, so labels line up only within one
    // column.
    if (item.layout.columnX != -1) ++column;
    labelKeys_[i] = {column, item.layout.labelColumn};
    // Labels above their entries and items without a label column do not widen any column.
    if (item.layout.labelColumn <= 0 || item.layout.labelAbove) continue;
    const int blanks = box_.GetTextExtent(wxString(' ', item.layout.labelColumn)).GetWidth();
    const int own = box_.GetTextExtent(ToWx(item.label)).GetWidth();
    int& width = labelColumns_[labelKeys_[i]];
    width = std::max({width, blanks, own});
  }

  for (std::size_t i = 0; i < form_.Count(); ++i) {
    const Item& item = form_.ItemAt(i);
    const Layout& layout = item.layout;
    if (layout.columnX != -1) {
      // Beside all places the column one spacing right of everything so far; otherwise columnX is
      // taken as an x position. The rows restart at the top either way.
      columnX_ = layout.columnX == kBesideAll ? right_ + s_ : layout.columnX;
      rowTop_ = rowBottom_ = v_;
      rowEmpty_ = true;
      x_ = columnX_ + indent_;
    } else if (!layout.sameRow) {
      NewRow(layout.gapAbove);
    }
    ItemWindows& w = windows_[i];
    switch (item.kind) {
      case ItemKind::Text:
        PlaceText(i);
        break;
      case ItemKind::Check: {
        auto* check = new wxCheckBox(&box_, wxID_ANY, Plain(item.label));
        UseFont(check, LabelFont);
        check->SetName(ToWx(ItemWindowName(item)));
        const wxSize size = check->GetBestSize();
        check->SetSize(x_, rowTop_, size.GetWidth(), size.GetHeight());
        w.main = check;
        Place(size.GetWidth(), size.GetHeight());
        break;
      }
      case ItemKind::Radio: {
        wxArrayString choices;
        for (const std::string& choice : item.choices) choices.Add(Plain(choice));
        // A positive row count lays the choices out in that many rows; otherwise they stand in a
        // single column.
        const bool inRows = item.rows > 0;
        auto* radio = new wxRadioBox(&box_, wxID_ANY, Plain(item.label), wxDefaultPosition,
                                     wxDefaultSize, choices, inRows ? item.rows : 1,
                                     inRows ? wxRA_SPECIFY_ROWS : wxRA_SPECIFY_COLS);
        UseFont(radio, LabelFont);
        radio->SetName(ToWx(ItemWindowName(item)));
        const wxSize size = radio->GetBestSize();
        // GTK's frame ends right at the longest choice; it keeps half a
        // spacing of room.
        const int width = std::max(size.GetWidth() + s_ / 2, layout.width);
        radio->SetSize(x_, rowTop_, width, size.GetHeight());
        w.main = radio;
        Place(width, size.GetHeight());
        break;
      }
      case ItemKind::Choice:
        PlaceChoice(i);
        break;
      case ItemKind::Button:
        PlaceButton(i);
        break;
      case ItemKind::Grid:
        PlaceGrid(i);
        break;
      case ItemKind::Static:
        PlaceStatic(i);
        break;
      // Opens a frame whose size is only known when its GroupEnd arrives.
      case ItemKind::Group: {
        auto* frame = new wxStaticBox(&box_, wxID_ANY, Plain(item.label));
        UseFont(frame, LabelFont);
        frame->SetName(ToWx(ItemWindowName(item)));
        w.main = frame;
        OpenGroup group;
        group.box = frame;
        group.x = x_;
        group.y = rowTop_;
        group.right = x_;
        group.fullWidth = layout.fullWidth;
        groups_.push_back(group);
        // The items start inside the frame, below its label.
        const int labelHeight =
            box_.GetTextExtent(ToWx(item.label.empty() ? " " : item.label)).GetHeight();
        rowTop_ = rowBottom_ = rowTop_ + labelHeight + v_;
        rowEmpty_ = true;
        indent_ += s_;
        x_ = columnX_ + indent_;
        break;
      }
      case ItemKind::GroupEnd: {
        // A GroupEnd with no open group is ignored.
        if (groups_.empty()) break;
        const OpenGroup group = groups_.back();
        groups_.pop_back();
        indent_ = std::max(0, indent_ - s_);
        // The frame ends one spacing below its last row and one spacing right of its rightmost
        // item.
        const int bottom = rowBottom_ + v_;
        const int width = group.right + s_ - group.x;
        group.box->SetSize(group.x, group.y, width, bottom - group.y);
        if (group.fullWidth) fullWidthGroups_.push_back(group);
        // The closed frame now counts as a finished item in the row where it started, so the next
        // new row begins below it.
        x_ = group.x;
        rowTop_ = group.y;
        rowEmpty_ = false;
        rowBottom_ = bottom;
        right_ = std::max(right_, group.x + width);
        // Enclosing groups grow to hold the closed frame.
        for (OpenGroup& outer : groups_) outer.right = std::max(outer.right, group.x + width);
        break;
      }
      case ItemKind::Blank: {
        // A blank reserves the height of one line of text and places no window.
        const int height = box_.GetTextExtent("X").GetHeight();
        rowBottom_ = rowTop_ + height;
        rowEmpty_ = false;
        break;
      }
    }
    // Events are bound as each item is created.
    Bind(i);
  }
  FinishLayout();
}

void FormView::FinishLayout() {
  // The box is fitted to its items first, so the client width is final before full width groups
  // and halves are sized within it.
  box_.FitToItems();
  const int clientWidth = box_.GetClientSize().GetWidth();
  for (const OpenGroup& group : fullWidthGroups_) {
    const wxRect rect = group.box->GetRect();
    // Stretched to end one spacing short of the client area's right edge.
    group.box->SetSize(rect.GetX(), rect.GetY(), clientWidth - s_ - rect.GetX(), rect.GetHeight());
  }
  // E.g. a client width of 400 and a spacing of 8 give halves of 188 pixels, starting at x 8 and x
  // 204.
  const int half = (clientWidth - 3 * s_) / 2;
  for (std::size_t i = 0; i < form_.Count(); ++i) {
    const Layout& layout = form_.ItemAt(i).layout;
    ItemWindows& w = windows_[i];
    if (!w.main) continue;
    const wxRect rect = w.main->GetRect();
    if (layout.half == 1 || layout.half == 2) {
      const int x = layout.half == 1 ? s_ : 2 * s_ + half;
      // The label moves to the half's left edge, the entry keeps its distance from the label, and
      // the entry fills to the end of the half.
      if (w.label && !layout.labelAbove) {
        // Label and entry together fill the half.
        const int entryX = x + (rect.GetX() - w.label->GetPosition().x);
        w.label->Move(x, w.label->GetPosition().y);
        w.main->SetSize(entryX, rect.GetY(), std::max(w.minimumWidth, x + half - entryX),
                        rect.GetHeight());
      } else {
        w.main->SetSize(x, rect.GetY(), std::max(w.minimumWidth, half), rect.GetHeight());
        if (w.label) w.label->Move(x, w.label->GetPosition().y);
      }
    } else if (layout.alignRight) {
      // GetRight is x plus width minus 1, so this shift leaves exactly one spacing to the client
      // area's right edge; the label moves by the same amount.
      const int dx = clientWidth - s_ - rect.GetRight() - 1;
      w.main->Move(rect.GetX() + dx, rect.GetY());
      if (w.label) w.label->Move(w.label->GetPosition().x + dx, w.label->GetPosition().y);
    }
  }
  // The OK and Cancel row is added only after every item has its final position.
  if (form_.Table().okCancelRow)
    box_.AddOkCancelRow(true, form_.Table().okRowGap, form_.Table().okLabel.c_str());
  // OK is the default button: Return in any entry presses it, and the
  // theme marks it.
  if (wxButton* ok = box_.ButtonWithCode(DialogOk)) ok->SetDefault();
}

// Checks, radio boxes and choice lists report a click to the form, and text fields report Enter;
// dialog buttons reach the form through the box's callback in RunForm.
void FormView::Bind(std::size_t index) {
  const Item& item = form_.ItemAt(index);
  const int id = item.id;
  wxWindow* main = windows_[index].main;
  if (!main) return;
  switch (item.kind) {
    case ItemKind::Check:
      main->Bind(wxEVT_CHECKBOX,
                 [this, id](wxCommandEvent&) { Act([this, id] { form_.Click(id); }); });
      break;
    case ItemKind::Radio:
      main->Bind(wxEVT_RADIOBOX,
                 [this, id](wxCommandEvent&) { Act([this, id] { form_.Click(id); }); });
      break;
    case ItemKind::Choice:
      main->Bind(wxEVT_CHOICE,
                 [this, id](wxCommandEvent&) { Act([this, id] { form_.Click(id); }); });
      break;
    case ItemKind::Text:
      main->Bind(wxEVT_TEXT_ENTER, [this, id](wxCommandEvent&) {
        Act([this, id] { form_.Enter(id); });
        // Return presses the default button in every field: a field with an
        // Enter action of its own (the numbered names of the frames) has run
        // it, and OK follows.
        const DialogTable& table = form_.Table();
        // OK is pressed only if the form is still open after the field's action, the table has
        // enterIsOk set, and the field has its own onEnter entry.
        if (!form_.Ended() && table.enterIsOk && table.onEnter.count(id) > 0)
          box_.PressDefaultButton();
      });
      break;
    default:
      break;
  }
}

// Reads each window into its item's state; a grid copies only as many cells as both the window
// list and the state hold.
void FormView::Pull() {
  for (std::size_t i = 0; i < form_.Count(); ++i) {
    const Item& item = form_.ItemAt(i);
    ItemState& state = form_.StateAt(i);
    ItemWindows& w = windows_[i];
    switch (item.kind) {
      case ItemKind::Text:
        state.text = FromWx(static_cast<wxTextCtrl*>(w.main)->GetValue());
        break;
      case ItemKind::Check:
        state.checked = static_cast<wxCheckBox*>(w.main)->GetValue();
        break;
      case ItemKind::Radio:
        state.selection = static_cast<wxRadioBox*>(w.main)->GetSelection();
        break;
      case ItemKind::Choice:
        state.selection = static_cast<wxChoice*>(w.main)->GetSelection();
        break;
      case ItemKind::Grid:
        for (std::size_t c = 0; c < w.cells.size() && c < state.cells.size(); ++c)
          state.cells[c] = FromWx(w.cells[c]->GetValue());
        break;
      default:
        break;
    }
  }
}

void FormView::Push() {
  // ChangeValue sends no text event, and unchanged text is left alone so the caret and selection
  // stay where they are.
  auto setText = [](wxTextCtrl* field, const std::string& text) {
    const wxString value = ToWx(text);
    if (field->GetValue() != value) field->ChangeValue(value);
  };
  for (std::size_t i = 0; i < form_.Count(); ++i) {
    const Item& item = form_.ItemAt(i);
    const ItemState& state = form_.StateAt(i);
    ItemWindows& w = windows_[i];
    // A group's frame is neither disabled nor hidden by its state.
    if (w.main && item.kind != ItemKind::Group) {
      w.main->Enable(state.enabled);
      w.main->Show(state.shown);
    }
    if (w.label) {
      w.label->Enable(state.enabled);
      w.label->Show(state.shown);
    }
    switch (item.kind) {
      case ItemKind::Text: {
        auto* field = static_cast<wxTextCtrl*>(w.main);
        setText(field, state.text);
        field->SetEditable(state.editable);
        break;
      }
      case ItemKind::Check:
        static_cast<wxCheckBox*>(w.main)->SetValue(state.checked);
        break;
      case ItemKind::Radio: {
        auto* radio = static_cast<wxRadioBox*>(w.main);
        // A negative or out of range selection leaves the current choice as it is.
        if (state.selection >= 0 && static_cast<unsigned>(state.selection) < radio->GetCount())
          radio->SetSelection(state.selection);
        // Enabling the box enables all its choices; a disabled box keeps
        // them all disabled.
        for (std::size_t c = 0;
             state.enabled && c < state.choiceEnabled.size() && c < radio->GetCount(); ++c)
          radio->Enable(static_cast<unsigned>(c), state.choiceEnabled[c]);
        break;
      }
      case ItemKind::Choice: {
        auto* list = static_cast<wxChoice*>(w.main);
        if (state.selection >= 0 && static_cast<unsigned>(state.selection) < list->GetCount())
          list->SetSelection(state.selection);
        break;
      }
      case ItemKind::Grid:
        for (std::size_t c = 0; c < w.cells.size() && c < state.cells.size(); ++c) {
          setText(w.cells[c], state.cells[c]);
          w.cells[c]->SetEditable(state.editable);
          w.cells[c]->Show(state.cellShown[c]);
          w.cells[c]->Enable(state.enabled && state.cellEnabled[c]);
        }
        for (std::size_t r = 0; r < w.rowLabels.size() && r < state.rowLabels.size(); ++r)
          w.rowLabels[r]->SetLabelText(ToWx(state.rowLabels[r]));
        break;
      default:
        break;
    }
  }
}

void FormView::Act(const std::function<void()>& action) {
  // Events that arrive after the form has ended are dropped.
  if (form_.Ended()) return;
  // The action sees what the user has typed so far.
  Pull();
  box_.RunDisabled([&] {
    // Refusals are counted before the action, so any refusal added by this action is found by
    // comparing the counts afterwards.
    const int refusals = form_.Refusals();
    action();
    Push();
    // After a refusal the user corrects the entry refused (the first entry
    // when the refusal named none), its text selected to be typed over.
    if (!form_.Ended() && form_.Refusals() > refusals)
      box_.ReturnKeyboardTo(EntryOf(form_.RefusedItem(refusals)), true);
  });
  // The dialog ends with OK when the form accepted, and with Cancel otherwise.
  if (form_.Ended()) box_.EndDialogWith(form_.Accepted() ? DialogOk : DialogCancel);
}

wxWindow* FormView::EntryOf(int id) const {
  // Id 0 or an id the form lacks gives no window. Otherwise the first item with the id is used,
  // and a grid gives its first cell.
  if (id == 0 || !form_.Has(id)) return nullptr;
  for (std::size_t i = 0; i < form_.Count(); ++i) {
    if (form_.ItemAt(i).id != id) continue;
    const ItemWindows& w = windows_[i];
    if (!w.cells.empty()) return w.cells.front();
    return w.main;
  }
  return nullptr;
}

}  // namespace

bool RunForm(Form& form) {
  // The box exists before the view, because the view creates every window inside it.
  ThisDialogBox box(form.Parent(), form.Title().c_str(), true);
  box.SetMinimumClientWidth(form.Table().minimumWidth);
  FormView view(box, form);
  // The form has the box during the whole dialog and loses it before it is closed below.
  form.SetBox(&box);
  view.Build();
  // The windows show the form's start states before the dialog appears.
  view.Push();
  // The dialog's buttons arrive here with the dialog already disabled.
  box.SetButtonCallback([&](int code) { view.Act([&form, code] { form.Press(code); }); });
  // Blocks until Act ends the dialog or its frame closes it.
  box.ShowModal();
  form.SetBox(nullptr);
  // Closed by the window's frame (or ended without an action of the form).
  if (!form.Ended()) form.Close();
  // Closing by the frame leaves Accepted as the form's Close sets it.
  return form.Accepted();
}

std::string WindowTitle(wxWindow* window) {
  // A null window gives an empty title; a top level window gives its title, any other window its
  // label.
  if (!window) return std::string();
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) return FromWx(top->GetTitle());
  return FromWx(window->GetLabel());
}

std::string DocumentNameOf(wxWindow* window) {
  // The title of a document frame carries its kind's prefix and a name
  // relative to the working folder; the document knows its file.
  if (auto* frame = dynamic_cast<DocumentFrame*>(window))
    if (const ChildWindow* document = frame->Owner(); document && *document->FileName())
      return document->FileName();
  return WindowTitle(window);
}

std::optional<std::string> AskTextFromUser(wxWindow* parent, const std::string& prompt,
                                           const std::string& title, const std::string& start,
                                           bool okOnly) {
  // Flag 1 is always passed, and the cancel flag is added unless okOnly is set.
  const NewString text = ThisGetTextFromUser(parent, prompt.c_str(), title.c_str(), start.c_str(),
                                             okOnly ? 1 : 1 | kValueDialogWithCancel);
  // A null result becomes nullopt, which callers can tell apart from an empty answer.
  if (text.IsNull()) return std::nullopt;
  return std::string(text.CStr());
}

}  // namespace dialogkit
