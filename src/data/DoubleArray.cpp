#include "data/DoubleArray.h"

#include <new>

#include "data/NumberFormat.h"

namespace {
// A buffer of length doubles, or null (after the length check's protocol
// line) when the length is invalid or memory is short.
double* NewValues(int length) {
  if (length < 1 || length > kMaxArrayLength) return nullptr;
  return new (std::nothrow) double[static_cast<std::size_t>(length)];
}
}  // namespace

DoubleArray::DoubleArray(int length, bool zero) { Allocate(length, zero); }

DoubleArray::DoubleArray(double value, int length) { Fill(value, length); }

DoubleArray::DoubleArray(double*& buffer, int length) { Adopt(buffer, length); }

DoubleArray& DoubleArray::Allocate(int newLength, bool zero) {
  Reset();
  length = newLength;
  if (!CheckLength()) {
    length = 0;
    return *this;
  }
  data = NewValues(newLength);
  if (!data) {
    length = 0;
    return *this;
  }
  if (zero)
    for (int i = 0; i < length; ++i) data[i] = 0.0;
  return *this;
}

DoubleArray& DoubleArray::Fill(double value, int newLength) {
  Allocate(newLength, false);
  for (int i = 0; i < length; ++i) data[i] = value;
  return *this;
}

DoubleArray& DoubleArray::Adopt(double*& buffer, int newLength) {
  Reset();
  data = buffer;
  buffer = nullptr;
  length = newLength;
  if (data == nullptr || !CheckLength()) {
    delete[] data;
    data = nullptr;
    length = 0;
  }
  return *this;
}

void DoubleArray::Reset() {
  delete[] data;
  data = nullptr;
  length = 0;
}

void DoubleArray::TakeFrom(DoubleArray& source) {
  if (this == &source) return;
  Reset();
  data = source.data;
  length = source.length;
  kind = source.kind;
  format = std::move(source.format);
  source.data = nullptr;
  source.length = 0;
}

bool DoubleArray::IsValidKind(std::uint32_t k) {
  return k == 0x88 || k == 0x8088 || k == 0x10088 || k == 0x14088;
}

bool DoubleArray::SetKind(std::uint32_t code) {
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
