/*
 * Holds a 1D double array's kind and number format on top of TypedArray; TakeFrom moves both
 * before handing the data to the base class.
 */
#include "data/DoubleArray.h"

#include <utility>

#include "data/NumberFormat.h"

void DoubleArray::TakeFrom(DoubleArray& source) {
  if (this == &source) return;
  kind = source.kind;
  format = std::move(source.format);
  TypedArray::TakeFrom(source);
}

bool DoubleArray::IsValidKind(std::uint32_t k) {
  return k == Kind1DGeneral || k == Kind1DProjection || k == Kind1DAbelIntegral ||
         k == Kind1DAbelReconstruction;
}

bool DoubleArray::SetKind(std::uint32_t code) {
  // The two lowest bits of code are cleared before the check; a rejected code leaves kind
  // unchanged.
  const std::uint32_t k = code & ~std::uint32_t{3};
  if (!IsValidKind(k)) return false;
  kind = k;
  return true;
}

DoubleArray& DoubleArray::SetFormat(const char* text) {
  if (!text || !text[0])
    format = NewString::Copy("");
  else
    format = NewString::Copy(SafeDoubleFormat(text));
  return *this;
}
