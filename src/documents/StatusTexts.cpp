/*
 * Builds the status-line strings of a picture window with printf-style formatting. ValueName turns
 * a double into text, with words for infinite and invalid values, and the field builders append a
 * value only when it is not a min/max marker.
 */
#include "documents/StatusTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "data/Numbers.h"

namespace {

// A value after a position: "" for no value (a min/max marker), else two
// blanks and the value's name.
std::string ValueSuffix(double value, int precision) {
  if (IsMinMaxMarker(value) != 0) return std::string();
  return "  " + ValueName(value, precision);
}

}  // namespace

std::string FormatText(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Output longer than 255 characters is cut to fit the buffer. A negative result, an encoding
  // error, gives an empty string.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(text);
}

std::string ValueName(double value, int precision) {
  if (IsValidValue(value)) return FormatText("%.*g", precision, value);
  const int infinite = IsInfinite(value);
  if (infinite > 0) return "+Infinity";
  if (infinite < 0) return "-Infinity";
  return "Invalid";
}

std::string SelectionStatusText(DrawMode mode, const SelectionCorners& pictureCorners,
                                const SelectionCorners& c, const CanvasReadout& readout) {
  if (mode == DrawMode::Crosshair) {
    const CrosshairMark* h = readout.history.data();
    // The history is read at indexes 0 to 2. Entry 0 decides whether the three remembered points
    // are shown at all.
    if (readout.hasHistory && IsMinMaxMarker(h[0].value) == 0) {
      return FormatText("[%d:%d, %s]  [%d:%d, %s]  [%d:%d, %s]", h[0].x, h[0].y,
                    ValueName(h[0].value, 4).c_str(), h[1].x, h[1].y,
                    ValueName(h[1].value, 4).c_str(), h[2].x, h[2].y,
                    ValueName(h[2].value, 4).c_str());
    }
    // The picture corners decide whether a point exists, while the user corners supply the numbers
    // shown.
    if (pictureCorners.x2 < 0 || pictureCorners.y2 < 0) return std::string();
    return FormatText("[%d:%d]", c.x2, c.y2) + ValueSuffix(readout.valueAtSelection, 6);
  }
  if (!pictureCorners.IsSet() || mode == DrawMode::None) return std::string();
  // The centre rounds toward zero and the size counts both ends: x1 3 and x2 8 give centre 5 and
  // width 6.
  const int cx = (c.x1 + c.x2) / 2;
  const int cy = (c.y1 + c.y2) / 2;
  const int w = std::abs(c.x2 - c.x1) + 1;
  const int h = std::abs(c.y2 - c.y1) + 1;
  const char* format = mode == DrawMode::Line ? "(%d:%d) (%d:%d)    (%d:%d) %dx%d"
                                              : "[%d:%d] [%d:%d]    [%d:%d] %dx%d";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The format is chosen at run time between two literals, so the non-literal format warning is
  // silenced for this call only.
  return FormatText(format, c.x1, c.y1, c.x2, c.y2, cx, cy, w, h);
#pragma GCC diagnostic pop
}

std::string PictureStatusText(int width, int height, const std::string& modeText) {
  return FormatText("%dx%d", width, height) + modeText;
}

std::string PointerStatusText(int x, int y, double value) {
  return FormatText("(%d:%d)", x, y) + ValueSuffix(value, 6);
}
