// libFuzzer target of the 1D and 2D data-file readers, of the line-centre
// file and of tomographic input.
//
// Each input is read as a tagged 1D file, a tagged 2D file, a projection
// record, a line-centre file and a tomographic input (angles as text or, by
// the input's length, as binary values), with the byte-order preference
// chosen by the input's length. A tomographic input that reads writes and
// reads back with the same titles, names, angles and values. What reads is written again: the binary form must read
// back bit-identical, and the ASCII form is printed with the number format
// that came from the file; a line-centre set must write the same text again
// after one round trip, and its curves are sampled and searched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/TomoData.h"
#include "recon/Hooks.h"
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

// The text a set writes; empty when it does not write.
std::string Written(const Hooks& h) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return std::string();
  const bool written = h.Write(out);
  std::fclose(out);
  std::string text = written ? std::string(buffer, size) : std::string();
  std::free(buffer);
  return text;
}

void CheckHooks(const Hooks& a) {
  static SplinePoints samples;
  for (int k = 0; k < a.lines; ++k) {
    if (!SampleCurve(a.line[k], &samples)) continue;
    if (samples.count < 1 || samples.count > kMaxCurveSamples) std::abort();
    for (int y = -1; y <= a.height; y += 1 + a.height / 7) {
      int tolerance = 1;
      FindCurveX(samples, y, &tolerance);
    }
  }
  // Every set that reads writes, and reads back; after one round (which
  // settles the reals to ten digits and a NaN's sign) the text stays.
  std::string text = Written(a);
  std::string previous;
  for (int round = 0; round < 2; ++round) {
    if (text.empty()) std::abort();
    Hooks b;
    FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (!in) return;
    const bool read = Hooks::Read(in, &b);
    std::fclose(in);
    if (!read) std::abort();
    previous = text;
    text = Written(b);
  }
  if (text != previous) std::abort();
}

void CheckTomo(const TomoData& a, TomoAngleForm form) {
  if (!a.IsOk()) return;
  const TomoData b = WriteAndRead<TomoData>([&](FILE* f) { return a.Write(f, form); },
                                            [&](TomoData& r, FILE* f) { r.Read(f, form); });
  if (b.GetUsedCount() != a.GetUsedCount() || !(a.Title() == b.Title())) std::abort();
  for (int i = 0; i < a.GetUsedCount(); ++i) {
    const tomoProjection& p = a.Projections()[i];
    const tomoProjection& q = b.Projections()[i];
    if (!(p.name == q.name) || !SameBits(&p.angle, &q.angle, 1) ||
        p.data.Length() != q.data.Length() ||
        !SameBits(p.data.Data(), q.data.Data(), static_cast<std::size_t>(p.data.Length())))
      std::abort();
  }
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
  if (FILE* in = fuzzinput::Stream(data, size)) {
    const TomoAngleForm form = (size & 2) ? TomoAngleForm::Binary : TomoAngleForm::Text;
    TomoData tomo;
    tomo.Read(in, form);
    std::fclose(in);
    CheckTomo(tomo, form);
  }
  if (FILE* in = fuzzinput::Stream(data, size)) {
    Hooks set;
    const bool read = Hooks::Read(in, &set);
    std::fclose(in);
    if (read) CheckHooks(set);
  }
  return 0;
}
