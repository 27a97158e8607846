// BMP files: the 8-bit writer, the probe that tells grey from colour
// pictures, and the reader of uncompressed 8-bit and 24-bit files.
#include <cstdint>
#include <cstring>
#include <new>

#include "data/ByteField.h"
#include "data/DataFileIO.h"
#include "data/ImageFiles.h"
#include "data/LittleEndian.h"
#include "data/OwnedTypes.h"
#include "data/Services.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kColourTableSize = 256 * 4;
constexpr std::uint32_t kDataOffset8Bit = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
constexpr std::uint16_t kBmpType = 0x4D42;  // "BM"

// The filter index of the pictures' checked open.
int bmpFilterIndex = 0;

// The fields of the file header and of the first 40 bytes of the info header.
struct BmpHeaders {
  std::uint32_t dataOffset;
  std::uint32_t infoSize;
  std::int32_t width;
  std::int32_t height;
  std::uint16_t bitsPerPixel;
  std::uint32_t compression;
};

// Reads both headers from the stream's start; false on a short read or when
// the file is no "BM" file.
bool ReadBmpHeaders(FILE* file, BmpHeaders* h) {
  unsigned char bytes[kFileHeaderSize + kInfoHeaderSize];
  if (!file || !ReadItems(bytes, file, static_cast<int>(sizeof bytes))) return false;
  if (GetLe16(bytes) != kBmpType) return false;
  const unsigned char* info = bytes + kFileHeaderSize;
  h->dataOffset = GetLe32(bytes + 10);
  h->infoSize = GetLe32(info + 0);
  h->width = GetLeInt32(info + 4);
  h->height = GetLeInt32(info + 8);
  h->bitsPerPixel = GetLe16(info + 14);
  h->compression = GetLe32(info + 16);
  return true;
}

long long Magnitude(std::int32_t v) { return v < 0 ? -static_cast<long long>(v) : v; }

bool IsPictureSide(long long side) { return side >= 1 && side <= kMaxPictureSide; }

// The size outputs: |width| and |height|, clamped into int.
void StoreSize(const BmpHeaders& h, int* width, int* height) {
  const long long w = Magnitude(h.width);
  const long long hh = Magnitude(h.height);
  if (width) *width = w > INT32_MAX ? INT32_MAX : static_cast<int>(w);
  if (height) *height = hh > INT32_MAX ? INT32_MAX : static_cast<int>(hh);
}

// The 256 colour entries that follow the info header (whatever its size).
struct ColourTable {
  unsigned char red[256];
  unsigned char green[256];
  unsigned char blue[256];
  bool grey;
};

bool ReadColourTable(FILE* file, const BmpHeaders& h, ColourTable* table) {
  if (h.infoSize < kInfoHeaderSize || h.infoSize > std::uint32_t{INT32_MAX} - kFileHeaderSize)
    return false;
  if (std::fseek(file, static_cast<long>(kFileHeaderSize + h.infoSize), SEEK_SET) != 0)
    return false;
  unsigned char bytes[kColourTableSize];
  if (!ReadItems(bytes, file, kColourTableSize)) return false;
  table->grey = true;
  for (int i = 0; i < 256; ++i) {
    table->blue[i] = bytes[4 * i + 0];
    table->green[i] = bytes[4 * i + 1];
    table->red[i] = bytes[4 * i + 2];
    if (table->red[i] != table->green[i] || table->red[i] != table->blue[i]) table->grey = false;
  }
  return true;
}

// The stride of a file row of the given bytes: rounded up to 4.
std::size_t Stride(std::size_t rowBytes) { return (rowBytes + 3) & ~static_cast<std::size_t>(3); }

// A width and height that make a picture: a negative width is none, a
// negative height is a top-down picture.
bool HasPictureSize(const BmpHeaders& h) {
  return h.width >= 1 && IsPictureSide(h.width) && IsPictureSide(Magnitude(h.height));
}

// An uncompressed 8-bit file as the reader reads it: a picture size, the
// colour table after the info header, the pixel rows right after it and all
// of them in the file. Leaves the stream at the first pixel row. The probe
// and the reader both ask it, so that the probe names exactly the files
// that the reader reads.
bool Read8BitLayout(FILE* file, const BmpHeaders& h, ColourTable* table) {
  if (h.bitsPerPixel != 8 || h.compression != 0 || !HasPictureSize(h)) return false;
  if (!ReadColourTable(file, h, table)) return false;
  if (std::ftell(file) != static_cast<long>(h.dataOffset)) return false;
  return StreamHolds(file, static_cast<std::uint64_t>(Stride(static_cast<std::size_t>(h.width))) *
                               static_cast<std::uint64_t>(Magnitude(h.height)));
}

// Reads height file rows of `stride` bytes into the picture's rows of
// `rowBytes` bytes, each byte (8-bit) or pixel (24-bit) converted on the way.
// A positive info height stores the bottom row first.
template <class ConvertRow>
unsigned char** ReadPixelRows(FILE* file, const BmpHeaders& h, int rowBytes, int rows,
                              ConvertRow convert) {
  const std::size_t stride = Stride(static_cast<std::size_t>(rowBytes));
  if (!StreamHolds(file, static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(rows)))
    return nullptr;
  unsigned char** pixels;
  if (!tMatrix(&pixels, rowBytes, rows)) return nullptr;
  unsigned char* buffer = new (std::nothrow) unsigned char[stride];
  if (!buffer) {
    tFreeMatrix(&pixels);
    return nullptr;
  }
  bool ok = true;
  for (int i = 0; i < rows && ok; ++i) {
    ok = ReadItems(buffer, file, static_cast<int>(stride));
    if (ok) convert(buffer, pixels[h.height > 0 ? rows - 1 - i : i]);
  }
  delete[] buffer;
  if (!ok) tFreeMatrix(&pixels);
  return pixels;
}

}  // namespace

BitmapInfo MakeBitmapInfo(int width, int rows, const Palette& palette) {
  BitmapInfo info{};
  const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * 8 + 31) & ~31u) / 8;
  PutLe32(info.header + 0, kInfoHeaderSize);
  PutLe32(info.header + 4, static_cast<std::uint32_t>(width));
  PutLe32(info.header + 8, static_cast<std::uint32_t>(rows));
  PutLe16(info.header + 12, 1);  // planes
  PutLe16(info.header + 14, 8);  // bits per pixel
  // compression 0: none
  PutLe32(info.header + 20, stride * static_cast<std::uint32_t>(rows));
  // resolutions, colours used and important colours stay 0
  for (int i = 0; i < 256; ++i) {
    info.colours[4 * i + 0] = palette.blue[i];
    info.colours[4 * i + 1] = palette.green[i];
    info.colours[4 * i + 2] = palette.red[i];
  }
  return info;
}

bool WriteBmpFile(FILE* file, const ByteField& image, const Palette& palette) {
  if (!file || !image.IsOk()) return false;
  const int width = image.Width();
  const int height = image.Height();
  const std::size_t stride = Stride(static_cast<std::size_t>(width));
  // At most 1078 + 30000 x 30000 bytes: the sizes fit the 32-bit fields.
  const std::uint64_t fileSize = kDataOffset8Bit + static_cast<std::uint64_t>(height) * stride;
  unsigned char fileHeader[kFileHeaderSize] = {};
  PutLe16(fileHeader + 0, kBmpType);
  PutLe32(fileHeader + 2, static_cast<std::uint32_t>(fileSize));
  PutLe32(fileHeader + 10, kDataOffset8Bit);
  const BitmapInfo info = MakeBitmapInfo(width, height, palette);
  if (!WriteItems(fileHeader, file, kFileHeaderSize) ||
      !WriteItems(info.header, file, kInfoHeaderSize) ||
      !WriteItems(info.colours, file, kColourTableSize))
    return false;
  const unsigned char padding[3] = {0, 0, 0};
  const int pad = static_cast<int>(stride) - width;
  for (int y = height - 1; y >= 0; --y)
    if (!WriteItems(image[y], file, width) || !WriteItems(padding, file, pad)) return false;
  return true;
}

FileTypeCode ProbeBmpStream(FILE* file, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  BmpHeaders h;
  if (!ReadBmpHeaders(file, &h)) return 0;
  if (h.bitsPerPixel != 8 || h.compression != 0) return FileCode::BmpFile;
  ColourTable table;
  if (!Read8BitLayout(file, h, &table)) return 0;
  StoreSize(h, width, height);
  return table.grey ? FileCode::BmpGrey : FileCode::BmpColour;
}

FileTypeCode ProbeBmpFile(const char* fileName, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  const FileTypeCode code = ReadFileIdByName(fileName);
  if (code == FileCode::XpmFile || code == FileCode::GifFile) return code;
  if (code != FileCode::BmpFile) return 0;
  NewString name = NewString::CopyOrNull(fileName);
  FilePtr file(OpenFileCheck(nullptr, &name, &bmpFilterIndex, "*.*", "rb", nullptr));
  if (!file.Get()) return 0;
  return ProbeBmpStream(file.Get(), width, height);
}

unsigned char** ReadBmpStream(FILE* file, int* width, int* height, bool* grey, Palette* palette) {
  BmpHeaders h;
  if (!ReadBmpHeaders(file, &h)) return nullptr;
  StoreSize(h, width, height);
  if (!HasPictureSize(h) || h.compression != 0) return nullptr;
  const int w = h.width;
  const int rows = static_cast<int>(Magnitude(h.height));

  if (h.bitsPerPixel == 8) {
    ColourTable table;
    if (!Read8BitLayout(file, h, &table)) return nullptr;
    // A grey file's pixel is the grey level of its entry; a colour file's the index.
    const unsigned char* levels = table.red;
    const bool isGrey = table.grey;
    unsigned char** pixels =
        ReadPixelRows(file, h, w, rows, [&](const unsigned char* in, unsigned char* out) {
          if (isGrey) {
            for (int x = 0; x < w; ++x) out[x] = levels[in[x]];
          } else {
            std::memcpy(out, in, static_cast<std::size_t>(w));
          }
        });
    if (!pixels) return nullptr;
    if (grey) *grey = isGrey;
    if (palette) {
      if (isGrey) {
        *palette = DefaultGreyPalette();
        palette->type = 1;
      } else {
        std::memcpy(palette->red, table.red, 256);
        std::memcpy(palette->green, table.green, 256);
        std::memcpy(palette->blue, table.blue, 256);
        palette->type = 0;
      }
    }
    return pixels;
  }

  if (h.bitsPerPixel == 24) {
    if (h.infoSize < kInfoHeaderSize ||
        static_cast<std::uint64_t>(h.dataOffset) != kFileHeaderSize + std::uint64_t{h.infoSize} ||
        std::fseek(file, static_cast<long>(h.dataOffset), SEEK_SET) != 0)
      return nullptr;
    unsigned char** pixels =
        ReadPixelRows(file, h, 3 * w, rows, [&](const unsigned char* in, unsigned char* out) {
          for (int x = 0; x < w; ++x) {
            out[3 * x + 0] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x + 0];
          }
        });
    if (pixels && grey) *grey = false;
    return pixels;
  }
  return nullptr;
}

unsigned char** ReadBmpFile(const char* fileName, int* width, int* height, bool* grey,
                            Palette* palette) {
  if (width) *width = 0;
  if (height) *height = 0;
  NewString name = NewString::CopyOrNull(fileName);
  FilePtr file(OpenFileCheck(nullptr, &name, &bmpFilterIndex, "*.*", "rb", nullptr));
  if (!file.Get()) return nullptr;
  return ReadBmpStream(file.Get(), width, height, grey, palette);
}
