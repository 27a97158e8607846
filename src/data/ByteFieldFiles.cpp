// The image files of ByteField: ITEX pictures, binary "ig" and ASCII "IG"
// images with their raw variants, the image loader, and the identification of
// image files.
#include <cstdint>
#include <cstring>

#include "data/ByteField.h"
#include "data/DataFileIO.h"
#include "data/ImageFiles.h"
#include "data/LittleEndian.h"
#include "data/NumberFormat.h"
#include "data/Services.h"
#include "data/ValueRows.h"

namespace {

// The selector's filter index, kept between calls and shared by the loader
// and ReadImageFileInfo.
int imageFilterIndex = 0;

// ITEX header after the tag: six 16-bit fields and 50 reserved bytes.
constexpr int kItexHeaderSize = 62;
constexpr char kItexComment[] = "ITEX Image File: Created by PHAX";
constexpr int kItexCommentLength = sizeof kItexComment - 1;
static_assert(kItexCommentLength == 32, "the comment length field says 32");

struct ItexHeader {
  int commentLength;
  int width;
  int height;
  int fileType;
};

// Reads the header after the tag; false on a short read or when the comment
// length lies outside 0..255 or the file type is not 0 (nothing further is
// read then).
bool ReadItexHeader(FILE* file, ItexHeader* header) {
  unsigned char bytes[kItexHeaderSize];
  if (!ReadItems(bytes, file, kItexHeaderSize)) return false;
  header->commentLength = GetLeInt16(bytes + 0);
  header->width = GetLeInt16(bytes + 2);
  header->height = GetLeInt16(bytes + 4);
  header->fileType = GetLeInt16(bytes + 10);
  return header->commentLength >= 0 && header->commentLength <= 255 && header->fileType == 0;
}

bool SkipBytes(FILE* file, int count) {
  unsigned char buffer[256];
  return count <= 0 || ReadItems(buffer, file, count);
}

bool IsPixelSeparator(int c) { return IsHeaderSeparator(c); }

// The number base of the values of an ASCII image: the writer prints them
// with the header's integer conversion, so octal and hexadecimal files read
// back as they were meant.
int ValueBase(const char* format) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ #0123456789.", *p)) ++p;
    if (*p == 'o') return 8;
    if (*p == 'x' || *p == 'X') return 16;
    return 10;
  }
  return 10;
}

int DigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Reads one pixel of an ASCII image: skips separators, then an optionally
// signed integer in the base (hexadecimal may carry "0x"); the pixel is the
// number's low 8 bits (300 -> 44, -1 -> 255). Text after the digits up to the
// next separator (a literal of the format) is passed over. False at the end of
// the file and for a value that does not begin with a digit.
bool ReadPixel(FILE* file, int base, unsigned char* pixel) {
  int c;
  while ((c = std::getc(file)) != EOF && IsPixelSeparator(c)) {
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(file);
  }
  if (base == 16 && c == '0') {
    c = std::getc(file);
    if (c == 'x' || c == 'X') {
      c = std::getc(file);
    } else {
      // A lone "0" is a digit of its own.
      if (c != EOF) std::ungetc(c, file);
      c = '0';
    }
  }
  if (DigitValue(c) >= base) return false;
  unsigned value = 0;
  while (c != EOF && DigitValue(c) < base) {
    value = (value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(c))) & 0xFFu;
    c = std::getc(file);
  }
  while (c != EOF && !IsPixelSeparator(c)) c = std::getc(file);
  *pixel = static_cast<unsigned char>(negative ? (256u - value) & 0xFFu : value);
  return true;
}

}  // namespace

// ---- Writers -----------------------------------------------------------------

bool ByteField::Write(FILE* file, FileTypeCode code, const char* fmt, char separator) const {
  if (!file || IsEmpty()) return false;
  if (code & FileCode::Bmp) return WriteBmpFile(file, *this, DefaultGreyPalette());
  if (code & FileCode::Itex) return writePic(file);
  if (code & FileCode::Binary) return WriteBinary(file);
  if (code & FileCode::Ascii) return WriteAscii(file, fmt, separator);
  if (code & FileCode::RawBinary) return WriteRaw(file);
  if (code & FileCode::RawAscii) return WriteAsciiValues(file, fmt, separator);
  return false;
}

bool ByteField::writePic(FILE* file) const {
  if (!file || IsEmpty()) return false;
  unsigned char header[kItexHeaderSize] = {};
  PutLe16(header + 0, kItexCommentLength);
  PutLe16(header + 2, static_cast<std::uint16_t>(width));
  PutLe16(header + 4, static_cast<std::uint16_t>(height));
  // x offset, y offset, file type and the reserved block stay 0.
  return ThisFileWriteId(file, FileCode::ItexImage) && WriteItems(header, file, kItexHeaderSize) &&
         WriteItems(kItexComment, file, kItexCommentLength) && WriteRaw(file);
}

bool ByteField::WriteBinary(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return ThisFileWriteId(file, FileCode::BinaryImage) && WriteHeader(file, nullptr) &&
         WriteRaw(file);
}

bool ByteField::WriteRaw(FILE* file) const {
  if (!file || IsEmpty()) return false;
  // At most 30000 x 30000 bytes: the count fits the primitive's int.
  return WriteItems(rows[0], file, width * height);
}

bool ByteField::WriteAscii(FILE* file, const char* fmt, char separator) const {
  if (!file || IsEmpty()) return false;
  const char* safe = SafeIntFormat(fmt);
  return ThisFileWriteId(file, FileCode::AsciiImage) && WriteHeader(file, safe) &&
         WriteAsciiValues(file, safe, separator);
}

bool ByteField::WriteAsciiValues(FILE* file, const char* fmt, char separator) const {
  if (!file || IsEmpty()) return false;
  return WriteValueRows(file, rows, width, height, fmt, separator);
}

// ---- Readers -----------------------------------------------------------------

bool ByteField::readPic(FILE* file) {
  Reset();
  ItexHeader header;
  if (!file || !ReadItexHeader(file, &header)) return false;
  if (!SkipBytes(file, header.commentLength)) return false;
  width = header.width;
  height = header.height;
  const bool valid = CheckDimensions();
  width = height = 0;
  if (!valid) return false;
  if (!StreamHolds(file, MatrixElementCount(header.width, header.height, 1))) return false;
  Allocate(header.width, header.height, false);
  if (!rows) return false;
  if (!ReadItems(rows[0], file, width * height)) {
    Reset();
    return false;
  }
  return true;
}

bool ByteField::ReadBinary(FILE* file) {
  Reset();
  int w = 0;
  int h = 0;
  if (!file || !ReadHeader2D(file, &w, &h)) return false;
  if (!StreamHolds(file, MatrixElementCount(w, h, 1))) return false;
  Allocate(w, h, false);
  if (!rows) return false;
  if (!ReadItems(rows[0], file, w * h)) {
    Reset();
    return false;
  }
  return true;
}

bool ByteField::ReadAscii(FILE* file) {
  Reset();
  int size[2] = {0, 0};
  char text[kMaxHeaderFormatLength + 1];
  if (!file || !ReadAsciiHeader(file, 2, size, text, IsSafeIntFormat)) return false;
  // The image's format is at most 39 characters; anything but one safe
  // integer conversion leaves the default.
  constexpr int kMaxImageFormatLength = 39;
  text[kMaxImageFormatLength] = '\0';
  SetFormat(text);
  width = size[0];
  height = size[1];
  const bool valid = CheckDimensions();
  width = height = 0;
  if (!valid) return false;
  // At least one character per value before anything is allocated.
  if (!StreamHolds(file, MatrixElementCount(size[0], size[1], 1))) return false;
  Allocate(size[0], size[1], false);
  if (!rows) return false;
  const int base = ValueBase(GetFormat());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!ReadPixel(file, base, &rows[y][x])) {
        Reset();
        return false;
      }
    }
  }
  return true;
}

bool ByteField::Load(NewString& fileName, const char* folderHint) {
  Reset();
  FilePtr file(
      OpenFileCheck(nullptr, &fileName, &imageFilterIndex, ImageFileFilter(), "rb", folderHint));
  if (!file.Get()) return false;
  const FileTypeCode code = ResolveImageFileId(file.Get(), fileName.Get());
  if (code & FileCode::Image) {
    if (code & FileCode::Bmp) {
      // Only the grey 8-bit BMP is an image; the probe has said so.
      std::rewind(file.Get());
      int w = 0;
      int h = 0;
      bool grey = false;
      Palette discarded;
      unsigned char** pixels = ReadBmpStream(file.Get(), &w, &h, &grey, &discarded);
      if (pixels && grey) Adopt(pixels, w, h);
      tFreeMatrix(&pixels);
    } else if (code & FileCode::Itex) {
      readPic(file.Get());
    } else if (code & FileCode::Binary) {
      ReadBinary(file.Get());
    } else if (code & FileCode::Ascii) {
      ReadAscii(file.Get());
    }
  }
  if (IsOk()) return true;
  Reset();
  fileName = NewString();
  return false;
}

// ---- Identification ----------------------------------------------------------

// The open stream itself is probed, so the name is not needed.
FileTypeCode ResolveImageFileId(FILE* file, const char* /*name*/) {
  FileTypeCode code = ThisFileReadId(file);
  if (code == FileCode::BmpFile) {
    std::rewind(file);
    code = ProbeBmpStream(file, nullptr, nullptr);
  } else if (code == FileCode::Bitmap16) {
    std::rewind(file);
    code = ProbeB16Stream(file, nullptr, nullptr);
  }
  return code;
}

FileTypeCode ReadImageFileIdByName(const char* name) {
  if (!name) return 0;
  FilePtr file(name, "rb");
  if (!file.Get()) return 0;
  return ResolveImageFileId(file.Get(), name);
}

FileTypeCode ProbeB16Stream(FILE* file, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (!file) return 0;
  // Magic "PCO-", two words, width, height, a flag word; -1 announces an
  // extended header, whose first word follows.
  unsigned char bytes[28];
  if (!ReadItems(bytes, file, 24)) return 0;
  if (std::memcmp(bytes, "PCO-", 4) != 0) return 0;
  if (GetLeInt32(bytes + 20) == -1) {
    if (!ReadItems(bytes + 24, file, 4)) return 0;
    if (GetLe32(bytes + 24) != 0) return FileCode::Bitmap16;
  }
  const long long w = GetLeInt32(bytes + 12);
  const long long h = GetLeInt32(bytes + 16);
  const long long absW = w < 0 ? -w : w;
  const long long absH = h < 0 ? -h : h;
  if (absW < 1 || absW > kMaxFieldSide || absH < 1 || absH > kMaxFieldSide) return 0;
  if (width) *width = static_cast<int>(absW);
  if (height) *height = static_cast<int>(absH);
  return FileCode::Bitmap16Resolved;
}

FileTypeCode ProbeB16File(const char* fileName, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (!fileName) return 0;
  FilePtr file(fileName, "rb");
  return ProbeB16Stream(file.Get(), width, height);
}

FileTypeCode ReadImageFileInfo(const char* fileName, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  // A copy of the name: a chosen name stays the reader's own.
  NewString name = NewString::CopyOrNull(fileName);
  FilePtr file(OpenFileCheck(nullptr, &name, &imageFilterIndex, ImageFileFilter(), "rb", nullptr));
  if (!file.Get()) return 0;
  const FileTypeCode tag = ThisFileReadId(file.Get());
  if (tag == FileCode::BmpFile) {
    std::rewind(file.Get());
    int w = 0;
    int h = 0;
    const FileTypeCode code = ProbeBmpStream(file.Get(), &w, &h);
    if (!(code & FileCode::Image)) return 0;
    if (width && height) {
      *width = w;
      *height = h;
    }
    return code;
  }
  if (!(tag & FileCode::Image)) return 0;
  if (!width || !height) return tag;
  // The header read as the loader reads it, down to the pixels it promises.
  if (tag == FileCode::ItexImage) {
    ItexHeader header;
    if (!ReadItexHeader(file.Get(), &header) || header.width < 1 || header.width > kMaxFieldSide ||
        header.height < 1 || header.height > kMaxFieldSide ||
        !SkipBytes(file.Get(), header.commentLength) ||
        !StreamHolds(file.Get(), MatrixElementCount(header.width, header.height, 1)))
      return 0;
    *width = header.width;
    *height = header.height;
    return tag;
  }
  int size[2] = {0, 0};
  if (!ReadSizesAsLoaded(file.Get(), (tag & FileCode::Ascii) != 0, 2, size, IsSafeIntFormat, 1))
    return 0;
  *width = size[0];
  *height = size[1];
  return tag;
}

const char* GraphicFormatsFilter() { return "Supported Graphic Formats (*.bmp;*.xpm)|*.bmp;*.xpm"; }
const char* PaletteBitmapFilter() { return "256 Colour Palette Bitmap (*.bmp)|*.bmp"; }
const char* ImageSaveFilter(const ByteField& image) {
  return image.IsOk() ? ImageSaveFilterText() : nullptr;
}
