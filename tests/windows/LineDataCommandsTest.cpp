// Values along a line in the running program: the line drawn (or entered)
// in a data window opens as a table, a line graph, a projection or Abel
// integral data; the values are the core's values along the same line of
// the window's data, image or display picture, in the order drawn; the 1D
// kinds, the names and the protocol line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/ImageFiles.h"
#include "wxkit/DialogWindows.h"
#include "support/FieldBuilders.h"
#include "windows/ChildFrame.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/Table1DWindow.h"

namespace {

// v(x, y) = x + 10 y - 0.5 on 12 x 8.
DoubleField Plane() {
  DoubleField data(12, 8, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) data[y][x] = x + 10.0 * y - 0.5;
  data.SetKind(Kind2DPhase);
  return data;
}

ChildWindow* ActiveDocument() {
  auto* frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  return frame ? frame->Owner() : nullptr;
}

class LineDataCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);  // draw lines
  }
  static void DrawLine(DataBitmapWindow* window, int x1, int y1, int x2, int y2) {
    window->Canvas()->ApplyDrawMode();
    ASSERT_TRUE(window->Canvas()->ChangeSelection(
        [&](SelectionModel& s) { return s.SetLine(x1, y1, x2, y2); }));
  }
};

TEST_F(LineDataCommandsTest, EachCommandOpensTheValuesAlongTheLineInItsWindow) {
  DataBitmapWindow* window = OpenData("b.pha", Plane());
  ASSERT_NE(window, nullptr);
  // Drawn from right to left: the values come from right to left.
  DrawLine(window, 10, 1, 2, 6);
  const std::vector<double> expected = fieldtest::Values(Plane().GetLineData(10, 1, 2, 6));
  ASSERT_EQ(expected.size(), 9u);
  ASSERT_EQ(expected.front(), 19.5);
  ASSERT_EQ(expected.back(), 61.5);

  // The table and the line graph take the source's name as it is.
  RunIn(window, kCmdInfoLineData);
  auto* table = dynamic_cast<DataWindow1D*>(ActiveDocument());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(fieldtest::Values(table->Panel()->GetValues()), expected);
  EXPECT_EQ(std::string(table->FileName()), File("b.pha"));
  EXPECT_NE(guitest::ProtocolContents().find(
                "\n\"Phase:  b.pha\"  Retrieving Data along Line (10:1)(2:6)"),
            std::string::npos);

  RunIn(window, kCmdInfoLineGraph);
  auto* graph = dynamic_cast<LineInfoWindow*>(ActiveDocument());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(fieldtest::Values(graph->Data()), expected);
  EXPECT_EQ(std::string(graph->FileName()), File("b.pha"));

  // The projection windows take the extension of their kind.
  const struct {
    int id;
    std::uint32_t kind;
    const char* extension;
  } projections[] = {
      {kCmdTomoGetSingleProjection, Kind1DProjection, ".pjn"},
      {kCmdAbelGetIntegralData, Kind1DAbelIntegral, ".abl"},
  };
  for (const auto& p : projections) {
    SCOPED_TRACE(p.id);
    RunIn(window, p.id);
    auto* projection = dynamic_cast<ProjectionWindow*>(ActiveDocument());
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(projection->Data().Kind(), p.kind);
    EXPECT_EQ(fieldtest::Values(projection->Data()), expected);
    EXPECT_EQ(std::string(projection->FileName()), File((std::string("b") + p.extension).c_str()));
  }
}

TEST_F(LineDataCommandsTest, ImagesGiveTheirPixelsPicturesTheirIndices) {
  const ByteField image = fieldtest::Ramp(9, 6);
  DataBitmapWindow* window = OpenImage("r.img", image);
  ASSERT_NE(window, nullptr);
  DrawLine(window, 0, 5, 8, 0);
  RunIn(window, kCmdTomoGetSingleProjection);
  auto* projection = dynamic_cast<ProjectionWindow*>(ActiveDocument());
  ASSERT_NE(projection, nullptr);
  EXPECT_EQ(fieldtest::Values(projection->Data()),
            fieldtest::Values(image.GetLineData(0, 5, 8, 0)));
  EXPECT_EQ(projection->Data()[0], 50.0);

  // A 256-colour picture: the indices of its picture, not any data.
  ByteField indices(5, 3, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) indices[y][x] = static_cast<unsigned char>(200 + 10 * y + x);
  ASSERT_TRUE(testfiles::WriteFile(File("c.bmp"), [&](FILE* f) {
    return WriteBmpFile(f, indices, fieldtest::Distinct());
  }));
  DataBitmapWindow* picture = OpenFile(File("c.bmp"));
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  DrawLine(picture, 1, 0, 3, 2);
  RunIn(picture, kCmdInfoLineGraph);
  auto* graph = dynamic_cast<LineInfoWindow*>(ActiveDocument());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(fieldtest::Values(graph->Data()), (std::vector<double>{201, 212, 223}));
}

TEST_F(LineDataCommandsTest, WithoutALineTheUserEntersItsEnds) {
  DataBitmapWindow* window = OpenData("b.pha", Plane());
  ASSERT_NE(window, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  // A line of one pixel is no line: the ends are asked for, within the
  // picture's corners; Cancel opens nothing.
  window->Canvas()->ApplyDrawMode();
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetLine(3, 3, 3, 3); });
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
      d.Press(DialogCancel);
    });
    RunIn(window, kCmdInfoLineData);
    EXPECT_EQ(guitest::OpenWindowCount(), windows);
  }
  guitest::ModalScript script;
  script.Dialog(dialogwindows::AnswerTwoPoints("Valid Coordinates:  [0:0] [11:7]",
                                               {"11", "7", "0", "0"}));
  RunIn(window, kCmdTomoGetSingleProjection);
  auto* projection = dynamic_cast<ProjectionWindow*>(ActiveDocument());
  ASSERT_NE(projection, nullptr);
  EXPECT_EQ(fieldtest::Values(projection->Data()),
            fieldtest::Values(Plane().GetLineData(11, 7, 0, 0)));
  EXPECT_NE(guitest::ProtocolContents().find("Retrieving Data along Line (11:7)(0:0)"),
            std::string::npos);

  // Frequency data offer none of the four.
  DoubleField spectrum = fieldtest::TiltedPlane(8, 4).ForwardFft();
  DataBitmapWindow* frequency = OpenData("s.frq", spectrum);
  ASSERT_EQ(frequency->Kind(), WindowKind::Frequency);
  for (int id :
       {kCmdInfoLineData, kCmdInfoLineGraph, kCmdTomoGetSingleProjection, kCmdAbelGetIntegralData})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
}

}  // namespace
