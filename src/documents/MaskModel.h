// What the mask commands of a data window compute without a display: which
// windows each command serves, the squares that mask all around a
// rectangle, the pen width and image value typed by the user, the bits of
// the pixels that hold an area's extreme or lie in an interval, and the pen
// footprints along a list of pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "documents/DataCanvasModel.h"
#include "documents/DataWindowKind.h"

class ByteField;
class DoubleField;
struct point;

// The windows a mask command serves.
enum class MaskWindows {
  // Images and 2D data of every kind (not 256-colour pictures, not step
  // functions).
  ImagesAndData,
  // Images and 2D data but frequency data.
  Values,
  // 2D data but frequency data.
  NonFrequencyData,
  // Frequency data alone.
  FrequencyData,
};
bool ServesWindow(MaskWindows windows, WindowKind kind);

// The rectangles (x, y, w, h) that together mask every pixel of a width x
// height picture outside the ordered rectangle (x1, y1)-(x2, y2), in the
// order above, left, right, below; the strips at the left and right are as
// high as the rectangle.
std::vector<PixelSpan> OutsideAreaSquares(int width, int height, int x1, int y1, int x2, int y2);

// The pen width typed by the user, read as its leading integer (7.9 is 7,
// "9 px" is 9); nothing for a width below 1 or even (a text without a
// number reads as 0).
std::optional<int> PenWidthFromText(const char* text);

// The grey value typed for the masked pixels of an image: a MIN or MAX
// marker as it is (the image's own extreme stands for it), another value
// rounded to the nearest integer, halves to even. Nothing for a value that
// is not a number or lies outside 0..255 (the conversion has reported a
// value that is not a number).
std::optional<double> ImageMaskValue(const char* text);

// The bits of the pixels of the ordered area (x1, y1)-(x2, y2) that hold
// its smallest (largest) value: of the image when one is given, else of the
// valid values of the data. Empty when the area has no such value.
ByteArray ExtremeValueMask(const ByteField* image, const DoubleField* data, int x1, int y1, int x2,
                           int y2, bool maximum);

// The bits of the image's pixels of the area whose grey value lies within
// the limits (inside) or outside them. A MIN or MAX marker as the first
// limit is the area's smallest grey value, as the second its largest;
// numbers are truncated to whole grey values and the limits ordered.
// Empty for a bad area.
ByteArray ImageIntervalMask(const ByteField& image, int x1, int y1, int x2, int y2, double first,
                            double second, bool inside);

// The pen's footprint at every point, in order; *changed bounds every
// pixel that may have changed. False when no footprint painted.
bool PaintPenAlong(ByteField& display, const MaskPen& pen, const point* points, int count,
                   PixelSpan* changed);
