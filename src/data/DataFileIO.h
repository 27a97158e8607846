// Helpers shared by the readers and writers of the data files: the size
// check of a stream before a big allocation, doubles in the file's byte
// order, and the text header and value tokens of ASCII files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/Services.h"

// True when the stream holds at least `bytes` more bytes from its position
// (also when its size cannot be told: the read itself then finds a short
// file). Lets a reader refuse a header that promises more data than the file
// has before it allocates room for it.
bool StreamHolds(FILE* file, std::uint64_t bytes);
// The bytes left in a seekable stream after its position; -1 when unknown
// (the mask and kernel readers then leave the check to the read itself).
long long RemainingBytes(FILE* file);

// Writes count doubles, each byte-reversed when swap is set; false at the
// first failed write.
bool WriteDoubles(FILE* file, const double* values, std::size_t count, bool swap);
// Reverses the 8 bytes of each of count doubles in place.
void SwapDoubles(double* values, std::size_t count);

// ---- ASCII data files ------------------------------------------------------

// A value token has at most this many characters; a longer one is refused.
constexpr int kMaxValueTokenLength = 499;
// The number format of a header is at most this many characters.
constexpr int kMaxHeaderFormatLength = 199;

// Separators of header fields: white space, ':', ';' and ','.
bool IsHeaderSeparator(int c);
// Skips header separators; answers how many were skipped.
int SkipHeaderSeparators(FILE* file);
// An optionally signed decimal integer after optional white space; values
// beyond the int range are clamped so that the size checks refuse them.
bool ReadHeaderInteger(FILE* file, int* value);
// Separators of values: white space, ':' and ';'. Not ',', which may be a
// decimal comma.
bool IsValueSeparator(int c);

// Reads the text header of a tagged ASCII file after its tag: count (1 or 2)
// sizes, and the number format that follows them on the header line (at most
// 199 characters; the rest of an over-long line is skipped). When the header
// line holds no format, the next non-empty line is taken as the format only
// when isFormat accepts it; otherwise it is left for the values. The format
// is "" when there is none; the caller checks it before using it. False when
// a size is missing or the file ends within the header.
bool ReadAsciiHeader(FILE* file, int count, int* sizes, char (&format)[kMaxHeaderFormatLength + 1],
                     bool (*isFormat)(const char*));

// The sizes that the header of a data file announces after its tag, read as
// the loader of its variant reads them: the binary header line, or the ASCII
// header with its number format (isFormat is the loader's test). True when
// the header is whole, each size lies within the loaders' limits (count 1:
// a length of 1 to kMaxArrayLength; count 2: sides of 1 to kMaxFieldSide)
// and the stream holds the values: bytesPerValue bytes for each binary
// value, or for n text values at least 2n - 1 characters (each value one
// character, a separator between two). The info readers use it, so that
// they accept every file that the loaders load and refuse every file whose
// header shows that it cannot load.
bool ReadSizesAsLoaded(FILE* file, bool ascii, int count, int* sizes,
                       bool (*isFormat)(const char*), int bytesPerValue);

// True for a token that AtodData turns into a number the file meant: one
// that holds NAN or INF (any case), or begins with an optionally signed
// digit or decimal point (or comma) and digit. Text after the number (a
// unit, a percent sign of the format) is allowed.
bool IsNumericToken(const char* token);

// Reads the next value token: skips value separators and takes the
// characters up to the next separator (which stays in the stream). Its
// length, or 0 at the end of the file and for a token longer than 499
// characters.
int ReadValueToken(FILE* file, char (&token)[kMaxValueTokenLength + 1]);

// Reads the next value: skips value separators, takes the token up to the
// next separator and converts it with AtodData. False at the end of the
// file, for a token longer than 499 characters and for a token that is not
// a number.
bool ReadAsciiValue(FILE* file, double* value);

// Splits a text into value tokens as the ASCII readers do. Calls
// onToken(token) for each token, which is zero-terminated and at most 499
// characters long; false (after no further calls) for a longer token.
template <class OnToken>
bool ForEachValueToken(const char* text, OnToken onToken) {
  char token[kMaxValueTokenLength + 1];
  const char* p = text;
  while (*p) {
    while (*p && IsValueSeparator(static_cast<unsigned char>(*p))) ++p;
    if (!*p) break;
    int n = 0;
    while (*p && !IsValueSeparator(static_cast<unsigned char>(*p))) {
      if (n == kMaxValueTokenLength) return false;
      token[n++] = *p++;
    }
    token[n] = '\0';
    onToken(static_cast<const char*>(token));
  }
  return true;
}

// ---- Tagged data files -------------------------------------------------------

// Reads a tagged 1D or 2D data file into data (a DoubleArray or DoubleField)
// from the start of the stream: the tag must name a kind of the class, which
// the data takes; its variant bit chooses the binary or the ASCII reader.
template <class Data>
bool ReadTaggedData(Data& data, FILE* file) {
  constexpr FileTypeCode kVariantBits = FileCode::Binary | FileCode::Ascii;
  data.Reset();
  const FileTypeCode code = ThisFileReadId(file);
  if (!Data::IsValidKind(code & ~kVariantBits)) return false;
  data.SetKind(code);
  if (code & FileCode::Binary) return data.ReadBinary(file);
  if (code & FileCode::Ascii) return data.ReadAscii(file);
  return false;
}

// Opens a data file through the checked open (the selector asks when the
// name has no text) and reads it; a file that opened but holds no valid data
// clears the caller's name.
template <class Data>
bool LoadTaggedData(Data& data, NewString* fileName, int* filterIndex, const char* filter,
                    const char* folder) {
  data.Reset();
  FilePtr file(OpenFileCheck(nullptr, fileName, filterIndex, filter, "rb", folder));
  if (!file.Get()) return false;
  if (ReadTaggedData(data, file.Get())) return true;
  if (fileName) *fileName = NewString();
  return false;
}
