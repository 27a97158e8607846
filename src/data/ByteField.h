// The 8-bit image: camera frames, interferograms and the display images of
// every 2D data window. Pixel (x, y) is byte x of row y, row 0 at the top;
// the rows lie in one contiguous block.
#pragma once

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"

class ByteArray;
class DoubleField;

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

  // --- Spatial phase shifting (src/phase/SpatialPhaseShifting.cpp) ----------
  // The wrapped phase (kind 0x1048) of an interferogram whose carrier
  // advances the phase by 120 or 90 degrees from one pixel to its right-hand
  // neighbour. Pixels whose neighbourhood touches a masked pixel get
  // maskedValue; columns without a whole neighbourhood get
  // InvalidValuePositive; the pixels failing the modulation test (minimum
  // visibility in percent, minimum Imax - Imin) are set in a new mask that
  // replaces invalidMask. Empty, with invalidMask unchanged, for an empty
  // image or a mask shorter than the image's bit mask; empty, with a clear
  // invalidMask, when the phase matrix cannot be allocated.
  DoubleField SpatialPhaseShifting120(const ByteArray& mask, double maskedValue,
                                      double minVisibility, int minModulation,
                                      ByteArray& invalidMask) const;
  DoubleField SpatialPhaseShifting90(const ByteArray& mask, double maskedValue,
                                     double minVisibility, int minModulation,
                                     ByteArray& invalidMask) const;

 protected:
  unsigned char** rows = nullptr;
  NewString format;
};
