/*
 * Computes the results of the mask commands without a display. It decides which window kinds a
 * command serves, splits the outside of a rectangle into strips, and parses the typed pen width
 * and grey value. It also builds bit masks of the pixels that hold an area's extreme or fall in a
 * grey interval, and paints a pen along a list of points while bounding the changed pixels.
 */
#include "documents/MaskModel.h"

#include <algorithm>
#include <cmath>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

bool ServesWindow(MaskWindows windows, WindowKind kind) {
  switch (windows) {
    case MaskWindows::ImagesAndData:
      return kind == WindowKind::Image || IsData2DKind(kind);
    case MaskWindows::Values:
      return kind == WindowKind::Image || IsNonFrequencyData2DKind(kind);
    case MaskWindows::NonFrequencyData:
      return IsNonFrequencyData2DKind(kind);
    case MaskWindows::FrequencyData:
      return kind == WindowKind::Frequency;
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

std::vector<PixelSpan> OutsideAreaSquares(int width, int height, int x1, int y1, int x2, int y2) {
  std::vector<PixelSpan> squares;
  const int h = y2 - y1 + 1;
  // Top and bottom strips span the full width, so together they also cover the corners. For
  // example, a 10 x 8 picture with the rectangle (2,3)-(6,5) gives {0,0,10,3}, {0,3,2,3},
  // {7,3,3,3} and {0,6,10,2}.
  if (y1 > 0) squares.push_back({0, 0, width, y1});
  if (x1 > 0) squares.push_back({0, y1, x1, h});
  if (width - 1 > x2) squares.push_back({x2 + 1, y1, width - 1 - x2, h});
  if (height - 1 > y2) squares.push_back({0, y2 + 1, width, height - 1 - y2});
  return squares;
}

std::optional<int> PenWidthFromText(const char* text) {
  const int width = LeadingInteger(text ? text : "");
  if (width < 1 || width % 2 == 0) return std::nullopt;
  return width;
}

std::optional<double> ImageMaskValue(const char* text) {
  const double value = vmAtod(text ? text : "");
  // Tested first, so that a marker is returned unchanged whatever its numeric value.
  if (IsMinMaxMarker(value)) return value;
  // Written negated so that a NaN also fails the range test.
  if (!(value >= 0.0 && value <= 255.0)) return std::nullopt;
  // Rounds in the current rounding mode, which by default rounds to nearest with halves to even.
  return std::nearbyint(value);
}

ByteArray ExtremeValueMask(const ByteField* image, const DoubleField* data, int x1, int y1, int x2,
                           int y2, bool maximum) {
  if (image) {
    const int v = maximum ? image->GetMaximum(x1, y1, x2, y2, nullptr, nullptr)
                          : image->GetMinimum(x1, y1, x2, y2, nullptr, nullptr);
    // A negative result means the area gave no value, so the mask is empty.
    if (v < 0) return ByteArray();
    const auto grey = static_cast<unsigned char>(v);
    // An interval from the extreme to itself selects exactly the pixels that are equal to it.
    return image->ExtractMask(x1, y1, x2, y2, grey, grey, true);
  }
  if (!data) return ByteArray();
  const double v = maximum ? data->GetMaximum(x1, y1, x2, y2) : data->GetMinimum(x1, y1, x2, y2);
  if (!IsValidValue(v)) return ByteArray();
  return data->MaskInterval(x1, y1, x2, y2, v, v, true);
}

ByteArray ImageIntervalMask(const ByteField& image, int x1, int y1, int x2, int y2, double first,
                            double second, bool inside) {
  // A marker stands for the area's extreme: never truncated as a number.
  auto grey = [](double limit) {
    // For example, 12.7 gives 12, -3 gives 0 and 300 gives 255; a NaN fails both tests and gives
    // 0.
    const double whole = std::trunc(limit);
    if (whole >= 255.0) return static_cast<unsigned char>(255);
    return static_cast<unsigned char>(whole >= 0.0 ? whole : 0.0);
  };
  const int lowest = image.GetMinimum(x1, y1, x2, y2, nullptr, nullptr);
  const int highest = image.GetMaximum(x1, y1, x2, y2, nullptr, nullptr);
  // An area without a minimum or maximum gives an empty mask before any marker is resolved.
  if (lowest < 0 || highest < 0) return ByteArray();
  const unsigned char low =
      IsMinMaxMarker(first) ? static_cast<unsigned char>(lowest) : grey(first);
  const unsigned char high =
      IsMinMaxMarker(second) ? static_cast<unsigned char>(highest) : grey(second);
  return image.ExtractMask(x1, y1, x2, y2, low, high, inside);
}

bool PaintPenAlong(ByteField& display, const MaskPen& pen, const point* points, int count,
                   PixelSpan* changed) {
  bool painted = false;
  // Right and bottom are exclusive edges (x + w, y + h). For example, spans {2,3,5,5} and
  // {4,1,5,5} merge into {2,1,7,7}.
  int left = 0, top = 0, right = -1, bottom = -1;
  for (int i = 0; i < count; ++i) {
    PixelSpan span;
    // Points whose footprint paints nothing are skipped and do not widen the bounds.
    if (!PaintMaskPen(display, pen, points[i].x, points[i].y, &span)) continue;
    if (!painted) {
      left = span.x;
      top = span.y;
      right = span.x + span.w;
      bottom = span.y + span.h;
    } else {
      left = std::min(left, span.x);
      top = std::min(top, span.y);
      right = std::max(right, span.x + span.w);
      bottom = std::max(bottom, span.y + span.h);
    }
    painted = true;
  }
  // When nothing was painted, *changed is left untouched.
  if (painted && changed) *changed = {left, top, right - left, bottom - top};
  return painted;
}
