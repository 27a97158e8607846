// libFuzzer target of the image readers.
//
// Each input is identified like an image file and read as an ITEX, "ig" or
// "IG" image, probed and read as a BMP picture, probed as a 16-bit camera
// bitmap and read as an XPM picture (libXpm reads by name, so the input goes
// through a file). What reads is written again: every image variant and the
// BMP file must read back equal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/ByteField.h"
#include "data/ImageFiles.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "support/HeadlessServices.h"
#include "FuzzInput.h"

namespace {

bool SamePixels(const ByteField& a, const ByteField& b) {
  if (!a.IsOk() || !b.IsOk() || a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const std::size_t n = static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.Height());
  return std::memcmp(a.Rows()[0], b.Rows()[0], n) == 0;
}

// True for a format of one conversion with flags and width only: the values
// it writes are single tokens that read back. (Literal text may hold
// separators or digits, and a precision of 0 prints nothing for 0.)
bool IsPlainConversion(const char* format) {
  if (*format++ != '%') return false;
  while (*format && std::strchr("-+ #0123456789", *format)) ++format;
  return *format && std::strchr("diouxX", *format) && format[1] == '\0';
}

// Writes the image with the code into memory and reads it back with reader.
template <class Reader>
ByteField WriteAndRead(const ByteField& image, FileTypeCode code, Reader reader) {
  ByteField result;
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return result;
  const char* format = IsPlainConversion(image.GetFormat()) ? image.GetFormat() : "%d";
  const bool written = image.Write(out, code, format, '\t');
  std::fclose(out);
  if (written && size > 0) {
    if (FILE* in = fmemopen(buffer, size, "rb")) {
      reader(result, in);
      std::fclose(in);
    }
  }
  std::free(buffer);
  return result;
}

void ReadTagged(ByteField& image, FILE* in) {
  const FileTypeCode code = ThisFileReadId(in);
  if (code == 0x80011) image.readPic(in);
  if (code == 0x11) image.ReadBinary(in);
  if (code == 0x12) image.ReadAscii(in);
}

void ReadBmp(ByteField& image, FILE* in) {
  int w = 0;
  int h = 0;
  bool grey = false;
  Palette palette;
  unsigned char** rows = ReadBmpStream(in, &w, &h, &grey, &palette);
  if (rows && grey) image.Adopt(rows, w, h);
  tFreeMatrix(&rows);
}

FILE* Sink() {
  static FILE* sink = std::fopen("/dev/null", "wb");
  return sink;
}

void CheckImage(const ByteField& image) {
  if (!image.IsOk()) return;
  image.Write(Sink(), 0x12, image.GetFormat(), ' ');
  image.Write(Sink(), 0x4000010, image.GetFormat(), ' ');
  for (FileTypeCode code : {0x80011u, 0x11u, 0x12u})
    if (!SamePixels(image, WriteAndRead(image, code, ReadTagged))) std::abort();
  if (!SamePixels(image, WriteAndRead(image, 0x100011, ReadBmp))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  headless::Reset();
  if (FILE* in = fuzzinput::Stream(data, size)) {
    ByteField image;
    ReadTagged(image, in);
    std::fclose(in);
    CheckImage(image);
  }
  if (FILE* in = fuzzinput::Stream(data, size)) {
    int w = 0;
    int h = 0;
    ResolveImageFileId(in, nullptr);
    std::rewind(in);
    ProbeBmpStream(in, &w, &h);
    std::rewind(in);
    ProbeB16Stream(in, &w, &h);
    std::rewind(in);
    ByteField image;
    ReadBmp(image, in);
    std::fclose(in);
    CheckImage(image);
  }
  {
    const std::string path = fuzzinput::File(data, size, ".xpm");
    const char* name = path.c_str();
    int w = 0;
    int h = 0;
    bool grey = false;
    Palette palette;
    unsigned char** rows = ReadXpmFile(name, &w, &h, &grey, &palette);
    if (rows) {
      // Touch every pixel so that a short matrix shows.
      unsigned sum = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < (grey ? w : 3 * w); ++x) sum += rows[y][x];
      if (sum == 0xFFFFFFFFu) std::abort();
    }
    tFreeMatrix(&rows);
  }
  return 0;
}
