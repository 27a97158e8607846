// File type codes, the two-character file tags, text headers, byte order and
// the typed read/write primitives of every binary reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One 32-bit code per kind of file.
using FileTypeCode = std::uint32_t;

namespace FileCode {
// Variant bits.
constexpr FileTypeCode Binary = 0x1;
constexpr FileTypeCode Ascii = 0x2;
constexpr FileTypeCode RawBinary = 0x2000000;
constexpr FileTypeCode RawAscii = 0x4000000;
// Kind bits.
constexpr FileTypeCode Image = 0x10;
constexpr FileTypeCode ColourPicture = 0x20;
constexpr FileTypeCode Data2D = 0x40;
constexpr FileTypeCode Data1D = 0x80;
constexpr FileTypeCode TomoInput = 0x100;
constexpr FileTypeCode Itex = 0x80000;
constexpr FileTypeCode Bmp = 0x100000;
constexpr FileTypeCode Xpm = 0x200000;
constexpr FileTypeCode Gif = 0x400000;
// Tagged files.
constexpr FileTypeCode ItexImage = 0x80011;
constexpr FileTypeCode BmpFile = 0x100001;
constexpr FileTypeCode BmpGrey = 0x100011;    // BMP with a grey palette (an image)
constexpr FileTypeCode BmpColour = 0x100021;  // BMP with a colour palette (a picture)
constexpr FileTypeCode Bitmap16 = 0x20000001;
constexpr FileTypeCode Bitmap16Resolved = 0x30000001;
constexpr FileTypeCode GifFile = 0x400021;
constexpr FileTypeCode XpmFile = 0x200022;
constexpr FileTypeCode AsciiImage = 0x12;
constexpr FileTypeCode BinaryImage = 0x11;
constexpr FileTypeCode TomoInputFile = 0x8101;
constexpr FileTypeCode Mask = 0x205;
constexpr FileTypeCode FilterKernel = 0x80000A;
constexpr FileTypeCode FringeOrders = 0x405;
constexpr FileTypeCode FilePoolList = 0x1000002;
constexpr FileTypeCode HooksLineCentres = 0x8000002;
constexpr FileTypeCode IntFieldBinary = 0x10000001;
constexpr FileTypeCode IntFieldAscii = 0x10000002;
}  // namespace FileCode

// The kinds of 2D data.
enum DataKind2D : std::uint32_t {
  Kind2DGeneral = 0x48,
  Kind2DPhase = 0x848,
  Kind2DPhaseMod2Pi = 0x1048,
  Kind2DFrequency = 0x2048,
  Kind2DTomoReconstruction = 0xC048,
};

// The kinds of 1D data.
enum DataKind1D : std::uint32_t {
  Kind1DGeneral = 0x88,
  Kind1DProjection = 0x8088,
  Kind1DAbelIntegral = 0x10088,
  Kind1DAbelReconstruction = 0x14088,
};

// One row of the tag table.
struct FileTagEntry {
  char tag[3];
  FileTypeCode code;
  const char* extension;  // default extension without the dot, null when none
};

// The 34 tags in the order in which identification tries them.
extern const FileTagEntry FileTagTable[34];

// The code of the file's tag, 0 when the stream is null, not at its start,
// shorter than two bytes or carries no known tag. Leaves the stream after
// the two tag bytes.
FileTypeCode ThisFileReadId(FILE* file);
// Opens the named file ("rb") and identifies it; 0 when it cannot be opened
// or is no regular file.
FileTypeCode ReadFileIdByName(const char* name);
// Like ThisFileReadId, with BMP and 16-bit bitmap files refined by their
// probes (defined with the image files).
FileTypeCode ResolveImageFileId(FILE* file, const char* name);
FileTypeCode ReadImageFileIdByName(const char* name);
// Rewinds the stream and writes the code's tag. For a code without a tag
// nothing is written; the answer is then true exactly for raw codes.
bool ThisFileWriteId(FILE* file, FileTypeCode code);
// The default extension of a code (without the dot), null when none.
const char* FileTypeExtension(FileTypeCode code);

// True for the results of the frequency-mask check and of the FFT dialogs
// that stop a back transformation: 1 (a side is no power of two), 3 (the mask
// fits no frequency-data geometry), -12000 (nor the modulo 2 pi field), 9 (the
// mask is not symmetric to its central bit) and 11 (the mask does not fit
// the image).
inline bool IsFftErrorCode(int code) {
  return code == 1 || code == 3 || code == -12000 || code == 9 || code == 11;
}

// Size limits of the headers.
constexpr int kMaxArrayLength = 900000032;
constexpr int kMaxFieldSide = 30000;

// Header readers: skip separators (blanks, line ends, tabs, ':', ';', ','),
// read the size, ignore the rest of the line, require its line feed and
// check the limits.
bool ReadHeader1D(FILE* file, int* length);
bool ReadHeader2D(FILE* file, int* width, int* height);

// Byte reversal of one value.
std::uint16_t SwapBytes16(std::uint16_t value);
std::uint32_t SwapBytes32(std::uint32_t value);
double SwapBytes64(double value);

// Writes count elements with one block write; true when all were written.
template <class T>
bool WriteItems(const T* items, FILE* file, int count) {
  if (!file || !items || count < 0) return false;
  return std::fwrite(items, sizeof(T), static_cast<std::size_t>(count), file) ==
         static_cast<std::size_t>(count);
}

// Reads count elements with one block read; true when all were read and the
// stream shows neither an error nor end of file.
template <class T>
bool ReadItems(T* items, FILE* file, int count) {
  if (!file || !items || count < 0) return false;
  const std::size_t n = std::fread(items, sizeof(T), static_cast<std::size_t>(count), file);
  return n == static_cast<std::size_t>(count) && !std::ferror(file) && !std::feof(file);
}

// File-selector filters ("description|pattern" pairs).
const char* ImageFileFilter();
const char* Data2DFileFilter();
const char* RealData2DFileFilter();
const char* Data1DFileFilter();
const char* MaskFileFilter();
// Every kind a file pool takes: all supported formats, then images, real 2D
// data, 1D data and tomographic input.
const char* GetFilePoolFilesWildcard();
// The save filters by kind (the data classes add the forms that take an
// object and answer null for an empty one); null for an unknown kind.
const char* ImageSaveFilterText();
const char* MaskSaveFilterText();
const char* Data2DSaveFilterForKind(std::uint32_t kind);
const char* Data1DSaveFilterForKind(std::uint32_t kind);
