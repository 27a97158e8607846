// The 2D data files of DoubleField: tagged binary, tagged ASCII, raw binary
// and raw ASCII.
#include <cstdint>

#include "data/DataFileIO.h"
#include "data/DoubleField.h"
#include "data/NumberFormat.h"
#include "data/Services.h"
#include "data/ValueRows.h"

namespace {
// The selector's filter index, kept between calls and shared by Load and
// ReadDoubleFieldFileInfo.
int data2DFilterIndex = 0;

constexpr FileTypeCode kVariantBits = FileCode::Binary | FileCode::Ascii;
}  // namespace

DoubleField::DoubleField(NewString* fileName, const char* folder) { Load(fileName, folder); }

// ---- Writers -----------------------------------------------------------------

bool DoubleField::Write(FILE* file, FileTypeCode code, const char* fmt, char separator,
                        const char* invalidText) const {
  if (!file || IsEmpty()) return false;
  if (code & FileCode::Binary) return WriteBinary(file);
  if (code & FileCode::Ascii) return WriteAscii(file, fmt, separator);
  if (code & FileCode::RawBinary) return WriteBinaryData(file);
  if (code & FileCode::RawAscii) return WriteAsciiValues(file, fmt, separator, invalidText);
  ProtocolPrintf("\n id error");
  return false;
}

bool DoubleField::WriteBinary(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return ThisFileWriteId(file, kind | FileCode::Binary) && WriteHeader(file, nullptr) &&
         WriteBinaryData(file);
}

bool DoubleField::WriteBinaryData(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return WriteDoubles(file, rows[0], MatrixElementCount(width, height, sizeof(double)),
                      MustSwapBytesOnSave());
}

bool DoubleField::WriteAscii(FILE* file, const char* fmt, char separator) const {
  if (!file || IsEmpty()) return false;
  // The header names the format the values are really written in.
  const char* safe = SafeDoubleFormat(fmt);
  return ThisFileWriteId(file, kind | FileCode::Ascii) && WriteHeader(file, safe) &&
         WriteAsciiValues(file, safe, separator, nullptr);
}

bool DoubleField::WriteAsciiValues(FILE* file, const char* fmt, char separator,
                                   const char* invalidText) const {
  if (!file || IsEmpty()) return false;
  return WriteValueRows(file, rows, width, height, fmt, separator, invalidText);
}

// ---- Readers -----------------------------------------------------------------

bool DoubleField::Load(NewString* fileName, const char* folder) {
  return LoadTaggedData(*this, fileName, &data2DFilterIndex, Data2DFileFilter(), folder);
}

bool DoubleField::ReadTagged(FILE* file) { return ReadTaggedData(*this, file); }

bool DoubleField::ReadBinary(FILE* file) {
  Reset();
  int w = 0;
  int h = 0;
  if (!ReadHeader2D(file, &w, &h)) return false;
  const std::size_t n = MatrixElementCount(w, h, sizeof(double));
  if (!StreamHolds(file, static_cast<std::uint64_t>(n) * sizeof(double))) return false;
  Allocate(w, h, false);
  if (!rows) return false;
  // n <= 30000 * 30000 fits the primitive's int count.
  if (!ReadItems(rows[0], file, static_cast<int>(n))) {
    Reset();
    return false;
  }
  if (MustSwapBytesOnRead()) SwapDoubles(rows[0], n);
  return true;
}

bool DoubleField::ReadAscii(FILE* file) {
  Reset();
  int size[2] = {0, 0};
  char text[kMaxHeaderFormatLength + 1];
  if (!ReadAsciiHeader(file, 2, size, text, IsSafeDoubleFormat)) return false;
  SetFormat(text[0] ? text : kDefaultDoubleFormat);
  // Size checks before anything is allocated: the dimension check (with its
  // protocol line), then at least one character per value in the file.
  width = size[0];
  height = size[1];
  const bool valid = CheckDimensions();
  width = height = 0;
  if (!valid) return false;
  if (!StreamHolds(file, MatrixElementCount(size[0], size[1], sizeof(double)))) return false;
  Allocate(size[0], size[1], false);
  if (!rows) return false;
  // Row-major order whatever the line layout of the file.
  for (int y = 0; y < height; ++y) {
    double* row = rows[y];
    for (int x = 0; x < width; ++x) {
      if (!ReadAsciiValue(file, &row[x])) {
        Reset();
        return false;
      }
    }
  }
  return true;
}

FileTypeCode ReadDoubleFieldFileInfo(const char* fileName, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  // A copy of the name: a null name is the empty text, which the checked
  // open refuses instead of asking with the selector.
  NewString name = NewString::Copy(fileName);
  FilePtr file(
      OpenFileCheck(nullptr, &name, &data2DFilterIndex, Data2DFileFilter(), "rb", nullptr));
  if (!file.Get()) return 0;
  const FileTypeCode code = ThisFileReadId(file.Get());
  if (!DoubleField::IsValidKind(code & ~kVariantBits)) return 0;
  const bool ascii = (code & FileCode::Ascii) != 0;
  int size[2] = {0, 0};
  if (width && height) {
    if (!ReadSizesAsLoaded(file.Get(), ascii, 2, size, IsSafeDoubleFormat,
                           ascii ? 1 : static_cast<int>(sizeof(double))))
      return 0;
    *width = size[0];
    *height = size[1];
  }
  return code;
}

const char* Data2DSaveFilter(const DoubleField& field) {
  return field.IsOk() ? Data2DSaveFilterForKind(field.Kind()) : nullptr;
}
