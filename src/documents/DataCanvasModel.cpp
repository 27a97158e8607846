/*
 * Computes everything a data window's canvas shows or paints except the drawing itself. It
 * converts between picture pixels and user coordinates, builds the status-line mode text, and
 * reads the values shown at the crosshair history, under the pointer and at the selection point.
 * It also paints mask shapes into the display picture. Every value read goes through KindValueAt,
 * which picks the data field, image data or display picture by window kind and falls back to
 * MaxMarker when the point is outside the field or the field is missing. UpdateDataReadout takes
 * the picture size from the display picture alone and returns untouched when that picture is
 * empty.
 */
#include "documents/DataCanvasModel.h"

#include <algorithm>
#include <cstdio>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/Numbers.h"

// --- Coordinates ------------------------------------------------------------------

void PictureToUserCoordinates(WindowKind kind, int width, int height, int* x, int* y) {
  // Only frequency data are shifted. For a 256 x 128 picture, pixel (128, 64) becomes (0, 0); with
  // an odd width of 255 the centre column is 127.
  if (kind != WindowKind::Frequency) return;
  *x -= width / 2;
  *y -= height / 2;
}

void UserToPictureCoordinates(WindowKind kind, int width, int height, int* x, int* y) {
  // The exact inverse of PictureToUserCoordinates, so a round trip gives back the same pixel.
  if (kind != WindowKind::Frequency) return;
  *x += width / 2;
  *y += height / 2;
}

// --- The mode text ----------------------------------------------------------------

char DrawModeLetter(DrawMode mode) {
  switch (mode) {
    case DrawMode::Rectangle:
      return 'R';
    case DrawMode::Line:
      return 'L';
    case DrawMode::Crosshair:
      return 'C';
    case DrawMode::Polygon:
      return 'P';
    case DrawMode::MultiplePoints:
      return 'M';
    case DrawMode::None:
      break;
  }
  // DrawMode::None and any value outside the enumerators give a blank.
  return ' ';
}

bool KeepsCrosshairHistory(WindowKind kind) {
  // Frequency data count as 2D data here, so they keep a history too.
  return kind == WindowKind::Image || IsData2DKind(kind);
}

std::string DataCanvasModeText(WindowKind kind, DrawMode mode, const MaskPen& pen,
                               bool hooksAttached, bool subScan2D) {
  // snprintf truncates to fit and always ends the text, so an oversized pen width shortens the
  // text instead of overrunning it.
  char text[48];
  const char letter = DrawModeLetter(mode);
  if (KeepsCrosshairHistory(kind)) {
    // Only the history kinds consult hooksAttached; while attached, the text drops both the draw
    // letter and the pen.
    if (hooksAttached) return "  Hooks";
    // For example, Rectangle with a square pen of width 13 gives "  R  S13"; a circular pen gives
    // "  R  C13".
    std::snprintf(text, sizeof text, "  %c  %c%d", letter, pen.square ? 'S' : 'C', pen.width);
  } else if (kind == WindowKind::StepFunction) {
    // For example, Line in a step function with the 2D sub-scan gives "  L  2D".
    std::snprintf(text, sizeof text, "  %c  %s", letter, subScan2D ? "2D" : "SP");
  } else {
    std::snprintf(text, sizeof text, "  %c", letter);
  }
  return text;
}

// --- Values -----------------------------------------------------------------------

namespace {

bool Holds(const ByteField* field, int x, int y) {
  // False for a null field, a field that is not OK, or a point outside it. Callers index the field
  // only after this check passes.
  return field && field->IsOk() && field->ContainsPoint(x, y);
}

bool Holds(const DoubleField* field, int x, int y) {
  return field && field->IsOk() && field->ContainsPoint(x, y);
}

double ByteAt(const ByteField* field, PixelPoint p) {
  // Rows are indexed first, so the pixel is [y][x]. MaxMarker stands for "no value".
  return Holds(field, p.x, p.y) ? (*field)[p.y][p.x] : MaxMarker;
}

double DataAt(const DoubleField* field, PixelPoint p) {
  return Holds(field, p.x, p.y) ? (*field)[p.y][p.x] : MaxMarker;
}

// The value a kind shows at a point of its picture: the field its commands
// work on (frequency data and pictures: the display index).
double KindValueAt(const DataCanvasFields& fields, PixelPoint p) {
  switch (fields.kind) {
    case WindowKind::Image:
      return ByteAt(fields.image, p);
    case WindowKind::PhaseMod2Pi:
    case WindowKind::Phase:
    case WindowKind::Reconstruction:
    case WindowKind::Data2D:
    case WindowKind::Other2D:
    case WindowKind::StepFunction:
      return DataAt(fields.data, p);
    case WindowKind::Frequency:
    case WindowKind::Picture:
      return ByteAt(fields.display, p);
    case WindowKind::Error:
      break;
  }
  // Error windows and values outside the enumerators have no value.
  return MaxMarker;
}

int PictureWidth(const DataCanvasFields& fields) {
  // A missing or failed display picture counts as size 0, which stops UpdateDataReadout before any
  // lookup.
  return fields.display && fields.display->IsOk() ? fields.display->Width() : 0;
}

int PictureHeight(const DataCanvasFields& fields) {
  return fields.display && fields.display->IsOk() ? fields.display->Height() : 0;
}

}  // namespace

CanvasReadout InitialDataReadout(const DataCanvasFields& fields) {
  CanvasReadout readout;
  // Other kinds get the readout as default-constructed, with hasHistory left untouched.
  if (!KeepsCrosshairHistory(fields.kind)) return readout;
  readout.hasHistory = true;
  const double value =
      fields.kind == WindowKind::Frequency ? MaxMarker : KindValueAt(fields, PixelPoint{0, 0});
  // Every entry starts at (0, 0) with the same value.
  for (CrosshairMark& mark : readout.history) mark = CrosshairMark{0, 0, value};
  return readout;
}

void UpdateDataReadout(CanvasReadout& readout, const DataCanvasFields& fields,
                       const PixelPoint* pointer, PixelPoint selectionPoint) {
  const int width = PictureWidth(fields);
  const int height = PictureHeight(fields);
  // With no display picture there is nothing to clamp against, so the readout, history included,
  // keeps its old values.
  if (width == 0 || height == 0) return;
  if (readout.hasHistory) {
    if (KeepsCrosshairHistory(fields.kind)) {
      for (CrosshairMark& mark : readout.history) {
        // The history is clamped to the display picture, which may have shrunk. For example, with
        // width 100 a mark at x = 150 moves to 99, and its value is then read again at the new
        // point.
        mark.x = std::clamp(mark.x, 0, width - 1);
        mark.y = std::clamp(mark.y, 0, height - 1);
        mark.value = KindValueAt(fields, PixelPoint{mark.x, mark.y});
      }
    } else {
      // A window that has become a step function keeps its history unshown.
      readout.history[0].value = MaxMarker;
    }
  }
  // Without a pointer, the history is refreshed but the pointer and selection values keep their
  // previous contents.
  if (!pointer) return;
  readout.valueUnderPointer = KindValueAt(fields, *pointer);
  // The reset covers the kinds that show no selection value: picture and error windows end with
  // MaxMarker.
  readout.valueAtSelection = MaxMarker;
  switch (fields.kind) {
    case WindowKind::StepFunction:
      // A step function reads its selection value from the image data, as a byte, not from the
      // phase data it shows under the pointer.
      readout.valueAtSelection = ByteAt(fields.image, selectionPoint);
      break;
    case WindowKind::Picture:
    case WindowKind::Error:
      break;
    default:
      readout.valueAtSelection = KindValueAt(fields, selectionPoint);
      break;
  }
}

// --- Mask shapes --------------------------------------------------------------------

bool MaskSquare(ByteField& display, int x, int y, int w, int h, PixelSpan* changed) {
  // When the field refuses the rectangle, changed is left untouched.
  if (!display.MaskRectangle(x, y, w, h)) return false;
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  // The reported span is clipped to the picture. For example, x = -3 and w = 10 on a 100-wide
  // picture gives x0 = 0, x1 = 7, so the span is 7 wide.
  const int x1 = std::min(x + w, display.Width());
  const int y1 = std::min(y + h, display.Height());
  if (changed) *changed = PixelSpan{x0, y0, x1 - x0, y1 - y0};
  return true;
}

bool MaskDisc(ByteField& display, int x, int y, int r, PixelSpan* changed) {
  // A negative radius is refused before the field is asked to paint.
  if (r < 0 || !display.MaskCircle(x, y, r)) return false;
  // The span is the disc's bounding square, unclipped. For example, r = 6 at (20, 20) gives (14,
  // 14, 13, 13).
  if (changed) *changed = PixelSpan{x - r, y - r, 2 * r + 1, 2 * r + 1};
  return true;
}

bool MaskCircleThroughPoints(ByteField& display, int x1, int y1, int x2, int y2, int x3, int y3,
                             int* cx, int* cy, int* r, PixelSpan* changed) {
  // Locals receive the field's results so that each of cx, cy and r may be null.
  int radius = 0;
  int centreX = 0;
  int centreY = 0;
  if (!display.MaskCircleThroughPoints(x1, y1, x2, y2, x3, y3, &radius, &centreX, &centreY))
    return false;
  if (cx) *cx = centreX;
  if (cy) *cy = centreY;
  if (r) *r = radius;
  if (changed) *changed = PixelSpan{centreX - radius, centreY - radius, 2 * radius + 1, 2 * radius + 1};
  return true;
}

bool MaskPolygon(ByteField& display, const PointList& points, PixelSpan* changed) {
  if (!display.MaskPolygon(points)) return false;
  // A polygon fill may reach anywhere, so the whole picture is reported as changed.
  if (changed) *changed = PixelSpan{0, 0, display.Width(), display.Height()};
  return true;
}

bool PaintMaskPen(ByteField& display, const MaskPen& pen, int x, int y, PixelSpan* changed) {
  // The width is bounded before anything is computed with it: a pen wider
  // than twice the largest picture masks nothing more.
  const int width = std::clamp(pen.width, 1, kMaxMaskPenWidth);
  // Both pen shapes share one extent for an odd width. For width 13, half is 6: the square covers
  // x - 6 to x + 6, and so does the disc of radius 6. For an even width 12, the square stops at x
  // + 5 while the disc reaches x + 6. A width of 0 is raised to 1, so half is 0: a one-pixel
  // square, or a disc of radius 0.
  const int half = width / 2;
  if (pen.square) return MaskSquare(display, x - half, y - half, width, width, changed);
  return MaskDisc(display, x, y, half, changed);
}
