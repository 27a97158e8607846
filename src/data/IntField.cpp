/*
 * Builds, copies and edits integer fields. Copy goes through Clip, which copies the rectangle with
 * CopyRectangle and then gives the copy this field's format. InsertArea copies rows with clipping,
 * and GetLineData samples along a line with LineValues.
 */
#include "data/IntField.h"

#include <algorithm>
#include <utility>

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

IntField::IntField(int w, int h, bool fill, int value) {
  Allocate(w, h, false);
  // The elements are filled only when Allocate produced rows, so a refused size leaves the field
  // empty.
  if (rows && fill) FillElements(value);
}

IntField& IntField::SetFormat(const char* text) {
  // A null or empty text stores the empty string without passing through SafeIntFormat.
  format = NewString::Copy(text && text[0] ? SafeIntFormat(text) : "");
  return *this;
}

IntField IntField::Copy() const { return Clip(0, 0, width, height); }

IntField IntField::Clip(int x, int y, int w, int h) const {
  IntField result = CopyRectangle(x, y, w, h);
  if (result.IsOk()) result.SetFormat(format.Get());
  return result;
}

bool IntField::InsertArea(const IntField& source, int destX, int destY, int srcX, int srcY, int w,
                          int h) {
  if (IsEmpty() || source.IsEmpty() || !ContainsPoint(destX, destY) ||
      !source.ContainsRect(srcX, srcY, w, h))
    return false;
  // The copy is clipped to this field: width 10, destX 8 and w 5 give cw = 2 columns.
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
