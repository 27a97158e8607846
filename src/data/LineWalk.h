// The discrete line between two pixels, both ends included: straight along a
// row or column, otherwise the Bresenham walk. The line profiles of every
// field type sample it, the outlines of masks follow it, and the point lists
// of BresenhamLine are taken from it.
#pragma once

#include <cstdlib>

#include "data/Bases.h"
#include "data/DoubleArray.h"

// The number of points of the line from (x1, y1) to (x2, y2).
inline int LinePointCount(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  return (dy < dx ? dx : dy) + 1;
}

// Calls visit(x, y) for every point from (x1, y1) to (x2, y2). Along the
// major axis (x only when it is strictly longer) every step moves by one; a
// decision value of 0 or more also steps along the minor axis (a tie takes
// the diagonal step). No step is taken after the last point, so an end at the
// edge of the int range is walked safely.
template <class Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xDrives = dy < dx;
  const int major = xDrives ? dx : dy;
  const int minor = xDrives ? dy : dx;
  const int diagonal = 2 * (minor - major);
  const int straight = 2 * minor;
  int e = 2 * minor - major;
  int x = x1;
  int y = y1;
  for (int i = 0;; ++i) {
    visit(x, y);
    if (i == major) break;
    if (e >= 0) {
      x += sx;
      y += sy;
      e += diagonal;
    } else {
      if (xDrives)
        x += sx;
      else
        y += sy;
      e += straight;
    }
  }
}

// The values of a row-pointer matrix along the line as general 1D data with
// the given number format; empty when an end lies outside the field or
// memory is short.
template <class T>
DoubleArray LineValues(const BaseField& field, T* const* rows, int x1, int y1, int x2, int y2,
                       const char* format) {
  DoubleArray result;
  if (!rows || !field.ContainsPoint(x1, y1) || !field.ContainsPoint(x2, y2)) return result;
  result.Allocate(LinePointCount(x1, y1, x2, y2), false);
  result.SetKind(Kind1DGeneral);
  result.SetFormat(format);
  if (!result.IsOk()) {
    result.Reset();
    return result;
  }
  int i = 0;
  WalkLine(x1, y1, x2, y2, [&](int x, int y) { result[i++] = static_cast<double>(rows[y][x]); });
  return result;
}
