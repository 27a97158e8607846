// Where the document frames open in the main frame's client area, as a
// multiple-document parent places its children when they ask for no place
// of their own: the first at the area's top-left corner, each next one a
// step further right and down, and at the corner again when a frame would
// reach past the area's right or bottom edge.
#pragma once

// The step between two frames: about the height of a title bar, so that
// the title of each frame below stays in sight.
constexpr int kCascadeStep = 24;

struct FramePlace {
  int x = 0;
  int y = 0;
  bool operator==(const FramePlace& o) const { return x == o.x && y == o.y; }
};

class FrameCascade {
 public:
  // The place of the next frame, outer size frameWidth x frameHeight, in a
  // client area of areaWidth x areaHeight; step pixels after the one before.
  // A frame larger than the area opens at the corner.
  FramePlace Next(int frameWidth, int frameHeight, int areaWidth, int areaHeight,
                  int step = kCascadeStep);
  // The next frame opens at the corner (no document frame is open).
  void Restart() { slot_ = 0; }

 private:
  int slot_ = 0;
};
