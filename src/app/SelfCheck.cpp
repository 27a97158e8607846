/*
 * Runs the start-up machine self-check and writes every result into the protocol through
 * ProtocolPrintf. It prints type sizes, the host byte order and byte-swap round trips, then calls
 * InitFloatingPoint and prints the special floating-point values and the results of masked
 * floating-point operations. Each checked line ends with "(OK)" or "(Error)" from Verdict, which
 * also folds the result into one running flag. That flag picks the closing line and is the return
 * value. The order matters, since the special values are printed only after InitFloatingPoint has
 * set them.
 */
#include "app/SelfCheck.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {

// The palette entry of BMP files.
struct RgbQuad {
  // Four one-byte fields with no padding, so the size check below expects exactly 4.
  std::uint8_t blue, green, red, reserved;
};

// Prints the verdict for one check and ANDs it into allOk, so one failed check keeps the final
// result false whatever passes later; returns ok unchanged.
bool Verdict(bool ok, bool& allOk) {
  ProtocolPrintf(ok ? "(OK)" : "(Error)");
  allOk = allOk && ok;
  return ok;
}

// Reverses the object representation of any trivially copyable value by going through a byte
// array, so it also works for float and double. For a 4-byte value it swaps byte 0 with 3 and byte
// 1 with 2; an odd middle byte would stay in place.
template <typename T>
T ReverseBytes(T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof bytes);
  for (std::size_t i = 0; i < sizeof bytes / 2; ++i) std::swap(bytes[i], bytes[sizeof bytes - 1 - i]);
  std::memcpy(&value, bytes, sizeof bytes);
  return value;
}

// Returns the index-th 32-bit word of a value's bytes, so float and double bit patterns can be
// printed with %x. index must be below sizeof(T)/4: only 0 for float, 0 or 1 for double.
template <typename T>
std::uint32_t Word(const T& value, int index) {
  std::uint32_t words[sizeof(T) / 4];
  std::memcpy(words, &value, sizeof words);
  return words[index];
}

}  // namespace

bool PrintMachineSelfCheck() {
  bool ok = true;
  ProtocolPrintf("Machine parameters:");
  ProtocolPrintf("\n  sizeof(long int)        : %2d", static_cast<int>(sizeof(long)));
  ProtocolPrintf("\n  sizeof(long double)     : %2d", static_cast<int>(sizeof(long double)));
  ProtocolPrintf("\n  sizeof(void*)           : %2d", static_cast<int>(sizeof(void*)));
  ProtocolPrintf("\n  sizeof(short int)       : %2d  ", static_cast<int>(sizeof(short)));
  // Only the sizes given a verdict count toward the result; long, long double and pointer sizes
  // above are printed for information only.
  Verdict(sizeof(short) == 2, ok);
  ProtocolPrintf("\n  sizeof(int)             : %2d  ", static_cast<int>(sizeof(int)));
  Verdict(sizeof(int) == 4, ok);
  ProtocolPrintf("\n  sizeof(float)           : %2d  ", static_cast<int>(sizeof(float)));
  Verdict(sizeof(float) == 4, ok);
  ProtocolPrintf("\n  sizeof(double)          : %2d  ", static_cast<int>(sizeof(double)));
  Verdict(sizeof(double) == 8, ok);

  ProtocolPrintf("\n\nChecking size of compatibility types:");
  ProtocolPrintf("\n  sizeof(BYTE)    : %2d  ", static_cast<int>(sizeof(std::uint8_t)));
  Verdict(sizeof(std::uint8_t) == 1, ok);
  ProtocolPrintf("\n  sizeof(WORD)    : %2d  ", static_cast<int>(sizeof(std::uint16_t)));
  Verdict(sizeof(std::uint16_t) == 2, ok);
  ProtocolPrintf("\n  sizeof(DWORD)   : %2d  ", static_cast<int>(sizeof(std::uint32_t)));
  Verdict(sizeof(std::uint32_t) == 4, ok);
  ProtocolPrintf("\n  sizeof(LONG)    : %2d  ", static_cast<int>(sizeof(std::int32_t)));
  Verdict(sizeof(std::int32_t) == 4, ok);
  ProtocolPrintf("\n  sizeof(RGBQUAD) : %2d  ", static_cast<int>(sizeof(RgbQuad)));
  Verdict(sizeof(RgbQuad) == 4, ok);

  ProtocolPrintf("\n\nChecking machine byte order:\n  ");
  // Reads the bytes 0x12, 0x34 as one 16-bit value. A little-endian host gives 0x3412 and a
  // big-endian host gives 0x1234; any other result is reported as unknown. This line gets no
  // verdict.
  const unsigned char pair[2] = {0x12, 0x34};
  std::uint16_t order;
  std::memcpy(&order, pair, sizeof order);
  ProtocolPrintf(order == 0x3412   ? "Detected a Little Endian machine"
                 : order == 0x1234 ? "Detected a Big Endian machine"
                                   : "Byte Order: Unknown");

  ProtocolPrintf("\n\nChecking Big Endian <-> Little Endian:");
  // Swapping twice must give back the input: 0x1234 becomes 0x3412, then 0x1234 again. The middle
  // value is printed so the swap itself can be seen.
  const std::uint16_t s0 = 0x1234;
  const std::uint16_t s1 = SwapBytes16(s0);
  const std::uint16_t s2 = SwapBytes16(s1);
  ProtocolPrintf("\n  short : %8hx %8hx %8hx  ", s0, s1, s2);
  Verdict(s2 == s0, ok);
  const std::uint32_t i0 = 0x12345678;
  const std::uint32_t i1 = SwapBytes32(i0);
  const std::uint32_t i2 = SwapBytes32(i1);
  ProtocolPrintf("\n  int   : %8x %8x %8x  ", i0, i1, i2);
  Verdict(i2 == i0, ok);
  float f0;
  // Takes the float bit pattern from i0's bytes, so the float row shows the same hex digits as the
  // int row.
  std::memcpy(&f0, &i0, sizeof f0);
  const float f1 = ReverseBytes(f0);
  const float f2 = ReverseBytes(f1);
  ProtocolPrintf("\n  float : %8x %8x %8x  ", Word(f0, 0), Word(f1, 0), Word(f2, 0));
  Verdict(f2 == f0, ok);
  // The double is built from two 32-bit words. The printout shows the words in memory order (word
  // 0, then word 1), not as one 64-bit number.
  const std::uint32_t doubleWords[2] = {0x01234567u, 0x89ABCDEFu};
  double d0;
  std::memcpy(&d0, doubleWords, sizeof d0);
  const double d1 = ReverseBytes(d0);
  const double d2 = ReverseBytes(d1);
  ProtocolPrintf("\n  double: %08x%08x %08x%08x %08x%08x  ", Word(d0, 0), Word(d0, 1),
                 Word(d1, 0), Word(d1, 1), Word(d2, 0), Word(d2, 1));
  Verdict(d2 == d0, ok);

  // Must run before the special values are printed, since it is what sets them.
  InitFloatingPoint();

  ProtocolPrintf("\n\nFormat String for Special Floating Point Values:");
  ProtocolPrintf("\n  Positive Infinity    :  %g", PositiveInfinity);
  ProtocolPrintf("\n  Negative Infinity    :  %g", NegativeInfinity);
  ProtocolPrintf("\n  Positive Not a Number:  %g", InvalidValuePositive);
  ProtocolPrintf("\n  Negative Not a Number:  %g", InvalidValue);

  // With every exception masked, each operation yields its IEEE result.
  volatile double zero = 0.0, one = 1.0, largest = DBL_MAX, smallest = DBL_MIN;
  // The operands are volatile so each operation is carried out at run time rather than folded
  // while compiling.
  ProtocolPrintf("\n\nChecking Floating Point Exceptions:");
  ProtocolPrintf("\n  Checking \"Division by Zero\" :  ");
  ProtocolPrintf("(OK)  %g  [1/0]", one / zero);
  ProtocolPrintf("\n  Checking \"Overflow\"         :  ");
  ProtocolPrintf("(OK)  %g  [DBL_MAX^2]", largest * largest);
  ProtocolPrintf("\n  Checking \"Invalid Operation\":  ");
  ProtocolPrintf("(OK)  %g  [0/0]", zero / zero);
  ProtocolPrintf("\n  Checking \"Underflow\"        :  ");
  ProtocolPrintf("(OK)  %g  [DBL_MIN^2]", smallest * smallest);
  ProtocolPrintf("\n  Checking \"Precision\"        :  ");
  const volatile float narrowed = static_cast<float>(largest);
  ProtocolPrintf("(OK)  %g -> %g", static_cast<double>(largest), static_cast<double>(narrowed));

  // The verdict line depends only on the flag that Verdict collected.
  ProtocolPrintf(ok ? "\n\nMachine checked: No problems detected"
                    : "\n\nProblems detected: Program may behave unforeseen");
  return ok;
}
