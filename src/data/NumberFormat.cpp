#include "data/NumberFormat.h"

#include <cstring>

namespace {

enum class ValueType { Double, Int };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSafeFormat(const char* format, ValueType type) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;  // a literal percent sign
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (IsDigit(*p)) ++p;
    if (*p == '.') {
      ++p;
      while (IsDigit(*p)) ++p;
    }
    if (type == ValueType::Double) {
      if (*p == 'l') ++p;
      if (!*p || !std::strchr("eEfFgG", *p)) return false;
    } else {
      if (!*p || !std::strchr("diuoxX", *p)) return false;
    }
    ++conversions;
  }
  return conversions == 1;
}

}  // namespace

bool IsSafeDoubleFormat(const char* format) { return IsSafeFormat(format, ValueType::Double); }
bool IsSafeIntFormat(const char* format) { return IsSafeFormat(format, ValueType::Int); }

const char* SafeDoubleFormat(const char* format) {
  return IsSafeDoubleFormat(format) ? format : kDefaultDoubleFormat;
}
const char* SafeIntFormat(const char* format) {
  return IsSafeIntFormat(format) ? format : kDefaultIntFormat;
}
