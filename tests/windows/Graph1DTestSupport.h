// Helpers of the tests of the 1D windows: answers for their text entries,
// message boxes and dialogs, mouse events in canvas coordinates, the status
// line, files of 1D data written by the core, and the pixels of a rendered
// graph.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "data/DoubleArray.h"
#include "support/TestFiles.h"

class TickCanvas;

namespace graphtest {

// What the answered boxes and entries showed.
struct Seen {
  std::vector<std::string> messages;  // message texts
  std::vector<std::string> titles;    // message titles
  std::vector<std::string> prompts;   // text entry prompts
  std::vector<std::string> defaults;  // text entry start values
};

// Answers a message box with a button id and records its text and title.
class AnswerBox : public wxExpectModalBase<wxMessageDialog, AnswerBox> {
 public:
  AnswerBox(int reply, Seen* seen) : reply_(reply), seen_(seen) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override;

 private:
  int reply_;
  Seen* seen_;
};

// Answers a text entry with a text (OK) or Cancel.
class AnswerText : public wxExpectModalBase<wxTextEntryDialog, AnswerText> {
 public:
  AnswerText(std::string text, Seen* seen, int reply = wxID_OK)
      : text_(std::move(text)), seen_(seen), reply_(reply) {}

 protected:
  int OnInvoked(wxTextEntryDialog* dialog) const override;

 private:
  std::string text_;
  Seen* seen_;
  int reply_;
};

// Runs an action on a dialog of the program and answers with the reply, or
// (kDialogsOwnAnswer) with the code the dialog set for itself.
constexpr int kDialogsOwnAnswer = -12345;
class AnswerDialog : public wxExpectModalBase<wxDialog, AnswerDialog> {
 public:
  AnswerDialog(std::function<void(wxDialog*)> action, int reply)
      : action_(std::move(action)), reply_(reply) {}

 protected:
  int OnInvoked(wxDialog* dialog) const override {
    // Message boxes and text entries have answers of their own.
    if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxTextEntryDialog*>(dialog))
      return wxID_NONE;
    if (action_) action_(dialog);
    return reply_ == kDialogsOwnAnswer ? dialog->GetReturnCode() : reply_;
  }

 private:
  std::function<void(wxDialog*)> action_;
  int reply_;
};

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
  // Saves a screenshot of the screen when PHAX_SCREENSHOTS names a folder.
  void Screenshot(const std::string& name);

 private:
  std::unique_ptr<testfiles::TempDir> folder_;
  std::string savedWorkingFolder_;
};

}  // namespace graphtest
