// The text parser and the 1D data files of DoubleArray: tagged binary,
// tagged ASCII, raw binary, raw ASCII, and the projection record of
// tomographic input files.
#include <cstdint>

#include "data/DataFileIO.h"
#include "data/DoubleArray.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {
// The selector's filter index, kept between calls and shared by Load and
// ReadDoubleArrayFileInfo.
int data1DFilterIndex = 0;

constexpr FileTypeCode kVariantBits = FileCode::Binary | FileCode::Ascii;

// The header of the binary variant and of a projection record, and the
// check that the stream holds the values it announces.
bool ReadBinaryHeader(FILE* file, int* length) {
  return ReadHeader1D(file, length) &&
         StreamHolds(file, static_cast<std::uint64_t>(*length) * sizeof(double));
}
}  // namespace

DoubleArray::DoubleArray(const char* text) { ParseText(text); }

DoubleArray::DoubleArray(NewString* fileName, const char* folder) { Load(fileName, folder); }

DoubleArray& DoubleArray::ParseText(const char* text) {
  Reset();
  if (!text) return *this;
  std::uint64_t count = 0;
  if (!ForEachValueToken(text, [&count](const char*) { ++count; })) return *this;
  // A count beyond the limit still fails the length check with its line.
  Allocate(count > kMaxArrayLength ? kMaxArrayLength + 1 : static_cast<int>(count), false);
  if (!data) return *this;
  int i = 0;
  ForEachValueToken(text, [this, &i](const char* token) { data[i++] = Atod(token); });
  return *this;
}

// ---- Writers -----------------------------------------------------------------

bool DoubleArray::Write(FILE* file, FileTypeCode code, const char* fmt, char separator,
                        const char* invalidText) const {
  if (!file || IsEmpty()) return false;
  if (code & FileCode::Binary) return WriteBinary(file);
  if (code & FileCode::Ascii) return WriteAscii(file, fmt, separator);
  if (code & FileCode::RawBinary) return WriteValues(file);
  if (code & FileCode::RawAscii) return WriteAsciiValues(file, fmt, separator, invalidText);
  return false;
}

bool DoubleArray::WriteBinary(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return ThisFileWriteId(file, kind | FileCode::Binary) && WriteHeader(file, nullptr) &&
         WriteValues(file);
}

bool DoubleArray::WriteAscii(FILE* file, const char* fmt, char separator) const {
  if (!file || IsEmpty()) return false;
  // The header names the format the values are really written in.
  const char* safe = SafeDoubleFormat(fmt);
  return ThisFileWriteId(file, kind | FileCode::Ascii) && WriteHeader(file, safe) &&
         WriteAsciiValues(file, safe, separator, nullptr);
}

bool DoubleArray::WriteValues(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return WriteDoubles(file, data, static_cast<std::size_t>(length), MustSwapBytesOnSave());
}

bool DoubleArray::WriteAsciiValues(FILE* file, const char* fmt, char separator,
                                   const char* invalidText) const {
  if (!file || IsEmpty()) return false;
  const char* safe = SafeDoubleFormat(fmt);
  const bool writeInvalidText = invalidText && invalidText[0];
  for (int i = 0; i < length; ++i) {
    const double v = data[i];
    const int written = writeInvalidText && !IsValidValue(v) ? std::fputs(invalidText, file)
                                                             : std::fprintf(file, safe, v);
    if (written < 0 || std::fputc(separator, file) == EOF) return false;
  }
  return true;
}

bool DoubleArray::WriteRaw(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return WriteHeader(file, nullptr) && WriteValues(file);
}

// ---- Readers -----------------------------------------------------------------

bool DoubleArray::Load(NewString* fileName, const char* folder) {
  return LoadTaggedData(*this, fileName, &data1DFilterIndex, Data1DFileFilter(), folder);
}

bool DoubleArray::ReadTagged(FILE* file) { return ReadTaggedData(*this, file); }

bool DoubleArray::ReadBinary(FILE* file) {
  Reset();
  int n = 0;
  if (!ReadBinaryHeader(file, &n)) return false;
  Allocate(n, false);
  if (!data) return false;
  if (!ReadItems(data, file, length)) {
    Reset();
    return false;
  }
  if (MustSwapBytesOnRead()) SwapDoubles(data, static_cast<std::size_t>(length));
  return true;
}

bool DoubleArray::ReadRaw(FILE* file) {
  if (!ReadBinary(file)) return false;
  kind = Kind1DProjection;
  return true;
}

bool DoubleArray::SkipRaw(FILE* file, int* length) {
  int n = 0;
  if (!file || !ReadBinaryHeader(file, &n)) return false;
  // The values are there (the header check saw them): step over them.
  if (std::fseek(file, static_cast<long>(n) * static_cast<long>(sizeof(double)), SEEK_CUR) != 0)
    return false;
  if (length) *length = n;
  return true;
}

bool DoubleArray::ReadAscii(FILE* file) {
  Reset();
  int n = 0;
  char text[kMaxHeaderFormatLength + 1];
  if (!ReadAsciiHeader(file, 1, &n, text, IsSafeDoubleFormat)) return false;
  SetFormat(text[0] ? text : kDefaultDoubleFormat);
  // Size checks before anything is allocated: the length check (with its
  // protocol line), then at least one character per value in the file.
  length = n;
  const bool valid = CheckLength();
  length = 0;
  if (!valid || !StreamHolds(file, static_cast<std::uint64_t>(n))) return false;
  Allocate(n, false);
  if (!data) return false;
  for (int i = 0; i < length; ++i) {
    if (!ReadAsciiValue(file, &data[i])) {
      Reset();
      return false;
    }
  }
  return true;
}

FileTypeCode ReadDoubleArrayFileInfo(const char* fileName, int* length) {
  if (length) *length = 0;
  // A copy of the name: a null name is the empty text, which the checked
  // open refuses instead of asking with the selector.
  NewString name = NewString::Copy(fileName);
  FilePtr file(
      OpenFileCheck(nullptr, &name, &data1DFilterIndex, Data1DFileFilter(), "rb", nullptr));
  if (!file.Get()) return 0;
  const FileTypeCode code = ThisFileReadId(file.Get());
  if (!DoubleArray::IsValidKind(code & ~kVariantBits)) return 0;
  const bool ascii = (code & FileCode::Ascii) != 0;
  if (length && !ReadSizesAsLoaded(file.Get(), ascii, 1, length, IsSafeDoubleFormat,
                                   ascii ? 1 : static_cast<int>(sizeof(double)))) {
    *length = 0;
    return 0;
  }
  return code;
}

const char* Data1DSaveFilter(const DoubleArray& array) {
  return array.IsOk() ? Data1DSaveFilterForKind(array.Kind()) : nullptr;
}
