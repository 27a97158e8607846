// The 2D-FFT menu in the running program: an image goes into a spectrum
// window and back through masks drawn with the canvas or loaded from mask
// files, to an image, real data or wrapped phase; refused masks show the
// texts of their error codes; components, display mode, zero padding and
// the Gerchberg extrapolation. The numbers are the known answers of fields
// built from exact cosines, and the core's own results on the same input.
#include <gtest/gtest.h>
#include <wx/radiobox.h>

#include <cmath>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Services.h"
#include "support/FieldBuilders.h"
#include "documents/PhaseUnwrapping.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
// the zero frequency, the horizontal frequency 2 and the vertical
// frequency 1 of an 8 x 4 field.
ByteField Fringes(int width = 8, int height = 4) {
  ByteField image(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image[y][x] = static_cast<unsigned char>(std::lround(
          100 + 40 * std::cos(kPi * x / 2) + 20 * std::cos(kPi * y / 2)));
  return image;
}

// The horizontal part alone: 100 + 40 cos(pi x / 2).
double Horizontal(int x) { return 100 + 40 * std::cos(kPi * x / 2); }

// The mask of the 9 x 5 spectrum picture that lets the zero frequency and
// (+-2, 0) through, as drawn with the canvas's squares; the zero frequency
// is the pixel (4, 2).
void DrawCosineMask(DataBitmapCanvas* canvas) {
  ASSERT_TRUE(canvas->MaskSquare(0, 0, 9, 2));
  ASSERT_TRUE(canvas->MaskSquare(0, 3, 9, 2));
  ASSERT_TRUE(canvas->MaskSquare(0, 2, 2, 1));
  ASSERT_TRUE(canvas->MaskSquare(3, 2, 1, 1));
  ASSERT_TRUE(canvas->MaskSquare(5, 2, 1, 1));
  ASSERT_TRUE(canvas->MaskSquare(7, 2, 2, 1));
}

bool SameValues(const DoubleField& a, const DoubleField& b) {
  return fieldtest::Values(a) == fieldtest::Values(b);
}

class FftCommandsTest : public guitest::DataCommandTest {
 protected:
  // a.img, 8 x 4, transformed: the spectrum window.
  DataBitmapWindow* Spectrum() {
    source = OpenImage("a.img", Fringes());
    if (!source) return nullptr;
    Run(kCmdFftForward);
    return ActiveDataWindow();
  }
  // The text of every message box shown by the script.
  static std::vector<std::string> Texts(const ModalScript& script) {
    std::vector<std::string> texts;
    for (const auto& m : script.Messages()) texts.push_back(m.text);
    return texts;
  }
  // A dialog action: the mask file typed, OK pressed; when the dialog
  // refuses, Cancel.
  static std::function<void(DialogDriver&)> MaskFile(const std::string& path) {
    return [path](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Fast Fourier Transform");
      d.SetText(0, path);
      d.Press(DialogOk);
      if (d.Dialog().IsShown()) d.Press(DialogCancel);
    };
  }
  DataBitmapWindow* source = nullptr;
};

// --- Forward ---------------------------------------------------------------------------------

TEST_F(FftCommandsTest, AnImageGoesIntoASpectrumWindow) {
  DataBitmapWindow* spectrum = Spectrum();
  ASSERT_NE(spectrum, nullptr);
  ASSERT_NE(spectrum, source);
  EXPECT_EQ(spectrum->Kind(), WindowKind::Frequency);
  EXPECT_EQ(Title(spectrum), "Frequency:  a.frq");
  EXPECT_EQ(spectrum->Data().Kind(), Kind2DFrequency);
  // Frequency data of 8 columns and 4 + 1 rows, shown centred with the
  // Nyquist frequencies: 9 x 5, the fourth root of the power, grey.
  EXPECT_EQ(spectrum->Data().Width(), 8);
  EXPECT_EQ(spectrum->Data().Height(), 5);
  EXPECT_EQ(spectrum->Width(), 9);
  EXPECT_EQ(spectrum->Height(), 5);
  EXPECT_EQ(spectrum->Settings().mapping, MappingFourthRoot);
  EXPECT_TRUE(spectrum->Settings().nyquist);
  EXPECT_TRUE(spectrum->DisplayPalette() == *PredefinedPalettes()[0]);
  EXPECT_TRUE(SameValues(spectrum->Data(), Fringes().ForwardFft()));
  // Besides the zero frequency only (+-2, 0) and (0, +-1) carry power; the
  // stronger horizontal pair takes the top of the ramp.
  const ByteField& shown = spectrum->DisplayPicture();
  EXPECT_EQ(shown[2][2], DisplayRampTop);
  EXPECT_EQ(shown[2][6], DisplayRampTop);
  EXPECT_GT(shown[1][4], 0);
  EXPECT_EQ(shown[0][0], 0);
  EXPECT_TRUE(source->IsSaved()) << "the source stays as it was";

  // A spectrum is not transformed again, a picture that is no power of two
  // not at all: the greyed command does nothing.
  const size_t windows = guitest::OpenWindowCount();
  Run(kCmdFftForward);
  DataBitmapWindow* odd = OpenImage("odd.img", Fringes(6, 4));
  ASSERT_NE(odd, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFftForward));
  Run(kCmdFftForward);
  EXPECT_EQ(ActiveDataWindow(), odd);
  EXPECT_EQ(guitest::OpenWindowCount(), windows + 1);
}

// --- Back through the window's mask ------------------------------------------------------------

TEST_F(FftCommandsTest, BackTransformsThroughAMaskDrawnOnTheSpectrum) {
  DataBitmapWindow* spectrum = Spectrum();
  ASSERT_NE(spectrum, nullptr);
  auto* canvas = spectrum->DataCanvas();
  DrawCosineMask(canvas);
  const ByteArray mask = spectrum->CurrentMask();
  ASSERT_EQ(mask.Length(), 6);

  // Real data: the horizontal cosine alone, shown with the palette "Phax".
  Run(kCmdFftBackTo2DRealData);
  DataBitmapWindow* real = ActiveDataWindow();
  ASSERT_NE(real, spectrum);
  EXPECT_EQ(real->Kind(), WindowKind::Data2D);
  EXPECT_EQ(Title(real), "2D-Data:  a.bin");
  ASSERT_EQ(real->Data().Width(), 8);
  ASSERT_EQ(real->Data().Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(real->Data()[y][x], Horizontal(x), 1e-9) << x << y;
  EXPECT_TRUE(real->DisplayPalette() == *PredefinedPalettes()[4]);
  EXPECT_EQ(real->Settings().mapping, MappingLinear);
  EXPECT_TRUE(SameValues(real->Data(),
                         spectrum->Data().FilteredBackFftTo2DData(mask, nullptr, nullptr)));

  // An image over the real field's range, which goes to the protocol.
  RunIn(spectrum, kCmdFftBackToImage);
  DataBitmapWindow* image = ActiveDataWindow();
  EXPECT_EQ(image->Kind(), WindowKind::Image);
  EXPECT_EQ(Title(image), "Image:  a.img");
  const ByteField expected = spectrum->Data().FilteredBackFftToImage(mask, nullptr, nullptr);
  EXPECT_EQ(fieldtest::PixelsOf(image->ImageData()), fieldtest::PixelsOf(expected));
  // 60 .. 140 onto 0 .. 255: 140 is 255, 60 is 0, 100 about 128.
  EXPECT_EQ(image->ImageData()[0][0], 255);
  EXPECT_EQ(image->ImageData()[3][2], 0);
  EXPECT_NEAR(image->ImageData()[1][1], 128, 1);
  EXPECT_NE(guitest::ProtocolContents().find("\n  Reconstructed Data: Min = 60, Max = 140\n"),
            std::string::npos);

  // Back to phase the zero frequency must be masked.
  ModalScript script;
  script.Message();
  RunIn(spectrum, kCmdFftBackTo2DMod2PiData);
  ASSERT_EQ(Texts(script).size(), 1u);
  EXPECT_EQ(Texts(script)[0], "Zero-Frequency is NOT Masked in Back-FFT to 2D Modulo 2Pi Data.");
  EXPECT_EQ(script.Messages()[0].title, "Error: Fast Fourier Transformation");
}

TEST_F(FftCommandsTest, OneSidebandGivesTheWrappedPhaseOfTheCarrier) {
  DataBitmapWindow* spectrum = Spectrum();
  ASSERT_NE(spectrum, nullptr);
  auto* canvas = spectrum->DataCanvas();
  // Only (2, 0) passes: the phase of exp(i pi x / 2).
  ASSERT_TRUE(canvas->MaskSquare(0, 0, 9, 2));
  ASSERT_TRUE(canvas->MaskSquare(0, 3, 9, 2));
  ASSERT_TRUE(canvas->MaskSquare(0, 2, 6, 1));
  ASSERT_TRUE(canvas->MaskSquare(7, 2, 2, 1));
  // Back to real values the mask must be symmetric.
  {
    ModalScript script;
    script.Message();
    Run(kCmdFftBackTo2DRealData);
    ASSERT_EQ(Texts(script).size(), 1u);
    EXPECT_EQ(Texts(script)[0],
              "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data.");
    EXPECT_EQ(ActiveDataWindow(), spectrum);
  }
  Run(kCmdFftBackTo2DMod2PiData);
  DataBitmapWindow* phase = ActiveDataWindow();
  ASSERT_NE(phase, spectrum);
  EXPECT_EQ(phase->Kind(), WindowKind::PhaseMod2Pi);
  EXPECT_EQ(Title(phase), "Phase Mod 2Pi:  a.m2p");
  // The forward transform's exponent is positive: the sideband at +2 gives
  // the carrier's phase negated, -pi x / 2 up to whole turns.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const double got = phase->Data()[y][x];
      EXPECT_LE(std::fabs(got), kPi);
      EXPECT_NEAR(std::remainder(got + kPi * x / 2, 2 * kPi), 0.0, 1e-9) << x << "," << y;
    }
  // Shown over -pi .. pi, nothing masked.
  EXPECT_EQ(phase->DisplayPicture()[0][0], 126);
  EXPECT_EQ(phase->CurrentMask().CountSetBits(0, 0, 7, 3, 8, 4), 0);
}

// --- One step through a mask file --------------------------------------------------------------

TEST_F(FftCommandsTest, RecalculationsThroughMaskFilesOnAPaddedCopy) {
  // A 6 x 4 image is padded to 8 x 4 before it is transformed, so that the
  // masks of an 8 x 4 spectrum fit.
  ByteField odd(6, 4, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) odd[y][x] = static_cast<unsigned char>(20 * x + 7 * y);
  DataBitmapWindow* window = OpenImage("b.img", odd);
  ASSERT_NE(window, nullptr);
  ByteField padded = odd.Copy();
  ASSERT_TRUE(padded.ZeroPad());
  const DoubleField spectrum = padded.ForwardFft();
  NewString maskName = NewString::Copy(Fixture("cosine-8x4.msk").c_str());
  const ByteArray mask(&maskName, nullptr);
  ASSERT_EQ(mask.Length(), 6);

  const struct {
    const char* file;
    const char* refusal;  // null: accepted
  } masks[] = {
      {"short-8x4.msk", "Mask does NOT Fit to 2D Frequency Data."},
      {"asymmetric-8x4.msk",
       "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data."},
      {"cosine-8x4.msk", nullptr},
  };
  for (const auto& m : masks) {
    SCOPED_TRACE(m.file);
    ModalScript script;
    script.Dialog(MaskFile(Fixture(m.file)));
    if (m.refusal) script.Message();
    RunIn(window, kCmdFftRecalculate2DData);
    if (m.refusal) {
      ASSERT_EQ(Texts(script).size(), 1u);
      EXPECT_EQ(Texts(script)[0], m.refusal);
      EXPECT_EQ(ActiveDataWindow(), window);
      continue;
    }
    DataBitmapWindow* real = ActiveDataWindow();
    ASSERT_NE(real, window);
    EXPECT_EQ(Title(real), "2D-Data:  b.bin");
    EXPECT_TRUE(SameValues(real->Data(), spectrum.FilteredBackFftTo2DData(mask, nullptr, nullptr)));
    EXPECT_EQ(real->Data().Width(), 8);
    EXPECT_TRUE(real->DisplayPalette() == window->DisplayPalette());
  }
  const std::string protocol = guitest::ProtocolContents();
  EXPECT_NE(protocol.find("\"Image:  b.img\"  Fast Fourier Transform\n  FFT Filter Mask:  \"" +
                          Fixture("cosine-8x4.msk") + "\""),
            std::string::npos);

  // The image of the same filter: a protocol line without closing line feed.
  ModalScript script;
  script.Dialog(MaskFile(Fixture("cosine-8x4.msk")));
  RunIn(window, kCmdFftRecalculateImage);
  DataBitmapWindow* image = ActiveDataWindow();
  ASSERT_EQ(image->Kind(), WindowKind::Image);
  double min = 0, max = 0;
  const ByteField expected = spectrum.FilteredBackFftToImage(mask, &min, &max);
  EXPECT_EQ(fieldtest::PixelsOf(image->ImageData()), fieldtest::PixelsOf(expected));
  // The line is followed at once by the new window's "Created" line.
  const std::string after = guitest::ProtocolContents();
  const size_t at = after.rfind("\n  Reconstructed Data: Min = ");
  ASSERT_NE(at, std::string::npos);
  const size_t created = after.find("\nCreated", at);
  ASSERT_NE(created, std::string::npos);
  EXPECT_NE(after[created - 1], '\n') << "no closing line feed";
  // Wrapped phase of one sideband, grey.
  script.Dialog(MaskFile(Fixture("sideband-8x4.msk")));
  RunIn(window, kCmdFftCalculate2DMod2PiData);
  DataBitmapWindow* phase = ActiveDataWindow();
  ASSERT_EQ(phase->Kind(), WindowKind::PhaseMod2Pi);
  NewString sidebandName = NewString::Copy(Fixture("sideband-8x4.msk").c_str());
  const ByteArray sideband(&sidebandName, nullptr);
  ByteArray undefined;
  EXPECT_TRUE(SameValues(phase->Data(), spectrum.FilteredBackFftToMod2Pi(sideband, undefined)));
  EXPECT_TRUE(phase->DisplayPalette() == *PredefinedPalettes()[0]);
}

// --- One-step phase -------------------------------------------------------------------------------

// width x 8 vertical fringes with a period of 4 pixels: 228, 128, 28, 128.
ByteField Carrier(int width = 16) {
  ByteField image(width, 8, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < width; ++x)
      image[y][x] = static_cast<unsigned char>(std::lround(128 + 100 * std::cos(kPi * x / 2)));
  return image;
}

// The filter of the 17 x 9 spectrum of a 16 x 8 field that passes the
// carrier's sideband (+4, 0) alone.
ByteArray SidebandFilter() {
  fieldtest::Positions blocked;
  for (int v = 0; v < 9; ++v)
    for (int u = 0; u < 17; ++u)
      if (u != 12 || v != 4) blocked.push_back({u, v});
  return fieldtest::MaskOf(17, 9, blocked);
}

TEST_F(FftCommandsTest, TheOneStepPhaseIsTheFilteredBackTransformUnwrapped) {
  DataBitmapWindow* window = OpenImage("f.img", Carrier());
  ASSERT_NE(window, nullptr);
  // The filter passes the sideband alone; the unwrap mask masks the pixel
  // (10, 5).
  const ByteArray filter = SidebandFilter();
  const ByteArray unwrapMask = fieldtest::MaskOf(16, 8, {{10, 5}});
  ASSERT_TRUE(testfiles::WriteFile(File("band.msk"), [&](FILE* f) { return filter.Write(f); }));
  ASSERT_TRUE(testfiles::WriteFile(File("hole.msk"), [&](FILE* f) { return unwrapMask.Write(f); }));
  // What the core makes of the same image: the wrapped phase of the
  // sideband, -pi x / 2 up to whole turns, then each unwrapping from the
  // start point (2, 3) with the phase 0.5.
  ByteArray noPoints;
  const DoubleField wrapped = Carrier().ForwardFft().FilteredBackFftToMod2Pi(filter, noPoints);
  ASSERT_TRUE(wrapped.IsOk());
  PhaseJumpValue = kPi;
  const PointList start = fieldtest::Points({{2, 3}});
  const DoubleArray phases(0.5, 1);
  ByteArray spiralMask = unwrapMask.Copy();
  const ByteArray clear = fieldtest::ClearMask(16, 8);
  const struct {
    int choice;
    bool withUnwrapMask;
    DoubleField expected;
  } cases[] = {
      {0, true, UnwrapBySpiralScan(wrapped, start, phases, spiralMask, kPi)},
      {4, false, UnwrapByDct(wrapped, start, phases, &clear)},
      {5, true, UnwrapByDct(wrapped, start, phases, &unwrapMask)},
  };
  guitest::DrawPoints(window, {{2, 3}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ASSERT_TRUE(c.expected.IsOk());
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Fast Fourier Transform");
      guitest::Select(d.Radio(0), c.choice);
      d.SetText(0, File("band.msk"));
      if (c.withUnwrapMask) d.SetText(1, File("hole.msk"));
      d.Press(DialogOk);
      if (d.Dialog().IsShown()) d.Press(DialogCancel);
    });
    script.Dialog(guitest::StartPointPhases({"0.5"}));
    RunIn(window, kCmdFftCalculate2DPhaseData);
    EXPECT_TRUE(script.Messages().empty());
    DataBitmapWindow* result = ActiveDataWindow();
    ASSERT_NE(result, window);
    EXPECT_EQ(Title(result), "Phase:  f.pha");
    EXPECT_EQ(result->Data().Kind(), Kind2DPhase);
    EXPECT_TRUE(result->DisplayPalette() == BuiltInPalette(PalettePhax));
    EXPECT_TRUE(fieldtest::SameBits(result->Data(), c.expected));
    // The known answer: the ramp 0.5 - pi (x - 2) / 2 wherever a value is
    // given.
    int valid = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        if (IsValidValue(result->Data()[y][x])) {
          ++valid;
          EXPECT_NEAR(result->Data()[y][x], 0.5 - kPi * (x - 2) / 2, 1e-9) << x << "," << y;
        }
    EXPECT_GE(valid, 6 * 14 - 1) << "at most the frame and the masked pixel left out";
    EXPECT_EQ(IsValidValue(result->Data()[5][10]) != 0, !c.withUnwrapMask);
    EXPECT_EQ(window->Kind(), WindowKind::Image) << "the source stays an image";
    result->SetSaved(true);
    result->Close();
    guitest::Settle();
  }
  const std::string protocol = guitest::ProtocolContents();
  EXPECT_NE(protocol.find("\"Image:  f.img\"  Fast Fourier Transform\n  FFT Filter Mask:  \"" +
                          File("band.msk") + "\"\n  Unwrap Mask:  \"" + File("hole.msk") + "\"" +
                          "\n  Unwrap Method:  Spiral Scan Method"),
            std::string::npos)
      << protocol;
  EXPECT_EQ(protocol.find("Fehler im System"), std::string::npos);

  // No start phase given: the driver fails, the protocol and the tail say so.
  const size_t windows = guitest::OpenWindowCount();
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    guitest::Select(d.Radio(0), 4);
    d.Press(DialogOk);
  });
  script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
  script.Message();
  RunIn(window, kCmdFftCalculate2DPhaseData);
  ASSERT_EQ(Texts(script).size(), 1u);
  EXPECT_EQ(Texts(script)[0], "An Error Occurred during Calculation");
  EXPECT_EQ(guitest::OpenWindowCount(), windows) << "nothing opened";
  const std::string after = guitest::ProtocolContents();
  EXPECT_NE(after.find("\n xy-Creation error\n Fehler im System"), std::string::npos);
}

// A picture whose sides are not powers of two is unwrapped in the padded
// copy the transform needs (as the one-step back transforms are), with the
// picture in its centre: the start point set on the picture lands on the
// same pixel of the padded phase.
TEST_F(FftCommandsTest, TheOneStepPhaseOfAPaddedPictureStartsWhereThePointWasSet) {
  const ByteField picture = Carrier(12);
  DataBitmapWindow* window = OpenImage("p.img", picture.Copy());
  ASSERT_NE(window, nullptr);
  // Padded to 16 x 8 with two columns of zeros on either side: the
  // picture's pixel (x, y) is the padded field's (x + 2, y).
  const ByteArray filter = SidebandFilter();
  const ByteArray hole = fieldtest::MaskOf(16, 8, {{9, 5}});
  ASSERT_TRUE(testfiles::WriteFile(File("band.msk"), [&](FILE* f) { return filter.Write(f); }));
  ASSERT_TRUE(testfiles::WriteFile(File("hole.msk"), [&](FILE* f) { return hole.Write(f); }));
  ByteField padded = picture.Copy();
  ASSERT_TRUE(padded.ZeroPad());
  ASSERT_EQ(padded.Width(), 16);
  ByteArray noPoints;
  const DoubleField wrapped = padded.ForwardFft().FilteredBackFftToMod2Pi(filter, noPoints);
  ASSERT_TRUE(wrapped.IsOk());
  PhaseJumpValue = kPi;
  const PointList start = fieldtest::Points({{5, 3}});
  const DoubleArray phases(0.25, 1);
  ByteArray spiralMask = hole.Copy();
  const struct {
    int choice;
    DoubleField expected;
  } cases[] = {
      {0, UnwrapBySpiralScan(wrapped, start, phases, spiralMask, kPi)},
      {5, UnwrapByDct(wrapped, start, phases, &hole)},
  };
  guitest::DrawPoints(window, {{3, 3}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ASSERT_TRUE(c.expected.IsOk());
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      guitest::Select(d.Radio(0), c.choice);
      d.SetText(0, File("band.msk"));
      d.SetText(1, File("hole.msk"));
      d.Press(DialogOk);
      if (d.Dialog().IsShown()) d.Press(DialogCancel);
    });
    script.Dialog(guitest::StartPointPhases({"0.25"}));
    RunIn(window, kCmdFftCalculate2DPhaseData);
    EXPECT_TRUE(script.Messages().empty());
    DataBitmapWindow* result = ActiveDataWindow();
    ASSERT_NE(result, window);
    ASSERT_EQ(result->Data().Width(), 16);
    EXPECT_TRUE(fieldtest::SameBits(result->Data(), c.expected));
    EXPECT_NEAR(result->Data()[3][5], 0.25, 1e-12) << "the start point keeps its phase";
    EXPECT_FALSE(IsValidValue(result->Data()[5][9]));
    // A single sideband of whole periods: the fringes' ramp, exactly.
    for (int x = 1; x <= 14; ++x) {
      if (IsValidValue(result->Data()[3][x])) {
        EXPECT_NEAR(result->Data()[3][x], 0.25 - kPi * (x - 5) / 2, 1e-9) << x;
      }
    }
    result->SetSaved(true);
    result->Close();
    guitest::Settle();
  }
}

TEST_F(FftCommandsTest, TheOneStepPhaseIsOfferedInImageWindowsOnly) {
  DataBitmapWindow* image = OpenImage("f.img", Carrier());
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdFftCalculate2DPhaseData));
  DoubleField data(16, 8, true);
  DataBitmapWindow* window = OpenData("d.bin", data);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFftCalculate2DPhaseData));
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdFftCalculate2DMod2PiData));
  // Given all the same, the command asks nothing and opens nothing.
  const size_t windows = guitest::OpenWindowCount();
  ModalScript script;
  RunIn(window, kCmdFftCalculate2DPhaseData);
  EXPECT_EQ(ActiveDataWindow(), window);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

// --- Components, display mode ------------------------------------------------------------------

TEST_F(FftCommandsTest, ComponentsOfTheSpectrumAreNamedByTheirPart) {
  DataBitmapWindow* spectrum = Spectrum();
  ASSERT_NE(spectrum, nullptr);
  const struct {
    int id, component;
    const char* title;
    WindowKind kind;
  } rows[] = {
      {kCmdFftShowAmplitude, 1, "2D-Data:  a-Abs.bin", WindowKind::Data2D},
      {kCmdFftShowRealPartOnly, 2, "2D-Data:  a-Real.bin", WindowKind::Data2D},
      {kCmdFftShowImaginaryPartOnly, 3, "2D-Data:  a-Imag.bin", WindowKind::Data2D},
      {kCmdFftShowPhase, 4, "Phase Mod 2Pi:  a-Pha.m2p", WindowKind::PhaseMod2Pi},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    RunIn(spectrum, row.id);
    DataBitmapWindow* component = ActiveDataWindow();
    ASSERT_NE(component, spectrum);
    EXPECT_EQ(Title(component), row.title);
    EXPECT_EQ(component->Kind(), row.kind);
    EXPECT_TRUE(
        SameValues(component->Data(), spectrum->Data().GetFrequencyComponent(row.component, 1)));
    EXPECT_EQ(component->Settings().mapping, MappingFourthRoot) << "the source's mapping";
  }
  // The amplitude of (2, 0): 40 / 2 of each of the pair, times the 32 values.
  RunIn(spectrum, kCmdFftShowAmplitude);
  DataBitmapWindow* abs = ActiveDataWindow();
  EXPECT_NEAR(abs->Data()[2][6], 20 * 32, 1e-9);
  EXPECT_NEAR(abs->Data()[2][4], 100 * 32, 1e-9);
}

TEST_F(FftCommandsTest, DisplayModeOfASpectrumOffersNoLinearMapping) {
  DataBitmapWindow* spectrum = Spectrum();
  ASSERT_NE(spectrum, nullptr);
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Display Mode");
    EXPECT_EQ(d.Radio(0)->GetSelection(), 0);
    EXPECT_FALSE(d.Radio(1)->IsItemEnabled(2)) << "no linear mapping of frequency data";
    d.Radio(0)->SetSelection(1);
    d.Radio(1)->SetSelection(1);
    d.Press(DialogOk);
  });
  Run(kCmdViewDisplayMode);
  // Without the Nyquist frequencies the spectrum is 7 x 3, by ln(1 + |z|).
  EXPECT_FALSE(spectrum->Settings().nyquist);
  EXPECT_EQ(spectrum->Settings().mapping, MappingLogarithm);
  EXPECT_EQ(spectrum->Width(), 7);
  EXPECT_EQ(spectrum->Height(), 3);
  const ByteField expected = spectrum->Data().FrequencyDataToImage(1, -1);
  EXPECT_EQ(fieldtest::PixelsOf(spectrum->DisplayPicture()), fieldtest::PixelsOf(expected));
  // A later component follows the window's choice.
  RunIn(spectrum, kCmdFftShowAmplitude);
  EXPECT_EQ(ActiveDataWindow()->Width(), 7);
}

TEST_F(FftCommandsTest, DataWithoutAValidValueNeverHandANaNRangeOn) {
  // All-invalid phase opens with a range that is not a number; once the
  // data hold values, the picture shows them over their own range instead
  // of marking every pixel invalid.
  DoubleField invalid(InvalidValue, 4, 2);
  invalid.SetKind(Kind2DPhase);
  DataBitmapWindow* window = OpenData("n.pha", invalid);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(std::isnan(window->Settings().displayLow));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(window->DisplayPicture()[y][x], DisplayInvalid);
  ModalScript script;
  script.Dialog([](DialogDriver& d) { d.Press(DialogOk); });
  Run(kCmdViewDisplayMode);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(window->DisplayPicture()[y][x], DisplayInvalid);
  window->Data()[0][0] = 1.0;
  window->Data()[1][3] = 3.0;
  ASSERT_TRUE(window->UpdateDataDisplay());
  EXPECT_EQ(window->DisplayPicture()[0][0], 0);
  EXPECT_EQ(window->DisplayPicture()[1][3], DisplayRampTop);
  EXPECT_EQ(window->DisplayPicture()[0][1], DisplayInvalid);
}

// --- Zero padding, Gerchberg --------------------------------------------------------------------

TEST_F(FftCommandsTest, ZeroPaddingMasksThePaddingInANewWindowOrInPlace) {
  DataBitmapWindow* window = OpenImage("odd.img", Fringes(6, 3));
  ASSERT_NE(window, nullptr);
  Run(kCmdFftZeroPadding);
  DataBitmapWindow* padded = ActiveDataWindow();
  ASSERT_NE(padded, window);
  EXPECT_EQ(padded->Width(), 8);
  EXPECT_EQ(padded->Height(), 4);
  ByteField expected = Fringes(6, 3);
  ASSERT_TRUE(expected.ZeroPad());
  EXPECT_EQ(fieldtest::PixelsOf(padded->ImageData()), fieldtest::PixelsOf(expected));
  // The image sits at (1, 0); the added column at each side and the row
  // below are masked.
  const ByteField& shown = padded->DisplayPicture();
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(shown[y][0], DisplayMasked) << y;
    EXPECT_EQ(shown[y][7], DisplayMasked) << y;
  }
  for (int x = 0; x < 8; ++x) EXPECT_EQ(shown[3][x], DisplayMasked) << x;
  EXPECT_NE(shown[1][3], DisplayMasked);

  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DoubleField data(3, 3, true);
  data[1][1] = 5.0;
  DataBitmapWindow* inPlace = OpenData("d.bin", data);
  ASSERT_NE(inPlace, nullptr);
  Run(kCmdFftZeroPadding);
  EXPECT_EQ(ActiveDataWindow(), inPlace);
  EXPECT_EQ(inPlace->Width(), 4);
  EXPECT_EQ(inPlace->Data().Width(), 4);
  EXPECT_EQ(inPlace->Data()[1][1], 5.0);
  EXPECT_EQ(inPlace->DisplayPicture()[3][3], DisplayMasked);
  EXPECT_FALSE(inPlace->IsSaved());
}

TEST_F(FftCommandsTest, GerchbergFillsTheMaskedPixelsWithFringes) {
  // 16 x 8 vertical fringes with a period of 4 pixels; a 4 x 4 hole.
  ByteField fringes(16, 8, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      fringes[y][x] = static_cast<unsigned char>(std::lround(128 + 100 * std::cos(kPi * x / 2)));
  DataBitmapWindow* window = OpenImage("g.img", fringes);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DataCanvas()->MaskSquare(6, 2, 4, 4));
  const ByteArray hole = window->CurrentMask();
  // The filter passes the zero frequency and (+-4, 0) of the 17 x 9 spectrum.
  std::vector<unsigned char> bytes((17 * 9 + 7) / 8, 0xFF);
  for (int u : {-4, 0, 4}) {
    const int bit = 4 * 17 + 8 + u;
    bytes[bit / 8] &= static_cast<unsigned char>(~(1 << (bit % 8)));
  }
  std::string text = "ms " + std::to_string(bytes.size()) + "\n";
  text.append(bytes.begin(), bytes.end());
  testfiles::WriteText(File("band.msk"), text);
  NewString bandName = NewString::Copy(File("band.msk").c_str());
  const ByteArray band(&bandName, nullptr);

  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Gerchberg Algorithm");
    d.SetText(0, "5");
    d.SetText(1, File("band.msk"));
    d.Press(DialogOk);
  });
  Run(kCmdFftGerchbergFringeExtrapolation);
  DataBitmapWindow* result = ActiveDataWindow();
  ASSERT_NE(result, window);
  const ByteField expected = fringes.GerchbergFringeExtrapolation(hole, band, 5, nullptr);
  ASSERT_TRUE(expected.IsOk());
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()), fieldtest::PixelsOf(expected));
  // The hole holds fringes of the same phase again: bright at x = 8, dark
  // at x = 6 and 10 (the result spans 0 .. 255 over its range).
  EXPECT_GT(result->ImageData()[3][8], 200);
  EXPECT_LT(result->ImageData()[3][6], 60);
  // The result's mask is the window's inverted: the extrapolated pixels are
  // free, the measured ones masked.
  const ByteField& shown = result->DisplayPicture();
  EXPECT_NE(shown[3][8], DisplayMasked);
  EXPECT_EQ(shown[0][0], DisplayMasked);
  EXPECT_NE(guitest::ProtocolContents().find("Gerchberg Fringe Extrapolation (5 Iterations)"),
            std::string::npos);
}

TEST_F(FftCommandsTest, ScreenshotOfASpectrumWithADrawnMask) {
  // A 256 x 256 interferogram: tilted fringes (24 periods along x, 12 along
  // y) bent by a phase bump of 6 rad in the middle. Its spectrum beside the
  // protocol with a mask drawn by the canvas that leaves a 25 x 25 square
  // around one sideband, and the wrapped phase behind that mask below it:
  // the bump on the carrier's tilt.
  const int n = 256;
  ByteField fringes(n, n, false);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double r2 = (x - n / 2.0) * (x - n / 2.0) + (y - n / 2.0) * (y - n / 2.0);
      const double bump = 6 * std::exp(-r2 / (2 * 30.0 * 30.0));
      fringes[y][x] = static_cast<unsigned char>(
          std::lround(128 + 100 * std::cos(2 * kPi * (24.0 * x + 12.0 * y) / n + bump)));
    }
  DataBitmapWindow* source = OpenImage("tilted.img", fringes);
  ASSERT_NE(source, nullptr);
  source->DataFrame()->Move(0, 620);
  Run(kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  ASSERT_EQ(spectrum->Width(), n + 1);
  // The sideband sits at (128 + 24, 128 + 12) of the centred picture.
  auto* canvas = spectrum->DataCanvas();
  ASSERT_TRUE(canvas->MaskSquare(0, 0, 140, n + 1));
  ASSERT_TRUE(canvas->MaskSquare(165, 0, n + 1 - 165, n + 1));
  ASSERT_TRUE(canvas->MaskSquare(140, 0, 25, 128));
  ASSERT_TRUE(canvas->MaskSquare(140, 153, 25, n + 1 - 153));
  spectrum->DataFrame()->Move(830, 150);
  RunIn(spectrum, kCmdFftBackTo2DMod2PiData);
  DataBitmapWindow* phase = ActiveDataWindow();
  ASSERT_EQ(phase->Kind(), WindowKind::PhaseMod2Pi);
  phase->DataFrame()->Move(830, 440);
  guitest::Screenshot("spectrum-with-mask");
}

}  // namespace
