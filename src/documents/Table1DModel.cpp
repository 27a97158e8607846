/*
 * Supports a one-column table editor: converting between cell text and values, building the
 * clipboard text of a column, finding the rows a paste covers, parsing the goto-row entry, and
 * reading, checking and applying projection angles. ApplyAngles writes the values into the list
 * row by row. Depending on the editor form, it then checks ascending order after sorting or looks
 * for repeated angles, and it reports the first failing row in an AngleCheck. AngleCheckMessage
 * turns that AngleCheck into the error text.
 */
#include "documents/Table1DModel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "data/DataFileIO.h"
#include "data/Numbers.h"
#include "documents/StatusTexts.h"

std::string CellText(double value) { return ValueName(value, 8); }

bool TextHoldsNumber(const char* text) {
  if (!text) return false;
  std::string upper = text;
  bool digit = false;
  for (char& c : upper) {
    digit = digit || (c >= '0' && c <= '9');
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Any digit anywhere counts. Otherwise the keywords are searched case-insensitively as
  // substrings, so "pi/2" and "maximum" both count. A null text does not.
  if (digit) return true;
  for (const char* word : {"MAX", "MIN", "PI", "INF", "NAN", "INVALID"})
    if (upper.find(word) != std::string::npos) return true;
  return false;
}

// Text that holds no number gives InvalidValuePositive without calling Atod.
double CellValue(const char* text) {
  return TextHoldsNumber(text) ? Atod(text) : InvalidValuePositive;
}

// Every cell, the last one included, ends with CRLF. The exact size is reserved first.
std::string ColumnCopyText(const std::vector<std::string>& cells) {
  std::size_t size = 0;
  for (const std::string& cell : cells) size += cell.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& cell : cells) {
    text += cell;
    text += "\r\n";
  }
  return text;
}

RowRange PasteRows(int rowCount, int currentRow, int count) {
  RowRange range;
  if (rowCount < 1 || count < 1 || currentRow < 0 || currentRow >= rowCount) return range;
  range.first = currentRow;
  // The range is clipped at the last row: 10 rows, current row 7 and 5 values give rows 7 to 9.
  // Bad input returns a default RowRange.
  range.last = currentRow + std::min(count, rowCount - currentRow) - 1;
  return range;
}

int GotoRow(const char* text, int rowCount) {
  if (!text) return -1;
  errno = 0;
  char* end = nullptr;
  const long row = std::strtol(text, &end, 10);
  // Leading blanks are skipped by strtol. Text with no digits, or a value beyond long, gives -1.
  if (end == text || errno == ERANGE) return -1;
  while (*end == ' ' || *end == '\t') ++end;
  // Only blanks and tabs may follow the number: "12 " is accepted, but "12a" gives -1.
  if (*end != '\0') return -1;
  return row >= 0 && row < rowCount ? static_cast<int>(row) : -1;
}

std::string GotoPrompt(int rowCount) {
  return FormatText("Please Enter a Cell Number (0-%d)", rowCount - 1);
}

std::vector<double> ReadAngleValues(FILE* file, int count) {
  std::vector<double> values(static_cast<std::size_t>(std::max(count, 0)), InvalidValuePositive);
  if (!file) return values;
  char token[kMaxValueTokenLength + 1];
  for (double& value : values) {
    // Reading stops at the first token that cannot be read. The remaining rows keep
    // InvalidValuePositive, and a negative count gives an empty list.
    if (ReadValueToken(file, token) == 0) break;
    value = Atod(token);
  }
  return values;
}

// --- The projection angles -------------------------------------------------------------------

TomoProjectionAngles::TomoProjectionAngles(tEntry<tomoProjection>& list, int count)
    : list_(list), count_(std::max(0, std::min(count, list.Count()))) {}

// Only the used entries are sorted, and fewer than two are left as they are.
void TomoProjectionAngles::SortByAngle() {
  const int used = list_.GetUsedCount();
  if (used >= 2) list_.Sort(0, used - 1);
}

bool IsAngleInRange(double degrees) { return degrees >= 0.0 && degrees <= 180.0; }

AngleCheck ApplyAngles(ProjectionAngleList& list, const std::vector<double>& values,
                       AngleEditorForm form) {
  AngleCheck check;
  // Only as many rows as both the list and the values hold are written.
  const int rows = std::min(list.Count(), static_cast<int>(values.size()));
  for (int r = 0; r < rows; ++r) {
    const double angle = values[static_cast<std::size_t>(r)];
    // The first out-of-range angle stops the loop, but the rows before it have already been
    // written to the list.
    if (!IsAngleInRange(angle)) {
      check.status = AngleCheck::OutOfRange;
      check.row = r;
      return check;
    }
    list.SetAngle(r, angle);
  }
  if (form == AngleEditorForm::TableWindow) {
    list.SortByAngle();
    for (int r = 1; r < list.Count(); ++r) {
      // After sorting, two equal neighbours fail here with the later row. That row refers to the
      // sorted order, not to the order entered.
      if (!(list.Angle(r) > list.Angle(r - 1))) {
        check.status = AngleCheck::NotAscending;
        check.row = r;
        return check;
      }
    }
    return check;
  }
  // The first pair i < j of equal angles, i ascending, then j: walking j
  // upwards, the first repeat of each value pairs it with its first row.
  std::map<double, int> firstRow;
  for (int j = 0; j < rows; ++j) {
    const auto [it, added] = firstRow.emplace(values[static_cast<std::size_t>(j)], j);
    // The pair with the smallest earlier row wins. For 10, 20, 10, 20 the result is row 2 against
    // row 0; for 10, 20, 20, 10 it is row 3 against row 0, which replaces row 2 against row 1. The
    // map compares doubles exactly.
    if (added || (check.status == AngleCheck::Duplicate && it->second >= check.other)) continue;
    check.status = AngleCheck::Duplicate;
    check.row = j;
    check.other = it->second;
  }
  return check;
}

// Accepted gives an empty text. The other statuses name check.row, and Duplicate also names
// check.other.
std::string AngleCheckMessage(const AngleCheck& check) {
  switch (check.status) {
    case AngleCheck::Accepted:
      return std::string();
    case AngleCheck::OutOfRange:
      return FormatText("Cell %d Invalid\nAngle MUST be in a Range from 0\xC2\xB0 to 180\xC2\xB0",
                        check.row);
    case AngleCheck::NotAscending:
      return FormatText("Cell %d Invalid\nAngle MUST be Greater than Preceeding Angle", check.row);
    case AngleCheck::Duplicate:
      return FormatText("Cell %d Invalid\nAngle has the Same Value as Cell %d", check.row,
                        check.other);
  }
  return std::string();
}
