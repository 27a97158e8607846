// Fresnel reconstruction: both forms against a direct numpy evaluation of
// their formulas (explicit DFT matrices), a point source refocused at its
// distance, the reference waves, the complex-field operations, progress,
// abort and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/MathConstants.h"
#include "phase/Fresnel.h"
#include "support/FieldBuilders.h"
#include "support/Holograms.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::ParseNumbers;
using fieldtest::PyList;
using hologramtest::Brightest;
using hologramtest::Peak;
using hologramtest::PointSourceHologram;

namespace {
// Builds a byte image from a function of (x, y), cast to unsigned char, so the callers keep their
// values in 0 .. 255 (for example with % 256). The captureless lambdas passed by the tests convert
// to the function pointer.
ByteField Image(int w, int h, int (*value)(int x, int y)) {
  ByteField image(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image[y][x] = static_cast<unsigned char>(value(x, y));
  return image;
}

// The double-valued counterpart of Image: each value is stored as the function returns it, with no
// rounding.
DoubleField Field(int w, int h, double (*value)(int x, int y)) {
  DoubleField field(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field[y][x] = value(x, y);
  return field;
}

// Flattens the image row by row, the order that numpy's reshape(h, w) in kReference expects for
// the values sent to Python.
std::vector<double> Pixels(const ByteField& image) {
  std::vector<double> v;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) v.push_back(image[y][x]);
  return v;
}

// Row-major flattening of a double field. It feeds the phase to Python and turns each result into
// a list to compare with numpy's u.ravel(). A complex result holds interleaved real and imaginary
// doubles, which match the pairs that show() prints.
std::vector<double> Values(const DoubleField& field) {
  std::vector<double> v;
  for (int y = 0; y < field.Height(); ++y)
    for (int x = 0; x < field.Width(); ++x) v.push_back(field[y][x]);
  return v;
}

// A camera of 6.7 x 4.65 um pixels at 632.8 nm, 5 cm from the object.
FresnelParameters Camera() {
  // Only these members are set; every other member keeps the default of FresnelParameters.
  // Amplitude 1.7 is the factor that ReferenceWavePhases finds in the spherical wave.
  FresnelParameters p;
  p.DetectDX = 6.7e-6;
  p.DetectDY = 4.65e-6;
  p.DRec = 0.05;
  p.Lambda = 632.8e-9;
  p.Amplitude = 1.7;
  return p;
}

// --- Against numpy ---------------------------------------------------------------

// The formulas of both forms written out in numpy: padding, mean, chirp,
// reference waves, impulse response, and the transforms as explicit DFT
// matrices (ours: forward sum with exp(+2 pi i ...), inverse with the minus
// sign, neither normalised).
constexpr const char* kReference = R"(
import numpy as np
def dft(n, sign):
    k = np.arange(n)
    return np.exp(sign * 2j * np.pi * np.outer(k, k) / n)
def transform(u, sign):
    return dft(u.shape[0], sign) @ u @ dft(u.shape[1], sign)
def pow2(n):
    m = 1
    while m < n: m *= 2
    return m
def pad(a, minw, minh):
    h, w = a.shape
    nw, nh = pow2(max(w, minw)), pow2(max(h, minh))
    out = np.zeros((nh, nw), dtype=a.dtype)
    y0, x0 = (nh - h) // 2, (nw - w) // 2
    out[y0:y0 + h, x0:x0 + w] = a
    return out
def swap(u):
    return np.fft.fftshift(u)
def reference_phase(p, w, h):
    k = 2 * np.pi / p['lam']
    ix, iy = np.arange(w)[None, :], np.arange(h)[:, None]
    if p['ref'] == 0:
        return np.repeat(k * np.sin(p['angle']) * ix * p['dx'], h, axis=0)
    if p['ref'] == 1:
        X = ix * p['dx'] - (p['sx'] + 0.5 * w * p['dx'])
        Y = iy * p['dy'] - (0.5 * h * p['dy'] - p['sy'])
        return k * np.sqrt(X**2 + Y**2 + p['sz']**2)
    return np.zeros((h, w))
def chirp(p, w, h):
    x, y = np.arange(w)[None, :] * p['dx'], np.arange(h)[:, None] * p['dy']
    return (x**2 + y**2) * np.pi / (p['d'] * p['lam'])
def hologram(p, values, w, h):
    f = pad(np.array(values, dtype=float).reshape(h, w), p['nw'], p['nh'])
    if p['suppress']: f = f - f.sum() / f.size
    return f
def convolve(p, u):
    h, w = u.shape
    k = 2 * np.pi / p['lam']
    x = (np.arange(w)[None, :] + p['xs']) * p['dx']
    y = (np.arange(h)[:, None] + p['ys']) * p['dy']
    r = np.sqrt(p['d']**2 + x**2 + y**2)
    g = np.exp(1j * (np.pi / 4 - k * r)) / (p['lam'] * r)
    return transform(transform(u, 1) * transform(g, 1), -1)
def single_hologram(p, values, w, h):
    f = hologram(p, values, w, h)
    phi = chirp(p, *f.shape[::-1])
    if not (p['ref'] == 0 and p['angle'] == 0): phi = phi + reference_phase(p, *f.shape[::-1])
    return swap(transform(p['amp'] * f * np.exp(1j * phi), 1))
def single_complex(p, intensity, phase, w, h):
    a = pad(np.sqrt(np.array(intensity, dtype=float).reshape(h, w)), p['nw'], p['nh'])
    ph = pad(np.array(phase).reshape(h, w), p['nw'], p['nh'])
    return swap(transform(a * np.exp(1j * (ph + chirp(p, *a.shape[::-1]))), 1))
def conv_hologram(p, values, w, h):
    f = hologram(p, values, w, h)
    if p['ref'] == 0 and p['angle'] == 0:
        u = f.astype(complex)
    else:
        u = p['amp'] * np.exp(1j * reference_phase(p, *f.shape[::-1])) * f
    return convolve(p, u)
def conv_complex(p, intensity, phase, w, h):
    u = np.sqrt(np.array(intensity, dtype=float).reshape(h, w)) * np.exp(1j * np.array(phase).reshape(h, w))
    return convolve(p, pad(u, p['nw'], p['nh']))
def show(u):
    print(' '.join('%.17g %.17g' % (c.real, c.imag) for c in u.ravel()))
)";

// Renders the parameters as the Python dict that kReference reads by key; %.17g prints each double
// with enough digits to give back the same value in Python. snprintf keeps the text within the
// 600-byte buffer.
std::string PyParameters(const FresnelParameters& p) {
  char text[600];
  std::snprintf(text, sizeof text,
                "{'ref': %d, 'xs': %d, 'ys': %d, 'nw': %d, 'nh': %d, 'angle': %.17g, 'sz': %.17g, "
                "'sx': %.17g, 'sy': %.17g, 'amp': %.17g, 'dx': %.17g, 'dy': %.17g, 'd': %.17g, "
                "'lam': %.17g, 'suppress': %s}",
                p.RefType, p.XShift, p.YShift, p.NewWidth, p.NewHeigth, p.Angle, p.SourceZ,
                p.SourceX, p.SourceY, p.Amplitude, p.DetectDX, p.DetectDY, p.DRec, p.Lambda,
                p.SuppressZeroOrder ? "True" : "False");
  return text;
}

// All nine cases go to one Python run, which prints one line per case in the order they were
// added; the loop below reads the lines back in that same order.
TEST(Fresnel, BothFormsAgreeWithADirectNumpyEvaluation) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  // An 11 x 5 hologram has no side that is a power of two, so padding always runs: pow2 gives 16 x
  // 8, and the hologram starts at ((16 - 11) / 2, (8 - 5) / 2) = (2, 1).
  const ByteField hologram =
      Image(11, 5, [](int x, int y) { return (x * 37 + y * 91 + x * y * 13) % 256; });
  // The intensities range from 1 to 250, so each one has a nonzero square root as its amplitude.
  const ByteField intensity = Image(6, 3, [](int x, int y) { return 1 + (x * 53 + y * 29) % 250; });
  const DoubleField phase =
      Field(6, 3, [](int x, int y) { return std::sin(1.3 * x - 0.7 * y) * 3.0; });

  // The enumerators index kCalls below, so their order must match the order of the Python function
  // names.
  enum Form { SingleHologram, SingleComplex, ConvolutionHologram, ConvolutionComplex };
  struct Case {
    const char* name;
    Form form;
    FresnelParameters p;
  };
  std::vector<Case> cases;
  // Each case starts from Camera() and applies its own change. change is a generic parameter, so
  // each lambda that is passed keeps its own type.
  const auto add = [&](const char* name, Form form, auto change) {
    FresnelParameters p = Camera();
    change(p);
    cases.push_back({name, form, p});
  };
  add("single, no reference wave, zero order suppressed", SingleHologram, [](FresnelParameters& p) {
    p.NewWidth = 16;
    p.SuppressZeroOrder = true;
  });
  add("single, plane wave", SingleHologram, [](FresnelParameters& p) { p.Angle = 0.02; });
  add("single, spherical wave", SingleHologram, [](FresnelParameters& p) {
    p.RefType = 1;
    p.DRec = -0.05;
    p.SourceX = 1e-5;
    p.SourceY = -2e-5;
    p.SourceZ = 0.04;
    p.NewHeigth = 8;
  });
  add("single, unknown reference", SingleHologram, [](FresnelParameters& p) {
    p.RefType = 7;
    p.Angle = 0.3;
  });
  add("single, complex amplitude", SingleComplex, [](FresnelParameters& p) {
    p.NewWidth = 16;
    p.Angle = 0.5;  // not used
  });
  add("convolution, no reference wave", ConvolutionHologram, [](FresnelParameters&) {});
  // The 11 x 5 hologram pads to 16 x 8, so shifts of -8 and -4 put the impulse response's origin
  // at the middle of the padded field.
  add("convolution, plane wave, centred response", ConvolutionHologram, [](FresnelParameters& p) {
    p.Angle = -0.015;
    p.XShift = -8;
    p.YShift = -4;
    p.SuppressZeroOrder = true;
  });
  add("convolution, spherical wave", ConvolutionHologram, [](FresnelParameters& p) {
    p.RefType = 1;
    p.SourceX = -3e-5;
    p.SourceY = 1e-5;
    p.SourceZ = 0.03;
    p.XShift = 3;
    p.YShift = -2;
    // NewWidth 32 is already a power of two and larger than 11, so the padded width is
    // pow2(max(11, 32)) = 32 while the height stays 8.
    p.NewWidth = 32;
  });
  add("convolution, complex amplitude", ConvolutionComplex, [](FresnelParameters& p) {
    p.XShift = -4;
    p.YShift = 1;
    // The 6 x 3 complex input pads to pow2(max(3, 5)) = 8 rows and pow2(6) = 8 columns.
    p.NewHeigth = 5;
  });

  std::string script = kReference;
  const std::string holo = PyList(Pixels(hologram));
  const std::string inten = PyList(Pixels(intensity));
  const std::string ph = PyList(Values(phase));
  static const char* const kCalls[] = {"single_hologram", "single_complex", "conv_hologram",
                                       "conv_complex"};
  for (const Case& c : cases) {
    // The complex forms get the 6 x 3 intensity and phase, and the hologram forms get the 11 x 5
    // pixels, each with the sizes that numpy needs for its reshape.
    const bool complex = c.form == SingleComplex || c.form == ConvolutionComplex;
    script += std::string("show(") + kCalls[c.form] + "(" + PyParameters(c.p) + ", " +
              (complex ? inten + ", " + ph + ", 6, 3" : holo + ", 11, 5") + "))\n";
  }
  // A missing or short output line fails at the getline below and names the case.
  std::istringstream out(testfiles::RunPython(script));
  for (const Case& c : cases) {
    std::string line;
    ASSERT_TRUE(std::getline(out, line)) << c.name;
    const std::vector<double> expected = ParseNumbers(line);
    DoubleField result;
    switch (c.form) {
      case SingleHologram:
        result = FresnelTransformHologram(hologram, c.p);
        break;
      case SingleComplex:
        result = FresnelTransformComplexAmplitude(intensity, phase, c.p);
        break;
      case ConvolutionHologram:
        result = FresnelTransformHologramByConvolution(hologram, c.p, nullptr);
        break;
      case ConvolutionComplex:
        result = FresnelTransformComplexAmplitudeByConvolution(intensity, phase, c.p, nullptr);
        break;
    }
    const std::vector<double> ours = Values(result);
    // The sizes match only if our result has two doubles per complex value, as the real and
    // imaginary numbers that numpy prints for each element.
    ASSERT_EQ(ours.size(), expected.size()) << c.name;
    double largest = 0.0;
    // The tolerance is relative to the largest expected magnitude, because the unnormalised
    // transforms scale with the padded element count.
    for (double v : expected) largest = std::max(largest, std::fabs(v));
    for (std::size_t i = 0; i < ours.size(); ++i)
      ASSERT_NEAR(ours[i], expected[i], 1e-9 * largest) << c.name << " at " << i;
  }
}

// --- A point source refocused --------------------------------------------------------

// The width at half maximum along the row (or column) through the peak,
// interpolated linearly between pixels.
double HalfWidth(const DoubleField& f, const Peak& peak, bool alongRow) {
  // From the peak, the scan walks in each direction while the neighbour stays above half the peak.
  // It then adds the fraction of a pixel at which the straight line from a down to b crosses half.
  // Example: with peak 1, a = 0.8 and b = 0.2, the crossing lies (0.8 - 0.5) / 0.6 = 0.5 pixel
  // past i.
  const int n = alongRow ? f.Width() : f.Height();
  const auto at = [&](int i) { return alongRow ? f[peak.y][i] : f[i][peak.x]; };
  const int centre = alongRow ? peak.x : peak.y;
  const double half = peak.value / 2;
  double width = 0;
  for (int dir : {-1, 1}) {
    int i = centre;
    while (i + dir >= 0 && i + dir < n && at(i + dir) > half) i += dir;
    const double a = at(i), b = at(i + dir);
    width += std::fabs(i - centre) + (a - half) / (a - b);
  }
  return width;
}

// The reconstructed intensity at d and the distance, among d times 0.9,
// 0.95, 1, 1.05 and 1.1, at which the brightest pixel is brightest.
struct Focus {
  // intensity and peak are those at the nominal distance (factor 1). sharpest is the DRec whose
  // brightest pixel was brightest.
  DoubleField intensity;
  Peak peak;
  double sharpest = 0;
};

template <class Transform>
Focus ScanDistances(FresnelParameters p, double d, Transform transform) {
  Focus focus;
  // best starts at 0, so sharpest stays 0 if no peak is positive. Because the comparison is
  // strict, a tie keeps the earlier, shorter distance.
  double best = 0;
  for (double factor : {0.9, 0.95, 1.0, 1.05, 1.1}) {
    p.DRec = d * factor;
    DoubleField intensity = transform(p).ComplexIntensity();
    const Peak peak = Brightest(intensity);
    if (peak.value > best) {
      best = peak.value;
      // For factor 1.0 this is d * 1.0 = d exactly, so the tests can compare sharpest with d by
      // equality.
      focus.sharpest = p.DRec;
    }
    // The comparison is exact because factor takes the literal 1.0 from the list.
    if (factor == 1.0) {
      focus.intensity = std::move(intensity);
      focus.peak = peak;
    }
  }
  return focus;
}

TEST(Fresnel, SingleFftRefocusesAPointSourceAtItsDistance) {
  // 256 x 128 pixels of 6.7 x 4.4 um at 632.8 nm, the point 0.2 m away. The
  // reconstructed pixel is d lambda / (W dx) by d lambda / (H dy); a point at
  // (12, 10) such pixels from the top-left camera pixel focuses, after the
  // quadrant swap, on the pixel (W/2 - 12, H/2 - 10) = (116, 54), one pixel
  // wide (its neighbours below 1e-3 of it): the whole aperture makes one
  // frequency of the transform.
  const int W = 256, H = 128;
  const double d = 0.2;
  FresnelParameters p = Camera();
  p.DetectDY = 4.4e-6;
  p.DRec = d;
  p.SuppressZeroOrder = true;
  double px = 0, py = 0;
  // With true (the single-FFT form), the pixel size grows with distance: 0.2 * 632.8e-9 / (256 *
  // 6.7e-6) is about 73.8 um across, and 0.2 * 632.8e-9 / (128 * 4.4e-6) is about 224.7 um down.
  FresnelPixelSize(p, W, H, true, &px, &py);
  EXPECT_NEAR(px, d * p.Lambda / (W * p.DetectDX), 1e-20);
  EXPECT_NEAR(py, d * p.Lambda / (H * p.DetectDY), 1e-20);
  const ByteField hologram = PointSourceHologram(W, H, p, 12 * px, 10 * py, d);

  const Focus focus = ScanDistances(
      p, d, [&](const FresnelParameters& q) { return FresnelTransformHologram(hologram, q); });
  EXPECT_EQ(focus.sharpest, d);
  ASSERT_EQ(focus.intensity.Width(), W);
  const Peak& peak = focus.peak;
  // 256 / 2 - 12 = 116 and 128 / 2 - 10 = 54.
  EXPECT_EQ(peak.x, W / 2 - 12);
  EXPECT_EQ(peak.y, H / 2 - 10);
  // All eight neighbours of the peak must stay below 1e-3 of it.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) {
        EXPECT_LT(focus.intensity[peak.y + dy][peak.x + dx], 1e-3 * peak.value);
      }
}

TEST(Fresnel, ConvolutionRefocusesAPointSourceAtItsDistance) {
  // 256 x 256 pixels of 6.7 um, the point 0.2 m away at (60, 90) camera
  // pixels. Padded to 512 x 512, the hologram starts at (128, 128), and the
  // impulse response centred (shifts -256, -256) moves the image by (256,
  // 256): the focus lies on (444, 474). Padding keeps the circular
  // convolution from folding part of the aperture, so the spot is that of
  // the square aperture L = 256 pixels, 0.886 lambda d / L = 9.76 pixels wide
  // at half maximum.
  const int W = 256, H = 256, padded = 512;
  const double d = 0.2;
  FresnelParameters p = Camera();
  p.DetectDY = p.DetectDX;
  p.NewWidth = p.NewHeigth = padded;
  p.XShift = p.YShift = -padded / 2;
  const ByteField hologram = PointSourceHologram(W, H, p, 60 * p.DetectDX, 90 * p.DetectDY, d);
  // Dividing by DetectDX converts the width in metres into camera pixels, the unit HalfWidth
  // measures: 0.886 * 632.8e-9 * 0.2 / (256 * 6.7e-6) / 6.7e-6, which is about 9.76.
  const double spot = 0.886 * p.Lambda * d / (W * p.DetectDX) / p.DetectDX;

  const Focus focus = ScanDistances(p, d, [&](const FresnelParameters& q) {
    return FresnelTransformHologramByConvolution(hologram, q, nullptr);
  });
  EXPECT_EQ(focus.sharpest, d);
  ASSERT_EQ(focus.intensity.Width(), padded);
  EXPECT_EQ(focus.peak.x, 60 + (padded - W) / 2 + padded / 2);
  EXPECT_EQ(focus.peak.y, 90 + (padded - H) / 2 + padded / 2);
  // Half a pixel of tolerance covers the linear interpolation in HalfWidth.
  EXPECT_NEAR(HalfWidth(focus.intensity, focus.peak, true), spot, 0.5);
  EXPECT_NEAR(HalfWidth(focus.intensity, focus.peak, false), spot, 0.5);
}

TEST(Fresnel, PixelSizeOfBothForms) {
  FresnelParameters p = Camera();
  double dx = 0, dy = 0;
  // With false (convolution), the reconstruction keeps the camera's sampling, so the sizes come
  // back exactly and EXPECT_EQ is used.
  FresnelPixelSize(p, 512, 256, false, &dx, &dy);
  EXPECT_EQ(dx, 6.7e-6);
  EXPECT_EQ(dy, 4.65e-6);
  p.DRec = 0.3;
  FresnelPixelSize(p, 1024, 512, true, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, 0.3 * 632.8e-9 / (1024 * 6.7e-6));  // 27.67 um
  EXPECT_DOUBLE_EQ(dy, 0.3 * 632.8e-9 / (512 * 4.65e-6));  // 79.74 um
}

// --- Reference waves ---------------------------------------------------------------

TEST(Fresnel, ReferenceWavePhases) {
  FresnelParameters p = Camera();
  // k is the wave number that every phase below is built from.
  const double k = 2 * kPi / p.Lambda;
  p.Angle = 0.01;
  // With RefType left at its default and a nonzero Angle, the phase is that of a plane wave: k
  // sin(Angle) x DetectDX, the same on every row.
  const DoubleField plane = ReferenceWavePhase(p, 8, 4);
  ASSERT_EQ(plane.Width(), 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(plane[y][x], k * std::sin(0.01) * x * 6.7e-6, 1e-12);

  // The point source 3 pixels right of and 2 pixels above the centre of the
  // field: the nearest pixel, with the smallest phase k SourceZ, is
  // (W/2 + 3, H/2 - 2).
  p.RefType = 1;
  p.SourceX = 3 * p.DetectDX;
  p.SourceY = 2 * p.DetectDY;
  p.SourceZ = 0.01;
  const DoubleField sphere = ReferenceWavePhase(p, 16, 8);
  // The complex wave of a 16-wide field holds 32 doubles, with real and imaginary parts
  // interleaved and amplitude 1.7 from Camera().
  const DoubleField wave = SphericalReferenceWave(p, 16, 8);
  ASSERT_EQ(wave.Width(), 32);
  int bx = -1, by = -1;
  // By the formula in kReference, at pixel (11, 2) X = 11 dx - (3 dx + 8 dx) = 0 and Y = 2 dy - (4
  // dy - 2 dy) = 0, so the distance is SourceZ alone. The phase is about 9.9e4 rad, so 1e-6 is a
  // tight relative tolerance.
  EXPECT_NEAR(sphere.GetMinimum(&bx, &by), k * 0.01, 1e-6);
  EXPECT_EQ(bx, 8 + 3);
  EXPECT_EQ(by, 4 - 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_NEAR(wave[y][2 * x], 1.7 * std::cos(sphere[y][x]), 1e-12);
      EXPECT_NEAR(wave[y][2 * x + 1], 1.7 * std::sin(sphere[y][x]), 1e-12);
    }

  // A reference type that is neither plane nor spherical gives an all-zero phase; the complex
  // ReferenceWave gives no field for it, and a zero width gives no phase field.
  p.RefType = 2;
  EXPECT_EQ(ReferenceWavePhase(p, 4, 2).GetMaximum(), 0.0);
  EXPECT_FALSE(ReferenceWave(p, 4, 2).IsOk());
  EXPECT_FALSE(ReferenceWavePhase(p, 0, 2).IsOk());
}

// In conv_hologram, when there is no reference wave (RefType 0 and Angle 0) the hologram is used
// as it is and Amplitude is never read. With a spherical wave, Amplitude scales the input
// linearly, and so the whole result.
TEST(Fresnel, ConvolutionAmplitudeMattersOnlyWithAReferenceWave) {
  const ByteField hologram = Image(8, 8, [](int x, int y) { return (x * x + 3 * y) % 200; });
  FresnelParameters p = Camera();
  const std::vector<double> plain =
      Values(FresnelTransformHologramByConvolution(hologram, p, nullptr));
  p.Amplitude = 5;
  // Exact equality: the amplitude must not enter the computation at all.
  EXPECT_EQ(Values(FresnelTransformHologramByConvolution(hologram, p, nullptr)), plain);
  p.RefType = 1;
  p.SourceZ = 0.1;
  p.Amplitude = 1;
  const std::vector<double> one =
      Values(FresnelTransformHologramByConvolution(hologram, p, nullptr));
  p.Amplitude = 3;
  const std::vector<double> three =
      Values(FresnelTransformHologramByConvolution(hologram, p, nullptr));
  ASSERT_EQ(three.size(), one.size());
  double largest = 0;
  for (double v : one) largest = std::max(largest, std::fabs(v));
  // Tripling the amplitude triples every output value, up to rounding relative to the largest one.
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_NEAR(three[i], 3 * one[i], 1e-13 * largest);
}

TEST(Fresnel, PaddedSizes) {
  const ByteField hologram = Image(300, 200, [](int x, int y) { return (x + y) % 256; });
  // 300 x 200 pads to pow2 sizes 512 x 256. The result holds 512 complex values per row, which
  // makes 1024 doubles.
  const DoubleField result = FresnelTransformHologram(hologram, Camera());
  EXPECT_EQ(result.Width(), 1024);
  EXPECT_EQ(result.Height(), 256);
  FresnelParameters p = Camera();
  p.NewWidth = 600;
  p.NewHeigth = 300;
  const ByteField small = Image(5, 3, [](int x, int) { return x; });
  // NewWidth 600 and NewHeigth 300 raise the padding to pow2(600) = 1024 and pow2(300) = 512. The
  // 1024 complex columns make 2048 doubles per row.
  const DoubleField padded = FresnelTransformHologramByConvolution(small, p, nullptr);
  EXPECT_EQ(padded.Width(), 2 * 1024);
  EXPECT_EQ(padded.Height(), 512);
}

// --- Complex fields ------------------------------------------------------------

TEST(ComplexField, SwapQuadrantsExchangesDiagonalBlocks) {
  // 4 x 2 complex values (x, y) -> ((x + 2) mod 4, (y + 1) mod 2).
  DoubleField f(8, 2, false);
  // Each complex value encodes its origin, x + 10 y with the negated value as imaginary part, so
  // any misplaced value shows up.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      f[y][2 * x] = x + 10 * y;
      f[y][2 * x + 1] = -(x + 10 * y);
    }
  ASSERT_TRUE(SwapQuadrants(f));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      // The source of output (x, y) for a 4 x 2 complex array, with the shift given in the comment
      // above.
      const int from = (x + 2) % 4 + 10 * ((y + 1) % 2);
      EXPECT_EQ(f[y][2 * x], from);
      EXPECT_EQ(f[y][2 * x + 1], -from);
    }
  // Odd sides keep the middle column and row; twice is the identity.
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{8, 4}, {3, 3}, {5, 2}, {1, 1}, {1, 4}, {16, 1}}) {
    // A width of 2 w doubles holds w complex values.
    DoubleField g(2 * w, h, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 2 * w; ++x) g[y][x] = x + 100 * y;
    const DoubleField original = g.Copy();
    ASSERT_TRUE(SwapQuadrants(g));
    // For odd w, the middle complex column w / 2 starts at double 2 (w / 2) = w - 1. With w = 3,
    // for example, that is column 1, which starts at double 2.
    if (w % 2 == 1 && h % 2 == 1) {
      for (int x = 0; x < 2 * w; ++x) EXPECT_EQ(g[h / 2][x], original[h / 2][x]);
      for (int y = 0; y < h; ++y) EXPECT_EQ(g[y][w - 1], original[y][w - 1]);
    }
    ASSERT_TRUE(SwapQuadrants(g));
    EXPECT_EQ(Values(g), Values(original)) << w << " x " << h;
  }
  // Three doubles per row cannot hold whole complex pairs, so the swap is refused, and an empty
  // field is refused too.
  DoubleField odd(3, 2, true);
  EXPECT_FALSE(SwapQuadrants(odd));
  DoubleField empty;
  EXPECT_FALSE(SwapQuadrants(empty));
}

TEST(ComplexField, PhaseIntensityProductAndCombination) {
  // The row holds the complex values -i, -1 and 3 + 4i. Their phases are -pi/2 and pi for the
  // first two, and their squared magnitudes are 1, 1 and 25.
  DoubleField f = fieldtest::FromRows({{0, -1, -1, 0, 3, 4}});
  const DoubleField phase = f.ComplexPhase();
  ASSERT_EQ(phase.Width(), 3);
  EXPECT_EQ(phase.Kind(), Kind2DPhaseMod2Pi);
  EXPECT_DOUBLE_EQ(phase[0][0], -kPi / 2);
  EXPECT_DOUBLE_EQ(phase[0][1], kPi);
  const DoubleField intensity = f.ComplexIntensity();
  EXPECT_EQ(intensity.Kind(), Kind2DGeneral);
  EXPECT_EQ(Values(intensity), (std::vector<double>{1, 1, 25}));
  EXPECT_FALSE(fieldtest::FromRows({{1, 2, 3}}).ComplexIntensity().IsOk());
  EXPECT_FALSE(fieldtest::FromRows({{1, 2, 3}}).ComplexPhase().IsOk());

  // b holds 2, i and 3 - 4i. The products are -2i, (-1)(i) = -i and (3 + 4i)(3 - 4i) = 25.
  DoubleField b = fieldtest::FromRows({{2, 0, 0, 1, 3, -4}});
  ASSERT_TRUE(ComplexMultiply(f, b));
  EXPECT_EQ(Values(f), (std::vector<double>{0, -2, 0, -1, 25, 0}));
  DoubleField other = fieldtest::FromRows({{1, 2}});
  // A field of another width is refused, and f keeps the products it already holds.
  EXPECT_FALSE(ComplexMultiply(f, other));
  EXPECT_EQ(Values(f), (std::vector<double>{0, -2, 0, -1, 25, 0}));

  // The byte values act as intensities: 4 gives amplitude 2, so the phases pi/2 and pi give 2i and
  // -2.
  const ByteField four = Image(2, 1, [](int, int) { return 4; });
  const DoubleField u = CombineAmplitudePhase(four, fieldtest::FromRows({{kPi / 2, kPi}}));
  ASSERT_EQ(u.Width(), 4);
  EXPECT_NEAR(u[0][0], 0.0, 1e-15);
  EXPECT_EQ(u[0][1], 2.0);
  EXPECT_EQ(u[0][2], -2.0);
  EXPECT_NEAR(u[0][3], 0.0, 1e-15);
  // A phase of another width, or an empty intensity, gives no field.
  EXPECT_FALSE(CombineAmplitudePhase(four, fieldtest::FromRows({{1, 2, 3}})).IsOk());
  EXPECT_FALSE(CombineAmplitudePhase(ByteField(), fieldtest::FromRows({{1, 2}})).IsOk());
}

// --- Complex amplitudes of different sizes, refusals -------------------------------

TEST(Fresnel, ComplexAmplitudeRefusesDifferentSizesAndKeepsItsInputs) {
  const ByteField intensity = Image(6, 3, [](int x, int) { return 10 * x; });
  const DoubleField phase = Field(6, 3, [](int x, int y) { return 0.1 * x * y; });
  const DoubleField wide = Field(7, 3, [](int x, int) { return 0.1 * x; });
  FresnelParameters p = Camera();
  // headless::ProtocolText collects the messages written so far; the Reset below clears them so
  // the second check sees only the convolution's message.
  EXPECT_FALSE(FresnelTransformComplexAmplitude(intensity, wide, p).IsOk());
  EXPECT_NE(headless::ProtocolText().find("Differ in Size"), std::string::npos);
  headless::Reset();
  EXPECT_FALSE(FresnelTransformComplexAmplitudeByConvolution(intensity, wide, p, nullptr).IsOk());
  EXPECT_NE(headless::ProtocolText().find("Intensity (6 x 3) and Phase (7 x 3) Differ in Size"),
            std::string::npos);
  // A successful transform pads its own copies, not the caller's fields.
  EXPECT_EQ(FresnelTransformComplexAmplitude(intensity, phase, p).Width(), 16);
  // A width of 16 doubles is 8 complex values, since 6 pads to 8; the caller's fields keep their
  // width of 6.
  EXPECT_EQ(intensity.Width(), 6);
  EXPECT_EQ(phase.Width(), 6);
}

TEST(Fresnel, RefusesParametersThatGiveNoNumbers) {
  const ByteField hologram = Image(4, 4, [](int x, int y) { return x + y; });
  // Both hologram forms must give no field, and the protocol must hold the refusal message. The
  // Reset before the calls means the message can only come from this pair.
  const auto refused = [&](void (*change)(FresnelParameters&)) {
    FresnelParameters p = Camera();
    change(p);
    headless::Reset();
    const bool none = !FresnelTransformHologram(hologram, p).IsOk() &&
                      !FresnelTransformHologramByConvolution(hologram, p, nullptr).IsOk();
    return none && headless::ProtocolText().find("Invalid Parameters") != std::string::npos;
  };
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.Lambda = 0; }));
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.Lambda = -5e-7; }));
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.DRec = 0; }));
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.DetectDX = 0; }));
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.DetectDY = std::nan(""); }));
  // Non-finite values are refused as well as zero and negative ones.
  EXPECT_TRUE(refused([](FresnelParameters& p) { p.SourceZ = INFINITY; }));
  // The complex-amplitude forms do not use the reference wave.
  FresnelParameters unused = Camera();
  // A NaN angle still lets the complex-amplitude form produce a field, because that form ignores
  // the reference wave.
  unused.Angle = std::nan("");
  const ByteField intensity = Image(4, 4, [](int, int) { return 9; });
  const DoubleField phase = Field(4, 4, [](int x, int) { return 0.5 * x; });
  EXPECT_TRUE(FresnelTransformComplexAmplitude(intensity, phase, unused).IsOk());
  // An empty hologram gives no field even with valid parameters.
  EXPECT_FALSE(FresnelTransformHologram(ByteField(), Camera()).IsOk());
}

// --- Progress and abort -----------------------------------------------------------------

TEST(Fresnel, ConvolutionProgressSteps) {
  const ByteField hologram = Image(8, 4, [](int x, int y) { return x * y; });
  const DoubleField phase = Field(8, 4, [](int x, int) { return 0.2 * x; });
  // Each step holds the percent and the single protocol line expected at that update. nullptr
  // marks the final 100 percent update, which carries no line.
  const struct {
    bool complex;
    std::vector<std::pair<int, const char*>> steps;
  } forms[] = {
      {false,
       {{1, "Calculating Impulse Response Function ..."},
        {5, "FFT of the Impulse Response Function ..."},
        {35, "Calculation of Reference Wave ..."},
        {40, "Multiplication with Hologram and FFT ..."},
        {70, "Final Backtransformation ..."},
        {100, nullptr}}},
      {true,
       {{5, "Calculating Impulse Response Function ..."},
        {10, "FFT of the Impulse Response Function ..."},
        {40, "FFT of Complex Amplitude..."},
        {70, "Final Backtransformation ..."},
        {100, nullptr}}},
  };
  // The complex form gets the hologram bytes as its intensity, next to the phase of the same 8 x 4
  // size.
  const auto run = [&](bool complex, ProgressFrame** frame) {
    return complex ? FresnelTransformComplexAmplitudeByConvolution(hologram, phase, Camera(), frame)
                   : FresnelTransformHologramByConvolution(hologram, Camera(), frame);
  };
  for (const auto& form : forms) {
    headless::Reset();
    ProgressFrame* frame = nullptr;
    // Opening the frame is itself recorded. This is why the step updates start at calls[1], and
    // why the total is the steps plus this call plus the closing call (mode 2, "Ready."), after
    // which the frame pointer is null again.
    ShowProgress(&frame, "Fresnel Transformation by Convolution", 1, 0, 1, "");
    EXPECT_TRUE(run(form.complex, &frame).IsOk());
    const auto& calls = headless::ProgressCalls();
    ASSERT_EQ(calls.size(), form.steps.size() + 2);
    for (std::size_t i = 0; i < form.steps.size(); ++i) {
      EXPECT_EQ(calls[i + 1].mode, 1);
      EXPECT_EQ(calls[i + 1].percent, form.steps[i].first);
      EXPECT_EQ(calls[i + 1].title, "");
      if (form.steps[i].second) {
        EXPECT_EQ(calls[i + 1].lines, std::vector<std::string>{form.steps[i].second});
      } else {
        EXPECT_TRUE(calls[i + 1].lines.empty());
      }
    }
    EXPECT_EQ(calls.back().mode, 2);
    EXPECT_EQ(calls.back().lines, std::vector<std::string>{"Ready."});
    EXPECT_EQ(frame, nullptr);

    // An abort at any step gives nothing and frees everything (the
    // sanitizer sees every work field).
    for (std::size_t k = 1; k <= form.steps.size(); ++k) {
      headless::Reset();
      frame = nullptr;
      ShowProgress(&frame, "Fresnel Transformation by Convolution", 1, 0, 1, "");
      // When aborted at update k, the recorded calls are the opening one plus the k updates, with
      // no closing call. Even so, the frame pointer comes back null.
      headless::AbortAtUpdate(static_cast<int>(k));
      EXPECT_FALSE(run(form.complex, &frame).IsOk()) << k;
      EXPECT_EQ(frame, nullptr);
      EXPECT_EQ(headless::ProgressCalls().size(), k + 1);
    }
    // Without a window, no progress call at all.
    headless::Reset();
    // Both a null frame pointer and a pointer to a null frame leave the progress record empty.
    EXPECT_TRUE(run(form.complex, nullptr).IsOk());
    frame = nullptr;
    EXPECT_TRUE(run(form.complex, &frame).IsOk());
    EXPECT_TRUE(headless::ProgressCalls().empty());
  }
}

}  // namespace
