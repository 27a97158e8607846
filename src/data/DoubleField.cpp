/*
 * Implements the storage, kind, format and copy members of the 2D double field on top of the
 * shared typed-field storage. Kind codes are stored with their two low variant bits cleared.
 * Copies carry the kind and format along with the values, while a move hands over the storage and
 * kind and leaves the source's kind as it was.
 */
#include "data/DoubleField.h"

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

DoubleField& DoubleField::Fill(double value, int w, int h) {
  Allocate(w, h, false);
  // rows stays null when Allocate refused the size or ran short of memory, so the field is left
  // empty.
  if (rows) FillElements(value);
  return *this;
}

void DoubleField::TakeFrom(DoubleField& source) {
  if (this == &source) return;
  kind = source.kind;
  TakeStorage(source);
}

bool DoubleField::IsValidKind(std::uint32_t k) {
  return k == Kind2DGeneral || k == Kind2DPhase || k == Kind2DPhaseMod2Pi || k == Kind2DFrequency ||
         k == Kind2DTomoReconstruction;
}

bool DoubleField::SetKind(std::uint32_t code) {
  // The two low bits are cleared, so codes with variant bit 0x1 or 0x2 are checked as their base
  // kind.
  const std::uint32_t k = code & ~std::uint32_t{3};
  if (!IsValidKind(k)) return false;
  kind = k;
  return true;
}

DoubleField& DoubleField::SetFormat(const char* text) {
  if (!text || !text[0])
    format = NewString::Copy("");
  else
    format = NewString::Copy(SafeDoubleFormat(text));
  return *this;
}

DoubleField DoubleField::Copy() const { return Clip(0, 0, width, height); }

DoubleField DoubleField::Clip(int x, int y, int w, int h) const {
  DoubleField result = CopyRectangle(x, y, w, h);
  if (result.IsOk()) {
    // The kind and format are copied only on success, so a refused rectangle gives an empty field
    // of the default kind.
    result.SetFormat(format.Get());
    result.kind = kind;
  }
  return result;
}

DoubleField DoubleField::ToResult(bool copy) {
  if (copy) return Copy();
  DoubleField result;
  // This field's rows go to result, leaving this field empty.
  result.TakeFrom(*this);
  return result;
}

bool DoubleField::Rotate90Left() { return RotateQuarter(true); }
bool DoubleField::Rotate90Right() { return RotateQuarter(false); }
bool DoubleField::Rotate180() { return RotateHalf(); }
bool DoubleField::MirrorHorizontal() { return MirrorRows(); }
bool DoubleField::MirrorVertical() { return MirrorColumns(); }

DoubleArray DoubleField::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, format.Get());
}
