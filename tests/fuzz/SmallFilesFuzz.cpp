// libFuzzer target of the small files: masks ("ms"), filter kernels ("FL",
// ".flt") and ASCII palettes (".pal", read by name, so the input goes
// through a file).
//
// What reads is written again and read back: a mask must come back byte for
// byte; a kernel is written with six significant digits, so the kernel read
// back must write the very same text again; a palette written as 256 lines
// of "red green blue" must read back equal.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/ByteArray.h"
#include "data/FileTypes.h"
#include "data/FilterKernel.h"
#include "data/Palette.h"
#include "support/HeadlessServices.h"
#include "FuzzInput.h"

namespace {

// What the writer writes into memory.
template <class Writer>
std::string Written(Writer writer) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) std::abort();
  const bool ok = writer(out);
  std::fclose(out);
  std::string text = ok ? std::string(buffer, size) : std::string();
  std::free(buffer);
  return text;
}

FILE* OpenText(const std::string& text) {
  return fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
}

void CheckMask(const std::uint8_t* data, std::size_t size) {
  FILE* in = fuzzinput::Stream(data, size);
  if (!in) return;
  ByteArray mask;
  if (ThisFileReadId(in) == FileCode::Mask) mask.ReadMask(in);
  std::fclose(in);
  if (!mask.IsOk()) return;
  const std::string file = Written([&](FILE* f) { return mask.Write(f); });
  if (file.empty()) std::abort();
  FILE* back = OpenText(file);
  ByteArray again;
  if (ThisFileReadId(back) != FileCode::Mask || !again.ReadMask(back)) std::abort();
  std::fclose(back);
  if (again.Length() != mask.Length() ||
      std::memcmp(again.Data(), mask.Data(), static_cast<std::size_t>(mask.Length())) != 0)
    std::abort();
}

void CheckKernel(const std::uint8_t* data, std::size_t size) {
  FILE* in = fuzzinput::Stream(data, size);
  if (!in) return;
  FilterKernel kernel;
  if (ThisFileReadId(in) == FileCode::FilterKernel) kernel.ReadFile(in);
  std::fclose(in);
  if (kernel.IsEmpty()) return;
  // Every value a kernel file gives is finite.
  if (!std::isfinite(kernel.Factor()) || !std::isfinite(kernel.Divisor())) std::abort();
  for (int r = 0; r < kernel.Height(); ++r)
    for (int c = 0; c < kernel.Width(); ++c)
      if (!std::isfinite(kernel[r][c])) std::abort();
  const std::string file = Written([&](FILE* f) { return kernel.Write(f); });
  if (file.empty()) std::abort();
  FILE* back = OpenText(file);
  FilterKernel again;
  if (ThisFileReadId(back) != FileCode::FilterKernel || !again.ReadFile(back)) std::abort();
  std::fclose(back);
  if (again.Width() != kernel.Width() || again.Height() != kernel.Height()) std::abort();
  if (Written([&](FILE* f) { return again.Write(f); }) != file) std::abort();
}

void CheckPalette(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzinput::File(data, size, ".pal");
  NewString name = NewString::Copy(path.c_str());
  Palette palette;
  if (!ReadPaletteFile(palette, &name)) return;
  std::string text;
  for (int i = 0; i < 256; ++i)
    text += std::to_string(palette.red[i]) + " " + std::to_string(palette.green[i]) + " " +
            std::to_string(palette.blue[i]) + "\n";
  const std::string again = fuzzinput::File(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), ".written.pal");
  NewString againName = NewString::Copy(again.c_str());
  Palette back;
  if (!ReadPaletteFile(back, &againName) || !(back == palette)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  headless::Reset();
  CheckMask(data, size);
  CheckKernel(data, size);
  CheckPalette(data, size);
  return 0;
}
