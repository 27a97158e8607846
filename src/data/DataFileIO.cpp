#include "data/DataFileIO.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "data/FileTypes.h"
#include "data/Numbers.h"

bool StreamHolds(FILE* file, std::uint64_t bytes) {
  if (!file) return false;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return true;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0) return false;
  return end >= here && static_cast<std::uint64_t>(end - here) >= bytes;
}

long long RemainingBytes(FILE* file) {
  const long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, position, SEEK_SET) != 0 || end < position) return -1;
  return end - position;
}

void SwapDoubles(double* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) values[i] = SwapBytes64(values[i]);
}

bool WriteDoubles(FILE* file, const double* values, std::size_t count, bool swap) {
  if (!file || !values) return false;
  // Block writes of at most INT_MAX elements (the primitives count in int);
  // swapped values go through a small buffer.
  constexpr std::size_t kChunk = 512;
  double buffer[kChunk];
  while (count > 0) {
    std::size_t n = count < static_cast<std::size_t>(INT_MAX) ? count : INT_MAX;
    if (swap) {
      if (n > kChunk) n = kChunk;
      for (std::size_t i = 0; i < n; ++i) buffer[i] = SwapBytes64(values[i]);
      if (!WriteItems(buffer, file, static_cast<int>(n))) return false;
    } else if (!WriteItems(values, file, static_cast<int>(n))) {
      return false;
    }
    values += n;
    count -= n;
  }
  return true;
}

bool IsHeaderSeparator(int c) { return c == ',' || IsValueSeparator(c); }

bool IsValueSeparator(int c) {
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == ':' ||
         c == ';';
}

namespace {

bool IsLineBlank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsWhiteSpace(int c) { return IsLineBlank(c) || c == '\n' || c == '\r'; }

// Skips the characters that pass the test; answers how many were skipped and
// leaves the stream at the first other character.
int SkipWhile(FILE* file, bool (*test)(int)) {
  int skipped = 0;
  int c;
  while ((c = std::getc(file)) != EOF && test(c)) ++skipped;
  if (c != EOF) std::ungetc(c, file);
  return skipped;
}

// An optionally signed decimal integer after optional white space. Values
// beyond the int range are clamped so that the size checks refuse them.
bool ReadDecimal(FILE* file, int* value) {
  SkipWhile(file, IsWhiteSpace);
  int c = std::getc(file);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(file);
  }
  if (c < '0' || c > '9') {
    if (c != EOF) std::ungetc(c, file);
    return false;
  }
  long long v = 0;
  while (c >= '0' && c <= '9') {
    if (v <= INT_MAX) v = v * 10 + (c - '0');
    c = std::getc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (v > INT_MAX) v = INT_MAX;
  *value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace

int SkipHeaderSeparators(FILE* file) { return SkipWhile(file, IsHeaderSeparator); }

bool ReadHeaderInteger(FILE* file, int* value) { return ReadDecimal(file, value); }

namespace {

// Reads the rest of the line up to (not including) its carriage return or
// line feed, keeping the first 199 characters; false when the file ends
// before the line does.
bool ReadLineText(FILE* file, char (&text)[kMaxHeaderFormatLength + 1]) {
  int n = 0;
  int c;
  while ((c = std::getc(file)) != EOF && c != '\n' && c != '\r')
    if (n < kMaxHeaderFormatLength) text[n++] = static_cast<char>(c);
  text[n] = '\0';
  return c != EOF;
}

// Whether text contains word (given in capitals), ignoring case.
bool ContainsNoCase(const char* text, const char* word) {
  const std::size_t n = std::strlen(word);
  for (const char* p = text; *p; ++p) {
    std::size_t i = 0;
    while (i < n && p[i] && std::toupper(static_cast<unsigned char>(p[i])) == word[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

// AtodData converts only the first 199 characters of a text; a longer token
// gets the same rules applied to all of its characters, so that no digit is
// silently dropped.
double ConvertToken(char* token, int length) {
  constexpr int kAtodDataLength = 199;
  if (length <= kAtodDataLength) return AtodData(token);
  if (ContainsNoCase(token, "NAN")) return InvalidValuePositive;
  if (ContainsNoCase(token, "-INF")) return NegativeInfinity;
  if (ContainsNoCase(token, "INF")) return PositiveInfinity;
  if (char* comma = std::strchr(token, ',')) *comma = '.';
  return CLocaleAtof(token);
}

}  // namespace

bool ReadAsciiHeader(FILE* file, int count, int* sizes, char (&format)[kMaxHeaderFormatLength + 1],
                     bool (*isFormat)(const char*)) {
  format[0] = '\0';
  if (!file || !sizes || count < 1 || count > 2) return false;
  SkipWhile(file, IsHeaderSeparator);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && SkipWhile(file, IsHeaderSeparator) < 1) return false;
    if (!ReadDecimal(file, &sizes[i])) return false;
  }
  SkipWhile(file, IsLineBlank);
  if (!ReadLineText(file, format)) return false;
  if (format[0] != '\0') return true;

  // A header line without a format: a format may stand on the next line.
  SkipWhile(file, IsWhiteSpace);
  const long start = std::ftell(file);
  char next[kMaxHeaderFormatLength + 1];
  const bool complete = ReadLineText(file, next);
  if (isFormat && next[0] != '\0' && isFormat(next)) {
    std::memcpy(format, next, sizeof next);
    return complete;
  }
  return start >= 0 && std::fseek(file, start, SEEK_SET) == 0;
}

bool ReadSizesAsLoaded(FILE* file, bool ascii, int count, int* sizes,
                       bool (*isFormat)(const char*), int bytesPerValue) {
  if (!file || !sizes || count < 1 || count > 2 || bytesPerValue < 1) return false;
  bool ok;
  if (ascii) {
    char format[kMaxHeaderFormatLength + 1];
    ok = ReadAsciiHeader(file, count, sizes, format, isFormat);
  } else {
    ok = count == 1 ? ReadHeader1D(file, sizes) : ReadHeader2D(file, &sizes[0], &sizes[1]);
  }
  if (!ok) return false;
  std::uint64_t values;
  if (count == 1) {
    if (sizes[0] < 1 || sizes[0] > kMaxArrayLength) return false;
    values = static_cast<std::uint64_t>(sizes[0]);
  } else {
    for (int i = 0; i < 2; ++i)
      if (sizes[i] < 1 || sizes[i] > kMaxFieldSide) return false;
    values = static_cast<std::uint64_t>(sizes[0]) * static_cast<std::uint64_t>(sizes[1]);
  }
  // A text value takes a character, and a separator stands between two.
  if (ascii) return StreamHolds(file, 2 * values - 1);
  return StreamHolds(file, values * static_cast<std::uint64_t>(bytesPerValue));
}

bool IsNumericToken(const char* token) {
  if (!token) return false;
  if (ContainsNoCase(token, "NAN") || ContainsNoCase(token, "INF")) return true;
  return StartsWithNumber(token);
}

int ReadValueToken(FILE* file, char (&token)[kMaxValueTokenLength + 1]) {
  token[0] = '\0';
  int c;
  while ((c = std::getc(file)) != EOF && IsValueSeparator(c)) {
  }
  if (c == EOF) return 0;
  int n = 0;
  while (c != EOF && !IsValueSeparator(c)) {
    if (n == kMaxValueTokenLength) return 0;
    token[n++] = static_cast<char>(c);
    c = std::getc(file);
  }
  token[n] = '\0';
  if (c != EOF) std::ungetc(c, file);
  return n;
}

bool ReadAsciiValue(FILE* file, double* value) {
  char token[kMaxValueTokenLength + 1];
  const int n = ReadValueToken(file, token);
  if (n == 0 || !IsNumericToken(token)) return false;
  *value = ConvertToken(token, n);
  return true;
}
