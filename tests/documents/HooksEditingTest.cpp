// The editing of a line-centre set with the mouse: the straight starting
// lines, which node the pointer catches, node and line drags, and the edge.
#include <gtest/gtest.h>

#include <vector>

#include "documents/HooksEditing.h"

namespace {

using Action = HooksMouse::Action;
using Cursor = HooksMouseAnswer::Cursor;

HooksMouseAnswer Send(HooksEditor& e, Action action, double x, double y) {
  HooksMouse m;
  m.action = action;
  m.x = x;
  m.y = y;
  return e.Handle(m);
}

TEST(HooksEditingTest, StraightLinesSpreadEvenly) {
  const Hooks h = StraightHooks(3, 4, 400, 300);
  ASSERT_EQ(h.lines, 3);
  EXPECT_EQ(h.width, 400);
  EXPECT_EQ(h.height, 300);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(h.line[i].nodes, 4);
    EXPECT_EQ(h.line[i].wavelength, 0.0);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(h.line[i].x[k], 100 * (i + 1));
      EXPECT_EQ(h.line[i].y[k], 60 * (k + 1));
    }
  }
  // Integer divisions: 7 / 2 and 10 / 5 ... 40 / 5 on a 7 x 10 picture.
  const Hooks odd = StraightHooks(1, 4, 7, 10);
  EXPECT_EQ(odd.line[0].x[0], 3);
  EXPECT_EQ(std::vector<int>(odd.line[0].y, odd.line[0].y + 4), (std::vector<int>{2, 4, 6, 8}));
}

TEST(HooksEditingTest, PointerCatchesTheFirstNodeWithinThreePixels) {
  HooksEditor e;
  e.Set() = StraightHooks(2, 4, 30, 50);  // lines at x 10 and 20, nodes at y 10, 20, 30, 40
  // Move the second line's first node next to the first line's.
  e.Set().line[1].x[0] = 14;
  e.Set().line[1].y[0] = 11;
  EXPECT_EQ(Send(e, Action::Other, 13.9, 12.5).cursor, Cursor::Cross);
  EXPECT_EQ(e.SelectedLine(), 0) << "both within reach: the lower line wins";
  EXPECT_EQ(e.SelectedNode(), 0);
  Send(e, Action::Other, 17.0, 14.0);
  EXPECT_EQ(e.SelectedLine(), 1);
  EXPECT_EQ(Send(e, Action::Other, 17.0, 15.0).cursor, Cursor::Arrow) << "4 rows away";
  EXPECT_EQ(e.SelectedLine(), -1);
  EXPECT_EQ(e.SelectedNode(), -1);
}

TEST(HooksEditingTest, LeftDragMovesTheNodeAndStopsAtTheEdge) {
  HooksEditor e;
  e.Set() = StraightHooks(1, 4, 40, 50);  // x 20, y 10 20 30 40
  Send(e, Action::Other, 21, 29);
  const HooksMouseAnswer press = Send(e, Action::LeftDown, 21, 29);
  EXPECT_TRUE(press.capture);
  EXPECT_TRUE(press.warp);
  EXPECT_EQ(press.warpX, 20);
  EXPECT_EQ(press.warpY, 30);
  EXPECT_EQ(press.cursor, Cursor::Keep);
  EXPECT_EQ(Send(e, Action::Drag, 25.7, 33.2).changedLine, 0);
  EXPECT_EQ(e.Set().line[0].x[2], 25);
  EXPECT_EQ(e.Set().line[0].y[2], 33);
  Send(e, Action::Drag, -40, 900);
  EXPECT_EQ(e.Set().line[0].x[2], 0);
  EXPECT_EQ(e.Set().line[0].y[2], 49);
  EXPECT_EQ(e.Set().line[0].x[1], 20) << "the other nodes stay";
  EXPECT_TRUE(Send(e, Action::LeftUp, 0, 49).release);
  EXPECT_FALSE(e.NodeDrag());
  // Without a drag a move only selects.
  EXPECT_EQ(Send(e, Action::Drag, 5, 5).changedLine, -1);
}

TEST(HooksEditingTest, RightDragMovesTheWholeLineRigidly) {
  HooksEditor e;
  e.Set() = StraightHooks(2, 4, 30, 50);
  Send(e, Action::Other, 20, 10);
  EXPECT_EQ(Send(e, Action::RightDown, 20, 10).cursor, Cursor::Hand);
  EXPECT_EQ(Send(e, Action::Drag, 26, 3).changedLine, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(e.Set().line[1].x[k], 26);
    EXPECT_EQ(e.Set().line[1].y[k], 3 + 10 * k);
  }
  // Near the edge the other nodes may leave the picture.
  Send(e, Action::Drag, 29, 49);
  EXPECT_EQ(e.Set().line[1].y[0], 49);
  EXPECT_EQ(e.Set().line[1].y[3], 79);
  EXPECT_EQ(e.Set().line[0].x[0], 10) << "the other line stays";
  Send(e, Action::RightUp, 29, 49);
  EXPECT_FALSE(e.LineDrag());
  // Pressing where no node is selects none and moves nothing.
  Send(e, Action::Other, 2, 2);
  EXPECT_FALSE(Send(e, Action::LeftDown, 2, 2).warp);
  EXPECT_EQ(Send(e, Action::Drag, 4, 4).changedLine, -1);
}

}  // namespace
