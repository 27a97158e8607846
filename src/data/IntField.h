// The 2D field of 32-bit signed integers: integer frames of squared speckle
// intensities, point lists (one (x, y) row per point) and general integer
// matrices.
#pragma once

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"

class ByteArray;
class FilterKernel;
class ProgressFrame;

class IntField : public BaseField {
 public:
  IntField() = default;
  // When the size passes the dimension check and memory suffices the field
  // is OK and, when fill is set, every element is value; otherwise empty.
  IntField(int width, int height, bool fill, int value);
  IntField(IntField&& source) noexcept { TakeFrom(source); }
  IntField& operator=(IntField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  IntField(const IntField&) = delete;
  IntField& operator=(const IntField&) = delete;
  ~IntField() override { Reset(); }

  // --- Storage -------------------------------------------------------------
  bool IsOk() const override { return !IsEmpty(); }
  bool IsEmpty() const { return rows == nullptr || !CheckDimensions(); }
  // Frees the rows; width and height 0; the format stays.
  IntField& Reset();
  void TakeFrom(IntField& source);
  IntField& Allocate(int width, int height, bool zero);
  IntField& Adopt(int**& rows, int width, int height);
  // Stores a copy (null as the empty text); a format that is not one safe
  // integer conversion is stored as the default "%d".
  IntField& SetFormat(const char* format);
  const NewString& Format() const { return format; }

  int** Rows() const { return rows; }
  int* operator[](int y) const { return rows[y]; }

  // --- Results and editing -------------------------------------------------
  IntField Copy() const;
  IntField Clip(int x, int y, int w, int h) const;
  // Copies the rectangle (srcX, srcY, w, h) of source to (destX, destY),
  // clipped to this field; false with this field unchanged when a field is
  // empty, the destination is no pixel or the rectangle is not inside source.
  bool InsertArea(const IntField& source, int destX, int destY, int srcX, int srcY, int w, int h);
  // The values along the line as general 1D data (no number format).
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;

  // --- Masked convolution ------------------------------------------------------
  // The rectangle (x0, y0, w, h), or the whole field, filtered into a copy of
  // the field (empty when refused or memory is short); the mask must cover
  // the field and the kernel must have 16-bit values.
  IntField ConvolutionFilterWithMask(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                     int offset, bool useAbsoluteSum, int repeat,
                                     const ByteArray& mask, int minValidNeighbours,
                                     ProgressFrame** progress = nullptr) const;
  IntField ConvolutionFilterWithMask(const FilterKernel& kernel, int offset, bool useAbsoluteSum,
                                     int repeat, const ByteArray& mask, int minValidNeighbours,
                                     ProgressFrame** progress = nullptr) const;

 protected:
  int** rows = nullptr;
  NewString format;
};

// A list of pixel positions: an IntField of width 2, one (x, y) row per point.
using PointList = IntField;
