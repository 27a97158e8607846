// The 8-bit image: camera frames, interferograms and the display images of
// every 2D data window. Pixel (x, y) is byte x of row y, row 0 at the top;
// the rows lie in one contiguous block.
#pragma once

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"

class ByteArray;
class DoubleField;
class IntField;

class ByteField : public BaseField {
 public:
  ByteField() = default;
  // width x height pixels, all 0 when zero; empty when the size fails the
  // dimension check (which writes its protocol line) or memory runs out.
  ByteField(int width, int height, bool zero);
  // Adopts a row-pointer matrix made by tMatrix and nulls the caller's pointer.
  ByteField(unsigned char**& rows, int width, int height);
  ByteField(ByteField&& source) noexcept { TakeFrom(source); }
  ByteField& operator=(ByteField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  ByteField(const ByteField&) = delete;
  ByteField& operator=(const ByteField&) = delete;
  ~ByteField() override { Reset(); }

  // --- Storage -------------------------------------------------------------
  bool IsOk() const override { return !IsEmpty(); }
  // No rows, or the size fails the dimension check.
  bool IsEmpty() const { return rows == nullptr || !CheckDimensions(); }
  // Frees the pixels; width and height 0; the format stays.
  ByteField& Reset();
  ByteField& Allocate(int width, int height, bool zero);
  ByteField& Adopt(unsigned char**& rows, int width, int height);
  // The move: takes rows, size and format; the source is left empty.
  void TakeFrom(ByteField& source);

  // The format text, or "%d" when none is set or it is empty.
  const char* GetFormat() const;
  // Replaces the format by a copy (null clears it). A format that is not one
  // safe integer conversion is cleared, so "%d" is used.
  ByteField& SetFormat(const char* format);

  unsigned char** Rows() const { return rows; }
  unsigned char* operator[](int y) const { return rows[y]; }

  // --- Results -------------------------------------------------------------
  // A deep copy of pixels and format; empty when this field is not OK.
  ByteField Copy() const;
  // copy false: moves this field out (it becomes empty); copy true: a copy.
  ByteField ToResult(bool copy);

  // The pixel values along the line as general 1D data; empty when a point
  // lies outside the image.
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;

  // --- Masks and region fills (data/ImageMasks.cpp) ------------------------
  // The mask pens paint 255, the mask index of display images. False on an
  // empty image.
  // The rectangle clipped to the image; false when it lies wholly outside.
  bool MaskRectangle(int x, int y, int w, int h);
  // The filled midpoint disc; false unless it lies wholly inside. A negative
  // radius paints nothing.
  bool MaskCircle(int cx, int cy, int r);
  // False outside the image.
  bool MaskPixel(int x, int y);
  // The disc of the circle through three points (its whole-pixel centre and
  // radius go to the outputs that are given); false when the points give no
  // circle or the disc does not lie inside.
  bool MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3, int* r, int* cx,
                               int* cy);
  // Fills the inside of the closed outline through the list's points but
  // the last, from the last point (or, when that lies on the outline, from
  // its first neighbour off it: right, down, left, up); the outline itself
  // is not painted. False unless the list is at least 2 wide, has a point
  // and every point lies inside.
  bool MaskPolygon(const IntField& points);
  // Every pixel whose mask bit is set takes the value; false unless the
  // mask is at least as long as the image's.
  bool ApplyMask(const ByteArray& mask, unsigned char value);
  // ApplyMask with the value as a grey level: 0 for an invalid or negative
  // value, the image's minimum / maximum for the markers, 255 above 255,
  // else truncated.
  bool SubstituteMaskedValues(const ByteArray& mask, double value);
  // A mask of the image with the bits of the rectangle's pixels (inclusive
  // corners in any order, both inside) whose value lies in low..high
  // (inside) or outside it; the limits are ordered first. Empty on a bad
  // rectangle.
  ByteArray ExtractMask(int x0, int y0, int x1, int y1, unsigned char low, unsigned char high,
                        bool inside) const;
  ByteArray ExtractMask(unsigned char low, unsigned char high, bool inside) const;
  // This image holds fringe orders (127 = order 0; 0 and 255 none): grows a
  // region from each start point over the 4-neighbours with an order, each
  // reached pixel p taking (order - 127) 2 pi + start phase - wrapped(start)
  // + wrapped(p), as phase (kind 0x848); pixels never reached are invalid.
  // Reached order pixels become 255 (the image is consumed). Empty unless
  // wrapped is mod 2 pi data of this size, there is one start phase per
  // point, the list is at least 2 wide and every start point lies inside.
  DoubleField UnwrapFromOrders(const IntField& startPoints, const DoubleField& wrapped,
                               const DoubleArray& startPhases);

 protected:
  unsigned char** rows = nullptr;
  NewString format;
};
