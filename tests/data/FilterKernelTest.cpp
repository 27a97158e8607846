/*
 * Tests FilterKernel, a grid of coefficients with odd sides and a scale made of a factor and a
 * divisor. It covers the predefined kernels and their names, sizing, copies, moves, adoption,
 * value and scale texts, and conversion to shorts. It also covers the "FL" kernel file format and
 * the neighbourhood mean and median kernels. Coefficients are compared as nested rows, built from
 * a kernel by Coefficients and from text by Parse. File tests use a temporary folder through
 * KernelFileTest, and the headless services answer the file selector and record messages.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/Bases.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/SelfMove.h"
#include "support/TestFiles.h"

using fieldtest::S;

namespace {

using Rows = std::vector<std::vector<double>>;

// Reads every coefficient through operator[] into Height() rows of Width() values.
Rows Coefficients(const FilterKernel& k) {
  Rows rows(k.Height(), std::vector<double>(k.Width()));
  for (int r = 0; r < k.Height(); ++r)
    for (int c = 0; c < k.Width(); ++c) rows[r][c] = k[r][c];
  return rows;
}

// "1 2 1 / 2 4 2 / 1 2 1" as rows.
Rows Parse(const std::string& text) {
  // Starts with one row so that values before the first "/" land in it. Each "/" opens a new row,
  // so empty text gives one empty row, and stod throws on a word that is not a number.
  Rows rows(1);
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "/")
      rows.emplace_back();
    else
      rows.back().push_back(std::stod(word));
  }
  return rows;
}

TEST(FilterKernels, PredefinedKernels) {
  const struct {
    const char* name;
    int width, height;
    double divisor;
    const char* values;
  } table[] = {
      {"Lowpass 1 (3x3)", 3, 3, 9, "1 1 1 / 1 1 1 / 1 1 1"},
      {"Lowpass 2 (3x3)", 3, 3, 10, "1 1 1 / 1 2 1 / 1 1 1"},
      {"Lowpass 3 (3x3)", 3, 3, 16, "1 2 1 / 2 4 2 / 1 2 1"},
      {"Lowpass (Blur) (5x5)", 5, 5, 25, ""},
      {"Lowpass (7x7)", 7, 7, 49, ""},
      {"Lowpass Gauss (3x3)", 3, 3, 16, "1 2 1 / 2 4 2 / 1 2 1"},
      {"Pillbox Blur (5x5)", 5, 5, 33, "1 1 1 1 1 / 1 2 2 2 1 / 1 2 1 2 1 / 1 2 2 2 1 / 1 1 1 1 1"},
      {"Highpass 1 (3x3)", 3, 3, 1, "-1 -1 -1 / -1 9 -1 / -1 -1 -1"},
      {"Highpass 2 (3x3)", 3, 3, 1, "0 -1 0 / -1 5 -1 / 0 -1 0"},
      {"Highpass 3 (3x3)", 3, 3, 1, "1 -2 1 / -2 5 -2 / 1 -2 1"},
      {"Vertical Edge (3x3)", 3, 3, 1, "0 0 0 / -1 1 0 / 0 0 0"},
      {"Horizontal Edge (3x3)", 3, 3, 1, "0 -1 0 / 0 1 0 / 0 0 0"},
      {"Horiz./Vert. Edge (3x3)", 3, 3, 1, "-1 0 0 / 0 1 0 / 0 0 0"},
      {"Match Edge Enh. Vert. (3x5)", 3, 5, 1, "-1 0 1 / -1 0 1 / -1 0 1 / -1 0 1 / -1 0 1"},
      {"Match Edge Enh. Horiz. (5x3)", 5, 3, 1, "-1 -1 -1 -1 -1 / 0 0 0 0 0 / 1 1 1 1 1"},
      {"Grad. Dir. Edge. Enh. North", 3, 3, 1, "1 1 1 / 1 -2 1 / -1 -1 -1"},
      {"Grad. Dir. Edge. Enh. NE", 3, 3, 1, "1 1 1 / -1 -2 1 / -1 -1 1"},
      {"Grad. Dir. Edge. Enh. East", 3, 3, 1, "-1 1 1 / -1 -2 1 / -1 1 1"},
      {"Grad. Dir. Edge. Enh. SE", 3, 3, 1, "-1 -1 1 / -1 -2 1 / 1 1 1"},
      {"Grad. Dir. Edge. Enh. South", 3, 3, 1, "-1 -1 -1 / 1 -2 1 / 1 1 1"},
      {"Grad. Dir. Edge. Enh. SW", 3, 3, 1, "1 -1 -1 / 1 -2 -1 / 1 1 1"},
      {"Grad. Dir. Edge. Enh. West", 3, 3, 1, "1 1 -1 / 1 -2 -1 / 1 1 -1"},
      {"Grad. Dir. Edge. Enh. NW", 3, 3, 1, "1 1 1 / 1 -2 -1 / 1 -1 -1"},
      {"Laplace Edge Enh. 1 (3x3)", 3, 3, 1, "0 1 0 / 1 -4 1 / 0 1 0"},
      {"Laplace Edge Enh. 2 (3x3)", 3, 3, 1, "-1 -1 -1 / -1 8 -1 / -1 -1 -1"},
      {"Laplace Edge Enh. 3 (3x3)", 3, 3, 1, "1 -2 1 / -2 4 -2 / 1 -2 1"},
  };
  // The table must match the predefined count, so adding or removing a kernel without updating the
  // table stops compilation.
  static_assert(sizeof(table) / sizeof(table[0]) == kPredefinedFilterKernelCount, "26 kernels");
  const FilterKernel* const* kernels = PredefinedFilterKernels();
  for (int i = 0; i < kPredefinedFilterKernelCount; ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_STREQ(FilterKernelNames[i], table[i].name);
    const FilterKernel& k = *kernels[i];
    ASSERT_TRUE(k.IsOk());
    EXPECT_EQ(k.Width(), table[i].width);
    EXPECT_EQ(k.Height(), table[i].height);
    EXPECT_EQ(k.Factor(), 1.0);
    EXPECT_EQ(k.Divisor(), table[i].divisor);
    // An empty value string stands for a kernel filled with ones, as used by the larger lowpass
    // kernels.
    const Rows expected = table[i].values[0]
                              ? Parse(table[i].values)
                              : Rows(table[i].height, std::vector<double>(table[i].width, 1.0));
    EXPECT_EQ(Coefficients(k), expected);
  }
  // The 5x5 blur is all ones with factor 1 and divisor 25, so its scale, factor divided by
  // divisor, is 1/25.
  EXPECT_TRUE(kernels[3]->IsUnit());
  EXPECT_DOUBLE_EQ(kernels[3]->GetScale(), 1.0 / 25);
  const char* extras[] = {"User Defined",      "New Kernel (3x3)", "New Kernel (5x5)",
                          "New Kernel (7x7)",  "New Kernel (9x9)", "New Kernel (11x11)",
                          "New Kernel (13x13)"};
  // The name table continues past the 26 predefined kernels with seven entries for user-defined
  // and new kernels.
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(FilterKernelNames[26 + i], extras[i]);
}

TEST(FilterKernels, SizesAreRaisedToOdd) {
  // Even sides are raised to the next odd number, so 4 becomes 5 and 6 becomes 7. New kernels
  // start with zero coefficients and a scale of 1/1.
  FilterKernel k(4, 6);
  ASSERT_TRUE(k.IsOk());
  EXPECT_EQ(k.Width(), 5);
  EXPECT_EQ(k.Height(), 7);
  EXPECT_EQ(Coefficients(k), Rows(7, std::vector<double>(5, 0.0)));
  EXPECT_EQ(k.Factor(), 1.0);
  EXPECT_EQ(k.Divisor(), 1.0);
  // A zero or negative side gives an empty kernel.
  for (auto size : {std::pair<int, int>{0, 3}, {3, 0}, {-3, 3}, {3, -1}})
    EXPECT_TRUE(FilterKernel(size.first, size.second).IsEmpty());

  const int values[] = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  // The integer values, 3 wide and 2 high, are copied row by row into a kernel raised to 3 by 3,
  // whose extra row stays 0. The factor and divisor are taken as given.
  FilterKernel fromInts(values, 3, 2, 2.0, 7.0);
  EXPECT_EQ(Coefficients(fromInts), Parse("1 2 3 / 4 5 6 / 0 0 0"));
  EXPECT_EQ(fromInts.Factor(), 2.0);
  EXPECT_EQ(fromInts.Divisor(), 7.0);
  EXPECT_TRUE(FilterKernel(nullptr, 3, 3, 1, 1).IsEmpty());
  EXPECT_TRUE(FilterKernel(values, 0, 2, 1, 1).IsEmpty());

  // Allocate resizes to zeros under the same odd-side rule, and it empties the kernel when a side
  // is 0.
  k.Allocate(1, 1);
  EXPECT_EQ(Coefficients(k), Parse("0"));
  k.Allocate(0, 5);
  EXPECT_TRUE(k.IsEmpty());
}

TEST(FilterKernels, MovesCopiesAndAdoption) {
  FilterKernel a = PredefinedFilterKernels()[1]->Copy();
  ASSERT_TRUE(a.IsOk());
  a[1][1] = 5;
  // Changing the copy leaves the shared predefined kernel untouched.
  EXPECT_EQ((*PredefinedFilterKernels()[1])[1][1], 2);  // a deep copy
  EXPECT_EQ(a.Divisor(), 10);

  FilterKernel b(std::move(a));
  // After the move the source is empty with width 0 but keeps its scale. A copy of an empty kernel
  // is empty as well.
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.Divisor(), 10);  // the source keeps its scale
  EXPECT_EQ(b[1][1], 5);
  // Moving a kernel onto itself must keep its data.
  MoveOntoItself(b);
  EXPECT_TRUE(b.IsOk());
  EXPECT_TRUE(a.Copy().IsEmpty());

  // Reset drops the coefficients but keeps the factor and divisor.
  b.Reset();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.Divisor(), 10);

  double** rows;
  tMatrix(&rows, 3, 1);
  rows[0][0] = 1, rows[0][1] = 2, rows[0][2] = 3;
  FilterKernel adopted;
  // Adopt takes the row matrix and clears the caller's pointer; the adopted kernel has divisor 1.
  adopted.Adopt(rows, 3, 1);
  EXPECT_EQ(rows, nullptr);
  EXPECT_EQ(Coefficients(adopted), Parse("1 2 3"));
  EXPECT_EQ(adopted.Divisor(), 1.0);
  tMatrix(&rows, 4, 1);  // an even size is not raised on adoption: refused and freed
  adopted.Adopt(rows, 4, 1);
  EXPECT_EQ(rows, nullptr);
  EXPECT_TRUE(adopted.IsEmpty());
}

TEST(FilterKernels, ValuesAndScale) {
  FilterKernel k(3, 3);
  // Value texts print six significant digits, and a row or column outside the kernel gives
  // "<null>". IsUnit holds only once every coefficient is 1.
  EXPECT_TRUE(k.SetAll(1.0 / 3));
  EXPECT_EQ(S(k.GetValueText(2, 2)), "0.333333");
  EXPECT_EQ(S(k.GetValueText(3, 0)), "<null>");
  EXPECT_EQ(S(k.GetValueText(0, -1)), "<null>");
  EXPECT_FALSE(k.IsUnit());
  EXPECT_TRUE(k.SetAll(1.0));
  EXPECT_TRUE(k.IsUnit());

  // A divisor of 0 in a scale text is stored as 1. While the divisor is 1 the scale text shows
  // only the factor, so "2/0" reads back as "2".
  EXPECT_TRUE(k.SetScaleText("2/0"));
  EXPECT_EQ(k.Factor(), 2.0);
  EXPECT_EQ(k.Divisor(), 1.0);
  EXPECT_EQ(S(k.GetScaleText()), "2");
  EXPECT_TRUE(k.SetScaleText("0.5"));
  EXPECT_EQ(k.Factor(), 0.5);
  EXPECT_EQ(k.Divisor(), 1.0);
  EXPECT_EQ(S(k.GetScaleText()), "0.5");
  EXPECT_TRUE(k.SetScaleText("1/16"));
  EXPECT_EQ(S(k.GetScaleText()), "1/16");
  EXPECT_DOUBLE_EQ(k.GetScale(), 1.0 / 16);
  EXPECT_TRUE(k.SetScaleText("3/4/5"));  // the divisor follows the first '/'
  EXPECT_EQ(k.Divisor(), 4.0);
  // Empty and null texts are refused and leave the factor of 3 taken from "3/4/5".
  EXPECT_FALSE(k.SetScaleText(""));
  EXPECT_FALSE(k.SetScaleText(nullptr));
  EXPECT_EQ(k.Factor(), 3.0);

  double f = 0, d = 0;
  // SetFactors likewise stores a divisor of 0 as 1. GetFactors needs both output pointers.
  EXPECT_TRUE(k.SetFactors(6.0, 0.0));
  EXPECT_TRUE(k.GetFactors(&f, &d));
  EXPECT_EQ(f, 6.0);
  EXPECT_EQ(d, 1.0);
  EXPECT_FALSE(k.GetFactors(&f, nullptr));

  FilterKernel empty;
  // The setters and getters fail on an empty kernel, its scale text is "<null>", and it gets no
  // save filter.
  EXPECT_FALSE(empty.SetAll(1.0));
  EXPECT_FALSE(empty.IsUnit());
  EXPECT_FALSE(empty.SetScaleText("2"));
  EXPECT_FALSE(empty.SetFactors(1, 2));
  EXPECT_FALSE(empty.GetFactors(&f, &d));
  EXPECT_EQ(S(empty.GetScaleText()), "<null>");
  EXPECT_EQ(FilterKernelSaveFilter(empty), nullptr);
  EXPECT_STREQ(FilterKernelSaveFilter(k), "Filter Kernel (*.flt)|*.flt");
}

// Switches LC_NUMERIC to a German locale (decimal comma), compiling one into
// a private folder when the system has none installed.
bool UseDecimalCommaLocale(const testfiles::TempDir& dir) {
  // An installed locale is used first. Otherwise localedef compiles one into the temporary folder,
  // and LOCPATH points setlocale there only while the locale is being loaded.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", dir.Path().c_str(), 1);
  const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

TEST(FilterKernels, ScaleTextsAndFilesIgnoreTheProcessLocale) {
  // The previous numeric locale is saved so that it can be restored before the file contents are
  // compared.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  testfiles::TempDir dir;
  if (!UseDecimalCommaLocale(dir)) GTEST_SKIP() << "no locale with a decimal comma";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is in force
  FilterKernel k(1, 1);
  // Scale texts, value texts and written files all keep '.' as the decimal point under this
  // locale.
  EXPECT_TRUE(k.SetScaleText("0.25/0.5"));
  EXPECT_EQ(S(k.GetScaleText()), "0.25/0.5");
  k[0][0] = 1.5;
  EXPECT_EQ(S(k.GetValueText(0, 0)), "1.5");
  FILE* f = std::tmpfile();
  ASSERT_TRUE(k.Write(f));
  std::rewind(f);
  char text[64] = {};
  EXPECT_GT(std::fread(text, 1, sizeof text - 1, f), 0u);
  std::fclose(f);
  std::setlocale(LC_NUMERIC, previous.c_str());
  // A kernel file holds "FL", width, height, factor and divisor on its first line. Each row
  // follows on its own line, with a blank before every value and no line feed after the last row.
  EXPECT_STREQ(text, "FL 1 1 0.25 0.5\n 1.5");
}

TEST(FilterKernels, ShortValues) {
  const int values[] = {1, -2, 3, 4, 5, 6, 7, 8, -32768};
  FilterKernel k(values, 3, 3, 1, 1);
  // Every coefficient is an integer within the short range, including -32768, so all nine convert
  // in row order.
  const ShortArray shorts = k.GetShortValues();
  ASSERT_EQ(shorts.Length(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(shorts[i], values[i]);
  // A single coefficient that is fractional, above 32767, below -32768 or huge makes the whole
  // conversion empty. So do InvalidValue and an empty kernel.
  for (double bad : {0.5, 40000.0, 32768.0, -32769.0, 1e300, -1e300}) {
    FilterKernel b(values, 3, 3, 1, 1);
    b[1][2] = bad;
    EXPECT_TRUE(b.GetShortValues().IsEmpty()) << bad;
  }
  FilterKernel nan(values, 3, 3, 1, 1);
  nan[0][0] = InvalidValue;
  EXPECT_TRUE(nan.GetShortValues().IsEmpty());
  EXPECT_TRUE(FilterKernel().GetShortValues().IsEmpty());
}

class KernelFileTest : public testing::Test {
 protected:
  // Each write replaces k.flt in the fixture's temporary folder.
  std::string Write(const std::string& text) {
    const std::string path = dir_.File("k.flt");
    testfiles::WriteText(path, text);
    return path;
  }
  // The kernel reads the file named by the string. The name is passed by pointer, and an empty
  // name is filled in with the path the selector returns.
  FilterKernel Load(const std::string& text) {
    NewString name = NewString::Copy(Write(text).c_str());
    return FilterKernel(&name);
  }
  testfiles::TempDir dir_;
};

TEST_F(KernelFileTest, LowpassTwoIsWrittenLineByLine) {
  const std::string path = dir_.File("lowpass.flt");
  {
    FilePtr f(path.c_str(), "wb");
    ASSERT_TRUE(PredefinedFilterKernels()[1]->Write(f.Get()));
  }
  EXPECT_EQ(testfiles::ReadText(path), "FL 3 3 1 10\n 1 1 1\n 1 2 1\n 1 1 1");
  // A kernel without coefficients, or a null stream, is refused.
  EXPECT_FALSE(FilterKernel().Write(std::tmpfile()));
  EXPECT_FALSE(PredefinedFilterKernels()[1]->Write(nullptr));
}

TEST_F(KernelFileTest, RoundTripRoundsToSixDigits) {
  FilterKernel k(5, 3);
  // A fixed seed keeps the random coefficients the same on every run.
  std::srand(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) k[r][c] = (std::rand() - RAND_MAX / 2) / 12345.678;
  k.SetFactors(1.0 / 3, 7.25);
  const std::string path = dir_.File("round.flt");
  {
    FilePtr f(path.c_str(), "wb");
    ASSERT_TRUE(k.Write(f.Get()));
  }
  NewString name = NewString::Copy(path.c_str());
  const FilterKernel back(&name);
  ASSERT_TRUE(back.IsOk());
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 3);
  // Writing keeps six significant digits, so each value read back equals the original printed with
  // "%.6g" and parsed again; 7.25 survives exactly.
  auto sixDigits = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return std::strtod(text, nullptr);
  };
  EXPECT_EQ(back.Factor(), sixDigits(1.0 / 3));
  EXPECT_EQ(back.Divisor(), 7.25);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(back[r][c], sixDigits(k[r][c]));
}

TEST_F(KernelFileTest, ReadingForms) {
  // Even sizes: the coefficients as given, the added row and column 0.
  const FilterKernel even = Load("FL 4 4 1 16\n1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16");
  ASSERT_TRUE(even.IsOk());
  EXPECT_EQ(Coefficients(even),
            Parse("1 2 3 4 0 / 5 6 7 8 0 / 9 10 11 12 0 / 13 14 15 16 0 / 0 0 0 0 0"));

  // A divisor of 0 stays and counts as no divisor.
  const FilterKernel zero = Load("FL;\n3 1 2 0 1 2 3");
  ASSERT_TRUE(zero.IsOk());
  EXPECT_EQ(zero.Divisor(), 0.0);
  // With a divisor of 0, the scale is the factor alone, here 2.
  EXPECT_EQ(zero.GetScale(), 2.0);

  // Factor and divisor tokens take the program's keywords; values may be
  // laid out freely, separated by blanks, line ends, ':' or ';'.
  const FilterKernel words = Load("FL 1 3 PI 1/16 1;2:\r\n3 trailing");
  ASSERT_TRUE(words.IsOk());
  EXPECT_DOUBLE_EQ(words.Factor(), 3.141592653589793);
  // The divisor token "1/16" is evaluated as a quotient, 0.0625.
  EXPECT_EQ(words.Divisor(), 1.0 / 16);
  EXPECT_EQ(Coefficients(words), Parse("1 / 2 / 3"));
  // The keyword MAX reads as the MaxMarker value.
  const FilterKernel marker = Load("FL 1 1 MAX 1 7");
  EXPECT_EQ(marker.Factor(), MaxMarker);

  // The selector asks for a missing name.
  const std::string path = Write("FL 1 1 1 1 4");
  // With an empty name, the file selector is opened with the kernel save filter and gives back the
  // queued path.
  headless::QueueOpenFileAnswer(path.c_str());
  NewString none;
  const FilterKernel chosen(&none);
  EXPECT_EQ(Coefficients(chosen), Parse("4"));
  EXPECT_STREQ(none.Get(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Filter Kernel (*.flt)|*.flt");
}

TEST_F(KernelFileTest, MalformedAndOversizedFilesGiveAnEmptyKernel) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"wrong tag", "fl 1 1 1 1 1"},
      {"1D tag", "1D 1 1 1 1 1"},
      {"tag only", "FL"},
      {"no height", "FL 3"},
      {"height not a number", "FL 3 x 1 1 1 2 3"},
      {"no divisor", "FL 1 1 1"},
      {"missing coefficient", "FL 3 3 1 1\n 1 2 3\n 4 5 6\n 7 8"},
      {"zero width", "FL 0 3 1 1 1 2 3"},
      {"negative height", "FL 3 -3 1 1 1 2 3"},
      {"side beyond the limit", "FL 30001 1 1 1 1"},
      {"coefficients beyond the limit", "FL 30000 30000 1 1 1"},
      {"raised size beyond the limit", "FL 2048 2048 1 1 1"},
      {"size beyond the int range", "FL 99999999999 99999999999 1 1 1"},
      {"more coefficients than the file holds", "FL 1001 1001 1 1 1 2 3"},
      // Junk that Atod would read as 0 or as a value no filter can use.
      {"coefficient not a number", "FL 1 3 1 1 1 x 3"},
      {"factor not a number", "FL 1 1 abc 1 1"},
      {"divisor not a number", "FL 1 1 1 one 1"},
      {"quotient without a dividend", "FL 1 1 1 /2 1"},
      {"product with a word", "FL 1 1 2*x 1 1"},
      {"NaN factor", "FL 1 1 nan 1 1"},
      {"infinite divisor", "FL 1 1 1 -inf 1"},
      {"coefficient dividing by zero", "FL 1 1 1 1 1/0"},
      {"invalid coefficient", "FL 1 3 1 1 1 invalid 3"},
      {"overflowing coefficient", "FL 1 1 1 1 1e999"},
  };
  // Every malformed, truncated or oversized file leaves the kernel empty with width 0. A 30000 by
  // 30000 kernel is refused even though each side is within the limit, and so is 2048 by 2048 once
  // it is raised to odd sides.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FilterKernel k = Load(c.text);
    EXPECT_TRUE(k.IsEmpty());
    EXPECT_EQ(k.Width(), 0);
  }
  // A kernel that reads a bad body is emptied, not partly kept.
  FilterKernel k(3, 3);
  const std::string path = Write("FL 3 3 1 1 1 2");
  FilePtr f(path.c_str(), "rb");
  // ReadFile expects the tag to be consumed already, so ThisFileReadId runs first and must find a
  // kernel file.
  ASSERT_EQ(ThisFileReadId(f.Get()), FileCode::FilterKernel);
  EXPECT_FALSE(k.ReadFile(f.Get()));
  EXPECT_TRUE(k.IsEmpty());
  EXPECT_FALSE(k.ReadFile(nullptr));

  // A missing file gives an empty kernel and records exactly one message.
  NewString missing = NewString::Copy(dir_.File("missing.flt").c_str());
  EXPECT_TRUE(FilterKernel(&missing).IsEmpty());
  EXPECT_EQ(headless::Messages().size(), 1u);
  // A null name pointer also gives an empty kernel.
  EXPECT_TRUE(FilterKernel(nullptr).IsEmpty());
}

TEST(NeighbourhoodKernels, MeanAndMedianWindows) {
  // The mean kernel is all ones, with a divisor of width times height, 3 × 5 = 15.
  const FilterKernel mean = NeighbourhoodMeanKernel(3, 5);
  ASSERT_EQ(mean.Width(), 3);
  ASSERT_EQ(mean.Height(), 5);
  EXPECT_TRUE(mean.IsUnit());
  EXPECT_EQ(mean.Factor(), 1.0);
  EXPECT_EQ(mean.Divisor(), 15.0);
  EXPECT_DOUBLE_EQ(mean.GetScale(), 1.0 / 15);
  // An even side is raised; the divisor counts the sides asked for.
  EXPECT_EQ(NeighbourhoodMeanKernel(4, 3).Width(), 5);
  // A zero side gives an empty mean kernel.
  EXPECT_TRUE(NeighbourhoodMeanKernel(0, 3).IsEmpty());

  // The median kernel marks both its factor and its divisor with MaxMarker.
  const FilterKernel median = NeighbourhoodMedianKernel(5, 3);
  ASSERT_EQ(median.Width(), 5);
  EXPECT_EQ(median.Factor(), MaxMarker);
  EXPECT_EQ(median.Divisor(), MaxMarker);
}

}  // namespace
