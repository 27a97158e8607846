// The Fresnel transformations in the running program: a synthetic hologram
// of a point source, entered in the dialog's units, reconstructs to a spot
// at the place and distance where the point was; the phase and intensity
// windows, their names, palettes and the protocol; the spherical wave's
// negated distance; the complex amplitude of an object image and the
// window's phase; the projections of a square field as tomographic input.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/ThisMenuBar.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "forms/FresnelDialog.h"
#include "phase/Fresnel.h"
#include "support/FieldBuilders.h"
#include "support/Holograms.h"
#include "windows/ChildFrame.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/TomoInputWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using hologramtest::Brightest;
using hologramtest::Peak;
using hologramtest::PointSourceHologram;
// dialog.
enum HologramText {
  kXShift,
  kYShift,
  kAngle,
  kSourceX,
  kSourceY,
  kSourceZ,
  kAmplitude,
  kPixelWidth,
  kPixelHeight,
  kDistance,
  kWavelength
};
enum HologramCheck { kSuppressZeroOrder, kReconstructPhase, kReconstructImage };

// What is typed into the hologram form.
struct Entries {
  const char* pixelWidth = "6.7";    // µm
  const char* pixelHeight = "4.4";   // µm
  const char* wavelength = "632.8";  // nm
  std::string distance = "0.2";      // m
  int mode = 1;                      // single FFT
  int wave = 0;                      // plane
  bool phase = true;
  bool image = true;
};

std::function<void(DialogDriver&)> Fill(const Entries& e) {
  return [e](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Fresnel Transform");
    d.Radio(0)->SetSelection(e.mode);
    d.Radio(1)->SetSelection(e.wave);
    d.SetText(kPixelWidth, e.pixelWidth);
    d.SetText(kPixelHeight, e.pixelHeight);
    d.SetText(kWavelength, e.wavelength);
    d.SetText(kDistance, e.distance);
    d.Check(kReconstructPhase)->SetValue(e.phase);
    d.Check(kReconstructImage)->SetValue(e.image);
    d.Press(DialogOk);
  };
}

// The camera of the entries in metres, as the dialog hands it on.
FresnelParameters Camera(double distance) {
  FresnelParameters p;
  p.DetectDX = 6.7 * 1e-6;
  p.DetectDY = 4.4 * 1e-6;
  p.Lambda = 632.8 * 1e-9;
  p.DRec = distance;
  p.Amplitude = 100;
  p.SuppressZeroOrder = true;
  return p;
}

std::string PixelSizeLine(double dx, double dy) {
  char text[160];
  std::snprintf(text, sizeof text, "\n Pixel Size in Reconstructed Image/Phase Field (µm): %g x %g",
                dx * 1e6, dy * 1e6);
  return text;
}

class FresnelCommandsTest : public guitest::DataCommandTest {
 protected:
  // The dialog's remembered entries last for the program's run: every test
  // starts from the first ones.
  void SetUp() override {
    DataCommandTest::SetUp();
    FNL = FresnelRecord();
  }
  // Runs kCmdFftFresnelTransformationOfHologram in the window with the entries; the active window
  // after it.
  DataBitmapWindow* Reconstruct(DataBitmapWindow* hologram, const Entries& e) {
    ModalScript script;
    script.Dialog(Fill(e));
    RunIn(hologram, kCmdFftFresnelTransformationOfHologram);
    return ActiveDataWindow();
  }
};

TEST_F(FresnelCommandsTest, APointSourceHologramRefocusesAtItsRecordingDistance) {
  // 128 x 64 pixels of 6.7 x 4.4 um at 632.8 nm, the point 0.2 m away. A
  // point (12, 10) reconstructed pixels (lambda d / (W dx) by lambda d /
  // (H dy)) from the top-left camera pixel focuses on the pixel (W/2 - 12,
  // H/2 - 10) of the reconstruction at d.
  const int W = 128, H = 64;
  const double d = 0.2;
  const FresnelParameters camera = Camera(d);
  double px = 0, py = 0;
  FresnelPixelSize(camera, W, H, true, &px, &py);
  DataBitmapWindow* hologram =
      OpenImage("h.img", PointSourceHologram(W, H, camera, 12 * px, 10 * py, d));
  ASSERT_NE(hologram, nullptr);
  const Palette ownPalette = hologram->DisplayPalette();

  // The spot is brightest at the recording distance among its neighbours.
  double best = 0, sharpest = 0;
  DataBitmapWindow* atD = nullptr;
  for (const char* distance : {"0.18", "0.19", "0.2", "0.21", "0.22"}) {
    SCOPED_TRACE(distance);
    Entries e;
    e.distance = distance;
    DataBitmapWindow* intensity = Reconstruct(hologram, e);
    ASSERT_NE(intensity, hologram);
    const Peak peak = Brightest(intensity->Data());
    if (peak.value > best) {
      best = peak.value;
      sharpest = std::atof(distance);
    }
    if (std::string(distance) == "0.2") atD = intensity;
  }
  EXPECT_EQ(sharpest, d);
  ASSERT_NE(atD, nullptr);
  EXPECT_EQ(Title(atD), "2D-Data:  h-Rec.bin");
  EXPECT_EQ(atD->Data().Width(), W);
  EXPECT_EQ(atD->Data().Height(), H);
  const Peak peak = Brightest(atD->Data());
  EXPECT_EQ(peak.x, W / 2 - 12);
  EXPECT_EQ(peak.y, H / 2 - 10);
  EXPECT_TRUE(atD->DisplayPalette() == *PredefinedPalettes()[0]);
  EXPECT_EQ(atD->DisplayPicture()[peak.y][peak.x], DisplayRampTop);
  // The window's values are the core's on the same hologram and camera.
  const DoubleField expected = FresnelTransformHologram(hologram->ImageData(), camera);
  EXPECT_EQ(fieldtest::Values(atD->Data()), fieldtest::Values(expected.ComplexIntensity()));
  EXPECT_TRUE(hologram->DisplayPalette() == ownPalette);

  // The protocol of the last run (0.22 m): the dialog's header, then the
  // reconstructed pixel size; the phase window was created before the
  // intensity.
  const std::string protocol = guitest::ProtocolContents();
  FresnelPixelSize(Camera(0.22), W, H, true, &px, &py);
  const std::string head = "\n\"Image:  h.img\"  Fresnel Transform\n";
  const size_t at = protocol.rfind(head);
  ASSERT_NE(at, std::string::npos);
  const std::string tail = protocol.substr(at + head.size());
  const std::string pixel = PixelSizeLine(px, py);
  EXPECT_EQ(tail.substr(0, pixel.size()), pixel);
  const size_t phaseCreated = tail.find("Created \"Phase Mod 2Pi:  h-Rec.m2p\"");
  const size_t imageCreated = tail.find("Created \"2D-Data:  h-Rec.bin\"");
  ASSERT_NE(phaseCreated, std::string::npos);
  ASSERT_NE(imageCreated, std::string::npos);
  EXPECT_LT(phaseCreated, imageCreated);
}

TEST_F(FresnelCommandsTest, FlagsModesAndTheSphericalWave) {
  const FresnelParameters camera = Camera(0.2);
  DataBitmapWindow* hologram =
      OpenImage("h.img", PointSourceHologram(32, 16, camera, 4e-4, 3e-4, 0.2));
  ASSERT_NE(hologram, nullptr);
  const size_t windows = guitest::OpenWindowCount();

  // Neither result asked for: the transform runs, its pixel size is
  // written, nothing opens.
  Entries none;
  none.phase = none.image = false;
  EXPECT_EQ(Reconstruct(hologram, none), hologram);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  double px = 0, py = 0;
  FresnelPixelSize(camera, 32, 16, true, &px, &py);
  EXPECT_NE(guitest::ProtocolContents().find(PixelSizeLine(px, py)), std::string::npos);

  // A spherical wave hands the negated distance on: the single FFT prints
  // negative pixel sizes, the convolution the camera's.
  Entries spherical;
  spherical.wave = 1;
  spherical.phase = spherical.image = false;
  Reconstruct(hologram, spherical);
  EXPECT_NE(guitest::ProtocolContents().find(PixelSizeLine(-px, -py)), std::string::npos);
  spherical.mode = 0;
  Reconstruct(hologram, spherical);
  EXPECT_NE(guitest::ProtocolContents().find(PixelSizeLine(6.7e-6, 4.4e-6)), std::string::npos);

  // Only the phase: one window, wrapped phase shown over -pi .. pi in grey.
  Entries phaseOnly;
  phaseOnly.image = false;
  DataBitmapWindow* phase = Reconstruct(hologram, phaseOnly);
  ASSERT_NE(phase, hologram);
  EXPECT_EQ(Title(phase), "Phase Mod 2Pi:  h-Rec.m2p");
  EXPECT_EQ(phase->Kind(), WindowKind::PhaseMod2Pi);
  EXPECT_EQ(guitest::OpenWindowCount(), windows + 1);
  EXPECT_TRUE(phase->DisplayPalette() == *PredefinedPalettes()[0]);
  EXPECT_EQ(fieldtest::Values(phase->Data()),
            fieldtest::Values(FresnelTransformHologram(hologram->ImageData(), camera).ComplexPhase()));
}

TEST_F(FresnelCommandsTest, TheComplexAmplitudeOfAnObjectImageAndTheWindowsPhase) {
  // The object: a bright square; the phase: a tilt.
  ByteField object(16, 16, true);
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) object[y][x] = 200;
  ASSERT_TRUE(testfiles::WriteFile(File("o.img"), [&](FILE* f) { return object.WriteBinary(f); }));
  DoubleField phase(16, 16, false);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) phase[y][x] = 0.3 * x - 0.1 * y;
  phase.SetKind(Kind2DPhase);

  // Invalid data in the phase: refused before the dialog.
  DoubleField broken = phase.Copy();
  broken[3][4] = InvalidValue;
  DataBitmapWindow* bad = OpenData("bad.pha", broken);
  ASSERT_NE(bad, nullptr);
  {
    ModalScript script;
    script.Message();
    RunIn(bad, kCmdFftFresnelTransformationOfComplexAmplitude);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Phase Contains Invalid Data.");
    EXPECT_EQ(script.Messages()[0].title, "Fresnel Transform Error");
  }

  DataBitmapWindow* window = OpenData("p.pha", phase);
  ASSERT_NE(window, nullptr);
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    EXPECT_EQ(d.Radio(1), nullptr) << "no reference wave";
    d.SetText(0, File("o.img"));
    d.SetText(4, "10");    // pixel width, µm
    d.SetText(5, "10");    // pixel height
    d.SetText(6, "0.05");  // distance, m
    d.SetText(7, "500");   // wavelength, nm
    d.Press(DialogOk);
  });
  RunIn(window, kCmdFftFresnelTransformationOfComplexAmplitude);
  DataBitmapWindow* intensity = ActiveDataWindow();
  ASSERT_NE(intensity, window);
  EXPECT_EQ(Title(intensity), "2D-Data:  p-Rec.bin");
  FresnelParameters p;
  p.DetectDX = p.DetectDY = 10 * 1e-6;
  p.DRec = 0.05;
  p.Lambda = 500 * 1e-9;
  p.NewWidth = p.NewHeigth = 16;
  const DoubleField expected = FresnelTransformComplexAmplitude(object, phase, p);
  EXPECT_EQ(fieldtest::Values(intensity->Data()), fieldtest::Values(expected.ComplexIntensity()));
  EXPECT_NE(guitest::ProtocolContents().find("  Object Intensity:  \"" + File("o.img") + "\""),
            std::string::npos);
}

TEST_F(FresnelCommandsTest, ScreenshotOfAReconstruction) {
  // Two points of a 256 x 256 hologram at 0.2 m, reconstructed by the
  // single FFT: two spots (with their twin images) beside the hologram.
  const int n = 256;
  const FresnelParameters camera = Camera(0.2);
  double px = 0, py = 0;
  FresnelPixelSize(camera, n, n, true, &px, &py);
  ByteField a = PointSourceHologram(n, n, camera, 40 * px, 30 * py, 0.2);
  const ByteField b = PointSourceHologram(n, n, camera, 90 * px, 70 * py, 0.2);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) a[y][x] = static_cast<unsigned char>((a[y][x] + b[y][x]) / 2);
  DataBitmapWindow* hologram = OpenImage("two.img", a);
  ASSERT_NE(hologram, nullptr);
  hologram->DataFrame()->Move(0, 620);
  Entries e;
  e.phase = false;
  DataBitmapWindow* intensity = Reconstruct(hologram, e);
  ASSERT_NE(intensity, hologram);
  intensity->DataFrame()->Move(830, 150);
  // Shown by the fourth root of the intensity, the spots' surroundings and
  // the twin images come out too.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    d.Radio(1)->SetSelection(0);
    d.Press(DialogOk);
  });
  RunIn(intensity, kCmdViewDisplayMode);
  guitest::Screenshot("fresnel-reconstruction");
}

// --- Projection data ---------------------------------------------------------------------------

TEST_F(FresnelCommandsTest, ProjectionsOfASquareFieldOpenAsTomographicInput) {
  // A disc of radius 5 (value 2) in a 15 x 15 field.
  DoubleField disc(15, 15, true);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      if ((x - 7) * (x - 7) + (y - 7) * (y - 7) <= 25) disc[y][x] = 2.0;
  DataBitmapWindow* window = OpenData("s.bin", disc);
  ASSERT_NE(window, nullptr);
  const size_t windows = guitest::OpenWindowCount();

  // A field that is not square is refused before anything is asked.
  DataBitmapWindow* wide = OpenData("w.bin", DoubleField(16, 15, true));
  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdTomoCalculateProjectionData))
      << "the menu offers square data only";

  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Make Projection");
    EXPECT_EQ(d.Text(0)->GetValue(), "15");
    d.SetText(1, "4");
    d.Press(DialogOk);
  });
  RunIn(window, kCmdTomoCalculateProjectionData);
  auto* frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  auto* input = frame ? dynamic_cast<TomoInputWindow*>(frame->Owner()) : nullptr;
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(guitest::OpenWindowCount(), windows + 2);
  EXPECT_EQ(std::string(input->FileName()), File("s.tom"));

  // The core's forward projection of the same field at 0, 45, 90, 135
  // degrees, handed in radians.
  DoubleArray angles(4, false);
  for (int k = 0; k < 4; ++k) angles[k] = k * 45.0 * 0.017453292519943295;
  TomoData expected = disc.CalculateProjectionData(4, 15, angles, nullptr);
  ASSERT_EQ(expected.GetUsedCount(), 4);
  ASSERT_EQ(input->Data().GetUsedCount(), 4);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const tomoProjection& got = input->Data().Projections()[k];
    const tomoProjection& want = expected.Projections()[k];
    EXPECT_EQ(got.angle, want.angle);
    EXPECT_NEAR(got.angle, 45.0 * k, 1e-9);
    EXPECT_STREQ(got.name.CStr(), want.name.CStr());
    EXPECT_EQ(got.data.Kind(), Kind1DProjection);
    EXPECT_EQ(fieldtest::Values(got.data), fieldtest::Values(want.data));
  }
  EXPECT_STREQ(input->Data().Projections()[0].name.CStr(), "projection0000.pjn");
  // Through the centre every projection crosses the disc's diameter.
  EXPECT_NEAR(input->Data().Projections()[0].data[7], 22.0, 2.0);
  EXPECT_NE(guitest::ProtocolContents().find("Calculation of 4 projections of length 15"),
            std::string::npos);
}

}  // namespace
