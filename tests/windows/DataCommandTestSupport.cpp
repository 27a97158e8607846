/*
 * Test support for the data-window command tests: setup, opening files, running commands and
 * reading results. SetUp starts the program, points the working and last-open folders at the
 * test's temporary folder, and sets three preferences through their menu check items. It then
 * selects the rectangle draw mode. Files are opened by running the Open menu command while a
 * ModalScript answers its file selector, then settling events and reading the active child frame.
 * Free helpers answer the multiple-point dialog, draw point selections and build pixel sets for
 * comparing masks.
 */
#include "windows/DataCommandTestSupport.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/App.h"
#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapWindow.h"
#include "forms/MultiplePointDialog.h"

namespace guitest {

void DataCommandTest::SetUp() {
  StartedProgram::SetUp();
  WorkingFolder = dir_.Path();
  LastOpenFolder = dir_.Path();
  // SetPreference toggles the menu check item, so each preference takes effect the same way a
  // user's menu choice would.
  SetPreference(kCmdPrefImageCreateNewWindow, true);
  SetPreference(kCmdPref2DDataCreateNewWindow, true);
  SetPreference(kCmdPrefDataOperationsInSelectedArea, false);
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
}

DataBitmapWindow* DataCommandTest::ActiveDataWindow() {
  auto* frame = dynamic_cast<DataBitmapFrame*>(ActiveChildFrame());
  return frame ? frame->DataOwner() : nullptr;
}

DataBitmapWindow* DataCommandTest::OpenFile(const std::string& path) {
  ModalScript script;
  // The script must exist before the command runs, because it answers the file selector that
  // kCmdFileOpen opens.
  script.File(path, 1);
  MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
  // Events are settled first, so the window that the open created is the active one when it is
  // read.
  Settle();
  return ActiveDataWindow();
}

void DataCommandTest::Run(int id) {
  MainFrameOrNull()->OnMenuCommand(id);
  Settle();
}

void DataCommandTest::RunIn(DataBitmapWindow* window, int id) {
  window->DataFrame()->OnMenuCommand(id);
  Settle();
}

DataBitmapWindow* DataCommandTest::RunForNewWindow(DataBitmapWindow* window, int id) {
  DataBitmapWindow* before = ActiveDataWindow();
  RunIn(window, id);
  DataBitmapWindow* after = ActiveDataWindow();
  // If the command changed the window in place or opened nothing, the active window is unchanged
  // and the result is null.
  return after != before ? after : nullptr;
}

void DataCommandTest::SetPreference(int id, bool on) { CheckMenuItem(id, on); }

std::string DataCommandTest::Title(const DataBitmapWindow* window) {
  return std::string(window->DataFrame()->GetTitle().utf8_str());
}

DataBitmapWindow* DataCommandTest::OpenImage(const char* name, const ByteField& image) {
  EXPECT_TRUE(testfiles::WriteFile(File(name), [&](FILE* f) { return image.WriteBinary(f); }));
  return OpenFile(File(name));
}

DataBitmapWindow* DataCommandTest::OpenData(const char* name, const DoubleField& data) {
  EXPECT_TRUE(testfiles::WriteFile(File(name), [&](FILE* f) { return data.WriteBinary(f); }));
  return OpenFile(File(name));
}

std::string DataCommandTest::Fixture(const char* name) {
  return std::string(PHAX_TEST_SOURCE_DIR) + "/windows/fixtures/" + name;
}

bool ShowsPrompt(const DialogDriver& d, const std::string& prompt) {
  // The whole UTF-8 label must equal the prompt, so a label that only contains the prompt does not
  // match.
  for (wxStaticText* label : d.Labels())
    if (label->GetLabel().utf8_str().data() == prompt) return true;
  return false;
}

std::function<void(DialogDriver&)> StartPointPhases(std::vector<std::string> phases) {
  return [phases](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Define Values at Coordinates X,Y");
    for (std::size_t i = 0; i < phases.size(); ++i) {
      // The text cell is named by the grid id, the row i and column 2; rows without such a field
      // are skipped.
      const std::string cell =
          "#" + std::to_string(MultiplePointGrid) + ":" + std::to_string(i) + ":2";
      if (wxTextCtrl* field = Named<wxTextCtrl>(d, cell))
        field->SetValue(wxString::FromUTF8(phases[i].c_str()));
    }
    d.Press(DialogOk);
  };
}

void DrawPoints(DataBitmapWindow* window, const fieldtest::Positions& points) {
  // The mode must be multiple points before ApplyDrawMode, so the canvas accepts the point list
  // set next.
  MainFrameOrNull()->OnMenuCommand(kCmdEditSelectMultiplePoints);
  window->Canvas()->ApplyDrawMode();
  window->Canvas()->ChangeSelection(
      [&](SelectionModel& s) { return s.SetMultiplePoints(fieldtest::Points(points)); });
}

Pixels MaskedPixels(const ByteField& picture) {
  Pixels masked;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture[y][x] == DisplayMasked) masked.emplace(x, y);
  return masked;
}

Pixels Rectangle(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  // The corners are inclusive, so Rectangle(1, 0, 2, 1) holds 4 pixels; if x1 > x2 or y1 > y2 the
  // set is empty.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.emplace(x, y);
  return pixels;
}

}  // namespace guitest
