// The storage that every 2D field shares: a row-pointer matrix of one
// element type, the size and the number format.
//
// A field owns its matrix and moves it: construction from or assignment of
// another field takes the matrix over and leaves the source empty. Every
// failed step leaves the field empty (no rows, size 0), so IsOk is the one
// test of success. Derived is the concrete class, which the storage
// operations return; a class that carries more (the kind of 2D data) moves it
// in its own TakeFrom.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "data/Bases.h"
#include "data/OwnedTypes.h"

template <class T, class Derived>
class TypedField : public BaseField {
 public:
  TypedField() = default;
  TypedField(const TypedField&) = delete;
  TypedField& operator=(const TypedField&) = delete;
  ~TypedField() override { tFreeMatrix(&rows); }

  bool IsOk() const override { return !IsEmpty(); }
  // No rows, or the size fails the dimension check (which writes its line).
  bool IsEmpty() const { return rows == nullptr || !CheckDimensions(); }

  // Frees the elements; width and height become 0; the format stays.
  Derived& Reset() {
    tFreeMatrix(&rows);
    width = height = 0;
    return Self();
  }
  // width x height elements, all zero when asked; empty for a size that
  // fails the dimension check or when memory is short.
  Derived& Allocate(int w, int h, bool zero) {
    Reset();
    width = w;
    height = h;
    if (!CheckDimensions() || !tMatrix(&rows, w, h)) {
      width = height = 0;
      return Self();
    }
    if (zero) FillElements(T());
    return Self();
  }
  // Takes the caller's row-pointer matrix (made by tMatrix) and nulls the
  // caller's pointer; a null matrix or a bad size frees it and leaves the
  // field empty.
  Derived& Adopt(T**& adopted, int w, int h) {
    Reset();
    rows = adopted;
    adopted = nullptr;
    width = w;
    height = h;
    if (IsEmpty()) Reset();
    return Self();
  }

  T** Rows() const { return rows; }
  T* operator[](int y) const { return rows[y]; }
  const NewString& Format() const { return format; }

 protected:
  // The move of rows, size and format; moving a field onto itself changes
  // nothing.
  void TakeStorage(TypedField& source) {
    if (this == &source) return;
    Reset();
    rows = source.rows;
    width = source.width;
    height = source.height;
    format = std::move(source.format);
    source.rows = nullptr;
    source.width = source.height = 0;
  }
  // A field holding a copy of the w x h rectangle at (x, y), without format;
  // empty when this field is not OK, the rectangle is not inside or memory
  // is short.
  Derived CopyRectangle(int x, int y, int w, int h) const {
    Derived result;
    if (!IsOk() || !ContainsRect(x, y, w, h)) return result;
    T** copy = tCopyMatrix(rows, x, y, w, h);
    result.Adopt(copy, w, h);
    return result;
  }
  // A quarter turn, counter-clockwise (left) or clockwise: square fields in
  // place, others through a new matrix of the turned size; the format and
  // everything else a field carries stay. False (unchanged) when empty or
  // memory is short.
  bool RotateQuarter(bool left) {
    if (IsEmpty()) return false;
    if (width == height) {
      RotateSquare(rows, width, left);
      return true;
    }
    T** turned;
    if (!tMatrix(&turned, height, width)) return false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (left)
          turned[width - 1 - x][y] = rows[y][x];
        else
          turned[x][height - 1 - y] = rows[y][x];
      }
    tFreeMatrix(&rows);
    rows = turned;
    std::swap(width, height);
    return true;
  }
  // Half a turn in place: the block is contiguous, so reversing it reverses
  // the row order and every row.
  bool RotateHalf() {
    if (IsEmpty()) return false;
    std::reverse(rows[0], rows[0] + static_cast<std::size_t>(width) * height);
    return true;
  }
  // Rows exchanged top to bottom, in place.
  bool MirrorRows() {
    if (IsEmpty()) return false;
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(rows[y], rows[y] + width, rows[height - 1 - y]);
    return true;
  }
  // Columns exchanged left to right, in place.
  bool MirrorColumns() {
    if (IsEmpty()) return false;
    for (int y = 0; y < height; ++y) std::reverse(rows[y], rows[y] + width);
    return true;
  }
  // A quarter turn of a square n x n matrix in place, four elements at a
  // time: left makes the top-right corner the top-left one, right the
  // bottom-left one.
  static void RotateSquare(T** m, int n, bool left) {
    for (int i = 0; i < (n + 1) / 2; ++i) {
      for (int j = 0; j < n / 2; ++j) {
        const int a = n - 1 - i;
        const int b = n - 1 - j;
        const T t = m[i][j];
        if (left) {
          m[i][j] = m[j][a];
          m[j][a] = m[a][b];
          m[a][b] = m[b][i];
          m[b][i] = t;
        } else {
          m[i][j] = m[b][i];
          m[b][i] = m[a][b];
          m[a][b] = m[j][a];
          m[j][a] = t;
        }
      }
    }
  }
  void FillElements(T value) {
    std::fill_n(rows[0], static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value);
  }
  Derived& Self() { return static_cast<Derived&>(*this); }

  T** rows = nullptr;
  NewString format;
};
