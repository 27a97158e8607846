// Point-list files (".asc"): plain text without tag or header, only
// numbers. Three layouts are written: the coordinates (x, y per line), the
// coordinates with the values (x, y, z per line) and the values alone (one z
// per line); in the first two every value is preceded by the delimiter.
//
// Reading ignores the lines: the file is a sequence of tokens separated by
// blanks, tabs, line and page ends, ':' and ';'. Coordinates are taken in
// pairs in file order, values one per token, so a file of either layout
// can be read as coordinates or as values. A file that is not such a list
// is refused with a reason: a token that is no number, a token longer than
// 499 characters, or (as coordinates) an odd number of tokens, whose last
// point would lack its y.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One row of a point table: a pixel and the value there; x = y = -1 and an
// invalid value in an empty row.
struct PointEntry {
  int x = -1;
  int y = -1;
  double z;
  PointEntry();
  PointEntry(int px, int py, double pz) : x(px), y(py), z(pz) {}
};

// The longest token of a point-list file.
constexpr int kMaxPointListToken = 499;

// The tokens of the open file from its current position to its end; false,
// with the reason, for a token that is too long or a read error.
bool ReadPointListTokens(FILE* file, std::vector<std::string>* tokens, std::string* refusal);

// A coordinate token: its decimal number (sign, digits, fraction, exponent;
// a ',' ends it) truncated toward zero and held to the int range. False for
// a token that does not begin with a number.
bool CoordinateOfToken(const std::string& token, int* value);

// The tokens taken in pairs as points; false, with the reason, for an odd
// count or a token that is no coordinate.
bool PointsOfTokens(const std::vector<std::string>& tokens, std::vector<PointEntry>* points,
                    std::string* refusal);
// The tokens as values (the program's number syntax: INVALID, NAN, INF, MAX,
// MIN, PI, products and quotients); false, with the reason, for a token that
// is no number.
bool ValuesOfTokens(const std::vector<std::string>& tokens, std::vector<double>* values,
                    std::string* refusal);

// Writes the rows in the layout of the columns asked for (both: x, y, z;
// coordinates only: x, y; values only: z per line) with the number format;
// invalid values as invalidText when it is not empty. False when nothing is
// asked, for no rows, or when writing fails.
bool WritePointList(FILE* file, const std::vector<PointEntry>& rows, bool coordinates, bool values,
                    const char* format, char delimiter, const char* invalidText);

// The default name of a point-list file for a document name: the name
// without its extension, the suffix ("XY", "Z", "XYZ"), "." and the
// extension lower-cased ("/d/a.PHA" and "XY" give "/d/aXY.pha"; a name
// without extension gives "/d/aXY.").
std::string PointListDefaultName(const std::string& documentName, const char* suffix);
