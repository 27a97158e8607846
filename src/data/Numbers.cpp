/*
 * Implements the number layer declared in Numbers.h. InitFloatingPoint fills the four
 * special-value globals, and the classifiers, MinimumOfValid/MaximumOfValid and the text readers
 * return those globals, so it must run before any of them is used. Text is read through an
 * upper-cased copy of at most 199 characters, so keyword tests ignore case. Every numeric read
 * goes through strtod_l with one shared "C" locale, so the process locale never changes a result.
 * IsNumberTerm splits text at '*' and '/' into the same operands AtodTerm evaluates.
 */
#include "data/MathConstants.h"
#include "data/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <locale.h>

#include "data/Services.h"

// Until InitFloatingPoint runs these are 0.0, which IsValidValue counts as valid, so values read
// earlier would not be marked invalid.
double PositiveInfinity = 0.0;
double NegativeInfinity = 0.0;
double InvalidValue = 0.0;
double InvalidValuePositive = 0.0;

namespace {
constexpr std::size_t kMaxConvertedLength = 199;

// An upper-cased copy of the first 199 characters of a text.
struct UpperCopy {
  // Longer text is cut at 199 characters, so keywords or digits beyond that are never seen; text
  // must not be null.
  explicit UpperCopy(const char* text) {
    std::size_t n = 0;
    for (; n < kMaxConvertedLength && text[n] != '\0'; ++n)
      buffer[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
    buffer[n] = '\0';
  }
  bool Contains(const char* word) const { return std::strstr(buffer, word) != nullptr; }
  char buffer[kMaxConvertedLength + 1];
};

locale_t CLocale() {
  // Made on first use and kept for the process; newlocale gives 0 on failure, in which case
  // CNumericLocale switches nothing.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void InitFloatingPoint() {
  // Masked exceptions make invalid operations produce infinities and NaNs
  // instead of traps. Flush-to-zero stays off: denormals must remain
  // visible so that the classification can refuse them.
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
  // volatile keeps the compiler from folding the divisions, so they are done at run time under the
  // masking set above.
  volatile double zero = 0.0;
  volatile double one = 1.0;
  PositiveInfinity = 1.0 * (one / zero);
  NegativeInfinity = -1.0 * (one / zero);
  volatile double pinf = PositiveInfinity;
  volatile double ninf = NegativeInfinity;
  // -inf / +inf is an invalid operation and yields a NaN; 0 * inf yields another, and fabs clears
  // its sign bit whatever sign the hardware's NaN carries.
  InvalidValue = ninf / pinf;
  InvalidValuePositive = __builtin_fabs(zero * pinf);
}

// A NaN, infinity or denormal is skipped: MinimumOfValid(InvalidValue, 3.0) is 3.0. When both are
// invalid this returns the NaN with the sign bit set, MaximumOfValid the one with it clear.
double MinimumOfValid(double a, double b) {
  const bool va = IsValidValue(a) != 0;
  const bool vb = IsValidValue(b) != 0;
  if (va && vb) return a < b ? a : b;
  if (va) return a;
  if (vb) return b;
  return InvalidValue;
}

double MaximumOfValid(double a, double b) {
  const bool va = IsValidValue(a) != 0;
  const bool vb = IsValidValue(b) != 0;
  if (va && vb) return b > a ? b : a;
  if (va) return a;
  if (vb) return b;
  return InvalidValuePositive;
}

double CLocaleAtof(const char* text) { return strtod_l(text, nullptr, CLocale()); }

int LeadingInteger(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Clamping at every digit keeps value inside long long for a digit run of any length, and its
  // negation inside int: "-99999999999" gives -INT_MAX.
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
  return static_cast<int>(negative ? -value : value);
}

CNumericLocale::CNumericLocale() {
  if (locale_t c = CLocale()) {
    // uselocale returns the thread's previous locale, kept so the destructor can restore it.
    previous_ = ::uselocale(c);
    active_ = true;
  }
}

CNumericLocale::~CNumericLocale() {
  if (active_) ::uselocale(static_cast<locale_t>(previous_));
}

double AtodData(const char* token) {
  if (!token) return InvalidValuePositive;
  UpperCopy copy(token);
  // Keywords count anywhere in the token; -INF must be tested before INF, which it contains. Only
  // the first comma becomes a point, so "1,5" reads as 1.5.
  if (copy.Contains("NAN")) return InvalidValuePositive;
  if (copy.Contains("-INF")) return NegativeInfinity;
  if (copy.Contains("INF")) return PositiveInfinity;
  if (char* comma = std::strchr(copy.buffer, ',')) *comma = '.';
  return CLocaleAtof(copy.buffer);
}

double AtodTerm(const char* text) {
  if (!text) return InvalidValuePositive;
  UpperCopy copy(text);
  // A marker keyword anywhere wins, so "MAX/2" is MaxMarker, not half of it.
  if (copy.Contains("MAX")) return MaxMarker;
  if (copy.Contains("MIN")) return MinMarker;

  char* lastOperator = nullptr;
  // Every comma becomes a point here and the last operator is kept, so the split evaluates left to
  // right: "8/2*3" splits at '*', the left "8/2" recurses to 4, and the result is 12.
  for (char* p = copy.buffer; *p; ++p) {
    if (*p == ',') *p = '.';
    if (*p == '*' || *p == '/') lastOperator = p;
  }
  if (lastOperator) {
    const char op = *lastOperator;
    *lastOperator = '\0';
    const double left = AtodTerm(copy.buffer);
    const double right = lastOperator[1] == '\0' ? 1.0 : AtodTerm(lastOperator + 1);
    return op == '/' ? left / right : left * right;
  }

  if (copy.Contains("INVALID") || copy.Contains("NAN")) return InvalidValuePositive;
  if (copy.Contains("-INF")) return NegativeInfinity;
  if (copy.Contains("INF")) return PositiveInfinity;
  if (!copy.Contains("PI")) return CLocaleAtof(copy.buffer);

  // strtod reads the factor before PI, so "2PI" gives 2π. A bare "PI" or "-PI" reads as 0; then
  // the first non-blank character decides: '0' means a real zero factor, otherwise ±1 by the sign.
  double v = CLocaleAtof(copy.buffer);
  if (v == 0.0) {
    const char* p = copy.buffer;
    while (IsBlank(*p)) ++p;
    if (*p == '0') return 0.0;
    v = (*p == '-') ? -1.0 : 1.0;
  }
  return v * kPi;
}

double Atod(const char* text) { return AtodTerm(text); }

bool StartsWithNumber(const char* text) {
  if (!text) return false;
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return digit(*p) || ((*p == '.' || *p == ',') && digit(p[1]));
}

bool IsNumberTerm(const char* text) {
  if (!text) return false;
  UpperCopy copy(text);
  if (copy.Contains("MAX") || copy.Contains("MIN")) return true;
  char* operand = copy.buffer;
  for (bool first = true;; first = false) {
    // Operands are cut at each '*' or '/' from left to right; "/2" fails on its empty first
    // operand, while "4/" passes because only the last may be empty.
    char* end = operand + std::strcspn(operand, "*/");
    const bool last = *end == '\0';
    *end = '\0';
    if (*operand == '\0') {
      // Nothing after the last operator counts as 1; an empty operand
      // anywhere else is read as 0.
      if (first || !last) return false;
      return true;
    }
    const char* p = operand;
    while (IsBlank(*p)) ++p;
    const char* afterSign = (*p == '+' || *p == '-') ? p + 1 : p;
    const bool keyword = std::strstr(p, "INVALID") || std::strstr(p, "NAN") || std::strstr(p, "INF");
    // PI must follow nothing but a sign or a leading number, the forms AtodTerm scales: "2PI" and
    // "-PI" pass, "xPI" does not.
    const bool piMultiple = std::strstr(p, "PI") && (*afterSign == 'P' || StartsWithNumber(p));
    if (!StartsWithNumber(p) && !keyword && !piMultiple) return false;
    if (last) return true;
    operand = end + 1;
  }
}

double vmAtod(const char* text) {
  const double v = AtodTerm(text);
  if (IsValidValue(v)) return v;
  // A rejected value goes to ReportFloatingPointError, and whatever that returns is handed back in
  // place of the parsed value.
  return ReportFloatingPointError(v, "vmAtod");
}

double vAtod(const char* text) {
  const double v = AtodTerm(text);
  if (IsValidValue(v) && !IsMinMaxMarker(v)) return v;
  return ReportFloatingPointError(v, "vAtod");
}

namespace {
NewString ConcatList(std::initializer_list<const char*> parts) {
  std::size_t n = 0;
  for (const char* p : parts) n += p ? std::strlen(p) : 0;
  // One allocation of the total length; null parts are skipped in both passes so count and copy
  // agree. When memory is short an empty NewString is returned.
  char* text = new (std::nothrow) char[n + 1];
  if (!text) return NewString();
  char* out = text;
  for (const char* p : parts) {
    if (!p) continue;
    const std::size_t len = std::strlen(p);
    std::memcpy(out, p, len);
    out += len;
  }
  *out = '\0';
  NewString result;
  result = text;
  return result;
}
}  // namespace

NewString ConcatStrings(const char* a, const char* b) { return ConcatList({a, b}); }
NewString ConcatStrings(const char* a, const char* b, const char* c) { return ConcatList({a, b, c}); }
NewString ConcatStrings(const char* a, const char* b, const char* c, const char* d) {
  return ConcatList({a, b, c, d});
}
NewString ConcatStrings(const char* a, const char* b, const char* c, const char* d, const char* e) {
  return ConcatList({a, b, c, d, e});
}

bool IsBigEndianHost() {
  static const bool bigEndian = [] {
    // The bytes 0x12, 0x34 read as 0x1234 only when the first byte in memory is the most
    // significant; the answer is computed once.
    const unsigned char pair[2] = {0x12, 0x34};
    std::uint16_t value;
    std::memcpy(&value, pair, sizeof value);
    return value == 0x1234;
  }();
  return bigEndian;
}

unsigned NextPowerOfTwo(unsigned n) {
  unsigned p = 1;
  while (p < n && p < (1u << 30)) p <<= 1;
  return p;
}

unsigned PreviousPowerOfTwo(int n) {
  if (n < 1) return 0;
  unsigned p = 1;
  while (p <= (1u << 29) && static_cast<long long>(p) * 2 <= n) p <<= 1;
  return p;
}

bool IsPowerOfTwoSize(int width, int height) {
  if (width < 1 || height < 1) return false;
  // A side passes exactly when rounding it up leaves it unchanged: 64 passes, 96 rounds to 128 and
  // fails.
  return NextPowerOfTwo(static_cast<unsigned>(width)) == static_cast<unsigned>(width) &&
         NextPowerOfTwo(static_cast<unsigned>(height)) == static_cast<unsigned>(height);
}
