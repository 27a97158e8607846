// Helpers of the tests of the 1D windows: answers for their text entries,
// mouse events in canvas coordinates, the status
// line, files of 1D data written by the core, and the pixels of a rendered
// graph.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GuiTestSupport.h"
#include "data/DoubleArray.h"
#include "support/TestFiles.h"
#include "documents/ChildWindow.h"
#include "windows/LineGraphWindow.h"

class TickCanvas;
class wxRadioBox;

namespace graphtest {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// What the answered text entries showed: their prompts (the lines joined
// by '\n') and their start values.
struct Entries {
  std::vector<std::string> prompts;
  std::vector<std::string> defaults;
};

// Queues the answer of the next text entry: it is recorded, the text
// entered and OK pressed (Cancel with cancel).
void EnterText(guitest::ModalScript& script, const std::string& text, Entries* seen = nullptr,
               bool cancel = false);

// Chooses a radio box's entry as a click does (the dialog hears of it).
void ClickRadio(wxRadioBox* radio, int selection);

// The texts and titles of the message boxes a script answered.
std::vector<std::string> MessageTexts(const guitest::ModalScript& script);
std::vector<std::string> MessageTitles(const guitest::ModalScript& script);

// The children of a window of a type, in creation order.
template <class T>
std::vector<T*> ChildrenOf(wxWindow* window) {
  std::vector<T*> found;
  for (wxWindow* child : window->GetChildren())
    if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  return found;
}

// Sends a mouse event to a canvas at canvas point (x, y).
void Mouse(TickCanvas* canvas, wxEventType type, int x, int y, bool left = false,
           bool right = false);
// A press at from, a move with the button held to to, the release there.
void Drag(TickCanvas* canvas, int fromX, int toX, int y, bool rightButton = false);

std::string StatusField(int i);

// 1D data of the kind written by the core's writer in the variant of code.
std::string WriteDataFile(const std::string& path, const std::vector<double>& values,
                          std::uint32_t kind, FileTypeCode code);
std::vector<double> ValuesOf(const DoubleArray& data);
// Equal bit for bit (NaNs included).
void ExpectSameValues(const DoubleArray& data, const std::vector<double>& expected);

// The rendered graph of a canvas.
wxImage Render(TickCanvas* canvas);
wxColour PixelOf(const wxImage& image, int x, int y);
// The rows of column x (from top to bottom inclusive) holding the colour.
std::vector<int> RowsWithColour(const wxImage& image, int x, int top, int bottom,
                                const wxColour& colour);

// Sets the program's preference "1D-Data:  Create New Window".
void SetNewWindowPreference(bool checked);

// The program with a working folder of its own: every 1D window test runs
// in it and checks for stray windows at the end.
class Graph1DTest : public guitest::StartedProgram {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& Folder() const { return folder_->Path(); }
  std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }
  // Writes the values with the core's writer and opens the file as the
  // main frame does; null (a failure) when that gave no window of the kind.
  template <class Window>
  Window* OpenFile(const std::vector<double>& values, const std::string& name,
                   std::uint32_t kind, FileTypeCode code = FileCode::Binary) {
    const std::string path = WriteDataFile(PathOf(name), values, kind, code);
    auto* window = dynamic_cast<Window*>(OpenDocument(path));
    EXPECT_NE(window, nullptr) << path;
    return window;
  }
  // A line graph of the values, opened from a file of the name.
  LineInfoWindow* OpenLineGraph(const std::vector<double>& values, const std::string& name,
                                FileTypeCode code = FileCode::Binary) {
    return OpenFile<LineInfoWindow>(values, name, Kind1DGeneral, code);
  }
  // The windows shown in frames of a kind, in creation order.
  template <class Frame>
  static auto OpenWindows() {
    std::vector<decltype(std::declval<Frame&>().Window())> windows;
    for (wxWindow* top : wxTopLevelWindows) {
      auto* frame = dynamic_cast<Frame*>(top);
      if (frame && !frame->IsBeingDeleted() && frame->Window()) windows.push_back(frame->Window());
    }
    return windows;
  }
  // Opens a 1D data file and shows its window.
  static ChildWindow* OpenDocument(const std::string& path);
  // Saves a screenshot of the screen when PHAX_SCREENSHOTS names a folder.
  void Screenshot(const std::string& name);

 private:
  std::unique_ptr<testfiles::TempDir> folder_;
  std::string savedWorkingFolder_;
};

}  // namespace graphtest
