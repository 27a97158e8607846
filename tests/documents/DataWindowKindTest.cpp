// The kinds of data window without a display: which fields make which
// kind, its title prefix and default extension, the display range and
// mapping it starts with; and saving by kind and extension: the writer, the
// filter, the names that cannot be saved and the typed number formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "documents/DocumentTestSupport.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Palette.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "documents/DataWindowKind.h"
#include "documents/DataWindowSaving.h"
#include "documents/NumberFormats.h"

namespace {
// Each row gives the four inputs of WindowKindOf and the kind, title prefix and default extension
// expected. The data kind values are passed on unchanged. The prefix and extension are looked up
// from the kind that was returned, not the expected one, so a wrong kind fails all three checks.
TEST(WindowKind, FollowsTheFieldsThatHoldDataAndTheDataKind) {
  struct Case {
    bool data;
    std::uint32_t dataKind;
    bool image;
    bool display;
    WindowKind kind;
    const char* prefix;
    const char* extension;
  };
  // The table shows these rules. When display is false, every data/image combination gives Error
  // with ".XXX". With data and no image, the data kind alone picks one of six kinds. Without data,
  // an image field gives Image and no image gives Picture. Phase and PhaseMod2Pi data with an
  // image field both become StepFunction.
  const Case cases[] = {
      {true, 0x2048, false, true, WindowKind::Frequency, "Frequency:  ", ".frq"},
      {true, 0x1048, false, true, WindowKind::PhaseMod2Pi, "Phase Mod 2Pi:  ", ".m2p"},
      {true, 0x848, false, true, WindowKind::Phase, "Phase:  ", ".pha"},
      {true, 0xC048, false, true, WindowKind::Reconstruction, "Reconstruction:  ", ".tor"},
      {true, 0x48, false, true, WindowKind::Data2D, "2D-Data:  ", ".bin"},
      {true, 0x4848, false, true, WindowKind::Other2D, "2D-Data:  ", ".dat"},
      {false, 0x48, true, true, WindowKind::Image, "Image:  ", ".img"},
      {false, 0x48, false, true, WindowKind::Picture, "256 Colour Picture:  ", ".bmp"},
      // Phase modulo 2 pi with its fringe orders as image data.
      {true, 0x1048, true, true, WindowKind::StepFunction, "Step Function:  ", ".bmp"},
      {true, 0x848, true, true, WindowKind::StepFunction, "Step Function:  ", ".bmp"},
      // Combinations no window is made of.
      {false, 0x48, false, false, WindowKind::Error, "Error:  ", ".XXX"},
      {true, 0x48, false, false, WindowKind::Error, "Error:  ", ".XXX"},
      {false, 0x48, true, false, WindowKind::Error, "Error:  ", ".XXX"},
      {true, 0x48, true, false, WindowKind::Error, "Error:  ", ".XXX"},
  };
  for (const Case& c : cases) {
    // The trace labels each failure with its row's prefix and extension, because the loop has no
    // row index.
    SCOPED_TRACE(std::string(c.prefix) + c.extension);
    const WindowKind kind = WindowKindOf(c.data, c.dataKind, c.image, c.display);
    EXPECT_EQ(kind, c.kind);
    EXPECT_STREQ(KindTitlePrefix(kind), c.prefix);
    EXPECT_STREQ(KindDefaultExtension(kind), c.extension);
  }
}

TEST(WindowKind, StartsWithTheDisplayRangeAndMappingOfItsKind) {
  using fieldtest::FromRows;
  // A NaN in the field checks that invalid values are skipped when the range is taken from the
  // data.
  const double nan = std::nan("");
  const DoubleField values = FromRows({{3.5, -2.0, nan}, {7.25, 0.0, 1.0}}, Kind2DPhase);
  struct Case {
    WindowKind kind;
    double low;
    double high;
  };
  // The finite values are 3.5, -2.0, 7.25, 0.0 and 1.0, so the data-driven kinds expect -2.0 to
  // 7.25. PhaseMod2Pi always starts at -pi to pi, and Image and Picture at 0 to 255, whatever the
  // data hold. Frequency is missing here because it is tested on its own below.
  const Case cases[] = {
      {WindowKind::PhaseMod2Pi, -kPi, kPi},      {WindowKind::Phase, -2.0, 7.25},
      {WindowKind::Reconstruction, -2.0, 7.25},  {WindowKind::Data2D, -2.0, 7.25},
      {WindowKind::Other2D, -2.0, 7.25},         {WindowKind::Image, 0.0, 255.0},
      {WindowKind::Picture, 0.0, 255.0},
  };
  for (const Case& c : cases) {
    const DisplaySettings settings = InitialDisplaySettings(c.kind, values);
    // The kind is cast to int so a failure prints a readable number.
    EXPECT_EQ(settings.low, c.low) << static_cast<int>(c.kind);
    EXPECT_EQ(settings.high, c.high) << static_cast<int>(c.kind);
    EXPECT_EQ(settings.mapping, MappingLinear) << static_cast<int>(c.kind);
  }
  // Data without a valid value: both limits invalid.
  const DoubleField invalid = FromRows({{nan, INFINITY}, {-INFINITY, nan}});
  const DisplaySettings none = InitialDisplaySettings(WindowKind::Data2D, invalid);
  EXPECT_TRUE(std::isnan(none.low));
  EXPECT_TRUE(std::isnan(none.high));
}

TEST(WindowKind, FrequencyDataStartWithTheirPowerRangeAndTheFourthRoot) {
  // The numpy reference runs in an external Python, so without numpy the test is skipped instead
  // of failed.
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy is missing";
  // The powers of every frequency but zero: numpy's full 2D FFT holds each
  // coefficient of the half spectrum (Nyquist row and column included) and
  // its conjugate, so its extremes are those of the half spectrum.
  DoubleField field(8, 4, false);
  // The same values are also written out as a Python nested list literal; the trailing commas are
  // valid Python.
  std::ostringstream rows;
  rows << "[";
  for (int y = 0; y < 4; ++y) {
    rows << "[";
    for (int x = 0; x < 8; ++x) {
      // For example, x=3 and y=2 give (111+22)%256 + 0.25*6 = 134.5. Every value stays below 261
      // with at most two decimals, so the stream's default six significant digits hand numpy the
      // exact values.
      field[y][x] = (x * 37 + y * 11) % 256 + 0.25 * x * y;
      rows << field[y][x] << ",";
    }
    rows << "],";
  }
  rows << "]";
  // The spectrum is computed by the field's own FFT; its power extremes should match numpy's.
  const DoubleField spectrum = field.ForwardFft();
  ASSERT_TRUE(spectrum.IsOk());
  // flatten()[1:] drops element 0, the zero-frequency term, so numpy prints the power range
  // without it, as low then high.
  std::istringstream out(testfiles::RunPython(
      "import numpy as np\n"
      "p = np.abs(np.fft.fft2(np.array(" + rows.str() + ")))**2\n"
      "p = p.flatten()[1:]\n"
      "print(repr(float(p.min())), repr(float(p.max())))\n"));
  double low = 0, high = 0;
  out >> low >> high;
  const DisplaySettings settings = InitialDisplaySettings(WindowKind::Frequency, spectrum);
  // The tolerance is relative to the largest power, because the powers are far too large for an
  // absolute bound.
  EXPECT_NEAR(settings.low, low, 1e-9 * high);
  EXPECT_NEAR(settings.high, high, 1e-9 * high);
  EXPECT_EQ(settings.mapping, MappingFourthRoot);
}

// --- Saving ------------------------------------------------------------------------------

TEST(DataWindowSaving, TheKindAndTheExtensionChooseTheWriter) {
  // In the table, result is 1 for each raw format, 2 for the other writers, and 0 when no writer
  // is chosen. Only the ascii formats have asksNumberFormat set.
  struct Case {
    WindowKind kind;
    const char* name;
    SaveFormat format;
    FileTypeCode code;
    bool asks;
    int result;
  };
  using F = SaveFormat;
  // The names ".PIC", ".Bmp" and ".M2P" show that extensions match without regard to case. A
  // Picture saves only as ".bmp". A Data2D window takes no ".img", and a name without an extension
  // finds no writer.
  const Case cases[] = {
      {WindowKind::Image, "/d/a.bmp", F::ImageBmp, 0x100001, false, 2},
      {WindowKind::Image, "/d/a.PIC", F::ImageItex, 0x80011, false, 2},
      {WindowKind::Image, "/d/a.dat", F::ImageAscii, 0x12, true, 2},
      {WindowKind::Image, "/d/a.aim", F::ImageRawAscii, 0x4000010, true, 1},
      {WindowKind::Image, "/d/a.img", F::ImageBinary, 0x11, false, 2},
      {WindowKind::Image, "/d/a.bim", F::ImageRawBinary, 0x2000010, false, 1},
      {WindowKind::Image, "/d/a.pha", F::None, 0, false, 0},
      {WindowKind::Picture, "/d/a.bmp", F::DisplayBmp, 0x100001, false, 2},
      {WindowKind::Picture, "/d/a.dat", F::None, 0, false, 0},
      {WindowKind::Picture, "/d/a.img", F::None, 0, false, 0},
      {WindowKind::StepFunction, "/d/a.Bmp", F::StepFunctionBmp, 0x100001, false, 2},
      {WindowKind::StepFunction, "/d/a.m2p", F::None, 0, false, 0},
      {WindowKind::Phase, "/d/a.dat", F::DataAscii, 0x2, true, 2},
      {WindowKind::Phase, "/d/a.asc", F::DataRawAscii, 0x4000000, true, 1},
      // The binary variants write the data's own kind whatever they say.
      {WindowKind::Phase, "/d/a.bin", F::DataBinary, 0x1, false, 2},
      {WindowKind::Frequency, "/d/a.pha", F::DataBinary, 0x1, false, 2},
      {WindowKind::PhaseMod2Pi, "/d/a.M2P", F::DataBinary, 0x1, false, 2},
      {WindowKind::Reconstruction, "/d/a.tor", F::DataBinary, 0x1, false, 2},
      {WindowKind::Data2D, "/d/a.frq", F::DataBinary, 0x1, false, 2},
      {WindowKind::Other2D, "/d/a.b2d", F::DataRawBinary, 0x2000000, false, 1},
      {WindowKind::Data2D, "/d/a.bmp", F::DisplayBmp, 0x100001, false, 2},
      {WindowKind::Data2D, "/d/a.img", F::None, 0, false, 0},
      {WindowKind::Data2D, "/d/a", F::None, 0, false, 0},
      // The dot of a folder starts no extension.
      {WindowKind::Data2D, "/d.bin/a", F::None, 0, false, 0},
      {WindowKind::Error, "/d/a.bmp", F::None, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveWriter writer = ChooseSaveWriter(c.kind, c.name);
    EXPECT_EQ(writer.format, c.format);
    EXPECT_EQ(writer.code, c.code);
    EXPECT_EQ(writer.asksNumberFormat, c.asks);
    EXPECT_EQ(writer.result, c.result);
  }
}

// The extensions a save dialog keeps as typed are exactly those the
// kind's writers take.
TEST(DataWindowSaving, AKindsWriterExtensionsAreThoseItWrites) {
  using V = std::vector<std::string>;
  // The list is in sorted order because the helper sorts the listed extensions before comparing
  // them with this one.
  const V data2D = {".asc", ".b2d", ".bin", ".bmp", ".dat", ".frq", ".m2p", ".pha", ".tor"};
  const struct {
    WindowKind kind;
    V extensions;
  } cases[] = {
      {WindowKind::Phase, data2D},
      {WindowKind::Frequency, data2D},
      {WindowKind::Image, {".aim", ".bim", ".bmp", ".dat", ".img", ".pic"}},
      {WindowKind::Picture, {".bmp"}},
      {WindowKind::StepFunction, {".bmp"}},
      {WindowKind::Error, {}},
  };
  // The candidates include extensions no writer takes, such as ".b1d", ".txt", ".gz" and ".2024".
  // So the check also proves these are refused.
  const V candidates = {".pha", ".m2p", ".frq", ".tor", ".bin", ".dat", ".asc",
                        ".b2d", ".bmp", ".pic", ".img", ".aim", ".bim", ".b1d",
                        ".pjn", ".msk", ".tom", ".txt", ".gz",  ".2024"};
  for (const auto& c : cases)
    doctest::ExpectListedExtensionsAreWritten(
        SaveWriterExtensions(c.kind), c.extensions, candidates,
        [&c](const std::string& name) {
          // A kind counts as writing a name when a writer with some format other than None is
          // chosen for it.
          return ChooseSaveWriter(c.kind, name.c_str()).format != SaveFormat::None;
        },
        "kind " + std::to_string(static_cast<int>(c.kind)));
}

TEST(DataWindowSaving, TheFilterFollowsTheKind) {
  const DoubleField phase = fieldtest::FromRows({{1, 2}}, Kind2DPhase);
  ByteField image(2, 1, true);
  const char* imageFilter =
      "IMAG. TEC. ITEX (*.pic)|*.pic|Binary Image (*.img)|*.img|256 Colour Greyscale Bitmap "
      "(*.bmp)|*.bmp|Ascii Image (*.dat)|*.dat|Raw Binary Image (*.bim)|*.bim|Raw Ascii Image "
      "(*.aim)|*.aim";
  // The Image filter is built without any data field, so it depends only on the image field being
  // present.
  EXPECT_STREQ(DataWindowFileWildcard(WindowKind::Image, DoubleField(), image), imageFilter);
  EXPECT_STREQ(DataWindowFileWildcard(WindowKind::Phase, phase, ByteField()),
               "2D Binary Phase (*.pha)|*.pha|2D Ascii Phase (*.dat)|*.dat|2D Raw Binary Data "
               "(*.b2d)|*.b2d|2D Raw Ascii Data (*.asc)|*.asc|256 Colour Palette Bitmap "
               "(*.bmp)|*.bmp");
  for (WindowKind kind : {WindowKind::Picture, WindowKind::StepFunction})
    EXPECT_STREQ(DataWindowFileWildcard(kind, phase, image),
                 "256 Colour Palette Bitmap (*.bmp)|*.bmp");
  // An Error window has no filter at all and returns null, not an empty string.
  EXPECT_EQ(DataWindowFileWildcard(WindowKind::Error, phase, image), nullptr);
  // An Image window whose image field is empty has no filter either, even though data are present.
  EXPECT_EQ(DataWindowFileWildcard(WindowKind::Image, phase, ByteField()), nullptr);
}

TEST(DataWindowSaving, PicturesReadFromXpmOrGifCannotBeSaved) {
  // ".xpm" and ".gif" are refused in any case. A name that merely contains "xpm", an extension
  // like ".xpm2", no extension and an empty name are all accepted.
  for (const char* name : {"/d/a.xpm", "/d/a.GIF", "/d/a.Xpm"}) EXPECT_FALSE(CanSaveDataWindowName(name)) << name;
  for (const char* name : {"/d/a.bmp", "/d/a", "", "/d/xpm", "/d/a.xpm2"})
    EXPECT_TRUE(CanSaveDataWindowName(name)) << name;
}

// The table's rules are these. Integers need a d conversion, and doubles need g, e, f or lf. A
// literal "%%" is allowed. Two conversions, %n, %*d, %ld, %s, no conversion and an empty format
// are all rejected.
TEST(DataWindowSaving, ATypedNumberFormatNeedsExactlyOneConversionOfTheValuesType) {
  struct Case {
    const char* format;
    bool integers;
    bool usable;
  };
  const Case cases[] = {
      {"%d", true, true},          {"%5d", true, true},        {"x=%d%%", true, true},
      {"%.6g", false, true},       {"%12.4e", false, true},     {"%lf", false, true},
      {"%g %g", false, false},     {"%d", false, false},        {"%f", true, false},
      {"%s", false, false},        {"%n", true, false},         {"%d%n", true, false},
      {"no conversion", true, false}, {"%*d", true, false},     {"%ld", true, false},
      {"", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsUsableNumberFormat(c.format, c.integers), c.usable)
        << c.format << (c.integers ? " (integers)" : " (doubles)");
  // The question's title follows whether the writer is an image writer or a data writer.
  EXPECT_STREQ(NumberFormatQuestionTitle(SaveFormat::ImageRawAscii), "Saving Image");
  EXPECT_STREQ(NumberFormatQuestionTitle(SaveFormat::DataAscii), "Saving 2D-Data");
  // The refusal message quotes the rejected format.
  EXPECT_NE(NumberFormatRefusal("%s", false).find("\"%s\""), std::string::npos);
}

TEST(DataWindowSaving, EachWriterWritesItsFieldAndRefusesAnEmptyOne) {
  testfiles::TempDir dir;
  // The pixel at (x, y) is 10*y+x, so row 0 holds 0, 1 and 2.
  ByteField image(3, 2, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image[y][x] = static_cast<unsigned char>(10 * y + x);
  const DoubleField data = fieldtest::FromRows({{0.5, -1.25, 3.0}, {2.0, 4.5, -0.75}}, Kind2DPhase);
  ByteField display = image.ToDisplayImage(0, 255);
  Palette palette = DefaultGreyPalette();
  struct Case {
    WindowKind kind;
    const char* name;
    const char* format;
    const char* expectedStart;  // the tag, or the first row of values
  };
  // The separator ' ' goes before every value, the first one included. So "%3d" on row 0 gives "
  // 0   1   2", and "%.2f" on 0.5, -1.25 and 3.0 gives " 0.50 -1.25 3.00". The binary writers
  // start with a lowercase tag and the ascii writers with an uppercase one.
  const Case cases[] = {
      {WindowKind::Image, "i.img", "%d", "ig"},   {WindowKind::Image, "i.dat", "%d", "IG"},
      {WindowKind::Image, "i.pic", "%d", "IM"},   {WindowKind::Image, "i.bmp", "%d", "BM"},
      {WindowKind::Image, "i.aim", "%3d", "   0   1   2\n"}, {WindowKind::Phase, "p.bin", "%g", "ph"},
      {WindowKind::Phase, "p.dat", "%g", "PH"},   {WindowKind::Phase, "p.asc", "%.2f", " 0.50 -1.25 3.00\n"},
      {WindowKind::Picture, "c.bmp", "%d", "BM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/" + c.name;
    const SaveWriter writer = ChooseSaveWriter(c.kind, path.c_str());
    ASSERT_NE(writer.format, SaveFormat::None);
    // Each writer is handed all the fields and must pick the one its kind needs.
    ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* f) {
      return WriteDataWindowFile(f, writer, data, image, display, palette, c.format, ' ', "");
    }));
    const std::string bytes = testfiles::ReadText(path);
    // Only the start of the file is compared: the tag, or the first row of values.
    EXPECT_EQ(bytes.substr(0, std::strlen(c.expectedStart)), c.expectedStart);
  }
  // The field a writer needs is empty: it refuses.
  const std::string path = dir.Path() + "/e.img";
  const SaveWriter writer = ChooseSaveWriter(WindowKind::Image, path.c_str());
  // WriteFile reports failure when the callback refuses because the image field is empty.
  EXPECT_FALSE(testfiles::WriteFile(path, [&](FILE* f) {
    return WriteDataWindowFile(f, writer, data, ByteField(), display, palette, "%d", ' ', "");
  }));
}

}  // namespace
