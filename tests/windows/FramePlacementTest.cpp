// Where new document frames open: inside the main frame's client area,
// below its button bar, so that its menus stay within reach; one after the
// other they cascade by a title bar's height, and the cascade starts at the
// corner again once no document is open.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "rules/FramePlacement.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"

namespace {

class FramePlacementTest : public graphtest::Graph1DTest {
 protected:
  LineInfoWindow* Open(const std::string& name) {
    return OpenLineGraph({1, 2, 3, 2, 1}, name);
  }
};

TEST_F(FramePlacementTest, NewFramesCascadeInsideTheMainClientAreaBelowTheButtonBar) {
  ShellFrame* main = MainFrameOrNull();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->IsShown());
  const wxPoint origin = main->ClientToScreen(wxPoint(0, 0));
  const wxRect area(origin, main->GetClientSize());
  const wxToolBar* bar = main->GetToolBar();
  ASSERT_NE(bar, nullptr);
  const int barBottom = bar->GetScreenRect().GetBottom();

  std::vector<LineInfoFrame*> frames;
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    LineInfoWindow* window = Open(name);
    ASSERT_NE(window, nullptr);
    frames.push_back(window->GraphFrame());
  }
  Screenshot("frames-cascade");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const wxRect rect = frames[i]->GetScreenRect();
    EXPECT_TRUE(area.Contains(rect.GetTopLeft())) << i;
    EXPECT_GT(rect.GetTop(), barBottom) << "frame " << i << " covers the button bar";
    if (i == 0) {
      EXPECT_EQ(rect.GetTopLeft(), origin);
    } else {
      const wxPoint before = frames[i - 1]->GetScreenPosition();
      EXPECT_GE(rect.GetLeft() - before.x, kCascadeStep) << i;
      EXPECT_EQ(rect.GetLeft() - before.x, rect.GetTop() - before.y) << i;
    }
  }

  // All closed: the next one opens at the corner again.
  for (LineInfoFrame* frame : frames) frame->Close();
  ASSERT_TRUE(guitest::PumpUntil([] { return OpenWindows<LineInfoFrame>().empty(); }));
  LineInfoWindow* again = Open("d.bin");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GraphFrame()->GetScreenPosition(), origin);
}

}  // namespace
