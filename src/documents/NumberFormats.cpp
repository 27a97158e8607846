/*
 * Checks a typed ASCII number format against the values' type and builds the refusal message that
 * quotes it.
 */
#include "documents/NumberFormats.h"

#include "data/NumberFormat.h"

bool IsUsableNumberFormat(const char* format, bool integers) {
  return integers ? IsSafeIntFormat(format) : IsSafeDoubleFormat(format);
}

std::string NumberFormatRefusal(const char* format, bool integers) {
  std::string text = "The C-Format String \"";
  // A null format is quoted as empty text.
  text += format ? format : "";
  text += integers ? "\" is not Accepted.\nIt must hold exactly one Integer Conversion, e.g. \"%d\"."
                   : "\" is not Accepted.\nIt must hold exactly one Floating Point Conversion, "
                     "e.g. \"%.6g\".";
  return text;
}
