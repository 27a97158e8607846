/*
 * Identifies files by their first two bytes, writes those tags back, maps type codes to default
 * extensions, reads the size line of text headers, reverses byte order and supplies the
 * file-selector filter texts. Reading and writing share one tag table. Reading compares the two
 * bytes with every tag, while writing emits the tag of the first row that carries the code. The
 * header readers start at the current stream position and, on success, leave the stream after the
 * line feed of the size line.
 */
#include "data/FileTypes.h"

#include <cstring>

#include "data/DataFileIO.h"
#include "data/OwnedTypes.h"

// Order matters for writing: when two tags share a code, only the earlier one is ever written,
// though both are recognized on reading.
const FileTagEntry FileTagTable[34] = {
    {"IM", 0x80011, "pic"},      {"BM", 0x100001, "bmp"},      {"PC", 0x20000001, nullptr},
    {"GI", 0x400021, nullptr},   {"/*", 0x200022, "dat"},      {"st", 0x200022, "dat"},
    {"IG", 0x12, "dat"},         {"ig", 0x11, "img"},          {"2D", 0x4A, "dat"},
    {"2d", 0x49, "bin"},         {"PH", 0x84A, "dat"},         {"ph", 0x849, "pha"},
    {"M2", 0x104A, "dat"},       {"m2", 0x1049, "m2p"},        {"FR", 0x204A, "dat"},
    {"fr", 0x2049, "frq"},       {"TR", 0xC04A, "dat"},        {"tr", 0xC049, "tor"},
    {"to", 0x8101, "tom"},       {"1D", 0x8A, "dat"},          {"1d", 0x89, "bin"},
    {"PJ", 0x808A, "dat"},       {"pj", 0x8089, "pjn"},        {"AB", 0x1008A, "dat"},
    {"ab", 0x10089, "abl"},      {"AR", 0x1408A, "dat"},       {"ar", 0x14089, "abr"},
    {"ms", 0x205, "msk"},        {"FL", 0x80000A, "flt"},      {"or", 0x405, "ord"},
    {"PO", 0x1000002, "fpl"},    {"HL", 0x8000002, "hlc"},     {"i2", 0x10000001, "int"},
    {"I2", 0x10000002, "dat"},
};

FileTypeCode ThisFileReadId(FILE* file) {
  // Identification requires the stream to sit at its start, so the two bytes read are the file's
  // first ones.
  if (!file || std::ftell(file) != 0) return 0;
  const int c0 = std::fgetc(file);
  if (c0 == EOF) return 0;
  const int c1 = std::fgetc(file);
  if (c1 == EOF) return 0;
  // A zero byte shortens the text, so such a file matches no tag.
  const char text[3] = {static_cast<char>(c0), static_cast<char>(c1), '\0'};
  // strcmp compares the two bytes plus the terminator, so a match needs both characters equal to
  // the tag.
  for (const FileTagEntry& entry : FileTagTable)
    if (std::strcmp(text, entry.tag) == 0) return entry.code;
  return 0;
}

FileTypeCode ReadFileIdByName(const char* name) {
  if (!name) return 0;
  // A stream that could not be opened reaches ThisFileReadId, which answers 0 for a null stream.
  const FilePtr file(name, "rb");
  return ThisFileReadId(file.Get());
}

bool ThisFileWriteId(FILE* file, FileTypeCode code) {
  if (!file) return false;
  std::rewind(file);
  // XPM pictures are written with the C comment that opens an XPM file.
  for (const FileTagEntry& entry : FileTagTable) {
    // A Bitmap16 code skips every row, writes no tag and, having no raw bits, makes the function
    // answer false.
    if (entry.code != code || code == FileCode::Bitmap16) continue;
    return std::fwrite(entry.tag, 1, 2, file) == 2;
  }
  // Codes without a tag succeed only when a raw bit is set, since raw files carry no tag.
  return (code & (FileCode::RawBinary | FileCode::RawAscii)) != 0;
}

const char* FileTypeExtension(FileTypeCode code) {
  // The Itex and Bmp tests are bit tests and run first, so any code carrying those bits gets "pic"
  // or "bmp" before the table is searched.
  if (code & FileCode::Itex) return "pic";
  if (code & FileCode::Bmp) return "bmp";
  if (code == FileCode::Gif) return "gif";
  if (code == FileCode::Xpm) return "xpm";
  struct Row {
    FileTypeCode code;
    const char* extension;
  };
  static const Row fixed[] = {
      {0x11, "img"},      {0x49, "bin"},      {0x849, "pha"},     {0x1049, "m2p"},
      {0x2049, "frq"},    {0xC049, "tor"},    {0x8101, "tom"},    {0x89, "bin"},
      {0x8089, "pjn"},    {0x10089, "abl"},   {0x14089, "abr"},   {0x80000A, "flt"},
      {0x205, "msk"},     {0x405, "ord"},     {0x1000002, "fpl"}, {0x8000002, "hlc"},
      {0x10000001, "int"},
  };
  for (const Row& row : fixed)
    if (row.code == code) return row.extension;
  // Raw codes pick by kind bit. For RawBinary | Data2D, 0x2000040, none of the earlier tests
  // match, rawBinary is true, the Image bit is clear and Data2D is set, so the answer is "b2d".
  const bool rawBinary = (code & FileCode::RawBinary) != 0;
  const bool rawAscii = (code & FileCode::RawAscii) != 0;
  if (rawBinary || rawAscii) {
    if (code & FileCode::Image) return rawBinary ? "bim" : "aim";
    if (code & FileCode::Data2D) return rawBinary ? "b2d" : "asc";
    if (code & FileCode::Data1D) return rawBinary ? "b1d" : "asc";
  }
  // Remaining codes with the Ascii bit, such as 0x4A, fall to "dat".
  if (code & FileCode::Ascii) return "dat";
  return nullptr;
}

namespace {

// Skips the rest of the line and consumes its line feed; false when the file
// ends first.
bool FinishHeaderLine(FILE* file) {
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') {
  }
  // A file that ends before a line feed fails the header.
  return c == '\n';
}

}  // namespace

bool ReadHeader1D(FILE* file, int* length) {
  if (!file || !length) return false;
  SkipHeaderSeparators(file);
  if (!ReadHeaderInteger(file, length)) return false;
  if (!FinishHeaderLine(file)) return false;
  // The limits are checked after the line is consumed, so an oversized length still moves the
  // stream past the line.
  return *length >= 1 && *length <= kMaxArrayLength;
}

bool ReadHeader2D(FILE* file, int* width, int* height) {
  if (!file || !width || !height) return false;
  SkipHeaderSeparators(file);
  if (!ReadHeaderInteger(file, width)) return false;
  // The separator count must be at least 1, so width and height need something between them.
  if (SkipHeaderSeparators(file) < 1) return false;
  if (!ReadHeaderInteger(file, height)) return false;
  if (!FinishHeaderLine(file)) return false;
  return *width >= 1 && *width <= kMaxFieldSide && *height >= 1 && *height <= kMaxFieldSide;
}

std::uint16_t SwapBytes16(std::uint16_t value) { return __builtin_bswap16(value); }
std::uint32_t SwapBytes32(std::uint32_t value) { return __builtin_bswap32(value); }
// The memcpy moves the double's bytes through an integer, whose eight bytes the builtin reverses.
double SwapBytes64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = __builtin_bswap64(bits);
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

const char* ImageFileFilter() { return "Image (*.pic,*.img,*.dat,*.bmp)|*.pic;*.img;*.dat;*.bmp"; }
const char* Data2DFileFilter() {
  return "2D-Data (*.pha,*.m2p,*.frq,*.tor,*.bin,*.dat)|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat";
}
const char* RealData2DFileFilter() {
  return "2D Real Data (*.pha,*.m2p,*.tor,*.bin,*.dat)|*.pha;*.m2p;*.tor;*.bin;*.dat";
}
const char* Data1DFileFilter() {
  return "1D-Data (*.pjn,*.abl,*.abr,*.bin,*.dat)|*.pjn;*.abl;*.abr;*.bin;*.dat";
}
const char* MaskFileFilter() { return "Binary Mask (*.msk)|*.msk"; }
const char* MaskSaveFilterText() { return "Binary Mask (*.msk)|*.msk"; }
const char* ImageSaveFilterText() {
  return "IMAG. TEC. ITEX (*.pic)|*.pic|Binary Image (*.img)|*.img|256 Colour Greyscale Bitmap "
         "(*.bmp)|*.bmp|Ascii Image (*.dat)|*.dat|Raw Binary Image (*.bim)|*.bim|Raw Ascii Image "
         "(*.aim)|*.aim";
}

// Each list starts with the kind's own binary form, then its ASCII form, raw binary, raw ASCII and
// a palette bitmap.
const char* Data2DSaveFilterForKind(std::uint32_t kind) {
  switch (kind) {
    case Kind2DPhase:
      return "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|2D Raw Binary Data "
             "(*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap (*.bmp)|*.bmp";
    case Kind2DPhaseMod2Pi:
      return "2D Binary Phase mod 2Pi (*.m2p)|*.m2p|2D Ascii Phase mod 2Pi (*.dat)|*.dat|2D Raw "
             "Binary Data (*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap "
             "(*.bmp)|*.bmp";
    case Kind2DFrequency:
      return "2D Binary Frequency (*.frq)|*.frq|2D Ascii Frequency (*.dat)|*.dat|2D Raw Binary "
             "Data (*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap "
             "(*.bmp)|*.bmp";
    case Kind2DTomoReconstruction:
      return "2D Binary Tomographic Reconstruction (*.tor)|*.tor|2D Ascii Tomographic "
             "Reconstruction  (*.dat)|*.dat|2D Raw Binary Data (*.b2d)|*.b2d|2D Raw Ascii Data "
             "(*.asc)|*.asc|256 Colour Palette Bitmap (*.bmp)|*.bmp";
    case Kind2DGeneral:
      return "2D Binary Data (*.bin)|*.bin|2D Ascii Data (*.dat)|*.dat|2D Raw Binary Data "
             "(*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap (*.bmp)|*.bmp";
    default:
      return nullptr;
  }
}

// Like the 2D lists but without the bitmap; other kinds answer null.
const char* Data1DSaveFilterForKind(std::uint32_t kind) {
  switch (kind) {
    case Kind1DProjection:
      return "1D Binary Integral Data - Tomography (*.pjn)|*.pjn|1D Ascii Integral Data - "
             "Tomography (*.dat)|*.dat|1D Raw Binary Data (*.b1d)|*.b1d|1D Raw Ascii Data "
             "(*.asc)|*.asc";
    case Kind1DAbelIntegral:
      return "1D Binary Integral Data - Abel Transform (*.abl)|*.abl|1D Ascii Integral Data - "
             "Abel Transform (*.dat)|*.dat|1D Raw Binary Data (*.b1d)|*.b1d|1D Raw Ascii Data "
             "(*.asc)|*.asc";
    case Kind1DAbelReconstruction:
      return "1D Binary Abel Reconstruction (*.abr)|*.abr|1D Ascii Abel Reconstruction "
             "(*.dat)|*.dat|1D Raw Binary Data (*.b1d)|*.b1d|1D Raw Ascii Data (*.asc)|*.asc";
    case Kind1DGeneral:
      return "1D Binary Data (*.bin)|*.bin|1D Ascii Data (*.dat)|*.dat|1D Raw Binary Data "
             "(*.b1d)|*.b1d|1D Raw Ascii Data (*.asc)|*.asc";
    default:
      return nullptr;
  }
}
