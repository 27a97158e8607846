// libFuzzer target of the 1D and 2D data-file readers.
//
// Each input is read as a tagged 1D file, a tagged 2D file and a projection
// record, with the byte-order preference chosen by the input's length. What
// reads is written again: the binary form must read back bit-identical, and
// the ASCII form is printed with the number format that came from the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "support/HeadlessServices.h"
#include "FuzzInput.h"

namespace {

FILE* Sink() {
  static FILE* sink = std::fopen("/dev/null", "wb");
  return sink;
}

bool SameBits(const double* a, const double* b, std::size_t n) {
  return std::memcmp(a, b, n * sizeof(double)) == 0;
}

// Writes with the writer into memory and reads it back with the reader.
template <class T, class Writer, class Reader>
T WriteAndRead(Writer writer, Reader reader) {
  T result;
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return result;
  const bool written = writer(out);
  std::fclose(out);
  if (written && size > 0) {
    FILE* in = fmemopen(buffer, size, "rb");
    if (in) {
      reader(result, in);
      std::fclose(in);
    }
  }
  std::free(buffer);
  return result;
}

void Check1D(const DoubleArray& a) {
  if (!a.IsOk()) return;
  a.Write(Sink(), a.Kind() | 2, a.Format().Get(), '\t');
  a.Write(Sink(), a.Kind() | 0x4000000, a.Format().Get(), ' ', "-");
  const DoubleArray b = WriteAndRead<DoubleArray>([&](FILE* f) { return a.WriteBinary(f); },
                                                  [](DoubleArray& r, FILE* f) { r.ReadTagged(f); });
  if (!b.IsOk() || b.Length() != a.Length() || b.Kind() != a.Kind() ||
      !SameBits(a.Data(), b.Data(), static_cast<std::size_t>(a.Length())))
    std::abort();
}

void Check2D(const DoubleField& a) {
  if (!a.IsOk()) return;
  a.Write(Sink(), a.Kind() | 2, a.Format().Get(), ' ');
  a.Write(Sink(), a.Kind() | 0x4000000, a.Format().Get(), '\t', "NaN");
  const DoubleField b = WriteAndRead<DoubleField>([&](FILE* f) { return a.WriteBinary(f); },
                                                  [](DoubleField& r, FILE* f) { r.ReadTagged(f); });
  const std::size_t n = static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.Height());
  if (!b.IsOk() || b.Width() != a.Width() || b.Height() != a.Height() || b.Kind() != a.Kind() ||
      !SameBits(a.Rows()[0], b.Rows()[0], n))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  headless::Reset();
  const bool swap = (size & 1) != 0;
  headless::SetSwapBytesOnRead(swap);
  headless::SetSwapBytesOnSave(swap);

  if (FILE* in = fuzzinput::Stream(data, size)) {
    DoubleArray a;
    a.ReadTagged(in);
    std::fclose(in);
    Check1D(a);
  }
  if (FILE* in = fuzzinput::Stream(data, size)) {
    DoubleField f;
    f.ReadTagged(in);
    std::fclose(in);
    Check2D(f);
  }
  if (FILE* in = fuzzinput::Stream(data, size)) {
    DoubleArray record;
    record.ReadRaw(in);
    std::fclose(in);
    Check1D(record);
  }
  return 0;
}
