// 1D double data: profiles, projections, Abel data and rows cut from fields.
#pragma once

#include <cstdint>

#include "data/Bases.h"
#include "data/OwnedTypes.h"

class DoubleArray : public BaseArray {
 public:
  // Every constructor starts from an empty array of kind 0x88 with no format.
  DoubleArray() = default;
  // length values, set to 0.0 when zero; empty for an invalid length (the
  // length check writes its protocol line) or when memory is short.
  DoubleArray(int length, bool zero);
  // length values, each equal to value.
  DoubleArray(double value, int length);
  // Adopts the caller's buffer (allocated with array new) and nulls the
  // caller's pointer; an invalid length releases the buffer.
  DoubleArray(double*& data, int length);
  DoubleArray(DoubleArray&& source) noexcept { TakeFrom(source); }
  DoubleArray& operator=(DoubleArray&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  DoubleArray(const DoubleArray&) = delete;
  DoubleArray& operator=(const DoubleArray&) = delete;
  ~DoubleArray() override { delete[] data; }

  bool IsOk() const override { return !IsEmpty(); }
  // No data, or the length check fails.
  bool IsEmpty() const { return data == nullptr || !CheckLength(); }

  DoubleArray& Allocate(int length, bool zero);
  DoubleArray& Fill(double value, int length);
  DoubleArray& Adopt(double*& data, int length);
  // Releases the data; the kind and the format stay.
  void Reset();
  // The move: takes data, length, kind and format; the source keeps its
  // kind and is left without data. Moving an array onto itself changes nothing.
  void TakeFrom(DoubleArray& source);

  static bool IsValidKind(std::uint32_t kind);
  // Stores code without its variant bits when that is a valid kind.
  bool SetKind(std::uint32_t code);
  std::uint32_t Kind() const { return kind; }

  double* Data() const { return data; }
  double& operator[](int i) const { return data[i]; }
  const NewString& Format() const { return format; }
  // A fresh copy of the format: null becomes "", a format that is not one
  // safe double conversion becomes the default "%.6g".
  DoubleArray& SetFormat(const char* format);

 protected:
  double* data = nullptr;
  std::uint32_t kind = 0x88;
  NewString format;
};
