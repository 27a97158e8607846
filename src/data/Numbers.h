// Invalid values, the min/max markers, classification of doubles and the
// text-to-number conversions of data files and user entries.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "data/OwnedTypes.h"

// The special values, made once by InitFloatingPoint before any data is read.
extern double PositiveInfinity;
extern double NegativeInfinity;
extern double InvalidValue;          // quiet NaN with the sign bit set
extern double InvalidValuePositive;  // the same NaN with the sign bit clear

// As value arguments they stand for the maximum / minimum of the data.
constexpr double MaxMarker = DBL_MAX;
constexpr double MinMarker = -DBL_MAX;

// Masks all floating-point exceptions (so invalid operations give infinities
// and NaNs) and makes the four special values.
void InitFloatingPoint();

namespace numbers_detail {
inline std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
constexpr std::uint64_t kSign = 0x8000000000000000ull;
constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
constexpr std::uint64_t kFraction = 0x000FFFFFFFFFFFFFull;
}  // namespace numbers_detail

// +1 for a valid value with the sign bit clear, -1 with the sign bit set, 0
// for NaN, infinities and denormals. Normal numbers and zeros are valid.
inline int IsValidValue(double v) {
  using namespace numbers_detail;
  const std::uint64_t b = Bits(v);
  const std::uint64_t e = b & kExponent;
  if (e == kExponent) return 0;
  if (e == 0 && (b & kFraction) != 0) return 0;
  return (b & kSign) ? -1 : 1;
}

// +1 or -1 by the sign bit for a NaN, else 0.
inline int IsNaN(double v) {
  using namespace numbers_detail;
  const std::uint64_t b = Bits(v);
  if ((b & kExponent) != kExponent || (b & kFraction) == 0) return 0;
  return (b & kSign) ? -1 : 1;
}

// +1 for +infinity, -1 for -infinity, else 0.
inline int IsInfinite(double v) {
  using namespace numbers_detail;
  const std::uint64_t b = Bits(v);
  if ((b & ~kSign) != kExponent) return 0;
  return (b & kSign) ? -1 : 1;
}

inline bool IsMaxMarker(double v) { return v == MaxMarker; }
inline bool IsMinMarker(double v) { return v == MinMarker; }
// +1 for MaxMarker, -1 for MinMarker, else 0.
inline int IsMinMaxMarker(double v) { return IsMaxMarker(v) ? 1 : (IsMinMarker(v) ? -1 : 0); }

// The smaller of the valid ones (b when equal); InvalidValue when neither is.
double MinimumOfValid(double a, double b);
// The larger of the valid ones (a when equal); InvalidValuePositive when neither is.
double MaximumOfValid(double a, double b);

// One value token of a data file: NAN, -INF and INF keywords, the first comma
// as decimal point, otherwise the longest numeric prefix (0.0 when none).
double AtodData(const char* token);
// A value typed by the user: MAX and MIN markers, products and quotients
// (evaluated left to right), INVALID/NAN/INF keywords and multiples of PI.
double AtodTerm(const char* text);
double Atod(const char* text);
// True when the text begins with an optionally signed digit, or decimal
// point (or comma) and digit.
bool StartsWithNumber(const char* text);
// True when AtodTerm reads the text as the number it writes down, not as the
// silent 0.0 of text it cannot read: every operand between '*' and '/' (as
// far as AtodTerm looks) begins with a number, is a multiple of PI or holds
// a keyword (MAX, MIN, INVALID, NAN, INF); only the last operand may be
// empty ("4/" is 4). "abc", "/2" and "x*3" are no number terms.
bool IsNumberTerm(const char* text);
// AtodTerm, reporting results that are not valid (markers pass silently).
double vmAtod(const char* text);
// AtodTerm, reporting results that are not valid or are a marker.
double vAtod(const char* text);

// The C library's atof, always in the "C" locale whatever the process locale.
double CLocaleAtof(const char* text);
// The integer at the start of a text as atoi reads it (blanks, a sign, the
// digits), 0 when there is none; a number beyond the int range is cut to
// +-INT_MAX instead of overflowing.
int LeadingInteger(const char* text);

// While it lives, printf and scanf on this thread use the "C" locale, so
// that numbers written to files read back everywhere.
class CNumericLocale {
 public:
  CNumericLocale();
  ~CNumericLocale();
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  void* previous_ = nullptr;  // the thread's locale before (a locale_t)
  bool active_ = false;
};

// The arguments one after the other as a new text; null counts as "".
NewString ConcatStrings(const char* a, const char* b);
NewString ConcatStrings(const char* a, const char* b, const char* c);
NewString ConcatStrings(const char* a, const char* b, const char* c, const char* d);
NewString ConcatStrings(const char* a, const char* b, const char* c, const char* d, const char* e);

// True when the host stores the most significant byte first.
bool IsBigEndianHost();
// The smallest power of two >= n (1 for 0 and 1), at most 2^30.
unsigned NextPowerOfTwo(unsigned n);
// The largest power of two <= n for 1 <= n <= 2^30; 0 for n < 1.
unsigned PreviousPowerOfTwo(int n);
// Both sides are powers of two (1 is one, 0 is not).
bool IsPowerOfTwoSize(int width, int height);
