// The multi-line graph without a display: up to twelve curves of 1D data
// overlaid under one common value range, each in its own colour and with a
// legend name; the display levels of every curve over that range, the value
// of a pointer row, the layout of the legend below the graph, and the table
// file in which the graph is saved (one column per curve).
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/SmallArrays.h"

// The most curves a graph holds.
constexpr int kMaxCurves = 12;
// The width of a graph without curves.
constexpr int kEmptyGraphWidth = 400;

struct CurveColour {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
  bool operator==(const CurveColour& o) const {
    return red == o.red && green == o.green && blue == o.blue;
  }
  bool operator!=(const CurveColour& o) const { return !(*this == o); }
};

// The colours of the curves by the order in which they are added: black,
// red, blue, green, rose, violet, brown, dark cyan, purple, olive, navy and
// maroon.
const std::array<CurveColour, kMaxCurves>& DefaultCurveColours();

class MultiLineModel {
 public:
  struct Curve {
    DoubleArray data;
    // The values on the rows 0..255 of the common range.
    IntArray levels;
    std::string name;
  };

  MultiLineModel();

  int Count() const { return static_cast<int>(curves_.size()); }
  bool IsFull() const { return Count() >= kMaxCurves; }
  const Curve& CurveAt(int index) const { return curves_[static_cast<std::size_t>(index)]; }
  // The length of the longest curve (400 for a new graph, 0 after Clear).
  int GraphWidth() const { return graphWidth_; }
  // The smallest and the largest valid value over all curves; both invalid
  // while no curve holds a valid value.
  double Low() const { return low_; }
  double High() const { return high_; }
  // The scrollable width of the graph: the graph width and the margins
  // around the plot (162 for a new graph, 160 after every add and remove;
  // Clear keeps it).
  int VirtualWidth() const { return virtualWidth_; }

  // Curve i is drawn in colour i of the window's table. Removing a curve
  // takes its colour out of the table and puts it last, so that the other
  // curves keep theirs; Clear keeps the table.
  const std::array<CurveColour, kMaxCurves>& Colours() const { return colours_; }
  const CurveColour& ColourOf(int index) const { return colours_[static_cast<std::size_t>(index)]; }
  // The colour of curve index (and its entry in the table); false for an
  // index without a curve.
  bool SetColour(int index, const CurveColour& colour);

  // Takes the data over as the last curve under the name (null: no name),
  // widens the range and the graph and maps every curve onto the range
  // again. False, with the caller's data untouched, for data that are not
  // OK and when the graph is full.
  bool AddLine(DoubleArray& data, const char* name);
  // Removes curve index; the range and the width follow the curves that
  // remain (400 when none does). False for an index without a curve.
  bool RemoveLine(int index);
  // Removes every curve: graph width 0, no range; the virtual width and the
  // colours stay.
  void Clear();

  // The legend texts of the curves, in curve order: a name inside the
  // working folder relative to it; any other the shortest tail of whole
  // path parts (at least the file name) that no other curve's different
  // name ends with, so that curves from files of one name in different
  // folders can be told apart. The curves keep their full names.
  std::vector<std::string> LegendTexts(const std::string& workingFolder) const;

  // The value that pointer row y of the plot (0 at its top, not clamped)
  // stands for: (255 - y) (high - low) / 256 + low, in single precision;
  // y itself when the range is empty or invalid. A range beyond single
  // precision is computed in double precision.
  double ValueAtRow(int y) const;

 private:
  void MapCurves();

  std::vector<Curve> curves_;
  std::array<CurveColour, kMaxCurves> colours_;
  int graphWidth_ = kEmptyGraphWidth;
  int virtualWidth_;
  double low_;
  double high_;
};

// --- The legend ----------------------------------------------------------------------------

// The legend lines stand below the graph, 80 pixels from the left, line i
// at 20 + i (h + 5) from the top of the legend area; the area is
// (h + 5) (count + 1) + 20 high, and not there without curves. h is the
// height of a legend line.
constexpr int kLegendLeft = 80;
int LegendAreaHeight(int lineHeight, int count);
int LegendLineTop(int lineHeight, int index);
// The client width that shows legend lines up to widestLine pixels wide
// whole: the 80 pixels left of them and 20 to spare on the right.
int LegendAreaWidth(int widestLine);

// --- The status line ---------------------------------------------------------------------------

// Field 1: "Line at x = %d" with the marker.
std::string MultiLineMarkerText(int marker);
// Field 3: "(%d:%d)  %.6g" with the sample, the row and the value there.
std::string MultiLinePointerText(int x, int y, double value);

// --- The table file -------------------------------------------------------------------------

// The prompt for the fill value of shorter curves.
constexpr const char* kFillValuePrompt = "Please Enter Fill-Up Value for Shorter 1D-Data";

// Writes the curves as a table of L rows, L the length of the longest
// curve: row r holds value r of every curve in curve order, the fill value
// where a curve is shorter, each printed with the format (one safe double
// conversion; others are replaced by "%.6g") and followed by the
// delimiter, and ends with "\n". With an invalid text, every value that is
// not valid (NaN, infinite, denormal; a fill value too) is written as that
// text instead. Nothing is written without curves. False at the first
// failed write.
bool WriteCurveTable(FILE* file, const MultiLineModel& graph, const char* format, double fill,
                     char delimiter, const char* invalidText);
