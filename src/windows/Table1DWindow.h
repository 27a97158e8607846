// The 1D table: 1D values in a grid, one row per sample labelled with its
// index, editable. It works in three modes:
// - data table: a window of its own with a copy of 1D data, whose cells can
//   be copied, pasted, saved as raw ASCII values and turned into a graph;
// - data editor: a dependant of another window that edits that window's
//   data; Ok writes the values back and has the window redisplay, Cancel
//   or the close box discard them; the other window is blocked meanwhile;
// - angle editor: a dependant of the tomographic input that edits the
//   angles of its projections beside their names, loads and saves angle
//   files and checks range and order.
// The same panel serves the modal dialog "Projection Angles".
#pragma once

#include <wx/grid.h>
#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "windows/ChildFrame.h"
#include "documents/ChildWindow.h"
#include "documents/Table1DModel.h"

class DataFrame1D;
class GridPanel;
class wxButton;

class DataWindow1D : public ChildWindow {
 public:
  enum Mode { DataEditor = 0, AngleEditor = 1, DataTable = 2 };

  // The editor of data, a dependant of parent that blocks it.
  DataWindow1D(ChildWindow* parent, DoubleArray* data, const char* name);
  // The editor of the projections' angles, a dependant of parent (named by
  // the parent's file name) that blocks it.
  DataWindow1D(ChildWindow* parent, ProjectionAngleList* projections);
  // The same for the first count projections of a tomographic input.
  DataWindow1D(ChildWindow* parent, tEntry<tomoProjection>* projections, int count);
  // A table of its own: the data are taken over (the caller's array is left
  // empty).
  DataWindow1D(DoubleArray& data, const char* name);
  // Gives a blocked parent back its commands.
  ~DataWindow1D() override;

  // Asks the number format (remembered for the run, "%.6g" at first) and
  // writes the value of every row with it, one a line; 1, or 0 when writing
  // failed. The window takes the name once the save has succeeded.
  int WriteFile(FILE* file, const char* name) override;
  const char* GetFileWildcard() const override { return "1D Raw Ascii Data (*.asc)|*.asc"; }

  Mode GetMode() const { return mode_; }
  GridPanel* Panel() const { return panel_; }
  DataFrame1D* TableFrame() const { return frame_; }

 protected:
  void ParentGone() override;

 private:
  void Build(ChildFrame* parentFrame);
  void BuildAngleEditor(ProjectionAngleList* projections);
  void BlockParent();

  Mode mode_;
  // The angles of a tomographic input's list, when the window edits one.
  std::unique_ptr<TomoProjectionAngles> listAngles_;
  ChildFrame* parentFrame_ = nullptr;
  // The parent blocked while this window edits it; null once it is gone.
  ChildWindow* blockedParent_ = nullptr;
  DataFrame1D* frame_ = nullptr;
  GridPanel* panel_ = nullptr;
};

class DataFrame1D : public ChildFrame {
 public:
  explicit DataFrame1D(DataWindow1D* window);
  // Copy, Paste and Line Graph of the cells; other ids go to ChildFrame.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  DataWindow1D* Window() const { return static_cast<DataWindow1D*>(Owner()); }
};

// The grid and its buttons. Its form says what Ok and Cancel do.
class GridPanel : public wxPanel {
 public:
  enum Form { DataEditorForm, AngleWindowForm, DataTableForm, AngleDialogForm };
  GridPanel(wxWindow* parent, ChildWindow* owner, Form form, DoubleArray* external,
            ProjectionAngleList* projections, DoubleArray* ownData);

  int RowCount() const { return rows_; }
  wxGrid* Grid() const { return grid_; }
  // The value of every row (Atod of the cell's text).
  DoubleArray GetValues() const;
  std::vector<std::string> ColumnTexts() const;
  std::string CellString(int row) const;
  void SetCellString(int row, const std::string& text);
  // Moves the cursor to a cell (rows outside the table go to row 0) and
  // scrolls it into view.
  void GotoCell(int row, int column);
  // Writes the values from the current row downward as far as the rows
  // reach; the cursor goes to the first row written. False for no value.
  bool PasteValues(const DoubleArray& values);
  // The buttons: DialogOk 1, Cancel 4, Load Angles 111, Save Angles 222,
  // Goto 444.
  void Press(int code);
  // The dialog's answer: 1 after an accepted Ok.
  int DialogResult() const { return dialogResult_; }

 private:
  void OnButton(wxCommandEvent& event);
  void Ok();
  void Cancel();
  void LoadAngles();
  void SaveAngles();
  void Goto();
  void FillAngles();
  void CloseTable();
  void Refuse(const AngleCheck& check);
  wxWindow* TableFrame() const { return GetParent(); }
  std::string TableTitle() const;
  // The window the messages of the table belong to.
  wxWindow* MessageParent() const;

  ChildWindow* owner_;
  Form form_;
  int rows_ = 0;
  DoubleArray* external_ = nullptr;
  ProjectionAngleList* projections_ = nullptr;
  wxGrid* grid_ = nullptr;
  int dialogResult_ = 0;
};

enum GridButtonCode : int {
  kGridOk = 1,
  kGridCancel = 4,
  kGridLoadAngles = 111,
  kGridSaveAngles = 222,
  kGridGoto = 444,
};

// The modal dialog "Projection Angles" over parent: the angles of the
// projections in a grid beside their names. Ok stores them when each lies
// in 0..180 and no two are equal (their order stays); 1 then, 0 after
// Cancel. Angles stored by an Ok that was then refused for equal values
// stay stored.
int EditProjectionAngles(wxWindow* parent, ProjectionAngleList* projections);
int EditProjectionAngles(wxWindow* parent, tEntry<tomoProjection>* projections, int count);
