// The Information menu in the running program: the reports in their boxes
// and the protocol, the values at the selected points, the column and row
// sums as Abel integral data; the windows each command serves. The numbers
// are those of small hand-made fields.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "forms/MultiplePointDialog.h"
#include "support/FieldBuilders.h"
#include "windows/ChildFrame.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/ProjectionWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// Pads a number's digits on the right with spaces to ten characters, the width the expected report
// strings give each value; "3.5" becomes "3.5" and seven spaces.
std::string G(const std::string& digits) { return digits + std::string(10 - digits.size(), ' '); }

class InformationCommandsTest : public guitest::DataCommandTest {
 protected:
  // The canvas takes the current draw mode before the selection is set. The tests that switch to
  // line drawing call ApplyDrawMode again with no rectangle, and the reports then cover only the
  // whole picture. ASSERT_TRUE may stand here because the helper returns void.
  static void DrawRectangle(DataBitmapWindow* window, int x1, int y1, int x2, int y2) {
    window->Canvas()->ApplyDrawMode();
    ASSERT_TRUE(window->Canvas()->ChangeSelection(
        [&](SelectionModel& s) { return s.SetRectangle(x1, y1, x2, y2); }));
  }
  // Runs the command and answers its one box; the box shown.
  static guitest::Shown ReportOf(DataBitmapWindow* window, int id) {
    // The script expects exactly one message box. If none appeared, an empty Shown is returned so
    // that indexing Messages() stays in range after the failed expectation.
    ModalScript script;
    script.Message();
    RunIn(window, id);
    EXPECT_EQ(script.Messages().size(), 1u);
    return script.Messages().empty() ? guitest::Shown() : script.Messages()[0];
  }
};

// Masking (0,0) and (2,1) hides the values 1 and 6. The rectangle [1:0][2:1] covers 2, 3, 5 and 6,
// so the area has 4 points with 1 masked.
TEST_F(InformationCommandsTest, ReportsGoToABoxAndToTheProtocol) {
  DataBitmapWindow* window = OpenImage("p.img", fieldtest::ImageFromRows({{1, 2, 3}, {4, 5, 6}}));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(0, 0, 1, 1));
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(2, 1, 1, 1));
  // Drawn from the lower right: the heading shows the ordered corners.
  DrawRectangle(window, 2, 1, 1, 0);
  const std::string title = Title(window);

  guitest::Shown shown = ReportOf(window, kCmdInfoNumberOfMaskedPoints);
  // The whole picture averages 21 / 6 = 3.5, and its unmasked points average (2 + 3 + 4 + 5) / 4 =
  // 3.5. The area gives 16 / 4 = 4 with masked values and (2 + 3 + 5) / 3 = 3.3333333 without.
  const std::string masked =
      "\nWhole Image:\nTotal: 6   Masked: 2   Unmasked: 4"
      "\n\nArea [1:0][2:1] in Image:\nTotal: 4   Masked: 1   Unmasked: 3";
  EXPECT_EQ(shown.title, "Number of Masked Points");
  EXPECT_EQ(shown.text, masked);
  EXPECT_EQ(shown.type, MessageWarning);
  // Each report is also appended to the protocol. There it is headed by the window's title in
  // quotes and the report's name, followed by the same text as the box.
  EXPECT_NE(guitest::ProtocolContents().find("\n\"" + title + "\"  Number of Masked Points" +
                                             masked + "\n"),
            std::string::npos);

  shown = ReportOf(window, kCmdInfoAverageValue);
  EXPECT_EQ(shown.title, "Average of Points");
  const std::string average =
      "\nWhole Image:\nAverage: " + G("3.5") + "   :Includes Masked Values\nAverage: " + G("3.5") +
      "   :Excludes Masked Values\n\nArea [1:0][2:1] in Image:\nAverage: " + G("4") +
      "   :Includes Masked Values\nAverage: " + G("3.3333333") + "   :Excludes Masked Values";
  EXPECT_EQ(shown.text, average);
  EXPECT_NE(guitest::ProtocolContents().find("\n\"" + title + "\"  Average" + average + "\n"),
            std::string::npos);

  shown = ReportOf(window, kCmdInfoSum);
  EXPECT_EQ(shown.title, "Sum of Points");
  EXPECT_EQ(shown.text.substr(0, 24), "\nWhole Image:\nSum: 21   ");

  shown = ReportOf(window, kCmdInfoExtremeValues);
  EXPECT_EQ(shown.title, "Extreme Values");
  // The smallest value in the area is the 2 at (1,0). The extreme report writes the corners with a
  // space between them, unlike the masked-points heading.
  EXPECT_NE(shown.text.find("\n\nArea [1:0] [2:1] in Image:\nMin: (   1:   0)  " + G("2")),
            std::string::npos);

  // Without a rectangle (another draw mode) only the whole picture.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);
  window->Canvas()->ApplyDrawMode();
  shown = ReportOf(window, kCmdInfoNumberOfMaskedPoints);
  EXPECT_EQ(shown.text, "\nWhole Image:\nTotal: 6   Masked: 2   Unmasked: 4");
  EXPECT_TRUE(window->IsSaved()) << "nothing changes";
}

TEST_F(InformationCommandsTest, FullyMaskedDataSayThatNoUnmaskedValuesExist) {
  DataBitmapWindow* window = OpenData("m.dat", fieldtest::TiltedPlane(4, 3));
  ASSERT_NE(window, nullptr);
  // A 4 x 3 mask from (0,0) covers every point. Sum and extremes must then say so in words rather
  // than print nan or a -1 sentinel, while the average excluding masked values prints 0.
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(0, 0, 4, 3));
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);  // no rectangle
  window->Canvas()->ApplyDrawMode();
  const std::string title = Title(window);
  for (int id : {kCmdInfoSum, kCmdInfoExtremeValues}) {
    SCOPED_TRACE(id);
    const guitest::Shown shown = ReportOf(window, id);
    const std::string last = shown.text.substr(shown.text.rfind('\n'));
    EXPECT_EQ(last,
              id == kCmdInfoSum ? "\nSum: No Unmasked Values" : "\nMin, Max: No Unmasked Values");
    EXPECT_EQ(shown.text.find("nan"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.text.find("-1"), std::string::npos) << shown.text;
    EXPECT_NE(guitest::ProtocolContents().find(last + "\n"), std::string::npos);
  }
  const guitest::Shown average = ReportOf(window, kCmdInfoAverageValue);
  EXPECT_EQ(average.text.substr(average.text.rfind('\n')),
            "\nAverage: " + G("0") + "   :Excludes Masked Values");
}

// For frequency data, only the extreme values and the masked-point count are enabled. The extreme
// report shows no Area section even with a rectangle drawn.
TEST_F(InformationCommandsTest, FrequencyDataOfferTheirPowerRangeAndMaskedPointsOnly) {
  DoubleField wave(8, 4, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) wave[y][x] = 1.0 + std::cos(3.141592653589793 * x / 2);
  DataBitmapWindow* spectrum = OpenData("s.frq", wave.ForwardFft());
  ASSERT_NE(spectrum, nullptr);
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  for (int id : {kCmdInfoDataAtPoints, kCmdInfoSum, kCmdInfoSumOfColumns, kCmdInfoSumOfRows,
                 kCmdInfoAverageValue, kCmdInfoNumberOfResidues})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
  for (int id : {kCmdInfoExtremeValues, kCmdInfoNumberOfMaskedPoints})
    EXPECT_TRUE(TheMenuBar()->IsEnabled(id)) << id;
  DrawRectangle(spectrum, 0, 0, 3, 3);
  // (+-2, 0) carry (8 * 4 / 2)^2 = 256; the rest of the spectrum nothing.
  const guitest::Shown shown = ReportOf(spectrum, kCmdInfoExtremeValues);
  double min = -1, max = -1;
  ASSERT_EQ(std::sscanf(shown.text.c_str(), "\nMin: %lf   Max: %lf", &min, &max), 2);
  EXPECT_NEAR(min, 0.0, 1e-9);
  EXPECT_NEAR(max, 256.0, 1e-9);
  EXPECT_EQ(shown.text.find("Area"), std::string::npos);
}

// atan2 around (2.5,2.5) winds once through the 6 x 6 field, which yields a single residue. The
// border holds 6 * 4 - 4 = 20 pixels, and the density is 1 / 36 = 0.0277778.
TEST_F(InformationCommandsTest, ResiduesOfWrappedPhase) {
  DoubleField phase(6, 6, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) phase[y][x] = std::atan2(y - 2.5, x - 2.5);
  phase.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* window = OpenData("v.m2p", phase);
  ASSERT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);  // no rectangle
  window->Canvas()->ApplyDrawMode();
  const guitest::Shown shown = ReportOf(window, kCmdInfoNumberOfResidues);
  EXPECT_EQ(shown.title, "Number of Residues");
  EXPECT_EQ(shown.text,
            "\nWhole Field:\nNumber of Borderpixels:   20\nNumber of + Residues:     0\n"
            "Number of - Residues:     1\nMinimum Number of Pairs:  1\n"
            "Density:                  0.0277778");
  EXPECT_NE(guitest::ProtocolContents().find("  Number of Residues\nWhole Field:"),
            std::string::npos);
  // The command is disabled for data that are not wrapped phase. Running it there anyway opens no
  // dialog or box.
  DataBitmapWindow* other = OpenData("g.dat", fieldtest::TiltedPlane(4, 4));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdInfoNumberOfResidues));
  ModalScript none;
  RunIn(other, kCmdInfoNumberOfResidues);
  EXPECT_TRUE(none.Seen().empty());
}

// The column sums open in a projection window of Abel integral kind. Its file name is the image's
// own name with the ending .abl.
TEST_F(InformationCommandsTest, ColumnAndRowSumsOpenAsAbelIntegralData) {
  DataBitmapWindow* window = OpenImage("r.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(window, nullptr);
  RunIn(window, kCmdInfoSumOfColumns);
  auto* frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  ASSERT_NE(frame, nullptr);
  auto* columns = dynamic_cast<ProjectionWindow*>(frame->Owner());
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->Data().Kind(), Kind1DAbelIntegral);
  // Column x: x + (10 + x) + (20 + x).
  EXPECT_EQ(fieldtest::Values(columns->Data()), (std::vector<double>{30, 33, 36, 39}));
  EXPECT_EQ(std::string(columns->FileName()), File("r.abl"));

  // The invalid value adds nothing to its row, so row 0 sums to 1.5 and row 1 to 2 + 3 = 5.
  DataBitmapWindow* data = OpenData("d.dat", fieldtest::FromRows({{1.5, InvalidValue}, {2, 3}}));
  RunIn(data, kCmdInfoSumOfRows);
  frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  auto* rows = dynamic_cast<ProjectionWindow*>(frame->Owner());
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(fieldtest::Values(rows->Data()), (std::vector<double>{1.5, 5.0}));
}

// The rectangle is drawn from (2,0) to (0,1) and comes out ordered as x1 = 0, x2 = 2. The grid has
// one row per corner, holding x, y and the value. A missing cell is recorded as "?" so the
// comparison fails visibly instead of crashing.
TEST_F(InformationCommandsTest, PointDataShowTheRawValuesAtTheRectanglesCorners) {
  DataBitmapWindow* window =
      OpenData("d.dat", fieldtest::FromRows({{1.5, 2, InvalidValue}, {4, 5, 6.25}}));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(0, 0, 3, 2));  // masked values show too
  DrawRectangle(window, 2, 0, 0, 1);
  std::vector<std::string> cells;
  ModalScript script;
  script.Dialog([&cells](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Values at Coordinates X,Y");  // read-only
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column) {
        // Each cell is named "#", the grid's number, the row and the column, joined by colons.
        const std::string name = "#" + std::to_string(MultiplePointGrid) + ":" +
                                 std::to_string(row) + ":" + std::to_string(column);
        auto* cell = guitest::Named<wxTextCtrl>(d, name);
        cells.push_back(cell ? std::string(cell->GetValue().utf8_str()) : "?");
      }
    d.Press(DialogOk);
  });
  RunIn(window, kCmdInfoDataAtPoints);
  // (x1, y1), (x2, y1), (x1, y2), (x2, y2); the invalid value shows empty.
  EXPECT_EQ(cells, (std::vector<std::string>{"0", "0", "1.5", "2", "0", "", "0", "1", "4", "2",
                                             "1", "6.25"}));
}

}  // namespace
