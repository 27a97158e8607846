// The bases of all 1D arrays and 2D fields, and the row-pointer matrices in
// which 2D data live.
//
// Every data object is either OK (storage and a valid size) or empty. An
// operation that makes a new object returns it by value; the object moves
// (never copies) its storage, and an empty result means failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <type_traits>

#include "data/FileTypes.h"

class DoubleArray;

// Base of the 1D arrays: a length, the validity test and the text header.
class BaseArray {
 public:
  explicit BaseArray(int length = 0) : length(length) {}
  virtual ~BaseArray() = default;
  virtual bool IsOk() const = 0;

  // True for 1 <= length <= 900000032; otherwise writes the dimension line
  // to the protocol.
  bool CheckLength() const;
  // " %d %s\n" (or " %d\n" without a text); false for a null file or a bad length.
  bool WriteHeader(FILE* file, const char* text) const;

  int Length() const { return length; }

 protected:
  BaseArray(const BaseArray&) = default;
  BaseArray& operator=(const BaseArray&) = default;

  int length;
};

// Base of the 2D fields: width, height, rectangle tests and the text header.
class BaseField {
 public:
  BaseField(int width = 0, int height = 0) : width(width), height(height) {}
  virtual ~BaseField() = default;

  // The values along the discrete line between two pixels.
  virtual DoubleArray GetLineData(int x1, int y1, int x2, int y2) const = 0;
  virtual bool IsOk() const = 0;

  int Width() const { return width; }
  int Height() const { return height; }

  // x, y >= 0, w, h >= 1 and the rectangle lies inside the field.
  bool ContainsRect(int x, int y, int w, int h) const;
  bool ContainsPoint(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool IsWholeField(int x, int y, int w, int h) const {
    return x == 0 && y == 0 && w == width && h == height;
  }
  // Orders the inclusive corners (written back also when the answer is
  // false); true when both lie inside the field. No clipping.
  bool NormalizeRect(int& x0, int& y0, int& x1, int& y1) const;

  // True when 1 <= width, height <= 30000; otherwise writes the dimension
  // line to the protocol.
  bool CheckDimensions() const;
  // " %d %d %s\n" (or " %d %d\n" without a text).
  bool WriteHeader(FILE* file, const char* text) const;

 protected:
  BaseField(const BaseField&) = default;
  BaseField& operator=(const BaseField&) = default;

  int width;
  int height;
};

// The element count of a width x height block, or 0 when either side is
// below 1 or the count does not fit in memory addressing.
inline std::size_t MatrixElementCount(long long width, long long height, std::size_t elementSize) {
  if (width < 1 || height < 1) return 0;
  const unsigned long long n = static_cast<unsigned long long>(width) *
                               static_cast<unsigned long long>(height);
  if (n > (static_cast<unsigned long long>(PTRDIFF_MAX) / elementSize)) return 0;
  return static_cast<std::size_t>(n);
}

// One pixel of a 24-bit colour picture.
struct RgbPixel {
  unsigned char r, g, b;
};
static_assert(sizeof(RgbPixel) == 3, "an RGB row is width x 3 bytes");

// The block of a matrix starts on a 64-byte boundary, the size of a cache
// line and of the widest vector: a vector load at the start of a row then
// never straddles two lines, as it would at the 16-byte offset the heap
// gives large blocks (which cost the 2D FFT about a tenth of its time).
// Every matrix block comes from and goes back to these two.
constexpr std::size_t kMatrixAlignment = 64;
template <class T>
T* AllocateMatrixBlock(std::size_t n) {
  static_assert(std::is_trivial<T>::value, "matrix elements are plain values");
  return static_cast<T*>(
      ::operator new[](n * sizeof(T), std::align_val_t{kMatrixAlignment}, std::nothrow));
}
template <class T>
void FreeMatrixBlock(T* block) {
  ::operator delete[](block, std::align_val_t{kMatrixAlignment});
}

// Out-pointer form: allocates the row table and one block of width x height
// elements (NOT cleared), stores the table in *rows and returns it; null (and
// *rows null) when a side is 0 or memory is short.
template <class T>
T** tMatrix(T*** rows, int width, int height) {
  *rows = nullptr;
  const std::size_t n = MatrixElementCount(width, height, sizeof(T));
  if (n == 0) return nullptr;
  T** table = new (std::nothrow) T*[static_cast<std::size_t>(height)];
  if (!table) return nullptr;
  T* block = AllocateMatrixBlock<T>(n);
  if (!block) {
    delete[] table;
    return nullptr;
  }
  for (int i = 0; i < height; ++i) table[i] = block + static_cast<std::size_t>(i) * width;
  *rows = table;
  return table;
}

// Frees block and table; sets *rows to null. A null matrix is allowed.
template <class T>
void tFreeMatrix(T*** rows) {
  if (!rows || !*rows) return;
  FreeMatrixBlock((*rows)[0]);
  delete[] *rows;
  *rows = nullptr;
}

// A new w x h matrix whose row i holds w elements of source row y + i from
// column x; null when the source is null or memory is short. The caller
// guarantees that the rectangle lies inside the source.
template <class T>
T** tCopyMatrix(T** source, int x, int y, int w, int h) {
  if (!source) return nullptr;
  T** copy;
  if (!tMatrix(&copy, w, h)) return nullptr;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) copy[i][j] = source[y + i][x + j];
  return copy;
}
