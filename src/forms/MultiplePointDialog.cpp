/*
 * A paged point table runs as a dialog. MultiplePointSelectionDialog builds a MultiplePointSession
 * from the module-wide record, and the session's MakeTable wires the grid and buttons to the
 * session's methods. The session holds every row in table_, while the grid shows boxRows_ rows
 * from pageStart_. FillPage writes rows to the grid, and ReadRow and ReadPage read them back.
 * OkCheck serves both OK and Save: it stores the shown page, then CheckList checks the whole table
 * and sets record_.pointCount. Accept copies that many rows into the record, and the dialog
 * function then copies them to the caller's arrays.
 */
#include "forms/MultiplePointDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/Numbers.h"
#include "data/OwnedTypes.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// The one record shared by every call; what it holds survives from one call to the next.
MultiplePointRecord MultiplePointEntries;

namespace {

constexpr const char* kInvalidPoint = "Invalid Point";
constexpr const char* kDialogCaption = "Multiple Point Selection";
constexpr const char* kLoadError = "Load Error";
constexpr const char* kWildcard = "2D Ascii Data (*.asc)|*.asc";
constexpr const char* kStandardFormat = "%.6g";

// Cell widths without and with values; the gap between cells.
constexpr int kWideCell = 180;
constexpr int kNarrowCell = 110;
constexpr int kCellGap = 3;

// The number of rows for n points: a multiple of ten, at least ten.
int RowsFor(int n) {
  // For example, n = 0 or 10 gives 10, n = 11 gives 20 and n = 25 gives 30; a count of -1 also
  // gives 10, because (-1 + 9) / 10 is 0.
  return std::max(kPointPageRows, (n + kPointPageRows - 1) / kPointPageRows * kPointPageRows);
}

std::string Numbered(const char* before, int number, const char* after = "") {
  return before + ShowInt(number) + after;
}

std::string RowLabel(int number) {
  char text[16];
  // Right-aligned to three places, so 7 becomes "  7"; numbers of four digits or more come out
  // wider.
  std::snprintf(text, sizeof text, "%3d", number);
  return text;
}

// "<c>-Value of Point <n> must be >= <low> and <= <high>".
std::string OutOfRange(char c, int number, int low, int high) {
  return std::string(1, c) + "-Value of Point " + ShowInt(number) + " must be >= " + ShowInt(low) +
         " and <= " + ShowInt(high);
}

// A first given value of this kind is read as a request for the remembered values, not as a value.
bool IsNegativeNaN(double value) { return std::isnan(value) && std::signbit(value); }

}  // namespace

MultiplePointSession::MultiplePointSession(MultiplePointRecord& record, const PointList& points,
                                           const DoubleArray& values, bool imageValues,
                                           bool editable, int x0, int y0, int x1, int y1)
    : record_(record),
      valuesGiven_(!values.IsEmpty()),
      imageValues_(imageValues && !values.IsEmpty()),
      editable_(editable),
      x0_(x0),
      y0_(y0),
      x1_(x1),
      y1_(y1) {
  // n refers to the record's count, so every assignment below also updates the record.
  int& n = record_.pointCount;
  // A point list counts as given only with at least two columns: column 0 holds x and column 1
  // holds y, one point per row.
  const bool pointsGiven = points.IsOk() && points.Width() >= 2;
  if (pointsGiven) {
    n = points.Height();
    table_.assign(static_cast<std::size_t>(RowsFor(n)), PointEntry());
    for (int i = 0; i < n; ++i) {
      table_[static_cast<std::size_t>(i)].x = points[i][0];
      table_[static_cast<std::size_t>(i)].y = points[i][1];
    }
  } else if (!record_.listAccepted) {
    n = 0;
    table_.assign(kPointPageRows, PointEntry());
  } else {
    // The count is -1 after a cancelled call that had no accepted list, so it is clamped to 0
    // here.
    n = std::max(0, n);
    table_.assign(static_cast<std::size_t>(RowsFor(n)), PointEntry());
    // The count may exceed the accepted list when the last call changed it
    // and ended without OK.
    const int taken = std::min(n, static_cast<int>(record_.accepted.size()));
    for (int i = 0; i < taken; ++i) {
      table_[static_cast<std::size_t>(i)].x = record_.accepted[static_cast<std::size_t>(i)].x;
      table_[static_cast<std::size_t>(i)].y = record_.accepted[static_cast<std::size_t>(i)].y;
    }
  }

  // The values of the points; the rows after them stay invalid.
  const bool askRemembered = valuesGiven_ && IsNegativeNaN(values[0]);
  for (int i = 0; i < n; ++i) {
    double& z = table_[static_cast<std::size_t>(i)].z;
    const std::vector<double>& remembered = record_.rememberedValues;
    // Remembered values fill z when no values are given or when they are asked for; missing
    // entries become 0. Given values are copied in order. For example, 3 given values for 5 points
    // leave points 4 and 5 with InvalidValuePositive.
    if (!remembered.empty() && (!valuesGiven_ || askRemembered)) {
      z = i < static_cast<int>(remembered.size()) ? remembered[static_cast<std::size_t>(i)] : 0.0;
    } else if (askRemembered || !valuesGiven_) {
      z = 0.0;
    } else {
      z = i < values.Length() ? values[i] : InvalidValuePositive;
    }
  }
  // With values and fewer than ten points, the box shows exactly n rows (4 points give 4 rows);
  // otherwise it shows a full page.
  boxRows_ = valuesGiven_ && n < kPointPageRows ? n : kPointPageRows;
}

const char* MultiplePointSession::Title() const {
  if (!valuesGiven_) return "Define Coordinates X,Y";
  return editable_ ? "Define Values at Coordinates X,Y" : "Values at Coordinates X,Y";
}

bool MultiplePointSession::IsEmptyRow(const PointEntry& row) const {
  // A row counts as empty when either coordinate is -1. With image values, an invalid z also makes
  // it empty.
  return row.x == -1 || row.y == -1 || (imageValues_ && !IsValidValue(row.z));
}

void MultiplePointSession::ResetTable(int count) {
  table_.assign(static_cast<std::size_t>(RowsFor(count)), PointEntry());
}

std::string& MultiplePointSession::Cell(Form& f, int row, int column) const {
  // Cells are stored row by row, so with three columns, row 2, column 1 is cell 2 * 3 + 1 = 7.
  return f.State(MultiplePointGrid).cells[static_cast<std::size_t>(row * Columns() + column)];
}

// --- The box ---------------------------------------------------------------------------

DialogTable MultiplePointSession::MakeTable() {
  DialogTable t;
  t.title = Title();
  t.errorCaption = kInvalidPoint;
  t.okCancelRow = false;
  const int n = record_.pointCount;
  // In review mode the Clear, Save Z and Load buttons are left out, and the second bottom button
  // is Save instead of Cancel.
  const bool review = ReviewMode();
  std::vector<std::string> headers = {"X", "Y"};
  if (valuesGiven_) headers.push_back("Z");
  if (CoordinateMode())
    t.items.push_back(StaticItem("Valid Coordinates:  [" + ShowInt(x0_) + ":" + ShowInt(y0_) +
                                 "] [" + ShowInt(x1_) + ":" + ShowInt(y1_) + "]"));
  t.items.push_back(GridItem(MultiplePointGrid, boxRows_, Columns(),
                             valuesGiven_ ? kNarrowCell : kWideCell, kCellGap)
                        .Headers(headers)
                        .RowLabels(3));
  auto button = [](int code, const char* label, int half, int height) {
    Item item = ButtonItem(code, label).Half(half).Height(height);
    // The second half of a pair is placed on the row of the button before it.
    if (half == 2) item.SameRow();
    return item;
  };
  // Paging buttons appear only when the points fill more than one page, or in coordinate mode,
  // where Next can add pages.
  if (n > kPointPageRows || CoordinateMode()) {
    t.items.push_back(button(MultiplePointPrevious, "<< Previous", 1, 24).Gap(15));
    t.items.push_back(button(MultiplePointNext, "Next >>", 2, 24));
  }
  if (!review) {
    const bool xy = CoordinateMode();
    t.items.push_back(button(MultiplePointClear, "Clear Entries", 1, 24).Gap(10));
    t.items.push_back(button(MultiplePointSave, xy ? "Save XY" : "Save Z", 2, 24));
    // Alone on its row, under the save button.
    t.items.push_back(ButtonItem(MultiplePointLoad, xy ? "Load XY" : "Load Z").Half(2).Height(24));
  }
  t.items.push_back(button(1, "OK", 1, 32).Gap(10));
  t.items.push_back(review ? button(MultiplePointSave, "Save", 2, 32) : button(4, "Cancel", 2, 32));

  // The lambdas capture this, so the session must outlive the form. MultiplePointSelectionDialog
  // keeps it alive until RunForm returns.
  t.onOpen = [this](Form& f) {
    ItemState& grid = f.State(MultiplePointGrid);
    const bool coordinates = CoordinateMode();
    const bool values = valuesGiven_ && editable_;
    for (std::size_t c = 0; c < grid.cellEnabled.size(); ++c)
      grid.cellEnabled[c] = static_cast<int>(c) % Columns() < 2 ? coordinates : values;
    FillPage(f);
  };
  t.onButton[MultiplePointNext] = [this](Form& f) { Next(f); };
  t.onButton[MultiplePointPrevious] = [this](Form& f) { Previous(f); };
  t.onButton[MultiplePointClear] = [this](Form& f) { Clear(f); };
  t.onButton[MultiplePointSave] = [this](Form& f) { Save(f); };
  t.onButton[MultiplePointLoad] = [this](Form& f) { Load(f); };
  t.onCancel = [this](Form&) { Cancel(); };
  // OK closes only when OkCheck passes, and onAccept then copies the counted rows.
  t.checks = {Custom([this](Form& f, const Values&) { return OkCheck(f); })};
  t.onAccept = [this](Form&, const Values&) { Accept(); };
  return t;
}

void MultiplePointSession::FillPage(Form& f) const {
  const int n = record_.pointCount;
  // Previous is disabled only on the first page.
  if (f.Has(MultiplePointPrevious)) f.State(MultiplePointPrevious).enabled = pageStart_ != 0;
  // In the coordinate mode the list grows from its last page; otherwise
  // the last page is the one that holds the last point.
  if (f.Has(MultiplePointNext))
    f.State(MultiplePointNext).enabled = CoordinateMode() || pageStart_ + kPointPageRows < n;
  ItemState& grid = f.State(MultiplePointGrid);
  // table_ always has a multiple of ten rows and pageStart_ is a multiple of ten, so the rows read
  // here exist.
  for (int i = 0; i < boxRows_; ++i) {
    const int k = pageStart_ + i;
    const PointEntry& row = table_[static_cast<std::size_t>(k)];
    // Negative coordinates and invalid values show as blank cells.
    Cell(f, i, 0) = row.x < 0 ? std::string() : ShowInt(row.x);
    Cell(f, i, 1) = row.y < 0 ? std::string() : ShowInt(row.y);
    if (valuesGiven_) Cell(f, i, 2) = IsValidValue(row.z) ? ShowG(row.z) : std::string();
    // Labels number rows across the whole table; row 0 of the page starting at 20 reads " 21".
    grid.rowLabels[static_cast<std::size_t>(i)] = RowLabel(k + 1);
  }
}

MultiplePointSession::RowText MultiplePointSession::ReadRow(Form& f, int i, PointEntry* row) const {
  const std::string& x = Cell(f, i, 0);
  const std::string& y = Cell(f, i, 1);
  const std::string z = valuesGiven_ ? Cell(f, i, 2) : std::string();
  // A missing coordinate takes precedence over a missing value.
  if (x.empty() || y.empty()) return RowText::NoCoordinates;
  // An empty field of values that are not image values is an invalid value.
  if (imageValues_ && z.empty()) return RowText::NoValue;
  *row = PointEntry(LeadingInt(x.c_str()), LeadingInt(y.c_str()), InvalidValuePositive);
  if (!z.empty()) row->z = Atod(z.c_str());
  return RowText::Complete;
}

bool MultiplePointSession::CheckPoints(const Form& f, const PointEntry* rows, int count,
                                       int first) const {
  for (int i = 0; i < count; ++i) {
    const PointEntry& p = rows[i];
    const int number = first + i + 1;
    if (p.x < x0_ || p.x > x1_) return f.Refuse(OutOfRange('x', number, x0_, x1_), kInvalidPoint);
    if (p.y < y0_ || p.y > y1_) return f.Refuse(OutOfRange('y', number, y0_, y1_), kInvalidPoint);
    if (!imageValues_) continue;
    // Written so that a not-a-number fails.
    if (!(p.z >= 0.0 && p.z <= 255.0))
      return f.Refuse(OutOfRange('z', number, 0, 255), kInvalidPoint);
    if (std::floor(p.z) != p.z)
      return f.Refuse(
          Numbered("Error in point ", number, "\nNo floating point data allowed for images"),
          kInvalidPoint);
  }
  return true;
}

bool MultiplePointSession::ReadPage(Form& f, int* emptyRows) {
  const bool last = LastPage();
  int empty = 0;
  std::vector<PointEntry> rows;
  for (int i = 0; i < boxRows_; ++i) {
    const int number = pageStart_ + i + 1;
    PointEntry row;
    const RowText text = ReadRow(f, i, &row);
    // A given point whose value is missing is incomplete wherever it stands:
    // taking it for an empty row would erase its coordinates, which the user
    // cannot type again.
    if (text == RowText::NoValue || (text == RowText::NoCoordinates && !last))
      return f.Refuse(Numbered("Error in point ", number, ": All Entries Must be Completed"),
                      kInvalidPoint);
    if (text == RowText::NoCoordinates) {
      ++empty;
      continue;
    }
    // On the last page, a filled row after an empty one is refused. For example, rows 1 and 2
    // filled, row 3 blank and row 4 filled fail at point pageStart_ + 4.
    if (last && empty > 0)
      return f.Refuse(Numbered("Error int Point ", number, ": Empty Field before Last Row"),
                      kInvalidPoint);
    rows.push_back(row);
  }
  // The range checks run before anything is copied, so a refused page leaves the table unchanged.
  if (!CheckPoints(f, rows.data(), static_cast<int>(rows.size()), pageStart_)) return false;
  std::copy(rows.begin(), rows.end(), table_.begin() + pageStart_);
  // Only on the last page are the rows after those read reset to empty, which drops points whose
  // rows were cleared.
  if (last)
    std::fill(table_.begin() + pageStart_ + static_cast<int>(rows.size()), table_.end(),
              PointEntry());
  if (emptyRows) *emptyRows = empty;
  return true;
}

bool MultiplePointSession::CheckList(Form& f) {
  int& n = record_.pointCount;
  const int total = static_cast<int>(table_.size());
  // When the box shows only n rows, only those are examined; otherwise every table row is.
  const int examined = valuesGiven_ && n < kPointPageRows ? n : total;
  int empty = 0;
  for (int j = 0; j < examined; ++j) {
    // The last page is the final ten rows, the only place where empty rows are allowed.
    const bool inLastPage = j >= total - kPointPageRows;
    if (IsEmptyRow(table_[static_cast<std::size_t>(j)])) {
      if (!inLastPage) {
        // The page jumps to the incomplete row so that OkCheck's FillPage shows it; row index 13
        // gives page start 10.
        pageStart_ = j / kPointPageRows * kPointPageRows;
        return f.Refuse(
            Numbered("OK-check Error in point ", j + 1, ": All Entries Must be Completed"),
            kInvalidPoint);
      }
      ++empty;
    } else if (inLastPage && empty > 0) {
      return f.Refuse(Numbered("OK-check Error int Point ", j + 1, ": Empty Field before Last Row"),
                      kInvalidPoint);
    }
  }
  // Trailing empties are dropped from the count; for example, a 20-row table with 4 empty rows at
  // its end keeps 16 points.
  n = total - empty;
  return CheckPoints(f, table_.data(), n, 0);
}

bool MultiplePointSession::OkCheck(Form& f) {
  int empty = 0;
  // The shown page is stored first, so edits not yet taken in by paging are counted.
  if (!ReadPage(f, &empty)) return false;
  int& n = record_.pointCount;
  // A first count from the page's empty rows. CheckList uses it to choose which rows to examine,
  // then replaces it.
  n = static_cast<int>(table_.size()) - empty;
  if (!CheckList(f)) {
    // Refilled so that the page CheckList may have moved to is the one shown with the message.
    FillPage(f);
    return false;
  }
  if (n < 1) return f.Refuse("No Point Defined", kDialogCaption);
  // A point list holds at most this many rows.
  if (n > kMaxPointCount)
    return f.Refuse("Too Many Points: at most " + ShowInt(kMaxPointCount) + " can be Defined",
                    kDialogCaption);
  return true;
}

// --- Buttons -------------------------------------------------------------------------

void MultiplePointSession::Next(Form& f) {
  // Unlike ReadPage, every row of the page must be complete here, even on the last page.
  std::vector<PointEntry> rows(static_cast<std::size_t>(boxRows_));
  for (int i = 0; i < boxRows_; ++i)
    if (ReadRow(f, i, &rows[static_cast<std::size_t>(i)]) != RowText::Complete) {
      f.Refuse(Numbered("All Entries Must be Completed - Error in Point ", pageStart_ + i + 1),
               kInvalidPoint);
      return;
    }
  if (!CheckPoints(f, rows.data(), static_cast<int>(rows.size()), pageStart_)) return;
  std::copy(rows.begin(), rows.end(), table_.begin() + pageStart_);
  // After the move, the new page must exist; for example, from page start 10 with 20 rows, the
  // table grows to 30.
  const std::size_t wanted = static_cast<std::size_t>(pageStart_ + 2 * kPointPageRows);
  if (wanted > table_.size()) table_.resize(wanted, PointEntry());
  pageStart_ += kPointPageRows;
  FillPage(f);
}

void MultiplePointSession::Previous(Form& f) {
  // Only the last page is checked and stored before leaving; a refusal keeps the user on it.
  if (LastPage() && !ReadPage(f, nullptr)) return;
  // On the first page the page does not move; it is only redrawn.
  if (pageStart_ >= kPointPageRows) pageStart_ -= kPointPageRows;
  FillPage(f);
}

void MultiplePointSession::Clear(Form& f) {
  int& n = record_.pointCount;
  // Coordinate mode empties the whole list down to one blank page. Value mode sets the values of
  // the n points to 0 and keeps their coordinates.
  if (CoordinateMode()) {
    n = 0;
    pageStart_ = 0;
    ResetTable(0);
  } else {
    // Bounded by the table size in case the count exceeds it.
    const int count = std::min(n, static_cast<int>(table_.size()));
    for (int i = 0; i < count; ++i) table_[static_cast<std::size_t>(i)].z = 0.0;
  }
  FillPage(f);
}

void MultiplePointSession::Save(Form& f) {
  // OkCheck also fixes the point count, so the rows written are the ones OK would accept.
  if (!OkCheck(f)) return;
  wxWindow* window = f.BoxOrParent();
  bool coordinates = true;
  bool values = false;
  // Coordinate mode saves only the coordinates, without asking.
  if (valuesGiven_ && !SaveOptionsDialog(window, &coordinates, &values)) return;
  if (!coordinates && !values) return;
  // The suffix names the saved columns, e.g. "XYZ" when both are chosen.
  const char* suffix = coordinates && values ? "XYZ" : coordinates ? "XY" : "Z";
  const std::string proposal = PointListDefaultName(DocumentNameOf(f.Parent()), suffix);
  const NewString name = AskSaveFileName(window, proposal.c_str(), kWildcard);
  if (name.IsNull()) return;
  std::string format = kStandardFormat;
  // The C format is asked for only for values that are not image values; otherwise "%.6g" is used.
  if (values && !imageValues_) {
    const std::optional<std::string> typed = AskTextFromUser(
        window, "Please Enter the C-Format String how the Ascii Data should be Saved",
        "Saving Multipoint Data", kStandardFormat, true);
    if (!typed) return;
    format = *typed;
  }
  const std::vector<PointEntry> rows(table_.begin(), table_.begin() + record_.pointCount);
  const SaveResult saved = OpenFileForSaving(window, name.CStr(), [&](FILE* file, const char*) {
    return WritePointList(file, rows, coordinates, values, format.c_str(), AsciiDelimiter,
                          InvalidSubstitutionText.c_str());
  });
  // Only a write failure is reported here; any other result ends the save silently.
  if (saved == SaveResult::WriteFailed) f.Refuse("Could not write to file.", "Save Error");
}

void MultiplePointSession::Load(Form& f) {
  wxWindow* window = f.BoxOrParent();
  const std::string hint =
      PointListDefaultName(DocumentNameOf(f.Parent()), CoordinateMode() ? "XY" : "Z");
  NewString name;
  // The record's filter index is passed in, so the file type chosen here is kept for the next
  // Load.
  const FilePtr file(
      OpenFileCheck(window, &name, &record_.loadFilterIndex, kWildcard, "rb", hint.c_str()));
  // OpenFileCheck has told the user why there is no file.
  if (!file.Get()) return;
  std::vector<std::string> tokens;
  std::string refusal;
  if (!ReadPointListTokens(file.Get(), &tokens, &refusal)) {
    f.Refuse(refusal, kLoadError);
    return;
  }
  int& n = record_.pointCount;
  // A coordinate file replaces the whole table and the point count, limited to kMaxPointCount
  // points.
  if (CoordinateMode()) {
    std::vector<PointEntry> points;
    if (!PointsOfTokens(tokens, &points, &refusal)) {
      f.Refuse(refusal, kLoadError);
      return;
    }
    if (points.size() > static_cast<std::size_t>(kMaxPointCount)) {
      f.Refuse("Too Many Points in File: at most " + ShowInt(kMaxPointCount) + " can be Defined",
               kLoadError);
      return;
    }
    n = static_cast<int>(points.size());
    ResetTable(n);
    std::copy(points.begin(), points.end(), table_.begin());
  } else {
    std::vector<double> loaded;
    if (!ValuesOfTokens(tokens, &loaded, &refusal)) {
      f.Refuse(refusal, kLoadError);
      return;
    }
    // A file may hold fewer values than there are points, but not more; with 5 points, 6 values
    // are refused. max(n, 0) keeps a count of -1 from becoming a negative size.
    if (loaded.size() > static_cast<std::size_t>(std::max(n, 0))) {
      f.Refuse("Number of Data in File Does not Fit to Number of Points", kLoadError);
      return;
    }
    // Points without a value in the file are left without one.
    for (std::size_t i = 0; i < table_.size(); ++i)
      table_[i].z = i < loaded.size() ? loaded[i] : InvalidValuePositive;
  }
  // After a load the first page is shown.
  pageStart_ = 0;
  FillPage(f);
}

void MultiplePointSession::Cancel() {
  // Without an accepted list the next call starts with a fresh page.
  if (!record_.listAccepted) record_.pointCount = -1;
}

void MultiplePointSession::Accept() {
  const int n = record_.pointCount;
  // n is the count set by the last OkCheck, which never exceeds the table size.
  record_.accepted.assign(table_.begin(), table_.begin() + n);
  record_.listAccepted = true;
}

// --- The dialogs ---------------------------------------------------------------------

int MultiplePointSelectionDialog(wxWindow* parent, PointList& points, DoubleArray& values,
                                 bool imageValues, bool editable, int x0, int y0, int x1, int y1) {
  MultiplePointRecord& r = MultiplePointEntries;
  // The session is built before the form, because the table's lambdas refer to it.
  MultiplePointSession session(r, points, values, imageValues, editable, x0, y0, x1, y1);
  Form form(parent, session.MakeTable());
  form.Open();
  // On Cancel or the close box the caller's arrays are not touched.
  if (!RunForm(form)) return 0;
  const int n = static_cast<int>(r.accepted.size());
  // Two columns (x, y), one row per accepted point.
  PointList list(2, n, false, 0);
  DoubleArray accepted;
  if (session.ValuesGiven()) accepted = DoubleArray(n, false);
  // If either array comes out empty, the call returns 0 and the caller's arrays stay as they were.
  if (list.IsEmpty() || (session.ValuesGiven() && accepted.IsEmpty())) return 0;
  for (int i = 0; i < n; ++i) {
    const PointEntry& row = r.accepted[static_cast<std::size_t>(i)];
    list[i][0] = row.x;
    list[i][1] = row.y;
    if (session.ValuesGiven()) accepted[i] = row.z;
  }
  points = std::move(list);
  if (session.ValuesGiven()) {
    // The values are remembered only when values were given, so coordinate-mode calls keep the
    // last values.
    r.rememberedValues.assign(accepted.Data(), accepted.Data() + n);
    values = std::move(accepted);
  }
  return 1;
}

DialogTable SaveOptionsTable(MultiplePointRecord& r) {
  DialogTable t;
  t.title = "Save Options";
  t.minimumWidth = 280;
  t.items = {
      CheckItem(SaveOptionsCoordinates, "Save XY-Coordinates").Keeps(&r.saveCoordinates),
      CheckItem(SaveOptionsValues, "Save Z-Values").Keeps(&r.saveValues),
  };
  t.okRowGap = 2;
  return t;
}

int SaveOptionsDialog(wxWindow* parent, bool* saveCoordinates, bool* saveValues) {
  MultiplePointRecord& r = MultiplePointEntries;
  if (!ShowDialog(parent, SaveOptionsTable(r))) return 0;
  // Null output pointers are skipped; the record's 0/1 ints become bools.
  if (saveCoordinates) *saveCoordinates = r.saveCoordinates != 0;
  if (saveValues) *saveValues = r.saveValues != 0;
  return 1;
}
