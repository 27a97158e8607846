// The table of pixel points, each optionally with a value, shown in pages of
// ten rows: the user defines or edits points (coordinate mode, "Define
// Coordinates X,Y"), types a value at each of given points (value mode,
// "Define Values at Coordinates X,Y") or looks through points and their
// values (review mode, "Values at Coordinates X,Y"). The table is saved to
// and loaded from point-list files (PointListFiles.h); "Save Options" asks
// which columns to save.
//
// "Next >>" turns to the next page only from a complete page; in the
// coordinate mode leaving the last page adds an empty one, so the list grows
// page by page. "<< Previous" goes back; on a page that is not the last,
// what was typed there since it was shown is dropped. OK and Save take the
// page shown into the table and check the whole table: every point before
// the last page complete, no point after an empty row, every coordinate in
// the valid area and, for image values, every value a whole number from 0
// to 255. Messages go over the dialog's parent.
//
// Across calls the module keeps the point count of the last call, the list
// of the last OK, the values of the last OK with values, and the save
// options.
#pragma once

#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/IntField.h"
#include "forms/FormKit.h"
#include "forms/PointListFiles.h"

class wxWindow;

struct MultiplePointRecord {
  // The point count at the end of the last call; -1 while no list has ever
  // been accepted and the last call was cancelled (or there was none).
  int pointCount = -1;
  bool listAccepted = false;
  std::vector<PointEntry> accepted;
  // The values of the last call accepted with values. They are kept apart
  // from the accepted list, whose coordinates the coordinate mode replaces:
  // editing the points between two value calls must not lose them.
  std::vector<double> rememberedValues;
  // "Save Options" (0/1).
  int saveCoordinates = 1;
  int saveValues = 0;
  // The file type chosen last in the file selector of Load.
  int loadFilterIndex = 0;
};
extern MultiplePointRecord MultiplePointEntries;

// The button codes, besides OK (1) and Cancel (4).
enum MultiplePointCode : int {
  MultiplePointLoad = 111,
  MultiplePointSave = 222,
  MultiplePointNext = 666,
  MultiplePointPrevious = 777,
  MultiplePointClear = 888,
};
enum MultiplePointItem : int { MultiplePointGrid = 10, SaveOptionsCoordinates, SaveOptionsValues };

// The rows of a page.
constexpr int kPointPageRows = 10;
// The most points a list can hold (one row of a point list each).
constexpr int kMaxPointCount = 30000;

// The state of one call: the table of T rows (a multiple of ten, at least
// ten), the point count n, the page shown, the mode and the valid area; the
// actions of the buttons on the form that shows it.
class MultiplePointSession {
 public:
  MultiplePointSession(MultiplePointRecord& record, const PointList& points,
                       const DoubleArray& values, bool imageValues, bool editable, int x0, int y0,
                       int x1, int y1);

  bool ValuesGiven() const { return valuesGiven_; }
  bool CoordinateMode() const { return !valuesGiven_; }
  bool ReviewMode() const { return valuesGiven_ && !editable_; }
  const char* Title() const;
  // The rows of the box: ten, or n below ten when the coordinates are fixed.
  int BoxRows() const { return boxRows_; }
  int PageStart() const { return pageStart_; }
  int PointCount() const { return record_.pointCount; }
  const std::vector<PointEntry>& Table() const { return table_; }

  // The items of the box, in the order of their creation.
  dialogkit::DialogTable MakeTable();

  // The page shown, from the table.
  void FillPage(dialogkit::Form& f) const;
  // The page read into the table for OK, Save and "<< Previous"; the empty
  // rows at the end of the last page are counted into *emptyRows.
  bool ReadPage(dialogkit::Form& f, int* emptyRows);
  // The range checks of count rows of the table from first, numbered from
  // first + 1.
  bool CheckPoints(const dialogkit::Form& f, const PointEntry* rows, int count, int first) const;
  // The check of the whole table; it sets the point count.
  bool CheckList(dialogkit::Form& f);
  // The complete check of OK and Save.
  bool OkCheck(dialogkit::Form& f);

  void Next(dialogkit::Form& f);
  void Previous(dialogkit::Form& f);
  void Clear(dialogkit::Form& f);
  void Save(dialogkit::Form& f);
  void Load(dialogkit::Form& f);
  void Cancel();
  // OK has passed: rows 0 .. n-1 become the accepted list.
  void Accept();

 private:
  int Columns() const { return valuesGiven_ ? 3 : 2; }
  // Row i of the page as typed: complete (then converted into *row), or
  // missing a coordinate, or (image values only) missing its value.
  enum class RowText { Complete, NoCoordinates, NoValue };
  RowText ReadRow(dialogkit::Form& f, int i, PointEntry* row) const;
  bool LastPage() const { return pageStart_ + kPointPageRows == static_cast<int>(table_.size()); }
  bool IsEmptyRow(const PointEntry& row) const;
  // The table holds rows 0 .. count-1 of the rows, then empty rows up to a
  // multiple of ten (at least ten).
  void ResetTable(int count);
  std::string& Cell(dialogkit::Form& f, int row, int column) const;

  MultiplePointRecord& record_;
  std::vector<PointEntry> table_;
  int pageStart_ = 0;
  bool valuesGiven_;
  bool imageValues_;
  bool editable_;
  int x0_, y0_, x1_, y1_;
  int boxRows_ = kPointPageRows;
};

// 1 for OK: points receives the n points (a PointList of n rows) and, when
// values were given, values their n values. 0 for Cancel or the close box,
// with both left as they were.
//   points: the points to show; empty asks for those of the last call.
//   values: empty for the coordinate mode; otherwise one value per point, a
//     first value of InvalidValue (the negative not-a-number) asking for the
//     values of the last call accepted with values.
//   imageValues: values must be whole numbers from 0 to 255.
//   editable: with values, whether the values can be changed.
//   x0, y0, x1, y1: the valid area, both ends included.
int MultiplePointSelectionDialog(wxWindow* parent, PointList& points, DoubleArray& values,
                                 bool imageValues, bool editable, int x0, int y0, int x1, int y1);

// "Save Options": whether the coordinates and whether the values are saved
// (both may be off). 1 for OK with both written, 0 otherwise.
dialogkit::DialogTable SaveOptionsTable(MultiplePointRecord& r);
int SaveOptionsDialog(wxWindow* parent, bool* saveCoordinates, bool* saveValues);
