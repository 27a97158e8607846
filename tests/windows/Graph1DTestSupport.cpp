/*
 * Helpers for the 1D window tests: they answer queued text-entry dialogs and record what those
 * dialogs showed, send mouse events and pixel-by-pixel drags to a canvas, read status bar fields
 * and rendered pixels, and write data files through DoubleArray's own writer. Graph1DTest gives
 * each test a fresh temporary folder as the program's WorkingFolder and restores the previous
 * folder in TearDown. Its OpenDocument opens a file the way the program does, then pumps events so
 * that the new window is laid out before the test inspects it.
 */
#include "windows/Graph1DTestSupport.h"

#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>

#include <cstdlib>

#include "app/App.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "windows/Data1DDocuments.h"
#include "windows/OpenDocuments.h"
#include "windows/GraphWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/TickCanvas.h"

namespace graphtest {

// The lambda captures text and the pointer by value, so it still works when the script runs it
// later, after this call has returned. The prompt and default are recorded before text is entered,
// so defaults holds the field's starting value rather than the answer.
void EnterText(guitest::ModalScript& script, const std::string& text, Entries* seen, bool cancel) {
  script.Dialog([text, seen, cancel](guitest::DialogDriver& dialog) {
    if (seen) {
      std::string prompt;
      // All label lines of the dialog are joined with '\n', with no separator before the first
      // line; a dialog with no labels records an empty prompt.
      for (wxStaticText* line : dialog.Labels()) {
        if (!prompt.empty()) prompt += "\n";
        prompt += line->GetLabel().utf8_str();
      }
      seen->prompts.push_back(prompt);
      seen->defaults.emplace_back(dialog.Text(0)->GetValue().utf8_str());
    }
    dialog.SetText(0, text);
    dialog.Press(cancel ? DialogCancel : DialogOk);
  });
}

void ClickRadio(wxRadioBox* radio, int selection) { guitest::Select(radio, selection); }

std::vector<std::string> MessageTexts(const guitest::ModalScript& script) {
  std::vector<std::string> texts;
  for (const guitest::Shown& shown : script.Messages()) texts.push_back(shown.text);
  return texts;
}

std::vector<std::string> MessageTitles(const guitest::ModalScript& script) {
  std::vector<std::string> titles;
  for (const guitest::Shown& shown : script.Messages()) titles.push_back(shown.title);
  return titles;
}

void Mouse(TickCanvas* canvas, wxEventType type, int x, int y, bool left, bool right) {
  guitest::Mouse(canvas, type, x, y, left, right);
}

// For fromX 2 and toX 5, this sends a press at 2, motions at 3, 4 and 5, and a release at 5. When
// fromX equals toX, step is -1 and the loop sends no motion at all.
void Drag(TickCanvas* canvas, int fromX, int toX, int y, bool rightButton) {
  Mouse(canvas, rightButton ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, fromX, y);
  const int step = toX > fromX ? 1 : -1;
  for (int x = fromX + step; x != toX + step; x += step)
    Mouse(canvas, wxEVT_MOTION, x, y, !rightButton, rightButton);
  Mouse(canvas, rightButton ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, toX, y);
}

std::string StatusField(int i) {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(i).utf8_str());
}

// The "%.17g" format writes every double with enough digits to read back the same value.
// EXPECT_TRUE is used rather than ASSERT, so the path is still returned when writing fails.
std::string WriteDataFile(const std::string& path, const std::vector<double>& values,
                          std::uint32_t kind, FileTypeCode code) {
  const DoubleArray data = fieldtest::FromValues(values, kind);
  EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* file) {
    return data.Write(file, code, "%.17g", '\n', "");
  }));
  return path;
}

std::vector<double> ValuesOf(const DoubleArray& data) {
  return std::vector<double>(data.Data(), data.Data() + data.Length());
}

void ExpectSameValues(const DoubleArray& data, const std::vector<double>& expected) {
  // The ASSERT stops the test when the lengths differ, so the loop below never indexes past the
  // end of expected.
  ASSERT_EQ(data.Length(), static_cast<int>(expected.size()));
  for (int i = 0; i < data.Length(); ++i)
    EXPECT_EQ(fieldtest::Bits(data[i]), fieldtest::Bits(expected[static_cast<std::size_t>(i)]))
        << "value " << i << ": " << data[i] << " != " << expected[static_cast<std::size_t>(i)];
}

wxImage Render(TickCanvas* canvas) { return canvas->RenderGraph().ConvertToImage(); }

wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::vector<int> RowsWithColour(const wxImage& image, int x, int top, int bottom,
                                const wxColour& colour) {
  std::vector<int> rows;
  for (int y = top; y <= bottom; ++y)
    if (PixelOf(image, x, y) == colour) rows.push_back(y);
  return rows;
}

void SetNewWindowPreference(bool checked) { CheckMenuItem(kCmdPref1DDataCreateNewWindow, checked); }

// The base SetUp runs first, so the program exists before its global WorkingFolder and the menu
// preference are changed.
void Graph1DTest::SetUp() {
  StartedProgram::SetUp();
  folder_ = std::make_unique<testfiles::TempDir>();
  savedWorkingFolder_ = WorkingFolder;
  WorkingFolder = folder_->Path();
  // With this preference off, opening a file reuses windows instead of creating new ones, so every
  // test starts from the same state.
  SetNewWindowPreference(false);
}

void Graph1DTest::TearDown() {
  // These pending targets are cleared before the base TearDown, so none of them is left pointing
  // at a window created by this test.
  PendingSubtract1DSource = nullptr;
  PendingMultiLineTarget = nullptr;
  PendingTomoInputTarget = nullptr;
  WorkingFolder = savedWorkingFolder_;
  StartedProgram::TearDown();
}

ChildWindow* Graph1DTest::OpenDocument(const std::string& path) {
  ChildWindow* window = OpenDataArrayDocument(path.c_str());
  ShowOpenedDocument(window);
  // Pumps events so the shown window is sized and painted before the caller inspects it.
  guitest::Settle();
  return window;
}

void Graph1DTest::Screenshot(const std::string& name) { guitest::Screenshot(name); }

}  // namespace graphtest
