/*
 * Builds the 1D table window, its frame, and the grid panel they share. Each DataWindow1D
 * constructor picks a mode and creates a DataFrame1D and a GridPanel of the matching form. Build
 * then sizes the frame to the panel and, for the two editors that have a parent frame, blocks the
 * parent until the destructor or ParentGone releases it. The panel turns data or angles into cell
 * texts at construction, so the cells hold the only edited state until Ok reads them back. Ok
 * writes the values back to the external array or the projection list, then closes through the
 * owner window or ends the modal dialog with dialogResult_.
 */
#include "windows/Table1DWindow.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "wxkit/Blocking.h"
#include "wxkit/DialogBox.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/WxText.h"
#include "rules/FileChecks.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/GraphWindow.h"
#include "windows/LineGraphWindow.h"
#include "documents/Data1DModel.h"
#include "documents/StatusTexts.h"

namespace {

// Load Angles and Save Angles both use this filter.
constexpr const char* kAngleFilter = "1D Raw Ascii Data (*.asc)|*.asc";
// The spacing between the buttons and around them.
constexpr int kSpacing = 8;
constexpr int kButtonHeight = 28;
// The panel's client height is fixed; its width follows from the buttons.
constexpr int kPanelHeight = 392;

// The number formats of saving a table and of saving angles, remembered for
// the run; the filter index of Load Angles.
NewString& TableFormat() {
  // The static is initialised on the first call only, so a format assigned in WriteFile stays for
  // the rest of the run.
  static NewString format = NewString::Copy("%.6g");
  return format;
}
NewString& AnglesFormat() {
  static NewString format = NewString::Copy("%.6g");
  return format;
}
// OpenFileCheck gets this by pointer, so the filter chosen last time is offered again.
int loadAnglesFilterIndex = 0;

// The cells of the grid: the texts of one or two columns, the rows
// labelled from 0.
class Table1DCells : public wxGridTableBase {
 public:
  // The cells are one row-major vector of rows times columns texts. With angles there are two
  // columns per row, so 10 rows give 20 strings.
  Table1DCells(int rows, bool angles)
      : rows_(rows), columns_(angles ? 2 : 1),
        cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_)),
        angles_(angles) {}
  int GetNumberRows() override { return rows_; }
  int GetNumberCols() override { return columns_; }
  wxString GetValue(int row, int col) override { return cells_[Index(row, col)]; }
  void SetValue(int row, int col, const wxString& value) override {
    cells_[Index(row, col)] = value;
  }
  bool IsEmptyCell(int row, int col) override { return cells_[Index(row, col)].empty(); }
  wxString GetRowLabelValue(int row) override { return wxString::Format("%d", row); }
  wxString GetColLabelValue(int col) override {
    if (!angles_) return "y";
    return col == 0 ? "Angle" : "Projection Name";
  }

 private:
  // Row-major index: in a two-column table, row 3, column 1 is element 3 * 2 + 1 = 7.
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(col);
  }
  int rows_;
  int columns_;
  std::vector<wxString> cells_;
  bool angles_;
};

// Null for a null window or for a frame that is not a ChildFrame.
ChildFrame* FrameOf(ChildWindow* window) {
  return window ? dynamic_cast<ChildFrame*>(window->Frame()) : nullptr;
}

}  // namespace

// --- The window --------------------------------------------------------------------------------

DataWindow1D::DataWindow1D(ChildWindow* parent, DoubleArray* data, const char* name)
    : ChildWindow(parent), mode_(DataEditor) {
  // The parent frame has to be known before Build, which decides from it whether to block.
  parentFrame_ = FrameOf(parent);
  frame_ = new DataFrame1D(this);
  panel_ = new GridPanel(frame_, this, GridPanel::DataEditorForm, data, nullptr, nullptr);
  Build(parentFrame_);
  SetFileName(name, false);
  // A null or empty array still gets a built window; it is only marked as not ok.
  if (!data || data->IsEmpty()) MarkNotOk();
}

DataWindow1D::DataWindow1D(ChildWindow* parent, ProjectionAngleList* projections)
    : ChildWindow(parent), mode_(AngleEditor) {
  BuildAngleEditor(projections);
}

DataWindow1D::DataWindow1D(ChildWindow* parent, tEntry<tomoProjection>* projections, int count)
    : ChildWindow(parent), mode_(AngleEditor) {
  // The window owns the adapter because the panel keeps a pointer to it for the window's lifetime.
  // Null projections leave it null, and the editor is marked not ok.
  if (projections) listAngles_ = std::make_unique<TomoProjectionAngles>(*projections, count);
  BuildAngleEditor(listAngles_.get());
}

void DataWindow1D::BuildAngleEditor(ProjectionAngleList* projections) {
  ChildWindow* parent = Parent();
  parentFrame_ = FrameOf(parent);
  SetTitlePrefix("Projections:  ");
  frame_ = new DataFrame1D(this);
  panel_ = new GridPanel(frame_, this, GridPanel::AngleWindowForm, nullptr, projections, nullptr);
  Build(parentFrame_);
  SetFileName(parent ? parent->FileName() : nullptr, false);
  if (!projections || projections->Count() < 1) MarkNotOk();
}

DataWindow1D::DataWindow1D(DoubleArray& data, const char* name) : mode_(DataTable) {
  // The caller's array is moved out here. The panel copies it into cells and then empties this
  // local.
  DoubleArray own = std::move(data);
  frame_ = new DataFrame1D(this);
  panel_ = new GridPanel(frame_, this, GridPanel::DataTableForm, nullptr, nullptr, &own);
  Build(nullptr);
  SetFileName(name, false);
  if (panel_->RowCount() < 1) MarkNotOk();
}

void DataWindow1D::Build(ChildFrame* parentFrame) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(panel_, 1, wxEXPAND);
  frame_->SetSizer(sizer);
  // The panel has already set its own size in its constructor; the frame's client area is made to
  // match it.
  frame_->SetClientSize(panel_->GetSize());
  frame_->Layout();
  // A newly built table counts as saved until something changes it.
  SetSaved(true);
  // A data table never blocks anything; an editor blocks only when it found a parent frame.
  if (parentFrame && mode_ != DataTable) BlockParent();
}

void DataWindow1D::BlockParent() {
  // The parent ignores commands and refuses to close while its data or
  // angles are being edited.
  blockedParent_ = Parent();
  // The parent is non-null here, because parentFrame_ could only come from it.
  blockedParent_->Enable(false);
  BlockWindow(parentFrame_);
}

void DataWindow1D::ParentGone() {
  // The parent's frame goes with it: it must not keep the blocking handler.
  if (blockedParent_) UnblockWindow(parentFrame_);
  blockedParent_ = nullptr;
}

DataWindow1D::~DataWindow1D() {
  // The close road has taken this window off its parent's dependants by
  // now; the parent is remembered for giving it back its commands.
  if (!blockedParent_) return;
  UnblockWindow(parentFrame_);
  // The data editor enables the parent again only when no other dependant
  // is left.
  if (mode_ == DataEditor) {
    // Any other dependant still in the list keeps the parent disabled. An angle editor skips this
    // test and always re-enables it.
    for (ChildWindow* other : blockedParent_->Dependants())
      if (other != this) return;
  }
  blockedParent_->Enable(true);
}

int DataWindow1D::WriteFile(FILE* file, const char*) {
  // The format is asked before each write, and the answer replaces the remembered one. The result
  // is 1 when every value was written, 0 otherwise.
  TableFormat() = AskNumberFormat(DialogParent(), "Saving File", TableFormat().CStr(), false);
  return panel_->GetValues().WriteAsciiValues(file, TableFormat().CStr(), '\n') ? 1 : 0;
}

// --- The frame ---------------------------------------------------------------------------------

DataFrame1D::DataFrame1D(DataWindow1D* window) : ChildFrame(window) {}

void DataFrame1D::OnActivate(bool active) {
  ChildFrame::OnActivate(active);
  MenuSwitch* bar = ShellMenuBar();
  if (!active || !Window() || !bar) return;
  for (int id : {kCmdFileSave, kCmdFileSaveAs}) EnableMenuGroup(*bar, id);
  // The whole Edit group is disabled first, so re-enabling Copy and Paste afterwards is what
  // leaves just those two on; the Info menu is handled the same way around Line Graph.
  DisableMenuGroup(*bar, kMenuEdit);
  for (int id : {kCmdEditCopy, kCmdEditPaste}) EnableMenuGroup(*bar, id);
  DisableMenuGroup(*bar, kMenuInfo);
  EnableMenuGroup(*bar, kCmdInfoLineGraph);
}

namespace {

void CopyCells(DataWindow1D& window, GridPanel& panel) {
  if (panel.RowCount() < 1) return;
  const std::string text = ColumnCopyText(panel.ColumnTexts());
  // The name is recorded only after the clipboard accepted the text, so a later paste into a data
  // table can take it over.
  if (CopyTextToClipboard(text.c_str())) SetCopied1DDataName(window.FileName());
}

void PasteCells(DataWindow1D& window, GridPanel& panel) {
  const DoubleArray values = PastedValues(ClipboardText().Get());
  // Nothing parsed from the clipboard means no cells change and no renaming.
  if (!panel.PasteValues(values)) return;
  // Only a data table takes the copied data's name; editors keep the name of what they edit.
  if (window.GetMode() == DataWindow1D::DataTable)
    window.SetFileName(GetCopied1DDataName(), false);
}

void LineGraphOfCells(DataWindow1D& window, GridPanel& panel) {
  DoubleArray values = panel.GetValues();
  if (values.IsEmpty()) return;
  ShowOrDelete(new LineInfoWindow(values, window.FileName()));
}

// A command on the cells of the frame's table.
template <void (*Command)(DataWindow1D&, GridPanel&)>
void OnCells(DataFrame1D& frame, int) {
  // OnMenuCommand has already checked that the window and its panel exist before any row runs.
  Command(*frame.Window(), *frame.Window()->Panel());
}

const CommandRow<DataFrame1D> kTableCommands[] = {
    {kCmdEditCopy, OnCells<CopyCells>},
    {kCmdEditPaste, OnCells<PasteCells>},
    {kCmdInfoLineGraph, OnCells<LineGraphOfCells>},
};

}  // namespace

void DataFrame1D::OnMenuCommand(int id) {
  DataWindow1D* window = Window();
  GridPanel* panel = window ? window->Panel() : nullptr;
  // Without a panel even ChildFrame's own commands are ignored.
  if (!panel) return;
  if (!RunCommandRow(kTableCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

bool DataFrame1D::HandlesCommand(int id) const {
  return FindRow(kTableCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}

// --- The panel -----------------------------------------------------------------------------------

GridPanel::GridPanel(wxWindow* parent, ChildWindow* owner, Form form, DoubleArray* external,
                     ProjectionAngleList* projections, DoubleArray* ownData)
    : wxPanel(parent, wxID_ANY), owner_(owner), form_(form), external_(external),
      projections_(projections) {
  // Angle forms count the projections, clamped at 0. The others count the external or own array,
  // and an array that is not ok gives 0 rows.
  const bool angles = form == AngleWindowForm || form == AngleDialogForm;
  if (angles)
    rows_ = projections ? std::max(projections->Count(), 0) : 0;
  else if (external)
    rows_ = external->IsOk() ? external->Length() : 0;
  else if (ownData)
    rows_ = ownData->IsOk() ? ownData->Length() : 0;
  if (LabelFont) SetFont(*LabelFont);

  grid_ = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "gridWindow");
  // The grid takes ownership of the table because of the true argument.
  grid_->SetTable(new Table1DCells(rows_, angles), true);
  grid_->SetDefaultColSize(80);
  grid_->SetDefaultRowSize(20);
  grid_->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  // The value column is 110 pixels wide and the name column 260.
  grid_->SetColSize(0, 80 + 30);
  if (angles) {
    grid_->SetColSize(1, 80 + 180);
    auto* names = new wxGridCellAttr;
    // Names are read-only, so only the angle column can be edited.
    names->SetReadOnly(true);
    names->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid_->SetColAttr(1, names);
    FillAngles();
  } else {
    const DoubleArray* values = external ? external : ownData;
    // When neither array was given, rows_ is 0 and the loop never reads through the null pointer.
    for (int row = 0; row < rows_; ++row) SetCellString(row, CellText((*values)[row]));
  }
  // The table keeps its own copy of the data.
  if (ownData) ownData->Reset();

  struct ButtonSpec {
    const char* label;
    int code;
    bool wanted;
  };
  // Ok and Cancel appear only where the values go somewhere; a data table shows just Goto.
  const bool checked = form != DataTableForm;
  const ButtonSpec specs[] = {{"Ok", kGridOk, checked},
                              {"Cancel", kGridCancel, checked},
                              {"Load Angles", kGridLoadAngles, angles},
                              {"Save Angles", kGridSaveAngles, angles},
                              {"Goto ...", kGridGoto, true}};
  std::vector<wxButton*> buttons;
  for (const ButtonSpec& spec : specs) {
    if (!spec.wanted) continue;
    auto* button = new wxButton(this, spec.code, spec.label);
    if (TextFont) button->SetFont(*TextFont);
    // All buttons share one handler, which dispatches on the button's id, set to its code.
    button->Bind(wxEVT_BUTTON, &GridPanel::OnButton, this);
    buttons.push_back(button);
  }
  // Every button as wide as the widest label ("Load Angles" or "Goto ...").
  int width = 0;
  for (wxButton* button : buttons) width = std::max(width, button->GetBestSize().GetWidth());
  width += 5;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  for (wxButton* button : buttons) {
    button->SetMinSize(wxSize(width, kButtonHeight));
    row->Add(button, 0, wxLEFT, kSpacing);
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid_, 1, wxEXPAND | wxBOTTOM, 2 * kSpacing);
  sizer->Add(row, 0, wxEXPAND | wxRIGHT | wxBOTTOM, kSpacing);
  SetSizer(sizer);
  const int count = angles ? 5 : 3;
  // Widest label 90 in an angle form: width 95, client width 6 * 8 + 5 * 97 = 533.
  SetClientSize((count + 1) * kSpacing + count * (width + 2), kPanelHeight);
  // An empty table leaves the cursor alone.
  GotoCell(0, 0);
}

std::string GridPanel::CellString(int row) const {
  return FromWx(grid_->GetCellValue(row, 0));
}

void GridPanel::SetCellString(int row, const std::string& text) {
  grid_->SetCellValue(row, 0, ToWx(text));
}

std::vector<std::string> GridPanel::ColumnTexts() const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(rows_));
  for (int row = 0; row < rows_; ++row) texts.push_back(CellString(row));
  return texts;
}

DoubleArray GridPanel::GetValues() const {
  DoubleArray values(rows_, false);
  if (values.IsEmpty()) return values;
  // Each cell's text is converted again on every call, so the values reflect the latest edits.
  for (int row = 0; row < rows_; ++row) values[row] = CellValue(CellString(row).c_str());
  return values;
}

void GridPanel::GotoCell(int row, int column) {
  if (rows_ < 1) return;
  // Only the row is checked; callers pass column 0 or 1.
  if (row < 0 || row >= rows_) row = 0;
  grid_->SetGridCursor(row, column);
  grid_->MakeCellVisible(row, column);
}

bool GridPanel::PasteValues(const DoubleArray& values) {
  if (values.IsEmpty()) return false;
  const RowRange range = PasteRows(rows_, grid_->GetGridCursorRow(), values.Length());
  // Value i goes to row range.first + i. True is returned even when no row was written.
  for (int i = 0; i < range.Count(); ++i) SetCellString(range.first + i, CellText(values[i]));
  if (range.Count() > 0) GotoCell(range.first, 0);
  return true;
}

void GridPanel::FillAngles() {
  if (!projections_) return;
  // The minimum guards against a list that became shorter than the rows counted at construction.
  const int rows = std::min(rows_, projections_->Count());
  for (int row = 0; row < rows; ++row) {
    // %g writes 90 as "90" and 45.5 as "45.5".
    SetCellString(row, FormatText("%g", projections_->Angle(row)));
    grid_->SetCellValue(row, 1, ToWx(projections_->Name(row)));
  }
}

std::string GridPanel::TableTitle() const {
  if (form_ == AngleDialogForm) return "Projection Angles";
  return owner_ ? owner_->FileName() : "";
}

wxWindow* GridPanel::MessageParent() const {
  // The dialog's messages belong to the window that asked for it.
  if (form_ == AngleDialogForm && TableFrame()->GetParent()) return TableFrame()->GetParent();
  return TableFrame();
}

void GridPanel::OnButton(wxCommandEvent& event) { Press(event.GetId()); }

void GridPanel::Press(int code) {
  // Without a grid or a parent window, a press is ignored.
  if (!grid_ || !TableFrame()) return;
  // Edits still open in a cell count.
  if (grid_->IsCellEditControlEnabled()) grid_->SaveEditControlValue();
  switch (code) {
    case kGridOk:
      // A data table has no Ok or Cancel button; this guards a direct Press call with those codes.
      if (form_ != DataTableForm) Ok();
      return;
    case kGridCancel:
      if (form_ != DataTableForm) Cancel();
      return;
    case kGridLoadAngles:
      LoadAngles();
      return;
    case kGridSaveAngles:
      SaveAngles();
      return;
    case kGridGoto:
      Goto();
      return;
    default:
      return;
  }
}

void GridPanel::Refuse(const AngleCheck& check) {
  // The cursor goes to the offending row before the message, so the user sees which angle was
  // refused.
  GotoCell(check.row, 0);
  ShowMessage(MessageParent(), AngleCheckMessage(check).c_str(), kInvalidAngleTitle, MessageError);
}

void GridPanel::Ok() {
  const DoubleArray values = GetValues();
  if (form_ == DataEditorForm) {
    // Only min(rows_, length) values are copied. An empty result copies nothing, yet still marks
    // the parent unsaved and closes.
    if (external_ && !values.IsEmpty()) {
      const int rows = std::min(rows_, external_->Length());
      for (int row = 0; row < rows; ++row) (*external_)[row] = values[row];
    }
  } else if (projections_) {
    const std::vector<double> angles(values.Data(), values.Data() + values.Length());
    const AngleEditorForm form =
        form_ == AngleDialogForm ? AngleEditorForm::Dialog : AngleEditorForm::TableWindow;
    const AngleCheck check = ApplyAngles(*projections_, angles, form);
    // Out-of-range or equal angles keep the table open for correction.
    if (check.status == AngleCheck::OutOfRange || check.status == AngleCheck::Duplicate) {
      Refuse(check);
      return;
    }
    // In the window form the cells are refilled before NotAscending is refused, so the user sees
    // the stored order. The dialog form does not refuse NotAscending.
    if (form_ == AngleWindowForm) {
      // The projections were sorted: the parent and the cells show the new
      // order before the order is checked.
      if (ChildFrame* parent = FrameOf(owner_ ? owner_->Parent() : nullptr))
        parent->OnMenuCommand(kCmdRedraw);
      FillAngles();
      if (check.status == AngleCheck::NotAscending) {
        Refuse(check);
        return;
      }
    }
  }
  // The dialog marks no window unsaved; its caller reads DialogResult.
  if (form_ == AngleDialogForm) {
    dialogResult_ = 1;
    CloseTable();
    return;
  }
  // The edited window's data changed: it counts as unsaved and redisplays.
  if (ChildWindow* parent = owner_ ? owner_->Parent() : nullptr) {
    parent->SetSaved(false);
    if (ChildFrame* frame = FrameOf(parent)) frame->OnMenuCommand(kCmdRedraw);
  }
  CloseTable();
}

void GridPanel::Cancel() {
  // Cancel writes nothing back and leaves the parent's saved state alone.
  dialogResult_ = 0;
  CloseTable();
}

void GridPanel::CloseTable() {
  if (form_ == AngleDialogForm) {
    // If the parent is not a ThisDialogBox, nothing closes.
    if (auto* dialog = dynamic_cast<ThisDialogBox*>(TableFrame()))
      dialog->EndDialogWith(dialogResult_ ? DialogOk : DialogCancel);
    return;
  }
  // Closing the owner runs its close road, where the destructor gives a blocked parent back its
  // commands.
  if (owner_) owner_->Close();
}

void GridPanel::LoadAngles() {
  const std::string hint = TableTitle();
  NewString name;
  FILE* file = nullptr;
  {
    // The table takes no input while the file dialog is open, and is enabled again before the
    // block ends.
    WindowBlock block(TableFrame());
    TableFrame()->Enable(false);
    file = OpenFileCheck(TableFrame(), &name, &loadAnglesFilterIndex, kAngleFilter, "rb",
                         hint.c_str());
    TableFrame()->Enable(true);
  }
  if (!file) return;
  const std::vector<double> values = ReadAngleValues(file, rows_);
  // The file is closed before the cells change. Loaded angles are stored only by a later Ok.
  std::fclose(file);
  for (int row = 0; row < rows_; ++row)
    SetCellString(row, CellText(values[static_cast<std::size_t>(row)]));
  GotoCell(0, 0);
}

void GridPanel::SaveAngles() {
  // The suggested file name is the table's title.
  NewString name = NewString::Copy(TableTitle().c_str());
  const SaveResult result =
      SaveFileCheck(TableFrame(), &name, kAngleFilter, [this](FILE* file, const char*) {
        // The format is asked inside the writer, so only once a file has been chosen and opened.
        AnglesFormat() = AskNumberFormat(TableFrame(), "Saving Angles", AnglesFormat().CStr(), false);
        return GetValues().WriteAsciiValues(file, AnglesFormat().CStr(), '\n');
      });
  // The old file under the name is kept when writing failed.
  if (result == SaveResult::WriteFailed)
    ShowMessage(TableFrame(), "An Error Occured while Saving Angles to File", name.CStr(),
                MessageError);
}

void GridPanel::Goto() {
  const std::string title = TableTitle();
  const NewString text =
      ThisGetTextFromUser(TableFrame(), GotoPrompt(rows_).c_str(), title.c_str(), "", 3);
  // A null text means the user cancelled.
  if (text.IsNull()) return;
  // A negative row means the text gave no usable row, and the cursor stays where it was.
  const int row = GotoRow(text.CStr(), rows_);
  if (row >= 0) GotoCell(row, 0);
}

// --- The dialog ----------------------------------------------------------------------------------

int EditProjectionAngles(wxWindow* parent, tEntry<tomoProjection>* projections, int count) {
  if (!projections) return 0;
  // The adapter needs to live only until ShowModal returns, since the dialog ends inside it.
  TomoProjectionAngles angles(*projections, count);
  return EditProjectionAngles(parent, &angles);
}

int EditProjectionAngles(wxWindow* parent, ProjectionAngleList* projections) {
  // An empty list opens no dialog and answers 0.
  if (!projections || projections->Count() < 1) return 0;
  ThisDialogBox dialog(parent, "Projection Angles", true);
  auto* panel =
      new GridPanel(&dialog, nullptr, GridPanel::AngleDialogForm, nullptr, projections, nullptr);
  // The panel with the dialog's spacings around it.
  const wxSize size = panel->GetSize();
  dialog.NewLine();
  dialog.Place(panel);
  // The panel is placed at the dialog's spacing offsets.
  panel->SetSize(dialog.HorizontalSpacing(), dialog.VerticalSpacing(), size.GetWidth(),
                 size.GetHeight());
  dialog.ShowModal();
  // 1 only after an accepted Ok; 0 after Cancel or any other close.
  return panel->DialogResult();
}
