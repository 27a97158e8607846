// Point-list files: the bytes of each layout, tokens and their separators,
// the conversion of coordinates and values, lists written and read back
// equal, and files that are no point lists refused with their reason.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "forms/PointListFiles.h"
#include "support/TestFiles.h"

namespace {

// Fixture whose helpers write into a private temporary folder; both reuse one fixed file name
// each, so every call replaces the file the previous call left.
class PointListFilesTest : public testing::Test {
 protected:
  // The text written for the rows.
  std::string Written(const std::vector<PointEntry>& rows, bool coordinates, bool values,
                      const char* format, char delimiter = ' ', const char* invalid = "") {
    // The file is written through testfiles::WriteFile with a callback that returns
    // WritePointList's result; a refused write fails the test, but whatever text the file holds is
    // still returned for comparison.
    const std::string path = dir.File("list.asc");
    EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* file) {
      return WritePointList(file, rows, coordinates, values, format, delimiter, invalid);
    }));
    return testfiles::ReadText(path);
  }
  // The tokens of a file holding the text; the refusal when it is refused.
  bool Tokens(const std::string& text, std::vector<std::string>* tokens, std::string* refusal) {
    // The file is opened in binary mode so that line ends such as "\r\n" reach ReadPointListTokens
    // byte for byte and are treated as separators there.
    const std::string path = dir.File("read.asc");
    testfiles::WriteText(path, text);
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    const bool ok = ReadPointListTokens(file, tokens, refusal);
    std::fclose(file);
    return ok;
  }
  testfiles::TempDir dir;
};

TEST_F(PointListFilesTest, EachLayoutWritesItsColumnsWithTheDelimiterInFront) {
  // InvalidValuePositive is the value that is not valid; with an empty invalid text it is written
  // as "nan", with "n/a" or "--" as that text.
  const double nan = InvalidValuePositive;
  const std::vector<PointEntry> rows = {{12, 34, 1.5}, {5, 6, -0.25}, {0, 7, nan}};
  struct Case {
    bool coordinates, values;
    const char* format;
    char delimiter;
    const char* invalid;
    std::string text;
  };
  // As the expected texts show, every column of a layout with coordinates is preceded by the
  // delimiter, so such lines start with it, while a values-only layout writes the value with no
  // delimiter in front; "%s%n" yields the same text as "%.6g".
  const Case cases[] = {
      {true, false, "%.6g", ' ', "", " 12 34\n 5 6\n 0 7\n"},
      {true, false, "%.6g", '\t', "", "\t12\t34\n\t5\t6\n\t0\t7\n"},
      {true, true, "%.6g", ' ', "", " 12 34 1.5\n 5 6 -0.25\n 0 7 nan\n"},
      // The format applies to every column; invalid values as the text.
      {true, true, "%.2f", ' ', "n/a", " 12.00 34.00 1.50\n 5.00 6.00 -0.25\n 0.00 7.00 n/a\n"},
      {false, true, "%.6g", ' ', "", "1.5\n-0.25\nnan\n"},
      {false, true, "%g", '\t', "--", "1.5\n-0.25\n--\n"},
      // A format that is no safe conversion of a double is not used.
      {true, false, "%s%n", ' ', "", " 12 34\n 5 6\n 0 7\n"},
  };
  // The format and the two flags are streamed after a mismatch so that the failing case can be
  // told apart.
  for (const Case& c : cases)
    EXPECT_EQ(Written(rows, c.coordinates, c.values, c.format, c.delimiter, c.invalid), c.text)
        << c.format << " " << c.coordinates << c.values;
  // Nothing asked, or nothing to write: refused.
  EXPECT_FALSE(WritePointList(stdout, rows, false, false, "%g", ' ', ""));
  EXPECT_FALSE(WritePointList(stdout, {}, true, false, "%g", ' ', ""));
}

TEST_F(PointListFilesTest, TokensAreRunsBetweenBlanksLineEndsColonsAndSemicolons) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  };
  // Blanks, tabs, line ends, form feeds, vertical tabs, colons and semicolons all separate; runs
  // of them give no empty tokens, a comma does not separate ("3,4" stays one token), and 499
  // characters is the longest token still accepted.
  const Case cases[] = {
      {"", {}},
      {" \n\t\r\f\v:;", {}},
      {"1 2\n3\t4", {"1", "2", "3", "4"}},
      {"1;2:3 4", {"1", "2", "3", "4"}},
      {"3,4  -5e2\r\n", {"3,4", "-5e2"}},
      {"::a:b::", {"a", "b"}},
      {std::string(499, '7'), {std::string(499, '7')}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tokens;
    std::string refusal;
    EXPECT_TRUE(Tokens(c.text, &tokens, &refusal)) << refusal;
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
  std::vector<std::string> tokens;
  std::string refusal;
  // The third token is 500 characters long; the refusal counts tokens from 1 and names the first
  // one that is too long.
  EXPECT_FALSE(Tokens("1 2 " + std::string(500, '7') + " 4", &tokens, &refusal));
  EXPECT_EQ(refusal, "Invalid Point-List File:\nToken 3 is Longer than 499 Characters");
}

TEST(PointListTokens, CoordinatesAreTheLeadingDecimalNumberTruncated) {
  struct Case {
    const char* token;
    bool number;
    int value;
  };
  // Worked cases: "12.9" gives 12 and "-12.9" gives -12, so fractions are cut toward zero; "0x10"
  // reads only the leading "0"; "7e" ignores the dangling exponent; "1e999" and "99999999999"
  // clamp to INT_MAX and "-1e999" to INT_MIN; ",5" is refused although "3,4" gives 3.
  const Case cases[] = {
      {"12", true, 12},          {"-7", true, -7},
      {"+5", true, 5},           {"12abc", true, 12},
      {"3,4", true, 3},          {"12.9", true, 12},
      {"-12.9", true, -12},      {"-0.5", true, 0},
      {".5", true, 0},           {"1.2e+01", true, 12},
      {"1.50E1", true, 15},      {"7e", true, 7},
      {"0x10", true, 0},         {"1e999", true, INT_MAX},
      {"-1e999", true, INT_MIN}, {"99999999999", true, INT_MAX},
      {"abc", false, 0},         {"-", false, 0},
      {".", false, 0},           {"e5", false, 0},
      {"nan", false, 0},         {"inf", false, 0},
      {",5", false, 0},
  };
  for (const Case& c : cases) {
    // The output is seeded with -12345 so that a success that leaves it untouched would show; it
    // is checked only for tokens expected to be numbers.
    int value = -12345;
    EXPECT_EQ(CoordinateOfToken(c.token, &value), c.number) << c.token;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.token;
    }
  }
}

TEST(PointListTokens, PairsBecomePointsAndAnOddCountIsRefused) {
  std::vector<PointEntry> points;
  std::string refusal;
  // Tokens pair up as x then y in their order; "3,4" reads as the coordinate 3, and points made
  // from pairs carry a z that is not a valid value.
  ASSERT_TRUE(PointsOfTokens({"1", "2", "3,4", "5"}, &points, &refusal));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 1);
  EXPECT_EQ(points[0].y, 2);
  EXPECT_EQ(points[1].x, 3);
  EXPECT_EQ(points[1].y, 5);
  EXPECT_FALSE(IsValidValue(points[1].z));
  // An empty token list is accepted and leaves the vector empty, dropping the two points of the
  // previous call.
  ASSERT_TRUE(PointsOfTokens({}, &points, &refusal));
  EXPECT_TRUE(points.empty());

  // With an odd count the refusal counts the coordinates (3 here), and no points are kept from the
  // pairs before the last one.
  EXPECT_FALSE(PointsOfTokens({"1", "2", "3"}, &points, &refusal));
  EXPECT_EQ(refusal,
            "Incomplete Point-List File:\nThe Last of its 3 Coordinates has no y-Coordinate");
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(PointsOfTokens({"1", "2", "x3", "4"}, &points, &refusal));
  EXPECT_EQ(refusal, "Invalid Point-List File:\nToken 3 (\"x3\") is no Number");
  // A token of a binary file is shown without its unprintable bytes.
  EXPECT_FALSE(PointsOfTokens({std::string("\x01\x7f"
                                           "BM") +
                               std::string(40, 'z')},
                              &points, &refusal));
  EXPECT_EQ(refusal,
            "Invalid Point-List File:\nToken 1 (\"??BMzzzzzzzzzzzzzzzzzzzz...\") is no Number");
}

TEST(PointListTokens, ValuesUnderstandTheProgramsNumberSyntax) {
  std::vector<double> values;
  std::string refusal;
  // Unlike coordinates, values go through the program's number syntax: products, quotients, the
  // name PI, the max marker, INVALID, and a comma read as the decimal point ("3,25" gives 3.25).
  ASSERT_TRUE(ValuesOfTokens({"1.5", "-2e-3", "2*3", "1/4", "PI", "max", "INVALID", "3,25"},
                             &values, &refusal));
  ASSERT_EQ(values.size(), 8u);
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[1], -0.002);
  EXPECT_EQ(values[2], 6.0);
  EXPECT_EQ(values[3], 0.25);
  EXPECT_DOUBLE_EQ(values[4], M_PI);
  EXPECT_EQ(values[5], MaxMarker);
  EXPECT_FALSE(IsValidValue(values[6]));
  EXPECT_EQ(values[7], 3.25);
  // A refusal names the 1-based token and empties the vector, here dropping the eight values of
  // the previous call.
  EXPECT_FALSE(ValuesOfTokens({"1", "n/a"}, &values, &refusal));
  EXPECT_EQ(refusal, "Invalid Point-List File:\nToken 2 (\"n/a\") is no Number");
  EXPECT_TRUE(values.empty());
}

TEST_F(PointListFilesTest, WrittenListsReadBackEqual) {
  std::vector<PointEntry> rows;
  // Twenty-five rows with x in 0..511, y between 212 and 511, and non-round values; "%.17g" below
  // writes enough digits for each double to read back exactly, so EXPECT_EQ can compare them.
  for (int i = 0; i < 25; ++i)
    rows.emplace_back(i * 37 % 512, 511 - i * 13 % 300, std::sin(i) * 1e3 + 1.0 / 3.0);
  // Row 7 is written as "nan" (empty invalid text) and must read back as a value that is not
  // valid.
  rows[7].z = InvalidValuePositive;
  for (char delimiter : {' ', '\t'}) {
    const std::string path = dir.File(delimiter == ' ' ? "blank.asc" : "tab.asc");
    ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* file) {
      return WritePointList(file, rows, true, true, "%.17g", delimiter, "");
    }));
    FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<std::string> tokens;
    std::string refusal;
    ASSERT_TRUE(ReadPointListTokens(file, &tokens, &refusal)) << refusal;
    std::fclose(file);
    // 25 rows of three columns each: 75 tokens, in row order.
    ASSERT_EQ(tokens.size(), 75u);
    // As coordinates the three columns pair up in file order, so read the
    // coordinate columns and the values apart.
    std::vector<std::string> xy, z;
    // Indices 2, 5, 8, … are the value column; the rest pair up as x and y of the same row.
    for (std::size_t i = 0; i < tokens.size(); ++i) (i % 3 == 2 ? z : xy).push_back(tokens[i]);
    std::vector<PointEntry> points;
    std::vector<double> values;
    ASSERT_TRUE(PointsOfTokens(xy, &points, &refusal)) << refusal;
    ASSERT_TRUE(ValuesOfTokens(z, &values, &refusal)) << refusal;
    ASSERT_EQ(points.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(points[i].x, rows[i].x) << i;
      EXPECT_EQ(points[i].y, rows[i].y) << i;
      // The value that is not valid is checked with IsValidValue instead of being compared.
      if (i == 7)
        EXPECT_FALSE(IsValidValue(values[i]));
      else
        EXPECT_EQ(values[i], rows[i].z) << i;
    }
  }
}

TEST(PointListNames, DefaultNamesCarryTheSuffixBeforeTheLowerCasedExtension) {
  struct Case {
    const char* document;
    const char* suffix;
    const char* name;
  };
  // The suffix goes before the last extension, which is lower-cased; a dot in a folder name is no
  // extension, so a name without one ends in a bare dot ("aXY.", "nonameXYZ.", and "XY." for an
  // empty name), and "b.tar.Gz" keeps "tar" in the stem.
  const Case cases[] = {
      {"C:\\data\\a.PHA", "XY", "C:\\data\\aXY.pha"},
      {"C:\\data\\a.PHA", "Z", "C:\\data\\aZ.pha"},
      {"C:\\data\\a.PHA", "XYZ", "C:\\data\\aXYZ.pha"},
      {"/data/run.3/a", "XY", "/data/run.3/aXY."},
      {"/data/b.tar.Gz", "Z", "/data/b.tarZ.gz"},
      {"noname", "XYZ", "nonameXYZ."},
      {"", "XY", "XY."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointListDefaultName(c.document, c.suffix), c.name) << c.document;
}

}  // namespace
