/*
 * Builds new line sets and turns mouse events into edits of a line set. Hovering selects the first
 * node within reach, a press grabs it and moves the pointer onto it, and a drag either moves that
 * node alone (left button) or shifts its whole line (right button). The selection and the two drag
 * flags persist between calls, and Reset clears them.
 */
#include "documents/HooksEditing.h"

#include <algorithm>
#include <cstdlib>

Hooks StraightHooks(int lines, int nodes, int width, int height) {
  Hooks hooks;
  hooks.width = width;
  hooks.height = height;
  hooks.lines = lines;
  for (int i = 0; i < lines; ++i) {
    CurvePoints& line = hooks.line[i];
    line.nodes = nodes;
    for (int k = 0; k < nodes; ++k) {
      // Lines and nodes are spaced at equal integer steps that leave a gap before the first and
      // after the last; e.g. 3 lines over a width of 400 sit at x = 100, 200 and 300.
      line.x[k] = (i + 1) * width / (lines + 1);
      line.y[k] = (k + 1) * height / (nodes + 1);
    }
  }
  return hooks;
}

void HooksEditor::Reset() {
  nodeDrag_ = false;
  lineDrag_ = false;
  line_ = -1;
  node_ = -1;
}

namespace {

// Truncated toward zero, then kept inside 0 .. size - 1.
int PixelOf(double position, int size) {
  // The first clamp keeps the value within int range before the cast; the second maps, e.g., -0.5
  // to 0 and a position at or past the edge to size - 1 (0 for an empty picture).
  const double clamped = std::clamp(position, -1.0, static_cast<double>(size));
  return std::clamp(static_cast<int>(clamped), 0, std::max(size - 1, 0));
}

}  // namespace

HooksMouseAnswer HooksEditor::Handle(const HooksMouse& mouse) {
  using Action = HooksMouse::Action;
  using Cursor = HooksMouseAnswer::Cursor;
  HooksMouseAnswer answer;
  const int x = PixelOf(mouse.x, hooks_.width);
  const int y = PixelOf(mouse.y, hooks_.height);
  const bool selected = line_ >= 0 && node_ >= 0 && line_ < hooks_.lines;
  // A drag only edits when a node was selected by hovering before the press; otherwise it falls
  // through and is ignored while a button is held.
  if (mouse.action == Action::Drag && selected && (nodeDrag_ || lineDrag_)) {
    CurvePoints& line = hooks_.line[line_];
    if (nodeDrag_) {
      line.x[node_] = x;
      line.y[node_] = y;
    } else {
      // The line moves rigidly: only the selected node is kept inside.
      const int dx = x - line.x[node_];
      const int dy = y - line.y[node_];
      for (int k = 0; k < line.nodes; ++k) {
        line.x[k] += dx;
        line.y[k] += dy;
      }
    }
    answer.changedLine = line_;
    return answer;
  }
  switch (mouse.action) {
    case Action::LeftDown:
    case Action::RightDown:
      answer.capture = true;
      (mouse.action == Action::LeftDown ? nodeDrag_ : lineDrag_) = true;
      // The selection made by the last hover is still current here, so the pressed node is the one
      // the pointer jumps onto.
      if (selected) {
        if (lineDrag_) answer.cursor = Cursor::Hand;
        answer.warp = true;
        answer.warpX = hooks_.line[line_].x[node_];
        answer.warpY = hooks_.line[line_].y[node_];
      }
      return answer;
    case Action::LeftUp:
      answer.release = true;
      nodeDrag_ = false;
      return answer;
    case Action::RightUp:
      answer.release = true;
      lineDrag_ = false;
      return answer;
    default:
      break;
  }
  // While a button is held the selection is frozen, even if the pointer strays from the node.
  if (nodeDrag_ || lineDrag_) return answer;
  // Lines and then nodes are searched in index order, so where reach squares overlap, the lowest
  // indices win.
  for (int i = 0; i < hooks_.lines; ++i) {
    const CurvePoints& line = hooks_.line[i];
    for (int k = 0; k < line.nodes; ++k) {
      if (std::abs(x - line.x[k]) <= kHooksNodeReach && std::abs(y - line.y[k]) <= kHooksNodeReach) {
        line_ = i;
        node_ = k;
        answer.cursor = Cursor::Cross;
        return answer;
      }
    }
  }
  line_ = -1;
  node_ = -1;
  answer.cursor = Cursor::Arrow;
  return answer;
}
