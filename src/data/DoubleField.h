// 2D double data: phase maps, phase modulo 2 pi, frequency data of the 2D
// FFT, tomographic reconstructions and general 2D data.
#pragma once

#include <cstdint>

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"

class DoubleField : public BaseField {
 public:
  // Every constructor starts from an empty field of kind 0x48 with no format.
  DoubleField() = default;
  // width x height values, 0.0 when zero; empty for invalid dimensions (the
  // dimension check writes its protocol line) or when memory is short.
  DoubleField(int width, int height, bool zero);
  DoubleField(double value, int width, int height);
  // Adopts the caller's row-pointer matrix and nulls the caller's pointer.
  DoubleField(double**& rows, int width, int height);
  DoubleField(DoubleField&& source) noexcept { TakeFrom(source); }
  DoubleField& operator=(DoubleField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  DoubleField(const DoubleField&) = delete;
  DoubleField& operator=(const DoubleField&) = delete;
  ~DoubleField() override { Reset(); }

  // --- Storage -------------------------------------------------------------
  bool IsOk() const override { return !IsEmpty(); }
  // No rows, or the dimension check fails.
  bool IsEmpty() const { return rows == nullptr || !CheckDimensions(); }
  DoubleField& Allocate(int width, int height, bool zero);
  DoubleField& Fill(double value, int width, int height);
  DoubleField& Adopt(double**& rows, int width, int height);
  // Releases the rows; width and height 0; kind and format stay.
  void Reset();
  // The move: takes rows, size, kind and format; the source keeps its kind.
  void TakeFrom(DoubleField& source);

  static bool IsValidKind(std::uint32_t kind);
  // Stores code without its variant bits when that is a valid kind.
  bool SetKind(std::uint32_t code);
  std::uint32_t Kind() const { return kind; }
  // A fresh copy of the format: null becomes "", a format that is not one
  // safe double conversion becomes the default "%.6g".
  DoubleField& SetFormat(const char* format);
  const NewString& Format() const { return format; }

  double** Rows() const { return rows; }
  double* operator[](int y) const { return rows[y]; }

  // --- Results -------------------------------------------------------------
  // A deep copy (values, kind, format); empty when this field is not OK.
  DoubleField Copy() const;
  // A copy of the w x h rectangle at (x, y); empty when it is not inside.
  DoubleField Clip(int x, int y, int w, int h) const;
  // copy false: moves this field out (this field is left empty); copy true:
  // a deep copy.
  DoubleField ToResult(bool copy);

  // --- Geometry and profiles -----------------------------------------------
  bool Rotate90Left();
  bool Rotate90Right();
  bool Rotate180();
  // Rows exchanged top to bottom.
  bool MirrorHorizontal();
  // Columns exchanged left to right.
  bool MirrorVertical();
  // The values along the discrete line between two pixels (kind 0x88, a
  // copy of the field's format); empty for a line end outside the field.
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;

 protected:
  double** rows = nullptr;
  std::uint32_t kind = 0x48;
  NewString format;
};
