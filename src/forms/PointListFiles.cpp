/*
 * Splits point-list text into tokens, then reads those tokens either as integer points or as
 * double values, and writes point rows back out through the data layer's field and array writers.
 * Reading has two steps: ReadPointListTokens splits the whole stream, then PointsOfTokens or
 * ValuesOfTokens interprets the same tokens, so one file can be read either way. Each refusal
 * fills the caller's string with a message ready to show.
 */
#include "forms/PointListFiles.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <utility>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"

// A default row is empty: x and y keep -1 from their initialisers, and z is the invalid value.
PointEntry::PointEntry() : z(InvalidValuePositive) {}

namespace {

// ':' and ';' separate tokens just as whitespace does, so "1:2;3" gives three tokens.
bool IsSeparator(int c) {
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == ':' ||
         c == ';';
}

// A token as a message may show it: at most 24 characters, anything that
// is not printable as '?'.
std::string Shown(const std::string& token) {
  std::string shown;
  // A 30-character token shows its first 24 characters followed by "...".
  for (char c : token.substr(0, 24)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (token.size() > 24) shown += "...";
  return shown;
}

std::string NoNumber(std::size_t index, const std::string& token) {
  // Token numbers in messages count from 1.
  return "Invalid Point-List File:\nToken " + std::to_string(index + 1) + " (\"" + Shown(token) +
         "\") is no Number";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadPointListTokens(FILE* file, std::vector<std::string>* tokens, std::string* refusal) {
  tokens->clear();
  if (!file) {
    *refusal = "Could not Read the Point-List File";
    return false;
  }
  std::string token;
  // Runs at each separator and once at end of file, so a last token with no trailing separator is
  // still kept. An empty token, from two separators in a row, is skipped.
  auto finish = [&]() {
    if (token.empty()) return true;
    if (token.size() > static_cast<std::size_t>(kMaxPointListToken)) {
      *refusal = "Invalid Point-List File:\nToken " + std::to_string(tokens->size() + 1) +
                 " is Longer than " + std::to_string(kMaxPointListToken) + " Characters";
      return false;
    }
    tokens->push_back(std::move(token));
    token.clear();
    return true;
  };
  for (int c; (c = std::getc(file)) != EOF;) {
    if (!IsSeparator(c)) {
      // Past the limit the token is refused anyway: keep one more to see it.
      if (token.size() <= static_cast<std::size_t>(kMaxPointListToken))
        token += static_cast<char>(c);
      continue;
    }
    if (!finish()) return false;
  }
  // getc returns EOF both at the end of the file and on an error, and ferror tells the two apart.
  if (std::ferror(file)) {
    *refusal = "Could not Read the Point-List File";
    return false;
  }
  return finish();
}

bool CoordinateOfToken(const std::string& token, int* value) {
  // The longest decimal number at the start: sign, digits, fraction,
  // exponent. Hexadecimal and the words INF and NAN are no coordinates.
  std::size_t i = 0;
  const std::size_t n = token.size();
  if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
  const std::size_t mantissa = i;
  while (i < n && IsDigit(token[i])) ++i;
  // A number needs a digit before or after the point: "-.5" and "7." pass, while "." or "+" alone
  // are refused.
  bool digits = i > mantissa;
  if (i < n && token[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < n && IsDigit(token[i])) ++i;
    digits = digits || i > fraction;
  }
  if (!digits) return false;
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (token[j] == '+' || token[j] == '-')) ++j;
    const std::size_t exponent = j;
    while (j < n && IsDigit(token[j])) ++j;
    // The exponent counts only when digits follow it, so "1e" and "1e+" stop before the e and read
    // as 1.
    if (j > exponent) i = j;
  }
  // Only the recognised prefix is converted, so trailing text is ignored: "3.9e2px" gives 390, and
  // "-2.7" gives -2 after truncation toward zero.
  const double number = std::trunc(CLocaleAtof(token.substr(0, i).c_str()));
  // Clamping keeps the int cast defined, so "1e10" becomes INT_MAX.
  if (number >= static_cast<double>(INT_MAX))
    *value = INT_MAX;
  else if (number <= static_cast<double>(INT_MIN))
    *value = INT_MIN;
  else
    *value = static_cast<int>(number);
  return true;
}

bool PointsOfTokens(const std::vector<std::string>& tokens, std::vector<PointEntry>* points,
                    std::string* refusal) {
  points->clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    int coordinate = 0;
    if (!CoordinateOfToken(tokens[i], &coordinate)) {
      *refusal = NoNumber(i, tokens[i]);
      return false;
    }
    // An even position opens a point whose y stays -1 until the odd partner arrives.
    if (i % 2 == 0)
      points->emplace_back(coordinate, -1, InvalidValuePositive);
    else
      points->back().y = coordinate;
  }
  // Checked after the loop, so a token that is no number is reported first. For example, 5 valid
  // tokens give "The Last of its 5 Coordinates has no y-Coordinate".
  if (tokens.size() % 2 != 0) {
    *refusal = "Incomplete Point-List File:\nThe Last of its " + std::to_string(tokens.size()) +
               " Coordinates has no y-Coordinate";
    points->clear();
    return false;
  }
  return true;
}

bool ValuesOfTokens(const std::vector<std::string>& tokens, std::vector<double>* values,
                    std::string* refusal) {
  values->clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // A text that is no number would silently count as 0.
    if (!IsNumberTerm(tokens[i].c_str())) {
      *refusal = NoNumber(i, tokens[i]);
      values->clear();
      return false;
    }
    values->push_back(Atod(tokens[i].c_str()));
  }
  return true;
}

bool WritePointList(FILE* file, const std::vector<PointEntry>& rows, bool coordinates, bool values,
                    const char* format, char delimiter, const char* invalidText) {
  // The upper limit matters because the row count is then used as an int.
  if (!file || rows.empty() || rows.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int n = static_cast<int>(rows.size());
  if (coordinates) {
    const int columns = values ? 3 : 2;
    DoubleField field(columns, n, false);
    if (field.IsEmpty()) return false;
    for (int i = 0; i < n; ++i) {
      field[i][0] = rows[static_cast<std::size_t>(i)].x;
      field[i][1] = rows[static_cast<std::size_t>(i)].y;
      if (values) field[i][2] = rows[static_cast<std::size_t>(i)].z;
    }
    return field.Write(file, FileCode::RawAscii, format, delimiter, invalidText);
  }
  if (!values) return false;
  DoubleArray array(n, false);
  if (array.IsEmpty()) return false;
  for (int i = 0; i < n; ++i) array[i] = rows[static_cast<std::size_t>(i)].z;
  // The values-only layout always puts one value per line; the delimiter argument is not used
  // here.
  return array.Write(file, FileCode::RawAscii, format, '\n', invalidText);
}

std::string PointListDefaultName(const std::string& documentName, const char* suffix) {
  // The extension follows the last '.' after the last folder separator
  // (either kind, as stored paths may carry '\').
  const std::size_t folder = documentName.find_last_of("/\\");
  // For "/d.v/a" the last '.' comes before the last separator, so the name has no extension and
  // "XY" gives "/d.v/aXY.".
  const std::size_t dot = documentName.rfind('.');
  const bool hasExtension =
      dot != std::string::npos && (folder == std::string::npos || dot > folder);
  const std::string stem = hasExtension ? documentName.substr(0, dot) : documentName;
  std::string extension = hasExtension ? documentName.substr(dot + 1) : std::string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return stem + suffix + "." + extension;
}
