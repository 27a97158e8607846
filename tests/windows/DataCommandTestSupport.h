// The started program with its preferences set for the tests of the data
// window's command families: open a file into its window, run a command in
// the active window, read what the result windows hold; the mask fixtures
// and, on request, a screenshot of the virtual display.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GuiTestSupport.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"

class DataBitmapWindow;

namespace guitest {

class DataCommandTest : public StartedProgram {
 protected:
  // New windows for every result of images and 2D data, operations on the
  // whole field, rectangles drawn.
  void SetUp() override;

  static DataBitmapWindow* ActiveDataWindow();
  // Open with the file selector answered with the path; the active window
  // afterwards.
  static DataBitmapWindow* OpenFile(const std::string& path);
  // The command of the id in the active window, or in the window given.
  static void Run(int id);
  static void RunIn(DataBitmapWindow* window, int id);
  // RunIn, then the data window the command opened (a new window becomes
  // the active one); null when it opened none.
  static DataBitmapWindow* RunForNewWindow(DataBitmapWindow* window, int id);
  static void SetPreference(int id, bool on);
  static std::string Title(const DataBitmapWindow* window);
  // Writes the field as a tagged binary file in the test's folder and opens
  // it.
  DataBitmapWindow* OpenImage(const char* name, const ByteField& image);
  DataBitmapWindow* OpenData(const char* name, const DoubleField& data);

  std::string File(const char* name) const { return dir_.File(name); }
  // A file of tests/windows/fixtures.
  static std::string Fixture(const char* name);

  testfiles::TempDir dir_;
};

// True when one of the dialog's labels is the prompt.
bool ShowsPrompt(const DialogDriver& d, const std::string& prompt);

// Answers the list of start points of an unwrapping: types the phase of
// each point, row by row, and presses OK.
std::function<void(DialogDriver&)> StartPointPhases(std::vector<std::string> phases);

// Draws the points as the window's multiple points.
void DrawPoints(DataBitmapWindow* window, const fieldtest::Positions& points);

// Sets of pixels (x, y), for comparing masks.
using Pixels = std::set<std::pair<int, int>>;
// The masked pixels of a display picture.
Pixels MaskedPixels(const ByteField& picture);
// Every pixel of the rectangle with the inclusive corners (x1, y1), (x2, y2).
Pixels Rectangle(int x1, int y1, int x2, int y2);

}  // namespace guitest
