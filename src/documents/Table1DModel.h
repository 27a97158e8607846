// The 1D table without a display: the texts of its cells, the clipboard text
// of a column, where pasted values land, the cell a "Goto ..." names, and
// the angle editor's checks and how its Ok stores the angles.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/TomoData.h"

// The text of a value cell: "%.8g", or "+Infinity", "-Infinity", "Invalid".
std::string CellText(double value);

// True when a text holds a number for Atod: a digit, or one of the words
// Atod reads (MAX, MIN, PI, INF, NAN, INVALID).
bool TextHoldsNumber(const char* text);
// The value of a cell's text by Atod; a text that holds no number is the
// invalid value, not 0, so that a typing error is never taken for an angle
// of 0 degrees.
double CellValue(const char* text);

// The clipboard text of a column: every cell followed by CR LF, as long as
// the cells need (a long cell is never cut).
std::string ColumnCopyText(const std::vector<std::string>& cells);

// Rows first..last that count pasted values fill from the current row down,
// as far as the rows reach; last < first when nothing fits.
struct RowRange {
  int first = 0;
  int last = -1;
  int Count() const { return last >= first ? last - first + 1 : 0; }
};
RowRange PasteRows(int rowCount, int currentRow, int count);

// The row a "Goto ..." entry names: a whole integer (blanks around it
// allowed) in 0..rowCount - 1; -1 for any other text.
int GotoRow(const char* text, int rowCount);
// The prompt of "Goto ...": "Please Enter a Cell Number (0-%d)".
std::string GotoPrompt(int rowCount);

// Up to count values of an angle file: tokens between blanks, tabs, line
// ends, form feeds, vertical tabs, ':' and ';' converted by Atod, one per
// row; rows the file does not reach (also after a token longer than 499
// characters) get the invalid value.
std::vector<double> ReadAngleValues(FILE* file, int count);

// --- The projection angles -------------------------------------------------------------------

// The projections whose angles an angle editor edits: the tomographic input
// supplies them. Each has an angle in degrees and a name; sorting moves a
// projection's name and data with its angle.
class ProjectionAngleList {
 public:
  virtual ~ProjectionAngleList() = default;
  virtual int Count() const = 0;
  virtual double Angle(int i) const = 0;
  virtual void SetAngle(int i, double degrees) = 0;
  virtual std::string Name(int i) const = 0;
  // Sorts the projections by angle, equal angles by name.
  virtual void SortByAngle() = 0;
};

// The first count projections of a tomographic input's list; sorting
// sorts the list's used projections (at least two) with the list's own
// sort.
class TomoProjectionAngles : public ProjectionAngleList {
 public:
  TomoProjectionAngles(tEntry<tomoProjection>& list, int count);
  int Count() const override { return count_; }
  double Angle(int i) const override { return list_[i].angle; }
  void SetAngle(int i, double degrees) override { list_.At(i).angle = degrees; }
  std::string Name(int i) const override { return list_[i].name.CStr(); }
  void SortByAngle() override;

 private:
  tEntry<tomoProjection>& list_;
  int count_;
};

// An angle is usable from 0 to 180 degrees; a text that is no number (NaN)
// is out of range too.
bool IsAngleInRange(double degrees);

// The two forms of the angle editor: the table window of the tomographic
// input sorts the projections and wants strictly ascending angles; the
// dialog "Projection Angles" keeps their order and refuses equal angles.
enum class AngleEditorForm { TableWindow, Dialog };

struct AngleCheck {
  enum Status { Accepted, OutOfRange, NotAscending, Duplicate } status = Accepted;
  int row = -1;    // the offending row
  int other = -1;  // Duplicate: the earlier row with the same angle
};

// Ok of an angle editor with the cells' values: the angles are stored row by
// row until one is out of range (those before it stay stored). The table
// window then sorts the projections and checks that every angle is greater
// than the one before it; the dialog looks for the first pair i < j of equal
// values instead. The caller shows the message of the result and stays open
// unless it is Accepted.
AngleCheck ApplyAngles(ProjectionAngleList& list, const std::vector<double>& values,
                       AngleEditorForm form);

// The message of a refusal (title kInvalidAngleTitle), "" for Accepted.
std::string AngleCheckMessage(const AngleCheck& check);
constexpr const char* kInvalidAngleTitle = "Invalid Angle";
