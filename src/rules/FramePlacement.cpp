/*
 * Hands out frame positions along the diagonal, one step at a time, and starts over at the corner
 * once a frame would pass the area's edge.
 */
#include "rules/FramePlacement.h"

#include <algorithm>

FramePlace FrameCascade::Next(int frameWidth, int frameHeight, int areaWidth, int areaHeight,
                              int step) {
  step = std::max(step, 1);
  const long offset = static_cast<long>(slot_) * step;
  const bool fits = offset + frameWidth <= areaWidth && offset + frameHeight <= areaHeight;
  if (!fits) slot_ = 0;
  const int at = slot_ * step;
  ++slot_;
  return FramePlace{at, at};
}
