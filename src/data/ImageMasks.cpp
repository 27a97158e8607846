// Mask pens on display images (rectangle, disc, pixel, circle through three
// points, polygon fill), bit masks read from and written into images, and
// the unwrapping of wrapped phase from an image of fringe orders.
#include "data/ImageMasks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/LineWalk.h"
#include "data/MaskCoverage.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

namespace {

// The value that every pen writes into the image; kOutline and kFilled below are marks used only
// in MaskPolygon's work image.
constexpr unsigned char kMaskValue = DisplayMasked;
constexpr unsigned char kOutline = 127;
constexpr unsigned char kFilled = 255;
// Row-major bit index of a pixel, computed in size_t before the cast; for example, width 100, x 3,
// y 2 gives bit 203.
inline unsigned MaskIndex(int width, int x, int y) {
  return static_cast<unsigned>(static_cast<std::size_t>(y) * width + x);
}

}  // namespace

// Clips the rectangle to the image in 64 bits, so x + w - 1 cannot wrap. For example, x = -5, w =
// 10 on width 8 masks columns 0..4. It is false only when the rectangle lies wholly before or
// beyond the image; a zero size that passes the check paints nothing and is still true.
bool ByteField::MaskRectangle(int x, int y, int w, int h) {
  if (IsEmpty()) return false;
  const long long lastX = static_cast<long long>(x) + w - 1;
  const long long lastY = static_cast<long long>(y) + h - 1;
  if (lastX < 0 || lastY < 0 || x > width - 1 || y > height - 1) return false;
  const long long x0 = std::max(0, x);
  const long long y0 = std::max(0, y);
  const long long x1 = std::min<long long>(lastX, width - 1);
  const long long y1 = std::min<long long>(lastY, height - 1);
  for (long long yy = y0; yy <= y1; ++yy)
    for (long long xx = x0; xx <= x1; ++xx) rows[yy][xx] = kMaskValue;
  return true;
}

// The whole square cx ± r must lie inside the image, or nothing is painted and the result is
// false.
bool ByteField::MaskCircle(int cx, int cy, int r) {
  if (IsEmpty()) return false;
  const long long right = static_cast<long long>(cx) + r;
  const long long bottom = static_cast<long long>(cy) + r;
  if (r > cx || right > width - 1 || r > cy || bottom > height - 1) return false;
  // A negative radius passes the bounds check when the centre is inside, and paints nothing.
  if (r < 0) return true;
  // The midpoint circle, filled as horizontal spans of the four octant pairs.
  auto span = [&](int row, int from, int to) {
    for (int xx = from; xx <= to; ++xx) rows[row][xx] = kMaskValue;
  };
  // Integer decision variable of the midpoint circle. For r = 1: d = 1, the first pass paints rows
  // cy ± 1 at cx and row cy from cx - 1 to cx + 1; d then becomes 7 and y becomes 0, so the loop
  // stops after a plus of 5 pixels. For r = 0, only the centre is painted.
  int x = 0;
  int y = r;
  int d = 3 - 2 * r;
  while (x <= y) {
    span(cy - y, cx - x, cx + x);
    span(cy + y, cx - x, cx + x);
    span(cy - x, cx - y, cx + y);
    span(cy + x, cx - y, cx + y);
    if (d >= 0) {
      d += 4 * (x - y) + 10;
      --y;
    } else {
      d += 4 * x + 6;
    }
    ++x;
  }
  return true;
}

bool ByteField::MaskPixel(int x, int y) {
  if (IsEmpty() || !ContainsPoint(x, y)) return false;
  rows[y][x] = kMaskValue;
  return true;
}

// Null outputs are skipped. The outputs are written before MaskCircle checks the bounds, so they
// hold the circle even when it does not fit and the result is false.
bool ByteField::MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3, int* r,
                                        int* cx, int* cy) {
  int radius = 0;
  int centre[2] = {0, 0};
  if (!CircleThroughPoints(x1, y1, x2, y2, x3, y3, &radius, centre)) return false;
  if (r) *r = radius;
  if (cx) *cx = centre[0];
  if (cy) *cy = centre[1];
  return MaskCircle(centre[0], centre[1], radius);
}

// Each row of points holds x in column 0 and y in column 1, and every row must lie inside the
// image.
bool ByteField::MaskPolygon(const IntField& points) {
  if (IsEmpty() || !points.IsOk() || points.Width() < 2) return false;
  const int n = points.Height();
  for (int k = 0; k < n; ++k)
    if (!ContainsPoint(points[k][0], points[k][1])) return false;

  ByteField work(width, height, true);
  PixelQueue queue;
  // A pixel is marked filled before it is pushed, so it is pushed at most once. The seed is pushed
  // unmarked and can be pushed once more, which makes width * height + 1 pushes in all.
  if (!work.IsOk() || !queue.Allocate(MatrixElementCount(width, height, 1) + 1)) return false;
  unsigned char** wk = work.Rows();

  // The outline through the corners (every row but the last), closed back to
  // the first corner; the last row is where the fill starts.
  auto corner = [&](int k, int* x, int* y) {
    // With n = 4 the outline runs 0-1, 1-2 and 2-0, and row 3 serves only as the seed.
    const int row = k == n - 1 ? 0 : k;
    *x = points[row][0];
    *y = points[row][1];
  };
  for (int k = 1; k < n; ++k) {
    int xa, ya, xb, yb;
    corner(k - 1, &xa, &ya);
    corner(k, &xb, &yb);
    WalkLine(xa, ya, xb, yb, [&](int x, int y) { wk[y][x] = kOutline; });
  }

  int seedX = points[n - 1][0];
  int seedY = points[n - 1][1];
  bool haveSeed = true;
  // A seed on the outline moves to its first neighbour off the outline, taken in kFillNeighbours
  // order; that neighbour may lie outside the polygon. If there is none, nothing is filled, yet
  // the result is still true.
  if (wk[seedY][seedX] == kOutline) {
    haveSeed = false;
    for (const auto& d : kFillNeighbours) {
      const int x = seedX + d[0];
      const int y = seedY + d[1];
      if (ContainsPoint(x, y) && wk[y][x] != kOutline) {
        seedX = x;
        seedY = y;
        haveSeed = true;
        break;
      }
    }
  }
  if (haveSeed) {
    queue.Push(seedX, seedY);
    while (!queue.IsEmpty()) {
      int px, py;
      queue.Pop(&px, &py);
      for (const auto& d : kFillNeighbours) {
        const int x = px + d[0];
        const int y = py + d[1];
        if (!ContainsPoint(x, y) || wk[y][x] == kOutline || wk[y][x] == kFilled) continue;
        wk[y][x] = kFilled;
        queue.Push(x, y);
      }
    }
  }
  // Only filled pixels are masked, so the outline pixels themselves keep their grey levels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (wk[y][x] == kFilled) rows[y][x] = kMaskValue;
  return true;
}

// Pixels whose mask bit is set get the value; the mask must cover the whole field.
bool ByteField::ApplyMask(const ByteArray& mask, unsigned char value) {
  if (IsEmpty() || !MaskCoversField(mask, width, height)) return false;
  const unsigned char* bits = mask.Data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetMaskBit(bits, MaskIndex(width, x, y))) rows[y][x] = value;
  return true;
}

// The min and max markers take the image's own lowest or highest level. Invalid or negative values
// give 0, values above 255 give 255, and any other value is truncated, so 37.9 gives 37.
bool ByteField::SubstituteMaskedValues(const ByteArray& mask, double value) {
  if (IsEmpty() || !MaskCoversField(mask, width, height)) return false;
  int grey;
  if (IsMinMarker(value)) {
    grey = GetMinimum(nullptr, nullptr);
  } else if (IsMaxMarker(value)) {
    grey = GetMaximum(nullptr, nullptr);
  } else if (!IsValidValue(value) || value < 0.0) {
    grey = 0;
  } else if (value > 255.0) {
    grey = 255;
  } else {
    grey = static_cast<int>(value);
  }
  return ApplyMask(mask, static_cast<unsigned char>(grey));
}

// The mask covers the whole image, and bits outside the rectangle stay clear. Inside it, a bit is
// set where "level in low..high" equals inside; for example, low 10, high 20 with inside false
// marks levels 5 and 200.
ByteArray ByteField::ExtractMask(int x0, int y0, int x1, int y1, unsigned char low,
                                 unsigned char high, bool inside) const {
  ByteArray mask;
  if (IsEmpty()) return mask;
  if (high < low) std::swap(low, high);
  if (!NormalizeRect(x0, y0, x1, y1)) return mask;
  mask.Allocate(static_cast<int>(MaskByteCount(width, height)), true);
  if (!mask.IsOk()) return mask;
  unsigned char* bits = mask.Data();
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const unsigned char v = rows[y][x];
      const bool within = low <= v && v <= high;
      if (within == inside) SetMaskBit(bits, MaskIndex(width, x, y));
    }
  }
  return mask;
}

ByteArray ByteField::ExtractMask(unsigned char low, unsigned char high, bool inside) const {
  return ExtractMask(0, 0, width - 1, height - 1, low, high, inside);
}

// This image holds fringe orders, with 127 as order zero and 0 or 255 as no order. It is changed:
// each order pixel that is reached becomes 255.
DoubleField ByteField::UnwrapFromOrders(const IntField& startPoints, const DoubleField& wrapped,
                                        const DoubleArray& startPhases) {
  DoubleField result;
  if (!wrapped.IsOk() || wrapped.Kind() != Kind2DPhaseMod2Pi || !startPoints.IsOk() ||
      !startPhases.IsOk() || IsEmpty() || wrapped.Width() != width || wrapped.Height() != height ||
      startPhases.Length() != startPoints.Height() || startPoints.Width() < 2)
    return result;
  const int n = startPoints.Height();
  for (int i = 0; i < n; ++i)
    if (!ContainsPoint(startPoints[i][0], startPoints[i][1])) return result;

  result.Fill(InvalidValue, width, height);
  PixelQueue queue;
  if (!result.IsOk() || !queue.Allocate(MatrixElementCount(width, height, 1) + 1)) {
    result.Reset();
    return result;
  }
  double* const* phase = wrapped.Rows();
  double* const* out = result.Rows();

  // Region growing from each start point over the pixels that carry an
  // order; a reached order pixel becomes 255, so later start points cannot
  // reach it again.
  for (int i = 0; i < n; ++i) {
    const int sx = startPoints[i][0];
    const int sy = startPoints[i][1];
    // The offset maps the start pixel's wrapped phase onto its start phase. For example, a start
    // phase of 0.5 on a wrapped 0.2 gives 0.3, so a neighbour of order 129 with wrapped 1.0 gets
    // 4π + 1.3.
    const double offset = startPhases[i] - phase[sy][sx];
    queue.Clear();
    queue.Push(sx, sy);
    while (!queue.IsEmpty()) {
      int px, py;
      queue.Pop(&px, &py);
      bool full = false;
      for (const auto& d : kFillNeighbours) {
        const int x = px + d[0];
        const int y = py + d[1];
        if (!ContainsPoint(x, y)) continue;
        const unsigned char o = rows[y][x];
        if (o == 0 || o == 255) continue;
        out[y][x] = (o - 127) * kTwoPi + offset + phase[y][x];
        rows[y][x] = 255;
        // A full queue ends growing from this start point only; the following start points still
        // run.
        if (!queue.Push(x, y)) {
          full = true;
          break;
        }
      }
      if (full) {
        ProtocolPrintf("\n internal stack overflow");
        break;
      }
    }
  }
  // Pixels that no start point reached keep InvalidValue. A start pixel is written only when a
  // neighbour reaches it.
  result.SetKind(Kind2DPhase);
  return result;
}
