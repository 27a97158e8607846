// The Fresnel transform dialog: the units it converts on the way out, what
// each mode and wave leaves untouched, the padded sizes, the complex-
// amplitude form with its object image, the protocol lines; and the
// projection dialog of Calculate Projection Data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/MathConstants.h"
#include "forms/FormScript.h"
#include "forms/FresnelDialog.h"
#include "forms/MakeProjectionDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;
// Every output starts at -7 or false, so a field still holding it after a call was not written by
// the dialog.
FresnelParameters Marked() {
  FresnelParameters p;
  p.RefType = -7;
  p.XShift = p.YShift = -7;
  p.NewWidth = p.NewHeigth = -7;
  p.Angle = p.SourceX = p.SourceY = p.SourceZ = -7;
  p.Amplitude = p.DetectDX = p.DetectDY = p.DRec = p.Lambda = -7;
  p.PhaOut = p.ImgOut = p.SuppressZeroOrder = false;
  return p;
}

class FresnelDialogTest : public testing::Test {
 protected:
  // The remembered entries are reset, so each test sees the dialog's start values.
  void SetUp() override { FNL = FresnelRecord(); }
  // The protocol lines quote this title.
  wxWindow* parent = formscript::WindowTitled("Image:  h.img");
  testfiles::TempDir dir;
};

TEST_F(FresnelDialogTest, TheHologramFormConvertsItsUnitsToMetresAndRadians) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Fresnel Transform");
    EXPECT_FALSE(f.Has(FresnelObjectFile));
    // The pad labels are built from the image size passed in, 256 by 64.
    EXPECT_EQ(f.ItemOf(FresnelPadWidth).label, "Zero Pad Width to  256   x ");
    EXPECT_EQ(f.ItemOf(FresnelPadHeight).label, "Zero Pad Height to 64    x ");
    // The start values: single FFT, plane wave, 1 um pixels at 514 nm, 1 m.
    EXPECT_EQ(f.State(FresnelMode).selection, FresnelSingleFft);
    // Single FFT disables the shifts; the plane wave disables the source point and enables the
    // angle.
    EXPECT_FALSE(f.State(FresnelXShift).enabled);
    EXPECT_FALSE(f.State(FresnelSourceX).enabled);
    EXPECT_TRUE(f.State(FresnelAngle).enabled);
    EXPECT_EQ(f.State(FresnelAmplitude).text, "100");
    EXPECT_EQ(f.State(FresnelPixelWidth).text, "1");
    EXPECT_EQ(f.State(FresnelWavelength).text, "514");
    EXPECT_EQ(f.State(FresnelDistance).text, "1");
    EXPECT_TRUE(f.State(FresnelSuppressZeroOrder).checked);
    f.Type(FresnelAngle, "90");
    f.Type(FresnelPixelWidth, "6.7");
    f.Type(FresnelPixelHeight, "4.4");
    f.Type(FresnelWavelength, "632.8");
    f.Type(FresnelDistance, "0.2");
    f.Type(FresnelAmplitude, "2");
    // Index 5 of the height pad box is the factor 32 that yields NewHeigth 64 * 32 below.
    f.Select(FresnelPadHeight, 5);
    f.SetCheck(FresnelReconstructPhase, false);
    // Disabled, hence not read: the shifts of the convolution.
    f.Type(FresnelXShift, "12");
    f.Press(1);
  });
  FresnelParameters p = Marked();
  int mode = -7;
  // The final false asks for the hologram form, without an object file or image.
  ASSERT_EQ(FresnelTransformDialog(parent, 256, 64, &p, &mode, false, nullptr), 1);
  EXPECT_EQ(mode, FresnelSingleFft);
  EXPECT_EQ(p.RefType, 0);
  // Conversions out: 90 degrees to pi/2 rad, micrometres to 1e-6 m, nanometres to 1e-9 m; distance
  // and amplitude pass through unchanged.
  EXPECT_DOUBLE_EQ(p.Angle, kPi / 2);
  EXPECT_DOUBLE_EQ(p.DetectDX, 6.7e-6);
  EXPECT_DOUBLE_EQ(p.DetectDY, 4.4e-6);
  EXPECT_DOUBLE_EQ(p.Lambda, 632.8e-9);
  EXPECT_EQ(p.DRec, 0.2);
  EXPECT_EQ(p.Amplitude, 2.0);
  // A pad factor of 1 keeps the size, 32 multiplies it.
  EXPECT_EQ(p.NewWidth, 256);
  EXPECT_EQ(p.NewHeigth, 64 * 32);
  EXPECT_TRUE(p.ImgOut);
  EXPECT_FALSE(p.PhaOut);
  EXPECT_TRUE(p.SuppressZeroOrder);
  // Untouched: the shifts (single FFT), the source point (plane wave).
  EXPECT_EQ(p.XShift, -7);
  EXPECT_EQ(p.YShift, -7);
  EXPECT_EQ(p.SourceX, -7);
  EXPECT_EQ(p.SourceZ, -7);
  // The entries are remembered as typed, in the dialog's units.
  EXPECT_EQ(FNL.pixelWidth, 6.7);
  EXPECT_EQ(FNL.wavelength, 632.8);
  EXPECT_EQ(FNL.padHeightIndex, 5);
  // The 12 typed into the disabled shift field is not remembered either.
  EXPECT_EQ(FNL.xShift, 0);
  EXPECT_EQ(headless::ProtocolText(), "\n\"Image:  h.img\"  Fresnel Transform\n");
}

TEST_F(FresnelDialogTest, ConvolutionAndTheSphericalWaveReadTheirOwnFields) {
  Script script;
  script.Then([](Form& f) {
    // Changing the mode or wave box updates which fields are enabled at once, before any button.
    f.Select(FresnelMode, FresnelByConvolution);
    EXPECT_TRUE(f.State(FresnelXShift).enabled);
    f.Select(FresnelWave, 1);
    EXPECT_FALSE(f.State(FresnelAngle).enabled);
    EXPECT_TRUE(f.State(FresnelSourceY).enabled);
    f.Type(FresnelXShift, "-128");
    f.Type(FresnelYShift, "64");
    f.Type(FresnelSourceX, "0.001");
    f.Type(FresnelSourceY, "-2e-3");
    f.Type(FresnelSourceZ, "0.5");
    // Typed into the disabled angle field, so the angle is neither written nor remembered.
    f.Type(FresnelAngle, "45");
    f.SetCheck(FresnelSuppressZeroOrder, false);
    f.Press(1);
  });
  FresnelParameters p = Marked();
  int mode = -7;
  ASSERT_EQ(FresnelTransformDialog(parent, 128, 128, &p, &mode, false, nullptr), 1);
  EXPECT_EQ(mode, FresnelByConvolution);
  EXPECT_EQ(p.XShift, -128);
  EXPECT_EQ(p.YShift, 64);
  EXPECT_EQ(p.RefType, 1);
  EXPECT_EQ(p.SourceX, 0.001);
  EXPECT_EQ(p.SourceY, -2e-3);
  EXPECT_EQ(p.SourceZ, 0.5);
  EXPECT_EQ(p.Angle, -7) << "the angle belongs to the plane wave";
  EXPECT_FALSE(p.SuppressZeroOrder);
  EXPECT_EQ(FNL.angle, 0.0);

  // Cancel keeps every entry but the mode and the wave, which follow their
  // boxes at once.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(FresnelXShift).text, "-128");
    // The remembered number is shown reformatted, so -2e-3 comes back as "-0.002".
    EXPECT_EQ(f.State(FresnelSourceY).text, "-0.002");
    f.Select(FresnelMode, FresnelSingleFft);
    f.Select(FresnelWave, 0);
    f.Type(FresnelDistance, "7");
    // Button 4 cancels; the dialog returns 0.
    f.Press(4);
  });
  FresnelParameters untouched = Marked();
  // Cancel writes nothing to the parameters.
  EXPECT_EQ(FresnelTransformDialog(parent, 128, 128, &untouched, &mode, false, nullptr), 0);
  EXPECT_EQ(untouched.DRec, -7);
  EXPECT_EQ(FNL.mode, FresnelSingleFft);
  EXPECT_EQ(FNL.wave, 0);
  // The distance typed before Cancel is dropped; 1 is the start value.
  EXPECT_EQ(FNL.distance, 1.0);
}

TEST_F(FresnelDialogTest, TheComplexAmplitudeFormLoadsTheObjectImage) {
  const std::string object = dir.File("object.img");
  std::string bytes = "ig 4 2\n";
  bytes += std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // The file exists before the dialog opens so its path can be typed.
  testfiles::WriteText(object, bytes);
  Script script;
  // An empty field: the open check refuses the name, then the dialog.
  script.Then([](Form& f) {
    // With true, the complex-amplitude form has none of the wave, angle, source or zero-order
    // items.
    for (int id : {FresnelWave, FresnelAngle, FresnelSourceX, FresnelSuppressZeroOrder})
      EXPECT_FALSE(f.Has(id)) << id;
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Press(4);
  });
  FresnelParameters p = Marked();
  int mode = -7;
  ByteField image;
  EXPECT_EQ(FresnelTransformDialog(parent, 4, 2, &p, &mode, true, &image), 0);
  // The refused empty name yields two boxes: the path check, then the validity error.
  ASSERT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(headless::Messages()[0].text, "Wrong Filename: Please Specify an Absolute Path.");
  EXPECT_EQ(headless::Messages()[1].text, "Object Intensity File is not Valid");
  EXPECT_EQ(headless::Messages()[1].title, "Error in Fresnel Transform Dialog");

  // Clears the recorded boxes before the second opening.
  headless::Reset();
  // TypeAll finds the field by its label and presses button 1.
  script.Then([&](Form& f) { formscript::TypeAll(f, {{"Object Intensity", object}}); });
  ASSERT_EQ(FresnelTransformDialog(parent, 4, 2, &p, &mode, true, &image), 1);
  ASSERT_EQ(image.Width(), 4);
  ASSERT_EQ(image.Height(), 2);
  EXPECT_EQ(image[1][3], 8);
  EXPECT_EQ(FNL.objectFile, object);
  // The reference wave is the hologram form's: not written here.
  EXPECT_EQ(p.RefType, -7);
  EXPECT_EQ(p.Angle, -7);
  EXPECT_FALSE(p.SuppressZeroOrder);
  EXPECT_DOUBLE_EQ(p.Lambda, 514e-9);
  EXPECT_EQ(headless::ProtocolText(),
            "\n\"Image:  h.img\"  Fresnel Transform\n  Object Intensity:  \"" + object + "\"");
  // The next opening shows the remembered file.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(FresnelObjectFile).text, object);
    f.Press(4);
  });
  EXPECT_EQ(FresnelTransformDialog(parent, 4, 2, &p, &mode, true, &image), 0);
}

// --- Make Projection ----------------------------------------------------------------------

TEST(MakeProjectionDialog, SizeAndNumberAreCheckedAndTheAnglesSpreadOver180Degrees) {
  // Resets the remembered entries to their start values.
  MakeProjectionValues = MakeProjectionRecord();
  wxWindow* parent = formscript::WindowTitled("2D-Data:  s.bin");
  const struct {
    const char* size;
    const char* count;
    const char* refusal;
  } cases[] = {
      {"64", "6", "Size of Reconstructed 1D-Data must be Odd and > 0 and <= 64"},
      {"65", "6", "Size of Reconstructed 1D-Data must be Odd and > 0 and <= 64"},
      {"-1", "6", "Size of Reconstructed 1D-Data must be Odd and > 0 and <= 64"},
      {"63", "0", "Number of Projections must be > 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.count);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.Title(), "Make Projection");
      EXPECT_EQ(f.State(MakeProjectionSize).text, "64");
      EXPECT_EQ(f.State(MakeProjectionCount).text, "6");
      formscript::TypeAll(f, {{"Size of Reconstructed 1D-Data", c.size},
                              {"Number of Projections", c.count}});
      EXPECT_FALSE(f.Ended());
      f.Press(4);
    });
    // The caller's size 64 is the start text; -7 shows whether the count was written.
    int size = 64, count = -7;
    DoubleArray angles(3, true);
    EXPECT_EQ(MakeProjectionDialog(parent, &size, &count, &angles), 0);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(count, -7);
    // After a cancel the array given in is not IsOk.
    EXPECT_FALSE(angles.IsOk());
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Error in Make Projection");
    EXPECT_EQ(headless::Messages()[0].text, c.refusal);
  }
  Script script;
  script.Then([](Form& f) {
    formscript::TypeAll(f, {{"Size of Reconstructed 1D-Data", "63"},
                            {"Number of Projections", "8"}});
  });
  int size = 64, count = 0;
  DoubleArray angles;
  ASSERT_EQ(MakeProjectionDialog(parent, &size, &count, &angles), 1);
  EXPECT_EQ(size, 63);
  EXPECT_EQ(count, 8);
  ASSERT_EQ(angles.Length(), 8);
  // 180 degrees over 8 projections gives steps of 22.5, from 0 to 157.5.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(angles[k], 22.5 * k);
  EXPECT_EQ(headless::ProtocolText(),
            "\n\"2D-Data:  s.bin\"\n  Calculation of 8 projections of length 63");
  // The number is remembered, the size starts from the caller's again.
  script.Then([](Form& f) {
    // The field starts at the caller's size 31, while the count 8 comes from the last OK.
    EXPECT_EQ(f.State(MakeProjectionSize).text, "31");
    EXPECT_EQ(f.State(MakeProjectionCount).text, "8");
    f.Press(4);
  });
  size = 31;
  EXPECT_EQ(MakeProjectionDialog(parent, &size, &count, &angles), 0);
}

}  // namespace
