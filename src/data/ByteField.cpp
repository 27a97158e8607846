/*
 * Holds the byte image's format handling, copying, move-out and line sampling; Copy and ToResult
 * both rely on Clip for deep copies.
 */
#include "data/ByteField.h"

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

const char* ByteField::GetFormat() const {
  // An unset or empty format falls back to the default integer format.
  return format.IsEmptyText() ? kDefaultIntFormat : format.Get();
}

ByteField& ByteField::SetFormat(const char* text) {
  if (text && IsSafeIntFormat(text))
    format = NewString::Copy(text);
  else
    format = NewString();
  return *this;
}

ByteField ByteField::Copy() const { return Clip(0, 0, width, height); }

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
