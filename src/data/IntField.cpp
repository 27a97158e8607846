#include "data/IntField.h"

#include <algorithm>
#include <utility>

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

IntField::IntField(int w, int h, bool fill, int value) {
  Allocate(w, h, false);
  if (rows && fill) std::fill_n(rows[0], static_cast<std::size_t>(w) * h, value);
}

IntField& IntField::Reset() {
  tFreeMatrix(&rows);
  width = height = 0;
  return *this;
}

void IntField::TakeFrom(IntField& source) {
  if (this == &source) return;
  Reset();
  rows = source.rows;
  width = source.width;
  height = source.height;
  format = std::move(source.format);
  source.rows = nullptr;
  source.width = source.height = 0;
}

IntField& IntField::Allocate(int w, int h, bool zero) {
  Reset();
  width = w;
  height = h;
  if (!CheckDimensions() || !tMatrix(&rows, w, h)) {
    width = height = 0;
    return *this;
  }
  if (zero) std::fill_n(rows[0], static_cast<std::size_t>(w) * h, 0);
  return *this;
}

IntField& IntField::Adopt(int**& adopted, int w, int h) {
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

IntField& IntField::SetFormat(const char* text) {
  format = NewString::Copy(text && text[0] ? SafeIntFormat(text) : "");
  return *this;
}

IntField IntField::Copy() const { return Clip(0, 0, width, height); }

IntField IntField::Clip(int x, int y, int w, int h) const {
  IntField result;
  if (!IsOk() || !ContainsRect(x, y, w, h)) return result;
  int** copy = tCopyMatrix(rows, x, y, w, h);
  result.Adopt(copy, w, h);
  if (result.IsOk()) result.SetFormat(format.Get());
  return result;
}

bool IntField::InsertArea(const IntField& source, int destX, int destY, int srcX, int srcY, int w,
                          int h) {
  if (IsEmpty() || source.IsEmpty() || !ContainsPoint(destX, destY) ||
      !source.ContainsRect(srcX, srcY, w, h))
    return false;
  const int cw = std::min(w, width - destX);
  const int ch = std::min(h, height - destY);
  for (int i = 0; i < ch; ++i)
    std::copy_n(source.rows[srcY + i] + srcX, cw, rows[destY + i] + destX);
  return true;
}

DoubleArray IntField::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, nullptr);
}
