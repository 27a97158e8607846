// The text layout of the value rows of ASCII field files, shared by 2D data
// and images: every row is a run of (separator, value) pairs followed by one
// line feed, so each row starts with a separator and has none before its
// line feed.
#pragma once

#include <cstdio>
#include <type_traits>

#include "data/NumberFormat.h"
#include "data/Numbers.h"

// Writes height rows of width values from a row-pointer matrix. Doubles are
// printed with a double format, integer elements as int with an integer
// format; a format that is not one safe conversion of that type (an empty one
// included) is replaced by the type's default, so that no value is lost.
// With a non-empty invalidText, doubles that are not valid are written as
// that text instead. False for bad arguments and at the first failed write.
template <class T>
bool WriteValueRows(FILE* file, const T* const* rows, int width, int height, const char* format,
                    char separator, const char* invalidText = nullptr) {
  static_assert(std::is_arithmetic_v<T>, "value rows hold numbers");
  if (!file || !rows || width < 1 || height < 1) return false;
  constexpr bool isDouble = std::is_floating_point_v<T>;
  const char* safe = isDouble ? SafeDoubleFormat(format) : SafeIntFormat(format);
  const bool writeInvalidText = isDouble && invalidText && invalidText[0];
  for (int y = 0; y < height; ++y) {
    const T* row = rows[y];
    for (int x = 0; x < width; ++x) {
      if (std::fputc(separator, file) == EOF) return false;
      int written;
      if constexpr (isDouble) {
        const double v = row[x];
        written = writeInvalidText && !IsValidValue(v) ? std::fputs(invalidText, file)
                                                       : std::fprintf(file, safe, v);
      } else {
        written = std::fprintf(file, safe, static_cast<int>(row[x]));
      }
      if (written < 0) return false;
    }
    if (std::fputc('\n', file) == EOF) return false;
  }
  return true;
}
