// The small 1D arrays of 8-, 16- and 32-bit values: the storage that
// ByteArray (the bit masks), ShortArray (scratch rows of the convolution)
// and IntArray (level indices) share.
#pragma once

#include <cstring>
#include <new>

#include "data/Bases.h"

// An array owns its block and moves it: construction from or assignment of
// another array takes the block over and leaves the source empty. Every
// failed allocation leaves the array empty (length 0), so IsOk is the one
// test of success. Derived is the concrete class, which Allocate returns.
template <class T, class Derived>
class TypedArray : public BaseArray {
 public:
  TypedArray() = default;
  // length elements, zeroed when asked; empty for an invalid length (the
  // length check writes its protocol line) or when memory is short.
  // (The constructor allocates through AllocateBlock: Allocate answers the
  // derived object, which does not exist yet while this constructor runs.)
  TypedArray(int length, bool zero) { AllocateBlock(length, zero); }
  TypedArray(TypedArray&& source) noexcept { TakeFrom(source); }
  TypedArray& operator=(TypedArray&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  TypedArray(const TypedArray&) = delete;
  TypedArray& operator=(const TypedArray&) = delete;
  ~TypedArray() override { delete[] data; }

  bool IsOk() const override { return !IsEmpty(); }
  // No block, or the length check fails.
  bool IsEmpty() const { return data == nullptr || !CheckLength(); }

  Derived& Allocate(int newLength, bool zero) {
    AllocateBlock(newLength, zero);
    return Self();
  }
  // length elements, each equal to value.
  Derived& Fill(T value, int newLength) {
    Allocate(newLength, false);
    for (int i = 0; i < length; ++i) data[i] = value;
    return Self();
  }
  // Takes the caller's block (allocated with array new) and nulls the
  // caller's pointer; a null block or an invalid length releases it and
  // leaves the array empty.
  Derived& Adopt(T*& block, int newLength) {
    Reset();
    data = block;
    block = nullptr;
    length = newLength;
    if (data == nullptr || !CheckLength()) Reset();
    return Self();
  }
  void Reset() {
    delete[] data;
    data = nullptr;
    length = 0;
  }
  // The move; moving an array onto itself changes nothing.
  void TakeFrom(TypedArray& source) {
    if (this == &source) return;
    delete[] data;
    data = source.data;
    length = source.length;
    source.data = nullptr;
    source.length = 0;
  }

  T* Data() const { return data; }
  T& operator[](int i) const { return data[i]; }

 protected:
  Derived& Self() { return static_cast<Derived&>(*this); }

  T* data = nullptr;

 private:
  void AllocateBlock(int newLength, bool zero) {
    Reset();
    length = newLength;
    if (!CheckLength()) {
      length = 0;
      return;
    }
    data = new (std::nothrow) T[static_cast<std::size_t>(newLength)];
    if (!data) {
      length = 0;
      return;
    }
    if (zero) std::memset(data, 0, sizeof(T) * static_cast<std::size_t>(newLength));
  }
};

class ShortArray : public TypedArray<short, ShortArray> {
 public:
  using TypedArray::TypedArray;
};

class IntArray : public TypedArray<int, IntArray> {
 public:
  using TypedArray::TypedArray;
};
