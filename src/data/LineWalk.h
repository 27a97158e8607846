// The discrete line between two pixels, both ends included: straight along a
// row or column, otherwise the Bresenham walk. The line profiles of every
// field type sample it.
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
// major axis every step moves by one; a decision value of 0 or more also
// steps along the minor axis (a tie takes the diagonal step).
template <class Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const int n = LinePointCount(x1, y1, x2, y2);
  int x = x1;
  int y = y1;
  if (dy < dx) {
    int e = 2 * dy - dx;
    for (int i = 0; i < n; ++i) {
      visit(x, y);
      x += sx;
      if (e >= 0) {
        y += sy;
        e += 2 * (dy - dx);
      } else {
        e += 2 * dy;
      }
    }
  } else {
    int e = 2 * dx - dy;
    for (int i = 0; i < n; ++i) {
      visit(x, y);
      y += sy;
      if (e >= 0) {
        x += sx;
        e += 2 * (dx - dy);
      } else {
        e += 2 * dx;
      }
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
  result.SetKind(0x88);
  result.SetFormat(format);
  if (!result.IsOk()) {
    result.Reset();
    return result;
  }
  int i = 0;
  WalkLine(x1, y1, x2, y2, [&](int x, int y) { result[i++] = static_cast<double>(rows[y][x]); });
  return result;
}
