// The editing of a line-centre set on the picture of an image: the straight
// starting lines of a new set, and what the mouse does to the nodes (a
// node under the pointer is selected; the left button drags that node, the
// right button the whole line). No window system here: the Hooks window
// turns events into HooksMouse and carries out the answer.
#pragma once

#include "recon/Hooks.h"

// A new set of `lines` straight vertical lines spread evenly over a picture
// of width x height, each with `nodes` nodes spread evenly from top to
// bottom (integer divisions); wavelengths and dispersion 0. The caller
// checks 1 <= lines <= 5 and 4 <= nodes <= 10.
Hooks StraightHooks(int lines, int nodes, int width, int height);

// Half the side of the square in which a node catches the pointer.
constexpr int kHooksNodeReach = 3;

struct HooksMouse {
  enum class Action { Drag, LeftDown, RightDown, LeftUp, RightUp, Other };
  Action action = Action::Other;
  double x = 0.0;  // picture coordinates of the pointer
  double y = 0.0;
};

struct HooksMouseAnswer {
  enum class Cursor { Keep, Arrow, Cross, Hand };
  int changedLine = -1;   // the line whose nodes moved (redraw it), -1 none
  bool capture = false;   // the canvas takes the mouse
  bool release = false;   // the canvas lets it go
  Cursor cursor = Cursor::Keep;
  bool warp = false;      // the pointer goes onto the selected node
  int warpX = 0;
  int warpY = 0;
};

class HooksEditor {
 public:
  Hooks& Set() { return hooks_; }
  const Hooks& Set() const { return hooks_; }
  int SelectedLine() const { return line_; }
  int SelectedNode() const { return node_; }
  bool NodeDrag() const { return nodeDrag_; }
  bool LineDrag() const { return lineDrag_; }
  // No drag, nothing selected.
  void Reset();

  // One mouse event; the nodes of the set move with drags.
  HooksMouseAnswer Handle(const HooksMouse& mouse);

 private:
  Hooks hooks_;
  bool nodeDrag_ = false;
  bool lineDrag_ = false;
  int line_ = -1;
  int node_ = -1;
};
