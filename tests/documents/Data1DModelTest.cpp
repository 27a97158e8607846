// The 1D windows without a display: the shared 1D commands against known
// answers, in place or for a new window, where a result goes, the zoom of
// the line graph, the kinds of profile and Change Filetype's renaming, the
// writer chosen by extension, the number formats a user may type, and the
// texts of the status line and the rescale dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "documents/DocumentTestSupport.h"
#include "data/DoubleArray.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "documents/Data1DModel.h"
#include "documents/NumberFormats.h"
#include "documents/GraphMarkers.h"
#include "documents/StatusTexts.h"

namespace {

using fieldtest::Bits;

// Quiet NaN and positive infinity are the invalid values the 1D commands skip or refuse; -kInf
// gives the negative one.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Compares bit patterns through Bits rather than values, so a NaN the command must leave in place
// equals the expected NaN, which EXPECT_EQ on doubles would reject.
void ExpectSame(const DoubleArray& a, const std::vector<double>& expected) {
  // The length is asserted first so the loop cannot read past the end of the expected vector.
  ASSERT_EQ(a.Length(), static_cast<int>(expected.size()));
  for (int i = 0; i < a.Length(); ++i)
    EXPECT_EQ(Bits(a[i]), Bits(expected[static_cast<std::size_t>(i)])) << "value " << i;
}

// --- The shared commands -----------------------------------------------------------------

TEST(Data1DCommands, ResultsOfTheValueCommandsOnSmallArrays) {
  // One row per command: the input, a captureless lambda that runs it with the new-window flag,
  // the expected values and whether the command should report success.
  struct Case {
    const char* what;
    std::vector<double> input;
    Data1DOutcome (*run)(DoubleArray&, bool);
    std::vector<double> result;
    bool ok;
  };
  // Worked rows: the average shift subtracts (0 + 10) / 2 = 5, not the mean 2.5; the minimum shift
  // skips NaN and -inf and subtracts 3; MaxMarker as a constant resolves to the maximum 4 of {1,
  // 4}; in the substitution +inf takes the largest valid value 5, -inf the smallest 2 and NaN the
  // literal 0. A refused row expects its input unchanged.
  const Case cases[] = {
      {"shift average: the middle of the range, not the mean",
       {0, 0, 0, 10},
       [](DoubleArray& d, bool w) { return Shift1D(d, w, kCmdData1DShiftAverageTo0); },
       {-5, -5, -5, 5},
       true},
      {"shift minimum over invalid values",
       {3, kNaN, 7, -kInf},
       [](DoubleArray& d, bool w) { return Shift1D(d, w, kCmdData1DShiftMinimumTo0); },
       {0, kNaN, 4, -kInf},
       true},
      {"shift maximum",
       {3, 5, -1},
       [](DoubleArray& d, bool w) { return Shift1D(d, w, kCmdData1DShiftMaximumTo0); },
       {-2, 0, -6},
       true},
      {"shift without a valid value is refused",
       {kNaN, kInf},
       [](DoubleArray& d, bool w) { return Shift1D(d, w, kCmdData1DShiftMinimumTo0); },
       {kNaN, kInf},
       false},
      {"add constant",
       {1, 2, kNaN},
       [](DoubleArray& d, bool w) { return AddConstant1D(d, w, 0.5); },
       {1.5, 2.5, kNaN},
       true},
      {"add the maximum marker adds the maximum",
       {1, 4},
       [](DoubleArray& d, bool w) { return AddConstant1D(d, w, MaxMarker); },
       {5, 8},
       true},
      {"add NaN is refused",
       {1, 2},
       [](DoubleArray& d, bool w) { return AddConstant1D(d, w, kNaN); },
       {1, 2},
       false},
      {"multiply",
       {1, -2, 3},
       [](DoubleArray& d, bool w) { return MultiplyByConstant1D(d, w, -3); },
       {-3, 6, -9},
       true},
      {"multiply by infinity is refused",
       {1, 2},
       [](DoubleArray& d, bool w) { return MultiplyByConstant1D(d, w, kInf); },
       {1, 2},
       false},
      {"mirror",
       {1, 2, 3, 4},
       [](DoubleArray& d, bool w) { return Mirror1D(d, w); },
       {4, 3, 2, 1},
       true},
      {"fixed substitution with markers",
       {kInf, 2, kNaN, -kInf, 5},
       [](DoubleArray& d, bool w) { return SubstituteFixed1D(d, w, MaxMarker, MinMarker, 0); },
       {5, 2, 0, 2, 5},
       true},
  };
  // Each case runs twice on the same array, the new-window run first, because the in-place run
  // leaves the array empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New window: the result is a copy, the window keeps its data.
    DoubleArray data = fieldtest::FromValues(c.input, Kind1DAbelIntegral);
    Data1DOutcome copy = c.run(data, true);
    ExpectSame(copy.result, c.result);
    EXPECT_EQ(copy.ok, c.ok);
    // The copy keeps the profile kind of its source, the Abel integral kind set when building the
    // input.
    EXPECT_EQ(copy.result.Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
    // The new-window run leaves the source bit for bit as it was, refused or not.
    ExpectSame(data, c.input);
    // In place: the window's data go into the result and come back changed.
    Data1DOutcome own = c.run(data, false);
    // In place the result takes over the window's array, so the source is empty even after a
    // refusal; a refused row then finds its unchanged input in the result.
    EXPECT_TRUE(data.IsEmpty()) << "taken over by the result";
    ExpectSame(own.result, c.result);
    EXPECT_EQ(own.ok, c.ok);
  }
}

TEST(Data1DCommands, SplineAndResampleLeaveTheDataAlone) {
  // A straight line through the valid values: the spline fills the gap on
  // the line.
  const DoubleArray line = fieldtest::FromValues({0, 1, kNaN, 3, 4, kInf, 6});
  // The valid values 0, 1, 3, 4 and 6 lie on y = i, so the NaN at index 2 and the +inf at index 5
  // are expected to become 2 and 5.
  const Data1DOutcome filled = SplineSubstitution1D(line);
  ASSERT_EQ(filled.result.Length(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(filled.result[i], i, 1e-12) << i;
  EXPECT_TRUE(IsNaN(line[2])) << "the window's data are not changed";

  // "-50" resamples to 50 points (the sign is dropped); the ends stay.
  DoubleArray ramp(11, true);
  // A ramp 0, 2, ..., 20, so the resampled ends must stay 0 and 20.
  for (int i = 0; i < 11; ++i) ramp[i] = 2.0 * i;
  const Data1DOutcome resampled = Resample1D(ramp, "-50");
  ASSERT_EQ(resampled.result.Length(), 50);
  EXPECT_NEAR(resampled.result[0], 0.0, 1e-12);
  EXPECT_NEAR(resampled.result[49], 20.0, 1e-12);
  // A point count of 0 or a text without a number yields an empty result.
  EXPECT_TRUE(Resample1D(ramp, "0").result.IsEmpty()) << "0 points: no result";
  EXPECT_TRUE(Resample1D(ramp, "abc").result.IsEmpty());
  EXPECT_EQ(ramp.Length(), 11);
}

TEST(Data1DCommands, WhereAResultGoes) {
  struct Case {
    bool hasResult, ok, newWindow;
    ResultPlacement placement;
  };
  // Without a result nothing is placed. A refused new-window run shows nothing, but a refused
  // in-place run still goes back into the window, since the window's data were handed to the
  // result.
  const Case cases[] = {
      {false, true, true, ResultPlacement::Nothing},
      {false, true, false, ResultPlacement::Nothing},
      {true, true, true, ResultPlacement::NewWindow},
      {true, false, true, ResultPlacement::Nothing},
      {true, true, false, ResultPlacement::InPlace},
      // A refused operation in place: the unchanged data go back.
      {true, false, false, ResultPlacement::InPlace},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceResult(c.hasResult, c.ok, c.newWindow), c.placement)
        << c.hasResult << c.ok << c.newWindow;
}

TEST(Data1DCommands, PastedTextWithoutANumberReplacesNothing) {
  // Semicolons, colons, CR and LF all separate values, and 4e2 reads as 400.
  ExpectSame(PastedValues("1.5;2:3\r\n4e2"), {1.5, 2, 3, 400});
  // The word max reads as MaxMarker; -inf and nan read as the invalid values.
  ExpectSame(PastedValues("max -inf nan"), {MaxMarker, -kInf, kNaN});
  // Words beside numbers are read as Atod reads them.
  ExpectSame(PastedValues("x = 3"), {0, 0, 3});
  // With no number at all, only white space or a null pointer, the array is empty and a paste
  // replaces nothing; once a number is present, the words beside it become values too.
  EXPECT_TRUE(PastedValues("no numbers here").IsEmpty());
  EXPECT_TRUE(PastedValues(" \n\t").IsEmpty());
  EXPECT_TRUE(PastedValues(nullptr).IsEmpty());
}

TEST(Data1DCommands, SumText) {
  // The title is quoted and the sum printed with ten significant digits, so 1/3 shows as
  // 0.3333333333.
  EXPECT_EQ(SumText("Line Graph:  a.dat", 1.0 / 3.0), "\"Line Graph:  a.dat\"  Sum: 0.3333333333");
  EXPECT_EQ(SumText(nullptr, 12), "\"\"  Sum: 12");
}

// --- Zoom -------------------------------------------------------------------------------------

TEST(LineGraphZoom, ThreeToOneOnAHundredSamplesAndBack) {
  EXPECT_EQ(ZoomFactorOfCommand(kCmdZoom3To1), 3);
  EXPECT_EQ(ZoomFactorOfCommand(kCmdZoom20To1), 20);
  // An id with no zoom item gives 0, as does the menu id itself.
  EXPECT_EQ(ZoomFactorOfCommand(3111), 0) << "11:1 has no item";
  EXPECT_EQ(ZoomFactorOfCommand(kMenuZoom), 0);
  // At 1:1 the title carries no factor; any other factor shows as [n:1].
  EXPECT_EQ(LineGraphTitlePrefix(1), "Line Graph:  ");
  EXPECT_EQ(LineGraphTitlePrefix(3), "Line Graph [3:1]:  ");

  std::vector<double> values;
  // A quadratic gives a distinct value for each sample, so an index slip in the stretch shows up.
  for (int i = 0; i < 100; ++i) values.push_back(0.1 * i + 0.01 * i * i);
  DoubleArray data = fieldtest::FromValues(values);
  // Rezoom1D takes the old and the new factor; going from 1 to 3 stretches 100 samples to 300.
  ASSERT_TRUE(Rezoom1D(data, 1, 3));
  ASSERT_EQ(data.Length(), 300);
  // Index 149 divided by 3 rounds down to 49.
  EXPECT_EQ(Bits(data[149]), Bits(values[49])) << "sample 149 of the stretch shows sample 49";
  // The marker in the middle of 300 samples is read as x = 49, the last
  // x label (300 - 1) / 3 = 99.
  const LineMarker marker(data.Length());
  // The marker starts in the middle, (300 - 1) / 2 = 149.
  EXPECT_EQ(marker.Position(), 149);
  // The marker text divides the position by the zoom, 149 / 3 = 49, and formats the value with
  // ValueName at six digits.
  EXPECT_EQ(LineGraphMarkerText(marker.Position(), 3, data[marker.Position()]),
            "Data at x = 49:  " + ValueName(values[49], 6));
  EXPECT_EQ((data.Length() - 1) / 3, 99);

  // 3:1 to 5:1 goes through the unstretched samples; 1:1 gives them back
  // exactly.
  ASSERT_TRUE(Rezoom1D(data, 3, 5));
  // The result is 100 * 5 = 500 samples, not 300 * 5, because the old factor 3 is undone first.
  EXPECT_EQ(data.Length(), 500);
  ASSERT_TRUE(Rezoom1D(data, 5, 1));
  ExpectSame(data, values);

  // A factor of 0 is refused, and so is an empty array.
  EXPECT_FALSE(Rezoom1D(data, 1, 0));
  DoubleArray empty;
  EXPECT_FALSE(Rezoom1D(empty, 1, 3));
}

// --- Kinds and saving ------------------------------------------------------------------------

TEST(ProfileKinds, TitlesExtensionsAndPlotColours) {
  struct Case {
    std::uint32_t kind;
    const char* prefix;
    const char* extension;
    int r, g, b;
  };
  // The general kind gets the prefix Error, the extension XXX and the same colour as the Abel
  // reconstruction.
  const Case cases[] = {
      {Kind1DProjection, "Projection:  ", ".pjn", 225, 240, 255},
      {Kind1DAbelIntegral, "Integral Abel:  ", ".abl", 250, 215, 205},
      {Kind1DAbelReconstruction, "Abel Reconstruction:  ", ".abr", 255, 195, 185},
      {Kind1DGeneral, "Error:  ", "XXX", 255, 195, 185},
  };
  for (const Case& c : cases) {
    const ProfileKindInfo& info = ProfileKindOf(c.kind);
    EXPECT_STREQ(info.titlePrefix, c.prefix);
    EXPECT_STREQ(info.extension, c.extension);
    EXPECT_EQ(info.plotColour[0], c.r);
    EXPECT_EQ(info.plotColour[1], c.g);
    EXPECT_EQ(info.plotColour[2], c.b);
  }
  // Only the two Abel kinds count as Abel.
  EXPECT_FALSE(IsAbelKind(Kind1DProjection));
  EXPECT_TRUE(IsAbelKind(Kind1DAbelIntegral));
  EXPECT_TRUE(IsAbelKind(Kind1DAbelReconstruction));
  EXPECT_EQ(KindOfChangeCommand(kCmdType1DIntegralDataTomography),
            static_cast<std::uint32_t>(Kind1DProjection));
  EXPECT_EQ(KindOfChangeCommand(kCmdType1DIntegralDataAbelTransform),
            static_cast<std::uint32_t>(Kind1DAbelIntegral));
  EXPECT_EQ(KindOfChangeCommand(kCmdType1DAbelReconstruction),
            static_cast<std::uint32_t>(Kind1DAbelReconstruction));
  // An id with no change command gives kind 0.
  EXPECT_EQ(KindOfChangeCommand(1705), 0u);
}

TEST(ProfileKinds, ChangeFiletypeKeepsOnlyTheKindNeutralExtensions) {
  struct Case {
    const char* name;
    bool keeps;
  };
  // Only .dat, .asc and .b1d survive, in any letter case. The kind-specific .pjn and .abl are
  // dropped, and so are .bin, a name without an extension, a dot found only in a directory name
  // and an empty name.
  const Case cases[] = {
      {"/d/x.dat", true},  {"/d/x.DAT", true},  {"/d/x.asc", true}, {"/d/x.b1d", true},
      {"/d/x.pjn", false}, {"/d/x.abl", false}, {"/d/x.bin", false}, {"/d/x", false},
      {"/d.dat/x", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepsExtensionOnKindChange(c.name), c.keeps) << c.name;
}

TEST(Saving1D, TheWriterComesFromTheExtensionInLowerCase) {
  using W = Data1DWindow;
  struct Case {
    W window;
    const char* name;
    FileTypeCode code;
    bool asks, substitutes;
    int result;
  };
  // The same extension may pick different writers by window: .bin writes Binary for the line graph
  // and histogram but nothing for a projection, while .pjn, .abl and .abr write Binary only from a
  // projection. Only the ASCII writers ask for a number format, and only the raw ASCII writers of
  // the line graph and projection substitute invalid values.
  const Case cases[] = {
      {W::LineGraph, "/d/a.dat", FileCode::Ascii, true, false, 2},
      {W::LineGraph, "/d/a.DAT", FileCode::Ascii, true, false, 2},
      {W::LineGraph, "/d/a.asc", FileCode::RawAscii, true, true, 1},
      {W::LineGraph, "/d/a.b1d", FileCode::RawBinary, false, false, 1},
      {W::LineGraph, "/d/a.bin", FileCode::Binary, false, false, 2},
      {W::LineGraph, "/d/a.pjn", 0, false, false, 0},
      {W::LineGraph, "/d/a", 0, false, false, 0},
      {W::Histogram, "/d/h.dat", FileCode::Ascii, true, false, 2},
      {W::Histogram, "/d/h.asc", FileCode::RawAscii, true, false, 1},
      {W::Histogram, "/d/h.bin", FileCode::Binary, false, false, 1},
      {W::Histogram, "/d/h.b1d", FileCode::RawBinary, false, false, 1},
      {W::Histogram, "/d/h.txt", 0, false, false, 0},
      {W::Projection, "/d/p.Dat", FileCode::Ascii, true, false, 2},
      {W::Projection, "/d/p.asc", FileCode::RawAscii, true, true, 1},
      {W::Projection, "/d/p.pjn", FileCode::Binary, false, false, 2},
      {W::Projection, "/d/p.ABL", FileCode::Binary, false, false, 2},
      {W::Projection, "/d/p.abr", FileCode::Binary, false, false, 2},
      {W::Projection, "/d/p.b1d", FileCode::RawBinary, false, false, 1},
      {W::Projection, "/d/p.bin", 0, false, false, 0},
      {W::Projection, "/d/p.txt", 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The extension is lower-cased before the choice, so .DAT, .Dat and .ABL match.
    const Data1DWriter w = Choose1DWriter(c.window, c.name);
    EXPECT_EQ(w.code, c.code);
    EXPECT_EQ(w.asksFormat, c.asks);
    EXPECT_EQ(w.substitutesInvalid, c.substitutes);
    EXPECT_EQ(w.result, c.result);
  }
}

// The extensions a save dialog keeps as typed are exactly those the
// window's writer takes.
TEST(Saving1D, AWindowsWriterExtensionsAreThoseItWrites) {
  using W = Data1DWindow;
  using V = std::vector<std::string>;
  const struct {
    W window;
    V extensions;
  } cases[] = {
      {W::LineGraph, {".asc", ".b1d", ".bin", ".dat"}},
      {W::Histogram, {".asc", ".b1d", ".bin", ".dat"}},
      {W::Projection, {".abl", ".abr", ".asc", ".b1d", ".dat", ".pjn"}},
  };
  // The candidates include extensions no window writes, so the check also covers names that must
  // be refused.
  const V candidates = {".dat", ".asc", ".b1d", ".bin", ".pjn", ".abl", ".abr",
                        ".pha", ".b2d", ".txt", ".gz"};
  // A candidate counts as written when Choose1DWriter gives it a nonzero code; the helper compares
  // this with Data1DWriterExtensions and the expected list.
  for (const auto& c : cases)
    doctest::ExpectListedExtensionsAreWritten(
        Data1DWriterExtensions(c.window), c.extensions, candidates,
        [&c](const std::string& name) { return Choose1DWriter(c.window, name.c_str()).code != 0; },
        "window " + std::to_string(static_cast<int>(c.window)));
}

TEST(Saving1D, ATypedFormatHoldsExactlyOneFloatingPointConversion) {
  // Text around the conversion is allowed, and %% is a literal percent that does not count as a
  // conversion.
  for (const char* good : {"%.6g", "%12.4e", "x = %f;", "%%%g", "%G"})
    EXPECT_TRUE(IsUsableNumberFormat(good, false)) << good;
  // Refused: no conversion, integer or string conversions, two conversions, %n, a lone trailing %,
  // a * width and the width 100.
  for (const char* bad : {"", "%d", "%s", "%g %g", "%n", "abc", "%.6g%", "%*g", "%100g"})
    EXPECT_FALSE(IsUsableNumberFormat(bad, false)) << bad;
  EXPECT_FALSE(IsUsableNumberFormat(nullptr, false));
  EXPECT_EQ(NumberFormatRefusal("%s", false),
            "The C-Format String \"%s\" is not Accepted.\nIt must hold exactly one Floating Point "
            "Conversion, e.g. \"%.6g\".");
}

// --- Texts --------------------------------------------------------------------------------------

TEST(Texts1D, StatusFieldsNameInvalidValues) {
  // The smallest denormal reads Invalid, like NaN.
  const double denormal = std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(GraphPointerText(3, -4, 1.5), "(3:-4)  1.5");
  EXPECT_EQ(GraphPointerText(3, 4, kInf), "(3:4)  +Infinity");
  EXPECT_EQ(GraphPointerText(3, 4, -kInf), "(3:4)  -Infinity");
  EXPECT_EQ(GraphPointerText(3, 4, kNaN), "(3:4)  Invalid");
  EXPECT_EQ(GraphPointerText(3, 4, denormal), "(3:4)  Invalid");
  // The size text pairs the sample count with the height 256.
  EXPECT_EQ(GraphSizeText(300), "300x256");
  // At zoom 1 the position is the x value itself; the value shows six significant digits.
  EXPECT_EQ(LineGraphMarkerText(149, 1, 1234567.0), "Data at x = 149:  1.23457e+06");
  EXPECT_EQ(HistogramReadoutText(255, 0.125), "255/0.125");

  const DoubleArray data = fieldtest::FromValues({1.23456, kInf, kNaN, 4});
  // Profile markers print four significant digits, so 1.23456 becomes 1.235.
  EXPECT_EQ(ProfileMarkerText(data, 0, 1, 2), "(0, 1.235)  (1, +Infinity)  (2, Invalid)");
  // Markers outside the data read nothing.
  EXPECT_EQ(ProfileMarkerText(data, 3, 4, 9), "(3, 4)  (4, Invalid)  (9, Invalid)");
  EXPECT_EQ(ProfileMarkerText(DoubleArray(), 0, 0, 0), "(0, Invalid)  (0, Invalid)  (0, Invalid)");
}

TEST(Rescale1D, TheNewLengthOfARescaledProfile) {
  struct Case {
    double value;
    int method;
    int length;  // of 100 samples
  };
  // Method 0 multiplies 100 by the factor and rounds halves up: 0.125 * 100 = 12.5, plus 0.5,
  // truncates to 13. Method 1 takes the value itself as the length, truncated, so 250.9 gives 250
  // and 0.5 gives 0. NaN and MaxMarker give 0 under both methods.
  const Case cases[] = {
      {1, 0, 100},     {0.1, 0, 10}, {10, 0, 1000}, {0.125, 0, 13},  // 12.5 + 0.5: halves round up
      {25, 0, 2500},   {MaxMarker, 0, 0}, {kNaN, 0, 0}, {-2, 0, 0},
      {250.9, 1, 250}, {0.5, 1, 0},  // truncated to no length
      {0, 1, 0},       {kNaN, 1, 0}, {MaxMarker, 1, 0},  // no array is that long
  };
  for (const Case& c : cases)
    EXPECT_EQ(RescaledLength(100, c.value, c.method), c.length) << c.value << " " << c.method;
}

}  // namespace
