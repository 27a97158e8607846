// The multi-line graph without a display: the common range and the levels
// of the curves over it, the value a pointer row stands for, the colours
// that curves keep when others go, the refusals of AddLine, the legend's
// layout and the table file.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "documents/MultiLineModel.h"

namespace {

using fieldtest::FromValues;
using fieldtest::Values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Adds a curve of the values; the test fails when it is refused.
void Add(MultiLineModel& graph, const std::vector<double>& values, const char* name = "c") {
  DoubleArray data = FromValues(values);
  ASSERT_TRUE(graph.AddLine(data, name));
  EXPECT_TRUE(data.IsEmpty()) << "the curve takes the data over";
}

std::vector<int> LevelsOf(const MultiLineModel& graph, int curve) {
  const IntArray& levels = graph.CurveAt(curve).levels;
  return std::vector<int>(levels.Data(), levels.Data() + levels.Length());
}

// The table the graph writes, read back as text.
std::string TableText(const MultiLineModel& graph, const char* format, double fill,
                      char delimiter, const char* invalidText, bool* ok = nullptr) {
  testfiles::TempDir dir;
  const std::string path = dir.File("table.asc");
  const bool written = testfiles::WriteFile(path, [&](FILE* file) {
    return WriteCurveTable(file, graph, format, fill, delimiter, invalidText);
  });
  if (ok) *ok = written;
  return testfiles::ReadText(path);
}

TEST(MultiLineGraph, ANewGraphIsEmptyAndFourHundredWide) {
  const MultiLineModel graph;
  EXPECT_EQ(graph.Count(), 0);
  EXPECT_EQ(graph.GraphWidth(), 400);
  // 80 pixels left of the plot, 82 right of it.
  EXPECT_EQ(graph.VirtualWidth(), 562);
  EXPECT_FALSE(IsValidValue(graph.Low()));
  EXPECT_FALSE(IsValidValue(graph.High()));
  EXPECT_EQ(graph.Colours(), DefaultCurveColours());
  EXPECT_EQ(graph.ColourOf(0), (CurveColour{0, 0, 0}));
  EXPECT_EQ(graph.ColourOf(3), (CurveColour{0, 128, 0}));
  EXPECT_EQ(graph.ColourOf(9), (CurveColour{100, 100, 0}));
  EXPECT_EQ(graph.ColourOf(11), (CurveColour{128, 0, 0}));
}

TEST(MultiLineGraph, CurvesShareOneRangeAndAPointerRowReadsItsValue) {
  MultiLineModel graph;
  Add(graph, {0.0, 1.0});
  Add(graph, {10.0, 15.0, 20.0});
  EXPECT_EQ(graph.Low(), 0.0);
  EXPECT_EQ(graph.High(), 20.0);
  // The first curve alone sets the width; the longest one wins.
  EXPECT_EQ(graph.GraphWidth(), 3);
  EXPECT_EQ(graph.VirtualWidth(), 163);
  // Level (v - low) 256 / (high - low), the highest value on 255: the
  // value 10 is level 128, drawn at row 285 - 128 = 157.
  EXPECT_EQ(LevelsOf(graph, 0), (std::vector<int>{0, 12}));
  EXPECT_EQ(LevelsOf(graph, 1), (std::vector<int>{128, 192, 255}));
  // The pointer at canvas row 157 is plot row 127: (255 - 127) 20 / 256.
  EXPECT_EQ(graph.ValueAtRow(157 - 30), 10.0);
  EXPECT_EQ(graph.ValueAtRow(0), 255.0 * 20.0 / 256.0);
  // Rows below the plot are not clamped.
  EXPECT_EQ(graph.ValueAtRow(271), -16 * 20.0 / 256.0);
  // The value is computed in single precision.
  Add(graph, {0.1});
  EXPECT_EQ(graph.ValueAtRow(100), static_cast<float>(155.0f * 20.0f / 256.0f));
  // Values beyond single precision still read as numbers.
  MultiLineModel huge;
  Add(huge, {-1e300, 1e300});
  EXPECT_DOUBLE_EQ(huge.ValueAtRow(0), 255.0 / 256.0 * 2e300 - 1e300);
  EXPECT_DOUBLE_EQ(huge.ValueAtRow(255), -1e300);
  MultiLineModel widest;
  Add(widest, {-DBL_MAX, DBL_MAX / 2});
  EXPECT_DOUBLE_EQ(widest.ValueAtRow(-1), DBL_MAX / 2);
}

TEST(MultiLineGraph, InvalidValuesStayOutOfTheRange) {
  MultiLineModel graph;
  Add(graph, {kNaN, kInf, -kInf});
  // No valid value yet: the pointer reads its own row.
  EXPECT_FALSE(IsValidValue(graph.Low()));
  EXPECT_EQ(graph.ValueAtRow(42), 42.0);
  Add(graph, {-2.0, kNaN, 6.0});
  EXPECT_EQ(graph.Low(), -2.0);
  EXPECT_EQ(graph.High(), 6.0);
  // NaN and +infinity on the top row, -infinity on the bottom one.
  EXPECT_EQ(LevelsOf(graph, 0), (std::vector<int>{255, 255, 0}));
  EXPECT_EQ(LevelsOf(graph, 1), (std::vector<int>{0, 255, 255}));
  // One valid value: an empty range, every valid level in the middle.
  MultiLineModel flat;
  Add(flat, {3.0, 3.0});
  EXPECT_EQ(LevelsOf(flat, 0), (std::vector<int>{128, 128}));
  EXPECT_EQ(flat.ValueAtRow(7), 7.0);
}

TEST(MultiLineGraph, RefusedCurvesLeaveTheCallersDataAndTheGraphAlone) {
  MultiLineModel graph;
  DoubleArray empty;
  EXPECT_FALSE(graph.AddLine(empty, "empty"));
  EXPECT_EQ(graph.Count(), 0);
  EXPECT_EQ(graph.GraphWidth(), 400);
  for (int i = 0; i < kMaxCurves; ++i) Add(graph, {static_cast<double>(i)});
  EXPECT_TRUE(graph.IsFull());
  DoubleArray thirteenth = FromValues({1.0, 2.0, 99.0});
  EXPECT_FALSE(graph.AddLine(thirteenth, "13"));
  EXPECT_EQ(Values(thirteenth), (std::vector<double>{1.0, 2.0, 99.0}));
  EXPECT_EQ(graph.Count(), kMaxCurves);
  EXPECT_EQ(graph.High(), 11.0);
  EXPECT_EQ(graph.GraphWidth(), 1);
  EXPECT_FALSE(graph.RemoveLine(-1));
  EXPECT_FALSE(graph.RemoveLine(kMaxCurves));
  EXPECT_FALSE(graph.SetColour(kMaxCurves, {1, 2, 3}));
}

TEST(MultiLineGraph, RemovedCurvesGiveBackTheirColourOnlyAsTheTwelfth) {
  MultiLineModel graph;
  const auto& table = DefaultCurveColours();
  for (int i = 0; i < 5; ++i) Add(graph, {static_cast<double>(i)}, std::to_string(i).c_str());
  ASSERT_TRUE(graph.RemoveLine(2));
  ASSERT_EQ(graph.Count(), 4);
  const std::vector<std::string> names = {"0", "1", "3", "4"};
  const std::vector<int> colours = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(graph.CurveAt(i).name, names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(graph.ColourOf(i), table[static_cast<std::size_t>(colours[static_cast<std::size_t>(i)])])
        << "curve " << i << " keeps its colour";
  }
  // The next curve gets the colour that followed the last one; the removed
  // colour comes back only as the twelfth.
  Add(graph, {9.0});
  EXPECT_EQ(graph.ColourOf(4), table[5]);
  for (int i = 5; i < kMaxCurves; ++i) Add(graph, {9.0});
  EXPECT_EQ(graph.ColourOf(10), table[11]);
  EXPECT_EQ(graph.ColourOf(11), table[2]);
}

TEST(MultiLineGraph, RemovingAndClearingRecomputeTheRangeAndWidth) {
  MultiLineModel graph;
  Add(graph, std::vector<double>(1000, 5.0));
  Add(graph, {-100.0, 100.0});
  Add(graph, {0.0, 1.0, 2.0});
  EXPECT_EQ(graph.VirtualWidth(), 1160);
  ASSERT_TRUE(graph.RemoveLine(1));
  // The range narrows to the curves left, and their levels follow it.
  EXPECT_EQ(graph.Low(), 0.0);
  EXPECT_EQ(graph.High(), 5.0);
  EXPECT_EQ(LevelsOf(graph, 1), (std::vector<int>{0, 51, 102}));
  ASSERT_TRUE(graph.RemoveLine(0));
  EXPECT_EQ(graph.GraphWidth(), 3);
  EXPECT_EQ(graph.VirtualWidth(), 163);
  ASSERT_TRUE(graph.RemoveLine(0));
  EXPECT_EQ(graph.GraphWidth(), 400);
  EXPECT_EQ(graph.VirtualWidth(), 560);
  EXPECT_FALSE(IsValidValue(graph.High()));

  // Clear keeps the colour table as changed and the virtual width.
  Add(graph, {1.0});
  Add(graph, {2.0});
  ASSERT_TRUE(graph.SetColour(1, {1, 2, 3}));
  ASSERT_TRUE(graph.RemoveLine(0));
  graph.Clear();
  EXPECT_EQ(graph.Count(), 0);
  EXPECT_EQ(graph.GraphWidth(), 0);
  EXPECT_EQ(graph.VirtualWidth(), 161);
  EXPECT_FALSE(IsValidValue(graph.Low()));
  EXPECT_EQ(graph.ColourOf(0), (CurveColour{1, 2, 3}));
  Add(graph, {7.0, 8.0});
  EXPECT_EQ(graph.GraphWidth(), 2) << "the first curve after Clear sets the width";
  EXPECT_EQ(graph.ColourOf(0), (CurveColour{1, 2, 3}));
}

TEST(MultiLineGraph, TheLegendStandsBelowTheGraph) {
  // Lines 15 pixels high: one 20 pixels below the top of the area, the
  // next 20 further down; the area keeps room for one more line.
  EXPECT_EQ(LegendAreaHeight(15, 0), 0);
  EXPECT_EQ(LegendAreaHeight(15, 1), 60);
  EXPECT_EQ(LegendAreaHeight(15, 12), 280);
  EXPECT_EQ(LegendLineTop(15, 0), 20);
  EXPECT_EQ(LegendLineTop(15, 3), 80);
  EXPECT_EQ(MultiLineMarkerText(17), "Line at x = 17");
  EXPECT_EQ(MultiLinePointerText(3, -4, 0.125), "(3:-4)  0.125");
  EXPECT_EQ(MultiLinePointerText(3, 4, 1234567.0), "(3:4)  1.23457e+06");
}

// Long absolute names cut to one prefix could not be told apart: the legend
// shows names inside the working folder relative to it, others by the
// shortest tail of path parts that sets them apart.
TEST(MultiLineGraph, LegendTextsAreShortButTellTheCurvesApart) {
  const struct {
    const char* why;
    std::vector<const char*> names;
    const char* folder;
    std::vector<std::string> texts;
  } cases[] = {
      {"an Abel analysis outside the working folder",
       {"/data/run 7/abel/p-four-Deviations.dat", "/data/run 7/abel/p-fint-Deviations.dat",
        "/data/run 7/abel/p-four-Chi.dat"},
       "/home/user",
       {"p-four-Deviations.dat", "p-fint-Deviations.dat", "p-four-Chi.dat"}},
      {"inside the working folder, with or without its trailing slash",
       {"/w/a.dat", "/w/sub/b.dat"}, "/w/", {"a.dat", "sub/b.dat"}},
      {"relative even where the file name alone would do",
       {"/w/sub/deep/c.dat", "/x/c.dat"}, "/w", {"sub/deep/c.dat", "/x/c.dat"}},
      {"one file name in two folders",
       {"/m/2023/series/f.bin", "/m/2024/series/f.bin", "/m/2024/g.bin"}, "",
       {"2023/series/f.bin", "2024/series/f.bin", "g.bin"}},
      {"a folder of the same name prefix is not the working folder",
       {"/work2/a.dat", "/work/b.dat"}, "/work", {"a.dat", "b.dat"}},
      {"a name that is a tail of another is shown whole",
       {"/a/b/f.dat", "b/f.dat"}, "", {"/a/b/f.dat", "b/f.dat"}},
      {"the same file twice, names without a folder, no name",
       {"/d/e.dat", "/d/e.dat", "curve", ""}, "/", {"d/e.dat", "d/e.dat", "curve", ""}},
  };
  for (const auto& c : cases) {
    MultiLineModel graph;
    for (const char* name : c.names) Add(graph, {1.0, 2.0}, name);
    EXPECT_EQ(graph.LegendTexts(c.folder), c.texts) << c.why;
    // The curves keep their full names (an extracted curve is named so).
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(graph.CurveAt(static_cast<int>(i)).name, c.names[i]);
  }
}

// --- The table file -----------------------------------------------------------------------

TEST(MultiLineTable, OneColumnPerCurveFilledUpBelowShorterCurves) {
  MultiLineModel graph;
  Add(graph, {1.0, 2.5, -3.0});
  Add(graph, {4.0, 1e-7});
  struct Case {
    const char* format;
    double fill;
    char delimiter;
    const char* invalidText;
    const char* expected;
  } cases[] = {
      // The fill text "invalid" gives NaN, printed by the format.
      {"%.6g", InvalidValuePositive, ' ', "", "1 4 \n2.5 1e-07 \n-3 nan \n"},
      // With a substitution text, invalid values are written as it.
      {"%.6g", InvalidValuePositive, ' ', "---", "1 4 \n2.5 1e-07 \n-3 --- \n"},
      {"%8.3f", 0.0, '\t', "", "   1.000\t   4.000\t\n   2.500\t   0.000\t\n  -3.000\t   0.000\t\n"},
      // Literal text and "%%" around the conversion.
      {"v=%.2e%%", 7.0, ' ', "x", "v=1.00e+00% v=4.00e+00% \nv=2.50e+00% v=1.00e-07% \n"
                                  "v=-3.00e+00% v=7.00e+00% \n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableText(graph, c.format, c.fill, c.delimiter, c.invalidText), c.expected)
        << c.format << " / " << c.invalidText;
  }
}

TEST(MultiLineTable, InvalidValuesUnsafeFormatsAndFailures) {
  MultiLineModel graph;
  Add(graph, {kInf, -kInf, kNaN, 5e-320});
  // Without a substitution text every value goes through the format; the
  // denormal is no valid value and is substituted when a text is set.
  EXPECT_EQ(TableText(graph, "%g", 0.0, ' ', nullptr), "inf \n-inf \nnan \n4.99994e-320 \n");
  EXPECT_EQ(TableText(graph, "%g", 0.0, ' ', "?"), "? \n? \n? \n? \n");
  // A format that would read further arguments never reaches printf.
  EXPECT_EQ(TableText(graph, "%s%n", 0.0, ' ', "?"), "? \n? \n? \n? \n");
  MultiLineModel small;
  Add(small, {0.5, 2.0});
  EXPECT_EQ(TableText(small, "%d %s", 0.0, ' ', ""), "0.5 \n2 \n");

  // No curves: nothing written, and that is no failure.
  bool ok = false;
  EXPECT_EQ(TableText(MultiLineModel(), "%g", 0.0, ' ', "", &ok), "");
  EXPECT_TRUE(ok);
  // A stream that refuses writing.
  FILE* readOnly = std::fopen("/dev/null", "r");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(WriteCurveTable(readOnly, small, "%g", 0.0, ' ', ""));
  EXPECT_FALSE(WriteCurveTable(readOnly, small, "%g", 0.0, ' ', "x"));
  std::fclose(readOnly);
  EXPECT_FALSE(WriteCurveTable(nullptr, small, "%g", 0.0, ' ', ""));
}

}  // namespace
