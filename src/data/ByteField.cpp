#include "data/ByteField.h"

#include <cstring>
#include <utility>

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

ByteField::ByteField(int w, int h, bool zero) { Allocate(w, h, zero); }

ByteField::ByteField(unsigned char**& adopted, int w, int h) { Adopt(adopted, w, h); }

ByteField& ByteField::Reset() {
  tFreeMatrix(&rows);
  width = height = 0;
  return *this;
}

ByteField& ByteField::Allocate(int w, int h, bool zero) {
  Reset();
  width = w;
  height = h;
  if (!CheckDimensions() || !tMatrix(&rows, w, h)) {
    width = height = 0;
    return *this;
  }
  if (zero) std::memset(rows[0], 0, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  return *this;
}

ByteField& ByteField::Adopt(unsigned char**& adopted, int w, int h) {
  Reset();
  rows = adopted;
  adopted = nullptr;
  width = w;
  height = h;
  if (IsEmpty()) {
    tFreeMatrix(&rows);
    width = height = 0;
  }
  return *this;
}

void ByteField::TakeFrom(ByteField& source) {
  if (this == &source) return;
  Reset();
  rows = source.rows;
  width = source.width;
  height = source.height;
  format = std::move(source.format);
  source.rows = nullptr;
  source.width = source.height = 0;
}

const char* ByteField::GetFormat() const {
  return format.IsEmptyText() ? kDefaultIntFormat : format.Get();
}

ByteField& ByteField::SetFormat(const char* text) {
  if (text && IsSafeIntFormat(text))
    format = NewString::Copy(text);
  else
    format = NewString();
  return *this;
}

ByteField ByteField::Copy() const {
  ByteField result;
  if (!IsOk()) return result;
  unsigned char** copy = tCopyMatrix(rows, 0, 0, width, height);
  result.Adopt(copy, width, height);
  if (result.IsOk()) result.SetFormat(format.Get());
  return result;
}

ByteField ByteField::ToResult(bool copy) {
  if (copy) return Copy();
  ByteField result;
  result.TakeFrom(*this);
  return result;
}

DoubleArray ByteField::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, nullptr);
}
