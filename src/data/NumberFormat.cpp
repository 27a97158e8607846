#include "data/NumberFormat.h"

#include <cstring>

namespace {

enum class ValueType { Double, Int };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Width and precision above this would make printf produce (or allocate)
// absurd amounts of text for one value.
constexpr int kMaxFieldValue = 99;

// Skips a run of digits; false when their value exceeds kMaxFieldValue.
bool SkipSmallNumber(const char*& p) {
  int value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > kMaxFieldValue) return false;
  }
  return true;
}

bool IsSafeFormat(const char* format, ValueType type) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;  // a literal percent sign
    while (*p && std::strchr("-+ #0", *p)) ++p;
    if (!SkipSmallNumber(p)) return false;
    if (*p == '.') {
      ++p;
      if (!SkipSmallNumber(p)) return false;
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
