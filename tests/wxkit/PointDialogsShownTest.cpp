// The coordinate and multiple-point dialogs shown by the program: their
// lines, fields and buttons as declared, the grid's row labels and headers,
// which cells the mode lets the user edit, paging through the buttons,
// refusals over the caller, the nested Save Options and format question.
// With PHAX_DIALOG_SHOTS set to a folder each first opening is captured.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "wxkit/DialogWindows.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PointDialogs.h"
#include "support/TestFiles.h"

namespace {

using dialogwindows::Screenshot;
using guitest::Click;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Named;
using guitest::Select;
using guitest::Text;
using guitest::Type;

// The grid's cell, row label and header windows.
std::string CellName(int row, int column) {
  // Builds the name the driver finds a grid cell by, "#", the grid's id, then row and column after
  // colons. Rows count on the page shown, so after Next row 0 is the eleventh point.
  return "#" + std::to_string(MultiplePointGrid) + ":" + std::to_string(row) + ":" +
         std::to_string(column);
}
wxTextCtrl* GridCell(const DialogDriver& d, int row, int column) {
  return Named<wxTextCtrl>(d, CellName(row, column));
}
// Returns an empty string when no label has that name, so a missing label fails the comparison
// instead of dereferencing null. Header below does the same.
std::string RowLabel(const DialogDriver& d, int row) {
  const std::string name =
      "label:#" + std::to_string(MultiplePointGrid) + ":" + std::to_string(row);
  wxStaticText* label = Named<wxStaticText>(d, name);
  return label ? std::string(label->GetLabel().utf8_str()) : std::string();
}
std::string Header(const DialogDriver& d, int column) {
  const std::string name =
      "header:#" + std::to_string(MultiplePointGrid) + ":" + std::to_string(column);
  wxStaticText* header = Named<wxStaticText>(d, name);
  return header ? std::string(header->GetLabel().utf8_str()) : std::string();
}

// Row i holds (i, 2i); three points give (0,0), (1,2), (2,4), the first two columns of the file
// the values test expects.
PointList MakePoints(int count) {
  PointList list(2, count, false, 0);
  for (int i = 0; i < count; ++i) {
    list[i][0] = i;
    list[i][1] = 2 * i;
  }
  return list;
}

// Value i is 0.5·i: three values give 0, 0.5, 1, and the twelfth (index 11) is 5.5.
DoubleArray MakeValues(int count) {
  DoubleArray values(count, false);
  for (int i = 0; i < count; ++i) values[i] = 0.5 * i;
  return values;
}

class PointDialogsShownTest : public guitest::StartedProgram {
 protected:
  // Puts default-constructed records in the four dialogs' entries before each test, so fields such
  // as x1..y2 show "0" and the insert mode starts at 0 whatever an earlier test typed.
  void SetUp() override {
    guitest::StartedProgram::SetUp();
    PointCoordinatesEntries = PointCoordinatesRecord();
    ThreePointEntries = ThreePointRecord();
    InsertImageDataEntries = InsertImageDataRecord();
    MultiplePointEntries = MultiplePointRecord();
  }
};

TEST_F(PointDialogsShownTest, PointCoordinatesShowTheCornersAndRefuseOverTheCaller) {
  ShellFrame* main = MainFrameOrNull();
  ModalScript script;
  // The handler runs once the dialog is modal. The refusal box it raises is answered by the
  // Message reply queued after it.
  script.Dialog([](DialogDriver& d) {
    Screenshot("point-coordinates");
    EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
    wxStaticText* corners = Named<wxStaticText>(d, "Valid Coordinates:  [0:0] [511:255]");
    wxTextCtrl* x1 = Named<wxTextCtrl>(d, "x1");
    wxTextCtrl* y2 = Named<wxTextCtrl>(d, "y2");
    ASSERT_TRUE(corners && x1 && y2);
    for (const char* name : {"x1", "y1", "x2", "y2"}) EXPECT_EQ(Text(d, name), "0") << name;
    // Two rows of two fields below the line, the buttons below them.
    EXPECT_GT(x1->GetPosition().y, corners->GetRect().GetBottom());
    EXPECT_GT(y2->GetPosition().y, x1->GetRect().GetBottom());
    EXPECT_GT(y2->GetPosition().x, x1->GetRect().GetRight());
    EXPECT_GT(d.Dialog().ButtonWithCode(DialogOk)->GetPosition().y, y2->GetRect().GetBottom());
    // 600 is above the upper bound 511, so OK is refused and the dialog stays open.
    Type(d, "x1", "600");
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    // x2 = 10 below x1 = 300 is accepted: the dialog checks only each value's range, not their
    // order.
    Type(d, "x1", "300");
    Type(d, "x2", "10");
    d.Press(DialogOk);
  });
  script.Message(AnswerOk);
  // x2 and y2 hold the same numbers as the upper corner in the label and the bound in the refusal,
  // while the fields show the reset record's zeros.
  int x1 = 0, y1 = 0, x2 = 511, y2 = 255;
  ASSERT_EQ(PointCoordinatesDialog(main, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 300);
  EXPECT_EQ(x2, 10);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Value of x1 must be >= 0 and <= 511");
  EXPECT_EQ(script.Messages()[0].title, "Invalid Points");
  EXPECT_EQ(script.Messages()[0].parent, main);
  // The refusal box is owned by the caller's window, not by the point dialog, and that window is
  // blocked while it shows.
  EXPECT_TRUE(script.Seen()[0].parentBlocked);
}

TEST_F(PointDialogsShownTest, ThreePointsRefuseALine) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("three-point-selection");
    EXPECT_EQ(d.Dialog().GetTitle(), "Three Point Selection");
    EXPECT_NE(Named<wxStaticText>(d, "Valid Range:  [-10:-10] [10:10]"), nullptr);
    const char* names[] = {"x1", "y1", "x2", "y2", "x3", "y3"};
    // (-1,-1), (0,0) and (1,1) lie on one line, so OK is refused. Setting y3 to 2 moves the third
    // point off it.
    const char* line[] = {"-1", "-1", "0", "0", "1", "1"};
    for (int i = 0; i < 6; ++i) Type(d, names[i], line[i]);
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    Type(d, "y3", "2");
    d.Press(DialogOk);
  });
  script.Message(AnswerOk);
  int p[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ThreePointSelectionDialog(MainFrameOrNull(), &p[0], &p[1], &p[2], &p[3], &p[4], &p[5],
                                      10, 10, true),
            1);
  EXPECT_EQ(p[5], 2);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "The 3 Selected Points to not Determine a Plane");
}

TEST_F(PointDialogsShownTest, InsertStandsItsFieldsInTwoColumnsAboveTheButtons) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("insert-image-data");
    EXPECT_EQ(d.Dialog().GetTitle(), "Insert Image/Picture/2D-Data");
    wxRadioBox* mode = Named<wxRadioBox>(d, "Insert Mode of Source Area");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetCount(), 5u);
    EXPECT_EQ(mode->GetSelection(), 0);
    wxButton* ok = d.Dialog().ButtonWithCode(DialogOk);
    wxButton* cancel = d.Dialog().ButtonWithCode(DialogCancel);
    // Source x, y; width, height; destination x, y.
    for (int i = 0; i < 6; i += 2) {
      ASSERT_NE(d.Text(i), nullptr);
      EXPECT_EQ(d.Text(i)->GetRect().GetRight(), ok->GetRect().GetRight()) << i;
      EXPECT_EQ(d.Text(i + 1)->GetRect().GetRight(), cancel->GetRect().GetRight()) << i;
      EXPECT_GE(d.Text(i + 1)->GetPosition().x, cancel->GetPosition().x) << i;
    }
    // Index 2 is the width field.
    EXPECT_EQ(std::string(d.Text(2)->GetValue().utf8_str()), "1") << "the first area is 1 x 1";
    // The mode chosen here comes back through the mode pointer, checked as 2 below.
    Select(mode, 2);
    d.Press(DialogOk);
  });
  int v[6] = {-1, -1, -1, -1, -1, -1};
  int mode = -1;
  ASSERT_EQ(InsertImageDataDialog(MainFrameOrNull(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                                  &mode, 63, 63, 99, 99),
            1);
  EXPECT_EQ(mode, 2);
}

TEST_F(PointDialogsShownTest, MultiplePointsPageThroughTheButtons) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("multiple-points-coordinates");
    EXPECT_EQ(d.Dialog().GetTitle(), "Define Coordinates X,Y");
    EXPECT_NE(Named<wxStaticText>(d, "Valid Coordinates:  [0:0] [99:49]"), nullptr);
    EXPECT_EQ(Header(d, 0), "X");
    EXPECT_EQ(Header(d, 1), "Y");
    EXPECT_EQ(RowLabel(d, 0), "  1");
    EXPECT_EQ(RowLabel(d, 9), " 10");
    // Ten rows of two cells use indexes 0 to 19, so index 20 finds no field.
    EXPECT_EQ(d.Text(20), nullptr) << "ten rows of two cells";
    // The cells of a row stand beside their label, the rows one below the
    // other.
    EXPECT_GT(GridCell(d, 0, 1)->GetPosition().x, GridCell(d, 0, 0)->GetRect().GetRight());
    EXPECT_GT(GridCell(d, 1, 0)->GetPosition().y, GridCell(d, 0, 0)->GetRect().GetBottom());
    EXPECT_TRUE(GridCell(d, 0, 0)->IsEnabled());
    // Previous is off on the first page and turns on once Next has moved to the second.
    EXPECT_FALSE(d.Dialog().ButtonWithCode(MultiplePointPrevious)->IsEnabled());
    for (int i = 0; i < 10; ++i) {
      GridCell(d, i, 0)->SetValue(std::to_string(i));
      GridCell(d, i, 1)->SetValue(std::to_string(40 + i));
    }
    d.Press(MultiplePointNext);
    EXPECT_EQ(RowLabel(d, 0), " 11");
    EXPECT_EQ(GridCell(d, 0, 0)->GetValue(), "");
    EXPECT_TRUE(d.Dialog().ButtonWithCode(MultiplePointPrevious)->IsEnabled());
    GridCell(d, 0, 0)->SetValue("99");
    GridCell(d, 0, 1)->SetValue("49");
    d.Press(MultiplePointPrevious);
    // Row 9 got 40 + 9 before Next. Its "49" surviving the round trip shows the first page's
    // entries are kept while paging.
    EXPECT_EQ(GridCell(d, 9, 1)->GetValue(), "49");
    d.Press(DialogOk);
  });
  PointList points;
  DoubleArray none;
  // The limits 0, 0, 99, 49 appear in the label as [0:0] [99:49]. The 11 points returned are ten
  // from page one plus one from page two, and point 10, (99, 49), sits exactly on the upper limits
  // and is accepted.
  ASSERT_EQ(
      MultiplePointSelectionDialog(MainFrameOrNull(), points, none, false, true, 0, 0, 99, 49), 1);
  ASSERT_EQ(points.Height(), 11);
  EXPECT_EQ(points[10][0], 99);
  EXPECT_EQ(points[10][1], 49);
}

TEST_F(PointDialogsShownTest, ValuesAreEditedBesideFixedCoordinatesAndSavedInTheFormatAsked) {
  testfiles::TempDir dir;
  const std::string file = dir.File("values.asc");
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("multiple-points-values");
    EXPECT_EQ(d.Dialog().GetTitle(), "Define Values at Coordinates X,Y");
    EXPECT_EQ(Header(d, 2), "Z");
    EXPECT_EQ(d.Text(9), nullptr) << "three rows for three points";
    // In this mode the X and Y cells are fixed and only Z can be edited. Row 2's Z shows 1,
    // MakeValues' 0.5·2.
    EXPECT_FALSE(GridCell(d, 0, 0)->IsEnabled());
    EXPECT_FALSE(GridCell(d, 0, 1)->IsEnabled());
    EXPECT_TRUE(GridCell(d, 0, 2)->IsEnabled());
    EXPECT_EQ(GridCell(d, 2, 2)->GetValue(), "1");
    EXPECT_EQ(d.Dialog().ButtonWithCode(MultiplePointNext), nullptr);
    EXPECT_EQ(d.Dialog().ButtonWithCode(MultiplePointSave)->GetLabel(), "Save Z");
    GridCell(d, 1, 2)->SetValue("0.125");
    // Save opens the nested Save Options, then the file chooser and the format question, all
    // before OK. The script's handlers below are used in that order.
    d.Press(MultiplePointSave);
    d.Press(DialogOk);
  });
  script.Dialog([](DialogDriver& d) {
    Screenshot("save-options");
    EXPECT_EQ(d.Dialog().GetTitle(), "Save Options");
    EXPECT_GE(d.Dialog().GetClientSize().GetWidth(), 280);
    wxCheckBox* xy = Named<wxCheckBox>(d, "Save XY-Coordinates");
    wxCheckBox* z = Named<wxCheckBox>(d, "Save Z-Values");
    ASSERT_TRUE(xy && z);
    EXPECT_TRUE(xy->GetValue());
    // Only XY is ticked at first. Ticking Z too makes each line of the file hold x, y and z.
    EXPECT_FALSE(z->GetValue());
    Click(z, true);
    d.Press(DialogOk);
  });
  // Answers the file chooser with the temporary path.
  script.File(file);
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Saving Multipoint Data");
    EXPECT_EQ(std::string(d.Text(0)->GetValue().utf8_str()), "%.6g");
    // "%.3f" applies to each value, each written after a space, so point 1 with its edited value
    // gives " 1.000 2.000 0.125".
    d.SetText(0, "%.3f");
    d.Press(DialogOk);
  });
  PointList points = MakePoints(3);
  DoubleArray values = MakeValues(3);
  ASSERT_EQ(
      MultiplePointSelectionDialog(MainFrameOrNull(), points, values, false, true, 0, 0, 9, 9), 1);
  // The edited Z cell is written back to the caller's array as well as to the file.
  EXPECT_EQ(values[1], 0.125);
  EXPECT_EQ(testfiles::ReadText(file),
            " 0.000 0.000 0.000\n 1.000 2.000 0.125\n 2.000 4.000 1.000\n");
}

TEST_F(PointDialogsShownTest, ReviewOffersOnlyOkAndSave) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("multiple-points-review");
    EXPECT_EQ(d.Dialog().GetTitle(), "Values at Coordinates X,Y");
    EXPECT_FALSE(GridCell(d, 0, 2)->IsEnabled());
    EXPECT_EQ(d.Dialog().ButtonWithCode(DialogCancel), nullptr);
    EXPECT_EQ(d.Dialog().ButtonWithCode(MultiplePointSave)->GetLabel(), "Save");
    EXPECT_TRUE(d.Dialog().ButtonWithCode(MultiplePointNext)->IsEnabled());
    // Twelve points fill one page of ten and a second of two. Next is off on that last page, where
    // row 1 is point 11 with value 0.5·11 = 5.5.
    d.Press(MultiplePointNext);
    EXPECT_FALSE(d.Dialog().ButtonWithCode(MultiplePointNext)->IsEnabled());
    EXPECT_EQ(GridCell(d, 1, 2)->GetValue(), "5.5");
    // Closing by the window's close box returns 0, the result this test checks.
    d.CloseBox();
  });
  PointList points = MakePoints(12);
  DoubleArray values = MakeValues(12);
  EXPECT_EQ(
      MultiplePointSelectionDialog(MainFrameOrNull(), points, values, false, false, 0, 0, 99, 99),
      0);
}

}  // namespace
