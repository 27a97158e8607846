/*
 * Formats the status texts of a picture window: the pointer's position and value, the picture's
 * size and mode, and the selection. A selection is shown with its corners, centre and size, or in
 * crosshair mode with the history of three marks. Values come out as numbers or as the name of
 * their non-finite kind.
 */
#include "windows/model/StatusTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "data/Numbers.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Output longer than 255 characters is cut off by vsnprintf; a format error gives an empty
  // string.
  return n < 0 ? std::string() : std::string(text);
}

// A value after a position: "" for no value (a min/max marker), else two
// blanks and the number in the given precision, or the name of the
// non-finite value.
std::string ValueSuffix(double value, int precision) {
  // A min/max marker is checked before validity, so it shows no value at all.
  if (IsMinMaxMarker(value) != 0) return std::string();
  if (IsValidValue(value)) return Format("  %.*g", precision, value);
  const int infinite = IsInfinite(value);
  if (infinite > 0) return "  +Infinity";
  if (infinite < 0) return "  -Infinity";
  return "  Invalid";
}

// The value of a history entry, always shown: "%.4g" or the name.
std::string HistoryValue(double value) {
  if (IsValidValue(value)) return Format("%.4g", value);
  const int infinite = IsInfinite(value);
  if (infinite > 0) return "+Infinity";
  if (infinite < 0) return "-Infinity";
  return "Invalid";
}

}  // namespace

std::string SelectionStatusText(DrawMode mode, const SelectionCorners& pictureCorners,
                                const SelectionCorners& c, const CanvasReadout& readout) {
  if (mode == DrawMode::Crosshair) {
    const CrosshairMark* h = readout.history.data();
    // The history text reads three entries, so a history that is present holds at least three. A
    // marker in the first entry falls through to the single-point text.
    if (readout.hasHistory && IsMinMaxMarker(h[0].value) == 0) {
      return Format("[%d:%d, %s]  [%d:%d, %s]  [%d:%d, %s]", h[0].x, h[0].y,
                    HistoryValue(h[0].value).c_str(), h[1].x, h[1].y,
                    HistoryValue(h[1].value).c_str(), h[2].x, h[2].y,
                    HistoryValue(h[2].value).c_str());
    }
    // Without a second corner there is nothing to show yet.
    if (pictureCorners.x2 < 0 || pictureCorners.y2 < 0) return std::string();
    return Format("[%d:%d]", c.x2, c.y2) + ValueSuffix(readout.valueAtSelection, 6);
  }
  if (!pictureCorners.IsSet() || mode == DrawMode::None) return std::string();
  // Integer centre and inclusive size: x1 = 2 and x2 = 7 give a centre at 4 and a width of 6.
  const int cx = (c.x1 + c.x2) / 2;
  const int cy = (c.y1 + c.y2) / 2;
  const int w = std::abs(c.x2 - c.x1) + 1;
  const int h = std::abs(c.y2 - c.y1) + 1;
  // Lines show their ends in parentheses; other shapes show their corners in brackets.
  const char* format = mode == DrawMode::Line ? "(%d:%d) (%d:%d)    (%d:%d) %dx%d"
                                              : "[%d:%d] [%d:%d]    [%d:%d] %dx%d";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return Format(format, c.x1, c.y1, c.x2, c.y2, cx, cy, w, h);
#pragma GCC diagnostic pop
}

std::string PictureStatusText(int width, int height, const std::string& modeText) {
  return Format("%dx%d", width, height) + modeText;
}

std::string PointerStatusText(int x, int y, double value) {
  return Format("(%d:%d)", x, y) + ValueSuffix(value, 6);
}
