/*
 * Checks the numeric helpers: the fixed special values; sign-aware classification of valid, NaN,
 * infinite and marker values; minimum and maximum that skip invalid arguments; the text readers
 * with their keywords, decimal commas, products, quotients and π; checked conversions that report
 * suspect results in a message box or in the protocol; a saturating integer reader; string
 * concatenation; powers of two; and host byte order. Conversion cases go through ExpectConverted,
 * which compares NaN results bit for bit.
 */
#include "data/MathConstants.h"
#include "data/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

using fieldtest::Bits;

namespace {
// These are the standard IEEE 754 patterns: positive and negative infinity, and the quiet NaN with
// and without its sign bit.
TEST(SpecialValues, AreTheQuietNaNsAndInfinitiesOfIeee754) {
  EXPECT_EQ(Bits(PositiveInfinity), 0x7FF0000000000000ull);
  EXPECT_EQ(Bits(NegativeInfinity), 0xFFF0000000000000ull);
  EXPECT_EQ(Bits(InvalidValue), 0xFFF8000000000000ull);
  EXPECT_EQ(Bits(InvalidValuePositive), 0x7FF8000000000000ull);
}

// The classifiers return a sign, not a flag. -0.0 and MinMarker are valid with -1, denormals are
// not valid while the smallest normal double is, and InvalidValue is the NaN that reports -1.
TEST(Classification, ValidValuesAndTheirSigns) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  struct Case {
    double value;
    int valid, nan, inf, marker;
  } cases[] = {
      {1.5, 1, 0, 0, 0},
      {0.0, 1, 0, 0, 0},
      {-0.0, -1, 0, 0, 0},
      {MinMarker, -1, 0, 0, -1},
      {MaxMarker, 1, 0, 0, 1},
      {denormal, 0, 0, 0, 0},
      {-denormal, 0, 0, 0, 0},
      {std::numeric_limits<double>::min(), 1, 0, 0, 0},
      {PositiveInfinity, 0, 0, 1, 0},
      {NegativeInfinity, 0, 0, -1, 0},
      {InvalidValue, 0, -1, 0, 0},
      {InvalidValuePositive, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsValidValue(c.value), c.valid);
    EXPECT_EQ(IsNaN(c.value), c.nan);
    EXPECT_EQ(IsInfinite(c.value), c.inf);
    EXPECT_EQ(IsMinMaxMarker(c.value), c.marker);
  }
  EXPECT_TRUE(IsMaxMarker(MaxMarker));
  EXPECT_FALSE(IsMaxMarker(MinMarker));
  EXPECT_TRUE(IsMinMarker(MinMarker));
  EXPECT_FALSE(IsMinMarker(InvalidValue));
}

TEST(Classification, MinimumAndMaximumOfValid) {
  EXPECT_EQ(MinimumOfValid(InvalidValue, 3.0), 3.0);
  EXPECT_EQ(MinimumOfValid(3.0, PositiveInfinity), 3.0);
  EXPECT_EQ(MinimumOfValid(2.0, 3.0), 2.0);
  // With both arguments invalid the result is a NaN that need not be one of them: here the minimum
  // returns the NaN reporting -1, although it was given the one reporting 1.
  EXPECT_EQ(IsNaN(MinimumOfValid(InvalidValuePositive, PositiveInfinity)), -1);
  EXPECT_EQ(MaximumOfValid(InvalidValue, 3.0), 3.0);
  EXPECT_EQ(MaximumOfValid(2.0, 3.0), 3.0);
  EXPECT_EQ(IsNaN(MaximumOfValid(InvalidValue, NegativeInfinity)), 1);
  // Equal values: b for the minimum, a for the maximum (visible with signed zeros).
  EXPECT_TRUE(std::signbit(MinimumOfValid(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MaximumOfValid(0.0, -0.0)));
}

struct Conversion {
  const char* text;
  double expected;  // NaN: InvalidValuePositive expected
};

// NaN never compares equal to anything, so an expected NaN is checked by its bits; this also pins
// the sign, and only InvalidValuePositive passes.
void ExpectConverted(double (*convert)(const char*), const Conversion& c) {
  SCOPED_TRACE(c.text ? c.text : "(null)");
  const double got = convert(c.text);
  if (std::isnan(c.expected)) {
    EXPECT_EQ(Bits(got), Bits(InvalidValuePositive));
  } else {
    EXPECT_EQ(got, c.expected);
  }
}

// AtodData reads a comma as the decimal point and stops at a second comma. Any nan keyword,
// whatever its sign, gives InvalidValuePositive. INVALID is no keyword here and reads as 0, like
// any text without a leading number.
TEST(AtodData, KeywordsCommaAndNumericPrefix) {
  const double nan = std::nan("");
  const Conversion cases[] = {
      {nullptr, nan},  {"1,5", 1.5},         {"1,5,7", 1.5},     {"-nan", nan},
      {"+NAN", nan},   {"-inf", -INFINITY},  {"Inf", INFINITY},  {"INVALID", 0.0},
      {"  -2.5e3x", -2500.0}, {"abc", 0.0},  {"", 0.0},          {"1e-300", 1e-300},
  };
  for (const Conversion& c : cases) ExpectConverted(AtodData, c);
}

// AtodTerm also knows the marker keywords, which win over a factor ("2*MAX" stays MaxMarker). It
// evaluates * and / left to right (6/3/2 is 1, not 4), ignores a trailing slash, reads "/2" as 0,
// and multiplies a number written before PI, so "2 PI" is 2π.
TEST(AtodTerm, KeywordsProductsQuotientsAndPi) {
  const double nan = std::nan("");
  const Conversion cases[] = {
      {nullptr, nan},
      {"invalid", nan},
      {"NaN", nan},
      {"max", MaxMarker},
      {"2*MAX", MaxMarker},
      {"Maximum", MaxMarker},
      {"min", MinMarker},
      {"3/0", INFINITY},
      {"-inf", -INFINITY},
      {"4/", 4.0},
      {"2*3*4", 24.0},
      {"6/3/2", 1.0},
      {"/2", 0.0},
      {"1,5*2", 3.0},
      {"PI", kPi},
      {"pi", kPi},
      {"-PI", -kPi},
      {"2PI", 2 * kPi},
      {"2 PI", 2 * kPi},
      {"0PI", 0.0},
      {" \t0.0pi", 0.0},
      {"PI/2", kPi / 2},
      {"1/2*PI", 0.5 * kPi},
      {"  7.25  ", 7.25},
  };
  for (const Conversion& c : cases) ExpectConverted(AtodTerm, c);
  for (const Conversion& c : cases) ExpectConverted(Atod, c);
}

TEST(AtodTerm, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, when the machine has one.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")) {
    EXPECT_EQ(Atod("2.5"), 2.5);
    EXPECT_EQ(AtodData("2.5"), 2.5);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(Atod("2.5"), 2.5);
}

TEST(AtodTerm, ConvertsOnlyTheFirst199Characters) {
  std::string text(198, ' ');
  text += "75";  // characters 199 and 200: only the '7' is seen
  EXPECT_EQ(Atod(text.c_str()), 7.0);
  std::string longText(250, '1');
  longText += "MAX";  // beyond the converted part
  EXPECT_FALSE(IsMaxMarker(Atod(longText.c_str())));
}

// IsNumberTerm accepts text that starts with a number, a keyword or a π term, with trailing words
// allowed ("7 units"). It refuses empty or blank text, a leading letter or operator, a doubled
// slash, a lone sign or point, and a slash followed by a space, although a bare trailing slash
// passes.
TEST(AtodTerm, NumberTermsAreTheTextsItReadsAsWritten) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"12", true},       {"-0.5", true},   {" +3e2", true},  {",5", true},
      {"1,5", true},      {"7 units", true}, {"PI", true},     {"-PI", true},
      {"2 PI", true},     {"1/16", true},   {"2*PI/3", true}, {"4/", true},
      {"max", true},      {"MIN", true},    {"nan", true},    {"-inf", true},
      {"invalid", true},  {"", false},      {" ", false},     {"abc", false},
      {"x1", false},      {"/2", false},    {"2*x", false},   {"4//2", false},
      {"4/ ", false},     {"e5", false},    {"-", false},     {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumberTerm(c.text), c.number) << '"' << c.text << '"';
  EXPECT_FALSE(IsNumberTerm(nullptr));
}

// vmAtod stays silent on a marker and vAtod reports it; both report an infinite result, and a
// valid result adds no message, so the count is still 3 after "2.5".
TEST(CheckedConversions, ReportInvalidResultsAndMarkersInAnErrorBox) {
  EXPECT_EQ(vmAtod("MAX"), MaxMarker);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(vAtod("MAX"), MaxMarker);
  ASSERT_EQ(headless::Messages().size(), 1u);
  const headless::MessageRecord& box = headless::Messages()[0];
  EXPECT_EQ(box.title, "Floating Point Error");
  EXPECT_EQ(box.type, 4);
  EXPECT_FALSE(box.hasParent);
  EXPECT_EQ(box.text,
            "Invalid Floating Point Value Encountered\nReturn Value of  "
            "\"1.797693134862316e+308\"  may result in CORRUPTED data\n[ Function:  vAtod() ]");

  EXPECT_EQ(vmAtod("1/0"), INFINITY);
  EXPECT_EQ(vAtod("1/0"), INFINITY);
  ASSERT_EQ(headless::Messages().size(), 3u);
  EXPECT_NE(headless::Messages()[1].text.find("[ Function:  vmAtod() ]"), std::string::npos);
  EXPECT_NE(headless::Messages()[2].text.find("\"inf\""), std::string::npos);
  EXPECT_EQ(vAtod("2.5"), 2.5);
  EXPECT_EQ(headless::Messages().size(), 3u);
}

TEST(CheckedConversions, FilePoolRunsReportToTheProtocol) {
  // With InFilePoolRun set, the same report goes to the protocol instead of a box; the flag is
  // cleared right after the call so that later tests get boxes again.
  InFilePoolRun = true;
  EXPECT_TRUE(std::isnan(vAtod("nan")));
  InFilePoolRun = false;
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Floating Point Value Encountered\nReturn Value of  \"nan\"  may result in "
            "CORRUPTED data\n[ Function:  vAtod() ]");
}

// LeadingInteger skips leading white space, takes an optional sign and digits, and stops at the
// first other character. Too many digits saturate to 2147483647 or -2147483647, not to the most
// negative int.
TEST(LeadingInteger, ReadsAsAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"42", 42},          {"  -50", -50},         {"+7 points", 7},     {"2abc", 2},
      {"abc", 0},          {"", 0},                {nullptr, 0},         {"- 5", 0},
      {"\t\n12", 12},      {"3.9", 3},             {"2147483647", 2147483647},
      {"99999999999999999999", 2147483647},        {"-99999999999999999999", -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(ConcatStrings, NullCountsAsEmpty) {
  EXPECT_STREQ(ConcatStrings(nullptr, "a", nullptr).Get(), "a");
  EXPECT_STREQ(ConcatStrings("a", "b").Get(), "ab");
  EXPECT_STREQ(ConcatStrings("a", "b", "c", "d").Get(), "abcd");
  EXPECT_STREQ(ConcatStrings("a", "", "c", nullptr, "e").Get(), "ace");
}

// NextPowerOfTwo rounds up (300 to 512), treats 0 as 1, and never returns more than 2^30, so
// (2^30)+1 and 0xFFFFFFFF both give 2^30. PreviousPowerOfTwo rounds down and gives 0 for zero or
// negative input.
TEST(PowersOfTwo, NextPreviousAndSizeTest) {
  struct {
    unsigned n, next;
  } next[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {300, 512}, {512, 512}, {(1u << 30) + 1, 1u << 30},
              {0xFFFFFFFFu, 1u << 30}};
  for (const auto& c : next) EXPECT_EQ(NextPowerOfTwo(c.n), c.next) << c.n;
  struct {
    int n;
    unsigned previous;
  } previous[] = {{0, 0}, {-5, 0}, {1, 1}, {3, 2}, {300, 256}, {256, 256}, {1 << 30, 1u << 30},
                  {2147483647, 1u << 30}};
  for (const auto& c : previous) EXPECT_EQ(PreviousPowerOfTwo(c.n), c.previous) << c.n;
  // The shown cases hold only when both sizes are positive powers of two; a zero, 384 or a
  // negative size fails.
  EXPECT_TRUE(IsPowerOfTwoSize(256, 128));
  EXPECT_TRUE(IsPowerOfTwoSize(1, 1));
  EXPECT_FALSE(IsPowerOfTwoSize(256, 0));
  EXPECT_FALSE(IsPowerOfTwoSize(256, 384));
  EXPECT_FALSE(IsPowerOfTwoSize(-256, 256));
}

TEST(Host, ByteOrderMatchesTheCompiler) {
  EXPECT_EQ(IsBigEndianHost(), __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
}

}  // namespace
